// How the standard controls look, in the classic three-dimensional style: push buttons with
// raised or pressed edges, check boxes with their tick and radio buttons with their round well,
// group boxes, static texts, icons, bitmaps and frames, edit texts, list items (in one or several
// columns), the selection field and drop button of combo boxes, and scroll bars with arrows,
// dithered track and thumb. Colours come from GetSysColor; texts use the control's font (the
// dialog's, else the default GUI font); disabled texts are etched.
#include "user32/user32_internal.h"

#include <wingdi.h>

#include <algorithm>

namespace winport {
namespace user32 {

namespace {

HFONT FontOf(Window* w) { return w->font ? w->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// Holds the DC's state for one drawing call. The destructor restores font, background mode and
// text colour on each return path, so the functions below can leave early and set colours without
// undoing them.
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

// The origin is 0,0, so callers use `right` and `bottom` directly as width and height.
RECT Client(Window* w) { return RECT{0, 0, ClientWidth(w), ClientHeight(w)}; }

void Text(HDC dc, const std::string& text, RECT r, UINT format, bool disabled) {
    if (text.empty()) return;
    if (disabled) {
        DrawEtchedText(dc, text, r, format);
        return;
    }
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

// The rectangle a text takes when drawn into `r` with `format` (single line or broken at words).
RECT TextBox(HDC dc, const std::string& text, RECT r, UINT format) {
    // DT_CALCRECT only measures, from the top left corner, so the alignment is worked out
    // afterwards. A text 40 wide, centred in a rectangle from 0 to 100, gets left = (100 - 40) / 2
    // = 30 and right = 70.
    RECT box = r;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, (format & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
    int width = box.right - box.left, height = box.bottom - box.top;
    if (format & DT_CENTER) box.left = r.left + (r.right - r.left - width) / 2;
    else if (format & DT_RIGHT) box.left = r.right - width;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) box.top = r.top + (r.bottom - r.top - height) / 2;
    box.right = box.left + width;
    box.bottom = box.top + height;
    return box;
}

void Fill(HDC dc, int x, int y, int w, int h, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    RECT r{x, y, x + w, y + h};
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// The tick of a checked box or menu item: seven pixels wide, seven high.
const char* const kTick[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};

// A radio button's well, twelve pixels across: s shadow, d dark shadow, l light, h highlight, w window.
const char* const kRadioWell[] = {"....ssss....", "..ssddddss..", ".sddwwwwddh.", ".sdwwwwwwlh.",
                                  "sdwwwwwwwwlh", "sdwwwwwwwwlh", "sdwwwwwwwwlh", "sdwwwwwwwwlh",
                                  ".sdwwwwwwlh.", ".hllwwwwllh.", "..hhllllhh..", "....hhhh...."};
const char* const kRadioDot[] = {".##.", "####", "####", ".##."};

// The 'w' of the well has no case of its own and falls to `inside`, which lets the caller grey the
// well of a disabled or pressed button.
COLORREF WellColour(char c, COLORREF inside) {
    switch (c) {
    case 's': return GetSysColor(COLOR_3DSHADOW);
    case 'd': return GetSysColor(COLOR_3DDKSHADOW);
    case 'l': return GetSysColor(COLOR_3DLIGHT);
    case 'h': return GetSysColor(COLOR_3DHILIGHT);
    default: return inside;
    }
}

// A square of the 50 % dither of highlight and face that classic tracks and three-state boxes use.
HBRUSH DitherBrush() {
    // Made on the first call, with the system colours of that moment, and then shared by all
    // callers, who must not delete it.
    static HBRUSH brush = [] {
        COLORREF a = GetSysColor(COLOR_3DHILIGHT), b = GetSysColor(COLOR_3DFACE);
        DWORD pixels[8 * 8];
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Neighbouring pixels differ in the parity of x + y, which gives the checkerboard.
                COLORREF c = ((x + y) & 1) ? b : a;
                // Red and blue change places: a COLORREF has red in its lowest byte, a 32-bit
                // bitmap pixel has blue there. RGB(212, 208, 200) is 0x00C8D0D4 as a COLORREF and
                // becomes 0x00D4D0C8.
                pixels[y * 8 + x] = GetBValue(c) | (GetGValue(c) << 8) | (GetRValue(c) << 16);
            }
        HBITMAP bm = CreateBitmap(8, 8, 1, 32, pixels);
        if (!bm) return GetSysColorBrush(COLOR_3DFACE);
        HBRUSH made = CreatePatternBrush(bm);
        // The pattern brush keeps its own copy of the pixels, so the bitmap can go at once.
        DeleteObject(bm);
        return made ? made : GetSysColorBrush(COLOR_3DFACE);
    }();
    return brush;
}

void DrawImage(HDC dc, RECT inside, HANDLE image, UINT type, bool disabled) {
    if (type == IMAGE_ICON) {
        // Icons are scaled down to fit the smaller side of the space but are not enlarged beyond
        // the system icon size.
        int size = std::min(GetSystemMetrics(SM_CXICON), std::min(inside.right - inside.left, inside.bottom - inside.top));
        DrawIconEx(dc, inside.left + (inside.right - inside.left - size) / 2, inside.top + (inside.bottom - inside.top - size) / 2,
                   static_cast<HICON>(image), size, size, 0, nullptr, DI_NORMAL);
        return;
    }
    BITMAP info{};
    if (!GetObjectA(image, sizeof info, &info)) return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, image);
    // Bitmaps are cropped, not scaled, and keep their middle. One 40 wide in a space of 30 is
    // copied from source column 5 at offset 0; one 16 wide is copied whole at offset 7.
    int width = std::min<int>(info.bmWidth, inside.right - inside.left), height = std::min<int>(info.bmHeight, inside.bottom - inside.top);
    BitBlt(dc, inside.left + (inside.right - inside.left - width) / 2, inside.top + (inside.bottom - inside.top - height) / 2, width,
           height, source, (info.bmWidth - width) / 2, (info.bmHeight - height) / 2, SRCCOPY);
    // The caller's bitmap must be out of the memory DC before that is deleted, since the caller
    // goes on using it.
    SelectObject(source, old);
    DeleteDC(source);
    (void)disabled;
}

}  // namespace

// Paints each run of equal characters with a single Fill: "##.###." takes two, 2 pixels at x and 3
// at x + 3. A '.' leaves the background as it is, and `colour` is asked once per run.
void DrawPixels(HDC dc, const char* const* rows, int count, int x, int y, COLORREF (*colour)(char, void*), void* context) {
    for (int row = 0; row < count; ++row) {
        const char* s = rows[row];
        for (int i = 0; s[i];) {
            if (s[i] == '.') {
                ++i;
                continue;
            }
            int j = i;
            while (s[j] == s[i]) ++j;
            Fill(dc, x + i, y + row, j - i, 1, colour(s[i], context));
            i = j;
        }
    }
}

void DrawTick(HDC dc, int x, int y, COLORREF colour) {
    // The lambda captures nothing, so it converts to the plain function pointer; the colour
    // travels through the context pointer and need only live until the call returns.
    DrawPixels(dc, kTick, 7, x, y, [](char, void* c) { return *static_cast<COLORREF*>(c); }, &colour);
}

void DrawEtchedText(HDC dc, const std::string& text, RECT r, UINT format) {
    if (text.empty()) return;
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    RECT shifted = r;
    // The highlight copy goes first, one pixel down and right, and the shadow copy over it. In the
    // other order the highlight would cover parts of the text.
    OffsetRect(&shifted, 1, 1);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    // Colour and mode are put back here because a caller need not hold a Context.
    SetTextColor(dc, old);
    SetBkMode(dc, mode);
}

void DrawArrow(HDC dc, RECT r, Arrow direction, COLORREF colour) {
    // A triangle seven pixels across its base and four deep, centred (a little smaller in small boxes).
    int size = std::min(r.right - r.left, r.bottom - r.top);
    // The base is odd, so each line can lose one pixel at both ends and finish in a single one: 7
    // gives lines of 7, 5, 3 and 1 and a depth of 4.
    int base = size >= 14 ? 7 : size >= 10 ? 5 : 3;
    int depth = (base + 1) / 2;
    bool vertical = direction == Arrow::Up || direction == Arrow::Down;
    // Centres the triangle's bounding box, which is base by depth for vertical arrows and depth by
    // base for the others. In a box 17 by 17 an arrow pointing down starts at 5, 6.
    int cx = r.left + (r.right - r.left - (vertical ? base : depth)) / 2;
    int cy = r.top + (r.bottom - r.top - (vertical ? depth : base)) / 2;
    for (int k = 0; k < depth; ++k) {
        int length = base - 2 * k;
        switch (direction) {
        case Arrow::Down: Fill(dc, cx + k, cy + k, length, 1, colour); break;
        // The widest line belongs at the side away from the tip, so Up and Left count their lines
        // from the far end.
        case Arrow::Up: Fill(dc, cx + k, cy + depth - 1 - k, length, 1, colour); break;
        case Arrow::Right: Fill(dc, cx + k, cy + k, 1, length, colour); break;
        case Arrow::Left: Fill(dc, cx + depth - 1 - k, cy + k, 1, length, colour); break;
        }
    }
}

void DrawButtonFace(HDC dc, RECT r, bool pushed) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
    if (pushed)
        FrameRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW));
    else
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_SOFT);
}

