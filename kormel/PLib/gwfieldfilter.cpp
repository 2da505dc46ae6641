// The filter of the dialog field tables: condition texts read into an operator and values in the
// variable's own form (each value bounded to its 16-byte field), the filter dialog, and the test
// of the variables against the stored conditions.
#include "PLib/gwfieldtable.h"

#include "PLib/DateTypes.h"
#include "PLib/gwmsgbox.h"
#include "PLib/gwstate.h"
#include "PLib/internal/CNumericLocale.h"
#include "PLib/internal/FieldFilter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Turns the texts typed into a filter dialog into stored conditions and tests the fields'
// variables against them. FilterProc hands the control texts through ReadConditions to
// FieldFilterParse, which splits off the operator and lets Convert bring the values into the
// variable's own form. The conditions stay in the field records, where gwdlg_filterok joins them
// with a logical and. The dialog procedure finds its descriptor through the shared pointer
// running, so gwdlg_runfilterdlg has to set that before the dialog starts.
const char* const kOperators[] = {">=", "<=", "<>", ">", "<", "="};  // operators 1 to 6, tried in this order
const size_t kConditionChars = 31;
// Two values of 14 characters and the two dots make 30, the most that FieldFilterText writes and
// the filter control accepts.
const size_t kRangeValueChars = 14;

GWDLGFIELD* Fields(GWDLG* d) { return reinterpret_cast<GWDLGFIELD*>(d + 1); }

// The kinds for which a condition without an operator means "contains". The week kinds 'w' and 'W'
// are not among them and default to equality.
bool TextKind(char k) { return strchr("MSmsz", k) != nullptr; }

// Converts one value text into the variable's form in out (GWDLG_VALUE_LEN bytes). False when the
// kind cannot be filtered, the text does not convert or does not fit the value field.
bool Convert(const GWDLGFIELD* f, const std::string& text, char* out) {
    // sscanf reads the decimal sign by the numeric locale, so this object has to live until the
    // last conversion is done.
    kormel::plib::CNumericLocale numbers;
    // The value is built in a zeroed local copy: out stays as it was on failure, and the zero
    // bytes behind a short text terminate it.
    char v[GWDLG_VALUE_LEN] = {0};
    switch (f->kind) {
    case 'D': if (btdate_fromstr(text.c_str(), reinterpret_cast<btdate*>(v)) != 0) return false; break;
    case 'G': if (gwstrtodate(text.c_str(), reinterpret_cast<gwdate*>(v)) != 0) return false; break;
    case 'L': {
        long n;
        if (sscanf(text.c_str(), "%ld", &n) != 1) return false;
        const LONG l = (LONG)n;
        memcpy(v, &l, sizeof l);
        break;
    }
    case 'b': {
        int n;
        if (sscanf(text.c_str(), "%d", &n) != 1 || n < 0 || n > 250) return false;
        v[0] = (char)n;
        break;
    }
    case 'c': v[0] = text[0]; break;
    case 'd': {
        double n;
        if (sscanf(text.c_str(), "%lf", &n) != 1) return false;
        memcpy(v, &n, sizeof n);
        break;
    }
    case 'f': {
        float n;
        if (sscanf(text.c_str(), "%f", &n) != 1) return false;
        memcpy(v, &n, sizeof n);
        break;
    }
    case 'i': {
        short n;
        if (sscanf(text.c_str(), "%hd", &n) != 1) return false;
        memcpy(v, &n, sizeof n);
        break;
    }
    case 'W': {
        if (text[0] < '0' || text[0] > '9' || text.size() + 2 >= GWDLG_VALUE_LEN) return false;
        // The variable holds the year with its century, so two digits go in front: "0231" becomes
        // "200231" and "9952" becomes "199952". FromText splits the centuries at the same year,
        // 60; the two have to agree, or equal weeks would not match.
        std::string six = (text[0] <= '5' ? "20" : "19") + text;
        memcpy(v, six.c_str(), six.size() + 1);
        break;
    }
    case 'M': case 'S': case 'm': case 's': case 'z': case 'w':
        // The text with its terminator must fit the value field.
        if (text.size() >= GWDLG_VALUE_LEN) return false;
        memcpy(v, text.c_str(), text.size() + 1);
        break;
    default: return false;  // "B", "I", "l", "F", "O", "Q", "C", "R" cannot be filtered
    }
    memcpy(out, v, sizeof v);
    return true;
}

