// MessageBox as a dialog of the layer: a template built in memory (icon, text, the buttons of
// the box's type), run modally over its owner. On a display the person answers it (a button,
// Enter for the default button, Escape where the box has Cancel or only OK, a button's letter).
// A test hook (winport::SetMessageBoxHook) answers instead while the box is up; without a hook
// and without a display nobody can answer, so the box gives its default button. The box is also
// written to the standard error stream.
#include "user32/user32_internal.h"

#include <winport.h>

#include <cstdio>
#include <cstring>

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

int ButtonCount(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNO:
    case MB_RETRYCANCEL: return 2;
    case MB_ABORTRETRYIGNORE:
    case MB_YESNOCANCEL: return 3;
    default: return 1;
    }
}

const char* ButtonText(int id) {
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    default: return "";
    }
}

WORD IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return 32513;
    case MB_ICONQUESTION: return 32514;
    case MB_ICONEXCLAMATION: return 32515;
    case MB_ICONASTERISK: return 32516;
    default: return 0;
    }
}

// Writes a dialog template: the header, then items on 4-byte boundaries.
class TemplateWriter {
public:
    void Header(DWORD style, WORD items, short cx, short cy, const std::string& title) {
        Dword(style);
        Dword(0);
        Word(items);
        Word(0);
        Word(0);
        Word(static_cast<WORD>(cx));
        Word(static_cast<WORD>(cy));
        Word(0);  // no menu
        Word(0);  // the dialog class
        Text(title);
        Word(8);  // DS_SETFONT: 8 points
        Text("MS Sans Serif");
    }
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom, const std::string& text,
              WORD ordinal = 0) {
        while (bytes_.size() % 4) bytes_.push_back(0);
        Dword(style);
        Dword(0);
        Word(static_cast<WORD>(x));
        Word(static_cast<WORD>(y));
        Word(static_cast<WORD>(cx));
        Word(static_cast<WORD>(cy));
        Word(id);
        Word(0xFFFF);
        Word(atom);
        if (ordinal) {
            Word(0xFFFF);
            Word(ordinal);
        } else {
            Text(text);
        }
        Word(0);
    }
    const DLGTEMPLATE* Data() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

private:
    void Word(WORD w) {
        bytes_.push_back(static_cast<BYTE>(w & 0xFF));
        bytes_.push_back(static_cast<BYTE>(w >> 8));
    }
    void Dword(DWORD d) {
        Word(static_cast<WORD>(d & 0xFFFF));
        Word(static_cast<WORD>(d >> 16));
    }
    void Text(const std::string& s) {
        for (char16_t c : winport::user32::WideText(s)) Word(static_cast<WORD>(c));
        Word(0);
    }
    std::vector<BYTE> bytes_;
};

struct Box {
    HWND owner;
    const char* text;
    const char* caption;
    UINT type;
    winport::MessageBoxHook hook;
    void* context;
    bool answered = false;
};

// Posted to the box by its WM_INITDIALOG: time for the hook (or, headless, the default) to answer.
constexpr UINT kAnswer = WM_APP + 0x3E0;

