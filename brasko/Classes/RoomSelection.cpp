// The automatic device selection of a room: every product of the technical database that passes
// the room's criteria is tried with every device count from the minimum to the maximum, placed on
// a regular grid and evaluated, and each try is filed as a device alternative, accepted rows
// first. The grid placement serves the placing of a chosen row too.
#include "Classes/DBRoom.h"

#include "Bl/BLDll.h"
#include "Bl/BLText.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBPart.h"
#include "Classes/DBProject.h"
#include "Classes/DBSupDevice.h"
#include "Classes/ObjFactory.h"
#include "PLib/PDebug.h"
#include "PTech/PTech.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kGroupLowWall = 12000000;
constexpr int32_t kGroupHighWall = 13000000;
constexpr int32_t kGroupWall = 17000000;

// Position groups 12 and 13 million count as 17 million in the selection.
int32_t SelectionGroup(int32_t group) {
    return group == kGroupLowWall || group == kGroupHighWall ? kGroupWall : group;
}

void Warn(const char* text) { PDEBUG_REPORT(Warning, text); }

// Copies text into a fixed field of the row, cut at the field (not terminated when it fills it).
template <size_t N>
void SetField(char (&field)[N], const char* text) {
    // The text must not be null, which is why callers substitute another string first. strnlen
    // stops at N, so a longer text is never read beyond the field's size.
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N));
}

// The supply devices of a room set aside for the length of a search and put back, with the room
// split, whatever way the search ends.
class SetAside {
public:
    explicit SetAside(DB_Room* room) : room_(room), splitX_(room->SplitX), splitY_(room->SplitY) {
        // Only the pointers are kept here, in their order. The room's list is then free to hold
        // the search's own devices.
        for (DB_SupDevice* device : room->SupDevices) devices_.push_back(device);
        room->SupDevices.clear();
    }
    ~SetAside() {
        // The list may still name devices of the search's pool, which was a local of
        // SearchProducts and is gone by now, so it is emptied before the room's own devices return
        // in their old order.
        room_->SupDevices.clear();
        for (DB_SupDevice* device : devices_) room_->SupDevices.push_back(device);
        room_->SplitX = splitX_;
        room_->SplitY = splitY_;
    }
    // A copy would put the devices back a second time, so copying is ruled out.
    SetAside(const SetAside&) = delete;
    SetAside& operator=(const SetAside&) = delete;

private:
    DB_Room* room_;
    int32_t splitX_, splitY_;
    std::vector<DB_SupDevice*> devices_;
};

}  // namespace

// The first device stands for all of them, as the search fills the room with copies of one
// product. An empty room counts as not at a wall.
bool DB_Room::FirstDeviceAtWall() const {
    const DB_SupDevice* first = SupDevices.GetAt(0);
    if (!first) return false;
    const int32_t group = first->PositionGroup;
    return group == kGroupLowWall || group == kGroupHighWall || group == kGroupWall;
}

// Needs a positive airflow and returns -1 without one. Every other handled ending returns 0,
// including a room that is too loud and a search that stopped early, so the outcome has to be read
// from the filed alternatives.
int DB_Room::AutomaticDeviceSelection() {
    ClearAlternatives();
    UpdateResults();
    // The negated comparison also turns away a NaN, which a plain Airflow <= 0 would let through.
    if (!(Airflow > 0) || Airflow == NULLDOUBLE) {
        Warn(Owner->GetStrParam(81060, nullptr));
        return -1;
    }
    if (CheckSoundAtRoomCentre() != 0) return 0;
    try {
        // Declared inside the try block so that its destructor restores the devices and the split
        // before a handler runs. Rows filed before the search stopped are kept.
        SetAside aside(this);
        SearchProducts();
    } catch (const std::bad_alloc&) {
        Warn("DB_Room::AutomaticDeviceSelection(): out of memory, the search stopped.");
    } catch (int) {
        Warn("DB_Room::AutomaticDeviceSelection(): a device could not be computed, the search stopped.");
    }
    return 0;
}

// Returns 0 when no sound limit is in use or the level is within it, and otherwise files one row
// flagged ALT_ROOM_TOO_LOUD and returns -1. A level equal to the limit passes: with a limit of 30,
// only something above 30 fails. Without an exhaust device, damper mode 1 is assumed.
int DB_Room::CheckSoundAtRoomCentre() {
    if (!UseMaxSound) return 0;
    const POINT3D centre(Size[0] / 2, Size[1] / 2, 1100);
    const double level =
        GetSoundLevelAtPoint(centre, SupplyDamperMode, ExhDevice ? ExhDevice->DamperMode : 1, true);
    if (!(MaxSoundLevel < level)) return 0;
    DEVICE_ALTERNATIVE row;
    std::memset(&row, 0, sizeof row);
    row.Flags = ALT_ROOM_TOO_LOUD;
    const char* text = Owner->GetStrParam(40004, nullptr);
    SetField(row.ProductText, text ? text : "");
    Alternatives.Append(row);
    return -1;
}

