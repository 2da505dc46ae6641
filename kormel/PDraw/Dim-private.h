// Shared internals of the automatic dimensioning: report helpers, the persistent point
// attributes of dimensions and the settings each operation works with.
#pragma once

#include "PDraw.h"

// Source names of the dimensioning's reports.
#define PDRAW_SRC_DIMUTIL "PDrawDimUtil"
#define PDRAW_SRC_DIMAUTO "PDrawDimAuto"
#define PDRAW_SRC_DIM3D "PDrawDimAuto_3DSelect"
#define PDRAW_SRC_DIMLINE "PDrawDimLine_v2"

// A warning or an error "PDraw: <label> : <what> = <value>" from the named source; breaks into an
// attached debugger when the mode word asks for it.
void DimWarning(const char* source, int line, const char* label, const char* what, int value);
void DimError(const char* source, int line, const char* label, const char* what, int value);

// A point attribute of a persistent dimension: 1 when it is present (its element count in
// count when given), else 0 with p zeroed.
int DimGetPoint(PDraw& d, long dim, int attribute, double p[3], short* count = nullptr);
// Stores a point of 3 elements on a persistent dimension (null deletes it): 0 or the store's code.
int DimSetPoint(PDraw& d, long dim, int attribute, const double p[3]);

// The size of an object's box from its geometry (1404): three doubles, or the two of a tube or
// round duct connection (length, radius; the third is then 0). 1 found, else 0 with s zeroed.
int DimGeometry(PDraw& d, long h, double s[3]);

// The settings to work with: the caller's, else the drawing's own.
inline CDimensionsSettings& DimSettingsOf(PDraw& d, CDimensionsSettings* settings) {
  return settings ? *settings : d.dimSettings;
}

// The level spacing and the gap before the first level, with their defaults.
inline double DimLevelSpacing(const CDimensionsSettings& s) { return s.levelSpacing > 0 ? s.levelSpacing : 100.0; }
inline double DimFirstLevelGap(const CDimensionsSettings& s) {
  return s.firstLevelGap > 0 ? s.firstLevelGap : DimLevelSpacing(s);
}

// The used levels of a table of 20: the leading levels that hold lines.
inline int DimUsedLevels(const DR_DIMLEVEL levels[]) {
  int n = 0;
  while (n < 20 && levels[n].count > 0) ++n;
  return n;
}
