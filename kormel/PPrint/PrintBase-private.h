// The print job's recorded commands and the recorder shared by every back end: validation,
// recording, the layout state, page breaks, tabs, measures, headers and footers and the replay.
#pragma once

#include "PPrint.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// One recorded command; the lists own them.
struct PPrint_Command {
    explicit PPrint_Command(int type) : Type(type) {}
    virtual ~PPrint_Command() = default;
    int Type;
};

enum {
    PPRINT_NEW_PAGE = 1, PPRINT_NEW_LINE, PPRINT_FONT, PPRINT_SET_FONT, PPRINT_SET_TEXT_COLOR,
    PPRINT_TEXT, PPRINT_TEXT_XY, PPRINT_IMAGE, PPRINT_PRINT_IMAGE, PPRINT_DRAW_IMAGE,
    PPRINT_SET_COLOR, PPRINT_SET_FILL_COLOR, PPRINT_SET_LINE_WIDTH, PPRINT_SET_LINE_STYLE,
    PPRINT_LINE, PPRINT_POLYLINE, PPRINT_POLYGON, PPRINT_CIRCLE, PPRINT_START_DRAWING,
    PPRINT_STOP_DRAWING, PPRINT_USER_DATA,
};

// Picture kinds.
enum { PPRINT_JPEG = 1, PPRINT_PNG, PPRINT_BMP, PPRINT_WMF, PPRINT_GIF, PPRINT_OTHER };

// A font: face, size in points, style, the advance width of each of the 256 codes of the job's
// code page and the face's metrics in design units, with the face's whole TrueType program.
struct ZEF_EXPORT PPrint_Font : PPrint_Command {
    // Never fails outward: a face it cannot read comes out unusable (no name or no program).
    PPrint_Font(const char* face, int size, const char* const* glyphNames, int charset, int style);
    ~PPrint_Font() override;
    PPrint_Font(const PPrint_Font&) = delete;
    PPrint_Font& operator=(const PPrint_Font&) = delete;
    bool Usable() const { return Face && Program; }

    char* Face = nullptr;
    int Size;
    int Style;
    double UnitsPerEm = 0;
    double Widths[256] = {};
    double Ascender = 0;
    double LineAdvance = 0;
    uint8_t* Program = nullptr;
    uint32_t ProgramSize = 0;
};

// A picture as the back end embeds it.
struct ZEF_EXPORT PPrint_Image : PPrint_Command {
    PPrint_Image(std::vector<uint8_t> data, int width, int height, int bits, int components,
                 bool gray, int kind, const char* name);
    ~PPrint_Image() override;
    PPrint_Image(const PPrint_Image&) = delete;
    PPrint_Image& operator=(const PPrint_Image&) = delete;

    std::vector<uint8_t> Data;
    int Width, Height, BitsPerComponent, Components;
    bool Gray;
    int Kind;
    char* Name;
};

struct PPrint_New_Page : PPrint_Command {
    PPrint_New_Page() : PPrint_Command(PPRINT_NEW_PAGE) {}
};

struct PPrint_New_Line : PPrint_Command {
    PPrint_New_Line() : PPrint_Command(PPRINT_NEW_LINE) {}
};

struct PPrint_Stop_Drawing : PPrint_Command {
    PPrint_Stop_Drawing() : PPrint_Command(PPRINT_STOP_DRAWING) {}
};

struct PPrint_Set_Font : PPrint_Command {
    explicit PPrint_Set_Font(PPrint_Font* font) : PPrint_Command(PPRINT_SET_FONT), Font(font) {}
    PPrint_Font* Font;  // of the body list
};

// Commands carrying one value: text colour, line colour, fill colour, line width, line style.
struct PPrint_Value : PPrint_Command {
    PPrint_Value(int type, uint32_t value) : PPrint_Command(type), Value(value) {}
    uint32_t Value;
};

struct PPrint_Set_Text_Color : PPrint_Value {
    explicit PPrint_Set_Text_Color(uint32_t color) : PPrint_Value(PPRINT_SET_TEXT_COLOR, color) {}
};

struct PPrint_Set_Color : PPrint_Value {
    explicit PPrint_Set_Color(uint32_t color) : PPrint_Value(PPRINT_SET_COLOR, color) {}
};

