// Crash-safe write-back: a child writing in and outside batches is killed at random moments and
// the file always opens to exactly the records of a completed write-back; a journal left
// behind is rolled back at the next open, or the open is refused while the file cannot be
// written; a save that fails part way is taken back; an index that disagrees with its header
// is refused at open.
#include "tree.h"

#include <map>
#include <random>
#include <utility>

#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

using namespace vtest;

// The records of a file as (member -> record bytes), walked in key order; "error" set when the
// walk ended with an error.
std::map<std::string, std::vector<uint8_t>> Walk(vdfilehandle fh, bool* error) {
    std::map<std::string, std::vector<uint8_t>> records;
    *error = false;
    if (vdbeginquickread(fh) != 0) {
        *error = true;
        return records;
    }
    for (vdrecord rec = vdfirstrec(fh); rec; rec = vdnextrec(fh, nullptr)) {
        std::vector<uint8_t> bytes = RecordBytes(rec);
        records[std::string(reinterpret_cast<const char*>(bytes.data()) + 5, 20)] = bytes;
        vdreleaserec(rec);
    }
    *error = vdgetlasterror(fh) != 0;
    vdendquick(fh);
    return records;
}

std::string Member(int n) {
    char member[21];
    std::snprintf(member, sizeof member, "m%05d", n);
    return std::string(member) + std::string(20 - std::strlen(member), ' ');
}

// One step of the writer: save (length, seed) or delete (length 0) of a member.
struct Step {
    int member, length, seed;
};

// The steps of write-back cycle `cycle`: even cycles are a batch of 24 steps, odd ones a
// single save or delete outside a batch. Lengths up to 400 put some records out of line.
std::vector<Step> CycleSteps(int cycle) {
    std::mt19937 random(static_cast<uint32_t>(cycle) * 7919u + 1);
    std::vector<Step> steps(cycle % 2 ? 1 : 24);
    for (Step& s : steps) {
        s.member = static_cast<int>(random() % 300);
        s.length = random() % 4 == 0 ? 0 : 30 + static_cast<int>(random() % 8 == 0 ? 370 : random() % 120);
        s.seed = static_cast<int>(random() % 1000);
    }
    return steps;
}

// The model: member -> (length, seed) after the steps of cycles up to `cycle` - 1.
using Model = std::map<int, std::pair<int, int>>;
void Apply(Model& model, int cycle) {
    for (const Step& s : CycleSteps(cycle)) {
        if (s.length) model[s.member] = {s.length, s.seed};
        else model.erase(s.member);
    }
}

std::map<std::string, std::vector<uint8_t>> Expected(vdfilehandle fh, const Model& model) {
    std::map<std::string, std::vector<uint8_t>> records;
    for (const auto& [member, what] : model) {
        vdrecord rec = MakeRecord(fh, "clA", Member(member).c_str(), what.first, what.second);
        records[Member(member)] = RecordBytes(rec);
        vdreleaserec(rec);
    }
    return records;
}

// Runs cycles from `first` on, counting each completed one in shared[1], until killed; sets
// shared[0] once it runs.
[[noreturn]] void Writer(const std::string& file, int first, volatile int* shared) {
    shared[0] = 1;
    vdsetwarningmode(0);
    vdd_databasehandle db = vdd_createdatabase("store", 512, 0, 1, 3, 20, 0);
    vdfilehandle fh = vdd_initfile(db, file.c_str(), 0, 0);
    for (int cycle = first; cycle < first + 100000; ++cycle) {
        const std::vector<Step> steps = CycleSteps(cycle);
        const bool batch = steps.size() > 1;
        if (batch && vdbeginquickupdate(fh) != 0) _exit(2);
        for (const Step& s : steps) {
            int16_t result;
            if (s.length) {
                vdrecord rec = MakeRecord(fh, "clA", Member(s.member).c_str(), s.length, s.seed);
                result = vdsaverec(fh, rec);
                vdreleaserec(rec);
            } else {
                result = vddeleterec(fh, "clA", Member(s.member).c_str());
            }
            if (result < 0) _exit(3);
        }
        if (batch && vdendquick(fh) != 0) _exit(4);
        shared[1] = cycle + 1;
    }
    _exit(0);
}

class JournalTest : public EngineTest {};

// A journal with content beside the file (one that a cycle ended is left empty for the next).
bool JournalWaiting(const std::string& file) {
    std::error_code error;
    return std::filesystem::file_size(file + ".vdj", error) > 0 && !error;
}

