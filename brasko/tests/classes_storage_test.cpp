// A whole project through a project file: a project of 20 rooms with 10 parts each is saved,
// reopened and saved again, and every attribute of every record comes back as it was written; a
// project file damaged at random places opens with an error or loads what is sound.
#include "classes_host.h"

#include "Classes/DBExhDevice.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PProj/PProj.h"

#include <gtest/gtest.h>
#include <zeftest/files.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using modeltest::ModelHost;

// Every attribute the model writes.
const std::vector<int>& ModelAttributes() {
    // The comparison of two databases goes through this list, so an attribute whose number is
    // missing here is not compared at all. It is built on the first call and shared by later ones.
    static const std::vector<int> ids = {
        1100, 1101, 1508, 1509, 1404, 1405, 1501, 1502, 1503, 1504, 1505, 1506, 1507, 1210, 1211, 1212, 1213,
        1214, 1215, 1243, 1218, 1219, 1247, 1220, 1246, 1244, 1600, 1601, 1221, 1222, 1223, 1407, 1226, 1227,
        1408, 1424, 1228, 1229, 1230, 1231, 1232, 1028, 1242, 1027, 1012, 1235, 1013, 1237, 1014, 1030, 1224,
        1225, 1015, 1409, 1016, 1017, 1026, 1425, 1426, 1019, 1410, 1417, 1025, 1418, 1419, 1021, 1406, 1029,
        1434, 1435, 1420, 1022, 1411, 1421, 1023, 1412, 1422, 1241, 1427, 1429, 1430, 1423, 1431, 1432, 1240,
        1245, 1433, 1248, 1513, 1510, 1239, 1415, 1511, 1512};
    return ids;
}

// Bytes of one element of an attribute by its number (the favourites are 128-byte texts).
size_t ItemSize(int attid) {
    // The last three digits choose the size, as the tests below run in rising order: 1012 gives 12
    // and 1 byte, 1101 gives 101 and 2, 1235 gives 235 and 4, 1404 gives 404 and 8, 1600 gives 600
    // and 128, while 1508 matches no range and falls through to 1. Too large a size would make Raw
    // read past the data, and too small a one would leave part of it uncompared.
    const int kind = attid % 1000;
    if (kind < 50) return 1;
    if (kind < 200) return 2;
    if (kind < 250) return 4;
    if (kind >= 400 && kind < 450) return 8;
    if (kind >= 600) return 128;
    return 1;
}

// The raw bytes of an attribute with its count, "" when absent.
std::string Raw(int hPrj, int record, int attid) {
    short count = 0;
    void* data = Proj_GetAtt(hPrj, record, attid, &count, nullptr, 0);
    if (!data) return "";
    // The length is given explicitly because the data is binary: a string built from the pointer
    // alone would end at the first zero byte.
    std::string bytes(static_cast<const char*>(data), static_cast<size_t>(count) * ItemSize(attid));
    Proj_ReleaseAtt(data);
    // The count in front keeps a present attribute without elements ("0:") apart from an absent
    // one ("").
    return std::to_string(count) + ":" + bytes;
}

std::vector<int> Records(int hPrj) {
    // Record 0 stands for the project itself. Each page follows, with its parts directly behind
    // it, so two databases give equal lists just when their rooms and parts have the same numbers
    // in the same order.
    std::vector<int> records = {0};
    PROJ_HLIST pages;
    Proj_GetPages(hPrj, &pages);
    for (int i = 0; i < pages.Count(); ++i) {
        records.push_back(pages[i]);
        PROJ_HLIST parts;
        Proj_GetParts(hPrj, &parts, pages[i]);
        for (int j = 0; j < parts.Count(); ++j) records.push_back(parts[j]);
    }
    return records;
}

