// The diagrams of every catalogue device, one picture per family: each size's pressure-drop and
// sound diagram (left) beside its throw-length diagram (right, for the supply devices that have
// throw data), with an operating point in the middle of its airflow range; compared with the
// expected pictures kept beside the tests.
#include "diagram_support.h"

#include <cmath>
#include <vector>

namespace {

struct Family {
    const char* name;
    const char* cls;
    std::vector<const char*> codes;
    bool throws;  // supply devices with throw data
};

const Family kFamilies[] = {
    {"TSD", "ASD", {"TSD-300", "TSD-400", "TSD-500", "TSD-600"}, true},
    {"TWG", "ASD", {"TWG-300x100", "TWG-400x150", "TWG-600x200"}, true},
    {"TDL", "ASD", {"TDL-200", "TDL-315"}, false},
    {"TEV", "AED", {"TEV-100", "TEV-125", "TEV-160"}, false},
};

constexpr int kCellW = 560, kCellH = 400;

TEST(DiagramCatalogue, BothDiagramsOfEveryDevice) {
    zrtest::ProductFile file;
    ASSERT_GE(file.handle(), 0);
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        const int rows = static_cast<int>(family.codes.size());
        zeftest::Canvas canvas((family.throws ? 2 : 1) * kCellW, rows * kCellH);
        for (int i = 0; i < rows; ++i) {
            vdrecord rec = diagramtest::Product(file.handle(), family.cls, family.codes[i]);
            ASSERT_TRUE(rec) << family.codes[i];
            zrflowdatatype fd;
            ASSERT_EQ(zrca_load_flowdata(static_cast<uint16_t>(file.handle()), rec, &fd), 0);
            // The operating point in the middle of the airflow range, at the middle damper row's
            // pressure there (the single curve's for devices without dampers).
            const float q = std::sqrt(fd.conn.qmin * fd.conn.qmax);
            float dp = zrca_dptotmin(&fd, q);
            if (fd.ndamper > 0) {
                const zrdampertype& row = fd.damper[fd.ndamper / 2];
                dp = row.dp * (q / row.q) * (q / row.q);
            }
            ASSERT_GT(dp, 0) << family.codes[i];
            const int top = i * kCellH;
            EXPECT_EQ(diagramtest::DrawPressure(canvas.dc, file.handle(), rec, q, dp, RECT{0, top, kCellW, top + kCellH}),
                      0)
                << family.codes[i];
            // Exhaust valves and displacement units have no throw data: no throw diagram.
            zeftest::Canvas spare(kCellW, kCellH);
            HDC target = family.throws ? canvas.dc : spare.dc;
            const int left = family.throws ? kCellW : 0, y = family.throws ? top : 0;
            EXPECT_EQ(diagramtest::DrawThrow(target, file.handle(), rec, q, RECT{left, y, left + kCellW, y + kCellH}) == 0,
                      family.throws)
                << family.codes[i] << ": throw data";
            vdreleaserec(rec);
        }
        const std::string name = std::string("diagrams_") + family.name;
        zeftest::ExpectPicture(canvas, diagramtest::ExpectedPicture(name), name, 0.002, diagramtest::UpdatePictures());
    }
}

}  // namespace
