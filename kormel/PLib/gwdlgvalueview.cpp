// List views and tree views in dialog value exchange (see gwdlgvalueview.h).
#include "PLib/gwdlgvalueview.h"

#include "PLib/PDebug.h"
#include "PLib/internal/CNumericLocale.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Sizes the buffers as well as the limit in Format, so the two must stay tied to this constant. It
// counts the terminator: at most 255 characters of text remain.
constexpr int kFormatted = 256;      // formatted texts of columns, cells and tree items
// The control puts a line whose position lies beyond its count at the end.
constexpr int kAppendAt = 99999;     // the position a new list-view line is inserted at (the end)
// The report text in TreeListBuild::Level spells this number out and must change with it.
constexpr int kMaxTreeItems = 1000;  // items gwTVinsertlist inserts at most

HWND ControlOrDialog(HWND dlg, int id) { return id < 1 ? dlg : GetDlgItem(dlg, id); }

// Formats a caller's printf-style text into kFormatted characters, numbers in the C locale's form.
void Format(char* out, const char* format, va_list args) {
    // Must live until vsnprintf has run; under a locale with a decimal comma, 1.5 could otherwise
    // come out as 1,5.
    kormel::plib::CNumericLocale c;
    // Longer texts are cut and still terminated; a null format gives an empty text.
    std::vsnprintf(out, kFormatted, format ? format : "", args);
}

// Returns the full LRESULT because tree items come back as pointer-sized handles; callers that
// want an int narrow it themselves.
LRESULT Send(HWND control, UINT message, WPARAM wParam, const void* lParam) {
    return SendMessageA(control, message, wParam, reinterpret_cast<LPARAM>(lParam));
}

// Serves both insertion and change, as the two messages take the same structure and the column in
// wParam. The caller keeps ownership of args and ends it.
int Column(HWND dlg, int id, UINT message, int col, int fmt, int width, const char* format, va_list args) {
    char caption[kFormatted];
    Format(caption, format, args);
    LVCOLUMNA column{};
    // The control reads just the fields named here. Changing a column therefore sets alignment,
    // width and caption together; a null format empties the caption.
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = fmt;
    column.cx = width;
    column.pszText = caption;
    // Ties the column to the cells with the same subitem number, which gwLVsetlinecoltext fills.
    column.iSubItem = col;
    return static_cast<int>(Send(ControlOrDialog(dlg, id), message, static_cast<WPARAM>(col), &column));
}

void SetLineState(HWND control, int line, bool chosen) {
    LVITEMA item{};
    // The mask names the bits to change, so an unchosen line loses both while its other states
    // stay.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = chosen ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    Send(control, LVM_SETITEMSTATE, static_cast<WPARAM>(line), &item);
}

LONG LineData(HWND control, int line) {
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = line;
    // A stored value of -1 cannot be told from this failure answer.
    if (!Send(control, LVM_GETITEMA, 0, &item)) return -1;
    return static_cast<LONG>(item.lParam);
}

HTREEITEM Next(HWND control, HTREEITEM item, UINT relation) {
    return reinterpret_cast<HTREEITEM>(Send(control, TVM_GETNEXTITEM, relation, item));
}

// Null handles are turned into the top level and the last position, so callers can pass them
// through. The const_cast is needed because the structure serves reading and writing alike;
// insertion just reads the text.
HTREEITEM InsertTreeItem(HWND control, HTREEITEM parent, HTREEITEM after, const char* text) {
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent ? parent : TVI_ROOT;
    insert.hInsertAfter = after ? after : TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>(text ? text : "");
    return reinterpret_cast<HTREEITEM>(Send(control, TVM_INSERTITEMA, 0, &insert));
}

void SetTreeData(HWND control, HTREEITEM item, LONG data) {
    TVITEMA tv{};
    tv.mask = TVIF_PARAM | TVIF_HANDLE;
    tv.hItem = item;
    tv.lParam = data;
    Send(control, TVM_SETITEMA, 0, &tv);
}

// Inserting a tree list: the entries of one level under parent, with the children of each entry
// that is followed by a deeper one.
struct TreeListBuild {
    HWND control;
    const TREE_INSERTLIST* list;
    // One cursor shared by all depths of the recursion: the index of the first entry not yet
    // inserted. It does not move past the closing negative level, because Level looks at that
    // entry before taking it.
    size_t next = 0;
    int count = 0;
    // Set at the regular end of the list as well as on an error; it makes every open Level return.
    bool stopped = false;

