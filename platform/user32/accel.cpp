// Keyboard accelerator tables: loaded from RT_ACCELERATOR resources (entries of flags, key,
// command and a padding word, eight bytes each, the last one's flags marked 0x80) or made from
// ACCEL arrays, and kept under handles of their own (a destroyed one is refused). TranslateAccelerator
// turns a key stroke of a table into the command it stands for.
#include "user32/user32_internal.h"

#include <cstring>

namespace winport {
namespace user32 {

namespace {

static_assert(sizeof(ACCEL) == 6, "ACCEL is a byte of flags, a key and a command, each word aligned");

#pragma pack(push, 1)
struct TableEntry {
    WORD flags;
    WORD key;
    WORD command;
    WORD padding;
};
#pragma pack(pop)
static_assert(sizeof(TableEntry) == 8, "accelerator resource entries are eight bytes");

constexpr WORD kLastEntry = 0x80;

std::mutex tablesLock;
std::map<HACCEL, std::shared_ptr<const std::vector<ACCEL>>>& Tables() {
    static std::map<HACCEL, std::shared_ptr<const std::vector<ACCEL>>> tables;
    return tables;
}
uintptr_t nextTable = 0x50000;

HACCEL NewTable(std::vector<ACCEL> entries) {
    auto table = std::make_shared<const std::vector<ACCEL>>(std::move(entries));
    std::lock_guard<std::mutex> guard(tablesLock);
    HACCEL h = reinterpret_cast<HACCEL>(nextTable);
    nextTable += 0x10;
    Tables()[h] = table;
    return h;
}

std::shared_ptr<const std::vector<ACCEL>> TableOf(HACCEL h) {
    std::lock_guard<std::mutex> guard(tablesLock);
    auto it = Tables().find(h);
    if (it == Tables().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Whether the message is the entry's key stroke with exactly the entry's modifier keys. A
// character entry checks only Alt: Shift and Control are part of the character itself.
bool Matches(const ACCEL& a, const MSG& m) {
    bool alt = Down(VK_MENU);
    if (alt != ((a.fVirt & FALT) != 0)) return false;
    if (a.fVirt & FVIRTKEY) {
        if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
        return a.key == static_cast<WORD>(m.wParam) && Down(VK_SHIFT) == ((a.fVirt & FSHIFT) != 0) &&
               Down(VK_CONTROL) == ((a.fVirt & FCONTROL) != 0);
    }
    if (m.message != WM_CHAR && m.message != WM_SYSCHAR) return false;
    return a.key == static_cast<WORD>(m.wParam);
}

// The popups from `menu` down to the one that holds the command, each with its position in its
// parent; false when the command is not in the menu.
bool PathTo(HMENU menu, UINT command, std::vector<std::pair<HMENU, int>>* path) {
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        HMENU sub = GetSubMenu(menu, i);
        if (!sub) {
            if (GetMenuItemID(menu, i) == command) return true;
            continue;
        }
        path->push_back({sub, i});
        if (PathTo(sub, command, path)) return true;
        path->pop_back();
    }
    return false;
}

bool ItemEnabled(HMENU menu, UINT command) {
    UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

// Sends the command of an accelerator as the window menu or the menu bar would: the menu is
// initialised first (WM_INITMENU, then WM_INITMENUPOPUP for each popup on the way) unless the
// mouse is captured, and a grey item sends nothing.
int Fire(HWND window, WORD command) {
    Window* w = Find(window);
    if (!w || (w->style & WS_DISABLED)) return 0;
    bool captured = GetCapture() != nullptr;
    bool minimized = (w->style & WS_MINIMIZE) != 0;
    std::vector<std::pair<HMENU, int>> path;
    HMENU system = (w->style & WS_SYSMENU) ? GetSystemMenu(window, FALSE) : nullptr;
    if (system && PathTo(system, command, &path)) {
        if (!captured) {
            Send(window, WM_INITMENU, reinterpret_cast<WPARAM>(system), 0);
            Send(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(system), MAKELPARAM(0, TRUE));
        }
        if (!Find(window) || !ItemEnabled(system, command)) return 0;
        // A window menu command chosen by an accelerator has -1 in the high word of lParam.
        Send(window, WM_SYSCOMMAND, MAKEWPARAM(command, 1), MAKELPARAM(0, 0xFFFF));
        return 1;
    }
    path.clear();
    HMENU bar = (w->style & WS_CHILD) ? nullptr : w->menu;
    if (bar && PathTo(bar, command, &path)) {
        // A minimised window's menu commands are not sent.
        if (minimized) return 0;
        if (!captured) {
            Send(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
            for (const auto& step : path) {
                if (!Find(window)) return 0;
                Send(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(step.first), MAKELPARAM(step.second, FALSE));
            }
        }
        HMENU holder = path.empty() ? bar : path.back().first;
        if (!Find(window) || !ItemEnabled(holder, command)) return 0;
    }
    Send(window, WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return 1;
}

}  // namespace

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

WINPORT_API HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
    const BYTE* data;
    DWORD size;
    if (!name || !FindResourceData(instance, RT_ACCELERATOR, name, &data, &size)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::vector<ACCEL> entries;
    for (DWORD at = 0; at + sizeof(TableEntry) <= size; at += sizeof(TableEntry)) {
        TableEntry e;
        std::memcpy(&e, data + at, sizeof e);
        entries.push_back(ACCEL{static_cast<BYTE>(e.flags & 0x7F), e.key, e.command});
        if (e.flags & kLastEntry) return NewTable(std::move(entries));
    }
    // No entry is marked as the last one: the resource is damaged.
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
}

WINPORT_API HACCEL CreateAcceleratorTableA(LPACCEL entries, int count) {
    if (!entries || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return NewTable(std::vector<ACCEL>(entries, entries + count));
}

WINPORT_API int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count) {
    auto t = TableOf(table);
    if (!t) return 0;
    if (!entries) return static_cast<int>(t->size());
    int n = std::min(count, static_cast<int>(t->size()));
    for (int i = 0; i < n; ++i) entries[i] = (*t)[static_cast<size_t>(i)];
    return std::max(n, 0);
}

WINPORT_API BOOL DestroyAcceleratorTable(HACCEL table) {
    std::lock_guard<std::mutex> guard(tablesLock);
    if (!Tables().erase(table)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

WINPORT_API int TranslateAcceleratorA(HWND window, HACCEL table, LPMSG msg) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!Checked(window)) return 0;
    auto t = TableOf(table);
    if (!t) return 0;
    for (const ACCEL& a : *t)
        if (Matches(a, *msg)) return Fire(window, a.cmd);
    return 0;
}
