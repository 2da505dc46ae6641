// The shape picture: a product's shape as a schematic, dimensioned drawing (views chosen by the
// shape code of its shape data, dimension lines labelled with its measures, its code as title),
// shown in a window of the class "ZRDSHAPE" that the caller creates, with an optional list box of
// the sizes of the product's family. The library keeps one shape picture at a time.
#pragma once

#include "zrflowdata.h"

// Starts over: clears the picture, registers "ZRDSHAPE" with the module instance (once per
// process), keeps the product database, the product record (the caller's) and the list box's
// control id (0 for none), sets the default rectangle and, without a list box, loads the record.
ZRAPI void zrdshapepic_init(HINSTANCE instance, vdfilehandle db, const BYTE* record, int32_t listbox);
// A fixed title (at most 79 characters) shown instead of the product code from the next load on;
// an empty text shows the code again.
ZRAPI void zrdshapepic_set_title(const char* text);
// Frees the family that the size list read.
ZRAPI void zrdshapepic_release();
// The picture rectangle in the device units of the caller's mapping; the title band takes its
// top twentieth, the drawing's 500 x 798 units the rest.
ZRAPI void zrdshapepic_resize(int32_t left, int32_t top, int32_t right, int32_t bottom);
// The rectangle 0, 0, 500, 840: one device unit per picture unit.
ZRAPI void zrdshapepic_resize_default();
// Loads a product record: its code (or the fixed title) as caption, its shape data and its
// connection. A record without them draws the title alone.
ZRAPI void zrdshapepic_initdata(const BYTE* record);
// Fills the list box of the dialog with the product codes of the family of the record given to
// zrdshapepic_init, and selects the first.
ZRAPI void zrdshapepic_fillsizeLB(HWND dialog);
// Loads the family member selected in the list box; nothing without a selection.
ZRAPI void zrdshapepic_update_from_list(HWND dialog);
// The pens and fonts of the current rectangle, made before drawing and deleted after it.
ZRAPI void zrdshapepic_create_drawing_tools();
ZRAPI void zrdshapepic_destroy_drawing_tools();
// Draws the title and the picture into dc, whose mapping the caller has set; the drawing tools
// must exist.
ZRAPI void zrdshapepic_draw(HDC dc);
// The window procedure of "ZRDSHAPE": paints the 500 x 840 picture centred in the client area,
// keeping its proportions.
ZRAPI LRESULT CALLBACK zrdshapepic_picproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
