// The drawing target of the diagrams: the caller's device context, or a picture of the picture
// converter saved into a stream.
#include "views/internal/DiagramPicture.h"

#include "ImgConv.h"
#include "PLib/gwgdi.h"

BL_DiagramPicture::BL_DiagramPicture(HDC dc, StorageIO* stream, int left, int top, int width, int height) {
  if (dc) {
    dc_ = dc;
    saved_ = SaveDC(dc);
  } else if (stream && width > 0 && height > 0) {
    converter_ = IImgConvert::get();
    dc_ = converter_ ? converter_->CreateDC(width, height) : nullptr;
    if (!dc_)
      return;
    stream_ = stream;
    gwselectobject(dc_, GetStockObject(WHITE_PEN));
    gwselectobject(dc_, GetStockObject(WHITE_BRUSH));
    Rectangle(dc_, left, top, left + width, top + height);
  }
  if (!dc_)
    return;
  gwselectobject(dc_, GetStockObject(NULL_BRUSH));
  gwselectobject(dc_, GetStockObject(NULL_PEN));
  gwselectobject(dc_, GetStockObject(DEVICE_DEFAULT_FONT));
}

BL_DiagramPicture::~BL_DiagramPicture() {
  if (saved_)
    RestoreDC(dc_, saved_);
  delete converter_;
}

bool BL_DiagramPicture::Save() { return !converter_ || converter_->Save(stream_); }
