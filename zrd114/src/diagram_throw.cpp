// The throw-length diagram: airflow against the throw length to 0.2 m/s on logarithmic axes, the
// product's throw curve L = c q^n (the curve of the selected setting where the product has
// several) and the operating point on it. Web requests draw these diagrams on several threads
// at once, so each thread has a diagram, and its parameter slots, of its own.
#include "diagram.h"

#include "PLib/gwgdi.h"
#include "calc.h"
#include "gw.h"

#include <cmath>
#include <cstring>
#include <mutex>

namespace zrd114 {
namespace {

// Everything one thread's diagram needs between calls. The init functions clear and seed it,
// L2dg_initdiagramdata fills fd and builds the descriptor, and drawing reads both back. Airflows
// are held in the unit of the product data, and xfactor is applied only on the way to the
// descriptor.
struct L2dgdiagramtype {
    zrfamilytype family;
    // The caller's pointer, stored without a copy, so the record must stay valid as long as
    // L2dg_fillsizeLB may be called.
    const BYTE* record;
    DiagramTools tools;
    // Null until a load succeeds and again after a failed one; drawing and painting test it first.
    GWDIAGRAM* descriptor;
    vdfilehandle db;
    bool opened;                  // a database was given (init, init_empty)
    zrflowdatatype fd;
    char classid[8];
    char caption[80];
    char title[80];
    char damperlabel[50];
    int16_t listid;
    // Set to -1 when the ranges or the descriptor fail, which stops window painting until a new
    // size is selected.
    int16_t error;
    float opq, opl;
    int32_t width, height;
    int32_t resolution;
    int16_t xunit;
    float xfactor;
    float xmin, xmax, ymin, ymax;
};

// The parameter slots and the selected throw-curve value (at most 9 characters).
struct ThrowParameters {
    ParameterSlots slots;
    char curve[10];
};

// Kept apart from the parameters so that the init functions can zero it and leave parameters set
// earlier in force.
thread_local L2dgdiagramtype state;
thread_local ThrowParameters zrdg_parameters;

// "ZRDDGRL02" is registered once per process, by the first init.
std::mutex registration;
bool registered = false;

// The window class belongs to the process while the diagram state belongs to a thread, so the flag
// needs the lock: of several threads starting together, one registers and the others get 0.
int RegisterOnce(HINSTANCE instance) {
    std::lock_guard<std::mutex> lock(registration);
    if (registered) return 0;
    registered = true;
    return RegisterPictureClass("ZRDDGRL02", L2dg_diagram_proc, instance);
}

// Must follow the memset of the state, which would otherwise wipe these defaults. The size of
// 10000 by 10000 holds until a resize, and opened lets L2dg_initdiagramdata proceed.
void Start(vdfilehandle db) {
    zrfm_init(&state.family);
    state.db = db;
    state.opened = true;
    state.width = state.height = 10000;
    state.resolution = 2;
    state.xfactor = 1.0f;
}

// The descriptor's x axis is in the displayed unit, hence the factor here and in Line; throw
// lengths need none.
int X(float q) { return gwd_X(state.descriptor, state.xfactor * q); }
int Y(float l) { return gwd_Y(state.descriptor, l); }
void Line(HDC dc, float q1, float l1, float q2, float l2) {
    gwd_line(state.descriptor, dc, state.xfactor * q1, l1, state.xfactor * q2, l2);
}

float Corrected(float l) {
    zrca_param_l2corr(&state.fd, &l);
    return l;
}

// The throw curve through the points, labelled at its right end; the operating point moves onto it.
void L2dg_draw_throw_curve(HDC dc, const qvl02pointstype* points, int n, const char* label) {
    float e, c;
    if (zrca_L2_factors(points, n, &e, &c) != 0) return;
    HGDIOBJ brush = gwselectobject(dc, GetStockObject(LTGRAY_BRUSH));
    HGDIOBJ font = gwselectobject(dc, state.tools.font);
    HGDIOBJ pen = gwselectobject(dc, state.tools.red);
    // Replaces the throw length given to L2dg_init by the one on the curve, so DrawOperationPoint
    // has to run after this.
    state.opl = Corrected(c * std::pow(state.opq, e));
    // A power law is a straight line on logarithmic axes, so the lengths at the two axis ends are
    // enough to draw it.
    const float l1 = Corrected(c * std::pow(state.xmin, e)), l2 = Corrected(c * std::pow(state.xmax, e));
    Line(dc, state.xmin, l1, state.xmax, l2);
    if (label[0]) {
        SetTextAlign(dc, TA_BOTTOM | TA_LEFT);
        gwtxt(dc, X(state.xmax) + state.width / 200, Y(l2) + state.height / 50, "%s", label);
    }
    gwselectobject(dc, brush);
    gwselectobject(dc, font);
    gwselectobject(dc, pen);
}

void DrawOperationPoint(HDC dc) {
    const float q = state.opq, l = state.opl;
    // The product's own airflow range decides, and outside it nothing is drawn.
    const bool inRange = state.fd.conn.qmin <= q && q <= state.fd.conn.qmax;
    if (!inRange) return;
    HGDIOBJ old = gwselectobject(dc, state.tools.blue);
    if (state.ymin <= l && l <= state.ymax) {
        // Three concentric circles, each half the radius of the one before: a width of 10000 gives
        // 200, 100 and 50.
        int r = state.width / 50;
        for (int i = 0; i < 3; ++i, r /= 2) gwcircle(dc, X(q), Y(l), r);
    } else {
        // The airflow is valid but its throw length is off the axis, so a vertical line over the
        // full height marks the airflow alone.
        Line(dc, q, state.ymin, q, state.ymax);
    }
    gwselectobject(dc, old);
}

void DrawState(HDC dc) {
    L2dg_create_drawing_tools();
    L2dg_draw_diagram(dc);
}

}  // namespace

const GWDIAGRAM* ThrowDescriptor() { return state.descriptor; }

}  // namespace zrd114

