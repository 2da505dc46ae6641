// The pressure-drop and sound diagram inside the library: its one state record, the mapping of
// l/s and Pa onto the device, the pressure corrections, and the sound drawings.
#pragma once

#include "diagram.h"
#include "PLib/gwlabels.h"

#include <vector>

namespace zrd114 {

// Pressure units of the y axis: the unit's text in the axis title and its factor from Pa. Codes 0
// Pa, 1 kPa, 2 inch of water.
struct zrdgpressureunit {
    const char* title;
    float factor;
};
constexpr int kPressureUnits = 3;
extern const zrdgpressureunit kPressureUnit[kPressureUnits];

struct zrdgdiagramtype {
    zrfamilytype family;
    const BYTE* record;           // the caller's
    DiagramTools tools;
    GWDIAGRAM* descriptor;        // null while no product is loaded
    vdfilehandle db;
    bool opened;                  // a database was given (init, init_empty, set_vd)
    zrflowdatatype fd;
    uint8_t drawable;
    char classid[8];
    char caption[80];             // the title, else the product code
    char title[80];
    char lpalabel[50];
    char damperlabel[50];
    int16_t listid;
    int16_t error;
    float opq, opdp;
    int32_t width, height;
    int32_t resolution;
    int32_t dptype;               // 1 static pressure, else total
    int16_t xunit, yunit;
    float xfactor, yfactor;
    // The axis limits in l/s (m/s for velocity data) and Pa.
    float xmin, xmax, ymin, ymax;
};

// This thread's pressure-drop diagram.
zrdgdiagramtype& Dp();

// Device coordinates of an airflow and a pressure, and the clipped line between two points.
int DpX(float q);
int DpY(float p);
void DpLine(HDC dc, float q1, float p1, float q2, float p2);
// p with the parameters' pressure term at q.
float DpCorrected(float q, float p);
// p as static pressure at q when the diagram shows static pressure.
float zrdg_static_dp(float q, float p);

// The sound drawings: marks of equal level on the single pressure curve (data types 10, 11, 12)
// and curves of equal level across the damper positions (20, 22) or the airflows (30), their
// labels kept clear of the drawing's other labels.
void DrawLpAMarks(HDC dc, DiagramLabels* labels);
void DrawLpACurves(HDC dc, DiagramLabels* labels);

// The levels of the curves of equal level for rows whose levels span lowest to highest dB(A):
// from the 5 dB below (at least 25) to the 5 dB above (at most 60), 5 apart, 10 apart beyond 20.
std::vector<int> CurveLevels(float lowest, float highest);

// One working row of the sound drawings.
struct zrdgsoundrowtype {
    int16_t key;
    float k;          // pressure / airflow squared
    float value;      // the row's pressure or airflow, by data type
    float bands[8];
};
// The key value at which the rows of the key reach the A-weighted level, interpolated between
// neighbouring rows, or 0 when they do not.
float zrdg_find_level(const zrdgsoundrowtype* rows, int count, float level, int key);

}  // namespace zrd114
