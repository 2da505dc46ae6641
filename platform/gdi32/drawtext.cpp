// DrawText: formatted text in a rectangle (alignment, single line or word-wrapped lines, tabs,
// the "&" prefix, ellipses, measuring with DT_CALCRECT).
#include "gdi32/gdi32_internal.h"

#include <cstring>
#include <string>

using namespace winport::gdi32;

namespace {

struct Line {
    std::string text;
    int prefixAt = -1;  // character underlined by the "&" prefix
};

int Width(HDC hdc, const std::string& s, UINT format) {
    SIZE sz{0, 0};
    if (!(format & DT_EXPANDTABS) || s.find('\t') == std::string::npos) {
        GetTextExtentPoint32A(hdc, s.data(), (int)s.size(), &sz);
        return sz.cx;
    }
    TEXTMETRICA tm;
    GetTextMetricsA(hdc, &tm);
    int tab = 8 * tm.tmAveCharWidth, x = 0;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == '\t') {
            GetTextExtentPoint32A(hdc, s.data() + start, (int)(i - start), &sz);
            x += sz.cx;
            if (i < s.size() && tab > 0) x = (x / tab + 1) * tab;
            start = i + 1;
        }
    }
    return x;
}

// Removes the "&" prefixes ("&&" stands for "&") and notes the underlined character.
Line StripPrefix(const std::string& s, UINT format) {
    Line l;
    if (format & DT_NOPREFIX) {
        l.text = s;
        return l;
    }
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            if (s[i + 1] != '&') l.prefixAt = (int)l.text.size();
            l.text.push_back(s[++i]);
        } else if (s[i] != '&') {
            l.text.push_back(s[i]);
        }
    }
    return l;
}

// The text cut to fit the width with "..." in place of what is left out: at the end, or for
// DT_PATH_ELLIPSIS before the last path element when the rest of its folder can stay. The cut
// keeps as many characters as fit. A cut's width never shrinks as it keeps more (glyph advances,
// a character extra of zero or more and tab stops only move the pen on), so the longest that
// fits is found by bisection: a few measurements instead of one for each character dropped.
std::string Ellipsis(HDC hdc, const std::string& s, int width, UINT format) {
    if (Width(hdc, s, format) <= width) return s;
    // The largest n in 1..limit for which fits(n) holds, or 0 when none does.
    auto longest = [](size_t limit, auto fits) {
        size_t lo = 0, hi = limit;
        while (lo < hi) {
            size_t mid = lo + (hi - lo + 1) / 2;
            if (fits(mid)) lo = mid;
            else hi = mid - 1;
        }
        return lo;
    };
    if (format & DT_PATH_ELLIPSIS) {
        size_t slash = s.find_last_of("\\/");
        if (slash != std::string::npos) {
            std::string tail = "..." + s.substr(slash);
            size_t kept = longest(slash, [&](size_t n) { return Width(hdc, s.substr(0, n) + tail, format) <= width; });
            if (kept) return s.substr(0, kept) + tail;
        }
    }
    size_t kept = longest(s.size(), [&](size_t n) { return Width(hdc, s.substr(0, n) + "...", format) <= width; });
    return s.substr(0, kept) + "...";
}

}  // namespace

