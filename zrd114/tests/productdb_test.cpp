// The product database access: product texts and their fallbacks, shape data in the current
// coding, the duct size, opening a file, and copying and deleting products with their families
// and linked attachment records.
#include "zrd_test_support.h"

#include <string>
#include <vector>

namespace {

using zrtest::ProductFile;
using zrtest::ProductRecord;
using zrtest::ScratchProductFile;

#pragma pack(push, 2)
struct Connection {
    int16_t type, b, h;
    float qmin, qmax, dpmin, dpmax;
};
// Stored raw as attribute 1649. Two shorts come before the floats, so qmin lies at offset 4 and
// the size is 20 bytes.
struct RoundConnection {
    int16_t type, diameter;
    float qmin, qmax, dpmin, dpmax;
};
#pragma pack(pop)

// Gives each test an own scratch file and a freshly initialised core. Market area and user
// language are set through global calls, so the core is initialised again after the test too;
// otherwise a setting such as "deu" could carry over and change which text a later test finds.
class ProductDb : public ::testing::Test {
protected:
    void SetUp() override {
        zrdcore_init(0, nullptr, nullptr);
        ASSERT_GE(file_.handle(), 0);
    }
    void TearDown() override { zrdcore_init(0, nullptr, nullptr); }

    // Returns the code as the library leaves it in the buffer. The '#' fill means that an empty
    // result can only come from a terminator the library wrote itself. The size is what the
    // library is told, not the real size of the buffer, so it must not exceed 64.
    std::string CodeOf(const ProductRecord& rec, int16_t size = 40) {
        char text[64];
        std::memset(text, '#', sizeof text);
        zrdf_copyproductcode(file_.handle(), rec.get(), text, size);
        return text;
    }

