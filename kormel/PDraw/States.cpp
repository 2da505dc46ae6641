// The library's table of numbered drawing objects and its current entry. The table is emptied,
// and every object in it destroyed, when the library is unloaded.
#include <map>
#include <mutex>
#include <new>

#include "PDraw.h"

namespace {

struct NumberedDrawings {
  std::mutex lock;
  std::map<int, PDraw*> table;
  PDraw* current = nullptr;
  ~NumberedDrawings() {
    for (auto& entry : table) delete entry.second;
  }
};

NumberedDrawings& Drawings() {
  static NumberedDrawings drawings;
  return drawings;
}

}  // namespace

PDraw* Dr_SelectState(int n) {
  NumberedDrawings& d = Drawings();
  std::lock_guard<std::mutex> hold(d.lock);
  auto it = d.table.find(n);
  if (it == d.table.end()) {
    PDraw* made = new (std::nothrow) PDraw(n, static_cast<DR_MODE>(0), static_cast<DR_MODE>(0));
    it = d.table.emplace(n, made).first;
  }
  d.current = it->second;
  return d.current;
}

PDraw* Dr_GetState() {
  NumberedDrawings& d = Drawings();
  std::lock_guard<std::mutex> hold(d.lock);
  return d.current;
}
