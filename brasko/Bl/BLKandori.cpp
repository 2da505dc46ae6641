// The exchange with the CAD product: the room and its devices read from the CAD product's
// document into the current room, the devices written back under the CAD product's keys, the
// plug-in files beside the CAD product, and a device's insertion point turned into its position.
#include "Bl/internal/BLDll2.h"

#include "Bl/BLText.h"
#include "Bl/KandoriKey.h"
#include "Bl/internal/BLKandoriDoc.h"
#include "Classes/BLLimits.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "Classes/ObjFactory.h"
#include "PLib/MemoryTrack.h"
#include "PTech/PTech.h"

#include <sorvel_geometry.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const char kSeparator[] = "XX";  // separates the lines of the answer's texts

// A text handed to the caller in a block of the tracked allocator (freed by FreeKandori_XML).
char* HandOut(const std::string& text) {
  // One byte more for the terminator. A failed allocation gives a null pointer, which the callers
  // turn into -1.
  auto* block = static_cast<char*>(BL_Alloc(text.size() + 1));
  if (block)
    memcpy(block, text.c_str(), text.size() + 1);
  return block;
}

// Decimals of a flow in the settings' unit: whole l/s and cfm, m3/h with two.
int FlowDecimals(int flowUnit) { return flowUnit == BL_UNIT_M3H ? 2 : 0; }

// The device's angle in the room (degrees) from its direction, or for a vertical device from
// its normal.
int32_t PlanAngleOf(const POINT3D& d, const POINT3D& n) {
  // A component decides once it exceeds 0.5, and x is tested before y, so a diagonal such as (0.7,
  // 0.7, 0) gives 0. A direction straight up or down fails all four tests; then the normal
  // decides, with the opposite angle: direction +x gives 0 where normal +x gives 180.
  if (d.x > 0.5)
    return 0;
  if (d.y > 0.5)
    return 270;
  if (d.x < -0.5)
    return 180;
  if (d.y < -0.5)
    return 90;
  if (n.x > 0.5)
    return 180;
  if (n.y > 0.5)
    return 90;
  if (n.x < -0.5)
    return 0;
  if (n.y < -0.5)
    return 270;
  return 0;
}

// The model keeps a device's CAD key in a record of the key's own layout; the exchange reads and
// writes it as a KANDORI_KEY.
template <class Key>
KANDORI_KEY ReadKey(const Key& stored) {
  static_assert(sizeof(Key) == sizeof(KANDORI_KEY), "CAD key layout");
  KANDORI_KEY key;
  memcpy(static_cast<void*>(&key), &stored, sizeof(key));
  return key;
}
template <class Key>
void WriteKey(Key* stored, const std::string& acadHandle, const std::string& partId) {
  static_assert(sizeof(Key) == sizeof(KANDORI_KEY), "CAD key layout");
  KANDORI_KEY key;
  key.Set(acadHandle.c_str(), partId.c_str());
  memcpy(static_cast<void*>(stored), &key, sizeof(key));
}

std::string Formatted(double value, int decimals) {
  char text[64];
  C_BLUnits::FormatValue(text, sizeof(text), value, decimals);
  return text;
}

// Moves p along v by a (p stays where it is when v is shorter than the engine's tolerance).
void Move(POINT3D& p, const POINT3D& v, double a) {
  // Dividing by the length lets v have any length: with v = (0, 0, 2) and a = 100 the point rises
  // by 100. A negative a moves it backwards.
  const double length = v.Length();
  if (length > 0)
    p = p + v * (a / length);
}

POINT3D NormalisedCross(const POINT3D& a, const POINT3D& b) {
  POINT3D out;
  gm_vector_crossproduct_normalized(&a, &b, &out);
  return out;
}

