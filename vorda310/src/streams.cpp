// Object streams: a flat copy of a data file ("VORDAOSTREAM", version 300, the ID scheme and
// page size, then chunks: user types, records in key order with their attachments, an end
// chunk), written to a file or a memory buffer and read into an open file or a new virtual
// file. Streams are outside input: every chunk length is checked against what is left.
#include "engine.h"

#include <cstring>

namespace vorda {
namespace {

const char kSignature[12] = {'V', 'O', 'R', 'D', 'A', 'O', 'S', 'T', 'R', 'E', 'A', 'M'};
const uint16_t kStreamVersion = 300;
const int kHeaderSize = 32;
const int kStreamAttempts = 5;
enum { kChunkUserTypes = 11, kChunkRecord = 12, kChunkAttachment = 13, kChunkEnd = 9999 };

// A stream in transit: a disk file, or a memory block with its size and position.
struct Stream {
    HANDLE file = INVALID_HANDLE_VALUE;
    uint8_t* memory = nullptr;  // written streams: engine memory that grows
    const uint8_t* input = nullptr;
    uint32_t size = 0, position = 0, capacity = 0;
    const char* name = "";

    // 0, or -1 / -2 shown.
    int16_t Write(const void* data, uint32_t bytes) {
        if (file != INVALID_HANDLE_VALUE) {
            DWORD put = 0;
            if (!WriteFile(file, data, bytes, &put, nullptr) || put != bytes) return ShowError(VDERR_IO, name);
            return 0;
        }
        if (size + bytes > capacity) {
            const uint32_t grown = std::max<uint32_t>(size + bytes, capacity * 2 + 256);
            void* block = Reallocate(memory, grown);
            if (!block) return ShowError(VDERR_MEMORY);
            memory = static_cast<uint8_t*>(block);
            capacity = grown;
        }
        std::memcpy(memory + size, data, bytes);
        size += bytes;
        return 0;
    }
    int16_t WriteChunk(int16_t kind, const void* data, uint32_t bytes) {
        uint8_t head[6];
        PutU16(head, static_cast<uint16_t>(kind));
        PutU32(head + 2, bytes);
        int16_t result = Write(head, 6);
        return result == 0 && bytes ? Write(data, bytes) : result;
    }
    // Bytes left to read (a file's from its size).
    uint32_t Left() const {
        if (file == INVALID_HANDLE_VALUE) return size - position;
        const uint32_t total = DiskFileSize(file);
        return total > position ? total - position : 0;
    }
    // 0, or -1 (file) / -32 (memory) shown when the stream ends first.
    int16_t Read(void* data, uint32_t bytes) {
        if (bytes > Left()) return ShowError(file == INVALID_HANDLE_VALUE ? VDERR_STREAMOVERFLOW : VDERR_IO, name);
        if (file == INVALID_HANDLE_VALUE) {
            std::memcpy(data, input + position, bytes);
        } else if (!ReadAt(file, position, data, bytes)) {
            return ShowError(VDERR_IO, name);
        }
        position += bytes;
        return 0;
    }
    int16_t ReadHead(int16_t* kind, uint32_t* length) {
        uint8_t head[6];
        int16_t result = Read(head, 6);
        *kind = GetI16(head);
        *length = GetU32(head + 2);
        return result;
    }
};

struct StreamHeader {
    uint32_t updateVersion;
    uint16_t pageSize;
    int16_t keyField;
    uint16_t idMode, ownerLength, memberLength;
};

int16_t WriteStream(vdfileblock* fb, Stream& out) {
    bool openedHere;
    int16_t result = BeginOperation(fb, false, &openedHere);
    if (result < 0) return result;
    uint8_t head[kHeaderSize] = {};
    std::memcpy(head, kSignature, 12);
    PutU16(head + 12, kStreamVersion);
    PutU32(head + 14, fb->header.updateVersion);
    PutU16(head + 18, fb->pageSize);
    PutU16(head + 20, static_cast<uint16_t>(fb->header.keyField));
    PutU16(head + 22, static_cast<uint16_t>(fb->idMode));
    PutU16(head + 24, static_cast<uint16_t>(fb->ownerLength));
    PutU16(head + 26, static_cast<uint16_t>(fb->memberLength));
    result = out.Write(head, kHeaderSize);
    const vdd_block* dict = FindDictBlock(fb->dictionary);
    if (result == 0 && dict && dict->userTypeCount > 0)
        result = out.WriteChunk(kChunkUserTypes, dict->userTypes, dict->userTypeCount * sizeof(vdd_usertype));
    for (vdrecord rec = result == 0 ? FirstRecord(fb) : nullptr; rec; rec = NextRecord(fb)) {
        int32_t length = 0;
        void* ahm = ReadRecord(fb, kReadExact, rec + fb->keyOffset, true, kReadAttachment, &length);
        result = out.WriteChunk(kChunkRecord, rec, GetU16(rec));
        if (result == 0 && ahm) result = out.WriteChunk(kChunkAttachment, ahm, static_cast<uint32_t>(length));
        if (ahm) {
            vdreleaseahm(ahm);
        }
        vdreleaserec(rec);
        if (result < 0) break;
    }
    if (result == 0) result = out.WriteChunk(kChunkEnd, nullptr, 0);
    EndOperation(fb, openedHere, false);
    return result;
}

// Reads and checks the 32-byte header: 0, -3 or -29 shown, or the read error.
int16_t ReadHeader(Stream& in, StreamHeader* h) {
    uint8_t head[kHeaderSize];
    int16_t result = in.Read(head, kHeaderSize);
    if (result < 0) return result;
    if (std::memcmp(head, kSignature, 12) != 0) return ShowError(VDERR_NOTVORDA, in.name);
    if (GetU16(head + 12) != kStreamVersion) return ShowError(VDERR_FORMAT, in.name);
    h->updateVersion = GetU32(head + 14);
    h->pageSize = GetU16(head + 18);
    h->keyField = GetI16(head + 20);
    h->idMode = GetU16(head + 22);
    h->ownerLength = GetU16(head + 24);
    h->memberLength = GetU16(head + 26);
    return 0;
}

// Reads `length` bytes of a chunk into a new engine buffer: the buffer, or NULL with *error.
uint8_t* ReadBlock(Stream& in, uint32_t length, int16_t* error) {
    *error = 0;
    if (length > in.Left()) {  // never allocate or read past what the stream holds
        *error = ShowError(in.file == INVALID_HANDLE_VALUE ? VDERR_STREAMOVERFLOW : VDERR_IO, in.name);
        return nullptr;
    }
    uint8_t* block = static_cast<uint8_t*>(Allocate(length));
    if (!block) {
        *error = ShowError(VDERR_MEMORY);
        return nullptr;
    }
    *error = in.Read(block, length);
    if (*error < 0) {
        Free(block);
        return nullptr;
    }
    return block;
}

// Loads the chunks into the open file `fb` (registering user types when asked). 0, the read
// error (-1 file, -32 memory), -2, -28, or the error of a save (shown with the stream's name).
int16_t LoadChunks(vdfileblock* fb, Stream& in, bool registerTypes) {
    int16_t kind;
    uint32_t length;
    int16_t error = in.ReadHead(&kind, &length);
    if (error < 0) return error;
    if (kind == kChunkUserTypes) {
        uint8_t* pairs = ReadBlock(in, length, &error);
        if (error < 0) return error;
        for (uint32_t i = 0; registerTypes && i + 4 <= length && error == 0; i += 4)
            error = RegisterType(FindDictBlock(fb->dictionary), GetU16(pairs + i), GetU16(pairs + i + 2));
        Free(pairs);
        if (error < 0) return error;
        if ((error = in.ReadHead(&kind, &length)) < 0) return error;
    }
    const int e = IdAreaEnd(fb);
    for (;;) {
        if (kind == kChunkEnd) return 0;
        if (kind != kChunkRecord || length < 1) {  // an empty record chunk or one of another kind
            Free(length ? ReadBlock(in, length, &error) : nullptr);
            if (error < 0 || (error = in.ReadHead(&kind, &length)) < 0) return error;
            continue;
        }
        const uint32_t recordLength = length;
        uint8_t* rec = ReadBlock(in, length, &error);
        if (!rec) return error;
        uint8_t* ahm = nullptr;
        uint32_t ahmLength = 0;
        error = in.ReadHead(&kind, &length);
        if (error == 0 && kind == kChunkAttachment && length >= 1) {
            ahmLength = length;
            ahm = ReadBlock(in, length, &error);
            if (ahm) error = in.ReadHead(&kind, &length);
        }
        // The record's own length must be the chunk's, or the save would read past the buffer;
        // a chunk shorter than the ID area is refused before its length field is read.
        if (error == 0 && (static_cast<int>(recordLength) < e || GetU16(rec) != recordLength))
            error = ShowError(VDERR_RECSIZE, in.name);
        if (error == 0) {
            error = SaveRecord(fb, rec, ahm, static_cast<int32_t>(ahmLength));
            if (error < 0) ShowError(error, in.name);
        }
        Free(rec);
        Free(ahm);
        if (error < 0) return error;
    }
}

// Opens a stream file for reading (5 attempts): 0, or -1 shown.
int16_t OpenStreamFile(Stream& in, const char* name) {
    in.name = name;
    in.file = OpenWithRetry(name, false, kStreamAttempts);
    return in.file == INVALID_HANDLE_VALUE ? ShowError(VDERR_IO, name) : 0;
}

// A new virtual file holding the stream's records: its handle, or an error.
int16_t ReadIntoVirtual(Stream& in) {
    StreamHeader h;
    const int16_t read = ReadHeader(in, &h);
    if (read < 0) return read;
    const vdd_databasehandle db =
        vdd_createdatabase("*.*", static_cast<int16_t>(h.pageSize), h.keyField, static_cast<int16_t>(h.idMode),
                           static_cast<int16_t>(h.ownerLength), static_cast<int16_t>(h.memberLength), 0);
    if (db < 0) return VDERR_MEMORY;
    const int16_t fh = MakeFileBlock(db, nullptr, 2, true);
    if (fh < 0) {
        vdd_releasedatabase(db);
        return fh;
    }
    vdfileblock* fb = FindFileBlock(fh);
    if (CreateDataFile(fb) < 0) {
        ReleaseFileBlock(fh, false);
        return VDERR_IO;
    }
    fb->header.updateVersion = h.updateVersion;
    const int16_t loaded = LoadChunks(fb, in, true);
    if (loaded < 0) {
        ReleaseFileBlock(fh, false);
        return loaded;
    }
    return fh;
}

}  // namespace
}  // namespace vorda

