// What the product database access shares inside the library: the product attributes it reads by
// number, the record layouts of the connections, and the helpers for record IDs.
#pragma once

#include "zrd114.h"

namespace zrd114 {

enum : int16_t {
    kDuctDiameters = 1102,
    kShapeData = 1110,
    kProductKind = 1150,
    kProductCode = 1501,
    kCarriedText = 1503,
    kProductText = 1505,
    kInstallation = 1513,
    kLinkedID = 1525,
    kFamilyMembers = 1604,
    kRoundConnection = 1649,
    kConnection = 1650,
    kLinkedRecord = 1669,
};

// Object IDs handled by the library have at most 30 characters.
constexpr int kObjectIDLength = 30;
// Shape data records hold at most 50 values.
constexpr int kMaxShapeValues = 50;

#pragma pack(push, 2)
// The round connection of attribute 1649; its pressures are in kPa.
struct RoundConnection {
    int16_t type;
    int16_t diameter;
    float qmin;
    float qmax;
    float dpmin;
    float dpmax;
};
#pragma pack(pop)
static_assert(sizeof(RoundConnection) == 20, "round connection layout");

// The table index 0 to 18 of a market-area code of three letters in any case, or -1.
int zrdcore_market_index(const char* code);

// The record's class (3 characters, not terminated) into classid (may be null) and the first 30
// characters of its object ID, blank-padded and terminated, into id (31 bytes; may be null).
// false, with blanks, for no record or a bad handle.
bool RecordKey(vdfilehandle fh, const BYTE* rec, char* classid, char* id);
// The record's object ID alone (see RecordKey).
inline void RecordID(vdfilehandle fh, const BYTE* rec, char* id) { RecordKey(fh, rec, nullptr, id); }
// The first n characters of text up to its NUL, blank-padded to n, into field (not terminated).
void BlankPadded(char* field, const char* text, int n);
// The product kind (attribute 1150), 0 when absent.
int16_t ProductKind(vdfilehandle fh, const BYTE* rec);

// Saves the "JVX" record that the record links to (1525, else 1669) with its attachment from
// sourcedb into targetdb; nothing when there is no link or no such record.
void zrdf_copy_linkedrec(vdfilehandle sourcedb, vdfilehandle targetdb, const BYTE* record);

}  // namespace zrd114
