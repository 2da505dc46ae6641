// The pictures of the standard icons (IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION,
// IDI_ASTERISK) in the classic style, drawn with GDI into a 32 x 32 colour image and its mask:
// a white window with a blue title bar, a red disc with a white cross, white speech bubbles with a
// blue question mark or "i", and a yellow triangle with a black exclamation mark.
#include "user32/user32_internal.h"

#include <wingdi.h>

namespace winport {
namespace user32 {

namespace {

constexpr int kSize = 32;

// Draws the icon's shapes: in colour, or (mask) all black on the white of the transparent part.
void DrawShapes(HDC dc, WORD id, bool mask) {
    auto brush = [&](COLORREF c) { return CreateSolidBrush(mask ? RGB(0, 0, 0) : c); };
    auto pen = [&](COLORREF c, int width) { return CreatePen(PS_SOLID, width, mask ? RGB(0, 0, 0) : c); };
    HBRUSH fill = nullptr;
    HPEN outline = pen(RGB(0, 0, 0), 1);
    HGDIOBJ oldPen = SelectObject(dc, outline);
    const char* glyph = nullptr;
    COLORREF glyphColour = RGB(0, 0, 255);
    switch (id) {
    case 32513: {  // hand: a red disc with a white cross
        fill = brush(RGB(255, 0, 0));
        SelectObject(dc, fill);
        Ellipse(dc, 1, 1, 31, 31);
        if (!mask) {
            HPEN cross = pen(RGB(255, 255, 255), 4);
            SelectObject(dc, cross);
            MoveToEx(dc, 10, 10, nullptr);
            LineTo(dc, 21, 21);
            MoveToEx(dc, 21, 10, nullptr);
            LineTo(dc, 10, 21);
            SelectObject(dc, outline);
            DeleteObject(cross);
        }
        break;
    }
    case 32515: {  // exclamation: a yellow triangle
        fill = brush(RGB(255, 255, 0));
        SelectObject(dc, fill);
        POINT corners[] = {{15, 1}, {30, 29}, {1, 29}};
        Polygon(dc, corners, 3);
        glyph = "!";
        glyphColour = RGB(0, 0, 0);
        break;
    }
    case 32514:    // question
    case 32516: {  // asterisk (information)
        fill = brush(RGB(255, 255, 255));
        SelectObject(dc, fill);
        Ellipse(dc, 1, 1, 31, 27);
        POINT tail[] = {{8, 22}, {6, 31}, {15, 25}};
        Polygon(dc, tail, 3);
        glyph = id == 32514 ? "?" : "i";
        break;
    }
    default: {  // application: a white window with a blue title bar
        fill = brush(RGB(255, 255, 255));
        SelectObject(dc, fill);
        Rectangle(dc, 1, 3, 31, 29);
        HBRUSH title = brush(RGB(0, 0, 128));
        RECT bar{2, 4, 30, 9};
        FillRect(dc, &bar, title);
        DeleteObject(title);
        break;
    }
    }
    if (glyph && !mask) {
        LOGFONTA lf{};
        lf.lfHeight = -20;
        lf.lfWeight = FW_BOLD;
        lstrcpynA(lf.lfFaceName, "Times New Roman", LF_FACESIZE);
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, glyphColour);
        RECT r = id == 32515 ? RECT{1, 9, 31, 29} : RECT{1, 2, 31, 26};
        DrawTextA(dc, glyph, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    SelectObject(dc, oldPen);
    DeleteObject(outline);
    if (fill) DeleteObject(fill);
}

}  // namespace

HICON DrawnIcon(int size, const std::function<void(HDC dc, bool mask)>& draw) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP colour = CreateCompatibleBitmap(screen, size, size);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    ReleaseDC(nullptr, screen);
    RECT all{0, 0, size, size};
    HGDIOBJ old = SelectObject(dc, colour);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    draw(dc, false);
    SelectObject(dc, mask);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    draw(dc, true);
    SelectObject(dc, old);
    DeleteDC(dc);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

HICON MakeStandardIcon(WORD id) {
    return DrawnIcon(kSize, [id](HDC dc, bool mask) { DrawShapes(dc, id, mask); });
}

}  // namespace user32
}  // namespace winport
