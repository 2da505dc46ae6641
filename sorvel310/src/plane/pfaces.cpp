// Builders of plane polygon faces: 2001 the first vertex, 2002 each middle vertex, 2003 the last,
// each with the pen of the edge that starts at it (the last edge closes the outline).
#include "core/sorvel_internal.h"

using namespace sorvel;

SORVEL_API int32_t gm_pface_startpoint(gm_model* m, const gm_point* p, int16_t pen) {
    AppendPoint(m, GM_PFACE_FIRST, pen, p);
    return 0;
}

SORVEL_API int32_t gm_pface_midpoint(gm_model* m, const gm_point* p, int16_t pen) {
    AppendPoint(m, GM_PFACE_NEXT, pen, p);
    return 0;
}

SORVEL_API int32_t gm_pface_endpoint(gm_model* m, const gm_point* p, int16_t pen) {
    AppendPoint(m, GM_PFACE_LAST, pen, p);
    return 0;
}

SORVEL_API int32_t gm_pface_3(gm_model* m, const gm_point* p1, int16_t pen1, const gm_point* p2, int16_t pen2,
                              const gm_point* p3, int16_t pen3) {
    gm_pface_startpoint(m, p1, pen1);
    gm_pface_midpoint(m, p2, pen2);
    return gm_pface_endpoint(m, p3, pen3);
}

SORVEL_API int32_t gm_pface_4(gm_model* m, const gm_point* p1, int16_t pen1, const gm_point* p2, int16_t pen2,
                              const gm_point* p3, int16_t pen3, const gm_point* p4, int16_t pen4) {
    gm_pface_startpoint(m, p1, pen1);
    gm_pface_midpoint(m, p2, pen2);
    gm_pface_midpoint(m, p3, pen3);
    return gm_pface_endpoint(m, p4, pen4);
}
