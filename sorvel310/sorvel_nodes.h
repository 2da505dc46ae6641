// The node type codes of Sorvel310's models, the pens with a fixed meaning and the engine's
// result codes. The codes are the stored and exchanged node layout: every caller that builds or
// reads models directly uses these names, never the bare numbers.
#pragma once

#include <cstdint>

// Result codes of the engine's functions (a function may also return a computed value >= 0).
constexpr int32_t GM_OK = 0;
constexpr int32_t GM_ERR_INPUT = -1;     // invalid or degenerate input, a cut-off run, or nothing found
constexpr int32_t GM_ERR_MEMORY = -2;    // a model or record that cannot grow (out of memory)
constexpr int32_t GM_ERR_FACESIZE = -9;  // a face of more vertices than the plane routines hold

// Pens with a fixed meaning throughout the engine and its callers.
constexpr int16_t GM_PEN_NONE = 0;       // no pen: end vertices and nodes that carry no line
constexpr int16_t GM_PEN_NOHIDE = 95;    // never hidden or cut by hidden-line removal
constexpr int16_t GM_PEN_INNER = 96;     // inner edge between the cells of a tessellated surface
constexpr int16_t GM_PEN_CENTRE = 97;    // centre lines: hidden pieces are dropped (get 99)
constexpr int16_t GM_PEN_HIDDEN = 98;    // hidden pieces and hidden edges; erased by callers before drawing
constexpr int16_t GM_PEN_AUX = 99;       // auxiliary edge, part of the geometry but never drawn

// Node type codes (gm_nodetype, the type field of a node). A shape is a run of nodes whose head
// carries the shape's first code.
using gm_nodetype = int16_t;

// ---- edge pictures and hidden-line internals
constexpr gm_nodetype GM_OBJECT_MARKER = 98;  // object separator in generated edge and shadow models
constexpr gm_nodetype GM_SPLIT_POINT = 99;    // a vertex inside a polyline, or of an arc's chain
constexpr gm_nodetype GM_HFACE_PLANE = 501;   // hiding face: a point of its plane (attribute: face kind bits)
constexpr gm_nodetype GM_HFACE_NORMAL = 502;  // its normal
constexpr gm_nodetype GM_HFACE_LOWER = 503;   // lower corner of its box in eye coordinates
constexpr gm_nodetype GM_HFACE_UPPER = 504;   // upper corner
constexpr gm_nodetype GM_HFACE_VERTEX = 505;  // an outline vertex, in order

// ---- drawing primitives
constexpr gm_nodetype GM_POLYLINE_FIRST = 1001;
constexpr gm_nodetype GM_POLYLINE_NEXT = 1002;
constexpr gm_nodetype GM_POLYLINE_LAST = 1003;
constexpr gm_nodetype GM_ELLIPSE_CENTRE = 1011;
constexpr gm_nodetype GM_ELLIPSE_NORMAL = 1012;
constexpr gm_nodetype GM_ELLIPSE_AXIS = 1013;    // centre to the end of the major semi-axis
constexpr gm_nodetype GM_ELLIPSE_ANGLES = 1014;  // start angle, end angle, minor / major ratio
constexpr gm_nodetype GM_CIRCLE_CENTRE = 1021;
constexpr gm_nodetype GM_CIRCLE_NORMAL = 1022;
constexpr gm_nodetype GM_CIRCLE_RADIUS = 1023;
constexpr gm_nodetype GM_TEXT_POSITION = 1031;
constexpr gm_nodetype GM_TEXT_DIRECTION = 1032;
constexpr gm_nodetype GM_TEXT_STRING = 1033;
constexpr gm_nodetype GM_TEXTLINE_POSITION = 1041;
constexpr gm_nodetype GM_TEXTLINE_BASE = 1042;  // along the baseline, its length the width
constexpr gm_nodetype GM_TEXTLINE_UP = 1043;    // towards the top, its length the height
constexpr gm_nodetype GM_TEXTLINE_STYLE = 1044;
constexpr gm_nodetype GM_TEXTLINE_FONT = 1045;
constexpr gm_nodetype GM_TEXTLINE_TEXT = 1046;

