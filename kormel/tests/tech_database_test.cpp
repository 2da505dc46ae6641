// Tests of the technical-database interface on the small database built from
// data/technical/test: opening and closing, loans of the engine handle, record names, typed and
// raw attribute reads, record walks and lists, and the name index file with its rebuilds.
#include "PTech/PTech.h"

#include "PLib/MemoryTrack.h"
#include "PLib/NullValues.h"
#include "PLib/internal/AllocFailureSeam.h"
#include "plib_test_support.h"

#include <gtest/gtest.h>
#include <vorda.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using zeftest::TestData;

const std::string kDictionary = TestData("KTTechnicalData.vdd");

char* C(const char* s) { return const_cast<char*>(s); }

// The test database copied into a fresh folder, so index files and changes stay private.
class TechTest : public testing::Test {
protected:
    void SetUp() override {
        data_ = dir_.file("PTechTest.db");
        std::filesystem::copy_file(TestData("testdata/PTechTest.db"), data_);
    }
    TechDb Open(bool index, bool memory = false) {
        TechDb h = 0;
        EXPECT_EQ(Tech_OpenDb(&h, kDictionary.c_str(), data_.c_str(), 0, index, memory, 0), 0);
        if (h) Tech_SetFieldSeparators(h, C(" -"));
        return h;
    }
    std::string IndexFile() const { return dir_.file("PTechTest.ndx"); }
    plibtest::ReportModes quiet_{LOGMODE_SILENT};
    zeftest::TempDir dir_;
    std::string data_;
};

TEST_F(TechTest, OpeningFailuresLeaveNoDatabase) {
    EXPECT_EQ(Tech_OpenDb(nullptr, kDictionary.c_str(), data_.c_str(), 0, 0, 0, 0), -1061);
    TechDb h = 77;
    EXPECT_EQ(Tech_OpenDb(&h, kDictionary.c_str(), dir_.file("missing.db").c_str(), 0, 0, 0, 0), -1002);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(Tech_OpenDb(&h, dir_.file("missing.vdd").c_str(), data_.c_str(), 0, 0, 0, 0), -1002);
    zeftest::WriteWholeFile(dir_.file("bad.db"), std::string(4096, 'x'));
    EXPECT_EQ(Tech_OpenDb(&h, kDictionary.c_str(), dir_.file("bad.db").c_str(), 0, 0, 0, 0), -1063);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(Tech_ExistsDb(0), 0);
}

TEST_F(TechTest, ClosedAndForeignHandlesAreRefused) {
    TechDb h = Open(false);
    ASSERT_NE(h, 0);
    EXPECT_EQ(Tech_ExistsDb(h), 1);
    plibtest::ReportModes console(LOGMODE_CONSOLE);
    plibtest::Console out;
    EXPECT_EQ(Tech_CloseDb(h), 0);
    EXPECT_EQ(Tech_ExistsDb(h), 0);
    EXPECT_EQ(Tech_CloseDb(h), -1000);
    EXPECT_EQ(Tech_GetIntAtt(h, C("clB"), C("Numbers"), 1201, 5), 0);  // 0, not the default
    EXPECT_EQ(Tech_FirstRec(h), nullptr);
    EXPECT_EQ(Tech_GetDbHandle(h), 0);
    std::string text = out.Take();
    EXPECT_NE(text.find("PTech: Technical database with this handler is not found. Tech_CloseDb() : TechDb=" +
                        std::to_string(h)),
              std::string::npos);
    EXPECT_NE(text.find("PTech: Technical database with this handler is not found.Tech_GetIntAtt() : TechDb="),
              std::string::npos);
}

