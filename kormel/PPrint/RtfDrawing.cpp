// Drawings of the RTF writer: each drawing of the job is played with GDI into a Windows metafile
// in memory, in tenths of a millimetre, and embedded as a metafile picture.
#include "PPrint/PrintRTF-private.h"

#include "ImgConv.h"
#include "PLib/Metafile.h"
#include "PLib/PDebug.h"
#include "PLib/StorageIO.h"

#include <cstring>
#include <memory>
#include <vector>

// Records one drawing at a time. OpenDrawing starts the metafile and selects the first font, pen
// and brush; DrawCommand and WriteDrawImage then add records to it; CloseDrawing ends the
// recording and writes the bytes as hex. The calls must come in that order, since the drawing
// methods need a live metafile_. The pen, brush and two fonts are members that are replaced when a
// setting changes and deleted at the close. The drawing is kept as a pointer, so it must outlive
// CloseDrawing.
int PPrintRTF::OpenDrawing(const PPrint_Start_Drawing* drawing) {
    metafile_ = CreateMetaFileA(nullptr);
    if (!metafile_) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PPrint: Can't open file \"%s\"", "Metafile in memory"));
        return PPRINT_ERR_OUTPUT;
    }
    drawing_ = drawing;
    // An invisible rectangle over the whole frame: readers that size a metafile by the bounding box
    // of its records then scale the frame, not the part of it that happens to be drawn on.
    SelectObject(metafile_, GetStockObject(NULL_PEN));
    SelectObject(metafile_, GetStockObject(NULL_BRUSH));
    Rectangle(metafile_, 0, 0, drawing->Width, drawing->Height);
    // Taken before MakeFonts, MakePen and MakeBrush select objects of their own, so that
    // CloseDrawing has something to put back. Stock objects fill in where GDI reports none.
    savedFont_ = GetCurrentObject(metafile_, OBJ_FONT);
    savedPen_ = GetCurrentObject(metafile_, OBJ_PEN);
    savedBrush_ = GetCurrentObject(metafile_, OBJ_BRUSH);
    if (!savedFont_) savedFont_ = GetStockObject(SYSTEM_FONT);
    if (!savedPen_) savedPen_ = GetStockObject(BLACK_PEN);
    if (!savedBrush_) savedBrush_ = GetStockObject(BLACK_BRUSH);
    // Texts are drawn over the figure without blanking what lies behind them, as in the PDF.
    SetBkMode(metafile_, TRANSPARENT);
    MakeFonts();
    MakePen();
    MakeBrush();
    ::SetTextColor(metafile_, Settings().TextColor);
    int position = GetTabPos(drawing->Tab);
    if (position != 0) AddTab("", ToTwips(position));
    return 0;
}

// Points become tenths of a millimetre by 254/72, so 12 points give 42. The minus sign asks GDI
// for the character height rather than the cell height. The escapement is in tenths of a degree.
// The caller must have checked that CurrentFont() is not null, and it owns the returned font.
HFONT PPrintRTF::MakeFont(int escapement) {
    const PPrint_Font* font = CurrentFont();
    return ::CreateFontA(-MulDiv(font->Size, 254, 72), 0, escapement, 0, (font->Style & 1) ? 700 : 400,
                       (font->Style & 2) ? TRUE : FALSE, FALSE, FALSE, (DWORD)GetCharset(), OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, font->Face);
}

void PPrintRTF::MakeFonts() {
    if (!CurrentFont()) return;
    HFONT horizontal = MakeFont(0), vertical = MakeFont(900);
    // The new font is selected before the old ones are deleted, because GDI objects must not be
    // deleted while they are selected. MakePen and MakeBrush keep the same order.
    if (horizontal) SelectObject(metafile_, horizontal);
    if (horizontalFont_) DeleteObject(horizontalFont_);
    if (verticalFont_) DeleteObject(verticalFont_);
    horizontalFont_ = horizontal;
    verticalFont_ = vertical;
}

void PPrintRTF::MakePen() {
    static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    // The line style is an index into the table; a value outside 0 to 4 gives a solid line.
    int style = Settings().LineStyle >= 0 && Settings().LineStyle <= 4 ? styles[Settings().LineStyle] : PS_SOLID;
    HPEN pen = CreatePen(style, Settings().LineWidth, Settings().LineColor);
    if (pen) SelectObject(metafile_, pen);
    if (pen_) DeleteObject(pen_);
    pen_ = pen;
}

