// File and folder helpers of the library: existence tests, creating and removing folder trees,
// file sizes and the folder of a module. Paths take either separator.
#pragma once

#include <windows.h>

#include <string>

// The path exists and is not a folder.
ZEF_EXPORT bool FileExists(const char* path);
ZEF_EXPORT bool FileExists(const std::string& path);
// The path exists and is a folder.
ZEF_EXPORT bool DirExists(const char* path);
ZEF_EXPORT bool DirExists(const std::string& path);

// Creates the folder and every missing folder above it: 0; 1 when it exists already; otherwise
// the system's error number.
ZEF_EXPORT DWORD MkDir(const std::string& path);
ZEF_EXPORT DWORD MkDir(const char* path);

// Removes the folder with everything in it: 0, or the system's error number of the first failure.
// Links inside the tree (and a link given as path) are removed themselves, never followed.
ZEF_EXPORT DWORD DelTree(const std::string& path);
ZEF_EXPORT DWORD DelTree(const char* path);

// The size of the file in bytes (its low 32 bits), 0 when it is not found.
ZEF_EXPORT DWORD GetFileSize(const std::string& path);
ZEF_EXPORT DWORD GetFileSize(const char* path);

// The folder of the module's file without a trailing backslash (null module: the module last given
// to gwinit): in dir (cleared over size bytes, at most size - 1 characters, trailing blanks
// removed), or as the whole string. 0, or the system's error number.
ZEF_EXPORT DWORD GetProgramDirectory(HINSTANCE module, char* dir, int size);
ZEF_EXPORT DWORD GetProgramDirectory(HINSTANCE module, std::string& dir);
