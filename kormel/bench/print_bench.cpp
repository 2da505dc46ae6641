// The print job's PDF writer beside cairo's PDF surface on the same document: 50 A4 pages of
// text in three fonts (a heading font and two table fonts), a table of 25 rows with a right-aligned
// and a decimal-aligned column on every page, and -- in the full document, not in the text-only
// one -- rule lines and a circle drawn on every page and 20 different pictures (PNG files, 160 x 120
// pixels) placed over the document. Each is written under code page 1252 and again under 1250
// (other accented letters; the job embeds its TrueType fonts there). cairo is used as its own users
// would for this work: a PDF surface on the file, the toy text API over fontconfig and FreeType,
// text extents for the alignments, PNG pictures read with cairo_image_surface_create_from_png and
// painted scaled. Both sides read the pictures from their files and write their document to a file
// inside the timed loop; a process prints many documents, so the times are those of the second
// and later ones. Prints the times, the file sizes and their ratios.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <png.h>

#include "PLib/StorageIO.h"
#include "PPrint.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const int kPages = 50;
const int kRows = 25;
const int kPictures = 20;

std::string folder;
std::vector<std::string> pictures;

// The accented words of each code page: the job's bytes and the same text in UTF-8 for cairo.
struct CodePageText {
    int codePage;
    const char* bytes;
    const char* utf8;
};
const CodePageText kTexts[] = {
    {1252, "Caf\xE9 na\xEFve \xC5ngstr\xF6m", "Café naïve Ångström"},
    {1250, "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2", "Žluťoučký kůň"},
};

// Picture i: a colour gradient with a band whose place depends on i, so all 20 differ.
void WritePicture(const std::string& path, int i) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 160;
    image.height = 120;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(160 * 120 * 3);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            uint8_t* p = &pixels[(y * 160 + x) * 3];
            bool band = (x + 6 * i) % 40 < 8;
            p[0] = band ? 20 : (uint8_t)(x * 255 / 160);
            p[1] = band ? 20 : (uint8_t)(y * 255 / 120);
            p[2] = (uint8_t)(i * 12);
        }
    png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
}

long FileSize(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

// Where a picture comes on a page: pictures 0..19 on pages 0, 2, 5, 7, 10, ... (20 over 50 pages).
int PictureOfPage(int page) {
    for (int i = 0; i < kPictures; ++i)
        if (i * kPages / kPictures == page) return i;
    return -1;
}

std::string RowText(int page, int row, char* amount, size_t size) {
    snprintf(amount, size, "%d.%02d", (page * 37 + row * 11) % 900, (row * 7) % 100);
    char text[64];
    snprintf(text, sizeof text, "Room %d.%02d supply device %c-%03d", page + 1, row + 1, 'A' + row % 26,
             (page * kRows + row) % 1000);
    return text;
}

// The document through the print job: tabs at 0, 90, 130 and 170 mm; drawings and pictures only
// in the full document.
void WriteWithJob(const CodePageText& text, bool full, const std::string& path) {
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    if (!out || out->Open(path.c_str(), STORAGE_IO_WRITE) != 0) std::abort();
    std::unique_ptr<PPrint> job(PPrint::Get(PPRINTER_PDF, out.get()));
    job->SetCodePage(text.codePage);
    job->SetMargins(200, 150, 150, 150);
    const int tabs[] = {0, 900, 1300, 1700};
    job->SetTabTable(tabs, 4);
    int heading = job->CreateFont("DejaVu Serif", 16, 1);
    int body = job->CreateFont("Helvetica", 10, 0);
    int numbers = job->CreateFont("DejaVu Sans", 10, 0);
    for (int page = 0; page < kPages; ++page) {
        job->NewPage();
        job->SetFont(heading);
        job->SetTextColor(RGB(0, 0, 128));
        job->PrintText(0, PPRINT_LEFT, "Page %d: %s", page + 1, text.bytes);
        job->NewLine(1);
        job->SetTextColor(RGB(0, 0, 0));
        for (int row = 0; row < kRows; ++row) {
            char amount[32];
            std::string line = RowText(page, row, amount, sizeof amount);
            job->SetFont(body);
            job->PrintText(0, PPRINT_LEFT, "%s", line.c_str());
            job->PrintText(1, PPRINT_LEFT, "%s", text.bytes);
            job->SetFont(numbers);
            job->PrintText(2, PPRINT_RIGHT, "%d", row * 13 + page);
            job->PrintText(3, PPRINT_DECIMAL, "%s", amount);
            job->NewLine(1);
        }
        if (!full) continue;
        job->StartDrawing(0, 1600, 300);
        job->SetColor(RGB(0, 0, 0));
        job->SetLineWidth(3);
        for (int i = 0; i <= 4; ++i) job->DrawLine(0, i * 75, 1600, i * 75);
        job->SetColor(RGB(200, 0, 0));
        job->SetFillColor(RGB(255, 220, 220));
        job->DrawCircle(1400, 150, 120);
        job->StopDrawing();
        job->NewLine(1);
        int picture = PictureOfPage(page);
        if (picture >= 0) job->PrintImage(1, pictures[picture].c_str(), 600, 0, false);
    }
    if (job->Print() != 0) std::abort();
    out->Flush();
    out->Close();
}

// The same document through cairo's PDF surface, in points.
void WriteWithCairo(const CodePageText& text, bool full, const std::string& path) {
    const double mm = 72 / 25.4;
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 210 * mm, 297 * mm);
    cairo_t* cr = cairo_create(surface);
    const double left = 20 * mm, top = 15 * mm;
    for (int page = 0; page < kPages; ++page) {
        double y = top;
        cairo_select_font_face(cr, "DejaVu Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 16);
        cairo_set_source_rgb(cr, 0, 0, 0.5);
        char title[128];
        snprintf(title, sizeof title, "Page %d: %s", page + 1, text.utf8);
        y += 16 * 1.2;
        cairo_move_to(cr, left, y);
        cairo_show_text(cr, title);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int row = 0; row < kRows; ++row) {
            char amount[32], count[16];
            std::string line = RowText(page, row, amount, sizeof amount);
            y += 10 * 1.2;
            cairo_select_font_face(cr, "Helvetica", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 10);
            cairo_move_to(cr, left, y);
            cairo_show_text(cr, line.c_str());
            cairo_move_to(cr, left + 90 * mm, y);
            cairo_show_text(cr, text.utf8);
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 10);
            cairo_text_extents_t extents;
            snprintf(count, sizeof count, "%d", row * 13 + page);
            cairo_text_extents(cr, count, &extents);
            cairo_move_to(cr, left + 130 * mm - extents.x_advance, y);
            cairo_show_text(cr, count);
            std::string whole = amount;
            cairo_text_extents(cr, whole.substr(0, whole.find('.')).c_str(), &extents);
            cairo_move_to(cr, left + 170 * mm - extents.x_advance, y);
            cairo_show_text(cr, amount);
        }
        if (!full) {
            cairo_show_page(cr);
            continue;
        }
        double drawing = y + 3;
        cairo_set_line_width(cr, 0.3 * mm);
        for (int i = 0; i <= 4; ++i) {
            cairo_move_to(cr, left, drawing + i * 7.5 * mm);
            cairo_line_to(cr, left + 160 * mm, drawing + i * 7.5 * mm);
        }
        cairo_stroke(cr);
        cairo_arc(cr, left + 140 * mm, drawing + 15 * mm, 12 * mm, 0, 2 * 3.14159265358979);
        cairo_set_source_rgb(cr, 1, 220 / 255.0, 220 / 255.0);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 200 / 255.0, 0, 0);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        int picture = PictureOfPage(page);
        if (picture >= 0) {
            cairo_surface_t* image = cairo_image_surface_create_from_png(pictures[picture].c_str());
            double width = 60 * mm, scale = width / cairo_image_surface_get_width(image);
            cairo_save(cr);
            cairo_translate(cr, left + 90 * mm, drawing + 32 * mm);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(image);
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) std::abort();
    cairo_surface_destroy(surface);
}

