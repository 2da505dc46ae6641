// The three-dimensional selection of dimensions: the face a dimension is shown on against the
// face the viewer sees (in its part's own system when it has one), the world positions of snap
// points, and hidden rectangular dimensions giving way to their visible edges.
#include <string>

#include "draw_dim_support.h"

namespace {

using dimtest::DimTest;
using dimtest::GetPoint;
using dimtest::PartBox;
using dimtest::SetPoint;
using drawtest::ExpectPoint;

class DimSelect : public DimTest {
 protected:
  void Look(double x, double y, double z) {
    const double eye[3] = {50, 50, 1000}, dir[3] = {x, y, z};
    d.SetViewpoint(eye, dir, nullptr);
  }
  bool Proceeds(long h) { return d.GetIntAtt(h, DR_DIMATT_PROCEED) != 0; }
};

TEST_F(DimSelect, FaceShownToTheViewerInThePartsOwnSystem) {
  PartBox(d, 1, Cgm_point(0, 0, 0), Cgm_point(100, 100, 100), 0, DROBJ_RECTANGLE);
  PartBox(d, 2, Cgm_point(500, 0, 0), Cgm_point(100, 100, 100), 90, DROBJ_RECTANGLE);
  Pvector<long, 32> objects;
  d.GetObjList(objects);
  const double p[3] = {0, 0, 0};
  struct Case {
    double dir[3];
    int part, face;
    bool worldEnd;
    int result;
  } cases[] = {
      {{0, 0, -1}, 1, 5, false, 1},  // from above
      {{0, 0, -1}, 1, 4, false, 0},
      {{1, 0, 0}, 2, 3, false, 1},   // the turned part's own +Y side faces -x
      {{1, 0, 0}, 2, 2, false, 0},
      {{1, 0, 0}, 2, 2, true, 1},    // a world point at one end: world faces
      {{1, 0, 0}, 2, 3, true, 0},
      {{1, 1, -1}, 1, 5, false, 0},  // an oblique view shows no face
  };
  for (const Case& c : cases) {
    Look(c.dir[0], c.dir[1], c.dir[2]);
    const DRSNAPPOINT_TYPE snap2 = c.worldEnd ? DR_SNAP_WCSPOINT : DR_SNAP_CORNER2;
    const long h = d.DimInsertSimpleDimension(DR_SNAP_CORNER1, c.part, p, snap2, c.part, p,
                                              static_cast<DR_FACE>(c.face), 10, nullptr, 0);
    EXPECT_EQ(d.DimCheckFace(&objects, h, DR_DIM_SIMPLE, DR_SNAP_CORNER1, snap2, c.part, c.part), c.result)
        << c.part << " " << c.face;
  }
  plibtest::Console console;
  const long missing = d.DimInsertSimpleDimension(7, DR_SNAP_CORNER1, DR_SNAP_CORNER2, DR_FACE_PZ, 10, 0);
  Look(0, 0, -1);
  EXPECT_EQ(d.DimCheckFace(&objects, missing, DR_DIM_SIMPLE, DR_SNAP_CORNER1, DR_SNAP_CORNER2, 7, 7), 0);
  EXPECT_NE(console.Take().find("PDraw: CheckFace() : hPart = 7"), std::string::npos);
}

TEST_F(DimSelect, ObliqueViewsAndHiddenFacesDropDimensions) {
  PartBox(d, 1, Cgm_point(0, 0, 0), Cgm_point(100, 100, 100), 0, DROBJ_RECTANGLE);
  const long top = d.DimInsertSimpleDimension(1, DR_SNAP_CORNER5, DR_SNAP_CORNER6, DR_FACE_PZ, 10, 0);
  const long front = d.DimInsertSimpleDimension(1, DR_SNAP_CORNER1, DR_SNAP_CORNER2, DR_FACE_NY, 10, 0);
  Look(0, 0, -1);
  EXPECT_EQ(d.Dim3DAutoSelectDimensions(nullptr), 0);
  EXPECT_TRUE(Proceeds(top));
  ExpectPoint(GetPoint(d, top, DR_DIMATT_WCS1), -50, -50, 50);
  ExpectPoint(GetPoint(d, top, DR_DIMATT_WCS2), 50, -50, 50);
  EXPECT_FALSE(Proceeds(front));
  EXPECT_EQ(d.GetAtt(front, DR_DIMATT_WCS1, nullptr, nullptr, 0), nullptr);
  Look(1, 1, -1);
  d.Dim3DAutoSelectDimensions(nullptr);
  EXPECT_FALSE(Proceeds(top));
  EXPECT_EQ(d.GetAtt(top, DR_DIMATT_WCS2, nullptr, nullptr, 0), nullptr);
}

TEST_F(DimSelect, SnapPointsInTheWorld) {
  PartBox(d, 1, Cgm_point(100, 0, 0), Cgm_point(2, 4, 6), 0, DROBJ_RECTANGLE);
  PartBox(d, 2, Cgm_point(0, 0, 0), Cgm_point(10, 1, 0), 0, DROBJ_TUBE);
  PartBox(d, 3, Cgm_point(100, 0, 0), Cgm_point(2, 4, 6), 90, DROBJ_RECTANGLE);
  // A round duct as the drawing makes it: its geometry holds length and radius only.
  const long duct = PartBox(d, 4, Cgm_point(0, 50, 0), Cgm_point(), 0, DROBJ_TUBE);
  const double lengthAndRadius[2] = {20, 2};
  d.SetAtt(duct, DRATT_GEOMETRY, lengthAndRadius, sizeof lengthAndRadius);
  struct Case {
    int snap, part;
    double point[3];
    double x, y, z;
  } cases[] = {
      {DR_SNAP_CORNER7, 1, {0, 0, 0}, 101, 2, 3},
      {DR_SNAP_CORNER1, 1, {0, 0, 0}, 99, -2, -3},
      {DR_SNAP_CORNER7, 2, {0, 0, 0}, 5, 1, 1},  // a tube's box is as wide as the tube
      {DR_SNAP_CORNER1, 4, {0, 0, 0}, -10, 48, -2},
      {DR_SNAP_WCSPOINT, 1, {7, 8, 9}, 7, 8, 9},
      {DR_SNAP_WCSPOINT, 0, {7, 8, 9}, 7, 8, 9},
      {DR_SNAP_CORNER7, 0, {7, 8, 9}, 0, 0, 0},  // no part: no system
      {DR_SNAP_ECSPOINT, 3, {1, 0, 0}, 100, 1, 0},
      {DR_SNAP_FACE_PX, 1, {1, 2, 0}, 101, 1, 2},  // on the +X face: its x along y, its y along z
      {DR_SNAP_FACE_PZ, 1, {0.5, 1, 0}, 100.5, 1, 3},
      {11, 1, {7, 8, 9}, 7, 8, 9},  // no position: the point as read
  };
  Look(0, 0, -1);
  for (const Case& c : cases) {
    const auto snap = static_cast<DRSNAPPOINT_TYPE>(c.snap);
    // Both ends alike: the dimension is seen at one point, on the world face from above.
    const long h = d.DimInsertSimpleDimension(snap, c.part, c.point, DR_SNAP_WCSPOINT, 0, nullptr, DR_FACE_PZ, 10,
                                              nullptr, 0);
    SetPoint(d, h, DR_DIMATT_POINT2, c.x, c.y, c.z);
    plibtest::Console console;
    d.Dim3DAutoSelectDimensions(nullptr);
    const std::string out = console.Take();
    EXPECT_TRUE(Proceeds(h)) << c.snap << " " << out;
    ExpectPoint(GetPoint(d, h, DR_DIMATT_WCS1), c.x, c.y, c.z);
    if (c.snap == 11) {
      EXPECT_NE(out.find("PDraw: CalculateWCSPositionOfSnapPoint() : typeid = 11"), std::string::npos);
    }
    d.DimDeleteDimension(h);
  }
  plibtest::Console console;
  const double p[3] = {0, 0, 0};
  d.DimInsertSimpleDimension(DR_SNAP_CORNER1, 9, p, DR_SNAP_CORNER2, 9, p, DR_FACE_PZ, 10, nullptr, 0);
  d.DimInsertSimpleDimension(DR_SNAP_WCSPOINT, 0, nullptr, DR_SNAP_WCSPOINT, 0, p, DR_FACE_PZ, 10, nullptr, 0);
  d.Dim3DAutoSelectDimensions(nullptr);
  const std::string out = console.Take();
  EXPECT_NE(out.find("PDraw: CheckFace() : hPart = 9"), std::string::npos) << out;
  EXPECT_NE(out.find("PDraw: Dr_3DAutoSelectDimensions : attid = 1401"), std::string::npos) << out;
}

TEST_F(DimSelect, HiddenRectangleGivesWayToItsVisibleEdges) {
  // A flat part from (0, 0) to (100, 100) seen from above, its lower left corner under a box.
  PartBox(d, 1, Cgm_point(50, 50, 0), Cgm_point(100, 100, 0), 0, DROBJ_RECTANGLE);
  PartBox(d, 2, Cgm_point(0, 0, 50), Cgm_point(20, 20, 20));
  Look(0, 0, -1);
  struct Case {
    int flag;
    int edges;
  } cases[] = {{0, 2}, {DR_DIMATT_NOVERTICAL, 1}, {DR_DIMATT_NOHORIZONTAL, 1}};
  for (const Case& c : cases) {
    d.DimDeleteDimensions(static_cast<Pvector<int, 32>*>(nullptr));
    const long h = d.DimInsertRectangularDimension(1, DR_SNAP_CORNER1, DR_SNAP_CORNER3, DR_FACE_PZ, 20, 0);
    if (c.flag) d.SetIntAtt(h, c.flag, 1);
    d.Dim3DAutoSelectDimensions(nullptr);
    EXPECT_FALSE(Proceeds(h));
    Pvector<long, 32> edges;
    ASSERT_EQ(d.DimGetDimensionsWithProceedFlag(&edges), c.edges);
    for (int k = 0; k < edges.Count(); ++k) {
      EXPECT_EQ(d.GetIntAtt(edges[k], DR_DIMATT_KIND), DR_DIM_SIMPLE);
      EXPECT_EQ(d.GetIntAtt(edges[k], DR_DIMATT_GROUP), 20);
      // Both edges end at the far corner c3.
      const Cgm_point a = GetPoint(d, edges[k], DR_DIMATT_WCS1), b = GetPoint(d, edges[k], DR_DIMATT_WCS2);
      EXPECT_TRUE((a.x == 100 && a.y == 100) || (b.x == 100 && b.y == 100));
    }
  }
  // With the box gone the rectangle stays whole.
  d.DimDeleteDimensions(static_cast<Pvector<int, 32>*>(nullptr));
  Pvector<long, 32> objects;
  d.GetObjList(objects);
  d.DeleteObj(objects[1]);
  const long h = d.DimInsertRectangularDimension(1, DR_SNAP_CORNER1, DR_SNAP_CORNER3, DR_FACE_PZ, 20, 0);
  d.Dim3DAutoSelectDimensions(nullptr);
  EXPECT_TRUE(Proceeds(h));
}

}  // namespace
