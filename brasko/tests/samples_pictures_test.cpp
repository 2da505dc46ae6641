// The pictures shipped beside the programs: each loads with the bitmap loader at the size its
// place on the page needs, the products of the catalogue name their family's picture and
// drawing, and all of them together look as drawn.
#include "bl_test_support.h"

#include "Bl/BLPageRecords.h"
#include "PLib/gwdib.h"

#include <zeftest/canvas.h>
#include <zeftest/files.h>

#include <cstdlib>
#include <string>

namespace {

// The build's output folder, where the programs and the shipped pictures are.
std::string ProgramFolder() {
  const std::string database = zeftest::TestData("KTTechnicalData.db");
  return database.substr(0, database.find_last_of('/'));
}

struct ShippedPicture {
  const char* file;  // below the program folder
  DWORD width, height;
};

// The logo prints 500 x 160 and the legend lines 120 x 50 (tenths of a millimetre): their pixels
// keep those proportions. Product pictures and drawings are 4:3.
const ShippedPicture kShipped[] = {
    {"Pictures/TarselLogo.bmp", 625, 200},
    {"Pictures/VentilationPrintRed.bmp", 96, 40},
    {"Pictures/VentilationPrintBlue.bmp", 96, 40},
    {"Pictures/Empty.bmp", 64, 48},
    {"Pictures/TSD.bmp", 480, 360},
    {"Pictures/TWG.bmp", 480, 360},
    {"Pictures/TDL.bmp", 480, 360},
    {"Pictures/TEV.bmp", 480, 360},
    {"Drawings/TSD_Dim.bmp", 480, 360},
    {"Drawings/TWG_Dim.bmp", 480, 360},
    {"Drawings/TDL_Dim.bmp", 480, 360},
    {"Drawings/TEV_Dim.bmp", 480, 360},
    {"Drawings/Empty.bmp", 64, 48},
};

TEST(SamplesPictures, EveryPictureLoadsAtItsSize) {
  for (const ShippedPicture& picture : kShipped) {
    SCOPED_TRACE(picture.file);
    DIB dib = {};
    ASSERT_EQ(DIB_LoadFile(&dib, (ProgramFolder() + "/" + picture.file).c_str(), 1), 1);
    DWORD width = 0, height = 0, bits = 0;
    ASSERT_EQ(DIB_GetDim(&dib, &width, &height, &bits), 1);
    EXPECT_EQ(width, picture.width);
    EXPECT_EQ(height, picture.height);
    EXPECT_EQ(bits, 24u);
    DIB_Unload(&dib);
  }
  // The legend samples are the diagram's pure red and blue in the middle, white at the ends.
  for (const auto& [file, colour] : {std::pair{"Pictures/VentilationPrintRed.bmp", RGB(255, 0, 0)},
                                     std::pair{"Pictures/VentilationPrintBlue.bmp", RGB(0, 0, 255)}}) {
    DIB dib = {};
    ASSERT_EQ(DIB_LoadFile(&dib, (ProgramFolder() + "/" + file).c_str(), 1), 1);
    EXPECT_EQ(DIB_GetPixel(&dib, 48, 20), colour) << file;
    EXPECT_EQ(DIB_GetPixel(&dib, 2, 20), RGB(255, 255, 255)) << file;
    DIB_Unload(&dib);
  }
}

TEST(SamplesPictures, ProductsNameTheirFamilysPictureAndDrawing) {
  bltest::Installation install;
  bltest::Instance bl;
  snprintf(bl->Settings.ProgramDir, sizeof(bl->Settings.ProgramDir), "%s", ProgramFolder().c_str());
  const struct {
    int type;
    const char* code;
    const char* family;
  } products[] = {{210, "TSD-250", "TSD"}, {210, "TSD-600", "TSD"}, {210, "TWG-400x150", "TWG"},
                  {210, "TDL-315", "TDL"}, {220, "TEV-125", "TEV"}};
  for (const auto& product : products) {
    SCOPED_TRACE(product.code);
    DLG_DEVICE_PROPERTIES page = {};
    page.principle = std::string(product.family) == "TDL" ? 2 : 1;
    ASSERT_EQ(bl->DeviceProperties_ReadVar(&page, product.type, product.code), 0);
    EXPECT_STREQ(+page.productCode, product.code);
    EXPECT_EQ(std::string(+page.picture), ProgramFolder() + "\\Pictures\\" + product.family + ".bmp");
    EXPECT_EQ(std::string(+page.drawing), ProgramFolder() + "\\Drawings\\" + product.family + "_Dim.bmp");
    bl->DeviceProperties_FreeVar(&page);
  }
}

// Every shipped picture at half size on one sheet: products, drawings, then the logo, the two
// legend lines and the (white) empty picture on a grey field.
TEST(SamplesPictures, TheSheetOfAllPicturesLooksAsDrawn) {
  zeftest::Canvas sheet(960, 500);
  const auto place = [&](const char* file, int x, int y, int w, int h) {
    DIB dib = {};
    ASSERT_EQ(DIB_LoadFile(&dib, (ProgramFolder() + "/" + file).c_str(), 1), 1) << file;
    EXPECT_EQ(DIB_Draw2(&dib, sheet.dc, x, y, w, h), 1);
    DIB_Unload(&dib);
  };
  for (int i = 0; i < 4; ++i) {
    place(kShipped[4 + i].file, 240 * i, 0, 240, 180);
    place(kShipped[8 + i].file, 240 * i, 180, 240, 180);
  }
  place("Pictures/TarselLogo.bmp", 10, 380, 312, 100);
  place("Pictures/VentilationPrintRed.bmp", 360, 400, 96, 40);
  place("Pictures/VentilationPrintBlue.bmp", 480, 400, 96, 40);
  RECT field{620, 380, 760, 480};
  HBRUSH grey = CreateSolidBrush(RGB(160, 160, 160));
  FillRect(sheet.dc, &field, grey);
  DeleteObject(grey);
  place("Pictures/Empty.bmp", 658, 406, 64, 48);
  EXPECT_EQ(sheet.At(690, 430), RGB(255, 255, 255));
  zeftest::ExpectPicture(sheet, std::string(BRASKO_TEST_PICTURES) + "/samples_pictures.png", "samples_pictures",
                         0.002, std::getenv("BRASKO_UPDATE_PICTURES") != nullptr);
}

}  // namespace
