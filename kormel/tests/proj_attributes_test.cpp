// Project attributes: widths by ID, sign extension, type mismatches, removal, the string ring,
// the bounded user-type string setter, texts in UTF-16 over the languages' code pages, vectors,
// coordinate systems, classes and access marks.
#include "proj_test_support.h"

#include "PText/TextAPI.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

using projtest::Project;
using projtest::ProjTest;

// Fixture for the attribute tests: each test starts with a project that holds one page and one
// "PDS" part on it. The page must come first, because the part is created with -1, which stands
// for the current page. The project handle and the record numbers are plain values, so tests make
// bad ones by adding to them, as in p + 77 or part + 50.
class ProjAttTest : public ProjTest {
protected:
    ProjAttTest() {
        page = Proj_CreatePage(p, true, 0);
        part = Proj_CreatePart(p, "PDS", -1, 0);
    }
    Project p;
    int page = 0, part = 0;
};

// The attribute's ID sets the stored width, and reading extends the sign from that width. 0xFF in
// the 8-bit 1005 comes back as -1 and 0x8000 in the 16-bit 1110 as -32768, while 1210 keeps 32
// bits and 127 still fits a signed byte.
TEST_F(ProjAttTest, IntegersAreNarrowedToTheirWidthAndSignExtended) {
    struct Case {
        int attid, value, expected;
    } cases[] = {{1005, 0xFF, -1}, {1110, 0x8000, -32768}, {1210, 0x12345678, 0x12345678}, {1010, 127, 127}};
    for (const Case& c : cases) {
        ASSERT_EQ(0, Proj_SetIntAtt(p, part, c.attid, c.value)) << c.attid;
        EXPECT_EQ(c.expected, Proj_GetIntAtt(p, part, c.attid, 0)) << c.attid;
    }
    EXPECT_EQ(42, Proj_GetIntAtt(p, part, 1211, 42));  // absent: the default
}

// A getter of the wrong type behaves as if the attribute were absent and returns the caller's
// default, while a setter refuses with PROJ_ERR_ATTID. The vector getter takes no default, so it
// answers -1.
TEST_F(ProjAttTest, WrongTypesGiveTheDefaultOrAreRefused) {
    EXPECT_EQ(7, Proj_GetIntAtt(p, part, 1305, 7));
    EXPECT_EQ(PROJ_ERR_ATTID, Proj_SetIntAtt(p, part, 1305, 1));
    EXPECT_EQ(2.5, Proj_GetFloatAtt(p, part, 1210, 2.5));
    EXPECT_EQ(PROJ_ERR_ATTID, Proj_SetFloatAtt(p, part, 1501, 1.0));
    EXPECT_EQ(PROJ_ERR_ATTID, Proj_SetStringAtt(p, part, 1405, "x"));
    const char* fallback = "none";
    // Both sides are plain pointers, so this checks that the caller's own default comes back and
    // not a copy in the ring.
    EXPECT_EQ(fallback, Proj_GetStringAtt(p, part, 1210, fallback));
    int out[2];
    EXPECT_EQ(-1, Proj_GetIntAtt_Vector(p, part, 1405, 2, out));
}

TEST_F(ProjAttTest, FloatsAndTextsRoundTrip) {
    ASSERT_EQ(0, Proj_SetFloatAtt(p, part, 1305, 1.5));
    // Needs all the digits of a double: kept as a float, the value would fail the exact comparison
    // below.
    ASSERT_EQ(0, Proj_SetFloatAtt(p, part, 1405, 3.141592653589793));
    EXPECT_EQ(1.5, Proj_GetFloatAtt(p, part, 1305, 0));
    EXPECT_EQ(3.141592653589793, Proj_GetFloatAtt(p, part, 1405, 0));
    ASSERT_EQ(0, Proj_SetStringAtt(p, part, 1508, "TKL-160"));
    EXPECT_STREQ("TKL-160", Proj_GetStringAtt(p, part, 1508, nullptr));
    // Setting a null text removes the attribute, so the next read gives the default, here also
    // null.
    ASSERT_EQ(0, Proj_SetStringAtt(p, part, 1508, nullptr));
    EXPECT_EQ(nullptr, Proj_GetStringAtt(p, part, 1508, nullptr));
}

