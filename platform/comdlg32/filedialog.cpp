// The file open and save dialogs: a real modal dialog with the folder in a "Look in" list (the
// folders above it too), an Up One Level button, a list view of the folder's folders and then the
// files that match the chosen type or a typed pattern (with their icons, sizes, types and times),
// the name field and the list of types. A double click or Enter enters a folder, Backspace goes
// up; a typed or chosen name is taken. The flags are checked as Windows checks them (the path and the
// file must exist, a replacement is asked for, a read-only file is refused), and the path is
// returned in the system's form, with backslashes.
#include "comdlg32/comdlg32_internal.h"
#include "user32/user32_internal.h"

#include <commctrl.h>
#include <winport.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winport {
namespace comdlg32 {
namespace {

struct FileType {
    std::string name;
    std::vector<std::string> patterns;
};

struct FileDialog {
    OPENFILENAMEA* ofn = nullptr;
    bool save = false;
    std::string folder;  // native, absolute, without a trailing separator (but "/")
    std::vector<FileType> types;
    int type = 0;
    std::vector<std::string> typedPatterns;  // a pattern typed as the name overrides the type's
    bool ended = false;
    HICON upIcon = nullptr;  // the picture of the Up One Level button
};

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// A file whose write permission is taken away (for its owner too: the superuser may write
// anything, yet such a file is read-only as the person sees it).
bool ReadOnly(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (access(path.c_str(), W_OK) != 0 || !(st.st_mode & S_IWUSR));
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ParentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "a/./b/../c" -> "a/c", without a trailing separator.
std::string Normal(const std::string& path) {
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= path.size()) {
        size_t next = path.find('/', at);
        if (next == std::string::npos) next = path.size();
        std::string part = path.substr(at, next - at);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = next + 1;
    }
    std::string out;
    for (const std::string& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

std::vector<std::string> SplitPatterns(const std::string& list) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= list.size()) {
        size_t next = list.find(';', at);
        if (next == std::string::npos) next = list.size();
        std::string p = list.substr(at, next - at);
        p.erase(0, p.find_first_not_of(' '));
        p.erase(p.find_last_not_of(' ') + 1);
        if (!p.empty()) out.push_back(p == "*.*" ? "*" : p);  // "*.*" takes names without a dot too
        at = next + 1;
    }
    return out;
}

bool Matches(const std::vector<std::string>& patterns, const std::string& name) {
    if (patterns.empty()) return true;
    for (const std::string& p : patterns)
        if (fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    return false;
}

void ReadTypes(FileDialog& fd) {
    const OPENFILENAMEA& ofn = *fd.ofn;
    if (ofn.lpstrCustomFilter && *ofn.lpstrCustomFilter) {
        const char* name = ofn.lpstrCustomFilter;
        const char* patterns = name + strlen(name) + 1;
        fd.types.push_back(FileType{name, SplitPatterns(patterns)});
    }
    for (const char* p = ofn.lpstrFilter; p && *p;) {
        std::string name = p;
        p += name.size() + 1;
        std::string patterns = p;
        p += patterns.size() + 1;
        fd.types.push_back(FileType{name, SplitPatterns(patterns)});
    }
    int custom = ofn.lpstrCustomFilter && *ofn.lpstrCustomFilter ? 1 : 0;
    int index = static_cast<int>(ofn.nFilterIndex);
    fd.type = index == 0 ? 0 : std::min(index - 1 + custom, std::max(0, static_cast<int>(fd.types.size()) - 1));
}

// The list view's columns and the two small icons (a folder, a document), drawn once a dialog.
enum { kFolderIcon, kFileIcon };

HIMAGELIST MakeIcons() {
    HIMAGELIST icons = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP strip = CreateCompatibleBitmap(screen, 32, 16);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, strip);
    const COLORREF clear = RGB(255, 0, 255);
    HBRUSH back = CreateSolidBrush(clear);
    RECT all{0, 0, 32, 16};
    FillRect(dc, &all, back);
    DeleteObject(back);
    HPEN outline = CreatePen(PS_SOLID, 1, RGB(128, 128, 0));
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 153));
    HGDIOBJ oldPen = SelectObject(dc, outline);
    HGDIOBJ oldBrush = SelectObject(dc, yellow);
    // The folder: a tab on the back, the front below it.
    const POINT folder[] = {{1, 3}, {6, 3}, {8, 5}, {14, 5}, {14, 13}, {1, 13}};
    Polygon(dc, folder, 6);
    MoveToEx(dc, 2, 6, nullptr);
    LineTo(dc, 14, 6);
    // The document: a white page with its corner folded.
    HPEN grey = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    SelectObject(dc, grey);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    const POINT page[] = {{19, 1}, {26, 1}, {29, 4}, {29, 14}, {19, 14}};
    Polygon(dc, page, 5);
    MoveToEx(dc, 26, 1, nullptr);
    LineTo(dc, 26, 4);
    LineTo(dc, 30, 4);
    for (int y = 6; y <= 11; y += 2) {
        MoveToEx(dc, 21, y, nullptr);
        LineTo(dc, 27, y);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(outline);
    DeleteObject(grey);
    DeleteObject(yellow);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    ImageList_AddMasked(icons, strip, clear);
    DeleteObject(strip);
    return icons;
}

// The picture of the Up One Level button: a folder with a green arrow pointing up.
HICON MakeUpIcon() {
    return user32::DrawnIcon(16, [](HDC dc, bool isMask) {
        auto ink = [&](COLORREF c) { return isMask ? RGB(0, 0, 0) : c; };
        HPEN outline = CreatePen(PS_SOLID, 1, ink(RGB(128, 128, 0)));
        HBRUSH yellow = CreateSolidBrush(ink(RGB(255, 255, 153)));
        HGDIOBJ oldPen = SelectObject(dc, outline);
        HGDIOBJ oldBrush = SelectObject(dc, yellow);
        const POINT folder[] = {{1, 5}, {5, 5}, {7, 7}, {14, 7}, {14, 14}, {1, 14}};
        Polygon(dc, folder, 6);
        HPEN green = CreatePen(PS_SOLID, 1, ink(RGB(0, 128, 0)));
        HBRUSH greenFill = CreateSolidBrush(ink(RGB(0, 160, 0)));
        SelectObject(dc, green);
        SelectObject(dc, greenFill);
        const POINT arrow[] = {{10, 12}, {10, 6}, {7, 6}, {11, 1}, {15, 6}, {12, 6}, {12, 12}};
        Polygon(dc, arrow, 7);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(outline);
        DeleteObject(green);
        DeleteObject(greenFill);
        DeleteObject(yellow);
    });
}

void AddColumns(HWND list) {
    struct { const char* name; int width; int format; } columns[] = {
        {"Name", 140, LVCFMT_LEFT}, {"Size", 60, LVCFMT_RIGHT}, {"Type", 85, LVCFMT_LEFT}, {"Modified", 110, LVCFMT_LEFT}};
    for (int c = 0; c < 4; ++c) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = columns[c].format;
        column.cx = columns[c].width;
        column.pszText = const_cast<char*>(columns[c].name);
        column.iSubItem = c;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    }
}

