/* A preload library for the power-loss tests: it records the write-side calls made on files
 * under one folder (files created and cut, writes, syncs of files and folders, names made,
 * renamed and removed) into a trace file outside it, with the data written, so that a test can
 * rebuild every state a power loss may leave. The test program controls it through the functions
 * below, found with dlsym; unarmed, every call goes straight through.
 *
 * Trace records (native byte order): u8 kind, u64 file (inode), u64 offset or size, u32 number of
 * data bytes, u16 length of the first path, u16 length of the second, the paths, the data. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#define EXPORT __attribute__((visibility("default")))

/* What a record says happened. */
enum {
    kCreated = 1,   /* path names the new file `file` */
    kWritten = 2,   /* data written into `file` at `offset` */
    kCut = 3,       /* `file` cut or extended to `offset` bytes */
    kSynced = 4,    /* `file` synced (data and size) */
    kFolderSynced = 5, /* the folder at path synced */
    kRenamed = 6,   /* path renamed to the second path */
    kRemoved = 7,   /* path removed */
    kFolderMade = 8, /* the folder at path made */
    kLinked = 9,    /* the second path made a name of the file at path */
    kMark = 10      /* the test's mark: `offset` is its number */
};

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static char folder[PATH_MAX]; /* empty: unarmed */
static size_t folderLength;
static int trace = -1;
static int paused;

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static void Put(const void* data, size_t n) {
    const char* p = data;
    while (n > 0) {
        ssize_t done = NEXT(write)(trace, p, n);
        if (done <= 0) {
            if (done < 0 && errno == EINTR) continue;
            abort();
        }
        p += done;
        n -= (size_t)done;
    }
}

static void Record(int kind, uint64_t file, uint64_t offset, const char* path, const char* second, const void* data,
                   uint32_t bytes) {
    pthread_mutex_lock(&lock);
    if (trace >= 0 && (!paused || kind == kMark)) {
        const int saved = errno;
        uint8_t k = (uint8_t)kind;
        uint16_t first = (uint16_t)(path ? strlen(path) : 0), other = (uint16_t)(second ? strlen(second) : 0);
        Put(&k, 1);
        Put(&file, 8);
        Put(&offset, 8);
        Put(&bytes, 4);
        Put(&first, 2);
        Put(&other, 2);
        if (first) Put(path, first);
        if (other) Put(second, other);
        if (bytes) Put(data, bytes);
        errno = saved;
    }
    pthread_mutex_unlock(&lock);
}

/* Arms the library: calls on files under `under` are recorded into the file at `into` (made
 * anew) from now on. A null folder disarms it and closes the trace. */
EXPORT void zef_record_arm(const char* under, const char* into) {
    pthread_mutex_lock(&lock);
    if (trace >= 0) NEXT(close)(trace);
    trace = -1;
    folderLength = under ? strlen(under) : 0;
    if (folderLength >= sizeof folder) folderLength = 0;
    memcpy(folder, under ? under : "", folderLength);
    folder[folderLength] = 0;
    if (folderLength) trace = NEXT(open)(into, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    paused = 0;
    pthread_mutex_unlock(&lock);
}

/* Nonzero: nothing is recorded until it is called again with 0 (while the test reads the files
 * itself). */
EXPORT void zef_record_pause(int pause) {
    pthread_mutex_lock(&lock);
    paused = pause;
    pthread_mutex_unlock(&lock);
}

/* Inode numbers that fstat answers in place of others: a test that rebuilds recorded files as
 * new ones lets their readers see the numbers the files had when recorded. */
#define kMostTranslations 256
static uint64_t translatedFrom[kMostTranslations], translatedTo[kMostTranslations];
static size_t translations;

/* From now on fstat answers `to[i]` for a file whose inode is `from[i]` (n pairs, at most 256). */
EXPORT void zef_record_translate(const uint64_t* from, const uint64_t* to, size_t n) {
    pthread_mutex_lock(&lock);
    translations = n < kMostTranslations ? n : kMostTranslations;
    memcpy(translatedFrom, from, translations * sizeof *from);
    memcpy(translatedTo, to, translations * sizeof *to);
    pthread_mutex_unlock(&lock);
}

static void Translate(struct stat* st) {
    pthread_mutex_lock(&lock);
    for (size_t i = 0; i < translations; ++i)
        if (translatedFrom[i] == (uint64_t)st->st_ino) {
            st->st_ino = (ino_t)translatedTo[i];
            break;
        }
    pthread_mutex_unlock(&lock);
}

EXPORT int fstat(int fd, struct stat* st) {
    int rc = NEXT(fstat)(fd, st);
    if (rc == 0 && translations) Translate(st);
    return rc;
}

EXPORT int fstat64(int fd, struct stat64* st) {
    int rc = NEXT(fstat64)(fd, st);
    if (rc == 0 && translations) Translate((struct stat*)st);
    return rc;
}

/* Puts the test's mark `n` into the trace (the start or end of a call under test). */
EXPORT void zef_record_mark(long n) { Record(kMark, 0, (uint64_t)n, NULL, NULL, NULL, 0); }

static int Under(const char* path) {
    return folderLength && strncmp(path, folder, folderLength) == 0 &&
           (path[folderLength] == '/' || path[folderLength] == 0);
}

/* The absolute form of a path given relative to the folder `at` (AT_FDCWD: the current one). */
static int Absolute(int at, const char* path, char* out) {
    if (!path) return 0;
    if (path[0] == '/') {
        snprintf(out, PATH_MAX, "%s", path);
        return 1;
    }
    char base[PATH_MAX];
    if (at == AT_FDCWD) {
        if (!getcwd(base, sizeof base)) return 0;
    } else {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", at);
        ssize_t n = readlink(link, base, sizeof base - 1);
        if (n <= 0) return 0;
        base[n] = 0;
    }
    const size_t baseLength = strlen(base), pathLength = strlen(path);
    if (baseLength + pathLength + 2 > PATH_MAX) return 0;
    memcpy(out, base, baseLength);
    out[baseLength] = '/';
    memcpy(out + baseLength + 1, path, pathLength + 1);
    return 1;
}

/* The path of an open descriptor when it lies under the folder. */
static int FdPath(int fd, char* out) {
    if (!folderLength) return 0;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, out, PATH_MAX - 1);
    if (n <= 0) return 0;
    out[n] = 0;
    return Under(out);
}

