// The room-like scene of the back-end tests: drawing objects with their types, coordinate
// systems, sizes and extents, each drawn as it is made, and the views it is seen in.
#pragma once

#include <zeftest/canvas.h>

#include <cmath>
#include <vector>

#include "draw_test_support.h"

namespace drawscene {

constexpr int kWidth = 400, kHeight = 300;

inline void View(PDraw& d, HDC dc, const double dir[3], const double up[3]) {
  const double eye[3] = {0, 0, 1250}, lo[3] = {0, 0, 0}, hi[3] = {kWidth, kHeight, 0};
  d.SetHWND(nullptr);
  d.SetHDC(dc);
  d.SetViewpoint(eye, dir, up);
  d.SetDevice(lo, hi, 1);
  d.SetScale(0.06);
}

// Seen from above the front left corner; the up vector at right angles to the view.
inline void Oblique(PDraw& d, HDC dc) {
  Cgm_vector dir(0.55, 0.75, -0.45);
  dir.Normalize();
  Cgm_vector up = dir.Cross(Cgm_vector(0, 0, 1)).Cross(dir);
  up.Normalize();
  View(d, dc, dir.data(), up.data());
}

inline void Plan(PDraw& d, HDC dc) {
  const double dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
  View(d, dc, dir, up);
}

// An object of the type with its own system (origin, x and z axes), geometry and extents.
inline long Object(PDraw& d, int type, const Cgm_point& origin, const Cgm_vector& x, const Cgm_vector& z,
                   const void* geometry, int bytes) {
  const long h = d.CreateObj();
  d.SetIntAtt(h, DRATT_OBJTYPE, type);
  Cgm_coordsystem cs;
  cs.SetOrigin(origin);
  cs.SetX(x);
  cs.SetY(z.Cross(x));
  cs.SetZ(z);
  d.SetCSAtt(h, DRATT_CS, cs.m);
  d.SetAtt(h, DRATT_GEOMETRY, geometry, bytes);
  return h;
}

inline void Box(PDraw& d, const Cgm_point& centre, const Cgm_point& size, int pen) {
  const long h = Object(d, DROBJ_CUBE, centre, Cgm_vector(1, 0, 0), Cgm_vector(0, 0, 1), &size, sizeof size);
  d.MinMaxSetECSCube(h, size.data());
  d.SetPen(pen);
  const double zero[3] = {0, 0, 0};
  double m[4][4];
  d.GetCSAtt(h, DRATT_CS, m);
  d.PushCS();
  d.LoadCS(m);
  d.DrawCube(zero, size.data());
  d.PopCS();
}

// A round duct centred on the point (the GDI back end takes its start).
inline void Duct(PDraw& d, const Cgm_point& centre, const Cgm_vector& axis, double length, double radius, int pen) {
  const double geometry[2] = {length, radius};
  const long h = Object(d, DROBJ_TUBE, centre, axis, axis.DefaultNormal(), geometry, sizeof geometry);
  d.MinMaxSetECSTube(h, length, radius);
  d.SetPen(pen);
  const Cgm_point start = centre + (-length / 2) * axis;
  d.DrawTube(d.drawMode == DR_HDC ? start.data() : centre.data(), axis.data(), length, radius, false);
}

// The scene: a floor, two cabinets, a duct along the room and a branch across it, a ceiling
// device (a bevelled box, drawn by the hidden-line and OpenGL back ends) and a wall grille frame.
inline void Build(PDraw& d) {
  d.SetEdgePen(7);
  Box(d, Cgm_point(0, 0, -50), Cgm_point(4000, 3000, 100), 7);
  Box(d, Cgm_point(-1300, 900, 400), Cgm_point(600, 400, 800), 3);
  Box(d, Cgm_point(1100, -800, 300), Cgm_point(800, 600, 600), 3);
  Duct(d, Cgm_point(0, 300, 2400), Cgm_vector(1, 0, 0), 3600, 160, 5);
  Duct(d, Cgm_point(900, -500, 2400), Cgm_vector(0, 1, 0), 1600, 100, 5);
  const Cgm_point device(-600, -600, 2450), deviceSize(600, 600, 120);
  const long h = Object(d, DROBJ_ROUNDEDCUBE, device, Cgm_vector(1, 0, 0), Cgm_vector(0, 0, 1), &deviceSize,
                        sizeof deviceSize);
  d.MinMaxSetECSCube(h, deviceSize.data());
  d.SetPen(1);
  d.DrawRoundedCube(device.data(), deviceSize.data(), 40);
  d.SetPen(6);
  const double grille[3] = {-2000, -900, 1800}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
  d.DrawConnframe(grille, x, z, 60, 500, 300, 40);
}

// What the scene's objects give in the current view: the device extents of every object and
// of all of them, and whether each point of a grid hits the objects (modes 3 and 1).
struct Findings {
  std::vector<double> extents;
  std::vector<bool> hits;
};

inline Findings Survey(PDraw& d) {
  Findings f;
  DR_MINMAXPOINT wcs, vpcs, dcs;
  d.MinMaxUpdateAllObjects(true, &wcs, true, &vpcs, true, &dcs);
  for (const DR_MINMAXPOINT& box : {wcs, dcs})
    for (const gm_point& p : {box.min, box.max}) f.extents.insert(f.extents.end(), {p.x, p.y, p.z});
  Pvector<long, 32> list;
  d.GetObjList(list);
  for (int k = 0; k < list.Count(); ++k) {
    for (int y = 10; y < kHeight; y += 20) {
      for (int x = 10; x < kWidth; x += 20) {
        f.hits.push_back(d.IsObjAtPos(list[k], RECT{x, y, 0, 0}, 3));
        f.hits.push_back(d.IsObjAtPos(list[k], RECT{x - 10, y - 10, x + 10, y + 10}, 1));
      }
    }
  }
  return f;
}

}  // namespace drawscene
