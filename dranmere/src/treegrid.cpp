// The tree grid unit: registrations of tree-list controls with their data sources, filling,
// the in-place editors and their checks, notifications, and reading the cells back.
#include "treegrid.h"

#include "PLib/gwpacked.h"
#include "PLib/gwstring.h"
#include "shell.h"

#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Shows and edits tables in tree-list controls whose contents come from a callback, the
// registration's source. gridSetup claims a registration by key and prepares the control; gridFill
// asks the source row by row for cell descriptions and writes texts and pictures, and
// gridReadValues stores the cells back through the value pointers. In between, gridNotify and
// gridEditByKey open a text editor or a drop-down over a cell. An edit changes the cell, while the
// data behind it change when gridReadValues runs. Buffers, pictures, font and saved window
// procedures are shared by the registrations, so the code relies on being used from one thread.
const int kEntries = 10;
const int kMaxColumns = 20;
const int kTitleSize = 80;
const UINT kVirtualKeyToChar = 2;  // MapVirtualKey: the character a key types

// A record with key 0 is free and the lookups skip it, so clearing a record is enough to release
// it.
GRID_REGISTRATION registrations[kEntries];
GRID_COLUMN workColumns[kMaxColumns];
char workTitles[kMaxColumns][kTitleSize];
// Overwritten by each FormatNumber and gridFormatValue call, so a result has to be used or copied
// before the next one.
char formatBuffer[128];
char defaultTitle[kTitleSize];

HBITMAP checkOn = nullptr, checkOff = nullptr, combo = nullptr, defaultPicture = nullptr;
// The font of the grid set up last; editors opened in any grid use it.
HFONT currentFont = nullptr;
// Set when an editor opens and cleared by the first refusal, so repeated refusals do not bring up
// one message box after another.
bool warnOnce = true;
// True while gridEditProc is closing an editor. The message box of a refusal takes the focus while
// the editor is still registered, and without this flag the resulting WM_KILLFOCUS would start a
// second commit inside the first.
bool editBusy = false;
WNDPROC editPrevious = nullptr;
WNDPROC choiceParentPrevious = nullptr;

// The template every column record starts from.
GRID_COLUMN ColumnTemplate() {
    GRID_COLUMN c{};
    c.width = 50;
    c.format = TREELIST_FORMAT_LEFT;
    c.style = TREELIST_COLSTYLE_ELLIPSIS;
    c.title = "";
    for (int32_t& f : c.defaults) f = -1;
    return c;
}

// Relies on the number kinds being consecutive from GRID_KIND_SHORT to GRID_KIND_DOUBLE.
bool IsNumber(int kind) { return kind >= GRID_KIND_SHORT && kind <= GRID_KIND_DOUBLE; }

// The key goes along with each question, so one source function can tell apart several grids it
// serves.
INT_PTR Ask(GRID_REGISTRATION* r, int request, int row, int column, int index, void* pointer) {
    return r->source(r->key, request, row, column, index, pointer);
}

// The cell's description; its kind is GRID_KIND_NONE when the source has no such cell.
GRID_VALUE CellOf(GRID_REGISTRATION* r, int row, int column, INT_PTR* answer = nullptr) {
    GRID_VALUE v{};
    INT_PTR a = Ask(r, GRID_REQ_CELL, row, column, 0, &v);
    if (answer) *answer = a;
    // On answer 0, whatever the source wrote is dropped, so callers can judge by the kind alone.
    // The text "Not Set" of gridDefaultSource disappears here.
    if (!a) v = GRID_VALUE{};
    return v;
}

std::string CellText(HWND grid, int row, int column) {
    char buffer[256];
    // The text column is a setting of the control, so it is chosen before each read or write of a
    // cell.
    TreeList_SetTextColumn(grid, column);
    TreeList_GetCellText(grid, row, buffer, sizeof buffer);
    return buffer;
}

void SetCellText(HWND grid, int row, int column, const char* text) {
    TreeList_SetTextColumn(grid, column);
    TreeList_SetCellText(grid, row, text);
}

const char* ChoiceText(GRID_REGISTRATION* r, int row, int column, int n) {
    return reinterpret_cast<const char*>(Ask(r, GRID_REQ_CHOICE_TEXT, row, column, n, nullptr));
}

