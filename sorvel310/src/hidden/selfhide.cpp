// The self-hiding driver: every object of a model (each run of plain nodes and each shape) gets
// its edges and hiding faces in eye coordinates, and each object's edges are then hidden by the
// faces of the other objects (the shape generators have already left out its own hidden edges).
#include <cmath>

#include "hidden/hidecontext.h"

namespace sorvel {

namespace {

// The object numbers a marker names.
void MarkerNumbers(const gm_node& marker, int16_t* n1, int16_t* n2) {
    // The 0.1 added before rounding down absorbs small storage errors: 2.95 gives 3 and 3.0 stays
    // 3. A marker whose first value is zero, as the driver below writes it, takes both numbers
    // from its attribute.
    if (marker.data.d[0] > 0.5) {
        *n1 = static_cast<int16_t>(std::floor(marker.data.d[0] + 0.1));
        *n2 = static_cast<int16_t>(std::floor(marker.data.d[1] + 0.1));
    } else {
        *n1 = *n2 = marker.attr;
    }
}

}  // namespace

// A shape's own edges hidden against its own hiding faces, as its eye sees them: hidden pieces get
// pen 98 when hiddenWanted, else they are dropped; the result is appended to edges and lines is
// emptied.
void HideByOwnFaces(gm_model* lines, const gm_model* faces, const gm_eyeinfo* eye, bool hiddenWanted, gm_model* edges) {
    // The faces are const and preparing a shadow writes into it, so the work is done on a local
    // copy, which has to be reset before returning.
    gm_model shadow{nullptr, 0, 0};
    gm_shadow_copy(&shadow, faces, 1, nullptr);
    gm_edgepic_hide_init_shadow(&shadow, eye);
    gm_hideoptions options;
    gm_edgepic_hide_get_default_options(&options);
    // Unwanted pieces are not dropped by the engine itself. They get the auxiliary pen here, and
    // that pen is what the removal after the hiding finds them by.
    options.pen = hiddenWanted ? GM_PEN_HIDDEN : GM_PEN_AUX;
    options.gap = 0;
    options.minlength = 100 * g_tol.distance;
    gm_hidecontext* ctx = gm_edgepic_hide_init(lines, eye, &options);
    // Without a context the lines are left as they were and still reach edges, only unhidden.
    if (ctx) {
        gm_edgepic_hide_cmp(ctx, &shadow);
        gm_edgepic_hide_get_result(ctx, lines);
    }
    if (!hiddenWanted) gm_edgepic_remove_lines(lines, GM_PEN_AUX);
    gm_model_append_model(edges, lines);
    gm_model_reset(&shadow);
    gm_model_reset(lines);
}

// Cuts the edge model at its object markers, gathers one object at a time in temp, hides it and
// appends it to out. Both working models are expected in eye coordinates when the eye does not
// look straight down, since the results are then carried back through the eye's system.
void HideObjects(gm_model* edgeWork, gm_model* faceWork, gm_model* out, const gm_eyeinfo* eye, int16_t objectCode,
                 int16_t penWord, int32_t segments) {
    const bool transformed = !StraightDown(eye);
    // With no faces nothing can be hidden. The edges go through a copy so that the transform
    // touches neither edgeWork nor what out already holds.
    if (faceWork->count == 0) {
        gm_model copy{nullptr, 0, 0};
        gm_model_append_model(&copy, edgeWork);
        if (transformed) gm_model_trans_from_cs(&copy, &eye->cs);
        gm_model_append_model(out, &copy);
        gm_model_reset(&copy);
        return;
    }
    // The coordinates are already those of the eye, so the default eye is the right one here.
    // Faces are prepared once, in place, and then serve every object.
    gm_edgepic_hide_init_shadow(faceWork, &DefaultEye());
    gm_hideoptions options;
    // A positive objectCode starts with hidden pieces being dropped; finishObject switches the pen
    // later.
    options.pen = objectCode < 1 ? penWord : int16_t(GM_PEN_AUX);
    options.segments = static_cast<int16_t>(segments);
    options.gap = 0.0;
    options.minlength = 100 * g_tol.distance;

    gm_model temp{nullptr, 0, 0};
    int32_t processed = 0;
    auto finishObject = [&](int16_t n1, int16_t n2) {
        if (n1 != 0) {
            // The count starts at 0 and the pen is not switched back. With objectCode 2 the first
            // two objects lose their hidden pieces, and from the third on these are kept with pen
            // 98.
            if (objectCode > 0 && processed == objectCode) options.pen = GM_PEN_HIDDEN;
            // The object's own numbers are excluded, so its edges are not compared with its own
            // faces, on which they lie.
            gm_hidecontext* ctx = HideInit(&temp, &DefaultEye(), &options, n1, n2);
            if (ctx) {
                gm_edgepic_hide_cmp(ctx, faceWork);
                gm_edgepic_hide_get_result(ctx, &temp);
            }
            if (options.pen == GM_PEN_AUX) gm_edgepic_remove_lines(&temp, GM_PEN_AUX);
        }
        // Only this object is transformed, before it joins out; transforming out instead would
        // move the earlier objects again.
        if (transformed) gm_model_trans_from_cs(&temp, &eye->cs);
        gm_model_append_model(out, &temp);
        gm_model_reset(&temp);
        ++processed;
    };
    const gm_node* nodes = edgeWork->nodes;
    int32_t i = 0;
    while (i < edgeWork->count && nodes[i].type != GM_OBJECT_MARKER) gm_model_append_node(&temp, &nodes[i++]);
    // Nodes ahead of the first marker stay in temp and so become part of the first object.
    bool anyObject = false;
    while (i < edgeWork->count) {
        int16_t n1, n2;
        MarkerNumbers(nodes[i++], &n1, &n2);
        while (i < edgeWork->count && nodes[i].type != GM_OBJECT_MARKER) gm_model_append_node(&temp, &nodes[i++]);
        finishObject(n1, n2);
        anyObject = true;
    }
    // A model without markers goes out as one unhidden object, because number 0 skips the hiding
    // step.
    if (!anyObject && temp.count > 0) finishObject(0, 0);
    gm_model_reset(&temp);
}

}  // namespace sorvel