    // Items inserted before the stop remain in the tree and in count.
    void Stop(const char* why) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PGwDlg: gwTVinsertlist(): %s", why));
        stopped = true;
    }

    // Inserts entries until one belongs to a shallower level, recursing for deeper ones. For
    // levels 0, 1, 1, 0, -1 the first entry goes to the top, the recursion adds two children and
    // returns at the second 0, the outer loop inserts that one, and -1 ends the build with count
    // 4.
    void Level(HTREEITEM parent, int level) {
        while (!stopped) {
            // Tested before an entry is taken, so a list of exactly 1000 entries ends normally at
            // its closing level.
            if (count >= kMaxTreeItems) return Stop("too many items (>1000)");
            const TREE_INSERTLIST& entry = list[next++];
            HTREEITEM item = InsertTreeItem(control, parent, TVI_LAST, entry.text);
            ++count;
            SetTreeData(control, item, entry.data);
            int following = list[next].level;
            if (following < 0) {
                stopped = true;  // the end of the list
                return;
            }
            // A jump such as 0 to 2 has no item at level 1 to serve as parent.
            if (following > level + 1) return Stop("child item too deep");
            if (following == level + 1) {
                Level(item, level + 1);
                if (stopped) return;
                // The recursion has moved next, so the level read before it is out of date.
                following = list[next].level;
            }
            // The entry is left untaken; the caller compares it with its own level, so one entry
            // can close several levels in turn.
            if (following < level) return;
        }
    }
};

}  // namespace

// ---- list views ----------------------------------------------------------------------------

void gwLVreset(HWND dlg, int id) { Send(ControlOrDialog(dlg, id), LVM_DELETEALLITEMS, 0, nullptr); }

// The argument list is opened and closed here, since Column can only receive it as a va_list.
int gwLVinsertcol(HWND dlg, int id, int col, int fmt, int width, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int r = Column(dlg, id, LVM_INSERTCOLUMNA, col, fmt, width, format, args);
    va_end(args);
    return r;
}

int gwLVsetcol(HWND dlg, int id, int col, int fmt, int width, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int r = Column(dlg, id, LVM_SETCOLUMNA, col, fmt, width, format, args);
    va_end(args);
    return r;
}

int gwLVsetlinecoltext(HWND dlg, int id, int line, int col, const char* format, ...) {
    HWND control = ControlOrDialog(dlg, id);
    // The text message below works on an existing line, so a new one is inserted first, whatever
    // col is.
    if (line == -1) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = kAppendAt;
        item.pszText = const_cast<char*>("");
        // The control's answer is used, as a sorted view may place the line elsewhere. Callers can
        // pass the returned line back to fill its other columns.
        line = static_cast<int>(Send(control, LVM_INSERTITEMA, 0, &item));
        if (line < 0) return -1;
    }
    char text[kFormatted];
    va_list args;
    va_start(args, format);
    Format(text, format, args);
    va_end(args);
    LVITEMA item{};
    // Subitem 0 is the line's own text, higher numbers are the further columns.
    item.iSubItem = col;
    item.pszText = text;
    Send(control, LVM_SETITEMTEXTA, static_cast<WPARAM>(line), &item);
    return line;
}

LONG gwLVgetitemdata(HWND dlg, int id, int line) { return LineData(ControlOrDialog(dlg, id), line); }

void gwLVsetitemdata(HWND dlg, int id, int line, LONG data) {
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = line;
    item.lParam = data;
    Send(ControlOrDialog(dlg, id), LVM_SETITEMA, 0, &item);
}

int gwLVsetcursel(HWND dlg, int id, int line) {
    HWND control = ControlOrDialog(dlg, id);
    int n = static_cast<int>(Send(control, LVM_GETITEMCOUNT, 0, nullptr));
    // Visiting every line also clears a multiple selection. A line outside the list, such as -1,
    // matches none and leaves nothing selected.
    for (int i = 0; i < n; ++i) SetLineState(control, i, i == line);
    return 0;
}

int gwLVsetcursel2(HWND dlg, int id, LONG data) {
    HWND control = ControlOrDialog(dlg, id);
    int n = static_cast<int>(Send(control, LVM_GETITEMCOUNT, 0, nullptr));
    for (int i = 0; i < n; ++i) SetLineState(control, i, LineData(control, i) == data);
    return 0;
}

int gwLVgetcursel(HWND dlg, int id, LONG* data) {
    HWND control = ControlOrDialog(dlg, id);
    int line = static_cast<int>(SendMessageA(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0)));
    // data keeps its value here; a caller that presets it to a value no line carries can tell this
    // 0 from a selected first line.
    if (line < 0) return 0;
    if (data) *data = LineData(control, line);
    return line;
}

// ---- tree views ----------------------------------------------------------------------------

void gwTVreset(HWND dlg, int id) { Send(ControlOrDialog(dlg, id), TVM_DELETEITEM, 0, TVI_ROOT); }