// The steps of a shape type that take the CAD product's insertion point p, direction d and
// normal n to the device's position. s(i) is shape value i, 0 where the attribute does not hold
// it; count is the number of values. Types without steps change nothing.
void PlaceByShape(POINT3D& p, POINT3D& d, POINT3D& n, int type, int count, const std::function<double(int)>& s) {
  // Turns the direction against the normal and leaves n as it is. A move along d before this call
  // follows the given direction, one after it runs against the normal, so the order of the steps
  // decides the result.
  const auto reverseNormal = [&] { d = n * -1.0; };
  // Taken before a step changes d or n, so c stays the sideways axis of the given placement
  // throughout.
  const POINT3D c = NormalisedCross(d, n);
  switch (type) {
    case 101:
    case 111:
      Move(p, d, s(4) / 2);
      break;
    case 102:
    case 110:
      // With s(1) = 200, s(5) = 100, s(6) = 20 and s(7) = 30 the point goes 100 along the given
      // direction and then 50 + 20 + 30 = 100 against the normal.
      Move(p, d, s(1) / 2);
      reverseNormal();
      Move(p, d, s(5) / 2 + s(6) + s(7));
      break;
    case 103:
      Move(p, d, s(5) / 2 + s(4));
      break;
    case 104:
    case 116:
    case 117:
    case 118:
    case 119: {
      double a, b, e, f;
      // These types share their steps and differ only in which shape values hold the four
      // distances.
      if (type == 104) {
        a = s(2) / 2, b = s(5), e = s(6), f = s(7);
      } else if (type == 119) {
        a = s(1) - s(3), b = s(7), e = s(8), f = s(9);
      } else {
        a = s(1) - s(3), b = s(6), e = s(7), f = s(8);
      }
      Move(p, d, a);
      reverseNormal();
      Move(p, d, b / 2 + e + f / 2);
      // The normal has to be rebuilt because d now lies along the old one. Given d = +x and n =
      // +z, c is -y and the new d is -z, so n becomes -x, the reverse of the given direction.
      n = NormalisedCross(d, c);
      break;
    }
    case 105:
      Move(p, d, s(3));
      break;
    case 106:
      Move(p, d, s(3) - s(2) / 2);
      reverseNormal();
      Move(p, d, s(4) + s(5));
      break;
    case 107:
      // Value 1 selects the variant: 1 goes forward, then sideways, and ends facing sideways; 2
      // goes straight on; the others go forward and then against the normal. Values 8 and 11 add
      // distance where the attribute is long enough to hold them.
      if (s(1) == 1) {
        Move(p, d, s(3) / 2);
        Move(p, c, s(5) / 2);
        if (count > 8)
          Move(p, c, s(8));
        if (count > 11)
          Move(p, c, s(11) / 2);
        d = c;
      } else if (s(1) == 2) {
        Move(p, d, s(5));
        if (count > 8)
          Move(p, d, s(8));
        if (count >= 12)
          Move(p, d, s(11) / 2);
      } else {
        Move(p, d, s(4) / 2);
        reverseNormal();
        Move(p, d, s(5) / 2);
        if (count > 8)
          Move(p, d, s(8));
        if (count >= 12)
          Move(p, d, s(11) / 2);
      }
      break;
    case 109:
      Move(p, d, count >= 4 ? s(3) / 2 : 0);
      break;
    case 112:
      Move(p, d, s(3) / 2);
      break;
    case 113:
      Move(p, d, s(3) / 2);
      Move(p, n, s(2) / 2 - s(4));
      break;
    case 114:
      Move(p, d, s(4) / 2);
      break;
    case 115:
      Move(p, d, s(5) + s(6) + s(7) / 2);
      break;
    case 120:
    case 121:
    case 122:
    case 194:
      Move(p, d, s(2) / 2);
      reverseNormal();
      break;
    case 123:
      Move(p, d, s(3) / 2);
      d = c;
      break;
    case 124:
    case 127:
    case 129: {
      Move(p, d, s(2) / 2);
      reverseNormal();
      // An eighth of a turn, 45 degrees in radians, about the z axis. A reversed normal of (0, 1,
      // 0) becomes about (-0.71, 0.71, 0); the z component is kept, so a vertical direction does
      // not change.
      const double angle = 0.7853981633974475;
      d = POINT3D(d.x * std::cos(angle) - d.y * std::sin(angle), d.x * std::sin(angle) + d.y * std::cos(angle), d.z);
      break;
    }
    case 125:
    case 128:
      Move(p, d, s(3) / 2);
      reverseNormal();
      break;
    case 126:
      Move(p, d, s(4) / 2);
      // The reversal comes after the move, so it changes where the device faces and not where it
      // stands.
      if (s(9) == 1)
        d = d * -1.0;
      break;
    case 160:
      // Value 4 selects the variant, and value 5 shifts variants 2 and 3 to opposite sides: with
      // s(1) = 600 and s(5) = 200 variant 2 moves 300 - 200 = 100 along c, variant 3 moves 200 -
      // 300 = -100.
      if (count > 4 && s(4) == 2) {
        const double m = count > 5 ? s(5) : s(1) / 2;
        Move(p, d, s(2) / 2);
        Move(p, c, s(1) / 2 - m);
      } else if (count > 4 && s(4) == 3) {
        const double m = count > 5 ? s(5) : -s(1) / 2;
        Move(p, d, s(3) / 2);
        Move(p, c, m - s(1) / 2);
      } else {
        Move(p, d, s(1) / 2);
        reverseNormal();
      }
      break;
    case 170:
      Move(p, c, s(4) - s(1) / 2);
      Move(p, n, s(2) / 2 - s(5));
      Move(p, d, s(3) / 2);
      break;
    case 191:
      Move(p, d, s(2) / 2);
      break;
    case 192:
      Move(p, n, s(1) / 2 + s(5) - (s(2) + s(6)) / 2);
      break;
    case 200:
    case 201:
      Move(p, d, s(4) / 2);
      break;
    case 202:
      Move(p, d, s(3) / 2);
      break;
    default:
      break;
  }
}

}  // namespace