// A typed number parsed as the kind's type: false when it is not one number or lies outside the
// type's range. Parsing goes through a wide temporary, so no variable is ever written past.
bool ParseNumber(int kind, const char* text, double* out) {
    // Commas become points first, so "2,5" and "2.5" are parsed alike.
    std::string s = text;
    for (char& ch : s)
        if (ch == ',') ch = '.';
    if (kind == GRID_KIND_FLOAT || kind == GRID_KIND_DOUBLE) {
        double v;
        if (sscanf(s.c_str(), "%lf", &v) != 1) return false;
        if (kind == GRID_KIND_FLOAT && (v > FLT_MAX || v < -FLT_MAX)) return false;
        *out = v;
        return true;
    }
    long long v;
    if (sscanf(s.c_str(), "%lld", &v) != 1) return false;
    // For a short, "40000" parses well into the wide temporary but lies above 32767 and is refused
    // instead of wrapping round.
    long long low = kind == GRID_KIND_SHORT ? SHRT_MIN : INT32_MIN, high = kind == GRID_KIND_SHORT ? SHRT_MAX : INT32_MAX;
    if (v < low || v > high) return false;
    *out = static_cast<double>(v);
    return true;
}

double LoadNumber(const GRID_VALUE& v) {
    switch (v.kind) {
    case GRID_KIND_SHORT: return LoadPacked<int16_t>(v.value);
    // Int and long share one case because both are 32 bits wide on Windows.
    case GRID_KIND_INT:
    case GRID_KIND_LONG: return LoadPacked<int32_t>(v.value);
    case GRID_KIND_FLOAT: return LoadPacked<float>(v.value);
    default: return LoadPacked<double>(v.value);
    }
}

void StoreNumber(const GRID_VALUE& v, double number) {
    // A source may describe a cell with no storage behind it; nothing is written then.
    if (!v.value) return;
    switch (v.kind) {
    case GRID_KIND_SHORT: StorePacked(v.value, static_cast<int16_t>(number)); break;
    case GRID_KIND_INT:
    case GRID_KIND_LONG: StorePacked(v.value, static_cast<int32_t>(number)); break;
    case GRID_KIND_FLOAT: StorePacked(v.value, static_cast<float>(number)); break;
    case GRID_KIND_DOUBLE: StorePacked(v.value, number); break;
    default: break;
    }
}

// The text of a number as a cell shows it.
const char* FormatNumber(int kind, int width, int precision, double number) {
    // The width is a minimum, filled with blanks on the left: width 8 and precision 2 turn 3.14159
    // into four blanks and "3.14". ParseNumber skips such blanks when the cell is read back.
    if (kind == GRID_KIND_FLOAT || kind == GRID_KIND_DOUBLE)
        snprintf(formatBuffer, sizeof formatBuffer, "%*.*f", width, precision, number);
    else
        snprintf(formatBuffer, sizeof formatBuffer, "%*d", width, static_cast<int>(number));
    return formatBuffer;
}

// Control messages carry a control identifier and no key, so gridNotify finds its registration by
// dialog and identifier.
GRID_REGISTRATION* ByDialog(HWND dialog, int controlId) {
    for (GRID_REGISTRATION& r : registrations)
        if (r.key && r.dialog == dialog && r.controlId == controlId) return &r;
    return nullptr;
}

// The closing functions clear the editor fields before destroying the window, so late messages of
// a closing editor find nothing here.
GRID_REGISTRATION* ByEditor(HWND editor) {
    for (GRID_REGISTRATION& r : registrations)
        if (r.key && editor && (r.textEditor == editor || r.choiceEditor == editor)) return &r;
    return nullptr;
}

// Opens an editor's window over the cell: true with its rectangle and parent.
bool PlaceEditor(GRID_REGISTRATION* r, int row, int column, RECT* rect, HWND* parent) {
    TreeList_SetCurrentCell(r->grid, row, column);
    if (!TreeList_GetCellRect(r->grid, row, column, TRUE, rect, 0)) return false;
    // The mode set here has to go back to 0, by the code that closes the editor or by the caller
    // when its window cannot be made.
    TreeList_SetEditMode(r->grid, 2);
    UpdateWindow(r->grid);
    TreeList_AdjustEditorRect(r->grid, row, column, rect);
    *parent = TreeList_GetEditorParent(r->grid, row, column);
    return *parent != nullptr;
}

