// What the common controls share: their window procedures, the data each keeps with its
// window, notifications to the parent and the font a control draws with.
#pragma once

#include <commctrl.h>

#include "user32/user32_internal.h"

#include <memory>
#include <string>

namespace winport {
namespace comctl32 {

LRESULT CALLBACK TabProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StatusProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TreeViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TooltipProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ProgressProc(HWND, UINT, WPARAM, LPARAM);

// Registers the classes of the controls named by the ICC_ bits (each once).
void RegisterClasses(DWORD icc);

// The control's own data, made on first use and freed with the window; null for a dead window.
template <class T>
T* DataOf(HWND window) {
    user32::Window* w = user32::Find(window);
    if (!w) return nullptr;
    if (!w->control) w->control = std::make_unique<T>();
    return static_cast<T*>(w->control.get());
}

// Sends WM_NOTIFY with the header (sender, identifier and code filled in) to the control's
// parent and returns its answer (the dialog result word of a dialog).
LRESULT Notify(HWND control, UINT code, NMHDR* header);
// Sends a notification that carries only the header.
LRESULT NotifySimple(HWND control, UINT code);

// The font set with WM_SETFONT, else the default GUI font.
HFONT FontOr(HFONT font);
// Width in pixels of a text in the DC's font.
int TextWidth(HDC dc, const std::string& text);
// Copies a text to a caller's buffer of `size` characters, cut and terminated.
void CopyOut(const std::string& text, LPSTR buffer, int size);
// A text a caller passed: empty for null and for the callback marker.
std::string TextIn(LPCSTR text);

}  // namespace comctl32
}  // namespace winport
