// The PDF writer: objects, cross-reference table, compressed page contents, pictures and the
// content operators of texts and drawings. Every number is written in the C locale.
#include "PPrint/PrintPDF-private.h"
#include "PPrint/PngData-private.h"

#include "PLib/PDebug.h"
#include "PLib/StorageIO.h"

#include <zlib.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <string>

// Plays a recorded job into a PDF stream in one forward pass. Print fixes the order: fonts and
// pictures come before the resources that list them, then the pages, then the page tree, and last
// the cross-reference table, which needs the offset of each object. objects_ keeps number, offset
// and owning command together, so content can refer to a font or picture through ObjectOf. Page
// content is held in buffer_ until it is compressed. While pages are written the job is replayed:
// ApplyCommand moves the layout state and PlayCommand writes the marks.
PPrintPDF::PPrintPDF(StorageIO* output) : output_(output) {
    buffer_.reserve(32768);
    // These must be the first objects made, because others name them by fixed number: pages give
    // parent 1 and resources 3, the trailer gives catalogue 2 and information 4.
    for (int i = 0; i < 4; ++i) NewObject(nullptr);  // page tree, catalogue, resources, information
}

PPrintPDF::~PPrintPDF() {
    for (PPrintPDF_Object* object : objects_) delete object;
}

// The comparison is exact, case included; a null face is not a standard font.
bool PPrintPDF::IsBase14Font(const char* face) {
    static const char* const names[] = {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique",
                                        "Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                        "Helvetica-BoldOblique", "Symbol", "Times-Roman", "Times-Bold",
                                        "Times-Italic", "Times-BoldItalic", "ZapfDingbats"};
    for (const char* name : names)
        if (face && strcmp(face, name) == 0) return true;
    return false;
}

// A PNG stays a PNG with three components; a converted one with a single component becomes JPEG.
// Palette pictures that can be copied do not come here, as TakePngAsItIs sets their kind itself.
int PPrintPDF::ChooseImageKind(int kind, int components) {
    if (kind == PPRINT_BMP || kind == PPRINT_WMF || kind == PPRINT_GIF || kind == PPRINT_OTHER) return PPRINT_JPEG;
    if (kind == PPRINT_PNG) return components == 3 ? PPRINT_PNG : PPRINT_JPEG;
    return kind;
}

double PPrintPDF::ToDeviceX(double x) { return ToPoints(PPrintBase::ToDeviceX(x)); }
// PDF counts y upwards from the bottom of the page, the layout downwards from the top. On a page
// 2970 high, a layout position of 254 becomes 2716 tenths of a millimetre, about 769.9 points.
double PPrintPDF::ToDeviceY(double y) { return ToPoints(PageFormat().Height - PPrintBase::ToDeviceY(y)); }

// While buffering, nothing reaches the output and Position stands still. Write errors are not
// looked at here; Print asks the output for its error state at the end.
void PPrintPDF::WriteBytes(const void* data, size_t n) {
    if (buffering_) {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        buffer_.insert(buffer_.end(), bytes, bytes + n);
    } else {
        output_->Write(static_cast<const char*>(data), (unsigned)n);
    }
}

void PPrintPDF::WriteFormat(const char* format, ...) {
    char text[8192];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Text over 8191 bytes is cut, so data of any length must go through WriteBytes. An escaped
    // text has at most 2047 bytes and fits with its operators.
    if (n > 0) WriteBytes(text, n < (int)sizeof text ? (size_t)n : sizeof text - 1);
}

int PPrintPDF::NextObjectNumber() { return ++lastObjectNumber_; }

// Numbers follow the order of creation, which is also the order of objects_, and WriteXref relies
// on that. The list holds pointers, so one returned here stays valid as the list grows.
PPrintPDF_Object* PPrintPDF::NewObject(PPrint_Command* owner) {
    objects_.push_back(new PPrintPDF_Object{NextObjectNumber(), 0, owner});
    return objects_.back();
}