void Refuse(GRID_REGISTRATION* r, const char* message) {
    if (warnOnce) {
        warnOnce = false;
        MessageBoxA(nullptr, message, "", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    }
    // The focus returns to the editor so that the value can be corrected after Enter. When the
    // refusal came from losing the focus, gridEditProc cancels the edit right afterwards.
    if (r->textEditor && IsWindow(r->textEditor)) SetFocus(r->textEditor);
}

// Closes the text editor without storing; the grid gets the focus when the editor had it.
void gridCancelEdit(GRID_REGISTRATION* r) {
    HWND editor = r->textEditor;
    if (!editor) return;
    // Asked before the window is destroyed, because destruction takes the focus away from it.
    bool hadFocus = GetFocus() == editor;
    // Cleared before the destruction, so the messages it causes no longer lead gridEditProc to
    // this registration.
    r->textEditor = nullptr;
    DestroyWindow(editor);
    TreeList_SetEditMode(r->grid, 0);
    if (hadFocus) SetFocus(r->grid);
}

// Stores the editor's text into the cell when it is acceptable; true when stored.
bool gridCommitEdit(GRID_REGISTRATION* r) {
    if (!r->textEditor) return false;
    char text[256];
    GetWindowTextA(r->textEditor, text, sizeof text);
    // The kind and the limits are asked anew from the source, so the check uses those that hold at
    // the time of the commit.
    GRID_VALUE v = CellOf(r, r->editRow, r->editColumn);
    std::string shown = text;
    if (IsNumber(v.kind)) {
        double number;
        if (!ParseNumber(v.kind, text, &number)) {
            Refuse(r, "Invalid for number");
            return false;
        }
        // Both limits are allowed values: with 0 and 100, a typed 100 is stored, while 100.5 in a
        // float cell is refused with "0.00 ... 100.00".
        if (number < v.minimum || number > v.maximum) {
            char limits[128];
            snprintf(limits, sizeof limits, "%.2f ... %.2f", v.minimum, v.maximum);
            Refuse(r, limits);
            return false;
        }
        // The cell gets the number in its own format and not as typed, so "3,14159" shows as 3.14
        // with precision 2.
        shown = FormatNumber(v.kind, v.width, v.precision, number);
    }
    HWND editor = r->textEditor;
    r->textEditor = nullptr;
    DestroyWindow(editor);
    SetCellText(r->grid, r->editRow, r->editColumn, shown.c_str());
    TreeList_SetEditMode(r->grid, 0);
    // Sent after the cell has its new text and the editor is gone, so the dialog's handler already
    // finds the finished state in the grid.
    SendMessageA(r->dialog, WM_COMMAND, MAKEWPARAM(r->controlId, GRID_NOTIFY_EDITED), 0);
    return true;
}

LRESULT CALLBACK gridEditProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam) {
    GRID_REGISTRATION* r = ByEditor(editor);
    // The editor may be destroyed in here, so the key is answered with 0 and not passed to the
    // previous procedure.
    if (r && message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        editBusy = true;
        if (wParam == VK_RETURN) gridCommitEdit(r);
        else gridCancelEdit(r);
        editBusy = false;
        return 0;
    }
    // After a refused Enter the editor is still open when the matching WM_CHAR arrives, which
    // would put a line break into the multiline edit.
    if (r && message == WM_CHAR && (wParam == '\r' || wParam == 27)) return 0;
    if (r && message == WM_KILLFOCUS && !editBusy) {
        // Leaving the editor stores an acceptable value; a refused one is dropped.
        editBusy = true;
        // The edit control handles the loss of focus first, while its window still exists; the
        // commit or cancel below destroys it.
        LRESULT result = CallWindowProcA(editPrevious, editor, message, wParam, lParam);
        if (!gridCommitEdit(r)) gridCancelEdit(r);
        editBusy = false;
        return result;
    }
    return CallWindowProcA(editPrevious, editor, message, wParam, lParam);
}

// Opens the text editor over a text or number cell the source lets edit, with the cell's text
// selected or with the character typed; true when it opened.
bool gridBeginEdit(GRID_REGISTRATION* r, int row, int column, char typed) {
    if (r->textEditor) return false;
    GRID_VALUE v = CellOf(r, row, column);
    // A range test that relies on the order of the kinds, with GRID_KIND_TEXT as the lowest and
    // GRID_KIND_DOUBLE as the highest editable one.
    if (v.kind < GRID_KIND_TEXT || v.kind > GRID_KIND_DOUBLE) return false;
    // The source gets the last word on each cell, before anything changes on the screen.
    if (!Ask(r, GRID_REQ_MAY_EDIT, row, column, 0, &v)) return false;
    warnOnce = true;
    RECT rect;
    HWND parent;
    if (!PlaceEditor(r, row, column, &rect, &parent)) return false;
    HWND editor = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_BORDER | ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN,
                                  rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(1000 + 4 * column)), mainInstance, nullptr);
    if (!editor) {
        TreeList_SetEditMode(r->grid, 0);
        return false;
    }
    WNDPROC previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gridEditProc)));
    // Windows of the EDIT class start with the same procedure, so the one saved first serves each
    // later text editor.
    if (!editPrevious) editPrevious = previous;
    SendMessageA(editor, WM_SETFONT, reinterpret_cast<WPARAM>(currentFont), FALSE);
    r->textEditor = editor;
    r->editRow = row;
    r->editColumn = column;
    if (typed) {
        char start[2] = {typed, 0};
        SetWindowTextA(editor, start);
        // The caret goes behind the typed character, so the next keys continue the text instead of
        // replacing it.
        SendMessageA(editor, EM_SETSEL, 1, 1);
    } else {
        SetWindowTextA(editor, CellText(r->grid, row, column).c_str());
        SendMessageA(editor, EM_SETSEL, 0, -1);
    }
    ShowWindow(editor, SW_SHOW);
    SetFocus(editor);
    return true;
}

