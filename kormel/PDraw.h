// PDraw, the drawing object: a view with its world-to-device transform, a stack of coordinate
// systems, a store of drawing objects with attributes and extents, pen and font state. Callers
// allocate it, construct it in place with a drawing and a colour mode, use it from one thread
// and destroy it. Its members are read and written directly by its callers, so they are public
// and kept in a fixed order. Members keep their natural alignment: every caller compiles this
// header, and member functions of the value classes need aligned objects.
#pragma once

#include <windows.h>

#include <deque>
#include <vector>

#include "PDraw/Cgm.h"
#include "PProj/PVector.h"

// Drawing mode (back end) and colour mode share one type.
enum DR_MODE {
  DR_OPENGL = 99100,           // OpenGL back end
  DR_ACTIVE2D = 99200,         // primitives collected in active2DModel, drawn with hidden lines removed
  DR_HDC = 99300,              // GDI output after projection
  DR_COLORS_STANDARD = 99201,  // standard colours
  DR_COLORS_CAD = 99202,       // CAD colours (read only by the caller's pen hook)
};

// The faces of an axis-aligned box, by outward normal.
enum DR_FACE { DR_FACE_NONE = 0, DR_FACE_PX = 1, DR_FACE_NX = 2, DR_FACE_PY = 3, DR_FACE_NY = 4, DR_FACE_PZ = 5, DR_FACE_NZ = 6 };

// Attribute ids the drawing object defines on its objects.
enum DR_ATTRIBUTE_ID {
  DRATT_OBJTYPE = 32000,      // int: object type (DR_OBJECT_TYPE)
  DRATT_MINMAX = 32003,       // DR_MINMAXPOINTS
  DRATT_OWNER = 32005,        // int: the caller's identifier of what the object shows
  DRATT_DIMSTYLE = 32006,     // int: handle of a dimension line's style object
  DRATT_DIMPOINT1 = 32102,    // point: first end of a dimension line
  DRATT_DIMPOINT2 = 32103,    // point: second end
  DRATT_GEOMETRY = 1404,      // box size (one point) or polygon corners (x, y pairs)
  DRATT_CS = 1405,            // 4 x 4 doubles: the object's coordinate system (ECS to WCS)
  DRATT_PARENT = 1406,        // int: parent object
  DRATT_PEN = 1407,           // int: pen id
  DRATT_DIMSTYLE_SIZE = 1422, // double on a style object: margin unit of a dimension line
  DRATT_ARROWPEN = 32201,     // int: pen of an arrow
  DRATT_ARROWREVERSE = 32202, // int: 1 = the arrow's tip lies at its point
};

// Object types (attribute 32000).
enum DR_OBJECT_TYPE {
  DROBJ_CUBE = 1001, DROBJ_ROUNDEDCUBE = 1002, DROBJ_TUBE = 1003, DROBJ_RECTANGLE = 1004,
  DROBJ_TRIANGLE = 1005, DROBJ_POLYGON = 1006, DROBJ_ARROW = 1007, DROBJ_DIMENSION = 1008,
  DROBJ_RECTCONNECTION = 1009, DROBJ_ROUNDCONNECTION = 1010, DROBJ_DIMLINE = 1011, DROBJ_BOX = 1012,
};

// Result codes of the object store and extents.
#define DR_ERR_BADHANDLE (-92001)
#define DR_ERR_DELETED (-92002)
#define DR_ERR_NODATA (-92003)
#define DR_ERR_PERSISTENT (-1011)  // a persistent handle where only in-memory objects are allowed
#define DR_ERR_INMEMORY (-1012)    // an in-memory handle where a persistent one is needed
#define DR_ERR_TOOLARGE (-92004)   // an attribute value longer than one arena

#define DR_FIRST_HANDLE 10000         // handle of the first in-memory object
#define DR_FIRST_PERSISTENT 1000001   // handles from here on are parts of the drawing's project
#define DR_DATAAREA_SIZE 10240        // bytes of values in one arena

// The view: eye, direction, up vector, device rectangle, scale, projection and the transforms.
struct DR_VIEW {
  bool viewpointSet = false;
  gm_eyeinfo eyeInfo{};
  Cgm_point eyePoint;
  Cgm_vector viewDirection{0.0, 0.0, -1.0};
  Cgm_vector upVector{0.0, 1.0, 0.0};
  bool deviceSet = false;
  Cgm_point deviceMin;
  Cgm_point deviceMax{100.0, 100.0, 0.0};
  double deviceDepth = 1.0;
  bool scaleSet = false;
  double scale = 1.0;  // device units per model unit
  bool perspective = false;
  double perspectiveDistance = 10000.0;
  double perspectiveAngle = 1.0;
  Cgm_coordsystem wcsToVpcs;
  Cgm_coordsystem vpcsToDcs;
  Cgm_coordsystem wcsToDcs;
  double nearPlane = -100000.0;
  double farPlane = 100000.0;
};
static_assert(sizeof(DR_VIEW) == 8 + 176 + 5 * 24 + 8 + 8 + 8 + 8 + 8 + 16 + 3 * 128 + 16, "view layout");

// An axis-aligned box, invalid until a first point is added.
struct DR_MINMAXPOINT {
  bool fIsValid = false;
  Cgm_point min;
  Cgm_point max;
};
static_assert(sizeof(DR_MINMAXPOINT) == 56, "box layout");

// An object's extents in its own (ECS), world (WCS), view (VPCS) and device (DCS) coordinates;
// the last three are caches derived from ECS. Stored whole as attribute 32003.
struct DR_MINMAXPOINTS {
  DR_MINMAXPOINT ECS;
  DR_MINMAXPOINT WCS;
  DR_MINMAXPOINT VPCS;
  DR_MINMAXPOINT DCS;
};
static_assert(sizeof(DR_MINMAXPOINTS) == 4 * 56, "extents layout");

// An arena of attribute values, chained newest first.
// Values start on 8-byte boundaries, so a stored record can be used where it lies.
struct DR_DATAAREA {
  DR_DATAAREA* previous;
  int32_t used;
  alignas(8) unsigned char data[DR_DATAAREA_SIZE];
};
static_assert(sizeof(DR_DATAAREA) == sizeof(void*) + 8 + DR_DATAAREA_SIZE, "arena layout");

