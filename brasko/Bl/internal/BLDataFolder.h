// The folder the interface object opens its databases from: the program folder, unless a test
// has named another (to build an installation with a file missing).
#pragma once

#include <string>

// The folder, without a trailing separator.
std::string BL_DataFolder(const char* programDir);
// Names the folder for the instances created from now on; empty: the program folder again.
void BL_SetDataFolderForTests(const std::string& folder);
