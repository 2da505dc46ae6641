// The gw library's message boxes (see gwmsgbox.h): the system's boxes, or the library's own
// message dialog written as a dialog template into a 4000-byte block.
#include "PLib/gwmsgbox.h"

#include "PLib/gwdlgplace.h"
#include "PLib/gwmemory.h"
#include "PLib/gwstate.h"
#include "PLib/gwstring.h"
#include "PLib/internal/CNumericLocale.h"

#include <wingdi.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kCaption = 31;          // characters of a button caption
constexpr size_t kTemplateBlock = 4000;
constexpr int kTitleChars = 2000;     // characters of the own dialog's title at most
constexpr size_t kTitleKept = 255;    // characters of the title kept before a long text takes the room
constexpr WORD kTextId = 100;
constexpr int kHeight = 62;

int boxMode = 0;
char captions[4][kCaption + 1] = {"&Ok", "&Cancel", "&Yes", "&No"};
enum { kOk, kCancel, kYes, kNo };

// Writes a dialog template into a fixed block; Fits tells how much room is left.
class TemplateWriter {
public:
    TemplateWriter(BYTE* block, size_t size) : block_(block), size_(size) {}
    size_t Left() const { return size_ - at_; }
    void Word(WORD w) { Bytes(&w, sizeof w); }
    void Dword(DWORD d) { Bytes(&d, sizeof d); }
    void Align() { at_ = (at_ + 3) & ~size_t(3); }
    // The text as terminated 16-bit characters, at most chars of them.
    void Text(const std::u16string& text, size_t chars) {
        for (size_t i = 0; i < text.size() && i < chars; ++i) Word(static_cast<WORD>(text[i]));
        Word(0);
    }

private:
    void Bytes(const void* p, size_t n) {
        std::memcpy(block_ + at_, p, n);
        at_ += n;
    }
    BYTE* block_;
    size_t size_;
    size_t at_ = 0;
};

std::u16string Wide(const char* text) {
    std::u16string wide;
    if (!text || !*text) return wide;
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 1) return wide;
    wide.resize(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, text, -1, reinterpret_cast<LPWSTR>(&wide[0]), n);
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

// Bytes an item takes beyond its text's characters: alignment, the item header (18), the class
// (4), the text's terminator (2) and the creation-data size (2).
constexpr size_t kItemFixed = 3 + 18 + 4 + 2 + 2;

// The own dialog's width for n buttons and the text's longest line.
int DialogWidth(int buttons, int longestLine) {
    int width = 40 * buttons + 4 * (buttons - 1) + 8;
    if (width < 120) width = 120;
    if (longestLine > 32) {
        int wanted = (longestLine - 32) * 3 + 120;
        if (wanted > 200) wanted = 200;
        if (width < wanted) width = wanted;
    }
    return width;
}

// Writes the template: the header with the title, the text item and the buttons. The buttons
// always fit; a title or text that would pass the block is cut.
void WriteTemplate(BYTE* block, const char* text, const int* ids, const char* const* labels, int buttons) {
    const int width = DialogWidth(buttons, gwmaxrowlen(text));
    TemplateWriter t(block, kTemplateBlock);
    t.Dword(0x80C80080u);  // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
    t.Dword(0);
    t.Word(static_cast<WORD>(buttons + 1));
    t.Word(10);
    t.Word(15);
    t.Word(static_cast<WORD>(width));
    t.Word(kHeight);
    t.Word(0);  // no menu
    t.Word(0);  // the default class
    std::u16string wideLabels[3];
    size_t buttonBytes = 0;
    for (int i = 0; i < buttons; ++i) {
        wideLabels[i] = Wide(labels[i]);
        buttonBytes += kItemFixed + 2 * wideLabels[i].size();
    }
    // What is left beside the buttons, the text item and the title's terminator goes to the text
    // first, after the title's first 255 characters; the title gets the rest (up to 2000).
    const std::u16string title = Wide(gw_szAppname);
    const std::u16string wideText = Wide(text);
    const size_t room = (t.Left() - buttonBytes - kItemFixed - 2) / 2;
    const size_t titleKept = std::min<size_t>(title.size(), kTitleKept);
    const size_t textChars = std::min(wideText.size(), room - titleKept);
    const size_t titleChars = std::min({title.size(), size_t(kTitleChars), room - textChars});
    t.Text(title, titleChars);

    t.Align();
    t.Dword(0x50000000u);  // WS_CHILD | WS_VISIBLE, left-aligned static text
    t.Dword(0);
    t.Word(6);
    t.Word(8);
    t.Word(static_cast<WORD>(width - 12));
    t.Word(kHeight - 30);
    t.Word(kTextId);
    t.Word(0xFFFF);
    t.Word(0x0082);  // static
    t.Text(wideText, textChars);
    t.Word(0);

    const int firstX = buttons == 3 ? width / 2 - 64 : buttons == 2 ? width / 2 - 42 : width / 2 - 20;
    for (int i = 0; i < buttons; ++i) {
        t.Align();
        t.Dword(0x50010000u);  // WS_CHILD | WS_VISIBLE | WS_TABSTOP, push button
        t.Dword(0);
        t.Word(static_cast<WORD>(firstX + 44 * i));
        t.Word(kHeight - 18);
        t.Word(40);
        t.Word(12);
        t.Word(static_cast<WORD>(ids[i]));
        t.Word(0xFFFF);
        t.Word(0x0080);  // button
        t.Text(wideLabels[i], wideLabels[i].size());
        t.Word(0);
    }
}