TEST_F(ProjAttTest, UserTypeTextIsReadOnlyAsFarAsTheCallersText) {
    // A short text in its own allocation: reading the item's full 128 bytes from it would be
    // caught by the address sanitizer.
    std::unique_ptr<char[]> text(new char[4]);
    // Four bytes take the terminator along, so the setter can find the end of the text inside the
    // allocation.
    std::memcpy(text.get(), "ABC", 4);
    ASSERT_EQ(0, Proj_SetStringAtt(p, part, 1600, text.get()));
    char item[128];
    // The non-zero fill proves that the zeros after "ABC" were written by the call and were not
    // there before.
    std::memset(item, 0x55, sizeof item);
    short count = 0;
    ASSERT_NE(nullptr, Proj_GetAtt(p, part, 1600, &count, item, sizeof item));
    EXPECT_EQ(1, count);
    EXPECT_STREQ("ABC", item);
    for (int i = 3; i < 128; ++i) ASSERT_EQ(0, item[i]) << i;
    EXPECT_STREQ("ABC", Proj_GetStringAtt(p, part, 1600, nullptr));
    // A text as long as the item fills it; the ring still terminates the result.
    std::string full(128, 'x');
    ASSERT_EQ(0, Proj_SetStringAtt(p, part, 1600, full.c_str()));
    EXPECT_EQ(full, Proj_GetStringAtt(p, part, 1600, nullptr));
}

// Results of Proj_GetStringAtt lie one after another in a shared ring, so a returned pointer holds
// its text only until the ring comes round again. With 1000 characters and a terminator each, ten
// results fit and the eleventh takes the place of the first.
TEST_F(ProjAttTest, StringRingWrapsWhenLessThanAKilobyteRemains) {
    std::string text(1000, 'a');
    ASSERT_EQ(0, Proj_SetStringAtt(p, part, 1513, text.c_str()));
    // Read until the ring restarts, so the count starts at its beginning.
    const char* last = Proj_GetStringAtt(p, part, 1513, nullptr);
    for (;;) {
        const char* next = Proj_GetStringAtt(p, part, 1513, nullptr);
        // Addresses grow from call to call, so a lower one means that this result lies at the
        // ring's start.
        if (next < last) {
            last = next;
            break;
        }
        last = next;
    }
    const char* results[11] = {last};
    for (int i = 1; i < 11; ++i) results[i] = Proj_GetStringAtt(p, part, 1513, nullptr);
    // These compare addresses: the nine results after the first must not reuse its place.
    for (int i = 1; i < 10; ++i) EXPECT_NE(results[0], results[i]);
    EXPECT_EQ(results[0], results[10]);
    EXPECT_EQ(text, results[10]);
}

