// The arguments of the product-list builder: the device and product classes, the ventilation
// principle, and six optional groups of choices. A group whose list pointer is null is switched
// off; each current value is read and written back.
#pragma once

struct DLG_COMBO_ITEM;

struct BL_PRODUCT_LISTS {
  const char* deviceClass = nullptr;   // "clD" supply, "clE" exhaust
  const char* productClass = nullptr;  // "ASD", "AED" or null
  int principle = 0;                   // 1 mixing, 2 displacement

  DLG_COMBO_ITEM** positions = nullptr;
  int* position = nullptr;
  bool positionMustMatch = false;

  DLG_COMBO_ITEM** throws = nullptr;
  int* throwCode = nullptr;
  bool throwMustMatch = false;

  DLG_COMBO_ITEM** groups = nullptr;
  int* group = nullptr;                // -10 all groups
  bool groupMustMatch = false;
  bool groupAllItem = false;

  DLG_COMBO_ITEM** deviceIds = nullptr;   // (record index, class identifier)
  int* device = nullptr;                  // record index; -1 none chosen yet, -10 all
  bool deviceMustMatch = false;
  DLG_COMBO_ITEM** deviceNames = nullptr; // (record index, device-type name)
  bool deviceAllItem = false;

  DLG_COMBO_ITEM** dampers = nullptr;
  int* damper = nullptr;
  bool damperMustMatch = false;

  DLG_COMBO_ITEM** products = nullptr;     // (record index, product code)
  int* product = nullptr;                  // record index; -1 none chosen yet
  const char* productCode = nullptr;       // the product looked for, may be null
  DLG_COMBO_ITEM** productNames = nullptr; // (record index, product name)
};
