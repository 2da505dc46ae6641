// Damaged files made from good ones (truncated at many lengths, bytes flipped, counts raised)
// are opened and used without a crash or a read outside a buffer; those whose damage the open
// can see are refused with the engine's codes. Walks, look-ups, saves and deletes on damaged
// index, data and overflow pages end with an error, never outside a page.
#include "tree.h"

namespace {

using namespace vtest;

class DamagedTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        goodData_ = Path("good.db");
        vdfilehandle fh = vdopendatabase(TestDictionary().c_str(), goodData_.c_str(), 1);
        ASSERT_GE(fh, 0);
        vdclosedatabase(fh);
        data_ = ReadBytes(goodData_);
        dict_ = ReadBytes(TestDictionary());
        vdsetwarningmode(0);
    }

    // Opens a damaged data file with and without the dictionary and runs a batch on it.
    // Returns the code of the open with the dictionary.
    int16_t UseDataFile(const std::vector<uint8_t>& bytes) {
        const std::string file = Path("bad.db");
        WriteBytes(file, bytes);
        int16_t result = 0;
        const std::string dictionary = TestDictionary();
        for (const char* dict : {dictionary.c_str(), static_cast<const char*>(nullptr)}) {
            vdfilehandle fh = vdopendatabase(dict, file.c_str(), 0);
            if (dict) result = fh < 0 ? fh : 0;
            if (fh < 0) continue;
            if (vdbeginquickupdate(fh) == 0) {
                vdrecord rec = vdcreaterec(fh, "clA", "probe");
                vdreleaserec(rec);
                vdflush(fh);
                vdendquick(fh);
            }
            vdgetnrecs(fh);
            vdclosedatabase(fh);
        }
        EXPECT_EQ(vdgetnvd(), 0);
        return result;
    }

    int16_t UseDictionary(const std::vector<uint8_t>& bytes) {
        const std::string file = Path("bad.vdd");
        WriteBytes(file, bytes);
        int16_t result = 0;
        for (int16_t mode : {1, 0, 2}) {
            vdd_databasehandle db = vdd_opendatabase(file.c_str(), mode, nullptr);
            if (mode == 1) result = db < 0 ? db : 0;
            if (db < 0) continue;
            char symbol[32];
            int16_t type, size, length, flag;
            vdd_getattinfo(db, 1651, symbol, &type, &size, &length, &flag);
            vdd_getrecmemberinfo(db, 1651, 2, symbol, &type, &size, &length, &flag);
            vdd_classIDtosymbol(db, "clA", symbol);
            vdfilehandle fh = vdd_initfile(db, nullptr, 0, 0);
            if (fh >= 0) {
                vdcreatefile(fh);
                vdreleasefile(fh);
            }
            vdd_releasedatabase(db);
        }
        return result;
    }

    std::string goodData_;
    std::vector<uint8_t> data_, dict_;
};

// A file cut inside page 0 is a short read (-1); one whose header is whole but counts pages
// that are not there is damaged (-20).
TEST_F(DamagedTest, TruncatedDataFilesAreRefused) {
    const size_t pageSize = U16(data_, 10);
    for (size_t length = 0; length < data_.size(); length += (length < 64 ? 1 : 37)) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> bytes(data_.begin(), data_.begin() + static_cast<long>(length));
        EXPECT_EQ(UseDataFile(bytes), length < pageSize ? VDERR_IO : VDERR_DATAFILE);
    }
}

TEST_F(DamagedTest, DataFileHeaderDamage) {
    struct Case {
        const char* what;
        size_t at;
        uint16_t value;
        int16_t expected;
    } cases[] = {
        {"page count beyond the file", 16, 9, VDERR_DATAFILE},
        {"page count of all bits", 16, 0xFFFF, VDERR_DATAFILE},
        {"page count below four", 16, 2, VDERR_DATAFILE},
        {"root outside the file", 18, 40, VDERR_DATAFILE},
        {"root zero", 18, 0, VDERR_DATAFILE},
        {"free list outside the file", 20, 300, VDERR_DATAFILE},
        {"page size zero", 10, 0, VDERR_DATAFILE},
        {"page size huge", 10, 0xFFFF, VDERR_DATAFILE},
        {"key length of another layout", 14, 200, VDERR_DATAFILE},
        {"user type count raised", 54, 0xFFFF, 0},
        {"version from the future", 0, 0x7777, VDERR_NOTVORDA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = data_;
        Put16(bytes, c.at, c.value);
        EXPECT_EQ(UseDataFile(bytes), c.expected);
    }
}

TEST_F(DamagedTest, FlippedBytesNeverCrash) {
    for (size_t at = 0; at < data_.size(); at += (at < 64 ? 1 : 13)) {
        for (uint8_t mask : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> bytes = data_;
            bytes[at] ^= mask;
            UseDataFile(bytes);
        }
    }
    std::vector<uint8_t> zeros(data_.size(), 0), noise(data_.size());
    uint32_t seed = 12345;
    for (uint8_t& b : noise) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    EXPECT_LT(UseDataFile(zeros), 0);
    UseDataFile(noise);
}

TEST_F(DamagedTest, DamagedDictionaries) {
    for (size_t length = 0; length < dict_.size() - 2; ++length) {
        SCOPED_TRACE(length);
        EXPECT_LT(UseDictionary(std::vector<uint8_t>(dict_.begin(), dict_.begin() + static_cast<long>(length))), 0);
    }
    EXPECT_EQ(UseDictionary(dict_), 0);

    struct Case {
        const char* what;
        size_t at;
        uint16_t value;
    } counts[] = {
        {"attribute count raised", 64, 0x7FFF},
        {"attribute count negative", 64, 0x8000},
        {"class count raised", 66 + 11 * 26, 0x7FFF},
        {"class count negative", 66 + 11 * 26, 0xFFFF},
    };
    for (const Case& c : counts) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = dict_;
        Put16(bytes, c.at, c.value);
        EXPECT_EQ(UseDictionary(bytes), VDERR_IO);
    }

    for (size_t at = 0; at < dict_.size(); at += (at < 70 ? 1 : 3)) {  // every header byte
        for (uint8_t mask : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> bytes = dict_;
            bytes[at] ^= mask;
            UseDictionary(bytes);
        }
    }
}

