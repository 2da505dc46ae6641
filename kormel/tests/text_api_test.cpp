// Tests of the text interface on the small text database built from data/texts/test: opening,
// the modes, the lookups with their fallbacks, escapes and ring of results, the language lists
// and replacing a text.
#include "PText/TextAPI.h"

#include "plib_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using zeftest::TestData;

// Each test runs on its own freshly opened handle, so it can change languages and modes without
// restoring them. The tests on this fixture only read the shared database file; the writing test
// below uses a copy instead. quiet_ is built before SetUp and destroyed after TearDown, so reports
// stay silent during opening and closing too.
class TextApiTest : public testing::Test {
protected:
    void SetUp() override {
        h_ = TextAPI_Init(TestData("testdata/PTextTest.db").c_str(), TestData("KTText.vdd").c_str());
        ASSERT_NE(h_, 0) << "the test database is built beside the programs";
    }
    // GoogleTest also calls TearDown when the ASSERT in SetUp fails, so a zero handle has to be
    // skipped here.
    void TearDown() override {
        if (h_) {
            EXPECT_EQ(TextAPI_Close(h_), 0);
        }
    }
    // Copies the result out of the interface's reused buffers. A null result becomes "<null>",
    // since building a std::string from a null pointer is undefined; the comparison then fails
    // with a readable value.
    std::string Str(LONG n) {
        const char* s = TextAPI_Str(h_, n);
        return s ? s : "<null>";
    }
    plibtest::ReportModes quiet_{LOGMODE_SILENT};
    HTEXTAPI h_ = 0;
};

TEST_F(TextApiTest, OpeningFailsCleanlyForMissingOrUnnamedFiles) {
    EXPECT_EQ(TextAPI_Init(nullptr, TestData("KTText.vdd").c_str()), 0);
    EXPECT_EQ(TextAPI_Init(TestData("testdata/PTextTest.db").c_str(), nullptr), 0);
    EXPECT_EQ(TextAPI_Init(TestData("testdata/PTextTest.db").c_str(), TestData("none.vdd").c_str()), 0);
    EXPECT_EQ(TextAPI_Init(TestData("testdata/none.db").c_str(), TestData("KTText.vdd").c_str()), 0);
    std::string tooLong(300, 'a');
    EXPECT_EQ(TextAPI_Init(tooLong.c_str(), TestData("KTText.vdd").c_str()), 0);
}

TEST_F(TextApiTest, BadAndClosedHandlesAreRefusedAndReported) {
    // Overrides the fixture's silent mode, so that the reports reach the console and can be
    // checked at the end.
    plibtest::ReportModes console(LOGMODE_CONSOLE);
    plibtest::Console out;
    // The refusal value depends on the function: null for a text, -1 for languages and modes,
    // -1101 for a write, 0 for a list count.
    EXPECT_EQ(TextAPI_Str(h_ + 1000, 12), nullptr);
    EXPECT_EQ(TextAPI_SetLng(0, 1513), -1);
    EXPECT_EQ(TextAPI_GetMode(h_ + 1000, 0), -1);
    EXPECT_EQ(TextAPI_SetStringValue(h_ + 1000, 1512, 12, "x"), -1101);
    EXPECT_EQ(TextAPI_GetLanguageIDList(h_ + 1000, nullptr, 0), 0);
    HTEXTAPI second = TextAPI_Init(TestData("testdata/PTextTest.db").c_str(), TestData("KTText.vdd").c_str());
    ASSERT_NE(second, 0);
    EXPECT_EQ(TextAPI_Close(second), 0);
    // A handle that was valid once must be refused like one never given out, both by a second
    // close and by a lookup.
    EXPECT_EQ(TextAPI_Close(second), -1);
    EXPECT_EQ(TextAPI_Str(second, 12), nullptr);
    EXPECT_NE(out.Take().find("PText: Illegal file handle (" + std::to_string(second) + ")"), std::string::npos);
}

TEST_F(TextApiTest, LanguagesAndModesKeepTheirPreviousValues) {
    EXPECT_EQ(TextAPI_GetLng(h_), 1512);
    EXPECT_EQ(TextAPI_SetLng(h_, 1513), 1512);
    EXPECT_EQ(TextAPI_GetLng(h_), 1513);
    EXPECT_EQ(TextAPI_SetPrinterLng(h_, 1511), 1512);
    EXPECT_EQ(TextAPI_GetPrinterLng(h_), 1511);
    for (int mode : {0, 1, 2, 4}) {
        // The setter returns the value it replaces: the first call gives the initial 0 and stores
        // 7, the second gives 7 and stores 1.
        EXPECT_EQ(TextAPI_SetMode(h_, mode, 7), 0);
        EXPECT_EQ(TextAPI_SetMode(h_, mode, 1), 7);
        EXPECT_EQ(TextAPI_GetMode(h_, mode), 1);
    }
    // Reading an unknown mode gives 0, whereas setting it fails with -1.
    EXPECT_EQ(TextAPI_GetMode(h_, 3), 0);
    // An unknown mode is refused with a report.
    plibtest::ReportModes console(LOGMODE_CONSOLE);
    plibtest::Console out;
    EXPECT_EQ(TextAPI_SetMode(h_, 3, 5), -1);
    EXPECT_NE(out.Take().find("PText: TextAPI_SetMode. Unknown mode (3)"), std::string::npos);
}

