// Identifiers of the dialogs the gw drawing tests run from kormel_tests.rc.
#pragma once

// The field table's filter dialog: one condition field for each of two filterable fields.
#define IDD_GWDRAW_FILTER 3200
#define IDC_GWDRAW_COUNT 3201
#define IDC_GWDRAW_NAME 3202