// The texts of an entry's Size, Type and Modified columns, as the shell shows them.
std::vector<std::string> Details(const std::string& path, const std::string& name, bool folder) {
    struct stat st{};
    stat(path.c_str(), &st);
    std::string size, type = "File Folder";
    if (!folder) {
        size = std::to_string((static_cast<unsigned long long>(st.st_size) + 1023) / 1024) + " KB";
        size_t dot = name.find_last_of('.');
        std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
        for (char& c : ext) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        type = ext.empty() ? "File" : ext + " File";
    }
    char when[64] = "";
    struct tm local;
    time_t t = st.st_mtime;
    if (localtime_r(&t, &local)) {
        int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
        snprintf(when, sizeof when, "%d/%d/%04d %d:%02d %s", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900, hour,
                 local.tm_min, local.tm_hour < 12 ? "AM" : "PM");
    }
    return {size, type, when};
}

// The Look in list: the folder's path and the path of each folder above it, the root first.
void FillLookIn(HWND dialog, const FileDialog& fd) {
    HWND combo = GetDlgItem(dialog, cmb2);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    std::vector<std::string> chain;
    for (std::string at = fd.folder;; at = ParentOf(at)) {
        chain.insert(chain.begin(), at);
        if (at == "/" || at == ".") break;
    }
    for (const std::string& at : chain) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SystemPath(at).c_str()));
    SendMessageA(combo, CB_SETCURSEL, chain.size() - 1, 0);
    EnableWindow(GetDlgItem(dialog, ctl1), fd.folder != "/");
}

