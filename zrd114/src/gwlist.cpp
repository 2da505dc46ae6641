// The library's own gw list-box and combo-box helpers over a dialog's controls. Copies out of a
// control never write past the caller's buffer.
#include "gw.h"

#include <cstring>
#include <vector>

namespace zrd114 {
namespace {

// Fills, clears and reads the list and combo boxes of a dialog by sending messages to the control.
// Both kinds of box are read by one routine, GetText, which takes its message numbers from kList
// or kCombo. It settles the index first, then asks for the text length, and last fetches the entry
// and cuts it for the caller.
struct BoxMessages {
    UINT reset, add, getcursel, gettextlen, gettext;
};
constexpr BoxMessages kList{LB_RESETCONTENT, LB_ADDSTRING, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT};
constexpr BoxMessages kCombo{CB_RESETCONTENT, CB_ADDSTRING, CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT};

int GetText(const BoxMessages& m, HWND dialog, int id, int index, char* text, int size) {
    if (text && size > 0) text[0] = '\0';
    if (index < 0) index = static_cast<int>(SendDlgItemMessageA(dialog, id, m.getcursel, 0, 0));
    if (index < 0 || index > 20000) return -1;
    if (text && size > 0) {
        const LRESULT length = SendDlgItemMessageA(dialog, id, m.gettextlen, static_cast<WPARAM>(index), 0);
        // The index still counts as found when the length query fails; the text stays empty from
        // the first line.
        if (length < 0) return index;
        // The gettext message carries no buffer size, so the entry is fetched whole and cut
        // afterwards: with size 5, "ABCDEF" becomes "ABCD".
        std::vector<char> entry(static_cast<size_t>(length) + 1, '\0');
        SendDlgItemMessageA(dialog, id, m.gettext, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry.data()));
        const size_t n = strnlen(entry.data(), static_cast<size_t>(size - 1));
        std::memcpy(text, entry.data(), n);
        text[n] = '\0';
    }
    return index;
}

}  // namespace

void gwLBreset(HWND dialog, int id) { SendDlgItemMessageA(dialog, id, kList.reset, 0, 0); }
void gwLBadd(HWND dialog, int id, const char* text) {
    SendDlgItemMessageA(dialog, id, kList.add, 0, reinterpret_cast<LPARAM>(text));
}
void gwLBsetcursel(HWND dialog, int id, int index) {
    SendDlgItemMessageA(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}
int gwLBgettext(HWND dialog, int id, int index, char* text, int size) {
    return GetText(kList, dialog, id, index, text, size);
}

void gwCBreset(HWND dialog, int id) { SendDlgItemMessageA(dialog, id, kCombo.reset, 0, 0); }
void gwCBadd(HWND dialog, int id, const char* text) {
    SendDlgItemMessageA(dialog, id, kCombo.add, 0, reinterpret_cast<LPARAM>(text));
}
int gwCBgettext(HWND dialog, int id, int index, char* text, int size) {
    return GetText(kCombo, dialog, id, index, text, size);
}

}  // namespace zrd114
