// The id sets' matching and ordering rules, inside the library.
#pragma once

#include "zridset.h"

namespace zrd114 {

int zrdidset_is_separator(const zrdidsettype* set, char c);
int zrdidset_is_wildchar(const zrdidsettype* set, char c);
// 1 when the ID text matches the pattern (a wildcard matches one ID part, an empty one too), else 0.
int zrdidset_match(const zrdidsettype* set, const char* text, const char* pattern);
// The order of two sub-records: negative a first, positive b first, 0 equal.
int zrdidset_compare(const zrdidsettype* set, const zrdidsetitem* a, const zrdidsetitem* b);

}  // namespace zrd114
