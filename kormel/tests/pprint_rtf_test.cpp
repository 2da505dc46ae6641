// Tests of the RTF writer: the document's groups and control words as written, and a real reader
// (LibreOffice, converting every document of these tests to PDF in one run) giving the texts back.
#include "ImgConv.h"
#include "PLib/StorageIO.h"
#include "PPrint.h"
#include "PPrint/PrintRTF-private.h"
#include "zeftest/files.h"
#include "print_test_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using printtest::RunTool;
using zeftest::TempDir;

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Pictures made for the tests with the picture converter: a 40 x 30 surface, its left half red.
std::string MakePicture(const TempDir& dir, const char* name) {
    std::string path = dir.file(name);
    std::unique_ptr<IImgConvert> painter(IImgConvert::get());
    HDC dc = painter->CreateDC(40, 30);
    RECT all{0, 0, 40, 30}, left{0, 0, 20, 30};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &left, red);
    DeleteObject(red);
    EXPECT_TRUE(painter->Save(path.c_str())) << name;
    return path;
}

int FooterWithPageNumbers(PPrint* job) {
    job->SetFont(job->CreateFont("DejaVu Sans", 9, 0));
    job->PrintText(0, PPRINT_LEFT, "%s", "Page PP_CURRENT_PAGE_NUMBER of PP_TOTAL_PAGES");
    job->NewLine(1);
    return 60;
}

int HeaderText(PPrint* job) {
    job->SetFont(job->CreateFont("DejaVu Sans", 9, 2));
    job->PrintText(0, PPRINT_LEFT, "%s", "Monthly report");
    job->NewLine(1);
    return 60;
}

// The documents of the tests, each recorded into a new job; LibreOffice reads every one of them.
struct Document {
    const char* name;
    std::function<void(PPrint*, const TempDir&)> record;
    std::vector<std::string> texts;  // what the reader shows, in UTF-8
};

void RecordTwoPages(PPrint* job, const TempDir& dir) {
    job->SetMargins(150, 50, 70, 50);
    const int tabs[] = {0, 35, 700, 1200};
    job->SetTabTable(tabs, 4);
    int sans = job->CreateFont("DejaVu Sans", 12, 0);
    int bold = job->CreateFont("DejaVu Sans", 10, 1);
    job->SetHeader(HeaderText);
    job->SetFooter(FooterWithPageNumbers);
    job->NewPage();
    job->SetFont(sans);
    job->PrintText(0, PPRINT_LEFT, "%s", "Caf\xE9 na\xEFve");
    job->PrintText(2, PPRINT_LEFT, "%s", "{a}\\b");
    job->NewLine(1);
    job->SetFont(bold);
    job->SetTextColor(RGB(255, 0, 0));
    job->PrintText(1, PPRINT_LEFT, "%s", "Red words");
    job->PrintText(2, PPRINT_RIGHT, "%s", "right");
    job->PrintText(3, PPRINT_DECIMAL, "%s", "12.50");
    job->NewLine(1);
    job->SetTextColor(RGB(255, 0, 0));
    job->PrintText(0, PPRINT_LEFT, "%s", "more red");
    job->NewLine(1);
    job->PrintImage(0, MakePicture(dir, "red.gif").c_str(), 400, 300, false);
    job->PrintImage(2, MakePicture(dir, "red.png").c_str(), 400, 0, false);
    job->NewLine(1);
    job->StartDrawing(1, 600, 400);
    job->SetColor(RGB(0, 0, 255));
    job->SetFillColor(RGB(200, 255, 200));
    job->SetLineWidth(5);
    job->DrawLine(0, 0, 600, 400);
    job->DrawCircle(300, 200, 150);
    const int triangle[] = {0, 400, 300, 0, 600, 400};
    job->DrawPolygon(triangle, 3);
    job->SetTextColor(RGB(0, 0, 0));
    job->DrawText(20, 20, PPRINT_LEFT, "%s", "Drawn text");
    job->StopDrawing();
    job->NewLine(1);
    job->NewPage();
    job->SetFont(sans);
    job->PrintText(0, PPRINT_LEFT, "%s", "Second page");
}

