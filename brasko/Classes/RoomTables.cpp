// Reading the room-type and device-count tables of the technical database.
#include "Classes/RoomTables.h"

#include "Bl/BLDll.h"
#include "PTech/PTech.h"

#include <cstring>

namespace {

// Copies one table attribute of the technical database into a vector of packed rows: the two
// readers choose the row type, class, key, attribute and row limit, and the shared template takes
// the copy before it releases the database's block.
template <class Row>
std::vector<Row> ReadRows(C_BLDll* owner, const char* cls, const char* key, int attid, int maxRows) {
    int count = 0;
    void* data = Tech_GetAtt(owner->TechDb, const_cast<char*>(cls), const_cast<char*>(key), attid, &count, nullptr, 0);
    std::vector<Row> rows;
    if (!data) return rows;
    // A negative count becomes 0 and a large one is cut to the limit: 600 room types give 512
    // rows.
    const int n = count < 0 ? 0 : (count > maxRows ? maxRows : count);
    rows.resize(static_cast<size_t>(n));
    if (n > 0) std::memcpy(rows.data(), data, sizeof(Row) * static_cast<size_t>(n));
    Tech_ReleaseAtt(data);
    return rows;
}

}  // namespace

std::vector<ROOM_TYPE_ROW> ReadRoomTypes(C_BLDll* owner) {
    return ReadRows<ROOM_TYPE_ROW>(owner, "clC", "RoomTypes", 1603, ROOM_TYPE_ROWS_MAX);
}

std::vector<DEVICE_COUNT_ROW> ReadDeviceCounts(C_BLDll* owner, const char* key) {
    return ReadRows<DEVICE_COUNT_ROW>(owner, "clB", key, 1605, 0x7FFF);
}
