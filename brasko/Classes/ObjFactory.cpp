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

#include <new>

CDB_ObjFactory::~CDB_ObjFactory() { DisposeAll(); }

int CDB_ObjFactory::FindHolder(const CDB_Obj* object) const {
    for (size_t i = 0; i < Holders.size(); ++i)
        if (Holders[i]->Object == object) return static_cast<int>(i);
    return -1;
}

int CDB_ObjFactory::FindHolderById(int32_t id) const {
    for (size_t i = 0; i < Holders.size(); ++i)
        if (Holders[i]->Object->GetId() == id) return static_cast<int>(i);
    return -1;
}

CDB_Obj* CDB_ObjFactory::CreateObject(int32_t id, C_BLDll* owner, int16_t typeId, int16_t subTypeId,
                                      const char* name) {
    if (id < 0) return nullptr;
    const int found = FindHolderById(id);
    if (found >= 0) {
        Holders[static_cast<size_t>(found)]->AddRef();
        return Holders[static_cast<size_t>(found)]->Object;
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
        CDB_ObjHolder* holder = new CDB_ObjHolder{object, 1};
        try {
            Holders.push_back(holder);
        } catch (...) {
            delete holder;
            throw;
        }
    } catch (const std::bad_alloc&) {
        delete object;
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("CDB_ObjFactory::CreateObject Out of memory, TypeID=%d", typeId));
        return nullptr;
    }
    return object;
}

int CDB_ObjFactory::DisposeObject(CDB_Obj* object) {
    const int found = FindHolder(object);
    if (found < 0) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("CDB_ObjFactory::DisposeObject Object not exists %p",
                                                        static_cast<void*>(object)));
        return -1;
    }
    CDB_ObjHolder* holder = Holders[static_cast<size_t>(found)];
    if (holder->RefCount > 1) {
        --holder->RefCount;
        return 0;
    }
    // The holder leaves the list before the object goes, so objects the destructor releases find
    // the list without it.
    Holders.erase(Holders.begin() + found);
    delete holder;
    delete object;
    return 0;
}

void CDB_ObjFactory::DisposeAll() {
    while (!Holders.empty()) {
        CDB_ObjHolder* holder = Holders.front();
        Holders.erase(Holders.begin());
        CDB_Obj* object = holder->Object;
        delete holder;
        delete object;
    }
}

int32_t CDB_ObjFactory::NextRoomId() const {
    int32_t highest = 0;
    for (const CDB_ObjHolder* holder : Holders) {
        const int32_t id = holder->Object->GetId();
        if (id % ROOM_ID_STEP == 0 && id > highest) highest = id;
    }
    const int32_t next = highest + ROOM_ID_STEP;
    return next < ROOM_ID_LIMIT ? next : -1;
}

int32_t CDB_ObjFactory::NextPartId(int32_t roomId) const {
    int32_t highest = roomId;
    for (const CDB_ObjHolder* holder : Holders) {
        const int32_t id = holder->Object->GetId();
        if (id >= roomId && id - roomId < ROOM_ID_STEP && id > highest) highest = id;
    }
    return highest + 1 - roomId < ROOM_ID_STEP ? highest + 1 : -1;
}
