// The persistent object base of the room model: an object identifier, the interface object that
// owns the object and the bindings that tie members to attributes of the object's record in the
// working project database. Load and Save are the same two loops for every model class.
#pragma once

#include "Classes/TrackedAlloc.h"

#include <windef.h>

#include <cstdint>
#include <vector>

class C_BLDll;

// One bound member: its address, the attribute id (whose storage type is the id modulo 1000),
// the element count and the member's size in bytes.
struct CDB_AttrBinding {
    BRASKO_TRACKED_NEW
    void* Member;
    int32_t AttrId;
    int16_t Count;
    int32_t Size;
};

// Exported (with DB_Project) because the desktop reads the project's modified flag and current
// room through C_BLDll::Project; the type information must then be the library's own.
class ZEF_EXPORT CDB_Obj {
public:
    BRASKO_TRACKED_NEW
    // Identifier 0 is the project, k x 1000000 a room, a room's identifier + 1..999999 a part.
    CDB_Obj(int32_t id, C_BLDll* owner);
    virtual ~CDB_Obj();
    CDB_Obj(const CDB_Obj&) = delete;
    CDB_Obj& operator=(const CDB_Obj&) = delete;

    int32_t GetId() const { return Id; }
    C_BLDll* GetOwner() const { return Owner; }

    // Reads every binding from the object's own record, zeroing each member first; 0, or -1 when
    // at least one bound attribute was absent (the others are still read).
    int Load();
    // Creates the object's record (the project empties the working database, a room makes its
    // page current, a part is created on the current page) and writes every binding; 0, or the
    // last failure (the record's creation included; the remaining attributes are still written).
    int Save();

protected:
    // The record alone (the first step of Save); a negative code when it cannot be made.
    int CreateRecord();
    // Every binding onto the existing record; 0 or the last failure (the rest are still written).
    int WriteBindings();

    // Appends a binding; constructors call it in one fixed order, the order of writing and reading.
    void AddBinding(void* member, int32_t attrId, int16_t count, int32_t elementSize);

    int32_t Id;
    C_BLDll* Owner;

private:
    std::vector<CDB_AttrBinding*, brasko::TrackedAllocator<CDB_AttrBinding*>> Bindings;
};
