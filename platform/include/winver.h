// Version information of the Windows interfaces: the fixed part of a version resource and the
// functions that read a module's version resource (GetFileVersionInfo, VerQueryValue).
// Implemented in platform/version/.
#pragma once

#include "windef.h"

// dwSignature of VS_FIXEDFILEINFO and its structure version.
#define VS_FFI_SIGNATURE 0xFEEF04BDu
#define VS_FFI_STRUCVERSION 0x00010000u
#define VS_FFI_FILEFLAGSMASK 0x0000003Fu

// dwFileFlags.
#define VS_FF_DEBUG 0x00000001u
#define VS_FF_PRERELEASE 0x00000002u
#define VS_FF_PATCHED 0x00000004u
#define VS_FF_PRIVATEBUILD 0x00000008u
#define VS_FF_INFOINFERRED 0x00000010u
#define VS_FF_SPECIALBUILD 0x00000020u

// dwFileOS.
#define VOS_UNKNOWN 0x00000000u
#define VOS_NT 0x00040000u
#define VOS__WINDOWS32 0x00000004u
#define VOS_NT_WINDOWS32 0x00040004u

// dwFileType.
#define VFT_UNKNOWN 0x00000000u
#define VFT_APP 0x00000001u
#define VFT_DLL 0x00000002u
#define VFT_STATIC_LIB 0x00000007u

// The fixed part of a version resource, the value of its root block "VS_VERSION_INFO".
// Each version is two 32-bit words: most significant (major << 16 | minor), least significant.
#pragma pack(push, 4)
typedef struct tagVS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
} VS_FIXEDFILEINFO, *PVS_FIXEDFILEINFO;
#pragma pack(pop)
static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "VS_FIXEDFILEINFO is thirteen 32-bit words");

// The size of the version information of the module loaded from fileName (0 when it has none;
// the last error tells why). *handle, when given, is set to 0.
WINPORT_API DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle);
// Copies the version information of that module into data (len bytes, at least the size that
// GetFileVersionInfoSizeA gives for the text values to be readable through VerQueryValueA).
WINPORT_API BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD len, LPVOID data);
// Finds a value in version information from GetFileVersionInfoA: "\" the VS_FIXEDFILEINFO,
// "\VarFileInfo\Translation" the array of language and code-page words, and
// "\StringFileInfo\040904E4\ProductVersion"-style paths a text (as ANSI; *len in characters
// with the terminating zero). *value points into data; *len is the value's length.
WINPORT_API BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* value, PUINT len);
#define GetFileVersionInfoSize GetFileVersionInfoSizeA
#define GetFileVersionInfo GetFileVersionInfoA
#define VerQueryValue VerQueryValueA
