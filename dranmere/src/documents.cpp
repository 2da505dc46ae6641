// Documents, addresses and help: handed to the desktop's opener and to the help viewer.
#include "documents.h"

#include "mainwindow.h"
#include "shell.h"

#include "Bl/BLDll.h"
#include "PText/TextAPI.h"

#include <shellapi.h>

#include <string>

void documentOpen(UINT command) {
  C_BLDll* bl = mainBusinessLogic;
  std::string target;
  switch (command) {
  // The document lies beside the program; the current folder may be any other.
  case CMD_DOCUMENT: target = std::string(bl->Settings.ProgramDir) + "\\velac.prc"; break;
  case CMD_WEB: target = TextAPI_Str(bl->TextTable, 10039); break;
  case CMD_SUPPORT: target = TextAPI_Str(bl->TextTable, 10040); break;
  default: return;
  }
  ShellExecuteA(nullptr, nullptr, target.c_str(), "", nullptr, SW_SHOWNORMAL);
}

void helpOpenContents(HWND window) { WinHelpA(window, mainBusinessLogic->HelpFile, HELP_FINDER, 0); }

void helpOpenContext(HWND window, int context) {
  WinHelpA(window, mainBusinessLogic->HelpFile, HELP_CONTEXT, static_cast<ULONG_PTR>(context));
}
