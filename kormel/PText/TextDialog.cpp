// Dialog, menu and tool-tip texts through text tables, and a text of one language in UTF-16 (see
// TextDialog.h).
#include "PText/TextDialog.h"

#include "PLib/gwstate.h"
#include "PText/internal/TextInstance.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kDialogTextField = 256;  // a dialog text with its ampersands doubled

bool TableEnd(const TEXTTABLE& e) { return e.id == 0 && e.textNumber == 0 && e.text == nullptr; }

// The entry's text: its fixed text, else the text database's (null when there is none).
const char* EntryText(HTEXTAPI h, const TEXTTABLE& e) { return e.text ? e.text : TextAPI_Str(h, e.textNumber); }

// The entry's text, or "<kind>(<number>) not found" formatted into missing.
const char* EntryTextOr(HTEXTAPI h, const TEXTTABLE& e, const char* kind, char* missing, size_t size) {
    // TextAPI_Str returns null for a missing record only in missing mode 0, or for a bad handle.
    // In mode 2 the entry shows "str(7) not found" instead of the wording below, and in mode 1 an
    // empty text.
    if (const char* text = EntryText(h, e)) return text;
    std::snprintf(missing, size, "%s(%ld) not found", kind, static_cast<long>(e.textNumber));
    return missing;
}

const TEXTTABLE* FindEntry(const TEXTTABLE* table, int id) {
    for (const TEXTTABLE* e = table; !TableEnd(*e); ++e)
        if (e->id == id) return e;
    return nullptr;
}

// The entry whose identifier, taken as a 16-bit value, is the key.
const TEXTTABLE* FindKey(const TEXTTABLE* table, short key) {
    // MenuLevel cuts the command to 16 bits, so the entry is cut too: with 40000 on both sides,
    // each becomes -25536 and they match.
    for (const TEXTTABLE* e = table; !TableEnd(*e); ++e)
        if (static_cast<short>(e->id) == key) return e;
    return nullptr;
}

// Renames the items of one menu level whose popups are keyed from base down.
void MenuLevel(HTEXTAPI h, HMENU menu, const TEXTTABLE* table, short base) {
    short key = base;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const UINT command = GetMenuItemID(menu, position);
        const short id = static_cast<short>(command);
        if (id == 0) continue;
        char missing[64];
        if (id == -1) {
            // GetMenuItemID gives -1 for an item that opens a popup, so its key comes from
            // counting. The count moves before the lookup: if -1 has no entry, the next popup is
            // still -2.
            --key;
            const TEXTTABLE* entry = FindKey(table, key);
            if (!entry) continue;
            const char* text = EntryTextOr(h, *entry, "menustr", missing, sizeof missing);
            HMENU sub = GetSubMenu(menu, position);
            EnableMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_ENABLED);
            // ModifyMenuA sets the whole item anew, so the popup's handle is passed again to keep
            // it attached.
            ModifyMenuA(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP | MF_STRING,
                        reinterpret_cast<UINT_PTR>(sub), text);
            // Popup -1 passes base -10, so its first inner popup gets -11; popup -11 passes -110,
            // which leads to -111.
            if (sub) MenuLevel(h, sub, table, static_cast<short>(key * 10));
            continue;
        }
        const TEXTTABLE* entry = FindKey(table, id);
        if (!entry) continue;
        const char* text = EntryTextOr(h, *entry, "menustr", missing, sizeof missing);
        // EnableMenuItem returns the state before the call. Its grayed and disabled bits go back
        // in through ModifyMenuA, or the item would come out enabled.
        const UINT previous = static_cast<UINT>(EnableMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_ENABLED));
        ModifyMenuA(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING | (previous & (MF_GRAYED | MF_DISABLED)),
                    command, text);
    }
}

struct ToolAdding {
    HWND dialog;
    HWND tip;
    const TEXTTABLE* table;
};

BOOL CALLBACK AddTool(HWND child, LPARAM param) {
    const ToolAdding* adding = reinterpret_cast<const ToolAdding*>(param);
    char name[64] = "";
    GetClassNameA(child, name, sizeof name);
    if (std::strcmp(name, "STATIC") == 0 || !FindEntry(adding->table, GetDlgCtrlID(child))) return TRUE;
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // The tool is identified by the child's window handle, which comes back as idFrom in the text
    // request. TTF_SUBCLASS lets the tip watch the mouse itself, so the dialog relays no messages.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = adding->dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(child);
    // No text is stored here; the tip asks for it when it is about to show, so it follows a later
    // change of language.
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(adding->tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    return TRUE;
}

}  // namespace

