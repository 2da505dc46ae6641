// The journal that makes a write-back crash-safe, also against a power loss: before any page of
// a disk file is written over in place, its old content goes to "<data file>.vdj" beside the
// file, synced, and the journal's name is made durable (its folder synced, once for the block's
// cycles). The cycle ends when the file is closed after an update: on success the data file is
// synced, then the journal emptied and synced, so that a write-back that returned never comes
// back; on failure (or when an operation gives up) the old pages are written back from it. The
// emptied journal stays beside the file for the next cycle, which then needs no sync of the
// folder: three syncs a cycle. A journal with content found when a file is opened is rolled back
// first, so the file is always the state of its last completed write-back. The data file's
// format is unchanged.
//
// A journal is bound to its file and cycle: it names the file (volume and file index), its size
// and the checksum of its page 0 when the cycle began. A journal found beside a file that is not
// the one it was made for (the name now holds another file, saved over it by a rename, or one
// of another cycle) is never applied: it is set aside as "<data file>.vdj.stale" and reported.
// So is a journal of the first layout (version 1), which names no file.
//
// Journal layout (little-endian): a 64-byte head ("VORDAJOURNAL", u32 version 2, u32 salt, u32
// page size, u32 size of the data file when the cycle began, u32 volume, u32 file index high,
// u32 file index low, u32 checksum of page 0 then, 16 zero bytes, u32 checksum of the 60 bytes
// before it), then entries of u32 page number, u32 checksum (salt, page number and content), and
// the page's old content. The head is synced before the data file is touched, and every entry
// before its page is written over (one sync for each group of pages), so an entry that fails its
// checksum (and all behind it) was never needed.
#include "engine.h"

#include <winport.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace vorda {
namespace {

const char kMagic[12] = {'V', 'O', 'R', 'D', 'A', 'J', 'O', 'U', 'R', 'N', 'A', 'L'};
const uint32_t kJournalVersion = 2;
enum { kHeadSize = 64, kHeadChecked = 60, kEntryHead = 8 };
// Head fields.
enum { kAtVersion = 12, kAtSalt = 16, kAtPageSize = 20, kAtBase = 24, kAtVolume = 28, kAtIndexHigh = 32,
       kAtIndexLow = 36, kAtPage0 = 40 };

uint32_t Checksum(uint32_t salt, uint32_t page, const uint8_t* data, uint32_t bytes) {
    uint32_t h = 2166136261u;  // FNV-1a
    auto mix = [&h](uint8_t byte) { h = (h ^ byte) * 16777619u; };
    for (int i = 0; i < 4; ++i) mix(static_cast<uint8_t>(salt >> (8 * i)));
    for (int i = 0; i < 4; ++i) mix(static_cast<uint8_t>(page >> (8 * i)));
    for (uint32_t i = 0; i < bytes; ++i) mix(data[i]);
    return h;
}

// What names a disk file: its volume and file index. False when it cannot be told.
struct FileIdentity {
    uint32_t volume = 0, indexHigh = 0, indexLow = 0;
};
bool IdentityOf(HANDLE file, FileIdentity* id) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) return false;
    id->volume = info.dwVolumeSerialNumber;
    id->indexHigh = info.nFileIndexHigh;
    id->indexLow = info.nFileIndexLow;
    return true;
}

// The checksum of the first min(P, size) bytes of the file (its page 0); false when they cannot
// be read.
bool Page0Checksum(HANDLE file, uint32_t P, uint32_t size, uint32_t* sum) {
    std::vector<uint8_t> page(std::min(P, size));
    if (!page.empty() && !ReadAt(file, 0, page.data(), static_cast<uint32_t>(page.size()))) return false;
    *sum = Checksum(0, 0, page.data(), static_cast<uint32_t>(page.size()));
    return true;
}

// The new or removed name of a journal made durable. True on success.
bool SyncNames(const char* journalName) { return winport::SyncFolderOf(journalName) == 0; }

