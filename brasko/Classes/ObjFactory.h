// The object factory of the room model: it makes every model object by type, shares an object
// among the callers that ask for the same identifier (reference counts), hands out the free room
// and part identifiers and deletes objects when their last reference goes.
#pragma once

#include "Classes/DBObj.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <unordered_map>

class C_BLDll;

// Type identifiers of the model classes (part attribute 1100).
enum : int16_t {
    TYPEID_PROJECT = 1,
    TYPEID_ROOM = 200,
    TYPEID_SUPDEVICE = 210,
    TYPEID_EXHDEVICE = 220,
    TYPEID_OBSTACLE = 230,
};

// Identifiers: the project 0, rooms k x 1000000, parts room + 1 ... room + 999999.
constexpr int32_t ROOM_ID_STEP = 1000000;
constexpr int32_t ROOM_ID_LIMIT = 999000000;  // the project file refuses pages from here up

// One live object and the number of callers that hold it.
struct CDB_ObjHolder {
    CDB_Obj* Object;
    int32_t RefCount;

    int AddRef() { return ++RefCount; }
};

class CDB_ObjFactory {
public:
    CDB_ObjFactory() = default;
    ~CDB_ObjFactory();  // DisposeAll
    CDB_ObjFactory(const CDB_ObjFactory&) = delete;
    CDB_ObjFactory& operator=(const CDB_ObjFactory&) = delete;

    // The object with that identifier: shared (its count raised) when held already, else made by
    // type: identifier 0 is the project, a multiple of 1000000 a room; otherwise typeId, or the
    // record's attribute 1100 when typeId is 0. Null for a negative identifier, an unknown type
    // or an object that cannot be made (reported).
    CDB_Obj* CreateObject(int32_t id, C_BLDll* owner, int16_t typeId, int16_t subTypeId, const char* name);
    // Drops one reference; the last one deletes the object (and what it owns). 0, or -1 for an
    // object the factory does not hold (reported).
    int DisposeObject(CDB_Obj* object);
    // Deletes every held object whatever its count, in creation order.
    void DisposeAll();

    // The highest held room identifier + 1000000 (the first room is 1000000); -1 when that
    // identifier would lie beyond the rooms a project file can hold.
    int32_t NextRoomId() const;
    // The highest held identifier in [room, room + 1000000) + 1; -1 when the room is full.
    int32_t NextPartId(int32_t roomId) const;

    // Number of held objects (for checks).
    int Count() const { return static_cast<int>(Holders.size()); }

private:
    using HolderList = std::list<CDB_ObjHolder, brasko::TrackedAllocator<CDB_ObjHolder>>;
    using Place = HolderList::iterator;

    // The holder of an object (found by its address, never through it: it may be gone already)
    // or of an identifier; end() of the list when none.
    Place FindHolder(const CDB_Obj* object);
    Place FindHolderById(int32_t id);
    // Appends a new holder of the object to the list and both indexes; false (nothing held) when
    // memory runs out.
    bool Hold(CDB_Obj* object);
    // Takes a holder out of the list and both indexes (its object stays).
    void Forget(Place place);

    // The holders in creation order, and beside them the same holders by identifier (ordered, for
    // the highest identifier of a room) and by object address. The three change together.
    HolderList Holders;
    std::map<int32_t, Place, std::less<int32_t>, brasko::TrackedAllocator<std::pair<const int32_t, Place>>> ById;
    std::unordered_map<const CDB_Obj*, Place, std::hash<const CDB_Obj*>, std::equal_to<const CDB_Obj*>,
                       brasko::TrackedAllocator<std::pair<const CDB_Obj* const, Place>>>
        ByObject;
};
