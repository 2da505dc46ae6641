// Inside the base library: the filter conditions of the dialog field tables, shared by the
// filter dialog and its tests.
#pragma once

#include "PLib/gwfieldtable.h"

// Reads one condition text (as the filter dialog's control holds it) into the field's operator
// and values; with store false it only checks. 0 accepted (an empty text: no condition), -1 refused.
ZEF_EXPORT int FieldFilterParse(GWDLGFIELD* f, const char* text, bool store);
// The condition of the field as its filter control shows it (at most 30 characters).
ZEF_EXPORT void FieldFilterText(const GWDLGFIELD* f, char* out);
// The text form of a value kept in the variable's form (a field's variable or a filter value).
ZEF_EXPORT void FieldTextForm(const GWDLGFIELD* f, const void* v, char* out);
