// The tree view: items with parents and children, expanded or collapsed, one selected, each with
// a text, images, item data and state bits (state images in bits 12 to 15). A selection change
// asks the parent first (TVN_SELCHANGING, answered TRUE to keep the old one) and tells it after
// (TVN_SELCHANGED); expanding or collapsing by the user does the same with TVN_ITEMEXPANDING and
// TVN_ITEMEXPANDED, and TVM_EXPAND only the first time an item is expanded. A click sends NM_CLICK
// before it selects the item under it; a double click sends NM_DBLCLK and, unless the parent
// answers it, toggles the item.
#include "comctl32/comctl32_internal.h"

#include <algorithm>
#include <map>
#include <strings.h>
#include <vector>

namespace winport {
namespace comctl32 {
namespace {

// Stores the tree as a map from item handle to node, with the order of siblings held in vectors of
// handles. The rows on display are not stored: Rows recomputes them from the expanded bits, and
// painting, hit testing, scrolling and the keyboard index that list, with top as the first row
// shown. Mouse, keyboard and messages meet in Select and Expand, which notify the parent around
// the change. A handler may delete items or the whole window, so these two and Remove look up the
// TreeData and the node again after asking. Changed follows a change of structure to clamp top,
// update the scroll bar and repaint.
struct Node {
    std::string text;
    // Set when the text given was LPSTR_TEXTCALLBACKA; TextOf then asks the parent each time and
    // ignores text.
    bool callbackText = false;
    int image = 0, selectedImage = 0;
    int children = 0;  // cChildren: 1 shows a button before any child is inserted
    // TVIS_ bits. TVIS_EXPANDED decides which rows show, and TVIS_EXPANDEDONCE silences later
    // expansions by message.
    UINT state = 0;
    LPARAM param = 0;
    // Null for an item at the top level, whose siblings are then in TreeData::roots.
    HTREEITEM parent = nullptr;
    std::vector<HTREEITEM> kids;
};

struct TreeData : user32::ControlData {
    // A map keeps its elements in place, so a Node pointer survives the insertion or removal of
    // other items.
    std::map<HTREEITEM, Node> nodes;
    std::vector<HTREEITEM> roots;
    // Handles are plain numbers counted up from here (0x1000, 0x1010 and so on), not addresses,
    // and must not be dereferenced. A deleted item's handle is simply no longer found.
    uintptr_t next = 0x1000;
    // pressed is the item the left button went down on, kept until the button comes up.
    HTREEITEM selected = nullptr, dropTarget = nullptr, pressed = nullptr;
    int top = 0;  // first visible row shown
    int indent = 19, rowHeight = 16;
    HIMAGELIST images = nullptr, stateImages = nullptr;
    // CLR_NONE stands for the system colour, which is looked up at painting time.
    COLORREF background = CLR_NONE, text = CLR_NONE;
    HFONT font = nullptr;
};

DWORD StyleOf(HWND w) { return static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)); }

// Gives null for a null handle, TVI_ROOT or a deleted item, so callers can test any handle with
// it.
Node* NodeOf(TreeData* d, HTREEITEM item) {
    auto it = d->nodes.find(item);
    return it == d->nodes.end() ? nullptr : &it->second;
}

// The subscript would create an empty node for an unknown handle, so the parent must be null or
// known to exist.
std::vector<HTREEITEM>& Siblings(TreeData* d, HTREEITEM parent) { return parent ? d->nodes[parent].kids : d->roots; }

bool HasChildren(const Node& n) { return !n.kids.empty() || n.children > 0; }

// The rows shown: the items whose ancestors are all expanded, in depth-first order.
void Visible(TreeData* d, const std::vector<HTREEITEM>& level, std::vector<HTREEITEM>* rows) {
    for (HTREEITEM item : level) {
        rows->push_back(item);
        const Node& n = d->nodes[item];
        // Children of a collapsed item are skipped whatever their own state; they keep their
        // expanded bits and reappear as they were.
        if (n.state & TVIS_EXPANDED) Visible(d, n.kids, rows);
    }
}
std::vector<HTREEITEM> Rows(TreeData* d) {
    std::vector<HTREEITEM> rows;
    Visible(d, d->roots, &rows);
    return rows;
}

// 0 for a top-level item, and also for a handle that is not found.
int Depth(TreeData* d, HTREEITEM item) {
    int depth = 0;
    for (Node* n = NodeOf(d, item); n && n->parent; n = NodeOf(d, n->parent)) ++depth;
    return depth;
}

void Measure(HWND window, TreeData* d) {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, FontOr(d->font));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    int w = 0, h = 0;
    if (d->images) ImageList_GetIconSize(d->images, &w, &h);
    // Room for the taller of text and image: a font of height 13 and images of 16 give max(16, 17)
    // = 17. It is at least 1, so the divisions by rowHeight are valid.
    d->rowHeight = std::max<int>(tm.tmHeight + 3, h + 1);
}

int PerPage(HWND window, TreeData* d) {
    RECT c;
    GetClientRect(window, &c);
    // Counts whole rows only: a client height of 100 with rows of 16 gives 6. The minimum of 1
    // keeps Scroll and the scroll bar working in a very low window.
    return std::max(1, static_cast<int>(c.bottom) / d->rowHeight);
}

