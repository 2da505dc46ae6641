// The registry of the Windows interfaces as a file store under the user's configuration folder:
// HKEY_CURRENT_USER is "$XDG_CONFIG_HOME/winport/registry/user.reg", written (each change saved
// atomically) and re-read when another process changed it; HKEY_LOCAL_MACHINE is read-only, merged
// from "winport/registry/machine.reg" in each folder of $XDG_CONFIG_DIRS and from the file named by
// $WINPORT_MACHINE_REGISTRY (which takes precedence); HKEY_CLASSES_ROOT and HKEY_USERS are empty
// read-only trees. Writes to a read-only tree, or through a handle opened without the right for it,
// give ERROR_ACCESS_DENIED. Implemented in platform/advapi32/.
#pragma once

#include "windef.h"
#include "winerror.h"

typedef LONG LSTATUS;
typedef DWORD REGSAM;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7

#define REG_OPTION_NON_VOLATILE 0x00000000
#define REG_OPTION_VOLATILE 0x00000001
#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0xF003F

struct _SECURITY_ATTRIBUTES;

WINPORT_API LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR className, DWORD options,
                                    REGSAM access, struct _SECURITY_ATTRIBUTES* security, PHKEY result,
                                    LPDWORD disposition);
WINPORT_API LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
WINPORT_API LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                     LPDWORD size);
WINPORT_API LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                                   DWORD size);
WINPORT_API LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName);
WINPORT_API LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);
WINPORT_API LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                                  LPSTR className, LPDWORD classSize, struct _FILETIME* lastWrite);
WINPORT_API LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                                  LPDWORD type, LPBYTE data, LPDWORD dataSize);
WINPORT_API LSTATUS RegFlushKey(HKEY key);
WINPORT_API LSTATUS RegCloseKey(HKEY key);
#define RegCreateKeyEx RegCreateKeyExA
#define RegOpenKeyEx RegOpenKeyExA
#define RegQueryValueEx RegQueryValueExA
#define RegSetValueEx RegSetValueExA
#define RegDeleteValue RegDeleteValueA
#define RegDeleteKey RegDeleteKeyA
#define RegEnumKeyEx RegEnumKeyExA
#define RegEnumValue RegEnumValueA
