// The pressure-drop and sound diagram of a product as the business logic draws it: logarithmic
// airflow and pressure axes, the pressure curve or the damper-position lines, marks or curves of
// equal A-weighted sound level, the measuring line and the operating point. Every drawing has a
// diagram of its own, so diagrams drawn at once by several web requests never mix.
#pragma once

#include "PLib/gwdiagram.h"
#include "zrd114.h"

#include <windows.h>

#include <cstdint>

class DiagramLabels;

// The width and decimals of an axis' tick labels for its smallest value v.
void BL_DiagramTickFormat(float v, int16_t* width, int16_t* decimals);
// The levels of the curves of equal sound level for prepared rows whose levels run from lowest
// to highest dB(A): from the 5 below (at least 25) to the 5 above (at least 5 more, at most 60),
// 5 apart, 10 apart for a span above 20; at most 10. Returns how many were put into levels.
int BL_DiagramSoundLevels(float lowest, float highest, float levels[10]);
// The label of a damper-position line: "<label> <s>" for the first row, "<s>" for a whole s,
// nothing for a fractional one.
void BL_DiagramDamperLabel(char* out, size_t size, bool first, float position, const char* label);

// One sound row prepared for the level search.
struct BL_SOUNDROW {
  int16_t group;
  float k;      // pressure / airflow squared, Pa per (l/s)^2
  float value;  // the value searched: the corrected pressure, the airflow for floating data
  float bands[8];
};
// The search value at which the rows of the group reach the A-weighted level target, interpolated
// between neighbouring rows (extrapolated down to 0.01 and up to 20000), or 0 when they do not.
// Levels are those of zrca_LpA, so the room damping must have been handed to it.
float BL_DiagramFindLevel(int count, const BL_SOUNDROW* rows, float target, int group);

// The window class a host may show a diagram in: "ZRDDGR", registered once for each module
// instance (up to 10; null: the library's own). A window of it paints the diagram whose address
// its GWLP_USERDATA holds.
void BL_DiagramRegisterClass(HINSTANCE instance);
LRESULT CALLBACK BL_DiagramProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The state of one diagram; the BL_Diagram* operations below work on it.
class BL_DIAGRAMSTATE {
public:
  // A diagram over the product database: 10000 x 10000 units, l/s and Pa, total pressure.
  explicit BL_DIAGRAMSTATE(vdfilehandle db);
  ~BL_DIAGRAMSTATE();
  BL_DIAGRAMSTATE(const BL_DIAGRAMSTATE&) = delete;
  BL_DIAGRAMSTATE& operator=(const BL_DIAGRAMSTATE&) = delete;

  // Settings for the next load: labels (49 characters), a title shown instead of the product
  // code (79), a product parameter (name and value, 6 characters each: slot 1, or slot 2 when
  // slot 1 holds another name), static pressure (type 1) or total, the airflow unit (0 l/s,
  // 1 l/h, 2 m3/s, 3 m3/h, 4 cfm) and the pressure unit (0 Pa, 1 kPa, 2 inch water column);
  // other unit codes change nothing.
  void SetLpALabel(const char* text);
  void SetDamperLabel(const char* text);
  void SetTitle(const char* text);
  void SetParameter(const char* name, const char* value);
  void ResetParameters();
  void SetPressureType(int type);
  void SetAirflowUnit(int code);
  void SetPressureUnit(int code);
  void SetDb(vdfilehandle db) { db_ = db; }
  // Drawing settings: the operating point (l/s, Pa), the airflow at the measuring pressure (l/s;
  // not above 0: no measuring line), the room damping in dB that the sound levels subtract, the
  // smoothness of the level curves (made even).
  void SetOperationPoint(float airflow, float pressure);
  void SetMeasuringAirflow(float airflow) { measuringAirflow_ = airflow; }
  void SetRoomDamping(double damping) { roomDamping_ = damping; }
  void SetCurveResolution(int level) { resolution_ = level / 2 * 2; }

  // Loads the product of the record (the caller's): 0, or -1 without a record or when its flow
  // data give no airflow and pressure range (nothing is drawn then).
  int LoadProduct(const BYTE* record);
  // The same for flow data in hand, with the caption.
  int LoadFlowData(const zrflowdatatype& fd, const char* caption);
  bool Valid() const { return valid_ && !failed_; }
  const GWDIAGRAM* Plot() const { return plot_; }

