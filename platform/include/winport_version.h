// Seam of the layer's version module: a module registers the binary version resource it carries
// (the VS_VERSIONINFO block, as the resource compiler writes it), so that GetFileVersionInfoA on
// the module's file finds it. Tests register their own blocks the same way.
#pragma once

#include "windef.h"

#include <cstddef>

namespace winport {

// Registers a copy of the VS_VERSIONINFO block for the module (replacing an earlier one); a null
// block removes the registration. Returns false (nothing changed) for a block whose lengths and
// root key "VS_VERSION_INFO" do not check out, or whose fixed part has the wrong signature.
ZEF_EXPORT bool RegisterVersionInfo(HMODULE module, const void* block, size_t size);

}  // namespace winport
