// Every supply product of the shipped catalogue against its own family's rule: the open damper's
// total pressure drop follows the family's loss coefficient on the outlet (or spigot) velocity, and
// the throw data the product diagrams show equal the throw the room model computes for the device
// at its default mounting.
#include "classes_host.h"

#include "Calculation/DeviceCalc.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"

#include <gtest/gtest.h>
#include <zrcalc.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using modeltest::ModelHost;

struct FamilyRule {
    const char* prefix;
    double zeta;     // total pressure drop of the open damper in velocity pressures
    bool onSpigot;   // the velocity is the spigot's (else the effective outlet's)
    bool throwData;  // the product carries throw points
};

const FamilyRule kRules[] = {
    {"TSD-", 2.5, false, true},
    {"TWG-", 2.5, false, true},
    {"TDL-", 8, true, false},
};

TEST(CatalogueRules, EveryProductFollowsItsFamilysRule) {
    ModelHost host;
    DB_Project* project = host.MakeProject();
    DB_Room* room = project->AddRoom();
    project->SetCurrentRoom(room);
    room->Size[0] = 8000;
    room->Size[1] = 6000;
    room->Size[2] = 3000;
    VDRECLIST records;
    ASSERT_GT(Tech_GetAllRecs(host.TechDb, const_cast<char*>("ASD"), &records), 0);
    int checked = 0;
    for (int i = 0; i < records.Count(); ++i) {
        char cls[8] = {}, code[64] = {};
        ASSERT_EQ(Tech_GetClassID(host.TechDb, records[i], cls, code, sizeof code), 0);
        SCOPED_TRACE(code);
        const FamilyRule* rule = nullptr;
        for (const FamilyRule& r : kRules)
            if (std::strncmp(code, r.prefix, 4) == 0) rule = &r;
        ASSERT_NE(rule, nullptr) << "a product of no known family";
        zrflowdatatype fd;
        std::memset(&fd, 0, sizeof fd);
        ASSERT_EQ(LoadFlowData(host.KandoriDb, code, "ASD", &fd), 0);
        const double area = Tech_GetFloatAtt(host.TechDb, 1405, records[i], 0);
        const double spigot = M_PI * std::pow(fd.conn.b / 2000.0, 2);
        ASSERT_GT(area, 0);
        const double open = fd.ndamper > 0 ? +fd.damper[fd.ndamper - 1].position : 0.0;
        for (double share : {0.0, 0.5, 1.0}) {
            const double q = fd.conn.qmin + share * (fd.conn.qmax - fd.conn.qmin);
            const double v = q / 1000 / (rule->onSpigot ? spigot : area);
            const double expected = rule->zeta * 0.6 * v * v;
            EXPECT_NEAR(zrca_dptot_damperpos(&fd, static_cast<float>(q), static_cast<float>(open)), expected,
                        expected * 0.01)
                << q << " l/s";
        }
        room->SupDevices.DisposeAll();
        auto* device = static_cast<DB_SupDevice*>(room->CreatePart(TYPEID_SUPDEVICE, 0, code));
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(fd.nl02points > 0, rule->throwData);
        if (rule->throwData) {
            const double f = device->GetCeilingFactor();
            for (double q : {+fd.conn.qmin, +fd.conn.qmax}) {
                const double expected = f * device->TDeviceConstant * q / (1000 * std::sqrt(area) * 0.2);
                EXPECT_NEAR(zrca_L2_isothermal(&fd, static_cast<float>(q), ""), expected, expected * 0.01)
                    << q << " l/s, ceiling factor " << f;
            }
        }
        ++checked;
    }
    for (int i = 0; i < records.Count(); ++i) Tech_ReleaseRec(records[i]);
    EXPECT_GE(checked, 9);
}

}  // namespace
