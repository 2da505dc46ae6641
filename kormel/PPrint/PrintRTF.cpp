// The RTF writer: font and colour tables, document information, page set-up, one header and one
// footer for every page, and the body with text runs at tab stops, pictures and hard page breaks.
#include "PPrint/PrintRTF-private.h"

#include "PLib/PDebug.h"
#include "PLib/StorageIO.h"

#include <cstdio>
#include <cstring>

// The output is only stored here and the destructor does not delete it, so the caller keeps
// ownership. A null output is accepted at this point and turned into PPRINT_ERR_OUTPUT by Print.
PPrintRTF::PPrintRTF(StorageIO* output) : output_(output) {}

PPrintRTF::~PPrintRTF() = default;

// Groups nest by C++ scope: the brace opened here is closed by the destructor, so locals close in
// reverse order of declaration. Both braces go through WriteBytes, so collecting_ must have the
// same value at both ends, or one brace lands in paragraph_ and the other in the output.
PPrintRTF::RtfGroup::RtfGroup(PPrintRTF* writer, const char* word) : writer_(writer) {
    writer_->WriteBytes("{", 1);
    if (word) writer_->WriteBytes(word, strlen(word));
}

PPrintRTF::RtfGroup::~RtfGroup() { writer_->WriteBytes("}\r\n", 3); }

// While collecting_ is set, bytes gather in paragraph_ and reach the output only at the next
// EndParagraph.
void PPrintRTF::WriteBytes(const void* data, size_t n) {
    if (collecting_)
        paragraph_.append(static_cast<const char*>(data), n);
    else if (n)
        output_->Write(static_cast<const char*>(data), (unsigned)n);
}

// The two halves go to different places: the stop definition to tabs_, the \tab character into the
// running text. Each call adds one stop and one tab, so the nth tab of a paragraph belongs to the
// nth stop recorded.
void PPrintRTF::AddTab(const char* alignment, int twips) {
    char stop[64];
    snprintf(stop, sizeof stop, "%s\\tx%d", alignment, twips);
    tabs_ += stop;
    WriteFormat("\\tab");
}

// Collecting is switched off for the duration, otherwise the flushed text would be appended to
// paragraph_ again. The earlier state is restored because WriteBody and PlayCommand call this in
// the middle of collecting.
void PPrintRTF::EndParagraph(const char* next) {
    bool collecting = collecting_;
    collecting_ = false;
    WriteBytes(tabs_.data(), tabs_.size());
    WriteBytes(paragraph_.data(), paragraph_.size());
    WriteFormat("%s", next);
    tabs_.clear();
    paragraph_.clear();
    collecting_ = collecting;
}

// Output is cut at 8191 bytes and a formatting error writes nothing, so data of unbounded length,
// such as text runs, paragraphs and hex dumps, goes through WriteBytes instead.
void PPrintRTF::WriteFormat(const char* format, ...) {
    char text[8192];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n > 0) WriteBytes(text, n < (int)sizeof text ? (size_t)n : sizeof text - 1);
}

void PPrintRTF::WriteShapeProperty(const char* name, double value) {
    RtfGroup property(this, "\\sp");
    {
        // The inner scope closes the name group before the value group opens; the value group then
        // closes before the enclosing \sp group, because it is declared later.
        RtfGroup n(this, "\\sn ");
        WriteBytes(name, strlen(name));
    }
    RtfGroup v(this, "\\sv ");
    WriteFormat("%.0f", value);
}

void PPrintRTF::WriteShapeProperty(const char* name, const char* value) {
    RtfGroup property(this, "\\sp");
    {
        RtfGroup n(this, "\\sn ");
        WriteBytes(name, strlen(name));
    }
    RtfGroup v(this, "\\sv ");
    WriteBytes(value, strlen(value));
}

// A full line is written when the next one starts, and the last one after the loop. At i = 0 the
// line is still empty, so the dump begins with a line end; 200 bytes give lines of 254 and 146
// digits. No data writes nothing.
void PPrintRTF::WriteHex(const uint8_t* data, size_t n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(2 + 2 * 127);
    for (size_t i = 0; i < n; ++i) {
        if (i % 127 == 0) {
            WriteBytes(line.data(), line.size());
            line = "\r\n";
        }
        line += digits[data[i] >> 4];
        line += digits[data[i] & 15];
    }
    WriteBytes(line.data(), line.size());
}

// The kinds replaced here are ones WritePrintImage has no control word for and would leave out.
int PPrintRTF::ChooseImageKind(int kind, int) {
    if (kind == PPRINT_BMP || kind == PPRINT_GIF || kind == PPRINT_OTHER) return PPRINT_JPEG;
    return kind;
}

