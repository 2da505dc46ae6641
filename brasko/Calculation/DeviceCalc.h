// The room model's thin layer over the product calculations: loading a product's flow data,
// the damper position of a damper mode, pressure drop and single-number sound level of a device,
// the check of an airflow against the product's range, and the turn of a placement coordinate
// system about z.
#pragma once

#include "Calculation/Geometry.h"

#include <PTech/PTech.h>
#include <zrflowdata.h>

class C_BLDll;

enum {
    kFlowAtOrBelowMin = 0x100,  // the airflow is at or below the product's lowest airflow
    kFlowAtOrAboveMax = 0x200,  // at or above its highest
};

// Loads the flow data of the product `code` of class `recordClass` from the product database.
// 0 loaded; -1 no output or no code (nothing cleared); otherwise fd is cleared first and -2 means
// an empty code, -3 no record of that class (warned).
int LoadFlowData(TechDb productDb, const char* code, const char* recordClass, zrflowdatatype* fd);

// The damper position of a damper mode: 1 the last damper row's, 3 the first row's, 2 their mean;
// 0 for any other mode and for a product without damper rows.
double DamperPositionForMode(const zrflowdatatype* fd, int damperMode);

// Total pressure drop in Pa at the airflow (l/s) and the damper mode's position. fd may be null:
// the flow data are then loaded. -1 the flow data cannot be loaded or the airflow is not known
// (negative or NULLDOUBLE); -2 the product has no connection record.
double GetPressureDrop(TechDb productDb, const char* code, const char* recordClass, int damperMode, double airflow,
                       zrflowdatatype* fd);

// The device's single-number sound level after the filter, from its sound power at the airflow and
// the damper mode's pressure drop. -1 flow data not loadable or airflow not known; -2 no
// connection record (warned); -3 no sound power at that point or a negative filter result.
double GetSoundSpectrum(TechDb productDb, const char* code, const char* recordClass, int damperMode, int filterId,
                        double airflow, zrflowdatatype* fd);

// Checks the airflow against the product's airflow range: the range flags, writing text 40000
// (at or below the lowest) or 40001 (at or above the highest, winning when both apply) of the
// interface into text, empty when neither. -1 for a missing text, class or code, or when the
// product has no flow data (text says so).
int CheckFlowDataRange(C_BLDll* bl, TechDb productDb, const char* code, const char* recordClass, double airflow,
                       char* text, int length);

// Turns the coordinate system about its z axis by the angle (degrees, clockwise in the plan as
// the model's plan angles run): cs becomes cs R. Axis entries that come within 1e-9 of a whole
// number are set to it, so quarter turns are exact and other angles keep their cosines; the
// origin is rounded to whole millimetres.
void RotateCsAboutZ(COORDSYS& cs, double degrees);