void Fill(HWND dialog, FileDialog& fd) {
    HWND list = GetDlgItem(dialog, lst1);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    FillLookIn(dialog, fd);
    std::vector<std::string> folders, files;
    if (DIR* dir = opendir(fd.folder.c_str())) {
        const std::vector<std::string>& patterns =
            !fd.typedPatterns.empty() ? fd.typedPatterns
            : fd.type < static_cast<int>(fd.types.size()) ? fd.types[fd.type].patterns : std::vector<std::string>();
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            if (name.empty() || name[0] == '.') continue;  // hidden
            if (IsFolder(Join(fd.folder, name))) folders.push_back(name);
            else if (Matches(patterns, name)) files.push_back(name);
        }
        closedir(dir);
    }
    auto byName = [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    int row = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const bool folder = pass == 0;
        for (const std::string& name : folder ? folders : files) {
            LVITEMA item{};
            item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
            item.iItem = row++;
            item.pszText = const_cast<char*>(name.c_str());
            item.iImage = folder ? kFolderIcon : kFileIcon;
            item.lParam = folder ? 1 : 0;
            int at = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
            std::vector<std::string> details = Details(Join(fd.folder, name), name, folder);
            for (int c = 0; c < 3; ++c) {
                LVITEMA sub{};
                sub.iSubItem = c + 1;
                sub.pszText = const_cast<char*>(details[c].c_str());
                SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub));
            }
        }
    }
}

