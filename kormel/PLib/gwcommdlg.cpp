// The gw library's file-open and file-save dialogs (see gwcommdlg.h).
#include "PLib/gwcommdlg.h"

#include "PLib/gwmsgbox.h"
#include "PLib/gwpath.h"
#include "PLib/gwstate.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>

namespace {

// One routine serves both dialogs: it converts the filter to the system's list form, fills the
// dialog structure, shows the dialog and copies out the chosen path and its folder. The save flag
// picks the system call, the option flags and the error text. The caller's dst and folder are
// written only after a file was chosen.
constexpr int kFilterField = 256;
constexpr int kFileBuffer = 128;
constexpr int kTitleBuffer = 32;

INT_PTR openFileBackground = 0;

int FileDialog(HWND owner, const char* filter, char* folder, char* dst, const char* title, char help, bool save) {
    // The filter with every separator (its last character) made a terminator; the field's zeros
    // end the list.
    char filters[kFilterField] = {};
    if (filter && *filter) {
        // The limit of 254 leaves at least two zero bytes at the end of the field, which the
        // system needs to find the end of the list.
        const size_t length = std::min(std::strlen(filter), size_t(kFilterField - 2));
        // Taken from the whole filter, so cutting a long one does not change the separator. With
        // "Text|*.txt|" it is '|', and the list becomes "Text" and "*.txt", each zero-terminated.
        const char separator = filter[std::strlen(filter) - 1];
        for (size_t i = 0; i < length; ++i) filters[i] = filter[i] == separator ? '\0' : filter[i];
    }
    char file[kFileBuffer] = "";
    char fileTitle[kTitleBuffer] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400;
    ofn.hwndOwner = owner;
    ofn.hInstance = gwinstance();
    ofn.lpstrFilter = filters;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = fileTitle;
    ofn.nMaxFileTitle = sizeof fileTitle;
    ofn.lpstrInitialDir = folder;
    ofn.lpstrTitle = title;
    ofn.Flags = save ? OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_EXPLORER
                     : OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (help) {
        ofn.Flags |= OFN_SHOWHELP;
        // Registered on first use and kept; the dialog sends this message to its owner when the
        // help button is pressed.
        if (!gwhelpmessage()) gwhelpmessage() = RegisterWindowMessageA(HELPMSGSTRINGA);
    }
    const BOOL chosen = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    if (!chosen) {
        // A cancelled dialog leaves the extended error at 0, so only a real failure shows the box.
        if (CommDlgExtendedError() != 0) gwmsg(owner, save ? "Error !" : "Error in common-dialog !");
        return 0;
    }
    if (dst) lstrcpynA(dst, file, kFileBuffer);
    if (folder) gwdirectoryname(folder, file);
    return 1;
}

}  // namespace

int gwCDopenfile(HWND owner, const char* filter, char* folder, char* dst, const char* title, char help) {
    return FileDialog(owner, filter, folder, dst, title, help, false);
}

int gwCDsaveas(HWND owner, const char* filter, char* folder, char* dst, const char* title, char help) {
    return FileDialog(owner, filter, folder, dst, title, help, true);
}

INT_PTR gwCDsetopenfilebkg(INT_PTR value) {
    openFileBackground = value;
    return openFileBackground;
}
