// What the shape drawings take from a product: labels of the values the data holds ("##" for the
// others), sums from the value count on, the duct size only with a connection, variants and
// optional parts chosen by values, and symbols.
#include "shapepic_support.h"
#include "zrd_test_support.h"

namespace {

using shapetest::HasLabel;
using shapetest::Labels;
using shapetest::Load;

int Count(const std::vector<std::string>& labels, const std::string& text) {
    return static_cast<int>(std::count(labels.begin(), labels.end(), text));
}

TEST(ShapeDrawings, BoxHeightsAddTheBandFromItsValueOn) {
    struct Case {
        int code;
        std::vector<int> values;
        const char* height;
        bool band;
    };
    // Value 2 is 300 and the band's value 50 wherever the data holds it.
    const Case cases[] = {
        {120, {250, 300, 600, 400, 50}, "350", true},
        {120, {250, 300, 600, 400}, "300", false},
        {121, {250, 300, 600, 350, 250, 50}, "350", true},
        {121, {250, 300, 600, 350, 250}, "300", false},
        {123, {250, 600, 300, 50}, "350", true},
        {123, {250, 600, 300}, "300", false},
        {125, {300, 200, 300, 600, 400, 50, 50}, "350", true},
        {125, {300, 200, 300, 600, 400, 50}, "300", false},
        {127, {200, 300, 500, 300, 50}, "350", true},
        {128, {300, 200, 300, 600, 400, 50, 0, 0, 50}, "350", true},
        {128, {300, 200, 300, 600, 400, 50, 0, 0}, "300", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        SCOPED_TRACE(c.values.size());
        zrdshapepic_init(nullptr, -1, nullptr, 0);
        zrd114::zrdshapepicstate& s = zrd114::ShapePic();
        s.values[0] = static_cast<int16_t>(c.code);
        int n = 1;
        for (int v : c.values) s.values[n++] = static_cast<int16_t>(v);
        s.nvalues = static_cast<int16_t>(n);
        EXPECT_TRUE(HasLabel(Labels(), c.height));
        zeftest::Canvas canvas(shapetest::kWidth, shapetest::kHeight);
        shapetest::Draw(canvas);
        const int bandY = c.code == 128 ? 347 : 329;
        EXPECT_EQ(shapetest::Ink(canvas, 150, bandY - 1, 200, bandY + 2) > 0, c.band);
    }
    // Without value 4 the plan's depth reads "##".
    Load(120, {250, 300, 600});
    EXPECT_EQ(Count(Labels(), "##"), 1);
    EXPECT_TRUE(HasLabel(Labels(), "300"));
}

TEST(ShapeDrawings, ValuesPastTheCountReadHashes) {
    Load(102, {400, 250, 595, 420}, 200);
    const std::vector<std::string> labels = Labels();
    EXPECT_EQ(Count(labels, "##"), 3) << "labels 5, 6 and 7";
    EXPECT_TRUE(HasLabel(labels, "420"));
    EXPECT_TRUE(HasLabel(labels, "200")) << "the duct size";
}

TEST(ShapeDrawings, TheDuctSizeOnlyWithAConnection) {
    struct Case {
        int code;
        std::vector<int> values;
        const char* duct;
    };
    const Case cases[] = {
        {102, {400, 250, 595, 420, 300, 60, 45}, "777"},
        {109, {325, 125, 45}, "777x88"},
        {119, {800, 400, 300, 250, 300, 900, 250, 60, 20}, "777"},
        {160, {1200, 300, 150}, "777"},
        {163, {1200, 450, 300, 60, 240, 120, 160}, "777"},
        {164, {1200, 300, 250, 0, 0, 250, 100, 30}, "777"},
        {165, {1200, 450, 240, 0, 120}, "777"},
        {170, {800, 400, 250, 200, 150, 160}, "777"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Load(c.code, {}, 777, 88);
        zrd114::zrdshapepicstate& s = zrd114::ShapePic();
        int n = 1;
        for (int v : c.values) s.values[n++] = static_cast<int16_t>(v);
        s.nvalues = static_cast<int16_t>(n);
        EXPECT_EQ(Count(Labels(), c.duct), 1);
        s.nconn = 0;
        EXPECT_EQ(Count(Labels(), c.duct), 0);
    }
}

TEST(ShapeDrawings, RoundedSectionShowsItsConnectionOnlyWithASize) {
    // The connection circle, of radius b / 4 about (250, 240) with value 5 of 0, reaches (250, 280).
    struct Case {
        int nconn, b;
        bool label, circle;
    };
    for (const Case& c : {Case{1, 160, true, true}, Case{1, 0, true, false}, Case{0, 160, false, false}}) {
        Load(165, {1200, 450, 240, 0, 0}, c.b);
        zrd114::ShapePic().nconn = static_cast<int16_t>(c.nconn);
        EXPECT_EQ(HasLabel(Labels(), std::to_string(c.b)), c.label) << c.nconn << " " << c.b;
        zeftest::Canvas canvas(shapetest::kWidth, shapetest::kHeight);
        shapetest::Draw(canvas);
        EXPECT_EQ(shapetest::InkNear(canvas, 250, 280, 1), c.circle) << c.nconn << " " << c.b;
    }
}

TEST(ShapeDrawings, GrilleBoxFormsByValueCountAndSpigot) {
    // Fewer than 7 values and no small form for value 1 = 4: the title alone.
    Load(107, {4, 777, 600, 300, 250});
    EXPECT_TRUE(Labels().empty());
    // 7 values and value 1 = 4: the full drawing without a spigot and its diameter.
    Load(107, {4, 777, 300, 400, 500, 150});
    std::vector<std::string> labels = Labels();
    EXPECT_TRUE(HasLabel(labels, "500"));
    EXPECT_FALSE(HasLabel(labels, "777"));
    // 15 values: the neck's place (13, 14) but not the spigot's (15, 16).
    Load(107, {1, 777, 300, 400, 500, 150, 0, 200, 400, 300, 30, 0, 1313, 1414});
    labels = Labels();
    EXPECT_TRUE(HasLabel(labels, "777"));
    EXPECT_TRUE(HasLabel(labels, "1313"));
    EXPECT_TRUE(HasLabel(labels, "1414"));
    EXPECT_EQ(Count(labels, "##"), 0);
    Load(107, {1, 777, 300, 400, 500, 150, 0, 200, 400, 300, 30, 0, 1313, 1414, 1515, 1616});
    labels = Labels();
    EXPECT_TRUE(HasLabel(labels, "1515"));
    EXPECT_TRUE(HasLabel(labels, "1616"));
}

// The variant of 160 from where its labels stand: the duct size vertical at x 0 (1), or
// horizontal at y 110 over the circle (2) or the spigot on top (3, the depth's half missing).
int LongBoxVariant() {
    const std::vector<shapetest::Text> texts = shapetest::DrawnTexts();
    for (const shapetest::Text& t : texts) {
        if (t.text != "125") continue;
        if (t.align == (TA_LEFT | TA_BOTTOM)) return 1;
        for (const shapetest::Text& u : texts)
            if (u.text == "75") return u.y > 40 + 400 ? 3 : 2;
        return 2;
    }
    return 0;
}

TEST(ShapeDrawings, LongBoxVariantByItsFourthValue) {
    // value 4 -> variant, with full data (values 0 to 6).
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 1}, {-2, 1}};
    for (auto [value4, variant] : cases) {
        Load(160, {1200, 300, 150, value4, 200, 75}, 125);
        EXPECT_EQ(LongBoxVariant(), variant) << value4;
    }
    // With values 0 to 3 only: variant 1, whatever the place of value 4 holds.
    Load(160, {1200, 300, 150, 2}, 125);
    zrd114::ShapePic().nvalues = 4;
    EXPECT_EQ(LongBoxVariant(), 1);
    zrd114::ShapePic().nvalues = 5;
    EXPECT_EQ(LongBoxVariant(), 2);
}

TEST(ShapeDrawings, LongBoxHalvesTheDepthToItsConnection) {
    for (auto [depth, half] : {std::pair<int, const char*>{301, "150"}, {-301, "-150"}}) {
        Load(160, {1200, depth, 150, 1, 200, 75}, 125);
        EXPECT_TRUE(HasLabel(Labels(), half)) << depth;
    }
}

// A product whose data ends before value 6 never shows an earlier product's value 6.
TEST(ShapeDrawings, LongBoxWithoutItsSixthValueShowsHashes) {
    zrtest::ScratchProductFile file;
    ASSERT_GE(file.handle(), 0);
    zrtest::ProductRecord full(file.handle(), "ASD", "LONG-7");
    full.Set<int16_t>(1110, std::vector<int16_t>{160, 1200, 300, 150, 1, 200, 99});
    zrtest::ProductRecord shorter(file.handle(), "ASD", "LONG-6");
    shorter.Set<int16_t>(1110, std::vector<int16_t>{160, 1200, 300, 150, 1, 200});
    zrdshapepic_init(nullptr, file.handle(), full.get(), 0);
    EXPECT_TRUE(HasLabel(Labels(), "99"));
    zrdshapepic_initdata(shorter.get());
    const std::vector<std::string> labels = Labels();
    EXPECT_FALSE(HasLabel(labels, "99"));
    EXPECT_EQ(Count(labels, "##"), 1);
    zrdshapepic_release();
}

TEST(ShapeDrawings, ChamferedSectionNarrowsOnlyForASmallerTop) {
    struct Case {
        int top, foot;
        bool narrow;
    };
    for (const Case& c : {Case{300, 300, false}, Case{310, 300, false}, Case{250, 300, true}}) {
        Load(164, {1200, c.foot, c.top, 0, 0, 250, 100, 30}, 125);
        zeftest::Canvas canvas(shapetest::kWidth, shapetest::kHeight);
        shapetest::Draw(canvas);
        // The top runs from 250 - (w - 20) / 2: 150 when wide, 175 when narrow.
        EXPECT_EQ(shapetest::InkNear(canvas, 160, 100, 1), !c.narrow) << c.top;
        EXPECT_TRUE(shapetest::InkNear(canvas, 180, 100, 1)) << c.top;
    }
    // Value 7 of 0 or below: no connection, no height above it, no duct size.
    Load(164, {1200, 300, 250, 0, 0, 260, 100, 30}, 125);
    const size_t withConnection = Labels().size();
    EXPECT_TRUE(HasLabel(Labels(), "160")) << "value 6 - value 7";
    EXPECT_TRUE(HasLabel(Labels(), "125"));
    for (int v7 : {0, -5}) {
        Load(164, {1200, 300, 250, 0, 0, 260, v7, 30}, 125);
        const std::vector<std::string> labels = Labels();
        EXPECT_EQ(labels.size(), withConnection - 2) << v7;
        EXPECT_FALSE(HasLabel(labels, "125")) << v7;
    }
}

TEST(ShapeDrawings, DuctPartSymbols) {
    // Symbol value -> a point only that symbol inks, about (200, 400) in the part from y 300 to 500.
    struct Case {
        int symbol;
        int x, y;
    };
    const Case cases[] = {
        {1, 200, 380},  // the plus sign's upright
        {2, 240, 400},  // the circle, with no upright
        {3, 187, 385},  // the plus of the plus-minus sign
        {4, 200, 325},  // the zigzag's first stroke
        {5, 212, 388},  // the thick arrow's upper stroke
        {6, 125, 325},  // the stroke from the upper edge
    };
    const auto symbolInk = [](int code, int value) {
        Load(code, {400, 200, value});
        zeftest::Canvas canvas(shapetest::kWidth, shapetest::kHeight);
        shapetest::Draw(canvas);
        return shapetest::Ink(canvas, 70, 305, 330, 495);
    };
    for (int none : {0, 7, -1}) EXPECT_EQ(symbolInk(182, none), 0) << none;
    for (const Case& c : cases) {
        Load(182, {400, 200, c.symbol});
        zeftest::Canvas canvas(shapetest::kWidth, shapetest::kHeight);
        shapetest::Draw(canvas);
        EXPECT_TRUE(shapetest::InkNear(canvas, c.x, c.y, 1)) << c.symbol;
        EXPECT_EQ(c.symbol == 1, shapetest::InkNear(canvas, 200, 380, 0)) << c.symbol;
    }
    // 181 takes its symbol from value 4; 5 is the thick arrow about (200, 600).
    Load(181, {400, 60, 60, 5});
    zeftest::Canvas canvas(shapetest::kWidth, shapetest::kHeight);
    shapetest::Draw(canvas);
    EXPECT_TRUE(shapetest::InkNear(canvas, 200, 700, 0));
    EXPECT_TRUE(shapetest::InkNear(canvas, 201, 700, 0) && shapetest::InkNear(canvas, 199, 700, 0)) << "thick";
}

TEST(ShapeDrawings, BladeLineAndBrokenDiagonal) {
    const auto ink = [](int code, int x, int y) {
        Load(code, {400, 300, 200});
        zeftest::Canvas canvas(shapetest::kWidth, shapetest::kHeight);
        shapetest::Draw(canvas);
        return shapetest::InkNear(canvas, x, y, 1);
    };
    EXPECT_TRUE(ink(141, 200, 600));
    EXPECT_FALSE(ink(151, 200, 600));
    EXPECT_TRUE(ink(140, 300, 360));
    EXPECT_FALSE(ink(140, 240, 420)) << "broken at the centre";
    EXPECT_FALSE(ink(150, 300, 360));
}

// Every drawing copes with any values: zero, negative and extreme measures draw without fault.
TEST(ShapeDrawings, AnyValuesDrawWithoutFault) {
    for (int code = 100; code <= 193; ++code) {
        for (int v : {0, -32768, 32767, 1}) {
            Load(code, {v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v},
                 v < 0 ? 0 : v);
            zeftest::Canvas canvas(200, 336);
            zrdshapepic_resize(0, 0, 200, 336);
            zrdshapepic_create_drawing_tools();
            zrdshapepic_draw(canvas.dc);
            zrdshapepic_destroy_drawing_tools();
        }
    }
}

}  // namespace
