// Fonts of the drawing object: the font state and hooks with their defaults, and texts drawn in
// the stroke font, line by line through the drawing mode's back end.
#include <cstring>

#include "PDraw.h"
#include "PDraw/Draw-private.h"
#include "PDraw/StrokeFont-private.h"

// All font state is reset before the id is looked at, so nothing of the last font lingers. The id
// it replaces is returned, which lets a caller restore it.
int PDraw::DefaultSetFont(PDraw& d, int id) {
  d.previousFontId = d.fontId;
  d.textAlign = 24;
  d.strokeFont = false;
  d.strokeCharHeight = d.strokeCharWidth = d.strokeCharSpacing = 0.0;
  d.textPenId = 0;
  d.fontHeight = 0.0;
  d.fontFace = nullptr;
  d.fontId = id;
  if (id == 105) {
    static char arial[] = "Arial";
    d.fontFace = arial;
    d.fontHeight = 120.0;
    d.textAlign = 6;
    d.UpdateLineFontDimensions(120, 0, 24);
  } else {
    d.strokeFont = true;
    d.textAlign = 30;
    // The stroke font keeps the pen current at this moment; textLineFont switches to it for the
    // text and back afterwards.
    d.textPenId = d.penId;
    if (id == 2) d.UpdateLineFontDimensions(30, 0, 6);
    else if (id == 3 || id == 101) d.UpdateLineFontDimensions(110, 0, 22);
    else d.UpdateLineFontDimensions(100, 0, 20);
  }
  return d.previousFontId;
}

HFONT PDraw::DefaultCreateFont(PDraw&, int) { return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)); }

int PDraw::SetFont(int id) {
  // The default is installed on first use, so setting a null hook brings it back.
  if (!setFontHook) setFontHook = DefaultSetFont;
  return setFontHook(*this, id);
}

HFONT PDraw::CreateFontA(int id) {
  if (!createFontHook) createFontHook = DefaultCreateFont;
  return createFontHook(*this, id);
}

void PDraw::SetFunction_SetFont(DR_SETFONT_HOOK hook) { setFontHook = hook; }
void PDraw::SetFunction_CreateFont(DR_CREATEFONT_HOOK hook) { createFontHook = hook; }

int PDraw::UpdateLineFontDimensions(double height, double width, double spacing) {
  strokeCharHeight = height / 24;
  // Glyphs are laid out in units of 1/24 of the height and 1/12 of the width. A width of 0 takes
  // the height's unit: height 120 gives 5 both ways.
  strokeCharWidth = width == 0.0 ? height / 24 : width / 12;
  strokeCharSpacing = spacing;
  return 0;
}

int PDraw::getCharLen(char c) { return StrokeGlyphOf(static_cast<unsigned char>(c)).width; }

int PDraw::draw1Char(const double p[3], char c) {
  const signed char* program = StrokeGlyphOf(static_cast<unsigned char>(c)).program;
  Cgm_point at(p), previous = at;
  bool down = false;
  for (int k = 0; k < STROKE_MAX_PROGRAM && program[k] != STROKE_END; ++k) {
    if (program[k] == STROKE_PEN_UP || program[k] == STROKE_PEN_DOWN) {
      down = program[k] == STROKE_PEN_DOWN;
      continue;
    }
    if (k + 1 >= STROKE_MAX_PROGRAM) break;
    // Coordinates come in pairs, hence the extra step of k. The previous point also follows moves
    // with the pen up, so the next stroke starts in the right place.
    Cgm_point next(p[0] + program[k] * strokeCharWidth, p[1] + program[k + 1] * strokeCharHeight, p[2]);
    ++k;
    if (down) DrawLine(previous.data(), next.data());
    previous = next;
  }
  return 0;
}

int PDraw::textLineFont(const double p[3], const char* text) {
  if (!strokeFont) return 0;
  const int savedPen = penId;
  if (penId != textPenId) SetPen(textPenId);
  const size_t n = strlen(text);
  double total = 0.0;
  for (size_t k = 0; k < n; ++k) total += getCharLen(text[k]) * strokeCharWidth + strokeCharSpacing;
  // No spacing follows the last character. Two glyphs 10 wide at unit 5 and spacing 24 make 2 * 74
  // - 24 = 124, so centring moves the origin by 62.
  if (n > 0) total -= strokeCharSpacing;
  Cgm_point origin(p);
  if ((textAlign & 6) == 6) origin.x -= total / 2;
  else if ((textAlign & 6) == 2) origin.x -= total;
  // With both bits of 24 set, as in the default stroke alignment 30, y stays as given.
  switch (textAlign & 24) {
    case 0: origin.y -= 24 * strokeCharHeight; break;
    case 8: origin.y += 12 * strokeCharHeight; break;
    case 16: origin.y -= 12 * strokeCharHeight; break;
    default: break;
  }
  for (size_t k = 0; k < n; ++k) {
    draw1Char(origin.data(), text[k]);
    origin.x += getCharLen(text[k]) * strokeCharWidth + strokeCharSpacing;
  }
  if (savedPen != penId) SetPen(savedPen);
  return 0;
}
