// The room object: its bindings, its part lists (create, find, remove, current part), loading and
// saving its page with its parts and device alternatives, the change of units and the room type's
// text number.
#include "Classes/DBRoom.h"

#include "Bl/BLDll.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBProject.h"
#include "Classes/DBSupDevice.h"
#include "Classes/ObjFactory.h"
#include "Classes/RoomTables.h"
#include "PProj/PProj.h"

#include <cstring>
#include <vector>

namespace {

// Owns a room's parts and its list of device alternatives, and stores both on the room's page of
// the project database. Parts come from the shared factory and are filed by their actual class:
// obstacles and supply devices in lists, and at most one exhaust device in a pointer. CurrentPart
// and CurrentPartId mirror each other, except during Load, where the stored identifier is used to
// find the part again. The alternatives are kept in a fixed order, with the accepted rows in front
// and counted by AcceptedAlternatives.
constexpr int kAttAlternatives = 1510;

}  // namespace

DB_Room::DB_Room(int32_t id, C_BLDll* owner, const char* name)
    : CDB_Part(id, owner, TYPEID_ROOM, 0, name), Obstacles(owner->Factory), SupDevices(owner->Factory) {
    Activity = 1;
    DamperChoice = 1;
    SupplyDamperMode = 1;
    Arrangement = 1;
    RoomAttenuation = 4.0;
    // A binding ties a field's address to its attribute number, followed by the number of elements
    // and the size of one: a text counts its characters with size 1, while numbers use 4 or 8
    // bytes and flags 1. The size has to follow the field's type, and a changed number would no
    // longer find values stored under the old one.
    AddBinding(RoomName, 1501, sizeof RoomName, 1);
    AddBinding(&RoomType, 1221, 1, 4);
    AddBinding(&Principle, 1222, 1, 4);
    AddBinding(&Activity, 1223, 1, 4);
    AddBinding(&Absorption, 1407, 1, 8);
    AddBinding(&IncludeExhaust, 1226, 1, 4);
    AddBinding(&ExhaustCount, 1227, 1, 4);
    AddBinding(&ExhaustAirflow, 1408, 1, 8);
    AddBinding(&SupplyCO2, 1424, 1, 8);
    AddBinding(&Persons, 1228, 1, 4);
    AddBinding(&SplitX, 1229, 1, 4);
    AddBinding(&SplitY, 1230, 1, 4);
    AddBinding(&MinDevices, 1231, 1, 4);
    AddBinding(&MaxDevices, 1232, 1, 4);
    AddBinding(&UsePosition, 1028, 1, 1);
    AddBinding(&PositionGroup, 1242, 1, 4);
    AddBinding(&UseThrowType, 1027, 1, 1);
    AddBinding(&UseDeviceGroup, 1012, 1, 1);
    AddBinding(&DeviceGroup, 1235, 1, 4);
    AddBinding(&UseDeviceType, 1013, 1, 1);
    AddBinding(&DamperChoice, 1237, 1, 4);
    AddBinding(&UseDamper, 1014, 1, 1);
    AddBinding(&UseMaxSound, 1030, 1, 1);
    AddBinding(&MaxSoundLevel, 1224, 1, 4);
    AddBinding(&SupplyDamperMode, 1225, 1, 4);
    AddBinding(&UseMaxEndVelocity, 1015, 1, 1);
    AddBinding(&MaxEndVelocity, 1409, 1, 8);
    AddBinding(&UseThrowFits, 1016, 1, 1);
    AddBinding(&UseTemperatureDemands, 1017, 1, 1);
    AddBinding(&CO2SteadyGiven, 1026, 1, 1);
    AddBinding(&CO2SteadyEntered, 1425, 1, 8);
    AddBinding(&CO2Steady, 1426, 1, 8);
    AddBinding(&RoomTempGiven, 1019, 1, 1);
    AddBinding(&RoomTempEntered, 1410, 1, 8);
    AddBinding(&RoomTemp, 1417, 1, 8);
    AddBinding(&CoolingGiven, 1025, 1, 1);
    AddBinding(&CoolingEntered, 1418, 1, 8);
    AddBinding(&Cooling, 1419, 1, 8);
    AddBinding(&AirflowGiven, 1021, 1, 1);
    AddBinding(&AirflowEntered, 1406, 1, 8);
    AddBinding(&AirflowPerAreaGiven, 1029, 1, 1);
    AddBinding(&AirflowPerAreaEntered, 1434, 1, 8);
    AddBinding(&AirflowPerArea, 1435, 1, 8);
    AddBinding(&Airflow, 1420, 1, 8);
    AddBinding(&SupplyTempGiven, 1022, 1, 1);
    AddBinding(&SupplyTempEntered, 1411, 1, 8);
    AddBinding(&SupplyTemp, 1421, 1, 8);
    AddBinding(&GradientGiven, 1023, 1, 1);
    AddBinding(&GradientEntered, 1412, 1, 8);
    AddBinding(&Gradient, 1422, 1, 8);
    AddBinding(&ThrowType, 1241, 1, 4);
    AddBinding(DeviceTypeText, 1508, sizeof DeviceTypeText, 1);
    AddBinding(&CoolingPerArea, 1427, 1, 8);
    AddBinding(&ExhaustTemp, 1429, 1, 8);
    AddBinding(&FloorTemp, 1430, 1, 8);
    AddBinding(&CO2Production, 1423, 1, 8);
    AddBinding(&TimeTo95CO2, 1431, 1, 8);
    AddBinding(&TimeTo1000ppm, 1432, 1, 8);
    AddBinding(&PrintSelected, 1240, 1, 4);
    AddBinding(&CurrentPartId, 1245, 1, 4);
    AddBinding(&BubbleEndVelocity, 1433, 1, 8);
    AddBinding(&Arrangement, 1248, 1, 4);
    AddBinding(Warning, 1513, sizeof Warning, 1);
    SetDefaults(ROOM_DEFAULTS_NEW);
}