using namespace zrd114;

ZRAPI int16_t L2dg_init(HINSTANCE instance, vdfilehandle db, const BYTE* record, int16_t listid, float airflow,
                        float throwlength, int16_t airflowunit, int16_t) {
    std::memset(&state, 0, sizeof state);
    if (RegisterOnce(instance) != 0) return -1;
    Start(db);
    state.record = record;
    state.listid = listid;
    state.opq = airflow;
    state.opl = throwlength;
    const bool known = airflowunit >= 0 && airflowunit < kAirflowUnits;
    // An unknown unit code falls back to entry 0, which keeps the table index in range.
    state.xunit = known ? airflowunit : 0;
    state.xfactor = kAirflowUnit[state.xunit].factor;
    RecordClass(db, record, state.classid);
    // With a list id the load waits for L2dg_update_from_list, after a size has been chosen in the
    // dialog.
    if (listid == 0 && record) return L2dg_initdiagramdata(record);
    return 0;
}

ZRAPI int16_t L2dg_init_empty(HINSTANCE instance, vdfilehandle db) {
    std::memset(&state, 0, sizeof state);
    RegisterOnce(instance ? instance : ModuleHandle());
    Start(db);
    return 0;
}

ZRAPI void L2dg_set_parameter(const char* name, const char* value) {
    char cut[7];
    SetParameter(&zrdg_parameters.slots, name, value, cut);
    // The parameter named G also selects the throw curve by its value, which L2dg_draw_diagram
    // passes to zrca_L2_findcurve.
    if (std::strcmp(cut, "G") == 0) CutText(zrdg_parameters.curve, value, 6);
}

