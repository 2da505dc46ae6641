// Path functions of the gw library: extension, file name, folder and the shortened display form.
#include "PLib/gwpath.h"

#include <cstring>

namespace {

const size_t kPathKept = 398;

// The first 398 characters of path, terminated.
void Keep(char (&copy)[kPathKept + 1], const char* path) {
    // strnlen stops at the limit, so a longer path is not read further. Working on the copy lets
    // callers pass the same buffer as dst and path.
    size_t n = strnlen(path, kPathKept);
    memcpy(copy, path, n);
    copy[n] = '\0';
}

}  // namespace

int gwsetextension(char* dst, char* path, char* extension) {
    // strcpy must not copy a buffer onto itself. dst needs room for the path and for an extension
    // longer than the old one.
    if (dst != path) strcpy(dst, path);
    char* point = strrchr(dst, '.');
    if (!point) return -1;
    strcpy(point + 1, extension);
    return 0;
}

char* gwfilefirstname(char* dst, char* path) {
    char copy[kPathKept + 1];
    Keep(copy, path);
    char* name = copy;
    for (char* p = copy; *p; ++p)
        if (*p == '\\' || *p == ':') name = p + 1;
    if (char* point = strchr(name, '.')) *point = '\0';
    strcpy(dst, name);
    return dst;
}

char* gwdirectoryname(char* dst, char* path) {
    char copy[kPathKept + 1];
    Keep(copy, path);
    // Only backslashes count here: "C:\x.txt" gives "C:", while "C:x.txt" gives an empty text.
    char* slash = strrchr(copy, '\\');
    if (slash)
        *slash = '\0';
    else
        copy[0] = '\0';
    strcpy(dst, copy);
    return dst;
}

char* gwshortpathname(char* dst, char* path) {
    const int len = (int)strlen(path);
    int fileSlash = -1;  // the backslash before the file name
    int earliest = -1;   // the earliest folder backslash that may be kept
    // Scans backwards from the end. In "C:\top\a\b\file.txt" fileSlash becomes 10, earliest moves
    // from 8 to 6, and the root backslash at 2 ends the loop.
    for (int i = len - 1; i >= 0 && path[i] != ':'; --i) {
        if (path[i] != '\\') continue;
        if (fileSlash < 0) {
            fileSlash = i;
            continue;
        }
        if (i == 0 || path[i - 1] == ':') break;
        earliest = i;
    }
    if (earliest < 0) {
        if (dst != path) memmove(dst, path, (size_t)len + 1);
        return dst;
    }
    char result[1024];
    const char* file = path + fileSlash + 1;
    size_t head = (size_t)earliest + 1;
    // The 4 is the length of "...\". dst may need more room than path: "C:\a\b\f" grows by two
    // characters to "C:\a\...\f".
    if (head + 4 + strlen(file) >= sizeof result) {
        if (dst != path) memmove(dst, path, (size_t)len + 1);
        return dst;
    }
    // The result is built apart because file points into path, which may be the same buffer as
    // dst.
    memcpy(result, path, head);
    memcpy(result + head, "...\\", 4);
    strcpy(result + head + 4, file);
    strcpy(dst, result);
    return dst;
}
