// What the diagrams share: the drawing target (the caller's device context, or a picture of the
// picture converter saved into a stream), the product record and the library's module.
#include "views/internal/DiagramPicture.h"

#include "ImgConv.h"
#include "PLib/PDebug.h"
#include "PLib/gwgdi.h"
#include "PTech/PTech.h"
#include "vorda.h"

#include <string>

HINSTANCE BL_LibraryInstance() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&BL_LibraryInstance), &module);
  return module;
}

BL_ProductRecord::BL_ProductRecord(int kandoriDb, int partType, const char* code) {
  if (!code || !code[0])
    return;
  std::string cls = partType == 220 ? "AED" : "ASD", name = code;
  record_ = Tech_EqualRec(kandoriDb, cls.data(), name.data());
}

BL_ProductRecord::~BL_ProductRecord() {
  if (record_)
    vdreleaserec(reinterpret_cast<vdrecord>(record_));
}

BL_DiagramPicture::BL_DiagramPicture(HDC dc, StorageIO* stream, int left, int top, int width, int height) {
  // The diagrams lay themselves out to (left + width, top + height): a corner beyond the int range
  // gives no picture.
  int right = 0, bottom = 0;
  if (__builtin_add_overflow(left, width, &right) || __builtin_add_overflow(top, height, &bottom)) {
    PDEBUG_REPORT(Error, PDebug::FormatOutputString("Brasko: the diagram's rectangle %d, %d, %d x %d reaches beyond "
                                                    "the coordinates' range.",
                                                    left, top, width, height));
    return;
  }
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
    Rectangle(dc_, left, top, right, bottom);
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
