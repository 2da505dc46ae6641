// The isovel page (the conditions that shape the throw bubbles: end velocity, room airflow, supply
// temperature, the current device and its throw angle, and why the devices fail the room's
// checks) and the place-device dialog (position, height, size, rotation and throw angle of the
// current supply device or obstacle, checked against the room).
#include "Bl/internal/BLDll2.h"

#include "Bl/BLText.h"
#include "Classes/BLLimits.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "Classes/ObjFactory.h"
#include "PLib/NullValues.h"
#include "PTech/PTech.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr double kSameValue = 0.0001;
constexpr double kNoLimit = 99999;
constexpr int kRoomIdStep = 1000000;  // room identifiers are multiples of it; a part's number is below

// Small rounding differences do not count as an edit: 12.00005 against 12 is the same value,
// 12.001 is not.
bool Differs(double a, double b) { return std::fabs(a - b) > kSameValue; }

// Gives null for no part as well as for an obstacle, so callers can pass GetCurrentPart() straight
// in and test one pointer. The type test has to come before the cast, which checks nothing itself.
DB_SupDevice* AsSupplyDevice(CDB_Part* part) {
  return part && part->TypeID == TYPEID_SUPDEVICE ? static_cast<DB_SupDevice*>(part) : nullptr;
}

// The failed check groups of an alternative's flags, as the isovel page names them.
struct FailedGroup {
  int32_t flags;
  int textId;
};
// The order of the rows is the order of the names in the warning. Flags sharing a row give one
// name: airflow low and airflow high together print text 55002 once. A failure whose flag is in no
// row does not raise the page's warning flag.
constexpr FailedGroup kFailedGroups[] = {
    {ALT_NO_VALUE | ALT_NO_THROW | ALT_NO_FLOWDATA, 30095},
    {ALT_ROOM_TOO_LOUD | ALT_SOUND_HIGH, 80136},
    {ALT_VELOCITY_HIGH, 81088},
    {ALT_THROW_TOO_LONG, 55001},
    {ALT_TEMPERATURE, 10044},
    {ALT_AIRFLOW_LOW | ALT_AIRFLOW_HIGH, 55002},
    {ALT_PRESSURE_LOW | ALT_PRESSURE_HIGH, 83304},
};

// Centimetres of a length in millimetres, as the place-device dialog compares them.
double Centimetres(double mm) { return std::floor(mm * 100 + 0.005); }

}  // namespace

// ---- isovel page --------------------------------------------------------------------------------

