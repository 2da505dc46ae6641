// Test helpers for the record store: a file of the test layout (3-character owner, 20-character
// member, keyed by both) at any page size, records of a given length, and a check of a closed
// data file's bytes that every page is reachable exactly once and the index agrees with the
// data pages.
#pragma once

#include "support.h"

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

// Structure of a closed data file (any layout); an empty string when it is sound, else
// what is wrong. *records receives the number of real records.
inline std::string CheckTree(const std::vector<uint8_t>& b, int* records = nullptr) {
    if (b.size() < 64) return "short file";
    const int P = U16(b, 10), count = U16(b, 16);
    const int keyLength = std::abs(I16(b, 14)), idEnd = 2 + U16(b, 50) + U16(b, 52), keyOffset = U16(b, 12);
    const int entry = keyLength + 2;
    if (b.size() < static_cast<size_t>(count) * P) return "pages missing";
    std::vector<int> seen(count, 0);
    auto page = [&](int n) { return static_cast<size_t>(n) * P; };
    auto visit = [&](int n, int kind) -> bool {
        if (n < 1 || n >= count || seen[n]++ || b[page(n)] != kind) return false;
        return true;
    };
    auto chain = [&](int first, uint32_t length) -> bool {
        uint32_t total = 0;
        for (int n = first; n >= 1; n = I16(b, page(n) + 3)) {
            if (!visit(n, VD_PAGE_OVERFLOW)) return false;
            total += U16(b, page(n) + 1) - 5;
        }
        return total == length;
    };
    std::vector<uint8_t> previous;
    int real = 0;
    bool endSeen = false;
    const int root = U16(b, 18);
    if (!visit(root, VD_PAGE_INDEX)) return "root";
    const int rootUsed = U16(b, page(root) + 1);
    for (int r = 0; r < rootUsed; r += entry) {
        const size_t re = page(root) + 3 + r;
        const int l2 = U16(b, re + keyLength);
        if (!visit(l2, VD_PAGE_INDEX)) return "level-2 page " + std::to_string(l2);
        const int l2Used = U16(b, page(l2) + 1);
        if (l2Used == 0) return "empty level-2 page";
        for (int o = 0; o < l2Used; o += entry) {
            const size_t le = page(l2) + 3 + o;
            const int d = U16(b, le + keyLength);
            if (!visit(d, VD_PAGE_DATA)) return "data page " + std::to_string(d);
            const int used = U16(b, page(d) + 1);
            if (used == 0) return "empty data page " + std::to_string(d);
            std::vector<uint8_t> last;
            for (int s = 0; s < used;) {
                const size_t at = page(d) + 3 + s;
                const int n = I16(b, at);
                if (n == 0 || std::abs(n) + s > used) return "slot length";
                std::vector<uint8_t> key(b.begin() + at + keyOffset, b.begin() + at + keyOffset + keyLength);
                if (!previous.empty() && !(previous < key)) return "keys out of order";
                previous = last = key;
                if (std::vector<uint8_t>(keyLength, 0xFF) == key) {
                    endSeen = true;
                } else {
                    ++real;
                    if (endSeen) return "record after the end marker";
                }
                if (n < 0) {
                    const int chainPage = U16(b, at + idEnd), chainLength = U16(b, at + idEnd + 2);
                    if (chainPage && !chain(chainPage, chainLength)) return "attribute chain";
                    if (-n >= idEnd + 10) {
                        const int ahm = U16(b, at + idEnd + 4);
                        if (ahm && !chain(ahm, U32(b, at + idEnd + 6))) return "attachment chain";
                    }
                }
                s += std::abs(n);
            }
            if (std::vector<uint8_t>(b.begin() + le, b.begin() + le + keyLength) != last)
                return "level-2 key of page " + std::to_string(d);
            if (o + entry == l2Used && std::vector<uint8_t>(b.begin() + re, b.begin() + re + keyLength) != last)
                return "root key of level-2 page " + std::to_string(l2);
        }
    }
    if (!endSeen) return "no end marker";
    for (int n = I16(b, 20); n != -1; n = I16(b, page(n) + 1))
        if (!visit(n, VD_PAGE_FREE)) return "free list";
    for (int n = 1; n < count; ++n)
        if (seen[n] != 1) return "page " + std::to_string(n) + " unreachable";
    if (static_cast<int>(U32(b, 22)) != real) return "record count";
    if (records) *records = real;
    return "";
}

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
