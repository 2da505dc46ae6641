// The pictures the printouts place: the logo of the page header, the two legend line samples of
// the device diagrams, and the empty picture shown where a product has none.
#include "pictures.h"

#include <cmath>

namespace pictures {
namespace {

const Colour kNavy{12, 52, 112};
const Colour kBlue{0, 112, 192};
const Colour kSky{120, 190, 235};
const Colour kWhite{255, 255, 255};

// The logo, 625 x 200 pixels (the header prints it 50 x 16 mm): a round mark of three air streams
// curling about its centre, and the name.
Canvas Logo() {
    Canvas canvas(625, 200);
    const Point centre{100, 100};
    canvas.FillGradient(Ellipse(centre, 82, 82, 0, 160), {40, 30}, kBlue, {160, 170}, kNavy);
    for (int k = 0; k < 3; ++k) {
        std::vector<Point> stream;
        for (int i = 0; i <= 40; ++i) {
            const double t = i / 40.0;
            const double a = 2 * kPi * k / 3 + 2.6 * t;
            const double r = 14 + 52 * t;
            stream.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
        }
        canvas.Polyline(stream, 9, kWhite);
    }
    canvas.FillEllipse(centre, 10, 10, kWhite);
    Text(canvas, "TARSEL", {208, 132}, 72, 12, kNavy);
    canvas.Line({210, 160}, {598, 160}, 4, kSky);
    return canvas;
}

// A legend line sample: 96 x 40 pixels (printed 12 x 5 mm), a short thick line in the colour the
// diagram draws with.
Canvas LegendLine(Colour colour) {
    Canvas canvas(96, 40);
    canvas.Line({10, 20}, {86, 20}, 5, colour);
    return canvas;
}

}  // namespace

Canvas EmptyPicture() { return Canvas(64, 48); }

void PrintoutPictures(std::vector<NamedPicture>& out) {
    out.push_back({"TarselLogo.bmp", Logo()});
    out.push_back({"VentilationPrintRed.bmp", LegendLine({255, 0, 0})});
    out.push_back({"VentilationPrintBlue.bmp", LegendLine({0, 0, 255})});
    out.push_back({"Empty.bmp", EmptyPicture()});
}

}  // namespace pictures