std::string TrimLeft(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (unsigned char)s[i] <= ' ') ++i;
    return s.substr(i);
}

// The texts compared without regard to case: the first n characters of a, its trailing blanks
// not counted, with the terminated b.
int CompareText(const char* a, size_t n, const char* b) {
    size_t len = strnlen(a, n);
    while (len > 0 && a[len - 1] == ' ') --len;
    std::string x(a, len), y(b);
    for (char& c : x) c = (char)toupper((unsigned char)c);
    for (char& c : y) c = (char)toupper((unsigned char)c);
    return x.compare(y) < 0 ? -1 : x.compare(y) > 0 ? 1 : 0;
}

template <typename T>
int Compare(const void* a, const void* b) {
    T x, y;
    memcpy(&x, a, sizeof x);
    memcpy(&y, b, sizeof y);
    return x < y ? -1 : x > y ? 1 : 0;
}

// The variable v compared with the value: <0, 0, >0.
int CompareValue(const GWDLGFIELD* f, const void* v, const char* value) {
    switch (f->kind) {
    case 'D': return btdate_cmp(static_cast<const btdate*>(v), reinterpret_cast<const btdate*>(value));
    case 'G': return memcmp(v, value, 4);
    case 'L': return Compare<LONG>(v, value);
    case 'b': case 'c': return Compare<unsigned char>(v, value);
    case 'i': return Compare<int16_t>(v, value);
    case 'f': return Compare<float>(v, value);
    case 'd': return Compare<double>(v, value);
    case 'S': case 's': case 'w': case 'z': return CompareText(static_cast<const char*>(v), f->width, value);
    // The width of a 'W' field is 4, the part shown, but its variable has six characters. With the
    // century compared, "199952" sorts before "200231".
    case 'W': return CompareText(static_cast<const char*>(v), 6, value);
    // FieldFilterParse refuses operators and ranges for memos, so their conditions go to Contains
    // instead.
    case 'm': case 'M': return 0;
    default:
        gwmsg(nullptr, "WARNING: Uknown datatype in filter!");
        return 0;
    }
}

std::string Upper(const char* s, size_t n) {
    std::string u(s, strnlen(s, n));
    for (char& c : u) c = (char)toupper((unsigned char)c);
    return u;
}

// Whether the upper-cased value lies inside the variable's upper-cased text: in its first width
// characters, or line by line for texts longer than 255 (an empty line ends the search).
bool Contains(const GWDLGFIELD* f, const char* v, const char* value) {
    const std::string want = Upper(value, GWDLG_VALUE_LEN);
    if (f->width <= 255) return Upper(v, f->width).find(want) != std::string::npos;
    const char* end = v + f->width;
    for (const char* p = v; p < end;) {
        // A piece ends at a control character or after 250 characters. The unsigned cast keeps
        // letters above 127 from counting as control characters.
        const char* q = p;
        while (q < end && (unsigned char)*q >= ' ' && q - p < 250) ++q;
        if (q == p) return false;
        if (Upper(p, (size_t)(q - p)).find(want) != std::string::npos) return true;
        p = q;
        while (p < end && *p && (unsigned char)*p < ' ') ++p;
        // The terminator ends the memo, so bytes left behind it in the buffer are not searched.
        if (p < end && !*p) return false;
    }
    return false;
}

GWDLG* running = nullptr;  // the descriptor of the filter dialog on screen

// Reads every filterable field's condition: the first pass only checks, the second stores, so
// that nothing is stored unless all are accepted. False (the refused control focused) otherwise.
bool ReadConditions(HWND dlg, GWDLG* d) {
    for (int pass = 0; pass < 2; ++pass) {
        bool any = false;
        for (int i = 0; i < d->count; ++i) {
            GWDLGFIELD* f = &Fields(d)[i];
            HWND control = f->filterable ? GetDlgItem(dlg, f->control) : nullptr;
            if (!control) continue;
            char text[kConditionChars + 1] = "";
            GetWindowTextA(control, text, sizeof text);
            if (FieldFilterParse(f, text, pass == 1) != 0) {
                MessageBeep(0);
                SetFocus(control);
                return false;
            }
            // In the first pass op is still the old condition. The result is used only in the
            // second pass, where FieldFilterParse has already stored the new one.
            any = any || f->op != GWDLG_OP_NONE;
        }
        if (pass == 1) d->filterActive = any;
    }
    return true;
}

