// The rectangles and picture sizes a host passes to the drawing and coordinate exports, checked
// before the business logic sees them: corners within the coordinates' range, and pictures no
// larger than one call may take memory for.
#include "internal/lnkRequest.h"

#include "PLib/PDebug.h"

bool lnkRectangle(const lnkSite& site, int left, int top, int width, int height, RECT* out) {
  LONG right = 0, bottom = 0;
  if (__builtin_add_overflow(left, width, &right) || __builtin_add_overflow(top, height, &bottom)) {
    lnkReportError(site, PDebug::FormatOutputString("the rectangle %d, %d, %d x %d reaches beyond the coordinates' "
                                                    "range",
                                                    left, top, width, height));
    return false;
  }
  *out = RECT{left, top, right, bottom};
  return true;
}

bool lnkPictureSize(const lnkSite& site, int width, int height) {
  if (width >= 1 && height >= 1 && width <= lnkPictureSideMax && height <= lnkPictureSideMax &&
      static_cast<long long>(width) * height <= lnkPicturePixelsMax)
    return true;
  lnkReportError(site, PDebug::FormatOutputString("a picture of %d x %d pixels is not drawn: each side 1 to %d, at "
                                                  "most %lld pixels",
                                                  width, height, lnkPictureSideMax, lnkPicturePixelsMax));
  return false;
}
