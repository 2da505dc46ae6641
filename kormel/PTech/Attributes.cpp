// Attribute reads of the technical-database interface: raw and typed reads of one object by class
// and object name, by object name alone through the name index, or from a record in hand. Texts
// come back in two rings of the calling thread (one for the named reads, one for reads from a
// record).
#include "PTech/internal/TechInstance.h"

#include "PLib/PDebug.h"
#include "PLib/internal/AttributeType.h"
#include "PLib/internal/TextRing.h"

#include <algorithm>
#include <cstring>

namespace kormel::tech {

namespace {

using kormel::plib::TextRing;

// Per thread, since the web link reads from several threads.
thread_local TextRing namedRing;
thread_local TextRing recordRing;

// Kinds of the typed readers, from the engine's type of the ID. Unlike the engine, this interface
// reads neither four-byte nor three-float attributes, and reads user types (600-899) as text.
enum class Kind { Illegal, Byte, Short, Long, Float, Double, Text };

Kind KindOf(int attid) {
    switch (kormel::plib::AttributeType(attid)) {
        case 0:
        case VDTYPE_FOURBYTES:
        case VDTYPE_FLOAT3: return Kind::Illegal;
        case VDTYPE_BYTE: return Kind::Byte;
        case VDTYPE_SHORT: return Kind::Short;
        case VDTYPE_LONG: return Kind::Long;
        case VDTYPE_FLOAT: return Kind::Float;
        case VDTYPE_DOUBLE: return Kind::Double;
        default: return Kind::Text;  // counted text and the user types
    }
}

// Prepares count and buffer as every read does; false when the buffer cannot take any data.
bool Prepare(int* count, void* buffer, int size) {
    if (count) *count = 0;
    if (buffer && size > 0) std::memset(buffer, 0, static_cast<size_t>(size));
    return !buffer || size > 0;
}

uint16_t EngineSize(int size) { return static_cast<uint16_t>(std::min(size, 65535)); }

// The read by class and object name that every named and name-only reader makes.
void* GetAtt(PTechInstance* db, const char* cls, const char* name, int attid, int* count, void* buffer, int size) {
    if (!Prepare(count, buffer, size) || !name) return nullptr;
    char useClass[4] = {};
    if (cls) std::strncpy(useClass, cls, 3);
    char objID[1024] = {};
    if (db->indexAttCount > 0) {
        char found[4] = {};
        std::memcpy(found, useClass, sizeof found);
        if (TechIndexLookup(db, attid, name, found, objID, sizeof objID) == 1) std::memcpy(useClass, found, 4);
    }
    if (!objID[0]) {
        std::strncpy(objID, name, sizeof objID - 1);
    }
    if (db->objIDscope == 1 && db->indexAttCount == 0 && !useClass[0]) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString(
                                 "PTech: Class can't be NULL, when objIDscope is Class. If you use Tech_Get*Att() "
                                 "without indexing this attribute, you should provide class. %s",
                                 "GetAtt()"));
        return nullptr;
    }
    // A name longer than the member part cannot be stored; cutting it would find another record.
    char member[VD_MAXIDLEN + 8] = {};
    if (db->idType != VD_IDTYPE_NUMERIC && std::strlen(objID) > static_cast<size_t>(db->memberLength)) return nullptr;
    if (vdobjIDfromsz(db->engineFile, member, objID) != 0) return nullptr;
    uint16_t n = 0;
    void* data = vdfindatt(db->engineFile, useClass, member, static_cast<vdattID>(attid), &n, buffer,
                           EngineSize(size));
    if (data && count) *count = n;
    return data;
}

// The uncached typed read by class and object name that the read cache falls back on.
bool ReadTyped(PTechInstance* db, const char* cls, const char* name, int attid, void* value, int width) {
    return GetAtt(db, cls, name, attid, nullptr, value, width) != nullptr;
}