// A project of `rooms` rooms with `parts` parts each, every part and room given its own values.
void Fill(DB_Project* project, int rooms, int parts) {
    // The name holds a letter outside ASCII, so the round trip covers text that is not plain
    // ASCII.
    std::snprintf(project->Info[0], sizeof project->Info[0], "Project Åsa");
    std::strcpy(project->Note, "Notes\r\nsecond line");
    project->SetFavoriteDevice(2, "TSD-500", 1);
    for (int r = 0; r < rooms; ++r) {
        DB_Room* room = project->AddRoom();
        // A failed ASSERT returns without a value, which is why this helper has to stay void; it
        // ends Fill, not the test that called it.
        ASSERT_NE(room, nullptr);
        std::snprintf(room->RoomName, sizeof room->RoomName, "Room %d", r + 1);
        room->Size[0] = 4000 + 250 * r;
        room->Size[1] = 3000 + 100 * r;
        room->Persons = r;
        room->AirflowEntered = 40.5 + r;
        room->Airflow = 40.5 + r;
        room->ExhaustTemp = NULLDOUBLE;
        std::snprintf(room->Warning, sizeof room->Warning, "warning %d", r);
        for (int p = 0; p < parts; ++p) {
            CDB_Part* part = nullptr;
            // Part 0 is the exhaust device, 1 to 3 are obstacles and the rest supply devices: 10
            // parts give 6 supply devices and 3 obstacles, the numbers the round trip checks. At
            // least 5 parts are needed, because the middle room makes its first supply device
            // current.
            if (p == 0) {
                part = room->CreatePart(TYPEID_EXHDEVICE, 0, "TEV-125");
                auto* exhaust = static_cast<DB_ExhDevice*>(part);
                PART_KEY key{};
                std::snprintf(key.AcadHandle, sizeof key.AcadHandle, "2A%d", r % 100);
                std::snprintf(key.PartID, sizeof key.PartID, "E%d", r);
                exhaust->Keys.push_back(key);
                // The same key goes in twice, and both must come back: equal keys are not to be
                // merged.
                exhaust->Keys.push_back(key);
            } else if (p < 4) {
                char name[32];
                std::snprintf(name, sizeof name, "Obstacle%d", p);
                part = room->CreatePart(TYPEID_OBSTACLE, 0, name);
            } else {
                part = room->CreatePart(TYPEID_SUPDEVICE, 0, p % 2 ? "TSD-400" : "TWG-300x100");
                auto* device = static_cast<DB_SupDevice*>(part);
                device->PlanAngle = 90 * (p % 4);
                device->JetAngle = 45 + p;
                std::snprintf(device->Key.AcadHandle, sizeof device->Key.AcadHandle, "1B%d", p % 100);
                std::snprintf(device->Key.PartID, sizeof device->Key.PartID, "D%d-%d", r, p);
            }
            ASSERT_NE(part, nullptr);
            part->PositionX(0.5 + 0.1 * p);
            part->PositionY(0.7 + 0.05 * r);
            part->PositionZ(0.01 * p);
        }
        DEVICE_ALTERNATIVE row{};
        row.Flags = r;
        row.DeviceCount = 2;
        std::strcpy(row.ProductCode, "TSD-400");
        room->Alternatives.Append(row);
        // With 20 rooms this is r = 10, the eleventh room, which the round trip expects to find
        // current under the id 11000000. A room in the middle can't be mistaken for a default of
        // first or last.
        if (r == rooms / 2) {
            project->SetCurrentRoom(room);
            room->SetCurrentPart(room->SupDevices.GetAt(0));
        }
    }
}

class Storage : public ::testing::Test {
protected:
    zeftest::TempDir dir_{"model"};
};

