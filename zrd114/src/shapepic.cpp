// The shape picture window: its one state, loading a product's shape data and connection, the size
// list of its family, the pens and fonts, the title and the choice of the drawing by shape code,
// and the window class "ZRDSHAPE" that paints the picture in proportion, centred in the window.
#include "shapepic.h"

#include "PLib/gwgdi.h"
#include "diagram.h"
#include "gw.h"
#include "productdb.h"
#include "sizelist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zrd114 {
namespace {

// Keeps one picture in a shared state record that the exported calls fill and the window procedure
// paints. A caller runs zrdshapepic_init first, since it clears the whole state, and can then set
// a title or another rectangle. Product data enters through zrdshapepic_initdata, either directly
// or from the row chosen in the size list. On WM_PAINT the pens and fonts are created from the
// rectangle's size, the title and the drawing for the shape code are put out, and the tools are
// deleted again.
zrdshapepicstate state;
// Set before the first registration, so a failed one is not tried again; init leaves it alone.
bool classRegistered = false;

constexpr const char* kClassName = "ZRDSHAPE";

int zrdshapepic_register_class(HINSTANCE instance) {
    // A result of 0 here means that registration was tried before, not that it succeeded.
    if (classRegistered) return 0;
    classRegistered = true;
    return RegisterPictureClass(kClassName, zrdshapepic_picproc, instance);
}

// The drawing for the shape code; nothing but the title for codes without one.
void DrawShape(HDC dc) {
    // Code 0, which zrdshapepic_initdata leaves when there is no shape data, matches no case, so
    // that picture shows its title alone.
    const int code = state.values[0];
    switch (code) {
    case 101: case 111: DrawRoundDiffuser(dc); break;
    case 102: case 110: case 115: DrawPlenumDiffuser(dc); break;
    case 103: DrawSquareDiffuser(dc); break;
    case 104: DrawExtendedBox(dc); break;
    case 105: DrawWallUnit(dc); break;
    case 106: DrawSteppedBox(dc); break;
    case 107: DrawGrilleBox(dc); break;
    case 109: DrawGrille(dc); break;
    case 112: case 113: DrawDisc(dc); break;
    case 114: DrawSpigotGrille(dc); break;
    case 116: case 117: case 118: DrawOffsetPlenum(dc); break;
    case 119: DrawNeckBox(dc); break;
    case 120: case 121: case 122: case 123: case 125: case 128: DrawTopBox(dc); break;
    case 124: case 127: DrawCornerBox(dc); break;
    case 126: DrawFrontBox(dc); break;
    case 129: DrawCornerPlinth(dc); break;
    case 130: DrawStrips(dc); break;
    case 131: case 180: case 181: case 182: case 183: DrawDuctPart(dc); break;
    case 132: DrawBend(dc); break;
    case 133: DrawLShape(dc); break;
    case 140: case 150: DrawSquare(dc); break;
    case 141: case 151: DrawTwoViews(code, dc); break;
    case 160: DrawLongBox(dc); break;
    case 163: DrawFootSection(dc); break;
    case 164: DrawChamferSection(dc); break;
    case 165: DrawRoundedSection(dc); break;
    case 170: DrawTopConnectionBox(dc); break;
    case 191: DrawSlotDisc(dc); break;
    case 192: DrawFaceBox(dc); break;
    default: break;
    }
}

}  // namespace

zrdshapepicstate& ShapePic() { return state; }

}  // namespace zrd114

using namespace zrd114;

// The record pointer is stored, not copied, and zrdshapepic_fillsizeLB reads it later, so the
// caller must keep the record alive until then. The handle must be in the state before
// zrdshapepic_initdata runs, which reads the record through it.
ZRAPI void zrdshapepic_init(HINSTANCE instance, vdfilehandle db, const BYTE* record, int32_t listbox) {
    std::memset(&state, 0, sizeof state);
    zrdshapepic_register_class(instance);
    state.db = db;
    state.record = record;
    state.listbox = listbox;
    zrdshapepic_resize_default();
    RecordClass(db, record, state.classid);
    zrfm_init(&state.family);
    // With a size list the values stay 0 until zrdshapepic_update_from_list loads the selected
    // size.
    if (listbox == 0 && record) zrdshapepic_initdata(record);
}

// The text reaches the picture only when zrdshapepic_initdata next builds the caption. Null or
// empty text brings the product code back at that point. Clearing the buffer and copying at most
// 79 characters keeps it terminated.
ZRAPI void zrdshapepic_set_title(const char* text) {
    std::memset(state.fixedtitle, 0, sizeof state.fixedtitle);
    if (text) std::strncpy(state.fixedtitle, text, sizeof state.fixedtitle - 1);
}

ZRAPI void zrdshapepic_release() { zrfm_release(&state.family); }

ZRAPI void zrdshapepic_resize(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    state.left = left;
    state.top = top;
    state.right = right;
    state.bottom = bottom;
    // A twentieth of the height is kept for the title and the rest is divided into 798 units. A
    // rectangle of 500 by 840 gives drawtop 42, and (840 - 42) / 798 makes yscale exactly 1.
    state.drawtop = top + (bottom - top) / 20;
    state.xscale = (right - left) / 500.0;
    state.yscale = (bottom - state.drawtop) / 798.0;
}