void PPrintRTF::MakeBrush() {
    HBRUSH brush = CreateSolidBrush(Settings().FillColor);
    if (brush) SelectObject(metafile_, brush);
    if (brush_) DeleteObject(brush_);
    brush_ = brush;
}

static std::vector<POINT> Points(const std::vector<int>& xy) {
    std::vector<POINT> points;
    // Takes the numbers in pairs: five values give two points and the odd last one is dropped.
    // Testing i + 1 rather than subtracting from size() keeps an empty list from wrapping around.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) points.push_back(POINT{xy[i], xy[i + 1]});
    return points;
}

void PPrintRTF::DrawCommand(PPrint_Command* command) {
    switch (command->Type) {
    // The setting commands carry no value into these calls. The new value is read from Settings(),
    // so it must be stored there before the command arrives here.
    case PPRINT_SET_FONT: MakeFonts(); break;
    case PPRINT_SET_TEXT_COLOR: ::SetTextColor(metafile_, Settings().TextColor); break;
    case PPRINT_TEXT_XY: WriteTextXY(static_cast<PPrint_Text_XY*>(command)); break;
    case PPRINT_SET_COLOR:
    case PPRINT_SET_LINE_WIDTH:
    case PPRINT_SET_LINE_STYLE: MakePen(); break;
    case PPRINT_SET_FILL_COLOR: MakeBrush(); break;
    case PPRINT_LINE: {
        auto* line = static_cast<PPrint_Line*>(command);
        MoveToEx(metafile_, line->X1, line->Y1, nullptr);
        LineTo(metafile_, line->X2, line->Y2);
        break;
    }
    case PPRINT_POLYLINE: {
        // Drawn open, as the PDF writer draws it: the last point is not joined to the first.
        std::vector<POINT> points = Points(static_cast<PPrint_Points*>(command)->XY);
        for (size_t i = 0; i < points.size(); ++i) {
            if (i == 0) MoveToEx(metafile_, points[i].x, points[i].y, nullptr);
            else LineTo(metafile_, points[i].x, points[i].y);
        }
        break;
    }
    case PPRINT_POLYGON: {
        std::vector<POINT> points = Points(static_cast<PPrint_Points*>(command)->XY);
        if (!points.empty()) Polygon(metafile_, points.data(), (int)points.size());
        break;
    }
    case PPRINT_CIRCLE: {
        auto* circle = static_cast<PPrint_Circle*>(command);
        // Ellipse takes the bounding box: X 100 with Radius 30 spans 70 to 130.
        Ellipse(metafile_, circle->X - circle->Radius, circle->Y - circle->Radius, circle->X + circle->Radius,
                circle->Y + circle->Radius);
        break;
    }
    default: break;
    }
}

void PPrintRTF::WriteTextXY(const PPrint_Text_XY* text) {
    if (!CurrentFont()) return;
    char expanded[2048];
    ExpandPlaceholders(text->Text, expanded);
    std::string measured = expanded;
    if (text->Flags & PPRINT_DECIMAL) {
        // For decimal alignment just the part before the separator is measured: "12,50" is shifted
        // by the width of "12", which puts the comma at the given position. The whole text is
        // still drawn.
        size_t separator = measured.find_first_of(".,");
        measured = separator == std::string::npos || separator == 0 ? "" : measured.substr(0, separator);
    }
    int d = GetTextWidth(measured.c_str());
    int x = text->X, y = text->Y;
    int shift = (text->Flags & (PPRINT_RIGHT | PPRINT_DECIMAL)) ? d : (text->Flags & PPRINT_CENTER) ? d / 2 : 0;
    if (text->Flags & PPRINT_HORIZONTAL) x -= shift;
    // With the default mapping y grows downwards, so text that reads upwards is moved down by its
    // shift to end at the given point.
    if (text->Flags & PPRINT_VERTICAL) y += shift;
    HFONT turned = nullptr;
    // Angles 0 and 900 use the two kept fonts. For another angle a font is made for this one text,
    // and turned remembers it so that it alone is deleted below.
    HFONT font = text->Angle == 0 ? horizontalFont_ : text->Angle == 900 ? verticalFont_ : (turned = MakeFont(text->Angle));
    if (font) SelectObject(metafile_, font);
    TextOutA(metafile_, x, y, expanded, (int)strlen(expanded));
    // Puts the horizontal font back as the current one, which also frees the turned font for
    // deletion.
    if (font != horizontalFont_ && horizontalFont_) SelectObject(metafile_, horizontalFont_);
    if (turned) DeleteObject(turned);
}