    ScratchProductFile file_;
};

TEST_F(ProductDb, ProductCodeFallsBackFromMarketToTextToCodeToID) {
    const vdfilehandle fh = file_.handle();
    ProductRecord all(fh, "ASD", "ALL-1");
    all.Text(9503, "ALL-1-DE").Text(1505, "ALL-1 text").Text(1501, "ALL-1 code");
    ProductRecord code(fh, "ASD", "CODE-1");
    code.Text(1501, "CODE-1 code");
    ProductRecord none(fh, "ASD", "NONE-123456789012345678901234");
    ProductRecord empty(fh, "ASD", "EMPTY-1");
    // A single terminator makes attribute 1505 present but empty, which is a different case from a
    // product without 1505.
    empty.Set<char>(1505, std::vector<char>{'\0'}).Text(1501, "EMPTY-1 code");

    EXPECT_EQ(CodeOf(all), "ALL-1 text") << "no market area: 1505 first";
    EXPECT_EQ(CodeOf(code), "CODE-1 code");
    EXPECT_EQ(CodeOf(none), "NONE-123456789012345678901234");
    EXPECT_EQ(CodeOf(empty), "") << "a present, empty 1505 ends the search";
    // The area stays set for the rest of the test, so the cut of "ALL-1-DE" to five bytes below
    // works on the market text 9503: four characters and the terminator.
    zrdcore_set_market_area("deu");
    EXPECT_EQ(CodeOf(all), "ALL-1-DE");
    EXPECT_EQ(CodeOf(code), "CODE-1 code") << "without the area's code, the fallbacks";
    // A text is cut to the buffer, terminated.
    EXPECT_EQ(CodeOf(all, 5), "ALL-");
    // The ID is cut to a small buffer too (the library used to write 31 bytes whatever the size).
    EXPECT_EQ(CodeOf(none, 8), "NONE-12");
}

// Language 1513 finds text 9553 and 1530 finds 9552. 1520 matches neither: the result is 0 and the
// buffer is emptied, with no fallback to another language.
TEST_F(ProductDb, DescriptionInTheUserLanguage) {
    const vdfilehandle fh = file_.handle();
    ProductRecord rec(fh, "ASD", "D-1");
    rec.Text(9552, "English").Text(9553, "Deutsch");
    char text[32] = "old";
    zrdcore_set_user_lng(1513);
    EXPECT_NE(zrdf_copyproductdesc(fh, rec.get(), text, sizeof text), 0);
    EXPECT_STREQ(text, "Deutsch");
    zrdcore_set_user_lng(1520);
    // The old text is put back so that the empty string expected below shows that the call clears
    // the buffer when it finds nothing.
    std::strcpy(text, "old");
    EXPECT_EQ(zrdf_copyproductdesc(fh, rec.get(), text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    zrdcore_set_user_lng(1530);
    EXPECT_NE(zrdf_copyproductdesc(fh, rec.get(), text, sizeof text), 0);
    EXPECT_STREQ(text, "English");
}

TEST(ShapeData, OlderCodingsAreNormalised) {
    const ovuductsizetype duct{1, 500, 300};
    struct Case {
        std::vector<int16_t> in;
        const ovuductsizetype* duct;
        std::vector<int16_t> out;
    };
    // With 104, value 3 moves to place 1 and value 1 goes to places 2 and 4, with its half between
    // them: 301 gives 150, rounded down. Values 2 and 4 to 7 follow, and missing ones read 0.
    // Codes 181 and 183 hold margins, which are added on both sides of the duct: 500 + 2 * 50 =
    // 600 and 300 + 2 * 40 = 380, under code 180. Without a duct they keep their old code.
    const Case cases[] = {
        {{104, 300, 400, 600, 200, 100, 20, 0}, nullptr, {118, 600, 300, 150, 300, 400, 200, 100, 20, 0}},
        {{104, 301}, nullptr, {118, 0, 301, 150, 301, 0, 0, 0, 0, 0}},
        {{130, 80}, nullptr, {130, 80, 500}},
        {{130}, nullptr, {130, 50, 500}},
        {{130, 80, 0, 7}, nullptr, {130, 80, 500}},
        {{130, 80, 90, 7}, nullptr, {130, 80, 90, 7}},
        {{150, 0, 3, 4}, nullptr, {150, 200}},
        {{140}, nullptr, {140, 200}},
        {{140, 10, 11}, nullptr, {140, 10, 11}},
        {{181, 7, 50, 40}, &duct, {180, 7, 600, 380}},
        {{181, 7, 50, 40}, nullptr, {181, 7, 50, 40}},
        {{183, 7, 25}, &duct, {182, 7, 550}},
        {{112, 1, 2}, &duct, {112, 1, 2}},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> values(c.in);
        // The values are rewritten in place and can grow, as 104 does from two values to ten, so
        // the buffer needs room for ten whatever the input count.
        values.resize(10, 0);
        int16_t count = static_cast<int16_t>(c.in.size());
        EXPECT_EQ(zrdf_check_shapedata(values.data(), &count, c.duct), 0);
        // Must be fatal, because the count is used as the new size of the vector below. Cutting to
        // it also keeps leftovers past the count out of the comparison.
        ASSERT_EQ(count, static_cast<int16_t>(c.out.size())) << c.in[0];
        values.resize(static_cast<size_t>(count));
        EXPECT_EQ(values, c.out) << c.in[0];
    }
}

TEST_F(ProductDb, LoadShapeDataKeepsToTheCallersRoom) {
    const vdfilehandle fh = file_.handle();
    ProductRecord plain(fh, "ASD", "S-1");
    plain.Set<int16_t>(1110, std::vector<int16_t>{103, 1, 2, 3, 4, 5, 6, 7});
    ProductRecord old(fh, "ASD", "S-2");
    old.Set<int16_t>(1110, std::vector<int16_t>{104, 300, 400, 600, 200, 100, 20, 0});
    ProductRecord margins(fh, "ASD", "S-3");
    margins.Set<int16_t>(1110, std::vector<int16_t>{181, 7, 50, 40});
    ProductRecord none(fh, "ASD", "S-4");

    int16_t values[12];
    // Refills the whole array before each load, so a place still at -999 was not written by this
    // call.
    auto load = [&](const ProductRecord& rec, int16_t maxcount, const ovuductsizetype* duct) {
        for (int16_t& v : values) v = -999;
        return zrdf_load_shapedata(fh, rec.get(), duct, values, maxcount);
    };
    EXPECT_EQ(load(plain, 5, nullptr), 5);
    EXPECT_EQ(std::vector<int16_t>(values, values + 6), (std::vector<int16_t>{103, 1, 2, 3, 4, -999}));
    EXPECT_EQ(load(plain, 12, nullptr), 8);
    // Code 104 is normalised to ten values, but only the five the caller has room for are written.
    EXPECT_EQ(load(old, 5, nullptr), 5);
    EXPECT_EQ(std::vector<int16_t>(values, values + 6), (std::vector<int16_t>{118, 600, 300, 150, 300, -999}));
    EXPECT_EQ(load(old, 12, nullptr), 10);
    EXPECT_EQ(values[9], 0);
    EXPECT_EQ(values[10], -999);
    const ovuductsizetype duct{1, 500, 300};
    // The duct reaches the normalisation through the load: margins 50 and 40 about 500 x 300 give
    // 600 and 380.
    EXPECT_EQ(load(margins, 12, &duct), 4);
    EXPECT_EQ(std::vector<int16_t>(values, values + 4), (std::vector<int16_t>{180, 7, 600, 380}));
    EXPECT_EQ(load(none, 12, nullptr), 0);
    EXPECT_EQ(zrdf_load_shapedata(fh, nullptr, nullptr, values, 12), 0);
}

// Attribute 1650 comes first and is the one source that gives result 0; a height of 0 there means
// round, with b used for both sides. Next comes 1649, then the first value of 1102. Both of these
// fill in a size but still return -1, so -1 does not mean that the size is empty.
TEST_F(ProductDb, DuctSizeFromTheConnectionsOrTheDiameters) {
    const vdfilehandle fh = file_.handle();
    ProductRecord rect(fh, "ASD", "R-1");
    rect.Set(1650, Connection{20, 400, 150, 1, 2, 3, 4}).Set<int16_t>(1102, int16_t{99});
    ProductRecord roundConn(fh, "ASD", "R-2");
    roundConn.Set(1650, Connection{20, 200, 0, 1, 2, 3, 4});
    ProductRecord roundOnly(fh, "ASD", "R-3");
    roundOnly.Set(1649, RoundConnection{10, 160, 1, 2, 3, 4}).Set<int16_t>(1102, int16_t{99});
    ProductRecord diameters(fh, "ASD", "R-4");
    diameters.Set<int16_t>(1102, std::vector<int16_t>{125, 160});
    ProductRecord none(fh, "ASD", "R-5");

    struct Case {
        const ProductRecord* rec;
        int16_t result;
        ovuductsizetype size;
    };
    const Case cases[] = {{&rect, 0, {1, 400, 150}},   {&roundConn, 0, {0, 200, 200}}, {&roundOnly, -1, {0, 160, 160}},
                          {&diameters, -1, {0, 125, 125}}, {&none, -1, {0, 0, 0}}};
    for (const Case& c : cases) {
        // Starts from sevens, so the zeros expected for a product without data must have been
        // written by the call.
        ovuductsizetype size{7, 7, 7};
        EXPECT_EQ(zrdf_load_ductsize(fh, c.rec->get(), &size), c.result);
        EXPECT_EQ(ovuds_equal_size(&size, &c.size), 1) << size.kind << " " << size.b << " " << size.h;
    }
}

TEST_F(ProductDb, InstallationDefinition) {
    const vdfilehandle fh = file_.handle();
    ProductRecord with(fh, "ASD", "I-1");
    with.Text(1513, "Ceiling");
    ProductRecord without(fh, "ASD", "I-2");
    char text[16] = "old";
    EXPECT_EQ(zrdf_load_installationdef(fh, with.get(), text, sizeof text), 0);
    EXPECT_STREQ(text, "Ceiling");
    EXPECT_EQ(zrdf_load_installationdef(fh, without.get(), text, sizeof text), -1);
    EXPECT_STREQ(text, "");
}

TEST_F(ProductDb, OpenDatabase) {
    zrdcore_init(1512, nullptr, zrtest::BuiltFile("Kandzrd.vdd").c_str());
    const std::string missing = file_.dir() + "/missing.zrd";
    // With 0 as second argument a missing file is not created and gives -1. This has to run before
    // the call with 1 below, which creates a file of the same name.
    EXPECT_EQ(zrdf_open_database(missing.c_str(), 0), -1);
    const vdfilehandle built = zrdf_open_database(zrtest::BuiltFile("Tarsel_06c.zrd").c_str(), 0);
    ASSERT_GE(built, 0);
    vdrecord rec = vdfindrec(built, "ASD", "TSD-300", 0);
    EXPECT_NE(rec, nullptr);
    // The record is released before the file it came from is closed.
    vdreleaserec(rec);
    vdclosedatabase(built);
    const vdfilehandle created = zrdf_open_database(missing.c_str(), 1);
    ASSERT_GE(created, 0);
    vdclosedatabase(created);
    // A file that is no database: the engine's error (and its box).
    zrtest::Boxes boxes;
    const std::string garbage = file_.dir() + "/garbage.zrd";
    FILE* out = std::fopen(garbage.c_str(), "wb");
    std::fputs("not a database file, only text that is long enough to be read as a header......", out);
    std::fclose(out);
    // Strictly below -1, to tell an engine error from the -1 of a missing file.
    EXPECT_LT(zrdf_open_database(garbage.c_str(), 0), -1);
}

// Copying into a second file: the product, its family's members and their attachment records.
class CopyProducts : public ::testing::Test {
protected:
    // Attribute 1150 sets the kind of family: 2 lists its members in 1604, 1 finds them by the ID
    // pattern, 0 is a single product. LIST-GONE is listed without having a record, and PIC-UNUSED
    // is linked by no product, so neither may turn up in the target.
    void SetUp() override {
        ASSERT_GE(source_.handle(), 0);
        ASSERT_GE(target_.handle(), 0);
        const vdfilehandle fh = source_.handle();
        ProductRecord(fh, "ASD", "LIST-*").Set<int16_t>(1150, int16_t{2}).Text(1503, "Listed family")
            .Set(1604, zrtest::MemberIDs({"LIST-1", "LIST-GONE", "LIST-2"})).Text(1525, "PIC-LIST").Save();
        ProductRecord(fh, "ASD", "LIST-1").Text(1525, "PIC-1").Save();
        ProductRecord(fh, "ASD", "LIST-2").Text(1503, "own text").Save();
        ProductRecord(fh, "ASD", "PAT-*").Set<int16_t>(1150, int16_t{1}).Save();
        ProductRecord(fh, "ASD", "PAT-1").Save();
        ProductRecord(fh, "ASD", "PAT-2").Set(1669, Linked("PIC-2")).Save();
        ProductRecord(fh, "ASD", "SINGLE").Set<int16_t>(1150, int16_t{0}).Text(1503, "single").Save();
        ProductRecord(fh, "JVX", "PIC-1").Save();
        ProductRecord(fh, "JVX", "PIC-2").Save();
        ProductRecord(fh, "JVX", "PIC-LIST").Save();
        ProductRecord(fh, "JVX", "PIC-UNUSED").Save();
        const std::string one(100000, 'a');
        // Attachments are added to records found in the file, so the JVX records have to be saved
        // first. The two lengths, 100000 and 2, cover a large and a tiny attachment.
        vdrecord pic = vdfindrec(fh, "JVX", "PIC-1", 0);
        vdsaverecwithahm(fh, pic, one.data(), static_cast<int32_t>(one.size()));
        vdreleaserec(pic);
        pic = vdfindrec(fh, "JVX", "PIC-2", 0);
        vdsaverecwithahm(fh, pic, "bb", 2);
        vdreleaserec(pic);
    }

    // Builds the fixed 31-byte, zero-filled item stored as attribute 1669. The ID may have at most
    // 30 characters, which leaves room for the terminator.
    static std::array<char, 31> Linked(const char* id) {
        std::array<char, 31> item{};
        std::strcpy(item.data(), id);
        return item;
    }
    // "(none)" keeps a missing attribute or record apart from a text that is present but empty.
    std::string Text(vdfilehandle fh, const char* cls, const char* id, int16_t attribute) {
        char text[128] = {};
        if (!vdfindatt(fh, cls, id, attribute, nullptr, text, sizeof text)) return "(none)";
        return text;
    }
    // Gives -1 when the record itself is missing.
    int32_t AttachmentLength(vdfilehandle fh, const char* id) {
        vdrecord rec = vdfindrec(fh, "JVX", id, 0);
        const int32_t length = rec ? vdgetahmlen(fh, rec) : -1;
        vdreleaserec(rec);
        return length;
    }

    ScratchProductFile source_{"source.zrd"}, target_{"target.zrd"};
};

// PIC-LIST comes along through the head's 1525 and PIC-1 through that of LIST-1. The head's 1503
// is written to each copied member, both where there was none (LIST-1) and over an own text
// (LIST-2).
TEST_F(CopyProducts, ListedFamilyWithItsMembersTextsAndAttachments) {
    EXPECT_EQ(zrdf_copy_recs(source_.handle(), target_.handle(), "ASD", "LIST-*"), 0);
    EXPECT_EQ(target_.IDs("ASD"), (std::vector<std::string>{"LIST-*", "LIST-1", "LIST-2"}));
    EXPECT_EQ(target_.IDs("JVX"), (std::vector<std::string>{"PIC-1", "PIC-LIST"}));
    EXPECT_EQ(AttachmentLength(target_.handle(), "PIC-1"), 100000);
    EXPECT_EQ(Text(target_.handle(), "ASD", "LIST-1", 1503), "Listed family");
    EXPECT_EQ(Text(target_.handle(), "ASD", "LIST-2", 1503), "Listed family");
    EXPECT_EQ(Text(source_.handle(), "ASD", "LIST-2", 1503), "own text") << "the source is not changed";
}

TEST_F(CopyProducts, PatternFamilySingleProductAndMissingProduct) {
    EXPECT_EQ(zrdf_copy_recs(source_.handle(), target_.handle(), "ASD", "PAT-*"), 0);
    EXPECT_EQ(target_.IDs("ASD"), (std::vector<std::string>{"PAT-*", "PAT-1", "PAT-2"}));
    EXPECT_EQ(Text(target_.handle(), "ASD", "PAT-1", 1503), "(none)") << "the head has no text to carry";
    EXPECT_EQ(target_.IDs("JVX"), (std::vector<std::string>{"PIC-2"})) << "linked through 1669";
    EXPECT_EQ(AttachmentLength(target_.handle(), "PIC-2"), 2);
    EXPECT_EQ(zrdf_copy_recs(source_.handle(), target_.handle(), "ASD", "SINGLE"), 0);
    // Copies add to what the target already holds, so the family from the first call is still
    // there.
    EXPECT_EQ(target_.IDs("ASD"), (std::vector<std::string>{"PAT-*", "PAT-1", "PAT-2", "SINGLE"}));
    EXPECT_EQ(zrdf_copy_recs(source_.handle(), target_.handle(), "ASD", "NOWHERE"), -1);
    EXPECT_EQ(zrdf_copy_recs(source_.handle(), target_.handle(), "AED", "SINGLE"), -1);
}

// Deleting PAT-1 leaves its head and PAT-2, which the pattern then removes together. A second
// delete of the same head finds nothing and returns -1. All four JVX records stay, even those
// whose products are gone.
TEST_F(CopyProducts, DeleteTakesTheMembersAndLeavesTheAttachments) {
    const vdfilehandle fh = source_.handle();
    EXPECT_EQ(zrdf_delete_recs(fh, "ASD", "LIST-*"), 0);
    EXPECT_EQ(source_.IDs("ASD"), (std::vector<std::string>{"PAT-*", "PAT-1", "PAT-2", "SINGLE"}));
    EXPECT_EQ(zrdf_delete_recs(fh, "ASD", "PAT-1"), 0) << "a member alone";
    EXPECT_EQ(zrdf_delete_recs(fh, "ASD", "PAT-*"), 0);
    EXPECT_EQ(source_.IDs("ASD"), (std::vector<std::string>{"SINGLE"}));
    EXPECT_EQ(zrdf_delete_recs(fh, "ASD", "PAT-*"), -1);
    EXPECT_EQ(source_.IDs("JVX").size(), 4u);
}

}  // namespace
