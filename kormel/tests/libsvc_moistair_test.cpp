// Moist-air formulas: the inverse pairs, the saturation table and the dew point's bounds.
#include "PLib/MoistAir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(MoistAir, FormulasAndInverses) {
    EXPECT_NEAR(Air_Enthalpy(20, 0.01), 45.5, 1e-9);
    for (double t : {-20.0, 0.0, 20.0, 35.0}) {
        for (double x : {0.0, 0.005, 0.02}) EXPECT_NEAR(Air_TempFromEnthalpy(Air_Enthalpy(t, x), x), t, 1e-9);
        EXPECT_NEAR(Air_RelativeHumidity(t, Air_HumidityRatio(t, 50)), 50.0, 1e-9);
    }
    EXPECT_NEAR(Air_HumidityRatio(20, 100), 0.0147, 0.0005);  // saturated air at 20 degrees
}

TEST(MoistAir, SaturationTable) {
    struct Case { double h, t; } cases[] = {
        {20, 5.66}, {22.5, 6.85}, {-30, -30.55}, {90, 27.96}, {-35, -35.13}, {95, -100.0}, {200, -100.0}};
    for (const Case& c : cases) EXPECT_NEAR(Air_SaturationTempFromEnthalpy(c.h), c.t, 1e-9) << c.h;
}

TEST(MoistAir, DewPoint) {
    for (double t : {-25.0, 0.0, 12.0, 20.0, 40.0, 80.0}) EXPECT_NEAR(Air_DewPoint(Air_HumidityRatio(t, 100)), t, 0.1) << t;
    double negative = Air_DewPoint(-0.0001);
    EXPECT_LT(negative, -30.0);
    EXPECT_GT(negative, -31.0);
    // Beyond what air below the boiling point can hold: the stepping ends just below it.
    for (double x : {std::numeric_limits<double>::infinity(), 1e9, 1e300}) {
        double t = Air_DewPoint(x);
        EXPECT_GT(t, 99.0) << x;
        EXPECT_LT(t, 100.5) << x;
    }
    EXPECT_TRUE(std::isnan(Air_DewPoint(std::nan(""))));
}
