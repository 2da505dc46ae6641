// The pen hook of the model drawing: the GDI pen of each pen id in the standard colours (named
// colours from the technical database, bubble colours from the settings) or in the CAD colour
// table, and that table itself, which a host fills for every drawing of the process.
#include "views/BLDrawHooks.h"

#include "Bl/BLDll.h"
#include "PTech/PTech.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr int kCadColours = 20;
constexpr COLORREF kObstacleColour = 13026246;  // 0xC6C3C6
constexpr COLORREF kSelectedColour = 33535;     // 0x0082FF
constexpr COLORREF kDeviceColour = 0;
constexpr int kNamedColourAttribute = 1403;

// The CAD colour table, black until a host sets it. Drawings on several threads read it while a
// host may write it, so every access holds the lock.
std::mutex cadMutex;
COLORREF cadColours[kCadColours];

COLORREF CadColour(int index) {
  std::lock_guard<std::mutex> lock(cadMutex);
  return cadColours[index];
}

// A colour of class "clB" in the technical database (its default attribute), else the fallback.
COLORREF NamedColour(const C_BLDll& bl, const char* name, COLORREF fallback) {
  char cls[] = "clB";
  char key[32];
  snprintf(key, sizeof key, "%s", name);
  return static_cast<COLORREF>(Tech_GetFloatAtt(bl.TechDb, cls, key, kNamedColourAttribute, fallback));
}

// The pen of an id of the standard colours; null for ids outside 1 to 13.
HPEN StandardPen(const C_BLDll& bl, int penId) {
  switch (penId) {
    case 1:
    case 2: return CreatePen(PS_SOLID, 1, 0x000000);
    case 3: return CreatePen(PS_SOLID, 1, 0xC8C8C8);
    case 4: return CreatePen(PS_SOLID, 1, NamedColour(bl, "PEN_OBSTACLE", kObstacleColour));
    case 5:
    case 7: return CreatePen(PS_SOLID, 1, NamedColour(bl, "PEN_SELECTED", kSelectedColour));
    case 6: return CreatePen(PS_SOLID, 1, NamedColour(bl, "PEN_DEVICE", kDeviceColour));
    case 8: return CreatePen(PS_DASH, 1, 0x808080);
    case 9:
    case 10: return CreatePen(PS_SOLID, 1, static_cast<COLORREF>(bl.Settings.BubbleColor1));
    case 11:
    case 12: return CreatePen(PS_SOLID, 1, static_cast<COLORREF>(bl.Settings.BubbleColor2));
    case 13: return CreatePen(PS_DASH, 1, 0x000000);
    default: return nullptr;
  }
}

}  // namespace

HPEN BL_CreatePen(PDraw& draw, int penId) {
  // The pen made for the drawing object before goes first, also when the same id comes again.
  if (draw.penHandle) {
    if (draw.hdc) SelectObject(draw.hdc, GetStockObject(NULL_PEN));
    DeleteObject(draw.penHandle);
    draw.penHandle = nullptr;
    draw.penId = 0;
  }
  if (penId == 0) return nullptr;
  const C_BLDll* bl = static_cast<const C_BLDll*>(draw.GetCustomPointer());
  if (!bl) return nullptr;
  HPEN pen = nullptr;
  if (draw.colorMode == DR_COLORS_CAD) pen = CreatePen(PS_SOLID, 1, CadColour(penId == 1 || penId == 4 ? 2 : 1));
  else pen = StandardPen(*bl, penId);
  draw.penId = penId;
  draw.penHandle = pen;
  return pen;
}

void SetACADDrawColors(unsigned long* colours, int count) {
  if (!colours || count <= 0) return;
  std::lock_guard<std::mutex> lock(cadMutex);
  const int n = std::min(count, kCadColours);
  for (int k = 0; k < n; ++k) cadColours[k] = static_cast<COLORREF>(colours[k]);
}

void BL_SetDrawHooks(PDraw& draw) {
  draw.SetFunction_CreatePen(BL_CreatePen);
  draw.SetFunction_CreateGLPen(BL_CreateGLPen);
  draw.SetFunction_SetFont(BL_SetFont);
  draw.SetFunction_CreateFont(BL_CreateFont);
}
