// Menus: menu bars and popup menus as handles into a table (a stale handle is refused), their
// items (texts, commands, states, submenus, item data, owner-drawn and bitmap items), menus
// loaded from MENU and MENUEX templates, TrackPopupMenu (the menu shown as a popup window, worked
// by a person or, headless, answered by the test's popup hook), and ChooseMenuCommand, which
// works a window's menu bar as a person would.
#include "user32/user32_internal.h"

#include <cstddef>
#include <cstring>

namespace winport {
namespace user32 {

namespace {

// The record behind one menu handle. The table and running calls share it through shared_ptr, so a
// menu destroyed during a call stays allocated until that call lets go of it.
struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

// Guards the handle table and the handle counter. It is not recursive, so code holding it must not
// call Get, NewMenu or DestroyMenuTree. The items inside a Menu are read and changed after the
// lock has been released.
std::mutex menuLock;
std::map<HMENU, std::shared_ptr<Menu>>& Menus() {
    static std::map<HMENU, std::shared_ptr<Menu>> menus;
    return menus;
}
// The next handle value. It rises by 0x10 for each menu (0x30000, 0x30010, 0x30020) and destroyed
// values are not handed out again, which is how a stale handle is told from a live one.
uintptr_t nextMenu = 0x30000;

PopupMenuHook popupHook = nullptr;
void* popupContext = nullptr;

HMENU NewMenu(bool popup) {
    auto m = std::make_shared<Menu>();
    m->popup = popup;
    std::lock_guard<std::mutex> guard(menuLock);
    HMENU h = reinterpret_cast<HMENU>(nextMenu);
    nextMenu += 0x10;
    Menus()[h] = m;
    return h;
}

// Turns a handle into its record and sets the last error when the handle is null or stale. Callers
// that must leave the last error alone look in the table themselves, as IsMenu does.
std::shared_ptr<Menu> Get(HMENU menu) {
    std::lock_guard<std::mutex> guard(menuLock);
    auto it = Menus().find(menu);
    if (it == Menus().end()) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return nullptr;
    }
    return it->second;
}

// The menu and index of an item named by position or command.
bool Locate(HMENU menu, UINT item, bool byPosition, std::shared_ptr<Menu>* holder, size_t* index) {
    // A position refers to this menu alone, while a command is searched for through its submenus
    // too, so the holder can be a different menu from the one passed in. Callers must edit the
    // holder.
    if (byPosition) {
        std::shared_ptr<Menu> m = Get(menu);
        if (!m || item >= m->items.size()) return false;
        *holder = m;
        *index = item;
        return true;
    }
    // FindMenuCommand passes over separators and items that open a submenu, so those can be
    // reached by position but not by command.
    HMENU h;
    int position;
    if (!FindMenuCommand(menu, item, &h, &position)) return false;
    *holder = Get(h);
    *index = static_cast<size_t>(position);
    // The handle is looked up a second time because the search gives back a handle, and the caller
    // needs a reference that keeps the record alive.
    return *holder != nullptr;
}

// Builds an item from the older flag-style arguments. The one flags word is split into type bits
// and state bits, and the meaning of the text pointer depends on the type: a bitmap handle, the
// owner's item data, or a string to copy.
MenuItem FromFlags(UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuItem item;
    item.type = flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
    item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    // For a popup this holds the low 32 bits of the submenu handle, so searches by command must
    // skip items that have a submenu.
    item.id = static_cast<UINT>(idOrPopup);
    if (flags & MF_POPUP) {
        item.sub = reinterpret_cast<HMENU>(idOrPopup);
        if (std::shared_ptr<Menu> sub = Get(item.sub)) sub->popup = true;
    }
    if (flags & MF_BITMAP)
        item.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(text));
    else if (flags & MF_OWNERDRAW)
        item.data = reinterpret_cast<ULONG_PTR>(text);
    else if (!(flags & MF_SEPARATOR) && text)
        item.text = text;
    return item;
}

// Accepts the shorter structure that ends before hbmpItem as well as the full one. Code that
// touches hbmpItem must therefore check for the full size first.
bool InfoSizeOk(UINT size) { return size >= offsetof(MENUITEMINFOA, hbmpItem) && size <= sizeof(MENUITEMINFOA); }

// Copies just the fields named in the mask, so the same routine fills a new item and updates part
// of an existing one. Fields outside the mask keep their values.
void ApplyInfo(MenuItem* item, const MENUITEMINFOA* info) {
    UINT mask = info->fMask;
    // MIIM_TYPE is the older combined request: dwTypeData is read according to fType, as a bitmap
    // handle or as text. MIIM_FTYPE and MIIM_STRING below set the type and the text separately.
    if (mask & MIIM_TYPE) {
        item->type = info->fType;
        if (info->fType & MFT_BITMAP)
            item->bitmap = reinterpret_cast<HBITMAP>(info->dwTypeData);
        else if (!(info->fType & (MFT_SEPARATOR | MFT_OWNERDRAW)))
            item->text = info->dwTypeData ? info->dwTypeData : "";
    }
    if (mask & MIIM_FTYPE) item->type = info->fType;
    if (mask & MIIM_STRING) item->text = info->dwTypeData ? info->dwTypeData : "";
    if (mask & MIIM_STATE) item->state = info->fState;
    if (mask & MIIM_ID) item->id = info->wID;
    // A null submenu handle is accepted here and simply detaches the submenu from the item.
    if (mask & MIIM_SUBMENU) {
        item->sub = info->hSubMenu;
        if (std::shared_ptr<Menu> sub = Get(item->sub)) sub->popup = true;
    }
    if (mask & MIIM_DATA) item->data = info->dwItemData;
    if (mask & MIIM_CHECKMARKS) {
        item->checked = info->hbmpChecked;
        item->unchecked = info->hbmpUnchecked;
    }
    // A caller with the shorter structure has no hbmpItem field, so reading it would go past the
    // end of the caller's memory.
    if ((mask & MIIM_BITMAP) && info->cbSize == sizeof(MENUITEMINFOA)) item->bitmap = info->hbmpItem;
}

bool Enabled(const MenuItem& item) { return !(item.state & (MF_GRAYED | MF_DISABLED)); }

// What a window hears when one of its popups opens: WM_INITMENUPOPUP, then for owner-drawn items
// WM_MEASUREITEM and WM_DRAWITEM.
void OpenPopup(HWND window, HMENU popup, int index, bool notify) {
    // The low word is the popup's position in its parent, and FALSE in the high word says that
    // this is not the window menu.
    if (notify) Send(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(index, FALSE));
    // The menu is looked up after the message because the handler may have filled, changed or
    // destroyed it, or destroyed the window.
    std::shared_ptr<Menu> m = Get(popup);
    if (!m || !Find(window)) return;
    // Works on a copy, since the measure and draw handlers can insert or delete items and would
    // invalidate a walk over the live vector.
    std::vector<MenuItem> items = m->items;
    int y = 0;
    HDC dc = nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!(items[i].type & MFT_OWNERDRAW)) continue;
        // The size starts at zero and the handler fills it in through the pointer. The program's
        // own item data goes along so that it can tell which item is meant.
        MEASUREITEMSTRUCT mi{ODT_MENU, 0, items[i].id, 0, 0, items[i].data};
        Send(window, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mi));
        if (!Find(window)) return;
        if (!dc) dc = GetDC(nullptr);
        DRAWITEMSTRUCT di{};
        di.CtlType = ODT_MENU;
        di.itemID = items[i].id;
        di.itemAction = ODA_DRAWENTIRE;
        di.itemState = ((items[i].state & MF_CHECKED) ? ODS_CHECKED : 0) | ((items[i].state & MF_GRAYED) ? ODS_GRAYED : 0) |
                       ((items[i].state & MF_DISABLED) ? ODS_DISABLED : 0);
        // For menus this field carries the menu handle instead of a window handle.
        di.hwndItem = reinterpret_cast<HWND>(popup);
        di.hDC = dc;
        // Owner-drawn items are stacked from the top by their measured heights. With heights 20
        // and 18 the first spans 0 to 20 and the second 20 to 38. Other items take no room in this
        // layout.
        di.rcItem = {0, y, static_cast<LONG>(mi.itemWidth), y + static_cast<LONG>(mi.itemHeight)};
        di.itemData = items[i].data;
        y += static_cast<int>(mi.itemHeight);
        Send(window, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&di));
        if (!Find(window)) break;
    }
    if (dc) ReleaseDC(nullptr, dc);
}

