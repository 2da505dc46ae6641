// The user's configuration folder of the layer, where the registry store (advapi32) and the profile
// (INI) files (kernel32) live, and the safe replacement of a file that every module of the layer
// uses when it writes a file whole (pictures, metafiles, stores). Private to the layer.
#pragma once

#include <string>
#include <sys/types.h>

namespace winport {

// "$XDG_CONFIG_HOME/winport" (default "$HOME/.config/winport"), native form without a trailing
// slash; read anew at each call so that a changed environment takes effect. Empty when neither
// the variable nor a home folder is known.
std::string UserConfigFolder();

// Creates the folder and its missing parents (new ones with the given mode), each new one synced
// into its parent so that its name survives a power loss. 0 or an errno value.
int MakeFolders(const std::string& folder, mode_t mode);

// Replaces the file at path by content with exactly this mode, through the layer's exported
// winport::ReplaceFileContents (see winport.h). 0 or an errno value; on failure the old file is
// untouched and the temporary file removed.
int ReplaceFile(const std::string& path, const std::string& content, mode_t mode);

}  // namespace winport
