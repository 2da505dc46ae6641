// Data files: the file block of a handle, opening (with the checks that keep a damaged file
// from being trusted), closing with write-back, creating an empty four-page file, the user
// types in page 0, and the exported getters and setters of the file state.
#include "engine.h"

#include <winport.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace vorda {
namespace {

const int kDataFileAttempts = 10;

void FreeSlots(PageSlot* slots, int count) {
    if (!slots) return;
    for (int i = 0; i < count; ++i) Free(slots[i].data);
    delete[] slots;
}

// Page buffers of `pageSize` bytes for every slot, all empty; NULL when memory runs out.
PageSlot* MakeSlots(int count, uint16_t pageSize) {
    PageSlot* slots = new (std::nothrow) PageSlot[count];
    if (!slots) return nullptr;
    for (int i = 0; i < count; ++i) slots[i] = PageSlot{0, 0, nullptr};
    for (int i = 0; i < count; ++i) {
        slots[i].data = static_cast<uint8_t*>(Allocate(pageSize));
        if (!slots[i].data) {
            FreeSlots(slots, count);
            return nullptr;
        }
    }
    return slots;
}

void SetPageSize(vdfileblock* fb, uint16_t pageSize) {
    fb->pageSize = pageSize;
    fb->pageDataSize = static_cast<int16_t>(pageSize - VD_PAGE_HEAD);
    fb->header.pageSize = pageSize;
}

// Checks the header of a file just opened against what the block can work with: a sane page
// size, the block's key length, a root and free-list head inside the file, and every counted
// page present on disk. 0 or -20.
int16_t CheckHeader(vdfileblock* fb, const vdfileheader& h, uint32_t fileSize) {
    fb->pageInHand = 0;
    if (h.pageSize < 512 || h.pageSize > 32767) return VD_CORRUPT(fb);
    if (std::abs(static_cast<int>(h.keyField)) != fb->keyLength) return VD_CORRUPT(fb);
    if (h.pageCount < 4 || h.rootPage < 1 || h.rootPage >= h.pageCount) return VD_CORRUPT(fb);
    if (h.freePage != -1 && (h.freePage < 1 || h.freePage >= static_cast<int>(h.pageCount))) return VD_CORRUPT(fb);
    if (static_cast<uint64_t>(h.pageCount) * h.pageSize > fileSize) return VD_CORRUPT(fb);
    return 0;
}

void CloseHandleOf(vdfileblock* fb) {
    UnmapViews(fb);
    if (fb->journal != INVALID_HANDLE_VALUE) {  // a cycle left open stays for the next open
        CloseHandle(fb->journal);
        fb->journal = INVALID_HANDLE_VALUE;
        fb->journaled.clear();
    }
    if (fb->disk != INVALID_HANDLE_VALUE) CloseHandle(fb->disk);
    fb->disk = INVALID_HANDLE_VALUE;
    fb->open = 0;
    fb->inBatch = 0;
}

// Writes the dictionary's user types (as many as page 0 holds) at offset 54 of the open disk
// file, as they stand, without a journal. False on a write error.
bool PutUserTypes(vdfileblock* fb) {
    vdd_block* dict = FindDictBlock(fb->dictionary);
    const int n = dict ? std::min<int>(dict->userTypeCount, (fb->pageSize - 56) / 4) : 0;
    uint8_t word[2];
    PutU16(word, static_cast<uint16_t>(n));
    return WriteAt(fb->disk, VD_HDR_USERTYPES, word, 2) &&
           (n == 0 || WriteAt(fb->disk, VD_HDR_USERTYPES + 2, dict->userTypes, n * sizeof(vdd_usertype)));
}

// Builds the empty tree of a new file in the cache: root page 1 in slot 0, level-2 page 2 in
// slot 1, data page 3 with the end marker in the first cache slot; all clean.
void BuildEmptyTree(vdfileblock* fb) {
    for (int i = 0; i < fb->slotCount; ++i) {
        std::memset(fb->slots[i].data, 0, fb->pageSize);
        fb->slots[i].page = 0;
        fb->slots[i].dirty = 0;
    }
    // An index page holding the one entry (end-marker key, child page).
    auto indexPage = [fb](int slot, uint16_t page, uint16_t child) {
        uint8_t* p = fb->slots[slot].data;
        p[0] = VD_PAGE_INDEX;
        PutU16(p + 1, static_cast<uint16_t>(fb->entrySize));
        std::memset(p + VD_PAGE_HEAD, 0xFF, fb->keyLength);
        PutU16(p + VD_PAGE_HEAD + fb->keyLength, child);
        fb->slots[slot].page = page;
    };
    indexPage(kRootSlot, 1, 2);
    indexPage(kFirstLevel2Slot, 2, 3);

    uint8_t* data = fb->slots[fb->firstCacheSlot].data;
    const int markerLength = fb->keyOffset + fb->keyLength;
    data[0] = VD_PAGE_DATA;
    PutU16(data + 1, static_cast<uint16_t>(markerLength));
    PutU16(data + VD_PAGE_HEAD, static_cast<uint16_t>(markerLength));
    std::memset(data + VD_PAGE_HEAD + fb->keyOffset, 0xFF, fb->keyLength);
    fb->slots[fb->firstCacheSlot].page = 3;
}

// The size and last write time of the open disk file.
void Stamp(HANDLE disk, uint32_t* size, FILETIME* time) {
    *size = DiskFileSize(disk);
    if (!GetFileTime(disk, nullptr, nullptr, time)) *time = FILETIME{0, 0};
}

// A journal left beside the file by a write-back that never completed is rolled back before
// the file is read (one made for another file is set aside instead); a file opened for reading
// is opened for update for that. 0, or -1 shown when the journal cannot be rolled back and
// emptied (a read-only file or folder).
int16_t RecoverIfNeeded(vdfileblock* fb) {
    if (!JournalWaiting(fb->fileName)) return 0;
    char journal[VD_MAXFILENAME + 8];
    JournalName(fb->fileName, journal);
    HANDLE writer = fb->disk;
    if (fb->openMode == 0) {
        CloseHandle(fb->disk);
        writer = OpenWithRetry(fb->fileName, true, kDataFileAttempts);
    }
    const int16_t recovered = writer == INVALID_HANDLE_VALUE ? VDERR_IO : RecoverJournal(fb->fileName, writer);
    if (fb->openMode == 0) {
        if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
        fb->disk = OpenWithRetry(fb->fileName, false, kDataFileAttempts);
    }
    if (recovered < 0) {
        std::string text = std::string(fb->fileName) +
                           "\r\nAn interrupted write-back must be rolled back from " + journal +
                           ", but the file or its folder cannot be written";
        ShowError(VDERR_IO, text.c_str());
        return VDERR_IO;
    }
    return fb->disk == INVALID_HANDLE_VALUE ? VDERR_LOCKED_RETRY : 0;
}

}  // namespace

