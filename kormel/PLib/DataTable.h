// Rows of a caller's table of value, number and text, copied out one at a time.
#pragma once

#include <windows.h>

#define DATATABLE_TEXT_LEN 1024

#pragma pack(push, 1)
struct DATATABLEITEM {
    int32_t value;
    int32_t number;
    char text[DATATABLE_TEXT_LEN];
};
#pragma pack(pop)
static_assert(sizeof(DATATABLEITEM) == 8 + DATATABLE_TEXT_LEN, "rows follow each other without gaps");

// Copies row index of table into out (the index is not checked against the table). Clears the
// first 4 bytes of out first; -1 when table is null, else 0.
extern "C" ZEF_EXPORT int GetDataTableItem(const DATATABLEITEM* table, int index, DATATABLEITEM* out);
