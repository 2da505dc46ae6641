// Record filters of a file handle: up to 100 conditions on attributes or on the member part of
// the record ID, added one at a time with vdsetfilter, cleared with vdresetfilter, and the
// record test that the reads in key order, the owner navigation and stream writing apply.
#include "engine.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace vorda {

#pragma pack(push, 1)
// Keeps a growable array of packed conditions in the file block and tests records against it.
// vdsetfilter turns an operator text and a raw value into one item with its type, byte offset and
// search text already settled, so testing a record needs no parsing. RecordPasses runs the items
// through ItemPasses, which locates the bytes and hands them to TextPasses, or to Order and
// Satisfies. Items combine with AND, while the several values of one attribute combine with OR.
struct FilterItem {
    int16_t attId;       // 0: the member part of the record ID
    uint16_t type;       // data type compared; 201 fixed-length text
    uint16_t itemSize;
    uint16_t component;  // byte offset of the compared float of a three-float item
    uint8_t op;
    char value[16];      // at most 15 bytes; text NUL-terminated
};
#pragma pack(pop)
// Packed, the fields add up to 2+2+2+2+1+16 = 25 bytes; the default 2-byte alignment would round
// that up to 26.
static_assert(sizeof(FilterItem) == 25, "filter item is 25 bytes");

namespace {

const int kMaxItems = 100;
// The values 1 to 7 must stay in step with the operator table in ParseOperator, which returns
// index + 1. kPresent must stay 0, because a zeroed item relies on it.
enum { kPresent = 0, kGreaterEqual, kLessEqual, kNotEqual, kGreater, kLess, kEqual, kAbsent, kContains };

// `order` is negative, zero or positive for a record value below, equal to or above the filter's
// value. Presence, absence and contains are decided before this is reached.
bool Satisfies(int op, int order) {
    switch (op) {
    case kGreaterEqual: return order >= 0;
    case kLessEqual: return order <= 0;
    case kNotEqual: return order != 0;
    case kGreater: return order > 0;
    case kLess: return order < 0;
    case kEqual: return order == 0;
    default: return false;
    }
}

int Sign(double d) { return d > 0 ? 1 : (d < 0 ? -1 : 0); }

// A text item's pass: contains (upper-cased) or byte-wise order against the value.
bool TextPasses(const FilterItem& item, std::string text) {
    if (item.op == kContains) {
        // Only the record's text is raised here; vdsetfilter has already upper-cased the value of
        // a contains item. The ordered comparisons stay case-sensitive.
        UpperCase(&text[0]);
        return std::strstr(text.c_str(), item.value) != nullptr;
    }
    const int order = std::strcmp(text.c_str(), item.value);
    return Satisfies(item.op, order < 0 ? -1 : (order > 0 ? 1 : 0));
}

// Order of the value at `p` (a record's) against the filter's value, by type.
int Order(const FilterItem& item, const uint8_t* p) {
    const uint8_t* v = reinterpret_cast<const uint8_t*>(item.value);
    switch (item.type) {
    case VDTYPE_BYTE: return p[0] < v[0] ? -1 : (p[0] > v[0] ? 1 : 0);
    case VDTYPE_SHORT: return static_cast<int16_t>(GetU16(p) - GetU16(v));
    case VDTYPE_LONG: return static_cast<int32_t>(GetU32(p) - GetU32(v));
    case VDTYPE_FOURBYTES:
        // The upper two bytes decide first, then byte 1, then byte 0, so a later byte counts only
        // when those before it are equal.
        if (GetU16(p + 2) != GetU16(v + 2)) return GetU16(p + 2) < GetU16(v + 2) ? -1 : 1;
        if (p[1] != v[1]) return p[1] < v[1] ? -1 : 1;
        return p[0] < v[0] ? -1 : (p[0] > v[0] ? 1 : 0);
    case VDTYPE_FLOAT: {
        float a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, v, 4);
        return Sign(static_cast<double>(a) - b);
    }
    case VDTYPE_DOUBLE: {
        double a, b;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, v, 8);
        return Sign(a - b);
    }
    default: return 0;
    }
}

