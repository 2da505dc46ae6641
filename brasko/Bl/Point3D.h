// A point or vector of three doubles, as the interface and the room model exchange positions,
// sizes and directions.
#pragma once

struct POINT3D {
  double x;
  double y;
  double z;
};
static_assert(sizeof(POINT3D) == 24, "point layout");