ZRAPI void L2dg_reset_parameters() { std::memset(&zrdg_parameters, 0, sizeof zrdg_parameters); }
// The init functions clear the title and L2dg_initdiagramdata copies it into the caption, so set
// it between the two.
ZRAPI void L2dg_set_title(const char* text) { CutText(state.title, text, 79); }
ZRAPI void L2dg_set_damperpos_label(const char* text) { CutText(state.damperlabel, text, 49); }
// Integer division drops an odd unit: 5 becomes 4.
ZRAPI void L2dg_setcurveresolution(int32_t level) { state.resolution = level / 2 * 2; }

ZRAPI int16_t L2dg_initdiagramdata(const BYTE* record) {
    // The old descriptor goes before any check, so a failed load leaves an empty diagram and not
    // the previous product's.
    gwd_release(state.descriptor);
    state.descriptor = nullptr;
    if (!record || !state.opened) return -1;
    if (state.title[0])
        std::memcpy(state.caption, state.title, sizeof state.caption);
    else
        zrdf_copyproductcode(state.db, record, state.caption, sizeof state.caption);
    zrca_load_flowdata(static_cast<uint16_t>(state.db), record, &state.fd);
    // Has to follow the load, since the slots modify the flow data just read, and precede the axis
    // limits, which use the corrected lengths.
    ApplyParameters(zrdg_parameters.slots, &state.fd);
    // The axis from the throw lengths at the ends of the airflow range.
    const zrflowdatatype& fd = state.fd;
    const float qmin = fd.conn.qmin, qmax = fd.conn.qmax;
    float e, c, lmin, lmax;
    const int nrows = Count(fd.nl02rows, ZR_MAXL02ROWS);
    if (nrows > 0) {
        if (zrca_L2_factors(&fd.l02rows[0].point, 1, &e, &c) != 0) return -1;
        // The first row at the highest airflow gives the top of the axis and the last row at the
        // lowest airflow the bottom, so the order of the rows matters.
        lmax = c * std::pow(qmax, e);
        if (zrca_L2_factors(&fd.l02rows[nrows - 1].point, 1, &e, &c) != 0) return -1;
        lmin = c * std::pow(qmin, e);
    } else if (fd.nl02points > 0) {
        if (zrca_L2_factors(&fd.l02points[0], 1, &e, &c) != 0) return -1;
        lmin = c * std::pow(qmin, e);
        lmax = c * std::pow(qmax, e);
    } else {
        return -1;
    }
    // Limits widen to whole metres: 3.7 to 12.2 becomes 3 to 13. A lower limit under 1 floors to
    // 0, which a logarithmic axis cannot show, so it is raised to 0.5.
    lmin = std::floor(Corrected(lmin));
    lmax = std::floor(Corrected(lmax)) + 1;
    if (lmin < 0.5f) lmin = 0.5f;
    const zrconntype& conn = fd.conn;
    // The negated comparisons also reject NaN, which would pass a plain test for values too small.
    if (fd.nconn < 1 || !(qmin > 0) || !(conn.dpmin > 0) || !(qmax > qmin) || !(conn.dpmax > conn.dpmin)) {
        state.error = -1;
        return -1;
    }
    int16_t xw, xd, yw, yd;
    zrdg_label_format(state.xfactor * qmin, &xw, &xd);
    zrdg_label_format(lmin, &yw, &yd);
    state.descriptor = gwd_init(1, 1, state.xfactor * qmin, lmin, state.xfactor * qmax, lmax, 0, 1, xw, xd, yw, yd,
                                kAirflowUnit[state.xunit].title, "L02 [m]", state.caption);
    if (!state.descriptor) {
        state.error = -1;
        return -1;
    }
    return 0;
}

ZRAPI void L2dg_resize(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    ResizeDiagram(state.descriptor, &state.width, &state.height, left, top, right, bottom);
}

ZRAPI void L2dg_resize_default() { ResizeDiagramDefault(state.descriptor, &state.width, &state.height); }

ZRAPI void L2dg_create_drawing_tools() { CreateDiagramTools(&state.tools, state.height, false); }
ZRAPI void L2dg_destroy_drawing_tools() { DestroyDiagramTools(&state.tools); }