void Changed(HWND window, TreeData* d) {
    int rows = static_cast<int>(Rows(d).size());
    // For an empty tree rows - 1 is -1, so the lower bound of 0 has to be applied last.
    d->top = std::max(0, std::min(d->top, rows - 1));
    if (StyleOf(window) & WS_VSCROLL) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // The index of the last row, not the number of rows, as a scroll range includes its
        // maximum.
        si.nMax = std::max(0, rows - 1);
        si.nPage = static_cast<UINT>(PerPage(window, d));
        si.nPos = d->top;
        SetScrollInfo(window, SB_VERT, &si, TRUE);
    }
    InvalidateRect(window, nullptr, TRUE);
}

// Where an item's row starts: the indent of its depth, and one more with lines or buttons at root.
int RowIndent(HWND window, TreeData* d, HTREEITEM item) {
    DWORD style = StyleOf(window);
    int depth = Depth(d, item);
    // The extra level makes room for the button or line of top-level items; without it they start
    // at x = 0.
    if ((style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS))) ++depth;
    return depth * d->indent;
}

std::string TextOf(HWND window, TreeData* d, HTREEITEM item) {
    Node* n = NodeOf(d, item);
    if (!n) return std::string();
    if (!n->callbackText) return n->text;
    char buffer[260] = "";
    NMTVDISPINFOA info{};
    info.item.mask = TVIF_TEXT;
    info.item.hItem = item;
    info.item.lParam = n->param;
    info.item.pszText = buffer;
    info.item.cchTextMax = sizeof buffer;
    // The parent may write into buffer or point pszText at a string of its own; the result is
    // copied into a std::string before buffer goes out of scope.
    Notify(window, TVN_GETDISPINFOA, &info.hdr);
    return info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACKA ? std::string(info.item.pszText) : std::string();
}

// The parts of a row, left to right: button, state image, image, label.
struct RowParts {
    // -1 marks a part the row does not have, since 0 is a valid position.
    int y = 0, button = 0, stateImage = -1, image = -1, label = 0, labelRight = 0;
};
// The control's font must be selected into dc beforehand, because the width of the label is
// measured with it.
RowParts Parts(HWND window, TreeData* d, HDC dc, HTREEITEM item, int row) {
    RowParts p;
    // Relative to the first row shown, so rows scrolled off the top get a negative y.
    p.y = (row - d->top) * d->rowHeight;
    int x = RowIndent(window, d, item);
    // The centre of the button, half an indent left of the row's start. With indent 19, a start of
    // 19 gives 10 and a start of 0 gives -9; Paint and HitTest take a value not above 0 as no
    // button.
    p.button = x - d->indent / 2;
    if ((StyleOf(window) & TVS_CHECKBOXES) || d->stateImages) {
        p.stateImage = x;
        x += 16;
    }
    if (d->images) {
        int w = 0, h = 0;
        ImageList_GetIconSize(d->images, &w, &h);
        p.image = x;
        x += w + 1;
    }
    p.label = x;
    // The 4 extra pixels are 2 on each side of the text; Paint moves the text in by 2 to match.
    p.labelRight = x + TextWidth(dc, TextOf(window, d, item)) + 4;
    return p;
}

// Fills both item descriptions of a notification from the current nodes. An item that is null or
// gone leaves its part zeroed, which is how Expand sends no old item and Remove no new one.
NMTREEVIEWA Header(TreeData* d, UINT action, HTREEITEM oldItem, HTREEITEM newItem) {
    NMTREEVIEWA nm{};
    nm.action = action;
    auto fill = [&](TVITEMA& t, HTREEITEM item) {
        Node* n = NodeOf(d, item);
        if (!n) return;
        t.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
        t.hItem = item;
        t.state = n->state;
        t.stateMask = 0xFFFF;
        t.lParam = n->param;
    };
    fill(nm.itemOld, oldItem);
    fill(nm.itemNew, newItem);
    return nm;
}

void Scroll(HWND window, TreeData* d, HTREEITEM item);

// Selects the item (null: none), asking and telling the parent; false when refused.
bool Select(HWND window, HTREEITEM item, UINT action) {
    TreeData* d = DataOf<TreeData>(window);
    if (!d || (item && !NodeOf(d, item))) return false;
    HTREEITEM old = d->selected;
    // Selecting the selected item again succeeds without any notification.
    if (old == item) return true;
    NMTREEVIEWA nm = Header(d, action, old, item);
    if (Notify(window, TVN_SELCHANGINGA, &nm.hdr)) return false;
    // The parent's handler may have destroyed the window or deleted the item about to be selected.
    if (!(d = DataOf<TreeData>(window)) || (item && !NodeOf(d, item))) return false;
    // Goes by d->selected and not by old, because the handler may itself have moved the selection
    // in the meantime.
    if (Node* o = NodeOf(d, d->selected)) o->state &= ~TVIS_SELECTED;
    d->selected = item;
    if (Node* n = NodeOf(d, item)) {
        n->state |= TVIS_SELECTED;
        // Its ancestors open so that it shows.
        for (Node* p = NodeOf(d, n->parent); p; p = NodeOf(d, p->parent)) p->state |= TVIS_EXPANDED;
        // Must follow the opening of the ancestors: Scroll searches the visible rows and does
        // nothing for an item that is not among them.
        Scroll(window, d, item);
    }
    Changed(window, d);
    // Built anew so that TVN_SELCHANGED carries the states after the change.
    nm = Header(d, action, old, item);
    if (Node* o = NodeOf(d, old)) nm.itemOld.state = o->state;
    Notify(window, TVN_SELCHANGEDA, &nm.hdr);
    return true;
}

