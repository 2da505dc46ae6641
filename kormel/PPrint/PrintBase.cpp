// Recording operations of the print job: each checks its input, builds its command and records
// it, which applies it to the layout state at once.
#include "PPrint/PrintBase-private.h"
#include "PPrint/PngData-private.h"
#include "PPrint/PrintPDF-private.h"
#include "PPrint/PrintRTF-private.h"

#include "ImgConv.h"
#include "PLib/Metafile.h"
#include "PLib/PDebug.h"
#include "PLib/StorageIO.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

// Turns print calls into three lists of commands, for the body, the header and the footer, which a
// back end plays later. current_ names the list that receives a command, but fonts and pictures go
// to the body whichever list is current, so the other two can be emptied and recorded again. Text
// and pictures placed by tab are refused while a drawing is open, and those placed by coordinates
// are refused while none is. Picture calls meet in LoadImage, which finds a picture by its name or
// converts it for the back end. A refused call reports the reason and returns a PPRINT_ERR_ code.
#define PPRINT_REPORT(...) PDEBUG_REPORT(Error, PDebug::FormatOutputString(__VA_ARGS__))


// The caller owns the job. Null comes back for a type other than these two and when the allocation
// fails, since the nothrow form of new does not throw.
PPrint* PPrint::Get(PPrinterType type, StorageIO* output) {
    if (type == PPRINTER_PDF) return new (std::nothrow) PPrintPDF(output);
    if (type == PPRINTER_RTF) return new (std::nothrow) PPrintRTF(output);
    return nullptr;
}

// Recording starts in the body; only RecordHeaderOrFooter and AddToBody point current_ elsewhere,
// and both set it again before they return.
PPrintBase::PPrintBase() : current_(&body_), tabs_(1, 0) {}

// The lists own their commands. Text, picture and font commands refer to each other by plain
// pointer, so nothing may delete a single body command while the job lives.
PPrintBase::~PPrintBase() {
    for (PPrintList* list : {&body_, &header_, &footer_})
        for (PPrint_Command* command : *list) delete command;
}

// Takes ownership of the command. It is in the list before it is applied, so the body's size right
// after a call from CreateFont is the position of the new font.
void PPrintBase::AddCommand(PPrint_Command* command) {
    current_->push_back(command);
    ApplyCommand(command);
}

// For commands that must outlive a header or footer recording: those lists are deleted when their
// callback runs again, while the body stays until the job is destroyed. The former list is put
// back, so a callback that loads a picture goes on recording where it was.
void PPrintBase::AddToBody(PPrint_Command* command) {
    PPrintList* kept = current_;
    current_ = &body_;
    AddCommand(command);
    current_ = kept;
}

// Stores the page directly and records no command, so a replay does not go through its changes. An
// unknown page leaves the former one in force.
int PPrintBase::SetCodePage(int codePage) {
    static const int known[] = {1250, 1251, 1252, 1256, 1257, 932};
    for (int page : known)
        if (page == codePage) {
            codePage_ = codePage;
            return 0;
        }
    PPRINT_REPORT("PPrint: Wrong code page %d", codePage);
    return PPRINT_ERR_CODEPAGE;
}

// Runs the callback with current_ set to the given list, so the ordinary print calls it makes land
// there; its return value becomes the height. The old commands are deleted first because each run
// records the whole list again. Without a callback the list and the height stay as they are.
void PPrintBase::RecordHeaderOrFooter(PPrintList& list, int (*callback)(PPrint*), int* height) {
    if (!callback) return;
    for (PPrint_Command* command : list) delete command;
    list.clear();
    current_ = &list;
    *height = callback(this);
    current_ = &body_;
}

// Null keeps the stored callback and runs it again. The PDF writer uses this on each page, so that
// the header is recorded with that page's number.
void PPrintBase::SetHeader(int (*callback)(PPrint*)) {
    if (callback) headerCallback_ = callback;
    RecordHeaderOrFooter(header_, headerCallback_, &headerHeight_);
}

// Works as SetHeader does, with the footer's own list, callback and height.
void PPrintBase::SetFooter(int (*callback)(PPrint*)) {
    if (callback) footerCallback_ = callback;
    RecordHeaderOrFooter(footer_, footerCallback_, &footerHeight_);
}

