// PNG pictures taken into a document as they are: which PNGs qualify (sound ones of RGB or palette
// colours) and which are decoded and written anew, and a palette picture embedded in a PDF and
// drawn in its colours by a PDF client.
#include "PLib/StorageIO.h"
#include "PPrint.h"
#include "PPrint/PngData-private.h"
#include "print_test_support.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// PNG stores its numbers with the high byte first: a width of 8 becomes 0, 0, 0, 8.
void Put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((uint8_t)(v >> shift));
}

// The length counts the data alone, while the checksum covers the type and the data but not the
// length. An empty IEND thus takes 12 bytes: 4 of length, 4 of type and 4 of checksum.
void Chunk(Bytes& out, const char* type, const Bytes& data) {
    Put32(out, (uint32_t)data.size());
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, (uint32_t)crc32(0, body.data(), (uInt)body.size()));
}

Bytes Deflated(const Bytes& raw) {
    // compressBound gives the largest size possible; compress replaces n by the size really used,
    // and the buffer is then cut to it.
    uLongf n = compressBound((uLong)raw.size());
    Bytes out(n);
    compress(out.data(), &n, raw.data(), (uLong)raw.size());
    out.resize(n);
    return out;
}

// A PNG put together chunk by chunk, so that each case can break one thing.
struct Png {
    // The defaults make a sound RGB picture of 8 x 4 pixels, so a case sets only the fields it is
    // about.
    uint32_t width = 8, height = 4;
    uint8_t depth = 8, colour = 2, interlace = 0;
    int paletteColours = 0;     // a palette chunk of that many colours
    bool transparency = false;  // a tRNS chunk
    bool textChunk = false;     // an ancillary chunk the document does not need
    int splitData = 1;          // the pixel data in this many IDAT chunks
    int rows = -1;              // rows of pixel data (-1: the height)
    uint8_t filter = 0;         // the filter type of every row
    bool trailingData = false;  // a further IDAT after the end of the deflate stream
    bool badChecksum = false;   // the last IDAT's checksum wrong
    bool end = true;            // the IEND chunk

    // Chunks are written in the order the PNG standard asks for: the header first, the palette
    // before transparency and pixel data, the end chunk last.
    Bytes Make() const {
        Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        Bytes header;
        Put32(header, width);
        Put32(header, height);
        // These five bytes complete the 13 of the header; the two zeros are the compression and
        // filter methods, for which PNG defines only 0.
        header.insert(header.end(), {depth, colour, 0, 0, interlace});
        Chunk(out, "IHDR", header);
        if (textChunk) Chunk(out, "tEXt", Bytes{'a', 0, 'b'});
        if (paletteColours) {
            Bytes palette;
            // The red value wraps in its byte for larger palettes: colour 5 gives 300, stored as
            // 44.
            for (int i = 0; i < paletteColours; ++i) palette.insert(palette.end(), {(uint8_t)(i * 60), 0, 0});
            Chunk(out, "PLTE", palette);
        }
        if (transparency) Chunk(out, "tRNS", Bytes{0});
        // One filter byte precedes the row's bits, which are rounded up to whole bytes. Eight
        // pixels take 1 + 2 = 3 bytes at 2 bits and 1 + 24 = 25 bytes as 8-bit RGB.
        const size_t rowBytes = 1 + ((size_t)width * depth * (colour == 2 ? 3 : colour == 6 ? 4 : 1) + 7) / 8;
        Bytes raw;
        for (uint32_t y = 0; y < (rows < 0 ? height : (uint32_t)rows); ++y) {
            raw.push_back(filter);
            for (size_t x = 1; x < rowBytes; ++x) raw.push_back((uint8_t)(x * 7 + y));
        }
        const Bytes data = Deflated(raw);
        // Rounding up keeps the number of chunks within splitData: 14 bytes in three parts give 5,
        // 5 and 4. A zlib stream is never empty, so the step is at least 1 and the loop ends.
        const size_t piece = (data.size() + splitData - 1) / splitData;
        for (size_t at = 0; at < data.size(); at += piece)
            Chunk(out, "IDAT", Bytes(data.begin() + at, data.begin() + std::min(data.size(), at + piece)));
        // The last byte written so far belongs to the checksum of the last IDAT, so this has to
        // happen before another chunk is appended.
        if (badChecksum) out[out.size() - 1] ^= 1;
        // This chunk is well formed with a right checksum; only its place after the end of the
        // deflate stream is wrong.
        if (trailingData) Chunk(out, "IDAT", Bytes{1, 2, 3});
        if (end) Chunk(out, "IEND", Bytes());
        return out;
    }
};

