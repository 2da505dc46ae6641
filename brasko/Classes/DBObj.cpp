// Loading and saving a model object: the same two loops over its attribute bindings for every
// class, and the creation of the object's record in the working project database.
#include "Classes/DBObj.h"

#include "Bl/BLDll.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBSupDevice.h"
#include "Classes/ObjFactory.h"
#include "PProj/PProj.h"

#include <cstring>

namespace {

// Counted texts (the attribute id modulo 1000 in 500..599) are terminated within their member.
bool IsText(int32_t attrId) {
    const int kind = attrId % 1000;
    return kind >= 500 && kind < 600;
}

// The three-character record class of a part by its dynamic class.
const char* PartClass(const CDB_Obj* object) {
    if (dynamic_cast<const DB_Obstacle*>(object)) return "POB";
    if (dynamic_cast<const DB_SupDevice*>(object)) return "PDS";
    if (dynamic_cast<const DB_ExhDevice*>(object)) return "PDE";
    return "PPA";
}

}  // namespace

CDB_Obj::CDB_Obj(int32_t id, C_BLDll* owner) : Id(id), Owner(owner) {}

CDB_Obj::~CDB_Obj() {
    for (CDB_AttrBinding* binding : Bindings) delete binding;
}

void CDB_Obj::AddBinding(void* member, int32_t attrId, int16_t count, int32_t elementSize) {
    CDB_AttrBinding* binding = new CDB_AttrBinding{member, attrId, count, count * elementSize};
    try {
        Bindings.push_back(binding);
    } catch (...) {
        delete binding;
        throw;
    }
}

int CDB_Obj::Load() {
    int result = 0;
    for (const CDB_AttrBinding* binding : Bindings) {
        // The interface clears the member and copies at most its size: whole items, and a text cut
        // and terminated inside it. A missing attribute leaves the member zero.
        short count = 0;
        const int size = binding->Size > 0x7FFF ? 0x7FFF : binding->Size;
        if (!Proj_GetAtt(Owner->ProjectDb, Id, binding->AttrId, &count, binding->Member, size)) {
            std::memset(binding->Member, 0, static_cast<size_t>(binding->Size));
            count = 0;
        }
        if (IsText(binding->AttrId) && binding->Size > 0)
            static_cast<char*>(binding->Member)[binding->Size - 1] = 0;
        if (count == 0) result = -1;
    }
    return result;
}

int CDB_Obj::CreateRecord() {
    const int hPrj = Owner->ProjectDb;
    if (Id == 0) return Proj_ClearDb(hPrj);
    if (Id % ROOM_ID_STEP == 0) {
        const int created = Proj_CreatePage(hPrj, true, Id);
        return created < 0 ? created : Proj_SetCurrentPage(hPrj, Id);
    }
    const int created = Proj_CreatePart(hPrj, PartClass(this), -1, Id);
    return created < 0 ? created : 0;
}

int CDB_Obj::WriteBindings() {
    int result = 0;
    for (const CDB_AttrBinding* binding : Bindings) {
        const int r = Proj_SetAtt(Owner->ProjectDb, Id, binding->AttrId, binding->Count, binding->Member);
        if (r != 0) result = r;
    }
    return result;
}

int CDB_Obj::Save() {
    const int created = CreateRecord();
    // Nothing can be written onto a record that could not be made.
    if (created < 0) return created;
    return WriteBindings();
}
