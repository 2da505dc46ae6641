// PMail: sends a message with attachments through the mail client of the user's desktop (Simple
// MAPI with the client's dialog, so the user completes and sends it there). PMail::Get returns the
// one implementation; callers delete it through the virtual destructor.
#pragma once

#include <windows.h>

#define PMAIL_E_NOLIBRARY -3001   // "mapi32.dll" cannot be loaded
#define PMAIL_E_NOFUNCTION -3002  // an entry point is missing
#define PMAIL_E_NOMEMORY -3003
#define PMAIL_E_NOATTACHMENT 3004 // (positive) the attachment file is missing or no path was given
#define PMAIL_E_MAPI -3005        // MAPISendMail is not loaded, or MAPILogoff failed

class ZEF_EXPORT PMail {
 public:
    static PMail* Get();  // a new mail object, or null
    virtual ~PMail() = default;

    virtual int Init() = 0;  // loads the MAPI library and its entry points
    // Each returns 0 or a code above; a null text keeps the previous one, a null address adds nothing.
    virtual int SetSender(const char* name, const char* address) = 0;
    virtual int SetSubject(const char* subject) = 0;
    virtual int SetBody(const char* text) = 0;
    virtual int AddRecipientTO(const char* name, const char* address) = 0;
    virtual int AddRecipientCC(const char* name, const char* address) = 0;
    virtual int AddRecipientBCC(const char* name, const char* address) = 0;
    virtual int AddAttachment(const char* path, const char* name) = 0;  // name: shown name, or null
    // The result of MAPISendMail (0 success, 1 the user cancelled, other MAPI codes), or PMAIL_E_MAPI.
    virtual ULONG Send() = 0;
};