TEST(PPrintPng, OnlySoundPngsOfRgbOrPaletteColoursAreTakenAsTheyAre) {
    const auto palette = [](uint8_t depth, int colours) {
        Png p;
        p.colour = 3;
        p.depth = depth;
        p.paletteColours = colours;
        return p;
    };
    struct Case {
        const char* what;
        Png png;
        bool taken;
    };
    std::vector<Case> cases = {{"RGB", Png(), true}, {"palette of 1 bit", palette(1, 2), true},
                               {"palette of 2 bits", palette(2, 4), true}, {"palette of 8 bits", palette(8, 200), true}};
    // Each case starts from a fresh 2-bit palette picture of three colours, which is accepted as
    // it stands, so the change made to it accounts for a refusal.
    const auto changed = [&](const char* what, bool taken, auto change) {
        Png p = palette(2, 3);
        change(p);
        cases.push_back({what, p, taken});
    };
    changed("an ancillary chunk", true, [](Png& p) { p.textChunk = true; });
    changed("pixel data in three chunks", true, [](Png& p) { p.splitData = 3; });
    changed("every row of the Paeth filter", true, [](Png& p) { p.filter = 4; });
    changed("no palette", false, [](Png& p) { p.paletteColours = 0; });
    // Two bits index four colours, so five is the first count too many.
    changed("more colours than 2 bits can index", false, [](Png& p) { p.paletteColours = 5; });
    changed("transparency", false, [](Png& p) { p.transparency = true; });
    changed("interlaced", false, [](Png& p) { p.interlace = 1; });
    // PNG defines filter types 0 to 4, which makes 5 the first unknown one.
    changed("an unknown filter type", false, [](Png& p) { p.filter = 5; });
    changed("a row missing", false, [](Png& p) { p.rows = 3; });
    changed("a row too many", false, [](Png& p) { p.rows = 5; });
    changed("data after the stream's end", false, [](Png& p) { p.trailingData = true; });
    changed("a wrong checksum", false, [](Png& p) { p.badChecksum = true; });
    changed("no end chunk", false, [](Png& p) { p.end = false; });
    // The palette goes too, since PNG forbids one in a grey picture and the refusal should come
    // from the colour type.
    changed("grey", false, [](Png& p) { p.colour = 0, p.paletteColours = 0; });
    changed("RGB with alpha", false, [](Png& p) { p.colour = 6, p.depth = 8, p.paletteColours = 0; });
    changed("RGB of 16 bits", false, [](Png& p) { p.colour = 2, p.depth = 16, p.paletteColours = 0; });
    changed("no width", false, [](Png& p) { p.width = 0; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes data = c.png.Make();
        PngLayout layout;
        ASSERT_EQ(PngEmbedsAsItIs(data, &layout), c.taken);
        // For a refused picture the layout is not looked at.
        if (!c.taken) continue;
        EXPECT_EQ(layout.Width, 8);
        EXPECT_EQ(layout.Height, 4);
        EXPECT_EQ(layout.Palette, c.png.colour == 3);
        EXPECT_EQ(layout.BitsPerSample, c.png.depth);
        // The palette comes back as three bytes a colour: 6 for two colours, 600 for 200, and none
        // for the RGB picture.
        EXPECT_EQ(PngPalette(data).size(), (size_t)(3 * c.png.paletteColours));
    }
    // Cut anywhere, the sound picture is refused.
    const Bytes whole = palette(2, 3).Make();
    PngLayout layout;
    // The cuts run from the empty input upwards in steps of 7 and stop short of the whole length,
    // so a complete picture is never among them.
    for (size_t n = 0; n < whole.size(); n += 7)
        EXPECT_FALSE(PngEmbedsAsItIs(Bytes(whole.begin(), whole.begin() + n), &layout)) << n;
}

// A PNG of 144 x 72 pixels with a palette of red and white in 1 bit: red on the left half.
std::string WritePalettePng(const std::string& path) {
    FILE* f = fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, 144, 72, 1, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Index 0 is white and index 1 red, so a row of zeros is white until its left half is set to
    // 1.
    png_color colours[2] = {{255, 255, 255}, {255, 0, 0}};
    png_set_PLTE(png, info, colours, 2);
    png_write_info(png, info);
    // With packing set, libpng takes one byte a pixel and squeezes eight into each byte of the
    // file. Otherwise it would read the first 18 bytes of the row as already packed.
    png_set_packing(png);
    std::vector<png_byte> row(144);
    for (int x = 0; x < 72; ++x) row[x] = 1;
    for (int y = 0; y < 72; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The file is closed before its path is returned, so its buffered bytes are on disk when the
    // picture is loaded.
    fclose(f);
    return path;
}

TEST(PPrintPng, APalettePictureIsDrawnInItsColours) {
    const char* dir = getenv("TMPDIR");
    const std::string folder = std::string(dir ? dir : "/tmp") + "/";
    const std::string picture = WritePalettePng(folder + "pprint_palette.png");
    const std::string pdf = folder + "pprint_palette.pdf";
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    ASSERT_EQ(out->Open(pdf.c_str(), STORAGE_IO_WRITE), 0);
    std::unique_ptr<PPrint> job(PPrint::Get(PPRINTER_PDF, out.get()));
    job->NewPage();
    // At 1440 x 720 tenths of a millimetre each pixel becomes a 1 mm square, and the red half is
    // 72 mm wide.
    ASSERT_EQ(job->PrintImage(0, picture.c_str(), 1440, 720, false), 0);
    ASSERT_EQ(job->Print(), 0);
    // The job holds a plain pointer to the stream, so it is destroyed before the stream is closed.
    job.reset();
    out->Flush();
    out->Close();
    int status = 0;
    const std::string check = printtest::RunTool("qpdf --check " + pdf, &status);
    EXPECT_EQ(status, 0) << check;
    // The colour space "index" shows that the palette was kept and the picture not turned into
    // RGB.
    EXPECT_NE(printtest::RunTool("pdfimages -list " + pdf).find(" index "), std::string::npos);
    // The page's top left corner (the margin aside) red, its top right white.
    const std::string page = folder + "pprint_palette_page";
    // Without -png pdftoppm writes a binary PPM, which the test can read without a decoder.
    printtest::RunTool("pdftoppm -r 20 -singlefile " + pdf + " " + page);
    FILE* f = fopen((page + ".ppm").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    int width = 0, height = 0, top = 0;
    ASSERT_EQ(fscanf(f, "P6 %d %d %d", &width, &height, &top), 3);
    // One white-space byte separates the header from the pixels and fscanf leaves it unread; if it
    // stayed, every channel would be shifted by one byte.
    fgetc(f);
    std::vector<uint8_t> pixels((size_t)width * height * 3);
    ASSERT_EQ(fread(pixels.data(), 1, pixels.size(), f), pixels.size());
    fclose(f);
    int red = 0, redOnTheRight = 0;
    // An eighth of an A4 page is about 37 mm, well within the picture's 72 mm of height.
    for (int y = 0; y < height / 8; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &pixels[((size_t)y * width + x) * 3];
            const bool isRed = p[0] > 180 && p[1] < 100 && p[2] < 100;
            red += isRed;
            // On an A4 page the last quarter starts about 157 mm from the left, far beyond the 72
            // mm of red. Red found there would mean wrongly read indices or a swapped palette.
            redOnTheRight += isRed && x > width * 3 / 4;
        }
    EXPECT_GT(red, 0);
    EXPECT_EQ(redOnTheRight, 0);
}

}  // namespace
