// Both product diagrams of every device of the product catalogue, drawn into memory pictures and
// compared with the expected ones: per family, one row per size (the pressure-drop diagram with
// its sound marks and operating point beside the throw-length diagram with its operating point),
// then the pressure-drop diagram of all sizes of the family together.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "pdiagrams_flow_support.h"
#include "pdiagrams_test_support.h"

namespace {

constexpr int kW = 450, kH = 320;

struct Device {
  std::string owner, name;
  vdrecord rec;
};

// The operating point of a size: the middle of its air-flow range (geometrically) at the
// pressure of its middle damper position, or its lowest pressure.
void OperatingPoint(const PFlowData& f, float* qv, float* dp) {
  *qv = std::sqrt(f.sizeData.qvMin * f.sizeData.qvMax);
  if (f.damperCount > 1)
    *dp = f.DptotDamperPos(*qv, (f.damperRows[0].position + f.damperRows[f.damperCount - 1].position) / 2);
  else
    *dp = f.DptotMin(*qv);
}

TEST(PDiagramsCatalogue, EveryDeviceBothDiagrams) {
  vdfilehandle fh = vdopendatabase(zeftest::TestData("Kandzrd.vdd").c_str(),
                                   zeftest::TestData("Tarsel_06c.zrd").c_str(), 0);
  ASSERT_GE(fh, 0);
  std::map<std::string, std::vector<Device>> families;
  for (vdrecord rec = vdfirstrec(fh); rec;) {
    char owner[VD_MAXOWNERLEN + 1] = {}, member[VD_MAXIDLEN + 2] = {}, text[64] = {};
    vdgetID(fh, rec, owner, member);
    vdobjIDtosz(fh, member, text);
    std::string name = text;
    vdrecord next = vdnextrec(fh, rec);
    PDiagramDP probe;
    if (name.find('*') == std::string::npos && probe.AddFlowData(fh, reinterpret_cast<char*>(rec), 0))
      families[name.substr(0, name.find('-'))].push_back({owner, name, rec});
    else
      vdreleaserec(rec);
    rec = next;
  }
  ASSERT_GE(families.size(), 4u);
  int devices = 0;
  for (auto& [family, sizes] : families) {
    zeftest::Canvas canvas(2 * kW, kH * static_cast<int>(sizes.size() + 1));
    PDiagramDP all;
    for (size_t i = 0; i < sizes.size(); ++i) {
      char* rec = reinterpret_cast<char*>(sizes[i].rec);
      const int top = kH * static_cast<int>(i);
      PDiagramDP dp;
      PFlowData* f = dp.AddFlowData(fh, rec, 0);
      ASSERT_TRUE(f) << sizes[i].name;
      all.AddFlowData(fh, rec, static_cast<int>(i));
      float qv, dpv;
      OperatingPoint(*f, &qv, &dpv);
      dp.SetOperationPoint(qv, dpv);
      {
        std::unique_ptr<PDiagram> d(PDiagram::Get(canvas.dc, RECT{0, top, kW, top + kH}, false));
        EXPECT_EQ(dp.Draw(d.get()), 0);
        dp.DrawOperatingPoint(d.get());
        dp.DrawDiagramFrame(d.get());
      }
      PDiagramL02 l;
      PFlowData* g = l.AddFlowData(fh, rec, 0);
      ASSERT_TRUE(g);
      l.SetOperationPoint(qv, 0);
      {
        std::unique_ptr<PDiagram> d(PDiagram::Get(canvas.dc, RECT{kW, top, 2 * kW, top + kH}, false));
        EXPECT_EQ(l.Draw(d.get()), 0);
        l.DrawOperatingPoint(d.get());
        l.DrawDiagramFrame(d.get());
      }
      EXPECT_NEAR(l.operationPoint[1], g->L2Isothermal(qv, ""), 1e-3 * l.operationPoint[1]) << sizes[i].name;
      ++devices;
    }
    const int top = kH * static_cast<int>(sizes.size());
    EXPECT_EQ(all.Draw(canvas.dc, RECT{0, top, 2 * kW, top + kH}, nullptr, false), 0);
    pdtest::ExpectPicture(canvas, "pdiagrams_catalogue_" + family, 0.003);
  }
  EXPECT_GE(devices, 12);
  for (auto& [family, sizes] : families)
    for (auto& s : sizes) vdreleaserec(s.rec);
  vdclosedatabase(fh);
}

}  // namespace
