// Attributes of project records: the raw get and set by record number and attribute ID, the
// typed accessors whose item width follows from the ID modulo 1000, the string ring, texts in
// UTF-16 over the code page of a language, class
// operations, part-handle attributes and their move onto another page when records are copied.
#include "PProj/internal/PProjInstance.h"

#include "PLib/gwmemory.h"
#include "PLib/internal/AttributeType.h"
#include "PLib/internal/TextRing.h"
#include "PText/TextAPI.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace kormel::proj {

namespace {

// Reads and writes attributes of project records at two levels. The raw get and set resolve the
// part handle and pass untyped items to the engine; the typed accessors first derive a kind from
// the attribute ID, convert between the caller's type and the stored width, and then go through
// the raw calls. UTF-16 texts add a code page conversion on top. Class changes and the rebasing of
// part handles work on the record itself, which has to be released after use. Strings are returned
// from a ring that belongs to the calling thread.
enum class AttKind { None, Int8, Int16, Int32, Float, Double, Text, User };

// The accessor's kind, from the engine's type of the ID. Unlike the engine, this interface has no
// typed accessor for four-byte and three-float attributes.
AttKind KindOf(int attid) {
    switch (kormel::plib::AttributeType(attid)) {
        case 0:
        // Attributes of these types fail the kind test of the typed accessors; the raw calls,
        // which do not test the kind, still reach them.
        case VDTYPE_FOURBYTES:
        case VDTYPE_FLOAT3: return AttKind::None;
        case VDTYPE_BYTE: return AttKind::Int8;
        case VDTYPE_SHORT: return AttKind::Int16;
        case VDTYPE_LONG: return AttKind::Int32;
        case VDTYPE_FLOAT: return AttKind::Float;
        case VDTYPE_DOUBLE: return AttKind::Double;
        case VDTYPE_TEXT: return AttKind::Text;
        default: return AttKind::User;  // 600-899
    }
}

// A width of 0 doubles as the answer "not an integer kind", which IsInt and the integer vectors
// rely on.
int IntWidth(AttKind k) { return k == AttKind::Int8 ? 1 : k == AttKind::Int16 ? 2 : k == AttKind::Int32 ? 4 : 0; }
bool IsInt(AttKind k) { return IntWidth(k) != 0; }
bool IsFloat(AttKind k) { return k == AttKind::Float || k == AttKind::Double; }
bool IsString(AttKind k) { return k == AttKind::Text || k == AttKind::User; }

// Keeps the sign, so a stored byte FF is read as -1. The wider items are copied out bytewise and
// need no alignment.
int WidenInt(const void* item, int width) {
    if (width == 1) return *static_cast<const int8_t*>(item);
    int16_t s;
    int32_t l;
    if (width == 2) {
        std::memcpy(&s, item, 2);
        return s;
    }
    std::memcpy(&l, item, 4);
    return l;
}

// Keeps the low bytes of the value without a range check: 300 stored in one byte reads back as 44
// (300 - 256).
void NarrowInt(int value, void* item, int width) {
    const int8_t b = static_cast<int8_t>(value);
    const int16_t s = static_cast<int16_t>(value);
    const int32_t l = value;
    // Copying from a variable of the exact width picks the right bytes on either byte order.
    std::memcpy(item, width == 1 ? static_cast<const void*>(&b) : width == 2 ? static_cast<const void*>(&s) : &l, width);
}

// A setter that refuses is an error, while a getter still has the caller's default to return and
// only warns. The vector accessors answer -1 without this report.
void ReportWrongType(bool setter, const char* label, int attid) {
    const char* text = PDebug::FormatOutputString(
        "PProj: Illegal attribute ID. Attribute ID is not in proper range for this data type. %s : attid = %i", label,
        attid);
    if (setter) PDEBUG_REPORT(Error, text);
    else PDEBUG_REPORT(Warning, text);
}

// The string ring of Proj_GetStringAtt: one per thread, since several threads each drive their
// own projects.
thread_local kormel::plib::TextRing stringRing;

}  // namespace

}  // namespace kormel::proj

