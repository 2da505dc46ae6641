// The layer's one safe replacement of a file (winport::AtomicFile, winport::ReplaceFileContents):
// the new content goes to a temporary file of ours beside the target, is synced and renamed into
// place, so a reader or a crash sees the old file or the new one whole, never a part.
#include "kernel32/kernel32_internal.h"

#include <winport.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winport {

namespace {

// Temporary files are named ".zef-<process id>-<6 random>-<target name>", so that a name says
// whose it is and which file it was to replace.
const char kPrefix[] = ".zef-";
const size_t kRandomLength = 6;
// The target's name is cut to this length in a temporary name, which then stays within NAME_MAX.
const size_t kNameLength = 200;

std::string FolderPart(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, kNameLength);
}

std::string Joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// True for "<digits>-<6 characters>-<name>" (what follows our prefix), or that followed by "."
// and a suffix (a file that a writer made beside its temporary file, as a database engine's
// journal); *pid is the process id.
bool ParseTemporary(const char* rest, const std::string& name, pid_t* pid) {
    const char* p = rest;
    long long value = 0;
    while (*p >= '0' && *p <= '9' && value < (1LL << 32)) value = value * 10 + (*p++ - '0');
    if (p == rest || *p != '-' || value <= 0 || value >= (1LL << 32)) return false;
    ++p;
    if (std::strlen(p) < kRandomLength + 1 || p[kRandomLength] != '-') return false;
    const char* tail = p + kRandomLength + 1;
    if (std::strncmp(tail, name.c_str(), name.size()) != 0 || (tail[name.size()] && tail[name.size()] != '.'))
        return false;
    *pid = static_cast<pid_t>(value);
    return true;
}

// Removes the temporary files of ours for this target whose process no longer lives (left by a
// writer killed before its rename). Only regular files of our own user are considered.
void RemoveDeadTemporaries(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    const pid_t self = getpid();
    while (struct dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, kPrefix, sizeof kPrefix - 1) != 0) continue;
        pid_t pid = 0;
        if (!ParseTemporary(entry->d_name + sizeof kPrefix - 1, name, &pid) || pid == self) continue;
        if (kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
        struct stat st;
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
        unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

// fsync, tried again when a signal interrupts it; 0 or the errno value.
int SyncRetried(int fd) {
    while (fsync(fd) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

// Syncs the folder; 0 or the errno value. A folder that cannot be opened for reading cannot be
// synced at all; that is left as it is.
int SyncFolder(const std::string& folder) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return 0;
    const int rc = SyncRetried(dir);
    close(dir);
    return rc;
}

// Removes the files named "<temporary file>.<suffix>" beside a temporary file of ours: only its
// own writer makes them (its name is unique), so they go with it.
void RemoveCompanions(const std::string& temp) {
    const std::string folder = FolderPart(temp);
    const size_t slash = temp.find_last_of('/');
    const std::string stem = (slash == std::string::npos ? temp : temp.substr(slash + 1)) + ".";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (struct dirent* entry = readdir(dir))
        if (std::strncmp(entry->d_name, stem.c_str(), stem.size()) == 0 && entry->d_name[stem.size()])
            unlinkat(dirfd(dir), entry->d_name, 0);
    closedir(dir);
}

std::string RandomPart() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Seeded anew in a forked child, which would otherwise repeat its parent's names.
    thread_local pid_t seeded = 0;
    thread_local std::mt19937 generator;
    if (seeded != getpid()) {
        seeded = getpid();
        generator.seed(std::random_device{}());
    }
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string s;
    for (size_t i = 0; i < kRandomLength; ++i) s += kLetters[pick(generator)];
    return s;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path, int mode) : target_(NativePath(path.c_str())), mode_(mode) {
    const std::string folder = FolderPart(target_);
    const std::string name = NamePart(target_);
    RemoveDeadTemporaries(folder, name);
    struct stat st;
    if (mode_ == kKeepFileMode && stat(target_.c_str(), &st) == 0) mode_ = static_cast<int>(st.st_mode & 07777);
    // A new file without a given mode is created 0666, so that the umask applies as to any other
    // file the process creates; otherwise the mode is set exactly before the rename.
    const mode_t createMode = mode_ == kKeepFileMode ? 0666 : 0600;
    const std::string stem = std::string(kPrefix) + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = Joined(folder, stem + RandomPart() + "-" + name);
        fd_ = open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        error_ = errno;
        temp_.clear();
    }
}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Write(const void* data, size_t size) {
    if (fd_ < 0) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd_, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : EIO;
            Discard();
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int AtomicFile::Commit(bool replaceExisting) {
    if (fd_ < 0) return error_ ? error_ : EBADF;
    int rc = 0;
    if (mode_ != kKeepFileMode && fchmod(fd_, static_cast<mode_t>(mode_)) != 0) rc = errno;
    if (rc == 0 && synced_) rc = SyncRetried(fd_);
    if (close(fd_) != 0 && rc == 0) rc = errno;
    fd_ = -1;
    // The rules of replacing by name hold here too: a read-only file and one that an open handle
    // holds without sharing delete are not replaced.
    struct stat st;
    if (rc == 0 && replaceExisting && lstat(target_.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)) rc = EACCES;
        else if (kernel32::AccessDenied(target_, kernel32::kDeleteAccess)) rc = EBUSY;
    }
    if (rc == 0) {
        // Tried again when a signal interrupts it.
        auto move = [&] {
            return replaceExisting ? rename(temp_.c_str(), target_.c_str())
                                   : renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
        };
        int moved;
        while ((moved = move()) != 0 && errno == EINTR) {
        }
        if (moved != 0) rc = errno;
        // A file system without RENAME_NOREPLACE: a hard link places the file without replacing.
        if (rc == EINVAL && !replaceExisting) {
            rc = link(temp_.c_str(), target_.c_str()) == 0 ? 0 : errno;
            if (rc == 0) unlink(temp_.c_str());
        }
    }
    if (rc != 0) {
        error_ = rc;
        unlink(temp_.c_str());
        temp_.clear();
        return rc;
    }
    temp_.clear();
    // Make the rename itself durable. A failed sync of the folder fails the replacement: the new
    // file is in place, but a power loss may still bring back the old one. (A folder that cannot
    // be opened for reading cannot be synced at all; that is left as it is.)
    if (!synced_) return 0;
    rc = SyncFolder(FolderPart(target_));
    if (rc != 0) error_ = rc;
    return rc;
}

void AtomicFile::Discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temp_.empty()) {
        unlink(temp_.c_str());
        RemoveCompanions(temp_);
    }
    temp_.clear();
}

int SyncFolderOf(const char* path) { return path ? SyncFolder(FolderPart(NativePath(path))) : EINVAL; }

int ReplaceFileContents(const std::string& path, const void* data, size_t size, int mode) {
    AtomicFile file(path, mode);
    if (!file.Write(data, size)) return file.Error() ? file.Error() : EIO;
    return file.Commit();
}

int ReplaceFileContents(const std::string& path, const std::string& content, int mode) {
    return ReplaceFileContents(path, content.data(), content.size(), mode);
}

int FileModeOf(const std::string& path) {
    struct stat st;
    if (stat(NativePath(path.c_str()).c_str(), &st) != 0) return kKeepFileMode;
    return static_cast<int>(st.st_mode & 07777);
}

}  // namespace winport
