// The fonts and pens the product diagrams start from: Arial of a height in points (character set
// 1), and solid pens.
#pragma once

#include "PDiagrams/PLogObject.h"

namespace pdiagrams {
PLogFont ArialFont(int height);
PLogPen SolidPen(int width, COLORREF colour);
}  // namespace pdiagrams
