// Attribute reads of the technical-database interface: raw and typed reads of one object by class
// and object name, by object name alone through the name index, or from a record in hand. Texts
// come back in two ring buffers (one for the named reads, one for reads from a record).
#include "PTech/TechInstance.h"

#include "PLib/PDebug.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kRingSize = 10240;
constexpr int kRingReserve = 1024;  // below this much room the ring starts over

// A ring of texts: each read goes behind the previous one until the room runs short. Per thread,
// since the web link reads from several threads.
struct TextRing {
    char bytes[kRingSize];
    int offset = 0;
};
thread_local TextRing namedRing;
thread_local TextRing recordRing;

// Kinds of the typed readers, by the attribute ID modulo 1000.
enum class Kind { Illegal, Byte, Short, Long, Float, Double, Text };

Kind KindOf(int attid) {
    if (attid < 0) return Kind::Illegal;
    int r = attid % 1000;
    if (r < 50) return Kind::Byte;
    if (r >= 100 && r < 200) return Kind::Short;
    if (r >= 200 && r < 250) return Kind::Long;
    if (r >= 300 && r < 400) return Kind::Float;
    if (r >= 400 && r < 450) return Kind::Double;
    if (r >= 500 && r < 900) return Kind::Text;
    return Kind::Illegal;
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

// A text read into a ring; the default when absent or for a wrong ID.
template <class Read>
char* StringValue(TextRing& ring, Read read, int attid, char* def) {
    if (KindOf(attid) != Kind::Text) {
        PDEBUG_REPORT(Warning,
                      PDebug::FormatOutputString("PTech: Illegal attribute ID. %s : attid=%i", "Tech_GetStringAtt()", attid));
        return def;
    }
    if (kRingSize - ring.offset < kRingReserve) ring.offset = 0;
    char* at = ring.bytes + ring.offset;
    int room = kRingSize - ring.offset;
    int count = 0;
    // One byte is kept back, so the text always ends with a terminator.
    if (!read(at, room, &count)) return def;
    at[room - 1] = '\0';
    ring.offset += std::min(count + 1, room);
    return at;
}

}  // namespace

// ---- raw reads ------------------------------------------------------------------------------

void* Tech_GetAtt(TechDb h, char* cls, char* name, int attid, int* count, void* buffer, int size) {
    PTechInstance* db = TechEnter(h, "Tech_GetAtt()");
    return db ? GetAtt(db, cls, name, attid, count, buffer, size) : nullptr;
}

void* Tech_GetAtt(TechDb h, char* name, int attid, int* count, void* buffer, int size) {
    PTechInstance* db = TechEnter(h, "Tech_GetAtt()");
    return db ? GetAtt(db, nullptr, name, attid, count, buffer, size) : nullptr;
}

void* Tech_GetAtt(TechDb h, int attid, char* record, int* count, void* buffer, int size) {
    PTechInstance* db = TechEnter(h, "Tech_GetAtt()");
    return db ? GetRecAtt(db, attid, record, count, buffer, size) : nullptr;
}

void* Tech_ReleaseAtt(void* data) {
    if (data) vdreleaseatt(data);
    return nullptr;
}

// ---- typed reads ----------------------------------------------------------------------------

int Tech_GetIntAtt(TechDb h, char* cls, char* name, int attid, int def) {
    PTechInstance* db = TechEnter(h, "Tech_GetIntAtt()");
    if (!db) return 0;
    return IntValue([&](void* v, int w) { return GetAtt(db, cls, name, attid, nullptr, v, w) != nullptr; }, attid, def);
}

int Tech_GetIntAtt(TechDb h, char* name, int attid, int def) {
    PTechInstance* db = TechEnter(h, "Tech_GetIntAtt()");
    if (!db) return 0;
    return IntValue([&](void* v, int w) { return GetAtt(db, nullptr, name, attid, nullptr, v, w) != nullptr; }, attid,
                    def);
}

int Tech_GetIntAtt(TechDb h, int attid, char* record, int def) {
    PTechInstance* db = TechEnter(h, "Tech_GetIntAtt()");
    if (!db) return 0;
    return IntValue([&](void* v, int w) { return GetRecAtt(db, attid, record, nullptr, v, w) != nullptr; }, attid, def);
}

double Tech_GetFloatAtt(TechDb h, char* cls, char* name, int attid, double def) {
    PTechInstance* db = TechEnter(h, "Tech_GetFloatAtt()");
    if (!db) return 0.0;
    return FloatValue([&](void* v, int w) { return GetAtt(db, cls, name, attid, nullptr, v, w) != nullptr; }, attid,
                      def);
}

double Tech_GetFloatAtt(TechDb h, char* name, int attid, double def) {
    PTechInstance* db = TechEnter(h, "Tech_GetFloatAtt()");
    if (!db) return 0.0;
    return FloatValue([&](void* v, int w) { return GetAtt(db, nullptr, name, attid, nullptr, v, w) != nullptr; },
                      attid, def);
}

double Tech_GetFloatAtt(TechDb h, int attid, char* record, double def) {
    PTechInstance* db = TechEnter(h, "Tech_GetFloatAtt()");
    if (!db) return 0.0;
    return FloatValue([&](void* v, int w) { return GetRecAtt(db, attid, record, nullptr, v, w) != nullptr; }, attid,
                      def);
}

char* Tech_GetStringAtt(TechDb h, char* cls, char* name, int attid, char* def) {
    PTechInstance* db = TechEnter(h, "Tech_GetStringAtt()");
    if (!db) return nullptr;
    return StringValue(
        namedRing,
        [&](void* v, int w, int* n) { return GetAtt(db, cls, name, attid, n, v, w - 1) != nullptr; }, attid, def);
}

char* Tech_GetStringAtt(TechDb h, char* name, int attid, char* def) {
    PTechInstance* db = TechEnter(h, "Tech_GetStringAtt()");
    if (!db) return nullptr;
    return StringValue(
        namedRing,
        [&](void* v, int w, int* n) { return GetAtt(db, nullptr, name, attid, n, v, w - 1) != nullptr; }, attid, def);
}

char* Tech_GetStringAtt(TechDb h, int attid, char* record, char* def) {
    PTechInstance* db = TechEnter(h, "Tech_GetStringAtt()");
    if (!db) return nullptr;
    return StringValue(
        recordRing,
        [&](void* v, int w, int* n) { return GetRecAtt(db, attid, record, n, v, w - 1) != nullptr; }, attid, def);
}

// ---- presence -------------------------------------------------------------------------------

int Tech_ExistAtt(TechDb h, char* cls, char* name, int attid) {
    PTechInstance* db = TechEnter(h, "Tech_ExistAtt()");
    if (!db) return 0;
    void* copy = GetAtt(db, cls, name, attid, nullptr, nullptr, 0);
    if (!copy) return 0;
    vdreleaseatt(copy);
    return 1;
}

int Tech_ExistAtt(TechDb h, char* record, int attid) {
    PTechInstance* db = TechEnter(h, "Tech_ExistAtt()");
    if (!db) return 0;
    void* copy = GetRecAtt(db, attid, record, nullptr, nullptr, 0);
    if (!copy) return 0;
    vdreleaseatt(copy);
    return 1;
}
