// What the files of the object database engine share: the file block of an open data file, the
// handle tables, engine memory, error and warning display, the lock, disk I/O and the page cache.
#pragma once

#include "../vorda.h"
#include "../vdformat.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorda {

// ---- engine memory (movable global memory, locked; errors.cpp shows -2 on failure) ----------
void* Allocate(size_t bytes);              // zero-filled; NULL when memory runs out
void* AllocateUncleared(size_t bytes);     // the same, not zero-filled: for a buffer filled whole at once
void* Reallocate(void* block, size_t bytes);  // NULL block: fresh; NULL on failure (block kept)
void Free(void* block);                    // accepts NULL

// ---- errors and warnings ---------------------------------------------------------------------
// What the dictionary calls (vdd_*) answer when they refuse: for a handle that names no
// dictionary (after -27 is shown), an unknown definition or a failed save. Their callers test
// for -1, which is also the I/O error's code.
constexpr int16_t kDictionaryRefused = -1;
// Shows the code's text (and "\r\n" + extra) while the warning mode is on; returns the code.
int16_t ShowError(int16_t code, const char* extra = nullptr);
// Shows a warning text while the warning mode is on, with the repeat pause for equal codes.
void ShowWarning(int16_t code, const char* text);
const char* ErrorText(int16_t code);

