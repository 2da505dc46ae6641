// The technical pages of a room: the project and room blocks, the table of the room's devices
// with airflow, measuring pressure and throw values, pictures of the room model in the chosen
// views, the sound note and the CO2 block.
#include "Printout/PrintoutTechnical-private.h"

#include "Bl/BLDll.h"
#include "Classes/DBExhDevice.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "Classes/ObjFactory.h"
#include "PLib/StorageIO.h"
#include "PPrint.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The model views in the order they are printed: the view flag, the view direction of the
// model drawing and the title.
struct ModelView {
  int flag;
  int direction;
  int title;
};
constexpr ModelView kModelViews[] = {
    {1, 5, 10009},   // plan, seen from above
    {2, 3, 10010},
    {4, 1, 10012},
    {8, 4, 10013},
    {16, 2, 10011},
};

// The model is drawn in the hidden-line mode, in colour, at 1620 x 900 pixels and placed
// 180 mm x 100 mm wide.
constexpr int kModelDrawMode = 99300;
constexpr int kModelColourMode = 99201;
constexpr int kModelPixelsX = 1620, kModelPixelsY = 900;
constexpr int kModelWidth = 1800, kModelHeight = 1000;

// Throw and near-zone values are given at this end velocity (m/s).
constexpr double kTableEndVelocity = 0.2;

// The room's current part, to be made current again after the table and the views.
class CurrentPartKeeper {
public:
  explicit CurrentPartKeeper(C_BLPrintout& printout) : printout_(printout) {
    DB_Room* room = printout::CurrentRoom(printout);
    id_ = room && room->GetCurrentPart() ? room->GetCurrentPart()->GetId() : 0;
  }
  void Restore() {
    if (id_ != 0) {
      printout_.Owner->SetCurrentPart(id_);
    } else if (DB_Room* room = printout::CurrentRoom(printout_)) {
      room->SetCurrentPart(nullptr);
    }
  }

private:
  C_BLPrintout& printout_;
  int32_t id_ = 0;
};

}  // namespace

int C_BLPrintout::PrintTechnicalPages() {
  PrintProjectBlock();
  PrintRoomBlock();
  CheckPageLimit();
  if (Stop)
    return 0;
  const int result = PrintDeviceTableAndViews();
  CheckPageLimit();
  if (Stop)
    return result;
  if (result >= 0) {
    PrintCO2Diagram();
    CheckPageLimit();
  }
  return result < 0 ? result : 0;
}

