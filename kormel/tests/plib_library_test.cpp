// The library's exported data and state: the no-value markers, the data-table rows and the gw
// library's state that gwinit sets afresh.
#include "PLib.h"
#include "plib_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PLibLibrary, NoValueMarkersHaveTheirBitPatterns) {
    EXPECT_EQ(NULLBYTE, 0x80);
    EXPECT_EQ(NULLSHORT, -32768);
    EXPECT_EQ(NULLLONG, 134217728);
    EXPECT_NE((uint32_t)NULLLONG, 0x80000000u);
    uint32_t floatBits;
    memcpy(&floatBits, &NULLFLOAT, sizeof floatBits);
    EXPECT_EQ(floatBits, 0xFF7FC99Eu);
    uint64_t doubleBits;
    memcpy(&doubleBits, &NULLDOUBLE, sizeof doubleBits);
    EXPECT_EQ(doubleBits, 0xC7DFF933C78CDFADull);
    static_assert(sizeof NULLBYTE == 1 && sizeof NULLSHORT == 2 && sizeof NULLLONG == 4, "marker widths");
}

TEST(PLibLibrary, DataTableRows) {
    DATATABLEITEM table[2] = {{1, 10, "first"}, {2, 20, "second"}};
    DATATABLEITEM out;
    memset(&out, 0x5A, sizeof out);
    EXPECT_EQ(GetDataTableItem(nullptr, 0, &out), -1);
    EXPECT_EQ(out.value, 0);
    EXPECT_EQ(out.number, 0x5A5A5A5A);  // only the first 4 bytes are cleared
    EXPECT_EQ(GetDataTableItem(table, 1, &out), 0);
    EXPECT_EQ(out.value, 2);
    EXPECT_EQ(out.number, 20);
    EXPECT_STREQ(out.text, "second");
    memset(table[0].text, 'x', sizeof table[0].text);  // no terminator: cut to the row
    EXPECT_EQ(GetDataTableItem(table, 0, &out), 0);
    EXPECT_EQ(strlen(out.text), sizeof out.text - 1);
}

TEST(PLibLibrary, GwinitSetsTheStateAfresh) {
    static const char name[] = "Zefora web";
    gw_hwnd = reinterpret_cast<HWND>(0x1234);
    gw_szAppname = name;
    gw_szHelpfilename = name;
    strcpy(gw_szWorkfilename, "Room.kpf");
    HINSTANCE module = GetModuleHandleA(nullptr);
    EXPECT_EQ(gwinit(module), gw_szWorkfilename);
    EXPECT_EQ(gw_hwnd, nullptr);
    EXPECT_EQ(gw_szAppname, nullptr);
    EXPECT_EQ(gw_szHelpfilename, nullptr);
    EXPECT_STREQ(gw_szWorkfilename, "");
    gwinit(plibtest::NoModule());  // the test program's log stays in its temporary folder
}
