// Small painting facilities of the gw library: push buttons drawn by their owner with a picture
// and a text, the "GWSTATIC" control with its own colours and font, the "JSHADEA"/"JSHADEB"
// frame windows, and gray cells with three-dimensional frames.
#pragma once

#include <windows.h>

// Layout word of the owner-drawn buttons: the picture's place in the low four bits, the font in
// bits 4 to 7.
#define GWBUTTON_PICTURE_LEFT 0x00
#define GWBUTTON_PICTURE_RIGHT 0x01
#define GWBUTTON_PICTURE_ABOVE 0x02
#define GWBUTTON_PICTURE_BELOW 0x03
#define GWBUTTON_FONT_FIXED 0x10   // the stock fixed-pitch ANSI font
#define GWBUTTON_FONT_SYSTEM 0x20  // the system font; any other value: the variable-pitch ANSI font

// Paints the push button of a WM_DRAWITEM request with the module's icon of that name (drawn at
// iconWidth x iconHeight) and the text. 1 when it drew; 0 when the request is not for a button
// with that identifier or the icon is missing.
extern "C" ZEF_EXPORT int DrawPushButtonIcon(int controlId, const DRAWITEMSTRUCT* item, HINSTANCE module,
                                             const char* iconName, const char* text, int layout, int iconWidth,
                                             int iconHeight);
// The same with the module's bitmap resource of that name, at its own size.
extern "C" ZEF_EXPORT int DrawPushButtonBmp(int controlId, const DRAWITEMSTRUCT* item, HINSTANCE module,
                                            const char* bitmapName, const char* text, int layout);

// Registers the class "GWSTATIC" with the module given to gwinit: a sunken one-pixel frame, an
// optional background and a text in the control's own font and colour. Returns the class atom.
extern "C" ZEF_EXPORT ATOM gwstatic_register_class();
// Stores the text (at most 199 characters kept) and repaints the control. 0; -1 without the control.
extern "C" ZEF_EXPORT int gwstatic_set_txt(HWND dlg, int id, const char* text);
// Stores the text colour (no repaint) and returns it; CLR_INVALID without the control.
extern "C" ZEF_EXPORT COLORREF gwstatic_set_txtcolor(HWND dlg, int id, COLORREF color);
// Replaces the background brush by a solid one of that colour (no repaint). 0; -1 without the control.
extern "C" ZEF_EXPORT int gwstatic_set_bkgcolor(HWND dlg, int id, COLORREF color);
// Makes the control's font with gwfont, deleting the one it had. Non-zero on success; 0 when the
// control or the font is missing.
extern "C" ZEF_EXPORT int gwstatic_create_font(HWND dlg, int id, short height, int weight, char italic, char underline,
                                               const char* face);

// Registers "JSHADEA" (an etched, sunken one-pixel frame) and "JSHADEB" (a raised one). Returns
// the second atom.
extern "C" ZEF_EXPORT ATOM gwregisterJshade();

// A gray cell: r (right and bottom included) filled with the button face and outlined in the
// button shadow, its top and left edges in the button highlight; with inset > 0 also a sunken
// frame inset pixels inside. The device context is saved and restored.
extern "C" ZEF_EXPORT void gwgraycell(HDC dc, const RECT* r, int inset);
// Only the frame: left and top in the button shadow, bottom and right in the button highlight.
extern "C" ZEF_EXPORT void gwgrayhollow(HDC dc, const RECT* r);