// Saves the settings on a stack beside the command lists; no command is recorded, so PopSettings
// has to record whatever changes back.
int PPrintBase::PushSettings() {
    stack_.push_back(settings_);
    return 0;
}

// Each call needs an earlier PushSettings. With an empty stack the settings stay untouched and an
// error is returned.
int PPrintBase::PopSettings() {
    PPrintSettings kept = settings_;
    if (stack_.empty()) {
        PPRINT_REPORT("PPrint:Settings stack is empty. Wrong using PushSettings - PopSettings");
        return PPRINT_ERR_SETTINGS;
    }
    settings_ = stack_.back();
    stack_.pop_back();
    PPrintSettings restored = settings_;
    // Values that differ are recorded through the setters, because a replay sees commands and not
    // the stack. If the text colour was changed after the push, for example, one text colour
    // command is added here and nothing for the rest. A restored font of 0 is left out, since
    // SetFont takes handles from 1 up.
    if (restored.Font != kept.Font && restored.Font != 0) SetFont(restored.Font);
    if (restored.TextColor != kept.TextColor) SetTextColor(restored.TextColor);
    if (restored.LineColor != kept.LineColor) SetColor(restored.LineColor);
    if (restored.FillColor != kept.FillColor) SetFillColor(restored.FillColor);
    if (restored.LineWidth != kept.LineWidth) SetLineWidth(restored.LineWidth);
    if (restored.LineStyle != kept.LineStyle) SetLineStyle(restored.LineStyle);
    return 0;
}

// The handle is the font's position in the body, counted from 1 over commands of every type: a
// font recorded after two other body commands gets 3. Removing or inserting body commands would
// therefore break handles already given out. The same face, size and style return the earlier
// handle; a null face matches no recorded font.
int PPrintBase::CreateFont(const char* face, int size, int style) {
    int position = 1;
    for (PPrint_Command* command : body_) {
        auto* font = command->Type == PPRINT_FONT ? static_cast<PPrint_Font*>(command) : nullptr;
        if (font && font->Face && face && strcmp(font->Face, face) == 0 && font->Size == size && font->Style == style)
            return position;
        ++position;
    }
    auto* font = new PPrint_Font(face, size, GetGlyphNames(), GetCharset(), style);
    // A font that cannot be used is deleted before it reaches a list, so no handle leads to it.
    if (!font->Usable()) {
        delete font;
        PPRINT_REPORT("PPrint: Can't create font \"%s\"", face ? face : "NULL");
        return PPRINT_ERR_FONT;
    }
    AddToBody(font);
    return (int)body_.size();
}

// Raises both the number of the current page and the total, then records the feed; the PDF writer
// starts a page object at each such command in the body.
int PPrintBase::NewPage() {
    ++pageCounter_;
    ++pageCount_;
    AddCommand(new PPrint_New_Page());
    return 0;
}

// Checks for a page break before each line and not once for all, so a long run of lines can go on
// over a page boundary.
int PPrintBase::NewLine(int lines) {
    if (lines < 1) {
        PPRINT_REPORT("PPrint:NewLine failed. Wrong number of lines %i", lines);
        return PPRINT_ERR_LINES;
    }
    for (int i = 0; i < lines; ++i) {
        CheckPageBreak(pendingHeight_ ? pendingHeight_ : FontLineHeight());
        AddCommand(new PPrint_New_Line());
    }
    return 0;
}

// Returns the handle in force before, so a caller can set it again later. The type is checked as
// well as the range, because a handle indexes the whole body and the cast below is valid for font
// commands alone.
int PPrintBase::SetFont(int font) {
    if (font >= 1 && font <= (int)body_.size() && body_[font - 1]->Type == PPRINT_FONT) {
        // Read before the command is recorded, since recording applies it and changes the
        // settings.
        int previous = settings_.Font;
        AddCommand(new PPrint_Set_Font(static_cast<PPrint_Font*>(body_[font - 1])));
        return previous;
    }
    PPRINT_REPORT("PPrint: Wrong font handler %i", font);
    return PPRINT_ERR_FONTHANDLE;
}

// Records a setter's command and hands back the value in force before it.
uint32_t PPrintBase::RecordValue(PPrint_Value* command, uint32_t previous) {
    // The previous value arrives by value, read by the caller before this line applies the new
    // one; reading the settings after this line would give the new value back.
    AddCommand(command);
    return previous;
}

