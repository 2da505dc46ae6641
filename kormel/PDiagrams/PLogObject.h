// Log objects: small value classes that say how a diagram is drawn (a pen, a brush, a font, an
// axis grid, a text, a block of bytes). Each turns itself into one line of text and back; the
// field-list forms join their fields with "!" and have no escaping.
#pragma once

#include <windows.h>

#include <string>

// The base: no data, copies copy nothing.
class ZEF_EXPORT PLogObject {
 public:
  PLogObject() = default;
  PLogObject(const PLogObject&) {}
  PLogObject& operator=(const PLogObject&) { return *this; }
  virtual ~PLogObject();
  // The object's text form.
  virtual std::string ToString() const = 0;
  // Reads the text form (the field-list forms reset the object first): 0, or -1 when the text
  // is not a whole form (the values read before the fault stay).
  virtual int FromString(const char* text) = 0;
};

// A GDI pen description: style, width x and y, colour (four fields).
class ZEF_EXPORT PLogPen : public PLogObject, public LOGPEN {
 public:
  PLogPen();
  PLogPen(const PLogPen& other);
  PLogPen& operator=(const PLogPen& other);
  void Reset();  // all zero
  // Copies the record: 0, or -1 (object unchanged) for a null record.
  int FromLOGPEN(const LOGPEN* lp);
  std::string ToString() const override;
  int FromString(const char* text) override;
};

// A GDI brush description: style, colour, hatch (three fields).
class ZEF_EXPORT PLogBrush : public PLogObject, public LOGBRUSH {
 public:
  PLogBrush();
  PLogBrush(const PLogBrush& other);
  PLogBrush& operator=(const PLogBrush& other);
  void Reset();  // all zero
  int FromLOGBRUSH(const LOGBRUSH* lb);
  std::string ToString() const override;
  int FromString(const char* text) override;
};

// A GDI font description (height in points) with the text colour, the background colour and
// whether the background stays transparent (seventeen fields).
class ZEF_EXPORT PLogFont : public PLogObject, public LOGFONTA {
 public:
  PLogFont();
  PLogFont(const PLogFont& other);
  PLogFont& operator=(const PLogFont& other);
  void Reset();  // record zero, black text, white background, transparent
  // Copies the record when given and sets the three own fields in any case: 0, or -1 for a
  // null record.
  int FromLOGFONT(const LOGFONTA* lf, unsigned long text_color, unsigned long bk_color, bool transparent);
  std::string ToString() const override;
  int FromString(const char* text) override;

  COLORREF text_color;
  COLORREF bk_color;
  bool transparent;
};

enum PDIAGRAM_GRID_AXIS : int32_t { GRID_AXIS_X = 0, GRID_AXIS_Y = 1 };
enum PDIAGRAM_GRID_POSITION : int32_t {
  GRID_POSITION_TOP = 0, GRID_POSITION_BOTTOM = 1, GRID_POSITION_LEFT = 2, GRID_POSITION_RIGHT = 3,
};
enum PDIAGRAM_GRID_SCALE : int32_t { GRID_SCALE_LINEAR = 0, GRID_SCALE_LOG = 1 };

// One axis grid of a diagram (thirteen fields; the text form writes factor last). Lengths are in
// the drawer's logical units of 0.01 mm.
class ZEF_EXPORT PLogGrid : public PLogObject {
 public:
  PLogGrid();
  PLogGrid(PDIAGRAM_GRID_AXIS axis, PDIAGRAM_GRID_POSITION position, PDIAGRAM_GRID_SCALE scale, float factor,
           float min_val, float max_val, const char* steps, int tick_len, int tick_gap, const char* alt_steps,
           unsigned text_align, unsigned label_gap, int extra);
  // The defaults with the text form read over them (its result is not kept).
  explicit PLogGrid(const char* text);
  PLogGrid(const PLogGrid& other);
  PLogGrid& operator=(const PLogGrid& other);
  void Reset();
  std::string ToString() const override;
  int FromString(const char* text) override;

  PDIAGRAM_GRID_AXIS axis;
  PDIAGRAM_GRID_POSITION position;
  PDIAGRAM_GRID_SCALE scale;
  float factor;       // tick value times factor is the label
  float min_val;
  float max_val;
  std::string steps;  // tick values separated by ";", or one step
  int32_t tick_len;   // into the plot area; negative: a line across it
  int32_t tick_gap;   // beyond the axis line
  std::string alt_steps;  // used instead of steps when not empty
  uint32_t text_align;    // GDI alignment of the labels
  uint32_t label_gap;     // from the tick's outer end to its label
  int32_t extra;          // carried along, not drawn
};

// A text; its text form is the text itself.
class ZEF_EXPORT PLogText : public PLogObject {
 public:
  PLogText();
  explicit PLogText(const char* text);  // null: empty
  PLogText(const PLogText& other);
  PLogText& operator=(const PLogText& other);
  void Reset();
  std::string ToString() const override;
  // Replaces the text: 0, or -1 (reported, text kept) for a null text.
  int FromString(const char* text) override;

  std::string text;
};

// The caller's bytes, not owned: the text form is two lower-case hex digits a byte, and reading
// writes into the caller's buffer (never more than size bytes). Copies refer to the same bytes.
class ZEF_EXPORT PLogData : public PLogObject {
 public:
  PLogData();
  PLogData(const void* data, unsigned size);
  PLogData(const PLogData& other);
  PLogData& operator=(const PLogData& other);
  void Reset();  // null, size 0
  std::string ToString() const override;
  int FromString(const char* text) override;

  const void* data;
  uint32_t size;
};