const char* PPrintRTF::GetCurrentPageText() {
    // In a group, so that the blank or letter after it stays text and is not taken as the
    // control word's delimiter.
    return drawing_ ? PPrintBase::GetCurrentPageText() : "{\\chpgn}";
}

char* PPrintRTF::GetTotalPagesText(char* buffer, int size) {
    if (!buffer) return nullptr;
    if (drawing_) return PPrintBase::GetTotalPagesText(buffer, size);
    char field[128];
    // The recorded page count is stored as the field's result, which a reader shows until it
    // updates the field. A buffer too small for the whole field gets null rather than a cut one,
    // since a missing brace would unbalance the document.
    int n = snprintf(field, sizeof field, "{\\field{\\*\\fldinst {NUMPAGES}}{\\fldrslt {%i}}}", GetPageCount());
    if (size < n + 1) return nullptr;
    memcpy(buffer, field, (size_t)n + 1);
    return buffer;
}

int PPrintRTF::Print() {
    if (!output_ || output_->GetError() != 0) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PPrint: Can't open file \"%s\"",
                                                        output_ && output_->GetName() ? output_->GetName() : ""));
        return PPRINT_ERR_OUTPUT;
    }
    ResetSettings();
    {
        RtfGroup document(this, "\\rtf1");
        WriteFormat("\\ansi\\ansicpg%i", CodePage());
        WriteFontTable();
        WriteColorTable();
        WriteInfo();
        const PPrintPageFormat& page = PageFormat();
        // All lengths pass through ToTwips: a page 2100 tenths of a millimetre wide becomes
        // \paperw11904 (11904.9 cut). The header and footer distances equal the top and bottom
        // margins.
        WriteFormat("\\paperw%i\\paperh%i\\margl%i\\margr%i\\margt%i\\margb%i\\headery%i\\footery%i",
                    ToTwips(page.Width), ToTwips(page.Height), ToTwips(page.Left), ToTwips(page.Right),
                    ToTwips(page.Top), ToTwips(page.Bottom), ToTwips(page.Top), ToTwips(page.Bottom));
        // The header and the footer are recorded once and serve every page.
        for (int footer = 0; footer < 2; ++footer) {
            PPrintList& list = const_cast<PPrintList&>(footer ? FooterList() : HeaderList());
            if (list.empty()) continue;
            RtfGroup group(this, footer ? "\\footer" : "\\header");
            WriteFormat("\\pard\\plain");
            collecting_ = true;
            PlayList(list);
            // Cleared before EndParagraph, which restores the state it finds; left on, the group's
            // closing brace would be collected into paragraph_ and come out with later text.
            collecting_ = false;
            EndParagraph("\\par");
        }
        // Settings changed by header or footer commands must not carry over into the body.
        ResetSettings();
        WriteBody();
    }
    if (output_->GetError() != 0) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PPrint: Can't open file \"%s\"",
                                                        output_->GetName() ? output_->GetName() : ""));
        return PPRINT_ERR_OUTPUT;
    }
    return 0;
}

// The character set a reader decodes the font's \'hh bytes with: the job's, and for Arabic and
// Japanese (where the job's is the default set, which readers take as Western) their own.
static int FontCharset(int codePage, int charset) {
    if (codePage == 1256) return ARABIC_CHARSET;
    if (codePage == 932) return SHIFTJIS_CHARSET;
    return charset;
}

// A font's number is its command's one-based position among all body commands, not its rank among
// fonts: fonts at positions 1 and 4 become \f1 and \f4. WriteText puts Settings().Font into \f, so
// both must use the same numbering. Without a font command no table is written.
void PPrintRTF::WriteFontTable() {
    bool any = false;
    for (PPrint_Command* command : BodyList()) any = any || command->Type == PPRINT_FONT;
    if (!any) return;
    RtfGroup table(this, "\\fonttbl");
    int position = 0;
    for (PPrint_Command* command : BodyList()) {
        ++position;
        if (command->Type != PPRINT_FONT) continue;
        const char* face = static_cast<PPrint_Font*>(command)->Face;
        RtfGroup entry(this);
        WriteFormat("\\f%i\\fnil\\fcharset%i", position, FontCharset(CodePage(), GetCharset()));
        {
            RtfGroup name(this);
            // The \* lets a reader that does not know \fname skip this group and use the plain
            // face name that follows.
            WriteFormat("\\*\\fname %s;", face);
        }
        WriteFormat("%s;", face);
    }
}