// Fills the controls from the stored conditions on opening. OK ends the dialog with 1 only when
// ReadConditions accepts every text; Cancel and closing end it with 2 and leave the conditions
// alone. Clear empties just the controls, so it takes effect with the next OK.
INT_PTR CALLBACK FilterProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    GWDLG* d = running;
    switch (msg) {
    case WM_INITDIALOG:
        for (int i = 0; d && i < d->count; ++i) {
            GWDLGFIELD* f = &Fields(d)[i];
            if (!f->filterable || !GetDlgItem(dlg, f->control)) continue;
            char text[64] = "";
            if (f->op != GWDLG_OP_NONE) FieldFilterText(f, text);
            SetDlgItemTextA(dlg, f->control, text);
            SendDlgItemMessageA(dlg, f->control, EM_LIMITTEXT, 30, 0);
        }
        if (d && d->filterHelp == 0) EnableWindow(GetDlgItem(dlg, GWDLG_FILTER_HELP), FALSE);
        return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (msg != WM_CTLCOLORDLG) SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
        return reinterpret_cast<INT_PTR>(GetStockObject(LTGRAY_BRUSH));
    case WM_CLOSE:
        EndDialog(dlg, 2);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
            if (d && ReadConditions(dlg, d)) EndDialog(dlg, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, 2);
            return TRUE;
        case GWDLG_FILTER_HELP:
            if (d) gwcallhelp(dlg, d->filterHelp);
            return TRUE;
        case GWDLG_FILTER_CLEAR:
            for (int i = 0; d && i < d->count; ++i)
                if (Fields(d)[i].filterable) SetDlgItemTextA(dlg, Fields(d)[i].control, "");
            return TRUE;
        }
        break;
    }
    (void)lp;
    return FALSE;
}

}  // namespace

// Returns 0 for an accepted text and -1 for a refused one; with store false the field is not
// changed. For example, "5..10" on an 'i' field gives a range from 5 to 10, and "ab" on an 's'
// field a search for "AB".
int FieldFilterParse(GWDLGFIELD* f, const char* raw, bool store) {
    std::string text(raw ? raw : "", 0, kConditionChars);
    text = text.substr(0, strnlen(text.c_str(), kConditionChars));
    for (char& c : text) c = (char)toupper((unsigned char)c);
    text = TrimLeft(text);
    if (text.empty()) {
        if (store) {
            f->op = GWDLG_OP_NONE;
            memset(f->value1, 0, sizeof f->value1);
            memset(f->value2, 0, sizeof f->value2);
        }
        return 0;
    }
    uint8_t op = GWDLG_OP_NONE;
    for (int i = 0; i < 6 && op == GWDLG_OP_NONE; ++i) {
        // The two-character operators come first in the table: were ">" tried before ">=", the
        // text ">=5" would leave "=5" as its value. The operator code is the table index plus 1,
        // which FieldFilterText reverses.
        if (text.compare(0, strlen(kOperators[i]), kOperators[i]) == 0) {
            op = (uint8_t)(i + 1);
            text = TrimLeft(text.substr(strlen(kOperators[i])));
            if (text.empty()) return -1;
        }
    }
    std::string upper;
    // The search starts at the second character so that a lower value is present; "..5" is no
    // range. In "1.5..2.5" the dots are found at index 3, which gives "1.5" and "2.5".
    const size_t dots = text.find("..", 1);
    if (op == GWDLG_OP_NONE && dots != std::string::npos && dots <= 30) {
        op = GWDLG_OP_RANGE;
        upper = text.substr(dots + 2);
        text = text.substr(0, dots);
        if (upper.empty()) return -1;
        if (text.size() > kRangeValueChars || upper.size() > kRangeValueChars) return -1;
    }
    const bool memo = f->kind == 'm' || f->kind == 'M';
    if (memo && op != GWDLG_OP_NONE) return -1;
    if (op == GWDLG_OP_NONE) op = TextKind(f->kind) ? GWDLG_OP_CONTAINS : GWDLG_OP_EQ;
    char first[GWDLG_VALUE_LEN], second[GWDLG_VALUE_LEN] = {0};
    // Both values are converted before anything is stored, so a bad upper value leaves the old
    // condition whole.
    if (!Convert(f, text, first)) return -1;
    if (op == GWDLG_OP_RANGE && !Convert(f, upper, second)) return -1;
    if (store) {
        f->op = op;
        memcpy(f->value1, first, sizeof first);
        memcpy(f->value2, second, sizeof second);
    }
    return 0;
}

