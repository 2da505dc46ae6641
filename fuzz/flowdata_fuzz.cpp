// Fuzz target of the flow-data loader: a product record of damaged content (any class, any
// flow-data attributes with any counts and bytes) is loaded and every product calculation runs
// on it. Input: one byte choosing the class, then attributes, each a byte choosing the attribute,
// a 16-bit little-endian item count and the item bytes (cut to what the input still holds).
#include <zrd114.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct FlowAttribute {
    int16_t id;
    uint16_t itemSize;  // user types: registered with this size; others: their type's size
};

// The product database's flow-data attributes with their item sizes.
const FlowAttribute kAttributes[] = {
    {1649, 20}, {1650, 22}, {1651, 8},  {1652, 12}, {1653, 16}, {1654, 8},  {1655, 12},
    {1657, 8},  {1659, 8},  {1660, 14}, {1661, 18}, {1662, 18}, {1302, 4},  {1514, 1},
};
const char* const kClasses[] = {"ASD", "AED", "CCB", "JVX"};

// A file handle over the product dictionary's record layout, in memory only.
vdfilehandle ProductFile() {
    static vdfilehandle fh = [] {
        vdsetwarningmode(0);
        vdd_databasehandle db = vdd_createdatabase("Kandzrd", 4096, 0, 1, 3, 30, 0);
        for (const FlowAttribute& a : kAttributes)
            if (a.id % 1000 >= 600) vdd_registerdatatype(db, a.id, a.itemSize);
        return vdd_initfile(db, nullptr, 0, 0);
    }();
    return fh;
}

void Calculate(zrflowdatatype* fd, float q) {
    float lw[8], dlw[8], position, dpmin, dpmax, qmin, qmax;
    const ovuductsizetype duct{static_cast<int16_t>(fd->conn.h != 0), fd->conn.b, fd->conn.h};
    zrca_qminqmax(fd, &qmin, &qmax);
    zrca_minmaxdptot(fd, q, &dpmin, &dpmax);
    const float dp = zrca_dptot_damperpos(fd, q, fd->ndamper > 0 ? +fd->damper[0].position : 0.0f);
    zrca_floating_dp(fd, q);
    zrca_damper_pos(fd, q, dp, &position);
    zrca_damper_pos_fixed(fd, q, 2 * dp, &position);
    zrca_lw(fd, q, dp, lw, nullptr);
    zrca_lw(fd, q, dp, lw, &duct);
    zrca_LpA(lw);
    zrca_dlw(fd, q, dp, dlw);
    zrca_L2_isothermal(fd, q, "");
    zrca_L2_isothermal(fd, q, "2");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vdfilehandle fh = ProductFile();
    if (size < 1 || fh < 0) return 0;
    char member[32] = "FUZZ";
    vdrecord rec = vdcreaterec(fh, kClasses[data[0] % 4], member);
    if (!rec) return 0;
    size_t at = 1;
    while (at + 3 <= size) {
        const FlowAttribute& a = kAttributes[data[at] % (sizeof kAttributes / sizeof kAttributes[0])];
        uint16_t count = static_cast<uint16_t>(data[at + 1] | data[at + 2] << 8);
        at += 3;
        const size_t left = size - at;
        if (count > left / a.itemSize) count = static_cast<uint16_t>(left / a.itemSize);
        if (count > 0) vdinsertatt(fh, &rec, a.id, data + at, count);
        at += static_cast<size_t>(count) * a.itemSize;
    }
    zrflowdatatype fd;
    if (zrca_load_flowdata(static_cast<uint16_t>(fh), rec, &fd) == 0) {
        for (float q : {0.0f, 0.0005f, 1.0f, 50.0f, fd.conn.qmin, fd.conn.qmax, 1e30f, std::nanf("")}) Calculate(&fd, q);
        zrca_param_setvalue(&fd, fd.param[0].name, "1");
        zrca_param_setvalue(&fd, fd.param[1].name, "abc");
        Calculate(&fd, 50);
        zrca_check_end_reflection(&fd);
        Calculate(&fd, 50);
    }
    vdreleaserec(rec);
    return 0;
}