void DrawArrowButton(HDC dc, RECT r, Arrow direction, bool pushed, bool disabled) {
    DrawButtonFace(dc, r, pushed);
    if (pushed) OffsetRect(&r, 1, 1);
    if (disabled) {
        // Etched like disabled text: the highlight arrow first, then the shadow arrow one pixel up
        // and left over it.
        RECT lit = r;
        OffsetRect(&lit, 1, 1);
        DrawArrow(dc, lit, direction, GetSysColor(COLOR_3DHILIGHT));
        DrawArrow(dc, r, direction, GetSysColor(COLOR_3DSHADOW));
    } else {
        DrawArrow(dc, r, direction, GetSysColor(COLOR_BTNTEXT));
    }
}

// Works out the thumb's offset and length within the track. With values 0 to 99, page 10 and a
// track of 200, the length is 200 * 10 / 100 = 20; position 45 lies at 180 * 45 / 90 = 90. Returns
// false, with the outputs unset, when there is nothing to scroll or no room for the thumb.
bool ScrollThumb(const ScrollState& s, int track, int* start, int* length) {
    int range = s.max - s.min + 1;
    if (range <= 1 || track <= 0) return false;
    // Multiplied in 64 bits because track times page can exceed an int. The minimum of 8 keeps the
    // thumb visible in long ranges; without a page size it takes the system's thumb height.
    int size = s.page ? std::max(8, static_cast<int>(static_cast<long long>(track) * static_cast<int>(s.page) / range))
                      : GetSystemMetrics(SM_CYVTHUMB);
    if (size >= track) return false;
    // The last position reached is max - page + 1, so the page is taken off the range. In the
    // example position 90 gives offset 180, which puts the thumb exactly at the track's end.
    int span = range - std::max(1, static_cast<int>(s.page));
    int offset = span > 0 ? static_cast<int>(static_cast<long long>(track - size) * (s.pos - s.min) / span) : 0;
    *start = std::max(0, std::min(offset, track - size));
    *length = size;
    return true;
}

