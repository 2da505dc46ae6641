// How the standard controls look: push buttons with raised or sunken edges, check boxes and
// radio buttons, group boxes, static texts, icons and frames, edit texts, list items, the
// selection field of combo boxes and scroll bars, drawn with the drawing module's functions in
// the classic colours and the control's font (the dialog's, else the default GUI font).
#include "user32/user32_internal.h"

#include <wingdi.h>

namespace winport {
namespace user32 {

namespace {

HFONT FontOf(Window* w) { return w->font ? w->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

struct Context {
    Context(HDC dc, Window* w) : dc_(dc) {
        saved_ = SaveDC(dc);
        SelectObject(dc, FontOf(w));
        SetBkMode(dc, TRANSPARENT);
    }
    ~Context() { RestoreDC(dc_, saved_); }
    HDC dc_;
    int saved_;
};

RECT Client(Window* w) { return RECT{0, 0, ClientWidth(w), ClientHeight(w)}; }

void Text(HDC dc, Window* w, const std::string& text, RECT r, UINT format, bool disabled) {
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    if (!text.empty()) DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    (void)w;
}

}  // namespace

HBRUSH AskColours(Window* control, UINT message, HDC dc) {
    if (!dc || !control->parent) return nullptr;
    return reinterpret_cast<HBRUSH>(
        Send(control->parent->handle, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control->handle)));
}

bool FillBackground(HDC dc, HWND window, HBRUSH brush) {
    Window* w = Find(window);
    if (!dc || !w || !brush) return false;
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    if (value > 0 && value <= COLOR_MENUBAR + 1) brush = GetSysColorBrush(static_cast<int>(value - 1));
    RECT r = Client(w);
    return FillRect(dc, &r, brush) != 0;
}

void DrawButton(Window* w, HDC dc, const ButtonLook& look, HBRUSH background) {
    if (!dc) return;
    Context c(dc, w);
    RECT r = Client(w);
    UINT type = w->style & BS_TYPEMASK;
    bool disabled = (w->style & WS_DISABLED) != 0;
    bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX || (w->style & BS_PUSHLIKE);
    if (push) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        RECT edge = r;
        if (type == BS_DEFPUSHBUTTON) {
            FrameRect(dc, &edge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            InflateRect(&edge, -1, -1);
        }
        bool down = look.pushed || ((w->style & BS_PUSHLIKE) && look.check);
        DrawEdge(dc, &edge, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        RECT inside = r;
        if (down) OffsetRect(&inside, 1, 1);
        if ((w->style & BS_ICON) && look.image && look.imageType == IMAGE_ICON) {
            int size = std::min(GetSystemMetrics(SM_CXICON), std::min(r.right, r.bottom) - 4);
            DrawIconEx(dc, inside.left + (r.right - size) / 2, inside.top + (r.bottom - size) / 2,
                       static_cast<HICON>(look.image), size, size, 0, nullptr, DI_NORMAL);
        } else {
            Text(dc, w, w->text, inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE, disabled);
        }
        if (look.focused) {
            RECT focus = r;
            InflateRect(&focus, -4, -4);
            DrawFocusRect(dc, &focus);
        }
        return;
    }
    if (background) FillRect(dc, &r, background);
    if (type == BS_GROUPBOX) {
        RECT frame = r;
        frame.top += 6;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        RECT label{8, 0, r.right - 8, 13};
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc, w->text.c_str(), static_cast<int>(w->text.size()), &size);
        label.right = std::min<LONG>(label.right, label.left + size.cx + 4);
        if (!w->text.empty()) FillRect(dc, &label, background ? background : GetSysColorBrush(COLOR_BTNFACE));
        label.left += 2;
        Text(dc, w, w->text, label, DT_LEFT | DT_SINGLELINE, disabled);
        return;
    }
    // Check boxes and radio buttons: a 13-pixel box and the text beside it.
    int box = 13;
    bool leftText = (w->style & BS_LEFTTEXT) != 0;
    RECT mark{leftText ? r.right - box : 0, (r.bottom - box) / 2, 0, 0};
    mark.right = mark.left + box;
    mark.bottom = mark.top + box;
    FillRect(dc, &mark, GetSysColorBrush(disabled || look.pushed ? COLOR_BTNFACE : COLOR_WINDOW));
    DrawEdge(dc, &mark, EDGE_SUNKEN, BF_RECT);
    if (look.check) {
        RECT dot = mark;
        InflateRect(&dot, -4, -4);
        FillRect(dc, &dot, GetSysColorBrush(look.check == BST_INDETERMINATE || disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    }
    RECT label = r;
    if (leftText) label.right -= box + 4;
    else label.left += box + 4;
    Text(dc, w, w->text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, disabled);
    if (look.focused) DrawFocusRect(dc, &label);
}

void DrawStatic(Window* w, HDC dc, HICON icon, HBRUSH background) {
    if (!dc) return;
    Context c(dc, w);
    RECT r = Client(w);
    UINT type = w->style & SS_TYPEMASK;
    switch (type) {
    case SS_ICON:
        if (icon) DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
        return;
    case SS_BLACKRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW)); return;
    case SS_GRAYRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); return;
    case SS_WHITERECT: FillRect(dc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); return;
    case SS_BLACKFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW)); return;
    case SS_GRAYFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); return;
    case SS_WHITEFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); return;
    case SS_ETCHEDFRAME: DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT); return;
    case SS_ETCHEDHORZ: DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP); return;
    case SS_ETCHEDVERT: DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT); return;
    default: break;
    }
    if (background) FillRect(dc, &r, background);
    if (w->style & SS_SUNKEN) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    UINT format = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    format |= (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) ? DT_SINGLELINE : DT_WORDBREAK;
    if (w->style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (w->style & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
    Text(dc, w, w->text, r, format, (w->style & WS_DISABLED) != 0);
}

void DrawEditText(Window* w, HDC dc, int firstLine, char passwordChar, HBRUSH background) {
    if (!dc) return;
    Context c(dc, w);
    RECT r = Client(w);
    FillRect(dc, &r, background ? background : GetSysColorBrush(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor((w->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    std::vector<std::string> lines;
    size_t start = 0;
    const std::string& t = w->text;
    for (;;) {
        size_t end = (w->style & ES_MULTILINE) ? t.find("\r\n", start) : std::string::npos;
        lines.push_back(t.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    int y = 1;
    for (size_t i = static_cast<size_t>(std::max(0, firstLine)); i < lines.size() && y < r.bottom; ++i, y += 13) {
        std::string shown = passwordChar ? std::string(lines[i].size(), passwordChar) : lines[i];
        RECT line{2, y, r.right - 2, y + 13};
        UINT align = (w->style & ES_CENTER) ? DT_CENTER : (w->style & ES_RIGHT) ? DT_RIGHT : DT_LEFT;
        if (!shown.empty()) DrawTextA(dc, shown.c_str(), static_cast<int>(shown.size()), &line, align | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void DrawListItems(Window* w, HDC dc, const std::vector<std::string>& texts, const std::vector<bool>& selected, int top,
                   int itemHeight, int caret, bool focused, HBRUSH background) {
    if (!dc) return;
    Context c(dc, w);
    RECT r = Client(w);
    FillRect(dc, &r, background ? background : GetSysColorBrush(COLOR_WINDOW));
    int y = 0;
    for (int i = std::max(0, top); i < static_cast<int>(texts.size()) && y < r.bottom; ++i, y += itemHeight) {
        RECT item{0, y, r.right, y + itemHeight};
        bool on = selected[static_cast<size_t>(i)];
        if (on) FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(on ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text = item;
        text.left += 2;
        const std::string& s = texts[static_cast<size_t>(i)];
        if (!s.empty()) DrawTextA(dc, s.c_str(), static_cast<int>(s.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (focused && i == caret) DrawFocusRect(dc, &item);
    }
}

void DrawComboField(Window* w, HDC dc, const std::string& text, bool focused, bool hasButton, HBRUSH background) {
    if (!dc) return;
    Context c(dc, w);
    RECT r = Client(w);
    FillRect(dc, &r, background ? background : GetSysColorBrush(COLOR_WINDOW));
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    RECT field{3, 3, r.right - (hasButton ? 18 : 3), r.bottom - 3};
    if (focused && !hasButton) {
        FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    }
    if (!text.empty()) DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &field, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (focused) DrawFocusRect(dc, &field);
    if (hasButton) {
        RECT button{r.right - 18, 2, r.right - 2, r.bottom - 2};
        FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &button, EDGE_RAISED, BF_RECT);
    }
}

void DrawScrollBar(Window* w, HDC dc, const ScrollState& s) {
    if (!dc) return;
    Context c(dc, w);
    RECT r = Client(w);
    FillRect(dc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
    bool vertical = (w->style & SBS_VERT) != 0;
    int length = vertical ? r.bottom : r.right;
    int thick = vertical ? r.right : r.bottom;
    RECT first = vertical ? RECT{0, 0, thick, thick} : RECT{0, 0, thick, thick};
    RECT last = vertical ? RECT{0, length - thick, thick, length} : RECT{length - thick, 0, length, thick};
    for (RECT* b : {&first, &last}) {
        FillRect(dc, b, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, b, EDGE_RAISED, BF_RECT);
    }
    int track = length - 2 * thick;
    int range = std::max(1, s.max - s.min + 1);
    int size = s.page ? std::max(8, static_cast<int>(static_cast<long long>(track) * static_cast<int>(s.page) / range)) : thick;
    if (track <= size) return;
    int at = thick + static_cast<int>(static_cast<long long>(track - size) * (s.pos - s.min) / std::max(1, range - std::max(1, static_cast<int>(s.page))));
    RECT thumb = vertical ? RECT{0, at, thick, at + size} : RECT{at, 0, at + size, thick};
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

}  // namespace user32
}  // namespace winport
