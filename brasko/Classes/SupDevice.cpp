// The supply device's product and placement: loading the classification, the product constants
// and the flow data, the default mounting height, keeping the device inside the room and turning
// it towards the wall it stands at, and the product queries at the airflow of one device.
#include "Classes/DBSupDevice.h"

#include "Bl/BLDll.h"
#include "Bl/BLText.h"
#include "Calculation/DeviceCalc.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/ObjFactory.h"
#include "PTech/PTech.h"

#include <cmath>
#include <cstring>

namespace {

// Fills a supply device from the product databases, places it in the project's current room and
// answers pressure and sound queries. The classification is loaded before the product, because the
// model lookup and the mounting height depend on it. Size and the origin are in millimetres, while
// much of the placement arithmetic runs in metres and converts back. The pressure and sound
// queries share FlowData, filled by the product load, and use the room's airflow divided by its
// number of supply devices.
char* Cls(const char* cls) { return const_cast<char*>(cls); }

// Position groups ("clD" 1201).
constexpr int32_t kGroupCeiling = 11000000;
constexpr int32_t kGroupLowWall = 12000000;
constexpr int32_t kGroupHighWall = 13000000;
constexpr int32_t kGroupFloor = 14000000;
constexpr int32_t kGroupFloor2 = 15000000;
constexpr int32_t kGroupMidWall = 16000000;
constexpr int32_t kGroupWall = 17000000;
constexpr int32_t kGroupHigh2 = 18000000;
constexpr int32_t kGroupHigh3 = 19000000;

// NearZone[i] holds attribute 1414 + i, so attribute 1420 is entry 6.
constexpr int kAttFirstNearZone = 1414;

}  // namespace

DB_SupDevice::DB_SupDevice(int32_t id, C_BLDll* owner, const char* code)
    : CDB_Part(id, owner, TYPEID_SUPDEVICE, 0, code),
      Kind(0), ThrowType(0), ThrowCharacter(0), Group(0), Principle(0), PositionGroup(0), DamperFlag(1),
      PlanAngle(0), JetAngle(0), TAeff_m2(0), NearZone{}, TMaxDt_C(0), ProductHeight(0), DefaultJetAngle(0),
      JetAngleRange(0), TBh(0), WidthFactor(0), TDeviceConstant(0), KFactor(0), OutlineRatio(0), KestlaDrop(0),
      ModelShape1(1), ModelShape2(0) {
    std::memset(&FlowData, 0, sizeof FlowData);
    AddBinding(&PlanAngle, 1239, 1, sizeof PlanAngle);
    AddBinding(&JetAngle, 1415, 1, sizeof JetAngle);
    AddBinding(Key.AcadHandle, 1511, sizeof Key.AcadHandle, 1);
    AddBinding(Key.PartID, 1512, sizeof Key.PartID, 1);
    UpdateFromProduct();
}

DB_SupDevice::~DB_SupDevice() { Bubbles.RemoveAll(); }

// Placement and airflow follow whichever room the project has current, so the right room must be
// current before they are called. Null without a project.
DB_Room* DB_SupDevice::CurrentRoom() const { return Owner->Project ? Owner->Project->GetCurrentRoom() : nullptr; }

// LoadProduct hands Kind and PositionGroup to the model lookup and takes the mounting height from
// ThrowType and PositionGroup, so it must run after LoadClassification.
int DB_SupDevice::UpdateFromProduct() {
    SetDefaultPosition();
    LoadClassification();
    LoadProduct();
    return 0;
}

int DB_SupDevice::LoadClassification() {
    const TechDb db = Owner->TechDb;
    Kind = Tech_GetIntAtt(db, Cls("clD"), Name, 1101, 0);
    ThrowType = Tech_GetIntAtt(db, Cls("clD"), Name, 1104, 0);
    ThrowCharacter = Tech_GetIntAtt(db, Cls("clD"), Name, 1202, 0);
    Group = Tech_GetIntAtt(db, Cls("clD"), Name, 1102, 0);
    Principle = Tech_GetIntAtt(db, Cls("clD"), Name, 1105, 0);
    PositionGroup = Tech_GetIntAtt(db, Cls("clD"), Name, 1201, 0);
    DamperFlag = Tech_GetIntAtt(db, Cls("clD"), Name, 1103, 0);
    return 0;
}

