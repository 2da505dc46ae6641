// The page cache underneath the record store: page allocation through the free list, overflow
// chains (written, reused, read back, freed), round-robin slots with write-back, and the checks
// that stop a broken chain or page.
#include "support.h"

#include "../src/engine.h"

namespace {

using namespace vtest;
using vorda::vdfileblock;

// Calls the engine's page functions directly on a new file and compares the results with the
// header in memory and with the bytes on disk. SetUp leaves an update batch open and keeps the
// file block that these functions take. Pages reach the disk for certain only when vdendquick ends
// the batch, so tests read the file after it and begin another batch before they change pages
// again. A new file has pages 0 to 3, which is why the first page allocated is 4. A slot number
// passed last names a slot that must not be replaced, -1 none.
class PageCacheTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        file_ = Path("cache.db");
        fh_ = vdopendatabase(TestDictionary().c_str(), file_.c_str(), 1);
        ASSERT_GE(fh_, 0);
        ASSERT_EQ(vdbeginquickupdate(fh_), 0);
        fb_ = vorda::FindFileBlock(fh_);
        ASSERT_NE(fb_, nullptr);
    }
    void TearDown() override {
        vdreleasefile(fh_);
        EngineTest::TearDown();
    }
    std::vector<uint8_t> Pattern(size_t n) {
        std::vector<uint8_t> v(n);
        // The values repeat every 256 bytes, while a chain page holds 507, so neighbouring pages
        // start differently (1, then 222) and a swapped page shows.
        for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 1);
        return v;
    }
    // Follows the chain on disk, so the batch must have ended before. The next page number is at
    // byte 3 of each page, -1 ends the chain, and the limit of 100 stops a loop.
    std::vector<uint16_t> ChainPages(uint16_t first) {
        std::vector<uint8_t> b = ReadBytes(file_);
        std::vector<uint16_t> pages;
        for (int page = first; page >= 1 && pages.size() < 100; page = I16(b, page * 512 + 3)) pages.push_back(page);
        return pages;
    }

    std::string file_;
    vdfilehandle fh_ = -1;
    // Belongs to the engine and is valid only while fh_ is open.
    vdfileblock* fb_ = nullptr;
};

TEST_F(PageCacheTest, FreedPagesComeBackLastFreedFirst) {
    EXPECT_EQ(vorda::AllocatePage(fb_), 4);
    EXPECT_EQ(vorda::AllocatePage(fb_), 5);
    for (uint16_t page : {4, 5}) {
        // FreePage takes a slot, not a page number, so the page has to be in the cache first.
        int slot = vorda::FindCacheSlot(fb_, page, -1);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(vorda::FreePage(fb_, slot), 0);
    }
    // Page 5 was freed last and heads the list, with page 4 behind it.
    EXPECT_EQ(fb_->header.freePage, 5);
    EXPECT_EQ(vorda::AllocatePage(fb_), 5);
    EXPECT_EQ(vorda::AllocatePage(fb_), 4);
    EXPECT_EQ(fb_->header.freePage, -1);
    // The free list is empty again, so the file grows by a page.
    EXPECT_EQ(vorda::AllocatePage(fb_), 6);
    EXPECT_EQ(vdendquick(fh_), 0);
    std::vector<uint8_t> b = ReadBytes(file_);
    EXPECT_EQ(b.size(), 7u * 512);
    EXPECT_EQ(U16(b, 16), 7);  // page count written back with the header
}

