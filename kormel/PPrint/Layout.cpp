// Page layout of the print job: paper and margins, tabs, measures in the current font, the layout
// state every command updates, the automatic page break, the replay of a list, page coordinates
// and the page-number placeholders.
#include "PPrint/PrintBase-private.h"

#include "PLib/PDebug.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

void PPrintBase::SetPageFormat(int paper, int orientation) {
    format_.Paper = paper;
    format_.Orientation = orientation;
    format_.Unit = 10;
    for (const PPrintPaper& entry : PPRINT_PAPER)
        if (entry.Id == paper) {
            format_.Width = (orientation == 1 ? entry.Width : entry.Height) * 10;
            format_.Height = (orientation == 1 ? entry.Height : entry.Width) * 10;
        }
}

void PPrintBase::SetMargins(int left, int right, int top, int bottom) {
    format_.Left = left;
    format_.Right = right;
    format_.Top = top;
    format_.Bottom = bottom;
}

int PPrintBase::GetPrintableWidth() { return format_.Width - format_.Left - format_.Right; }

int PPrintBase::GetPrintableHeight() {
    return format_.Height - format_.Top - format_.Bottom - headerHeight_ - footerHeight_;
}

int PPrintBase::GetPageCount() { return pageCount_; }

int PPrintBase::SetTabTable(const int* positions, int count) {
    if (!positions || count <= 0) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString(
                                 "PPrint: SetTabTable failed. Reversed tab positions. Array \"0x%p\" numtabs %i",
                                 (const void*)positions, count));
        return PPRINT_ERR_TABTABLE;
    }
    for (int i = 1; i < count; ++i)
        if (positions[i] < positions[i - 1]) {
            PDEBUG_REPORT(Error, PDebug::FormatOutputString(
                                     "PPrint: SetTabTable failed. Reversed tab positions. TabTable[%i]", i + 1));
            return PPRINT_ERR_TABORDER;
        }
    tabs_.assign(positions, positions + count);
    tabCount_ = count;
    return 0;
}

int PPrintBase::GetTabPos(int tab) {
    if (!TabInTable(tab, "GetTabPos")) return PPRINT_ERR_TAB;
    return tabs_[tab];
}

int PPrintBase::GetTabIndex(int position) {
    for (int i = 0; i < tabCount_; ++i)
        if (tabs_[i] >= position) return i;
    return tabCount_ - 1;
}

int PPrintBase::GetCurrentTab() { return GetTabIndex(x_); }
int PPrintBase::GetNumTabs() { return tabCount_; }

// Tenths of a millimetre per design unit of the current font.
static double FontScale(const PPrint_Font* font) {
    return font->UnitsPerEm ? font->Size * 25.4 * 10 / (72 * font->UnitsPerEm) : 0;
}

int PPrintBase::GetTextWidth(const char* text) {
    if (!font_ || !text) return 0;
    double sum = 0;
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) sum += font_->Widths[*p];
    return (int)(sum * FontScale(font_));
}

int PPrintBase::GetTextHeight(const char*) { return font_ ? (int)(font_->Ascender * FontScale(font_)) : 1; }

int PPrintBase::FontLineHeight() { return GetLineHeight(); }

int PPrintBase::GetLineHeight() { return font_ ? (int)(font_->LineAdvance * FontScale(font_)) : 1; }

int PPrintBase::GetLinesLeft() {
    int line = GetLineHeight();
    return line ? (GetPrintableHeight() - y_ - pendingHeight_) / line : 0;
}

int PPrintBase::FontPosition(const PPrint_Font* font) const {
    for (size_t i = 0; i < body_.size(); ++i)
        if (body_[i] == font) return (int)i + 1;
    return 0;
}

void PPrintBase::ApplyCommand(PPrint_Command* command) {
    switch (command->Type) {
    case PPRINT_NEW_PAGE:
        ResetPosition();
        break;
    case PPRINT_NEW_LINE:
        x_ = 0;
        y_ += pendingHeight_ ? pendingHeight_ : FontLineHeight();
        pendingHeight_ = 0;
        break;
    case PPRINT_SET_FONT:
        font_ = static_cast<PPrint_Set_Font*>(command)->Font;
        settings_.Font = FontPosition(font_);
        break;
    case PPRINT_SET_TEXT_COLOR: settings_.TextColor = static_cast<PPrint_Value*>(command)->Value; break;
    case PPRINT_SET_COLOR: settings_.LineColor = static_cast<PPrint_Value*>(command)->Value; break;
    case PPRINT_SET_FILL_COLOR: settings_.FillColor = static_cast<PPrint_Value*>(command)->Value; break;
    case PPRINT_SET_LINE_WIDTH: settings_.LineWidth = (int)static_cast<PPrint_Value*>(command)->Value; break;
    case PPRINT_SET_LINE_STYLE: settings_.LineStyle = (int)static_cast<PPrint_Value*>(command)->Value; break;
    case PPRINT_TEXT: {
        auto* text = static_cast<PPrint_Text*>(command);
        int line = FontLineHeight();
        if (line > pendingHeight_) pendingHeight_ = line;
        x_ = tabs_[text->Tab] + GetTextWidth(text->Text);
        break;
    }
    case PPRINT_PRINT_IMAGE: {
        auto* image = static_cast<PPrint_Print_Image*>(command);
        if (image->Height > pendingHeight_) pendingHeight_ = image->Height;
        x_ = tabs_[image->Tab] + image->Width;
        break;
    }
    case PPRINT_START_DRAWING:
        drawing_ = static_cast<PPrint_Start_Drawing*>(command);
        if (drawing_->Height > pendingHeight_) pendingHeight_ = drawing_->Height;
        x_ = tabs_[drawing_->Tab] + drawing_->Width;
        break;
    case PPRINT_STOP_DRAWING: drawing_ = nullptr; break;
    case PPRINT_USER_DATA: userData_ = static_cast<PPrint_User_Data*>(command); break;
    default: break;
    }
}