int16_t MakeFileBlock(vdd_databasehandle db, const char* fileName, int extraCachePages, bool releaseDictionary) {
    vdd_block* dict = FindDictBlock(db);
    if (!dict) return ShowError(VDERR_DBHANDLE);
    vdfileblock* fb = new (std::nothrow) vdfileblock();
    if (!fb) return ShowError(VDERR_MEMORY);
    const int cachePages = std::clamp(extraCachePages + 2, 2, static_cast<int>(kMaxCachePages));
    fb->slotCount = static_cast<int16_t>(cachePages + 3);
    fb->firstCacheSlot = kFirstCacheSlot;
    fb->disk = INVALID_HANDLE_VALUE;
    fb->journal = INVALID_HANDLE_VALUE;
    fb->dictionary = db;
    int16_t fh = AddFileBlock(fb);
    if (fh < 0) {
        delete fb;
        return fh;
    }
    auto fail = [&](int16_t code, const char* extra) {
        ShowError(code, extra);
        RemoveFileBlock(fh);
        delete fb;
        return code;
    };

    fb->header.userVersion = static_cast<uint32_t>(dict->header.userVersion);
    fb->expectedUserVersion = fb->header.userVersion;
    if (fileName && std::strlen(fileName) > VD_MAXFILENAME) return fail(VDERR_FILENAME, fileName);
    if (!fileName || !fileName[0]) {
        fb->isVirtual = true;
        std::strcpy(fb->fileName, "VIRTUAL");
    } else {
        std::strcpy(fb->fileName, fileName);
    }

    const int16_t idType = dict->header.idType;
    const int16_t owner = dict->header.ownerLength;
    const int16_t member = idType == VD_IDTYPE_NUMERIC ? 4 : dict->header.memberLength;
    if (owner < 0 || owner > VD_MAXOWNERLEN || member < 0 || owner + member > VD_MAXIDLEN ||
        (idType < 0 && idType != VD_IDTYPE_NUMERIC))
        return fail(VDERR_RECORDID, fb->fileName);
    if (dict->header.pageSize < 512) return fail(VDERR_DATAFILE, fb->fileName);

    fb->idType = idType;
    fb->idMode = idType == VD_IDTYPE_NUMERIC || dict->header.idMode == 2 ? 2 : 1;
    fb->ownerOffset = 2;
    fb->ownerLength = owner;
    fb->memberOffset = static_cast<int16_t>(2 + owner);
    fb->memberLength = member;
    fb->keyOffset = fb->idMode == 1 ? 2 : static_cast<int16_t>(2 + owner);
    fb->keyLength = fb->idMode == 1 ? static_cast<int16_t>(owner + member) : member;
    fb->entrySize = static_cast<int16_t>(fb->keyLength + 2);
    fb->header.keyOffset = static_cast<uint16_t>(fb->keyOffset);
    fb->header.keyField = idType == VD_IDTYPE_NUMERIC ? VD_IDTYPE_NUMERIC : fb->keyLength;
    SetPageSize(fb, static_cast<uint16_t>(dict->header.pageSize));

    fb->slots = MakeSlots(fb->slotCount, fb->pageSize);
    if (!fb->slots) return fail(VDERR_MEMORY, nullptr);
    fb->releaseDictionary = releaseDictionary;
    if (ThreadCheckOn()) fb->creatingThread = CurrentThreadToken();
    return fh;
}

