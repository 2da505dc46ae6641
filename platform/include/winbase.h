// The kernel services of the Windows interfaces that the system calls: global memory, critical
// sections and interlocked operations, time, modules, files and folders, file mappings, profile
// (INI) files, code pages, strings and error texts. Implemented in platform/kernel32/.
//
// Paths: every file function accepts "\" and "/" as separators. Paths that the layer hands out
// (module file names, the temporary and current folders, found file names) use "\" throughout,
// so system code that splits paths at backslashes works on them unchanged.
#pragma once

#include "windef.h"
#include "winerror.h"
#include <cstdarg>

// ---- global memory (globalmem.cpp) ---------------------------------------------------------
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_INVALID_HANDLE 0x8000
#define GMEM_LOCKCOUNT 0x00FF

// A fixed block's handle is its address; a moveable block's handle is a value to lock. Every
// call checks its handle: a stale or foreign one is refused with ERROR_INVALID_HANDLE, and
// GlobalHandle of an address that is no block's gives NULL.
WINPORT_API HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
WINPORT_API HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
WINPORT_API LPVOID GlobalLock(HGLOBAL mem);
WINPORT_API BOOL GlobalUnlock(HGLOBAL mem);
WINPORT_API HGLOBAL GlobalHandle(LPCVOID address);
WINPORT_API SIZE_T GlobalSize(HGLOBAL mem);
WINPORT_API UINT GlobalFlags(HGLOBAL mem);
WINPORT_API HGLOBAL GlobalFree(HGLOBAL mem);

// ---- synchronisation (sync.cpp) ------------------------------------------------------------
// A recursive lock; the storage holds the layer's own lock object.
typedef struct _RTL_CRITICAL_SECTION {
    alignas(8) unsigned char opaque[64];
} CRITICAL_SECTION, *PCRITICAL_SECTION, *LPCRITICAL_SECTION;

WINPORT_API void InitializeCriticalSection(LPCRITICAL_SECTION cs);
WINPORT_API void DeleteCriticalSection(LPCRITICAL_SECTION cs);
WINPORT_API void EnterCriticalSection(LPCRITICAL_SECTION cs);
WINPORT_API BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs);
WINPORT_API void LeaveCriticalSection(LPCRITICAL_SECTION cs);

WINPORT_API LONG InterlockedIncrement(LONG volatile* value);
WINPORT_API LONG InterlockedDecrement(LONG volatile* value);
WINPORT_API LONG InterlockedExchange(LONG volatile* target, LONG value);
WINPORT_API LONG InterlockedExchangeAdd(LONG volatile* addend, LONG value);
WINPORT_API LONG InterlockedCompareExchange(LONG volatile* destination, LONG exchange, LONG comparand);

#define INFINITE 0xFFFFFFFF
WINPORT_API void Sleep(DWORD milliseconds);
WINPORT_API DWORD GetCurrentThreadId(void);
WINPORT_API DWORD GetCurrentProcessId(void);

// ---- time (time.cpp) -----------------------------------------------------------------------
typedef struct _FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

typedef struct _SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;

static_assert(sizeof(FILETIME) == 8, "FILETIME is two 32-bit words");
static_assert(sizeof(SYSTEMTIME) == 16, "SYSTEMTIME is eight 16-bit words");

WINPORT_API DWORD GetTickCount(void);
WINPORT_API void GetLocalTime(LPSYSTEMTIME time);
WINPORT_API void GetSystemTime(LPSYSTEMTIME time);
WINPORT_API void GetSystemTimeAsFileTime(LPFILETIME time);
WINPORT_API BOOL SystemTimeToFileTime(const SYSTEMTIME* system, LPFILETIME file);
WINPORT_API BOOL FileTimeToSystemTime(const FILETIME* file, LPSYSTEMTIME system);
WINPORT_API BOOL FileTimeToLocalFileTime(const FILETIME* file, LPFILETIME local);
WINPORT_API BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME file);
WINPORT_API LONG CompareFileTime(const FILETIME* a, const FILETIME* b);

// ---- errors and debugging (errors.cpp, debug.cpp, muldiv.cpp) ------------------------------
WINPORT_API DWORD GetLastError(void);
WINPORT_API void SetLastError(DWORD error);
WINPORT_API BOOL IsDebuggerPresent(void);
WINPORT_API void DebugBreak(void);
WINPORT_API void OutputDebugStringA(LPCSTR text);
#define OutputDebugString OutputDebugStringA

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF
#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_NEUTRAL 0x00
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
// Formats into the caller's buffer: FORMAT_MESSAGE_FROM_SYSTEM (the system's sentence for an
// error number, ended by CR LF) or FORMAT_MESSAGE_FROM_STRING, with FORMAT_MESSAGE_IGNORE_INSERTS.
WINPORT_API DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                                 LPSTR buffer, DWORD size, va_list* arguments);
#define FormatMessage FormatMessageA

