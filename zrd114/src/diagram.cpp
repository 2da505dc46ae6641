// The parts the pressure-drop and throw-length diagrams share: tick-label formats, airflow units,
// parameter slots, pens and font, and the painting of a diagram window.
#include "diagram.h"

#include "PLib/gwgdi.h"
#include "calc.h"
#include "gw.h"

#include <algorithm>
#include <cstring>

namespace zrd114 {

// Holds the steps that do not depend on which diagram is drawn. The parameter slots are filled by
// SetParameter and put into freshly loaded flow data by ApplyParameters. Tools are sized from the
// diagram height that the resize functions keep, and must be destroyed before they are created
// again, because creating overwrites the handles. PaintDiagramWindow sets up the coordinates and
// leaves the drawing to its callback.
const zrdgairflowunit kAirflowUnit[kAirflowUnits] = {
    {"qv [l/s]", 1.0f},     {"qv [l/h]", 3600.0f},   {"qv [m3/s]", 0.001f},  {"qv [m3/h]", 3.6f},
    {"qv [cfm]", 2.118644f}, {"qv [m3/h/m]", 3.6f}, {"qv [l/s/m]", 1.0f},
};

void zrdg_label_format(float m, int16_t* width, int16_t* decimals) {
    int16_t d = 0;
    double limit = 0.9999;
    // The limits lie just under the powers of ten, so 0.99995 counts as 1. For m = 0.05 two rounds
    // pass, giving 2 decimals and width 5.
    for (int i = 0; i < 8 && m <= limit; ++i) {
        ++d;
        limit /= 10;
    }
    int16_t w = d > 0 ? static_cast<int16_t>(d + 3) : 3;
    limit = 9.9999;
    // For m = 250 two rounds pass, giving width 5 without decimals.
    for (int i = 0; i < 10 && m > limit; ++i) {
        ++w;
        limit *= 10;
    }
    *width = w;
    *decimals = d;
}

void CutText(char* out, const char* text, int n) { gwmakesz(out, text ? text : "", n); }

void SetParameter(ParameterSlots* slots, const char* name, const char* value, char* cut) {
    char n[7], v[7];
    CutText(n, name, 6);
    CutText(v, value, 6);
    int slot = 0;
    // With A and B stored, a new name C replaces B; slot 1 keeps its name once it is filled.
    if (std::strcmp(slots->name[0], n) != 0 && (std::strcmp(slots->name[1], n) == 0 || slots->name[0][0] != '\0'))
        slot = 1;
    std::memset(slots->name[slot], 0, sizeof slots->name[slot]);
    std::memset(slots->value[slot], 0, sizeof slots->value[slot]);
    std::strcpy(slots->name[slot], n);
    std::strcpy(slots->value[slot], v);
    if (cut) std::strcpy(cut, n);
}

void ApplyParameters(const ParameterSlots& slots, zrflowdatatype* fd) {
    for (int i = 0; i < 2; ++i)
        if (slots.name[i][0] && slots.value[i][0]) zrca_param_setvalue(fd, slots.name[i], slots.value[i]);
}

int AddParameterValues(HWND dialog, int id, const zrflowdatatype& fd) {
    // Only the first parameter that has a name is listed, even when both have one.
    const zrparamtype* p = fd.param[0].name[0] ? &fd.param[0] : fd.param[1].name[0] ? &fd.param[1] : nullptr;
    if (!p) return 0;
    int added = 0;
    for (int i = 0; i < std::clamp<int>(p->nrows, 0, ZR_MAXPARAMROWS); ++i) {
        char value[7];
        // The cut comes before the quotes are removed, so a leading quote uses up one of the 6
        // characters.
        CutText(value, p->rows[i].value, 6);
        zrca_param_removequotes(value);
        gwCBadd(dialog, id, value);
        ++added;
    }
    return added;
}

void CreateDiagramTools(DiagramTools* tools, int height, bool grey) {
    // Height 10000 gives a red pen of 20, other pens of 10 and a font of 400.
    int w = std::max(height / 500, 1);
    tools->red = CreatePen(PS_SOLID, w, RGB(255, 0, 0));
    if (w >= 2) w /= 2;
    tools->black = CreatePen(PS_SOLID, w, RGB(0, 0, 0));
    tools->grey = grey ? CreatePen(PS_SOLID, w, RGB(128, 128, 128)) : nullptr;
    tools->blue = CreatePen(PS_SOLID, w, RGB(0, 0, 255));
    tools->font = gwfont(static_cast<short>(std::max(height / 25, 5)), 400, 0, 0, "Arial");
}

// The pens and font must no longer be selected into a device context. Clearing the struct keeps a
// second call from deleting the same handles twice.
void DestroyDiagramTools(DiagramTools* tools) {
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(tools->red), static_cast<HGDIOBJ>(tools->black),
                           static_cast<HGDIOBJ>(tools->grey), static_cast<HGDIOBJ>(tools->blue),
                           static_cast<HGDIOBJ>(tools->font)})
        gwdeleteobject(object);
    *tools = DiagramTools{};
}

void ResizeDiagram(GWDIAGRAM* d, int32_t* width, int32_t* height, int32_t left, int32_t top, int32_t right,
                   int32_t bottom) {
    // The size is kept without a diagram too, since the tools are scaled from it.
    if (d) gwd_resize(d, left, top, right, bottom);
    *width = right - left;
    *height = bottom - top;
}

void ResizeDiagramDefault(GWDIAGRAM* d, int32_t* width, int32_t* height) {
    if (d) gwd_resize_default(d);
    *width = *height = 10000;
}

int RegisterPictureClass(const char* name, WNDPROC proc, HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    // Windows refuses a class name already registered for the same instance, which also gives -1.
    return RegisterClassA(&wc) ? 0 : -1;
}

void PaintDiagramWindow(HWND window, void (*draw)(HDC dc)) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    // The mode must come before the extents, which Windows ignores in its fixed mapping modes. In
    // a client area 800 pixels wide, x = 5000 then falls on pixel 400.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 10000, 10000, nullptr);
    SetViewportExtEx(dc, client.right - client.left, client.bottom - client.top, nullptr);
    SetBkMode(dc, TRANSPARENT);
    draw(dc);
    EndPaint(window, &ps);
}

}  // namespace zrd114