COLORREF PPrintBase::SetTextColor(COLORREF color) {
    return RecordValue(new PPrint_Set_Text_Color(color), settings_.TextColor);
}
COLORREF PPrintBase::SetColor(COLORREF color) { return RecordValue(new PPrint_Set_Color(color), settings_.LineColor); }
COLORREF PPrintBase::SetFillColor(COLORREF color) {
    return RecordValue(new PPrint_Set_Fill_Color(color), settings_.FillColor);
}
// Widths and styles travel through the unsigned value of the command and are cast back, so the int
// passed in is the one returned by the next call.
int PPrintBase::SetLineWidth(int width) {
    return (int)RecordValue(new PPrint_Set_Line_Width((uint32_t)width), (uint32_t)settings_.LineWidth);
}
int PPrintBase::SetLineStyle(int style) {
    return (int)RecordValue(new PPrint_Set_Line_Style((uint32_t)style), (uint32_t)settings_.LineStyle);
}

// A tab names a position of the table: 0 to count - 1, or 0 while no table is set. A tab equal
// to the count would read past the table and is refused like any other.
bool PPrintBase::TabInTable(int tab, const char* function) {
    // With three tabs 0, 1 and 2 pass and 3 is refused; with no table 0 alone passes.
    if (tab >= 0 && (tab < tabCount_ || (tab == 0 && tabCount_ == 0))) return true;
    PPRINT_REPORT("PPrint: Wrong tab number \"%s\" %i [0..%i]", function, tab, tabCount_);
    return false;
}

// Formats into out (8192 bytes); the length of the text, cut to 8191 characters.
int PPrintBase::FormatText(const char* format, va_list args, char* out) {
    // vsnprintf returns the length the whole text would have had, so a text of 10000 characters
    // gives 10000 here and 8191 below, the part that is in the buffer.
    int n = vsnprintf(out, 8192, format, args);
    if (n < 0) {
        out[0] = 0;
        return 0;
    }
    return n > 8191 ? 8191 : n;
}

// Checks the tab, the drawing state and the font before formatting. A null format or an empty
// result returns 0 and records nothing.
int PPrintBase::PrintText(int tab, int flags, const char* format, ...) {
    if (!TabInTable(tab, "PrintText")) return PPRINT_ERR_TAB;
    if (drawing_) {
        PPRINT_REPORT("PPrint: Wrong using function \"%s\" within drawing.", "PrintText");
        return PPRINT_ERR_INDRAWING;
    }
    if (!font_) {
        PPRINT_REPORT("PPrint: Font not selected. Function \"%s\"", "PrintText");
        return PPRINT_ERR_NOFONT;
    }
    if (!format) return 0;
    std::unique_ptr<char[]> text(new char[8192]);
    va_list args;
    va_start(args, format);
    int n = FormatText(format, args, text.get());
    va_end(args);
    if (n == 0) return 0;
    // Checked after formatting so that the report can quote the text.
    if (flags & PPRINT_VERTICAL) {
        PPRINT_REPORT("PPrint: Print vertical text is inaccessible. Use DrawText function. Text \"%s\"", text.get());
        return PPRINT_ERR_VERTICAL;
    }
    flags |= PPRINT_HORIZONTAL;
    // Comes before the text is recorded, so that a page break made here stands ahead of the text
    // in the list. A pending height, when there is one, takes the place of the font's line height.
    CheckPageBreak(pendingHeight_ ? pendingHeight_ : FontLineHeight());
    AddCommand(new PPrint_Text(text.get(), tab, flags));
    return 0;
}

// Both forms of DrawText: the angle 0 with the vertical flag means 900.
int PPrintBase::DrawTextV(int x, int y, int flags, int angle, const char* format, va_list args) {
    if (!drawing_) {
        PPRINT_REPORT("PPrint: Wrong using function \"%s\" outside drawing", "DrawText");
        return PPRINT_ERR_OUTSIDEDRAWING;
    }
    if (!font_) {
        PPRINT_REPORT("PPrint: Font not selected. Function \"%s\"", "DrawText");
        return PPRINT_ERR_NOFONT;
    }
    if (!format) return 0;
    std::unique_ptr<char[]> text(new char[8192]);
    if (FormatText(format, args, text.get()) == 0) return 0;
    // Angles are in tenths of a degree, so 900 is a quarter turn. A vertical text with an angle of
    // its own keeps it.
    if (angle == 0 && (flags & PPRINT_VERTICAL)) angle = 900;
    if (!(flags & PPRINT_VERTICAL)) flags |= PPRINT_HORIZONTAL;
    AddCommand(new PPrint_Text_XY(text.get(), x, y, flags, angle));
    return 0;
}