int Width(uint16_t type) {
    switch (type) {
    case VDTYPE_BYTE: return 1;
    case VDTYPE_SHORT: return 2;
    case VDTYPE_DOUBLE: return 8;
    default: return 4;
    }
}

// One item against one record: true when it passes.
bool ItemPasses(const vdfileblock* fb, const FilterItem& item, const uint8_t* rec) {
    const uint8_t* items;
    int count, itemSize;
    if (item.attId == 0) {
        // The member part belongs to the record ID and so is there in any record: "absent" fails
        // and "present" passes without looking at it.
        if (item.op == kAbsent) return false;
        if (item.op == kPresent) return true;
        items = rec + fb->memberOffset;
        itemSize = fb->memberLength;
        count = 1;
        if (item.type == VDTYPE_TEXT) {
            std::string text(reinterpret_cast<const char*>(items), fb->memberLength);
            text.resize(TrimmedLength(text.c_str(), text.size()));
            return TextPasses(item, text);
        }
    } else {
        items = AttributeItems(fb, rec, item.attId, &count, &itemSize);
        // A record without the attribute passes only an "absent" item; even "<>" fails for it.
        if (!items) return item.op == kAbsent;
        if (item.op == kAbsent) return false;
        if (item.op == kPresent) return true;
        if (item.type == VDTYPE_TEXT) {
            // For this type `count` serves as the length in bytes, and passing c_str() on cuts the
            // text at its first NUL.
            std::string text(reinterpret_cast<const char*>(items), count);
            return TextPasses(item, text.c_str());
        }
    }
    const int bytes = count * itemSize;
    for (int k = 0; k < count; ++k) {
        // With 12-byte items and component 4 (a "Y" condition), the floats compared lie at offsets
        // 4, 16, 28 and so on.
        const int at = k * itemSize + item.component;
        if (item.type == VDTYPE_FIXTEXT) {
            // The last item may have fewer bytes left than the filter's item size, so the length
            // is cut to what the record holds.
            const int n = std::min<int>(item.itemSize, bytes - k * itemSize);
            std::string text(reinterpret_cast<const char*>(items + k * itemSize), n);
            text.resize(TrimmedLength(text.c_str(), text.size()));
            if (TextPasses(item, text)) return true;
            continue;
        }
        // Stops before a value that would reach past the attribute's data; later items lie further
        // on still, so leaving the loop loses nothing.
        if (at + Width(item.type) > bytes) break;
        if (Satisfies(item.op, Order(item, items + at))) return true;
    }
    return false;
}

// The operator of an operator text (already upper-cased, blanks removed): 1 .. 7, or -1.
int ParseOperator(const char* text) {
    // The two-character operators must come first, since strstr would find ">" inside ">=" too.
    // Thus ">=" gives 1 and "<>" gives 3, not 4.
    static const char* const kOperators[] = {">=", "<=", "<>", ">", "<", "=", "!"};
    for (int i = 0; i < 7; ++i)
        if (std::strstr(text, kOperators[i])) return i + 1;
    return -1;
}

}  // namespace

// Stops at the first item that fails; with no filter set, a record passes.
int RecordPasses(vdfileblock* fb, const uint8_t* rec) {
    for (int i = 0; i < fb->filterCount; ++i)
        if (!ItemPasses(fb, fb->filter[i], rec)) return 0;
    return 1;
}

}  // namespace vorda

using namespace vorda;

