// The pressure-drop and sound diagram: its state and settings, loading a product's flow data
// into logarithmic airflow and pressure axes, the pressure curves by data type, the operating
// point, the window class "ZRDDGR", the size list and the parameter combo box. Like the
// throw-length diagram it may be drawn on several threads at once, so each thread has a diagram,
// and its parameter slots, of its own.
#include "dpdiagram.h"

#include "PLib/gwgdi.h"
#include "calc.h"
#include "gw.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace zrd114 {
namespace {

// Keeps one pressure-drop diagram per thread and draws it from a product's flow data. Start clears
// the state, the setters fill in units, titles and operating point, and zrdg_initdiagramdata loads
// a record and builds the axes from its limits. Drawing then reads the axis limits back, draws the
// grid, the curves for the data type, the sound marks or curves and last the operating point.
// Airflows and pressures stay in l/s (or m/s for velocity data) and Pa throughout; the unit
// factors are applied only on the way to the axes.
thread_local zrdgdiagramtype state;
// Kept outside state, so the slots outlive Start and may be filled before zrdg_init.
thread_local ParameterSlots zrdg_parameters;
// The module instances "ZRDDGR" was registered for, for the whole process.
std::mutex registration;
HINSTANCE instances[10];
int ninstances = 0;

int RegisterClassFor(HINSTANCE instance) {
    if (!instance) instance = ModuleHandle();
    std::lock_guard<std::mutex> lock(registration);
    for (int i = 0; i < ninstances; ++i)
        if (instances[i] == instance) return 0;
    // An instance beyond the tenth is not remembered, so its registration is tried again at each
    // start; Start does not look at the result.
    if (ninstances < 10) instances[ninstances++] = instance;
    return RegisterPictureClass("ZRDDGR", zrdg_diagram_proc, instance);
}

void Start(HINSTANCE instance, vdfilehandle db) {
    // This drops the descriptor, family and tools of an earlier diagram without freeing them, so
    // zrdg_release and zrdg_destroy_drawing_tools must come first. It also clears units, labels
    // and title, so those setters belong after the init call.
    std::memset(&state, 0, sizeof state);
    RegisterClassFor(instance);
    zrfm_init(&state.family);
    state.db = db;
    state.opened = true;
    state.width = state.height = 10000;
    state.resolution = 2;
    state.xfactor = state.yfactor = 1.0f;
}

void UpdateLimits() {
    // The layout works in axis units, the curves in l/s and Pa: with factor 3.6 an axis end of 360
    // m3/h becomes 100 l/s. The curve functions depend on these limits, so this runs before them
    // at each drawing.
    gwd_getlimits(state.descriptor, &state.xmin, &state.ymin, &state.xmax, &state.ymax);
    state.xmin /= state.xfactor;
    state.xmax /= state.xfactor;
    state.ymin /= state.yfactor;
    state.ymax /= state.yfactor;
}

// Types 10 and 11: the curve p = k q^2 through the single point.
void DrawSinglePoint(HDC dc) {
    const float q1 = state.fd.kpoint.q;
    if (q1 <= 1e-5f) return;
    // A point of 100 l/s and 20 Pa gives k = 0.002, so 5 Pa at 50 l/s and 80 Pa at 200 l/s.
    const float k = DpCorrected(q1, state.fd.kpoint.dp) / (q1 * q1);
    float y1 = k * state.xmin * state.xmin, y2 = k * state.xmax * state.xmax;
    // Written as a negation so that a NaN pressure also ends here.
    if (!(y1 <= state.ymax && y2 >= state.ymin)) return;
    y1 = zrdg_static_dp(state.xmin, y1);
    y2 = zrdg_static_dp(state.xmax, y2);
    HGDIOBJ old = gwselectobject(dc, state.tools.black);
    // Two ends are enough: the curve is straight on logarithmic axes, and the static-pressure term
    // grows with q^2 as well.
    DpLine(dc, state.xmin, y1, state.xmax, y2);
    gwselectobject(dc, old);
}

// Type 12: the line through the pressure points, continued as p = k q^2 to both axis ends.
void DrawPoints(HDC dc) {
    const zrflowdatatype& fd = state.fd;
    // The caller has checked that there is at least one point; the accesses to point 0 and point n
    // - 1 below rely on it.
    const int n = Count(fd.nqvdppoints, ZR_MAXQVDP);
    // One point with a near-zero airflow or pressure suppresses the whole curve, since k divides
    // by q^2 and a logarithmic axis has no place for 0.
    for (int i = 0; i < n; ++i)
        if (fd.qvdppoints[i].q < 1e-5f || fd.qvdppoints[i].dp < 1e-5f) return;
    HGDIOBJ old = gwselectobject(dc, state.tools.black);
    auto at = [&](int i) {
        const float q = fd.qvdppoints[i].q;
        return zrdg_static_dp(q, DpCorrected(q, fd.qvdppoints[i].dp));
    };
    // Joins axis position x to point i along the parabola through that point. The static
    // conversion comes after k is formed, separately for each end, because it depends on the
    // airflow.
    auto end = [&](int i, float x) {
        const float q = fd.qvdppoints[i].q;
        const float k = DpCorrected(q, fd.qvdppoints[i].dp) / (q * q);
        DpLine(dc, x, zrdg_static_dp(x, k * x * x), q, at(i));
    };
    // The first point is taken as the lowest airflow and the last as the highest, so the points
    // must be stored in ascending order.
    if (fd.qvdppoints[0].q > state.xmin) end(0, state.xmin);
    for (int i = 0; i + 1 < n; ++i) DpLine(dc, fd.qvdppoints[i].q, at(i), fd.qvdppoints[i + 1].q, at(i + 1));
    if (fd.qvdppoints[n - 1].q < state.xmax) end(n - 1, state.xmax);
    gwselectobject(dc, old);
}

// Types 20 and 22: one line p = k q^2 for each damper position, labelled where it leaves the plot.
void DrawDamperCurves(HDC dc, DiagramLabels* labels) {
    const zrflowdatatype& fd = state.fd;
    HGDIOBJ oldFont = gwselectobject(dc, state.tools.font);
    HGDIOBJ oldPen = gwselectobject(dc, state.tools.black);
    for (int i = 0; i < Count(fd.ndamper, ZR_MAXDAMPER); ++i) {
        const zrdampertype& row = fd.damper[i];
        if (row.q <= 1e-6f) continue;
        // Here the static conversion goes into k itself, which works because its term is also
        // proportional to q^2.
        const float k = zrdg_static_dp(row.q, DpCorrected(row.q, row.dp)) / (row.q * row.q);
        // A static pressure of 0 or below gives no line, and the square roots below need a
        // positive k.
        if (!(k > 0)) continue;
        // The airflows where the line meets the bottom and the top of the plot: with k = 0.002 and
        // 5 to 500 Pa, 50 and 500 l/s.
        const float x1 = std::sqrt(state.ymin / k), x2 = std::sqrt(state.ymax / k);
        // Position 2 is drawn black and numbered; 2.5 is drawn grey and, unless it is the first
        // row, gets no number.
        const bool whole = row.position - std::floor(row.position) < 0.001f;
        gwselectobject(dc, whole ? state.tools.black : state.tools.grey);
        DpLine(dc, x1, state.ymin, x2, state.ymax);
        // The line passes wholly to the right of the plot, so there is no edge to label.
        if (x1 > state.xmax) continue;
        int x, y;
        // A line that leaves through the right side, or within the last 2 % of the top, is
        // labelled beside the plot at its height there; the others are labelled above the top
        // edge.
        if (x2 >= 0.98f * state.xmax) {
            SetTextAlign(dc, TA_BOTTOM | TA_LEFT);
            x = DpX(state.xmax) + state.width / 200;
            y = DpY(k * state.xmax * state.xmax) + state.height / 50;
        } else {
            SetTextAlign(dc, TA_BOTTOM | TA_CENTER);
            x = DpX(x2);
            y = DpY(state.ymax) - state.height / 500;
        }
        char text[80];
        // The first row carries the damper label in front of its number, so its text is
        // right-aligned to end at the line.
        if (i == 0) {
            SetTextAlign(dc, TA_BOTTOM | TA_RIGHT);
            std::snprintf(text, sizeof text, "%s %0.0f", state.damperlabel, row.position);
            labels->Text(x, y, text);
        } else if (whole) {
            std::snprintf(text, sizeof text, "%0.0f", row.position);
            labels->Text(x, y, text);
        }
    }
    gwselectobject(dc, oldPen);
    gwselectobject(dc, oldFont);
}

// Three circles about the operating point inside the plot, else a vertical line at its airflow.
void DrawOperationPoint(HDC dc) {
    const float q = state.opq, p = state.opdp;
    // Without an airflow inside the axis nothing is drawn; a pressure outside its axis, such as 0,
    // still gets the vertical line.
    if (!(state.xmin < q && q < state.xmax)) return;
    HGDIOBJ old = gwselectobject(dc, state.tools.blue);
    if (state.ymin < p && p < state.ymax) {
        // At the default width of 10000 the radii are 200, 100 and 50.
        int r = state.width / 50;
        for (int i = 0; i < 3; ++i, r /= 2) gwcircle(dc, DpX(q), DpY(p), r);
    } else {
        DpLine(dc, q, state.ymin, q, state.ymax);
    }
    gwselectobject(dc, old);
}

// The tools made here are destroyed by zrdg_diagram_proc after the painting.
void DrawState(HDC dc) {
    zrdg_create_drawing_tools();
    zrdg_draw_diagram(dc);
}

}  // namespace

