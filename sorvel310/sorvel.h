// Sorvel310, the geometry engine: engine services, models of 28-byte nodes, text and attribute
// nodes; with the arithmetic (sorvel_geometry.h) and the plane geometry (sorvel_polygons.h).
// Results are 32-bit codes: 0 success, -1 invalid or degenerate input or nothing found, -2 a model
// that cannot grow (out of memory), or the computed value.
#pragma once

#include "sorvel_geometry.h"
#include "sorvel_models.h"
#include "sorvel_polygons.h"
#include "sorvel_types.h"

// ---- engine services -------------------------------------------------------------------------
// While the warning mode is not 0 (1 after loading) engine failures such as "Out of memory" are
// shown in a message box. Returns the mode set.
SORVEL_API int16_t gm_warningmode_set(int16_t mode);
// The four tolerances (distance, angle, plane side, polygon); the rest of the record is zeroed.
SORVEL_API void gm_tolerances_get(gm_tolerances* out);
// Takes the four tolerances for the whole process and derives their squares, cosine and sine.
SORVEL_API void gm_tolerances_set(const gm_tolerances* in);
// Version handshake: 2005040 for a caller version in 2003100..2005040, else -2005040.
SORVEL_API int32_t sorvel310_version_nmb(int32_t version);
// A literal point or vector in the calling thread's ring of 100 slots; valid for the next 99 calls.
SORVEL_API gm_point* gm_point_t(double x, double y, double z);
SORVEL_API gm_vector* gm_vector_t(double x, double y, double z);
// Shows "nModel=%d" with the count of live models in an information box.
SORVEL_API void gm_debug_show_allocation_info(HWND owner);

// ---- models ------------------------------------------------------------------------------------
SORVEL_API void gm_node_init(gm_node* node, int16_t type, int16_t attr, double x, double y, double z);
SORVEL_API int32_t gm_model_init(gm_model* m);     // empty; counted as live; 0
SORVEL_API int32_t gm_model_release(gm_model* m);  // frees the nodes; counted off; 0
// Frees the nodes of a model that stays in use (not counted off).
SORVEL_API void gm_model_reset(gm_model* m);
// The same function; it also frees a float model (passed as a gm_model: the fields are the same).
SORVEL_API void gm_floatmodel_release(gm_model* m);
// Room for n more nodes: 0 (also for n <= 0), or -2 when memory runs out (the model keeps its nodes).
SORVEL_API int32_t gm_model_prealloc(gm_model* m, int32_t n);
// Appends a copy of the node (growing by 10 nodes when full): 0, or -2 (the model keeps its nodes).
SORVEL_API int32_t gm_model_append_node(gm_model* m, const gm_node* node);
// Appends copies of all nodes of src (which may be dst itself): 0, or -2 (dst keeps its nodes).
SORVEL_API int32_t gm_model_append_model(gm_model* dst, const gm_model* src);
// Copies node index out: 0, or -1 with out zero-filled for an index outside 0..count-1.
SORVEL_API int32_t gm_model_get_node(const gm_model* m, int32_t index, gm_node* out);
SORVEL_API gm_node* gm_model_firstnodeptr(gm_model* m);  // the node array, null when empty

// ---- text and attribute nodes (16-bit fields keep the low 16 bits of what they are given) --------
// 1031 position, 1032 direction, 1033 the first 20 characters of the text. Always 0.
SORVEL_API int32_t gm_text(gm_model* m, const gm_point* position, const gm_vector* direction, int16_t attr1,
                           int16_t attr2, const char* text);
// 1041 .. 1045 and the text in 1046 pieces of 20 characters; nothing for an empty text. Always 0.
SORVEL_API int32_t gm_textline(gm_model* m, const gm_point* position, const gm_vector* direction,
                               const gm_vector* normal, double width, double height, const char* text,
                               int16_t attr1, int16_t attr2, int16_t attr3, const char* font, int32_t style1,
                               int32_t style2, int32_t style3);
SORVEL_API int32_t gm_surface_color_rgb(gm_model* m, int16_t attr, int32_t red, int32_t green, int32_t blue);
SORVEL_API int32_t gm_texture_info(gm_model* m, int32_t byte1, int32_t byte2, int32_t v1, int32_t v2, int32_t v3);
SORVEL_API int32_t gm_material_prop(gm_model* m, int16_t attr, int32_t v1, int32_t v2, int32_t v3, int32_t v4,
                                    int32_t v5, int32_t v6);
SORVEL_API int32_t gm_filter(gm_model* m, int16_t bits);
SORVEL_API int32_t gm_selfhide_mode(gm_model* m, int16_t mode, const gm_vector* direction);
SORVEL_API int32_t gm_snap_point(gm_model* m, int16_t type, const gm_point* p);
SORVEL_API int32_t gm_connection_point(gm_model* m, int16_t id, const gm_point* p1, const gm_point* p2,
                                       const gm_point* p3, int16_t attr, double v1, double v2, double v3);
// The first node of the type: 0 and its point, or -1.
SORVEL_API int32_t gm_snap_point_get(const gm_model* m, int16_t type, gm_point* out);
// The connection point of that identifier: 0, or -1 when missing (outputs may be null).
SORVEL_API int32_t gm_connection_point_get(const gm_model* m, int16_t id, gm_point* p1, gm_point* p2, gm_point* p3,
                                           int16_t* attr, double* v1, double* v2, double* v3);
