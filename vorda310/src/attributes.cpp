// Typed attributes inside a record buffer: the data type of an attribute ID, the walk over a
// record's attributes (every header and length checked against the record's own length), and
// setting, removing and copying out attributes.
#include "engine.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace vorda {
namespace {

enum Walk { kFound, kEnd, kMalformed, kNoData };

// One attribute as found in a record.
struct Att {
    int offset;    // of its ID
    int header;    // 2 or 4 bytes
    int count;     // stored item count
    int itemSize;
    int total;     // header and items
    int id;        // absolute ID
    int16_t type;
};

// The built-in type of every absolute attribute ID (0 to 32768) as an offset from the first
// type code, with its item size; an item size of 0 for the IDs of user types and of no type.
// Every attribute that a walk over a record passes needs its type, so it is looked up rather
// than worked out.
struct BuiltinType {
    uint8_t typeOffset;
    uint8_t itemSize;
};
constexpr int kFirstTypeCode = VDTYPE_TEXT;
constexpr int kMaxAbsoluteId = 32768;
constexpr std::array<BuiltinType, kMaxAbsoluteId + 1> kTypeOfId = [] {
    std::array<BuiltinType, kMaxAbsoluteId + 1> table{};
    for (int id = 0; id <= kMaxAbsoluteId; ++id) {
        const int16_t type = KnownDataType(id);
        const int16_t size = type >= kFirstTypeCode ? BuiltinTypeSize(type) : 0;
        if (size > 0) table[id] = BuiltinType{static_cast<uint8_t>(type - kFirstTypeCode), static_cast<uint8_t>(size)};
    }
    return table;
}();

// Reads the attribute at `offset` of a record of `length` bytes of the file's.
Walk ReadAtt(const vdfileblock* fb, const uint8_t* rec, int length, int offset, Att* att) {
    if (offset == length) return kEnd;
    if (offset > length || offset + 2 > length) return kMalformed;
    const int16_t stored = GetI16(rec + offset);
    att->offset = offset;
    att->id = AbsoluteId(stored);
    const BuiltinType builtin = kTypeOfId[att->id];
    att->type = static_cast<int16_t>(kFirstTypeCode + builtin.typeOffset);
    att->itemSize = builtin.itemSize;
    if (att->itemSize == 0) {  // a user type, or an ID of no known type
        att->type = KnownDataType(att->id);
        if (att->type < 0) att->type = vdd_getdatatype(static_cast<int16_t>(att->id));
    }
    att->header = stored < 0 || att->type == VDTYPE_TEXT ? 4 : 2;
    if (offset + att->header > length) return kMalformed;
    att->count = att->header == 4 ? GetU16(rec + offset + 2) : 1;
    // A user type's size comes from the file's dictionary.
    if (att->itemSize == 0) att->itemSize = TypeSize(FindDictBlock(fb->dictionary), att->type);
    if (att->itemSize <= 0 || att->count > 32767) return kNoData;
    att->total = att->header + att->count * att->itemSize;
    if (offset + att->total > length) {
        ShowWarning(VDWARN_ATTOVERFLOW, "WARNING:Attribute overflow!");
        return kNoData;
    }
    return kFound;
}

// Finds attribute `id` (absolute): kFound, kEnd when absent, or why the walk stopped.
Walk FindAtt(const vdfileblock* fb, const uint8_t* rec, int id, Att* att) {
    const int length = GetU16(rec);
    int offset = IdAreaEnd(fb);
    if (length > VD_MAXRECLEN || offset > length) return kMalformed;
    for (;;) {
        Walk walk = ReadAtt(fb, rec, length, offset, att);
        if (walk != kFound) return walk;
        if (att->id == id) return kFound;
        offset += att->total;
    }
}

// Copies an attribute's items into the caller's buffer; most attributes are one number of four
// or eight bytes, which are copied without a call.
inline void CopyItems(uint8_t* out, const uint8_t* items, int bytes) {
    if (bytes == 4) std::memcpy(out, items, 4);
    else if (bytes == 8) std::memcpy(out, items, 8);
    else std::memcpy(out, items, bytes);
}

// The copy rule: into the caller's buffer (cut to fit) or a new engine buffer; text gets a NUL.
void* CopyOut(const uint8_t* rec, const Att& att, uint16_t* count, void* buffer, uint16_t size) {
    if (count) *count = static_cast<uint16_t>(att.count);
    const uint8_t* items = rec + att.offset + att.header;
    const int bytes = att.count * att.itemSize;
    if (!buffer) {
        uint8_t* copy = static_cast<uint8_t*>(Allocate(bytes + 1));
        if (!copy) {
            ShowError(VDERR_MEMORY);
            return nullptr;
        }
        std::memcpy(copy, items, bytes);
        if (att.type == VDTYPE_TEXT) copy[bytes] = 0;
        CountUp(kCountAttributes);
        return copy;
    }
    if (size < 1) return nullptr;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    if (att.type == VDTYPE_TEXT) {
        const int n = att.count + 1 > size ? size - 1 : att.count;
        std::memcpy(out, items, n);
        out[n] = 0;
    } else {
        const int n = bytes > size ? size / att.itemSize : att.count;
        CopyItems(out, items, n * att.itemSize);
    }
    return buffer;
}

void* Absent(uint16_t* count, void* buffer, uint16_t size) {
    if (count) *count = 0;
    if (buffer && size >= 1) static_cast<uint8_t*>(buffer)[0] = 0;
    return nullptr;
}

int16_t Remove(vdfileblock* fb, vdrecord rec, int id) {
    Att att;
    Walk walk = FindAtt(fb, rec, id, &att);
    if (walk == kEnd) return 0;
    if (walk != kFound) return VDERR_IO;
    const int length = GetU16(rec);
    std::memmove(rec + att.offset, rec + att.offset + att.total, length - att.offset - att.total);
    PutU16(rec, static_cast<uint16_t>(length - att.total));
    return 0;
}

}  // namespace

