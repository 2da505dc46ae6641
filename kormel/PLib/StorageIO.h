// StorageIO: the system's byte stream over a named file, in three kinds: through stdio
// (StorageIO_File), through the stream's own buffer over a file descriptor (StorageIO_FileBuf), or
// as a memory image of the file, loaded whole by Open and written back whole by Flush
// (StorageIO_Memory). Streams come closed from StorageIO::Get and are deleted by the caller.
//
// Common results: Open 0 or an error; Seek, Tell and Size a position or length, -1 on failure;
// Read and Write a byte count; every operation on a closed stream -1 (except Read and Write of
// StorageIO_File, 0, and its Close, the last error). Seek origins: 0 start, 1 position, 2 end.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

namespace winport {
class AtomicFile;
}

enum STORAGE_IO_TYPE {
    STORAGE_IO_FILE = 1,     // StorageIO_File
    STORAGE_IO_FILEBUF = 2,  // StorageIO_FileBuf with a 0x3FFFC-byte buffer
    STORAGE_IO_MEMORY = 3,   // StorageIO_Memory growing in steps of 0x3FFFC bytes
};

enum STORAGE_IO_OPEN_MODE {
    STORAGE_IO_READ = 1,    // read an existing file
    STORAGE_IO_UPDATE = 2,  // read and write an existing file (a memory image: loaded when it exists)
    STORAGE_IO_WRITE = 3,   // a new, empty file
};

#define STORAGE_IO_DEFAULT_SIZE 0x3FFFCu

class ZEF_EXPORT StorageIO {
 public:
    // A new closed stream of the type, or null for another type or without memory.
    static StorageIO* Get(STORAGE_IO_TYPE type);