// Returns 0 when the answer carries no error (it may carry warnings), 1 when it carries an error
// text, and -1 when there is no answer at all. An answer handed out belongs to the caller until
// FreeKandori_XML.
int C_BLDll2::FromKandori_XML(const char* xml, int sessionId, char** answer) {
  if (answer == nullptr)
    return -1;
  *answer = nullptr;
  try {
    BL_KandoriInput input;
    std::string error, warning;
    const int read = BL_ReadKandoriInput(xml, &input, &error);
    if (read < 0)
      return -1;
    DB_Room* room = CurrentRoom();
    if (room == nullptr)
      return -1;
    if (read > 0) {
      // A value not acceptable: the answer names it, and nothing of the document is used.
      *answer = HandOut(BL_KandoriAnswer(sessionId, error, ""));
      return *answer ? 1 : -1;
    }

    // The corners may come in either order, since only the distance between them counts: x values
    // of 6000 and 1000 mm give a length of 5 m.
    const POINT3D& c0 = input.corner[0];
    const POINT3D& c1 = input.corner[1];
    const double dimensions[3] = {std::fabs(c0.x - c1.x) / 1000, std::fabs(c0.y - c1.y) / 1000,
                                  std::fabs(c0.z - c1.z) / 1000};
    const struct {
      const char* setting;
      int label;
    } checks[3] = {{"RoomDimensionsLength_m", 81009}, {"RoomDimensionsWidth_m", 30091}, {"RoomDimesionsHeight_m", 81011}};
    for (int axis = 0; axis < 3; axis++) {
      // Each axis is checked by itself. A refused length leaves that dimension of the room as it
      // was and adds a line to the error text, and reading goes on with the devices.
      char limit[256] = {};
      if (Limits->CheckLength(dimensions[axis], checks[axis].setting, checks[axis].label, limit, sizeof(limit),
                              BL_UNIT_M) == 0) {
        if (axis == 0)
          room->DimensionX(dimensions[axis]);
        else if (axis == 1)
          room->DimensionY(dimensions[axis]);
        else
          room->DimensionZ(dimensions[axis]);
      } else {
        error += std::string(limit) + " " + Formatted(dimensions[axis], 2) + "m" + kSeparator;
      }
    }
    MarkModified();
    // Device positions are counted from the lower corner in x and y: with corners at x 1000 and
    // 6000 a device at x 2500 stands at 1500 in the room. Its z is taken over unchanged.
    const double lowerX = std::min(c0.x, c1.x);
    const double lowerY = std::min(c0.y, c1.y);

    int seen = 0, created = 0;
    // The setting's limit; a database without it keeps the shipped 50.
    const double exhaustLimit = Limits->GetMax("ExhaustDeviceNumber");
    // A limit outside 1 to 1000 also gives 50, and a fraction is cut off, so 12.9 allows 12.
    const int maxExhaust = exhaustLimit >= 1 && exhaustLimit <= 1000 ? static_cast<int>(exhaustLimit) : 50;
    bool exhaustLimitTold = false;
    int32_t principle = 0;
    double airflowSum = 0;  // l/s
    char cls[8];
    for (const BL_KandoriDevice& device : input.devices) {
      seen++;
      POINT3D p(device.position.x - lowerX, device.position.y - lowerY, device.position.z);
      POINT3D d = device.direction;
      POINT3D n = device.normal;
      char code[128];
      BL_CopyText(code, device.productId.c_str());
      if (device.partClass == 83) {
        BL_CopyText(cls, "ASD");
        if (!Tech_ExistAtt(TechDb, cls, code, 1411))
          continue;
        BL_CopyText(cls, "clD");
        const int32_t own = Tech_GetIntAtt(TechDb, cls, code, 1105, 0);
        // The first device with a principle other than 0 sets it for the room, and from then on a
        // device with a different one, 0 included, is skipped. Devices with 0 that come before it
        // are let through.
        if (principle == 0 && own != 0) {
          principle = own;
          room->Principle = own;
        }
        if (principle != 0 && own != principle)
          continue;
        if (AddDevice(TYPEID_SUPDEVICE, code) != 0)
          continue;
        auto* added = static_cast<DB_SupDevice*>(room->GetCurrentPart());
        // Works on the room's current part, so it has to follow AddDevice. If no shape values are
        // found, p, d and n stay as the document gave them and the insertion point serves as the
        // position.
        SetDevicePosFromKandori(&p, &d, &n);
        // The angle is read after the shape steps because they may have turned d or n.
        added->PlanAngle = PlanAngleOf(d, n);
        // A place outside the room is moved inside as every placement is, and said so.
        if (p.x < 0 || p.y < 0 || p.z < 0 || p.x > room->Size[0] || p.y > room->Size[1] || p.z > room->Size[2]) {
          char outside[200];
          snprintf(outside, sizeof(outside), "Device %s at %.0f, %.0f, %.0f mm lies outside the room; it was moved inside",
                   code, p.x, p.y, p.z);
          warning += std::string(outside) + kSeparator;
        }
        SetPartPosWCS(added->GetId(), p.x, p.y, p.z);
        WriteKey(&added->Key, device.acadHandle, device.partId);
        // Supply devices that were really added make up the sum; skipped ones and exhaust devices
        // do not count towards the room's airflow.
        airflowSum += device.airFlow;
        created++;
      } else if (device.partClass == 72) {
        BL_CopyText(cls, "AED");
        const std::string refused = std::string("Can't add exhaust device ") + code + kSeparator;
        if (!Tech_ExistAtt(TechDb, cls, code, 1411)) {
          warning += refused;
          continue;
        }
        // No more exhaust devices than a room may have: their keys are stored together.
        if (room->ExhDevice && room->ExhaustCount >= maxExhaust) {
          if (!exhaustLimitTold) {
            char limit[160];
            snprintf(limit, sizeof(limit), "A room takes at most %d exhaust devices; the others were left out",
                     maxExhaust);
            warning += std::string(limit) + kSeparator;
            exhaustLimitTold = true;
          }
          continue;
        }
        // One exhaust device object stands for all of them. The first entry creates it and sets
        // its airflow; a later one adds just its key and raises the count.
        if (room->ExhDevice == nullptr) {
          if (AddDevice(TYPEID_EXHDEVICE, code) != 0 || room->ExhDevice == nullptr) {
            warning += refused;
            continue;
          }
          room->IncludeExhaust = 1;
          room->ExhaustCount = 0;
          room->ExhDevice->Airflow =
              Units.ConvertFlow(device.airFlow, BL_UNIT_LS, -1, FlowDecimals(Settings.FlowUnit));
        }
        room->ExhDevice->Keys.emplace_back();
        WriteKey(&room->ExhDevice->Keys.back(), device.acadHandle, device.partId);
        room->ExhaustCount++;
        // Recomputed from the count after each entry: three devices at 20 give 60.
        room->ExhaustAirflow = room->ExhaustCount * room->ExhDevice->Airflow;
        created++;
      }
    }

    // Without a created device the room's airflow stays as the user gave it.
    if (created > 0) {
      char limit[256] = {};
      if (Limits->CheckRoomAirflow(airflowSum, "RoomAirflow_l_s", 81027, 2, limit, sizeof(limit), BL_UNIT_LS) != 0)
        error += std::string(limit) + " " + Formatted(airflowSum, 2) + " l/s" + kSeparator;
      else
        room->AirflowEntered = Units.ConvertFlow(airflowSum, BL_UNIT_LS, -1, FlowDecimals(Settings.FlowUnit));
    }

    if (!error.empty()) {
      // The heading shows the dimensions of the document, refused ones included, so that the lines
      // below it can be compared with them.
      char head[160];
      snprintf(head, sizeof(head), "Room: %.2fm x %.2fm x %.2fm", dimensions[0], dimensions[1], dimensions[2]);
      error = std::string(head) + kSeparator + kSeparator +
              "There are values outside the minimum or maximum limits of the room." + kSeparator +
              "(min and max limits in the parentheses)" + kSeparator + kSeparator + error;
    }
    // With nothing created this text replaces whatever was collected before it, heading included.
    if (created == 0)
      error = "The device type has been removed from the database.";
    // The total counts each device element read, also those of other part classes, so a device
    // skipped without its own message still shows up here, as in "3 of 5 devices created".
    if (created < seen)
      warning += std::to_string(created) + " of " + std::to_string(seen) + " devices created";

    *answer = HandOut(BL_KandoriAnswer(sessionId, error, warning));
    if (*answer == nullptr)
      return -1;
    return error.empty() ? 0 : 1;
  } catch (...) {
    FreeKandori_XML(*answer);
    *answer = nullptr;
    // The caller gets no text to free, but changes already made to the room and its devices are
    // not undone.
    return -1;
  }
}

