// PFlowData: the flow data of one product size read from its product-database record (connection,
// air-flow and pressure range, pressure-drop, damper, sound and throw-length tables, product
// parameters), written back to it, and the calculations on it: pressure drop and damper position,
// sound power and room level, throw length. Air flow in l/s (m/s for velocity data), pressure in
// Pa, sizes in mm, areas in m2, levels in dB; single-precision arithmetic.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "vorda.h"

struct ovuductsizetype;  // the caller's duct connection: kind (0 round), width or diameter, height

#pragma pack(push, 2)
// The connection record (attribute 1650): data type (+100 once the pressures hold the dynamic
// pressure), width or diameter, height (0: round), air-flow and pressure range.
struct sizedatatype {
  int16_t sizeType;
  int16_t width;
  int16_t height;
  float qvMin, qvMax, dpMin, dpMax;
};
static_assert(sizeof(sizedatatype) == 22 && offsetof(sizedatatype, qvMin) == 6, "sizedatatype layout");
struct qvdppointtype {
  float qv, dp;
};
static_assert(sizeof(qvdppointtype) == 8, "qvdppointtype layout");
struct damperrowtype {
  float position, qv, dp;
};
static_assert(sizeof(damperrowtype) == 12, "damperrowtype layout");
// A sound row: air flow, pressure drop and the sound power of the octave bands 63 Hz ... 8 kHz.
struct soundrowtype {
  float qv, dp;
  uint8_t lw[8];
};
static_assert(sizeof(soundrowtype) == 16, "soundrowtype layout");
// A row of band corrections keyed by a damper position (or an air flow for data type 30).
struct dlwrowtype {
  float x;
  uint8_t dlw[8];
};
static_assert(sizeof(dlwrowtype) == 12, "dlwrowtype layout");
// One point of a throw-length curve.
struct qvl02pointstype {
  float qv, L02;
};
static_assert(sizeof(qvl02pointstype) == 8, "qvl02pointstype layout");
struct l02rowtype {
  char value[6];  // parameter value, blank-padded, no terminator
  float qv, L02;
};
static_assert(sizeof(l02rowtype) == 14 && offsetof(l02rowtype, qv) == 6, "l02rowtype layout");
struct paramrowtype {
  char value[6];
  float dpFactor;
  int16_t lwCorr;
  int16_t dlwCorr;
  float l2Factor;
};
static_assert(sizeof(paramrowtype) == 18 && offsetof(paramrowtype, lwCorr) == 10 && offsetof(paramrowtype, l2Factor) == 14,
              "paramrowtype layout");
struct paramtype {
  char name[10];   // at most 9 characters
  char value[10];  // at most 6 characters
  int16_t lowerRow, upperRow;
  float fraction;
  int16_t rowCount;
  paramrowtype rows[20];
};
static_assert(sizeof(paramtype) == 390 && offsetof(paramtype, lowerRow) == 20 && offsetof(paramtype, rows) == 30,
              "paramtype layout");
#pragma pack(pop)

// Result codes of the calculations.
enum {
  PFLOW_ERR_NOSIZE = -100,    // the record has neither connection attribute
  PFLOW_ERR_PARAM = -200,     // parameter not found or not a number
  PFLOW_ERR_NOCURVE = -300,   // no throw-length curve
  PFLOW_ERR_TYPE = -400,      // no size data or an unsupported data type
  PFLOW_ERR_INPUT = -500,     // input below a threshold or a missing table
  PFLOW_ERR_SOUND = -600,     // too few or unusable sound rows
};

class ZEF_EXPORT PFlowData {
 public:
  PFlowData();
  // Reset, then LoadFlowData (a failed load leaves sizeCount 0).
  PFlowData(short file, char* const record);
  PFlowData(const PFlowData&) = default;
  PFlowData& operator=(const PFlowData&) = default;
  virtual ~PFlowData();

