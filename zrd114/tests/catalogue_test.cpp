// The product catalogue as the system ships it: every product of the built product database
// loads, and at three airflows within its range gives pressure drops, damper positions, sound
// power, sound pressure and throw lengths without an error code and within what a designer
// expects; its constants agree with the technical database.
#include "zrd_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

using zrtest::BuiltFile;

// A database of the build, open read-only.
class Database {
public:
    Database(const char* dictionary, const char* data)
        : fh_(vdopendatabase(BuiltFile(dictionary).c_str(), BuiltFile(data).c_str(), 0)) {}
    ~Database() {
        if (fh_ >= 0) vdclosedatabase(fh_);
    }
    vdfilehandle handle() const { return fh_; }

    // The double attribute of the record class/name; NaN when either is missing.
    double Double(const char* cls, const std::string& name, int16_t id) const {
        char member[VD_MAXIDLEN + 8] = {};
        vdobjIDfromsz(fh_, member, name.c_str());
        double value = std::nan("");
        vdfindatt(fh_, cls, member, id, nullptr, &value, sizeof value);
        return value;
    }
    int16_t Short(const char* cls, const std::string& name, int16_t id) const {
        char member[VD_MAXIDLEN + 8] = {};
        vdobjIDfromsz(fh_, member, name.c_str());
        int16_t value = -1;
        vdfindatt(fh_, cls, member, id, nullptr, &value, sizeof value);
        return value;
    }

private:
    vdfilehandle fh_;
};

// One product of the catalogue, loaded.
struct Product {
    std::string cls;
    std::string code;
    zrflowdatatype fd;
};

// A supply or exhaust product: not a family head, an id-set record or an accessory.
bool IsProduct(vdfilehandle fh, const BYTE* rec) {
    char owner[VD_MAXOWNERLEN + 1] = {};
    vdgetID(fh, rec, owner, nullptr);
    int16_t kind = 0;
    vdcopyatt(fh, rec, 1150, nullptr, &kind, sizeof kind);
    return kind == 0 && (std::strncmp(owner, "ASD", 3) == 0 || std::strncmp(owner, "AED", 3) == 0);
}

std::vector<Product> LoadCatalogue(const Database& db) {
    std::vector<Product> products;
    for (vdrecord rec = vdfirstrec(db.handle()); rec;) {
        if (!IsProduct(db.handle(), rec)) {
            vdrecord next = vdnextrec(db.handle(), rec);
            vdreleaserec(rec);
            rec = next;
            continue;
        }
        Product p;
        EXPECT_EQ(zrca_load_flowdata(static_cast<uint16_t>(db.handle()), rec, &p.fd), 0) << p.fd.productid;
        p.cls.assign(p.fd.classid, 3);
        p.code = p.fd.productid;
        products.push_back(p);
        vdrecord next = vdnextrec(db.handle(), rec);
        vdreleaserec(rec);
        rec = next;
    }
    return products;
}

// The family pattern of a product code: its first field and "-*".
std::string Family(const std::string& code) { return code.substr(0, code.find('-')) + "-*"; }

class Catalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() { zrca_setroomdamp(4); }

    Database products_{"Kandzrd.vdd", "Tarsel_06c.zrd"};
    Database technical_{"KTTechnicalData.vdd", "KTTechnicalData.db"};
};

// What one product gives at one airflow with its damper fully open (damper mode 1).
struct Result {
    float dp, position, lpa, lpaThrottled, throw02;
    float lw[8];
};

Result Compute(const Product& p, float q) {
    Result r{};
    const zrflowdatatype& fd = p.fd;
    const float open = fd.ndamper > 0 ? +fd.damper[fd.ndamper - 1].position : 0.0f;
    r.dp = zrca_dptot_damperpos(&fd, q, open);
    const int16_t position = zrca_damper_pos(&fd, q, r.dp, &r.position);
    EXPECT_TRUE(fd.ndamper > 0 ? position == 0 : position == 2) << p.code << " " << position;
    EXPECT_EQ(zrca_lw(&fd, q, r.dp, r.lw, nullptr), 0) << p.code << " at " << q;
    for (float level : r.lw) EXPECT_TRUE(level >= 0 && level <= 99) << p.code;
    r.lpa = zrca_LpA(r.lw);
    float throttled[8];
    EXPECT_EQ(zrca_lw(&fd, q, 3 * r.dp, throttled, nullptr), 0) << p.code;
    r.lpaThrottled = zrca_LpA(throttled);
    r.throw02 = zrca_L2_isothermal(&fd, q, "");
    return r;
}

