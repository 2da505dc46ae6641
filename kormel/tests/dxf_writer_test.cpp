// Tests of the DXF writer's operations: what each accepts and refuses against the drawing built so
// far (names matched whole, colours, line types with the standard ones added by themselves, open
// blocks, polylines and extended data, texts within the format's bounds), unique names, and a
// drawing of every kind of entity that the real reader reads back.
#include "dxf_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using dxftest::AllEntities;
using dxftest::DxfTest;
using dxftest::EntityGroups;
using dxftest::Group;
using dxftest::SectionGroups;
using dxftest::TableEntries;
using dxftest::Values;
using G = std::vector<Group>;
using Names = std::vector<std::string>;

// Drives the DXF writer through its public calls and checks three things: the number or error code
// a call returns, the report text it gives, and the groups of the file written at the end. Each
// test starts with a fresh drawing from the DxfTest fixture, so the expected numbers count on from
// what such a drawing already holds, and the order of calls within a test matters. Refused calls
// are mixed with accepted ones to show that they leave no trace in the count or the file. The
// files also go to the reader that runs after the last test, so a drawing can pass here and still
// fail there.
bool Has(const std::string& report, const std::string& text) { return report.find(text) != std::string::npos; }

// The types of the entities of a section or block, in order.
Names Types(const G& groups) {
    // Entries and end marks count as well, since they have code 0 too: a polyline gives POLYLINE,
    // its VERTEX groups and SEQEND.
    Names types;
    for (const Group& g : groups)
        if (g.code == "0") types.push_back(g.value);
    return types;
}

TEST_F(DxfTest, StandardLineTypeIsAddedByItself) {
    int result = 0;
    // The result is the entity's number in the place it was added to, so the first line gives 1.
    AddLine("0", "DASHED", 0, &result);
    EXPECT_EQ(result, 1);
    std::string report = Reported([&] { return dxf->Add_Line("0", 0, 0, 0, 1, 1, 0, 0, 0, 1, "WAVY", 0, 0); }, &result);
    EXPECT_EQ(result, PDXF_ERR_LINETYPE);
    EXPECT_TRUE(Has(report, "PDxf: Linetype not exists. Object \"LINE\" Linetype \"WAVY\"")) << report;

    // The refused WAVY line must have left neither a line type nor an entity behind.
    std::vector<Group> groups = WrittenGroups();
    EXPECT_EQ(TableEntries(groups, "LTYPE"), (Names{"CONTINUOUS", "DASHED"}));
    EXPECT_EQ(Types(SectionGroups(groups, "ENTITIES")), Names{"LINE"});
    // Group 73 is the number of 49 groups and group 40 the sum of their lengths without sign: 12.7
    // + 6.35 = 19.05.
    EXPECT_EQ(AllEntities(groups, "LTYPE").at(1), (G{{"0", "LTYPE"}, {"2", "DASHED"}, {"70", "0"},
                         {"3", "Dashed __ __ __ __ __ __ __ __ __ __ __ __ __ _"}, {"72", "65"}, {"73", "2"},
                         {"40", "19.050000"}, {"49", "12.700000"}, {"49", "-6.350000"}}));
    // A layer takes only line types the drawing has.
    EXPECT_EQ(dxf->Add_Layer("HIDDENLINES", 1, "HIDDEN"), PDXF_ERR_LINETYPE);
    // This works because the first line already brought DASHED into the drawing. The result is 2,
    // as layer "0" is number 1.
    EXPECT_EQ(dxf->Add_Layer("DASHEDLINES", 1, "DASHED"), 2);
}

TEST_F(DxfTest, EveryStandardLineTypeIsKnown) {
    // For each name, the number of dashes, gaps and dots in its pattern and the pattern's total
    // length. The order matters, as the entries are compared by position below.
    const struct {
        const char* name;
        int count;
        double total;
    } types[] = {
        {"BORDER", 6, 44.45},        {"BORDER2", 6, 22.225},       {"BORDERX2", 6, 88.9},
        {"CENTER", 4, 50.8},         {"CENTER2", 4, 28.575},       {"CENTERX2", 4, 101.6},
        {"DASHDOT", 4, 25.4},        {"DASHDOT2", 4, 12.7},        {"DASHDOTX2", 4, 50.8},
        {"DASHED", 2, 19.05},        {"DASHED2", 2, 9.525},        {"DASHEDX2", 2, 38.1},
        {"DIVIDE", 6, 31.75},        {"DIVIDE2", 6, 15.875},       {"DIVIDEX2", 6, 63.5},
        {"DOT", 2, 6.35},            {"DOT2", 2, 3.175},           {"DOTX2", 2, 12.7},
        {"HIDDEN", 2, 9.525},        {"HIDDEN2", 2, 9.525},        {"HIDDENX2", 2, 9.525},
        {"PHANTOM", 6, 63.5},        {"PHANTOM2", 6, 31.75},       {"PHANTOMX2", 6, 127.0},
        {"ACAD_ISO02W100", 2, 15},   {"ACAD_ISO03W100", 2, 30},    {"ACAD_ISO04W100", 4, 30},
        {"ACAD_ISO05W100", 6, 33},   {"ACAD_ISO06W100", 8, 36},    {"ACAD_ISO07W100", 2, 3},
        {"ACAD_ISO08W100", 4, 36},   {"ACAD_ISO09W100", 6, 45},    {"ACAD_ISO10W100", 4, 18},
        {"ACAD_ISO11W100", 6, 33},   {"ACAD_ISO12W100", 6, 21},    {"ACAD_ISO13W100", 8, 36},
        {"ACAD_ISO14W100", 8, 24},   {"ACAD_ISO15W100", 10, 39},
    };
    // Fails the build when a row is added or lost, before the fixed positions used below can point
    // at the wrong entry.
    static_assert(sizeof types / sizeof types[0] == 38, "every standard line type");
    for (const auto& t : types) {
        int result = 0;
        AddLine("0", t.name, 0, &result);
        EXPECT_GT(result, 0) << t.name;
    }
    // The drawing is written once, after the 38 lines, so the table shows the order in which the
    // types were first used.
    std::vector<G> entries = AllEntities(WrittenGroups(), "LTYPE");
    ASSERT_EQ(entries.size(), 39u);  // CONTINUOUS and the 38, in the order they were added
    for (size_t i = 1; i < entries.size(); ++i) {
        // Entry 0 is CONTINUOUS, which is not in the list, so entry i belongs to row i - 1.
        const auto& t = types[i - 1];
        EXPECT_EQ(Values(entries[i], "2"), Names{t.name});
        EXPECT_EQ(Values(entries[i], "73"), Names{std::to_string(t.count)}) << t.name;
        EXPECT_EQ(Values(entries[i], "49").size(), static_cast<size_t>(t.count)) << t.name;
        EXPECT_NEAR(std::stod(Values(entries[i], "40").at(0)), t.total, 1e-9) << t.name;
    }
    EXPECT_EQ(Values(entries[20], "49"), Values(entries[19], "49"));  // HIDDEN2 is HIDDEN's pattern
    // Entry 38 is the last row, ACAD_ISO15W100.
    EXPECT_EQ(Values(entries[38], "3"), Names{"ISO double-dash triple-dot __ __ . . . __ __ . ."});
}