void RecordCentralEuropean(PPrint* job, const TempDir&) {
    job->SetCodePage(1250);
    job->SetFont(job->CreateFont("DejaVu Sans", 12, 0));
    job->NewPage();
    job->PrintText(0, PPRINT_LEFT, "%s", "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2");
}

void RecordMetafilePicture(PPrint* job, const TempDir& dir) {
    job->SetFont(job->CreateFont("DejaVu Sans", 12, 0));
    job->NewPage();
    job->PrintText(0, PPRINT_LEFT, "%s", "Metafile below");
    job->NewLine(1);
    job->PrintImage(0, MakePicture(dir, "red.wmf").c_str(), 400, 300, false);
}

const std::vector<Document>& Documents() {
    static const std::vector<Document> documents = {
        {"empty", [](PPrint*, const TempDir&) {}, {}},
        {"pages", RecordTwoPages,
         {"Café naïve", "{a}\\b", "Red words", "right", "12.50", "more red", "Monthly report", "Page 1 of 2",
          "Page 2 of 2", "Second page", "Drawn text"}},
        {"cp1250", RecordCentralEuropean, {"Žluťoučký kůň"}},
        {"metafile", RecordMetafilePicture, {"Metafile below"}},
    };
    return documents;
}

// Records the named document and writes it; the document's bytes ("" when Print failed).
std::string WriteDocument(const char* name, const TempDir& dir, int* result = nullptr) {
    for (const Document& document : Documents()) {
        if (strcmp(document.name, name) != 0) continue;
        std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
        EXPECT_EQ(out->Open(dir.file(std::string(name) + ".rtf").c_str(), STORAGE_IO_WRITE), 0);
        std::unique_ptr<PPrint> job(PPrint::Get(PPRINTER_RTF, out.get()));
        EXPECT_NE(job, nullptr);
        if (!job) return "";
        document.record(job.get(), dir);
        int printed = job->Print();
        if (result) *result = printed;
        std::string rtf((size_t)out->Size(), 0);
        if (!rtf.empty()) out->GetData(&rtf[0], (DWORD)rtf.size());
        out->Flush();
        out->Close();
        return printed == 0 ? rtf : "";
    }
    ADD_FAILURE() << "no document " << name;
    return "";
}

// The document's text with the creation time taken out (it changes with the clock).
std::string WithoutTime(std::string rtf) {
    size_t at = rtf.find("{\\creatim");
    size_t end = at == std::string::npos ? at : rtf.find('}', at);
    if (end != std::string::npos) rtf.replace(at, end - at, "{\\creatim");
    return rtf;
}

}  // namespace

// Writes shape properties through the RTF writer.
struct PPrintRTFProbe {
    static std::string Write(const char* name, double number, const char* text) {
        std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
        EXPECT_EQ(out->Open("shape.rtf", STORAGE_IO_WRITE), 0);
        PPrintRTF writer(out.get());
        writer.WriteShapeProperty(name, number);
        writer.WriteShapeProperty(name, text);
        std::string bytes((size_t)out->Size(), 0);
        if (!bytes.empty()) out->GetData(&bytes[0], (DWORD)bytes.size());
        out->Close();
        return bytes;
    }
};

