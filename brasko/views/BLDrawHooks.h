// The business logic's pen, material and font hooks of the drawing object, and the colour table
// of the CAD colour scheme. The model drawing installs the hooks on every drawing object it makes;
// a host that keeps its own drawing object installs them too. The hooks read the business-logic
// object (a C_BLDll*) through the drawing object's custom pointer.
#pragma once

#include "PDraw.h"

#include <windows.h>

// The GDI pen of a pen id (the room box 1, obstacles 4 and 5, devices 6 and 7, split lines 8,
// bubbles 9 to 12, the 1.8 m line 13); the drawing object's previous pen is deleted first. Id 0
// only releases that pen; ids above 13 or below 0 give no pen but become the current id. Without a
// business-logic object as custom pointer: null. In the CAD colour scheme every pen is solid in a
// colour of the CAD table.
ZEF_EXPORT HPEN BL_CreatePen(PDraw& draw, int penId);
// The OpenGL material and colour of a pen id, set on the drawing's rendering context (nothing
// without one); 0.
ZEF_EXPORT int BL_CreateGLPen(PDraw& draw, int penId);
// Makes fontId current with its text alignment (the Windows TA_ flags of the ruler, temperature
// and label fonts 101 to 107; 6 for any other id) and the system font; returns the previous id.
ZEF_EXPORT int BL_SetFont(PDraw& draw, int fontId);
// The GDI font of the drawing object's font height and face, kept by the drawing object and
// handed out again while the same id is asked for; another id replaces it, id 0 deletes it and
// gives null.
ZEF_EXPORT HFONT BL_CreateFont(PDraw& draw, int fontId);
// Copies the first min(count, 20) colours into the CAD colour table (index 1: every pen but 1 and
// 4, index 2: pens 1 and 4); a count of 0 or less, or no colours, copies nothing. Safe to call
// while other threads draw.
ZEF_EXPORT void SetACADDrawColors(unsigned long* colours, int count);

// Installs the four hooks above on a drawing object.
void BL_SetDrawHooks(PDraw& draw);