// ---- caller and attribute nodes
constexpr gm_nodetype GM_CALLER_POINT_FIRST = 1101;
constexpr gm_nodetype GM_BBOX_LOWER = 1191;  // a face model's bounding box
constexpr gm_nodetype GM_BBOX_UPPER = 1192;
constexpr gm_nodetype GM_CALLER_POINT_LAST = 1929;
constexpr gm_nodetype GM_CALLER_VECTOR_FIRST = 1930;
constexpr gm_nodetype GM_CALLER_VECTOR_LAST = 1949;
constexpr gm_nodetype GM_CONNECTION_POINT = 1980;
constexpr gm_nodetype GM_CONNECTION_DIR1 = 1981;
constexpr gm_nodetype GM_CONNECTION_DIR2 = 1982;
constexpr gm_nodetype GM_CONNECTION_VALUES = 1983;
constexpr gm_nodetype GM_SURFACE_COLOR = 1990;
constexpr gm_nodetype GM_TEXTURE = 1991;
constexpr gm_nodetype GM_MATERIAL = 1992;
constexpr gm_nodetype GM_FILTER = 1995;
constexpr gm_nodetype GM_SELFHIDE_MODE = 2620;

// ---- plane faces
constexpr gm_nodetype GM_PFACE_FIRST = 2001;
constexpr gm_nodetype GM_PFACE_NEXT = 2002;
constexpr gm_nodetype GM_PFACE_LAST = 2003;
constexpr gm_nodetype GM_PFACE_NORMAL = 2004;
constexpr gm_nodetype GM_CFACE_CENTRE = 2011;
constexpr gm_nodetype GM_CFACE_NORMAL = 2012;
constexpr gm_nodetype GM_CFACE_RADII = 2013;
constexpr gm_nodetype GM_SECTOR_CENTRE = 2021;
constexpr gm_nodetype GM_SECTOR_AXIS = 2022;
constexpr gm_nodetype GM_SECTOR_START = 2023;
constexpr gm_nodetype GM_SECTOR_END = 2024;
constexpr gm_nodetype GM_SEGMENT_CENTRE = 2031;
constexpr gm_nodetype GM_SEGMENT_AXIS = 2032;
constexpr gm_nodetype GM_SEGMENT_START = 2033;
constexpr gm_nodetype GM_SEGMENT_END = 2034;
constexpr gm_nodetype GM_ARCFACE_CENTRE = 2041;
constexpr gm_nodetype GM_ARCFACE_NORMAL = 2042;
constexpr gm_nodetype GM_ARCFACE_START = 2043;
constexpr gm_nodetype GM_ARCFACE_END = 2044;
constexpr gm_nodetype GM_ARCFACE_HEIGHT = 2045;
constexpr gm_nodetype GM_PAFACE_FIRST = 2051;
constexpr gm_nodetype GM_PAFACE_NEXT = 2052;
constexpr gm_nodetype GM_PAFACE_ARC = 2053;
constexpr gm_nodetype GM_PAFACE_LAST = 2054;
constexpr gm_nodetype GM_RINGSECTOR_CENTRE = 2061;
constexpr gm_nodetype GM_RINGSECTOR_AXIS = 2062;
constexpr gm_nodetype GM_RINGSECTOR_START = 2063;
constexpr gm_nodetype GM_RINGSECTOR_END = 2064;
constexpr gm_nodetype GM_RINGSECTOR_WIDTH = 2065;

