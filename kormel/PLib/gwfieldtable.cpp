// Dialog field tables: the descriptor and its definers, the text form of each kind of variable,
// parsing texts back under the warning level, the exchange with dialog controls, field access by
// identifier and the printed form.
#include "PLib/gwfieldtable.h"

#include "PLib/DateTypes.h"
#include "PLib/NullValues.h"
#include "PLib/PDebug.h"
#include "PLib/gwdlgvalue.h"
#include "PLib/gwmemo.h"
#include "PLib/gwmemory.h"
#include "PLib/gwmsgbox.h"
#include "PLib/gwpacked.h"
#include "PLib/gwstate.h"
#include "PLib/gwstring.h"
#include "PLib/internal/CNumericLocale.h"
#include "PLib/internal/FieldFilter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Ties dialog controls to the program's variables and moves values between the two as text.
// gwdlg_init makes a descriptor with room for a fixed number of records, the typed definers fill
// them through Define, and the kind letter of a record then decides how FieldTextForm writes its
// value and FromText reads it. PutField and ReadField apply these to controls, the buffer
// functions to plain strings. The table keeps pointers to the variables, not copies, so the
// variables must live as long as the table is used with them.
const int kShownBelow = 160, kReadBelow = 140;

// The records start right behind the descriptor, in the block that gwdlg_init allocates for both;
// the first count of them are defined.
GWDLGFIELD* Fields(GWDLG* d) { return reinterpret_cast<GWDLGFIELD*>(d + 1); }

// The date and week messages in the dialog language.
char language = 'F';
// Message picks the row: the first for 'E', the third for 'S', otherwise the second. The columns
// are the date format, the week format, the question about an unusual year and the demand for a
// four-digit year; FromText relies on that order.
const char* const kMessages[3][4] = {
    {"Date format is DD.MM.YYYY", "Week format is WWYY", "Year of date ok?", "Yearnumber must has all four digits!"},
    {"P\xE4iv\xE4m\xE4\xE4r\xE4muoto on PP.KK.VVVV\r\nEsim: 10.02.2002",
     "Viikkomuoto on VuosiViikko\r\nEsim: 0231\r\nViikko oltava 1..53 !", "Onko vuosiluku varmasti oikein?",
     "Vuosiluku annettava t\xE4ydellisen\xE4\r\nnelj\xE4ll\xE4 numerolla!"},
    {"Datumformat \xE4r DD.MM.\xC5\xC5\xC5\xC5", "Veckaformat \xE4r \xC5\xC5VV", "\xC4r \xE5rnumret ok?",
     "\xC5r m\xE5ste givas med alla fyra numret!"},
};
const char* Message(int n) { return kMessages[language == 'E' ? 0 : language == 'S' ? 2 : 1][n]; }

// Compares without the sign, because a negative identifier only marks a filterable field in
// Define: -120 and 120 find the same record. With duplicate identifiers the one defined first is
// found. A null descriptor counts as not found.
GWDLGFIELD* Find(GWDLG* d, short id, bool warn) {
    if (d) {
        const uint16_t control = (uint16_t)(id < 0 ? -id : id);
        for (int i = 0; i < d->count; ++i)
            if (Fields(d)[i].control == control) return &Fields(d)[i];
    }
    if (warn) gwnearmsg(nullptr, "WARNING: Unknown datafield ID=%d", id);
    return nullptr;
}

// The variable of a row: the first one, or row times the stride further on.
void* Variable(const GWDLGFIELD* f, int row) {
    char* v = static_cast<char*>(f->variable);
    // The stride counts bytes, so row 3 with a stride of 20 lies 60 bytes on. Without a stride
    // every row means the first variable.
    return row != 0 && f->rowStride ? v + (ptrdiff_t)row * f->rowStride : v;
}