// Finds the chain of popups from `menu` down to the one that holds `command`.
bool PathTo(HMENU menu, UINT command, std::vector<std::pair<HMENU, int>>* path) {
    // Depth-first search that records the popups to open on the way. For a command in a popup at
    // position 3 of a menu at position 0 of the bar, the path is that menu with 0, then the popup
    // with 3. A command directly on the bar gives an empty path.
    std::shared_ptr<Menu> m = Get(menu);
    if (!m) return false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& item = m->items[i];
        if (item.sub) {
            path->push_back({item.sub, static_cast<int>(i)});
            if (PathTo(item.sub, command, path)) return true;
            // This branch did not hold the command, so its step is taken back before the next item
            // is tried. On failure the path is left as it was on entry.
            path->pop_back();
        } else if (item.id == command && !(item.type & MFT_SEPARATOR)) {
            return true;
        }
    }
    return false;
}

// Reads a MENU template level; `pos` moves past it. False for a damaged template.
bool ReadLevel(const BYTE* data, size_t size, size_t* pos, HMENU menu) {
    for (;;) {
        // The bound is checked before every read, so a template cut off in the middle is reported
        // as damaged.
        if (*pos + 2 > size) return false;
        WORD option;
        // Values are copied out with memcpy because the template bytes need not be aligned for a
        // direct read.
        std::memcpy(&option, data + *pos, 2);
        *pos += 2;
        WORD id = 0;
        // In this format a popup entry has no identifier. Its text follows the option word
        // directly, so reading two more bytes would swallow the first character.
        if (!(option & MF_POPUP)) {
            if (*pos + 2 > size) return false;
            std::memcpy(&id, data + *pos, 2);
            *pos += 2;
        }
        std::u16string text;
        for (;;) {
            if (*pos + 2 > size) return false;
            char16_t c;
            std::memcpy(&c, data + *pos, 2);
            *pos += 2;
            if (!c) break;
            text.push_back(c);
        }
        std::string narrow = NarrowText(reinterpret_cast<const WCHAR*>(text.data()), text.size());
        // MF_POPUP and MF_END describe the template's structure, so they are left out of the item
        // flags. MF_POPUP is added again below when a submenu is attached.
        UINT flags = option & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP | MF_OWNERDRAW);
        if (option & MF_POPUP) {
            HMENU sub = NewMenu(true);
            if (!ReadLevel(data, size, pos, sub)) {
                // The submenu is not attached to its parent yet, so destroying the parent would
                // not reach it. It has to be destroyed here.
                DestroyMenu(sub);
                return false;
            }
            AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), narrow.c_str());
        } else if (id == 0 && narrow.empty() && !(option & (MF_GRAYED | MF_CHECKED))) {
            // A separator is stored as an entry with identifier 0 and no text. The greyed and
            // checked bits must be clear too, or the entry becomes an ordinary item.
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuA(menu, flags, id, narrow.c_str());
        }
        // The end mark closes this level alone. An end mark inside a submenu was already consumed
        // by the nested call, and `option` here still belongs to the popup entry itself.
        if (option & MF_END) return true;
    }
}

