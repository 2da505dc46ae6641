// Simple MAPI, the subset the system calls: a message with recipients and attachments handed to
// the user's mail client (MAPISendMail), and logging on and off. On Windows "mapi32.dll" is loaded
// at run time; here the functions are the layer's own (platform/mapi/).
#pragma once

#include "windef.h"

typedef ULONG FLAGS;
typedef ULONG_PTR LHANDLE, *LPLHANDLE;

// Recipient classes.
#define MAPI_ORIG 0
#define MAPI_TO 1
#define MAPI_CC 2
#define MAPI_BCC 3

// Flags of MAPILogon, MAPISendMail and MAPILogoff.
#define MAPI_LOGON_UI 0x00000001
#define MAPI_NEW_SESSION 0x00000002
#define MAPI_DIALOG 0x00000008
#define MAPI_FORCE_DOWNLOAD 0x00001000
#define MAPI_PASSWORD_UI 0x00020000

// Results.
#define SUCCESS_SUCCESS 0
#define MAPI_USER_ABORT 1
#define MAPI_E_USER_ABORT MAPI_USER_ABORT
#define MAPI_E_FAILURE 2
#define MAPI_E_LOGON_FAILURE 3
#define MAPI_E_LOGIN_FAILURE MAPI_E_LOGON_FAILURE
#define MAPI_E_DISK_FULL 4
#define MAPI_E_INSUFFICIENT_MEMORY 5
#define MAPI_E_ACCESS_DENIED 6
#define MAPI_E_TOO_MANY_SESSIONS 8
#define MAPI_E_TOO_MANY_FILES 9
#define MAPI_E_TOO_MANY_RECIPIENTS 10
#define MAPI_E_ATTACHMENT_NOT_FOUND 11
#define MAPI_E_ATTACHMENT_OPEN_FAILURE 12
#define MAPI_E_ATTACHMENT_WRITE_FAILURE 13
#define MAPI_E_UNKNOWN_RECIPIENT 14
#define MAPI_E_BAD_RECIPTYPE 15
#define MAPI_E_NO_MESSAGES 16
#define MAPI_E_INVALID_MESSAGE 17
#define MAPI_E_TEXT_TOO_LARGE 18
#define MAPI_E_INVALID_SESSION 19
#define MAPI_E_TYPE_NOT_SUPPORTED 20
#define MAPI_E_AMBIGUOUS_RECIPIENT 21
#define MAPI_E_MESSAGE_IN_USE 22
#define MAPI_E_NETWORK_FAILURE 23
#define MAPI_E_INVALID_EDITFIELDS 24
#define MAPI_E_INVALID_RECIPS 25
#define MAPI_E_NOT_SUPPORTED 26

typedef struct {
    ULONG ulReserved;
    ULONG ulRecipClass;  // MAPI_ORIG, MAPI_TO, MAPI_CC or MAPI_BCC
    LPSTR lpszName;
    LPSTR lpszAddress;   // e.g. "SMTP:someone@example.com" or "someone@example.com"
    ULONG ulEIDSize;
    LPVOID lpEntryID;
} MapiRecipDesc, *lpMapiRecipDesc;

typedef struct {
    ULONG ulReserved;
    ULONG flFlags;
    ULONG nPosition;     // (ULONG)-1: not placed in the note text
    LPSTR lpszPathName;  // the file to attach
    LPSTR lpszFileName;  // the name shown to the recipient, or null
    LPVOID lpFileType;
} MapiFileDesc, *lpMapiFileDesc;

typedef struct {
    ULONG ulReserved;
    LPSTR lpszSubject;
    LPSTR lpszNoteText;
    LPSTR lpszMessageType;
    LPSTR lpszDateReceived;
    LPSTR lpszConversationID;
    FLAGS flFlags;
    lpMapiRecipDesc lpOriginator;
    ULONG nRecipCount;
    lpMapiRecipDesc lpRecips;
    ULONG nFileCount;
    lpMapiFileDesc lpFiles;
} MapiMessage, *lpMapiMessage;

// The function types, as a caller that looks the functions up declares them.
typedef ULONG (*LPMAPILOGON)(ULONG_PTR uiParam, LPSTR profileName, LPSTR password, FLAGS flags, ULONG reserved,
                             LPLHANDLE session);
typedef ULONG (*LPMAPILOGOFF)(LHANDLE session, ULONG_PTR uiParam, FLAGS flags, ULONG reserved);
typedef ULONG (*LPMAPISENDMAIL)(LHANDLE session, ULONG_PTR uiParam, lpMapiMessage message, FLAGS flags,
                                ULONG reserved);

// Opens a session (the mail client logs on itself; nothing is asked here).
WINPORT_API ULONG MAPILogon(ULONG_PTR uiParam, LPSTR profileName, LPSTR password, FLAGS flags, ULONG reserved,
                            LPLHANDLE session);
WINPORT_API ULONG MAPILogoff(LHANDLE session, ULONG_PTR uiParam, FLAGS flags, ULONG reserved);
// With MAPI_DIALOG the message is opened in the user's mail composer, which the user sends from;
// SUCCESS_SUCCESS once the composer took it, MAPI_E_FAILURE when there is no composer, and
// MAPI_E_ATTACHMENT_NOT_FOUND, MAPI_E_BAD_RECIPTYPE, MAPI_E_INVALID_RECIPS for a bad message.
// Without MAPI_DIALOG there is no transport of the layer's own: MAPI_E_FAILURE.
WINPORT_API ULONG MAPISendMail(LHANDLE session, ULONG_PTR uiParam, lpMapiMessage message, FLAGS flags,
                               ULONG reserved);
