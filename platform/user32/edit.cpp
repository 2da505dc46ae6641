// The EDIT control: single and multi-line text (lines ended by CR LF), the selection and caret,
// the length limit with EN_MAXTEXT, read-only and number-only fields, upper and lower case, the
// modify flag, one level of undo, the clipboard commands, and EN_UPDATE / EN_CHANGE after every
// change of the text (WM_SETTEXT included, as on Windows), EN_SETFOCUS and EN_KILLFOCUS.
// A multi-line edit without ES_AUTOHSCROLL wraps its lines at word boundaries to its width (in
// its font); the line messages count those lines. A multi-line edit keeps the caret's line in
// view and shows its lines on its vertical scroll bar, which it answers, as it does the wheel. A click is mapped to a character position with
// the dialog font's average character size (6 by 13 pixels).
#include "user32/user32_internal.h"

#include <cctype>
#include <cstring>

namespace winport {
namespace user32 {

namespace {

// A message enters at EditProc, goes through Handle, and then FollowCaret brings the first line
// shown and the scroll bar up to date. The text lives in w->text; the EditData on w->control holds
// offsets into it, so the two have to change together. Typing, deleting, pasting and EM_REPLACESEL
// end in ReplaceSelection, while WM_SETTEXT and undo write the text themselves; all of these
// report through Changed, whose notifications can run parent code that destroys the window. Line
// breaks are not stored: Lines works them out afresh on each call, and painting, clicks, caret
// keys and line messages rely on its result.
constexpr int kCharWidth = 6;
constexpr int kLineHeight = 13;

// The selection runs between anchor, the end that stays put, and caret, the end that moves. Both
// are byte offsets into w->text, in either order, and equal offsets mean nothing is selected.
struct EditData : ControlData {
    size_t anchor = 0, caret = 0;
    size_t limit = 32767;
    bool modified = false;
    char passwordChar = 0;
    // A copy of the whole text, not a list of edits. It means something only while canUndo is set.
    std::string undoText;
    size_t undoAnchor = 0, undoCaret = 0;
    bool canUndo = false;
    int firstLine = 0;
    RECT format{};
    bool formatSet = false;
    // What the first line shown and the scroll bar last followed.
    std::string followedText;
    size_t followedCaret = 0;
    // firstLine starts at 0 and followedFirst at -1, so the first FollowCaret of a multi-line edit
    // cannot take its early return.
    int followedWidth = -1, followedHeight = -1, followedFirst = -1;
};

// Creates the state on first use, so a handler may call it at any point in the window's life.
// ES_PASSWORD and ES_MULTILINE set the starting values only at that moment. The cast is unchecked:
// w->control of an edit must hold nothing but an EditData.
EditData* DataOf(Window* w) {
    if (!w->control) {
        auto d = std::make_unique<EditData>();
        if (w->style & ES_PASSWORD) d->passwordChar = '*';
        if (w->style & ES_MULTILINE) d->limit = 0xFFFFFFFFu;
        w->control = std::move(d);
    }
    return static_cast<EditData*>(w->control.get());
}

bool Multi(const Window* w) { return (w->style & ES_MULTILINE) != 0; }
// Needed because the caret may lie before the anchor: with anchor 7 and caret 3 the selection is 3
// to 7.
size_t SelMin(const EditData* d) { return std::min(d->anchor, d->caret); }
size_t SelMax(const EditData* d) { return std::max(d->anchor, d->caret); }

// Converts in place, so the length stays the same and offsets worked out from it still hold.
// ES_UPPERCASE wins when both styles are set.
std::string Cased(const Window* w, std::string s) {
    if (s.empty()) return s;
    if (w->style & ES_UPPERCASE) CharUpperBuffA(&s[0], static_cast<DWORD>(s.size()));
    else if (w->style & ES_LOWERCASE) CharLowerBuffA(&s[0], static_cast<DWORD>(s.size()));
    return s;
}

bool Wraps(const Window* w) { return Multi(w) && !(w->style & ES_AUTOHSCROLL); }

// length leaves out the CR LF that ends a line but counts the space after which a wrapped line was
// broken.
struct Line {
    size_t start, length;
};

// The lines as shown: broken at each CR LF and, when the edit wraps, after the last space that
// lets a line fit the width (inside a word when a single word is wider).
std::vector<Line> Lines(Window* w) {
    std::vector<Line> lines;
    const std::string& t = w->text;
    EditData* d = DataOf(w);
    // A rectangle from EM_SETRECT replaces the client width, so it also decides where lines wrap.
    int width = d->formatSet ? d->format.right - d->format.left : ClientWidth(w) - 2;
    // Stays null when the edit does not wrap or has no width, which switches off the wrapping loop
    // below.
    HDC dc = nullptr;
    HGDIOBJ oldFont = nullptr;
    if (Wraps(w) && width > 0) {
        dc = CreateCompatibleDC(nullptr);
        oldFont = SelectObject(dc, w->font ? w->font : GetStockObject(DEFAULT_GUI_FONT));
    }
    auto fits = [&](size_t from, size_t count) {
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc, t.data() + from, static_cast<int>(count), &size);
        return size.cx <= width;
    };
    size_t start = 0;
    for (;;) {
        // A single-line edit is one line whatever its text holds.
        size_t end = Multi(w) ? t.find("\r\n", start) : std::string::npos;
        if (end == std::string::npos) end = t.size();
        size_t at = start;
        while (dc && end > at && !fits(at, end - at)) {
            // Starting at one character guarantees progress even when a single character is wider
            // than the edit; otherwise the outer loop would never end.
            size_t count = 1;
            while (at + count < end && fits(at, count + 1)) ++count;
            size_t next = at + count;
            // The search starts at the first character that did not fit, so a space just past the
            // edge still ends the line. With room for 5 characters, "hello world" gives next 5,
            // finds the space at 5 and breaks at 6: lines of 6 and 5 characters. With room for 3,
            // "abcdefgh" has no space and breaks at 3 and 6.
            size_t space = t.find_last_of(' ', next);
            if (space != std::string::npos && space >= at && space < end) next = space + 1;
            lines.push_back(Line{at, next - at});
            at = next;
        }
        // Pushed even when empty, so empty text has one line and text ending in CR LF has an empty
        // last line. Callers index the result without testing for an empty list.
        lines.push_back(Line{at, end - at});
        if (end == t.size()) break;
        start = end + 2;
    }
    if (dc) {
        // The old font goes back first, because a DC should not be deleted with the window's font
        // still selected.
        SelectObject(dc, oldFont);
        DeleteDC(dc);
    }
    return lines;
}

// The starts ascend, the first is 0 and there is at least one, which keeps indexing by LineOf in
// range.
std::vector<size_t> LineStarts(Window* w) {
    std::vector<size_t> starts;
    for (const Line& line : Lines(w)) starts.push_back(line.start);
    return starts;
}

int LineOf(Window* w, size_t index) {
    std::vector<size_t> starts = LineStarts(w);
    int line = 0;
    for (size_t i = 0; i < starts.size(); ++i)
        if (starts[i] <= index) line = static_cast<int>(i);
    return line;
}

size_t LineLength(Window* w, int line) {
    std::vector<Line> lines = Lines(w);
    if (line < 0 || static_cast<size_t>(line) >= lines.size()) return 0;
    return lines[static_cast<size_t>(line)].length;
}

// The handle is copied first because the parent may destroy the window while answering EN_UPDATE;
// EN_CHANGE is sent only if it still exists. Callers must make the same test before using the
// window afterwards.
void Changed(Window* w) {
    HWND self = w->handle;
    Invalidate(w, nullptr, true, false);
    NotifyParent(w, EN_UPDATE);
    if (Find(self)) NotifyParent(w, EN_CHANGE);
}

// Must run before the text or the selection is altered. Each call overwrites the one snapshot.
void RememberUndo(Window* w, EditData* d) {
    d->undoText = w->text;
    d->undoAnchor = d->anchor;
    d->undoCaret = d->caret;
    d->canUndo = true;
}

// Replaces the selection, as much of the text as the limit lets in (EN_MAXTEXT when cut).
void ReplaceSelection(Window* w, std::string insert, bool undoable) {
    EditData* d = DataOf(w);
    // A single-line edit takes only what comes before the first line break, whether pasted or sent
    // by the program.
    if (!Multi(w)) {
        size_t cut = insert.find_first_of("\r\n");
        if (cut != std::string::npos) insert.resize(cut);
    }
    insert = Cased(w, insert);
    size_t from = SelMin(d), to = SelMax(d);
    // What is left once the selection is gone; only this counts against the limit. With limit 10,
    // 9 characters and 2 of them selected, 7 remain, so "hello" is cut to "hel".
    size_t remaining = w->text.size() - (to - from);
    bool truncated = false;
    if (remaining + insert.size() > d->limit) {
        // WM_SETTEXT does not apply the limit, so the text may already exceed it. The comparison
        // keeps the unsigned subtraction from wrapping round and gives no room instead.
        size_t room = d->limit > remaining ? d->limit - remaining : 0;
        // Never split a CR LF pair.
        if (room > 0 && room < insert.size() && insert[room - 1] == '\r') --room;
        insert.resize(room);
        truncated = true;
    }
    // With nothing to insert or delete, the undo snapshot and the modify flag stay untouched. When
    // there is a selection, it is deleted even if the limit lets none of the new text in.
    if (insert.empty() && from == to) {
        if (truncated) {
            MessageBeep(0);
            NotifyParent(w, EN_MAXTEXT);
        }
        return;
    }
    if (undoable) RememberUndo(w, d);
    w->text.replace(from, to - from, insert);
    d->anchor = d->caret = from + insert.size();
    d->modified = true;
    // Taken before Changed, since w may not be used afterwards until Find has confirmed the
    // window.
    HWND self = w->handle;
    Changed(w);
    if (truncated && Find(self)) NotifyParent(w, EN_MAXTEXT);
}

// A start of -1 drops the selection at the caret, and a negative end means the end of the text, so
// 0 and -1 select everything. Larger values are clamped, and a start beyond the end is kept as
// given, leaving the caret before the anchor.
void SetSelection(Window* w, LONG_PTR start, LONG_PTR end) {
    EditData* d = DataOf(w);
    size_t n = w->text.size();
    if (start == -1) {
        d->anchor = d->caret;
        return;
    }
    size_t s = start < 0 ? n : std::min(static_cast<size_t>(start), n);
    size_t e = end < 0 ? n : std::min(static_cast<size_t>(end), n);
    d->anchor = s;
    d->caret = e;
    Invalidate(w, nullptr, false, false);
}

// Clamps to the text length, so callers may pass an offset past the end. With extend the anchor
// stays and the selection grows or shrinks.
void MoveCaret(Window* w, size_t to, bool extend) {
    EditData* d = DataOf(w);
    d->caret = std::min(to, w->text.size());
    if (!extend) d->anchor = d->caret;
    Invalidate(w, nullptr, false, false);
}

// True for the offset between a CR and its LF, where the caret should not stop. Callers test the
// place a single step would reach and step by 2 instead: in "ab\r\ncd", Right from 2 would reach 3
// and so goes to 4.
bool InsidePair(const std::string& t, size_t i) { return i > 0 && i < t.size() && t[i - 1] == '\r' && t[i] == '\n'; }

void Copy(Window* w) {
    EditData* d = DataOf(w);
    if (SelMin(d) == SelMax(d) || (w->style & ES_PASSWORD)) return;
    std::string part = w->text.substr(SelMin(d), SelMax(d) - SelMin(d));
    if (!OpenClipboard(w->handle)) return;
    EmptyClipboard();
    // One byte more than the text, for the terminating null that CF_TEXT requires.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, part.size() + 1);
    if (mem) {
        std::memcpy(GlobalLock(mem), part.c_str(), part.size() + 1);
        GlobalUnlock(mem);
        // Once SetClipboardData succeeds the system owns the memory, so it is freed here only on
        // failure.
        if (!SetClipboardData(CF_TEXT, mem)) GlobalFree(mem);
    }
    CloseClipboard();
}

// Does not test ES_READONLY; callers do so first.
void Paste(Window* w) {
    if (!OpenClipboard(w->handle)) return;
    HGLOBAL mem = GetClipboardData(CF_TEXT);
    std::string text;
    if (mem) {
        const char* p = static_cast<const char*>(GlobalLock(mem));
        // The length is bounded by the block's size in case the data has no terminator. The text
        // is copied out because the handle belongs to the clipboard.
        if (p) text.assign(p, strnlen(p, GlobalSize(mem)));
        GlobalUnlock(mem);
    }
    CloseClipboard();
    // Runs after the clipboard is closed, so parent code called by the notifications can open it.
    if (!text.empty()) ReplaceSelection(w, text, true);
}

void KeyDown(Window* w, WPARAM key) {
    EditData* d = DataOf(w);
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const std::string& t = w->text;
    bool readOnly = (w->style & ES_READONLY) != 0;
    switch (key) {
    case VK_LEFT:
        // Without Shift, an arrow key collapses the selection to the edge on its side: with 3 to 7
        // selected, Left goes to 3 and Right to 7.
        if (!shift && SelMin(d) != SelMax(d)) MoveCaret(w, SelMin(d), false);
        else if (d->caret > 0) MoveCaret(w, d->caret - (InsidePair(t, d->caret - 1) ? 2 : 1), shift);
        break;
    case VK_RIGHT:
        if (!shift && SelMin(d) != SelMax(d)) MoveCaret(w, SelMax(d), false);
        else if (d->caret < t.size()) MoveCaret(w, d->caret + (InsidePair(t, d->caret + 1) ? 2 : 1), shift);
        break;
    case VK_HOME:
        MoveCaret(w, control ? 0 : LineStarts(w)[static_cast<size_t>(LineOf(w, d->caret))], shift);
        break;
    case VK_END: {
        int line = LineOf(w, d->caret);
        MoveCaret(w, control ? t.size() : LineStarts(w)[static_cast<size_t>(line)] + LineLength(w, line), shift);
        break;
    }
    case VK_UP:
    case VK_DOWN: {
        // In a single-line edit Up and Down act as Left and Right.
        if (!Multi(w)) {
            MoveCaret(w, key == VK_UP ? (d->caret > 0 ? d->caret - 1 : 0) : d->caret + 1, shift);
            break;
        }
        std::vector<size_t> starts = LineStarts(w);
        int line = LineOf(w, d->caret);
        // The column counts characters, not pixels, and is cut to the length of the target line:
        // from column 10 to a line of 4 characters the caret lands at 4.
        size_t column = d->caret - starts[static_cast<size_t>(line)];
        int next = line + (key == VK_UP ? -1 : 1);
        if (next < 0 || static_cast<size_t>(next) >= starts.size()) break;
        MoveCaret(w, starts[static_cast<size_t>(next)] + std::min(column, LineLength(w, next)), shift);
        break;
    }
    case VK_DELETE:
        if (readOnly) break;
        if (shift) {
            Copy(w);
            ReplaceSelection(w, "", true);
            break;
        }
        // With no selection, the caret is moved over the next character, or over a whole CR LF, so
        // that ReplaceSelection finds it selected and removes it.
        if (SelMin(d) == SelMax(d)) {
            if (d->caret >= t.size()) break;
            d->caret += (d->caret + 1 < t.size() && t[d->caret] == '\r' && t[d->caret + 1] == '\n') ? 2 : 1;
        }
        ReplaceSelection(w, "", true);
        break;
    case VK_INSERT:
        if (control) Copy(w);
        else if (shift && !readOnly) Paste(w);
        break;
    default: break;
    }
}

void Char(Window* w, char c) {
    EditData* d = DataOf(w);
    bool readOnly = (w->style & ES_READONLY) != 0;
    // These codes come before the read-only test below, so Ctrl+C still copies from a read-only
    // edit.
    switch (static_cast<BYTE>(c)) {
    case 3: Copy(w); return;                          // Ctrl+C
    case 22: if (!readOnly) Paste(w); return;         // Ctrl+V
    case 24:                                          // Ctrl+X
        if (readOnly) return;
        Copy(w);
        ReplaceSelection(w, "", true);
        return;
    case 26: Send(w->handle, EM_UNDO, 0, 0); return;  // Ctrl+Z
    default: break;
    }
    if (readOnly) {
        MessageBeep(0);
        return;
    }
    if (c == '\b') {
        // The mirror of VK_DELETE: the anchor steps back over the previous character or CR LF pair
        // to select it.
        if (SelMin(d) == SelMax(d)) {
            if (d->caret == 0) return;
            d->anchor = d->caret - (InsidePair(w->text, d->caret - 1) ? 2 : 1);
        }
        ReplaceSelection(w, "", true);
        return;
    }
    if (c == '\r' || c == '\n') {
        if (Multi(w)) ReplaceSelection(w, "\r\n", true);
        return;
    }
    if (c == '\t') {
        if (Multi(w)) ReplaceSelection(w, "\t", true);
        return;
    }
    if (static_cast<BYTE>(c) < 32) return;
    // Tests typed characters only; pasted text and EM_REPLACESEL do not pass through here.
    if ((w->style & ES_NUMBER) && !(c >= '0' && c <= '9')) {
        MessageBeep(0);
        return;
    }
    ReplaceSelection(w, std::string(1, c), true);
}

void Paint(Window* w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w->handle, &ps);
    // Read-only and disabled edits ask for the colours of a static control, as on Windows.
    UINT message = ((w->style & ES_READONLY) || (w->style & WS_DISABLED)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    HBRUSH background = AskColours(w, message, dc);
    if (!Find(w->handle)) return;
    EditData* d = DataOf(w);
    std::vector<std::string> shown;
    for (const Line& line : Lines(w)) shown.push_back(w->text.substr(line.start, line.length));
    DrawEditText(w, dc, shown, d->firstLine, kLineHeight, d->passwordChar, background);
    EndPaint(w->handle, &ps);
}

// Counts whole lines only, so a height of 40 gives 3. The minimum of 1 keeps the scroll page from
// being zero in a very low window.
int VisibleLines(Window* w) { return std::max(1, ClientHeight(w) / kLineHeight); }

// After a change of the text, the caret, the size or the first line shown: a moved caret brings
// its line into view, and the vertical scroll bar shows the lines (all of them fitting: no thumb).
void FollowCaret(Window* w, EditData* d) {
    if (!Multi(w)) return;
    int width = ClientWidth(w), height = ClientHeight(w);
    bool caretMoved = d->caret != d->followedCaret || w->text != d->followedText;
    // Returning here when nothing has changed saves laying out the text again after each message.
    if (!caretMoved && width == d->followedWidth && height == d->followedHeight && d->firstLine == d->followedFirst) return;
    std::vector<size_t> starts = LineStarts(w);
    int lines = static_cast<int>(starts.size()), visible = VisibleLines(w);
    if (caretMoved) {
        int line = LineOf(w, d->caret);
        if (line < d->firstLine) d->firstLine = line;
        else if (line >= d->firstLine + visible) d->firstLine = line - visible + 1;
    }
    // Shorter text or wider lines can leave firstLine past the last line.
    d->firstLine = std::max(0, std::min(d->firstLine, lines - 1));
    if (d->firstLine != d->followedFirst) Invalidate(w, nullptr, true, false);
    d->followedText = w->text;
    d->followedCaret = d->caret;
    d->followedWidth = width;
    d->followedHeight = height;
    d->followedFirst = d->firstLine;
    if (!(w->style & WS_VSCROLL)) return;
    // Kept for comparison, so the frame is redrawn only when the bar really changes. With 20 lines
    // and 5 visible, the range is 0 to 19 and the page 5.
    ScrollState before = w->vscroll;
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, lines - 1), static_cast<UINT>(visible), d->firstLine, 0};
    SetScrollInfo(w->handle, SB_VERT, &info, FALSE);
    if (w->vscroll.max != before.max || w->vscroll.page != before.page || w->vscroll.pos != before.pos) RedrawFrame(w);
}