TEST_F(TextApiTest, TextsInTheCurrentAndTheGivenLanguage) {
    EXPECT_EQ(Str(12), "Twelve");
    EXPECT_EQ(std::string(TextAPI_StrLng(h_, 1513, 12)), "Zw\xF6lf");  // stored in code page 1252
    TextAPI_SetPrinterLng(h_, 1513);
    EXPECT_EQ(std::string(TextAPI_PrinterStr(h_, 0)), "Deutsch");
}

TEST_F(TextApiTest, MissingRecordFollowsModeZero) {
    // Mode 0 selects the answer for a record that does not exist: 0 gives null, 1 an empty text, 2
    // a message with the number.
    EXPECT_EQ(TextAPI_Str(h_, 999), nullptr);
    TextAPI_SetMode(h_, 0, 1);
    EXPECT_EQ(Str(999), "");
    TextAPI_SetMode(h_, 0, 2);
    EXPECT_EQ(Str(999), "str(999) not found");
    TextAPI_SetMode(h_, 4, 1);
    EXPECT_EQ(Str(999), "str(999) not found");  // no prefix for the missing-text result
}

TEST_F(TextApiTest, MissingLanguageGivesEmptyTextOrTheFallbackNeverThePolicy) {
    // Record 20 exists but has no text in 1512, so even policy 2 yields an empty text and not the
    // "not found" message.
    TextAPI_SetMode(h_, 0, 2);
    EXPECT_EQ(Str(20), "");
    TextAPI_SetMode(h_, 1, 1);
    // The database names 1513 as its fallback language (attribute 1105 of record 0).
    EXPECT_EQ(Str(20), "Nur deutsch");
    // Mode 4 puts the record number and a colon before the text.
    TextAPI_SetMode(h_, 4, 1);
    EXPECT_EQ(Str(12), "12:Twelve");
    // With the fallback off again the text is empty, but the prefix still appears, unlike for a
    // missing record.
    TextAPI_SetMode(h_, 1, 0);
    EXPECT_EQ(Str(20), "20:");
}

TEST_F(TextApiTest, EscapesAreReplacedAndPercentSignsStayText) {
    EXPECT_EQ(Str(21), "Line one\nline two");
    EXPECT_EQ(Str(22), "One\\two");  // two backslashes give one; one at the very end is dropped
    EXPECT_EQ(Str(23), "Tab\there" "x and bell\a");
    EXPECT_EQ(Str(40), "100% sure %s %n");
    // The allocated copy belongs to the caller and goes back through TextAPI_StrLngRelease, which
    // accepts null as well.
    char* copy = TextAPI_StrLngAlloc(h_, 1512, 21);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "Line one\nline two");
    EXPECT_EQ(TextAPI_StrLngRelease(copy), 0);
    EXPECT_EQ(TextAPI_StrLngAlloc(h_, 1512, 999), nullptr);
    EXPECT_EQ(TextAPI_StrLngRelease(nullptr), 0);
}

// Results rotate through five buffers. The call with i = 5 writes into the buffer of i = 0, so
// results[0] now reads "sixth" while results[1] to results[4] are intact. A returned pointer
// therefore survives four further lookups.
TEST_F(TextApiTest, TheSixthResultReusesTheFirstBuffer) {
    const char* results[6];
    for (int i = 0; i < 6; ++i) results[i] = TextAPI_Str(h_, 30 + i);
    EXPECT_EQ(results[5], results[0]);
    EXPECT_STREQ(results[0], "sixth");
    EXPECT_STREQ(results[1], "second");
    EXPECT_STREQ(results[4], "fifth");
}

