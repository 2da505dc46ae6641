// The product diagrams: PDiagramCommon, the base that owns the flow data of the sizes a diagram
// shows, its header and the air-flow axis; PDiagramDP, the pressure-drop diagram; PDiagramL02,
// the throw-length diagram. Every setting is a log object registered by name, so a diagram's
// look is saved as text and loaded back. Values stay in the units of the flow data (l/s or m/s,
// Pa, m); the unit settings change titles and labels.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "PDiagrams/PDiagram.h"
#include "PDiagrams/PDiagramSerialize.h"
#include "PDiagrams/PFlowData.h"

// One grid of an axis: range, scale and steps, its pen and its label font.
struct PDiagramGrid {
  PLogGrid LogGrid;
  PLogPen LogPen;
  PLogFont LogFont;
};
// A labelled axis: title, title font and grid.
struct PDiagramAxis {
  PLogText HeaderLogText;
  PLogFont HeaderLogFont;
  PDiagramGrid Grid;
};
// An unlabelled sub grid of an axis.
struct PDiagramSubAxis {
  PDiagramGrid Grid;
};

class ZEF_EXPORT PDiagramCommon {
 public:
  PDiagramCommon();
  // Copies take every setting and their own copy of each flow-data record.
  PDiagramCommon(const PDiagramCommon& other);
  PDiagramCommon& operator=(const PDiagramCommon& other);
  virtual ~PDiagramCommon();

  virtual int Load(const char* text) = 0;
  virtual int Save(std::string* out) = 0;
  // Loads one product size from a record of the open product database; the record is kept when
  // it has an air-flow and a pressure range. The record (owned by the diagram) or null.
  virtual PFlowData* AddFlowData(short file, char* record, int tag);
  // The header text and the air-flow axis title: 0.
  virtual int Draw(PDiagram* d);
  // The air-flow grids over the range of every record: 0.
  virtual int AddGrids(PDiagram* d);
  virtual int DrawDiagramFrame(PDiagram* d);
  virtual std::string GetDefaultHeaderText();
  virtual int DrawHeaderText(PDiagram* d);
  virtual int DrawAirFlowAxisHeaderText(PDiagram* d);

  static const char* GetDefaultAirFlowMainAxisExtensionsSteps();
  static const char* GetDefaultAirFlowSubAxisExtensionsSteps();
  // The air-flow unit of the labels: 0 l/s, 1 l/h, 2 m3/s, 3 m3/h, 4 cfm; others are ignored.
  void Set_xunit(int unit);
  // The factor from l/s to the air-flow unit (1 for velocity data).
  float kx_unit() const;
  // Direction of the line from the first point to the second, degrees 0 ... 360.
  static float AngleOfLineFromX(float x1, float y1, float x2, float y2);

  const std::vector<std::unique_ptr<PFlowData>>& FlowData() const { return flowData; }

  PDiagramSerialize serialiser;
  std::vector<std::unique_ptr<PFlowData>> flowData;
  char productCode[256];
  PLogFont HeaderLogFont;
  PLogText HeaderLogText;
  PDiagramAxis AirFlowMainAxis;
  PDiagramSubAxis AirFlowSubAxis;
  int16_t xunit;

 protected:
  bool VelocityAxis() const;  // the first record holds velocities
  // Adds a grid with its pen (and font when labelled), the steps "__DEFAULT" given the list for
  // this call only.
  void AddGridOf(PDiagram* d, PDiagramGrid& g, const char* defaultSteps, bool labelled);

 private:
  void Register();
};

