// The allocation tracker behind the MT_ functions (inside the library): the list of live tracked
// blocks with their source positions, and the guard-zone checks.
#pragma once

#include <windows.h>

#include <atomic>

#define MT_GUARD_BYTE 0x43
#define MT_GUARD_SIZE 4
// Bytes before the user area: padding, then the leading guard zone directly before the user
// area. Sixteen keep the user area aligned for any type, as operator new must be.
#define MT_LEAD_SIZE 16
#define MT_FILE_KEPT 127  // characters of the source file name kept in a record

#pragma pack(push, 1)
// One record per tracked block (allocated with the raw allocator, not tracked itself).
struct MT_BLOCKRECORD {
    unsigned char* raw;  // the handed-out pointer minus MT_LEAD_SIZE
    uint32_t size;       // user size
    char file[MAX_PATH];
    int32_t line;
    uint8_t flag;  // always 0
    MT_BLOCKRECORD* next;
};
#pragma pack(pop)
static_assert(sizeof(MT_BLOCKRECORD) == 2 * sizeof(void*) + 4 + MAX_PATH + 4 + 1, "block record layout");

class PMemoryTrack {
public:
    PMemoryTrack();   // empty list; tracking and thread safety on
    ~PMemoryTrack();  // reports unfreed blocks, frees the records

    void AddBlock(unsigned char* raw, uint32_t size, const char* file, int line);
    // 0 when the block may be released (its guards checked and its record dropped), -1 when it is
    // not a block of ours.
    int RemoveBlock(unsigned char* raw);
    // The first half of a resize: the block is checked as RemoveBlock does but keeps its record.
    int CheckBeforeResize(unsigned char* raw);
    // The second half, after the resize succeeded: drops the old block's record.
    void ForgetBlock(unsigned char* raw);
    bool CheckOne(void* p, const char* file, int line);
    bool CheckAll();
    void DumpUnfreed(bool report);
    void SetMode(bool track, bool threadsafe);

private:
    class Guard;  // enters the critical section when the thread-safe flag is set
    MT_BLOCKRECORD* Find(unsigned char* raw);
    void Unlink(MT_BLOCKRECORD* record);
    bool CheckBlock(const MT_BLOCKRECORD* record);
    bool CheckLeadingGuard(const unsigned char* raw);

    CRITICAL_SECTION lock_;
    MT_BLOCKRECORD* head_;
    std::atomic<bool> track_;
    std::atomic<bool> threadsafe_;
};

// The library's one tracker (built at load, LibMain.cpp).
PMemoryTrack& TheMemoryTrack();
