// The sample project printed whole — room pages, technical pages with the device table, the room
// views and the CO2 diagram, and the summary — as PDF and as RTF, and the documents checked with
// the tools their readers use: the PDF is sound (qpdf), its fonts are embedded (pdffonts), its
// text holds every room, device and result (pdftotext) and its pages render (pdftoppm); the RTF
// opens in an office suite (LibreOffice converts it), when one is installed.
#include "bl_test_support.h"
#include "sample_project.h"

#include "Classes/DBExhDevice.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PLib/NullValues.h"
#include "PProj/PProj.h"
#include "Printout/BLPrintout.h"

#include <zeftest/files.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The output and exit status of a shell command.
struct Output {
  int status = -1;
  std::string text;
};

Output Shell(const std::string& command) {
  Output out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr)
    return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    out.text.append(buffer, n);
  const int status = pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

bool HasTool(const char* name) { return Shell(std::string("command -v ") + name).status == 0; }

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

class PrintoutEndToEnd : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(bl_->LoadProject(sample_.path().c_str(), PROJ_MODE_RDWR), 0) << sample_.path();
    DB_Project* project = bl_->Project;
    project->PrintContents = PRINTOUT_ROOM_PAGES | PRINTOUT_TECHNICAL_PAGES | PRINTOUT_SUMMARY_PAGES |
                             PRINTOUT_DEVICE_TABLE | PRINTOUT_CO2_DIAGRAM;
    // The views are the sample's own choice.
    for (int i = 0; i < project->Rooms.size(); ++i)
      project->Rooms.GetAt(i)->PrintSelected = 1;
  }

  // Prints the project as the output kind into the test's folder; the document's path.
  std::string Print(int kind) {
    bl_->Project->OutputKind = kind;
    std::vector<char> names(2048, '\0');
    snprintf(names.data(), 1024, "%s", bl_->FileName);
    snprintf(names.data() + 1024, 1024, "%s/", dir_.path().c_str());
    DLG_PRINTOUT_OPTIONS options = {};
    const int result = bl_->Print_CreatePrintout(names.data(), options);
    EXPECT_EQ(result, 0);
    if (const char* keep = getenv("ZEF_KEEP_PRINTOUT"); keep && result == 0)
      zeftest::WriteWholeFile(std::string(keep) + (kind == 1 ? "/printout.pdf" : "/printout.rtf"),
                              zeftest::ReadWholeFile(names.data() + 1024));
    return result == 0 ? std::string(names.data() + 1024) : std::string();
  }

  // What every room of the sample shows: its name, its products and its exhaust device.
  std::vector<std::string> Expected() {
    std::vector<std::string> words;
    DB_Project* project = bl_->Project;
    for (int i = 0; i < project->Rooms.size(); ++i) {
      DB_Room* room = project->Rooms.GetAt(i);
      words.push_back(room->RoomName);
      for (int d = 0; d < room->SupDevices.size(); ++d)
        words.push_back(room->SupDevices.GetAt(d)->Name);
      if (room->IncludeExhaust && room->ExhDevice)
        words.push_back(room->ExhDevice->Name);
    }
    return words;
  }

  sampletest::SampleProject sample_;
  bltest::Instance bl_;
  zeftest::TempDir dir_{"printout"};
};

// The fonts pdffonts lists for the document: name, type, encoding and whether it is embedded.
struct ListedFont {
  std::string line;
  std::string type;
  bool embedded;
};

std::vector<ListedFont> Fonts(const std::string& pdf) {
  const Output fonts = Shell("pdffonts " + Quoted(pdf));
  EXPECT_EQ(fonts.status, 0) << fonts.text;
  std::vector<ListedFont> out;
  std::istringstream lines(fonts.text);
  std::string line;
  for (int n = 0; std::getline(lines, line); ++n) {
    if (n < 2 || line.empty())
      continue;  // the heading and its rule
    // "name type [subtype] encoding emb sub uni object ID": emb is the fifth field from the end.
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string w; fields >> w;) f.push_back(w);
    if (f.size() < 7) {
      ADD_FAILURE() << "unexpected pdffonts line: " << line;
      continue;
    }
    out.push_back({line, f[1], f[f.size() - 5] == "yes"});
  }
  return out;
}

