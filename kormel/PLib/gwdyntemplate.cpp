// Dynamic dialog templates: the standard binary layout (header, menu, class, title and font;
// then items on 4-byte boundaries with class, title and an empty creation-data size) written
// into one fixed block. Nothing is ever written past the block: an element that would not fit,
// or a text beyond 255 characters, is refused and reported.
#include "PLib/gwdyntemplate.h"

#include "PLib/MemoryTrack.h"
#include "PLib/PDebug.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const DWORD kChildStyles = WS_CHILD | WS_VISIBLE | WS_GROUP;  // 0x50020000
const WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082, kScrollBar = 0x0084, kComboBox = 0x0085;

// The template under construction.
BYTE* block = nullptr;
size_t offset = 0;

void Refuse(int line, const char* function, const char* why) {
    PDebug::SetFileLine(__FILE__, line);
    PDebug::AfterReport(PDebug::Error(PDebug::FormatOutputString("PLib: %s(): %s", function, why)), false, -1);
}

// The bytes of a text element: the text in 16-bit characters with its terminator. False for a
// text longer than DYNDLG_MAX_TEXT characters.
bool TextElement(const char* text, std::u16string* out) {
    const char* t = text ? text : "";
    if (strlen(t) > DYNDLG_MAX_TEXT) return false;
    WCHAR wide[DYNDLG_MAX_TEXT + 1];
    int n = MultiByteToWideChar(CP_ACP, 0, t, -1, wide, DYNDLG_MAX_TEXT + 1);
    if (n <= 0) return false;
    out->assign(reinterpret_cast<const char16_t*>(wide), (size_t)n);
    return true;
}

// An element that is a text, or 0xFFFF and an ordinal when the ordinal is not 0 and there is no
// text (or the ordinal comes first), or a single 0 word.
bool Element(const char* text, WORD ordinal, bool ordinalFirst, std::u16string* out) {
    if (ordinal && (ordinalFirst || !text)) {
        out->assign({0xFFFF, ordinal});
        return true;
    }
    if (!text) {
        out->assign(1, 0);
        return true;
    }
    return TextElement(text, out);
}

size_t Align(size_t at, size_t to) { return (at + to - 1) / to * to; }

// Appends the parts, each raised to its alignment first, when all of them fit the block.
struct Part {
    const void* data;
    size_t size;
    size_t align;
};
bool Write(const Part* parts, int n) {
    size_t at = offset;
    for (int i = 0; i < n; ++i) {
        at = Align(at, parts[i].align) + parts[i].size;
        if (at > DYNDLG_BLOCK_SIZE) return false;
    }
    for (int i = 0; i < n; ++i) {
        offset = Align(offset, parts[i].align);
        memcpy(block + offset, parts[i].data, parts[i].size);
        offset += parts[i].size;
    }
    return true;
}

Part Words(const std::u16string& s) { return Part{s.data(), s.size() * 2, 2}; }

int Statement(DWORD style, DWORD defaultStyle, DWORD always, int x, int y, int cx, int cy, int id, const char* className,
              WORD classAtom, const char* text) {
    return adddyncontrol((style ? style : defaultStyle) | always | kChildStyles, 0, (WORD)x, (WORD)y, (WORD)cx, (WORD)cy,
                         (WORD)id, className, classAtom, text, 0);
}

}  // namespace

DLGTEMPLATE* createdyndlg(DWORD style, DWORD extendedStyle, WORD itemCount, short x, short y, short cx, short cy,
                          const char* menu, WORD menuId, const char* className, WORD classId, const char* title,
                          const char* faceName, WORD pointSize) {
    std::u16string menuElement, classElement, titleElement, face;
    const bool font = (style & DS_SETFONT) != 0;
    if (!Element(menu, menuId, false, &menuElement) || !Element(className, classId, false, &classElement) ||
        !Element(title, 0, false, &titleElement) || (font && !TextElement(faceName, &face))) {
        Refuse(__LINE__, "createdyndlg", "a text is longer than 255 characters");
        return nullptr;
    }
    BYTE* fresh = static_cast<BYTE*>(MT_Alloc(DYNDLG_BLOCK_SIZE, __FILE__, __LINE__));
    if (!fresh) return nullptr;
    memset(fresh, 0, DYNDLG_BLOCK_SIZE);
    block = fresh;  // the previous template is the caller's to free
    offset = 0;
    BYTE header[18];
    const WORD words[] = {itemCount, (WORD)x, (WORD)y, (WORD)cx, (WORD)cy};
    memcpy(header, &style, 4);
    memcpy(header + 4, &extendedStyle, 4);
    memcpy(header + 8, words, sizeof words);
    const Part parts[] = {{header, sizeof header, 4}, Words(menuElement), Words(classElement), Words(titleElement),
                          {&pointSize, 2, 2}, Words(face)};
    Write(parts, font ? 6 : 4);  // at most a few kilobytes: always fits a fresh block
    return reinterpret_cast<DLGTEMPLATE*>(block);
}