// One attribute of an in-memory object: its value lives in an arena.
struct DR_ATTRIBUTE {
  int32_t id;
  int32_t capacity;  // bytes reserved for the value
  int32_t length;    // bytes of the current value
  unsigned char* value;
};

// One in-memory object; it keeps its place in the store until the store is emptied.
struct DR_OBJECT {
  std::vector<DR_ATTRIBUTE> attributes;
  int32_t handle;
  bool live;
};

// One insertion point: an id, its world point and device point, and the caller's pen and brush.
struct DR_INSPOINT {
  int32_t id;
  Cgm_point point;        // world coordinates
  Cgm_point devicePoint;  // through wcsToDcs, refreshed at each insert, draw and check
  HPEN pen;
  HBRUSH brush;
};

// The state of an area selection.
struct DR_SELECTAREA {
  RECT clip{};          // the window's client rectangle at the start
  int32_t state = 0;    // 0 idle, 1 started, 2 crosshair, 3 first corner fixed, 4 rubber band
  int32_t flag = 0;     // stored only
  POINT first{};
  POINT second{};
  HPEN pen = nullptr;   // the rubber band's dotted pen
};

// The text attribute node that follows every text line of the hidden-line model: pen, font,
// alignment and the stroke measures of the text (type code 1952, 28 packed bytes).
#define DR_NODE_TEXTATTR 1952
#pragma pack(push, 1)
struct DR_TEXTATTR_NODE {
  int16_t type;      // DR_NODE_TEXTATTR
  int16_t pen;
  int32_t fontId;
  int32_t textAlign;
  double charHeight;  // strokeCharHeight x 24
  double charWidth;   // strokeCharWidth x 24
};
#pragma pack(pop)
static_assert(sizeof(DR_TEXTATTR_NODE) == 28, "text attribute node layout");

// Settings of the automatic dimensioning (exported layout, 1-byte packed, 32-bit ints).
#pragma pack(push, 1)
struct CDimensionsSettings {
  int32_t horizontalLocation;      // side of horizontal dimension lines: 1 above, 2 below
  int32_t horizontalLocationMode;  // 1 by position, 2 far ones not left for the far side, 3 all near
  int32_t verticalLocation;        // side of vertical dimension lines: 3 right, 4 left
  int32_t verticalLocationMode;
  int32_t group20PartType;         // the part type whose parts form group 20
  int32_t totalDimensions;         // add the total dimensions around all parts
  int32_t group20Enabled;
  int32_t group10Enabled;
  int32_t spareFlags[3];
  int32_t group20Length, group20Width, group20Height;
  int32_t group10Length, group10Width, group10Height;
  int32_t includeArrows;           // arrows count in the extents used for positioning
  double levelSpacing;             // 0 or less: 100
  double firstLevelGap;            // 0 or less: levelSpacing
  int32_t extensionLines;
  int32_t dimStyle;                // style handle of inserted dimensions
  int32_t referencePointMode;
  double referencePoint[3];
  double referenceCircleSize;
  int32_t referenceCirclePen;
  double minimumLength;
  double spareLength;
  double shortLength;
};
#pragma pack(pop)
static_assert(sizeof(CDimensionsSettings) == 160, "dimension settings layout");

// One dimension while dimension lines are placed (exported layout, 1-byte packed).
#pragma pack(push, 1)
struct DR_DIMENSION {
  int32_t dimHandle;  // the dimension object; 0 for one made by the reference-point mode
  double start;       // lower and upper end along the dimension line
  double end;
  double crossMin;    // extent of the dimensioned thing across the line
  double crossMax;
  int32_t group;
  int32_t part;
  int32_t style;
  bool placed;
  double tolerance;
  int32_t diameter;
};
#pragma pack(pop)
static_assert(sizeof(DR_DIMENSION) == 61, "dimension record layout");

// One dimension line on a level: its dimension first, then those with the same ends.
struct DR_DIMLEVELLINE {
  DR_DIMENSION* dims[20];
  int32_t dimCount;
  int32_t startTerminator;  // 0: the style's
  int32_t endTerminator;
  int32_t textPosition;
  int32_t reserved[2];
  int32_t valueOverride;    // 0: the line's length
};

// One level of dimension lines on one side of the drawing.
struct DR_DIMLEVEL {
  DR_DIMLEVELLINE lines[50];
  int32_t count;
};

// Kinds of dimension (attribute 1115 of a "DIM" object).
enum DR_DIMENSIONTYPE { DR_DIM_SIMPLE = 1, DR_DIM_RECTANGULAR = 2, DR_DIM_FIXEDLINE = 4 };

// Groups of dimensions: lower groups lie on levels nearer to the drawing.
enum DR_DIMGROUP { DR_DIMGROUP_PARTS = 10, DR_DIMGROUP_PARTTYPE = 20, DR_DIMGROUP_TOTAL = 33 };

// Where an end of a dimension lies on its part's box (size s centred on the part's origin).
enum DRSNAPPOINT_TYPE {
  DR_SNAP_NONE = 0,
  DR_SNAP_CORNER1 = 1,  // (-s.x/2, -s.y/2, -s.z/2)
  DR_SNAP_CORNER2 = 2,  // (+, -, -)
  DR_SNAP_CORNER3 = 3,  // (+, +, -)
  DR_SNAP_CORNER4 = 4,  // (-, +, -)
  DR_SNAP_CORNER5 = 5,  // (-, -, +)
  DR_SNAP_CORNER6 = 6,  // (+, -, +)
  DR_SNAP_CORNER7 = 7,  // (+, +, +)
  DR_SNAP_CORNER8 = 8,  // (-, +, +)
  DR_SNAP_WCSPOINT = 9,   // the dimension's own point in world coordinates
  DR_SNAP_ECSPOINT = 10,  // the dimension's own point in the part's coordinates
  DR_SNAP_FACE_NZ = 18,   // the dimension's own point on a face of the box, in the face's system
  DR_SNAP_FACE_NY = 19,
  DR_SNAP_FACE_PX = 20,
  DR_SNAP_FACE_NX = 21,
  DR_SNAP_FACE_PY = 22,
  DR_SNAP_FACE_PZ = 23,
};