// Creates one pool of SearchMax devices and reuses it for every product, so no devices are created
// per try. Families are filtered on their attributes first, and only those that pass have their
// products read and placed by TryFamily.
int DB_Room::SearchProducts() {
    // Counts a project file brought are bounded by the page's limit: the search makes and tries
    // that many devices.
    const int most = static_cast<int>(std::clamp(SettingMax(Owner, "NumberOfDeviceMax"), 1.0, INT_MAX - 1.0));
    // Missing or reversed counts become a range of two where the limit allows: 0 and 0 give 1 to
    // 2, and 4 and 2 give 4 to 5. With a limit of 3, counts of 5 and 8 shrink to 3 and 3.
    SearchMin = std::min(MinDevices < 1 ? 1 : MinDevices, most);
    SearchMax = std::min(MaxDevices < 1 || MaxDevices < SearchMin ? SearchMin + 1 : MaxDevices, most);

    CDB_List<DB_SupDevice> pool(Owner->Factory);
    for (int i = 0; i < SearchMax; ++i) {
        const int32_t id = Owner->Factory->NextPartId(Id);
        auto* spare = dynamic_cast<DB_SupDevice*>(Owner->Factory->CreateObject(id, Owner, TYPEID_SUPDEVICE, 0, ""));
        // The cast gives null both when nothing was created and when the object is of another
        // type.
        if (!spare) {
            Warn("DB_Room::SearchProducts(): the room has no room for the devices to try.");
            return -1;
        }
        pool.push_back(spare);
    }

    VDRECLIST families;
    Tech_GetAllRecs(Owner->TechDb, const_cast<char*>("clD"), &families);
    for (int i = 0; i < families.Count(); ++i) {
        char* rec = families[i];
        char cls[8] = {};
        char family[64] = {};
        if (Tech_GetClassID(Owner->TechDb, rec, cls, family, sizeof family) != 0) continue;
        auto value = [this, rec](int attid) { return Tech_GetIntAtt(Owner->TechDb, attid, rec, 0); };
        if (DeviceTypeText[0]) {
            char type[129] = {};
            int count = 0;
            Tech_GetAtt(Owner->TechDb, 1503, rec, &count, type, sizeof type - 1);
            if (std::strncmp(type, DeviceTypeText, sizeof DeviceTypeText) != 0) continue;
        }
        // A DeviceGroup of -10 switches this filter off, so families of any group pass.
        if (DeviceGroup != -10 && value(1102) != DeviceGroup) continue;
        if (value(1103) != DamperChoice) continue;
        if (value(1105) != Principle) continue;
        // Only the product's group is folded, so low-wall and high-wall products both match a room
        // whose PositionGroup is 17000000.
        if (SelectionGroup(value(1201)) != PositionGroup) continue;
        if (value(1101) != ThrowType) continue;
        TryFamily(family, &pool);
    }
    // Records are released in one pass after the loop because the filters leave its body at many
    // points.
    for (int i = 0; i < families.Count(); ++i) Tech_ReleaseRec(families[i]);
    return 0;
}

// Loads the family's classification once into the first pool device and copies it to the others,
// then walks the ASD records from the family name onwards and tries each one that matches. The
// pool must hold at least one device.
int DB_Room::TryFamily(const char* family, CDB_List<DB_SupDevice>* pool) {
    DB_SupDevice* first = pool->GetAt(0);
    if (!first) return -1;
    std::memset(first->Name, 0, sizeof first->Name);
    BL_CopyText(first->Name, family);
    first->LoadClassification();
    for (int i = 1; i < pool->size(); ++i) pool->GetAt(i)->CopyClassificationFrom(*first);

    const TechDb db = Owner->TechDb;
    int tried = 0;
    char* rec = Tech_EqualOrNextRec(db, const_cast<char*>("ASD"), const_cast<char*>(family));
    while (rec) {
        char cls[8] = {};
        char name[64] = {};
        bool stop = Tech_GetClassID(db, rec, cls, name, sizeof name) != 0;
        // A record named exactly like the family is passed over. One that does not match is
        // skipped while its first two characters agree, so for family "AB-1" a record "AB-2" does
        // not end the walk but "AC-1" does. A match of another class ends it too.
        if (!stop && std::strcmp(name, family) != 0) {
            if (Tech_MatchPcode(db, name, const_cast<char*>(family), 0)) {
                if (std::strncmp(cls, "ASD", 3) != 0) {
                    stop = true;
                } else {
                    TryProduct(name, pool);
                    ++tried;
                }
            } else if (std::strncmp(name, family, 2) != 0) {
                stop = true;
            }
        }
        // The next record is found from the current one, so this must happen before the current
        // one is released.
        char* next = stop ? nullptr : Tech_NextRec(db, rec);
        Tech_ReleaseRec(rec);
        rec = next;
    }
    if (tried == 0) Warn(PDebug::FormatOutputString("Family %s has no devices.", family));
    return 0;
}