  // The sizes of a product family for a host's dialog. InitProduct keeps the record (the
  // caller's, kept while the sizes are chosen) and the id of the dialog's size list box; without
  // a list box (id 0) the record goes at once to the product-data library's diagram of this
  // thread, over this diagram's database, and the library's answer is returned. With a list box
  // nothing is loaded: 0. -1 without a record.
  int InitProduct(const BYTE* record, int listId);
  // The product codes of the record's family into the size list box of the dialog, the first
  // selected: how many, or -1 without a product or without that list box (the list is emptied
  // when the record heads no family).
  int FillSizeList(HWND dialog);
  // The record of the size selected in the size list box, handed to the library's diagram as
  // InitProduct does: the library's answer, or -1 without that list box, without a selection or
  // without such a record.
  int LoadSelectedSize(HWND dialog);
  // The value selected in the dialog's combo box set as the loaded product's parameter, which
  // the next drawing shows: zrca_param_setvalue's answer, 0 for a product without parameters, -1
  // without that combo box or without a selection.
  int ApplyParameterValue(HWND dialog, int comboId);

  // The rectangle in the target's device units (the layout stays below 50 x 50).
  void Resize(int left, int top, int right, int bottom);
  void ResizeDefault();
  // The pens and the font, sized by the diagram's height; the operating point's and the
  // measuring line's pens of the width given.
  void CreateTools(int penWidth);
  void DestroyTools();
  // Grid, titles, pressure curves, sound marks, measuring line and operating point; nothing
  // without a loaded product.
  void Draw(HDC dc);

private:
  int MakePlot(const char* caption);
  // Device coordinates and clipped lines of airflow (l/s) and pressure (Pa) values.
  int X(float q) const;
  int Y(float dp) const;
  void Line(HDC dc, float q1, float dp1, float q2, float dp2) const;
  // dp with the parameters' pressure term at q; as static pressure when the diagram shows it.
  float Corrected(float q, float dp) const;
  float Converted(float q, float dp) const;
  // The parameters' level correction added to the eight bands.
  void LevelCorrected(float bands[8]) const;

  void DrawConstantLine(HDC dc);
  void DrawFloatingLine(HDC dc);
  // Damper and level labels go through labels, which keeps them clear of each other.
  void DrawDamperLines(HDC dc, DiagramLabels* labels);
  void DrawMeasuringLine(HDC dc);
  void DrawOperationPoint(HDC dc);
  // Sound marks by data type: circles on the single curve of constant (10, 11) and floating (12)
  // data, curves of equal level across damper positions (20, 22) or airflows (30).
  void DrawSoundConstant(HDC dc, DiagramLabels* labels);
  void DrawSoundFloating(HDC dc, DiagramLabels* labels);
  void DrawSoundDamper(HDC dc, DiagramLabels* labels);
  void DrawSoundConstantAirflow(HDC dc, DiagramLabels* labels);
  void DrawSoundMarks(HDC dc, DiagramLabels* labels, bool floating);
  void DrawSoundCurves(HDC dc, DiagramLabels* labels, bool byAirflow);
  // The sound rows prepared for the search (all in group 0); 0 rows when one has no airflow or
  // no pressure, which suppresses every sound mark.
  int PrepareRows(BL_SOUNDROW* rows, bool floating) const;
  // The label of a level at (x, y), its top left (the labels keep it on the drawing and off the
  // others): with the sound label for the first one drawn.
  void LevelLabel(DiagramLabels* labels, int x, int y, float level, bool* first) const;

  zrfamilytype family_;
  const BYTE* record_ = nullptr;
  int listId_ = 0;
  union {
    zrflowdatatype fd_;
    unsigned char fdReserve_[ZR_FLOWDATA_RESERVE];
  };
  struct Tools {
    HPEN curve, thin, grey, operation, measuring;
    HFONT label;
  } tools_{};
  GWDIAGRAM* plot_ = nullptr;
  bool failed_ = false, valid_ = false;
  vdfilehandle db_;
  char title_[80] = "";
  char lpaLabel_[50] = "";
  char damperLabel_[50] = "";
  int width_ = 10000, height_ = 10000;
  RECT drawing_{0, 0, 10000, 10000};  // where the diagram is laid out, device units
  int resolution_ = 2;
  int pressureType_ = 0;
  int airflowUnit_ = 0, pressureUnit_ = 0;
  float fx_ = 1, fy_ = 1;
  float opAirflow_ = 0, opPressure_ = 0;
  float measuringAirflow_ = 0;
  double roomDamping_ = 0;
  // The plot's limits in l/s (m/s) and Pa.
  float xmin_ = 0, xmax_ = 0, ymin_ = 0, ymax_ = 0;
  char parameterName_[2][7] = {};
  char parameterValue_[2][7] = {};
};