// Appends one record and returns 0, or returns -1 with the table unchanged. The definers below all
// end here and differ in the kind letter and in the width, decimals and limits they pass.
int Define(GWDLG* d, char kind, short id, int width, int decimals, double minimum, double maximum, void* v,
           const char* name) {
    if (!d) return -1;
    if (d->count >= d->capacity) {
        gwmsg(nullptr, "Too many dialogfields !");
        return -1;
    }
    if ((kind == 's' || kind == 'S' || kind == 'z') && (width < 1 || width > GWDLG_PARSE_CHARS)) {
        // Such a text is read through the 125-character parse field: a wider one would not fit.
        PDebug::SetFileLine(__FILE__, __LINE__);
        PDebug::AfterReport(
            PDebug::Error(PDebug::FormatOutputString("PLib: gwdlg field %d: a text field of width %d is not 1..%d", id,
                                                     width, GWDLG_PARSE_CHARS)),
            false, -1);
        return -1;
    }
    GWDLGFIELD* f = &Fields(d)[d->count++];
    memset(f, 0, sizeof *f);
    f->control = (uint16_t)(id < 0 ? -id : id);
    // The sign of the identifier carries this flag: -120 defines control 120 and lets the filter
    // dialog ask for it.
    f->filterable = id < 0;
    f->width = (uint16_t)std::max(width, 0);
    f->decimals = (uint16_t)std::max(decimals, 0);
    f->minimum = (float)minimum;
    f->maximum = (float)maximum;
    f->kind = kind;
    f->variable = v;
    // The record was zeroed above, so a name cut to GWDLG_NAME_LEN - 1 characters is still
    // terminated.
    if (name) strncpy(f->name, name, GWDLG_NAME_LEN - 1);
    return 0;
}

// Zero bytes throughout are the empty value of dates and weeks: FromText stores them for an empty
// text and FieldTextForm shows nothing for them.
bool AllZero(const void* v, size_t n) {
    const BYTE* b = static_cast<const BYTE*>(v);
    return std::all_of(b, b + n, [](BYTE c) { return c == 0; });
}

}  // namespace

// The text form of the variable v of field f (out: at least width + 4 characters, and 32).
void FieldTextForm(const GWDLGFIELD* f, const void* v, char* out) {
    kormel::plib::CNumericLocale numbers;
    // Set first because the cases below write nothing for an empty value and rely on the text
    // being empty already.
    out[0] = '\0';
    const int dec = f->decimals;
    switch (f->kind) {
    // The number kinds come in pairs. 'b', 'i', 'L', 'f' and 'd' treat 0 as empty and show it
    // blank; 'B', 'I', 'l', 'F' and 'O' have a null value of their own, so that 0 is shown as a
    // number.
    case 'b': if (LoadPacked<BYTE>(v)) sprintf(out, "%d", LoadPacked<BYTE>(v)); break;
    case 'B': if (LoadPacked<BYTE>(v) != NULLBYTE) sprintf(out, "%d", LoadPacked<BYTE>(v)); break;
    case 'i': if (LoadPacked<int16_t>(v)) sprintf(out, "%hd", LoadPacked<int16_t>(v)); break;
    case 'I': if (LoadPacked<int16_t>(v) != NULLSHORT) sprintf(out, "%hd", LoadPacked<int16_t>(v)); break;
    case 'L': if (LoadPacked<LONG>(v)) sprintf(out, "%ld", (long)LoadPacked<LONG>(v)); break;
    case 'l': if (LoadPacked<LONG>(v) != NULLLONG) sprintf(out, "%ld", (long)LoadPacked<LONG>(v)); break;
    case 'f': if (LoadPacked<float>(v) != 0) snprintf(out, 32, "%.*f", dec, LoadPacked<float>(v)); break;
    case 'F': if (LoadPacked<float>(v) != NULLFLOAT) snprintf(out, 32, "%.*f", dec, LoadPacked<float>(v)); break;
    case 'd': if (LoadPacked<double>(v) != 0) snprintf(out, 32, "%.*lf", dec, LoadPacked<double>(v)); break;
    case 'O': if (LoadPacked<double>(v) != NULLDOUBLE) snprintf(out, 32, "%.*lf", dec, LoadPacked<double>(v)); break;
    case 'c': out[0] = *static_cast<const char*>(v), out[1] = '\0'; break;
    case 'C': strcpy(out, *static_cast<const BYTE*>(v) ? "X" : " "); break;
    case 'R': strcpy(out, *static_cast<const BYTE*>(v) ? "@" : "O"); break;
    case 's':
    case 'S': gwmakesz(out, static_cast<char*>(const_cast<void*>(v)), f->width); break;
    // The variable of a 'z' field may have width characters and a terminator behind them, so out
    // needs one place more than the width.
    case 'z': strncpy(out, static_cast<const char*>(v), f->width), out[f->width] = '\0'; break;
    case 'm': memcpy(out, v, f->width), out[f->width] = '\0'; break;
    case 'M': {
        const char* t = static_cast<const char*>(v);
        // Takes the start of the first line, at most 15 characters, and adds three dots to any
        // memo that is not empty: "Hello" followed by a line break and more text gives "Hello...".
        size_t n = 0;
        while (n < 15 && n < f->width && t[n] && (BYTE)t[n] >= ' ') ++n;
        memcpy(out, t, n);
        out[n] = '\0';
        if (t[0]) strcat(out, "...");
        break;
    }
    case 'D': if (!AllZero(v, 4)) btdate_tostr(static_cast<const btdate*>(v), out); break;
    case 'Q': if (!AllZero(v, 6)) sqdate_tostr(static_cast<const sqdate*>(v), out); break;
    case 'G': if (!AllZero(v, 4)) gwdatetostr(static_cast<const gwdate*>(v), out); break;
    case 'w': if (!AllZero(v, 4)) memcpy(out, v, 4), out[4] = '\0'; break;
    // Leaves out the century: "200231" is shown as "0231".
    case 'W': if (!AllZero(v, 6)) memcpy(out, static_cast<const char*>(v) + 2, 4), out[4] = '\0'; break;
    }
}

