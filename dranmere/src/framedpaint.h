// The paint of a diagram child window: a sunken frame round the client area and, inside it, a
// diagram drawn by the caller.
#pragma once

#include <windows.h>

#include <functional>

// What draws the diagram: at (x, y) of dc, width by height pixels (never empty).
using DiagramDraw = std::function<void(HDC dc, int x, int y, int width, int height)>;

// Answers WM_PAINT for window: draws the sunken frame round its client area and calls draw for
// the area inside it when that area is not empty.
void PaintFramedDiagram(HWND window, const DiagramDraw& draw);
