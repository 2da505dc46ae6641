// Text, path and memo-row functions of the gw library, as tables of cases.
#include "PLib/gwmemo.h"
#include "PLib/gwpath.h"
#include "PLib/gwstring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PLibText, BlankPaddedFields) {
    char field[] = "Fanbox    ";
    char dst[16];
    // The 'z' filling makes a missing terminator visible.
    memset(dst, 'z', sizeof dst);
    EXPECT_EQ(gwstrnlen(field, 10), 6);
    // The count stops at the given width, so 3 of the 6 letters are counted.
    EXPECT_EQ(gwstrnlen(field, 3), 3);
    EXPECT_STREQ(gwmakesz(dst, field, 10), "Fanbox");
    EXPECT_EQ(dst[10], '\0');  // dst[0..n] cleared
    char nulPadded[8] = {'a', 'b', ' ', '\0', '\0', '\0', '\0', '\0'};
    // The NUL ends the field first, then the blank before it is dropped: "ab " gives 2.
    EXPECT_EQ(gwstrnlen(nulPadded, 8), 2);

    char padded[12];
    char src[] = "ab\tc";
    // The tab becomes a blank and the four characters are padded to 8. The terminator comes on
    // top, so the target needs at least 9 bytes.
    EXPECT_STREQ(gwmakesNz(padded, src, 8), "ab c    ");

    char trail[] = "text   ";
    // Cuts the text in place and returns the new length.
    EXPECT_EQ(gwtruncsz(trail), 4);
    EXPECT_STREQ(trail, "text");

    char spaced[] = " a b  c ";
    char* end = gwstrspaceoff(spaced);
    EXPECT_STREQ(spaced, "abc");
    // The returned pointer is the new end of the text, where the terminator now stands.
    EXPECT_EQ(end, spaced + 3);

    char huge[] = "12345";
    EXPECT_EQ(gwhugestrlen(huge), 5);
}

TEST(PLibText, EmptyAndNumberTests) {
    // A number here is digits with at most one point, at least one digit, and blanks around it but
    // not inside; signs are refused. The byte 0xE4 is negative where char is signed and must still
    // count as text, not as a blank.
    struct Case {
        const char* text;
        int empty, number;
    } cases[] = {
        {"", 1, 0},          {" \t\r\n", 1, 0},   {" x ", 0, 0},        {"\xE4", 0, 0},
        {"12", 0, 1},        {"  12.5  ", 0, 1},  {".5", 0, 1},         {"12.", 0, 1},
        {"1.2.3", 0, 0},     {"-12", 0, 0},       {"+1", 0, 0},         {"1 2", 0, 0},
        {"12 .", 0, 0},      {".", 0, 0},         {"1a", 0, 0},         {"007", 0, 1},
    };
    for (const Case& c : cases) {
        // The copy gives the functions writable text, and for "" a valid pointer to the
        // terminator.
        std::string text = c.text;
        EXPECT_EQ(gwszisempty(&text[0]), c.empty) << '"' << c.text << '"';
        EXPECT_EQ(gwszisnumber(&text[0]), c.number) << '"' << c.text << '"';
    }
    EXPECT_EQ(gwszisempty(nullptr), 1);
}

TEST(PLibText, UpperCaseOfAsciiAndThreeNordicLetters) {
    // The three letters lose 0x20, as 0xE4 becomes 0xC4. 0xE9 and 0xFC stay although Latin-1 has
    // capitals for them, so replacing this with a locale's toupper could change results.
    struct Case {
        unsigned char in, out;
    } cases[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'1', '1'}, {0xE4, 0xC4}, {0xF6, 0xD6},
                 {0xE5, 0xC5}, {0xE9, 0xE9}, {0xFC, 0xFC}, {0xC4, 0xC4}};
    for (const Case& c : cases) EXPECT_EQ((unsigned char)gwupcase((char)c.in), c.out) << (int)c.in;
    char text[] = "k\xF6ln \xE9t\xE5";
    EXPECT_STREQ(gwstrupr(text), "K\xD6LN \xE9T\xC5");
}