struct PPrint_Set_Fill_Color : PPrint_Value {
    explicit PPrint_Set_Fill_Color(uint32_t color) : PPrint_Value(PPRINT_SET_FILL_COLOR, color) {}
};

struct PPrint_Set_Line_Width : PPrint_Value {
    explicit PPrint_Set_Line_Width(uint32_t width) : PPrint_Value(PPRINT_SET_LINE_WIDTH, width) {}
};

struct PPrint_Set_Line_Style : PPrint_Value {
    explicit PPrint_Set_Line_Style(uint32_t style) : PPrint_Value(PPRINT_SET_LINE_STYLE, style) {}
};

struct ZEF_EXPORT PPrint_Text : PPrint_Command {
    PPrint_Text(const char* text, int tab, int flags);
    ~PPrint_Text() override;
    PPrint_Text(const PPrint_Text&) = delete;
    PPrint_Text& operator=(const PPrint_Text&) = delete;
    char* Text;
    int Tab, Flags;
};

struct ZEF_EXPORT PPrint_Text_XY : PPrint_Command {
    PPrint_Text_XY(const char* text, int x, int y, int flags, int angle);
    ~PPrint_Text_XY() override;
    PPrint_Text_XY(const PPrint_Text_XY&) = delete;
    PPrint_Text_XY& operator=(const PPrint_Text_XY&) = delete;
    char* Text;
    int X, Y, Flags, Angle;  // angle in tenths of a degree
};

struct PPrint_Print_Image : PPrint_Command {
    PPrint_Print_Image(PPrint_Image* image, int tab, int width, int height)
        : PPrint_Command(PPRINT_PRINT_IMAGE), Image(image), Tab(tab), Width(width), Height(height) {}
    PPrint_Image* Image;
    int Tab, Width, Height;
};

struct PPrint_Draw_Image : PPrint_Command {
    PPrint_Draw_Image(PPrint_Image* image, int x, int y, int width, int height)
        : PPrint_Command(PPRINT_DRAW_IMAGE), Image(image), X(x), Y(y), Width(width), Height(height) {}
    PPrint_Image* Image;
    int X, Y, Width, Height;
};

struct PPrint_Line : PPrint_Command {
    PPrint_Line(int x1, int y1, int x2, int y2)
        : PPrint_Command(PPRINT_LINE), X1(x1), Y1(y1), X2(x2), Y2(y2) {}
    int X1, Y1, X2, Y2;
};

// Polyline or polygon: 2n ints x0, y0, x1, y1, ...
struct PPrint_Points : PPrint_Command {
    PPrint_Points(int type, const int* xy, int points) : PPrint_Command(type), XY(xy, xy + 2 * points) {}
    std::vector<int> XY;
};

struct PPrint_Polyline : PPrint_Points {
    PPrint_Polyline(const int* xy, int points) : PPrint_Points(PPRINT_POLYLINE, xy, points) {}
};

struct PPrint_Polygon : PPrint_Points {
    PPrint_Polygon(const int* xy, int points) : PPrint_Points(PPRINT_POLYGON, xy, points) {}
};

struct PPrint_Circle : PPrint_Command {
    PPrint_Circle(int x, int y, int radius) : PPrint_Command(PPRINT_CIRCLE), X(x), Y(y), Radius(radius) {}
    int X, Y, Radius;
};

struct PPrint_Start_Drawing : PPrint_Command {
    PPrint_Start_Drawing(int tab, int width, int height)
        : PPrint_Command(PPRINT_START_DRAWING), Tab(tab), Width(width), Height(height) {}
    int Tab, Width, Height;
};

struct PPrint_User_Data : PPrint_Command {
    explicit PPrint_User_Data(void* data) : PPrint_Command(PPRINT_USER_DATA), Data(data) {}
    void* Data;
};

// Settings saved by PushSettings.
struct PPrintSettings {
    int32_t Font = 0;  // font handle, 0 = none
    uint32_t TextColor = 0;
    uint32_t LineColor = 0;
    uint32_t FillColor = 0;
    int32_t LineStyle = 0;
    int32_t LineWidth = 1;
};
static_assert(sizeof(PPrintSettings) == 24, "six words");

