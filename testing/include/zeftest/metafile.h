// Drawings recorded into an enhanced metafile, for tests that check what was drawn rather than the
// pixels: the drawing runs on a metafile context and each record it left is handed to a visitor.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace zeftest {

// Runs draw on a fresh enhanced-metafile context, then hands every record of the closed metafile
// (header and end record included) to visit with its type and bytes, in the order they were written.
inline void VisitRecords(const std::function<void(HDC)>& draw,
                         const std::function<void(uint32_t type, const BYTE* record)>& visit) {
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    draw(dc);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    std::vector<BYTE> bits(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(bits.size()), bits.data());
    DeleteEnhMetaFile(emf);
    for (size_t at = 0; at + 8 <= bits.size();) {
        uint32_t type, size;
        std::memcpy(&type, bits.data() + at, 4);
        std::memcpy(&size, bits.data() + at + 4, 4);
        if (size < 8 || at + size > bits.size()) break;
        visit(type, bits.data() + at);
        at += size;
    }
}

}  // namespace zeftest
