// The tab container of the main window and the page protocol: six tabs, one page shown at a time
// (a modeless dialog made from the tab's template and destroyed when another tab is chosen), and
// the page notifications through which the main window tells the page when to store its data
// and when to read it again.
//
// A notification is a WM_NOTIFY whose header names the tab control as sender, identifier 0, with
// one of the TABN codes below, delivered straight to the page's dialog procedure. The page sets
// its answer with pageAnswer (the dialog result word) and returns TRUE:
//   TABN_SETTEXTS   after a language change: put the dialog texts again.
//   TABN_LEAVE      before the page is left (tab change, New, Open, recent file, container
//                   destroyed): validate and write, release the record. 1 = stay (only a tab
//                   change heeds it).
//   TABN_SELCHANGED after the tab selection changed, before the new page is made. 1 = keep the
//                   page shown (every page answers 0).
//   TABN_STORE      before Save, Save as, Print, Settings, Exit, a recent file and a room
//                   change: validate and write, keep the page. 1 = not accepted (only a room
//                   change heeds it).
//   TABN_RELOAD     after New, Open, a recent file, Settings, a room change, and after the
//                   first page is made: read the record again and refill the controls.
// A page validates only while it is the page shown (tabCurrentPage); otherwise it accepts.
#pragma once

#include <windows.h>

#define TABN_SETTEXTS 2944
#define TABN_LEAVE 2945
#define TABN_SELCHANGED 2947
#define TABN_STORE 2948
#define TABN_RELOAD 2949

#define TAB_PAGE_COUNT 6

// One tab: its page's template and dialog procedure, and its title (a language text).
struct TABPAGE {
  const char* templateName;
  LONG titleText;
  DLGPROC procedure;
  char title[256];  // the title as last put into the tab control
};
// The six pages in tab order; the index is each tab's parameter.
extern TABPAGE tabPageTable[TAB_PAGE_COUNT];

// Creates and fills the container in the rectangle (null: the parent's client rectangle) and
// shows the first page (Isovel in plug-in mode, else Project). The tab control, or null.
HWND tabCreate(HWND parent, int id, const RECT* rect);
// Offered every main-window message first. TRUE when the container handled it (its tab
// notifications), the window result in *result. Commands and help requests are passed on to the
// page, and a size change refits the tabs and the page, without being claimed.
BOOL tabFilterMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// Delivers a notification to the current page: its answer, 0 without a page or selected tab.
LRESULT tabNotifyPage(UINT code);
// Selects tab 0..5 as a person would (the old page may refuse); other values do nothing.
void tabSelectPage(int index);
// Renews the tab titles and sends TABN_SETTEXTS.
void tabRetext();
// Sends TABN_LEAVE (its answer not heeded) and destroys the page and the tab control. False
// when there was no container.
bool tabDestroy();
// The page shown, or null.
HWND tabCurrentPage();
// The tab control, or null.
HWND tabControl();

// A page's answer to a notification: stores it as the dialog result and returns TRUE, the
// dialog procedure's result for a handled notification.
BOOL pageAnswer(HWND page, LRESULT answer);
// The TABN code of a page's WM_NOTIFY from the tab container, or 0 for another notification.
UINT pageNotification(LPARAM lParam);
