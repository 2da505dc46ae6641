// The tree grid: a tree-list control of a dialog bound to a data source. The unit asks the source
// for columns, font, a default picture and every cell, fills the control, marks check and choice
// cells with pictures, edits cells in place (EDIT for texts and numbers, a drop-down COMBOBOX for
// choices), checks typed numbers, and reads the cells back into the source's variables.
#pragma once

#include <sfttree.h>
#include <windows.h>

#include <cstdint>

// The source: (key, request, row, column, index, pointer) -> a number, a handle or a text pointer.
typedef INT_PTR (*GRID_SOURCE)(int key, int request, int row, int column, int index, void* pointer);

#define GRID_REQ_COLUMN 1001
#define GRID_REQ_CELL 1002
#define GRID_REQ_FONT 1003
#define GRID_REQ_PICTURE 1004
#define GRID_REQ_CHOICE_TEXT 1006
#define GRID_REQ_MAY_EDIT 1007
#define GRID_REQ_TITLE_CLICK 1008

#define GRID_NOTIFY_EDITED 14
#define GRID_NOTIFY_CHOSEN 15

#define GRID_KIND_NONE 0
#define GRID_KIND_CHECK 1
#define GRID_KIND_CHOICE 2
#define GRID_KIND_TEXT 3
#define GRID_KIND_SHORT 4
#define GRID_KIND_INT 5
#define GRID_KIND_LONG 6  // a 32-bit variable
#define GRID_KIND_FLOAT 7
#define GRID_KIND_DOUBLE 8

// One cell as the source describes it (cleared before each request 1002).
struct GRID_VALUE {
    int32_t kind;
    const char* text;  // shown instead of a value for check and choice cells; null for none
    void* value;       // the source's variable (type by kind)
    int32_t width;     // numbers: field width; texts: size of the variable, terminator included
    int32_t precision;
    double minimum;
    double maximum;
    int32_t spare;
};

typedef TREELIST_COLUMN GRID_COLUMN;
// The control's record of one cell: its picture, picture position and data.
typedef TREELIST_CELL_ATTR GRID_CELL_ATTR;

struct GRID_REGISTRATION {
    int32_t key;  // 0: the entry is free
    int32_t controlId;
    HWND dialog;
    HWND grid;
    int32_t columnCount;
    GRID_SOURCE source;
    int32_t editRow;
    int32_t editColumn;
    HWND textEditor;
    HWND choiceEditor;
    HWND choiceParent;
};

// 0 done; 1 key 0; -1 key registered; -2 no free entry; 2 no dialog; 3 control id 0; 4 column
// count outside 1..20; 5 no such control.
int gridSetup(int key, HWND dialog, int controlId, GRID_SOURCE source, int columnCount);
// 0 removed, 1 no such key; the control and open editors are left alone.
int gridUnregister(int key);
// Refills the control from the source: 0, -1 no registration.
int gridFill(int key);
// Takes every cell back into the source's variables: 0, -1 no registration.
int gridReadValues(int key);
// The reaction to a WM_COMMAND from the grid control (or codes 14 and 15 of the unit itself);
// 0, or for code 110 the control's current row plus 1.
LRESULT gridNotify(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// A key typed into a registered grid that has the focus opens the text editor with it: -2, else -1.
int gridEditByKey(int unused, WPARAM wParam);
// Appends a row with a text and its two values: its index, -1 no such control, -2 refused.
int gridAddRow(HWND dialog, int controlId, const char* text, LPARAM first, LPARAM second);

// The unit's own source, for a registration made without one.
INT_PTR gridDefaultSource(int key, int request, int row, int column, int index, void* pointer);
// A number cell's text: "%*d" for kinds 4-6, "%*.*f" for 7 and 8, in the unit's buffer, which
// the next call overwrites.
const char* gridFormatValue(const GRID_VALUE* value);
// The registration of a key, null for none (for the unit's users and tests).
GRID_REGISTRATION* gridFind(int key);
// The three cell pictures, loaded at the first set-up.
HBITMAP gridPicture(int which);  // 0 CheckOn, 1 CheckOff, 2 Combo
