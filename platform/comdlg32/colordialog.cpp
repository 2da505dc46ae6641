// The colour dialog: the 48 basic colours and the 16 custom colours as swatches to click, and
// (fully open, unless CC_PREVENTFULLOPEN) red, green and blue fields. OK gives the chosen colour;
// CC_RGBINIT starts with the caller's colour chosen.
#include "comdlg32/comdlg32_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace winport {
namespace comdlg32 {
namespace {

// Shows a modal dialog for choosing a colour and writes the choice into the caller's structure.
// ChooseColorA checks the request, sets up a ColourDialog on its stack and passes its address to
// the dialog procedure, which keeps it in DWLP_USER for later messages. Build creates the
// controls, clicks go through Pick, and DrawSwatch paints the swatches from the same state. A
// swatch's control id gives its place in this table or in the caller's custom colours, so ids and
// table order must stay in step.
const COLORREF kBasic[48] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
};

struct ColourDialog {
    CHOOSECOLORA* cc = nullptr;
    COLORREF current = 0;
    // Can stay -1 while current holds a colour: the caller's colour may match no swatch.
    int chosen = -1;  // the swatch control chosen, or -1
    bool full = false;
};

// An id outside the basic range is taken as a custom one without a check, so callers must pass
// swatch ids only. ChooseColorA has already refused a null lpCustColors.
COLORREF SwatchColour(const ColourDialog& cd, int id) {
    if (id >= COLOR_BASIC_FIRST && id < COLOR_BASIC_FIRST + 48) return kBasic[id - COLOR_BASIC_FIRST];
    return cd.cc->lpCustColors[id - COLOR_CUSTOM_FIRST];
}

void ShowComponents(HWND dialog, const ColourDialog& cd) {
    // The three fields exist only once OpenFully has made them.
    if (!cd.full) return;
    char text[8];
    const int ids[3] = {COLOR_RED, COLOR_GREEN, COLOR_BLUE};
    const int values[3] = {GetRValue(cd.current), GetGValue(cd.current), GetBValue(cd.current)};
    for (int k = 0; k < 3; ++k) {
        snprintf(text, sizeof text, "%d", values[k]);
        SetDlgItemTextA(dialog, ids[k], text);
    }
}

// Makes a swatch the choice. The old and the new swatch are both repainted, so the black frame
// moves, and the new components replace whatever was typed in the fields.
void Pick(HWND dialog, ColourDialog& cd, int id) {
    int old = cd.chosen;
    cd.chosen = id;
    cd.current = SwatchColour(cd, id);
    if (old >= 0) InvalidateRect(GetDlgItem(dialog, old), nullptr, TRUE);
    InvalidateRect(GetDlgItem(dialog, id), nullptr, TRUE);
    ShowComponents(dialog, cd);
}

void OpenFully(HWND dialog, ColourDialog& cd) {
    if (cd.full) return;
    // Set before ShowComponents below, which does nothing while this is false. It also keeps a
    // second call from adding the fields twice.
    cd.full = true;
    const char* names[3] = {"&Red:", "&Green:", "Bl&ue:"};
    const int ids[3] = {COLOR_RED, COLOR_GREEN, COLOR_BLUE};
    for (int k = 0; k < 3; ++k) {
        AddControl(dialog, "Static", names[k], SS_RIGHT, -1, 150, 20 + 16 * k, 30, 8);
        AddControl(dialog, "Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, ids[k], 184, 18 + 16 * k, 26, 12);
    }
    ShowComponents(dialog, cd);
    EnableWindow(GetDlgItem(dialog, COLOR_MIX), FALSE);
}

void Build(HWND dialog, ColourDialog& cd) {
    AddControl(dialog, "Static", "&Basic colors:", SS_LEFT, -1, 4, 4, 140, 8);
    // Eight to a row, in table order: i = 10 falls in column 2 of row 1, at x = 4 + 36 = 40 and y
    // = 14 + 14 = 28, and shows kBasic[10].
    for (int i = 0; i < 48; ++i)
        AddControl(dialog, "Button", "", BS_OWNERDRAW | WS_TABSTOP, COLOR_BASIC_FIRST + i, 4 + (i % 8) * 18, 14 + (i / 8) * 14,
                   16, 12);
    AddControl(dialog, "Static", "&Custom colors:", SS_LEFT, -1, 4, 102, 140, 8);
    for (int i = 0; i < 16; ++i)
        AddControl(dialog, "Button", "", BS_OWNERDRAW | WS_TABSTOP, COLOR_CUSTOM_FIRST + i, 4 + (i % 8) * 18,
                   112 + (i / 8) * 14, 16, 12);
    HWND define = AddControl(dialog, "Button", "&Define Custom Colors >>", BS_PUSHBUTTON | WS_TABSTOP, COLOR_MIX, 4, 144, 140, 14);
    if (cd.cc->Flags & CC_PREVENTFULLOPEN) EnableWindow(define, FALSE);
    AddControl(dialog, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 4, 162, 44, 14);
    AddControl(dialog, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 52, 162, 44, 14);
    SendMessageA(dialog, DM_SETDEFID, IDOK, 0);  // made after the template: the dialog learns of it
    if (cd.cc->Flags & CC_SHOWHELP) AddControl(dialog, "Button", "&Help", BS_PUSHBUTTON | WS_TABSTOP, pshHelp, 100, 162, 44, 14);
    if ((cd.cc->Flags & CC_FULLOPEN) && !(cd.cc->Flags & CC_PREVENTFULLOPEN)) OpenFully(dialog, cd);
    // Finds the swatch of the caller's colour, basic ones first (i = 50 is the third custom one).
    // The first match ends the search: RGB(64, 0, 64) stands in the table twice and the earlier
    // one is chosen.
    for (int i = 0; i < 48 + 16 && cd.chosen < 0 && (cd.cc->Flags & CC_RGBINIT); ++i) {
        int id = i < 48 ? COLOR_BASIC_FIRST + i : COLOR_CUSTOM_FIRST + i - 48;
        if (SwatchColour(cd, id) == cd.current) cd.chosen = id;
    }
    SetFocus(GetDlgItem(dialog, cd.chosen >= 0 ? cd.chosen : IDOK));
}

void DrawSwatch(const ColourDialog& cd, const DRAWITEMSTRUCT* di) {
    RECT r = di->rcItem;
    bool chosen = static_cast<int>(di->CtlID) == cd.chosen;
    // Clearing the whole item first removes the frame of a swatch no longer chosen.
    FillRect(di->hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (chosen) FrameRect(di->hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&r, -2, -2);
    // BF_ADJUST shrinks r to the inside of the edge, so the fill below does not paint over it.
    DrawEdge(di->hDC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    HBRUSH fill = CreateSolidBrush(SwatchColour(cd, static_cast<int>(di->CtlID)));
    FillRect(di->hDC, &r, fill);
    DeleteObject(fill);
    if (chosen && (di->itemState & ODS_FOCUS)) {
        RECT f = di->rcItem;
        DrawFocusRect(di->hDC, &f);
    }
}

INT_PTR CALLBACK ColourDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored it; the cases below test it because messages can arrive
    // earlier.
    auto* cd = reinterpret_cast<ColourDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        // Stored before Build, whose new controls can send messages back to this procedure.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Build(dialog, *reinterpret_cast<ColourDialog*>(lParam));
        // FALSE keeps the focus that Build has set.
        return FALSE;
    case WM_DRAWITEM:
        if (cd) DrawSwatch(*cd, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND: {
        // Drops other notices, such as those the edit fields send as their text changes.
        if (!cd || HIWORD(wParam) != BN_CLICKED) return FALSE;
        int id = LOWORD(wParam);
        if ((id >= COLOR_BASIC_FIRST && id < COLOR_BASIC_FIRST + 48) || (id >= COLOR_CUSTOM_FIRST && id < COLOR_CUSTOM_FIRST + 16))
            Pick(dialog, *cd, id);
        if (id == COLOR_MIX && !(cd->cc->Flags & CC_PREVENTFULLOPEN)) OpenFully(dialog, *cd);
        if (id == pshHelp)
            SendMessageA(cd->cc->hwndOwner, RegisterWindowMessageA(HELPMSGSTRINGA), reinterpret_cast<WPARAM>(dialog),
                         reinterpret_cast<LPARAM>(cd->cc));
        if (id == IDOK) {
            // Once open, the fields decide the result; Pick keeps them equal to the last swatch
            // clicked, so an untouched choice reads back unchanged.
            if (cd->full) {
                // The typed components, each held within 0 to 255.
                auto component = [&](int field) {
                    char text[16] = "";
                    GetDlgItemTextA(dialog, field, text, sizeof text);
                    // "300" gives 255 and "-5" gives 0; an empty field or one without a leading
                    // number gives 0.
                    return std::max(0, std::min(255, atoi(text)));
                };
                cd->current = RGB(component(COLOR_RED), component(COLOR_GREEN), component(COLOR_BLUE));
            }
            // Written on OK only, so Cancel leaves the caller's colour as it was.
            cd->cc->rgbResult = cd->current;
            EndDialog(dialog, TRUE);
        }
        if (id == IDCANCEL) EndDialog(dialog, FALSE);
        return TRUE;
    }
    default: return FALSE;
    }
}

}  // namespace
}  // namespace comdlg32
}  // namespace winport

using namespace winport::comdlg32;

BOOL ChooseColorA(LPCHOOSECOLORA cc) {
    if (!cc || cc->lStructSize != sizeof *cc) {
        SetError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (cc->Flags & (CC_ENABLETEMPLATE | CC_ENABLETEMPLATEHANDLE)) {
        SetError(CDERR_NOTEMPLATE);
        return FALSE;
    }
    if (!cc->lpCustColors) {
        SetError(CDERR_INITIALIZATION);
        return FALSE;
    }
    ColourDialog cd;
    cd.cc = cc;
    cd.current = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : RGB(0, 0, 0);
    std::vector<WORD> t = EmptyDialog("Color", 220, 182);
    // Clears any earlier error, so that after Cancel the FALSE result comes with an extended error
    // of 0.
    SetError(0);
    // Returns only when the dialog has ended, so cd and t, both local, outlive their use by it.
    INT_PTR result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), cc->hwndOwner,
                                             ColourDialogProc, reinterpret_cast<LPARAM>(&cd));
    if (result == -1) {
        SetError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    return result == TRUE;
}
