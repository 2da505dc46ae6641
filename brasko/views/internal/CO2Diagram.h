// The carbon-dioxide build-up diagram of a room: its data block, one for each drawing, and the
// steps that fill, lay out and draw it with the gw diagram plotter.
#pragma once

#include "PLib/gwcurve.h"
#include "PLib/gwdiagram.h"

#include <windows.h>

#include <cstdint>

class DB_Room;

// One diagram: the concentration over the first four hours, the 95 % mark, the plot's tools.
struct BL_CO2DIAGRAM {
  gwpoint2Dtype points[200];  // x hours, y ppm
  int32_t count;
  float xMin, xMax, yMin, yMax;
  float xStep, yStep;  // tick distances
  char xTitle[32], yTitle[32], caption[32];
  float markX, markY;  // hours and ppm at 95 % of the steady level; (0, 0) without one
  HPEN curvePen, axisPen, markPen;
  HFONT labelFont, captionFont, titleFont;
  GWDIAGRAM* plot;
};

// The y tick distance for a y range of r ppm: 20, and 50 above 100, 200 above 500, 300 above
// 1000, 500 above 2000, 1000 above 5000, 2000 above 10000.
float BL_CO2Diagram_YStep(float range);
// The room's concentration at 16 points of a quarter hour from 0, the axes 0 to 4 h and 0 to
// 1800 ppm widened to the values in whole hundreds, the steps and the 95 % mark. A null room, or
// one whose concentration cannot be computed, gives a flat curve at -1.
void BL_CO2Diagram_FillData(BL_CO2DIAGRAM* d, DB_Room* room);
// The plot descriptor for the data (an older one released first); 0, or -1 when the data cannot
// be plotted.
int BL_CO2Diagram_InitPlot(BL_CO2DIAGRAM* d);
// Lays the plot out for the rectangle; one narrower or lower than 50 units changes nothing.
void BL_CO2Diagram_Layout(BL_CO2DIAGRAM* d, int left, int top, int right, int bottom);
void BL_CO2Diagram_CreateTools(BL_CO2DIAGRAM* d);
// Narrows the plot, with the tools made, so that the y labels stand left of their ticks and the
// x title right of the last x label, each inside the rectangle as the device context shows it.
void BL_CO2Diagram_FitTexts(BL_CO2DIAGRAM* d, HDC dc);
void BL_CO2Diagram_DeleteTools(BL_CO2DIAGRAM* d);
// Axis lines, ticks, labels and titles; the curve and the dotted 95 % mark.
void BL_CO2Diagram_DrawAxes(BL_CO2DIAGRAM* d, HDC dc, bool xLabels, bool yLabels);
void BL_CO2Diagram_DrawCurve(BL_CO2DIAGRAM* d, HDC dc);
