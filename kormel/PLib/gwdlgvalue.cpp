// Dialog value exchange for edit fields, check boxes and radio buttons, and the control and
// command helpers (see gwdlgvalue.h).
#include "PLib/gwdlgvalue.h"

#include "PLib/NullValues.h"
#include "PLib/gwmsgbox.h"
#include "PLib/gwstring.h"
#include "PLib/internal/CNumericLocale.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// The buffers are one byte larger than these counts, for the terminating zero; number text past
// the limit is dropped before it is parsed.
constexpr int kNumberRead = 29;    // characters of a number read from a field
constexpr int kEmptyRead = 39;     // characters looked at to tell an empty field
constexpr int kRealLimit = 16;     // length limit of a field written by the double and float writers
constexpr int kLongLimit = 9;
constexpr int kShortLimit = 4;
constexpr int kTextWrite = 599;    // characters written by gwstrtodlg
constexpr int kTextRead = 597;     // characters read by gwstrfromdlg

// Lets the memo functions take the edit window's own handle in place of a dialog, with an
// identifier of 0.
HWND ControlOrDialog(HWND dlg, int id) { return id < 1 ? dlg : GetDlgItem(dlg, id); }

void WriteField(HWND dlg, int id, const char* text, int limit) {
    // EM_LIMITTEXT restricts only what the user types; the text set next is shown whole even if it
    // is longer.
    SendDlgItemMessageA(dlg, id, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    SetDlgItemTextA(dlg, id, text);
}

void WriteReal(HWND dlg, int id, double value, int width, int precision) {
    char text[64];
    {
        // The inner block ends this object's life before WriteField sets the text, because that
        // makes an edit control notify its parent, whose handler may run other code.
        kormel::plib::CNumericLocale c;
        // With width 8 and precision 2, 3.14159 becomes four blanks and "3.14". The padding does
        // no harm on reading, since strtod skips leading blanks.
        std::snprintf(text, sizeof text, "%*.*f", width, precision, value);
    }
    WriteField(dlg, id, text, kRealLimit);
}

// The field is there and its first characters are blanks (or nothing).
bool FieldEmpty(HWND dlg, int id) {
    // Without this test a missing control would leave the buffer empty and pass for a blank field.
    // It goes on to ReadNumber instead, where its empty text counts as 0 and must lie in the
    // range.
    if (!GetDlgItem(dlg, id)) return false;
    char text[kEmptyRead + 1] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return gwszisempty(text) != 0;
}

// The number types' reading: the parse of the leading number and the range message's form.
template <typename T>
struct NumberKind;
// The general template has no body, so reading a type without a specialisation here fails to
// compile.
template <>
struct NumberKind<short> {
    static constexpr bool real = false;
    static int Range(char* out, size_t n, short min, short max) { return std::snprintf(out, n, "%hd ... %hd !", min, max); }
};
template <>
struct NumberKind<LONG> {
    static constexpr bool real = false;
    static int Range(char* out, size_t n, LONG min, LONG max) {
        return std::snprintf(out, n, "%ld ... %ld !", static_cast<long>(min), static_cast<long>(max));
    }
};
template <>
struct NumberKind<float> {
    static constexpr bool real = true;
    static int Range(char* out, size_t n, float min, float max) {
        // Only the message is rounded to two decimals: a minimum of 0.001 is shown as 0.00, while
        // the range test uses the exact bound.
        return std::snprintf(out, n, "%.2f ... %.2f !", static_cast<double>(min), static_cast<double>(max));
    }
};
template <>
struct NumberKind<double> {
    static constexpr bool real = true;
    static int Range(char* out, size_t n, double min, double max) { return std::snprintf(out, n, "%.2lf ... %.2lf !", min, max); }
};

// Parses the leading number of text. False when there is none; *tooLarge tells a whole number
// beyond the type's range.
template <typename T>
bool ParseNumber(const char* text, T* out, bool* tooLarge) {
    // The parsers set end back to text when they find no number; their result of 0 alone could not
    // be told from a real zero.
    char* end = nullptr;
    *tooLarge = false;
    // A successful strtoll does not reset errno, so an old ERANGE would be mistaken for an
    // overflow below.
    errno = 0;
    if constexpr (NumberKind<T>::real) {
        // A real number beyond the type comes back as infinity and leaves *tooLarge false; a
        // finite maximum or minimum in ReadNumber then rejects it.
        T v = std::is_same<T, float>::value ? static_cast<T>(std::strtof(text, &end)) : static_cast<T>(std::strtod(text, &end));
        if (end == text) return false;
        *out = v;
    } else {
        // Parsing in 64 bits keeps values beyond short or LONG exact enough to compare with the
        // type's limits. Base 10 is fixed, so "010" is ten, not octal.
        long long v = std::strtoll(text, &end, 10);
        if (end == text) return false;
        // For a short, "40000" exceeds 32767: *tooLarge is set and *out keeps the caller's value.
        // ERANGE covers numbers that do not fit even 64 bits.
        if (errno == ERANGE || v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) *tooLarge = true;
        else *out = static_cast<T>(v);
    }
    // True for a number that is too large as well, so that ReadNumber goes on to the range message
    // instead of failing silently.
    return true;
}

// Common body of the plain reading functions, and of the N and 0 forms once the field is known not
// to be blank. *value is written only on success.
template <typename T>
int ReadNumber(HWND dlg, int id, T* value, T min, T max, short showmsg) {
    char text[kNumberRead + 1] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    gwtruncsz(text);
    // Every comma is replaced: "1,5" reads as 1.5, but "1,234.5" becomes "1.234.5" and reads as
    // 1.234. For whole numbers the comma stays and ends the number, so "1,5" gives 1.
    if (NumberKind<T>::real)
        for (char* c = text; *c; ++c)
            if (*c == ',') *c = '.';
    // strtod and strtof take the decimal point from the numeric locale, so this must be in place
    // before the parse.
    kormel::plib::CNumericLocale c;
    T v = 0;
    bool tooLarge = false;
    // Empty text skips the parser and leaves v at 0, which is still range-checked: with a minimum
    // of 1 an empty field is refused with the message.
    if (text[0] && !ParseNumber(text, &v, &tooLarge)) return -1;
    // tooLarge must be tested too, because v is then still 0 and could lie in the range. Both
    // bounds are inclusive; a NaN, which strtod accepts as text, fails the comparisons and is
    // refused.
    if (!tooLarge && v >= min && v <= max) {
        if (value) *value = v;
        return 0;
    }
    if (showmsg) {
        char message[256];
        NumberKind<T>::Range(message, sizeof message, min, max);
        MessageBeep(0);
        gwmsg(dlg, message);
        // The control is looked up again because a missing one can get here, for example when its
        // assumed 0 is below min.
        if (HWND control = GetDlgItem(dlg, id)) SetFocus(control);
    }
    return -1;
}

// Blank fields are settled before ReadNumber, which would take them for 0 and test that against
// the range. So with a range of 1 to 10 the 0 forms still accept a blank field and store 0.
template <typename T>
int ReadNumberOr(HWND dlg, int id, T* value, T min, T max, short showmsg, T emptyValue) {
    if (FieldEmpty(dlg, id)) {
        if (value) *value = emptyValue;
        return 0;
    }
    return ReadNumber(dlg, id, value, min, max, showmsg);
}

}  // namespace