void ReleaseFileBlock(vdfilehandle fh, bool writeBack) {
    vdfileblock* fb = FindFileBlock(fh);
    if (!fb) return;
    if (fb->open) {
        if (writeBack) CloseDiskFile(fb);
        else DropDiskFile(fb);
    }
    RemoveFileBlock(fh);
    Free(fb->filter);
    FreeSlots(fb->slots, fb->slotCount);
    Free(fb->image);
    if (fb->releaseDictionary) {
        vdd_block* dict = FindDictBlock(fb->dictionary);
        RemoveDictBlock(fb->dictionary);
        FreeDictBlock(dict);
    }
    delete fb;
}

int16_t OpenDiskFile(vdfileblock* fb, int16_t mode) {
    fb->cursor.valid = 0;
    if (fb->isVirtual) return 0;
    if (fb->open) CloseDiskFile(fb);
    fb->lastError = 0;
    fb->updateFailed = 0;
    fb->openMode = mode ? 1 : 0;

    fb->disk = OpenWithRetry(fb->fileName, fb->openMode == 1, kDataFileAttempts);
    if (fb->disk == INVALID_HANDLE_VALUE) return Fail(fb, VDERR_LOCKED_RETRY);
    fb->open = 1;
    auto fail = [&](int16_t code, bool show) {
        CloseHandleOf(fb);
        fb->lastError = code;
        return show ? ShowError(code, fb->fileName) : code;
    };
    // A damaged file is shown with where the check that found it fired.
    auto corrupt = [&]() {
        const std::string text = std::string(fb->fileName) + "\r\n" + CorruptionText(fb);
        CloseHandleOf(fb);
        fb->lastError = VDERR_DATAFILE;
        return ShowError(VDERR_DATAFILE, text.c_str());
    };
    const int16_t recovered = RecoverIfNeeded(fb);
    if (recovered < 0) return fail(recovered, false);

    vdfileheader header;
    if (!ReadAt(fb->disk, 0, &header, sizeof header)) return fail(VDERR_IO, false);
    if (header.version > VD_FILEVERSION) return fail(VDERR_NOTVORDA, true);
    if (fb->expectedUserVersion != 0 && fb->expectedUserVersion != header.userVersion)
        return fail(VDERR_USERVERSION, true);
    // A file that ends inside page 0 is a short read of its header, not a wrong header.
    const uint32_t fileSize = DiskFileSize(fb->disk);
    const bool sanePageSize = header.pageSize >= 512 && header.pageSize <= 32767;
    if (fileSize < (sanePageSize ? header.pageSize : 512u)) return fail(VDERR_IO, false);
    if (CheckHeader(fb, header, fileSize) != 0) return corrupt();
    fb->header = header;

    if (header.pageSize != fb->pageSize) {
        PageSlot* slots = MakeSlots(fb->slotCount, header.pageSize);
        if (!slots) return fail(VDERR_MEMORY, false);
        FreeSlots(fb->slots, fb->slotCount);
        fb->slots = slots;
        SetPageSize(fb, header.pageSize);
    }
    fb->headerDirty = 0;
    EmptyCache(fb);
    fb->slots[kRootSlot].page = 0;
    fb->slots[kRootSlot].dirty = 0;  // what an abandoned update left is dropped
    fb->readsSinceOpen = 0;
    int16_t loaded = LoadPage(fb, kRootSlot, header.rootPage);
    if (loaded < 0) return fail(loaded, false);
    // The index is checked against the header once for each state of the file this block has
    // not seen or written itself.
    uint32_t size;
    FILETIME time;
    Stamp(fb->disk, &size, &time);
    if (size != fb->checkedSize || std::memcmp(&time, &fb->checkedTime, sizeof time) != 0) {
        if (CheckIndex(fb) < 0) return corrupt();
        fb->checkedSize = size;
        fb->checkedTime = time;
    }
    fb->nextLevel2Victim = kFirstLevel2Slot;
    fb->nextCacheVictim = fb->firstCacheSlot;
    return 0;
}

