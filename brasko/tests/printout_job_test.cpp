// The printout job: its results, the output file's name and folder, the rooms printed and the room
// current again afterwards, the project left unmodified, the page limit of a printout into a
// caller's folder, the code page, the fonts, the header and footer, and the removal of this
// system's old temporary files only; and the finished printout sent by e-mail as its attachment.
#include "printout_test_support.h"

#include "Bl/BLText.h"
#include "Bl/internal/BLDataFolder.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"

#include <winport.h>
#include <zeftest/files.h>
#include <zeftest/mail.h>

#include <sys/stat.h>
#include <utime.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

using printouttest::PrintoutFixture;
using printouttest::RecordingJob;
using Lines = std::vector<std::string>;

// The system form of a native path, as the layer gives paths back.
std::string SystemForm(std::string path) {
  // The expected paths are compared as text with what the printout gives back, so the separators
  // have to match as well.
  for (char& c : path)
    if (c == '/')
      c = '\\';
  return path;
}

// GetTempPathA ends the folder with a separator, so a file name can be appended directly.
std::string TempFolder() {
  char folder[1024];
  GetTempPathA(sizeof(folder), folder);
  return folder;
}

// Printout paths are in system form with backslashes; they are turned into native ones before the
// file is opened.
std::string ReadOut(const std::string& path) { return zeftest::ReadWholeFile(winport::NativePath(path.c_str())); }

class PrintoutJob : public ::testing::Test {
protected:
  void SetUp() override {
    // Three rooms, the last one current; all selected for printing.
    bl_->Project->GetCurrentRoom()->PrintSelected = 1;
    // The instance already has one room, so the added ones get the indexes 1 and 2.
    for (int i = 0; i < 2; i++) {
      ASSERT_EQ(bl_->AddRoom(), 0);
      bl_->Project->Rooms.GetAt(i + 1)->PrintSelected = 1;
    }
    ASSERT_EQ(bl_->Project->SetCurrentRoom(bl_->Project->Rooms.GetAt(2)), 0);
    bl_->Project->PrintContents = PRINTOUT_ROOM_PAGES | PRINTOUT_TECHNICAL_PAGES | PRINTOUT_SUMMARY_PAGES;
    bl_->Project->OutputKind = 1;
    // Cleared last, after the rooms and settings have been changed, so that each test starts from
    // an unmodified project.
    bl_->Project->Modified = 0;
  }
  // A name block: the project file's path and the output folder.
  void Names(const std::string& project, const std::string& folder) {
    // The block is two halves of 1024 bytes: the project's path first, the folder second. A
    // printout writes its results into the same halves, the project's file name and the full
    // output path, so Names has to be called again before the next printout. Zeroing it removes
    // what an earlier, longer path left.
    memset(names_, 0, sizeof(names_));
    BL_CopyText(names_, 1024, project.c_str());
    BL_CopyText(names_ + 1024, 1024, folder.c_str());
  }
  int Print(DLG_PRINTOUT_OPTIONS options = {}) {
    return bl_->Printout->CreatePrintout(names_, "Zefora web 2006.6", options);
  }
  std::string Folder() const { return SystemForm(out_.path()) + "\\"; }

  bltest::Instance bl_;
  zeftest::TempDir out_{"printout"};
  char names_[2048] = {};
};

TEST_F(PrintoutJob, ResultsAndTheOutputFile) {
  const struct {
    int contents, kind, selected;
    int result;
    bool file;
  } cases[] = {
      {7, 1, 1, 0, true},
      {7, 2, 1, 0, true},
      {0, 1, 1, -2, true},  // nothing chosen: an empty file
      {7, 1, 0, -1, true},  // no room selected: an empty file
      {7, 3, 1, -3, false},  // no job of that kind: no file
  };
  for (const auto& c : cases) {
    bl_->Project->PrintContents = c.contents;
    bl_->Project->OutputKind = c.kind;
    for (DB_Room* room : bl_->Project->Rooms)
      room->PrintSelected = c.selected;
    const std::string path = out_.file(c.kind == 2 ? "ZeforaWebPrintout.rtf" : "ZeforaWebPrintout.pdf");
    // The previous case's file has to go: the last case expects no file, and a PDF left by an
    // earlier one would make it fail.
    remove(path.c_str());
    Names("", Folder());
    EXPECT_EQ(Print(), c.result) << c.contents << " " << c.kind << " " << c.selected;
    struct stat st;
    EXPECT_EQ(stat(path.c_str(), &st) == 0, c.file) << path;
    if (c.file) {
      // The size tells success from failure: the cases that end with -1 or -2 have already made
      // the file but leave it empty.
      EXPECT_EQ(st.st_size > 0, c.result == 0) << path;
    }
    if (c.result == 0) {
      EXPECT_EQ(zeftest::ReadWholeFile(path).substr(0, 5), c.kind == 2 ? "{\\rtf" : "%PDF-");
    }
    // The job and its output must be released on every way out, the failed ones included.
    EXPECT_EQ(bl_->Printout->Job, nullptr);
    EXPECT_EQ(bl_->Printout->Output, nullptr);
  }

  // Without a name block the result is -3, the same as for an unknown output kind; a folder that
  // does not exist gives -4, since the file cannot be made.
  EXPECT_EQ(bl_->Printout->CreatePrintout(nullptr, "", DLG_PRINTOUT_OPTIONS{}), -3);
  bl_->Project->OutputKind = 1;
  Names("", Folder() + "missing\\");
  EXPECT_EQ(Print(), -4);
}