// ---- edit fields, writing ------------------------------------------------------------------

void gwdoubletodlg(HWND dlg, int id, double value, int width, int precision) { WriteReal(dlg, id, value, width, precision); }

// The float is widened exactly, so a high precision shows its binary error: 0.1f with 10 decimals
// is written as 0.1000000015.
void gwfloattodlg(HWND dlg, int id, float value, int width, int precision) { WriteReal(dlg, id, value, width, precision); }

void gwlongtodlg(HWND dlg, int id, LONG value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%*ld", width, static_cast<long>(value));
    WriteField(dlg, id, text, kLongLimit);
}

void gwshorttodlg(HWND dlg, int id, short value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%*hd", width, value);
    WriteField(dlg, id, text, kShortLimit);
}

// The comparison is exact, so only the unchanged marker counts as no value. gwdoublefromdlgN
// stores the same constant for a blank field, which makes the pair round-trip.
void gwdoubletodlgN(HWND dlg, int id, double value, int width, int precision) {
    if (value == NULLDOUBLE) SetDlgItemTextA(dlg, id, "");
    else gwdoubletodlg(dlg, id, value, width, precision);
}

void gwfloattodlgN(HWND dlg, int id, float value, int width, int precision) {
    if (value == NULLFLOAT) SetDlgItemTextA(dlg, id, "");
    else gwfloattodlg(dlg, id, value, width, precision);
}