// Draws with the tools in the state, so a caller with its own device context creates them first,
// after any resize because they depend on the height.
ZRAPI void L2dg_draw_diagram(HDC dc) {
    if (!state.descriptor) return;
    gwd_getlimits(state.descriptor, &state.xmin, &state.ymin, &state.xmax, &state.ymax);
    // The descriptor's limits are in the displayed unit; dividing returns them to the unit the
    // curve formula uses.
    state.xmin /= state.xfactor;
    state.xmax /= state.xfactor;
    gwd_draw(state.descriptor, dc, 1, 1);
    const zrflowdatatype& fd = state.fd;
    if (fd.nl02rows > 0) {
        qvl02pointstype points[2];
        const int n = zrca_L2_findcurve(fd.l02rows, Count(fd.nl02rows, ZR_MAXL02ROWS), points, zrdg_parameters.curve);
        // No curve matches the selection: the axes already drawn stay, without curve or operating
        // point.
        if (n < 1) return;
        char label[7];
        CutText(label, zrdg_parameters.curve, 6);
        L2dg_draw_throw_curve(dc, points, n, label);
    } else if (fd.nl02points > 0) {
        L2dg_draw_throw_curve(dc, fd.l02points, Count(fd.nl02points, ZR_MAXL02POINTS), "");
    } else {
        return;
    }
    DrawOperationPoint(dc);
}

// The state is per thread, so the window must live on the thread that loaded the diagram.
ZRAPI LRESULT CALLBACK L2dg_diagram_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_PAINT || !state.descriptor || state.error != 0)
        return DefWindowProcA(window, message, wparam, lparam);
    PaintDiagramWindow(window, DrawState);
    L2dg_destroy_drawing_tools();
    return 0;
}

ZRAPI void L2dg_release() {
    zrfm_release(&state.family);
    gwd_release(state.descriptor);
    state.descriptor = nullptr;
}

ZRAPI void L2dg_fillsizeLB(HWND dialog) { FillSizeList(dialog, state.listid, state.db, state.record, &state.family); }

ZRAPI void L2dg_update_from_list(HWND dialog) {
    vdrecord rec = SelectedSize(dialog, state.listid, state.db, state.classid, state.family);
    if (!rec) return;
    // An error left by the previous size would otherwise keep the window from painting the new
    // one.
    state.error = 0;
    L2dg_initdiagramdata(rec);
    vdreleaserec(rec);
}

ZRAPI int L2dg_fill_parameter_combo(HWND dialog, int32_t id, int32_t) {
    gwCBreset(dialog, id);
    // Filling the list discards the earlier selection, including the curve.
    L2dg_reset_parameters();
    const zrflowdatatype& fd = state.fd;
    int added = 0;
    if (fd.nl02rows > 0) {
        char previous[7] = "";
        for (int i = 0; i < Count(fd.nl02rows, ZR_MAXL02ROWS); ++i) {
            char value[7];
            CutText(value, fd.l02rows[i].value, 6);
            zrca_param_removequotes(value);
            // Only neighbouring repeats are dropped, so rows A, A, B give two entries, while A, B,
            // A give three. A leading empty value is skipped too.
            if (std::strcmp(value, previous) == 0) continue;
            std::strcpy(previous, value);
            gwCBadd(dialog, id, value);
            ++added;
        }
        return added;
    }
    return AddParameterValues(dialog, id, fd);
}

ZRAPI int L2dg_update_parameter_combo(HWND dialog, int32_t id) {
    char text[64];
    const int index = gwCBgettext(dialog, id, -1, text, sizeof text);
    if (index < 0) return index;
    if (state.fd.nl02rows > 0) {
        CutText(zrdg_parameters.curve, text, 9);
        return 0;
    }
    // Only the first parameter with a name receives the text, directly in the loaded flow data and
    // not in the slots.
    for (zrparamtype& p : state.fd.param)
        if (p.name[0]) return zrca_param_setvalue(&state.fd, p.name, text);
    return 0;
}
