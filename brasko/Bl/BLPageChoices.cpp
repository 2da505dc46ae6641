// Choice lists of the pages: building them from the technical database's choice tables, appending,
// copying, searching and freeing them, filling combo boxes from them, and the room selector's list.
#include "Bl/internal/BLDll2.h"

#include "Bl/BLText.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "PLib/MemoryTrack.h"
#include "PLib/NullValues.h"
#include "PTech/PTech.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Builds choice lists, heap arrays of DLG_COMBO_ITEM closed by an item whose value is NULLFLOAT,
// and hands them to combo boxes. Lists grow item by item through ComboData_Add, fed from a choice
// table, another list or the project's rooms. The builders that replace a list free the old one
// first, so the caller's pointer must be null or a list made here before the first call. That
// pointer is passed by address and rewritten whenever the array moves, so pointers to items do not
// outlive the next change.
constexpr double kSameValue = 0.0001;

// One pair of a "clC" choice table (attribute 1601).
#pragma pack(push, 1)
struct CHOICE_PAIR {
  float value;
  int32_t textId;
};
#pragma pack(pop)
// ReadChoiceTable copies raw database bytes over an array of pairs, so the struct must stay at
// exactly 8 bytes without padding.
static_assert(sizeof(CHOICE_PAIR) == 8, "choice pair layout");

// The table's pairs; false when the table or its attribute is missing.
bool ReadChoiceTable(int techDb, const char* key, std::vector<CHOICE_PAIR>* pairs) {
  char cls[] = "clC";
  char name[128];
  BL_CopyText(name, key);
  int count = 0;
  // With no buffer given, the call returns a block that has to go back through Tech_ReleaseAtt;
  // count is the number of pairs, not of bytes.
  void* data = Tech_GetAtt(techDb, cls, name, 1601, &count, nullptr, 0);
  if (data == nullptr)
    return false;
  // A table that exists but holds no pairs gives an empty vector and still returns true, which
  // keeps it apart from a missing table.
  pairs->resize(count > 0 ? static_cast<size_t>(count) : 0);
  if (count > 0)
    memcpy(pairs->data(), data, sizeof(CHOICE_PAIR) * static_cast<size_t>(count));
  Tech_ReleaseAtt(data);
  return true;
}

// "%.0f" for a whole value, else "%.2f".
void PrintValue(char* out, size_t size, double value) {
  // 2 is printed as "2" and 2.5 as "2.50".
  snprintf(out, size, value == std::floor(value) ? "%.0f" : "%.2f", value);
}

// The exact comparison works because ComboData_Add stores NULLFLOAT itself as the end marker.
bool IsEnd(const DLG_COMBO_ITEM& item) { return item.value == NULLFLOAT; }

int CountItems(const DLG_COMBO_ITEM* list) {
  int n = 0;
  if (list)
    while (!IsEnd(list[n]))
      n++;
  return n;
}

// Empties the combo box and adds an entry per item; the number of entries added.
int FillCombo(C_BLDll* bl, HWND dialog, int controlId, const DLG_COMBO_ITEM* list) {
  // The caller must have ruled out a null list. An item's text id takes precedence over its own
  // text.
  SendDlgItemMessageA(dialog, controlId, CB_RESETCONTENT, 0, 0);
  int added = 0;
  for (int i = 0; !IsEnd(list[i]); i++) {
    const char* text = list[i].textId != 0 ? bl->GetStrParam(list[i].textId, nullptr) : list[i].text;
    // The returned position is used for the item data, because a sorting combo box may insert the
    // entry elsewhere than at the end; a negative result is an error and the item is skipped.
    const LRESULT at = SendDlgItemMessageA(dialog, controlId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    if (at < 0)
      continue;
    // The item data holds the value cut to an integer, so 2.5 is stored as 2.
    SendDlgItemMessageA(dialog, controlId, CB_SETITEMDATA, static_cast<WPARAM>(at),
                        static_cast<LPARAM>(static_cast<int>(list[i].value)));
    added++;
  }
  return added;
}

}  // namespace

