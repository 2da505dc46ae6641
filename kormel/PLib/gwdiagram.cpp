// The diagram plotter: the layout of a diagram in a device rectangle, the mapping of data values
// to device coordinates, clipped lines, and the drawing of frame, titles, grid and tick labels on
// linear and logarithmic (decade) axes.
#include "gwdiagram.h"

#include "gwgdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const int kDefaultExtent = 10000;
const int kSmallest = 50;               // a rectangle narrower or lower than this keeps the old layout
const double kMostSteps = 100000;       // a linear axis of more steps than this is not walked
const double kFar = 1e9;                // device coordinates are kept within +-kFar

// A device coordinate from a computed value: truncated towards zero, kept within +-kFar (a value
// that is no number gives 0).
int ToDevice(double v) {
    if (v != v) return 0;
    if (v > kFar) return (int)kFar;
    if (v < -kFar) return (int)-kFar;
    return (int)v;
}

// Whether an axis can be mapped: distinct finite limits, both above 0 on a logarithmic axis.
bool Mappable(bool log, float lo, float hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo == hi) return false;
    return !log || (lo > 0 && hi > 0);
}

// Whether an axis' ticks can be walked: mappable, and on a linear axis a positive step of which
// the range holds at most kMostSteps.
bool Walkable(bool log, float lo, float hi, float step) {
    if (!Mappable(log, lo, hi)) return false;
    return log || (step > 0 && std::isfinite(step) && std::fabs((double)hi - lo) / step <= kMostSteps);
}

bool WalkableX(const GWDIAGRAM* d) { return Walkable(d->logX, d->xMin, d->xMax, d->xStep); }
bool WalkableY(const GWDIAGRAM* d) { return Walkable(d->logY, d->yMin, d->yMax, d->yStep); }

// Device units a data unit (a decade on a logarithmic axis); 0 for an axis that cannot be mapped.
float Scale(int extent, bool log, float lo, float hi) {
    if (!Mappable(log, lo, hi)) return 0;
    double span = log ? std::log10((double)hi) - std::log10((double)lo) : (double)hi - lo;
    return (float)(extent / span);
}

// The offset of a value from the axis minimum in data units (decades on a logarithmic axis);
// a value not above 0 on a logarithmic axis lies infinitely below the minimum.
double FromMin(bool log, float lo, float v) {
    if (!log) return (double)v - lo;
    if (!(v > 0)) return -HUGE_VAL;
    return std::log10((double)v) - std::log10((double)lo);
}

bool Fits16(int v) { return v >= -32768 && v <= 32767; }

// Lays d out for the rectangle; false (d unchanged) when it is too small or a field of the layout
// would not fit its 16 bits.
bool Layout(GWDIAGRAM* d, int left, int top, int right, int bottom) {
    const long long wl = (long long)right - left + 1, hl = (long long)bottom - top + 1;
    if (wl < kSmallest || hl < kSmallest || wl > 65536 || hl > 65536) return false;
    const int w = (int)wl, h = (int)hl;
    const int caption = h / 16, title = h / 20, label = h / 25;
    const int xBand = d->xLabelChars + (d->xLabelChars + 1) * (label / 2);
    const int yBand = d->yLabelChars + (d->yLabelChars + 1) * (label / 2);
    const int plotLeft = left + (title / 2) * 3 + yBand;
    const int plotTop = top + caption * 5 / 2;
    const int plotRight = right - (label / 2) * d->xLabelChars;
    const int plotBottom = bottom - (title / 2) * 3 - xBand;
    for (int v : {left, top, right, bottom, xBand, yBand, plotLeft, plotTop, plotRight, plotBottom})
        if (!Fits16(v)) return false;
    d->rectLeft = (int16_t)left;
    d->rectTop = (int16_t)top;
    d->rectRight = (int16_t)right;
    d->rectBottom = (int16_t)bottom;
    d->captionHeight = (int16_t)caption;
    d->titleHeight = (int16_t)title;
    d->labelHeight = (int16_t)label;
    d->captionMargin = (int16_t)(h / 100);
    d->xLabelBand = (int16_t)xBand;
    d->xLabelGap = (int16_t)(h / 200);
    d->yLabelGap = (int16_t)(w / 200);
    d->yLabelBand = (int16_t)yBand;
    d->penWidth = (int16_t)(w > 1500 ? w / 1000 : 1);
    d->plotLeft = (int16_t)plotLeft;
    d->plotTop = (int16_t)plotTop;
    d->plotRight = (int16_t)plotRight;
    d->plotBottom = (int16_t)plotBottom;
    d->xScale = Scale(plotRight - plotLeft, d->logX, d->xMin, d->xMax);
    d->yScale = Scale(plotBottom - plotTop, d->logY, d->yMin, d->yMax);
    return true;
}