// The entry at a row of the list, and whether it is a folder.
std::string Entry(HWND dialog, int i, bool* folder) {
    HWND list = GetDlgItem(dialog, lst1);
    char text[512] = "";
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = i;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    if (i < 0 || !SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return std::string();
    *folder = item.lParam == 1;
    return text;
}

int Selected(HWND dialog) {
    return static_cast<int>(SendDlgItemMessageA(dialog, lst1, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void Enter(HWND dialog, FileDialog& fd, const std::string& folder) {
    fd.folder = folder;
    fd.typedPatterns.clear();
    Fill(dialog, fd);
}

int Ask(HWND dialog, const FileDialog& fd, const std::string& path, const char* format, UINT type) {
    std::string shown = SystemPath(path);
    std::vector<char> text(shown.size() + strlen(format) + 1);
    snprintf(text.data(), text.size(), format, shown.c_str());
    const char* title = fd.ofn->lpstrTitle ? fd.ofn->lpstrTitle : fd.save ? "Save As" : "Open";
    return MessageBoxA(dialog, text.data(), title, type);
}

// Hands the chosen path to the caller and ends the dialog; a path that does not fit the
// caller's buffer ends it with FNERR_BUFFERTOOSMALL and the size needed.
void Choose(HWND dialog, FileDialog& fd, const std::string& path) {
    OPENFILENAMEA& ofn = *fd.ofn;
    std::string shown = SystemPath(path);
    fd.ended = true;
    if (shown.size() + 1 > ofn.nMaxFile) {
        if (ofn.nMaxFile >= 2) {
            WORD needed = static_cast<WORD>(std::min<size_t>(shown.size() + 1, 0xFFFF));
            memcpy(ofn.lpstrFile, &needed, sizeof needed);
        }
        SetError(FNERR_BUFFERTOOSMALL);
        EndDialog(dialog, FALSE);
        return;
    }
    memcpy(ofn.lpstrFile, shown.c_str(), shown.size() + 1);
    size_t slash = shown.find_last_of('\\');
    size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = shown.find_last_of('.');
    ofn.nFileOffset = static_cast<WORD>(nameAt);
    ofn.nFileExtension = static_cast<WORD>(dot != std::string::npos && dot > nameAt ? dot + 1 : shown.size());
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
        std::string title = shown.substr(nameAt);
        size_t n = std::min<size_t>(title.size(), ofn.nMaxFileTitle - 1);
        memcpy(ofn.lpstrFileTitle, title.data(), n);
        ofn.lpstrFileTitle[n] = 0;
    }
    int custom = ofn.lpstrCustomFilter && *ofn.lpstrCustomFilter ? 1 : 0;
    ofn.nFilterIndex = static_cast<DWORD>(std::max(fd.type + 1 - custom, custom ? 0 : 1));
    ofn.Flags &= ~(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
    if (!(ofn.Flags & OFN_HIDEREADONLY) && IsDlgButtonChecked(dialog, chx1) == BST_CHECKED) ofn.Flags |= OFN_READONLY;
    std::string ext = ofn.nFileExtension < shown.size() ? shown.substr(ofn.nFileExtension) : std::string();
    if (ofn.lpstrDefExt && strcasecmp(ext.c_str(), ofn.lpstrDefExt) != 0) ofn.Flags |= OFN_EXTENSIONDIFFERENT;
    if (!(ofn.Flags & OFN_NOCHANGEDIR)) SetCurrentDirectoryA(SystemPath(fd.folder).c_str());
    SetError(0);
    EndDialog(dialog, TRUE);
}

// What OK does with the name in the field: a pattern filters the list, a folder is entered, a
// file is checked against the flags and chosen.
void Accept(HWND dialog, FileDialog& fd) {
    // A folder chosen in the list (the list holding the focus) is entered.
    if (GetFocus() == GetDlgItem(dialog, lst1)) {
        bool folder = false;
        std::string name = Entry(dialog, Selected(dialog), &folder);
        if (folder) {
            Enter(dialog, fd, Normal(Join(fd.folder, name)));
            return;
        }
    }
    char typed[1024] = "";
    GetDlgItemTextA(dialog, edt1, typed, sizeof typed);
    std::string name = typed;
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.empty()) return;
    if (name.find_first_of("*?") != std::string::npos) {
        fd.typedPatterns = SplitPatterns(name);
        Fill(dialog, fd);
        return;
    }
    std::string native = NativePath(name.c_str());
    std::string path = Normal(!native.empty() && native[0] == '/' ? native : Join(fd.folder, native));
    if (IsFolder(path)) {
        SetDlgItemTextA(dialog, edt1, "");
        Enter(dialog, fd, path);
        return;
    }
    const OPENFILENAMEA& ofn = *fd.ofn;
    std::string file = NameOf(path);
    if (file.find('.') == std::string::npos && ofn.lpstrDefExt && *ofn.lpstrDefExt && !IsFile(path))
        path += std::string(".") + ofn.lpstrDefExt;
    if (!IsFolder(ParentOf(path))) {
        Ask(dialog, fd, path, "%s\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    bool exists = IsFile(path);
    if (!fd.save && (ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
        Ask(dialog, fd, path, "%s\nFile not found.\nCheck the file name and try again.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (exists && (ofn.Flags & OFN_NOREADONLYRETURN) && ReadOnly(path)) {
        Ask(dialog, fd, path, "%s\nThis file is set to read-only.\nTry again with a different file name.",
            MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (fd.save && exists && (ofn.Flags & OFN_OVERWRITEPROMPT) &&
        Ask(dialog, fd, path, "%s already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    Choose(dialog, fd, path);
}

void Build(HWND dialog, FileDialog& fd) {
    const OPENFILENAMEA& ofn = *fd.ofn;
    AddControl(dialog, "Static", fd.save ? "Save &in:" : "Look &in:", SS_LEFT, stc4, 7, 7, 40, 8);
    AddControl(dialog, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, cmb2, 50, 5, 180, 100);
    HWND up = AddControl(dialog, "Button", "", BS_PUSHBUTTON | BS_ICON | WS_TABSTOP, ctl1, 234, 4, 16, 14);
    fd.upIcon = MakeUpIcon();
    SendMessageA(up, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(fd.upIcon));
    HWND list = AddControl(dialog, WC_LISTVIEWA, "", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, lst1, 7, 22,
                           266, 90, WS_EX_CLIENTEDGE);
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(MakeIcons()));
    AddColumns(list);
    AddControl(dialog, "Static", "File &name:", SS_LEFT, stc3, 7, 120, 50, 8);
    AddControl(dialog, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, edt1, 60, 118, 150, 12, WS_EX_CLIENTEDGE);
    AddControl(dialog, "Static", fd.save ? "Save as &type:" : "Files of &type:", SS_LEFT, stc2, 7, 137, 50, 8);
    HWND types = AddControl(dialog, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, cmb1, 60, 135, 150, 60);
    for (const FileType& t : fd.types) SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.name.c_str()));
    SendMessageA(types, CB_SETCURSEL, fd.type, 0);
    AddControl(dialog, "Button", fd.save ? "&Save" : "&Open", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 218, 117, 55, 14);
    AddControl(dialog, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 218, 134, 55, 14);
    SendMessageA(dialog, DM_SETDEFID, IDOK, 0);  // made after the template: the dialog learns of it
    if (!(ofn.Flags & OFN_HIDEREADONLY)) {
        AddControl(dialog, "Button", "Open as &read-only", BS_AUTOCHECKBOX | WS_TABSTOP, chx1, 60, 152, 100, 10);
        if (ofn.Flags & OFN_READONLY) CheckDlgButton(dialog, chx1, BST_CHECKED);
    }
    if (ofn.Flags & OFN_SHOWHELP) AddControl(dialog, "Button", "&Help", BS_PUSHBUTTON | WS_TABSTOP, pshHelp, 218, 151, 55, 14);
    // The initial name: what the caller's buffer holds, its folder entered when it has one.
    std::string initial = ofn.lpstrFile ? std::string(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile)) : std::string();
    std::string native = NativePath(initial.c_str());
    if (native.find('/') != std::string::npos) {
        std::string where = Normal(native[0] == '/' ? ParentOf(native) : Join(fd.folder, ParentOf(native)));
        if (IsFolder(where) && !(ofn.lpstrInitialDir && *ofn.lpstrInitialDir)) fd.folder = where;
        initial = NameOf(native);
    }
    SetDlgItemTextA(dialog, edt1, initial.c_str());
    Fill(dialog, fd);
    SetFocus(GetDlgItem(dialog, edt1));
}

// What the list tells the dialog: a file chosen puts its name in the field; a double click (or
// Enter) on a folder enters it, on a file takes it; Backspace goes up a folder.
void ListNotice(HWND dialog, FileDialog& fd, const NMHDR* header) {
    if (header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
        bool folder = false;
        if (!(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
        std::string name = Entry(dialog, change->iItem, &folder);
        if (!folder && !name.empty()) SetDlgItemTextA(dialog, edt1, name.c_str());
    } else if (header->code == LVN_ITEMACTIVATE) {
        bool folder = false;
        std::string name = Entry(dialog, reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem, &folder);
        if (name.empty()) return;
        if (folder) Enter(dialog, fd, Normal(Join(fd.folder, name)));
        else Accept(dialog, fd);
    } else if (header->code == LVN_KEYDOWN && reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey == VK_BACK) {
        if (fd.folder != "/") Enter(dialog, fd, ParentOf(fd.folder));
    }
}

// A folder chosen in the Look in list: the one at that depth of the current folder's path.
void LookIn(HWND dialog, FileDialog& fd) {
    int level = static_cast<int>(SendDlgItemMessageA(dialog, cmb2, CB_GETCURSEL, 0, 0));
    int count = static_cast<int>(SendDlgItemMessageA(dialog, cmb2, CB_GETCOUNT, 0, 0));
    if (level < 0 || level >= count - 1) return;
    std::string to = fd.folder;
    for (int up = count - 1 - level; up > 0; --up) to = ParentOf(to);
    Enter(dialog, fd, to);
}

INT_PTR CALLBACK FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* fd = reinterpret_cast<FileDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Build(dialog, *reinterpret_cast<FileDialog*>(lParam));
        return FALSE;  // the focus is set
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (fd && header && header->idFrom == lst1) ListNotice(dialog, *fd, header);
        return TRUE;
    }
    case WM_COMMAND: {
        if (!fd) return FALSE;
        WORD id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == IDOK && code == BN_CLICKED) Accept(dialog, *fd);
        if (id == IDCANCEL && code == BN_CLICKED) {
            SetError(0);
            EndDialog(dialog, FALSE);
        }
        if (id == ctl1 && code == BN_CLICKED && fd->folder != "/") Enter(dialog, *fd, ParentOf(fd->folder));
        if (id == pshHelp && code == BN_CLICKED)
            SendMessageA(fd->ofn->hwndOwner, RegisterWindowMessageA(HELPMSGSTRINGA), reinterpret_cast<WPARAM>(dialog),
                         reinterpret_cast<LPARAM>(fd->ofn));
        if (id == cmb1 && code == CBN_SELCHANGE) {
            fd->type = static_cast<int>(SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0));
            fd->typedPatterns.clear();
            Fill(dialog, *fd);
        }
        // The Look in list moves on when it closes with a choice, or at once when changed closed.
        if (id == cmb2 && (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !SendDlgItemMessageA(dialog, cmb2, CB_GETDROPPEDSTATE, 0, 0))))
            LookIn(dialog, *fd);
        return TRUE;
    }
    case WM_DESTROY:
        if (fd && fd->upIcon) DestroyIcon(fd->upIcon);
        if (fd) fd->upIcon = nullptr;
        return FALSE;
    default: return FALSE;
    }
}

BOOL Run(LPOPENFILENAMEA ofn, bool save) {
    if (!ofn || (ofn->lStructSize != sizeof *ofn && ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400A)) {
        SetError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (ofn->Flags & (OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) {
        SetError(CDERR_NOTEMPLATE);  // the dialogs take no custom templates
        return FALSE;
    }
    if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) {
        SetError(CDERR_NOHOOK);
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        SetError(CDERR_INITIALIZATION);
        return FALSE;
    }
    InitCommonControls();  // the dialog's list is a list view
    FileDialog fd;
    fd.ofn = ofn;
    fd.save = save;
    char here[4096] = "";
    fd.folder = getcwd(here, sizeof here) ? here : "/";
    if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir) {
        std::string start = Normal(NativePath(ofn->lpstrInitialDir));
        if (IsFolder(start)) fd.folder = start;
    }
    ReadTypes(fd);
    const char* title = ofn->lpstrTitle ? ofn->lpstrTitle : save ? "Save As" : "Open";
    std::vector<WORD> t = EmptyDialog(title, 280, (ofn->Flags & (OFN_HIDEREADONLY | OFN_SHOWHELP)) == OFN_HIDEREADONLY ? 156 : 168);
    SetError(0);
    INT_PTR result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), ofn->hwndOwner,
                                             FileDialogProc, reinterpret_cast<LPARAM>(&fd));
    if (result == -1) {
        SetError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    return result == TRUE;
}

}  // namespace
}  // namespace comdlg32
}  // namespace winport

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) { return winport::comdlg32::Run(ofn, false); }

BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn) { return winport::comdlg32::Run(ofn, true); }