INT_PTR CALLBACK OwnBoxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        gwdlg_center_of_owner(dialog);
        HGDIOBJ font = GetStockObject(ANSI_VAR_FONT);
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        if (id == IDOK || id == IDCANCEL || id == IDYES || id == IDNO) {
            EndDialog(dialog, id);
            return TRUE;
        }
    }
    return FALSE;
}

int OwnBox(HWND owner, const char* text, UINT type) {
    int ids[3];
    const char* labels[3];
    int buttons = 0;
    switch (type & MB_TYPEMASK) {
    case MB_YESNOCANCEL:
        ids[0] = IDYES, labels[0] = captions[kYes];
        ids[1] = IDNO, labels[1] = captions[kNo];
        ids[2] = IDCANCEL, labels[2] = captions[kCancel];
        buttons = 3;
        break;
    case MB_YESNO:
        ids[0] = IDYES, labels[0] = captions[kYes];
        ids[1] = IDNO, labels[1] = captions[kNo];
        buttons = 2;
        break;
    case MB_OKCANCEL:
        ids[0] = IDOK, labels[0] = captions[kOk];
        ids[1] = IDCANCEL, labels[1] = captions[kCancel];
        buttons = 2;
        break;
    default:
        ids[0] = IDOK, labels[0] = captions[kOk];
        buttons = 1;
        break;
    }
    BYTE* block = static_cast<BYTE*>(gwGmalloc(kTemplateBlock, 0));
    if (!block) return IDCANCEL;
    std::memset(block, 0, kTemplateBlock);
    WriteTemplate(block, text, ids, labels, buttons);
    HWND focus = GetFocus();
    INT_PTR answer = DialogBoxIndirectParamA(gwinstance(), reinterpret_cast<LPCDLGTEMPLATEA>(block), owner,
                                             OwnBoxProcedure, 0);
    gwGfree(block);
    HWND back = focus ? focus : owner;
    if (back && IsWindow(back)) SetFocus(back);
    return answer < 0 ? IDCANCEL : static_cast<int>(answer);
}

// Shows a box of the system's type word in the mode in force.
int ShowBox(HWND owner, const char* text, UINT type) {
    if (boxMode == 1) return OwnBox(owner, text, type);
    if (!owner) type |= MB_TASKMODAL;
    HWND focus = GetFocus();
    int answer = MessageBoxA(owner, text ? text : "", gw_szAppname ? gw_szAppname : "", type);
    if (focus && GetFocus() != focus && IsWindow(focus)) SetFocus(focus);
    return answer;
}

}  // namespace

int gwmsg(HWND owner, const char* text) { return ShowBox(owner, text, MB_OK | MB_ICONINFORMATION); }
int gwokcancelmsg(HWND owner, const char* text) { return ShowBox(owner, text, MB_OKCANCEL | MB_ICONQUESTION); }
int gwyesnomsg(HWND owner, const char* text) { return ShowBox(owner, text, MB_YESNO | MB_ICONQUESTION); }
int gwyesnocancelmsg(HWND owner, const char* text) { return ShowBox(owner, text, MB_YESNOCANCEL | MB_ICONQUESTION); }

int gwnearmsg(HWND owner, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    {
        kormel::plib::CNumericLocale c;
        std::vsnprintf(text, sizeof text, format ? format : "", args);
    }
    va_end(args);
    return gwmsg(owner, text);
}

void gwsetmsgboxmode(int mode) { boxMode = mode == 1 ? 1 : 0; }

void gwsetmsgboxlng(const char* ok, const char* cancel, const char* yes, const char* no) {
    if (!ok || !cancel || !yes || !no) return;
    const char* given[4] = {ok, cancel, yes, no};
    for (int i = 0; i < 4; ++i) gwmakesz(captions[i], const_cast<char*>(given[i]), kCaption);
}

int gwmaxrowlen(const char* text) {
    int longest = 0, line = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text ? text : ""); *c; ++c) {
        if (*c == '\r') {
            line = 0;
            continue;
        }
        if (*c >= 32 && *c <= 127 && ++line > longest) longest = line;
    }
    return longest;
}