void gwlongtodlgN(HWND dlg, int id, LONG value, int width) {
    if (value == NULLLONG) SetDlgItemTextA(dlg, id, "");
    else gwlongtodlg(dlg, id, value, width);
}

void gwshorttodlgN(HWND dlg, int id, short value, int width) {
    if (value == NULLSHORT) SetDlgItemTextA(dlg, id, "");
    else gwshorttodlg(dlg, id, value, width);
}

void gwdoubletodlg0(HWND dlg, int id, double value, int width, int precision) {
    // The tolerance hides rounding remains such as 0.1 + 0.2 - 0.3. A value of 1e-8 is above it
    // and is written, with two decimals as 0.00.
    if (std::fabs(value) <= 1e-9) SetDlgItemTextA(dlg, id, "");
    else gwdoubletodlg(dlg, id, value, width, precision);
}

void gwfloattodlg0(HWND dlg, int id, float value, int width, int precision) {
    if (std::fabs(value) <= 1e-9) SetDlgItemTextA(dlg, id, "");
    else gwfloattodlg(dlg, id, value, width, precision);
}

void gwlongtodlg0(HWND dlg, int id, LONG value, int width) {
    if (value == 0) SetDlgItemTextA(dlg, id, "");
    else gwlongtodlg(dlg, id, value, width);
}

void gwshorttodlg0(HWND dlg, int id, short value, int width) {
    if (value == 0) SetDlgItemTextA(dlg, id, "");
    else gwshorttodlg(dlg, id, value, width);
}

void gwstrtodlg(HWND dlg, int id, const char* text, int maxlen) {
    char shown[kTextWrite + 1];
    // n never exceeds 599, so with its terminator the text fits shown. A maxlen of 1000 writes at
    // most 599 characters, yet the field's limit becomes 1000.
    int n = maxlen > 0 && maxlen < kTextWrite ? maxlen : kTextWrite;
    gwmakesz(shown, const_cast<char*>(text ? text : ""), n);
    // Not sent for 0, because EM_LIMITTEXT with 0 would raise the limit to the control's maximum
    // instead of leaving it alone.
    if (maxlen > 0) SendDlgItemMessageA(dlg, id, EM_LIMITTEXT, static_cast<WPARAM>(maxlen), 0);
    SetDlgItemTextA(dlg, id, shown);
}

// ---- edit fields, reading ------------------------------------------------------------------

int gwshortfromdlg(HWND dlg, int id, short* value, short min, short max, short showmsg) {
    return ReadNumber(dlg, id, value, min, max, showmsg);
}
int gwlongfromdlg(HWND dlg, int id, LONG* value, LONG min, LONG max, short showmsg) {
    return ReadNumber(dlg, id, value, min, max, showmsg);
}
int gwfloatfromdlg(HWND dlg, int id, float* value, float min, float max, short showmsg) {
    return ReadNumber(dlg, id, value, min, max, showmsg);
}
int gwdoublefromdlg(HWND dlg, int id, double* value, double min, double max, short showmsg) {
    return ReadNumber(dlg, id, value, min, max, showmsg);
}

int gwshortfromdlgN(HWND dlg, int id, short* value, short min, short max, short showmsg) {
    // The type is deduced from every argument, so the marker constants must have exactly the
    // variable's type.
    return ReadNumberOr(dlg, id, value, min, max, showmsg, NULLSHORT);
}
int gwlongfromdlgN(HWND dlg, int id, LONG* value, LONG min, LONG max, short showmsg) {
    return ReadNumberOr(dlg, id, value, min, max, showmsg, NULLLONG);
}
int gwfloatfromdlgN(HWND dlg, int id, float* value, float min, float max, short showmsg) {
    return ReadNumberOr(dlg, id, value, min, max, showmsg, NULLFLOAT);
}
int gwdoublefromdlgN(HWND dlg, int id, double* value, double min, double max, short showmsg) {
    return ReadNumberOr(dlg, id, value, min, max, showmsg, NULLDOUBLE);
}

int gwshortfromdlg0(HWND dlg, int id, short* value, short min, short max, short showmsg) {
    // The type is named because a literal 0 is an int and would conflict with the short deduced
    // from the other arguments.
    return ReadNumberOr<short>(dlg, id, value, min, max, showmsg, 0);
}
int gwlongfromdlg0(HWND dlg, int id, LONG* value, LONG min, LONG max, short showmsg) {
    return ReadNumberOr<LONG>(dlg, id, value, min, max, showmsg, 0);
}
int gwfloatfromdlg0(HWND dlg, int id, float* value, float min, float max, short showmsg) {
    return ReadNumberOr<float>(dlg, id, value, min, max, showmsg, 0);
}
int gwdoublefromdlg0(HWND dlg, int id, double* value, double min, double max, short showmsg) {
    return ReadNumberOr<double>(dlg, id, value, min, max, showmsg, 0);
}

