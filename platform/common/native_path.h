// Helpers on native ("/"-separated) paths shared by the layer's modules.
#pragma once

#include <string>

namespace winport {

// The last element of a native path (the whole path when it has no "/").
std::string BaseName(const std::string& native);
// The canonical absolute form of an existing path (links resolved, as realpath gives it); the
// path as it is when it cannot be resolved.
std::string Canonical(const std::string& native);

}  // namespace winport
