// The interface object's error list: entries offered to the front ends, empty and disabled
// until Init, grown one entry at a time.
#include "Bl/internal/BLDll2.h"

#include "Bl/BLText.h"
#include "PLib/MemoryTrack.h"

#include <cstring>

// Grows the array by one element and copies the element in behind the last one. The caller's
// pointer and count change only after the block has grown, so a result of -2 leaves both as they
// were.
int BL_ArrayAppend(void** items, int32_t* count, size_t size, const void* element) {
  void* grown = MT_Realloc(*items, static_cast<DWORD>((*count + 1) * size), __FILE__, __LINE__);
  if (grown == nullptr)
    return -2;
  memcpy(static_cast<char*>(grown) + *count * size, element, size);
  *items = grown;
  ++*count;
  return 0;
}

void* BL_Alloc(size_t size) { return MT_Alloc(static_cast<DWORD>(size), nullptr, 0); }

int C_BLDll2::ErrorList_Add(int code, const char* id, const char* text, int severity, int value,
                            const char* detail) {
  if (!ErrorListEnabled)
    return -1;
  BL_ERROR_ITEM item;
  // Zeroing the whole entry first ends a short id with a zero byte; an id of 16 characters fills
  // the field and has none.
  memset(&item, 0, sizeof(item));
  item.code = code;
  // The identifier may fill its field without a terminator.
  if (id)
    memcpy(item.id, id, strnlen(id, sizeof(item.id)));
  BL_CopyText(item.text, text);
  item.severity = severity;
  item.value = value;
  BL_CopyText(item.detail, detail);
  void* items = ErrorItems;
  if (BL_ArrayAppend(&items, &ErrorCount, sizeof(item), &item) != 0)
    return -2;
  ErrorItems = static_cast<BL_ERROR_ITEM*>(items);
  // The new count doubles as the entry's number: the first entry gives 1 and is read back with
  // index 0.
  return ErrorCount;
}

void C_BLDll2::ErrorList_Clear() {
  MT_Free(ErrorItems, __FILE__, __LINE__);
  ErrorItems = nullptr;
  ErrorCount = 0;
}

int C_BLDll2::ErrorList_GetCount() { return ErrorCount; }

int C_BLDll2::ErrorList_GetErrorCount() {
  int errors = 0;
  for (int i = 0; i < ErrorCount; i++)
    if (ErrorItems[i].severity < 0)
      errors++;
  return errors;
}

BL_ERROR_ITEM* C_BLDll2::ErrorList_GetItem(int index) {
  return index >= 0 && index < ErrorCount ? &ErrorItems[index] : nullptr;
}

BL_ERROR_LIST* C_BLDll2::ErrorList_GetAll(BL_ERROR_LIST* out) {
  if (out) {
    out->count = ErrorCount;
    // No copy is made, so the pointer holds only until the next ErrorList_Add, which may move the
    // block, or ErrorList_Clear, which frees it.
    out->items = ErrorItems;
  }
  return out;
}
