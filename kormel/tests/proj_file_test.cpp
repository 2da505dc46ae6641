// Project files: a project of several pages and parts with attributes of every type saved and
// found again in a fresh project; the in-use mark on disk, also as another process sees it, and
// counted only while its holder lives; saves in place while others read the file; saves that
// fail half-way, or are killed at any moment, leave the old file or the new one whole; damaged
// files are refused.
#include "proj_test_support.h"

#include "PProj/internal/SaveStepSeam.h"

#include <winport.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using projtest::Project;
using projtest::ProjTest;

#pragma pack(push, 1)
struct AirSide {
    int16_t su, si, eu, ei;
};
#pragma pack(pop)

// Fills a project: the project record, three pages with parts of several classes and one
// attribute of every type, an accessory link and a case.
void Fill(int h) {
    ASSERT_EQ(0, Proj_SetStringAtt(h, 0, 1501, "Office block"));
    ASSERT_EQ(0, Proj_SetIntAtt(h, 0, 1210, 1512));
    ASSERT_EQ(0, Proj_SetStringAtt(h, 0, 1600, "TKL-160"));
    for (int k = 1; k <= 3; ++k) {
        const int page = Proj_CreatePage(h, true, k * 2000000);
        ASSERT_EQ(k * 2000000, page);
        ASSERT_EQ(0, Proj_SetStringAtt(h, -1, 1501, ("Room " + std::to_string(k)).c_str()));
        ASSERT_EQ(0, Proj_SetFloatAtt(h, -1, 1404, 4.5 * k));
        for (const char* cls : {"PDS", "PDE", "POB"}) {
            const int part = Proj_CreatePart(h, cls, -1, 0);
            ASSERT_GT(part, page);
            ASSERT_EQ(0, Proj_SetIntAtt(h, part, 1028, -3));           // 8-bit
            ASSERT_EQ(0, Proj_SetIntAtt(h, part, 1100, 210 + k));      // 16-bit
            ASSERT_EQ(0, Proj_SetIntAtt(h, part, 1239, part));         // 32-bit
            ASSERT_EQ(0, Proj_SetFloatAtt(h, part, 1305, 0.5 * k));    // float
            ASSERT_EQ(0, Proj_SetFloatAtt(h, part, 1415, 1.0 / 3.0));  // double
            ASSERT_EQ(0, Proj_SetStringAtt(h, part, 1508, cls));       // text
            AirSide side = {1, static_cast<int16_t>(k), 0, 0};
            ASSERT_EQ(0, Proj_SetAtt(h, part, 7702, 1, &side));        // user type
            const double sizes[3] = {100, 200, 300.5};
            ASSERT_EQ(0, Proj_SetFloatAtt_Vector(h, part, 1404, 3, sizes));
        }
        ASSERT_EQ(0, Proj_SetIntAtt(h, page + 2, 1203, page + 1));
        ASSERT_EQ(0, Proj_MarkAccess(h, -1, "ED"));
    }
}