// The read of an attribute of a record in hand.
void* GetRecAtt(PTechInstance* db, int attid, const char* record, int* count, void* buffer, int size) {
    if (!Prepare(count, buffer, size) || !record) return nullptr;
    uint16_t n = 0;
    void* data = vdcopyatt(db->engineFile, reinterpret_cast<const BYTE*>(record), static_cast<vdattID>(attid), &n,
                           buffer, EngineSize(size));
    if (data && count) *count = n;
    return data;
}

// A typed integer read: the default when absent; the warning and the default for a wrong ID.
template <class Read>
int IntValue(Read read, int attid, int def) {
    Kind kind = KindOf(attid);
    if (kind != Kind::Byte && kind != Kind::Short && kind != Kind::Long) {
        PDEBUG_REPORT(Warning,
                      PDebug::FormatOutputString("PTech: Illegal attribute ID. %s : attid=%i", "Tech_GetIntAtt()", attid));
        return def;
    }
    if (kind == Kind::Byte) {
        int8_t v = 0;
        return read(&v, 1) ? v : def;
    }
    if (kind == Kind::Short) {
        int16_t v = 0;
        return read(&v, 2) ? v : def;
    }
    int32_t v = 0;
    return read(&v, 4) ? v : def;
}

template <class Read>
double FloatValue(Read read, int attid, double def) {
    Kind kind = KindOf(attid);
    if (kind == Kind::Float) {
        float v = 0;
        return read(&v, 4) ? v : def;
    }
    if (kind == Kind::Double) {
        double v = 0;
        return read(&v, 8) ? v : def;
    }
    PDEBUG_REPORT(Warning,
                  PDebug::FormatOutputString("PTech: Illegal attribute ID. %s : attid=%i", "Tech_GetFloatAtt()", attid));
    return def;
}

// A text read into a ring; the default when absent or for a wrong ID. The engine counts a user
// type's items, each of its dictionary's item size, so the text ends after count x that size.
template <class Read>
char* StringValue(PTechInstance* db, TextRing& ring, Read read, int attid, char* def) {
    if (KindOf(attid) != Kind::Text) {
        PDEBUG_REPORT(Warning,
                      PDebug::FormatOutputString("PTech: Illegal attribute ID. %s : attid=%i", "Tech_GetStringAtt()", attid));
        return def;
    }
    int room = 0;
    char* at = ring.Next(&room);
    int count = 0;
    if (!read(at, room, &count)) return def;
    if (kormel::plib::AttributeType(attid) >= 1600)
        count *= std::max<int>(1, vdd_attitemsize(vdgetvdd(db->engineFile), static_cast<vdattID>(attid)));
    ring.Commit(count);
    return at;
}

}  // namespace

}  // namespace kormel::tech

using namespace kormel::tech;

// ---- raw reads ------------------------------------------------------------------------------

void* Tech_GetAtt(TechDb h, char* cls, char* name, int attid, int* count, void* buffer, int size) {
    TechRef db = TechEnter(h, "Tech_GetAtt()");
    return db ? GetAtt(db, cls, name, attid, count, buffer, size) : nullptr;
}

void* Tech_GetAtt(TechDb h, char* name, int attid, int* count, void* buffer, int size) {
    TechRef db = TechEnter(h, "Tech_GetAtt()");
    return db ? GetAtt(db, nullptr, name, attid, count, buffer, size) : nullptr;
}

void* Tech_GetAtt(TechDb h, int attid, char* record, int* count, void* buffer, int size) {
    TechRef db = TechEnter(h, "Tech_GetAtt()");
    return db ? GetRecAtt(db, attid, record, count, buffer, size) : nullptr;
}

void* Tech_ReleaseAtt(void* data) {
    if (data) vdreleaseatt(data);
    return nullptr;
}

// ---- typed reads ----------------------------------------------------------------------------

