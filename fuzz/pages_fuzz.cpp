// Fuzz target of the page records a front end hands in (the web link passes its caller's records
// through unchanged): the first byte picks a page, the rest fills its record byte for byte, with
// the list and array pointers null as a caller that freed its record leaves them. Each page's
// update and write must answer one of their results, end the texts they write within their
// fields, and the free must release what they built; the room then holds a device and an
// obstacle again for the next input.
#include "fuzz_files.h"

#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"
#include "PLib/PDebug.h"

#include <cstdint>
#include <cstring>

namespace {

C_BLDll* Instance() {
  static C_BLDll* bl = [] {
    C_BLDll* made = C_BLDll::Create(BL_MODE_WEB, (fuzzfiles::Scratch() + "/settings.bin").c_str());
    fuzzfiles::Require(made != nullptr, "the interface object is created");
    made->Init();
    PDebug::Settings->FatalMode = PDebug::Settings->ErrorMode = LOGMODE_SILENT;
    PDebug::Settings->WarningMode = PDebug::Settings->MessageMode = LOGMODE_SILENT;
    return made;
  }();
  return bl;
}

template <class T>
void Fill(T* record, const uint8_t* data, size_t size) {
  memset(static_cast<void*>(record), 0, sizeof(T));
  memcpy(static_cast<void*>(record), data, size < sizeof(T) ? size : sizeof(T));
}

template <size_t N>
bool Ends(const char (&field)[N]) {
  return memchr(field, 0, N) != nullptr;
}

void NoLists(DLG_ROOM_DESCRIPTION* r) {
  r->roomTypes = r->activities = r->absorptions = r->soundLevels = r->damperModes = r->endVelocities = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  C_BLDll* bl = Instance();
  fuzzfiles::Require(bl->NewProject() == 0, "a new project is made");
  bl->AddDevice(210, "TSD-300");
  bl->AddObstacle();
  bl->AddDevice(210, "TWG-300x100");
  const uint8_t page = data[0] % 10;
  data++, size--;
  switch (page) {
    case 0: {
      DLG_PROJECT_INFORMATION r;
      Fill(&r, data, size);
      fuzzfiles::Require(bl->ProjectInformation_WriteVar(&r) == 0, "the project page is stored");
      break;
    }
    case 1: {
      DLG_ROOM_DESCRIPTION r;
      Fill(&r, data, size);
      NoLists(&r);
      const int result = bl->RoomDescription_UpdateVar(&r);
      fuzzfiles::Require((result == 0 || result == -1) && Ends(r.message), "the room page is checked");
      bl->RoomDescription_WriteVar(&r);
      bl->RoomDescription_FreeVar(&r);
      break;
    }
    case 2: {
      DLG_VENTILATION r;
      Fill(&r, data, size);
      const int result = bl->Ventilation_UpdateVar(&r);
      fuzzfiles::Require(result >= -1 && result <= 1 && Ends(r.message), "the ventilation page is checked");
      break;
    }
    case 3: {
      DLG_EXHAUST_DEVICE r;
      Fill(&r, data, size);
      r.damperModes = nullptr;
      const int result = bl->ExhaustDevice_UpdateVar(&r);
      fuzzfiles::Require((result == 0 || result == -1) && Ends(r.message) && Ends(r.soundText),
                         "the exhaust page is checked");
      bl->ExhaustDevice_FreeVar(&r);
      break;
    }
    case 4: {
      DLG_DEVICE_PROPERTIES r;
      Fill(&r, data, size);
      r.throws = r.devices = r.sizes = nullptr;
      r.productCode[sizeof(r.productCode) - 1] = 0;
      fuzzfiles::Require(bl->DeviceProperties_UpdateVar(&r) == 0 && Ends(r.placementText) && Ends(r.flowWarning),
                         "the device properties are read");
      bl->DeviceProperties_FreeVar(&r);
      break;
    }
    case 5: {
      DLG_ISOVEL_VIEW r;
      Fill(&r, data, size);
      r.devices = r.endVelocities = nullptr;
      fuzzfiles::Require(bl->IsovelView_WriteVar(&r) == 0, "the isovel page is stored");
      fuzzfiles::Require(bl->IsovelView_ReadVar(&r) == 0 && Ends(r.warning), "the isovel page is read");
      bl->IsovelView_FreeVar(&r);
      break;
    }
    case 6:
    case 7: {
      DLG_DEVICE_PLACEMENT r;
      Fill(&r, data, size);
      if (page == 7)
        bl->SetCurrentPart(2);  // the obstacle
      const int result = bl->PlaceDevice_UpdateVar(&r);
      fuzzfiles::Require((result == 0 || result == -1) && Ends(r.message), "the placement is checked");
      const int stored = bl->PlaceDevice_WriteVar(&r);
      fuzzfiles::Require(stored == 0 || stored == -1, "the placement is stored or refused");
      break;
    }
    case 8: {
      DLG_AUTOMATIC_SELECTION r;
      Fill(&r, data, size);
      r.positions = r.throws = r.groups = r.deviceNames = r.deviceIds = r.dampers = nullptr;
      const int result = bl->AutomaticDeviceSelection_UpdateVar(&r);
      fuzzfiles::Require(result == 0 || result == 20049 || result == 20050, "the selection is checked");
      bl->AutomaticDeviceSelection_WriteVar(&r);
      bl->AutomaticDeviceSelection_FreeVar(&r);
      break;
    }
    default: {
      DLG_PROGRAM_SETTINGS r;
      Fill(&r, data, size);
      r.languages = r.fonts = r.flowUnits = r.soundFilters = nullptr;
      fuzzfiles::Require(bl->Settings_UpdateVar(&r) == 0, "the settings page is built");
      bl->Settings_FreeVar(&r);
      DLG_PRINT_ROOM room;
      Fill(&room, data, size);
      bl->Print_GetCurrentRoom(&room);
      bl->Print_SetCurrentRoom(&room);
      break;
    }
  }
  return 0;
}
