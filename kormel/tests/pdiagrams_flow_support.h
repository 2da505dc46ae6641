// Flow-data records for the diagram classes' tests: a product record built attribute by attribute
// over the product database's dictionary, and flow data filled in code.
#pragma once

#include <gtest/gtest.h>
#include <zeftest/files.h>

#include <cstring>
#include <string>
#include <vector>

#include "PDiagrams.h"
#include "vorda.h"

namespace pdtest {

// A new product database in a fresh temporary folder (removed at the end).
class ScratchProducts {
 public:
  ScratchProducts() : dir_(zeftest::MakeTempFolder("pdiagrams")) {
    fh_ = vdopendatabase(zeftest::TestData("Kandzrd.vdd").c_str(), (dir_ + "/products.zrd").c_str(), 1);
  }
  ~ScratchProducts() {
    if (fh_ >= 0) vdclosedatabase(fh_);
    zeftest::RemoveTree(dir_);
  }
  ScratchProducts(const ScratchProducts&) = delete;
  ScratchProducts& operator=(const ScratchProducts&) = delete;
  vdfilehandle fh() const { return fh_; }

 private:
  std::string dir_;
  vdfilehandle fh_ = -1;
};

// A product record in memory; Save() stores it in the file.
class Record {
 public:
  Record(vdfilehandle fh, const char* cls, const char* name) : fh_(fh) {
    char member[VD_MAXIDLEN + 8] = {};
    vdobjIDfromsz(fh, member, name);
    rec_ = vdcreaterec(fh, cls, member);
  }
  ~Record() { vdreleaserec(rec_); }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  template <typename T>
  Record& Set(int16_t id, const std::vector<T>& items) {
    EXPECT_EQ(vdinsertatt(fh_, &rec_, id, items.data(), static_cast<uint16_t>(items.size())), 0) << id;
    return *this;
  }
  template <typename T>
  Record& Set(int16_t id, const T& item) {
    return Set(id, std::vector<T>{item});
  }
  Record& Text(int16_t id, const char* text) {
    EXPECT_EQ(vdinsertatt(fh_, &rec_, id, text, static_cast<uint16_t>(std::strlen(text))), 0) << id;
    return *this;
  }
  Record& Save() {
    EXPECT_EQ(vdsaverec(fh_, rec_), 0);
    return *this;
  }
  char* get() const { return reinterpret_cast<char*>(rec_); }

 private:
  vdfilehandle fh_;
  vdrecord rec_;
};

// Flow data of a data type without a product record (b x h mm, 0: round).
inline PFlowData Flow(int16_t type, int16_t b = 0, int16_t h = 0) {
  PFlowData f;
  std::memcpy(f.productClass, "XYZ", 3);
  f.dataType = type;
  f.sizeCount = 1;
  f.sizeData.sizeType = static_cast<int16_t>(type + 100);
  f.sizeData.width = b;
  f.sizeData.height = h;
  f.velocityData = type == 11 || type == 22;
  if (!f.velocityData && b > 10) f.ductArea = PFlowData::DuctAreaM2(b, h);
  return f;
}

inline soundrowtype Sound(float qv, float dp, std::initializer_list<int> lw) {
  soundrowtype r{qv, dp, {}};
  int b = 0;
  for (int l : lw) r.lw[b++] = static_cast<uint8_t>(l);
  return r;
}

inline void SetSound(PFlowData& f, const std::vector<soundrowtype>& rows) {
  f.soundCount = static_cast<int16_t>(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) f.soundRows[i] = rows[i];
}

// A parameter with rows of (value, dp factor, Lw correction, dLw correction, throw factor).
inline void SetParam(PFlowData& f, int i, const char* name, const std::vector<paramrowtype>& rows) {
  paramtype& p = f.params[i];
  std::memset(&p, 0, sizeof p);
  std::strncpy(p.name, name, 9);
  p.rowCount = static_cast<int16_t>(rows.size());
  for (size_t j = 0; j < rows.size(); ++j) p.rows[j] = rows[j];
  if (f.paramCount < i + 1) f.paramCount = static_cast<int16_t>(i + 1);
}

inline paramrowtype ParamRow(const char* value, float dp, int16_t lw = 0, int16_t dlw = 0, float l2 = 0) {
  paramrowtype r{};
  std::memset(r.value, ' ', 6);
  std::memcpy(r.value, value, std::strlen(value));
  r.dpFactor = dp;
  r.lwCorr = lw;
  r.dlwCorr = dlw;
  r.l2Factor = l2;
  return r;
}

}  // namespace pdtest
