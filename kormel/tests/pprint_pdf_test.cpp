// Tests of the PDF writer: documents written by recorded jobs are read back by real PDF clients
// (qpdf checks the structure, pdffonts lists the fonts, pdftotext gives back the texts).
#include "ImgConv.h"
#include "PLib/PDebug.h"
#include "PLib/StorageIO.h"
#include "PPrint.h"
#include "PPrint/PrintPDF-private.h"
#include "print_test_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Without TMPDIR the files go to /tmp. The name is used as it stands and nothing is deleted
// afterwards, so a test that reuses a name writes over the earlier file.
std::string TempPath(const char* name) {
    const char* dir = getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

using printtest::RunTool;

// Whether any pixel of the first rows of the PNG is clearly red (decoded with libpng's simplified API).
bool RedInTopRows(const std::string& png, int rows) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // A PNG that cannot be read counts as red, so a check that expects no red fails when the page
    // image is missing.
    if (!png_image_begin_read_from_file(&image, png.c_str())) return true;
    // The format must be set before the size is computed: it makes libpng deliver three bytes a
    // pixel, on which the buffer size and the index below depend.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return true;
    // The height bounds the loop as well, so asking for more rows than the picture has does not
    // read past the buffer.
    for (int y = 0; y < rows && y < (int)image.height; ++y)
        for (unsigned x = 0; x < image.width; ++x) {
            const uint8_t* p = &pixels[(y * image.width + x) * 3];
            // Pure red (255, 0, 0) passes, while black fails on the first channel and an edge
            // pixel blended half with white (255, 128, 128) fails on the others.
            if (p[0] > 180 && p[1] < 100 && p[2] < 100) return true;
        }
    return false;
}

// The value returned is the height reserved for the header, in tenths of a millimetre: 60 are 6
// mm.
int HeaderWithPageNumbers(PPrint* job) {
    job->SetFont(job->CreateFont("Helvetica", 9, 0));
    // The placeholder names are recorded as plain text. The total is settled only when the last
    // page has been recorded, yet the finished document must read "Page 1 of 2" and "Page 2 of 2".
    job->PrintText(0, PPRINT_LEFT, "%s", "Page PP_CURRENT_PAGE_NUMBER of PP_TOTAL_PAGES");
    job->NewLine(1);
    return 60;
}

// Records a job of two pages under the code page and writes it to the file; the job's result.
int WriteDocument(const std::string& path, int codePage, const char* accented) {
    // The stream is declared before the job, which is given a plain pointer to it; destruction
    // runs in reverse, so the job goes first.
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    if (!out || out->Open(path.c_str(), STORAGE_IO_WRITE) != 0) return -1;
    std::unique_ptr<PPrint> job(PPrint::Get(PPRINTER_PDF, out.get()));
    if (!job) return -1;
    // EXPECT is used here because googletest's ASSERT macros return without a value and so do not
    // compile in a function that returns int.
    EXPECT_EQ(job->SetCodePage(codePage), 0);
    // The first two margins come off the width and the last two off the height: a page of 2100 x
    // 2970 tenths of a millimetre keeps 1900 x 2850, before the header takes its part.
    job->SetMargins(150, 50, 70, 50);
    // PrintText and StartDrawing name a tab by its index in this table, so tab 2 is position 1000.
    // Positions must not decrease from one entry to the next.
    const int tabs[] = {0, 500, 1000, 1500};
    job->SetTabTable(tabs, 4);
    int helvetica = job->CreateFont("Helvetica", 12, 0);
    int sans = job->CreateFont("DejaVu Sans", 10, 1);
    // A font handle is a position in the command list counted from 1, so a value of 0 or below is
    // no font.
    EXPECT_GT(helvetica, 0);
    EXPECT_GT(sans, 0);
    job->SetHeader(HeaderWithPageNumbers);
    job->NewPage();
    job->SetFont(helvetica);
    job->PrintText(0, PPRINT_LEFT, "%s", accented);
    // Parentheses and the backslash delimit and escape PDF literal strings; the caller checks that
    // they come back unchanged.
    job->PrintText(2, PPRINT_RIGHT, "%s", "a(b)c\\");
    job->NewLine(1);
    job->SetFont(sans);
    job->SetTextColor(RGB(255, 0, 0));
    job->PrintText(1, PPRINT_DECIMAL, "%s", "12.50");
    job->NewLine(1);
    // Lines, circles and polygons are refused outside an open drawing. Their coordinates here stay
    // within its 600 x 400.
    job->StartDrawing(1, 600, 400);
    job->SetColor(RGB(0, 0, 255));
    job->SetFillColor(RGB(200, 255, 200));
    job->SetLineWidth(5);
    job->DrawLine(0, 0, 600, 400);
    job->DrawCircle(300, 200, 150);
    // The array holds x and y in turn, and the count passed with it is that of points: six numbers
    // make three corners.
    const int triangle[] = {0, 400, 300, 0, 600, 400};
    job->DrawPolygon(triangle, 3);
    // Vertical text is placed inside the drawing because PrintText refuses PPRINT_VERTICAL with an
    // error.
    job->DrawText(10, 10, PPRINT_VERTICAL, "%s", "Up");
    // The drawing has to be closed before text is printed again: PrintText returns an error while
    // one is open.
    job->StopDrawing();
    job->NewLine(1);
    job->NewPage();
    job->SetFont(helvetica);
    job->PrintText(0, PPRINT_LEFT, "%s", "Second page");
    // Print plays the recorded commands into the stream, so flushing and closing come after it;
    // the tools can then read the file under its path.
    int result = job->Print();
    out->Flush();
    out->Close();
    return result;
}

