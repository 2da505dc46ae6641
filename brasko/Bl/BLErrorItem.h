// One entry of the interface object's error list, offered to the front ends.
#pragma once

#include <cstdint>

struct BL_ERROR_ITEM {
  int32_t code;       // the caller's error code
  char id[16];        // short identifier, not terminated when it fills the field
  char text[128];     // message
  int32_t severity;   // negative: an error; otherwise a warning or a note
  int32_t value;      // the caller's value
  char detail[256];   // further text
};
static_assert(sizeof(BL_ERROR_ITEM) == 412, "error item layout");

// The whole list as ErrorList_GetAll hands it out (the array stays the list's).
struct BL_ERROR_LIST {
  int32_t count;
  BL_ERROR_ITEM* items;
};