using namespace sorvel;

// Sorts the model into numbered objects in two working models, edges and faces, then lets
// HideObjects hide them against each other. Either output may be null.
SORVEL_API int32_t gm_model_create_selfhided_edgepic_and_shadow(const gm_model* m, const gm_eyeinfo* eye,
                                                                gm_model* edges, gm_model* shadow,
                                                                int32_t options, int16_t penword) {
    if (m->count <= 0) return 0;
    int32_t segments = OptionSegments(options);
    int16_t mask = OptionFilterMask(options);
    int16_t objectCode = 0;
    // A negative pen word is an object count for HideObjects: -2 becomes objectCode 2 with the
    // auxiliary pen.
    if (penword < 0) {
        objectCode = static_cast<int16_t>(-penword);
        penword = GM_PEN_AUX;
    }
    gm_model edgeWork, faceWork, copy{nullptr, 0, 0};
    gm_model_init(&edgeWork);
    gm_model_init(&faceWork);
    // The number is raised before each use, so objects start at 1; 0 would mean no object to
    // HideObjects.
    gm_node marker = MakeNode(GM_OBJECT_MARKER, 0, gm_point{0, 0, 0});
    const bool transformed = !StraightDown(eye);
    const gm_model* src = m;
    GenArgs args = OptionArgs(options);
    args.eye = eye;
    // The source is const, so it is a copy that goes into the eye's system. The generators then
    // see the default eye, while the caller's eye is kept for the way back.
    if (transformed) {
        gm_model_init(&copy);
        gm_model_append_model(&copy, m);
        gm_model_trans_to_cs(&copy, &eye->cs);
        src = &copy;
        args.eye = &DefaultEye();
    }
    args.edges = &edgeWork;
    args.shadow = &faceWork;
    args.selfHide = true;

    int32_t i = 0;
    while (i < src->count) {
        const gm_node& n = src->nodes[i];
        // A whole run of plain nodes is one object. It gets a marker among the edges only, as it
        // has no faces to hide others with.
        if (n.type >= kPlainFirst && n.type <= kPlainLast) {
            ++marker.attr;
            gm_model_append_node(&edgeWork, &marker);
            while (i < src->count && src->nodes[i].type >= kPlainFirst && src->nodes[i].type <= kPlainLast)
                gm_model_append_node(&edgeWork, &src->nodes[i++]);
            continue;
        }
        if (n.type == GM_FILTER) {
            i = SkipFilter(src, i, 2, mask);
            continue;
        }
        // A mode node sets the pen for the shapes after it and cancels an object count.
        // HideObjects gets the values as they stand after the loop, so the last valid mode node
        // decides for the pass between objects. Attributes outside 0 to 2 change nothing.
        if (n.type == GM_SELFHIDE_MODE) {
            if (n.attr >= 0 && n.attr <= 2) {
                if (n.attr == 0) {
                    penword = GM_PEN_AUX;
                } else if (n.attr == 1) {
                    penword = GM_PEN_HIDDEN;
                } else {
                    gm_vector direction = NodePoint(n);
                    penword = gm_unitvector_angle(&direction, &eye->view) < g_tol.angle ? GM_PEN_HIDDEN : GM_PEN_AUX;
                }
                objectCode = 0;
            }
            ++i;
            continue;
        }
        const ShapeKind* shape = FindShape(n.type);
        if (!shape) {
            ++i;
            continue;
        }
        // The same number goes into both models; this is what ties a shape's edges to its faces
        // when HideObjects excludes them.
        ++marker.attr;
        gm_model_append_node(&edgeWork, &marker);
        gm_model_append_node(&faceWork, &marker);
        args.penWord = penword;
        shape->edges(src, &i, args);
    }

    // The hiding faces go out in world coordinates, without the object markers. (The model
    // transforms leave face nodes alone, so the faces' own copy carries them back.)
    if (shadow && faceWork.count > 0) gm_shadow_copy(shadow, &faceWork, 1, transformed ? &eye->cs : nullptr);
    // This comes after the faces have been copied out, because HideObjects prepares faceWork in
    // place.
    if (edges) HideObjects(&edgeWork, &faceWork, edges, eye, objectCode, penword, segments);
    gm_model_release(&edgeWork);
    gm_model_release(&faceWork);
    if (transformed) gm_model_release(&copy);
    return 0;
}

SORVEL_API int32_t gm_model_create_selfhided_edgepic(const gm_model* m, const gm_eyeinfo* eye, gm_model* edges,
                                                     int32_t options, int16_t penword) {
    return gm_model_create_selfhided_edgepic_and_shadow(m, eye, edges, nullptr, options, penword);
}
