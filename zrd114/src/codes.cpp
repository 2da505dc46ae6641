// Product codes from code templates: the template's ordinary characters are copied and each field
// in braces becomes a duct dimension, printed with an optional minimum number of digits.
#include "gw.h"
#include "productdb.h"
#include "zrcode.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Turns a template such as "{B1:3cm}x{H1:3cm}" into a blank-padded product code of at most 30
// characters. The template is walked once: ordinary characters go straight into the code, and at
// an opening brace ReadField checks the field against the duct size and hands back the value, its
// digits and the place to go on. The product variant takes the template from the record, and falls
// back on the record's ID when there is none or it fails.
constexpr int kCodeLength = 30;
constexpr int16_t kCodeTemplate = 1511;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the field whose letter is at t[0] (the brace already passed). Sets the value and the
// minimum number of digits and returns the place behind the closing brace, or null with an error.
const char* ReadField(const char* t, const ovuductsizetype* size1, const ovuductsizetype* size2, int* value,
                      int* width, int16_t* error) {
    if (*t == '\0') return *error = -1, nullptr;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(*t)));
    const char after = t[1];
    const ovuductsizetype* size;
    // Without a digit, or with 1, the field means size1; 2 to 9 mean size2.
    if (after == ':' || after == '}') size = size1;
    else if (after >= '1' && after <= '9') size = after == '1' ? size1 : size2;
    else return *error = -2, nullptr;
    if (letter != 'B' && letter != 'D' && letter != 'H') return *error = -2, nullptr;
    const bool round = letter == 'D';
    // D needs a size of kind 0, B and H a size of another kind, so a template for the wrong shape
    // ends with -1.
    if (!size || (size->kind == 0) != round) return *error = -1, nullptr;
    int dimension = letter == 'H' ? size->h : size->b;

    *width = 0;
    if (after == '}') {
        *value = dimension;
        return t + 2;
    }
    const char* p = IsDigit(after) ? t + 2 : t + 1;
    if (*p == '}') {
        *value = dimension;
        return p + 1;
    }
    while (*p == ':') ++p;
    if (*p == '\0') return *error = -3, nullptr;
    // One digit is taken, so nine digits and a sign still fit digits[16].
    if (IsDigit(*p)) {
        *width = *p++ - '0';
        if (*p == '\0') return *error = -4, nullptr;
    }
    // The division drops the remainder: "{B:4cm}" with b = 1259 gives 125, printed as 0125.
    int divisor;
    if (std::strncmp(p, "mm", 2) == 0) divisor = 1;
    else if (std::strncmp(p, "cm", 2) == 0) divisor = 10;
    else if (std::strncmp(p, "dm", 2) == 0) divisor = 100;
    else return *error = -5, nullptr;
    p += 2;
    if (*p != '}') return *error = -3, nullptr;
    *value = dimension / divisor;
    return p + 1;
}

}  // namespace

ZRAPI int16_t zrd_build_code_ds(char* code, const char* templ, const ovuductsizetype* size1,
                                const ovuductsizetype* size2) {
    // The code gets no terminator here; the caller's buffer must provide it.
    std::memset(code, ' ', kCodeLength);
    if (!templ) return 0;
    int filled = 0;
    const char* t = templ;
    while (filled < kCodeLength && *t) {
        if (*t != '{') {
            code[filled++] = *t++;
            continue;
        }
        int value = 0, width = 0;
        int16_t error = 0;
        t = ReadField(t + 1, size1, size2, &value, &width, &error);
        if (!t) return error;
        char digits[16];
        // The digit count is also the precision, which pads with zeros; with count 0 a value of 0
        // prints nothing.
        const int n = std::snprintf(digits, sizeof digits, "%*.*hd", width, width, static_cast<short>(value));
        for (int i = 0; i < n && filled < kCodeLength; ++i) code[filled++] = digits[i];
    }
    return 0;
}

ZRAPI int16_t zrd_build_productId_ds(vdfilehandle fh, char* code, const BYTE* record, const ovuductsizetype* size1,
                                     const ovuductsizetype* size2) {
    // A null second size counts as round with diameter 0, so a D2 field is accepted while B2 or H2
    // fails.
    const ovuductsizetype zero{0, 0, 0};
    char built[kCodeLength + 1] = {};
    char templ[200] = {};
    const bool fromTemplate = vdcopyatt(fh, record, kCodeTemplate, nullptr, templ, sizeof templ) &&
                              zrd_build_code_ds(built, templ, size1, size2 ? size2 : &zero) == 0;
    if (!fromTemplate) zrd114::RecordID(fh, record, built);
    zrd114::gwmakesz(code, built, kCodeLength);
    return 0;
}