// The same document is recorded under two code pages, since the code page decides whether
// Helvetica stays a standard font or is embedded. Each file then goes through structure, fonts,
// colour and text in turn.
TEST(PPrintPdf, DocumentsReadBackByPdfClients) {
    struct Case {
        int codePage;
        const char* file;
        // A hex escape takes in every hex digit that follows it, so a letter from a to f right
        // after such a byte would need the literal to be split.
        const char* accented;  // bytes of the code page
        // One byte may become several: E9 in code page 1252 is é, which UTF-8 writes as C3 A9.
        const char* utf8;      // the same text as pdftotext gives it
        bool helveticaEmbedded;
    } cases[] = {
        {1252, "cp1252.pdf", "Caf\xE9 na\xEFve \xC5ngstr\xF6m", "Café naïve Ångström", false},
        {1250, "cp1250.pdf", "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2", "Žluťoučký kůň", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = TempPath(c.file);
        // A failure here ends the whole test, the remaining code page included, because the tools
        // would have no valid file to read.
        ASSERT_EQ(WriteDocument(path, c.codePage, c.accented), 0);
        int status = 0;
        std::string check = RunTool("qpdf --check " + path, &status);
        EXPECT_EQ(status, 0) << check;
        // The exit status and the message are both checked; the message ties the test to qpdf's
        // own wording.
        EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;

        std::string fonts = RunTool("pdffonts " + path);
        // Under 1252 Helvetica is the standard Type 1 font; otherwise both are embedded TrueType.
        EXPECT_NE(fonts.find(c.helveticaEmbedded ? "TrueType" : "Type 1"), std::string::npos) << fonts;
        // The style 1 given to CreateFont for DejaVu Sans has to select the bold face.
        EXPECT_NE(fonts.find("DejaVuSans-Bold"), std::string::npos) << fonts;
        // pdffonts pads its yes and no columns; the space after "no" keeps the search from
        // matching the start of a longer word.
        EXPECT_NE(fonts.find(c.helveticaEmbedded ? "yes" : "no "), std::string::npos) << fonts;

        // The red set on the first page's second line does not reach the header or the first line.
        std::string page = TempPath("page");
        RunTool("pdftoppm -png -r 30 -f 1 -l 1 -singlefile " + path + " " + page);
        // At 30 dots an inch, 12 rows cover 0.4 inch, about 10 mm from the top edge of the sheet.
        EXPECT_FALSE(RedInTopRows(page + ".png", 12)) << "the header and the first line are black";
        // The final dash sends the text to standard output, where RunTool picks it up. The texts
        // are looked for one by one, so their order does not matter.
        std::string text = RunTool("pdftotext -layout " + path + " -");
        for (const char* expected : {c.utf8, "a(b)c\\", "12.50", "Page 1 of 2", "Page 2 of 2", "Second page"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

// Exact object numbers are pinned, so a change in the order in which the writer hands out numbers
// shows up here even if the document stays readable.
TEST(PPrintPdf, ObjectNumbersAndCrossReference) {
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    ASSERT_EQ(out->Open(TempPath("numbers.pdf").c_str(), STORAGE_IO_WRITE), 0);
    std::unique_ptr<PPrint> job(PPrint::Get(PPRINTER_PDF, out.get()));
    job->SetCodePage(1250);
    job->SetFont(job->CreateFont("DejaVu Sans", 10, 0));
    job->NewPage();
    job->PrintText(0, 1, "%s", "one");
    job->NewPage();
    ASSERT_EQ(job->Print(), 0);
    // The bytes are taken straight from the memory stream; the string must already have the full
    // size, as GetData fills it in place.
    std::string pdf(out->Size(), 0);
    out->GetData(&pdf[0], (DWORD)pdf.size());
    // Font 5, descriptor 6, font file 7 and its length 8; pages 9 and 12 with contents 10 and 13.
    EXPECT_NE(pdf.find("/Kids[9 0 R\n12 0 R\n]"), std::string::npos);
    EXPECT_NE(pdf.find("/FontDescriptor 6 0 R"), std::string::npos);
    EXPECT_NE(pdf.find("/FontFile2 7 0 R"), std::string::npos);
    // Differences names the glyphs from code 32 onwards, so 32 is the space and 33 the exclamation
    // mark.
    EXPECT_NE(pdf.find("/Differences [32 /space /exclam"), std::string::npos);
    size_t xref = pdf.find("xref\n0 15\n0000000000 65535 f \n");
    // Without a match the sum below would wrap around from npos, so the test stops here.
    ASSERT_NE(xref, std::string::npos);
    size_t first = xref + strlen("xref\n0 15\n0000000000 65535 f \n");
    // A cross-reference entry takes exactly 20 bytes. The free entry 0 is part of the searched
    // text, so objects 1 to 14 fill 280 bytes and the trailer must follow at once.
    EXPECT_EQ(pdf.substr(first + 20 * 14, 7), "trailer");
    EXPECT_EQ(pdf.compare(0, 9, "%PDF-1.3\n"), 0);
    out->Close();
}

// A 144 x 72 PNG with a red left half, written with libpng.
std::string WritePng(const char* name) {
    std::string path = TempPath(name);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 144;
    image.height = 72;
    image.format = PNG_FORMAT_RGB;
    // Every byte starts at 255, which is white; clearing green and blue for x from 0 to 71 leaves
    // (255, 0, 0).
    std::vector<uint8_t> pixels(144 * 72 * 3, 255);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 72; ++x) pixels[(y * 144 + x) * 3 + 1] = pixels[(y * 144 + x) * 3 + 2] = 0;
    png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
    return path;
}

TEST(PPrintPdf, PicturesAreEmbeddedOnceAndDrawn) {
    std::string png = WritePng("red.png");
    std::string path = TempPath("picture.pdf");
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    ASSERT_EQ(out->Open(path.c_str(), STORAGE_IO_WRITE), 0);
    std::unique_ptr<PPrint> job(PPrint::Get(PPRINTER_PDF, out.get()));
    job->NewPage();
    ASSERT_EQ(job->PrintImage(0, png.c_str(), 0, 0, false), 0);
    job->NewLine(1);
    // The second placement asks for 1016, twice the natural width, so a different size must still
    // share the picture already recorded.
    ASSERT_EQ(job->PrintImage(0, png.c_str(), 1016, 0, false), 0);
    ASSERT_EQ(job->Print(), 0);
    auto* base = static_cast<PPrintBase*>(job.get());
    int images = 0;
    for (PPrint_Command* c : base->BodyList()) images += c->Type == PPRINT_IMAGE;
    EXPECT_EQ(images, 1);
    // Index 2 is the first placement, after the page command and the picture's data. The cast
    // checks nothing, so a change in what is recorded before it needs a new index here.
    auto* placed = static_cast<PPrint_Print_Image*>(base->BodyList()[2]);
    // With no size given, 72 pixels make one inch of 254 tenths of a millimetre: 144 pixels give
    // 508 and 72 give 254.
    EXPECT_EQ(placed->Width, 508);
    EXPECT_EQ(placed->Height, 254);
    out->Flush();
    out->Close();
    int status = 0;
    std::string check = RunTool("qpdf --check " + path, &status);
    EXPECT_EQ(status, 0) << check;
    std::string page = TempPath("picture-page");
    RunTool("pdftoppm -png -r 30 -singlefile " + path + " " + page);
    EXPECT_TRUE(RedInTopRows(page + ".png", 10)) << "the picture's red half is drawn at the top";
}

TEST(PPrintPdf, EmptyJobAndBrokenOutput) {
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    ASSERT_EQ(out->Open(TempPath("empty.pdf").c_str(), STORAGE_IO_WRITE), 0);
    std::unique_ptr<PPrint> job(PPrint::Get(PPRINTER_PDF, out.get()));
    // A job without a single NewPage still prints successfully and yields a page tree with no
    // kids.
    ASSERT_EQ(job->Print(), 0);
    std::string pdf(out->Size(), 0);
    out->GetData(&pdf[0], (DWORD)pdf.size());
    EXPECT_NE(pdf.find("/Count 0\n/Kids[]"), std::string::npos);
    out->Close();
    // A stream that was never opened reports an error: nothing is written.
    std::unique_ptr<StorageIO> closed(StorageIO::Get(STORAGE_IO_FILE));
    // A job over a null stream can be created; the error comes from Print.
    std::unique_ptr<PPrint> other(PPrint::Get(PPRINTER_PDF, nullptr));
    EXPECT_EQ(other->Print(), PPRINT_ERR_OUTPUT);
    // The folder does not exist, so Open fails and the stream stays closed. Print has to report
    // that as it reports a null stream.
    EXPECT_NE(closed->Open("/nonexistent-folder/x.pdf", STORAGE_IO_WRITE), 0);
    std::unique_ptr<PPrint> closedJob(PPrint::Get(PPRINTER_PDF, closed.get()));
    EXPECT_EQ(closedJob->Print(), PPRINT_ERR_OUTPUT);
}

// The picture converter's copy of a file in another format (by the target's extension).
std::string Converted(const std::string& source, const char* name) {
    std::string target = TempPath(name);
    std::unique_ptr<IImgConvert> converter(IImgConvert::get());
    EXPECT_TRUE(converter->Load(source.c_str()));
    EXPECT_TRUE(converter->Save(target.c_str()));
    return target;
}

// The images pdfimages lists: width, height, colour space and encoding of each.
std::vector<std::string> ListedImages(const std::string& pdf) {
    std::vector<std::string> images;
    std::string list = RunTool("pdfimages -list " + pdf);
    size_t at = list.find("----");
    // From here on the position is that of the line feed before the next row; npos, when there is
    // no rule of dashes, leaves the list empty.
    at = at == std::string::npos ? at : list.find('\n', at);
    while (at != std::string::npos && at + 1 < list.size()) {
        size_t end = list.find('\n', at + 1);
        std::string line = list.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        // Each array has room for the 15 characters the format allows and the terminating zero.
        char type[16], color[16], enc[16];
        int page, num, width, height, comp, bpc;
        // A row counts only if its first nine fields are read: "1 0 image 144 72 rgb 3 8 jpeg"
        // becomes "144x72 rgb jpeg".
        if (sscanf(line.c_str(), "%d %d %15s %d %d %15s %d %d %15s", &page, &num, type, &width, &height, color, &comp,
                   &bpc, enc) == 9)
            images.push_back(std::to_string(width) + "x" + std::to_string(height) + " " + color + " " + enc);
        at = end;
    }
    return images;
}

// JPEG pictures keep their data, grey pictures become grey, metafiles are played into pictures of
// their placed size; each document is read by the PDF clients.
TEST(PPrintPdf, JpegGreyAndMetafilePictures) {
    std::string png = WritePng("source.png");
    // Building the table already runs the converter twice, so the source PNG must exist by now.
    // The listed text is compared as a prefix, which leaves the grey picture's encoding open.
    const struct Case {
        const char* file;
        std::string picture;
        int width, height;
        bool gray;
        const char* listed;
        bool red;  // the picture's red half shows on the page
    } cases[] = {
        {"jpeg.pdf", Converted(png, "photo.jpeg"), 0, 0, false, "144x72 rgb jpeg", true},
        {"grey.pdf", png, 0, 0, true, "144x72 gray", false},
        {"metafile.pdf", Converted(png, "drawing.wmf"), 400, 200, false, "400x200 rgb jpeg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = TempPath(c.file);
        std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
        ASSERT_EQ(out->Open(path.c_str(), STORAGE_IO_WRITE), 0);
        std::unique_ptr<PPrint> job(PPrint::Get(PPRINTER_PDF, out.get()));
        job->NewPage();
        ASSERT_EQ(job->PrintImage(0, c.picture.c_str(), c.width, c.height, c.gray), 0);
        ASSERT_EQ(job->Print(), 0);
        out->Flush();
        out->Close();
        int status = 0;
        std::string check = RunTool("qpdf --check " + path, &status);
        EXPECT_EQ(status, 0) << check;
        std::vector<std::string> images = ListedImages(path);
        // Exactly one image is expected, and the check also guards the access to the first element
        // below.
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].compare(0, strlen(c.listed), c.listed), 0) << images[0];
        std::string page = TempPath("picture-kind");
        RunTool("pdftoppm -png -r 30 -singlefile " + path + " " + page);
        // The grey case expects no red although its source is red on the left: equal channels
        // cannot pass the red test.
        EXPECT_EQ(RedInTopRows(page + ".png", 10), c.red);
    }
}

// The picture takes objects 9 and 10, so compared with the document without one the pages move
// from 9 and 12 to 11 and 14, and the cross-reference grows from 15 entries to 17.
TEST(PPrintPdf, ObjectNumbersWithAPicture) {
    std::string png = WritePng("numbered.png");
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    ASSERT_EQ(out->Open(TempPath("numbers-picture.pdf").c_str(), STORAGE_IO_WRITE), 0);
    std::unique_ptr<PPrint> job(PPrint::Get(PPRINTER_PDF, out.get()));
    job->SetCodePage(1250);
    job->SetFont(job->CreateFont("DejaVu Sans", 10, 0));
    job->NewPage();
    job->PrintText(0, 1, "%s", "one");
    job->NewLine(1);
    ASSERT_EQ(job->PrintImage(0, png.c_str(), 0, 0, false), 0);
    job->NewPage();
    ASSERT_EQ(job->Print(), 0);
    std::string pdf(out->Size(), 0);
    out->GetData(&pdf[0], (DWORD)pdf.size());
    // Font 5, descriptor 6, font file 7, its length 8; picture 9, its length 10; pages 11 and 14
    // with contents 12 and 15 and their lengths 13 and 16; 17 cross-reference entries.
    EXPECT_NE(pdf.find("/FontFile2 7 0 R"), std::string::npos);
    EXPECT_NE(pdf.find("9 0 obj\n<</Type/XObject"), std::string::npos);
    EXPECT_NE(pdf.find("/Length 10 0 R"), std::string::npos);
    // The page's resource name is built from the object number: object 9 is drawn as I9.
    EXPECT_NE(pdf.find("/XObject<</I9 9 0 R"), std::string::npos);
    EXPECT_NE(pdf.find("/Kids[11 0 R\n14 0 R\n]"), std::string::npos);
    EXPECT_NE(pdf.find("/Contents[12 0 R]"), std::string::npos);
    EXPECT_NE(pdf.find("/Contents[15 0 R]"), std::string::npos);
    EXPECT_NE(pdf.find("xref\n0 17\n0000000000 65535 f \n"), std::string::npos);
    EXPECT_NE(pdf.find("trailer\n<</Size 17\n"), std::string::npos);
    out->Close();
}

// A font whose program FreeType cannot read again when the document is written is reported and
// replaced by a standard font; the document stays whole and Print says so.
TEST(PPrintPdf, AnUnreadableFontProgramIsReported) {
    std::string path = TempPath("replaced.pdf");
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    ASSERT_EQ(out->Open(path.c_str(), STORAGE_IO_WRITE), 0);
    std::unique_ptr<PPrint> job(PPrint::Get(PPRINTER_PDF, out.get()));
    job->SetCodePage(1250);
    int font = job->CreateFont("DejaVu Sans", 10, 0);
    ASSERT_GT(font, 0);
    job->SetFont(font);
    job->NewPage();
    job->PrintText(0, 1, "%s", "still readable");
    // Handles count from 1 and the list from 0, hence the subtraction.
    auto* recorded = static_cast<PPrint_Font*>(static_cast<PPrintBase*>(job.get())->BodyList()[font - 1]);
    // The start of the font program in the recorded command is wiped after the text is recorded,
    // so creating the font and measuring still succeed and the failure comes while Print writes.
    memset(recorded->Program, 0, 16);
    // The error does not mean an unusable file: the checks below need a sound document with
    // Helvetica in place of the font and its text intact.
    EXPECT_EQ(job->Print(), PPRINT_ERR_FONT);
    EXPECT_NE(strstr(PDebug::GetLastErrorFile(), "PdfFonts.cpp"), nullptr) << PDebug::GetLastErrorFile();
    out->Flush();
    out->Close();
    int status = 0;
    std::string check = RunTool("qpdf --check " + path, &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(RunTool("pdffonts " + path).find("Helvetica"), std::string::npos);
    EXPECT_NE(RunTool("pdftotext " + path + " -").find("still readable"), std::string::npos);
}

}  // namespace