// Returns 0 with a text that the caller gives back through FreeKandori_XML, or -1, in which case
// *text, if there is one to set, is null. The room itself is only read.
int C_BLDll2::ToKandori_XML(char** text) {
  if (text == nullptr)
    return -1;
  *text = nullptr;
  DB_Room* room = CurrentRoom();
  if (room == nullptr)
    return -1;
  try {
    std::vector<BL_KandoriOutputDevice> devices;
    int keyed = 0;
    for (const DB_SupDevice* device : room->SupDevices)
      if (ReadKey(device->Key).IsSet())
        keyed++;
    // The room's airflow is shared equally among the supply devices that carry a CAD key: 300 over
    // 4 keyed devices gives 75 for each, then converted to l/s. The keyed devices are counted
    // first for this, and the divisor 1 avoids a division by zero when there are none.
    const double perDevice = Units.ConvertFlow(room->AirflowEntered / (keyed > 0 ? keyed : 1), -1, BL_UNIT_LS, 0);
    for (const DB_SupDevice* device : room->SupDevices) {
      const KANDORI_KEY key = ReadKey(device->Key);
      if (key.IsSet())
        devices.push_back({key.AcadHandle, key.PartID, device->Name, Formatted(perDevice, 3)});
    }
    if (room->ExhDevice) {
      // This airflow already applies to a single device, so it is written undivided under each
      // key.
      const std::string airflow = Formatted(Units.ConvertFlow(room->ExhDevice->Airflow, -1, BL_UNIT_LS, 0), 3);
      for (const auto& stored : room->ExhDevice->Keys) {
        const KANDORI_KEY key = ReadKey(stored);
        if (key.IsSet())
          devices.push_back({key.AcadHandle, key.PartID, room->ExhDevice->Name, airflow});
      }
    }
    *text = HandOut(BL_KandoriOutput(devices));
    return *text ? 0 : -1;
  } catch (...) {
    return -1;
  }
}