int C_BLDll2::IsovelView_ReadVar(DLG_ISOVEL_VIEW* data) {
  DB_Room* room = CurrentRoom();
  if (data == nullptr || room == nullptr)
    return -1;
  // Releases the lists of an earlier read before they are filled again. The caller must therefore
  // initialise the record before its first read, or stray pointers would be handed on to be freed.
  IsovelView_FreeVar(data);
  room->UpdateResults();
  data->storeEndVelocity = 1;
  data->endVelocity = room->BubbleEndVelocity;
  char mixing[] = "MaxEndVelocities_mixing", displacement[] = "MaxEndVelocities_displacement";
  ComboData_ReadVar(&data->endVelocities, TechDb, room->Principle == PRINCIPLE_MIXING ? mixing : displacement);

  // While the field is enabled it shows what the user entered, already in the user's unit, or
  // NULLDOUBLE when nothing is given. Otherwise it shows the room's own airflow, converted from
  // l/s; the unit argument -1 stands for the user's unit.
  if (room->AirflowEnabled) {
    data->airflowGiven = room->AirflowGiven;
    data->roomAirflow = room->AirflowGiven ? room->AirflowEntered : NULLDOUBLE;
  } else {
    data->airflowGiven = 0;
    data->roomAirflow = Units.ConvertFlow(room->Airflow, BL_UNIT_LS, -1, 2);
  }
  if (room->SupplyTempEnabled) {
    data->supplyTemperatureGiven = room->SupplyTempGiven;
    data->supplyTemperature = room->SupplyTempGiven ? room->SupplyTempEntered : NULLDOUBLE;
  } else {
    data->supplyTemperatureGiven = 0;
    data->supplyTemperature = Units.ConvertTemperature(room->SupplyTemp, BL_UNIT_DEGC, -1, 1);
  }
  // With cooling, room temperature and supply temperature all given, the supply air has to stay
  // colder than the entered room temperature, so that becomes the limit. IsovelView_WriteVar reads
  // it back from the record.
  data->supplyTemperatureLimit =
      room->CoolingGiven && room->RoomTempGiven && room->SupplyTempGiven ? room->RoomTempEntered : kNoLimit;

  DB_SupDevice* device = AsSupplyDevice(room->GetCurrentPart());
  // Reading the page can change the selection: when the current part is no supply device, the
  // first one in the room becomes the current part, so that the throw angle later written goes to
  // the device shown.
  if (device == nullptr && room->SupDevices.size() > 0) {
    device = room->SupDevices.GetAt(0);
    room->SetCurrentPart(device);
  }
  data->currentDevice = 0;
  if (device) {
    // The remainder drops the room's share of the identifier: 3000012 becomes 12. The list entries
    // below must use the same remainder, or the current device would not be found among them.
    data->currentDevice = device->GetId() % kRoomIdStep;
    data->angleAdjustable = device->JetAngleRange > 0;
    data->throwAngle = device->JetAngle;
    for (const DB_SupDevice* each : room->SupDevices)
      ComboData_Add(&data->devices, each->GetId() % kRoomIdStep, 0, each->Text2);
  }
  data->flowUnit = Settings.FlowUnit;
  data->temperatureUnit = Settings.TemperatureUnit;
  // The field is also an input here: a caller that sets it to NULLDOUBLE beforehand gets it back
  // untouched, and IsovelView_WriteVar then leaves the exhaust alone.
  if (room->IncludeExhaust && data->exhaustAirflow != NULLDOUBLE)
    data->exhaustAirflow = room->ExhaustAirflow;
  GetDeviceThrowText(data->throwText, sizeof(data->throwText));

  DEVICE_ALTERNATIVE check;
  memset(&check, 0, sizeof(check));
  data->warningFlag = 0;
  if (!room->CheckAlternative(&check)) {
    // Replaces a missing text by an empty one, because building a std::string from a null pointer
    // is undefined.
    const auto text = [this](int textId) {
      const char* t = GetStrParam(textId, nullptr);
      return std::string(t ? t : "");
    };
    // The demands' own opening and then their names: not the opening of an input error.
    std::string warning = text(30097) + " ";
    bool listed = false;
    for (const FailedGroup& group : kFailedGroups) {
      if ((check.Flags & group.flags) == 0)
        continue;
      if (listed)
        warning += ", ";
      warning += text(group.textId);
      listed = true;
    }
    warning += ".";
    // The flag goes up only when at least one group was named. Failing the check with no listed
    // flag still fills the warning with the opening and a full stop, so the flag, not the text,
    // tells whether there is something to show.
    if (listed) {
      warning += "\\n" + text(89204);
      data->warningFlag = 1;
    }
    BL_CopyText(data->warning, warning.c_str());
  }
  return 0;
}