int adddyncontrol(DWORD style, DWORD extendedStyle, WORD x, WORD y, WORD cx, WORD cy, WORD id, const char* className,
                  WORD classAtom, const char* title, WORD titleId) {
    if (!block) {
        Refuse(__LINE__, "adddyncontrol", "no template under construction");
        return 0;
    }
    std::u16string classElement, titleElement;
    if (!Element(className, classAtom, true, &classElement) || !Element(title, titleId, true, &titleElement)) {
        Refuse(__LINE__, "adddyncontrol", "a text is longer than 255 characters");
        return 0;
    }
    BYTE item[18];
    const WORD words[] = {x, y, cx, cy, id};
    memcpy(item, &style, 4);
    memcpy(item + 4, &extendedStyle, 4);
    memcpy(item + 8, words, sizeof words);
    const WORD noCreationData = 0;
    const Part parts[] = {{item, sizeof item, 4}, Words(classElement), Words(titleElement), {&noCreationData, 2, 2}};
    if (!Write(parts, 4)) {
        Refuse(__LINE__, "adddyncontrol", "the template outgrows its block");
        return 0;
    }
    return 1;
}

int PUSHBUTTON(const char* text, int id, int x, int y, int cx, int cy, DWORD style) {
    return Statement(style, WS_TABSTOP, 0, x, y, cx, cy, id, nullptr, kButton, text);
}
int DEFPUSHBUTTON(const char* text, int id, int x, int y, int cx, int cy, DWORD style) {
    return Statement(style, WS_TABSTOP, BS_DEFPUSHBUTTON, x, y, cx, cy, id, nullptr, kButton, text);
}
int CHECKBOX(const char* text, int id, int x, int y, int cx, int cy, DWORD style) {
    return Statement(style, WS_TABSTOP | BS_CHECKBOX, 0, x, y, cx, cy, id, nullptr, kButton, text);
}
int AUTOCHECKBOX(const char* text, int id, int x, int y, int cx, int cy, DWORD style) {
    return Statement(style, WS_TABSTOP | BS_AUTOCHECKBOX, 0, x, y, cx, cy, id, nullptr, kButton, text);
}
int AUTO3STATE(const char* text, int id, int x, int y, int cx, int cy, DWORD style) {
    return Statement(style, WS_TABSTOP | BS_AUTO3STATE, 0, x, y, cx, cy, id, nullptr, kButton, text);
}
int GROUPBOX(const char* text, int id, int x, int y, int cx, int cy, DWORD style) {
    return Statement(style, WS_TABSTOP | BS_GROUPBOX, 0, x, y, cx, cy, id, nullptr, kButton, text);
}
int LTEXT(const char* text, int id, int x, int y, int cx, int cy, DWORD style) {
    return Statement(style, SS_LEFT, 0, x, y, cx, cy, id, nullptr, kStatic, text);
}
int RTEXT(const char* text, int id, int x, int y, int cx, int cy, DWORD style) {
    return Statement(style, SS_RIGHT, 0, x, y, cx, cy, id, nullptr, kStatic, text);
}
int CTEXT(const char* text, int id, int x, int y, int cx, int cy, DWORD style) {
    return Statement(style, SS_CENTER, 0, x, y, cx, cy, id, nullptr, kStatic, text);
}
int ICON(const char* iconName, int id, int x, int y, int cx, int cy, DWORD style) {
    return Statement(style, SS_ICON, 0, x, y, cx, cy, id, nullptr, kStatic, iconName);
}
int EDITTEXT(int id, int x, int y, int cx, int cy, DWORD style) {
    return Statement(style, WS_BORDER | WS_TABSTOP, 0, x, y, cx, cy, id, nullptr, kEdit, "");
}
int COMBOBOX(int id, int x, int y, int cx, int cy, DWORD style) {
    return Statement(style, WS_TABSTOP | CBS_SIMPLE, 0, x, y, cx, cy, id, nullptr, kComboBox, "");
}
int SCROLLBAR(int id, int x, int y, int cx, int cy, DWORD style) {
    return Statement(style, SBS_HORZ, 0, x, y, cx, cy, id, nullptr, kScrollBar, "");
}
int CONTROL(const char* text, int id, const char* className, DWORD style, int x, int y, int cx, int cy) {
    return Statement(style, WS_TABSTOP | 1, 0, x, y, cx, cy, id, className, 0, text);
}

void debugDynDlg() {
    PDebug::SetFileLine(__FILE__, __LINE__);
    PDebug::Message(PDebug::FormatOutputString("\nDynDlg: buf = %p, size = %d:\n", (void*)block, (int)offset));
    if (!block) return;
    // A line of 16 bytes a report, so that no report outgrows the formatting buffer.
    for (size_t line = 0; line < offset; line += 16) {
        char text[128];
        int n = snprintf(text, sizeof text, "\n0x%04X: ", (unsigned)line);
        for (size_t i = line; i < offset && i < line + 16; ++i) {
            if (i - line == 8) n += snprintf(text + n, sizeof text - n, "  ");
            n += snprintf(text + n, sizeof text - n, " %02X", block[i]);
        }
        PDebug::Message(text);
    }
    PDebug::Message("\n-----------------------\n");
}