struct PPrintPageFormat {
    int32_t Unit = 10;  // units per millimetre
    int32_t Paper = 4;
    int32_t Orientation = 1;
    int32_t Width = 2100, Height = 2970;
    int32_t Left = 0, Right = 0, Top = 0, Bottom = 0;
};

// Paper table: id, width and height in whole millimetres, portrait.
struct PPrintPaper {
    int32_t Id, Width, Height;
};
extern ZEF_EXPORT const PPrintPaper PPRINT_PAPER[45];

using PPrintList = std::vector<PPrint_Command*>;

// The picture a loader hands back, before it is recorded.
struct PPrintLoadedImage {
    std::vector<uint8_t> Data;
    int Width = 0, Height = 0, BitsPerComponent = 8, Components = 3;
    bool Gray = false;
    int Kind = PPRINT_OTHER;
    std::string Name;
};

class ZEF_EXPORT PPrintBase : public PPrint {
 public:
    PPrintBase();
    ~PPrintBase() override;
    PPrintBase(const PPrintBase&) = delete;
    PPrintBase& operator=(const PPrintBase&) = delete;

    int SetCodePage(int codePage) override;
    void SetHeader(int (*callback)(PPrint*)) override;
    void SetFooter(int (*callback)(PPrint*)) override;
    int SetTabTable(const int* positions, int count) override;
    int GetTabPos(int tab) override;
    int GetCurrentTab() override;
    int GetTabIndex(int position) override;
    int GetNumTabs() override;
    int PushSettings() override;
    int PopSettings() override;
    int CreateFont(const char* face, int size, int style) override;
    int NewPage() override;
    int NewLine(int lines) override;
    int SetFont(int font) override;
    COLORREF SetTextColor(COLORREF color) override;
    int PrintText(int tab, int flags, const char* format, ...) override __attribute__((format(printf, 4, 5)));
    int DrawText(int x, int y, int flags, int angle, const char* format, ...) override
        __attribute__((format(printf, 6, 7)));
    int DrawText(int x, int y, int flags, const char* format, ...) override __attribute__((format(printf, 5, 6)));
    int PrintImage(int tab, StorageIO* image, int width, int height, bool gray) override;
    int PrintImage(int tab, const char* file, int width, int height, bool gray) override;
    int DrawImage(int x, int y, StorageIO* image, int width, int height, bool gray) override;
    int DrawImage(int x, int y, const char* file, int width, int height, bool gray) override;
    int StartDrawing(int tab, int width, int height) override;
    int StopDrawing() override;
    COLORREF SetColor(COLORREF color) override;
    COLORREF SetFillColor(COLORREF color) override;
    int SetLineWidth(int width) override;
    int SetLineStyle(int style) override;
    int DrawLine(int x1, int y1, int x2, int y2) override;
    int DrawPolyline(const int* xy, int points) override;
    int DrawPolygon(const int* xy, int points) override;
    int DrawCircle(int x, int y, int radius) override;
    int GetTextWidth(const char* text) override;
    int GetTextHeight(const char* text) override;
    int GetLineHeight() override;
    int GetLinesLeft() override;
    int GetPrintableWidth() override;
    int GetPrintableHeight() override;
    int GetPageCount() override;
    void SetPageFormat(int paper, int orientation) override;
    void SetMargins(int left, int right, int top, int bottom) override;
    void SetUserParam(void* param) override;
    void* GetUserParam() override;
    void AddUserData(void* data) override;
    void* GetUserData() override;

    // Job coordinates to page coordinates (tenths of a millimetre from the paper's top left).
    virtual double ToDeviceX(double x);
    virtual double ToDeviceY(double y);
    // Writes one command (each back end's own).
    virtual int PlayCommand(PPrint_Command* command) = 0;
    // The kind in which the back end embeds a picture of this kind with this many components.
    virtual int ChooseImageKind(int kind, int components) = 0;
    // Whether the back end takes from a PNG only its size, colours and compressed rows, so that
    // a sound PNG is embedded without being decoded and written anew; a back end that embeds
    // the whole file gets it as the loader writes it (at 72 dpi).
    virtual bool TakesPngRows() { return false; }
    // Whether the automatic page break may start a new page.
    virtual bool AllowsPageBreak() = 0;
    // Text for the page-count placeholder copied into buffer; null when it does not fit.
    virtual char* GetTotalPagesText(char* buffer, int size);
    // Text for the page-number placeholder (the job's own buffer).
    virtual const char* GetCurrentPageText();