// Moves top by the least that brings the item into view. With top 0, a page of 6 and the item in
// row 9, top becomes 4 and rows 4 to 9 show. It changes only top; the caller must follow with
// Changed to update the scroll bar and repaint.
void Scroll(HWND window, TreeData* d, HTREEITEM item) {
    std::vector<HTREEITEM> rows = Rows(d);
    auto at = std::find(rows.begin(), rows.end(), item);
    if (at == rows.end()) return;
    int row = static_cast<int>(at - rows.begin()), page = PerPage(window, d);
    if (row < d->top) d->top = row;
    else if (row >= d->top + page) d->top = row - page + 1;
}

// An item is not its own ancestor, and a null item has none.
bool IsAncestor(TreeData* d, HTREEITEM ancestor, HTREEITEM item) {
    for (Node* n = NodeOf(d, item); n && n->parent; n = NodeOf(d, n->parent))
        if (n->parent == ancestor) return true;
    return false;
}

// Expands, collapses or toggles an item; notifies when asked (the user's doing, or the first
// expansion). False when nothing changed or the parent refused.
bool Expand(HWND window, HTREEITEM item, UINT code, bool byUser) {
    TreeData* d = DataOf<TreeData>(window);
    Node* n = d ? NodeOf(d, item) : nullptr;
    if (!n) return false;
    // TVE_TOGGLE has the bits of both TVE_COLLAPSE and TVE_EXPAND, so the mask extracts the action
    // and drops modifiers such as TVE_COLLAPSERESET.
    UINT what = code & TVE_TOGGLE;
    bool open = (n->state & TVIS_EXPANDED) != 0;
    bool expand = what == TVE_TOGGLE ? !open : what == TVE_EXPAND;
    if (what == 0 || expand == open) return false;
    // An item that only claims children through cChildren passes, which lets the parent insert
    // them while it handles TVN_ITEMEXPANDING.
    if (expand && !HasChildren(*n)) return false;
    // TVIS_EXPANDEDONCE keeps a later TVM_EXPAND quiet, while the user's own actions are announced
    // each time.
    bool notify = byUser || (expand && !(n->state & TVIS_EXPANDEDONCE));
    UINT action = expand ? TVE_EXPAND : TVE_COLLAPSE;
    if (notify) {
        NMTREEVIEWA nm = Header(d, action, nullptr, item);
        if (Notify(window, TVN_ITEMEXPANDINGA, &nm.hdr)) return false;
        // Handling the notification may have deleted the item or the window, so neither old
        // pointer may be used.
        if (!(d = DataOf<TreeData>(window)) || !(n = NodeOf(d, item))) return false;
    }
    if (expand) {
        n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    } else {
        n->state &= ~TVIS_EXPANDED;
        // With the bit cleared, the next TVM_EXPAND counts as a first expansion and notifies
        // again.
        if (code & TVE_COLLAPSERESET) n->state &= ~TVIS_EXPANDEDONCE;
    }
    Changed(window, d);
    if (notify) {
        NMTREEVIEWA nm = Header(d, action, nullptr, item);
        Notify(window, TVN_ITEMEXPANDEDA, &nm.hdr);
    }
    // A selection inside a collapsed item moves to the item.
    if ((d = DataOf<TreeData>(window)) && !expand && IsAncestor(d, item, d->selected)) Select(window, item, TVC_UNKNOWN);
    return true;
}

void WriteItem(Node& n, const TVITEMA& t) {
    if (t.mask & TVIF_TEXT) {
        n.text = TextIn(t.pszText);
        n.callbackText = t.pszText == LPSTR_TEXTCALLBACKA;
    }
    if (t.mask & TVIF_IMAGE) n.image = t.iImage;
    if (t.mask & TVIF_SELECTEDIMAGE) n.selectedImage = t.iSelectedImage;
    if (t.mask & TVIF_CHILDREN) n.children = t.cChildren;
    if (t.mask & TVIF_PARAM) n.param = t.lParam;
    // Only bits named in stateMask change: state 0x0020 with mask 0xF000 and new state 0x2000
    // becomes 0x2020. TVIS_SELECTED is not set from here, since d->selected has to change along
    // with it, which is the work of Select.
    if (t.mask & TVIF_STATE) n.state = (n.state & ~t.stateMask) | (t.state & t.stateMask & ~TVIS_SELECTED);
}

HTREEITEM Insert(HWND window, TreeData* d, const TVINSERTSTRUCTA* in) {
    if (!in) return nullptr;
    // A null parent and TVI_ROOT both mean the top level.
    HTREEITEM parent = in->hParent == TVI_ROOT ? nullptr : in->hParent;
    if (parent && !NodeOf(d, parent)) return nullptr;
    HTREEITEM item = reinterpret_cast<HTREEITEM>(d->next);
    d->next += 0x10;
    Node n;
    WriteItem(n, in->item);
    n.parent = parent;
    std::vector<HTREEITEM>& level = Siblings(d, parent);
    // The end is the default, so TVI_LAST and an hInsertAfter that is no sibling here both append.
    auto at = level.end();
    HTREEITEM after = in->hInsertAfter;
    if (after == TVI_FIRST) {
        at = level.begin();
    } else if (after == TVI_SORT) {
        // Goes before the first sibling that compares greater, ignoring case, so an equal text
        // lands after the existing ones. The place is right only if the level is already in order.
        at = std::find_if(level.begin(), level.end(),
                          [&](HTREEITEM k) { return strcasecmp(d->nodes[k].text.c_str(), n.text.c_str()) > 0; });
    } else if (after != TVI_LAST) {
        auto it = std::find(level.begin(), level.end(), after);
        if (it != level.end()) at = it + 1;
    }
    level.insert(at, item);
    // The handle in the level and the node in the map belong together: Changed walks the levels
    // through Rows and looks each handle up in the map.
    d->nodes[item] = n;
    Changed(window, d);
    return item;
}

