// The answer of a printout: the document opened, or the failure said.
#include "printouts.h"

#include "shell.h"

#include "Bl/BLDll.h"
#include "PText/TextAPI.h"

#include <shellapi.h>

#include <cstdio>

// Turns a printout's answer into words for the person or hands the finished document to the
// program registered for its type: -1, -2 and -4 have texts of their own, while any other answer,
// such as -3, falls to 30069.
LONG printoutFailureText(int result) {
  switch (result) {
  case -1: return 30068;
  case -2: return 30065;
  case -4: return 30070;
  default: return 30069;
  }
}

void printoutShowFailure(HWND owner, int result) {
  if (result >= 0) return;
  C_BLDll* bl = mainBusinessLogic;
  char caption[256];
  std::snprintf(caption, sizeof caption, "%s", TextAPI_Str(bl->TextTable, 1));
  MessageBoxA(owner, TextAPI_Str(bl->TextTable, printoutFailureText(result)), caption, MB_OK | MB_ICONEXCLAMATION);
}

void printoutOpen(const char* path) { ShellExecuteA(nullptr, nullptr, path, "", nullptr, SW_SHOWNORMAL); }