// The side on which dimension lines are placed first.
enum DR_DIMLINE_PRIMARY_LOCATION { DR_DIMLOC_ABOVE = 1, DR_DIMLOC_BELOW = 2, DR_DIMLOC_RIGHT = 3, DR_DIMLOC_LEFT = 4 };

// How dimensions are shared out between the two sides: by position, far ones not left for the
// far side, or every one near the first side.
enum DR_PRIMARY_LOCATION_MODE { DR_LOCMODE_POSITION = 1, DR_LOCMODE_NOFAR = 2, DR_LOCMODE_ALLNEAR = 3 };

// Attributes of dimensions ("DIM"), dimension styles ("DST") and dimension lines (type 1011).
enum DR_DIM_ATTRIBUTE_ID {
  DR_DIMATT_KIND = 1115,        // int: DR_DIMENSIONTYPE
  DR_DIMATT_SNAP1 = 1106,       // int: DRSNAPPOINT_TYPE of the first end
  DR_DIMATT_PART1 = 7205,       // int: the caller's part of the first end (owner 32005)
  DR_DIMATT_POINT1 = 1401,      // point of the first end
  DR_DIMATT_SNAP2 = 1107,
  DR_DIMATT_PART2 = 7206,
  DR_DIMATT_POINT2 = 1402,
  DR_DIMATT_FACE = 1109,        // int: DR_FACE on which the dimension is shown
  DR_DIMATT_GROUP = 1111,       // int: DR_DIMGROUP
  DR_DIMATT_TEXT = 1501,        // string given at insertion
  DR_DIMATT_STYLE = 7208,       // long: "DST" style object, 0 none
  DR_DIMATT_PROCEED = 1114,     // int: takes part in the next run
  DR_DIMATT_WCS1 = 1404,        // point: world position of the first end
  DR_DIMATT_WCS2 = 1405,
  DR_DIMATT_2D1 = 1407,         // point: the first end in the view face's 2D coordinates
  DR_DIMATT_2D2 = 1408,
  DR_DIMATT_NOHORIZONTAL = 1127,  // int: a rectangular dimension without its horizontal line
  DR_DIMATT_NOVERTICAL = 1128,    // int: ... without its vertical line
  DR_DIMATT_TOLERANCE = 1423,   // double: shown after the value with a plus-minus sign
  DR_DIMATT_DIAMETER = 1129,    // int: the value is shown with the diameter sign
  DR_DIMATT_TEXTSIDE = 1120,    // int: 1 text above the line on its baseline, else below
  DR_DIMATT_TEXTPOS = 1121,     // int: 1 at the lower end, 2 upper end, 4 before, 5 beyond, else middle
  DR_DIMATT_TEXTDIR = 1122,     // int: 1 the text of a vertical line reads upwards
  DR_DIMATT_FONT = 1123,        // int: font id
  DR_DIMATT_TERM1 = 1124,       // int: terminator bits at the first end
  DR_DIMATT_TERM2 = 1125,
  DR_DIMATT_REFTEXT = 1126,     // int: a running dimension's text on a leader beside the line
  DR_DIMATT_TEXTGAP = 1420,     // double: gap between line and text
  DR_DIMLINE_EXT1 = 32104,      // point: end of the extension line from the first end
  DR_DIMLINE_EXT2 = 32105,
  DR_DIMLINE_TEXT = 32106,      // string shown instead of the length
  DR_DIMLINE_GROUP = 32107,     // int: the dimension's group
};

// Terminator bits of a dimension line's ends.
enum DR_DIMTERMINATOR {
  DR_TERM_TICK = 1, DR_TERM_SLASH2 = 2, DR_TERM_SLASH = 4, DR_TERM_ARROW = 8, DR_TERM_ARROWOUT = 16, DR_TERM_DOT = 32,
};

class PDraw;
// Hooks: each takes the drawing object and a pen or font id.
typedef int (*DR_SETPEN_HOOK)(PDraw& draw, int penId);      // returns the previous pen id
typedef HPEN (*DR_CREATEPEN_HOOK)(PDraw& draw, int penId);
typedef HBRUSH (*DR_CREATEBRUSH_HOOK)(PDraw& draw, int penId);
typedef int (*DR_CREATEGLPEN_HOOK)(PDraw& draw, int penId);
typedef int (*DR_SETFONT_HOOK)(PDraw& draw, int fontId);    // returns the previous font id
typedef HFONT (*DR_CREATEFONT_HOOK)(PDraw& draw, int fontId);

class ZEF_EXPORT PDraw {
 public:
  // Builds every member with its default, one identity entry on the coordinate-system stack, and
  // stores the id and both modes.
  PDraw(int id, DR_MODE drawMode, DR_MODE colorMode);
  // Empties the object store, frees the arenas and releases the drawing's project database.
  ~PDraw();
  PDraw(const PDraw&) = delete;
  PDraw& operator=(const PDraw&) = delete;

  // ---- modes, device, window, caller's context (each returns 0 unless said) ----
  int SetDrawMode(DR_MODE drawMode, DR_MODE colorMode);
  int SetHWND(HWND wnd);
  int SetHDC(HDC dc);
  // Stores the id and returns the previous one.
  int SetObjID(int id);
  // Stores the pointer and returns it.
  void* SetCustomPointer(void* pointer);
  void* GetCustomPointer() const { return customPointer; }

  // ---- view ----
  // Sets eye, unit direction and unit up vector (a null up takes the default normal of the
  // direction), the eye information and world-to-view transform; resets cached view extents.
  int SetViewpoint(const double eye[3], const double direction[3], const double up[3]);
  // Moves the eye by an offset in the view's axes (side, up, direction): -1 before SetViewpoint.
  int MoveEyeCenter(const double offset[3]);
  int SetPerspectiveView(double distance, double angle);
  int SetOrthoView();
  // Device rectangle (device units, y downwards) and depth; recomputes the transforms.
  int SetDevice(const double min[3], const double max[3], double depth);
  // Device units per model unit; recomputes the transforms.
  int SetScale(double scale);
  int SetClipping(bool on, const double min[3], const double max[3]);