using namespace kormel::proj;

// With a buffer the items are placed there and the result serves as a found flag; without one, the
// returned data must be released through Proj_ReleaseAtt. Null means that nothing was found or the
// project or part is not valid.
ZEF_EXPORT void* Proj_GetAtt(int hPrj, int hpart, int attid, short* count, void* buffer, int size) {
    ProjRef p = ProjFind(hPrj, "Proj_GetAtt()");
    if (!p) return nullptr;
    const int number = ProjResolvePart(p, hpart, "Proj_GetAtt()");
    // Cleared ahead of the part and database checks, so those failures leave a count of 0 and a
    // zeroed buffer. An unknown project returns earlier and leaves both untouched.
    if (count) *count = 0;
    if (buffer && size > 0) std::memset(buffer, 0, size);
    if (number < 0 || p->db < 0) return nullptr;
    int32_t member = number;
    uint16_t items = 0;
    // The engine takes a 16-bit size. A plain cast would turn 70000 into 4464; the clamp gives
    // 65535, and a negative size becomes 0.
    const uint16_t room = static_cast<uint16_t>(std::clamp(size, 0, 65535));
    void* data = vdfindatt(p->db, nullptr, &member, static_cast<vdattID>(attid), &items, buffer, room);
    if (count) *count = static_cast<short>(items);
    return data;
}

// Replaces the attribute as a whole: count is the number of items, not bytes. A count of 0 or null
// data deletes it, and a negative count with data is refused.
ZEF_EXPORT int Proj_SetAtt(int hPrj, int hpart, int attid, short count, void* data) {
    ProjRef p = ProjFind(hPrj, "Proj_SetAtt()");
    if (!p) return PROJ_ERR_NOPROJECT;
    const int number = ProjResolvePart(p, hpart, "Proj_SetAtt()");
    if (number < 0) return number;
    int result = 0;
    int32_t member = number;
    if (p->db < 0) {
        result = VDERR_NOTOPEN;
    } else if (count == 0 || !data) {
        result = vddeleteatt(p->db, nullptr, &member, static_cast<vdattID>(attid));
    } else if (count < 0) {
        result = VDERR_RECSIZE;
    } else {
        vdrecord rec = vdfindrec(p->db, nullptr, &member, 0);
        if (!rec) {
            PROJ_REPORT(Error, "PProj: Wrong part handler. %s : hpart = %i", "SetAtt", number);
            result = PROJ_ERR_WRONGPART;
        } else {
            // The record handle goes in by address because the insert may replace it, so the save
            // and the release must use the variable as it stands afterwards.
            result = vdinsertatt(p->db, &rec, static_cast<vdattID>(attid), data, static_cast<uint16_t>(count));
            // The insert changes the record in hand; the save puts it into the database. The
            // release follows whether or not either succeeded.
            if (result == 0) result = vdsaverec(p->db, rec);
            vdreleaserec(rec);
        }
    }
    if (result != 0) PROJ_REPORT(Error, "Proj_SetAtt(): Vorda errorcode = %i.", result);
    return result;
}

// The null result lets a caller clear its pointer in the same statement. Meant for data fetched
// without a buffer, not for a caller's own buffer.
ZEF_EXPORT void* Proj_ReleaseAtt(void* data) {
    if (data) vdreleaseatt(data);
    return nullptr;
}

// Hands the engine's code back without reporting it, whereas a delete through Proj_SetAtt with
// count 0 reports a failure.
extern "C" ZEF_EXPORT int Proj_DeleteAtt(int hPrj, int hpart, int attid) {
    ProjRef p = ProjFind(hPrj, "Proj_DeleteAtt()");
    if (!p) return PROJ_ERR_NOPROJECT;
    const int number = ProjResolvePart(p, hpart, "Proj_DeleteAtt()");
    if (number < 0) return number;
    if (p->db < 0) return VDERR_NOTOPEN;
    int32_t member = number;
    return vddeleteatt(p->db, nullptr, &member, static_cast<vdattID>(attid));
}