DB_Room::~DB_Room() {
    if (ExhDevice) {
        DB_ExhDevice* exhaust = ExhDevice;
        // The pointer is cleared before the release, so the room never refers to a device that is
        // being deleted.
        ExhDevice = nullptr;
        Owner->Factory->DisposeObject(exhaust);
    }
    CurrentPart = nullptr;
    // The list is emptied directly and not through ClearAlternatives, which would mark the project
    // as modified while a room is merely being destroyed.
    Alternatives.RemoveAll();
    SupDevices.DisposeAll();
    Obstacles.DisposeAll();
}

// ---- parts ------------------------------------------------------------------------------------

CDB_Part* DB_Room::CreatePart(int16_t typeId, int16_t subTypeId, const char* name) {
    // The identifier is one above the highest held in this room's block: with 2000005 as the
    // highest part of room 2000000, the new part gets 2000006. A full room yields -1, for which
    // the factory returns null.
    const int32_t id = Owner->Factory->NextPartId(Id);
    CDB_Obj* object = Owner->Factory->CreateObject(id, Owner, typeId, subTypeId, name);
    if (!object) return nullptr;
    try {
        // The object's real class decides where it is filed, not typeId, because the factory can
        // settle the type itself when typeId is 0.
        if (auto* obstacle = dynamic_cast<DB_Obstacle*>(object)) {
            Obstacles.push_back(obstacle);
            return obstacle;
        }
        if (auto* device = dynamic_cast<DB_SupDevice*>(object)) {
            SupDevices.push_back(device);
            return device;
        }
    } catch (const std::bad_alloc&) {
        // The object is in no list at this point, so the factory's reference is dropped here to
        // keep it from staying alive unowned.
        Owner->Factory->DisposeObject(object);
        return nullptr;
    }
    if (auto* exhaust = dynamic_cast<DB_ExhDevice*>(object)) {
        // A room has one exhaust device, so a new one replaces the old. RemovePart also clears the
        // current part if it was the old device.
        if (ExhDevice) RemovePart(ExhDevice);
        ExhDevice = exhaust;
        return exhaust;
    }
    // Not a part of a room (a room or project type given for a part identifier).
    Owner->Factory->DisposeObject(object);
    return nullptr;
}

