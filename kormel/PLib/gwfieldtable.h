// Dialog field tables: a descriptor lists typed fields, each tying an edit control to a program
// variable with a text form, width, decimals, range and name. A dialog procedure fills all
// controls, reads them back with validation, prints the fields, and offers a filter dialog in
// which the user enters a condition per field that records are then tested against.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>

#define GWDLG_MAX_FIELDS 100
#define GWDLG_NAME_LEN 32      // a field's name: at most 31 characters
#define GWDLG_VALUE_LEN 16     // a filter value in the variable's own form
#define GWDLG_PARSE_CHARS 125  // the part of a control's text that is parsed
#define GWDLG_FILTER_HELP 210  // the filter dialog's help button
#define GWDLG_FILTER_CLEAR 228 // the filter dialog's button that empties every condition

// Filter operators.
#define GWDLG_OP_NONE 0
#define GWDLG_OP_GE 1
#define GWDLG_OP_LE 2
#define GWDLG_OP_NE 3
#define GWDLG_OP_GT 4
#define GWDLG_OP_LT 5
#define GWDLG_OP_EQ 6
#define GWDLG_OP_RANGE 7
#define GWDLG_OP_CONTAINS 8

#pragma pack(push, 1)
// One field; the descriptor's records follow its header without gaps.
struct GWDLGFIELD {
    uint16_t control;   // the control identifier
    uint16_t width;     // field width in characters
    uint16_t decimals;  // of float and double fields
    float minimum, maximum;
    char kind;          // the kind letter
    void* variable;
    char name[GWDLG_NAME_LEN];
    uint8_t filterable;  // the field takes part in the filter dialog
    uint8_t op;          // the filter condition's operator
    char value1[GWDLG_VALUE_LEN];
    char value2[GWDLG_VALUE_LEN];  // the range's upper value
    int16_t* rowCounter;           // for fields that are arrays
    int16_t rowStride;             // bytes from one row of the variable to the next
};
struct GWDLG {
    int16_t count;
    int16_t capacity;
    uint8_t modified;
    uint8_t filterActive;
    uint8_t warningLevel;
    uint16_t dialog, help, filterDialog, filterHelp;
};
#pragma pack(pop)
static_assert(sizeof(GWDLG) == 15, "descriptor header packed without gaps");
static_assert(sizeof(GWDLGFIELD) == 6 + 8 + 1 + sizeof(void*) + 32 + 2 + 32 + sizeof(void*) + 2, "field record");

// A zero-filled descriptor for capacity fields (at most 100), warning level 1; null without memory.
extern "C" ZEF_EXPORT GWDLG* gwdlg_init(short capacity, short dialog, short help, short filterDialog, short filterHelp);
extern "C" ZEF_EXPORT int gwdlg_release(GWDLG* d);

