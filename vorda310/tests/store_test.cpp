// The record store by key: slot bytes of in-page and out-of-line records, chains, replacing,
// deleting with merges, the full root, the attribute shortcuts by key, and a long random run
// against a std::map at two page sizes with the file reopened between rounds.
#include "tree.h"

#include <algorithm>
#include <map>
#include <random>

namespace {

using namespace vtest;

// Page size of most files here. Offsets are written as page * P + byte. In an index or data page
// byte 0 is the type, bytes 1 and 2 the used length without this 3-byte head, and the content
// starts at byte 3.
const int P = 512;

// Holds no state of its own: the tests open their own files, since page size and key lengths
// differ between them.
class StoreTest : public EngineTest {};

// Page 3 is the first data page. Its used length is 65: the record of 40 bytes and the end marker,
// which is an ID area of 25 bytes without attributes. The marker is not counted by vdgetnrecs.
TEST_F(StoreTest, FirstRecordGoesBeforeTheEndMarker) {
    StoreFile f(Path("s.db"), P);
    ASSERT_EQ(f.created(), 0);
    vdrecord rec = MakeRecord(f.fh(), "clA", "first", 40);
    ASSERT_EQ(vdsaverec(f.fh(), rec), 0);
    EXPECT_EQ(vdgetnrecs(f.fh()), 1);
    std::vector<uint8_t> b = f.Bytes();
    EXPECT_EQ(U16(b, 3 * P + 1), 40 + 25);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 3 * P + 3, b.begin() + 3 * P + 43), RecordBytes(rec));
    EXPECT_EQ(U16(b, 3 * P + 43), 25);  // the end marker follows
    EXPECT_EQ(CheckTree(b), "");
    vdreleaserec(rec);
}

// A page of 512 has 509 bytes behind its head, and half of that, rounded down, is 254. A record of
// 254 bytes stays in the page; at 255 its attributes move to an overflow chain.
TEST_F(StoreTest, HalfAPageIsTheLimitInThePage) {
    StoreFile f(Path("s.db"), P);
    vdrecord small = MakeRecord(f.fh(), "clA", "a", 254);
    vdrecord large = MakeRecord(f.fh(), "clA", "b", 255, 3);
    ASSERT_EQ(vdsaverec(f.fh(), small), 0);
    ASSERT_EQ(vdsaverec(f.fh(), large), 0);
    std::vector<uint8_t> b = f.Bytes();
    const size_t first = 3 * P + 3, second = first + 254;
    EXPECT_EQ(I16(b, first), 254);
    // A negative length marks a record kept out of line. Its slot has 29 bytes: the ID area of 25,
    // the first overflow page at byte 25 and the length of the moved part at byte 27, here 230.
    // The ID stays in the page, so searching by key needs no overflow page.
    EXPECT_EQ(I16(b, second), -(25 + 4));
    const int chain = U16(b, second + 25);
    EXPECT_EQ(U16(b, second + 27), 255 - 25);
    EXPECT_EQ(b[chain * P], VD_PAGE_OVERFLOW);
    EXPECT_EQ(CheckTree(b), "");

    vdrecord back = vdfindrec(f.fh(), "clA", "b", 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(RecordBytes(back), RecordBytes(large));
    for (vdrecord r : {small, large, back}) vdreleaserec(r);
}

// An overflow page has a head of 5 bytes: type, used length and the next page. That leaves 507 for
// data, so 1200 bytes split into 507, 507 and 186.
TEST_F(StoreTest, LongRecordTakesThreeOverflowPagesAndShrinkingFreesThem) {
    StoreFile f(Path("s.db"), P);
    vdrecord rec = MakeRecord(f.fh(), "clA", "long", 1200 + 25);
    ASSERT_EQ(vdsaverec(f.fh(), rec), 0);
    std::vector<uint8_t> b = f.Bytes();
    const size_t slot = 3 * P + 3;
    EXPECT_EQ(U16(b, slot + 27), 1200);
    std::vector<int> pages;
    // The link at byte 3 is read as signed, and a value below 1 ends the chain.
    for (int n = U16(b, slot + 25); n >= 1; n = I16(b, n * P + 3)) pages.push_back(n);
    ASSERT_EQ(pages.size(), 3u);
    // Unlike in a data page, the used length here includes the head: 507 + 5 fills the page.
    EXPECT_EQ(U16(b, pages[0] * P + 1), 507 + 5);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + pages[0] * P + 5, b.begin() + pages[0] * P + 512),
              std::vector<uint8_t>(rec + 25, rec + 25 + 507));
    EXPECT_EQ(U16(b, pages[2] * P + 1), 186 + 5);
    EXPECT_EQ(CheckTree(b), "");

    vdrecord shorter = MakeRecord(f.fh(), "clA", "long", 100);
    ASSERT_EQ(vdsaverec(f.fh(), shorter), 0);
    EXPECT_EQ(vdgetnrecs(f.fh()), 1);  // replaced, not added
    b = f.Bytes();
    int freed = 0;
    // Freed pages form a list that starts at byte 20 of the file and runs through byte 1 of the
    // listed pages, with -1 as its end. The bound of 10 stops the loop should the list run in a
    // circle.
    for (int n = I16(b, 20); n != -1 && freed < 10; n = I16(b, n * P + 1)) ++freed;
    EXPECT_EQ(freed, 3);
    // The slot is at the same place and its length is positive again: the record has moved back
    // into the page.
    EXPECT_EQ(I16(b, slot), 100);
    EXPECT_EQ(CheckTree(b), "");
    vdreleaserec(rec);
    vdreleaserec(shorter);
}