// Closes the choice editor, the parent's procedure given back; the chosen text goes into the
// cell when store is set.
void CloseChoice(GRID_REGISTRATION* r, bool store) {
    HWND editor = r->choiceEditor;
    if (!editor) return;
    // The choice is copied out first, since the combo box no longer exists when the cell is
    // written.
    std::string text;
    int selected = static_cast<int>(SendMessageA(editor, CB_GETCURSEL, 0, 0));
    // CB_GETLBTEXT takes no buffer size, so the length is checked beforehand: 255 characters and
    // the terminator just fit.
    if (selected >= 0 && SendMessageA(editor, CB_GETLBTEXTLEN, selected, 0) < 256) {
        char buffer[256] = "";
        SendMessageA(editor, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(buffer));
        text = buffer;
    }
    bool hadFocus = GetFocus() == editor;
    // The parent gets its own procedure back before the combo box is destroyed, so notifications
    // during the destruction bypass gridChoiceParentProc.
    if (r->choiceParent && choiceParentPrevious)
        SetWindowLongPtrA(r->choiceParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(choiceParentPrevious));
    r->choiceEditor = nullptr;
    r->choiceParent = nullptr;
    DestroyWindow(editor);
    if (store && selected >= 0) SetCellText(r->grid, r->editRow, r->editColumn, text.c_str());
    TreeList_SetEditMode(r->grid, 0);
    if (!store && hadFocus) SetFocus(r->grid);
}

// Writes the chosen text into the cell and closes the choice editor.
void gridCommitChoice(GRID_REGISTRATION* r) { CloseChoice(r, true); }

// Closes the choice editor without writing; the grid gets the focus when the editor had it.
void gridCancelChoice(GRID_REGISTRATION* r) { CloseChoice(r, false); }

// A combo box notifies its parent, here a window supplied by the grid control and not the dialog.
// That parent is therefore subclassed while the drop-down is open, and a completed choice is
// translated into the dialog's GRID_NOTIFY_CHOSEN.
LRESULT CALLBACK gridChoiceParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELENDOK) {
        GRID_REGISTRATION* r = ByEditor(reinterpret_cast<HWND>(lParam));
        // Posted and not sent: the handling in gridNotify destroys the combo box, which must not
        // happen while it is still inside its own notification.
        if (r && r->choiceEditor)
            PostMessageA(r->dialog, WM_COMMAND, MAKEWPARAM(r->controlId, GRID_NOTIFY_CHOSEN), reinterpret_cast<LPARAM>(r->grid));
    }
    return CallWindowProcA(choiceParentPrevious, window, message, wParam, lParam);
}

// Opens the drop-down choice editor over a choice cell the source lets edit.
void gridBeginChoice(GRID_REGISTRATION* r, int row, int column) {
    if (r->choiceEditor) return;
    GRID_VALUE v = CellOf(r, row, column);
    if (v.kind != GRID_KIND_CHOICE || !Ask(r, GRID_REQ_MAY_EDIT, row, column, 0, &v)) return;
    RECT rect;
    HWND parent;
    if (!PlaceEditor(r, row, column, &rect, &parent)) return;
    // The source gives no count, so choices are asked for until it returns null; the bound of 1000
    // ends the loop for a source that never does.
    int count = 0;
    while (count < 1000 && ChoiceText(r, row, column, count)) ++count;
    // The height of a combo box includes its open list: three choices over a cell 20 pixels high
    // give 80 pixels.
    HWND editor = CreateWindowExA(0, "COMBOBOX", "",
                                  WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS,
                                  rect.left, rect.top, rect.right - rect.left, (count + 1) * (rect.bottom - rect.top),
                                  parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(1000 + 4 * column)), mainInstance,
                                  nullptr);
    if (!editor) {
        TreeList_SetEditMode(r->grid, 0);
        return;
    }
    WNDPROC previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gridChoiceParentProc)));
    // Saved once and used for each choice parent, so these windows have to share one window
    // procedure.
    if (!choiceParentPrevious) choiceParentPrevious = previous;
    SendMessageA(editor, WM_SETFONT, reinterpret_cast<WPARAM>(currentFont), FALSE);
    std::string present = CellText(r->grid, row, column);
    for (int n = 0; n < count; ++n) {
        const char* text = ChoiceText(r, row, column, n);
        SendMessageA(editor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // The list is not sorted, so n is also the index in the box. When no entry equals the
        // cell's text nothing is selected, and closing without a choice leaves the cell alone.
        if (present == text) SendMessageA(editor, CB_SETCURSEL, n, 0);
    }
    r->choiceEditor = editor;
    r->choiceParent = parent;
    r->editRow = row;
    r->editColumn = column;
    ShowWindow(editor, SW_SHOW);
    SendMessageA(editor, CB_SHOWDROPDOWN, TRUE, 0);
    SetFocus(editor);
}

