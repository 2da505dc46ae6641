// The sound, picture and data blocks of a device section: the product's octave-band table, its
// picture, and its technical data (the dimension list) in two columns beside the picture.
#include "Printout/BLPrintout.h"

#include "Bl/BLDll.h"
#include "PLib/gwdib.h"
#include "PPrint.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int kPictureHeight = 450;
constexpr int kDataItems = 19;
constexpr int kFirstColumnItems = 10;
constexpr size_t kDataItemLength = 127;

// The picture's size in pixels; 0 x 1 when it cannot be read.
void PictureSize(const char* path, DWORD* width, DWORD* height) {
  DIB dib;
  memset(&dib, 0, sizeof(dib));
  *width = 0;
  *height = 1;
  if (DIB_LoadFile(&dib, path, 1)) {
    DIB_GetDim(&dib, width, height, nullptr);
    DIB_Unload(&dib);
  }
  if (*height < 1)
    *height = 1;
}

// The height of the data block's area: ten and a half rows of the current font.
int DataAreaHeight(PPrint* job) { return static_cast<int>(10.5 * (1.4 * job->GetTextHeight("X"))); }

}  // namespace

int C_BLPrintout::PrintSoundTable(DLG_DEVICE_PROPERTIES record) {
  PrintLine(TextOf(82730), 0);
  PrintOctaveBandHeader();
  PrintRule(1, 0, 46 * kPrintoutTabWidth, 0);
  PrintSoundRows(record);
  return 0;
}

int C_BLPrintout::PrintProductPicture(DLG_DEVICE_PROPERTIES record) {
  Job->NewLine(1);
  PrintLine(" ", 0);
  Job->NewLine(1);
  PrintLine(" ", 0);
  if (record.picture[0] == '\0')
    return -1;
  DWORD width, height;
  PictureSize(record.picture, &width, &height);
  Job->PrintImage(2, record.picture, static_cast<int>(kPictureHeight * static_cast<double>(width) / height),
                  kPictureHeight, false);
  return 0;
}

int C_BLPrintout::ProductBlockLines() {
  // The titles, the blank line below them, and the line of the picture with the data beside it.
  const int line = std::max(1, Job->GetLineHeight());
  const int tallest = std::max(kPictureHeight, DataAreaHeight(Job));
  return 2 + (tallest + line - 1) / line;
}

int C_BLPrintout::PrintProductData(DLG_DEVICE_PROPERTIES record) {
  const double step = 1.4 * Job->GetTextHeight("X");
  Job->StartDrawing(26, (48 - 26) * kPrintoutTabWidth, DataAreaHeight(Job));
  Job->DrawText(0, 0, PPRINT_LEFT | PPRINT_HORIZONTAL, "%s", TextOf(30084));

  // The items of the ';'-separated text (at most 19, each cut to 127 characters): the first ten
  // in the first column, the rest in the second, empty items taking no row.
  const char* text = record.dimensions;
  const char* end = text + strnlen(record.dimensions, sizeof(record.dimensions));
  int row = 0;
  for (int item = 0; item < kDataItems && text < end; item++) {
    const char* separator = static_cast<const char*>(memchr(text, ';', static_cast<size_t>(end - text)));
    const char* itemEnd = separator ? separator : end;
    const std::string value(text, std::min(static_cast<size_t>(itemEnd - text), kDataItemLength));
    text = separator ? separator + 1 : end;
    if (item == kFirstColumnItems)
      row = 0;
    if (value.empty())
      continue;
    const int x = (item < kFirstColumnItems ? 4 : 14) * kPrintoutTabWidth;
    Job->DrawText(x, static_cast<int>(row * step), PPRINT_LEFT | PPRINT_HORIZONTAL, "%s", value.c_str());
    row++;
  }
  Job->StopDrawing();
  return 0;
}
