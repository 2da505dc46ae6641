// Product codes built from code templates and duct sizes, the record-ID fallback, and the market
// area and user language that select the product attributes read.
#include "zrd_test_support.h"

#include <string>

namespace {

using zrtest::ProductFile;
using zrtest::ProductRecord;

const ovuductsizetype kRect600x300{1, 600, 300};
const ovuductsizetype kRound125{0, 125, 125};
const ovuductsizetype kZero{0, 0, 0};

std::string Code(const char* templ, const ovuductsizetype* size1, const ovuductsizetype* size2, int16_t* result) {
    char code[31];
    std::memset(code, '#', sizeof code);
    *result = zrd_build_code_ds(code, templ, size1, size2);
    EXPECT_EQ(code[30], '#') << "the code is a field of 30 characters";
    return std::string(code, 30);
}

std::string Padded(const std::string& s) { return s + std::string(30 - s.size(), ' '); }

TEST(ProductCode, TemplatesAndTheirErrors) {
    const ovuductsizetype rect2{1, 200, 100};
    struct Case {
        const char* templ;
        const ovuductsizetype* size1;
        const ovuductsizetype* size2;
        int16_t result;
        const char* code;  // without the padding
    };
    const Case cases[] = {
        {"{B}x{H}", &kRect600x300, nullptr, 0, "600x300"},
        {"TEV-{D:4mm}", &kRound125, nullptr, 0, "TEV-0125"},
        {"{b:dm}", &kRect600x300, nullptr, 0, "6"},
        {"{h::2cm}", &kRect600x300, nullptr, 0, "30"},
        {"{B}-{B2}x{H2:4}", &kRect600x300, &rect2, -5, "600-200x"},
        {"{B1}/{D2}", &kRect600x300, &rect2, -1, "600/"},
        {"{D}", &kRect600x300, nullptr, -1, ""},
        {"{B}", &kRound125, nullptr, -1, ""},
        {"A{X}", &kRound125, nullptr, -2, "A"},
        {"{B0}", &kRect600x300, nullptr, -2, ""},
        {"{D:4mm", &kRound125, nullptr, -3, ""},
        {"{D:", &kRound125, nullptr, -3, ""},
        {"{D4mm}", &kRound125, &kRound125, 0, "125"},
        {"{D:4", &kRound125, nullptr, -4, ""},
        {"{D:4MM}", &kRound125, nullptr, -5, ""},
        {"{D:4}", &kRound125, nullptr, -5, ""},
        {"AB{", &kRound125, nullptr, -1, "AB"},
        // A dimension of 0 with no minimum of digits prints nothing; one with a minimum, zeros.
        {"<{D:0mm}><{D:2mm}>", &kZero, nullptr, 0, "<><00>"},
        // A missing size does not fit any letter (the caller was to give one).
        {"{B2}", &kRect600x300, nullptr, -1, ""},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", nullptr, nullptr, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01-{B}", &kRect600x300, nullptr, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01-6"},
    };
    for (const Case& c : cases) {
        int16_t result;
        EXPECT_EQ(Code(c.templ, c.size1, c.size2, &result), Padded(c.code)) << c.templ;
        EXPECT_EQ(result, c.result) << c.templ;
    }
}

TEST(ProductCode, FromTheRecordTemplateOrItsID) {
    ProductFile file;
    ASSERT_GE(file.handle(), 0);
    ProductRecord grille(file.handle(), "ASD", "TWG-*");
    grille.Text(1511, "TWG-{B}x{H}");
    ProductRecord second(file.handle(), "ASD", "PAIR-*");
    second.Text(1511, "PAIR-{D}-{B2}x{H2}");
    ProductRecord plain(file.handle(), "ASD", "PLAIN-1");

    char code[40];
    std::memset(code, '#', sizeof code);
    const ovuductsizetype rect400{1, 400, 150};
    EXPECT_EQ(zrd_build_productId_ds(file.handle(), code, grille.get(), &rect400, nullptr), 0);
    EXPECT_STREQ(code, "TWG-400x150");
    EXPECT_EQ(code[31], '#') << "31 bytes written";
    // A round size does not fit the template: the record's own ID.
    EXPECT_EQ(zrd_build_productId_ds(file.handle(), code, grille.get(), &kRound125, nullptr), 0);
    EXPECT_STREQ(code, "TWG-*");
    // The second size stands in as zeros when not given, and B and H of a round zero size fail.
    EXPECT_EQ(zrd_build_productId_ds(file.handle(), code, second.get(), &kRound125, &rect400), 0);
    EXPECT_STREQ(code, "PAIR-125-400x150");
    EXPECT_EQ(zrd_build_productId_ds(file.handle(), code, second.get(), &kRound125, nullptr), 0);
    EXPECT_STREQ(code, "PAIR-*");
    EXPECT_EQ(zrd_build_productId_ds(file.handle(), code, plain.get(), &kRound125, nullptr), 0);
    EXPECT_STREQ(code, "PLAIN-1");
}

TEST(ProductCode, CatalogueTemplatesGiveTheMembersCodes) {
    ProductFile file;
    ASSERT_GE(file.handle(), 0);
    struct Case {
        const char* cls;
        const char* family;
        ovuductsizetype size;
        const char* code;
    };
    const Case cases[] = {
        {"ASD", "TWG-*", {1, 600, 200}, "TWG-600x200"},
        {"ASD", "TDL-*", {0, 315, 315}, "TDL-315"},
        {"AED", "TEV-*", {0, 100, 100}, "TEV-100"},
        // The swirl diffusers' codes name the face, not the duct: no template.
        {"ASD", "TSD-*", {0, 250, 250}, "TSD-*"},
    };
    for (const Case& c : cases) {
        vdrecord rec = vdfindrec(file.handle(), c.cls, c.family, 0);
        ASSERT_NE(rec, nullptr) << c.family;
        char code[31];
        zrd_build_productId_ds(file.handle(), code, rec, &c.size, nullptr);
        EXPECT_STREQ(code, c.code);
        vdreleaserec(rec);
        // The code names a product of the catalogue.
        if (std::strchr(code, '*') == nullptr) {
            EXPECT_EQ(vdexistrec(file.handle(), c.cls, code), 1) << code;
        }
    }
}

// The library's state is process-wide: each test starts from a cleared one.
class MarketArea : public ::testing::Test {
protected:
    void SetUp() override { zrdcore_init(0, nullptr, nullptr); }
    void TearDown() override { zrdcore_init(0, nullptr, nullptr); }
};

TEST_F(MarketArea, CodesSelectTheirAttribute) {
    EXPECT_STREQ(zrdcore_marketArea(), "");
    EXPECT_EQ(zrdcore_pcodeAttId(), 0);
    zrdcore_set_market_area("swe");
    EXPECT_STREQ(zrdcore_marketArea(), "SWE");
    EXPECT_EQ(zrdcore_pcodeAttId(), 9501);
    const char* const areas[] = {"FIN", "SWE", "GBR", "DEU", "NOR", "FRA", "ESP", "ITA", "POL", "DNK",
                                 "CZE", "PRT", "HUN", "NLD", "ISL", "EST", "LTU", "LVA", "RUS"};
    for (int i = 0; i < 19; ++i) {
        zrdcore_set_market_area(areas[i]);
        EXPECT_EQ(zrdcore_pcodeAttId(), 9500 + i) << areas[i];
    }
    // An unknown code is stored but keeps the attribute of the last known one.
    zrdcore_set_market_area("Deu");
    zrdcore_set_market_area("usa");
    EXPECT_STREQ(zrdcore_marketArea(), "USA");
    EXPECT_EQ(zrdcore_pcodeAttId(), 9503);
    zrdcore_set_market_area("SWED");
    EXPECT_EQ(zrdcore_pcodeAttId(), 9503);
    zrdcore_set_market_area("");
    EXPECT_STREQ(zrdcore_marketArea(), "");
    EXPECT_EQ(zrdcore_pcodeAttId(), 0);
    // A long code is kept to 39 characters.
    const std::string longCode(60, 'x');
    zrdcore_set_market_area(longCode.c_str());
    EXPECT_EQ(std::string(zrdcore_marketArea()), std::string(39, 'X'));
}

TEST_F(MarketArea, LanguagesSelectTheirDescription) {
    const std::pair<int16_t, int16_t> cases[] = {{1510, 9550}, {1512, 9552}, {1513, 9553}, {1528, 9568},
                                                 {1509, 9552}, {1529, 9552}, {1530, 9552}, {0, 9552}};
    for (const auto& [language, attribute] : cases) {
        zrdcore_set_user_lng(language);
        EXPECT_EQ(zrdcore_pdescAttId(), attribute) << language;
    }
}

TEST_F(MarketArea, InitClearsThenSetsAll) {
    zrdcore_init(1513, "gbr", "Kandzrd.vdd");
    EXPECT_EQ(zrdcore_pdescAttId(), 9553);
    EXPECT_EQ(zrdcore_pcodeAttId(), 9502);
    EXPECT_STREQ(zrdcore_marketArea(), "GBR");
    EXPECT_STREQ(zrdcore_vddFilename(), "Kandzrd.vdd");
    zrdcore_init(1512, nullptr, nullptr);
    EXPECT_EQ(zrdcore_pcodeAttId(), 0);
    EXPECT_STREQ(zrdcore_marketArea(), "");
    EXPECT_STREQ(zrdcore_vddFilename(), "");
}

}  // namespace