const uint8_t* AttributeItems(const vdfileblock* fb, const uint8_t* rec, int id, int* count, int* itemSize) {
    Att att;
    if (FindAtt(fb, rec, id, &att) != kFound) return nullptr;
    *count = att.count;
    *itemSize = att.itemSize;
    return rec + att.offset + att.header;
}

void* CopyAttribute(const vdfileblock* fb, const uint8_t* rec, int id, uint16_t* count, void* buffer, uint16_t size) {
    Att att;
    if (FindAtt(fb, rec, id, &att) != kFound) return Absent(count, buffer, size);
    return CopyOut(rec, att, count, buffer, size);
}

}  // namespace vorda

using namespace vorda;

// Data type of an attribute ID: below 1000 the value itself, else by its value modulo 1000.
VDAPI vddatatype vdd_getdatatype(vdattID id) {
    const int v = AbsoluteId(id);
    const int16_t known = KnownDataType(v);
    if (known >= 0) return static_cast<vddatatype>(known);
    char text[48];
    std::snprintf(text, sizeof text, "Unknown attributetype (id=%hd)", static_cast<short>(v));
    ShowWarning(VDWARN_ATTTYPE, text);
    return static_cast<vddatatype>(v);
}

VDAPI int16_t vdinsertatt(vdfilehandle fh, vdrecord* recp, vdattID id, const void* data, uint16_t count) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    if (!recp || !*recp) return VDERR_NORECORD;
    const int a = AbsoluteId(id);
    if (count == 0) return Remove(fb, *recp, a);
    if (!data) return VDERR_NULLATT;

    uint8_t* rec = *recp;
    Att att;
    int offset, oldSize;
    Walk walk = FindAtt(fb, rec, a, &att);
    const int length = GetU16(rec);
    if (walk == kFound) {
        offset = att.offset;
        oldSize = att.total;
    } else if (walk == kEnd) {
        offset = length;
        oldSize = 0;
    } else {
        return VDERR_IO;
    }
    const int16_t type = vdd_getdatatype(static_cast<int16_t>(a));
    const int itemSize = TypeSize(FindDictBlock(fb->dictionary), type);
    if (itemSize < 1) return VDERR_IO;
    const bool counted = count >= 2 || type == VDTYPE_TEXT;
    const int newSize = counted ? count * itemSize + 4 : itemSize + 2;
    const int newLength = length + newSize - oldSize;
    if (newLength > VD_MAXRECLEN || newLength < 0) {
        ShowWarning(VDWARN_RECLEN, "Maximum record len!");
        return Fail(fb, VDERR_RECSIZE);
    }
    const int tail = offset + oldSize;
    if (newSize < oldSize) {
        std::memmove(rec + offset + newSize, rec + tail, length - tail);
        void* shrunk = Reallocate(rec, newLength);
        if (shrunk) rec = static_cast<uint8_t*>(shrunk);
    } else if (newSize > oldSize) {
        void* grown = Reallocate(rec, newLength);
        if (!grown) return ShowError(VDERR_MEMORY);
        rec = static_cast<uint8_t*>(grown);
        std::memmove(rec + offset + newSize, rec + tail, length - tail);
    }
    uint8_t* p = rec + offset;
    if (type == VDTYPE_TEXT || count == 1) {
        PutU16(p, static_cast<uint16_t>(a));
    } else {
        PutU16(p, static_cast<uint16_t>(-a));
    }
    if (counted) {
        PutU16(p + 2, count);
        std::memcpy(p + 4, data, count * itemSize);
    } else {
        std::memcpy(p + 2, data, itemSize);
    }
    PutU16(rec, static_cast<uint16_t>(newLength));
    *recp = rec;
    return 0;
}