TEST_F(PrintoutJob, TheOutputFileIsNamedInTheFolderGiven) {
  // With these options the project's name is left out: the case below that uses them expects an
  // empty first half where the same project otherwise gives "Office.kpr".
  DLG_PRINTOUT_OPTIONS deviceOnly = {};
  BL_CopyText(deviceOnly.productCode, "TSD-400");
  deviceOnly.deviceOnly = 1;
  const struct {
    std::string project, folder;
    int kind;
    DLG_PRINTOUT_OPTIONS options;
    std::string name, path;
  } cases[] = {
      {"\\work\\projects\\Office.kpr", "", 1, {}, "Office.kpr", TempFolder() + "ZeforaWebPrintout.pdf"},
      {"\\work\\projects\\Office.kpr", "", 1, deviceOnly, "", TempFolder() + "ZeforaWebPrintout.pdf"},
      {"/work/projects/Office.kpr", Folder(), 1, {}, "Office.kpr", Folder() + "ZeforaWebPrintout.pdf"},
      {"Office.kpr", Folder(), 2, {}, "Office.kpr", Folder() + "ZeforaWebPrintout.rtf"},
      // A folder named without its last separator still holds the file.
      {"", SystemForm(out_.path()), 2, {}, "", Folder() + "ZeforaWebPrintout.rtf"},
      // A file name given in place of the folder loses everything from its extension on.
      {"", Folder() + "report.pdf", 2, {}, "", Folder() + "report.rtf"},
  };
  for (const auto& c : cases) {
    bl_->Project->OutputKind = c.kind;
    Names(c.project, c.folder);
    EXPECT_EQ(Print(c.options), 0) << c.folder;
    // Just the file name remains of the project's path, whichever separator the path was written
    // with.
    EXPECT_EQ(std::string(names_), c.name);
    EXPECT_EQ(std::string(names_ + 1024), c.path);
    EXPECT_FALSE(ReadOut(c.path).empty()) << c.path;
    // The flag is set when no folder was given and the file went to the system's temporary folder.
    EXPECT_EQ(bl_->Printout->TempFolder != 0, c.folder.empty());
  }
  // A folder too long for the name is refused, and no file is made.
  const std::string longFolder = Folder() + std::string(250, 'f') + "\\";
  Names("", longFolder);
  EXPECT_EQ(Print(), -3);
}

TEST_F(PrintoutJob, SelectedRoomsInProjectOrderAndTheCurrentRoomAfterwards) {
  DB_Project* project = bl_->Project;
  project->Rooms.GetAt(1)->PrintSelected = 0;
  // The list starts with a foreign id to show that GetRoomsToPrint replaces the contents instead
  // of adding to them.
  std::vector<int32_t> ids = {77};
  EXPECT_EQ(bl_->Printout->GetRoomsToPrint(ids), 2);
  EXPECT_EQ(ids, (std::vector<int32_t>{project->Rooms.GetAt(0)->GetId(), project->Rooms.GetAt(2)->GetId()}));

  // The room current before is current again, after a good and after a failed printout, and the
  // project is as modified as it was.
  ASSERT_EQ(project->SetCurrentRoom(project->Rooms.GetAt(1)), 0);
  const DB_Room* current = project->GetCurrentRoom();
  // Contents 7 print and give 0, contents 0 fail with -2. Each is run on an unmodified and on a
  // modified project, as the flag must be neither set nor cleared.
  for (const int contents : {7, 0})
    for (const uint8_t modified : {0, 1}) {
      project->PrintContents = contents;
      project->Modified = modified;
      Names("", Folder());
      EXPECT_EQ(Print(), contents ? 0 : -2);
      EXPECT_EQ(project->GetCurrentRoom(), current);
      EXPECT_EQ(project->Modified, modified);
      EXPECT_EQ(bl_->Printout->RememberedRoom, 0);
    }
}