// A null owner would match the first object without one, the page tree, so PrepareText asks only
// when a font is selected.
PPrintPDF_Object* PPrintPDF::ObjectOf(const PPrint_Command* owner) {
    for (PPrintPDF_Object* object : objects_)
        if (object->Owner == owner) return object;
    return nullptr;
}

// Counts what has reached the output, without the bytes held in the buffer; offsets and lengths
// have to be taken while not buffering.
int PPrintPDF::Position() { return (int)output_->Tell(); }

// Has to be created before BeginBuffer, or the object's first line would land in its own
// compressed stream. Objects must not overlap, so a length object waits until the stream's writer
// is gone.
PPrintPDF_ObjectWriter::PPrintPDF_ObjectWriter(PPrintPDF* writer, PPrintPDF_Object* object) : writer_(writer) {
    object->Offset = writer_->Position();
    writer_->WriteFormat("%i 0 obj\n", object->Number);
}

PPrintPDF_ObjectWriter::~PPrintPDF_ObjectWriter() { writer_->WriteFormat("endobj\n"); }

void PPrintPDF::BeginBuffer() { buffering_ = true; }

bool PPrintPDF::FlushBuffer(std::vector<uint8_t>* packed) {
    // Cleared first, so that what follows goes to the output again.
    buffering_ = false;
    // compressBound gives the largest size compress can need; compress then lowers size to the
    // real one, and the vector is cut to it. On failure the plain bytes are handed over and false
    // keeps the filter out of the dictionary.
    uLongf size = compressBound((uLong)buffer_.size());
    packed->resize(size);
    bool ok = compress(packed->data(), &size, buffer_.data(), (uLong)buffer_.size()) == Z_OK;
    if (ok) packed->resize(size); else *packed = buffer_;
    buffer_.clear();
    return ok;
}

// The length is an object of its own because the dictionary is written before the data, in a
// stream that is not rewound.
void PPrintPDF::WriteLength(PPrintPDF_Object* length, int bytes) {
    PPrintPDF_ObjectWriter object(this, length);
    WriteFormat("%i\n", bytes);
}

int PPrintPDF::WriteCompressedStream(PPrintPDF_Object* length, const char* extra) {
    std::vector<uint8_t> data;
    // Must come before WriteStream: until the buffer is flushed, the dictionary would be added to
    // the held content.
    bool packed = FlushBuffer(&data);
    return WriteStream(length, data, packed, extra);
}

int PPrintPDF::WriteStream(PPrintPDF_Object* length, const std::vector<uint8_t>& data, bool packed,
                           const char* extra) {
    WriteFormat("<</Length %i 0 R\n%s%s>>\nstream\n", length->Number, packed ? "/Filter /FlateDecode\n" : "", extra);
    // Measured just after the line "stream" and again before the line break ahead of "endstream",
    // so the length covers the data alone.
    int start = Position();
    WriteBytes(data.data(), data.size());
    int bytes = Position() - start;
    WriteFormat("\nendstream\n");
    return bytes;
}

int PPrintPDF::Print() {
    if (!output_ || output_->GetError() != 0) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PPrint: Can't open file \"%s\"",
                                                        output_ && output_->GetName() ? output_->GetName() : ""));
        return PPRINT_ERR_OUTPUT;
    }
    // Numbers in the document never follow the process's locale.
    locale_t c = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
    // uselocale changes the calling thread only. If newlocale fails, c is null and the locale
    // stays as it was.
    locale_t previous = c ? uselocale(c) : (locale_t)0;

    WriteHeader();
    WriteInfo();
    WriteFonts();
    WriteImages();
    WriteResources();
    WritePages();
    WritePageTree();
    WriteCatalog();
    WriteXref();
    WriteTrailer();
    WriteStartXref();
    WriteEof();

    if (c) {
        // The former locale goes back before c is freed, as a locale in use must not be freed.
        uselocale(previous);
        freelocale(c);
    }
    // The single check for all writes above: a failed write does not stop the pass, it shows here.
    if (output_->GetError() != 0) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PPrint: Can't open file \"%s\"",
                                                        output_->GetName() ? output_->GetName() : ""));
        return PPRINT_ERR_OUTPUT;
    }
    // Here the document has been written in full; the code tells that a font in it was replaced.
    return fontReplaced_ ? PPRINT_ERR_FONT : 0;
}

