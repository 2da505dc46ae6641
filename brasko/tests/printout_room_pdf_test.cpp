// The room pages written by a real print job as a PDF document and read back by real PDF clients:
// qpdf checks the structure, pdftotext gives back the texts, pdftoppm renders the pages, and the
// room page without devices and the pages of device sections are compared with the expected
// pictures kept beside the tests (BRASKO_UPDATE_PICTURES set: they become the expected ones).
#include "printout_room_fixture.h"

#include "ImgConv.h"
#include "PLib/StorageIO.h"
#include "PPrint.h"

#include <zeftest/canvas.h>
#include <zeftest/files.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace printouttest {
namespace {

std::string RunTool(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe)
    return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
    out.append(buf, n);
  const int rc = pclose(pipe);
  if (status)
    *status = rc;
  return out;
}

// The room pages of the current room printed into a PDF file by a job set up as a printout's.
class RoomPagesPdf : public ::testing::Test {
protected:
  void Print(const std::string& path, DLG_PRINTOUT_OPTIONS options) {
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_FILEBUF));
    ASSERT_EQ(out->Open(path.c_str(), STORAGE_IO_WRITE), 0);
    std::unique_ptr<PPrint> job(PPrint::Get(PPRINTER_PDF, out.get()));
    ASSERT_NE(job, nullptr);
    job->SetCodePage(1252);
    job->SetPageFormat(4, 1);
    job->SetMargins(150, 50, 70, 50);
    int tabs[kPrintoutTabs];
    for (int i = 0; i < kPrintoutTabs; i++)
      tabs[i] = kPrintoutTabWidth * i;
    job->SetTabTable(tabs, kPrintoutTabs);
    C_BLPrintout* printout = bl_->Printout;
    const struct {
      int slot, size, style;
    } fonts[] = {{PRINTOUT_FONT_13, 13, 0}, {PRINTOUT_FONT_13_BOLD, 13, 1}, {PRINTOUT_FONT_9, 9, 0},
                 {PRINTOUT_FONT_9_BOLD, 9, 1},  {PRINTOUT_FONT_7, 7, 0},       {PRINTOUT_FONT_7_BOLD, 7, 1}};
    for (const auto& f : fonts)
      printout->Fonts[f.slot] = job->CreateFont("Arial", f.size, f.style);
    job->SetFont(printout->Fonts[PRINTOUT_FONT_9]);
    printout->Job = job.get();
    printout->PictureCounter = 1;
    printout->TempFolder = 1;
    job->NewPage();
    EXPECT_EQ(printout->PrintRoom(options), 0);
    printout->Job = nullptr;
    EXPECT_EQ(job->Print(), 0);
    job.reset();
    out->Close();
  }
  // The page rendered at 50 dpi into a canvas.
  void Render(const std::string& pdf, int page, const std::string& png) {
    RunTool("pdftoppm -png -r 50 -f " + std::to_string(page) + " -l " + std::to_string(page) + " -singlefile " + pdf +
        " " + png.substr(0, png.size() - 4));
  }

  // The page rendered compared with the expected picture of the name kept beside the tests.
  void ExpectPage(const std::string& pdf, int page, const std::string& name) {
    const std::string png = dir_.file(name + ".png");
    Render(pdf, page, png);
    std::unique_ptr<IImgConvert> picture(IImgConvert::get());
    ASSERT_TRUE(picture->Load(png.c_str()));
    zeftest::Canvas canvas(picture->GetWidth(), picture->GetHeight());
    HBITMAP bitmap = picture->GetBitmap();
    HDC source = CreateCompatibleDC(canvas.dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(canvas.dc, 0, 0, canvas.w, canvas.h, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bitmap);
    zeftest::ExpectPicture(canvas, std::string(BRASKO_TEST_PICTURES) + "/" + name + ".png", name.c_str(), 0.002,
                           std::getenv("BRASKO_UPDATE_PICTURES") != nullptr);
  }

  DB_Room* Room() const { return bl_->Project->GetCurrentRoom(); }
  void DescribeRoom() {
    snprintf(bl_->Project->Info[0], sizeof(bl_->Project->Info[0]), "%s", "Harbour offices");
    snprintf(bl_->Project->Info[1], sizeof(bl_->Project->Info[1]), "%s", "Pier 4, second floor");
    snprintf(bl_->Project->Info[2], sizeof(bl_->Project->Info[2]), "%s", "Port Elsby");
    snprintf(bl_->Project->Info[3], sizeof(bl_->Project->Info[3]), "%s", "A. Draughtsman");
    snprintf(bl_->Project->Note, sizeof(bl_->Project->Note), "%s",
             "Open-plan office with meeting corner.\r\nCeiling height 2.8 m, suspended ceiling.");
    DB_Room* room = Room();
    snprintf(room->RoomName, sizeof(room->RoomName), "%s", "Office 2.14");
    room->DimensionX(8);
    room->DimensionY(6);
    room->DimensionZ(2.8);
  }

  bltest::Instance bl_;
  zeftest::TempDir dir_{"roompdf"};
};

TEST_F(RoomPagesPdf, ARoomWithDevicesReadsBackWholeAndLooksAsExpected) {
  DescribeRoom();
  for (const char* code : {"TSD-300", "TSD-300", "TSD-400"})
    ASSERT_EQ(bl_->AddDevice(210, code), 0);
  const std::string pdf = dir_.file("room.pdf");
  Print(pdf, DLG_PRINTOUT_OPTIONS{});

  int status = 0;
  const std::string check = RunTool("qpdf --check " + pdf, &status);
  EXPECT_EQ(status, 0) << check;
  const std::string text = RunTool("pdftotext -layout " + pdf + " -");
  for (const char* expected : {"Harbour offices", "\"Office 2.14\"", "TSD-300, ", "TSD-400, ", "8.00", "6.00", "2.80",
                               "48.00", "134.40"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  // The first device section with its sound table, both diagrams and their legend; then its
  // picture and data under their titles, and the next section.
  ExpectPage(pdf, 1, "printout_device_page_1");
  ExpectPage(pdf, 2, "printout_device_page_2");
}

TEST_F(RoomPagesPdf, RoomPageWithoutDevicesLooksAsExpected) {
  DescribeRoom();
  const std::string pdf = dir_.file("empty.pdf");
  Print(pdf, DLG_PRINTOUT_OPTIONS{});
  ExpectPage(pdf, 1, "printout_room_page");
}

}  // namespace
}  // namespace printouttest