void Check(int h) {
    EXPECT_STREQ("Office block", Proj_GetStringAtt(h, 0, 1501, ""));
    EXPECT_EQ(1512, Proj_GetIntAtt(h, 0, 1210, 0));
    EXPECT_STREQ("TKL-160", Proj_GetStringAtt(h, 0, 1600, ""));
    PROJ_HLIST pages;
    ASSERT_EQ(3, Proj_GetPages(h, &pages));
    for (int k = 1; k <= 3; ++k) {
        const int page = pages[k - 1];
        ASSERT_EQ(k * 2000000, page);
        EXPECT_EQ("Room " + std::to_string(k), Proj_GetStringAtt(h, page, 1501, ""));
        EXPECT_EQ(4.5 * k, Proj_GetFloatAtt(h, page, 1404, 0));
        PROJ_HLIST parts;
        ASSERT_EQ(3, Proj_GetParts(h, &parts, page));
        const char* classes[] = {"PDS", "PDE", "POB"};
        for (int i = 0; i < 3; ++i) {
            const int part = parts[i];
            EXPECT_EQ(page + 1 + i, part);
            char cls[4] = {};
            EXPECT_EQ(1, Proj_GetClass(h, part, cls));
            EXPECT_STREQ(classes[i], cls);
            EXPECT_EQ(-3, Proj_GetIntAtt(h, part, 1028, 0));
            EXPECT_EQ(210 + k, Proj_GetIntAtt(h, part, 1100, 0));
            EXPECT_EQ(part, Proj_GetIntAtt(h, part, 1239, 0));
            EXPECT_EQ(0.5 * k, Proj_GetFloatAtt(h, part, 1305, 0));
            EXPECT_EQ(1.0 / 3.0, Proj_GetFloatAtt(h, part, 1415, 0));
            EXPECT_STREQ(classes[i], Proj_GetStringAtt(h, part, 1508, ""));
            AirSide side = {};
            ASSERT_NE(nullptr, Proj_GetAtt(h, part, 7702, nullptr, &side, sizeof side));
            EXPECT_EQ(k, side.si);
            double sizes[3] = {};
            EXPECT_EQ(3, Proj_GetFloatAtt_Vector(h, part, 1404, 3, sizes));
            EXPECT_EQ(300.5, sizes[2]);
        }
        EXPECT_EQ(1, Proj_IsAccessory(h, page + 2));
        EXPECT_EQ(0, Proj_CmpAccess(h, page, "ED", page, "ED"));
    }
}

std::vector<std::string> FolderEntries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ProjTest, SavedProjectIsFoundAgainInAFreshProject) {
    const std::string file = dir_.file("office.ktp");
    {
        Project p;
        Fill(p);
        ASSERT_EQ(0, Proj_SaveAsFile(p, file.c_str()));
        EXPECT_EQ(PROJ_MODE_RDWR, Proj_GetFileOpenMode(p));
        EXPECT_EQ(winport::NativePath(Proj_GetFileName(p)), file);
    }
    Project q;
    ASSERT_EQ(0, Proj_OpenFile(q, file.c_str(), PROJ_MODE_READ));
    Check(q);
    // Saved again and reopened, nothing is lost either.
    const std::string copy = dir_.file("copy.ktp");
    ASSERT_EQ(0, Proj_SaveAsFile(q, copy.c_str()));
    Project r;
    ASSERT_EQ(0, Proj_OpenFile(r, copy.c_str(), PROJ_MODE_RDWR));
    Check(r);
    EXPECT_EQ((std::vector<std::string>{"copy.ktp", "office.ktp"}), FolderEntries(dir_.path()));
}