TEST_F(Catalogue, EveryProductAtThreeAirflows) {
    ASSERT_GE(products_.handle(), 0);
    const std::vector<Product> catalogue = LoadCatalogue(products_);
    std::map<std::string, int> perFamily;
    for (const Product& p : catalogue) {
        SCOPED_TRACE(p.code);
        ++perFamily[Family(p.code)];
        float qmin, qmax;
        ASSERT_EQ(zrca_qminqmax(&p.fd, &qmin, &qmax), 0);
        ASSERT_GT(qmin, 0);
        ASSERT_GT(qmax, qmin);
        const bool mixing = p.fd.nl02points > 0;
        Result previous{};
        for (int i = 1; i <= 3; ++i) {
            const float q = static_cast<float>(qmin * std::pow(qmax / qmin, i / 4.0));
            const Result r = Compute(p, q);
            EXPECT_TRUE(r.dp >= 0.5f && r.dp <= 150) << r.dp << " Pa at " << q;
            EXPECT_TRUE(r.lpa >= 5 && r.lpa <= 50) << r.lpa << " dB(A) at " << q;
            if (mixing) {
                EXPECT_TRUE(r.throw02 >= 0.5f && r.throw02 <= 20) << r.throw02 << " m at " << q;
            } else {
                EXPECT_EQ(r.throw02, 0) << "no throw curve";
            }
            if (p.fd.ndamper > 0) {
                EXPECT_FLOAT_EQ(r.position, +p.fd.damper[p.fd.ndamper - 1].position) << "the open damper";
                EXPECT_GT(r.lpaThrottled, r.lpa + 3) << "throttling is heard";
            }
            if (i > 1) {
                const float ratio = q / static_cast<float>(qmin * std::pow(qmax / qmin, (i - 1) / 4.0));
                EXPECT_NEAR(r.dp / previous.dp, ratio * ratio, 0.01 * ratio * ratio) << "the square law";
                EXPECT_GT(r.lpa, previous.lpa + 5) << "louder with more air";
                if (mixing) {
                    EXPECT_GT(r.throw02, previous.throw02);
                }
            }
            previous = r;
        }
    }
    // Two mixing families (six and three sizes), one displacement family of two and one exhaust
    // family of three.
    EXPECT_EQ(perFamily, (std::map<std::string, int>{{"TSD-*", 6}, {"TWG-*", 3}, {"TDL-*", 2}, {"TEV-*", 3}}));
}

// The physics the catalogue's header states, per family: the loss coefficient on the outlet area
// it is given for (the technical record's effective area, or the connection) and the constant of
// the sound rule LwA = C + 10 lg q + 14 lg dp.
struct Physics {
    double zeta;
    bool effectiveArea;
    double soundConstant;
};
const std::map<std::string, Physics> kPhysics = {
    {"TSD-*", {2.5, true, -7.5}}, {"TWG-*", {2.5, true, -8}}, {"TDL-*", {8, false, -8}}, {"TEV-*", {8, false, -8}}};

// The A-weighted sound power of eight band levels (the sound pressure level with no room damping).
double LwA(const float* lw) { return zrca_LpA(lw) + 4; }
// 10 lg (W / (q dp)), W in watts, q in m3/s, dp in Pa.
double Efficiency(double lwa, double q, double dp) { return lwa - 120 - 10 * std::log10(q / 1000) - 10 * std::log10(dp); }

class CataloguePhysics : public Catalogue {
protected:
    double OutletArea(const Product& p) const {
        return kPhysics.at(Family(p.code)).effectiveArea ? technical_.Double(p.cls.c_str(), p.code, 1405) : +p.fd.area;
    }
    // Airflow, open-damper pressure drop and A-weighted sound power of a product at an outlet velocity.
    struct Point { double q, dp, lwa; };
    Point At(const Product& p, double velocity) const {
        Point r;
        r.q = velocity * 1000 * OutletArea(p);
        const zrflowdatatype& fd = p.fd;
        r.dp = zrca_dptot_damperpos(&fd, (float)r.q, fd.ndamper > 0 ? +fd.damper[fd.ndamper - 1].position : 0.0f);
        float lw[8];
        EXPECT_EQ(zrca_lw(&fd, (float)r.q, (float)r.dp, lw, nullptr), 0) << p.code;
        r.lwa = LwA(lw);
        return r;
    }
};

TEST_F(CataloguePhysics, PressureDropIsTheLossCoefficientTimesTheDynamicPressure) {
    ASSERT_GE(technical_.handle(), 0);
    for (const Product& p : LoadCatalogue(products_)) {
        SCOPED_TRACE(p.code);
        const double zeta = kPhysics.at(Family(p.code)).zeta, area = OutletArea(p);
        ASSERT_GT(area, 0);
        for (double q : {+p.fd.conn.qmin, std::sqrt(p.fd.conn.qmin * p.fd.conn.qmax), +p.fd.conn.qmax}) {
            const double v = q / 1000 / area;
            const float open = p.fd.ndamper > 0 ? +p.fd.damper[p.fd.ndamper - 1].position : 0.0f;
            EXPECT_NEAR(zrca_dptot_damperpos(&p.fd, (float)q, open), zeta * 1.2 / 2 * v * v, 1e-3 * zeta * v * v) << q;
        }
    }
}