TEST_F(PrintoutJob, MoreRoomsThanAHundredAreAllListed) {
  for (int i = 0; i < 120; i++) {
    ASSERT_EQ(bl_->AddRoom(), 0);
    bl_->Project->Rooms.GetAt(bl_->Project->Rooms.size() - 1)->PrintSelected = 1;
  }
  std::vector<int32_t> ids;
  // The three rooms of SetUp and the 120 added here; the last one has index 122.
  EXPECT_EQ(bl_->Printout->GetRoomsToPrint(ids), 123);
  EXPECT_EQ(ids.back(), bl_->Project->Rooms.GetAt(122)->GetId());
}

TEST_F(PrintoutJob, APrintoutIntoAGivenFolderStopsAfterFiftyPages) {
  for (const bool given : {true, false}) {
    bl_->Project->OutputKind = 2;
    Names("", given ? Folder() : "");
    C_BLPrintout* printout = bl_->Printout;
    // The steps of a printout are called one by one here, Begin, the pages, Print and End, so that
    // the page count can be read between them.
    ASSERT_EQ(printout->Begin(names_, "caption"), 0);
    int stoppedAt = 0;
    // In a given folder the check first answers on page 51 and adds one page of its own, which
    // makes 52. Without a folder the loop runs through all 60 pages and nothing is added.
    for (int page = 1; page <= 60 && !stoppedAt; page++) {
      printout->Job->NewPage();
      printout->PrintLine("page text", 0);
      if (printout->CheckPageLimit())
        stoppedAt = page;
    }
    EXPECT_EQ(printout->Stop, given ? 1 : 0);
    EXPECT_EQ(stoppedAt, given ? 51 : 0);
    EXPECT_EQ(printout->Job->GetPageCount(), given ? 52 : 60);
    // Asked again, the stopped printout adds nothing.
    EXPECT_EQ(printout->CheckPageLimit(), given ? 1 : 0);
    EXPECT_EQ(printout->Job->GetPageCount(), given ? 52 : 60);
    ASSERT_EQ(printout->Job->Print(), 0);
    printout->End();
    // Read after End, when the job is finished. The notice with the limit of 50 and its second
    // text must be in the limited document and in no other.
    const std::string rtf = ReadOut(names_ + 1024);
    EXPECT_EQ(rtf.find(bl_->GetStrParam(30105, "%i", 50)) != std::string::npos, given);
    EXPECT_EQ(rtf.find(bl_->GetStrParam(30106, nullptr)) != std::string::npos, given);
  }
}

TEST_F(PrintoutJob, TheCodePageFollowsTheUsersLanguage) {
  const struct {
    int language, codePage;
  } cases[] = {{1530, 1250}, {1518, 1250}, {1531, 1251}, {1528, 1251}, {1526, 1257},
               {1512, 1252}, {1513, 1252}, {1511, 1252}, {1536, 1252}, {1499, 1252}};
  for (const auto& c : cases)
    EXPECT_EQ(C_BLPrintout::CodePage(c.language), c.codePage) << c.language;
  bl_->Project->OutputKind = 2;
  // Up to here the mapping was asked directly; this printout shows that the user's language
  // reaches the document, whose \ansicpg word names the code page.
  bl_->Settings.LanguageId = 1530;
  Names("", Folder());
  ASSERT_EQ(Print(), 0);
  EXPECT_NE(ReadOut(names_ + 1024).find("\\ansicpg1250"), std::string::npos);
}

