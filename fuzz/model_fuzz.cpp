// Fuzz target of the room model's project load: the input is a project file, opened through an
// interface object and loaded into its rooms, parts, exhaust devices and obstacles. A load that
// fails must leave a usable empty project that names no file; a load that succeeds must save
// again, and the saved file must load back with as many room pages.
#include "fuzz_files.h"

#include "Bl/BLDll.h"
#include "PLib/PDebug.h"
#include "PProj/PProj.h"

#include <vorda.h>

#include <cstdint>
#include <string>

namespace {

C_BLDll* Instance() {
  static C_BLDll* bl = [] {
    C_BLDll* made = C_BLDll::Create(BL_MODE_WEB, (fuzzfiles::Scratch() + "/settings.bin").c_str());
    fuzzfiles::Require(made != nullptr, "the interface object is created");
    made->Init();
    PDebug::Settings->FatalMode = PDebug::Settings->ErrorMode = LOGMODE_SILENT;
    PDebug::Settings->WarningMode = PDebug::Settings->MessageMode = LOGMODE_SILENT;
    vdsetwarningmode(0);
    return made;
  }();
  return bl;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  C_BLDll* bl = Instance();
  const std::string input = fuzzfiles::Scratch() + "/input.ktp", saved = fuzzfiles::Scratch() + "/saved.ktp";
  fuzzfiles::WriteFile(input, data, size);
  if (bl->LoadProject(input.c_str(), PROJ_MODE_READ) != 0) {
    fuzzfiles::Require(bl->Project != nullptr, "a failed load leaves a project");
    fuzzfiles::Require(bl->FileName[0] == '\0', "a failed load names no file");
    return 0;
  }
  fuzzfiles::Require(bl->Project != nullptr, "a loaded project is there");
  fuzzfiles::Require(bl->SaveProject(saved.c_str()) == 0, "a loaded project saves again");
  PROJ_HLIST pages;
  const int rooms = Proj_GetPages(bl->ProjectDb, &pages);
  fuzzfiles::Require(bl->LoadProject(saved.c_str(), PROJ_MODE_READ) == 0, "the saved project loads");
  fuzzfiles::Require(Proj_GetPages(bl->ProjectDb, &pages) == rooms, "the saved project has as many room pages");
  return 0;
}
