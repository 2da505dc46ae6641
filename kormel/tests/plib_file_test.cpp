// File utilities, file locks across processes, memory blocks and the small utilities of the gw
// library.
#include "PLib/gwfile.h"
#include "PLib/gwflock.h"
#include "PLib/gwmemory.h"
#include "PLib/gwstate.h"
#include "PLib/gwutil.h"
#include "plib_test_support.h"

#include <gtest/gtest.h>
#include <winport.h>
#include <zeftest/boxes.h>

#include <filesystem>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using zeftest::ReadWholeFile;
using zeftest::TempDir;
using zeftest::WriteWholeFile;

namespace {

// The library takes paths in the form SystemPath returns, while the test's own helpers and the
// POSIX calls use the native path.
std::string Sys(const std::string& native) { return winport::SystemPath(native); }

// gwcopyfile takes writable character pointers, so it is given copies of the constant arguments.
// The tests below expect 0 for success, -1 for a file copied onto itself, -2 for an unreadable
// source and -3 for a target that cannot be written.
int CopyFile(const std::string& from, const std::string& to) {
    std::string a = from, b = to;
    return gwcopyfile(&a[0], &b[0]);
}

}  // namespace

TEST(PLibFile, CopyFileCopiesEveryChunk) {
    TempDir dir;
    std::string content;
    // The repeating alphabet makes a lost piece show up in the length, and a misplaced one in the
    // letters unless its size is a multiple of 26.
    for (int i = 0; i < 130000; ++i) content += char('a' + i % 26);
    WriteWholeFile(dir.file("src.bin"), content);
    WriteWholeFile(dir.file("dst.bin"), "old and longer than nothing");
    EXPECT_EQ(CopyFile(Sys(dir.file("src.bin")), Sys(dir.file("dst.bin"))), 0);
    EXPECT_EQ(ReadWholeFile(dir.file("dst.bin")), content);
    EXPECT_EQ(CopyFile(Sys(dir.file("src.bin")), Sys(dir.file("new.bin"))), 0);
    EXPECT_EQ(ReadWholeFile(dir.file("new.bin")), content);
    WriteWholeFile(dir.file("empty.bin"), "");
    // The target still holds 130000 bytes here, so an empty source must cut it to nothing and not
    // merely write no bytes.
    EXPECT_EQ(CopyFile(Sys(dir.file("empty.bin")), Sys(dir.file("dst.bin"))), 0);
    EXPECT_EQ(ReadWholeFile(dir.file("dst.bin")), "");
}

TEST(PLibFile, CopyFileOntoItselfTouchesNothing) {
    TempDir dir;
    WriteWholeFile(dir.file("a.txt"), "precious");
    // A hard link is the same file under an unrelated name, so comparing path texts, even
    // normalised ones, would not recognise it.
    ASSERT_EQ(link(dir.file("a.txt").c_str(), dir.file("hard.txt").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("a.txt").c_str(), dir.file("soft.txt").c_str()), 0);
    std::string a = Sys(dir.file("a.txt"));
    const std::string others[] = {a, Sys(dir.path() + "/./a.txt"), dir.file("a.txt"), Sys(dir.file("hard.txt")),
                                  Sys(dir.file("soft.txt"))};
    for (const std::string& other : others) {
        EXPECT_EQ(CopyFile(a, other), -1) << other;
        // Opening the target for writing before noticing that it is the source would already have
        // emptied the file.
        EXPECT_EQ(ReadWholeFile(dir.file("a.txt")), "precious") << other;
    }
}

TEST(PLibFile, CopyFileErrorsLeaveTheTargetAsItWas) {
    TempDir dir;
    WriteWholeFile(dir.file("src.txt"), "new");
    WriteWholeFile(dir.file("dst.txt"), "old");
    EXPECT_EQ(CopyFile(Sys(dir.file("missing.txt")), Sys(dir.file("dst.txt"))), -2);
    std::filesystem::create_directory(dir.file("folder"));
    EXPECT_EQ(CopyFile(Sys(dir.file("folder")), Sys(dir.file("dst.txt"))), -2);  // not readable as a file
    // The source is readable here, so -3 can come from the target alone.
    EXPECT_EQ(CopyFile(Sys(dir.file("src.txt")), Sys(dir.file("no/such/folder/dst.txt"))), -3);
    EXPECT_EQ(ReadWholeFile(dir.file("dst.txt")), "old");
    chmod(dir.file("dst.txt").c_str(), 0444);  // refused by the layer, even for root
    EXPECT_EQ(CopyFile(Sys(dir.file("src.txt")), Sys(dir.file("dst.txt"))), -3);
    EXPECT_EQ(ReadWholeFile(dir.file("dst.txt")), "old");
    // Nothing is left behind beside the target.
    int entries = 0;
    // Adding the bool counts one for each regular file; the folder created above is left out.
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 2);  // src.txt and dst.txt
}