TEST_F(TechTest, LoansNestAndBlockEveryOtherCallButClose) {
    TechDb h = Open(false);
    short fh = Tech_GetDbHandle(h);
    EXPECT_GE(fh, 0);
    EXPECT_EQ(Tech_GetDbHandle(h), fh);
    EXPECT_EQ(Tech_ReleaseDbHandle(h), 0);
    EXPECT_EQ(Tech_GetIntAtt(h, C("clB"), C("Numbers"), 1201, 5), 0);
    EXPECT_EQ(Tech_EqualRec(h, C("clB"), C("Numbers")), nullptr);
    // The borrower reads with the engine directly.
    char member[64] = {};
    vdobjIDfromsz(fh, member, "Numbers");
    EXPECT_TRUE(vdexistrec(fh, "clB", member));
    EXPECT_EQ(Tech_ReleaseDbHandle(h), 0);
    EXPECT_EQ(Tech_GetIntAtt(h, C("clB"), C("Numbers"), 1201, 5), 123456);
    EXPECT_EQ(Tech_CloseDb(h), 0);

    // Closing does not look at the loans: the database and its engine file are closed even while
    // the handle is lent out, as the shutdown needs.
    h = Open(false);
    fh = Tech_GetDbHandle(h);
    ASSERT_GE(fh, 0);
    EXPECT_EQ(Tech_CloseDb(h), 0);
    EXPECT_EQ(Tech_ExistsDb(h), 0);
    EXPECT_FALSE(vdexistrec(fh, "clB", member)) << "the engine file is closed";
    EXPECT_EQ(Tech_ReleaseDbHandle(h), 0);  // a late release of the dead handle is only reported
    EXPECT_EQ(Tech_CloseDb(h), -1000);
}

TEST_F(TechTest, TypedReadsByClassAndName) {
    TechDb h = Open(false);
    EXPECT_EQ(Tech_GetIntAtt(h, C("clB"), C("Numbers"), 1001, 5), -1);  // byte 0xFF
    EXPECT_EQ(Tech_GetIntAtt(h, C("clB"), C("Numbers"), 1101, 5), -1);  // short 0xFFFF
    EXPECT_EQ(Tech_GetIntAtt(h, C("clB"), C("Numbers"), 1201, 5), 123456);
    EXPECT_EQ(Tech_GetIntAtt(h, C("clB"), C("Numbers"), 1202, 5), 5);   // absent
    EXPECT_EQ(Tech_GetIntAtt(h, C("clB"), C("Nothing"), 1201, 5), 5);
    EXPECT_EQ(Tech_GetIntAtt(h, C("clB"), C("Numbers"), 1401, 5), 5);   // not an integer ID
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("clB"), C("Numbers"), 1350, 0), 2.5);
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("clB"), C("Numbers"), 1402, 0), 10.0);
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("clB"), C("Numbers"), 1250, 7.5), 7.5);
    EXPECT_EQ(Tech_GetFloatAtt(h, C("clB"), C("Numbers"), 1499, NULLDOUBLE), NULLDOUBLE);
    EXPECT_STREQ(Tech_GetStringAtt(h, C("clB"), C("Numbers"), 1504, C("-")), "Hello world");
    char def[] = "default";
    EXPECT_EQ(Tech_GetStringAtt(h, C("clB"), C("Numbers"), 1505, def), def);
    EXPECT_EQ(Tech_GetStringAtt(h, C("clB"), C("Numbers"), 1401, def), def);
    EXPECT_EQ(Tech_ExistAtt(h, C("clB"), C("Numbers"), 1402), 1);
    EXPECT_EQ(Tech_ExistAtt(h, C("clB"), C("Numbers"), 1405), 0);
    // A name longer than any stored one finds nothing, not the record of its first characters.
    std::string longName = std::string("Numbers") + std::string(40, ' ') + "X";
    EXPECT_EQ(Tech_GetIntAtt(h, C("clB"), &longName[0], 1201, 5), 5);
    EXPECT_EQ(Tech_CloseDb(h), 0);
}

