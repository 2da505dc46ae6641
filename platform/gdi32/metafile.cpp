// Metafiles as objects: their bytes in and out (GetEnhMetaFileBits, SetEnhMetaFileBits and the
// Windows metafile counterparts), files (GetEnhMetaFile, CopyEnhMetaFile ...), the header, and
// the records that create pens, brushes, fonts and palettes inside a metafile.
#include "gdi32/gdi32_internal.h"
#include "gdi32/metafile_object.h"

#include <winport.h>

#include <cstring>
#include <fstream>

namespace winport {
namespace gdi32 {

namespace {

// Keeps finished metafiles as plain byte vectors behind table handles and converts between those
// bytes, caller buffers and disk files. Bytes that come from a caller or a file pass
// ValidEnhMetaFile or ValidMetaFile before an object is made; MakeEnhMetaFile and MakeMetaFile
// store what they get without checking it. Later code leans on that, for instance when it reads
// the header length straight from offset 4. The two create-record functions turn a drawing object
// into record parameters, as bytes for enhanced metafiles and as 16-bit words for Windows ones.
DWORD Get32(const BYTE* p) { return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24; }
void Put32(std::vector<BYTE>& v, DWORD x) {
    for (int i = 0; i < 4; ++i) v.push_back((BYTE)(x >> (8 * i)));
}

}  // namespace

HENHMETAFILE MakeEnhMetaFile(std::vector<BYTE> bytes) {
    auto m = std::make_shared<EnhMetaFile>();
    m->bytes = std::move(bytes);
    return (HENHMETAFILE)Register(m);
}

HMETAFILE MakeMetaFile(std::vector<BYTE> bytes) {
    auto m = std::make_shared<MetaFile>();
    m->bytes = std::move(bytes);
    return (HMETAFILE)Register(m);
}

// Walks the record chain from the end of the header to EMR_EOF. On success the header length at
// offset 4 and the total at offset 48 both lie within size, which the callers use to cut the data.
// The total may be smaller than size; what follows it is not looked at.
bool ValidEnhMetaFile(const BYTE* data, size_t size) {
    if (!data || size < 88) return false;
    if (Get32(data) != EMR_HEADER || Get32(data + 40) != ENHMETA_SIGNATURE) return false;
    DWORD headerSize = Get32(data + 4), bytes = Get32(data + 48);
    if (headerSize < 88 || headerSize > size || bytes > size || bytes < headerSize) return false;
    size_t at = headerSize;
    while (at + 8 <= bytes) {
        DWORD type = Get32(data + at), len = Get32(data + at + 4);
        // The loop condition keeps bytes - at from wrapping below zero. A length under 8 could not
        // cover the record's own type and length, and 0 would never advance. With at = 88 and
        // bytes = 108, a record of 20 fits and one of 24 is refused.
        if (len < 8 || len % 4 || len > bytes - at) return false;
        at += len;
        if (type == EMR_EOF) return true;
    }
    return false;
}

bool ValidMetaFile(const BYTE* data, size_t size) {
    if (!data || size < sizeof(METAHEADER)) return false;
    METAHEADER h;
    memcpy(&h, data, sizeof h);
    if ((h.mtType != 1 && h.mtType != 2) || h.mtHeaderSize != 9) return false;
    // The header size counts 16-bit words, so the 9 required above are these 18 bytes.
    size_t at = 18;
    while (at + 6 <= size) {
        DWORD words = Get32(data + at);
        WORD fn = (WORD)(data[at + 4] | data[at + 5] << 8);
        // The length is in words and includes its own two words and the function word, hence at
        // least 3. Halving the remaining bytes instead of doubling words avoids 32-bit overflow:
        // with 20 bytes left, 10 words is the limit.
        if (words < 3 || words > (size - at) / 2) return false;
        at += (size_t)words * 2;
        if (fn == META_EOF) return true;
    }
    return false;
}

// An empty file counts as read and gives an empty vector; the validators then turn it down by
// size.
bool ReadWholeFile(const char* path, std::vector<BYTE>* data) {
    if (!path) return false;
    std::ifstream in(winport::NativePath(path), std::ios::binary);
    if (!in) return false;
    data->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Appends to b, so that a slot number already there stays in front. For other kinds it returns 0
// and leaves b as it was.
DWORD EmfCreateRecord(const Object& o, std::vector<BYTE>& b) {
    switch (o.kind) {
    case Kind::Pen: {
        const Pen& p = static_cast<const Pen&>(o);
        Put32(b, p.style & (PS_STYLE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK));
        Put32(b, (DWORD)p.width);
        // The width is stored as a point, of which this is the unused y.
        Put32(b, 0);
        Put32(b, p.color);
        return EMR_CREATEPEN;
    }
    case Kind::Brush: {
        const Brush& br = static_cast<const Brush&>(o);
        // Any style but hatched and null is recorded as a solid brush of the object's colour.
        UINT style = br.style == BS_HATCHED || br.style == BS_NULL ? br.style : BS_SOLID;
        Put32(b, style);
        Put32(b, br.color);
        Put32(b, (DWORD)br.hatch);
        return EMR_CREATEBRUSHINDIRECT;
    }
    case Kind::Font: {
        const Font& f = static_cast<const Font&>(o);
        LOGFONTW w;
        // LOGFONTA and LOGFONTW have the same layout up to the face name, so one copy takes all
        // the fields before it.
        memcpy(&w, &f.lf, offsetof(LOGFONTA, lfFaceName));
        memset(w.lfFaceName, 0, sizeof w.lfFaceName);
        // Widens byte by byte without a code page. The BYTE cast stops sign extension, so 0xE9
        // becomes 0x00E9, and stopping one short keeps the terminator from the memset.
        for (int i = 0; i < LF_FACESIZE - 1 && f.lf.lfFaceName[i]; ++i) w.lfFaceName[i] = (BYTE)f.lf.lfFaceName[i];
        const BYTE* p = reinterpret_cast<const BYTE*>(&w);
        b.insert(b.end(), p, p + sizeof w);
        return EMR_EXTCREATEFONTINDIRECTW;
    }
    case Kind::Palette: {
        const Palette& pal = static_cast<const Palette&>(o);
        std::lock_guard<ObjectLock> held(pal.lock);  // SetPaletteEntries may change it meanwhile
        // The version is in the low word and the count in the high one: 20 entries give
        // 0x00140300.
        Put32(b, 0x300 | (DWORD)pal.entries.size() << 16);
        for (const PALETTEENTRY& e : pal.entries) Put32(b, (DWORD)e.peRed | e.peGreen << 8 | e.peBlue << 16 | e.peFlags << 24);
        return EMR_CREATEPALETTE;
    }
    default:
        return 0;
    }
}

// Assigns to p instead of appending, so earlier contents are lost, except for unsupported kinds,
// where p stays as it is and 0 is returned.
WORD WmfCreateRecord(const Object& o, std::vector<WORD>& p) {
    switch (o.kind) {
    case Kind::Pen: {
        const Pen& pen = static_cast<const Pen&>(o);
        // The colour goes out as two words, low one first: 0x00CC8844 becomes 0x8844, 0x00CC.
        p = {(WORD)(pen.style & 0xFFFF), (WORD)pen.width, 0, (WORD)(pen.color & 0xFFFF), (WORD)(pen.color >> 16)};
        return META_CREATEPENINDIRECT;
    }
    case Kind::Brush: {
        const Brush& br = static_cast<const Brush&>(o);
        UINT style = br.style == BS_HATCHED || br.style == BS_NULL ? br.style : BS_SOLID;
        p = {(WORD)style, (WORD)(br.color & 0xFFFF), (WORD)(br.color >> 16), (WORD)br.hatch};
        return META_CREATEBRUSHINDIRECT;
    }
    case Kind::Font: {
        const LOGFONTA& lf = static_cast<const Font&>(o).lf;
        // Heights and widths may be negative and keep their sign in 16 bits: -11 becomes 0xFFF5.
        // Byte fields share a word in pairs, the first in the low half.
        p = {(WORD)(SHORT)lf.lfHeight, (WORD)(SHORT)lf.lfWidth, (WORD)(SHORT)lf.lfEscapement,
             (WORD)(SHORT)lf.lfOrientation, (WORD)(SHORT)lf.lfWeight,
             (WORD)(lf.lfItalic | lf.lfUnderline << 8), (WORD)(lf.lfStrikeOut | lf.lfCharSet << 8),
             (WORD)(lf.lfOutPrecision | lf.lfClipPrecision << 8), (WORD)(lf.lfQuality | lf.lfPitchAndFamily << 8)};
        for (int i = 0; i < LF_FACESIZE; i += 2)
            p.push_back((WORD)((BYTE)lf.lfFaceName[i] | (BYTE)lf.lfFaceName[i + 1] << 8));
        return META_CREATEFONTINDIRECT;
    }
    case Kind::Palette: {
        const Palette& pal = static_cast<const Palette&>(o);
        std::lock_guard<ObjectLock> held(pal.lock);  // SetPaletteEntries may change it meanwhile
        p = {0x300, (WORD)pal.entries.size()};
        for (const PALETTEENTRY& e : pal.entries) {
            p.push_back((WORD)(e.peRed | e.peGreen << 8));
            p.push_back((WORD)(e.peBlue | e.peFlags << 8));
        }
        return META_CREATEPALETTE;
    }
    default:
        return 0;
    }
}

}  // namespace gdi32
}  // namespace winport

using namespace winport::gdi32;

// The returned shared_ptr keeps the bytes alive for the caller even if another thread deletes the
// handle meanwhile.
static std::shared_ptr<EnhMetaFile> GetEmf(HENHMETAFILE h) { return LookupAs<EnhMetaFile>(h, Kind::EnhMetaFile); }
static std::shared_ptr<MetaFile> GetWmf(HMETAFILE h) { return LookupAs<MetaFile>(h, Kind::MetaFile); }

UINT GetEnhMetaFileBits(HENHMETAFILE h, UINT size, LPBYTE buffer) {
    auto m = GetEmf(h);
    if (!m) return 0;
    if (!buffer) return (UINT)m->bytes.size();
    // All or nothing: a buffer that is too small gets no partial copy.
    if (size < m->bytes.size()) return 0;
    memcpy(buffer, m->bytes.data(), m->bytes.size());
    return (UINT)m->bytes.size();
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
    if (!ValidEnhMetaFile(data, size)) return nullptr;
    // Only the total declared at offset 48 is kept, so trailing bytes are dropped.
    return MakeEnhMetaFile(std::vector<BYTE>(data, data + Get32(data + 48)));
}

UINT GetEnhMetaFileHeader(HENHMETAFILE h, UINT size, LPENHMETAHEADER header) {
    auto m = GetEmf(h);
    if (!m) return 0;
    UINT n = std::min<UINT>(Get32(m->bytes.data() + 4), sizeof(ENHMETAHEADER));
    if (!header) return n;
    n = std::min(n, size);
    // Clears what the stored header may not cover: an 88-byte header read into a 108-byte
    // structure leaves the last 20 bytes zero.
    memset(header, 0, std::min<UINT>(size, sizeof(ENHMETAHEADER)));
    memcpy(header, m->bytes.data(), n);
    return n;
}

HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE h, LPCSTR file) {
    auto m = GetEmf(h);
    if (!m) return nullptr;
    // The file is written first, so a failed write leaves no new handle behind. Without a file
    // name the copy exists only in memory.
    if (file && !WriteFileAtomically(file, m->bytes)) return nullptr;
    return MakeEnhMetaFile(m->bytes);
}

