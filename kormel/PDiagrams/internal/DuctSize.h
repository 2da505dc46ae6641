// The caller's duct connection as the sound calculation reads it (the layout the product
// calculations use for it).
#pragma once

#include <cstdint>

#pragma pack(push, 2)
struct ovuductsizetype {
  int16_t kind;  // 0 round, any other value rectangular
  int16_t b;     // width, or the diameter of a round duct (mm)
  int16_t h;     // height (mm)
};
#pragma pack(pop)
static_assert(sizeof(ovuductsizetype) == 6, "duct size layout");
