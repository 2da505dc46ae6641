// Profile (INI) files: GetPrivateProfileString and its relatives, with the Windows rules for
// listing sections and keys, truncation, defaults and quotes. A file name without a folder names a
// file in the user's configuration folder of the layer (where Windows has its own folder), "win.ini"
// of the GetProfile* functions included. Files are read with CR LF or LF line ends and written
// with CR LF, each change written to a temporary file and renamed into place. A change reads the
// file, changes it and writes it under a lock on its folder that every process takes, so
// processes writing into one file at the same time lose none of each other's changes.
#include "common/folderlock.h"
#include "common/userconfig.h"
#include "kernel32/kernel32_internal.h"

#include <winport.h>

#include <cstring>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace {

// Changes to profile files in this process run one at a time (and the folder lock of a change
// is then the only one this process holds).
std::mutex profileLock;

const char kWinIni[] = "win.ini";

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

std::string TrimRight(const std::string& text) {
    size_t end = text.find_last_not_of(" \t");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

bool SameName(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// The native path of a profile file: a bare name lives in the user's configuration folder.
std::string ProfilePath(LPCSTR fileName) {
    std::string name = fileName ? fileName : kWinIni;
    if (name.find_first_of("\\/") == std::string::npos) {
        std::string folder = winport::UserConfigFolder();
        return folder.empty() ? std::string() : folder + "/" + name;
    }
    return winport::NativePath(name.c_str());
}

// The lines of the file without their line ends; false when it cannot be read.
bool ReadLines(const std::string& path, std::vector<std::string>* lines) {
    lines->clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines->push_back(line);
    }
    return true;
}

// "[name]" -> name (blanks around it removed).
bool IsSection(const std::string& line, std::string* name) {
    std::string t = Trim(line);
    if (t.empty() || t[0] != '[') return false;
    size_t close = t.find(']');
    *name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// "key=value" -> key, value (blanks around each removed); a line without "=" is a key without a
// value. Comments (";") and blank lines are not keys.
bool IsKey(const std::string& line, std::string* key, std::string* value) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[') return false;
    size_t eq = t.find('=');
    *key = Trim(t.substr(0, eq));
    *value = eq == std::string::npos ? std::string() : Trim(t.substr(eq + 1));
    return true;
}

// The index of the first line of the section's header, or -1.
int FindSection(const std::vector<std::string>& lines, const std::string& section) {
    std::string name;
    for (size_t i = 0; i < lines.size(); ++i)
        if (IsSection(lines[i], &name) && SameName(name, section)) return static_cast<int>(i);
    return -1;
}

// The end (one past the last line) of the section whose header is at start.
size_t SectionEnd(const std::vector<std::string>& lines, size_t start) {
    std::string name;
    size_t i = start + 1;
    while (i < lines.size() && !IsSection(lines[i], &name)) ++i;
    return i;
}

// The line of the key in the section, or -1; its value through value.
int FindKey(const std::vector<std::string>& lines, int sectionLine, const std::string& key, std::string* value) {
    if (sectionLine < 0) return -1;
    size_t end = SectionEnd(lines, static_cast<size_t>(sectionLine));
    std::string k, v;
    for (size_t i = static_cast<size_t>(sectionLine) + 1; i < end; ++i) {
        if (IsKey(lines[i], &k, &v) && SameName(k, key)) {
            *value = v;
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string Unquote(const std::string& value) {
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

// Copies a text: truncated to size - 1 characters when it does not fit; returns what was copied.
DWORD CopyText(const std::string& text, LPSTR buffer, DWORD size) {
    size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// Copies names as a list, each ended by a zero and the list by one more; truncated so that the
// buffer still ends in two zeros (the result is then size - 2). Returns the characters copied
// without the list's final zero.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
    std::string all;
    for (const std::string& n : names) {
        all += n;
        all += '\0';
    }
    if (all.size() + 1 <= size) {
        std::memcpy(buffer, all.data(), all.size());
        buffer[all.size()] = '\0';
        if (all.empty() && size >= 2) buffer[1] = '\0';
        return static_cast<DWORD>(all.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, all.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

void AddUnique(std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (SameName(n, name)) return;
    names.push_back(name);
}

bool HasLineBreak(LPCSTR text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

BOOL WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    struct stat st;
    mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    int rc = winport::ReplaceFile(path, text, mode);
    return rc == 0 ? TRUE : winport::kernel32::FailErrno(rc);
}

// The value of a key, unquoted, or false when the file, the section or the key is missing.
bool LookUp(const std::string& path, const std::string& section, const std::string& key, std::string* value) {
    std::vector<std::string> lines;
    if (!ReadLines(path, &lines)) return false;
    std::string raw;
    if (FindKey(lines, FindSection(lines, section), key, &raw) < 0) return false;
    *value = Unquote(raw);
    return true;
}

}  // namespace

WINPORT_API DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                           DWORD size, LPCSTR fileName) {
    if (!buffer || size == 0) return 0;
    std::string path = ProfilePath(fileName);
    std::lock_guard<std::mutex> guard(profileLock);
    std::vector<std::string> lines;
    if (!path.empty()) ReadLines(path, &lines);
    if (!section) {
        std::vector<std::string> names;
        std::string name;
        for (const std::string& line : lines)
            if (IsSection(line, &name)) AddUnique(names, name);
        return CopyList(names, buffer, size);
    }
    int sectionLine = FindSection(lines, section);
    if (!key) {
        std::vector<std::string> names;
        if (sectionLine >= 0) {
            size_t end = SectionEnd(lines, static_cast<size_t>(sectionLine));
            std::string k, v;
            for (size_t i = static_cast<size_t>(sectionLine) + 1; i < end; ++i)
                if (IsKey(lines[i], &k, &v)) AddUnique(names, k);
        }
        return CopyList(names, buffer, size);
    }
    std::string value;
    if (FindKey(lines, sectionLine, key, &value) >= 0) return CopyText(Unquote(value), buffer, size);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return CopyText(TrimRight(defaultValue ? defaultValue : ""), buffer, size);
}

WINPORT_API UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    if (!section || !key) return static_cast<UINT>(defaultValue);
    std::string path = ProfilePath(fileName);
    std::string value;
    {
        std::lock_guard<std::mutex> guard(profileLock);
        if (path.empty() || !LookUp(path, section, key, &value) || value.empty())
            return static_cast<UINT>(defaultValue);
    }
    // Leading digits count ("102abc" is 102), decimal or with "0x" hexadecimal; a negative
    // value gives 0.
    const char* p = value.c_str();
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    unsigned base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    uint32_t result = 0;
    for (;; ++p) {
        unsigned digit;
        if (*p >= '0' && *p <= '9') digit = static_cast<unsigned>(*p - '0');
        else if (base == 16 && *p >= 'a' && *p <= 'f') digit = static_cast<unsigned>(*p - 'a' + 10);
        else if (base == 16 && *p >= 'A' && *p <= 'F') digit = static_cast<unsigned>(*p - 'A' + 10);
        else break;
        result = result * base + digit;
    }
    return negative && result != 0 ? 0 : result;
}

WINPORT_API BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (!section) {
        // All three null: flush the cache, which this layer does not keep.
        if (!key && !value) return TRUE;
        return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
    }
    // A line break would split the entry into lines that read back as something else.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return winport::kernel32::Fail(ERROR_INVALID_PARAMETER);
    std::string path = ProfilePath(fileName);
    if (path.empty()) return winport::kernel32::Fail(ERROR_PATH_NOT_FOUND);
    bool bareName = !fileName || std::strpbrk(fileName, "\\/") == nullptr;
    std::lock_guard<std::mutex> guard(profileLock);
    if (bareName) {
        int rc = winport::MakeFolders(winport::UserConfigFolder(), 0700);
        if (rc != 0) return winport::kernel32::FailErrno(rc);
    }
    // The file is read under the lock: what another process wrote before is kept. A folder that
    // cannot be opened for the lock (no read right) is written without it.
    winport::FolderLock folderLock(winport::kernel32::FolderOf(path));
    std::vector<std::string> lines;
    ReadLines(path, &lines);
    int sectionLine = FindSection(lines, section);
    if (!key) {
        // Remove every section of that name.
        if (sectionLine < 0) return TRUE;
        while (sectionLine >= 0) {
            size_t end = SectionEnd(lines, static_cast<size_t>(sectionLine));
            lines.erase(lines.begin() + sectionLine, lines.begin() + static_cast<std::ptrdiff_t>(end));
            sectionLine = FindSection(lines, section);
        }
        return WriteLines(path, lines);
    }
    std::string old;
    int keyLine = FindKey(lines, sectionLine, key, &old);
    if (!value) {
        if (keyLine < 0) return TRUE;
        lines.erase(lines.begin() + keyLine);
        return WriteLines(path, lines);
    }
    if (keyLine >= 0) {
        std::string k, v;
        IsKey(lines[static_cast<size_t>(keyLine)], &k, &v);
        lines[static_cast<size_t>(keyLine)] = k + "=" + value;
    } else if (sectionLine >= 0) {
        // After the section's last entry, before the blank lines that part it from the next.
        size_t at = SectionEnd(lines, static_cast<size_t>(sectionLine));
        while (at > static_cast<size_t>(sectionLine) + 1 && Trim(lines[at - 1]).empty()) --at;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::string(key) + "=" + value);
    } else {
        if (!lines.empty() && !Trim(lines.back()).empty()) lines.push_back(std::string());
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(std::string(key) + "=" + value);
    }
    return WriteLines(path, lines);
}

WINPORT_API DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size) {
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, kWinIni);
}

WINPORT_API UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue) {
    return GetPrivateProfileIntA(section, key, defaultValue, kWinIni);
}

WINPORT_API BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileStringA(section, key, value, kWinIni);
}