// The arrows are as long as the bar is thick, at most half of it each.
int ArrowLength(int length, int thick) { return std::min(thick, length / 2); }

void DrawScrollBarIn(HDC dc, RECT r, bool vertical, const ScrollState& s, bool enabled) {
    int length = vertical ? r.bottom - r.top : r.right - r.left;
    int thick = vertical ? r.right - r.left : r.bottom - r.top;
    int arrow = ArrowLength(length, thick);
    RECT first = vertical ? RECT{r.left, r.top, r.right, r.top + arrow} : RECT{r.left, r.top, r.left + arrow, r.bottom};
    RECT last = vertical ? RECT{r.left, r.bottom - arrow, r.right, r.bottom} : RECT{r.right - arrow, r.top, r.right, r.bottom};
    // The track is what lies between the arrows, so its length equals the length - 2 * arrow
    // passed to ScrollThumb below. ScrollCodeAt uses the same arithmetic, and the two must change
    // together or clicks would miss the drawn parts.
    RECT track = vertical ? RECT{r.left, first.bottom, r.right, last.top} : RECT{first.right, r.top, last.left, r.bottom};
    FillRect(dc, &track, DitherBrush());
    DrawArrowButton(dc, first, vertical ? Arrow::Up : Arrow::Left, false, !enabled);
    DrawArrowButton(dc, last, vertical ? Arrow::Down : Arrow::Right, false, !enabled);
    int at, size;
    // A disabled bar, or one with nothing to scroll, shows its arrows and an empty track.
    if (!enabled || !ScrollThumb(s, length - 2 * arrow, &at, &size)) return;
    RECT thumb = vertical ? RECT{r.left, track.top + at, r.right, track.top + at + size}
                          : RECT{track.left + at, r.top, track.left + at + size, r.bottom};
    DrawButtonFace(dc, thumb, false);
}