// An update ends its journal cycle: committed after a complete write-back, rolled back after a
// failed one, so the file never keeps half of a write-back. A cycle whose whole change lies in
// one sector is written without a journal.
int16_t CloseDiskFile(vdfileblock* fb) {
    fb->lastError = 0;
    if (fb->isVirtual || !fb->open) return 0;
    if (fb->openMode == 1) {
        int16_t ended = fb->updateFailed ? VDERR_IO : WriteBackWithinSector(fb);
        if (ended == 0) ended = WriteBack(fb) == 0 && CommitJournal(fb) == 0 ? 1 : VDERR_IO;
        if (ended > 0) {
            Stamp(fb->disk, &fb->checkedSize, &fb->checkedTime);
        } else {
            RollBackJournal(fb);
            fb->lastError = VDERR_IO;
        }
    }
    CloseHandleOf(fb);
    return fb->lastError;
}

// Pages an abandoned update already wrote in place are taken back from the journal.
void DropDiskFile(vdfileblock* fb) {
    if (fb->isVirtual) return;
    if (fb->open && fb->openMode == 1) RollBackJournal(fb);
    CloseHandleOf(fb);
}

int16_t BeginOperation(vdfileblock* fb, bool write, bool* openedHere) {
    *openedHere = false;
    if (fb->isVirtual) return 0;
    if (fb->open && write && fb->openMode == 0) return Fail(fb, VDERR_READONLY);
    if (fb->open && write && fb->updateFailed) return Fail(fb, VDERR_IO);
    if (fb->open) return 0;
    int16_t result = OpenDiskFile(fb, write ? 1 : 0);
    if (result == 0) *openedHere = true;
    return result;
}

int16_t EndOperation(vdfileblock* fb, bool openedHere, bool writeBack) {
    if (!openedHere) return fb->lastError;
    int16_t error = fb->lastError;
    if (writeBack) {
        int16_t closed = CloseDiskFile(fb);
        return closed ? closed : error;
    }
    DropDiskFile(fb);
    return error;
}