// The definers append a field for control |id| (a negative id makes it filterable). A full
// descriptor gives the message "Too many dialogfields !"; a text field wider than 125 characters
// (the parsed part of a control's text) is refused. 0 added, -1 not.
extern "C" ZEF_EXPORT int gwdlg_bytefield(GWDLG* d, short id, short width, double minimum, double maximum, BYTE* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_bytezfield(GWDLG* d, short id, short width, double minimum, double maximum, BYTE* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_shofield(GWDLG* d, short id, short width, double minimum, double maximum, int16_t* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_shozfield(GWDLG* d, short id, short width, double minimum, double maximum, int16_t* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_longfield(GWDLG* d, short id, short width, double minimum, double maximum, LONG* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_longzfield(GWDLG* d, short id, short width, double minimum, double maximum, LONG* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_flofield(GWDLG* d, short id, short width, short decimals, double minimum, double maximum, float* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_flozfield(GWDLG* d, short id, short width, short decimals, double minimum, double maximum, float* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_dobfield(GWDLG* d, short id, short width, short decimals, double minimum, double maximum, double* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_dobzfield(GWDLG* d, short id, short width, short decimals, double minimum, double maximum, double* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_chrfield(GWDLG* d, short id, char* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_radiofield(GWDLG* d, short id, BYTE* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_checkboxfield(GWDLG* d, short id, BYTE* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_strfield(GWDLG* d, short id, short width, char* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_ssfield(GWDLG* d, short id, short width, char* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_szfield(GWDLG* d, short id, short width, char* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_memofield(GWDLG* d, short id, short width, char* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_MEMOfield(GWDLG* d, short id, short width, char* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_btdatefield(GWDLG* d, short id, void* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_sqdatefield(GWDLG* d, short id, void* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_gwdatefield(GWDLG* d, short id, void* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_weekfield(GWDLG* d, short id, char* v, const char* name);
extern "C" ZEF_EXPORT int gwdlg_week6field(GWDLG* d, short id, char* v, const char* name);

// Header fields.
extern "C" ZEF_EXPORT void gwdlg_setwarninglevel(GWDLG* d, char level);
extern "C" ZEF_EXPORT char gwdlg_getmodify(GWDLG* d);
extern "C" ZEF_EXPORT void gwdlg_setmodify(GWDLG* d, char modified);
extern "C" ZEF_EXPORT int gwdlg_getNfields(GWDLG* d);
extern "C" ZEF_EXPORT int gwdlg_gethelpID(GWDLG* d);
extern "C" ZEF_EXPORT int gwdlg_getfilterdlgID(GWDLG* d);
extern "C" ZEF_EXPORT int gwdlg_filteractive(GWDLG* d);
// Runs the descriptor's dialog with the procedure (gwrunmodaldlg).
extern "C" ZEF_EXPORT INT_PTR gwdlg_run(GWDLG* d, HWND owner, DLGPROC procedure);
// "E", "F" or "S": the language of the date and week messages; another code is refused with a message.
extern "C" ZEF_EXPORT void gwsetdlglanguage(char code);

// Dialog exchange. setfields: every field of a control below 160; getfields: every field of a
// control below 140, stopping at the first negative result (returned), 0 when all went well;
// getfield: -2 for an identifier not in the descriptor; clrdialog: empties the controls below
// 160 and returns the field count.
extern "C" ZEF_EXPORT void gwdlg_setfields(HWND dlg, GWDLG* d);
extern "C" ZEF_EXPORT void gwdlg_setfield(HWND dlg, GWDLG* d, short id);
extern "C" ZEF_EXPORT int gwdlg_getfields(HWND dlg, GWDLG* d);
extern "C" ZEF_EXPORT int gwdlg_getfield(HWND dlg, GWDLG* d, short id);
extern "C" ZEF_EXPORT int gwdlg_clrdialog(HWND dlg, GWDLG* d);

// Field access by identifier. An unknown identifier gives "WARNING: Unknown datafield ID=%d".
// getfieldtobuf: the text form (buf holds at least the width + 4 characters, 20 for numbers and dates).
extern "C" ZEF_EXPORT void gwdlg_getfieldtobuf(GWDLG* d, short id, int row, char* buf);
// Reads a text into the variable as from the dialog; -1 when the identifier is absent.
extern "C" ZEF_EXPORT int gwdlg_getfieldfrombuf(HWND owner, GWDLG* d, short id, int row, const char* text);
extern "C" ZEF_EXPORT double gwdlg_getfieldtodob(GWDLG* d, short id);
extern "C" ZEF_EXPORT void gwdlg_getfieldformat(GWDLG* d, short id, short* width, short* decimals);
extern "C" ZEF_EXPORT const char* gwdlg_getfieldnameptr(GWDLG* d, short id);
extern "C" ZEF_EXPORT void* gwdlg_getfielddataptr(GWDLG* d, short id);
extern "C" ZEF_EXPORT int gwdlg_getfielddatasize(GWDLG* d, short id);
extern "C" ZEF_EXPORT int gwdlg_fieldisnumeral(GWDLG* d, short id);
extern "C" ZEF_EXPORT int gwdlg_fieldisdate(GWDLG* d, short id);
extern "C" ZEF_EXPORT int gwdlg_getcolumnwidth(GWDLG* d, short id);
extern "C" ZEF_EXPORT int16_t* gwdlg_setrowcounter(GWDLG* d, short id, int16_t* counter, short stride);
extern "C" ZEF_EXPORT int gwdlg_getrowcounter(GWDLG* d, short id);
extern "C" ZEF_EXPORT int gwdlg_getallfieldID(GWDLG* d, short* ids, short max);
extern "C" ZEF_EXPORT int gwdlg_getrapofieldID(GWDLG* d, short* ids, short max);
// The identifier of the first field of that name (any case); 0 and a message when none.
extern "C" ZEF_EXPORT int gwdlg_getfieldID(GWDLG* d, const char* name);
// One line a field: the name padded with full stops, ": " and the text form. Returns the count.
extern "C" ZEF_EXPORT int gwdlg_fprintf(GWDLG* d, FILE* out);

// Filter: runs the filter dialog (2 without one; 1 stored, 2 cancelled); clears every condition's
// values and the active flag; 1 when the filter is off or the variables meet every condition.
extern "C" ZEF_EXPORT INT_PTR gwdlg_runfilterdlg(HWND owner, GWDLG* d);
extern "C" ZEF_EXPORT void gwdlg_resetfilter(GWDLG* d);
extern "C" ZEF_EXPORT int gwdlg_filterok(GWDLG* d);
