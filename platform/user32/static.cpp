// The STATIC control: texts (left, centred, right), icons and bitmaps (STM_SETICON,
// STM_SETIMAGE), frames and rectangles, owner-drawn statics, and STN_ notifications with
// SS_NOTIFY. Without SS_NOTIFY a static is transparent to the mouse.
#include "user32/user32_internal.h"

namespace winport {
namespace user32 {

namespace {

// Implements the static control around a small record of the icon or image it shows. StaticProc
// fetches the record through DataOf, which attaches it to the window on first use; WM_CREATE and
// the STM_ messages fill it, and Paint reads it. Handles are stored as given, and a replaced one
// goes back to the sender without being destroyed here. Changes mark the window for repainting
// instead of drawing at once.
struct StaticData : ControlData {
    HICON icon = nullptr;
    HANDLE image = nullptr;
    UINT imageType = IMAGE_BITMAP;
};

// The cast relies on a static's control field holding nothing but a StaticData; other data placed
// there would be misread.
StaticData* DataOf(Window* w) {
    if (!w->control) w->control = std::make_unique<StaticData>();
    return static_cast<StaticData*>(w->control.get());
}

// Strips flags such as SS_NOTIFY and SS_CENTERIMAGE, so that the type can be compared with ==:
// SS_ICON | SS_NOTIFY yields SS_ICON.
UINT TypeOf(const Window* w) { return w->style & SS_TYPEMASK; }

// Both WM_DRAWITEM and the colour request run the parent's code, which may destroy the window;
// hence the Find checks before drawing on and before EndPaint. The caller's WindowRef keeps w
// itself valid.
void Paint(Window* w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w->handle, &ps);
    if (TypeOf(w) == SS_OWNERDRAW) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(w->id);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (w->style & WS_DISABLED) ? ODS_DISABLED : 0;
        dis.hwndItem = w->handle;
        dis.hDC = dc;
        GetClientRect(w->handle, &dis.rcItem);
        if (w->parent) Send(w->parent->handle, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    } else {
        HBRUSH background = AskColours(w, WM_CTLCOLORSTATIC, dc);
        if (Find(w->handle)) {
            StaticData* d = DataOf(w);
            // Only a bitmap is passed on as the image; a handle of another type is stored but
            // handed over as null.
            DrawStatic(w, dc, d->icon, d->imageType == IMAGE_BITMAP ? d->image : nullptr, background);
        }
    }
    if (Find(w->handle)) EndPaint(w->handle, &ps);
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRef ref = FindRef(window);
    if (!ref) return 0;
    Window* w = ref.get();
    StaticData* d = DataOf(w);
    switch (message) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (!cs || !cs->lpszName) return 0;
        // The number test must come first: a name given by number is not an address and can't be
        // dereferenced.
        if (!IS_INTRESOURCE(cs->lpszName) && !*cs->lpszName) return 0;
        // For icon and bitmap statics the window's name is the name or number of a resource to
        // load from the creating instance.
        if (TypeOf(w) == SS_ICON) {
            d->icon = LoadIconA(cs->hInstance, cs->lpszName);
            // An icon static takes the icon's size.
            if (d->icon && !(w->style & (SS_CENTERIMAGE | SS_REALSIZECONTROL)))
                SetWindowPos(window, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (TypeOf(w) == SS_BITMAP) {
            d->image = LoadBitmapA(cs->hInstance, cs->lpszName);
            d->imageType = IMAGE_BITMAP;
        }
        return 0;
    }
    case WM_NCHITTEST:
        if (!(w->style & SS_NOTIFY)) return HTTRANSPARENT;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_SETICON: {
        HICON old = d->icon;
        d->icon = reinterpret_cast<HICON>(wParam);
        Invalidate(w, nullptr, true, false);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON: return reinterpret_cast<LRESULT>(d->icon);
    case STM_SETIMAGE: {
        HANDLE old;
        // Icons and cursors share the slot that STM_SETICON uses, so either message returns what
        // the other stored.
        if (wParam == IMAGE_ICON || wParam == IMAGE_CURSOR) {
            old = d->icon;
            d->icon = reinterpret_cast<HICON>(lParam);
        } else {
            // The old handle is returned only if it is of the type being set; the sender would
            // otherwise take it for the wrong kind of object.
            old = d->imageType == wParam ? d->image : nullptr;
            d->image = reinterpret_cast<HANDLE>(lParam);
            d->imageType = static_cast<UINT>(wParam);
        }
        Invalidate(w, nullptr, true, false);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
        if (wParam == IMAGE_ICON || wParam == IMAGE_CURSOR) return reinterpret_cast<LRESULT>(d->icon);
        return d->imageType == wParam ? reinterpret_cast<LRESULT>(d->image) : 0;
    case WM_LBUTTONDOWN:
        if (w->style & SS_NOTIFY) NotifyParent(w, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (w->style & SS_NOTIFY) NotifyParent(w, STN_DBLCLK);
        return 0;
    case WM_ENABLE:
        if (w->style & SS_NOTIFY) NotifyParent(w, wParam ? STN_ENABLE : STN_DISABLE);
        Invalidate(w, nullptr, true, false);
        return 0;
    case WM_SETTEXT: {
        // The default handling comes first, so that the repaint is marked after the text has been
        // dealt with.
        LRESULT r = DefWindowProcA(window, message, wParam, lParam);
        Invalidate(w, nullptr, true, false);
        return r;
    }
    case WM_PAINT: Paint(w); return 0;
    // Claims the erasing as done; the background brush is instead passed to DrawStatic while
    // painting.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace user32
}  // namespace winport
