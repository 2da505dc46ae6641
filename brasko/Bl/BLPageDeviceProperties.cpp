// The device-properties dialog: the cascading choice of throw, device type and size of a supply or
// exhaust device, and what the dialog shows of the chosen product: its picture and dimension
// drawing, its dimensions, its sound corrections and relative spectrum, its placement and a
// warning when the airflow per device lies outside the product's flow data.
#include "Bl/internal/BLDll2.h"

#include "Bl/BLText.h"
#include "Bl/internal/BLPaths.h"
#include "Calculation/DeviceCalc.h"
#include "Calculation/SoundFilters.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "Classes/ObjFactory.h"
#include "PLib/NullValues.h"
#include "PTech/PTech.h"
#include "zrcalc.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The dimension labels of attribute 1602, in order; 0 marks the two diameters named by text 10034.
const char* const kDimensionLabels[19] = {"   A", "   B", "   C", nullptr, nullptr, "   E", "   F",
                                          "   G", "   H", "    I", "   J", "   K", "   L", "   M",
                                          "   N", "   O", "   P", "   Q", "   R"};

// A file name from the database names a file inside its folder: no absolute name, no drive, no
// step out of the folder.
bool StaysInFolder(const char* name) {
  // An empty name is refused too; that is what the caller holds when the database wrote nothing
  // into its buffer.
  return name != nullptr && name[0] != '\0' && name[0] != '/' && name[0] != '\\' && strchr(name, ':') == nullptr &&
         !BL_PathClimbs(name);
}

// Opening the file for reading shows that it exists and can be read now, so that the caller can
// keep its default picture otherwise.
bool Readable(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  CloseHandle(file);
  return true;
}

std::string InFolder(const char* programDir, const char* folder, const char* name) {
  return std::string(programDir) + "\\" + folder + "\\" + name;
}

}  // namespace

// Starts the record afresh and finds the product to show. A partType of 0 means that the room's
// current part decides.
int C_BLDll2::DeviceProperties_ReadVar(DLG_DEVICE_PROPERTIES* data, int partType, const char* productCode) {
  if (data == nullptr)
    return -1;
  // These two fields are input from the caller and have to survive the clearing. The list pointers
  // are dropped without being freed, so lists still held by the record must be released before
  // this call.
  const int principle = data->principle;
  const int devicesForAirflow = data->devicesForAirflow;
  memset(data, 0, sizeof(*data));
  data->principle = principle;
  data->devicesForAirflow = devicesForAirflow;
  // -1 stands for nothing chosen yet; DeviceProperties_UpdateVar then derives the throw from the
  // product code.
  data->device = -1;
  data->product = -1;
  data->partType = partType;
  if (productCode && productCode[0])
    BL_CopyText(data->productCode, productCode);

  DB_Room* room = CurrentRoom();
  if (room && partType == 0) {
    const CDB_Part* current = room->GetCurrentPart();
    // The type id is checked before the cast to DB_SupDevice. Any other kind of part leaves
    // partType at 0, which ends in -1 below.
    if (current && current->TypeID == TYPEID_SUPDEVICE) {
      BL_CopyText(data->productCode, current->Name);
      data->partType = TYPEID_SUPDEVICE;
      data->throwCode = static_cast<const DB_SupDevice*>(current)->Kind;
    } else if (current && current->TypeID == TYPEID_EXHDEVICE) {
      BL_CopyText(data->productCode, current->Name);
      data->partType = TYPEID_EXHDEVICE;
    }
    data->principle = room->Principle;
  }
  if (room && partType == TYPEID_EXHDEVICE) {
    // A product code given by the caller takes precedence over the room's own exhaust device.
    if (room->ExhDevice && data->productCode[0] == '\0')
      BL_CopyText(data->productCode, room->ExhDevice->Name);
    data->principle = room->Principle;
  }
  if (room && data->principle == 0)
    data->principle = room->Principle;
  if (data->partType == 0)
    return -1;
  return DeviceProperties_UpdateVar(data);
}

