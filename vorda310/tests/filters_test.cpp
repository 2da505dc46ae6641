// Record filters: the operator texts, presence and absence, text contains in any letter case,
// arrays, components of three floats, the member part, the item limit, and the filter in the
// walks while exact finds ignore it.
#include "tree.h"

namespace {

using namespace vtest;

// Builds a file of three records that differ in their number, name and point, puts filter items on
// its handle and checks which records still come through. Walk turns the passed records into a
// string of digits, such as "02", and compares the two directions on the way. Items stay on the
// handle until vdresetfilter, so a test that tries several conditions must clear each before the
// next. Finds by exact key are tested apart from the walks, because the filter does not apply to
// them.
class FilterTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fh_ = vdopendatabase(TestDictionary().c_str(), Path("f.db").c_str(), 1);
        ASSERT_GE(fh_, 0);
        vdbeginquickupdate(fh_);
        // r0: number 5, name "Kärnan Öst"; r1: numbers 3 7 9, name "other"; r2: no number, name
        // "other", point (1, 2, 3).
        vdrecord rec = vdcreaterec(fh_, "clA", "r0");
        const int32_t five = 5, many[3] = {3, 7, 9};
        const float point[3] = {1, 2, 3};
        vdinsertatt(fh_, &rec, 1201, &five, 1);
        vdinsertatt(fh_, &rec, 1501, "K\xE4rnan \xD6st", 10);
        vdsaverec(fh_, rec);
        // One record is renamed and saved again, so whatever is not inserted anew carries over: r2
        // gets its name from r1.
        vdsetID(fh_, rec, "clA", "r1");
        vdinsertatt(fh_, &rec, 1201, many, 3);
        vdinsertatt(fh_, &rec, 1501, "other", 5);
        vdsaverec(fh_, rec);
        vdsetID(fh_, rec, "clA", "r2");
        // Without this r2 would carry the numbers 3 7 9 of r1, and no record would be left for the
        // absence tests.
        vdremoveatt(fh_, &rec, 1201);
        vdinsertatt(fh_, &rec, 1450, point, 1);
        vdsaverec(fh_, rec);
        vdreleaserec(rec);
        vdendquick(fh_);
    }
    void TearDown() override {
        vdreleasefile(fh_);
        EngineTest::TearDown();
    }
    // Gives the digit of "r0" to "r2", the second character of the member.
    char MemberChar(const BYTE* rec) {
        char member[21];
        vdgetID(fh_, rec, nullptr, member);
        return member[1];
    }
    // Members of the records the walk passes, forwards (by record and by cursor) and backwards.
    std::string Walk() {
        std::string forward, backward;
        int k = 0;
        for (vdrecord rec = vdfirstrec(fh_); rec; ++k) {
            forward += MemberChar(rec);
            // Even steps go by the cursor, odd ones by the record. The next record is fetched
            // before the current one is released, since an odd step still reads it.
            vdrecord next = vdnextrec(fh_, k % 2 ? rec : nullptr);
            vdreleaserec(rec);
            rec = next;
        }
        // clZ sorts after every stored key, so the first step back lands on the last record.
        vdseek(fh_, "clZ", "");
        for (vdrecord rec = vdprevrec(fh_, nullptr); rec;) {
            // Inserting in front turns the backward order round, so both strings read in key
            // order.
            backward.insert(backward.begin(), MemberChar(rec));
            vdrecord previous = vdprevrec(fh_, nullptr);
            vdreleaserec(rec);
            rec = previous;
        }
        EXPECT_EQ(forward, backward);
        return forward;
    }
    vdfilehandle fh_ = -1;
};

