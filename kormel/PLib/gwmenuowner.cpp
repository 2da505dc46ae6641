// The owner-drawn menu painter (see gwmenu.h): items with an entry in a TEXTTABLE are measured
// and drawn in a menu font of its own, on the highlight or menu colour.
#include "PLib/gwmenu.h"

#include <wingdi.h>

#include <cstring>

namespace {

constexpr WORD kCheckMarkBitmap = 32760;  // the system's check-mark bitmap (OBM_CHECK)

// The painter's resources, made on first use and kept until ODMenu_Close.
HFONT menuFont = nullptr;
// Both brushes keep the system colour read when they were made, whereas Draw reads the text
// colours afresh for each item. A changed colour scheme reaches the brushes only after
// ODMenu_Close.
HBRUSH highlightBrush = nullptr;
HBRUSH menuBrush = nullptr;

// Runs at every message, so each handle is tested on its own: what exists is kept, and a creation
// that failed is tried again at the next message.
void MakeResources() {
    if (!menuFont) {
        LOGFONTA lf{};
        // A positive height asks for the character cell height, internal leading included, not the
        // bare character height.
        lf.lfHeight = GetSystemMetrics(SM_CYMENUSIZE);
        lf.lfCharSet = DEFAULT_CHARSET;
        std::strcpy(lf.lfFaceName, "Ms Sans Serif");
        menuFont = CreateFontIndirectA(&lf);
    }
    if (!highlightBrush) highlightBrush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
    if (!menuBrush) menuBrush = CreateSolidBrush(GetSysColor(COLOR_MENU));
}

bool TableEnd(const TEXTTABLE& e) { return e.id == 0 && e.textNumber == 0 && e.text == nullptr; }

// The entry whose identifier, taken as a 16-bit value, is the key (the table ends at an
// identifier of 0).
const TEXTTABLE* Entry(const TEXTTABLE* table, short key) {
    if (!table) return nullptr;
    // The first match wins. The end test looks at the whole identifier, the comparison only at its
    // low 16 bits, so an identifier stored as 65535 is found under key -1.
    for (const TEXTTABLE* e = table; e->id != 0 && !TableEnd(*e); ++e)
        if (static_cast<short>(e->id) == key) return e;
    return nullptr;
}

// A text pointer in the entry wins over its number. A null answer from the database becomes an
// empty string, so DrawTextA gets a valid pointer either way.
const char* EntryText(HTEXTAPI texts, const TEXTTABLE& e) {
    if (e.text) return e.text;
    const char* text = TextAPI_Str(texts, e.textNumber);
    return text ? text : "";
}

// Makes the items of one menu level that have a table entry owner-drawn, with their key as item
// data; popups are keyed from base down and descended into when they have an entry.
void MakeOwnerDrawn(HMENU menu, const TEXTTABLE* table, short base) {
    // Counts down at popups only, so plain items between them do not shift the keys. From base 0
    // the popups of the menu bar get -1, -2, -3.
    short key = base;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOA item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_TYPE | MIIM_ID | MIIM_SUBMENU;
        char text[256];
        item.dwTypeData = text;
        // Set anew for each item, because GetMenuItemInfoA overwrites cch with the length of the
        // text it found.
        item.cch = sizeof text;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &item)) continue;
        // Skipped before the key moves, so a popup shown as a bitmap uses up no number.
        if (item.fType & (MFT_SEPARATOR | MFT_BITMAP)) continue;
        short itemKey;
        // The key drops even when the table has no entry for this popup, so a popup's key depends
        // on the menu and not on which entries exist.
        if (item.hSubMenu) itemKey = --key;
        else itemKey = static_cast<short>(item.wID);
        // A popup without an entry also ends the descent: items below it stay as they are, even if
        // their commands are in the table.
        if (!Entry(table, itemKey)) continue;
        MENUITEMINFOA owner{};
        owner.cbSize = sizeof owner;
        owner.fMask = MIIM_TYPE | MIIM_DATA;
        owner.fType = item.fType | MFT_OWNERDRAW;
        // Widened with its sign, so that KeyOf gets the same negative key back when it cuts the
        // item data to 16 bits.
        owner.dwItemData = static_cast<ULONG_PTR>(static_cast<LONG_PTR>(itemKey));
        SetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &owner);
        // The popups below key -2 start from base -20 and get -21, -22; those below -21 get -211,
        // -212.
        if (item.hSubMenu) MakeOwnerDrawn(item.hSubMenu, table, static_cast<short>(itemKey * 10));
    }
}

