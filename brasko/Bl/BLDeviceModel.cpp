// The outer size and shape of a supply device, read from the shape attribute of its product in
// the CAD product's technical database: an array of 16-bit values s0 (the shape type), s1, s2,
// ... (dimensions in millimetres).
#include "Bl/internal/BLDll2.h"

#include "Bl/BLText.h"
#include "PLib/PDebug.h"
#include "PTech/PTech.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr int kShapeAttribute = 1110;
constexpr int kCapacityAttribute = 1602;  // product values read as 32-bit floats
constexpr double kMinimumSize = 10.0;     // mm

// Which shape values give x, y and z (0: the size is 0 along that axis) and the shape kind
// (1 box, 2 round body, 3 half-round body).
struct ShapeRow {
  int types[2];
  int x, y, z;
  int kind;
};

const ShapeRow kShapes[] = {
    {{101, 111}, 2, 2, 4, 2}, {{103, 103}, 3, 3, 5, 1}, {{105, 105}, 2, 5, 0, 1}, {{107, 107}, 10, 9, 1, 1},
    {{109, 109}, 3, 1, 0, 1}, {{110, 110}, 3, 3, 7, 2}, {{112, 123}, 2, 2, 3, 2}, {{116, 116}, 5, 5, 8, 2},
    {{117, 118}, 5, 5, 8, 1}, {{119, 119}, 5, 6, 9, 1}, {{120, 120}, 4, 3, 2, 1}, {{122, 192}, 4, 3, 2, 3},
    {{125, 125}, 5, 4, 3, 3}, {{126, 126}, 6, 5, 4, 1}, {{127, 129}, 3, 3, 2, 1}, {{128, 128}, 5, 4, 3, 1},
    {{200, 200}, 3, 3, 4, 2},
};

const ShapeRow* FindShape(int type) {
  if (type < 101 || type > 200)
    return nullptr;
  for (const ShapeRow& row : kShapes)
    if (row.types[0] == type || row.types[1] == type)
      return &row;
  return nullptr;
}

bool IsTurnedGroup(int positionGroup, int deviceKind) {
  return positionGroup == 12000000 || positionGroup == 13000000 || positionGroup == 17000000 ||
         ((positionGroup == 18000000 || positionGroup == 19000000) && deviceKind == 1100);
}

void Turn(POINT3D* size, int* turned) {
  std::swap(size->x, size->z);
  *turned = 1;
}

}  // namespace

int C_BLDll2::GetDeviceModel(const char* className, const char* productCode, int deviceKind, int positionGroup,
                             POINT3D* size, int* turned, int* shapeKind) {
  if (size == nullptr || turned == nullptr || shapeKind == nullptr)
    return -1;
  *size = POINT3D{200.0, 200.0, 30.0};
  *turned = 0;
  *shapeKind = 1;
  if (productCode == nullptr || productCode[0] == '\0')
    return 0;

  char cls[8], code[128];
  BL_CopyText(cls, className);
  BL_CopyText(code, productCode);
  int count = 0;
  auto* values = static_cast<int16_t*>(Tech_GetAtt(KandoriDb, cls, code, kShapeAttribute, &count, nullptr, 0));
  if (values == nullptr || count < 1) {
    Tech_ReleaseAtt(values);
    PDEBUG_REPORT(Warning, PDebug::FormatOutputString("Device %s has no shape attribute in Kandori database.", code));
    return -1;
  }
  // s(i), or -1 when the attribute does not hold it.
  const auto s = [&](int i) { return i < count ? static_cast<double>(values[i]) : -1.0; };
  const int type = values[0];

  const ShapeRow* row = FindShape(type);
  int x = 0, y = 0, z = 0;
  if (row) {
    x = row->x;
    y = row->y;
    z = row->z;
    if (type == 107 && count < 11) {
      x = 4;
      y = 3;
    }
  }
  // Every value the row names must be in the attribute; type 109 takes 5 for a missing s3.
  const int needed = type == 109 ? std::max(y, z) : std::max({x, y, z});
  if (row == nullptr) {
    PDEBUG_REPORT(Warning,
                  PDebug::FormatOutputString("Device %s has unknown shape type in Kandori database: %d", code, type));
  } else if (needed >= count) {
    PDEBUG_REPORT(Warning, PDebug::FormatOutputString(
                               "Device %s has too few shape values in Kandori database: %d", code, count));
  } else {
    size->x = x >= count ? 5.0 : (x ? s(x) : 0.0);
    size->y = y ? s(y) : 0.0;
    size->z = z ? s(z) : 0.0;
    *shapeKind = row->kind;
    if (type == 107 && deviceKind == 1300 && count >= 10)
      std::swap(size->x, size->y);
  }

  if (strstr(code, "+REG") != nullptr || strncmp(code, "TMV", 3) == 0) {
    float product[19];
    int n = 0;
    if (Tech_GetAtt(TechDb, cls, code, kCapacityAttribute, &n, product, sizeof(product)) && n >= 2 &&
        product[1] > 0)
      size->z = product[1];
  }

  if (type < 120 && IsTurnedGroup(positionGroup, deviceKind))
    Turn(size, turned);

  char installation[129], linked[129];
  BL_CopyText(installation, Tech_GetStringAtt(KandoriDb, cls, code, 1513, const_cast<char*>("")));
  BL_CopyText(linked, Tech_GetStringAtt(KandoriDb, cls, code, 1525, const_cast<char*>("")));
  if (strcmp(installation, "CH") == 0 && linked[0] == '\0')
    Turn(size, turned);

  if (strncmp(code, "OZK", 3) == 0 && deviceKind == 1100)
    *size = POINT3D{size->z, size->x, size->y};

  Tech_ReleaseAtt(values);
  size->x = std::max(size->x, kMinimumSize);
  size->y = std::max(size->y, kMinimumSize);
  size->z = std::max(size->z, kMinimumSize);
  return 0;
}