// Removes the item and everything below it, telling the parent of each (the item first).
void Remove(HWND window, HTREEITEM item) {
    TreeData* d = DataOf<TreeData>(window);
    if (!d || !NodeOf(d, item)) return;
    NMTREEVIEWA nm = Header(d, TVC_UNKNOWN, item, nullptr);
    Notify(window, TVN_DELETEITEMA, &nm.hdr);
    // The handler of TVN_DELETEITEM may have deleted this item already, or the window with it.
    if (!(d = DataOf<TreeData>(window)) || !NodeOf(d, item)) return;
    // A copy, because each recursive call takes its item out of the real list.
    std::vector<HTREEITEM> kids = d->nodes[item].kids;
    for (HTREEITEM k : kids) Remove(window, k);
    if (!(d = DataOf<TreeData>(window))) return;
    Node* n = NodeOf(d, item);
    if (!n) return;
    std::vector<HTREEITEM>& level = Siblings(d, n->parent);
    // The handle leaves its sibling list before the node is erased, as the parent is read from
    // that node and a handle left behind would bring up an empty node in Rows.
    level.erase(std::remove(level.begin(), level.end(), item), level.end());
    // The handles kept outside the tree are cleared with the item. Repainting is left to Delete,
    // which does it once for the whole subtree.
    if (d->dropTarget == item) d->dropTarget = nullptr;
    if (d->pressed == item) d->pressed = nullptr;
    if (d->selected == item) d->selected = nullptr;
    d->nodes.erase(item);
}

bool Delete(HWND window, HTREEITEM item) {
    TreeData* d = DataOf<TreeData>(window);
    if (!d) return false;
    // A null handle or TVI_ROOT empties the whole tree. The loop runs over a copy, since Remove
    // shortens roots.
    if (!item || item == TVI_ROOT) {
        std::vector<HTREEITEM> roots = d->roots;
        for (HTREEITEM r : roots) Remove(window, r);
        if ((d = DataOf<TreeData>(window))) Changed(window, d);
        return true;
    }
    Node* n = NodeOf(d, item);
    if (!n) return false;
    // A selection that goes away moves to the next sibling, else the previous, else the parent.
    HTREEITEM successor = nullptr;
    // A selection deeper inside the subtree is lost as well, so it needs a successor too. The
    // choice is made before Remove, while the item still has its place among its siblings.
    if (d->selected == item || IsAncestor(d, item, d->selected)) {
        std::vector<HTREEITEM>& level = Siblings(d, n->parent);
        auto it = std::find(level.begin(), level.end(), item);
        if (it + 1 != level.end()) successor = *(it + 1);
        else if (it != level.begin()) successor = *(it - 1);
        else successor = n->parent;
    }
    bool wasSelected = d->selected == item || IsAncestor(d, item, d->selected);
    Remove(window, item);
    if (!(d = DataOf<TreeData>(window))) return true;
    if (wasSelected) {
        d->selected = nullptr;
        // Goes through Select, so the parent is asked and told about the new selection; Select
        // also checks that the successor still exists.
        if (successor) Select(window, successor, TVC_UNKNOWN);
    }
    if ((d = DataOf<TreeData>(window))) Changed(window, d);
    return true;
}

HTREEITEM NextItem(TreeData* d, HWND window, UINT code, HTREEITEM item) {
    // May be null: codes such as TVGN_ROOT and TVGN_CARET do not use the item.
    Node* n = NodeOf(d, item);
    std::vector<HTREEITEM> rows;
    // Steps through the visible rows, so from an expanded item the next one is its first child.
    // Gives null for a hidden item and past either end.
    auto visibleStep = [&](int step) -> HTREEITEM {
        rows = Rows(d);
        auto it = std::find(rows.begin(), rows.end(), item);
        if (it == rows.end()) return nullptr;
        int at = static_cast<int>(it - rows.begin()) + step;
        return at >= 0 && at < static_cast<int>(rows.size()) ? rows[at] : nullptr;
    };
    switch (code) {
    case TVGN_ROOT: return d->roots.empty() ? nullptr : d->roots.front();
    case TVGN_CARET: return d->selected;
    case TVGN_DROPHILITE: return d->dropTarget;
    case TVGN_CHILD:
        if (!item || item == TVI_ROOT) return d->roots.empty() ? nullptr : d->roots.front();
        return n && !n->kids.empty() ? n->kids.front() : nullptr;
    case TVGN_PARENT: return n ? n->parent : nullptr;
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
        if (!n) return nullptr;
        std::vector<HTREEITEM>& level = Siblings(d, n->parent);
        auto it = std::find(level.begin(), level.end(), item);
        // Relies on the item being in its parent's list, which Insert and Remove maintain;
        // otherwise it + 1 would step past the end.
        if (code == TVGN_NEXT) return it + 1 != level.end() ? *(it + 1) : nullptr;
        return it != level.begin() ? *(it - 1) : nullptr;
    }
    case TVGN_FIRSTVISIBLE: rows = Rows(d); return d->top < static_cast<int>(rows.size()) ? rows[d->top] : nullptr;
    case TVGN_NEXTVISIBLE: return visibleStep(1);
    case TVGN_PREVIOUSVISIBLE: return visibleStep(-1);
    // The last row of the whole tree, which may lie below the visible part of the window.
    case TVGN_LASTVISIBLE: rows = Rows(d); return rows.empty() ? nullptr : rows.back();
    default: (void)window; return nullptr;
    }
}

