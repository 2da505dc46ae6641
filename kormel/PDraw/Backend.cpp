// Dispatch of back-end operations by drawing mode, and the error reports of the drawing object.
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
  return it == Backends().end() || !it->second ? none : *it->second;
}

void SetDrawBackend(DR_MODE mode, PDrawBackend* backend) { Backends()[mode] = backend; }

void DrawReport(const char* source, int line, const char* text) {
  PDebug::SetFileLine(source, line);
  PDebug::AfterReport(PDebug::Error(text), false, -1);
}