namespace {

// A shape property is a group of its name and its value; numbers are rounded to whole ones.
TEST(PPrintRtf, ShapePropertiesNameAndValue) {
    EXPECT_EQ(PPrintRTFProbe::Write("fillColor", 255.6, "Ab c"),
              "{\\sp{\\sn fillColor}\r\n{\\sv 256}\r\n}\r\n{\\sp{\\sn fillColor}\r\n{\\sv Ab c}\r\n}\r\n");
    EXPECT_EQ(PPrintRTFProbe::Write("dxWrapDistLeft", -2.4, ""),
              "{\\sp{\\sn dxWrapDistLeft}\r\n{\\sv -2}\r\n}\r\n{\\sp{\\sn dxWrapDistLeft}\r\n{\\sv }\r\n}\r\n");
}

TEST(PPrintRtf, EmptyJobWritesTablesInformationAndPageSetUpOnly) {
    TempDir dir;
    std::string rtf = WithoutTime(WriteDocument("empty", dir));
    EXPECT_EQ(rtf,
              "{\\rtf1\\ansi\\ansicpg1252{\\colortbl;\\red0\\green0\\blue0;}\r\n"
              "{\\info{\\*\\company Tolvane}\r\n{\\creatim}\r\n}\r\n"
              "\\paperw11904\\paperh16836\\margl0\\margr0\\margt0\\margb0\\headery0\\footery0}\r\n");
}

TEST(PPrintRtf, PagesTextsAndTables) {
    TempDir dir;
    std::string rtf = WriteDocument("pages", dir);
    ASSERT_FALSE(rtf.empty());
    // A4 portrait with margins 150, 50, 70, 50.
    EXPECT_NE(rtf.find("\\paperw11904\\paperh16836\\margl850\\margr283\\margt396\\margb283\\headery396\\footery283"),
              std::string::npos);
    // Fonts by body position (the header's and footer's fonts are recorded into the body too).
    EXPECT_NE(rtf.find("{\\fonttbl{\\f1\\fnil\\fcharset0{\\*\\fname DejaVu Sans;}\r\nDejaVu Sans;}\r\n"),
              std::string::npos);
    // Red twice gives one entry; black stays number 1.
    EXPECT_NE(rtf.find("{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"), std::string::npos);
    EXPECT_EQ(Count(rtf, "\\cf2 "), 4u);
    // Only the second page begins with a hard page break.
    EXPECT_EQ(Count(rtf, "\\page"), 1u);
    size_t second = rtf.find("\\par\\page\\pard\\plain");
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(second, rtf.find("Second page"));
    EXPECT_GT(second, rtf.find("Red words"));
    // Tab 0 is at the margin: no tab stop. Tab 1 at 35 is at 198 twips. A paragraph's tab stops
    // open it, each text or picture moves to its stop with a tab.
    EXPECT_NE(rtf.find("\\par\\page\\pard\\plain\\f1\\fs24\\b0\\i0\\cf1 Second page"), std::string::npos);
    EXPECT_NE(rtf.find("}\r\n\\tx3968\\f1\\fs24\\b0\\i0\\cf1 Caf\\'e9 na\\'efve\\tab\\f1"), std::string::npos);
    EXPECT_NE(rtf.find("\\par\\pard\\plain\\tx198\\tqr\\tx3968\\tx"), std::string::npos);
    EXPECT_NE(rtf.find("\\tab\\f2\\fs20\\b0\\i0\\b\\cf2 Red words\\tab"), std::string::npos);
    EXPECT_NE(rtf.find("\\par\\pard\\plain\\tx3968{\\pict\\jpegblip"), std::string::npos);
    // The decimal separator stands at the tab: the tab stop lies left of it by "12"'s width.
    EXPECT_EQ(rtf.find("\\tx6802"), std::string::npos);
    EXPECT_NE(rtf.find(" 12.50"), std::string::npos);
    // Escapes: braces and the backslash get a backslash, bytes from 0x80 up become \'hh.
    EXPECT_NE(rtf.find(" \\{a\\}\\\\b"), std::string::npos);
    for (unsigned char c : rtf) EXPECT_LT(c, 0x80);
    // Header and footer once, with the reader's page number and the page-count field.
    EXPECT_EQ(Count(rtf, "{\\header\\pard\\plain"), 1u);
    EXPECT_EQ(Count(rtf, "{\\footer\\pard\\plain"), 1u);
    EXPECT_NE(rtf.find(" Page {\\chpgn} of {\\field{\\*\\fldinst {NUMPAGES}}{\\fldrslt {2}}}\\par\\pard\\plain\\par}"),
              std::string::npos);
    // Pictures: GIF as JPEG data, PNG as PNG; the drawing as a metafile.
    EXPECT_NE(rtf.find("{\\pict\\jpegblip\\picw1411\\pich1058\\picwgoal800\\pichgoal600\\picscalex283\\picscaley283\r\n"
                       "FFD8"),
              std::string::npos);
    EXPECT_NE(rtf.find("{\\pict\\pngblip"), std::string::npos);
    EXPECT_NE(rtf.find("{\\pict\\wmetafile2\\picw602\\pich402\\picwgoal3401\\pichgoal2267\r\n"), std::string::npos);
}

TEST(PPrintRtf, FontCharsetsFollowTheCodePage) {
    // Arabic and Japanese name their own sets: under the default set readers decode the bytes
    // as Western letters.
    const int cases[][2] = {{1252, 0}, {1250, 238}, {1251, 204}, {1257, 186}, {1256, 178}, {932, 128}};
    for (const auto& c : cases) {
        std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
        ASSERT_EQ(out->Open("charset.rtf", STORAGE_IO_WRITE), 0);
        std::unique_ptr<PPrint> job(PPrint::Get(PPRINTER_RTF, out.get()));
        ASSERT_EQ(job->SetCodePage(c[0]), 0);
        job->CreateFont("DejaVu Sans", 10, 0);
        ASSERT_EQ(job->Print(), 0);
        std::string rtf((size_t)out->Size(), 0);
        out->GetData(&rtf[0], (DWORD)rtf.size());
        char expected[64];
        snprintf(expected, sizeof expected, "\\ansicpg%d{\\fonttbl{\\f1\\fnil\\fcharset%d{", c[0], c[1]);
        EXPECT_NE(rtf.find(expected), std::string::npos) << rtf;
        out->Close();
    }
}

// A job whose pictures are stand-ins of a given pixel size, so the scales can be checked.
class SizedPictureJob : public PPrintRTF {
 public:
    explicit SizedPictureJob(StorageIO* out) : PPrintRTF(out) {}

