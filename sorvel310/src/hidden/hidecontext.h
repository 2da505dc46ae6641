// The hidden-line context that the files of the hidden-line engine share: a working copy of the
// edge picture in eye coordinates with its box, the options in use and the comparison state.
#pragma once

#include "models/shapes.h"

struct gm_hidecontext {
    int32_t state;          // 0 nothing hidden, 1 some pieces hidden, 2 nothing visible left
    int32_t untransformed;  // looking straight down: nothing was transformed
    gm_cs cs;               // the eye system
    gm_model pic;           // the working picture
    gm_point lower, upper;  // box of its line points
    int16_t pen;            // pen of hidden pieces
    int16_t excluded1;      // object numbers whose faces are not compared (0 = none)
    int16_t excluded2;
    double gap;
    double minlength;
    double minlength2;
    int16_t segments;
    double step;
};

namespace sorvel {

// Pens that are never compared: already hidden, auxiliary or exempt.
inline bool ExemptPen(const gm_hidecontext* ctx, int16_t pen) {
    return pen == ctx->pen || pen == GM_PEN_AUX || pen == GM_PEN_NOHIDE ||
           (pen == GM_PEN_HIDDEN && ctx->excluded1 != 0);
}
// A pen of hidden pieces (the context's or 99).
inline bool HiddenPen(const gm_hidecontext* ctx, int16_t pen) {
    return pen == ctx->pen || pen == GM_PEN_AUX;
}
// The internal pen of a curve whose polygon is partly hidden; never left in a result.
constexpr int16_t kPartlyHiddenCurve = -97;

// Compares one hiding face (its 501 node at face) of vertexCount outline vertices with the
// working picture; updates the context's state.
void CompareFace(gm_hidecontext* ctx, const gm_node* face, int32_t vertexCount);
// Replaces every curve of pen -97 and its chain of type-99 points by the visible and hidden runs
// of the chain, as ellipses; drops the chains of the other curves. Works on a node list.
void RebuildCurves(const gm_hidecontext* ctx, const gm_node* nodes, int32_t count, gm_model* out);

}  // namespace sorvel
