// The version module: GetFileVersionInfoSizeA, GetFileVersionInfoA and VerQueryValueA over the
// binary version resource (VS_VERSIONINFO) that a module registered through
// winport::RegisterVersionInfo.
//
// Layout of a VS_VERSIONINFO block and of each block nested in it: WORD wLength (the block with
// its children), WORD wValueLength (bytes for binary values, WCHARs for texts), WORD wType (0
// binary, 1 text), the key as a zero-terminated WCHAR string, padding to 32 bits, the value,
// padding to 32 bits, then the child blocks, each starting on a 32-bit boundary. The root's key
// is "VS_VERSION_INFO" and its value the VS_FIXEDFILEINFO; its children are "StringFileInfo"
// (tables such as "040904E4" of texts) and "VarFileInfo" ("Translation").
//
// The information handed to a caller is the block, a four-byte mark, and an area of the block's
// size into which VerQueryValueA writes the ANSI form of the texts it is asked for (the ANSI form
// of n WCHARs never needs more than the 2n bytes of the WCHAR form, so each text has its place).
#include "common/native_path.h"

#include <windows.h>
#include <winver.h>
#include <winport.h>
#include <winport_version.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char kAnsiMark[4] = {'A', 'N', 'S', 'I'};

size_t Align4(size_t n) { return (n + 3) & ~static_cast<size_t>(3); }

WORD WordAt(const unsigned char* base, size_t offset) {
    WORD w;
    std::memcpy(&w, base + offset, sizeof w);
    return w;
}

// One block of a version resource, as offsets into the whole resource.
struct Block {
    size_t start = 0, end = 0;  // the block with its children
    std::u16string key;
    WORD type = 0;
    size_t valueStart = 0;
    size_t valueBytes = 0;      // the value's length in bytes
    size_t childrenStart = 0;
};

// Reads the block at offset within limit; false when its lengths do not fit.
bool ReadBlock(const unsigned char* base, size_t limit, size_t offset, Block* out) {
    if (offset + 6 > limit) return false;
    size_t length = WordAt(base, offset);
    WORD valueLength = WordAt(base, offset + 2);
    WORD type = WordAt(base, offset + 4);
    if (length < 6 || offset + length > limit || type > 1) return false;
    size_t end = offset + length;
    std::u16string key;
    size_t p = offset + 6;
    for (;;) {
        if (p + 2 > end) return false;
        WORD c = WordAt(base, p);
        p += 2;
        if (!c) break;
        key.push_back(static_cast<char16_t>(c));
    }
    size_t valueStart = Align4(p);
    size_t valueBytes = type == 1 ? 2u * valueLength : valueLength;
    if (valueBytes && valueStart + valueBytes > end) return false;
    out->start = offset;
    out->end = end;
    out->key = key;
    out->type = type;
    out->valueStart = valueBytes ? valueStart : std::min(valueStart, end);
    out->valueBytes = valueBytes;
    out->childrenStart = std::min(Align4(valueStart + valueBytes), end);
    return true;
}

// Compares a block key with an ANSI path element, ASCII letters without regard to case.
bool KeyMatches(const std::u16string& key, const std::string& name) {
    if (key.size() != name.size()) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        char16_t k = key[i];
        unsigned char n = static_cast<unsigned char>(name[i]);
        if (k >= 0x80 || n >= 0x80) return false;
        if (std::tolower(static_cast<int>(k)) != std::tolower(n)) return false;
    }
    return true;
}

// The child of parent whose key is name.
bool FindChild(const unsigned char* base, const Block& parent, const std::string& name, Block* out) {
    size_t offset = parent.childrenStart;
    while (offset + 6 <= parent.end) {
        Block child;
        if (!ReadBlock(base, parent.end, offset, &child)) return false;
        if (KeyMatches(child.key, name)) {
            *out = child;
            return true;
        }
        offset = Align4(child.end);
    }
    return false;
}

bool IsVersionResource(const unsigned char* base, size_t size, Block* root) {
    if (!ReadBlock(base, size, 0, root) || root->key != u"VS_VERSION_INFO") return false;
    if (root->valueBytes == 0) return true;
    if (root->valueBytes != sizeof(VS_FIXEDFILEINFO) || root->type != 0) return false;
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, base + root->valueStart, sizeof fixed);
    return fixed.dwSignature == VS_FFI_SIGNATURE;
}

std::mutex registryLock;
std::map<HMODULE, std::vector<unsigned char>> registered;

