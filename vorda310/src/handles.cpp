// The two handle tables of the engine (data files and dictionaries): growable arrays of block
// pointers whose index is the handle; new blocks take the lowest empty entry.
#include "engine.h"

#include <vector>

namespace vorda {
namespace {

const size_t kMaxEntries = 32000;

std::vector<vdfileblock*> fileTable;
std::vector<vdd_block*> dictTable;

template <typename T>
int16_t AddEntry(std::vector<T*>& table, T* block) {
    int16_t handle = -1;
    {
        Guard guard;
        for (size_t i = 0; i < table.size(); ++i)
            if (!table[i]) {
                table[i] = block;
                handle = static_cast<int16_t>(i);
                break;
            }
        if (handle < 0) {
            if (table.size() >= kMaxEntries) {
                handle = VDERR_TOOMANYFILES;
            } else {
                try {
                    table.push_back(block);
                    handle = static_cast<int16_t>(table.size() - 1);
                } catch (const std::bad_alloc&) {
                    handle = VDERR_MEMORY;
                }
            }
        }
    }
    if (handle < 0) return ShowError(handle);
    return handle;
}

template <typename T>
void RemoveEntry(std::vector<T*>& table, int16_t handle) {
    Guard guard;
    if (handle < 0 || static_cast<size_t>(handle) >= table.size()) return;
    table[handle] = nullptr;
    while (!table.empty() && !table.back()) table.pop_back();
    if (table.empty()) std::vector<T*>().swap(table);
}

template <typename T>
T* Find(std::vector<T*>& table, int16_t handle) {
    Guard guard;
    if (handle < 0 || static_cast<size_t>(handle) >= table.size()) return nullptr;
    return table[handle];
}

template <typename T>
int16_t CountEntries(std::vector<T*>& table) {
    Guard guard;
    int16_t n = 0;
    for (T* block : table)
        if (block) ++n;
    return n;
}

}  // namespace

// Each change of a table shows in the debug monitor.
int16_t AddFileBlock(vdfileblock* block) {
    int16_t handle = AddEntry(fileTable, block);
    MonitorChanged();
    return handle;
}
int16_t AddDictBlock(vdd_block* block) {
    int16_t handle = AddEntry(dictTable, block);
    MonitorChanged();
    return handle;
}
void RemoveFileBlock(int16_t handle) {
    RemoveEntry(fileTable, handle);
    MonitorChanged();
}
void RemoveDictBlock(int16_t handle) {
    RemoveEntry(dictTable, handle);
    MonitorChanged();
}
vdfileblock* FindFileBlock(vdfilehandle fh) { return Find(fileTable, fh); }
vdd_block* FindDictBlock(vdd_databasehandle db) { return Find(dictTable, db); }

vdfileblock* FileBlock(vdfilehandle fh) {
    vdfileblock* fb = FindFileBlock(fh);
    if (!fb) ShowError(VDERR_FILEHANDLE);
    return fb;
}

vdd_block* DictBlock(vdd_databasehandle db) {
    vdd_block* block = FindDictBlock(db);
    if (!block) ShowError(VDERR_DBHANDLE);
    return block;
}

int16_t FileHandleCount() { return CountEntries(fileTable); }
int16_t DictHandleCount() { return CountEntries(dictTable); }

int16_t OpenDiskFileCount() {
    Guard guard;
    int16_t n = 0;
    for (vdfileblock* fb : fileTable)
        if (fb && fb->disk != INVALID_HANDLE_VALUE) ++n;
    return n;
}

// Releases every file block whose creating thread has ended (under the lock for the search).
void ReleaseBlocksOfEndedThreads() {
    std::vector<int16_t> ended;
    {
        Guard guard;
        for (size_t i = 0; i < fileTable.size(); ++i) {
            vdfileblock* fb = fileTable[i];
            if (fb && fb->creatingThread && !fb->creatingThread->load()) ended.push_back(static_cast<int16_t>(i));
        }
    }
    // The thread left its batch unfinished: what it had not written back is dropped.
    for (int16_t fh : ended) ReleaseFileBlock(fh, false);
}

}  // namespace vorda

VDAPI int16_t vdgetnvd(void) { return vorda::FileHandleCount(); }
