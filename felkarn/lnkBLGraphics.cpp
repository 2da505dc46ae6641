// The room views and diagrams through the web link, drawn into picture files: the business logic
// draws into a memory stream named after the file (its extension gives the format), which is then
// written to the file whole. A picture that cannot be written answers -1 (-1.0), never the
// drawing's result. The plan coordinates of such a picture are turned into model millimetres.
#include "internal/lnkForward.h"

#include "Bl/BLPageRecords.h"
#include "PLib/PDebug.h"
#include "PLib/StorageIO.h"

#include <memory>

#define LNK_MODULE "lnkBLGraphics"

namespace {

constexpr int kDrawGdi = 99300;        // drawing mode of the model picture
constexpr int kColoursStandard = 99201;

// Runs draw(stream) on a memory stream over the file and writes the picture out: the drawing's
// result, or -1 when the stream cannot be made or the file cannot be written.
template <class Result, class Draw>
Result DrawIntoFile(const lnkSite& site, const char* fileName, Draw&& draw) {
  std::unique_ptr<StorageIO> stream(StorageIO::Get(STORAGE_IO_MEMORY));
  if (!stream || stream->Open(fileName, STORAGE_IO_WRITE) != 0)
    return static_cast<Result>(-1);
  Result result = draw(stream.get());
  if (stream->Flush() != 0 && result >= 0) {
    lnkReportError(site, PDebug::FormatOutputString("the picture cannot be written to %s", fileName));
    result = static_cast<Result>(-1);
  }
  stream->Close();
  return result;
}

RECT Rectangle(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

}  // namespace

LNK_API int DrawPressureDropDiagram(int request, const char* fileName, int x, int y, int width, int height,
                                    int partType, const char* productCode, int devices,
                                    unsigned char showOperatingPoint, int penWidth) {
  const lnkSite site = LNK_SITE("DrawPressureDropDiagram");
  return lnkCall<int>(request, site, [&](lnkRequest& r) {
    return DrawIntoFile<int>(site, fileName, [&](StorageIO* stream) {
      return r.bl->DrawPressureDropDiagram(nullptr, stream, x, y, width, height, partType, productCode, devices,
                                           showOperatingPoint != 0, penWidth);
    });
  });
}

LNK_API double DrawModel(int request, const char* fileName, int x, int y, int width, int height, int partFilter,
                         int viewCode) {
  const lnkSite site = LNK_SITE("DrawModel");
  return lnkCall<double>(request, site, [&](lnkRequest& r) {
    return DrawIntoFile<double>(site, fileName, [&](StorageIO* stream) {
      RECT rect = Rectangle(x, y, width, height);
      return r.bl->DrawModel(nullptr, nullptr, nullptr, stream, &rect, partFilter, viewCode, kDrawGdi,
                             kColoursStandard);
    });
  });
}

LNK_API int DrawIsovelSample(int request, const char* fileName, int x, int y, int width, int height, int pattern,
                             int colour) {
  const lnkSite site = LNK_SITE("DrawIsovelSample");
  return lnkCall<int>(request, site, [&](lnkRequest& r) {
    return DrawIntoFile<int>(site, fileName, [&](StorageIO* stream) {
      RECT rect = Rectangle(x, y, width, height);
      return r.bl->DrawIsovelSample(nullptr, nullptr, stream, &rect, pattern, colour);
    });
  });
}

LNK_API double TranslateDCStoMM(int request, int x, int y, double* out, int left, int top, int width, int height) {
  return lnkCall<double>(request, LNK_SITE("TranslateDCStoMM"), [&](lnkRequest& r) {
    return r.bl->TranslateDCStoMM(nullptr, x, y, out, Rectangle(left, top, width, height), POINT3D(0, 0, 0), 1.0,
                                  lnkPlanView);
  });
}

LNK_API int DrawCO2Diagram(int request, const char* fileName, int x, int y, int width, int height) {
  const lnkSite site = LNK_SITE("DrawCO2Diagram");
  return lnkCall<int>(request, site, [&](lnkRequest& r) {
    return DrawIntoFile<int>(site, fileName,
                             [&](StorageIO* stream) { return r.bl->DrawCO2Diagram(nullptr, stream, x, y, width, height); });
  });
}
