// Tracked memory: blocks framed by two four-byte guard zones of 0x43, and the tracker that lists
// live blocks with the source position that allocated them, checks and reports them.
#include "PLib/MemoryTrack.h"

#include "PLib/internal/AllocFailureSeam.h"
#include "PLib/internal/MemoryAlloc.h"
#include "PLib/PDebug.h"
#include "PLib/internal/PMemoryTrack.h"

#include <atomic>
#include <cstdint>
#include <cstring>

namespace {

const char* Src(const char* file) { return file ? file : ""; }

bool GuardIntact(const unsigned char* zone) {
    for (int i = 0; i < MT_GUARD_SIZE; ++i)
        if (zone[i] != MT_GUARD_BYTE) return false;
    return true;
}

// The raw block of a handed-out pointer, computed without assuming p is one of ours.
unsigned char* RawOf(void* p) { return reinterpret_cast<unsigned char*>(reinterpret_cast<uintptr_t>(p) - MT_LEAD_SIZE); }

// The leading guard zone of a raw block: the four bytes right before the user area.
const unsigned char* LeadingGuard(const unsigned char* raw) { return raw + MT_LEAD_SIZE - MT_GUARD_SIZE; }

// Raw bytes for a user size: the lead, the user area and the trailing guard.
SIZE_T RawSize(DWORD size) { return SIZE_T(size) + MT_LEAD_SIZE + MT_GUARD_SIZE; }

// The request plus its lead and trailing guard does not fit a 32-bit size.
bool TooLarge(DWORD size) { return size > UINT32_MAX - (MT_LEAD_SIZE + MT_GUARD_SIZE); }

std::atomic<kormel::plib::AllocFailureHook> allocFailureHook{nullptr};

// A request that cannot be met: too large, or failed by the tests' hook.
bool Refused(DWORD size, const char* file, int line) {
    kormel::plib::AllocFailureHook hook = allocFailureHook.load();
    return TooLarge(size) || (hook && !hook(size, file, line));
}

}  // namespace

