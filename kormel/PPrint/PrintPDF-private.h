// The PDF back end of the print job: writes the recorded job in one pass as a PDF 1.3 document.
#pragma once

#include "PPrint/PrintBase-private.h"

#include <vector>

// One indirect object: its number, the byte position of its "obj" line, and the recorded command
// it stands for (a font, a picture or a page feed; null for the others).
struct PPrintPDF_Object {
    int Number;
    int Offset;
    PPrint_Command* Owner;
};

class PPrintPDF;

// One PDF object while it lives: its offset and "n 0 obj" at its start, "endobj" at its end.
class PPrintPDF_ObjectWriter {
 public:
    PPrintPDF_ObjectWriter(PPrintPDF* writer, PPrintPDF_Object* object);
    ~PPrintPDF_ObjectWriter();
    PPrintPDF_ObjectWriter(const PPrintPDF_ObjectWriter&) = delete;
    PPrintPDF_ObjectWriter& operator=(const PPrintPDF_ObjectWriter&) = delete;

 private:
    PPrintPDF* writer_;
};

class ZEF_EXPORT PPrintPDF : public PPrintBase {
 public:
    explicit PPrintPDF(StorageIO* output);
    ~PPrintPDF() override;

    // Writes the document: 0, -5012 when the output reports an error before or after writing, or
    // -5004 when a font's program could not be read again and a standard font took its place.
    int Print() override;
    double ToDeviceX(double x) override;
    double ToDeviceY(double y) override;
    int PlayCommand(PPrint_Command* command) override;
    int ChooseImageKind(int kind, int components) override;
    bool TakesPngRows() override { return true; }
    bool AllowsPageBreak() override { return true; }

    static bool IsBase14Font(const char* face);
    static double ToPoints(double v) { return v * 72 / (10 * 25.4); }

 private:
    friend class PPrintPDF_ObjectWriter;
    void WriteBytes(const void* data, size_t n);
    void WriteFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int NextObjectNumber();  // the last object number, one up
    PPrintPDF_Object* NewObject(PPrint_Command* owner);
    PPrintPDF_Object* ObjectOf(const PPrint_Command* owner);
    int Position();
    // Writes the held content compressed (or plain when compression fails) and stops buffering;
    // whether the bytes were compressed.
    void BeginBuffer();  // holds what is written from here for FlushBuffer
    bool FlushBuffer(std::vector<uint8_t>* packed);
    // Writes a stream whose data are the buffered bytes: dictionary (extra entries before ">>"),
    // data, end line, end of object, length object.
    // The held bytes as the stream of the object being written, compressed when they can be, its
    // length the object given: the stream's length in bytes, for WriteLength once the object ends.
    int WriteCompressedStream(PPrintPDF_Object* length, const char* extra);
    // The same with data given: compressed (packed) or plain.
    int WriteStream(PPrintPDF_Object* length, const std::vector<uint8_t>& data, bool packed, const char* extra);
    void WriteLength(PPrintPDF_Object* length, int bytes);

    void WriteFonts();
    // False (nothing written) when FreeType cannot read the font's program.
    bool WriteTrueTypeFont(PPrint_Font* font, PPrintPDF_Object* object);
    void WriteEncoding();
    void WriteImages();
    void WriteIndexedColorSpace(const std::vector<uint8_t>& palette, int bits);
    void WritePngData(const PPrint_Image* image);
    void WriteResources();
    void WritePages();

    void WriteText(const PPrint_Text* text);
    void WriteTextXY(const PPrint_Text_XY* text);
    // The expanded, escaped text and its measured width under the flags; false without a font.
    bool PrepareText(const char* text, int flags, char* escaped, int* width, int* fontObject);
    // "(", ")" and "\\" escaped, the control bytes 8, 9, 10, 12 and 13 dropped (2047 at most).
    void EscapeText(const char* text, char* escaped);
    void WriteImage(const PPrint_Image* image, int x, int y, int width, int height);
    // The parts of the document around the fonts, pictures, resources and pages.
    void WriteHeader();
    void WriteInfo();
    void WritePageTree();
    void WriteCatalog();
    void WriteXref();  // keeps its offset for WriteStartXref
    void WriteTrailer();
    void WriteStartXref();
    void WriteEof();
    // The drawing commands of a page.
    void WritePrintImage(const PPrint_Print_Image* image);
    void WriteDrawImage(const PPrint_Draw_Image* image);
    void WriteLine(const PPrint_Line* line);
    void WritePolyline(const PPrint_Polyline* polyline);
    void WritePolygon(const PPrint_Polygon* polygon);
    void WriteCircle(const PPrint_Circle* circle);
    // The graphics state: colours (red in the low byte), the line width in tenths of a
    // millimetre, the line style 0 to 4; WriteLineState writes the job's (with its fill colour).
    void WriteStrokeColor(uint32_t color);
    void WriteFillColor(uint32_t color);
    void WriteLineWidth(int width);
    void WriteDashPattern(int style);
    void WriteLineState(bool fill);
    void WritePoints(const std::vector<int>& xy);
    void WriteCurve(double x1, double y1, double x2, double y2, double x3, double y3);

    StorageIO* output_;
    std::vector<PPrintPDF_Object*> objects_;
    bool buffering_ = false;
    std::vector<uint8_t> buffer_;
    bool fontReplaced_ = false;
    int xref_ = 0;
    int lastObjectNumber_ = 0;
};