// Goes back to the tracked allocator that HandOut took the block from, so texts from here must not
// be released by other means.
int C_BLDll2::FreeKandori_XML(char* text) {
  MT_Free(text, __FILE__, __LINE__);
  return 0;
}

int C_BLDll2::KandoriPlugIn_Init(const char* basePath) {
  std::string in, out;
  // Both paths are checked before a file is touched, so a bad base path returns -1 without reading
  // the input or writing an answer.
  if (!BL_PlugInFile(basePath, "init_in", &in) || !BL_PlugInFile(basePath, "init_out", &out))
    return -1;
  std::string text;
  int result = BL_ReadPlugInFile(in, &text);
  if (result == 0) {
    char* answer = nullptr;
    result = FromKandori_XML(text.c_str(), 0, &answer);
    // A result of 0 or more comes with a text that is not null, which the conversion to a string
    // relies on.
    if (result >= 0 && BL_WritePlugInFile(out, answer) != 0)
      result = -1;
    FreeKandori_XML(answer);
    if (result >= 0)
      return result;
  }
  // Reached when the input could not be read, the exchange gave no answer or the answer could not
  // be written. The CAD side then gets the fixed error document, and the result keeps the code of
  // the first failure, such as -2 for a missing input file.
  BL_WritePlugInFile(out, kBLKandoriErrorDocument);
  return result;
}

