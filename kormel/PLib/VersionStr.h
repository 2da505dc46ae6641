// The product version of a module's file, from its version resource, as text.
#pragma once

#include <windows.h>

// "major.minor", "major.minor beta" (fourth number 1) or "major.minor betaN" (fourth number N)
// of the product version of the module's file (null module: the module last given to gwinit),
// in buf of size bytes. buf, or null (buf then empty) when the module carries no version
// resource or the text does not fit.
ZEF_EXPORT char* GetVersionStr(HINSTANCE module, char* buf, int size);