int DB_Room::RemovePart(CDB_Part* part) {
    // The room is itself a CDB_Part, and FindPart can return it, so it has to be refused here.
    if (!part || part == this) return -1;
    const bool held = Obstacles.remove(part) ||
                      SupDevices.remove(part) || part == ExhDevice;
    // A part of another room stays where it is.
    if (!held) return -1;
    // Both pointers are compared and cleared before DisposeObject, which may delete the part.
    if (part == ExhDevice) ExhDevice = nullptr;
    if (part == CurrentPart) {
        CurrentPart = nullptr;
        CurrentPartId = 0;
    }
    return Owner->Factory->DisposeObject(part);
}

CDB_Part* DB_Room::FindPart(int32_t id) {
    // The room answers to its own identifier, so a caller may get the room back and not one of its
    // parts.
    if (id == Id) return this;
    if (DB_SupDevice* device = SupDevices.FindById(id)) return device;
    if (DB_Obstacle* obstacle = Obstacles.FindById(id)) return obstacle;
    if (ExhDevice && ExhDevice->GetId() == id) return ExhDevice;
    return nullptr;
}

CDB_Part* DB_Room::FindPartByName(const char* name) {
    if (!name) return nullptr;
    if (std::strcmp(Name, name) == 0) return this;
    // Names need not be unique, unlike identifiers, so the search order matters: the room, supply
    // devices, obstacles, then the exhaust device. With two supply devices of one name, the first
    // in the list is returned.
    for (DB_SupDevice* device : SupDevices)
        if (std::strcmp(device->Name, name) == 0) return device;
    for (DB_Obstacle* obstacle : Obstacles)
        if (std::strcmp(obstacle->Name, name) == 0) return obstacle;
    if (ExhDevice && std::strcmp(ExhDevice->Name, name) == 0) return ExhDevice;
    return nullptr;
}

int DB_Room::SetCurrentPart(CDB_Part* part) {
    // Null is a valid choice and clears the selection, whereas a part that is not in this room is
    // refused and leaves the selection unchanged. The room itself counts as not being one of its
    // parts.
    if (!part) {
        CurrentPart = nullptr;
        CurrentPartId = 0;
        return 0;
    }
    if (!Obstacles.contains(part) && !SupDevices.contains(part) &&
        part != ExhDevice)
        return -1;
    CurrentPart = part;
    CurrentPartId = part->GetId();
    return 0;
}

// ---- storage ----------------------------------------------------------------------------------