// The way back from KandoriPlugIn_Init: it takes no input file and writes the current room's keyed
// devices to close_out, or the fixed error document when that fails.
int C_BLDll2::KandoriPlugIn_Close(const char* basePath) {
  std::string out;
  if (!BL_PlugInFile(basePath, "close_out", &out))
    return -1;
  char* text = nullptr;
  int result = ToKandori_XML(&text);
  if (result == 0 && BL_WritePlugInFile(out, text) != 0)
    result = -1;
  FreeKandori_XML(text);
  if (result != 0)
    BL_WritePlugInFile(out, kBLKandoriErrorDocument);
  return result;
}

int C_BLDll2::SetDevicePosFromKandori(POINT3D* point, POINT3D* direction, POINT3D* normal) {
  DB_Room* room = CurrentRoom();
  const CDB_Part* part = room ? room->GetCurrentPart() : nullptr;
  if (point == nullptr || direction == nullptr || normal == nullptr || part == nullptr)
    return -1;
  char cls[] = "ASD";
  char code[128];
  BL_CopyText(code, part->Name);
  int count = 0;
  auto* values = static_cast<int16_t*>(Tech_GetAtt(KandoriDb, cls, code, 1110, &count, nullptr, 0));
  if (values == nullptr || count < 1) {
    Tech_ReleaseAtt(values);
    return -1;
  }
  // An index the attribute does not hold gives 0, so a step that depends on that value alone moves
  // nothing. Value 0 is the shape type; the sizes start at 1.
  const auto s = [&](int i) { return i >= 0 && i < count ? static_cast<double>(values[i]) : 0.0; };
  PlaceByShape(*point, *direction, *normal, values[0], count, s);
  // Released only now because s reads from this block while the steps run.
  Tech_ReleaseAtt(values);
  return 0;
}