// Tries one product with each count from SearchMin to SearchMax and files a row for each. Since
// PlaceSupplyDevices only adds what is missing, going from n to n + 1 adds a single pool device.
int DB_Room::TryProduct(const char* code, CDB_List<DB_SupDevice>* pool) {
    char text[100] = {};
    int count = 0;
    Tech_GetAtt(Owner->KandoriDb, const_cast<char*>("ASD"), const_cast<char*>(code), 1505, &count, text,
                sizeof text - 1);
    // Emptying the list makes the next placement start at index 0, where the new product is
    // loaded. Devices left over would still carry the previous product.
    if (pool) SupDevices.clear();
    for (int n = SearchMin; n <= SearchMax; ++n) {
        DEVICE_ALTERNATIVE row;
        std::memset(&row, 0, sizeof row);
        PlaceSupplyDevices(code, n, pool);
        // The placement's return code is not used. The number of devices in the room is what
        // decides whether the product can be judged.
        if (SupDevices.size() != n) {
            Warn(PDebug::FormatOutputString("Number of device in the room is not right, stop placing devices %s",
                                            code));
            return -1;
        }
        CheckAlternative(&row);
        SetField(row.ProductCode, code);
        SetField(row.ProductText, text[0] ? text : code);
        row.DeviceCount = n;
        row.AirflowPerDevice = Airflow / n;
        FileAlternative(row);
        // Each further device lowers the share of air per device: 300 gives 100 each for three and
        // 75 for four. Once the share is too low, larger counts cannot help. Too high an airflow
        // does not stop the loop, because a larger count may cure it.
        if (row.Flags & ALT_AIRFLOW_LOW) break;
    }
    return 0;
}

// Without a pool the room's devices are deleted and new parts are created, as for a chosen row.
// With a pool, devices are borrowed from it until the room holds count of them, and none are taken
// away. The room is then split, and the split drives the positions.
int DB_Room::PlaceSupplyDevices(const char* code, int count, CDB_List<DB_SupDevice>* pool) {
    if (!code || count < 1) return -1;
    if (!pool) {
        Owner->DeleteAllDevices();
        for (int i = 0; i < count; ++i)
            if (!CreatePart(TYPEID_SUPDEVICE, 0, code)) return -1;
    } else {
        for (int i = SupDevices.size(); i < count && i < pool->size(); ++i) {
            DB_SupDevice* device = pool->GetAt(i);
            // Only the first device loads the product by its code. The others copy from it, so it
            // has to be filled before them.
            if (i == 0) {
                std::memset(device->Name, 0, sizeof device->Name);
                BL_CopyText(device->Name, code);
                device->LoadProduct();
            } else {
                device->CopyProductFrom(*pool->GetAt(0));
            }
            SupDevices.push_back(device);
        }
    }
    if (SplitRoom(count) != 0) return -1;
    return UpdateDevicesPositionsByRoomSplit();
}

