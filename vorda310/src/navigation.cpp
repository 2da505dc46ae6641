// Reading records: the read operation with its five modes (exact, key or next, first, next,
// previous), putting an out-of-line record back together, reading an attachment, the cursor of
// the file block, the filter pass-over, owner navigation and the exported navigation functions.
#include "engine.h"

#include <cstring>

namespace vorda {
namespace {

// A new engine buffer built from the slot at `pos` (attachment mode as for ReadRecord).
void* FromSlot(vdfileblock* fb, const TreePosition& pos, int ahmMode, int32_t* ahmLength) {
    const int e = IdAreaEnd(fb);
    const uint8_t* page = PageOf(fb, pos.dataSlot);
    const int size = SlotSize(fb, page, pos.recordOffset);
    if (size < 0) {
        VD_CORRUPT(fb);
        return nullptr;
    }
    const uint8_t* slot = page + VD_PAGE_HEAD + pos.recordOffset;
    auto allocate = [&](size_t bytes) -> uint8_t* {
        uint8_t* buffer = static_cast<uint8_t*>(AllocateUncleared(bytes));  // every path fills it whole
        if (!buffer) Fail(fb, ShowError(VDERR_MEMORY));
        return buffer;
    };
    // A slot with a positive length word is already the finished record, so it is copied as it
    // stands. It has no attachment, and for the attachment modes null here means none rather than
    // an error.
    if (GetI16(slot) >= 0) {
        if (ahmMode != kReadRecord) return nullptr;
        uint8_t* rec = allocate(size);
        if (rec) std::memcpy(rec, slot, size);
        return rec;
    }
    // Behind the id area, a slot with a negative length word holds the record chain's page and
    // length, 2 bytes each, then optionally the attachment's first page (2 bytes) and length (4
    // bytes). SlotSize has already made sure that the first four bytes are there; the other six
    // exist from a size of e + 10 on.
    const uint16_t chainPage = GetU16(slot + e);
    const uint16_t chainLength = GetU16(slot + e + 2);
    const bool hasAhm = size >= e + 10;
    if (hasAhm && ahmMode != kReadRecord) {
        const uint32_t length = GetU32(slot + e + 6);
        const uint16_t first = GetU16(slot + e + 4);
        // A chain can hold no more than the pages of the file.
        if (length > static_cast<uint32_t>(fb->header.pageCount) * (fb->pageSize - VD_OVERFLOW_HEAD)) {
            VD_CORRUPT(fb);
            return nullptr;
        }
        // The length travels through ahmLength alone and the result stays null, so a caller asking
        // for it must look at ahmLength, which ReadRecord has set to 0 beforehand.
        if (ahmMode == kReadAttachmentLength) {
            if (ahmLength) *ahmLength = static_cast<int32_t>(length);
            return nullptr;
        }
        uint8_t* ahm = allocate(length);
        if (!ahm) return nullptr;
        uint32_t got = 0;
        if (ReadChain(fb, first, ahm, length, &got, pos.dataSlot) < 0 || got != length) {
            Free(ahm);
            VD_CORRUPT(fb);
            return nullptr;
        }
        if (ahmLength) *ahmLength = static_cast<int32_t>(length);
        CountUp(kCountAttachments);
        return ahm;
    }
    if (ahmMode != kReadRecord) return nullptr;
    if (hasAhm && chainPage == 0) {  // in the page behind the attachment reference
        // The record is the slot without its 10 reference bytes. With e = 20 and a slot of 90
        // bytes it takes 80: a new length word, id bytes 2 to 19, then 60 bytes from slot offset
        // 30 moved to offset 20.
        uint8_t* rec = allocate(size - 10);
        if (!rec) return nullptr;
        PutU16(rec, static_cast<uint16_t>(size - 10));
        std::memcpy(rec + 2, slot + 2, e - 2);
        std::memcpy(rec + e, slot + e + 10, size - e - 10);
        return rec;
    }
    // Chain page and chain length must both be zero or both be set. Both zero gives a record that
    // consists of its id area alone, e bytes long.
    if (chainLength + e > VD_MAXRECLEN || (chainPage == 0) != (chainLength == 0)) {
        VD_CORRUPT(fb);
        return nullptr;
    }
    uint8_t* rec = allocate(chainLength + e);
    if (!rec) return nullptr;
    // The length word is written anew, because the one in the slot is negative and measures the
    // slot, not the assembled record.
    PutU16(rec, static_cast<uint16_t>(chainLength + e));
    std::memcpy(rec + 2, slot + 2, e - 2);
    uint32_t got = 0;
    if (chainPage > 0 && (ReadChain(fb, chainPage, rec + e, chainLength, &got, pos.dataSlot) < 0 || got != chainLength)) {
        Free(rec);
        VD_CORRUPT(fb);
        return nullptr;
    }
    return rec;
}

// Puts the pages of a remembered position back into its slots when they were replaced since.
// The record slot there is checked by the step that follows (Step).
int16_t Revisit(vdfileblock* fb, TreePosition* pos) {
    // The remembered slot numbers stay usable while those slots still hold the remembered pages.
    // The offsets in the position are not looked up again, so they are valid only as long as the
    // content of these pages has not shifted.
    if (fb->slots[pos->level2Slot].page != pos->level2Page) {
        int slot = FindLevel2Slot(fb, pos->level2Page, -1);
        if (slot < 0) return static_cast<int16_t>(slot);
        pos->level2Slot = static_cast<int16_t>(slot);
    }
    if (fb->slots[pos->dataSlot].page != pos->dataPage) {
        int slot = FindCacheSlot(fb, pos->dataPage, -1);
        if (slot < 0) return static_cast<int16_t>(slot);
        pos->dataSlot = static_cast<int16_t>(slot);
    }
    return 0;
}

// Moves `pos` to the record slot that the mode asks for: 0, 1 when there is none, or an error.
int16_t Step(vdfileblock* fb, int mode, bool exact, TreePosition* pos) {
    // With exact set, pos stands on the key itself; otherwise it stands on the first slot with a
    // greater key, which may be the end marker.
    const uint8_t* page = PageOf(fb, pos->dataSlot);
    switch (mode) {
    case kReadExact:
        return exact ? 0 : 1;
    case kReadKeyOrNext:
    case kReadFirst:
        return IsEndMarker(fb, SlotKey(fb, page, pos->recordOffset)) ? 1 : 0;
    case kReadNext: {
        // After an inexact search pos is already on the next record, and moving on would skip it.
        // With keys 10, 20 and 30, next from 15 has landed on 20 and stays there, while next from
        // 20 moves to 30.
        if (exact) {
            const int size = SlotSize(fb, page, pos->recordOffset);
            if (size < 0) return VD_CORRUPT(fb);
            const int next = pos->recordOffset + size;
            if (next >= PageUsed(page)) {
                TreePosition right;
                int16_t found = RightNeighbour(fb, *pos, &right);
                if (found != 0) return found;
                *pos = right;
                // The end marker test below reads through this pointer, so it must follow pos into
                // the neighbour's slot.
                page = PageOf(fb, pos->dataSlot);
            } else {
                pos->recordOffset = static_cast<int16_t>(next);
            }
        }
        return IsEndMarker(fb, SlotKey(fb, page, pos->recordOffset)) ? 1 : 0;
    }
    case kReadPrevious: {
        // Slots carry no link backwards, so the page is walked from its start to the slot that
        // ends at the target. With sizes 40, 30 and 50 and a target of 70, the slot at 40 is
        // taken. At the start of a page the target becomes the end of the left neighbour. This
        // serves an inexact search too, since the slot before the first greater key holds the last
        // smaller one.
        int target = pos->recordOffset;
        if (target == 0) {
            TreePosition left;
            int16_t found = LeftNeighbour(fb, *pos, &left);
            if (found != 0) return found;
            *pos = left;
            page = PageOf(fb, pos->dataSlot);
            target = PageUsed(page);
        }
        for (int offset = 0; offset < target;) {
            const int size = SlotSize(fb, page, offset);
            // Passing the target means that it was not a slot boundary, so the position and the
            // page do not agree.
            if (size < 0 || offset + size > target) return VD_CORRUPT(fb);
            if (offset + size == target) {
                pos->recordOffset = static_cast<int16_t>(offset);
                return 0;
            }
            offset += size;
        }
        return VD_CORRUPT(fb);
    }
    default:
        return 1;
    }
}

// The record that a filter pass-over continues from: released when rejected, then the next one
// in the direction is read from the cursor.
vdrecord PassOver(vdfileblock* fb, vdrecord rec, int direction) {
    // The rejected record can be released first, because ReadRecord has already stored its key and
    // position in the cursor. Passing the key as not given keeps that position, so the next read
    // steps on without a new search.
    while (rec && fb->filterCount > 0 && !RecordPasses(fb, rec)) {
        vdreleaserec(rec);
        rec = static_cast<vdrecord>(ReadRecord(fb, direction, fb->cursorKey, false, kReadRecord, nullptr));
    }
    return rec;
}

// Owner navigation from `key` in `mode` (1 first, 3 next, 4 previous) over records whose owner
// part is `owner`.
vdrecord MemberWalk(vdfileblock* fb, const uint8_t* ownerPart, const uint8_t* startKey, int mode) {
    uint8_t key[VD_MAXIDLEN], owner[VD_MAXOWNERLEN];
    std::memcpy(key, startKey, fb->keyLength);  // both may be the cursor's, which every read changes
    std::memcpy(owner, ownerPart, fb->ownerLength);
    bool openedHere;
    if (BeginOperation(fb, false, &openedHere) < 0) return nullptr;
    vdrecord result = nullptr;
    for (;;) {
        vdrecord rec = static_cast<vdrecord>(ReadRecord(fb, mode, key, false, kReadRecord, nullptr));
        if (!rec) break;
        // The last key seen is kept for the next read and, should the walk find nothing, for the
        // cursor.
        std::memcpy(key, rec + fb->keyOffset, fb->keyLength);
        const bool sameOwner = std::memcmp(rec + fb->ownerOffset, owner, fb->ownerLength) == 0;
        if (sameOwner && (fb->filterCount == 0 || RecordPasses(fb, rec))) {
            result = rec;
            break;
        }
        vdreleaserec(rec);
        if (!sameOwner && fb->idMode == 1) break;  // the owner leads the key: no later record has it
        // Reading the same key again as key-or-next would return the same record forever, so later
        // rounds must use next.
        if (mode == kReadKeyOrNext) mode = kReadNext;
    }
    EndOperation(fb, openedHere, false);
    // The reads may have left another owner in the cursor. The wanted owner is put back, with the
    // last key seen, so a following call with NULL still walks the same owner. When next has run
    // into the following owner's first record, for example, previous returns to the last member of
    // the wanted one.
    if (!result) {
        std::memcpy(fb->cursorKey, key, fb->keyLength);
        std::memcpy(fb->cursorOwner, owner, fb->ownerLength);
    }
    return result;
}

// Reads with the key of `rec`, or from the cursor for NULL, and passes over what the filter rejects.
vdrecord ReadFrom(vdfileblock* fb, const BYTE* rec, int mode) {
    bool openedHere;
    if (BeginOperation(fb, false, &openedHere) < 0) return nullptr;
    // A given record is located by its key, so it need not exist any more: the search then lands
    // on the first greater key, and Step goes on from there.
    vdrecord found = static_cast<vdrecord>(
        rec ? ReadRecord(fb, mode, rec + fb->keyOffset, true, kReadRecord, nullptr)
            : ReadRecord(fb, mode, fb->cursorKey, false, kReadRecord, nullptr));
    found = PassOver(fb, found, mode);
    EndOperation(fb, openedHere, false);
    return found;
}

}  // namespace

void* ReadRecord(vdfileblock* fb, int mode, const uint8_t* key, bool keyGiven, int ahmMode, int32_t* ahmLength) {
    if (ahmLength) *ahmLength = 0;
    // A given key overrides the remembered position; without this, next and previous would step
    // from the old cursor instead.
    if (keyGiven) fb->cursor.valid = 0;
    bool openedHere;
    if (BeginOperation(fb, false, &openedHere) < 0) return nullptr;
    void* result = nullptr;
    TreePosition pos;
    // Stays 1, meaning no record, when the file is empty, so neither the search nor Step runs.
    int16_t found = 1;
    if (fb->header.recordCount > 0) {
        bool exact;
        if ((mode == kReadNext || mode == kReadPrevious) && fb->cursor.valid) {
            pos = fb->cursor.at;
            found = Revisit(fb, &pos);
            // A remembered position stands on a record that was read, so it counts as an exact hit
            // and Step moves off it.
            exact = true;
        } else {
            found = SearchKey(fb, key, &pos);
            exact = found == 0;
        }
        if (found >= 0) found = Step(fb, mode, exact, &pos);
        if (found == 0) result = FromSlot(fb, pos, ahmMode, ahmLength);
    }
    EndOperation(fb, openedHere, false);
    // Attachment reads leave here without storing a new cursor or counting a record.
    if (ahmMode != kReadRecord) return result;
    if (!result) {
        fb->cursor.valid = 0;
        return nullptr;
    }
    fb->cursor.at = pos;
    fb->cursor.valid = 1;
    const uint8_t* rec = static_cast<const uint8_t*>(result);
    std::memcpy(fb->cursorKey, rec + fb->keyOffset, fb->keyLength);
    std::memcpy(fb->cursorOwner, rec + fb->ownerOffset, fb->ownerLength);
    CountUp(kCountRecords);
    return result;
}

// Answers from the page itself, without building a record buffer. True means that the question is
// settled, including that the record does not exist; false means that it is not, as after an error
// or for a record kept out of line.
bool FindAttributeInPage(vdfileblock* fb, const char* owner, const void* member, int id, uint16_t* count, void* buffer,
                         uint16_t size, void** copy) {
    uint8_t key[VD_MAXIDLEN];
    BuildKey(fb, owner, member, key);
    if (IsEndMarker(fb, key)) return false;
    bool openedHere;
    if (BeginOperation(fb, false, &openedHere) < 0) return false;
    bool done = false;
    TreePosition pos;
    const int16_t found = fb->header.recordCount > 0 ? SearchKey(fb, key, &pos) : 1;
    if (found == 1) {  // no such record
        fb->cursor.valid = 0;
        if (buffer && size >= 1) static_cast<uint8_t*>(buffer)[0] = 0;
        *copy = nullptr;
        done = true;
    } else if (found == 0) {
        const uint8_t* page = PageOf(fb, pos.dataSlot);
        const uint8_t* slot = page + VD_PAGE_HEAD + pos.recordOffset;
        // A positive length word marks a record that lies whole in its slot, so the attribute can
        // be taken straight from the page. Otherwise the cursor is left untouched.
        if (SlotSize(fb, page, pos.recordOffset) >= 0 && GetI16(slot) >= 0) {
            *copy = CopyAttribute(fb, slot, id, count, buffer, size);
            // The cursor stands on the record, as after reading it.
            fb->cursor.at = pos;
            fb->cursor.valid = 1;
            std::memcpy(fb->cursorKey, slot + fb->keyOffset, fb->keyLength);
            std::memcpy(fb->cursorOwner, slot + fb->ownerOffset, fb->ownerLength);
            done = true;
        }
    }
    EndOperation(fb, openedHere, false);
    return done;
}

vdrecord FirstRecord(vdfileblock* fb) {
    // All zero bytes is the lowest key in both numeric and byte order, so the search lands on the
    // first slot of the index.
    uint8_t zero[VD_MAXIDLEN] = {};
    bool openedHere;
    if (BeginOperation(fb, false, &openedHere) < 0) return nullptr;
    vdrecord rec = static_cast<vdrecord>(ReadRecord(fb, kReadFirst, zero, true, kReadRecord, nullptr));
    rec = PassOver(fb, rec, kReadNext);
    EndOperation(fb, openedHere, false);
    return rec;
}

vdrecord NextRecord(vdfileblock* fb) { return ReadFrom(fb, nullptr, kReadNext); }

}  // namespace vorda

