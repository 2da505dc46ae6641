// Loading a product's flow data from its product-database record into zrflowdatatype, and the two
// basic quantities the loading needs: dynamic pressure and connection area.
#include "calc.h"
#include "gw.h"
#include "productdb.h"

#include <cstring>

namespace {

using zrd114::Count;

// Product attributes holding flow data.
enum : int16_t {
    kLwSizeFactor = 1302,
    kParamNames = 1514,
    kRoundConnection = 1649,
    kConnection = 1650,
    kPressurePoint = 1651,
    kDamperRows = 1652,
    kSoundRows = 1653,
    kFixedCorrection = 1654,
    kCorrectionRows = 1655,
    kPressurePoints = 1657,
    kThrowPoints = 1659,
    kThrowRows = 1660,
    kParam1Rows = 1661,
    kParam2Rows = 1662,
};

using zrd114::RoundConnection;

// Copies attribute `id` into a table of `capacity` items of `itemSize` bytes; returns the number
// of items it holds: the stored count, cut to the capacity (0 when the attribute is absent).
int16_t ReadTable(vdfilehandle fh, const BYTE* rec, int16_t id, void* table, size_t itemSize, int capacity) {
    uint16_t count = 0;
    if (!vdcopyatt(fh, rec, id, &count, table, static_cast<uint16_t>(itemSize * capacity))) return 0;
    return static_cast<int16_t>(Count(static_cast<int16_t>(std::min<uint16_t>(count, 0x7FFF)), capacity));
}

// What loading does to each table pressure: multiply kPa by 1000 (round connection), or add the
// signed dynamic pressure at the row's own airflow (stored static pressures), or nothing.
struct PressureTreatment {
    bool scale = false;
    int sign = 0;
    float area = 0;
    int velocity = 0;

    float operator()(float q, float dp) const {
        if (scale) return dp * 1000.0f;
        if (sign != 0) return dp + static_cast<float>(sign) * zrca_pdyn(q, area, velocity);
        return dp;
    }
};

// The sign of the dynamic-pressure correction by record class: supply +1, exhaust -1.
int CorrectionSign(const char* classid) {
    if (std::strncmp(classid, "ASD", 3) == 0 || std::strncmp(classid, "CCB", 3) == 0) return 1;
    if (std::strncmp(classid, "AED", 3) == 0) return -1;
    return 0;
}

// The record's ID: class (blank-padded) and product ID as text of at most 31 characters.
void ReadID(vdfilehandle fh, const BYTE* rec, zrflowdatatype* fd) {
    char owner[VD_MAXOWNERLEN + 1] = {};
    char member[VD_MAXIDLEN + 2] = {};
    if (vdgetID(fh, rec, owner, member) != 0) return;
    std::memcpy(fd->classid, owner, VD_MAXOWNERLEN);
    char text[64] = {};
    vdobjIDtosz(fh, member, text);
    // At most the field's length less one, the rest zero-filled (as strncpy does, written out so
    // the optimising compiler does not take the cut for a fault).
    const size_t n = strnlen(text, sizeof fd->productid - 1);
    std::memcpy(fd->productid, text, n);
    std::memset(fd->productid + n, 0, sizeof fd->productid - 1 - n);
}

// The parameter rows (1661, 1662) and their names (1514, "name1,name2").
void ReadParameters(vdfilehandle fh, const BYTE* rec, zrflowdatatype* fd) {
    fd->param[0].nrows = ReadTable(fh, rec, kParam1Rows, fd->param[0].rows, sizeof(zrparamrowtype), ZR_MAXPARAMROWS);
    if (fd->param[0].nrows == 0) return;
    fd->nparam = 1;
    fd->param[1].nrows = ReadTable(fh, rec, kParam2Rows, fd->param[1].rows, sizeof(zrparamrowtype), ZR_MAXPARAMROWS);
    if (fd->param[1].nrows != 0) fd->nparam = 2;

    char names[80] = {};
    if (!vdcopyatt(fh, rec, kParamNames, nullptr, names, sizeof names)) {
        fd->nparam = 0;
        return;
    }
    char* first = fd->param[0].name;
    char* second = fd->param[1].name;
    if (fd->nparam == 2) {
        zrd114::gwgetsubstring(first, names, ',', 0, 10);
        zrd114::gwgetsubstring(second, names, ',', 1, 10);
    } else {
        const size_t n = strnlen(names, 9);
        std::memcpy(first, names, n);
        std::memset(first + n, 0, 9 - n);
    }
    if (second[0] == '\0') fd->nparam = 1;
    else zrd114::gwtruncsz(second);
    if (first[0] == '\0') fd->nparam = 0;
    else zrd114::gwtruncsz(first);
}

}  // namespace

