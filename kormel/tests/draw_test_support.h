// Shared helpers of the drawing object's tests.
#pragma once

#include <gtest/gtest.h>

#include "PDraw.h"

namespace drawtest {

inline void ExpectPoint(const gm_point& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

}  // namespace drawtest