// Both variadic forms only open and close the argument list, as DrawTextV takes a va_list; va_end
// must run on its error returns too, so the result is kept first.
int PPrintBase::DrawText(int x, int y, int flags, int angle, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = DrawTextV(x, y, flags, angle, format, args);
    va_end(args);
    return result;
}

int PPrintBase::DrawText(int x, int y, int flags, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = DrawTextV(x, y, flags, 0, format, args);
    va_end(args);
    return result;
}

// Saves the converter's picture under name into data; false when nothing was written.
static bool SaveAs(IImgConvert* converter, const std::string& name, std::vector<uint8_t>* data) {
    std::unique_ptr<StorageIO> stream(StorageIO::Get(STORAGE_IO_MEMORY));
    if (!stream || stream->Open(name.c_str(), STORAGE_IO_WRITE) != 0) return false;
    bool ok = converter->Save(stream.get()) && stream->Size() > 0;
    if (ok) {
        // The three colour setters return the former colour, which can be passed back to restore
        // it.
        data->resize((size_t)stream->Size());
        // The byte count returned must match the size exactly; a short read counts as a failure.
        ok = stream->GetData(data->data(), (DWORD)data->size()) == (int)data->size();
    }
    stream->Close();
    return ok;
}

// The size of a metafile picture: a size asked for as it is, a side left 0 from the metafile's
// frame in its proportions, both left 0 the frame at 72 dpi; false without a size.
static bool MetafileSize(HENHMETAFILE metafile, int* width, int* height) {
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(metafile, sizeof header, &header);
    // The frame is in hundredths of a millimetre, so dividing by 10 gives tenths. A frame 21000
    // wide becomes 2100, and 2100 * 72 / 254 rounds to 595.
    int w = (header.rclFrame.right - header.rclFrame.left) / 10, h = (header.rclFrame.bottom - header.rclFrame.top) / 10;
    if (*width == 0 && *height == 0) {
        *width = MulDiv(w, 72, 254);
        *height = MulDiv(h, 72, 254);
    } else if (*width == 0 && h > 0) {
        *width = MulDiv(*height, w, h);
    } else if (*height == 0 && w > 0) {
        *height = MulDiv(*width, h, w);
    }
    return *width > 0 && *height > 0;
}

// A metafile picture: embedded as its own bytes where the back end takes metafiles, else played
// onto a white surface of its size in pixels and saved as JPEG.
int PPrintBase::ConvertMetafile(StorageIO* image, int width, int height, bool gray, PPrintLoadedImage* out) {
    // The handle has to be deleted on each way out, and no sooner than after the last use of its
    // header or its drawing.
    HENHMETAFILE metafile = LoadMetafileEnh(image);
    if (!metafile) return PPRINT_ERR_IMAGE;
    if (!MetafileSize(metafile, &width, &height)) {
        DeleteEnhMetaFile(metafile);
        return PPRINT_ERR_IMAGE;
    }
    out->Width = width;
    out->Height = height;
    out->BitsPerComponent = 8;
    out->Components = 3;
    out->Kind = ChooseImageKind(PPRINT_WMF, 3);
    // The back end's choice decides: PPrintPDF answers JPEG for metafiles, so this branch serves a
    // back end that answers PPRINT_WMF.
    if (out->Kind == PPRINT_WMF) {
        DeleteEnhMetaFile(metafile);
        out->Data.resize((size_t)image->Size());
        return image->GetData(out->Data.data(), (DWORD)out->Data.size()) == (int)out->Data.size() ? 0 : PPRINT_ERR_IMAGE;
    }
    std::unique_ptr<IImgConvert> converter(IImgConvert::get());
    HDC surface = converter ? converter->CreateDC(width, height) : nullptr;
    if (surface) {
        RECT all{0, 0, width, height};
        // A metafile paints just its own marks, so the surface is made white first; the white pen
        // keeps the rectangle's border from showing. The former brush and pen go back before
        // playing.
        HGDIOBJ oldBrush = SelectObject(surface, GetStockObject(WHITE_BRUSH));
        HGDIOBJ oldPen = SelectObject(surface, GetStockObject(WHITE_PEN));
        Rectangle(surface, 0, 0, width, height);
        SelectObject(surface, oldBrush);
        SelectObject(surface, oldPen);
        PlayEnhMetaFile(surface, metafile, &all);
    }
    DeleteEnhMetaFile(metafile);
    if (!surface) return PPRINT_ERR_IMAGE;
    converter->SetGrayscale(gray);
    out->Gray = converter->IsGray() || gray;
    std::string base = image->GetName();
    base = base.substr(0, base.rfind('.'));
    return SaveAs(converter.get(), base + "_Pprn.jpeg", &out->Data) ? 0 : PPRINT_ERR_IMAGE;
}

