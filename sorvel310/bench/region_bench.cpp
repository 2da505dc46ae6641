// How the common outline of two polygons and the ear-clipping triangulation grow with the number
// of points: polygons of 10, 40 (the face bound of the common region) and 70 points (the segment
// bound), with the fitted growth printed after each family.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "sorvel.h"

namespace {

// A regular polygon of n points around (cx, cy); with a notch depth every second point lies
// further in, which makes a concave star.
std::vector<gm_point> Ring(int n, double cx, double cy, double notch) {
    std::vector<gm_point> points(n);
    for (int i = 0; i < n; ++i) {
        double angle = 2 * M_PI * i / n;
        double r = (i % 2 && notch > 0) ? 1.0 - notch : 1.0;
        points[i] = gm_point{cx + r * std::cos(angle), cy + r * std::sin(angle), 0};
    }
    return points;
}

void BM_CommonOutline(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    std::vector<gm_point> a = Ring(n, 0, 0, 0), b = Ring(n, 0.5, 0.3, 0);
    std::vector<gm_point> out(2 * n);
    for (auto _ : state) {
        int32_t count = gm_poly_union_xy(a.data(), n, b.data(), n, out.data(), 2 * n);
        benchmark::DoNotOptimize(count);
    }
    state.SetComplexityN(n);
}

void BM_Triangulation(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    std::vector<gm_point> star = Ring(n, 0, 0, 0.3);
    gm_model model;
    gm_model_init(&model);
    for (auto _ : state) {
        int32_t result = gm_pface_triangles_xy(&model, star.data(), n, 1, 0.0);
        if (result != 0) state.SkipWithError("the star did not triangulate");
        benchmark::DoNotOptimize(model.count);
    }
    gm_model_release(&model);
    state.SetComplexityN(n);
}

void BM_CommonArea(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    std::vector<gm_point> a = Ring(n, 0, 0, 0.3), b = Ring(n, 0.5, 0.3, 0);
    for (auto _ : state) benchmark::DoNotOptimize(gm_poly_unionarea_xy(a.data(), n, b.data(), n));
    state.SetComplexityN(n);
}

BENCHMARK(BM_CommonOutline)->Arg(10)->Arg(40)->Arg(70)->Complexity();
BENCHMARK(BM_Triangulation)->Arg(10)->Arg(40)->Arg(70)->Complexity();
BENCHMARK(BM_CommonArea)->Arg(10)->Arg(40)->Arg(70)->Complexity();

}  // namespace

BENCHMARK_MAIN();
