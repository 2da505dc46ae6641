// The carbon-dioxide build-up diagram of the current room: the concentration over the first four
// hours of occupation as a red line, with a dotted mark at 95 % of the steady level, on linear
// axes drawn here (the plotter only maps and clips). Drawn into the caller's device context, or
// into a picture that goes into the caller's stream.
#include "Bl/internal/BLDll2.h"
#include "views/internal/CO2Diagram.h"
#include "views/internal/DiagramPicture.h"

#include "Classes/DBRoom.h"
#include "PLib/NullValues.h"
#include "PLib/gwgdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The text into a field of 32 characters, cut to fit.
void CopyTitle(char (&field)[32], const char* text) { std::snprintf(field, sizeof field, "%s", text ? text : ""); }

// The room's concentration after the seconds, -1 when it cannot be computed.
float Concentration(DB_Room* room, double seconds) {
  return room ? static_cast<float>(room->GetCO2Concentration(seconds)) : -1.0f;
}

// The first tick of an axis: the step's multiple nearest the minimum, not below it.
float FirstTick(float minimum, float step) {
  float v = std::floor(minimum / step + 0.5f) * step;
  if (v < minimum)
    v += step;
  return v;
}

}  // namespace

float BL_CO2Diagram_YStep(float r) {
  float step = 20;
  if (r > 100) step = 50;
  if (r > 500) step = 200;
  if (r > 1000) step = 300;
  if (r > 2000) step = 500;
  if (r > 5000) step = 1000;
  if (r > 10000) step = 2000;
  return step;
}

void BL_CO2Diagram_FillData(BL_CO2DIAGRAM* d, DB_Room* room) {
  d->xMin = 0;
  d->xMax = 4.0f;
  d->yMin = 0;
  d->yMax = 1800;
  d->xStep = 0.25f;
  for (int i = 0; i < 16; ++i) {
    const float x = (d->xMax - d->xMin) / 16 * i;
    const float y = Concentration(room, x * 3600.0);
    d->points[i] = {x, y};
    if (y > d->yMax) d->yMax = y;
    if (y < d->yMin) d->yMin = y;
  }
  d->yMax = std::ceil(d->yMax / 100) * 100;
  d->yMin = std::floor(d->yMin / 100) * 100;
  d->yStep = BL_CO2Diagram_YStep(d->yMax - d->yMin);
  if (room && room->TimeTo95CO2 != NULLDOUBLE) {
    d->markX = static_cast<float>(room->TimeTo95CO2 * 0.95 / 3600);
    d->markY = Concentration(room, d->markX * 3600.0);
  }
  d->count = 16;
}

int BL_CO2Diagram_InitPlot(BL_CO2DIAGRAM* d) {
  gwd_release(d->plot);
  d->plot = nullptr;
  if (d->count <= 0 || !(d->xMax > d->xMin) || !(d->yMax > d->yMin))
    return -1;
  d->plot = gwd_init(0, 0, d->xMin, d->yMin, d->xMax, d->yMax, d->xStep, d->yStep, 3, 0, 4, 0, d->xTitle, d->yTitle,
                     d->caption);
  return d->plot ? 0 : -1;
}

void BL_CO2Diagram_Layout(BL_CO2DIAGRAM* d, int a, int b, int c, int e) {
  GWDIAGRAM* p = d->plot;
  const int w = c - a + 1, h = e - b + 1;
  if (!p || w < 50 || h < 50)
    return;
  const int m = w / 8, n = h / 6;
  p->rectLeft = static_cast<int16_t>(a);
  p->rectTop = static_cast<int16_t>(b);
  p->rectRight = static_cast<int16_t>(c);
  p->rectBottom = static_cast<int16_t>(e);
  p->penWidth = static_cast<int16_t>(w > 1500 ? w / 1000 : 1);
  p->captionHeight = static_cast<int16_t>(h / 14);
  p->titleHeight = p->labelHeight = static_cast<int16_t>(h / 16);
  p->captionMargin = static_cast<int16_t>(h / 100);
  p->yLabelBand = static_cast<int16_t>(m);
  p->yLabelGap = static_cast<int16_t>(m / 3);
  p->xLabelBand = static_cast<int16_t>(n);
  p->xLabelGap = static_cast<int16_t>(n / 2);
  p->plotLeft = static_cast<int16_t>(a + m);
  p->plotTop = static_cast<int16_t>(b + (h / 14) * 5 / 2);
  p->plotRight = static_cast<int16_t>(c - static_cast<int>(m / 1.5));
  p->plotBottom = static_cast<int16_t>(e - n);
  p->xScale = (p->plotRight - p->plotLeft) / (d->xMax - d->xMin);
  p->yScale = (p->plotBottom - p->plotTop) / (d->yMax - d->yMin);
}