// A sound PNG in colour (RGB or palette) for a back end that takes its compressed rows: its
// bytes, without decoding them and compressing them again; false for any other.
bool PPrintBase::TakePngAsItIs(StorageIO* image, bool gray, PPrintLoadedImage* out) {
    // Gray needs the samples converted, which rules out copying the rows. On a false return the
    // result has not been touched, so ConvertImage can go on with the converter.
    if (gray || !TakesPngRows()) return false;
    std::vector<uint8_t> data((size_t)image->Size());
    PngLayout layout;
    if (image->GetData(data.data(), (DWORD)data.size()) != (int)data.size() || !PngEmbedsAsItIs(data, &layout))
        return false;
    out->Data = std::move(data);
    out->Width = layout.Width;
    out->Height = layout.Height;
    out->BitsPerComponent = layout.BitsPerSample;
    // A palette picture has one sample a pixel, its index; an RGB picture has three.
    out->Components = layout.Palette ? 1 : 3;
    out->Gray = false;
    out->Kind = PPRINT_PNG;
    return true;
}

// Converts the picture into the kind the back end embeds (through an in-memory stream, nothing
// reaches the disk).
int PPrintBase::ConvertImage(StorageIO* image, int width, int height, bool gray, PPrintLoadedImage* out) {
    // Tries the cheapest way that fits: metafiles have their own path, a suitable PNG is copied,
    // and the rest is loaded and saved again.
    int kind = GetImageKindByName(image->GetName());
    if (kind == PPRINT_WMF) return ConvertMetafile(image, width, height, gray, out);
    if (kind == PPRINT_PNG && TakePngAsItIs(image, gray, out)) return 0;
    std::unique_ptr<IImgConvert> converter(IImgConvert::get());
    if (!converter || !converter->Load(image)) return PPRINT_ERR_IMAGE;
    if (gray) converter->SetGrayscale(true);
    converter->SetDpi(72, -1);
    out->Width = converter->GetWidth();
    out->Height = converter->GetHeight();
    out->BitsPerComponent = converter->GetBitsPerComponent();
    out->Components = converter->GetComponentsPerPixel();
    out->Gray = converter->IsGray() || gray;
    out->Kind = ChooseImageKind(kind, out->Components);
    std::string base = image->GetName();
    // Drops the extension before adding the new one: "logo.gif" is saved as "logo_Pprn.jpeg".
    // LoadImage has already made sure that the name has a dot.
    base = base.substr(0, base.rfind('.'));
    bool saved = SaveAs(converter.get(), base + (out->Kind == PPRINT_PNG ? "_Pprn.png" : "_Pprn.jpeg"), &out->Data);
    // Only PNGs the back end takes as they are keep their compressed data; others become JPEG.
    PngLayout layout;
    if (saved && out->Kind == PPRINT_PNG) {
        // The saved PNG is checked again, since its layout is the converter's and may differ from
        // the source's. If it does not fit, the second save replaces its bytes with a JPEG.
        if (PngEmbedsAsItIs(out->Data, &layout)) {
            out->BitsPerComponent = layout.BitsPerSample;
        } else {
            out->Kind = PPRINT_JPEG;
            saved = SaveAs(converter.get(), base + "_Pprn.jpeg", &out->Data);
        }
    }
    // Set after the fallback above, so it also covers a PNG that ended up as JPEG.
    if (out->Kind == PPRINT_JPEG) out->BitsPerComponent = 8;
    return saved ? 0 : PPRINT_ERR_IMAGE;
}