TEST_F(JournalTest, WriterKilledAtRandomMomentsLeavesACompletedWriteBack) {
    vdsetwarningmode(0);
    // The writer's folder lies in memory when the system has a memory file system: a killed
    // process loses nothing that it handed to the system, so the disk's syncs only slow the test.
    zeftest::TempDir inMemory("vordacrash-", "/dev/shm");
    const std::string file = (inMemory.path().empty() ? dir_ : inMemory.path()) + "/crash.db";
    StoreFile store(file, 512);
    ASSERT_EQ(store.created(), 0);
    auto* shared = static_cast<volatile int*>(
        mmap(nullptr, 2 * sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(shared, MAP_FAILED);

    Model model;  // the state after cycles 0 .. state - 1
    int state = 0;
    std::mt19937 random(2024);
    int kills = 0, midCycle = 0;
    for (int run = 0; run < 100; ++run) {
        shared[0] = 0;
        shared[1] = state;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) Writer(file, state, shared);
        while (!shared[0]) usleep(100);  // the moment counts from the writer's start
        // Every fourth writer first completes a cycle, so that the file moves on also on a
        // slow machine; the others may die as early as in their open and its roll-back.
        for (int waited = 0; run % 4 == 0 && shared[1] == state && waited < 10000; ++waited) usleep(1000);
        usleep(static_cast<useconds_t>(random() % 40000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << WEXITSTATUS(status);
        ++kills;

        // The file is the state of the last cycle counted, or of the one after it when the
        // writer was killed between its write-back and the count.
        const int counted = shared[1];
        while (state < counted) Apply(model, state++);
        store.Reopen();
        bool error = false;
        const auto walked = Walk(store.fh(), &error);
        ASSERT_FALSE(error) << "run " << run;
        if (walked != Expected(store.fh(), model)) {
            Apply(model, state++);
            ASSERT_TRUE(walked == Expected(store.fh(), model))
                << "run " << run << ": " << walked.size() << " records, neither those after cycle " << counted
                << " nor after the one after it";
        } else {
            ++midCycle;
        }
        ASSERT_EQ(CheckTree(store.Bytes()), "") << "run " << run;
        ASSERT_FALSE(JournalWaiting(file)) << "the open rolled the journal back and removed it";
    }
    munmap(const_cast<int*>(shared), 2 * sizeof(int));
    EXPECT_GE(kills, 100);
    EXPECT_GE(state, 25) << "the writer made progress";
    EXPECT_GT(midCycle, 0);
}

// A handle on an existing file of the store layout (3 + 20 characters, 512-byte pages).
struct Existing {
    explicit Existing(const std::string& file) {
        db = vdd_createdatabase("store", 512, 0, 1, 3, 20, 0);
        fh = vdd_initfile(db, file.c_str(), 0, 0);
    }
    ~Existing() {
        vdreleasefile(fh);
        vdd_releasedatabase(db);
    }
    vdd_databasehandle db;
    vdfilehandle fh;
};

int16_t SaveRecords(vdfilehandle fh, int from, int to, int length) {
    for (int i = from; i < to; ++i) {
        vdrecord rec = MakeRecord(fh, "clA", Member(i).c_str(), length, i);
        const int16_t result = vdsaverec(fh, rec);
        vdreleaserec(rec);
        if (result != 0) return result;
    }
    return 0;
}

// A file of `count` records of 80 bytes, and its bytes.
std::vector<uint8_t> MakeStore(const std::string& file, int count) {
    StoreFile store(file, 512);
    vdbeginquickupdate(store.fh());
    EXPECT_EQ(SaveRecords(store.fh(), 0, count, 80), 0);
    EXPECT_EQ(vdendquick(store.fh()), 0);
    return ReadBytes(file);
}

// A writer killed while its batch has pages written in place: the next open rolls them back,
// unless the file cannot be written, when the open is refused and nothing changes.
TEST_F(JournalTest, JournalLeftBehindIsRolledBackAtOpen) {
    const std::string file = Path("left.db");
    const std::vector<uint8_t> before = MakeStore(file, 40);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        vdsetwarningmode(0);
        Existing store(file);
        if (vdbeginquickupdate(store.fh) != 0 || SaveRecords(store.fh, 20, 90, 100) != 0 || vdflush(store.fh) != 0)
            _exit(1);
        const char done = 1;
        if (write(ready[1], &done, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    const std::vector<uint8_t> torn = ReadBytes(file);
    ASSERT_NE(torn, before) << "the batch wrote pages in place";
    ASSERT_TRUE(std::filesystem::exists(file + ".vdj"));

    {
        chmod(file.c_str(), 0444);
        Existing store(file);
        EXPECT_EQ(vdbeginquickread(store.fh), VDERR_IO);
        EXPECT_NE(boxes_.Last().find("rolled back"), std::string::npos) << boxes_.Last();
        EXPECT_EQ(ReadBytes(file), torn) << "nothing changed";
        EXPECT_TRUE(std::filesystem::exists(file + ".vdj"));
        chmod(file.c_str(), 0644);
    }
    Existing store(file);
    ASSERT_EQ(vdbeginquickread(store.fh), 0);
    EXPECT_EQ(vdgetnrecs(store.fh), 40);
    vdendquick(store.fh);
    EXPECT_EQ(ReadBytes(file), before) << "every page as it was, the file cut to its old size";
    EXPECT_FALSE(JournalWaiting(file)) << "the journal emptied";
}

// What a write-back journals by its block's sync mode: a change within one 512-byte sector needs
// no journal (durable, or only whole as the in-use mark asks), a wider one does, and a private
// file (a temporary one) never has one. A journal that a cycle used stays beside the file, empty.
TEST_F(JournalTest, AJournalIsUsedOnlyWhereTheWriteBackNeedsIt) {
    const std::string file = Path("modes.db");
    const std::string journal = file + ".vdj";
    MakeStore(file, 40);
    const struct {
        int16_t mode;
        int length;  // 80 as saved: the text changes within its page; 300 goes out of line
        bool journaled;
    } cases[] = {{VD_SYNC_DURABLE, 80, false}, {VD_SYNC_WHOLE, 80, false}, {VD_SYNC_DURABLE, 300, true},
                 {VD_SYNC_WHOLE, 300, true},   {VD_SYNC_PRIVATE, 300, false}};
    int member = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", length " + std::to_string(c.length));
        std::filesystem::remove(journal);
        std::vector<uint8_t> saved;
        {
            Existing store(file);
            ASSERT_EQ(vdsetsyncmode(store.fh, c.mode), 0);
            vdrecord rec = MakeRecord(store.fh, "clA", Member(member).c_str(), c.length, 500 + member);
            saved = RecordBytes(rec);
            EXPECT_EQ(vdsaverec(store.fh, rec), 0);
            vdreleaserec(rec);
        }
        EXPECT_EQ(std::filesystem::exists(journal), c.journaled);
        EXPECT_FALSE(JournalWaiting(file));
        Existing store(file);
        vdrecord found = vdfindrec(store.fh, "clA", Member(member).c_str(), 0);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(RecordBytes(found), saved);
        vdreleaserec(found);
        ++member;
    }
    EXPECT_EQ(vdsetsyncmode(-1, VD_SYNC_WHOLE), VDERR_FILEHANDLE);
}

// A save outside a batch that fails part way (the file cannot grow) after writing chain pages
// over free pages is taken back: the free list and the records are as before the save.
TEST_F(JournalTest, SaveThatFailsPartWayIsTakenBack) {
    const std::string file = Path("full.db");
    MakeStore(file, 40);
    {
        Existing store(file);  // two records out of line, then deleted: their pages are free
        ASSERT_EQ(SaveRecords(store.fh, 100, 102, 600), 0);
        ASSERT_EQ(vddeleterec(store.fh, "clA", Member(100).c_str()), 0);
        ASSERT_EQ(vddeleterec(store.fh, "clA", Member(101).c_str()), 0);
    }
    const std::vector<uint8_t> before = ReadBytes(file);
    ASSERT_EQ(CheckTree(before), "");
    ASSERT_NE(I16(before, 20), -1) << "free pages to reuse";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        vdsetwarningmode(0);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{before.size(), before.size()};
        setrlimit(RLIMIT_FSIZE, &limit);
        Existing store(file);
        _exit(SaveRecords(store.fh, 200, 201, 4000) == VDERR_IO ? 0 : 1);  // a chain of 8 pages
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save failed with -1";
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_FALSE(JournalWaiting(file)) << "the rolled-back cycle's journal is emptied";
}

// A file whose index disagrees with its header (record count, pages counted) is refused at
// open for reading and for update.
TEST_F(JournalTest, IndexThatDisagreesWithItsHeaderIsRefusedAtOpen) {
    vdsetwarningmode(0);
    const std::string file = Path("lies.db");
    const std::vector<uint8_t> good = MakeStore(file, 60);
    int lastData = 0;  // the highest page the index names
    for (int n = 1; n < U16(good, 16); ++n)
        if (good[n * 512] == VD_PAGE_DATA || good[n * 512] == VD_PAGE_INDEX) lastData = n;
    ASSERT_EQ(lastData, U16(good, 16) - 1);
    struct Case {
        const char* what;
        size_t at;
        int change;
        const char* check;  // where the check that finds it lies
    } cases[] = {
        {"record count one more", 22, +1, "keyindex.cpp:"},
        {"record count one less", 22, -1, "keyindex.cpp:"},
        {"a page of the index not counted", 16, -1, "keyindex.cpp:"},
        {"a page size no file has", 10, 0x8000, "datafile.cpp:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        Put16(bytes, c.at, static_cast<uint16_t>(U16(bytes, c.at) + c.change));
        WriteBytes(file, bytes);
        Existing store(file);
        vdsetwarningmode(1);
        EXPECT_EQ(vdbeginquickread(store.fh), VDERR_DATAFILE);
        vdsetwarningmode(0);
        char where[64];
        EXPECT_EQ(vdgetcorruption(store.fh, where, sizeof where), 1);
        EXPECT_EQ(std::string(where).rfind(c.check, 0), 0u) << where;
        EXPECT_NE(boxes_.Last().find(where), std::string::npos) << "the warning names the check: " << boxes_.Last();
        EXPECT_EQ(vdbeginquickupdate(store.fh), VDERR_DATAFILE);
        vdrecord rec = MakeRecord(store.fh, "clA", Member(500).c_str(), 80);
        EXPECT_EQ(vdsaverec(store.fh, rec), VDERR_DATAFILE);
        vdreleaserec(rec);
        EXPECT_EQ(ReadBytes(file), bytes) << "never written";
    }
}

}  // namespace
