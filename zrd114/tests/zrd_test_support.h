// Shared helpers of the product-calculation tests: flow-data records built in code, product
// records built through the engine over the product database's dictionary, and captured boxes.
#pragma once

#include <gtest/gtest.h>
#include <array>
#include <winport.h>
#include <zeftest/boxes.h>
#include <zeftest/files.h>
#include <zrd114.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace zrtest {

// A file the build puts beside the programs.
inline std::string BuiltFile(const char* name) { return zeftest::TestData(name); }

// The built product database, open read-only for the whole test.
class ProductFile {
public:
    ProductFile() { fh_ = vdopendatabase(BuiltFile("Kandzrd.vdd").c_str(), BuiltFile("Tarsel_06c.zrd").c_str(), 0); }
    ~ProductFile() {
        if (fh_ >= 0) vdclosedatabase(fh_);
    }
    vdfilehandle handle() const { return fh_; }

private:
    vdfilehandle fh_;
};

// Family member IDs as the items of attribute 1604: 30 characters, blank-padded.
inline std::vector<std::array<char, 30>> MemberIDs(std::initializer_list<const char*> ids) {
    std::vector<std::array<char, 30>> items;
    for (const char* id : ids) {
        std::array<char, 30> item;
        item.fill(' ');
        std::memcpy(item.data(), id, std::strlen(id));
        items.push_back(item);
    }
    return items;
}

// A new, empty product database in a fresh folder, removed with the folder at the end.
class ScratchProductFile {
public:
    explicit ScratchProductFile(const char* name = "scratch.zrd") {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/zrdtest-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        if (mkdtemp(buffer.data())) dir_ = buffer.data();
        path_ = dir_ + "/" + name;
        fh_ = vdopendatabase(BuiltFile("Kandzrd.vdd").c_str(), path_.c_str(), 1);
    }
    ~ScratchProductFile() {
        if (fh_ >= 0) vdclosedatabase(fh_);
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    ScratchProductFile(const ScratchProductFile&) = delete;
    ScratchProductFile& operator=(const ScratchProductFile&) = delete;
    vdfilehandle handle() const { return fh_; }
    const std::string& path() const { return path_; }
    const std::string& dir() const { return dir_; }

    // The object IDs of the file's records of a class, in key order.
    std::vector<std::string> IDs(const char* cls) const {
        std::vector<std::string> ids;
        for (vdrecord rec = vdfirstmember(fh_, cls); rec;) {
            char member[VD_MAXIDLEN + 2] = {}, text[64] = {};
            vdgetID(fh_, rec, nullptr, member);
            vdobjIDtosz(fh_, member, text);
            ids.push_back(text);
            vdrecord next = vdnextmember(fh_, rec);
            vdreleaserec(rec);
            rec = next;
        }
        return ids;
    }

private:
    std::string dir_, path_;
    vdfilehandle fh_ = -1;
};

// A product record in memory, built attribute by attribute with the engine.
class ProductRecord {
public:
    ProductRecord(vdfilehandle fh, const char* cls, const char* name) : fh_(fh) {
        char member[VD_MAXIDLEN + 8] = {};
        vdobjIDfromsz(fh, member, name);
        rec_ = vdcreaterec(fh, cls, member);
    }
    ~ProductRecord() { vdreleaserec(rec_); }
    ProductRecord(const ProductRecord&) = delete;
    ProductRecord& operator=(const ProductRecord&) = delete;

    // Items of a packed record type (or numbers) as attribute id.
    template <typename T>
    ProductRecord& Set(int16_t id, const std::vector<T>& items) {
        EXPECT_EQ(vdinsertatt(fh_, &rec_, id, items.data(), static_cast<uint16_t>(items.size())), 0) << id;
        return *this;
    }
    template <typename T>
    ProductRecord& Set(int16_t id, const T& item) {
        return Set(id, std::vector<T>{item});
    }
    ProductRecord& Text(int16_t id, const char* text) {
        EXPECT_EQ(vdinsertatt(fh_, &rec_, id, text, static_cast<uint16_t>(std::strlen(text))), 0) << id;
        return *this;
    }
    // Stores the record in the file of its handle.
    ProductRecord& Save() {
        EXPECT_EQ(vdsaverec(fh_, rec_), 0);
        return *this;
    }
    int16_t Load(zrflowdatatype* fd) const { return zrca_load_flowdata(static_cast<uint16_t>(fh_), rec_, fd); }
    vdrecord get() const { return rec_; }

private:
    vdfilehandle fh_;
    vdrecord rec_;
};

// A cleared flow-data record with a connection of data type `type` (b x h mm, 0 = round).
inline zrflowdatatype FlowData(int16_t type, int16_t b = 0, int16_t h = 0) {
    zrflowdatatype fd;
    std::memset(&fd, 0, sizeof fd);
    std::memcpy(fd.classid, "XYZ", 3);
    fd.datatype = type;
    fd.nconn = 1;
    fd.conn.type = static_cast<int16_t>(type + 100);
    fd.conn.b = b;
    fd.conn.h = h;
    return fd;
}

inline zrsoundtype Sound(float q, float dp, std::initializer_list<int> lw) {
    zrsoundtype row{q, dp, {}};
    int b = 0;
    for (int level : lw) row.lw[b++] = static_cast<uint8_t>(level);
    return row;
}

// Every box the library shows, answered with OK; Texts() lists what they said.
struct Boxes : zeftest::BoxCatcher {
    Boxes() : BoxCatcher(IDOK) {}
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Box& box : boxes) texts.push_back(box.text);
        return texts;
    }
};

}  // namespace zrtest