TEST_F(PageCacheTest, ChainsAreWrittenReusedAndFreed) {
    const std::vector<uint8_t> data = Pattern(1200);
    // 1200 bytes take three pages: 507 + 507 + 186. The 0 says that there is no old chain to
    // reuse.
    int32_t first = vorda::WriteChain(fb_, data.data(), 1200, 0, -1);
    ASSERT_GT(first, 0);
    ASSERT_EQ(vdendquick(fh_), 0);
    std::vector<uint16_t> pages = ChainPages(static_cast<uint16_t>(first));
    ASSERT_EQ(pages.size(), 3u);
    std::vector<uint8_t> b = ReadBytes(file_);
    const size_t p0 = pages[0] * 512, p2 = pages[2] * 512;
    EXPECT_EQ(b[p0], VD_PAGE_OVERFLOW);
    // The length at byte 1 counts the head of 5 bytes too, so a full page says 512.
    EXPECT_EQ(U16(b, p0 + 1), 507 + 5);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + p0 + 5, b.begin() + p0 + 512),
              std::vector<uint8_t>(data.begin(), data.begin() + 507));
    EXPECT_EQ(U16(b, p2 + 1), 186 + 5);
    EXPECT_EQ(I16(b, p2 + 3), -1);

    ASSERT_EQ(vdbeginquickupdate(fh_), 0);
    std::vector<uint8_t> back(1200);
    uint32_t length = 0;
    EXPECT_EQ(vorda::ReadChain(fb_, static_cast<uint16_t>(first), back.data(), 1200, &length, -1), 0);
    EXPECT_EQ(length, 1200u);
    EXPECT_EQ(back, data);
    // A buffer one byte too small is refused, not filled with part of the data.
    EXPECT_EQ(vorda::ReadChain(fb_, static_cast<uint16_t>(first), back.data(), 1199, &length, -1), VDERR_DATAFILE);

    // A shorter chain reuses the old pages and frees the one left over.
    const std::vector<uint8_t> shorter = Pattern(600);
    // 600 bytes need two pages, 507 + 93, so the third page of the old chain goes to the free
    // list.
    int32_t again = vorda::WriteChain(fb_, shorter.data(), 600, static_cast<uint16_t>(first), -1);
    ASSERT_GT(again, 0);
    EXPECT_NE(fb_->header.freePage, -1);
    EXPECT_EQ(vorda::ReadChain(fb_, static_cast<uint16_t>(again), back.data(), 1200, &length, -1), 0);
    EXPECT_EQ(length, 600u);
    EXPECT_EQ(vorda::FreeChain(fb_, static_cast<uint16_t>(again), -1), 0);
    EXPECT_EQ(vdendquick(fh_), 0);
    b = ReadBytes(file_);
    int freed = 0;
    // Starts at the free page in the header, byte 20. Free pages keep their link at byte 1, not at
    // byte 3 as chain pages do. The limit of 10 ends a list that loops.
    for (int page = I16(b, 20); page >= 1 && freed < 10; page = I16(b, page * 512 + 1)) {
        EXPECT_EQ(b[page * 512], VD_PAGE_FREE);
        ++freed;
    }
    // One page left over from the shorter chain and the two of that chain itself.
    EXPECT_EQ(freed, 3);
    // Freed pages stay in the file and in its count: 4 at the start and 3 for the chain.
    EXPECT_EQ(U16(b, 16), 7);
}