void CopyTitle(char* field, size_t size, const char* text) {
    memset(field, 0, size);
    if (text && strlen(text) < size) memcpy(field, text, strlen(text));
}

// The ticks of one axis. The walk places a tick at device coordinate c: a label when asked, and
// a grid line depending on where c lies between the axis' near end (lo side for x, bottom for y)
// and its far end.
struct Axis {
    GWDIAGRAM* d;
    bool x;          // the x axis (else y)
    bool labels;     // tick labels wanted
    int nearEnd;     // x: plot left + 3; y: plot bottom - 3
    int farEnd;      // x: plot right - 3; y: plot top + 3

    int Map(double v) const { return x ? gwd_X(d, (float)v) : gwd_Y(d, (float)v); }
    bool Past(int c) const { return x ? c > farEnd : c < farEnd; }        // beyond the far end
    bool Inside(int c) const { return x ? c > nearEnd : c < nearEnd; }    // strictly past the near end
    bool Short(int c) const { return x ? c < nearEnd : c > nearEnd; }     // before the near end

    void Grid(int c) const {
        if (x) gwline(d->dc, c, d->plotTop, c, d->plotBottom);
        else gwline(d->dc, d->plotLeft, c, d->plotRight, c);
    }
    void Label(int c, double v, int xOffset) const {
        if (x) gwtxt(d->dc, c - d->labelHeight / 3, d->plotBottom + d->xLabelGap + xOffset, "%0.*f", d->xDecimals, v);
        else gwtxt(d->dc, d->plotLeft - d->yLabelGap, c + d->labelHeight / 2, "%0.*f", d->yDecimals, v);
    }

    // Multiples of the step from the first not below the minimum to half a step past the maximum.
    void WalkLinear(float lo, float hi, float step, int xOffset) const {
        double v = std::floor((double)lo / step + 0.5) * step;
        if (v < lo) v += step;
        do {
            int c = Map(v);
            if (labels) Label(c, v, xOffset);
            if (Past(c)) break;
            if (Inside(c)) Grid(c);
            v += step;
        } while (v <= (double)hi + step / 2);
    }

    // Decades: lines at 1.5 (in the first decade when it starts at 1) and 2..10 times each decade,
    // labels at 1, 2, 3, 5 and 10 times.
    void WalkDecades(float lo, float hi, int xOffset) const {
        double step = 1e8;
        while ((double)lo + (double)lo / 100 < step) step /= 10;
        int k = 1;
        while (k < 11 && k * step < 0.95 * lo) ++k;
        if (k > 1) --k;
        do {
            for (int i = k; i <= 10; ++i) {
                const double v = i * step;
                if (i == 2 && k == 1) {
                    int c = Map(1.5 * step);
                    if (Past(c)) break;
                    if (Inside(c)) Grid(c);
                }
                if (v < 0.98 * lo) continue;
                if (v > 1.02 * hi) break;
                int c = Map(v);
                if (labels && (i == 1 || i == 2 || i == 3 || i == 5 || i == 10)) Label(c, v, xOffset);
                if (Short(c)) continue;
                if (Past(c)) break;
                Grid(c);
            }
            k = 1;
            step *= 10;
        } while (step < hi);
    }
};

// A font of height -height turned 90 degrees anticlockwise, face "Arial"; null on failure.
HFONT TurnedFont(int height) {
    LOGFONTA lf{};
    lf.lfHeight = -height;
    lf.lfEscapement = 900;
    lf.lfWeight = 400;
    lf.lfCharSet = 0;
    strcpy(lf.lfFaceName, "Arial");
    return CreateFontIndirectA(&lf);
}

// Writes text at (x, y) with the font and alignment; nothing when the text is empty or the font
// is missing.
void Title(HDC dc, HFONT font, UINT align, int x, int y, const char* text, size_t size) {
    const size_t n = strnlen(text, size);
    if (!font || n == 0) {
        gwdeleteobject(font);
        return;
    }
    HGDIOBJ old = gwselectobject(dc, font);
    SetTextAlign(dc, align);
    TextOutA(dc, x, y, text, (int)n);
    gwselectobject(dc, old);
    gwdeleteobject(font);
}