// The registered resource of the module loaded from fileName: a path names the module's file
// (either separator), a plain name a module of that file name. False with the last error set.
bool FindResourceOf(LPCSTR fileName, std::vector<unsigned char>* out) {
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::string wanted = winport::NativePath(fileName);
    bool withFolder = wanted.find('/') != std::string::npos;
    if (withFolder) wanted = winport::Canonical(wanted);
    {
        std::lock_guard<std::mutex> guard(registryLock);
        for (const auto& entry : registered) {
            char name[MAX_PATH * 4];
            DWORD n = GetModuleFileNameA(entry.first, name, sizeof name);
            if (n == 0 || n >= sizeof name) continue;
            std::string path = winport::Canonical(winport::NativePath(name));
            if (withFolder ? path == wanted : winport::BaseName(path) == wanted) {
                *out = entry.second;
                return true;
            }
        }
    }
    struct stat st;
    SetLastError(stat(wanted.c_str(), &st) == 0 ? ERROR_RESOURCE_TYPE_NOT_FOUND : ERROR_FILE_NOT_FOUND);
    return false;
}

DWORD InfoSize(size_t blockSize) { return static_cast<DWORD>(Align4(blockSize) + sizeof kAnsiMark + blockSize); }

}  // namespace

namespace winport {

bool RegisterVersionInfo(HMODULE module, const void* block, size_t size) {
    std::lock_guard<std::mutex> guard(registryLock);
    if (!block) {
        registered.erase(module);
        return true;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(block);
    Block root;
    if (!IsVersionResource(bytes, size, &root)) return false;
    registered[module].assign(bytes, bytes + root.end);
    return true;
}

}  // namespace winport

WINPORT_API DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle) {
    if (handle) *handle = 0;
    std::vector<unsigned char> resource;
    if (!FindResourceOf(fileName, &resource)) return 0;
    SetLastError(ERROR_SUCCESS);
    return InfoSize(resource.size());
}

WINPORT_API BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD, DWORD len, LPVOID data) {
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<unsigned char> resource;
    if (!FindResourceOf(fileName, &resource)) return FALSE;
    // VerQueryValueA is given no length: it reads the mark and writes texts behind the block, so
    // a buffer without that room is refused here rather than overrun there.
    if (len < InfoSize(resource.size())) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    unsigned char* out = static_cast<unsigned char*>(data);
    std::memcpy(out, resource.data(), resource.size());
    size_t mark = Align4(resource.size());
    std::memset(out + resource.size(), 0, mark - resource.size());
    std::memcpy(out + mark, kAnsiMark, sizeof kAnsiMark);
    std::memset(out + mark + sizeof kAnsiMark, 0, resource.size());
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

WINPORT_API BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* value, PUINT len) {
    if (!block || !subBlock || !value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    unsigned char* base = static_cast<unsigned char*>(const_cast<void*>(block));
    size_t size = WordAt(base, 0);
    Block found;
    if (!IsVersionResource(base, size, &found)) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    // Walk the path one element at a time ("\" alone is the root).
    std::string path = subBlock;
    size_t at = 0;
    while (at < path.size()) {
        size_t next = path.find_first_of("\\/", at);
        if (next == std::string::npos) next = path.size();
        std::string name = path.substr(at, next - at);
        at = next + 1;
        if (name.empty()) continue;
        Block child;
        if (!FindChild(base, found, name, &child)) {
            SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
            return FALSE;
        }
        found = child;
    }
    if (found.type == 0) {
        if (found.valueBytes == 0) {
            SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
            return FALSE;
        }
        *value = base + found.valueStart;
        if (len) *len = static_cast<UINT>(found.valueBytes);
        return TRUE;
    }
    // A text: its ANSI form goes into its place in the area behind the mark.
    size_t mark = Align4(size);
    if (std::memcmp(base + mark, kAnsiMark, sizeof kAnsiMark) != 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    static char empty[1] = {0};
    std::u16string text(found.valueBytes / 2, u'\0');
    if (!text.empty()) std::memcpy(&text[0], base + found.valueStart, found.valueBytes);
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    if (text.empty()) {
        *value = empty;
        if (len) *len = 1;
        return TRUE;
    }
    char* ansi = reinterpret_cast<char*>(base + mark + sizeof kAnsiMark + found.valueStart);
    int room = static_cast<int>(found.valueBytes) - 1;
    int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size()),
                                ansi, room, nullptr, nullptr);
    if (n <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    ansi[n] = '\0';
    *value = ansi;
    if (len) *len = static_cast<UINT>(n + 1);
    return TRUE;
}