  // ---- coordinate-system stack: the top takes primitive points to world coordinates ----
  int PushCS();
  // Removes the top; -1 (reported, nothing removed) when only the base entry is left.
  int PopCS();
  // The top entry. The stack never runs empty (PopCS keeps the base), so this is always valid.
  Cgm_coordsystem& TopCS();
  int LoadIdentityCS();
  int LoadCS(const double m[4][4]);
  void MultiplyCS(const double m[4][4]);
  int TranslateCS(const double p[3]);
  int ScaleCS(double sx, double sy, double sz);
  int AxelsCS(const double x[3], const double y[3], const double z[3]);
  int InverseCS();

  // ---- faces of an axis-aligned box ----
  // 1..6 for a direction within 0.999 of +x, -x, +y, -y, +z, -z (tested in that order), else 0.
  int GetFace(const double v[3]) const;
  // Unit vector of a face code (1..6 or a dimensioning snap code); (0,0,0) for any other.
  Cgm_vector GetFaceVector(int code) const;
  // The two sizes of the box lying in the face, as (a, b, 0): 0, -2 null argument, -1 bad code.
  int GetFaceDim(const double size[3], int face, double out[3]) const;
  // The coordinate system of a face of a centred box moved out by offset (z = outward normal):
  // 0, or -1 for a face outside 1..6 (nothing written). cs and dims may be null.
  int GetFaceCS(int face, const double size[3], double offset, double cs[4][4], double dims[3]) const;

  // ---- extents ----
  int MinMaxReset(DR_MINMAXPOINT* mmp) const;        // -1 for null
  int MinMaxPoint(DR_MINMAXPOINT* mmp, const double p[3]) const;  // -1 for a null argument
  // ECS box through cs into a fresh WCS entry (VPCS, DCS reset): 0, -19001/-19002/-19003.
  int MinMaxECStoWCS(DR_MINMAXPOINTS* mmp, const double cs[4][4]);
  // WCS box through wcsToVpcs into VPCS (DCS reset): 0, -19101/-19102/-19103 (no viewpoint).
  int MinMaxWCStoVPCS(DR_MINMAXPOINTS* mmp);
  // VPCS box through vpcsToDcs into DCS: 0, -19201/-19202/-19203 (no device).
  int MinMaxVPCStoDCS(DR_MINMAXPOINTS* mmp);

  // Object ECS extents (attribute 32003, other entries invalid); each returns 0.
  int MinMaxSetECSCube(long hobj, const double size[3]);        // -size/2 .. size/2
  int MinMaxSetECSTube(long hobj, double length, double radius);  // a duct along its x axis
  int MinMaxSetECSPolygon(long hobj);       // x, y range of the corners of attribute 1404, z 0
  int MinMaxSetECSDimLine_v2(long hobj);    // the two end points widened by the style's margin
  // Derives the WCS, VPCS and DCS entries of every live object and widens the given boxes by
  // them (each reset first): 0, or 1 when there is no live object. Transform errors are skipped.
  int MinMaxUpdateAllObjects(bool doWCS, DR_MINMAXPOINT* wcs, bool doVPCS, DR_MINMAXPOINT* vpcs, bool doDCS,
                             DR_MINMAXPOINT* dcs);
  // Resets cached entries of every live object: wcs from WCS on, vpcs from VPCS, dcs only DCS.
  // 0, or 1 when there is no live object.
  int MinMaxResetAllObjects(bool wcs, bool vpcs, bool dcs);

  // ---- object store: in-memory handles 10000 + index; 1000001 and up are persistent parts ----
  int CreateObjSys();   // empties the store; 0
  int DeleteObjSys();   // drops every in-memory object and arena; the next handle is 10000; 0
  long CreateObj();     // a live object without attributes: its handle
  // In-memory: 0 deleted, 1 already deleted, -1 outside the store. Persistent: deletes the part.
  int DeleteObj(long h);
  // Appends the live in-memory handles in creation order; returns the list's count.
  int GetObjList(Pvector<long, 32>& list);
  // A new tracked array of the live handles (count when given); null and 0 for an empty store.
  long* GetObjList(int* count);
  int ReleaseObjList(long* list);  // -1 for null

  // Typed attributes: 0, -92001 bad handle, -92002 deleted object, -92003 no data, -92004 longer
  // than an arena (10240 bytes); the point and matrix forms and SetAtt refuse persistent handles
  // (-1011, reported); the others route them to the drawing's project database.
  int SetAtt(long h, long a, const void* data, int length);
  int SetIntAtt(long h, long a, int value);
  int SetFloatAtt(long h, long a, float value);
  int SetDoubleAtt(long h, long a, double value);
  int SetStringAtt(long h, long a, const char* text);
  int SetPointAtt(long h, long a, const double p[3]);
  int SetCSAtt(long h, long a, const double m[4][4]);
  // The stored value (not a copy) and its length; null and 0 when missing.
  void* GetAtt(long h, long a, int* length);
  int GetIntAtt(long h, long a);        // 0 when missing
  float GetFloatAtt(long h, long a);    // 0 when missing
  double GetDoubleAtt(long h, long a);  // 0 when missing
  const char* GetStringAtt(long h, long a);  // null when missing
  int GetPointAtt(long h, long a, double p[3]);      // 1 found, 0 missing
  int GetCSAtt(long h, long a, double m[4][4]);      // 1 found, 0 missing
  int DeleteAtt(long h, long a);  // 1 removed, 0 none
  // Persistent objects' typed project attributes: 0; -1 when the project refuses; -1012 for an
  // in-memory handle.
  int SetAtt(long h, int a, short type, void* value);
  // Persistent: the project attribute; in-memory with a null type: the in-memory value.
  void* GetAtt(long h, int a, short* type, void* buffer, int size);