// Takes the edits field by field. A refused room airflow, supply temperature or throw angle is
// replaced in the record by the present value and the call still returns 0, so the caller sees a
// refusal in the record and not in the result.
int C_BLDll2::IsovelView_WriteVar(DLG_ISOVEL_VIEW* data) {
  DB_Room* room = CurrentRoom();
  if (data == nullptr || room == nullptr)
    return -1;
  // Fields that are not numbers take the room's values, as fields outside their limits do.
  DB_SupDevice* current = AsSupplyDevice(room->GetCurrentPart());
  if (!std::isfinite(data->endVelocity))
    data->endVelocity = room->BubbleEndVelocity;
  if (!std::isfinite(data->roomAirflow))
    data->roomAirflow = room->AirflowEntered;
  if (!std::isfinite(data->supplyTemperature))
    data->supplyTemperature = room->SupplyTempEntered;
  if (!std::isfinite(data->exhaustAirflow))
    data->exhaustAirflow = room->ExhaustAirflow;
  if (!std::isfinite(data->throwAngle))
    data->throwAngle = current ? current->JetAngle : NULLDOUBLE;
  if (data->storeEndVelocity)
    room->BubbleEndVelocity = data->endVelocity;

  // Becomes true once a new room airflow has been accepted; the exhaust airflow further down is
  // taken only in that case.
  bool airflowChanged = false;
  if (room->AirflowGiven && Differs(data->roomAirflow, room->AirflowEntered)) {
    // The maximum is stored per square metre of floor, as on the ventilation page: taken alone it
    // would refuse every room airflow above about 20 l/s.
    const double airflow = Units.ConvertFlow(data->roomAirflow, -1, BL_UNIT_LS, 2);
    // With a stored maximum of 20 and a floor of 25 m², the room may take up to 500 l/s. The
    // minimum is compared as it stands, without the floor area.
    const double maximum = Limits->GetMax("RoomAirflow_l_s") * room->GetFloorArea();
    if (airflow < Limits->GetMin("RoomAirflow_l_s") || airflow > maximum) {
      data->roomAirflow = room->AirflowEntered;
    } else {
      room->AirflowEntered = data->roomAirflow;
      room->ClearAlternatives();
      MarkModified();
      airflowChanged = true;
    }
  }

  if (room->SupplyTempGiven && data->supplyTemperature != NULLDOUBLE &&
      Differs(data->supplyTemperature, room->SupplyTempEntered)) {
    // The database limits are in degrees Celsius, so the value is converted for them, while the
    // comparison with the room temperature stays in the user's unit, which both sides share. That
    // comparison is strict: at a limit of 24, 23.9 passes and 24 is refused.
    const double celsius = Units.ConvertTemperature(data->supplyTemperature, -1, BL_UNIT_DEGC, 1);
    char cls[] = "clB", key[] = "SupplyTemperature_C";
    const double min = Tech_GetFloatAtt(TechDb, cls, key, 1401, 0);
    const double max = Tech_GetFloatAtt(TechDb, cls, key, 1402, 0);
    const bool belowLimit =
        data->supplyTemperatureLimit == kNoLimit || data->supplyTemperature < data->supplyTemperatureLimit;
    if (celsius >= min && celsius <= max && belowLimit) {
      room->SupplyTempEntered = data->supplyTemperature;
      room->ClearAlternatives();
      MarkModified();
    } else {
      data->supplyTemperature = room->SupplyTempEntered;
    }
  }

  DB_SupDevice* device = current;
  if (device && device->JetAngleRange > 0 && data->throwAngle != NULLDOUBLE) {
    const double low = device->DefaultJetAngle - device->JetAngleRange;
    const double high = device->DefaultJetAngle + device->JetAngleRange;
    // Both ends are excluded: a default of 30 with a range of 15 accepts angles between 15 and 45
    // but not 45 itself. An unchanged angle also takes the other branch, which merely writes the
    // device's own angle back.
    if (data->throwAngle > low && data->throwAngle < high && Differs(data->throwAngle, device->JetAngle)) {
      device->JetAngle = data->throwAngle;
      MarkModified();
    } else {
      data->throwAngle = device->JetAngle;
    }
  }

  if (room->IncludeExhaust && data->exhaustAirflow != NULLDOUBLE && airflowChanged &&
      Differs(data->exhaustAirflow, room->ExhaustAirflow)) {
    double exhaust = Units.ConvertFlow(data->exhaustAirflow, -1, BL_UNIT_LS, 2);
    const double min = Limits->GetMin("ExhaustDeviceTotalAirflow_l_s");
    const double max = Limits->GetMax("ExhaustDeviceTotalAirflow_l_s") * room->GetFloorArea();
    // Unlike the room airflow, an exhaust airflow beyond its limits is not refused but moved to
    // the nearest one.
    if (exhaust < min)
      exhaust = min;
    else if (exhaust > max)
      exhaust = max;
    // Airflows in l/s and cfm are kept as whole numbers; the other units give smaller figures and
    // keep two decimals.
    const int decimals = Settings.FlowUnit == BL_UNIT_LS || Settings.FlowUnit == BL_UNIT_CFM ? 0 : 2;
    room->ExhaustAirflow = Units.ConvertFlow(exhaust, BL_UNIT_LS, -1, decimals);
    // The exhaust devices share the new total, as the exhaust page keeps them: their airflow is
    // what the exhaust page shows and the CAD product is answered.
    if (room->ExhDevice && room->ExhaustCount > 0)
      room->ExhDevice->Airflow = room->ExhaustAirflow / room->ExhaustCount;
  }
  // Has to follow the stores above, so that the results, and whatever the plug-in step after it
  // uses, rest on the new values.
  room->UpdateResults();
  if (PlugInMode == 1)
    KandoriPlugIn_Close(PlugInPath);
  return 0;
}

