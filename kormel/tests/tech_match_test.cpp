// Tests of product-code matching: the match table in both matching modes, the separator and
// wildcard sets with their 127-character bound, and the order of patterns in the name index.
#include "PTech/PTech.h"

#include "plib_test_support.h"

#include <gtest/gtest.h>
#include <vorda.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using zeftest::TestData;

TechDb Open(unsigned mode, const std::string& data = TestData("testdata/PTechTest.db")) {
    TechDb h = 0;
    EXPECT_EQ(Tech_OpenDb(&h, TestData("KTTechnicalData.vdd").c_str(), data.c_str(), mode, 0, 0, 0), 0);
    return h;
}

struct MatchCase {
    const char* code;
    const char* pattern;
    int expected;
};

class TechMatchTest : public testing::Test {
protected:
    int Match(TechDb h, const char* code, const char* pattern) {
        return Tech_MatchPcode(h, const_cast<char*>(code), const_cast<char*>(pattern), 0);
    }
    plibtest::ReportModes quiet_{LOGMODE_SILENT};
};

TEST_F(TechMatchTest, FieldWildcards) {
    TechDb h = Open(0);
    ASSERT_EQ(Tech_SetFieldSeparators(h, const_cast<char*>(" -")), 0);
    const MatchCase cases[] = {
        {"XYZ-200-100", "XYZ-*-100", 1}, {"XYZ 200 100", "XYZ-*-100", 1}, {"XYZ-200 100", "XYZ-*-100", 1},
        {"XYZ--100", "XYZ-*-100", 1},     {"XYZ-200-100-5", "XYZ-*-100", 0}, {"XYZ-200", "XYZ-*-100", 0},
        {"ABC", "*", 1},                  {"AB", "A*", 1},                   {"A", "A*", 0},
        {"AXB-CD", "A*B-CD", 0},          {"-1", "*-1", 1},                  {"AB-", "AB-*", 0},
        {"AB", "AB-*", 0},                {"AB--1", "AB-*-1", 1},            {"", "*", 0},
        {"ABC", "", 0},                   {"abc", "ABC", 0},                 {"A*", "AB", 0},
        {"ZMX-125", "ZMX-*", 1},          {"ZMX-125-R", "ZMX-*", 0},         {"ZMX-", "ZMX-*", 0},
    };
    for (const MatchCase& c : cases) EXPECT_EQ(Match(h, c.code, c.pattern), c.expected) << c.code << " ~ " << c.pattern;
    EXPECT_EQ(Match(h, nullptr, "*"), 0);
    EXPECT_EQ(Match(h, "A", nullptr), 0);
    EXPECT_EQ(Tech_CloseDb(h), 0);
}

TEST_F(TechMatchTest, CharacterWildcards) {
    TechDb h = Open(1);
    const MatchCase cases[] = {
        {"XYZ-1", "XY*-1", 1}, {"XY--1", "XY*-1", 1}, {"XY-1", "XY*-1", 0}, {"XYZZ-1", "XY*-1", 0}, {"", "*", 0},
    };
    for (const MatchCase& c : cases) EXPECT_EQ(Match(h, c.code, c.pattern), c.expected) << c.code << " ~ " << c.pattern;
    EXPECT_EQ(Tech_CloseDb(h), 0);
}