int DB_SupDevice::LoadProduct() {
    // The description, cut and terminated within the second text.
    int count = 0;
    std::memset(Text2, 0, sizeof Text2);
    Tech_GetAtt(Owner->KandoriDb, Cls("ASD"), Name, 1505, &count, Text2, sizeof Text2);
    Text2[sizeof Text2 - 1] = 0;

    // The model: the size in millimetres and the two shape integers.
    POINT3D size(Size[0], Size[1], Size[2]);
    Owner->GetDeviceModel("ASD", Name, Kind, PositionGroup, &size, &ModelShape1, &ModelShape2);
    Size[0] = size.x;
    Size[1] = size.y;
    Size[2] = size.z;

    // The record is looked up once and the constants below are read from it. Without a record each
    // constant takes its missing value, 0 unless another is given.
    char* rec = Tech_EqualRec(Owner->TechDb, Cls("ASD"), Name);
    auto constant = [this, rec](int attid, double missing = 0.0) {
        return rec ? Tech_GetFloatAtt(Owner->TechDb, attid, rec, missing) : missing;
    };
    TAeff_m2 = constant(1405);
    for (int i = 0; i < NEAR_ZONE_CONSTANTS; ++i) NearZone[i] = constant(kAttFirstNearZone + i);
    // Fallbacks among the near-zone constants.
    auto nz = [this](int attid) -> double& { return NearZone[attid - kAttFirstNearZone]; };
    if (nz(1420) == 0) nz(1420) = nz(1416);
    if (nz(1421) == 0) nz(1421) = nz(1417);
    // The larger value is taken when both are positive: 1.5 and 2 give 2. If either is 0, the
    // constant stays 0.
    if (nz(1418) == 0 && nz(1422) > 0 && nz(1424) > 0) nz(1418) = nz(1422) > nz(1424) ? nz(1422) : nz(1424);
    if (nz(1419) == 0 && nz(1423) > 0 && nz(1425) > 0) nz(1419) = nz(1423) > nz(1425) ? nz(1423) : nz(1425);
    // A product without a temperature limit is "not given", so the temperature check can say so.
    TMaxDt_C = constant(1413, NULLDOUBLE);
    ProductHeight = constant(1404);
    DefaultJetAngle = constant(1411);
    JetAngleRange = constant(1412);
    TBh = constant(1407);
    // The first non-zero value of attributes 1407, 1428 and 1427 wins, in that order.
    if (TBh == 0) TBh = constant(1428);
    if (TBh == 0) TBh = constant(1427);
    WidthFactor = constant(1426);
    TDeviceConstant = constant(1406);
    KFactor = constant(1410);
    OutlineRatio = constant(1408);
    KestlaDrop = constant(1409);
    JetAngle = DefaultJetAngle;
    // Releasing the record must wait until the last constant has been read through the lambda.
    if (rec) Tech_ReleaseRec(rec);

    Cs.SetIdentity();
    // The device starts at the middle of the floor plan at its default height, and is then pushed
    // inside the walls. Without a room it stays at the identity coordinate system.
    if (DB_Room* room = CurrentRoom()) {
        POINT3D centre = POINT3D(room->Size[0], room->Size[1], room->Size[2]) * 0.5;
        centre.z = GetDefaultMountingHeight();
        Cs.SetOrigin(centre);
        KeepInsideRoom();
    }
    PlanAngle = 0;
    Bubbles.RemoveAll();
    LoadFlowData(Owner->KandoriDb, Name, "ASD", &FlowData);
    Key.Set(nullptr, nullptr);
    return 0;
}

