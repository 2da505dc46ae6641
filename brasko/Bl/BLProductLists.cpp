// The cascading product choices of the automatic-selection and device-properties dialogs: the
// device families of the technical database filtered by each chosen criterion, so that every list
// holds the choices still possible under the others. A current choice that a rebuilt list no
// longer holds is replaced and the lists are built again; these restarts are bounded, so choices
// that keep pushing each other out end with the last lists built.
#include "Bl/internal/BLDll2.h"

#include "Bl/BLText.h"
#include "PLib/NullValues.h"
#include "PLib/PDebug.h"
#include "PTech/PTech.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxBuilds = 16;
constexpr int kAllItem = -10;

// The records of a class, released with the holder.
class RecordList {
public:
  RecordList(TechDb db, const char* cls) {
    if (cls) {
      char name[8];
      BL_CopyText(name, cls);
      Tech_GetAllRecs(db, name, &list_);
    }
  }
  ~RecordList() {
    for (int i = 0; i < list_.Count(); i++)
      Tech_ReleaseRec(list_[i]);
  }
  RecordList(const RecordList&) = delete;
  RecordList& operator=(const RecordList&) = delete;
  int Count() const { return list_.Count(); }
  char* operator[](int i) { return list_[i]; }

private:
  VDRECLIST list_;
};

// The integer values of a record's array attribute (32-bit for 1201, 16-bit otherwise); false
// when the record lacks it.
bool ReadCodes(TechDb db, char* record, int attid, bool wide, std::vector<int>* codes) {
  int count = 0;
  void* data = Tech_GetAtt(db, attid, record, &count, nullptr, 0);
  if (data == nullptr)
    return false;
  codes->clear();
  for (int i = 0; i < count; i++) {
    if (wide) {
      int32_t v;
      memcpy(&v, static_cast<const char*>(data) + 4 * i, 4);
      codes->push_back(v);
    } else {
      int16_t v;
      memcpy(&v, static_cast<const char*>(data) + 2 * i, 2);
      codes->push_back(v);
    }
  }
  Tech_ReleaseAtt(data);
  return true;
}

// A text attribute of a record, cut to the size; empty when absent.
void ReadText(TechDb db, char* record, int attid, char* out, int size) {
  int count = 0;
  Tech_GetAtt(db, attid, record, &count, out, size - 1);
  out[size - 1] = '\0';
}

int Count(const DLG_COMBO_ITEM* list) {
  int n = 0;
  if (list)
    while (list[n].value != NULLFLOAT)
      n++;
  return n;
}

// Text order: byte by byte as signed characters; a text that begins the other sorts first.
bool TextBefore(const DLG_COMBO_ITEM& a, const DLG_COMBO_ITEM& b) {
  for (size_t i = 0;; i++) {
    const signed char x = static_cast<signed char>(a.text[i]);
    const signed char y = static_cast<signed char>(b.text[i]);
    if (x != y)
      return x < y;
    if (x == 0)
      return false;
  }
}

void SortByValue(DLG_COMBO_ITEM** field) {
  DLG_COMBO_ITEM* list = field ? BL_LoadList(field) : nullptr;
  if (list)
    std::stable_sort(list, list + Count(list),
                     [](const DLG_COMBO_ITEM& a, const DLG_COMBO_ITEM& b) { return a.value < b.value; });
}

void SortByText(DLG_COMBO_ITEM** field) {
  DLG_COMBO_ITEM* list = field ? BL_LoadList(field) : nullptr;
  if (list)
    std::stable_sort(list, list + Count(list), TextBefore);
}

const DLG_COMBO_ITEM* FindText(const DLG_COMBO_ITEM* list, const char* text) {
  for (int i = 0; list && list[i].value != NULLFLOAT; i++)
    if (strcmp(list[i].text, text) == 0)
      return &list[i];
  return nullptr;
}

// One pass of the builder over the device records. Sets restart when a current choice changed
// so that the lists must be built again.
class ProductListBuild {
public:
  ProductListBuild(C_BLDll2* bl, BL_PRODUCT_LISTS& a) : bl_(bl), a_(a) {}

