// Seams of our platform layer that have no Windows counterpart: path conversion between the
// system's backslash paths and native paths, the one safe replacement of a file, holds on files
// that other processes see, reading a view of a file that may be cut under it, and the hooks
// through which tests answer the layer's dialogs and catch its outside actions.
#pragma once

#include "windef.h"
#include <cstddef>
#include <string>

namespace winport {

// "\a\b.txt" or "/a/b.txt" -> "/a/b.txt": the native form of a path given to the layer.
ZEF_EXPORT std::string NativePath(const char* path);
// "/a/b.txt" -> "\a\b.txt": the form in which the layer hands paths to the system.
ZEF_EXPORT std::string SystemPath(const std::string& nativePath);

// Safe replacement of a whole file (kernel32/replacefile.cpp). The new content is written to a temporary
// file beside the target, named ".zef-<process id>-<random>-<name>", then synced, given its mode
// and renamed into place, and the folder synced: readers and a crash see the old file or the new
// one whole (without the syncs, which a caller may leave out, readers still do). Paths in either form (backslashes or slashes). Each replacement first removes the
// temporary files of ours for the same target whose process no longer lives (a killed writer's),
// and the files named after them with a suffix (a journal an engine kept beside one).
//
// Mode: a value >= 0 is set exactly; kKeepFileMode keeps an existing target's mode and gives a new
// file 0666 less the process's umask (which is never changed).
constexpr int kKeepFileMode = -1;

// The streaming form: open, Write any number of times, Commit. Results are 0 or an errno value.
// A file neither committed nor written successfully is removed (by Discard or the destructor) and
// the target is untouched; after a failure every later call fails with the first error.
class ZEF_EXPORT AtomicFile {
public:
    explicit AtomicFile(const std::string& path, int mode = kKeepFileMode);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Appends bytes to the temporary file; false (and the temporary file removed) on a failure.
    bool Write(const void* data, size_t size);
    // Syncs, sets the mode and renames into place (with replaceExisting false only where no file
    // of that name exists yet: EEXIST otherwise), then syncs the folder. 0 or an errno value:
    // EACCES for a read-only target, EBUSY while an open handle holds it without sharing delete;
    // a failed sync of the folder is reported too, with the new file already in place.
    int Commit(bool replaceExisting = true);
    // Removes the temporary file, and the files named after it with a suffix (a journal that a
    // database engine kept beside it); the target stays as it was.
    void Discard();
    // Whether Commit syncs the file and its folder (on unless told). Off for a file that is made
    // again when lost: readers still see the old file or the new one whole, but after a power loss
    // the new one may be missing or torn.
    void SetSynced(bool synced) { synced_ = synced; }
    // The first error met (0 while none).
    int Error() const { return error_; }
    // The temporary file's native path, for a writer that fills it by name (as a database engine
    // writes its files); empty when it could not be made, and after Commit or Discard.
    const std::string& TemporaryPath() const { return temp_; }

private:
    std::string target_;
    std::string temp_;
    int mode_;
    int fd_ = -1;
    int error_ = 0;
    bool synced_ = true;
};

// The whole-buffer form: the file at path gets exactly these bytes. 0 or an errno value; on a
// failure the old file is untouched and no temporary file is left.
ZEF_EXPORT int ReplaceFileContents(const std::string& path, const void* data, size_t size,
                                   int mode = kKeepFileMode);
ZEF_EXPORT int ReplaceFileContents(const std::string& path, const std::string& content,
                                   int mode = kKeepFileMode);

// Makes the names in the folder of the file at path (either form) durable: a file created,
// renamed or removed there survives a power loss as it now stands only once its folder is synced.
// 0 or an errno value (a folder that cannot be opened for reading cannot be synced: 0).
ZEF_EXPORT int SyncFolderOf(const char* path);

// True when the open file is a regular file of the process's own user: for a file at a place that
// others may write too (a log in a shared temporary folder), which is then not written into.
ZEF_EXPORT bool OwnRegularFile(HANDLE file);

// The permission bits of an existing file (for a file that is to be readable by whoever may read
// another, as an index beside its data file), or kKeepFileMode when it cannot be read.
ZEF_EXPORT int FileModeOf(const std::string& path);

// Holds the file open on the handle until the handle is closed or the process ends, however it
// ends: a lock that every process sees and that any number of handles may hold at once. It
// keeps nobody from reading, writing or replacing the file; the hold stays with the file when
// it is renamed. The handle needs no data access. FALSE when the handle is no file or the file
// system keeps no locks.
ZEF_EXPORT BOOL HoldFile(HANDLE file);
// Whether an open handle, of any process, holds the file at path: 1 held, 0 not held, -1 not
// known (the file cannot be opened or its file system keeps no locks).
ZEF_EXPORT int FileHeld(const char* path);

// Reading a view of MapViewOfFile whose file another program may cut while it is mapped: Windows
// raises an in-page error that the reader catches; here the read returns false instead of ending
// the process with SIGBUS. Safe on any number of threads at once: the fault of one thread's read
// is that thread's, other faults reach whatever handled SIGBUS before.
//
// Runs `read(context)`, which reads only the bytes [from, from + bytes) of a view, and returns
// true; false when the file no longer holds a byte it read, and `read` was stopped at that read.
// `read` must therefore be short and plain: copy bytes and look at them, but take no lock, no
// memory and nothing else that would need undoing.
ZEF_EXPORT bool ReadView(const void* from, size_t bytes, void (*read)(void* context), void* context);
// Copies `bytes` bytes out of a view; false as ReadView, with `to` holding an undefined part of
// them.
ZEF_EXPORT bool CopyFromView(void* to, const void* from, size_t bytes);

// Answers a message box instead of a person. Returns the button identifier (IDOK, IDYES ...);
// a hook that returns 0 lets the layer give the box's default button.
typedef int (*MessageBoxHook)(HWND owner, const char* text, const char* caption, UINT type, void* context);
// Installs the hook (null removes it); returns the previous hook.
ZEF_EXPORT MessageBoxHook SetMessageBoxHook(MessageBoxHook hook, void* context);
// The default answer of a box of this type: the button named by its MB_DEFBUTTONn bits.
ZEF_EXPORT int DefaultMessageBoxAnswer(UINT type);

// Forgets what the registry store has read from its files (advapi32/regstore.cpp), and the
// troubles it has reported, as a fresh process would: the next registry call reads them again.
// For tests that check what reached the files, and for fuzzing the store one input at a time.
ZEF_EXPORT void ForgetRegistryCache();

}  // namespace winport