namespace {

int Year(char kind, const void* date) {
    switch (kind) {
    case 'D': return static_cast<const btdate*>(date)->year;
    case 'Q': return static_cast<const sqdate*>(date)->year;
    default: return gwdategetyear(static_cast<const gwdate*>(date));
    }
}

// Parses text into the variable v of field f under the warning level. 0, or -1.
int FromText(HWND owner, const GWDLGFIELD* f, void* v, const char* text, bool warn) {
    kormel::plib::CNumericLocale numbers;
    // The text is cut to GWDLG_PARSE_CHARS characters, which is why Define refuses wider text
    // fields.
    char t[GWDLG_PARSE_CHARS + 1];
    strncpy(t, text ? text : "", GWDLG_PARSE_CHARS);
    t[GWDLG_PARSE_CHARS] = '\0';
    gwtruncsz(t);
    const bool empty = t[0] == '\0';
    switch (f->kind) {
    case 'b': case 'B': case 'i': case 'I': {
        // The value an empty text stands for. It is stored without the limit check, so a field can
        // be emptied even when its null value lies outside the limits.
        const int16_t none = f->kind == 'B' ? NULLBYTE : f->kind == 'I' ? NULLSHORT : 0;
        short n = none;
        // A text that does not begin with a number is refused without a message; the messages
        // below concern only the limits.
        if (!empty && sscanf(t, "%hd", &n) != 1) return -1;
        const short lo = (short)f->minimum, hi = (short)f->maximum;
        if (!empty && (n < lo || n > hi)) {
            if (warn) gwnearmsg(owner, "%hd ... %hd !", lo, hi);
            return -1;
        }
        // The number was read as a short so that the limits see it before it is narrowed: with a
        // maximum of 250, the input 300 is refused and does not turn into 44.
        if (f->kind == 'b' || f->kind == 'B') StorePacked<BYTE>(v, (BYTE)n);
        else StorePacked<int16_t>(v, n);
        return 0;
    }
    case 'L': case 'l': {
        long n = f->kind == 'l' ? NULLLONG : 0;
        if (!empty && sscanf(t, "%ld", &n) != 1) return -1;
        const long lo = (long)f->minimum, hi = (long)f->maximum;
        if (!empty && (n < lo || n > hi)) {
            if (warn) gwnearmsg(owner, "%ld ... %ld !", lo, hi);
            return -1;
        }
        StorePacked<LONG>(v, (LONG)n);
        return 0;
    }
    case 'f': case 'F': case 'd': case 'O': {
        // A decimal comma is accepted as well: "2,5" is read as 2.5. Only the first comma is
        // changed.
        if (char* comma = strchr(t, ',')) *comma = '.';
        double n = f->kind == 'F' ? NULLFLOAT : f->kind == 'O' ? NULLDOUBLE : 0;
        if (!empty && sscanf(t, "%lf", &n) != 1) return -1;
        if (!empty && (n < f->minimum || n > f->maximum)) {
            if (warn) gwnearmsg(owner, "%f ... %f !", (double)f->minimum, (double)f->maximum);
            return -1;
        }
        if (f->kind == 'f' || f->kind == 'F') StorePacked<float>(v, (float)n);
        else StorePacked<double>(v, n);
        return 0;
    }
    case 'c': *static_cast<char*>(v) = t[0]; return 0;
    // Fills the whole width, with zero bytes for 's' and with blanks for 'S' on the next line. A
    // text as long as the width leaves no terminator, so readers of the variable have to stop at
    // the width.
    case 's': memset(v, 0, f->width), memcpy(v, t, std::min(strlen(t), (size_t)f->width)); return 0;
    case 'S': memset(v, ' ', f->width), memcpy(v, t, std::min(strlen(t), (size_t)f->width)); return 0;
    case 'z': {
        const size_t n = std::min(strlen(t), (size_t)f->width);
        // The terminator goes behind the text, so the variable needs width + 1 bytes.
        memcpy(v, t, n);
        static_cast<char*>(v)[n] = '\0';
        return 0;
    }
    case 'D': case 'Q': case 'G': {
        const size_t size = f->kind == 'Q' ? 6 : 4;
        // The date is parsed into a local buffer and copied only once it is accepted, so a refused
        // text leaves the variable as it was. An empty text copies the zero bytes.
        BYTE date[6] = {0};
        if (!empty) {
            int bad = f->kind == 'D' ? btdate_fromstr(t, reinterpret_cast<btdate*>(date))
                      : f->kind == 'Q' ? sqdate_fromstr(t, reinterpret_cast<sqdate*>(date))
                                       : gwstrtodate(t, reinterpret_cast<gwdate*>(date));
            if (bad) {
                if (warn) gwmsg(owner, Message(0));
                return -1;
            }
            const int year = Year(f->kind, date);
            // A year below 1000 means that fewer than four digits were meant, and it is refused at
            // every warning level.
            if (year < 1000) {
                if (warn) gwmsg(owner, Message(3));
                return -1;
            }
            // Years outside 1900 to 2100 are only questioned: the user may confirm them, and with
            // warnings off they are accepted without asking.
            if (warn && (year < 1900 || year > 2100)) {
                std::string q = std::string(Message(2)) + "\r\n" + t;
                if (gwyesnomsg(owner, q.c_str()) != IDYES) return -1;
            }
        }
        memcpy(v, date, size);
        return 0;
    }
    case 'w': case 'W': {
        const size_t size = f->kind == 'W' ? 6 : 4;
        // Padding with blanks makes the length check part of the digit check: "231" becomes "231 "
        // and fails on its last character, while an empty text stays all blanks and clears the
        // variable.
        char four[5] = "    ";
        memcpy(four, t, std::min(strlen(t), (size_t)4));
        if (strcmp(four, "    ") == 0) {
            memset(v, 0, size);
            return 0;
        }
        const bool digits = std::all_of(four, four + 4, [](char c) { return c >= '0' && c <= '9'; });
        // The text is two digits of the year and two of the week: "0231" is week 31 of year 02. A
        // text with other characters gets week 0.
        const int week = digits ? (four[2] - '0') * 10 + (four[3] - '0') : 0;
        if (!digits || week < 1 || week > 53) {
            if (warn) gwmsg(owner, Message(1));
            return -1;
        }
        char* out = static_cast<char*>(v);
        if (f->kind == 'W') {
            // Years 00 to 59 get the century 20 and the others 19: "0231" is stored as "200231",
            // "9952" as "199952". Convert in the filter follows the same rule.
            memcpy(out, (four[0] - '0') * 10 + (four[1] - '0') < 60 ? "20" : "19", 2);
            out += 2;
        }
        memcpy(out, four, 4);
        return 0;
    }
    }
    return 0;
}

// Shows one variable in its control. Memos and buttons have ways of their own; the other kinds go
// through FieldTextForm.
void PutField(HWND dlg, const GWDLGFIELD* f) {
    HWND control = GetDlgItem(dlg, f->control);
    if (!control) {
        gwnearmsg(nullptr, "Cannot find field %hd !!", (short)f->control);
        return;
    }
    if (f->kind == 'm') {
        // The memo may fill its width without a terminator, so a bounded copy is made to pass on
        // as a terminated string.
        std::string text(static_cast<const char*>(f->variable), strnlen(static_cast<const char*>(f->variable), f->width));
        gwmemotodlg(dlg, f->control, text.c_str(), f->width - 1);
    } else if (f->kind == 'C' || f->kind == 'R') {
        CheckDlgButton(dlg, f->control, *static_cast<const BYTE*>(f->variable) ? BST_CHECKED : BST_UNCHECKED);
    } else {
        // This is the room FieldTextForm asks for: the width plus 4, and at least 32.
        std::string text(std::max<int>(f->width, 32) + 4, '\0');
        FieldTextForm(f, f->variable, text.data());
        SetDlgItemTextA(dlg, f->control, text.c_str());
        // Limits what the user can type to the field's width; text set by the program is not cut
        // by this message.
        SendMessageA(control, EM_LIMITTEXT, f->width, 0);
    }
}

// Returns 1 when the user changed the control, 0 when not, -1 for a refused text and -2 when the
// dialog has no such control.
int ReadField(HWND dlg, GWDLG* d, GWDLGFIELD* f) {
    HWND control = GetDlgItem(dlg, f->control);
    if (!control) {
        gwnearmsg(nullptr, "Cannot find field %hd !!", (short)f->control);
        return -2;
    }
    if (f->kind == 'M') return 0;  // shown, never read back
    if (f->kind == 'm') {
        // Clears the old memo first so that nothing of it remains behind a shorter new one. The
        // call then stores at most width - 1 characters and the terminator, the same length
        // PutField passes on.
        memset(f->variable, 0, f->width);
        GetDlgItemTextA(dlg, f->control, static_cast<char*>(f->variable), std::max<int>(f->width, 1));
    } else if (f->kind == 'C' || f->kind == 'R') {
        *static_cast<BYTE*>(f->variable) = IsDlgButtonChecked(dlg, f->control) == BST_CHECKED;
    } else {
        char text[256];
        GetDlgItemTextA(dlg, f->control, text, sizeof text);
        if (FromText(dlg, f, f->variable, text, d->warningLevel != 0) != 0) {
            // With warnings on, the user is led back to the refused control; at level 0 the caller
            // learns of it only from the result.
            if (d->warningLevel) SetFocus(control);
            return -1;
        }
    }
    if (SendMessageA(control, EM_GETMODIFY, 0, 0)) {
        // The control's flag is reset so that each change is reported once, while d->modified
        // stays set until gwdlg_setmodify clears it.
        SendMessageA(control, EM_SETMODIFY, FALSE, 0);
        d->modified = 1;
        return 1;
    }
    return 0;
}

}  // namespace

