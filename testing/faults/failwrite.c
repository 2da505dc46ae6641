/* A preload library for the write-fault tests: it counts the write-side calls (write, pwrite,
 * writev, fsync, fdatasync, ftruncate, rename) made on files under one folder and fails the n-th
 * with a chosen errno, so that a test can walk an operation through a failure at every call.
 * The test program controls it through the functions below, found with dlsym; unarmed, every
 * call goes straight through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#define EXPORT __attribute__((visibility("default")))

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static char folder[PATH_MAX]; /* empty: unarmed */
static size_t folderLength;
static long failAt;   /* the call to fail, counted from 1; 0 counts only */
static int failError;
static long seen;
static int fired;

/* Arms the library: calls on files under `under` are counted from now, and the n-th of them
 * fails with `error` (n = 0: none fails). A null or empty folder disarms it. */
EXPORT void zef_fault_arm(const char* under, long n, int error) {
    pthread_mutex_lock(&lock);
    folderLength = under ? strlen(under) : 0;
    if (folderLength >= sizeof folder) folderLength = 0;
    memcpy(folder, under ? under : "", folderLength);
    folder[folderLength] = 0;
    failAt = n;
    failError = error;
    seen = 0;
    fired = 0;
    pthread_mutex_unlock(&lock);
}

/* The number of calls counted since the library was armed. */
EXPORT long zef_fault_calls(void) {
    pthread_mutex_lock(&lock);
    long n = seen;
    pthread_mutex_unlock(&lock);
    return n;
}

/* 1 when the armed failure was given out. */
EXPORT int zef_fault_fired(void) {
    pthread_mutex_lock(&lock);
    int f = fired;
    pthread_mutex_unlock(&lock);
    return f;
}

static int Under(const char* path) {
    return folderLength && strncmp(path, folder, folderLength) == 0 &&
           (path[folderLength] == '/' || path[folderLength] == 0);
}

static int FdUnder(int fd) {
    if (!folderLength) return 0;
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return 0;
    path[n] = 0;
    return Under(path);
}

/* Counts a call on a file under the folder; nonzero (errno set) when this one is to fail. */
static int Fails(int under) {
    if (!under) return 0;
    pthread_mutex_lock(&lock);
    int fail = folderLength && ++seen == failAt;
    if (fail) fired = 1;
    int error = failError;
    pthread_mutex_unlock(&lock);
    if (fail) errno = error;
    return fail;
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

EXPORT ssize_t write(int fd, const void* data, size_t n) {
    if (Fails(FdUnder(fd))) return -1;
    return NEXT(write)(fd, data, n);
}

EXPORT ssize_t pwrite(int fd, const void* data, size_t n, off_t at) {
    if (Fails(FdUnder(fd))) return -1;
    return NEXT(pwrite)(fd, data, n, at);
}

EXPORT ssize_t pwrite64(int fd, const void* data, size_t n, off_t at) {
    if (Fails(FdUnder(fd))) return -1;
    return NEXT(pwrite64)(fd, data, n, at);
}

EXPORT ssize_t writev(int fd, const struct iovec* parts, int count) {
    if (Fails(FdUnder(fd))) return -1;
    return NEXT(writev)(fd, parts, count);
}

EXPORT int fsync(int fd) {
    if (Fails(FdUnder(fd))) return -1;
    return NEXT(fsync)(fd);
}

EXPORT int fdatasync(int fd) {
    if (Fails(FdUnder(fd))) return -1;
    return NEXT(fdatasync)(fd);
}

EXPORT int ftruncate(int fd, off_t length) {
    if (Fails(FdUnder(fd))) return -1;
    return NEXT(ftruncate)(fd, length);
}

EXPORT int ftruncate64(int fd, off_t length) {
    if (Fails(FdUnder(fd))) return -1;
    return NEXT(ftruncate64)(fd, length);
}

EXPORT int rename(const char* from, const char* to) {
    if (Fails(Under(from) || Under(to))) return -1;
    return NEXT(rename)(from, to);
}

EXPORT int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (Fails(Under(from) || Under(to))) return -1;
    return NEXT(renameat)(fromDir, from, toDir, to);
}

EXPORT int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    if (Fails(Under(from) || Under(to))) return -1;
    return NEXT(renameat2)(fromDir, from, toDir, to, flags);
}