// ---- typed single values --------------------------------------------------------------------

extern "C" ZEF_EXPORT int Proj_GetIntAtt(int hPrj, int hpart, int attid, int defaultValue) {
    // Checked here although Proj_GetAtt checks again: its null result would otherwise make an
    // unknown project look like a missing attribute and yield the default.
    if (!ProjFind(hPrj, "Proj_GetIntAtt()")) return PROJ_ERR_NOPROJECT;
    const AttKind kind = KindOf(attid);
    if (!IsInt(kind)) {
        ReportWrongType(false, "Proj_GetIntAtt()", attid);
        return defaultValue;
    }
    int32_t item = 0;
    // The default stands for an absent attribute; a stored 0 is returned as 0. The four bytes of
    // item hold the widest integer kind.
    if (!Proj_GetAtt(hPrj, hpart, attid, nullptr, &item, IntWidth(kind))) return defaultValue;
    return WidenInt(&item, IntWidth(kind));
}

// The stored width must match the variable read into, hence one branch for four-byte and one for
// eight-byte items. The error code for an unknown project comes back as a double.
extern "C" ZEF_EXPORT double Proj_GetFloatAtt(int hPrj, int hpart, int attid, double defaultValue) {
    if (!ProjFind(hPrj, "Proj_GetFloatAtt()")) return PROJ_ERR_NOPROJECT;
    const AttKind kind = KindOf(attid);
    if (!IsFloat(kind)) {
        ReportWrongType(false, "Proj_GetFloatAtt()", attid);
        return defaultValue;
    }
    if (kind == AttKind::Float) {
        float item = 0;
        return Proj_GetAtt(hPrj, hpart, attid, nullptr, &item, sizeof item) ? item : defaultValue;
    }
    double item = 0;
    return Proj_GetAtt(hPrj, hpart, attid, nullptr, &item, sizeof item) ? item : defaultValue;
}

// The result lies in the thread's ring, so the caller must not free it and should copy what has to
// outlast later calls. When the attribute is missing or of another kind, the caller's own default
// pointer is returned.
extern "C" ZEF_EXPORT const char* Proj_GetStringAtt(int hPrj, int hpart, int attid, const char* defaultValue) {
    ProjRef p = ProjFind(hPrj, "Proj_GetStringAtt()");
    if (!p) return nullptr;
    if (!IsString(KindOf(attid))) {
        ReportWrongType(false, "Proj_GetStringAtt()", attid);
        return defaultValue;
    }
    int room = 0;
    // The space is claimed only by the Commit below; a read that finds nothing leaves it
    // unclaimed.
    char* out = stringRing.Next(&room);
    short count = 0;
    if (!Proj_GetAtt(hPrj, hpart, attid, &count, out, room)) return defaultValue;
    // Counted text is terminated by the copy; a user item may fill its whole width, so the
    // result ends where its bytes end and the next result starts behind it.
    int bytes = count;
    // For user items the count is in items, not bytes: two items of 16 bytes take 32. The lower
    // bound of 1 keeps the count itself as the length if the dictionary gives no size.
    if (KindOf(attid) == AttKind::User) bytes = count * std::max<int>(1, vdd_attitemsize(vdgetvdd(p->db), attid));
    stringRing.Commit(bytes);
    return out;
}

// Unlike the getter, which falls back to the default, a wrong kind is refused with PROJ_ERR_ATTID
// and nothing is written.
extern "C" ZEF_EXPORT int Proj_SetIntAtt(int hPrj, int hpart, int attid, int value) {
    if (!ProjFind(hPrj, "Proj_SetIntAtt()")) return PROJ_ERR_NOPROJECT;
    const AttKind kind = KindOf(attid);
    if (!IsInt(kind)) {
        ReportWrongType(true, "Proj_SetIntAtt()", attid);
        return PROJ_ERR_ATTID;
    }
    int32_t item = 0;
    NarrowInt(value, &item, IntWidth(kind));
    return Proj_SetAtt(hPrj, hpart, attid, 1, &item);
}