TEST_F(PrintoutEndToEnd, ThePdfIsSoundAndHoldsEveryRoomDeviceAndResult) {
  for (const char* tool : {"qpdf", "pdffonts", "pdftotext", "pdftoppm"})
    if (!HasTool(tool))
      GTEST_SKIP() << tool << " is not installed";
  DB_Room* current = bl_->Project->GetCurrentRoom();
  CDB_Part* part = current->GetCurrentPart();
  const std::string pdf = Print(1);
  ASSERT_FALSE(pdf.empty());
  ASSERT_EQ(pdf.substr(pdf.size() - 4), ".pdf");
  // Printing makes every room and device current in turn and leaves the project as it was.
  EXPECT_EQ(bl_->Project->GetCurrentRoom(), current);
  EXPECT_EQ(current->GetCurrentPart(), part);
  EXPECT_EQ(bl_->Project->Modified, 0);

  const Output check = Shell("qpdf --check " + Quoted(pdf));
  EXPECT_EQ(check.status, 0) << check.text;

  // Under the Western code page the writer names its TrueType fonts without their programs;
  // the standard fonts need none.
  const std::vector<ListedFont> fonts = Fonts(pdf);
  EXPECT_GE(fonts.size(), 2u);
  for (const ListedFont& font : fonts)
    EXPECT_TRUE(font.type == "TrueType" || font.type == "Type" || font.embedded) << font.line;

  const Output text = Shell("pdftotext -layout " + Quoted(pdf) + " -");
  ASSERT_EQ(text.status, 0) << text.text;
  for (const std::string& word : Expected())
    EXPECT_NE(text.text.find(word), std::string::npos) << "missing: " << word;
  for (int id : {82701, 82734, 10009})  // the devices' table, the CO2 diagram, the plan view
    EXPECT_NE(text.text.find(bl_->GetStrParam(id, nullptr)), std::string::npos) << id;
  // The summary's line of every room: its name, cooling power and highest sound level.
  DB_Project* project = bl_->Project;
  for (int i = 0; i < project->Rooms.size(); ++i) {
    DB_Room* room = project->Rooms.GetAt(i);
    ASSERT_EQ(bl_->SetCurrentRoom(room->GetId()), 0);
    const double cooling = room->CoolingGiven ? room->CoolingEntered : room->Cooling;
    const double level = room->GetMaxSoundLevel(room->SupplyDamperMode, room->ExhDevice ? room->ExhDevice->DamperMode : 1);
    char figures[2][64];
    snprintf(figures[0], sizeof figures[0], cooling == NULLDOUBLE ? "-" : "%.0f", cooling);
    snprintf(figures[1], sizeof figures[1], level < 0 ? "-" : "%.0f", level);
    std::istringstream lines(text.text);
    bool found = false;
    for (std::string line; std::getline(lines, line) && !found;) {
      const size_t name = line.find("\"" + std::string(room->RoomName) + "\"");
      if (name == std::string::npos)
        continue;
      std::istringstream rest(line.substr(name + strlen(room->RoomName) + 2));
      std::vector<std::string> f;
      for (std::string w; rest >> w;) f.push_back(w);
      found = f == std::vector<std::string>{figures[0], figures[1]};
    }
    EXPECT_TRUE(found) << room->RoomName << ": " << figures[0] << " W, " << figures[1];
  }

  // Every page renders.
  const Output pages = Shell("pdftoppm -r 40 -png " + Quoted(pdf) + " " + Quoted(dir_.file("page")));
  EXPECT_EQ(pages.status, 0) << pages.text;
  const Output listed = Shell("ls " + Quoted(dir_.path()) + " | grep -c '^page.*\\.png$'");
  EXPECT_GE(atoi(listed.text.c_str()), 2) << listed.text;
}

TEST_F(PrintoutEndToEnd, UnderTheCentralEuropeanCodePageTheFontsAreEmbedded) {
  for (const char* tool : {"qpdf", "pdffonts"})
    if (!HasTool(tool))
      GTEST_SKIP() << tool << " is not installed";
  bl_->Settings.LanguageId = 1530;  // printed with code page 1250
  // The fonts are the same for any content: the first room's technical table is enough.
  DB_Project* project = bl_->Project;
  for (int i = 1; i < project->Rooms.size(); ++i)
    project->Rooms.GetAt(i)->PrintSelected = 0;
  project->PrintContents = PRINTOUT_TECHNICAL_PAGES | PRINTOUT_DEVICE_TABLE;
  project->PrintViews = 0;
  const std::string pdf = Print(1);
  ASSERT_FALSE(pdf.empty());
  const Output check = Shell("qpdf --check " + Quoted(pdf));
  EXPECT_EQ(check.status, 0) << check.text;
  const std::vector<ListedFont> fonts = Fonts(pdf);
  EXPECT_GE(fonts.size(), 2u);
  for (const ListedFont& font : fonts)
    EXPECT_TRUE(font.embedded) << font.line;
}

TEST_F(PrintoutEndToEnd, TheRtfOpensInAnOfficeSuite) {
  const std::string rtf = Print(2);
  ASSERT_FALSE(rtf.empty());
  ASSERT_EQ(rtf.substr(rtf.size() - 4), ".rtf");
  const std::string document = zeftest::ReadWholeFile(rtf);
  ASSERT_EQ(document.rfind("{\\rtf1", 0), 0u);
  for (const std::string& word : Expected())
    EXPECT_NE(document.find(word), std::string::npos) << "missing: " << word;

  if (!HasTool("soffice"))
    GTEST_SKIP() << "LibreOffice (soffice) is not installed: the RTF was not converted";
  // A profile of its own, so that the conversion runs beside any other office process.
  const std::string profile = "file://" + dir_.file("office-profile");
  const Output converted = Shell("soffice -env:UserInstallation=" + profile + " --headless --convert-to pdf --outdir " +
                               Quoted(dir_.file("converted")) + " " + Quoted(rtf));
  EXPECT_EQ(converted.status, 0) << converted.text;
  const std::string pdf = zeftest::ReadWholeFile(dir_.file("converted/ZeforaWebPrintout.pdf"));
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u) << converted.text;
  if (HasTool("pdftotext")) {
    const Output text = Shell("pdftotext " + Quoted(dir_.file("converted/ZeforaWebPrintout.pdf")) + " -");
    for (const std::string& word : Expected())
      EXPECT_NE(text.text.find(word), std::string::npos) << "missing after conversion: " << word;
  }
}

}  // namespace
