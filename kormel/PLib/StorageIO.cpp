// StorageIO::Get, the factory of the three stream kinds, and the line and format helpers that the
// buffered and the memory stream share.
#include "PLib/StorageIO.h"

#include <new>

StorageIO* StorageIO::Get(STORAGE_IO_TYPE type) {
    switch (type) {
    case STORAGE_IO_FILE: return new (std::nothrow) StorageIO_File;
    case STORAGE_IO_FILEBUF: return new (std::nothrow) StorageIO_FileBuf(STORAGE_IO_DEFAULT_SIZE);
    case STORAGE_IO_MEMORY: return new (std::nothrow) StorageIO_Memory(STORAGE_IO_DEFAULT_SIZE);
    }
    return nullptr;
}

// Reads bytes until a line feed (kept) or n - 1 of them, then terminates buf. The count read,
// or -1 when the stream fails or there is no room.
int StorageIO::ReadLine(char* buf, unsigned n) {
    if (!buf || n == 0) return -1;
    unsigned count = 0;
    while (count + 1 < n) {
        int got = Read(buf + count, 1);
        if (got < 0) {
            buf[count] = '\0';
            return -1;
        }
        if (got == 0) break;
        if (buf[count++] == '\n') break;
    }
    buf[count] = '\0';
    return static_cast<int>(count);
}

int StorageIO::WriteFormatted(const char* format, va_list args) {
    if (!format) return -1;
    char text[4096];
    int n = vsnprintf(text, sizeof text, format, args);
    if (n < 0) return -1;
    if (n > static_cast<int>(sizeof text) - 1) n = sizeof text - 1;
    return Write(text, static_cast<unsigned>(n));
}
