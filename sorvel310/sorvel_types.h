// Records of the geometry engine Sorvel310: point and vector, coordinate system, node and model,
// tolerances and eye information. Nodes are a stored and exchanged layout (28 packed bytes); the
// other records are plain values owned by the caller.
#pragma once

#include <windef.h>

#include <cstdint>

#include "sorvel_nodes.h"

// The engine's flat exports: C names, default visibility.
#define SORVEL_API extern "C" ZEF_EXPORT

// A point and a vector are the same record; every function taking one accepts the other.
typedef struct gm_point {
    double x;
    double y;
    double z;
} gm_point;
typedef gm_point gm_vector;
static_assert(sizeof(gm_point) == 24, "gm_point is three doubles");

// A coordinate system: 4 x 4 doubles row by row, m[r][c]. Columns 0, 1, 2 are the x, y and z
// axes in world coordinates, column 3 the origin; the bottom row is 0 0 0 1. A local point p maps
// to the world point M (p, 1).
typedef struct gm_cs {
    double m[4][4];
} gm_cs;
static_assert(sizeof(gm_cs) == 128, "gm_cs is 16 doubles");

#pragma pack(push, 1)
// One node of a model: type code, attribute (pen, count or flags as the type defines) and a
// 24-byte payload (a point or vector, three doubles, six 32-bit integers or zero-filled text).
// Nodes follow each other every 28 bytes, so the payload's doubles are not 8-byte aligned:
// read and write them as members (node.data.d[i]), never through a gm_point pointer.
typedef struct gm_node {
    gm_nodetype type;
    int16_t attr;
    union {
        double d[3];
        int32_t i[6];
        char text[24];
    } data;
} gm_node;
#pragma pack(pop)
static_assert(sizeof(gm_node) == 28, "gm_node is 28 packed bytes");

// A model: a growable array of nodes. An empty model has no array, count 0 and capacity 0.
typedef struct gm_model {
    gm_node* nodes;
    int32_t count;
    int32_t capacity;
} gm_model;

// A float model: a compact copy of a model with single-precision payloads (texts do not survive).
typedef struct gm_floatnode {
    gm_nodetype type;
    int16_t attr;
    float v[3];
} gm_floatnode;
static_assert(sizeof(gm_floatnode) == 16, "gm_floatnode is 16 bytes");
typedef struct gm_floatmodel {
    gm_floatnode* nodes;
    int32_t count;
    int32_t capacity;
} gm_floatmodel;

// The caller's copy of the engine tolerances (64 bytes, the first four doubles used).
typedef struct gm_tolerances {
    double distance;  // points closer than this coincide (default 0.01)
    double angle;     // directions closer than this (radians) are parallel (default 0.1 degree)
    double plane;     // points this close to a face's plane lie on it (default 0.05)
    double polygon;   // margin of face boxes and outline tests (default 0.01)
    double reserved[4];
} gm_tolerances;
static_assert(sizeof(gm_tolerances) == 64, "gm_tolerances is 64 bytes");

// What a view-dependent routine knows of the eye: the unit view direction (from the eye into the
// scene), the unit up vector and the eye coordinate system (y = up, z = reversed view direction).
typedef struct gm_eyeinfo {
    gm_vector view;
    gm_vector up;
    gm_cs cs;
} gm_eyeinfo;
static_assert(sizeof(gm_eyeinfo) == 176, "gm_eyeinfo is 176 bytes");
