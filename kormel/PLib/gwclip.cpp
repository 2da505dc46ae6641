// Clipboard transfer of texts, text files and named data records (see gwclip.h).
#include "PLib/gwclip.h"

#include "PLib/PDebug.h"
#include "PLib/gwmemory.h"

#include <algorithm>
#include <cstring>

namespace {

// Texts and records leave as global memory blocks, each filled completely before the clipboard is
// opened, and the paths that cannot open or empty it free the block. Incoming data is copied out
// of the locked clipboard block into gwGmalloc memory, so the caller's copy outlives the
// clipboard's own. The named-record functions find their format by registering its name on each
// call, and gwclip_paste has ReadRecord check a block before it copies anything from it. A scope
// object closes the clipboard on every return path.
constexpr size_t kRecordHead = 6;  // the name length (16 bits) and the data size (32 bits)

// The clipboard, open for the life of the object when Open succeeds.
class OpenClipboardScope {
public:
    // The result is kept so that the destructor closes only a clipboard that this object opened.
    bool Open(HWND owner) { return open_ = OpenClipboard(owner) != FALSE; }
    ~OpenClipboardScope() {
        if (open_) CloseClipboard();
    }

private:
    bool open_ = false;
};

// A record's parts found in a block, its lengths checked against the block's real size.
struct Record {
    // Points into the block without a terminator, so it is usable only with nameLength and while
    // the block stays locked.
    const BYTE* name;
    WORD nameLength;
    const BYTE* data;
    DWORD dataSize;
};

bool ReadRecord(const BYTE* block, size_t blockSize, Record* record) {
    if (blockSize < kRecordHead) return false;
    std::memcpy(&record->nameLength, block, sizeof record->nameLength);
    // The size field lies behind the name, so its place must be checked before it is read: with a
    // name of 3 bytes it ends at 2 + 3 + 4 = 9, and a block of 8 bytes is refused.
    if (size_t(2) + record->nameLength + 4 > blockSize) return false;
    record->name = block + 2;
    // Copied bytewise because an odd name length puts this field at an odd offset.
    std::memcpy(&record->dataSize, block + 2 + record->nameLength, sizeof record->dataSize);
    // Only an upper bound is tested, since GlobalSize may report more bytes than were asked for at
    // allocation.
    if (kRecordHead + record->nameLength + size_t(record->dataSize) > blockSize) return false;
    record->data = block + kRecordHead + record->nameLength;
    return true;
}

}  // namespace

int gwtexttoclipboard(HWND owner, HGLOBAL text) {
    OpenClipboardScope clipboard;
    if (!clipboard.Open(owner) || !EmptyClipboard()) {
        GlobalFree(text);
        return -1;
    }
    SetClipboardData(CF_TEXT, text);
    return 0;
}

char* gwtextfromclipboard(HWND owner) {
    if (!IsClipboardFormatAvailable(CF_TEXT)) return nullptr;
    OpenClipboardScope clipboard;
    if (!clipboard.Open(owner)) return nullptr;
    HANDLE handle = GetClipboardData(CF_TEXT);
    const SIZE_T size = handle ? GlobalSize(handle) : 0;
    const char* text = handle ? static_cast<const char*>(GlobalLock(handle)) : nullptr;
    if (!text) return nullptr;
    // The search stops at the block's size, so a text without a terminator is not read past its
    // end.
    const size_t length = strnlen(text, size);
    char* copy = nullptr;
    // The extra bytes leave room for the terminator even when the text fills the whole block; an
    // empty text allocates nothing and gives null.
    if (length > 0 && (copy = static_cast<char*>(gwGmalloc(static_cast<unsigned>(size + 2), 0)))) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    GlobalUnlock(handle);
    return copy;
}