// Reads a MENUEX template level (DWORD-aligned items; popups carry a help identifier).
bool ReadLevelEx(const BYTE* data, size_t size, size_t* pos, HMENU menu) {
    for (;;) {
        *pos = (*pos + 3) & ~static_cast<size_t>(3);
        // The fixed part of an item is 14 bytes: type, state and identifier of 4 bytes each and a
        // 2-byte info word. Items start on multiples of 4 counted from the start of the data, so a
        // position of 22 is first moved to 24.
        if (*pos + 14 > size) return false;
        DWORD type, state, id;
        WORD info;
        std::memcpy(&type, data + *pos, 4);
        std::memcpy(&state, data + *pos + 4, 4);
        std::memcpy(&id, data + *pos + 8, 4);
        std::memcpy(&info, data + *pos + 12, 2);
        *pos += 14;
        std::u16string text;
        for (;;) {
            if (*pos + 2 > size) return false;
            char16_t c;
            std::memcpy(&c, data + *pos, 2);
            *pos += 2;
            if (!c) break;
            text.push_back(c);
        }
        std::string narrow = NarrowText(reinterpret_cast<const WCHAR*>(text.data()), text.size());
        MENUITEMINFOA mii{};
        mii.cbSize = sizeof mii;
        // A separator gets no text, so the string bit is left out for it.
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | ((type & MFT_SEPARATOR) ? 0 : MIIM_STRING);
        mii.fType = type;
        mii.fState = state;
        mii.wID = id;
        // Borrowed from `narrow`, which lives until the end of this pass. InsertMenuItemA copies
        // the text into the item before then.
        mii.dwTypeData = const_cast<LPSTR>(narrow.c_str());
        // Bit 0x01 marks an item that opens a submenu. Its children follow a 4-byte value that is
        // aligned again after the text, because the text can end on an odd 2-byte boundary.
        if (info & 0x01) {
            *pos = (*pos + 3) & ~static_cast<size_t>(3);
            if (*pos + 4 > size) return false;
            *pos += 4;  // help identifier
            HMENU sub = NewMenu(true);
            if (!ReadLevelEx(data, size, pos, sub)) {
                DestroyMenu(sub);
                return false;
            }
            mii.fMask |= MIIM_SUBMENU;
            mii.hSubMenu = sub;
        }
        // The current count as the position appends the item, which keeps the template's order.
        InsertMenuItemA(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &mii);
        if (info & 0x80) return true;
    }
}