GWDLG* gwdlg_init(short capacity, short dialog, short help, short filterDialog, short filterHelp) {
    // The capacity is brought into 0..GWDLG_MAX_FIELDS here and is final: the block does not grow,
    // and Define refuses further fields once it is full.
    capacity = std::max<short>(0, std::min<short>(capacity, GWDLG_MAX_FIELDS));
    const unsigned size = (unsigned)(sizeof(GWDLG) + capacity * sizeof(GWDLGFIELD));
    GWDLG* d = static_cast<GWDLG*>(gwGmalloc(size, 0));
    if (!d) return nullptr;
    memset(d, 0, size);
    d->capacity = capacity;
    d->warningLevel = 1;
    d->dialog = (uint16_t)dialog;
    d->help = (uint16_t)help;
    d->filterDialog = (uint16_t)filterDialog;
    d->filterHelp = (uint16_t)filterHelp;
    return d;
}

// Gives back the descriptor and its records in one block. The variables belong to the caller, but
// names got from gwdlg_getfieldnameptr end here.
int gwdlg_release(GWDLG* d) {
    gwGfree(d);
    return 0;
}

int gwdlg_bytefield(GWDLG* d, short id, short w, double lo, double hi, BYTE* v, const char* n) { return Define(d, 'b', id, w, 0, lo, hi, v, n); }
int gwdlg_bytezfield(GWDLG* d, short id, short w, double lo, double hi, BYTE* v, const char* n) { return Define(d, 'B', id, w, 0, lo, hi, v, n); }
int gwdlg_shofield(GWDLG* d, short id, short w, double lo, double hi, int16_t* v, const char* n) { return Define(d, 'i', id, w, 0, lo, hi, v, n); }
int gwdlg_shozfield(GWDLG* d, short id, short w, double lo, double hi, int16_t* v, const char* n) { return Define(d, 'I', id, w, 0, lo, hi, v, n); }
int gwdlg_longfield(GWDLG* d, short id, short w, double lo, double hi, LONG* v, const char* n) { return Define(d, 'L', id, w, 0, lo, hi, v, n); }
int gwdlg_longzfield(GWDLG* d, short id, short w, double lo, double hi, LONG* v, const char* n) { return Define(d, 'l', id, w, 0, lo, hi, v, n); }
int gwdlg_flofield(GWDLG* d, short id, short w, short dec, double lo, double hi, float* v, const char* n) { return Define(d, 'f', id, w, dec, lo, hi, v, n); }
int gwdlg_flozfield(GWDLG* d, short id, short w, short dec, double lo, double hi, float* v, const char* n) { return Define(d, 'F', id, w, dec, lo, hi, v, n); }
int gwdlg_dobfield(GWDLG* d, short id, short w, short dec, double lo, double hi, double* v, const char* n) { return Define(d, 'd', id, w, dec, lo, hi, v, n); }
int gwdlg_dobzfield(GWDLG* d, short id, short w, short dec, double lo, double hi, double* v, const char* n) { return Define(d, 'O', id, w, dec, lo, hi, v, n); }
int gwdlg_chrfield(GWDLG* d, short id, char* v, const char* n) { return Define(d, 'c', id, 1, 0, 0, 0, v, n); }
// Radio buttons get 'C' and check boxes 'R'. In the dialog both are handled alike, as a checked
// state in one byte; only the text form differs, "X" or a blank against "@" or "O".
int gwdlg_radiofield(GWDLG* d, short id, BYTE* v, const char* n) { return Define(d, 'C', id, 1, 0, 0, 0, v, n); }
int gwdlg_checkboxfield(GWDLG* d, short id, BYTE* v, const char* n) { return Define(d, 'R', id, 1, 0, 0, 0, v, n); }
int gwdlg_strfield(GWDLG* d, short id, short w, char* v, const char* n) { return Define(d, 's', id, w, 0, 0, 0, v, n); }
int gwdlg_ssfield(GWDLG* d, short id, short w, char* v, const char* n) { return Define(d, 'S', id, w, 0, 0, 0, v, n); }
int gwdlg_szfield(GWDLG* d, short id, short w, char* v, const char* n) { return Define(d, 'z', id, w, 0, 0, 0, v, n); }
int gwdlg_memofield(GWDLG* d, short id, short w, char* v, const char* n) { return Define(d, 'm', id, w, 0, 0, 0, v, n); }
// Unlike 'm', an 'M' memo is only displayed, in the shortened form; ReadField passes over it.
int gwdlg_MEMOfield(GWDLG* d, short id, short w, char* v, const char* n) { return Define(d, 'M', id, w, 0, 0, 0, v, n); }
// The date kinds have a fixed width of 10, the length of DD.MM.YYYY.
int gwdlg_btdatefield(GWDLG* d, short id, void* v, const char* n) { return Define(d, 'D', id, 10, 0, 0, 0, v, n); }
int gwdlg_sqdatefield(GWDLG* d, short id, void* v, const char* n) { return Define(d, 'Q', id, 10, 0, 0, 0, v, n); }
int gwdlg_gwdatefield(GWDLG* d, short id, void* v, const char* n) { return Define(d, 'G', id, 10, 0, 0, 0, v, n); }
int gwdlg_weekfield(GWDLG* d, short id, char* v, const char* n) { return Define(d, 'w', id, 4, 0, 0, 0, v, n); }
// The width is that of the four digits shown, while the variable needs six characters for the
// century as well.
int gwdlg_week6field(GWDLG* d, short id, char* v, const char* n) { return Define(d, 'W', id, 4, 0, 0, 0, v, n); }

