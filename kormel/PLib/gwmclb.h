// Multi-column list boxes: an owner-drawn list box whose items hold their column texts separated
// by the character 1 (the two lines of a column by the character 2), and above it a header
// control of the class "GWLBHDR" (identifier: the list box's + 1) that paints the column titles
// as a raised bar and keeps the column boundaries and the font.
#pragma once

#include <windows.h>

#define GWLBHDR_MAX_COLUMNS 20
#define GWLBHDR_SETWIDTH (WM_USER + 1)  // first parameter: the header's new width in pixels
#define GWLB_COLUMN_SEPARATOR '\1'
#define GWLB_LINE_SEPARATOR '\2'

// Registers the class "GWLBHDR" with the module given to gwinit. Returns the atom.
extern "C" ZEF_EXPORT ATOM gwLBheader_register();
// Sets the header up: titles ("|" between columns, a backslash between a column's two lines, at
// most 127 characters), one signed byte a column with its width in characters, the column count.
// The font is a fixed-pitch one sized to the columns. 0; -1 when the control or its record is
// missing or the control is of another class (with a message); more than 20 columns: a message
// and 0, nothing changed. Called again it replaces titles, columns and font.
extern "C" ZEF_EXPORT int gwLBheader_init(HWND dlg, int headerId, const char* titles, const signed char* widths,
                                          short columns);
// The same with the variable-pitch font "MS Sans Serif" of 8 points.
extern "C" ZEF_EXPORT int gwLBheader_init_ansivar(HWND dlg, int headerId, const char* titles,
                                                  const signed char* widths, short columns);
// The column positions in the list box's coordinates (up to 20 values), the column count and the
// font (count and font 0 when the header is missing). 0; -1 when the control is missing, of
// another class (with a message) or without record.
extern "C" ZEF_EXPORT int gwLBheader_getinfo(HWND dlg, int headerId, int* positions, int* columns, HFONT* font);
// Shortens text in place, one character at a time from the end but to no fewer than 2 characters,
// until its width in dc's font is below maxWidth; a shortened text ends with ">".
extern "C" ZEF_EXPORT void gwsettextwidth(HDC dc, char* text, int maxWidth);
// Draws one list-box item in the columns and font of its header; other requests are ignored.
extern "C" ZEF_EXPORT void gwLB_drawitem(HWND dlg, const DRAWITEMSTRUCT* item);