void BL_CO2Diagram_CreateTools(BL_CO2DIAGRAM* d) {
  const int w = d->plot->penWidth;
  d->curvePen = CreatePen(PS_SOLID, w, RGB(255, 0, 0));
  d->axisPen = CreatePen(PS_SOLID, w, RGB(0, 0, 0));
  // A styled pen wider than one unit draws solid: the mark stays a thin dotted line.
  d->markPen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  d->labelFont = gwfont(d->plot->labelHeight, 400, 0, 0, "Arial");
  d->captionFont = gwfont(d->plot->captionHeight, 400, 0, 0, "Arial");
  d->titleFont = gwfont(d->plot->titleHeight, 400, 0, 0, "Arial");
}

namespace {

// The width of a text in the font selected into the device context.
int TextWidth(HDC dc, HGDIOBJ font, const char* text) {
  HGDIOBJ old = gwselectobject(dc, font);
  SIZE size{};
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
  gwselectobject(dc, old);
  return size.cx;
}

// The widest of the labels of an axis from minimum to maximum with the decimals.
int WidestLabel(HDC dc, HGDIOBJ font, float minimum, float maximum, int decimals) {
  char low[32], high[32];
  std::snprintf(low, sizeof low, "%0.*f", decimals, minimum);
  std::snprintf(high, sizeof high, "%0.*f", decimals, maximum);
  return std::max(TextWidth(dc, font, low), TextWidth(dc, font, high));
}

// The room between a text and the tick or edge beside it: a fifth of the label height.
int TextGap(const GWDIAGRAM* p) { return p->labelHeight / 5 + 1; }

}  // namespace

void BL_CO2Diagram_FitTexts(BL_CO2DIAGRAM* d, HDC dc) {
  GWDIAGRAM* p = d->plot;
  if (!p || !dc)
    return;
  // The window extent is the rectangle's size and the viewport extent its far corner, so the
  // device shows the rectangle stretched by its offset: its right edge is the size's.
  const int right = p->rectRight - p->rectLeft;
  const int tick = p->yLabelBand / 5, gap = TextGap(p);
  const int yLabels = WidestLabel(dc, d->labelFont, d->yMin, d->yMax, p->yDecimals);
  const int left = p->rectLeft + gap + yLabels + gap + tick;
  if (p->plotLeft < left)
    p->plotLeft = static_cast<int16_t>(left);
  const int xLabelHalf = WidestLabel(dc, d->labelFont, d->xMin, d->xMax, p->xDecimals) / 2;
  const int title = d->xTitle[0] ? TextWidth(dc, d->titleFont, d->xTitle) : 0;
  const int end = right - gap - title - gap - xLabelHalf;
  if (p->plotRight > end)
    p->plotRight = static_cast<int16_t>(end);
  p->xScale = (p->plotRight - p->plotLeft) / (d->xMax - d->xMin);
}

void BL_CO2Diagram_DeleteTools(BL_CO2DIAGRAM* d) {
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(d->curvePen), static_cast<HGDIOBJ>(d->axisPen),
                         static_cast<HGDIOBJ>(d->markPen), static_cast<HGDIOBJ>(d->labelFont),
                         static_cast<HGDIOBJ>(d->captionFont), static_cast<HGDIOBJ>(d->titleFont)})
    gwdeleteobject(object);
  d->curvePen = d->axisPen = d->markPen = nullptr;
  d->labelFont = d->captionFont = d->titleFont = nullptr;
}

