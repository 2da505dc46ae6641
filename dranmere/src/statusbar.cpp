// The status bar of the main window: a general part and the three keyboard lock states
// ("CAP", "NUM", "SCRL"), refreshed by the main window's timer and written only when they change.
#include "mainwindow.h"

#include "shell.h"

#include <commctrl.h>

namespace {

// Shows the Caps, Num and Scroll Lock states in the right-hand parts of a status bar. Creating the
// bar resets the shared state, lays out the parts and writes the first states; later layouts reuse
// the measured text widths, and later refreshes compare the keys with the states last written.
HWND mainStatusBar = nullptr;
int capWidth = 0, numWidth = 0, scrlWidth = 0;
int keyStates[3] = {-1, -1, -1};  // caps, num, scroll; -1: not written yet

int TextWidth(HDC dc, const char* text) {
  SIZE size = {};
  GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
  return size.cx;
}

}  // namespace

void mainResetStatusBar() {
  mainStatusBar = nullptr;
  capWidth = numWidth = scrlWidth = 0;
  keyStates[0] = keyStates[1] = keyStates[2] = -1;
}

void mainCreateStatusBar(HWND window) {
  mainResetStatusBar();
  mainStatusBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "", window, MAIN_ID_STATUSBAR);
  mainLayoutStatusBar(window);
  mainRefreshKeyStates();
}

void mainLayoutStatusBar(HWND window) {
  if (!mainStatusBar || !IsWindow(mainStatusBar)) return;
  RECT client, bar;
  GetClientRect(window, &client);
  GetWindowRect(mainStatusBar, &bar);
  const int height = bar.bottom - bar.top;
  SetWindowPos(mainStatusBar, nullptr, 0, client.bottom - height, client.right, height, SWP_NOZORDER | SWP_NOREDRAW);
  // Zero means not measured yet, so the texts are measured once per bar, in the bar's own font.
  if (capWidth == 0) {
    HDC dc = GetDC(mainStatusBar);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(mainStatusBar, WM_GETFONT, 0, 0)));
    numWidth = TextWidth(dc, "NUM");
    scrlWidth = TextWidth(dc, "SCRL");
    capWidth = TextWidth(dc, "CAP");
    if (old) SelectObject(dc, old);
    ReleaseDC(mainStatusBar, dc);
  }
  int edges[4];
  // Right edges, worked out from the right: a client width of 800 and three widths of 30 give 780,
  // 745, 710 and 675.
  edges[3] = client.right - 20;
  edges[2] = edges[3] - scrlWidth - 5;
  edges[1] = edges[2] - numWidth - 5;
  edges[0] = edges[1] - capWidth - 5;
  SendMessageA(mainStatusBar, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(edges));
}

void mainRefreshKeyStates() {
  if (!mainStatusBar || !IsWindow(mainStatusBar)) return;
  // The low bit is the lock state; the mask drops the bits for a key held down.
  const int now[3] = {GetKeyState(VK_CAPITAL) & 1, GetKeyState(VK_NUMLOCK) & 1, GetKeyState(VK_SCROLL) & 1};
  if (now[0] == keyStates[0] && now[1] == keyStates[1] && now[2] == keyStates[2]) return;
  const char* texts[3] = {"\tCAP", "\tNUM", "\tSCRL"};
  for (int i = 0; i < 3; ++i) {
    // Part 0 is the general part, so key i belongs to part i + 1.
    SendMessageA(mainStatusBar, SB_SETTEXTA, static_cast<WPARAM>(i + 1), reinterpret_cast<LPARAM>(now[i] ? texts[i] : ""));
    keyStates[i] = now[i];
  }
}
