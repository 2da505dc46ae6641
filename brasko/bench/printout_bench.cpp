// What a printout costs a designer: the build's sample project (every room, every content of the
// printout and every room view) printed to PDF and to RTF into a temporary folder, on one core;
// to PDF also in a language printed under code page 1250, whose fonts the document embeds.
// Reported per document and per page; the goal is the whole sample to PDF within one second.
#include "bench_instance.h"

#include "Bl/BLDll.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "PProj/PProj.h"
#include "Printout/BLPrintout.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A fresh temporary folder for the run's settings and documents.
const std::string& Folder() {
  static const std::string folder = benchsupport::MakeFolder("printoutbench");
  return folder;
}

// An interface object with the sample project (beside the databases, samples/SampleProject.zwp)
// opened read-only, every room and every content chosen.
C_BLDll* Instance() {
  static C_BLDll* bl = [] {
    C_BLDll* made = benchsupport::MakeInstance(Folder());
    const std::string sample = std::string(made->Settings.ProgramDir) + "/samples/SampleProject.zwp";
    if (made->LoadProject(sample.c_str(), PROJ_MODE_READ) != 0) {
      fprintf(stderr, "cannot open the sample project %s\n", sample.c_str());
      std::abort();
    }
    DB_Project* project = made->Project;
    project->PrintContents = PRINTOUT_ROOM_PAGES | PRINTOUT_TECHNICAL_PAGES | PRINTOUT_SUMMARY_PAGES |
                             PRINTOUT_DEVICE_TABLE | PRINTOUT_CO2_DIAGRAM;
    project->PrintViews = 31;
    for (int i = 0; i < project->Rooms.size(); ++i)
      project->Rooms.GetAt(i)->PrintSelected = 1;
    return made;
  }();
  return bl;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The pages of a written document: the PDF's page tree count, the RTF's page breaks plus one.
int Pages(const std::string& path, int kind) {
  const std::string document = ReadFile(path);
  if (kind == 1) {
    const size_t tree = document.find("/Type/Pages\n/Count ");
    return tree == std::string::npos ? 0 : atoi(document.c_str() + tree + strlen("/Type/Pages\n/Count "));
  }
  // "\page" as a control word of its own, not the start of a longer one.
  int pages = 1;
  for (size_t at = document.find("\\page"); at != std::string::npos; at = document.find("\\page", at + 1))
    pages += !isalpha(static_cast<unsigned char>(document.c_str()[at + 5]));
  return pages;
}

// Arguments: the output kind (1 PDF, 2 RTF) and the interface language (1512 prints under code
// page 1252, 1530 under 1250).
void BM_PrintSample(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  C_BLDll* bl = Instance();
  bl->Project->OutputKind = kind;
  const int32_t language = bl->Settings.LanguageId;
  bl->Settings.LanguageId = static_cast<int32_t>(state.range(1));
  std::vector<char> names(2048);
  for (auto _ : state) {
    std::fill(names.begin(), names.end(), '\0');
    snprintf(names.data(), 1024, "%s", bl->FileName);
    snprintf(names.data() + 1024, 1024, "%s/", Folder().c_str());
    DLG_PRINTOUT_OPTIONS options = {};
    if (const int result = bl->Print_CreatePrintout(names.data(), options); result != 0) {
      state.SkipWithError(("the printout failed: " + std::to_string(result)).c_str());
      bl->Settings.LanguageId = language;
      return;
    }
  }
  bl->Settings.LanguageId = language;
  const std::string path = names.data() + 1024;
  const int pages = Pages(path, kind);
  state.SetLabel(std::string(kind == 1 ? "PDF" : "RTF") + (state.range(1) == 1530 ? " 1250" : " 1252"));
  state.counters["pages"] = pages;
  state.counters["bytes"] = static_cast<double>(ReadFile(path).size());
  state.counters["s/page"] = benchmark::Counter(static_cast<double>(state.iterations()) * pages,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PrintSample)
    ->Args({1, 1512})
    ->Args({1, 1530})
    ->Args({2, 1512})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
