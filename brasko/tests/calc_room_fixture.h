// A current room of a project over the build's technical and product databases, for the tests of
// the calculations on rooms and devices, with helpers that set a device's product values directly.
#pragma once

#include "classes_host.h"

#include "Classes/DBObstacle.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace calctest {

class RoomTest : public ::testing::Test {
protected:
    RoomTest() {
        project_ = host_.MakeProject();
        room_ = project_->AddRoom();
        project_->SetCurrentRoom(room_);
        RoomSize(6, 4, 3);
        room_->SplitX = room_->SplitY = 0;
    }
    void RoomSize(double l, double w, double h) {
        room_->Size[0] = l * 1000;
        room_->Size[1] = w * 1000;
        room_->Size[2] = h * 1000;
    }
    // Room airflow in use (l/s) and temperatures (degrees), as the results would hold them.
    void Climate(double airflow, double roomTemp, double supplyTemp) {
        room_->Airflow = airflow;
        room_->RoomTemp = roomTemp;
        room_->SupplyTemp = supplyTemp;
    }
    DB_SupDevice* Add(const char* code) {
        return dynamic_cast<DB_SupDevice*>(room_->CreatePart(TYPEID_SUPDEVICE, 0, code));
    }
    // A mixing device of the kind at (x, y, z) m, with the product values of a plain jet.
    DB_SupDevice* Mixing(int kind, double x, double y, double z) {
        DB_SupDevice* d = Add("TSD-300");
        d->Kind = kind;
        d->Principle = PRINCIPLE_MIXING;
        d->ThrowType = 11;
        d->ThrowCharacter = 150000;
        d->PositionGroup = 11000000;
        d->TAeff_m2 = 0.02;
        d->TDeviceConstant = 2;
        d->TBh = 0.4;
        d->OutlineRatio = 0.3;
        d->WidthFactor = 0.1;
        d->ProductHeight = 0;
        d->JetAngle = 90;
        d->PlanAngle = 0;
        d->Size[0] = d->Size[1] = 300;
        d->Size[2] = 50;
        Place(d, x, y, z);
        return d;
    }
    void Place(CDB_Part* p, double x, double y, double z) {
        p->PositionX(x);
        p->PositionY(y);
        p->PositionZ(z);
    }
    DB_Obstacle* Obstacle(double x, double y, double z, double sx, double sy, double sz) {
        auto* o = dynamic_cast<DB_Obstacle*>(room_->CreatePart(TYPEID_OBSTACLE, 0, "obstacle"));
        Place(o, x, y, z);
        o->DimensionX(sx);
        o->DimensionY(sy);
        o->DimensionZ(sz);
        return o;
    }

    modeltest::ModelHost host_;
    DB_Project* project_ = nullptr;
    DB_Room* room_ = nullptr;
};

}  // namespace calctest