// At 120 bytes a page holds four records at the most, so 60 records spread over many pages and the
// deletions soon leave pages less than half full.
TEST_F(StoreTest, DeletingMergesAndLowersKeys) {
    StoreFile f(Path("s.db"), P);
    ASSERT_EQ(vdbeginquickupdate(f.fh()), 0);
    char member[21];
    for (int i = 0; i < 60; ++i) {
        std::snprintf(member, sizeof member, "m%03d", i);
        vdrecord rec = MakeRecord(f.fh(), "clA", member, 120, i);
        ASSERT_EQ(vdsaverec(f.fh(), rec), 0);
        vdreleaserec(rec);
    }
    ASSERT_EQ(vdendquick(f.fh()), 0);
    std::vector<uint8_t> before = f.Bytes();
    ASSERT_EQ(CheckTree(before), "");
    // A missing key gives 1, which tells "not found" apart from both success and the error codes.
    EXPECT_EQ(vddeleterec(f.fh(), "clA", "nothing"), 1);
    for (int i = 59; i >= 0; i -= 2) {  // every page falls below half and merges or balances
        std::snprintf(member, sizeof member, "m%03d", i);
        ASSERT_EQ(vddeleterec(f.fh(), "clA", member), 0) << i;
        // The tree is checked after each deletion, so a failure names the one merge or balance
        // that broke it. These deletions run outside a batch and must be in the file when the call
        // returns.
        ASSERT_EQ(CheckTree(f.Bytes()), "") << i;
    }
    EXPECT_EQ(vdgetnrecs(f.fh()), 30);
    std::vector<uint8_t> after = f.Bytes();
    int freed = 0;
    for (int n = I16(after, 20); n != -1 && freed < 100; n = I16(after, n * P + 1)) ++freed;
    // At least one merge has to give its emptied page back to the free list; moving records
    // between neighbours alone would free none.
    EXPECT_GT(freed, 0);
    for (int i = 0; i < 60; ++i) {
        std::snprintf(member, sizeof member, "m%03d", i);
        EXPECT_EQ(vdexistrec(f.fh(), "clA", member), i % 2 == 0 ? 1 : 0) << i;
    }
}

// Rising keys put each new record at the right end of the tree. Splitting full pages in half would
// leave about 5 of 10 possible records in each, near 40 pages for 200 records.
TEST_F(StoreTest, AscendingInsertsFillPages) {
    StoreFile f(Path("s.db"), P);
    ASSERT_EQ(vdbeginquickupdate(f.fh()), 0);
    char member[21];
    const int n = 200, length = 50;
    for (int i = 0; i < n; ++i) {
        std::snprintf(member, sizeof member, "k%05d", i);
        vdrecord rec = MakeRecord(f.fh(), "clA", member, length);
        ASSERT_EQ(vdsaverec(f.fh(), rec), 0);
        vdreleaserec(rec);
    }
    ASSERT_EQ(vdendquick(f.fh()), 0);
    std::vector<uint8_t> b = f.Bytes();
    ASSERT_EQ(CheckTree(b), "");
    // Shifting into the left neighbour keeps the pages nearly full: few pages beyond the minimum.
    const int minimum = (n * length + 508) / 509;
    // 10000 bytes need 20 pages of 509, and the limit is 20 + 5 + 2 = 27. The word at byte 16 also
    // covers the three pages before the first data page, hence the 3 taken off.
    EXPECT_LE(U16(b, 16) - 3, minimum + minimum / 4 + 2);
}

