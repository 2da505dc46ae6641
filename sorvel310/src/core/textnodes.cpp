// Builders of the text, text-line and attribute nodes that ride along with a model's geometry
// (colour, texture, material, filter, self-hiding mode, snap and connection points), and the two
// readers of snap and connection points.
#include <cstring>

#include "core/sorvel_internal.h"

using namespace sorvel;

namespace {

constexpr int kTextPiece = 20;  // characters of text per 1033 or 1046 node
constexpr int kFontName = 22;   // characters of the font name in the 1045 node

// The node is zeroed first, so a text shorter than the payload is followed by zero bytes. No
// terminator is added: a piece that fills its limit ends without one. The copy itself checks
// nothing, so length must already be bounded, which callers do with BoundedLength or the piece
// size.
gm_node TextNode(int16_t type, int16_t attr, const char* text, int length) {
    gm_node n;
    std::memset(&n, 0, sizeof n);
    n.type = type;
    n.attr = attr;
    std::memcpy(n.data.text, text, length);
    return n;
}

gm_node ValueNode(int16_t type, int16_t attr, double a, double b, double c) {
    return MakeNode(type, attr, gm_point{a, b, c});
}

// The limit is tested before the character is read, so a text without a terminator is not read
// past limit characters. A null text counts as empty.
int BoundedLength(const char* text, int limit) {
    int n = 0;
    if (!text) return 0;
    while (n < limit && text[n]) ++n;
    return n;
}

}  // namespace

SORVEL_API int32_t gm_text(gm_model* m, const gm_point* position, const gm_vector* direction, int16_t attr1,
                           int16_t attr2, const char* text) {
    gm_model_prealloc(m, 3);
    AppendPoint(m, GM_TEXT_POSITION, attr1, position);
    AppendPoint(m, GM_TEXT_DIRECTION, attr2, direction);
    // One node holds the whole string, so anything after the 20th character is cut; gm_textline
    // spreads longer texts over several nodes.
    gm_node node = TextNode(GM_TEXT_STRING, 0, text, BoundedLength(text, kTextPiece));
    gm_model_append_node(m, &node);
    return 0;
}

SORVEL_API int32_t gm_textline(gm_model* m, const gm_point* position, const gm_vector* direction,
                               const gm_vector* normal, double width, double height, const char* text,
                               int16_t attr1, int16_t attr2, int16_t attr3, const char* font, int32_t style1,
                               int32_t style2, int32_t style3) {
    // The length is a 16-bit count: a text line holds at most 32767 characters.
    int16_t length = static_cast<int16_t>(BoundedLength(text, 32767));
    // An empty or null text adds no nodes at all and still counts as success.
    if (length < 1) return 0;
    gm_model_prealloc(m, 6);
    AppendPoint(m, GM_TEXTLINE_POSITION, attr1, position);
    // Work on a copy, since the length is changed below and direction belongs to the caller.
    gm_vector baseline = *direction;
    // The baseline is at least half the height long: with height 10, a width of 4 becomes 5, while
    // a width of 8 stays 8.
    gm_vector_set_len(&baseline, width < height / 2 ? height / 2 : width);
    AppendPoint(m, GM_TEXTLINE_BASE, attr2, &baseline);
    const gm_vector zAxis{0, 0, 1};
    gm_vector up;
    // The up vector is perpendicular to the normal and the baseline; without a normal the text is
    // taken to lie in a plane of constant z. Its raw length does not matter because the next call
    // sets it to height.
    gm_vector_crossproduct(normal ? normal : &zAxis, direction, &up);
    gm_vector_set_len(&up, height);
    AppendPoint(m, GM_TEXTLINE_UP, attr3, &up);
    // Only the low byte of each style survives, so 259 is stored as 3 and -1 as 255.
    gm_node styles = ValueNode(GM_TEXTLINE_STYLE, 0, style1 & 0xFF, style2 & 0xFF, style3 & 0xFF);
    gm_model_append_node(m, &styles);
    gm_node fontNode = TextNode(GM_TEXTLINE_FONT, 0, font, BoundedLength(font, kFontName));
    gm_model_append_node(m, &fontNode);
    // Rounds up so that a partial piece gets its own node: 45 characters give (45 + 19) / 20 = 3
    // pieces of 20, 20 and 5.
    int pieces = (length + kTextPiece - 1) / kTextPiece;
    for (int i = 0; i < pieces; ++i) {
        int start = i * kTextPiece;
        // The first piece carries the number of pieces in its attribute and the later ones carry
        // 0, so a reader can tell from the first how many to join. The limit of 32767 characters
        // gives 1639 pieces, which fits the 16 bits.
        gm_node piece = TextNode(GM_TEXTLINE_TEXT, static_cast<int16_t>(i == 0 ? pieces : 0), text + start,
                                 std::min(kTextPiece, length - start));
        gm_model_append_node(m, &piece);
    }
    return 0;
}

SORVEL_API int32_t gm_surface_color_rgb(gm_model* m, int16_t attr, int32_t red, int32_t green, int32_t blue) {
    // Each component is narrowed to 16 bits and then stored as a double, so a reader must take it
    // from data.d.
    gm_node n = ValueNode(GM_SURFACE_COLOR, attr, static_cast<int16_t>(red), static_cast<int16_t>(green),
                          static_cast<int16_t>(blue));
    return gm_model_append_node(m, &n);
}

