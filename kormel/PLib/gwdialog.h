// Services for dialog windows: the register of modeless dialogs that one message loop serves,
// modal dialogs shown in a face and size chosen at run time, controls that keep their distances
// to anchored edges when their dialog is resized, and answers to the control-colour messages with
// one cached background brush.
#pragma once

#include <windows.h>

// ---- modeless dialogs ----------------------------------------------------------------------
// The register has 1000 slots; one window may stand in several.
// Stores the window in the first empty slot: 1; 0 for a null window or a full register.
extern "C" ZEF_EXPORT int Modeless_Add(HWND window);
// Empties the first slot that holds the window: 1; 0 for a null window or one not registered.
extern "C" ZEF_EXPORT int Modeless_Del(HWND window);
// Offers the message to each registered dialog in slot order (IsDialogMessage): 1 at the first
// that takes it, 0 when none does (the caller then translates and dispatches it).
extern "C" ZEF_EXPORT int Modeless_IsDialogMessage(MSG* msg);

// ---- dialog fonts --------------------------------------------------------------------------
// Runs the module's dialog template of that name as a modal dialog in the given face and point
// size (initialisation parameter 0). A null face, or a size of 0, is taken from the registry
// values "Window Preferences\Dialogs\Font1.Name" and "...\Font1.Size"; when such a value is
// missing, "MS Sans Serif" and 10 are used and written there. Returns the dialog's end result, or
// -1 when the template is missing, not a standard template, damaged, or cannot be copied.
extern "C" ZEF_EXPORT INT_PTR DialogBoxFont(HWND parent, HINSTANCE module, const char* templateName, DLGPROC procedure,
                                           const char* faceName, int pointSize);

// ---- anchoring -----------------------------------------------------------------------------
// One entry of an anchor table: a control, the edges of the dialog it keeps its distance to, and
// its rectangle as it was at WM_INITDIALOG (in the dialog's client coordinates; for the dialog's
// own entry, identifier 0, its window rectangle on the screen). A table lists the controls, then
// the dialog's entry, then an entry with a negative identifier. It belongs to the caller and
// lives as long as its dialog.
struct DLGCTLANCHOR {
    int32_t id;
    int32_t anchorLeft;
    int32_t anchorTop;
    int32_t anchorRight;
    int32_t anchorBottom;
    RECT rect;
};
static_assert(sizeof(DLGCTLANCHOR) == 36, "nine 32-bit words");

// Offered every message of the dialog procedure: WM_INITDIALOG stores the rectangles (at most 100
// entries), WM_SIZE (not when minimised) moves the controls by the change of the dialog's size.
// Returns 0.
extern "C" ZEF_EXPORT int DlgCtl_Anchor(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DLGCTLANCHOR* table);

// ---- control colours -----------------------------------------------------------------------
// The answer to a WM_CTLCOLOR... message for the dialog's control controlId: sets the text and
// background colours on the device context and returns the cached brush of the background (made
// anew when the background differs from the last). Null when the message is for another control.
// 0xFFFFFFFF stands for the system colour COLOR_BTNTEXT (text) or COLOR_BTNFACE (background).
extern "C" ZEF_EXPORT HBRUSH CtlColor_SetColor(HWND dialog, int controlId, WPARAM deviceContext, LPARAM control,
                                               COLORREF text, COLORREF background);
// Deletes the cached brush; the next answer makes a new one.
extern "C" ZEF_EXPORT void CtlColor_Close();