TEST_F(TextApiTest, LanguageListsAndNames) {
    short list[30];
    // The marker -5 shows which elements a call leaves untouched.
    for (short& l : list) l = -5;
    // Returns the number of languages available, 25, although only max = 20 ids are written.
    EXPECT_EQ(TextAPI_GetLanguageIDList(h_, list, 20), 25);
    EXPECT_EQ(list[0], 1510);
    EXPECT_EQ(list[19], 1529);
    EXPECT_EQ(list[20], -5);  // nothing written beyond max
    EXPECT_EQ(TextAPI_GetPrinterLanguageIDList(h_, list, 20), 2);
    EXPECT_EQ(list[1], 1513);
    EXPECT_EQ(list[2], 0);  // the list is cleared first

    char names[64];
    EXPECT_EQ(TextAPI_GetLanguages(h_, 1104, names, sizeof names), 2);
    // Names are packed one after another, each with its terminator: 8 + 8 = 16 bytes. The explicit
    // length makes the comparison go past the embedded zeros.
    EXPECT_EQ(std::string(names, 16), std::string("English\0Deutsch\0", 16));
    char small[20];
    EXPECT_EQ(TextAPI_GetLanguages(h_, 1100, small, sizeof small), 25);
    // Each entry takes 9 bytes, so two fit into 20 and a third would need 27. The count returned
    // is still the full 25.
    EXPECT_EQ(std::string(small, 18), std::string("LNG 1510\0LNG 1511\0", 18));
    EXPECT_EQ(TextAPI_GetLanguages(h_, 1105, small, sizeof small), 1);  // a one-language "list"

    short count = 0;
    void* raw = TextAPI_GetAtt(h_, 0, 1100, &count, nullptr, 0);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(count, 25);
    EXPECT_EQ(TextAPI_ReleaseAtt(raw), 0);
    // A failed read resets count, which still held 25 from the call before.
    EXPECT_EQ(TextAPI_GetAtt(h_, 999, 1512, &count, nullptr, 0), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(TextApiWrite, SetStringValueReplacesExistingTextsOnly) {
    plibtest::ReportModes quiet(LOGMODE_SILENT);
    zeftest::TempDir dir;
    // Works on a copy, because the other tests expect the original texts in the shared database.
    std::filesystem::copy_file(TestData("testdata/PTextTest.db"), dir.file("t.db"));
    HTEXTAPI h = TextAPI_Init(dir.file("t.db").c_str(), TestData("KTText.vdd").c_str());
    ASSERT_NE(h, 0);
    EXPECT_EQ(TextAPI_SetStringValue(h, 1512, 12, "Dozen"), 0);
    EXPECT_EQ(TextAPI_SetStringValue(h, 1513, 20, "Neu"), 0);
    // A missing record is refused, not created; the lookup of 999 after reopening confirms it.
    EXPECT_EQ(TextAPI_SetStringValue(h, 1512, 999, "none"), -1103);
    EXPECT_STREQ(TextAPI_Str(h, 12), "Dozen");
    EXPECT_EQ(TextAPI_Close(h), 0);
    // Reopening shows that the changes reached the file. The German text of record 12 must survive
    // the change to its English one.
    h = TextAPI_Init(dir.file("t.db").c_str(), TestData("KTText.vdd").c_str());
    ASSERT_NE(h, 0);
    EXPECT_STREQ(TextAPI_Str(h, 12), "Dozen");
    EXPECT_STREQ(TextAPI_StrLng(h, 1513, 20), "Neu");
    EXPECT_STREQ(TextAPI_StrLng(h, 1513, 12), "Zw\xF6lf");
    EXPECT_EQ(TextAPI_Str(h, 999), nullptr);
    EXPECT_EQ(TextAPI_Close(h), 0);
}

TEST(TextApiSystemDatabase, OpensAndNamesItsLanguages) {
    plibtest::ReportModes quiet(LOGMODE_SILENT);
    HTEXTAPI h = TextAPI_Init(TestData("KTText.db").c_str(), TestData("KTText.vdd").c_str());
    ASSERT_NE(h, 0);
    short list[20];
    short n = TextAPI_GetLanguageIDList(h, list, 20);
    ASSERT_GE(n, 2);
    for (short i = 0; i < n; ++i) {
        // Record 0 holds the language's name, so every listed language must have a non-empty text
        // there.
        const char* name = TextAPI_StrLng(h, list[i], 0);
        ASSERT_NE(name, nullptr);
        EXPECT_STRNE(name, "") << list[i];
    }
    EXPECT_STREQ(TextAPI_Str(h, 1), "Zefora web");
    EXPECT_STREQ(TextAPI_StrLng(h, 1513, 82600), "&Datei");
    // The literal is split because C is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_STREQ(TextAPI_Str(h, 30023), "\xB0" "C");  // code page 1252
    EXPECT_STREQ(TextAPI_Str(h, 3), "Help\\ZeforaWeb_en.htm");
    EXPECT_EQ(TextAPI_Close(h), 0);
}

}  // namespace
