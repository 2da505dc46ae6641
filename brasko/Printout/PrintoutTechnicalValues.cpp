// The device values and texts the technical and the summary pages share (see
// PrintoutTechnical-private.h).
#include "Printout/PrintoutTechnical-private.h"

#include "Bl/BLDll.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "Classes/ObjFactory.h"
#include "PLib/NullValues.h"
#include "PPrint.h"

#include <cstring>

namespace printout {

// Works out the device values that several printout pages share and prints them at a given tab, so
// that the pages agree on units, decimals and the dash for an unknown value. The entry's part type
// decides whether a value comes from the room's supply devices or its exhaust device. Both print
// helpers look up the current room again on each call, so an entry must belong to the room that is
// current at that moment.
DB_Room* CurrentRoom(C_BLPrintout& printout) {
  return printout.Owner->Project ? printout.Owner->Project->GetCurrentRoom() : nullptr;
}

void PrintBracketed(C_BLPrintout& printout, int textId, int tab) {
  printout.Job->PrintText(tab, PPRINT_LEFT, "[%s]", printout.TextOf(textId));
}

void PrintAirflowPerDevice(C_BLPrintout& printout, const PRINTOUT_DEVICE_ENTRY& entry, int tab) {
  C_BLDll* bl = printout.Owner;
  DB_Room* room = CurrentRoom(printout);
  double airflow = NULLDOUBLE;
  if (room && entry.partType == TYPEID_EXHDEVICE && room->ExhDevice) {
    // The exhaust device answers in l/s; the column is in the user's unit.
    airflow = bl->Units.ConvertFlow(room->ExhDevice->GetAirflowPerDevice(), BL_UNIT_LS, -1, -1);
  } else if (room && entry.partType == TYPEID_SUPDEVICE && room->SupDevices.size() > 0) {
    // An entered airflow is used as it stands, a computed one is converted from l/s first. The
    // total is divided by all supply devices of the room, not by entry.count: 300 over 4 devices
    // gives 75 for each entry.
    const double total = room->AirflowGiven ? room->AirflowEntered : bl->Units.ConvertFlow(room->Airflow, BL_UNIT_LS, -1, -1);
    if (total != NULLDOUBLE)
      airflow = total / room->SupDevices.size();
  }
  if (airflow == NULLDOUBLE) {
    printout.PrintLine("-", tab);
    return;
  }
  const int unit = bl->Settings.FlowUnit;
  printout.PrintValue(airflow, unit == BL_UNIT_LS || unit == BL_UNIT_CFM ? 0 : 2, tab);
}

void PrintMeasuringPressure(C_BLPrintout& printout, const PRINTOUT_DEVICE_ENTRY& entry, int tab) {
  DB_Room* room = CurrentRoom(printout);
  double pressure = -1;
  if (room && entry.partType == TYPEID_EXHDEVICE && room->ExhDevice) {
    pressure = room->ExhDevice->GetMeasuringPressure();
  } else if (room && entry.partType == TYPEID_SUPDEVICE) {
    if (DB_SupDevice* device = room->SupDevices.FindById(entry.id))
      pressure = device->GetMeasuringPressure();
  }
  // The start value -1 covers a missing room or device; the negated test also turns a NaN into the
  // dash.
  if (!(pressure >= 0)) {
    printout.PrintLine("-", tab);
    return;
  }
  printout.PrintValue(printout.Owner->Units.ConvertPressure(pressure, BL_UNIT_PA, -1, 2), 0, tab);
}

double MaxSoundLevel(DB_Room* room) {
  // The room must not be null, as it is read unchecked.
  return room->GetMaxSoundLevel(room->SupplyDamperMode, room->ExhDevice ? room->ExhDevice->DamperMode : 1);
}

DLG_DEVICE_PROPERTIES ReadDeviceProperties(C_BLPrintout& printout, int partType, const char* productCode) {
  DLG_DEVICE_PROPERTIES record;
  memset(&record, 0, sizeof record);
  printout.Owner->DeviceProperties_ReadVar(&record, partType, productCode);
  printout.Owner->DeviceProperties_FreeVar(&record);
  return record;
}

int EntryCount(const PRINTOUT_DEVICE_ENTRY* entries) {
  int n = 0;
  // An id of 0 marks the end entry; the limit stops the count on a full list.
  while (n < kPrintoutMaxDeviceEntries && entries[n].id != 0)
    ++n;
  return n;
}

}  // namespace printout
