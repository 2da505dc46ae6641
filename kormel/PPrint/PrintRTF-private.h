// The RTF back end of the print job: writes the recorded job as one RTF document that a word
// processor paginates itself; drawings become Windows metafile pictures made with GDI.
#pragma once

#include "PPrint/PrintBase-private.h"

#include <map>
#include <string>

class ZEF_EXPORT PPrintRTF : public PPrintBase {
 public:
    explicit PPrintRTF(StorageIO* output);
    ~PPrintRTF() override;

    // Writes the document: 0, or -5012 when the output reports an error before or after writing.
    int Print() override;
    // Writes one command of the page being written: 0, -5012 when a drawing's metafile cannot be
    // made, -1 when a picture of a drawing cannot be drawn.
    int PlayCommand(PPrint_Command* command) override;
    // JPEG, PNG and Windows metafiles are embedded as they are; other pictures become JPEG.
    int ChooseImageKind(int kind, int components) override;
    // The reader paginates: recording never starts a page by itself.
    bool AllowsPageBreak() override { return false; }
    // Outside a drawing the reader's page-count field, inside one the digits.
    char* GetTotalPagesText(char* buffer, int size) override;
    // Outside a drawing the reader's page-number word, inside one the digits.
    const char* GetCurrentPageText() override;

    // Tenths of a millimetre in twips, cut toward zero.
    static int ToTwips(double v) { return (int)(v * 5.669); }

 private:
    friend struct PPrintRTFProbe;  // tests write shape properties
    // "{" and the control word, and at its end "}" with a line end.
    class RtfGroup {
     public:
        RtfGroup(PPrintRTF* writer, const char* word = nullptr);
        ~RtfGroup();
        RtfGroup(const RtfGroup&) = delete;
        RtfGroup& operator=(const RtfGroup&) = delete;

     private:
        PPrintRTF* writer_;
    };

    // Writes to the output, or to the paragraph being collected.
    void WriteBytes(const void* data, size_t n);
    void WriteFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A drawing shape's property: "\sp" holding "\sn " with the name and "\sv " with the value
    // (a number written without decimals, or a text as it is).
    void WriteShapeProperty(const char* name, double value);
    void WriteShapeProperty(const char* name, const char* value);
    // Every byte as two hexadecimal digits, 127 bytes a line.
    void WriteHex(const uint8_t* data, size_t n);

    // A tab stop of the paragraph being collected (alignment word or "", position in twips),
    // and the tab that moves to it.
    void AddTab(const char* alignment, int twips);
    // Writes the collected paragraph, its tab stops first (a reader takes paragraph properties
    // only before the paragraph's text), then `next` (the paragraph end that follows).
    void EndParagraph(const char* next);

    void WriteFontTable();
    void WriteColorTable();
    void WriteInfo();
    void WriteBody();
    void WriteText(const PPrint_Text* text);
    void WritePrintImage(const PPrint_Print_Image* image);
    // The text as RTF: "\", "{" and "}" escaped, bytes from 0x80 up as \'hh, control codes as
    // blanks, the placeholders replaced by the reader's page-number word and page-count field.
    std::string RtfText(const char* text);

    int OpenDrawing(const PPrint_Start_Drawing* drawing);
    void CloseDrawing();
    HFONT MakeFont(int escapement);
    void MakeFonts();
    void MakePen();
    void MakeBrush();
    void WriteTextXY(const PPrint_Text_XY* text);
    int WriteDrawImage(const PPrint_Draw_Image* image);
    void DrawCommand(PPrint_Command* command);

    StorageIO* output_;
    bool collecting_ = false;
    std::string paragraph_, tabs_;
    std::map<COLORREF, int> colors_;
    const PPrint_Start_Drawing* drawing_ = nullptr;  // the drawing being written, null outside one
    HDC metafile_ = nullptr;
    HFONT horizontalFont_ = nullptr, verticalFont_ = nullptr;
    HPEN pen_ = nullptr;
    HBRUSH brush_ = nullptr;
    HGDIOBJ savedFont_ = nullptr, savedPen_ = nullptr, savedBrush_ = nullptr;
};