SORVEL_API int32_t gm_texture_info(gm_model* m, int32_t byte1, int32_t byte2, int32_t v1, int32_t v2, int32_t v3) {
    // The two bytes share the attribute, byte1 low and byte2 high: 0x12 and 0x34 give 0x3412. A
    // byte2 of 0x80 or more makes the attribute negative, so mask it when unpacking.
    int16_t attr = static_cast<int16_t>((byte1 & 0xFF) | ((byte2 & 0xFF) << 8));
    gm_node n =
        ValueNode(GM_TEXTURE, attr, static_cast<int16_t>(v1), static_cast<int16_t>(v2), static_cast<int16_t>(v3));
    return gm_model_append_node(m, &n);
}

SORVEL_API int32_t gm_material_prop(gm_model* m, int16_t attr, int32_t v1, int32_t v2, int32_t v3, int32_t v4,
                                    int32_t v5, int32_t v6) {
    gm_node n;
    std::memset(&n, 0, sizeof n);
    n.type = GM_MATERIAL;
    n.attr = attr;
    const int32_t values[6] = {v1, v2, v3, v4, v5, v6};
    // Unlike the other value nodes, this payload holds six integers, so it must be read through
    // data.i and not as doubles.
    std::memcpy(n.data.i, values, sizeof values);
    return gm_model_append_node(m, &n);
}

SORVEL_API int32_t gm_filter(gm_model* m, int16_t bits) {
    // The filter bits travel in the attribute; the payload is left at zero.
    gm_node n = ValueNode(GM_FILTER, bits, 0, 0, 0);
    return gm_model_append_node(m, &n);
}

SORVEL_API int32_t gm_selfhide_mode(gm_model* m, int16_t mode, const gm_vector* direction) {
    // Without a direction the node looks down the z axis. A given direction is normalised into the
    // local copy, leaving the caller's vector as it was.
    gm_vector unit{0, 0, -1};
    if (direction) gm_vector_normalcopy(&unit, direction);
    return AppendPoint(m, GM_SELFHIDE_MODE, mode, &unit);
}

SORVEL_API int32_t gm_snap_point(gm_model* m, int16_t type, const gm_point* p) {
    return AppendPoint(m, type, 0, p);
}

SORVEL_API int32_t gm_connection_point(gm_model* m, int16_t id, const gm_point* p1, const gm_point* p2,
                                       const gm_point* p3, int16_t attr, double v1, double v2, double v3) {
    // The order of these four nodes is a contract: gm_connection_point_get searches for the first
    // by id and takes the others by position.
    gm_model_prealloc(m, 4);
    AppendPoint(m, GM_CONNECTION_POINT, id, p1);
    AppendPoint(m, GM_CONNECTION_DIR1, 0, p2);
    AppendPoint(m, GM_CONNECTION_DIR2, 0, p3);
    gm_node values = ValueNode(GM_CONNECTION_VALUES, attr, v1, v2, v3);
    return gm_model_append_node(m, &values);
}

SORVEL_API int32_t gm_snap_point_get(const gm_model* m, int16_t type, gm_point* out) {
    // The first node of the type in model order wins, so later ones of the same type are not
    // reachable here. The output is written only on success.
    for (int32_t i = 0; i < m->count; ++i)
        if (m->nodes[i].type == type) {
            *out = NodePoint(m->nodes[i]);
            return 0;
        }
    return GM_ERR_INPUT;
}

// Outputs already written stay written when a node is missing.
SORVEL_API int32_t gm_connection_point_get(const gm_model* m, int16_t id, gm_point* p1, gm_point* p2, gm_point* p3,
                                           int16_t* attr, double* v1, double* v2, double* v3) {
    // Type and id must both match; with duplicate ids the first one is used.
    int32_t i = 0;
    while (i < m->count && !(m->nodes[i].type == GM_CONNECTION_POINT && m->nodes[i].attr == id)) ++i;
    if (i >= m->count) return GM_ERR_INPUT;
    gm_point* outs[3] = {p1, p2, p3};
    // The points are taken by position from the matched node onwards. A null output skips the copy
    // but still steps over its node.
    for (int k = 0; k < 3; ++k, ++i) {
        if (i >= m->count) return GM_ERR_INPUT;
        if (outs[k]) *outs[k] = NodePoint(m->nodes[i]);
    }
    // After the loop i stands on the fourth node. The values are optional: when that node is of
    // another type or the model ends, the outputs become zero and the call still succeeds.
    bool hasValues = i < m->count && m->nodes[i].type == GM_CONNECTION_VALUES;
    if (attr) *attr = hasValues ? m->nodes[i].attr : 0;
    if (v1) *v1 = hasValues ? m->nodes[i].data.d[0] : 0.0;
    if (v2) *v2 = hasValues ? m->nodes[i].data.d[1] : 0.0;
    if (v3) *v3 = hasValues ? m->nodes[i].data.d[2] : 0.0;
    return 0;
}
