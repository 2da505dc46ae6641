// What the diagrams of the interface share: their drawing target (the caller's device context,
// or, without one, a white picture of the picture converter that goes into the caller's stream
// once the diagram is drawn), the product record a device diagram shows, and the library's
// module for the diagrams' window classes.
#pragma once

#include <windows.h>

class IImgConvert;
class StorageIO;

// This library's module.
HINSTANCE BL_LibraryInstance();

// The record of a product in the CAD product's technical database: class "AED" for part type 220,
// else "ASD"; released with the object.
class BL_ProductRecord {
public:
  BL_ProductRecord(int kandoriDb, int partType, const char* code);
  ~BL_ProductRecord();
  BL_ProductRecord(const BL_ProductRecord&) = delete;
  BL_ProductRecord& operator=(const BL_ProductRecord&) = delete;
  // Null when the database holds no such product.
  const BYTE* get() const { return reinterpret_cast<const BYTE*>(record_); }

private:
  char* record_ = nullptr;
};

class BL_DiagramPicture {
public:
  // With a device context that context is drawn into and the stream is not used; without one a
  // width x height picture is made and (left, top)-(left + width, top + height) filled white.
  // Then the null brush and pen and the device's default font are selected. No context at all
  // (dc() null) when left + width or top + height lies beyond the int range.
  BL_DiagramPicture(HDC dc, StorageIO* stream, int left, int top, int width, int height);
  // Gives the caller's context its objects, mapping and modes back, and deletes the converter.
  ~BL_DiagramPicture();
  BL_DiagramPicture(const BL_DiagramPicture&) = delete;
  BL_DiagramPicture& operator=(const BL_DiagramPicture&) = delete;

  // The context to draw into; null when no picture could be made.
  HDC dc() const { return dc_; }
  // Writes a made picture into the stream (nothing for the caller's context); false when the
  // converter could not write it.
  bool Save();

private:
  HDC dc_ = nullptr;
  StorageIO* stream_ = nullptr;
  IImgConvert* converter_ = nullptr;
  int saved_ = 0;  // the caller's context state, for RestoreDC
};