const zrdgpressureunit kPressureUnit[kPressureUnits] = {{"[Pa]", 1.0f}, {"[kPa]", 0.001f}, {"[\"WC]", 0.00401463f}};

zrdgdiagramtype& Dp() { return state; }

// Takes l/s (m/s for velocity data) and needs a loaded diagram, as do DpY and DpLine.
int DpX(float q) { return gwd_X(state.descriptor, state.xfactor * q); }
int DpY(float p) { return gwd_Y(state.descriptor, state.yfactor * p); }

void DpLine(HDC dc, float q1, float p1, float q2, float p2) {
    gwd_line(state.descriptor, dc, state.xfactor * q1, state.yfactor * p1, state.xfactor * q2, state.yfactor * p2);
}

// Works on its own copy of p, so the loaded flow data keeps its uncorrected pressure.
float DpCorrected(float q, float p) {
    zrca_param_dpcorr(&state.fd, q, &p);
    return p;
}

// Turns a total pressure into a static one when that type is set, by 0.6 v^2: taken off for
// classes ASD and CCB, added for AED, left out for others. With 100 l/s through 0.02 m2, v is 5
// m/s and the term 15 Pa, so 40 Pa becomes 25 or 55.
float zrdg_static_dp(float q, float p) {
    if (state.dptype != 1) return p;
    float sign;
    if (std::memcmp(state.fd.classid, "ASD", 3) == 0 || std::memcmp(state.fd.classid, "CCB", 3) == 0)
        sign = -1;
    else if (std::memcmp(state.fd.classid, "AED", 3) == 0)
        sign = 1;
    else
        return p;
    float v = q;
    // For velocity data q already is the velocity; otherwise an area near 0 leaves the pressure
    // unchanged instead of dividing by it.
    if (!state.fd.velocity) {
        if (state.fd.area < 1e-9f) return p;
        v = (q / 1000) / state.fd.area;
    }
    return p + sign * 0.6f * v * v;
}

}  // namespace zrd114

