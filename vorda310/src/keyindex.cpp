// The key index of a data file: a root index page (always in slot 0), level-2 index pages and
// data pages of record slots, exactly three levels. Keys, the key search, the neighbours of a
// data page, index entry upkeep, the split of a full data page, and the check of a whole index
// against its header when a file is opened. Every page reached is checked
// for its kind and counts before it is used; a page that breaks the layout gives -20.
#include "engine.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace vorda {
namespace {

// An index page whose used count holds whole entries (at least one) inside the content area.
bool IndexPageOk(const vdfileblock* fb, const uint8_t* page) {
    const int used = PageUsed(page);
    return page[0] == VD_PAGE_INDEX && used >= fb->entrySize && used <= fb->pageDataSize && used % fb->entrySize == 0;
}

bool DataPageOk(const vdfileblock* fb, const uint8_t* page) {
    const int used = PageUsed(page);
    return page[0] == VD_PAGE_DATA && used >= IdAreaEnd(fb) && used <= fb->pageDataSize;
}

uint8_t* Entry(vdfileblock* fb, int slot, int offset) { return PageOf(fb, slot) + VD_PAGE_HEAD + offset; }
uint16_t Child(const vdfileblock* fb, const uint8_t* entry) { return GetU16(entry + fb->keyLength); }

// Offset of the first entry whose key is not less than `key`, or -1 when there is none.
int FindEntry(const vdfileblock* fb, const uint8_t* page, const uint8_t* key) {
    const int count = PageUsed(page) / fb->entrySize;
    int low = 0, high = count;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (CompareKeys(fb, page + VD_PAGE_HEAD + mid * fb->entrySize, key) < 0) low = mid + 1;
        else high = mid;
    }
    return low < count ? low * fb->entrySize : -1;
}

// A level-2 page named by an index entry, in a level-2 slot other than `keep`: the slot or an error.
int Level2(vdfileblock* fb, uint16_t page, int keep) {
    if (page == fb->header.rootPage) return VD_CORRUPT(fb);
    int slot = FindLevel2Slot(fb, page, keep);
    if (slot < 0) return slot;
    if (!IndexPageOk(fb, PageOf(fb, slot))) return VD_CORRUPT(fb);
    return slot;
}

// A data page named by a level-2 entry, in a cache slot other than `keep`: the slot or an error.
int DataPage(vdfileblock* fb, uint16_t page, int keep) {
    if (page == fb->header.rootPage) return VD_CORRUPT(fb);
    int slot = FindCacheSlot(fb, page, keep);
    if (slot < 0) return slot;
    if (!DataPageOk(fb, PageOf(fb, slot))) return VD_CORRUPT(fb);
    return slot;
}

// Inserts the entry (key, child) at `offset` of the index page in `slot`. 0 or -20.
int16_t InsertEntry(vdfileblock* fb, int slot, int offset, const uint8_t* key, uint16_t child) {
    uint8_t saved[VD_MAXIDLEN];
    std::memcpy(saved, key, fb->keyLength);  // the key may lie in the page being shifted
    int16_t shifted = ShiftContent(fb, slot, offset, offset + fb->entrySize);
    if (shifted < 0) return shifted;
    uint8_t* entry = Entry(fb, slot, offset);
    std::memcpy(entry, saved, fb->keyLength);
    PutU16(entry + fb->keyLength, child);
    return 0;
}

void SetEntryKey(vdfileblock* fb, int slot, int offset, const uint8_t* key) {
    std::memmove(Entry(fb, slot, offset), key, fb->keyLength);
    fb->slots[slot].dirty = 1;
}