HTREEITEM HitTest(HWND window, TreeData* d, POINT pt, UINT* flags) {
    *flags = TVHT_NOWHERE;
    std::vector<HTREEITEM> rows = Rows(d);
    // Tested before the division, which rounds towards zero: y = -5 with rows of 16 would give 0
    // and hit the top row.
    if (pt.y < 0) return nullptr;
    // With top 3 and rows of 16, y = 40 falls in row 3 + 2 = 5.
    int row = d->top + pt.y / d->rowHeight;
    if (row >= static_cast<int>(rows.size())) return nullptr;
    HTREEITEM item = rows[row];
    HDC dc = GetDC(window);
    // Parts measures the label, so the font has to be the one Paint draws with.
    HGDIOBJ old = SelectObject(dc, FontOr(d->font));
    RowParts p = Parts(window, d, dc, item, row);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    const Node& n = d->nodes[item];
    // The button comes first because it lies within the indent, which would otherwise claim the
    // point. Its zone reaches 5 pixels to either side of the centre, a little more than the box
    // drawn.
    if ((StyleOf(window) & TVS_HASBUTTONS) && HasChildren(n) && pt.x >= p.button - 5 && pt.x <= p.button + 5 && p.button > 0)
        *flags = TVHT_ONITEMBUTTON;
    else if (p.stateImage >= 0 && pt.x >= p.stateImage && pt.x < p.stateImage + 16) *flags = TVHT_ONITEMSTATEICON;
    else if (p.image >= 0 && pt.x >= p.image && pt.x < p.label) *flags = TVHT_ONITEMICON;
    else if (pt.x >= p.label && pt.x < p.labelRight) *flags = TVHT_ONITEMLABEL;
    else if (pt.x < p.label) *flags = TVHT_ONITEMINDENT;
    else *flags = TVHT_ONITEMRIGHT;
    return item;
}

// The end must not lie left of or above the start: both coordinates only count up, so the loop
// would not end otherwise. Dots go where x + y is even, so lines that meet in a row share one
// pattern.
void DottedLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF c) {
    for (int x = x0, y = y0;; ) {
        if (((x + y) & 1) == 0) SetPixelV(dc, x, y, c);
        if (x == x1 && y == y1) break;
        x += x1 > x ? 1 : 0;
        y += y1 > y ? 1 : 0;
    }
}