std::map<std::string, long> sizes;

// Arguments: the code page's index in kTexts, and 1 for the full document or 0 for text only.
std::string NameOf(const char* writer, const benchmark::State& state) {
    return std::string(writer) + "/" + std::to_string(state.range(0)) + "/" + std::to_string(state.range(1));
}

void BM_PrintJobPdf(benchmark::State& state) {
    const CodePageText& text = kTexts[state.range(0)];
    std::string path = folder + "/job" + std::to_string(text.codePage) + ".pdf";
    WriteWithJob(text, state.range(1) != 0, path);  // the process has printed before
    for (auto _ : state) WriteWithJob(text, state.range(1) != 0, path);
    sizes[NameOf("BM_PrintJobPdf", state)] = FileSize(path);
    state.counters["bytes"] = (double)FileSize(path);
}

void BM_CairoPdf(benchmark::State& state) {
    const CodePageText& text = kTexts[state.range(0)];
    std::string path = folder + "/cairo" + std::to_string(text.codePage) + ".pdf";
    WriteWithCairo(text, state.range(1) != 0, path);
    for (auto _ : state) WriteWithCairo(text, state.range(1) != 0, path);
    sizes[NameOf("BM_CairoPdf", state)] = FileSize(path);
    state.counters["bytes"] = (double)FileSize(path);
}

// Keeps the real time of every run by name, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

BENCHMARK(BM_PrintJobPdf)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CairoPdf)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    char pattern[] = "/tmp/printbenchXXXXXX";
    if (!mkdtemp(pattern)) return 1;
    folder = pattern;
    for (int i = 0; i < kPictures; ++i) {
        pictures.push_back(folder + "/picture" + std::to_string(i) + ".png");
        WritePicture(pictures.back(), i);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nprint job / cairo (below 1: the print job is faster or smaller)\n");
    for (int full = 0; full < 2; ++full)
        for (int i = 0; i < 2; ++i) {
            const std::string args = "/" + std::to_string(i) + "/" + std::to_string(full);
            const std::string job = "BM_PrintJobPdf" + args, cairo = "BM_CairoPdf" + args;
            double jobTime = reporter.times[job], cairoTime = reporter.times[cairo];
            long jobSize = sizes[job], cairoSize = sizes[cairo];
            if (jobTime > 0 && cairoTime > 0 && jobSize > 0 && cairoSize > 0)
                std::printf("  %-9s code page %d: time %.1f / %.1f ms = %.2f, size %ld / %ld bytes = %.2f\n",
                            full ? "full" : "text only", kTexts[i].codePage, jobTime, cairoTime, jobTime / cairoTime,
                            jobSize, cairoSize, (double)jobSize / cairoSize);
        }
    for (const char* name : {"job1252.pdf", "job1250.pdf", "cairo1252.pdf", "cairo1250.pdf"})
        if (!getenv("ZEF_KEEP_BENCH_FILES")) std::remove((folder + "/" + name).c_str());
    for (const std::string& picture : pictures) std::remove(picture.c_str());
    if (!getenv("ZEF_KEEP_BENCH_FILES")) rmdir(folder.c_str());
    benchmark::Shutdown();
    return 0;
}