VDAPI int16_t vdremoveatt(vdfilehandle fh, vdrecord* recp, vdattID id) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    if (!recp || !*recp) return VDERR_NORECORD;
    return Remove(fb, *recp, AbsoluteId(id));
}

VDAPI void* vdcopyatt(vdfilehandle fh, const BYTE* rec, vdattID id, uint16_t* count, void* buffer, uint16_t size) {
    if (count) *count = 0;
    vdfileblock* fb = FileBlock(fh);
    if (!fb || !rec) return Absent(count, buffer, size);
    return CopyAttribute(fb, rec, AbsoluteId(id), count, buffer, size);
}

// Copies the attribute at the file block's attribute cursor and moves the cursor behind it.
static void* CopyAtCursor(vdfileblock* fb, const BYTE* rec, vdattID* id, uint16_t* count, void* buffer,
                          uint16_t size) {
    const int length = GetU16(rec);
    Att att;
    if (length > VD_MAXRECLEN || fb->attCursor < IdAreaEnd(fb) ||
        ReadAtt(fb, rec, length, fb->attCursor, &att) != kFound) {
        if (id) *id = 0;
        return Absent(count, buffer, size);
    }
    fb->attCursor = att.offset + att.total;
    if (id) *id = static_cast<vdattID>(att.id);
    return CopyOut(rec, att, count, buffer, size);
}

VDAPI void* vdcopyfirstatt(vdfilehandle fh, const BYTE* rec, vdattID* id, uint16_t* count, void* buffer,
                           uint16_t size) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb || !rec) return Absent(count, buffer, size);
    fb->attCursor = IdAreaEnd(fb);
    return CopyAtCursor(fb, rec, id, count, buffer, size);
}

VDAPI void* vdcopynextatt(vdfilehandle fh, const BYTE* rec, vdattID* id, uint16_t* count, void* buffer,
                          uint16_t size) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb || !rec) return Absent(count, buffer, size);
    return CopyAtCursor(fb, rec, id, count, buffer, size);
}

VDAPI int16_t vdreleaseatt(void* att) {
    if (!att) return 0;
    Free(att);
    CountDown(kCountAttributes);
    return 0;
}
