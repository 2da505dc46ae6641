// Seams of the layer's windowing module that have no Windows counterpart: the clock that timers
// run on (a test clock a test advances), the input through which tests click, type and press
// keys, the hooks that stand in for a person in modal loops and popup menus, the display switch,
// and the registration of a module's compiled resources (called by the code tools/rc generates).
#pragma once

#include "windef.h"

#include <cstddef>

namespace winport {
namespace user32 {

// ---- clock ---------------------------------------------------------------------------------
// Timers and message times run on the layer's clock: real milliseconds by default, or a test
// clock that only moves when AdvanceClock is called (or, when a message loop has nothing else to
// do and no idle hook acts, to the next timer that is due).
ZEF_EXPORT void UseTestClock(bool on);
ZEF_EXPORT void AdvanceClock(DWORD milliseconds);
ZEF_EXPORT DWORD ClockNow();

// ---- idle hook -----------------------------------------------------------------------------
// Called by a message loop of this thread (GetMessage, modal dialogs, message boxes) whenever
// its queue is empty. The hook acts as the person would (posts input, ends a dialog ...) and
// returns TRUE; FALSE means it has nothing to do: the loop then waits for the next timer (with the
// test clock it moves the clock there), and when no timer is set it ends as if WM_QUIT had come,
// so that a test that left a dialog unanswered fails instead of hanging. Returns the previous hook.
typedef BOOL (*IdleHook)(void* context);
ZEF_EXPORT IdleHook SetIdleHook(IdleHook hook, void* context);

// ---- input ---------------------------------------------------------------------------------
// Input goes into the queue of the window's thread as the messages a person would cause; it takes
// effect when the messages are read (ProcessMessages, or any message loop). Points are in the
// client coordinates of the window given; a click goes to the deepest enabled child under it.
ZEF_EXPORT void Click(HWND window, int x, int y);
ZEF_EXPORT void DoubleClick(HWND window, int x, int y);
ZEF_EXPORT void RightClick(HWND window, int x, int y);
// Moves the mouse there (WM_MOUSEMOVE to the deepest enabled child under it).
ZEF_EXPORT void MoveMouse(HWND window, int x, int y);
// Clicks the middle of a control (or of any window).
ZEF_EXPORT void ClickCenter(HWND window);
// Key strokes go to the window that has the focus (or the active window). PressKey sends the
// key down and up, with Shift and Control held for the duration when asked.
ZEF_EXPORT void PressKey(UINT virtualKey, bool shift = false, bool control = false);
ZEF_EXPORT void KeyDown(UINT virtualKey);
ZEF_EXPORT void KeyUp(UINT virtualKey);
// Characters as typed (WM_CHAR each), in the ANSI code page.
ZEF_EXPORT void TypeText(const char* text);
// Reads and handles every message of this thread's queue that is there now or results from
// handling them (paints and due timers included), the way the system's main loop does, offering
// each to its top-level dialog first (IsDialogMessage). Returns how many were handled.
ZEF_EXPORT int ProcessMessages();

// ---- menus ---------------------------------------------------------------------------------
// Chooses a command of the window's menu bar as a person would: WM_INITMENU, WM_INITMENUPOPUP for
// the popups on the way, then WM_COMMAND when the item exists and is enabled. Returns whether the
// command was sent.
ZEF_EXPORT bool ChooseMenuCommand(HWND window, UINT command);
// Answers TrackPopupMenu: returns the command chosen from the menu, 0 for none (dismissed).
typedef UINT (*PopupMenuHook)(HMENU menu, HWND owner, int x, int y, void* context);
ZEF_EXPORT PopupMenuHook SetPopupMenuHook(PopupMenuHook hook, void* context);

// ---- display -------------------------------------------------------------------------------
// Whether the top-level windows are shown on an X display (DISPLAY set and ZEF_HEADLESS not "1";
// decided at the first call or message loop step). StopPresenting closes the X windows and the
// connection; the layer is headless from then on.
ZEF_EXPORT bool Presenting();
ZEF_EXPORT void StopPresenting();

// How often MessageBeep was called in this process.
ZEF_EXPORT int BeepCount();

// ---- resources -----------------------------------------------------------------------------
// One compiled resource. Type and name are a number (the text null) or a text (upper case).
struct ResourceEntry {
    WORD typeId;
    const char* typeName;
    WORD nameId;
    const char* nameText;
    WORD language;
    const BYTE* data;
    DWORD size;
};
// Registers the resources of the module that holds `anchor` (an address inside that module;
// the module handle is its load address). The entries and their data must live as long as the
// module. Version information is also handed to the version module.
ZEF_EXPORT void RegisterModuleResources(const void* anchor, const ResourceEntry* entries, size_t count);
ZEF_EXPORT void UnregisterModuleResources(const void* anchor);

}  // namespace user32
}  // namespace winport
