// What the business-logic benchmarks share: a fresh temporary folder for a run's files and an
// interface object over the shipped databases whose settings file lies in that folder.
#pragma once

#include "Bl/BLDll.h"

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace benchsupport {

// A new folder "<temporary folder>/<stem>XXXXXX"; aborts the run when none can be made.
inline std::string MakeFolder(const char* stem) {
  const char* tmp = std::getenv("TMPDIR");
  std::string made = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + stem + "XXXXXX";
  if (!mkdtemp(&made[0]))
    std::abort();
  return made;
}

// A web-mode interface object, initialised, with "settings.bin" in `folder`; aborts the run when
// it cannot be made.
inline C_BLDll* MakeInstance(const std::string& folder) {
  C_BLDll* made = C_BLDll::Create(BL_MODE_WEB, (folder + "/settings.bin").c_str());
  if (made == nullptr || made->Init() != 0)
    std::abort();
  return made;
}

}  // namespace benchsupport
