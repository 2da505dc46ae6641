// Dictionary files (".vdd", versions 11 and 12): loading into a dictionary block with the edit
// password check and the registration of user types, and saving as version 12.
#include "engine.h"

#include <winport.h>

#include <cstdio>
#include <cstring>

namespace vorda {
namespace {

// Reads exactly `bytes` at the current position; false on a short read.
bool ReadNext(HANDLE file, void* buffer, uint32_t bytes) {
    DWORD got = 0;
    return ReadFile(file, buffer, bytes, &got, nullptr) && got == bytes;
}

// A counted table of 26-byte definitions; false for a negative count or a short file.
bool ReadDefinitions(HANDLE file, int16_t* count, vdd_definition** table, bool* outOfMemory) {
    int16_t n;
    *outOfMemory = false;
    if (!ReadNext(file, &n, 2) || n < 0) return false;
    vdd_definition* defs = nullptr;
    if (n > 0) {
        defs = static_cast<vdd_definition*>(Allocate(n * sizeof(vdd_definition)));
        if (!defs) {
            *outOfMemory = true;
            return false;
        }
        if (!ReadNext(file, defs, n * sizeof(vdd_definition))) {
            Free(defs);
            return false;
        }
    }
    *count = n;
    *table = defs;
    return true;
}

// Registers the user types that the attribute definitions describe (flat types: byte 24 bytes;
// structured types: the sum of their members). False when a registration fails.
bool RegisterDefinedTypes(vdd_block* block, bool version11) {
    for (int i = 0; i < block->attCount; ++i) {
        vdd_definition& def = block->atts[i];
        if (vdd_getdatatype(def.att.id) < 1000) continue;
        if (version11) def.att.length = def.att.flag = 0;
        if (def.att.flag == 1) {
            if (RegisterType(block, static_cast<uint16_t>(def.att.id), def.att.length) < 0) return false;
            continue;
        }
        def.att.length = def.att.flag = 0;
        uint32_t size = 0;
        int j = i + 1;
        for (; j < block->attCount && block->atts[j].att.id < 999; ++j) {
            const vdd_definition& member = block->atts[j];
            size += member.att.id == VDTYPE_FIXTEXT ? member.att.length
                                                    : static_cast<uint16_t>(TypeSize(block, member.att.id));
        }
        if (RegisterType(block, static_cast<uint16_t>(def.att.id), static_cast<uint16_t>(size)) < 0) return false;
        i = j - 1;
    }
    return true;
}

}  // namespace

// Loads a dictionary file: the new handle, or -7 (shown), -1, -27, -2, or VDERR_PASSWORD for a
// wrong edit password (nothing shown). A damaged file (short, negative counts) gives -1 (shown).
int16_t LoadDictionary(const char* fileName, int16_t mode, const char* password) {
    if (!FileExists(fileName)) return ShowError(VDERR_NOTFOUND, fileName);
    HANDLE file = OpenWithRetry(fileName, false, 5);
    if (file == INVALID_HANDLE_VALUE) return VDERR_IO;

    int32_t version = 0;
    if (!ReadNext(file, &version, 4) || (version != VDD_VERSION11 && version != VDD_VERSION12)) {
        CloseHandle(file);
        ShowWarning(VDWARN_DICTVERSION, "Dictionary version not compatible!");
        return VDERR_IO;
    }
    vdd_block* block = NewDictBlock();
    int16_t handle = block ? AddDictBlock(block) : VDERR_MEMORY;
    if (handle < 0) {
        CloseHandle(file);
        FreeDictBlock(block);
        return VDERR_DBHANDLE;
    }
    std::snprintf(block->fileName, sizeof block->fileName, "%s", fileName);

    auto fail = [&](int16_t code, bool show) {
        CloseHandle(file);
        RemoveDictBlock(handle);
        FreeDictBlock(block);
        return show ? ShowError(code, fileName) : code;
    };

    uint8_t skip[32];
    if (version == VDD_VERSION11) {
        if (!ReadNext(file, &block->header, 28) || !ReadNext(file, skip, 32)) return fail(VDERR_IO, true);
        block->header.idMode = block->header.idType == VD_IDTYPE_NUMERIC ? 2 : 1;
    } else {
        if (!ReadNext(file, &block->header, 40) || !ReadNext(file, &block->updateVersion, 4) ||
            !ReadNext(file, skip, 16))
            return fail(VDERR_IO, true);
    }

    static const uint8_t kNoPassword[10] = {};
    if (mode == VDD_MODE_EDIT && std::memcmp(block->header.password, kNoPassword, 10) != 0) {
        uint8_t plain[10] = {}, scrambled[10];
        if (password) std::memcpy(plain, password, strnlen(password, sizeof plain));  // no NUL needed
        ScramblePassword(plain, scrambled);
        if (std::memcmp(scrambled, block->header.password, 10) != 0) return fail(VDERR_PASSWORD, false);
    }

    bool outOfMemory;
    if (!ReadDefinitions(file, &block->attCount, &block->atts, &outOfMemory))
        return fail(outOfMemory ? VDERR_MEMORY : VDERR_IO, true);
    if (mode == VDD_MODE_EDIT && !ReadDefinitions(file, &block->classCount, &block->classes, &outOfMemory))
        return fail(outOfMemory ? VDERR_MEMORY : VDERR_IO, true);
    CloseHandle(file);
    file = INVALID_HANDLE_VALUE;

    if (!RegisterDefinedTypes(block, version == VDD_VERSION11)) {
        RemoveDictBlock(handle);
        FreeDictBlock(block);
        return VDERR_IO;
    }
    if (mode == VDD_MODE_BINARY) {
        Free(block->atts);
        block->atts = nullptr;
        block->attCount = 0;
    }
    block->openMode = mode;
    return handle;
}

}  // namespace vorda

using namespace vorda;

VDAPI vdd_databasehandle vdd_opendatabase(const char* fileName, int16_t mode, const char* password) {
    if (!fileName) return ShowError(VDERR_NOTFOUND);
    return LoadDictionary(fileName, mode, password);
}

// Writes the dictionary as a version-12 file through the layer's safe replacement: a failed
// save leaves the old file as it was.
VDAPI int16_t vdd_savedatabase(vdd_databasehandle db, const char* fileName) {
    vdd_block* block = DictBlock(db);
    if (!block) return kDictionaryRefused;
    if (block->openMode == VDD_MODE_BINARY) {
        ShowWarning(VDWARN_DICTBINARY, "Cannot save VDD in binary mode!!");
        return kDictionaryRefused;
    }
    if (!fileName || std::strlen(fileName) > VD_MAXFILENAME) {
        ShowWarning(VDWARN_DICTIO, "IO-error !?!");
        return kDictionaryRefused;
    }
    winport::AtomicFile file(fileName);
    static const uint8_t kZero[16] = {};
    const int32_t version = VDD_VERSION12;
    const uint16_t trailer = 0;
    const bool ok = file.Write(&version, 4) && file.Write(&block->header, 40) &&
                    file.Write(&block->updateVersion, 4) && file.Write(kZero, 16) && file.Write(&block->attCount, 2) &&
                    file.Write(block->atts, block->attCount * sizeof(vdd_definition)) &&
                    file.Write(&block->classCount, 2) &&
                    file.Write(block->classes, block->classCount * sizeof(vdd_definition)) && file.Write(&trailer, 2);
    if (!ok || file.Commit() != 0) {
        ShowWarning(VDWARN_DICTIO, "IO-error !?!");
        return kDictionaryRefused;
    }
    return 0;
}
