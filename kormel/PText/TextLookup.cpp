// Text lookups: a text by number in a language, with the fallback language, the number prefix,
// the missing-text policy, the escapes and the ring of five result buffers; and the raw reads of
// text records. Texts from the database are data only, never a format.
#include "PText/internal/TextInstance.h"

#include <cstdio>
#include <cstring>

namespace kormel::text {

namespace {

// Replaces the escapes in place: \a \b \n \r \t become their control characters, a backslash
// before any other character gives that character, a backslash at the very end is dropped.
void Unescape(char* s) {
    char* out = s;
    for (const char* in = s; *in; ++in) {
        if (*in != '\\') {
            *out++ = *in;
            continue;
        }
        ++in;
        switch (*in) {
            case '\0': *out = '\0'; return;
            case 'a': *out++ = 7; break;
            case 'b': *out++ = 8; break;
            case 'n': *out++ = 10; break;
            case 'r': *out++ = 13; break;
            case 't': *out++ = 9; break;
            default: *out++ = *in; break;
        }
    }
    *out = '\0';
}

// The result for a number without a text record, as mode 0 says.
char* Missing(TextAPIInstance* t, int32_t number) {
    if (t->missingMode == 1) {
        t->missing[0] = '\0';
        return t->missing;
    }
    if (t->missingMode == 2) {
        std::snprintf(t->missing, sizeof t->missing, "str(%d) not found", number);
        return t->missing;
    }
    return nullptr;
}

// Copies the record's text in the language, or in the fallback language when it has none there
// and mode 1 is set; null when neither is there. buffer null: a new engine copy.
char* CopyText(TextAPIInstance* t, vdrecord rec, int16_t language, char* buffer, int size) {
    void* text = vdcopyatt(t->file, rec, language, nullptr, buffer, static_cast<uint16_t>(size));
    if (!text && t->fallbackMode) text = vdcopyatt(t->file, rec, t->fallbackLanguage, nullptr, buffer, static_cast<uint16_t>(size));
    return static_cast<char*>(text);
}

}  // namespace

}  // namespace kormel::text

using namespace kormel::text;

char* TextAPI_StrLng(HTEXTAPI h, short language, LONG number) {
    TextRef t = TextCheck(h);
    if (!t) return nullptr;
    vdopenfile(t->file, 0);
    vdrecord rec = TextRecord(t, number);
    if (!rec) {
        vdclosefile(t->file);
        return Missing(t, number);
    }
    char* result = t->results[t->ringPosition];
    std::memset(result, 0, kTextBufferSize);
    int prefix = 0;
    if (t->numberMode) prefix = std::snprintf(result, kTextBufferSize, "%d:", static_cast<int>(number));
    CopyText(t, rec, language, result + prefix, kTextBufferSize - prefix);
    vdreleaserec(rec);
    vdclosefile(t->file);
    Unescape(result);
    t->ringPosition = (t->ringPosition + 1) % kTextRing;
    return result;
}

char* TextAPI_Str(HTEXTAPI h, LONG number) {
    TextRef t = TextCheck(h);
    return t ? TextAPI_StrLng(h, t->language, number) : nullptr;
}

char* TextAPI_PrinterStr(HTEXTAPI h, LONG number) {
    TextRef t = TextCheck(h);
    return t ? TextAPI_StrLng(h, t->printerLanguage, number) : nullptr;
}

char* TextAPI_StrLngAlloc(HTEXTAPI h, short language, LONG number) {
    TextRef t = TextCheck(h);
    if (!t) return nullptr;
    vdopenfile(t->file, 0);
    vdrecord rec = TextRecord(t, number);
    // A missing record gives NULL here, so every result can go to TextAPI_StrLngRelease.
    char* text = rec ? CopyText(t, rec, language, nullptr, 0) : nullptr;
    vdreleaserec(rec);
    vdclosefile(t->file);
    if (text) Unescape(text);
    return text;
}

int TextAPI_StrLngRelease(char* text) {
    if (text) vdreleaseatt(text);
    return 0;
}

void* TextAPI_GetAtt(HTEXTAPI h, LONG number, short attid, short* count, void* buffer, short size) {
    TextRef t = TextCheck(h);
    if (!t) return nullptr;
    if (count) *count = 0;
    if (buffer && size <= 0) return nullptr;
    vdopenfile(t->file, 0);
    vdrecord rec = TextRecord(t, number);
    uint16_t n = 0;
    void* data = rec ? vdcopyatt(t->file, rec, attid, &n, buffer, static_cast<uint16_t>(size)) : nullptr;
    vdreleaserec(rec);
    vdclosefile(t->file);
    if (data && count) *count = static_cast<short>(n);
    return data;
}

int TextAPI_ReleaseAtt(void* data) {
    if (data) vdreleaseatt(data);
    return 0;
}