TEST_F(StoreTest, FullRootRefusesAndTheFileStaysReadable) {
    // A 50-byte key leaves room for 9 entries per index page: at most 81 data pages.
    StoreFile f(Path("s.db"), P, 4, 46);
    ASSERT_EQ(vdbeginquickupdate(f.fh()), 0);
    char member[47];
    int saved = 0;
    int16_t result = 0;
    // The records have 52 + 204 = 256 bytes, over the limit of 254, so they go out of line and
    // take 52 + 4 = 56 bytes in the page, nine to a page. 81 pages hold at most 729, which is why
    // 1000 attempts are enough to fill the root.
    for (int i = 0; i < 1000 && result == 0; ++i) {
        std::snprintf(member, sizeof member, "m%05d", i);
        vdrecord rec = vdcreaterec(f.fh(), "own", member);
        std::string text(200, 'x');
        vdinsertatt(f.fh(), &rec, 1501, text.data(), 200);
        result = vdsaverec(f.fh(), rec);
        if (result == 0) ++saved;
        vdreleaserec(rec);
    }
    EXPECT_EQ(result, VDERR_FULL);
    EXPECT_EQ(vdgetlasterror(f.fh()), VDERR_FULL);
    // The refused save must not spoil the batch: it still ends with 0, and the stored count, the
    // walk and the tree check agree on the records saved before.
    ASSERT_EQ(vdendquick(f.fh()), 0);
    EXPECT_EQ(vdgetnrecs(f.fh()), saved);
    int walked = 0;
    ASSERT_EQ(vdbeginquickread(f.fh()), 0);
    // The position is kept with the file handle, not in the record: r is released before vdnextrec
    // is called.
    for (vdrecord r = vdfirstrec(f.fh()); r; r = vdnextrec(f.fh(), nullptr)) {
        ++walked;
        vdreleaserec(r);
    }
    vdendquick(f.fh());
    EXPECT_EQ(walked, saved);
    EXPECT_EQ(CheckTree(f.Bytes()), "");
    // Members were numbered from 0 without gaps and the loop stopped at the first refusal, so
    // saved - 1 is the last one accepted.
    std::snprintf(member, sizeof member, "m%05d", saved - 1);
    EXPECT_EQ(vdexistrec(f.fh(), "own", member), 1);
}

