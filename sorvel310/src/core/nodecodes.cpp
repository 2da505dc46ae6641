// The vocabulary of node codes that every whole-model operation shares: which codes hold points
// and which vectors, the converters' option word and filter sections, and the default eye.
#include "models/shapes.h"

namespace sorvel {

namespace {

// The single codes of shape runs that hold a point or a vector (ranges are tested apart).
constexpr int16_t kShapePoints[] = {
    GM_CFACE_CENTRE,       GM_SECTOR_CENTRE,      GM_SECTOR_START,        GM_SECTOR_END,
    GM_SEGMENT_CENTRE,     GM_SEGMENT_START,      GM_SEGMENT_END,         GM_ARCFACE_CENTRE,
    GM_ARCFACE_START,      GM_ARCFACE_END,        GM_RINGSECTOR_CENTRE,   GM_RINGSECTOR_START,
    GM_RINGSECTOR_END,     GM_BOX_CENTRE,         GM_CREDUCTION_CENTRE1,  GM_CREDUCTION_CENTRE2,
    GM_CDUCT_CENTRE,       GM_CCCOLLAR_DUCTPOINT, GM_CCCOLLAR_END,        GM_ELBOW_CORNER,
    GM_RCREDUCTION_ROUND,  GM_RCREDUCTION_RECT,   GM_CPCOLLAR_PLANEPOINT, GM_CPCOLLAR_END,
    GM_BALLSEGMENT_BASE,   GM_BALL_CENTRE,        GM_TORUS_CENTRE,        GM_NUT_MIDDLE,
};
constexpr int16_t kShapeVectors[] = {
    GM_TEXT_DIRECTION,     GM_TEXTLINE_BASE,      GM_TEXTLINE_UP,        GM_CONNECTION_DIR1,
    GM_CONNECTION_DIR2,    GM_PFACE_NORMAL,       GM_CFACE_NORMAL,       GM_SECTOR_AXIS,
    GM_SEGMENT_AXIS,       GM_ARCFACE_NORMAL,     GM_RINGSECTOR_AXIS,    GM_BOX_XAXIS,
    GM_BOX_ZAXIS,          GM_CREDUCTION_NORMAL1, GM_CREDUCTION_NORMAL2, GM_CDUCT_AXIS,
    GM_CCCOLLAR_DUCTAXIS,  GM_CCCOLLAR_AXIS,      GM_ELBOW_LEG1,         GM_ELBOW_LEG2,
    GM_RCREDUCTION_AXIS,   GM_RCREDUCTION_NORMAL, GM_RCREDUCTION_SIDE,   GM_CPCOLLAR_NORMAL,
    GM_BALLSEGMENT_AXIS,   GM_BALLSEGMENT_REFERENCE, GM_TORUS_AXIS,      GM_NUT_CORNER,
    GM_NUT_AXIS,           GM_SELFHIDE_MODE,      GM_SURFACE_VECTOR,
};

template <size_t N>
bool Holds(const int16_t (&codes)[N], int16_t t) {
    return std::find(codes, codes + N, t) != codes + N;
}

}  // namespace

bool IsPointCode(int16_t t) {
    return t == GM_SPLIT_POINT || (t >= GM_POLYLINE_FIRST && t <= GM_POLYLINE_LAST) || t == GM_TEXT_POSITION ||
           t == GM_TEXTLINE_POSITION || (t >= GM_CALLER_POINT_FIRST && t <= GM_CALLER_POINT_LAST) ||
           t == GM_CONNECTION_POINT || (t >= GM_PFACE_FIRST && t <= GM_PFACE_LAST) ||
           (t >= GM_PAFACE_FIRST && t <= GM_PAFACE_LAST) || (t >= GM_MESH_FIRST && t <= GM_MESH_LAST) ||
           t == GM_SURFACE_POINT || Holds(kShapePoints, t);
}

bool IsVectorCode(int16_t t) {
    return (t >= GM_CALLER_VECTOR_FIRST && t <= GM_CALLER_VECTOR_LAST) || Holds(kShapeVectors, t);
}

int32_t OptionSegments(int32_t options) {
    if (options & 0x20) return 64;
    if (options & 0x10) return 48;
    if (options & 0x08) return 32;
    if (options & 0x04) return 24;
    return 16;
}

// A section starts at a 1995 node with the exclusion or the mask bit and runs to the next 1995
// node that starts none; that node is skipped with it.
int32_t SkipFilter(const gm_model* m, int32_t index, int16_t exclusionBit, int16_t maskBit) {
    auto starts = [&](const gm_node& n) { return (n.attr & (exclusionBit | maskBit)) != 0; };
    if (!starts(m->nodes[index])) return index + 1;
    int32_t j = index + 1;
    while (j < m->count && !(m->nodes[j].type == GM_FILTER && !starts(m->nodes[j]))) ++j;
    return std::min(j + 1, m->count);
}

const gm_eyeinfo& DefaultEye() {
    static const gm_eyeinfo eye = [] {
        gm_eyeinfo e;
        const gm_vector view{0, 0, -1}, up{0, 1, 0};
        gm_eyeinfo_init(&e, &view, &up);
        return e;
    }();
    return eye;
}

}  // namespace sorvel
