// The layer's safe replacement of a file: content and mode of the result, the streaming form,
// refusals that leave the old file and no temporary file, and the removal of the temporary files
// that killed writers left behind.
#include "kernel32_fixture.h"

#include <winport.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class ReplaceFile : public KernelFolder {
protected:
    // The names in the folder other than those given.
    std::vector<std::string> Others(const std::vector<std::string>& known = {}) {
        std::vector<std::string> found;
        for (auto& entry : std::filesystem::directory_iterator(native_)) {
            std::string name = entry.path().filename().string();
            if (std::find(known.begin(), known.end(), name) == known.end()) found.push_back(name);
        }
        return found;
    }
    mode_t ModeOf(const std::string& name) {
        struct stat st;
        return stat(NativePath(name).c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
    // A temporary name of ours for the target, as a writer of that process would have made it.
    std::string TempName(pid_t pid, const std::string& target) {
        return ".zef-" + std::to_string(pid) + "-abcdef-" + target;
    }
};

TEST_F(ReplaceFile, ModeOfTheNewFile) {
    const mode_t saved = umask(027);
    WriteText("kept.txt", "old");
    chmod(NativePath("kept.txt").c_str(), 0640);
    struct Case {
        const char* name;
        int mode;
        mode_t expected;
    } cases[] = {
        {"new.txt", winport::kKeepFileMode, 0640},  // 0666 less the umask
        {"kept.txt", winport::kKeepFileMode, 0640},
        {"given.txt", 0604, 0604},  // exactly as given, the umask not applied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(winport::ReplaceFileContents(Path(c.name), std::string("content"), c.mode), 0);
        EXPECT_EQ(ReadText(c.name), "content");
        EXPECT_EQ(ModeOf(c.name), c.expected);
    }
    umask(saved);
    EXPECT_EQ(Others({"new.txt", "kept.txt", "given.txt"}), std::vector<std::string>{});
    EXPECT_EQ(winport::FileModeOf(Path("given.txt")), 0604);
    EXPECT_EQ(winport::FileModeOf(Path("none.txt")), winport::kKeepFileMode);
}

TEST_F(ReplaceFile, StreamingFormReplacesOnlyOnCommit) {
    WriteText("target.txt", "old");
    {
        winport::AtomicFile file(NativePath("target.txt"));
        EXPECT_TRUE(file.Write("new ", 4));
        EXPECT_TRUE(file.Write("content", 7));
        // Until the commit the old file is whole, and the temporary file says whose it is.
        EXPECT_EQ(ReadText("target.txt"), "old");
        std::vector<std::string> temps = Others({"target.txt"});
        ASSERT_EQ(temps.size(), 1u);
        EXPECT_EQ(temps[0].rfind(".zef-" + std::to_string(getpid()) + "-", 0), 0u) << temps[0];
        EXPECT_EQ(file.Commit(), 0);
    }
    EXPECT_EQ(ReadText("target.txt"), "new content");
    {
        winport::AtomicFile dropped(Path("target.txt"));
        EXPECT_TRUE(dropped.Write("lost", 4));
    }
    {
        // What its writer made beside it by its name (a database engine's journal) goes too.
        winport::AtomicFile discarded(Path("target.txt"));
        EXPECT_TRUE(discarded.Write("lost", 4));
        const std::string journal = discarded.TemporaryPath() + ".vdj";
        zeftest::WriteWholeFile(journal, "journal");
        zeftest::WriteWholeFile(NativePath("target.txt.vdj"), "the target's own");
        discarded.Discard();
        EXPECT_FALSE(std::filesystem::exists(journal));
        EXPECT_EQ(ReadText("target.txt.vdj"), "the target's own");
        std::filesystem::remove(NativePath("target.txt.vdj"));
        EXPECT_NE(discarded.Commit(), 0);
    }
    {
        winport::AtomicFile onlyNew(Path("target.txt"));
        EXPECT_TRUE(onlyNew.Write("lost", 4));
        EXPECT_EQ(onlyNew.Commit(false), EEXIST);
    }
    EXPECT_EQ(ReadText("target.txt"), "new content");
    {
        // Without its syncs (for a file made again when lost) the replacement is the same to readers.
        winport::AtomicFile unsynced(Path("target.txt"));
        unsynced.SetSynced(false);
        EXPECT_TRUE(unsynced.Write("unsynced", 8));
        EXPECT_EQ(ReadText("target.txt"), "new content");
        EXPECT_EQ(unsynced.Commit(), 0);
    }
    EXPECT_EQ(ReadText("target.txt"), "unsynced");
    EXPECT_EQ(Others({"target.txt"}), std::vector<std::string>{});
}

TEST_F(ReplaceFile, RefusalsLeaveTheOldFileAndNoTemporaryFile) {
    WriteText("readonly.txt", "old");
    chmod(NativePath("readonly.txt").c_str(), 0444);
    std::filesystem::create_directory(NativePath("folder"));
    EXPECT_EQ(winport::ReplaceFileContents(Path("missing\\file.txt"), std::string("x")), ENOENT);
    EXPECT_EQ(winport::ReplaceFileContents(Path("readonly.txt"), std::string("x")), EACCES);
    EXPECT_EQ(ReadText("readonly.txt"), "old");
    EXPECT_NE(winport::ReplaceFileContents(Path("folder"), std::string("x")), 0);

    // A file held open without delete sharing is not replaced; with delete sharing it is.
    WriteText("held.txt", "old");
    HANDLE h = CreateFileA(Path("held.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(winport::ReplaceFileContents(Path("held.txt"), std::string("new")), EBUSY);
    CloseHandle(h);
    EXPECT_EQ(ReadText("held.txt"), "old");
    h = CreateFileA(Path("held.txt").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(winport::ReplaceFileContents(Path("held.txt"), std::string("new")), 0);
    CloseHandle(h);
    EXPECT_EQ(ReadText("held.txt"), "new");
    EXPECT_EQ(Others({"readonly.txt", "folder", "held.txt"}), std::vector<std::string>{});
}

TEST_F(ReplaceFile, KilledWritersLeftoversAreRemovedByTheNextReplacement) {
    // Writers killed before their rename, each leaving its partial copy.
    std::vector<std::string> leftovers;
    for (int i = 0; i < 3; ++i) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            winport::AtomicFile file(NativePath("project.dat"));
            file.Write("partial", 7);
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    // Each writer already removed the copy of the one killed before it: they never pile up.
    ASSERT_EQ(Others().size(), 1u);
    // What is not a dead writer's copy of this file stays: a live process's (process 1 always
    // lives), one for another file, and names that only look like ours.
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    const std::vector<std::string> kept = {TempName(1, "project.dat"), TempName(dead, "other.dat"),
                                           TempName(dead, "project.data"), ".zef-x-abcdef-project.dat",
                                           ".zef-" + std::to_string(dead) + "-project.dat"};
    for (const std::string& name : kept) WriteText(name, "not to be removed");
    // A file that the dead writer made beside its copy (a database engine's journal) goes too.
    WriteText(TempName(dead, "project.dat") + ".vdj", "journal");

    EXPECT_EQ(winport::ReplaceFileContents(Path("project.dat"), std::string("whole")), 0);
    EXPECT_EQ(ReadText("project.dat"), "whole");
    std::vector<std::string> known = kept;
    known.push_back("project.dat");
    EXPECT_EQ(Others(known), std::vector<std::string>{});
    for (const std::string& name : kept) EXPECT_EQ(ReadText(name), "not to be removed") << name;
}

}  // namespace