HENHMETAFILE GetEnhMetaFileA(LPCSTR file) {
    std::vector<BYTE> data;
    if (!ReadWholeFile(file, &data) || !ValidEnhMetaFile(data.data(), data.size())) return nullptr;
    data.resize(Get32(data.data() + 48));
    return MakeEnhMetaFile(std::move(data));
}

BOOL DeleteEnhMetaFile(HENHMETAFILE h) {
    if (!GetEmf(h)) return FALSE;
    Unregister(h);
    return TRUE;
}

UINT GetMetaFileBitsEx(HMETAFILE h, UINT size, LPVOID buffer) {
    auto m = GetWmf(h);
    if (!m) return 0;
    if (!buffer) return (UINT)m->bytes.size();
    if (size < m->bytes.size()) return 0;
    memcpy(buffer, m->bytes.data(), m->bytes.size());
    return (UINT)m->bytes.size();
}

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data) {
    if (!ValidMetaFile(data, size)) return nullptr;
    // Unlike the enhanced case the whole buffer is kept, including anything after the META_EOF
    // record.
    return MakeMetaFile(std::vector<BYTE>(data, data + size));
}

HMETAFILE GetMetaFileA(LPCSTR file) {
    std::vector<BYTE> data;
    if (!ReadWholeFile(file, &data)) return nullptr;
    // A placeable header in front is skipped.
    if (data.size() >= 22 && Get32(data.data()) == PLACEABLE_METAFILE_KEY) data.erase(data.begin(), data.begin() + 22);
    // Checked after the placeable header is gone, because ValidMetaFile expects the METAHEADER at
    // offset 0.
    if (!ValidMetaFile(data.data(), data.size())) return nullptr;
    return MakeMetaFile(std::move(data));
}

HMETAFILE CopyMetaFileA(HMETAFILE h, LPCSTR file) {
    auto m = GetWmf(h);
    if (!m) return nullptr;
    if (file && !WriteFileAtomically(file, m->bytes)) return nullptr;
    return MakeMetaFile(m->bytes);
}

BOOL DeleteMetaFile(HMETAFILE h) {
    if (!GetWmf(h)) return FALSE;
    Unregister(h);
    return TRUE;
}
