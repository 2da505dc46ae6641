// The sound drawings of the pressure-drop diagram: where the product reaches given A-weighted
// sound pressure levels, as marks on its single pressure curve or as smooth curves of equal level
// across its damper positions or airflows, found by searching the interpolated sound of its rows.
#include "dpdiagram.h"

#include "PLib/gwcurve.h"
#include "PLib/gwgdi.h"
#include "calc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace zrd114 {
namespace {

float RowLevel(const zrdgsoundrowtype& row) { return zrca_LpA(row.bands); }

// The level of the sound interpolated (or extrapolated) at v between rows a and b.
float LevelAt(const zrdgsoundrowtype& a, const zrdgsoundrowtype& b, float v) {
    float bands[8];
    for (int i = 0; i < 8; ++i) bands[i] = zrca_loglin_interp(a.value, b.value, v, a.bands[i], b.bands[i]);
    return zrca_LpA(bands);
}

float Bisect(const zrdgsoundrowtype& a, const zrdgsoundrowtype& b, float level, float lo, float hi) {
    for (int step = 0; step < 1002; ++step) {
        const float mid = (lo + hi) / 2;
        const float at = LevelAt(a, b, mid);
        if (std::fabs(level - at) < 0.1f) return mid;
        if (at <= level)
            lo = mid;
        else
            hi = mid;
    }
    return 0;
}

// The working rows of the sound rows with the parameters' corrections; empty when a row has no
// airflow or pressure, which ends the sound drawing.
std::vector<zrdgsoundrowtype> WorkingRows(bool pressureKey) {
    const zrdgdiagramtype& s = Dp();
    std::vector<zrdgsoundrowtype> rows;
    for (int i = 0; i < Count(s.fd.nsound, ZR_MAXSOUND); ++i) {
        const zrsoundtype& in = s.fd.sound[i];
        const float q = in.q, p = DpCorrected(q, in.dp);
        if (q < 1e-6f || p < 1e-6f) return {};
        zrdgsoundrowtype row{0, p / (q * q), pressureKey ? p : q, {}};
        for (int b = 0; b < 8; ++b) row.bands[b] = in.lw[b];
        zrca_param_lwcorr(&s.fd, row.bands);
        rows.push_back(row);
    }
    return rows;
}

// The label text of a level: with the sound label for the first one labelled.
void LevelText(DiagramLabels* labels, int x, int y, float level, bool* first) {
    const char* label = Dp().lpalabel;
    char text[80];
    if (*first && label[0])
        std::snprintf(text, sizeof text, "%0.0f %s", level, label);
    else
        std::snprintf(text, sizeof text, "%0.0f", level);
    labels->Text(x, y, text);
    *first = false;
}

// The drawing tools of the sound levels selected for a drawing, and given back after it.
class SoundPens {
public:
    SoundPens(HDC dc, bool brush) : dc_(dc) {
        const zrdgdiagramtype& s = Dp();
        pen_ = gwselectobject(dc, s.tools.red);
        brush_ = brush ? gwselectobject(dc, GetStockObject(LTGRAY_BRUSH)) : nullptr;
        font_ = gwselectobject(dc, s.tools.font);
        colour_ = SetTextColor(dc, RGB(255, 0, 0));
        SetTextAlign(dc, TA_TOP | TA_LEFT);
    }
    ~SoundPens() {
        gwselectobject(dc_, pen_);
        gwselectobject(dc_, brush_);
        gwselectobject(dc_, font_);
        SetTextColor(dc_, colour_);
    }
    SoundPens(const SoundPens&) = delete;
    SoundPens& operator=(const SoundPens&) = delete;

private:
    HDC dc_;
    HGDIOBJ pen_, brush_, font_;
    COLORREF colour_;
};

}  // namespace

std::vector<int> CurveLevels(float lowest, float highest) {
    const int low = std::max(25, static_cast<int>(std::floor(lowest / 5)) * 5);
    const int high = std::min(60, std::max(low + 5, static_cast<int>(std::ceil(highest / 5)) * 5));
    const int step = high - low <= 20 ? 5 : 10;
    std::vector<int> levels;
    for (int level = low; levels.size() < 10 && level <= high; level += step) levels.push_back(level);
    return levels;
}