// A diagram made over the product database, the window class registered for the instance; and
// released with its pens, font, plot and family.
inline BL_DIAGRAMSTATE* BL_DiagramInit(HINSTANCE instance, vdfilehandle db) {
  BL_DiagramRegisterClass(instance);
  return new BL_DIAGRAMSTATE(db);
}
inline void BL_DiagramRelease(BL_DIAGRAMSTATE* d) { delete d; }

// The diagram's operations (the members of the same meaning above).
inline void BL_DiagramSetLpALabel(BL_DIAGRAMSTATE* d, const char* text) { d->SetLpALabel(text); }
inline void BL_DiagramSetDamperLabel(BL_DIAGRAMSTATE* d, const char* text) { d->SetDamperLabel(text); }
inline void BL_DiagramSetTitle(BL_DIAGRAMSTATE* d, const char* text) { d->SetTitle(text); }
inline void BL_DiagramSetParameter(BL_DIAGRAMSTATE* d, const char* name, const char* value) {
  d->SetParameter(name, value);
}
inline void BL_DiagramResetParameters(BL_DIAGRAMSTATE* d) { d->ResetParameters(); }
inline void BL_DiagramSetPressureType(BL_DIAGRAMSTATE* d, int type) { d->SetPressureType(type); }
inline void BL_DiagramSetAirflowUnit(BL_DIAGRAMSTATE* d, int code) { d->SetAirflowUnit(code); }
inline void BL_DiagramSetPressureUnit(BL_DIAGRAMSTATE* d, int code) { d->SetPressureUnit(code); }
inline void BL_DiagramSetDb(BL_DIAGRAMSTATE* d, vdfilehandle db) { d->SetDb(db); }
inline void BL_DiagramSetOperationPoint(BL_DIAGRAMSTATE* d, float airflow, float pressure) {
  d->SetOperationPoint(airflow, pressure);
}
inline void BL_DiagramSetMeasuringAirflow(BL_DIAGRAMSTATE* d, float airflow) { d->SetMeasuringAirflow(airflow); }
inline void BL_DiagramSetRoomDamping(BL_DIAGRAMSTATE* d, double damping) { d->SetRoomDamping(damping); }
inline void BL_DiagramSetCurveResolution(BL_DIAGRAMSTATE* d, int level) { d->SetCurveResolution(level); }
inline int BL_DiagramLoadProduct(BL_DIAGRAMSTATE* d, const BYTE* record) { return d->LoadProduct(record); }
inline int BL_DiagramInitProduct(BL_DIAGRAMSTATE* d, const BYTE* record, int listId) {
  return d->InitProduct(record, listId);
}
inline int BL_DiagramFillSizeList(BL_DIAGRAMSTATE* d, HWND dialog) { return d->FillSizeList(dialog); }
inline int BL_DiagramLoadSelectedSize(BL_DIAGRAMSTATE* d, HWND dialog) { return d->LoadSelectedSize(dialog); }
inline int BL_DiagramApplyParameterValue(BL_DIAGRAMSTATE* d, HWND dialog, int comboId) {
  return d->ApplyParameterValue(dialog, comboId);
}
inline void BL_DiagramResize(BL_DIAGRAMSTATE* d, int left, int top, int right, int bottom) {
  d->Resize(left, top, right, bottom);
}
inline void BL_DiagramResizeDefault(BL_DIAGRAMSTATE* d) { d->ResizeDefault(); }
inline void BL_DiagramCreateTools(BL_DIAGRAMSTATE* d, int penWidth) { d->CreateTools(penWidth); }
inline void BL_DiagramDestroyTools(BL_DIAGRAMSTATE* d) { d->DestroyTools(); }
inline void BL_DiagramDraw(BL_DIAGRAMSTATE* d, HDC dc) { d->Draw(dc); }