// Accepts a null record and releases the two lists that IsovelView_ReadVar filled. That method
// calls this one itself, so repeated reads need no release between them.
int C_BLDll2::IsovelView_FreeVar(DLG_ISOVEL_VIEW* data) {
  if (data) {
    ComboData_FreeVar(&data->devices);
    ComboData_FreeVar(&data->endVelocities);
  }
  return 0;
}

// ---- place-device dialog ------------------------------------------------------------------------

int C_BLDll2::PlaceDevice_ReadVar(DLG_DEVICE_PLACEMENT* data) {
  DB_Room* room = CurrentRoom();
  CDB_Part* part = room ? room->GetCurrentPart() : nullptr;
  if (data == nullptr || part == nullptr || (part->TypeID != TYPEID_SUPDEVICE && part->TypeID != TYPEID_OBSTACLE))
    return -1;
  // The model holds millimetres and the dialog the user's unit with two decimals: 2500 mm shows as
  // 2.50 m or 8.20 ft.
  const auto shown = [this](double mm) { return Units.ConvertLength(mm / 1000, BL_UNIT_M, -1, 2); };
  data->length = shown(part->Size[0]);
  data->width = shown(part->Size[1]);
  data->partHeight = shown(part->Size[2]);
  const POINT3D origin = part->Cs.GetOrigin();
  data->x = shown(origin.x);
  data->y = shown(origin.y);
  // The origin lies at half the part's height, so a displacement device 1200 mm high that stands
  // on the floor has its origin at 600 and shows 0.
  data->height = shown(room->Principle == PRINCIPLE_DISPLACEMENT ? origin.z - part->Size[2] / 2 : origin.z);
  // For an obstacle the record's part, rotation and throw angle are left as the caller had them;
  // the obstacle field tells which case applies.
  if (DB_SupDevice* device = AsSupplyDevice(part)) {
    data->part = device->GetId();
    data->rotation = device->PlanAngle;
    data->throwAngle = device->JetAngle;
    data->obstacle = 0;
    data->angleAdjustable = device->JetAngleRange > 0;
  } else {
    data->obstacle = 1;
    data->angleAdjustable = 0;
  }
  const bool metres = Settings.LengthUnit == BL_UNIT_M;
  data->dimensionUnit = metres ? BL_UNIT_M : BL_UNIT_FT;
  const char* text = GetStrParam(metres ? 81727 : 20053, "%0.2f%0.2f%0.2f", shown(room->Size[0]),
                                 shown(room->Size[1]), shown(room->Size[2]));
  BL_CopyText(data->roomDimensions, text);
  return 0;
}