// Makes room for one more entry in the full level-2 page at `pos`: moves entries into the left
// level-2 page when it has room for two, or else gives the lower entries a new level-2 page.
// *pos follows the entry it named. 0, -9 when the root cannot take another page, or an error.
int16_t MakeLevel2Room(vdfileblock* fb, TreePosition* pos) {
    const int e = fb->entrySize;
    const int s2 = pos->level2Slot;
    uint8_t* l2 = PageOf(fb, s2);
    const int used = PageUsed(l2);
    if (pos->rootOffset != 0) {
        const uint16_t leftPage = Child(fb, Entry(fb, kRootSlot, pos->rootOffset - e));
        const int ls = Level2(fb, leftPage, s2);
        if (ls < 0) return static_cast<int16_t>(ls);
        uint8_t* left = PageOf(fb, ls);
        const int leftUsed = PageUsed(left);
        const int k = ((used - leftUsed) / 2) / e;
        if (leftUsed + 2 * e <= fb->pageDataSize && k >= 1) {
            std::memcpy(left + VD_PAGE_HEAD + leftUsed, l2 + VD_PAGE_HEAD, k * e);
            SetPageUsed(left, static_cast<uint16_t>(leftUsed + k * e));
            fb->slots[ls].dirty = 1;
            int16_t shifted = ShiftContent(fb, s2, k * e, 0);
            if (shifted < 0) return shifted;
            SetEntryKey(fb, kRootSlot, pos->rootOffset - e, left + VD_PAGE_HEAD + leftUsed + (k - 1) * e);
            if (pos->level2Offset < k * e) {
                pos->level2Slot = static_cast<int16_t>(ls);
                pos->level2Page = leftPage;
                pos->level2Offset = static_cast<int16_t>(pos->level2Offset + leftUsed);
                pos->rootOffset = static_cast<int16_t>(pos->rootOffset - e);
            } else {
                pos->level2Offset = static_cast<int16_t>(pos->level2Offset - k * e);
            }
            return 0;
        }
    }
    if (PageUsed(PageOf(fb, kRootSlot)) + e > fb->pageDataSize) return Fail(fb, VDERR_FULL);
    const int32_t page = AllocatePage(fb);
    if (page < 0) return static_cast<int16_t>(page);
    const int ns = FindLevel2Slot(fb, static_cast<uint16_t>(page), s2);
    if (ns < 0) return static_cast<int16_t>(ns);
    uint8_t* fresh = PageOf(fb, ns);
    const int moved = (((fb->pageDataSize) / 2) / e + 1) * e;
    std::memset(fresh, 0, fb->pageSize);
    fresh[0] = VD_PAGE_INDEX;
    std::memcpy(fresh + VD_PAGE_HEAD, l2 + VD_PAGE_HEAD, moved);
    SetPageUsed(fresh, static_cast<uint16_t>(moved));
    fb->slots[ns].dirty = 1;
    int16_t result = ShiftContent(fb, s2, moved, 0);
    if (result < 0) return result;
    result = InsertEntry(fb, kRootSlot, pos->rootOffset, fresh + VD_PAGE_HEAD + moved - e, static_cast<uint16_t>(page));
    if (result < 0) return result;
    if (pos->level2Offset < moved) {
        pos->level2Slot = static_cast<int16_t>(ns);
        pos->level2Page = static_cast<uint16_t>(page);
    } else {
        pos->level2Offset = static_cast<int16_t>(pos->level2Offset - moved);
        pos->rootOffset = static_cast<int16_t>(pos->rootOffset + e);
    }
    return 0;
}

}  // namespace

void BuildKey(const vdfileblock* fb, const char* owner, const void* member, uint8_t* key) {
    if (fb->idType == VD_IDTYPE_NUMERIC) {
        if (member) std::memcpy(key, member, 4);
        else std::memset(key, 0, 4);
        return;
    }
    const char* text = static_cast<const char*>(member);
    if (fb->idMode == 1) {
        CopyIdPart(key, owner, fb->ownerLength);
        CopyIdPart(key + fb->ownerLength, text, fb->memberLength);
    } else {
        CopyIdPart(key, text, fb->memberLength);
    }
}