int TextAPI_DialogTexts(HTEXTAPI h, HWND dialog, const TEXTTABLE* table) {
    if (!table) return -1301;
    bool doubleAmpersands;
    {
        // The handle is checked even when every entry has a fixed text. The block ends this
        // reference before the loop, where TextAPI_Str makes its own.
        kormel::text::TextRef t = kormel::text::TextCheck(h);
        if (!t) return 0;
        doubleAmpersands = t->ampersandMode != 0;
    }
    for (const TEXTTABLE* e = table; !TableEnd(*e); ++e) {
        char missing[64];
        const char* text = EntryTextOr(h, *e, "dialogstr", missing, sizeof missing);
        char doubled[kDialogTextField];
        if (doubleAmpersands) {
            int n = 0;
            for (const char* c = text; *c && n < kDialogTextField - 1; ++c) {
                if (*c == '&') {
                    // A doubled ampersand goes in whole or not at all, as a single one would
                    // become a mnemonic. At n = 253 the pair still fits before the terminator; at
                    // n = 254 the text ends there.
                    if (n + 2 > kDialogTextField - 1) break;
                    doubled[n++] = '&';
                }
                doubled[n++] = *c;
            }
            doubled[n] = '\0';
            text = doubled;
        }
        if (e->id == 0) SendMessageA(dialog, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        else SendDlgItemMessageA(dialog, e->id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    return 0;
}

int TextAPI_MenuTexts(HTEXTAPI h, HMENU menu, const TEXTTABLE* table) {
    if (!table) return -1401;
    // Base 0 makes the first popup of the bar -1. The handle is not checked here: with a bad one,
    // listed items without a fixed text read "menustr(<n>) not found".
    if (menu) MenuLevel(h, menu, table, 0);
    return 0;
}

void ToolTip_HandleMsg(HWND dialog, UINT message, WPARAM, LPARAM lParam, HTEXTAPI h, const TEXTTABLE* table) {
    if (message == WM_INITDIALOG) {
        if (!table || !dialog) return;
        InitCommonControls();
        HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, gwinstance(), nullptr);
        if (!tip) return;
        ToolAdding adding{dialog, tip, table};
        EnumChildWindows(dialog, AddTool, reinterpret_cast<LPARAM>(&adding));
        return;
    }
    if (message != WM_NOTIFY || !table || !lParam) return;
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code != TTN_GETDISPINFOA) return;
    HWND tool = reinterpret_cast<HWND>(header->idFrom);
    // For tools added by AddTool idFrom is a window handle, so the control's identifier is read
    // from it; a plain number in idFrom is compared with the table directly.
    const int control = IsWindow(tool) ? GetDlgCtrlID(tool) : 0;
    for (const TEXTTABLE* e = table; !TableEnd(*e); ++e)
        if ((control && e->id == control) || static_cast<UINT_PTR>(e->id) == header->idFrom) {
            // The pointer is handed over uncopied. A database text lies in a result buffer of the
            // instance, which the next four successful lookups leave intact and the fifth
            // overwrites.
            reinterpret_cast<NMTTDISPINFOA*>(lParam)->lpszText = const_cast<char*>(EntryText(h, *e));
            return;
        }
}

int TextAPI_StrLngUnicode(HTEXTAPI h, short language, LONG number, WCHAR* out, int outLen) {
    if (!out) return -1;
    if (outLen > 0) std::memset(out, 0, sizeof(WCHAR) * static_cast<size_t>(outLen));
    char* text = TextAPI_StrLng(h, language, number);
    if (!text) return -1;
    int length = static_cast<int>(std::strlen(text));
    if (outLen < 1) return -1;
    // utilToUnicode gives an empty text when the result does not fit, so the text is cut
    // beforehand: outLen 10 keeps 9 bytes and the terminator. The cut is made in the instance's
    // own buffer, which the next lookup to use it fills anew.
    if (length > outLen - 1) {
        length = outLen - 1;
        text[length] = '\0';
    }
    utilToUnicode(language, text, out, outLen);
    return length;
}