// Level 0 silences the messages about refused input; any other level shows them.
void gwdlg_setwarninglevel(GWDLG* d, char level) { if (d) d->warningLevel = (uint8_t)level; }
char gwdlg_getmodify(GWDLG* d) { return d ? (char)d->modified : 0; }
void gwdlg_setmodify(GWDLG* d, char modified) { if (d) d->modified = (uint8_t)modified; }
int gwdlg_getNfields(GWDLG* d) { return d ? d->count : 0; }
int gwdlg_gethelpID(GWDLG* d) { return d ? d->help : 0; }
int gwdlg_getfilterdlgID(GWDLG* d) { return d ? d->filterDialog : 0; }
int gwdlg_filteractive(GWDLG* d) { return d ? d->filterActive : 0; }

INT_PTR gwdlg_run(GWDLG* d, HWND owner, DLGPROC procedure) {
    return d ? gwrunmodaldlg(owner, d->dialog, procedure) : -1;
}

// Sets the language for all descriptors at once. An unknown code is reported and leaves the
// current language in force.
void gwsetdlglanguage(char code) {
    if (code == 'E' || code == 'F' || code == 'S') language = code;
    else gwmsg(nullptr, "Warning:Unknown dialog language code!");
}

void gwdlg_setfields(HWND dlg, GWDLG* d) {
    if (!d) return;
    for (int i = 0; i < d->count; ++i)
        if (Fields(d)[i].control < kShownBelow) PutField(dlg, &Fields(d)[i]);
}

