// Files and folders by name: copy, move, delete, attributes, folders, searches, temporary
// names, the file search path, full path names and file mappings.
#include "kernel32_fixture.h"

#include <winport.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <cstring>
#include <fstream>
#include <vector>

using FileOps = KernelFolder;

// Runs the Windows file calls on files in the fixture's folder and checks the return value, the
// error code and what is left on disk. Path gives a name in the form those calls take, while
// NativePath serves the host's own calls. The steps within a test build on each other, so their
// order matters, and GetLastError is read right after the call it belongs to. CutView adds an open
// file and a view of it, which its tests shorten from outside to see how copies from the view
// fail.
TEST_F(FileOps, CopyMoveDelete) {
    WriteText("a.txt", "alpha");
    WriteText("b.txt", "beta");
    // TRUE means fail if the target exists, so b.txt must keep its text.
    EXPECT_FALSE(CopyFileA(Path("a.txt").c_str(), Path("b.txt").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadText("b.txt"), "beta");
    EXPECT_TRUE(CopyFileA(Path("a.txt").c_str(), Path("b.txt").c_str(), FALSE));
    EXPECT_EQ(ReadText("b.txt"), "alpha");
    EXPECT_TRUE(CopyFileA(Path("a.txt").c_str(), Path("c.txt").c_str(), TRUE));
    EXPECT_EQ(ReadText("c.txt"), "alpha");
    // Opening the target for writing would empty the source, so the call has to notice that both
    // are the same file; the text is checked afterwards.
    EXPECT_FALSE(CopyFileA(Path("a.txt").c_str(), Path("a.txt").c_str(), FALSE)) << "a copy onto itself";
    EXPECT_EQ(ReadText("a.txt"), "alpha");
    EXPECT_FALSE(CopyFileA(Path("none.txt").c_str(), Path("d.txt").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

    WriteText("m.txt", "moved");
    EXPECT_FALSE(MoveFileA(Path("m.txt").c_str(), Path("a.txt").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    // Only the replace flag lets a move take over an existing name; the plain move above was
    // refused.
    EXPECT_TRUE(MoveFileExA(Path("m.txt").c_str(), Path("a.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadText("a.txt"), "moved");
    // Asking for attributes serves as the test that the old name is gone.
    EXPECT_EQ(GetFileAttributesA(Path("m.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(MoveFileA(Path("a.txt").c_str(), Path("n.txt").c_str()));
    EXPECT_EQ(ReadText("n.txt"), "moved");

    // Read-only files are neither deleted nor replaced.
    ASSERT_TRUE(SetFileAttributesA(Path("n.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesA(Path("n.txt").c_str()), DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_FALSE(DeleteFileA(Path("n.txt").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    EXPECT_FALSE(MoveFileExA(Path("b.txt").c_str(), Path("n.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(CopyFileA(Path("b.txt").c_str(), Path("n.txt").c_str(), FALSE));
    // FILE_ATTRIBUTE_NORMAL clears the read-only bit, yet the file then reports the archive bit,
    // as ordinary files do here. Without this step the deletion below would be refused.
    ASSERT_TRUE(SetFileAttributesA(Path("n.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesA(Path("n.txt").c_str()), DWORD(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_TRUE(DeleteFileA(Path("n.txt").c_str()));
    EXPECT_FALSE(DeleteFileA(Path("n.txt").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    // A missing folder on the way gives a different error from a missing file in an existing
    // folder.
    EXPECT_FALSE(DeleteFileA(Path("no\\n.txt").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
}

TEST_F(FileOps, Folders) {
    EXPECT_TRUE(CreateDirectoryA(Path("sub").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(Path("sub").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    // Only the last part of a path is made; the missing x is not created along the way.
    EXPECT_FALSE(CreateDirectoryA(Path("x\\y").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesA(Path("sub").c_str()), DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_FALSE(DeleteFileA(Path("sub").c_str()));
    // A file inside makes the removal below fail, and later shows that contents move with their
    // folder.
    WriteText("sub\\f.txt", "f");
    EXPECT_FALSE(RemoveDirectoryA(Path("sub").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIR_NOT_EMPTY);
    EXPECT_TRUE(MoveFileA(Path("sub").c_str(), Path("moved").c_str())) << "folders move too";
    EXPECT_TRUE(DeleteFileA(Path("moved\\f.txt").c_str()));
    EXPECT_TRUE(RemoveDirectoryA(Path("moved").c_str()));

    // Current folder and full path names in backslash form.
    char saved[MAX_PATH], current[MAX_PATH];
    // The current folder belongs to the whole process, so it is saved here and put back at the
    // end; later tests would otherwise run inside this test's folder.
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, saved), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.c_str()));
    ASSERT_EQ(GetCurrentDirectoryA(MAX_PATH, current), DWORD(folder_.size()));
    EXPECT_EQ(std::string(current), folder_);
    char full[MAX_PATH];
    LPSTR part = nullptr;
    // The name is worked out as text: "a\.." cancels out and "." is dropped, though this test
    // makes neither a nor b. The pointer returned in part points at the last component inside
    // full.
    DWORD n = GetFullPathNameA("a\\..\\b\\.\\c.txt", MAX_PATH, full, &part);
    EXPECT_EQ(std::string(full), folder_ + "\\b\\c.txt");
    // "\b\c.txt" adds 8 characters, and on success the terminating null is not counted.
    EXPECT_EQ(n, DWORD(folder_.size() + 8));
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part, "c.txt");
    // When the buffer is too small the result does count the null: 6 characters of "\c.txt" and 1
    // more make 7.
    EXPECT_EQ(GetFullPathNameA("c.txt", 3, full, nullptr), DWORD(folder_.size() + 7)) << "the size needed";
    EXPECT_FALSE(SetCurrentDirectoryA(Path("missing").c_str()));
    ASSERT_TRUE(SetCurrentDirectoryA(saved));
}

TEST_F(FileOps, FindPatterns) {
    for (const char* name : {"a.txt", "b.txt", "ab.dat", "readme", "x.tx"}) WriteText(name, "1234");
    ASSERT_TRUE(CreateDirectoryA(Path("dir").c_str(), nullptr));

    // Returns the names in the order the search gives them, or an empty list if nothing matches. A
    // search must end with ERROR_NO_MORE_FILES, which tells its normal end from a failure.
    auto find = [&](const std::string& pattern) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA(Path(pattern).c_str(), &data);
        if (h == INVALID_HANDLE_VALUE) return names;
        // The first call has already filled in a match, so it is stored before the next one is
        // asked for.
        do names.push_back(data.cFileName);
        while (FindNextFileA(h, &data));
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(h));
        return names;
    };
    using V = std::vector<std::string>;
    // "*.*" also takes names without a dot, such as "readme" and "dir". The expected list is in
    // sorted order, with the two dot entries first.
    EXPECT_EQ(find("*.*"), (V{".", "..", "a.txt", "ab.dat", "b.txt", "dir", "readme", "x.tx"}));
    EXPECT_EQ(find("*"), find("*.*"));
    EXPECT_EQ(find("*.txt"), (V{"a.txt", "b.txt"}));
    // A "?" at the end may stand for no character, which is why "x.tx" matches too.
    EXPECT_EQ(find("?.tx?"), (V{"a.txt", "b.txt", "x.tx"}));
    EXPECT_EQ(find("a*"), (V{"a.txt", "ab.dat"}));
    EXPECT_EQ(find("*e*"), (V{"readme"}));
    EXPECT_EQ(find("readme"), (V{"readme"}));
    EXPECT_EQ(find("A.TXT"), V{}) << "names match with their case";

    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(Path("ab.dat").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 4u);
    EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_ARCHIVE));
    // The refused call must leave the search open, as the FindClose after it still succeeds.
    EXPECT_FALSE(CloseHandle(h)) << "a search is closed with FindClose";
    EXPECT_TRUE(FindClose(h));
    EXPECT_FALSE(FindClose(h));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    h = FindFirstFileA(Path("dir").c_str(), &data);
    EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    FindClose(h);

    EXPECT_EQ(FindFirstFileA(Path("*.none").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    // Here the folder itself is missing, which is told apart from a pattern without matches.
    EXPECT_EQ(FindFirstFileA(Path("nofolder\\*.*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
}

TEST_F(FileOps, TempFileNamesAndSearchPath) {
    char name[MAX_PATH];
    // Only the first three characters of the prefix go into the name, so "zefabc" gives "zef".
    // With the number 0 the call picks a free number and creates the file.
    UINT unique = GetTempFileNameA(folder_.c_str(), "zefabc", 0, name);
    ASSERT_NE(unique, 0u);
    char expected[32];
    std::snprintf(expected, sizeof expected, "zef%X.TMP", unique);
    EXPECT_EQ(std::string(name), Path(expected));
    EXPECT_EQ(GetFileAttributesA(name), DWORD(FILE_ATTRIBUTE_ARCHIVE)) << "the file was made";
    char second[MAX_PATH];
    UINT other = GetTempFileNameA(folder_.c_str(), "zef", 0, second);
    // The first file still exists, so its number cannot be given out again.
    EXPECT_NE(other, unique);
    EXPECT_EQ(GetTempFileNameA(folder_.c_str(), "tst", 0x1A2B, name), 0x1A2Bu);
    EXPECT_EQ(std::string(name), Path("tst1A2B.TMP"));
    EXPECT_EQ(GetFileAttributesA(name), INVALID_FILE_ATTRIBUTES) << "a given number makes no file";
    EXPECT_EQ(GetTempFileNameA(Path("missing").c_str(), "zef", 0, name), 0u);

    char temp[MAX_PATH];
    DWORD n = GetTempPathA(MAX_PATH, temp);
    ASSERT_GT(n, 1u);
    EXPECT_EQ(temp[n - 1], '\\');
    EXPECT_EQ(temp[0], '\\');
    // n leaves out the terminating null, so the size needed is one more.
    EXPECT_EQ(GetTempPathA(1, temp), n + 1) << "the size needed";

    WriteText("found.vdd", "x");
    char path[MAX_PATH];
    LPSTR part = nullptr;
    // The first folder in the list does not exist; the search has to pass over it to the second.
    std::string list = Path("nothing") + ";" + folder_;
    ASSERT_EQ(SearchPathA(list.c_str(), "found.vdd", nullptr, MAX_PATH, path, &part), DWORD(Path("found.vdd").size()));
    EXPECT_EQ(std::string(path), Path("found.vdd"));
    EXPECT_STREQ(part, "found.vdd");
    // The extension is added because "found" has none of its own.
    EXPECT_GT(SearchPathA(folder_.c_str(), "found", ".vdd", MAX_PATH, path, nullptr), 0u) << "the extension is added";
    EXPECT_EQ(SearchPathA(folder_.c_str(), "missing.vdd", nullptr, MAX_PATH, path, nullptr), 0u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

    ASSERT_TRUE(CreateDirectoryA(Path("pictures").c_str(), nullptr));
    WriteText("pictures\\logo.bmp", "x");
    EXPECT_GT(SearchPathA(folder_.c_str(), "pictures\\logo.bmp", nullptr, MAX_PATH, path, nullptr), 0u)
        << "a relative name with a folder is searched too";
    EXPECT_EQ(std::string(path), Path("pictures\\logo.bmp"));
    // logo.bmp exists only inside pictures, so this finds nothing.
    EXPECT_EQ(SearchPathA(folder_.c_str(), ".\\logo.bmp", nullptr, MAX_PATH, path, nullptr), 0u);

    // Without a path list the current folder is searched.
    char saved[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, saved);
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.c_str()));
    EXPECT_GT(SearchPathA(nullptr, "found.vdd", nullptr, MAX_PATH, path, nullptr), 0u);
    EXPECT_EQ(std::string(path), Path("found.vdd"));
    SetCurrentDirectoryA(saved);
}

TEST_F(FileOps, MappingRoundTrip) {
    // Longer than 64 KiB, the step in which view offsets must be aligned, so that a second view
    // can start at 65536, just where the 'Z' stands.
    std::string content(70000, 'a');
    content[65536] = 'Z';
    WriteText("map.bin", content);
    HANDLE file = CreateFileA(Path("map.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    // A size of 0 maps everything from the offset to the end of the mapping.
    char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view[65536], 'Z');
    view[0] = 'W';
    char* window = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 65536, 16));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window[0], 'Z');
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 100, 16), nullptr) << "offsets are 64 KiB aligned";
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 80000), nullptr) << "beyond the mapping";
    // A view is released only by the exact address it was mapped at; the failed call leaves it in
    // place.
    EXPECT_FALSE(UnmapViewOfFile(view + 1));
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(view[65536], 'Z') << "views outlive their handles";
    EXPECT_TRUE(UnmapViewOfFile(window));
    EXPECT_TRUE(UnmapViewOfFile(view));
    // The write made through the view has reached the file.
    EXPECT_EQ(ReadText("map.bin")[0], 'W');

    // Read-only: a write view is refused; a larger read-only mapping too.
    file = CreateFileA(Path("map.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    // A mapping larger than the file would have to extend it from 70000 bytes, which read-only
    // access does not allow.
    EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 100000, nullptr), nullptr);
    mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0), nullptr);
    const char* readView = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(readView, nullptr);
    EXPECT_EQ(readView[0], 'W');
    EXPECT_TRUE(UnmapViewOfFile(readView));
    CloseHandle(mapping);
    CloseHandle(file);
}

// A file cut under a read-only view, as another program may cut it: a copy of bytes the file no
// longer holds fails instead of raising SIGBUS; bytes it still holds copy. A SIGBUS of other code
// still ends the process, or reaches the handler installed before the view was made.
class CutView : public KernelFolder {
protected:
    // Three blocks of 64 KiB: Cut keeps the first, and the tests read from the other two as the
    // missing part.
    static constexpr size_t kSize = 3 * 65536;
    void SetUp() override {
        KernelFolder::SetUp();
        std::string content(kSize, 'v');
        // The last byte differs from the rest, so finding it shows that a copy reached the very
        // end.
        content[kSize - 1] = 'e';
        WriteText("cut.bin", content);
        file_ = CreateFileA(Path("cut.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file_, INVALID_HANDLE_VALUE);
        view_ = MapWhole();
        ASSERT_NE(view_, nullptr);
    }
    void TearDown() override {
        UnmapViewOfFile(view_);
        CloseHandle(file_);
    }
    // Returns a view of the whole file, or null on failure, which SetUp checks. The mapping handle
    // is closed at once because the view keeps the mapping alive; the caller has to unmap the
    // view.
    const char* MapWhole() {
        HANDLE mapping = CreateFileMappingA(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
        const char* view = mapping ? static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) : nullptr;
        CloseHandle(mapping);
        return view;
    }
    // Cut to its first 64 KiB, as another program would cut it.
    void Cut() { ASSERT_EQ(truncate(NativePath("cut.bin").c_str(), 65536), 0); }

    HANDLE file_ = INVALID_HANDLE_VALUE;
    const char* view_ = nullptr;
};

TEST_F(CutView, CopyOfBytesTheFileNoLongerHoldsFails) {
    std::vector<char> bytes(kSize);
    // The full copy works before the cut, so the failures below come from the cut alone.
    ASSERT_TRUE(winport::CopyFromView(bytes.data(), view_, kSize));
    EXPECT_EQ(bytes[kSize - 1], 'e');
    Cut();
    // The cut falls on a page boundary, so the first 64 KiB remain readable to their last byte.
    // Within a page that the file still partly fills, bytes past the end would read as zeros
    // without any fault.
    EXPECT_TRUE(winport::CopyFromView(bytes.data(), view_, 65536));
    EXPECT_FALSE(winport::CopyFromView(bytes.data(), view_ + 65536 + 4096, 16));
    EXPECT_FALSE(winport::CopyFromView(bytes.data(), view_, kSize)) << "a copy that runs into the cut";
    EXPECT_TRUE(winport::CopyFromView(bytes.data(), view_, 100)) << "copies go on after a failed one";
    // The system blocks a signal while its handler runs. If the handler is left by a jump without
    // restoring the mask, SIGBUS stays blocked and the next fault ends the process.
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    EXPECT_FALSE(sigismember(&mask, SIGBUS)) << "the failed copy left the signal mask as it was";
    // Written whole again by the other program, the view reads it.
    std::ofstream(NativePath("cut.bin"), std::ios::binary | std::ios::trunc) << std::string(kSize, 'w');
    // The rewrite truncates and refills the same file rather than putting a new one in its place,
    // so the existing view shows the new bytes.
    EXPECT_TRUE(winport::CopyFromView(bytes.data(), view_ + kSize - 16, 16));
    EXPECT_EQ(bytes[0], 'w');
}

// Each check runs in a child process, so the parent and its view survive. In the last one, code 7
// comes from the handler installed there, and code 1 would mean that the copy from the missing
// part succeeded. Making and dropping another view in between must not displace that handler.
TEST_F(CutView, OtherBusErrorsAreNotCaught) {
    Cut();
    // Volatile, so that the compiler keeps a read whose value is not used.
    const volatile char* beyond = view_ + 2 * 65536;
    EXPECT_DEATH((void)*beyond, "") << "a read of the view outside a copy";
    EXPECT_DEATH(raise(SIGBUS), "") << "a signal sent by a process";
    // A handler installed after the first view stays the one that other faults reach.
    EXPECT_EXIT(
        {
            struct sigaction theirs = {};
            theirs.sa_handler = [](int) { _exit(7); };
            sigaction(SIGBUS, &theirs, nullptr);
            UnmapViewOfFile(MapWhole());
            char byte;
            if (winport::CopyFromView(&byte, view_ + 2 * 65536, 1)) _exit(1);
            (void)*beyond;
        },
        ::testing::ExitedWithCode(7), "");
}

// Copies on several threads at once, each from the part of the view cut or not that its turn
// names: each copy fails or succeeds by its own bytes alone.
TEST_F(CutView, ThreadCopiesFromACutView) {
    // Made before the threads start, so the file does not change while they copy.
    Cut();
    // Failures are counted here and checked once on the main thread.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            char bytes[64];
            for (int i = 0; i < 500; ++i) {
                // Neighbouring threads are on opposite kinds at the same turn: at i = 0 threads 0
                // and 2 read the kept part, threads 1 and 3 the missing one.
                const bool cut = (i + t) % 2 == 1;
                // A copy should succeed exactly when its part is not cut, so a result equal to cut
                // is wrong: true from the missing part, or false from the kept one.
                if (winport::CopyFromView(bytes, view_ + (cut ? 2 * 65536 : 4096), sizeof bytes) == cut) ++wrong;
            }
        });
    // All threads must end before wrong is read and before TearDown unmaps the view they copy
    // from.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}

// Between file systems (here the test folder and /dev/shm, where they differ) a move copies
// and deletes only when MOVEFILE_COPY_ALLOWED is given.
TEST_F(FileOps, MoveAcrossFileSystems) {
    // Two paths lie on the same file system if their device numbers are equal; then a plain rename
    // would do and there is nothing to test, so the test is skipped.
    struct stat here, shm;
    if (stat(native_.c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    zeftest::TempDir other("k32", "/dev/shm");
    ASSERT_FALSE(other.path().empty());
    std::string target = other.file("moved.txt");
    WriteText("far.txt", "far away");
    // Without the flag the move must fail and leave the source untouched, since a rename cannot
    // cross file systems.
    EXPECT_FALSE(MoveFileExA(Path("far.txt").c_str(), target.c_str(), 0));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_SAME_DEVICE);
    EXPECT_EQ(ReadText("far.txt"), "far away");
    EXPECT_TRUE(MoveFileExA(Path("far.txt").c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED));
    // The move counts as done only if the source is gone and the target is there; a copy alone
    // would leave both.
    EXPECT_EQ(GetFileAttributesA(Path("far.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES);
}
