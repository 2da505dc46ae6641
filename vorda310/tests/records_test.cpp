// Record buffers and attributes: the byte layout of IDs and of each attribute form, replacing,
// removing, copying out, the record size limit and the refusals.
#include "support.h"

namespace {

using namespace vtest;

// Fixture with an open dictionary and a file handle made without a path. The tests build and
// change records in memory and save nothing, so they touch the record buffer calls alone.
class RecordTest : public EngineTest {
protected:
    // The base set-up runs first and the database opens before the handle that depends on it. A
    // failed ASSERT here skips the test body, but TearDown still runs, with a handle left at -1.
    void SetUp() override {
        EngineTest::SetUp();
        db_ = vdd_opendatabase(TestDictionary().c_str(), VDD_MODE_EDIT, nullptr);
        ASSERT_GE(db_, 0);
        fh_ = vdd_initfile(db_, nullptr, 0, 0);
        ASSERT_GE(fh_, 0);
    }
    // Releases in the reverse order of SetUp: the file handle before its database, the base class
    // last.
    void TearDown() override {
        vdreleasefile(fh_);
        vdd_releasedatabase(db_);
        EngineTest::TearDown();
    }
    // A record opens with its total length, low byte first, and that length counts its own two
    // bytes. An empty record therefore reads 25: 2 for the length, 3 for the owner, 20 for the
    // member.
    std::vector<uint8_t> Bytes(const BYTE* rec) { return std::vector<uint8_t>(rec, rec + (rec[0] | (rec[1] << 8))); }

    vdd_databasehandle db_ = -1;
    vdfilehandle fh_ = -1;
};

TEST_F(RecordTest, NewRecordHoldsItsBlankPaddedId) {
    vdrecord rec = vdcreaterec(fh_, "clA", "Room 1");
    ASSERT_NE(rec, nullptr);
    std::vector<uint8_t> expected = {25, 0, 'c', 'l', 'A', 'R', 'o', 'o', 'm', ' ', '1'};
    expected.resize(25, ' ');
    EXPECT_EQ(Bytes(rec), expected);

    // Both ID parts come back blank-padded and without a terminating zero, so the checks build
    // their strings with explicit lengths. vdobjIDtosz is the call that cuts the blanks and ends
    // the text.
    char owner[3], member[20];
    EXPECT_EQ(vdgetID(fh_, rec, owner, member), 0);
    EXPECT_EQ(std::string(owner, 3), "clA");
    EXPECT_EQ(std::string(member, 20), "Room 1              ");
    char text[32];
    vdobjIDtosz(fh_, member, text);
    EXPECT_STREQ(text, "Room 1");
    EXPECT_EQ(vdismember(fh_, rec, "clA"), 1);
    EXPECT_EQ(vdismember(fh_, rec, "clB"), 0);

    // A control character ends the copied part; the rest stays blank.
    EXPECT_EQ(vdsetID(fh_, rec, "c\tX", nullptr), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rec) + 2, 3), "c  ");
    vdreleaserec(rec);
}

TEST_F(RecordTest, AttributeFormsFollowTheirType) {
    struct Case {
        const char* what;
        vdattID id;
        std::vector<uint8_t> data;
        uint16_t count;
        std::vector<uint8_t> stored;  // behind the ID area
    };
    // The stored ID is two bytes, low byte first: 1201 is 0x04B1. A single item of fixed size
    // follows it directly, while text has a two-byte count even for one character. Several items
    // of a fixed-size type store the negated ID and then a count: -1201 is 0xFB4F, so the bytes
    // are 4F FB 03 00 and the data.
    const Case cases[] = {
        {"one text character carries a count", 1501, {'x'}, 1, {0xDD, 0x05, 1, 0, 'x'}},
        {"one long has no count", 1201, {1, 2, 3, 4}, 1, {0xB1, 0x04, 1, 2, 3, 4}},
        {"three longs are an array", 1201, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}, 3,
         {0x4F, 0xFB, 3, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}},
        {"one byte", 1001, {7}, 1, {0xE9, 0x03, 7}},
        {"a flat user type of 40 bytes", 1650, std::vector<uint8_t>(40, 9), 1,
         [] { std::vector<uint8_t> v = {0x72, 0x06}; v.resize(42, 9); return v; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vdrecord rec = vdcreaterec(fh_, "clA", "x");
        ASSERT_EQ(vdinsertatt(fh_, &rec, c.id, c.data.data(), c.count), 0);
        std::vector<uint8_t> bytes = Bytes(rec);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 25, bytes.end()), c.stored);
        uint16_t count = 0;
        // With no buffer given the call allocates the copy, which the caller must hand to
        // vdreleaseatt. The count comes back as 1 even for the forms that store none.
        void* copy = vdcopyatt(fh_, rec, c.id, &count, nullptr, 0);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(std::memcmp(copy, c.data.data(), c.data.size()), 0);
        vdreleaseatt(copy);
        vdreleaserec(rec);
    }
}