// Takes over the product constants together with the placement and flow data. The classification
// is not included; CopyClassificationFrom copies that. The bubbles are emptied, not copied.
void DB_SupDevice::CopyProductFrom(const DB_SupDevice& other) {
    std::memcpy(Name, other.Name, sizeof Name);
    std::memcpy(Size, other.Size, sizeof Size);
    TAeff_m2 = other.TAeff_m2;
    std::memcpy(NearZone, other.NearZone, sizeof NearZone);
    TMaxDt_C = other.TMaxDt_C;
    ProductHeight = other.ProductHeight;
    DefaultJetAngle = other.DefaultJetAngle;
    JetAngleRange = other.JetAngleRange;
    TBh = other.TBh;
    WidthFactor = other.WidthFactor;
    TDeviceConstant = other.TDeviceConstant;
    KFactor = other.KFactor;
    OutlineRatio = other.OutlineRatio;
    KestlaDrop = other.KestlaDrop;
    JetAngle = other.JetAngle;
    Cs = other.Cs;
    PlanAngle = other.PlanAngle;
    std::memcpy(&FlowData, &other.FlowData, sizeof FlowData);
    Bubbles.RemoveAll();
}

void DB_SupDevice::CopyClassificationFrom(const DB_SupDevice& other) {
    Kind = other.Kind;
    ThrowType = other.ThrowType;
    ThrowCharacter = other.ThrowCharacter;
    Group = other.Group;
    Principle = other.Principle;
    PositionGroup = other.PositionGroup;
    DamperFlag = other.DamperFlag;
}

int DB_SupDevice::ConvertUnits(int, int, int, int, int) { return 0; }

// Works in metres and returns millimetres, or -1 without a current room. ThrowType, PositionGroup
// and ProductHeight must be loaded first.
double DB_SupDevice::GetDefaultMountingHeight() {
    DB_Room* room = CurrentRoom();
    if (!room) return -1;
    const double h = room->DimensionZ();
    double z;
    // This throw type overrides the position group: in a 2.7 m room the height is 2500 mm whatever
    // the group.
    if (ThrowType == 13) {
        z = h - 0.2;
    } else {
        switch (PositionGroup) {
            // A product 0.3 m high in a 2.7 m room hangs at 2400 mm.
            case kGroupCeiling: z = h - ProductHeight; break;
            // The fixed wall height is capped at the room height for very low rooms.
            case kGroupLowWall: z = h > 0.5 ? 0.5 : h; break;
            case kGroupHighWall:
            case kGroupWall:
            case kGroupHigh2:
            case kGroupHigh3: z = h - 0.2; break;
            case kGroupFloor:
            case kGroupFloor2: z = 0; break;
            case kGroupMidWall: z = h > 1.0 ? 1.0 : h; break;
            default: z = h * 0.5; break;
        }
    }
    return z * 1000.0;
}

double DB_SupDevice::GetMinHeight() { return CurrentRoom() ? 0 : -1; }

// In millimetres, like the default height: a 2700 mm room and a 0.3 m product give 2400. For throw
// type 13 the result does not fall below 0.
double DB_SupDevice::GetMaxHeight() {
    DB_Room* room = CurrentRoom();
    if (!room) return -1;
    if (ThrowType == 13) return room->Size[2] - 200 > 0 ? room->Size[2] - 200 : 0;
    return room->Size[2] - 1000.0 * ProductHeight;
}

int DB_SupDevice::KeepInsideRoom() {
    DB_Room* room = CurrentRoom();
    if (!room) return -1;
    // The size box turned by the plan angle, in metres.
    COORDSYS turn;
    RotateCsAboutZ(turn, PlanAngle);
    // Turning can make a coordinate negative, so the absolute values serve as extents: a 1200 x
    // 200 box turned by 90 degrees takes 0.2 m along x and 1.2 m along y.
    const POINT3D turned = TransformFromCs(POINT3D(Size[0], Size[1], Size[2]), turn) / 1000.0;
    const double s[3] = {std::fabs(turned.x), std::fabs(turned.y), std::fabs(turned.z)};
    POINT3D origin = Cs.GetOrigin();
    // p points into origin, so the loop's writes change origin itself before it is set back.
    double* p = origin;
    for (int axis = 0; axis < 3; ++axis) {
        const double d = room->Size[axis] / 1000.0;
        double position = p[axis] / 1000.0;
        // The origin is the middle of the box, so half the extent must fit on either side. In a 4
        // m room, a 0.6 m device at 0.1 moves to 0.3 and one at 3.9 moves to 3.7. A floor device
        // at height 0 is raised by half its height.
        if (position - s[axis] / 2 < 0) position = s[axis] / 2;
        if (position + s[axis] / 2 > d) position = d - s[axis] / 2;
        p[axis] = position * 1000.0;
    }
    Cs.SetOrigin(origin);
    return 0;
}