// The bytes above 127 in the second line, a PDF comment, mark the file as binary for programs that
// would otherwise treat it as text.
void PPrintPDF::WriteHeader() { WriteFormat("%%PDF-1.3\n%%\xC0\xC1\xC2\xC3\n"); }

void PPrintPDF::WriteInfo() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    PPrintPDF_ObjectWriter object(this, objects_[3]);
    WriteFormat("<</CreationDate (D:%04d%02d%02d%02d%02d%02d)\n/Producer (Tolvane PdfWriter)\n>>\n",
                now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
}

// Runs after WritePages, which makes the page objects. They are found by their owner, a page feed,
// and stand in order of creation, which is the order of the pages.
void PPrintPDF::WritePageTree() {
    PPrintPDF_ObjectWriter object(this, objects_[0]);
    WriteFormat("<</Type/Pages\n/Count %i\n/Kids[", GetPageCount());
    for (PPrintPDF_Object* object : objects_)
        if (object->Owner && object->Owner->Type == PPRINT_NEW_PAGE) WriteFormat("%i 0 R\n", object->Number);
    WriteFormat("]>>\n");
}

void PPrintPDF::WriteCatalog() {
    PPrintPDF_ObjectWriter object(this, objects_[1]);
    WriteFormat("<</Type/Catalog\n/Pages %i 0 R\n>>\n", 1);
}

void PPrintPDF::WriteXref() {
    // Kept before anything of the table is written, as startxref has to point at the word "xref".
    xref_ = Position();
    // The count is one more than the objects because of entry 0, the head of the free list. Each
    // entry must be exactly 20 bytes, hence the space before the line break.
    WriteFormat("xref\n0 %i\n0000000000 65535 f \n", (int)objects_.size() + 1);
    for (PPrintPDF_Object* object : objects_) WriteFormat("%010i 00000 n \n", object->Offset);
}

// The size counts entry 0 as well, as the table does.
void PPrintPDF::WriteTrailer() {
    WriteFormat("trailer\n<</Size %i\n/Info %i 0 R\n/Root %i 0 R\n>>\n", (int)objects_.size() + 1, 4, 2);
}

void PPrintPDF::WriteStartXref() { WriteFormat("startxref\n%i\n", xref_); }

// The format needs four percent signs to write the two of the end mark.
void PPrintPDF::WriteEof() { WriteFormat("%%%%EOF\n"); }