// For the four-byte kind the value is rounded to float precision, so 0.1 does not read back as
// exactly the same double.
extern "C" ZEF_EXPORT int Proj_SetFloatAtt(int hPrj, int hpart, int attid, double value) {
    if (!ProjFind(hPrj, "Proj_SetFloatAtt()")) return PROJ_ERR_NOPROJECT;
    const AttKind kind = KindOf(attid);
    if (!IsFloat(kind)) {
        ReportWrongType(true, "Proj_SetFloatAtt()", attid);
        return PROJ_ERR_ATTID;
    }
    if (kind == AttKind::Float) {
        float item = static_cast<float>(value);
        return Proj_SetAtt(hPrj, hpart, attid, 1, &item);
    }
    return Proj_SetAtt(hPrj, hpart, attid, 1, &value);
}

// The two string kinds treat empty text differently. For counted text, null and "" both give count
// 0 and so delete the attribute; for a user item, null deletes but "" stores an item of zeros.
extern "C" ZEF_EXPORT int Proj_SetStringAtt(int hPrj, int hpart, int attid, const char* text) {
    ProjRef p = ProjFind(hPrj, "Proj_SetStringAtt()");
    if (!p) return PROJ_ERR_NOPROJECT;
    const AttKind kind = KindOf(attid);
    if (!IsString(kind)) {
        ReportWrongType(true, "Proj_SetStringAtt()", attid);
        return PROJ_ERR_ATTID;
    }
    if (kind == AttKind::Text) {
        const size_t length = text ? std::strlen(text) : 0;
        // The count is the text length without the terminator, cut to what a short can carry.
        return Proj_SetAtt(hPrj, hpart, attid, static_cast<short>(std::min<size_t>(length, 32767)),
                           const_cast<char*>(text));
    }
    if (!text) return Proj_SetAtt(hPrj, hpart, attid, 0, nullptr);
    // One item of the user type: the text with its terminator, at most the item's width, and
    // zeros behind it, so nothing past the caller's text is read.
    const int itemSize = p->db >= 0 ? vdd_attitemsize(vdgetvdd(p->db), attid) : 0;
    // A project without an open database arrives here too, with size 0, and gets the same code.
    if (itemSize <= 0) {
        PROJ_REPORT(Error, "Proj_SetAtt(): Vorda errorcode = %i.", VDERR_USERSIZE);
        return VDERR_USERSIZE;
    }
    char* item = static_cast<char*>(gwGmalloc(static_cast<unsigned>(itemSize), 0));
    if (!item) return PROJ_ERR_ACCESSMEMORY;
    std::memset(item, 0, itemSize);
    // With a width of 8, "abc" is stored as three characters and five zeros, while a text of eight
    // or more characters fills the item and leaves no terminator.
    std::memcpy(item, text, std::min<size_t>(std::strlen(text), itemSize));
    const int result = Proj_SetAtt(hPrj, hpart, attid, 1, item);
    gwGfree(item);
    return result;
}

// ---- texts in UTF-16 ----------------------------------------------------------------------------

// The accessors convert through a text buffer of this size.
constexpr int kUnicodeTextBuffer = 10240;

// Answers -1 without an output buffer and -3 for an unknown project or when nothing was read;
// otherwise the result is that of the conversion.
extern "C" ZEF_EXPORT int Proj_GetStringAttUnicode(int hPrj, short language, int hpart, int attid, WCHAR* out,
                                                   int outLen) {
    if (!ProjFind(hPrj, "Proj_GetStringAttUnicode()")) return -3;
    if (!out) return -1;
    // Cleared before the read, so a missing attribute leaves an empty text in the buffer.
    if (outLen > 0) std::memset(out, 0, sizeof(WCHAR) * static_cast<size_t>(outLen));
    // Read terminated: the buffer keeps its last byte zero.
    char text[kUnicodeTextBuffer] = {};
    if (!Proj_GetAtt(hPrj, hpart, attid, nullptr, text, kUnicodeTextBuffer - 1)) return -3;
    return utilToUnicode(language, text, out, outLen);
}

