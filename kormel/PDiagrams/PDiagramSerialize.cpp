// Storing and restoring named log objects as "<pdo>" items.
#include "PDiagrams/PDiagramSerialize.h"

#include <cstring>

#include "PDiagrams/internal/Report.h"

namespace {
// Keeps a list of named references to log objects, writes each as one text item, and reads such
// text back into the same objects. Everything must be registered before Save or Load, because Load
// looks only for registered names and creates no objects.
const char kSource[] = ".\\PDiagrams\\PDiagramSerialize";
std::string Key(const std::string& name) { return "<pdo name=\"" + name + "\">"; }
}  // namespace

PDiagramSerialize::PDiagramSerialize() = default;
PDiagramSerialize::PDiagramSerialize(const PDiagramSerialize& other) = default;
PDiagramSerialize& PDiagramSerialize::operator=(const PDiagramSerialize& other) = default;
PDiagramSerialize::~PDiagramSerialize() = default;

int PDiagramSerialize::AddObject(const char* name, PLogObject* obj) {
  if (!name || !obj) return -1;
  entries_.push_back({name, obj});
  return 0;
}

int PDiagramSerialize::AddData(const char* name, const void* data, unsigned size) {
  if (!name || !data || size == 0) return -1;
  data_.push_back(std::make_shared<PLogData>(data, size));
  // The entry holds a raw pointer into the wrapper; shared ownership keeps that address valid when
  // data_ grows.
  entries_.push_back({name, data_.back().get()});
  return 0;
}

int PDiagramSerialize::Save(std::string* out) const {
  if (!out) {
    PDIAGRAMS_REPORT(kSource, Error, "PDiagramSerialize::Save() : NULL param");
    return -1;
  }
  out->clear();
  for (const auto& e : entries_) *out += Key(e.name) + e.obj->ToString() + "</pdo>\n";
  return 0;
}

int PDiagramSerialize::Load(const char* text) {
  if (!text) return -1;
  int result = 0;
  for (const auto& e : entries_) {
    // Each search restarts at the head of the text, so items need not stand in registration order.
    const char* at = std::strstr(text, Key(e.name).c_str());
    if (!at) continue;
    at += Key(e.name).size();
    const char* end = std::strchr(at, '<');
    if (!end) continue;
    result = e.obj->FromString(std::string(at, end).c_str());
  }
  return result;
}