// These calls work on one attribute of a stored record, found by its key. A missing record or
// attribute is not an error for saving or deleting: both return 0 and change nothing.
TEST_F(StoreTest, AttributeShortcutsByKey) {
    StoreFile f(Path("s.db"), P);
    const int32_t value = 42;
    EXPECT_EQ(vdsaveatt(f.fh(), "clA", "none", 1201, &value, 1), 0);  // no record: nothing made
    EXPECT_EQ(vdgetnrecs(f.fh()), 0);
    vdrecord rec = vdcreaterec(f.fh(), "clA", "r");
    ASSERT_EQ(vdsaverec(f.fh(), rec), 0);
    EXPECT_EQ(vdsaveatt(f.fh(), "clA", "r", 1201, &value, 1), 0);
    int32_t back = 0;
    // Starts at 9 so that both the 1 and the 0 below are seen to be written by the call.
    uint16_t count = 9;
    EXPECT_EQ(vdfindatt(f.fh(), "clA", "r", 1201, &count, &back, sizeof back), &back);
    EXPECT_EQ(back, 42);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(vdfindatt(f.fh(), "clA", "r", 1101, &count, nullptr, 0), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(vddeleteatt(f.fh(), "clA", "r", 1101), 0);  // absent
    EXPECT_EQ(vddeleteatt(f.fh(), "clA", "r", 1201), 0);
    EXPECT_EQ(vdfindatt(f.fh(), "clA", "r", 1201, &count, nullptr, 0), nullptr);
    EXPECT_EQ(vdsaveatt(f.fh(), "clA", "r", 1201, nullptr, 1), VDERR_NULLATT);
    vdreleaserec(rec);

    // A record kept in its page and one too long for a page read alike; the cursor then stands
    // on the record read, and a missing record clears the buffer.
    ASSERT_EQ(vdsaveatt(f.fh(), "clA", "r", 1201, &value, 1), 0);
    // 1536 characters are more than a page of 512 can hold, so this record goes through the
    // overflow chain.
    const std::string text(3 * P, 'x');
    rec = vdcreaterec(f.fh(), "clA", "s");
    ASSERT_EQ(vdinsertatt(f.fh(), &rec, 1501, text.c_str(), static_cast<uint16_t>(text.size())), 0);
    ASSERT_EQ(vdsaverec(f.fh(), rec), 0);
    vdreleaserec(rec);
    ASSERT_EQ(vdbeginquickread(f.fh()), 0);
    EXPECT_EQ(vdfindatt(f.fh(), "clA", "r", 1201, &count, &back, sizeof back), &back);
    // The walk goes on from the record that vdfindatt read: after "r" comes "s".
    vdrecord next = vdnextrec(f.fh(), nullptr);
    ASSERT_NE(next, nullptr);
    // vdgetID writes no terminating zero, so the array is cleared first and has one byte more than
    // the longest ID. The blanks behind "s" are why one character alone is compared.
    char member[VD_MAXIDLEN + 1] = {};
    vdgetID(f.fh(), next, nullptr, member);
    EXPECT_EQ(std::string(member).substr(0, 1), "s");
    vdreleaserec(next);
    char* copied = static_cast<char*>(vdfindatt(f.fh(), "clA", "s", 1501, &count, nullptr, 0));
    ASSERT_NE(copied, nullptr);
    // The allocated copy ends with a zero, so it can be read as a string although the stored text
    // has none.
    EXPECT_EQ(std::string(copied), text);
    vdreleaseatt(copied);
    char none[4] = "abc";
    EXPECT_EQ(vdfindatt(f.fh(), "clA", "none", 1501, &count, none, sizeof none), nullptr);
    EXPECT_EQ(none[0], 0);
    vdendquick(f.fh());
}

TEST_F(StoreTest, RefusedSaves) {
    vdd_databasehandle db = vdd_createdatabase("num", P, VD_IDTYPE_NUMERIC, 2, 2, 4, 0);
    vdfilehandle fh = vdd_initfile(db, Path("n.db").c_str(), 0, 0);
    ASSERT_EQ(vdcreatefile(fh), 0);
    vdsetwarningmode(0);
    const uint32_t endMarker = 0xFFFFFFFFu, one = 1;
    vdrecord rec = vdcreaterec(fh, "P1", &endMarker);
    // The owner is an ordinary one; the member number alone makes this key collide with the end
    // marker. Deleting and looking it up then behave as for an absent record, so the marker can be
    // neither removed nor read as a record.
    EXPECT_EQ(vdsaverec(fh, rec), VDERR_DATATYPE);  // the end marker's key is reserved
    EXPECT_EQ(vdgetnrecs(fh), 0);
    EXPECT_EQ(vddeleterec(fh, "P1", &endMarker), 1);
    EXPECT_EQ(vdexistrec(fh, "P1", &endMarker), 0);
    EXPECT_EQ(vdfindrec(fh, "P1", &endMarker, 0), nullptr);
    vdreleaserec(rec);

    rec = vdcreaterec(fh, "P1", &one);
    std::vector<uint8_t> big(32001, 0);
    // The first 8 bytes are a whole ID area with an acceptable key, so the length field written
    // next is the one thing wrong with the record.
    std::memcpy(big.data(), rec, 8);
    Put16(big, 0, 32001);
    EXPECT_EQ(vdsaverec(fh, big.data()), VDERR_RECSIZE);
    Put16(big, 0, 3);  // shorter than its own ID area
    EXPECT_EQ(vdsaverec(fh, big.data()), VDERR_RECSIZE);
    // The refusals above left the file usable: the same key now saves with its true length.
    ASSERT_EQ(vdsaverec(fh, rec), 0);
    // Changes are refused while a read batch is open, even for a record that exists.
    ASSERT_EQ(vdbeginquickread(fh), 0);
    EXPECT_EQ(vdsaverec(fh, rec), VDERR_READONLY);
    EXPECT_EQ(vddeleterec(fh, "P1", &one), VDERR_READONLY);
    vdendquick(fh);
    EXPECT_EQ(vdsaverec(77, rec), VDERR_FILEHANDLE);
    vdreleaserec(rec);
    vdreleasefile(fh);
    vdd_releasedatabase(db);
}

// Random saves, deletes and look-ups against a std::map, reopening between rounds.
void RandomRun(const std::string& file, int pageSize, uint32_t seed) {
    StoreFile f(file, pageSize);
    ASSERT_EQ(f.created(), 0);
    std::mt19937 random(seed);
    // The vectors compare byte by byte as unsigned values, the order the tree keeps its keys in,
    // so walking the map gives the order expected of the file.
    std::map<std::vector<uint8_t>, std::vector<uint8_t>> model;  // key -> record bytes
    std::map<std::vector<uint8_t>, std::vector<uint8_t>> attachments;
    auto keyOf = [](const BYTE* rec) { return std::vector<uint8_t>(rec + 2, rec + 2 + kKeyLength); };
    const char* owners[] = {"clA", "clB", "clC"};
    for (int round = 0; round < 6; ++round) {
        // Even rounds run inside one update batch, odd rounds call by call, so both ways of
        // writing change the same file in turn.
        const bool batch = round % 2 == 0;
        if (batch) {
            ASSERT_EQ(vdbeginquickupdate(f.fh()), 0);
        }
        for (int op = 0; op < 400; ++op) {
            char member[21];
            // 300 members under 3 owners give 900 keys, few enough for 400 operations a round to
            // hit existing records often and so replace and delete them.
            std::snprintf(member, sizeof member, "m%u", static_cast<unsigned>(random() % 300));
            const char* owner = owners[random() % 3];
            const int what = static_cast<int>(random() % 100);
            // A record is built just to get the key as the engine pads it; the map must use those
            // same bytes.
            vdrecord probe = vdcreaterec(f.fh(), owner, member);
            const std::vector<uint8_t> key = keyOf(probe);
            vdreleaserec(probe);
            // Of 100 draws, 0 to 7 save with an attachment, 8 to 54 save without, 55 to 84 delete
            // and 85 to 99 look up.
            if (what < 55) {
                // One length in four may reach three pages and go out of line; the others stay
                // below 229 bytes. The range follows the page size, so both runs meet both forms.
                const int length = 29 + static_cast<int>(random() % (random() % 4 == 0 ? 3 * pageSize : 200));
                vdrecord rec = MakeRecord(f.fh(), owner, member, length, static_cast<int>(random() % 26));
                const int32_t number = static_cast<int32_t>(random());
                // Added last, so its 4 data bytes end the record. The walk below relies on that
                // when it compares the number with the tail of the saved bytes.
                vdinsertatt(f.fh(), &rec, 1201, &number, 1);
                if (what < 8) {
                    std::vector<uint8_t> ahm(random() % 1500 + 1);
                    for (uint8_t& x : ahm) x = static_cast<uint8_t>(random());
                    ASSERT_EQ(vdsaverecwithahm(f.fh(), rec, ahm.data(), static_cast<int32_t>(ahm.size())), 0);
                    attachments[key] = ahm;
                } else {
                    // A plain save leaves the entry in attachments alone: replacing a record is
                    // expected to keep the attachment it already had. Deleting the record drops
                    // it.
                    ASSERT_EQ(vdsaverec(f.fh(), rec), 0) << round << " " << op;
                }
                model[key] = RecordBytes(rec);
                vdreleaserec(rec);
            } else if (what < 85) {
                const int16_t result = vddeleterec(f.fh(), owner, member);
                ASSERT_EQ(result, model.count(key) ? 0 : 1) << round << " " << op;
                model.erase(key);
                attachments.erase(key);
            } else {
                vdrecord rec = vdfindrec(f.fh(), owner, member, 0);
                auto it = model.find(key);
                ASSERT_EQ(rec != nullptr, it != model.end());
                if (rec) {
                    EXPECT_EQ(RecordBytes(rec), it->second);
                }
                vdreleaserec(rec);
            }
        }
        if (batch) {
            ASSERT_EQ(vdendquick(f.fh()), 0);
        }
        // Closing and opening again makes the checks read what reached the file, not pages still
        // held in memory.
        f.Reopen();
        int records = 0;
        ASSERT_EQ(CheckTree(f.Bytes(), &records), "") << "round " << round;
        ASSERT_EQ(records, static_cast<int>(model.size()));

        // Every record and attribute as written, in key order both ways.
        ASSERT_EQ(vdbeginquickread(f.fh()), 0);
        auto it = model.begin();
        for (vdrecord rec = vdfirstrec(f.fh()); rec; rec = vdnextrec(f.fh(), nullptr), ++it) {
            // Must stop the run: the lines below read through the iterator, which a record too
            // many would have taken past the end.
            ASSERT_NE(it, model.end());
            EXPECT_EQ(RecordBytes(rec), it->second);
            int32_t number = 0;
            uint16_t count = 0;
            EXPECT_NE(vdcopyatt(f.fh(), rec, 1201, &count, &number, sizeof number), nullptr);
            EXPECT_EQ(std::memcmp(&number, it->second.data() + it->second.size() - 4, 4), 0);
            auto ahm = attachments.find(it->first);
            EXPECT_EQ(vdgetahmlen(f.fh(), rec), ahm == attachments.end() ? 0 : static_cast<int32_t>(ahm->second.size()));
            vdreleaserec(rec);
        }
        EXPECT_EQ(it, model.end());
        auto back = model.rbegin();
        // Sorts behind the keys of all three owners, so even this search mode finds nothing and
        // does not hand out the end marker.
        vdrecord last = vdfindrec(f.fh(), "\xFE\xFE\xFE", "", 1);
        EXPECT_EQ(last, nullptr);
        if (!model.empty()) {
            // The exact search on the greatest key sets the position for the walk back. The key's
            // first 3 bytes are the owner and the member follows.
            vdrecord rec = vdfindrec(f.fh(), reinterpret_cast<const char*>(back->first.data()),
                                     reinterpret_cast<const char*>(back->first.data()) + 3, 0);
            ASSERT_NE(rec, nullptr);
            int steps = 0;
            while (rec) {
                EXPECT_EQ(RecordBytes(rec), back->second);
                ++back;
                ++steps;
                vdrecord previous = vdprevrec(f.fh(), nullptr);
                vdreleaserec(rec);
                rec = previous;
            }
            // Counts the steps so that a walk ending too early is noticed too; the comparisons
            // alone would pass.
            EXPECT_EQ(steps, static_cast<int>(model.size()));
        }
        vdendquick(f.fh());
    }
}

// Index and data pages go back to the disk with their content only, over as much as they held
// there: pages that grow, shrink after a load, or grow, go back in a flush and then shrink in
// the same batch keep nothing of their former content behind their used bytes, and every
// record reads back as saved.
TEST_F(StoreTest, WrittenBackPagesHoldNothingBehindTheirContent) {
    StoreFile f(Path("extent.db"), P);
    ASSERT_EQ(f.created(), 0);
    std::map<std::string, std::vector<uint8_t>> model;
    struct Phase {
        const char* what;
        int from, to, step;  // members from .. to - 1 by step
        int length;          // 0 deletes
        int grownFirst;      // when not 0: each record first saved at this length and written
                             // back (a flush), then changed, in the same batch
    } phases[] = {
        {"random inserts grow every page", 0, 400, 1, 120, 0},
        {"every other record deleted: loaded pages shrink", 0, 400, 2, 0, 0},
        {"the rest grown to longer records", 1, 400, 2, 200, 0},
        {"grown, written back, then shrunk in the same batch", 1, 400, 4, 40, 240},
        {"grown, written back, then deleted in the same batch", 3, 400, 4, 0, 240},
    };
    std::mt19937 random(5);
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.what);
        std::vector<int> members;
        for (int m = phase.from; m < phase.to; m += phase.step) members.push_back(m);
        std::shuffle(members.begin(), members.end(), random);
        ASSERT_EQ(vdbeginquickupdate(f.fh()), 0);
        auto apply = [&](int m, int length) {
            const std::string member = "m" + std::to_string(m);
            if (length) {
                vdrecord rec = MakeRecord(f.fh(), "clA", member.c_str(), length, m);
                ASSERT_EQ(vdsaverec(f.fh(), rec), 0);
                model[member] = RecordBytes(rec);
                vdreleaserec(rec);
            } else {
                ASSERT_EQ(vddeleterec(f.fh(), "clA", member.c_str()), 0);
                model.erase(member);
            }
        };
        for (int m : members) {
            if (phase.grownFirst) {
                apply(m, phase.grownFirst);
                // After the flush the file holds the page at its larger size. The change that
                // follows shrinks it, and the next write has to clear the bytes up to that larger
                // size, not up to the size the page had when the batch began.
                ASSERT_EQ(vdflush(f.fh()), 0);
            }
            apply(m, phase.length);
        }
        ASSERT_EQ(vdendquick(f.fh()), 0);

        const std::vector<uint8_t> bytes = f.Bytes();
        int records = 0;
        ASSERT_EQ(CheckTree(bytes, &records), "");
        EXPECT_EQ(records, static_cast<int>(model.size()));
        int pages = 0;
        // Starts behind the first page, which holds the file's own fields, and skips overflow and
        // free pages, to which this rule is not applied.
        for (size_t at = P; at + P <= bytes.size(); at += P) {
            if (bytes[at] != VD_PAGE_INDEX && bytes[at] != VD_PAGE_DATA) continue;
            ++pages;
            // The used length leaves out the 3-byte head. From there to the end of the page the
            // bytes must be zero.
            const size_t end = at + 3 + U16(bytes, at + 1);
            ASSERT_LE(end, at + P);
            EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(end),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(at + P), [](uint8_t b) { return b == 0; }))
                << "page " << at / P << " holds bytes behind its " << U16(bytes, at + 1) << " used";
        }
        // Guards the loop itself: had it matched no pages, the checks in it would have passed
        // without testing anything.
        EXPECT_GT(pages, 10);
        ASSERT_EQ(vdbeginquickread(f.fh()), 0);
        for (const auto& [member, saved] : model) {
            vdrecord rec = vdfindrec(f.fh(), "clA", member.c_str(), 0);
            ASSERT_NE(rec, nullptr) << member;
            EXPECT_EQ(RecordBytes(rec), saved) << member;
            vdreleaserec(rec);
        }
        vdendquick(f.fh());
    }
}

