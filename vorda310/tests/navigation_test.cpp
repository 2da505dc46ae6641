// Reading in key order and by owner: first, next and previous across page and level-2 page
// boundaries, key-or-next, the cursor and vdseek, owner navigation in both ID modes.
#include "tree.h"

namespace {

using namespace vtest;

// Fills files of 512-byte pages with generated records and checks that every kind of step returns
// the keys in the right order and stops at the right end. Steps start either from a given record
// or, with a null one, from the cursor, and several loops mix the two so that both must agree.
// Keys sort by owner and then member, except in ID mode 2, where the member alone is the key. Each
// returned record is released by the test, after the step that may still need it.
class NavigationTest : public EngineTest {
protected:
    // `n` records "k00000" ... of owner clA (even) and clB (odd), 120 bytes each.
    void Fill(vdfilehandle fh, int n) {
        ASSERT_EQ(vdbeginquickupdate(fh), 0);
        for (int i = 0; i < n; ++i) {
            // Once there are clB records, each new clA one goes in before them, so saves alternate
            // between the middle and the end of the key order and split pages in both places.
            vdrecord rec = MakeRecord(fh, i % 2 ? "clB" : "clA", Member(i).c_str(), 120, i);
            ASSERT_EQ(vdsaverec(fh, rec), 0);
            vdreleaserec(rec);
        }
        ASSERT_EQ(vdendquick(fh), 0);
    }
    static std::string Member(int i) {
        char text[21];
        // The zeros in front make text order equal number order: k00009 sorts before k00010.
        std::snprintf(text, sizeof text, "k%05d", i);
        return text;
    }
    // Converts the member from its stored form to plain text, so that it compares equal to what
    // Member built.
    std::string MemberOf(vdfilehandle fh, const BYTE* rec) {
        char member[21] = {}, text[21];
        vdgetID(fh, rec, nullptr, member);
        vdobjIDtosz(fh, member, text);
        return text;
    }
};

TEST_F(NavigationTest, EmptyFileGivesNothing) {
    StoreFile f(Path("n.db"), 512);
    EXPECT_EQ(vdfirstrec(f.fh()), nullptr);
    EXPECT_EQ(vdnextrec(f.fh(), nullptr), nullptr);
    EXPECT_EQ(vdprevrec(f.fh(), nullptr), nullptr);
    EXPECT_EQ(vdfindrec(f.fh(), "clA", "x", 1), nullptr);
    EXPECT_EQ(vdfirstmember(f.fh(), "clA"), nullptr);
}

TEST_F(NavigationTest, WalksCrossPagesBothWaysWithAndWithoutBatch) {
    StoreFile f(Path("n.db"), 512);
    // At most four records of 120 bytes fit in a page of 512, hence 300 / 4 = 75.
    const int n = 300;  // about 75 data pages under several level-2 pages
    Fill(f.fh(), n);
    ASSERT_EQ(CheckTree(f.Bytes()), "");
    for (bool batch : {false, true}) {
        SCOPED_TRACE(batch);
        if (batch) vdbeginquickread(f.fh());
        // Owner clA sorts before clB: even numbers, then odd ones.
        std::vector<std::string> order;
        for (int i = 0; i < n; i += 2) order.push_back(Member(i));
        for (int i = 1; i < n; i += 2) order.push_back(Member(i));
        size_t k = 0;
        vdrecord rec = vdfirstrec(f.fh());
        // Keeps the latest record alive one step longer, because rec is null when the loop ends
        // and the way back starts from the last record.
        vdrecord last = nullptr;
        for (; rec; ++k) {
            // Stops a walk that returns too many records before order is read past its end.
            ASSERT_LT(k, order.size());
            EXPECT_EQ(MemberOf(f.fh(), rec), order[k]);
            vdreleaserec(last);
            last = rec;
            rec = vdnextrec(f.fh(), k % 3 ? nullptr : rec);  // by record and by cursor
        }
        EXPECT_EQ(k, order.size());
        EXPECT_EQ(vdnextrec(f.fh(), last), nullptr);
        // Works on a copy, since the loop releases each record it passes while last is released
        // after it. k starts at 300, so the first one compared is order[299].
        for (rec = vdcopyrec(last); rec; --k) {
            EXPECT_EQ(MemberOf(f.fh(), rec), order[k - 1]);
            // At k = 300 the record is given, so the first step back does not depend on where the
            // failed vdnextrec left the cursor.
            vdrecord previous = vdprevrec(f.fh(), k % 2 ? nullptr : rec);
            vdreleaserec(rec);
            rec = previous;
        }
        EXPECT_EQ(k, 0u);
        vdreleaserec(last);
        if (batch) vdendquick(f.fh());
    }
}

TEST_F(NavigationTest, KeyOrNextAndSeek) {
    StoreFile f(Path("n.db"), 512);
    Fill(f.fh(), 10);
    // k00003 exists, but under clB. For clA, which has only the even numbers, it is a gap.
    vdrecord rec = vdfindrec(f.fh(), "clA", "k00003", 1);  // between k00002 and k00004
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(MemberOf(f.fh(), rec), "k00004");
    vdreleaserec(rec);
    EXPECT_EQ(vdfindrec(f.fh(), "clA", "k00003", 0), nullptr);
    EXPECT_EQ(vdfindrec(f.fh(), "clZ", "", 1), nullptr);  // beyond the last: not the end marker

    EXPECT_EQ(vdseek(f.fh(), "clA", "k00004"), 0);
    rec = vdnextrec(f.fh(), nullptr);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(MemberOf(f.fh(), rec), "k00006");  // after the key, not at it
    vdreleaserec(rec);
    EXPECT_EQ(vdseek(99, "clA", "x"), VDERR_FILEHANDLE);
}

TEST_F(NavigationTest, OwnerNavigationInBothIdModes) {
    StoreFile f(Path("n.db"), 512);
    Fill(f.fh(), 12);
    std::vector<std::string> seen;
    for (vdrecord rec = vdfirstmember(f.fh(), "clB"); rec;) {
        seen.push_back(MemberOf(f.fh(), rec));
        // The first step goes by record (one seen), the second by cursor, and so on in turn.
        vdrecord next = vdnextmember(f.fh(), seen.size() % 2 ? rec : nullptr);
        vdreleaserec(rec);
        rec = next;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"k00001", "k00003", "k00005", "k00007", "k00009", "k00011"}));
    vdrecord first = vdfirstmember(f.fh(), "clB");
    EXPECT_EQ(vdprevmember(f.fh(), first), nullptr);  // clA records lie before: stop
    vdreleaserec(first);
    EXPECT_EQ(vdfirstmember(f.fh(), "clC"), nullptr);

    // ID mode 2: the key is the member alone, so members of one owner lie anywhere.
    vdd_databasehandle db = vdd_createdatabase("mode2", 512, 0, 2, 3, 20, 0);
    vdfilehandle fh = vdd_initfile(db, Path("m2.db").c_str(), 0, 0);
    ASSERT_EQ(vdcreatefile(fh), 0);
    // The key order is k00000 to k00005, so clB owns the second, third and sixth record and a walk
    // of its members must pass over two strangers.
    const char* owners[] = {"clA", "clB", "clB", "clA", "clC", "clB"};
    for (int i = 0; i < 6; ++i) {
        vdrecord rec = vdcreaterec(fh, owners[i], Member(i).c_str());
        ASSERT_EQ(vdsaverec(fh, rec), 0);
        vdreleaserec(rec);
    }
    seen.clear();
    for (vdrecord rec = vdfirstmember(fh, "clB"); rec;) {
        seen.push_back(MemberOf(fh, rec));
        vdrecord next = vdnextmember(fh, rec);
        vdreleaserec(rec);
        rec = next;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"k00001", "k00002", "k00005"}));
    // No owner is given, as it is not part of the key in this mode.
    vdrecord last = vdfindrec(fh, nullptr, "k00005", 0);
    // Going back from k00005 skips k00004 of clC and k00003 of clA.
    vdrecord previous = vdprevmember(fh, last);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(MemberOf(fh, previous), "k00002");
    vdreleaserec(last);
    vdreleaserec(previous);
    vdreleasefile(fh);
    vdd_releasedatabase(db);
}