// The pressure-drop diagram: pressure drop over air flow on logarithmic axes, one curve per size
// or per damper position, the sound levels marked on or across the curves, and the operating
// point.
class ZEF_EXPORT PDiagramDP : public PDiagramCommon {
 public:
  // One sound row prepared for the level search: its group, its pressure coefficient dp/qv^2
  // (the group's air flow for constant-air-flow data), the quantity searched along (pressure
  // drop, or air flow for floating data) and the corrected octave-band sound power.
  struct lwpointtype {
    int16_t group;
    float k;
    float dp;
    float lw[8];
  };
  // The sound points of one size for the drawing of several sizes: the coefficient of the size's
  // pressure-drop line (0: a free row), one point per level of the size's level list (q 0:
  // free) and the size's connection (width or diameter, height).
  struct lwdevicetype {
    float k;
    struct {
      float q, dp, level;
    } points[20];
    int16_t width, height;
  };
  static constexpr int kLwDevices = 30;

  PDiagramDP();
  PDiagramDP(const PDiagramDP& other);
  PDiagramDP& operator=(const PDiagramDP& other);
  ~PDiagramDP() override;

  // Reads the settings between "<PDiagramDP>" and "</PDiagramDP>": the serialiser's result, -1
  // without both tags.
  int Load(const char* text) override;
  int Save(std::string* out) override;
  PFlowData* AddFlowData(short file, char* record, int tag) override;
  int Draw(PDiagram* d) override;
  int AddGrids(PDiagram* d) override;
  // A surface on dc and rect (the plot area given or the default one), the diagram drawn on it:
  // 0, or -1 without flow data or surface.
  virtual int Draw(HDC dc, RECT rect, const RECT* plot, bool origin_top);
  // Joins the sound points of equal level from size to size, labels each size along its line and
  // the levels once along the line of the smallest coefficient: 0.
  virtual int DrawLwPointsForManyDevices(PDiagram* d);
  virtual int DrawDPAxisHeaderText(PDiagram* d);
  virtual int DrawDPCurves(PDiagram* d);

  static const char* GetDefaultDpMainAxisExtensionsSteps();
  static const char* GetDefaultDpSubAxisExtensionsSteps();
  static const char* GetDefaultSoundCurvesSteps();
  void SetDptype(int t);     // 1 static pressure, else total
  void Set_yunit(int u);     // 0 Pa, 1 kPa, 2 inch of water; others are ignored
  float ky_unit() const;     // the factor from Pa to the pressure unit
  void SetDamperposLabel(const char* text);
  void SetLpALabel(const char* text);
  void SetOperationPoint(float qv, float dp);
  void SetQvlimits(float low, float high);
  void SetLpLwStep(short step);
  void SetLpATagPos(bool rotate, int x, int y, unsigned align);
  // Circles the operating point, or marks its air flow with a vertical line.
  void DrawOperatingPoint(PDiagram* d);
  // The sound marks of the record being drawn: points for constant and floating data (kept for
  // the joins when several sizes are drawn), curves of equal level for damper and
  // constant-air-flow data: 0.
  int DrawSoundCurves(PDiagram* d);
  // The sound level search over the record being drawn (lwDevice): the value of the searched
  // quantity at which the entries of group reach level (0: not found); the damper rows grouped
  // by pressure coefficient, or the constant-air-flow rows by air flow, with a proposed level
  // list (lpLwStep for damper data when set). Rows has room for 60 entries, levels and
  // coefficients for 20.
  float DrawSoundCurves_FindLpPointDp(int count, lwpointtype* rows, float level, short group);
  void DrawSoundCurves_FindLpMinMax(lwpointtype* rows, float* levels, float* coefficients, short* groups,
                                    short* nlevels, float* step, float* next, float* high);
  void DrawSoundCurves_FindLpMinMaxConstQv(lwpointtype* rows, float* levels, float* coefficients, short* groups,
                                           short* nlevels, float* step, float* next, float* high);

