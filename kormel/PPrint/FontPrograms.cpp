// The process's compressed font programs: a few recently embedded programs, found again by their
// bytes, each compressed by the first document that embeds it. Compressing a font program takes
// far longer than the rest of a text document, and the web link prints the same fonts from many
// threads, so the list is shared under a lock; the compression runs outside it.
#include "PPrint/FontPrograms-private.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

namespace {

// Regular, bold and italic faces of a document and a few more: enough for the printouts' fonts
// under every code page while bounding what the process keeps.
constexpr size_t kKept = 8;

std::mutex guard;
// Most recently used first.
std::vector<std::shared_ptr<const PackedFontProgram>> kept;

// The kept entry of these bytes, moved to the front; null when none. Under the lock.
std::shared_ptr<const PackedFontProgram> Find(const uint8_t* program, size_t size) {
    for (size_t i = 0; i < kept.size(); ++i) {
        const PackedFontProgram& entry = *kept[i];
        if (entry.Program.size() == size && memcmp(entry.Program.data(), program, size) == 0) {
            std::rotate(kept.begin(), kept.begin() + (long)i, kept.begin() + (long)i + 1);
            return kept.front();
        }
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<const PackedFontProgram> PackFontProgram(const uint8_t* program, size_t size) {
    try {
        {
            std::lock_guard<std::mutex> lock(guard);
            if (auto found = Find(program, size)) return found;
        }
        auto made = std::make_shared<PackedFontProgram>();
        made->Program.assign(program, program + size);
        uLongf packed = compressBound((uLong)size);
        made->Data.resize(packed);
        made->Compressed = compress(made->Data.data(), &packed, program, (uLong)size) == Z_OK;
        if (made->Compressed)
            made->Data.resize(packed);
        else
            made->Data = made->Program;
        made->Data.shrink_to_fit();
        std::lock_guard<std::mutex> lock(guard);
        // Another thread may have made the same meanwhile: one entry is kept.
        if (auto found = Find(program, size)) return found;
        kept.insert(kept.begin(), made);
        if (kept.size() > kKept) kept.pop_back();
        return made;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