TEST_F(ProjTest, InUseMarkFollowsTheOpenMode) {
    const std::string a = dir_.file("a.ktp"), b = dir_.file("b.ktp");
    Project p, observer;
    ASSERT_EQ(0, Proj_SaveAsFile(p, a.c_str()));  // a new file is saved in use
    EXPECT_EQ(1, Proj_FileInUse(observer, a.c_str()));
    ASSERT_EQ(0, Proj_SaveAsFile(p, b.c_str()));  // saving under another name releases a
    EXPECT_EQ(0, Proj_FileInUse(observer, a.c_str()));
    EXPECT_EQ(1, Proj_FileInUse(observer, b.c_str()));
    ASSERT_EQ(0, Proj_CloseFile(p, false));
    EXPECT_EQ(0, Proj_FileInUse(observer, b.c_str()));
    EXPECT_EQ(-2000, Proj_GetFileOpenMode(p));
    EXPECT_STREQ("", Proj_GetFileName(p));

    // Opened for writing: marked on disk; opening another file releases it.
    ASSERT_EQ(0, Proj_OpenFile(p, a.c_str(), PROJ_MODE_RDWR));
    EXPECT_EQ(1, Proj_FileInUse(observer, a.c_str()));
    EXPECT_EQ(1, Proj_GetIntAtt(p, 0, 1102, 0));
    ASSERT_EQ(0, Proj_OpenFile(p, b.c_str(), PROJ_MODE_READ));
    EXPECT_EQ(0, Proj_FileInUse(observer, a.c_str()));
    EXPECT_EQ(0, Proj_FileInUse(observer, b.c_str()));
    EXPECT_EQ(PROJ_ERR_READONLY, Proj_SaveFile(p));
    // Saved under a new name, a file opened for reading becomes the one held for writing.
    const std::string c = dir_.file("c.ktp");
    ASSERT_EQ(0, Proj_SaveAsFile(p, c.c_str()));
    EXPECT_EQ(PROJ_MODE_RDWR, Proj_GetFileOpenMode(p));
    EXPECT_EQ(1, Proj_FileInUse(observer, c.c_str()));
    EXPECT_EQ(0, Proj_FileInUse(observer, b.c_str()));
    ASSERT_EQ(0, Proj_OpenFile(observer, a.c_str(), PROJ_MODE_RDWR));
    // A file held by another is left marked when read.
    ASSERT_EQ(0, Proj_OpenFile(p, a.c_str(), PROJ_MODE_READ));
    ASSERT_EQ(0, Proj_CloseFile(p, false));
    EXPECT_EQ(1, Proj_FileInUse(p, a.c_str()));
    // Releasing the project that holds it clears the mark.
    ASSERT_EQ(0, Proj_ReleaseDb(observer.h));
    EXPECT_EQ(0, Proj_FileInUse(p, a.c_str()));

    EXPECT_EQ(PROJ_ERR_OPENMODE, Proj_OpenFile(p, a.c_str(), 0x12345678));
    EXPECT_EQ(PROJ_ERR_FILENOTFOUND, Proj_OpenFile(p, dir_.file("none.ktp").c_str(), PROJ_MODE_READ));
    EXPECT_EQ(PROJ_ERR_FILENOTFOUND, Proj_FileInUse(p, dir_.file("none.ktp").c_str()));
    EXPECT_EQ(PROJ_ERR_NOFILENAME, Proj_SaveAsFile(p, nullptr));
    EXPECT_EQ(PROJ_ERR_NOFILE, Proj_SaveFile(p));
}

// Runs fn in a child process and gives its exit status. The child ends with _exit, so the
// projects it inherited are never released (and never touch the parent's files).
template <class Fn>
int InChild(Fn fn) {
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) _exit(fn());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(ProjTest, AnotherProcessSeesTheInUseMark) {
    const std::string file = dir_.file("shared.ktp");
    Project p;
    ASSERT_EQ(0, Proj_SaveAsFile(p, file.c_str()));
    auto probe = [&] {
        int h = 0;
        if (Proj_CreateDb(&h, projtest::Dictionary().c_str(), 0) != 0) return 100;
        return Proj_FileInUse(h, file.c_str());
    };
    EXPECT_EQ(1, InChild(probe));
    ASSERT_EQ(0, Proj_CloseFile(p, false));
    EXPECT_EQ(0, InChild(probe));
}

// The mark as stored in the file, read through the engine as any reader does.
int StoredMark(const std::string& file) {
    const vdfilehandle fh = vdopendatabase(projtest::Dictionary().c_str(), file.c_str(), 0);
    if (fh < 0) return -1;
    int32_t zero = 0;
    int16_t mark = 0;
    uint16_t count = 0;
    vdbeginquickread(fh);
    vdfindatt(fh, nullptr, &zero, 1102, &count, &mark, sizeof mark);
    vdendquick(fh);
    vdclosedatabase(fh);
    return mark;
}

