// Record buffers: the u16 length, the ID area (owner part and member part) and the functions
// that create, copy, compare and release records and read and write their IDs.
#include "engine.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vorda {
namespace {

// Keeps each record in one heap block that starts with its own length, so copying and comparing
// need no file handle, while ID access takes offsets and widths from the file block. Creating a
// record and vdsetID share one helper, which skips a null part and copies a numeric member as four
// raw bytes. Creating and copying raise the record counter and releasing lowers it, so a record
// obtained here must go back through vdreleaserec.
void SetIdParts(const vdfileblock* fb, uint8_t* rec, const char* owner, const void* member) {
    if (owner) CopyIdPart(rec + fb->ownerOffset, owner, fb->ownerLength);
    if (!member) return;
    if (fb->idType == VD_IDTYPE_NUMERIC) std::memcpy(rec + fb->memberOffset, member, 4);
    else CopyIdPart(rec + fb->memberOffset, static_cast<const char*>(member), fb->memberLength);
}

}  // namespace
}  // namespace vorda

using namespace vorda;

VDAPI vdrecord vdcreaterec(vdfilehandle fh, const char* owner, const void* member) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return nullptr;
    const int end = IdAreaEnd(fb);
    uint8_t* rec = static_cast<uint8_t*>(Allocate(end));
    if (!rec) {
        fb->lastError = ShowError(VDERR_MEMORY);
        return nullptr;
    }
    // The length counts its own two bytes, so a new record ends at its ID area with no attribute
    // bytes.
    PutU16(rec, static_cast<uint16_t>(end));
    SetIdParts(fb, rec, owner, member);
    CountUp(kCountRecords);
    return rec;
}

VDAPI int16_t vdresetrec(vdfilehandle fh, vdrecord rec) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb || !rec) return VDERR_FILEHANDLE;
    // Only the length shrinks: the ID stays, and the old attribute bytes remain in the block
    // beyond the new end.
    PutU16(rec, static_cast<uint16_t>(IdAreaEnd(fb)));
    return 0;
}

VDAPI int16_t vdreleaserec(vdrecord rec) {
    if (!rec) return 0;
    Free(rec);
    CountDown(kCountRecords);
    return 0;
}

VDAPI vdrecord vdcopyrec(const BYTE* rec) {
    if (!rec) return nullptr;
    const uint16_t length = GetU16(rec);
    if (length == 0) return nullptr;
    uint8_t* copy = static_cast<uint8_t*>(AllocateUncleared(length));
    if (!copy) {
        ShowError(VDERR_MEMORY);
        return nullptr;
    }
    std::memcpy(copy, rec, length);
    CountUp(kCountRecords);
    return copy;
}

VDAPI int16_t vdequalrecs(const BYTE* a, const BYTE* b) {
    if (!a || !b) return 0;
    const uint16_t length = GetU16(a);
    // Comparing lengths first keeps memcmp within b's length; the bytes compared include the ID.
    return length == GetU16(b) && std::memcmp(a, b, length) == 0 ? 1 : 0;
}

VDAPI int16_t vdgetID(vdfilehandle fh, const BYTE* rec, char* owner, void* member) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb || !rec) return VDERR_FILEHANDLE;
    // Copies the full fixed width and adds no NUL, so the caller's buffer must hold ownerLength
    // bytes.
    if (owner) std::memcpy(owner, rec + fb->ownerOffset, fb->ownerLength);
    if (member) std::memcpy(member, rec + fb->memberOffset, fb->memberLength);
    return 0;
}

VDAPI int16_t vdsetID(vdfilehandle fh, vdrecord rec, const char* owner, const void* member) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb || !rec) return VDERR_FILEHANDLE;
    SetIdParts(fb, rec, owner, member);
    return 0;
}

VDAPI int16_t vdismember(vdfilehandle fh, const BYTE* rec, const char* owner) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb || !rec) return 0;
    // Must precede the null check: without an owner part every record matches, even for a null
    // owner.
    if (fb->ownerLength == 0) return 1;
    if (!owner) return 0;
    // Byte by byte; the caller's text is not read past its NUL.
    bool ended = false;
    // With ownerLength 4, owner "AB" is compared as 'A', 'B', 0, 0, so a stored "ABC" fails at the
    // third byte.
    for (int i = 0; i < fb->ownerLength; ++i) {
        uint8_t c = ended ? 0 : static_cast<uint8_t>(owner[i]);
        if (c == 0) ended = true;
        if (rec[fb->ownerOffset + i] != c) return 0;
    }
    return 1;
}

VDAPI int16_t vdobjIDtosz(vdfilehandle fh, const void* member, char* text) {
    // Emptied before the checks, so a bad handle or null member still leaves a valid string.
    text[0] = 0;
    vdfileblock* fb = FileBlock(fh);
    if (!fb || !member) return 0;
    if (fb->idType == VD_IDTYPE_NUMERIC) {
        int32_t number;
        std::memcpy(&number, member, 4);
        // The longest result, "-2147483648", needs 12 bytes with its NUL.
        std::sprintf(text, "%d", static_cast<int>(number));
        return 0;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(member);
    // Trailing blanks and control bytes are dropped; text needs up to memberLength + 1 bytes.
    int n = fb->memberLength;
    while (n > 0 && bytes[n - 1] <= 32) --n;
    std::memcpy(text, bytes, n);
    text[n] = 0;
    return 0;
}

VDAPI int16_t vdobjIDfromsz(vdfilehandle fh, void* member, const char* text) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb || !member || !text) return VDERR_FILEHANDLE;
    if (fb->idType == VD_IDTYPE_NUMERIC) {
        // A signed 32-bit number; one beyond that range is held at its end, as a 32-bit scan does.
        long long number;
        if (std::sscanf(text, "%lld", &number) != 1) return Fail(fb, VDERR_DATATYPE);
        const int32_t stored = static_cast<int32_t>(std::clamp<long long>(number, INT32_MIN, INT32_MAX));
        std::memcpy(member, &stored, 4);
        return 0;
    }
    uint8_t* bytes = static_cast<uint8_t*>(member);
    // Pads short text: "AB" at width 4 becomes 'A', 'B' and two spaces. Longer text is cut, and no
    // NUL is stored.
    std::memset(bytes, ' ', fb->memberLength);
    for (int i = 0; i < fb->memberLength && text[i]; ++i) bytes[i] = static_cast<uint8_t>(text[i]);
    return 0;
}
