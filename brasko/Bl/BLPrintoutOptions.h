// The printout options a front end hands to the printout operation, passed by value.
#pragma once

#include <cstdint>

struct DLG_PRINTOUT_OPTIONS {
  char productCode[1024];  // empty: the rooms' printout; else a printout of this one product
  int32_t exhaust;         // above 0: the product is an exhaust device
  int32_t deviceOnly;      // non-zero: no project and room blocks
  int32_t principle;       // above 0: the ventilation principle for the product; else the room's
};
static_assert(sizeof(DLG_PRINTOUT_OPTIONS) == 1036, "printout options layout");
