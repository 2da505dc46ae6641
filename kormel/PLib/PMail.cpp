// Mail, the PMail implementation: a Simple MAPI message whose texts and arrays are copies owned
// by the object, sent with MAPISendMail without a session, with the flags MAPI_LOGON_UI and
// MAPI_DIALOG. Texts come from the tracked allocator; the arrays of records, which hold pointers
// and need their natural alignment, from new[].
//
// The MAPI functions are looked up at run time in "mapi32.dll"; where no library of that name
// is found, they are looked up in the platform layer's module, which implements Simple MAPI itself.
#include "PLib/PMail.h"

#include "PLib/Files.h"
#include "PLib/MemoryTrack.h"
#include "PLib/PDebug.h"

#include <mapi.h>

#include <cstring>
#include <new>

namespace {

class Mail : public PMail {
 public:
    Mail() {
        std::memset(&message_, 0, sizeof message_);
    }

    ~Mail() override {
        ReleaseRecip(message_.lpOriginator);
        delete message_.lpOriginator;
        MT_Free(message_.lpszSubject, __FILE__, __LINE__);
        MT_Free(message_.lpszNoteText, __FILE__, __LINE__);
        for (ULONG i = 0; i < message_.nRecipCount; ++i) ReleaseRecip(&message_.lpRecips[i]);
        delete[] message_.lpRecips;
        for (ULONG i = 0; i < message_.nFileCount; ++i) {
            MT_Free(message_.lpFiles[i].lpszPathName, __FILE__, __LINE__);
            MT_Free(message_.lpFiles[i].lpszFileName, __FILE__, __LINE__);
        }
        delete[] message_.lpFiles;
        if (session_ && logoff_) {
            ULONG result = logoff_(session_, 0, 0, 0);
            if (result) ReportMapi("MAPILogoff", static_cast<int>(result));
        }
        if (library_ && loaded_) FreeLibrary(library_);
        logon_ = nullptr;
        logoff_ = nullptr;
        sendMail_ = nullptr;
    }

    int Init() override {
        library_ = LoadLibraryA("mapi32.dll");
        loaded_ = library_ != nullptr;
        if (!library_ && !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                             reinterpret_cast<LPCSTR>(&MAPISendMail), &library_))
            library_ = nullptr;
        if (!library_) {
            PDEBUG_REPORT(Error, "PMail: Library mapi32.dll not found");
            return PMAIL_E_NOLIBRARY;
        }
        if (!Lookup("MAPILogon", &logon_) || !Lookup("MAPILogoff", &logoff_) || !Lookup("MAPISendMail", &sendMail_))
            return PMAIL_E_NOFUNCTION;
        return 0;
    }

    int SetSender(const char* name, const char* address) override {
        if (!address) return 0;
        if (!message_.lpOriginator) {
            message_.lpOriginator = new (std::nothrow) MapiRecipDesc();
            if (!message_.lpOriginator) return ReportNoMemory();
        }
        message_.lpOriginator->ulRecipClass = MAPI_ORIG;
        int result = Copy(&message_.lpOriginator->lpszName, name);
        return result ? result : Copy(&message_.lpOriginator->lpszAddress, address);
    }

    int SetSubject(const char* subject) override { return subject ? Copy(&message_.lpszSubject, subject) : 0; }
    int SetBody(const char* text) override { return text ? Copy(&message_.lpszNoteText, text) : 0; }
    int AddRecipientTO(const char* name, const char* address) override { return AddRecipient(MAPI_TO, name, address); }
    int AddRecipientCC(const char* name, const char* address) override { return AddRecipient(MAPI_CC, name, address); }
    int AddRecipientBCC(const char* name, const char* address) override {
        return AddRecipient(MAPI_BCC, name, address);
    }

    int AddAttachment(const char* path, const char* name) override {
        if (!path || !FileExists(path)) {
            PDEBUG_REPORT(Error, PDebug::FormatOutputString("PMail: Attachment \"%s\" not found", path ? path : ""));
            return PMAIL_E_NOATTACHMENT;
        }
        MapiFileDesc* files = Grow(message_.lpFiles, message_.nFileCount);
        if (!files) return ReportNoMemory();
        message_.lpFiles = files;
        MapiFileDesc& file = files[message_.nFileCount++];
        file.nPosition = static_cast<ULONG>(-1);
        int result = Copy(&file.lpszPathName, path);
        if (!result && name) result = Copy(&file.lpszFileName, name);
        return result;
    }

    ULONG Send() override {
        if (!sendMail_) {
            ReportMapi("MAPISendMail", 0);
            return static_cast<ULONG>(PMAIL_E_MAPI);
        }
        ULONG result = sendMail_(0, 0, &message_, MAPI_LOGON_UI | MAPI_DIALOG, 0);
        if (result != SUCCESS_SUCCESS && result != MAPI_USER_ABORT) ReportMapi("MAPISendMail", static_cast<int>(result));
        return result;
    }

 private:
    template <class F>
    bool Lookup(const char* name, F* entry) {
        // Through void (*)(), the generic function pointer type, as the entry points differ in type.
        *entry = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(library_, name)));
        if (*entry) return true;
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PMail: Function \"%s\" not found in mapi32.dll", name));
        return false;
    }

    static int ReportNoMemory() {
        PDEBUG_REPORT(Error, "PMail: No free memory");
        return PMAIL_E_NOMEMORY;
    }

    static void ReportMapi(const char* function, int code) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PMail: MAPI function \"%s\" fails with code %i", function, code));
    }

    // Replaces *copy by a new copy of text (null text: no copy).
    static int Copy(char** copy, const char* text) {
        MT_Free(*copy, __FILE__, __LINE__);
        *copy = nullptr;
        if (!text) return 0;
        size_t n = std::strlen(text) + 1;
        *copy = static_cast<char*>(MT_Alloc(static_cast<DWORD>(n), __FILE__, __LINE__));
        if (!*copy) return ReportNoMemory();
        std::memcpy(*copy, text, n);
        return 0;
    }

    // A new array one entry longer (the new entry zeroed), the old entries copied and the old
    // array released; null (the old array kept) without memory.
    template <class T>
    static T* Grow(T* array, ULONG count) {
        T* grown = new (std::nothrow) T[count + 1]();
        if (!grown) return nullptr;
        for (ULONG i = 0; i < count; ++i) grown[i] = array[i];
        delete[] array;
        return grown;
    }

    static void ReleaseRecip(MapiRecipDesc* recip) {
        if (!recip) return;
        MT_Free(recip->lpszName, __FILE__, __LINE__);
        MT_Free(recip->lpszAddress, __FILE__, __LINE__);
    }

    int AddRecipient(ULONG recipClass, const char* name, const char* address) {
        if (!name || !address) return 0;
        MapiRecipDesc* recips = Grow(message_.lpRecips, message_.nRecipCount);
        if (!recips) return ReportNoMemory();
        message_.lpRecips = recips;
        MapiRecipDesc& recip = recips[message_.nRecipCount++];
        recip.ulRecipClass = recipClass;
        int result = Copy(&recip.lpszName, name);
        return result ? result : Copy(&recip.lpszAddress, address);
    }

    HMODULE library_ = nullptr;
    bool loaded_ = false;  // library_ came from LoadLibrary and is released with FreeLibrary
    LPMAPILOGON logon_ = nullptr;
    LPMAPILOGOFF logoff_ = nullptr;
    LPMAPISENDMAIL sendMail_ = nullptr;
    LHANDLE session_ = 0;  // the object never logs on
    MapiMessage message_;
};

}  // namespace

PMail* PMail::Get() { return new (std::nothrow) Mail; }
