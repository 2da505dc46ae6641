// Combo boxes and list boxes in dialog value exchange (see gwdlgvaluelist.h). Both families run
// through one set of functions over a table of the messages that differ.
#include "PLib/gwdlgvaluelist.h"

#include "PLib/gwstring.h"
#include "PLib/MemoryTrack.h"

#include <cstring>

namespace {

// The two constants below fill this by position, so the twelve messages, the error and the flag
// must keep this order. All messages are plain UINTs: a swapped pair would still compile and send
// the wrong request.
struct Family {
    UINT add, insert, remove, reset, count, getCurSel, setCurSel, getText, getTextLen, selectString, getData, setData;
    int error;
    // GetCurSel reads this, as a combo box can hold typed text that belongs to no item.
    bool combo;
};

const Family kCombo{CB_ADDSTRING,  CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT,    CB_GETCURSEL,
                    CB_SETCURSEL,  CB_GETLBTEXT,    CB_GETLBTEXTLEN, CB_SELECTSTRING, CB_GETITEMDATA, CB_SETITEMDATA,
                    CB_ERR,        true};
const Family kList{LB_ADDSTRING,  LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT,    LB_GETCURSEL,
                   LB_SETCURSEL,  LB_GETTEXT,      LB_GETTEXTLEN,   LB_SELECTSTRING, LB_GETITEMDATA, LB_SETITEMDATA,
                   LB_ERR,        false};

constexpr int kLastIndex = 20000;  // the highest index gwCBgettext and gwLBgettext read

// Narrowing to int keeps the controls' negative error answers negative, so callers test for below
// 0. A null control gives 0, not an error.
int Send(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return static_cast<int>(SendMessageA(control, message, wParam, lParam));
}

// A null text becomes an empty one, so no null string pointer reaches the control.
LPARAM Text(const char* text) { return reinterpret_cast<LPARAM>(text ? text : ""); }

// SetCurSel2 and GetCurSel look up their control this way; the other functions here call
// GetDlgItem directly and need a real identifier.
HWND ControlOrDialog(HWND dlg, int id) { return id < 1 ? dlg : GetDlgItem(dlg, id); }

// Last step of Insert, Update and Delete. newsel is applied after the list has changed and so
// counts in the new list: deleting item 2 with newsel 2 selects the former item 3. The answer to
// the selection then replaces result, even a negative one.
int SelectAfter(const Family& f, HWND control, int result, int newsel) {
    return newsel >= 0 ? Send(control, f.setCurSel, static_cast<WPARAM>(newsel)) : result;
}

int Add(const Family& f, HWND dlg, int id, const char* text) { return Send(GetDlgItem(dlg, id), f.add, 0, Text(text)); }

int Insert(const Family& f, HWND dlg, int id, int index, const char* text, int newsel) {
    HWND control = GetDlgItem(dlg, id);
    // Any negative index is sent as -1, which means the end of the list. Unlike the add message,
    // insertion does not sort, even in a sorted control.
    int at = Send(control, f.insert, static_cast<WPARAM>(index < 0 ? -1 : index), Text(text));
    return SelectAfter(f, control, at, newsel);
}

int Update(const Family& f, HWND dlg, int id, int index, const char* text, int newsel) {
    HWND control = GetDlgItem(dlg, id);
    // Deleting first lets the same index serve for the insertion: in A, B, C with index 1,
    // removing B leaves A, C and inserting X at 1 gives A, X, C. The old item's data goes with it
    // and is not carried over.
    Send(control, f.remove, static_cast<WPARAM>(index));
    int at = Send(control, f.insert, static_cast<WPARAM>(index), Text(text));
    return SelectAfter(f, control, at, newsel);
}

int Delete(const Family& f, HWND dlg, int id, int index, int newsel) {
    HWND control = GetDlgItem(dlg, id);
    int left = Send(control, f.remove, static_cast<WPARAM>(index));
    return SelectAfter(f, control, left, newsel);
}

int Count(const Family& f, HWND dlg, int id) {
    HWND control = GetDlgItem(dlg, id);
    // Without this test a missing control would answer 0 and look like an empty list.
    if (!control) return -1;
    int n = Send(control, f.count);
    return n < 0 ? -1 : n;
}

// Copies item index's text into buf (size >= 1 bytes, already cleared): whole when it is shorter
// than size, else through a buffer of its own cut to size - 1 characters less trailing blanks.
// False when the item cannot be read or no memory is had.
bool CopyItemText(const Family& f, HWND control, int index, char* buf, int size) {
    int length = Send(control, f.getTextLen, static_cast<WPARAM>(index));
    if (length < 0) return false;
    // length leaves out the terminator, so equality does not fit: with size 10, a text of 9
    // characters is copied directly and one of 10 takes the longer way.
    if (length < size) {
        Send(control, f.getText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf));
        return true;
    }
    // The get-text message takes no buffer size and writes the complete text, so a long item must
    // first go into a block that holds all of it plus the terminator.
    char* whole = static_cast<char*>(MT_Alloc(static_cast<DWORD>(length) + 1, __FILE__, __LINE__));
    if (!whole) return false;
    // Keeps the block a valid empty string should the message write nothing.
    whole[0] = '\0';
    Send(control, f.getText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(whole));
    whole[length] = '\0';
    gwmakesz(buf, whole, size - 1);
    MT_Free(whole, __FILE__, __LINE__);
    return true;
}

