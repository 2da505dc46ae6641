// MessageBox without a screen: the box is written to the standard error stream and answered by
// the test hook, or by the box's default button when no hook answers.
#include <windows.h>
#include <winport.h>

#include <cstdio>
#include <mutex>

namespace {

std::mutex hookLock;
winport::MessageBoxHook currentHook = nullptr;
void* currentContext = nullptr;

// The buttons of each MB_ type in the order of MB_DEFBUTTON1..3.
int ButtonOf(UINT type, int index) {
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},             // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},     // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},   // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},        // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},            // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL},  // MB_RETRYCANCEL
    };
    UINT kind = type & MB_TYPEMASK;
    if (kind > MB_RETRYCANCEL) kind = MB_OK;
    return buttons[kind][index];
}

}  // namespace

namespace winport {

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook, void* context) {
    std::lock_guard<std::mutex> guard(hookLock);
    MessageBoxHook previous = currentHook;
    currentHook = hook;
    currentContext = context;
    return previous;
}

int DefaultMessageBoxAnswer(UINT type) {
    int index = static_cast<int>((type & MB_DEFMASK) >> 8);
    if (index > 2) index = 0;
    return ButtonOf(type, index);
}

}  // namespace winport

WINPORT_API int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::fprintf(stderr, "winport: MessageBox [%s] %s\n", caption ? caption : "Error", text ? text : "");
    winport::MessageBoxHook hook;
    void* context;
    {
        std::lock_guard<std::mutex> guard(hookLock);
        hook = currentHook;
        context = currentContext;
    }
    if (hook) {
        int answer = hook(owner, text ? text : "", caption ? caption : "", type, context);
        if (answer != 0) return answer;
    }
    return winport::DefaultMessageBoxAnswer(type);
}
