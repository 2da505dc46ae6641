// The diagram plotter: lays out and draws a two-axis x-y diagram on a device context (frame,
// grid with tick labels on linear or logarithmic decade axes, two axis titles and a caption,
// all scaled to the device rectangle) and maps data values to device coordinates, so that the
// caller can draw curves and lines inside the plot area, clipped to it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "gwdrawhost.h"

// The diagram descriptor. Callers may lay a diagram out themselves by writing the layout fields
// after gwd_init. Device y grows downwards.
struct GWDIAGRAM {
    float xMin, yMin, xMax, yMax;  // the axis limits
    int16_t xLabelChars;           // expected length of an x tick label: sizes the bottom band and right margin
    int16_t xDecimals;             // decimals of x tick labels
    int16_t yLabelChars;           // expected length of a y tick label: sizes the left band
    int16_t yDecimals;             // decimals of y tick labels
    float xStep, yStep;            // tick spacing of a linear axis
    char xTitle[20];               // x-axis title, terminated
    char yTitle[20];               // y-axis title, terminated
    char caption[80];              // caption, terminated
    uint8_t logX, logY;            // a log10 axis when not 0
    int16_t rectLeft, rectTop, rectRight, rectBottom;  // the device rectangle of gwd_resize
    int16_t plotLeft, plotTop, plotRight, plotBottom;  // the framed plot area
    int16_t captionHeight;         // h/16
    int16_t titleHeight;           // h/20
    int16_t labelHeight;           // h/25
    int16_t captionMargin;         // h/100
    int16_t xLabelBand;            // height of the x label band
    int16_t xLabelGap;             // h/200
    int16_t yLabelGap;             // w/200
    int16_t yLabelBand;            // width of the y label band
    int16_t penWidth;              // w/1000 when w > 1500, else 1
    float xScale, yScale;          // device units a data unit (a decade on a logarithmic axis)
    HDC dc;                        // the context of the last gwd_draw, used only during it
};
static_assert(offsetof(GWDIAGRAM, xLabelChars) == 16 && offsetof(GWDIAGRAM, xStep) == 24, "limits and labels");
static_assert(offsetof(GWDIAGRAM, xTitle) == 32 && offsetof(GWDIAGRAM, caption) == 72, "titles");
static_assert(offsetof(GWDIAGRAM, logX) == 152 && offsetof(GWDIAGRAM, rectLeft) == 154, "axis kinds");
static_assert(offsetof(GWDIAGRAM, plotLeft) == 162 && offsetof(GWDIAGRAM, captionHeight) == 170, "layout");
static_assert(offsetof(GWDIAGRAM, penWidth) == 186 && offsetof(GWDIAGRAM, xScale) == 188, "scales");
static_assert(offsetof(GWDIAGRAM, dc) == 200 && sizeof(GWDIAGRAM) == 208, "the context handle is pointer-sized");

// A new descriptor laid out for (0, 0)-(10000, 10000). A title is kept only when shorter than its
// field (19, 19 and 79 characters); a longer or null one leaves the field empty. Null when memory
// runs out or an axis is not drawable: equal limits, a logarithmic axis with a limit not above 0,
// or a linear axis with a step not above 0 or one that its range holds more than 100000 times (each
// reported).
GW_DRAW_API GWDIAGRAM* gwd_init(BYTE logX, BYTE logY, float xMin, float yMin, float xMax, float yMax, float xStep,
                                float yStep, short xLabelChars, short xDecimals, short yLabelChars, short yDecimals,
                                const char* xTitle, const char* yTitle, const char* caption);
// Lays the diagram out for a device rectangle; one narrower or lower than 50 units, or beyond the
// 16-bit range of the layout fields, leaves the old layout.
GW_DRAW_API void gwd_resize(GWDIAGRAM* d, int left, int top, int right, int bottom);
// gwd_resize to (0, 0)-(10000, 10000).
GW_DRAW_API void gwd_resize_default(GWDIAGRAM* d);
// Frees the descriptor; null is ignored.
GW_DRAW_API void gwd_release(GWDIAGRAM* d);
// The axis limits, each stored where its pointer is given; nothing for a null diagram.
GW_DRAW_API void gwd_getlimits(GWDIAGRAM* d, float* xMin, float* yMin, float* xMax, float* yMax);
// The plot area: left, top, right, bottom in rect[0..3]; nothing for a null diagram.
GW_DRAW_API void gwd_getrect(GWDIAGRAM* d, int* rect);
// The device coordinate of a data value, truncated towards zero. On a logarithmic axis a value
// not above 0 lies far outside the plot (left of it, below it).
GW_DRAW_API int gwd_X(GWDIAGRAM* d, float v);
GW_DRAW_API int gwd_Y(GWDIAGRAM* d, float v);
// Draws the data-space segment (x1, y1)-(x2, y2), clipped to the plot area, with the selected pen.
GW_DRAW_API void gwd_line(GWDIAGRAM* d, HDC dc, float x1, float y1, float x2, float y2);
// Draws frame, caption, axis titles, grid and, when asked, the tick labels of each axis. An axis
// whose limits or step cannot be walked (written so after gwd_init) gets no ticks.
GW_DRAW_API void gwd_draw(GWDIAGRAM* d, HDC dc, BYTE xLabels, BYTE yLabels);