// A batch that grows the file far past its view reads its newest pages back, on every cache
// miss, from the views of the file or through the system: every record saved in the batch is
// found there, as saved, before and after the batch ends.
TEST_F(StoreTest, PagesAddedInABatchReadBackAsWritten) {
    StoreFile f(Path("grown.db"), 2048);
    ASSERT_EQ(f.created(), 0);
    std::vector<int> members(6000);
    for (size_t i = 0; i < members.size(); ++i) members[i] = static_cast<int>(i);
    std::shuffle(members.begin(), members.end(), std::mt19937(9));
    // members is in the order of saving, so its first upTo entries are the records already stored.
    // Every seventh is looked up, 143 of the first 1000, and compared with a record built anew
    // from the same values.
    auto check = [&](size_t upTo) {
        for (size_t i = 0; i < upTo; i += 7) {
            const std::string member = "g" + std::to_string(members[i]);
            vdrecord rec = vdfindrec(f.fh(), "clA", member.c_str(), 0);
            ASSERT_NE(rec, nullptr) << member;
            vdrecord expected = MakeRecord(f.fh(), "clA", member.c_str(), 100, members[i]);
            EXPECT_EQ(RecordBytes(rec), RecordBytes(expected)) << member;
            vdreleaserec(expected);
            vdreleaserec(rec);
        }
    };
    ASSERT_EQ(vdbeginquickupdate(f.fh()), 0);
    for (size_t i = 0; i < members.size(); ++i) {
        const std::string member = "g" + std::to_string(members[i]);
        vdrecord rec = MakeRecord(f.fh(), "clA", member.c_str(), 100, members[i]);
        ASSERT_EQ(vdsaverec(f.fh(), rec), 0);
        vdreleaserec(rec);
        // Looks back after 1000, 2000 and so on up to 6000 saves, while the batch is still open
        // and its newest pages may not have been written yet.
        if (i % 1000 == 999) check(i + 1);
    }
    ASSERT_EQ(vdendquick(f.fh()), 0);
    // 6000 records of 100 bytes are 600000 bytes, more than the 524288 asked for, so the test
    // loses its point if count or length is lowered much.
    EXPECT_GT(f.Bytes().size(), 8u * 65536) << "the file grew past several mapping steps";
    ASSERT_EQ(vdbeginquickread(f.fh()), 0);
    check(members.size());
    vdendquick(f.fh());
    EXPECT_EQ(CheckTree(f.Bytes()), "");
}

TEST_F(StoreTest, RandomRunAgainstAMapAtTwoPageSizes) {
    // Fixed seeds make a failing round repeatable. The smaller page splits, merges and chains far
    // more often for the same operations.
    RandomRun(Path("random512.db"), 512, 7);
    RandomRun(Path("random2048.db"), 2048, 11);
}

}  // namespace