// When what comes next (of this height) no longer fits the body, the line feed that ended the
// previous line of the same page becomes a page feed, so the line being built moves to the top of
// a new page. A finished page is never touched: on the first line of a page there is no such line
// feed, and the item stays where it is (it would not fit on an empty page either).
void PPrintBase::CheckPageBreak(int height) {
    if (current_ != &body_ || y_ + height <= GetPrintableHeight()) return;
    if (!AllowsPageBreak()) {
        ResetPosition();
        return;
    }
    for (size_t i = body_.size(); i-- > 0;) {
        int type = body_[i]->Type;
        if (type == PPRINT_NEW_PAGE) return;
        if (type == PPRINT_NEW_LINE) {
            delete body_[i];
            body_[i] = new PPrint_New_Page();
            ++pageCounter_;
            ++pageCount_;
            ResetPosition();
            return;
        }
    }
}

void PPrintBase::PlayList(PPrintList& list) {
    PPrintList* kept = current_;
    current_ = &list;
    ResetPosition();
    for (PPrint_Command* command : list) {
        ApplyCommand(command);
        PlayCommand(command);
    }
    current_ = kept;
}

double PPrintBase::ToDeviceX(double x) {
    x += format_.Left;
    if (drawing_) x += tabs_[drawing_->Tab];
    return x;
}

double PPrintBase::ToDeviceY(double y) {
    if (drawing_) y += y_;
    if (current_ == &header_) return y + format_.Top;
    if (current_ == &footer_) return y + format_.Height - format_.Bottom - footerHeight_;
    return y + format_.Top + headerHeight_;
}

const char* PPrintBase::GetCurrentPageText() {
    snprintf(pageText_, sizeof pageText_, "%d", pageCounter_);
    return pageText_;
}

char* PPrintBase::GetTotalPagesText(char* buffer, int size) {
    if (!buffer) return nullptr;
    char digits[16];
    int n = snprintf(digits, sizeof digits, "%d", pageCount_);
    if (size < n + 1) return nullptr;
    memcpy(buffer, digits, (size_t)n + 1);
    return buffer;
}

// Replaces the first occurrence of key in buffer (2048 bytes) by value, cutting at 2047
// characters; false when the buffer does not hold key.
static bool ReplaceFirst(char* buffer, const char* key, const char* value) {
    char* at = strstr(buffer, key);
    if (!at) return false;
    const size_t limit = 2047;
    std::string result(buffer, (size_t)(at - buffer));
    result += value ? value : "";
    result += at + strlen(key);
    if (result.size() > limit) result.resize(limit);
    memcpy(buffer, result.c_str(), result.size() + 1);
    return true;
}

char* PPrintBase::ExpandPlaceholders(const char* text, char* out) {
    snprintf(out, 2048, "%s", text ? text : "");
    // Each replacement removes one key; a value that brings the key back would never end, so
    // the count of replacements is bounded by the buffer's length.
    for (int guard = 0; guard < 2048 && ReplaceFirst(out, PPRINT_CURRENT_PAGE, GetCurrentPageText()); ++guard) {}
    char total[128];
    for (int guard = 0; guard < 2048 && ReplaceFirst(out, PPRINT_TOTAL_PAGES, GetTotalPagesText(total, sizeof total));
         ++guard) {}
    for (char* p = out; *p; ++p)
        if ((unsigned char)*p < 32) *p = ' ';
    return out;
}

int PPrintBase::GetImageKindByName(const char* name) {
    static const struct {
        const char* ext;
        int kind;
    } kinds[] = {{".wmf", PPRINT_WMF}, {".png", PPRINT_PNG}, {".bmp", PPRINT_BMP},
                 {".jpg", PPRINT_JPEG}, {".jpeg", PPRINT_JPEG}, {".gif", PPRINT_GIF}};
    size_t n = name ? strlen(name) : 0;
    for (const auto& k : kinds) {
        size_t e = strlen(k.ext);
        if (n > e && strcasecmp(name + n - e, k.ext) == 0) return k.kind;
    }
    return PPRINT_OTHER;
}