int16_t CreateDataFile(vdfileblock* fb) {
    if (fb->open) CloseDiskFile(fb);
    fb->lastError = 0;
    fb->updateFailed = 0;
    fb->cursor.valid = 0;
    const uint32_t P = fb->pageSize;

    fb->header = vdfileheader{};
    fb->header.version = VD_FILEVERSION;
    fb->header.userVersion = fb->expectedUserVersion;
    fb->header.pageSize = static_cast<uint16_t>(P);
    fb->header.keyOffset = static_cast<uint16_t>(fb->keyOffset);
    fb->header.keyField = fb->idType == VD_IDTYPE_NUMERIC ? VD_IDTYPE_NUMERIC : fb->keyLength;
    fb->header.pageCount = 4;
    fb->header.rootPage = 1;
    fb->header.freePage = -1;
    fb->headerDirty = 0;
    BuildEmptyTree(fb);
    fb->nextLevel2Victim = 2;
    fb->nextCacheVictim = static_cast<int16_t>(fb->firstCacheSlot + 1);

    if (fb->isVirtual) {
        uint8_t* image = static_cast<uint8_t*>(Allocate(4 * P));
        if (!image) {
            ShowError(VDERR_MEMORY);
            return Fail(fb, VDERR_IO);
        }
        Free(fb->image);
        fb->image = image;
        fb->imageSize = 4 * P;
        std::memcpy(image + 1 * P, fb->slots[kRootSlot].data, P);
        std::memcpy(image + 2 * P, fb->slots[kFirstLevel2Slot].data, P);
        std::memcpy(image + 3 * P, fb->slots[fb->firstCacheSlot].data, P);
        return 0;
    }

    fb->disk = CreateFileA(fb->fileName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (fb->disk == INVALID_HANDLE_VALUE) {
        fb->lastError = VDERR_IO;
        return ShowError(VDERR_IO, fb->fileName);
    }
    char journal[VD_MAXFILENAME + 8];  // one of the former file would undo the new one
    JournalName(fb->fileName, journal);
    DeleteFileA(journal);
    // A new file has nothing to keep: its pages are written without a journal, then synced with
    // its name (and the journal's removal) before it counts as made, unless it is private.
    uint8_t* zero = static_cast<uint8_t*>(Allocate(P));
    bool ok = zero && WriteAt(fb->disk, 0, zero, P) && WriteAt(fb->disk, 1 * P, fb->slots[kRootSlot].data, P) &&
              WriteAt(fb->disk, 2 * P, fb->slots[kFirstLevel2Slot].data, P) &&
              WriteAt(fb->disk, 3 * P, fb->slots[fb->firstCacheSlot].data, P) &&
              WriteAt(fb->disk, 0, &fb->header, sizeof fb->header);
    Free(zero);
    uint8_t lengths[4];
    PutU16(lengths, static_cast<uint16_t>(fb->ownerLength));
    PutU16(lengths + 2, static_cast<uint16_t>(fb->memberLength));
    ok = ok && WriteAt(fb->disk, VD_HDR_OWNERLEN, lengths, 4) && PutUserTypes(fb) &&
         (fb->syncMode == VD_SYNC_PRIVATE ||
          (FlushFileBuffers(fb->disk) && winport::SyncFolderOf(fb->fileName) == 0));
    fb->userTypesDirty = 0;
    if (ok) Stamp(fb->disk, &fb->checkedSize, &fb->checkedTime);
    CloseHandleOf(fb);
    if (!ok) {
        fb->lastError = VDERR_IO;
        return ShowError(VDERR_IO, fb->fileName);
    }
    return 0;
}

// Reads the user types of page 0 into `pairs` (at most `capacity`, at most 300). 0, or -1 shown.
int16_t ReadUserTypes(vdfileblock* fb, vdd_usertype* pairs, int* count, int capacity) {
    *count = 0;
    if (fb->isVirtual) return 0;
    bool openedHere;
    int16_t result = BeginOperation(fb, false, &openedHere);
    if (result < 0) return result;
    uint8_t word[2];
    bool ok = ReadAt(fb->disk, VD_HDR_USERTYPES, word, 2);
    int n = ok ? GetU16(word) : 0;
    if (ok && n * 4 >= fb->pageSize - 56) ok = false;
    n = std::min(n, std::min(capacity, 300));
    if (ok && n > 0) ok = ReadAt(fb->disk, VD_HDR_USERTYPES + 2, pairs, n * sizeof(vdd_usertype));
    EndOperation(fb, openedHere, false);
    if (!ok) return ShowError(VDERR_IO, fb->fileName);
    *count = n;
    return 0;
}

// Writes the dictionary's user types (as many as page 0 holds) at offset 54. 0, or -1 shown.
int16_t WriteUserTypes(vdfileblock* fb) {
    if (fb->isVirtual) return 0;
    bool openedHere;
    int16_t result = BeginOperation(fb, true, &openedHere);
    if (result < 0) return result;
    const uint16_t header[1] = {0};
    bool ok = JournalPages(fb, header, 1) == 0 && PutUserTypes(fb);
    fb->userTypesDirty = 0;
    EndOperation(fb, openedHere, true);
    if (!ok) {
        fb->lastError = VDERR_IO;
        return ShowError(VDERR_IO, fb->fileName);
    }
    return 0;
}

}  // namespace vorda

using namespace vorda;

VDAPI int16_t vdopenfile(vdfilehandle fh, int16_t mode) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    const int16_t opened = OpenDiskFile(fb, mode);
    if (opened == 0) fb->inBatch = 1;
    return opened;
}

VDAPI int16_t vdsetsyncmode(vdfilehandle fh, int16_t mode) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    fb->syncMode = mode == VD_SYNC_WHOLE || mode == VD_SYNC_PRIVATE ? mode : VD_SYNC_DURABLE;
    return 0;
}

