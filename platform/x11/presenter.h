// The X presenter: with a display, every shown top-level window of the layer (overlapped, popup,
// dialog, menu popup, tooltip) is an X window that shows the window's own pixels, and X input
// becomes the layer's messages. The layer stays headless when DISPLAY is not set, when
// ZEF_HEADLESS is "1" (the test programs set it) or when the display cannot be opened; the choice
// is made once, at the first message loop step. Only the windowing module calls these.
#pragma once

#include <windows.h>

#include <string>

namespace winport {
namespace x11 {

// Whether the presenter is on (deciding it on the first call).
bool Active();

// One step of the presenter, called by every message loop step of a thread: the X windows follow
// the thread's top-level windows (made, shown, hidden, moved, sized, retitled, activated,
// destroyed), changed pixels go on screen, and waiting X events become messages.
void Pump();
// Waits until X has something to read, Wake is called, or `milliseconds` pass.
void Wait(int milliseconds);
// Ends a Wait of any thread (a message was posted).
void Wake();

// The pixels of the window changed (one of its device contexts was released).
void Damaged(HWND window);
// The top-level window is brought to the top: its X window is raised at the next step, and the
// windows it owns above it.
void Raise(HWND top);
// The process's cursor changed (null: no cursor shown).
void CursorChanged(HCURSOR cursor);

// Whether the lock of a lock key (VK_CAPITAL, VK_NUMLOCK, VK_SCROLL) is on at the X server, from
// its keyboard's indicators; false when the presenter is off or the server does not say.
bool LockOn(UINT virtualKey, bool* on);
// Keeps the pointer inside a rectangle of the screen (a pointer grab confined to it), or lets it
// go (null).
void ConfinePointer(const RECT* screen);

// The character that the key of a WM_KEYDOWN or WM_SYSKEYDOWN from X typed, in the ANSI code
// page; false when the message did not come from X (then the layer's own table answers). A key
// that types nothing gives true with character 0.
bool CharacterOf(const MSG& msg, char* character);

// The clipboard's text is shared with X through the CLIPBOARD selection. Texts are the layer's
// (ANSI, CR LF line ends); X gets and gives UTF-8 with LF line ends.
void ClipboardTextSet(const std::string& text);
void ClipboardEmptied();
// Whether another X client offers text on the clipboard.
bool ClipboardTextOffered();
// Fetches that text; false when it could not be had.
bool ClipboardTextFromX(std::string* text);

// Ends the presenter: its X windows go, the connection closes, and the layer is headless from
// then on.
void Stop();

}  // namespace x11
}  // namespace winport
