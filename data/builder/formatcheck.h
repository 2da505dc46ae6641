// An independent check of an engine data file's structure, read from its bytes alone (none of
// the engine's own code): every page reached exactly once, keys in order, index keys matching
// their data pages, chains of the lengths their references give, the free list, the record
// count. Used by the engine's tests and by "vddtool check".
#pragma once

#include <vdformat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace formatcheck {

inline uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
inline int16_t I16(const std::vector<uint8_t>& b, size_t at) { return static_cast<int16_t>(U16(b, at)); }
inline uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Structure of a closed data file (any layout); an empty string when it is sound, else
// what is wrong. *records receives the number of real records.
inline std::string CheckTree(const std::vector<uint8_t>& b, int* records = nullptr) {
    if (b.size() < 64) return "short file";
    const int P = U16(b, 10), count = U16(b, 16);
    const int keyLength = std::abs(I16(b, 14)), idEnd = 2 + U16(b, 50) + U16(b, 52), keyOffset = U16(b, 12);
    const int entry = keyLength + 2;
    if (P < 512 || P > 32767) return "page size";
    if (keyLength < 1 || keyLength > 50 || keyOffset < 2 || keyOffset + keyLength > P / 2 || idEnd > P / 2)
        return "record-ID layout";
    if (b.size() < static_cast<size_t>(count) * P) return "pages missing";
    // Key order: numeric member IDs as little-endian 32-bit numbers, text byte by byte.
    const bool numeric = I16(b, 14) == -4;
    auto Before = [&](const std::vector<uint8_t>& x, const std::vector<uint8_t>& y) {
        return numeric && keyLength == 4 ? U32(x, 0) < U32(y, 0) : x < y;
    };
    // A used count that a page of its kind can hold.
    auto fits = [&](int used, int head) { return used >= 0 && used <= P - head; };
    std::vector<int> seen(count, 0);
    auto page = [&](int n) { return static_cast<size_t>(n) * P; };
    auto visit = [&](int n, int kind) -> bool {
        if (n < 1 || n >= count || seen[n]++ || b[page(n)] != kind) return false;
        return true;
    };
    auto chain = [&](int first, uint32_t length) -> bool {
        uint32_t total = 0;
        for (int n = first; n >= 1; n = I16(b, page(n) + 3)) {
            if (!visit(n, VD_PAGE_OVERFLOW) || U16(b, page(n) + 1) < 5 || !fits(U16(b, page(n) + 1), 0)) return false;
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
    if (!fits(rootUsed, 3) || rootUsed % entry != 0) return "root used count";
    for (int r = 0; r < rootUsed; r += entry) {
        const size_t re = page(root) + 3 + r;
        const int l2 = U16(b, re + keyLength);
        if (!visit(l2, VD_PAGE_INDEX)) return "level-2 page " + std::to_string(l2);
        const int l2Used = U16(b, page(l2) + 1);
        if (l2Used == 0) return "empty level-2 page";
        if (!fits(l2Used, 3) || l2Used % entry != 0) return "level-2 used count";
        for (int o = 0; o < l2Used; o += entry) {
            const size_t le = page(l2) + 3 + o;
            const int d = U16(b, le + keyLength);
            if (!visit(d, VD_PAGE_DATA)) return "data page " + std::to_string(d);
            const int used = U16(b, page(d) + 1);
            if (used == 0) return "empty data page " + std::to_string(d);
            if (!fits(used, 3)) return "data page used count";
            std::vector<uint8_t> last;
            for (int s = 0; s < used;) {
                const size_t at = page(d) + 3 + s;
                const int n = I16(b, at);
                const int least = n < 0 ? std::max(idEnd + 4, keyOffset + keyLength) : keyOffset + keyLength;
                if (std::abs(n) < least || std::abs(n) + s > used) return "slot length";
                std::vector<uint8_t> key(b.begin() + at + keyOffset, b.begin() + at + keyOffset + keyLength);
                if (!previous.empty() && !Before(previous, key)) return "keys out of order";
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

}  // namespace formatcheck