// Writes the condition in the form in which it can be typed and parsed again, such as ">=5" or
// "5..10". out needs room for 31 characters.
void FieldFilterText(const GWDLGFIELD* f, char* out) {
    kormel::plib::CNumericLocale numbers;
    auto value = [&](const char* v) {
        char t[64] = "";
        switch (f->kind) {
        case 'b': case 'c': case 'i': case 'L': case 'f': case 'd': case 'D': case 'G': {
            // Numbers are printed here because FieldTextForm leaves a zero blank in these kinds:
            // the condition "=0" would come back as "=", which FieldFilterParse refuses.
            if (f->kind == 'b') snprintf(t, sizeof t, "%d", (unsigned char)v[0]);
            else if (f->kind == 'i') { int16_t n; memcpy(&n, v, 2); snprintf(t, sizeof t, "%hd", n); }
            else if (f->kind == 'L') { LONG n; memcpy(&n, v, 4); snprintf(t, sizeof t, "%ld", (long)n); }
            else if (f->kind == 'f') { float n; memcpy(&n, v, 4); snprintf(t, sizeof t, "%.*f", f->decimals, n); }
            else if (f->kind == 'd') { double n; memcpy(&n, v, 8); snprintf(t, sizeof t, "%.*f", f->decimals, n); }
            else FieldTextForm(f, v, t);
            break;
        }
        // Skips the century, which Convert would otherwise put in front a second time when the
        // text is read again.
        case 'W': snprintf(t, sizeof t, "%.4s", v + 2); break;
        default: snprintf(t, sizeof t, "%.*s", GWDLG_VALUE_LEN - 1, v); break;
        }
        return std::string(t);
    };
    std::string s;
    if (f->op >= GWDLG_OP_GE && f->op <= GWDLG_OP_EQ) s = kOperators[f->op - 1];
    s += value(f->value1);
    if (f->op == GWDLG_OP_RANGE) s += ".." + value(f->value2);
    snprintf(out, 31, "%s", s.c_str());
}

INT_PTR gwdlg_runfilterdlg(HWND owner, GWDLG* d) {
    if (!d || d->filterDialog == 0) return 2;
    // The previous descriptor is put back afterwards, so a filter dialog opened on top of another
    // does not leave the outer one without its fields.
    GWDLG* outer = running;
    running = d;
    INT_PTR r = gwrunmodaldlg(owner, d->filterDialog, FilterProc);
    running = outer;
    return r;
}

void gwdlg_resetfilter(GWDLG* d) {
    if (!d) return;
    d->filterActive = 0;
    for (int i = 0; i < d->count; ++i) {
        memset(Fields(d)[i].value1, 0, GWDLG_VALUE_LEN);
        memset(Fields(d)[i].value2, 0, GWDLG_VALUE_LEN);
    }
}

// Returns 1 when the variables meet every stored condition, and also without a descriptor or an
// active filter. The first condition that fails ends the test with 0.
int gwdlg_filterok(GWDLG* d) {
    if (!d || !d->filterActive) return 1;
    for (int i = 0; i < d->count; ++i) {
        const GWDLGFIELD* f = &Fields(d)[i];
        if (f->op == GWDLG_OP_NONE || !f->variable) continue;
        const char* v = static_cast<const char*>(f->variable);
        bool ok;
        if (f->op == GWDLG_OP_CONTAINS) {
            ok = Contains(f, v, f->value1);
        } else if (f->op == GWDLG_OP_RANGE) {
            // Both ends belong to the range: 5..10 accepts 5 and 10.
            ok = CompareValue(f, v, f->value1) >= 0 && CompareValue(f, v, f->value2) <= 0;
        } else {
            const int c = CompareValue(f, v, f->value1);
            switch (f->op) {
            case GWDLG_OP_GE: ok = c >= 0; break;
            case GWDLG_OP_LE: ok = c <= 0; break;
            case GWDLG_OP_NE: ok = c != 0; break;
            case GWDLG_OP_GT: ok = c > 0; break;
            case GWDLG_OP_LT: ok = c < 0; break;
            default: ok = c == 0; break;
            }
        }
        if (!ok) return 0;
    }
    return 1;
}