extern "C" ZEF_EXPORT int Proj_SetStringAttUnicode(int hPrj, short language, int hpart, int attid,
                                                   const WCHAR* text) {
    if (!ProjFind(hPrj, "Proj_SetStringAttUnicode()")) return PROJ_ERR_NOPROJECT;
    // Null is passed on rather than converted, since Proj_SetStringAtt takes it as the request to
    // delete.
    if (!text) return Proj_SetStringAtt(hPrj, hpart, attid, nullptr);
    // At most 10,239 bytes with the terminator. A longer text is cut: to 10,238 characters, and
    // where those need two bytes each (code page 932), to half as many, which always fit.
    constexpr int kLimit = kUnicodeTextBuffer - 1;
    // Cut by characters, to at most 10,238, before the conversion, which leaves room for the
    // terminator in the byte buffer if each character takes one byte.
    std::vector<WCHAR> wide(text, text + std::min<size_t>(std::char_traits<WCHAR>::length(text), kLimit - 1));
    wide.push_back(0);
    char bytes[kLimit];
    if (!utilFromUnicode(language, wide.data(), bytes, kLimit)) {
        // Leaves 5,119 characters: at two bytes each they take 10,238 bytes, and the terminator
        // fills the last of the 10,239. Resizing a longer text cuts off its terminator, so a new
        // one is added.
        wide.resize((kLimit - 1) / 2);
        wide.push_back(0);
        if (!utilFromUnicode(language, wide.data(), bytes, kLimit)) bytes[0] = 0;
    }
    return Proj_SetStringAtt(hPrj, hpart, attid, bytes);
}

// ---- vectors --------------------------------------------------------------------------------

extern "C" ZEF_EXPORT int Proj_GetIntAtt_Vector(int hPrj, int hpart, int attid, int max, int* out) {
    // Zero means that nothing was delivered, be it for an unknown project, a missing attribute or
    // no room in out; -1 is kept for an ID that is not of an integer kind.
    if (!ProjFind(hPrj, "Proj_GetIntAtt_Vector()")) return 0;
    const int width = IntWidth(KindOf(attid));
    if (!width) return -1;
    if (max <= 0 || !out) return 0;
    // The items go through a buffer of their stored width, because one- and two-byte items have to
    // be widened one by one.
    BYTE* items = static_cast<BYTE*>(gwGmalloc(static_cast<unsigned>(max * width), 0));
    if (!items) return 0;
    short count = 0;
    if (!Proj_GetAtt(hPrj, hpart, attid, &count, items, max * width)) count = 0;
    // The attribute may hold more items than the caller has room for; no more than max are copied.
    const int n = std::min<int>(count, max);
    for (int i = 0; i < n; ++i) out[i] = WidenInt(items + i * width, width);
    gwGfree(items);
    return n;
}

extern "C" ZEF_EXPORT int Proj_GetFloatAtt_Vector(int hPrj, int hpart, int attid, int max, double* out) {
    if (!ProjFind(hPrj, "Proj_GetFloatAtt_Vector()")) return 0;
    const AttKind kind = KindOf(attid);
    if (!IsFloat(kind)) return -1;
    if (max <= 0 || !out) return 0;
    // The stored width of one item, which sizes both the buffer and the read.
    const int width = kind == AttKind::Float ? 4 : 8;
    BYTE* items = static_cast<BYTE*>(gwGmalloc(static_cast<unsigned>(max * width), 0));
    if (!items) return 0;
    short count = 0;
    if (!Proj_GetAtt(hPrj, hpart, attid, &count, items, max * width)) count = 0;
    const int n = std::min<int>(count, max);
    for (int i = 0; i < n; ++i) {
        if (kind == AttKind::Float) {
            float f;
            std::memcpy(&f, items + i * 4, 4);
            out[i] = f;
        } else {
            // Doubles are stored in the caller's format and are copied without conversion.
            std::memcpy(&out[i], items + i * 8, 8);
        }
    }
    gwGfree(items);
    return n;
}

