// Dialog value exchange of the gw library: numbers and texts into and out of edit fields with
// fixed formats, range checks and the no-value convention (NullValues.h), check boxes and radio
// buttons, and a few functions for controls and commands. Every function takes the dialog and
// the control identifier first; numbers are written and read in the C locale's form, except that
// a comma is taken for the decimal point.
#pragma once

#include <windows.h>

// ---- edit fields, writing ------------------------------------------------------------------
// Writes the value formatted with "%*.*f" (at most 63 characters) and limits the field to 16
// characters.
extern "C" ZEF_EXPORT void gwdoubletodlg(HWND dlg, int id, double value, int width, int precision);
extern "C" ZEF_EXPORT void gwfloattodlg(HWND dlg, int id, float value, int width, int precision);
// Writes the value formatted with "%*d" (at most 31 characters) and limits the field to 9
// characters.
extern "C" ZEF_EXPORT void gwlongtodlg(HWND dlg, int id, LONG value, int width);
// Writes the value formatted with "%*hd" and limits the field to 4 characters (so a five-digit
// value is shown whole but cannot be typed).
extern "C" ZEF_EXPORT void gwshorttodlg(HWND dlg, int id, short value, int width);
// The N forms write an empty field for the no-value marker, the 0 forms for zero (for doubles
// and floats: an absolute value of at most 1e-9); the length limit is then left as it is.
// Otherwise they are the plain forms.
extern "C" ZEF_EXPORT void gwdoubletodlgN(HWND dlg, int id, double value, int width, int precision);
extern "C" ZEF_EXPORT void gwfloattodlgN(HWND dlg, int id, float value, int width, int precision);
extern "C" ZEF_EXPORT void gwlongtodlgN(HWND dlg, int id, LONG value, int width);
extern "C" ZEF_EXPORT void gwshorttodlgN(HWND dlg, int id, short value, int width);
extern "C" ZEF_EXPORT void gwdoubletodlg0(HWND dlg, int id, double value, int width, int precision);
extern "C" ZEF_EXPORT void gwfloattodlg0(HWND dlg, int id, float value, int width, int precision);
extern "C" ZEF_EXPORT void gwlongtodlg0(HWND dlg, int id, LONG value, int width);
extern "C" ZEF_EXPORT void gwshorttodlg0(HWND dlg, int id, short value, int width);
// Writes the first maxlen characters of text (at most 599) less trailing blanks and limits the
// field to maxlen characters (maxlen 0: all of it, at the field's own limit).
extern "C" ZEF_EXPORT void gwstrtodlg(HWND dlg, int id, const char* text, int maxlen);

// ---- edit fields, reading ------------------------------------------------------------------
// Reads at most 29 characters, cuts trailing blanks (and for floats and doubles takes a comma for
// the point); an empty text is 0, otherwise the leading number counts and what follows it is
// ignored. 0 with the value stored when the number lies in [min, max]; -1 with the variable
// unchanged when the text holds no number (silently) or the number is out of range (then, when
// showmsg is not 0, a beep, the box "min ... max !" and the focus on the field). A number too
// large for the type counts as out of range.
extern "C" ZEF_EXPORT int gwshortfromdlg(HWND dlg, int id, short* value, short min, short max, short showmsg);
extern "C" ZEF_EXPORT int gwlongfromdlg(HWND dlg, int id, LONG* value, LONG min, LONG max, short showmsg);
extern "C" ZEF_EXPORT int gwfloatfromdlg(HWND dlg, int id, float* value, float min, float max, short showmsg);
extern "C" ZEF_EXPORT int gwdoublefromdlg(HWND dlg, int id, double* value, double min, double max, short showmsg);
// As above, but an empty field (its first 39 characters blank; a missing control is not empty)
// stores the no-value marker (N forms) or 0 (0 forms) and gives 0 without a range check. A null
// variable pointer is skipped.
extern "C" ZEF_EXPORT int gwshortfromdlgN(HWND dlg, int id, short* value, short min, short max, short showmsg);
extern "C" ZEF_EXPORT int gwlongfromdlgN(HWND dlg, int id, LONG* value, LONG min, LONG max, short showmsg);
extern "C" ZEF_EXPORT int gwfloatfromdlgN(HWND dlg, int id, float* value, float min, float max, short showmsg);
extern "C" ZEF_EXPORT int gwdoublefromdlgN(HWND dlg, int id, double* value, double min, double max, short showmsg);
extern "C" ZEF_EXPORT int gwshortfromdlg0(HWND dlg, int id, short* value, short min, short max, short showmsg);
extern "C" ZEF_EXPORT int gwlongfromdlg0(HWND dlg, int id, LONG* value, LONG min, LONG max, short showmsg);
extern "C" ZEF_EXPORT int gwfloatfromdlg0(HWND dlg, int id, float* value, float min, float max, short showmsg);
extern "C" ZEF_EXPORT int gwdoublefromdlg0(HWND dlg, int id, double* value, double min, double max, short showmsg);
// Clears dst over size bytes and copies at most size - 1 (and at most 597) characters of the
// field less trailing blanks. Returns their number.
extern "C" ZEF_EXPORT int gwstrfromdlg(HWND dlg, int id, char* dst, int size);

// Multi-line fields; an identifier below 1 names the dialog itself. Sets the text and the length
// limit (0: the field's own); nothing when the control is missing.
extern "C" ZEF_EXPORT void gwmemotodlg(HWND dlg, int id, const char* text, int maxlen);
// Clears buf over size bytes and reads at most size - 2 characters. Returns the length without
// trailing blanks; 0 when the control is missing.
extern "C" ZEF_EXPORT int gwmemofromdlg(HWND dlg, int id, char* buf, int size);

// ---- check boxes and radio buttons ---------------------------------------------------------
// Sets the button's check state (0, 1, or 2 for indeterminate).
extern "C" ZEF_EXPORT void gwradiotodlg(HWND dlg, int id, char state);
extern "C" ZEF_EXPORT void gwcheckboxtodlg(HWND dlg, int id, char state);
// Stores the button's check state into *state (a null pointer is skipped). Returns 0.
extern "C" ZEF_EXPORT int gwradiofromdlg(HWND dlg, int id, char* state);
extern "C" ZEF_EXPORT int gwcheckboxfromdlg(HWND dlg, int id, char* state);

// ---- controls and commands -----------------------------------------------------------------
// Enables or disables the control only when its state differs. 0 for a missing control, the
// present state (1 enabled, 0 disabled) when nothing changes, else the system's answer.
extern "C" ZEF_EXPORT int gwenablectl(HWND dlg, int id, int enable);
// Applies MF_ENABLED, MF_GRAYED or MF_DISABLED to the command's item of the window's menu.
// The item's previous state, or 0 when the window has no menu (-1 when the menu lacks the item).
extern "C" ZEF_EXPORT int gwenablemenuitem(HWND window, WORD command, WORD flags);
// Destroys the control when it exists.
extern "C" ZEF_EXPORT void gwdestroyctl(HWND dlg, int id);
// Gives the control the input focus when it exists; returns the window that had it (null when
// the control is missing).
extern "C" ZEF_EXPORT HWND gwsetcursor(HWND dlg, int id);
// The command or control identifier of a WM_COMMAND message (low 16 bits of its first parameter).
extern "C" ZEF_EXPORT int gwgetcmdctlID(WPARAM wParam);
// Its notification code (the high 16 bits of the first parameter).
extern "C" ZEF_EXPORT int gwgetnotify(WPARAM wParam, LPARAM lParam);