// Black is number 1 (entry 0 is the reader's automatic colour); each other colour of a text takes
// the next number in order of first appearance: the body's first, then the header's and footer's.
void PPrintRTF::WriteColorTable() {
    // Clearing first lets the numbering start afresh on each call. WriteText looks colours up in
    // this map, so the table must be written before any text.
    colors_.clear();
    RtfGroup table(this, "\\colortbl;");
    WriteFormat("\\red0\\green0\\blue0;");
    colors_[RGB(0, 0, 0)] = 1;
    for (const PPrintList* list : {&BodyList(), &HeaderList(), &FooterList()})
        for (PPrint_Command* command : *list) {
            if (command->Type != PPRINT_SET_TEXT_COLOR) continue;
            COLORREF color = static_cast<PPrint_Value*>(command)->Value;
            if (colors_.count(color)) continue;
            // Taken before the insertion, which itself enlarges the map. With black already
            // present, red, black, blue in that order give red 2 and blue 3.
            int number = (int)colors_.size() + 1;
            colors_[color] = number;
            WriteFormat("\\red%i\\green%i\\blue%i;", GetRValue(color), GetGValue(color), GetBValue(color));
        }
}

void PPrintRTF::WriteInfo() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    RtfGroup info(this, "\\info");
    { RtfGroup company(this, "\\*\\company Tolvane"); }
    RtfGroup created(this, "\\creatim");
    WriteFormat("\\yr%4i\\mo%i\\dy%i\\ht%i\\min%i", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute);
}

// Every command is applied, so settings made before the first new page still take effect, but only
// commands after it are played. The first new page writes no break: three pages produce two \page
// words.
void PPrintRTF::WriteBody() {
    SetPageCounter(0);
    ResetPosition();
    int pageCounter = 0;
    bool onPage = false;
    collecting_ = true;
    for (PPrint_Command* command : Body()) {
        ApplyCommand(command);
        if (command->Type == PPRINT_NEW_PAGE) {
            SetPageCounter(++pageCounter);
            if (pageCounter > 1) EndParagraph("\\par\\page\\pard\\plain");
            onPage = true;
        } else if (onPage) {
            PlayCommand(command);
        }
    }
    // Runs while collecting_ is still set, so whatever it writes joins the last paragraph, which
    // EndParagraph then flushes.
    CloseDrawing();  // a drawing the recording left open ends with the document
    collecting_ = false;
    EndParagraph("");
}

int PPrintRTF::PlayCommand(PPrint_Command* command) {
    switch (command->Type) {
    // \pard drops the finished paragraph's tab stops and \plain its character formatting, so the
    // next paragraph starts with neither.
    case PPRINT_NEW_LINE: EndParagraph("\\par\\pard\\plain"); return 0;
    case PPRINT_TEXT: WriteText(static_cast<PPrint_Text*>(command)); return 0;
    case PPRINT_PRINT_IMAGE: WritePrintImage(static_cast<PPrint_Print_Image*>(command)); return 0;
    case PPRINT_START_DRAWING: return OpenDrawing(static_cast<PPrint_Start_Drawing*>(command));
    case PPRINT_STOP_DRAWING: CloseDrawing(); return 0;
    case PPRINT_DRAW_IMAGE:
        return metafile_ ? WriteDrawImage(static_cast<PPrint_Draw_Image*>(command)) : 0;
    // Other commands have an effect here only while a metafile is open.
    default:
        if (metafile_) DrawCommand(command);
        return 0;
    }
}

std::string PPrintRTF::RtfText(const char* text) {
    static const size_t currentLength = strlen(PPRINT_CURRENT_PAGE), totalLength = strlen(PPRINT_TOTAL_PAGES);
    std::string out;
    // Placeholders are compared with the raw bytes before any escaping, and their replacements are
    // appended unescaped because their braces and control words must work as RTF. The skip is one
    // less than the placeholder's length, as the loop's own increment adds the last step.
    for (const char* p = text ? text : ""; *p; ++p) {
        unsigned char c = (unsigned char)*p;
        if (strncmp(p, PPRINT_CURRENT_PAGE, currentLength) == 0) {
            out += GetCurrentPageText();
            p += currentLength - 1;
        } else if (strncmp(p, PPRINT_TOTAL_PAGES, totalLength) == 0) {
            char field[128];
            const char* total = GetTotalPagesText(field, sizeof field);
            out += total ? total : "";
            p += totalLength - 1;
        } else if (c < 32) {
            out += ' ';
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += (char)c;
        } else if (c >= 0x80) {
            char escape[8];
            snprintf(escape, sizeof escape, "\\'%02x", c);
            out += escape;
        } else {
            out += (char)c;
        }
    }
    return out;
}