// Shows a single field, also one whose control number gwdlg_setfields passes over. An unknown
// identifier does nothing and is not reported.
void gwdlg_setfield(HWND dlg, GWDLG* d, short id) {
    if (GWDLGFIELD* f = Find(d, id, false)) PutField(dlg, f);
}

// Stops at the first field that fails and returns its result; the fields before it have then
// already been stored. Success is 0 even when something changed, which gwdlg_getmodify tells.
int gwdlg_getfields(HWND dlg, GWDLG* d) {
    if (!d) return -1;
    for (int i = 0; i < d->count; ++i) {
        // Controls 140 to 159 are thus shown by gwdlg_setfields but not read back here;
        // gwdlg_getfield can still read them one at a time.
        if (Fields(d)[i].control >= kReadBelow) continue;
        int r = ReadField(dlg, d, &Fields(d)[i]);
        if (r < 0) return r;
    }
    return 0;
}

int gwdlg_getfield(HWND dlg, GWDLG* d, short id) {
    GWDLGFIELD* f = Find(d, id, false);
    return f ? ReadField(dlg, d, f) : -2;
}

// Empties the controls only; the variables keep their values. The result counts all defined
// fields, including those passed over.
int gwdlg_clrdialog(HWND dlg, GWDLG* d) {
    if (!d) return 0;
    for (int i = 0; i < d->count; ++i) {
        const GWDLGFIELD& f = Fields(d)[i];
        if (f.control >= kShownBelow) continue;
        if (f.kind == 'C' || f.kind == 'R') CheckDlgButton(dlg, f.control, BST_UNCHECKED);
        else SetDlgItemTextA(dlg, f.control, "");
    }
    return d->count;
}

