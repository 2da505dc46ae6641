// Shared parts of the diagram tests: an interface object whose current room has supply devices,
// an airflow and people, the diagrams' pictures compared with those kept beside the tests
// (BRASKO_UPDATE_PICTURES set: they become the expected ones), and readers of drawn lines.
#pragma once

#include "bl_test_support.h"

#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "PLib/StorageIO.h"

#include <gtest/gtest.h>
#include <zeftest/canvas.h>
#include <zeftest/metafile.h>

#include <algorithm>

#include <cstdlib>
#include <memory>
#include <vector>
#include <string>

namespace diagramtest {

// The current room of the instance: 6 x 4 x 3 m, the devices of the code, 4 persons of light
// activity with supply air of 400 ppm and the room airflow in l/s, its results computed.
inline DB_Room* FurnishRoom(C_BLDll2* bl, const char* code, int devices, double airflow) {
  DB_Room* room = bl->Project->GetCurrentRoom();
  room->Size[0] = 6000;
  room->Size[1] = 4000;
  room->Size[2] = 3000;
  for (int i = 0; i < devices; ++i)
    bl->AddDevice(210, code);
  room->Persons = 4;
  room->Activity = 1;
  room->SupplyCO2 = 400;
  room->CO2SteadyGiven = room->RoomTempGiven = room->CoolingGiven = room->AirflowPerAreaGiven =
      room->SupplyTempGiven = room->GradientGiven = 0;
  room->AirflowGiven = 1;
  room->AirflowEntered = airflow;
  room->UpdateResults();
  return room;
}

inline void ExpectPicture(zeftest::Canvas& canvas, const std::string& name, double tolerance = 0.002) {
  zeftest::ExpectPicture(canvas, std::string(BRASKO_TEST_PICTURES) + "/" + name + ".png", name, tolerance,
                         std::getenv("BRASKO_UPDATE_PICTURES") != nullptr);
}

// The pixels of the colour in column x (row y), within the rows (columns) from..to.
inline int ColumnCount(const zeftest::Canvas& c, int x, int from, int to, COLORREF colour) {
  int n = 0;
  for (int y = from; y < to; ++y) n += c.At(x, y) == colour;
  return n;
}
inline int RowCount(const zeftest::Canvas& c, int y, int from, int to, COLORREF colour) {
  int n = 0;
  for (int x = from; x < to; ++x) n += c.At(x, y) == colour;
  return n;
}
// The columns holding at least n pixels of the colour.
inline std::vector<int> ColumnsWith(const zeftest::Canvas& c, COLORREF colour, int n) {
  std::vector<int> columns;
  for (int x = 0; x < c.w; ++x)
    if (ColumnCount(c, x, 0, c.h, colour) >= n) columns.push_back(x);
  return columns;
}
// Pixels darker than mid grey in the rectangle: drawn text and lines.
inline int Ink(const zeftest::Canvas& c, RECT r) {
  int n = 0;
  for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, c.h); ++y)
    for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, c.w); ++x) {
      const COLORREF p = c.At(x, y);
      n += GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 128;
    }
  return n;
}

// With BRASKO_PICTURES_OUT naming a folder, the picture of the stream is written there as name,
// to be looked at.
inline void KeepForLooking(StorageIO* stream, const std::string& name) {
  const char* dir = std::getenv("BRASKO_PICTURES_OUT");
  if (!dir || !*dir) return;
  std::vector<char> bytes(static_cast<size_t>(stream->Size()));
  stream->GetData(bytes.data(), static_cast<DWORD>(bytes.size()));
  std::unique_ptr<StorageIO> file(StorageIO::Get(STORAGE_IO_FILE));
  if (file->Open((std::string(dir) + "/" + name).c_str(), STORAGE_IO_WRITE) == 0)
    file->Write(bytes.data(), static_cast<unsigned>(bytes.size()));
}

// Checks the labels a diagram wrote (zeftest::RecordedTextBoxes): each within the drawing, none on
// another, and, with a plot area given, none across its frame (each wholly inside it or wholly
// outside). Boxes hold the letters' side bearings: overlaps of a tenth of a line still keep the
// letters apart. The gw plotter writes a decade's label twice at one place; that counts once.
inline void ExpectLabelsApart(const std::vector<zeftest::TextBox>& labels, RECT drawing, const RECT* plot,
                              const std::string& what) {
  auto slackOf = [](const RECT& r) { return std::max<LONG>(1, std::min(r.right - r.left, r.bottom - r.top) / 10); };
  for (size_t i = 0; i < labels.size(); ++i) {
    const RECT& a = labels[i].box;
    const LONG sa = slackOf(a);
    EXPECT_TRUE(a.left >= drawing.left - sa && a.top >= drawing.top - sa && a.right <= drawing.right + sa &&
                a.bottom <= drawing.bottom + sa)
        << what << ": \"" << labels[i].text << "\" leaves the drawing";
    if (plot) {
      const bool inside = a.left + sa > plot->left && a.right - sa < plot->right && a.top + sa > plot->top &&
                          a.bottom - sa < plot->bottom;
      const bool outside = a.right - sa <= plot->left || a.left + sa >= plot->right || a.bottom - sa <= plot->top ||
                           a.top + sa >= plot->bottom;
      EXPECT_TRUE(inside || outside) << what << ": \"" << labels[i].text << "\" lies on the plot's frame";
    }
    for (size_t j = i + 1; j < labels.size(); ++j) {
      const RECT& b = labels[j].box;
      if (labels[i].text == labels[j].text && EqualRect(&a, &b)) continue;
      const LONG slack = std::min(sa, slackOf(b));
      const LONG across = std::min(a.right, b.right) - std::max(a.left, b.left),
                 down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
      EXPECT_FALSE(across > slack && down > slack)
          << what << ": \"" << labels[i].text << "\" on \"" << labels[j].text << "\"";
    }
  }
}

}  // namespace diagramtest
