// Small pieces shared by the technical and the summary pages of the printout: the device values
// of a device-list entry (airflow per device, measuring pressure) and the room's highest sound
// level, each as those pages print them.
#pragma once

#include "Printout/BLPrintout.h"

class DB_Room;

namespace printout {

// The current room of the owner's project, or null.
DB_Room* CurrentRoom(C_BLPrintout& printout);
// "[text]" of textId at the tab.
void PrintBracketed(C_BLPrintout& printout, int textId, int tab);
// The airflow of one device of the entry in the user's airflow unit: a supply entry shares the
// room's airflow (entered, else computed) among the room's supply devices, an exhaust entry takes
// the exhaust device's own; 0 decimals for l/s and cfm, else 2; "-" when it is not known.
void PrintAirflowPerDevice(C_BLPrintout& printout, const PRINTOUT_DEVICE_ENTRY& entry, int tab);
// The pressure at the measuring point of the entry's device in the user's pressure unit, no
// decimals; "-" when it cannot be computed.
void PrintMeasuringPressure(C_BLPrintout& printout, const PRINTOUT_DEVICE_ENTRY& entry, int tab);
// The room's highest sound level with its supply damper position and the exhaust device's damper
// mode (1 without an exhaust device).
double MaxSoundLevel(DB_Room* room);
// Reads the device-properties record of a part type and product code (0 and empty: the current
// part) with the room's principle, and releases what the read allocated; the values stay.
DLG_DEVICE_PROPERTIES ReadDeviceProperties(C_BLPrintout& printout, int partType, const char* productCode);
// The number of entries of a device list (up to its end entry).
int EntryCount(const PRINTOUT_DEVICE_ENTRY* entries);

}  // namespace printout