// Appends one item and moves the end marker behind it; a null *list starts a new list. Returns -1
// for a null argument or when memory runs out.
int C_BLDll2::ComboData_Add(DLG_COMBO_ITEM** list, double value, int textId, const char* text) {
  if (list == nullptr)
    return -1;
  DLG_COMBO_ITEM* items = BL_LoadList(list);
  const int n = CountItems(items);
  // Room for the old items, the new one and the marker: with 3 items there are 5 slots, the new
  // item goes to index 3 and the marker to index 4.
  const DWORD bytes = static_cast<DWORD>(sizeof(DLG_COMBO_ITEM) * static_cast<size_t>(n + 2));
  void* grown = items ? MT_Realloc(items, bytes, __FILE__, __LINE__) : MT_Alloc(bytes, __FILE__, __LINE__);
  if (grown == nullptr) {
    // When growing fails the whole list is given up, and the caller's pointer becomes null rather
    // than pointing at freed memory.
    MT_Free(items, __FILE__, __LINE__);
    BL_StoreList(list, nullptr);
    return -1;
  }
  items = static_cast<DLG_COMBO_ITEM*>(grown);
  // Stored at once, since reallocation may have moved the array.
  BL_StoreList(list, items);
  DLG_COMBO_ITEM& item = items[n];
  memset(&item, 0, sizeof(item));
  item.value = static_cast<float>(value);
  item.textId = textId;
  BL_CopyText(item.text, text);
  DLG_COMBO_ITEM& end = items[n + 1];
  memset(&end, 0, sizeof(end));
  end.value = NULLFLOAT;
  return 0;
}

// Leaves the caller's pointer null, so that a following ComboData_Add starts a new list.
int C_BLDll2::ComboData_FreeVar(DLG_COMBO_ITEM** list) {
  if (list) {
    MT_Free(BL_LoadList(list), __FILE__, __LINE__);
    BL_StoreList(list, nullptr);
  }
  return 0;
}

// Replaces *list by a copy; a null source leaves it as it was. The source must not be the list
// being replaced, which is freed before the copying starts.
int C_BLDll2::ComboData_Copy(DLG_COMBO_ITEM** list, const DLG_COMBO_ITEM* from) {
  if (from == nullptr)
    return 0;
  ComboData_FreeVar(list);
  int result = 0;
  for (int i = 0;; i++) {
    result = ComboData_Add(list, from[i].value, from[i].textId, from[i].text);
    // The marker is tested after it has been added, so it is copied like an item: a source with 2
    // items takes 3 additions, and an empty source still gives an allocated list, not null.
    if (result != 0 || IsEnd(from[i]))
      break;
  }
  return result;
}

// Returns the first item within 0.0001 of the value, since the items hold floats and the argument
// is a double. The result points into the list and expires when the list is grown or freed.
DLG_COMBO_ITEM* C_BLDll2::ComboData_FindValue(DLG_COMBO_ITEM* list, double value) {
  if (list == nullptr)
    return nullptr;
  for (int i = 0; !IsEnd(list[i]); i++)
    if (std::fabs(list[i].value - value) < kSameValue)
      return &list[i];
  return nullptr;
}

// Returns -1 with the old list untouched when the key or a database is missing, and -2 with the
// list already freed when the table cannot be read.
int C_BLDll2::ComboData_ReadVar(DLG_COMBO_ITEM** list, int techDb, char* key) {
  if (key == nullptr || key[0] == '\0' || TechDb == 0 || techDb == 0)
    return -1;
  ComboData_FreeVar(list);
  std::vector<CHOICE_PAIR> pairs;
  if (!ReadChoiceTable(techDb, key, &pairs))
    return -2;
  int result = 0;
  for (const CHOICE_PAIR& pair : pairs) {
    char text[32];
    // The printed number is the item's own text; FillCombo shows it when the pair has no text id.
    PrintValue(text, sizeof(text), pair.value);
    result = ComboData_Add(list, pair.value, pair.textId, text);
  }
  return result;
}