// A child that holds a project file until it is killed: it opens the file for writing, saves it
// in place (the held file is then a new one) and tells the parent through a pipe.
class HoldingChild {
public:
    explicit HoldingChild(const std::string& file) {
        int ready[2];
        if (pipe(ready) != 0) return;
        fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            int h = 0;
            char done = Proj_CreateDb(&h, projtest::Dictionary().c_str(), 0) == 0 &&
                                Proj_OpenFile(h, file.c_str(), PROJ_MODE_RDWR) == 0 && Proj_SaveFile(h) == 0
                            ? 'y'
                            : 'n';
            if (write(ready[1], &done, 1) != 1) _exit(1);
            for (;;) pause();
        }
        close(ready[1]);
        char done = 0;
        holding_ = read(ready[0], &done, 1) == 1 && done == 'y';
        close(ready[0]);
    }
    ~HoldingChild() { Kill(); }
    bool Holding() const { return holding_; }
    // Ends the child as a crash would: nothing of it runs any more.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool holding_ = false;
};

TEST_F(ProjTest, AMarkCountsOnlyWhileItsHolderLives) {
    const std::string file = dir_.file("held.ktp");
    {
        Project p;
        Fill(p);
        ASSERT_EQ(0, Proj_SaveAsFile(p, file.c_str()));
        ASSERT_EQ(0, Proj_CloseFile(p, false));
    }
    Project observer;
    HoldingChild child(file);
    ASSERT_TRUE(child.Holding());
    EXPECT_EQ(1, Proj_FileInUse(observer, file.c_str()));
    // Killed while holding: the mark stays on disk as it was, but the file reads as free, with a
    // warning that says why.
    child.Kill();
    EXPECT_EQ(1, StoredMark(file));
    {
        plibtest::ReportModes console(LOGMODE_CONSOLE);
        plibtest::Console out;
        EXPECT_EQ(0, Proj_FileInUse(observer, file.c_str()));
        EXPECT_NE(std::string::npos, out.Take().find("marked in use by a program that is no longer running"));
    }
    // Opening it for writing takes it over: held and marked again.
    Project next;
    ASSERT_EQ(0, Proj_OpenFile(next, file.c_str(), PROJ_MODE_RDWR));
    Check(next);
    EXPECT_EQ(1, Proj_FileInUse(observer, file.c_str()));
    ASSERT_EQ(0, Proj_CloseFile(next, false));
    EXPECT_EQ(0, StoredMark(file));
}

TEST_F(ProjTest, OnlyTheLastHolderLettingGoClearsTheMark) {
    const std::string file = dir_.file("two.ktp");
    Project first, second, observer;
    ASSERT_EQ(0, Proj_SaveAsFile(first, file.c_str()));
    // Reopening the file it holds keeps the mark.
    ASSERT_EQ(0, Proj_OpenFile(first, file.c_str(), PROJ_MODE_RDWR));
    EXPECT_EQ(1, StoredMark(file));
    EXPECT_EQ(1, Proj_FileInUse(observer, file.c_str()));
    // A second project that opened it for writing too lets go: the first still holds it.
    ASSERT_EQ(0, Proj_OpenFile(second, file.c_str(), PROJ_MODE_RDWR));
    ASSERT_EQ(0, Proj_CloseFile(second, false));
    EXPECT_EQ(1, StoredMark(file));
    EXPECT_EQ(1, Proj_FileInUse(observer, file.c_str()));
    // Reopened for reading only, it is let go.
    ASSERT_EQ(0, Proj_OpenFile(first, file.c_str(), PROJ_MODE_READ));
    EXPECT_EQ(0, StoredMark(file));
    ASSERT_EQ(0, Proj_OpenFile(first, file.c_str(), PROJ_MODE_RDWR));
    ASSERT_EQ(0, Proj_CloseFile(first, false));
    EXPECT_EQ(0, StoredMark(file));
}