    // Applies one command to the layout state (when recorded and again when replayed).
    void ApplyCommand(PPrint_Command* command);
    // Replays a list through the layout step and PlayCommand.
    void PlayList(PPrintList& list);
    // Copies text into out (2048 bytes), the placeholders expanded and control codes turned into
    // blanks; what goes beyond 2047 characters is cut. Returns out.
    char* ExpandPlaceholders(const char* text, char* out);

    static int GetImageKindByName(const char* name);
    int GetCharset() const;
    const char* const* GetGlyphNames() const;

    // Read access for the back ends and tests.
    const PPrintList& BodyList() const { return body_; }
    const PPrintList& HeaderList() const { return header_; }
    const PPrintList& FooterList() const { return footer_; }
    const PPrintPageFormat& PageFormat() const { return format_; }
    const PPrintSettings& Settings() const { return settings_; }
    int CodePage() const { return codePage_; }
    int HeaderHeight() const { return headerHeight_; }
    int FooterHeight() const { return footerHeight_; }
    PPrint_Font* CurrentFont() const { return font_; }
    int PageCounter() const { return pageCounter_; }
    int XPosition() const { return x_; }
    int YPosition() const { return y_; }

 protected:
    // Loads the picture of a stream for embedding: 0, or -5011 when it cannot be had. The default
    // converts through the picture converter; a back end or a test may supply its own.
    virtual int ConvertImage(StorageIO* image, int width, int height, bool gray, PPrintLoadedImage* out);
    int ConvertMetafile(StorageIO* image, int width, int height, bool gray, PPrintLoadedImage* out);
    bool TakePngAsItIs(StorageIO* image, bool gray, PPrintLoadedImage* out);
    void SetPageCounter(int page) { pageCounter_ = page; }
    void ResetPosition() { x_ = y_ = pendingHeight_ = 0; }
    // Back to the settings of a new job, no font selected: the replay starts from there, so what
    // the end of the recording set does not colour the first page.
    void ResetSettings() {
        settings_ = PPrintSettings();
        font_ = nullptr;
        drawing_ = nullptr;
        userData_ = nullptr;
    }
    PPrintList& Body() { return body_; }

 private:
    void AddCommand(PPrint_Command* command);
    void AddToBody(PPrint_Command* command);
    uint32_t RecordValue(PPrint_Value* command, uint32_t previous);
    void CheckPageBreak(int height);
    bool TabInTable(int tab, const char* function);
    int LoadImage(StorageIO* image, int width, int height, bool gray, PPrint_Image** out);
    void PlaceSize(const PPrint_Image* image, int* width, int* height);
    int FontLineHeight();
    int FontPosition(const PPrint_Font* font) const;
    int FormatText(const char* format, va_list args, char* out);
    int DrawTextV(int x, int y, int flags, int angle, const char* format, va_list args);
    void RecordHeaderOrFooter(PPrintList& list, int (*callback)(PPrint*), int* height);

    PPrintList body_, header_, footer_;
    int headerHeight_ = 0, footerHeight_ = 0;
    PPrintList* current_;
    PPrintPageFormat format_;
    int codePage_ = 1252;
    std::vector<int> tabs_;
    int tabCount_ = 0;
    std::vector<PPrintSettings> stack_;
    PPrintSettings settings_;
    PPrint_Font* font_ = nullptr;
    int x_ = 0, y_ = 0;
    int pageCounter_ = 0, pageCount_ = 0;
    void* userParam_ = nullptr;
    PPrint_User_Data* userData_ = nullptr;
    PPrint_Start_Drawing* drawing_ = nullptr;
    int pendingHeight_ = 0;
    int (*headerCallback_)(PPrint*) = nullptr;
    int (*footerCallback_)(PPrint*) = nullptr;
    char pageText_[2048] = {};
};
