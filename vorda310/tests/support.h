// Shared helpers of the engine tests: the engine fixture (a fresh folder per test, the warning mode
// on, message boxes caught), the built test dictionary, and raw file bytes.
#pragma once

#include <gtest/gtest.h>
#include <vdformat.h>
#include <vorda.h>
#include <winport.h>
#include <zeftest/boxes.h>
#include <zeftest/files.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace vtest {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
inline int16_t I16(const std::vector<uint8_t>& b, size_t at) { return static_cast<int16_t>(U16(b, at)); }
inline uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
inline void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A dictionary built from data/test/<name>.vdt at build time.
inline std::string TestDictionary(const char* name = "VordaTest") {
    return zeftest::TestData(std::string("testdata/") + name + ".vdd");
}

// The engine stays silent about a warning repeated within 5 s; a different warning in between
// starts the pause anew. Raises warning 106 (or 104 when the test waits for 106) and forgets
// the boxes, so the next warning of another code is shown.
inline void ResetWarningPause(zeftest::BoxCatcher& boxes, int16_t expected) {
    if (expected != VDWARN_DICTBINARY) {
        vdd_databasehandle db = vdd_createdatabase("reset", 512, 0, 1, 1, 1, 0);
        vdd_savedatabase(db, "/nonexistent-folder/x.vdd");
        vdd_releasedatabase(db);
    } else {
        vdd_databasehandle db = vdd_opendatabase(TestDictionary().c_str(), VDD_MODE_EDIT, nullptr);
        vdd_savedatabase(db, "/nonexistent-folder/x.vdd");
        vdd_releasedatabase(db);
    }
    boxes.boxes.clear();
}

// A fresh folder for one test, removed with its files at the end; the warning mode is on and
// every box is captured.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.empty());
        vdsetwarningmode(1);
    }
    void TearDown() override { vdsetwarningmode(1); }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    zeftest::TempDir folder_{"vordatest-"};
    const std::string& dir_ = folder_.path();
    zeftest::BoxCatcher boxes_{IDOK};
};

}  // namespace vtest
