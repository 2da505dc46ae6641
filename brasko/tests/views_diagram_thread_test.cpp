// Diagrams drawn at once by several web requests: each request draws with its own interface
// object on its own thread, and the pixels are those of the same diagrams drawn one after the
// other.
#include "views_diagram_support.h"

#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 300, kHeight = 220, kRounds = 3;

// The pressure-drop, throw-length and CO2 diagrams of the product in a room of its own.
std::vector<COLORREF> DrawAll(const char* code, int type) {
  bltest::Instance bl;
  diagramtest::FurnishRoom(bl.get(), "TSD-400", 2, 200);
  bl->Project->GetCurrentRoom()->ExhaustCount = 1;
  bl->Project->GetCurrentRoom()->ExhaustAirflow = 30;
  std::vector<COLORREF> pixels;
  for (int round = 0; round < kRounds; ++round) {
    zeftest::Canvas canvas(kWidth, 3 * kHeight);
    bl->DrawPressureDropDiagram(canvas.dc, nullptr, 0, 0, kWidth, kHeight, type, code, 0, true, 2);
    bl->DrawThrowLengthDiagram(canvas.dc, nullptr, 0, kHeight, kWidth, kHeight, type, code, 0);
    bl->DrawCO2Diagram(canvas.dc, nullptr, 0, 2 * kHeight, kWidth, kHeight);
    std::vector<COLORREF> drawn = canvas.Pixels();
    if (round == 0)
      pixels = drawn;
    else
      EXPECT_EQ(drawn, pixels) << code << " round " << round;
  }
  return pixels;
}

TEST(ViewsDiagramThread, TwoRequestsDrawAsOne) {
  const std::vector<COLORREF> grille = DrawAll("TWG-400x150", 210), valve = DrawAll("TEV-125", 220);
  ASSERT_NE(grille, valve);
  std::vector<COLORREF> a, b;
  std::thread first([&] { a = DrawAll("TWG-400x150", 210); });
  std::thread second([&] { b = DrawAll("TEV-125", 220); });
  first.join();
  second.join();
  EXPECT_TRUE(a == grille);
  EXPECT_TRUE(b == valve);
}

}  // namespace
