// A data file cut or written anew by another program while the engine reads it: every read of a
// page the file no longer holds is the damaged-file error (-20), never a signal that ends the
// process, whether the page comes from the view of the file or from a read of the system; the
// engine reads the file whole again once it is whole. Loads for reading and for writing run on
// several threads beside a thread, and beside another process, that copies the file over itself
// and cuts it.
#include "tree.h"

#include <zeftest/child.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace vtest;

constexpr int kPageSize = 1024;  // four pages in each page of memory: a cut may end inside one
constexpr int kRecords = 3000;
constexpr int kRecordLength = 120;
constexpr const char* kFileVariable = "VORDA_CHANGED_FILE";

std::string Member(int i) { return "member" + std::to_string(100000 + i); }
// A record whose data page lies three quarters into the file (records saved in key order leave
// each page's lower half in a new page at the end of the file).
const std::string kLateMember = Member(kRecords * 3 / 4);

// The layout of StoreFile, made anew for each thread's handles.
vdd_databasehandle Layout() { return vdd_createdatabase("store", kPageSize, 0, 1, 3, 20, 0); }

void WriteStore(const std::string& file) {
    StoreFile store(file, kPageSize);
    ASSERT_EQ(store.created(), 0);
    ASSERT_EQ(vdbeginquickupdate(store.fh()), 0);
    for (int i = 0; i < kRecords; ++i) {
        vdrecord rec = MakeRecord(store.fh(), "clA", Member(i).c_str(), kRecordLength, i);
        ASSERT_EQ(vdsaverec(store.fh(), rec), 0);
        vdreleaserec(rec);
    }
    ASSERT_EQ(vdendquick(store.fh()), 0);
}

// A load as a project is opened: the file opened for reading, every record walked in a read batch
// with its text read; or opened for writing, its in-use mark set and every record walked in an
// update batch. The records seen, and the engine's error when the walk stopped on one (or the
// update's end failed).
struct Load {
    int records = 0;
    int16_t error = 0;
};

Load LoadAll(vdd_databasehandle db, const std::string& file, bool forWriting = false) {
    Load load;
    vdfilehandle fh = vdd_initfile(db, file.c_str(), 0, 0);
    if (fh < 0) return Load{0, fh};
    load.error = forWriting ? vdbeginquickupdate(fh) : vdbeginquickread(fh);
    if (load.error == 0 && forWriting) {
        const int16_t inUse = 1;
        load.error = vdsaveatt(fh, "clA", Member(0).c_str(), 1102, &inUse, 1);
    }
    if (load.error == 0) {
        char text[kRecordLength];
        for (vdrecord rec = vdfirstrec(fh); rec; rec = vdnextrec(fh, nullptr)) {
            vdcopyatt(fh, rec, 1501, nullptr, text, sizeof text);
            ++load.records;
            vdreleaserec(rec);
        }
        load.error = vdgetlasterror(fh);
        const int16_t ended = vdendquick(fh);
        if (load.error == 0) load.error = ended;
    }
    vdreleasefile(fh);
    return load;
}

// A load saw the whole file, or stopped with an error of the engine: a file being written anew
// reads as missing (-1, cut inside its header, or a write-back into it failed) or damaged (-20).
// A load for writing and the other program write the same file with nothing to keep them apart,
// so what such a load walks is only known to end.
void ExpectWholeOrRefused(const Load& load, bool forWriting) {
    if (load.error == 0) {
        if (!forWriting) {
            EXPECT_EQ(load.records, kRecords);
        }
    } else {
        EXPECT_TRUE(load.error == VDERR_IO || load.error == VDERR_DATAFILE) << load.error;
    }
}

// Another program's writes, as a copy over the file and an upload do them: the file cut to
// nothing and written again in pieces, or cut at some length and completed again.
class Rewriter {
public:
    explicit Rewriter(const std::string& file) : file_(file), bytes_(ReadBytes(file)) {}
    void Once() {
        const int fd = open(file_.c_str(), O_WRONLY | (round_ % 2 ? 0 : O_TRUNC));
        ASSERT_GE(fd, 0);
        size_t at = 0;
        if (round_ % 2) {
            at = bytes_.size() * ((round_ / 2) % 8) / 8;
            ASSERT_EQ(ftruncate(fd, static_cast<off_t>(at)), 0);
        }
        for (; at < bytes_.size(); at += 4096) {
            const size_t n = std::min<size_t>(4096, bytes_.size() - at);
            ASSERT_EQ(pwrite(fd, bytes_.data() + at, n, static_cast<off_t>(at)), static_cast<ssize_t>(n));
        }
        close(fd);
        ++round_;
    }

private:
    std::string file_;
    std::vector<uint8_t> bytes_;
    int round_ = 0;
};

// Loads on `threads` threads, `loads` each, checking each; every third thread loads for writing.
// Returns how many loads stopped on an error.
int LoadOnThreads(const std::string& file, int threads, int loads) {
    std::atomic<int> refused{0};
    std::vector<std::thread> loaders;
    for (int t = 0; t < threads; ++t)
        loaders.emplace_back([&, t] {
            const bool forWriting = t % 3 == 2;
            vdd_databasehandle db = Layout();
            for (int i = 0; i < loads; ++i) {
                const Load load = LoadAll(db, file, forWriting);
                ExpectWholeOrRefused(load, forWriting);
                if (load.error != 0) ++refused;
            }
            vdd_releasedatabase(db);
        });
    for (std::thread& loader : loaders) loader.join();
    return refused;
}

class ChangedFileTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        vdsetwarningmode(0);
        file_ = Path("store.db");
        WriteStore(file_);
        bytes_ = ReadBytes(file_);
        db_ = Layout();
    }
    void TearDown() override {
        vdd_releasedatabase(db_);
        EngineTest::TearDown();
    }

    std::string file_;
    std::vector<uint8_t> bytes_;
    vdd_databasehandle db_ = -1;
};

TEST_F(ChangedFileTest, WholeFileLoads) {
    const Load load = LoadAll(db_, file_);
    EXPECT_EQ(load.records, kRecords);
    EXPECT_GT(bytes_.size(), 100u * kPageSize) << "enough pages that the file is mapped";
}

// The file is cut in the middle of a read batch, once the batch reads it through a view (and,
// cut to less than a page of memory, once there is nothing left to map): the reads of missing
// pages give -20, the batch ends, and once the file is whole again it reads whole.
TEST_F(ChangedFileTest, FileCutUnderAReadBatchIsDamagedNotASignal) {
    const size_t page = static_cast<size_t>(kPageSize);
    for (size_t length : {size_t(0), page / 2, 3 * page, bytes_.size() / 2}) {
        SCOPED_TRACE(length);
        vdfilehandle fh = vdd_initfile(db_, file_.c_str(), 0, 0);
        ASSERT_GE(fh, 0);
        ASSERT_EQ(vdbeginquickread(fh), 0);
        int seen = 0;
        vdrecord rec = vdfirstrec(fh);
        for (; rec && seen < kRecords / 10; ++seen) {
            vdreleaserec(rec);
            rec = vdnextrec(fh, nullptr);
        }
        ASSERT_NE(rec, nullptr);
        vdreleaserec(rec);
        ASSERT_EQ(truncate(file_.c_str(), static_cast<off_t>(length)), 0);
        // Ahead in key order, and back to the start: pages in the view and pages not yet read.
        for (rec = vdnextrec(fh, nullptr); rec; rec = vdnextrec(fh, nullptr), ++seen) vdreleaserec(rec);
        EXPECT_EQ(vdgetlasterror(fh), VDERR_DATAFILE);
        EXPECT_LT(seen, kRecords);
        EXPECT_EQ(vdfindrec(fh, "clA", kLateMember.c_str(), 0), nullptr);
        EXPECT_EQ(vdgetlasterror(fh), VDERR_DATAFILE);
        EXPECT_EQ(vdendquick(fh), 0);
        EXPECT_LT(vdbeginquickread(fh), 0) << "a cut file is refused at the next open";
        vdreleasefile(fh);
        WriteBytes(file_, bytes_);
        EXPECT_EQ(LoadAll(db_, file_).records, kRecords);
    }
}

// A short read of a page the header counts is the same damaged file. The handle has checked the
// file at an open before, so the next open reads only the root page, and the few pages a look-up
// reads after it come through the system, not through a view.
TEST_F(ChangedFileTest, PageCutBeforeTheViewIsDamaged) {
    vdfilehandle fh = vdd_initfile(db_, file_.c_str(), 0, 0);
    ASSERT_GE(fh, 0);
    ASSERT_EQ(vdbeginquickread(fh), 0);
    ASSERT_EQ(vdendquick(fh), 0);
    ASSERT_EQ(vdbeginquickread(fh), 0);
    ASSERT_EQ(truncate(file_.c_str(), 4 * kPageSize), 0);
    EXPECT_EQ(vdfindrec(fh, "clA", kLateMember.c_str(), 0), nullptr);
    EXPECT_EQ(vdgetlasterror(fh), VDERR_DATAFILE);
    vdendquick(fh);
    vdreleasefile(fh);
}

// The engine's lock over its handle tables is on, as the business logic turns it on for the
// web link's threads; it is process-wide and one-way, so the test runs in a child process.
TEST_F(ChangedFileTest, ThreadLoadsBesideAThreadRewritingTheFile) {
    if (!zeftest::InTestChild()) {
        ASSERT_EQ(zeftest::RunThisTestInChild(), 0);
        return;
    }
    vdenablethreadcheck();
    std::atomic<bool> done{false};
    int rewrites = 0;
    std::thread writer([&] {
        Rewriter rewriter(file_);
        while (!done) {
            rewriter.Once();
            ++rewrites;
        }
    });
    const int refused = LoadOnThreads(file_, 3, 100);
    done = true;
    writer.join();
    RecordProperty("refused", refused);
    RecordProperty("rewrites", rewrites);
    EXPECT_EQ(LoadAll(db_, file_).records, kRecords);
}

// The loads run in a child process (a web server's host) while this one rewrites the file; the
// child must end on its own with every load checked.
TEST_F(ChangedFileTest, ThreadLoadsBesideAProcessRewritingTheFile) {
    if (const char* file = std::getenv(kFileVariable)) {
        vdenablethreadcheck();
        const int refused = LoadOnThreads(file, 3, 100);
        RecordProperty("refused", refused);
        return;
    }
    std::atomic<bool> done{false};
    int status = -1;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::thread host([&] {
        status = zeftest::RunSelf({std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name(),
                                   "--gtest_brief=1"},
                                  {std::string(kFileVariable) + "=" + file_});
        done = true;
    });
    Rewriter rewriter(file_);
    while (!done) rewriter.Once();
    host.join();
    EXPECT_EQ(status, 0) << "the loading process lived and found every load whole or refused";
    EXPECT_EQ(LoadAll(db_, file_).records, kRecords);
}

}  // namespace

