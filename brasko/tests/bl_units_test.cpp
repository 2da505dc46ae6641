// The unit converters and the number formatter.
#include "bl_test_support.h"

#include "PLib/NullValues.h"

#include <cmath>

namespace {

class BlUnits : public ::testing::Test {
protected:
  // Created without Init, so there is no project and no current room; the gradient test depends on
  // that.
  bltest::Instance bl_{false};
  const C_BLUnits& units() const { return bl_->Units; }
};

TEST_F(BlUnits, Conversions) {
  const C_BLUnits& u = units();
  // The arguments are value, source unit, target unit and decimals.
  EXPECT_DOUBLE_EQ(u.ConvertFlow(100, 30030, 82722, 2), 28.01);
  EXPECT_NEAR(u.ConvertFlow(1, 82722, 30032, -1), 2.11888000329, 1e-10);
  // The way back has its own factor 3.57 and is not the reciprocal of 0.2801, which would give
  // about 3.5702. Converting there and back is therefore not exact.
  EXPECT_DOUBLE_EQ(u.ConvertFlow(1, 82722, 30030, -1), 3.57);
  EXPECT_DOUBLE_EQ(u.ConvertTemperature(212, 30033, 30023, 1), 100.0);
  EXPECT_DOUBLE_EQ(u.ConvertTemperature(20, 30023, 30033, 1), 68.0);
  EXPECT_DOUBLE_EQ(u.ConvertLength(10, 30049, 30001, 3), 3.048);
  // In this variant the 30001 side counts in millimetres: 1 becomes 304.8, where ConvertLength
  // would give 0.3048.
  EXPECT_DOUBLE_EQ(u.ConvertLengthMM(1, 30049, 30001, 1), 304.8);
  EXPECT_DOUBLE_EQ(u.ConvertLengthMM(304.8, 30001, 30049, 3), 1.0);
  EXPECT_DOUBLE_EQ(u.ConvertArea(1, 30049, 30001, 5), 0.0929);
  EXPECT_DOUBLE_EQ(u.ConvertFlowPerArea(1, 30030, 82722, 4), 0.2801);
  // For 30032 the area is converted as well, hence the two divisions by 0.3048; for 30030 above
  // only the flow factor applies.
  EXPECT_NEAR(u.ConvertFlowPerArea(1, 30032, 82722, -1), 0.4719474431998475 / 0.3048 / 0.3048, 1e-12);
  EXPECT_DOUBLE_EQ(u.ConvertPressure(1, 20048, 82721, 3), 24.908);
  EXPECT_DOUBLE_EQ(u.ConvertPressure(24.908, 82721, 20048, 2), 1.0);
}

TEST_F(BlUnits, NoValueUnknownUnitsAndTheSettingsUnit) {
  const C_BLUnits& u = units();
  EXPECT_EQ(u.ConvertTemperature(NULLDOUBLE, 30033, 30023, 1), NULLDOUBLE);
  EXPECT_EQ(u.ConvertFlow(5, 30001, 82722, 1), NULLDOUBLE);  // a length unit is no flow unit
  EXPECT_EQ(u.ConvertFlow(5, 82722, 30023, 1), NULLDOUBLE);
  bl_->Settings.FlowUnit = 30030;
  // A unit of -1 stands for the one in the settings, read at the time of the call: the change made
  // just before already counts.
  EXPECT_DOUBLE_EQ(u.ConvertFlow(100, -1, 82722, 2), 28.01);
  EXPECT_DOUBLE_EQ(u.ConvertFlow(7.25, -1, -1, -1), 7.25);
}

// Halves go up, also below zero; decimals above 5 are 5; a negative count leaves the value.
TEST_F(BlUnits, Rounding) {
  const C_BLUnits& u = units();
  EXPECT_EQ(u.ConvertLength(-2.5, 30001, 30001, 0), -2.0);
  EXPECT_EQ(u.ConvertLength(2.5, 30001, 30001, 0), 3.0);
  EXPECT_DOUBLE_EQ(u.ConvertLength(1.23456789, 30001, 30001, 9), 1.23457);
  EXPECT_EQ(u.ConvertLength(1.23456789, 30001, 30001, -1), 1.23456789);
}

TEST_F(BlUnits, AGradientNeedsACurrentRoom) {
  EXPECT_EQ(units().ConvertTemperatureGradient(0, 30023, 30033, 2), NULLDOUBLE);
}

TEST(BlFormatValue, Table) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // Here halves go away from zero, unlike in the converters: -1234.5 becomes -1235, while
  // ConvertLength turns -2.5 into -2. Decimals are held between 0 and 5.
  const Case cases[] = {
      {0.125, 2, "0.13"},    {-0.125, 2, "-0.13"}, {0.05, 1, "0.1"},         {7, 0, "7"},
      {2.5, 0, "3"},         {-0.3, 0, "-0"},      {12.5, 3, "12.500"},      {NULLDOUBLE, 2, "?"},
      {-32768, 0, "?"},      {1.5, 9, "1.50000"},  {1.5, -3, "2"},           {0.004, 2, "0.00"},
      {0.0001, 5, "0.00010"}, {123456.789, 1, "123456.8"}, {-1234.5, 0, "-1235"}, {1e25, 0, "10000000000000000906000000"},
      {INFINITY, 2, "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char out[64];
    // The filler makes a missing terminator show up in the comparison.
    memset(out, 'x', sizeof(out));
    EXPECT_EQ(C_BLUnits::FormatValue(out, sizeof(out), c.value, c.decimals), 0);
    EXPECT_STREQ(out, c.text);
  }
  char small[4];
  C_BLUnits::FormatValue(small, sizeof(small), 12345.0, 0);
  // Four bytes hold three characters and the terminator, so the text is cut.
  EXPECT_STREQ(small, "123");
}

}  // namespace