// ---- solids
constexpr gm_nodetype GM_BOX_CENTRE = 2501;
constexpr gm_nodetype GM_BOX_XAXIS = 2502;
constexpr gm_nodetype GM_BOX_ZAXIS = 2503;
constexpr gm_nodetype GM_BOX_SIZES = 2504;
constexpr gm_nodetype GM_CREDUCTION_CENTRE1 = 2511;
constexpr gm_nodetype GM_CREDUCTION_NORMAL1 = 2512;
constexpr gm_nodetype GM_CREDUCTION_CENTRE2 = 2513;
constexpr gm_nodetype GM_CREDUCTION_NORMAL2 = 2514;
constexpr gm_nodetype GM_CREDUCTION_SIZES = 2515;
constexpr gm_nodetype GM_CDUCT_CENTRE = 2521;
constexpr gm_nodetype GM_CDUCT_AXIS = 2522;
constexpr gm_nodetype GM_CDUCT_SIZES = 2523;
constexpr gm_nodetype GM_CCCOLLAR_DUCTPOINT = 2531;
constexpr gm_nodetype GM_CCCOLLAR_DUCTAXIS = 2532;
constexpr gm_nodetype GM_CCCOLLAR_END = 2533;
constexpr gm_nodetype GM_CCCOLLAR_AXIS = 2534;
constexpr gm_nodetype GM_CCCOLLAR_SIZES = 2535;
constexpr gm_nodetype GM_ELBOW_CORNER = 2541;
constexpr gm_nodetype GM_ELBOW_LEG1 = 2542;
constexpr gm_nodetype GM_ELBOW_LEG2 = 2543;
constexpr gm_nodetype GM_ELBOW_SIZES = 2544;
constexpr gm_nodetype GM_RCREDUCTION_ROUND = 2551;
constexpr gm_nodetype GM_RCREDUCTION_AXIS = 2552;
constexpr gm_nodetype GM_RCREDUCTION_RECT = 2553;
constexpr gm_nodetype GM_RCREDUCTION_NORMAL = 2554;
constexpr gm_nodetype GM_RCREDUCTION_SIDE = 2555;
constexpr gm_nodetype GM_RCREDUCTION_SIZES = 2556;
constexpr gm_nodetype GM_CPCOLLAR_PLANEPOINT = 2561;
constexpr gm_nodetype GM_CPCOLLAR_NORMAL = 2562;
constexpr gm_nodetype GM_CPCOLLAR_END = 2563;
constexpr gm_nodetype GM_CPCOLLAR_SIZES = 2564;
constexpr gm_nodetype GM_BALLSEGMENT_BASE = 2571;
constexpr gm_nodetype GM_BALLSEGMENT_AXIS = 2572;
constexpr gm_nodetype GM_BALLSEGMENT_REFERENCE = 2573;
constexpr gm_nodetype GM_BALLSEGMENT_SIZES = 2574;
constexpr gm_nodetype GM_BALL_CENTRE = 2581;
constexpr gm_nodetype GM_BALL_RADIUS = 2582;
constexpr gm_nodetype GM_TORUS_CENTRE = 2591;
constexpr gm_nodetype GM_TORUS_AXIS = 2592;
constexpr gm_nodetype GM_TORUS_RADII = 2593;
constexpr gm_nodetype GM_NUT_MIDDLE = 2601;
constexpr gm_nodetype GM_NUT_CORNER = 2602;
constexpr gm_nodetype GM_NUT_AXIS = 2603;
constexpr gm_nodetype GM_NUT_SIZES = 2604;
constexpr gm_nodetype GM_SKIN = 2611;

// ---- meshes and surfaces
constexpr gm_nodetype GM_MESH_FIRST = 3001;
constexpr gm_nodetype GM_MESH_NEXT = 3002;
constexpr gm_nodetype GM_MESH_LAST = 3003;
constexpr gm_nodetype GM_SURFACE_HEAD = 3011;
constexpr gm_nodetype GM_SURFACE_VECTOR = 3012;
constexpr gm_nodetype GM_SURFACE_POINT = 3013;
