// Run-time menus built from RUNTIMEMENU tables, the recent-file splice and the context-menu call
// (see gwmenu.h).
#include "PLib/gwmenu.h"

#include "PLib/PDebug.h"
#include "PLib/Registry.h"
#include "PLib/gwstate.h"

#include <cstdio>

namespace {

// Turns a flat table of records into a Windows menu tree. MenuBuild walks the table with one
// shared position, next; Level calls itself for a popup record and returns at the matching end
// record. The first error ends the walk, and Menu_Create then destroys what was built.
// Menu_SetItemFlag writes the state into the table as well as the live menu, so a later
// Menu_UpdateWindowsMenu rebuilds with it.
constexpr int kRecentItemField = 268;  // bytes of a recent-file item's text
int recentFiles = 8;                   // the number of recent files a build lists

// One build: the table walked record by record, the error met, and how many hidden popups
// enclose the record being built.
struct MenuBuild {
    HTEXTAPI texts;
    const RUNTIMEMENU* table;
    size_t next = 0;
    // 0 while all goes well; -1 for a popup without its end record, -2 for a popup, -3 for a
    // separator and -4 for another item that could not be inserted, 1 for a bitmap item, which is
    // not built.
    int error = 0;
    int hiddenDepth = 0;

    // The record's own text wins over the numbered one; a number without a text gives an empty
    // caption.
    const char* TextOf(const RUNTIMEMENU& r) const {
        if (r.text) return r.text;
        const char* text = TextAPI_Str(texts, r.textNumber);
        return text ? text : "";
    }

    // Inserts an item at the end of menu (position *count); sets error on failure.
    bool Insert(HMENU menu, UINT* count, MENUITEMINFOA* item, int failure) {
        item->cbSize = sizeof *item;
        if (!InsertMenuItemA(menu, *count, TRUE, item)) {
            error = failure;
            return false;
        }
        ++*count;
        return true;
    }

    bool Separator(HMENU menu, UINT* count) {
        MENUITEMINFOA item{};
        item.fMask = MIIM_TYPE;
        item.fType = MFT_SEPARATOR;
        return Insert(menu, count, &item, -3);
    }

    void RecentFiles(HMENU menu, UINT* count, const RUNTIMEMENU& r, bool hidden) {
        for (int i = 1; i <= recentFiles; ++i) {
            char name[40];
            std::snprintf(name, sizeof name, "Recent File List\\File%d", i);
            const char* file = Reg_GetStringAtt(nullptr, name, "");
            // The list ends at the first empty entry, so a File3 behind a missing File2 is not
            // shown.
            if (!file || !*file) return;
            if (hidden) continue;
            if (i == 1 && !Separator(menu, count)) return;
            char text[kRecentItemField];
            std::snprintf(text, sizeof text, "&%d : %s", i, file);
            MENUITEMINFOA item{};
            item.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
            item.fType = MFT_STRING;
            // The files take consecutive commands from the record's own: with 100, File1 gets 100
            // and File8 gets 107. Other items must stay out of that range, up to the longest list.
            item.wID = r.command + static_cast<UINT>(i) - 1;
            item.dwItemData = item.wID;
            item.dwTypeData = text;
            if (!Insert(menu, count, &item, -4)) return;
        }
    }