TEST_F(TechTest, RawReadsFillOrAllocate) {
    TechDb h = Open(false);
    unsigned char buffer[32];
    std::memset(buffer, 0x55, sizeof buffer);
    int count = -1;
    EXPECT_EQ(Tech_GetAtt(h, C("clB"), C("Numbers"), 1999, &count, buffer, sizeof buffer), nullptr);
    EXPECT_EQ(count, 0);
    for (unsigned char b : buffer) EXPECT_EQ(b, 0);  // zero-filled although absent
    void* table = Tech_GetAtt(h, C("clB"), C("Numbers"), 1601, &count, nullptr, 0);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(count, 3);
    float value;
    int32_t text;
    std::memcpy(&value, static_cast<char*>(table) + 16, 4);
    std::memcpy(&text, static_cast<char*>(table) + 12, 4);
    EXPECT_FLOAT_EQ(value, 3.5f);
    EXPECT_EQ(text, 30002);
    EXPECT_EQ(Tech_ReleaseAtt(table), nullptr);
    EXPECT_EQ(Tech_ReleaseAtt(nullptr), nullptr);
    EXPECT_EQ(Tech_GetAtt(h, C("clB"), C("Numbers"), 1601, &count, buffer, 8), buffer);  // as much as fits
    std::memcpy(&text, buffer + 4, 4);
    EXPECT_EQ(text, 30001);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Tech_CloseDb(h), 0);
}

TEST_F(TechTest, ReadsFromARecordInHandAndItsRing) {
    TechDb h = Open(false);
    char* rec = Tech_EqualRec(h, C("clB"), C("Numbers"));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(Tech_GetIntAtt(h, 1201, rec, 0), 123456);
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, 1403, rec, 0), 3.0);
    EXPECT_STREQ(Tech_GetStringAtt(h, 1504, rec, C("")), "Hello world");
    EXPECT_EQ(Tech_ExistAtt(h, rec, 1403), 1);
    EXPECT_EQ(Tech_ExistAtt(h, rec, 1404), 0);
    unsigned char buffer[128];
    int count = 0;
    EXPECT_EQ(Tech_GetAtt(h, 1601, rec, &count, buffer, sizeof buffer), buffer);
    EXPECT_EQ(count, 3);
    char cls[4] = {};
    char name[8];
    EXPECT_EQ(Tech_GetClassID(h, rec, cls, name, 8), 0);
    EXPECT_STREQ(cls, "clB");
    EXPECT_STREQ(name, "Numbers");
    EXPECT_EQ(Tech_GetClassID(h, rec, nullptr, name, 7), -1090);  // the terminator needs one more
    EXPECT_EQ(Tech_GetClassID(h, nullptr, nullptr, name, 7), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(Tech_ReleaseRec(rec), rec);

    // The named ring starts over when less than 1024 bytes are left behind the last text: texts
    // of 1000 characters take 1001 bytes each.
    const char* at[12];
    for (const char*& p : at) {
        p = Tech_GetStringAtt(h, C("clB"), C("LongText"), 1504, nullptr);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::strlen(p), 1000u);
    }
    int wrap = 1;
    while (wrap < 12 && at[wrap] > at[wrap - 1]) ++wrap;
    ASSERT_LT(wrap, 12);
    const char* start = at[wrap];
    EXPECT_LE(at[wrap - 1] - start, 10240 - 1024);
    EXPECT_GT(at[wrap - 1] - start + 1001, 10240 - 1024);
    if (wrap + 1 < 12) {
        EXPECT_EQ(at[wrap + 1], start + 1001);
    }
    EXPECT_EQ(Tech_CloseDb(h), 0);
}