HTREEITEM gwTVadd(HWND dlg, int id, HTREEITEM parent, HTREEITEM insertAfter, const char* format, ...) {
    char text[kFormatted];
    va_list args;
    va_start(args, format);
    Format(text, format, args);
    va_end(args);
    return InsertTreeItem(ControlOrDialog(dlg, id), parent, insertAfter, text);
}

void gwTVsetitemdata(HWND dlg, int id, HTREEITEM item, LONG data) { SetTreeData(ControlOrDialog(dlg, id), item, data); }

LONG gwTVgetitemdata(HWND dlg, int id, HTREEITEM item) {
    TVITEMA tv{};
    tv.mask = TVIF_PARAM | TVIF_HANDLE;
    tv.hItem = item;
    // As with list lines, stored data of -1 looks the same as a failure.
    if (!Send(ControlOrDialog(dlg, id), TVM_GETITEMA, 0, &tv)) return -1;
    return static_cast<LONG>(tv.lParam);
}

void gwTVsetimg(HWND dlg, int id, HTREEITEM item, int image, int selectedImage) {
    TVITEMA tv{};
    // The mask starts with the handle alone and gains a bit for each image given; the control
    // leaves unnamed fields as they are.
    tv.mask = TVIF_HANDLE;
    tv.hItem = item;
    if (image >= 0) {
        tv.mask |= TVIF_IMAGE;
        tv.iImage = image;
    }
    if (selectedImage >= 0) {
        tv.mask |= TVIF_SELECTEDIMAGE;
        tv.iSelectedImage = selectedImage;
    }
    Send(ControlOrDialog(dlg, id), TVM_SETITEMA, 0, &tv);
}

void gwTVsetstateindex(HWND dlg, int id, HTREEITEM item, int index) {
    TVITEMA tv{};
    tv.mask = TVIF_HANDLE | TVIF_STATE;
    tv.hItem = item;
    // Confines the change to the state-image bits, so selection and expansion survive.
    tv.stateMask = TVIS_STATEIMAGEMASK;
    // The index is cut to 0 to 15 before it moves to bits 12 to 15: 3 becomes 0x3000, 16 wraps to
    // 0, which means no state image.
    tv.state = INDEXTOSTATEIMAGEMASK(static_cast<UINT>(index) & 0xF);
    Send(ControlOrDialog(dlg, id), TVM_SETITEMA, 0, &tv);
}

int gwTVgetstateindex(HWND dlg, int id, HTREEITEM item) {
    TVITEMA tv{};
    tv.mask = TVIF_HANDLE | TVIF_STATE;
    tv.hItem = item;
    tv.stateMask = 0xFFFF;
    if (!Send(ControlOrDialog(dlg, id), TVM_GETITEMA, 0, &tv)) return -1;
    // Drops the low twelve state bits: 0x3002 gives 3.
    return static_cast<int>(tv.state >> 12);
}

// The caret item is the tree's selected item; gwTVgetcursel asks for it with the same flag.
void gwTVsetcursel(HWND dlg, int id, HTREEITEM item) { Send(ControlOrDialog(dlg, id), TVM_SELECTITEM, TVGN_CARET, item); }

HTREEITEM gwTVgetcursel(HWND dlg, int id) { return Next(ControlOrDialog(dlg, id), nullptr, TVGN_CARET); }

int gwTVsetcursel2(HWND, int, LONG) { return 0; }

// Start with null and feed each result back in to walk the whole tree, collapsed branches
// included.
HTREEITEM gwTVgetnextitem(HWND dlg, int id, HTREEITEM item) {
    HWND control = ControlOrDialog(dlg, id);
    if (!item) return Next(control, nullptr, TVGN_ROOT);
    if (HTREEITEM child = Next(control, item, TVGN_CHILD)) return child;
    // Climbs from the item itself until an ancestor has a next sibling. With A holding B and C,
    // followed by D: A gives B, B gives C, and C has no sibling, so the climb reaches A and
    // returns D.
    for (HTREEITEM at = item; at; at = Next(control, at, TVGN_PARENT))
        if (HTREEITEM sibling = Next(control, at, TVGN_NEXT)) return sibling;
    return nullptr;
}

int gwTVinsertlist(HWND dlg, int id, const TREE_INSERTLIST* list) {
    // A missing or empty list is not an error and goes unreported.
    if (!list || list[0].level < 0) return 0;
    TreeListBuild build{ControlOrDialog(dlg, id), list};
    // A list must start at the top: its first entry has no parent to hang below.
    if (list[0].level > 0) {
        build.Stop("child item too deep");
        return 0;
    }
    // The null parent becomes the tree's root in InsertTreeItem.
    build.Level(nullptr, 0);
    return build.count;
}
