// The product library's diagrams drawn for the comparison with the diagram classes (see the
// header): init, resize, drawing tools, draw, release, as a host of the library draws them.
#include "pdiagrams_library_support.h"

#include "zrcalc.h"
#include "zrdiagram.h"

namespace pdtest {

namespace {

// The steps of the library's drawing protocol after the init, for one of its two diagrams.
struct Protocol {
  void (*resize)(int32_t, int32_t, int32_t, int32_t);
  void (*createTools)();
  void (*draw)(HDC);
  void (*destroyTools)();
  void (*release)();
};

// Draws a loaded diagram into r on a transparent background, then ends the diagram.
void Finish(const Protocol& p, bool loaded, HDC dc, RECT r) {
  if (loaded) {
    p.resize(r.left, r.top, r.right, r.bottom);
    p.createTools();
    const int mode = SetBkMode(dc, TRANSPARENT);
    p.draw(dc);
    SetBkMode(dc, mode);
  }
  p.destroyTools();
  p.release();
}

}  // namespace

LibraryRanges LibraryRangesOf(vdfilehandle fh, const BYTE* record) {
  zrflowdatatype fd{};
  zrca_load_flowdata(static_cast<uint16_t>(fh), record, &fd);
  return {fd.conn.qmin, fd.conn.qmax, fd.conn.dpmin, fd.conn.dpmax};
}

int LibrarySound(vdfilehandle fh, const BYTE* record, float qv, float dp, float* lw) {
  zrflowdatatype fd{};
  if (zrca_load_flowdata(static_cast<uint16_t>(fh), record, &fd) != 0) return 1;
  return zrca_lw(&fd, qv, dp, lw, nullptr);
}

float LibraryLpA(const float* lw) { return zrca_LpA(lw); }

void DrawLibraryPressure(HDC dc, vdfilehandle fh, const BYTE* record, float qv, float dp, RECT r) {
  zrdg_init(nullptr, fh, record, 0, qv, dp);
  Finish({zrdg_resize, zrdg_create_drawing_tools, zrdg_draw_diagram, zrdg_destroy_drawing_tools, zrdg_release}, true,
         dc, r);
}

int DrawLibraryThrow(HDC dc, vdfilehandle fh, const BYTE* record, float qv, RECT r) {
  L2dg_reset_parameters();
  const int loaded = L2dg_init(nullptr, fh, record, 0, qv, 0, 0, 0);
  Finish({L2dg_resize, L2dg_create_drawing_tools, L2dg_draw_diagram, L2dg_destroy_drawing_tools, L2dg_release},
         loaded >= 0, dc, r);
  return loaded;
}

}  // namespace pdtest
