// Helpers on native paths: the last element and the canonical form.
#include "common/native_path.h"

#include <climits>
#include <cstdlib>

namespace winport {

std::string BaseName(const std::string& native) {
    size_t slash = native.rfind('/');
    return slash == std::string::npos ? native : native.substr(slash + 1);
}

std::string Canonical(const std::string& native) {
    char resolved[PATH_MAX];
    if (realpath(native.c_str(), resolved)) return resolved;
    return native;
}

}  // namespace winport