TEST_F(Storage, A20RoomProjectComesBackFromItsFileAttributeByAttribute) {
    const std::string path = dir_.file("twenty.ktp");
    ModelHost writer;
    DB_Project* original = writer.MakeProject();
    Fill(original, 20, 10);
    // Two steps: Save puts the model's objects into the project database, and Proj_SaveAsFile then
    // writes that database to the path. Without the first the file would lack what Fill set.
    ASSERT_EQ(original->Save(), 0);
    ASSERT_EQ(Proj_SaveAsFile(writer.ProjectDb, path.c_str()), 0);

    ModelHost reader;
    ASSERT_EQ(Proj_OpenFile(reader.ProjectDb, path.c_str(), PROJ_MODE_READ), 0);
    DB_Project* loaded = reader.MakeProject();
    ASSERT_EQ(loaded->Load(), 0);
    ASSERT_EQ(loaded->Rooms.size(), 20);
    EXPECT_EQ(loaded->GetCurrentRoom()->GetId(), 11000000);
    // Compares pointers: the current part has to be the very object in the room's list, not an
    // equal copy.
    EXPECT_EQ(loaded->GetCurrentRoom()->GetCurrentPart(), loaded->GetCurrentRoom()->SupDevices.GetAt(0));
    EXPECT_STREQ(loaded->FavoritesMixing[2].Code, "TSD-500");
    for (int r = 0; r < 20; ++r) {
        DB_Room* room = loaded->Rooms.GetAt(r);
        EXPECT_EQ(room->SupDevices.size(), 6);
        EXPECT_EQ(room->Obstacles.size(), 3);
        ASSERT_NE(room->ExhDevice, nullptr);
        EXPECT_EQ(room->ExhDevice->Keys.size(), 2u);
        EXPECT_EQ(room->Alternatives.Count(), 1);
    }
    // Saved again, the reader's working database holds what the writer's holds, attribute by
    // attribute (the version is 421 in both).
    ASSERT_EQ(loaded->Save(), 0);
    const std::vector<int> records = Records(writer.ProjectDb);
    ASSERT_EQ(records, Records(reader.ProjectDb));
    // The project, and 20 rooms that count 11 records each with their 10 parts: 221.
    ASSERT_EQ(records.size(), 1u + 20u * 11u);
    int compared = 0;
    for (int record : records)
        for (int attid : ModelAttributes()) {
            const std::string a = Raw(writer.ProjectDb, record, attid);
            ASSERT_EQ(a, Raw(reader.ProjectDb, record, attid)) << "record " << record << " attribute " << attid;
            compared += !a.empty();
        }
    // Two absent attributes compare as equal, so the loop alone would also pass on empty
    // databases. More than 2000 present values over 221 records means at least nine per record on
    // average.
    EXPECT_GT(compared, 20 * 100);
}

TEST_F(Storage, ADamagedProjectFileOpensWithAnErrorOrLoadsWhatIsSound) {
    const std::string path = dir_.file("sound.ktp");
    {
        ModelHost writer;
        Fill(writer.MakeProject(), 3, 6);
        ASSERT_EQ(writer.Project->Save(), 0);
        ASSERT_EQ(Proj_SaveAsFile(writer.ProjectDb, path.c_str()), 0);
    }
    const std::string sound = zeftest::ReadWholeFile(path);
    ASSERT_GT(sound.size(), 1000u);
    // The seed is fixed and the generator's sequence is set by the standard, so a failing round
    // fails again on the next run.
    std::mt19937 random(26);
    int opened = 0;
    ModelHost reader;
    for (int round = 0; round < 40; ++round) {
        // Each round starts from the sound bytes, so damage does not add up from round to round.
        std::string damaged = sound;
        // One to eight bytes are overwritten. A new value may equal the old one, so a round can
        // also leave the file intact.
        const int hits = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < hits; ++i) damaged[random() % damaged.size()] = static_cast<char>(random());
        const std::string file = dir_.file("damaged" + std::to_string(round) + ".ktp");
        zeftest::WriteWholeFile(file, damaged);
        // One reader serves all rounds, so a refused file must not keep it from opening the next.
        if (Proj_OpenFile(reader.ProjectDb, file.c_str(), PROJ_MODE_READ) != 0) continue;
        ++opened;
        DB_Project* project = reader.MakeProject();
        ASSERT_NE(project, nullptr);
        // The result is left open, since a damaged file may load or fail. What counts is that no
        // more rooms appear than the three saved, and that the project can still be saved in
        // whatever state loading left it.
        project->Load();
        EXPECT_LE(project->Rooms.size(), 3);
        project->Save();
    }
    RecordProperty("opened", opened);
}

}  // namespace
