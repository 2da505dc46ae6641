// A page of the printout written through the text and table operations into a real PDF job,
// rendered by pdftoppm and compared with the expected picture (header with logo and date, a
// section title, a labelled wrapped note, unit labels, a device heading, the octave-band table,
// rules and the footer).
#include "printout_test_support.h"

#include "Bl/BLText.h"
#include "Classes/DBProject.h"

#include <libgfl.h>
#include <zeftest/canvas.h>
#include <zeftest/files.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string SystemForm(std::string path) {
  for (char& c : path)
    if (c == '/')
      c = '\\';
  return path;
}

// Copies a PNG file into a canvas of its size; false when it cannot be read.
bool LoadInto(const std::string& png, std::unique_ptr<zeftest::Canvas>& canvas) {
  static const bool started = gflLibraryInit() == GFL_NO_ERROR;
  GFL_BITMAP* bitmap = nullptr;
  if (!started || gflLoadBitmap(png.c_str(), &bitmap, nullptr, nullptr) != GFL_NO_ERROR)
    return false;
  canvas = std::make_unique<zeftest::Canvas>(bitmap->Width, bitmap->Height);
  for (int y = 0; y < bitmap->Height; y++)
    for (int x = 0; x < bitmap->Width; x++) {
      const uint8_t* p = bitmap->Data + static_cast<size_t>(y) * bitmap->BytesPerLine + x * bitmap->BytesPerPixel;
      const bool colour = bitmap->ComponentsPerPixel >= 3;
      SetPixel(canvas->dc, x, y, RGB(p[0], colour ? p[1] : p[0], colour ? p[2] : p[0]));
    }
  gflFreeBitmap(bitmap);
  return true;
}

TEST(PrintoutTextPage, APageOfTextsAndTables) {
  bltest::Instance bl;
  zeftest::TempDir out("page");
  bl->Project->OutputKind = 1;
  BL_CopyText(bl->Project->FontName, "Arial");
  char names[2048] = {};
  BL_CopyText(names, 1024, "\\projects\\Office block.kpr");
  BL_CopyText(names + 1024, 1024, (SystemForm(out.path()) + "\\").c_str());
  C_BLPrintout* printout = bl->Printout;
  ASSERT_EQ(printout->Begin(names, "Zefora web 2006.6"), 0);
  PPrint* job = printout->Job;
  job->NewPage();
  printout->PrintSectionTitle("1: Office, ground floor");
  job->NewLine(2);
  printout->PrintLabelledText("Note:",
                              "Supply air through ceiling swirl diffusers, exhaust through the corridor. The "
                              "occupied zone ends 1.8 m above the floor.\r\nChecked on site: yes",
                              true);
  printout->PrintRule(1, 0, 999999, 0);
  const struct {
    const char* label;
    double value;
    int decimals, unit;
  } rows[] = {{"Length", 10, 2, PRINTOUT_UNIT_LENGTH},
              {"Floor area", 50, 1, PRINTOUT_UNIT_AREA},
              {"Supply airflow", 125.5, 1, PRINTOUT_UNIT_AIRFLOW},
              {"Cooling load", 2500, 0, PRINTOUT_UNIT_POWER}};
  for (const auto& row : rows) {
    printout->PrintLine(row.label, 2);
    printout->PrintValue(row.value, row.decimals, 20);
    printout->PrintUnit(row.unit, 26);
    job->NewLine(1);
  }
  job->NewLine(1);
  DLG_DEVICE_PROPERTIES record = {};
  BL_CopyText(record.productCode, "TSD-400");
  record.throwCode = 1500;
  for (int band = 0; band < 8; band++) {
    record.soundCorrections[band] = 4 - 3 * band;
    record.relativeSpectrum[band] = -2 * band;
  }
  printout->PrintDeviceHeading(0, 4, record, true, false);
  job->NewLine(1);
  printout->PrintRule(1, 0, 999999, 2);
  printout->PrintOctaveBandHeader();
  printout->PrintSoundRows(record);
  job->NewLine(1);
  printout->PrintRule(4, 0, 999999, 0);
  ASSERT_EQ(job->Print(), 0);
  printout->End();

  const std::string pdf = out.file("ZeforaWebPrintout.pdf");
  const std::string page = out.file("page");
  ASSERT_EQ(system(("pdftoppm -png -r 40 -singlefile " + pdf + " " + page + " 2>/dev/null").c_str()), 0);
  std::unique_ptr<zeftest::Canvas> canvas;
  ASSERT_TRUE(LoadInto(page + ".png", canvas));
  // The header's dates change from day to day (a few hundred pixels); everything else stays.
  zeftest::ExpectPicture(*canvas, std::string(BRASKO_TEST_PICTURES) + "/printout_text_page.png",
                         "printout_text_page", 0.004, std::getenv("BRASKO_UPDATE_PICTURES") != nullptr);
}

}  // namespace
