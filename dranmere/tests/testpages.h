// Pages for the tests, put into the tab container's table in place of the empty pages: one that
// records the notifications it gets and answers as told, and one over the room page's record of
// the business logic through the record cycle.
#pragma once

#include "tabcontainer.h"

#include <windows.h>

#include <vector>

namespace desktoptest {

// The notifications the recording page got, and what it answers to TABN_LEAVE and TABN_STORE.
struct PageLog {
  std::vector<UINT> codes;
  LRESULT leaveAnswer = 0;
  LRESULT storeAnswer = 0;
};
extern PageLog pageLog;
INT_PTR CALLBACK RecordingPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// The room page's length (101), width (102) and height (103) through the record cycle; 104 shows
// the floor area while the person types, from the record the cycle takes silently.
#define TEST_LENGTH 101
#define TEST_WIDTH 102
#define TEST_HEIGHT 103
#define TEST_AREA 104
INT_PTR CALLBACK RoomCyclePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// How often the cycle page's controls were written since the last reset (the snapshot keeps
// unchanged ones untouched).
extern int roomCycleWrites;

// Puts a page into the table at index (template and procedure) for the life of the object.
class PageInTable {
public:
  PageInTable(int index, const char* templateName, DLGPROC procedure) : index_(index), saved_(tabPageTable[index]) {
    tabPageTable[index].templateName = templateName;
    tabPageTable[index].procedure = procedure;
  }
  ~PageInTable() { tabPageTable[index_] = saved_; }
  PageInTable(const PageInTable&) = delete;
  PageInTable& operator=(const PageInTable&) = delete;

private:
  int index_;
  TABPAGE saved_;
};

}  // namespace desktoptest