int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
    auto dc = GetDC(hdc);
    if (!dc || !text || !rect) return 0;
    std::string s = count < 0 ? std::string(text) : std::string(text, (size_t)count);
    TEXTMETRICA tm;
    if (!GetTextMetricsA(hdc, &tm)) return 0;
    int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    int width = rect->right - rect->left;
    // Break into lines.
    std::vector<Line> lines;
    std::vector<std::string> paragraphs;
    if (format & DT_SINGLELINE) {
        std::string one;
        for (char c : s) one.push_back(c == '\r' || c == '\n' ? ' ' : c);
        paragraphs.push_back(one);
    } else {
        std::string cur;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\r' || s[i] == '\n') {
                paragraphs.push_back(cur);
                cur.clear();
                if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
            } else {
                cur.push_back(s[i]);
            }
        }
        paragraphs.push_back(cur);
    }
    for (const std::string& p : paragraphs) {
        Line l = StripPrefix(p, format);
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
            lines.push_back(l);
            continue;
        }
        // Greedy word wrap at spaces; a word wider than the line stands alone.
        std::string rest = l.text;
        int prefix = l.prefixAt;
        while (true) {
            if (Width(hdc, rest, format) <= width || rest.find(' ') == std::string::npos) {
                lines.push_back(Line{rest, prefix});
                break;
            }
            size_t cut = 0;
            for (size_t i = 0; i < rest.size(); ++i)
                if (rest[i] == ' ' && Width(hdc, rest.substr(0, i), format) <= width) cut = i;
            if (cut == 0) cut = rest.find(' ');
            lines.push_back(Line{rest.substr(0, cut), prefix >= 0 && prefix < (int)cut ? prefix : -1});
            size_t next = cut;
            while (next < rest.size() && rest[next] == ' ') ++next;
            if (prefix >= 0) prefix = prefix >= (int)next ? prefix - (int)next : -1;
            rest = rest.substr(next);
            if (rest.empty()) break;
        }
    }
    if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
        for (Line& l : lines) l.text = Ellipsis(hdc, l.text, width, format);
    int total = lineHeight * (int)lines.size();
    if (format & DT_CALCRECT) {
        int maxW = 0;
        for (const Line& l : lines) maxW = std::max(maxW, Width(hdc, l.text, format));
        rect->right = rect->left + maxW;
        rect->bottom = rect->top + total;
        return total;
    }
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
    }
    int saved = 0;
    if (!(format & DT_NOCLIP)) {
        saved = SaveDC(hdc);
        IntersectClipRect(hdc, rect->left, rect->top, rect->right, rect->bottom);
    }
    UINT oldAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP);
    for (const Line& l : lines) {
        int w = Width(hdc, l.text, format);
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (width - w) / 2;
        else if (format & DT_RIGHT) x = rect->right - w;
        if ((format & DT_EXPANDTABS) && l.text.find('\t') != std::string::npos) {
            int tab = 8 * tm.tmAveCharWidth, cx = 0;
            size_t start = 0;
            for (size_t i = 0; i <= l.text.size(); ++i) {
                if (i == l.text.size() || l.text[i] == '\t') {
                    TextOutA(hdc, x + cx, y, l.text.data() + start, (int)(i - start));
                    SIZE sz;
                    GetTextExtentPoint32A(hdc, l.text.data() + start, (int)(i - start), &sz);
                    cx += sz.cx;
                    if (i < l.text.size() && tab > 0) cx = (cx / tab + 1) * tab;
                    start = i + 1;
                }
            }
        } else {
            TextOutA(hdc, x, y, l.text.data(), (int)l.text.size());
        }
        if (l.prefixAt >= 0 && !(format & DT_HIDEPREFIX)) {
            SIZE before, ch;
            GetTextExtentPoint32A(hdc, l.text.data(), l.prefixAt, &before);
            GetTextExtentPoint32A(hdc, l.text.data() + l.prefixAt, 1, &ch);
            HPEN pen = CreatePen(PS_SOLID, 1, GetTextColor(hdc));
            HGDIOBJ old = SelectObject(hdc, pen);
            POINT keep;
            MoveToEx(hdc, x + before.cx, y + tm.tmAscent + 1, &keep);
            LineTo(hdc, x + before.cx + ch.cx, y + tm.tmAscent + 1);
            MoveToEx(hdc, keep.x, keep.y, nullptr);
            SelectObject(hdc, old);
            DeleteObject(pen);
        }
        y += lineHeight;
    }
    SetTextAlign(hdc, oldAlign);
    if (saved) RestoreDC(hdc, saved);
    return total ? total : lineHeight;
}
