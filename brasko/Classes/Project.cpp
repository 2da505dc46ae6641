// The project object: its bindings, its defaults from the settings and the technical database,
// loading and saving the whole model, its rooms with the current room, the change of units and
// the favourite devices.
#include "Classes/DBProject.h"

#include "Bl/BLDll.h"
#include "Bl/BLText.h"
#include "Classes/DBPart.h"
#include "Classes/DBRoom.h"
#include "Classes/ObjFactory.h"
#include "PProj/PProj.h"
#include "PTech/PTech.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Holds the project's choices and rooms and moves them between the settings, the technical
// database and the working project database. SetDefaults fills the choices from the settings, Load
// pushes valid stored choices back into them and rebuilds the rooms, and Save writes the project
// record before the favourites and rooms. Rooms are made and released through the shared factory,
// while CurrentRoom and CurrentRoomId describe one selection and have to change together.
// CopyCurrentRoom joins these paths: it saves, copies a page and loads the new room from it.
constexpr int kAttFavoritesMixing = 1600;
constexpr int kAttFavoritesDisplacement = 1601;
// Save and Load both lay out the stored favourites with this slot length, so changing it would
// shift the slots of projects already saved.
constexpr int kFavoriteCodeLength = 128;  // one slot of 1600 and 1601
constexpr int kSettingCodeLength = 100;   // one item of "clB" 1604

void CopyCut(char* out, size_t room, const char* text) { BL_CopyText(out, room, text); }

// The choices a project may store; another value (a damaged or missing attribute) is not taken.
bool IsOneOf(int32_t value, std::initializer_list<int32_t> choices) {
    for (int32_t choice : choices)
        if (value == choice) return true;
    return false;
}

}  // namespace

void FormatProjectDate(char* out, size_t size, int day, int month, int year) {
    // Day and month are padded to two digits and the year to four, so 5 March 2024 becomes
    // 05.03.2024 and needs 11 bytes with the terminator.
    std::snprintf(out, size, "%02d.%02d.%04d", day, month, year);
}

DB_Project::DB_Project(int32_t id, C_BLDll* owner) : CDB_Obj(id, owner), Rooms(owner->Factory) {
    SoundFilter = 30009;
    FlowUnit = 82722;
    TemperatureUnit = 30023;
    LengthUnit = 30001;
    PressureUnit = 82721;
    PrintViews = 1;
    OutputKind = 1;
    Version = MODEL_VERSION_NEW;
    // The five info lines take attributes 1501 to 1505 in order, which puts the date line Info[4]
    // at 1505, just before the note at 1506.
    for (int line = 0; line < 5; ++line) AddBinding(Info[line], 1501 + line, sizeof Info[line], 1);
    AddBinding(Note, 1506, sizeof Note, 1);
    AddBinding(&Language, 1210, 1, 4);
    AddBinding(&SoundFilter, 1211, 1, 4);
    AddBinding(&FlowUnit, 1212, 1, 4);
    AddBinding(&TemperatureUnit, 1213, 1, 4);
    AddBinding(&LengthUnit, 1214, 1, 4);
    AddBinding(&PressureUnit, 1215, 1, 4);
    AddBinding(FontName, 1507, sizeof FontName, 1);
    AddBinding(BubbleColor, 1243, 2, 4);
    AddBinding(BubblePattern, 1218, 2, 4);
    AddBinding(&PrintContents, 1219, 1, 4);
    AddBinding(&PrintViews, 1247, 1, 4);
    AddBinding(&OutputKind, 1220, 1, 4);
    AddBinding(&Version, 1246, 1, 4);
    AddBinding(&CurrentRoomId, 1244, 1, 4);
    SetDefaults(false);
}

DB_Project::~DB_Project() {
    // The pointer goes first, so that nothing running while the rooms are released can reach a
    // deleted room through it.
    CurrentRoom = nullptr;
    Rooms.DisposeAll();
}

