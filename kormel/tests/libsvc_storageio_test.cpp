// Byte streams: the three kinds' open modes, Seek and Flush rules, line ends, GetData and the
// buffered stream's window across refills.
#include "PLib/StorageIO.h"
#include "plib_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using zeftest::ReadWholeFile;

// A folder that cannot be opened gives an empty list, just as an empty folder does. The names come
// unsorted, in the order readdir returns them, so comparing the list with a fixed one works only
// when at most one entry is expected.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* d = opendir(folder.c_str());
    while (dirent* e = d ? readdir(d) : nullptr)
        if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
    if (d) closedir(d);
    return names;
}

// Gives each test a temporary folder of its own and removes it afterwards, so tests may reuse file
// names without seeing each other's files.
class Streams : public ::testing::Test {
 protected:
    void SetUp() override {
        folder = zeftest::MakeTempFolder("zefio");
        // A fatal failure here makes gtest skip the test body, so no test goes on to build paths
        // from an empty folder name.
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        // The files go first because rmdir refuses a folder that still has entries.
        for (const std::string& name : Entries(folder)) std::remove((folder + "/" + name).c_str());
        rmdir(folder.c_str());
    }
    std::string File(const char* name) { return folder + "/" + name; }
    // The temporary ofstream is destroyed at the end of the statement, so the content is in the
    // file before a stream under test opens it. Binary mode keeps the line ends exactly as given.
    void Put(const char* name, const std::string& content) { std::ofstream(File(name), std::ios::binary) << content; }

    std::string folder;
};

const STORAGE_IO_TYPE kKinds[] = {STORAGE_IO_FILE, STORAGE_IO_FILEBUF, STORAGE_IO_MEMORY};

}  // namespace

TEST_F(Streams, GetMakesTheThreeKinds) {
    // The values on either side of the three kinds give a null pointer, so a caller has to check
    // the result of Get.
    EXPECT_EQ(StorageIO::Get(static_cast<STORAGE_IO_TYPE>(0)), nullptr);
    EXPECT_EQ(StorageIO::Get(static_cast<STORAGE_IO_TYPE>(4)), nullptr);
    // The temporary unique_ptr lives until the end of the full expression, so the object still
    // exists while the cast pointer is compared, and is deleted right after.
    EXPECT_NE(dynamic_cast<StorageIO_File*>(std::unique_ptr<StorageIO>(StorageIO::Get(STORAGE_IO_FILE)).get()), nullptr);
    EXPECT_NE(dynamic_cast<StorageIO_FileBuf*>(std::unique_ptr<StorageIO>(StorageIO::Get(STORAGE_IO_FILEBUF)).get()), nullptr);
    EXPECT_NE(dynamic_cast<StorageIO_Memory*>(std::unique_ptr<StorageIO>(StorageIO::Get(STORAGE_IO_MEMORY)).get()), nullptr);
}

// Before a successful Open the calls made in the loop report -1 or a null name for all three
// kinds. Read differs by kind: the plain stream returns 0 and the memory stream -1, so a 0 from
// Read does not prove that a stream is open.
TEST_F(Streams, ClosedStreamsRefuse) {
    char buf[4];
    for (STORAGE_IO_TYPE kind : kKinds) {
        std::unique_ptr<StorageIO> s(StorageIO::Get(kind));
        EXPECT_EQ(s->Seek(0, 0), -1) << kind;
        EXPECT_EQ(s->Tell(), -1) << kind;
        EXPECT_EQ(s->Size(), -1) << kind;
        EXPECT_EQ(s->Flush(), -1) << kind;
        EXPECT_EQ(s->GetData(buf, sizeof buf), -1) << kind;
        EXPECT_EQ(s->GetName(), nullptr) << kind;
        // Open with a mode outside the enum must not return 0 on the two file kinds. For the
        // memory kind the second operand is false, so the check passes whatever Open returns.
        EXPECT_EQ(s->Open(File("x").c_str(), static_cast<STORAGE_IO_OPEN_MODE>(7)) == 0 && kind != STORAGE_IO_MEMORY,
                  false)
            << kind;
    }
    std::unique_ptr<StorageIO> file(StorageIO::Get(STORAGE_IO_FILE));
    EXPECT_EQ(file->Read(buf, 4), 0);
    EXPECT_EQ(file->Write("ab", 2), 0);
    EXPECT_EQ(file->Open(nullptr, STORAGE_IO_READ), -1);  // no name kept
    std::unique_ptr<StorageIO> memory(StorageIO::Get(STORAGE_IO_MEMORY));
    EXPECT_EQ(memory->Read(buf, 4), -1);
    EXPECT_EQ(memory->Open("", STORAGE_IO_WRITE), -1);
}