WINPORT_API int MulDiv(int number, int numerator, int denominator);

// ---- modules (module.cpp, process.cpp) -----------------------------------------------------
// A module handle is the load address of the program or shared library, as on Windows.
// GetModuleFileName also takes any address inside a module; its result is absolute, with "\".
WINPORT_API HMODULE LoadLibraryA(LPCSTR fileName);
WINPORT_API BOOL FreeLibrary(HMODULE module);
WINPORT_API FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
WINPORT_API HMODULE GetModuleHandleA(LPCSTR moduleName);
WINPORT_API DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, moduleName is an address inside the module wanted
// (a library finds its own handle from one of its functions). Reference counts are not changed.
#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004
WINPORT_API BOOL GetModuleHandleExA(DWORD flags, LPCSTR moduleName, HMODULE* module);
WINPORT_API void ExitProcess(UINT exitCode);
WINPORT_API LPSTR GetCommandLineA(void);
WINPORT_API DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
#define LoadLibrary LoadLibraryA
#define GetModuleHandle GetModuleHandleA
#define GetModuleHandleEx GetModuleHandleExA
#define GetModuleFileName GetModuleFileNameA
#define GetCommandLine GetCommandLineA
#define GetEnvironmentVariable GetEnvironmentVariableA

// ---- files (files.cpp, handles.cpp, fileops.cpp, paths.cpp, find.cpp) ----------------------
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

#define GENERIC_READ 0x80000000
#define GENERIC_WRITE 0x40000000
#define GENERIC_EXECUTE 0x20000000
#define GENERIC_ALL 0x10000000
// Without write access, append access writes only at the end of the file.
#define FILE_APPEND_DATA 0x00000004

#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400
#define FILE_FLAG_WRITE_THROUGH 0x80000000
// Opens a symbolic link itself rather than its target; the layer then refuses the open.
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000
#define FILE_FLAG_RANDOM_ACCESS 0x10000000
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_WRITE_THROUGH 0x00000008

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// On a handle of this layer (always synchronous) an OVERLAPPED structure only positions a read
// or write: it starts at Offset and OffsetHigh, the file pointer is left after the bytes moved,
// and Internal (the status, 0 on success) and InternalHigh (the bytes moved) are set. An event
// to signal (hEvent) is not supported.
typedef struct _OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;
static_assert(sizeof(OVERLAPPED) == 32, "the documented 64-bit layout");

// Share modes are kept as advisory locks among the layer's own users of a file: opening a file
// in a way that another open handle does not share fails with ERROR_SHARING_VIOLATION, also
// across processes.
WINPORT_API HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                               DWORD creation, DWORD flags, HANDLE templateFile);
WINPORT_API BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
WINPORT_API BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped);
WINPORT_API DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
WINPORT_API DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
WINPORT_API BOOL SetEndOfFile(HANDLE file);
WINPORT_API BOOL FlushFileBuffers(HANDLE file);
WINPORT_API BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
WINPORT_API BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite);
// The identity of an open file: volume serial and file index together name one file, whatever
// path it was opened by.
typedef struct _BY_HANDLE_FILE_INFORMATION {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
} BY_HANDLE_FILE_INFORMATION, *LPBY_HANDLE_FILE_INFORMATION;
static_assert(sizeof(BY_HANDLE_FILE_INFORMATION) == 52, "BY_HANDLE_FILE_INFORMATION has its Windows layout");
WINPORT_API BOOL GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information);
WINPORT_API BOOL CloseHandle(HANDLE object);
WINPORT_API BOOL DeleteFileA(LPCSTR fileName);
WINPORT_API BOOL CopyFileA(LPCSTR existing, LPCSTR newName, BOOL failIfExists);
WINPORT_API BOOL MoveFileA(LPCSTR existing, LPCSTR newName);
WINPORT_API BOOL MoveFileExA(LPCSTR existing, LPCSTR newName, DWORD flags);
WINPORT_API DWORD GetFileAttributesA(LPCSTR fileName);
WINPORT_API BOOL SetFileAttributesA(LPCSTR fileName, DWORD attributes);
// Attributes, times and size of a file by name; the only level is GetFileExInfoStandard.
typedef enum _GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard, GetFileExMaxInfoLevel } GET_FILEEX_INFO_LEVELS;
typedef struct _WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
} WIN32_FILE_ATTRIBUTE_DATA, *LPWIN32_FILE_ATTRIBUTE_DATA;
static_assert(sizeof(WIN32_FILE_ATTRIBUTE_DATA) == 36, "WIN32_FILE_ATTRIBUTE_DATA has its Windows layout");
WINPORT_API BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS level, LPVOID information);
WINPORT_API BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);
WINPORT_API BOOL RemoveDirectoryA(LPCSTR pathName);
WINPORT_API DWORD GetTempPathA(DWORD size, LPSTR buffer);
WINPORT_API UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName);
WINPORT_API DWORD SearchPathA(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD size, LPSTR buffer, LPSTR* filePart);
WINPORT_API DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
WINPORT_API BOOL SetCurrentDirectoryA(LPCSTR pathName);
WINPORT_API DWORD GetFullPathNameA(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart);
#define CreateFile CreateFileA
#define DeleteFile DeleteFileA
#define CopyFile CopyFileA
#define MoveFile MoveFileA
#define MoveFileEx MoveFileExA
#define GetFileAttributes GetFileAttributesA
#define SetFileAttributes SetFileAttributesA
#define GetFileAttributesEx GetFileAttributesExA
#define CreateDirectory CreateDirectoryA
#define RemoveDirectory RemoveDirectoryA
#define GetTempPath GetTempPathA
#define GetTempFileName GetTempFileNameA
#define SearchPath SearchPathA
#define GetCurrentDirectory GetCurrentDirectoryA
#define SetCurrentDirectory SetCurrentDirectoryA
#define GetFullPathName GetFullPathNameA

