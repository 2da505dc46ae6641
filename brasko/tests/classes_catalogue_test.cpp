// Automatic selection over the whole catalogue in rooms from a small office to a large hall: the
// accepted tries share the room airflow within each product's range, and the chosen row placed in
// the room gives a regular layout with sensible distances between devices and to the walls; the
// plan with the devices' throw bubbles is kept as a picture.
#include "calc_pictures.h"
#include "classes_host.h"

#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using modeltest::ModelHost;

struct Hall {
    double length, width, height, airflow;  // m, l/s
    int32_t positionGroup, throwType;       // the criteria: ceiling four-way or wall one-way devices
    int32_t damperMode;                     // the supply devices' damper: 1 open, 2 half way
    bool accepted;                          // whether the catalogue has a product for the room
    const char* picture;
};

class Catalogue : public ::testing::TestWithParam<Hall> {};

TEST_P(Catalogue, TheChosenRowGivesALayoutADesignerAccepts) {
    const Hall& hall = GetParam();
    ModelHost host;
    DB_Project* project = host.MakeProject();
    DB_Room* room = project->AddRoom();
    project->SetCurrentRoom(room);
    room->Size[0] = hall.length * 1000;
    room->Size[1] = hall.width * 1000;
    room->Size[2] = hall.height * 1000;
    room->SetDefaults(ROOM_DEFAULTS_AIRFLOW);
    room->SetDefaults(ROOM_DEFAULTS_PERSONS);
    room->AirflowGiven = 1;
    room->AirflowEntered = hall.airflow;
    room->PositionGroup = hall.positionGroup;
    room->ThrowType = hall.throwType;
    room->SupplyDamperMode = hall.damperMode;
    ASSERT_EQ(room->AutomaticDeviceSelection(), 0);
    ASSERT_GT(room->Alternatives.Count(), 0);
    if (!hall.accepted) {
        // The catalogue has nothing small enough: every try says why it fails.
        EXPECT_EQ(room->AcceptedAlternatives, 0);
        for (int i = 0; i < room->Alternatives.Count(); ++i) EXPECT_NE(room->Alternatives[i].Flags, 0);
        return;
    }
    ASSERT_GT(room->AcceptedAlternatives, 0) << "no accepted row in " << hall.picture;

    for (int i = 0; i < room->AcceptedAlternatives; ++i) {
        const DEVICE_ALTERNATIVE& row = room->Alternatives[i];
        EXPECT_EQ(row.Flags, 0);
        EXPECT_GE(row.DeviceCount, std::max(1, room->MinDevices));
        EXPECT_NEAR(row.AirflowPerDevice * row.DeviceCount, hall.airflow, 1e-6);
        EXPECT_GT(std::atof(row.ThrowText), 0.5) << row.ThrowText;
    }
    // The rejected rows say why.
    for (int i = room->AcceptedAlternatives; i < room->Alternatives.Count(); ++i)
        EXPECT_NE(room->Alternatives[i].Flags, 0);

    // The designer's pick, placed as the interface places a chosen row: of the accepted rows the one
    // with the most devices, the most even supply.
    int pick = 0;
    for (int i = 1; i < room->AcceptedAlternatives; ++i)
        if (room->Alternatives[i].DeviceCount > room->Alternatives[pick].DeviceCount) pick = i;
    const DEVICE_ALTERNATIVE chosen = room->Alternatives[pick];
    char code[51] = {};
    std::memcpy(code, chosen.ProductCode, 50);
    ASSERT_EQ(room->PlaceSupplyDevices(code, chosen.DeviceCount, nullptr), 0);
    ASSERT_EQ(room->SupDevices.size(), chosen.DeviceCount);
    const double cellX = hall.length / (room->SplitX + 1), cellY = hall.width / (room->SplitY + 1);
    EXPECT_LE(std::max(cellX, cellY) / std::min(cellX, cellY), 2.5) << "cells " << cellX << " x " << cellY;
    double nearest = 1e9, wall = 1e9;
    for (int i = 0; i < room->SupDevices.size(); ++i) {
        DB_SupDevice* a = room->SupDevices.GetAt(i);
        const double x = a->PositionX(), y = a->PositionY();
        EXPECT_GT(x, 0);
        EXPECT_LT(x, hall.length);
        EXPECT_NEAR(a->PositionZ(), hall.height - a->ProductHeight, 1e-9);
        wall = std::min({wall, x, y, hall.length - x, hall.width - y});
        for (int j = i + 1; j < room->SupDevices.size(); ++j) {
            DB_SupDevice* b = room->SupDevices.GetAt(j);
            nearest = std::min(nearest, std::hypot(x - b->PositionX(), y - b->PositionY()));
        }
    }
    EXPECT_GE(wall, 0.7) << "devices too close to a wall";
    if (room->SupDevices.size() > 1) {
        EXPECT_GE(nearest, 1.5) << "devices too close together";
        EXPECT_LE(nearest, 8.0) << "devices too far apart";
    }
    ASSERT_EQ(room->MakeAllBubbles(5, 0.2), 0);
    calctest::CheckPlanPicture(*room, hall.picture);
}

INSTANTIATE_TEST_SUITE_P(Rooms, Catalogue,
                         ::testing::Values(Hall{3, 3, 2.7, 30, 11000000, 1500, 1, true, "selection_3x3"},
                                           // Every wall grille throws too far for a 3 m room or
                                           // is below 5 Pa with its damper half way.
                                           Hall{3, 3, 2.7, 30, 17000000, 1100, 2, false, "wall_grilles_3x3"},
                                           Hall{12, 4, 2.7, 96, 11000000, 1500, 1, true, "selection_12x4"},
                                           Hall{20, 10, 3, 400, 11000000, 1500, 1, true, "selection_20x10"},
                                           Hall{40, 20, 4, 1600, 11000000, 1500, 1, true, "selection_40x20"}),
                         [](const ::testing::TestParamInfo<Hall>& info) { return std::string(info.param.picture); });

}  // namespace
