// The record store by key: saving (insert or replace, out-of-line records and attachments in
// overflow chains, shifting into the left neighbour before splitting), deleting (with merging
// and balancing of data and level-2 pages) and the exported record operations by key.
#include "engine.h"

#include <cstring>

namespace vorda {
namespace {

const int kMaxSplits = 8;  // a sound page needs one split, rarely two, to take a record

// What an existing slot refers to outside the page.
struct Stored {
    int size = 0;              // slot size, 0 for a new key
    uint16_t chainPage = 0;    // attribute bytes out of line
    uint16_t ahmPage = 0;
    uint32_t ahmLength = 0;
};

Stored ReadStored(const vdfileblock* fb, const uint8_t* slot, int size) {
    Stored s;
    s.size = size;
    if (GetI16(slot) >= 0) return s;
    const int e = IdAreaEnd(fb);
    s.chainPage = GetU16(slot + e);
    if (size >= e + 10) {
        s.ahmPage = GetU16(slot + e + 4);
        s.ahmLength = GetU32(slot + e + 6);
    }
    return s;
}

// Frees the page at `pos` that a move into its left neighbour emptied, and its index entry. The
// move's own room checks keep a sound page from giving away all its slots (the left page would
// need room for a whole full page); a page that did anyway must not stay in the index empty.
int16_t DropEmptiedPage(vdfileblock* fb, const TreePosition& pos) {
    int16_t result = FreePage(fb, pos.dataSlot);
    return result < 0 ? result : RemoveIndexEntry(fb, pos);
}

// Tries to make room for `growth` bytes at the target slot of `*pos` by moving leading slots
// into the left neighbour. 0 when room was made (*pos then names the target, perhaps in the
// left page), 1 when no move is possible, or an error.
int16_t MoveIntoLeft(vdfileblock* fb, TreePosition* pos, int newSize, int growth) {
    TreePosition left;
    int16_t found = LeftNeighbour(fb, *pos, &left);
    if (found != 0) return found;
    uint8_t* leftPage = PageOf(fb, left.dataSlot);
    uint8_t* page = PageOf(fb, pos->dataSlot);
    const int leftUsed = PageUsed(leftPage);
    const int leftFree = fb->pageDataSize - leftUsed;
    const int used = PageUsed(page);
    const int freeHere = fb->pageDataSize - used;
    if (leftFree < newSize) return 1;
    int moved = 0, lastKey = 0;
    bool targetMoves = false;
    for (int offset = 0; offset < used;) {
        const int size = SlotSize(fb, page, offset);
        if (size < 0) return VD_CORRUPT(fb);
        moved += size;
        lastKey = offset;
        if (moved > leftFree) return 1;
        if (offset < pos->recordOffset) {
            if (freeHere + moved >= growth) break;
        } else {
            if (leftFree - moved < growth) return 1;
            targetMoves = true;
            break;
        }
        offset += size;
    }
    if (moved == 0) return 1;
    uint8_t key[VD_MAXIDLEN];
    std::memcpy(key, SlotKey(fb, page, lastKey), fb->keyLength);
    std::memcpy(leftPage + VD_PAGE_HEAD + leftUsed, page + VD_PAGE_HEAD, moved);
    SetPageUsed(leftPage, static_cast<uint16_t>(leftUsed + moved));
    fb->slots[left.dataSlot].dirty = 1;
    int16_t result = ShiftContent(fb, pos->dataSlot, moved, 0);
    if (result < 0) return result;
    SetIndexKey(fb, left, key);
    if (targetMoves) {
        const int target = pos->recordOffset;
        // A page that gave away every slot leaves the index: every data page holds a slot.
        if (moved == used) {
            result = DropEmptiedPage(fb, *pos);
            if (result < 0) return result;
        }
        *pos = left;
        pos->recordOffset = static_cast<int16_t>(leftUsed + target);
    } else {
        pos->recordOffset = static_cast<int16_t>(pos->recordOffset - moved);
    }
    return 0;
}

// Writes the chains of the record and its attachment and returns their first pages.
int16_t WriteChains(vdfileblock* fb, const Stored& old, int keep, const uint8_t* rec, bool outOfLine,
                    const uint8_t* ahm, int32_t ahmArgument, uint16_t* chainPage, uint16_t* ahmPage) {
    const int e = IdAreaEnd(fb);
    const int length = GetU16(rec);
    *chainPage = 0;
    if (outOfLine) {
        int32_t first = WriteChain(fb, rec + e, static_cast<uint32_t>(length - e), old.chainPage, keep);
        if (first < 0) return static_cast<int16_t>(first);
        *chainPage = static_cast<uint16_t>(first);
    } else if (old.chainPage > 0) {
        int16_t freed = FreeChain(fb, old.chainPage, keep);
        if (freed < 0) return freed;
    }
    *ahmPage = 0;
    if (ahmArgument > 0) {
        int32_t first = WriteChain(fb, ahm, static_cast<uint32_t>(ahmArgument), old.ahmPage, keep);
        if (first < 0) return static_cast<int16_t>(first);
        *ahmPage = static_cast<uint16_t>(first);
    } else if (ahmArgument == 0) {
        *ahmPage = old.ahmPage;
    } else if (old.ahmPage > 0) {
        int16_t freed = FreeChain(fb, old.ahmPage, keep);
        if (freed < 0) return freed;
    }
    return 0;
}

int16_t SaveCore(vdfileblock* fb, const uint8_t* rec, const uint8_t* ahm, int32_t ahmArgument) {
    const int e = IdAreaEnd(fb);
    const int length = GetU16(rec);
    const uint8_t* key = rec + fb->keyOffset;
    if (length > VD_MAXRECLEN || length < e) {
        ShowError(VDERR_RECSIZE, fb->fileName);
        return Fail(fb, VDERR_RECSIZE);
    }
    if (IsEndMarker(fb, key)) return Fail(fb, VDERR_DATATYPE);  // the key that closes the index

    for (int splits = 0;; ++splits) {
        TreePosition pos;
        int16_t found = SearchKey(fb, key, &pos);
        if (found < 0) return found;
        uint8_t* page = PageOf(fb, pos.dataSlot);
        Stored old;
        if (found == 0) {
            const int size = SlotSize(fb, page, pos.recordOffset);
            if (size < 0) return VD_CORRUPT(fb);
            old = ReadStored(fb, page + VD_PAGE_HEAD + pos.recordOffset, size);
        }
        const uint32_t a = ahmArgument > 0 ? static_cast<uint32_t>(ahmArgument) : (ahmArgument == 0 ? old.ahmLength : 0);
        const int stored = length + (a > 0 ? 10 : 0);
        const bool outOfLine = stored > fb->pageDataSize / 2;
        const int newSize = outOfLine ? e + (a > 0 ? 10 : 4) : stored;
        if (fb->header.version < VD_FILEVERSION && (outOfLine || a > 0)) {
            ShowError(VDERR_RECSIZE, fb->fileName);
            return Fail(fb, VDERR_RECSIZE);
        }
        const int growth = newSize - old.size;
        if (growth > fb->pageDataSize - PageUsed(page)) {
            int16_t moved = MoveIntoLeft(fb, &pos, newSize, growth);
            if (moved < 0) return moved;
            if (moved == 1) {
                if (splits >= kMaxSplits) return VD_CORRUPT(fb);
                int16_t split = SplitDataPage(fb, pos);
                if (split < 0) return split;
                continue;
            }
            page = PageOf(fb, pos.dataSlot);
        }
        fb->slots[pos.dataSlot].dirty = 1;

        uint16_t chainPage, ahmPage;
        int16_t chains = WriteChains(fb, old, pos.dataSlot, rec, outOfLine, ahm, ahmArgument, &chainPage, &ahmPage);
        if (chains < 0) return chains;
        const int at = pos.recordOffset;
        int16_t resized = ShiftContent(fb, pos.dataSlot, at + old.size, at + newSize);
        if (resized < 0) return resized;
        uint8_t* slot = page + VD_PAGE_HEAD + at;
        if (!outOfLine && a == 0) {
            std::memcpy(slot, rec, length);
        } else {
            PutU16(slot, static_cast<uint16_t>(-newSize));
            std::memcpy(slot + 2, rec + 2, e - 2);
            PutU16(slot + e, outOfLine ? chainPage : 0);
            PutU16(slot + e + 2, static_cast<uint16_t>(outOfLine ? length - e : 0));
            if (a > 0) {
                PutU16(slot + e + 4, ahmPage);
                PutU32(slot + e + 6, a);
                if (!outOfLine) std::memcpy(slot + e + 10, rec + e, length - e);
            }
        }
        if (found != 0) {
            ++fb->header.recordCount;
            fb->headerDirty = 1;
        }
        return 0;
    }
}

// The key of the last slot of a data page (the one that ends at the used count), or NULL.
const uint8_t* LastSlotKey(const vdfileblock* fb, const uint8_t* page) {
    const int used = PageUsed(page);
    for (int offset = 0; offset < used;) {
        const int size = SlotSize(fb, page, offset);
        if (size < 0) return nullptr;
        if (offset + size == used) return SlotKey(fb, page, offset);
        offset += size;
    }
    return nullptr;
}

// After a data page lost its entry: the level-2 page, when at most half full, is merged with
// or balanced against the next one.
int16_t BalanceLevel2(vdfileblock* fb, const TreePosition& pos, bool removedLast) {
    const int e = fb->entrySize;
    const int half = fb->pageDataSize / 2;
    uint8_t* l2 = PageOf(fb, pos.level2Slot);
    const int used = PageUsed(l2);
    if (used <= half && pos.rootOffset + e < PageUsed(PageOf(fb, kRootSlot))) {
        const uint16_t nextPage = GetU16(PageOf(fb, kRootSlot) + VD_PAGE_HEAD + pos.rootOffset + e + fb->keyLength);
        if (nextPage == pos.level2Page || nextPage == fb->header.rootPage) return VD_CORRUPT(fb);
        const int ns = FindLevel2Slot(fb, nextPage, pos.level2Slot);
        if (ns < 0) return static_cast<int16_t>(ns);
        uint8_t* next = PageOf(fb, ns);
        const int nextUsed = PageUsed(next);
        if (next[0] != VD_PAGE_INDEX || nextUsed < e || nextUsed > fb->pageDataSize || nextUsed % e)
            return VD_CORRUPT(fb);
        fb->slots[pos.level2Slot].dirty = 1;
        fb->slots[ns].dirty = 1;
        if (used + nextUsed <= fb->pageDataSize) {
            int16_t result = ShiftContent(fb, ns, 0, used);
            if (result < 0) return result;
            std::memcpy(next + VD_PAGE_HEAD, l2 + VD_PAGE_HEAD, used);
            result = FreePage(fb, pos.level2Slot);
            if (result < 0) return result;
            return ShiftContent(fb, kRootSlot, pos.rootOffset + e, pos.rootOffset);
        }
        const int k = ((nextUsed - used) / 2) / e;
        if (k >= 2) {
            std::memcpy(l2 + VD_PAGE_HEAD + used, next + VD_PAGE_HEAD, k * e);
            SetPageUsed(l2, static_cast<uint16_t>(used + k * e));
            int16_t result = ShiftContent(fb, ns, k * e, 0);
            if (result < 0) return result;
            std::memcpy(PageOf(fb, kRootSlot) + VD_PAGE_HEAD + pos.rootOffset, l2 + VD_PAGE_HEAD + used + (k - 1) * e,
                        fb->keyLength);
            fb->slots[kRootSlot].dirty = 1;
            return 0;
        }
    }
    if (removedLast) {
        if (used < e) return VD_CORRUPT(fb);
        std::memcpy(PageOf(fb, kRootSlot) + VD_PAGE_HEAD + pos.rootOffset, l2 + VD_PAGE_HEAD + used - e, fb->keyLength);
        fb->slots[kRootSlot].dirty = 1;
    }
    return 0;
}

// Deletes the record of `key` from an open file: 0, 1 when there is none, or an error.
int16_t DeleteCore(vdfileblock* fb, const uint8_t* key) {
    if (IsEndMarker(fb, key)) return 1;
    TreePosition pos;
    int16_t found = SearchKey(fb, key, &pos);
    if (found != 0) return found;
    uint8_t* page = PageOf(fb, pos.dataSlot);
    const int size = SlotSize(fb, page, pos.recordOffset);
    if (size < 0) return VD_CORRUPT(fb);
    const Stored old = ReadStored(fb, page + VD_PAGE_HEAD + pos.recordOffset, size);
    int16_t result;
    if (old.chainPage > 0 && (result = FreeChain(fb, old.chainPage, pos.dataSlot)) < 0) return result;
    if (old.ahmPage > 0 && (result = FreeChain(fb, old.ahmPage, pos.dataSlot)) < 0) return result;

    const bool wasLast = pos.recordOffset + size == PageUsed(page);
    result = ShiftContent(fb, pos.dataSlot, pos.recordOffset + size, pos.recordOffset);
    if (result < 0) return result;
    --fb->header.recordCount;
    fb->headerDirty = 1;
    const int used = PageUsed(page);
    const int half = fb->pageDataSize / 2;
    auto fixLastKey = [&]() -> int16_t {
        const uint8_t* last = LastSlotKey(fb, page);
        if (!last) return VD_CORRUPT(fb);
        SetIndexKey(fb, pos, last);
        return 0;
    };
    if (used > half) return wasLast ? fixLastKey() : 0;

    TreePosition right;
    found = RightNeighbour(fb, pos, &right);
    if (found < 0) return found;
    if (found == 1) return wasLast && used > 0 ? fixLastKey() : 0;
    uint8_t* next = PageOf(fb, right.dataSlot);
    const int nextUsed = PageUsed(next);
    fb->slots[pos.level2Slot].dirty = 1;
    fb->slots[right.dataSlot].dirty = 1;

    if (used + nextUsed <= fb->pageDataSize) {  // merge into the right page
        result = ShiftContent(fb, right.dataSlot, 0, used);
        if (result < 0) return result;
        std::memcpy(next + VD_PAGE_HEAD, page + VD_PAGE_HEAD, used);
        result = FreePage(fb, pos.dataSlot);
        if (result < 0) return result;
        const bool removedLast = pos.level2Offset + fb->entrySize == PageUsed(PageOf(fb, pos.level2Slot));
        result = ShiftContent(fb, pos.level2Slot, pos.level2Offset + fb->entrySize, pos.level2Offset);
        if (result < 0) return result;
        return BalanceLevel2(fb, pos, removedLast);
    }

    // Balance: leading slots of the right page move here until this page holds about as much.
    int moved = 0, lastKey = -1;
    for (int offset = 0; offset < nextUsed;) {
        const int n = SlotSize(fb, next, offset);
        if (n < 0) return VD_CORRUPT(fb);
        if (offset + n >= nextUsed || used + moved + n > fb->pageDataSize) break;
        moved += n;
        lastKey = offset;
        offset += n;
        if (used + moved >= nextUsed - moved) break;
    }
    if (moved == 0) return wasLast && used > 0 ? fixLastKey() : 0;
    uint8_t key2[VD_MAXIDLEN];
    std::memcpy(key2, SlotKey(fb, next, lastKey), fb->keyLength);
    std::memcpy(page + VD_PAGE_HEAD + used, next + VD_PAGE_HEAD, moved);
    SetPageUsed(page, static_cast<uint16_t>(used + moved));
    result = ShiftContent(fb, right.dataSlot, moved, 0);
    if (result < 0) return result;
    SetIndexKey(fb, pos, key2);
    return 0;
}

}  // namespace

int16_t SaveRecord(vdfileblock* fb, const uint8_t* rec, const uint8_t* ahm, int32_t ahmLength) {
    fb->cursor.valid = 0;
    return SaveCore(fb, rec, ahm, ahmLength);
}

}  // namespace vorda

