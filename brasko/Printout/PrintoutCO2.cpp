// The CO2 block of a room's technical pages: the carbon-dioxide build-up diagram of the current
// room as a picture, and one sentence with the room's CO2 figures.
#include "Printout/PrintoutTechnical-private.h"

#include "Bl/BLDll.h"
#include "Classes/DBRoom.h"
#include "PLib/NullValues.h"
#include "PLib/StorageIO.h"
#include "PPrint.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Rendered at 2660 x 1400 pixels, placed 133 mm x 70 mm wide.
constexpr int kCO2PixelsX = 2660, kCO2PixelsY = 1400;
constexpr int kCO2Width = 1330, kCO2Height = 700;

// A figure of the sentence, or "-" for one the room cannot give.
std::string Figure(double value) {
  if (value == NULLDOUBLE || !std::isfinite(value))
    return "-";
  char text[64];
  snprintf(text, sizeof text, "%0.0f", value);
  return text;
}

}  // namespace

int C_BLPrintout::PrintCO2Diagram() {
  DB_Room* room = printout::CurrentRoom(*this);
  if ((ContentsFlags & PRINTOUT_CO2_DIAGRAM) == 0 || room == nullptr)
    return 0;

  if (Job->GetLinesLeft() < 22) {
    Job->NewPage();
  } else {
    Job->NewLine(1);
    Job->NewLine(1);
  }
  if (Job->GetLinesLeft() < 20)
    Job->NewPage();
  PrintSectionTitle(TextOf(82734));
  Job->NewLine(1);

  char name[128];
  snprintf(name, sizeof name, "ZeforaWeb_Print_DrawCO2Diagram_%d%s", PictureCounter++, ".png");
  if (StorageIO* picture = StorageIO::Get(STORAGE_IO_MEMORY)) {
    if (picture->Open(name, STORAGE_IO_WRITE) == 0) {
      if (Owner->DrawCO2Diagram(nullptr, picture, 0, 0, kCO2PixelsX, kCO2PixelsY) >= 0)
        Job->PrintImage(0, picture, kCO2Width, kCO2Height, false);
      picture->Close();
    }
    delete picture;
  }
  Job->NewLine(1);

  // The persons, their CO2 production, the steady-state concentration and the time to 95 % of
  // it (as 0.95 of the room's 95 % time, in whole hours and minutes).
  room->GetCO2Production();  // settles the production per person the calculation uses
  const double production =
      room->CO2PerPerson == NULLDOUBLE ? NULLDOUBLE : room->Persons * room->CO2PerPerson;
  std::string hours = "-", minutes = "-";
  const double time = room->TimeTo95CO2;
  if (time != NULLDOUBLE && time >= 0 && time < 1e12) {
    const long long t = static_cast<long long>(0.95 * time);
    hours = std::to_string(t / 3600);
    minutes = std::to_string(t % 3600 / 60);
  }
  const std::string persons = std::to_string(room->Persons);
  const std::string steady = Figure(room->CO2Steady);
  const std::string produced = Figure(production);
  const char* sentence = Owner->GetStrParam(82735, "%s%s%s%s%s", persons.c_str(), produced.c_str(), steady.c_str(),
                                            hours.c_str(), minutes.c_str());
  PrintWrappedLines(sentence ? sentence : "", 0, 52);
  Job->NewLine(1);
  return 0;
}
