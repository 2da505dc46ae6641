// Seams of our platform layer that have no Windows counterpart: path conversion between the
// system's backslash paths and native paths, and the hooks through which tests answer the
// layer's dialogs and catch its outside actions.
#pragma once

#include "windef.h"
#include <string>

namespace winport {

// "\a\b.txt" or "/a/b.txt" -> "/a/b.txt": the native form of a path given to the layer.
ZEF_EXPORT std::string NativePath(const char* path);
// "/a/b.txt" -> "\a\b.txt": the form in which the layer hands paths to the system.
ZEF_EXPORT std::string SystemPath(const std::string& nativePath);

// Answers a message box instead of a person. Returns the button identifier (IDOK, IDYES ...);
// a hook that returns 0 lets the layer give the box's default button.
typedef int (*MessageBoxHook)(HWND owner, const char* text, const char* caption, UINT type, void* context);
// Installs the hook (null removes it); returns the previous hook.
ZEF_EXPORT MessageBoxHook SetMessageBoxHook(MessageBoxHook hook, void* context);
// The default answer of a box of this type: the button named by its MB_DEFBUTTONn bits.
ZEF_EXPORT int DefaultMessageBoxAnswer(UINT type);

}  // namespace winport
