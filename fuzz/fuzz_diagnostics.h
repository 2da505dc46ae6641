// What the fuzz targets over the base library share: its diagnostics silenced for the whole run,
// since every damaged input would otherwise be reported at each step it fails.
#pragma once

#include "PLib/PDebug.h"

namespace fuzzdiagnostics {

// Switches every report of the diagnostics class off; the first call does it, later ones return.
inline void Silence() {
    static const bool silenced = (PDebug::SetLogMode(LOGMODE_SILENT, LOGMODE_SILENT, LOGMODE_SILENT, LOGMODE_SILENT), true);
    (void)silenced;
}

}  // namespace fuzzdiagnostics
