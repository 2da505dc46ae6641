// The one table of shape kinds: for each head code the shape's edge/shadow,
// face, mesh, surface and scale generators and its treatment in DXF models. The converters reach
// every shape through this table; a new shape is a new row.
#include "models/shapes.h"

namespace sorvel {

namespace {

// Columns follow ShapeKind: head, edges, faces, meshes, surfaces, scale, DXF route. The four
// generators have one type, so two swapped entries would compile and only show in the output. A
// null scale means that the run is transformed node by node; the box and the cduct bring their
// own. As an example, a box in a DXF model is found by GM_BOX_CENTRE, has the route Face and so
// goes to gm_box_facemodel with options 0.
const ShapeKind kShapes[] = {
    {GM_PFACE_FIRST, gm_pface_edgepic, gm_pface_facemodel, gm_pface_meshmodel, gm_pface_surfacemodel, nullptr,
     DxfRoute::Face},
    {GM_CFACE_CENTRE, gm_cface_edgepic, gm_cface_facemodel, gm_cface_meshmodel, gm_cface_surfacemodel, nullptr,
     DxfRoute::Face},
    {GM_SECTOR_CENTRE, gm_sectorface_edgepic, gm_sectorface_facemodel, gm_sectorface_meshmodel,
     gm_sectorface_surfacemodel, nullptr, DxfRoute::Face},
    {GM_SEGMENT_CENTRE, gm_segmentface_edgepic, gm_segmentface_facemodel, gm_segmentface_meshmodel,
     gm_segmentface_surfacemodel, nullptr, DxfRoute::Face},
    {GM_ARCFACE_CENTRE, gm_arcface_edgepic, gm_arcface_facemodel, gm_arcface_meshmodel, gm_arcface_surfacemodel,
     nullptr, DxfRoute::Mesh},
    {GM_PAFACE_FIRST, gm_paface_edgepic, gm_paface_facemodel, gm_paface_meshmodel, gm_paface_surfacemodel,
     nullptr, DxfRoute::Face},
    {GM_RINGSECTOR_CENTRE, gm_ringsectorface_edgepic, gm_ringsectorface_facemodel, gm_ringsectorface_meshmodel,
     gm_ringsectorface_surfacemodel, nullptr, DxfRoute::Face},
    {GM_BOX_CENTRE, gm_box_edgepic, gm_box_facemodel, gm_box_meshmodel, gm_box_surfacemodel, gm_box_scale,
     DxfRoute::Face},
    {GM_CREDUCTION_CENTRE1, gm_creduction_edgepic, gm_creduction_facemodel, gm_creduction_meshmodel,
     gm_creduction_surfacemodel, nullptr, DxfRoute::MeshOpenRings},
    {GM_CDUCT_CENTRE, gm_cduct_edgepic, gm_cduct_facemodel, gm_cduct_meshmodel, gm_cduct_surfacemodel, gm_cduct_scale,
     DxfRoute::MeshOpenRings},
    {GM_ELBOW_CORNER, gm_elbow_edgepic, gm_elbow_facemodel, gm_elbow_meshmodel, gm_elbow_surfacemodel, nullptr,
     DxfRoute::MeshOpenRings},
    {GM_RCREDUCTION_ROUND, gm_rcreduction_edgepic, gm_rcreduction_facemodel, gm_rcreduction_meshmodel,
     gm_rcreduction_surfacemodel, nullptr, DxfRoute::Mesh},
    {GM_BALLSEGMENT_BASE, gm_ballsegment_edgepic, gm_ballsegment_facemodel, gm_ballsegment_meshmodel,
     gm_ballsegment_surfacemodel, nullptr, DxfRoute::MeshOpenRings},
    {GM_BALL_CENTRE, gm_ball_edgepic, gm_ball_facemodel, gm_ball_meshmodel, gm_ball_surfacemodel, nullptr,
     DxfRoute::MeshOpenRings},
    {GM_TORUS_CENTRE, gm_torus_edgepic, gm_torus_facemodel, gm_torus_meshmodel, gm_torus_surfacemodel, nullptr,
     DxfRoute::MeshOpenRings},
    {GM_SKIN, gm_skin_edgepic, gm_skin_facemodel, gm_skin_meshmodel, gm_skin_surfacemodel, nullptr, DxfRoute::Mesh},
    {GM_NUT_MIDDLE, gm_nut_edgepic, gm_nut_facemodel, gm_nut_meshmodel, gm_nut_surfacemodel, nullptr,
     DxfRoute::Face},
    {GM_CCCOLLAR_DUCTPOINT, gm_cc_collar_edgepic, gm_cc_collar_facemodel, gm_cc_collar_meshmodel,
     gm_cc_collar_surfacemodel, nullptr, DxfRoute::MeshOpenRings},
    {GM_CPCOLLAR_PLANEPOINT, gm_cp_collar_edgepic, gm_cp_collar_facemodel, gm_cp_collar_meshmodel,
     gm_cp_collar_surfacemodel, nullptr, DxfRoute::MeshOpenRings},
};

}  // namespace

// The row belongs to a constant table that lives as long as the program, so callers may keep the
// pointer and must not free it.
const ShapeKind* FindShape(int16_t type) {
    // Turns away codes that cannot be heads before the table is searched, which saves a scan for
    // each such node. A new row is only reached when its head lies between these two codes;
    // otherwise the bounds have to move with it. The first match wins, so a head may occur in one
    // row only.
    if (type < GM_PFACE_FIRST || type > GM_SKIN) return nullptr;
    for (const ShapeKind& kind : kShapes)
        if (kind.head == type) return &kind;
    // A code inside the bounds need not be a head. Callers take null as the sign to step over this
    // one node.
    return nullptr;
}

}  // namespace sorvel
