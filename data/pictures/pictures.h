// The pictures the system ships beside its programs: the printout's logo and legend lines, the
// empty picture, and per product family a picture and a dimension drawing. Each is drawn here
// from scratch, so the files are the same on every build.
#pragma once

#include "raster.h"

#include <string>
#include <vector>

namespace pictures {

struct NamedPicture {
    std::string name;  // file name in its folder
    Canvas canvas;
};

// Product pictures and drawings: 480 x 360 pixels (4:3), white ground.
constexpr int kProductWidth = 480;
constexpr int kProductHeight = 360;

// A product-sized picture drawn by `draw` under the file name.
NamedPicture ProductSized(const char* name, void (*draw)(Canvas&));

// The files of the "Pictures" folder the printouts and dialogs name: "TarselLogo.bmp" (printed
// 50 x 16 mm), "VentilationPrintRed.bmp" and "VentilationPrintBlue.bmp" (legend line samples,
// 12 x 5 mm), "Empty.bmp" (shown for a product without a picture).
void PrintoutPictures(std::vector<NamedPicture>& out);
// The empty picture: 64 x 48 white pixels.
Canvas EmptyPicture();
// One picture per product family ("TSD.bmp", ...), for the "Pictures" folder.
void ProductPictures(std::vector<NamedPicture>& out);
// One dimension drawing per product family ("TSD_Dim.bmp", ...) and "Empty.bmp", for the
// "Drawings" folder; the letters match the family's dimension list.
void ProductDrawings(std::vector<NamedPicture>& out);

}  // namespace pictures
