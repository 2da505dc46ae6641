// Metafile pictures of the base library: the bytes of a stream or a file made into an enhanced
// metafile, whether they hold an enhanced metafile, a Windows metafile or a placeable one.
#pragma once

#include <windows.h>

class StorageIO;

// The enhanced metafile made from the whole content of the open stream (which stays the caller's),
// or null when the bytes are no metafile or memory is short. The caller deletes the handle.
ZEF_EXPORT HENHMETAFILE LoadMetafileEnh(StorageIO* stream);
// The same for a file opened for reading as a memory stream; null when it cannot be opened.
ZEF_EXPORT HENHMETAFILE LoadMetafileEnh(const char* fileName);