// `along` is measured from the start of the bar. With length 232, thickness 16 and a thumb at 90
// of length 20, 100 is 84 in the track and pages up, 110 is on the thumb, and 130 is 114 and pages
// down. The vertical codes serve horizontal bars too, as their left and right counterparts have
// the same values.
UINT ScrollCodeAt(const ScrollState& s, int along, int length, int thick) {
    int arrow = ArrowLength(length, thick);
    if (along < arrow) return SB_LINEUP;
    if (along >= length - arrow) return SB_LINEDOWN;
    int at, size;
    // SB_ENDSCROLL stands for "no line or page step" here: a track without a thumb, or a point on
    // the thumb itself.
    if (!ScrollThumb(s, length - 2 * arrow, &at, &size)) return SB_ENDSCROLL;
    int inTrack = along - arrow;
    return inTrack < at ? SB_PAGEUP : inTrack >= at + size ? SB_PAGEDOWN : SB_ENDSCROLL;
}

// The parent answers with the brush for the control's background. Null comes back without a DC or
// parent, and the drawing functions here accept a null background.
HBRUSH AskColours(Window* control, UINT message, HDC dc) {
    if (!dc || !control->parent) return nullptr;
    return reinterpret_cast<HBRUSH>(
        Send(control->parent->handle, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control->handle)));
}

