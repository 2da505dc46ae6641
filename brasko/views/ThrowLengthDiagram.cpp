// The throw-length diagram of a device: the product-data library draws the product's throw
// length against its airflow (its diagram is one for each thread); here the product is found and
// the airflow of one device of the current room marked.
#include "Bl/internal/BLDll2.h"
#include "views/internal/DiagramPicture.h"

#include "Classes/DBRoom.h"
#include "PLib/NullValues.h"
#include "PTech/PTech.h"
#include "zrd114.h"

int C_BLDll2::DrawThrowLengthDiagram(HDC hdc, StorageIO* storage, int left, int top, int width, int height,
                                     int partType, const char* productCode, int devices) {
  DB_Room* room = CurrentRoom();
  if ((!hdc && !storage) || !room || !productCode || !productCode[0])
    return -1;
  BL_ProductRecord record(KandoriDb, partType, productCode);
  if (!record.get())
    return -1;
  BL_DiagramPicture picture(hdc, storage, left, top, width, height);
  HDC dc = picture.dc();
  if (!dc)
    return -1;
  SetBkMode(dc, TRANSPARENT);

  // The airflow of one supply device, the extra devices counted in.
  int n = room->SupDevices.size() + devices;
  if (n == 0)
    n = 1;
  const float airflow = room->Airflow == NULLDOUBLE ? 0.0f : static_cast<float>(room->Airflow / n);
  const int flowUnit = Settings.FlowUnit;
  const int16_t unit = flowUnit == BL_UNIT_M3H ? 3 : flowUnit == BL_UNIT_CFM ? 4 : 0;

  L2dg_reset_parameters();
  const short engine = Tech_GetDbHandle(KandoriDb);
  const int result = L2dg_init(BL_LibraryInstance(), engine, record.get(), 0, airflow, 0, unit, 0);
  if (result >= 0) {
    L2dg_resize(left, top, left + width, top + height);
    L2dg_create_drawing_tools();
    L2dg_draw_diagram(dc);
  }
  L2dg_destroy_drawing_tools();
  L2dg_release();
  Tech_ReleaseDbHandle(KandoriDb);
  const bool saved = picture.Save();
  return result >= 0 && !saved ? -1 : result;
}