// Changes the plan angle alone. A quarter turn swaps the box's length and width, so KeepInsideRoom
// has to run afterwards if the device must still fit.
int DB_SupDevice::TurnToNearestWall() {
    DB_Room* room = CurrentRoom();
    if (!room) return -1;
    const double l = room->DimensionX(), w = room->DimensionY();
    const double x = PositionX(), y = PositionY();
    // The present quarter turn is the fallback when no wall is near. Integer division cuts other
    // angles down: 135 gives 1, so 90.
    int q = PlanAngle / 90;
    if (Kind == KIND_ONE_WAY ||
        (Kind == KIND_THREE_WAY && (room->Principle == PRINCIPLE_MIXING || room->Principle == PRINCIPLE_DISPLACEMENT))) {
        // An end wall counts when it is within 1 m and strictly nearer than both side walls. At x
        // 0.5 and y 0.3 this fails, the y < 1 test takes over, and the angle becomes 270.
        if (x < 1 && x < y && x < w - y)
            q = 0;
        else if (x > l - 1 && y > l - x && w - y > l - x)
            q = 2;
        else if (y < 1)
            q = 3;
        else if (y > w - 1)
            q = 1;
    } else if (Kind == KIND_CORNER) {
        // A corner device turns when it is within 1 m of both walls of a corner; elsewhere it
        // keeps its quarter turn.
        if (x < 1 && y < 1)
            q = 3;
        else if (x < 1 && y > w - 1)
            q = 0;
        else if (x > l - 1 && y < 1)
            q = 2;
        else if (x > l - 1 && y > w - 1)
            q = 1;
    }
    PlanAngle = 90 * q;
    return 0;
}

// The room's airflow is shared equally: 360 over 4 devices gives 90 each. Returns -1 without a
// room, a supply device or a given airflow.
double DB_SupDevice::GetAirflow() {
    DB_Room* room = CurrentRoom();
    if (!room || room->SupDevices.size() == 0 || room->Airflow == NULLDOUBLE) return -1;
    return room->Airflow / room->SupDevices.size();
}

double DB_SupDevice::GetPressureDrop(int damperMode) {
    // The leading :: is needed, since the plain name would find this member function instead of
    // the free one.
    return ::GetPressureDrop(Owner->KandoriDb, Name, "ASD", damperMode, GetAirflow(), &FlowData);
}

int DB_SupDevice::GetPressureDropText(char* text, int length, int pressureUnit) {
    if (!text) return -1;
    double drops[3];
    for (int mode = 1; mode <= 3; ++mode) drops[mode - 1] = GetPressureDrop(mode);
    // One mode with data is enough to go on; the text reads "no data" when all three drops are
    // negative.
    if (drops[0] < 0 && drops[1] < 0 && drops[2] < 0) {
        if (length > 0) {
            BL_CopyText(text, static_cast<size_t>(length), "no data");
        }
        return -2;
    }
    // This must follow the check above: zeros set earlier would not count as negative and would
    // hide that there is no data.
    if (DamperFlag == 2) drops[1] = drops[2] = 0;
    for (double& drop : drops) drop = Owner->Units.ConvertPressure(drop, 82721, pressureUnit, 2);
    const bool pascal = pressureUnit == 82721;
    Owner->FormatValueLimits(text, length, drops[0], drops[1], drops[2], pascal ? 5 : 0.2, pascal ? 500 : 20,
                             pascal ? 0 : 1, 0);
    return 0;
}

// Inverts airflow = KFactor x square root of pressure: an airflow of 50 with a KFactor of 10 gives
// 25. A KFactor of 0 returns -1 and avoids the division.
double DB_SupDevice::GetMeasuringPressure() {
    if (KFactor == 0) return -1;
    const double ratio = GetAirflow() / KFactor;
    return ratio * ratio;
}

// Evaluated at the airflow of one device, so the sound of several devices together is not
// included.
double DB_SupDevice::GetSoundLevel(int damperMode, int filterId) {
    return GetSoundSpectrum(Owner->KandoriDb, Name, "ASD", damperMode, filterId, GetAirflow(), &FlowData);
}
