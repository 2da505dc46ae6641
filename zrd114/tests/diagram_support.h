// Shared helpers of the diagram tests: catalogue products by code, and the two diagrams drawn by
// the drawing protocol into a rectangle of a canvas.
#pragma once

#include <zeftest/canvas.h>
#include <zeftest/windows.h>

#include "dpdiagram.h"
#include "metafile_support.h"
#include "zrd_test_support.h"

#include <string>

namespace diagramtest {

// The record of the product (class, code) of the open file; the caller releases it.
inline vdrecord Product(vdfilehandle fh, const char* cls, const char* code) {
    char member[VD_MAXIDLEN + 8] = {};
    vdobjIDfromsz(fh, member, code);
    return vdfindrec(fh, cls, member, 0);
}

// The pressure-drop diagram of the record with its operating point in the rectangle.
inline int DrawPressure(HDC dc, vdfilehandle fh, const BYTE* record, float q, float dp, RECT r) {
    zrdg_init(nullptr, fh, record, 0, q, dp);
    const int loaded = zrd114::Dp().drawable ? 0 : -1;
    zrdg_resize(r.left, r.top, r.right, r.bottom);
    zrdg_create_drawing_tools();
    SetBkMode(dc, TRANSPARENT);
    zrdg_draw_diagram(dc);
    zrdg_destroy_drawing_tools();
    zrdg_release();
    return loaded;
}

// The throw-length diagram of the record with the operating airflow in the rectangle, as the
// room views draw it; the result of the init.
inline int DrawThrow(HDC dc, vdfilehandle fh, const BYTE* record, float q, RECT r, int16_t unit = 0) {
    L2dg_reset_parameters();
    const int loaded = L2dg_init(nullptr, fh, record, 0, q, 0, unit, 0);
    if (loaded >= 0) {
        L2dg_resize(r.left, r.top, r.right, r.bottom);
        L2dg_create_drawing_tools();
        SetBkMode(dc, TRANSPARENT);
        L2dg_draw_diagram(dc);
    }
    L2dg_destroy_drawing_tools();
    L2dg_release();
    return loaded;
}

// A hidden dialog window with one child control of the class and id, destroyed with the object.
class ControlDialog {
public:
    ControlDialog(const char* controlClass, int id, DWORD style) {
        zeftest::RegisterWindowClass("DiagramDialogTest", DefWindowProcA);
        dialog_ = CreateWindowExA(0, "DiagramDialogTest", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr,
                                  nullptr);
        control_ = CreateWindowExA(0, controlClass, "", WS_CHILD | style, 0, 0, 100, 100, dialog_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    ~ControlDialog() { zeftest::DestroyAndSettle(dialog_); }
    ControlDialog(const ControlDialog&) = delete;
    ControlDialog& operator=(const ControlDialog&) = delete;
    HWND dialog() const { return dialog_; }
    HWND control() const { return control_; }

private:
    HWND dialog_, control_;
};

inline std::string ExpectedPicture(const std::string& name) { return std::string(ZRD_TEST_PICTURES) + "/" + name + ".png"; }
inline bool UpdatePictures() { return std::getenv("ZRD_UPDATE_PICTURES") != nullptr; }

}  // namespace diagramtest