void BL_CO2Diagram_DrawAxes(BL_CO2DIAGRAM* d, HDC dc, bool xLabels, bool yLabels) {
  GWDIAGRAM* p = d->plot;
  const int m = p->yLabelBand, n = p->xLabelBand;
  HGDIOBJ oldPen = gwselectobject(dc, d->axisPen);
  HGDIOBJ oldFont = gwselectobject(dc, d->captionFont);
  if (d->caption[0]) {
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    gwtxt(dc, (p->plotLeft + p->plotRight) / 2, p->rectTop + p->captionMargin, "%s", d->caption);
  }
  gwselectobject(dc, d->titleFont);
  if (d->xTitle[0]) {
    // Right of the plot's end, clear of the last x label and its tick.
    const int xLabelHalf = WidestLabel(dc, d->labelFont, d->xMin, d->xMax, p->xDecimals) / 2;
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    gwtxt(dc, p->plotRight + xLabelHalf + TextGap(p), p->plotBottom, "%s", d->xTitle);
  }
  if (d->yTitle[0]) {
    SetTextAlign(dc, TA_CENTER | TA_BOTTOM);
    gwtxt(dc, p->plotLeft, p->plotTop - n / 2, "%s", d->yTitle);
  }
  gwselectobject(dc, d->labelFont);

  // x axis: a tick every step, a label and a longer tick at each whole hour.
  char widest[32];
  const int widestLength = std::snprintf(widest, sizeof widest, "%0.*f", p->xDecimals, d->xMax);
  const int k = widestLength * p->labelHeight / 6;
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  bool first = true;
  for (float x = FirstTick(d->xMin, d->xStep); x <= d->xMax + d->xStep / 2; x += d->xStep) {
    const int X = gwd_X(p, x);
    if (first)
      gwline(dc, X, p->plotTop, X, p->plotBottom);
    first = false;
    gwline(dc, X, p->plotBottom, X, p->plotBottom + n / 5);
    if (xLabels && static_cast<long>(x * 100) % 100 == 0) {
      gwtxt(dc, X, p->rectBottom - static_cast<int>(n / 1.5) + k, "%0.*f", p->xDecimals, x);
      gwline(dc, X, p->plotBottom, X, p->plotBottom + n / 3);
    }
    if (X > p->plotRight - 3)
      break;
  }

  // y axis: a tick every step, labelled from the second on, each label left of its tick and
  // centred on it; the x axis line at the first.
  SetTextAlign(dc, TA_RIGHT | TA_TOP);
  first = true;
  for (float y = FirstTick(d->yMin, d->yStep); y <= d->yMax + d->yStep / 2; y += d->yStep) {
    const int Y = gwd_Y(p, y);
    if (!first && yLabels)
      gwtxt(dc, p->plotLeft - m / 5 - TextGap(p), Y - p->labelHeight / 2, "%0.*f", p->yDecimals, y);
    gwline(dc, p->plotLeft, Y, p->plotLeft - m / 5, Y);
    if (first)
      gwline(dc, p->plotLeft, Y, p->plotRight, Y);
    first = false;
    if (Y < p->plotTop + 3)
      break;
  }
  gwselectobject(dc, oldFont);
  gwselectobject(dc, oldPen);
}

void BL_CO2Diagram_DrawCurve(BL_CO2DIAGRAM* d, HDC dc) {
  HGDIOBJ old = gwselectobject(dc, d->curvePen);
  for (int i = 1; i < d->count; ++i)
    gwd_line(d->plot, dc, d->points[i - 1].x, d->points[i - 1].y, d->points[i].x, d->points[i].y);
  gwselectobject(dc, d->markPen);
  gwd_line(d->plot, dc, d->markX, 0, d->markX, d->markY);
  gwd_line(d->plot, dc, 0, d->markY, d->markX, d->markY);
  gwselectobject(dc, old);
}

int C_BLDll2::DrawCO2Diagram(HDC hdc, StorageIO* storage, int left, int top, int width, int height) {
  if (!hdc && !storage)
    return -1;
  BL_DiagramPicture picture(hdc, storage, left, top, width, height);
  HDC dc = picture.dc();
  if (!dc)
    return -1;
  BL_CO2DIAGRAM d;
  std::memset(&d, 0, sizeof d);
  CopyTitle(d.xTitle, GetStrParam(50000, nullptr));
  CopyTitle(d.yTitle, GetStrParam(30021, nullptr));
  BL_CO2Diagram_FillData(&d, CurrentRoom());
  if (BL_CO2Diagram_InitPlot(&d) != 0)
    return -1;
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetWindowExtEx(dc, width, height, nullptr);
  SetViewportExtEx(dc, left + width, top + height, nullptr);
  SetBkMode(dc, TRANSPARENT);
  BL_CO2Diagram_Layout(&d, left, top, left + width, top + height);
  BL_CO2Diagram_CreateTools(&d);
  BL_CO2Diagram_FitTexts(&d, dc);
  BL_CO2Diagram_DrawAxes(&d, dc, true, true);
  BL_CO2Diagram_DrawCurve(&d, dc);
  BL_CO2Diagram_DeleteTools(&d);
  gwd_release(d.plot);
  return picture.Save() ? 0 : -1;
}