// buf needs the room FieldTextForm asks for, width + 4 and at least 32 characters. An unknown
// identifier leaves it an empty string.
void gwdlg_getfieldtobuf(GWDLG* d, short id, int row, char* buf) {
    if (!buf) return;
    buf[0] = '\0';
    if (const GWDLGFIELD* f = Find(d, id, true)) FieldTextForm(f, Variable(f, row), buf);
}

int gwdlg_getfieldfrombuf(HWND owner, GWDLG* d, short id, int row, const char* text) {
    const GWDLGFIELD* f = Find(d, id, true);
    if (!f) return -1;
    // Find gives no field for a null descriptor, so d can be used here without a further test.
    return FromText(owner, f, Variable(f, row), text, d->warningLevel != 0);
}

// Null values are not translated: an empty 'l' field returns NULLLONG as a number. Other kinds and
// unknown identifiers return 0.
double gwdlg_getfieldtodob(GWDLG* d, short id) {
    const GWDLGFIELD* f = Find(d, id, true);
    if (!f) return 0;
    const void* v = f->variable;
    switch (f->kind) {
    case 'b': case 'B': return LoadPacked<BYTE>(v);
    case 'i': case 'I': return LoadPacked<int16_t>(v);
    case 'L': case 'l': return LoadPacked<LONG>(v);
    case 'f': case 'F': return LoadPacked<float>(v);
    case 'd': case 'O': return LoadPacked<double>(v);
    default: return 0;
    }
}

void gwdlg_getfieldformat(GWDLG* d, short id, short* width, short* decimals) {
    const GWDLGFIELD* f = Find(d, id, true);
    if (width) *width = f ? (short)f->width : 0;
    if (decimals) *decimals = f ? (short)f->decimals : 0;
}

const char* gwdlg_getfieldnameptr(GWDLG* d, short id) {
    const GWDLGFIELD* f = Find(d, id, true);
    return f ? f->name : nullptr;
}

// The pointer given at definition, which is the first row's variable; the stride is not applied.
void* gwdlg_getfielddataptr(GWDLG* d, short id) {
    const GWDLGFIELD* f = Find(d, id, true);
    return f ? f->variable : nullptr;
}

int gwdlg_getfielddatasize(GWDLG* d, short id) {
    const GWDLGFIELD* f = Find(d, id, true);
    if (!f) return 0;
    switch (f->kind) {
    case 'b': case 'B': case 'c': return 1;
    case 'i': case 'I': return 2;
    case 'D': case 'G': case 'L': case 'l': case 'f': case 'F': case 'w': return 4;
    case 'Q': case 'W': return 6;
    case 'd': case 'O': return 8;
    // For 'z' this leaves out the terminator, so a copy of the variable needs one byte more.
    case 'm': case 'M': case 's': case 'S': case 'z': return f->width;
    default: return 0;
    }
}

