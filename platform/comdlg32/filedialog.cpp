// The file open and save dialogs: a real modal dialog that lists a folder (its folders in
// brackets, then the files that match the chosen type or a typed pattern), enters folders, and
// takes a typed or chosen name. The flags are checked as Windows checks them (the path and the
// file must exist, a replacement is asked for, a read-only file is refused), and the path is
// returned in the system's form, with backslashes.
#include "comdlg32/comdlg32_internal.h"

#include <winport.h>

#include <algorithm>
#include <cstring>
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
};

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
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

void Fill(HWND dialog, FileDialog& fd) {
    HWND list = GetDlgItem(dialog, lst1);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    SetDlgItemTextA(dialog, stc1, SystemPath(fd.folder).c_str());
    std::vector<std::string> folders, files;
    if (fd.folder != "/") folders.push_back("..");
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
    std::sort(folders.begin() + (fd.folder != "/" ? 1 : 0), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    for (const std::string& f : folders) {
        int i = static_cast<int>(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("[" + f + "]").c_str())));
        SendMessageA(list, LB_SETITEMDATA, i, 1);
    }
    for (const std::string& f : files) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
}

// The entry's name, and whether it is a folder.
std::string Entry(HWND dialog, int i, bool* folder) {
    HWND list = GetDlgItem(dialog, lst1);
    char text[512] = "";
    if (i < 0 || SendMessageA(list, LB_GETTEXTLEN, i, 0) >= static_cast<LRESULT>(sizeof text)) return std::string();
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    *folder = SendMessageA(list, LB_GETITEMDATA, i, 0) == 1;
    std::string name = text;
    if (*folder && name.size() >= 2) name = name.substr(1, name.size() - 2);
    return name;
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
        fd.folder = path;
        fd.typedPatterns.clear();
        SetDlgItemTextA(dialog, edt1, "");
        Fill(dialog, fd);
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
    if (exists && (ofn.Flags & OFN_NOREADONLYRETURN) && access(path.c_str(), W_OK) != 0) {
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
    AddControl(dialog, "Static", "Look &in:", SS_LEFT, stc4, 7, 8, 40, 8);
    AddControl(dialog, "Static", "", SS_LEFT | SS_NOPREFIX, stc1, 50, 8, 223, 8);
    AddControl(dialog, "ListBox", "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, lst1, 7, 20, 266, 90);
    AddControl(dialog, "Static", "File &name:", SS_LEFT, stc3, 7, 118, 50, 8);
    AddControl(dialog, "Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, edt1, 60, 116, 150, 12);
    AddControl(dialog, "Static", "Files of &type:", SS_LEFT, stc2, 7, 136, 50, 8);
    HWND types = AddControl(dialog, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, cmb1, 60, 134, 150, 60);
    for (const FileType& t : fd.types) SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.name.c_str()));
    SendMessageA(types, CB_SETCURSEL, fd.type, 0);
    AddControl(dialog, "Button", fd.save ? "&Save" : "&Open", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 218, 115, 55, 14);
    AddControl(dialog, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 218, 133, 55, 14);
    const OPENFILENAMEA& ofn = *fd.ofn;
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

INT_PTR CALLBACK FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* fd = reinterpret_cast<FileDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Build(dialog, *reinterpret_cast<FileDialog*>(lParam));
        return FALSE;  // the focus is set
    case WM_COMMAND: {
        if (!fd) return FALSE;
        WORD id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == IDOK && code == BN_CLICKED) Accept(dialog, *fd);
        if (id == IDCANCEL && code == BN_CLICKED) {
            SetError(0);
            EndDialog(dialog, FALSE);
        }
        if (id == pshHelp && code == BN_CLICKED)
            SendMessageA(fd->ofn->hwndOwner, RegisterWindowMessageA(HELPMSGSTRINGA), reinterpret_cast<WPARAM>(dialog),
                         reinterpret_cast<LPARAM>(fd->ofn));
        if (id == cmb1 && code == CBN_SELCHANGE) {
            fd->type = static_cast<int>(SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0));
            fd->typedPatterns.clear();
            Fill(dialog, *fd);
        }
        if (id == lst1 && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
            bool folder = false;
            std::string name = Entry(dialog, static_cast<int>(SendDlgItemMessageA(dialog, lst1, LB_GETCURSEL, 0, 0)), &folder);
            if (name.empty()) return TRUE;
            if (!folder) SetDlgItemTextA(dialog, edt1, name.c_str());
            if (code == LBN_DBLCLK && folder) {
                fd->folder = Normal(Join(fd->folder, name));
                Fill(dialog, *fd);
            } else if (code == LBN_DBLCLK) {
                Accept(dialog, *fd);
            }
        }
        return TRUE;
    }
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
    std::vector<WORD> t = EmptyDialog(title, 280, 172);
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