void Paint(HWND window, TreeData* d) {
    // Done first, since rowHeight places the rows and determines how many are drawn.
    Measure(window, d);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    COLORREF background = d->background == CLR_NONE ? GetSysColor(COLOR_WINDOW) : d->background;
    HBRUSH back = CreateSolidBrush(background);
    FillRect(dc, &client, back);
    DeleteObject(back);
    HGDIOBJ oldFont = SelectObject(dc, FontOr(d->font));
    SetBkMode(dc, TRANSPARENT);
    DWORD style = StyleOf(window);
    bool focused = GetFocus() == window;
    COLORREF line = GetSysColor(COLOR_GRAYTEXT);
    std::vector<HTREEITEM> rows = Rows(d);
    // One more than the whole rows that fit, so that a row cut off at the bottom is drawn too.
    int last = std::min(static_cast<int>(rows.size()), d->top + PerPage(window, d) + 1);
    for (int row = d->top; row < last; ++row) {
        HTREEITEM item = rows[row];
        const Node& n = d->nodes[item];
        RowParts p = Parts(window, d, dc, item, row);
        int mid = p.y + d->rowHeight / 2;
        if ((style & TVS_HASLINES) && p.button > 0) {
            // Across to the item, up to the previous sibling (or parent), down to the next sibling.
            DottedLine(dc, p.button, mid, p.button + d->indent / 2, mid, line);
            const std::vector<HTREEITEM>& level = n.parent ? d->nodes[n.parent].kids : d->roots;
            bool first = level.front() == item, lastSibling = level.back() == item;
            // The very first top-level item has nothing above it to connect to.
            if (!(first && !n.parent)) DottedLine(dc, p.button, p.y, p.button, mid, line);
            if (!lastSibling) DottedLine(dc, p.button, mid, p.button, p.y + d->rowHeight, line);
            // The lines of ancestors that have siblings after them pass by.
            int x = p.button;
            // Each step up the tree goes one indent to the left, to the column in which that
            // ancestor's own line runs. The last of its siblings has no line going on below it, so
            // its column stays empty.
            for (HTREEITEM a = n.parent; a; a = d->nodes[a].parent) {
                x -= d->indent;
                if (x <= 0) break;
                const std::vector<HTREEITEM>& up = d->nodes[a].parent ? d->nodes[d->nodes[a].parent].kids : d->roots;
                if (up.back() != a) DottedLine(dc, x, p.y, x, p.y + d->rowHeight, line);
            }
        }
        if ((style & TVS_HASBUTTONS) && HasChildren(n) && p.button > 0) {
            // The right and bottom edges are exclusive, so -4 and +5 make a box of 9 by 9 centred
            // on the button.
            RECT box{p.button - 4, mid - 4, p.button + 5, mid + 5};
            FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
            FrameRect(dc, &box, GetSysColorBrush(COLOR_GRAYTEXT));
            HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
            HGDIOBJ old = SelectObject(dc, pen);
            // LineTo leaves out its end point, so from -2 to +3 draws 5 pixels, evenly around the
            // centre.
            MoveToEx(dc, p.button - 2, mid, nullptr);
            LineTo(dc, p.button + 3, mid);
            // The upright stroke turns the minus of an expanded item into the plus of a collapsed
            // one.
            if (!(n.state & TVIS_EXPANDED)) {
                MoveToEx(dc, p.button, mid - 2, nullptr);
                LineTo(dc, p.button, mid + 3);
            }
            SelectObject(dc, old);
            DeleteObject(pen);
        }
        // The index is in bits 12 to 15: state 0x2000 gives 2. Index 0 means no state image,
        // though Parts still reserves the column.
        int stateIndex = (n.state & TVIS_STATEIMAGEMASK) >> 12;
        if (p.stateImage >= 0 && stateIndex > 0) {
            if (d->stateImages) {
                ImageList_Draw(d->stateImages, stateIndex, dc, p.stateImage, p.y, ILD_TRANSPARENT);
            } else {
                // Without a state image list the check box is drawn by hand, 13 by 13 around the
                // middle of the row; index 2 gets the tick.
                RECT box{p.stateImage + 1, mid - 6, p.stateImage + 14, mid + 7};
                FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
                DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
                if (stateIndex == 2) {
                    HPEN pen = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWTEXT));
                    HGDIOBJ old = SelectObject(dc, pen);
                    MoveToEx(dc, box.left + 3, mid, nullptr);
                    LineTo(dc, box.left + 5, mid + 3);
                    LineTo(dc, box.right - 3, mid - 3);
                    SelectObject(dc, old);
                    DeleteObject(pen);
                }
            }
        }
        // The drop target looks selected, but only while it is set; d->selected is not touched by
        // it.
        bool selected = item == d->selected || item == d->dropTarget;
        if (p.image >= 0) {
            int w = 0, h = 0;
            ImageList_GetIconSize(d->images, &w, &h);
            ImageList_Draw(d->images, selected ? n.selectedImage : n.image, dc, p.image, p.y + (d->rowHeight - h) / 2,
                           ILD_TRANSPARENT);
        }
        RECT label{p.label, p.y, p.labelRight, p.y + d->rowHeight};
        // Without the focus the selection is marked only under TVS_SHOWSELALWAYS, and then in the
        // button colour; the drop target is marked regardless of focus.
        bool highlight = selected && (focused || (style & TVS_SHOWSELALWAYS) || item == d->dropTarget);
        if (highlight) {
            HBRUSH b = CreateSolidBrush(focused || item == d->dropTarget ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE));
            FillRect(dc, &label, b);
            DeleteObject(b);
        }
        SetTextColor(dc, highlight && (focused || item == d->dropTarget) ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                         : d->text == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : d->text);
        RECT text = label;
        text.left += 2;
        DrawTextA(dc, TextOf(window, d, item).c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (focused && item == d->selected) DrawFocusRect(dc, &label);
    }
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

void Key(HWND window, TreeData* d, WPARAM key) {
    HTREEITEM at = d->selected;
    Node* n = NodeOf(d, at);
    HTREEITEM to = nullptr;
    switch (key) {
    case VK_UP: to = at ? NextItem(d, window, TVGN_PREVIOUSVISIBLE, at) : nullptr; break;
    // With nothing selected, Down starts at the first item, while Up does nothing.
    case VK_DOWN: to = at ? NextItem(d, window, TVGN_NEXTVISIBLE, at) : NextItem(d, window, TVGN_ROOT, nullptr); break;
    case VK_HOME: to = NextItem(d, window, TVGN_ROOT, nullptr); break;
    case VK_END: to = NextItem(d, window, TVGN_LASTVISIBLE, nullptr); break;
    case VK_LEFT:
        // The first press collapses an open item and the next goes to its parent. At the top level
        // the parent is null, so nothing is selected.
        if (n && (n->state & TVIS_EXPANDED)) Expand(window, at, TVE_COLLAPSE, true);
        else if (n) to = n->parent;
        break;
    case VK_RIGHT:
        // The first press opens the item and the next goes to its first child.
        if (n && !(n->state & TVIS_EXPANDED) && HasChildren(*n)) Expand(window, at, TVE_EXPAND, true);
        else if (n && !n->kids.empty()) to = n->kids.front();
        break;
    case VK_ADD: if (at) Expand(window, at, TVE_EXPAND, true); break;
    case VK_SUBTRACT: if (at) Expand(window, at, TVE_COLLAPSE, true); break;
    case VK_RETURN: NotifySimple(window, NM_RETURN); break;
    default: break;
    }
    // The parent may have deleted this item meanwhile; to is only a handle, and Select looks it up
    // before using it.
    if (to) Select(window, to, TVC_BYKEYBOARD);
}

bool ReadItem(HWND window, TreeData* d, TVITEMA* t) {
    Node* n = t ? NodeOf(d, t->hItem) : nullptr;
    if (!n) return false;
    if (t->mask & TVIF_TEXT) CopyOut(TextOf(window, d, t->hItem), t->pszText, t->cchTextMax);
    if (t->mask & TVIF_IMAGE) t->iImage = n->image;
    if (t->mask & TVIF_SELECTEDIMAGE) t->iSelectedImage = n->selectedImage;
    // Reports whether there are children, inserted or only announced, rather than the stored
    // number.
    if (t->mask & TVIF_CHILDREN) t->cChildren = HasChildren(*n) ? 1 : 0;
    if (t->mask & TVIF_PARAM) t->lParam = n->param;
    if (t->mask & TVIF_STATE) t->state = n->state & t->stateMask;
    return true;
}