// On success the picture belongs to the body and out merely points to it. The stream needs data
// and a name with a dot, as the name serves as the key for reuse and as the base of the converted
// name.
int PPrintBase::LoadImage(StorageIO* image, int width, int height, bool gray, PPrint_Image** out) {
    const char* name = image ? image->GetName() : nullptr;
    if (!image || image->Size() <= 0 || !name || !strchr(name, '.')) {
        PPRINT_REPORT("PPrint: Can't find image \"%s\"", name ? name : "NULL");
        return PPRINT_ERR_IMAGE;
    }
    for (PPrint_Command* command : body_)
        if (command->Type == PPRINT_IMAGE) {
            auto* known = static_cast<PPrint_Image*>(command);
            // The name alone is compared, so a further call with this name gets the picture as it
            // was first converted, and width, height and gray do not lead to a new conversion.
            if (known->Name && strcmp(known->Name, name) == 0) {
                *out = known;
                return 0;
            }
        }
    PPrintLoadedImage loaded;
    if (ConvertImage(image, width, height, gray, &loaded) != 0) {
        PPRINT_REPORT("PPrint: Can't find image \"%s\"", name);
        return PPRINT_ERR_IMAGE;
    }
    // Recorded under the stream's name, whatever format it was converted into, so a picture
    // recorded again (on every page's header, say) is found and reused.
    auto* picture = new PPrint_Image(std::move(loaded.Data), loaded.Width, loaded.Height, loaded.BitsPerComponent,
                                     loaded.Components, loaded.Gray, loaded.Kind, name);
    // Goes to the body even from a header callback: the header's list is deleted at its next run,
    // and the PDF writer looks for pictures in the body.
    AddToBody(picture);
    *out = picture;
    return 0;
}

// Fills in sides left 0, in tenths of a millimetre, counting the picture at 72 dots an inch. A
// picture of 144 by 72 gets 508 by 254 when both are 0, and a width of 100 when the height is 50.
// Two given sides stay as they are, even out of proportion.
void PPrintBase::PlaceSize(const PPrint_Image* image, int* width, int* height) {
    int w = image->Width, h = image->Height;
    if (w <= 0 || h <= 0) return;
    if (*width == 0 && *height != 0) {
        *width = (int)((double)*height * w / h);
    } else if (*height == 0 && *width != 0) {
        *height = (int)((double)*width / w * h);
    } else if (*width == 0 && *height == 0) {
        *width = MulDiv(w, 254, 72);
        *height = MulDiv(h, 254, 72);
    }
}

int PPrintBase::PrintImage(int tab, StorageIO* image, int width, int height, bool gray) {
    if (!TabInTable(tab, "PrintImage")) return PPRINT_ERR_TAB;
    if (drawing_) {
        PPRINT_REPORT("PPrint: Wrong using function \"%s\" within drawing.", "PrintImage");
        return PPRINT_ERR_INDRAWING;
    }
    PPrint_Image* picture = nullptr;
    if (LoadImage(image, width, height, gray, &picture) != 0) return PPRINT_ERR_IMAGE;
    PlaceSize(picture, &width, &height);
    // Needs the final height, so it follows loading and PlaceSize.
    CheckPageBreak(height);
    AddCommand(new PPrint_Print_Image(picture, tab, width, height));
    return 0;
}

// Makes no page break, since the place is given by coordinates within the open drawing.
int PPrintBase::DrawImage(int x, int y, StorageIO* image, int width, int height, bool gray) {
    if (!drawing_) {
        PPRINT_REPORT("PPrint: Wrong using function \"%s\" outside drawing", "DrawImage");
        return PPRINT_ERR_OUTSIDEDRAWING;
    }
    PPrint_Image* picture = nullptr;
    if (LoadImage(image, width, height, gray, &picture) != 0) return PPRINT_ERR_IMAGE;
    PlaceSize(picture, &width, &height);
    AddCommand(new PPrint_Draw_Image(picture, x, y, width, height));
    return 0;
}