// A picture of the drawing: its data read back by the converter and copied stretched into place.
int PPrintRTF::WriteDrawImage(const PPrint_Draw_Image* placed) {
    const PPrint_Image* image = placed->Image;
    // The stream's name tells the converter the data's format: the format the data are in now.
    const char* name = image->Kind == PPRINT_PNG ? "picture.png" : image->Kind == PPRINT_WMF ? "picture.wmf" : "picture.jpeg";
    std::unique_ptr<StorageIO> stream(StorageIO::Get(STORAGE_IO_MEMORY));
    if (!stream || stream->Open(name, STORAGE_IO_WRITE) != 0) return -1;
    bool written = stream->Write(reinterpret_cast<const char*>(image->Data.data()), (unsigned)image->Data.size()) ==
                   (int)image->Data.size();
    // Writing left the position at the end of the data; the reader has to start from the
    // beginning.
    stream->Seek(0, 0);
    if (image->Kind == PPRINT_WMF) {
        // A metafile is played into the drawing's metafile as records, not turned into pixels.
        HENHMETAFILE picture = written ? LoadMetafileEnh(stream.get()) : nullptr;
        stream->Close();
        if (!picture) return -1;
        RECT place{placed->X, placed->Y, placed->X + placed->Width, placed->Y + placed->Height};
        PlayEnhMetaFile(metafile_, picture, &place);
        DeleteEnhMetaFile(picture);
        return 0;
    }
    std::unique_ptr<IImgConvert> converter(written ? IImgConvert::get() : nullptr);
    HBITMAP bitmap = converter && converter->Load(stream.get()) ? converter->GetBitmap() : nullptr;
    stream->Close();
    if (!bitmap) return -1;
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = source ? SelectObject(source, bitmap) : nullptr;
    if (old) {
        StretchBlt(metafile_, placed->X, placed->Y, placed->Width, placed->Height, source, 0, 0,
                   converter->GetWidth(), converter->GetHeight(), SRCCOPY);
        // The bitmap must leave the source context before it can be deleted. The converter is
        // still needed up to the copy, for the picture's size.
        SelectObject(source, old);
    }
    if (source) DeleteDC(source);
    DeleteObject(bitmap);
    return old ? 0 : -1;
}

void PPrintRTF::CloseDrawing() {
    if (!metafile_) return;
    // Deselects the drawing's own objects so that they can be deleted. The members are then
    // cleared, so the next OpenDrawing does not delete them again.
    SelectObject(metafile_, savedFont_);
    SelectObject(metafile_, savedPen_);
    SelectObject(metafile_, savedBrush_);
    for (HGDIOBJ object : {(HGDIOBJ)pen_, (HGDIOBJ)brush_, (HGDIOBJ)horizontalFont_, (HGDIOBJ)verticalFont_})
        if (object) DeleteObject(object);
    pen_ = nullptr;
    brush_ = nullptr;
    horizontalFont_ = verticalFont_ = nullptr;
    HMETAFILE picture = CloseMetaFile(metafile_);
    metafile_ = nullptr;
    // The first call, without a buffer, returns the size needed. If the metafile could not be
    // closed the size stays 0 and no picture is written.
    UINT size = picture ? GetMetaFileBitsEx(picture, 0, nullptr) : 0;
    std::vector<uint8_t> bytes(size);
    if (size && GetMetaFileBitsEx(picture, size, bytes.data()) == size) {
        RtfGroup group(this, "\\pict\\wmetafile2");
        // Mapping mode 2 in the group's header means units of 0.1 mm, so picw and pich are in the
        // drawing's own units, while the goal sizes are in twips.
        WriteFormat("\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d", drawing_->Width + 2, drawing_->Height + 2,
                    ToTwips(drawing_->Width), ToTwips(drawing_->Height));
        WriteHex(bytes.data(), bytes.size());
    }
    if (picture) DeleteMetaFile(picture);
    drawing_ = nullptr;
}
