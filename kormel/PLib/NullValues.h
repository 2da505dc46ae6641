// The no-value markers: a field holding one of these is empty; an empty dialog field reads as
// the marker and a marker is shown as an empty field.
#pragma once

#include <windows.h>

extern "C" ZEF_EXPORT const BYTE NULLBYTE;      // 0x80
extern "C" ZEF_EXPORT const SHORT NULLSHORT;    // 0x8000 (-32768)
extern "C" ZEF_EXPORT const LONG NULLLONG;      // 0x08000000 (134217728), not 0x80000000
extern "C" ZEF_EXPORT const float NULLFLOAT;    // -3.4e38 (bits 0xFF7FC99E)
extern "C" ZEF_EXPORT const double NULLDOUBLE;  // -1.7e38 (bits 0xC7DFF933C78CDFAD)