 protected:
    int ConvertImage(StorageIO*, int, int, bool, PPrintLoadedImage* out) override {
        out->Width = 1512;
        out->Height = 1080;
        out->Kind = PPRINT_JPEG;
        for (int i = 0; i < 300; ++i) out->Data.push_back((uint8_t)i);
        return 0;
    }
};

TEST(PPrintRtf, PictureScalesAndHexLines) {
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    ASSERT_EQ(out->Open("scaled.rtf", STORAGE_IO_WRITE), 0);
    SizedPictureJob job(out.get());
    std::unique_ptr<StorageIO> picture(StorageIO::Get(STORAGE_IO_MEMORY));
    ASSERT_EQ(picture->Open("photo.jpg", STORAGE_IO_WRITE), 0);
    picture->Write("x", 1);
    job.NewPage();
    ASSERT_EQ(job.PrintImage(0, picture.get(), 756, 540, false), 0);
    ASSERT_EQ(job.Print(), 0);
    std::string rtf((size_t)out->Size(), 0);
    out->GetData(&rtf[0], (DWORD)rtf.size());
    size_t at = rtf.find("\\picscalex14\\picscaley14\r\n");
    ASSERT_NE(at, std::string::npos) << rtf;
    std::string hex = rtf.substr(at + strlen("\\picscalex14\\picscaley14\r\n"));
    // 127 bytes a line: 254 digits, then the next line.
    EXPECT_EQ(hex.find("\r\n"), 254u);
    EXPECT_EQ(hex.compare(0, 8, "00010203"), 0);
    EXPECT_EQ(hex.compare(256, 4, "7F80"), 0);
    EXPECT_EQ(hex.compare(512, 4, "FEFF"), 0);
    out->Close();
}

// The Windows metafile of the document's only drawing.
std::vector<uint8_t> DrawingBytes(const std::string& rtf) {
    size_t at = rtf.find("{\\pict\\wmetafile2");
    std::vector<uint8_t> bytes;
    if (at == std::string::npos) return bytes;
    at = rtf.find("\r\n", at);
    std::string digits;
    for (size_t i = at; i < rtf.size() && rtf[i] != '}'; ++i)
        if (isxdigit((unsigned char)rtf[i])) digits += rtf[i];
    for (size_t i = 0; i + 1 < digits.size(); i += 2) bytes.push_back((uint8_t)std::stoi(digits.substr(i, 2), nullptr, 16));
    return bytes;
}

// The functions of the metafile's records, in order.
std::vector<int> RecordFunctions(const std::vector<uint8_t>& wmf) {
    std::vector<int> functions;
    for (size_t at = 18; at + 6 <= wmf.size();) {
        uint32_t words = wmf[at] | wmf[at + 1] << 8 | wmf[at + 2] << 16 | (uint32_t)wmf[at + 3] << 24;
        functions.push_back(wmf[at + 4] | wmf[at + 5] << 8);
        if (words < 3) break;
        at += 2 * (size_t)words;
    }
    return functions;
}

TEST(PPrintRtf, DrawingsArePlayedIntoMetafiles) {
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    ASSERT_EQ(out->Open("drawing.rtf", STORAGE_IO_WRITE), 0);
    std::unique_ptr<PPrint> job(PPrint::Get(PPRINTER_RTF, out.get()));
    job->SetFont(job->CreateFont("DejaVu Sans", 10, 0));
    job->NewPage();
    ASSERT_EQ(job->StartDrawing(0, 600, 400), 0);
    const int triangle[] = {0, 400, 300, 0, 600, 400};
    job->DrawPolyline(triangle, 3);
    job->DrawText(10, 10, PPRINT_LEFT, "%s", "page PP_CURRENT_PAGE_NUMBER");
    job->StopDrawing();
    ASSERT_EQ(job->Print(), 0);
    std::string rtf((size_t)out->Size(), 0);
    out->GetData(&rtf[0], (DWORD)rtf.size());
    std::vector<uint8_t> wmf = DrawingBytes(rtf);
    ASSERT_GT(wmf.size(), 18u);
    std::vector<int> functions = RecordFunctions(wmf);
    const int moveTo = 0x0214, lineTo = 0x0213, textOut = 0x0521, extTextOut = 0x0a32;
    // The polyline is open: a move and two lines, none back to the first point.
    std::vector<int> lines;
    for (int f : functions)
        if (f == moveTo || f == lineTo) lines.push_back(f);
    EXPECT_EQ(lines, (std::vector<int>{moveTo, lineTo, lineTo}));
    EXPECT_TRUE(std::count(functions.begin(), functions.end(), textOut) +
                    std::count(functions.begin(), functions.end(), extTextOut) == 1);
    EXPECT_EQ(functions.back(), 0);  // the end record
    // The metafile opens with an invisible rectangle over the drawing's frame, 600 x 400 (the
    // parameters are bottom, right, top, left), so readers scale the frame and not the figure's box.
    const int rectangle = 0x041b;
    const auto first = std::find(functions.begin(), functions.end(), rectangle);
    ASSERT_NE(first, functions.end());
    EXPECT_EQ(std::count(functions.begin(), first, lineTo), 0);
    size_t at = 18;
    for (auto f = functions.begin(); f != first; ++f)
        at += 2 * (size_t)(wmf[at] | wmf[at + 1] << 8);
    EXPECT_EQ(wmf[at + 6] | wmf[at + 7] << 8, 400);
    EXPECT_EQ(wmf[at + 8] | wmf[at + 9] << 8, 600);
    // The drawing's text is in the metafile with the page's digits, not the reader's word.
    EXPECT_EQ(rtf.find("chpgn"), std::string::npos);
    std::string bytes(wmf.begin(), wmf.end());
    EXPECT_NE(bytes.find("page 1"), std::string::npos);
    out->Close();
}

TEST(PPrintRtf, PicturesKeepTheirFormatOrBecomeJpeg) {
    PPrintRTF job(nullptr);
    EXPECT_EQ(job.ChooseImageKind(PPRINT_GIF, 3), PPRINT_JPEG);
    EXPECT_EQ(job.ChooseImageKind(PPRINT_BMP, 3), PPRINT_JPEG);
    EXPECT_EQ(job.ChooseImageKind(PPRINT_OTHER, 1), PPRINT_JPEG);
    EXPECT_EQ(job.ChooseImageKind(PPRINT_PNG, 4), PPRINT_PNG);
    EXPECT_EQ(job.ChooseImageKind(PPRINT_WMF, 3), PPRINT_WMF);
    EXPECT_EQ(job.ChooseImageKind(PPRINT_JPEG, 1), PPRINT_JPEG);
    EXPECT_FALSE(job.AllowsPageBreak());

    // A Windows metafile picture is embedded with its own records.
    TempDir dir;
    std::string rtf = WriteDocument("metafile", dir);
    std::string wmf = zeftest::ReadWholeFile(dir.file("red.wmf"));
    ASSERT_GT(wmf.size(), 18u);
    size_t at = rtf.find("{\\pict\\wmetafile8");
    ASSERT_NE(at, std::string::npos);
    char first[16];
    snprintf(first, sizeof first, "\r\n%02X%02X%02X%02X", (uint8_t)wmf[0], (uint8_t)wmf[1], (uint8_t)wmf[2],
             (uint8_t)wmf[3]);
    EXPECT_EQ(rtf.find(first, at), rtf.find("\r\n", at));
}

TEST(PPrintRtf, RecordingNeverAddsPages) {
    std::unique_ptr<PPrint> job(PPrint::Get(PPRINTER_RTF, nullptr));
    job->SetFont(job->CreateFont("DejaVu Sans", 10, 0));
    job->NewPage();
    for (int i = 0; i < 200; ++i) {
        job->PrintText(0, PPRINT_LEFT, "%s", "line");
        job->NewLine(1);
    }
    EXPECT_EQ(job->GetPageCount(), 1);
}

TEST(PPrintRtf, BrokenOutputIsReported) {
    std::unique_ptr<PPrint> none(PPrint::Get(PPRINTER_RTF, nullptr));
    EXPECT_EQ(none->Print(), PPRINT_ERR_OUTPUT);
    // A stream whose opening failed reports an error from the start: nothing is written.
    std::unique_ptr<StorageIO> closed(StorageIO::Get(STORAGE_IO_FILE));
    EXPECT_NE(closed->Open("/nonexistent-folder/x.rtf", STORAGE_IO_WRITE), 0);
    std::unique_ptr<PPrint> job(PPrint::Get(PPRINTER_RTF, closed.get()));
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->Print(), PPRINT_ERR_OUTPUT);
}