int gwtextfiletoclipboard(HWND owner, const char* fileName) {
    HANDLE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -2;
    const DWORD length = GetFileSize(file, nullptr);
    if (length == INVALID_FILE_SIZE) {
        CloseHandle(file);
        return -2;
    }
    if (length == 0) {
        CloseHandle(file);
        return -3;
    }
    // The four spare zero bytes terminate the text, as the file itself need not: 10 bytes of file
    // give a block of 14.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T(length) + 4);
    if (!block) {
        CloseHandle(file);
        return -4;
    }
    void* bytes = GlobalLock(block);
    DWORD read = 0;
    // A short read counts as failure, so a partly read file never reaches the clipboard.
    const BOOL ok = bytes && ReadFile(file, bytes, length, &read, nullptr) && read == length;
    GlobalUnlock(block);
    CloseHandle(file);
    if (!ok) {
        GlobalFree(block);
        return -2;
    }
    return gwtexttoclipboard(owner, block);
}

int gwclip_has_data(const char* formatName) {
    const UINT format = formatName ? RegisterClipboardFormatA(formatName) : 0;
    return format && IsClipboardFormatAvailable(format) ? 1 : 0;
}

int gwclip_copy(HWND owner, const char* formatName, const char* name, const void* data, int size, int empty) {
    const UINT format = formatName ? RegisterClipboardFormatA(formatName) : 0;
    if (!format) return -1;
    // The limit keeps the length within the 16-bit field, so the cast below loses nothing.
    const size_t nameLength = name ? strnlen(name, 0xFFFF) : 0;
    const DWORD dataSize = data && size > 0 ? static_cast<DWORD>(size) : 0;
    // For the name "abc" and 10 bytes of data this asks for 19 bytes: length at 0, name at 2, data
    // size at 5, data at 9.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, nameLength + dataSize + kRecordHead);
    BYTE* record = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    if (!record) {
        if (block) GlobalFree(block);
        return -2;
    }
    const WORD storedLength = static_cast<WORD>(nameLength);
    std::memcpy(record, &storedLength, 2);
    if (nameLength) std::memcpy(record + 2, name, nameLength);
    std::memcpy(record + 2 + nameLength, &dataSize, 4);
    if (dataSize) std::memcpy(record + kRecordHead + nameLength, data, dataSize);
    GlobalUnlock(block);
    OpenClipboardScope clipboard;
    if (!clipboard.Open(owner) || (empty && !EmptyClipboard())) {
        GlobalFree(block);
        return -3;
    }
    SetClipboardData(format, block);
    return 0;
}

void* gwclip_paste(HWND owner, const char* formatName, char* nameBuf, int nameSize, int* size) {
    // Both outputs are cleared before the first early return, so a failure leaves no stale values;
    // the zeros also terminate the name copied in below.
    if (nameBuf && nameSize > 0) std::memset(nameBuf, 0, static_cast<size_t>(nameSize));
    if (size) *size = 0;
    const UINT format = formatName ? RegisterClipboardFormatA(formatName) : 0;
    if (!format || !IsClipboardFormatAvailable(format)) return nullptr;
    OpenClipboardScope clipboard;
    if (!clipboard.Open(owner)) return nullptr;
    HANDLE handle = GetClipboardData(format);
    const SIZE_T blockSize = handle ? GlobalSize(handle) : 0;
    const BYTE* block = handle ? static_cast<const BYTE*>(GlobalLock(handle)) : nullptr;
    if (!block) return nullptr;
    Record record;
    if (!ReadRecord(block, blockSize, &record)) {
        GlobalUnlock(handle);
        if (blockSize >= kRecordHead)
            PDEBUG_REPORT(Error, PDebug::FormatOutputString(
                                     "PGwClip: gwclip_paste(): damaged record of format %s (%lu bytes)", formatName,
                                     static_cast<unsigned long>(blockSize)));
        return nullptr;
    }
    if (nameBuf && nameSize > 0) {
        const size_t kept = std::min<size_t>(record.nameLength, static_cast<size_t>(nameSize - 1));
        std::memcpy(nameBuf, record.name, kept);
    }
    if (size) *size = static_cast<int>(record.dataSize);
    void* copy = nullptr;
    if (record.dataSize >= 1 && (copy = gwGmalloc(record.dataSize, 0))) std::memcpy(copy, record.data, record.dataSize);
    GlobalUnlock(handle);
    return copy;
}