TEST_F(DxfTest, NamesAreMatchedWhole) {
    // WALLS is the beginning of WALLS2, so a search that compared just the shorter length would
    // find it. The circle on WALLS must be refused until that layer exists.
    ASSERT_EQ(dxf->Add_Layer("WALLS2", 1, nullptr), 2);
    int result = 0;
    std::string report = Reported([&] { return dxf->Add_Circle("WALLS", 0, 0, 0, 1, 0, 0, 1, nullptr, 0, 0); }, &result);
    EXPECT_EQ(result, PDXF_ERR_LAYER);
    EXPECT_TRUE(Has(report, "PDxf: Layer not exist. Object \"CIRCLE\" Layer \"WALLS\"")) << report;
    EXPECT_EQ(dxf->Add_Layer("WALLS", 2, nullptr), 3);  // a layer of its own
    EXPECT_EQ(dxf->Add_Circle("WALLS", 0, 0, 0, 1, 0, 0, 1, nullptr, 0, 0), 1);
    EXPECT_EQ(dxf->Add_Circle("WALLS2", 0, 0, 0, 2, 0, 0, 1, nullptr, 0, 0), 2);
    // The reverse case: a new name that is the beginning of two existing ones must not count as a
    // duplicate.
    EXPECT_EQ(dxf->Add_Layer("WALL", 3, nullptr), 4);

    // The same for blocks, with the longer name first. Each block is ended before the next begins,
    // so that the second call tests the name and not an open block.
    ASSERT_GT(dxf->Begin_Block("ABC", nullptr), 0);
    dxf->End_Block();
    EXPECT_GT(dxf->Begin_Block("AB", nullptr), 0);
    dxf->End_Block();
    // The temporary vector lives until the end of the full expression, so its pointer is valid for
    // the length of the call.
    EXPECT_EQ(dxf->Add_LineType("DASH", "", 2, std::vector<double>{1, -1}.data()), 2);
    // The two circles are entities 1 and 2, so the line is 3. That DASHED got an entry beside DASH
    // is seen in the LTYPE names at the end.
    AddLine("0", "DASHED", 0, &result);
    EXPECT_EQ(result, 3);  // DASH did not stand for DASHED

    std::vector<Group> groups = WrittenGroups();
    EXPECT_EQ(TableEntries(groups, "LAYER"), (Names{"0", "WALLS2", "WALLS", "WALL"}));
    // Group 8 is an entity's layer: the circles kept WALLS and WALLS2 apart, and the line is on
    // "0".
    EXPECT_EQ(Values(SectionGroups(groups, "ENTITIES"), "8"), (Names{"WALLS", "WALLS2", "0"}));
    EXPECT_EQ(TableEntries(groups, "LTYPE"), (Names{"CONTINUOUS", "DASH", "DASHED"}));
}

