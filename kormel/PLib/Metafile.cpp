// Loading metafile pictures: an enhanced metafile is taken as it is; a Windows metafile is
// converted, a placeable one with the extent of its bounding box.
#include "PLib/Metafile.h"

#include "PLib/MemoryTrack.h"
#include "PLib/StorageIO.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// The 22-byte header some Windows metafile files begin with.
#pragma pack(push, 1)
struct PlaceableHeader {
    uint32_t Key;
    uint16_t Handle;
    int16_t Left, Top, Right, Bottom;
    uint16_t UnitsPerInch;
    uint32_t Reserved;
    uint16_t Checksum;
};
#pragma pack(pop)
// Unpacked, four-byte alignment would pad the struct to 24 bytes, and FromBlock would skip two
// bytes of the metafile itself.
static_assert(sizeof(PlaceableHeader) == 22, "placeable metafile header");

const uint32_t kPlaceableKey = 0x9AC6CDD7;

HENHMETAFILE FromBlock(const BYTE* data, UINT size) {
    // Windows metafile bytes make this call fail, which is what leads on to the conversion below.
    if (HENHMETAFILE enhanced = SetEnhMetaFileBits(size, data)) return enhanced;
    METAFILEPICT picture{MM_ANISOTROPIC, 0, 0, nullptr};
    PlaceableHeader header{};
    // A block shorter than the header leaves it zeroed, so the key test below cannot match.
    if (size >= sizeof header) memcpy(&header, data, sizeof header);
    if (size > sizeof header && header.Key == kPlaceableKey) {
        // The subtraction is done in int, so Left -32768 and Right 32767 give 65535 without
        // overflow.
        picture.xExt = header.Right - header.Left;
        picture.yExt = header.Bottom - header.Top;
        data += sizeof header;
        size -= (UINT)sizeof header;
    }
    HDC screen = GetDC(nullptr);
    HENHMETAFILE converted = SetWinMetaFileBits(size, data, screen, &picture);
    if (screen) ReleaseDC(nullptr, screen);
    return converted;
}

}  // namespace

HENHMETAFILE LoadMetafileEnh(StorageIO* stream) {
    // A null stream counts as size -1 and leaves by the same exit as an empty one.
    LONG size = stream ? stream->Size() : -1;
    if (size <= 0) return nullptr;
    BYTE* block = static_cast<BYTE*>(MT_Alloc((DWORD)size, __FILE__, __LINE__));
    if (!block) return nullptr;
    // A short read yields null; a finished metafile keeps its own copy of the bytes, so the block
    // can be freed.
    HENHMETAFILE result = stream->GetData(block, (DWORD)size) == size ? FromBlock(block, (UINT)size) : nullptr;
    MT_Free(block, __FILE__, __LINE__);
    return result;
}

HENHMETAFILE LoadMetafileEnh(const char* fileName) {
    std::unique_ptr<StorageIO> stream(StorageIO::Get(STORAGE_IO_MEMORY));
    if (!fileName || !stream || stream->Open(fileName, STORAGE_IO_READ) != 0) return nullptr;
    HENHMETAFILE result = LoadMetafileEnh(stream.get());
    stream->Close();
    return result;
}
