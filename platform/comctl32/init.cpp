// InitCommonControls(Ex): registers the window classes of the common controls, and the helpers
// the controls share (notifications to the parent, fonts, texts).
#include "comctl32/comctl32_internal.h"

#include <cstring>
#include <mutex>

namespace winport {
namespace comctl32 {
namespace {

// Turns a mask of ICC bits into registered window classes, and holds the small routines the
// controls use to talk to their parent and to handle fonts and text. A static table pairs each
// class with its bits, procedure and style; a parallel array of flags under one mutex keeps a
// class from being registered twice. Both exported entry points end in the same registration loop.
struct ClassInfo {
    DWORD icc;
    const char* name;
    WNDPROC proc;
    UINT style;
};
const ClassInfo kClasses[] = {
    {ICC_TAB_CLASSES, WC_TABCONTROLA, TabProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC},
    {ICC_BAR_CLASSES, STATUSCLASSNAMEA, StatusProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW},
    {ICC_LISTVIEW_CLASSES, WC_LISTVIEWA, ListViewProc, CS_DBLCLKS},
    {ICC_TREEVIEW_CLASSES, WC_TREEVIEWA, TreeViewProc, CS_DBLCLKS},
    {ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES, TOOLTIPS_CLASSA, TooltipProc,
     CS_DBLCLKS | CS_SAVEBITS},
    {ICC_PROGRESS_CLASS, PROGRESS_CLASSA, ProgressProc, CS_HREDRAW | CS_VREDRAW},
};

std::mutex registerLock;
bool registered[sizeof kClasses / sizeof kClasses[0]];

}  // namespace

void RegisterClasses(DWORD icc) {
    std::lock_guard<std::mutex> hold(registerLock);
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    for (size_t i = 0; i < sizeof kClasses / sizeof kClasses[0]; ++i) {
        if (registered[i] || !(kClasses[i].icc & icc)) continue;
        // A failed registration leaves the flag false, so a later call tries this class again.
        registered[i] = user32::RegisterSystemClass(kClasses[i].name, kClasses[i].proc, kClasses[i].style, 0, arrow, 0) != 0;
    }
}

// The parent receives the address of header itself, so a caller with a larger structure passes its
// leading NMHDR and can read the parent's answers from the same memory.
LRESULT Notify(HWND control, UINT code, NMHDR* header) {
    HWND parent = GetParent(control);
    header->hwndFrom = control;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header->code = code;
    if (!parent) return 0;
    return SendMessageA(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

LRESULT NotifySimple(HWND control, UINT code) {
    NMHDR header{};
    return Notify(control, code, &header);
}

HFONT FontOr(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

int TextWidth(HDC dc, const std::string& text) {
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Copies at most size - 1 characters and adds the terminator: "abcdef" with size 4 gives "abc".
void CopyOut(const std::string& text, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return;
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

// LPSTR_TEXTCALLBACKA is a marker, not the address of a text, so it is tested before the string is
// read.
std::string TextIn(LPCSTR text) { return text && text != LPSTR_TEXTCALLBACKA ? std::string(text) : std::string(); }

}  // namespace comctl32
}  // namespace winport

void InitCommonControls(void) { winport::comctl32::RegisterClasses(0xFFFFFFFF); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init || init->dwSize != sizeof *init) return FALSE;
    winport::comctl32::RegisterClasses(init->dwICC);
    return TRUE;
}