int DB_Room::Load() {
    // This reads the bound fields, among them CurrentPartId, which is then left alone until the
    // parts are back.
    CDB_Obj::Load();
    // The room is loaded fresh: whatever parts it held go.
    Obstacles.DisposeAll();
    // Parts are released before the page is read, because the factory would otherwise hand out the
    // old objects again for the same identifiers.
    SupDevices.DisposeAll();
    if (ExhDevice) {
        DB_ExhDevice* exhaust = ExhDevice;
        ExhDevice = nullptr;
        Owner->Factory->DisposeObject(exhaust);
    }
    CurrentPart = nullptr;

    const int hPrj = Owner->ProjectDb;
    // The calls below work on the current page, so the room's page is selected for the load and
    // the earlier one is put back at the end.
    const int remembered = Proj_GetCurrentPage(hPrj);
    Proj_SetCurrentPage(hPrj, Id);
    PROJ_HLIST parts;
    Proj_GetParts(hPrj, &parts, -1);

    int result = 0;
    for (int i = 0; i < parts.Count(); ++i) {
        const int partId = parts[i];
        char name[1024] = {};
        // The name is read before the object is made, because a constructor may need it: the
        // exhaust device looks up its product data by Name while setting its defaults.
        Proj_GetAtt(hPrj, partId, 1508, nullptr, name, sizeof name);
        name[sizeof name - 1] = 0;
        // With both types 0, the factory takes them from the part's own record.
        CDB_Obj* object = Owner->Factory->CreateObject(partId, Owner, 0, 0, name);
        if (!object) {
            result = -2;
            continue;
        }
        CDB_Part* filed = nullptr;
        try {
            if (auto* obstacle = dynamic_cast<DB_Obstacle*>(object)) {
                // The qualified call runs the base class's Load alone and bypasses an override;
                // the exhaust device below uses its own Load, which also reads its keys.
                obstacle->CDB_Obj::Load();
                Obstacles.push_back(obstacle);
                filed = obstacle;
            } else if (auto* device = dynamic_cast<DB_SupDevice*>(object)) {
                device->CDB_Obj::Load();
                SupDevices.push_back(device);
                filed = device;
            } else if (auto* exhaust = dynamic_cast<DB_ExhDevice*>(object)) {
                if (ExhDevice) {
                    // A second exhaust device is not attached to the room, so it goes.
                    result = -1;
                    Owner->Factory->DisposeObject(exhaust);
                } else {
                    ExhDevice = exhaust;
                    exhaust->Load();
                    filed = exhaust;
                }
            } else {
                result = -2;
                Owner->Factory->DisposeObject(object);
            }
        } catch (const std::bad_alloc&) {
            Owner->Factory->DisposeObject(object);
            result = -2;
        }
        // A part that was discarded leaves filed null and cannot become the current one.
        if (filed && partId == CurrentPartId) CurrentPart = filed;
    }
    // If the remembered part was not found, its identifier is dropped too, so the two fields agree
    // again.
    if (!CurrentPart) CurrentPartId = 0;

    ClearAlternatives();
    short bytes = 0;
    void* rows = Proj_GetAtt(hPrj, -1, kAttAlternatives, &bytes, nullptr, 0);
    if (rows) {
        // The division leaves out an incomplete row at the end: with rows of 40 bytes, 100 bytes
        // would give 2 rows.
        const int count = bytes / static_cast<int>(sizeof(DEVICE_ALTERNATIVE));
        for (int i = 0; i < count; ++i) {
            DEVICE_ALTERNATIVE row;
            // The row is copied bytewise, so the stored data need not be aligned for the
            // structure.
            std::memcpy(&row, static_cast<const char*>(rows) + i * sizeof row, sizeof row);
            Alternatives.Append(row);
            // The count is rebuilt from the flags, as it is not stored. Appending keeps the saved
            // order, in which the accepted rows come first.
            if (row.Flags == 0) ++AcceptedAlternatives;
        }
        Proj_ReleaseAtt(rows);
    }
    Proj_SetCurrentPage(hPrj, remembered);
    return result;
}

int DB_Room::Save() {
    // Parts go onto the current page: without the room's own page they are not written.
    const int created = CreateRecord();
    if (created < 0) return created;
    int result = WriteBindings();
    // A failing list does not keep the remaining parts from being saved; the last failure is
    // returned.
    const int obstacles = Obstacles.SaveAll();
    if (obstacles != 0) result = obstacles;
    const int devices = SupDevices.SaveAll();
    if (devices != 0) result = devices;
    if (ExhDevice) {
        const int exhaust = ExhDevice->Save();
        if (exhaust != 0) result = exhaust;
    }
    // At most ROOM_ALTERNATIVES_SAVED rows are written, taken from the front. Accepted rows stand
    // there, so a cut first drops rows flagged for airflow or pressure.
    const int rows = Alternatives.Count() < ROOM_ALTERNATIVES_SAVED ? Alternatives.Count() : ROOM_ALTERNATIVES_SAVED;
    if (rows > 0) {
        // The rows are gathered into one contiguous block for a single attribute. Its size in
        // bytes is passed as a short, so the row limit times the row size must not exceed 32767.
        std::vector<DEVICE_ALTERNATIVE> buffer(static_cast<size_t>(rows));
        for (int i = 0; i < rows; ++i) buffer[static_cast<size_t>(i)] = Alternatives[i];
        const int r = Proj_SetAtt(Owner->ProjectDb, -1, kAttAlternatives,
                                  static_cast<short>(rows * static_cast<int>(sizeof(DEVICE_ALTERNATIVE))),
                                  buffer.data());
        if (r != 0) result = r;
    }
    return result;
}

