// StorageIO_Memory: a byte stream over a memory image of a file. Open loads the file whole (modes
// 1 and 2), Flush writes the image whole (modes 2 and 3) through the layer's safe replacement, so
// the old file stays whole until the new one is complete; synced, unless the caller said the file
// need not outlast a power loss.
#include "PLib/StorageIO.h"

#include "PLib/MemoryTrack.h"

#include <winport.h>

#include <algorithm>
#include <climits>
#include <cstring>

StorageIO_Memory::StorageIO_Memory() : StorageIO_Memory(STORAGE_IO_DEFAULT_SIZE) {}

// Nothing is allocated until Open, and a non-null buffer_ is then what the reading and writing
// methods test for. Content ends at length_ and storage at capacity_. step_ is the spare room
// added whenever the image grows, so that a run of small writes does not copy it each time.
// Changes reach the disk only through Flush.
StorageIO_Memory::StorageIO_Memory(unsigned growthStep)
    : mode_(0), synced_(true), buffer_(nullptr), step_(growthStep), capacity_(0), position_(0), length_(0), open_(false),
      lastError_(0) {}

StorageIO_Memory::~StorageIO_Memory() { Close(); }

// capacity must be at least length_, or the copy and the clearing below would run out of bounds.
// The old buffer is freed only after the copy, so a failed allocation leaves the image as it was.
bool StorageIO_Memory::Grow(LONG capacity) {
    char* grown = static_cast<char*>(MT_Alloc(static_cast<DWORD>(capacity), __FILE__, __LINE__));
    if (!grown) {
        lastError_ = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
    if (buffer_ && length_) std::memcpy(grown, buffer_, static_cast<size_t>(length_));
    // Bytes beyond the content read as zero, never as whatever the heap held.
    std::memset(grown + length_, 0, static_cast<size_t>(capacity - length_));
    MT_Free(buffer_, __FILE__, __LINE__);
    buffer_ = grown;
    capacity_ = capacity;
    return true;
}

int StorageIO_Memory::Open(const char* name, STORAGE_IO_OPEN_MODE mode) {
    if (!name || !*name) return -1;
    if (open_) Close();
    name_ = name;
    mode_ = mode;
    lastError_ = 0;
    position_ = length_ = capacity_ = 0;
    if (mode == STORAGE_IO_READ || mode == STORAGE_IO_UPDATE) {
        HANDLE f = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f == INVALID_HANDLE_VALUE) {
            // For update a file that cannot be opened is no error: the stream starts with an empty
            // image and Flush creates the file.
            if (mode == STORAGE_IO_READ) lastError_ = static_cast<int>(GetLastError());
        } else {
            DWORD high = 0;
            DWORD size = GetFileSize(f, &high);
            // INVALID_FILE_SIZE can also be the low half of a real size, so the last error
            // decides.
            if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
                lastError_ = static_cast<int>(GetLastError());
            } else if (high != 0 || size > static_cast<DWORD>(LONG_MAX) - step_) {
                lastError_ = ERROR_FILE_TOO_LARGE;  // positions are 32-bit
            } else if (size > 0 && Grow(static_cast<LONG>(size))) {
                DWORD got = 0;
                // length_ is set only after a complete read. A short one drops the buffer, and the
                // code below then allocates an empty image.
                if (ReadFile(f, buffer_, size, &got, nullptr) && got == size) {
                    length_ = static_cast<LONG>(got);
                } else {
                    lastError_ = ERROR_READ_FAULT;
                    MT_Free(buffer_, __FILE__, __LINE__);
                    buffer_ = nullptr;
                    capacity_ = 0;
                }
            }
            CloseHandle(f);
        }
    }
    // This covers write mode, an empty file and a failed load alike. After a failed load the
    // stream still opens, over an empty image, and the load error is the return value. Only when
    // this allocation fails too does it stay closed.
    if (!buffer_ && !Grow(static_cast<LONG>(step_))) {
        name_.clear();
        return lastError_;
    }
    open_ = true;
    return lastError_;
}

int StorageIO_Memory::Close() {
    if (!buffer_) return -1;
    // The image is discarded without being written, so a caller that wants to keep changes has to
    // call Flush first.
    MT_Free(buffer_, __FILE__, __LINE__);
    buffer_ = nullptr;
    name_.clear();
    open_ = false;
    mode_ = 0;
    capacity_ = length_ = position_ = 0;
    return 0;
}

