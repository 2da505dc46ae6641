// The results dialog over the current room's device alternatives: the grid's data source, the
// tints by the rows' flag bits, sorting by a title click, and placing the selected alternative.
#include "results.h"

#include "deviceproperties.h"
#include "documents.h"
#include "shell.h"
#include "treegrid.h"

#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"
#include "PText/TextAPI.h"
#include "PText/TextDialog.h"

#include <algorithm>
#include <cstring>

namespace {

#define IDC_RESULTS_GRID 100
#define IDC_RESULTS_HINT 101
#define IDC_RESULTS_PROPERTIES 201
const int kColumns = 7;

DLG_DEVICE_RESULTS* source = nullptr;

// The columns: the record's title slot (from 1), the width, and the row's field.
struct ResultColumn {
  int titleSlot;
  int width;
  int kind;
  int textSize;
};
const ResultColumn kResultColumns[kColumns] = {
    {1, 25, GRID_KIND_INT, 0},  {6, 200, GRID_KIND_TEXT, 30}, {4, 110, GRID_KIND_TEXT, 10}, {3, 80, GRID_KIND_TEXT, 10},
    {7, 100, GRID_KIND_TEXT, 20}, {8, 100, GRID_KIND_TEXT, 20}, {2, 50, GRID_KIND_TEXT, 10},
};

// A column at least as wide as its title in the grid's font: titles are drawn inside the cell
// margin (5 pixels, set by the grid) and 2 pixels more on both sides.
int ColumnWidth(int width, const char* title) {
  const int padding = 2 * (5 + 2);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  SIZE size = {};
  GetTextExtentPoint32A(dc, title, static_cast<int>(std::strlen(title)), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return std::max(width, static_cast<int>(size.cx) + padding);
}

void* FieldOf(DLG_RESULT_RECORD& row, int column) {
  switch (column) {
  case 0: return &row.devices;
  case 1: return row.productText;
  case 2: return row.throwText;
  case 3: return row.airflow;
  case 4: return row.pressureText;
  case 5: return row.soundText;
  default: return row.velocity;
  }
}

// Which columns a row's flag bits tint.
struct Tint {
  int32_t bits;
  int columns[2];
};
const Tint kTints[] = {
    {0x1 | 0x2 | 0x4 | 0x8, {0, 1}}, {0x80, {1, -1}}, {0x40 | 0x4, {2, -1}}, {0x100 | 0x200, {3, -1}},
    {0x400 | 0x800 | 0x8, {4, -1}},  {0x20 | 0x8, {5, -1}}, {0x10, {6, -1}},
};

const TEXTTABLE resultsTexts[] = {
    {IDC_RESULTS_HINT, 55005, nullptr}, {IDC_RESULTS_PROPERTIES, 80003, nullptr}, {IDOK, 55003, nullptr},
    {IDCANCEL, 80007, nullptr}, {0, 0, nullptr},
};
const TEXTTABLE noToolTips[] = {{0, 0, nullptr}};

struct ResultsDialog {
  HWND window = nullptr;
  DLG_DEVICE_RESULTS record{};
  bool refreshing = false;
};

bool PlaceAllowed(const DLG_DEVICE_RESULTS& r) { return r.rowCount > 0 && r.rows && !(r.rows[0].flags & 0x2); }

void Refresh(ResultsDialog* d) {
  if (d->refreshing) return;
  d->refreshing = true;
  gridFill(RESULTS_GRID_KEY);
  HWND grid = GetDlgItem(d->window, IDC_RESULTS_GRID);
  for (int row = 0; row < d->record.rowCount; ++row) {
    const int32_t flags = d->record.rows[row].flags;
    if (!flags) continue;
    for (const Tint& t : kTints) {
      if (!(flags & t.bits)) continue;
      for (int column : t.columns) {
        if (column < 0) continue;
        GRID_CELL_ATTR attr{};
        attr.version = TREELIST_CELL_ATTR_VERSION;
        attr.row = row;
        attr.column = column;
        TreeList_GetCellAttr(grid, &attr);
        attr.background = RESULTS_TINT;
        TreeList_SetCellAttr(grid, &attr);
      }
    }
  }
  const bool allowed = PlaceAllowed(d->record);
  EnableWindow(GetDlgItem(d->window, IDOK), allowed);
  EnableWindow(GetDlgItem(d->window, IDC_RESULTS_PROPERTIES), allowed);
  d->refreshing = false;
}

// Saves the selected alternative into the room and closes with 1; without one nothing is placed
// and the dialog closes with 2.
void Place(ResultsDialog* d) {
  const int row = TreeList_GetSelectedRow(GetDlgItem(d->window, IDC_RESULTS_GRID));
  if (row < 0 || row >= d->record.rowCount) {
    EndDialog(d->window, 2);
    return;
  }
  const DLG_RESULT_RECORD& chosen = d->record.rows[row];
  mainBusinessLogic->DeviceResults_SaveSelectedResult(chosen.productCode, chosen.devices);
  EndDialog(d->window, 1);
}

// Shows the selected alternative's product read-only, for its number of devices; the product
// code the dialog hands back is copied into the row. Without a selected row nothing opens.
void ShowProperties(ResultsDialog* d) {
  const int row = TreeList_GetSelectedRow(GetDlgItem(d->window, IDC_RESULTS_GRID));
  if (row < 0 || row >= d->record.rowCount) return;
  DLG_RESULT_RECORD& chosen = d->record.rows[row];
  const int32_t devices = chosen.devices;
  devicePropertiesDoModal(d->window, 210, chosen.productCode, false, devices);
}

BOOL OnInit(HWND dialog, ResultsDialog* d) {
  d->window = dialog;
  SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(d));
  gridSetup(RESULTS_GRID_KEY, dialog, IDC_RESULTS_GRID, resultsGridCell, kColumns);
  SetWindowTextA(dialog, mainBusinessLogic->GetStrParam(55004, "%s", ""));
  TextAPI_DialogTexts(mainBusinessLogic->TextTable, dialog, resultsTexts);
  if (d->record.rowCount > 0 && d->record.rows && d->record.rows[0].flags)
    SetDlgItemTextA(dialog, IDC_RESULTS_HINT, mainBusinessLogic->GetStrParam(40002, "%s", ""));
  Refresh(d);
  HWND grid = GetDlgItem(dialog, IDC_RESULTS_GRID);
  TreeList_SetCurrentRow(grid, 0);
  SetFocus(grid);
  return FALSE;
}

INT_PTR CALLBACK resultsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolTip_HandleMsg(dialog, message, wParam, lParam, mainBusinessLogic->TextTable, noToolTips);
  auto* d = reinterpret_cast<ResultsDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
  case WM_INITDIALOG: return OnInit(dialog, reinterpret_cast<ResultsDialog*>(lParam));
  case WM_CLOSE: EndDialog(dialog, 2); return TRUE;
  case WM_HELP: helpOpenContext(dialog, 12); return TRUE;
  case WM_COMMAND:
    if (!d) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: Place(d); return TRUE;
    case IDCANCEL: EndDialog(dialog, 2); return TRUE;
    case IDC_RESULTS_PROPERTIES: ShowProperties(d); return TRUE;
    case IDC_RESULTS_GRID: {
      const int code = HIWORD(wParam);
      HWND grid = GetDlgItem(dialog, IDC_RESULTS_GRID);
      if (code == TREELIST_NOTIFY_TITLE_CLICK) {
        // Sorted by the column whose title was clicked, whichever column is current.
        const int column = TreeList_GetClickedColumn(grid);
        if (column >= 0 && column < kColumns) {
          mainBusinessLogic->DeviceResults_Sort(&d->record, column);
          Refresh(d);
        }
      } else if (code == TREELIST_NOTIFY_ACTIVATE) {
        // Activating a row places it, unless Place is disabled (the list is only a message).
        if (IsWindowEnabled(GetDlgItem(dialog, IDOK))) {
          Place(d);
          return TRUE;
        }
      }
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, gridNotify(dialog, message, wParam, lParam));
      return TRUE;
    }
    default: return FALSE;
    }
  default: return FALSE;
  }
}

}  // namespace