// The caption, centred over the plot area, in the caption font. A caption that would leave the
// device rectangle there moves sideways just enough to stay inside it, and one wider than the
// rectangle is written in the font small enough to fit it, centred on it.
void Caption(const GWDIAGRAM* d, HDC dc) {
    const size_t n = strnlen(d->caption, sizeof d->caption);
    const int left = d->rectLeft, right = d->rectRight;
    int height = d->captionHeight, x = (d->plotLeft + d->plotRight) / 2;
    if (n > 0 && right > left) {
        HFONT probe = gwfont(d->captionHeight, 400, 0, 0, "Arial");
        HGDIOBJ old = gwselectobject(dc, probe);
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc, d->caption, (int)n, &size);
        gwselectobject(dc, old);
        gwdeleteobject(probe);
        if (size.cx > right - left) {
            height = std::max(1, (int)((long long)d->captionHeight * (right - left) / size.cx));
            x = (left + right) / 2;
        } else {
            x = std::min(std::max(x, left + (int)(size.cx / 2)), right - (int)((size.cx + 1) / 2));
        }
    }
    Title(dc, gwfont((short)height, 400, 0, 0, "Arial"), TA_CENTER | TA_TOP, x, d->rectTop + d->captionMargin,
          d->caption, sizeof d->caption);
}

}  // namespace

GWDIAGRAM* gwd_init(BYTE logX, BYTE logY, float xMin, float yMin, float xMax, float yMax, float xStep, float yStep,
                    short xLabelChars, short xDecimals, short yLabelChars, short yDecimals, const char* xTitle,
                    const char* yTitle, const char* caption) {
    if (!Walkable(logX, xMin, xMax, xStep) || !Walkable(logY, yMin, yMax, yStep)) {
        char text[200];
        snprintf(text, sizeof text, "gwd_init(): axis limits or step not drawable: x %g..%g step %g%s, y %g..%g step %g%s",
                 xMin, xMax, xStep, logX ? " log" : "", yMin, yMax, yStep, logY ? " log" : "");
        gwdrawhost_report(__FILE__, __LINE__, text);
        return nullptr;
    }
    GWDIAGRAM* d = static_cast<GWDIAGRAM*>(gwdrawhost_alloc(sizeof(GWDIAGRAM), 0));
    if (!d) return nullptr;
    memset(d, 0, sizeof *d);
    d->logX = logX;
    d->logY = logY;
    d->xMin = xMin;
    d->yMin = yMin;
    d->xMax = xMax;
    d->yMax = yMax;
    d->xStep = xStep;
    d->yStep = yStep;
    d->xLabelChars = xLabelChars;
    d->xDecimals = xDecimals;
    d->yLabelChars = yLabelChars;
    d->yDecimals = yDecimals;
    CopyTitle(d->xTitle, sizeof d->xTitle, xTitle);
    CopyTitle(d->yTitle, sizeof d->yTitle, yTitle);
    CopyTitle(d->caption, sizeof d->caption, caption);
    if (!Layout(d, 0, 0, kDefaultExtent, kDefaultExtent)) {
        gwdrawhost_report(__FILE__, __LINE__, "gwd_init(): the tick label lengths do not fit the diagram");
        gwdrawhost_free(d);
        return nullptr;
    }
    return d;
}

void gwd_resize(GWDIAGRAM* d, int left, int top, int right, int bottom) {
    if (d) Layout(d, left, top, right, bottom);
}

void gwd_resize_default(GWDIAGRAM* d) { gwd_resize(d, 0, 0, kDefaultExtent, kDefaultExtent); }

void gwd_release(GWDIAGRAM* d) { gwdrawhost_free(d); }

void gwd_getlimits(GWDIAGRAM* d, float* xMin, float* yMin, float* xMax, float* yMax) {
    if (!d) return;
    if (xMin) *xMin = d->xMin;
    if (yMin) *yMin = d->yMin;
    if (xMax) *xMax = d->xMax;
    if (yMax) *yMax = d->yMax;
}

void gwd_getrect(GWDIAGRAM* d, int* rect) {
    if (!d || !rect) return;
    rect[0] = d->plotLeft;
    rect[1] = d->plotTop;
    rect[2] = d->plotRight;
    rect[3] = d->plotBottom;
}

int gwd_X(GWDIAGRAM* d, float v) {
    if (!d) return 0;
    return ToDevice(d->plotLeft + FromMin(d->logX, d->xMin, v) * d->xScale);
}

int gwd_Y(GWDIAGRAM* d, float v) {
    if (!d) return 0;
    return ToDevice(d->plotBottom - FromMin(d->logY, d->yMin, v) * d->yScale);
}

