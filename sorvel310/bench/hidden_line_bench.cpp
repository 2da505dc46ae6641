// How hidden-line removal grows with the scene: a room of 10, 100 and 1000 devices (boxes with
// ducts on them) on a grid, and a scene of mixed shapes (boxes, ducts, nuts, tori, balls,
// reductions and plane faces with arcs), seen obliquely, hidden with the self-hiding driver as the
// drawing object does. The counters give the hiding faces of each scene; the fitted growth is
// printed after each family.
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

// n shapes in rows of ten, each kind in turn.
void Mixed(gm_model* m, int n) {
    const gm_vector x{1, 0, 0}, z{0, 0, 1};
    for (int i = 0; i < n; ++i) {
        gm_point c{3.0 * (i % 10), 3.0 * (i / 10), 1.0};
        gm_point top{c.x, c.y, c.z + 1.5}, start{c.x + 1, c.y, c.z}, end{c.x, c.y + 1, c.z};
        switch (i % 8) {
        case 0: gm_box(m, &c, &x, &z, 2, 1.5, 2, 5, 0); break;
        case 1: gm_cduct(m, &c, &z, 1.2, 2, 5, 0); break;
        case 2: gm_nut(m, &c, &x, &z, 6, 2, 1, 5, 0); break;
        case 3: gm_torus(m, &c, &z, 0.9, 0.3, 5, 0); break;
        case 4: gm_ball(m, &c, 0.9, 5, 0); break;
        case 5: gm_rcreduction(m, &c, &z, 1.0, &top, &z, &x, 1.6, 1.2, 5, 0); break;
        case 6: gm_ringsectorface(m, &c, &start, nullptr, &end, 0.4, 5, 5, 5, 5, 0); break;
        default:
            gm_paface_startpoint(m, &c, 5);
            gm_paface_midpoint(m, &start, 5);
            gm_paface_arcpoint(m, &top);
            gm_paface_endpoint(m, &end, 5);
            break;
        }
    }
}

void Hide(benchmark::State& state, void (*scene)(gm_model*, int)) {
    int n = static_cast<int>(state.range(0));
    gm_model room;
    gm_model_init(&room);
    scene(&room, n);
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

void BM_HideRoom(benchmark::State& state) {
    Hide(state, Room);
}

void BM_HideMixedShapes(benchmark::State& state) {
    Hide(state, Mixed);
}

}  // namespace

BENCHMARK(BM_HideRoom)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_HideMixedShapes)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();
