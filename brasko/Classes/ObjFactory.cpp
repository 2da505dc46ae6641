// The object factory: making model objects by type, sharing them by identifier, releasing them
// with their last reference, and the next free room and part identifiers.
#include "Classes/ObjFactory.h"

#include "Bl/BLDll.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PLib/PDebug.h"
#include "PProj/PProj.h"

#include <algorithm>
#include <cstdint>
#include <new>

CDB_ObjFactory::~CDB_ObjFactory() { DisposeAll(); }

CDB_ObjFactory::Place CDB_ObjFactory::FindHolder(const CDB_Obj* object) {
    const auto found = ByObject.find(object);
    return found == ByObject.end() ? Holders.end() : found->second;
}

CDB_ObjFactory::Place CDB_ObjFactory::FindHolderById(int32_t id) {
    const auto found = ById.find(id);
    return found == ById.end() ? Holders.end() : found->second;
}

bool CDB_ObjFactory::Hold(CDB_Obj* object) {
    const int32_t id = object->GetId();
    Place place = Holders.end();
    try {
        place = Holders.insert(Holders.end(), CDB_ObjHolder{object, 1});
        ById.emplace(id, place);
        ByObject.emplace(object, place);
        return true;
    } catch (const std::bad_alloc&) {
        ById.erase(id);  // nothing else held this identifier
        if (place != Holders.end()) Holders.erase(place);
        return false;
    }
}

void CDB_ObjFactory::Forget(Place place) {
    ByObject.erase(place->Object);
    ById.erase(place->Object->GetId());
    Holders.erase(place);
}

CDB_Obj* CDB_ObjFactory::CreateObject(int32_t id, C_BLDll* owner, int16_t typeId, int16_t subTypeId,
                                      const char* name) {
    if (id < 0) return nullptr;
    const Place found = FindHolderById(id);
    if (found != Holders.end()) {
        found->AddRef();
        return found->Object;
    }
    if (id == 0)
        typeId = TYPEID_PROJECT;
    else if (id % ROOM_ID_STEP == 0)
        typeId = TYPEID_ROOM;
    else if (typeId == 0)
        typeId = static_cast<int16_t>(Proj_GetIntAtt(owner->ProjectDb, id, 1100, 0));
    if (subTypeId == 0 && id != 0 && id % ROOM_ID_STEP != 0)
        subTypeId = static_cast<int16_t>(Proj_GetIntAtt(owner->ProjectDb, id, 1101, 0));
    if (name && !name[0]) name = nullptr;

    CDB_Obj* object = nullptr;
    try {
        switch (typeId) {
            case TYPEID_PROJECT: object = new DB_Project(id, owner); break;
            case TYPEID_ROOM: object = new DB_Room(id, owner, name); break;
            case TYPEID_SUPDEVICE: object = new DB_SupDevice(id, owner, name); break;
            case TYPEID_EXHDEVICE: object = new DB_ExhDevice(id, owner, name); break;
            case TYPEID_OBSTACLE: object = new DB_Obstacle(id, owner, name); break;
            default:
                PDEBUG_REPORT(Error, PDebug::FormatOutputString("CDB_ObjFactory::CreateObject Unknown TypeID=%d,SubTypeID=%i",
                                                                typeId, subTypeId));
                return nullptr;
        }
    } catch (const std::bad_alloc&) {
        object = nullptr;
    }
    if (object == nullptr || !Hold(object)) {
        delete object;
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("CDB_ObjFactory::CreateObject Out of memory, TypeID=%d", typeId));
        return nullptr;
    }
    return object;
}

int CDB_ObjFactory::DisposeObject(CDB_Obj* object) {
    const Place found = FindHolder(object);
    if (found == Holders.end()) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("CDB_ObjFactory::DisposeObject Object not exists %p",
                                                        static_cast<void*>(object)));
        return -1;
    }
    if (found->RefCount > 1) {
        --found->RefCount;
        return 0;
    }
    // The holder leaves the list before the object goes, so objects the destructor releases find
    // the list without it.
    Forget(found);
    delete object;
    return 0;
}

void CDB_ObjFactory::DisposeAll() {
    // Always the first holder left: those the destructors release have left the list already.
    while (!Holders.empty()) {
        CDB_Obj* object = Holders.front().Object;
        Forget(Holders.begin());
        delete object;
    }
}

int32_t CDB_ObjFactory::NextRoomId() const {
    // From the highest identifier down, one room's block of identifiers at a time: the block's
    // room itself when it is held, else on below the block.
    int32_t highest = 0;
    for (auto at = ById.end(); at != ById.begin();) {
        --at;
        const int32_t room = at->first - at->first % ROOM_ID_STEP;
        if (ById.count(room) != 0) {
            highest = room;
            break;
        }
        at = ById.lower_bound(room);
    }
    const int32_t next = highest + ROOM_ID_STEP;
    return next < ROOM_ID_LIMIT ? next : -1;
}

int32_t CDB_ObjFactory::NextPartId(int32_t roomId) const {
    // The highest held identifier below the next room's block, when it lies in this room's.
    const int64_t end = static_cast<int64_t>(roomId) + ROOM_ID_STEP;
    int64_t highest = roomId;
    auto above = end > INT32_MAX ? ById.end() : ById.lower_bound(static_cast<int32_t>(end));
    if (above != ById.begin() && (--above)->first >= roomId) highest = std::max<int64_t>(highest, above->first);
    return highest + 1 < end ? static_cast<int32_t>(highest + 1) : -1;
}
