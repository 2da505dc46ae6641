// The library's version handshake, its module handle and the calculations' warning switch.
#include "zrd_test_support.h"

#include "calc.h"

namespace {

// Checks three library-wide services: the version call returns the number asked for or -114, the
// module handle is the library's own, and messages appear only in warning mode.
TEST(Library, VersionHandshake) {
    EXPECT_EQ(zrd114_version_nmb(114), 114);
    EXPECT_EQ(zrd114_version_nmb(113), -114);
    EXPECT_EQ(zrd114_version_nmb(0), -114);
}

TEST(Library, KeepsItsOwnModuleHandle) {
    HMODULE own = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                   reinterpret_cast<LPCSTR>(&zrca_load_flowdata), &own));
    EXPECT_EQ(zrd114::ModuleHandle(), own);
}

TEST(Library, MessagesOnlyInWarningMode) {
    zrtest::Boxes boxes;
    EXPECT_EQ(zrca_msg("quiet"), 0);
    zrca_setwarningmode(nullptr, 1);
    EXPECT_EQ(zrca_msg("shown"), IDOK);
    // The mode outlives this test, so it is switched off again.
    zrca_setwarningmode(nullptr, 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"shown"});
}

}  // namespace
