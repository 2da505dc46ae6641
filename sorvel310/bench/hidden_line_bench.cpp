// How hidden-line removal grows with the scene: a room of 10, 100 and 1000 devices (boxes with
// ducts on them) on a grid, seen obliquely, hidden with the self-hiding driver as the drawing
// object does. The counters give the hiding faces of each scene; the fitted growth is printed
// after the family.
#include <benchmark/benchmark.h>

#include <cmath>

#include "sorvel.h"

namespace {

// n devices in rows of ten, half of them boxes, half ducts standing on the floor.
void Room(gm_model* m, int n) {
    const gm_vector x{1, 0, 0}, z{0, 0, 1};
    for (int i = 0; i < n; ++i) {
        gm_point c{3.0 * (i % 10), 3.0 * (i / 10), 1.0};
        if (i % 2 == 0) {
            gm_box(m, &c, &x, &z, 2, 1.5, 2, 5, 0);
        } else {
            const gm_vector up{0, 0, 1};
            gm_cduct(m, &c, &up, 1.2, 2, 5, 0);
        }
    }
}

void BM_HideRoom(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    gm_model room;
    gm_model_init(&room);
    Room(&room, n);
    gm_eyeinfo eye;
    const gm_vector view{0.4, 1, -0.6};
    gm_eyeinfo_init(&eye, &view, nullptr);
    gm_model shadow;
    gm_model_init(&shadow);
    gm_model_create_shadow(&room, &eye, &shadow, 256);
    int faces = 0;
    for (int i = 0; i < shadow.count; ++i) faces += shadow.nodes[i].type == 501;
    gm_model_release(&shadow);
    for (auto _ : state) {
        gm_model edges;
        gm_model_init(&edges);
        gm_model_create_selfhided_edgepic(&room, &eye, &edges, 0, 98);
        benchmark::DoNotOptimize(edges.count);
        gm_model_release(&edges);
    }
    state.counters["faces"] = faces;
    state.SetComplexityN(faces);
    gm_model_release(&room);
}

}  // namespace

BENCHMARK(BM_HideRoom)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();
