// PLACEHOLDER: the isovel page as an empty page that answers the page notifications (every
// answer 0), redraws the menu bar when it is made and opens its help context, until it is built
// in a file of its own and its procedure leaves this file.
#include "pages.h"

#include "documents.h"
#include "mainwindow.h"
#include "tabcontainer.h"

namespace {

// PLACEHOLDER: the shared procedure of the empty pages.
INT_PTR EmptyPage(HWND page, UINT message, LPARAM lParam, int helpContext) {
  switch (message) {
  case WM_INITDIALOG: mainRedrawMenuBar(); return FALSE;
  case WM_NOTIFY: return pageNotification(lParam) ? pageAnswer(page, 0) : FALSE;
  case WM_HELP: helpOpenContext(page, helpContext); return TRUE;
  default: return FALSE;
  }
}

}  // namespace

// PLACEHOLDER
INT_PTR CALLBACK isovelPageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  return EmptyPage(page, message, lParam, HELP_ISOVEL_PAGE);
}
