// The results of an automatic selection through the web link: the record, the choice of one
// result, and the copy of one row, checked against the rows the record's read handed out.
#include "internal/lnkForward.h"

#include "Bl/BLPageRecords.h"

#define LNK_MODULE "lnkBLDeviceResults"

LNK_API int DeviceResults_ReadVar(int request, DLG_DEVICE_RESULTS* data, int sortCode) {
  return lnkCall<int>(request, LNK_SITE("DeviceResults_ReadVar"), [data, sortCode](lnkRequest& r) {
    lnkForgetArrays(r, data);
    const int result = r.bl->DeviceResults_ReadVar(data, sortCode);
    if (data)
      lnkKeepArray(r, data, lnkResults, data->rows, data->rowCount);
    return result;
  });
}

LNK_API int DeviceResults_FreeVar(int request, DLG_DEVICE_RESULTS* data) {
  return lnkCall<int>(request, LNK_SITE("DeviceResults_FreeVar"), [data](lnkRequest& r) {
    lnkForgetArrays(r, data);
    return r.bl->DeviceResults_FreeVar(data);
  });
}

LNK_API int DeviceResults_SaveSelectedResult(int request, const char* productCode, int devices) {
  return lnkForward<int>(request, LNK_SITE("DeviceResults_SaveSelectedResult"),
                         &C_BLDll::DeviceResults_SaveSelectedResult, productCode, devices);
}

LNK_API int GetDlgResultRecord(int request, DLG_RESULT_RECORD* out, const DLG_RESULT_RECORD* array, int index) {
  const lnkSite site = LNK_SITE("GetDlgResultRecord");
  return lnkCall<int>(request, site, [&](lnkRequest& r) {
    return lnkCopyElement(r, site, lnkResults, out, array, index, sizeof(DLG_RESULT_RECORD));
  });
}