// Walks the body alone, since LoadImage records every picture there. Each picture gets two
// objects, one for the stream and one for its length.
void PPrintPDF::WriteImages() {
    for (PPrint_Command* command : BodyList()) {
        if (command->Type != PPRINT_IMAGE) continue;
        auto* image = static_cast<PPrint_Image*>(command);
        PPrintPDF_Object* object = NewObject(image);
        PPrintPDF_Object* length = NewObject(nullptr);
        // Declared outside the block, because the length is written after the block has closed the
        // picture's object.
        int bytes;
        {
            PPrintPDF_ObjectWriter writer(this, object);
            WriteFormat("<</Type/XObject\n/Subtype/Image\n/Width %i\n/Height %i\n/BitsPerComponent %i\n",
                        image->Width, image->Height, image->BitsPerComponent);
            // A palette marks an indexed picture; it is empty for a JPEG, which then takes its
            // colour space from the gray flag.
            const std::vector<uint8_t> palette =
                image->Kind == PPRINT_PNG ? PngPalette(image->Data) : std::vector<uint8_t>();
            if (palette.empty())
                WriteFormat("/ColorSpace/Device%s\n", image->Gray ? "Gray" : "RGB");
            else
                WriteIndexedColorSpace(palette, image->BitsPerComponent);
            // JPEG bytes are embedded unchanged. PNG rows keep their compression and their row
            // filters, which predictor 15 tells the reader to undo; an indexed picture has one
            // colour a sample there, others their components.
            if (image->Kind == PPRINT_JPEG)
                WriteFormat("/Filter[/DCTDecode]\n/DecodeParms[<<>>]\n");
            else
                WriteFormat(
                    "/Filter[/FlateDecode]\n/DecodeParms[<</Predictor 15/Columns %i/Colors %i/BitsPerComponent %i>>]\n",
                    image->Width, palette.empty() ? image->Components : 1, image->BitsPerComponent);
            WriteFormat("/Length %i 0 R\n>>\nstream\n", length->Number);
            int start = Position();
            if (image->Kind == PPRINT_JPEG)
                WriteBytes(image->Data.data(), image->Data.size());
            else
                WritePngData(image);
            bytes = Position() - start;
            WriteFormat("\nendstream\n");
        }
        WriteLength(length, bytes);
    }
}

// The colour space of a palette picture of the bits a sample: its colours as hexadecimal RGB,
// padded with black to every index the bits can give, so that no index names a missing colour.
void PPrintPDF::WriteIndexedColorSpace(const std::vector<uint8_t>& palette, int bits) {
    static const char digits[] = "0123456789ABCDEF";
    // With 4 bits there are 16 indices, so 48 colour bytes are written and the highest index given
    // is 15. Palette entries beyond that are left out.
    const size_t indices = (size_t)1 << bits;
    std::string table;
    for (size_t i = 0; i < 3 * indices; ++i) {
        const uint8_t v = i < palette.size() ? palette[i] : 0;
        table += digits[v >> 4];
        table += digits[v & 15];
        // Breaks the line after 48 bytes, which are 96 digits; white space within a hexadecimal
        // string is ignored.
        if (i % 48 == 47) table += '\n';
    }
    WriteFormat("/ColorSpace[/Indexed/DeviceRGB %i<\n", (int)indices - 1);
    WriteBytes(table.data(), table.size());
    WriteFormat(">]\n");
}

// Writes the data of the PNG's IDAT chunks in file order; a chunk that does not fit whole in the
// picture's data ends the walk.
void PPrintPDF::WritePngData(const PPrint_Image* image) {
    const std::vector<uint8_t>& d = image->Data;
    // Skips the 8 bytes of the PNG signature.
    size_t at = 8;
    while (at + 8 <= d.size()) {
        // Chunk lengths are stored with the high byte first.
        uint32_t n = (uint32_t)d[at] << 24 | (uint32_t)d[at + 1] << 16 | (uint32_t)d[at + 2] << 8 | d[at + 3];
        // Written as subtractions so that a huge n cannot wrap a sum around. The loop condition
        // keeps the first from going below zero and the first test does so for the second; the 4
        // is the checksum. With 200 bytes, at 8 and n 100, 184 bytes are left, which is enough.
        if (n > d.size() - at - 8 || d.size() - at - 8 - n < 4) break;
        // The pieces are parts of one compressed stream, so they are joined with nothing in
        // between.
        if (memcmp(&d[at + 4], "IDAT", 4) == 0) WriteBytes(&d[at + 8], n);
        // Length, type and checksum take 4 bytes each: from 8 with n 100 the walk goes to 120.
        at += 12 + (size_t)n;
    }
}