int Tech_GetIntAtt(TechDb h, char* cls, char* name, int attid, int def) {
    TechRef db = TechEnter(h, "Tech_GetIntAtt()");
    if (!db) return 0;
    return IntValue([&](void* v, int w) { return TechCachedRead(db, cls, name, attid, v, w, ReadTyped); }, attid,
                    def);
}

int Tech_GetIntAtt(TechDb h, char* name, int attid, int def) {
    TechRef db = TechEnter(h, "Tech_GetIntAtt()");
    if (!db) return 0;
    return IntValue([&](void* v, int w) { return GetAtt(db, nullptr, name, attid, nullptr, v, w) != nullptr; }, attid,
                    def);
}

int Tech_GetIntAtt(TechDb h, int attid, char* record, int def) {
    TechRef db = TechEnter(h, "Tech_GetIntAtt()");
    if (!db) return 0;
    return IntValue([&](void* v, int w) { return GetRecAtt(db, attid, record, nullptr, v, w) != nullptr; }, attid, def);
}

double Tech_GetFloatAtt(TechDb h, char* cls, char* name, int attid, double def) {
    TechRef db = TechEnter(h, "Tech_GetFloatAtt()");
    if (!db) return 0.0;
    return FloatValue([&](void* v, int w) { return TechCachedRead(db, cls, name, attid, v, w, ReadTyped); }, attid,
                      def);
}

double Tech_GetFloatAtt(TechDb h, char* name, int attid, double def) {
    TechRef db = TechEnter(h, "Tech_GetFloatAtt()");
    if (!db) return 0.0;
    return FloatValue([&](void* v, int w) { return GetAtt(db, nullptr, name, attid, nullptr, v, w) != nullptr; },
                      attid, def);
}

double Tech_GetFloatAtt(TechDb h, int attid, char* record, double def) {
    TechRef db = TechEnter(h, "Tech_GetFloatAtt()");
    if (!db) return 0.0;
    return FloatValue([&](void* v, int w) { return GetRecAtt(db, attid, record, nullptr, v, w) != nullptr; }, attid,
                      def);
}

char* Tech_GetStringAtt(TechDb h, char* cls, char* name, int attid, char* def) {
    TechRef db = TechEnter(h, "Tech_GetStringAtt()");
    if (!db) return nullptr;
    return StringValue(
        db, namedRing,
        [&](void* v, int w, int* n) { return GetAtt(db, cls, name, attid, n, v, w - 1) != nullptr; }, attid, def);
}

char* Tech_GetStringAtt(TechDb h, char* name, int attid, char* def) {
    TechRef db = TechEnter(h, "Tech_GetStringAtt()");
    if (!db) return nullptr;
    return StringValue(
        db, namedRing,
        [&](void* v, int w, int* n) { return GetAtt(db, nullptr, name, attid, n, v, w - 1) != nullptr; }, attid, def);
}

char* Tech_GetStringAtt(TechDb h, int attid, char* record, char* def) {
    TechRef db = TechEnter(h, "Tech_GetStringAtt()");
    if (!db) return nullptr;
    return StringValue(
        db, recordRing,
        [&](void* v, int w, int* n) { return GetRecAtt(db, attid, record, n, v, w - 1) != nullptr; }, attid, def);
}

// ---- presence -------------------------------------------------------------------------------

int Tech_ExistAtt(TechDb h, char* cls, char* name, int attid) {
    TechRef db = TechEnter(h, "Tech_ExistAtt()");
    if (!db) return 0;
    void* copy = GetAtt(db, cls, name, attid, nullptr, nullptr, 0);
    if (!copy) return 0;
    vdreleaseatt(copy);
    return 1;
}

int Tech_ExistAtt(TechDb h, char* record, int attid) {
    TechRef db = TechEnter(h, "Tech_ExistAtt()");
    if (!db) return 0;
    void* copy = GetRecAtt(db, attid, record, nullptr, nullptr, 0);
    if (!copy) return 0;
    vdreleaseatt(copy);
    return 1;
}
