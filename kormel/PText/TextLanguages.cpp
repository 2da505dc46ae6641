// The language lists of a text database (record 0: the languages, the printout languages and
// each language's own name), and replacing one text of an existing text record.
#include "PText/internal/TextInstance.h"

#include "PLib/PDebug.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kormel::text {

namespace {

// The language numbers listed in attribute attid of record 0, as a new engine copy; null when none.
int16_t* LanguageList(TextAPIInstance* t, int16_t attid, int* count) {
    *count = 0;
    vdopenfile(t->file, 0);
    vdrecord names = TextRecord(t, 0);
    uint16_t n = 0;
    // The null buffer asks for a separate copy, so the list outlives the record and the file
    // closed below. The caller releases it with vdreleaseatt.
    void* list = names ? vdcopyatt(t->file, names, attid, &n, nullptr, 0) : nullptr;
    vdreleaserec(names);
    vdclosefile(t->file);
    if (list) *count = n;
    return static_cast<int16_t*>(list);
}

short IDList(HTEXTAPI h, int16_t attid, short* list, short max) {
    TextRef t = TextCheck(h);
    if (!t) return 0;
    if (list && max > 0) std::memset(list, 0, sizeof(short) * static_cast<size_t>(max));
    int count = 0;
    int16_t* languages = LanguageList(t, attid, &count);
    if (!languages) return 0;
    // With 29 languages and max 10, ten numbers are copied and 29 is returned. A null list or a
    // max of 0 only counts, so a caller can size its array first.
    if (list && max > 0) std::memcpy(list, languages, sizeof(short) * static_cast<size_t>(std::min<int>(count, max)));
    vdreleaseatt(languages);
    return static_cast<short>(count);
}

}  // namespace

}  // namespace kormel::text

using namespace kormel::text;

short TextAPI_GetLanguageIDList(HTEXTAPI h, short* list, short max) {
    return IDList(h, TEXTAPI_ATT_LANGUAGES, list, max);
}

short TextAPI_GetPrinterLanguageIDList(HTEXTAPI h, short* list, short max) {
    return IDList(h, TEXTAPI_ATT_PRINTERLNG, list, max);
}

int TextAPI_GetLanguages(HTEXTAPI h, short attid, char* out, int size) {
    TextRef t = TextCheck(h);
    if (!t) return 0;
    if (out && size > 0) std::memset(out, 0, static_cast<size_t>(size));
    int count = 0;
    int16_t* languages = LanguageList(t, attid, &count);
    if (!languages) return 0;
    // LanguageList has closed the file again, so it is reopened once for all the names, which are
    // attributes of record 0 under the language numbers.
    vdopenfile(t->file, 0);
    vdrecord names = TextRecord(t, 0);
    int used = 0;
    for (int i = 0; i < count && out; ++i) {
        char name[84] = {};
        if (!names || !vdcopyatt(t->file, names, languages[i], nullptr, name, sizeof name))
            std::snprintf(name, sizeof name, "LNG %d", languages[i]);
        int length = static_cast<int>(std::strlen(name));
        // Room for the name, its terminator and the final extra terminator.
        if (used + length + 2 > size) break;
        // The names lie end to end: after "English" used is 8 and the next name starts there. As
        // out was cleared, an empty string follows the last name.
        std::memcpy(out + used, name, static_cast<size_t>(length) + 1);
        used += length + 1;
    }
    vdreleaserec(names);
    vdclosefile(t->file);
    vdreleaseatt(languages);
    // The full count is returned even when the loop stopped for lack of room, so a reader of out
    // goes by the empty string at the end.
    return count;
}

int TextAPI_SetStringValue(HTEXTAPI h, short language, LONG number, const char* text) {
    TextRef t = TextCheck(h);
    if (!t) return -1101;
    if (vdopenfile(t->file, 1) != 0) return -1102;
    vdrecord rec = TextRecord(t, number);
    if (!rec) {
        vdclosefile(t->file);
        return -1103;
    }
    size_t length = text ? std::strlen(text) : 0;
    int result = 0;
    // The length is tested first because the attribute size has 16 bits: 65536 would be cast to 0.
    // The text is stored as given, and lookups replace escapes, so a backslash followed by n reads
    // back as a line feed. The record is saved only if the insertion succeeded.
    if (length > 65535 || vdinsertatt(t->file, &rec, language, text ? text : "", static_cast<uint16_t>(length)) != 0 ||
        vdsaverec(t->file, rec) != 0) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PText: Cannot save text %d in %s", static_cast<int>(number),
                                                        t->dataPath));
        result = -1102;
    }
    // A failed save also comes through here, so the record and the file are released on both
    // outcomes.
    vdreleaserec(rec);
    vdclosefile(t->file);
    return result;
}