// A failed Open leaves the plain and the buffered stream closed, which Tell shows with -1. The
// memory stream differs: after the error it still has its name and a size of 0, so its Open result
// must be checked, not its state.
TEST_F(Streams, MissingFileForReading) {
    std::string missing = File("missing.bin");
    std::unique_ptr<StorageIO> file(StorageIO::Get(STORAGE_IO_FILE));
    EXPECT_NE(file->Open(missing.c_str(), STORAGE_IO_READ), 0);
    EXPECT_EQ(file->Tell(), -1);
    std::unique_ptr<StorageIO> buffered(StorageIO::Get(STORAGE_IO_FILEBUF));
    EXPECT_NE(buffered->Open(missing.c_str(), STORAGE_IO_READ), 0);
    EXPECT_EQ(buffered->Tell(), -1);
    // The memory stream reports the error and is open as an empty image.
    std::unique_ptr<StorageIO> memory(StorageIO::Get(STORAGE_IO_MEMORY));
    EXPECT_NE(memory->Open(missing.c_str(), STORAGE_IO_READ), 0);
    EXPECT_EQ(memory->Size(), 0);
    EXPECT_STREQ(memory->GetName(), missing.c_str());
    // In update mode a missing file is a new, empty image.
    EXPECT_EQ(memory->Open(missing.c_str(), STORAGE_IO_UPDATE), 0);
    EXPECT_EQ(memory->Size(), 0);
}

// The memory stream works on an image of the file: Open in write or update mode prepares it, Write
// changes it, and Flush puts the whole image on disk. Deleting the stream without Flush loses the
// changes.
TEST_F(Streams, MemoryImageIsWrittenOnlyByFlush) {
    std::string target = File("out.bin");
    {
        std::unique_ptr<StorageIO> s(StorageIO::Get(STORAGE_IO_MEMORY));
        ASSERT_EQ(s->Open(target.c_str(), STORAGE_IO_WRITE), 0);
        EXPECT_EQ(s->Write("0123456789", 10), 10);
    }
    EXPECT_FALSE(std::ifstream(target).good());  // deleted without Flush: no file

    std::unique_ptr<StorageIO> s(StorageIO::Get(STORAGE_IO_MEMORY));
    ASSERT_EQ(s->Open(target.c_str(), STORAGE_IO_WRITE), 0);
    EXPECT_EQ(s->Write("0123456789", 10), 10);
    EXPECT_EQ(s->Flush(), 0);
    EXPECT_EQ(ReadWholeFile(target), "0123456789");
    EXPECT_EQ(s->Close(), 0);
    // Close on a stream that is already closed is an error, yet the same object can be opened
    // again afterwards.
    EXPECT_EQ(s->Close(), -1);

    // Update: loaded, changed, written back whole; no temporary file is left beside it.
    ASSERT_EQ(s->Open(target.c_str(), STORAGE_IO_UPDATE), 0);
    EXPECT_EQ(s->Size(), 10);
    EXPECT_EQ(s->Seek(2, 0), 2);
    // Two bytes replace positions 2 and 3 of 0123456789, giving 01ab456789; the length stays 10.
    EXPECT_EQ(s->Write("ab", 2), 2);
    EXPECT_EQ(s->Flush(), 0);
    EXPECT_EQ(ReadWholeFile(target), "01ab456789");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"out.bin"});

    // Read mode never writes.
    ASSERT_EQ(s->Open(target.c_str(), STORAGE_IO_READ), 0);
    // The result of this Write is left unchecked. What counts is that Flush then reports success
    // and the file keeps its old content.
    s->Write("zz", 2);
    EXPECT_EQ(s->Flush(), 0);
    EXPECT_EQ(ReadWholeFile(target), "01ab456789");
}

// Opening for writing succeeds although the target's folder does not exist; the failure shows only
// at Flush. A caller that ignores the Flush result would therefore miss that nothing was saved.
TEST_F(Streams, MemoryFlushThatFailsKeepsTheOldFile) {
    std::unique_ptr<StorageIO> s(StorageIO::Get(STORAGE_IO_MEMORY));
    std::string nowhere = folder + "/no/such/folder/out.bin";
    ASSERT_EQ(s->Open(nowhere.c_str(), STORAGE_IO_WRITE), 0);
    s->Write("abc", 3);
    EXPECT_EQ(s->Flush(), -1);
    EXPECT_TRUE(Entries(folder).empty());
}

