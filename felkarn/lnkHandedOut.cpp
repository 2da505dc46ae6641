// The arrays a request's reads handed out inside their records (the device-position page's devices
// and obstacles, the results' rows), kept with their counts until the record's next read or free,
// so that copying an element out of one never reads beyond it or out of an array freed already.
#include "internal/lnkRequest.h"

#include "PLib/PDebug.h"

#include <algorithm>
#include <cstring>

void lnkForgetArrays(lnkRequest& request, const void* record) {
  auto& kept = request.handedOut;
  kept.erase(std::remove_if(kept.begin(), kept.end(), [record](const lnkHandedOut& a) { return a.record == record; }),
             kept.end());
}

void lnkKeepArray(lnkRequest& request, const void* record, lnkArrayKind kind, const void* array, int count) {
  if (array != nullptr && count > 0)
    request.handedOut.push_back(lnkHandedOut{record, kind, array, count});
}

int lnkCopyElement(lnkRequest& request, const lnkSite& site, lnkArrayKind kind, void* out, const void* array, int index,
                   size_t size) {
  if (index < 0)
    return 0;
  for (const lnkHandedOut& kept : request.handedOut)
    if (kept.kind == kind && kept.array == array && array != nullptr) {
      if (index >= kept.count || out == nullptr)
        break;
      memcpy(out, static_cast<const char*>(array) + static_cast<size_t>(index) * size, size);
      return 0;
    }
  lnkReportError(site, PDebug::FormatOutputString("no element %d in an array the request handed out", index));
  return -1;
}