TEST_F(ProjAttTest, UnicodeTextsGoThroughTheCodePageOfTheLanguage) {
    struct Case {
        short language;
        std::u16string text;
        std::string stored;  // the bytes in the language's code page
        std::u16string back;
    } cases[] = {
        {1512, u"Gr\u00f6\u00dfe", "Gr\xf6\xdf" "e", u"Gr\u00f6\u00dfe"},                    // 1252
        {1520, u"\u0141\u00f3d\u017a", "\xa3\xf3" "d\x9f", u"\u0141\u00f3d\u017a"},          // 1250
        {1528, u"\u041f\u0440\u0438", "\xcf\xf0\xe8", u"\u041f\u0440\u0438"},               // 1251
        {1537, u"\u65e5\u672c", "\x93\xfa\x96\x7b", u"\u65e5\u672c"},                       // 932
        {1512, u"a\u0416b", "a?b", u"a?b"},  // a character 1252 lacks
        {1999, u"\u00e9t\u00e9", "\xe9t\xe9", u"\u00e9t\u00e9"},  // a language not listed: 1252
    };
    for (const Case& c : cases) {
        // The setter converts UTF-16 to the language's code page and the plain getter shows the
        // stored bytes. A character the page lacks is stored as a question mark, so the Unicode
        // getter cannot bring it back.
        ASSERT_EQ(0, Proj_SetStringAttUnicode(p, c.language, part, 1501, c.text.c_str())) << c.language;
        EXPECT_EQ(c.stored, Proj_GetStringAtt(p, part, 1501, "")) << c.language;
        char16_t out[16];
        std::fill(std::begin(out), std::end(out), u'#');
        // The result counts the terminator: five letters give 6.
        EXPECT_EQ(static_cast<int>(c.back.size() + 1), Proj_GetStringAttUnicode(p, c.language, part, 1501, out, 16))
            << c.language;
        EXPECT_EQ(c.back, std::u16string(out)) << c.language;
        EXPECT_EQ(u'\0', out[15]) << "the output is cleared first";
    }
    // Too small an output, none, a missing attribute, a bad handle.
    char16_t small[3] = {u'#', u'#', u'#'};
    // The last case left three letters stored, which need four units with the terminator. Given
    // three, the call returns 0 and leaves an empty text instead of a cut one.
    EXPECT_EQ(0, Proj_GetStringAttUnicode(p, 1512, part, 1501, small, 3));
    EXPECT_EQ(u'\0', small[0]);
    EXPECT_EQ(-1, Proj_GetStringAttUnicode(p, 1512, part, 1501, nullptr, 3));
    EXPECT_EQ(-3, Proj_GetStringAttUnicode(p, 1512, part, 1502, small, 3));
    EXPECT_EQ(-3, Proj_GetStringAttUnicode(p + 77, 1512, part, 1501, small, 3));
    EXPECT_EQ(PROJ_ERR_NOPROJECT, Proj_SetStringAttUnicode(p + 77, 1512, part, 1501, u"x"));
    // A long text is cut to what the conversion buffer holds, also where characters take two bytes.
    auto storedLength = [&] {
        short count = 0;
        // With no buffer given, Proj_GetAtt returns a copy that the caller must release; only the
        // count is wanted here.
        Proj_ReleaseAtt(Proj_GetAtt(p, part, 1501, &count, nullptr, 0));
        return count;
    };
    const std::u16string longText(12000, u'a'), longKanji(12000, u'\u65e5');
    ASSERT_EQ(0, Proj_SetStringAttUnicode(p, 1512, part, 1501, longText.c_str()));
    EXPECT_EQ(10238, storedLength());
    ASSERT_EQ(0, Proj_SetStringAttUnicode(p, 1537, part, 1501, longKanji.c_str()));
    // The same 10238 bytes hold 5119 characters of two bytes, so the cut falls between characters.
    EXPECT_EQ(2 * 5119, storedLength());
    // NULL removes the text.
    ASSERT_EQ(0, Proj_SetStringAttUnicode(p, 1512, part, 1501, nullptr));
    EXPECT_EQ(-3, Proj_GetStringAttUnicode(p, 1512, part, 1501, small, 3));
}

TEST(TextCodePages, LanguagesMapToTheirCodePages) {
    struct Case {
        short language;
        UINT codePage;
    } cases[] = {{1512, 1252}, {1510, 1252}, {1518, 1250}, {1535, 1250}, {1525, 1257}, {1531, 1251},
                 {1536, 1256}, {1537, 932},  {1538, 1254}, {0, 1252},    {-5, 1252}};
    // Numbers outside the known languages, such as 0 and -5, fall back to 1252.
    for (const Case& c : cases) EXPECT_EQ(c.codePage, TextAPI_GetCodePage(c.language)) << c.language;
    char bytes[4];
    EXPECT_EQ(0, utilFromUnicode(1512, u"abcd", bytes, 4));  // no room for the terminator
    EXPECT_EQ('\0', bytes[0]);
    EXPECT_EQ(0, utilToUnicode(1512, nullptr, nullptr, 0));
}