TEST_F(ProjTest, ASaveInPlaceGoesThroughWhileAnotherReadsTheFile) {
    const std::string file = dir_.file("read.ktp");
    Project p, observer;
    ASSERT_EQ(0, Proj_SaveAsFile(p, file.c_str()));
    // Another reader has the file open, as the mark check has it open, while the save renames.
    const vdfilehandle reader = vdopendatabase(projtest::Dictionary().c_str(), file.c_str(), 0);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(0, vdbeginquickread(reader));
    ASSERT_GT(Proj_CreatePage(p, true, 0), 0);
    EXPECT_EQ(0, Proj_SaveFile(p));
    EXPECT_EQ(1, vdgetnrecs(reader));  // the reader goes on with the file it opened
    vdendquick(reader);
    vdclosedatabase(reader);
    EXPECT_EQ(1, Proj_FileInUse(observer, file.c_str()));
    Project q;
    ASSERT_EQ(0, Proj_OpenFile(q, file.c_str(), PROJ_MODE_READ));
    EXPECT_EQ(1, Proj_NPage(q));

    // And while another process checks the mark over and over.
    fflush(nullptr);
    const pid_t checker = fork();
    if (checker == 0) {
        int h = 0;
        if (Proj_CreateDb(&h, projtest::Dictionary().c_str(), 0) != 0) _exit(1);
        for (;;) Proj_FileInUse(h, file.c_str());
    }
    int failed = 0;
    for (int i = 0; i < 40; ++i)
        if (Proj_SaveFile(p) != 0) ++failed;
    kill(checker, SIGKILL);
    waitpid(checker, nullptr, 0);
    EXPECT_EQ(0, failed);
}

// ---- failing saves ----------------------------------------------------------------------------

int failAtStep = 0;
bool FailAt(int step) { return step != failAtStep; }

TEST_F(ProjTest, SaveFailingAtAnyStepLeavesTheOldFileAsItWas) {
    const std::string file = dir_.file("old.ktp");
    Project p;
    Fill(p);
    ASSERT_EQ(0, Proj_SaveAsFile(p, file.c_str()));
    const std::string before = zeftest::ReadWholeFile(file);
    ASSERT_GT(before.size(), 0u);
    ASSERT_GT(Proj_CreatePage(p, true, 0), 0);  // a change that the failed saves must not write

    const int steps[] = {PROJ_SAVESTEP_CREATE, PROJ_SAVESTEP_RECORD, PROJ_SAVESTEP_RECORD + 5,
                         PROJ_SAVESTEP_COMPLETE, PROJ_SAVESTEP_RENAME};
    kormel::proj::SaveStepHook previous = kormel::proj::SetSaveStepHook(FailAt);
    for (int step : steps) {
        failAtStep = step;
        EXPECT_EQ(PROJ_ERR_CREATEFILE, Proj_SaveFile(p)) << step;
        EXPECT_EQ(before, zeftest::ReadWholeFile(file)) << step;
        EXPECT_EQ(std::vector<std::string>{"old.ktp"}, FolderEntries(dir_.path())) << step;
        // Under another name: nothing is created and the old file stays the open, marked one.
        EXPECT_EQ(PROJ_ERR_CREATEFILE, Proj_SaveAsFile(p, dir_.file("new.ktp").c_str())) << step;
        EXPECT_EQ(std::vector<std::string>{"old.ktp"}, FolderEntries(dir_.path())) << step;
        EXPECT_EQ(winport::NativePath(Proj_GetFileName(p)), file);
    }
    // Closing with a save that fails keeps the project open instead of emptying it.
    failAtStep = PROJ_SAVESTEP_RENAME;
    EXPECT_EQ(PROJ_ERR_CREATEFILE, Proj_CloseFile(p, true));
    EXPECT_EQ(4, Proj_NPage(p));
    EXPECT_EQ(winport::NativePath(Proj_GetFileName(p)), file);
    kormel::proj::SetSaveStepHook(previous);
    ASSERT_EQ(0, Proj_SaveFile(p));
    EXPECT_NE(before, zeftest::ReadWholeFile(file));
}