using namespace zrd114;

ZRAPI int16_t zrdg_init(HINSTANCE instance, vdfilehandle db, const BYTE* record, int16_t listid, float airflow,
                        float pressure) {
    Start(instance, db);
    // Only the pointer is kept, and zrdg_fillsizeLB uses it later, so the caller must keep the
    // record until then.
    state.record = record;
    state.listid = listid;
    state.opq = airflow;
    state.opdp = pressure;
    RecordClass(db, record, state.classid);
    // With a list the load waits until zrdg_update_from_list finds a chosen size. The return value
    // is 0 even when this load fails.
    if (listid == 0 && record) zrdg_initdiagramdata(record);
    return 0;
}

ZRAPI int16_t zrdg_init_empty(HINSTANCE instance, vdfilehandle db) {
    Start(instance, db);
    return 0;
}

ZRAPI void zrdg_set_vd(vdfilehandle db) {
    state.db = db;
    state.opened = true;
}

ZRAPI void zrdg_set_parameter(const char* name, const char* value) {
    SetParameter(&zrdg_parameters, name, value, nullptr);
}
ZRAPI void zrdg_reset_parameters() { std::memset(&zrdg_parameters, 0, sizeof zrdg_parameters); }

ZRAPI void zrdg_set_LpA_label(const char* text) { CutText(state.lpalabel, text, 49); }
ZRAPI void zrdg_set_damperpos_label(const char* text) { CutText(state.damperlabel, text, 49); }
ZRAPI void zrdg_set_title(const char* text) { CutText(state.title, text, 79); }
// The axis title is chosen at load time while the curves read the type at each drawing, so set it
// before loading.
ZRAPI void zrdg_set_dptype(int32_t type) { state.dptype = type == 1 ? 1 : 0; }