TEST_F(TechMatchTest, SetsAreBoundedAndCopiedWithTheirTerminator) {
    TechDb h = Open(0);
    char buffer[200];
    ASSERT_EQ(Tech_GetFieldSeparators(h, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "-");
    ASSERT_EQ(Tech_GetWildCards(h, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "*");

    std::string max(127, '/'), over(128, '/');
    EXPECT_EQ(Tech_SetFieldSeparators(h, &max[0]), 0);
    EXPECT_EQ(Tech_SetFieldSeparators(h, &over[0]), -1081);
    ASSERT_EQ(Tech_GetFieldSeparators(h, buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), max);
    EXPECT_EQ(Tech_GetFieldSeparators(h, buffer, 127), -1081);
    EXPECT_EQ(Tech_SetFieldSeparators(h, nullptr), -1081);

    EXPECT_EQ(Tech_SetWildCards(h, const_cast<char*>("*?")), 0);
    EXPECT_EQ(Tech_GetWildCards(h, buffer, 2), -1082);  // no room for the terminator
    EXPECT_EQ(Tech_GetWildCards(h, buffer, 3), 0);
    EXPECT_EQ(Tech_SetWildCards(h, &over[0]), -1082);
    EXPECT_EQ(Tech_GetWildCards(h, nullptr, 10), -1082);
    EXPECT_EQ(Match(h, "A/1", "A/?"), 1);  // the new sets are in force

    // Invalid handle: -1000; lent handle: 0, nothing done.
    EXPECT_EQ(Tech_SetWildCards(h + 1000, const_cast<char*>("*")), -1000);
    EXPECT_EQ(Tech_MatchPcode(h + 1000, const_cast<char*>("A"), const_cast<char*>("A"), 0), -1000);
    Tech_GetDbHandle(h);
    EXPECT_EQ(Tech_SetWildCards(h, const_cast<char*>("#")), 0);
    EXPECT_EQ(Match(h, "A", "A"), 0);
    Tech_ReleaseDbHandle(h);
    EXPECT_EQ(Tech_GetWildCards(h, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "*?");
    EXPECT_EQ(Tech_CloseDb(h), 0);
}

// The name index stores each attribute's entries most specific first: a database with one pair
// of patterns per attribute shows the order of each pair in the index file.
TEST_F(TechMatchTest, IndexOrdersPatternsMostSpecificFirst) {
    struct Pair {
        const char* first;   // the more specific
        const char* second;
    };
    const Pair pairs[] = {
        {"AB-1", "AB-*"},      // fewer wildcards
        {"A-1-*", "A-*-1"},    // the wildcard in a later field
        {"A-1*-x", "A-*1-x"},  // a field starting with a wildcard sorts later
        {"A-*", "B-*"},        // literal prefix
    };
    zeftest::TempDir dir;
    std::string data = dir.file("order.db");
    vdfilehandle fh = vdopendatabase(TestData("KTTechnicalData.vdd").c_str(), data.c_str(), 1);
    ASSERT_GE(fh, 0);
    vdbeginquickupdate(fh);
    for (int k = 0; k < 4; ++k) {
        // Saved in the opposite order, so the order in the index comes from the ordering alone.
        for (const char* name : {pairs[k].second, pairs[k].first}) {
            char member[64] = {};
            vdobjIDfromsz(fh, member, name);
            vdrecord rec = vdfindrec(fh, "clD", member, 0);
            if (!rec) rec = vdcreaterec(fh, "clD", member);
            double value = k;
            ASSERT_EQ(vdinsertatt(fh, &rec, static_cast<vdattID>(1401 + k), &value, 1), 0);
            ASSERT_EQ(vdsaverec(fh, rec), 0);
            vdreleaserec(rec);
        }
    }
    vdendquick(fh);
    vdclosedatabase(fh);

    TechDb h = 0;
    ASSERT_EQ(Tech_OpenDb(&h, TestData("KTTechnicalData.vdd").c_str(), data.c_str(), 0, 1, 0, 0), 0);
    std::string index = zeftest::ReadWholeFile(dir.file("order.ndx"));
    ASSERT_GE(index.size(), 8u);
    uint32_t pool;
    std::memcpy(&pool, index.data(), 4);
    uint32_t atts;
    std::memcpy(&atts, index.data() + 4 + pool, 4);
    ASSERT_EQ(atts, 4u);
    const char* entries = index.data() + 8 + pool + 12 * atts;
    ASSERT_EQ(index.size(), 8 + pool + 12 * atts + 8 * 8);
    for (int k = 0; k < 4; ++k) {
        uint32_t a, b;
        std::memcpy(&a, entries + 16 * k, 4);
        std::memcpy(&b, entries + 16 * k + 8, 4);
        EXPECT_STREQ(index.data() + 4 + a, pairs[k].first);
        EXPECT_STREQ(index.data() + 4 + b, pairs[k].second);
        EXPECT_STREQ(entries + 16 * k + 4, "clD");
    }
    // The pool holds each name once, in descending byte order.
    std::vector<std::string> names;
    for (size_t at = 4; at < 4 + pool; at += names.back().size() + 1) names.push_back(index.data() + at);
    ASSERT_EQ(names.size(), 8u);
    for (size_t i = 1; i < names.size(); ++i) EXPECT_GT(names[i - 1], names[i]);
    EXPECT_EQ(Tech_CloseDb(h), 0);
}

}  // namespace
