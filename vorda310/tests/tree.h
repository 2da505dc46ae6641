// Test helpers for the record store: a file of the test layout (3-character owner, 20-character
// member, keyed by both) at any page size, records of a given length, and a check of a closed
// data file's bytes that every page is reachable exactly once and the index agrees with the
// data pages.
#pragma once

#include "support.h"

#include "../../data/builder/formatcheck.h"

#include <set>
#include <string>

namespace vtest {

const int kKeyLength = 23;  // owner 3 + member 20
const int kIdEnd = 25;

// A record of exactly `length` bytes (at least 29): one text attribute 1501 filled from `seed`.
inline vdrecord MakeRecord(vdfilehandle fh, const char* owner, const char* member, int length, int seed = 0) {
    vdrecord rec = vdcreaterec(fh, owner, member);
    std::string text(static_cast<size_t>(length - kIdEnd - 4), ' ');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + (seed + i) % 26);
    vdinsertatt(fh, &rec, 1501, text.data(), static_cast<uint16_t>(text.size()));
    return rec;
}

inline std::vector<uint8_t> RecordBytes(const BYTE* rec) { return std::vector<uint8_t>(rec, rec + (rec[0] | (rec[1] << 8))); }

using formatcheck::CheckTree;

// A fresh data file of the test layout at page size `pageSize` in `file`, on its own dictionary.
class StoreFile {
public:
    StoreFile(const std::string& file, int pageSize, int ownerLength = 3, int memberLength = 20)
        : file_(file) {
        db_ = vdd_createdatabase("store", static_cast<int16_t>(pageSize), 0, 1, static_cast<int16_t>(ownerLength),
                                 static_cast<int16_t>(memberLength), 0);
        fh_ = vdd_initfile(db_, file_.c_str(), 0, 0);
        created_ = vdcreatefile(fh_);
    }
    ~StoreFile() {
        vdreleasefile(fh_);
        vdd_releasedatabase(db_);
    }
    // A new handle on the same file (the cache starts empty).
    void Reopen() {
        vdreleasefile(fh_);
        fh_ = vdd_initfile(db_, file_.c_str(), 0, 0);
    }
    vdfilehandle fh() const { return fh_; }
    int16_t created() const { return created_; }
    std::vector<uint8_t> Bytes() const { return ReadBytes(file_); }

private:
    std::string file_;
    vdd_databasehandle db_;
    vdfilehandle fh_;
    int16_t created_;
};

}  // namespace vtest