// Builds a menu from either template format, chosen by the version word. The result is a complete
// menu or null.
HMENU LoadTemplate(const BYTE* data, size_t size) {
    if (!data || size < 4) return nullptr;
    WORD version, offset;
    std::memcpy(&version, data, 2);
    std::memcpy(&offset, data + 2, 2);
    HMENU menu = NewMenu(false);
    size_t pos;
    bool ok;
    if (version == 0) {
        // The offset counts from the end of the 4-byte header, so 0 starts the items at byte 4 and
        // 4 starts them at byte 8.
        pos = 4u + offset;
        ok = ReadLevel(data, size, &pos, menu);
    } else if (version == 1) {
        pos = 4u + offset;
        ok = ReadLevelEx(data, size, &pos, menu);
    } else {
        ok = false;
    }
    if (!ok) {
        // Submenus that were already attached go with the menu, so a template that fails halfway
        // leaves no handles behind.
        DestroyMenu(menu);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return menu;
}

}  // namespace

// The pointer leads into the record but does not keep it alive. It holds good until the menu is
// destroyed, and references to items end with the next insertion or removal, so fetch it again
// after sending a message.
std::vector<MenuItem>* MenuItems(HMENU menu) {
    std::shared_ptr<Menu> m = Get(menu);
    return m ? &m->items : nullptr;
}

// Searches depth-first in item order, so the first match wins when a command occurs more than
// once. A submenu is searched before the items that follow it in its parent.
bool FindMenuCommand(HMENU menu, UINT command, HMENU* holder, int* position) {
    std::shared_ptr<Menu> m = Get(menu);
    if (!m) return false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& item = m->items[i];
        if (item.id == command && !item.sub && !(item.type & MFT_SEPARATOR)) {
            *holder = menu;
            *position = static_cast<int>(i);
            return true;
        }
        if (item.sub && FindMenuCommand(item.sub, command, holder, position)) return true;
    }
    return false;
}