  int Run(bool* restart);

private:
  // A criterion of a device record: its codes appended to the list when the table knows them
  // with a text; true when the record passes (the current value is among its codes, or the
  // record lacks the attribute, or the criterion need not match).
  bool Criterion(char* record, int attid, bool wide, DLG_COMBO_ITEM** list, const int* current, bool mustMatch,
                 const char* table, bool allMatches);
  bool Devices(char* record, int j, bool* restart);
  void Products(RecordList& products);
  // The current value replaced by the list's first when the list lacks it; true when replaced.
  bool KeepInList(DLG_COMBO_ITEM** list, int* current);

  C_BLDll2* bl_;
  BL_PRODUCT_LISTS& a_;
  RecordList* devices_ = nullptr;
  char classId_[128] = {};
};

bool ProductListBuild::Criterion(char* record, int attid, bool wide, DLG_COMBO_ITEM** list, const int* current,
                                 bool mustMatch, const char* table, bool allMatches) {
  if (list == nullptr)
    return true;
  std::vector<int> codes;
  if (!ReadCodes(bl_->TechDb, record, attid, wide, &codes))
    return true;
  bool match = allMatches;
  for (int code : codes) {
    if (attid == 1201 && (code == 12000000 || code == 13000000))
      code = 17000000;
    if (bl_->ComboData_FindValue(BL_LoadList(list), code) == nullptr) {
      DLG_COMBO_ITEM item;
      if (bl_->ComboData_GetItem(&item, bl_->TechDb, table, code) == 0 && item.textId != 0)
        bl_->ComboData_Add(list, code, item.textId, item.text);
    }
    if (current && *current == code)
      match = true;
  }
  return match || !mustMatch;
}

bool ProductListBuild::Devices(char* record, int j, bool* restart) {
  if (a_.deviceNames == nullptr)
    return true;
  char name[128] = {};
  if (!Tech_ExistAtt(bl_->TechDb, record, 1503))
    return true;
  ReadText(bl_->TechDb, record, 1503, name, sizeof(name));
  char cls[8] = {};
  if (Tech_GetClassID(bl_->TechDb, record, cls, classId_, sizeof(classId_)) != 0 || classId_[0] == '\0')
    BL_CopyText(classId_, "/0");
  int* current = a_.device;
  const bool asked = a_.productCode && a_.productCode[0];
  const auto codeMatches = [&]() {
    char code[128];
    BL_CopyText(code, a_.productCode);
    return Tech_MatchPcode(bl_->TechDb, code, classId_, 0) == 1;
  };
  bool match = false;
  const DLG_COMBO_ITEM* listed = FindText(BL_LoadList(a_.deviceNames), name);
  if (listed == nullptr) {
    if (a_.deviceIds)
      bl_->ComboData_Add(a_.deviceIds, j, 0, classId_);
    bl_->ComboData_Add(a_.deviceNames, j, 0, name);
    if (current && *current == -1 && (!asked || codeMatches()))
      *current = j;
    match = current && (*current == j || *current == kAllItem);
  } else if (current && *current > 0) {
    char chosen[128] = {};
    if (*current < devices_->Count())
      ReadText(bl_->TechDb, (*devices_)[*current], 1503, chosen, sizeof(chosen));
    match = strcmp(chosen, name) == 0;
  } else if (current && asked && codeMatches()) {
    *current = std::max(1, static_cast<int>(listed->value));
    *restart = true;
    return false;
  } else {
    match = current && *current == kAllItem;
  }
  return match || !a_.deviceMustMatch;
}

void ProductListBuild::Products(RecordList& products) {
  if (a_.productClass == nullptr || (a_.products == nullptr && a_.productNames == nullptr) || classId_[0] == '\0' ||
      products.Count() == 0)
    return;
  for (int k = 0; k < products.Count(); k++) {
    char cls[8] = {};
    char code[128] = {};
    if (Tech_GetClassID(bl_->TechDb, products[k], cls, code, sizeof(code)) != 0)
      continue;
    if (Tech_MatchPcode(bl_->TechDb, code, classId_, 0) != 1)
      continue;
    char name[129] = {};
    char productClass[8];
    BL_CopyText(productClass, a_.productClass);
    int count = 0;
    Tech_GetAtt(bl_->KandoriDb, productClass, code, 1505, &count, name, 128);
    if (name[0] == '\0')
      BL_CopyText(name, code);
    if (a_.products)
      bl_->ComboData_Add(a_.products, k, 0, code);
    if (a_.productNames)
      bl_->ComboData_Add(a_.productNames, k, 0, name);
    if (a_.product && (*a_.product == -1 || (a_.productCode && strcmp(a_.productCode, code) == 0)))
      *a_.product = k;
  }
}