bool FillBackground(HDC dc, HWND window, HBRUSH brush) {
    Window* w = Find(window);
    if (!dc || !w || !brush) return false;
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    // A class background may be a system colour index plus one instead of a real brush:
    // COLOR_WINDOW, which is 5, arrives as 6. Such small values are turned into the system brush
    // before use.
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
    // BS_PUSHLIKE gives check boxes and radio buttons the push button's look, so the style bit
    // counts beside the three types.
    bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX || (w->style & BS_PUSHLIKE);
    // An image is used only if its kind matches the style; otherwise the button falls back to its
    // text.
    bool image = look.image && (((w->style & BS_ICON) && look.imageType == IMAGE_ICON) ||
                                ((w->style & BS_BITMAP) && look.imageType == IMAGE_BITMAP));
    if (push) {
        // The default button has a black frame; pressed, the face shows a shadow frame and its
        // content moves one pixel down and right (as it does on a push-like button that is on).
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        RECT edge = r;
        if (type == BS_DEFPUSHBUTTON) {
            FrameRect(dc, &edge, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&edge, -1, -1);
        }
        // While the mouse holds a button that is on, the ordinary pressed face is drawn instead of
        // the dithered one.
        bool checked = (w->style & BS_PUSHLIKE) && look.check && !look.pushed;
        bool down = look.pushed || checked;
        if (checked) {
            // A push-like check box or radio button that is on stays in: a sunken edge around a
            // face of the light dither.
            RECT face = edge;
            // The sunken edge is two pixels thick, so the dither stays inside it.
            InflateRect(&face, -2, -2);
            FillRect(dc, &face, DitherBrush());
            DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
        } else {
            DrawButtonFace(dc, edge, down);
        }
        // Measured from the whole client area, not from `edge`, so the content stays in place when
        // the button gains or loses the default frame.
        RECT inside = r;
        InflateRect(&inside, -3, -3);
        if (down) OffsetRect(&inside, 1, 1);
        if (image)
            DrawImage(dc, inside, look.image, look.imageType, disabled);
        else
            Text(dc, w->text, inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE, disabled);
        if (look.focused) {
            RECT focus = r;
            InflateRect(&focus, -4, -4);
            DrawFocusRect(dc, &focus);
        }
        return;
    }
    if (type == BS_GROUPBOX) {
        // Only the frame and the label: the controls inside the box are its siblings.
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        // The row of the label is cleared first: a shorter text (another language) leaves
        // nothing of the longer one.
        HBRUSH face = background ? background : GetSysColorBrush(COLOR_BTNFACE);
        RECT row{r.left, r.top, r.right, r.top + tm.tmHeight};
        FillRect(dc, &row, face);
        RECT frame = r;
        // Half a text height down, so the top line runs through the middle of the label.
        frame.top += tm.tmHeight / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        // Without a label the top line stays unbroken.
        if (w->text.empty()) return;
        RECT label{8, 0, r.right - 8, tm.tmHeight};
        RECT box = TextBox(dc, w->text, label, DT_LEFT | DT_SINGLELINE);
        // Two pixels of face on either side of the text interrupt the frame line. The patch has to
        // follow the frame and precede the text, and it stops at the label's right limit when the
        // text is too long.
        box.left -= 2;
        box.right = std::min(box.right + 2, label.right);
        FillRect(dc, &box, face);
        Text(dc, w->text, label, DT_LEFT | DT_SINGLELINE, disabled);
        return;
    }
    // Check boxes and radio buttons: a 13-pixel box (a 12-pixel well) and the text beside it.
    if (background) FillRect(dc, &r, background);
    bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    int box = GetSystemMetrics(SM_CXMENUCHECK);
    bool leftText = (w->style & BS_LEFTTEXT) != 0;
    // The mark is centred vertically and sits at the left edge, or at the right one with
    // BS_LEFTTEXT.
    RECT mark{leftText ? r.right - box : 0, (r.bottom - box) / 2, 0, 0};
    mark.right = mark.left + box;
    mark.bottom = mark.top + box;
    // A pressed mark is filled with the face colour as feedback until the mouse is released.
    COLORREF inside = GetSysColor(disabled || look.pushed ? COLOR_3DFACE : COLOR_WINDOW);
    COLORREF ink = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    if (radio) {
        DrawPixels(dc, kRadioWell, 12, mark.left, mark.top, [](char ch, void* in) { return WellColour(ch, *static_cast<COLORREF*>(in)); },
                   &inside);
        // A dot 4 pixels across at offset 4 sits in the middle of the 12-pixel well.
        if (look.check)
            DrawPixels(dc, kRadioDot, 4, mark.left + 4, mark.top + 4, [](char, void* c) { return *static_cast<COLORREF*>(c); }, &ink);
    } else {
        RECT well = mark;
        // The indeterminate state shows a shadow-coloured tick on the dither. While pressed it
        // gets the same face fill as the other states.
        if (look.check == BST_INDETERMINATE && !look.pushed) {
            FillRect(dc, &well, DitherBrush());
            ink = GetSysColor(COLOR_3DSHADOW);
        } else {
            Fill(dc, well.left, well.top, box, box, inside);
        }
        DrawEdge(dc, &well, EDGE_SUNKEN, BF_RECT);
        // Offset 3 centres the 7-pixel tick in a 13-pixel box: 3 + 7 + 3.
        if (look.check) DrawTick(dc, mark.left + 3, mark.top + 3, ink);
    }
    RECT label = r;
    // Four pixels separate the mark from its label.
    if (leftText) label.right -= box + 4;
    else label.left += box + 4;
    UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    if (image) {
        DrawImage(dc, label, look.image, look.imageType, disabled);
        return;
    }
    Text(dc, w->text, label, format, disabled);
    if (look.focused && !w->text.empty()) {
        // The focus rectangle hugs the text, not the whole label area. It is one pixel larger on
        // each side and is cut to the client area so that it stays visible in a tight control.
        RECT focus = TextBox(dc, w->text, label, format);
        InflateRect(&focus, 1, 1);
        IntersectRect(&focus, &focus, &r);
        DrawFocusRect(dc, &focus);
    }
}

