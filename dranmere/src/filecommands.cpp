// New, Open, Save and Save as, the recent files' command, and the common file dialogs.
#include "filecommands.h"

#include "captions.h"
#include "shell.h"

#include "Bl/BLDll.h"
#include "Classes/DBProject.h"
#include "PProj/PProj.h"
#include "PText/TextAPI.h"

#include <commdlg.h>
#include <winport.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

int Box(HWND window, int text, UINT style) {
  return MessageBoxA(window, TextAPI_Str(mainBusinessLogic->TextTable, text), mainBusinessLogic->Caption, style);
}

int BoxWithPath(HWND window, int text, const char* path, UINT style) {
  return MessageBoxA(window, mainBusinessLogic->GetStrParam(text, "%s", path), mainBusinessLogic->Caption, style);
}

bool Modified() {
  const DB_Project* project = mainBusinessLogic->Project;
  return project && project->Modified;
}

// The project has no file yet, or its file is open read-only: saving needs a new name.
bool NeedsNewName() {
  const C_BLDll* bl = mainBusinessLogic;
  return !bl->FileName[0] || Proj_GetFileOpenMode(bl->ProjectDb) == PROJ_MODE_READ;
}

// The filter texts are copied and each '|' becomes the terminator between the filter strings.
std::string FilterOf(int text) {
  std::string filter = TextAPI_Str(mainBusinessLogic->TextTable, text);
  for (char& c : filter)
    if (c == '|') c = '\0';
  filter.push_back('\0');
  return filter;
}

// The dialogs hand paths back with backslashes; the project's file name, the title and the recent
// list keep the form a person here writes (and the command line gives), so that one file is
// always named the same way.
int Chosen(int chosen, char* path) {
  if (chosen) std::snprintf(path, MAX_PATH, "%s", winport::NativePath(path).c_str());
  return chosen;
}

int FileDialog(bool save, HWND window, int filterText, const char* folder, char* path, const char* title) {
  const std::string filter = FilterOf(filterText);
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = window;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrInitialDir = folder;
  ofn.lpstrTitle = title;
  ofn.lpstrDefExt = "txt";
  if (save) {
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN;
    return Chosen(GetSaveFileNameA(&ofn), path);
  }
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOREADONLYRETURN;
  return Chosen(GetOpenFileNameA(&ofn), path);
}


// The open mode for a file: read-write, or read-only when it is in use and the person says so.
// False when the person cancelled.
bool AskOpenMode(HWND window, const char* path, UINT style, int* mode) {
  *mode = PROJ_MODE_RDWR;
  if (!mainBusinessLogic->IsProjectFileInUse(path)) return true;
  switch (Box(window, 10053, style)) {
  case IDYES: *mode = PROJ_MODE_READ; return true;
  case IDNO: return true;
  default: return false;
  }
}

}  // namespace

int fileAskSave(HWND window, int question) {
  if (!Modified()) return 0;
  const int answer = Box(window, question, MB_YESNOCANCEL | MB_ICONQUESTION | MB_TASKMODAL);
  if (answer != IDYES) return answer;
  if (NeedsNewName()) return fileSaveProjectAs(window) == 0 ? IDYES : IDCANCEL;
  if (mainBusinessLogic->SaveProject(mainBusinessLogic->FileName) < 0) {
    Box(window, 10054, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    return IDCANCEL;
  }
  return IDYES;
}

int fileNewProject(HWND window) {
  if (fileAskSave(window, 80105) == IDCANCEL) return -1;
  if (mainBusinessLogic->NewProject() < 0) Box(window, 10056, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
  return 0;
}

int fileOpenProject(HWND window) {
  C_BLDll* bl = mainBusinessLogic;
  if (fileAskSave(window, 80105) == IDCANCEL) return FILE_OPEN_CANCELLED;
  char path[MAX_PATH];
  std::snprintf(path, sizeof path, "%s", bl->FileName);
  char title[256];
  std::snprintf(title, sizeof title, "%s", TextAPI_Str(bl->TextTable, 10052));
  if (!fileOpenDialog(window, 10051, bl->Settings.FileDialogDir, path, title)) return FILE_OPEN_CANCELLED;
  int mode;
  if (!AskOpenMode(window, path, MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_TASKMODAL, &mode)) return FILE_OPEN_CANCELLED;
  if (bl->LoadProject(path, mode) < 0) {
    BoxWithPath(window, 81063, path, MB_OK | MB_ICONERROR);
    return FILE_OPEN_FAILED;
  }
  fileAddRecent(window, bl->FileName);
  return FILE_OPEN_DONE;
}

int fileSaveProject(HWND window) {
  if (NeedsNewName()) return fileSaveProjectAs(window);
  if (mainBusinessLogic->SaveProject(mainBusinessLogic->FileName) < 0) {
    Box(window, 10054, MB_OK);
    return -2;
  }
  return 0;
}

int fileSaveProjectAs(HWND window) {
  C_BLDll* bl = mainBusinessLogic;
  char path[MAX_PATH];
  std::snprintf(path, sizeof path, "%s", bl->FileName);
  char* dot = std::strrchr(path, '.');
  if (dot && strcasecmp(dot + 1, "ktp") == 0) std::strcpy(dot, ".txt");
  char title[256];
  std::snprintf(title, sizeof title, "%s", textWithoutMnemonic(80127).c_str());  // the menu item's text
  if (!fileSaveDialog(window, 20061, bl->Settings.FileDialogDir, path, title)) return -1;
  if (bl->SaveProject(path) < 0) {
    Box(window, 10054, MB_OK);
    return -3;
  }
  fileAddRecent(window, path);
  return 0;
}

int fileOpenRecent(HWND window, int index) {
  char entries[FILE_RECENT_COUNT][MAX_PATH];
  if (index < 0 || index >= fileReadRecent(entries)) return FILE_RECENT_NONE;
  char path[MAX_PATH];
  std::memcpy(path, entries[index], sizeof path);
  if (fileAskSave(window, 80105) == IDCANCEL) return FILE_RECENT_CANCELLED;
  if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
    Box(window, 10055, MB_OK | MB_ICONERROR);
    return FILE_RECENT_STOPPED;
  }
  int mode;
  if (!AskOpenMode(window, path, MB_YESNOCANCEL, &mode)) return FILE_RECENT_STOPPED;
  if (mainBusinessLogic->LoadProject(path, mode) < 0) {
    BoxWithPath(window, 81063, path, MB_OK | MB_ICONERROR);
    return FILE_RECENT_FAILED;
  }
  fileAddRecent(window, path);
  return FILE_RECENT_DONE;
}

int fileOpenDialog(HWND window, int filterText, const char* folder, char* path, const char* title) {
  return FileDialog(false, window, filterText, folder, path, title);
}

int fileSaveDialog(HWND window, int filterText, const char* folder, char* path, const char* title) {
  return FileDialog(true, window, filterText, folder, path, title);
}
