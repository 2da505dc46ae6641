// An exclusive lock on a file that tells other users who holds it: the holder keeps the lock
// file open with writing denied to others, so the lock works across processes.
#pragma once

#include <windows.h>

#define GWFLOCK_NAME_LEN 300
#define GWFLOCK_CONTENT_LEN 100  // the holder text padded with "*"

// A lock held by the caller.
struct GWFLOCK {
    HANDLE handle;                // the open lock file; INVALID_HANDLE_VALUE when no lock is held
    char name[GWFLOCK_NAME_LEN];  // the lock file's name while a lock is held, else empty
};

// Marks the record as holding no lock.
extern "C" ZEF_EXPORT void gwflock_init(GWFLOCK* lock);
// Locks fileName, writing holderText into it (cut to 100 characters). 0 locked; -1 no
// permission; -2 in use (the holder's text goes to holderOut when given); -3 input/output
// error. Messages are shown (with owner) only when showMessages is not 0.
extern "C" ZEF_EXPORT int gwflock_lock(HWND owner, GWFLOCK* lock, char* fileName, char* holderText, char* holderOut,
                                       int showMessages);
// Releases a held lock: the lock file is closed and deleted.
extern "C" ZEF_EXPORT void gwflock_unlock(GWFLOCK* lock);
