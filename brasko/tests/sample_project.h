// The sample project the build makes beside the programs (samples/SampleProject.zwp: five rooms
// of both ventilation principles with supply and exhaust devices and obstacles), copied into a
// fresh folder for each use, so a test may open, change and save it without touching the build's
// copy. Open it with LoadProject(SampleProject::path().c_str(), PROJ_MODE_RDWR) on an instance
// started over the build's databases (bltest::Installation).
#pragma once

#include <zeftest/files.h>

#include <string>

namespace sampletest {

// The room names of the sample, in project order; the first is current after loading.
inline const char* const kSampleRooms[] = {"Office 1.01", "Meeting room 1.02", "Classroom 1.03",
                                           "Open-plan office 2.01", "Canteen 0.01"};

class SampleProject {
public:
  SampleProject() : dir_("sample") {
    zeftest::WriteWholeFile(path(), zeftest::ReadWholeFile(zeftest::TestData("samples/SampleProject.zwp")));
  }
  // The copy's path.
  std::string path() const { return dir_.file("SampleProject.zwp"); }

private:
  zeftest::TempDir dir_;
};

}  // namespace sampletest