static uint64_t FileOf(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 ? (uint64_t)st.st_ino : 0;
}

static int Armed(void) {
    pthread_mutex_lock(&lock);
    int armed = trace >= 0 && !paused;
    pthread_mutex_unlock(&lock);
    return armed;
}

/* After an open of `path` (absolute) that gave `fd`: the file made or cut by it. */
static void Opened(const char* path, int flags, int existed, int fd) {
    if (fd < 0 || !Under(path)) return;
    if (!existed && (flags & O_CREAT)) Record(kCreated, FileOf(fd), 0, path, NULL, NULL, 0);
    else if (existed && (flags & O_TRUNC) && (flags & O_ACCMODE) != O_RDONLY) Record(kCut, FileOf(fd), 0, NULL, NULL, NULL, 0);
}

static int OpenAt(int at, const char* path, int flags, mode_t mode, int (*real)(int, const char*, int, ...)) {
    char full[PATH_MAX];
    if (!Armed() || !Absolute(at, path, full) || !Under(full)) return real(at, path, flags, mode);
    struct stat st;
    const int existed = lstat(full, &st) == 0;
    const int fd = real(at, path, flags, mode);
    Opened(full, flags, existed, fd);
    return fd;
}

static int RealOpen(int at, const char* path, int flags, ...) {
    va_list list;
    va_start(list, flags);
    mode_t mode = va_arg(list, mode_t);
    va_end(list);
    (void)at;
    return NEXT(open)(path, flags, mode);
}

static int RealOpenAt(int at, const char* path, int flags, ...) {
    va_list list;
    va_start(list, flags);
    mode_t mode = va_arg(list, mode_t);
    va_end(list);
    return NEXT(openat)(at, path, flags, mode);
}

static mode_t ModeOf(int flags, va_list list) { return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(list, mode_t) : 0; }

EXPORT int open(const char* path, int flags, ...) {
    va_list list;
    va_start(list, flags);
    mode_t mode = ModeOf(flags, list);
    va_end(list);
    return OpenAt(AT_FDCWD, path, flags, mode, RealOpen);
}

EXPORT int open64(const char* path, int flags, ...) {
    va_list list;
    va_start(list, flags);
    mode_t mode = ModeOf(flags, list);
    va_end(list);
    return OpenAt(AT_FDCWD, path, flags, mode, RealOpen);
}

EXPORT int openat(int at, const char* path, int flags, ...) {
    va_list list;
    va_start(list, flags);
    mode_t mode = ModeOf(flags, list);
    va_end(list);
    return OpenAt(at, path, flags, mode, RealOpenAt);
}

EXPORT int openat64(int at, const char* path, int flags, ...) {
    va_list list;
    va_start(list, flags);
    mode_t mode = ModeOf(flags, list);
    va_end(list);
    return OpenAt(at, path, flags, mode, RealOpenAt);
}

EXPORT int creat(const char* path, mode_t mode) { return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode); }

/* Records a write of `done` bytes at `at` into the file of `fd`. */
static void Wrote(int fd, const void* data, ssize_t done, off_t at) {
    char path[PATH_MAX];
    if (done <= 0 || !FdPath(fd, path)) return;
    Record(kWritten, FileOf(fd), (uint64_t)at, NULL, NULL, data, (uint32_t)done);
}

/* Where a write at the file position of `fd` goes, for a file under the folder; -1 otherwise. */
static off_t PositionOf(int fd) {
    char path[PATH_MAX];
    if (!Armed() || !FdPath(fd, path)) return -1;
    return (fcntl(fd, F_GETFL) & O_APPEND) ? lseek(fd, 0, SEEK_END) : lseek(fd, 0, SEEK_CUR);
}

