// StorageIO_FileBuf: a byte stream over a file of the layer with the stream's own buffer. The
// buffer is a window of the file starting at bufStart_; bytes written into it are written out
// (at their offsets) when the buffer is full, on Flush, on Close and before the window moves.
#include "PLib/StorageIO.h"

#include "PLib/MemoryTrack.h"

#include <winport.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Writes all n bytes at offset through the layer; false with the layer's last error.
bool WriteAt(HANDLE file, const char* data, size_t n, LONG offset) {
    // The file pointer is set on each call, so callers need not know where the last transfer left
    // the handle.
    if (SetFilePointer(file, offset, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
    while (n > 0) {
        // A DWORD count cannot express every size_t, so large blocks go out in parts of at most 1
        // GiB. The loop also carries on after a partial write.
        DWORD part = static_cast<DWORD>(std::min<size_t>(n, 1u << 30)), put = 0;
        if (!WriteFile(file, data, part, &put, nullptr)) return false;
        // A write that succeeds with no progress would repeat forever, so it is turned into an
        // error.
        if (put == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        data += put;
        n -= put;
    }
    return true;
}

// Reads up to n bytes at offset; the count, or -1 with the layer's last error.
long long ReadAt(HANDLE file, char* data, size_t n, LONG offset) {
    if (SetFilePointer(file, offset, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return -1;
    size_t got = 0;
    while (got < n) {
        DWORD part = static_cast<DWORD>(std::min<size_t>(n - got, 1u << 30)), read = 0;
        if (!ReadFile(file, data + got, part, &read, nullptr)) return -1;
        // Zero bytes read means end of file. The shorter count is returned as a success, and
        // callers have to compare it with what they wanted.
        if (read == 0) break;
        got += read;
    }
    return static_cast<long long>(got);
}

}  // namespace

StorageIO_FileBuf::StorageIO_FileBuf() : StorageIO_FileBuf(STORAGE_IO_DEFAULT_SIZE) {}

// The fields keep position_ equal to bufStart_ + index_. Of the buffer, valid_ bytes mirror the
// file or newer data, and the first pending_ bytes still have to be written. Code that changes one
// of the three position fields has to change the others with it.
StorageIO_FileBuf::StorageIO_FileBuf(unsigned bufferSize)
    : file_(INVALID_HANDLE_VALUE), writable_(false), position_(0), length_(0), bufStart_(0), index_(0), valid_(0), pending_(0),
      capacity_(bufferSize), buffer_(bufferSize ? static_cast<char*>(MT_Alloc(bufferSize, __FILE__, __LINE__)) : nullptr),
      lastError_(0) {
    // Without a buffer Open returns -1, so file_ stays invalid and the other methods stop at their
    // check of it.
    if (!buffer_) capacity_ = 0;
}

StorageIO_FileBuf::~StorageIO_FileBuf() {
    // Close comes first because the pending bytes it writes are in buffer_.
    Close();
    MT_Free(buffer_, __FILE__, __LINE__);
}

int StorageIO_FileBuf::Open(const char* name, STORAGE_IO_OPEN_MODE mode) {
    if (!buffer_ || !name || !*name) return -1;
    DWORD access = GENERIC_READ, creation = OPEN_EXISTING;
    switch (mode) {
    case STORAGE_IO_READ: break;
    case STORAGE_IO_UPDATE: access |= GENERIC_WRITE; break;
    case STORAGE_IO_WRITE: access |= GENERIC_WRITE; creation = CREATE_ALWAYS; break;
    default: return -1;
    }
    // The arguments have been checked by now, so a bad name or mode leaves the file that is open
    // untouched.
    if (file_ != INVALID_HANDLE_VALUE) Close();
    name_ = name;
    writable_ = (access & GENERIC_WRITE) != 0;
    position_ = length_ = bufStart_ = 0;
    index_ = valid_ = pending_ = 0;
    // A new file is written as the layer's replacement file beside the name.
    std::string path = name;
    // All writing goes to the temporary file, which has to exist already since it is opened with
    // OPEN_EXISTING. The file under the given name keeps its old content until Close commits, and
    // GetName still reports the given name.
    if (mode == STORAGE_IO_WRITE) {
        replacement_ = std::make_unique<winport::AtomicFile>(name);
        path = replacement_->TemporaryPath();
        creation = OPEN_EXISTING;
    }
    file_ = path.empty() ? INVALID_HANDLE_VALUE
                         : CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
        // With an empty path CreateFileA was not called, so there is no layer error to fetch and a
        // fixed code is used.
        lastError_ = path.empty() ? ERROR_CANNOT_MAKE : static_cast<int>(GetLastError());
        replacement_.reset();
        name_.clear();
        return lastError_;
    }
    lastError_ = 0;
    DWORD high = 0;
    DWORD low = GetFileSize(file_, &high);
    if (high != 0 || low > static_cast<DWORD>(LONG_MAX)) {  // positions are 32-bit
        CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
        name_.clear();
        lastError_ = ERROR_FILE_TOO_LARGE;
        return lastError_;
    }
    if (low != INVALID_FILE_SIZE) length_ = static_cast<LONG>(low);
    return 0;
}

bool StorageIO_FileBuf::WritePending() {
    if (pending_ == 0) return true;
    // The whole front of the buffer up to the highest written byte goes out, including bytes that
    // were only read. With 100 bytes loaded and 10 written at index 50, pending_ is 60 and 60
    // bytes are written at bufStart_. On failure pending_ stays, so a later call tries them again.
    if (!WriteAt(file_, buffer_, pending_, bufStart_)) {
        lastError_ = static_cast<int>(GetLastError());
        return false;
    }
    pending_ = 0;
    return true;
}

bool StorageIO_FileBuf::Fill(LONG at) {
    // The read below overwrites the buffer, so unwritten bytes must leave it first.
    if (!WritePending()) return false;
    long long got = ReadAt(file_, buffer_, capacity_, at);
    if (got < 0) {
        lastError_ = static_cast<int>(GetLastError());
        return false;
    }
    bufStart_ = at;
    index_ = 0;
    valid_ = static_cast<unsigned>(got);
    position_ = at;
    return true;
}

int StorageIO_FileBuf::Close() {
    if (file_ == INVALID_HANDLE_VALUE) return -1;
    bool written = WritePending();
    // Successful operations do not clear lastError_, so this also catches a failure from long
    // before Close. It is saved here because the next lines overwrite it.
    int writeError = lastError_;
    // The handle is closed before Commit, so nothing can still write to the new file when it takes
    // the old one's place.
    bool closed = CloseHandle(file_);
    lastError_ = !closed ? static_cast<int>(GetLastError()) : written ? 0 : writeError;
    if (replacement_) {
        // Any failure since Open (a write, or a read of the new file) keeps the old file.
        const int committed = closed && written && writeError == 0 ? replacement_->Commit() : EIO;
        if (committed != 0) {
            replacement_->Discard();
            if (writeError != 0) lastError_ = writeError;
            // Commit reports errno values while lastError_ holds layer codes, hence the
            // translation. An earlier write error takes precedence over it.
            if (lastError_ == 0) lastError_ = committed == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
            written = false;
        }
        replacement_.reset();
    }
    file_ = INVALID_HANDLE_VALUE;
    name_.clear();
    position_ = length_ = bufStart_ = 0;
    index_ = valid_ = pending_ = 0;
    return !closed || !written ? -1 : 0;
}

LONG StorageIO_FileBuf::Seek(LONG offset, int origin) {
    if (file_ == INVALID_HANDLE_VALUE) return -1;
    // SEEK_END counts backwards here: with a length of 100, an offset of 10 leads to 90. An origin
    // other than SEEK_CUR and SEEK_END counts from the start.
    long long target = origin == SEEK_CUR ? static_cast<long long>(position_) + offset
                       : origin == SEEK_END ? static_cast<long long>(length_) - offset
                                            : offset;
    if (target < 0 || target > length_) return -1;
    LONG at = static_cast<LONG>(target);
    // A target inside the window only moves the index, with no file access and no flush. The
    // position just behind the last byte belongs to it, so appending can continue: with bufStart_
    // 1000 and 200 bytes held, 1200 stays in the window and 1201 goes to Fill.
    if (at >= bufStart_ && at - bufStart_ <= static_cast<LONG>(std::max(valid_, pending_))) {
        index_ = static_cast<unsigned>(at - bufStart_);
        position_ = at;
        return position_;
    }
    return Fill(at) ? position_ : -1;
}

LONG StorageIO_FileBuf::Tell() { return file_ == INVALID_HANDLE_VALUE ? -1 : position_; }

LONG StorageIO_FileBuf::Size() { return file_ == INVALID_HANDLE_VALUE ? -1 : length_; }

int StorageIO_FileBuf::Flush() {
    if (file_ == INVALID_HANDLE_VALUE) return -1;
    unsigned written = pending_;
    if (!WritePending()) return -1;
    // The window is dropped and restarts empty at the current position, so the next Read fetches
    // from the file again. The result is the number of bytes written out, not a plain 0.
    bufStart_ = position_;
    index_ = valid_ = 0;
    return static_cast<int>(written);
}

int StorageIO_FileBuf::Read(char* dst, unsigned n) {
    if (file_ == INVALID_HANDLE_VALUE || !dst) return -1;
    if (position_ >= length_) return 0;
    // length_ includes bytes that are still pending, so data just written can be read back before
    // any flush.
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
        // With a capacity of 4096, 1000 bytes left in the window and 10000 wanted, the first pass
        // copies 1000 and the remaining 9000 come here. Pending bytes were written just above, so
        // the file is up to date for this read. Afterwards an empty window starts behind the data.
        if (wanted - copied >= capacity_) {
            // A request larger than the buffer is read straight from the file.
            long long got = ReadAt(file_, dst + copied, wanted - copied, position_);
            if (got < 0) {
                lastError_ = static_cast<int>(GetLastError());
                return -1;
            }
            copied += static_cast<unsigned>(got);
            position_ += static_cast<LONG>(got);
            bufStart_ = position_;
            index_ = valid_ = 0;
            break;
        }
        if (!Fill(position_)) return -1;
        // The file gave nothing although length_ promised more. Stopping with the count so far
        // avoids an endless loop.
        if (valid_ == 0) break;
    }
    return static_cast<int>(copied);
}

int StorageIO_FileBuf::Gets(char* buf, unsigned n) { return ReadLine(buf, n); }

int StorageIO_FileBuf::Write(const char* data, unsigned n) {
    if (file_ == INVALID_HANDLE_VALUE || !data) return -1;
    if (!writable_) {
        lastError_ = ERROR_ACCESS_DENIED;
        return -1;
    }
    if (static_cast<long long>(position_) + n > LONG_MAX) return -1;
    // With a capacity of 4096, an index of 4000 and 200 bytes to write, only 96 fit, so the
    // pending bytes go out and the window restarts at the current position. The data is not split
    // over two windows.
    if (capacity_ - index_ < n) {
        if (!WritePending()) return -1;
        bufStart_ = position_;
        index_ = valid_ = 0;
    }
    // More than a whole buffer goes straight to the file. The block above has always run in this
    // case, so no pending bytes are left that could later overwrite this data.
    if (n > capacity_) {
        if (!WriteAt(file_, data, n, position_)) {
            lastError_ = static_cast<int>(GetLastError());
            return -1;
        }
        position_ += static_cast<LONG>(n);
        bufStart_ = position_;
    } else {
        std::memcpy(buffer_ + index_, data, n);
        index_ += n;
        // After a seek back, a write may end before bytes already held, so the maximum keeps those
        // from being forgotten. The same goes for valid_, and for length_ below.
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
    // The result is that of the line end alone: 1, or -1 on failure.
    return Write("\n", 1);
}

int StorageIO_FileBuf::Printf(const char* format, ...) {
    if (file_ == INVALID_HANDLE_VALUE) return -1;
    va_list args;
    va_start(args, format);
    int n = WriteFormatted(format, args);
    va_end(args);
    return n;
}

const char* StorageIO_FileBuf::GetName() { return file_ == INVALID_HANDLE_VALUE ? nullptr : name_.c_str(); }

int StorageIO_FileBuf::GetData(void* buf, DWORD size) {
    if (file_ == INVALID_HANDLE_VALUE || !buf) return -1;
    LONG length = Size();
    if (length < 0 || size < static_cast<DWORD>(length)) return -1;
    LONG at = Tell();
    if (Seek(0, SEEK_SET) < 0) return -1;
    // Reading through the buffer includes pending bytes without a separate flush. The caller's
    // position is restored afterwards.
    int got = Read(static_cast<char*>(buf), static_cast<unsigned>(length));
    Seek(at, SEEK_SET);
    return got;
}

int StorageIO_FileBuf::GetError() { return lastError_; }
