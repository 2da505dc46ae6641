// The classic frame of a top-level window painted again: an 800 x 600 window with a caption, its
// icon, buttons and a menu bar, as the main window is drawn each time a dialog over it closes.
#include <benchmark/benchmark.h>
#include <windows.h>

namespace {

void BM_CaptionedFramePainted(benchmark::State& state) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FrameBench";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "FrameBench", "Zefora web - Version 2006.6 - Sample project", WS_OVERLAPPEDWINDOW,
                                  0, 0, 800, 600, nullptr, nullptr, wc.hInstance, nullptr);
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, 1, "&File");
    AppendMenuA(menu, MF_STRING, 2, "&Help");
    SetMenu(window, menu);
    ShowWindow(window, SW_SHOW);
    for (auto _ : state) RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    DestroyWindow(window);
}
BENCHMARK(BM_CaptionedFramePainted)->Unit(benchmark::kMillisecond);

}  // namespace