EXPORT ssize_t write(int fd, const void* data, size_t n) {
    const off_t at = PositionOf(fd);
    ssize_t done = NEXT(write)(fd, data, n);
    if (at >= 0) Wrote(fd, data, done, at);
    return done;
}

EXPORT ssize_t pwrite(int fd, const void* data, size_t n, off_t at) {
    ssize_t done = NEXT(pwrite)(fd, data, n, at);
    if (Armed()) Wrote(fd, data, done, at);
    return done;
}

EXPORT ssize_t pwrite64(int fd, const void* data, size_t n, off_t at) {
    ssize_t done = NEXT(pwrite64)(fd, data, n, at);
    if (Armed()) Wrote(fd, data, done, at);
    return done;
}

EXPORT ssize_t writev(int fd, const struct iovec* parts, int count) {
    off_t at = PositionOf(fd);
    const ssize_t result = NEXT(writev)(fd, parts, count);
    ssize_t done = result;
    for (int i = 0; i < count && done > 0 && at >= 0; ++i) {
        ssize_t part = (size_t)done < parts[i].iov_len ? done : (ssize_t)parts[i].iov_len;
        Wrote(fd, parts[i].iov_base, part, at);
        at += part;
        done -= part;
    }
    return result;
}

static void Synced(int fd) {
    char path[PATH_MAX];
    struct stat st;
    if (!Armed() || !FdPath(fd, path) || fstat(fd, &st) != 0) return;
    if (S_ISDIR(st.st_mode)) Record(kFolderSynced, 0, 0, path, NULL, NULL, 0);
    else Record(kSynced, (uint64_t)st.st_ino, 0, NULL, NULL, NULL, 0);
}

EXPORT int fsync(int fd) {
    int rc = NEXT(fsync)(fd);
    if (rc == 0) Synced(fd);
    return rc;
}

EXPORT int fdatasync(int fd) {
    int rc = NEXT(fdatasync)(fd);
    if (rc == 0) Synced(fd);
    return rc;
}

static void Cut(int fd, off_t length) {
    char path[PATH_MAX];
    if (Armed() && FdPath(fd, path)) Record(kCut, FileOf(fd), (uint64_t)length, NULL, NULL, NULL, 0);
}

EXPORT int ftruncate(int fd, off_t length) {
    int rc = NEXT(ftruncate)(fd, length);
    if (rc == 0) Cut(fd, length);
    return rc;
}

EXPORT int ftruncate64(int fd, off_t length) {
    int rc = NEXT(ftruncate64)(fd, length);
    if (rc == 0) Cut(fd, length);
    return rc;
}

/* Records a name change when both names (or the one) lie under the folder. */
static void Named(int kind, int fromAt, const char* from, int toAt, const char* to) {
    char a[PATH_MAX], b[PATH_MAX];
    if (!Armed() || !Absolute(fromAt, from, a)) return;
    if (to && !Absolute(toAt, to, b)) return;
    if (!Under(a) && !(to && Under(b))) return;
    Record(kind, 0, 0, a, to ? b : NULL, NULL, 0);
}

EXPORT int rename(const char* from, const char* to) {
    int rc = NEXT(rename)(from, to);
    if (rc == 0) Named(kRenamed, AT_FDCWD, from, AT_FDCWD, to);
    return rc;
}

EXPORT int renameat(int fromAt, const char* from, int toAt, const char* to) {
    int rc = NEXT(renameat)(fromAt, from, toAt, to);
    if (rc == 0) Named(kRenamed, fromAt, from, toAt, to);
    return rc;
}

EXPORT int renameat2(int fromAt, const char* from, int toAt, const char* to, unsigned flags) {
    int rc = NEXT(renameat2)(fromAt, from, toAt, to, flags);
    if (rc == 0) Named(kRenamed, fromAt, from, toAt, to);
    return rc;
}

EXPORT int unlink(const char* path) {
    int rc = NEXT(unlink)(path);
    if (rc == 0) Named(kRemoved, AT_FDCWD, path, AT_FDCWD, NULL);
    return rc;
}

EXPORT int unlinkat(int at, const char* path, int flags) {
    int rc = NEXT(unlinkat)(at, path, flags);
    if (rc == 0) Named(kRemoved, at, path, AT_FDCWD, NULL);
    return rc;
}

EXPORT int rmdir(const char* path) {
    int rc = NEXT(rmdir)(path);
    if (rc == 0) Named(kRemoved, AT_FDCWD, path, AT_FDCWD, NULL);
    return rc;
}

EXPORT int mkdir(const char* path, mode_t mode) {
    int rc = NEXT(mkdir)(path, mode);
    if (rc == 0) Named(kFolderMade, AT_FDCWD, path, AT_FDCWD, NULL);
    return rc;
}

EXPORT int link(const char* from, const char* to) {
    int rc = NEXT(link)(from, to);
    if (rc == 0) Named(kLinked, AT_FDCWD, from, AT_FDCWD, to);
    return rc;
}
