// Modal dialogs in a face and size chosen at run time: the template rewritten with a new font
// block, the face and size settled from the arguments or the registry (see gwdialog.h).
#include "PLib/gwdialog.h"

#include "PLib/Registry.h"
#include "PLib/internal/DialogFontTemplate.h"


namespace {

constexpr const char* kFaceValue = "Window Preferences\\Dialogs\\Font1.Name";
constexpr const char* kSizeValue = "Window Preferences\\Dialogs\\Font1.Size";
constexpr const char* kDefaultFace = "MS Sans Serif";
constexpr int kDefaultSize = 10;

}  // namespace

INT_PTR DialogBoxFont(HWND parent, HINSTANCE module, const char* templateName, DLGPROC procedure, const char* faceName,
                      int pointSize) {
    // Holds 32 characters and the terminator; lstrcpynA cuts a longer name and still terminates
    // it.
    char face[LF_FACESIZE + 1];
    if (faceName) {
        lstrcpynA(face, faceName, sizeof face);
    } else {
        const char* stored = Reg_GetStringAtt(nullptr, kFaceValue, "");
        if (stored && *stored) {
            lstrcpynA(face, stored, sizeof face);
        } else {
            lstrcpynA(face, kDefaultFace, sizeof face);
            Reg_SetStringAtt(nullptr, kFaceValue, kDefaultFace);
        }
    }
    if (pointSize == 0) {
        pointSize = Reg_GetIntAtt(nullptr, kSizeValue, 0);
        // A stored size of 0 or below is treated like a missing one and overwritten with the
        // default.
        if (pointSize <= 0) {
            pointSize = kDefaultSize;
            Reg_SetIntAtt(nullptr, kSizeValue, kDefaultSize);
        }
    }
    HRSRC resource = FindResourceA(module, templateName, RT_DIALOG);
    if (!resource) return -1;
    HGLOBAL loaded = LoadResource(module, resource);
    // Resource memory is read-only, so the new font block goes into a copy. If loading failed,
    // data is null and the check below returns -1.
    const BYTE* data = static_cast<const BYTE*>(LockResource(loaded));
    const DWORD size = SizeofResource(module, resource);
    std::vector<BYTE> rewritten;
    if (!data || !kormel::plib::RewriteDialogFont(data, size, face, static_cast<WORD>(pointSize), &rewritten)) return -1;
    // The call returns only after the dialog has ended, so the local vector outlives every use of
    // the template.
    return DialogBoxIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATEA>(rewritten.data()), parent, procedure, 0);
}