// Checks the record without changing the room. The first value out of bounds ends the check with
// -1 and its message, so the user corrects one field at a time.
int C_BLDll2::PlaceDevice_UpdateVar(DLG_DEVICE_PLACEMENT* data) {
  DB_Room* room = CurrentRoom();
  CDB_Part* part = room ? room->GetCurrentPart() : nullptr;
  if (data == nullptr || part == nullptr)
    return -1;
  const auto shown = [this](double mm) { return Units.ConvertLength(mm / 1000, BL_UNIT_M, -1, 2); };
  const double roomLength = shown(room->Size[0]), roomWidth = shown(room->Size[1]), roomHeight = shown(room->Size[2]);
  // The label is copied to its own buffer before the next GetStrParam call, so that call cannot
  // disturb it. The lambda returns -1 so that a check can refuse and leave in one statement.
  const auto refuse = [&](int labelId, double low, double high) {
    char label[512];
    BL_CopyText(label, GetStrParam(labelId, nullptr));
    BL_CopyText(data->message, GetStrParam(20059, "%s%.2f%.2f", label, low, high));
    return -1;
  };
  // A value that is not a number lies outside every bound.
  const auto outside = [](double value, double low, double high) {
    return !std::isfinite(value) || value < low || value > high;
  };
  DB_SupDevice* device = AsSupplyDevice(part);

  // Sizes are checked for obstacles alone, since PlaceDevice_WriteVar does not store them for a
  // supply device. They come before the position because the position's bounds are worked out from
  // them.
  if (!device) {
    if (outside(data->length, 0, roomLength))
      return refuse(80133, 0, roomLength);
    if (outside(data->width, 0, roomWidth))
      return refuse(80217, 0, roomWidth);
    if (outside(data->partHeight, 0, roomHeight))
      return refuse(80218, 0, roomHeight);
  }
  // A quarter turn swaps the sides seen in plan: a device of 1.20 by 0.30 turned by 90 degrees
  // takes 0.30 along the room's length.
  const bool turned = device && (data->rotation == 90 || data->rotation == 270);
  const double extentX = turned ? data->width : data->length;
  const double extentY = turned ? data->length : data->width;
  const auto bounds = [](double extent, double size, double* low, double* high) {
    *low = extent > 0.01 ? extent / 2 : 0;
    *high = extent > 0.01 ? size - extent / 2 : size;
  };
  // x and y name the part's centre, so it must stay half its extent away from the walls: an extent
  // of 1.20 in a room of 5.00 allows 0.60 to 4.40. An extent of 0.01 or less counts as a point and
  // may lie anywhere from 0 to 5.00.
  double low, high;
  bounds(extentX, roomLength, &low, &high);
  if (outside(data->x, low, high))
    return refuse(81717, low, high);
  bounds(extentY, roomWidth, &low, &high);
  if (outside(data->y, low, high))
    return refuse(81718, low, high);
  if (device) {
    low = shown(device->GetMinHeight());
    high = shown(device->GetMaxHeight());
    // Here the height means the lower side, so the part's own height comes off the upper bound:
    // 2.70 with a part of 0.60 leaves 2.10.
    if (room->Principle == PRINCIPLE_DISPLACEMENT)
      high -= data->partHeight;
    if (outside(data->height, low, high))
      return refuse(81719, low, high);
    if (device->JetAngleRange > 0 && data->throwAngle != NULLDOUBLE) {
      low = device->DefaultJetAngle - device->JetAngleRange;
      high = device->DefaultJetAngle + device->JetAngleRange;
      // Has its own message instead of the shared refusal because angles are printed without
      // decimals and the label carries the angle itself. Both end values are accepted.
      if (outside(data->throwAngle, low, high)) {
        char label[512];
        BL_CopyText(label, GetStrParam(82736, "%.0f", data->throwAngle));
        BL_CopyText(data->message, GetStrParam(20059, "%s%.0f%.0f", label, low, high));
        return -1;
      }
    }
  }
  return 0;
}

