// What the source files of Sorvel310 share and do not export: the engine's constants and
// tolerances, the error report, node payload access, internal geometry routines and the engine's
// own build of the gw memory, array and message-box helpers. Private: off the consumers' path.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cassert>
#include <cstring>

#include "sorvel.h"

namespace sorvel {

// The engine's pi and its multiples, used wherever the engine compares or produces angles.
constexpr double kPi = 3.14159265358979;
constexpr double kHalfPi = 1.570796326794895;
constexpr double kTwoPi = 6.28318530717958;
constexpr double kStep16 = 0.39269908169872375;        // pi / 8, the default arc step
constexpr double kTenthDegree = 0.0017453292519943279;  // 0.1 degree
constexpr double kHalfDegree = 0.008726646259971639;
constexpr double kSnap = 0.999999999999;  // a unit component beyond this snaps onto its axis

// The engine's tolerances and their derived values (process-wide; changed by gm_tolerances_set).
struct Tolerances {
    double distance;
    double distance2;
    double angle;
    double angleCos;
    double angleSin;
    double plane;
    double polygon;
    double polygon2;
};
extern Tolerances g_tol;

// Shows the text in an information box with no owner while the warning mode is on.
void ReportError(const char* text);
// Counts a live model on (+1) or off (-1) while the debug monitor is open.
void CountModel(int delta);
// The "DebugWnd" switch of the configuration file at iniPath: true when its first character is
// above '0'; false when the file or value is missing.
bool ReadDebugSwitch(const char* iniPath);
// Whether the library's "SORVEL.INI" asked for the debug monitor when it was loaded.
bool DebugMonitorRequested();
// Opens the debug monitor window "Sorvel - Debug monitor" (class "GMDEBWND"), as loading does when
// the switch is on; the window (or null when it cannot be made). Destroying it stops the count.
HWND OpenMonitor();

// Node payloads as points (nodes are packed, so their doubles are copied, never pointed at).
inline gm_point NodePoint(const gm_node& n) {
    return gm_point{n.data.d[0], n.data.d[1], n.data.d[2]};
}
inline void SetNodePoint(gm_node& n, const gm_point& p) {
    n.data.d[0] = p.x;
    n.data.d[1] = p.y;
    n.data.d[2] = p.z;
}
inline gm_node MakeNode(int16_t type, int16_t attr, const gm_point& p) {
    gm_node n;
    std::memset(&n, 0, sizeof n);
    n.type = type;
    n.attr = attr;
    SetNodePoint(n, p);
    return n;
}
// Appends a node of a point payload: 0 or -2.
int32_t AppendPoint(gm_model* m, int16_t type, int16_t attr, const gm_point* p);

// Applies the axis snapping to a unit vector.
void SnapToAxis(gm_vector* v);

// ---- internal geometry -----------------------------------------------------------------------
// Angle of w measured from h towards v, in [0, 2 pi).
double gm_vector_view_angle(const gm_vector* h, const gm_vector* v, const gm_vector* w);
// -1 p lies opposite to n, 0 within the plane tolerance, 1 on n's side.
int gm_point_plane_side(const gm_point* p, const gm_point* q, const gm_vector* n);
// Appends the part of the arc S..E (angles a1, a2 from e) that lies in [pi, 2 pi].
void gm_arc_front_part(gm_model* m, const gm_point* centre, const gm_vector* normal, double radius,
                       const gm_point* start, const gm_point* end, double a1, double a2, const gm_vector* e,
                       int16_t pen);
// Centre and normal of an arc given by its centre or by a middle point: 0 or -1.
int32_t gm_arc_center_normal(const gm_point* centre, const gm_point* start, const gm_point* middle,
                             const gm_point* end, gm_point* centreOut, gm_vector* normalOut);
// Direction angle from a to b in x and y and the difference of two angles in [-pi, pi].
double gm_direction_angle_xy(const gm_point* a, const gm_point* b);
double gm_angle_difference(double a, double b);
// Inserts midpoints until the array holds wanted points (it must have room); the new count.
int gm_poly_pad(gm_point* points, int count, int wanted);
// The parts of a-b inside or on the polygon: 1 when there are any; first part to the outputs.
int gm_poly_lineseg_parts_xy(const gm_point* a, const gm_point* b, const gm_point* points, int count,
                             double* length, gm_point* firstStart, gm_point* firstEnd);
void gm_poly_edgepoint_pair_xy(const gm_point* prev, const gm_point* p, const gm_point* next, double width,
                               gm_point* left, gm_point* right);
// 1 when p lies on the segment a-b in x and y within the distance tolerance.
int gm_point_on_lineseg_xy(const gm_point* p, const gm_point* a, const gm_point* b);
// Common regions of the faces of two face models: 0, -1 or -9.
int gm_faces_union_xy(const gm_model* a, const gm_model* b, gm_model* out, bool asFaces, int16_t pen,
                      double* area);
// 0 outside, 1 on the outline, 2 inside a convex polygon of nodes.
int gm_nodepoly_point_inside_xy(const gm_point* p, const gm_node* first, int count);

// ---- small routines of the shape generators ---------------------------------------------------
double gm_angle_add(double a, double b);
double gm_angle_sub(double a, double b);
void gm_short_swap(int16_t* a, int16_t* b);
void gm_flags_swap(int16_t* word, int16_t flagA, int16_t flagB);
int16_t gm_pen_choose(int16_t p1, int16_t p2, int16_t p3, int16_t p4);

// ---- the engine's own build of the gw helpers (hidden) -------------------------------------------
// The engine sits below the general library and may not link it, so it carries its own build of
// the few gw helpers it needs. They live in this namespace, so a program that links the engine's
// objects and includes the library's gw headers sees two distinct sets of names. This build
// differs from the library's: a failed append empties the array instead of leaving it unchanged.

// Locked movable global memory. On failure a task-modal warning box "Not enough memory !!" is
// shown and null returned; a failed gwGrealloc leaves the old block valid.
void* gwGmalloc(uint32_t size, int32_t tag);
void* gwGrealloc(void* block, uint32_t size, int32_t tag);
int32_t gwGfree(void* block);

// A growable array of fixed-size elements, resized exactly with every append.
struct GWARRAY {
    void* data;
    int32_t count;
    int32_t elemsize;
};
int32_t gwarray_init(GWARRAY* a, int32_t elemsize);
int32_t gwarray_release(GWARRAY* a);
int32_t gwarray_append(GWARRAY* a, const void* element);
int32_t gwarray_get(const GWARRAY* a, int32_t index, void* out);
int32_t gwarray_delete(GWARRAY* a, int32_t index);
// The count of live arrays (init raises it, release lowers it).
int32_t gwarray_live_count();

// Message boxes with the system's default caption; the system's button identifiers.
int gwmsg(HWND owner, const char* text);
int gwnearmsg(HWND owner, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace sorvel