// The per-metre units 5 and 6 are refused and the former unit stays. The factor changes at once
// but the axes only at the next load, so a load must follow; the same holds for zrdg_set_yunit.
ZRAPI void zrdg_set_xunit(int16_t code) {
    if (code < 0 || code > 4) return;
    state.xunit = code;
    state.xfactor = kAirflowUnit[code].factor;
}

ZRAPI void zrdg_set_yunit(int16_t code) {
    if (code < 0 || code >= kPressureUnits) return;
    state.yunit = code;
    state.yfactor = kPressureUnit[code].factor;
}

ZRAPI void zrdg_set_operation_point(float airflow, float pressure) {
    state.opq = airflow;
    state.opdp = pressure;
}

// Rounds down to an even level: 5 becomes 4 and 1 becomes 0.
ZRAPI void zrdg_setcurveresolution(int32_t level) { state.resolution = level / 2 * 2; }

ZRAPI int16_t zrdg_initdiagramdata(const BYTE* record) {
    // Cleared first, so that each early return below leaves a diagram that draws nothing.
    state.drawable = 0;
    state.error = 0;
    gwd_release(state.descriptor);
    state.descriptor = nullptr;
    // Without a database given, handle 0 would be whatever file the engine opened first.
    if (!record || !state.opened) return -1;
    // A title that was set takes the place of the product code.
    if (state.title[0])
        std::memcpy(state.caption, state.title, sizeof state.caption);
    else
        zrdf_copyproductcode(state.db, record, state.caption, sizeof state.caption);
    zrca_load_flowdata(static_cast<uint16_t>(state.db), record, &state.fd);
    // The load fills the flow data anew, so the stored parameters must be applied after it.
    ApplyParameters(zrdg_parameters, &state.fd);
    zrca_check_end_reflection(&state.fd);
    const zrconntype& c = state.fd.conn;
    // Logarithmic axes need minima above 0 and maxima above the minima; the negated comparisons
    // reject NaN too.
    if (state.fd.nconn < 1 || !(c.qmin > 0) || !(c.dpmin > 0) || !(c.qmax > c.qmin) || !(c.dpmax > c.dpmin)) {
        state.error = -1;
        return -1;
    }
    const bool velocity = state.fd.datatype == 11 || state.fd.datatype == 22;
    const char* xtitle = velocity ? "v [m/s]" : kAirflowUnit[state.xunit].title;
    // Velocity data ignores the chosen airflow unit, but xunit is kept and its factor returns with
    // the next airflow product.
    state.xfactor = velocity ? 1.0f : kAirflowUnit[state.xunit].factor;
    zrdg_set_yunit(state.yunit);
    char ytitle[20];
    std::snprintf(ytitle, sizeof ytitle, "%s%s", state.dptype == 1 ? "dpst " : "dpt ", kPressureUnit[state.yunit].title);
    int16_t xw, xd, yw, yd;
    // The minimum is formatted in the axis unit: 50 Pa on a kPa axis is 0.05 and gets two
    // decimals.
    zrdg_label_format(state.xfactor * c.qmin, &xw, &xd);
    zrdg_label_format(state.yfactor * c.dpmin, &yw, &yd);
    state.descriptor = gwd_init(1, 1, state.xfactor * c.qmin, state.yfactor * c.dpmin, state.xfactor * c.qmax,
                                state.yfactor * c.dpmax, 0, 0, xw, xd, yw, yd, xtitle, ytitle, state.caption);
    if (!state.descriptor) {
        state.error = -1;
        return -1;
    }
    state.drawable = 1;
    return 0;
}

ZRAPI void zrdg_resize(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    ResizeDiagram(state.descriptor, &state.width, &state.height, left, top, right, bottom);
}

ZRAPI void zrdg_resize_default() { ResizeDiagramDefault(state.descriptor, &state.width, &state.height); }