int gwdlg_fieldisnumeral(GWDLG* d, short id) {
    const GWDLGFIELD* f = Find(d, id, true);
    return f && strchr("bBiILlfFdO", f->kind) ? 1 : 0;
}

int gwdlg_fieldisdate(GWDLG* d, short id) {
    const GWDLGFIELD* f = Find(d, id, true);
    return f && strchr("DGQ", f->kind) ? 1 : 0;
}

int gwdlg_getcolumnwidth(GWDLG* d, short id) {
    const GWDLGFIELD* f = Find(d, id, true);
    if (!f) return 0;
    // 18 is the longest text FieldTextForm makes of an 'M' memo: 15 characters and three dots.
    if (f->kind == 'm' || f->kind == 'M') return 18;
    return std::max<int>((int)strlen(f->name), f->width);
}

// Makes the field a repeated one: the variable is the first of several rows, stride bytes apart,
// and counter tells how many there are. Only the pointer is kept, so the counter must live on and
// its later changes are seen by gwdlg_getrowcounter.
int16_t* gwdlg_setrowcounter(GWDLG* d, short id, int16_t* counter, short stride) {
    GWDLGFIELD* f = Find(d, id, true);
    if (!f) return nullptr;
    f->rowCounter = counter;
    f->rowStride = stride;
    return counter;
}

int gwdlg_getrowcounter(GWDLG* d, short id) {
    const GWDLGFIELD* f = Find(d, id, true);
    return f && f->rowCounter ? *f->rowCounter : 0;
}

// Fills ids with at most max identifiers in the order of definition and returns how many were
// written. They come out positive, without the mark of a filterable field.
int gwdlg_getallfieldID(GWDLG* d, short* ids, short max) {
    int n = 0;
    for (int i = 0; d && i < d->count && n < max; ++i) ids[n++] = (short)Fields(d)[i].control;
    return n;
}

// Like gwdlg_getallfieldID, but without the repeated fields, those given a counter by
// gwdlg_setrowcounter.
int gwdlg_getrapofieldID(GWDLG* d, short* ids, short max) {
    int n = 0;
    for (int i = 0; d && i < d->count && n < max; ++i)
        if (!Fields(d)[i].rowCounter) ids[n++] = (short)Fields(d)[i].control;
    return n;
}

// The names are compared without regard to case, and the first match counts. An unknown name is
// reported and gives 0.
int gwdlg_getfieldID(GWDLG* d, const char* name) {
    for (int i = 0; d && name && i < d->count; ++i)
        if (lstrcmpiA(Fields(d)[i].name, name) == 0) return Fields(d)[i].control;
    gwnearmsg(nullptr, "WARNING: Unknown datafieldsymbol %s", name ? name : "");
    return 0;
}

int gwdlg_fprintf(GWDLG* d, FILE* out) {
    if (!d || !out) return 0;
    size_t longest = 0;
    for (int i = 0; i < d->count; ++i) longest = std::max(longest, strlen(Fields(d)[i].name));
    // Names are filled with dots to a common column. If the longest has 7 characters, the column
    // is 11 and "Name" is followed by seven dots before the colon.
    const int padded = (int)longest + 4;
    for (int i = 0; i < d->count; ++i) {
        const GWDLGFIELD* f = &Fields(d)[i];
        std::string head = f->name;
        head.resize(padded, '.');
        fprintf(out, "%s: ", head.c_str());
        if (f->kind == 'm' || f->kind == 'M') {
            // The name column and the memo share 65 characters: a column of 11 leaves rows of 54.
            // Very long names still leave one character a row.
            const int rowWidth = std::max(65 - padded, 1);
            std::string text(static_cast<const char*>(f->variable), strnlen(static_cast<const char*>(f->variable), f->width));
            std::vector<char> row((size_t)rowWidth + 2, '\0');
            // The memo is broken into rows through the shared buffer row. The later calls are
            // given only that buffer, so text has to stay alive until the loop ends. Rows after
            // the first are indented by the name column and the two characters of ": ".
            char* r = gwgetfirstmemorow(text.data(), (int)text.size(), row.data(), rowWidth);
            if (!r) fprintf(out, "\r\n");
            for (bool first = true; r; r = gwgetnextmemorow(row.data()), first = false)
                fprintf(out, "%*s%s\r\n", first ? 0 : padded + 2, "", row.data());
        } else {
            std::string text(std::max<int>(f->width, 32) + 4, '\0');
            FieldTextForm(f, f->variable, text.data());
            fprintf(out, "%s\r\n", text.c_str());
        }
    }
    return d->count;
}
