// The shell as the system sees it: opening a document or a link with the desktop's opener.
#pragma once

#include "windows.h"

// ---- opening documents and links (shellexecute.cpp) ------------------------------------------
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

// Opens the file (relative to `directory` when given) or the link ("scheme:...") with the
// desktop's opener, as a separate program given the absolute path as its one argument. The
// answer is above 32 on success, else an SE_ERR_ code: a file that does not exist gives
// SE_ERR_FNF (its folder missing: SE_ERR_PNF) and starts nothing; verbs other than "open" and
// "explore" give SE_ERR_NOASSOC. Parameters are not passed on.
WINPORT_API HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show);
#define ShellExecute ShellExecuteA