void resultsGridSetSource(DLG_DEVICE_RESULTS* record) { source = record; }

INT_PTR resultsGridCell(int, int request, int row, int column, int, void* pointer) {
  if (!source) return 0;
  switch (request) {
  case GRID_REQ_COLUMN: {
    if (column < 0 || column >= kColumns || !pointer) return 0;
    auto* c = static_cast<GRID_COLUMN*>(pointer);
    c->title = source->titles[kResultColumns[column].titleSlot - 1];
    c->width = ColumnWidth(kResultColumns[column].width, c->title);
    c->style = TREELIST_COLSTYLE_CLICKABLE | TREELIST_COLSTYLE_ELLIPSIS;
    return 0;
  }
  case GRID_REQ_CELL: {
    const bool exists = row >= 0 && row < source->rowCount && source->rows;
    if (column == -1) return exists;
    if (!exists || column < 0 || column >= kColumns || !pointer) return 0;
    auto* v = static_cast<GRID_VALUE*>(pointer);
    v->kind = kResultColumns[column].kind;
    v->value = FieldOf(source->rows[row], column);
    v->width = kResultColumns[column].textSize;
    return 1;
  }
  case GRID_REQ_FONT: return reinterpret_cast<INT_PTR>(GetStockObject(ANSI_VAR_FONT));
  default: return 0;
  }
}

INT_PTR resultsDoModal(HWND owner) {
  ResultsDialog d;
  mainBusinessLogic->DeviceResults_ReadVar(&d.record, 0);
  resultsGridSetSource(&d.record);
  const INT_PTR result =
      DialogBoxParamA(mainInstance, "DLG_RESULTS", owner, resultsDlgProc, reinterpret_cast<LPARAM>(&d));
  gridUnregister(RESULTS_GRID_KEY);
  resultsGridSetSource(nullptr);
  mainBusinessLogic->DeviceResults_FreeVar(&d.record);
  return result == 1 ? 1 : 2;
}
