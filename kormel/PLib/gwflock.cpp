// gwflock: a file lock through the sharing modes of the file system. The lock file holds 100
// bytes: the holder's text followed by "*" up to the 100th byte.
#include "PLib/gwflock.h"

#include "PLib/gwmsgbox.h"

#include <winport.h>

#include <cstdio>
#include <cstring>

namespace {

// Implements a lock as a file that its holder keeps open for writing while sharing only reading,
// so a second open for writing fails until the holder closes it. Locking first tries to create the
// file, then to take over one nobody has open, and finally reads the holder's text from it. The
// caller's record carries the open handle and name from locking to unlocking and must be
// initialised before either.
const char kInUse[] = "File is currently in use";
const char kNoPermission[] = "You have not permission\r\nto the specific directory";
const char kIoError[] = "I/O - error";

void Say(HWND owner, int show, const char* text) {
    if (show) gwmsg(owner, text);
}

// Writes the content at the start of the file and keeps it in the record.
bool Hold(GWFLOCK* lock, HANDLE file, const char* name, const char* content) {
    DWORD written = 0;
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !WriteFile(file, content, GWFLOCK_CONTENT_LEN, &written, nullptr) || written != GWFLOCK_CONTENT_LEN)
        return false;
    lock->handle = file;
    strncpy(lock->name, name, GWFLOCK_NAME_LEN - 1);
    lock->name[GWFLOCK_NAME_LEN - 1] = '\0';
    return true;
}

}  // namespace

void gwflock_init(GWFLOCK* lock) {
    lock->handle = INVALID_HANDLE_VALUE;
    lock->name[0] = '\0';
}

void gwflock_unlock(GWFLOCK* lock) {
    if (lock->handle == INVALID_HANDLE_VALUE || !lock->name[0]) return;
    // Closed before deletion, since the handle was opened without delete sharing and would block
    // it.
    CloseHandle(lock->handle);
    DeleteFileA(lock->name);
    lock->name[0] = '\0';
    lock->handle = INVALID_HANDLE_VALUE;
}

int gwflock_lock(HWND owner, GWFLOCK* lock, char* fileName, char* holderText, char* holderOut, int show) {
    if (holderOut) holderOut[0] = '\0';
    // A record can hold one lock, so an earlier one is given up even if the new attempt fails.
    gwflock_unlock(lock);

    char content[GWFLOCK_CONTENT_LEN];
    memset(content, '*', sizeof content);
    // No terminator is stored: "ANNA" gives 4 letters and 96 stars, while 100 or more characters
    // leave no star.
    if (holderText) memcpy(content, holderText, strnlen(holderText, sizeof content));

    if (GetFileAttributesA(fileName) == INVALID_FILE_ATTRIBUTES) {
        // CREATE_NEW lets just one of two simultaneous callers succeed; the other ends with -2.
        HANDLE file = CreateFileA(fileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            if (Hold(lock, file, fileName, content)) return 0;
            CloseHandle(file);
            DeleteFileA(fileName);
            Say(owner, show, kIoError);
            return -3;
        }
        switch (GetLastError()) {
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
            case ERROR_FILE_EXISTS:  // made by another user just now
            case ERROR_ALREADY_EXISTS:
                Say(owner, show, kInUse);
                return -2;
            case ERROR_ACCESS_DENIED:
                Say(owner, show, kNoPermission);
                return -1;
            default:
                Say(owner, show, kIoError);
                return -3;
        }
    }

    // Nobody holds it (a lock file left behind is taken over).
    HANDLE file = CreateFileA(fileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        if (Hold(lock, file, fileName, content)) return 0;
        // Unlike the creation branch, the file existed before and is left in place.
        CloseHandle(file);
        Say(owner, show, kIoError);
        return -3;
    }
    if (GetLastError() == ERROR_ACCESS_DENIED) {  // a lock file that may not be written
        Say(owner, show, kNoPermission);
        return -1;
    }

    // Held by someone else: tell who.
    file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            Say(owner, show, kInUse);
            return -2;
        }
        Say(owner, show, kIoError);
        return -3;
    }
    // At most 100 bytes are read into 120 zeroed ones, so the text stays terminated even without a
    // star.
    char holder[120] = {};
    DWORD read = 0;
    ReadFile(file, holder, GWFLOCK_CONTENT_LEN, &read, nullptr);
    CloseHandle(file);
    if (holder[0] == '*') holder[0] = '\0';
    if (char* star = strchr(holder, '*')) *star = '\0';
    if (holder[0]) {
        char text[160];
        snprintf(text, sizeof text, "File is in use by\r\n%s", holder);
        Say(owner, show, text);
    } else {
        Say(owner, show, kInUse);
    }
    // Needs room for 101 bytes in holderOut.
    if (holderOut) strcpy(holderOut, holder);
    return -2;
}