TEST_F(TechTest, RecordWalksAndLists) {
    TechDb h = Open(false);
    char name[64];
    auto nameOf = [&](char* rec) {
        std::string n = rec && Tech_GetClassID(h, rec, nullptr, name, sizeof name) == 0 ? name : "<none>";
        if (rec) Tech_ReleaseRec(rec);
        return n;
    };
    char* first = Tech_FirstMember(h, C("clC"));
    char* second = Tech_NextMember(h, first);
    EXPECT_EQ(nameOf(Tech_PrevMember(h, second)), "First");
    EXPECT_EQ(nameOf(Tech_NextMember(h, second)), "Third");
    EXPECT_EQ(nameOf(second), "Second");
    EXPECT_EQ(nameOf(first), "First");
    EXPECT_EQ(nameOf(Tech_NextRec(h, C("clC"), C("Second"))), "Third");
    EXPECT_EQ(nameOf(Tech_PrevRec(h, C("clC"), C("Second"))), "First");
    EXPECT_EQ(nameOf(Tech_NextRec(h, C("clC"), C("Sec"))), "<none>");  // no such key
    EXPECT_EQ(nameOf(Tech_EqualOrNextRec(h, C("clC"), C("Sec"))), "Second");
    EXPECT_EQ(nameOf(Tech_EqualRec(h, C("clC"), C("Sec"))), "<none>");
    // Key order: the upper-case classes first.
    EXPECT_EQ(nameOf(Tech_FirstRec(h)), "ABC-*");

    VDRECLIST list;
    EXPECT_EQ(Tech_GetAllRecs(h, C("clC"), &list), 3);
    EXPECT_EQ(Tech_GetAllRecs(h, C("ASD"), C("ABC-100"), &list), 5);  // appends ABC-* and ABC-100
    EXPECT_EQ(Tech_GetAllRecs(h, nullptr, C("XYZ-1-100"), &list), 6);
    EXPECT_EQ(Tech_GetAllRecs(h, C("clC"), nullptr), 0);
    for (int i = 0; i < list.Count(); ++i) Tech_ReleaseRec(list[i]);
    list.RemoveAll();
    EXPECT_EQ(Tech_GetAllRecs(h, nullptr, &list), 10);
    for (int i = 0; i < list.Count(); ++i) Tech_ReleaseRec(list[i]);
    EXPECT_EQ(Tech_CloseDb(h), 0);
}

TEST_F(TechTest, NameIndexFindsTheMostSpecificPatternHoldingTheAttribute) {
    TechDb noIndex = Open(false);
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(noIndex, C("ABC-100"), 1410, -1.0), -1.0);  // class needed
    EXPECT_EQ(Tech_CloseDb(noIndex), 0);

    TechDb h = Open(true);
    EXPECT_TRUE(std::filesystem::exists(IndexFile()));
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("ABC-100"), 1410, -1.0), 2.0);  // exact record
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("ABC-200"), 1410, -1.0), 1.0);  // the family pattern
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("ABC-100"), 1411, -1.0), 45.0);  // passes over ABC-100
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("XYZ 7 100"), 1410, -1.0), 3.0);
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("ABC-1"), 1401, -1.0), 20.0);  // the one read later
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("clD"), C("ABC-1"), 1401, -1.0), 10.0);
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("ASD"), C("ABC-7"), 1410, -1.0), 1.0);
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("QQQ-1"), 1410, -1.0), -1.0);
    EXPECT_EQ(Tech_CloseDb(h), 0);

    // Left-out attributes are not indexed: reads of them go to the exact name.
    h = Open(false);
    int leaveOut[] = {1410};
    EXPECT_EQ(Tech_UseIndex(h, true, leaveOut, 1), 0);
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("ASD"), C("ABC-200"), 1410, -1.0), -1.0);
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("ASD"), C("ABC-200"), 1411, -1.0), 45.0);
    EXPECT_EQ(Tech_CloseDb(h), 0);
}

// The write time of a file, as stat gives it.
struct timespec WriteTime(const std::string& path) {
    struct stat st = {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mtim;
}

// Equal to the 100 ns the layer's file times hold.
bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec / 100 == b.tv_nsec / 100;
}