int GetText(const Family& f, HWND dlg, int id, int index, char* buf, int size) {
    // Cleared before any check, so the caller finds an empty string after a failure.
    if (buf && size > 0) std::memset(buf, 0, static_cast<size_t>(size));
    HWND control = GetDlgItem(dlg, id);
    // Without a selection this stays negative and the next line returns -1.
    if (index < 0) index = Send(control, f.getCurSel);
    if (index < 0 || index > kLastIndex) return -1;
    // With no buffer the index is returned without asking whether the item exists; a negative
    // index thus serves to query the selection alone.
    if (!buf || size < 1) return index;
    return CopyItemText(f, control, index, buf, size) ? index : -1;
}

void Reset(const Family& f, HWND dlg, int id) { Send(GetDlgItem(dlg, id), f.reset); }

int Select(const Family& f, HWND dlg, int id, const char* text) {
    // Starting at -1 searches the list from its first item. The match is on the beginning of the
    // item and ignores case.
    int at = Send(GetDlgItem(dlg, id), f.selectString, static_cast<WPARAM>(-1), Text(text));
    return at < 0 ? -1 : at;
}

// Clearing with -1 is also answered with -1, so that answer alone does not mean failure.
int SetCurSel(const Family& f, HWND dlg, int id, int index) {
    return Send(GetDlgItem(dlg, id), f.setCurSel, static_cast<WPARAM>(index));
}

int AddWithData(const Family& f, HWND dlg, int id, const char* text, LONG data) {
    HWND control = GetDlgItem(dlg, id);
    int at = Send(control, f.add, 0, Text(text));
    if (at < 0) return -1;
    // The data goes to the position the control reported, since a sorted control may not append: B
    // added to A, C lands at 1.
    Send(control, f.setData, static_cast<WPARAM>(at), static_cast<LPARAM>(data));
    return at;
}

// The text, the index and the data are alternatives in that order, with no fallback: a text that
// matches nothing gives -1 without a look at index. To search by data, pass a null text and a
// negative index.
int SetCurSel2(const Family& f, HWND dlg, int id, const char* text, int index, LONG data) {
    HWND control = ControlOrDialog(dlg, id);
    if (text) {
        int at = Send(control, f.selectString, static_cast<WPARAM>(-1), Text(text));
        return at < 0 ? -1 : at;
    }
    if (index >= 0) {
        int r = Send(control, f.setCurSel, static_cast<WPARAM>(index));
        return r < 0 ? -1 : index;
    }
    // A negative count skips the loop and ends in -1. Where several items carry the same data, the
    // lowest index wins.
    int n = Send(control, f.count);
    for (int i = 0; i < n; ++i)
        if (static_cast<LONG>(SendMessageA(control, f.getData, static_cast<WPARAM>(i), 0)) == data) {
            Send(control, f.setCurSel, static_cast<WPARAM>(i));
            return i;
        }
    return -1;
}

