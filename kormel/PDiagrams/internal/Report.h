// The report convention of the diagram classes: the source position they name, the text through
// PDebug, and a break into an attached debugger when the mode word asks for one.
#pragma once

#include "PLib/PDebug.h"

#define PDIAGRAMS_REPORT(source, severity, ...)                                                \
  (PDebug::SetFileLine(source, __LINE__),                                                     \
   PDebug::AfterReport(PDebug::severity(PDebug::FormatOutputString(__VA_ARGS__)), false, -1))