TEST_F(FilterTest, ConditionsPassTheRightRecords) {
    // r2 has no number, so none of the number comparisons passes it, not even "<>". Four passes r1
    // through its element 3.
    const int32_t five = 5, seven = 7, four = 4;
    // The point of r2 is (1, 2, 3): 1 < 2.5 passes on the first float, 2 > 2.5 fails on the
    // second.
    const float two = 2.5f;
    struct Case {
        const char* what;
        // 0 selects the member part of the key instead of an attribute.
        vdattID id;
        // A null operator asks for presence when there is no value, and for text contained when
        // there is one.
        const char* op;
        const void* value;
        int16_t length;
        const char* passed;
    } cases[] = {
        {"present", 1201, nullptr, nullptr, 0, "01"},
        {"absent", 1201, "!", nullptr, 0, "2"},
        {"equal", 1201, "=", &five, 4, "0"},
        {"an array passes by any element", 1201, "=", &seven, 4, "1"},
        {"blank > blank = reads as >=", 1201, " > =", &five, 4, "01"},
        {"less than", 1201, "<", &four, 4, "1"},
        {"not equal", 1201, "<>", &five, 4, "1"},
        {"text contains in any case", 1501, nullptr, "\xE4RNAN \xF6", 8, "0"},
        {"text order", 1501, ">", "p", 1, ""},
        {"text order below", 1501, "<", "p", 1, "012"},
        {"text equal", 1501, "=", "other", 5, "12"},
        {"first float", 1450, "X<", &two, 4, "2"},
        {"second float", 1450, "y>", &two, 4, ""},
        {"member part", 0, ">=", "r1", 2, "12"},
        {"member contains", 0, "", "2", 1, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(vdsetfilter(fh_, c.id, c.op, c.value, c.length), 0);
        EXPECT_EQ(Walk(), c.passed);
        // An item left here would still be in force for the next case.
        EXPECT_EQ(vdresetfilter(fh_), 0);
    }
    EXPECT_EQ(Walk(), "012");
}

TEST_F(FilterTest, SyntaxErrorsAndTheItemLimit) {
    vdsetwarningmode(0);
    EXPECT_EQ(vdsetfilter(fh_, 1301, "Y<", &fh_, 4), VDERR_FILTERSYNTAX);  // Y needs three floats
    EXPECT_EQ(vdsetfilter(fh_, 1201, "~", &fh_, 4), VDERR_FILTERSYNTAX);
    EXPECT_EQ(Walk(), "012");  // failed items are not counted
    for (int i = 0; i < 100; ++i) ASSERT_EQ(vdsetfilter(fh_, 1201, nullptr, nullptr, 0), 0);
    EXPECT_EQ(vdsetfilter(fh_, 1201, nullptr, nullptr, 0), VDERR_FILTERITEMS);
    // The refused item leaves the 100 accepted ones working: r0 and r1 have a number.
    EXPECT_EQ(Walk(), "01");
    EXPECT_EQ(vdsetfilter(77, 1201, nullptr, nullptr, 0), VDERR_FILEHANDLE);
}

TEST_F(FilterTest, ExactFindIgnoresTheFilterKeyOrNextPassesOver) {
    ASSERT_EQ(vdsetfilter(fh_, 1201, "!", nullptr, 0), 0);  // only r2
    vdrecord exact = vdfindrec(fh_, "clA", "r0", 0);
    EXPECT_NE(exact, nullptr);
    vdreleaserec(exact);
    // With 1 as the last argument the find moves on from r0, which has a number, past r1 to r2.
    vdrecord next = vdfindrec(fh_, "clA", "r0", 1);
    ASSERT_NE(next, nullptr);
    char member[21];
    vdgetID(fh_, next, nullptr, member);
    EXPECT_EQ(member[1], '2');
    vdreleaserec(next);
    vdrecord member2 = vdfirstmember(fh_, "clA");
    ASSERT_NE(member2, nullptr);
    vdgetID(fh_, member2, nullptr, member);
    EXPECT_EQ(member[1], '2');
    vdreleaserec(member2);
    // The existence check also finds a record that the filter holds back.
    EXPECT_EQ(vdexistrec(fh_, "clA", "r0"), 1);
}

}  // namespace