ZRAPI int16_t zrca_load_flowdata(uint16_t file, const BYTE* rec, zrflowdatatype* fd) {
    if (!fd) return -1;
    std::memset(fd, 0, ZR_FLOWDATA_SIZE);
    const vdfilehandle fh = static_cast<vdfilehandle>(file);
    ReadID(fh, rec, fd);

    PressureTreatment treat;
    fd->nconn = ReadTable(fh, rec, kConnection, &fd->conn, sizeof fd->conn, 1);
    if (fd->nconn == 0) {
        RoundConnection round = {};
        fd->nconn = ReadTable(fh, rec, kRoundConnection, &round, sizeof round, 1);
        if (fd->nconn == 0) return -1;
        fd->conn.type = static_cast<int16_t>(round.type + 100);
        fd->conn.b = round.diameter;
        fd->conn.h = 0;
        fd->conn.qmin = round.qmin;
        fd->conn.qmax = round.qmax;
        fd->conn.dpmin = round.dpmin * 1000.0f;
        fd->conn.dpmax = round.dpmax * 1000.0f;
        fd->datatype = round.type;
        treat.scale = true;
    } else if (fd->conn.type >= 100) {
        fd->datatype = static_cast<int16_t>(fd->conn.type - 100);
    } else {
        fd->datatype = fd->conn.type;
        fd->conn.type = static_cast<int16_t>(fd->conn.type + 100);
        treat.sign = CorrectionSign(fd->classid);
    }
    fd->velocity = (fd->datatype == 22 || fd->datatype == 11) ? 1 : 0;
    fd->area = (!fd->velocity && fd->conn.b > 10) ? zrca_ductarea_m2(fd->conn.b, fd->conn.h) : 0.0f;
    treat.area = fd->area;
    treat.velocity = fd->velocity;

    switch (fd->datatype) {
        case 10:
        case 11:
            fd->nkpoint = ReadTable(fh, rec, kPressurePoint, &fd->kpoint, sizeof fd->kpoint, 1);
            if (fd->nkpoint != 0) fd->kpoint.dp = treat(fd->kpoint.q, fd->kpoint.dp);
            break;
        case 12:
            fd->nqvdppoints = ReadTable(fh, rec, kPressurePoints, fd->qvdppoints, sizeof(zrqdptype), ZR_MAXQVDP);
            for (int i = 0; i < fd->nqvdppoints; ++i)
                fd->qvdppoints[i].dp = treat(fd->qvdppoints[i].q, fd->qvdppoints[i].dp);
            break;
        case 20:
        case 22:
            fd->ndamper = ReadTable(fh, rec, kDamperRows, fd->damper, sizeof(zrdampertype), ZR_MAXDAMPER);
            for (int i = 0; i < fd->ndamper; ++i) fd->damper[i].dp = treat(fd->damper[i].q, fd->damper[i].dp);
            break;
        default:
            break;
    }
    fd->nsound = ReadTable(fh, rec, kSoundRows, fd->sound, sizeof(zrsoundtype), ZR_MAXSOUND);
    for (int i = 0; i < fd->nsound; ++i) fd->sound[i].dp = treat(fd->sound[i].q, fd->sound[i].dp);

    fd->ndlwrows = ReadTable(fh, rec, kCorrectionRows, fd->dlwrows, sizeof(zrdlwrowtype), ZR_MAXDLWROWS);
    if (fd->ndlwrows == 0) fd->ndlwfix = ReadTable(fh, rec, kFixedCorrection, fd->dlwfix, sizeof fd->dlwfix, 1);
    float sizeFactor = 0;
    if (ReadTable(fh, rec, kLwSizeFactor, &sizeFactor, sizeof sizeFactor, 1) != 0) fd->lwsizefactor = sizeFactor;
    fd->nl02points = ReadTable(fh, rec, kThrowPoints, fd->l02points, sizeof(qvl02pointstype), ZR_MAXL02POINTS);
    fd->nl02rows = ReadTable(fh, rec, kThrowRows, fd->l02rows, sizeof(zrl02rowtype), ZR_MAXL02ROWS);
    ReadParameters(fh, rec, fd);
    return 0;
}

ZRAPI float zrca_pdyn(float value, float area, int velocity) {
    const float factor = 0.6f;
    if (velocity != 0) return factor * value * value;
    if (!(area >= 1e-8f)) return 0.0f;
    const float v = value / 1000.0f / area;
    return factor * v * v;
}

ZRAPI float zrca_ductarea_m2(int16_t b, int16_t h) {
    const float bm = static_cast<float>(b) / 1000.0f;
    if (h < 1) return 0.7853982f * bm * bm;
    return (static_cast<float>(h) / 1000.0f) * bm;
}
