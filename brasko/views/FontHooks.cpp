// The font hooks of the model drawing: the text alignment of each font id (the rulers, the
// temperature scale and its two labels) and the GDI font of the drawing object. The font is kept
// by the drawing object, not by the library, so drawings on several threads never share or delete
// each other's font.
#include "views/BLDrawHooks.h"

int BL_SetFont(PDraw& draw, int fontId) {
  const int previous = draw.fontId;
  draw.previousFontId = previous;
  draw.strokeFont = false;
  draw.strokeCharHeight = draw.strokeCharWidth = draw.strokeCharSpacing = 0.0;
  draw.fontHeight = 0.0;
  draw.fontFace = nullptr;
  draw.textPenId = draw.penId;
  draw.fontId = fontId;
  int align;
  switch (fontId) {
    case 101:  // centred on the base line
      align = TA_CENTER | TA_BASELINE;
      draw.UpdateLineFontDimensions(45, 0, 9);
      break;
    case 103: align = TA_RIGHT | TA_BASELINE; break;
    case 104: align = TA_CENTER | TA_BOTTOM; break;
    case 105: align = TA_RIGHT | TA_BOTTOM; break;
    case 106: align = TA_LEFT | TA_TOP; break;
    case 107: align = TA_LEFT | TA_BASELINE; break;
    default: align = TA_CENTER | TA_TOP; break;  // 102, the horizontal ruler, and any other id
  }
  draw.textAlign = align;
  return previous;
}

HFONT BL_CreateFont(PDraw& draw, int fontId) {
  if (fontId != 0 && fontId == draw.fontHandleId && draw.fontHandle) return draw.fontHandle;
  if (draw.fontHandle) DeleteObject(draw.fontHandle);
  draw.fontHandle = nullptr;
  draw.fontHandleId = 0;
  if (fontId == 0) return nullptr;
  // The drawing object's height and face; after BL_SetFont the system font at its own size.
  draw.fontHandle = CreateFontA(static_cast<int>(draw.fontHeight), 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0,
                                draw.fontFace);
  if (draw.fontHandle) draw.fontHandleId = fontId;
  return draw.fontHandle;
}