// Scrolls the lines shown by a scroll bar request.
void Scroll(Window* w, EditData* d, WPARAM request) {
    // Moves the view and not the caret; FollowCaret then sees the new first line and updates the
    // bar.
    int first = ScrollTarget(request, d->firstLine, VisibleLines(w), static_cast<int>(LineStarts(w).size()));
    if (first == d->firstLine) return;
    d->firstLine = first;
    Invalidate(w, nullptr, true, false);
}

// The edit field of a combo box hands the keys that work the list to the combo box.
bool ComboKey(Window* w, WPARAM key) {
    // Returns true when the key has been passed on and the edit must not act on it. Return and
    // Escape go to the combo box only while its list is open.
    if (!w->parent || !IsClass(w->parent, "ComboBox")) return false;
    bool dropped = Send(w->parent->handle, CB_GETDROPPEDSTATE, 0, 0) != 0;
    if (key == VK_UP || key == VK_DOWN || key == VK_F4 || key == VK_PRIOR || key == VK_NEXT ||
        (dropped && (key == VK_RETURN || key == VK_ESCAPE))) {
        Send(w->parent->handle, WM_KEYDOWN, key, 0);
        return true;
    }
    return false;
}


LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRef ref = FindRef(window);
    if (!ref) return 0;
    Window* w = ref.get();
    EditData* d = DataOf(w);
    switch (message) {
    case WM_NCCREATE: {
        // The default handling comes first, and the text present after it is then cut and cased,
        // without notifying the parent.
        LRESULT r = DefWindowProcA(window, message, wParam, lParam);
        if (!Multi(w)) {
            size_t cut = w->text.find_first_of("\r\n");
            if (cut != std::string::npos) w->text.resize(cut);
        }
        w->text = Cased(w, w->text);
        return r;
    }
    case WM_SETTEXT: {
        std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        if (!Multi(w)) {
            size_t cut = text.find_first_of("\r\n");
            if (cut != std::string::npos) text.resize(cut);
        }
        w->text = Cased(w, text);
        // The old offsets and undo snapshot belong to the replaced text. They are reset before
        // Changed so that the parent's handlers see a consistent state.
        d->anchor = d->caret = 0;
        d->modified = false;
        d->canUndo = false;
        d->firstLine = 0;
        Changed(w);
        return TRUE;
    }
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg && msg->message == WM_KEYDOWN) {
            // DLGC_WANTMESSAGE keeps the dialog from using Return for its default button. The test
            // below does the same for Return and Escape while a combo box list is open, so they
            // reach ComboKey.
            if (Multi(w) && msg->wParam == VK_RETURN && (w->style & ES_WANTRETURN)) code |= DLGC_WANTMESSAGE;
            if (w->parent && IsClass(w->parent, "ComboBox") && Send(w->parent->handle, CB_GETDROPPEDSTATE, 0, 0) &&
                (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
                code |= DLGC_WANTMESSAGE;
        }
        return code;
    }
    case WM_CHAR: Char(w, static_cast<char>(wParam)); return 0;
    case WM_KEYDOWN:
        if (ComboKey(w, wParam)) return 0;
        KeyDown(w, wParam);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(window);
        // Changing the focus sends messages whose handlers may destroy this window.
        if (!Find(window)) return 0;
        if (message == WM_LBUTTONDBLCLK) {
            SetSelection(w, 0, -1);
            return 0;
        }
        std::vector<size_t> starts = LineStarts(w);
        int line = std::min<int>(d->firstLine + std::max(0, GET_Y_LPARAM(lParam)) / kLineHeight,
                                 static_cast<int>(starts.size()) - 1);
        // Adding half a character rounds to the nearest gap between characters: x 8 gives column 1
        // and x 9 gives column 2.
        size_t column = static_cast<size_t>(std::max(0, GET_X_LPARAM(lParam) + kCharWidth / 2) / kCharWidth);
        MoveCaret(w, starts[static_cast<size_t>(line)] + std::min(column, LineLength(w, line)),
                  (GetKeyState(VK_SHIFT) & 0x8000) != 0);
        return 0;
    }
    case WM_SETFOCUS:
        CreateCaret(window, nullptr, 1, kLineHeight);
        NotifyParent(w, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        DestroyCaret();
        NotifyParent(w, EN_KILLFOCUS);
        return 0;
    case EM_GETSEL: {
        DWORD s = static_cast<DWORD>(SelMin(d)), e = static_cast<DWORD>(SelMax(d));
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = s;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = e;
        // The packed result has 16 bits for each offset, so larger ones are capped at 65535; the
        // pointers receive the full values.
        return MAKELONG(std::min<DWORD>(s, 0xFFFF), std::min<DWORD>(e, 0xFFFF));
    }
    // Narrowing to int first lets a 32-bit -1 keep its meaning in a 64-bit parameter.
    case EM_SETSEL: SetSelection(w, static_cast<LONG_PTR>(static_cast<int>(wParam)), static_cast<int>(lParam)); return 0;
    case EM_REPLACESEL: ReplaceSelection(w, lParam ? reinterpret_cast<LPCSTR>(lParam) : "", wParam != 0); return 0;
    case EM_GETMODIFY: return d->modified ? TRUE : FALSE;
    case EM_SETMODIFY: d->modified = wParam != 0; return 0;
    case EM_LIMITTEXT:
        d->limit = wParam ? static_cast<size_t>(wParam) : (Multi(w) ? 0xFFFFFFFFu : 0x7FFFFFFEu);
        return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(d->limit);
    case EM_GETLINECOUNT: return static_cast<LRESULT>(LineStarts(w).size());
    case EM_LINEINDEX: {
        std::vector<size_t> starts = LineStarts(w);
        int line = static_cast<int>(wParam) == -1 ? LineOf(w, d->caret) : static_cast<int>(wParam);
        if (line < 0 || static_cast<size_t>(line) >= starts.size()) return -1;
        return static_cast<LRESULT>(starts[static_cast<size_t>(line)]);
    }
    case EM_LINELENGTH: {
        // For -1 the result is the number of unselected characters on the lines the selection
        // touches: with 2 to 7 selected in an unwrapped "hello world", 2 + 4 = 6. Otherwise wParam
        // is a character offset, not a line number.
        if (static_cast<int>(wParam) == -1) {
            int first = LineOf(w, SelMin(d)), last = LineOf(w, SelMax(d));
            std::vector<size_t> starts = LineStarts(w);
            size_t before = SelMin(d) - starts[static_cast<size_t>(first)];
            size_t after = starts[static_cast<size_t>(last)] + LineLength(w, last) - SelMax(d);
            return static_cast<LRESULT>(before + after);
        }
        if (wParam > w->text.size()) return 0;
        return static_cast<LRESULT>(LineLength(w, LineOf(w, wParam)));
    }
    case EM_LINEFROMCHAR:
        return LineOf(w, static_cast<int>(wParam) == -1 ? SelMin(d) : std::min<size_t>(wParam, w->text.size()));
    case EM_GETLINE: {
        std::vector<size_t> starts = LineStarts(w);
        if (!lParam || wParam >= starts.size()) return 0;
        WORD room;
        // The buffer's first WORD holds its size and must be read before the text overwrites it. A
        // terminator is written only if there is room: size 4 and the line "hello" give "hell"
        // without one.
        std::memcpy(&room, reinterpret_cast<void*>(lParam), sizeof room);
        size_t n = std::min<size_t>(room, LineLength(w, static_cast<int>(wParam)));
        std::memcpy(reinterpret_cast<void*>(lParam), w->text.data() + starts[wParam], n);
        if (n < room) reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case EM_SETREADONLY:
        if (wParam) w->style |= ES_READONLY;
        else w->style &= ~ES_READONLY;
        Invalidate(w, nullptr, true, false);
        return TRUE;
    case EM_SETPASSWORDCHAR:
        d->passwordChar = static_cast<char>(wParam);
        // Style and character change together, because Copy tests the style while Paint uses the
        // character.
        if (wParam) w->style |= ES_PASSWORD;
        else w->style &= ~ES_PASSWORD;
        return 0;
    case EM_GETPASSWORDCHAR: return static_cast<BYTE>(d->passwordChar);
    case EM_CANUNDO: return d->canUndo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER: d->canUndo = false; return 0;
    case EM_UNDO:
    case WM_UNDO: {
        if (!d->canUndo) return FALSE;
        // Swaps the current state with the snapshot and leaves canUndo set, so a second undo
        // brings back what the first one removed.
        std::string now = w->text;
        size_t a = d->anchor, c = d->caret;
        w->text = d->undoText;
        d->anchor = d->undoAnchor;
        d->caret = d->undoCaret;
        d->undoText = now;
        d->undoAnchor = a;
        d->undoCaret = c;
        d->modified = true;
        Changed(w);
        return TRUE;
    }
    case EM_GETFIRSTVISIBLELINE: return d->firstLine;
    case EM_LINESCROLL: {
        int lines = static_cast<int>(LineStarts(w).size());
        d->firstLine = std::max(0, std::min(lines - 1, d->firstLine + static_cast<int>(lParam)));
        Invalidate(w, nullptr, true, false);
        return TRUE;
    }
    case WM_VSCROLL:
        if (Multi(w)) Scroll(w, d, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        // Three lines a notch; a single-line edit leaves the wheel to its parent.
        if (!Multi(w)) return DefWindowProcA(window, message, wParam, lParam);
        // The count runs towards zero from either side: two notches up make six SB_LINEUP steps.
        for (int n = GET_WHEEL_DELTA_WPARAM(wParam) / kWheelDelta * 3; n != 0; n += n > 0 ? -1 : 1)
            Scroll(w, d, n > 0 ? SB_LINEUP : SB_LINEDOWN);
        return 0;
    case EM_SCROLL: return MAKELONG(0, 1);
    case EM_SCROLLCARET: return TRUE;
    case EM_SETTABSTOPS: return TRUE;
    case EM_SETMARGINS: return 0;
    case EM_SETRECT:
        if (lParam) {
            d->format = *reinterpret_cast<const RECT*>(lParam);
            d->formatSet = true;
        }
        return 0;
    case EM_GETRECT:
        if (lParam) {
            RECT r;
            GetClientRect(window, &r);
            *reinterpret_cast<RECT*>(lParam) = d->formatSet ? d->format : r;
        }
        return 0;
    case WM_COPY: Copy(w); return 0;
    case WM_CUT:
        if (w->style & ES_READONLY) return 0;
        Copy(w);
        ReplaceSelection(w, "", true);
        return 0;
    case WM_PASTE:
        if (!(w->style & ES_READONLY)) Paste(w);
        return 0;
    case WM_CLEAR:
        if (!(w->style & ES_READONLY)) ReplaceSelection(w, "", true);
        return 0;
    case WM_ENABLE:
    case WM_SETFONT: {
        LRESULT r = DefWindowProcA(window, message, wParam, lParam);
        // A new font changes where lines wrap, so the whole edit is redrawn.
        Invalidate(w, nullptr, true, false);
        return r;
    }
    case WM_PAINT: Paint(w); return 0;
    // Reports the background as erased, since Paint passes the brush on to DrawEditText.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

// The reference taken before Handle lets the destroyed flag be read after a handler has destroyed
// the window. FollowCaret runs last so that it sees the final text, caret and size.
LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRef ref = FindRef(window);
    if (!ref) return 0;
    LRESULT result = Handle(window, message, wParam, lParam);
    if (!LeavesStateAlone(message) && !ref->destroyed && Find(window)) FollowCaret(ref.get(), DataOf(ref.get()));
    return result;
}

}  // namespace user32
}  // namespace winport