// The box was laid out for the text's own lines; a line longer than the box is wide breaks into
// more, as the font measures it: the text and the box grow by what it needs, the buttons moving
// down below it.
void FitText(HWND dialog, const char* text) {
    HWND label = GetDlgItem(dialog, 0xFFFF);
    if (!label) return;
    RECT own;
    GetClientRect(label, &own);
    RECT needed = own;
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
    DrawTextA(dc, text, -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    const int extra = needed.bottom - own.bottom;
    if (extra <= 0) return;
    SetWindowPos(label, nullptr, 0, 0, own.right, own.bottom + extra, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id < IDOK || id > IDNO) continue;
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(child, nullptr, r.left, r.top + extra, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT box;
    GetWindowRect(dialog, &box);
    SetWindowPos(dialog, nullptr, box.left, box.top - extra / 2, box.right - box.left, box.bottom - box.top + extra,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Box* box = reinterpret_cast<Box*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        box = reinterpret_cast<Box*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        FitText(dialog, box->text);
        int index = static_cast<int>((box->type & MB_DEFMASK) >> 8);
        if (index >= ButtonCount(box->type)) index = 0;
        int defaultId = ButtonOf(box->type, index);
        SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
        // A box without Cancel (a plain OK box aside) cannot be closed: its close command is greyed.
        UINT kind = box->type & MB_TYPEMASK;
        if (kind == MB_YESNO || kind == MB_ABORTRETRYIGNORE)
            EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        if (HWND button = GetDlgItem(dialog, defaultId)) SetFocus(button);
        // The box is answered once it is up (shown, its owner disabled).
        PostMessageA(dialog, kAnswer, 0, 0);
        return FALSE;
    }
    case kAnswer: {
        // The hook answers for the person; on a display without one, the person does.
        if (!box || box->answered || (!box->hook && winport::user32::Presenting())) return TRUE;
        int answer = box->hook ? box->hook(box->owner, box->text, box->caption, box->type, box->context) : 0;
        box->answered = true;
        EndDialog(dialog, answer != 0 ? answer : winport::DefaultMessageBoxAnswer(box->type));
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        if (id == IDCANCEL) {
            // Escape and the close box answer only a box that has Cancel, or a plain OK box.
            UINT kind = box ? (box->type & MB_TYPEMASK) : MB_OK;
            if (kind == MB_OK) id = IDOK;
            else if (kind != MB_OKCANCEL && kind != MB_YESNOCANCEL && kind != MB_RETRYCANCEL) return TRUE;
        }
        if (id >= IDOK && id <= IDNO) EndDialog(dialog, id);
        return TRUE;
    }
    default: return FALSE;
    }
}

// The longest line (lines end at CR or LF) and the number of lines.
void Measure(const std::string& text, size_t* longest, int* lines) {
    *longest = 0;
    *lines = 1;
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++*lines;
            run = 0;
            continue;
        }
        *longest = std::max(*longest, ++run);
    }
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
    Box box{owner, text ? text : "", caption ? caption : "", type, nullptr, nullptr};
    {
        std::lock_guard<std::mutex> guard(hookLock);
        box.hook = currentHook;
        box.context = currentContext;
    }
    if (owner && !IsWindow(owner)) owner = nullptr;
    box.owner = owner;

    // The box in dialog units: icon 32 x 32 pixels (21 x 26 units), text lines of 8 units, a row
    // of buttons 50 wide and 14 high, 6 apart.
    size_t longest;
    int lines;
    Measure(box.text, &longest, &lines);
    WORD icon = IconOf(type);
    int buttons = ButtonCount(type);
    int textLeft = icon ? 38 : 10;
    int textWidth = std::min<int>(static_cast<int>(longest) * 4 + 8, 280);
    int textHeight = std::min(lines, 40) * 8 + 2;
    int rowWidth = buttons * 50 + (buttons - 1) * 6;
    int width = std::max(textLeft + textWidth + 10, rowWidth + 20);
    int top = std::max(textHeight, icon ? 26 : 0) + 12;
    int height = top + 14 + 8;

    TemplateWriter t;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.Header(style, static_cast<WORD>(buttons + 1 + (icon ? 1 : 0)), static_cast<short>(width),
             static_cast<short>(height), caption ? caption : "Error");
    if (icon) t.Item(WS_CHILD | WS_VISIBLE | SS_ICON, 8, 8, 21, 26, 20, 0x0082, "", icon);
    t.Item(WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, static_cast<short>(textLeft), 8,
           static_cast<short>(textWidth), static_cast<short>(textHeight), 0xFFFF, 0x0082, box.text);
    int x = (width - rowWidth) / 2;
    int defaultIndex = static_cast<int>((type & MB_DEFMASK) >> 8);
    for (int i = 0; i < buttons; ++i) {
        int id = ButtonOf(type, i);
        DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                            (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        t.Item(buttonStyle, static_cast<short>(x + i * 56), static_cast<short>(top), 50, 14, static_cast<WORD>(id), 0x0080,
               ButtonText(id));
    }

    // A task-modal box without owner holds off every top-level window of the thread.
    std::vector<HWND> disabled;
    if (!owner && (type & MB_TASKMODAL)) {
        EnumThreadWindows(GetCurrentThreadId(), [](HWND h, LPARAM p) -> BOOL {
            if (IsWindowEnabled(h)) {
                EnableWindow(h, FALSE);
                reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            }
            return TRUE;
        }, reinterpret_cast<LPARAM>(&disabled));
    }
    HWND focus = GetFocus();
    INT_PTR answer = DialogBoxIndirectParamA(nullptr, t.Data(), owner, BoxProc, reinterpret_cast<LPARAM>(&box));
    for (HWND h : disabled)
        if (IsWindow(h)) EnableWindow(h, TRUE);
    if (focus && IsWindow(focus) && GetFocus() != focus) SetFocus(focus);
    if (answer > 0) return static_cast<int>(answer);
    // The dialog could not be made: the hook or the default answers all the same.
    if (!box.answered && box.hook) {
        int hooked = box.hook(box.owner, box.text, box.caption, type, box.context);
        if (hooked != 0) return hooked;
    }
    return winport::DefaultMessageBoxAnswer(type);
}