// Chooses how many cells lie along x and y and stores one less for each, the number of dividing
// lines. Both are zeroed first, so a failed split leaves a single cell.
int DB_Room::SplitRoom(int count) {
    SplitX = 0;
    SplitY = 0;
    if (SupDevices.size() == 0) {
        PDEBUG_REPORT(Error, "DB_Room::SplitRoom() :  SupDevices.size() == 0");
        return -1;
    }
    const double l = DimensionX(), w = DimensionY();
    // A room without a floor cannot be divided into cells.
    if (count < 1 || !(l > 0) || !(w > 0)) {
        PDEBUG_REPORT(Error, "DB_Room::SplitRoom() : the room has no floor area to divide");
        return -1;
    }
    const bool wall = FirstDeviceAtWall();
    // Devices on the y walls are lined up along x, and those on the x walls along y. If both
    // opposite walls are allowed and the count is even, it is shared between them: six devices on
    // both y walls give 3 by 2, while five stay in one row of 5 by 1.
    const bool alongY = Arrangement & (WALL_Y_MIN | WALL_Y_MAX), alongX = Arrangement & (WALL_X_MIN | WALL_X_MAX);
    int nx = 1, ny = count;
    if (wall && alongY && !alongX) {
        const bool both = (Arrangement & WALL_Y_MIN) && (Arrangement & WALL_Y_MAX);
        nx = both && count % 2 == 0 ? count / 2 : count;
        ny = both && count % 2 == 0 ? 2 : 1;
    } else if (wall && alongX && !alongY) {
        const bool both = (Arrangement & WALL_X_MIN) && (Arrangement & WALL_X_MAX);
        nx = both && count % 2 == 0 ? 2 : 1;
        ny = both && count % 2 == 0 ? count / 2 : count;
    } else {
        // The squarest cells; a later divisor wins a tie.
        double best = 1;
        for (int i = 1; i <= count; ++i) {
            if (count % i != 0) continue;
            const double cx = l / i, cy = w / (count / i);
            // Zero means a square cell and values near 1 a long thin one. Four devices in a 6 by 4
            // room give 0.83 for one column, 0.33 for two and 0.63 for four, so 2 by 2 is chosen.
            // The value stays below the starting best of 1, so a split is found for any count.
            const double deviation = std::fabs(std::fmin(cx, cy) / std::fmax(cx, cy) - 1);
            if (deviation <= best) {
                best = deviation;
                nx = i;
                ny = count / i;
            }
        }
    }
    SplitX = nx - 1;
    SplitY = ny - 1;
    return 0;
}

// Puts each device at the centre of its cell, picks a wall for it by score, and moves it to that
// wall or corner if its kind calls for it. Relies on SplitRoom having matched the split to the
// number of devices, and moves nothing if they disagree.
int DB_Room::UpdateDevicesPositionsByRoomSplit() {
    const int nx = SplitX + 1, ny = SplitY + 1;
    // The product is taken in long long so that a large split cannot overflow int and match by
    // accident.
    if (nx < 1 || ny < 1 || static_cast<long long>(nx) * ny != SupDevices.size()) {
        PDEBUG_REPORT(Error, "DB_Room::UpdateDevicesPositionsByRoomSplit(): AmountX * AmountY != SupDevices.size()");
        return -1;
    }
    const double l = DimensionX(), w = DimensionY();
    const bool wall = FirstDeviceAtWall();
    auto has = [this, wall](int32_t side) { return wall && (Arrangement & side) ? 1 : 0; };
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            // Devices are numbered along y first: with ny = 2, cell i = 1, j = 0 holds device 2.
            DB_SupDevice* device = SupDevices.GetAt(ny * i + j);
            // With a length of 6 and three columns the centres fall at 1, 3 and 5.
            const double cx = l / nx / 2 + l / nx * i, cy = w / ny / 2 + w / ny * j;
            const int alongX = l / nx < w / ny ? 1 : 0, alongY = l / ny < w / nx ? 1 : 0;
            // The weights rank the criteria: lying in the row next to the wall (8) outweighs the
            // other three together (4 + 2 + 1 = 7), and a wall named in Arrangement outweighs the
            // last two. In a 3 by 2 split without wall devices, the cell at i = 0, j = 0 scores at
            // least 10 for WALL_Y_MIN and at most 9 for WALL_X_MIN.
            const int scores[4] = {alongX + 8 * (j == 0) + 4 * has(WALL_Y_MIN) + 2 * (nx > 2),
                                   alongX + 8 * (j == ny - 1) + 4 * has(WALL_Y_MAX) + 2 * (nx > 2),
                                   alongY + 8 * (i == 0) + 4 * has(WALL_X_MIN) + 2 * (ny > 2),
                                   alongY + 8 * (i == nx - 1) + 4 * has(WALL_X_MAX) + 2 * (ny > 2)};
            const int32_t walls[4] = {WALL_Y_MIN, WALL_Y_MAX, WALL_X_MIN, WALL_X_MAX};
            int chosen = 0;
            // The strict comparison leaves ties with the earlier wall in the list.
            for (int k = 1; k < 4; ++k)
                if (scores[k] > scores[chosen]) chosen = k;
            const int32_t side = walls[chosen];
            int turn = 3;

            const bool edge = i == 0 || i == nx - 1 || j == 0 || j == ny - 1;
            const bool corner = (i == 0 || i == nx - 1) && (j == 0 || j == ny - 1);
            double x = cx, y = cy;
            // (x, y) on the chosen wall, given the coordinate along it.
            auto onWall = [&](double along, double inset) {
                switch (side) {
                    case WALL_Y_MAX: x = along, y = w - inset; break;
                    case WALL_X_MIN: x = inset, y = along; break;
                    case WALL_X_MAX: x = l - inset, y = along; break;
                    default: x = along, y = inset; break;
                }
            };
            const bool sideX = side == WALL_X_MIN || side == WALL_X_MAX;
            if (device->Kind == KIND_ONE_WAY && edge) {
                onWall(sideX ? cy : cx, 0);
            } else if (device->Kind == KIND_CORNER && corner) {
                // The extra cell width in the last column or row carries the device to the far
                // end: length 6 with three columns gives 6 * 2 / 3 + 2 = 6, while column 0 stays
                // at 0.
                const double e = i == nx - 1 ? l / nx : 0, f = j == ny - 1 ? w / ny : 0;
                onWall(sideX ? w * j / ny + f : l * i / nx + e, 0);
            } else if (device->Kind == KIND_TWO_WAY) {
                if (l / nx < w / ny) turn = 0;
            } else if (device->Kind == KIND_THREE_WAY && edge) {
                // In a mixing room these devices stand 0.5 off the wall, otherwise directly on it.
                onWall(sideX ? cy : cx, Principle == PRINCIPLE_MIXING ? 0.5 : 0);
            }
            // The inset can overshoot a very narrow room: with w = 0.4, w - 0.5 is negative and is
            // brought back to 0.
            x = std::fmin(std::fmax(x, 0.0), l);
            y = std::fmin(std::fmax(y, 0.0), w);
            // Reading the origin first keeps its height. Only x and y are replaced, scaled by 1000
            // from the room's dimensions to the device's coordinates.
            POINT3D origin = device->Cs.GetOrigin();
            origin.x = x * 1000;
            origin.y = y * 1000;
            device->Cs.SetOrigin(origin);
            device->PlanAngle = turn * 90;
            device->TurnToNearestWall();
            device->KeepInsideRoom();
        }
    }
    return 0;
}