using namespace vorda;

VDAPI int16_t vdsaverec(vdfilehandle fh, const BYTE* rec) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    if (!rec) return Fail(fb, VDERR_NORECORD);
    return Update(fb, [&] { return SaveRecord(fb, rec, nullptr, 0); });
}

VDAPI int16_t vddeleterec(vdfilehandle fh, const char* owner, const void* member) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    uint8_t key[VD_MAXIDLEN];
    BuildKey(fb, owner, member, key);
    fb->cursor.valid = 0;
    return Update(fb, [&] { return DeleteCore(fb, key); });
}

VDAPI int16_t vdexistrec(vdfilehandle fh, const char* owner, const void* member) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return 0;
    uint8_t key[VD_MAXIDLEN];
    BuildKey(fb, owner, member, key);
    if (IsEndMarker(fb, key)) return 0;
    bool openedHere;
    if (BeginOperation(fb, false, &openedHere) < 0) return 0;
    TreePosition pos;
    const int16_t found = fb->header.recordCount ? SearchKey(fb, key, &pos) : 1;
    EndOperation(fb, openedHere, false);
    return found == 0 ? 1 : 0;
}

VDAPI void* vdfindatt(vdfilehandle fh, const char* owner, const void* member, vdattID id, uint16_t* count,
                      void* buffer, uint16_t size) {
    if (count) *count = 0;
    // A record kept whole in its page is read there, without a record buffer of its own.
    vdfileblock* fb = FindFileBlock(fh);
    void* copy = nullptr;
    if (fb && FindAttributeInPage(fb, owner, member, AbsoluteId(id), count, buffer, size, &copy)) return copy;
    vdrecord rec = vdfindrec(fh, owner, member, 0);
    if (!rec) {
        if (buffer && size >= 1) static_cast<uint8_t*>(buffer)[0] = 0;
        return nullptr;
    }
    copy = vdcopyatt(fh, rec, id, count, buffer, size);
    vdreleaserec(rec);
    return copy;
}

VDAPI int16_t vdsaveatt(vdfilehandle fh, const char* owner, const void* member, vdattID id, const void* data,
                        uint16_t count) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    vdrecord rec = vdfindrec(fh, owner, member, 0);
    if (!rec) return 0;
    int16_t result = vdinsertatt(fh, &rec, id, data, count);
    if (result == 0) result = vdsaverec(fh, rec);
    vdreleaserec(rec);
    return result;
}

VDAPI int16_t vddeleteatt(vdfilehandle fh, const char* owner, const void* member, vdattID id) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    vdrecord rec = vdfindrec(fh, owner, member, 0);
    if (!rec) return 0;
    int n = 0, itemSize = 0;
    int16_t result = 0;
    if (AttributeItems(fb, rec, AbsoluteId(id), &n, &itemSize)) {
        result = vdremoveatt(fh, &rec, id);
        if (result == 0) result = vdsaverec(fh, rec);
    }
    vdreleaserec(rec);
    return result;
}
