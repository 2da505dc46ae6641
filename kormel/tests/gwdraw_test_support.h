// Shared helpers of the gw drawing tests: drawing recorded into an enhanced metafile and read
// back as lines, texts, pens and fonts, so that exact coordinates of large layouts can be checked
// without a canvas of that size.
#pragma once

#include <windows.h>
#include <zeftest/metafile.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace gwdrawtest {

struct Line {
    int x1, y1, x2, y2;
};
struct Text {
    int x, y;
    std::string text;
    int fontHeight;   // lfHeight of the selected font (0: a stock font)
    int escapement;   // lfEscapement of the selected font
    UINT align;       // the text alignment in force
};

// What a drawing did, as read back from its recording.
struct Recording {
    std::vector<Line> lines;
    std::vector<Text> texts;
    std::vector<int> penWidths;  // of every pen created, in order
    std::vector<COLORREF> penColours;
};

namespace detail {

struct Reader {
    Recording out;
    int x = 0, y = 0;
    UINT align = 0;
    std::map<DWORD, std::pair<int, int>> fonts;  // object slot -> height, escapement
    std::pair<int, int> font{0, 0};
};

inline int32_t I32(const BYTE* p, size_t at) {
    int32_t v;
    memcpy(&v, p + at, 4);
    return v;
}

// Takes one record of the recording into what the reader has seen.
inline void Read(Reader& r, uint32_t type, const BYTE* p) {
    switch (type) {
    case EMR_MOVETOEX:
        r.x = I32(p, 8), r.y = I32(p, 12);
        break;
    case EMR_LINETO:
        r.out.lines.push_back({r.x, r.y, I32(p, 8), I32(p, 12)});
        r.x = I32(p, 8), r.y = I32(p, 12);
        break;
    case EMR_SETTEXTALIGN:
        r.align = (UINT)I32(p, 8);
        break;
    case EMR_CREATEPEN:
        r.out.penWidths.push_back(I32(p, 16));
        r.out.penColours.push_back((COLORREF)I32(p, 24));
        break;
    case EMR_EXTCREATEFONTINDIRECTW:
        r.fonts[(DWORD)I32(p, 8)] = {I32(p, 12), I32(p, 20)};
        break;
    case EMR_SELECTOBJECT: {
        DWORD slot = (DWORD)I32(p, 8);
        auto f = r.fonts.find(slot);
        if (f != r.fonts.end()) r.font = f->second;
        else if (slot & 0x80000000u) {
            if ((slot & 0x7FFFFFFFu) >= OEM_FIXED_FONT && (slot & 0x7FFFFFFFu) <= DEFAULT_GUI_FONT) r.font = {0, 0};
        }
        break;
    }
    case EMR_DELETEOBJECT:
        r.fonts.erase((DWORD)I32(p, 8));
        break;
    case EMR_EXTTEXTOUTA: {
        int n = I32(p, 44), off = I32(p, 48);
        r.out.texts.push_back({I32(p, 36), I32(p, 40), std::string(reinterpret_cast<const char*>(p) + off, n),
                               r.font.first, r.font.second, r.align});
        break;
    }
    default:
        break;
    }
}

}  // namespace detail

// Runs draw on an enhanced-metafile context and reads back what it drew.
inline Recording Record(const std::function<void(HDC)>& draw) {
    detail::Reader reader;
    zeftest::VisitRecords(draw, [&](uint32_t type, const BYTE* record) { detail::Read(reader, type, record); });
    return reader.out;
}

}  // namespace gwdrawtest

namespace gwdrawtest {

// The expected picture of that name beside the tests; KORMEL_UPDATE_PICTURES makes it anew.
inline std::string Expected(const std::string& name) { return std::string(KORMEL_TEST_PICTURES) + "/" + name + ".png"; }
inline bool Update() { return std::getenv("KORMEL_UPDATE_PICTURES") != nullptr; }

}  // namespace gwdrawtest
