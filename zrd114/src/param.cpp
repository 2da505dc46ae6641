// Product parameters: selecting a parameter's value, comparing and reading values, and the
// corrections of the selected rows (pressure term, sound corrections, throw factor).
#include "calc.h"
#include "gw.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using zrd114::gwmakesz;

// A value as a terminated text of its first 6 characters without trailing blanks.
struct Value6 {
    // Room for the 6 characters and the terminator, which matches the length given to gwmakesz.
    char text[7];
    explicit Value6(const char* value) { gwmakesz(text, value ? value : "", 6); }
};

// Writes number in either case, 0 when the value is not a number, so callers may pass an
// uninitialised float.
bool IsNumber(const char* value, float* number) { return zrca_param_valuetoreal(value, number) == 0; }

// Compares two texts without regard to letter case; the sign of the first difference.
int CompareNoCase(const char* a, const char* b) {
    // Ends at the first difference or at the common terminator. A text that is the start of the
    // other sorts first, since its 0 is the smaller character; the unsigned type puts characters
    // above 127 after the ASCII ones.
    for (;; ++a, ++b) {
        const unsigned char ca = static_cast<unsigned char>(zrd114::gwupcase(*a));
        const unsigned char cb = static_cast<unsigned char>(zrd114::gwupcase(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

// Whether parameter p takes part in the corrections: in use and with a selected value.
bool Contributes(const zrflowdatatype* fd, int p) {
    return fd->nparam > p && zrd114::gwstrnlen(fd->param[p].value, 6) > 0;
}

// A row field of parameter p interpolated between its lower and upper row.
template <typename Field>
float Interpolated(const zrflowdatatype* fd, int p, Field field) {
    // Linear between the two rows: fields 2 and 4 with fraction 0.25 give 2.5. With equal rows the
    // difference is 0 and the row's own field comes back, whatever the fraction.
    const zrparamtype& param = fd->param[p];
    const int lower = zrd114::Count(param.lower, ZR_MAXPARAMROWS - 1);
    const int upper = zrd114::Count(param.upper, ZR_MAXPARAMROWS - 1);
    const float low = field(param.rows[lower]);
    return low + (field(param.rows[upper]) - low) * param.fraction;
}

// The sum of a row field over the contributing parameters.
template <typename Field>
float Sum(const zrflowdatatype* fd, Field field) {
    // An empty or unused parameter adds nothing, so with no value selected the sum is 0.
    float sum = 0;
    for (int p = 0; p < 2; ++p)
        if (Contributes(fd, p)) sum += Interpolated(fd, p, field);
    return sum;
}

float PressureCoefficient(const zrparamrowtype& row) { return row.c; }
float SoundCorrection(const zrparamrowtype& row) { return static_cast<float>(row.dlw); }
float SecondSoundCorrection(const zrparamrowtype& row) { return static_cast<float>(row.dlw2); }
float ThrowFactor(const zrparamrowtype& row) { return row.throwfactor; }

// Selects value for parameter p.
void Select(zrflowdatatype* fd, int p, const char* value) {
    zrparamtype& param = fd->param[p];
    // Clears the whole field first, so that no characters of a longer earlier value stay behind
    // the new one.
    std::memset(param.value, 0, sizeof param.value);
    gwmakesz(param.value, value ? value : "", 6);
    int16_t lower = 0, upper = 0;
    float fraction = 0;
    zrd114::zrca_param_index(param.value, param.rows, static_cast<int16_t>(zrd114::Count(param.nrows, ZR_MAXPARAMROWS)),
                             &lower, &upper, &fraction);
    param.lower = lower;
    param.upper = upper;
    param.fraction = fraction;
}

}  // namespace

// Returns 0 when a parameter in use has the name, in any letter case, else -1. If two share the
// name the first gets the value. A null value selects the empty text, which takes the parameter
// out of the corrections.
ZRAPI int zrca_param_setvalue(zrflowdatatype* fd, const char* name, const char* value) {
    if (!fd) return -1;
    const Value6 wanted(name);
    for (int p = 0; p < 2; ++p) {
        char stored[10];
        gwmakesz(stored, fd->param[p].name, 9);
        if (fd->nparam > p && CompareNoCase(wanted.text, stored) == 0) {
            Select(fd, p, value);
            return 0;
        }
    }
    return -1;
}

ZRAPI int zrca_param_valuetoreal(const char* value, float* number) {
    float parsed = 0;
    const Value6 v(value);
    // sscanf alone would read 12 from "12ab", so the whole text has to pass as a number first.
    const bool ok = zrd114::gwszisnumber(v.text) && std::sscanf(v.text, "%f", &parsed) == 1;
    if (number) *number = ok ? parsed : 0.0f;
    return ok ? 0 : -1;
}

// Compares as numbers only if both values are numbers: then 10 is above 9 and 1.0 equals 1. In any
// other pair both are compared as texts, without quotes and letter case.
ZRAPI int zrca_param_valuecmp(const char* a, const char* b) {
    float na, nb;
    if (IsNumber(a, &na) && IsNumber(b, &nb)) return na > nb ? 1 : (na < nb ? -1 : 0);
    // The quotes go only after the number test, so a quoted number is compared as text: "10" in
    // quotes comes before "9" in quotes.
    Value6 ta(a), tb(b);
    zrd114::zrca_param_removequotes(ta.text);
    zrd114::zrca_param_removequotes(tb.text);
    return CompareNoCase(ta.text, tb.text);
}

namespace zrd114 {

// Takes at most one quote from each end, independently, in the caller's buffer, and returns 1 if
// it took any. For a text of a single quote the first step leaves length 0, and the second test is
// skipped.
int zrca_param_removequotes(char* text) {
    int removed = 0;
    size_t len = std::strlen(text);
    if (len > 0 && text[0] == '"') {
        std::memmove(text, text + 1, len);  // with the terminator
        --len;
        removed = 1;
    }
    if (len > 0 && text[len - 1] == '"') {
        text[len - 1] = '\0';
        removed = 1;
    }
    return removed;
}

// Interpolates when the value and every row are numbers, else looks for an equal row. The outputs
// are set to row 0 and fraction 0 before the search, so they are defined on a -1 return too.
int zrca_param_index(const char* value, const zrparamrowtype* rows, int16_t count, int16_t* lower, int16_t* upper,
                     float* fraction) {
    *lower = *upper = 0;
    *fraction = 0;
    if (!rows || count < 1) return -1;
    std::vector<float> numbers;
    float v = 0;
    bool numeric = IsNumber(value, &v);
    // Stops at the first row that is no number; numbers is complete only while numeric stays true,
    // and is read only then.
    for (int i = 0; i < count && numeric; ++i) {
        float n;
        char row[7];
        numeric = IsNumber(gwmakesz(row, rows[i].value, 6), &n);
        numbers.push_back(n);
    }
    if (numeric) {
        // Values outside the table are held at its ends: up to the first row gives row 0, beyond
        // the last gives the last row, both with fraction 0.
        if (v <= numbers[0]) return 0;
        for (int i = 1; i < count; ++i) {
            // Rows must rise strictly, which also keeps the divisor below above 0. For rows 100,
            // 200, 400 the value 250 gives lower 1, upper 2 and fraction 50 / 200 = 0.25.
            if (numbers[i] <= numbers[i - 1]) return -1;
            if (numbers[i - 1] <= v && v <= numbers[i]) {
                *lower = static_cast<int16_t>(i - 1);
                *upper = static_cast<int16_t>(i);
                *fraction = (v - numbers[i - 1]) / (numbers[i] - numbers[i - 1]);
                return 0;
            }
        }
        *lower = *upper = static_cast<int16_t>(count - 1);
        return 0;
    }
    // The first equal row wins and serves as both lower and upper, so nothing is interpolated.
    for (int i = 0; i < count; ++i) {
        char row[7];
        if (zrca_param_valuecmp(value, gwmakesz(row, rows[i].value, 6)) == 0) {
            *lower = *upper = static_cast<int16_t>(i);
            return 0;
        }
    }
    return -1;
}

void zrca_param_dpcorr(const zrflowdatatype* fd, float q, float* dp) {
    if (fd->nparam < 1) return;
    *dp += Sum(fd, PressureCoefficient) * q * q;
}

// Undoes zrca_param_dpcorr: the term depends on q only, so adding it to a copy shows its size.
// With dp 30 and a term of 5 the copy is 35 and dp becomes 25. Terms up to 0.001 are ignored.
void zrca_param_removedpcorr(const zrflowdatatype* fd, float q, float* dp) {
    if (!(*dp >= 1e-5f)) return;
    float with = *dp;
    zrca_param_dpcorr(fd, q, &with);
    if (std::fabs(with - *dp) > 0.001f && with > 1e-5f) {
        *dp -= with - *dp;
        // Keeps the result positive, because the damper searches take its logarithm.
        if (*dp < 1e-5f) *dp = 1e-5f;
    }
}

void zrca_param_lwcorr(const zrflowdatatype* fd, float* lw8) {
    if (fd->nparam < 1) return;
    const float d = Sum(fd, SoundCorrection);
    // The same correction goes to all eight values; lw8 must have room for them.
    for (int b = 0; b < 8; ++b) lw8[b] += d;
}

void zrca_param_dlwcorr(const zrflowdatatype* fd, float* dlw8) {
    if (fd->nparam < 1) return;
    const float d = Sum(fd, SecondSoundCorrection);
    for (int b = 0; b < 8; ++b) dlw8[b] += d;
}

void zrca_param_l2corr(const zrflowdatatype* fd, float* l) {
    if (fd->nparam < 1) return;
    float factors = 1;
    for (int p = 0; p < 2; ++p) {
        if (!Contributes(fd, p)) continue;
        const float f = Interpolated(fd, p, ThrowFactor);
        // Factors multiply, so a row with factor 0 counts as 1 instead of wiping out the throw:
        // 1.2 and 0 give 1.2.
        factors *= std::fabs(f) < 1e-5f ? 1.0f : f;
    }
    *l *= factors;
}

}  // namespace zrd114