int DB_Room::ConvertUnits(int lengthUnit, int flowUnit, int temperatureUnit, int pressureUnit, int soundFilter) {
    // The parts convert their own values first. Of the room's values, those below are converted,
    // mainly the entered ones; results such as Airflow, RoomTemp and SupplyTemp are not changed
    // here.
    for (DB_SupDevice* device : SupDevices)
        device->ConvertUnits(lengthUnit, flowUnit, temperatureUnit, pressureUnit, soundFilter);
    for (DB_Obstacle* obstacle : Obstacles)
        obstacle->ConvertUnits(lengthUnit, flowUnit, temperatureUnit, pressureUnit, soundFilter);
    if (ExhDevice) ExhDevice->ConvertUnits(lengthUnit, flowUnit, temperatureUnit, pressureUnit, soundFilter);
    const C_BLUnits& units = Owner->Units;
    ExhaustAirflow = units.ConvertFlow(ExhaustAirflow, -1, flowUnit, 2);
    AirflowEntered = units.ConvertFlow(AirflowEntered, -1, flowUnit, 2);
    AirflowPerAreaEntered = units.ConvertFlowPerArea(AirflowPerAreaEntered, -1, flowUnit, 2);
    CommonHeight = units.ConvertLength(CommonHeight, -1, lengthUnit, 2);
    RoomHeight = units.ConvertLength(RoomHeight, -1, lengthUnit, 2);
    SupplyTempEntered = units.ConvertTemperature(SupplyTempEntered, -1, temperatureUnit, 1);
    RoomTempEntered = units.ConvertTemperature(RoomTempEntered, -1, temperatureUnit, 1);
    GradientEntered = units.ConvertTemperatureGradient(GradientEntered, -1, temperatureUnit, 1);
    return 0;
}

int DB_Room::GetRoomTypeTextId() {
    const std::vector<ROOM_TYPE_ROW> rows = ReadRoomTypes(Owner);
    // The two failures are kept apart: -1 when no room types could be read, -2 when the table has
    // no row for this room's type.
    if (rows.empty()) return -1;
    for (const ROOM_TYPE_ROW& row : rows)
        if (static_cast<int32_t>(row.Type) == RoomType) return row.TextId;
    return -2;
}

// ---- device alternatives ------------------------------------------------------------------------

int DB_Room::ClearAlternatives() {
    Alternatives.RemoveAll();
    // The count goes back to 0 with the list, because FileAlternative uses it as an insert
    // position.
    AcceptedAlternatives = 0;
    if (Owner->Project) Owner->Project->Modified = 1;
    return 0;
}

void DB_Room::FileAlternative(const DEVICE_ALTERNATIVE& row) {
    // Rows fall into three groups: accepted in front, other flags in the middle, airflow or
    // pressure flags at the end. Filing accepted A and B, then D with ALT_AIRFLOW_LOW, then C with
    // another flag gives B, A, C, D. The first two groups hold the newest row first.
    if (row.Flags == 0) {
        Alternatives.Insert(0, row);
        ++AcceptedAlternatives;
    } else if (row.Flags & (ALT_AIRFLOW_LOW | ALT_AIRFLOW_HIGH | ALT_PRESSURE_LOW | ALT_PRESSURE_HIGH)) {
        Alternatives.Append(row);
    } else {
        // AcceptedAlternatives is the index just behind the accepted rows: with 2 accepted, the
        // row goes to index 2. This holds as long as the count equals the number of accepted rows
        // in front.
        Alternatives.Insert(AcceptedAlternatives, row);
    }
}