int CompareKeys(const vdfileblock* fb, const uint8_t* a, const uint8_t* b) {
    if (fb->idType == VD_IDTYPE_NUMERIC) {
        const uint32_t x = GetU32(a), y = GetU32(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return std::memcmp(a, b, fb->keyLength);
}

bool IsEndMarker(const vdfileblock* fb, const uint8_t* key) {
    for (int i = 0; i < fb->keyLength; ++i)
        if (key[i] != 0xFF) return false;
    return true;
}

int SlotSize(const vdfileblock* fb, const uint8_t* page, int offset) {
    const int used = PageUsed(page);
    if (offset < 0 || offset + 2 > used) return -1;
    const int n = GetI16(page + VD_PAGE_HEAD + offset);
    const int size = std::abs(n);
    const int least = n < 0 ? IdAreaEnd(fb) + 4 : IdAreaEnd(fb);
    if (size < least || offset + size > used) return -1;
    return size;
}

int16_t SearchKey(vdfileblock* fb, const uint8_t* key, TreePosition* pos) {
    const uint8_t* root = PageOf(fb, kRootSlot);
    if (!IndexPageOk(fb, root)) return VD_CORRUPT(fb);
    const int rootOffset = FindEntry(fb, root, key);
    if (rootOffset < 0) return VD_CORRUPT(fb);
    const uint16_t level2Page = Child(fb, root + VD_PAGE_HEAD + rootOffset);
    const int s2 = Level2(fb, level2Page, -1);
    if (s2 < 0) return static_cast<int16_t>(s2);
    const uint8_t* l2 = PageOf(fb, s2);
    const int level2Offset = FindEntry(fb, l2, key);
    if (level2Offset < 0) return VD_CORRUPT(fb);
    const uint16_t dataPage = Child(fb, l2 + VD_PAGE_HEAD + level2Offset);
    const int ds = DataPage(fb, dataPage, -1);
    if (ds < 0) return static_cast<int16_t>(ds);
    const uint8_t* data = PageOf(fb, ds);
    const int used = PageUsed(data);
    *pos = TreePosition{static_cast<int16_t>(rootOffset), static_cast<int16_t>(s2), static_cast<int16_t>(level2Offset),
                        static_cast<int16_t>(ds), 0, level2Page, dataPage};
    for (int offset = 0; offset < used;) {
        const int size = SlotSize(fb, data, offset);
        if (size < 0) return VD_CORRUPT(fb);
        const int order = CompareKeys(fb, SlotKey(fb, data, offset), key);
        if (order >= 0) {
            pos->recordOffset = static_cast<int16_t>(offset);
            return order == 0 ? 0 : 1;
        }
        offset += size;
    }
    return VD_CORRUPT(fb);  // the index named a page whose keys all lie below
}

int16_t LeftNeighbour(vdfileblock* fb, const TreePosition& pos, TreePosition* left) {
    const int e = fb->entrySize;
    *left = pos;
    if (pos.level2Offset != 0) {
        left->level2Offset = static_cast<int16_t>(pos.level2Offset - e);
    } else if (pos.rootOffset != 0) {
        left->rootOffset = static_cast<int16_t>(pos.rootOffset - e);
        left->level2Page = Child(fb, Entry(fb, kRootSlot, left->rootOffset));
        const int ls = Level2(fb, left->level2Page, pos.level2Slot);
        if (ls < 0) return static_cast<int16_t>(ls);
        left->level2Slot = static_cast<int16_t>(ls);
        left->level2Offset = static_cast<int16_t>(PageUsed(PageOf(fb, ls)) - e);
    } else {
        return 1;
    }
    left->dataPage = Child(fb, Entry(fb, left->level2Slot, left->level2Offset));
    if (left->dataPage == pos.dataPage) return VD_CORRUPT(fb);
    const int ds = DataPage(fb, left->dataPage, pos.dataSlot);
    if (ds < 0) return static_cast<int16_t>(ds);
    left->dataSlot = static_cast<int16_t>(ds);
    left->recordOffset = 0;
    return 0;
}

int16_t RightNeighbour(vdfileblock* fb, const TreePosition& pos, TreePosition* right) {
    const int e = fb->entrySize;
    *right = pos;
    if (pos.level2Offset + e < PageUsed(PageOf(fb, pos.level2Slot))) {
        right->level2Offset = static_cast<int16_t>(pos.level2Offset + e);
    } else if (pos.rootOffset + e < PageUsed(PageOf(fb, kRootSlot))) {
        right->rootOffset = static_cast<int16_t>(pos.rootOffset + e);
        right->level2Page = Child(fb, Entry(fb, kRootSlot, right->rootOffset));
        const int rs = Level2(fb, right->level2Page, pos.level2Slot);
        if (rs < 0) return static_cast<int16_t>(rs);
        right->level2Slot = static_cast<int16_t>(rs);
        right->level2Offset = 0;
    } else {
        return 1;
    }
    right->dataPage = Child(fb, Entry(fb, right->level2Slot, right->level2Offset));
    if (right->dataPage == pos.dataPage) return VD_CORRUPT(fb);
    const int ds = DataPage(fb, right->dataPage, pos.dataSlot);
    if (ds < 0) return static_cast<int16_t>(ds);
    right->dataSlot = static_cast<int16_t>(ds);
    right->recordOffset = 0;
    return 0;
}

void SetIndexKey(vdfileblock* fb, const TreePosition& pos, const uint8_t* key) {
    uint8_t saved[VD_MAXIDLEN];
    std::memcpy(saved, key, fb->keyLength);
    SetEntryKey(fb, pos.level2Slot, pos.level2Offset, saved);
    if (pos.level2Offset + fb->entrySize == PageUsed(PageOf(fb, pos.level2Slot)))
        SetEntryKey(fb, kRootSlot, pos.rootOffset, saved);
}

int16_t RemoveIndexEntry(vdfileblock* fb, const TreePosition& pos) {
    const int e = fb->entrySize;
    const bool wasLast = pos.level2Offset + e == PageUsed(PageOf(fb, pos.level2Slot));
    int16_t result = ShiftContent(fb, pos.level2Slot, pos.level2Offset + e, pos.level2Offset);
    if (result < 0) return result;
    const int used = PageUsed(PageOf(fb, pos.level2Slot));
    if (used == 0) {
        if (PageUsed(PageOf(fb, kRootSlot)) <= e) return VD_CORRUPT(fb);  // the root keeps one child
        result = FreePage(fb, pos.level2Slot);
        if (result < 0) return result;
        return ShiftContent(fb, kRootSlot, pos.rootOffset + e, pos.rootOffset);
    }
    if (wasLast) SetEntryKey(fb, kRootSlot, pos.rootOffset, Entry(fb, pos.level2Slot, used - e));
    return 0;
}

int16_t SplitDataPage(vdfileblock* fb, TreePosition pos) {
    if (PageUsed(PageOf(fb, pos.level2Slot)) + fb->entrySize > fb->pageDataSize) {
        int16_t made = MakeLevel2Room(fb, &pos);
        if (made < 0) return made;
    }
    const uint8_t* old = PageOf(fb, pos.dataSlot);
    const int used = PageUsed(old);
    // The lower part grows slot by slot while that brings both parts closer to equal; the
    // last slot always stays in the upper part.
    int lowerEnd = 0, lastKeyOffset = 0, best = used;
    for (int offset = 0; offset < used;) {
        const int size = SlotSize(fb, old, offset);
        if (size < 0) return VD_CORRUPT(fb);
        const int l = offset + size, r = used - l;
        if (l >= used || std::abs(r - l) > best) break;
        best = std::abs(r - l);
        lowerEnd = l;
        lastKeyOffset = offset;
        offset = l;
    }
    if (lowerEnd == 0) return VD_CORRUPT(fb);
    const int ns = TakeCacheSlot(fb, pos.dataSlot);
    if (ns < 0) return static_cast<int16_t>(ns);
    const int32_t page = AllocatePage(fb);
    if (page < 0) return static_cast<int16_t>(page);
    uint8_t* lower = PageOf(fb, ns);
    std::memset(lower, 0, fb->pageSize);
    lower[0] = VD_PAGE_DATA;
    std::memcpy(lower + VD_PAGE_HEAD, old + VD_PAGE_HEAD, lowerEnd);
    SetPageUsed(lower, static_cast<uint16_t>(lowerEnd));
    fb->slots[ns].page = static_cast<uint16_t>(page);
    fb->slots[ns].dirty = 1;
    int16_t result = ShiftContent(fb, pos.dataSlot, lowerEnd, 0);
    if (result < 0) return result;
    fb->slots[pos.level2Slot].dirty = 1;
    return InsertEntry(fb, pos.level2Slot, pos.level2Offset, SlotKey(fb, lower, lastKeyOffset),
                       static_cast<uint16_t>(page));
}

}  // namespace vorda

namespace vorda {

int16_t CheckIndex(vdfileblock* fb) {
    const uint32_t P = fb->pageSize;
    const int count = fb->header.pageCount;
    std::vector<uint8_t> seen(count, 0);
    std::vector<uint8_t> level2(P), data(P);
    const uint8_t* root = PageOf(fb, kRootSlot);
    fb->pageInHand = fb->header.rootPage;
    if (!IndexPageOk(fb, root)) return VD_CORRUPT(fb);
    seen[fb->header.rootPage] = 1;
    // A page named by an index entry: inside the file, named once, read into `buffer`.
    auto read = [&](uint16_t page, uint8_t* buffer) {
        fb->pageInHand = page;
        if (page < 1 || page >= count || seen[page]) return false;
        seen[page] = 1;
        return ReadPage(fb, page, buffer) == 0;
    };
    uint64_t slots = 0;
    for (int r = 0; r < PageUsed(root); r += fb->entrySize) {
        const uint8_t* rootEntry = root + VD_PAGE_HEAD + r;
        if (!read(Child(fb, rootEntry), level2.data()) || !IndexPageOk(fb, level2.data())) return VD_CORRUPT(fb);
        const int used2 = PageUsed(level2.data());
        if (std::memcmp(level2.data() + VD_PAGE_HEAD + used2 - fb->entrySize, rootEntry, fb->keyLength) != 0)
            return VD_CORRUPT(fb);
        for (int e = 0; e < used2; e += fb->entrySize) {
            const uint8_t* entry = level2.data() + VD_PAGE_HEAD + e;
            if (!read(Child(fb, entry), data.data()) || !DataPageOk(fb, data.data())) return VD_CORRUPT(fb);
            int offset = 0, last = 0;
            while (offset < PageUsed(data.data())) {
                const int size = SlotSize(fb, data.data(), offset);
                if (size < 0) return VD_CORRUPT(fb);
                last = offset;
                offset += size;
                ++slots;
            }
            if (offset != PageUsed(data.data()) || std::memcmp(SlotKey(fb, data.data(), last), entry, fb->keyLength) != 0)
                return VD_CORRUPT(fb);
        }
    }
    // Every slot but the end marker is a record.
    if (slots != static_cast<uint64_t>(fb->header.recordCount) + 1) return VD_CORRUPT(fb);
    return 0;
}

}  // namespace vorda