short KeyOf(ULONG_PTR itemData) { return static_cast<short>(static_cast<LONG_PTR>(itemData)); }

bool Measure(HWND window, MEASUREITEMSTRUCT* m, HTEXTAPI texts, const TEXTTABLE* table) {
    if (m->CtlType != ODT_MENU) return false;
    const TEXTTABLE* entry = Entry(table, KeyOf(m->itemData));
    if (!entry) return false;
    // The measure message brings no device context, so the window's own is borrowed. The menu font
    // must be selected in it, or the width would not fit what Draw puts out.
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, menuFont);
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT only fills r with the size of the text and draws nothing.
    DrawTextA(dc, EntryText(texts, *entry), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_EXTERNALLEADING);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    m->itemWidth = static_cast<UINT>(r.right - r.left + 1);
    m->itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENU));
    return true;
}

bool Draw(const DRAWITEMSTRUCT* d, HTEXTAPI texts, const TEXTTABLE* table) {
    if (d->CtlType != ODT_MENU) return false;
    const TEXTTABLE* entry = Entry(table, KeyOf(d->itemData));
    if (!entry) return false;
    HDC dc = d->hDC;
    // The saved state brings back font, colours and background mode together. It also takes
    // menuFont out of the context, which must happen before ODMenu_Close deletes the font.
    const int saved = SaveDC(dc);
    const bool selected = (d->itemState & ODS_SELECTED) != 0;
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    RECT r = d->rcItem;
    FillRect(dc, &r, selected ? highlightBrush : menuBrush);
    SelectObject(dc, menuFont);
    SetBkMode(dc, TRANSPARENT);
    RECT text = r;
    // Every item leaves the width of a check mark free, so texts line up whether checked or not.
    text.left += GetSystemMetrics(SM_CXMENUCHECK);
    DrawTextA(dc, EntryText(texts, *entry), -1, &text, DT_SINGLELINE | DT_VCENTER);
    if (d->itemState & ODS_CHECKED) {
        if (HBITMAP check = LoadBitmapA(nullptr, MAKEINTRESOURCEA(kCheckMarkBitmap))) {
            HDC source = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(source, check);
            // From a monochrome bitmap the copy takes the text and background colours set above,
            // so the mark follows the selection like the text.
            BitBlt(dc, r.left, r.top, GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK), source, 0, 0,
                   SRCCOPY);
            // A bitmap cannot be deleted while it is selected in a device context, so the old one
            // goes back first.
            SelectObject(source, old);
            DeleteDC(source);
            DeleteObject(check);
        }
    }
    RestoreDC(dc, saved);
    return true;
}

}  // namespace

int ODMenu_HandleMsg(HWND window, UINT message, WPARAM, LPARAM lParam, HTEXTAPI texts, const TEXTTABLE* table,
                     LRESULT* result) {
    // Comes before the switch, so any message makes missing resources. Call ODMenu_Close after the
    // last message, or they are made again and remain.
    MakeResources();
    bool handled = false;
    switch (message) {
    case WM_CREATE:
        if (HMENU menu = GetMenu(window)) {
            TextAPI_MenuTexts(texts, menu, table);
            // Needs the menu to be attached already; a menu installed later is not converted here.
            // The 0 returned lets the window procedure go on with its own WM_CREATE work.
            if (table) MakeOwnerDrawn(menu, table, 0);
        }
        return 0;
    case WM_MEASUREITEM: handled = lParam && Measure(window, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam), texts, table); break;
    case WM_DRAWITEM: handled = lParam && Draw(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), texts, table); break;
    default: return 0;
    }
    if (!handled) return 0;
    // The value a window procedure returns for a measure or draw message it has processed.
    if (result) *result = 1;
    return 1;
}

void ODMenu_Close() {
    if (menuFont) DeleteObject(menuFont);
    if (highlightBrush) DeleteObject(highlightBrush);
    if (menuBrush) DeleteObject(menuBrush);
    // Cleared handles let MakeResources start again and leave a second close nothing to delete.
    menuFont = nullptr;
    highlightBrush = nullptr;
    menuBrush = nullptr;
}