void PPrintPDF::WriteResources() {
    bool fonts = false, images = false;
    for (PPrintPDF_Object* object : objects_) {
        if (object->Owner && object->Owner->Type == PPRINT_FONT) fonts = true;
        if (object->Owner && object->Owner->Type == PPRINT_IMAGE) images = true;
    }
    PPrintPDF_ObjectWriter object(this, objects_[2]);
    WriteFormat("<</ProcSet[/PDF%s%s]\n", fonts ? "/Text" : "", images ? "/ImageB/ImageC/ImageI" : "");
    for (int pass = 0; pass < 2; ++pass) {
        int type = pass == 0 ? PPRINT_FONT : PPRINT_IMAGE;
        // An empty section is left out altogether.
        if (!(pass == 0 ? fonts : images)) continue;
        WriteFormat(pass == 0 ? "/Font<<" : "/XObject<<");
        for (PPrintPDF_Object* object : objects_)
            if (object->Owner && object->Owner->Type == type)
                WriteFormat("/%s%i %i 0 R\n", pass == 0 ? "F" : "I", object->Number, object->Number);
        WriteFormat(">>\n");
    }
    WriteFormat(">>\n");
}

void PPrintPDF::WritePages() {
    // The replay must start from the initial state, as the settings and position still hold what
    // recording left behind.
    SetPageCounter(0);
    ResetSettings();
    ResetPosition();
    // The body is walked by index with its size read anew, because a header or footer callback may
    // add fonts or pictures to it in the middle of the loop, which can move the list's storage.
    PPrintList& body = Body();
    size_t i = 0;
    while (i < body.size() && body[i]->Type != PPRINT_NEW_PAGE) ApplyCommand(body[i++]);
    int pageCounter = 0;
    while (i < body.size()) {
        PPrint_Command* pageFeed = body[i];
        // Set before the header callback runs, so that it sees the number of its own page.
        SetPageCounter(++pageCounter);
        PPrintPDF_Object* page = NewObject(pageFeed);
        PPrintPDF_Object* content = NewObject(nullptr);
        PPrintPDF_Object* length = NewObject(nullptr);
        int bytes;
        {
            PPrintPDF_ObjectWriter writer(this, content);
            BeginBuffer();
            // Records the header again for this page through the stored callback; with none stored
            // the list stays as it is.
            SetHeader(nullptr);
            PlayList(const_cast<PPrintList&>(HeaderList()));
            ApplyCommand(pageFeed);
            for (++i; i < body.size() && body[i]->Type != PPRINT_NEW_PAGE; ++i) {
                // Applied before it is drawn, so that PlayCommand finds the state after the
                // command.
                ApplyCommand(body[i]);
                PlayCommand(body[i]);
        }
        SetFooter(nullptr);
        PlayList(const_cast<PPrintList&>(FooterList()));
        // A callback that calls NewPage raises the counter, so the page's number is set again.
        SetPageCounter(pageCounter);
        bytes = WriteCompressedStream(length, "");
        }
        WriteLength(length, bytes);
        // The page object was numbered before its content and is written after it; the
        // cross-reference table finds objects by offset, so the order in the file is free. A width
        // of 2100 gives 595.275591 in the media box.
        PPrintPDF_ObjectWriter writer(this, page);
        WriteFormat("<</Type/Page\n/Parent %i 0 R\n/Resources %i 0 R\n/MediaBox[0 0 %f %f]\n/Contents[%i 0 R]\n>>\n",
                    1, 3, ToPoints(PageFormat().Width), ToPoints(PageFormat().Height), content->Number);
    }
}

