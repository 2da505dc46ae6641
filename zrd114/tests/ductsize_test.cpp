// Duct sizes: reading and printing, comparisons and measures.
#include "zrd_test_support.h"

namespace {

// The parser writes into its argument: it cuts the text at the x, so each case is copied into a
// buffer and the last column shows what is left. "4X5x6" reads as 4 by 5, the rest ignored.
TEST(DuctSize, ReadFromText) {
    const struct {
        const char* text;
        int16_t result, kind, b, h;
        const char* after;
    } cases[] = {
        {"500x300", 0, 1, 500, 300, "500"}, {"500X300", 0, 1, 500, 300, "500"}, {"250", 0, 0, 250, 250, "250"},
        {"x300", -1, 7, 7, 7, ""},          {"abc", -1, 7, 7, 7, "abc"},        {"400xy", -1, 7, 400, 7, "400"},
        {"4X5x6", 0, 1, 4, 5, "4"},
    };
    for (const auto& c : cases) {
        char text[32];
        std::strcpy(text, c.text);
        // The sevens show which fields a failed read has touched: "x300" and "abc" leave all
        // three, while "400xy" has already stored b = 400 when the height fails.
        ovuductsizetype size{7, 7, 7};
        EXPECT_EQ(ovuds_sscanf(text, &size), c.result) << c.text;
        EXPECT_EQ(size.kind, c.kind) << c.text;
        EXPECT_EQ(size.b, c.b) << c.text;
        EXPECT_EQ(size.h, c.h) << c.text;
        EXPECT_STREQ(text, c.after);
    }
    char text[16];
    const ovuductsizetype rect{1, 500, 300}, round{0, 250, 250};
    EXPECT_STREQ(ovuds_sprintf(&rect, text), "500x300");
    EXPECT_STREQ(ovuds_sprintf(&round, text), "250");
}

TEST(DuctSize, Measures) {
    // The diagonal of huge is about 46340, more than an int16_t holds.
    const ovuductsizetype rect{1, 500, 300}, round{0, 250, 250}, empty{1, 0, 0}, huge{1, 32767, 32767};
    EXPECT_NEAR(ovuds_m2(&round), 0.0490874, 1e-7);
    // Sides are in mm and the airflow in l/s: 0.1 m3/s through 0.0490874 m2 gives 2.037 m/s.
    EXPECT_NEAR(ovuds_vms(&round, 100), 2.037, 1e-3);
    EXPECT_NEAR(ovuds_m2(&rect), 0.15, 1e-12);
    EXPECT_NEAR(ovuds_vms(&rect, 100), 0.667, 1e-3);
    // A size without area gives 0 here and in the measures below instead of a division by zero.
    EXPECT_EQ(ovuds_vms(&empty, 100), 0);
    // The diameter of the circle of equal area, 2 * sqrt(500 * 300 / pi) = 437. The hydraulic one
    // is four times the area over the perimeter, 600000 / 1600 = 375.
    EXPECT_NEAR(ovuds_dekv(&rect), 437.0, 0.1);
    EXPECT_FLOAT_EQ(ovuds_dhydr(&rect), 375);
    EXPECT_EQ(ovuds_diagonal(&rect), 583);
    EXPECT_EQ(ovuds_diagonal(&huge), 32767) << "saturates";
    EXPECT_EQ(ovuds_dekv(&empty), 0);
    EXPECT_EQ(ovuds_dhydr(&empty), 0);
    EXPECT_EQ(ovuds_diagonal(&empty), 0);
    EXPECT_EQ(ovuds_dekv(&round), 250);
    EXPECT_EQ(ovuds_diagonal(&round), 250);
}

TEST(DuctSize, TestsAndComparisons) {
    ovuductsizetype a{1, 400, 200}, b{1, 300, 350}, c{1, 300, 200}, d{1, 250, 310};
    EXPECT_EQ(ovuds_greater_b_or_h(&a, &b), 1);
    // c has the greater b (300 against 250) and still gives 0; both results fit a comparison of
    // the longer sides, 400 over 350 and 300 under 310.
    EXPECT_EQ(ovuds_greater_b_or_h(&c, &d), 0);
    const ovuductsizetype other{2, 100, 100};
    EXPECT_EQ(ovuds_is_rectangular(&a), 1);
    EXPECT_EQ(ovuds_is_circular(&other), 1) << "kinds other than 1 print and test as round";
    EXPECT_NEAR(ovuds_m2(&other), 0.01, 1e-12) << "but measure as rectangular";
    ovuductsizetype copy{};
    ovuds_copy(&copy, &a);
    EXPECT_EQ(ovuds_equal_size(&copy, &a), 1);
    ovuds_swap(&copy);
    EXPECT_EQ(copy.b, 200);
    EXPECT_EQ(copy.h, 400);
    // Equality depends on the order of the sides: 200x400 is not 400x200.
    EXPECT_EQ(ovuds_equal_size(&copy, &a), 0);
}

}  // namespace