ZRAPI void zrdshapepic_resize_default() {
    state.left = state.top = 0;
    state.right = 500;
    state.bottom = 840;
    state.drawtop = 40;
    state.xscale = state.yscale = 1.0;
}

ZRAPI void zrdshapepic_initdata(const BYTE* record) {
    if (state.fixedtitle[0]) {
        std::memcpy(state.caption, state.fixedtitle, sizeof state.caption);
    } else {
        zrdf_copyproductcode(state.db, record, state.caption, sizeof state.caption);
    }
    // The values of an earlier product never show through: what this one does not hold reads 0.
    std::memset(state.values, 0, sizeof state.values);
    uint16_t count = 0;
    if (!vdcopyatt(state.db, record, kShapeData, &count, state.values, sizeof state.values)) count = 0;
    // The cap at 30 keeps index checks against nvalues inside the array. A failed read counts as
    // no values, so labels show "##" instead of a 0 that looks measured.
    state.nvalues = static_cast<int16_t>(std::min<int>(count, kShapeValues));
    std::memset(&state.conn, 0, sizeof state.conn);
    count = 0;
    if (!vdcopyatt(state.db, record, kConnection, &count, &state.conn, sizeof state.conn)) count = 0;
    state.nconn = static_cast<int16_t>(count);
}

ZRAPI void zrdshapepic_fillsizeLB(HWND dialog) {
    FillSizeList(dialog, state.listbox, state.db, state.record, &state.family);
}

ZRAPI void zrdshapepic_update_from_list(HWND dialog) {
    // Without a selected record the picture keeps its present data. Otherwise the record is
    // released here, after its data has been read into the state.
    vdrecord rec = SelectedSize(dialog, state.listbox, state.db, state.classid, state.family);
    if (!rec) return;
    zrdshapepic_initdata(rec);
    vdreleaserec(rec);
}

// Sizes come from the state's rectangle, so it must be set beforehand. The default 500 by 840
// gives a thick pen of 3, a label height of 30 and a title height of 40. The dotted pens stay at
// width 1 because GDI draws wider CreatePen pens solid.
ZRAPI void zrdshapepic_create_drawing_tools() {
    const int width = state.right - state.left, height = state.bottom - state.top;
    state.thick = CreatePen(PS_SOLID, width / 150, RGB(0, 0, 0));
    state.thin = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    state.dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    state.dashdot = CreatePen(PS_DASHDOT, 1, RGB(0, 0, 0));
    state.label = gwfont(static_cast<short>(height / 28), FW_NORMAL, 0, 0, "Arial");
    state.title = gwfont(static_cast<short>(height / 21), FW_BOLD, 0, 0, "Arial");
}

ZRAPI void zrdshapepic_destroy_drawing_tools() {
    for (HPEN* pen : {&state.thick, &state.dotted, &state.dashdot, &state.thin}) {
        gwdeleteobject(*pen);
        *pen = nullptr;
    }
    for (HFONT* font : {&state.label, &state.title}) {
        gwdeleteobject(*font);
        *font = nullptr;
    }
}

// Needs the drawing tools to exist already. The label font and thin pen are selected before the
// shape is drawn, so they are its starting tools. The old pen and font go back at the end, but the
// text alignment stays as last set, which zrdshapepic_picproc undoes with RestoreDC.
ZRAPI void zrdshapepic_draw(HDC dc) {
    HGDIOBJ oldFont = gwselectobject(dc, state.title);
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    const char* caption = state.caption;
    TextOutA(dc, (state.left + state.right) / 2, state.top + (state.drawtop - state.top) / 20, caption,
             static_cast<int>(strnlen(caption, sizeof state.caption)));
    HGDIOBJ titleFont = gwselectobject(dc, state.label);
    HGDIOBJ oldPen = gwselectobject(dc, state.thin);
    DrawShape(dc);
    gwselectobject(dc, oldPen);
    gwselectobject(dc, oldFont ? oldFont : titleFont);
}

ZRAPI LRESULT CALLBACK zrdshapepic_picproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_PAINT) return DefWindowProcA(window, message, wparam, lparam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    const int saved = SaveDC(dc);
    RECT client;
    GetClientRect(window, &client);
    // The mode must come first, because GDI ignores window and viewport extents in the fixed
    // mapping modes.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 500, 840, nullptr);
    const int h = client.bottom - client.top;
    // The factor is 500 / 840, so the width follows from the height alone. A client area 400 wide
    // and 420 high gives w = 250 and a left edge at 200 - 125 = 75. In a client area narrower than
    // w the origin turns negative and both sides are cut off.
    const int w = static_cast<int>(h * 0.5952380952380952 + 0.5);
    SetViewportOrgEx(dc, (client.left + client.right) / 2 - w / 2, 0, nullptr);
    SetViewportExtEx(dc, w, h, nullptr);
    SetBkMode(dc, TRANSPARENT);
    zrdshapepic_create_drawing_tools();
    zrdshapepic_draw(dc);
    // RestoreDC comes before the tools are destroyed, as GDI objects must not be deleted while
    // selected in a device context.
    RestoreDC(dc, saved);
    EndPaint(window, &ps);
    zrdshapepic_destroy_drawing_tools();
    return 0;
}
