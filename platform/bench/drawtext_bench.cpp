// Text cut with an ellipsis: a window caption of 600, 2000 and 6000 characters drawn with
// DT_END_ELLIPSIS, and a long path with DT_PATH_ELLIPSIS, into a 300-pixel wide memory bitmap.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <string>

namespace {

// Measures how long DrawTextA takes to shorten one line of text that is far wider than its
// rectangle. Both benchmarks build a string from the length in state.range(0) and hand it to Draw,
// which sets up the bitmap and font once and times only the drawing calls.
std::string Caption(size_t length) {
    const char* words[] = {"Supply ", "air ", "terminal ", "devices ", "in ", "room ", "B-204 ", "level ", "3 - "};
    std::string s;
    for (size_t i = 0; s.size() < length; ++i) s += words[i % 9];
    s.resize(length);
    return s;
}

void Draw(benchmark::State& state, const std::string& text, UINT format) {
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, which would make
    // this one monochrome too.
    HBITMAP bm = CreateCompatibleBitmap(screen, 300, 20);
    DeleteDC(screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bm);
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ oldFont = SelectObject(dc, font);
    for (auto _ : state) {
        RECT r{0, 0, 300, 20};
        benchmark::DoNotOptimize(DrawTextA(dc, text.c_str(), -1, &r, format));
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteObject(bm);
    DeleteDC(dc);
}

void BM_CaptionEndEllipsis(benchmark::State& state) {
    Draw(state, Caption((size_t)state.range(0)), DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}
BENCHMARK(BM_CaptionEndEllipsis)->Arg(600)->Arg(2000)->Arg(6000)->Unit(benchmark::kMillisecond);

void BM_PathEllipsis(benchmark::State& state) {
    std::string path;
    while (path.size() < (size_t)state.range(0)) path += "\\projects\\hospital wing";
    // The 23-character pieces overshoot the argument: 600 gives 27 of them, 621 characters, and
    // 637 with this file name.
    path += "\\ventilation.prj";
    Draw(state, path, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_NOPREFIX);
}
BENCHMARK(BM_PathEllipsis)->Arg(600)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
