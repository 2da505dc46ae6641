// Fuzz target of the web link's exports as a host calls them: each input is a sequence of calls
// on a fresh request, a byte choosing the export and the bytes after it its arguments (numbers
// at and beyond the ends of their ranges, product codes, page records with fields overwritten),
// while a thread of its own keeps rewriting the project file the calls load and save, as another
// user's upload would. Every call must answer; a failed picture must leave its file as it was, a
// failed load an empty project; the release must answer 0.
#include "fuzz_files.h"

#include "PLib/PDebug.h"

#include <felkarn.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The input read as the calls' arguments; past its end every value is 0.
class Bytes {
public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Mostly the values at the ends of the ranges a host may pass, else a small one.
  int number() {
    static const int kEnds[] = {0, -1, 1, INT_MAX, INT_MIN, INT_MAX - 100, FELKARN_PICTURE_SIDE_MAX,
                                FELKARN_PICTURE_SIDE_MAX + 1, 20000, 51, 50};
    const uint8_t pick = byte();
    if (pick < sizeof kEnds / sizeof kEnds[0])
      return kEnds[pick];
    return static_cast<int8_t>(byte()) * (pick % 4 == 0 ? 40 : 1);
  }
  double real() {
    static const double kValues[] = {0, -1, 1000, 2500, 1e300, -1e300, 0.5};
    return kValues[byte() % (sizeof kValues / sizeof kValues[0])];
  }
  const char* code() {
    static const char* const kCodes[] = {"TSD-400", "TSD-300", "TWG-300x100", "NO-SUCH", "", nullptr};
    return kCodes[byte() % (sizeof kCodes / sizeof kCodes[0])];
  }
  // Overwrites up to 16 bytes of the record, at an offset the input gives.
  template <class Record>
  void Overlay(Record* record) {
    unsigned char* bytes = reinterpret_cast<unsigned char*>(record);
    const size_t at = (static_cast<size_t>(byte()) << 8 | byte()) % sizeof(Record);
    const size_t n = byte() % 17;
    for (size_t i = 0; i < n && at + i < sizeof(Record); i++)
      bytes[at + i] = byte();
  }

private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The file's bytes ("" when it cannot be read).
std::string Contents(const std::string& path) {
  std::string bytes;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
      bytes.append(buffer, n);
    fclose(f);
  }
  return bytes;
}

// The sample project's bytes. (Statics the rewriter uses are never destroyed: it runs past exit.)
const std::string& Sample() {
  static const std::string& sample = *new std::string(Contents(fuzzfiles::BuildData("samples/SampleProject.zwp")));
  fuzzfiles::Require(!sample.empty(), "the sample project is there");
  return sample;
}

// The project file every input loads and saves.
const std::string& Shared() {
  static const std::string& path = *new std::string(fuzzfiles::Scratch() + "/shared.zwp");
  return path;
}

