// Disk files of the engine through the platform layer: opening with retries under the share
// modes that keep readers and updaters apart, reads and writes at an offset, a read-only view
// of a whole file, and the file-kind probe vdgetfiletype.
#include "engine.h"

#include <cstring>

namespace vorda {

// Opens an existing file: reading shares read access, and lets the file be replaced meanwhile
// (a save elsewhere renames a new file over it; the reader goes on with the one it opened);
// updating shares nothing. A refused open is tried again after 500 ms under the wait cursor,
// `attempts` times in all.
HANDLE OpenWithRetry(const char* fileName, bool update, int attempts) {
    DWORD access = update ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ;
    DWORD share = update ? 0 : FILE_SHARE_READ | FILE_SHARE_DELETE;
    HCURSOR remembered = GetCursor();
    bool waited = false;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        file = CreateFileA(fileName, access, share, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
        if (file != INVALID_HANDLE_VALUE) break;
        // A missing or read-only file does not change by waiting.
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_ACCESS_DENIED) break;
        if (!waited) SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        waited = true;
        Sleep(500);
    }
    if (waited) SetCursor(remembered);
    return file;
}

namespace {

// Reads and writes at an offset are one call each, positioned by an OVERLAPPED structure (the
// handles are synchronous).
OVERLAPPED At(uint32_t offset) {
    OVERLAPPED at = {};
    at.Offset = offset;
    return at;
}

}  // namespace

bool ReadAt(HANDLE file, uint32_t offset, void* buffer, uint32_t bytes) {
    OVERLAPPED at = At(offset);
    DWORD got = 0;
    return ReadFile(file, buffer, bytes, &got, &at) && got == bytes;
}

bool WriteAt(HANDLE file, uint32_t offset, const void* buffer, uint32_t bytes) {
    OVERLAPPED at = At(offset);
    DWORD put = 0;
    return WriteFile(file, buffer, bytes, &put, &at) && put == bytes;
}

bool FileExists(const char* fileName) {
    if (!fileName || !fileName[0]) return false;
    DWORD attributes = GetFileAttributesA(fileName);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

uint32_t DiskFileSize(HANDLE file) {
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return 0;
    return high ? 0xFFFFFFFFu : low;
}

const uint8_t* MapForReading(HANDLE file, uint32_t from, uint32_t* size) {
    const uint32_t fileSize = DiskFileSize(file);
    *size = 0;
    if (fileSize <= from || fileSize == 0xFFFFFFFFu) return nullptr;
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping) return nullptr;
    void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, from, 0);
    if (view) *size = fileSize - from;
    CloseHandle(mapping);  // the view stays valid on its own
    return static_cast<const uint8_t*>(view);
}

void Unmap(const uint8_t* view) {
    if (view) UnmapViewOfFile(view);
}

}  // namespace vorda

// Kind of a file from its first 12 bytes: an object stream, a dictionary or a data file.
VDAPI int16_t vdgetfiletype(const char* fileName) {
    if (!vorda::FileExists(fileName)) return 0;
    HANDLE file = vorda::OpenWithRetry(fileName, false, 5);
    if (file == INVALID_HANDLE_VALUE) return 0;
    uint8_t head[12];
    bool ok = vorda::ReadAt(file, 0, head, sizeof head);
    CloseHandle(file);
    if (!ok) return 0;
    if (std::memcmp(head, "VORDAOSTREAM", 12) == 0) return VD_FILETYPE_STREAM;
    uint32_t first = vorda::GetU32(head);
    if (first == VDD_VERSION11 || first == VDD_VERSION12) return VD_FILETYPE_DICTIONARY;
    if (vorda::GetU16(head) == VD_FILEVERSION) return VD_FILETYPE_DATA;
    return 0;
}