// Seek takes the stdio origins 0, 1 and 2, but the kinds disagree on the sign for origin 2. With
// 100 bytes and an offset of 10 the plain stream adds and lands on 110, while the other two
// subtract and land on 90.
TEST_F(Streams, SeekFromTheEndAndBeyond) {
    std::string hundred(100, 'x');
    Put("hundred.bin", hundred);
    std::string path = File("hundred.bin");
    struct Case { STORAGE_IO_TYPE kind; LONG fromEnd; } cases[] = {
        {STORAGE_IO_FILE, 110},  // stdio goes past the end
        {STORAGE_IO_FILEBUF, 90},
        {STORAGE_IO_MEMORY, 90},
    };
    for (const Case& c : cases) {
        std::unique_ptr<StorageIO> s(StorageIO::Get(c.kind));
        ASSERT_EQ(s->Open(path.c_str(), STORAGE_IO_UPDATE), 0) << c.kind;
        EXPECT_EQ(s->Seek(10, 2), c.fromEnd) << c.kind;
        // Relative to the current position the kinds agree on the sign: -5 moves back, to 105 or
        // 85.
        EXPECT_EQ(s->Seek(-5, 1), c.fromEnd - 5) << c.kind;
        EXPECT_EQ(s->Tell(), c.fromEnd - 5) << c.kind;
        EXPECT_EQ(s->Size(), 100) << c.kind;
    }
    // Memory: in update mode a target beyond the length is refused, in write mode the position
    // moves and the length stays; beyond the capacity the image grows, its content kept.
    std::unique_ptr<StorageIO> m(StorageIO::Get(STORAGE_IO_MEMORY));
    ASSERT_EQ(m->Open(path.c_str(), STORAGE_IO_UPDATE), 0);
    // A position equal to the length is allowed; it is where appending starts.
    EXPECT_EQ(m->Seek(100, 0), 100);
    EXPECT_EQ(m->Write("z", 1), 1);  // the image now has room beyond its length
    // The length is now 101, so 102 is one step too far and is refused. The much larger target
    // below is accepted because it lies beyond the capacity and makes the image grow instead.
    EXPECT_EQ(m->Seek(102, 0), -1);
    EXPECT_EQ(m->Seek(0, 0), 0);
    EXPECT_EQ(m->Seek(300000, 0), 300000);
    EXPECT_EQ(m->Size(), 300000);
    // The question marks make sure that the zero bytes checked below were delivered by the stream
    // and were not in the vector beforehand.
    std::vector<char> image(300000, '?');
    EXPECT_EQ(m->GetData(image.data(), 300000), 300000);
    EXPECT_EQ(std::string(image.data(), 100), hundred);
    EXPECT_EQ(image[100], 'z');
    EXPECT_EQ(image[101], '\0');
    EXPECT_EQ(image[299999], '\0');
    EXPECT_EQ(m->Seek(-50, 0), 0);  // a negative target is the start

    std::unique_ptr<StorageIO> w(StorageIO::Get(STORAGE_IO_MEMORY));
    ASSERT_EQ(w->Open(File("new.bin").c_str(), STORAGE_IO_WRITE), 0);
    w->Write("abc", 3);
    EXPECT_EQ(w->Seek(50, 0), 50);
    EXPECT_EQ(w->Size(), 3);
    // The buffered stream refuses a target beyond the length.
    std::unique_ptr<StorageIO> b(StorageIO::Get(STORAGE_IO_FILEBUF));
    ASSERT_EQ(b->Open(path.c_str(), STORAGE_IO_READ), 0);
    // The length itself, 100, would be the last possible target. A negative target is refused here
    // too, whereas the memory stream moves it to 0.
    EXPECT_EQ(b->Seek(101, 0), -1);
    EXPECT_EQ(b->Seek(-1, 0), -1);
}

// Puts ends its line with CR LF on the plain stream and with LF alone on the other two. Printf
// adds no line end on any of them, so the file ends in 42;x.
TEST_F(Streams, LineEndsOfPuts) {
    struct Case { STORAGE_IO_TYPE kind; const char* written; } cases[] = {
        {STORAGE_IO_FILE, "ab\r\n"}, {STORAGE_IO_FILEBUF, "ab\n"}, {STORAGE_IO_MEMORY, "ab\n"}};
    for (const Case& c : cases) {
        // The kind's number in the name gives each stream a file of its own.
        std::string path = File(("puts" + std::to_string(c.kind)).c_str());
        std::unique_ptr<StorageIO> s(StorageIO::Get(c.kind));
        ASSERT_EQ(s->Open(path.c_str(), STORAGE_IO_WRITE), 0);
        EXPECT_GT(s->Puts("ab"), 0);
        EXPECT_EQ(s->Printf("%d;%s", 42, "x"), 4) << c.kind;
        // The memory stream needs this call, since its image reaches the disk only through Flush.
        // The result is not compared because success is not the same number for all kinds: the
        // buffered stream returns the count of bytes it wrote.
        s->Flush();
        s->Close();
        EXPECT_EQ(ReadWholeFile(path), std::string(c.written) + "42;x") << c.kind;
    }
}

