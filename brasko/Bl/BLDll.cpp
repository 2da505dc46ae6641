// The interface object's shared part: its members as construction starts and as destruction
// ends, and the static entry points Create and Dispose.
#include "Bl/BLDll.h"

#include "Bl/BLText.h"
#include "Classes/DBProject.h"

#include <cstring>

C_BLDll::C_BLDll(int mode, const char* settingsFile)
    : ProjectDb(0),
      TechDb(0),
      KandoriDb(0),
      TextTable(0),
      FileName(),
      HelpFile(),
      Caption(),
      SettingsFile(),
      PlugInPath(),
      Factory(nullptr),
      Project(nullptr),
      Settings(),
      Units(this),
      Limits(nullptr),
      Printout(nullptr),
      PlugInMode(0),
      Mode(mode) {
  BL_CopyText(SettingsFile, settingsFile);
}

C_BLDll::~C_BLDll() = default;

bool C_BLDll::HasCurrentRoom() const { return Project != nullptr && Project->GetCurrentRoom() != nullptr; }

int C_BLDll::Dispose(C_BLDll* bl) {
  delete bl;
  return 0;
}