using namespace vorda;

VDAPI vdrecord vdfindrec(vdfilehandle fh, const char* owner, const void* member, int16_t mode) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return nullptr;
    uint8_t key[VD_MAXIDLEN];
    BuildKey(fb, owner, member, key);
    if (mode != kReadKeyOrNext) {
        // The end marker sits in the index like a record, so an exact search for its key would hit
        // it and return it as one. Key-or-next needs no such test, as Step turns the marker away.
        if (IsEndMarker(fb, key)) return nullptr;
        return static_cast<vdrecord>(ReadRecord(fb, kReadExact, key, true, kReadRecord, nullptr));
    }
    bool openedHere;
    if (BeginOperation(fb, false, &openedHere) < 0) return nullptr;
    vdrecord rec = static_cast<vdrecord>(ReadRecord(fb, kReadKeyOrNext, key, true, kReadRecord, nullptr));
    rec = PassOver(fb, rec, kReadNext);
    EndOperation(fb, openedHere, false);
    return rec;
}

VDAPI vdrecord vdfirstrec(vdfilehandle fh) {
    vdfileblock* fb = FileBlock(fh);
    return fb ? FirstRecord(fb) : nullptr;
}

VDAPI vdrecord vdnextrec(vdfilehandle fh, const BYTE* rec) {
    vdfileblock* fb = FileBlock(fh);
    return fb ? ReadFrom(fb, rec, kReadNext) : nullptr;
}