// A check cell's state is its picture: CheckOn and CheckOff swapped.
void gridToggleCheck(GRID_REGISTRATION* r, int row, int column) {
    GRID_CELL_ATTR attr{};
    attr.version = TREELIST_CELL_ATTR_VERSION;
    attr.row = row;
    attr.column = column;
    // The present attributes are read first, so that writing them back changes the picture and
    // nothing else.
    TreeList_GetCellAttr(r->grid, &attr);
    // Any picture other than checkOff counts as on and becomes checkOff.
    attr.picture = attr.picture == checkOff ? checkOn : checkOff;
    TreeList_SetCellAttr(r->grid, &attr);
}

// A click on a column's title goes to the source with that column.
void gridTitleClicked(GRID_REGISTRATION* r) {
    Ask(r, GRID_REQ_TITLE_CLICK, 0, TreeList_GetClickedColumn(r->grid), 0, nullptr);
}

// Loaded once and kept, because a check cell's state is recognised by comparing its picture with
// these very handles.
void LoadPictures() {
    if (!checkOn) checkOn = LoadBitmapA(mainInstance, "CheckOn");
    if (!checkOff) checkOff = LoadBitmapA(mainInstance, "CheckOff");
    if (!combo) combo = LoadBitmapA(mainInstance, "Combo");
}

}  // namespace

GRID_REGISTRATION* gridFind(int key) {
    // Key 0 marks free records and would otherwise match the first of them.
    if (!key) return nullptr;
    for (GRID_REGISTRATION& r : registrations)
        if (r.key == key) return &r;
    return nullptr;
}

// 0 is the checked picture, 1 the unchecked one, and any other number the drop-down picture. They
// are null until the first gridSetup has loaded them.
HBITMAP gridPicture(int which) { return which == 0 ? checkOn : which == 1 ? checkOff : combo; }

// Gives an empty string and not null when there is no value or the kind is not a number.
const char* gridFormatValue(const GRID_VALUE* v) {
    formatBuffer[0] = 0;
    if (!v || !v->value || !IsNumber(v->kind)) return formatBuffer;
    return FormatNumber(v->kind, v->width, v->precision, LoadNumber(*v));
}

