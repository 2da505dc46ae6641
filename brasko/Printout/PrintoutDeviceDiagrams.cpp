// The diagram block of a device section: the product's pressure-drop and sound diagram and its
// throw-length diagram, rendered into in-memory PNG pictures and placed in one drawing area, with
// a legend of the diagram's colours and the room's attenuation beside the first diagram.
#include "Printout/BLPrintout.h"

#include "Bl/BLDll.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "PLib/StorageIO.h"
#include "PPrint.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Pictures are rendered at twice the size they are placed at, so they stay sharp in print.
constexpr int kRenderWidth = 1512;
constexpr int kRenderHeight = 1080;
constexpr int kPlacedWidth = 756;
constexpr int kPlacedHeight = 540;
// The throw-length diagram stands below the pressure-drop diagram, this far apart.
constexpr int kDiagramGap = 26;
constexpr int kLegendWidth = 120;
constexpr int kLegendHeight = 50;

// A rendered picture: an in-memory stream opened under the picture's name, which only labels it
// (its ".png" makes the diagram save a PNG and the job read one); nothing reaches the disk.
struct RenderedPicture {
  std::unique_ptr<StorageIO> stream;
  bool drawn = false;

  RenderedPicture(const char* kind, int number) : stream(StorageIO::Get(STORAGE_IO_MEMORY)) {
    char name[128];
    snprintf(name, sizeof(name), "ZeforaWeb_Print_%s_%d%s", kind, number, ".png");
    if (stream && stream->Open(name, STORAGE_IO_WRITE) != 0)
      stream.reset();
  }
  ~RenderedPicture() {
    if (stream)
      stream->Close();
  }
  RenderedPicture(const RenderedPicture&) = delete;
  RenderedPicture& operator=(const RenderedPicture&) = delete;
};

std::string PicturePath(const C_BLDll* bl, const char* name) {
  return std::string(bl->Settings.ProgramDir) + "\\Pictures\\" + name;
}

}  // namespace

int C_BLPrintout::PrintDevicePage(DLG_DEVICE_PROPERTIES record, int partType, int deviceOnly) {
  const double h = Job->GetTextHeight("X");
  const double step = 1.4 * h;
  const std::string red = PicturePath(Owner, "VentilationPrintRed.bmp");
  const std::string blue = PicturePath(Owner, "VentilationPrintBlue.bmp");
  const DB_Room* room = Owner->Project ? Owner->Project->GetCurrentRoom() : nullptr;
  const int attenuation = room ? static_cast<int>(room->RoomAttenuation) : 0;
  // A device printed on its own has no room devices to mark.
  const bool allDevices = deviceOnly != 1;

  PrintLine(TextOf(30080), 0);
  Job->NewLine(1);
  PrintLine(" ", 0);
  Job->NewLine(1);

  RenderedPicture pressureDrop("DrawPressureDropDiagram", PictureCounter++);
  if (pressureDrop.stream)
    pressureDrop.drawn = Owner->DrawPressureDropDiagram(nullptr, pressureDrop.stream.get(), 0, 0, kRenderWidth,
                                                        kRenderHeight, partType, record.productCode, 0, allDevices,
                                                        10) >= 0;
  RenderedPicture throwLength("DrawThrowLengthDiagram", PictureCounter++);
  if (throwLength.stream)
    throwLength.drawn = Owner->DrawThrowLengthDiagram(nullptr, throwLength.stream.get(), 0, 0, kRenderWidth,
                                                      kRenderHeight, partType, record.productCode, 0) >= 0;

  // The area holds the first diagram with its legend, and the second diagram below it when
  // there is one (placed over the first, it would hide it).
  const int throwY = kPlacedHeight + kDiagramGap;
  int height = static_cast<int>(14 * step);
  if (throwLength.drawn)
    height = std::max(height, throwY + kPlacedHeight);
  Job->StartDrawing(0, 58 * kPrintoutTabWidth, height);
  if (pressureDrop.drawn)
    Job->DrawImage(2, 0, pressureDrop.stream.get(), kPlacedWidth, kPlacedHeight, false);
  if (throwLength.drawn)
    Job->DrawImage(0, throwY, throwLength.stream.get(), kPlacedWidth, kPlacedHeight, false);

  Job->DrawImage(800, static_cast<int>(9 * h), red.c_str(), kLegendWidth, kLegendHeight, false);
  Job->DrawText(26 * kPrintoutTabWidth, static_cast<int>(8.5 * h), PPRINT_LEFT, "%s",
                TextOf(89146));
  if (allDevices) {
    Job->DrawImage(800, static_cast<int>(11 * h), blue.c_str(), kLegendWidth, kLegendHeight, false);
    Job->DrawText(26 * kPrintoutTabWidth, static_cast<int>(10.5 * h), PPRINT_LEFT, "%s",
                  TextOf(89147));
  }
  const int y = static_cast<int>(13 * h);
  Job->DrawText(24 * kPrintoutTabWidth, y, PPRINT_LEFT, "%s", TextOf(89145));
  Job->DrawText(34 * kPrintoutTabWidth, y, PPRINT_LEFT, "%d", attenuation);
  Job->DrawText(36 * kPrintoutTabWidth, y, PPRINT_LEFT, "%s", TextOf(30009));
  Job->StopDrawing();
  return 0;
}
