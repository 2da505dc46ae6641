// The project object, root of the room model: the project's information lines and note, the unit
// and printout choices stored with it, the favourite devices, and its rooms with the current room.
// Its record is the project record (identifier 0) of the working project database.
#pragma once

#include "Classes/DBList.h"
#include "Classes/DBObj.h"

#include <cstddef>
#include <cstdint>

class C_BLDll;
class DB_Room;

// One favourite device: a product code and its device kind ("clD" 1101 of the product).
struct FAVORITE_DEVICE {
    char Code[128]{};
    int32_t SubType{};
};

constexpr int FAVORITE_SLOTS = 8;
constexpr int32_t MODEL_VERSION_NEW = 405;    // a project not saved yet
constexpr int32_t MODEL_VERSION_SAVED = 421;  // written by every save

class ZEF_EXPORT DB_Project : public CDB_Obj {
public:
    // New-project values, the bindings, then SetDefaults(false).
    DB_Project(int32_t id, C_BLDll* owner);
    ~DB_Project() override;  // releases every room through the factory

    // Clears the modified flag; unless keepInfo, empties the information lines and note and
    // writes today's date into line 5; copies the settings' choices; unless keepInfo, the
    // printout defaults, the favourites and every room's defaults. Returns 0.
    int SetDefaults(bool keepInfo);
    // Reads the project record, copies its choices into the settings, reads the favourites and
    // makes a room for every page. 0, or -1 when the project record holds none of its attributes.
    int Load();
    // Version 421; empties the working database and writes the project, its favourites, and
    // every room with its parts. 0, or the last failure.
    int Save();

    // A new room with the next free identifier and the defaults of a new room, appended (not
    // made current); null when none can be made.
    DB_Room* AddRoom();
    // A copy of the current room with all its parts as a new room (not made current); null
    // without a current room or when the copy fails.
    DB_Room* CopyCurrentRoom();
    // Takes the room out of the list (and out of the current room) and releases it; -1 for none.
    int RemoveRoom(DB_Room* room);
    // Makes a room of the list current (1244 takes its identifier); -1 for none or another room.
    int SetCurrentRoom(DB_Room* room);
    DB_Room* GetCurrentRoom() const { return CurrentRoom; }
    // Converts every room from the settings' units to the given ones, then stores the choices.
    int ConvertUnits(int lengthUnit, int flowUnit, int temperatureUnit, int pressureUnit, int soundFilter);
    // Slot 0..7 of the mixing list (principle 1) or of the displacement list (any other value;
    // 0 takes the current room's principle). -1 for a bad slot, no code, or principle 0 without
    // a current room.
    int SetFavoriteDevice(int slot, const char* code, int principle);

    // Bound members (project record), in binding order.
    char Info[5][128]{};  // 1501..1505: information lines; line 5 is the date
    char Note[8192]{};    // 1506
    int32_t Language{};   // 1210
    int32_t SoundFilter{};      // 1211: 30009, 20040, 20041, 20042, 20043
    int32_t FlowUnit{};         // 1212
    int32_t TemperatureUnit{};  // 1213
    int32_t LengthUnit{};       // 1214
    int32_t PressureUnit{};     // 1215
    char FontName[128]{};       // 1507
    int32_t BubbleColor[2]{};   // 1243
    int32_t BubblePattern[2]{}; // 1218
    int32_t PrintContents{};    // 1219: 1 catalogue, 2 technical data, 4 summary, 8 device list, 16 CO2
    int32_t PrintViews{};       // 1247: 1 top, 2 north, 4 east, 8 south, 16 west
    int32_t OutputKind{};       // 1220: 1 PDF, 2 RTF
    int32_t Version{};          // 1246
    int32_t CurrentRoomId{};    // 1244, 0 none

    // Written apart: 1600 (mixing) and 1601 (displacement), 8 codes of 128 characters each.
    FAVORITE_DEVICE FavoritesMixing[FAVORITE_SLOTS]{};
    FAVORITE_DEVICE FavoritesDisplacement[FAVORITE_SLOTS]{};

    CDB_List<DB_Room> Rooms;
    DB_Room* CurrentRoom = nullptr;
    uint8_t Modified{};  // set by the interface on a change; cleared by SetDefaults and Load
};

// Line 5 of a new project: the date as "dd.mm.yyyy".
void FormatProjectDate(char* out, size_t size, int day, int month, int year);
