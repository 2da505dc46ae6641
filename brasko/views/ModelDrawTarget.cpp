// The target of a drawing of the interface: a picture stream's memory picture, a device context,
// or a window's device context.
#include "views/internal/BLDrawTarget.h"

#include "ImgConv.h"

BL_DrawTarget::BL_DrawTarget(HWND hwnd, HDC hdc, StorageIO* storage, const RECT* given, RECT& rect)
    : hwnd_(hwnd), storage_(storage) {
  rect = given ? *given : RECT{0, 0, 0, 0};
  if (storage) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    converter_.reset(width > 0 && height > 0 ? IImgConvert::get() : nullptr);
    dc_ = converter_ ? converter_->CreateDC(width, height) : nullptr;
  } else if (hdc) {
    dc_ = hdc;
  } else if (hwnd) {
    dc_ = windowDc_ = GetDC(hwnd);
  }
  if (!given && hwnd) GetClientRect(hwnd, &rect);
}

BL_DrawTarget::~BL_DrawTarget() {
  if (windowDc_) ReleaseDC(hwnd_, windowDc_);
}

void BL_DrawTarget::Finish() {
  if (converter_ && dc_) converter_->Save(storage_);
}
