// Where a drawing of the interface goes: the memory picture of a stream, the caller's device
// context, or one of the window (released at the end), with the rectangle drawn in.
#pragma once

#include <windows.h>

#include <memory>

class IImgConvert;
class StorageIO;

class BL_DrawTarget {
 public:
  // rect becomes the given rectangle, else the window's client area, else empty. With a stream
  // the picture is a memory device context of the rectangle's size (none for a rectangle without
  // size); else the device context given, else one of the window.
  BL_DrawTarget(HWND hwnd, HDC hdc, StorageIO* storage, const RECT* given, RECT& rect);
  ~BL_DrawTarget();
  BL_DrawTarget(const BL_DrawTarget&) = delete;
  BL_DrawTarget& operator=(const BL_DrawTarget&) = delete;

  // The device context to draw in, or null.
  HDC dc() const { return dc_; }
  // Writes the picture into its stream (a failing save is the stream owner's to see).
  void Finish();

 private:
  HWND hwnd_;
  StorageIO* storage_;
  std::unique_ptr<IImgConvert> converter_;
  HDC dc_ = nullptr;
  HDC windowDc_ = nullptr;
};