TEST_F(DxfTest, NamesDifferingInCaseAreOneName) {
    ASSERT_EQ(dxf->Add_Layer("Walls", 1, nullptr), 2);
    EXPECT_EQ(dxf->Add_Layer("WALLS", 2, nullptr), PDXF_ERR_LAYEREXISTS);
    // Both the layer and the line type are found in another case, so the circle adds nothing to
    // either table.
    EXPECT_EQ(dxf->Add_Circle("walls", 0, 0, 0, 1, 0, 0, 1, "continuous", 0, 0), 1);
    int result = 0;
    // A standard line type is found in lower case as well, but enters the table in its standard
    // spelling, as the names below show.
    AddLine("0", "dashed", 0, &result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(dxf->Begin_Block("$model_space", nullptr), PDXF_ERR_BLOCKEXISTS);
    EXPECT_EQ(dxf->Add_LineType("Dashed", "", 0, nullptr), PDXF_ERR_LINETYPEEXISTS);
    std::vector<Group> groups = WrittenGroups();
    // The spelling given first is kept; the refused "WALLS" does not change it.
    EXPECT_EQ(TableEntries(groups, "LAYER"), (Names{"0", "Walls"}));
    EXPECT_EQ(TableEntries(groups, "LTYPE"), (Names{"CONTINUOUS", "DASHED"}));
}

TEST_F(DxfTest, ExistingNamesAreRefusedWithTheirReport) {
    int result = 0;
    // Reported returns the text and stores the call's result through the pointer, so the error
    // code is checked after the text. The three names exist in a fresh drawing.
    EXPECT_TRUE(Has(Reported([&] { return dxf->Add_Layer("0", 1, nullptr); }, &result),
                    "PDxf: Add_Layer: Layer \"0\" already exist"));
    EXPECT_EQ(result, PDXF_ERR_LAYEREXISTS);
    EXPECT_TRUE(Has(Reported([&] { return dxf->Add_LineType("CONTINUOUS", "", 0, nullptr); }, &result),
                    "PDxf: Add_Linetype: Linetype \"CONTINUOUS\" already exists"));
    EXPECT_EQ(result, PDXF_ERR_LINETYPEEXISTS);
    EXPECT_TRUE(Has(Reported([&] { return dxf->Begin_Block("$PAPER_SPACE", nullptr); }, &result),
                    "PDxf: Block \"$PAPER_SPACE\" already exist"));
    EXPECT_EQ(result, PDXF_ERR_BLOCKEXISTS);
}

TEST_F(DxfTest, TableNamesHaveOneTo31AllowedCharacters) {
    const std::string n31(31, 'L'), n32(32, 'L');
    // The accepted names cover both ends of the length range, a blank, a hyphen, an underscore, a
    // dollar sign and bytes above 127. The refused ones are empty, one character too long, or hold
    // a control character or punctuation.
    struct Case {
        std::string name;
        bool accepted;
    } cases[] = {{"A", true},  {n31, true},          {"Room-1_$", true}, {"EG Raum \xC4\xD6", true},
                 {"", false},  {n32, false},         {"A;B", false},     {"A\nB", false},
                 {"A*", false}, {"A\"B", false},     {"A\tB", false},    {"A=B", false}};
    // A fresh drawing has one layer and one line type. The counters rise for accepted names alone,
    // so a refused name that took a number would upset the next case.
    int layers = 1, lineTypes = 1;
    for (const Case& c : cases) {
        int r = dxf->Add_Layer(c.name.c_str(), 1, nullptr);
        EXPECT_EQ(r, c.accepted ? ++layers : PDXF_ERR_NAME) << c.name;
        // The same name serves as layer, line type and block in turn, which works because the
        // three kinds do not share their names.
        r = dxf->Add_LineType(c.name.c_str(), "", 0, nullptr);
        EXPECT_EQ(r, c.accepted ? ++lineTypes : PDXF_ERR_NAME) << c.name;
        r = dxf->Begin_Block(c.name.c_str(), nullptr);
        // Just the sign is compared, as the number of a block depends on those the drawing starts
        // with.
        EXPECT_EQ(r > 0, c.accepted) << c.name;
        // An accepted block is closed again, so that the next case does not start inside it.
        if (r > 0) dxf->End_Block();
    }
    int result = 0;
    std::string report = Reported([&] { return dxf->Add_Layer(n32.c_str(), 1, nullptr); }, &result);
    EXPECT_TRUE(Has(report, "PDxf: Wrong name Add_Layer Length 32 [1..31] \"" + n32 + "\"")) << report;
    EXPECT_EQ(dxf->Add_Layer(nullptr, 1, nullptr), PDXF_ERR_NAME);
    // The name of the block's layer is held to the same rules as the block's own.
    EXPECT_EQ(dxf->Begin_Block("B", "BAD;LAYER"), PDXF_ERR_NAME);
    EXPECT_EQ(dxf->Add_Insert("0", n32.c_str(), 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 1, 0, 0, nullptr, 0), PDXF_ERR_NAME);

    std::vector<Group> groups = WrittenGroups();
    Names layerNames = TableEntries(groups, "LAYER");
    // Layer "0" and the four accepted names make five, and position 2 is the second accepted name,
    // the one of 31 characters.
    EXPECT_EQ(layerNames.size(), 5u);
    EXPECT_EQ(layerNames[2], n31);  // kept whole
}

TEST_F(DxfTest, Colours) {
    // Entities take 0 to 256 and layers 1 to 255. The cases lie on both sides of these bounds, so
    // 0 and 256 are good for an entity and refused for a layer.
    struct Case {
        int16_t colour;
        bool entity, layer;
    } cases[] = {{0, true, false}, {1, true, true},     {255, true, true},
                 {256, true, false}, {257, false, false}, {-1, false, false}};
    int entities = 0, layers = 1;
    for (const Case& c : cases) {
        // The increment runs for accepted colours alone, so the expected number stays in step with
        // what the drawing holds.
        EXPECT_EQ(dxf->Add_Circle("0", 0, 0, 0, 1, 0, 0, 1, nullptr, c.colour, 0),
                  c.entity ? ++entities : PDXF_ERR_COLOR) << c.colour;
        std::string name = "L" + std::to_string(c.colour);
        EXPECT_EQ(dxf->Add_Layer(name.c_str(), c.colour, nullptr), c.layer ? ++layers : PDXF_ERR_COLOR) << c.colour;
    }
    int result = 0;
    // The report names the kind of object refused, ARC here and "Layer" below, along with the
    // colour.
    std::string report = Reported([&] { return dxf->Add_Arc("0", 0, 0, 0, 1, 0, 90, 0, 0, 1, nullptr, 300, 0); }, &result);
    EXPECT_TRUE(Has(report, "PDxf: Wrong color. Object \"ARC\" Color 300")) << report;
    report = Reported([&] { return dxf->Add_Layer("X", 0, nullptr); }, &result);
    EXPECT_TRUE(Has(report, "PDxf: Wrong color. Object \"Layer\" Color 0")) << report;
    // Colour 0 writes no group 62 (the layer's colour); 256 is written.
    EXPECT_EQ(Values(SectionGroups(WrittenGroups(), "ENTITIES"), "62"), (Names{"1", "255", "256"}));
}

TEST_F(DxfTest, PolylinesTakeOnlyVertices) {
    // The polyline is entity 1 of the drawing, while its vertices are counted on their own from 1.
    ASSERT_EQ(dxf->Begin_Polyline("0", false, 0, 0, 0, 0, 0, 1, nullptr, 0), 1);
    EXPECT_EQ(dxf->Add_Vertex("0", 0, 0, 0, 0, 0, nullptr, 0), 1);
    int result = 0;
    std::string report = Reported([&] { return dxf->Add_Line("0", 0, 0, 0, 1, 0, 0, 0, 0, 1, nullptr, 0, 0); }, &result);
    EXPECT_EQ(result, PDXF_ERR_POLYLINEENTITY);
    EXPECT_TRUE(Has(report, "PDxf: Wrong entity \"LINE\" in polyline")) << report;
    // Neither a second polyline nor raw text may go between the vertices.
    EXPECT_EQ(dxf->Begin_Polyline("0", false, 0, 0, 0, 0, 0, 1, nullptr, 0), PDXF_ERR_POLYLINEENTITY);
    EXPECT_EQ(dxf->Add_Dump("999\nnote\n"), PDXF_ERR_POLYLINEENTITY);
    // The vertex gets number 2: the refused calls before it neither took a number nor closed the
    // polyline.
    EXPECT_EQ(dxf->Add_Vertex("0", 1, 0, 0, 0, 0, nullptr, 0), 2);
    // A vertex refused for its layer also leaves the polyline open, so the end below still
    // succeeds.
    EXPECT_EQ(dxf->Add_Vertex("NOLAYER", 1, 0, 0, 0, 0, nullptr, 0), PDXF_ERR_LAYER);
    EXPECT_EQ(dxf->End_Polyline(), 0);
    report = Reported([&] { return dxf->End_Polyline(); }, &result);
    EXPECT_EQ(result, PDXF_ERR_NOPOLYLINE);
    EXPECT_TRUE(Has(report, "PDxf: End polyline outside polyline")) << report;
    AddLine("0", nullptr, 0, &result);
    EXPECT_EQ(result, 2);  // after the polyline, in the entities section
    // A vertex outside a polyline would be read as part of the polyline before it.
    report = Reported([&] { return dxf->Add_Vertex("0", 2, 0, 0, 0, 0, nullptr, 0); }, &result);
    EXPECT_EQ(result, PDXF_ERR_POLYLINEENTITY);
    EXPECT_TRUE(Has(report, "PDxf: Wrong entity \"VERTEX\" outside polyline")) << report;
    // The SEQEND comes from End_Polyline. Two vertices are listed, so the refused ones were not
    // written.
    EXPECT_EQ(Types(SectionGroups(WrittenGroups(), "ENTITIES")),
              (Names{"POLYLINE", "VERTEX", "VERTEX", "SEQEND", "LINE"}));
}

TEST_F(DxfTest, BlocksCollectEntitiesUntilEnd) {
    int result = 0;
    std::string report = Reported([&] { return dxf->End_Block(); }, &result);
    EXPECT_EQ(result, PDXF_ERR_NOBLOCK);
    EXPECT_TRUE(Has(report, "PDxf: End block outside block")) << report;
    ASSERT_EQ(dxf->Add_Layer("DEVICES", 3, nullptr), 2);
    // Blocks are numbered over the whole drawing, with earlier ones in front, so the first block
    // of the test is not 1.
    EXPECT_EQ(dxf->Begin_Block("DIFFUSER", "DEVICES"), 4);
    // Entities in a block are counted from 1 again. The polyline takes one number however many
    // vertices it has, so the line after it is 3.
    EXPECT_EQ(dxf->Add_Circle("DEVICES", 0, 0, 0, 1, 0, 0, 1, nullptr, 0, 0), 1);
    EXPECT_EQ(dxf->Begin_Polyline("DEVICES", true, 0, 0, 0, 0, 0, 1, nullptr, 0), 2);
    EXPECT_EQ(dxf->Add_Vertex("DEVICES", 1, 0, 0, 0, 0, nullptr, 0), 1);
    EXPECT_EQ(dxf->End_Polyline(), 0);
    EXPECT_EQ(dxf->Add_Line("DEVICES", 0, 0, 0, 1, 0, 0, 0, 0, 1, nullptr, 0, 0), 3);
    EXPECT_EQ(dxf->End_Block(), 0);
    EXPECT_EQ(dxf->End_Block(), PDXF_ERR_NOBLOCK);
    // After the end, entities go to the drawing itself, whose own count starts at 1 with this
    // insert.
    EXPECT_EQ(dxf->Add_Insert("DEVICES", "DIFFUSER", 5, 5, 0, 0, 0, 1, 1, 1, 1, 0, 1, 1, 0, 0, nullptr, 0), 1);
    std::vector<Group> groups = WrittenGroups();
    G blocks = SectionGroups(groups, "BLOCKS");
    // The first 27 groups of the section precede DIFFUSER. This number must follow any change in
    // what the writer puts there; the check of the first four groups shows whether it still fits.
    G diffuser(blocks.begin() + 27, blocks.end());
    EXPECT_EQ(Types(diffuser), (Names{"BLOCK", "CIRCLE", "POLYLINE", "VERTEX", "SEQEND", "LINE", "ENDBLK"}));
    EXPECT_EQ(G(diffuser.begin(), diffuser.begin() + 4),
              (G{{"0", "BLOCK"}, {"8", "DEVICES"}, {"2", "DIFFUSER"}, {"70", "64"}}));
    EXPECT_EQ(Types(SectionGroups(groups, "ENTITIES")), Names{"INSERT"});
}

TEST_F(DxfTest, TextsAreOneLineOfAtMost255Characters) {
    const std::string t255(255, 'x'), t256(256, 'x');
    // Passes on just what the cases vary. The order here is horizontal, vertical, flags; the call
    // itself has other values between them.
    auto text = [&](const char* s, int16_t h, int16_t v, int16_t flags) {
        return dxf->Add_Text("0", 0, 0, 0, 1, s, h, 0, 0, 0, v, flags, 0, 0, 1, nullptr, 0, 0, 1, 0, 0);
    };
    // The mixed cases fix the order of the checks: text, flags, horizontal, vertical. With 9, 9
    // and flag 1 the flag is reported; with 6, 9 and flag 4 the horizontal value is. Flags 2 and 4
    // are good one at a time, but 6, both together, is refused.
    struct Case {
        const char* text;
        int16_t h, v, flags;
        int expected;
    } cases[] = {
        {"Room", 0, 0, 0, 1},          {t255.c_str(), 5, 3, 2, 2},   {"", 0, 0, 0, PDXF_ERR_TEXT},
        {nullptr, 0, 0, 0, PDXF_ERR_TEXT}, {t256.c_str(), 0, 0, 0, PDXF_ERR_TEXT},
        {"two\nlines", 0, 0, 0, PDXF_ERR_TEXT}, {"cr\r", 0, 0, 0, PDXF_ERR_TEXT},
        {"", 9, 9, 1, PDXF_ERR_TEXT},  // the text is checked first
        {"Room", 9, 9, 1, PDXF_ERR_TEXTFLAGS}, {"Room", 9, 9, 6, PDXF_ERR_TEXTFLAGS},
        {"Room", 6, 9, 4, PDXF_ERR_HJUSTIFY},  {"Room", -1, 0, 0, PDXF_ERR_HJUSTIFY},
        {"Room", 5, 4, 4, PDXF_ERR_VJUSTIFY},  {"Room", 0, -1, 0, PDXF_ERR_VJUSTIFY},
    };
    // The conditional keeps a null text from being streamed into the failure message.
    for (const Case& c : cases) EXPECT_EQ(text(c.text, c.h, c.v, c.flags), c.expected) << (c.text ? c.text : "null");
    int result = 0;
    std::string report = Reported([&] { return text("", 0, 0, 0); }, &result);
    EXPECT_TRUE(Has(report, "PDxf: Wrong text \"\" length 0")) << report;
    report = Reported([&] { return text("Room", 0, 0, 1); }, &result);
    EXPECT_TRUE(Has(report, "PDxf: Wrong text generation flag \"1\" [2|4]")) << report;
    report = Reported([&] { return text("Room", 7, 0, 0); }, &result);
    EXPECT_TRUE(Has(report, "PDxf: Wrong text horizontal justifying flag \"7\" [0..5]")) << report;
    report = Reported([&] { return text("Room", 0, 5, 0); }, &result);
    EXPECT_TRUE(Has(report, "PDxf: Wrong text vertical justifying flag \"5\" [0..3]")) << report;
    // Of the cases and the reported calls, just the two accepted texts reach the file, the long
    // one uncut.
    EXPECT_EQ(Values(SectionGroups(WrittenGroups(), "ENTITIES"), "1"), (Names{"Room", t255}));
}

TEST_F(DxfTest, AttdefNeedsItsThreeTextsAndFlags) {
    auto attdef = [&](const char* d, const char* p, const char* t, int16_t flags) {
        return dxf->Add_Attdef("0", 0, 0, 0, d, p, t, 1, flags);
    };
    // The flags range from 1 to 15, tested at both ends here and just outside, with 0 and 16,
    // among the cases.
    EXPECT_EQ(attdef("1", "Count?", "COUNT", 1), 1);
    EXPECT_EQ(attdef("1", "Count?", "COUNT", 15), 2);
    const std::string t256(256, 't');
    // Each case has one wrong value, so its report must name that parameter and no other check can
    // answer first.
    struct Case {
        const char *d, *p, *t;
        int16_t flags;
        int expected;
        const char* report;
    } cases[] = {
        {"", "P", "T", 1, PDXF_ERR_ATTDEF, "PDxf: Attdef: wrong parameter DefaultValue value "},
        {"D", nullptr, "T", 1, PDXF_ERR_ATTDEF, "PDxf: Attdef: wrong parameter PromptString value "},
        {"D", "P", "", 1, PDXF_ERR_ATTDEF, "PDxf: Attdef: wrong parameter TagString value "},
        {"D", "P", t256.c_str(), 1, PDXF_ERR_ATTDEF, "TagString"},
        {"D", "two\nlines", "T", 1, PDXF_ERR_ATTDEF, "PromptString"},
        {"D", "P", "T", 0, PDXF_ERR_ATTDEFFLAGS, "PDxf: Attdef: wrong parameter flag value 0"},
        {"D", "P", "T", 16, PDXF_ERR_ATTDEFFLAGS, "PDxf: Attdef: wrong parameter flag value 16"},
    };
    for (const Case& c : cases) {
        int result = 0;
        std::string report = Reported([&] { return attdef(c.d, c.p, c.t, c.flags); }, &result);
        EXPECT_EQ(result, c.expected) << c.report;
        EXPECT_TRUE(Has(report, c.report)) << report;
    }
    // Two ATTDEF entities remain, so none of the seven refused calls wrote anything.
    EXPECT_EQ(Types(SectionGroups(WrittenGroups(), "ENTITIES")), (Names{"ATTDEF", "ATTDEF"}));
}

TEST_F(DxfTest, LineTypesKeepTheirPatternAndDescription) {
    // A dash, a gap, a dot of length 0 and a gap. The total counts lengths without sign: 10 + 2.5
    // + 0 + 2.5 = 15.
    const double pattern[] = {10, -2.5, 0, -2.5};
    const std::string long300(300, 'd');
    // A description that is too long is accepted and cut to 255 characters, unlike a text entity
    // of that length, which is refused.
    EXPECT_EQ(dxf->Add_LineType("DUCT", long300.c_str(), 4, pattern), 2);
    EXPECT_EQ(dxf->Add_LineType("EMPTY", nullptr, 0, nullptr), 3);
    // A negative count, a count without a pattern and a description of two lines give the same
    // error as a wrong name.
    EXPECT_EQ(dxf->Add_LineType("BAD1", "", -1, pattern), PDXF_ERR_NAME);
    EXPECT_EQ(dxf->Add_LineType("BAD2", "", 2, nullptr), PDXF_ERR_NAME);
    EXPECT_EQ(dxf->Add_LineType("BAD3", "two\nlines", 0, nullptr), PDXF_ERR_NAME);
    std::vector<Group> groups = WrittenGroups();
    EXPECT_EQ(TableEntries(groups, "LTYPE"), (Names{"CONTINUOUS", "DUCT", "EMPTY"}));
    G duct = AllEntities(groups, "LTYPE").at(1);
    EXPECT_EQ(Values(duct, "3"), Names{std::string(255, 'd')});
    EXPECT_EQ(Values(duct, "40"), Names{"15.000000"});
    EXPECT_EQ(Values(duct, "49"), (Names{"10.000000", "-2.500000", "0.000000", "-2.500000"}));
}

TEST_F(DxfTest, UniqueNames) {
    char name[64];
    ASSERT_EQ(dxf->MakeUniqueName("B", name, sizeof name), 0);
    std::string first = name;
    // The prefix "B", then 16 characters made of an underscore, 14 digits and an underscore, then
    // the counter: 18 in all while the counter has one digit.
    ASSERT_EQ(first.size(), 1 + 16 + 1u);
    EXPECT_EQ(first[0], 'B');
    EXPECT_EQ(first[1], '_');
    EXPECT_EQ(first[16], '_');
    EXPECT_EQ(first.substr(2, 14).find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(first.back(), '1');
    ASSERT_EQ(dxf->MakeUniqueName("B", name, sizeof name), 0);
    // The digits stay the same within one drawing and just the counter moves on, which is what
    // keeps two names made in quick succession apart.
    EXPECT_EQ(std::string(name), first.substr(0, 17) + "2");
    ASSERT_EQ(dxf->MakeUniqueName(nullptr, name, sizeof name), 0);
    // Without a prefix the name begins with the underscore, and the counter runs on from the calls
    // that had one.
    EXPECT_EQ(std::string(name), first.substr(1, 16) + "3");

    char small[10];
    // Filling the buffer leaves no zero byte in it, so the comparison below also shows that the
    // call ended the string itself.
    std::memset(small, '#', sizeof small);
    EXPECT_EQ(dxf->MakeUniqueName("B", small, sizeof small), PDXF_ERR_UNIQUENAME);
    // A buffer of 10 holds nine characters and the ending zero. The name is cut to that and the
    // error returned, so a caller must check the result before using it.
    EXPECT_EQ(std::string(small), first.substr(0, 9));
    // Names stay table names: at most 30 characters even in a larger buffer.
    EXPECT_EQ(dxf->MakeUniqueName("LONGPREFIX-LONGPREFIX", name, sizeof name), PDXF_ERR_UNIQUENAME);
    // The prefix of 21 characters, the 16 in the middle and the counter need at least 38, so the
    // name is cut at 30.
    EXPECT_EQ(std::strlen(name), 30u);
    EXPECT_EQ(dxf->MakeUniqueName("B", nullptr, 10), PDXF_ERR_UNIQUENAME);
    EXPECT_EQ(dxf->MakeUniqueName("B", name, 0), PDXF_ERR_UNIQUENAME);
    EXPECT_EQ(dxf->MakeUniqueName("B", name, -5), PDXF_ERR_UNIQUENAME);
    // A unique name is a good block name.
    ASSERT_EQ(dxf->MakeUniqueName("BLK", name, sizeof name), 0);
    EXPECT_GT(dxf->Begin_Block(name, nullptr), 0);
}

TEST_F(DxfTest, ExtendedDataIsOpenedFilledAndClosed) {
    int result = 0;
    EXPECT_TRUE(Has(Reported([&] { return dxf->XDataAdd(1000, "x"); }, &result), "PDxf: XDataAdd outside XData"));
    EXPECT_EQ(result, PDXF_ERR_XDATAADD);
    EXPECT_TRUE(Has(Reported([&] { return dxf->XDataEnd(); }, &result), "PDxf: XDataEnd outside XData"));
    EXPECT_EQ(result, PDXF_ERR_XDATAEND);

    AddLine("0", nullptr);
    ASSERT_EQ(dxf->XDataBegin("ZEFORA", "1000\r\nfirst\r\n"), 2);
    EXPECT_TRUE(Has(Reported([&] { return dxf->XDataBegin("OTHER", nullptr); }, &result),
                    "PDxf: XDataBegin inside XData"));
    EXPECT_EQ(result, PDXF_ERR_XDATAOPEN);
    EXPECT_TRUE(Has(Reported([&] { return dxf->XDataAdd(1006, "x"); }, &result),
                    "PDxf: XDataAdd Wrong AttributeID \"1006\""));
    EXPECT_EQ(result, PDXF_ERR_XDATACODE);
    // Opens a brace on purpose, so that the first attempt to end the data fails with a counter of
    // 1.
    EXPECT_EQ(dxf->XDataAdd(1002, "{"), 0);
    EXPECT_TRUE(Has(Reported([&] { return dxf->XDataEnd(); }, &result),
                    "PDxf: XDataEnd control string braces are not match. Counter = 1"));
    EXPECT_EQ(result, PDXF_ERR_XDATABRACES);
    // Still open: an entity is refused and deleted.
    EXPECT_TRUE(Has(Reported([&] { return dxf->Add_Circle("0", 0, 0, 0, 1, 0, 0, 1, nullptr, 0, 0); }, &result),
                    "PDxf: XData is not closed"));
    EXPECT_EQ(result, PDXF_ERR_XDATANOTCLOSED);
    // The refused end left the data open, so more can be added and the brace closed before the
    // next try.
    EXPECT_EQ(dxf->XDataAdd(1000, "a } in a text"), 0);  // only the 1002 groups count
    EXPECT_EQ(dxf->XDataAdd(1040, "-1.5e2"), 0);
    EXPECT_EQ(dxf->XDataAdd(1002, "}"), 0);
    EXPECT_EQ(dxf->XDataEnd(), 0);
    EXPECT_EQ(dxf->XDataEnd(), PDXF_ERR_XDATAEND);

    AddLine("0", nullptr, 0, &result);
    EXPECT_EQ(result, 3);
    // The second line is 3 and its data 4. That ZEFORA is in the APPID table once is checked at
    // the end.
    ASSERT_EQ(dxf->XDataBegin("ZEFORA", nullptr), 4);  // registered once
    EXPECT_EQ(dxf->XDataAdd(1000, "second"), 0);
    EXPECT_EQ(dxf->XDataAdd(1001, "SECONDAPP"), 0);  // the data of a second application, registered too
    EXPECT_EQ(dxf->XDataAdd(1070, "2"), 0);
    EXPECT_EQ(dxf->XDataEnd(), 0);

    // A "}" that closes nothing is refused whatever follows.
    std::unique_ptr<PDxf> other(PDxf::Get());
    other->Add_Line("0", 0, 0, 0, 1, 1, 0, 0, 0, 1, nullptr, 0, 0);
    ASSERT_GT(other->XDataBegin("ZEFORA", nullptr), 0);
    // The closing brace comes first and the opening one second, so their sum is 0 although the
    // nesting is wrong. The end must be refused all the same.
    EXPECT_EQ(other->XDataAdd(1002, "}"), 0);
    EXPECT_EQ(other->XDataAdd(1002, "{"), 0);
    EXPECT_EQ(other->XDataEnd(), PDXF_ERR_XDATABRACES);

    std::string text = Write();
    // The data follows its line directly and the next LINE comes straight after, so the refused
    // circle left nothing between them. The search also fixes the line ends: CR LF in extended
    // data, LF elsewhere.
    EXPECT_TRUE(Has(text, "1001\r\nZEFORA\r\n1000\r\nfirst\r\n1002\r\n{\r\n1000\r\na } in a text\r\n"
                          "1040\r\n-1.5e2\r\n1002\r\n}\r\n  0\nLINE\n"))
        << text;
    EXPECT_EQ(TableEntries(dxftest::Groups(text), "APPID"), (Names{"ACAD", "ZEFORA", "SECONDAPP"}));
    EXPECT_EQ(Types(SectionGroups(dxftest::Groups(text), "ENTITIES")), (Names{"LINE", "LINE"}));
}

TEST_F(DxfTest, ExtendedDataValuesFitTheirCodes) {
    // Extended data belongs to the entity before it, so the drawing needs one first.
    AddLine("0", nullptr);
    ASSERT_GT(dxf->XDataBegin("ZEFORA", nullptr), 0);
    const std::string v255(255, 'v'), v256(256, 'v');
    // Strings hold up to 255 characters on one line, 1004 takes pairs of hex digits, and real
    // numbers must be finite with a decimal point. 1070 ends at 32767 and 1071 at 2147483647. A
    // refused value leaves the data open for the next case.
    struct Case {
        int code;
        const char* value;
        int expected;
    } cases[] = {
        {1000, v255.c_str(), 0},     {1000, v256.c_str(), PDXF_ERR_XDATAVALUE},
        {1000, nullptr, PDXF_ERR_XDATAVALUE}, {1000, "two\nlines", PDXF_ERR_XDATAVALUE},
        {1000, "", 0},               {1003, "0", 0},
        {1004, "0aFF", 0},           {1004, "0aF", PDXF_ERR_XDATAVALUE},  {1004, "zz", PDXF_ERR_XDATAVALUE},
        {1005, "1F", 0},             {1005, "", PDXF_ERR_XDATAVALUE},
        {1010, "1.5", 0},            {1020, "-2", 0},  {1030, "0", 0},
        {1011, "1,5", PDXF_ERR_XDATAVALUE},   {1040, "abc", PDXF_ERR_XDATAVALUE},
        {1041, "nan", PDXF_ERR_XDATAVALUE},   {1042, "1e999", PDXF_ERR_XDATAVALUE},
        {1070, "-32768", 0},         {1070, "32768", PDXF_ERR_XDATAVALUE}, {1070, "1.0", PDXF_ERR_XDATAVALUE},
        {1071, "2147483647", 0},     {1071, "2147483648", PDXF_ERR_XDATAVALUE},
        {1002, "[", PDXF_ERR_XDATAVALUE},     {1001, "BAD;NAME", PDXF_ERR_XDATAVALUE},
        {80, "x", PDXF_ERR_XDATACODE}, {1006, "x", PDXF_ERR_XDATACODE}, {1060, "1", PDXF_ERR_XDATACODE},
    };
    for (const Case& c : cases) EXPECT_EQ(dxf->XDataAdd(c.code, c.value), c.expected) << c.code;
    // The end succeeds because the one 1002 value tried was refused, so no brace is open.
    EXPECT_EQ(dxf->XDataEnd(), 0);
    // Nothing is compared here; writing the file hands the accepted values to the reader.
    Write();
}

TEST_F(DxfTest, ExtentsAndLineTypeScaleGoIntoTheHeader) {
    EXPECT_EQ(dxf->SetExtents(-5, -6, 0, 50, 60, 7), 0);
    EXPECT_EQ(dxf->SetLtScale(25), 0);
    G header = SectionGroups(WrittenGroups(), "HEADER");
    // The x bounds are written twice but the z bounds below once, so one of the two pairs has x
    // and y alone.
    EXPECT_EQ(Values(header, "10"), (Names{"-5.000000", "50.000000", "-5.000000", "50.000000"}));
    EXPECT_EQ(Values(header, "30"), (Names{"0.000000", "7.000000"}));
    EXPECT_EQ(Values(header, "40"), Names{"25.000000"});
}

// A drawing of every kind the writer makes: the real reader reads it back at the end of the tests.
TEST_F(DxfTest, DrawingOfEveryKind) {
    dxf->SetExtents(0, 0, 0, 8000, 6000, 2700);
    dxf->SetLtScale(10);
    // The line type must come before the layer DEVICES, which names it: a layer does not add a
    // missing type.
    ASSERT_EQ(dxf->Add_LineType("THROW", "Throw pattern __ . __", 4, std::vector<double>{20, -5, 0, -5}.data()), 2);
    ASSERT_EQ(dxf->Add_Layer("ROOM", 7, nullptr), 2);
    ASSERT_EQ(dxf->Add_Layer("DEVICES", 1, "THROW"), 3);
    ASSERT_EQ(dxf->Add_Layer("TEXTS", 3, nullptr), 4);
    // The steps that open something are asserted, as the calls after them would otherwise end up
    // elsewhere. The insert further down needs this block to exist.
    ASSERT_GT(dxf->Begin_Block("DIFFUSER", "DEVICES"), 0);
    EXPECT_GT(dxf->Add_Circle("DEVICES", 0, 0, 0, 300, 0, 0, 1, nullptr, 0, 0), 0);
    EXPECT_GT(dxf->Add_Solid("DEVICES", -100, -100, 0, 100, -100, 0, -100, 100, 0, 100, 100, 0, 0, 0, 1, nullptr, 5, 0), 0);
    EXPECT_GT(dxf->Add_Attdef("TEXTS", 0, -400, 0, "ZX-125", "Product code?", "PRODUCT", 100, 2), 0);
    EXPECT_EQ(dxf->End_Block(), 0);
    ASSERT_GT(dxf->Begin_Polyline("ROOM", true, 2700, 0, 0, 0, 0, 1, nullptr, 0), 0);
    const double corners[4][2] = {{0, 0}, {8000, 0}, {8000, 6000}, {0, 6000}};
    // The polyline is still open, so nothing but vertices may come before its end.
    for (const auto& c : corners) EXPECT_GT(dxf->Add_Vertex("ROOM", c[0], c[1], 0, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(dxf->End_Polyline(), 0);
    // CENTER is not defined in this test; its use here adds it, as the arc does for PHANTOM2.
    EXPECT_GT(dxf->Add_Line("ROOM", 0, 3000, 0, 8000, 3000, 0, 0, 0, 1, "CENTER", 8, 0), 0);
    EXPECT_GT(dxf->Add_Arc("ROOM", 4000, 3000, 0, 1500, 0, 180, 0, 0, 1, "PHANTOM2", 0, 0), 0);
    EXPECT_GT(dxf->Add_3DFace("ROOM", 0, 0, 2700, 8000, 0, 2700, 8000, 6000, 2700, 0, 6000, 2700, 15, nullptr, 9), 0);
    EXPECT_GT(dxf->Add_Insert("DEVICES", "DIFFUSER", 2000, 1500, 2700, 0, 0, -1, 1, 1, 1, 0, 3, 2, 2000, 3000,
                              nullptr, 256), 0);
    // Must directly follow the insert to belong to it; another entity in between would take the
    // data.
    ASSERT_GT(dxf->XDataBegin("ZEFORA", nullptr), 0);
    EXPECT_EQ(dxf->XDataAdd(1000, "Supply devices"), 0);
    EXPECT_EQ(dxf->XDataAdd(1002, "{"), 0);
    EXPECT_EQ(dxf->XDataAdd(1070, "6"), 0);
    // A point takes three calls, one per coordinate: 2000, 1500 and 2700, the same as the insert's
    // position.
    EXPECT_EQ(dxf->XDataAdd(1010, "2000"), 0);
    EXPECT_EQ(dxf->XDataAdd(1020, "1500"), 0);
    EXPECT_EQ(dxf->XDataAdd(1030, "2700"), 0);
    EXPECT_EQ(dxf->XDataAdd(1040, "0.125"), 0);
    EXPECT_EQ(dxf->XDataAdd(1071, "100000"), 0);
    EXPECT_EQ(dxf->XDataAdd(1002, "}"), 0);
    EXPECT_EQ(dxf->XDataEnd(), 0);
    // This text has a second point, equal to its first, to go with horizontal value 4; the next
    // one leaves both at 0.
    EXPECT_GT(dxf->Add_Text("TEXTS", 4000, 6500, 0, 250, "Office 1.12", 4, 4000, 6500, 0, 0, 0, 0, 0, 1, nullptr,
                            0, 0, 1, 0, 0), 0);
    EXPECT_GT(dxf->Add_Text("TEXTS", 100, 100, 0, 150, "Supply 6 x 45 l/s", 0, 0, 0, 0, 0, 0, 0, 0, 1, nullptr, 2,
                            0, 0.8, 15, 10), 0);
    // The text goes out as it is given. Group 999 is a comment in DXF, so it adds no entity to the
    // list below.
    EXPECT_GT(dxf->Add_Dump("999\nwritten by the tests\n"), 0);
    EXPECT_GT(dxf->SetActiveView(4000, 3000, 7000, 1.5), 0);
    std::vector<Group> groups = WrittenGroups();
    // The circle, the solid and the attribute definition are missing here because they belong to
    // the block.
    EXPECT_EQ(Types(SectionGroups(groups, "ENTITIES")),
              (Names{"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "VERTEX", "SEQEND", "LINE", "ARC", "3DFACE",
                     "INSERT", "TEXT", "TEXT"}));
    // THROW was added by hand; CENTER and PHANTOM2 follow in the order in which entities first
    // used them.
    EXPECT_EQ(TableEntries(groups, "LTYPE"), (Names{"CONTINUOUS", "THROW", "CENTER", "PHANTOM2"}));
    EXPECT_EQ(TableEntries(groups, "LAYER"), (Names{"0", "ROOM", "DEVICES", "TEXTS"}));
}

}  // namespace
