// The journal that makes a write-back crash-safe: before any page of a disk file is written over
// in place, its old content goes to "<data file>.vdj" beside the file, synced. The cycle ends
// when the file is closed after an update: on success the data file is synced and the journal
// removed; on failure (or when an operation gives up) the old pages are written back from it.
// A journal found when a file is opened is rolled back first, so the file is always the state
// of its last completed write-back. The data file's format is unchanged.
//
// Journal layout (little-endian): a 32-byte head ("VORDAJOURNAL", u32 version 1, u32 salt,
// u32 page size, u32 size of the data file when the cycle began, u32 checksum of the 28 bytes
// before it), then entries of u32 page number, u32 checksum (salt, page number and content),
// and the page's old content. The head is synced before the data file is touched, and every
// entry before its page is written over (one sync for each group of pages), so an entry that fails its checksum (and all behind
// it) was never needed.
#include "engine.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vorda {
namespace {

const char kMagic[12] = {'V', 'O', 'R', 'D', 'A', 'J', 'O', 'U', 'R', 'N', 'A', 'L'};
const uint32_t kJournalVersion = 1;
enum { kHeadSize = 32, kEntryHead = 8 };

uint32_t Checksum(uint32_t salt, uint32_t page, const uint8_t* data, uint32_t bytes) {
    uint32_t h = 2166136261u;  // FNV-1a
    auto mix = [&h](uint8_t byte) { h = (h ^ byte) * 16777619u; };
    for (int i = 0; i < 4; ++i) mix(static_cast<uint8_t>(salt >> (8 * i)));
    for (int i = 0; i < 4; ++i) mix(static_cast<uint8_t>(page >> (8 * i)));
    for (uint32_t i = 0; i < bytes; ++i) mix(data[i]);
    return h;
}

// Starts the cycle's journal with its head (synced with the first entries). 0 or -1.
int16_t BeginJournal(vdfileblock* fb) {
    char name[VD_MAXFILENAME + 8];
    JournalName(fb->fileName, name);
    HANDLE journal = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (journal == INVALID_HANDLE_VALUE) return VDERR_IO;
    // Files of several threads begin their journals at once: the counter that tells their salts
    // apart is counted atomically.
    static std::atomic<uint32_t> counter{0};
    const uint32_t salt = (GetTickCount() * 2654435761u) ^ (GetCurrentProcessId() << 16) ^ ++counter;
    const uint32_t base = DiskFileSize(fb->disk);
    uint8_t head[kHeadSize] = {};
    std::memcpy(head, kMagic, sizeof kMagic);
    PutU32(head + 12, kJournalVersion);
    PutU32(head + 16, salt);
    PutU32(head + 20, fb->pageSize);
    PutU32(head + 24, base);
    PutU32(head + 28, Checksum(0, 0, head, 28));
    if (!WriteAt(journal, 0, head, kHeadSize)) {
        CloseHandle(journal);
        DeleteFileA(name);
        return VDERR_IO;
    }
    fb->journal = journal;
    fb->journalSalt = salt;
    fb->journalBase = base;
    fb->journalEnd = kHeadSize;
    fb->journalPageSize = fb->pageSize;
    fb->journaled.assign((base + fb->pageSize - 1) / fb->pageSize, 0);
    return 0;
}

void EndJournal(vdfileblock* fb) {
    char name[VD_MAXFILENAME + 8];
    JournalName(fb->fileName, name);
    CloseHandle(fb->journal);
    fb->journal = INVALID_HANDLE_VALUE;
    fb->journaled.clear();
    DeleteFileA(name);
}

// Writes the old pages of the journal `journal` back into `disk` and cuts it to its size at
// the cycle's start, synced. 0, or -1 when a write fails (an unreadable or torn journal head
// means the data file was never touched: nothing to do).
int16_t ApplyJournal(HANDLE journal, HANDLE disk) {
    uint8_t head[kHeadSize];
    if (!ReadAt(journal, 0, head, kHeadSize) || std::memcmp(head, kMagic, sizeof kMagic) != 0 ||
        GetU32(head + 12) != kJournalVersion || GetU32(head + 28) != Checksum(0, 0, head, 28))
        return 0;
    const uint32_t salt = GetU32(head + 16), P = GetU32(head + 20), base = GetU32(head + 24);
    if (P < 512 || P > 32767) return 0;
    std::vector<uint8_t> entry(kEntryHead + P);
    for (uint32_t at = kHeadSize; ReadAt(journal, at, entry.data(), kEntryHead + P); at += kEntryHead + P) {
        const uint32_t page = GetU32(entry.data());
        if (GetU32(entry.data() + 4) != Checksum(salt, page, entry.data() + kEntryHead, P)) break;
        const uint64_t offset = static_cast<uint64_t>(page) * P;
        if (offset >= base) break;
        const uint32_t bytes = static_cast<uint32_t>(std::min<uint64_t>(P, base - offset));
        if (!WriteAt(disk, static_cast<uint32_t>(offset), entry.data() + kEntryHead, bytes)) return VDERR_IO;
    }
    if (SetFilePointer(disk, static_cast<LONG>(base), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        return VDERR_IO;
    if (!SetEndOfFile(disk) || !FlushFileBuffers(disk)) return VDERR_IO;
    return 0;
}

}  // namespace

void JournalName(const char* fileName, char* name) { std::snprintf(name, VD_MAXFILENAME + 8, "%s.vdj", fileName); }

bool JournalNeeds(const vdfileblock* fb, uint16_t page) {
    if (fb->isVirtual) return false;
    if (fb->journal == INVALID_HANDLE_VALUE) return true;
    const uint64_t offset = static_cast<uint64_t>(page) * fb->journalPageSize;
    return offset < fb->journalBase && !fb->journaled[page];
}

int16_t JournalPages(vdfileblock* fb, const uint16_t* pages, int count) {
    if (fb->isVirtual) return 0;
    bool added = false;  // the journal needs a sync before the pages are written over
    if (fb->journal == INVALID_HANDLE_VALUE) {
        if (BeginJournal(fb) < 0) return Fail(fb, VDERR_IO);
        added = true;
    }
    // The new entries go out together, in one write.
    const uint32_t P = fb->journalPageSize, entrySize = kEntryHead + P;
    std::vector<uint8_t> entries;
    for (int i = 0; i < count; ++i) {
        const uint32_t page = pages[i];
        const uint64_t offset = static_cast<uint64_t>(page) * P;
        if (offset >= fb->journalBase || fb->journaled[page]) continue;  // new pages are cut off
        const size_t at = entries.size();
        entries.resize(at + entrySize, 0);
        uint8_t* entry = entries.data() + at;
        const uint32_t bytes = static_cast<uint32_t>(std::min<uint64_t>(P, fb->journalBase - offset));
        if (!ReadAt(fb->disk, static_cast<uint32_t>(offset), entry + kEntryHead, bytes)) return Fail(fb, VDERR_IO);
        PutU32(entry, page);
        PutU32(entry + 4, Checksum(fb->journalSalt, page, entry + kEntryHead, P));
        fb->journaled[page] = 1;
    }
    if (!entries.empty()) {
        if (!WriteAt(fb->journal, fb->journalEnd, entries.data(), static_cast<uint32_t>(entries.size()))) {
            // Those pages are not kept after all.
            for (size_t at = 0; at < entries.size(); at += entrySize) fb->journaled[GetU32(entries.data() + at)] = 0;
            return Fail(fb, VDERR_IO);
        }
        fb->journalEnd += static_cast<uint32_t>(entries.size());
        added = true;
    }
    if (added && !FlushFileBuffers(fb->journal)) return Fail(fb, VDERR_IO);
    return 0;
}

int16_t CommitJournal(vdfileblock* fb) {
    if (fb->journal == INVALID_HANDLE_VALUE) return 0;
    if (!FlushFileBuffers(fb->disk)) {
        // What the failed sync covered may never reach the disk: the cycle is undone and fails,
        // however the rollback went.
        RollBackJournal(fb);
        return Fail(fb, VDERR_IO);
    }
    EndJournal(fb);
    return 0;
}

int16_t RollBackJournal(vdfileblock* fb) {
    if (fb->journal == INVALID_HANDLE_VALUE) return 0;
    UnmapViews(fb);  // the file may be cut below the views
    const int16_t result = ApplyJournal(fb->journal, fb->disk);
    if (result < 0) {  // the journal stays: the next open tries again
        CloseHandle(fb->journal);
        fb->journal = INVALID_HANDLE_VALUE;
        fb->journaled.clear();
        return VDERR_IO;
    }
    EndJournal(fb);
    return 0;
}

int16_t RecoverJournal(const char* fileName, HANDLE disk) {
    char name[VD_MAXFILENAME + 8];
    JournalName(fileName, name);
    HANDLE journal = CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (journal == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND ? 0 : VDERR_IO;
    const int16_t result = ApplyJournal(journal, disk);
    CloseHandle(journal);
    if (result < 0 || !DeleteFileA(name)) return VDERR_IO;
    return 0;
}

}  // namespace vorda