TEST(PLibText, SubstringFields) {
    char list[] = "one;two;three";
    char dst[16];
    // The size counts the terminator: size 3 leaves room for "th", size 1 for nothing. A cut field
    // still moves the returned pointer past the whole field, as {1, 2} gives "t" and offset 8.
    // After the last field it points at the list's end, offset 13, and not to null.
    struct Case {
        int index, size;
        const char* field;
        int next;  // offset of the returned pointer in list, -1 for null
    } cases[] = {
        {0, 16, "one", 4}, {1, 16, "two", 8}, {2, 16, "three", 13}, {3, 16, "", -1},
        {-1, 16, "", -1},  {1, 2, "t", 8},    {2, 3, "th", 13},     {0, 1, "", 4},
    };
    for (const Case& c : cases) {
        // Refilled for each case, so that an index out of range is seen to write an empty string.
        memset(dst, 'z', sizeof dst);
        char* next = gwgetsubstring(dst, list, ';', c.index, c.size);
        EXPECT_STREQ(dst, c.field) << c.index << "/" << c.size;
        EXPECT_EQ(next ? next - list : -1, c.next) << c.index << "/" << c.size;
    }
    char trailing[] = "a;";
    // Nothing after the last separator means no further field, so index 1 of "a;" is out of range.
    EXPECT_EQ(gwgetsubstring(dst, trailing, ';', 1, 16), nullptr);
    EXPECT_STREQ(dst, "");
    EXPECT_EQ(gwgetsubstring(dst, nullptr, ';', 0, 16), nullptr);
    char empties[] = ";;x";
    // An empty field before a separator does count, and the next one starts right behind that
    // separator.
    EXPECT_EQ(gwgetsubstring(dst, empties, ';', 0, 16), empties + 1);
    EXPECT_STREQ(dst, "");
}

TEST(PLibText, CounterIncrement) {
    // Digits within the width are counted up with their leading zeros, and text behind them stays:
    // "0042AB" with width 4 and 8 added gives "0050AB". A letter within the width leaves the text
    // alone. On overflow the first digits remain: 9999 + 1 = 10000 is cut to "1000". Texts shorter
    // than the width may grow, as "99" to "100".
    struct Case {
        const char* before;
        int width, increment;
        const char* after;
    } cases[] = {
        {"0099", 4, 1, "0100"},  {"0000", 4, 1, "0001"},  {"12a4", 4, 1, "12a4"}, {"0099", 4, 0, "0099"},
        {"0099", 4, 10000, "0099"}, {"0001", 10, 1, "0001"}, {"9999", 4, 1, "1000"}, {"0042AB", 4, 8, "0050AB"},
        {"", 4, 5, "5"},          {"07", 4, 3, "10"},        {"99", 4, 1, "100"},
    };
    for (const Case& c : cases) {
        // Zeroed and larger than any case, since a result can be longer than the text it replaces.
        char s[16] = {};
        strcpy(s, c.before);
        gwincstrval(s, c.width, c.increment);
        EXPECT_STREQ(s, c.after) << c.before << " w" << c.width << " +" << c.increment;
    }
}

