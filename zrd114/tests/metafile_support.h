// What a drawing recorded into an enhanced metafile, for tests that check what was drawn rather
// than the pixels: its texts with their anchor and alignment, and its circles.
#pragma once

#include <winport.h>
#include <zeftest/metafile.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace zrtest {

using zeftest::VisitRecords;

inline uint32_t U32(const BYTE* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A text the drawing wrote: its anchor point and the alignment it was written with.
struct RecordedText {
    std::string text;
    int x, y;
    UINT align;
};

inline std::vector<RecordedText> RecordedTexts(const std::function<void(HDC)>& draw) {
    std::vector<RecordedText> texts;
    UINT align = 0;
    VisitRecords(draw, [&](uint32_t type, const BYTE* r) {
        if (type == EMR_SETTEXTALIGN) align = U32(r + 8);
        if (type == EMR_EXTTEXTOUTA) {
            const int x = static_cast<int>(U32(r + 36)), y = static_cast<int>(U32(r + 40));
            texts.push_back({std::string(reinterpret_cast<const char*>(r + U32(r + 48)), U32(r + 44)), x, y, align});
        }
    });
    return texts;
}

// A circle the drawing drew: its centre and its radius in x.
struct RecordedCircle {
    int x, y, r;
};

inline std::vector<RecordedCircle> RecordedCircles(const std::function<void(HDC)>& draw) {
    std::vector<RecordedCircle> circles;
    VisitRecords(draw, [&](uint32_t type, const BYTE* r) {
        if (type != EMR_ELLIPSE) return;
        int32_t box[4];
        std::memcpy(box, r + 8, sizeof box);
        circles.push_back({(box[0] + box[2]) / 2, (box[1] + box[3]) / 2, (box[2] - box[0]) / 2});
    });
    return circles;
}

inline std::vector<int> Radii(const std::vector<RecordedCircle>& circles) {
    std::vector<int> radii;
    for (const RecordedCircle& c : circles) radii.push_back(c.r);
    return radii;
}

}  // namespace zrtest
