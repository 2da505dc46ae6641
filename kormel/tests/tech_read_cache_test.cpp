// Tests of the technical database's read cache: repeated typed reads by class and name answer
// what the uncached raw read of the record gives, and a change written through a lent engine
// handle, another name index or other matching sets is seen by the next read.
#include "PTech/PTech.h"

#include "plib_test_support.h"

#include <gtest/gtest.h>
#include <vorda.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using zeftest::TestData;

char* C(const char* s) { return const_cast<char*>(s); }

class TechReadCacheTest : public testing::Test {
protected:
    void SetUp() override {
        data_ = dir_.file("PTechTest.db");
        std::filesystem::copy_file(TestData("testdata/PTechTest.db"), data_);
    }
    TechDb Open(bool memory) {
        TechDb h = 0;
        EXPECT_EQ(Tech_OpenDb(&h, TestData("KTTechnicalData.vdd").c_str(), data_.c_str(), 0, 0, memory, 0), 0);
        if (h) Tech_SetFieldSeparators(h, C(" -"));
        return h;
    }
    plibtest::ReportModes quiet_{LOGMODE_SILENT};
    zeftest::TempDir dir_;
    std::string data_;
};

// The raw read (never cached) of a value of the given width, or the default when absent.
template <class T>
T Raw(TechDb h, const char* cls, const char* name, int attid, T def) {
    T value{};
    int count = 0;
    return Tech_GetAtt(h, C(cls), C(name), attid, &count, &value, sizeof value) ? value : def;
}

TEST_F(TechReadCacheTest, RepeatedReadsAnswerWhatTheUncachedReadGives) {
    TechDb h = Open(false);
    ASSERT_NE(h, 0);
    struct Case {
        const char* cls;
        const char* name;
        int attid;
    };
    const Case ints[] = {{"clB", "Numbers", 1001}, {"clB", "Numbers", 1101}, {"clB", "Numbers", 1201},
                         {"clB", "Numbers", 1202}, {"clB", "Nothing", 1201}, {"clX", "Numbers", 1201}};
    const Case floats[] = {{"clB", "Numbers", 1350}, {"clB", "Numbers", 1402}, {"clB", "Numbers", 1403},
                           {"clB", "Numbers", 1499}, {"clB", "Nothing", 1402}};
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : ints) {
            int expected = 5;
            if (c.attid % 1000 < 100) expected = Raw<int8_t>(h, c.cls, c.name, c.attid, 5);
            else if (c.attid % 1000 < 200) expected = Raw<int16_t>(h, c.cls, c.name, c.attid, 5);
            else expected = Raw<int32_t>(h, c.cls, c.name, c.attid, 5);
            EXPECT_EQ(Tech_GetIntAtt(h, C(c.cls), C(c.name), c.attid, 5), expected) << c.name << " " << c.attid;
        }
        for (const Case& c : floats) {
            const double expected = c.attid % 1000 < 400 ? Raw<float>(h, c.cls, c.name, c.attid, -1.0f)
                                                          : Raw<double>(h, c.cls, c.name, c.attid, -1.0);
            EXPECT_EQ(Tech_GetFloatAtt(h, C(c.cls), C(c.name), c.attid, -1.0), expected) << c.name << " " << c.attid;
        }
    }
    // A cached absence still answers the default of each call.
    EXPECT_EQ(Tech_GetIntAtt(h, C("clB"), C("Nothing"), 1201, 9), 9);
    EXPECT_EQ(Tech_GetIntAtt(h, C("clB"), C("Numbers"), 1201, 9), 123456);
    EXPECT_EQ(Tech_CloseDb(h), 0);
}

TEST_F(TechReadCacheTest, WriteThroughALentHandleIsSeen) {
    TechDb h = Open(true);  // the in-memory copy takes writes
    ASSERT_NE(h, 0);
    ASSERT_EQ(Tech_GetIntAtt(h, C("clB"), C("Numbers"), 1201, 5), 123456);
    ASSERT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("clB"), C("Numbers"), 1402, 0), 10.0);
    const short fh = Tech_GetDbHandle(h);
    char member[64] = {};
    ASSERT_EQ(vdobjIDfromsz(fh, member, "Numbers"), 0);
    const int32_t changed = 777;
    ASSERT_EQ(vdsaveatt(fh, "clB", member, 1201, &changed, 1), 0);
    ASSERT_EQ(vddeleteatt(fh, "clB", member, 1402), 0);
    EXPECT_EQ(Tech_ReleaseDbHandle(h), 0);
    EXPECT_EQ(Tech_GetIntAtt(h, C("clB"), C("Numbers"), 1201, 5), 777);
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("clB"), C("Numbers"), 1402, -2.0), -2.0);
    EXPECT_EQ(Tech_CloseDb(h), 0);

    // A database opened again reads the file afresh, not what a closed one kept.
    h = Open(false);
    EXPECT_EQ(Tech_GetIntAtt(h, C("clB"), C("Numbers"), 1201, 5), 123456);
    EXPECT_EQ(Tech_CloseDb(h), 0);
}

// Threads reading one database at once share its kept reads: once read, every thread gets the
// stored values from memory (the engine's own file handle serves one thread at a time, so the
// first reads are made before the threads start).
TEST_F(TechReadCacheTest, ThreadsShareTheKeptReads) {
    TechDb h = Open(false);
    ASSERT_NE(h, 0);
    ASSERT_EQ(Tech_GetIntAtt(h, C("clB"), C("Numbers"), 1201, 5), 123456);
    ASSERT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("clB"), C("Numbers"), 1402, 0), 10.0);
    ASSERT_EQ(Tech_GetIntAtt(h, C("clB"), C("Nothing"), 1201, 5), 5);
    std::vector<std::thread> readers;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([h, t, &wrong] {
            for (int i = 0; i < 300; ++i) {
                if (Tech_GetIntAtt(h, C("clB"), C("Numbers"), 1201, 5) != 123456) ++wrong[t];
                if (Tech_GetFloatAtt(h, C("clB"), C("Numbers"), 1402, 0) != 10.0) ++wrong[t];
                if (Tech_GetIntAtt(h, C("clB"), C("Nothing"), 1201, t) != t) ++wrong[t];
            }
        });
    for (std::thread& t : readers) t.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
    EXPECT_EQ(Tech_CloseDb(h), 0);
}

}  // namespace