// Every stored sound row follows the rule within the whole-dB rounding of its bands (a row whose
// bands the rule puts below 0 dB keeps them at 0, so it may lie above), which holds each family's
// acoustic efficiency where air terminals radiate and makes it rise with the outlet velocity.
TEST_F(CataloguePhysics, SoundRowsFollowThePressureDrop) {
    for (const Product& p : LoadCatalogue(products_)) {
        SCOPED_TRACE(p.code);
        const double constant = kPhysics.at(Family(p.code)).soundConstant;
        ASSERT_GE(p.fd.nsound, 4);
        std::map<double, std::pair<double, double>> lastOnCurve;  // per curve dp/q^2: airflow, efficiency
        for (int i = 0; i < p.fd.nsound; ++i) {
            zrsoundtype row;  // the record packs its rows on two bytes
            std::memcpy(&row, &p.fd.sound[i], sizeof row);
            float lw[8];
            bool floored = false;
            for (int b = 0; b < 8; ++b) {
                lw[b] = row.lw[b];
                floored = floored || row.lw[b] == 0;
            }
            const double stored = LwA(lw), rule = constant + 10 * std::log10(row.q) + 14 * std::log10(row.dp);
            EXPECT_GE(stored, rule - 1) << "row " << i << " at " << row.q << " l/s, " << row.dp << " Pa";
            if (!floored) {
                EXPECT_LE(stored, rule + 1) << "row " << i << " at " << row.q << " l/s, " << row.dp << " Pa";
            }
            const double efficiency = Efficiency(stored, row.q, row.dp);
            EXPECT_TRUE(efficiency >= -100 && efficiency <= -85) << efficiency << " dB at row " << i;
            if (floored) continue;
            // Along one damper curve, the faster the air the more efficient the radiation.
            const double curve = std::round(std::log10(row.dp / (row.q * row.q)) * 20);
            auto before = lastOnCurve.find(curve);
            if (before != lastOnCurve.end() && row.q > before->second.first) {
                EXPECT_GT(efficiency, before->second.second) << "row " << i;
            }
            lastOnCurve[curve] = {row.q, efficiency};
        }
    }
}

// The swirl diffusers blow faster and lose more than the wall grilles: at the same outlet velocity
// they radiate at least as efficiently, and at the same airflow the one with the clearly higher
// pressure drop is the louder.
TEST_F(CataloguePhysics, SwirlDiffusersAgainstWallGrilles) {
    ASSERT_GE(technical_.handle(), 0);
    std::vector<Product> swirls, grilles;
    for (const Product& p : LoadCatalogue(products_)) {
        if (Family(p.code) == "TSD-*") swirls.push_back(p);
        if (Family(p.code) == "TWG-*") grilles.push_back(p);
    }
    ASSERT_FALSE(swirls.empty());
    ASSERT_FALSE(grilles.empty());
    for (const Product& swirl : swirls)
        for (const Product& grille : grilles) {
            SCOPED_TRACE(swirl.code + " against " + grille.code);
            for (double v : {1.5, 2.5, 4.0}) {
                const Point s = At(swirl, v), g = At(grille, v);
                EXPECT_NEAR(s.dp, g.dp, 1e-3 * s.dp) << "the same loss coefficient";
                EXPECT_GE(Efficiency(s.lwa, s.q, s.dp), Efficiency(g.lwa, g.q, g.dp) - 0.3) << v << " m/s";
            }
            const double low = std::max(+swirl.fd.conn.qmin, +grille.fd.conn.qmin);
            const double high = std::min(+swirl.fd.conn.qmax, +grille.fd.conn.qmax);
            for (double q = low; q <= high; q *= 1.25) {
                const Point s = At(swirl, q / 1000 / OutletArea(swirl)), g = At(grille, q / 1000 / OutletArea(grille));
                if (s.dp >= 1.5 * g.dp) {
                    EXPECT_GT(s.lwa, g.lwa) << q << " l/s";
                }
            }
        }
}

