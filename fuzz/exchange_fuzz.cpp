// Fuzz target of the exchange documents of the CAD product: the input is a document the CAD
// product sends, read into the current room of an interface object (a fresh project each run),
// once as a string and once as the plug-in file "init_in"; every answer must be handed out as a
// text, and the room must be written back as the output document and the "close_out" file.
#include "fuzz_files.h"

#include "Bl/BLDll.h"
#include "PLib/PDebug.h"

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
    return made;
  }();
  return bl;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  C_BLDll* bl = Instance();
  fuzzfiles::Require(bl->NewProject() == 0, "a new project is made");
  const std::string text(reinterpret_cast<const char*>(data), size);

  char* answer = nullptr;
  const int result = bl->FromKandori_XML(text.c_str(), 1, &answer);
  fuzzfiles::Require(result >= -1 && result <= 1 && (result >= 0) == (answer != nullptr),
                     "an answer is handed out exactly when the document was read");
  bl->FreeKandori_XML(answer);
  char* output = nullptr;
  fuzzfiles::Require(bl->ToKandori_XML(&output) == 0 && output != nullptr, "the room is written back");
  bl->FreeKandori_XML(output);

  const std::string base = fuzzfiles::Scratch() + "/kd_";
  fuzzfiles::WriteFile(base + "init_in", data, size);
  bl->KandoriPlugIn_Init(base.c_str());
  std::error_code error;
  fuzzfiles::Require(std::filesystem::file_size(base + "init_out", error) > 0 && !error,
                     "the plug-in answer file is written");
  fuzzfiles::Require(bl->KandoriPlugIn_Close(base.c_str()) == 0, "the plug-in output file is written");
  return 0;
}