// Opens the file as a memory stream and hands it to the stream form.
template <typename Call>
static int WithImageFile(const char* file, Call call) {
    if (!file) {
        PPRINT_REPORT("PPrint: Can't find image \"%s\"", "NULL");
        return PPRINT_ERR_IMAGE;
    }
    std::unique_ptr<StorageIO> stream(StorageIO::Get(STORAGE_IO_MEMORY));
    if (!stream || stream->Open(file, STORAGE_IO_READ) != 0) {
        PPRINT_REPORT("PPrint: Can't find image \"%s\"", file);
        return PPRINT_ERR_IMAGE;
    }
    // The callback runs while the stream is open and must not keep the pointer, as the stream is
    // closed and destroyed on return.
    int result = call(stream.get());
    stream->Close();
    return result;
}

int PPrintBase::PrintImage(int tab, const char* file, int width, int height, bool gray) {
    // The file is opened before the tab is checked, so a missing file is reported even when the
    // tab is wrong too.
    return WithImageFile(file, [&](StorageIO* s) { return PrintImage(tab, s, width, height, gray); });
}

int PPrintBase::DrawImage(int x, int y, const char* file, int width, int height, bool gray) {
    return WithImageFile(file, [&](StorageIO* s) { return DrawImage(x, y, s, width, height, gray); });
}

int PPrintBase::StartDrawing(int tab, int width, int height) {
    if (!TabInTable(tab, "StartDrawing")) return PPRINT_ERR_TAB;
    if (drawing_) {
        PPRINT_REPORT("PPrint: Drawing already started. Function \"%s\"", "StartDrawing");
        return PPRINT_ERR_DRAWINGOPEN;
    }
    // The break is checked for the whole height before the drawing opens; the draw calls that
    // follow make no such check.
    CheckPageBreak(height);
    AddCommand(new PPrint_Start_Drawing(tab, width, height));
    return 0;
}

int PPrintBase::StopDrawing() {
    if (!drawing_) {
        PPRINT_REPORT("PPrint: Drawing not started. Function \"%s\"", "StopDrawing");
        return PPRINT_ERR_NODRAWING;
    }
    // drawing_ is not cleared here: that is left to applying the command, so a replay goes through
    // the same states.
    AddCommand(new PPrint_Stop_Drawing());
    return 0;
}

// Returns from the function that uses it, so it fits only members that return an int and must
// stand before anything is recorded.
#define PPRINT_NEEDS_DRAWING(function)                                                 \
    if (!drawing_) {                                                                   \
        PPRINT_REPORT("PPrint: Wrong using function \"%s\" outside drawing", function); \
        return PPRINT_ERR_OUTSIDEDRAWING;                                              \
    }

int PPrintBase::DrawLine(int x1, int y1, int x2, int y2) {
    PPRINT_NEEDS_DRAWING("DrawLine");
    AddCommand(new PPrint_Line(x1, y1, x2, y2));
    return 0;
}

int PPrintBase::DrawPolyline(const int* xy, int points) {
    PPRINT_NEEDS_DRAWING("DrawPolyline");
    // A null array or a count below 1 is recorded as no points. The array holds x and y in turn,
    // so it needs two numbers for each point.
    AddCommand(new PPrint_Polyline(xy, xy && points > 0 ? points : 0));
    return 0;
}

int PPrintBase::DrawPolygon(const int* xy, int points) {
    PPRINT_NEEDS_DRAWING("DrawPolygon");
    AddCommand(new PPrint_Polygon(xy, xy && points > 0 ? points : 0));
    return 0;
}

int PPrintBase::DrawCircle(int x, int y, int radius) {
    PPRINT_NEEDS_DRAWING("DrawCircle");
    AddCommand(new PPrint_Circle(x, y, radius));
    return 0;
}

// The user parameter is plain state of the job, outside the lists, while AddUserData records its
// pointer as a command at the current place and so takes part in the replay.
void PPrintBase::SetUserParam(void* param) { userParam_ = param; }
void* PPrintBase::GetUserParam() { return userParam_; }
void PPrintBase::AddUserData(void* data) { AddCommand(new PPrint_User_Data(data)); }
void* PPrintBase::GetUserData() { return userData_ ? userData_->Data : nullptr; }
