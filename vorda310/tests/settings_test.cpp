// The engine's settings in "VORDA.INI": the debug monitor switch and the key of the edit
// password, whose default keeps every dictionary made with it readable.
#include "support.h"

#include "../src/engine.h"

namespace {

using namespace vtest;

class SettingsTest : public EngineTest {
protected:
    void TearDown() override {
        vorda::ReadSettings(nullptr);  // back to the defaults
        EngineTest::TearDown();
    }
    std::string Ini(const std::string& body) {
        const std::string file = Path("VORDA.INI");
        std::ofstream(file) << "[VORDA]\r\n" << body;
        return file;
    }
};

TEST_F(SettingsTest, DebugMonitorSwitch) {
    const struct {
        const char* body;
        bool on;
    } cases[] = {{"DebugWnd=1\r\n", true}, {"DebugWnd=Y\r\n", true}, {"DebugWnd=0\r\n", false},
                 {"DebugWnd=\r\n", false}, {"Other=1\r\n", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        vorda::ReadSettings(Ini(c.body).c_str());
        EXPECT_EQ(vorda::MonitorOn(), c.on);
    }
    vorda::ReadSettings(Path("absent.ini").c_str());
    EXPECT_FALSE(vorda::MonitorOn());
}

TEST_F(SettingsTest, PasswordKeyComesFromTheSettings) {
    size_t length;
    const uint8_t* key = vorda::PasswordKey(&length);
    const std::string builtIn(reinterpret_cast<const char*>(key), length);
    EXPECT_FALSE(builtIn.empty());

    // A dictionary locked under the built-in key opens while the key is the default.
    vdd_databasehandle db = vdd_opendatabase(TestDictionary().c_str(), VDD_MODE_EDIT, nullptr);
    ASSERT_GE(db, 0);
    vdd_setpassword(db, "pass");
    ASSERT_EQ(vdd_savedatabase(db, Path("default.vdd").c_str()), 0);
    vdd_releasedatabase(db);

    vorda::ReadSettings(Ini("PasswordKey=" + builtIn + "\r\n").c_str());
    db = vdd_opendatabase(Path("default.vdd").c_str(), VDD_MODE_EDIT, "pass");
    EXPECT_GE(db, 0);
    vdd_releasedatabase(db);

    // Another key scrambles differently: the same password no longer matches.
    vorda::ReadSettings(Ini("PasswordKey=site-key\r\n").c_str());
    key = vorda::PasswordKey(&length);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(key), length), "site-key");
    EXPECT_EQ(vdd_opendatabase(Path("default.vdd").c_str(), VDD_MODE_EDIT, "pass"), VDERR_PASSWORD);

    vorda::ReadSettings(Ini("DebugWnd=0\r\n").c_str());  // no key given: the built-in one
    db = vdd_opendatabase(Path("default.vdd").c_str(), VDD_MODE_EDIT, "pass");
    EXPECT_GE(db, 0);
    EXPECT_EQ(vdd_fillattlist(db, nullptr, 0), 8);  // attributes and user types
    EXPECT_EQ(vdd_fillclasslist(db, nullptr, 1), 2);
    vdd_releasedatabase(db);
    EXPECT_EQ(vdd_fillattlist(99, nullptr, 0), -1);
}

TEST_F(SettingsTest, DebugMonitorShowsTheCountsWhileItIsOpen) {
    vorda::ReadSettings(Ini("DebugWnd=1\r\n").c_str());
    vorda::OpenMonitor();
    HWND monitor = vorda::MonitorWindow();
    ASSERT_TRUE(monitor);
    char text[64];
    GetClassNameA(monitor, text, sizeof text);
    EXPECT_STREQ(text, "VDDEBWND");
    GetWindowTextA(monitor, text, sizeof text);
    EXPECT_STREQ(text, "Vorda - Debug monitor");
    vorda::CountUp(vorda::kCountRecords);
    vorda::CountUp(vorda::kCountRecords);
    vorda::CountDown(vorda::kCountRecords);
    EXPECT_EQ(vorda::Counted(vorda::kCountRecords), 1);
    // Closing the window switches the monitor off: the counters stop.
    DestroyWindow(monitor);
    EXPECT_EQ(vorda::MonitorWindow(), nullptr);
    EXPECT_FALSE(vorda::MonitorOn());
    vorda::CountUp(vorda::kCountRecords);
    EXPECT_EQ(vorda::Counted(vorda::kCountRecords), 0);
}

}  // namespace