// Judges the placed devices by the first one and returns true only if no flag was set. Airflow and
// pressure failures return at once, leaving the later texts empty, while temperature, sound, throw
// and velocity flags add up in the same row.
bool DB_Room::CheckAlternative(DEVICE_ALTERNATIVE* row) {
    const int n = SupDevices.size();
    DB_SupDevice* device = SupDevices.GetAt(0);
    if (!device) {
        if (CheckSoundAtRoomCentre() == 0) return true;
        // The sound check has just filed a row of its own at the end of the list, so its flags are
        // taken from there.
        row->Flags = Alternatives.Count() > 0 ? Alternatives[Alternatives.Count() - 1].Flags : ALT_ROOM_TOO_LOUD;
        return false;
    }
    const int exhaustMode = ExhDevice ? ExhDevice->DamperMode : 1;
    if (UseTemperatureDemands && !CheckTemperatureDemands()) row->Flags |= ALT_TEMPERATURE;
    // By the usual relation of airflow = K * sqrt(pressure drop), this is the airflow at a drop of
    // 5, the same floor as the p < 5 test below. A KFactor of 10 needs about 22.4, so 100 shared
    // by five devices, 20 each, is too low.
    if (device->DamperFlag == 1 && std::sqrt(5.0) * device->KFactor > Airflow / n) {
        row->Flags |= ALT_AIRFLOW_LOW;
        return false;
    }
    const zrflowdatatype& fd = device->FlowData;
    if (fd.nconn > 0) {
        // A disagreement between the two databases about the damper is only reported. It sets no
        // flag and the evaluation goes on.
        const bool adjustable = fd.nkpoint > 1 || fd.ndamper > 1 || fd.datatype == 20 || fd.datatype == 22;
        if ((device->DamperFlag == 1 && !adjustable) || (device->DamperFlag == 2 && adjustable))
            Warn(PDebug::FormatOutputString("Device %s has different damper flag in KD and Tech databases.",
                                            device->Name));
        else if (device->DamperFlag != 1 && device->DamperFlag != 2)
            Warn(PDebug::FormatOutputString("Device %s has wrong damper flag attribute.", device->Name));
        const double q = device->GetAirflow();
        if (q < fd.conn.qmin) {
            row->Flags |= ALT_AIRFLOW_LOW;
            return false;
        }
        if (q > fd.conn.qmax) {
            row->Flags |= ALT_AIRFLOW_HIGH;
            return false;
        }
        // Written before the limits are tested, so a row rejected for its pressure still shows the
        // value.
        device->GetPressureDropText(row->PressureText, sizeof row->PressureText, Owner->Settings.PressureUnit);
        const double p = device->GetPressureDrop(SupplyDamperMode);
        if (fd.conn.dpmin > p || p < 5) {
            row->Flags |= ALT_PRESSURE_LOW;
            return false;
        }
        if (p > fd.conn.dpmax) {
            row->Flags |= ALT_PRESSURE_HIGH;
            return false;
        }
    } else {
        // Missing flow data keeps the row from being accepted but does not end the check, so
        // sound, throw and velocity are still filled in.
        row->Flags |= ALT_NO_FLOWDATA;
        SetField(row->PressureText, "no data");
    }
    GetMaxSoundLevelText(row->SoundText, sizeof row->SoundText);
    const double sound = GetMaxSoundLevel(SupplyDamperMode, exhaustMode);
    // A negative level means there is no value, and that is flagged even when no sound limit is in
    // use. The velocity below is treated alike.
    if (sound < 0) row->Flags |= ALT_NO_VALUE;
    if (UseMaxSound && sound > MaxSoundLevel) row->Flags |= ALT_SOUND_HIGH;

    const double throwLength = device->GetThrowLength(DIR_PLUS_X, 0.2);
    if (throwLength < 0) {
        row->Flags |= ALT_NO_THROW;
        SetField(row->ThrowText, "no data");
    } else {
        std::snprintf(row->ThrowText, sizeof row->ThrowText, "%.2f", throwLength);
        if (UseThrowFits && !CheckThrowFitsRoom(device, throwLength)) row->Flags |= ALT_THROW_TOO_LONG;
    }
    const double velocity = GetMaxOccupiedZoneVelocityText(row->VelocityText, sizeof row->VelocityText, false);
    if (velocity < 0) row->Flags |= ALT_NO_VALUE;
    if (UseMaxEndVelocity && velocity > MaxEndVelocity) row->Flags |= ALT_VELOCITY_HIGH;
    return row->Flags == 0;
}

