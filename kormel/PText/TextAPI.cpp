// The text interface's instances: opening a text database with its dictionary, the handle check,
// closing, and the language and mode settings of an instance.
#include "PText/internal/TextInstance.h"

#include "PLib/MemoryTrack.h"
#include "PLib/PDebug.h"
#include "PLib/internal/InstanceTable.h"

#include <cstring>
#include <memory>
#include <new>

namespace kormel::text {

namespace {

// The table is a function-local static, so it is built on the first call and does not depend on
// the order in which other files' globals are initialised.
kormel::plib::InstanceTable<TextAPIInstance>& Instances() {
    static kormel::plib::InstanceTable<TextAPIInstance> table;
    return table;
}

// Releases the engine handles the instance holds, each once, and frees it (once the last call
// holding it has returned).
void Release(TextAPIInstance* t) {
    // Open stores -1 over a handle that failed, so a half-opened instance gives back only what it
    // got: after a failed vdd_initfile this block is skipped and the dictionary is still released.
    if (t->file >= 0) {
        vdclosefile(t->file);
        vdreleasefile(t->file);
    }
    // Released after the data file, because vdd_initfile made the file handle from this
    // dictionary.
    if (t->dictionary >= 0) vdd_releasedatabase(t->dictionary);
    t->file = -1;
    t->dictionary = -1;
    t->tag = 0;
    // The instance was built by placement new in MT_Alloc memory, so the destructor is called by
    // hand and the memory goes back through MT_Free, not delete.
    t->~TextAPIInstance();
    MT_Free(t, __FILE__, __LINE__);
}

// Opens dictionary and data file handles into a new instance; false after the report.
bool Open(TextAPIInstance* t, const char* dataFile, const char* dictionary) {
    if (!dataFile || !dictionary) {
        PDEBUG_REPORT(Error, "PText: TextAPI_Init. File is not specified");
        return false;
    }
    // One byte is kept for the terminator: with a buffer of n bytes, n - 1 characters pass and n
    // are refused. The strcpy calls below rely on this.
    if (std::strlen(dataFile) > sizeof t->dataPath - 1 || std::strlen(dictionary) > sizeof t->dictionaryPath - 1) {
        PDEBUG_REPORT(Error, "PText: TextAPI_Init. Filename is to long");
        return false;
    }
    std::strcpy(t->dataPath, dataFile);
    std::strcpy(t->dictionaryPath, dictionary);
    t->dictionary = vdd_opendatabase(t->dictionaryPath, VDD_MODE_EDIT, nullptr);
    if (t->dictionary < 0) {
        t->dictionary = -1;
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PText: TextAPI_Init. Cannot open VDD file (%s)",
                                                        t->dictionaryPath));
        return false;
    }
    // A failure from here on returns without cleaning up; the owner in TextAPI_Init runs Release,
    // which frees the dictionary and whatever else was opened.
    t->file = vdd_initfile(t->dictionary, t->dataPath, 10, 0);
    if (t->file < 0) {
        t->file = -1;
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PText: Cannot vdd_initfile(%s)", t->dataPath));
        return false;
    }
    if (vdopenfile(t->file, 0) != 0) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PText: Cannot vdopenfile(%s)", t->dataPath));
        return false;
    }
    // Record 0 carries the fallback language. Without the record or the attribute, the instance
    // keeps its initial value.
    vdrecord names = TextRecord(t, 0);
    int16_t fallback = 0;
    if (names && vdcopyatt(t->file, names, TEXTAPI_ATT_FALLBACK, nullptr, &fallback, sizeof fallback))
        t->fallbackLanguage = fallback;
    vdreleaserec(names);
    // Only the opening is undone here; the handle from vdd_initfile stays in t->file until
    // Release.
    vdclosefile(t->file);
    return true;
}

}  // namespace

TextRef TextCheck(HTEXTAPI h) {
    TextRef t = h != 0 ? Instances().Find(h) : nullptr;
    if (t && t->tag == kTextTag) return t;
    PDEBUG_REPORT(Error, PDebug::FormatOutputString("PText: Illegal file handle (%d)", h));
    return nullptr;
}

// The key is passed as the address of the number, and mode 0 asks for exactly that key. The caller
// frees the result with vdreleaserec.
vdrecord TextRecord(TextAPIInstance* t, int32_t number) { return vdfindrec(t->file, "A0", &number, 0); }

}  // namespace kormel::text

using namespace kormel::text;

HTEXTAPI TextAPI_Init(const char* dataFile, const char* dictionary) {
    void* memory = MT_Alloc(sizeof(TextAPIInstance), __FILE__, __LINE__);
    if (!memory) {
        PDEBUG_REPORT(Error, "PText: Cannot allocate memory for instance of TextAPI");
        return 0;
    }
    TextAPIInstance* t = new (memory) TextAPIInstance();
    // Owned before Open runs, so the early return frees a failed instance; the table receives it
    // only once fully opened, and no other thread can find it before that.
    std::shared_ptr<TextAPIInstance> owned(t, Release);
    if (!Open(t, dataFile, dictionary)) return 0;
    return Instances().Add(std::move(owned));
}

int TextAPI_Close(HTEXTAPI h) {
    TextRef t = TextCheck(h);
    if (!t) return -1;
    // Of two threads closing one handle, one takes it; the instance goes with its last holder.
    return Instances().Take(h) ? 0 : -1;
}

int TextAPI_CloseAll() { return 0; }

// Returns the former language so that a caller can put it back: with 2 set, passing 5 returns 2.
// The value is stored unchecked.
short TextAPI_SetLng(HTEXTAPI h, short language) {
    TextRef t = TextCheck(h);
    if (!t) return -1;
    short previous = t->language;
    t->language = language;
    return previous;
}

short TextAPI_GetLng(HTEXTAPI h) {
    TextRef t = TextCheck(h);
    return t ? t->language : -1;
}

short TextAPI_SetPrinterLng(HTEXTAPI h, short language) {
    TextRef t = TextCheck(h);
    if (!t) return -1;
    short previous = t->printerLanguage;
    t->printerLanguage = language;
    return previous;
}

short TextAPI_GetPrinterLng(HTEXTAPI h) {
    TextRef t = TextCheck(h);
    return t ? t->printerLanguage : -1;
}

namespace kormel::text {

namespace {
// Gives the field's address so that setting and reading share one mapping. The pointer is good
// only while the caller holds its TextRef.
int32_t* ModeWord(TextAPIInstance* t, int mode) {
    switch (mode) {
        case TEXTAPI_MODE_MISSING: return &t->missingMode;
        case TEXTAPI_MODE_FALLBACK: return &t->fallbackMode;
        case TEXTAPI_MODE_AMPERSAND: return &t->ampersandMode;
        case TEXTAPI_MODE_NUMBER: return &t->numberMode;
        default: return nullptr;
    }
}
}  // namespace

}  // namespace kormel::text

int TextAPI_SetMode(HTEXTAPI h, int mode, int value) {
    TextRef t = TextCheck(h);
    if (!t) return -1;
    int32_t* word = ModeWord(t, mode);
    if (!word) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PText: TextAPI_SetMode. Unknown mode (%d)", mode));
        return -1;
    }
    int previous = *word;
    *word = value;
    return previous;
}

// An unknown mode gives 0 without a report, whereas TextAPI_SetMode reports it and returns -1.
int TextAPI_GetMode(HTEXTAPI h, int mode) {
    TextRef t = TextCheck(h);
    if (!t) return -1;
    int32_t* word = ModeWord(t, mode);
    return word ? *word : 0;
}
