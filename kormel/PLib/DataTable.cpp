// GetDataTableItem: one row of a caller's table copied out.
#include "PLib/DataTable.h"

#include <cstring>

int GetDataTableItem(const DATATABLEITEM* table, int index, DATATABLEITEM* out) {
    memset(out, 0, 4);
    if (!table) return -1;
    const DATATABLEITEM& row = table[index];
    out->value = row.value;
    out->number = row.number;
    size_t n = strnlen(row.text, DATATABLE_TEXT_LEN - 1);
    memcpy(out->text, row.text, n);
    out->text[n] = '\0';
    return 0;
}