TEST_F(ProjAttTest, RecordAddressingAndRawAccess) {
    EXPECT_EQ(PROJ_ERR_WRONGPART, Proj_SetIntAtt(p, part + 50, 1210, 1));  // no such record
    EXPECT_EQ(-9, Proj_GetIntAtt(p, part + 50, 1210, -9));
    // Of the negative record numbers, -1 has a meaning of its own; -7 is treated like an unknown
    // record.
    EXPECT_EQ(PROJ_ERR_WRONGPART, Proj_SetIntAtt(p, -7, 1210, 1));
    ASSERT_EQ(0, Proj_SetIntAtt(p, -1, 1210, 11));  // the current page
    EXPECT_EQ(11, Proj_GetIntAtt(p, page, 1210, 0));
    // Without a current page, -1 addresses nothing, and the setter and the deletion report that
    // with their own code instead of PROJ_ERR_WRONGPART.
    ASSERT_EQ(0, Proj_SetCurrentPage(p, -1));
    EXPECT_EQ(nullptr, Proj_GetAtt(p, -1, 1210, nullptr, nullptr, 0));
    EXPECT_EQ(PROJ_ERR_NOCURRENTPAGE, Proj_SetIntAtt(p, -1, 1210, 1));
    EXPECT_EQ(PROJ_ERR_NOCURRENTPAGE, Proj_DeleteAtt(p, -1, 1210));

    char buffer[16];
    // Buffer and count start non-zero to show that a failed read clears both.
    std::memset(buffer, 0x7E, sizeof buffer);
    short count = 3;
    EXPECT_EQ(nullptr, Proj_GetAtt(p, part, 1999, &count, buffer, sizeof buffer));
    EXPECT_EQ(0, count);
    for (char c : buffer) EXPECT_EQ(0, c);

    int32_t values[3] = {1, 2, 3};
    ASSERT_EQ(0, Proj_SetAtt(p, part, 1220, 3, values));
    void* copy = Proj_GetAtt(p, part, 1220, &count, nullptr, 0);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(3, count);
    EXPECT_EQ(0, std::memcmp(copy, values, sizeof values));
    EXPECT_EQ(nullptr, Proj_ReleaseAtt(copy));
    EXPECT_EQ(0, Proj_DeleteAtt(p, part, 1220));
    EXPECT_EQ(nullptr, Proj_GetAtt(p, part, 1220, nullptr, nullptr, 0));
}

TEST_F(ProjAttTest, VectorsAndCoordinateSystems) {
    const int ints[4] = {-1, 300, 70000, 5};
    ASSERT_EQ(0, Proj_SetIntAtt_Vector(p, part, 1120, 4, ints));
    int back[4] = {};
    ASSERT_EQ(4, Proj_GetIntAtt_Vector(p, part, 1120, 4, back));
    EXPECT_EQ(-1, back[0]);
    EXPECT_EQ(300, back[1]);
    // 1120 holds 16-bit items, so 70000 loses 65536 and comes back as 4464.
    EXPECT_EQ(static_cast<int16_t>(70000), back[2]);
    // A smaller limit than the stored four items is no error: the call returns the number it
    // delivered.
    EXPECT_EQ(2, Proj_GetIntAtt_Vector(p, part, 1120, 2, back));

    const double doubles[3] = {0.25, -1e10, 3.0};
    ASSERT_EQ(0, Proj_SetFloatAtt_Vector(p, part, 1404, 3, doubles));
    ASSERT_EQ(0, Proj_SetFloatAtt_Vector(p, part, 1304, 3, doubles));
    double d[3] = {};
    ASSERT_EQ(3, Proj_GetFloatAtt_Vector(p, part, 1404, 3, d));
    EXPECT_EQ(-1e10, d[1]);
    ASSERT_EQ(3, Proj_GetFloatAtt_Vector(p, part, 1304, 3, d));
    EXPECT_EQ(static_cast<double>(static_cast<float>(-1e10)), d[1]);

    double m[4][4];
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = i * 0.5;
    ASSERT_EQ(0, Proj_SetCSAtt(p, part, 1405, m));
    double r[4][4] = {};
    // Success returns the caller's own matrix, an absent attribute null.
    ASSERT_EQ(&r[0][0], Proj_GetCSAtt(p, part, 1405, r));
    EXPECT_EQ(0, std::memcmp(m, r, sizeof m));
    EXPECT_EQ(nullptr, Proj_GetCSAtt(p, part, 1406, r));
}

TEST_F(ProjAttTest, ClassesAndPartHandleAttributes) {
    // The class calls return 1 on success, unlike the attribute setters, which return 0.
    ASSERT_EQ(1, Proj_SetClass(p, part, "DIM"));
    char cls[4] = {};
    ASSERT_EQ(1, Proj_GetClass(p, part, cls));
    EXPECT_STREQ("DIM", cls);
    EXPECT_EQ(PROJ_ERR_PARTNOTFOUND, Proj_SetClass(p, part + 9, "DIM"));
    // 1203, the owner link, is refused at once, whereas 7205 is accepted the first time and
    // refused as a duplicate the second.
    EXPECT_EQ(PROJ_ERR_HPARTATT, Proj_RegisterHPartAtt(p, 1203));
    EXPECT_EQ(0, Proj_RegisterHPartAtt(p, 7205));
    EXPECT_EQ(PROJ_ERR_HPARTATT, Proj_RegisterHPartAtt(p, 7205));
}