  // ---- pens and fonts (hooks not installed are replaced by the defaults on first use) ----
  int SetPen(int id);          // the SetPen hook's result: the previous pen id
  int SetEdgePen(int id);      // pen of the edges of filled primitives; the previous one
  // A pen for the id (in hidden-line 2D mode also recorded as the current pen); null for 0.
  HPEN CreatePen(int id);
  HBRUSH CreateBrush(int id);
  int CreateGLPen(int id);
  int SetFont(int id);         // the SetFont hook's result: the previous font id
  HFONT CreateFontA(int id);
  // Stroke measures: unit height = height / 24, unit width = width / 12 (height / 24 for width 0).
  int UpdateLineFontDimensions(double height, double width, double spacing);
  // Install a hook; null brings the default back at the next use.
  void SetFunction_SetPen(DR_SETPEN_HOOK hook);
  void SetFunction_CreatePen(DR_CREATEPEN_HOOK hook);
  void SetFunction_CreateBrush(DR_CREATEBRUSH_HOOK hook);
  void SetFunction_CreateGLPen(DR_CREATEGLPEN_HOOK hook);
  void SetFunction_SetFont(DR_SETFONT_HOOK hook);
  void SetFunction_CreateFont(DR_CREATEFONT_HOOK hook);
  // The default hooks.
  static int DefaultSetPen(PDraw& d, int id);
  static HPEN DefaultCreatePen(PDraw& d, int id);
  static HBRUSH DefaultCreateBrush(PDraw& d, int id);
  static int DefaultCreateGLPen(PDraw& d, int id);
  static int DefaultSetFont(PDraw& d, int id);
  static HFONT DefaultCreateFont(PDraw& d, int id);

  // ---- primitives (points in the current coordinate system) ----
  int DrawLine(const double p1[3], const double p2[3]);  // 0
  // The back end's result; 0 in a mode without a back end.
  int DrawPolyline(int n, const double points[][3], bool closed);
  // A text at p: in the stroke font when it is on (its result), else through the back end; 0
  // for a null text or point.
  int DrawTextA(const double p[3], const char* text);

  int DrawRectangle(const double p1[3], const double p2[3]);  // closed outline in p1's and p2's corners; 0
  int DrawPolygon(int n, const double points[][3]);            // filled; the back end's result
  // An ellipse arc (degrees; start == end: the whole ellipse, closed): the polyline's result.
  int DrawEllipse(const double c[3], double rx, double ry, double start, double end);
  // The arc's points as a filled polygon (closed by the chord): the polygon's result.
  int DrawFilledEllipse(const double c[3], double rx, double ry, double start, double end);
  int DrawCircle(const double c[3], double r);                 // 0
  int DrawFilledCircle(const double c[3], double r);           // 0
  int DrawArc(const double c[3], double rx, double ry, double start, double end);  // 0
  int DrawFilledArc(const double c[3], double rx, double ry, double start, double end);
  // The filled axis-parallel rectangle with opposite corners a and b; 0.
  int DrawFace(const double a[3], const double b[3]);
  int DrawTriangle(const double a[3], const double b[3], const double c[3]);  // 0
  int DrawCube(const double centre[3], const double size[3]);
  int DrawRoundedCube(const double centre[3], const double size[3], double radius);
  int DrawTube(const double point[3], const double axis[3], double length, double radius, bool edges);
  // GDI mode only (other modes 0): the duct arcs, arguments passed on unchanged.
  int DrawTubeArc(const double p[3], const double v[3], double a1, double a2, double a3, bool flag, double a4,
                  double a5);
  int DrawHalfTubeArc(const double p[3], const double v[3], double a1, double a2, double a3, bool flag, double a4,
                      double a5);
  // Runs a symbol string at p (size: symbol width and height): 0 at its end, else the code of
  // the character that ended it.
  int DrawSymbolString(const double p[3], const double size[2], const char* text);

  // The 20 points of the whole ellipse into ellipsePoints (count 20).
  Cgm_point* ellipsePointsAt(const double c[3], double rx, double ry, int* count);
  // The points of the arc from start to end (at most 19; the whole ellipse when they meet).
  Cgm_point* ellipseArcPoints(const double c[3], double rx, double ry, int* count, double start, double end);
  // The parameter angle (degrees) of the ellipse point that the ray at angle meets.
  static double ellipseAngle(double rx, double ry, double angle);

  // ---- insertion points ----
  int InspointReset();  // 0
  // Appends a point (world coordinates); returns the number of points.
  int InspointInsert(int id, const double p[3], HPEN pen, HBRUSH brush);
  // Draws each point as a square of the given size in the object's own window; 0.
  int InspointDraw(HWND unused, int size);
  // The id of the point whose square holds the device position (the nearest to the eye when
  // several do, the first on a tie), 0 when none.
  int InspointCheck(const double p[2], int size);

  // ---- area selection (mouse positions in client coordinates, signed 16-bit) ----
  // Captures the mouse, takes the client rectangle as the clip and draws the crosshair at the
  // cursor; 0.
  int SelectAreaStart(HWND wnd, int flag);
  int SelectAreaOnLButtonDown(HWND wnd, int x, int y);  // 0 idle, 1 first corner fixed, 2 cancelled
  int SelectAreaOnMouseMove(HWND wnd, int x, int y);    // 0 idle, else 1
  int SelectAreaOnLButtonUp(HWND wnd, int x, int y);    // 0 idle; else ends it and gives 1
  int SelectAreaEnd(HWND wnd);                          // back to idle; 0
  RECT SelectAreaGetRectangle() const;                  // the two corners, ordered

  // ---- zoom ----
  // Moves the eye to the rectangle's centre and scales it to fill the window's client area
  // (the scale is kept for a rectangle or window without size); -1 before SetDevice/SetScale.
  int ZoomWindow(HWND wnd, RECT r);

  // ---- visibility of world points and lines behind the objects' boxes ----
  // Builds the visibility model: a box per live object of type 1001, 1002, 1009 or 1012 with a
  // coordinate system (relative to its parent's when it has one) and a size, leaving out the
  // parents of the objects that show the model parts partA and partB (0: none). 0.
  int InitVisibilityCheck(int partA, int partB);
  int ReleaseVisibilityCheck();  // frees the visibility model; 0
  // The hidden-line state of the point or line against the visibility model as seen from the
  // eye: 0 visible, 1 partly hidden, 2 hidden; -1 when no hidden-line context can be made.
  int GetWCSPointVisibility(const double p[3]);
  int GetWCSLineVisibility(const double a[3], const double b[3]);
  // The index of the first handle in list whose owner attribute (32005) is part, or -1.
  int DimFindObjIndexWithHPart(Pvector<long, 32>* list, int part);