TEST_F(PageCacheTest, BrokenChainsAreRefused) {
    const std::vector<uint8_t> data = Pattern(1200);
    int32_t first = vorda::WriteChain(fb_, data.data(), 1200, 0, -1);
    ASSERT_GT(first, 0);
    ASSERT_EQ(vdendquick(fh_), 0);
    std::vector<uint16_t> pages = ChainPages(static_cast<uint16_t>(first));
    std::vector<uint8_t> good = ReadBytes(file_);
    // Larger than the 1200 bytes stored, so apart from the loop no case can fail merely for lack
    // of room.
    std::vector<uint8_t> back(4000);
    uint32_t length;

    struct Case {
        const char* what;
        // Offset in the file: byte 0 of a page is its kind, bytes 1 and 2 the length, bytes 3 and
        // 4 the next page.
        size_t at;
        uint16_t value;
        bool breaksFreeing;  // freeing follows only the next pages
    } cases[] = {
        {"a chain that loops", pages[2] * 512u + 3, pages[0], true},
        {"a next page outside the file", pages[0] * 512u + 3, 900, true},
        {"a page of another kind", pages[1] * 512u, VD_PAGE_DATA, true},
        {"a length beyond the page", pages[1] * 512u + 1, 600, false},
        {"a length below the head", pages[1] * 512u + 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        // The kind is a single byte. Writing 16 bits here would also change the length behind it
        // and test two faults at once.
        if (c.at % 512 == 0) bytes[c.at] = static_cast<uint8_t>(c.value);
        else Put16(bytes, c.at, c.value);
        WriteBytes(file_, bytes);
        ASSERT_EQ(vdbeginquickupdate(fh_), 0);
        EXPECT_EQ(vorda::ReadChain(fb_, static_cast<uint16_t>(first), back.data(), 4000, &length, -1), VDERR_DATAFILE);
        EXPECT_EQ(vdgetlasterror(fh_), VDERR_DATAFILE);
        if (c.breaksFreeing) {
            EXPECT_EQ(vorda::FreeChain(fb_, static_cast<uint16_t>(first), -1), VDERR_DATAFILE);
        }
        vorda::DropDiskFile(fb_);
    }
    // Freeing never turns a page of another kind into a free page.
    std::vector<uint8_t> bytes = good;
    bytes[pages[1] * 512u] = VD_PAGE_DATA;
    WriteBytes(file_, bytes);
    ASSERT_EQ(vdbeginquickupdate(fh_), 0);
    // The result is left unchecked, because only the kind of the middle page on disk matters here.
    vorda::FreeChain(fb_, static_cast<uint16_t>(first), -1);
    ASSERT_EQ(vdendquick(fh_), 0);
    EXPECT_EQ(ReadBytes(file_)[pages[1] * 512u], VD_PAGE_DATA);
}

TEST_F(PageCacheTest, SlotsAreReplacedRoundRobinWithWriteBack) {
    // Pages 4 to 9, which makes a file of 10 pages.
    for (int i = 0; i < 6; ++i) ASSERT_EQ(vorda::AllocatePage(fb_), 4 + i);
    // Four cache slots (3 to 6): the fifth page evicts the first one taken.
    std::vector<int> slots;
    for (uint16_t page = 4; page <= 8; ++page) {
        int slot = vorda::FindCacheSlot(fb_, page, -1);
        ASSERT_GE(slot, vorda::kFirstCacheSlot);
        fb_->slots[slot].data[0] = VD_PAGE_DATA;
        // Each page carries its own number, so a page written to the wrong place is noticed on
        // disk.
        fb_->slots[slot].data[3] = static_cast<uint8_t>(page);
        // The bytes were changed behind the cache's back, so it has to be told that the slot needs
        // writing.
        fb_->slots[slot].dirty = 1;
        slots.push_back(slot);
    }
    // Pages 4 to 7 filled the four slots, so page 8 got the one of page 4.
    EXPECT_EQ(slots[4], slots[0]);
    // The batch is still open, so only the eviction can have written this page.
    EXPECT_EQ(ReadBytes(file_)[4 * 512 + 3], 4);  // the evicted dirty page was written back
    EXPECT_EQ(vorda::FindCacheSlot(fb_, 5, -1), slots[1]);  // still cached
    const int kept = vorda::FindCacheSlot(fb_, 6, -1);
    EXPECT_NE(vorda::FindCacheSlot(fb_, 4, kept), kept);  // the caller's slot is skipped

    const int a = vorda::FindLevel2Slot(fb_, 2, -1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(vorda::FindLevel2Slot(fb_, 2, -1), a);
    // Level-2 pages use the slots below kFirstCacheSlot. With slot 2 kept, page 9 must replace
    // page 2 in slot 1.
    EXPECT_EQ(vorda::FindLevel2Slot(fb_, 9, 2), 1);  // slot 2 is the one skipped
    const int spare = vorda::TakeCacheSlot(fb_, -1);
    ASSERT_GE(spare, vorda::kFirstCacheSlot);
    // Page 200 lies beyond the 10 pages of the file, and page 0 is refused as well.
    EXPECT_EQ(vorda::LoadPage(fb_, spare, 200), VDERR_DATAFILE);
    EXPECT_EQ(vorda::LoadPage(fb_, spare, 0), VDERR_DATAFILE);
    ASSERT_EQ(vdendquick(fh_), 0);
    std::vector<uint8_t> b = ReadBytes(file_);
    for (int page = 4; page <= 8; ++page) EXPECT_EQ(b[page * 512 + 3], page);
}

TEST_F(PageCacheTest, ContentShiftStaysInsideThePage) {
    const int slot = vorda::FindCacheSlot(fb_, 3, -1);  // the data page with the end marker
    ASSERT_GE(slot, 0);
    uint8_t* page = fb_->slots[slot].data;
    EXPECT_EQ(vorda::PageUsed(page), 25);
    // Moves the content from offset 0 to offset 10 and so opens a gap of 10 bytes: 25 used bytes
    // become 35.
    EXPECT_EQ(vorda::ShiftContent(fb_, slot, 0, 10), 0);
    EXPECT_EQ(vorda::PageUsed(page), 35);
    // Content starts at byte 3. The length of the first record, 25, has moved from there to byte
    // 13.
    EXPECT_EQ(vorda::GetU16(page + 3 + 10), 25);
    EXPECT_EQ(vorda::ShiftContent(fb_, slot, 10, 0), 0);
    EXPECT_EQ(vorda::PageUsed(page), 25);
    // After the shift back the content ends at byte 28, and byte 33 lies in the part given up.
    EXPECT_EQ(page[3 + 30], 0);  // the freed tail is zeroed
    // 25 + 500 is more than the 509 bytes that a page has for content.
    EXPECT_EQ(vorda::ShiftContent(fb_, slot, 0, 500), VDERR_DATAFILE);
    // Offset 30 lies past the 25 bytes in use.
    EXPECT_EQ(vorda::ShiftContent(fb_, slot, 30, 0), VDERR_DATAFILE);
    // A used length larger than the page itself must be noticed before any byte is moved.
    vorda::SetPageUsed(page, 600);
    EXPECT_EQ(vorda::ShiftContent(fb_, slot, 0, 1), VDERR_DATAFILE);
    // Puts the true length back before TearDown releases the file.
    vorda::SetPageUsed(page, 25);
}

TEST_F(PageCacheTest, VirtualFilesGrowInMemory) {
    // A null path makes a file that exists in memory only.
    vdfilehandle fh = vdopendatabase(TestDictionary().c_str(), nullptr, 1);
    vdfileblock* fb = vorda::FindFileBlock(fh);
    ASSERT_NE(fb, nullptr);
    EXPECT_EQ(fb->imageSize, 4u * 512);
    const std::vector<uint8_t> data = Pattern(3000);
    int32_t first = vorda::WriteChain(fb, data.data(), 3000, 0, -1);
    ASSERT_GT(first, 0);
    // 3000 bytes take six pages, five full ones of 507 and one with 465, on top of the first four.
    EXPECT_EQ(fb->imageSize, 10u * 512);
    vdendquick(fh);  // a virtual file keeps everything
    std::vector<uint8_t> back(3000);
    uint32_t length = 0;
    EXPECT_EQ(vorda::ReadChain(fb, static_cast<uint16_t>(first), back.data(), 3000, &length, -1), 0);
    EXPECT_EQ(back, data);
    vdreleasefile(fh);
}

}  // namespace
