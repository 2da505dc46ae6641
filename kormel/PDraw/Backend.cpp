// Dispatch of back-end operations by drawing mode (an installed back end, else the built-in one of
// the mode), and the error reports of the drawing object.
#include <map>

#include "PDraw/Draw-private.h"
#include "PLib/PDebug.h"

namespace {

std::map<int, PDrawBackend*>& Backends() {
  static std::map<int, PDrawBackend*> backends;
  return backends;
}

}  // namespace

PDrawBackend& DrawBackend(const PDraw& draw) {
  static PDrawBackend none;
  auto it = Backends().find(draw.drawMode);
  if (it != Backends().end() && it->second) return *it->second;
  switch (draw.drawMode) {
    case DR_ACTIVE2D: return Active2DDrawBackend();
    case DR_HDC: return GdiDrawBackend();
    case DR_OPENGL: return GlDrawBackend();
    default: return none;
  }
}

void SetDrawBackend(DR_MODE mode, PDrawBackend* backend) { Backends()[mode] = backend; }

void DrawReport(const char* source, int line, const char* text) {
  PDebug::SetFileLine(source, line);
  PDebug::AfterReport(PDebug::Error(text), false, -1);
}