class PMemoryTrack::Guard {
public:
    explicit Guard(PMemoryTrack& t) : t_(t), locked_(t.threadsafe_) {
        if (locked_) EnterCriticalSection(&t_.lock_);
    }
    ~Guard() {
        if (locked_) LeaveCriticalSection(&t_.lock_);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    PMemoryTrack& t_;
    bool locked_;
};

PMemoryTrack::PMemoryTrack() : head_(nullptr), track_(true), threadsafe_(true) { InitializeCriticalSection(&lock_); }

PMemoryTrack::~PMemoryTrack() {
    DumpUnfreed(true);
    {
        Guard guard(*this);
        while (head_) {
            MT_BLOCKRECORD* next = head_->next;
            MA_Free(head_);
            head_ = next;
        }
    }
    // Blocks freed after this point are checked by their leading guard only.
    track_ = false;
    threadsafe_ = false;
    DeleteCriticalSection(&lock_);
}

void PMemoryTrack::SetMode(bool track, bool threadsafe) {
    track_ = track;
    threadsafe_ = threadsafe;
}

void PMemoryTrack::AddBlock(unsigned char* raw, uint32_t size, const char* file, int line) {
    if (!track_) return;
    MT_BLOCKRECORD* record = static_cast<MT_BLOCKRECORD*>(MA_Alloc(sizeof(MT_BLOCKRECORD)));
    if (!record) return;  // reported by the raw allocator; the block stays untracked
    memset(record, 0, sizeof *record);
    record->raw = raw;
    record->size = size;
    if (file) strncpy(record->file, file, MT_FILE_KEPT);
    record->line = line;
    record->flag = 0;
    Guard guard(*this);
    record->next = head_;
    head_ = record;
}

// The record of raw, or null (the caller holds the lock).
MT_BLOCKRECORD* PMemoryTrack::Find(unsigned char* raw) {
    for (MT_BLOCKRECORD* record = head_; record; record = record->next)
        if (record->raw == raw) return record;
    return nullptr;
}

// Takes the record out of the list (the caller holds the lock).
void PMemoryTrack::Unlink(MT_BLOCKRECORD* record) {
    if (head_ == record) {
        head_ = record->next;
        return;
    }
    for (MT_BLOCKRECORD* before = head_; before; before = before->next) {
        if (before->next == record) {
            before->next = record->next;
            return;
        }
    }
}

bool PMemoryTrack::CheckBlock(const MT_BLOCKRECORD* record) {
    // A record can outlive its block when the block was freed while tracking was off; such a
    // block (or another one now at its address) is not read beyond what is there.
    HGLOBAL handle = GlobalHandle(record->raw);
    if (!handle || GlobalSize(handle) < RawSize(record->size)) return false;
    if (GuardIntact(LeadingGuard(record->raw)) && GuardIntact(record->raw + MT_LEAD_SIZE + record->size)) return false;
    PDEBUG_REPORT(Error, PDebug::FormatOutputString("PMemoryTrack: Memory block corrupted. %s#%d\tSize %7d\taddress %p",
                                                    record->file, (int)record->line, (int)record->size,
                                                    static_cast<void*>(record->raw + MT_LEAD_SIZE)));
    return true;
}

bool PMemoryTrack::CheckLeadingGuard(const unsigned char* raw) {
    if (GuardIntact(LeadingGuard(raw))) return false;
    PDEBUG_REPORT(Error, PDebug::FormatOutputString("PMemoryTrack: Memory block corrupted. Address %p+4",
                                                    static_cast<const void*>(LeadingGuard(raw))));
    return true;
}

int PMemoryTrack::RemoveBlock(unsigned char* raw) {
    if (!track_) {
        // Only a block of ours is read: any other address has no global-memory handle.
        if (!GlobalHandle(raw)) return -1;
        CheckLeadingGuard(raw);
        return 0;
    }
    Guard guard(*this);
    MT_BLOCKRECORD* record = Find(raw);
    if (!record) return -1;
    CheckBlock(record);  // a damaged block is reported and released all the same
    Unlink(record);
    MA_Free(record);
    return 0;
}

int PMemoryTrack::CheckBeforeResize(unsigned char* raw) {
    if (!track_) {
        if (!GlobalHandle(raw)) return -1;
        CheckLeadingGuard(raw);
        return 0;
    }
    Guard guard(*this);
    MT_BLOCKRECORD* record = Find(raw);
    if (!record) return -1;
    CheckBlock(record);
    return 0;
}

void PMemoryTrack::ForgetBlock(unsigned char* raw) {
    if (!track_) return;
    Guard guard(*this);
    MT_BLOCKRECORD* record = Find(raw);
    if (!record) return;
    Unlink(record);
    MA_Free(record);
}

bool PMemoryTrack::CheckOne(void* p, const char* file, int line) {
    if (!track_) return false;
    Guard guard(*this);
    MT_BLOCKRECORD* record = Find(RawOf(p));
    if (record) return CheckBlock(record);
    PDEBUG_REPORT(Message, PDebug::FormatOutputString("PMemoryTrack: Memory block at %p not found. %s#%d Check Corrupted.",
                                                      p, Src(file), line));
    return false;
}

bool PMemoryTrack::CheckAll() {
    if (!track_) return false;
    Guard guard(*this);
    bool damaged = false;
    for (MT_BLOCKRECORD* record = head_; record; record = record->next)
        if (CheckBlock(record)) damaged = true;
    return damaged;
}

void PMemoryTrack::DumpUnfreed(bool report) {
    if (!track_) return;
    Guard guard(*this);
    double total = 0;
    for (MT_BLOCKRECORD* record = head_; record; record = record->next) {
        CheckBlock(record);
        if (report)
            PDEBUG_REPORT(Message,
                          PDebug::FormatOutputString("PMemoryTrack: Memory block unfreed. %s#%d\tSize %7d\taddress %p",
                                                     record->file, (int)record->line, (int)record->size,
                                                     static_cast<void*>(record->raw + MT_LEAD_SIZE)));
        total += record->size;
    }
    if (total != 0) PDEBUG_REPORT(Message, PDebug::FormatOutputString("PMemoryTrack: Total Unfreed: %.0f bytes", total));
}

// ---- exported functions --------------------------------------------------------------------

void* MT_Alloc(DWORD size, const char* file, int line) {
    unsigned char* raw = Refused(size, file, line) ? nullptr : static_cast<unsigned char*>(MA_Alloc(RawSize(size)));
    if (!raw) {
        PDEBUG_FATAL(PDebug::FormatOutputString("PMemoryTrack: Couldn't allocate %u bytes %s#%d ", (unsigned)size,
                                                Src(file), line),
                     0);
        return nullptr;
    }
    memset(raw, MT_GUARD_BYTE, RawSize(size));
    TheMemoryTrack().AddBlock(raw, size, file, line);
    return raw + MT_LEAD_SIZE;
}

void* MT_Realloc(void* p, DWORD size, const char* file, int line) {
    if (!p) return MT_Alloc(size, file, line);
    PMemoryTrack& tracker = TheMemoryTrack();
    unsigned char* raw = RawOf(p);
    if (tracker.CheckBeforeResize(raw) != 0) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PMemoryTrack: Memory block at %p not found. %s#%d MT_Realloc.", p,
                                                        Src(file), line));
        return nullptr;
    }
    unsigned char* resized =
        Refused(size, file, line) ? nullptr : static_cast<unsigned char*>(MA_Realloc(raw, RawSize(size)));
    if (!resized) {
        // The old block stays as it was, with its record.
        PDEBUG_FATAL(PDebug::FormatOutputString("PMemoryTrack: Couldn't re-allocate %u bytes %s#%d ", (unsigned)size,
                                                Src(file), line),
                     0);
        return nullptr;
    }
    tracker.ForgetBlock(raw);
    memset(resized, MT_GUARD_BYTE, MT_LEAD_SIZE);
    memset(resized + MT_LEAD_SIZE + size, MT_GUARD_BYTE, MT_GUARD_SIZE);
    tracker.AddBlock(resized, size, file, line);
    return resized + MT_LEAD_SIZE;
}

void MT_Free(void* p, const char* file, int line) {
    if (!p) return;
    unsigned char* raw = RawOf(p);
    if (TheMemoryTrack().RemoveBlock(raw) == 0) {
        MA_Free(raw);
        return;
    }
    PDEBUG_REPORT(Message, PDebug::FormatOutputString("PMemoryTrack: Memory block at %p not found. %s#%d MT_Free.", p,
                                                      Src(file), line));
}

void MT_SetMode(bool track, bool threadsafe) { TheMemoryTrack().SetMode(track, threadsafe); }

bool MT_CheckCorrupted(void* p, const char* file, int line) { return TheMemoryTrack().CheckOne(p, file, line); }

bool MT_CheckCorrupted() { return TheMemoryTrack().CheckAll(); }

void MT_DumpUnfreed(bool report) { TheMemoryTrack().DumpUnfreed(report); }

ZEF_EXPORT kormel::plib::AllocFailureHook kormel::plib::SetAllocFailureHook(AllocFailureHook hook) {
    return allocFailureHook.exchange(hook);
}