typedef struct _WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *PWIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;
typedef LPWIN32_FIND_DATAA LPWIN32_FIND_DATA;
static_assert(sizeof(WIN32_FIND_DATAA) == 320, "WIN32_FIND_DATAA has its Windows layout");

// Patterns use "*" and "?" in the last path element, as on Windows ("*.*" matches every name).
WINPORT_API HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData);
WINPORT_API BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA findData);
WINPORT_API BOOL FindClose(HANDLE find);
#define FindFirstFile FindFirstFileA
#define FindNextFile FindNextFileA

// ---- file mappings (mapping.cpp) -----------------------------------------------------------
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define FILE_MAP_COPY 0x0001
#define FILE_MAP_WRITE 0x0002
#define FILE_MAP_READ 0x0004
#define FILE_MAP_ALL_ACCESS 0x000F001F

WINPORT_API HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                                      DWORD maxSizeHigh, DWORD maxSizeLow, LPCSTR name);
WINPORT_API LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes);
WINPORT_API BOOL UnmapViewOfFile(LPCVOID base);
#define CreateFileMapping CreateFileMappingA

// ---- profile (INI) files (profile.cpp) -----------------------------------------------------
// "win.ini" (GetProfileString and friends) is a file in the user's configuration folder.
WINPORT_API DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                           DWORD size, LPCSTR fileName);
WINPORT_API UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
WINPORT_API BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
WINPORT_API DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);
WINPORT_API UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue);
WINPORT_API BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value);
#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define WritePrivateProfileString WritePrivateProfileStringA
#define GetProfileString GetProfileStringA
#define GetProfileInt GetProfileIntA
#define WriteProfileString WriteProfileStringA

// ---- code pages (codepage.cpp) -------------------------------------------------------------
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400

// The ANSI code page (CP_ACP) of this layer is always 1252; conversions know 932, 1250, 1251,
// 1252, 1254, 1256, 1257 and UTF-8.
WINPORT_API UINT GetACP(void);
WINPORT_API int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount,
                                    LPWSTR wide, int wideCount);
WINPORT_API int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR multiByte,
                                    int multiByteCount, LPCSTR defaultChar, LPBOOL usedDefaultChar);

// ---- strings (strings.cpp) -----------------------------------------------------------------
// Case rules are those of code page 1252.
WINPORT_API int lstrcmpA(LPCSTR a, LPCSTR b);
WINPORT_API int lstrcmpiA(LPCSTR a, LPCSTR b);
WINPORT_API int lstrlenA(LPCSTR s);
WINPORT_API LPSTR lstrcpyA(LPSTR dst, LPCSTR src);
WINPORT_API LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int maxLength);
WINPORT_API LPSTR lstrcatA(LPSTR dst, LPCSTR src);
#define lstrcmp lstrcmpA
#define lstrcmpi lstrcmpiA
#define lstrlen lstrlenA
#define lstrcpy lstrcpyA
#define lstrcpyn lstrcpynA
#define lstrcat lstrcatA
