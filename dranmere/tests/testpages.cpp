// The test pages: a recording page and the room dimensions over the record cycle.
#include "testpages.h"

#include "pagecycle.h"
#include "pageprotocol.h"
#include "shell.h"

#include "Bl/BLDll.h"
#include "Bl/BLPageRecords.h"

#include <cstdio>

namespace desktoptest {

PageLog pageLog;
int roomCycleWrites = 0;

// A WM_NOTIFY for which pageNotification gives 0 is left alone and not logged. A code other than
// TABN_LEAVE and TABN_STORE is logged as well, but answered with 0.
INT_PTR CALLBACK RecordingPageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_NOTIFY) return FALSE;
  const UINT code = pageNotification(lParam);
  if (!code) return FALSE;
  pageLog.codes.push_back(code);
  LRESULT answer = 0;
  if (code == TABN_LEAVE) answer = pageLog.leaveAnswer;
  if (code == TABN_STORE) answer = pageLog.storeAnswer;
  return pageAnswer(page, answer);
}

namespace {

// Counts before handing on, so roomCycleWrites goes up by the rewrites asked for: 1 for a store
// after only the length was typed, 3 for a reload.
void CountedNumber(HWND page, int control, double value, bool rewrite) {
  if (rewrite) ++roomCycleWrites;
  cycleNumberToControl(page, control, value, 2, rewrite);
}

const RecordBinding<DLG_ROOM_DESCRIPTION> roomBinding = {
    [](C_BLDll* bl, DLG_ROOM_DESCRIPTION* r) { return bl->RoomDescription_ReadVar(r); },
    [](C_BLDll* bl, DLG_ROOM_DESCRIPTION* r) {
      // Emptied first, so that a text from an earlier update cannot be shown as the reason for
      // this one.
      r->message[0] = '\0';
      return bl->RoomDescription_UpdateVar(r);
    },
    [](C_BLDll* bl, DLG_ROOM_DESCRIPTION* r) { return bl->RoomDescription_WriteVar(r); },
    [](C_BLDll* bl, DLG_ROOM_DESCRIPTION* r) { return bl->RoomDescription_FreeVar(r); },
    [](C_BLDll*, const DLG_ROOM_DESCRIPTION& r, int) -> const char* { return r.message; },
    [](HWND page, const DLG_ROOM_DESCRIPTION& r, const DLG_ROOM_DESCRIPTION* shown) {
      CountedNumber(page, TEST_LENGTH, r.length, CYCLE_CHANGED(r, shown, length));
      CountedNumber(page, TEST_WIDTH, r.width, CYCLE_CHANGED(r, shown, width));
      CountedNumber(page, TEST_HEIGHT, r.height, CYCLE_CHANGED(r, shown, height));
    },
    [](HWND page, DLG_ROOM_DESCRIPTION& r, FieldReader& reader) {
      (void)page;
      // The present value goes in as the fallback: after "2", the text "2.." leaves the length at
      // 2. A height of 500 lies within these limits, so its refusal comes from the business logic.
      r.length = reader.Number(TEST_LENGTH, r.length, 0.01, 10000.0);
      r.width = reader.Number(TEST_WIDTH, r.width, 0.01, 10000.0);
      r.height = reader.Number(TEST_HEIGHT, r.height, 0.01, 10000.0);
    },
};

// Lives from WM_INITDIALOG to WM_DESTROY of the page. There is one pointer for all pages, so two
// of these pages must not be open at once.
RecordCycle<DLG_ROOM_DESCRIPTION>* roomCycle = nullptr;

// Multiplies the record's values, not the fields' texts, so the caller must let the cycle take the
// input first.
void ShowArea(HWND page) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", roomCycle->record().length * roomCycle->record().width);
  SetDlgItemTextA(page, TEST_AREA, text);
}

}  // namespace

INT_PTR CALLBACK RoomCyclePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  static const TEXTTABLE texts[] = {{0, 0, nullptr}};
  switch (message) {
  case WM_INITDIALOG:
    roomCycle = new RecordCycle<DLG_ROOM_DESCRIPTION>(roomBinding);
    roomCycle->Attach(page, mainBusinessLogic);
    roomCycle->Load();
    return FALSE;
  case WM_DESTROY:
    delete roomCycle;
    roomCycle = nullptr;
    return FALSE;
  case WM_NOTIFY:
    if (pageHandleNotification(page, lParam, *roomCycle, mainBusinessLogic->TextTable, texts, true)) return TRUE;
    return FALSE;
  case WM_COMMAND:
    // Controls the cycle fills itself also send EN_CHANGE; Filling() keeps those from being taken
    // as typing.
    if (HIWORD(wParam) == EN_CHANGE && roomCycle && !roomCycle->Filling()) {
      roomCycle->Take();
      ShowArea(page);
    }
    return FALSE;
  default: return FALSE;
  }
}

}  // namespace desktoptest