TEST(PLibPath, ExtensionNameFolderAndShortForm) {
    char dst[512];
    char withExt[] = "C:\\Projects\\Room.kpf";
    EXPECT_EQ(gwsetextension(dst, withExt, (char*)"bak"), 0);
    EXPECT_STREQ(dst, "C:\\Projects\\Room.bak");
    char noExt[] = "C:\\Projects\\Room";
    // -1 says that there was no extension to replace; the path is still copied unchanged.
    EXPECT_EQ(gwsetextension(dst, noExt, (char*)"bak"), -1);
    EXPECT_STREQ(dst, "C:\\Projects\\Room");

    // The first name ends at the first point, so "Room.v1.kpf" gives "Room". A drive without a
    // backslash is no folder, and a folder comes without its closing backslash.
    struct NameCase {
        const char* path;
        const char* first;
        const char* folder;
    } names[] = {
        {"C:\\Projects\\Room.v1.kpf", "Room", "C:\\Projects"},
        {"C:Room.kpf", "Room", ""},
        {"Room", "Room", ""},
        {"\\top\\sub\\", "", "\\top\\sub"},
    };
    for (const NameCase& c : names) {
        std::string path = c.path;
        EXPECT_STREQ(gwfilefirstname(dst, &path[0]), c.first) << c.path;
        EXPECT_STREQ(gwdirectoryname(dst, &path[0]), c.folder) << c.path;
    }
    // Only the first 398 characters of a path are looked at.
    std::string longPath = "\\" + std::string(300, 'd') + "\\" + std::string(200, 'e') + "\\file.txt";
    // The backslash and 300 letters make 301 characters and the next backslash is the 302nd, which
    // leaves 398 - 302 = 96 letters of the second folder to pass as the file name.
    EXPECT_EQ(strlen(gwdirectoryname(dst, &longPath[0])), 301u);
    EXPECT_EQ(strlen(gwfilefirstname(dst, &longPath[0])), 96u);

    // The first folder and the file name stay, and what lies between becomes "...", even a single
    // one-letter folder. The result can therefore be longer than the path: "a" grows by two
    // characters.
    struct ShortCase {
        const char* path;
        const char* shortened;
    } shorts[] = {
        {"C:\\top\\a\\b\\file.txt", "C:\\top\\...\\file.txt"},
        {"C:\\top\\a\\file.txt", "C:\\top\\...\\file.txt"},
        {"C:\\top\\file.txt", "C:\\top\\file.txt"},
        {"C:\\file.txt", "C:\\file.txt"},
        {"\\top\\a\\b\\file.txt", "\\top\\...\\file.txt"},
        {"top\\a\\file.txt", "top\\...\\file.txt"},
        {"file.txt", "file.txt"},
    };
    for (const ShortCase& c : shorts) {
        std::string path = c.path;
        EXPECT_STREQ(gwshortpathname(dst, &path[0]), c.shortened) << c.path;
    }
}

namespace {

std::vector<std::string> Rows(const char* text, int length, int width) {
    std::vector<std::string> rows;
    // A full row takes width characters plus the terminator.
    std::vector<char> row((size_t)width + 1);
    std::string copy(text, (size_t)length);
    // Later calls get just the row buffer, so they depend on the gwgetfirstmemorow call that
    // started the walk. Null ends it.
    for (char* r = gwgetfirstmemorow(&copy[0], length, row.data(), width); r; r = gwgetnextmemorow(row.data()))
        rows.push_back(r);
    return rows;
}

using RowList = std::vector<std::string>;

}  // namespace

TEST(PLibMemo, RowsBreakAfterTheLastBlankAtReturnsAndAtTheEnd) {
    const char sentence[] = "The quick brown fox jumps";  // 25 characters
    // The blank at the break stays on its row and counts towards the width: "The quick " is
    // exactly 10 characters.
    EXPECT_EQ(Rows(sentence, 25, 10), (RowList{"The quick ", "brown fox ", "jumps"}));
    // Without a blank to break at, the word is cut at the width: 8 + 8 + 4 = 20.
    EXPECT_EQ(Rows("Supercalifragilistic", 20, 8), (RowList{"Supercal", "ifragili", "stic"}));
    // Each "\r\n" ends a row and appears in none, and two in succession give an empty row.
    EXPECT_EQ(Rows("one\r\ntwo\r\n\r\nthree", 17, 10), (RowList{"one", "two", "", "three"}));
    // Leading blanks are skipped and the tab turns into a blank, so 10 characters give a row of 8.
    EXPECT_EQ(Rows("  lead\ttab", 10, 10), (RowList{"lead tab"}));
    EXPECT_EQ(Rows("cut here", 3, 10), (RowList{"cut"}));       // the text length ends it
    EXPECT_EQ(Rows("K\xFChlung f\xFCr", 11, 20), (RowList{"K\xFChlung f\xFCr"}));  // letters stay letters
    // A width of 0 yields no row at all, so the loop in Rows ends at once.
    EXPECT_EQ(Rows("abc", 3, 0), RowList{});
    // Text of blanks alone gives no row, unlike the empty line between two returns above.
    EXPECT_EQ(Rows("   ", 3, 5), RowList{});
}
