// How a page with a record answers the page notifications of the tab container (tabcontainer.h),
// over its record cycle (pagecycle.h). A page's dialog procedure calls pageHandleNotification
// for its WM_NOTIFY messages, and reads its record when it is made (WM_INITDIALOG: Attach, Load)
// as well as on TABN_RELOAD:
//
//   case WM_NOTIFY: if (pageHandleNotification(page, lParam, cycle, texts, true)) return TRUE; break;
#pragma once

#include "pagecycle.h"
#include "tabcontainer.h"

#include "PText/TextDialog.h"

// A control that reports it received the focus (notification 256, as an edit field does) gets
// all its text selected, so that typing replaces it.
inline void pageSelectAllOnFocus(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == EN_SETFOCUS && lParam) SendMessageA(reinterpret_cast<HWND>(lParam), EM_SETSEL, 0, -1);
}

// Answers a TABN notification and returns TRUE; FALSE for any other notification.
//   TABN_SETTEXTS: the dialog texts of the table again.
//   TABN_LEAVE:    with validates, the record is stored (when the page is the one shown); a
//                  refusal answers 1 and keeps the record for the page that stays; else released.
//   TABN_STORE:    with validates, the record is stored (when shown); a refusal answers 1.
//   TABN_RELOAD:   the record is read again and the controls refilled.
//   TABN_SELCHANGED: 0.
// Pages whose data is not validated (validates false) only release on TABN_LEAVE.
template <class Record>
BOOL pageHandleNotification(HWND page, LPARAM lParam, RecordCycle<Record>& cycle, HTEXTAPI textDb,
                            const TEXTTABLE* texts, bool validates) {
  const UINT code = pageNotification(lParam);
  if (!code) return FALSE;
  LRESULT answer = 0;
  const bool shown = tabCurrentPage() == page;
  switch (code) {
  case TABN_SETTEXTS: TextAPI_DialogTexts(textDb, page, texts); break;
  case TABN_LEAVE:
    if (validates && shown && !cycle.Store())
      answer = 1;
    else
      cycle.Release();
    break;
  case TABN_STORE:
    if (validates && shown && !cycle.Store()) answer = 1;
    break;
  case TABN_RELOAD: cycle.Load(); break;
  default: break;
  }
  return pageAnswer(page, answer);
}