void SortLevel(TreeData* d, std::vector<HTREEITEM>& level, const TVSORTCB* cb, bool recurse) {
    // Stable, so items that compare equal keep their order.
    std::stable_sort(level.begin(), level.end(), [&](HTREEITEM a, HTREEITEM b) {
        // The callback receives the item data of the two items, not their handles.
        if (cb) return cb->lpfnCompare(d->nodes[a].param, d->nodes[b].param, cb->lParam) < 0;
        return strcasecmp(d->nodes[a].text.c_str(), d->nodes[b].text.c_str()) < 0;
    });
    if (recurse)
        for (HTREEITEM k : level) SortLevel(d, d->nodes[k].kids, cb, true);
}

}  // namespace

LRESULT CALLBACK TreeViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TreeData* d = DataOf<TreeData>(window);
    if (!d) return 0;
    switch (message) {
    case WM_CREATE: Measure(window, d); return 0;
    case WM_PAINT: Paint(window, d); return 0;
    case WM_ERASEBKGND: return 1;
    // The number of rows that fit has changed, and with it the page size of the scroll bar.
    case WM_SIZE: Changed(window, d); return 0;
    case WM_SETFONT:
        d->font = reinterpret_cast<HFONT>(wParam);
        Measure(window, d);
        if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(d->font);
    // Without these, a dialog would use the arrow keys to move the focus and Key would not see
    // them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The colour of the selection and the focus rectangle depend on the focus.
        InvalidateRect(window, nullptr, TRUE);
        NotifySimple(window, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        Measure(window, d);
        SetFocus(window);
        // SetFocus sends messages that can end in the parent's code, which may destroy the window.
        if (!(d = DataOf<TreeData>(window))) return 0;
        UINT flags;
        HTREEITEM hit = HitTest(window, d, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &flags);
        // Forgets an earlier press, so one on a button, a check box or empty space leaves no click
        // waiting for WM_LBUTTONUP.
        d->pressed = nullptr;
        if (!hit) return 0;
        if (flags == TVHT_ONITEMBUTTON) {
            Expand(window, hit, TVE_TOGGLE, true);
        } else if (flags == TVHT_ONITEMSTATEICON && (StyleOf(window) & TVS_CHECKBOXES)) {
            Node& n = d->nodes[hit];
            UINT index = (n.state & TVIS_STATEIMAGEMASK) >> 12;
            // Only the image bits are replaced. Index 2 goes to 1, and any other goes to 2, so an
            // item with no state image yet becomes checked on the first click.
            n.state = (n.state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(index == 2 ? 1 : 2);
            InvalidateRect(window, nullptr, TRUE);
        } else if (flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT)) {
            d->pressed = hit;
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        HTREEITEM pressed = d->pressed;
        // Cleared before the notification, so that a button-up handled while the parent is in
        // NM_CLICK does not click again.
        d->pressed = nullptr;
        if (!pressed) return 0;
        // A nonzero answer means the parent has dealt with the click, and the selection stays.
        if (NotifySimple(window, NM_CLICK)) return 0;
        if ((d = DataOf<TreeData>(window)) && NodeOf(d, pressed)) Select(window, pressed, TVC_BYMOUSE);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        if (NotifySimple(window, NM_DBLCLK)) return 0;
        if (!(d = DataOf<TreeData>(window))) return 0;
        UINT flags;
        HTREEITEM hit = HitTest(window, d, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &flags);
        // Only the image, label or state image counts; a double click on the indent or right of
        // the label toggles nothing.
        if (hit && (flags & TVHT_ONITEM)) Expand(window, hit, TVE_TOGGLE, true);
        return 0;
    }
    case WM_RBUTTONUP: NotifySimple(window, NM_RCLICK); return 0;
    case WM_KEYDOWN: {
        NMTVKEYDOWN key{};
        key.wVKey = static_cast<WORD>(wParam);
        Notify(window, TVN_KEYDOWN, &key.hdr);
        // The parent's answer to TVN_KEYDOWN is not used, but its handler may have destroyed the
        // window.
        if ((d = DataOf<TreeData>(window))) Key(window, d, wParam);
        // F1 goes on to the default procedure: help about the control, asked of its parent.
        return wParam == VK_F1 ? DefWindowProcA(window, message, wParam, lParam) : 0;
    }
    case WM_VSCROLL: {
        d->top = user32::ScrollTarget(wParam, d->top, PerPage(window, d), static_cast<int>(Rows(d).size()));
        Changed(window, d);
        return 0;
    }
    case TVM_INSERTITEMA: return reinterpret_cast<LRESULT>(Insert(window, d, reinterpret_cast<const TVINSERTSTRUCTA*>(lParam)));
    case TVM_DELETEITEM: return Delete(window, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_EXPAND: return Expand(window, reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam), false);
    case TVM_GETCOUNT: return static_cast<LRESULT>(d->nodes.size());
    case TVM_GETINDENT: return d->indent;
    // An indent below 8 is raised to 8.
    case TVM_SETINDENT: d->indent = std::max(static_cast<int>(wParam), 8); Changed(window, d); return 0;
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? d->stateImages : d->images);
    case TVM_SETIMAGELIST: {
        // A reference to the chosen member, so one piece of code replaces either list. The old
        // list is returned and not destroyed.
        HIMAGELIST& slot = wParam == TVSIL_STATE ? d->stateImages : d->images;
        HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lParam);
        // The height of the images counts towards the row height, which Changed needs for the page
        // size.
        Measure(window, d);
        Changed(window, d);
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(NextItem(d, window, static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_SELECTITEM: {
        HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
        // Null passes on purpose: it clears the selection with TVGN_CARET and the drop target with
        // TVGN_DROPHILITE.
        if (item && !NodeOf(d, item)) return FALSE;
        switch (wParam) {
        case TVGN_CARET: return Select(window, item, TVC_UNKNOWN);
        case TVGN_DROPHILITE:
            d->dropTarget = item;
            InvalidateRect(window, nullptr, TRUE);
            return TRUE;
        case TVGN_FIRSTVISIBLE: {
            std::vector<HTREEITEM> rows = Rows(d);
            auto it = std::find(rows.begin(), rows.end(), item);
            // An item inside a collapsed one is refused here; its ancestors are not opened.
            if (it == rows.end()) return FALSE;
            d->top = static_cast<int>(it - rows.begin());
            Changed(window, d);
            return TRUE;
        }
        default: return FALSE;
        }
    }
    case TVM_GETITEMA: return ReadItem(window, d, reinterpret_cast<TVITEMA*>(lParam));
    case TVM_SETITEMA: {
        auto* t = reinterpret_cast<const TVITEMA*>(lParam);
        Node* n = t ? NodeOf(d, t->hItem) : nullptr;
        if (!n) return FALSE;
        WriteItem(*n, *t);
        Changed(window, d);
        return TRUE;
    }
    case TVM_GETITEMSTATE: {
        Node* n = NodeOf(d, reinterpret_cast<HTREEITEM>(wParam));
        return n ? n->state & static_cast<UINT>(lParam) : 0;
    }
    case TVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r) return FALSE;
        // The caller passes the item handle in the first bytes of the rectangle, so it has to be
        // read before the result overwrites them.
        HTREEITEM item = *reinterpret_cast<HTREEITEM*>(r);
        std::vector<HTREEITEM> rows = Rows(d);
        auto it = std::find(rows.begin(), rows.end(), item);
        if (it == rows.end()) return FALSE;
        Measure(window, d);
        HDC dc = GetDC(window);
        HGDIOBJ old = SelectObject(dc, FontOr(d->font));
        // An item scrolled out of view still succeeds, with a rectangle outside the client area. A
        // nonzero wParam asks for the label alone, zero for the full width of the row.
        RowParts p = Parts(window, d, dc, item, static_cast<int>(it - rows.begin()));
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        RECT client;
        GetClientRect(window, &client);
        *r = wParam ? RECT{p.label, p.y, p.labelRight, p.y + d->rowHeight} : RECT{0, p.y, client.right, p.y + d->rowHeight};
        return TRUE;
    }
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info) return 0;
        Measure(window, d);
        info->hItem = HitTest(window, d, info->pt, &info->flags);
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_GETVISIBLECOUNT: Measure(window, d); return PerPage(window, d);
    case TVM_ENSUREVISIBLE: {
        HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
        Node* n = NodeOf(d, item);
        if (!n) return FALSE;
        // Unlike Select, this opens the ancestors through Expand, so a first expansion is
        // announced and the parent may refuse it. The item then stays hidden, and Scroll leaves
        // top as it was.
        for (HTREEITEM a = n->parent; a; a = d->nodes[a].parent)
            if (!(d->nodes[a].state & TVIS_EXPANDED)) Expand(window, a, TVE_EXPAND, false);
        if (!(d = DataOf<TreeData>(window))) return FALSE;
        Scroll(window, d, item);
        Changed(window, d);
        return TRUE;
    }
    case TVM_SORTCHILDREN:
    case TVM_SORTCHILDRENCB: {
        const TVSORTCB* cb = message == TVM_SORTCHILDRENCB ? reinterpret_cast<const TVSORTCB*>(lParam) : nullptr;
        // lParam is the parent item itself for TVM_SORTCHILDREN, but points to a structure that
        // holds it for TVM_SORTCHILDRENCB.
        HTREEITEM parent = cb ? cb->hParent : reinterpret_cast<HTREEITEM>(lParam);
        if (parent == TVI_ROOT) parent = nullptr;
        if ((message == TVM_SORTCHILDRENCB && (!cb || !cb->lpfnCompare)) || (parent && !NodeOf(d, parent))) return FALSE;
        // Only the sort by text can go down into all levels below, when wParam is nonzero; the
        // callback sort stays on one level.
        SortLevel(d, Siblings(d, parent), cb, message == TVM_SORTCHILDREN && wParam);
        Changed(window, d);
        return TRUE;
    }
    case TVM_SETBKCOLOR:
    case TVM_SETTEXTCOLOR: {
        COLORREF& c = message == TVM_SETBKCOLOR ? d->background : d->text;
        COLORREF old = c;
        c = static_cast<COLORREF>(lParam);
        InvalidateRect(window, nullptr, TRUE);
        // CLR_NONE is unsigned, so where LRESULT has 64 bits it would turn into 4294967295;
        // callers expect -1 for no colour set.
        return old == CLR_NONE ? static_cast<LRESULT>(-1) : old;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace comctl32
}  // namespace winport
