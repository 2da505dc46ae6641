// Drawings recorded into an enhanced metafile, for tests that check what was drawn rather than the
// pixels: the drawing runs on a metafile context and each record it left is handed to a visitor.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace zeftest {

// Runs draw on a fresh enhanced-metafile context, then hands every record of the closed metafile
// (header and end record included) to visit with its type and bytes, in the order they were written.
inline void VisitRecords(const std::function<void(HDC)>& draw,
                         const std::function<void(uint32_t type, const BYTE* record)>& visit) {
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    draw(dc);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    std::vector<BYTE> bits(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(bits.size()), bits.data());
    DeleteEnhMetaFile(emf);
    for (size_t at = 0; at + 8 <= bits.size();) {
        uint32_t type, size;
        std::memcpy(&type, bits.data() + at, 4);
        std::memcpy(&size, bits.data() + at + 4, 4);
        if (size < 8 || at + size > bits.size()) break;
        visit(type, bits.data() + at);
        at += size;
    }
}

// A text a drawing wrote and the box its letters take on the device: the font's cell without its
// internal leading (the room for accents above the letters), turned texts included (the box then
// holds the turned text).
struct TextBox {
    std::string text;
    RECT box;
};

// The texts that draw writes with their boxes: each text's width is the sum of the advances the
// metafile kept, its height that of the font it was written with, placed by the alignment.
inline std::vector<TextBox> RecordedTextBoxes(const std::function<void(HDC)>& draw) {
    auto Round = [](double v) { return static_cast<LONG>(std::lround(v)); };
    auto u32 = [](const BYTE* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    };
    struct State {
        HFONT font;
        int escapement;
        UINT align;
    };
    HDC measure = CreateCompatibleDC(nullptr);
    std::vector<HFONT> made;
    std::vector<std::pair<HFONT, int>> slots;  // by handle index: the font and its escapement
    State now{static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), 0, 0};
    std::vector<State> saved;
    std::vector<TextBox> boxes;
    VisitRecords(draw, [&](uint32_t type, const BYTE* r) {
        if (type == EMR_EXTCREATEFONTINDIRECTW) {
            LOGFONTW lf;
            std::memcpy(&lf, r + 12, sizeof lf);
            const uint32_t slot = u32(r + 8);
            if (slots.size() <= slot) slots.resize(slot + 1, {nullptr, 0});
            made.push_back(CreateFontIndirectW(&lf));
            slots[slot] = {made.back(), lf.lfEscapement};
        } else if (type == EMR_SELECTOBJECT) {
            const uint32_t ih = u32(r + 8);
            if (ih & 0x80000000u) {
                const int stock = static_cast<int>(ih & 0x7fffffffu);
                if (stock >= OEM_FIXED_FONT && stock <= DEFAULT_GUI_FONT && stock != DEFAULT_PALETTE)
                    now.font = static_cast<HFONT>(GetStockObject(stock)), now.escapement = 0;
            } else if (ih < slots.size() && slots[ih].first) {
                now.font = slots[ih].first;
                now.escapement = slots[ih].second;
            }
        } else if (type == EMR_SETTEXTALIGN) {
            now.align = u32(r + 8);
        } else if (type == EMR_SAVEDC) {
            saved.push_back(now);
        } else if (type == EMR_RESTOREDC) {
            const int32_t back = static_cast<int32_t>(u32(r + 8));
            const size_t to = back < 0 ? saved.size() - std::min<size_t>(saved.size(), static_cast<size_t>(-back))
                                       : static_cast<size_t>(back - 1);
            if (to < saved.size()) {
                now = saved[to];
                saved.resize(to);
            }
        } else if (type == EMR_EXTTEXTOUTA) {
            const int x = static_cast<int>(u32(r + 36)), y = static_cast<int>(u32(r + 40));
            const uint32_t count = u32(r + 44);
            double width = 0;
            for (uint32_t i = 0; i < count; ++i) width += static_cast<int32_t>(u32(r + u32(r + 72) + 4 * i));
            SelectObject(measure, now.font);
            TEXTMETRICA tm{};
            GetTextMetricsA(measure, &tm);
            // Along the text (u) and towards the top of its letters (w), from the anchor.
            const double u0 = (now.align & TA_CENTER) == TA_CENTER ? -width / 2 : (now.align & TA_RIGHT) ? -width : 0;
            const double w0 = (now.align & TA_BASELINE) == TA_BASELINE ? -tm.tmDescent
                              : (now.align & TA_BOTTOM)                ? 0
                                                                       : -tm.tmHeight;
            const double turn = now.escapement / 10.0 * 3.14159265358979 / 180;
            const double ux = std::cos(turn), uy = -std::sin(turn), wx = -std::sin(turn), wy = -std::cos(turn);
            double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
            for (double u : {u0, u0 + width})
                for (double w : {w0, w0 + tm.tmHeight - tm.tmInternalLeading}) {
                    const double px = x + u * ux + w * wx, py = y + u * uy + w * wy;
                    left = std::min(left, px), right = std::max(right, px);
                    top = std::min(top, py), bottom = std::max(bottom, py);
                }
            boxes.push_back({std::string(reinterpret_cast<const char*>(r + u32(r + 48)), count),
                             RECT{Round(left), Round(top), Round(right), Round(bottom)}});
        }
    });
    DeleteDC(measure);
    for (HFONT f : made) DeleteObject(f);
    return boxes;
}

}  // namespace zeftest
