// The glyph table of the stroke font (StrokeFont.cpp).
#pragma once

#include <cstdint>

#define STROKE_PEN_UP 0x7D
#define STROKE_PEN_DOWN 0x7E
#define STROKE_END 0x7F
#define STROKE_MAX_PROGRAM 40

struct StrokeGlyph {
  int32_t width;                            // advance width in width units
  signed char program[STROKE_MAX_PROGRAM];  // pen commands and (x, y) pairs, ended by STROKE_END
};

// The glyph of a byte value (the missing-character box for bytes without a glyph of their own).
const StrokeGlyph& StrokeGlyphOf(unsigned char c);