// Rebuilds the lists and product details from the choices in the record. It frees the previous
// lists itself, so it can be called again on the same record after a choice has changed.
int C_BLDll2::DeviceProperties_UpdateVar(DLG_DEVICE_PROPERTIES* data) {
  if (data == nullptr)
    return -1;
  const bool exhaust = data->partType == TYPEID_EXHDEVICE;
  char deviceClass[8], productClass[8];
  BL_CopyText(deviceClass, exhaust ? "clE" : "clD");
  BL_CopyText(productClass, exhaust ? "AED" : "ASD");
  char code[128];
  // A working copy: it starts as the record's code and is replaced by the code of the chosen
  // product.
  BL_CopyText(code, data->productCode);

  // With no throw or device chosen, the throw code is read from the product itself, and the device
  // is reset so that an id from an earlier choice is not carried on.
  if ((data->throwCode == 0 || data->device == -1) && code[0]) {
    data->throwCode = Tech_GetIntAtt(TechDb, deviceClass, code, 1101, 0);
    data->device = -1;
  }

  DeviceProperties_FreeVar(data);
  // Helper lists for this call; the record keeps the throws, device names and sizes.
  DLG_COMBO_ITEM* ids = nullptr;
  DLG_COMBO_ITEM* codes = nullptr;
  BL_PRODUCT_LISTS lists;
  lists.deviceClass = deviceClass;
  lists.productClass = productClass;
  lists.principle = data->principle;
  // The choices are passed by address, so GetProductLists can change them; product is read again
  // after the call.
  lists.throws = &data->throws, lists.throwCode = &data->throwCode, lists.throwMustMatch = true;
  lists.deviceIds = &ids, lists.device = &data->device, lists.deviceMustMatch = true;
  lists.deviceNames = &data->devices;
  lists.products = &codes, lists.product = &data->product, lists.productCode = code;
  lists.productNames = &data->sizes;
  GetProductLists(lists);

  // Cleared first, so that nothing of the previous product remains when no product is chosen or
  // the new one lacks an attribute.
  memset(data->drawing, 0, sizeof(data->drawing));
  memset(data->picture, 0, sizeof(data->picture));
  memset(data->dimensions, 0, sizeof(data->dimensions));
  memset(data->soundCorrections, 0, sizeof(data->soundCorrections));
  memset(data->relativeSpectrum, 0, sizeof(data->relativeSpectrum));
  memset(data->placementText, 0, sizeof(data->placementText));
  memset(data->flowWarning, 0, sizeof(data->flowWarning));
  // The empty pictures are the defaults; the product's own files replace them further down if they
  // can be read.
  BL_CopyText(data->picture, InFolder(Settings.ProgramDir, "Pictures", "Empty.bmp").c_str());
  BL_CopyText(data->drawing, InFolder(Settings.ProgramDir, "Drawings", "Empty.bmp").c_str());

  // The item's text is the product code. Without a match the record keeps its code, and the
  // attenuation and flow check below still use it.
  const DLG_COMBO_ITEM* chosen = ComboData_FindValue(codes, data->product);
  if (chosen) {
    BL_CopyText(data->productCode, chosen->text);
    BL_CopyText(code, chosen->text);
    const auto file = [&](int attid, const char* folder, char* out, size_t size) {
      // One byte more than the 128 offered to the database, so the name stays terminated even when
      // all of them are filled.
      char name[129] = {};
      int count = 0;
      Tech_GetAtt(TechDb, productClass, code, attid, &count, name, 128);
      if (!StaysInFolder(name))
        return;
      const std::string path = InFolder(Settings.ProgramDir, folder, name);
      // A path that does not fit is dropped rather than cut short, because a shortened path would
      // name another file.
      if (path.size() < size && Readable(path))
        BL_CopyText(out, size, path.c_str());
    };
    file(1501, "Pictures", data->picture, sizeof(data->picture));
    file(1502, "Drawings", data->drawing, sizeof(data->drawing));

    // Entries the database does not fill stay 0, and zero dimensions are left out of the text.
    float dimensions[19] = {};
    int count = 0;
    Tech_GetAtt(TechDb, productClass, code, 1602, &count, dimensions, sizeof(dimensions));
    std::string text;
    const char* diameter = GetStrParam(10034, nullptr);
    const std::string diameterText = diameter ? diameter : "";
    for (int i = 0; i < 19; i++) {
      if (dimensions[i] == 0)
        continue;
      char label[160];
      // The labels missing from the table are at index 3 and 4, which become the diameter text
      // followed by "d" and "D". A first dimension of 250 gives "   A =  250;".
      if (kDimensionLabels[i])
        BL_CopyText(label, kDimensionLabels[i]);
      else
        snprintf(label, sizeof(label), i == 3 ? "%sd" : "%sD", diameterText.c_str());
      char entry[256];
      snprintf(entry, sizeof(entry), "%s = %4.0f;", label, dimensions[i]);
      text += entry;
    }
    BL_CopyText(data->dimensions, text.c_str());

    // Sound: the product's band corrections, and its first sound row relative to its total.
    zrflowdatatype flow = {};
    if (LoadFlowData(KandoriDb, code, productClass, &flow) == 0) {
      float corrections[8] = {};
      zrca_dlw(&flow, 0, 0, corrections);
      // The conversion cuts towards zero, so -2.7 becomes -2; the relative spectrum below is
      // rounded down instead.
      for (int band = 0; band < 8; band++)
        data->soundCorrections[band] = static_cast<int>(corrections[band]);
    }
    // Sound rows are 16 bytes each (airflow, pressure, eight levels): the first is read into a
    // row of its own size, whatever the database holds, and used only when one is there.
    unsigned char row[16] = {};
    count = 0;
    if (Tech_GetAtt(KandoriDb, productClass, code, 1653, &count, row, sizeof(row)) != nullptr && count >= 1) {
      double levels[kSoundBands];
      const double* weighting = GetAWeighting();
      // The eight levels are unsigned bytes that start at offset 8 of the row.
      for (int band = 0; band < kSoundBands; band++)
        levels[band] = row[8 + band] + weighting[band];
      SpectrumSubtract(levels, 4);
      const double total = SpectrumTotal(levels);
      for (int band = 0; band < kSoundBands; band++)
        data->relativeSpectrum[band] = static_cast<int>(std::floor(levels[band] - total));
    }

    DLG_COMBO_ITEM position;
    const int positionCode = Tech_GetIntAtt(TechDb, deviceClass, code, 1201, 0);
    // ComboData_GetItem returns 0 for an unknown position too, so the text id decides whether
    // there is a placement to name.
    if (ComboData_GetItem(&position, TechDb, "DevicePositions", positionCode) == 0 && position.textId != 0) {
      const char* placement = GetStrParam(10033, nullptr);
      BL_CopyText(data->placementText, (std::string(placement ? placement : "") + " " + position.text).c_str());
    }
  }
  // The chosen item lies in the codes list and must not be used from here on; its text has been
  // copied already.
  ComboData_FreeVar(&ids);
  ComboData_FreeVar(&codes);

  DB_Room* room = CurrentRoom();
  // Stays NULLDOUBLE when there is no room, or when a supply room has no airflow set.
  double airflow = NULLDOUBLE;
  if (room && !exhaust && room->Airflow != NULLDOUBLE) {
    // -1 counts one device more than the room has, a positive number is taken as it is, and
    // otherwise the present devices count. With 3 devices and an airflow of 200, -1 gives 50 per
    // device; a count of 0 is treated as 1.
    int n = data->devicesForAirflow == -1 ? room->SupDevices.size() + 1
            : data->devicesForAirflow > 0 ? data->devicesForAirflow
                                          : room->SupDevices.size();
    airflow = room->Airflow / (n == 0 ? 1 : n);
  } else if (room && exhaust) {
    const int n = room->ExhaustCount == 0 ? 1 : room->ExhaustCount;
    airflow = Units.ConvertFlow(room->ExhaustAirflow / n, -1, BL_UNIT_LS, -1);
  }
  // Filling the dialog also changes the room: the attenuation of the product shown is written into
  // it, or 0 when the database has none.
  data->roomAttenuation = Tech_GetFloatAtt(TechDb, deviceClass, code, 1429, 0);
  if (room)
    room->RoomAttenuation = data->roomAttenuation;
  if (code[0])
    CheckFlowDataRange(this, KandoriDb, code, productClass, airflow, data->flowWarning, sizeof(data->flowWarning));
  return 0;
}

// Releases the three lists and leaves their pointers null; the other fields keep their values.
int C_BLDll2::DeviceProperties_FreeVar(DLG_DEVICE_PROPERTIES* data) {
  if (data == nullptr)
    return 0;
  for (DLG_COMBO_ITEM** list : {&data->throws, &data->devices, &data->sizes})
    ComboData_FreeVar(list);
  return 0;
}
