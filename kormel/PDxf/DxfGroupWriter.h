// The group writer of the DXF writer: one group of an ASCII DXF file, code line and value line.
// Exported so that tests of the file format can reach codes no operation of PDxf writes.
#pragma once

#include <windows.h>

class StorageIO;

// Writes the code ("%3d" below 1000, else "%d") and a line end, then the value in the format of the
// code's range and a line end; both line ends are StorageIO::Puts of "", so the file takes the
// stream's line end. value points to a text (char) for codes 0-9, 100, 102, 105, 300-369,
// 390-399, 410-419, 430-439, 470-479, 999, 1000-1009; a double for 10-59, 110-149, 210-239,
// 460-469, 1010-1059; an int16_t for 60-79, 170-179, 270-289, 370-389, 400-409, 1060-1070; an
// int32_t for 90-99, 420-429, 440-459, 1071; one byte for 290-299 (written 1 when it is 1, else 0).
// Doubles carry six decimals in the C locale whatever the process's locale. A code outside these
// ranges is reported after its code line, no value line follows and the result is -6002; else the
// result is negative when a line failed, otherwise that of the last line end. value is not null.
ZEF_EXPORT int DXF_WriteGroup(StorageIO* out, int code, const void* value);