void PPrintRTF::WriteText(const PPrint_Text* text) {
    PPrint_Font* font = CurrentFont();
    if (!font || !text->Text) return;
    std::string written = RtfText(text->Text);
    // Position 0 adds no tab, so the run continues directly after what the paragraph already
    // holds.
    int position = GetTabPos(text->Tab);
    if (position != 0) {
        // For decimal alignment the text starts left of the tab by the width of what precedes
        // its first "." or ",", so the separator stands at the tab.
        if (text->Flags & PPRINT_DECIMAL) {
            std::string prefix = text->Text;
            size_t separator = prefix.find_first_of(".,");
            prefix = separator == std::string::npos ? "" : prefix.substr(0, separator);
            // For "12.50" the width of "12" is subtracted: a tab at 500 with a width of 40 gives
            // 460, or 2607 twips.
            position -= GetTextWidth(prefix.c_str());
        }
        const char* alignment = (text->Flags & PPRINT_CENTER) ? "\\tqc" : (text->Flags & PPRINT_RIGHT) ? "\\tqr" : "";
        AddTab(alignment, ToTwips(position));
    }
    // \fs counts half points, so size 10 is written as \fs20. Bold and italic are switched off
    // first because runs in the same paragraph would otherwise inherit them from the run before.
    WriteFormat("\\f%i\\fs%i\\b0\\i0", Settings().Font, 2 * font->Size);
    static const char* const styles[] = {"", "\\b", "\\i", "\\b\\i"};
    if (font->Style >= 0 && font->Style <= 3) WriteFormat("%s", styles[font->Style]);
    auto color = colors_.find(Settings().TextColor);
    if (color != colors_.end()) WriteFormat("\\cf%i", color->second);
    // This blank ends the last control word and is swallowed by the reader; without it a text
    // starting with a digit or letter would be read as part of that word.
    WriteFormat(" ");
    WriteBytes(written.data(), written.size());
}

// A picture at its tab, scaled from its natural size at 72 dpi to the placed size.
void PPrintRTF::WritePrintImage(const PPrint_Print_Image* placed) {
    const PPrint_Image* image = placed->Image;
    const char* word = image->Kind == PPRINT_JPEG  ? "\\jpegblip"
                       : image->Kind == PPRINT_PNG ? "\\pngblip"
                       : image->Kind == PPRINT_WMF ? "\\wmetafile8"
                                                   : nullptr;
    // Sizes of zero or less must stop here, since the scale below divides by them.
    if (!word || image->Width <= 0 || image->Height <= 0) return;
    int scaleX = 100, scaleY = 100;
    // The placed size is in tenths of a millimetre: 72 pixels are naturally 254, so a placed width
    // of 100 gives 39 percent. The comparison keeps natural size at exactly 100; for 10 pixels,
    // placed at 35, the truncating division would give 99.
    if (placed->Width != MulDiv(image->Width, 254, 72)) scaleX = (int)(placed->Width * 10 / (image->Width * 25.4 / 72));
    if (placed->Height != MulDiv(image->Height, 254, 72))
        scaleY = (int)(placed->Height * 10 / (image->Height * 25.4 / 72));
    int position = GetTabPos(placed->Tab);
    if (position != 0) AddTab("", ToTwips(position));
    const uint8_t* data = image->Data.data();
    size_t size = image->Data.size();
    // A metafile picture holds the metafile's records alone: a placeable header is left out.
    static const uint8_t placeableKey[] = {0xD7, 0xCD, 0xC6, 0x9A};
    if (image->Kind == PPRINT_WMF && size > 22 && memcmp(data, placeableKey, 4) == 0) {
        data += 22;
        size -= 22;
    }
    RtfGroup picture(this, "\\pict");
    // \picw and \pich are in hundredths of a millimetre and the goals in twips, both for the
    // natural size: 72 pixels give about 2540 and 1440. The placed size enters only through the
    // scale percentages.
    WriteFormat("%s\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\\picscalex%i\\picscaley%i", word,
                (int)(image->Width * 100 * 25.4 / 72), (int)(image->Height * 100 * 25.4 / 72),
                (int)(image->Width * 25.4 / 72 / (25.4 / 1440)), (int)(image->Height * 25.4 / 72 / (25.4 / 1440)),
                scaleX, scaleY);
    WriteHex(data, size);
}