// ---- access marks ----------------------------------------------------------------------------

#pragma pack(push, 1)
struct Mark {
    // Padded with spaces and without a terminator, so it is compared with memcmp over four bytes.
    // The packing keeps the struct at 12 bytes, the layout in which items of 7701 are read and
    // written raw.
    char mode[4];
    // Both are decimal digits in a row: 20060305 is 5 March 2006, 235959 is one second before
    // midnight, and 1 is one second after it.
    int32_t date, time;
};
#pragma pack(pop)

// Modes are padded or cut to four characters before they are compared. "ED" and "ED  " therefore
// share one item, and "PRINTED" is kept as "PRIN" in a second one.
TEST_F(ProjAttTest, AccessMarksKeepOneItemPerMode) {
    ASSERT_EQ(0, Proj_MarkAccess(p, -1, "ED"));
    ASSERT_EQ(0, Proj_MarkAccess(p, -1, "ED  "));
    short count = 0;
    Mark marks[4];
    ASSERT_NE(nullptr, Proj_GetAtt(p, page, 7701, &count, marks, sizeof marks));
    EXPECT_EQ(1, count);
    ASSERT_EQ(0, Proj_MarkAccess(p, -1, "PRINTED"));
    ASSERT_NE(nullptr, Proj_GetAtt(p, page, 7701, &count, marks, sizeof marks));
    ASSERT_EQ(2, count);
    EXPECT_EQ(0, std::memcmp("ED  ", marks[0].mode, 4));
    EXPECT_EQ(0, std::memcmp("PRIN", marks[1].mode, 4));
    EXPECT_GT(marks[1].date, 20000000);

    EXPECT_EQ(PROJ_ERR_ACCESSMODE, Proj_MarkAccess(p, -1, nullptr));
    // A mark that cannot be stored is a failure, not a success.
    EXPECT_EQ(PROJ_ERR_WRONGPART, Proj_MarkAccess(p, part + 40, "ED"));
}

TEST_F(ProjAttTest, AccessComparisonTakesTheDateFirst) {
    const int other = Proj_CreatePart(p, "PDS", -1, 0);
    // The earlier mark has the larger time, so a comparison that looked at the time first would
    // give the opposite order.
    Mark beforeMidnight = {{'E', 'D', ' ', ' '}, 20060305, 235959};
    Mark afterMidnight = {{'E', 'D', ' ', ' '}, 20060306, 1};
    ASSERT_EQ(0, Proj_SetAtt(p, part, 7701, 1, &beforeMidnight));
    EXPECT_EQ(1, Proj_CmpAccess(p, part, "ED", other, "ED"));  // only the first has a list
    ASSERT_EQ(0, Proj_SetAtt(p, other, 7701, 1, &afterMidnight));
    EXPECT_EQ(-1, Proj_CmpAccess(p, part, "ED", other, "ED"));
    EXPECT_EQ(1, Proj_CmpAccess(p, other, "ED", part, "ED"));
    EXPECT_EQ(0, Proj_CmpAccess(p, part, "ED", part, "ED"));
    // Both parts have a list but neither holds the mode asked for, which counts as equal.
    EXPECT_EQ(0, Proj_CmpAccess(p, part, "XX", other, "YY"));
    // The page was never marked in this test. The second record's list decides the result even
    // though it has no "XX" item.
    EXPECT_EQ(-1, Proj_CmpAccess(p, page, "ED", other, "XX"));  // only the second has a list
    EXPECT_EQ(PROJ_ERR_ACCESSMODE, Proj_CmpAccess(p, part, nullptr, other, "ED"));
}

// A part counts as an accessory once its attribute 1203 is set. Without the attribute, and for an
// unknown record, the answer is 0 and not an error code.
TEST_F(ProjAttTest, AccessoryTestReadsTheOwnerLink) {
    EXPECT_EQ(0, Proj_IsAccessory(p, part));
    ASSERT_EQ(0, Proj_SetIntAtt(p, part, 1203, page + 9));
    EXPECT_EQ(1, Proj_IsAccessory(p, part));
    EXPECT_EQ(0, Proj_IsAccessory(p, part + 77));
}

}  // namespace