// A project released while one of its calls is in flight (here from inside a save, by the save
// hook) stays alive until that call returns: the save completes and the project goes after it.
int releaseDuringSave = 0;
bool ReleaseDuringSave(int step) {
    if (step == PROJ_SAVESTEP_RECORD && releaseDuringSave) {
        EXPECT_EQ(0, Proj_ReleaseDb(releaseDuringSave));
        releaseDuringSave = 0;
    }
    return true;
}

TEST_F(ProjTest, ASaveCompletesWhenItsProjectIsReleasedMeanwhile) {
    const std::string file = dir_.file("released.ktp");
    Project p;
    Fill(p);
    releaseDuringSave = p;
    kormel::proj::SaveStepHook previous = kormel::proj::SetSaveStepHook(ReleaseDuringSave);
    EXPECT_EQ(0, Proj_SaveAsFile(p, file.c_str()));
    kormel::proj::SetSaveStepHook(previous);
    EXPECT_EQ(0, releaseDuringSave);
    EXPECT_FALSE(Proj_ExistsDb(p));
    // The file is whole, and free: its mark went with the project.
    Project q;
    ASSERT_EQ(0, Proj_FileInUse(q, file.c_str()));
    ASSERT_EQ(0, Proj_OpenFile(q, file.c_str(), PROJ_MODE_READ));
    Check(q);
}

TEST_F(ProjTest, SaveHittingAWriteErrorOnDiskLeavesTheOldFileAsItWas) {
    const std::string file = dir_.file("old.ktp");
    Project p;
    ASSERT_EQ(0, Proj_SaveAsFile(p, file.c_str()));
    const std::string before = zeftest::ReadWholeFile(file);
    // Enough content that the new file outgrows the limit set below.
    std::string big(20000, 'n');
    for (int k = 1; k <= 5; ++k) {
        ASSERT_GT(Proj_CreatePage(p, true, 0), 0);
        ASSERT_EQ(0, Proj_SetStringAtt(p, -1, 1513, big.c_str()));
    }
    // In a child whose files may not grow past the old file's size, writes fail as on a full disk.
    const int result = InChild([&] {
        struct rlimit limit = {static_cast<rlim_t>(before.size()), static_cast<rlim_t>(before.size())};
        signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
        return Proj_SaveFile(p) == PROJ_ERR_CREATEFILE ? 0 : 1;
    });
    EXPECT_EQ(0, result);
    EXPECT_EQ(before, zeftest::ReadWholeFile(file));
    EXPECT_EQ(std::vector<std::string>{"old.ktp"}, FolderEntries(dir_.path()));
}

// ---- saves killed half-way --------------------------------------------------------------------

