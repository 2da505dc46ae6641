// Product parameters: selecting values (numeric and text), comparing values, and the corrections
// the selected rows give.
#include "zrd_test_support.h"

#include "calc.h"

namespace {

// Checks how a product parameter's value is chosen and what the chosen rows then change.
// zrca_param_setvalue finds the parameter by name and stores the value with a lower row, an upper
// row and a fraction between them. The correction functions later read these fields, interpolate
// and combine the results of all parameters in use. Without a selected value they change nothing.
// Row and Parameters build the record most tests start from.
zrparamrowtype Row(const char* value, float c, int16_t dlw, int16_t dlw2, float throwfactor) {
    zrparamrowtype row{{' ', ' ', ' ', ' ', ' ', ' '}, c, dlw, dlw2, throwfactor};
    // Copies at most six characters over the spaces. "Fine-X" fills the field completely, so the
    // value has no terminator.
    std::memcpy(row.value, value, std::min<size_t>(std::strlen(value), 6));
    return row;
}

// A record with parameter "Size" of rows 1, 3, 5 and parameter "Mode" of text rows.
zrflowdatatype Parameters() {
    zrflowdatatype fd = zrtest::FlowData(12);
    fd.nparam = 2;
    std::strcpy(fd.param[0].name, "Size");
    fd.param[0].nrows = 3;
    fd.param[0].rows[0] = Row("1", 0.001f, 2, 1, 1.2f);
    // The throw factor of 0 is deliberate: the throw tests below depend on it.
    fd.param[0].rows[1] = Row("3", 0.003f, 4, 3, 0);
    fd.param[0].rows[2] = Row("5", 0.005f, 6, 5, 2.0f);
    std::strcpy(fd.param[1].name, "Mode");
    fd.param[1].nrows = 2;
    fd.param[1].rows[0] = Row("Open", 0, 0, 0, 1);
    fd.param[1].rows[1] = Row("Fine-X", 0.01f, 10, 20, 0.5f);
    return fd;
}

TEST(ParamSelect, NumericValuesFallOnTheirRowPair) {
    // A value between two rows gives that pair and its fraction: 2 lies halfway between 1 and 3. A
    // value equal to a later row is the end of the pair below it, so "3" gives rows 0 and 1 with
    // fraction 1. Values outside the table take the end row twice with fraction 0.
    const struct {
        const char* value;
        int lower, upper;
        float fraction;
    } cases[] = {
        {"0.5", 0, 0, 0}, {"1", 0, 0, 0}, {"2", 0, 1, 0.5f}, {"3", 0, 1, 1},
        {"4", 1, 2, 0.5f}, {"9", 2, 2, 0}, {"-2", 0, 0, 0} /* a negative value is a text, matching no row */,
    };
    for (const auto& c : cases) {
        // A new record for each value, so no selection carries over.
        zrflowdatatype fd = Parameters();
        // The lower-case name also shows that letter case does not count in names.
        ASSERT_EQ(zrca_param_setvalue(&fd, "size", c.value), 0) << c.value;
        EXPECT_EQ(fd.param[0].lower, c.lower) << c.value;
        EXPECT_EQ(fd.param[0].upper, c.upper) << c.value;
        EXPECT_FLOAT_EQ(+fd.param[0].fraction, c.fraction) << c.value;
        EXPECT_STREQ(fd.param[0].value, c.value);
    }
}

TEST(ParamSelect, NamesAndTextValues) {
    zrflowdatatype fd = Parameters();
    // The cut to six characters comes before the quotes are removed, so the closing quote is lost
    // here. The quoted "open" further down is exactly six characters long and keeps both quotes. A
    // value that matches no row still returns 0.
    EXPECT_EQ(zrca_param_setvalue(&fd, "MODE  ", "\"fine-x\""), 0) << "the value's first 6 characters, quote included";
    EXPECT_EQ(fd.param[1].lower, 0) << "matches no row: the first row";
    EXPECT_EQ(zrca_param_setvalue(&fd, "Mode", "Fine-XYZ"), 0) << "only 6 characters count";
    EXPECT_EQ(fd.param[1].lower, 1);
    EXPECT_STREQ(fd.param[1].value, "Fine-X");
    EXPECT_EQ(zrca_param_setvalue(&fd, "MODE  ", "\"open\""), 0) << "quotes and letter case do not count";
    EXPECT_EQ(fd.param[1].lower, 0);

    // The copy is compared byte by byte, to show that an unknown name changes nothing in the
    // record.
    zrflowdatatype before = fd;
    EXPECT_EQ(zrca_param_setvalue(&fd, "Colour", "1"), -1);
    EXPECT_EQ(std::memcmp(&fd, &before, sizeof fd), 0);

    // A stored name of 7 to 9 characters can never be named in 6.
    std::strcpy(fd.param[0].name, "Diameter");
    EXPECT_EQ(zrca_param_setvalue(&fd, "Diameter", "1"), -1);
    // The second parameter is not in use with nparam 1.
    fd.nparam = 1;
    EXPECT_EQ(zrca_param_setvalue(&fd, "Mode", "Open"), -1);
}

TEST(ParamSelect, RowsThatStopAscendingOrMatchNothingSelectTheFirstRow) {
    // The rows rise from 1 to 4 and then fall to 2. The search for 3 ends at the first pair,
    // before it meets the fall, while the search for 5 reaches it and fails.
    zrparamrowtype rows[3] = {Row("1", 0, 0, 0, 0), Row("4", 0, 0, 0, 0), Row("2", 0, 0, 0, 0)};
    // The 9s make sure that the outputs are really written, also on failure.
    int16_t lower = 9, upper = 9;
    float fraction = 9;
    EXPECT_EQ(zrd114::zrca_param_index("3", rows, 3, &lower, &upper, &fraction), 0);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(zrd114::zrca_param_index("5", rows, 3, &lower, &upper, &fraction), -1);
    EXPECT_EQ(lower + upper, 0);
    EXPECT_EQ(fraction, 0);
    EXPECT_EQ(zrd114::zrca_param_index("abc", rows, 3, &lower, &upper, &fraction), -1);
    // With no rows at all the result is the same failure.
    EXPECT_EQ(zrd114::zrca_param_index("1", rows, 0, &lower, &upper, &fraction), -1);
}

TEST(ParamValues, NumbersAndComparison) {
    // Two numbers are compared by value, so 10 is above 9. If either is not a plain number, both
    // are compared as texts without regard to quotes or case, which puts "-1" before "-2".
    const struct {
        const char* a;
        const char* b;
        int cmp;
    } cases[] = {
        {"10", "9", 1},        {"2.50", "2.5", 0},   {" 3  ", "3", 0},      {"abc", "ABD", -1},
        {"\"ab\"", "AB", 0},   {"-1", "-2", -1} /* texts */,      {"abcdefX", "abcdefY", 0}, {"1.2.3", "1.2.4", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(zrca_param_valuecmp(c.a, c.b), c.cmp) << c.a << " vs " << c.b;

    float n = 7;
    EXPECT_EQ(zrca_param_valuetoreal(" 12.5 ", &n), 0);
    EXPECT_FLOAT_EQ(n, 12.5f);
    // The long number has to stay last: the check after the loop reads the value it leaves in n.
    for (const char* bad : {"-1", "1e3", "", "1 2", ".", "12345678"}) {
        n = 7;
        // Signs, exponents, inner spaces and a lone point are not numbers. Only "12345678"
        // converts, after being cut.
        EXPECT_EQ(zrca_param_valuetoreal(bad, &n), bad == std::string("12345678") ? 0 : -1) << bad;
    }
    EXPECT_FLOAT_EQ(n, 123456) << "only the first 6 characters count";

    // An array and not a literal, because the quotes are removed in place.
    char quoted[] = "\"x\"";
    EXPECT_EQ(zrd114::zrca_param_removequotes(quoted), 1);
    EXPECT_STREQ(quoted, "x");
    char plain[] = "x";
    EXPECT_EQ(zrd114::zrca_param_removequotes(plain), 0);
}

TEST(ParamCorrections, SumOverContributingParameters) {
    zrflowdatatype fd = Parameters();
    float dp = 10, lw[8] = {}, dlw[8] = {}, l = 4;
    // No value selected: nothing applies.
    zrd114::zrca_param_dpcorr(&fd, 10, &dp);
    zrd114::zrca_param_lwcorr(&fd, lw);
    zrd114::zrca_param_l2corr(&fd, &l);
    EXPECT_FLOAT_EQ(dp, 10);
    EXPECT_EQ(lw[3], 0);
    EXPECT_FLOAT_EQ(l, 4);

    ASSERT_EQ(zrca_param_setvalue(&fd, "Size", "2"), 0);   // halfway between rows 1 and 3
    ASSERT_EQ(zrca_param_setvalue(&fd, "Mode", "Fine-X"), 0);
    zrd114::zrca_param_dpcorr(&fd, 10, &dp);
    // The term is c * q^2 with the c of both parameters added: 0.002, halfway between 0.001 and
    // 0.003, and 0.01. At 10 l/s that is 1.2 Pa, so 11.2.
    EXPECT_FLOAT_EQ(dp, 10 + (0.002f + 0.01f) * 100);
    zrd114::zrca_param_lwcorr(&fd, lw);
    zrd114::zrca_param_dlwcorr(&fd, dlw);
    // Halfway between 2 and 4 is 3, plus 10 from "Fine-X". The second correction takes the other
    // column: 2 + 20.
    EXPECT_FLOAT_EQ(lw[7], 3 + 10);
    EXPECT_FLOAT_EQ(dlw[0], 2 + 20);
    // Throw factors 1.2 and 0 (counts as 1) interpolate to 0.6, times 0.5.
    zrd114::zrca_param_l2corr(&fd, &l);
    // Throw factors are multiplied, not added: 4 * 0.6 * 0.5 = 1.2.
    EXPECT_FLOAT_EQ(l, 4 * 0.6f * 0.5f);

    // A selected row whose throw factor is 0 acts as 1.
    ASSERT_EQ(zrca_param_setvalue(&fd, "Size", "3"), 0);
    // Selecting "3" gives rows 0 and 1 with fraction 1. Setting the fields by hand makes row 1 the
    // lower row with nothing to interpolate.
    fd.param[0].lower = 1;
    fd.param[0].fraction = 0;
    // Takes "Mode" out of the calculation, which would otherwise halve the throw.
    fd.nparam = 1;
    l = 4;
    zrd114::zrca_param_l2corr(&fd, &l);
    EXPECT_FLOAT_EQ(l, 4);
}

TEST(ParamCorrections, RemovingThePressureTerm) {
    zrflowdatatype fd = Parameters();
    ASSERT_EQ(zrca_param_setvalue(&fd, "Size", "1"), 0);  // c = 0.001
    // The term taken off is 0.001 * q^2. At 100 l/s it is 10 Pa, more than the 5 Pa given, so the
    // result stops at the floor of 1e-5. A pressure already below that floor is not raised to it.
    const struct {
        float q, dp, expected;
    } cases[] = {
        {10, 5, 4.9f},        // term 0.1 taken off
        {1, 5, 5},            // term 0.001: not above 0.001, unchanged
        {100, 5, 1e-5f},      // term 10: never below 1e-5
        {10, 5e-6f, 5e-6f},   // a pressure below 1e-5 stays
    };
    for (const auto& c : cases) {
        float dp = c.dp;
        zrd114::zrca_param_removedpcorr(&fd, c.q, &dp);
        EXPECT_FLOAT_EQ(dp, c.expected) << c.q << " " << c.dp;
    }
}

}  // namespace
