// The room views and diagrams through the web link, drawn into picture files: the business logic
// draws into a memory stream named after the file (its extension gives the format), which is then
// written to the file whole, and only when the drawing succeeded, so that a failed drawing leaves
// the caller's file as it was. A picture is written without a sync of the disk: one lost or torn
// by a power loss is drawn again. A picture that cannot be written answers -1 (-1.0), never the
// drawing's result. Rectangles whose corners overflow and pictures beyond the size bound are
// refused before anything is drawn. The plan coordinates of such a picture are turned into model
// millimetres.
#include "internal/lnkForward.h"

#include "Bl/BLPageRecords.h"
#include "PLib/PDebug.h"
#include "PLib/StorageIO.h"

#define LNK_MODULE "lnkBLGraphics"

namespace {

constexpr int kDrawGdi = 99300;        // drawing mode of the model picture
constexpr int kColoursStandard = 99201;

// Runs draw(stream, rectangle) on a memory stream over the file for a picture of that rectangle
// and writes the picture out when the drawing answered 0 or more: the drawing's result, or -1
// when the rectangle or the picture's size is refused, the stream cannot be made or the file
// cannot be written.
template <class Result, class Draw>
Result DrawIntoFile(const lnkSite& site, const char* fileName, int x, int y, int width, int height, Draw&& draw) {
  RECT rect;
  if (!lnkRectangle(site, x, y, width, height, &rect) || !lnkPictureSize(site, width, height))
    return static_cast<Result>(-1);
  StorageIO_Memory stream;
  if (stream.Open(fileName, STORAGE_IO_WRITE) != 0)
    return static_cast<Result>(-1);
  stream.SetSynced(false);
  Result result = draw(&stream, rect);
  if (result >= 0 && stream.Flush() != 0) {
    lnkReportError(site, PDebug::FormatOutputString("the picture cannot be written to %s", fileName));
    result = static_cast<Result>(-1);
  }
  stream.Close();
  return result;
}

}  // namespace

LNK_API int DrawPressureDropDiagram(int request, const char* fileName, int x, int y, int width, int height,
                                    int partType, const char* productCode, int devices,
                                    unsigned char showOperatingPoint, int penWidth) {
  const lnkSite site = LNK_SITE("DrawPressureDropDiagram");
  return lnkCall<int>(request, site, [&](lnkRequest& r) {
    return DrawIntoFile<int>(site, fileName, x, y, width, height, [&](StorageIO* stream, const RECT&) {
      return r.bl->DrawPressureDropDiagram(nullptr, stream, x, y, width, height, partType, productCode, devices,
                                           showOperatingPoint != 0, penWidth);
    });
  });
}

LNK_API double DrawModel(int request, const char* fileName, int x, int y, int width, int height, int partFilter,
                         int viewCode) {
  const lnkSite site = LNK_SITE("DrawModel");
  return lnkCall<double>(request, site, [&](lnkRequest& r) {
    return DrawIntoFile<double>(site, fileName, x, y, width, height, [&](StorageIO* stream, RECT rect) {
      return r.bl->DrawModel(nullptr, nullptr, nullptr, stream, &rect, partFilter, viewCode, kDrawGdi,
                             kColoursStandard);
    });
  });
}

LNK_API int DrawIsovelSample(int request, const char* fileName, int x, int y, int width, int height, int pattern,
                             int colour) {
  const lnkSite site = LNK_SITE("DrawIsovelSample");
  return lnkCall<int>(request, site, [&](lnkRequest& r) {
    return DrawIntoFile<int>(site, fileName, x, y, width, height, [&](StorageIO* stream, RECT rect) {
      return r.bl->DrawIsovelSample(nullptr, nullptr, stream, &rect, pattern, colour);
    });
  });
}

LNK_API double TranslateDCStoMM(int request, int x, int y, double* out, int left, int top, int width, int height) {
  const lnkSite site = LNK_SITE("TranslateDCStoMM");
  return lnkCall<double>(request, site, [&](lnkRequest& r) {
    RECT rect;
    if (!lnkRectangle(site, left, top, width, height, &rect))
      return -1;
    return r.bl->TranslateDCStoMM(nullptr, x, y, out, rect, POINT3D(0, 0, 0), 1.0, lnkPlanView);
  });
}

LNK_API int DrawCO2Diagram(int request, const char* fileName, int x, int y, int width, int height) {
  const lnkSite site = LNK_SITE("DrawCO2Diagram");
  return lnkCall<int>(request, site, [&](lnkRequest& r) {
    return DrawIntoFile<int>(site, fileName, x, y, width, height, [&](StorageIO* stream, const RECT&) {
      return r.bl->DrawCO2Diagram(nullptr, stream, x, y, width, height);
    });
  });
}