// Looks up a single value without building a list. Rejected arguments, negative values included,
// give -1 and leave the item untouched.
int C_BLDll2::ComboData_GetItem(DLG_COMBO_ITEM* item, int techDb, const char* key, double value) {
  if (item == nullptr || key == nullptr || techDb == 0 || value < 0)
    return -1;
  // A value that matches no pair still returns 0, with textId 0 and an empty text, so callers have
  // to test textId as well.
  memset(item, 0, sizeof(*item));
  item->value = static_cast<float>(value);
  std::vector<CHOICE_PAIR> pairs;
  if (!ReadChoiceTable(techDb, key, &pairs))
    return -2;
  for (const CHOICE_PAIR& pair : pairs) {
    if (std::fabs(pair.value - value) >= kSameValue)
      continue;
    item->value = pair.value;
    item->textId = pair.textId;
    if (pair.textId != 0)
      BL_CopyText(item->text, GetStrParam(pair.textId, nullptr));
    else
      PrintValue(item->text, sizeof(item->text), pair.value);
  }
  return 0;
}

// Unlike ComboData_FindValue, this takes the last matching item when several match; without a
// match the first entry is selected. A null list leaves the box unchanged.
int C_BLDll2::ComboData_FillByValue(HWND dialog, int controlId, DLG_COMBO_ITEM* list, double value) {
  if (list == nullptr)
    return 0;
  const int added = FillCombo(this, dialog, controlId, list);
  int select = 0;
  for (int i = 0; !IsEnd(list[i]); i++)
    if (std::fabs(list[i].value - value) < kSameValue)
      select = i;
  // The list index serves as the box index, which relies on the box keeping the order of
  // insertion; an index the box refuses falls back to the first entry.
  if (SendDlgItemMessageA(dialog, controlId, CB_SETCURSEL, static_cast<WPARAM>(select), 0) == CB_ERR)
    SendDlgItemMessageA(dialog, controlId, CB_SETCURSEL, 0, 0);
  return added;
}

int C_BLDll2::ComboData_FillByText(HWND dialog, int controlId, DLG_COMBO_ITEM* list, char* text) {
  if (list == nullptr)
    return 0;
  const int added = FillCombo(this, dialog, controlId, list);
  // CB_SELECTSTRING searches from the top for an entry that begins with the text, so "2" can also
  // select "2.50". With a null text nothing is selected.
  if (text && SendDlgItemMessageA(dialog, controlId, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(text)) == CB_ERR)
    SendDlgItemMessageA(dialog, controlId, CB_SETCURSEL, 0, 0);
  return added;
}

int C_BLDll2::ComboData_FillFromTable(HWND dialog, int controlId, DLG_COMBO_TABLE_ROW* table) {
  SendDlgItemMessageA(dialog, controlId, CB_RESETCONTENT, 0, 0);
  if (table == nullptr)
    return 0;
  int added = 0;
  const auto add = [&](const char* text, int value) {
    const LRESULT at = SendDlgItemMessageA(dialog, controlId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    if (at < 0)
      return;
    SendDlgItemMessageA(dialog, controlId, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(value));
    added++;
  };
  // The table ends at a row whose value, text id and text are all zero, so a choice with value 0
  // needs a text or a text id. A row with both gives two entries with the same value.
  for (const DLG_COMBO_TABLE_ROW* row = table; row->value != 0 || row->textId != 0 || row->text != nullptr; row++) {
    if (row->textId != 0)
      add(GetStrParam(row->textId, nullptr), row->value);
    if (row->text != nullptr)
      add(row->text, row->value);
  }
  return added;
}

// The value of an item is the room's id, while the number shown is its place in the project,
// counted from 1, as in "2: ---" for an unnamed second room. Without a project the list stays
// null.
int C_BLDll2::ComboData_FillRooms(DLG_COMBO_ITEM** list) {
  ComboData_FreeVar(list);
  if (Project == nullptr)
    return 0;
  unsigned k = 1;
  for (const DB_Room* room : Project->Rooms) {
    char text[300];
    if (room->RoomName[0])
      snprintf(text, sizeof(text), "%u: %s", k, room->RoomName);
    else
      snprintf(text, sizeof(text), "%u: ---", k);
    ComboData_Add(list, room->GetId(), 0, text);
    k++;
  }
  return 0;
}

// Rebuilds the whole list, so item pointers taken from it earlier are no longer valid.
int C_BLDll2::MenuAndTab_UpdateCurrentRoomList(DLG_MENU_AND_TAB* data) {
  if (data)
    ComboData_FillRooms(&data->rooms);
  return 0;
}

int C_BLDll2::MenuAndTab_FreeVar(DLG_MENU_AND_TAB* data) {
  if (data)
    ComboData_FreeVar(&data->rooms);
  return 0;
}
