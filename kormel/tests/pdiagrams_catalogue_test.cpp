// Both product diagrams of every device of the product catalogue, drawn into memory pictures and
// compared with the expected ones: per family, one row per size (the pressure-drop diagram with
// its sound marks and operating point beside the throw-length diagram with its operating point),
// then the pressure-drop diagram of all sizes of the family together.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "pdiagrams_catalogue_support.h"
#include "pdiagrams_test_support.h"

namespace {

constexpr int kW = 450, kH = 320;

TEST(PDiagramsCatalogue, EveryDeviceBothDiagrams) {
  pdtest::Catalogue catalogue;
  const vdfilehandle fh = catalogue.fh();
  ASSERT_GE(fh, 0);
  ASSERT_GE(catalogue.families().size(), 4u);
  int devices = 0;
  for (const auto& [family, sizes] : catalogue.families()) {
    zeftest::Canvas canvas(2 * kW, kH * static_cast<int>(sizes.size() + 1));
    PDiagramDP all;
    for (size_t i = 0; i < sizes.size(); ++i) {
      char* rec = sizes[i].record();
      const int top = kH * static_cast<int>(i);
      PDiagramDP dp;
      PFlowData* f = dp.AddFlowData(fh, rec, 0);
      ASSERT_TRUE(f) << sizes[i].name;
      all.AddFlowData(fh, rec, static_cast<int>(i));
      float qv, dpv;
      pdtest::OperatingPoint(*f, &qv, &dpv);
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
}

// No label of a catalogue diagram lies on another, off the surface or across the plot's frame
// (each wholly inside it or wholly outside): each size's pressure-drop diagram, its throw-length
// diagram and the family's diagram of all sizes.
TEST(PDiagramsCatalogue, LabelsKeepClearOfEachOtherAndTheEdges) {
  pdtest::Catalogue catalogue;
  ASSERT_GE(catalogue.fh(), 0);
  auto check = [](pdtest::Recording& d, const std::string& what, int least) {
    const SIZE s = d.GetSize();
    const RECT p = d.GetPlotArea();
    const LONG left = std::min(p.left, p.right), right = std::max(p.left, p.right),
               low = std::min(p.top, p.bottom), high = std::max(p.top, p.bottom);
    int labels = 0;
    for (size_t i = 0; i < d.texts.size(); ++i) {
      const RECT& a = d.texts[i].box;
      if (a.right <= a.left) continue;  // nothing measured
      ++labels;
      EXPECT_TRUE(a.left >= 0 && a.right <= s.cx && a.bottom >= 0 && a.top <= s.cy)
          << what << ": \"" << d.texts[i].text << "\" leaves the surface";
      const bool inside = a.left > left && a.right < right && a.bottom > low && a.top < high;
      const bool outside = a.right <= left || a.left >= right || a.top <= low || a.bottom >= high;
      EXPECT_TRUE(inside || outside) << what << ": \"" << d.texts[i].text << "\" lies on the plot's frame";
      for (size_t j = i + 1; j < d.texts.size(); ++j) {
        const RECT& b = d.texts[j].box;
        EXPECT_FALSE(a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top)
            << what << ": \"" << d.texts[i].text << "\" on \"" << d.texts[j].text << "\"";
      }
    }
    EXPECT_GE(labels, least) << what;
  };
  for (const auto& [family, sizes] : catalogue.families()) {
    zeftest::Canvas canvas(2 * kW, kH);
    PDiagramDP all;
    for (size_t i = 0; i < sizes.size(); ++i) {
      PDiagramDP dp;
      ASSERT_TRUE(dp.AddFlowData(catalogue.fh(), sizes[i].record(), 0));
      all.AddFlowData(catalogue.fh(), sizes[i].record(), static_cast<int>(i));
      pdtest::Recording d(canvas.dc, RECT{0, 0, kW, kH}, false);
      dp.Draw(&d);
      check(d, sizes[i].name, 8);
      PDiagramL02 l;
      if (!l.AddFlowData(catalogue.fh(), sizes[i].record(), 0)) continue;
      pdtest::Recording t(canvas.dc, RECT{kW, 0, 2 * kW, kH}, false);
      l.Draw(&t);
      check(t, sizes[i].name + " throw", 2);  // its titles at least, without throw data
    }
    pdtest::Recording d(canvas.dc, RECT{0, 0, 2 * kW, kH}, false);
    all.Draw(&d);
    check(d, family, 8);
  }
}

}  // namespace
