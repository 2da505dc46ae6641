// Part lists: all parts of a page, the parts of a unit by air-side index, searches by key, the
// cases that hold parts and the parts inside a case sorted by air side.
#include "proj_test_support.h"

namespace {

using projtest::Project;
using projtest::ProjTest;

// Page handles are multiples of this and part handles add the part number, so Items can subtract P
// and compare plain numbers.
constexpr int M = 1000000;

#pragma pack(push, 1)
// Stored byte for byte as attribute 7702, so the packing and field order must stay. Supply
// searches read the first pair as unit and index, exhaust searches the second: {0, 0, 1, 5} is
// exhaust unit 1, index 5.
struct AirSide {
    int16_t su, si, eu, ei;
};
#pragma pack(pop)

class ProjListTest : public ProjTest {
protected:
    ProjListTest() { P = Proj_CreatePage(p, true, 2 * M); }
    // With withSide false, attribute 7702 is absent altogether, which is not the same as storing
    // four zeros.
    int Part(int n, AirSide side, bool withSide = true) {
        const int h = Proj_CreatePart(p, "PDS", P, P + n);
        if (withSide) Proj_SetAtt(p, h, 7702, 1, &side);
        return h;
    }
    std::vector<int> Items(const PROJ_HLIST& list) {
        std::vector<int> v;
        for (int i = 0; i < list.Count(); ++i) v.push_back(list[i] - P);
        return v;
    }
    Project p;
    int P = 0;
};

TEST_F(ProjListTest, AllPartsSkipTheReservedClasses) {
    PROJ_HLIST list;
    // A page without parts gives 0, while a page that does not exist gives an error.
    EXPECT_EQ(0, Proj_GetParts(p, &list, P));
    EXPECT_EQ(PROJ_ERR_PAGENOTFOUND, Proj_GetParts(p, &list, 4 * M));
    Part(1, {});
    Proj_CreatePart(p, "PUN", P, P + 2);
    Proj_CreatePart(p, "PSP", P, P + 3);
    Part(4, {});
    EXPECT_EQ(2, Proj_GetParts(p, &list, -1));
    EXPECT_EQ((std::vector<int>{1, 4}), Items(list));
    int out[2];
    EXPECT_EQ(0, Proj_GetPartsInt(p, out, 1, P));
    EXPECT_EQ(2, Proj_GetPartsInt(p, out, 2, P));
    EXPECT_EQ(P + 4, out[1]);
    EXPECT_EQ(2, Proj_NPart(p, -1));
    EXPECT_EQ(0, Proj_GetUnits(1, 2, 3));
    Proj_SetCurrentPage(p, -1);
    EXPECT_EQ(PROJ_ERR_NOCURRENTPAGE, Proj_NPart(p, -1));
    EXPECT_EQ(PROJ_ERR_NULLLIST, Proj_GetParts(p, nullptr, P));
}

TEST_F(ProjListTest, UnitListsFollowTheAirSideIndex) {
    Part(1, {1, 2, 0, 0});
    Part(2, {1, 0, 0, 0});
    Part(3, {2, 0, 0, 0});
    Part(4, {0, 0, 1, 5});
    Part(5, {1, -1, 0, 0});     // wrong index: left out
    Part(6, {1, 32767, 0, 0});  // wrong index: left out
    PROJ_HLIST list;
    EXPECT_EQ(2, Proj_GetSupParts(p, 1, &list, P));
    // The order comes from the index, not the part number: part 2 has index 0 and part 1 has index
    // 2.
    EXPECT_EQ((std::vector<int>{2, 1}), Items(list));
    EXPECT_EQ(1, Proj_GetSupParts(p, 2, &list, P));
    EXPECT_EQ((std::vector<int>{3}), Items(list));
    EXPECT_EQ(1, Proj_GetExhParts(p, 1, &list, -1));
    EXPECT_EQ(2, Proj_NPartSup(p, 1, P));
    EXPECT_EQ(1, Proj_NPartExh(p, 1, P));
    EXPECT_EQ(P + 1, Proj_IthSupPart(p, 1, 2, P));
    // The argument is the stored index, not a position in the list. Nothing holds index 1, so the
    // answer is 0 although the unit has two parts.
    EXPECT_EQ(0, Proj_IthSupPart(p, 1, 1, P));
    EXPECT_EQ(P + 4, Proj_IthExhPart(p, 1, 5, P));

    Part(7, {1, 2, 0, 0});  // the same index again: the higher number takes it
    EXPECT_EQ(2, Proj_GetSupParts(p, 1, &list, P));
    EXPECT_EQ((std::vector<int>{2, 7}), Items(list));
}

TEST_F(ProjListTest, FindingByKeys) {
    const int a = Part(1, {1, 0, 0, 0}), b = Part(2, {1, 1, 0, 0});
    Proj_SetIntAtt(p, a, 1100, 210);
    Proj_SetIntAtt(p, b, 1100, 220);
    Proj_SetIntAtt(p, b, 1101, 3);
    // The second key 0 matches any value, so the part holding 3 in attribute 1101 is found.
    EXPECT_EQ(b, Proj_FindPart(p, 220, 0, PROJ_AIRSIDE_SUPPLY, 1, 0));
    EXPECT_EQ(b, Proj_FindPart(p, 220, 3, PROJ_AIRSIDE_SUPPLY, 1, 0));
    EXPECT_EQ(0, Proj_FindPart(p, 220, 4, PROJ_AIRSIDE_SUPPLY, 1, 0));
    // The last argument is the list position to start from. Part a stands at 0, so a search from 1
    // misses it, and a negative start finds nothing.
    EXPECT_EQ(0, Proj_FindPart(p, 210, 0, PROJ_AIRSIDE_SUPPLY, 1, 1));
    EXPECT_EQ(0, Proj_FindPart(p, 210, 0, PROJ_AIRSIDE_SUPPLY, 1, -1));
    EXPECT_EQ(a, Proj_FindPart(p, 210, 0, 0, 0, 5));  // any other direction: every part from 0
    // Key 0 matches any first key for the index search only.
    EXPECT_EQ(0, Proj_FindPartIndex(p, 0, 0, PROJ_AIRSIDE_SUPPLY, 1, 0));
    EXPECT_EQ(0, Proj_FindPart(p, 0, 0, PROJ_AIRSIDE_SUPPLY, 1, 0));
    EXPECT_EQ(1, Proj_FindPartIndex(p, 0, 3, PROJ_AIRSIDE_SUPPLY, 1, 0));
    EXPECT_EQ(-1, Proj_FindPartIndex(p, 210, 0, 0, 1, 0));
}

// Attribute 1202 names the case a part sits in. The case has no air side of its own and is found
// through its contents: part 3 brings it into supply unit 1 and part 4 into exhaust unit 2.
TEST_F(ProjListTest, CasesInWalkOrder) {
    const int hcase = Part(1, {}, false);
    Part(2, {1, 0, 0, 0});                    // caseless, supply unit 1
    const int inside = Part(3, {1, 1, 0, 0});  // in the case
    Proj_SetIntAtt(p, inside, 1202, hcase);
    Part(4, {0, 0, 2, 0});
    Proj_SetIntAtt(p, P + 4, 1202, hcase);
    PROJ_HLIST list;
    EXPECT_EQ(1, Proj_GetSupCases(p, 1, &list, false, P));
    EXPECT_EQ((std::vector<int>{1}), Items(list));
    EXPECT_EQ(2, Proj_GetSupCases(p, 1, &list, true, P));
    // The flag adds caseless parts. Part 2 at index 0 comes first, then the case, reached through
    // part 3 at index 1.
    EXPECT_EQ((std::vector<int>{2, 1}), Items(list));
    EXPECT_EQ(0, Proj_GetSupCases(p, 0, &list, true, P));
    EXPECT_EQ(1, Proj_GetExhCases(p, 2, &list, false, P));
    EXPECT_EQ(1, Proj_GetCases(p, &list, false, P));
    // Unit -1 takes in all supply units.
    EXPECT_EQ(1, Proj_GetSupCases(p, -1, &list, false, P));
    EXPECT_EQ(PROJ_ERR_PAGENOTFOUND, Proj_GetCases(p, &list, false, 9 * M));
}

TEST_F(ProjListTest, PartsInsideACaseSortByAirSide) {
    const int hcase = Part(1, {}, false);
    struct {
        int n;
        AirSide side;
        bool withSide;
    } parts[] = {{2, {}, false},        {3, {0, 0, 2, 1}, true}, {4, {2, 0, 0, 0}, true},
                 {5, {1, 3, 1, 0}, true}, {6, {0, 0, 1, 4}, true}, {7, {1, 1, 0, 0}, true},
                 {8, {}, false}};
    for (const auto& part : parts) {
        Part(part.n, part.side, part.withSide);
        Proj_SetIntAtt(p, P + part.n, 1202, hcase);
    }
    PROJ_HLIST list;
    ASSERT_EQ(7, Proj_GetPartsInsideCase(p, hcase, &list, PROJ_AIRSIDE_SUPPLY));
    // Supply parts come first by unit and index: 7 (1, 1), 5 (1, 3), 4 (2, 0). Exhaust-only parts
    // follow: 6 (1, 4), 3 (2, 1). Parts without an air side end the list in number order. Part 5
    // has both sides and is placed by its supply pair.
    EXPECT_EQ((std::vector<int>{7, 5, 4, 6, 3, 2, 8}), Items(list));
    EXPECT_EQ(PROJ_ERR_PAGENOTFOUND, Proj_GetPartsInsideCase(p, 9 * M + 1, &list, PROJ_AIRSIDE_SUPPLY));
}

}  // namespace