void DrawStatic(Window* w, HDC dc, HICON icon, HANDLE bitmap, HBRUSH background) {
    if (!dc) return;
    Context c(dc, w);
    RECT r = Client(w);
    UINT type = w->style & SS_TYPEMASK;
    switch (type) {
    case SS_ICON:
        // Zero width and height without DI_DEFAULTSIZE draw the icon in its own size.
        if (icon) DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
        return;
    case SS_BITMAP:
        if (background) FillRect(dc, &r, background);
        if (bitmap) {
            BITMAP info{};
            if (GetObjectA(bitmap, sizeof info, &info)) {
                // The rectangle has exactly the bitmap's size, so DrawImage neither crops nor
                // shifts it. With SS_CENTERIMAGE a bitmap larger than the control gets a negative
                // offset and shows its middle.
                RECT at{0, 0, info.bmWidth, info.bmHeight};
                if (w->style & SS_CENTERIMAGE) OffsetRect(&at, (r.right - info.bmWidth) / 2, (r.bottom - info.bmHeight) / 2);
                DrawImage(dc, at, bitmap, IMAGE_BITMAP, false);
            }
        }
        return;
    // The plain rectangles, frames and etched lines use fixed system colours and return without
    // touching `background`.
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
    // DT_VCENTER works only together with DT_SINGLELINE, so a vertically centred text is not
    // broken into lines.
    if (w->style & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
    // Disabled static texts are grey (buttons' are etched).
    SetTextColor(dc, GetSysColor((w->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    if (!w->text.empty()) DrawTextA(dc, w->text.c_str(), static_cast<int>(w->text.size()), &r, format);
}

void DrawEditText(Window* w, HDC dc, const std::vector<std::string>& lines, int firstLine, int lineHeight, char passwordChar,
                  HBRUSH background) {
    if (!dc) return;
    Context c(dc, w);
    RECT r = Client(w);
    FillRect(dc, &r, background ? background : GetSysColorBrush(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor((w->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    // A single line is centred in the height: 20 pixels and a line of 13 start at 3. If the line
    // is taller than the control, it starts at 0 and loses its bottom.
    int y = (w->style & ES_MULTILINE) ? 0 : std::max(0, (r.bottom - lineHeight) / 2);
    // Stops at the first line below the client area, so the cost depends on what is visible and
    // not on the length of the text.
    for (size_t i = static_cast<size_t>(std::max(0, firstLine)); i < lines.size() && y < r.bottom; ++i, y += lineHeight) {
        // The mask has as many characters as the line has bytes; the real text is not passed to
        // DrawTextA.
        std::string shown = passwordChar ? std::string(lines[i].size(), passwordChar) : lines[i];
        // One pixel stays free at either side. DT_NOPREFIX below keeps an "&" in the text from
        // turning into an underline.
        RECT line{1, y, r.right - 1, y + lineHeight};
        UINT align = (w->style & ES_CENTER) ? DT_CENTER : (w->style & ES_RIGHT) ? DT_RIGHT : DT_LEFT;
        if (!shown.empty()) DrawTextA(dc, shown.c_str(), static_cast<int>(shown.size()), &line, align | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void DrawListItems(Window* w, HDC dc, const ListLook& look, HBRUSH background) {
    if (!dc) return;
    Context c(dc, w);
    RECT r = Client(w);
    FillRect(dc, &r, background ? background : GetSysColorBrush(COLOR_WINDOW));
    bool disabled = (w->style & WS_DISABLED) != 0;
    // Only whole rows count for a column. Both lower limits of 1 guard the divisions, here and
    // below, against an item height of 0 or a very low control.
    int rows = std::max(1, r.bottom / std::max(1, look.itemHeight));
    for (int i = std::max(0, look.top); i < static_cast<int>(look.texts.size()); ++i) {
        int rel = i - look.top;
        // Columns fill from top to bottom. With 5 rows, column width 60 and item height 13, the
        // item 7 places after the top one is in column 1, row 2: left 60, top 26. A columnWidth of
        // 0 means one column over the full width.
        RECT item = look.columnWidth > 0
                        ? RECT{rel / rows * look.columnWidth, rel % rows * look.itemHeight, (rel / rows + 1) * look.columnWidth,
                               (rel % rows + 1) * look.itemHeight}
                        : RECT{0, rel * look.itemHeight, r.right, (rel + 1) * look.itemHeight};
        // Items run downwards or to the right, so nothing after the first one outside could be
        // visible.
        if (item.top >= r.bottom || item.left >= r.right) break;
        // `selected` is indexed like `texts` and must have at least as many entries.
        bool on = look.selected[static_cast<size_t>(i)];
        if (on) FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : on ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text = item;
        text.left += 2;
        const std::string& s = look.texts[static_cast<size_t>(i)];
        if (!s.empty()) DrawTextA(dc, s.c_str(), static_cast<int>(s.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The caret item gets the focus rectangle whether or not it is selected.
        if (look.focused && i == look.caret) DrawFocusRect(dc, &item);
    }
}

void DrawComboField(Window* w, HDC dc, const std::string& text, bool focused, bool dropped, bool hasField, HBRUSH background) {
    if (!dc) return;
    Context c(dc, w);
    RECT r = Client(w);
    bool disabled = (w->style & WS_DISABLED) != 0;
    // When disabled, the face colour takes precedence over the brush the caller supplied.
    FillRect(dc, &r, disabled ? GetSysColorBrush(COLOR_3DFACE) : background ? background : GetSysColorBrush(COLOR_WINDOW));
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    int button = GetSystemMetrics(SM_CXVSCROLL);
    // The button lies inside the sunken edge, which takes two pixels on each side.
    RECT arrow{r.right - 2 - button, 2, r.right - 2, r.bottom - 2};
    DrawArrowButton(dc, arrow, Arrow::Down, dropped, disabled);
    // Without a selection field only the background, edge and button are drawn, and the text is
    // ignored.
    if (!hasField) return;
    RECT field{3, 3, arrow.left - 1, r.bottom - 3};
    // The selection colours and the focus rectangle appear only while the list is closed; once it
    // drops down, the field goes back to normal colours.
    if (focused && !dropped) {
        FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    }
    RECT inside = field;
    inside.left += 1;
    if (!text.empty()) DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &inside, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (focused && !dropped) DrawFocusRect(dc, &field);
}

void DrawScrollBar(Window* w, HDC dc, const ScrollState& s) {
    if (!dc) return;
    Context c(dc, w);
    // Orientation and enabled state come from the window's style, while range, page and position
    // come from the caller's ScrollState.
    DrawScrollBarIn(dc, Client(w), (w->style & SBS_VERT) != 0, s, !(w->style & WS_DISABLED));
}

}  // namespace user32
}  // namespace winport
