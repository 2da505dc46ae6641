// Helpers of the model drawing's picture tests: the expected pictures kept beside the tests
// (BRASKO_UPDATE_PICTURES set: the drawn ones become the expected ones), and a PNG picture written
// into a memory stream read back pixel by pixel.
#pragma once

#include "PLib/StorageIO.h"

#include <gtest/gtest.h>
#include <libgfl.h>
#include <zeftest/canvas.h>
#include <zeftest/files.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace viewtest {

inline void ExpectPicture(zeftest::Canvas& canvas, const std::string& name, double tolerance) {
  zeftest::ExpectPicture(canvas, std::string(BRASKO_TEST_PICTURES) + "/" + name + ".png", name, tolerance,
                         std::getenv("BRASKO_UPDATE_PICTURES") != nullptr);
}

// An empty memory stream whose name asks for a PNG picture.
inline std::unique_ptr<StorageIO> PngStream() {
  std::unique_ptr<StorageIO> s(StorageIO::Get(STORAGE_IO_MEMORY));
  EXPECT_EQ(s->Open("picture.png", STORAGE_IO_WRITE), 0);
  return s;
}

// The pixels (as COLORREF, row by row) of the PNG picture in the stream; empty when it holds none.
inline std::vector<COLORREF> PngPixels(StorageIO& stream, int* width = nullptr, int* height = nullptr) {
  static const bool started = gflLibraryInit() == GFL_NO_ERROR;
  EXPECT_TRUE(started);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  if (bytes.empty()) return {};
  stream.GetData(&bytes[0], static_cast<DWORD>(bytes.size()));
  zeftest::TempDir dir("png");
  const std::string file = dir.file("picture.png");
  zeftest::WriteWholeFile(file, bytes);
  GFL_BITMAP* b = nullptr;
  if (gflLoadBitmap(file.c_str(), &b, nullptr, nullptr) != GFL_NO_ERROR) return {};
  std::vector<COLORREF> pixels;
  for (int y = 0; y < b->Height; ++y)
    for (int x = 0; x < b->Width; ++x) {
      const GFL_UINT8* p = b->Data + static_cast<size_t>(y) * b->BytesPerLine + static_cast<size_t>(x) * b->BytesPerPixel;
      pixels.push_back(b->ComponentsPerPixel == 1 ? RGB(p[0], p[0], p[0]) : RGB(p[0], p[1], p[2]));
    }
  if (width) *width = b->Width;
  if (height) *height = b->Height;
  gflFreeBitmap(b);
  return pixels;
}

}  // namespace viewtest
