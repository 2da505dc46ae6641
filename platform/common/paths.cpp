// Conversion between the system's backslash paths and the native paths of this machine.
#include "winport.h"

namespace winport {

std::string NativePath(const char* path) {
    std::string out = path ? path : "";
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string SystemPath(const std::string& nativePath) {
    std::string out = nativePath;
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

}  // namespace winport