VDAPI vdrecord vdprevrec(vdfilehandle fh, const BYTE* rec) {
    vdfileblock* fb = FileBlock(fh);
    return fb ? ReadFrom(fb, rec, kReadPrevious) : nullptr;
}

VDAPI vdrecord vdfirstmember(vdfilehandle fh, const char* owner) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return nullptr;
    fb->cursor.valid = 0;
    uint8_t ownerBytes[VD_MAXOWNERLEN], key[VD_MAXIDLEN] = {};
    CopyIdPart(ownerBytes, owner, fb->ownerLength);
    // The owner followed by zeros is the lowest key that owner can have. In the other id modes the
    // key stays all zero and the walk starts at the beginning of the file.
    if (fb->idMode == 1) std::memcpy(key, ownerBytes, fb->ownerLength);
    return MemberWalk(fb, ownerBytes, key, kReadKeyOrNext);
}

static vdrecord NextMember(vdfilehandle fh, const BYTE* rec, int mode) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return nullptr;
    if (!rec) return MemberWalk(fb, fb->cursorOwner, fb->cursorKey, mode);
    // MemberWalk reads with the key as not given, which would prefer a valid cursor position, so
    // the position is dropped here to make it search for the key of rec.
    fb->cursor.valid = 0;
    return MemberWalk(fb, rec + fb->ownerOffset, rec + fb->keyOffset, mode);
}

VDAPI vdrecord vdnextmember(vdfilehandle fh, const BYTE* rec) { return NextMember(fh, rec, kReadNext); }
VDAPI vdrecord vdprevmember(vdfilehandle fh, const BYTE* rec) { return NextMember(fh, rec, kReadPrevious); }

// Reads nothing and only sets the cursor's key, whether or not such a record exists. A following
// vdnextrec with NULL gives the first record above the key, and vdprevrec the last one below it; a
// record with exactly this key is stepped over.
VDAPI int16_t vdseek(vdfilehandle fh, const char* owner, const void* member) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    BuildKey(fb, owner, member, fb->cursorKey);
    std::memset(fb->cursorOwner, 0, sizeof fb->cursorOwner);
    if (owner) CopyIdPart(fb->cursorOwner, owner, fb->ownerLength);
    fb->cursor.valid = 0;
    return 0;
}