// Destroys a menu and everything below it. An unknown handle is ignored without touching the last
// error, so a submenu that the program has already destroyed does no harm.
void DestroyMenuTree(HMENU menu) {
    std::shared_ptr<Menu> m;
    {
        std::lock_guard<std::mutex> guard(menuLock);
        auto it = Menus().find(menu);
        if (it == Menus().end()) return;
        m = it->second;
        // The entry leaves the table before its submenus are visited, so a menu reached twice is
        // handled once. The local reference keeps the item list readable, and the lock is released
        // first because the recursion takes it again.
        Menus().erase(it);
    }
    for (const MenuItem& item : m->items)
        if (item.sub) DestroyMenuTree(item.sub);
}

PopupMenuHook CurrentPopupMenuHook() { return popupHook; }
void* CurrentPopupMenuContext() { return popupContext; }

// Returns just the previous hook. A caller that wants to restore both must read
// CurrentPopupMenuContext before calling this.
PopupMenuHook SetPopupMenuHook(PopupMenuHook hook, void* context) {
    PopupMenuHook previous = popupHook;
    popupHook = hook;
    popupContext = context;
    return previous;
}

bool ChooseMenuCommand(HWND window, UINT command) {
    Window* w = Find(window);
    if (!w || (w->style & WS_CHILD) || !w->menu) return false;
    HMENU bar = w->menu;
    // Sent before the search because programs often enable, disable or rebuild items in response.
    // The path must describe the menu as it stands afterwards.
    Send(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    std::vector<std::pair<HMENU, int>> path;
    if (!Find(window) || !PathTo(bar, command, &path)) return false;
    // Each popup on the way opens (and must be enabled in its parent).
    HMENU parent = bar;
    for (const auto& step : path) {
        // The items are fetched again at each step because opening the previous popup ran the
        // program's handlers, which may have shortened the list or disabled the entry.
        std::vector<MenuItem>* items = MenuItems(parent);
        if (!items || static_cast<size_t>(step.second) >= items->size() || !Enabled((*items)[static_cast<size_t>(step.second)]))
            return false;
        OpenPopup(window, step.first, step.second, true);
        if (!Find(window)) return false;
        parent = step.first;
    }
    HMENU holder;
    int position;
    // Searched again from the bar, since the handlers may have moved or removed the command while
    // the popups opened. The enabled test then sees its latest state.
    if (!FindMenuCommand(bar, command, &holder, &position)) return false;
    std::vector<MenuItem>* items = MenuItems(holder);
    if (!items || !Enabled((*items)[static_cast<size_t>(position)])) return false;
    // The command is posted, so it runs when the window's thread next takes messages and not
    // inside this call. True means that it was queued, not that it was handled.
    return PostMessageA(window, WM_COMMAND, MAKEWPARAM(command, 0), 0) != FALSE;
}

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

WINPORT_API HMENU CreateMenu(void) { return NewMenu(false); }
WINPORT_API HMENU CreatePopupMenu(void) { return NewMenu(true); }

WINPORT_API BOOL DestroyMenu(HMENU menu) {
    if (!Get(menu)) return FALSE;
    DestroyMenuTree(menu);
    return TRUE;
}

WINPORT_API BOOL IsMenu(HMENU menu) {
    // Looks in the table directly, because Get would set the last error for what is only a
    // question.
    std::lock_guard<std::mutex> guard(menuLock);
    return Menus().count(menu) ? TRUE : FALSE;
}

// Inserts before the item named by position or command. By position, a value past the end appends;
// by command, the new item goes into whichever submenu holds the match.
WINPORT_API BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    std::shared_ptr<Menu> m = Get(menu);
    if (!m) return FALSE;
    // The submenu must be a live menu, and this is checked before anything changes, so a failed
    // call leaves the menu as it was.
    if ((flags & MF_POPUP) && !Get(reinterpret_cast<HMENU>(idOrPopup))) return FALSE;
    MenuItem item = FromFlags(flags, idOrPopup, text);
    if (flags & MF_BYPOSITION) {
        size_t at = position >= m->items.size() ? m->items.size() : position;
        m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), item);
        return TRUE;
    }
    if (position == static_cast<UINT>(-1)) {
        m->items.push_back(item);
        return TRUE;
    }
    std::shared_ptr<Menu> holder;
    size_t index;
    if (!Locate(menu, position, false, &holder, &index)) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    holder->items.insert(holder->items.begin() + static_cast<std::ptrdiff_t>(index), item);
    return TRUE;
}

