// The page cache of a file block: slot 0 holds the root index page, slots 1 and 2 level-2 index
// pages, the rest data and overflow pages, replaced round robin. Also page allocation through
// the free list, overflow chains and the content shift inside a page. Every page number and
// length read from a page is checked before it is used (-20 for a page that breaks the layout).
#include "engine.h"

#include <winport.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <vector>

namespace vorda {
namespace {

// The header fields a write-back brings up to date: page count, root page, free-list head and
// record count.
constexpr uint32_t kHeaderCountBytes = offsetof(vdfileheader, updateVersion) - offsetof(vdfileheader, pageCount);
static_assert(VD_HDR_COUNTS == offsetof(vdfileheader, pageCount), "the counts start at the page count");

bool PageInFile(const vdfileblock* fb, int page) { return page >= 1 && page < fb->header.pageCount; }

// The other slot when the round-robin choice hits the one the caller still needs.
int NextLevel2Victim(vdfileblock* fb, int keep) {
    int victim = fb->nextLevel2Victim;
    if (victim == keep) victim = victim == 1 ? 2 : 1;
    fb->nextLevel2Victim = static_cast<int16_t>(victim == 1 ? 2 : 1);
    assert(victim != keep && victim >= kFirstLevel2Slot && victim < kFirstCacheSlot);
    return victim;
}

// Writes back and empties `slot` so that another page can go into it.
int16_t Evict(vdfileblock* fb, int slot) {
    if (fb->slots[slot].dirty && fb->slots[slot].page >= 1) {
        int16_t written = WritePage(fb, slot);
        if (written < 0) return written;
    }
    fb->slots[slot].page = 0;
    fb->slots[slot].dirty = 0;
    fb->slots[slot].onDisk = 0;
    return 0;
}

// The bytes of an index or data page that hold its content (head and used part); 0 for a page
// of another kind or one whose used count breaks the layout.
uint32_t PackedBytes(const vdfileblock* fb, const uint8_t* page) {
    const uint32_t used = GetU16(page + 1);
    const bool packed = (page[0] == VD_PAGE_INDEX || page[0] == VD_PAGE_DATA) && used <= static_cast<uint32_t>(fb->pageDataSize);
    return packed ? VD_PAGE_HEAD + used : 0;
}

// Before `page` (none when -1) is written over: when it or a dirty page in the cache has no
// journal entry yet, they are journaled together; inside a batch also with the pages ahead of
// need, those that the cached index pages lead to (which the batch is likely to change next), so
// that one sync of the journal covers a run of later write-backs too. A single operation writes
// back once, at its end: it journals only what it writes. A page the cycle added (beyond the
// file's size when the journal began) has no original to keep: writing it looks at no other page,
// as most write-backs of a growing file do; the others are journaled when an older page is
// written. 0 or -1.
int16_t JournalDirtyPages(vdfileblock* fb, int page) {
    if (page >= 1 && fb->journal != INVALID_HANDLE_VALUE &&
        static_cast<uint64_t>(page) * fb->journalPageSize >= fb->journalBase)
        return 0;
    uint16_t dirty[kMaxCachePages + kFirstCacheSlot + 1];
    int count = 0;
    if (page >= 0) dirty[count++] = static_cast<uint16_t>(page);
    for (int slot = 0; slot < fb->slotCount; ++slot)
        if (fb->slots[slot].dirty && fb->slots[slot].page >= 1) dirty[count++] = fb->slots[slot].page;
    bool needed = false;
    for (int i = 0; i < count && !needed; ++i) needed = JournalNeeds(fb, dirty[i]);
    if (!needed) return 0;
    std::vector<uint16_t> pages(dirty, dirty + count);
    // Ahead of need, as many pages as 2 MB of journal entries hold.
    const size_t most = pages.size() + std::max<size_t>(16, (size_t(2) << 20) / fb->pageSize);
    for (int slot = kRootSlot; slot < kFirstCacheSlot && fb->inBatch; ++slot) {
        const uint8_t* index = fb->slots[slot].data;
        if (fb->slots[slot].page < 1 || index[0] != VD_PAGE_INDEX) continue;
        const int used = std::min<int>(PageUsed(index), fb->pageDataSize);
        for (int at = fb->entrySize - 2; at + 2 <= used && pages.size() < most; at += fb->entrySize) {
            const uint16_t child = GetU16(index + VD_PAGE_HEAD + at);
            if (PageInFile(fb, child) && JournalNeeds(fb, child)) pages.push_back(child);
        }
    }
    return JournalPages(fb, pages.data(), static_cast<int>(pages.size()));
}

}  // namespace

// Pages an open reads through the system before it maps the file.
constexpr uint32_t kReadsBeforeMapping = 8;

namespace {

// Page `page` in the views of the open disk file, mapping the file (again) first when it is
// due; NULL when no view holds the page. The file is mapped from the few pages on that an open
// has read, and mapped again, whole, when it grew by a quarter since. What a batch adds in
// between is mapped as a tail view from the view's end (made again at every 16 pages, at least
// 64 KiB, of growth), so that a cache miss on one of the newest pages reads it without a call
// of the system and without faulting the whole file in again.
const uint8_t* MappedPage(vdfileblock* fb, uint32_t page) {
    const uint32_t P = fb->pageSize;
    const uint64_t offset = static_cast<uint64_t>(page) * P;
    auto inViews = [fb, offset, P]() -> const uint8_t* {
        if (fb->view && offset + P <= fb->viewSize) return fb->view + offset;
        if (fb->tailView && offset >= fb->tailStart && offset + P <= static_cast<uint64_t>(fb->tailStart) + fb->tailSize)
            return fb->tailView + (offset - fb->tailStart);
        return nullptr;
    };
    if (fb->readsSinceOpen < kReadsBeforeMapping) ++fb->readsSinceOpen;
    if (const uint8_t* mapped = inViews()) return mapped;
    if (fb->readsSinceOpen < kReadsBeforeMapping || fb->disk == INVALID_HANDLE_VALUE) return nullptr;
    const uint64_t fileBytes = static_cast<uint64_t>(fb->header.pageCount) * P;
    const uint64_t mappedEnd = fb->tailView ? static_cast<uint64_t>(fb->tailStart) + fb->tailSize : fb->viewSize;
    if (fileBytes >= fb->viewSize + fb->viewSize / 4 + P) {
        UnmapViews(fb);
        fb->view = MapForReading(fb->disk, 0, &fb->viewSize);
        if (!fb->view) fb->viewSize = 0;
    } else if (offset + P > mappedEnd && fileBytes >= mappedEnd + std::max<uint32_t>(16 * P, kMapGranularity)) {
        Unmap(fb->tailView);
        fb->tailStart = fb->viewSize / kMapGranularity * kMapGranularity;
        fb->tailView = MapForReading(fb->disk, fb->tailStart, &fb->tailSize);
    }
    return inViews();
}

}  // namespace

void UnmapViews(vdfileblock* fb) {
    Unmap(fb->view);
    Unmap(fb->tailView);
    fb->view = fb->tailView = nullptr;
    fb->viewSize = fb->tailSize = fb->tailStart = 0;
}

namespace {

// A page the header counts that the disk file no longer holds: the file was cut (or is being
// written anew) by another program while it was open. The views no longer match the file, so
// they are dropped; later misses map what the file now holds. -20.
int16_t CutUnderOpen(vdfileblock* fb) {
    UnmapViews(fb);
    return VD_CORRUPT(fb);
}

}  // namespace

int16_t ReadPage(vdfileblock* fb, uint32_t page, uint8_t* buffer) {
    const uint32_t P = fb->pageSize;
    if (const uint8_t* mapped = MappedPage(fb, page))
        return winport::CopyFromView(buffer, mapped, P) ? 0 : CutUnderOpen(fb);
    if (fb->disk == INVALID_HANDLE_VALUE) return Fail(fb, VDERR_IO);
    const uint32_t offset = page * P;
    if (ReadAt(fb->disk, offset, buffer, P)) return 0;
    return DiskFileSize(fb->disk) < static_cast<uint64_t>(offset) + P ? CutUnderOpen(fb) : Fail(fb, VDERR_IO);
}

uint16_t PageUsed(const uint8_t* page) { return GetU16(page + 1); }
void SetPageUsed(uint8_t* page, uint16_t used) { PutU16(page + 1, used); }

int16_t LoadPage(vdfileblock* fb, int slot, uint16_t page) {
    assert(slot >= 0 && slot < fb->slotCount);
    assert(!fb->slots[slot].dirty);  // FindLevel2Slot / TakeCacheSlot wrote it back
    PageSlot& s = fb->slots[slot];
    fb->pageInHand = page;
    s.page = 0;
    s.dirty = 0;
    if (!PageInFile(fb, page)) return VD_CORRUPT(fb);
    const uint32_t P = fb->pageSize;
    const uint32_t offset = page * P;
    if (fb->isVirtual) {
        if (offset + P > fb->imageSize) return VD_CORRUPT(fb);
        std::memcpy(s.data, fb->image + offset, P);
    } else if (const uint8_t* mapped = MappedPage(fb, page)) {
        // An index or data page holds nothing of meaning behind its used bytes (the engine
        // keeps them zero): only the used part is read from the view and the rest of the slot
        // cleared, which spares a third of the reading on pages two thirds full. The used count
        // is taken from the copied head, so the bytes copied are those it names.
        struct Copy {
            const vdfileblock* fb;
            const uint8_t* from;
            uint8_t* to;
            uint32_t bytes;
        } copy = {fb, mapped, s.data, P};
        const bool read = winport::ReadView(mapped, P, [](void* context) {
            Copy* c = static_cast<Copy*>(context);
            std::memcpy(c->to, c->from, VD_PAGE_HEAD);
            const uint32_t packed = PackedBytes(c->fb, c->to);
            c->bytes = packed ? packed : c->fb->pageSize;
            std::memcpy(c->to + VD_PAGE_HEAD, c->from + VD_PAGE_HEAD, c->bytes - VD_PAGE_HEAD);
        }, &copy);
        if (!read) return CutUnderOpen(fb);
        std::memset(s.data + copy.bytes, 0, P - copy.bytes);
    } else if (const int16_t read = ReadPage(fb, page, s.data); read < 0) {
        return read;
    }
    s.page = page;
    s.onDisk = static_cast<uint16_t>(PackedBytes(fb, s.data));
    return 0;
}

namespace {

// The bytes from the page's start that a write-back of the slot writes to the disk file. An
// index or data page read from the file (or written to it) since it came into the slot needs
// only its content written, over as much as it held there before: behind that the page holds
// nothing of meaning, on the disk as in the slot.
uint32_t WrittenBytes(const vdfileblock* fb, const PageSlot& s) {
    const uint32_t packed = PackedBytes(fb, s.data);
    return s.onDisk && packed ? std::max<uint32_t>(packed, s.onDisk) : fb->pageSize;
}

}  // namespace

int16_t WritePage(vdfileblock* fb, int slot) {
    assert(slot >= 0 && slot < fb->slotCount && fb->slots[slot].page >= 1);
    PageSlot& s = fb->slots[slot];
    const uint32_t P = fb->pageSize;
    const uint32_t offset = s.page * P;
    if (fb->isVirtual) {
        if (offset + P > fb->imageSize) return VD_CORRUPT(fb);
        std::memcpy(fb->image + offset, s.data, P);
    } else {
        const uint32_t bytes = WrittenBytes(fb, s);
        if (fb->disk == INVALID_HANDLE_VALUE || JournalDirtyPages(fb, s.page) < 0 ||
            !WriteAt(fb->disk, offset, s.data, bytes))
            return Fail(fb, VDERR_IO);
        s.onDisk = static_cast<uint16_t>(PackedBytes(fb, s.data));
    }
    s.dirty = 0;
    return 0;
}

int FindLevel2Slot(vdfileblock* fb, uint16_t page, int keep) {
    fb->pageInHand = page;
    for (int slot = kFirstLevel2Slot; slot < kFirstCacheSlot; ++slot)
        if (fb->slots[slot].page == page && page != 0) return slot;
    int victim = NextLevel2Victim(fb, keep);
    int16_t result = Evict(fb, victim);
    if (result == 0) result = LoadPage(fb, victim, page);
    return result < 0 ? result : victim;
}

int TakeCacheSlot(vdfileblock* fb, int keep) {
    int victim = fb->nextCacheVictim;
    if (victim < fb->firstCacheSlot || victim >= fb->slotCount) victim = fb->firstCacheSlot;
    if (victim == keep) victim = victim + 1 < fb->slotCount ? victim + 1 : fb->firstCacheSlot;
    fb->nextCacheVictim = static_cast<int16_t>(victim + 1 < fb->slotCount ? victim + 1 : fb->firstCacheSlot);
    assert(victim != keep && victim >= fb->firstCacheSlot && victim < fb->slotCount);
    int16_t result = Evict(fb, victim);
    return result < 0 ? result : victim;
}

int FindCacheSlot(vdfileblock* fb, uint16_t page, int keep) {
    fb->pageInHand = page;
    for (int slot = fb->firstCacheSlot; slot < fb->slotCount; ++slot)
        if (fb->slots[slot].page == page && page != 0) return slot;
    int slot = TakeCacheSlot(fb, keep);
    if (slot < 0) return slot;
    int16_t result = LoadPage(fb, slot, page);
    return result < 0 ? result : slot;
}

void EmptyCache(vdfileblock* fb) {
    for (int slot = 1; slot < fb->slotCount; ++slot) fb->slots[slot] = PageSlot{0, 0, fb->slots[slot].data};
}

// Writes back every dirty slot (stopping at the first failure), then the header counts, then
// the user types when they are flagged. The last error (0 or -1).
int16_t WriteBack(vdfileblock* fb) {
    if (!fb->isVirtual && JournalDirtyPages(fb, fb->headerDirty || fb->userTypesDirty ? 0 : -1) < 0)
        return fb->lastError;
    for (int slot = 0; slot < fb->slotCount; ++slot)
        if (fb->slots[slot].dirty && fb->slots[slot].page >= 1 && WritePage(fb, slot) < 0) return fb->lastError;
    if (fb->isVirtual) return fb->lastError;
    if (fb->headerDirty) {
        const uint8_t* counts = reinterpret_cast<const uint8_t*>(&fb->header) + VD_HDR_COUNTS;
        if (!WriteAt(fb->disk, VD_HDR_COUNTS, counts, kHeaderCountBytes)) return Fail(fb, VDERR_IO);
        fb->headerDirty = 0;
    }
    if (fb->userTypesDirty && WriteUserTypes(fb) < 0) return Fail(fb, VDERR_IO);
    return fb->lastError;
}

int16_t WriteBackWithinSector(vdfileblock* fb) {
    if (fb->isVirtual || fb->syncMode == VD_SYNC_PRIVATE || fb->disk == INVALID_HANDLE_VALUE ||
        fb->journal != INVALID_HANDLE_VALUE || fb->userTypesDirty)
        return 0;
    // What the write-back would write: the dirty slots (a few at most) and the header counts.
    struct Piece {
        uint32_t offset, bytes;
        const uint8_t* data;
    };
    std::vector<Piece> pieces;
    for (int slot = 0; slot < fb->slotCount; ++slot) {
        const PageSlot& s = fb->slots[slot];
        if (!s.dirty || s.page < 1) continue;
        if (pieces.size() >= 4) return 0;
        pieces.push_back({static_cast<uint32_t>(s.page) * fb->pageSize, WrittenBytes(fb, s), s.data});
    }
    if (fb->headerDirty)
        pieces.push_back({VD_HDR_COUNTS, kHeaderCountBytes, reinterpret_cast<const uint8_t*>(&fb->header) + VD_HDR_COUNTS});
    // The one sector in which they differ from the disk, if there is only one.
    const uint32_t fileSize = DiskFileSize(fb->disk);
    std::vector<uint8_t> old;
    bool differs = false;
    uint32_t sector = 0;
    for (const Piece& piece : pieces) {
        if (static_cast<uint64_t>(piece.offset) + piece.bytes > fileSize) return 0;
        old.resize(piece.bytes);
        if (!ReadAt(fb->disk, piece.offset, old.data(), piece.bytes)) return Fail(fb, VDERR_IO);
        for (uint32_t i = 0; i < piece.bytes; ++i) {
            if (piece.data[i] == old[i]) continue;
            const uint32_t at = (piece.offset + i) / kSectorSize;
            if (differs && at != sector) return 0;
            differs = true;
            sector = at;
        }
    }
    if (differs) {
        // The sector as the disk holds it, with the pieces over it.
        const uint32_t start = sector * kSectorSize, bytes = std::min(kSectorSize, fileSize - start);
        uint8_t buffer[kSectorSize];
        if (!ReadAt(fb->disk, start, buffer, bytes)) return Fail(fb, VDERR_IO);
        for (const Piece& piece : pieces) {
            const uint32_t from = std::max(start, piece.offset), to = std::min(start + bytes, piece.offset + piece.bytes);
            if (from < to) std::memcpy(buffer + (from - start), piece.data + (from - piece.offset), to - from);
        }
        if (!WriteAt(fb->disk, start, buffer, bytes) || (fb->syncMode == VD_SYNC_DURABLE && !FlushFileBuffers(fb->disk)))
            return Fail(fb, VDERR_IO);
    }
    for (int slot = 0; slot < fb->slotCount; ++slot) {
        PageSlot& s = fb->slots[slot];
        if (!s.dirty || s.page < 1) continue;
        s.dirty = 0;
        s.onDisk = static_cast<uint16_t>(PackedBytes(fb, s.data));
    }
    fb->headerDirty = 0;
    return 1;
}

int32_t AllocatePage(vdfileblock* fb) {
    const uint32_t P = fb->pageSize;
    fb->headerDirty = 1;
    if (fb->header.freePage != -1) {
        int page = fb->header.freePage;
        uint8_t head[VD_PAGE_HEAD];
        if (!PageInFile(fb, page)) return VD_CORRUPT(fb);
        if (fb->isVirtual) {
            std::memcpy(head, fb->image + page * P, VD_PAGE_HEAD);
        } else if (!ReadAt(fb->disk, page * P, head, VD_PAGE_HEAD)) {
            return Fail(fb, VDERR_IO);
        }
        int16_t next = GetI16(head + 1);
        if (head[0] != VD_PAGE_FREE || (next != -1 && !PageInFile(fb, next))) return VD_CORRUPT(fb);
        fb->header.freePage = next;
        return page;
    }
    const uint32_t page = fb->header.pageCount;
    if (page >= 32767) return Fail(fb, VDERR_FULL);  // page numbers are signed 16-bit
    if (fb->isVirtual) {
        void* grown = Reallocate(fb->image, (page + 1) * P);
        if (!grown) {
            ShowError(VDERR_MEMORY);
            return Fail(fb, VDERR_MEMORY);
        }
        fb->image = static_cast<uint8_t*>(grown);
        std::memset(fb->image + page * P, 0, P);
        fb->imageSize = (page + 1) * P;
    } else {
        std::vector<uint8_t> blank(P, 0);
        const uint16_t pages[1] = {static_cast<uint16_t>(page)};
        if (JournalPages(fb, pages, 1) < 0 || !WriteAt(fb->disk, page * P, blank.data(), P)) return Fail(fb, VDERR_IO);
    }
    fb->header.pageCount = static_cast<uint16_t>(page + 1);
    return static_cast<int32_t>(page);
}

int16_t FreePage(vdfileblock* fb, int slot) {
    PageSlot& s = fb->slots[slot];
    std::memset(s.data, 0, fb->pageSize);
    s.data[0] = VD_PAGE_FREE;
    PutU16(s.data + 1, static_cast<uint16_t>(fb->header.freePage));
    fb->header.freePage = static_cast<int16_t>(s.page);
    fb->headerDirty = 1;
    int16_t result = WritePage(fb, slot);
    s.page = 0;
    s.dirty = 0;
    return result;
}

int32_t WriteChain(vdfileblock* fb, const uint8_t* data, uint32_t length, uint16_t oldFirst, int keep) {
    int slot = TakeCacheSlot(fb, keep);
    if (slot < 0) return slot;
    const uint32_t chunk = fb->pageSize - VD_OVERFLOW_HEAD;
    uint32_t start = length == 0 ? 0 : ((length - 1) / chunk) * chunk;
    int16_t following = -1;
    int old = oldFirst;
    std::vector<uint16_t> used;
    for (;;) {
        int page;
        if (old >= 1) {
            // Reuse the next page of the old chain, unless the chain is broken or loops.
            for (uint16_t p : used)
                if (p == old) return VD_CORRUPT(fb);
            int16_t result = LoadPage(fb, slot, static_cast<uint16_t>(old));
            if (result < 0) return result;
            if (fb->slots[slot].data[0] != VD_PAGE_OVERFLOW) return VD_CORRUPT(fb);
            page = old;
            old = GetI16(fb->slots[slot].data + 3);
        } else {
            page = AllocatePage(fb);
            if (page < 0) return page;
            fb->slots[slot].page = static_cast<uint16_t>(page);
        }
        used.push_back(static_cast<uint16_t>(page));
        uint8_t* p = fb->slots[slot].data;
        const uint32_t n = std::min(chunk, length - start);
        std::memset(p, 0, fb->pageSize);
        p[0] = VD_PAGE_OVERFLOW;
        PutU16(p + 1, static_cast<uint16_t>(n + VD_OVERFLOW_HEAD));
        PutU16(p + 3, static_cast<uint16_t>(following));
        if (n) std::memcpy(p + VD_OVERFLOW_HEAD, data + start, n);
        int16_t written = WritePage(fb, slot);
        if (written < 0) return written;
        following = static_cast<int16_t>(page);
        if (start == 0) break;
        start -= chunk;
    }
    fb->slots[slot].page = 0;
    if (old >= 1) {
        int16_t freed = FreeChain(fb, static_cast<uint16_t>(old), keep);
        if (freed < 0) return freed;
    }
    return following;
}

int16_t ReadChain(vdfileblock* fb, uint16_t first, uint8_t* buffer, uint32_t capacity, uint32_t* length, int keep) {
    *length = 0;
    int slot = TakeCacheSlot(fb, keep);
    if (slot < 0) return static_cast<int16_t>(slot);
    int page = first;
    for (int steps = 0; page >= 1; ++steps) {
        if (steps >= fb->header.pageCount) return VD_CORRUPT(fb);  // a chain that loops
        if (LoadPage(fb, slot, static_cast<uint16_t>(page)) < 0) return VD_CORRUPT(fb);
        const uint8_t* p = fb->slots[slot].data;
        int n = static_cast<int>(PageUsed(p)) - VD_OVERFLOW_HEAD;
        if (p[0] != VD_PAGE_OVERFLOW || n < 0 || n > fb->pageSize - VD_OVERFLOW_HEAD ||
            static_cast<uint32_t>(n) > capacity - *length)
            return VD_CORRUPT(fb);
        std::memcpy(buffer + *length, p + VD_OVERFLOW_HEAD, n);
        *length += n;
        page = GetI16(p + 3);
    }
    return 0;
}

int16_t FreeChain(vdfileblock* fb, uint16_t first, int keep) {
    int slot = TakeCacheSlot(fb, keep);
    if (slot < 0) return static_cast<int16_t>(slot);
    int page = first;
    for (int steps = 0; page >= 1; ++steps) {
        if (steps >= fb->header.pageCount) return VD_CORRUPT(fb);
        int16_t result = LoadPage(fb, slot, static_cast<uint16_t>(page));
        if (result < 0) return result;
        if (fb->slots[slot].data[0] != VD_PAGE_OVERFLOW) {  // never free a page of another kind
            fb->slots[slot].page = 0;
            return VD_CORRUPT(fb);
        }
        int next = GetI16(fb->slots[slot].data + 3);
        result = FreePage(fb, slot);
        if (result < 0) return result;
        page = next;
    }
    return 0;
}

int16_t ShiftContent(vdfileblock* fb, int slot, int from, int to) {
    uint8_t* content = fb->slots[slot].data + VD_PAGE_HEAD;
    const int used = PageUsed(fb->slots[slot].data);
    const int size = fb->pageDataSize;
    if (used > size || from < 0 || to < 0 || from > used || to + (used - from) > size)
        return VD_CORRUPT(fb);
    std::memmove(content + to, content + from, used - from);
    const int newUsed = used + to - from;
    if (newUsed < used) std::memset(content + newUsed, 0, used - newUsed);
    SetPageUsed(fb->slots[slot].data, static_cast<uint16_t>(newUsed));
    fb->slots[slot].dirty = 1;
    return 0;
}

}  // namespace vorda