TEST_F(TechTest, IndexIsReusedWhileCurrentAndRebuiltWhenStaleOrDamaged) {
    TechDb h = Open(true);
    ASSERT_NE(h, 0);
    EXPECT_FALSE(Tech_IndexUpdateNeeded(h));
    // Built with the data file's write time as its own.
    EXPECT_TRUE(SameTime(WriteTime(IndexFile()), WriteTime(data_)));
    std::string good = zeftest::ReadWholeFile(IndexFile());
    // The layout from its first byte: P, the pool of names in descending order, A, the attribute
    // records in ascending ID with their first entries, and the entries to the end.
    ASSERT_GE(good.size(), 8u);
    uint32_t pool = 0, atts = 0;
    std::memcpy(&pool, good.data(), 4);
    ASSERT_LE(8 + pool, good.size());
    std::vector<std::string> names;
    for (size_t at = 4; at < 4 + pool; at += names.back().size() + 1) names.emplace_back(good.data() + at);
    ASSERT_GT(names.size(), 2u);
    for (size_t i = 1; i < names.size(); ++i) EXPECT_GT(names[i - 1], names[i]);
    std::memcpy(&atts, good.data() + 4 + pool, 4);
    const size_t entriesAt = 8 + pool + 12 * static_cast<size_t>(atts);
    ASSERT_LE(entriesAt, good.size());
    ASSERT_EQ((good.size() - entriesAt) % 8, 0u);
    uint32_t first = 0;
    int32_t previous = -1;
    for (uint32_t i = 0; i < atts; ++i) {
        int32_t record[3];
        std::memcpy(record, good.data() + 8 + pool + 12 * i, 12);
        EXPECT_GT(record[0], previous);
        EXPECT_EQ(static_cast<uint32_t>(record[1]), first);
        previous = record[0];
        first += static_cast<uint32_t>(record[2]);
    }
    EXPECT_EQ(first, (good.size() - entriesAt) / 8);

    // An index file written with the data file's time is taken as current (a marker byte changed
    // in the pool survives) ...
    auto writeAsCurrent = [this](const std::string& bytes) {
        zeftest::WriteWholeFile(IndexFile(), bytes);
        const struct timespec t = WriteTime(data_), times[2] = {t, t};
        ASSERT_EQ(utimensat(AT_FDCWD, IndexFile().c_str(), times, 0), 0);
    };
    std::string marked = good;
    size_t at = marked.find("ABC-100");
    ASSERT_NE(at, std::string::npos);
    marked[at + 6] = '9';
    writeAsCurrent(marked);
    EXPECT_FALSE(Tech_IndexUpdateNeeded(h));
    EXPECT_EQ(Tech_UseIndex(h, false, nullptr, 0), 0);
    EXPECT_EQ(zeftest::ReadWholeFile(IndexFile()), marked);
    // The marked entry no longer names ABC-100, so the family pattern answers.
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("ABC-100"), 1410, -1.0), 1.0);

    // ... and at any other time it is not: the data file touched after the index was made, or
    // replaced by an older copy, gets its index built again with its new time.
    const struct timespec now = WriteTime(data_);
    for (long shift : {10L, -20L}) {
        writeAsCurrent(marked);
        const struct timespec moved[2] = {{now.tv_sec + shift, 0}, {now.tv_sec + shift, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, data_.c_str(), moved, 0), 0);
        EXPECT_TRUE(Tech_IndexUpdateNeeded(h)) << shift;
        EXPECT_EQ(Tech_UseIndex(h, false, nullptr, 0), 0);
        EXPECT_EQ(zeftest::ReadWholeFile(IndexFile()), good) << shift;
        EXPECT_TRUE(SameTime(WriteTime(IndexFile()), WriteTime(data_))) << shift;
        EXPECT_FALSE(Tech_IndexUpdateNeeded(h)) << shift;
        EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("ABC-100"), 1410, -1.0), 2.0);
    }

    // Damaged files of every kind, though of the data file's time: detected, rebuilt, never read
    // past their end.
    const std::string damaged[] = {
        "",                                                         // empty
        good.substr(0, 3),                                          // cut inside P
        std::string("\x01\x00\x00\x00", 4),                         // shorter than its counts
        good.substr(0, good.size() - 3),                            // cut inside the entries
        std::string("\xff\xff\xff\x7f", 4) + good.substr(4),        // pool larger than the file
        good.substr(0, good.size() - 8),                            // entry count below the attributes' counts
    };
    for (const std::string& bad : damaged) {
        writeAsCurrent(bad);
        EXPECT_EQ(Tech_UseIndex(h, false, nullptr, 0), 0);
        EXPECT_EQ(zeftest::ReadWholeFile(IndexFile()), good);
        EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("ABC-100"), 1410, -1.0), 2.0);
    }
    // An entry naming a place outside the pool.
    std::string foreign = good;
    uint32_t outside = pool + 100;
    std::memcpy(&foreign[foreign.size() - 8], &outside, 4);
    writeAsCurrent(foreign);
    EXPECT_EQ(Tech_UseIndex(h, false, nullptr, 0), 0);
    EXPECT_EQ(zeftest::ReadWholeFile(IndexFile()), good);

    // Refused during a loan, and for a closed handle, with the handle code.
    Tech_GetDbHandle(h);
    EXPECT_EQ(Tech_UseIndex(h, true, nullptr, 0), PTECH_ERR_HANDLE);
    Tech_ReleaseDbHandle(h);
    EXPECT_EQ(Tech_CloseDb(h), 0);
    EXPECT_EQ(Tech_UseIndex(h, false, nullptr, 0), PTECH_ERR_HANDLE);
}

