// A product's flow data as one fixed-layout record (zrflowdatatype), loaded from its record of the
// product database and read by every product calculation; the library-wide calculation settings.
// The record crosses libraries as raw bytes: its layout below is a format.
#pragma once

#include <vorda.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>

#define ZRAPI extern "C" ZEF_EXPORT

#pragma pack(push, 2)

// One throw-length point: airflow in l/s, isothermal throw length to 0.2 m/s in m.
struct qvl02pointstype {
    float q;
    float l02;
};
static_assert(sizeof(qvl02pointstype) == 8, "throw point layout");

// The connection: type code, width b (the diameter when h is 0), height h in mm, and the ranges of
// airflow (l/s, m/s for velocity data) and pressure (Pa).
struct zrconntype {
    int16_t type;
    int16_t b;
    int16_t h;
    float qmin;
    float qmax;
    float dpmin;
    float dpmax;
};
static_assert(sizeof(zrconntype) == 22, "connection layout");
static_assert(offsetof(zrconntype, qmin) == 6 && offsetof(zrconntype, dpmax) == 18, "connection offsets");

// One airflow/pressure point.
struct zrqdptype {
    float q;
    float dp;
};
static_assert(sizeof(zrqdptype) == 8, "pressure point layout");

// One damper row: damper position and a point of its curve dp = k q^2.
struct zrdampertype {
    float position;
    float q;
    float dp;
};
static_assert(sizeof(zrdampertype) == 12, "damper row layout");

// One sound row: airflow, pressure and the sound power in 8 octave bands (63 Hz to 8 kHz), dB.
struct zrsoundtype {
    float q;
    float dp;
    uint8_t lw[8];
};
static_assert(sizeof(zrsoundtype) == 16, "sound row layout");

// One row of band corrections keyed by damper position (by airflow for data type 30).
struct zrdlwrowtype {
    float key;
    uint8_t dlw[8];
};
static_assert(sizeof(zrdlwrowtype) == 12, "correction row layout");

// One throw-length row of a setting value (6 characters, not terminated).
struct zrl02rowtype {
    char value[6];
    qvl02pointstype point;
};
static_assert(sizeof(zrl02rowtype) == 14, "throw row layout");

// One row of a product parameter: its value (6 characters, blank-padded, not terminated), the
// pressure coefficient c (dp += c q^2), two sound corrections in dB and the throw factor.
struct zrparamrowtype {
    char value[6];
    float c;
    int16_t dlw;
    int16_t dlw2;
    float throwfactor;
};
static_assert(sizeof(zrparamrowtype) == 18, "parameter row layout");
static_assert(offsetof(zrparamrowtype, c) == 6 && offsetof(zrparamrowtype, dlw) == 10 &&
                  offsetof(zrparamrowtype, dlw2) == 12 && offsetof(zrparamrowtype, throwfactor) == 14,
              "parameter row offsets");

// A product parameter: its name, the value selected (empty: no correction), the row pair the
// value falls on with the fraction between them, and its rows.
struct zrparamtype {
    char name[10];
    char value[10];
    int16_t lower;
    int16_t upper;
    float fraction;
    int16_t nrows;
    zrparamrowtype rows[20];
};
static_assert(sizeof(zrparamtype) == 390, "parameter layout");
static_assert(offsetof(zrparamtype, value) == 10 && offsetof(zrparamtype, lower) == 20 &&
                  offsetof(zrparamtype, upper) == 22 && offsetof(zrparamtype, fraction) == 24 &&
                  offsetof(zrparamtype, nrows) == 28 && offsetof(zrparamtype, rows) == 30,
              "parameter offsets");

// Capacities of the record's tables.
enum {
    ZR_MAXDAMPER = 20,
    ZR_MAXQVDP = 20,
    ZR_MAXSOUND = 60,
    ZR_MAXDLWROWS = 10,
    ZR_MAXL02POINTS = 10,
    ZR_MAXL02ROWS = 30,
    ZR_MAXPARAMROWS = 20,
    ZR_FLOWDATA_SIZE = 3112,   // the bytes the library uses
    ZR_FLOWDATA_RESERVE = 3124 // the bytes callers reserve and clear
};