// Stores the dialog without repeating the bounds of PlaceDevice_UpdateVar, which should therefore
// have accepted the record first.
int C_BLDll2::PlaceDevice_WriteVar(DLG_DEVICE_PLACEMENT* data) {
  DB_Room* room = CurrentRoom();
  CDB_Part* part = room ? room->GetCurrentPart() : nullptr;
  if (data == nullptr || part == nullptr)
    return -1;
  // Tested before the first store, so a record with an unusable number leaves the part exactly as
  // it was.
  for (double value : {data->x, data->y, data->height, data->length, data->width, data->partHeight})
    if (!std::isfinite(value))
      return -1;
  if (!std::isfinite(data->throwAngle))
    data->throwAngle = NULLDOUBLE;
  // The inverse of the conversion used for reading. Rounding to whole centimetres undoes the loss
  // of the displayed decimals: 8.20 ft is 2.49936 m, which gives 2500 mm again.
  const auto mm = [this](double shown) { return Units.ConvertLength(shown, -1, BL_UNIT_M, 2) * 1000; };
  // In a displacement room the page shows the lower side; the origin is half the part higher.
  double height = data->height;
  // Dividing by 2000 halves the height and turns millimetres into metres in one step: a part of
  // 600 mm adds 0.30 m.
  if (room->Principle == PRINCIPLE_DISPLACEMENT)
    height += Units.ConvertLength(part->Size[2] / 2000, BL_UNIT_M, -1, -1);
  const POINT3D origin = part->Cs.GetOrigin();
  const POINT3D placed(mm(data->x), mm(data->y), mm(height));
  const auto moved = [](double to, double from) { return std::floor((to + 0.005) * 100) != Centimetres(from); };
  bool changed = moved(placed.x, origin.x) || moved(placed.y, origin.y) || moved(placed.z, origin.z);
  DB_SupDevice* device = AsSupplyDevice(part);
  if (device) {
    // Applying the height to the other devices counts as a change even when this device stays
    // where it is, because the others may move.
    changed = changed || device->PlanAngle != data->rotation || Differs(device->JetAngle, data->throwAngle) ||
              data->applyToAll != 0;
  } else {
    changed = changed || moved(mm(data->length), part->Size[0]) || moved(mm(data->width), part->Size[1]) ||
              moved(mm(data->partHeight), part->Size[2]);
  }
  if (changed) {
    room->ClearAlternatives();
    MarkModified();
  }
  part->Cs.SetOrigin(placed);
  if (device) {
    device->PlanAngle = data->rotation;
    const double low = device->DefaultJetAngle - device->JetAngleRange;
    const double high = device->DefaultJetAngle + device->JetAngleRange;
    // An angle outside the range is dropped without an error and the device keeps its own, while
    // the rest of the record is still stored.
    if (data->throwAngle != NULLDOUBLE && data->throwAngle >= low && data->throwAngle <= high)
      device->JetAngle = data->throwAngle;
    // The common-height record is read first so that its remaining field is filled, then given the
    // new height and written. The height passed on is that of the origin, including the half part
    // added in a displacement room.
    if (data->applyToAll) {
      DLG_DEVICES_HEIGHT all = {};
      DevicesHeight_ReadVar(&all);
      all.height = height;
      DevicesHeight_WriteVar(&all);
    }
  } else {
    part->Size[0] = mm(data->length);
    part->Size[1] = mm(data->width);
    part->Size[2] = mm(data->partHeight);
  }
  // Comes last because the fit has to see the new origin, rotation and size together.
  FitPartToRoom(part);
  return 0;
}

int C_BLDll2::PlaceDevice_Rotate(DLG_DEVICE_PLACEMENT* data) {
  if (data == nullptr)
    return -1;
  // Turns by 90 degrees and keeps the result from 0 to 359: 270 becomes 0. The second addition
  // handles negative input, where % gives a negative remainder: -180 becomes 270.
  data->rotation = ((data->rotation + 90) % 360 + 360) % 360;
  DB_Room* room = CurrentRoom();
  // The turn reaches a supply device at once, without waiting for PlaceDevice_WriteVar. For an
  // obstacle only the record changes.
  if (DB_SupDevice* device = AsSupplyDevice(room ? room->GetCurrentPart() : nullptr)) {
    if (device->PlanAngle != data->rotation)
      MarkModified();
    device->PlanAngle = data->rotation;
  }
  return 0;
}