TEST_F(ProjTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
    const std::string file = dir_.file("saved.ktp");
    Project before, after;
    Fill(before);
    Fill(after);
    ASSERT_GT(Proj_CreatePage(after, true, 0), 0);
    ASSERT_EQ(0, Proj_SetStringAtt(after, -1, 1513, std::string(3000, 'x').c_str()));
    ASSERT_EQ(0, Proj_SaveAsFile(after, file.c_str()));
    const std::string newBytes = zeftest::ReadWholeFile(file);
    ASSERT_EQ(0, Proj_SaveAsFile(before, file.c_str()));
    const std::string oldBytes = zeftest::ReadWholeFile(file);
    ASSERT_NE(oldBytes, newBytes);
    // A child that saves `after` over the file, `saves` times or until it is killed (0); it runs
    // once it has told that it starts.
    auto startSaver = [&](int saves) {
        int started[2];
        if (pipe(started) != 0) return pid_t{-1};
        fflush(nullptr);
        const pid_t saver = fork();
        if (saver == 0) {
            if (write(started[1], "s", 1) != 1) _exit(1);
            for (int i = 0; saves == 0 || i < saves; ++i) Proj_SaveAsFile(after, file.c_str());
            _exit(0);
        }
        close(started[1]);
        char byte = 0;
        if (read(started[0], &byte, 1) != 1) return pid_t{-1};
        close(started[0]);
        return saver;
    };
    // How long a save takes in such a child, so that the kills spread over its first few saves.
    const auto start = std::chrono::steady_clock::now();
    const pid_t timed = startSaver(4);
    ASSERT_GT(timed, 0);
    waitpid(timed, nullptr, 0);
    const long long save =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() / 4;
    ASSERT_EQ(newBytes, zeftest::ReadWholeFile(file));

    std::mt19937 random(1234);
    std::uniform_int_distribution<long long> delay(0, 2 * save);
    int sawOld = 0, sawNew = 0;
    size_t most = 0;
    for (int round = 0; round < 50; ++round) {
        zeftest::WriteWholeFile(file, oldBytes);
        const pid_t saver = startSaver(0);
        ASSERT_GT(saver, 0);
        // Every fourth saver first completes a save, so that new files are seen also on a
        // machine slow enough for every other kill to fall before the first rename.
        for (int waited = 0; round % 4 == 0 && waited < 10000 && plibtest::ReadAll(file) != newBytes; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(saver, SIGKILL);
        waitpid(saver, nullptr, 0);
        const std::string bytes = zeftest::ReadWholeFile(file);
        ASSERT_TRUE(bytes == oldBytes || bytes == newBytes) << "round " << round << ": " << bytes.size() << " bytes";
        (bytes == oldBytes ? sawOld : sawNew)++;
        // The processes whose temporary files (and what the engine made beside them) lie there.
        std::set<std::string> writers;
        for (const std::string& name : FolderEntries(dir_.path()))
            if (name != "saved.ktp") writers.insert(name.substr(0, name.find('-', 5)));
        most = std::max(most, writers.size());
    }
    // Kills fell before and after a rename, and a killed save's temporary files are removed by
    // the next save of that file: those of one process at most lie beside the project.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
    EXPECT_LE(most, 1u);
    ASSERT_EQ(0, Proj_SaveAsFile(before, file.c_str()));
    EXPECT_EQ(std::vector<std::string>{"saved.ktp"}, FolderEntries(dir_.path()));
}

// ---- damaged files ----------------------------------------------------------------------------

TEST_F(ProjTest, DamagedFilesAreRefusedAndTheOpenProjectStays) {
    const std::string good = dir_.file("good.ktp"), bad = dir_.file("bad.ktp");
    {
        Project p;
        Fill(p);
        ASSERT_EQ(0, Proj_SaveAsFile(p, good.c_str()));
        ASSERT_EQ(0, Proj_CloseFile(p, false));
    }
    const std::string bytes = zeftest::ReadWholeFile(good);
    Project p;
    ASSERT_EQ(0, Proj_OpenFile(p, good.c_str(), PROJ_MODE_READ));

    // Truncated anywhere: refused.
    for (size_t length : {size_t{0}, size_t{10}, size_t{100}, bytes.size() / 2, bytes.size() - 1}) {
        zeftest::WriteWholeFile(bad, bytes.substr(0, length));
        EXPECT_EQ(PROJ_ERR_FILENOTFOUND, Proj_OpenFile(p, bad.c_str(), PROJ_MODE_RDWR)) << length;
        EXPECT_EQ(winport::NativePath(Proj_GetFileName(p)), good);
        EXPECT_EQ(3, Proj_NPage(p));
    }
    // Flipped bytes: opened or refused, never a crash; a refusal keeps the open project.
    int refused = 0;
    for (size_t at = 0; at < bytes.size(); at += 61) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
        zeftest::WriteWholeFile(bad, damaged);
        Project q;
        ASSERT_EQ(0, Proj_OpenFile(q, good.c_str(), PROJ_MODE_READ));
        const int result = Proj_OpenFile(q, bad.c_str(), PROJ_MODE_READ);
        if (result != 0) {
            ++refused;
            EXPECT_EQ(PROJ_ERR_FILENOTFOUND, result);
            EXPECT_EQ(3, Proj_NPage(q));
        }
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
