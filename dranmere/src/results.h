// The results dialog: the device alternatives of the automatic selection as a sortable table in
// the tree grid, cells that break a criterion tinted, and Place, which puts the chosen alternative
// into the current room.
#pragma once

#include <windows.h>

struct DLG_DEVICE_RESULTS;

#define RESULTS_GRID_KEY 1001

// Runs "DLG_RESULTS": 1 when an alternative was placed (Place or an activated row), 2 otherwise.
INT_PTR resultsDoModal(HWND owner);
// Names the record the grid's data source reads (null: none).
void resultsGridSetSource(DLG_DEVICE_RESULTS* record);
// The grid's data source over that record.
INT_PTR resultsGridCell(int key, int request, int row, int column, int index, void* pointer);
// The background of tinted cells.
#define RESULTS_TINT RGB(252, 186, 186)