// One product's flow data. Counts of 0 mark absent tables; after loading no count exceeds its
// table's capacity.
struct zrflowdatatype {
    char classid[8];      // owner part of the record ID (the class), blank-padded
    char productid[32];   // member part (the product ID), at most 31 characters
    char velocity;        // 1: the airflow columns hold velocities (data types 11 and 22)
    uint8_t filler;
    int16_t datatype;     // 10, 11, 12, 13, 20, 22 or 30
    float area;           // connection area in m2 (0 for velocity data or b of 10 mm or less)
    float lwsizefactor;   // attribute 1302
    zrconntype conn;
    zrqdptype kpoint;
    zrdampertype damper[ZR_MAXDAMPER];
    uint8_t reserved[240];
    zrqdptype qvdppoints[ZR_MAXQVDP];
    zrsoundtype sound[ZR_MAXSOUND];
    uint8_t dlwfix[8];
    zrdlwrowtype dlwrows[ZR_MAXDLWROWS];
    qvl02pointstype l02points[ZR_MAXL02POINTS];
    zrl02rowtype l02rows[ZR_MAXL02ROWS];
    int16_t nconn;
    int16_t nkpoint;
    int16_t ndamper;
    int16_t nreserved;
    int16_t nqvdppoints;
    int16_t nsound;
    int16_t ndlwfix;
    int16_t ndlwrows;
    int16_t nl02points;
    int16_t nl02rows;
    zrparamtype param[2];
    int16_t nparam;
};
static_assert(sizeof(zrflowdatatype) == ZR_FLOWDATA_SIZE, "flow-data layout");
static_assert(offsetof(zrflowdatatype, productid) == 8 && offsetof(zrflowdatatype, velocity) == 40 &&
                  offsetof(zrflowdatatype, datatype) == 42 && offsetof(zrflowdatatype, area) == 44 &&
                  offsetof(zrflowdatatype, lwsizefactor) == 48 && offsetof(zrflowdatatype, conn) == 52 &&
                  offsetof(zrflowdatatype, kpoint) == 74 && offsetof(zrflowdatatype, damper) == 82 &&
                  offsetof(zrflowdatatype, reserved) == 322 && offsetof(zrflowdatatype, qvdppoints) == 562 &&
                  offsetof(zrflowdatatype, sound) == 722 && offsetof(zrflowdatatype, dlwfix) == 1682 &&
                  offsetof(zrflowdatatype, dlwrows) == 1690 && offsetof(zrflowdatatype, l02points) == 1810 &&
                  offsetof(zrflowdatatype, l02rows) == 1890 && offsetof(zrflowdatatype, nconn) == 2310 &&
                  offsetof(zrflowdatatype, nl02rows) == 2328 && offsetof(zrflowdatatype, param) == 2330 &&
                  offsetof(zrflowdatatype, param) + sizeof(zrparamtype) == 2720 &&
                  offsetof(zrflowdatatype, nparam) == 3110,
              "flow-data offsets");

#pragma pack(pop)

// Loads the flow data of the product record `record` (a record buffer of the engine, found by the
// caller in the open product database `fh`) into fd, which is cleared first. Counts above a
// table's capacity are cut to it. Returns 0, or -1 when the record has neither connection
// attribute (1650, 1649); fd then holds only the class and product ID.
ZRAPI int16_t zrca_load_flowdata(uint16_t fh, const BYTE* record, zrflowdatatype* fd);

// Dynamic pressure in Pa: 0.6 v^2, v = value (velocity data) or value / 1000 / area (l/s, m2);
// 0 for an area below 1e-8.
ZRAPI float zrca_pdyn(float value, float area, int velocity);

// Area in m2 of a connection b x h mm, or of a round one of diameter b when h is below 1.
ZRAPI float zrca_ductarea_m2(int16_t b, int16_t h);

// Sets the owner window and the warning mode of the calculations' messages (0: silent).
ZRAPI void zrca_setwarningmode(HWND owner, int16_t mode);

// Shows text in an information box over the owner window when the warning mode is on and returns
// the box's answer; returns 0 and shows nothing otherwise.
ZRAPI int zrca_msg(const char* text);

// Sets the room damping in dB that zrca_LpA subtracts from every band (4.0 at load).
ZRAPI void zrca_setroomdamp(float damping);

// Product parameters (up to two per product, each a named setting with rows of corrections).
// Selects `value` (its first 6 characters) for the parameter named `name` (its first 6
// characters, any letter case) and finds the row pair it falls on. 0, or -1 when no parameter in
// use has that name (fd unchanged).
ZRAPI int zrca_param_setvalue(zrflowdatatype* fd, const char* name, const char* value);
// The number a parameter value stands for: 0, or -1 (number 0) when it is not a plain unsigned
// decimal number.
ZRAPI int zrca_param_valuetoreal(const char* value, float* number);
// Compares two parameter values: as numbers when both are, else as texts of 6 characters without
// surrounding double quotes, in any letter case. 1 when a is greater, 0 equal, -1 smaller.
ZRAPI int zrca_param_valuecmp(const char* a, const char* b);
