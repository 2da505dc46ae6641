// Inside the library: the data type of an attribute ID, for the typed attribute readers of the
// technical and project interfaces, taken from the engine's own rule (vdd_getdatatype).
#pragma once

#include <vorda.h>

namespace kormel::plib {

// The engine's type for the attribute ID's value modulo 1000: a VDTYPE_* value, or a user type
// (a value of 1600-1899 for 600-899). 0 for a negative ID and for the remainders the engine does
// not type (50-99, 900-999), which it would report.
inline vddatatype AttributeType(int attid) {
    if (attid < 0) return 0;
    const int remainder = attid % 1000;
    if ((remainder >= 50 && remainder < 100) || remainder >= 900) return 0;
    return vdd_getdatatype(static_cast<vdattID>(1000 + remainder));
}

}  // namespace kormel::plib
