// ZRD114, the product data and product calculations: flow data, calculations, duct sizes, and the
// library's version handshake.
#pragma once

#include "ovuductsize.h"
#include "zrcalc.h"
#include "zrflowdata.h"

// The library's version number.
enum { ZRD114_VERSION = 114 };

// 114 when the caller expects version 114, else -114.
ZRAPI int32_t zrd114_version_nmb(int32_t version);
