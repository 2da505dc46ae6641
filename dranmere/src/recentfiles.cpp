// The five most recently used project files: registry values "Recent File List\File1" to
// "File5" under the program's key, number 1 the most recent, and their items at the end of the
// File menu.
#include "filecommands.h"

#include "mainwindow.h"

#include "PLib/Registry.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void ValueName(char* name, size_t size, int number) {
  std::snprintf(name, size, "Recent File List\\File%d", number);
}

}  // namespace

int fileReadRecent(char entries[FILE_RECENT_COUNT][MAX_PATH]) {
  int count = 0;
  for (int number = 1; number <= FILE_RECENT_COUNT; ++number) {
    char name[64];
    ValueName(name, sizeof name, number);
    const char* value = Reg_GetStringAtt(nullptr, name, "");
    if (!value || !*value) break;
    std::snprintf(entries[count++], MAX_PATH, "%s", value);
  }
  return count;
}

int fileAddRecent(HWND window, const char* path) {
  if (!path) return -1;
  if (!*path) return -2;
  char entries[FILE_RECENT_COUNT][MAX_PATH];
  int count = fileReadRecent(entries);
  // Paths are compared exactly: two names that differ in letter case are two files here.
  int found = 0;
  while (found < count && std::strcmp(entries[found], path) != 0) ++found;
  if (found == count && count == FILE_RECENT_COUNT) --found;  // the fifth goes
  else if (found == count) ++count;
  for (int i = found; i > 0; --i) std::memcpy(entries[i], entries[i - 1], MAX_PATH);
  std::snprintf(entries[0], MAX_PATH, "%s", path);
  for (int number = 1; number <= FILE_RECENT_COUNT; ++number) {
    char name[64];
    ValueName(name, sizeof name, number);
    if (number <= count)
      Reg_SetStringAtt(nullptr, name, entries[number - 1]);
    else
      Reg_DeleteAtt(nullptr, name);
  }
  return fileBuildRecentMenu(window);
}

int fileBuildRecentMenu(HWND window) {
  HMENU bar = GetMenu(window);
  if (!bar) return 0;
  HMENU file = GetSubMenu(bar, 0);
  if (!file) return 0;
  for (UINT command = CMD_RECENT_FIRST; command <= CMD_RECENT_LAST; ++command)
    DeleteMenu(file, command, MF_BYCOMMAND);
  const int last = GetMenuItemCount(file) - 1;
  if (last >= 0 && (GetMenuState(file, static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR))
    DeleteMenu(file, static_cast<UINT>(last), MF_BYPOSITION);
  char entries[FILE_RECENT_COUNT][MAX_PATH];
  const int count = fileReadRecent(entries);
  AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  for (int i = 0; i < count; ++i) {
    const std::string text = "&" + std::to_string(i + 1) + " " + entries[i];
    AppendMenuA(file, MF_STRING, CMD_RECENT_FIRST + static_cast<UINT>(i), text.c_str());
  }
  DrawMenuBar(window);
  return 0;
}