    virtual int Open(const char* name, STORAGE_IO_OPEN_MODE mode) = 0;
    virtual int Close() = 0;
    virtual LONG Seek(LONG offset, int origin) = 0;
    virtual LONG Tell() = 0;
    virtual LONG Size() = 0;
    virtual int Flush() = 0;
    virtual int Read(char* buf, unsigned n) = 0;
    // One line of at most n - 1 characters (the line feed kept) into buf, terminated; the number
    // of bytes consumed.
    virtual int Gets(char* buf, unsigned n) = 0;
    virtual int Write(const char* buf, unsigned n) = 0;
    virtual int Puts(const char* s) = 0;  // s and a line end (CR LF for StorageIO_File, LF otherwise)
    virtual int Printf(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual const char* GetName() = 0;  // the name given to Open, null while closed
    // The whole content copied into buf; the count, or -1 (closed, no buf, or see each kind).
    virtual int GetData(void* buf, DWORD size) = 0;
    // The last error kept: 0; for StorageIO_File an errno value or 32 (stdio error flag); for the
    // other kinds a system error number (the layer's GetLastError, or the errno of a failed Flush).
    virtual int GetError() = 0;
    virtual ~StorageIO() = default;

 protected:
    // Gets for the kinds without stdio: Read one byte at a time up to and with a line feed.
    int ReadLine(char* buf, unsigned n);
    // Printf for the kinds without stdio: at most 4095 characters, then Write.
    int WriteFormatted(const char* format, va_list args);
};

// A file through stdio (a 32768-byte buffer). Modes "r", "r+b", "w+b". Seek from the end goes
// past the end by the offset, as stdio does. GetData needs a buf of at least Size bytes.
class ZEF_EXPORT StorageIO_File : public StorageIO {
 public:
    StorageIO_File();
    ~StorageIO_File() override;
    int Open(const char* name, STORAGE_IO_OPEN_MODE mode) override;  // a null name reopens the last one
    int Close() override;
    LONG Seek(LONG offset, int origin) override;
    LONG Tell() override;
    LONG Size() override;  // the file's length, bytes written so far included
    int Flush() override;
    int Read(char* buf, unsigned n) override;
    int Gets(char* buf, unsigned n) override;
    int Write(const char* buf, unsigned n) override;
    int Puts(const char* s) override;
    int Printf(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    const char* GetName() override;
    int GetData(void* buf, DWORD size) override;
    int GetError() override;

 private:
    FILE* file_;
    std::string name_;
    bool named_;
    int lastError_;
};

// A file of the layer through the stream's own buffer: writes collect in the buffer and go
// out when it is full, on Flush and on Close; larger requests go straight to the file. Seek from
// the end counts back (length - offset); a target beyond the length is refused. A new file (mode
// 3) is written beside its name and takes the name's place at Close, once every write has
// succeeded, so a failed writing leaves the old file (or none) as it was.
class ZEF_EXPORT StorageIO_FileBuf : public StorageIO {
 public:
    StorageIO_FileBuf();
    explicit StorageIO_FileBuf(unsigned bufferSize);
    ~StorageIO_FileBuf() override;
    int Open(const char* name, STORAGE_IO_OPEN_MODE mode) override;
    int Close() override;
    LONG Seek(LONG offset, int origin) override;
    LONG Tell() override;
    LONG Size() override;
    int Flush() override;  // the number of bytes written out, or -1
    int Read(char* buf, unsigned n) override;
    int Gets(char* buf, unsigned n) override;
    int Write(const char* buf, unsigned n) override;
    int Puts(const char* s) override;
    int Printf(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    const char* GetName() override;
    int GetData(void* buf, DWORD size) override;
    int GetError() override;

 private:
    bool WritePending();  // writes the buffered bytes not yet written out; false on failure
    bool Fill(LONG at);   // the buffer window from at; false on failure

    HANDLE file_;        // INVALID_HANDLE_VALUE while closed
    std::unique_ptr<winport::AtomicFile> replacement_;  // mode 3: the file that takes the name's place
    bool writable_;
    LONG position_;
    LONG length_;
    LONG bufStart_;      // file offset of the buffer's first byte; position_ = bufStart_ + index_
    unsigned index_;
    unsigned valid_;     // bytes of the buffer that hold the file
    unsigned pending_;   // bytes from the buffer's start not yet written out
    unsigned capacity_;
    char* buffer_;
    std::string name_;
    int lastError_;
};

// A memory image of a file. Mode 1 loads the file and never writes it; mode 2 loads it when it
// exists and Flush writes it back; mode 3 starts empty and Flush writes it. Flush replaces the
// file whole (written beside it and renamed into place) and syncs it unless told otherwise;
// Close does not write. Seek from the end counts back; a target beyond the capacity grows the
// image (with zero bytes).
class ZEF_EXPORT StorageIO_Memory : public StorageIO {
 public:
    StorageIO_Memory();
    explicit StorageIO_Memory(unsigned growthStep);
    ~StorageIO_Memory() override;
    int Open(const char* name, STORAGE_IO_OPEN_MODE mode) override;
    int Close() override;
    LONG Seek(LONG offset, int origin) override;
    LONG Tell() override;
    LONG Size() override;
    int Flush() override;  // 0; -1 when the file cannot be created; -2 when the write falls short
    int Read(char* buf, unsigned n) override;
    int Gets(char* buf, unsigned n) override;
    int Write(const char* buf, unsigned n) override;
    int Puts(const char* s) override;
    int Printf(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    const char* GetName() override;
    int GetData(void* buf, DWORD size) override;  // the first min(size, length) bytes
    int GetError() override;
    // Whether Flush syncs the file to the disk (on unless told). Off for a file that is made again
    // when lost, as a picture drawn for a response: readers still see the old file or the new one
    // whole, but a power loss may lose or tear the new one.
    void SetSynced(bool synced) { synced_ = synced; }

 private:
    bool Grow(LONG capacity);  // a new image buffer of that capacity, content kept

    int mode_;
    bool synced_;
    char* buffer_;
    unsigned step_;
    LONG capacity_;
    LONG position_;
    LONG length_;
    std::string name_;
    bool open_;
    int lastError_;
};
