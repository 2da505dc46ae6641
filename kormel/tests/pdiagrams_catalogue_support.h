// The product catalogue for the diagram tests: the built product database open, its devices that
// have a pressure-drop diagram grouped by family (the code before the "-"), and the operating
// point the catalogue pictures mark on each size.
#pragma once

#include <gtest/gtest.h>
#include <zeftest/files.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "PDiagrams.h"
#include "vorda.h"

namespace pdtest {

// The product database with its devices; the records are released and the file closed at the end.
class Catalogue {
 public:
  struct Device {
    std::string owner, name;
    vdrecord rec;
    char* record() const { return reinterpret_cast<char*>(rec); }
  };

  Catalogue()
      : fh_(vdopendatabase(zeftest::TestData("Kandzrd.vdd").c_str(), zeftest::TestData("Tarsel_06c.zrd").c_str(),
                           0)) {
    if (fh_ < 0) return;
    for (vdrecord rec = vdfirstrec(fh_); rec;) {
      char owner[VD_MAXOWNERLEN + 1] = {}, member[VD_MAXIDLEN + 2] = {}, text[64] = {};
      vdgetID(fh_, rec, owner, member);
      vdobjIDtosz(fh_, member, text);
      const std::string name = text;
      vdrecord next = vdnextrec(fh_, rec);
      PDiagramDP probe;
      if (name.find('*') == std::string::npos && probe.AddFlowData(fh_, reinterpret_cast<char*>(rec), 0))
        families_[name.substr(0, name.find('-'))].push_back({owner, name, rec});
      else
        vdreleaserec(rec);
      rec = next;
    }
  }
  ~Catalogue() {
    for (auto& [family, sizes] : families_)
      for (auto& s : sizes) vdreleaserec(s.rec);
    if (fh_ >= 0) vdclosedatabase(fh_);
  }
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  vdfilehandle fh() const { return fh_; }
  const std::map<std::string, std::vector<Device>>& families() const { return families_; }

 private:
  vdfilehandle fh_;
  std::map<std::string, std::vector<Device>> families_;
};

// The operating point of a size: the middle of its air-flow range (geometrically) at the
// pressure of its middle damper position, or its lowest pressure.
inline void OperatingPoint(const PFlowData& f, float* qv, float* dp) {
  *qv = std::sqrt(f.sizeData.qvMin * f.sizeData.qvMax);
  if (f.damperCount > 1)
    *dp = f.DptotDamperPos(*qv, (f.damperRows[0].position + f.damperRows[f.damperCount - 1].position) / 2);
  else
    *dp = f.DptotMin(*qv);
}

}  // namespace pdtest
