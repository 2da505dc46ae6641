// The exported no-value markers.
#include "PLib/NullValues.h"

const BYTE NULLBYTE = 0x80;
const SHORT NULLSHORT = -32768;
const LONG NULLLONG = 0x08000000;
const float NULLFLOAT = -3.4e38f;
const double NULLDOUBLE = -1.7e38;