    // Builds the records from next into menu (created when its first record is built) until the
    // end of its level: RUNTIMEMENU_ENDPOPUP for a popup, RUNTIMEMENU_END for the menu bar.
    void Level(HMENU* menu, bool popup) {
        UINT count = 0;
        for (;;) {
            const RUNTIMEMENU& r = table[next];
            if (r.type == RUNTIMEMENU_END) {
                if (popup) error = -1;
                return;
            }
            ++next;
            if (r.type == RUNTIMEMENU_ENDPOPUP) {
                if (popup) return;
                continue;
            }
            if (!*menu) *menu = popup ? CreatePopupMenu() : CreateMenu();
            const bool hidden = hiddenDepth > 0 || (r.state & RUNTIMEMENU_HIDDEN);
            if (r.type == RUNTIMEMENU_FILELIST) {
                RecentFiles(*menu, &count, r, hidden);
            } else if (r.type & MF_POPUP) {
                HMENU sub = nullptr;
                if (hidden) ++hiddenDepth;
                // Even a hidden popup is walked, to move next past its records; hiddenDepth keeps
                // its items from being inserted.
                Level(&sub, true);
                if (hidden) --hiddenDepth;
                if (error || hidden) {
                    // No menu owns sub yet, so destroying the outer menu would not reach it.
                    if (sub) DestroyMenu(sub);
                    if (error) return;
                    continue;
                }
                MENUITEMINFOA item{};
                item.fMask = MIIM_TYPE | MIIM_SUBMENU;
                item.fType = r.type & ~static_cast<UINT>(MF_POPUP);
                item.hSubMenu = sub;
                item.dwTypeData = const_cast<char*>(TextOf(r));
                if (!Insert(*menu, &count, &item, -2)) {
                    if (sub) DestroyMenu(sub);
                    return;
                }
            } else if (r.type & MF_SEPARATOR) {
                if (!hidden) Separator(*menu, &count);
            } else if (r.type & MF_BITMAP) {
                error = 1;
            } else if (!hidden) {
                MENUITEMINFOA item{};
                item.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
                item.fType = r.type;
                item.fState = r.type | ((r.state & RUNTIMEMENU_GRAYED) ? MFS_GRAYED : 0u) |
                              ((r.state & RUNTIMEMENU_CHECKED) ? MFS_CHECKED : 0u);
                item.wID = r.command;
                item.dwItemData = r.command;
                item.dwTypeData = const_cast<char*>(TextOf(r));
                Insert(*menu, &count, &item, -4);
            }
            if (error) return;
        }
    }
};

}  // namespace

HMENU Menu_Create(HTEXTAPI texts, RUNTIMEMENU* table) {
    if (!table || table[0].type == RUNTIMEMENU_END) return nullptr;
    MenuBuild build{texts, table};
    HMENU menu = nullptr;
    build.Level(&menu, false);
    if (build.error) {
        if (menu) DestroyMenu(menu);
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PRunTimeMenu: Menu_Create(): error %d", build.error));
        return nullptr;
    }
    return menu;
}

int Menu_UpdateWindowsMenu(HWND window, HTEXTAPI texts, RUNTIMEMENU* table) {
    // The new menu is built first, so a failed build leaves the window with its old one. SetMenu
    // does not destroy the menu it replaces, hence the DestroyMenu after the swap.
    HMENU menu = Menu_Create(texts, table);
    if (!menu) return 0;
    HMENU old = GetMenu(window);
    SetMenu(window, menu);
    if (old) DestroyMenu(old);
    DrawMenuBar(window);
    return 1;
}

int Menu_SetItemFlag(HWND window, int, RUNTIMEMENU* table, UINT command, DWORD state) {
    if (window) {
        if (HMENU menu = GetMenu(window)) {
            // The live menu takes only the check mark and the graying; a change of
            // RUNTIMEMENU_HIDDEN shows at the next build.
            CheckMenuItem(menu, command, MF_BYCOMMAND | ((state & RUNTIMEMENU_CHECKED) ? MF_CHECKED : MF_UNCHECKED));
            EnableMenuItem(menu, command, MF_BYCOMMAND | ((state & RUNTIMEMENU_GRAYED) ? MF_GRAYED : MF_ENABLED));
        }
    }
    if (!table) return 0;
    for (RUNTIMEMENU* r = table; r->type != RUNTIMEMENU_END; ++r)
        if (r->command == command) {
            // The state is replaced as a whole, so flags left out are lost. Only the first record
            // with the command is changed.
            r->state = state;
            return 1;
        }
    return 0;
}

int Menu_SetMaxNFileList(int count) {
    const int previous = recentFiles;
    // A count outside 1 to 19 changes nothing, so 0 just asks for the current number. A new one
    // counts from the next build.
    if (count >= 1 && count <= 19) recentFiles = count;
    return previous;
}

BOOL gwpopupmenu(HMENU menu, int index, HWND dialog, int controlId) {
    POINT at{};
    RECT r;
    HWND control = dialog ? GetDlgItem(dialog, controlId) : nullptr;
    if (control && GetWindowRect(control, &r)) at = POINT{r.left, r.bottom};
    else GetCursorPos(&at);
    // Without TPM_RETURNCMD the result only tells success; the chosen command reaches the owner
    // window as WM_COMMAND.
    return TrackPopupMenu(GetSubMenu(menu, index), TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, dialog ? dialog : gw_hwnd,
                          nullptr);
}