// Fails only when the supply air is colder than the room by more than the product's limit: 24 and
// 16 pass a limit of 8 but not one of 6. Supply air warmer than the room gives a negative
// difference and passes. A product without a limit is reported and passes.
bool DB_Room::CheckTemperatureDemands() {
    const DB_SupDevice* device = SupDevices.GetAt(0);
    if (Principle != PRINCIPLE_MIXING || !device || device->Kind == KIND_VERTICAL) return true;
    if (device->TMaxDt_C == NULLDOUBLE) {
        Warn(PDebug::FormatOutputString("Can not check temperature demands, TMaxDt_C is not given for the device %s",
                                        device->Name));
        return true;
    }
    // Without both temperatures in use there is nothing to check.
    if (RoomTemp == NULLDOUBLE || SupplyTemp == NULLDOUBLE) return true;
    return !(RoomTemp - SupplyTemp > device->TMaxDt_C);
}

bool DB_Room::CheckThrowFitsRoom(DB_SupDevice* device, double throwLength) {
    // Outside mixing the throw is too long only if it exceeds both dimensions: 5 fits a 6 by 4
    // room.
    if (Principle != PRINCIPLE_MIXING) return !(throwLength > DimensionX() && throwLength > DimensionY());
    if (device->ThrowsInDeviceDirection(DIR_DOWN) && device->PositionZ() < throwLength) return false;
    for (const auto& [plus, minus] : {std::pair<int32_t, int32_t>{DIR_PLUS_X, DIR_MINUS_X}, {DIR_PLUS_Y, DIR_MINUS_Y}}) {
        // A direction of 0 means the device does not throw along this axis, and the axis is then
        // not tested. Otherwise the mixing arm in that direction has to fit within the device's
        // cell.
        const int32_t direction = device->ThrowsInDeviceDirection(plus)    ? plus
                                  : device->ThrowsInDeviceDirection(minus) ? minus
                                                                           : 0;
        if (direction &&
            device->GetCellDistanceInDeviceDirection(direction) < device->GetMixingArmLength(direction, 0.2, nullptr, false))
            return false;
    }
    return true;
}