VDAPI int16_t vdsetfilter(vdfilehandle fh, vdattID id, const char* op, const void* value, int16_t length) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    if (fb->filterCount >= kMaxItems) return VDERR_FILTERITEMS;
    // The result goes to a separate pointer so that the block keeps its old array when memory runs
    // out.
    void* grown = Reallocate(fb->filter, (fb->filterCount + 1) * sizeof(FilterItem));
    if (!grown) return ShowError(VDERR_MEMORY);
    fb->filter = static_cast<FilterItem*>(grown);
    FilterItem& item = fb->filter[fb->filterCount];
    // The zeros are meaningful defaults: op kPresent, component 0, and a value that reads as 0 or
    // as empty text if none is given.
    std::memset(&item, 0, sizeof item);

    const int a = AbsoluteId(id);
    item.attId = static_cast<int16_t>(a);
    if (a == 0) {
        item.type = fb->idType == VD_IDTYPE_NUMERIC ? VDTYPE_LONG : VDTYPE_TEXT;
        item.itemSize = static_cast<uint16_t>(fb->idType == VD_IDTYPE_NUMERIC ? 4 : fb->memberLength);
    } else {
        const int16_t type = vdd_getdatatype(static_cast<vdattID>(a));
        const int size = TypeSize(FindDictBlock(fb->dictionary), type);
        item.type = static_cast<uint16_t>(type);
        item.itemSize = static_cast<uint16_t>(size > 0 ? size : 0);
        if (type >= 1000) {
            if (size > 250) {
                char text[64];
                std::snprintf(text, sizeof text, "Too long attribute for filter!\r\nAttID=%hd", static_cast<short>(a));
                // Only a warning: the condition is still added.
                ShowWarning(VDWARN_FILTERLEN, text);
            }
            item.type = VDTYPE_FIXTEXT;
        }
    }

    const bool hasValue = value && length > 0;
    const bool text = item.type == VDTYPE_TEXT || item.type == VDTYPE_FIXTEXT;
    char ops[32] = {};
    if (op) std::strncpy(ops, op, 31);
    UpperCase(ops);
    RemoveBlanks(ops);
    if (!ops[0]) {
        // Without an operator, a text value means "contains"; a value for another type is not
        // compared, and the item only asks for presence.
        item.op = hasValue && text ? kContains : kPresent;
    } else {
        char* rest = ops;
        if (rest[0] == 'X' || rest[0] == 'Y' || rest[0] == 'Z') {
            // Returning here or below leaves filterCount unchanged, so the half-filled entry is
            // not tested and the next call clears and reuses it.
            if (item.type != VDTYPE_FLOAT3) return ShowError(VDERR_FILTERSYNTAX);
            item.component = static_cast<uint16_t>(rest[0] == 'Y' ? 4 : (rest[0] == 'Z' ? 8 : 0));
            ++rest;
        }
        // A bare "Y" has no operator left and keeps op kPresent from the zeroed item.
        if (rest[0]) {
            const int parsed = ParseOperator(rest);
            if (parsed < 0) return ShowError(VDERR_FILTERSYNTAX);
            item.op = static_cast<uint8_t>(parsed);
        }
    }
    // Done only now because the X/Y/Z check above needs the three-float type; from here on the
    // component offset alone picks the float.
    if (item.type == VDTYPE_FLOAT3) item.type = VDTYPE_FLOAT;
    if (hasValue) {
        // Stopping at 15 leaves room in the 16-byte field for the NUL written below.
        const int n = std::min<int>(length, 15);
        std::memcpy(item.value, value, n);
        if (text) {
            item.value[TrimmedLength(item.value, n)] = 0;
            if (item.op == kContains) UpperCase(item.value);
        }
    }
    // Counted last, so that only a complete item becomes visible to RecordPasses.
    ++fb->filterCount;
    return 0;
}

VDAPI int16_t vdresetfilter(vdfilehandle fh) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    Free(fb->filter);
    // Pointer and count are cleared together: the next vdsetfilter hands this pointer to
    // Reallocate, which must not get the freed array.
    fb->filter = nullptr;
    fb->filterCount = 0;
    return 0;
}