TEST_F(NavigationTest, NumericKeysWalkInNumberOrder) {
    vdd_databasehandle db = vdd_createdatabase("numbers", 512, VD_IDTYPE_NUMERIC, 2, 2, 4, 0);
    vdfilehandle fh = vdd_initfile(db, Path("num.db").c_str(), 0, 0);
    ASSERT_EQ(vdcreatefile(fh), 0);
    ASSERT_EQ(vdbeginquickupdate(fh), 0);
    // The set sorts the numbers as unsigned integers, which is the order the file must give.
    std::set<uint32_t> numbers;
    uint32_t x = 12345;
    for (int i = 0; i < 500; ++i) {
        // Unsigned overflow wraps modulo 2^32, so the fixed start gives the same scattered numbers
        // in every run.
        x = x * 1664525u + 1013904223u;
        // Skipped before both the set and the file, so the two stay equal.
        if (x == 0xFFFFFFFFu) continue;
        numbers.insert(x);
        vdrecord rec = vdcreaterec(fh, "P1", &x);
        ASSERT_EQ(vdsaverec(fh, rec), 0);
        vdreleaserec(rec);
    }
    ASSERT_EQ(vdendquick(fh), 0);
    auto it = numbers.begin();
    for (vdrecord rec = vdfirstrec(fh); rec; ++it) {
        // Checked before it is dereferenced below, in case the file returns more records than were
        // saved.
        ASSERT_NE(it, numbers.end());
        uint32_t member = 0;
        // Read as a whole number: 256 is stored as 00 01 00 00 and 1 as 01 00 00 00, so a
        // comparison byte by byte would put 256 first.
        vdgetID(fh, rec, nullptr, &member);
        EXPECT_EQ(member, *it);  // little-endian numbers compare as numbers, not as bytes
        vdrecord next = vdnextrec(fh, nullptr);
        vdreleaserec(rec);
        rec = next;
    }
    EXPECT_EQ(it, numbers.end());
    vdreleasefile(fh);
    vdd_releasedatabase(db);
}

}  // namespace