bool ProductListBuild::KeepInList(DLG_COMBO_ITEM** field, int* current) {
  DLG_COMBO_ITEM* list = field ? BL_LoadList(field) : nullptr;
  if (current == nullptr || list == nullptr || Count(list) == 0)
    return false;
  if (bl_->ComboData_FindValue(list, *current) != nullptr)
    return false;
  *current = static_cast<int>(list[0].value);
  return true;
}

int ProductListBuild::Run(bool* restart) {
  *restart = false;
  for (DLG_COMBO_ITEM** list : {a_.positions, a_.throws, a_.groups, a_.deviceIds, a_.deviceNames, a_.dampers,
                                a_.products, a_.productNames})
    bl_->ComboData_FreeVar(list);
  if (a_.deviceClass == nullptr)
    return -1;
  RecordList devices(bl_->TechDb, a_.deviceClass);
  if (devices.Count() == 0)
    return -2;
  devices_ = &devices;
  if (a_.groupAllItem)
    bl_->ComboData_Add(a_.groups, kAllItem, 81210, "");
  if (a_.deviceAllItem)
    bl_->ComboData_Add(a_.deviceNames, kAllItem, 81210, "");
  RecordList products(bl_->TechDb, a_.productClass);

  const char* throwTable = a_.principle == 2 ? "DeviceThrowsDisplacing" : "DeviceThrows";
  for (int j = 0; j < devices.Count(); j++) {
    char* record = devices[j];
    const int principle = Tech_GetIntAtt(bl_->TechDb, 1105, record, 0);
    if (principle != 0 && principle != a_.principle)
      continue;
    classId_[0] = '\0';
    if (!Criterion(record, 1201, true, a_.positions, a_.position, a_.positionMustMatch, "DevicePositions", false))
      continue;
    if (!Criterion(record, 1101, false, a_.throws, a_.throwCode, a_.throwMustMatch, throwTable, false))
      continue;
    if (!Criterion(record, 1102, false, a_.groups, a_.group, a_.groupMustMatch, "DeviceGroups",
                   a_.group && *a_.group == kAllItem))
      continue;
    const bool deviceMatch = Devices(record, j, restart);
    if (*restart)
      return 0;
    if (!deviceMatch)
      continue;
    if (!Criterion(record, 1103, false, a_.dampers, a_.damper, a_.damperMustMatch, "DeviceDamper", false))
      continue;
    if (classId_[0] == '\0') {
      char cls[8] = {};
      Tech_GetClassID(bl_->TechDb, record, cls, classId_, sizeof(classId_));
    }
    Products(products);
  }

  if (KeepInList(a_.positions, a_.position) || KeepInList(a_.throws, a_.throwCode) ||
      KeepInList(a_.groups, a_.group) || KeepInList(a_.deviceNames, a_.device) ||
      KeepInList(a_.dampers, a_.damper)) {
    *restart = true;
    return 0;
  }
  return 0;
}

}  // namespace

int C_BLDll2::GetProductLists(BL_PRODUCT_LISTS& lists) {
  int result = 0;
  bool restart = true;
  for (int build = 0; build < kMaxBuilds && restart; build++) {
    ProductListBuild pass(this, lists);
    result = pass.Run(&restart);
    if (result != 0)
      return result;
  }
  if (restart)
    PDEBUG_REPORT(Warning, PDebug::FormatOutputString("Brasko: the product choices did not settle after %d builds.",
                                                      kMaxBuilds));
  SortByValue(lists.positions);
  SortByValue(lists.throws);
  SortByValue(lists.groups);
  SortByValue(lists.dampers);
  if (lists.deviceIds && lists.deviceNames) {
    SortByText(lists.deviceIds);
    SortByText(lists.deviceNames);
  }
  if (lists.products && lists.productNames) {
    SortByText(lists.products);
    SortByText(lists.productNames);
  }
  return 0;
}