// The two file kinds return -1 when the buffer cannot hold the whole content, here 4 bytes for 10.
// The memory stream copies as much as fits. Copying starts at the beginning of the content, not at
// the current position 3, and leaves that position alone.
TEST_F(Streams, GetDataNeedsRoomExceptOnMemory) {
    Put("ten.bin", "0123456789");
    std::string path = File("ten.bin");
    for (STORAGE_IO_TYPE kind : kKinds) {
        std::unique_ptr<StorageIO> s(StorageIO::Get(kind));
        ASSERT_EQ(s->Open(path.c_str(), STORAGE_IO_UPDATE), 0);
        s->Seek(3, 0);
        char small[4] = {0};
        int got = s->GetData(small, sizeof small);
        if (kind == STORAGE_IO_MEMORY) {
            EXPECT_EQ(got, 4);
            EXPECT_EQ(std::string(small, 4), "0123");
        } else {
            EXPECT_EQ(got, -1) << kind;
        }
        // GetData fills 10 of the 16 bytes; the zeros behind them end the string for the
        // comparison below.
        char all[16] = {0};
        EXPECT_EQ(s->GetData(all, sizeof all), 10) << kind;
        EXPECT_STREQ(all, "0123456789");
        EXPECT_EQ(s->Tell(), 3) << kind;  // the position is kept
    }
    // The plain stream counts what was written and not yet flushed.
    std::unique_ptr<StorageIO> f(StorageIO::Get(STORAGE_IO_FILE));
    ASSERT_EQ(f->Open(File("fresh.bin").c_str(), STORAGE_IO_WRITE), 0);
    f->Write("hello", 5);
    char back[8] = {0};
    EXPECT_EQ(f->GetData(back, sizeof back), 5);
    EXPECT_STREQ(back, "hello");
}

TEST_F(Streams, ReadingToTheEnd) {
    Put("five.bin", "abcde");
    std::string path = File("five.bin");
    for (STORAGE_IO_TYPE kind : kKinds) {
        std::unique_ptr<StorageIO> s(StorageIO::Get(kind));
        ASSERT_EQ(s->Open(path.c_str(), STORAGE_IO_READ), 0);
        char buf[16] = {0};
        EXPECT_EQ(s->Read(buf, 3), 3) << kind;
        EXPECT_EQ(s->Read(buf, 10), 2) << kind;  // what was left
        // Only two bytes are compared, because what follows them in the buffer may be left over
        // from the first read.
        EXPECT_EQ(std::string(buf, 2), "de");
        EXPECT_EQ(s->Read(buf, 10), 0) << kind;
    }
}

// Gets returns the number of characters stored, with the line end counted and kept. A line longer
// than the buffer is not lost: the next call continues with its remainder. A last line without a
// line end is returned as it is, and at the end of the data the result is 0 and the buffer an
// empty string.
TEST_F(Streams, LinesOfGets) {
    Put("lines.txt", "one\ntwo words\nlast");
    std::string path = File("lines.txt");
    for (STORAGE_IO_TYPE kind : kKinds) {
        std::unique_ptr<StorageIO> s(StorageIO::Get(kind));
        ASSERT_EQ(s->Open(path.c_str(), STORAGE_IO_READ), 0);
        char line[32];
        EXPECT_EQ(s->Gets(line, sizeof line), 4) << kind;
        EXPECT_STREQ(line, "one\n");
        EXPECT_EQ(s->Gets(line, 5), 4) << kind;  // cut at n - 1 characters
        EXPECT_STREQ(line, "two ");
        EXPECT_EQ(s->Gets(line, sizeof line), 6) << kind;
        EXPECT_STREQ(line, "words\n");
        EXPECT_EQ(s->Gets(line, sizeof line), 4) << kind;
        EXPECT_STREQ(line, "last");
        EXPECT_EQ(s->Gets(line, sizeof line), 0) << kind;
        EXPECT_STREQ(line, "");
    }
}