// Memory running out while an index file is loaded, at each of its three tables in turn: the load
// answers -1 and keeps nothing of that index (names are then looked up exactly), no table is
// left behind, and the next load succeeds.
namespace {
int indexTableToFail = 0;  // counts down the index loader's allocations; the one reaching 0 fails
bool FailIndexTable(DWORD, const char* file, int) {
    return !(file && std::strstr(file, "IndexUse.cpp") && --indexTableToFail == 0);
}
}  // namespace

TEST_F(TechTest, IndexLoadRunningOutOfMemoryKeepsNoPartOfTheIndex) {
    TechDb h = Open(false);
    ASSERT_EQ(Tech_UseIndex(h, true, nullptr, 0), 0);  // the index file, built and loaded
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("ABC-100"), 1410, -1.0), 2.0);
    for (int table : {1, 2, 3}) {
        indexTableToFail = table;
        kormel::plib::AllocFailureHook previous = kormel::plib::SetAllocFailureHook(FailIndexTable);
        EXPECT_EQ(Tech_UseIndex(h, false, nullptr, 0), PTECH_ERR_ALLOC) << table;
        kormel::plib::SetAllocFailureHook(previous);
        EXPECT_LE(indexTableToFail, 0) << table;  // the failing allocation was reached
        EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("ABC-100"), 1410, -1.0), -1.0) << table;  // class needed
        EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("clB"), C("Numbers"), 1402, 0), 10.0) << table;  // exact
        plibtest::Console console;
        {
            plibtest::ReportModes listed(LOGMODE_SILENT, LOGMODE_SILENT, LOGMODE_SILENT, LOGMODE_CONSOLE);
            MT_DumpUnfreed(true);
        }
        EXPECT_EQ(console.Take().find("IndexUse.cpp"), std::string::npos) << table;
    }
    EXPECT_EQ(Tech_UseIndex(h, false, nullptr, 0), 0);
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("ABC-100"), 1410, -1.0), 2.0);
    EXPECT_EQ(Tech_CloseDb(h), 0);
}