// Only commands that leave marks are handled. Settings, page feeds, fonts and the like fall to the
// default, as ApplyCommand has dealt with them.
int PPrintPDF::PlayCommand(PPrint_Command* command) {
    switch (command->Type) {
    case PPRINT_TEXT: WriteText(static_cast<PPrint_Text*>(command)); break;
    case PPRINT_TEXT_XY: WriteTextXY(static_cast<PPrint_Text_XY*>(command)); break;
    case PPRINT_PRINT_IMAGE: WritePrintImage(static_cast<PPrint_Print_Image*>(command)); break;
    case PPRINT_DRAW_IMAGE: WriteDrawImage(static_cast<PPrint_Draw_Image*>(command)); break;
    case PPRINT_LINE: WriteLine(static_cast<PPrint_Line*>(command)); break;
    case PPRINT_POLYLINE: WritePolyline(static_cast<PPrint_Polyline*>(command)); break;
    case PPRINT_POLYGON: WritePolygon(static_cast<PPrint_Polygon*>(command)); break;
    case PPRINT_CIRCLE: WriteCircle(static_cast<PPrint_Circle*>(command)); break;
    default: break;
    }
    return 0;
}

// Takes its place from the tab and the current vertical position, while WriteDrawImage uses the
// coordinates in its command.
void PPrintPDF::WritePrintImage(const PPrint_Print_Image* c) {
    WriteImage(c->Image, GetTabPos(c->Tab), YPosition(), c->Width, c->Height);
}

void PPrintPDF::WriteDrawImage(const PPrint_Draw_Image* c) { WriteImage(c->Image, c->X, c->Y, c->Width, c->Height); }

void PPrintPDF::WriteLine(const PPrint_Line* c) {
    WriteLineState(false);
    WriteFormat("%f %f m\n%f %f l\ns\n", ToDeviceX(c->X1), ToDeviceY(c->Y1), ToDeviceX(c->X2), ToDeviceY(c->Y2));
}

void PPrintPDF::WritePolyline(const PPrint_Polyline* c) {
    WriteLineState(false);
    WritePoints(c->XY);
    // Strokes the path and leaves it open.
    WriteFormat("S\n");
}

void PPrintPDF::WritePolygon(const PPrint_Polygon* c) {
    const std::vector<int>& xy = c->XY;
    WriteLineState(true);
    WritePoints(xy);
    // The operator B fills and strokes without closing the path, so the line back to the first
    // point supplies the last side.
    if (xy.size() >= 2) WriteFormat("%f %f l\n", ToDeviceX(xy[0]), ToDeviceY(xy[1]));
    WriteFormat("B\n");
}

void PPrintPDF::WriteCircle(const PPrint_Circle* c) {
    // Four curves, one for each quarter. The factor sets the control points so that a curve
    // follows the arc closely: a radius of 100 puts them about 55.2 from the quarter's ends. Each
    // curve starts where the one before it ended.
    double x = c->X, y = c->Y, r = c->Radius, rk = r * 0.552284749;
    auto X = [&](double v) { return ToDeviceX(v); };
    auto Y = [&](double v) { return ToDeviceY(v); };
    WriteLineState(true);
    WriteFormat("%f %f m\n", X(x + r), Y(y));
    WriteCurve(X(x + r), Y(y + rk), X(x + rk), Y(y + r), X(x), Y(y + r));
    WriteCurve(X(x - rk), Y(y + r), X(x - r), Y(y + rk), X(x - r), Y(y));
    WriteCurve(X(x - r), Y(y - rk), X(x - rk), Y(y - r), X(x), Y(y - r));
    WriteCurve(X(x + rk), Y(y - r), X(x + r), Y(y - rk), X(x + r), Y(y));
    WriteFormat("s\n");
}

// Splits a colour into parts from 0 to 1, red first: 0x0080FF gives 1, about 0.502 and 0. The
// writers round to one decimal, so the green is written as 0.5.
static void ColorParts(uint32_t color, double* rgb) {
    rgb[0] = (color & 0xFF) / 255.0;
    rgb[1] = ((color >> 8) & 0xFF) / 255.0;
    rgb[2] = ((color >> 16) & 0xFF) / 255.0;
}

void PPrintPDF::WriteStrokeColor(uint32_t color) {
    double c[3];
    ColorParts(color, c);
    WriteFormat("%3.1f %3.1f %3.1f RG\n", c[0], c[1], c[2]);
}