  // ---- hidden-line 2D mode: primitives are collected in active2DModel and drawn at once ----
  int A2InitActive2D();   // empties the model; 0
  // Draws the model with hidden and auxiliary edges removed on hdc (or a DC of hwnd): 0, 0
  // without touching any DC for an empty model, -1 when there is no device context.
  int A2DrawHDC();
  int A2CloseActive2D();  // empties the model; 0

  // ---- OpenGL mode ----
  // Makes a rendering context on hdc for the device rectangle: 0; -1 a device rectangle without
  // size, no usable pixel format or no context to be made current; -2 without hdc.
  int GlInitOpenGL(bool doubleBuffered);
  int GlCloseOpenGL();     // no context current, the context deleted; 0
  void GlSetLightsAtEye(); // light 0 behind the eye, lighting on
  // Realises glPalette for the window and repaints it when entries changed; 0.
  long GlOnWmQueryNewPalette(HWND wnd);

  // ---- connection frame, arrows ----
  // A rectangular frame of duct section from origin along xAxis (zAxis up), length x width x
  // height with walls of thickness; nothing for a length below 0 or a width or height below 1. 0.
  int DrawConnframe(const double origin[3], const double xAxis[3], const double zAxis[3], double length,
                    double width, double height, double thickness);
  // A new arrow object of the length from point along direction (tip at point when
  // pointsToOrigin), drawn with the pen: its handle.
  long CreateArrowObj(const double point[3], const double direction[3], bool pointsToOrigin, int penId,
                      double length);
  // Draws the arrow with its flat side to the viewer: 0; 1 (nothing drawn) when it points along
  // the line of sight or the object has no arrow geometry.
  int DrawArrow(long handle);

  // ---- hit testing (device coordinates) ----
  // Mode 1: the object lies in or touches the rectangle; 2: wholly inside; 3: covers the point
  // (left, top); 4: as 3 and records where the ray meets it. False for a handle below 1, an
  // object without extents or geometry, or another mode.
  bool IsObjAtPos(long handle, RECT rect, int mode);
  // Record index (0..9) of the last test: its type and five points (outputs may be null);
  // false for an index outside 0..9 or an empty record.
  bool GetIntersection(int index, int* type, double* fcs, double* ecs, double* wcs, double* vpcs, double* dcs);

  // ---- face planes ----
  DR_FACE OppositeFace(DR_FACE face) const;  // 1<->2, 3<->4, 5<->6, else 0
  // The plane parallel to a face of the extents (face 0: the face the viewer sees), offset
  // outwards; cs is written whole. A null extents counts as all zero. Always 0.
  int DimGetDimensionLinesCoordinateSystem(double cs[4][4], DR_FACE face, const DR_MINMAXPOINT* extents,
                                           double offset);

  // ---- dimensions: styles, extents and utilities ----
  // A new persistent object of class "DST": its handle (or the store's error code).
  long DimCreateDimStyle();
  // Appends the "DST" objects in the order of the drawing project's parts: the list's count.
  int DimGetDimStyles(Pvector<long, 32>* list);
  // The world extents of the in-memory objects (of the parts' objects when parts is given),
  // leaving out the object types given after parts, ended by 0: 0; -1 when no object is live.
  int DimGetMinMaxWCS(DR_MINMAXPOINT* out, Pvector<int, 32>* parts, ...);
  // The same without dimension lines, and without arrows unless includeArrows.
  int DimGetMinMaxWCSNotDimline(DR_MINMAXPOINT* out, Pvector<int, 32>* parts, int includeArrows);
  // Those extents in the dimension-line plane of the face the viewer sees, x and y ordered. 0.
  int DimGetMinMaxNotDimlineInDimLineCS(Pvector<int, 32>* parts, int includeArrows, double min[3], double max[3]);
  // The object's world system (through its parent's): 0; -1 (identity) without a system.
  int DimGetObjectWCS(long h, double cs[4][4]);
  // The world corners of the object's box, ordered: 0; -1 when the box has no positive size.
  int DimGetObjectCornersWCS(long h, double min[3], double max[3]);
  // The decimal places of value (0 for one that is not a finite number).
  int DimNumberOfFractionalDigits(double value);
  // The addresses of the four level tables, of the reference-point records and their count. 0.
  int DimGetDimensionLinesLevels(DR_DIMLEVEL** below, DR_DIMLEVEL** above, DR_DIMLEVEL** left, DR_DIMLEVEL** right,
                                 DR_DIMENSION** records, int** count);