WINPORT_API BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    // As an unsigned position, -1 is larger than any item count, so InsertMenuA clamps it to the
    // end.
    return InsertMenuA(menu, static_cast<UINT>(-1), (flags & ~MF_BYCOMMAND) | MF_BYPOSITION, idOrPopup, text);
}

WINPORT_API BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    std::shared_ptr<Menu> holder;
    size_t index;
    if (!Locate(menu, position, (flags & MF_BYPOSITION) != 0, &holder, &index)) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    // The new item replaces the old one whole. State, item data and check bitmaps that the flags
    // do not give are lost, unlike with SetMenuItemInfoA.
    MenuItem item = FromFlags(flags, idOrPopup, text);
    HMENU old = holder->items[index].sub;
    holder->items[index] = item;
    // The replaced submenu belonged to the item and is destroyed with it, unless the call passes
    // the same submenu again, as when just the text of a popup is changed.
    if (old && old != item.sub) DestroyMenuTree(old);
    return TRUE;
}

WINPORT_API BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    std::shared_ptr<Menu> holder;
    size_t index;
    if (!Locate(menu, position, (flags & MF_BYPOSITION) != 0, &holder, &index)) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    // A submenu of the removed item stays alive and its handle stays valid, so the caller can
    // attach it elsewhere or must destroy it. DeleteMenu is the call that destroys it as well.
    holder->items.erase(holder->items.begin() + static_cast<std::ptrdiff_t>(index));
    return TRUE;
}

WINPORT_API BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    std::shared_ptr<Menu> holder;
    size_t index;
    if (!Locate(menu, position, (flags & MF_BYPOSITION) != 0, &holder, &index)) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    // Read before the erase, after which this index refers to the next item or to none.
    HMENU sub = holder->items[index].sub;
    holder->items.erase(holder->items.begin() + static_cast<std::ptrdiff_t>(index));
    if (sub) DestroyMenuTree(sub);
    return TRUE;
}

WINPORT_API BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
    if (!info || !InfoSizeOk(info->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<Menu> m = Get(menu);
    if (!m) return FALSE;
    MenuItem entry;
    ApplyInfo(&entry, info);
    if (byPosition) {
        size_t at = item >= m->items.size() ? m->items.size() : item;
        m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), entry);
        return TRUE;
    }
    std::shared_ptr<Menu> holder;
    size_t index;
    if (!Locate(menu, item, false, &holder, &index)) {
        // An unknown command appends to the menu passed in and succeeds, where InsertMenuA would
        // fail with an error.
        m->items.push_back(entry);
        return TRUE;
    }
    holder->items.insert(holder->items.begin() + static_cast<std::ptrdiff_t>(index), entry);
    return TRUE;
}

