// Tests of the DXF file the writer produces: one group's two lines by code range, numbers in the C
// locale whatever the process's locale, the head and tail of a file, the default tables and
// viewport, and the exact groups of each entity with its defaults left out.
#include "PDxf/DxfGroupWriter.h"

#include "dxf_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>


namespace {

using dxftest::DxfTest;
using dxftest::EntityGroups;
using dxftest::Group;
using dxftest::Groups;
using dxftest::SectionGroups;
using dxftest::TableEntries;
using dxftest::Values;
using G = std::vector<Group>;

// What DXF_WriteGroup wrote onto a memory stream, with its result.
std::string WriteOneGroup(int code, const void* value, int* result) {
    // A memory stream shows exactly what was written without touching the disk. Open is still
    // given a file name, under the tests' temporary folder.
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    std::string name = plibtest::TempBase() + "/group-never-flushed.dxf";
    EXPECT_EQ(out->Open(name.c_str(), STORAGE_IO_WRITE), 0);
    *result = DXF_WriteGroup(out.get(), code, value);
    // The text is copied out while the stream is still open. An empty result skips GetData, as
    // there is no first character to point it at.
    std::string text(static_cast<size_t>(out->Size()), '\0');
    if (!text.empty()) out->GetData(&text[0], static_cast<DWORD>(text.size()));
    out->Close();
    return text;
}

// The value arrives as an untyped pointer, and the code alone decides how it is read. Each case
// must therefore point to the type of its range: a double for 10, two bytes for 62, four bytes for
// 90, one byte for 290, a string for 0 or 330. A wrong pairing would read the wrong number of
// bytes.
TEST(DxfGroupWriter, EachRangeHasItsFormat) {
    const double real = -2.5;
    const int16_t shortValue = -32768;
    const int32_t longValue = 2000000000;
    // Only the value 1 is written as a true flag. The 2 shows that any other non-zero value is not
    // passed through: it comes out as 0.
    const uint8_t yes = 1, two = 2;
    struct Case {
        int code;
        const void* value;
        const char* expected;
    } cases[] = {
        {0, "SECTION", "  0\nSECTION\n"},   {9, "$ACADVER", "  9\n$ACADVER\n"},
        {10, &real, " 10\n-2.500000\n"},    {59, &real, " 59\n-2.500000\n"},
        {62, &shortValue, " 62\n-32768\n"}, {90, &longValue, " 90\n2000000000\n"},
        {102, "{ACAD", "102\n{ACAD\n"},     {210, &real, "210\n-2.500000\n"},
        {290, &yes, "290\n1\n"},            {291, &two, "291\n0\n"},
        {330, "1F", "330\n1F\n"},           {450, &longValue, "450\n2000000000\n"},
        {999, "note", "999\nnote\n"},       {1000, "text", "1000\ntext\n"},
        {1040, &real, "1040\n-2.500000\n"}, {1070, &shortValue, "1070\n-32768\n"},
        {1071, &longValue, "1071\n2000000000\n"},
    };
    for (const Case& c : cases) {
        int result = 0;
        EXPECT_EQ(WriteOneGroup(c.code, c.value, &result), c.expected) << c.code;
        // Success is a positive result, not 0, so callers must compare the sign.
        EXPECT_GT(result, 0) << c.code;
    }
}

// These codes belong to no known range. The code line has gone out before that is noticed, so
// after this error the stream holds half a group.
TEST_F(DxfTest, UnknownCodesWriteOnlyTheirCodeLine) {
    const double value = 1;
    for (int code : {80, 89, 150, 480, 998, 1072}) {
        int result = 0;
        std::string text;
        std::string report = Reported([&] {
            text = WriteOneGroup(code, &value, &result);
            return result;
        }, &result);
        char expected[16];
        // Codes are right-aligned to three places and longer ones take the room they need: 80 is
        // written with one leading blank, 1072 with none.
        std::snprintf(expected, sizeof expected, code < 1000 ? "%3d\n" : "%d\n", code);
        EXPECT_EQ(text, expected);
        EXPECT_EQ(result, PDXF_ERR_GROUPCODE);
        EXPECT_NE(report.find("PDxf: Wrong dxf group code \"" + std::to_string(code) + "\""), std::string::npos)
            << report;
    }
}

TEST(DxfGroupWriter, RealsMatchTheCLocalesPrintf) {
    // The tiny values sit around the rounding limit of six decimals. A negative one such as -1e-7
    // must come out as "-0.000000", keeping its sign as printf does.
    for (double v : {0.0, 0.1, -0.0000004, 0.0000005, 2.0000005, 123456.7890125, 1e20, -1e-7, 1e300}) {
        // The largest value sets the size: 1e300 printed with %f has 301 digits, a point and six
        // decimals, well within 400 characters.
        char expected[400];
        std::snprintf(expected, sizeof expected, " 40\n%f\n", v);  // the test program stays in the C locale
        int result = 0;
        EXPECT_EQ(WriteOneGroup(40, &v, &result), expected);
    }
}

TEST_F(DxfTest, NumbersKeepThePointInACommaLocale) {
    dxf->SetExtents(0, 0, 0, 200.5, 100.25, 0);
    dxf->SetLtScale(1.5);
    dxf->Add_Circle("0", 1.5, 2.5, 0, 0.75, 0, 0, 1, "DASHED", 0, 0);
    std::string text;
    {
        // Only the writing has to happen under the comma locale, so the text is taken inside this
        // block and checked after it.
        plibtest::CommaLocale comma;
        // A machine where the locale cannot be built skips the test, since a pass there would
        // prove nothing.
        if (!comma.active()) GTEST_SKIP() << "no locale could be built";
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        ASSERT_STREQ(probe, "1,5");  // the locale is really in effect
        text = Write();
    }
    // No name or text given to the writer contains a comma, so one anywhere in the file could only
    // come from a number.
    EXPECT_EQ(text.find(','), std::string::npos);
    std::vector<Group> groups = Groups(text);
    // The header has a single group 40, the line type scale, so the list must have exactly one
    // entry.
    EXPECT_EQ(Values(SectionGroups(groups, "HEADER"), "40"), std::vector<std::string>{"1.500000"});
    std::vector<Group> circle = EntityGroups(groups, "CIRCLE");
    EXPECT_EQ(Values(circle, "10"), std::vector<std::string>{"1.500000"});
    EXPECT_EQ(Values(circle, "40"), std::vector<std::string>{"0.750000"});
}

TEST_F(DxfTest, FileHeadAndTail) {
    dxf->SetExtents(-1, -2, -3, 200, 100, 50);
    dxf->SetLtScale(2);
    std::string text = Write();
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // beginning of the file.
    EXPECT_EQ(text.rfind("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1006\n", 0), 0u);
    const std::string tail = "  0\nENDSEC\n  0\nEOF\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    G header = SectionGroups(Groups(text), "HEADER");
    // The drawing limits are not set separately: they repeat x and y of the extents and have no z.
    // The order counts too, as each value belongs to the last group 9 before it.
    EXPECT_EQ(header, (G{{"9", "$ACADVER"}, {"1", "AC1006"},
                         {"9", "$EXTMIN"}, {"10", "-1.000000"}, {"20", "-2.000000"}, {"30", "-3.000000"},
                         {"9", "$EXTMAX"}, {"10", "200.000000"}, {"20", "100.000000"}, {"30", "50.000000"},
                         {"9", "$LIMMIN"}, {"10", "-1.000000"}, {"20", "-2.000000"},
                         {"9", "$LIMMAX"}, {"10", "200.000000"}, {"20", "100.000000"},
                         {"9", "$LTSCALE"}, {"40", "2.000000"}}));
    std::vector<std::string> sections;
    std::vector<Group> groups = Groups(text);
    // A section's name is the group after its opening one. The bound i + 1 keeps that look ahead
    // inside the list.
    for (size_t i = 0; i + 1 < groups.size(); ++i)
        if (groups[i] == Group{"0", "SECTION"}) sections.push_back(groups[i + 1].value);
    EXPECT_EQ(sections, (std::vector<std::string>{"HEADER", "TABLES", "BLOCKS", "ENTITIES"}));
}

TEST_F(DxfTest, NewDrawingHasTheDefaultEntries) {
    std::vector<Group> groups = WrittenGroups();
    G tables = SectionGroups(groups, "TABLES");
    EXPECT_EQ(TableEntries(tables, "APPID"), std::vector<std::string>{"ACAD"});
    EXPECT_EQ(TableEntries(tables, "LTYPE"), std::vector<std::string>{"CONTINUOUS"});
    EXPECT_EQ(TableEntries(tables, "LAYER"), std::vector<std::string>{"0"});
    // Nobody added a viewport here: the writer supplies one itself.
    EXPECT_EQ(TableEntries(tables, "VPORT"), std::vector<std::string>{"*ACTIVE"});
    EXPECT_EQ(EntityGroups(tables, "APPID"), (G{{"0", "APPID"}, {"2", "ACAD"}, {"70", "1"}}));
    EXPECT_EQ(EntityGroups(tables, "LTYPE"), (G{{"0", "LTYPE"}, {"2", "CONTINUOUS"}, {"70", "0"},
                                                {"3", "Solid line"}, {"72", "65"}, {"73", "0"},
                                                {"40", "0.000000"}}));
    EXPECT_EQ(EntityGroups(tables, "LAYER"),
              (G{{"0", "LAYER"}, {"2", "0"}, {"70", "0"}, {"62", "7"}, {"6", "CONTINUOUS"}}));
    // Each table: TABLE, its name, its count, the entries, ENDTAB.
    EXPECT_EQ(G(tables.begin(), tables.begin() + 3), (G{{"0", "TABLE"}, {"2", "APPID"}, {"70", "1"}}));
    // Three groups open the table and the single entry has three more, so the end mark is at index
    // 6.
    EXPECT_EQ(tables[6], (Group{"0", "ENDTAB"}));

    G blocks = SectionGroups(groups, "BLOCKS");
    G block = {{"0", "BLOCK"}, {"8", "0"}, {"2", "$MODEL_SPACE"}, {"70", "64"}, {"10", "0.000000"},
               {"20", "0.000000"}, {"30", "0.000000"}, {"3", "$MODEL_SPACE"}, {"0", "ENDBLK"}};
    // Each of the three default blocks has nine groups: eight for BLOCK and one for ENDBLK. The
    // attribute test further down relies on the resulting 27.
    ASSERT_EQ(blocks.size(), 3 * block.size());
    EXPECT_EQ(G(blocks.begin(), blocks.begin() + 9), block);
    EXPECT_EQ(Values(blocks, "2"), (std::vector<std::string>{"$MODEL_SPACE", "$PAPER_SPACE", "$PAPER_SPACE0"}));
    EXPECT_TRUE(SectionGroups(groups, "ENTITIES").empty());
}

TEST_F(DxfTest, ActiveViewportIsAddedOnceAtWriting) {
    dxf->SetExtents(0, 0, 0, 200, 100, 0);
    std::vector<Group> groups = WrittenGroups();
    // The view centre comes from the extents: 200 / 2 = 100 and 100 / 2 = 50 in groups 12 and 22.
    // The complete list is compared, so a changed default or order fails here.
    G expected = {{"0", "VPORT"}, {"2", "*ACTIVE"}, {"70", "0"},
                  {"10", "0.000000"}, {"20", "0.000000"}, {"11", "1.000000"}, {"21", "1.000000"},
                  {"12", "100.000000"}, {"22", "50.000000"}, {"13", "0.000000"}, {"23", "0.000000"},
                  {"14", "1.000000"}, {"24", "1.000000"}, {"15", "0.000000"}, {"25", "0.000000"},
                  {"16", "0.000000"}, {"26", "0.000000"}, {"36", "1.000000"},
                  {"17", "0.000000"}, {"27", "0.000000"}, {"37", "0.000000"},
                  {"40", "5000.000000"}, {"41", "1.857143"}, {"42", "50.000000"},
                  {"43", "0.000000"}, {"44", "0.000000"}, {"50", "0.000000"}, {"51", "0.000000"},
                  {"71", "0"}, {"72", "100"}, {"73", "1"}, {"74", "1"}, {"75", "0"}, {"76", "0"},
                  {"77", "0"}, {"78", "0"}};
    EXPECT_EQ(EntityGroups(groups, "VPORT"), expected);

    // Written again, and after SetActiveView: still one viewport, the last one given.
    dxf->SetExtents(0, 0, 0, 400, 400, 0);
    // The first writing already put an active viewport into the table. A second one must reuse it,
    // otherwise the file would gain an entry each time it is written.
    EXPECT_EQ(TableEntries(WrittenGroups(), "VPORT").size(), 1u);
    // The arguments are the centre x and y, the height and the aspect ratio, which end up in
    // groups 12, 22, 40 and 41. They take the place of the values worked out from the extents.
    EXPECT_EQ(dxf->SetActiveView(10, 20, 30, 1.5), 1);
    groups = WrittenGroups();
    EXPECT_EQ(TableEntries(groups, "VPORT"), std::vector<std::string>{"*ACTIVE"});
    G vport = EntityGroups(groups, "VPORT");
    EXPECT_EQ(Values(vport, "12"), std::vector<std::string>{"10.000000"});
    EXPECT_EQ(Values(vport, "40"), std::vector<std::string>{"30.000000"});
    EXPECT_EQ(Values(vport, "41"), std::vector<std::string>{"1.500000"});
}

TEST_F(DxfTest, LineWritesExtrusionAndThicknessOnlyWhenSet) {
    // The extrusion (0, 0, 1), colour 0 and thickness 0 are defaults and write no group. A null
    // line type is not left out but written as CONTINUOUS. The result counts the entities: 1 here,
    // 2 for the next.
    ASSERT_EQ(dxf->Add_Line("0", 0, 0, 0, 10, 0, 0, 0, 0, 1, nullptr, 0, 0), 1);
    ASSERT_EQ(dxf->Add_Line("0", 0, 0, 0, 10, 0, 0, 0, 0, -1, nullptr, 3, 2.5), 2);
    std::vector<Group> groups = WrittenGroups();
    G points = {{"10", "0.000000"}, {"20", "0.000000"}, {"30", "0.000000"},
                {"11", "10.000000"}, {"21", "0.000000"}, {"31", "0.000000"}};
    G plain = {{"0", "LINE"}, {"8", "0"}, {"6", "CONTINUOUS"}};
    plain.insert(plain.end(), points.begin(), points.end());
    EXPECT_EQ(EntityGroups(groups, "LINE"), plain);
    G extruded = {{"0", "LINE"}, {"8", "0"}, {"6", "CONTINUOUS"}, {"62", "3"}};
    extruded.insert(extruded.end(), points.begin(), points.end());
    // One component that differs from the default brings out all three extrusion groups, the zeros
    // included.
    extruded.insert(extruded.end(), {{"210", "0.000000"}, {"220", "0.000000"}, {"230", "-1.000000"},
                                     {"39", "2.500000"}});
    G entities = SectionGroups(groups, "ENTITIES");
    // The last argument is where the search starts. Skipping the first line's nine groups makes it
    // find the second line.
    EXPECT_EQ(EntityGroups(entities, "LINE", plain.size()), extruded);
}

TEST_F(DxfTest, CurvesFacesAndSolidsWriteTheirGroups) {
    dxf->Add_Circle("0", 1, 2, 3, 4, 0, 0, 1, nullptr, 0, 0);
    dxf->Add_Arc("0", 1, 2, 3, 4, 30, 60, 0, 1, 0, nullptr, 5, 1);
    dxf->Add_3DFace("0", 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 5, nullptr, 0);
    dxf->Add_Solid("0", 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, nullptr, 2, 0);
    std::vector<Group> groups = WrittenGroups();
    EXPECT_EQ(EntityGroups(groups, "CIRCLE"), (G{{"0", "CIRCLE"}, {"8", "0"}, {"6", "CONTINUOUS"},
                                                 {"10", "1.000000"}, {"20", "2.000000"}, {"30", "3.000000"},
                                                 {"40", "4.000000"}}));
    EXPECT_EQ(EntityGroups(groups, "ARC"),
              (G{{"0", "ARC"}, {"8", "0"}, {"6", "CONTINUOUS"}, {"62", "5"}, {"10", "1.000000"},
                 {"20", "2.000000"}, {"30", "3.000000"}, {"40", "4.000000"}, {"50", "30.000000"},
                 {"51", "60.000000"}, {"210", "0.000000"}, {"220", "1.000000"}, {"230", "0.000000"},
                 {"39", "1.000000"}}));
    G face = EntityGroups(groups, "3DFACE");
    EXPECT_EQ(G(face.begin(), face.begin() + 4), (G{{"0", "3DFACE"}, {"8", "0"}, {"6", "CONTINUOUS"}, {"70", "5"}}));
    std::vector<std::string> codes;
    // The four head groups were compared above, so this loop collects only the corner codes and
    // checks their order without repeating the values.
    for (size_t i = 4; i < face.size(); ++i) codes.push_back(face[i].code);
    EXPECT_EQ(codes, (std::vector<std::string>{"10", "20", "30", "11", "21", "31", "12", "22", "32", "13", "23",
                                               "33"}));
    G solid = EntityGroups(groups, "SOLID");
    // Four head groups, with the colour among them, and four corners of three coordinates. The
    // default extrusion and zero thickness add nothing.
    EXPECT_EQ(solid.size(), 4 + 12u);
    EXPECT_EQ(Values(solid, "62"), std::vector<std::string>{"2"});
    // Third and fourth corner are written in the order given: the third has x = 0 and the fourth y
    // = 1. Swapping them, as for a face's outline, would fail here.
    EXPECT_EQ(Values(solid, "12"), std::vector<std::string>{"0.000000"});
    EXPECT_EQ(Values(solid, "23"), std::vector<std::string>{"1.000000"});
}

TEST_F(DxfTest, TextWritesOnlyWhatDiffersFromTheDefaults) {
    struct Case {
        int16_t h, v, flags;
        double width, rotation;
        int16_t oblique;
        G expectedTail;  // the groups after 0, 8, 6, the insertion point, 40 and 1
    } cases[] = {
        {0, 0, 0, 1, 0, 0, {}},
        {1, 0, 0, 1, 0, 0, {{"72", "1"}, {"11", "5.000000"}, {"21", "6.000000"}, {"31", "0.000000"}}},
        // A text justified only vertically is placed by its alignment point too.
        {0, 2, 0, 1, 0, 0, {{"11", "5.000000"}, {"21", "6.000000"}, {"31", "0.000000"}, {"73", "2"}}},
        {0, 0, 4, 0.5, 90, 15, {{"41", "0.500000"}, {"50", "90.000000"}, {"51", "15.000000"}, {"71", "4"}}},
    };
    for (const Case& c : cases) {
        // Each case starts with a new drawing. That keeps the entity number at 1 and makes its
        // text the only one in the file.
        dxf.reset(PDxf::Get());
        ASSERT_EQ(dxf->Add_Text("0", 1, 2, 0, 2.5, "Room 1", c.h, 5, 6, 0, c.v, c.flags, 0, 0, 1, nullptr, 0, 0,
                                c.width, c.rotation, c.oblique), 1);
        // These groups are common to all cases. Height and text are written every time, while
        // width factor 1, rotation 0 and slant 0 are left out as defaults.
        G expected = {{"0", "TEXT"}, {"8", "0"}, {"6", "CONTINUOUS"}, {"10", "1.000000"}, {"20", "2.000000"},
                      {"30", "0.000000"}, {"40", "2.500000"}, {"1", "Room 1"}};
        expected.insert(expected.end(), c.expectedTail.begin(), c.expectedTail.end());
        EXPECT_EQ(EntityGroups(WrittenGroups(), "TEXT"), expected) << c.h << " " << c.v;
    }
}

TEST_F(DxfTest, InsertWritesCountsAndScalesOnlyWhenSet) {
    // The block is defined before the inserts that name it. Its circle belongs to the block and
    // must not turn up among the entities.
    ASSERT_GT(dxf->Begin_Block("DEVICE", nullptr), 0);
    dxf->Add_Circle("0", 0, 0, 0, 1, 0, 0, 1, nullptr, 0, 0);
    dxf->End_Block();
    // Scale 1, angle 0 and a grid of one by one are all defaults, so this insert writes only its
    // layer, line type, position and block name.
    dxf->Add_Insert("0", "DEVICE", 1, 2, 3, 0, 0, 1, 1, 1, 1, 0, 1, 1, 0, 0, nullptr, 0);
    dxf->Add_Insert("0", "DEVICE", 1, 2, 3, 0, 0, 1, 2, 3, 4, 45, 3, 2, 10, 20, nullptr, 0);
    G entities = SectionGroups(WrittenGroups(), "ENTITIES");
    G plain = EntityGroups(entities, "INSERT");
    EXPECT_EQ(plain, (G{{"0", "INSERT"}, {"8", "0"}, {"6", "CONTINUOUS"}, {"10", "1.000000"}, {"20", "2.000000"},
                        {"30", "3.000000"}, {"2", "DEVICE"}}));
    G grid = EntityGroups(entities, "INSERT", plain.size());
    // The first seven groups are the same as in the plain insert, so only what the grid adds is
    // compared.
    G tail(grid.begin() + 7, grid.end());
    EXPECT_EQ(tail, (G{{"41", "2.000000"}, {"42", "3.000000"}, {"43", "4.000000"}, {"50", "45.000000"},
                       {"70", "3"}, {"71", "2"}, {"44", "10.000000"}, {"45", "20.000000"}}));
}

TEST_F(DxfTest, PolylineWritesItsVerticesAndSeqend) {
    // The result is 2 because every new drawing already has layer "0".
    ASSERT_EQ(dxf->Add_Layer("DUCT", 4, nullptr), 2);
    ASSERT_EQ(dxf->Begin_Polyline("DUCT", true, 0, 0, 0, 0, 0, 1, nullptr, 0), 1);
    EXPECT_EQ(dxf->Add_Vertex("DUCT", 0, 0, 0, 0, 0, nullptr, 0), 1);
    EXPECT_EQ(dxf->Add_Vertex("DUCT", 10, 0, 2, 0.5, 0.25, nullptr, 0), 2);
    EXPECT_EQ(dxf->End_Polyline(), 0);
    G entities = SectionGroups(WrittenGroups(), "ENTITIES");
    // By the DXF format, flag 9 is closed (1) plus 3D (8), and 32 marks the vertex of a 3D
    // polyline. Group 66 announces that vertices follow. Only the second vertex has widths, so
    // only that one writes groups 40 and 41.
    G expected = {{"0", "POLYLINE"}, {"8", "DUCT"}, {"6", "CONTINUOUS"}, {"70", "9"},
                  {"10", "0.000000"}, {"20", "0.000000"}, {"30", "0.000000"}, {"66", "1"},
                  {"0", "VERTEX"}, {"8", "DUCT"}, {"6", "CONTINUOUS"}, {"70", "32"},
                  {"10", "0.000000"}, {"20", "0.000000"}, {"30", "0.000000"},
                  {"0", "VERTEX"}, {"8", "DUCT"}, {"6", "CONTINUOUS"}, {"70", "32"},
                  {"10", "10.000000"}, {"20", "0.000000"}, {"30", "2.000000"}, {"40", "0.500000"}, {"41", "0.250000"},
                  {"0", "SEQEND"}, {"8", "DUCT"}, {"6", "CONTINUOUS"}};
    EXPECT_EQ(entities, expected);
}

TEST_F(DxfTest, AttdefAndBlockGroups) {
    ASSERT_GT(dxf->Begin_Block("TAGGED", "0"), 0);
    ASSERT_EQ(dxf->Add_Attdef("0", 1, 1, 0, "ZX-100", "Product?", "PRODUCT", 2.5, 8), 1);
    ASSERT_EQ(dxf->Add_Attdef("0", 1, 1, 0, "1", "Count?", "COUNT", 0, 1), 2);
    dxf->End_Block();
    G blocks = SectionGroups(WrittenGroups(), "BLOCKS");
    // The search starts after the default blocks, 3 * 9 = 27 groups. From 0 it would find the
    // model space block instead.
    G block = EntityGroups(blocks, "BLOCK", 27);  // after the three default blocks
    EXPECT_EQ(Values(block, "2"), std::vector<std::string>{"TAGGED"});
    EXPECT_EQ(EntityGroups(blocks, "ATTDEF"),
              (G{{"0", "ATTDEF"}, {"8", "0"}, {"70", "8"}, {"10", "1.000000"}, {"20", "1.000000"},
                 {"30", "0.000000"}, {"40", "2.500000"}, {"1", "ZX-100"}, {"3", "Product?"}, {"2", "PRODUCT"}}));
    // The start lies beyond the opening group of the first definition, so the search comes to the
    // second one.
    G second = EntityGroups(blocks, "ATTDEF", 37);
    EXPECT_TRUE(Values(second, "40").empty());  // a height of 0 is left out
    EXPECT_EQ(blocks.back(), (Group{"0", "ENDBLK"}));
}

TEST_F(DxfTest, DumpAndExtendedDataGoIntoTheFileUnchanged) {
    // Extended data belongs to the entity written before it, so a line has to exist first. The
    // text check below expects it straight after the line's last coordinate.
    AddLine("0", nullptr);
    ASSERT_GT(dxf->XDataBegin("ZEFORA", nullptr), 0);
    ASSERT_EQ(dxf->XDataAdd(1000, "Supply 1"), 0);
    ASSERT_EQ(dxf->XDataAdd(1070, "42"), 0);
    ASSERT_EQ(dxf->XDataEnd(), 0);
    // The dump is copied as it stands and must end with its own line break, since the next group
    // follows directly.
    ASSERT_GT(dxf->Add_Dump("  0\nPOINT\n  8\n0\n 10\n1.0\n 20\n2.0\n 30\n0.0\n"), 0);
    std::string text = Write();
    // The extended data keeps its "\r\n" line ends even on a memory stream, where ordinary groups
    // end in "\n". A reader of this output has to accept both in one file.
    EXPECT_NE(text.find(" 31\n0.000000\n1001\r\nZEFORA\r\n1000\r\nSupply 1\r\n1070\r\n42\r\n  0\nPOINT\n"),
              std::string::npos);
    EXPECT_NE(text.find(" 30\n0.0\n  0\nENDSEC\n"), std::string::npos);
    // Starting extended data also registers its application name in the table, next to the default
    // one.
    EXPECT_EQ(TableEntries(Groups(text), "APPID"), (std::vector<std::string>{"ACAD", "ZEFORA"}));
}

TEST_F(DxfTest, LineEndsFollowTheStream) {
    AddLine("0", nullptr);
    std::string path = dxftest::ClientFolder() + "/DxfTest.LineEndsFollowTheStream-crlf.dxf";
    std::unique_ptr<StorageIO> file(StorageIO::Get(STORAGE_IO_FILE));
    ASSERT_EQ(file->Open(path.c_str(), STORAGE_IO_WRITE), 0);
    ASSERT_EQ(dxf->Write(file.get()), 0);
    // The file is closed before it is read back, so that everything written is on disk.
    file->Close();
    std::string text = plibtest::ReadAll(path);
    EXPECT_EQ(text.rfind("  0\r\nSECTION\r\n  2\r\nHEADER\r\n", 0), 0u);
    size_t bare = 0;
    // Counts line feeds without a carriage return before them. The test for i == 0 keeps the look
    // back inside the text.
    for (size_t i = 0; i < text.size(); ++i) bare += text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
    EXPECT_EQ(bare, 0u);
    // Only the line ends may differ between the two kinds of stream, so the parsed groups must be
    // equal.
    EXPECT_EQ(Groups(text), Groups(Write()));  // the same groups as through a memory stream
}

TEST_F(DxfTest, StreamErrorsAnswerMinusOne) {
    AddLine("0", nullptr);
    std::unique_ptr<StorageIO> closed(StorageIO::Get(STORAGE_IO_MEMORY));  // never opened: every write fails
    EXPECT_EQ(dxf->Write(closed.get()), PDXF_ERR_LIST);
    // A missing stream gives the same error as one that cannot be written, so callers cannot tell
    // the two apart.
    EXPECT_EQ(dxf->Write(nullptr), PDXF_ERR_LIST);
}

}  // namespace