int gwstrfromdlg(HWND dlg, int id, char* dst, int size) {
    if (!dst || size < 1) return 0;
    // Clearing all of dst leaves no old bytes behind the text, and an empty string if the control
    // is missing.
    std::memset(dst, 0, static_cast<size_t>(size));
    // The count includes the terminator: size 10 reads at most 9 characters, size 1000 is capped
    // at 598 and reads 597.
    GetDlgItemTextA(dlg, id, dst, size < kTextRead + 1 ? size : kTextRead + 1);
    return gwtruncsz(dst);
}

void gwmemotodlg(HWND dlg, int id, const char* text, int maxlen) {
    HWND control = ControlOrDialog(dlg, id);
    // IsWindow matters for identifiers below 1, where the caller's own handle is passed through
    // without a lookup.
    if (!control || !IsWindow(control)) return;
    // A negative maxlen is turned into 0, since the cast to the unsigned WPARAM would make it a
    // huge limit.
    SendMessageA(control, EM_LIMITTEXT, static_cast<WPARAM>(maxlen > 0 ? maxlen : 0), 0);
    SetWindowTextA(control, text ? text : "");
}

int gwmemofromdlg(HWND dlg, int id, char* buf, int size) {
    if (!buf || size < 1) return 0;
    std::memset(buf, 0, static_cast<size_t>(size));
    HWND control = ControlOrDialog(dlg, id);
    if (!control || !IsWindow(control) || size < 2) return 0;
    // The count includes the terminator, so size 100 reads at most 98 characters and the last two
    // bytes stay zero.
    GetWindowTextA(control, buf, size - 1);
    return gwstrnlen(buf, size);
}

// ---- check boxes and radio buttons ---------------------------------------------------------

void gwradiotodlg(HWND dlg, int id, char state) { CheckDlgButton(dlg, id, static_cast<UINT>(state)); }

void gwcheckboxtodlg(HWND dlg, int id, char state) { CheckDlgButton(dlg, id, static_cast<UINT>(state)); }

int gwradiofromdlg(HWND dlg, int id, char* state) {
    // The result is 0 for a missing control, so that cannot be told from an unchecked button.
    if (state) *state = static_cast<char>(IsDlgButtonChecked(dlg, id));
    return 0;
}

int gwcheckboxfromdlg(HWND dlg, int id, char* state) {
    if (state) *state = static_cast<char>(IsDlgButtonChecked(dlg, id));
    return 0;
}

// ---- controls and commands -----------------------------------------------------------------

int gwenablectl(HWND dlg, int id, int enable) {
    HWND control = GetDlgItem(dlg, id);
    if (!control) return 0;
    const bool enabled = IsWindowEnabled(control) != FALSE;
    // Both sides are reduced to bool first, as any nonzero enable means on.
    if (enabled == (enable != 0)) return enabled ? 1 : 0;
    // EnableWindow returns nonzero if the window was disabled before. Enabling thus gives nonzero
    // and disabling 0, which agrees with the state returned above when nothing changes.
    return EnableWindow(control, enable ? TRUE : FALSE);
}

int gwenablemenuitem(HWND window, WORD command, WORD flags) {
    HMENU menu = GetMenu(window);
    if (!menu) return 0;
    return EnableMenuItem(menu, command, MF_BYCOMMAND | flags);
}

void gwdestroyctl(HWND dlg, int id) {
    if (HWND control = GetDlgItem(dlg, id)) DestroyWindow(control);
}

// This moves the keyboard focus, not the mouse pointer. Null can also mean that no window of the
// thread had the focus.
HWND gwsetcursor(HWND dlg, int id) {
    HWND control = GetDlgItem(dlg, id);
    return control ? SetFocus(control) : nullptr;
}

// For example 0x03000065 gives 101 here and 0x0300, which is EN_CHANGE, from gwgetnotify.
int gwgetcmdctlID(WPARAM wParam) { return LOWORD(wParam); }

int gwgetnotify(WPARAM wParam, LPARAM) { return HIWORD(wParam); }
