// PDiagramSerialize: a set of named log objects stored as one text and restored from it. Each
// item is one line, <pdo name="NAME">TEXT FORM</pdo>, with no enclosing element and no escaping.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PDiagrams/PLogObject.h"

struct PDiagramSerialize_Entry {
  std::string name;
  PLogObject* obj;  // the caller's object, not owned
};

class ZEF_EXPORT PDiagramSerialize {
 public:
  PDiagramSerialize();
  // Copies refer to the same registered objects and share the data wrappers made by AddData;
  // a wrapper lives as long as any serialiser that holds it.
  PDiagramSerialize(const PDiagramSerialize& other);
  PDiagramSerialize& operator=(const PDiagramSerialize& other);
  ~PDiagramSerialize();

  // Registers the caller's object under the name (names may repeat): 0, or -1 for a null name
  // or object. The object must outlive every Save and Load.
  int AddObject(const char* name, PLogObject* obj);
  // Registers size bytes of the caller's buffer (loading writes into them): 0, or -1 for a null
  // name or buffer or a size of 0.
  int AddData(const char* name, const void* data, unsigned size);
  // Replaces *out by the items of every entry in registration order: 0, or -1 (reported) for a
  // null output.
  int Save(std::string* out) const;
  // For each entry, finds the first item of its name and hands the value (up to the next "<") to
  // the object's FromString; a missing item leaves the object untouched. -1 for a null text,
  // else the result of the last FromString called (0 when none was).
  int Load(const char* text);

 private:
  std::vector<PDiagramSerialize_Entry> entries_;
  std::vector<std::shared_ptr<PLogData>> data_;
};
