// ZRD114, the product data and product calculations: flow data, calculations, duct sizes, product
// codes and market areas, product database access, families, id sets, the product diagrams, the
// shape pictures, and the library's version handshake.
#pragma once

#include "ovuductsize.h"
#include "zrcalc.h"
#include "zrcode.h"
#include "zrfamily.h"
#include "zrflowdata.h"
#include "zridset.h"
#include "zrdiagram.h"
#include "zrproductdb.h"
#include "zrshapepic.h"

// The library's version number.
enum { ZRD114_VERSION = 114 };

// 114 when the caller expects version 114, else -114.
ZRAPI int32_t zrd114_version_nmb(int32_t version);