void PPrintPDF::WriteFillColor(uint32_t color) {
    double c[3];
    ColorParts(color, c);
    WriteFormat("%3.1f %3.1f %3.1f rg\n", c[0], c[1], c[2]);
}

// A width of 5, half a millimetre, becomes 1.417323 points.
void PPrintPDF::WriteLineWidth(int width) { WriteFormat("%f w\n", ToPoints(width)); }

void PPrintPDF::WriteDashPattern(int style) {
    static const char* const dashes[] = {"[] 0 d\n", "[16 14] 0 d\n", "[1 5] 0 d\n", "[7 5 1] 0 d\n", "[16 1 5] 0 d\n"};
    // The style is the index into the table, 0 being a solid line. Any other style writes nothing,
    // so the pattern set before it stays in force.
    if (style >= 0 && style <= 4) WriteFormat("%s", dashes[style]);
}

// Written ahead of each shape, so that none depends on what was drawn before it. The fill colour
// shares its operator with the text colour, so a text in between would have changed it.
void PPrintPDF::WriteLineState(bool fill) {
    WriteStrokeColor(Settings().LineColor);
    WriteLineWidth(Settings().LineWidth);
    WriteDashPattern(Settings().LineStyle);
    if (fill) WriteFillColor(Settings().FillColor);
}

void PPrintPDF::WritePoints(const std::vector<int>& xy) {
    // The first point moves, the others draw a line. A last number without a partner is passed
    // over, and an empty list writes nothing.
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        WriteFormat("%f %f %s\n", ToDeviceX(xy[i]), ToDeviceY(xy[i + 1]), i == 0 ? "m" : "l");
}

void PPrintPDF::WriteCurve(double x1, double y1, double x2, double y2, double x3, double y3) {
    // The operator y is the short form for a second control point that is also the end point.
    if (x2 == x3 && y2 == y3)
        WriteFormat("%f %f %f %f y\n", x1, y1, x3, y3);
    else
        WriteFormat("%f %f %f %f %f %f c\n", x1, y1, x2, y2, x3, y3);
}

void PPrintPDF::WriteImage(const PPrint_Image* image, int x, int y, int width, int height) {
    PPrintPDF_Object* object = ObjectOf(image);
    if (!object) return;  // recorded while the pages were written: it has no image object
    // The matrix stretches the picture's unit square to its size. Its origin is the lower left
    // corner, hence y + height on the downward layout axis. q and Q keep the matrix from affecting
    // what follows.
    WriteFormat("q\n%f 0 0 %f %f %f cm\n/I%i Do\nQ\n", ToPoints(width), ToPoints(height), ToDeviceX(x),
                ToDeviceY(y + height), object->Number);
}

// Returns false, and the text is not drawn, when no font is selected or the font has no object.
// The buffer for the escaped text must hold 2048 bytes.
bool PPrintPDF::PrepareText(const char* text, int flags, char* escaped, int* width, int* fontObject) {
    PPrintPDF_Object* font = CurrentFont() ? ObjectOf(CurrentFont()) : nullptr;
    if (!font || !text) return false;
    *fontObject = font->Number;
    char expanded[2048];
    // Placeholders are expanded before measuring, so that alignment uses the text that is printed;
    // escaping comes last, as its backslashes take no width.
    ExpandPlaceholders(text, expanded);
    std::string measured = expanded;
    // Decimal alignment measures only what stands before the first point or comma: "12.50" counts
    // as "12", which puts the separator at the tab.
    if (flags & PPRINT_DECIMAL) {
        size_t sep = measured.find_first_of(".,");
        measured = sep == std::string::npos ? "" : measured.substr(0, sep);
    }
    *width = GetTextWidth(measured.c_str());
    EscapeText(expanded, escaped);
    return true;
}