  void Reset();  // every field 0 or empty, roomDamp 4.0
  // Reads the size from a product record (tag and roomDamp stay): 0, or -100 without connection.
  short LoadFlowData(short file, char* const record);
  // Writes the tables back to the record of productClass and productName: 0.
  short SaveFlowData(short file);
  void SetRoomDamp(float damp) { roomDamp = damp; }
  float GetRoomDamp() const { return roomDamp; }
  // The air-flow range: 0, or -400 (both 0) without size data.
  short QminQmax(float* low, float* high) const;
  static float PDyn(float x, float area, int isVelocity);  // dynamic pressure, Pa
  static float DuctAreaM2(short b, short h);                // h 0: round of diameter b

  // Parameters: the current value of a named parameter selects (or interpolates) its rows.
  int ParamSetvalue(const char* name, const char* value);
  static int ParamValueToReal(const char* text, float* out);
  static int ParamRemoveQuotes(char* text);
  static int ParamValueComp(const char* a, const char* b);
  int ParamIndex(int i);
  int ParamDpCorr(float qv, float* dp) const;
  int ParamL2Corr(float* l02) const;
  int ParamLwCorr(float* lw) const;
  int ParamDLwCorr(float* dlw) const;

  // Pressure and damper calculations.
  static float LinLogInterp(float x1, float x2, float x, float y1, float y2);
  static float LogLinInterp(float x1, float x2, float x, float y1, float y2);
  float FloatingDp(float qv) const;
  short MinMaxDptot(float qv, float* low, float* high) const;
  float DptotMin(float qv) const;
  float DptotMax(float qv) const;
  short DamperPos(float qv, float dp, float* pos) const;
  short DamperPosFixed(float qv, float dp, float* pos) const;
  float DptotDamperPos(float qv, float pos) const;

  // Sound calculations; band arrays hold 8 values, 63 Hz first.
  short Lw(float qv, float dp, float* lw, const ovuductsizetype* duct) const;
  short DLw(float qv, float dp, float* dlw) const;
  float LpA(const float* lw) const;
  static float EndRefA(int band, float area);
  void CheckEndReflection();

  // Throw-length calculations.
  static int L2Factors(qvl02pointstype* points, int count, float* n, float* K);
  int L2FindCurve(qvl02pointstype* out, const char* value) const;
  float L2Isothermal(float qv, const char* value) const;

  char productClass[8];
  char productName[32];
  bool velocityData;
  int16_t dataType;
  float ductArea;
  float lwAreaFactor;
  sizedatatype sizeData;
  qvdppointtype constPoint;
  damperrowtype damperRows[40];
  qvdppointtype qvdpPoints[20];
  soundrowtype soundRows[60];
  uint8_t dlwRow[8];
  dlwrowtype dlwRows[10];
  qvl02pointstype l02Points[10];
  l02rowtype l02Rows[30];
  int16_t sizeCount, constCount, damperCount, qvdpCount, soundCount, dlwRowCount, dlwRowsCount, l02PointCount,
      l02RowCount;
  paramtype params[2];
  int16_t paramCount;
  int16_t lpRange[2];
  float l02Limits[2];
  int32_t tag;
  bool kPaData;
  float roomDamp;

 private:
  void ParamRemoveDpCorr(float qv, float* dp) const;
  float FloatingDpRaw(float qv) const;  // FloatingDp without the parameter correction
  float ParamRow(int i, size_t field) const;  // interpolated row field of a counting parameter
  bool ParamCounts(int i) const;
  short LwConstkFloatkConstv(float qv, float dp, float* lw, const ovuductsizetype* duct) const;
  short LwDamperQVDamperVConstL(float qv, float dp, float* lw, const ovuductsizetype* duct) const;
  short LwConstQV(float qv, float dp, float* lw, const ovuductsizetype* duct) const;
  short LwFinish(float* lw, const ovuductsizetype* duct) const;
};
