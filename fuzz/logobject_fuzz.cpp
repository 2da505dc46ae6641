// Fuzz target of the diagram settings texts: the "!"-separated forms of the log objects and the
// "<pdo>" documents of the serialiser. The input is taken as a document holding one item of each
// kind, then each object reads the whole input as its own form; the byte form must never write
// past its buffer, and what each object then writes must read back to the same text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PDiagrams.h"
#include "fuzz_diagnostics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzdiagnostics::Silence();
  std::string text(reinterpret_cast<const char*>(data), size);
  PLogPen pen;
  PLogBrush brush;
  PLogFont font;
  PLogGrid grid;
  PLogText label;
  unsigned char bytes[8 + 4];
  std::memset(bytes, 0x5A, sizeof bytes);
  PLogData block(bytes, 8);
  PDiagramSerialize s;
  s.AddObject("LogPen", &pen);
  s.AddObject("LogBrush", &brush);
  s.AddObject("LogFont", &font);
  s.AddObject("Grid", &grid);
  s.AddObject("HeaderLogText", &label);
  s.AddData("Data", bytes, 8);
  s.Load(text.c_str());
  PLogObject* all[] = {&pen, &brush, &font, &grid, &label, &block};
  for (PLogObject* o : all) {
    o->FromString(text.c_str());
    // What an object holds after reading has no separator inside a field: its text form reads
    // back whole and writes the same text again.
    std::string form = o->ToString();
    if (o->FromString(form.c_str()) != 0 || o->ToString() != form) std::abort();
  }
  for (size_t i = 8; i < sizeof bytes; ++i)
    if (bytes[i] != 0x5A) std::abort();
  std::string saved;
  s.Save(&saved);
  s.Load(saved.c_str());
  return 0;
}
