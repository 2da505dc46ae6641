// Metafile objects (the bytes of a finished enhanced or Windows metafile) and the records that
// create drawing objects inside metafiles.
#pragma once

#include "gdi32/gdi32_internal.h"

namespace winport {
namespace gdi32 {

struct EnhMetaFile : Object {
    EnhMetaFile() : Object(Kind::EnhMetaFile) {}
    std::vector<BYTE> bytes;
};

struct MetaFile : Object {
    MetaFile() : Object(Kind::MetaFile) {}
    std::vector<BYTE> bytes;
};

HENHMETAFILE MakeEnhMetaFile(std::vector<BYTE> bytes);
HMETAFILE MakeMetaFile(std::vector<BYTE> bytes);
// Whether the bytes are a whole, well-formed enhanced metafile.
bool ValidEnhMetaFile(const BYTE* data, size_t size);
bool ValidMetaFile(const BYTE* data, size_t size);

// The body of the record that creates the object (after its slot number, already in body);
// returns the record type, or 0 when the object cannot be recorded.
DWORD EmfCreateRecord(const Object& o, std::vector<BYTE>& body);
WORD WmfCreateRecord(const Object& o, std::vector<WORD>& params);

// Plays a picture record's pixels into a DC (blt.cpp).
BOOL BlitSurface(DC& dst, int x, int y, int w, int h, cairo_surface_t* s, int sx, int sy, int sw, int sh, DWORD rop);

void AddRecorder(DC* dc);
void RemoveRecorder(DC* dc);
bool WriteFileAtomically(const std::string& path, const std::vector<BYTE>& data);
bool ReadWholeFile(const char* path, std::vector<BYTE>* data);

}  // namespace gdi32
}  // namespace winport
