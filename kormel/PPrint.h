// PPrint: the print job. A caller records a document through this interface (fonts, colours,
// page and line feeds, texts at tab stops, pictures, small drawings, a header and a footer made
// by callbacks); every call is checked, recorded as a command and applied to the page layout at
// once, so the job knows while recording how many lines still fit and breaks pages by itself.
// PPrint::Print then replays the recording through the back end chosen at creation.
// All lengths are integers in tenths of a millimetre, measured from the left margin and the top of
// the area being recorded (header, body or footer); colours are COLORREF values.
#pragma once

#include <windows.h>

class StorageIO;

// Result codes (0 means success).
enum {
    PPRINT_ERR_NOMEMORY = -5001,       // SetTabTable could not copy the table
    PPRINT_ERR_TABTABLE = -5002,       // SetTabTable without positions or with count 0
    PPRINT_ERR_TABORDER = -5003,       // SetTabTable: a position below its predecessor
    PPRINT_ERR_FONT = -5004,           // CreateFont: the face's font program is unreadable
    PPRINT_ERR_FONTHANDLE = -5005,     // SetFont: the handle names no font
    PPRINT_ERR_NOFONT = -5006,         // a text without a selected font
    PPRINT_ERR_INDRAWING = -5007,      // PrintText / PrintImage inside a drawing
    PPRINT_ERR_OUTSIDEDRAWING = -5008, // a drawing operation outside a drawing
    PPRINT_ERR_DRAWINGOPEN = -5009,    // StartDrawing while a drawing is open
    PPRINT_ERR_NODRAWING = -5010,      // StopDrawing without an open drawing
    PPRINT_ERR_IMAGE = -5011,          // a picture that cannot be found or loaded
    PPRINT_ERR_OUTPUT = -5012,         // Print: the output stream reports an error
    PPRINT_ERR_TAB = -5014,            // a tab number outside the tab table
    PPRINT_ERR_VERTICAL = -5015,       // PrintText with the vertical flag
    PPRINT_ERR_LINES = -5016,          // NewLine with fewer than 1 line
    PPRINT_ERR_SETTINGS = -5017,       // PopSettings with an empty stack
    PPRINT_ERR_CODEPAGE = -5018,       // SetCodePage with a code page the job does not know
};

enum PPrinterType {
    PPRINTER_PDF = 1,
    PPRINTER_RTF = 2,
};

// Text flags (bits). Recording adds PPRINT_HORIZONTAL whenever PPRINT_VERTICAL is absent.
enum {
    PPRINT_LEFT = 1,
    PPRINT_RIGHT = 2,       // right-aligned at the position
    PPRINT_CENTER = 4,      // centred at the position
    PPRINT_DECIMAL = 8,     // the first "." or "," of the text stands at the position
    PPRINT_HORIZONTAL = 16,
    PPRINT_VERTICAL = 32,   // turned by 90 degrees (drawings only)
};

// Texts may carry these placeholders; the back end writes the page number and the page count.
#define PPRINT_CURRENT_PAGE "PP_CURRENT_PAGE_NUMBER"
#define PPRINT_TOTAL_PAGES "PP_TOTAL_PAGES"

// The print job. Results of the recording operations are 0 or a code above; a refused call is
// reported through PDebug and records nothing. Texts are single-byte text of the job's code page;
// the format operations are printf-style: pass outside text as an argument of "%s".
class ZEF_EXPORT PPrint {
 public:
    // A new job writing to output (which stays the caller's) for printer type PPRINTER_PDF or
    // PPRINTER_RTF; null for another type, a back end not available, or without memory.
    static PPrint* Get(PPrinterType type, StorageIO* output);
    virtual ~PPrint() = default;