// Serves grids set up without a source. It answers 0 to cell requests, so RowExists fails at row 0
// and gridFill leaves the grid empty under the titles "Header #0", "Header #1" and so on.
INT_PTR gridDefaultSource(int, int request, int, int column, int, void* pointer) {
    switch (request) {
    case GRID_REQ_COLUMN:
        snprintf(defaultTitle, sizeof defaultTitle, "Header #%d", column);
        if (pointer) static_cast<GRID_COLUMN*>(pointer)->title = defaultTitle;
        return 0;
    case GRID_REQ_CELL:
        if (pointer) {
            static_cast<GRID_VALUE*>(pointer)->kind = GRID_KIND_NONE;
            static_cast<GRID_VALUE*>(pointer)->text = "Not Set";
        }
        return 0;
    case GRID_REQ_FONT:
        // A font already set by an earlier grid is reused. Otherwise 10-point Arial is made: at 96
        // dots per inch, 10 * 96 / 72 rounds to 13, and the minus sign asks for character height
        // instead of cell height.
        if (!currentFont) {
            HDC screen = GetDC(nullptr);
            int height = -MulDiv(10, GetDeviceCaps(screen, LOGPIXELSY), 72);
            ReleaseDC(nullptr, screen);
            currentFont = CreateFontA(height, 0, 0, 0, 400, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        }
        return reinterpret_cast<INT_PTR>(currentFont);
    case GRID_REQ_PICTURE:
        if (!defaultPicture) defaultPicture = combo;
        return reinterpret_cast<INT_PTR>(defaultPicture);
    default: return 0;
    }
}

// Checks everything before the record is written, so a failure leaves the registrations as they
// were. 0 is success; 1 to 5 are a zero key, no dialog, no control identifier, a column count
// outside 1 to 20, and a control not found in the dialog; -1 is a key already in use and -2 means
// no free record.
int gridSetup(int key, HWND dialog, int controlId, GRID_SOURCE source, int columnCount) {
    if (!key) return 1;
    GRID_REGISTRATION* free = nullptr;
    // Runs on after finding a free record, because the key may be in use further along.
    for (GRID_REGISTRATION& r : registrations) {
        if (r.key == key) return -1;
        if (!r.key && !free) free = &r;
    }
    if (!free) return -2;
    if (!dialog) return 2;
    if (!controlId) return 3;
    if (columnCount < 1 || columnCount > kMaxColumns) return 4;
    HWND grid = GetDlgItem(dialog, controlId);
    if (!grid) return 5;
    *free = GRID_REGISTRATION{};
    free->dialog = dialog;
    free->controlId = controlId;
    free->grid = grid;
    free->columnCount = columnCount;
    free->source = source ? source : gridDefaultSource;
    free->key = key;
    GRID_REGISTRATION* r = free;
    // Has to come before the picture request below, which gridDefaultSource answers with the combo
    // bitmap.
    LoadPictures();

    TreeList_SetSelectionStyle(grid, 1);
    GRID_CELL_ATTR every{};
    every.version = TREELIST_CELL_ATTR_VERSION;
    every.row = every.column = -1;
    every.picture = reinterpret_cast<HBITMAP>(Ask(r, GRID_REQ_PICTURE, 0, 0, 0, nullptr));
    TreeList_SetCellAttr(grid, &every);
    TreeList_SetGridLines(grid, 2);
    TreeList_SetTreeLines(grid, 0);
    TreeList_SetRowHeight(grid, -3);
    TreeList_SetShowTitles(grid, TRUE);
    TreeList_SetFullRowSelect(grid, TRUE);
    TreeList_SetShowSelectionAlways(grid, TRUE);
    TreeList_SetButtons(grid, 0);
    TreeList_SetCellSelection(grid, TRUE);
    TreeList_SetVerticalScrollBar(grid, 1);

    for (int c = 0; c < columnCount; ++c) {
        GRID_COLUMN& column = workColumns[c];
        column = ColumnTemplate();
        // Row 0 speaks for the whole column: choices and numbers are aligned to the right. The
        // source sees the record afterwards, in GRID_REQ_COLUMN, and can still change that.
        GRID_VALUE v = CellOf(r, 0, c);
        if (v.kind == GRID_KIND_CHOICE || IsNumber(v.kind)) column.format = TREELIST_FORMAT_RIGHT;
        column.number = c;
        Ask(r, GRID_REQ_COLUMN, 0, c, 0, &column);
        // Copied at once, because a source may build each title in the same buffer, as
        // gridDefaultSource does. Titles are cut to 79 characters.
        snprintf(workTitles[c], kTitleSize, "%s", column.title ? column.title : "");
        column.title = workTitles[c];
    }
    TreeList_SetColumns(grid, columnCount, workColumns);

    TreeList_SetTitleLines(grid, 1);
    TreeList_SetCellMargin(grid, 5);
    TreeList_SetMaxLevel(grid, 64);
    TreeList_SetTabText(grid, "    ");
    TreeList_SetTextLimit(grid, 128);
    TreeList_SetCurrentFrame(grid, 2, -1);

    TREELIST_COLORS colors{};
    // Read first so that entries not set below keep their colours. The colour numbers count from
    // 1, hence the - 1.
    TreeList_GetColors(grid, &colors);
    colors.entry[TREELIST_COLOR_HLINES - 1] = TREELIST_SYSCOLOR(COLOR_BTNSHADOW);
    colors.entry[TREELIST_COLOR_VLINES - 1] = TREELIST_SYSCOLOR(COLOR_BTNSHADOW);
    colors.entry[TREELIST_COLOR_CURRENT - 1] = TREELIST_SYSCOLOR(COLOR_INFOBK);
    colors.entry[TREELIST_COLOR_CURRENT_NOFOCUS - 1] = TREELIST_SYSCOLOR(COLOR_INFOBK);
    TreeList_SetColors(grid, &colors);

    // A source that answers 0 gets the stock font. The result is also kept for the editors, which
    // are created later.
    HFONT font = reinterpret_cast<HFONT>(Ask(r, GRID_REQ_FONT, 0, 0, 0, nullptr));
    if (!font) font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    SendMessageA(grid, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    currentFont = font;
    return 0;
}

// Releases the record and leaves the control with its rows alone; 1 means the key was not
// registered.
int gridUnregister(int key) {
    GRID_REGISTRATION* r = gridFind(key);
    if (!r) return 1;
    *r = GRID_REGISTRATION{};
    return 0;
}

// Whether the source has a row.
bool RowExists(GRID_REGISTRATION* r, int row) {
    GRID_VALUE probe{};
    // Column -1 asks about the row as a whole. A source has to answer 0 after its last row, since
    // this is how gridFill finds the end.
    return Ask(r, GRID_REQ_CELL, row, -1, 0, &probe) != 0;
}

int gridFill(int key) {
    GRID_REGISTRATION* r = gridFind(key);
    if (!r) return -1;
    TreeList_DeleteAllRows(r->grid);
    for (int row = 0; RowExists(r, row); ++row) {
        // Cells are written at the control's row and asked for by the source's row. The grid was
        // emptied before, so both count up together, and gridReadValues relies on that by using
        // one number for both.
        int at = TreeList_AddRow(r->grid, "");
        if (at < 0) break;
        for (int c = 0; c < r->columnCount; ++c) {
            INT_PTR answer = 0;
            GRID_VALUE v = CellOf(r, row, c, &answer);
            // An answer of 0 leaves this cell blank, and the remaining columns are still filled.
            if (!answer) continue;
            GRID_CELL_ATTR attr{};
            attr.version = TREELIST_CELL_ATTR_VERSION;
            attr.row = at;
            attr.column = c;
            TreeList_GetCellAttr(r->grid, &attr);
            attr.data = reinterpret_cast<LPARAM>(v.value);
            const char* text = nullptr;
            switch (v.kind) {
            case GRID_KIND_CHECK:
                // The value is a single byte; a cell without a value shows as unchecked.
                attr.picture = v.value && *static_cast<const char*>(v.value) ? checkOn : checkOff;
                attr.pictureAlign = TREELIST_PICTURE_LEFT;
                text = v.text;
                break;
            case GRID_KIND_CHOICE:
                attr.picture = combo;
                attr.pictureAlign = TREELIST_PICTURE_RIGHT;
                // The source's own text comes first. Without one, the stored 32-bit value is the
                // number of the choice, so a value of 2 shows the text the source gives for choice
                // 2.
                text = v.text ? v.text : v.value ? ChoiceText(r, row, c, LoadPacked<int32_t>(v.value)) : nullptr;
                break;
            case GRID_KIND_TEXT: text = static_cast<const char*>(v.value); break;
            case GRID_KIND_NONE: break;
            default: text = gridFormatValue(&v); break;
            }
            TreeList_SetCellAttr(r->grid, &attr);
            if (text) SetCellText(r->grid, at, c, text);
        }
    }
    TreeList_SetTopRow(r->grid, TreeList_GetTopRow(r->grid));
    return 0;
}

int gridReadValues(int key) {
    GRID_REGISTRATION* r = gridFind(key);
    if (!r) return -1;
    // Stops at the shorter of the two, so neither a row missing in the grid nor one unknown to the
    // source is touched.
    for (int row = 0; row < TreeList_GetRowCount(r->grid) && RowExists(r, row); ++row) {
        for (int c = 0; c < r->columnCount; ++c) {
            INT_PTR answer = 0;
            GRID_VALUE v = CellOf(r, row, c, &answer);
            if (!answer || !v.value) continue;
            GRID_CELL_ATTR attr{};
            attr.version = TREELIST_CELL_ATTR_VERSION;
            attr.row = row;
            attr.column = c;
            TreeList_GetCellAttr(r->grid, &attr);
            std::string text = CellText(r->grid, row, c);
            if (v.kind == GRID_KIND_CHECK) {
                // The picture is the cell's state; with neither of the two pictures the byte keeps
                // its value.
                if (attr.picture == checkOff) *static_cast<char*>(v.value) = 0;
                else if (attr.picture == checkOn) *static_cast<char*>(v.value) = 1;
            } else if (v.kind == GRID_KIND_CHOICE) {
                for (int n = 0; n < 1000; ++n) {
                    const char* choice = ChoiceText(r, row, c, n);
                    if (!choice) break;
                    // Turns the text back into the number of the choice. The search goes on after
                    // a match, so of equal texts the last one counts; without a match the stored
                    // number stays.
                    if (text == choice) StorePacked<int32_t>(v.value, n);
                }
            } else if (v.kind == GRID_KIND_TEXT) {
                // Without this test a width of 0 would pass on a length of -1.
                if (v.width >= 1) gwmakesz(static_cast<char*>(v.value), const_cast<char*>(text.c_str()), v.width - 1);
            } else if (IsNumber(v.kind)) {
                // The number comes from the text shown, so 3.14159 displayed with precision 2 is
                // stored back as 3.14. Text that is no number leaves the old value, and the limits
                // are not checked again here.
                double number;
                if (ParseNumber(v.kind, text.c_str(), &number)) StoreNumber(v, number);
            }
        }
    }
    return 0;
}

LRESULT gridNotify(HWND dialog, UINT, WPARAM wParam, LPARAM lParam) {
    GRID_REGISTRATION* r = ByDialog(dialog, LOWORD(wParam));
    if (!r) return 0;
    HWND grid = r->grid;
    int row = TreeList_GetCurrentRow(grid), column = TreeList_GetCurrentColumn(grid);
    switch (HIWORD(wParam)) {
    // gridCommitEdit has already closed its editor when it sends this, so the text cancel finds
    // nothing to do and a drop-down still open is closed without storing.
    case GRID_NOTIFY_EDITED:
        gridCancelEdit(r);
        gridCancelChoice(r);
        TreeList_SetCurrentRow(grid, r->editRow);
        return 0;
    // Posted by gridChoiceParentProc. The text commit returns at once when no text editor is open.
    case GRID_NOTIFY_CHOSEN:
        gridCommitEdit(r);
        gridCommitChoice(r);
        return 0;
    case TREELIST_NOTIFY_TOGGLE_KEY:
    case TREELIST_NOTIFY_TOGGLE_CLICK:
        if (TreeList_IsRowSelected(grid, row)) TreeList_DeselectRow(grid, row, TRUE);
        else TreeList_SelectRow(grid, row, TRUE, GetKeyState(VK_CONTROL) < 0 ? 0x8000 : 0);
        return 0;
    case TREELIST_NOTIFY_TITLE_CLICK: gridTitleClicked(r); return 0;
    case TREELIST_NOTIFY_CELL_DBLCLK: {
        int hitRow, hitColumn;
        if (!TreeList_GetMouseCell(grid, &hitRow, &hitColumn) || hitColumn < 0) return 0;
        // Both are tried, since each checks the cell's kind itself and does nothing for one that
        // is not its own.
        gridBeginEdit(r, hitRow, hitColumn, 0);
        gridBeginChoice(r, hitRow, hitColumn);
        return 0;
    }
    case TREELIST_NOTIFY_ACTIVATE:
        if (row < 0) return 0;
        gridBeginEdit(r, row, column, 0);
        gridBeginChoice(r, row, column);
        return 0;
    case TREELIST_NOTIFY_RESIZED: {
        // Taken before the column settings change, so that the same row can be brought back into
        // view afterwards.
        int anchor = TreeList_GetAnchorRow(grid);
        TreeList_SetMinColumnWidth(grid, 20);
        TreeList_SetLastColumnFills(grid, TRUE);
        if (anchor >= 0) TreeList_EnsureVisible(grid, anchor);
        return 0;
    }
    case TREELIST_NOTIFY_PICTURE_CLICK:
    case TREELIST_NOTIFY_DROPDOWN_KEY: {
        if (row < 0) return 0;
        // The kind is taken from row 0, as in gridSetup, so a column is expected to hold one kind
        // throughout.
        GRID_VALUE v = CellOf(r, 0, column);
        if (v.kind == GRID_KIND_CHECK) gridToggleCheck(r, row, column);
        else if (v.kind == GRID_KIND_CHOICE) gridBeginChoice(r, row, column);
        return 0;
    }
    // Shifted by one, so that row 0 gives 1 and a current row of -1 gives 0.
    case TREELIST_NOTIFY_ROW_CHANGED: return TreeList_GetCurrentRow(reinterpret_cast<HWND>(lParam)) + 1;
    default: return 0;
    }
}

int gridEditByKey(int, WPARAM wParam) {
    // Gives the unshifted character, with letters as capitals, and the mask drops the mark of a
    // dead key. Keys that type nothing give 0 and fail the range test.
    UINT ch = MapVirtualKeyA(LOWORD(wParam), kVirtualKeyToChar) & 0xFFFF;
    if (ch < 32 || ch >= 128) return -1;
    HWND focus = GetFocus();
    for (GRID_REGISTRATION& r : registrations) {
        // The grid itself must have the focus; while an editor is open the focus is there, and its
        // keys are left alone.
        if (!r.key || r.grid != focus) continue;
        int row = TreeList_GetCurrentRow(r.grid);
        if (row < 0) return -1;
        // -2 reports that the key opened the editor and became its first character; -1 that it was
        // not used.
        return gridBeginEdit(&r, row, TreeList_GetCurrentColumn(r.grid), static_cast<char>(ch)) ? -2 : -1;
    }
    return -1;
}

// Works on the control directly and needs no registration. Returns the new row's number, -1 when
// the dialog has no such control, or -2 when the row could not be added.
int gridAddRow(HWND dialog, int controlId, const char* text, LPARAM first, LPARAM second) {
    HWND grid = GetDlgItem(dialog, controlId);
    if (!grid) return -1;
    int row = TreeList_AddRow(grid, text);
    if (row < 0) return -2;
    TreeList_SetRowData(grid, row, first);
    TreeList_SetRowLevel(grid, row, second);
    return row;
}