TEST_F(PrintoutJob, OnlyThisSystemsOwnOldTemporaryFilesAreRemoved) {
  const std::string own = winport::NativePath(C_BLPrintout::OwnTempFolder().c_str());
  const std::string prefix = C_BLPrintout::kTempFilePrefix;
  const std::string others = winport::NativePath(TempFolder().c_str());
  // The limit is an hour: a file 59 minutes old stays and one of 60 goes. Both the prefix and the
  // folder must match, so a foreign name in our folder and a file beside the folder are kept at
  // any age.
  const struct {
    std::string path;
    int minutes;
    bool kept;
  } cases[] = {
      {own + prefix + "1.tmp", 59, true},
      {own + prefix + "2.tmp", 60, false},
      {own + prefix + "3.tmp", 600, false},
      {own + "Other.tmp", 600, true},           // not our prefix
      {others + "TXT-other-program.tmp", 600, true},  // another program's, beside our folder
  };
  const time_t now = time(nullptr);
  for (const auto& c : cases) {
    zeftest::WriteWholeFile(c.path, "x");
    // The file's times are set back by the given minutes, counted in seconds from one common
    // moment.
    const utimbuf times = {now - 60 * c.minutes, now - 60 * c.minutes};
    ASSERT_EQ(utime(c.path.c_str(), &times), 0) << c.path;
  }
  // The printout itself clears the old files; no separate call is made for it.
  Names("", Folder());
  ASSERT_EQ(Print(), 0);
  for (const auto& c : cases) {
    struct stat st;
    EXPECT_EQ(stat(c.path.c_str(), &st) == 0, c.kept) << c.path;
    // These files lie outside the test's own folder, so they are removed by hand, and the next run
    // finds none of them.
    remove(c.path.c_str());
  }
  EXPECT_EQ(bl_->Printout->CleanTempFiles(1), -1);
}

TEST_F(PrintoutJob, AFinishedPrintoutIsMailedAsItsAttachment) {
  zeftest::MailCatcher composer;
  Names("", Folder());
  ASSERT_EQ(Print(), 0);
  const std::string printout = names_ + 1024;
  char resolved[PATH_MAX];
  // The mail program is expected to get the resolved native path. realpath fails for a file that
  // does not exist, so this also shows that the printout was written.
  ASSERT_NE(realpath(winport::NativePath(printout.c_str()).c_str(), resolved), nullptr) << printout;

  EXPECT_EQ(bl_->SendMail(printout.c_str()), 0);
  ASSERT_EQ(composer.calls.size(), 1u);
  EXPECT_EQ(composer.calls[0], (Lines{"xdg-email", "--utf8", "--attach", resolved}));

  // The user's mail program failing, and a printout that is not there, are failures; the
  // missing file never reaches the mail program.
  composer.status = 1;
  // The program is called and answers 1, which brings the count to 2.
  EXPECT_NE(bl_->SendMail(printout.c_str()), 0);
  EXPECT_EQ(composer.calls.size(), 2u);
  // Back to success, so that the failures below can come only from SendMail itself; the count
  // staying at 2 shows the program was not called.
  composer.status = 0;
  EXPECT_NE(bl_->SendMail((Folder() + "missing.pdf").c_str()), 0);
  EXPECT_NE(bl_->SendMail(nullptr), 0);
  EXPECT_EQ(composer.calls.size(), 2u);
}

class PrintoutPage : public PrintoutFixture {};

TEST_F(PrintoutPage, FontsFallBackToArial) {
  const struct {
    const char* face;
    const char* failing;
    Lines created;
  } cases[] = {
      {"", "", {"Arial 13 0", "Arial 13 1", "Arial 9 0", "Arial 9 1", "Arial 7 0", "Arial 7 1"}},
      {"Verdana", "", {"Verdana 13 0", "Verdana 13 1", "Verdana 9 0", "Verdana 9 1", "Verdana 7 0", "Verdana 7 1"}},
      {"Broken", "Broken",
       {"Broken 13 0", "Arial 13 0", "Broken 13 1", "Arial 13 1", "Broken 9 0", "Arial 9 0", "Broken 9 1",
        "Arial 9 1", "Broken 7 0", "Arial 7 0", "Broken 7 1", "Arial 7 1"}},
  };
  for (const auto& c : cases) {
    // Each case has its own job, which ends with the loop's round. That is why the printout's
    // pointer is set anew each time and put back to the fixture's job after the loop.
    RecordingJob job;
    job.failingFace = c.failing;
    printout_->Job = &job;
    BL_CopyText(bl_->Project->FontName, c.face);
    printout_->CreateFonts();
    Lines created;
    // Keeps the create calls and drops their first word, "createfont " being 11 characters long.
    for (const std::string& line : job.Lines("createfont "))
      created.push_back(line.substr(11));
    EXPECT_EQ(created, c.created) << c.face;
    // The handles in the order of creation; the 9-point normal font is selected.
    EXPECT_EQ(std::vector<int>(printout_->Fonts, printout_->Fonts + 6), (std::vector<int>{1, 3, 5, 2, 4, 6}));
    EXPECT_EQ(job.log.back(), "font " + std::to_string(printout_->Fonts[PRINTOUT_FONT_9]));
  }
  printout_->Job = &job_;
}