TEST_F(Catalogue, SwirlDiffuser300At100LitresPerSecond) {
    ASSERT_GE(products_.handle(), 0);
    for (const Product& p : LoadCatalogue(products_)) {
        if (p.code != "TSD-300") continue;
        const Result r = Compute(p, 100);
        EXPECT_TRUE(r.dp >= 40 && r.dp <= 70) << r.dp;  // near the top of its range
        EXPECT_TRUE(r.lpa >= 25 && r.lpa <= 35) << r.lpa;
        EXPECT_TRUE(r.throw02 >= 1.5 && r.throw02 <= 3) << r.throw02;
        // A wanted pressure between the open and the most throttled curve finds its position.
        float position;
        EXPECT_EQ(zrca_damper_pos(&p.fd, 100, 2.5f * r.dp, &position), 0);
        EXPECT_TRUE(position > p.fd.damper[0].position && position < p.fd.damper[p.fd.ndamper - 1].position);
        EXPECT_NEAR(zrca_dptot_damperpos(&p.fd, 100, position), 2.5f * r.dp, 0.01 * r.dp);
        return;
    }
    FAIL() << "TSD-300 is not in the catalogue";
}

TEST_F(Catalogue, GrilleDeflectionShortensTheThrow) {
    ASSERT_GE(products_.handle(), 0);
    for (Product p : LoadCatalogue(products_)) {
        if (p.code.rfind("TWG-", 0) != 0) continue;
        SCOPED_TRACE(p.code);
        const float q = p.fd.conn.qmax / 2;
        const Result straight = Compute(p, q);
        ASSERT_EQ(zrca_param_setvalue(&p.fd, "G", "45"), 0);
        const Result spread = Compute(p, q);
        EXPECT_NEAR(spread.throw02, 0.65f * straight.throw02, 1e-3 * straight.throw02);
        EXPECT_GT(spread.dp, straight.dp);
        EXPECT_GT(spread.lpa, straight.lpa);
    }
}

TEST_F(Catalogue, AgreesWithTheTechnicalDatabase) {
    ASSERT_GE(technical_.handle(), 0);
    // The ceiling factor of each mixing family's mounting in the room (jets above 70 degrees):
    // throw type 11 flush with the ceiling; throw type 13 with its origin 0.2 m below the ceiling,
    // which leaves 0.2 m less the device's height free above it (1.4 at none, 1.28 at 0.1 m).
    auto ceilingFactor = [](int throwType, double height) {
        if (throwType == 11) return 1.41;
        const double free = std::clamp(0.2 - height, 0.0, 0.1);
        return 1.4 + (1.28 - 1.4) * free / 0.1;
    };
    std::vector<std::string> productCodes;
    for (const Product& p : LoadCatalogue(products_)) {
        SCOPED_TRACE(p.code);
        productCodes.push_back(p.cls + " " + p.code);
        const char* family = p.cls == "ASD" ? "clD" : "clE";
        ASSERT_FALSE(std::isnan(technical_.Double(family, Family(p.code), 1429))) << "no family record";
        const int16_t damperFlag = technical_.Short(family, Family(p.code), 1103);
        EXPECT_EQ(damperFlag == 1, p.fd.datatype == 20 && p.fd.ndamper >= 2) << "damper flag and data type";
        EXPECT_EQ(damperFlag == 2, p.fd.datatype >= 10 && p.fd.datatype <= 12);
        const double k = technical_.Double(p.cls.c_str(), p.code, 1410);
        ASSERT_GT(k, 0) << "k factor";
        EXPECT_LE(std::sqrt(5.0) * k, +p.fd.conn.qmin) << "measurable at the lowest airflow";
        if (p.cls != "ASD" || p.fd.nl02points == 0) continue;
        const double area = technical_.Double("ASD", p.code, 1405), constant = technical_.Double("ASD", p.code, 1406);
        const int throwType = technical_.Short("clD", Family(p.code), 1104);
        ASSERT_TRUE(throwType == 11 || throwType == 13) << throwType;
        const double f = ceilingFactor(throwType, technical_.Double("ASD", p.code, 1404));
        for (int i = 0; i < p.fd.nl02points; ++i) {
            const float q = p.fd.l02points[i].q, length = p.fd.l02points[i].l02;
            EXPECT_NEAR(length, q / 1000 * f * constant / (std::sqrt(area) * 0.2), 1e-3 * length);
        }
    }
    // Every product of the technical database has its flow data.
    std::vector<std::string> technicalCodes;
    for (vdrecord rec = vdfirstrec(technical_.handle()); rec;) {
        char owner[VD_MAXOWNERLEN + 1] = {}, member[VD_MAXIDLEN + 2] = {}, text[64] = {};
        vdgetID(technical_.handle(), rec, owner, member);
        vdobjIDtosz(technical_.handle(), member, text);
        const std::string cls(owner, 3);
        if (cls == "ASD" || cls == "AED") technicalCodes.push_back(cls + " " + text);
        vdrecord next = vdnextrec(technical_.handle(), rec);
        vdreleaserec(rec);
        rec = next;
    }
    EXPECT_EQ(technicalCodes, productCodes);
}

}  // namespace
