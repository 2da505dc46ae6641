// The picture of every shape drawing with a product's sample measures, compared with the expected
// picture kept beside the tests (ZRD_UPDATE_PICTURES set makes the drawn pictures the expected).
#include "shapepic_support.h"

#include <vector>

namespace {

// Draws a table of sample shapes one after another and compares the finished canvases with stored
// PNG files. A table row gives the code and measures that are written into the single picture
// state behind ShapePic(), which Draw then renders. That state is shared by all rows, so a row has
// to be loaded afresh before its measures are filled in and the picture drawn. The row's name ties
// the steps together: it labels the failure trace and picks the expected file.
struct Sample {
    // Also the stem of the expected file, so "shape_101" is compared with shape_101.png; two rows
    // with one name would share a picture.
    const char* name;
    int code;
    // The measures after the code, which has its own field: the first one here becomes value 1 of
    // the picture state.
    std::vector<int> values;
    // A negative b means that the sample has no connection; h counts only when b is not negative,
    // and stays 0 in the rows that give b alone.
    int b = -1, h = 0;
};

// Measures in mm as a product of each kind might have them.
const Sample kSamples[] = {
    {"shape_101", 101, {200, 595, 400, 60}, 200},
    {"shape_102", 102, {400, 250, 595, 420, 300, 60, 45}, 200},
    {"shape_103", 103, {200, 270, 300, 250, 15}, 200},
    {"shape_104", 104, {250, 595, 800, 300, 50, 15}, 200},
    {"shape_105", 105, {570, 550, 260, 920, 900}, 200},
    {"shape_106", 106, {800, 150, 300, 250, 100}, 160},
    {"shape_107_face_spigot", 107, {1, 160, 300, 400, 500, 150, 0, 200, 400, 300, 30, 0, 150, 150, 200, 250}},
    {"shape_107_side_spigot", 107, {2, 160, 300, 400, 500, 150, 120, 200, 400, 300, 30, 1, 150, 150, 200, 250}},
    {"shape_107_top_spigot", 107, {3, 160, 300, 400, 500, 150, 0, 200, 400, 300, 30, 2, 150, 150, 200, 250}},
    {"shape_107_small_1", 107, {1, 160, 600, 300, 250}},
    {"shape_107_small_2", 107, {2, 160, 600, 300, 250}},
    {"shape_107_small_3", 107, {3, 160, 600, 300, 250}},
    {"shape_109", 109, {325, 125, 45}, 300, 100},
    {"shape_110", 110, {400, 250, 595, 420, 300, 60, 45}, 200},
    {"shape_111", 111, {160, 495, 350, 55}, 160},
    {"shape_112", 112, {100, 145, 40}, 100},
    {"shape_113", 113, {125, 300, 40, 100}, 125},
    {"shape_114", 114, {160, 425, 225, 20}},
    {"shape_115", 115, {400, 250, 595, 420, 300, 60, 45}, 200},
    {"shape_116", 116, {800, 400, 300, 250, 400, 300, 50, 15}, 250},
    {"shape_117", 117, {800, 400, 300, 250, 400, 300, 50, 15}, 250},
    {"shape_118", 118, {800, 400, 300, 250, 400, 300, 50, 15}, 250},
    {"shape_119", 119, {800, 400, 300, 250, 300, 900, 250, 60, 20}, 200},
    {"shape_120", 120, {250, 300, 600, 400, 50}},
    {"shape_121", 121, {250, 300, 600, 350, 250, 50}},
    {"shape_122", 122, {250, 300, 600, 350, 250, 50}},
    {"shape_123", 123, {250, 600, 300, 50}},
    {"shape_124", 124, {200, 300, 500, 300, 0, 50}},
    {"shape_125", 125, {300, 200, 300, 600, 400, 50, 50}},
    {"shape_126", 126, {300, 200, 200, 350, 600, 400, 50, 0, 0, 50}},
    {"shape_127", 127, {200, 300, 500, 300, 50}},
    {"shape_128", 128, {300, 200, 250, 600, 400, 50, 0, 0, 50}},
    {"shape_129", 129, {200, 300, 500, 400, 50, 100}},
    {"shape_130", 130, {30, 600}},
    {"shape_131", 131, {400, 300, 200}},
    {"shape_132", 132, {30, 400}},
    {"shape_133", 133, {3, 400, 300, 100, 100}},
    {"shape_140", 140, {300}},
    {"shape_141", 141, {400, 300, 200}},
    {"shape_150", 150, {300}},
    {"shape_151", 151, {400, 300, 200}},
    {"shape_160_end", 160, {1200, 300, 150, 1, 200, 75}, 125},
    {"shape_160_face", 160, {1200, 300, 150, 2, 200, 75}, 125},
    {"shape_160_top", 160, {1200, 300, 150, 3, 200, 75}, 125},
    {"shape_160_short", 160, {1200, 300, 150}, 125},
    {"shape_163", 163, {1200, 450, 300, 60, 240, 120, 160}, 125},
    {"shape_164", 164, {1200, 300, 250, 0, 0, 250, 100, 30}, 125},
    {"shape_165", 165, {1200, 450, 240, 0, 120}, 160},
    {"shape_170", 170, {800, 400, 250, 200, 150, 160}, 160},
    {"shape_180", 180, {400, 300, 200, 1}},
    {"shape_181", 181, {400, 60, 60, 5}},
    {"shape_182", 182, {400, 200, 3}},
    {"shape_183", 183, {400, 50, 4}},
    {"shape_191", 191, {300, 180, 20}},
    {"shape_192", 192, {160, 300, 600, 400, 60, 200, 50}},
};

TEST(ShapePictures, EveryShapeWithSampleMeasures) {
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.name);
        // Load takes an initializer list, which can't be made from a vector at run time, so it
        // gets none here and sets just the code, the caption and the connection.
        shapetest::Load(sample.code, {}, sample.b, sample.h);
        zrd114::zrdshapepicstate& s = zrd114::ShapePic();
        // Value 0 already holds the code, so the measures start at index 1.
        int n = 1;
        for (int v : sample.values) s.values[n++] = static_cast<int16_t>(v);
        // The count includes the code: shape_101 with its four measures gives 5. Left at the 1
        // that Load stored, the labels would show hashes instead of the measures.
        s.nvalues = static_cast<int16_t>(n);
        zeftest::Canvas canvas(shapetest::kWidth, shapetest::kHeight);
        shapetest::Draw(canvas);
        zeftest::ExpectPicture(canvas, shapetest::ExpectedPicture(sample.name), sample.name, 0.002,
                               shapetest::UpdatePictures());
    }
}

}  // namespace