// Follows the length through each change: 25 + 6 for the long, + 4 for the short, then 25 + 16 + 4
// once the long has become an array of three (ID, count, 12 bytes).
TEST_F(RecordTest, ReplacingKeepsFirstInsertionOrder) {
    vdrecord rec = vdcreaterec(fh_, "clA", "x");
    const int32_t one = 1, many[3] = {4, 5, 6};
    const int16_t s = 3;
    ASSERT_EQ(vdinsertatt(fh_, &rec, 1201, &one, 1), 0);
    ASSERT_EQ(vdinsertatt(fh_, &rec, 1101, &s, 1), 0);
    ASSERT_EQ(vdinsertatt(fh_, &rec, 1201, many, 3), 0);  // grows in place
    vdattID id = 0;
    uint16_t count = 0;
    int32_t buffer[4];
    // The replaced attribute is still met first, ahead of 1101, so a replacement keeps its place
    // and is not appended. A null return after the second attribute ends the walk.
    ASSERT_NE(vdcopyfirstatt(fh_, rec, &id, &count, buffer, sizeof buffer), nullptr);
    EXPECT_EQ(id, 1201);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(buffer[2], 6);
    ASSERT_NE(vdcopynextatt(fh_, rec, &id, &count, buffer, sizeof buffer), nullptr);
    EXPECT_EQ(id, 1101);
    EXPECT_EQ(vdcopynextatt(fh_, rec, &id, &count, buffer, sizeof buffer), nullptr);

    ASSERT_EQ(vdinsertatt(fh_, &rec, 1201, &one, 1), 0);  // shrinks in place
    EXPECT_EQ(rec[0] | (rec[1] << 8), 25 + 6 + 4);
    EXPECT_EQ(vdremoveatt(fh_, &rec, 1201), 0);
    EXPECT_EQ(vdremoveatt(fh_, &rec, 1201), 0);  // absent: still 0
    EXPECT_EQ(rec[0] | (rec[1] << 8), 25 + 4);
    EXPECT_EQ(vdinsertatt(fh_, &rec, 1101, &s, 0), 0);  // count 0 removes
    EXPECT_EQ(rec[0] | (rec[1] << 8), 25);
    vdreleaserec(rec);
}