    virtual int SetCodePage(int codePage) = 0;  // 1250, 1251, 1252, 1256, 1257, 932; else -5018
    // Keep a non-null callback, then record the header (footer) anew through it; the callback
    // returns the area's height.
    virtual void SetHeader(int (*callback)(PPrint*)) = 0;
    virtual void SetFooter(int (*callback)(PPrint*)) = 0;
    // Tab positions from the left margin, ascending (equal neighbours allowed): 0, -5001..-5003.
    virtual int SetTabTable(const int* positions, int count) = 0;
    virtual int GetTabPos(int tab) = 0;           // position, or -5014 for a tab not in the table
    virtual int GetCurrentTab() = 0;              // GetTabIndex of the end of the current line
    virtual int GetTabIndex(int position) = 0;    // first tab at or beyond position, else the last
    virtual int GetNumTabs() = 0;
    virtual int PushSettings() = 0;               // font, colours, line width and style
    virtual int PopSettings() = 0;                // 0 (records what changes back), -5017
    // A font handle (equal face, size in points and style 0..3 share one), or -5004.
    virtual int CreateFont(const char* face, int size, int style) = 0;
    virtual int NewPage() = 0;
    virtual int NewLine(int lines) = 0;           // 0, -5016
    virtual int SetFont(int font) = 0;            // previous handle, or -5005
    virtual COLORREF SetTextColor(COLORREF color) = 0;  // each setter returns the previous value
    virtual int PrintText(int tab, int flags, const char* format, ...)
        __attribute__((format(printf, 4, 5))) = 0;
    virtual int DrawText(int x, int y, int flags, int angle, const char* format, ...)
        __attribute__((format(printf, 6, 7))) = 0;
    virtual int DrawText(int x, int y, int flags, const char* format, ...)
        __attribute__((format(printf, 5, 6))) = 0;
    // Pictures: width or height 0 keeps the picture's proportions, both 0 its size at 72 dpi.
    virtual int PrintImage(int tab, StorageIO* image, int width, int height, bool gray) = 0;
    virtual int PrintImage(int tab, const char* file, int width, int height, bool gray) = 0;
    virtual int DrawImage(int x, int y, StorageIO* image, int width, int height, bool gray) = 0;
    virtual int DrawImage(int x, int y, const char* file, int width, int height, bool gray) = 0;
    // A drawing of width x height at the tab on the current line; inside it only DrawText,
    // DrawImage and the primitives below, with coordinates from the drawing's top left corner.
    virtual int StartDrawing(int tab, int width, int height) = 0;
    virtual int StopDrawing() = 0;
    virtual COLORREF SetColor(COLORREF color) = 0;
    virtual COLORREF SetFillColor(COLORREF color) = 0;
    virtual int SetLineWidth(int width) = 0;
    virtual int SetLineStyle(int style) = 0;
    virtual int DrawLine(int x1, int y1, int x2, int y2) = 0;
    virtual int DrawPolyline(const int* xy, int points) = 0;
    virtual int DrawPolygon(const int* xy, int points) = 0;
    virtual int DrawCircle(int x, int y, int radius) = 0;
    // Measures in the current font (0 width, 1 height without one).
    virtual int GetTextWidth(const char* text) = 0;
    virtual int GetTextHeight(const char* text) = 0;
    virtual int GetLineHeight() = 0;
    virtual int GetLinesLeft() = 0;
    virtual int GetPrintableWidth() = 0;
    virtual int GetPrintableHeight() = 0;         // the body area: less margins, header, footer
    virtual int GetPageCount() = 0;
    // Paper id of the paper table (4 is A4), orientation 1 portrait, any other landscape.
    virtual void SetPageFormat(int paper, int orientation) = 0;
    virtual void SetMargins(int left, int right, int top, int bottom) = 0;
    virtual void SetUserParam(void* param) = 0;
    virtual void* GetUserParam() = 0;
    virtual void AddUserData(void* data) = 0;     // recorded; read back while the job is replayed
    virtual void* GetUserData() = 0;
    // Writes the document to the output once; 0 or a negative code.
    virtual int Print() = 0;
};

// Pushes the job's settings for the holder's lifetime; its destructor pops them.
class ZEF_EXPORT PPrintSettingsHolder {
 public:
    explicit PPrintSettingsHolder(PPrint* job) : job_(job) { job_->PushSettings(); }
    ~PPrintSettingsHolder() { job_->PopSettings(); }
    PPrintSettingsHolder(const PPrintSettingsHolder&) = delete;
    PPrintSettingsHolder& operator=(const PPrintSettingsHolder& other) = default;

 private:
    PPrint* job_;
};