WINPORT_API BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
    if (!info || !InfoSizeOk(info->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<Menu> holder;
    size_t index;
    if (!Locate(menu, item, byPosition != FALSE, &holder, &index)) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    const MenuItem& e = holder->items[index];
    UINT mask = info->fMask;
    if (mask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = e.type;
    if (mask & MIIM_STATE) info->fState = e.state;
    if (mask & MIIM_ID) info->wID = e.id;
    if (mask & MIIM_SUBMENU) info->hSubMenu = e.sub;
    if (mask & MIIM_DATA) info->dwItemData = e.data;
    if (mask & MIIM_CHECKMARKS) {
        info->hbmpChecked = e.checked;
        info->hbmpUnchecked = e.unchecked;
    }
    if ((mask & MIIM_BITMAP) && info->cbSize == sizeof(MENUITEMINFOA)) info->hbmpItem = e.bitmap;
    // For a bitmap item the older MIIM_TYPE request returns the handle itself in dwTypeData, not
    // text in a buffer.
    if ((mask & MIIM_TYPE) && (e.type & MFT_BITMAP)) {
        info->dwTypeData = reinterpret_cast<LPSTR>(e.bitmap);
    } else if ((mask & (MIIM_TYPE | MIIM_STRING)) && !(e.type & (MFT_SEPARATOR | MFT_OWNERDRAW))) {
        // Without a buffer, cch receives the text length without its terminator. For "Open" that
        // is 4, so the caller needs room for 5 characters before asking again.
        if (info->dwTypeData && info->cch > 0)
            info->cch = static_cast<UINT>(CopyText(e.text, info->dwTypeData, static_cast<int>(info->cch)));
        else
            info->cch = static_cast<UINT>(e.text.size());
    } else if (mask & MIIM_TYPE) {
        info->cch = 0;
    }
    return TRUE;
}

WINPORT_API BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
    if (!info || !InfoSizeOk(info->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<Menu> holder;
    size_t index;
    if (!Locate(menu, item, byPosition != FALSE, &holder, &index)) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    ApplyInfo(&holder->items[index], info);
    return TRUE;
}

WINPORT_API int GetMenuItemCount(HMENU menu) {
    std::shared_ptr<Menu> m = Get(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

WINPORT_API UINT GetMenuItemID(HMENU menu, int position) {
    std::shared_ptr<Menu> m = Get(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return static_cast<UINT>(-1);
    const MenuItem& item = m->items[static_cast<size_t>(position)];
    // An item that opens a submenu has no command of its own and gives -1, the same answer as a
    // bad handle or position.
    return item.sub ? static_cast<UINT>(-1) : item.id;
}

WINPORT_API HMENU GetSubMenu(HMENU menu, int position) {
    std::shared_ptr<Menu> m = Get(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
    return m->items[static_cast<size_t>(position)].sub;
}

WINPORT_API UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    std::shared_ptr<Menu> holder;
    size_t index;
    if (!Locate(menu, item, (flags & MF_BYPOSITION) != 0, &holder, &index)) return static_cast<UINT>(-1);
    const MenuItem& e = holder->items[index];
    UINT state = e.state | e.type;
    if (e.sub) {
        int count = GetMenuItemCount(e.sub);
        // For a popup the low byte holds the flags and the high byte the number of items: an
        // enabled popup with 3 items gives 0x0310. Flags above the low byte do not fit and are
        // dropped.
        return MAKEWORD(state | MF_POPUP, count < 0 ? 0 : count);
    }
    return state;
}

WINPORT_API int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    std::shared_ptr<Menu> holder;
    size_t index;
    if (!Locate(menu, item, (flags & MF_BYPOSITION) != 0, &holder, &index)) return 0;
    const std::string& text = holder->items[index].text;
    // Without a buffer the call reports the text length, so a caller can measure first.
    if (!buffer || size <= 0) return static_cast<int>(text.size());
    return CopyText(text, buffer, size);
}

WINPORT_API BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    std::shared_ptr<Menu> holder;
    size_t index;
    if (!Locate(menu, item, (flags & MF_BYPOSITION) != 0, &holder, &index)) return -1;
    MenuItem& e = holder->items[index];
    UINT previous = e.state & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so MF_ENABLED, which is zero, clears them. The return value
    // is the earlier pair of bits, and -1 means that there was no such item.
    e.state = (e.state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

WINPORT_API DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    std::shared_ptr<Menu> holder;
    size_t index;
    if (!Locate(menu, item, (flags & MF_BYPOSITION) != 0, &holder, &index)) return static_cast<DWORD>(-1);
    MenuItem& e = holder->items[index];
    DWORD previous = e.state & MF_CHECKED;
    e.state = (e.state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

// Checks one item of a range and unchecks the rest. With commands 10 to 12 and 11 chosen, 11 gets
// the mark and 10 and 12 lose theirs. The range is applied just within the menu that holds the
// chosen item.
WINPORT_API BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    bool byPosition = (flags & MF_BYPOSITION) != 0;
    std::shared_ptr<Menu> holder;
    size_t index;
    if (!Locate(menu, check, byPosition, &holder, &index)) return FALSE;
    for (size_t i = 0; i < holder->items.size(); ++i) {
        MenuItem& e = holder->items[i];
        // The bounds are compared with whatever the caller counts in, positions or commands, and
        // both ends are included.
        UINT key = byPosition ? static_cast<UINT>(i) : e.id;
        if (key < first || key > last || e.sub) continue;
        if (i == index) {
            e.state |= MF_CHECKED;
            e.type |= MFT_RADIOCHECK;
        } else {
            e.state &= ~MF_CHECKED;
        }
    }
    return TRUE;
}

WINPORT_API HMENU GetMenu(HWND window) {
    Window* w = Checked(window);
    if (!w || (w->style & WS_CHILD)) return nullptr;
    return w->menu;
}

WINPORT_API BOOL SetMenu(HWND window, HMENU menu) {
    Window* w = Checked(window);
    if (!w || (w->style & WS_CHILD)) return FALSE;
    if (menu && !Get(menu)) return FALSE;
    // The frame needs recalculating when a bar appears or disappears, since that changes the
    // client area. Swapping one bar for another skips this step. The old menu is not destroyed and
    // remains the caller's to free.
    bool frame = (w->menu != nullptr) != (menu != nullptr);
    w->menu = menu;
    if (frame) SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

WINPORT_API BOOL DrawMenuBar(HWND window) {
    Window* w = Checked(window);
    if (!w || (w->style & WS_CHILD)) return FALSE;
    RedrawFrame(w);
    return TRUE;
}

// The window menu: made on first request, kept with the window and destroyed with it.
WINPORT_API HMENU GetSystemMenu(HWND window, BOOL revert) {
    Window* w = Checked(window);
    if (!w) return nullptr;
    HMENU menu = reinterpret_cast<HMENU>(GetPropA(window, "winport.SystemMenu"));
    // Reverting drops the customised menu and returns null. The next request without revert builds
    // a new one with the standard entries.
    if (revert) {
        if (menu) DestroyMenu(menu);
        RemovePropA(window, "winport.SystemMenu");
        return nullptr;
    }
    // The stored handle may be stale if the program destroyed the menu itself, so it is tested
    // before it is reused.
    if (menu && IsMenu(menu)) return menu;
    menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    SetPropA(window, "winport.SystemMenu", menu);
    return menu;
}

WINPORT_API HMENU LoadMenuIndirectA(const void* menuTemplate) {
    // A template in memory comes with no length, so reading stops at its end marks. Half of
    // SIZE_MAX serves as the bound so that the sums in the bounds checks cannot wrap around.
    return LoadTemplate(static_cast<const BYTE*>(menuTemplate), SIZE_MAX / 2);
}

WINPORT_API HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
    const BYTE* data;
    DWORD size;
    if (!FindResourceData(instance, RT_MENU, name, &data, &size)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return LoadTemplate(data, size);
}

// Runs a popup from start to finish: announce the loop, let the program prepare the menu, wait for
// a choice, announce the end, then deliver the command. Each message can destroy the window, so it
// is looked up again before the next use.
WINPORT_API BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND window, const void*) {
    if (!Get(menu) || !Checked(window)) return FALSE;
    Send(window, WM_ENTERMENULOOP, TRUE, 0);
    if (Find(window) && !(flags & TPM_NONOTIFY))
        Send(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    UINT command = Find(window) ? TrackMenu(menu, flags, x, y, window) : 0;
    HMENU holder;
    int position;
    // The choice is checked against the menu as it now stands. A command that is absent or
    // disabled counts as no choice, which is 0.
    if (command && FindMenuCommand(menu, command, &holder, &position)) {
        std::vector<MenuItem>* items = MenuItems(holder);
        if (!items || !Enabled((*items)[static_cast<size_t>(position)])) command = 0;
    } else {
        command = 0;
    }
    if (Find(window)) Send(window, WM_EXITMENULOOP, TRUE, 0);
    // With TPM_RETURNCMD the caller gets the command as the result and no WM_COMMAND is posted.
    // Otherwise the result is TRUE even when nothing was chosen.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
    if (command && Find(window)) PostMessageA(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return TRUE;
}

WINPORT_API BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND window, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, window, nullptr);
}

WINPORT_API LONG GetMenuCheckMarkDimensions(void) {
    // The width is in the low word and the height in the high word.
    return MAKELONG(GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK));
}
