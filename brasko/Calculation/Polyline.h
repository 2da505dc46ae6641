// Outlines of the room model: POLYLINE, a fixed-capacity list of points in which jet paths and
// outlines are built, and THROWBUBBLE, a polyline with the box that bounds a throw bubble. The
// finishing of a bubble (band clamp, smoothing, fitting into its box) is here too; the room views
// read the finished points (millimetres, room coordinates).
#pragma once

#include "Calculation/Geometry.h"

#include <cstdint>

class POLYLINE {
public:
    enum { kCapacity = 500 };  // slots; at most kCapacity - 1 points are held

    POLYLINE();
    POLYLINE(const POLYLINE& other);
    POLYLINE& operator=(const POLYLINE& other);
    virtual ~POLYLINE();

    // Appends a point while fewer than capacity - 1 points are held; otherwise warns and drops it.
    void push_back(double x, double y, double z);
    int size() const { return count; }
    // Count 0 and every slot zero.
    void Clear();
    // The last point, or null when empty.
    POINT3D* LastPoint();
    // Removes the points first..last inclusive; nothing when last < first or last >= size().
    void Erase(int first, int last);
    // Sum of the 3D distances between consecutive points.
    double Length() const;
    // Adds v to every point.
    void Move(const POINT3D& v);

    POINT3D& operator[](int i) { return points[i]; }
    const POINT3D& operator[](int i) const { return points[i]; }

    // Copies the point slots and the count of another polyline; the capacity stays.
    void CopyPoints(const POLYLINE& other);

    POINT3D points[kCapacity];
    int32_t capacity;
    int32_t count;
};

class THROWBUBBLE : public POLYLINE {
public:
    THROWBUBBLE();
    THROWBUBBLE(const THROWBUBBLE& other) = default;
    THROWBUBBLE& operator=(const THROWBUBBLE& other) = default;
    ~THROWBUBBLE() override;

    // Every coordinate of every point and the four box values multiplied by f.
    void Scale(double f);
    // Every point turned clockwise about the z axis by the angle; the box is not turned.
    void RotateZ(double degrees);
    // Points moved by v; x1, x2 by v.x and y1, y2 by v.y.
    void Move(const POINT3D& v);
    // Band clamp, smoothing (unless noSmoothing) and fitting into the box; returns 0.
    int Finish();

    // Finishing steps, in the order Finish runs them.
    void ClampToBand();
    // Rebuilds the outline as a Catmull-Rom spline with points about step apart; -1 when empty.
    int Smooth(double step);
    void FitToBox();

    double x1, x2, y1, y2;    // the bounding box: left, right, bottom, top (0 until set)
    uint8_t flag;             // copied with the bubble, set by nothing
    uint8_t noSmoothing;      // 1: kept as drawn (rectangles)
};