  // ---- dimensions: insertion and query (a null settings means dimSettings) ----
  // One dimension with both ends: its handle, or the store's error code. Each carries the
  // proceed flag.
  long DimInsertSimpleDimension(DRSNAPPOINT_TYPE snap1, int part1, const double point1[3], DRSNAPPOINT_TYPE snap2,
                                int part2, const double point2[3], DR_FACE face, int group, const char* text,
                                long style);
  long DimInsertRectangularDimension(DRSNAPPOINT_TYPE snap1, int part1, const double point1[3],
                                     DRSNAPPOINT_TYPE snap2, int part2, const double point2[3], DR_FACE face,
                                     int group, const char* text, long style);
  long DimInsertFixedLineDimension(DRSNAPPOINT_TYPE snap1, int part1, const double point1[3], DRSNAPPOINT_TYPE snap2,
                                   int part2, const double point2[3], DR_FACE face, int group, const char* text,
                                   long style);
  // The same with both ends on one part, without points or text.
  long DimInsertSimpleDimension(int part, DRSNAPPOINT_TYPE snap1, DRSNAPPOINT_TYPE snap2, DR_FACE face, int group,
                                long style);
  long DimInsertRectangularDimension(int part, DRSNAPPOINT_TYPE snap1, DRSNAPPOINT_TYPE snap2, DR_FACE face,
                                     int group, long style);
  long DimInsertFixedLineDimension(int part, DRSNAPPOINT_TYPE snap1, DRSNAPPOINT_TYPE snap2, DR_FACE face, int group,
                                   long style);
  // Rectangular dimensions on the six faces of a part's box (by its corners, or from A to B in
  // the part's own system), each returning 0.
  int DimInsertBoxPartDimensions(int part, int group, CDimensionsSettings* settings);
  int DimInsertBoxPartDimensions(int part, const double A[3], const double B[3], int group,
                                 CDimensionsSettings* settings);
  int DimInsertBoxLengthPartDimensions(int part, int group, CDimensionsSettings* settings);
  // A world box (A and B are ordered in place first): all six faces on the part owner, or its
  // length, width or height dimensions. 0.
  int DimInsertBoxDimensions(double A[3], double B[3], int group, CDimensionsSettings* settings, int owner);
  int DimInsertBoxLengthDimensions(double A[3], double B[3], int group, CDimensionsSettings* settings);
  int DimInsertBoxWidthDimensions(double A[3], double B[3], int group, CDimensionsSettings* settings);
  int DimInsertBoxHeightDimensions(double A[3], double B[3], int group, CDimensionsSettings* settings);
  // The length, width or height dimensions of an in-memory object's world box. 0.
  int DimInsertBoxLengthHOBJDimensions(long object, int group, CDimensionsSettings* settings);
  int DimInsertBoxWidthHOBJDimensions(long object, int group, CDimensionsSettings* settings);
  int DimInsertBoxHeightHOBJDimensions(long object, int group, CDimensionsSettings* settings);
  // The dimensions the settings ask for one part of the caller's project hPrj (group 0: by the
  // part's type): 0; -1 when no in-memory object shows the part.
  int DimInsertPartDimensions(int hPrj, int part, int group, CDimensionsSettings* settings);
  int DimInsertHOBJDimensions(int hPrj, long object, int group, CDimensionsSettings* settings);
  // The total dimensions (group 33) around the parts' objects: 0; -1 for a null list.
  int DimInsertTotalDimensions(Pvector<int, 32>* parts, CDimensionsSettings* settings);
  // Rebuilds the dimensions of the parts (null: of every part of the project's current page):
  // 0; -1 when the project has no part. Only the new dimensions carry the proceed flag.
  int DimAutoUpdateDimensions(int hPrj, CDimensionsSettings* settings, Pvector<int, 32>* parts);
  // Append the "DIM" objects (those with the proceed flag): the list's count.
  int DimGetDimensions(Pvector<long, 32>* list);
  int DimGetDimensionsWithProceedFlag(Pvector<long, 32>* list);
  int DimClearDimensionsProceedFlag(Pvector<long, 32>* list);  // null: all; 0
  int DimDeleteDimension(long dim);                            // 0 or the store's code
  int DimDeleteDimensions(Pvector<int, 32>* parts);            // null: all; else by either part; 0
  int DimDeleteDimensions(DR_DIMGROUP group);                  // how many were deleted
  int DimDeleteDimensions(int part);                           // by the first part: how many

  // ---- dimensions: visibility, positioning and generation ----
  // Keeps the proceed flag of the dimensions the viewer sees and writes their world ends. 0.
  int Dim3DAutoSelectDimensions(CDimensionsSettings* settings);
  // 1 when the dimension's face is the face shown to the viewer (in its part's system when both
  // ends lie on one part and neither is a world point), else 0.
  int DimCheckFace(Pvector<long, 32>* objects, long dim, DR_DIMENSIONTYPE kind, DRSNAPPOINT_TYPE snap1,
                   DRSNAPPOINT_TYPE snap2, int part1, int part2);
  // The 2D ends of the dimensions with the proceed flag, in the face the viewer sees. 0.
  int DimProjectDimensionsTo2D(CDimensionsSettings* settings);
  // Spreads the dimensions over the levels beside the drawing (dimLevels). 0.
  int Dim2DAutoPositionDimensionLines(CDimensionsSettings* settings, Pvector<int, 32>* parts);
  // Dimension-line objects for the fixed-line dimensions and every level line. 0.
  int DimGenerateDimensionLines(CDimensionsSettings* settings, Pvector<int, 32>* parts);
  // Rebuilds one level as running dimensions from ref; new records go to records[*recordCount].
  int SwitchOneLevelToReferencePointMode(bool lowSide, DR_DIMLEVEL* level, double ref, double crossRef,
                                         DR_DIMENSION* records, int* recordCount);
  // A dimension line (type 1011) from p1 to p2 in the dimension-line plane: its handle.
  long DimInsert_v2(const double p1[3], const double p2[3], const char* text, long style, int group,
                    const DR_MINMAXPOINT* extents);
  int DimDeleteDimLines_v2();  // deletes every dimension-line object; 0
  // Draws a dimension line (pen ids 0 keep the current pens): 0; -1 without its plane.
  int DimDrawDimLine_v2(long line, int linePen, int extensionPen, int textPen);

  // Members, in their fixed order.
  void* customPointer = nullptr;
  std::deque<Cgm_coordsystem> csStack;
  std::vector<DR_OBJECT> objects;
  DR_DATAAREA* dataArea = nullptr;
  int32_t projectHandle = 0;
  // Hit-test state: the last test and its intersection records.
  struct INTERSECTIONPOINT {
    int32_t type = 0;  // 0 empty, 1..6 the face hit, 1000 a point in the object's own system
    Cgm_point fcsPoint;
    Cgm_point ecsPoint;
    Cgm_point wcsPoint;
    Cgm_point vpcsPoint;
    Cgm_point dcsPoint;
  };
  struct HITTEST {
    bool collectIntersections = false;  // a mode-4 test records its intersections
    int32_t objHandle = 0;
    int32_t mode = 0;
    RECT rect{};                        // normalised: left <= right, top <= bottom
    INTERSECTIONPOINT intersections[10];
  } hitTest;
  DR_SELECTAREA selectArea;
  std::vector<DR_INSPOINT> insertionPoints;
  HGLRC glCurrentContext = nullptr;
  Cgm_model visibilityModel;
  CDimensionsSettings dimSettings;
  DR_DIMLEVEL dimLevels[4][20];  // below, above, left and right of the drawing
  DR_DIMENSION dimensions[500];
  int32_t dimensionCount = 0;
  int32_t id;
  DR_MODE drawMode;
  DR_MODE colorMode;
  DR_VIEW view;
  HDC hdc = nullptr;
  HWND hwnd = nullptr;
  DR_SETFONT_HOOK setFontHook = nullptr;
  DR_CREATEFONT_HOOK createFontHook = nullptr;
  int32_t fontId = 0;
  int32_t previousFontId = 0;
  int32_t textAlign = 0;
  bool strokeFont = false;
  double strokeCharHeight = 1.0;
  double strokeCharWidth = 1.0;
  double strokeCharSpacing = 1.0;
  int32_t textPenId = 1;
  double fontHeight = 0.0;
  char* fontFace = nullptr;
  // The font the font hook made and the font id it was made for; the hook owns it, and the
  // destructor asks the hook to release it (font id 0).
  HFONT fontHandle = nullptr;
  int32_t fontHandleId = 0;
  int32_t penId = 0;
  int32_t previousPenId = 0;
  HPEN penHandle = nullptr;
  HBRUSH brushHandle = nullptr;
  DR_SETPEN_HOOK setPenHook = nullptr;
  DR_CREATEPEN_HOOK createPenHook = nullptr;
  DR_CREATEBRUSH_HOOK createBrushHook = nullptr;
  DR_CREATEGLPEN_HOOK createGLPenHook = nullptr;
  int32_t objId = 0;
  int32_t glColorBits = 24;
  bool glTrueColor = true;
  HGLRC glContext = nullptr;
  int32_t edgePenId = 0;
  HPALETTE glPalette = nullptr;
  Cgm_point ellipsePoints[20];
  Cgm_model active2DModel;
  bool clipping = false;
  Cgm_point clipMin;
  Cgm_point clipMax;