float zrdg_find_level(const zrdgsoundrowtype* rows, int count, float level, int key) {
    int j = 0;
    while (j < count && rows[j].key != key) ++j;
    if (j >= count) return 0;
    int jj = j;
    while (jj + 1 < count && rows[jj + 1].key == key) ++jj;
    if (j == jj) return 0;
    while (j < jj - 1 && RowLevel(rows[j + 1]) < level) ++j;
    const zrdgsoundrowtype &a = rows[j], &b = rows[j + 1];
    if (level <= RowLevel(a)) {
        float hi = a.value, lo = a.value;
        for (;;) {
            lo *= 0.1f;
            if (LevelAt(a, b, lo) < level) return Bisect(a, b, level, lo, hi);
            hi = lo;
            if (lo < 0.01f) return 0;
        }
    }
    if (RowLevel(b) < level) {
        float lo = b.value, hi = b.value;
        for (;;) {
            hi *= 2;
            if (LevelAt(a, b, hi) > level) return Bisect(a, b, level, lo, hi);
            lo = hi;
            if (hi > 20000) return 0;
        }
    }
    return Bisect(a, b, level, a.value, b.value);
}

void DrawLpAMarks(HDC dc, DiagramLabels* labels) {
    const zrdgdiagramtype& s = Dp();
    const bool floating = s.fd.datatype == 12;
    const std::vector<zrdgsoundrowtype> rows = WorkingRows(!floating);
    if (rows.empty()) return;
    SoundPens pens(dc, true);
    bool first = true;
    for (float level : {25.0f, 30.0f, 35.0f, 40.0f}) {
        const float v = zrdg_find_level(rows.data(), static_cast<int>(rows.size()), level, 0);
        if (v < 0.0001f) continue;
        float q, p;
        if (floating) {
            q = v;
            p = zrca_floating_dp(&s.fd, q);
        } else {
            p = v;
            q = std::sqrt(p / rows[0].k);
        }
        if (!(s.xmin <= q && q <= s.xmax && s.ymin <= p && p <= s.ymax)) continue;
        const float y = zrdg_static_dp(q, floating ? p : rows[0].k * q * q);
        const int x = DpX(q), yy = DpY(y);
        gwcircle(dc, x, yy, s.width / 100);
        LevelText(labels, x + s.width / 100, yy, level, &first);
    }
}

void DrawLpACurves(HDC dc, DiagramLabels* labels) {
    const zrdgdiagramtype& s = Dp();
    const bool byAirflow = s.fd.datatype == 30;
    std::vector<zrdgsoundrowtype> rows = WorkingRows(true);
    if (rows.empty()) return;
    float lowest = 999.9f, highest = -999.9f;
    for (const zrdgsoundrowtype& row : rows) {
        lowest = std::min(lowest, RowLevel(row));
        highest = std::max(highest, RowLevel(row));
    }
    // Groups of rows along one damper curve (k within a tenth) or at one airflow (within 0.1 l/s).
    struct Group {
        float k, q;
        int rows;
    };
    std::vector<Group> groups;
    for (size_t i = 0; i < rows.size(); ++i) {
        const float q = s.fd.sound[i].q;
        bool start = groups.empty();
        if (!start && groups.size() < 20) {
            const Group& g = groups.back();
            start = byAirflow ? std::fabs(q - g.q) > 0.1f : std::fabs(rows[i].k - g.k) > 0.1f * g.k;
        }
        if (start) {
            if (!byAirflow && !groups.empty() && groups.back().rows == 1) return;
            groups.push_back({rows[i].k, q, 0});
        }
        ++groups.back().rows;
        rows[i].key = static_cast<int16_t>(groups.size() - 1);
    }
    SoundPens pens(dc, false);
    bool first = true;
    std::vector<gwpoint2Dtype> points(groups.size());
    for (int level : CurveLevels(lowest, highest)) {
        bool found = true;
        for (size_t g = 0; g < groups.size() && found; ++g) {
            const float p = zrdg_find_level(rows.data(), static_cast<int>(rows.size()), static_cast<float>(level),
                                      static_cast<int>(g));
            found = p >= 0.0001f;
            const float q = byAirflow ? groups[g].q : std::sqrt(p / groups[g].k);
            points[g] = {q, zrdg_static_dp(q, p)};
        }
        if (!found) continue;
        if (gwc_create(static_cast<int>(points.size()), points.data(), 1, 1, s.resolution) != 0) return;
        float x0, y0, x1, y1;
        if (gwc_first(&x0, &y0)) {
            while (gwc_next(&x1, &y1)) {
                DpLine(dc, x0, y0, x1, y1);
                x0 = x1;
                y0 = y1;
            }
        }
        gwc_release();
        // The label at the last point inside the plot, else (damper curves) at the first.
        auto inside = [&](const gwpoint2Dtype& pt) {
            return (byAirflow || pt.x < s.xmax) && s.ymin < pt.y && pt.y < s.ymax;
        };
        const gwpoint2Dtype* at = inside(points.back()) ? &points.back()
                                  : !byAirflow && inside(points.front()) ? &points.front()
                                                                        : nullptr;
        if (at) LevelText(labels, DpX(at->x) + s.width / 200, DpY(at->y), static_cast<float>(level), &first);
    }
}

}  // namespace zrd114