// The index is readable by whoever may read the data file, whatever the builder's umask.
TEST_F(TechTest, IndexGetsTheDataFilesPermissions) {
    const mode_t saved = umask(077);
    for (mode_t mode : {0644, 0640}) {
        ASSERT_EQ(chmod(data_.c_str(), mode), 0);
        TechDb h = Open(false);
        EXPECT_EQ(Tech_UseIndex(h, true, nullptr, 0), 0);
        EXPECT_EQ(Tech_CloseDb(h), 0);
        struct stat st;
        ASSERT_EQ(stat(IndexFile().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
    umask(saved);
}

TEST_F(TechTest, EmptyDataFileGivesEmptyTablesAndNamesWithoutExtensionGetOne) {
    std::string empty = dir_.file("Empty");
    vdfilehandle fh = vdopendatabase(kDictionary.c_str(), empty.c_str(), 1);
    ASSERT_GE(fh, 0);
    vdclosedatabase(fh);
    TechDb h = 0;
    ASSERT_EQ(Tech_OpenDb(&h, kDictionary.c_str(), empty.c_str(), 0, 1, 0, 0), 0);
    std::string index = zeftest::ReadWholeFile(dir_.file("Empty.ndx"));
    EXPECT_EQ(index, std::string(8, '\0'));  // no names, no attributes
    EXPECT_DOUBLE_EQ(Tech_GetFloatAtt(h, C("clB"), C("X"), 1401, -1.0), -1.0);
    EXPECT_EQ(Tech_FirstRec(h), nullptr);
    EXPECT_EQ(Tech_CloseDb(h), 0);
}

// Whether a process running as nobody (uid 65534, which the test below becomes when it runs as
// root) can read both files: it cannot when a folder above them is closed to other users.
namespace {
bool NobodyCanRead(const std::string& a, const std::string& b) {
    if (geteuid() != 0) return true;
    pid_t probe = fork();
    if (probe < 0) return false;
    if (probe == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
        _exit(access(a.c_str(), R_OK) == 0 && access(b.c_str(), R_OK) == 0 ? 0 : 1);
    }
    int status = -1;
    return waitpid(probe, &status, 0) == probe && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

// Run in a child process without root rights (root may write everywhere), with read-only data
// folders and a private cache folder. Two data files of the same name in two folders get two
// cached indexes, each named after its data file's full path.
TEST_F(TechTest, ReadOnlyFolderKeepsTheIndexInTheCacheFolder) {
    std::string cache = dir_.file("cache");
    std::string second = dir_.file("second");
    ASSERT_TRUE(std::filesystem::create_directory(cache));
    ASSERT_TRUE(std::filesystem::create_directory(second));
    std::string secondData = second + "/PTechTest.db";
    vdfilehandle fh = vdopendatabase(kDictionary.c_str(), secondData.c_str(), 1);
    ASSERT_GE(fh, 0);
    vdclosedatabase(fh);
    ASSERT_EQ(chmod(cache.c_str(), 0777), 0);
    ASSERT_EQ(chmod(second.c_str(), 0555), 0);
    ASSERT_EQ(chmod(dir_.path().c_str(), 0555), 0);
    if (!NobodyCanRead(kDictionary, data_)) {
        chmod(dir_.path().c_str(), 0755);
        chmod(second.c_str(), 0755);
        GTEST_SKIP() << "a folder above " << kDictionary << " or " << data_
                     << " is closed to other users, so the test cannot run as nobody to see a folder it may not write";
    }
    const std::string indexes = cache + "/zefora/index";
    auto cachedCount = [&indexes] {
        int n = 0;
        std::error_code ignored;
        for (auto& entry : std::filesystem::directory_iterator(indexes, ignored)) {
            std::string name = entry.path().filename().string();
            n += name.size() > 14 && name.compare(name.size() - 14, 14, "-PTechTest.ndx") == 0;
        }
        return n;
    };
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        if (access(dir_.path().c_str(), W_OK) == 0) _exit(11);
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        TechDb h = 0;
        if (Tech_OpenDb(&h, kDictionary.c_str(), data_.c_str(), 0, 1, 0, 0) != 0) _exit(12);
        Tech_SetFieldSeparators(h, C(" -"));
        if (cachedCount() != 1) _exit(13);
        if (Tech_GetFloatAtt(h, C("ABC-200"), 1410, -1.0) != 1.0) _exit(14);
        if (Tech_IndexUpdateNeeded(h)) _exit(15);
        TechDb other = 0;
        if (Tech_OpenDb(&other, kDictionary.c_str(), secondData.c_str(), 0, 1, 0, 0) != 0) _exit(16);
        if (cachedCount() != 2 || Tech_IndexUpdateNeeded(other) || Tech_IndexUpdateNeeded(h)) _exit(17);
        if (Tech_UseIndex(h, false, nullptr, 0) != 0 || Tech_GetFloatAtt(h, C("ABC-200"), 1410, -1.0) != 1.0)
            _exit(18);
        _exit(Tech_CloseDb(h) == 0 && Tech_CloseDb(other) == 0 ? 0 : 19);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(dir_.path().c_str(), 0755);
    chmod(second.c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(std::filesystem::exists(IndexFile()));
}

TEST_F(TechTest, InMemoryDatabaseIgnoresTheFileOnDisk) {
    TechDb h = Open(false, true);
    ASSERT_NE(h, 0);
    zeftest::WriteWholeFile(data_, "replaced");
    EXPECT_EQ(Tech_GetIntAtt(h, C("clB"), C("Numbers"), 1201, 5), 123456);
    VDRECLIST list;
    EXPECT_EQ(Tech_GetAllRecs(h, nullptr, &list), 10);
    for (int i = 0; i < list.Count(); ++i) Tech_ReleaseRec(list[i]);
    EXPECT_EQ(Tech_CloseDb(h), 0);
}

TEST(TechSystemDatabases, OpenWithTheirIndexes) {
    plibtest::ReportModes quiet(LOGMODE_SILENT);
    zeftest::TempDir dir;
    struct {
        const char* dictionary;
        const char* data;
    } dbs[] = {{"KTTechnicalData.vdd", "KTTechnicalData.db"}, {"Kandzrd.vdd", "Tarsel_06c.zrd"}};
    for (const auto& db : dbs) {
        // A copy, so the index is made in a private folder.
        std::filesystem::copy_file(TestData(db.data), dir.file(db.data));
        TechDb h = 0;
        ASSERT_EQ(Tech_OpenDb(&h, TestData(db.dictionary).c_str(), dir.file(db.data).c_str(), 0, 0, 0, 0), 0)
            << db.data;
        EXPECT_EQ(Tech_SetFieldSeparators(h, C(" -")), 0);
        EXPECT_EQ(Tech_UseIndex(h, false, nullptr, 0), 0);
        char* first = Tech_FirstRec(h);
        EXPECT_NE(first, nullptr) << db.data;
        Tech_ReleaseRec(first);
        EXPECT_EQ(Tech_CloseDb(h), 0);
    }
}

}  // namespace

namespace {

// A list of product codes (a user type of fixed-width items) comes back whole as text: every item
// at its place, as the raw read has them, and the next text of the ring behind the last item.
TEST(TechSystemDatabases, ShippedFavouritesComeBackWhole) {
    plibtest::ReportModes quiet(LOGMODE_SILENT);
    zeftest::TempDir dir;
    std::filesystem::copy_file(TestData("KTTechnicalData.db"), dir.file("KTTechnicalData.db"));
    TechDb h = 0;
    ASSERT_EQ(Tech_OpenDb(&h, kDictionary.c_str(), dir.file("KTTechnicalData.db").c_str(), 0, 1, 0, 0), 0);
    ASSERT_EQ(Tech_SetFieldSeparators(h, C(" -")), 0);
    const short engine = Tech_GetDbHandle(h);
    const int item = vdd_attitemsize(vdgetvdd(engine), 1604);
    Tech_ReleaseDbHandle(h);
    ASSERT_GT(item, 8);
    for (const char* name : {"FavoritesMixing", "FavoritesDisplacement"}) {
        SCOPED_TRACE(name);
        int count = 0;
        std::string raw(4096, '\0');
        ASSERT_NE(Tech_GetAtt(h, C("clB"), C(name), 1604, &count, raw.data(), static_cast<int>(raw.size())), nullptr);
        ASSERT_GT(count, 1);
        const char* text = Tech_GetStringAtt(h, C("clB"), C(name), 1604, C(""));
        ASSERT_NE(text, nullptr);
        const char* after = Tech_GetStringAtt(h, C("clB"), C("FavoritesMixing"), 1604, C(""));
        for (int i = 0; i < count; ++i)
            EXPECT_STREQ(text + i * item, raw.data() + i * item) << "item " << i;
        EXPECT_GE(after, text + count * item);
    }
    // Two codes, each filled out to the item's width.
    const std::string displacement = Tech_GetStringAtt(h, C("clB"), C("FavoritesDisplacement"), 1604, C(""));
    EXPECT_EQ(displacement.size(), 2u * item);
    EXPECT_EQ(displacement.substr(0, 8), "TDL-200 ");
    EXPECT_EQ(displacement.substr(item, 8), "TDL-315 ");
    EXPECT_EQ(Tech_CloseDb(h), 0);
}

}  // namespace