 private:
  friend struct PDrawGLProbe;  // tests pick and set the depth range
  // The OpenGL view: the context made current on the device context and the projection applied
  // (both set); the projection of the view, for picking narrowed to 5 by 5 pixels about the
  // window point (x, y), y from the top: 0; the near and far planes of a perspective view.
  void glSelectState();
  int glSetProjection(bool pick, int x, int y);
  void glSetViewDist(double nearPlane, double farPlane);

  // The records of the last positioning run, horizontal and vertical (the level lines point
  // into them until the next run).
  std::vector<DR_DIMENSION> dimRunRecords[2];

  CDimensionsSettings* GetDefaultSettings();
  // Appends the persistent objects of a class: the list's count.
  int dimObjectsOfClass(const char* cls, Pvector<long, 32>* list);
  // A new persistent object of a class: its handle, or the store's error code.
  long dimCreateOfClass(const char* cls);
  long dimInsert(DR_DIMENSIONTYPE kind, DRSNAPPOINT_TYPE snap1, int part1, const double point1[3],
                 DRSNAPPOINT_TYPE snap2, int part2, const double point2[3], DR_FACE face, int group, const char* text,
                 long style);
  int dimMinMaxWCS(DR_MINMAXPOINT* out, Pvector<int, 32>* parts, const std::vector<int>& excluded);
  int dimIsVisible(long dim, Pvector<long, 32>* objects);
  int dimSnapPointWCS(long dim, int snap, int part, int pointAttribute, Pvector<long, 32>* objects, double out[3]);
  int PlaceDimensionLinesToLevels(DR_DIMENSION records[], int count, DR_DIMLEVEL high[], DR_DIMLEVEL low[],
                                  DR_DIMLINE_PRIMARY_LOCATION location, DR_PRIMARY_LOCATION_MODE mode, double lo,
                                  double hi, CDimensionsSettings* settings);
  int CompactDimensionLinesOnLevel(DR_DIMLEVEL levels[], int* count);
  int SwitchToReferencePointMode(CDimensionsSettings* settings, Pvector<int, 32>* parts);
  int ExcludeDoubleReferencePointDimensionLines(DR_DIMLEVEL levels[], double ref);
  int ShowReferencePointCircle(CDimensionsSettings* settings, const double point[3], const DR_MINMAXPOINT* extents);
  void GenerateFixedLineDimensionLines(CDimensionsSettings* settings, Pvector<int, 32>* parts);
  int GenerateLevelDimensionLines(CDimensionsSettings* settings, Pvector<int, 32>* parts, int table, double step,
                            double position, bool horizontal);

  // The drawing's project database and its first page: 0, -1000 or -1010.
  int CheckOrInit_PProj();
  int createProjObj();                          // a new "PPA" part: its handle, or -1006
  int deleteProjObj(int h);                     // 0 or -1007
  int deleteAllProjObj();                       // 0, -1007 or -1010
  int getProjObjList(Pvector<int, 32>* list);   // appends the parts of the page: count, -1009
  // n fresh bytes of the newest arena (a new arena when it is full); null below 1 or above 10240.
  unsigned char* allocData(int n);
  void releaseDataArea();
  DR_OBJECT* FindObj(long h);                   // the object of an in-memory handle, or null
  DR_ATTRIBUTE* FindAtt(long h, long a);        // the attribute of a live object, or null
  const void* FixedAtt(long h, long a, int width);
  int StoreExtents(long hobj, const DR_MINMAXPOINTS& mmps);
  DR_MINMAXPOINTS* StoredExtents(long hobj);

  // The stroke-font text at p with the current alignment and measures (0 when it is off).
  int textLineFont(const double p[3], const char* text);
  int draw1Char(const double p[3], char c);  // runs the glyph program of c; 0
  int getCharLen(char c);                    // the glyph's advance width
  HDC selectAreaInitDrawHDC(HWND wnd);  // the window's DC set up for XOR drawing with the band pen
  void selectAreaDrawCrosshair(HWND wnd, HDC dc);
  void selectAreaDrawRect(HDC dc);
  int drawEllipseArc(const double c[3], double rx, double ry, double start, double end, bool filled);

  // vpcsToDcs from the device centre and scale: -1 (nothing changed) until both are set.
  int UpdateVpcsToDcs();
  // wcsToDcs = vpcsToDcs x wcsToVpcs: -1 (nothing changed) until viewpoint, device and scale are set.
  int UpdateWcsToDcs();
};

// The library's numbered drawing objects: the object of number n, made with modes 0 when
// missing, becomes current and is returned (null when it cannot be made).
ZEF_EXPORT PDraw* Dr_SelectState(int n);
// The current numbered object, null before the first Dr_SelectState.
ZEF_EXPORT PDraw* Dr_GetState();
// Does nothing; 0.
ZEF_EXPORT int Dr_AddSnapPoint();
