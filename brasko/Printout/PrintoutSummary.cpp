// The summary pages that close a project printout: per room its cooling power and highest sound
// level, and a row per product of the room with its airflow per device and measuring pressure.
#include "Printout/PrintoutTechnical-private.h"

#include "Bl/BLDll.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/ObjFactory.h"
#include "PLib/NullValues.h"
#include "PPrint.h"

#include <vector>

// Prints the current room's summary, preceded on request by the project's first info text.
// PrintRoomSummary builds the device list, makes sure the page has space, then prints column
// titles, one row for the room and a heading and value line per list entry. Everything goes to the
// shared print job in reading order, so a moved NewLine shifts all that follows. The -1 for a
// missing room or an empty list is dropped here, and the caller gets 0.
int C_BLPrintout::PrintSummaryPage(bool first) {
  if (first && Owner->Project) {
    Job->NewLine(1);
    PrintLabelledText(TextOf(80209), Owner->Project->Info[0], true);
  }
  Job->NewLine(1);
  PrintLine(" ", 0);
  Job->NewLine(1);
  PrintRoomSummary();
  return 0;
}

int C_BLPrintout::PrintRoomSummary() {
  DB_Room* room = printout::CurrentRoom(*this);
  if (room == nullptr)
    return -1;
  // One slot more than the maximum, because BuildDeviceList writes a zeroed end entry even after a
  // full list.
  std::vector<PRINTOUT_DEVICE_ENTRY> entries(kPrintoutMaxDeviceEntries + 1);
  BuildDeviceList(entries.data());
  const int n = printout::EntryCount(entries.data());

  // The room's section stays on one page; RTF lines run taller.
  const double lines = n * 2.5 + 5.5;
  // Four entries need 4 * 2.5 + 5.5 = 15.5, cut to 15 lines; for RTF 15.5 * 1.3 = 20.15, cut to
  // 20.
  if (Job->GetLinesLeft() < static_cast<int>(OutputKind == PPRINTER_RTF ? lines * 1.3 : lines))
    Job->NewPage();

  PrintLine(TextOf(30085), 0);
  PrintLine(TextOf(30086), 4);
  Job->NewLine(1);
  PrintLine(TextOf(30087), 4);
  PrintLine(TextOf(30006), 16);
  PrintLine(TextOf(30088), 26);
  PrintLine(TextOf(81031), 36);
  PrintLine(TextOf(80136), 46);
  Job->NewLine(1);
  const int previousFont = Job->SetFont(Fonts[PRINTOUT_FONT_7]);
  printout::PrintBracketed(*this, Owner->Settings.FlowUnit, 16);
  printout::PrintBracketed(*this, Owner->Settings.PressureUnit, 26);
  printout::PrintBracketed(*this, 30024, 36);
  printout::PrintBracketed(*this, Owner->Settings.SoundFilter, 46);
  Job->SetFont(previousFont);
  Job->NewLine(1);
  PrintRule(1, 0, 999999, 0);

  const int nameFont = Job->SetFont(Fonts[PRINTOUT_FONT_9_BOLD]);
  Job->PrintText(4, PPRINT_LEFT, "\"%s\"", room->RoomName[0] ? room->RoomName : "---");
  Job->SetFont(nameFont);
  const double cooling = room->CoolingGiven ? room->CoolingEntered : room->Cooling;
  if (cooling == NULLDOUBLE)
    PrintLine("-", 36);
  else
    PrintValue(cooling, 0, 36);
  const double level = printout::MaxSoundLevel(room);
  if (level < 0)
    PrintLine("-", 46);
  else
    Job->PrintText(46, PPRINT_LEFT, "%0.0f", level);
  Job->NewLine(1);

  if (n == 0) {
    PrintLine(TextOf(30079), 4);
    return -1;
  }
  for (int i = 0; i < n; ++i) {
    const PRINTOUT_DEVICE_ENTRY& entry = entries[static_cast<size_t>(i)];
    PrintRule(1, 0, 999999, 2);
    // Reading by type and code leaves the room's current part alone, so nothing has to be restored
    // after the loop.
    const DLG_DEVICE_PROPERTIES record = printout::ReadDeviceProperties(*this, entry.partType, entry.productCode);
    PrintValue(i + 1, 0, 0);
    // A count of 1 keeps the number of pieces out of the heading; the real count stands on the
    // next line.
    PrintDeviceHeading(4, 1, record, false, entry.partType == TYPEID_EXHDEVICE);
    Job->NewLine(1);
    PrintValue(entry.count, 0, 4);
    printout::PrintAirflowPerDevice(*this, entry, 16);
    printout::PrintMeasuringPressure(*this, entry, 26);
    Job->NewLine(1);
    if (CheckPageLimit())
      break;
  }
  PrintRule(1, 0, 999999, 2);
  return 0;
}
