// What the windowing files of the layer share: window classes and window objects with their
// handle table, the per-thread state (message queue, timers, focus, key state), the internal
// entry points between windows, painting, dialogs and controls, and the system classes.
#pragma once

#include <windows.h>
#include <winport_user.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Error numbers of the windowing functions that winerror.h does not list.
#ifndef ERROR_CLASS_HAS_WINDOWS
#define ERROR_CLASS_HAS_WINDOWS 1412L
#endif
#ifndef ERROR_INVALID_INDEX
#define ERROR_INVALID_INDEX 1413L
#endif
#ifndef ERROR_CANNOT_FIND_WND_CLASS
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#endif
#ifndef ERROR_TLW_WITH_WSCHILD
#define ERROR_TLW_WITH_WSCHILD 1406L
#endif
#ifndef ERROR_INVALID_THREAD_ID
#define ERROR_INVALID_THREAD_ID 1444L
#endif
#ifndef ERROR_CONTROL_ID_NOT_FOUND
#define ERROR_CONTROL_ID_NOT_FOUND 1421L
#endif
#ifndef ERROR_CLIPBOARD_NOT_OPEN
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#endif
#ifndef ERROR_MENU_ITEM_NOT_FOUND
#define ERROR_MENU_ITEM_NOT_FOUND 1456L
#endif

