// A seam of the project-file interface that has no counterpart in its API: a hook asked before
// each step of a save, which can make that step fail as a write error would. Only the library's
// own tests install it; it is exported for them and is no part of the interface offered to
// programs.
#pragma once

#include <windows.h>

// Steps of a save, in order: the temporary file is created, each record is written (step
// PROJ_SAVESTEP_RECORD + its position from 0), the file is completed, it is renamed into place.
#define PROJ_SAVESTEP_CREATE   1
#define PROJ_SAVESTEP_COMPLETE 2
#define PROJ_SAVESTEP_RENAME   3
#define PROJ_SAVESTEP_RECORD   100

namespace kormel::proj {

// Returns false to make the step fail.
typedef bool (*SaveStepHook)(int step);
// Installs the hook (null removes it); returns the previous one.
ZEF_EXPORT SaveStepHook SetSaveStepHook(SaveStepHook hook);

}  // namespace kormel::proj
