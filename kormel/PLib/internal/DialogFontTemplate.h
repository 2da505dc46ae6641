// Inside the library: a standard dialog template rewritten with a new font block, as modal
// dialogs in a face and size chosen at run time are shown.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace kormel::plib {

namespace dialogfont {

constexpr size_t kHeaderSize = 18;  // style, extended style, item count, x, y, cx, cy

inline size_t Align4(size_t offset) { return (offset + 3) & ~size_t(3); }

inline WORD WordAt(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// Skips one menu, class or title element at *offset: 2 bytes when empty, 4 for an ordinal,
// otherwise terminated 16-bit characters. False when it runs past the end.
inline bool SkipElement(const BYTE* t, size_t size, size_t* offset) {
    if (*offset + 2 > size) return false;
    const WORD first = WordAt(t + *offset);
    if (first == 0) {
        *offset += 2;
        return true;
    }
    if (first == 0xFFFF) {
        *offset += 4;
        return *offset <= size;
    }
    for (;;) {
        if (*offset + 2 > size) return false;
        const WORD c = WordAt(t + *offset);
        *offset += 2;
        if (c == 0) return true;
    }
}

}  // namespace dialogfont

// The copy of the template (size bytes) with the font block (the point size and the face, each
// character widened to 16 bits) in place of its old one, DS_SETFONT set, zero bytes up to the next
// multiple of 4 and then the items from the first one on, in a zero-filled block of the old size
// plus the new block less the old one plus 2 bytes. False (and out empty) for an extended
// template or one whose header, elements or font block run past its end.
inline bool RewriteDialogFont(const BYTE* t, size_t size, const char* faceName, WORD pointSize, std::vector<BYTE>* out) {
    out->clear();
    if (!t || size < dialogfont::kHeaderSize) return false;
    if (dialogfont::WordAt(t) == 1 && dialogfont::WordAt(t + 2) == 0xFFFF) return false;  // the extended form
    DWORD style;
    std::memcpy(&style, t, sizeof style);
    size_t offset = dialogfont::kHeaderSize;
    for (int element = 0; element < 3; ++element)
        if (!dialogfont::SkipElement(t, size, &offset)) return false;
    const size_t headerEnd = offset;
    if (style & DS_SETFONT) {
        offset += 2;  // the old point size
        if (offset > size) return false;
        for (;;) {
            if (offset + 2 > size) return false;
            const WORD c = dialogfont::WordAt(t + offset);
            offset += 2;
            if (c == 0) break;
        }
    }
    const size_t oldBlock = offset - headerEnd;
    const size_t faceLength = faceName ? std::strlen(faceName) : 0;
    const size_t newBlock = 2 * faceLength + 4;
    const size_t items = dialogfont::Align4(offset);
    out->assign(size + newBlock - oldBlock + 2, 0);
    BYTE* copy = out->data();
    std::memcpy(copy, t, headerEnd);
    style |= DS_SETFONT;
    std::memcpy(copy, &style, sizeof style);
    BYTE* font = copy + headerEnd;
    font[0] = static_cast<BYTE>(pointSize);
    font[1] = static_cast<BYTE>(pointSize >> 8);
    for (size_t i = 0; i < faceLength; ++i) font[2 + 2 * i] = static_cast<BYTE>(faceName[i]);  // widened, high byte 0
    const size_t rest = dialogfont::Align4(headerEnd + newBlock);
    if (items < size) std::memcpy(copy + rest, t + items, size - items);
    return true;
}

}  // namespace kormel::plib