namespace winport {
namespace user32 {

// ---- classes ---------------------------------------------------------------------------------
struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    WORD menuId = 0;
    std::vector<BYTE> extra;
    bool system = false;
};

// The class of a name (or atom passed as a pointer value); null when none is registered.
WindowClass* FindClass(LPCSTR name);
// Registers the standard control classes and the dialog class once.
void EnsureSystemClasses();
ATOM RegisterSystemClass(const char* name, WNDPROC proc, UINT style, int wndExtra, HCURSOR cursor, ATOM atom);

// ---- windows ---------------------------------------------------------------------------------
// What a control keeps beyond the window's own fields; freed with the window object.
struct ControlData {
    virtual ~ControlData() = default;
};

struct ScrollState {
    int min = 0, max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool shown = true;
};

struct Window : std::enable_shared_from_this<Window> {
    HWND handle = nullptr;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    HINSTANCE instance = nullptr;
    LONG_PTR id = 0;          // control identifier of a child window
    LONG_PTR userData = 0;
    HMENU menu = nullptr;     // menu bar of a top-level window
    RECT rect{};              // window rectangle in the parent's client coordinates (screen: top level)
    RECT clientInWindow{};    // client area relative to the window's top-left corner
    RECT normalRect{};        // restored position, for placement
    Window* parent = nullptr; // null for a top-level window
    Window* owner = nullptr;
    std::vector<Window*> children;  // Z order, topmost first
    std::vector<BYTE> extra;
    std::map<std::string, HANDLE> props;
    DWORD thread = 0;
    HFONT font = nullptr;     // for controls and dialogs (WM_SETFONT)
    HICON iconBig = nullptr, iconSmall = nullptr;
    ScrollState hscroll, vscroll;
    // Painting.
    bool updatePending = false;
    RECT update{};
    bool erasePending = false;
    bool framePending = false;  // the non-client area waits for WM_NCPAINT
    bool redrawOff = false;     // WM_SETREDRAW turned painting off: the window counts as hidden
    // Life.
    bool destroying = false;
    bool destroyed = false;
    bool created = false;
    // Dialog.
    bool isDialog = false;
    std::unique_ptr<ControlData> control;
};

typedef std::shared_ptr<Window> WindowRef;

// The window of a handle when it is live; null otherwise.
Window* Find(HWND handle);
WindowRef FindRef(HWND handle);
// Sets ERROR_INVALID_WINDOW_HANDLE when the handle is not live.
Window* Checked(HWND handle);
HWND HandleOf(const Window* w);
// Top-level windows in Z order (topmost first), every thread.
std::vector<HWND> TopLevelWindows();
std::vector<HWND> ChildHandles(const Window* w);
// Whether any live window is of the class.
bool ClassInUse(const WindowClass* c);
// The top-level window that holds the window.
Window* TopLevelOf(Window* w);
bool IsDescendant(const Window* ancestor, const Window* w);
// Whether the window and its ancestors are visible (and not turned off by WM_SETREDRAW).
bool IsReallyVisible(const Window* w);

// Client rectangle size.
int ClientWidth(const Window* w);
int ClientHeight(const Window* w);
// Offset of the client area's origin in screen coordinates.
POINT ClientOrigin(const Window* w);
// Recomputes the client area from the style (WM_NCCALCSIZE answered by DefWindowProc).
void RecalcClient(Window* w);
// The non-client sizes the styles give.
RECT FrameInsets(DWORD style, DWORD exStyle, bool menu);

// Sends a message (the window procedure at once); 0 for a dead window.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Tells the parent of a control: WM_COMMAND with the control's identifier and the code.
void NotifyParent(Window* control, UINT code);

// ---- per-thread state ------------------------------------------------------------------------
struct Timer {
    HWND window;
    UINT_PTR id;
    UINT interval;
    DWORD due;
    TIMERPROC proc;
};

struct Queue {
    std::mutex lock;
    std::condition_variable posted;
    std::deque<MSG> messages;
    bool quit = false;
    int quitCode = 0;
};

struct ThreadState {
    DWORD thread = 0;
    std::shared_ptr<Queue> queue;
    std::vector<Timer> timers;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    BYTE keys[256] = {};
    MSG lastMessage{};
    int sendDepth = 0;
    // Caret.
    HWND caretWindow = nullptr;
    POINT caretPos{};
    int caretShow = 0;
    // Idle hook.
    IdleHook idleHook = nullptr;
    void* idleContext = nullptr;
};

ThreadState& Thread();
// The queue of a thread (made on first use); null for a thread id that never used windows.
std::shared_ptr<Queue> QueueOf(DWORD thread, bool create);
void PostTo(DWORD thread, const MSG& msg);
// Drops the posted messages and timers of a destroyed window.
void PurgeWindow(HWND window);
// Updates the key state for an input message that is being read.
void TrackKeyState(const MSG& msg);
// Input from the X presenter, as the layer's messages. A pointer event at a screen point of a
// top-level window (WM_MOUSEMOVE or a button message; `time` in milliseconds on the server's
// clock, for double clicks) goes to the capture window, or else to the window under the point:
// to its client area, or as the WM_NC message with the hit-test code. The wheel goes to the
// focus window. A key goes to the focus window with `scanCode` and `marks` in its lParam; `alt`
// makes it a system key.
void PointerInput(HWND top, POINT screen, UINT message, WPARAM keys, DWORD time);
void WheelInput(POINT screen, WPARAM keys, int delta);
void KeyInput(UINT virtualKey, UINT scanCode, bool down, bool repeat, bool alt, LPARAM marks);
// One step of a message loop: next message into msg (blocking when `wait`); false when none.
bool NextMessage(MSG* msg, HWND filter, UINT minMsg, UINT maxMsg, bool remove, bool wait);
DWORD Now();
// Input posted by the test seam is addressed to this marker: the message goes to the window that
// has the focus (else the active window) when it is read.
const HWND kFocusTarget = reinterpret_cast<HWND>(static_cast<uintptr_t>(0xF0C5));
// Timers (timer.cpp): a due timer of the thread as a WM_TIMER message (rescheduled when
// removed); the time the next one falls due.
bool DueTimer(MSG* msg, HWND filter, bool remove);
bool NextTimerDue(DWORD* due);
// Whether a message for `target` passes a GetMessage window filter.
bool PassesFilter(HWND target, HWND filter);

// ---- painting --------------------------------------------------------------------------------
// A child its parent paints under even when the parent clips its children: a group box, which
// draws only its frame and label.
bool SeeThrough(const Window* w);
// Marks (a part of) the client area for repainting; children follow unless clip-children.
void Invalidate(Window* w, const RECT* rect, bool erase, bool children);
// Marks what a show, move or size lays open (client coordinates; null: the whole client area)
// for repainting with erasing, in the window and in every visible descendant under it, whether
// or not the window clips its children; a window that clips them leaves their areas out of its
// own update area.
void MarkExposed(Window* w, const RECT* rect);
// The first window of this thread that needs painting, parents before children.
HWND NextToPaint();
// Marks the non-client area for painting with the next paint of the window.
void InvalidateFrame(Window* w);
// Sends the pending WM_NCPAINT, if any.
void PaintPendingFrame(Window* w);

// ---- the non-client area (nonclient.cpp) -----------------------------------------------------
// DefWindowProc's WM_NCPAINT: frame, caption, menu bar, client edge and scroll bars.
void DefaultNonClientPaint(Window* w);
void PaintNonClient(Window* w, bool active);
// WM_NCACTIVATE: the caption redrawn in the active or inactive colours.
LRESULT NonClientActivate(Window* w, bool active);
// Paints the non-client area now (after a change of the title, the menu bar or a scroll bar).
void RedrawFrame(Window* w);
LRESULT NonClientHitTest(Window* w, POINT screen);
// WM_NCLBUTTONDOWN: caption buttons give their system command; the menu bar opens its menu.
void NonClientButtonDown(Window* w, WPARAM hit, POINT screen);
// A double click on the window menu's icon closes the window, one on the caption maximises or
// restores it.
void NonClientDoubleClick(Window* w, WPARAM hit, POINT screen);
// Where the window menu opens: below the caption's left end (screen coordinates).
POINT WindowMenuPlace(Window* w);
// Where the menu bar lies, in window coordinates (empty without one).
RECT MenuBarRect(Window* w);
// The menu bar of a top-level window drawn into `bar` (window coordinates of its window DC).
void DrawMenuBarIn(Window* w, HDC dc, RECT bar);
// Where the items of a window's menu bar lie in `bar`, one rectangle per item.
std::vector<RECT> MenuBarItemRects(Window* w, HDC dc, RECT bar);
// The menu-bar item shown pressed while its menu is open (-1: none); setting it repaints the bar.
int OpenMenuBarItem(Window* w);
void SetOpenMenuBarItem(Window* w, int item);

// ---- focus and activation --------------------------------------------------------------------
// Makes the top-level window the active one (WM_NCACTIVATE, WM_ACTIVATE) and, with setFocus, gives
// it the focus; a disabled window is refused and nothing changes.
void ActivateWindow(Window* top, bool setFocus);
// Whether the window may take the focus: neither it nor any window above it up to its top-level
// window is disabled or minimised.
bool MayTakeFocus(const Window* w);
// The window that answers for a disabled top-level window: the visible, enabled top-level window
// it owns, looked for also through the owned windows that are disabled themselves (a message
// box over a modal dialog over the main window); null when there is none.
Window* EnabledPopupOf(Window* top);
// A press on a disabled top-level window: its enabled popup (else, under a box without an owner,
// the active window) comes forward and is activated.
void ShowEnabledPopup(Window* top);
// The window is going away: focus, capture and activation leave it.
void ForgetWindow(Window* w);

// ---- dialogs ---------------------------------------------------------------------------------
// A parsed dialog template (the plain and the extended form).
struct DialogItem {
    DWORD style = 0, exStyle = 0, helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    std::string className;  // a predefined atom is turned into its class name
    std::string title;
    WORD titleOrdinal = 0;   // title given by number (icons, bitmaps)
    bool titleIsOrdinal = false;
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    bool extended = false;
    DWORD style = 0, exStyle = 0, helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string menuName;
    WORD menuId = 0;
    std::string className;
    std::string title;
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0, charset = 0;
    std::string face;
    std::vector<DialogItem> items;
};

// Reads a template; false for a damaged one (lengths beyond `limit` bytes when it is known).
bool ParseDialogTemplate(const void* data, size_t limit, DialogTemplate* out);
// The base units of a dialog font (average character width and height).
void FontBaseUnits(WORD pointSize, const std::string& face, int* baseX, int* baseY);
// Text between the ANSI code page and 16-bit characters.
std::string NarrowText(const WCHAR* text, size_t length);
std::u16string WideText(const std::string& text);

struct DialogData : ControlData {
    HWND defaultItem = nullptr;
    HWND lastFocus = nullptr;
    bool ended = false;
    INT_PTR result = 0;
    int baseX = 8, baseY = 16;
    bool modal = false;
    HFONT font = nullptr;  // the template's font, made for the dialog and deleted with it
    ~DialogData() override;
};
DialogData* DialogOf(Window* w);
// The dialog's current default push button identifier (DM_GETDEFID), or 0.
int DefaultId(Window* dialog);
// Keeps the default-button look in step with the focus inside a dialog.
void DialogFocusChanged(Window* dialog, HWND newFocus);
// Runs a modal loop until the dialog ends; returns its result.
INT_PTR RunModalLoop(HWND dialog);

// ---- controls --------------------------------------------------------------------------------
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK DialogClassProc(HWND, UINT, WPARAM, LPARAM);
// Whether the window is of the named class (compared without regard to case).
bool IsClass(const Window* w, const char* className);
// Sent by a combo box's list to the combo box when a mouse choice in it is over.
constexpr UINT kComboListChosen = WM_USER + 0x3F0;
// The item height of list boxes and combo boxes, in pixels.
constexpr int kItemHeight = 13;

// ---- drawing of controls (draw.cpp) --------------------------------------------------------------
// Each control asks its parent for colours (WM_CTLCOLOR...) and then draws itself with the
// drawing module's functions; a null device context draws nothing.
struct ButtonLook {
    UINT check = 0;
    bool pushed = false;
    bool focused = false;
    HANDLE image = nullptr;
    UINT imageType = 0;
};
// What a list box shows: its texts and selection from item `top` on, in one column or, with a
// column width, in columns of as many rows as fit.
struct ListLook {
    std::vector<std::string> texts;
    std::vector<bool> selected;
    int top = 0;
    int itemHeight = kItemHeight;
    int columnWidth = 0;
    int caret = -1;
    bool focused = false;
};
HBRUSH AskColours(Window* control, UINT message, HDC dc);
void DrawButton(Window* w, HDC dc, const ButtonLook& look, HBRUSH background);
void DrawStatic(Window* w, HDC dc, HICON icon, HANDLE bitmap, HBRUSH background);
// The lines of an edit as shown (already broken where the edit wraps them).
void DrawEditText(Window* w, HDC dc, const std::vector<std::string>& lines, int firstLine, int lineHeight, char passwordChar,
                  HBRUSH background);
void DrawListItems(Window* w, HDC dc, const ListLook& look, HBRUSH background);
// A combo box's field: the sunken frame, the drop button (pressed while the list is open) and,
// with `hasField`, the selected text.
void DrawComboField(Window* w, HDC dc, const std::string& text, bool focused, bool dropped, bool hasField, HBRUSH background);
void DrawScrollBar(Window* w, HDC dc, const ScrollState& s);

// Pieces of the classic look shared by controls, frames and menus.
enum class Arrow { Up, Down, Left, Right };
// Pixel pictures: one text per row, '.' left alone, other characters coloured by `colour`.
void DrawPixels(HDC dc, const char* const* rows, int count, int x, int y, COLORREF (*colour)(char, void*), void* context);
// The 7 x 7 tick of check boxes and checked menu items, its top-left corner at x, y.
void DrawTick(HDC dc, int x, int y, COLORREF colour);
void DrawArrow(HDC dc, RECT r, Arrow direction, COLORREF colour);
// The raised face of a button, or its pressed (flat shadow-framed) face.
void DrawButtonFace(HDC dc, RECT r, bool pushed);
void DrawArrowButton(HDC dc, RECT r, Arrow direction, bool pushed, bool disabled);
// Disabled text: highlight one pixel down and right, shadow on top.
void DrawEtchedText(HDC dc, const std::string& text, RECT r, UINT format);
// A scroll bar (arrows, dithered track, thumb) filling `r`.
void DrawScrollBarIn(HDC dc, RECT r, bool vertical, const ScrollState& s, bool enabled);
// Where the thumb lies along a track of `track` pixels; false when none is shown.
bool ScrollThumb(const ScrollState& s, int track, int* start, int* length);
// The request a press `along` a scroll bar `length` long and `thick` wide makes, as the bar is
// drawn: a line at its arrows, a page on the track before or after the thumb; SB_ENDSCROLL (no
// request) on the thumb, or on a track without one.
UINT ScrollCodeAt(const ScrollState& s, int along, int length, int thick);
// The first line shown after a WM_VSCROLL / WM_HSCROLL `request` to a view of `count` lines
// that shows `page` of them from `top`: a line or a page either way, the thumb's position, the
// top or the bottom, kept within 0 .. count - page; `top` (kept within) for any other request.
int ScrollTarget(WPARAM request, int top, int page, int count);
// Whether a control's state stays as it was after the message (painting, the frame's size,
// creation and destruction), so that what follows its state need not look again.
bool LeavesStateAlone(UINT message);
// One notch of the mouse wheel in WM_MOUSEWHEEL.
constexpr int kWheelDelta = 120;
// Fills a client area with a class background brush (a COLOR_ value + 1 stands for that colour).
bool FillBackground(HDC dc, HWND window, HBRUSH brush);

// ---- menus -----------------------------------------------------------------------------------
struct MenuItem {
    UINT type = 0;   // MFT_ bits
    UINT state = 0;  // MFS_ bits
    UINT id = 0;
    HMENU sub = nullptr;
    std::string text;
    ULONG_PTR data = 0;
    HBITMAP checked = nullptr, unchecked = nullptr, bitmap = nullptr;
};
// The popup menu that holds the command (searching the whole tree), and the item's position.
bool FindMenuCommand(HMENU menu, UINT command, HMENU* holder, int* position);
// The items of a live menu; null for a bad handle.
std::vector<MenuItem>* MenuItems(HMENU menu);
void DestroyMenuTree(HMENU menu);
// The test's popup hook, if one is set.
PopupMenuHook CurrentPopupMenuHook();
void* CurrentPopupMenuContext();
// The popup menu window class "#32768" (menuwindow.cpp).
void RegisterMenuClass();
// Shows the menu as a popup window at x, y (TPM_ alignment flags) for `owner` and returns the
// command chosen (0 when dismissed): the popup hook answers when set; else, on a display, the
// person works the menu. With firstHot (a menu opened from the keyboard) its first item is
// highlighted from the start.
UINT TrackMenu(HMENU menu, UINT flags, int x, int y, HWND owner, bool firstHot = false);
// Opens the menu-bar item under a screen point (WM_SYSCOMMAND SC_MOUSEMENU).
void TrackMenuBar(Window* w, POINT screen);
// Opens the window menu (GetSystemMenu) at a screen point, its items enabled as the window's
// styles and state allow; the command chosen is posted as WM_SYSCOMMAND.
void TrackSystemMenu(Window* w, POINT screen);
// Alt with a key (WM_SYSCOMMAND SC_KEYMENU): space opens the window menu, a letter the menu-bar
// item with that mnemonic, its first item highlighted.
void TrackMenuKey(Window* w, char key);

// ---- resources -------------------------------------------------------------------------------
// A standard icon (IDI_ number) in the classic style, 32 x 32 (stdicons.cpp).
HICON MakeStandardIcon(WORD id);
// An icon of size x size pixels drawn by draw twice: in colour on black, then (mask true) its
// shapes in black on the white of the transparent part.
HICON DrawnIcon(int size, const std::function<void(HDC dc, bool mask)>& draw);
// The data of a resource of the module (null: the program); false when it is missing.
bool FindResourceData(HMODULE module, LPCSTR type, LPCSTR name, const BYTE** data, DWORD* size);

// ---- icons and cursors -------------------------------------------------------------------------
// An icon or cursor from one image of an icon or cursor (a DIB of twice the height: colour, then
// the mask); null for a damaged one.
HICON IconFromImage(const BYTE* data, size_t size, bool icon, POINT hotspot);
// The IDC_ number of one of the layer's standard cursors; 0 for any other cursor.
WORD StandardCursorId(HCURSOR cursor);
// Asks the window under the mouse for its cursor (WM_SETCURSOR with the hit-test code and the
// mouse message), unless the mouse is captured.
void AskCursor(HWND window, int hitTest, UINT mouseMessage);

// ---- texts -----------------------------------------------------------------------------------
// Copies a text into a caller's buffer of `size` characters (terminated, cut to fit); returns
// the number of characters copied.
int CopyText(const std::string& text, LPSTR buffer, int size);
// Compares without regard to case (ASCII letters).
bool SameName(const std::string& a, const std::string& b);
std::string UpperName(const std::string& s);
// Whether the text's mnemonic (the character after its first single '&') is c, in either case.
bool HasMnemonic(const std::string& text, char c);
// A class, resource or template name: the text, or "#n" for a number.
std::string NameOf(LPCSTR nameOrAtom);

}  // namespace user32
}  // namespace winport