// A file of several level-2 pages with out-of-line records and attachments, then every page
// damaged in turn: the kind byte, the used count, slot lengths, entry keys and child numbers.
TEST_F(DamagedTest, WalksAndLookupsOnDamagedIndexAndDataPages) {
    vdsetwarningmode(0);
    const std::string file = Path("tree.db");
    {
        vdfilehandle fh = vdopendatabase(TestDictionary().c_str(), file.c_str(), 1);
        ASSERT_GE(fh, 0);
        vdbeginquickupdate(fh);
        for (int i = 0; i < 90; ++i) {
            char member[21];
            std::snprintf(member, sizeof member, "m%03d", (i * 37) % 90);
            vdrecord rec = MakeRecord(fh, "clA", member, i % 9 ? 90 : 400, i);
            const uint8_t ahm[20] = {1, 2, 3};
            ASSERT_EQ(i % 7 ? vdsaverec(fh, rec) : vdsaverecwithahm(fh, rec, ahm, 20), 0);
            vdreleaserec(rec);
        }
        ASSERT_EQ(vdendquick(fh), 0);
        vdclosedatabase(fh);
    }
    const std::vector<uint8_t> good = ReadBytes(file);
    ASSERT_EQ(CheckTree(good), "");
    const size_t pages = good.size() / 512;
    ASSERT_GT(pages, 30u);

    // Walks both ways, looks up, saves and deletes in a batch, then looks up outside one.
    // True when the damage was reported as a damaged data file.
    auto use = [&](const std::vector<uint8_t>& bytes) {
        WriteBytes(file, bytes);
        vdfilehandle fh = vdopendatabase(TestDictionary().c_str(), file.c_str(), 0);
        if (fh < 0) return fh == VDERR_DATAFILE;
        bool seen = false;
        auto note = [&] { seen = seen || vdgetlasterror(fh) == VDERR_DATAFILE; };
        vdbeginquickupdate(fh);
        int steps = 0;
        vdrecord rec = vdfirstrec(fh);
        for (; rec && steps < 200; ++steps) {
            vdgetahmlen(fh, rec);
            vdrecord next = vdnextrec(fh, steps % 2 ? rec : nullptr);
            vdreleaserec(rec);
            rec = next;
        }
        vdreleaserec(rec);
        note();
        vdseek(fh, "clZ", "");
        steps = 0;
        for (rec = vdprevrec(fh, nullptr); rec && steps < 200; ++steps) {
            vdrecord previous = vdprevrec(fh, nullptr);
            vdreleaserec(rec);
            rec = previous;
        }
        vdreleaserec(rec);
        note();
        for (int i = 0; i < 90; i += 23) {
            char member[21];
            std::snprintf(member, sizeof member, "m%03d", i);
            vdreleaserec(vdfindrec(fh, "clA", member, i % 2));
            note();
            vdreleaserec(vdfirstmember(fh, "clA"));
            rec = MakeRecord(fh, "clA", member, 200);
            if (vdsaverec(fh, rec) == VDERR_DATAFILE) seen = true;
            vdreleaserec(rec);
            if (vddeleterec(fh, "clA", member) == VDERR_DATAFILE) seen = true;
        }
        vdendquick(fh);
        vdreleaserec(vdfindrec(fh, "clA", "m045", 0));
        note();
        vdclosedatabase(fh);
        return seen;
    };

    int refused = 0;
    for (size_t page = 1; page < pages; ++page) {
        const size_t at = page * 512;
        struct Damage {
            size_t offset;
            uint16_t value;
        } damages[] = {
            {0, 0x0303}, {1, 0x7FFF}, {1, 511}, {3, 0x8000}, {3 + 23, 0x7FFF}, {3 + 23, static_cast<uint16_t>(page)},
        };
        for (const Damage& d : damages) {
            SCOPED_TRACE(page * 1000 + d.offset);
            std::vector<uint8_t> bytes = good;
            Put16(bytes, at + d.offset, d.value);
            if (use(bytes)) ++refused;
        }
    }
    EXPECT_GT(refused, static_cast<int>(pages));  // most damage is seen and reported as -20
    EXPECT_EQ(vdgetnvd(), 0);
}

}  // namespace