// Comparing the file with the joined pieces shows that no byte is lost or written twice when small
// writes, one large write and flushes are mixed.
TEST_F(Streams, BufferedStreamWritesEachByteOnce) {
    std::string path = File("buffered.bin");
    StorageIO_FileBuf s(8);  // a small buffer, so writes and reads cross it
    ASSERT_EQ(s.Open(path.c_str(), STORAGE_IO_WRITE), 0);
    std::string expected;
    // Ten pieces of 3 bytes make 30. As 8 is not a multiple of 3, the third piece, bytes 6 to 8,
    // already crosses the end of the buffer.
    for (int i = 0; i < 10; ++i) {
        std::string piece = "p" + std::to_string(i) + "-";
        EXPECT_EQ(s.Write(piece.c_str(), static_cast<unsigned>(piece.size())), static_cast<int>(piece.size()));
        expected += piece;
    }
    std::string large(20, 'L');  // larger than the buffer: straight to the file
    s.Write(large.c_str(), 20);
    expected += large;
    s.Write("end", 3);
    expected += "end";
    // The size is 30 + 20 + 3 = 53 and includes the bytes that are still waiting in the buffer.
    EXPECT_EQ(s.Size(), static_cast<LONG>(expected.size()));
    // Flush returns the number of bytes it wrote, not 0 for success. Only the 3 bytes of the last
    // piece were pending, and a second call finds nothing to write.
    EXPECT_EQ(s.Flush(), 3);
    EXPECT_EQ(s.Flush(), 0);
    EXPECT_EQ(s.Close(), 0);
    EXPECT_EQ(ReadWholeFile(path), expected);

    // Reading back through the small window, with seeks inside and outside it.
    ASSERT_EQ(s.Open(path.c_str(), STORAGE_IO_READ), 0);
    std::vector<char> back(expected.size());
    EXPECT_EQ(s.Read(back.data(), 5), 5);
    // Asks for the remaining 48 bytes in one call, so the result has to be put together from far
    // more than one window of 8.
    EXPECT_EQ(s.Read(back.data() + 5, static_cast<unsigned>(expected.size() - 5)), static_cast<int>(expected.size() - 5));
    EXPECT_EQ(std::string(back.data(), back.size()), expected);
    EXPECT_EQ(s.Seek(2, 0), 2);
    char c[4] = {0};
    EXPECT_EQ(s.Read(c, 3), 3);
    EXPECT_EQ(std::string(c, 3), expected.substr(2, 3));
    // Origin 2 counts back from the end on this stream: 53 - 3 = 50, where the last piece starts.
    EXPECT_EQ(s.Seek(3, 2), static_cast<LONG>(expected.size() - 3));
    EXPECT_EQ(s.Read(c, 3), 3);
    EXPECT_EQ(std::string(c, 3), "end");
    EXPECT_EQ(s.Write("x", 1), -1);  // opened for reading
    EXPECT_EQ(s.Close(), 0);
    EXPECT_EQ(s.Close(), -1);
}

// Position 6 lies outside the first 4 bytes, so the write must land at its file position and not
// at an offset in the buffer. No Flush is called: Close has to write the pending bytes itself.
TEST_F(Streams, BufferedUpdateWritesAtItsPosition) {
    Put("update.bin", "0123456789");
    std::string path = File("update.bin");
    StorageIO_FileBuf s(4);
    ASSERT_EQ(s.Open(path.c_str(), STORAGE_IO_UPDATE), 0);
    EXPECT_EQ(s.Seek(6, 0), 6);
    EXPECT_EQ(s.Write("ab", 2), 2);
    EXPECT_EQ(s.Close(), 0);
    EXPECT_EQ(ReadWholeFile(path), "012345ab89");
}

// A null name makes the plain stream open its current name again, in the new mode and without a
// Close in between. Writing then starts at position 0, so xyz becomes Ayz. Close forgets the name.
TEST_F(Streams, PlainStreamReopensItsName) {
    Put("again.txt", "xyz");
    std::unique_ptr<StorageIO> s(StorageIO::Get(STORAGE_IO_FILE));
    ASSERT_EQ(s->Open(File("again.txt").c_str(), STORAGE_IO_READ), 0);
    EXPECT_EQ(s->Open(nullptr, STORAGE_IO_UPDATE), 0);
    EXPECT_STREQ(s->GetName(), File("again.txt").c_str());
    EXPECT_EQ(s->Write("A", 1), 1);
    EXPECT_EQ(s->Close(), 0);
    EXPECT_EQ(s->GetName(), nullptr);
    EXPECT_EQ(ReadWholeFile(File("again.txt")), "Ayz");
}