// Whether the PNG holds at least `least` pixels near the colour.
int PixelsNear(const std::string& png, uint8_t r, uint8_t g, uint8_t b) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) return -1;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return -1;
    int n = 0;
    for (size_t i = 0; i + 2 < pixels.size(); i += 3)
        n += abs(pixels[i] - r) < 40 && abs(pixels[i + 1] - g) < 40 && abs(pixels[i + 2] - b) < 40;
    return n;
}

// LibreOffice converts every document of these tests to PDF in one run; the PDFs give back the
// texts written, and the first page shows the pictures and the drawing.
TEST(PPrintRtf, DocumentsReadBackByLibreOffice) {
    if (RunTool("command -v soffice").empty()) GTEST_SKIP() << "soffice (LibreOffice Writer) is not installed";
    TempDir dir;
    std::string files;
    for (const Document& document : Documents()) {
        ASSERT_FALSE(WriteDocument(document.name, dir).empty()) << document.name;
        files += " " + dir.file(std::string(document.name) + ".rtf");
    }
    int status = 0;
    std::string log = RunTool("cd " + dir.path() + " && soffice -env:UserInstallation=file://" + dir.file("profile") +
                                  " --headless --convert-to pdf --outdir " + dir.path() + files,
                              &status);
    ASSERT_EQ(status, 0) << log;
    for (const Document& document : Documents()) {
        SCOPED_TRACE(document.name);
        std::string pdf = dir.file(std::string(document.name) + ".pdf");
        ASSERT_EQ(access(pdf.c_str(), R_OK), 0) << log;
        std::string text = RunTool("pdftotext -layout " + pdf + " -");
        for (const std::string& expected : document.texts)
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    std::string page = dir.file("pages-1");
    RunTool("pdftoppm -png -r 50 -f 1 -l 1 -singlefile " + dir.file("pages.pdf") + " " + page);
    EXPECT_GT(PixelsNear(page + ".png", 255, 0, 0), 400) << "the red texts and the pictures' red halves";
    EXPECT_GT(PixelsNear(page + ".png", 0, 0, 255), 100) << "the drawing's blue outlines";
    EXPECT_GT(PixelsNear(page + ".png", 200, 255, 200), 200) << "the drawing's green fill";
    std::string metafile = dir.file("metafile-1");
    RunTool("pdftoppm -png -r 50 -f 1 -l 1 -singlefile " + dir.file("metafile.pdf") + " " + metafile);
    EXPECT_GT(PixelsNear(metafile + ".png", 255, 0, 0), 1000) << "the metafile picture's red half";
    // To look at them: ZEF_KEEP_RENDER names a folder that receives the PDFs and the page render.
    if (const char* keep = getenv("ZEF_KEEP_RENDER")) RunTool("cp " + dir.path() + "/*.pdf " + page + ".png " + keep);
}

}  // namespace