using namespace vorda;

VDAPI int16_t vdwritestream(vdfilehandle fh, const char* streamName) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    if (!streamName) return ShowError(VDERR_IO);
    DeleteFileA(streamName);
    Stream out;
    out.name = streamName;
    out.file = CreateFileA(streamName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out.file == INVALID_HANDLE_VALUE) return ShowError(VDERR_IO, streamName);
    int16_t result = WriteStream(fb, out);
    CloseHandle(out.file);
    if (result < 0) DeleteFileA(streamName);
    return result < 0 ? result : 0;
}

VDAPI void* vdcreatestreambuf(vdfilehandle fh, int32_t* length) {
    if (length) *length = 0;
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return nullptr;
    Stream out;
    if (WriteStream(fb, out) < 0) {  // a stream cut short is no stream: nothing is handed out
        Free(out.memory);
        return nullptr;
    }
    if (length) *length = static_cast<int32_t>(out.size);
    return out.memory;
}

VDAPI int16_t vdreleasestreambuf(void* buffer) {
    Free(buffer);
    return 0;
}

VDAPI int16_t vdreadstreamto(vdfilehandle fh, const char* streamName) {
    vdfileblock* fb = FileBlock(fh);
    if (!fb) return VDERR_FILEHANDLE;
    if (!streamName) return ShowError(VDERR_IO);
    Stream in;
    if (OpenStreamFile(in, streamName) < 0) return VDERR_IO;
    bool openedHere;
    int16_t result = BeginOperation(fb, true, &openedHere);
    if (result < 0) {
        CloseHandle(in.file);
        return result;
    }
    StreamHeader h;
    result = ReadHeader(in, &h);
    if (result == 0 && (h.pageSize != fb->pageSize || h.keyField != fb->header.keyField || h.idMode != fb->idMode ||
                        h.ownerLength != fb->ownerLength || h.memberLength != fb->memberLength))
        result = ShowError(VDERR_STRUCTURE, streamName);
    if (result == 0) result = LoadChunks(fb, in, false);
    EndOperation(fb, openedHere, true);
    CloseHandle(in.file);
    return result;
}

VDAPI vdfilehandle vdreadstream(const char* streamName) {
    if (!streamName) return ShowError(VDERR_IO);
    Stream in;
    if (OpenStreamFile(in, streamName) < 0) return VDERR_IO;
    in.name = "";  // messages of a stream read into a virtual file name no file
    const int16_t fh = ReadIntoVirtual(in);
    CloseHandle(in.file);
    return fh;
}

VDAPI vdfilehandle vdreadstreambuf(const void* buffer, int32_t length) {
    if (!buffer || length < 0) return ShowError(VDERR_STREAMOVERFLOW);
    Stream in;
    in.input = static_cast<const uint8_t*>(buffer);
    in.size = static_cast<uint32_t>(length);
    return ReadIntoVirtual(in);
}