// Starts the cycle's journal with its head (synced with the first entries). 0 or -1.
int16_t BeginJournal(vdfileblock* fb) {
    char name[VD_MAXFILENAME + 8];
    JournalName(fb->fileName, name);
    const uint32_t base = DiskFileSize(fb->disk);
    FileIdentity id;
    uint32_t page0 = 0;
    if (!IdentityOf(fb->disk, &id) || !Page0Checksum(fb->disk, fb->pageSize, base, &page0)) return VDERR_IO;
    HANDLE journal = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (journal == INVALID_HANDLE_VALUE) return VDERR_IO;
    // The journal this block named durably before, still there, needs no sync of the folder.
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    FileIdentity own;
    if (!IdentityOf(journal, &own)) {
        CloseHandle(journal);
        return VDERR_IO;
    }
    const uint32_t ownId[3] = {own.volume, own.indexHigh, own.indexLow};
    fb->journalNamed = existed && fb->journalNamed && std::memcmp(ownId, fb->namedJournal, sizeof ownId) == 0;
    std::memcpy(fb->namedJournal, ownId, sizeof ownId);
    // Files of several threads begin their journals at once: the counter that tells their salts
    // apart is counted atomically.
    static std::atomic<uint32_t> counter{0};
    const uint32_t salt = (GetTickCount() * 2654435761u) ^ (GetCurrentProcessId() << 16) ^ ++counter;
    uint8_t head[kHeadSize] = {};
    std::memcpy(head, kMagic, sizeof kMagic);
    PutU32(head + kAtVersion, kJournalVersion);
    PutU32(head + kAtSalt, salt);
    PutU32(head + kAtPageSize, fb->pageSize);
    PutU32(head + kAtBase, base);
    PutU32(head + kAtVolume, id.volume);
    PutU32(head + kAtIndexHigh, id.indexHigh);
    PutU32(head + kAtIndexLow, id.indexLow);
    PutU32(head + kAtPage0, page0);
    PutU32(head + kHeadChecked, Checksum(0, 0, head, kHeadChecked));
    if (!WriteAt(journal, 0, head, kHeadSize)) {
        // Left as it was found (empty, as the creation cut it, or not there): nothing was written
        // over yet.
        CloseHandle(journal);
        if (!existed) DeleteFileA(name);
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

// Empties a journal, durably: one that a power loss brought back would roll back what was
// written after it. The emptied file stays for the next cycle. False when that failed.
bool Empty(HANDLE journal) {
    return SetFilePointer(journal, 0, nullptr, FILE_BEGIN) == 0 && SetEndOfFile(journal) && FlushFileBuffers(journal);
}

// Empties the cycle's journal and closes it. False when emptying failed (the journal then stays
// as it was, for the next open).
bool EndJournal(vdfileblock* fb) {
    const bool emptied = Empty(fb->journal);
    CloseHandle(fb->journal);
    fb->journal = INVALID_HANDLE_VALUE;
    fb->journaled.clear();
    return emptied;
}

// A journal's head as read: valid, torn (or not a journal: the data file was never touched
// after it), or of another layout.
enum class Head { kValid, kTorn, kOtherLayout };
Head ReadHead(HANDLE journal, uint8_t* head) {
    if (!ReadAt(journal, 0, head, 16) || std::memcmp(head, kMagic, sizeof kMagic) != 0) return Head::kTorn;
    if (GetU32(head + kAtVersion) != kJournalVersion) return Head::kOtherLayout;
    if (!ReadAt(journal, 0, head, kHeadSize) || GetU32(head + kHeadChecked) != Checksum(0, 0, head, kHeadChecked))
        return Head::kTorn;
    const uint32_t P = GetU32(head + kAtPageSize);
    return P < 512 || P > 32767 ? Head::kTorn : Head::kValid;
}

// Calls `entry` (page number, old content) for each sound entry of the journal, in order.
// False when `entry` answered false.
template <typename Entry>
bool ForEachEntry(HANDLE journal, const uint8_t* head, Entry entry) {
    const uint32_t salt = GetU32(head + kAtSalt), P = GetU32(head + kAtPageSize);
    std::vector<uint8_t> buffer(kEntryHead + P);
    for (uint32_t at = kHeadSize; ReadAt(journal, at, buffer.data(), kEntryHead + P); at += kEntryHead + P) {
        const uint32_t page = GetU32(buffer.data());
        if (GetU32(buffer.data() + 4) != Checksum(salt, page, buffer.data() + kEntryHead, P)) break;
        if (!entry(page, buffer.data() + kEntryHead)) return false;
    }
    return true;
}

// Writes the old pages of the journal `journal` (of a valid head) back into `disk` and cuts it
// to its size at the cycle's start, synced. 0, or -1 when a write fails.
int16_t ApplyJournal(HANDLE journal, const uint8_t* head, HANDLE disk) {
    const uint32_t P = GetU32(head + kAtPageSize), base = GetU32(head + kAtBase);
    const bool written = ForEachEntry(journal, head, [&](uint32_t page, const uint8_t* content) {
        const uint64_t offset = static_cast<uint64_t>(page) * P;
        if (offset >= base) return true;
        const uint32_t bytes = static_cast<uint32_t>(std::min<uint64_t>(P, base - offset));
        return WriteAt(disk, static_cast<uint32_t>(offset), content, bytes);
    });
    if (!written) return VDERR_IO;
    if (SetFilePointer(disk, static_cast<LONG>(base), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        return VDERR_IO;
    if (!SetEndOfFile(disk) || !FlushFileBuffers(disk)) return VDERR_IO;
    return 0;
}

// Whether the journal of a valid head was made for `disk` as it is now: the same file (volume
// and index), not smaller than when the cycle began (a cycle only adds pages), and, unless the
// journal holds page 0 (which the cycle may then have written over), with the page 0 it had then.
bool JournalBelongsTo(HANDLE journal, const uint8_t* head, HANDLE disk) {
    FileIdentity id;
    if (!IdentityOf(disk, &id) || id.volume != GetU32(head + kAtVolume) || id.indexHigh != GetU32(head + kAtIndexHigh) ||
        id.indexLow != GetU32(head + kAtIndexLow))
        return false;
    const uint32_t P = GetU32(head + kAtPageSize), base = GetU32(head + kAtBase);
    if (DiskFileSize(disk) < base) return false;
    bool holdsPage0 = false;
    ForEachEntry(journal, head, [&](uint32_t page, const uint8_t*) {
        holdsPage0 = page == 0;
        return !holdsPage0;
    });
    uint32_t page0 = 0;
    return holdsPage0 || (Page0Checksum(disk, P, base, &page0) && page0 == GetU32(head + kAtPage0));
}

}  // namespace

void JournalName(const char* fileName, char* name) { std::snprintf(name, VD_MAXFILENAME + 8, "%s.vdj", fileName); }

bool JournalWaiting(const char* fileName) {
    char name[VD_MAXFILENAME + 8];
    JournalName(fileName, name);
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExA(name, GetFileExInfoStandard, &data) && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (data.nFileSizeLow != 0 || data.nFileSizeHigh != 0);
}

bool JournalNeeds(const vdfileblock* fb, uint16_t page) {
    if (fb->isVirtual || fb->syncMode == VD_SYNC_PRIVATE) return false;
    if (fb->journal == INVALID_HANDLE_VALUE) return true;
    const uint64_t offset = static_cast<uint64_t>(page) * fb->journalPageSize;
    return offset < fb->journalBase && !fb->journaled[page];
}

int16_t JournalPages(vdfileblock* fb, const uint16_t* pages, int count) {
    if (fb->isVirtual || fb->syncMode == VD_SYNC_PRIVATE) return 0;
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
    // The journal's name is made durable once, with its first sync: without it a power loss
    // could keep pages written over and lose the journal that holds their old content.
    if (added && !fb->journalNamed) {
        char name[VD_MAXFILENAME + 8];
        JournalName(fb->fileName, name);
        if (!SyncNames(name)) return Fail(fb, VDERR_IO);
        fb->journalNamed = 1;
    }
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
    // The data file is whole on the disk: a journal whose emptying failed may come back after a
    // power loss and roll the file back. Reported as the failure it is.
    if (!EndJournal(fb)) return Fail(fb, VDERR_IO);
    return 0;
}

int16_t RollBackJournal(vdfileblock* fb) {
    if (fb->journal == INVALID_HANDLE_VALUE) return 0;
    UnmapViews(fb);  // the file may be cut below the views
    uint8_t head[kHeadSize];
    const bool valid = ReadHead(fb->journal, head) == Head::kValid;
    const int16_t result = valid ? ApplyJournal(fb->journal, head, fb->disk) : 0;
    if (result < 0) {  // the journal stays: the next open tries again
        CloseHandle(fb->journal);
        fb->journal = INVALID_HANDLE_VALUE;
        fb->journaled.clear();
        return VDERR_IO;
    }
    // Emptied for good: a journal that came back would roll back later write-backs.
    return EndJournal(fb) ? 0 : VDERR_IO;
}

int16_t RecoverJournal(const char* fileName, HANDLE disk) {
    char name[VD_MAXFILENAME + 8];
    JournalName(fileName, name);
    HANDLE journal = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
    if (journal == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND ? 0 : VDERR_IO;
    uint8_t head[kHeadSize];
    const Head kind = ReadHead(journal, head);
    const bool belongs = kind == Head::kValid && JournalBelongsTo(journal, head, disk);
    if (kind == Head::kTorn || belongs) {
        // A torn head was never synced, so the data file was never touched after it. The
        // journal is emptied before anything else is written: one that came back would be
        // applied again over later write-backs.
        const bool done = (!belongs || ApplyJournal(journal, head, disk) == 0) && Empty(journal);
        CloseHandle(journal);
        return done ? 0 : VDERR_IO;
    }
    CloseHandle(journal);
    char aside[VD_MAXFILENAME + 16];
    std::snprintf(aside, sizeof aside, "%s.stale", name);
    if (!MoveFileExA(name, aside, MOVEFILE_REPLACE_EXISTING)) return VDERR_IO;
    const std::string text = std::string("The journal ") + name +
                             (kind == Head::kOtherLayout ? " is of an older layout" : " belongs to another file") +
                             " and was not applied; it is kept as " + aside;
    ShowWarning(VDWARN_STALEJOURNAL, text.c_str());
    // Its new name made durable before anything else is written: one that came back would be
    // found again.
    return SyncNames(name) ? 0 : VDERR_IO;
}

}  // namespace vorda
