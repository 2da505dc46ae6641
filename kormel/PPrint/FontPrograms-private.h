// The compressed TrueType programs that PDF documents embed, made once for the process: every
// document embedding the same program copies the bytes compressed for the first one.
#pragma once

#include <windef.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct PackedFontProgram {
    std::vector<uint8_t> Program;  // the program as read, to know it again
    std::vector<uint8_t> Data;     // the bytes to embed: compressed, or the program when that failed
    bool Compressed = false;
};

// The compressed form of the size bytes at program: the one kept for the same bytes, else made and
// kept (a font file changed since gives other bytes, so it is compressed anew). Safe to call from
// several threads at once; null when memory runs out.
ZEF_EXPORT std::shared_ptr<const PackedFontProgram> PackFontProgram(const uint8_t* program, size_t size);