VDAPI int16_t vdbeginquickread(vdfilehandle fh) { return vdopenfile(fh, 0); }
VDAPI int16_t vdbeginquickupdate(vdfilehandle fh) { return vdopenfile(fh, 1); }

VDAPI int16_t vdendquick(vdfilehandle fh) {
    vdfileblock* fb = FileBlock(fh);
    return fb ? CloseDiskFile(fb) : VDERR_FILEHANDLE;
}
VDAPI int16_t vdclosefile(vdfilehandle fh) __attribute__((alias("vdendquick")));

VDAPI int16_t vdreleasefile(vdfilehandle fh) {
    if (!FileBlock(fh)) return VDERR_FILEHANDLE;
    ReleaseFileBlock(fh);
    return 0;
}
VDAPI int16_t vdclosedatabase(vdfilehandle fh) __attribute__((alias("vdreleasefile")));

VDAPI int16_t vdcreatefile(vdfilehandle fh) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    return CreateDataFile(fb) == 0 ? 0 : VDERR_IO;
}

VDAPI int16_t vdflush(vdfilehandle fh) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    if (fb->isVirtual) return 0;
    if (!fb->open) return VDERR_NOTOPEN;
    if (fb->openMode == 0) return VDERR_READONLY;
    if (fb->updateFailed) return Fail(fb, VDERR_IO);
    return WriteBack(fb) == 0 ? 0 : VDERR_IO;
}

VDAPI int16_t vdswitchfile(vdfilehandle fh, const char* fileName) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    CloseDiskFile(fb);
    if (!fileName || std::strlen(fileName) > VD_MAXFILENAME) return Fail(fb, VDERR_FILENAME);
    std::strcpy(fb->fileName, fileName);
    return 0;
}

VDAPI int16_t vdupdateuserrecsizes(vdfilehandle fh) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    return WriteUserTypes(fb) == 0 ? 0 : -1;
}

VDAPI int32_t vdgetupdatevernmb(vdfilehandle fh) {
    vdfileblock* fb = FileBlock(fh);
    return fb ? static_cast<int32_t>(fb->header.updateVersion) : VDERR_FILEHANDLE;
}

VDAPI int16_t vdsetupdatevernmb(vdfilehandle fh, uint32_t number) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    if (fb->isVirtual) {
        fb->header.updateVersion = number;
        return 0;
    }
    bool openedHere;
    int16_t result = BeginOperation(fb, true, &openedHere);
    if (result < 0) return result;
    uint8_t bytes[4];
    PutU32(bytes, number);
    const uint16_t header[1] = {0};
    bool ok = JournalPages(fb, header, 1) == 0 && WriteAt(fb->disk, offsetof(vdfileheader, updateVersion), bytes, 4);
    if (ok) fb->header.updateVersion = number;
    if (openedHere) {  // the number alone is written: its own cycle ends here
        if (ok) ok = CommitJournal(fb) == 0;
        else RollBackJournal(fb);
        CloseHandleOf(fb);
    }
    return ok ? 0 : -1;
}

VDAPI int32_t vdgetnrecs(vdfilehandle fh) {
    vdfileblock* fb = FileBlock(fh);
    return fb ? static_cast<int32_t>(fb->header.recordCount) : -1;
}

VDAPI uint32_t vdgetuserversID(vdfilehandle fh) {
    vdfileblock* fb = FileBlock(fh);
    return fb ? fb->header.userVersion : 0;
}

VDAPI int16_t vdgetIDtype(vdfilehandle fh) {
    vdfileblock* fb = FileBlock(fh);
    return fb && fb->idType == VD_IDTYPE_NUMERIC ? VD_IDTYPE_NUMERIC : 0;
}

VDAPI int16_t vdgetfilename(vdfilehandle fh, char* fileName) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    std::strcpy(fileName, fb->fileName);
    return 0;
}

VDAPI int16_t vdfileisopen(vdfilehandle fh) {
    vdfileblock* fb = FindFileBlock(fh);
    return fb && fb->open ? 1 : 0;
}

VDAPI vdd_databasehandle vdgetvdd(vdfilehandle fh) {
    vdfileblock* fb = FileBlock(fh);
    return fb ? fb->dictionary : VDERR_FILEHANDLE;
}

VDAPI int16_t vdgetlasterror(vdfilehandle fh) {
    vdfileblock* fb = FileBlock(fh);
    return fb ? fb->lastError : VDERR_FILEHANDLE;
}