int C_BLPrintout::PrintDeviceTableAndViews() {
  DB_Room* room = printout::CurrentRoom(*this);
  const bool table = (ContentsFlags & PRINTOUT_DEVICE_TABLE) != 0;
  if (room == nullptr || (ViewFlags == 0 && !table))
    return 0;
  const bool mixing = room->Principle == PRINCIPLE_MIXING;

  PrintSectionTitle(TextOf(82701));
  std::vector<PRINTOUT_DEVICE_ENTRY> entries(kPrintoutMaxDeviceEntries + 1);
  if (BuildDeviceList(entries.data()) == 0) {
    Job->NewLine(1);
    PrintLine(" ", 0);
    Job->NewLine(1);
    PrintLine(TextOf(30079), 0);
    return 0;
  }

  CurrentPartKeeper currentPart(*this);
  if (table) {
    Job->NewLine(1);
    PrintLine(" ", 0);
    Job->NewLine(1);
    PrintLine(TextOf(30085), 0);
    PrintLine(TextOf(30086), 8);
    Job->NewLine(1);
    PrintLine(TextOf(30087), 8);
    PrintLine(TextOf(55002), 16);
    PrintLine(TextOf(30088), 24);
    PrintLine(TextOf(82724), 32);
    if (mixing)
      PrintLine(TextOf(30103), 40);
    Job->NewLine(1);

    const int previousFont = Job->SetFont(Fonts[PRINTOUT_FONT_7]);
    printout::PrintBracketed(*this, Owner->Settings.FlowUnit, 16);
    printout::PrintBracketed(*this, Owner->Settings.PressureUnit, 24);
    if (mixing) {
      printout::PrintBracketed(*this, 30096, 32);
      printout::PrintBracketed(*this, 30001, 40);
    } else {
      const std::string metre = TextOf(30001);
      Job->PrintText(32, PPRINT_LEFT, "%s [%s]", TextOf(80133), metre.c_str());
      Job->PrintText(40, PPRINT_LEFT, "%s [%s]", TextOf(80217), metre.c_str());
    }
    Job->SetFont(previousFont);
    Job->NewLine(1);
    PrintRule(1, 0, TabTable[48], 0);

    const int count = printout::EntryCount(entries.data());
    for (int i = 0; i < count; ++i) {
      const PRINTOUT_DEVICE_ENTRY& entry = entries[static_cast<size_t>(i)];
      const bool exhaust = entry.partType == TYPEID_EXHDEVICE;
      Owner->SetCurrentPart(entry.id);
      const DLG_DEVICE_PROPERTIES record = printout::ReadDeviceProperties(*this, 0, "");
      PrintValue(i + 1, 0, 0);
      PrintDeviceHeading(8, 1, record, false, exhaust);
      Job->NewLine(1);
      PrintValue(entry.count, 0, 8);
      printout::PrintAirflowPerDevice(*this, entry, 16);
      printout::PrintMeasuringPressure(*this, entry, 24);
      DB_SupDevice* device = exhaust ? nullptr : room->SupDevices.FindById(entry.id);
      if (device && mixing) {
        char velocity[256] = {};
        device->GetOccupiedZoneVelocityText(velocity, sizeof velocity);
        PrintLine(velocity, 32);
        const double throwLength = device->GetThrowLengthInDirection(DIR_PLUS_X, kTableEndVelocity);
        if (throwLength >= 0)
          PrintValue(throwLength, 2, 40);
        else
          PrintLine("-", 40);
      } else if (device) {
        const double alongX = device->GetNearZoneLengthX(kTableEndVelocity);
        const double along = device->GetNearZoneLength(kTableEndVelocity);
        if (alongX >= 0)
          PrintValue(alongX, 2, 32);
        if (along >= 0)
          PrintValue(along, 2, 40);
      }
      Job->NewLine(1);
      PrintRule(1, 0, TabTable[48], 2);
    }
    currentPart.Restore();
    if (Stop)
      return 0;
  }

  // Model views; without any the sound note is left out too.
  if (ViewFlags == 0)
    return 0;
  for (const ModelView& view : kModelViews) {
    if ((ViewFlags & view.flag) == 0)
      continue;
    if (Job->GetLinesLeft() < (OutputKind == PPRINTER_RTF ? 39 : 32))
      Job->NewPage();
    Job->NewLine(1);
    PrintLine(TextOf(view.title), 0);
    Job->NewLine(1);
    room->SetCurrentPart(nullptr);  // no device drawn as selected

    char name[128];
    snprintf(name, sizeof name, "ZeforaWeb_Print_DrawModel_%d%s", PictureCounter++, ".png");
    if (StorageIO* picture = StorageIO::Get(STORAGE_IO_MEMORY)) {
      if (picture->Open(name, STORAGE_IO_WRITE) == 0) {
        RECT rect{0, 0, kModelPixelsX, kModelPixelsY};
        if (Owner->DrawModel(nullptr, nullptr, nullptr, picture, &rect, 0, view.direction, kModelDrawMode,
                             kModelColourMode) >= 0)
          Job->PrintImage(0, picture, kModelWidth, kModelHeight, false);
        picture->Close();
      }
      delete picture;
    }
    Job->NewLine(1);
  }
  currentPart.Restore();
  if (Stop)
    return 0;

  // The sound note: the room's highest sound level by the supply dampers' position, the end
  // velocity the isovels show, and how the exhaust dampers stand.
  if (Job->GetLinesLeft() < (OutputKind == PPRINTER_RTF ? 5 : 4))
    Job->NewPage();
  char level[64];
  snprintf(level, sizeof level, "%0.0f", printout::MaxSoundLevel(room));
  const std::string filter = TextOf(Owner->Settings.SoundFilter);
  const int damper = room->SupplyDamperMode;
  std::string note;
  if (damper >= 1 && damper <= 3) {
    const char* text = nullptr;
    if (mixing) {
      text = Owner->GetStrParam(89204 + damper, "%s%s", level, filter.c_str());
    } else {
      const int supplyDevices = room->SupDevices.size();
      const double distance = supplyDevices > 0 && room->Airflow / supplyDevices > 70 ? 2 : 1;
      text = Owner->GetStrParam(89207 + damper, "%s%s%0.1f ", level, filter.c_str(), distance);
    }
    if (text)
      note = text;
  }
  const std::string velocityUnit = TextOf(30096);
  if (const char* isovels = Owner->GetStrParam(30093, "%0.2f%s", room->BubbleEndVelocity, velocityUnit.c_str()))
    note += std::string(" ") + isovels;
  PrintWrappedLines(note.c_str(), 0, 52);
  Job->NewLine(1);

  if (room->IncludeExhaust && room->ExhDevice) {
    const int mode = room->ExhDevice->DamperMode;
    std::string exhaust = mode >= 1 && mode <= 3 ? std::string(TextOf(89199 + mode)) : std::string();
    if (exhaust.size() > 1023)
      exhaust.resize(1023);
    PrintWrappedLines(exhaust.c_str(), 0, 52);
  }
  return 0;
}