TEST_F(RecordTest, CopyIntoSmallBufferCutsButReportsStoredCount) {
    vdrecord rec = vdcreaterec(fh_, "clA", "x");
    ASSERT_EQ(vdinsertatt(fh_, &rec, 1501, "0123456789", 10), 0);
    char small[5];
    uint16_t count = 0;
    // When a buffer is given, its own address is returned. Text is cut to leave room for the
    // terminating zero: 5 bytes hold "0123". The count still reports the 10 stored characters,
    // which lets a caller notice the cut.
    EXPECT_EQ(vdcopyatt(fh_, rec, 1501, &count, small, sizeof small), small);
    EXPECT_STREQ(small, "0123");
    EXPECT_EQ(count, 10);

    const int32_t longs[3] = {1, 2, 3};
    ASSERT_EQ(vdinsertatt(fh_, &rec, 1201, longs, 3), 0);
    int32_t two[2] = {0, 0};
    // Items are copied whole: 7 bytes hold one long of 4, and the 3 bytes left over are not filled
    // with part of the second.
    vdcopyatt(fh_, rec, 1201, &count, two, 7);  // room for one item
    EXPECT_EQ(two[0], 1);
    EXPECT_EQ(two[1], 0);
    EXPECT_EQ(count, 3);

    char missing[4] = "abc";
    // An absent attribute returns null even with a buffer, sets the count to 0 and clears the
    // first byte, so old text in the buffer cannot pass for a value.
    EXPECT_EQ(vdcopyatt(fh_, rec, 1301, &count, missing, sizeof missing), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(missing[0], 0);
    vdreleaserec(rec);
}

TEST_F(RecordTest, RecordLimitIs32000Bytes) {
    vdrecord rec = vdcreaterec(fh_, "clA", "x");
    // The largest text that fits: 25 bytes of ID area and 4 of attribute ID and count leave 31971
    // characters, giving exactly 32000. One more character is refused.
    std::vector<char> text(32000 - 25 - 4, 'a');
    EXPECT_EQ(vdinsertatt(fh_, &rec, 1501, text.data(), static_cast<uint16_t>(text.size())), 0);
    EXPECT_EQ(rec[0] | (rec[1] << 8), 32000);
    std::vector<uint8_t> before = Bytes(rec);
    text.push_back('a');
    ResetWarningPause(boxes_, VDWARN_RECLEN);
    EXPECT_EQ(vdinsertatt(fh_, &rec, 1501, text.data(), static_cast<uint16_t>(text.size())), VDERR_RECSIZE);
    // The insert would have replaced the existing text, so equal bytes show that the old attribute
    // is not removed before the size is checked.
    EXPECT_EQ(Bytes(rec), before);
    EXPECT_EQ(vdgetlasterror(fh_), VDERR_RECSIZE);
    EXPECT_EQ(boxes_.Last(), "Maximum record len!");
    vdreleaserec(rec);
}

TEST_F(RecordTest, UnknownTypesYieldNoData) {
    vdrecord rec = vdcreaterec(fh_, "clA", "x");
    const uint8_t data[4] = {};
    ResetWarningPause(boxes_, VDWARN_ATTTYPE);
    // 1050 has no known data type, so no item size can be found for it. The insert fails and the
    // record keeps its 25 bytes, as checked at the end.
    EXPECT_EQ(vdinsertatt(fh_, &rec, 1050, data, 1), VDERR_IO);
    ASSERT_GE(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, "Unknown attributetype (id=1050)");
    // For these IDs the data type is the ID itself; the size then comes from the dictionary, and a
    // type that is not registered there has size 0.
    EXPECT_EQ(vdd_getdatatype(1950), 1950);
    EXPECT_EQ(vdd_getdatatype(1650), 1650);
    EXPECT_EQ(vdd_attitemsize(db_, 1650), 40);
    EXPECT_EQ(vdd_attitemsize(db_, 1651), 16);
    EXPECT_EQ(vdd_datatypesize(db_, VDTYPE_FLOAT3), 12);
    EXPECT_EQ(vdd_datatypesize(db_, 1750), 0);  // not registered
    EXPECT_EQ(rec[0] | (rec[1] << 8), 25);
    vdreleaserec(rec);
}

TEST_F(RecordTest, RefusalsOfMissingRecordsAndData) {
    vdrecord none = nullptr;
    const int32_t one = 1;
    EXPECT_EQ(vdinsertatt(fh_, &none, 1201, &one, 1), VDERR_NORECORD);
    EXPECT_EQ(vdremoveatt(fh_, &none, 1201), VDERR_NORECORD);
    // The file handle is valid here: a null record is reported with the handle error too, unlike
    // vdinsertatt and vdremoveatt, which return VDERR_NORECORD.
    EXPECT_EQ(vdgetID(fh_, nullptr, nullptr, nullptr), VDERR_FILEHANDLE);
    EXPECT_EQ(vdsetID(fh_, nullptr, "a", "b"), VDERR_FILEHANDLE);
    vdrecord rec = vdcreaterec(fh_, "clA", "x");
    EXPECT_EQ(vdinsertatt(fh_, &rec, 1201, nullptr, 1), VDERR_NULLATT);
    EXPECT_TRUE(boxes_.boxes.empty());  // neither is shown

    // A length field shorter than the ID area is a malformed record.
    rec[0] = 10;
    EXPECT_EQ(vdremoveatt(fh_, &rec, 1201), VDERR_IO);
    EXPECT_EQ(vdcopyatt(fh_, rec, 1201, nullptr, nullptr, 0), nullptr);
    // The true length must be back before the copy and the comparisons below, which work on the
    // whole record.
    rec[0] = 25;

    vdrecord copy = vdcopyrec(rec);
    EXPECT_EQ(vdequalrecs(rec, copy), 1);
    // The insert takes the address of the pointer, so it can put another buffer in its place. Go
    // on with the updated variable, not with an earlier copy of the pointer.
    ASSERT_EQ(vdinsertatt(fh_, &copy, 1201, &one, 1), 0);
    EXPECT_EQ(vdequalrecs(rec, copy), 0);
    EXPECT_EQ(vdequalrecs(rec, nullptr), 0);
    // Resetting drops the attributes and keeps the ID, so the copy equals rec again, which has
    // held no attribute.
    EXPECT_EQ(vdresetrec(fh_, copy), 0);
    EXPECT_EQ(vdequalrecs(rec, copy), 1);
    vdreleaserec(copy);
    vdreleaserec(rec);
    EXPECT_EQ(vdreleaserec(nullptr), 0);
    EXPECT_EQ(vdreleaseatt(nullptr), 0);
}

TEST_F(RecordTest, NumericMemberIds) {
    vdd_databasehandle db = vdd_createdatabase("numbers", 512, VD_IDTYPE_NUMERIC, 2, 2, 4, 0);
    ASSERT_GE(db, 0);
    vdfilehandle fh = vdd_initfile(db, nullptr, 0, 0);
    ASSERT_GE(fh, 0);
    EXPECT_EQ(vdgetIDtype(fh), VD_IDTYPE_NUMERIC);
    const uint32_t all = 0xFFFFFFFFu;
    vdrecord rec = vdcreaterec(fh, "AB", &all);
    ASSERT_NE(rec, nullptr);
    // The ID area is shorter in this database: 2 bytes of length, 2 of owner and 4 of member make
    // 8, and the member starts at byte 4.
    EXPECT_EQ(rec[0], 8);
    char text[16];
    vdobjIDtosz(fh, rec + 4, text);
    // The number is shown as signed, so 0xFFFFFFFF reads "-1". Text that is not a number is
    // refused with VDERR_DATATYPE below.
    EXPECT_STREQ(text, "-1");
    int32_t number = 0;
    EXPECT_EQ(vdobjIDfromsz(fh, &number, "1234"), 0);
    EXPECT_EQ(number, 1234);
    EXPECT_EQ(vdobjIDfromsz(fh, &number, "none"), VDERR_DATATYPE);
    vdreleaserec(rec);
    vdreleasefile(fh);
    vdd_releasedatabase(db);
}

}  // namespace
