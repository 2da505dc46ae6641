// A seam of the tracked memory that has no counterpart in its API: a hook asked before each
// tracked allocation and resize, which can make it fail as if memory had run out, so that the
// library's tests reach the paths that handle exhausted memory. Only the library's own tests
// install it; it is exported for them and is no part of the interface offered to programs.
#pragma once

#include <windows.h>

namespace kormel::plib {

// Asked with the requested user size and the caller's source position (file may be null);
// returns false to make the request fail.
typedef bool (*AllocFailureHook)(DWORD size, const char* file, int line);
// Installs the hook (null removes it); returns the previous one. Any thread may install it.
ZEF_EXPORT AllocFailureHook SetAllocFailureHook(AllocFailureHook hook);

}  // namespace kormel::plib
