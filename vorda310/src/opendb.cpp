// Opening a data file with its dictionary: vdopendatabase (dictionary file found beside the data
// file, or built from the data file's own header; a missing file created) and vdd_initfile.
#include "engine.h"

#include <cstdio>
#include <cstring>

namespace vorda {
namespace {

// An in-memory dictionary "*.*" from the ID scheme and page size in page 0 of a data file.
int16_t DictionaryFromHeader(const char* fileName) {
    HANDLE file = OpenWithRetry(fileName, false, 5);
    if (file == INVALID_HANDLE_VALUE) return VDERR_IO;
    uint8_t page0[56];
    // The version is judged from two bytes before all 56 are asked for, so a short file of another
    // kind gives VDERR_NOTVORDA; VDERR_IO is returned when the read itself fails.
    const bool ok = ReadAt(file, 0, page0, 2);
    if (!ok || GetU16(page0) != VD_FILEVERSION) {
        CloseHandle(file);
        ShowError(VDERR_NOTVORDA, fileName);
        return ok ? VDERR_NOTVORDA : VDERR_IO;
    }
    if (!ReadAt(file, 0, page0, sizeof page0)) {
        CloseHandle(file);
        ShowError(VDERR_NOTVORDA, fileName);
        return VDERR_IO;
    }
    CloseHandle(file);
    const uint16_t pageSize = GetU16(page0 + 10);
    const uint16_t keyOffset = GetU16(page0 + 12);
    const int16_t idField = GetI16(page0 + 14);
    const int16_t owner = GetI16(page0 + VD_HDR_OWNERLEN);
    const int16_t member = GetI16(page0 + VD_HDR_MEMBERLEN);
    if (owner < 1 || member < 1) return ShowError(VDERR_NEEDSDICTIONARY, fileName);
    // The upper bound on the page size also keeps the cast to int16_t below from turning negative.
    if ((idField != VD_IDTYPE_NUMERIC && idField > VD_MAXIDLEN) || pageSize < 512 || pageSize > 32767)
        return ShowError(VDERR_DATAFILE, fileName);
    const int16_t idMode = keyOffset == 2 ? 1 : 2;
    return vdd_createdatabase("*.*", static_cast<int16_t>(pageSize), idField, idMode, owner, member, 0);
}

// For a dictionary whose handle no caller will receive. The block is looked up first, while the
// handle still leads to it.
void ReleaseDictionary(vdd_databasehandle db) {
    vdd_block* block = FindDictBlock(db);
    RemoveDictBlock(db);
    FreeDictBlock(block);
}

}  // namespace
}  // namespace vorda

using namespace vorda;

VDAPI vdfilehandle vdd_initfile(vdd_databasehandle db, const char* fileName, int16_t extraCachePages, int16_t) {
    if (!DictBlock(db)) return kDictionaryRefused;
    return MakeFileBlock(db, fileName, extraCachePages, false);
}

// Returns a file handle, or a negative error code. A missing file without `create` is refused
// before a dictionary is loaded, so that path has nothing to release.
VDAPI vdfilehandle vdopendatabase(const char* dictionaryName, const char* fileName, int16_t create) {
    const bool named = fileName && fileName[0];
    const bool exists = named && FileExists(fileName);
    if (!exists && !create) return ShowError(VDERR_NOTFOUND, named ? fileName : nullptr);

    int16_t db;
    if (!dictionaryName || !dictionaryName[0]) {
        // `create` does not help here: without a dictionary name the layout can come only from the
        // header of an existing file.
        if (!exists) return ShowError(VDERR_NOTFOUND, named ? fileName : nullptr);
        db = DictionaryFromHeader(fileName);
    } else if (FileExists(dictionaryName) || !named) {
        db = LoadDictionary(dictionaryName, VDD_MODE_BINARY, "");
    } else {
        char folder[VD_MAXFILENAME + 1];
        // Room for two names of VD_MAXFILENAME characters, the backslash and the terminating null;
        // snprintf cuts anything longer.
        char beside[2 * VD_MAXFILENAME + 2];
        FolderOf(fileName, folder);
        std::snprintf(beside, sizeof beside, "%s\\%s", folder, dictionaryName);
        if (!FileExists(beside)) return ShowError(VDERR_NOTFOUND, dictionaryName);
        db = LoadDictionary(beside, VDD_MODE_BINARY, "");
    }
    if (db < 0) return db;

    const int16_t fh = MakeFileBlock(db, named ? fileName : nullptr, 2, true);
    if (fh < 0) {
        ReleaseDictionary(db);
        return fh;
    }
    vdfileblock* fb = FindFileBlock(fh);
    // Also taken when no file name was given, since `exists` is then false.
    if (!exists) {
        if (CreateDataFile(fb) < 0) {
            // The error is copied out first because `fb` must not be read once its block is
            // released.
            const int16_t error = fb->lastError;
            ReleaseFileBlock(fh);
            return error;
        }
        return fh;
    }
    const int16_t opened = OpenDiskFile(fb, 0);
    if (opened < 0) {
        ReleaseFileBlock(fh);
        return opened;
    }
    vdd_usertype pairs[300];
    int count = 0;
    ReadUserTypes(fb, pairs, &count, 300);
    CloseDiskFile(fb);
    vdd_block* dict = FindDictBlock(db);
    // A type that RegisterType refuses ends the loop, but the open still succeeds and returns the
    // handle.
    for (int i = 0; i < count; ++i)
        if (RegisterType(dict, pairs[i].type, pairs[i].size) < 0) return fh;
    // With 3 pairs read from the file and 5 types in the dictionary, the flag is set and WriteBack
    // will call WriteUserTypes; with 3 in both it is left alone.
    if (dict->userTypeCount > count) fb->userTypesDirty = 1;
    return fh;
}