// Rewrites the shared project file without end: put back whole through a rename, or written over
// in place at its full length with the sample's bytes, some of them changed, and now and then cut.
void StartRewriter() {
  static std::once_flag started;
  std::call_once(started, [] {
    fuzzfiles::WriteFile(Shared(), reinterpret_cast<const uint8_t*>(Sample().data()), Sample().size());
    std::thread([] {
      const std::string copy = fuzzfiles::Scratch() + "/copy.zwp";
      for (unsigned round = 0;; round++) {
        std::string bytes = Sample();
        if (round % 3 == 2)
          bytes[(round * 7919u) % bytes.size()] ^= static_cast<char>(round | 1);
        if (round % 2 == 0) {
          fuzzfiles::WriteFile(copy, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
          rename(copy.c_str(), Shared().c_str());
        } else if (FILE* f = fopen(Shared().c_str(), "r+b")) {
          fwrite(bytes.data(), 1, bytes.size(), f);
          fclose(f);
        }
        // Every fifth round cuts the file in place under any load reading it, then the next
        // round writes it whole again.
        if (round % 5 == 4) truncate(Shared().c_str(), static_cast<off_t>((round * 104729u) % bytes.size()));
        std::this_thread::yield();
      }
    }).detach();
  });
}

void Silence() {
  PDebug::Settings->FatalMode = PDebug::Settings->ErrorMode = LOGMODE_SILENT;
  PDebug::Settings->WarningMode = PDebug::Settings->MessageMode = LOGMODE_SILENT;
}

// A picture export: a failed one must leave the file as it was.
template <class Draw>
void Picture(const std::string& file, Draw&& draw) {
  const std::string before = Contents(file);
  if (draw(file.c_str()) < 0)
    fuzzfiles::Require(Contents(file) == before, "a failed picture leaves the file as it was");
}

// One call of the request, chosen and furnished by the input.
void Call(int r, Bytes& in) {
  const std::string picture = fuzzfiles::Scratch() + "/picture.png";
  switch (in.byte() % 24) {
    case 0:
    case 1: {
      const int loaded = LoadProject(r, Shared().c_str());
      fuzzfiles::Require(loaded <= 0, "a load answers 0 or its failure");
      if (loaded < 0)
        fuzzfiles::Require(GetCurrentRoom(r) > 0, "a failed load leaves an empty project");
      break;
    }
    case 2:
      SaveProject(r, in.byte() % 2 ? nullptr : Shared().c_str());
      break;
    case 3:
      NewProject(r);
      break;
    case 4:
    case 6: {
      // The calls that take the request alone.
      static int (*const kPlain[])(int) = {AddRoom,      DeleteRoom, CopyRoom,         GetCurrentRoom, AddObstacle,
                                           DeletePart,   CopyDevice, DeleteAllDevices, HasDevices,     HasDeviceAlternatives};
      kPlain[in.byte() % (sizeof kPlain / sizeof kPlain[0])](r);
      break;
    }
    case 5: {
      const int type = in.byte() % 2 ? 210 : in.number();
      AddDevice(r, type, in.code());
      break;
    }
    case 8: {
      const int part = in.number();
      const double x = in.real(), y = in.real(), z = in.real();
      SetPartPosWCS(r, part, x, y, z);
      break;
    }
    case 9: {
      const int part = in.number();
      const double x = in.real(), y = in.real(), dx = in.real();
      const int left = in.number(), top = in.number(), width = in.number(), height = in.number();
      SetPartPosDimDCS(r, part, x, y, 0, dx, dx, dx, left, top, width, height);
      break;
    }
    case 10: {
      double point[3] = {};
      const int x = in.number(), y = in.number(), left = in.number(), top = in.number(), width = in.number(),
                height = in.number();
      TranslateDCStoMM(r, x, y, point, left, top, width, height);
      break;
    }
    case 11:
    case 12: {
      const int x = in.number(), y = in.number(), width = in.number(), view = in.byte() % 8;
      int height = in.number();
      // Pictures within the bound stay small enough for the run's pace; the bound's edges are kept.
      if (width >= 1 && height >= 1 && width <= FELKARN_PICTURE_SIDE_MAX && height <= FELKARN_PICTURE_SIDE_MAX &&
          static_cast<long long>(width) * height > 1024 * 1024)
        height = height % 128 + 1;
      const int kind = in.byte() % 4;
      const char* code = in.code();
      const int devices = in.number();
      Picture(picture, [&](const char* f) {
        return kind == 0   ? DrawModel(r, f, x, y, width, height, 0, view)
               : kind == 1 ? double(DrawCO2Diagram(r, f, x, y, width, height))
               : kind == 2 ? double(DrawPressureDropDiagram(r, f, x, y, width, height, 210, code, devices, 1, 2))
                           : double(DrawIsovelSample(r, f, x, y, width, height, view, 0xFF8200));
      });
      break;
    }
    case 13: {
      DLG_VENTILATION page{};
      if (Ventilation_ReadVar(r, &page) == 0) {
        in.Overlay(&page);
        if (in.byte() % 2)
          page.persons = in.number();
        Ventilation_UpdateVar(r, &page);
        Ventilation_WriteVar(r, &page);
      }
      break;
    }
    case 14: {
      DLG_AUTOMATIC_SELECTION page{};
      if (AutomaticDeviceSelection_ReadVar(r, &page) == 0) {
        page.minDevices = in.number();
        page.maxDevices = in.number();
        if (in.byte() % 2)
          AutomaticDeviceSelection_UpdateVar(r, &page);
        const int written = AutomaticDeviceSelection_WriteVar(r, &page);
        fuzzfiles::Require(written == 0 || written == 20049 || written == 20050 || written == -1,
                           "the selection is stored or refused with its text");
        AutomaticDeviceSelection_FreeVar(r, &page);
      }
      if (in.byte() % 4 == 0)
        AutomaticDeviceSelection_Search(r);
      break;
    }
    case 15: {
      const char* code = in.code();
      DeviceResults_SaveSelectedResult(r, code, in.number());
      break;
    }
    case 16: {
      DLG_PROJECT_INFORMATION page{};
      if (ProjectInformation_ReadVar(r, &page) == 0) {
        in.Overlay(&page);
        page.notes[sizeof page.notes - 1] = 0;
        ProjectInformation_UpdateVar(r, &page);
        ProjectInformation_WriteVar(r, &page);
      }
      break;
    }
    case 17: {
      DLG_DEVICE_PLACEMENT page{};
      if (PlaceDevice_ReadVar(r, &page) == 0) {
        in.Overlay(&page);
        if (PlaceDevice_UpdateVar(r, &page) == 0)
          PlaceDevice_WriteVar(r, &page);
      }
      break;
    }
    case 18: {
      DLG_DEVICE_POSITION page{};
      if (DevicePosition_ReadVar(r, &page) == 0) {
        DLG_DEVICE_RECORD device;
        GetDlgDeviceRecord(r, &device, page.devices, in.number());
        DevicePosition_FreeVar(r, &page);
      }
      break;
    }
    case 19: {
      char text[64];
      const double x = in.real(), y = in.real();
      CalculateSoundLevelStringAtPoint(r, x, y, 1100, text, in.byte() % (sizeof text + 1));
      break;
    }
    case 20: {
      int horizontal = in.number(), vertical = in.number();
      SetRoomSplit(r, &horizontal, &vertical);
      break;
    }
    case 7: {
      const int part = in.number();
      SetCurrentPart(r, part);
      break;
    }
    case 21: {
      char* xml = nullptr;
      if (ToKandori_XML(r, &xml) == 0 && xml)
        FreeKandori_XML(r, xml);
      break;
    }
    case 22: {
      const int index = in.number();
      SetFavoriteDevice(r, index, in.code());
      break;
    }
    case 23: {
      const char* code = in.code();
      UpdateDevice(r, code ? code : "TSD-400", in.byte() % 2);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartRewriter();
  const int request = lnkAllocateRequest(nullptr, "fuzz", "");
  fuzzfiles::Require(request > 0, "a request is allocated");
  Silence();  // every new business-logic object sets the report modes anew
  Bytes in(data, size);
  for (int calls = 0; calls < 24 && in.more(); calls++)
    Call(request, in);
  fuzzfiles::Require(lnkReleaseRequest(request) == 0, "the request is released");
  return 0;
}
