// Simple MAPI over the user's desktop mail composer: MAPISendMail with MAPI_DIALOG turns the
// message into the composer's argument vector (see winport_mapi.h) and runs the composer, by
// default "xdg-email" started with posix_spawnp (no shell, so no text of the message is ever
// interpreted as a command). Texts are Windows ANSI and go to the composer as UTF-8 ("--utf8").
#include <windows.h>
#include <mapi.h>
#include <winport.h>
#include <winport_mapi.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Spawns argv[0] through PATH with the process's environment and waits for it.
int SpawnComposer(const std::vector<std::string>& argv, void*) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return 127;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 127;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::mutex composerLock;
winport::MailComposer composer = SpawnComposer;
void* composerContext = nullptr;

// Windows ANSI (the process's code page) to UTF-8.
std::string Utf8(const char* ansi) {
    if (!ansi || !*ansi) return std::string();
    int n = static_cast<int>(std::strlen(ansi));
    int wide = MultiByteToWideChar(CP_ACP, 0, ansi, n, nullptr, 0);
    if (wide <= 0) return ansi;
    std::u16string w(static_cast<size_t>(wide), u'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi, n, reinterpret_cast<LPWSTR>(&w[0]), wide);
    int bytes = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(w.data()), wide, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return ansi;
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(w.data()), wide, &out[0], bytes, nullptr, nullptr);
    return out;
}

// The mail address of a recipient: its address without an "SMTP:" prefix, else its name. An
// empty address, or one that the composer would take for an option, is refused.
bool RecipientAddress(const MapiRecipDesc& recip, std::string* out) {
    const char* text = recip.lpszAddress && *recip.lpszAddress ? recip.lpszAddress : recip.lpszName;
    if (!text) return false;
    if (strncasecmp(text, "SMTP:", 5) == 0) text += 5;
    std::string address = Utf8(text);
    if (address.empty() || address[0] == '-') return false;
    *out = address;
    return true;
}

// The composer's argument vector for the message, or a MAPI error.
ULONG ComposerArguments(const MapiMessage& message, std::vector<std::string>* argv) {
    argv->assign({"xdg-email", "--utf8"});
    if (message.nRecipCount && !message.lpRecips) return MAPI_E_INVALID_RECIPS;
    if (message.nFileCount && !message.lpFiles) return MAPI_E_ATTACHMENT_NOT_FOUND;
    std::vector<std::string> to;
    for (ULONG i = 0; i < message.nRecipCount; ++i) {
        const MapiRecipDesc& recip = message.lpRecips[i];
        std::string address;
        if (recip.ulRecipClass < MAPI_TO || recip.ulRecipClass > MAPI_BCC) return MAPI_E_BAD_RECIPTYPE;
        if (!RecipientAddress(recip, &address)) return MAPI_E_INVALID_RECIPS;
        if (recip.ulRecipClass == MAPI_TO) {
            to.push_back(address);
        } else {
            argv->push_back(recip.ulRecipClass == MAPI_CC ? "--cc" : "--bcc");
            argv->push_back(address);
        }
    }
    if (message.lpszSubject && *message.lpszSubject) {
        argv->push_back("--subject");
        argv->push_back(Utf8(message.lpszSubject));
    }
    if (message.lpszNoteText && *message.lpszNoteText) {
        argv->push_back("--body");
        argv->push_back(Utf8(message.lpszNoteText));
    }
    for (ULONG i = 0; i < message.nFileCount; ++i) {
        const char* path = message.lpFiles[i].lpszPathName;
        if (!path || !*path) return MAPI_E_ATTACHMENT_NOT_FOUND;
        std::string native = winport::NativePath(path);
        char resolved[PATH_MAX];
        struct stat st;
        if (!realpath(native.c_str(), resolved) || stat(resolved, &st) != 0 || !S_ISREG(st.st_mode))
            return MAPI_E_ATTACHMENT_NOT_FOUND;
        argv->push_back("--attach");
        argv->push_back(resolved);
    }
    argv->insert(argv->end(), to.begin(), to.end());
    return SUCCESS_SUCCESS;
}

std::atomic<ULONG> lastSession{0};

}  // namespace

namespace winport {

MailComposer SetMailComposer(MailComposer replacement, void* context) {
    std::lock_guard<std::mutex> guard(composerLock);
    MailComposer previous = composer;
    composer = replacement ? replacement : SpawnComposer;
    composerContext = replacement ? context : nullptr;
    return previous;
}

}  // namespace winport

WINPORT_API ULONG MAPILogon(ULONG_PTR, LPSTR, LPSTR, FLAGS, ULONG, LPLHANDLE session) {
    if (!session) return MAPI_E_FAILURE;
    *session = ++lastSession;
    return SUCCESS_SUCCESS;
}

WINPORT_API ULONG MAPILogoff(LHANDLE session, ULONG_PTR, FLAGS, ULONG) {
    return session ? SUCCESS_SUCCESS : MAPI_E_INVALID_SESSION;
}

WINPORT_API ULONG MAPISendMail(LHANDLE, ULONG_PTR, lpMapiMessage message, FLAGS flags, ULONG) {
    if (!message) return MAPI_E_INVALID_MESSAGE;
    if (!(flags & MAPI_DIALOG)) return MAPI_E_FAILURE;
    std::vector<std::string> argv;
    ULONG result = ComposerArguments(*message, &argv);
    if (result != SUCCESS_SUCCESS) return result;
    winport::MailComposer run;
    void* context;
    {
        std::lock_guard<std::mutex> guard(composerLock);
        run = composer;
        context = composerContext;
    }
    return run(argv, context) == 0 ? SUCCESS_SUCCESS : MAPI_E_FAILURE;
}
