// Damaged files made from good ones (truncated at many lengths, bytes flipped, counts raised)
// are opened and used without a crash or a read outside a buffer; those whose damage the open
// can see are refused with the engine's codes.
#include "support.h"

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

TEST_F(DamagedTest, TruncatedDataFilesAreRefused) {
    for (size_t length = 0; length < data_.size(); length += (length < 64 ? 1 : 37)) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> bytes(data_.begin(), data_.begin() + static_cast<long>(length));
        const int16_t result = UseDataFile(bytes);
        EXPECT_TRUE(result == VDERR_IO || result == VDERR_DATAFILE) << result;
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

}  // namespace