// With keepInfo set, the info lines and note stay and the function stops after refreshing the
// choices from the settings; print choices, favourites and rooms are then left alone.
int DB_Project::SetDefaults(bool keepInfo) {
    C_BLDll* bl = Owner;
    C_BLSettings& settings = bl->Settings;
    Modified = 0;
    if (!keepInfo) {
        std::memset(Info, 0, sizeof Info);
        std::memset(Note, 0, sizeof Note);
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // The C library counts months from 0 and years from 1900, so March 2024 arrives as 2 and
        // 124.
        FormatProjectDate(Info[4], sizeof Info[4], local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    }
    Version = MODEL_VERSION_NEW;
    Language = settings.LanguageId;
    SoundFilter = settings.SoundFilter;
    FlowUnit = settings.FlowUnit;
    TemperatureUnit = settings.TemperatureUnit;
    LengthUnit = settings.LengthUnit;
    PressureUnit = settings.PressureUnit;
    std::memset(FontName, 0, sizeof FontName);
    std::memcpy(FontName, settings.PrintFont, strnlen(settings.PrintFont, sizeof settings.PrintFont));
    BubbleColor[0] = settings.BubbleColor1;
    BubbleColor[1] = settings.BubbleColor2;
    BubblePattern[0] = settings.BubblePattern1;
    BubblePattern[1] = settings.BubblePattern2;
    if (keepInfo) return 0;

    // Turns a list of checkbox settings into a bit mask, the first key being bit 1. If the first
    // and third are positive, the sum is 1 + 4 = 5. The mask is stored with the project, so
    // reordering the keys would change what saved values mean.
    auto bits = [bl](std::initializer_list<const char*> keys) {
        int32_t sum = 0, bit = 1;
        for (const char* key : keys) {
            if (SettingDefault(bl, key) > 0) sum += bit;
            bit <<= 1;
        }
        return sum;
    };
    settings.PrintContents = PrintContents =
        bits({"PrintOutputType_Cataloque_Checkbox", "PrintOutputType_Technical_Checkbox",
              "PrintOutputType_Summary_Checkbox", "PrintOutputType_DeviceList_Checkbox",
              "PrintOutputType_CO2Calculation_Checkbox"});
    settings.PrintViews = PrintViews = bits({"PrintView_Top_Checkbox", "PrintView_North_Checkbox",
                                             "PrintView_East_Checkbox", "PrintView_South_Checkbox",
                                             "PrintView_West_Checkbox"});
    settings.PrintOutput = OutputKind = static_cast<int32_t>(SettingDefault(bl, "Preview_Radio"));
    // 0 can stand for no room because that identifier belongs to the project itself.
    CurrentRoomId = CurrentRoom ? CurrentRoom->GetId() : 0;

    for (const auto& [key, principle] : {std::pair<const char*, int>{"FavoritesMixing", PRINCIPLE_MIXING},
                                         std::pair<const char*, int>{"FavoritesDisplacement", PRINCIPLE_DISPLACEMENT}}) {
        int count = 0;
        char* codes = static_cast<char*>(
            Tech_GetAtt(bl->TechDb, const_cast<char*>("clB"), const_cast<char*>(key), 1604, &count, nullptr, 0));
        // A list missing from the technical database leaves the present favourites as they are,
        // and so do slots beyond count.
        if (!codes) continue;
        for (int slot = 0; slot < FAVORITE_SLOTS && slot < count; ++slot) {
            char code[kSettingCodeLength] = {};
            // One byte less than the item is copied, so the zeroed last byte ends the text even
            // when the item is full.
            std::memcpy(code, codes + slot * kSettingCodeLength, kSettingCodeLength - 1);
            // Trailing blanks are cut from the end, because SetFavoriteDevice looks the product up
            // by this code: "AB  " has to become "AB".
            for (int end = static_cast<int>(std::strlen(code)) - 1; end >= 0 && code[end] == ' '; --end) code[end] = 0;
            SetFavoriteDevice(slot, code, principle);
        }
        Tech_ReleaseAtt(codes);
    }
    for (DB_Room* room : Rooms) room->SetDefaults(ROOM_DEFAULTS_NEW);
    return 0;
}

int DB_Project::Load() {
    C_BLDll* bl = Owner;
    C_BLSettings& settings = bl->Settings;
    const int hPrj = bl->ProjectDb;
    CDB_Obj::Load();

    // The project's choices go to the settings; a choice the file does not hold properly keeps the
    // settings' one, so a damaged record never leaves the program without units.
    auto take = [](int32_t& stored, int32_t& setting, std::initializer_list<int32_t> choices) {
        if (IsOneOf(stored, choices))
            setting = stored;
        else
            stored = setting;
    };
    take(SoundFilter, settings.SoundFilter, {30009, 20040, 20041, 20042, 20043});
    take(FlowUnit, settings.FlowUnit, {82722, 30030, 30032});
    take(TemperatureUnit, settings.TemperatureUnit, {30023, 30033});
    take(LengthUnit, settings.LengthUnit, {30001, 30049});
    take(PressureUnit, settings.PressureUnit, {82721, 20048});
    settings.BubbleColor1 = BubbleColor[0];
    settings.BubbleColor2 = BubbleColor[1];
    settings.BubblePattern1 = BubblePattern[0];
    settings.BubblePattern2 = BubblePattern[1];
    std::memset(settings.PrintFont, 0, sizeof settings.PrintFont);
    CopyCut(settings.PrintFont, sizeof settings.PrintFont, FontName);
    settings.PrintContents = PrintContents;
    settings.PrintViews = PrintViews;
    settings.PrintOutput = OutputKind;
    Modified = 0;

    for (const auto& [attid, principle] : {std::pair<int, int>{kAttFavoritesMixing, PRINCIPLE_MIXING},
                                           std::pair<int, int>{kAttFavoritesDisplacement, PRINCIPLE_DISPLACEMENT}}) {
        FAVORITE_DEVICE* list = principle == PRINCIPLE_MIXING ? FavoritesMixing : FavoritesDisplacement;
        // The slots are emptied first, so favourites from before this load do not remain when the
        // attribute is absent or shorter.
        for (int slot = 0; slot < FAVORITE_SLOTS; ++slot) list[slot] = FAVORITE_DEVICE{};
        char codes[FAVORITE_SLOTS][kFavoriteCodeLength] = {};
        short count = 0;
        if (!Proj_GetAtt(hPrj, 0, attid, &count, codes, sizeof codes)) continue;
        for (int slot = 0; slot < FAVORITE_SLOTS && slot < count; ++slot) {
            // A stored slot may be filled to its last byte, so it is terminated before it is used
            // as a text.
            codes[slot][kFavoriteCodeLength - 1] = 0;
            SetFavoriteDevice(slot, codes[slot], principle);
        }
    }

    // CurrentRoomId must keep its value here: it has just been read from the project and picks the
    // current room in the loop below.
    CurrentRoom = nullptr;
    // The old rooms have to go before the new ones are made. The factory shares objects by
    // identifier, so a room still held would come back with a raised count instead of being built
    // anew.
    Rooms.DisposeAll();
    PROJ_HLIST pages;
    const int listed = Proj_GetPages(hPrj, &pages);
    for (int i = 0; i < pages.Count(); ++i) {
        // Type 0 is enough, since the factory recognises a room by an identifier that is a
        // multiple of 1000000.
        auto* room = dynamic_cast<DB_Room*>(bl->Factory->CreateObject(pages[i], bl, 0, 0, nullptr));
        if (!room) continue;
        room->Load();
        try {
            Rooms.push_back(room);
        } catch (const std::bad_alloc&) {
            bl->Factory->DisposeObject(room);
            continue;
        }
        if (room->GetId() == CurrentRoomId) CurrentRoom = room;
    }
    // If the remembered room was not loaded, the first one takes its place, and the identifier
    // below follows whichever was chosen.
    if (!CurrentRoom) CurrentRoom = Rooms.GetAt(0);
    CurrentRoomId = CurrentRoom ? CurrentRoom->GetId() : 0;
    return listed < 0 ? listed : 0;
}

int DB_Project::Save() {
    const int hPrj = Owner->ProjectDb;
    // The version is set before WriteBindings, which stores it through its binding.
    Version = MODEL_VERSION_SAVED;
    // Without a fresh working database nothing else can be written.
    const int created = CreateRecord();
    if (created < 0) return created;
    int result = WriteBindings();
    for (const auto& [attid, list] : {std::pair<int, FAVORITE_DEVICE*>{kAttFavoritesMixing, FavoritesMixing},
                                      std::pair<int, FAVORITE_DEVICE*>{kAttFavoritesDisplacement, FavoritesDisplacement}}) {
        char codes[FAVORITE_SLOTS][kFavoriteCodeLength] = {};
        // The buffer starts zeroed and all slots are written, so an emptied favourite also
        // replaces its stored code.
        for (int slot = 0; slot < FAVORITE_SLOTS; ++slot) CopyCut(codes[slot], kFavoriteCodeLength, list[slot].Code);
        const int r = Proj_SetAtt(hPrj, 0, attid, FAVORITE_SLOTS, codes);
        // A failure is noted but does not stop the save; if several steps fail, the last code is
        // returned.
        if (r != 0) result = r;
    }
    for (DB_Room* room : Rooms) {
        const int r = room->Save();
        if (r != 0) result = r;
    }
    return result;
}

DB_Room* DB_Project::AddRoom() {
    C_BLDll* bl = Owner;
    // Gaps are not refilled: with rooms 1000000 and 3000000 held, the next is 4000000. When no
    // identifier is left this is -1, for which the factory returns null, so the check below covers
    // that case too.
    const int32_t id = bl->Factory->NextRoomId();
    auto* room = dynamic_cast<DB_Room*>(bl->Factory->CreateObject(id, bl, TYPEID_ROOM, 0, nullptr));
    if (!room) return nullptr;
    room->SetDefaults(ROOM_DEFAULTS_NEW);
    try {
        Rooms.push_back(room);
    } catch (const std::bad_alloc&) {
        bl->Factory->DisposeObject(room);
        return nullptr;
    }
    return room;
}

DB_Room* DB_Project::CopyCurrentRoom() {
    if (!CurrentRoom) return nullptr;
    C_BLDll* bl = Owner;
    const int32_t id = bl->Factory->NextRoomId();
    auto* room = dynamic_cast<DB_Room*>(bl->Factory->CreateObject(id, bl, TYPEID_ROOM, 0, nullptr));
    if (!room) return nullptr;
    try {
        // The room joins the list before Save, so that Save also writes a page for it, onto which
        // the current room's page is then copied.
        Rooms.push_back(room);
    } catch (const std::bad_alloc&) {
        bl->Factory->DisposeObject(room);
        return nullptr;
    }
    // The copy is made in the working database: the whole project is written, the current room's
    // page is copied onto the new one, and the new room reads it back with new part objects.
    if (Save() != 0 || Proj_CopyPage(bl->ProjectDb, id, CurrentRoom->GetId()) != 0) {
        // RemoveRoom undoes the listing and drops the factory reference together. The current room
        // is still the source room, so the selection is unaffected.
        RemoveRoom(room);
        return nullptr;
    }
    room->Load();
    return room;
}

int DB_Project::RemoveRoom(DB_Room* room) {
    // Taking the room out of the list also proves that it belongs to this project; a room not
    // listed is refused and not released.
    if (!room || !Rooms.remove(room)) return -1;
    // The selection is cleared before the room is released. No other room is chosen in its place,
    // so callers have to be ready for a null CurrentRoom until SetCurrentRoom is called.
    if (room == CurrentRoom) {
        CurrentRoom = nullptr;
        CurrentRoomId = 0;
    }
    return Owner->Factory->DisposeObject(room);
}

int DB_Project::SetCurrentRoom(DB_Room* room) {
    if (!room || !Rooms.contains(room)) return -1;
    CurrentRoom = room;
    CurrentRoomId = room->GetId();
    return 0;
}

int DB_Project::ConvertUnits(int lengthUnit, int flowUnit, int temperatureUnit, int pressureUnit, int soundFilter) {
    // The rooms convert their values while the project's unit fields still hold the old units; the
    // new ones are stored afterwards.
    for (DB_Room* room : Rooms) room->ConvertUnits(lengthUnit, flowUnit, temperatureUnit, pressureUnit, soundFilter);
    LengthUnit = lengthUnit;
    FlowUnit = flowUnit;
    TemperatureUnit = temperatureUnit;
    PressureUnit = pressureUnit;
    SoundFilter = soundFilter;
    return 0;
}

int DB_Project::SetFavoriteDevice(int slot, const char* code, int principle) {
    if (slot < 0 || slot >= FAVORITE_SLOTS || !code) return -1;
    // Principle 0 means the current room's principle and fails without one. Load and SetDefaults
    // pass the principle explicitly, so they can set favourites before there is a room. A value
    // other than PRINCIPLE_MIXING selects the displacement list.
    if (principle == 0) {
        if (!CurrentRoom) return -1;
        principle = CurrentRoom->Principle;
    }
    FAVORITE_DEVICE& favorite = principle == PRINCIPLE_MIXING ? FavoritesMixing[slot] : FavoritesDisplacement[slot];
    std::memset(favorite.Code, 0, sizeof favorite.Code);
    CopyCut(favorite.Code, sizeof favorite.Code, code);
    // The lookup uses the code as stored, after any cut, so SubType belongs to the text that is
    // kept.
    favorite.SubType =
        Tech_GetIntAtt(Owner->TechDb, const_cast<char*>("clD"), favorite.Code, 1101, 0);
    return 0;
}