  PDiagramAxis DpMainAxis;
  PDiagramSubAxis DpSubAxis;
  PLogPen DpCurvesLogPen;
  PLogFont DamperPositionLogFont;
  bool showLwA;
  PLogText SoundCurvesLp10AHeader;
  PLogText SoundCurvesLwAHeader;
  PLogText SoundCurvesSteps;
  PLogPen SoundCurvesLogPen;
  PLogBrush SoundCirclesLogBrush;
  PLogFont SoundCurvesValuesLogFont;
  PLogFont SoundCurvesHeaderLogFont;
  int32_t dptype;
  int16_t yunit;
  char damperposLabel[50];
  char lpaLabel[50];
  float qvlimits[2];
  float operationPoint[2];  // pressure drop, then air flow
  int16_t lpLwStep;
  bool lpaTagRotate;
  int32_t lpaTagX, lpaTagY;
  uint32_t lpaTagAlign;
  std::array<lwdevicetype, kLwDevices> lwDevices;  // one row per position in flowData
  int32_t lwDevice;

 private:
  friend struct PDiagramDPLabels;  // tests read the default labels
  void Register();
  // The default labels: the air-flow axis's of xunit ("qv [l/s]" ...) and the pressure axis's of
  // dptype and yunit ("dpt [Pa]" ...); out holds at least 20 characters.
  void XLabel(char* out);
  void YLabel(char* out);
  // Forms both default labels (the velocity label for velocity data) and keeps nothing: 0.
  int GetDefaultData();
  PFlowData& Record() { return *flowData[lwDevice]; }
  void CheckPstConversion(float qv, float* dp);
  float Corrected(float qv, float dp);
  void DrawDPCurves_Constant(PDiagram* d);
  void DrawDPCurves_Floating(PDiagram* d);
  void DrawDPCurves_Damper(PDiagram* d);
  void DrawSoundCurves_LpCurvesConstant(PDiagram* d);
  void DrawSoundCurves_LpCurvesFloating(PDiagram* d);
  void DrawSoundCurves_LpCurvesDamper(PDiagram* d);
  void DrawSoundCurves_LpCurvesConstantQv(PDiagram* d);
  // The points where every group reaches level L: on each group's curve dp = k q^2 (keys are the
  // coefficients), or at each group's air flow (keys are the air flows). False when a group does
  // not reach it.
  bool EqualLevelPoints(lwpointtype* rows, int count, int groups, const float* keys, bool byCoefficient, float L,
                        gwpoint2Dtype* points);
  // The value of level L at (q, dp) on the curve dp = k q^2, and the kind label once per set.
  void DrawLpATag(PDiagram* d, int* state, float k, float q, float dp, float L, int dx, int distance, short right);
};

// Whether a product record has the data of a pressure-drop diagram (attribute 1651 or 1652).
ZEF_EXPORT bool HasPressureDropDiagram(short file, const char* owner, const char* member);

// The throw-length diagram: throw length over air flow on logarithmic axes, one line per size.
class ZEF_EXPORT PDiagramL02 : public PDiagramCommon {
 public:
  PDiagramL02();
  PDiagramL02(const PDiagramL02& other);
  PDiagramL02& operator=(const PDiagramL02& other);
  ~PDiagramL02() override;

  int Load(const char* text) override;
  int Save(std::string* out) override;
  int Draw(PDiagram* d) override;
  int AddGrids(PDiagram* d) override;
  virtual int Draw(HDC dc, RECT rect, const RECT* plot, bool origin_top);
  virtual int DrawL02AxisHeaderText(PDiagram* d);
  int DrawL02Curves(PDiagram* d);
  void DrawOperatingPoint(PDiagram* d);

  static const char* GetDefaultL02MainAxisExtensionsSteps();
  static const char* GetDefaultL02SubAxisExtensionsSteps();
  void SetDamperPosLabel(const char* text);
  void Set_yunit(int u);  // metres only
  void SetOperationPoint(float qv, float l02);

  PDiagramAxis L02MainAxis;
  PDiagramSubAxis L02SubAxis;
  PLogPen L02CurveLogPen;
  PLogFont L02CurveHeaderFont;
  char damperPosLabel[50];
  float operationPoint[2];  // air flow, throw length
  int16_t yunit;

 private:
  void Register();
  int GetL02Limits(PDiagram* d, float* low, float* high);
  void Curve(PDiagram* d, qvl02pointstype* points, int count, const char* label);
};
