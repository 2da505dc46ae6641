// File utilities of the gw library: whole-file copy, free temporary names, the trace file and
// the reader of significant lines.
#include "PLib/gwfile.h"

#include "PLib/gwmemory.h"

#include <winport.h>

#include <cstdarg>
#include <cstring>
#include <mutex>

namespace {

const DWORD kCopyChunk = 48000;

// The same file under two names (links, "." and ".." steps, either separator).
bool Identify(const char* path, BY_HANDLE_FILE_INFORMATION* info) {
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = GetFileInformationByHandle(h, info);
    CloseHandle(h);
    return ok;
}

bool SameFile(const char* a, const char* b) {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return Identify(a, &ia) && Identify(b, &ib) && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

// Copies the open source into the new file: 0, -2 read failed, -5 write failed.
int CopyContent(HANDLE source, winport::AtomicFile& target, char* buffer) {
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(source, buffer, kCopyChunk, &got, nullptr)) return -2;
        if (got == 0) return 0;
        if (!target.Write(buffer, got)) return -5;
    }
}

std::mutex traceLock;
bool traceStarted = false;

}  // namespace

int gwcopyfile(char* source, char* target) {
    if (strcmp(source, target) == 0 || SameFile(source, target)) return -1;
    // The source may be replaced meanwhile (a save renames a new file over it): the copy goes on
    // with the file it opened.
    HANDLE in = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) return -2;
    char* buffer = static_cast<char*>(gwGmalloc(kCopyChunk, 0));
    if (!buffer) {
        CloseHandle(in);
        return -4;
    }
    // Written through the layer's safe replacement: an existing target that may not be written
    // stays as it is, and a failed copy leaves it whole.
    winport::AtomicFile out(target);
    int result = out.Error() != 0 ? -3 : CopyContent(in, out, buffer);
    if (result == 0 && out.Commit() != 0) result = -3;
    CloseHandle(in);
    gwGfree(buffer);
    return result;
}

int gwtmpfilename(char* out, char* prefix, char* extension) {
    for (int n = 10; n <= 99; ++n) {
        sprintf(out, "%s%d.%s", prefix, n, extension);
        if (GetFileAttributesA(out) == INVALID_FILE_ATTRIBUTES) return 0;
    }
    return -1;
}

void gwdebug(char* format, ...) {
    char text[128];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::lock_guard<std::mutex> guard(traceLock);
    FILE* f = traceStarted ? fopen("GWDEBUG.TXT", "a+") : nullptr;
    if (!f) f = fopen("GWDEBUG.TXT", "w+");
    traceStarted = true;
    if (!f) return;
    fprintf(f, "%s\n", text);
    fclose(f);
}

int gwgettextline(FILE* file, char* buffer, int size, int* lineCounter) {
    for (;;) {
        if (!fgets(buffer, size, file)) return 0;
        if (lineCounter) ++*lineCounter;
        size_t len = strlen(buffer);
        // The line end: "\n", or "\r\n" as a text-mode read gives it, or one control character.
        if (len > 0 && (unsigned char)buffer[len - 1] < 32) {
            bool newline = buffer[len - 1] == '\n';
            buffer[--len] = '\0';
            if (newline && len > 0 && buffer[len - 1] == '\r') buffer[--len] = '\0';
        }
        size_t skip = 0;
        while (skip < len && (unsigned char)buffer[skip] < 33) ++skip;
        if (skip) memmove(buffer, buffer + skip, len - skip + 1);
        len -= skip;
        if (len == 0 || buffer[0] == ';' || (buffer[0] == '/' && (buffer[1] == '/' || buffer[1] == '*'))) continue;
        return (int)len;
    }
}
