// Device product calculations: flow data from the product database and the pressure-drop and
// sound figures of ZRD114 on them, the airflow range check, and the placement turn about z.
#include "Calculation/DeviceCalc.h"

#include "Bl/BLDll.h"
#include "Calculation/SoundFilters.h"

#include <PLib.h>
#include <vorda.h>
#include <zrcalc.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Turns a product code and an airflow into pressure drop, sound level or range flags, and
// separately turns a placement system about z. Pressure drop and sound take the caller's flow data
// or load it into a local buffer, map the damper mode to a position, and hand both to the library
// in single precision. The range check instead loads the record itself on each call. No state is
// kept between calls, and failures come back as negative codes in place of a result.
constexpr double kRadiansPerDegree = 0.017453292519943278;

// Zero counts as known. NaN fails the >= 0 test, and infinity is stopped by isfinite.
bool AirflowKnown(double airflow) { return airflow != NULLDOUBLE && airflow >= 0 && std::isfinite(airflow); }

// The flow data to compute with: the caller's, or the product's loaded into local. Null when they
// cannot be loaded.
const zrflowdatatype* FlowDataFor(TechDb db, const char* code, const char* cls, zrflowdatatype* given,
                                  zrflowdatatype* local) {
    // With data given, the database, code and class are not touched, so a caller holding loaded
    // data may pass a null code.
    if (given) return given;
    std::memset(static_cast<void*>(local), 0, sizeof(*local));
    return LoadFlowData(db, code, cls, local) == 0 ? local : nullptr;
}

// Room for the record as callers reserve it (the library uses the first ZR_FLOWDATA_SIZE bytes).
union FlowDataBuffer {
    // Both members start at the same address, so the library can fill more bytes than the declared
    // record has without running past the buffer.
    zrflowdatatype fd;
    unsigned char reserve[ZR_FLOWDATA_RESERVE];
};

}  // namespace

int LoadFlowData(TechDb productDb, const char* code, const char* recordClass, zrflowdatatype* fd) {
    if (!fd || !code) return -1;
    std::memset(static_cast<void*>(fd), 0, sizeof(*fd));
    if (!*code) return -2;
    // Copies, because the lookup is given writable character pointers and the arguments are const.
    std::string cls = recordClass ? recordClass : "", name = code;
    char* record = Tech_EqualRec(productDb, cls.data(), name.data());
    if (!record) {
        PDEBUG_REPORT(Warning,
                      PDebug::FormatOutputString("Cannot load flow data from KD database for device %s.", code));
        return -3;
    }
    // The record must stay alive until the load has read it, so it is released last, after the
    // handle taken here.
    const short engine = Tech_GetDbHandle(productDb);
    zrca_load_flowdata(static_cast<uint16_t>(engine), reinterpret_cast<const BYTE*>(record), fd);
    Tech_ReleaseDbHandle(productDb);
    vdreleaserec(reinterpret_cast<vdrecord>(record));
    return 0;
}

// With rows running from 0 to 90, mode 1 gives 90, mode 2 gives 45 and mode 3 gives 0. A single
// row gives the same position for all three.
double DamperPositionForMode(const zrflowdatatype* fd, int damperMode) {
    if (!fd || fd->ndamper <= 0) return 0;
    const double first = fd->damper[0].position, last = fd->damper[fd->ndamper - 1].position;
    switch (damperMode) {
    case 1: return last;
    case 2: return (first + last) / 2;
    case 3: return first;
    default: return 0;
    }
}

double GetPressureDrop(TechDb productDb, const char* code, const char* recordClass, int damperMode, double airflow,
                       zrflowdatatype* fd) {
    FlowDataBuffer local;
    const zrflowdatatype* data = FlowDataFor(productDb, code, recordClass, fd, &local.fd);
    if (!data || !AirflowKnown(airflow)) return -1;
    if (data->nconn == 0) return -2;
    return zrca_dptot_damperpos(data, static_cast<float>(airflow),
                                static_cast<float>(DamperPositionForMode(data, damperMode)));
}

double GetSoundSpectrum(TechDb productDb, const char* code, const char* recordClass, int damperMode, int filterId,
                        double airflow, zrflowdatatype* fd) {
    FlowDataBuffer local;
    const zrflowdatatype* data = FlowDataFor(productDb, code, recordClass, fd, &local.fd);
    if (!data || !AirflowKnown(airflow)) return -1;
    if (data->nconn == 0) {
        PDEBUG_REPORT(Warning, PDebug::FormatOutputString(
                                   "Cannot calculate sound level for device %s, because flow data is invalid.",
                                   code ? code : ""));
        return -2;
    }
    const float q = static_cast<float>(airflow);
    const float dp =
        zrca_dptot_damperpos(data, q, static_cast<float>(DamperPositionForMode(data, damperMode)));
    float lw8[kSoundBands] = {};
    // A failed sound power leaves every band at 0, which would pass for a quiet device.
    if (zrca_lw(data, q, dp, lw8, nullptr) < 0) return -3;
    double spectrum[kSoundBands];
    for (int b = 0; b < kSoundBands; ++b) spectrum[b] = lw8[b];
    const double level = ApplySoundFilter(spectrum, filterId);
    // Zero is a valid level; any negative filter result is folded into -3.
    return level < 0 ? -3 : level;
}

int CheckFlowDataRange(C_BLDll* bl, TechDb productDb, const char* code, const char* recordClass, double airflow,
                       char* text, int length) {
    if (!text || !recordClass || !code || length <= 0) return -1;
    // Emptied before the load, so the caller has a terminated string on every later path.
    text[0] = 0;
    FlowDataBuffer local;
    if (LoadFlowData(productDb, code, recordClass, &local.fd) != 0) {
        std::snprintf(text, static_cast<size_t>(length), "%s",
                      "There is no pressure drop and sound data for this device.");
        return -1;
    }
    int flags = 0;
    // Both limits are inclusive: for a range of 20 to 100, an airflow of 100 sets 0x200 and
    // selects text 40001.
    if (airflow <= local.fd.conn.qmin) flags |= kFlowAtOrBelowMin;
    if (airflow >= local.fd.conn.qmax) flags |= kFlowAtOrAboveMax;
    const int textId = (flags & kFlowAtOrAboveMax) ? 40001 : (flags & kFlowAtOrBelowMin) ? 40000 : 0;
    // Without an interface object the text stays empty, but the flags are still returned.
    if (textId && bl) {
        const char* message = bl->GetStrParam(textId, nullptr);
        std::snprintf(text, static_cast<size_t>(length), "%s", message ? message : "");
    }
    return flags;
}

void RotateCsAboutZ(COORDSYS& cs, double degrees) {
    // fmod keeps the sign, so 450 becomes 90 and -450 becomes -90.
    const double angle = std::fmod(degrees, 360.0) * kRadiansPerDegree;
    const double c = std::cos(angle), s = std::sin(angle);
    gm_cs turn = {{{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    // A separate result keeps cs intact while it is being read as a factor.
    gm_cs product;
    gm_cs_multiply(&cs, &turn, &product);
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            const double whole = std::floor(product.m[r][k] + 0.5);
            // At 90 degrees the computed cosine is about 6e-17 and becomes 0, while 0.5 at 60
            // degrees stays.
            if (std::fabs(product.m[r][k] - whole) < 1e-9) product.m[r][k] = whole;
        }
        // Halves round upwards: 12.5 becomes 13 and -12.5 becomes -12.
        product.m[r][3] = std::floor(product.m[r][3] + 0.5);
    }
    gm_cs_copy(&cs, &product);
}
