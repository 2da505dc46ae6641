// What the files of the object database engine share: the file block of an open data file, the
// handle tables, engine memory, error and warning display, the lock, disk I/O and the page cache.
#pragma once

#include "../vorda.h"
#include "../vdformat.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vorda {

// ---- engine memory (movable global memory, locked; errors.cpp shows -2 on failure) ----------
void* Allocate(size_t bytes);              // zero-filled; NULL when memory runs out
void* Reallocate(void* block, size_t bytes);  // NULL block: fresh; NULL on failure (block kept)
void Free(void* block);                    // accepts NULL

// ---- errors and warnings ---------------------------------------------------------------------
// Shows the code's text (and "\r\n" + extra) while the warning mode is on; returns the code.
int16_t ShowError(int16_t code, const char* extra = nullptr);
// Shows a warning text while the warning mode is on, with the repeat pause for equal codes.
void ShowWarning(int16_t code, const char* text);
const char* ErrorText(int16_t code);

// ---- the engine lock (only with the thread check on) -----------------------------------------
void Lock();
void Unlock();
struct Guard {
    Guard() { Lock(); }
    ~Guard() { Unlock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
};
bool ThreadCheckOn();
void EndThreadCheck();  // at library unload

// A token of the thread that made a file block: set to false when that thread ends.
typedef std::shared_ptr<std::atomic<bool>> ThreadToken;
ThreadToken CurrentThreadToken();

// ---- debug monitor counters ------------------------------------------------------------------
enum Counter { kCountRecords, kCountAttributes, kCountAttachments };
void CountUp(Counter c);
void CountDown(Counter c);

// ---- settings read once at library load from "VORDA.INI" beside the library ----------------
void ReadSettings(const char* iniFile);
bool MonitorOn();
const uint8_t* PasswordKey(size_t* length);

// ---- string routines -------------------------------------------------------------------------
void UpperCase(char* text);
void RemoveBlanks(char* text);
size_t TrimmedLength(const char* text, size_t limit);
void TrimmedCopy(char* destination, const char* text, size_t limit);
void FolderOf(const char* path, char* folder);  // folder holds at least 300 bytes

// ---- data files ------------------------------------------------------------------------------
struct PageSlot {
    uint16_t dirty;
    uint16_t page;   // 0 = empty
    uint8_t* data;   // page size bytes
};

struct Cursor {
    int16_t rootOffset;
    int16_t level2Slot;
    int16_t level2Offset;
    int16_t dataSlot;
    int16_t recordOffset;
    uint8_t valid;
};

struct FilterItem;  // record filters

enum { kRootSlot = 0, kFirstLevel2Slot = 1, kFirstCacheSlot = 3, kMaxCachePages = 20 };

struct vdfileblock {
    vdfileheader header;          // first 30 bytes of page 0 as read at the last open or changed
    HANDLE disk;                  // INVALID_HANDLE_VALUE while closed
    char fileName[VD_MAXFILENAME + 1];
    int16_t keyLength;
    int16_t idMode;
    int16_t idType;               // -4 numeric, else 0 or above
    int16_t ownerOffset, ownerLength, memberOffset, memberLength;
    int16_t keyOffset;
    uint32_t expectedUserVersion;
    bool releaseDictionary;
    vdd_databasehandle dictionary;
    int16_t lastError;
    int16_t slotCount;
    int16_t firstCacheSlot;
    int16_t nextLevel2Victim;
    int16_t nextCacheVictim;
    int16_t entrySize;            // key length + 2
    int16_t pageDataSize;         // page size - 3
    uint16_t pageSize;            // the page size of the buffers (the file's, once opened)
    uint8_t open;                 // the disk file is open
    uint8_t headerDirty;
    uint8_t userTypesDirty;
    int32_t attCursor;            // offset into the last record of vdcopyfirstatt/vdcopynextatt
    int16_t openMode;             // 0 read, 1 update
    Cursor cursor;
    ThreadToken creatingThread;   // set while the thread check is on
    uint8_t cursorKey[VD_MAXIDLEN];
    uint8_t cursorOwner[VD_MAXOWNERLEN];
    FilterItem* filter;           // engine memory (Allocate), freed with the block
    int16_t filterCount;
    bool isVirtual;
    uint8_t* image;               // the pages of a virtual file
    uint32_t imageSize;
    PageSlot* slots;
};

// ---- handle tables (handles.cpp) -------------------------------------------------------------
// Enters a block into its table: the new handle, or -8 / -2 (shown).
int16_t AddFileBlock(vdfileblock* block);
int16_t AddDictBlock(vdd_block* block);
// Empties an entry; the table shrinks past trailing empty entries.
void RemoveFileBlock(int16_t handle);
void RemoveDictBlock(int16_t handle);
// Handle -> block; a handle that names none shows -21 / -27 and gives NULL.
vdfileblock* FileBlock(vdfilehandle fh);
vdd_block* DictBlock(vdd_databasehandle db);
// The same without showing anything.
vdfileblock* FindFileBlock(vdfilehandle fh);
vdd_block* FindDictBlock(vdd_databasehandle db);
int16_t FileHandleCount();
// vdcheckthreads: releases the blocks whose creating thread has ended.
void ReleaseBlocksOfEndedThreads();

// ---- dictionaries (dictionary.cpp) -----------------------------------------------------------
// New empty block in binary mode (not entered in the table).
vdd_block* NewDictBlock();
void FreeDictBlock(vdd_block* block);
int16_t RegisterType(vdd_block* block, uint16_t type, uint16_t size);
// Item size of a type code (built-in or registered); 0 with warning 101 when unknown.
int16_t TypeSize(const vdd_block* block, int16_t type);
// Loads a dictionary file (dictfile.cpp): its handle or a negative code.
int16_t LoadDictionary(const char* fileName, int16_t mode, const char* password);
// Password transformation of the edit password: 10 bytes in, 10 bytes out.
void ScramblePassword(const uint8_t plain[10], uint8_t scrambled[10]);

// ---- disk files (diskio.cpp) -----------------------------------------------------------------
// Opens an existing file for reading (share read) or update (share nothing), retrying
// `attempts` times 500 ms apart; INVALID_HANDLE_VALUE when every attempt failed.
HANDLE OpenWithRetry(const char* fileName, bool update, int attempts);
bool ReadAt(HANDLE file, uint32_t offset, void* buffer, uint32_t bytes);
bool WriteAt(HANDLE file, uint32_t offset, const void* buffer, uint32_t bytes);
bool FileExists(const char* fileName);
// Size of an open file in bytes (0 when it cannot be told).
uint32_t DiskFileSize(HANDLE file);

// ---- file blocks (datafile.cpp) --------------------------------------------------------------
// Makes a file block from a dictionary: its handle or a negative code (shown as its steps say).
int16_t MakeFileBlock(vdd_databasehandle db, const char* fileName, int extraCachePages, bool releaseDictionary);
// Frees a block with its buffers (and its dictionary when flagged) and empties its handle; an
// open disk file is closed as vdendquick does, or without write-back when `writeBack` is false.
void ReleaseFileBlock(vdfilehandle fh, bool writeBack = true);
// The open algorithm (also for the open-if-needed step).
int16_t OpenDiskFile(vdfileblock* fb, int16_t mode);
// Write back (when open for update) and close; the last error.
int16_t CloseDiskFile(vdfileblock* fb);
// Closes without writing back (after a failure in an operation that opened the file).
void DropDiskFile(vdfileblock* fb);
int16_t CreateDataFile(vdfileblock* fb);
// The open-if-needed step of every record operation: 0 and *openedHere, or the error.
int16_t BeginOperation(vdfileblock* fb, bool write, bool* openedHere);
// End of an operation: a file opened here is closed, with write-back after a successful write.
int16_t EndOperation(vdfileblock* fb, bool openedHere, bool writeBack);
// User types of page 0: read (count and pairs) and write.
int16_t ReadUserTypes(vdfileblock* fb, vdd_usertype* pairs, int* count, int capacity);
int16_t WriteUserTypes(vdfileblock* fb);
// Sets the file block's last error and returns it.
inline int16_t Fail(vdfileblock* fb, int16_t code) {
    fb->lastError = code;
    return code;
}

// ---- page cache (pagecache.cpp) --------------------------------------------------------------
inline uint8_t* PageOf(vdfileblock* fb, int slot) { return fb->slots[slot].data; }
uint16_t PageUsed(const uint8_t* page);
void SetPageUsed(uint8_t* page, uint16_t used);
// Reads page `page` into `slot`, whose former page is dropped (callers choose the slot through
// the Find/Take functions, which write a dirty page back first). 0, or -1 (read failure) / -20
// (page outside the file).
int16_t LoadPage(vdfileblock* fb, int slot, uint16_t page);
// Writes one slot back (marks it clean); 0 or -1.
int16_t WritePage(vdfileblock* fb, int slot);
// A level-2 index page in slot 1 or 2 (the slot `keep` is not evicted): the slot, or an error.
int FindLevel2Slot(vdfileblock* fb, uint16_t page, int keep);
// A data or overflow page in a cache slot: the slot, or an error.
int FindCacheSlot(vdfileblock* fb, uint16_t page, int keep);
// Picks a cache slot for a new page without loading anything: the slot, or an error.
int TakeCacheSlot(vdfileblock* fb, int keep);
// Write-back of every dirty slot, the header counts and (when flagged) the user types.
int16_t WriteBack(vdfileblock* fb);
// Marks every slot but the root empty.
void EmptyCache(vdfileblock* fb);
// Allocates a page: its number, or a negative error.
int32_t AllocatePage(vdfileblock* fb);
// Frees the page held in `slot` into the free list (written at once, slot emptied).
int16_t FreePage(vdfileblock* fb, int slot);
// Writes `length` bytes as an overflow chain reusing the chain at `oldFirst` (0: none):
// the first page, or a negative error. The slot `keep` is not evicted.
int32_t WriteChain(vdfileblock* fb, const uint8_t* data, uint32_t length, uint16_t oldFirst, int keep);
// Reads a chain into `buffer` of `capacity` bytes; *length receives the bytes read. 0 or -20.
int16_t ReadChain(vdfileblock* fb, uint16_t first, uint8_t* buffer, uint32_t capacity, uint32_t* length, int keep);
int16_t FreeChain(vdfileblock* fb, uint16_t first, int keep);
// Moves the used content of a slot's page from `from` to `to` (content offsets). 0 or -20.
int16_t ShiftContent(vdfileblock* fb, int slot, int from, int to);

// Little-endian access to stored fields.
inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline int16_t GetI16(const uint8_t* p) { return static_cast<int16_t>(GetU16(p)); }
inline uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace vorda
