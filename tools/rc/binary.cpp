// Helpers of the resource compiler: text between code pages, name-or-number elements, reading the
// files a script names, and the standard constants scripts use (the values of the windowing
// interface's styles, identifiers and virtual keys, and of version information).
#include "rc.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rc {

namespace {

// Windows-1252 characters 0x80 to 0x9F; the other bytes are the Latin-1 code points.
const char16_t kHigh1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// Reads the file's bytes unchanged into out. On a false return out keeps what it held, since it is
// assigned only after the file was opened.
bool ReadWholeFile(const std::string& path, std::string* out) {
    std::error_code error;
    // The overload with an error_code answers false for a missing path instead of throwing. It
    // also turns folders away, which a stream on Linux may open without complaint and then fail to
    // read.
    if (!std::filesystem::is_regular_file(path, error)) return false;
    // Binary mode keeps line ends and control bytes exactly as they are stored on each platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // An empty file puts no characters into s, which sets the failure flag of s. That flag is not
    // consulted, so an empty file gives an empty out and the result true.
    s << in.rdbuf();
    *out = s.str();
    return true;
}

// Turns bytes into UTF-16 units by one of two ways. Code page 65001 is decoded as UTF-8 and throws
// Error on a malformed sequence; any other number takes the Windows-1252 way below, which gives
// one unit per byte and rejects nothing. Empty input gives an empty text in both.
std::u16string FromCodePage(const std::string& bytes, int codePage) {
    std::u16string out;
    if (codePage == 65001) {
        // There is no step in the loop head: i moves on by the length of the sequence just
        // decoded, so it stands on a lead byte at the start of each round.
        for (size_t i = 0; i < bytes.size();) {
            // Where char is signed, a byte such as 0xE2 would be negative and the shifts below
            // would not give the bit patterns they are compared with.
            unsigned char c = static_cast<unsigned char>(bytes[i]);
            uint32_t cp;
            size_t n;
            // The top bits of the lead byte give the sequence length n, and its remaining bits
            // start the code point. For 0xE2, c >> 4 is 14, so n is 3 and cp starts as 2.
            if (c < 0x80) { cp = c; n = 1; }
            else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
            else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
            else if ((c >> 3) == 30) { cp = c & 0x07; n = 4; }
            else throw Error("a text is not valid UTF-8");
            // Must come before the loop that reads the following bytes. With only E2 82 left, n is
            // 3 but two bytes remain, so the text is refused instead of read past its end.
            if (i + n > bytes.size()) throw Error("a text is not valid UTF-8");
            for (size_t k = 1; k < n; ++k) {
                unsigned char d = static_cast<unsigned char>(bytes[i + k]);
                // A continuation byte has the top bits 10, so it lies in 0x80 to 0xBF; a lead byte
                // or a plain ASCII character here means the sequence was cut short.
                if ((d >> 6) != 2) throw Error("a text is not valid UTF-8");
                // Each continuation byte adds its low six bits at the bottom. For E2 82 AC, cp
                // goes from 2 to 0x82 and then to 0x20AC, the euro sign.
                cp = (cp << 6) | (d & 0x3F);
            }
            i += n;
            // Code points from 0x10000 up do not fit one char16_t and become a surrogate pair, so
            // one character may add two units to out.
            if (cp >= 0x10000) {
                // Taking off 0x10000 leaves the offset that the pair shares out: the upper bits go
                // into the high surrogate, the low ten into the low one. U+1F600 leaves 0xF600,
                // which gives 0xD83D (0xD800 + 0x3D) and 0xDE00 (0xDC00 + 0x200).
                cp -= 0x10000;
                out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
            } else {
                out.push_back(static_cast<char16_t>(cp));
            }
        }
        return out;
    }
    // The single-byte way: out ends up with exactly as many units as bytes has bytes.
    for (char ch : bytes) {
        // Without this cast a signed char 0xE9 would be widened with its sign and come out as
        // 0xFFE9 instead of 0x00E9.
        unsigned char c = static_cast<unsigned char>(ch);
        // Only 0x80 to 0x9F go through the table, and the range test keeps the index within its 32
        // entries. 0x80 takes entry 0, 0x20AC; 0x99 takes entry 25, 0x2122; 0xE9 lies outside the
        // range and stays 0x00E9.
        out.push_back(c >= 0x80 && c < 0xA0 ? kHigh1252[c - 0x80] : static_cast<char16_t>(c));
    }
    return out;
}

// Encodes unit by unit with no state carried from one to the next, choosing one, two or three
// bytes by the size of the unit. It refuses nothing, and an empty text gives an empty string.
std::string ToUtf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        uint32_t cp = c;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            // Two bytes carry eleven bits, five in the lead byte and six in the next. 0x00E9 gives
            // 0xC0 | 3 and 0x80 | 0x29, which is C3 A9.
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Three bytes carry all sixteen bits of a unit, split four, six and six. 0x20AC gives
            // E2 82 AC, the same bytes that FromCodePage reads back to 0x20AC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Writes the element so that its first word tells a reader which form follows: 0xFFFF for a
// number, 0 for nothing, anything else for the start of a name. isId decides first, so a text held
// beside a number is ignored.
void WriteNameOrId(Writer& w, const NameOrId& n) {
    if (n.isId) {
        // The marker has to come before the number. The id 101 is written as the two words 0xFFFF
        // and 0x0065.
        w.Word(0xFFFF);
        w.Word(n.id);
    } else if (n.text.empty()) {
        // An absent name is one zero word, with neither marker nor number after it.
        w.Word(0);
    } else {
        w.Text(n.text);
    }
}

namespace {

// The virtual keys accelerator tables name: the named keys, the function keys F1 to F24 and the
// number pad's digits.
void AddVirtualKeys(std::map<std::string, long long>* symbols) {
    // Static, so the table is built once and not on the stack at each call; the two regular runs
    // of keys are left to the loops below.
    static const std::pair<const char*, long long> named[] = {
        {"VK_BACK", 0x08},     {"VK_TAB", 0x09},       {"VK_CLEAR", 0x0C},     {"VK_RETURN", 0x0D},
        {"VK_SHIFT", 0x10},    {"VK_CONTROL", 0x11},   {"VK_MENU", 0x12},      {"VK_PAUSE", 0x13},
        {"VK_CAPITAL", 0x14},  {"VK_ESCAPE", 0x1B},    {"VK_SPACE", 0x20},     {"VK_PRIOR", 0x21},
        {"VK_NEXT", 0x22},     {"VK_END", 0x23},       {"VK_HOME", 0x24},      {"VK_LEFT", 0x25},
        {"VK_UP", 0x26},       {"VK_RIGHT", 0x27},     {"VK_DOWN", 0x28},      {"VK_SELECT", 0x29},
        {"VK_PRINT", 0x2A},    {"VK_EXECUTE", 0x2B},   {"VK_SNAPSHOT", 0x2C},  {"VK_INSERT", 0x2D},
        {"VK_DELETE", 0x2E},   {"VK_HELP", 0x2F},      {"VK_APPS", 0x5D},      {"VK_MULTIPLY", 0x6A},
        {"VK_ADD", 0x6B},      {"VK_SEPARATOR", 0x6C}, {"VK_SUBTRACT", 0x6D},  {"VK_DECIMAL", 0x6E},
        {"VK_DIVIDE", 0x6F},   {"VK_NUMLOCK", 0x90},   {"VK_SCROLL", 0x91},
    };
    // Assigning through the index adds a missing name and replaces the value of one already there,
    // so an entry here would win over one the map came with.
    for (const auto& k : named) (*symbols)[k.first] = k.second;
    // The codes run without a gap, so one base serves all: F1 is 0x6F + 1 = 0x70 and F24 is 0x6F +
    // 24 = 0x87. The base is one below F1 because n starts at 1.
    for (int n = 1; n <= 24; ++n) (*symbols)["VK_F" + std::to_string(n)] = 0x6F + n;
    // Here n starts at 0, so the base is the code of the digit 0 itself and VK_NUMPAD9 becomes
    // 0x69.
    for (int n = 0; n <= 9; ++n) (*symbols)["VK_NUMPAD" + std::to_string(n)] = 0x60 + n;
}

}  // namespace

// Gives the same map at each call, by reference, so looking up a name copies nothing. Names are
// matched exactly, including upper and lower case, as std::map compares strings.
const std::map<std::string, long long>& BuiltinSymbols() {
    // The map is filled inside a lambda so that it can still be extended before it becomes const.
    // As a static local it is built at the first call, and the language makes other threads wait
    // until that is finished.
    static const std::map<std::string, long long> symbols = [] {
    // The values are long long so that 0x80000000 stays positive beside the -1 of IDC_STATIC.
    // Combined styles are written out, not computed: WS_CAPTION is 0xc00000, that is WS_BORDER
    // 0x800000 with WS_DLGFRAME 0x400000, so changing a part leaves the combination as it was.
    // Different names may share a value, as WS_GROUP and WS_MINIMIZEBOX do, but a name listed
    // twice would keep only its first value.
    std::map<std::string, long long> symbols = {
        {"WS_OVERLAPPED", 0x0},
        {"WS_POPUP", 0x80000000},
        {"WS_CHILD", 0x40000000},
        {"WS_MINIMIZE", 0x20000000},
        {"WS_VISIBLE", 0x10000000},
        {"WS_DISABLED", 0x8000000},
        {"WS_CLIPSIBLINGS", 0x4000000},
        {"WS_CLIPCHILDREN", 0x2000000},
        {"WS_MAXIMIZE", 0x1000000},
        {"WS_CAPTION", 0xc00000},
        {"WS_BORDER", 0x800000},
        {"WS_DLGFRAME", 0x400000},
        {"WS_VSCROLL", 0x200000},
        {"WS_HSCROLL", 0x100000},
        {"WS_SYSMENU", 0x80000},
        {"WS_THICKFRAME", 0x40000},
        {"WS_GROUP", 0x20000},
        {"WS_TABSTOP", 0x10000},
        {"WS_MINIMIZEBOX", 0x20000},
        {"WS_MAXIMIZEBOX", 0x10000},
        {"WS_TILED", 0x0},
        {"WS_ICONIC", 0x20000000},
        {"WS_SIZEBOX", 0x40000},
        {"WS_OVERLAPPEDWINDOW", 0xcf0000},
        {"WS_POPUPWINDOW", 0x80880000},
        {"WS_CHILDWINDOW", 0x40000000},
        {"WS_EX_DLGMODALFRAME", 0x1},
        {"WS_EX_NOPARENTNOTIFY", 0x4},
        {"WS_EX_TOPMOST", 0x8},
        {"WS_EX_ACCEPTFILES", 0x10},
        {"WS_EX_TRANSPARENT", 0x20},
        {"WS_EX_MDICHILD", 0x40},
        {"WS_EX_TOOLWINDOW", 0x80},
        {"WS_EX_WINDOWEDGE", 0x100},
        {"WS_EX_CLIENTEDGE", 0x200},
        {"WS_EX_CONTEXTHELP", 0x400},
        {"WS_EX_RIGHT", 0x1000},
        {"WS_EX_LEFT", 0x0},
        {"WS_EX_RTLREADING", 0x2000},
        {"WS_EX_LEFTSCROLLBAR", 0x4000},
        {"WS_EX_CONTROLPARENT", 0x10000},
        {"WS_EX_STATICEDGE", 0x20000},
        {"WS_EX_APPWINDOW", 0x40000},
        {"WS_EX_OVERLAPPEDWINDOW", 0x300},
        {"WS_EX_LTRREADING", 0x0},
        {"WS_EX_RIGHTSCROLLBAR", 0x0},
        {"WS_EX_PALETTEWINDOW", 0x188},
        {"WS_EX_LAYERED", 0x80000},
        {"WS_EX_NOINHERITLAYOUT", 0x100000},
        {"WS_EX_LAYOUTRTL", 0x400000},
        {"WS_EX_NOACTIVATE", 0x8000000},
        {"DS_ABSALIGN", 0x1},
        {"DS_SYSMODAL", 0x2},
        {"DS_LOCALEDIT", 0x20},
        {"DS_SETFONT", 0x40},
        {"DS_MODALFRAME", 0x80},
        {"DS_NOIDLEMSG", 0x100},
        {"DS_SETFOREGROUND", 0x200},
        {"DS_3DLOOK", 0x4},
        {"DS_FIXEDSYS", 0x8},
        {"DS_NOFAILCREATE", 0x10},
        {"DS_CONTROL", 0x400},
        {"DS_CENTER", 0x800},
        {"DS_CENTERMOUSE", 0x1000},
        {"DS_CONTEXTHELP", 0x2000},
        {"DS_SHELLFONT", 0x48},
        {"BS_PUSHBUTTON", 0x0},
        {"BS_DEFPUSHBUTTON", 0x1},
        {"BS_CHECKBOX", 0x2},
        {"BS_AUTOCHECKBOX", 0x3},
        {"BS_RADIOBUTTON", 0x4},
        {"BS_3STATE", 0x5},
        {"BS_AUTO3STATE", 0x6},
        {"BS_GROUPBOX", 0x7},
        {"BS_USERBUTTON", 0x8},
        {"BS_AUTORADIOBUTTON", 0x9},
        {"BS_PUSHBOX", 0xa},
        {"BS_OWNERDRAW", 0xb},
        {"BS_TYPEMASK", 0xf},
        {"BS_LEFTTEXT", 0x20},
        {"BS_TEXT", 0x0},
        {"BS_ICON", 0x40},
        {"BS_BITMAP", 0x80},
        {"BS_LEFT", 0x100},
        {"BS_RIGHT", 0x200},
        {"BS_CENTER", 0x300},
        {"BS_TOP", 0x400},
        {"BS_BOTTOM", 0x800},
        {"BS_VCENTER", 0xc00},
        {"BS_PUSHLIKE", 0x1000},
        {"BS_MULTILINE", 0x2000},
        {"BS_NOTIFY", 0x4000},
        {"BS_FLAT", 0x8000},
        {"SS_LEFT", 0x0},
        {"SS_CENTER", 0x1},
        {"SS_RIGHT", 0x2},
        {"SS_ICON", 0x3},
        {"SS_BLACKRECT", 0x4},
        {"SS_GRAYRECT", 0x5},
        {"SS_WHITERECT", 0x6},
        {"SS_BLACKFRAME", 0x7},
        {"SS_GRAYFRAME", 0x8},
        {"SS_WHITEFRAME", 0x9},
        {"SS_USERITEM", 0xa},
        {"SS_SIMPLE", 0xb},
        {"SS_LEFTNOWORDWRAP", 0xc},
        {"SS_OWNERDRAW", 0xd},
        {"SS_BITMAP", 0xe},
        {"SS_ENHMETAFILE", 0xf},
        {"SS_ETCHEDHORZ", 0x10},
        {"SS_ETCHEDVERT", 0x11},
        {"SS_ETCHEDFRAME", 0x12},
        {"SS_TYPEMASK", 0x1f},
        {"SS_NOPREFIX", 0x80},
        {"SS_NOTIFY", 0x100},
        {"SS_CENTERIMAGE", 0x200},
        {"SS_RIGHTJUST", 0x400},
        {"SS_REALSIZEIMAGE", 0x800},
        {"SS_SUNKEN", 0x1000},
        {"SS_EDITCONTROL", 0x2000},
        {"SS_ENDELLIPSIS", 0x4000},
        {"SS_PATHELLIPSIS", 0x8000},
        {"SS_WORDELLIPSIS", 0xc000},
        {"SS_ELLIPSISMASK", 0xc000},
        {"ES_LEFT", 0x0},
        {"ES_CENTER", 0x1},
        {"ES_RIGHT", 0x2},
        {"ES_MULTILINE", 0x4},
        {"ES_UPPERCASE", 0x8},
        {"ES_LOWERCASE", 0x10},
        {"ES_PASSWORD", 0x20},
        {"ES_AUTOVSCROLL", 0x40},
        {"ES_AUTOHSCROLL", 0x80},
        {"ES_NOHIDESEL", 0x100},
        {"ES_OEMCONVERT", 0x400},
        {"ES_READONLY", 0x800},
        {"ES_WANTRETURN", 0x1000},
        {"ES_NUMBER", 0x2000},
        {"LBS_NOTIFY", 0x1},
        {"LBS_SORT", 0x2},
        {"LBS_NOREDRAW", 0x4},
        {"LBS_MULTIPLESEL", 0x8},
        {"LBS_OWNERDRAWFIXED", 0x10},
        {"LBS_OWNERDRAWVARIABLE", 0x20},
        {"LBS_HASSTRINGS", 0x40},
        {"LBS_USETABSTOPS", 0x80},
        {"LBS_NOINTEGRALHEIGHT", 0x100},
        {"LBS_MULTICOLUMN", 0x200},
        {"LBS_WANTKEYBOARDINPUT", 0x400},
        {"LBS_EXTENDEDSEL", 0x800},
        {"LBS_DISABLENOSCROLL", 0x1000},
        {"LBS_NODATA", 0x2000},
        {"LBS_NOSEL", 0x4000},
        {"LBS_STANDARD", 0xa00003},
        {"CBS_SIMPLE", 0x1},
        {"CBS_DROPDOWN", 0x2},
        {"CBS_DROPDOWNLIST", 0x3},
        {"CBS_OWNERDRAWFIXED", 0x10},
        {"CBS_OWNERDRAWVARIABLE", 0x20},
        {"CBS_AUTOHSCROLL", 0x40},
        {"CBS_OEMCONVERT", 0x80},
        {"CBS_SORT", 0x100},
        {"CBS_HASSTRINGS", 0x200},
        {"CBS_NOINTEGRALHEIGHT", 0x400},
        {"CBS_DISABLENOSCROLL", 0x800},
        {"CBS_UPPERCASE", 0x2000},
        {"CBS_LOWERCASE", 0x4000},
        // The common controls: list view, tab control, tree view, up-down control, progress
        // bar, status bar.
        {"LVS_ICON", 0x0},
        {"LVS_REPORT", 0x1},
        {"LVS_SMALLICON", 0x2},
        {"LVS_LIST", 0x3},
        {"LVS_TYPEMASK", 0x3},
        {"LVS_SINGLESEL", 0x4},
        {"LVS_SHOWSELALWAYS", 0x8},
        {"LVS_SORTASCENDING", 0x10},
        {"LVS_SORTDESCENDING", 0x20},
        {"LVS_SHAREIMAGELISTS", 0x40},
        {"LVS_NOLABELWRAP", 0x80},
        {"LVS_AUTOARRANGE", 0x100},
        {"LVS_EDITLABELS", 0x200},
        {"LVS_OWNERDRAWFIXED", 0x400},
        {"LVS_ALIGNTOP", 0x0},
        {"LVS_ALIGNLEFT", 0x800},
        {"LVS_ALIGNMASK", 0xc00},
        {"LVS_OWNERDATA", 0x1000},
        {"LVS_NOSCROLL", 0x2000},
        {"LVS_NOCOLUMNHEADER", 0x4000},
        {"LVS_NOSORTHEADER", 0x8000},
        {"LVS_TYPESTYLEMASK", 0xfc00},
        {"TCS_SCROLLOPPOSITE", 0x1},
        {"TCS_BOTTOM", 0x2},
        {"TCS_RIGHT", 0x2},
        {"TCS_MULTISELECT", 0x4},
        {"TCS_FLATBUTTONS", 0x8},
        {"TCS_FORCEICONLEFT", 0x10},
        {"TCS_FORCELABELLEFT", 0x20},
        {"TCS_HOTTRACK", 0x40},
        {"TCS_VERTICAL", 0x80},
        {"TCS_TABS", 0x0},
        {"TCS_BUTTONS", 0x100},
        {"TCS_SINGLELINE", 0x0},
        {"TCS_MULTILINE", 0x200},
        {"TCS_RIGHTJUSTIFY", 0x0},
        {"TCS_FIXEDWIDTH", 0x400},
        {"TCS_RAGGEDRIGHT", 0x800},
        {"TCS_FOCUSONBUTTONDOWN", 0x1000},
        {"TCS_OWNERDRAWFIXED", 0x2000},
        {"TCS_TOOLTIPS", 0x4000},
        {"TCS_FOCUSNEVER", 0x8000},
        {"TVS_HASBUTTONS", 0x1},
        {"TVS_HASLINES", 0x2},
        {"TVS_LINESATROOT", 0x4},
        {"TVS_EDITLABELS", 0x8},
        {"TVS_DISABLEDRAGDROP", 0x10},
        {"TVS_SHOWSELALWAYS", 0x20},
        {"TVS_RTLREADING", 0x40},
        {"TVS_NOTOOLTIPS", 0x80},
        {"TVS_CHECKBOXES", 0x100},
        {"TVS_TRACKSELECT", 0x200},
        {"TVS_SINGLEEXPAND", 0x400},
        {"TVS_INFOTIP", 0x800},
        {"TVS_FULLROWSELECT", 0x1000},
        {"TVS_NOSCROLL", 0x2000},
        {"TVS_NONEVENHEIGHT", 0x4000},
        {"TVS_NOHSCROLL", 0x8000},
        {"UDS_WRAP", 0x1},
        {"UDS_SETBUDDYINT", 0x2},
        {"UDS_ALIGNRIGHT", 0x4},
        {"UDS_ALIGNLEFT", 0x8},
        {"UDS_AUTOBUDDY", 0x10},
        {"UDS_ARROWKEYS", 0x20},
        {"UDS_HORZ", 0x40},
        {"UDS_NOTHOUSANDS", 0x80},
        {"UDS_HOTTRACK", 0x100},
        {"PBS_SMOOTH", 0x1},
        {"PBS_VERTICAL", 0x4},
        {"SBARS_SIZEGRIP", 0x100},
        {"SBARS_TOOLTIPS", 0x800},
        {"SBS_HORZ", 0x0},
        {"SBS_VERT", 0x1},
        {"MF_INSERT", 0x0},
        {"MF_CHANGE", 0x80},
        {"MF_APPEND", 0x100},
        {"MF_DELETE", 0x200},
        {"MF_REMOVE", 0x1000},
        {"MF_BYCOMMAND", 0x0},
        {"MF_BYPOSITION", 0x400},
        {"MF_SEPARATOR", 0x800},
        {"MF_ENABLED", 0x0},
        {"MF_GRAYED", 0x1},
        {"MF_DISABLED", 0x2},
        {"MF_UNCHECKED", 0x0},
        {"MF_CHECKED", 0x8},
        {"MF_USECHECKBITMAPS", 0x200},
        {"MF_STRING", 0x0},
        {"MF_BITMAP", 0x4},
        {"MF_OWNERDRAW", 0x100},
        {"MF_POPUP", 0x10},
        {"MF_MENUBARBREAK", 0x20},
        {"MF_MENUBREAK", 0x40},
        {"MF_UNHILITE", 0x0},
        {"MF_HILITE", 0x80},
        {"MF_DEFAULT", 0x1000},
        {"MF_SYSMENU", 0x2000},
        {"MF_HELP", 0x4000},
        {"MF_RIGHTJUSTIFY", 0x4000},
        {"MF_MOUSESELECT", 0x8000},
        {"MF_END", 0x80},
        {"MFT_STRING", 0x0},
        {"MFT_BITMAP", 0x4},
        {"MFT_MENUBARBREAK", 0x20},
        {"MFT_MENUBREAK", 0x40},
        {"MFT_OWNERDRAW", 0x100},
        {"MFT_RADIOCHECK", 0x200},
        {"MFT_SEPARATOR", 0x800},
        {"MFT_RIGHTORDER", 0x2000},
        {"MFT_RIGHTJUSTIFY", 0x4000},
        {"MFS_GRAYED", 0x3},
        {"MFS_DISABLED", 0x3},
        {"MFS_CHECKED", 0x8},
        {"MFS_HILITE", 0x80},
        {"MFS_ENABLED", 0x0},
        {"MFS_UNCHECKED", 0x0},
        {"MFS_UNHILITE", 0x0},
        {"MFS_DEFAULT", 0x1000},
        {"IDOK", 0x1},
        {"IDCANCEL", 0x2},
        {"IDABORT", 0x3},
        {"IDRETRY", 0x4},
        {"IDIGNORE", 0x5},
        {"IDYES", 0x6},
        {"IDNO", 0x7},
        {"IDCLOSE", 0x8},
        {"IDHELP", 0x9},
        {"IDC_STATIC", -1},
        {"SC_SIZE", 0xF000},
        {"SC_MOVE", 0xF010},
        {"SC_MINIMIZE", 0xF020},
        {"SC_MAXIMIZE", 0xF030},
        {"SC_NEXTWINDOW", 0xF040},
        {"SC_PREVWINDOW", 0xF050},
        {"SC_CLOSE", 0xF060},
        {"SC_KEYMENU", 0xF100},
        {"SC_RESTORE", 0xF120},
        {"VS_FF_DEBUG", 0x1},
        {"VS_FF_PRERELEASE", 0x2},
        {"VS_FF_PATCHED", 0x4},
        {"VS_FF_PRIVATEBUILD", 0x8},
        {"VS_FF_INFOINFERRED", 0x10},
        {"VS_FF_SPECIALBUILD", 0x20},
        {"VS_FFI_FILEFLAGSMASK", 0x3f},
        {"VS_VERSION_INFO", 0x1},
        {"VOS_UNKNOWN", 0x0},
        {"VOS_DOS", 0x10000},
        {"VOS_NT", 0x40000},
        {"VOS__WINDOWS32", 0x4},
        {"VOS_NT_WINDOWS32", 0x40004},
        {"VOS_DOS_WINDOWS32", 0x10004},
        {"VFT_UNKNOWN", 0x0},
        {"VFT_APP", 0x1},
        {"VFT_DLL", 0x2},
        {"VFT_DRV", 0x3},
        {"VFT_FONT", 0x4},
        {"VFT_STATIC_LIB", 0x7},
        {"VFT2_UNKNOWN", 0x0},
        {"LANG_NEUTRAL", 0x0},
        {"LANG_ENGLISH", 0x9},
        {"LANG_GERMAN", 0x7},
        {"SUBLANG_NEUTRAL", 0x0},
        {"SUBLANG_DEFAULT", 0x1},
        {"SUBLANG_ENGLISH_US", 0x1},
        {"SUBLANG_GERMAN", 0x1},
    };
    // Has to run here, while the inner map can still be changed; the outer one of the same name is
    // const.
    AddVirtualKeys(&symbols);
    return symbols;
    }();
    return symbols;
}

}  // namespace rc
