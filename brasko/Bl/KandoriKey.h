// A device's key in the CAD product: its drawing handle and its part identifier, stored with
// the supply device (project attributes 1511 and 1512).
#pragma once

#include "Bl/BLText.h"

#include <cstring>

struct KANDORI_KEY {
  char AcadHandle[8];  // 7 characters used, always terminated
  char PartID[50];     // 49 characters used, always terminated

  // Clears the key and copies both texts (null counts as empty), each cut to its field.
  void Set(const char* acadHandle, const char* partId) {
    memset(this, 0, sizeof(*this));
    BL_CopyText(AcadHandle, acadHandle);
    BL_CopyText(PartID, partId);
  }
  // True when both texts are non-empty.
  bool IsSet() const { return AcadHandle[0] != 0 && PartID[0] != 0; }
};
static_assert(sizeof(KANDORI_KEY) == 58, "key layout");
