// The command line of the desktop program: the plug-in switch with the exchange files' base path,
// or the path of a project file to open at start.
#include "shell.h"

#include "Bl/BLDll.h"
#include "PProj/PProj.h"
#include "PText/TextAPI.h"

#include <cstdio>
#include <cstring>

namespace {

const char kPlugInSwitch[] = "/KandoriPlugIn";
const size_t kPlugInSwitchLength = sizeof kPlugInSwitch - 1;  // 14

}  // namespace

bool mainParseCommandLine(const char* line, MainCommandLine* out) {
  std::memset(out, 0, sizeof *out);
  if (!line) return true;
  // A longer line would be cut: a cut path opens another file, or in plug-in mode reads and
  // deletes another folder's exchange files. It is refused instead.
  if (std::strlen(line) > MAIN_COMMAND_LINE_SIZE - 1) return false;
  char buffer[MAIN_COMMAND_LINE_SIZE] = {};
  if (std::strncmp(line, kPlugInSwitch, kPlugInSwitchLength) == 0) {
    out->plugIn = true;
    // The switch and the one character after it (whatever it is) are skipped.
    const size_t length = std::strlen(line);
    if (length > kPlugInSwitchLength + 1) std::strcpy(buffer, line + kPlugInSwitchLength + 1);
  } else {
    std::strcpy(buffer, line);
  }
  if (buffer[0] == '"') {
    const char* start = buffer + 1;
    const char* end = std::strchr(start, '"');
    const size_t n = end ? static_cast<size_t>(end - start) : std::strlen(start);
    std::memcpy(out->path, start, n);
  } else {
    std::strcpy(out->path, buffer);
  }
  return true;
}

MainCommandLineResult mainHandleCommandLine(const char* line) {
  MainCommandLine parsed;
  if (!mainParseCommandLine(line, &parsed)) {
    MessageBoxA(nullptr, "The command line is longer than 255 characters; the program ends.", MAIN_APPNAME,
                MB_OK | MB_ICONERROR | MB_TASKMODAL);
    return MAIN_CMDLINE_TOO_LONG;
  }
  C_BLDll* bl = mainBusinessLogic;
  if (parsed.plugIn) {
    bl->PlugInMode = 1;
    if (bl->KandoriPlugIn_Init(parsed.path) != 0) return MAIN_CMDLINE_PLUGIN_FAILED;
    std::snprintf(bl->PlugInPath, sizeof bl->PlugInPath, "%s", parsed.path);
    return MAIN_CMDLINE_GO_ON;
  }
  int mode = PROJ_MODE_RDWR;
  if (bl->IsProjectFileInUse(parsed.path) &&
      MessageBoxA(nullptr, TextAPI_Str(bl->TextTable, 10053), bl->Caption, MB_YESNO | MB_ICONEXCLAMATION | MB_TASKMODAL) ==
          IDYES)
    mode = PROJ_MODE_READ;
  if (bl->LoadProject(parsed.path, mode) < 0)
    MessageBoxA(nullptr, bl->GetStrParam(81063, "%s", parsed.path), bl->Caption, MB_OK | MB_ICONERROR);
  return MAIN_CMDLINE_GO_ON;
}