void PPrintPDF::EscapeText(const char* text, char* escaped) {
    size_t n = 0;
    // Leaves room for an escaped pair and the closing zero. "a(b)" becomes "a\(b\)"; without the
    // backslashes an unmatched bracket would upset the string's end.
    for (const char* p = text; *p && n + 2 < 2048; ++p) {
        if (*p == 8 || *p == 9 || *p == 10 || *p == 12 || *p == 13) continue;
        if (*p == '(' || *p == ')' || *p == '\\') escaped[n++] = '\\';
        escaped[n++] = *p;
    }
    escaped[n] = 0;
}

void PPrintPDF::WriteText(const PPrint_Text* text) {
    char escaped[2048];
    int w = 0, font = 0;
    if (!PrepareText(text->Text, text->Flags, escaped, &w, &font)) return;
    int x = GetTabPos(text->Tab);
    // With the tab at 1000 and a width of 300, right alignment starts at 700 and centring at 850.
    if (text->Flags & (PPRINT_RIGHT | PPRINT_DECIMAL)) x -= w;
    else if (text->Flags & PPRINT_CENTER) x -= w / 2;
    int height = GetTextHeight(text->Text);
    bool vertical = text->Flags & PPRINT_VERTICAL;
    double X = ToDeviceX(vertical ? x + height : x);
    // The layout position is the top of the text, while PDF places its baseline, so the height is
    // added.
    double Y = ToDeviceY(vertical ? YPosition() : YPosition() + height);
    double c[3];
    ColorParts(Settings().TextColor, c);
    // Font and colour are set in each text, so none relies on an earlier one. The matrix is the
    // identity for horizontal text and a quarter turn for vertical.
    WriteFormat("BT\n/F%i %i Tf\n%3.1f %3.1f %3.1f rg\n%i %i %i %i %f %f Tm\n(%s)Tj\nET\n", font, CurrentFont()->Size,
                c[0], c[1], c[2], vertical ? 0 : 1, vertical ? 1 : 0, vertical ? -1 : 0, vertical ? 0 : 1, X, Y,
                escaped);
}

void PPrintPDF::WriteTextXY(const PPrint_Text_XY* text) {
    char escaped[2048];
    int w = 0, font = 0;
    if (!PrepareText(text->Text, text->Flags, escaped, &w, &font)) return;
    int height = GetTextHeight(text->Text);
    int dx = 0, dy = 0;
    // Alignment is worked out for the two plain directions; at other angles both offsets stay 0
    // and the text starts at the given point.
    if ((text->Flags & PPRINT_HORIZONTAL) && text->Angle == 0) {
        if (text->Flags & (PPRINT_RIGHT | PPRINT_DECIMAL)) dx = w;
        else if (text->Flags & PPRINT_CENTER) dx = w / 2;
        dy = -height;
    }
    // The angle of 900 is what DrawTextV gives a vertical text drawn without one.
    if ((text->Flags & PPRINT_VERTICAL) && text->Angle == 900) {
        if (text->Flags & (PPRINT_RIGHT | PPRINT_DECIMAL)) dx = -w;
        else if (text->Flags & PPRINT_CENTER) dx = (-w) / 2;
        dy = height;
    }
    double a = text->Angle / 10 * 3.14159265358979 / 180, c = cos(a), s = sin(a);
    // The offset is turned with the text and then taken off. For a right-aligned text at 1000, 500
    // with width 300 and height 40, a horizontal one starts at 700, 540 and ends at x 1000; a
    // vertical one starts at 1040, 800 and runs up to y 500.
    double X = ToDeviceX(text->X - (dx * c - dy * s)), Y = ToDeviceY(text->Y - (dx * s + dy * c));
    double rgb[3];
    ColorParts(Settings().TextColor, rgb);
    WriteFormat("BT\n/F%i %i Tf\n%3.1f %3.1f %3.1f rg\n%.4f %.4f %.4f %.4f %f %f Tm\n(%s)Tj\nET\n", font,
                CurrentFont()->Size, rgb[0], rgb[1], rgb[2], c, s, -s, c, X, Y, escaped);
}