extern "C" ZEF_EXPORT int Proj_SetIntAtt_Vector(int hPrj, int hpart, int attid, short count, const int* values) {
    if (!ProjFind(hPrj, "Proj_SetIntAtt_Vector()")) return PROJ_ERR_NOPROJECT;
    const int width = IntWidth(KindOf(attid));
    if (!width) return -1;
    // A negative count deletes here, like 0 or null values, whereas the raw Proj_SetAtt refuses a
    // negative count with data.
    if (count <= 0 || !values) return Proj_SetAtt(hPrj, hpart, attid, 0, nullptr);
    BYTE* items = static_cast<BYTE*>(gwGmalloc(static_cast<unsigned>(count * width), 0));
    if (!items) return PROJ_ERR_ACCESSMEMORY;
    // Packs the values at the stored width, so value i starts at byte i * width; for two-byte
    // items, the third value lies at byte 4.
    for (int i = 0; i < count; ++i) NarrowInt(values[i], items + i * width, width);
    const int result = Proj_SetAtt(hPrj, hpart, attid, count, items);
    gwGfree(items);
    return result;
}

extern "C" ZEF_EXPORT int Proj_SetFloatAtt_Vector(int hPrj, int hpart, int attid, short count, const double* values) {
    if (!ProjFind(hPrj, "Proj_SetFloatAtt_Vector()")) return PROJ_ERR_NOPROJECT;
    const AttKind kind = KindOf(attid);
    if (!IsFloat(kind)) return -1;
    if (count <= 0 || !values) return Proj_SetAtt(hPrj, hpart, attid, 0, nullptr);
    // The caller's array already has the stored layout, so it needs no buffer; floats are
    // converted into one first.
    if (kind == AttKind::Double) return Proj_SetAtt(hPrj, hpart, attid, count, const_cast<double*>(values));
    float* items = static_cast<float*>(gwGmalloc(static_cast<unsigned>(count * sizeof(float)), 0));
    if (!items) return PROJ_ERR_ACCESSMEMORY;
    for (int i = 0; i < count; ++i) items[i] = static_cast<float>(values[i]);
    const int result = Proj_SetAtt(hPrj, hpart, attid, count, items);
    gwGfree(items);
    return result;
}

// ---- coordinate systems, classes, part-handle attributes ------------------------------------

ZEF_EXPORT int Proj_SetCSAtt(int hPrj, int hpart, int attid, const double m[4][4]) {
    // Stores the matrix as 16 consecutive doubles, row by row, so m[1][0] is the fifth item. The
    // kind of the ID is not tested, and the caller has to name an attribute of doubles.
    if (!ProjFind(hPrj, "Proj_SetCSAtt()")) return PROJ_ERR_NOPROJECT;
    return Proj_SetAtt(hPrj, hpart, attid, 16, const_cast<double*>(&m[0][0]));
}

// Returns m itself when the attribute was found, so there is nothing to release. When a valid
// project has no such attribute, the result is null and m holds zeros, not the identity matrix.
ZEF_EXPORT double* Proj_GetCSAtt(int hPrj, int hpart, int attid, double m[4][4]) {
    if (!ProjFind(hPrj, "Proj_GetCSAtt()")) return nullptr;
    return Proj_GetAtt(hPrj, hpart, attid, nullptr, &m[0][0], 16 * sizeof(double)) ? &m[0][0] : nullptr;
}