void gwd_line(GWDIAGRAM* d, HDC dc, float x1, float y1, float x2, float y2) {
    if (!d) return;
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int X1 = gwd_X(d, x1), Y1 = gwd_Y(d, y1), X2 = gwd_X(d, x2), Y2 = gwd_Y(d, y2);
    const int left = d->plotLeft, top = d->plotTop, right = d->plotRight, bottom = d->plotBottom;
    if (X2 < left || X1 > right || std::min(Y1, Y2) > bottom || std::max(Y1, Y2) < top) return;
    if (X1 == X2) {
        Y1 = std::min(std::max(Y1, top), bottom);
        Y2 = std::min(std::max(Y2, top), bottom);
    } else {
        const float s = (float)((double)Y2 - Y1) / (float)((double)X2 - X1);
        // Each correction is truncated towards zero before it is applied, in this order.
        if (X1 < left) Y1 = ToDevice(Y1 + (double)ToDevice(((double)left - X1) * s)), X1 = left;
        if (X2 > right) Y2 = ToDevice(Y2 + (double)ToDevice(((double)right - X2) * s)), X2 = right;
        if (s != 0) {
            if (Y1 < top) X1 = ToDevice(X1 + (double)ToDevice(((double)top - Y1) / s)), Y1 = top;
            if (Y2 < top) X2 = ToDevice(X2 + (double)ToDevice(((double)top - Y2) / s)), Y2 = top;
            if (Y1 > bottom) X1 = ToDevice(X1 + (double)ToDevice(((double)bottom - Y1) / s)), Y1 = bottom;
            if (Y2 > bottom) X2 = ToDevice(X2 + (double)ToDevice(((double)bottom - Y2) / s)), Y2 = bottom;
        }
    }
    gwline(dc, X1, Y1, X2, Y2);
}

void gwd_draw(GWDIAGRAM* d, HDC dc, BYTE xLabels, BYTE yLabels) {
    if (!d || !dc) return;
    d->dc = dc;
    const int L = d->plotLeft, T = d->plotTop, R = d->plotRight, B = d->plotBottom;
    HPEN pen = CreatePen(PS_SOLID, d->penWidth, RGB(0, 0, 0));
    HGDIOBJ oldPen = gwselectobject(dc, pen);

    gwline(dc, L, T, R, T);
    gwline(dc, R, T, R, B);
    gwline(dc, R, B, L, B);
    gwline(dc, L, B, L, T);

    Caption(d, dc);
    Title(dc, gwfont(d->titleHeight, 400, 0, 0, "Arial"), TA_CENTER | TA_TOP, (L + R) / 2, B + d->xLabelBand,
          d->xTitle, sizeof d->xTitle);
    Title(dc, TurnedFont(d->titleHeight), TA_CENTER | TA_BOTTOM, L - d->yLabelBand, (T + B) / 2, d->yTitle,
          sizeof d->yTitle);

    // X ticks: labels turned to run upwards, pushed down by the length of the longest label.
    HFONT xFont = TurnedFont(d->labelHeight);
    HGDIOBJ oldFont = gwselectobject(dc, xFont);
    SetTextAlign(dc, TA_RIGHT | TA_TOP);
    char longest[64];
    int n = snprintf(longest, sizeof longest, "%.*f", d->xDecimals, d->xMax);
    const int offset = (n < 0 ? 0 : std::min(n, (int)sizeof longest - 1)) * d->labelHeight / 6;
    if (WalkableX(d)) {
        Axis x{d, true, xLabels != 0, L + 3, R - 3};
        if (d->logX) x.WalkDecades(d->xMin, d->xMax, offset);
        else x.WalkLinear(d->xMin, d->xMax, d->xStep, offset);
    }
    if (xFont) {
        gwselectobject(dc, oldFont);
        gwdeleteobject(xFont);
    }

    HFONT yFont = gwfont(d->labelHeight, 400, 0, 0, "Arial");
    oldFont = gwselectobject(dc, yFont);
    SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
    if (WalkableY(d)) {
        Axis y{d, false, yLabels != 0, B - 3, T + 3};
        if (d->logY) y.WalkDecades(d->yMin, d->yMax, 0);
        else y.WalkLinear(d->yMin, d->yMax, d->yStep, 0);
    }
    if (yFont) {
        gwselectobject(dc, oldFont);
        gwdeleteobject(yFont);
    }

    gwselectobject(dc, oldPen);
    gwdeleteobject(pen);
}
