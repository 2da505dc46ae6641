// Identifiers of the dialogs the gw dialog tests build from gwdlg_tests.rc.
#pragma once

#define IDD_GWDLG_VALUES 3100
#define IDC_GW_NUMBER 3101
#define IDC_GW_TEXT 3102
#define IDC_GW_MEMO 3103
#define IDC_GW_CHECK 3104
#define IDC_GW_RADIO1 3105
#define IDC_GW_RADIO2 3106
#define IDC_GW_DROPDOWN 3107
#define IDC_GW_DROPLIST 3108
#define IDC_GW_LIST 3109
#define IDC_GW_LISTVIEW 3110
#define IDC_GW_TREE 3111
#define IDC_GW_LABEL 3112
#define IDC_GW_MISSING 3199