TEST(PLibFile, TemporaryNameIsTheFirstFreeNumber) {
    TempDir dir;
    std::string prefix = Sys(dir.file("prt"));
    char out[MAX_PATH];
    char ext[] = "pdf";
    ASSERT_EQ(gwtmpfilename(out, &prefix[0], ext), 0);
    EXPECT_EQ(std::string(out), prefix + "10.pdf");
    // Empty files are enough to make a number count as taken.
    WriteWholeFile(dir.file("prt10.pdf"), "");
    WriteWholeFile(dir.file("prt11.pdf"), "");
    ASSERT_EQ(gwtmpfilename(out, &prefix[0], ext), 0);
    EXPECT_EQ(std::string(out), prefix + "12.pdf");
    // Numbers run from 10 to 99, so this occupies the last free ones.
    for (int n = 12; n <= 99; ++n) WriteWholeFile(dir.file("prt" + std::to_string(n) + ".pdf"), "");
    EXPECT_EQ(gwtmpfilename(out, &prefix[0], ext), -1);
    // After a failure the buffer holds the last name tried, which belongs to an existing file.
    // Callers must therefore check the return value before using the name.
    EXPECT_EQ(std::string(out), prefix + "99.pdf");
}

TEST(PLibFile, TextLinesSkipBlanksAndComments) {
    TempDir dir;
    WriteWholeFile(dir.file("in.txt"),
             "; comment\n"
             "\n"
             "   \t first value\n"
             "// slash comment\r\n"
             "/* block comment\n"
             "  ;indented comment\n"
             "second\r\n"
             "/notacomment\n"
             "\xC4rger\n"
             "last without newline");
    FILE* f = fopen(dir.file("in.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buffer[64];
    int counter = 0;
    std::vector<std::string> got;
    std::vector<int> at;
    // The return value is the text's length. Zero can mean the end of the file without doubt,
    // because blank lines are never handed out.
    while (int n = gwgettextline(f, buffer, sizeof buffer, &counter)) {
        EXPECT_EQ(n, (int)strlen(buffer));
        got.push_back(buffer);
        at.push_back(counter);
    }
    fclose(f);
    // Leading blanks and both kinds of line end are gone. A single slash does not start a comment,
    // and the byte 0xC4, negative where char is signed, is kept as ordinary text.
    EXPECT_EQ(got, (std::vector<std::string>{"first value", "second", "/notacomment", "\xC4rger", "last without newline"}));
    EXPECT_EQ(at, (std::vector<int>{3, 7, 8, 9, 10}));
}

TEST(PLibFile, TraceFileIsEmptiedByTheFirstCallOfAProcessThenAppended) {
    TempDir dir;
    WriteWholeFile(dir.file("GWDEBUG.TXT"), "from before\n");
    // The emptying happens once per process, so a fresh child is needed for its first call to be
    // seen.
    ASSERT_EQ(plibtest::RunChild("trace", dir.path()), 0);  // traces in its current folder, TMPDIR
    EXPECT_EQ(ReadWholeFile(dir.file("GWDEBUG.TXT")), "value 1\n" + std::string(127, 'x') + "\n");
}

TEST(PLibLock, SecondLockerLearnsTheHolderAcrossProcesses) {
    TempDir dir;
    std::string name = Sys(dir.file("project.lck"));
    // The pipes fix the order of steps: the child reports its lock, the parent tries and fails,
    // the parent lets the child go on, and the child reports its unlock.
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        GWFLOCK lock;
        gwflock_init(&lock);
        char holder[] = "Alice at desk 4";
        // The result is sent as a letter, because a failed expectation in the child would not
        // reach the parent's test.
        char result = gwflock_lock(nullptr, &lock, &name[0], holder, nullptr, 0) == 0 ? 'L' : 'F';
        (void)!write(toParent[1], &result, 1);
        char go;
        (void)!read(toChild[0], &go, 1);
        gwflock_unlock(&lock);
        (void)!write(toParent[1], "U", 1);
        // Returning instead would take the child back into the test runner, where it would run the
        // remaining tests a second time.
        _exit(0);
    }
    char state = 0;
    ASSERT_EQ(read(toParent[0], &state, 1), 1);
    ASSERT_EQ(state, 'L');

    GWFLOCK mine;
    gwflock_init(&mine);
    char me[] = "Bob";
    char holderOut[128] = "junk";
    zeftest::BoxCatcher shown(IDOK);
    // The final 1 asks for the message box; the tests that pass 0 do without it.
    EXPECT_EQ(gwflock_lock(nullptr, &mine, &name[0], me, holderOut, 1), -2);
    EXPECT_STREQ(holderOut, "Alice at desk 4");
    EXPECT_EQ(shown.Last(), "File is in use by\r\nAlice at desk 4");
    EXPECT_EQ(mine.handle, INVALID_HANDLE_VALUE);

    ASSERT_EQ(write(toChild[1], "G", 1), 1);
    // The child writes this byte after unlocking, so the lock file can be checked without a race.
    ASSERT_EQ(read(toParent[0], &state, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(access(dir.file("project.lck").c_str(), F_OK), -1);  // the holder's unlock removed it

    // The box from the refused attempt is dropped, so that the check below sees just the second
    // attempt.
    shown.boxes.clear();
    EXPECT_EQ(gwflock_lock(nullptr, &mine, &name[0], me, holderOut, 1), 0);
    // A successful lock also clears the holder's text, so the earlier "Alice at desk 4" does not
    // linger in the buffer.
    EXPECT_STREQ(holderOut, "");
    EXPECT_TRUE(shown.boxes.empty());
    // The holder's text is padded with stars to 100 bytes: 3 for "Bob" and 97 stars.
    EXPECT_EQ(ReadWholeFile(dir.file("project.lck")), "Bob" + std::string(97, '*'));
    gwflock_unlock(&mine);
    EXPECT_EQ(access(dir.file("project.lck").c_str(), F_OK), -1);
    EXPECT_EQ(mine.handle, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(mine.name, "");
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

TEST(PLibLock, LockFileLeftBehindIsTakenOverAndHolderTextIsCut) {
    TempDir dir;
    // The file has the content of a held lock, 7 + 93 = 100 bytes, but no process has it open. Its
    // existence alone must not count as a lock.
    WriteWholeFile(dir.file("left.lck"), "Crashed" + std::string(93, '*'));
    std::string name = Sys(dir.file("left.lck"));
    GWFLOCK lock;
    gwflock_init(&lock);
    std::string holder(150, 'h');
    EXPECT_EQ(gwflock_lock(nullptr, &lock, &name[0], &holder[0], nullptr, 0), 0);
    // The 150 characters are cut to the record's 100, which leaves no room for padding.
    EXPECT_EQ(ReadWholeFile(dir.file("left.lck")), std::string(100, 'h'));
    EXPECT_EQ(std::string(lock.name), name);
    // Locking again with the same record releases the old lock first.
    EXPECT_EQ(gwflock_lock(nullptr, &lock, &name[0], nullptr, nullptr, 0), 0);
    // Without a holder's text the record is all stars, and nothing of the earlier holder remains.
    EXPECT_EQ(ReadWholeFile(dir.file("left.lck")), std::string(100, '*'));
    gwflock_unlock(&lock);
    gwflock_unlock(&lock);  // a second unlock does nothing
}

TEST(PLibLock, HolderWithoutTextAndMissingFolder) {
    TempDir dir;
    std::string name = Sys(dir.file("anon.lck"));
    GWFLOCK first, second;
    gwflock_init(&first);
    gwflock_init(&second);
    ASSERT_EQ(gwflock_lock(nullptr, &first, &name[0], nullptr, nullptr, 0), 0);
    char out[128] = "junk";
    // The stars are taken off when the record is read, so a nameless holder gives an empty text.
    // The result is still -2, so callers must not judge by the text whether the file is locked.
    EXPECT_EQ(gwflock_lock(nullptr, &second, &name[0], (char*)"me", out, 0), -2);
    EXPECT_STREQ(out, "");
    gwflock_unlock(&first);
    std::string nowhere = Sys(dir.file("no/folder/x.lck"));
    // A missing folder gives the same -2 as a lock held by someone else; the code alone does not
    // tell them apart.
    EXPECT_EQ(gwflock_lock(nullptr, &second, &nowhere[0], nullptr, nullptr, 0), -2);
    EXPECT_EQ(second.handle, INVALID_HANDLE_VALUE);
}

TEST(PLibMemoryBlocks, AllocateResizeAndFree) {
    char* p = static_cast<char*>(gwGmalloc(16, 7));
    ASSERT_NE(p, nullptr);
    memcpy(p, "0123456789abcdef", 16);
    // Resizing may move the block, so from here on q is the valid pointer and p must not be used.
    char* q = static_cast<char*>(gwGrealloc(p, 100000, 7));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(memcmp(q, "0123456789abcdef", 16), 0);
    char stackBytes[8];
    EXPECT_EQ(gwGrealloc(stackBytes, 10, 0), nullptr);  // not a global block
    // Zero comes back for a foreign pointer, for null and for a real block alike, so the result
    // does not say whether anything was freed.
    EXPECT_EQ(gwGfree(stackBytes), 0);
    EXPECT_EQ(gwGfree(nullptr), 0);
    EXPECT_EQ(gwGfree(q), 0);
    // With a null pointer, resizing acts as a fresh allocation.
    char* fresh = static_cast<char*>(gwGrealloc(nullptr, 8, 0));
    ASSERT_NE(fresh, nullptr);
    gwGfree(fresh);

    HGLOBAL handle = nullptr;
    unsigned char* zeroed = static_cast<unsigned char*>(gwGmallocH(64, &handle));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(GlobalHandle(zeroed), handle);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(zeroed[i], 0);
    // The pointer is enough to free the block; the handle needs no call of its own.
    gwGfree(zeroed);
}

TEST(PLibUtil, RandomWalksTheTableAndWrapsAfterTheHundredth) {
    std::vector<float> first;
    // The position in the table is kept between calls, so the first value depends on how often
    // gwrandom ran earlier in the process.
    for (int i = 0; i < 100; ++i) first.push_back(gwrandom());
    for (int i = 0; i < 100; ++i) EXPECT_EQ(gwrandom(), first[i]) << i;
    for (float v : first) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    // The table's start is somewhere in the cycle.
    bool found = false;
    // The remainder lets the four values run over the end of the recorded hundred: a start at
    // index 98 is compared with 98, 99, 0 and 1.
    for (int i = 0; i < 100 && !found; ++i)
        found = first[i] == 0.985f && first[(i + 1) % 100] == 0.402f && first[(i + 2) % 100] == 0.651f &&
                first[(i + 3) % 100] == 0.122f;
    EXPECT_TRUE(found);
}

TEST(PLibUtil, ScramblerRoundTrips) {
    unsigned char original[300];
    // 7 is odd, so the first 256 products modulo 256 already give each byte value once.
    for (int i = 0; i < 300; ++i) original[i] = (unsigned char)(i * 7);
    for (unsigned seed : {0u, 1u, 4711u, 0xFFFFFFFFu}) {
        unsigned char buffer[300];
        memcpy(buffer, original, sizeof buffer);
        gwcrypt(buffer, sizeof buffer, seed);
        // Without this check, a pair of functions that do nothing would pass the round trip.
        EXPECT_NE(memcmp(buffer, original, sizeof buffer), 0) << seed;
        gwuncrypt(buffer, sizeof buffer, seed);
        EXPECT_EQ(memcmp(buffer, original, sizeof buffer), 0) << seed;
    }
}

TEST(PLibUtil, ResourceStringsComeFromTheModuleGivenToGwinit) {
    gwinit(GetModuleHandleA(nullptr));  // the test program carries the strings
    EXPECT_STREQ(gwstrID(101), "Zefora web help");
    char* first = gwstrID(102);
    EXPECT_STREQ(first, "A text of the test program");
    EXPECT_STREQ(gwstrID(999), "");  // none: empty, in the same buffer
    // The addresses are compared, not the texts: each call overwrites the one buffer, so a caller
    // must copy a string it needs after the next call.
    EXPECT_EQ(first, gwstrID(101));
    gwinit(plibtest::NoModule());  // the test program's log stays in its temporary folder
}

TEST(PLibUtil, DelayWaitsUntilTheTickCounterHasMoved) {
    DWORD start = GetTickCount();
    DWORD end = gwdelay(15);
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFFA to 0x0000000A
    // it gives 16.
    EXPECT_GE(end - start, 15u);
    EXPECT_GE(GetTickCount(), end);
}