LONG StorageIO_Memory::Seek(LONG offset, int origin) {
    if (!buffer_) return -1;
    long long target = origin == SEEK_SET   ? offset
                       : origin == SEEK_CUR ? static_cast<long long>(position_) + offset
                       : origin == SEEK_END ? static_cast<long long>(length_) - offset
                                            : 0;
    // A target before the start is moved to 0 instead of being refused: with a length of 100, an
    // offset of 150 from SEEK_END gives -50 and ends at 0.
    if (target < 0) target = 0;
    if (target > capacity_) {
        if (target > LONG_MAX - static_cast<long long>(step_)) return -1;
        if (!Grow(static_cast<LONG>(target + step_))) return -1;
        // A seek beyond the storage extends the content. With step_ 1000, length 100 and capacity
        // 1100, a target of 1500 grows the storage to 2500 and makes the length 1500. Grow has
        // cleared everything from byte 100 on, so the gap reads as zeros.
        position_ = length_ = static_cast<LONG>(target);
        return position_;
    }
    if (mode_ == STORAGE_IO_UPDATE && target > length_) return -1;
    position_ = static_cast<LONG>(target);
    return position_;
}

LONG StorageIO_Memory::Tell() { return buffer_ ? position_ : -1; }

LONG StorageIO_Memory::Size() { return buffer_ ? length_ : -1; }

int StorageIO_Memory::Flush() {
    if (!buffer_) return -1;
    // In the other modes there is nothing to save, which counts as success.
    if (mode_ != STORAGE_IO_UPDATE && mode_ != STORAGE_IO_WRITE) return 0;
    winport::AtomicFile file(name_);
    file.SetSynced(synced_);
    if (file.Error() != 0) {
        lastError_ = file.Error();
        return -1;
    }
    if (!file.Write(buffer_, static_cast<size_t>(length_))) {
        lastError_ = file.Error();
        // -2 marks a failure while writing the data, and -1 a failure to start or to commit. The
        // image stays in memory in each case, so Flush can be called again.
        return -2;
    }
    int rc = file.Commit();
    if (rc != 0) {
        lastError_ = rc;
        return -1;
    }
    return 0;
}

int StorageIO_Memory::Read(char* dst, unsigned n) {
    if (!buffer_ || !dst) return -1;
    if (position_ >= length_) return 0;
    unsigned part = static_cast<unsigned>(std::min<long long>(n, static_cast<long long>(length_) - position_));
    std::memcpy(dst, buffer_ + position_, part);
    position_ += static_cast<LONG>(part);
    return static_cast<int>(part);
}

int StorageIO_Memory::Gets(char* buf, unsigned n) { return ReadLine(buf, n); }

int StorageIO_Memory::Write(const char* data, unsigned n) {
    if (!buffer_ || !data) return -1;
    long long end = static_cast<long long>(position_) + n;
    if (end > capacity_) {
        if (end > LONG_MAX - static_cast<long long>(step_)) return -1;
        // With a capacity of 1000, position 990, 20 bytes to write and step_ 1000, the end is 1010
        // and the storage grows to 2010. buffer_ may change here, so the destination is computed
        // only afterwards.
        if (!Grow(static_cast<LONG>(end + step_))) return -1;
    }
    std::memcpy(buffer_ + position_, data, n);
    position_ = static_cast<LONG>(end);
    // Overwriting in the middle does not shorten the content.
    length_ = std::max(length_, position_);
    return static_cast<int>(n);
}

int StorageIO_Memory::Puts(const char* s) {
    if (!s) return -1;
    Write(s, static_cast<unsigned>(std::strlen(s)));
    return Write("\n", 1);
}

int StorageIO_Memory::Printf(const char* format, ...) {
    if (!buffer_) return -1;
    va_list args;
    va_start(args, format);
    int n = WriteFormatted(format, args);
    va_end(args);
    return n;
}

const char* StorageIO_Memory::GetName() { return open_ ? name_.c_str() : nullptr; }

int StorageIO_Memory::GetData(void* buf, DWORD size) {
    if (!buffer_ || !buf || length_ == 0) return -1;
    // A buffer that is too small gets the beginning of the image and the count copied. The
    // position plays no part and does not move, and an empty image gives -1.
    DWORD n = std::min(size, static_cast<DWORD>(length_));
    std::memcpy(buf, buffer_, n);
    return static_cast<int>(n);
}

int StorageIO_Memory::GetError() { return lastError_; }