TEST_F(PrintoutPage, HeaderAndFooter) {
  // The name has to be in the buffer before FillHeaderTexts, which takes the project's file name
  // from it.
  BL_CopyText(printout_->NameBuffer, "Office.kpr");
  printout_->FillHeaderTexts("Zefora web 2006.6");
  printout_->GetFooterTexts();
  EXPECT_STREQ(printout_->ProjectFileName, "Office.kpr");
  EXPECT_STREQ(printout_->FooterCompany, "Tarsel Ventilation Ltd");
  EXPECT_STREQ(printout_->FooterWeb, "www.tarsel.example");
  // The technical database's line carries its file's date.
  const std::string label = std::string(bl_->GetStrParam(30095, nullptr)) + " - ";
  const std::string line = printout_->TechnicalDbLine;
  ASSERT_EQ(line.substr(0, label.size()), label);
  int day = 0, month = 0, year = 0;
  // All three numbers must be read, so a line with the label but no complete date fails. The year
  // is checked with its century: 24 or 1970 would not pass.
  EXPECT_EQ(sscanf(line.c_str() + label.size(), "%d.%d.%d", &day, &month, &year), 3) << line;
  EXPECT_GE(year, 2024);

  const std::string logo = std::string(bl_->Settings.ProgramDir) + "\\Pictures\\TarselLogo.bmp";
  // The page number goes in as the job's placeholder, since this one text serves for every page.
  const std::string page = std::string("text 52 2 ") + bl_->GetStrParam(82739, "%s", PPRINT_CURRENT_PAGE);
  for (const int kind : {PPRINTER_PDF, PPRINTER_RTF}) {
    job_.log.clear();
    printout_->OutputKind = kind;
    EXPECT_EQ(printout_->PrintHeader(), 230);
    // Both kinds return 230 and log the same steps; they differ in the width of the drawing area
    // and in the x positions, 105 against 420 on the left and 1190 against 1400 on the right.
    const bool rtf = kind == PPRINTER_RTF;
    const std::string x = rtf ? "105" : "420";
    EXPECT_EQ(job_.log, (Lines{"push", "textcolor 0", "color 0", "linewidth 1", "linestyle 0", "font 2", page, "newline",
                               "image 3 500 160 " + logo, rtf ? "start 12 1190 150" : "start 12 980 150", "font 2",
                               "drawtext " + x + " 20 17 Zefora web 2006.6", "font 3",
                               "drawtext " + x + " 50 17 " + line, "font 2",
                               "drawtext " + x + " 120 17 " + printout_->Date, "font 3",
                               std::string("drawtext ") + (rtf ? "1190" : "1400") + " 120 18 Office.kpr", "font 2",
                               "stop", "newline", "start 0 1900 20", "line 0 10 1900 10", "stop", "pop"}))
        << kind;
  }
  job_.log.clear();
  EXPECT_EQ(printout_->PrintFooter(), 170);
  // Everything between push and pop may change the drawing state, so the pair keeps the footer
  // from altering the page's own font and colours.
  EXPECT_EQ(job_.log, (Lines{"push", "textcolor 0", "color 0", "linewidth 1", "linestyle 0", "font 3",
                             "start 0 1900 20", "line 0 10 1900 10", "stop", "newline",
                             "text 0 1 Tarsel Ventilation Ltd", "text 41 1 www.tarsel.example", "newline",
                             "text 0 1  ", "newline", "pop"}));

  // The callbacks find the builder through the job.
  job_.SetUserParam(nullptr);
  EXPECT_EQ(PrintoutHeaderCallback(&job_), -1);
  EXPECT_EQ(PrintoutFooterCallback(&job_), -1);
  job_.SetUserParam(printout_);
  EXPECT_EQ(PrintoutFooterCallback(&job_), 170);
}

TEST_F(PrintoutPage, AMissingTechnicalDatabaseIsNamedInTheHeader) {
  // Another installation whose technical database has gone since it was opened.
  bltest::Installation installation;
  bltest::Instance other;
  // The removal itself has to succeed, or the header would find the file and the test would say
  // nothing about a missing one.
  ASSERT_EQ(remove(winport::NativePath((BL_DataFolder(other->Settings.ProgramDir) + "\\KTTechnicalData.db").c_str()).c_str()),
            0);
  other->Printout->FillHeaderTexts("");
  // The label stays and the words take the place of the date.
  EXPECT_EQ(std::string(other->Printout->TechnicalDbLine), std::string(other->GetStrParam(30095, nullptr)) + " - Not found!");
}

}  // namespace
