// Code pages: characters of each page both ways, the counting rules (-1 with its terminator, size
// queries, too small buffers), default characters and invalid input, and per-thread conversions.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// The first call has no buffer and only asks for the length; the second fills a string of exactly
// that size. The length is passed explicitly, so no terminator is counted: "\x80" gives 1, not 2.
// A refused conversion and an empty text both answer 0 and come back as an empty string.
std::u16string ToWide(UINT page, const std::string& text, DWORD flags = 0) {
    int n = MultiByteToWideChar(page, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(n), u'\0');
    if (n > 0) MultiByteToWideChar(page, flags, text.data(), static_cast<int>(text.size()), &out[0], n);
    return out;
}

// Sizes first and converts second, as ToWide does. `used` goes to both calls, so it holds the
// answer of the last one made. It must stay null for CP_UTF8, which refuses the argument.
std::string FromWide(UINT page, const std::u16string& text, BOOL* used = nullptr) {
    int n = WideCharToMultiByte(page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, used);
    std::string out(static_cast<size_t>(n), '\0');
    if (n > 0) WideCharToMultiByte(page, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, used);
    return out;
}

}  // namespace

// The 932 row mixes widths: three two-byte characters, "A" and the single byte B1 make five wide
// characters of eight bytes. Its literal is split before "A" because a hex escape would take the
// letter as another digit.
TEST(CodePage, CharactersOfEachPageBothWays) {
    struct Case {
        UINT page;
        std::string bytes;
        std::u16string wide;
    } cases[] = {
        {1252, "\x80\xE4\xDF", u"\u20AC\u00E4\u00DF"},
        {CP_ACP, "\x80", u"\u20AC"},
        {1250, "\x8A\xE8\xB9", u"\u0160\u010D\u0105"},
        {1251, "\xC0\xFF\xA8", u"\u0410\u044F\u0401"},
        {1254, "\xD0\xFD\xDE", u"\u011E\u0131\u015E"},
        {1256, "\xC7\xE1", u"\u0627\u0644"},
        {1257, "\xC0\xE8\xFE", u"\u0104\u010D\u017E"},
        {932, "\x82\xA0\x93\xFA\x96\x7B" "A\xB1", u"\u3042\u65E5\u672CA\uFF71"},
        {CP_UTF8, "\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u20AC\U0001F600"},
        // Bytes a single-byte page leaves undefined stand for themselves and come back.
        {1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
        {1251, "\x98", u"\u0098"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToWide(c.page, c.bytes), c.wide) << c.page;
        // Starts TRUE so that the FALSE expected below must have been written by the conversion.
        BOOL used = TRUE;
        EXPECT_EQ(FromWide(c.page, c.wide, c.page == CP_UTF8 ? nullptr : &used), c.bytes) << c.page;
        if (c.page != CP_UTF8) {
            EXPECT_FALSE(used) << c.page;
        }
    }
    // This is why the CP_ACP row above can expect the euro sign for byte 80.
    EXPECT_EQ(GetACP(), 1252u);
}

TEST(CodePage, CountingRules) {
    // -1: the terminator is converted and counted.
    WCHAR wide[8];
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "ab\x80", -1, nullptr, 0), 4);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "ab\x80", -1, wide, 8), 4);
    // Both strings are built with length 4, so the terminator is compared as well.
    EXPECT_EQ(std::u16string(wide, 4), std::u16string(u"ab\u20AC\0", 4));
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "ab\x80", 2, wide, 8), 2);

    // Cleared so that the error read below comes from the failing call: four characters are needed
    // and three fit.
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // A length of 0 is an error, not an empty conversion.
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 0, wide, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(MultiByteToWideChar(1253 + 100, 0, "abc", -1, wide, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "abc", -1, wide, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));

    char bytes[8];
    const WCHAR text[] = u"\u65E5x";
    // Two bytes for U+65E5, one for "x" and one for the terminator make 4. A buffer of 3 below is
    // therefore one byte short.
    EXPECT_EQ(WideCharToMultiByte(932, 0, text, -1, nullptr, 0, nullptr, nullptr), 4);
    EXPECT_EQ(WideCharToMultiByte(932, 0, text, -1, bytes, 8, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(bytes, 4), std::string("\x93\xFAx\0", 4));
    EXPECT_EQ(WideCharToMultiByte(932, 0, text, -1, bytes, 3, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    BOOL used = FALSE;
    // The result would need 5 of the 8 bytes, so the refusal is due to the default character and
    // `used`, not to the size.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, 8, "?", &used), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePage, DefaultCharacterAndInvalidInput) {
    BOOL used = FALSE;
    // Characters the page lacks, a surrogate pair among them, become one default character each.
    EXPECT_EQ(FromWide(1252, u"a\u0410\U0001F600b", &used), "a??b");
    EXPECT_TRUE(used);
    char bytes[8];
    const WCHAR cyrillic[] = u"\u0410z";
    EXPECT_EQ(WideCharToMultiByte(1252, 0, cyrillic, 2, bytes, 8, "*", &used), 2);
    EXPECT_EQ(std::string(bytes, 2), "*z");
    // `used` is still TRUE from the call before; page 1251 has the character, so the conversion
    // must reset it.
    EXPECT_EQ(WideCharToMultiByte(1251, 0, cyrillic, 2, bytes, 8, "*", &used), 2);
    EXPECT_FALSE(used);
    // An unpaired surrogate in UTF-8 output becomes U+FFFD.
    EXPECT_EQ(FromWide(CP_UTF8, std::u16string(1, char16_t(0xD800)) + u"a"), "\xEF\xBF\xBD" "a");

    // Invalid input: replaced, or refused with MB_ERR_INVALID_CHARS.
    EXPECT_EQ(ToWide(CP_UTF8, "a\xFF" "b"), u"a\uFFFDb");
    WCHAR wide[8];
    // C3 begins a two-byte sequence that ends here. The whole call fails, including the valid "a"
    // before it.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xC3", 2, wide, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_EQ(ToWide(932, "a\x82"), u"a\u30FB");  // a lead byte without its trail byte
}

TEST(CodePage, ThreadsConvertAtTheSameTime) {
    std::vector<std::thread> threads;
    // One counter per thread: each thread writes its own element, so no lock is needed, and they
    // are read after the joins.
    std::vector<int> ok(4, 0);
    const UINT pages[] = {932, 1251, 1252, CP_UTF8};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &ok, &pages] {
            // Each text exists in the page it is paired with, so a round trip loses nothing and a
            // mismatch means the conversions disturbed one another.
            const std::u16string text = t == 0 ? u"\u65E5\u672C\u8A9E" : t == 1 ? u"\u041F\u0440\u0438" : u"\u20AC\u00E4";
            for (int i = 0; i < 500; ++i)
                if (ToWide(pages[t], FromWide(pages[t], text)) == text) ++ok[static_cast<size_t>(t)];
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(ok[static_cast<size_t>(t)], 500) << pages[t];
}