// Success is 1 here and in Proj_SetClass, not 0 as in the attribute setters.
ZEF_EXPORT int Proj_GetClass(int hPrj, int hpart, char cls[4]) {
    ProjRef p = ProjFind(hPrj, "Proj_GetClass()");
    if (!p) return PROJ_ERR_NOPROJECT;
    std::memset(cls, 0, 3);
    vdrecord rec = ProjFindRec(p, hpart);
    if (!rec) {
        PROJ_REPORT(Error, "PProj: Part not found. %s : hpart = %i", "Proj_GetClass()", hpart);
        return PROJ_ERR_PARTNOTFOUND;
    }
    vdgetID(p->db, rec, cls, nullptr);
    vdreleaserec(rec);
    return 1;
}

ZEF_EXPORT int Proj_SetClass(int hPrj, int hpart, const char* cls) {
    ProjRef p = ProjFind(hPrj, "Proj_SetClass()");
    if (!p) return PROJ_ERR_NOPROJECT;
    vdrecord rec = ProjFindRec(p, hpart);
    if (!rec) {
        PROJ_REPORT(Error, "PProj: Part not found. %s : hpart = %i", "Proj_SetClass()", hpart);
        return PROJ_ERR_PARTNOTFOUND;
    }
    // Changes the class in the record in hand; the save that follows brings it into the database.
    vdsetID(p->db, rec, cls, nullptr);
    const int16_t saved = vdsaverec(p->db, rec);
    // Released before the save result is looked at, so both exits leave no record behind.
    vdreleaserec(rec);
    if (saved != 0) {
        PROJ_REPORT(Error, "PProj: Can't save record. %s", "Proj_SetClass()");
        return PROJ_ERR_SAVEREC;
    }
    return 1;
}

// Puts the ID on the project's list of attributes whose items are part handles, which
// RebaseHPartAtts goes through. An ID already on the list is refused with an error.
ZEF_EXPORT int Proj_RegisterHPartAtt(int hPrj, int attid) {
    ProjRef p = ProjFind(hPrj, "Proj_RegisterHPartAtt()");
    if (!p) return PROJ_ERR_NOPROJECT;
    if (p->hpartAtts.Find(attid) >= 0) {
        PROJ_REPORT(Error, "PProj: Attribute with this id already registered as a part. attribute id = %i", attid);
        return PROJ_ERR_HPARTATT;
    }
    p->hpartAtts.Append(attid);
    return 0;
}

namespace kormel::proj {

// Moves the handles in the registered attributes from their own page to the page of the record,
// keeping their distance from the page. If handle 20005 belongs to page 20000 and the record to
// page 30000, it becomes 30005. The record is changed but not saved here, so saving is left to the
// caller.
int RebaseHPartAtts(PProjInstance* p, vdrecord* rec) {
    const int page = GetPartsHPAGE(ProjRecNumber(p->db, *rec));
    if (page < 0) return 0;
    // 8191 handles of four bytes make 32,764 bytes, which stays below 32,768.
    constexpr int kMaxHandles = 8191;
    int32_t* items = static_cast<int32_t*>(gwGmalloc(kMaxHandles * sizeof(int32_t), 0));
    if (!items) return 0;
    for (int i = 0; i < p->hpartAtts.Count(); ++i) {
        const vdattID id = static_cast<vdattID>(p->hpartAtts[i]);
        uint16_t count = 0;
        // A registered attribute that this record does not have is skipped.
        if (!vdcopyatt(p->db, *rec, id, &count, items, kMaxHandles * sizeof(int32_t))) continue;
        // Keeps the loop and the insert within the buffer if a larger count is reported.
        count = std::min<uint16_t>(count, kMaxHandles);
        for (int k = 0; k < count; ++k) {
            const int own = GetPartsHPAGE(items[k], items[k] != 0);
            // Handles for which no positive page is found keep their value.
            if (own > 0) items[k] = items[k] - own + page;
        }
        // Written back under the same ID with the same count; rec is already a pointer to the
        // caller's handle, so a handle replaced by the insert reaches the caller.
        vdinsertatt(p->db, rec, id, items, count);
    }
    gwGfree(items);
    return 0;
}

}  // namespace kormel::proj
