// What the OpenGL files share: the pixel formats of the display and the format set on a DC.
#pragma once

#include <windows.h>

#include "gdi32/gdi32_internal.h"

namespace winport {
namespace opengl {

// The pixel format numbered `format` (from 1), or null.
const PIXELFORMATDESCRIPTOR* Format(int format);
// The format set on the DC (its window's for a window DC), 0 when none is set.
int FormatOf(HDC dc);

}  // namespace opengl

}  // namespace winport