int GetCurSel(const Family& f, HWND dlg, int id, char* text, int size, LONG* data) {
    const bool wantText = text && size >= 1;
    // Both outputs are reset before the control is asked, so every early return leaves them
    // defined.
    if (wantText) std::memset(text, 0, static_cast<size_t>(size));
    if (data) *data = 0;
    HWND control = ControlOrDialog(dlg, id);
    int index = Send(control, f.getCurSel);
    if (index < 0) {
        // size counts the terminator here. The -1 that follows tells the caller that the text is
        // not a list item, and data stays 0.
        if (f.combo && wantText) GetWindowTextA(control, text, size);
        return -1;
    }
    // An unreadable text ends the call before the data is fetched, so data stays 0 then too.
    if (wantText && !CopyItemText(f, control, index, text, size)) return -1;
    if (data) *data = static_cast<LONG>(SendMessageA(control, f.getData, static_cast<WPARAM>(index), 0));
    return index;
}

}  // namespace

// The twins from here on differ in the table they pass. Behaviour changes belong in the shared
// functions, where they reach both kinds of control.
int gwCBadd(HWND dlg, int id, const char* text) { return Add(kCombo, dlg, id, text); }
int gwLBadd(HWND dlg, int id, const char* text) { return Add(kList, dlg, id, text); }
int gwCBinsert(HWND dlg, int id, int index, const char* text, int newsel) { return Insert(kCombo, dlg, id, index, text, newsel); }
int gwLBinsert(HWND dlg, int id, int index, const char* text, int newsel) { return Insert(kList, dlg, id, index, text, newsel); }
int gwCBupdate(HWND dlg, int id, int index, const char* text, int newsel) { return Update(kCombo, dlg, id, index, text, newsel); }
int gwLBupdate(HWND dlg, int id, int index, const char* text, int newsel) { return Update(kList, dlg, id, index, text, newsel); }
int gwCBdelete(HWND dlg, int id, int index, int newsel) { return Delete(kCombo, dlg, id, index, newsel); }
int gwLBdelete(HWND dlg, int id, int index, int newsel) { return Delete(kList, dlg, id, index, newsel); }
int gwCBgetcount(HWND dlg, int id) { return Count(kCombo, dlg, id); }
int gwLBgetcount(HWND dlg, int id) { return Count(kList, dlg, id); }
int gwCBgettext(HWND dlg, int id, int index, char* buf, int size) { return GetText(kCombo, dlg, id, index, buf, size); }
int gwLBgettext(HWND dlg, int id, int index, char* buf, int size) { return GetText(kList, dlg, id, index, buf, size); }
void gwCBreset(HWND dlg, int id) { Reset(kCombo, dlg, id); }
void gwLBreset(HWND dlg, int id) { Reset(kList, dlg, id); }
int gwCBselect(HWND dlg, int id, const char* text) { return Select(kCombo, dlg, id, text); }
int gwLBselect(HWND dlg, int id, const char* text) { return Select(kList, dlg, id, text); }
int gwCBsetcursel(HWND dlg, int id, int index) { return SetCurSel(kCombo, dlg, id, index); }
int gwLBsetcursel(HWND dlg, int id, int index) { return SetCurSel(kList, dlg, id, index); }
int gwCBaddstrdata(HWND dlg, int id, const char* text, LONG data) { return AddWithData(kCombo, dlg, id, text, data); }
int gwLBaddstrdata(HWND dlg, int id, const char* text, LONG data) { return AddWithData(kList, dlg, id, text, data); }
int gwCBsetcursel2(HWND dlg, int id, const char* text, int index, LONG data) {
    return SetCurSel2(kCombo, dlg, id, text, index, data);
}
int gwLBsetcursel2(HWND dlg, int id, const char* text, int index, LONG data) {
    return SetCurSel2(kList, dlg, id, text, index, data);
}
// text and data may both be null when just the index is wanted.
int gwCBgetcursel(HWND dlg, int id, char* text, int size, LONG* data) { return GetCurSel(kCombo, dlg, id, text, size, data); }
int gwLBgetcursel(HWND dlg, int id, char* text, int size, LONG* data) { return GetCurSel(kList, dlg, id, text, size, data); }
