// Open files: the creation modes, share modes within the process and across processes, the
// file pointer's 64-bit arithmetic, size and end of file, and stale handles.
#include "kernel32_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

using Files = KernelFolder;

// Each row opens a file of its own, planted with "old" when the row says it exists, then checks
// the outcome, the last error and the content left behind. CREATE_ALWAYS and OPEN_ALWAYS report
// ERROR_ALREADY_EXISTS on an open that succeeds, so the error alone does not tell success from
// failure.
TEST_F(Files, CreationModes) {
    struct Case {
        DWORD creation;
        // True plants the file with the text "old" before the call under test.
        bool exists;
        bool opens;
        DWORD error;      // last error after the call
        const char* content;  // what the file holds afterwards ("<missing>": no file)
    } cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "<missing>"},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "<missing>"},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    // Numbers the files mode0 to mode9, so no row sees what another left, and the name in a
    // failure message points to the row.
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "mode" + std::to_string(n++);
        if (c.exists) WriteText(name, "old");
        // Set after WriteText, whose own calls may change the last error. Rows that expect
        // ERROR_SUCCESS pass only if the open itself resets this value to zero.
        SetLastError(12345);
        HANDLE h = CreateFileA(Path(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.creation, 0, nullptr);
        // Taken at once, before the checks and CloseHandle can overwrite it.
        DWORD error = GetLastError();
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << name;
        EXPECT_EQ(error, c.error) << name;
        if (h != INVALID_HANDLE_VALUE) {
            // The handle shares nothing, so it must be closed before ReadText opens the file;
            // otherwise that open is refused and reads as "<missing>".
            EXPECT_TRUE(CloseHandle(h));
        }
        // ReadText gives "<missing>" when the open fails and "" for an empty file, which keeps a
        // file never created apart from one truncated.
        EXPECT_EQ(ReadText(name), c.content) << name;
    }
    // A missing folder is a missing path.
    HANDLE h = CreateFileA(Path("none\\x.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // CREATE_ALWAYS may create the file but not the folder above it, hence a path error and not
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
    // A folder is not a file.
    h = CreateFileA(folder_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
}

TEST_F(Files, AccessRightsAreKept) {
    WriteText("a.txt", "abc");
    HANDLE reader = CreateFileA(Path("a.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    // Setting the end changes the file's size, so it needs write access just as WriteFile does.
    EXPECT_FALSE(SetEndOfFile(reader));
    // Has to go before the writer opens: this handle shares only reading, and the writer shares
    // nothing.
    CloseHandle(reader);

    HANDLE writer = CreateFileA(Path("a.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    char c;
    EXPECT_FALSE(ReadFile(writer, &c, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    CloseHandle(writer);

    // A read-only file cannot be opened for writing (also not by a privileged user).
    ASSERT_TRUE(SetFileAttributesA(Path("a.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    // No other handle is open on the file now, so the refusal comes from the attribute. A clash of
    // share modes would give ERROR_SHARING_VIOLATION instead.
    writer = CreateFileA(Path("a.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
}

namespace {

// Two opens of one file, in order. The second succeeds only if the first's share mode allows the
// second's access and the second's share mode allows the access the first already has.
struct ShareCase {
    DWORD firstAccess, firstShare, secondAccess, secondShare;
    bool secondOpens;
};

// The rows cover both directions of the check. A reader sharing read and write admits a writer
// that shares read, since each allows what the other does. With a writer first, a reader that
// shares only read is refused although the writer shares everything, because the reader's own mode
// forbids the writing under way.
const ShareCase kShareCases[] = {
    {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
    {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},  // first does not share write
    {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE, FILE_SHARE_READ, true},
    {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
    {GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_READ, FILE_SHARE_READ, false},  // second denies write
    {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
    {GENERIC_READ | GENERIC_WRITE, 0, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
    {0, 0, GENERIC_READ | GENERIC_WRITE, 0, true},  // a handle without data access takes no part
    {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, 0, 0, true},
};

}  // namespace

TEST_F(Files, ShareModesInOneProcess) {
    WriteText("s.txt", "data");
    int n = 0;
    for (const ShareCase& c : kShareCases) {
        HANDLE first = CreateFileA(Path("s.txt").c_str(), c.firstAccess, c.firstShare, nullptr, OPEN_EXISTING, 0, nullptr);
        // Depends on the previous row having closed both its handles; one left open could refuse
        // this open and spoil the rows that follow.
        ASSERT_NE(first, INVALID_HANDLE_VALUE) << n;
        HANDLE second = CreateFileA(Path("s.txt").c_str(), c.secondAccess, c.secondShare, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens) << "case " << n;
        if (second != INVALID_HANDLE_VALUE)
            CloseHandle(second);
        else
            EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION) << n;
        CloseHandle(first);
        ++n;
    }
    // Once the denying handle is closed, the open succeeds; a failed CREATE_ALWAYS does not
    // truncate the file that another handle protects.
    HANDLE guard = CreateFileA(Path("s.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(CreateFileA(Path("s.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    // ReadText asks for read and shares read, which fits the guard, so the content can be checked
    // while the guard is still open.
    EXPECT_EQ(ReadText("s.txt"), "data");
    // The guard was opened without FILE_SHARE_DELETE, which blocks both deleting and renaming the
    // file while it is open.
    EXPECT_FALSE(DeleteFileA(Path("s.txt").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(MoveFileA(Path("s.txt").c_str(), Path("t.txt").c_str()));
    CloseHandle(guard);
    HANDLE writer = CreateFileA(Path("s.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    CloseHandle(writer);
    EXPECT_TRUE(DeleteFileA(Path("s.txt").c_str()));
}

TEST_F(Files, ShareModesAcrossProcesses) {
    WriteText("p.txt", "data");
    HANDLE mine = CreateFileA(Path("p.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(mine, INVALID_HANDLE_VALUE);
    std::string path = Path("p.txt");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves by _exit on each path, so neither the rest of the test nor the fixture's
    // teardown, which removes the folder, runs in the copied process.
    if (child == 0) {
        // Exit codes: 0 as expected, 1 the writer opened, 2 the reader did not.
        HANDLE w = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // Exit code 1 also covers an open refused with some other error.
        if (w != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION) _exit(1);
        HANDLE r = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (r == INVALID_HANDLE_VALUE) _exit(2);
        // The child keeps the file open with write denied; the parent's writer must fail.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this must hold before WEXITSTATUS means
    // anything.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Closed before the second fork, because the child's next handle shares nothing and would
    // clash with this one.
    CloseHandle(mine);

    // The other way round: the child holds a handle that denies reading until told to go.
    int toChild[2], fromChild[2];
    // The pipes fix the order: the child reports on fromChild once it has tried its open, then
    // waits on toChild. The parent's attempt therefore falls while the child still holds the file.
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HANDLE held = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        char c = held != INVALID_HANDLE_VALUE ? 'y' : 'n';
        if (write(fromChild[1], &c, 1) != 1) _exit(3);
        // Blocks until the parent has made its attempt. The child then exits without CloseHandle,
        // leaving the end of the process to release the file.
        if (read(toChild[0], &c, 1) != 1) _exit(3);
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(fromChild[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    // Shares read and write, so it has no objection to the child's writer; only the child's share
    // mode of 0 can refuse it.
    HANDLE blocked = CreateFileA(Path("p.txt").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(blocked, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    ASSERT_EQ(write(toChild[1], "x", 1), 1);
    // The child must be gone before the next open, or its handle could still be in the way.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    HANDLE free = CreateFileA(Path("p.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(free, INVALID_HANDLE_VALUE) << "the child's locks went with it";
    CloseHandle(free);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
}

TEST_F(Files, ReadWriteSeekAndSize) {
    HANDLE h = CreateFileA(Path("f.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
    EXPECT_EQ(n, 11u);
    // Starts nonzero to show that the call writes the high half even when it is 0.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(h, &high), 11u);
    EXPECT_EQ(high, 0u);

    // 11 bytes less 5 is position 6, the "w" of "world". The read below asks for 16 bytes and gets
    // the 5 that remain.
    EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_END), 6u);
    char buffer[16] = {};
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(std::string(buffer, n), "world");
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(n, 0u) << "reading at the end succeeds with nothing";

    EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(SetFilePointer(h, 5, nullptr, FILE_BEGIN), 5u);
    // Cuts the file at the file pointer, which the line above put at 5, leaving "hello".
    ASSERT_TRUE(SetEndOfFile(h));
    EXPECT_EQ(GetFileSize(h, nullptr), 5u);
    // Moving by 0 from the current position only reports the pointer; the cut has left it at 5.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 5u);

    // 64-bit positions through distanceHigh: 5 GiB + 3, then back by 2^32 + 1.
    LONG hi = 1;
    // The high part is both input and output: it supplies the upper 32 bits of the distance and
    // receives those of the new position, so it is set again before each use.
    EXPECT_EQ(SetFilePointer(h, LONG(0x40000003), &hi, FILE_BEGIN), 0x40000003u);
    EXPECT_EQ(hi, 1);
    hi = -2;  // -(2^32 + 1) as high -2, low 0xFFFFFFFF
    EXPECT_EQ(SetFilePointer(h, LONG(0xFFFFFFFF), &hi, FILE_CURRENT), 0x40000002u);
    EXPECT_EQ(hi, 0);
    hi = 1;
    SetFilePointer(h, 0, &hi, FILE_BEGIN);
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER)
        << "a position beyond 32 bits needs distanceHigh";
    // A byte written at 4 GiB + 2 makes a sparse file of 4 GiB + 3 bytes.
    hi = 1;
    ASSERT_EQ(SetFilePointer(h, 2, &hi, FILE_BEGIN), 2u);
    ASSERT_TRUE(WriteFile(h, "!", 1, &n, nullptr));
    // The size is 2^32 + 3, split into low 3 and high 1.
    EXPECT_EQ(GetFileSize(h, &high), 3u);
    EXPECT_EQ(high, 1u);
    // Back to 5 bytes, the size the query by name expects further down.
    SetFilePointer(h, 5, nullptr, FILE_BEGIN);
    ASSERT_TRUE(SetEndOfFile(h));

    FILETIME write, stamp;
    // The fields run year, month, day of week, day, so this is 3 February 2001, 04:05:06. The
    // conversion ignores the day of week, here 0.
    SYSTEMTIME st = {2001, 2, 0, 3, 4, 5, 6, 0};
    ASSERT_TRUE(SystemTimeToFileTime(&st, &stamp));
    ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &stamp));
    ASSERT_TRUE(GetFileTime(h, nullptr, nullptr, &write));
    EXPECT_EQ(CompareFileTime(&write, &stamp), 0);
    EXPECT_TRUE(FlushFileBuffers(h));
    EXPECT_TRUE(CloseHandle(h));

    // The same size and time by name.
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA(Path("f.bin").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(CompareFileTime(&data.ftLastWriteTime, &stamp), 0);
    EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_FALSE(GetFileAttributesExA(Path("none.bin").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(GetFileAttributesExA(Path("f.bin").c_str(), GetFileExMaxInfoLevel, &data));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

// An OVERLAPPED structure positions one read or write: the transfer starts at its offset,
// reports its count and status there, and leaves the file pointer after the bytes moved.
TEST_F(Files, PositionedReadsAndWrites) {
    HANDLE h = CreateFileA(Path("at.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "0123456789", 10, &n, nullptr));
    struct Case {
        const char* what;
        bool write;
        DWORD offset, high;
        const char* data;  // written, or expected from the read
        DWORD bytes;       // to transfer
        BOOL ok;
        // The count reported, and where the file pointer stands afterwards.
        DWORD moved, pointer;
    } cases[] = {
        {"a write inside the file", true, 2, 0, "ab", 2, TRUE, 2, 4},
        {"a write beyond the end grows the file", true, 12, 0, "xy", 2, TRUE, 2, 14},
        {"a read of what was written", false, 1, 0, "1ab4", 4, TRUE, 4, 5},
        {"a read over the gap reads zeros", false, 9, 0, "9\0\0xy", 5, TRUE, 5, 14},
        {"a read that reaches the end moves what is there", false, 12, 0, "xy", 8, TRUE, 2, 14},
        {"a read at the end fails", false, 14, 0, "", 8, FALSE, 0, 14},
        {"a read beyond the end fails", false, 100, 0, "", 8, FALSE, 0, 100},
    };
    // The rows run in order on one file and build on each other. The first write leaves
    // "01ab456789"; the second puts "xy" at 12, so bytes 10 and 11 become a gap of zeros and the
    // size 14. The reads then rely on exactly that content.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from 0 each time shows that the transfer position and the final pointer come
        // from the structure's offset and not from the row before.
        SetFilePointer(h, 0, nullptr, FILE_BEGIN);
        OVERLAPPED at = {};
        // Values that no row expects, so a field the call leaves untouched fails the checks below;
        // n gets the same treatment.
        at.Internal = at.InternalHigh = 99;
        at.Offset = c.offset;
        at.OffsetHigh = c.high;
        char buffer[16] = {};
        n = 77;
        const BOOL ok = c.write ? WriteFile(h, c.data, c.bytes, &n, &at) : ReadFile(h, buffer, c.bytes, &n, &at);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(n, c.moved);
        EXPECT_EQ(at.InternalHigh, c.moved);
        // Unlike a plain read at the end, which succeeds with 0 bytes, a positioned one fails with
        // ERROR_HANDLE_EOF, and the structure carries that same code.
        EXPECT_EQ(at.Internal, c.ok ? 0u : DWORD(ERROR_HANDLE_EOF));
        if (!c.ok) {
            EXPECT_EQ(GetLastError(), DWORD(ERROR_HANDLE_EOF));
        }
        if (!c.write) {
            // Both strings are built with an explicit length, since the zeros of the gap would end
            // a C string early.
            EXPECT_EQ(std::string(buffer, n), std::string(c.data, c.moved));
        }
        // A failed read still moves the pointer to its offset, even to 100 in a file of 14 bytes.
        EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), c.pointer);
    }
    EXPECT_EQ(GetFileSize(h, nullptr), 14u);

    // An offset beyond 32 bits, and an event to signal, which the layer does not offer.
    OVERLAPPED beyond = {};
    beyond.OffsetHigh = 1;
    ASSERT_TRUE(WriteFile(h, "!", 1, &n, &beyond));
    DWORD high = 0;
    // One byte written at 2^32 gives a size of 2^32 + 1, that is low 1 and high 1.
    EXPECT_EQ(GetFileSize(h, &high), 1u);
    EXPECT_EQ(high, 1u);
    OVERLAPPED signalled = {};
    signalled.hEvent = h;
    EXPECT_FALSE(WriteFile(h, "?", 1, &n, &signalled));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // The previous write left 1 here, so 0 shows that a refused call clears the count.
    EXPECT_EQ(n, 0u);

    // A read through a handle without read access is refused before it moves anything.
    HANDLE writeOnly = CreateFileA(Path("w.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(writeOnly, INVALID_HANDLE_VALUE);
    char byte;
    OVERLAPPED start = {};
    // The file is empty, so a read at offset 0 would otherwise meet its end; ERROR_ACCESS_DENIED
    // shows that the access right is checked first.
    EXPECT_FALSE(ReadFile(writeOnly, &byte, 1, &n, &start));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(CloseHandle(writeOnly));
    EXPECT_TRUE(CloseHandle(h));
}

TEST_F(Files, StaleAndForeignHandlesAreRefused) {
    WriteText("c.txt", "x");
    HANDLE h = CreateFileA(Path("c.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_TRUE(CloseHandle(h));
    int local = 0;
    // A handle already closed, the address of a local variable, and three values that no open
    // returned; each must be refused by every call below. Nothing is opened after h is closed, so
    // its value cannot have been given out again.
    for (HANDLE bad : {h, (HANDLE)&local, INVALID_HANDLE_VALUE, (HANDLE)nullptr, (HANDLE)(uintptr_t)3}) {
        // Cleared in each round so that the error left by the round before cannot satisfy the
        // check.
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
        char c;
        DWORD n;
        EXPECT_FALSE(ReadFile(bad, &c, 1, &n, nullptr));
        EXPECT_EQ(GetFileSize(bad, nullptr), INVALID_FILE_SIZE);
    }
}