// ---- the engine lock (only with the thread check on) -----------------------------------------
extern std::atomic<bool> threadCheck;  // set by vdenablethreadcheck
inline bool ThreadCheckOn() { return threadCheck.load(); }
void EnterEngineLock();
void LeaveEngineLock();
// Holds the engine lock for its scope while the thread check is on; every handle look-up takes
// one, so the test is made here, once for both ends.
class Guard {
public:
    Guard() : locked_(ThreadCheckOn()) {
        if (locked_) EnterEngineLock();
    }
    ~Guard() {
        if (locked_) LeaveEngineLock();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    const bool locked_;
};
void EndThreadCheck();  // at library unload

// A token of the thread that made a file block: set to false when that thread ends.
typedef std::shared_ptr<std::atomic<bool>> ThreadToken;
ThreadToken CurrentThreadToken();

// ---- debug monitor counters ------------------------------------------------------------------
enum Counter { kCountRecords, kCountAttributes, kCountAttachments };
void CountUp(Counter c);
void CountDown(Counter c);
int32_t Counted(Counter c);
// The monitor window (monitor.cpp): opened at load when the switch is on; it shows the counts
// of the handle tables and the counters, and repaints on every change.
void OpenMonitor();
void CloseMonitor();
void MonitorChanged();
HWND MonitorWindow();
// The window went away: the counters stop and start again from 0 with the next monitor.
void StopCounting();

// ---- settings read once at library load from "VORDA.INI" beside the library ----------------
void ReadSettings(const char* iniFile);
bool MonitorOn();
const uint8_t* PasswordKey(size_t* length);

// ---- string routines -------------------------------------------------------------------------
void UpperCase(char* text);
void RemoveBlanks(char* text);
size_t TrimmedLength(const char* text, size_t limit);
void TrimmedCopy(char* destination, const char* text, size_t limit);
// An owner or member part of a record ID or key: `length` bytes blank-filled, then the
// characters of `text` (none when NULL) up to the first one below 32.
void CopyIdPart(uint8_t* to, const char* text, int length);
void FolderOf(const char* path, char* folder);  // folder holds at least 300 bytes

// ---- data files ------------------------------------------------------------------------------
struct PageSlot {
    uint16_t dirty;
    uint16_t page;   // 0 = empty
    uint8_t* data;   // page size bytes
    // For an index or data page read from the disk file or written to it: the bytes from the
    // page's start that may differ from zero there (head and used part). 0 when not known: a
    // write-back then writes the whole page.
    uint16_t onDisk = 0;
};

// A place in the key index: the entry offsets in the root and level-2 pages, the slots that
// hold the level-2 and data page, and the record slot's offset in the data page. The page
// numbers tell whether the slots still hold those pages when the place is used again later.
struct TreePosition {
    int16_t rootOffset;
    int16_t level2Slot;
    int16_t level2Offset;
    int16_t dataSlot;
    int16_t recordOffset;
    uint16_t level2Page;
    uint16_t dataPage;
};

struct Cursor {
    TreePosition at;  // of the record read last
    uint8_t valid;
};

struct FilterItem;  // record filters

enum { kRootSlot = 0, kFirstLevel2Slot = 1, kFirstCacheSlot = 3, kMaxCachePages = 20 };

struct vdfileblock {
    vdfileheader header;          // first 30 bytes of page 0 as read at the last open or changed
    HANDLE disk;                  // INVALID_HANDLE_VALUE while closed
    const uint8_t* view;          // the disk file mapped for reading while it is open, or NULL
    uint32_t viewSize;            // bytes of the file in the view (pages added later are read)
    const uint8_t* tailView;      // what the file grew by since the view was made, or NULL
    uint32_t tailStart, tailSize; // where that part starts in the file, and its bytes
    uint32_t readsSinceOpen;      // pages read from the disk file since it was opened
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
    // An I/O error met while the file is open for update: the cached pages may hold half of an
    // operation, so every later write of the batch fails and its end rolls the cycle back.
    uint8_t updateFailed;
    int32_t attCursor;            // offset into the last record of vdcopyfirstatt/vdcopynextatt
    int16_t openMode;             // 0 read, 1 update
    uint8_t inBatch;              // opened by vdopenfile (a batch), not by one operation
    int16_t syncMode = VD_SYNC_DURABLE;  // what a write-back promises (vdsetsyncmode)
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
    // The journal of the write-back cycle in progress (journal.cpp); INVALID_HANDLE_VALUE until
    // the cycle's first write in place.
    HANDLE journal;
    // The journal file whose name this block made durable (its folder synced): its volume and
    // file index, valid while journalNamed is set. The file stays, emptied, between cycles.
    uint8_t journalNamed;
    uint32_t namedJournal[3];
    uint32_t journalSalt;
    uint32_t journalBase;          // size of the disk file when the cycle began
    uint32_t journalEnd;           // where the next entry goes
    uint32_t journalPageSize;
    std::vector<uint8_t> journaled;  // per page below journalBase: 1 once its old content is kept
    // Where the last check of a page that breaks the layout fired (VD_CORRUPT): the source
    // file and line, and the page last reached; no file while none fired.
    const char* corruptFile;
    int corruptLine;
    uint16_t corruptPage;
    uint16_t pageInHand;          // the page a cache lookup or load reached last
    // Size and time of the disk file when its index was last found sound (or written by us).
    uint32_t checkedSize;
    FILETIME checkedTime;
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
int16_t DictHandleCount();
int16_t OpenDiskFileCount();  // file blocks whose disk file is open
// vdcheckthreads: releases the blocks whose creating thread has ended.
void ReleaseBlocksOfEndedThreads();

// ---- dictionaries (dictionary.cpp) -----------------------------------------------------------
// New empty block in binary mode (not entered in the table).
vdd_block* NewDictBlock();
void FreeDictBlock(vdd_block* block);
int16_t RegisterType(vdd_block* block, uint16_t type, uint16_t size);
// Item size of a type code (built-in or registered); 0 with warning 101 when unknown.
int16_t TypeSize(const vdd_block* block, int16_t type);
// The item size of a built-in type; 0 for a user type (or none).
constexpr int16_t BuiltinTypeSize(int16_t type) {
    switch (type) {
    case VDTYPE_TEXT:
    case VDTYPE_BYTE: return 1;
    case VDTYPE_SHORT: return 2;
    case VDTYPE_LONG:
    case VDTYPE_FOURBYTES:
    case VDTYPE_FLOAT: return 4;
    case VDTYPE_DOUBLE: return 8;
    case VDTYPE_FLOAT3: return 12;
    default: return 0;
    }
}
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
// An open file mapped read-only from byte `from` (a multiple of kMapGranularity) to its end
// (*size those bytes), or NULL when it cannot be: a cache miss then reads the page from the
// view instead of calling the system (through winport::ReadView, so that a page another program
// cut off the file reads as missing instead of ending the process). A file is mapped only once an open has read a few pages:
// a lookup that reads three pages and closes costs less through the system than through
// mapping and unmapping the file.
constexpr uint32_t kMapGranularity = 65536;
const uint8_t* MapForReading(HANDLE file, uint32_t from, uint32_t* size);
void Unmap(const uint8_t* view);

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
// Runs `work` (returning 0, a positive "nothing done" or an error) inside the open-if-needed
// step for a write; a file opened here is closed with write-back after 0, without after
// anything else. The work's result, or the write-back's error.
template <typename Work>
int16_t Update(vdfileblock* fb, Work work) {
    bool openedHere;
    int16_t result = BeginOperation(fb, true, &openedHere);
    if (result < 0) return result;
    fb->lastError = 0;
    result = work();
    const int16_t closed = EndOperation(fb, openedHere, result == 0);
    if (result < 0) fb->lastError = result;
    return result != 0 ? result : (openedHere ? closed : 0);
}
// User types of page 0: read (count and pairs) and write.
int16_t ReadUserTypes(vdfileblock* fb, vdd_usertype* pairs, int* count, int capacity);
int16_t WriteUserTypes(vdfileblock* fb);
// Sets the file block's last error and returns it; an I/O error of an update dooms it.
inline int16_t Fail(vdfileblock* fb, int16_t code) {
    fb->lastError = code;
    if (code == VDERR_IO && fb->open && fb->openMode == 1) fb->updateFailed = 1;
    return code;
}
// A page that breaks the layout: -20 as the last error (returned), with the check's source
// line and the page last reached kept in the block, for the warning text and vdgetcorruption.
int16_t Corrupt(vdfileblock* fb, const char* file, int line);
#define VD_CORRUPT(fb) ::vorda::Corrupt((fb), __FILE__, __LINE__)
// "keyindex.cpp:44 page 17" for the check that fired last; empty when none did.
std::string CorruptionText(const vdfileblock* fb);

// ---- journal (journal.cpp) ------------------------------------------------------------------
// "<fileName>.vdj" into `name` (VD_MAXFILENAME + 8 bytes).
void JournalName(const char* fileName, char* name);
// True when a journal with content lies beside the file (an empty one is a cycle's that ended).
bool JournalWaiting(const char* fileName);
// Before `pages` of the open disk file are written over: the old content of each page that
// existed when the cycle began goes into the journal (started by the first call), which is
// synced before this returns. 0, or -1 (also the last error).
int16_t JournalPages(vdfileblock* fb, const uint16_t* pages, int count);
// True when writing `page` over needs a journal entry (and a sync) first.
bool JournalNeeds(const vdfileblock* fb, uint16_t page);
// End of a cycle whose write-back succeeded: the data file synced, then the journal emptied and
// synced (the file stays for the next cycle, whose name is then durable already). 0, or -1 when
// a sync failed (a failed sync of the data file rolls the cycle back).
int16_t CommitJournal(vdfileblock* fb);
// End of a cycle that failed or was given up: the old pages written back, the file cut to its
// size at the cycle's start and synced, the journal emptied and synced. 0, or -1 when that
// failed (the journal then stays for the next open). Nothing to do without a journal.
int16_t RollBackJournal(vdfileblock* fb);
// A journal left beside `fileName` by a cycle that never ended is rolled back into `disk`
// (open for update) and emptied; one made for another file is set aside instead. 0 (also when
// there is none), or -1 when it cannot be.
int16_t RecoverJournal(const char* fileName, HANDLE disk);

// ---- page cache (pagecache.cpp) --------------------------------------------------------------
inline uint8_t* PageOf(vdfileblock* fb, int slot) { return fb->slots[slot].data; }
// Drops the views of the disk file (before it is closed, or cut by a roll-back).
void UnmapViews(vdfileblock* fb);
// Reads page `page` of the open disk file (from its views when they hold it). 0; -20 when the
// file no longer holds the page (cut under the open: a fault of the view or a short read); -1
// when the read fails otherwise. Both are the last error.
int16_t ReadPage(vdfileblock* fb, uint32_t page, uint8_t* buffer);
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
// The unit that a disk writes whole or not at all: a power loss tears a write only between them.
constexpr uint32_t kSectorSize = 512;
// The write-back at the end of a cycle that has written nothing in place yet, when what it
// would write differs from the disk file within one sector: that sector alone is written, which
// leaves the file old or new whatever happens, so no journal is needed; a durable block then
// syncs the file. Never for a private block, which needs no journal at all. 1 when done so (every slot and the header clean), 0 when the write-back needs
// the journal (nothing done), -1 on an I/O error.
int16_t WriteBackWithinSector(vdfileblock* fb);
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

// ---- key index (keyindex.cpp) ---------------------------------------------------------------
inline int IdAreaEnd(const vdfileblock* fb) { return fb->memberOffset + fb->memberLength; }
// The key of owner and member as record IDs lay it out (key-length bytes into `key`).
void BuildKey(const vdfileblock* fb, const char* owner, const void* member, uint8_t* key);
// <0, 0, >0: text keys byte by byte unsigned, numeric keys as little-endian 32-bit unsigned.
int CompareKeys(const vdfileblock* fb, const uint8_t* a, const uint8_t* b);
// The all-0xFF key that closes the last data page; no record may use it.
bool IsEndMarker(const vdfileblock* fb, const uint8_t* key);
// Length of the record slot at content offset `offset` of a data page, checked against the
// page (at least the ID area, a reference at least its fixed part): the length, or -1.
int SlotSize(const vdfileblock* fb, const uint8_t* page, int offset);
// The key bytes of the record slot at content offset `offset` of a data page.
inline const uint8_t* SlotKey(const vdfileblock* fb, const uint8_t* page, int offset) {
    return page + VD_PAGE_HEAD + offset + fb->keyOffset;
}
// Key search: 0 when a record of the key exists at *pos, 1 when *pos is the first record with a
// greater key, or a negative error (-20 for pages that break the layout).
int16_t SearchKey(vdfileblock* fb, const uint8_t* key, TreePosition* pos);
// The data page before / after the one at `pos`, loaded into another cache slot, at record
// offset 0: 0, 1 when there is none, or a negative error.
int16_t LeftNeighbour(vdfileblock* fb, const TreePosition& pos, TreePosition* left);
int16_t RightNeighbour(vdfileblock* fb, const TreePosition& pos, TreePosition* right);
// Sets the key of the level-2 entry at `pos` and, when it is its page's last, the root entry's.
void SetIndexKey(vdfileblock* fb, const TreePosition& pos, const uint8_t* key);
// Removes the level-2 entry at `pos` (a page left without entries leaves the root too, and the
// root key follows a changed last entry). 0 or an error.
int16_t RemoveIndexEntry(vdfileblock* fb, const TreePosition& pos);
// Splits the full data page at `pos` into a new lower page and the old upper one, making room
// in the level-2 index first (-9 when the root is full: nothing is changed then). 0 or an error.
int16_t SplitDataPage(vdfileblock* fb, TreePosition pos);

// Checks a disk file just opened (root page in slot 0) against its header: every index entry
// names a page inside the file that no other entry names, of the right kind, with sound
// counts and record slots, and the data pages hold as many records as the header counts.
// 0 or -20.
int16_t CheckIndex(vdfileblock* fb);

// ---- record store (recordstore.cpp) ----------------------------------------------------------
// Saves a record in an open file: attachment length > 0 stores `ahm` as the new attachment,
// 0 keeps the stored one, < 0 removes it. 0 or an error (also the last error).
int16_t SaveRecord(vdfileblock* fb, const uint8_t* rec, const uint8_t* ahm, int32_t ahmLength);

// ---- reading (navigation.cpp) ----------------------------------------------------------------
enum ReadMode { kReadExact = 0, kReadKeyOrNext = 1, kReadFirst = 2, kReadNext = 3, kReadPrevious = 4 };
enum AttachmentMode { kReadRecord = 0, kReadAttachmentLength = 1, kReadAttachment = 2 };
// The read operation: a new engine buffer (record, or attachment in mode kReadAttachment) or
// NULL; *ahmLength (when given) gets the attachment length in the attachment modes.
void* ReadRecord(vdfileblock* fb, int mode, const uint8_t* key, bool keyGiven, int ahmMode, int32_t* ahmLength);
// vdfindatt for a record kept whole in its data page: the attribute copied from the page, the
// cursor on the record; for a missing record, NULL and the cursor invalid. False (nothing done)
// for a record stored out of line, or a failure, which the full read then meets and reports.
bool FindAttributeInPage(vdfileblock* fb, const char* owner, const void* member, int id, uint16_t* count, void* buffer,
                         uint16_t size, void** copy);
// First / next record in key order that the filter accepts (next after the cursor).
vdrecord FirstRecord(vdfileblock* fb);
vdrecord NextRecord(vdfileblock* fb);

// ---- filters (filters.cpp) and attributes (attributes.cpp) -----------------------------------
// 1 when the record meets every filter item (or no filter is set), else 0.
int RecordPasses(vdfileblock* fb, const uint8_t* rec);
// The items of attribute `id` inside the record (no copy) and their count; NULL when absent.
const uint8_t* AttributeItems(const vdfileblock* fb, const uint8_t* rec, int id, int* count, int* itemSize);
// Copies attribute `id` (absolute) of the record as vdcopyatt does; NULL when it is absent.
void* CopyAttribute(const vdfileblock* fb, const uint8_t* rec, int id, uint16_t* count, void* buffer, uint16_t size);

// The attribute ID itself: records keep the ID of an array negative.
constexpr int AbsoluteId(int id) { return id < 0 ? -id : id; }
// Data type of an absolute attribute ID: below 1000 the value itself, else by its value modulo
// 1000; -1 for the ranges that name no type (vdd_getdatatype warns of those).
constexpr int16_t KnownDataType(int v) {
    if (v < 1000) return static_cast<int16_t>(v);
    const int r = v % 1000;
    if (r < 50) return VDTYPE_BYTE;
    if (r >= 100 && r < 200) return VDTYPE_SHORT;
    if (r >= 200 && r < 250) return VDTYPE_LONG;
    if (r >= 250 && r < 300) return VDTYPE_FOURBYTES;
    if (r >= 300 && r < 400) return VDTYPE_FLOAT;
    if (r >= 400 && r < 450) return VDTYPE_DOUBLE;
    if (r >= 450 && r < 500) return VDTYPE_FLOAT3;
    if (r >= 500 && r < 600) return VDTYPE_TEXT;
    if (r >= 600 && r < 900) return static_cast<int16_t>(v);
    return -1;
}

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
