// StorageIO_File: a byte stream over a stdio stream with a 32768-byte buffer.
#include "PLib/StorageIO.h"

#include <winport.h>

#include <cerrno>

namespace {
const int kStdioErrorFlag = 32;  // the last error after a short read or write with the error flag set
}

// The stream owns at most one FILE at a time. The name is kept apart from it, with named_ telling
// whether one was given, so a failed fopen leaves the name in place and Open(nullptr, mode) can
// try again. A successful or failed fclose in Close forgets it.
StorageIO_File::StorageIO_File() : file_(nullptr), named_(false), lastError_(0) {}

StorageIO_File::~StorageIO_File() {
    if (file_) Close();
}

int StorageIO_File::Open(const char* name, STORAGE_IO_OPEN_MODE mode) {
    if (name) {
        name_ = name;
        named_ = true;
    } else if (!named_) {
        return -1;
    }
    // "w+b" creates the file or empties an existing one, while "r" and "r+b" fail when it does not
    // exist.
    const char* how = mode == STORAGE_IO_READ ? "r" : mode == STORAGE_IO_UPDATE ? "r+b" : mode == STORAGE_IO_WRITE ? "w+b" : nullptr;
    if (!how) return -1;
    // The old stream is closed before the new open, so its buffered writes have gone out when the
    // same name is opened again.
    if (file_) {
        fclose(file_);
        file_ = nullptr;
    }
    file_ = fopen(winport::NativePath(name_.c_str()).c_str(), how);
    lastError_ = file_ ? 0 : -1;
    // setvbuf has to come before any other operation on the stream. With a null buffer stdio
    // allocates the storage itself, so there is nothing to free here.
    if (file_) setvbuf(file_, nullptr, _IOFBF, 32768);
    return lastError_;
}

int StorageIO_File::Close() {
    if (!file_) return lastError_;
    // fclose writes out what is still buffered, so a late write failure can first show up in this
    // result. The FILE is gone even then, which is why file_ is cleared without a look at it.
    lastError_ = fclose(file_);
    file_ = nullptr;
    name_.clear();
    named_ = false;
    return lastError_;
}

LONG StorageIO_File::Seek(LONG offset, int origin) {
    if (!file_) return -1;
    if (fseek(file_, offset, origin) != 0) {
        lastError_ = errno;
        return -1;
    }
    return Tell();
}

LONG StorageIO_File::Tell() {
    if (!file_) return -1;
    long at = ftell(file_);
    if (at < 0) {
        lastError_ = errno;
        return -1;
    }
    return static_cast<LONG>(at);
}

// The length of the file: what was written is pushed out of the stdio buffer first, so that it
// counts (GetData then copies everything written).
LONG StorageIO_File::Size() {
    if (!file_) return -1;
    fflush(file_);
    long at = ftell(file_);
    // Measuring moves the position to the end, so the old one in at is put back afterwards, and
    // failing to restore it fails the whole call.
    long end = at >= 0 && fseek(file_, 0, SEEK_END) == 0 ? ftell(file_) : -1;
    if (at < 0 || end < 0 || fseek(file_, at, SEEK_SET) != 0) {
        lastError_ = errno;
        return -1;
    }
    return static_cast<LONG>(end);
}

int StorageIO_File::Flush() {
    if (!file_) return -1;
    if (fflush(file_) != 0) {
        lastError_ = errno;
        return -1;
    }
    return 0;
}

int StorageIO_File::Read(char* buf, unsigned n) {
    if (!file_ || !buf) return 0;
    size_t got = fread(buf, 1, n, file_);
    // A short count without the error flag means end of file and sets the error to 0. A full read
    // leaves lastError_ as it was.
    if (got < n) lastError_ = ferror(file_) ? kStdioErrorFlag : 0;
    return static_cast<int>(got);
}

int StorageIO_File::Gets(char* buf, unsigned n) {
    if (!file_ || !buf || n == 0) return -1;
    long before = ftell(file_);
    if (!fgets(buf, static_cast<int>(n), file_)) buf[0] = '\0';
    long after = ftell(file_);
    // The result is the distance moved, not the length of the text, so zero bytes within a line
    // count too. At end of file it is 0 and buf is empty.
    return before < 0 || after < 0 ? -1 : static_cast<int>(after - before);
}

int StorageIO_File::Write(const char* buf, unsigned n) {
    if (!file_ || !buf) return 0;
    size_t put = fwrite(buf, 1, n, file_);
    if (put < n) lastError_ = ferror(file_) ? kStdioErrorFlag : 0;
    return static_cast<int>(put);
}

int StorageIO_File::Puts(const char* s) { return Printf("%s\r\n", s ? s : ""); }

int StorageIO_File::Printf(const char* format, ...) {
    if (!file_ || !format) return -1;
    va_list args;
    va_start(args, format);
    int n = vfprintf(file_, format, args);
    va_end(args);
    if (n < 0) lastError_ = kStdioErrorFlag;
    return n;
}

const char* StorageIO_File::GetName() { return named_ ? name_.c_str() : nullptr; }

int StorageIO_File::GetData(void* buf, DWORD size) {
    if (!file_ || !buf) return -1;
    LONG length = Size();
    // The whole file has to fit, or nothing is copied.
    if (length < 0 || size < static_cast<DWORD>(length)) return -1;
    LONG at = Tell();
    if (at < 0) return at;
    if (Seek(0, SEEK_SET) < 0) return -1;
    int got = Read(static_cast<char*>(buf), static_cast<unsigned>(length));
    Seek(at, SEEK_SET);
    return got;
}

int StorageIO_File::GetError() { return lastError_; }
