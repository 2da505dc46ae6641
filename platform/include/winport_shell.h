// The seam through which the shell and the help start outside programs (the desktop's opener
// for documents, links and help pages): an argument vector handed to a hook, or by default
// spawned directly, never through a shell. Tests install a hook to catch what would start.
#pragma once

#include "windef.h"

#include <string>
#include <vector>

namespace winport {

// Receives the program and its arguments (argv[0] is the program); returns whether it started.
typedef bool (*SpawnHook)(const std::vector<std::string>& argv, void* context);
// Installs the hook (null: spawn for real); returns the previous hook.
ZEF_EXPORT SpawnHook SetSpawnHook(SpawnHook hook, void* context);
// Starts the program with the arguments through the hook, or spawns it without waiting for it.
ZEF_EXPORT bool Spawn(const std::vector<std::string>& argv);

}  // namespace winport
