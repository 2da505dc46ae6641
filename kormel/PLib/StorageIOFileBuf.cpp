// StorageIO_FileBuf: a byte stream over a file descriptor with the stream's own buffer. The
// buffer is a window of the file starting at bufStart_; bytes written into it are written out
// (at their offsets) when the buffer is full, on Flush, on Close and before the window moves.
#include "PLib/StorageIO.h"

#include "PLib/MemoryTrack.h"

#include <winport.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes all n bytes at offset; false with errno on failure.
bool WriteAt(int fd, const char* data, size_t n, off_t offset) {
    while (n > 0) {
        ssize_t put = pwrite(fd, data, n, offset);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        data += put;
        n -= static_cast<size_t>(put);
        offset += put;
    }
    return true;
}

// Reads up to n bytes at offset; the count, or -1 with errno.
ssize_t ReadAt(int fd, char* data, size_t n, off_t offset) {
    size_t got = 0;
    while (got < n) {
        ssize_t r = pread(fd, data + got, n - got, offset + static_cast<off_t>(got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

}  // namespace

StorageIO_FileBuf::StorageIO_FileBuf() : StorageIO_FileBuf(STORAGE_IO_DEFAULT_SIZE) {}

StorageIO_FileBuf::StorageIO_FileBuf(unsigned bufferSize)
    : fd_(-1), flags_(0), position_(0), length_(0), bufStart_(0), index_(0), valid_(0), pending_(0),
      capacity_(bufferSize), buffer_(bufferSize ? static_cast<char*>(MT_Alloc(bufferSize, __FILE__, __LINE__)) : nullptr),
      lastError_(0) {
    if (!buffer_) capacity_ = 0;
}

StorageIO_FileBuf::~StorageIO_FileBuf() {
    Close();
    MT_Free(buffer_, __FILE__, __LINE__);
}

int StorageIO_FileBuf::Open(const char* name, STORAGE_IO_OPEN_MODE mode) {
    if (!buffer_ || !name || !*name) return -1;
    int flags;
    switch (mode) {
    case STORAGE_IO_READ: flags = O_RDONLY; break;
    case STORAGE_IO_UPDATE: flags = O_RDWR; break;
    case STORAGE_IO_WRITE: flags = O_RDWR | O_CREAT | O_TRUNC; break;
    default: return -1;
    }
    if (fd_ >= 0) Close();
    name_ = name;
    flags_ = flags;
    fd_ = open(winport::NativePath(name).c_str(), flags | O_CLOEXEC, 0666);
    position_ = length_ = bufStart_ = 0;
    index_ = valid_ = pending_ = 0;
    if (fd_ < 0) {
        lastError_ = errno;
        name_.clear();
        return lastError_;
    }
    lastError_ = 0;
    struct stat st;
    if (fstat(fd_, &st) == 0) {
        if (st.st_size > LONG_MAX) {  // positions are 32-bit
            close(fd_);
            fd_ = -1;
            name_.clear();
            lastError_ = EFBIG;
            return lastError_;
        }
        length_ = static_cast<LONG>(st.st_size);
    }
    return 0;
}

bool StorageIO_FileBuf::WritePending() {
    if (pending_ == 0) return true;
    if (!WriteAt(fd_, buffer_, pending_, bufStart_)) {
        lastError_ = errno;
        return false;
    }
    pending_ = 0;
    return true;
}

bool StorageIO_FileBuf::Fill(LONG at) {
    if (!WritePending()) return false;
    ssize_t got = ReadAt(fd_, buffer_, capacity_, at);
    if (got < 0) {
        lastError_ = errno;
        return false;
    }
    bufStart_ = at;
    index_ = 0;
    valid_ = static_cast<unsigned>(got);
    position_ = at;
    return true;
}

int StorageIO_FileBuf::Close() {
    if (fd_ < 0) return -1;
    bool written = WritePending();
    int writeError = lastError_;
    int closed = close(fd_);
    lastError_ = closed != 0 ? errno : written ? 0 : writeError;
    fd_ = -1;
    name_.clear();
    position_ = length_ = bufStart_ = 0;
    index_ = valid_ = pending_ = 0;
    return closed != 0 || !written ? -1 : 0;
}

LONG StorageIO_FileBuf::Seek(LONG offset, int origin) {
    if (fd_ < 0) return -1;
    long long target = origin == SEEK_CUR ? static_cast<long long>(position_) + offset
                       : origin == SEEK_END ? static_cast<long long>(length_) - offset
                                            : offset;
    if (target < 0 || target > length_) return -1;
    LONG at = static_cast<LONG>(target);
    if (at >= bufStart_ && at - bufStart_ <= static_cast<LONG>(std::max(valid_, pending_))) {
        index_ = static_cast<unsigned>(at - bufStart_);
        position_ = at;
        return position_;
    }
    return Fill(at) ? position_ : -1;
}

LONG StorageIO_FileBuf::Tell() { return fd_ < 0 ? -1 : position_; }

LONG StorageIO_FileBuf::Size() { return fd_ < 0 ? -1 : length_; }

int StorageIO_FileBuf::Flush() {
    if (fd_ < 0) return -1;
    unsigned written = pending_;
    if (!WritePending()) return -1;
    bufStart_ = position_;
    index_ = valid_ = 0;
    return static_cast<int>(written);
}

int StorageIO_FileBuf::Read(char* dst, unsigned n) {
    if (fd_ < 0 || !dst) return -1;
    if (position_ >= length_) return 0;
    unsigned wanted = static_cast<unsigned>(std::min<long long>(n, static_cast<long long>(length_) - position_));
    unsigned copied = 0;
    while (copied < wanted) {
        unsigned window = std::max(valid_, pending_);
        if (index_ < window) {
            unsigned part = std::min(wanted - copied, window - index_);
            std::memcpy(dst + copied, buffer_ + index_, part);
            index_ += part;
            position_ += static_cast<LONG>(part);
            copied += part;
            continue;
        }
        if (!WritePending()) return -1;
        if (wanted - copied >= capacity_) {
            // A request larger than the buffer is read straight from the file.
            ssize_t got = ReadAt(fd_, dst + copied, wanted - copied, position_);
            if (got < 0) {
                lastError_ = errno;
                return -1;
            }
            copied += static_cast<unsigned>(got);
            position_ += static_cast<LONG>(got);
            bufStart_ = position_;
            index_ = valid_ = 0;
            break;
        }
        if (!Fill(position_)) return -1;
        if (valid_ == 0) break;
    }
    return static_cast<int>(copied);
}

int StorageIO_FileBuf::Gets(char* buf, unsigned n) { return ReadLine(buf, n); }

int StorageIO_FileBuf::Write(const char* data, unsigned n) {
    if (fd_ < 0 || !data) return -1;
    if ((flags_ & O_ACCMODE) == O_RDONLY) {
        lastError_ = EBADF;
        return -1;
    }
    if (static_cast<long long>(position_) + n > LONG_MAX) return -1;
    if (capacity_ - index_ < n) {
        if (!WritePending()) return -1;
        bufStart_ = position_;
        index_ = valid_ = 0;
    }
    if (n > capacity_) {
        if (!WriteAt(fd_, data, n, position_)) {
            lastError_ = errno;
            return -1;
        }
        position_ += static_cast<LONG>(n);
        bufStart_ = position_;
    } else {
        std::memcpy(buffer_ + index_, data, n);
        index_ += n;
        pending_ = std::max(pending_, index_);
        valid_ = std::max(valid_, index_);
        position_ += static_cast<LONG>(n);
    }
    length_ = std::max(length_, position_);
    return static_cast<int>(n);
}

int StorageIO_FileBuf::Puts(const char* s) {
    if (!s) return -1;
    Write(s, static_cast<unsigned>(std::strlen(s)));
    return Write("\n", 1);
}

int StorageIO_FileBuf::Printf(const char* format, ...) {
    if (fd_ < 0) return -1;
    va_list args;
    va_start(args, format);
    int n = WriteFormatted(format, args);
    va_end(args);
    return n;
}

const char* StorageIO_FileBuf::GetName() { return fd_ < 0 ? nullptr : name_.c_str(); }

int StorageIO_FileBuf::GetData(void* buf, DWORD size) {
    if (fd_ < 0 || !buf) return -1;
    LONG length = Size();
    if (length < 0 || size < static_cast<DWORD>(length)) return -1;
    LONG at = Tell();
    if (Seek(0, SEEK_SET) < 0) return -1;
    int got = Read(static_cast<char*>(buf), static_cast<unsigned>(length));
    Seek(at, SEEK_SET);
    return got;
}

int StorageIO_FileBuf::GetError() { return lastError_; }