ZRAPI void zrdg_create_drawing_tools() { CreateDiagramTools(&state.tools, state.height, true); }
ZRAPI void zrdg_destroy_drawing_tools() { DestroyDiagramTools(&state.tools); }

ZRAPI void zrdg_draw_diagram(HDC dc) {
    // A caller that draws without the window must have called zrdg_create_drawing_tools before
    // this.
    if (!state.drawable || !state.descriptor) return;
    UpdateLimits();
    gwd_draw(state.descriptor, dc, 1, 1);
    const zrflowdatatype& fd = state.fd;
    // One label object serves both the damper curves and the sound curves.
    DiagramLabels labels(dc);
    switch (fd.datatype) {
    case 10:
    case 11:
        if (fd.nkpoint > 0) DrawSinglePoint(dc);
        break;
    case 12:
        if (fd.nqvdppoints > 0) DrawPoints(dc);
        break;
    case 20:
    case 22:
        if (fd.ndamper > 0) DrawDamperCurves(dc, &labels);
        break;
    default:
        break;
    }
    if (fd.nsound > 0) {
        // Type 30 has no pressure curve in the switch above, so only its sound curves appear.
        switch (fd.datatype) {
        case 10:
        case 11: DrawLpAMarks(dc, &labels); break;
        // The marks stand on the point curve, so they need its points (the single point is
        // never loaded for point data).
        case 12:
            if (fd.nqvdppoints > 0) DrawLpAMarks(dc, &labels);
            break;
        case 20:
        case 22:
        case 30: DrawLpACurves(dc, &labels); break;
        default: break;
        }
    }
    DrawOperationPoint(dc);
}

ZRAPI LRESULT CALLBACK zrdg_diagram_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Without a usable diagram the default procedure takes WM_PAINT and validates the window, so
    // Windows does not keep repeating the message. The state is the thread's own, so a window
    // shows the diagram loaded on the thread that created it.
    if (message != WM_PAINT || !state.descriptor || state.error != 0)
        return DefWindowProcA(window, message, wparam, lparam);
    PaintDiagramWindow(window, DrawState);
    zrdg_destroy_drawing_tools();
    return 0;
}

// The pens and font are not freed here, and the parameter slots keep their values.
ZRAPI void zrdg_release() {
    zrfm_release(&state.family);
    gwd_release(state.descriptor);
    state.descriptor = nullptr;
    state.drawable = 0;
}

// Hands over the family that zrdg_update_from_list later passes to SelectedSize, so the list is
// filled before a choice is read.
ZRAPI void zrdg_fillsizeLB(HWND dialog) { FillSizeList(dialog, state.listid, state.db, state.record, &state.family); }

ZRAPI int zrdg_fill_size_list(HWND dialog, int listid, vdfilehandle db, const BYTE* record, zrfamilytype* family) {
    return FillSizeList(dialog, listid, db, record, family);
}

ZRAPI vdrecord zrdg_selected_size(HWND dialog, int listid, vdfilehandle db, const zrfamilytype* family) {
    char classid[8] = {};  // the family's class, terminated
    std::memcpy(classid, family->classid, sizeof family->classid);
    return SelectedSize(dialog, listid, db, classid, *family);
}

ZRAPI void zrdg_update_from_list(HWND dialog) {
    vdrecord rec = SelectedSize(dialog, state.listid, state.db, state.classid, state.family);
    // With no size selected the present diagram stays as it is.
    if (!rec) return;
    state.error = 0;
    zrdg_initdiagramdata(rec);
    // The record is released right after loading, so it is not stored in state.record.
    vdreleaserec(rec);
}

ZRAPI int zrdg_fill_parameter_combo(HWND dialog, int32_t id, int32_t) {
    gwCBreset(dialog, id);
    // Values chosen for the former product must not reach the next load.
    zrdg_reset_parameters();
    return AddParameterValues(dialog, id, state.fd);
}

ZRAPI int zrdg_update_parameter_combo(HWND dialog, int32_t id) {
    char text[64];
    const int index = gwCBgettext(dialog, id, -1, text, sizeof text);
    if (index < 0) return index;
    // The value goes straight into the loaded flow data, not into a slot: the next drawing uses it
    // with unchanged axes, and the next load discards it.
    for (zrparamtype& p : state.fd.param)
        if (p.name[0]) return zrca_param_setvalue(&state.fd, p.name, text);
    return 0;
}
