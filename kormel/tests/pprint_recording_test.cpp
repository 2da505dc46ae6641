// Tests of the print job's recording: command lists, settings, fonts, tabs, page format, page
// breaks, drawings, pictures and the page-number placeholders, over a back end that records what
// it is asked to write.
#include "PLib/StorageIO.h"
#include "PPrint/PrintBase-private.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A back end that breaks pages like the PDF writer (or not, like the RTF writer) and notes the
// types it replays; pictures come from a table of names instead of the converter.
class RecordingJob : public PPrintBase {
 public:
    explicit RecordingJob(bool breaks = true) : breaks_(breaks) {}
    // Only the type is noted, so a test can compare what was replayed without any output being
    // written.
    int PlayCommand(PPrint_Command* command) override {
        played.push_back(command->Type);
        return 0;
    }
    // The kind is handed back unchanged, so this back end asks for no other encoding.
    int ChooseImageKind(int kind, int) override { return kind; }
    bool AllowsPageBreak() override { return breaks_; }
    int Print() override {
        PlayList(Body());
        return 0;
    }
    // The types are copied, so a test can keep them and compare them with the list after further
    // calls.
    std::vector<int> Types() const {
        std::vector<int> types;
        for (PPrint_Command* c : BodyList()) types.push_back(c->Type);
        return types;
    }
    std::vector<int> played;
    // The count lets a test tell a picture taken from the list from one converted again.
    int picturesConverted = 0;

 protected:
    // The stream is not read: any input yields the same 144 x 72 picture, from which the sizes
    // expected in the tests follow. The grey flag is passed on as asked.
    int ConvertImage(StorageIO*, int, int, bool gray, PPrintLoadedImage* out) override {
        ++picturesConverted;
        out->Width = 144;
        out->Height = 72;
        out->Gray = gray;
        out->Kind = PPRINT_PNG;
        out->Data = {1, 2, 3};
        return 0;
    }

 private:
    bool breaks_;
};

TEST(PPrintRecording, GetGivesNoJobForUnknownTypes) {
    // The cast makes a value that names no back end; Get must answer with null.
    EXPECT_EQ(PPrint::Get((PPrinterType)3, nullptr), nullptr);
}

TEST(PPrintRecording, FontsAreSharedAndMeasured) {
    RecordingJob job;
    int a = job.CreateFont("DejaVu Sans", 10, 0);
    ASSERT_GT(a, 0);
    // The same name, size and style give the handle already issued.
    EXPECT_EQ(job.CreateFont("DejaVu Sans", 10, 0), a);
    job.NewPage();
    int b = job.CreateFont("DejaVu Sans", 10, 1);
    // A handle is the command's position counted from 1, so right after a font is recorded it
    // equals the length of the list.
    EXPECT_EQ(b, (int)job.BodyList().size());
    EXPECT_NE(a, b);
    EXPECT_EQ(job.GetTextWidth("abc"), 0);  // no font selected yet
    // Without a font the line height is 1, not 0.
    EXPECT_EQ(job.GetLineHeight(), 1);
    EXPECT_EQ(job.SetFont(a), 0);
    // SetFont returns the handle it replaces, and 0 when there was none, as the line before shows.
    EXPECT_EQ(job.SetFont(b), a);
    EXPECT_GT(job.GetTextWidth("WWW"), job.GetTextWidth("iii"));
    EXPECT_GT(job.GetLineHeight(), 30);  // 10 points are 35 tenths of a millimetre
    EXPECT_LT(job.GetLineHeight(), 60);
    // A handle naming a command that is not a font, or past the list.
    EXPECT_EQ(job.SetFont(a + 1), PPRINT_ERR_FONTHANDLE);
    EXPECT_EQ(job.SetFont(1000), PPRINT_ERR_FONTHANDLE);
    EXPECT_EQ(job.CreateFont("", 10, 0), PPRINT_ERR_FONT);
}

TEST(PPrintRecording, PopSettingsRecordsTheRestoredColours) {
    RecordingJob job;
    job.PushSettings();
    job.SetTextColor(RGB(255, 0, 0));
    job.PushSettings();
    job.SetTextColor(RGB(0, 0, 255));
    size_t before = job.BodyList().size();
    EXPECT_EQ(job.PopSettings(), 0);
    // A back end sees only the command list, so restoring a colour has to add a command. The text
    // colour alone had changed, hence exactly one.
    ASSERT_EQ(job.BodyList().size(), before + 1);
    auto* back = static_cast<PPrint_Value*>(job.BodyList().back());
    EXPECT_EQ(back->Type, PPRINT_SET_TEXT_COLOR);
    EXPECT_EQ(back->Value, RGB(255, 0, 0));
    EXPECT_EQ(job.PopSettings(), 0);
    // The second pop goes back to the state before the first push, where the text colour was still
    // the initial 0, black.
    EXPECT_EQ(static_cast<PPrint_Value*>(job.BodyList().back())->Value, 0u);
    // Two pushes were made, so a third pop finds nothing to restore and is refused.
    EXPECT_EQ(job.PopSettings(), PPRINT_ERR_SETTINGS);
}

TEST(PPrintRecording, TextChecksAndFlags) {
    RecordingJob job;
    job.NewPage();
    EXPECT_EQ(job.PrintText(0, 1, "%s", ""), PPRINT_ERR_NOFONT);  // the font check comes first
    job.SetFont(job.CreateFont("DejaVu Sans", 10, 0));
    size_t n = job.BodyList().size();
    EXPECT_EQ(job.PrintText(0, 1, "%s", ""), 0);
    // An empty text succeeds but leaves no command behind.
    EXPECT_EQ(job.BodyList().size(), n);
    EXPECT_EQ(job.PrintText(0, PPRINT_VERTICAL, "%s", "up"), PPRINT_ERR_VERTICAL);
    EXPECT_EQ(job.PrintText(0, PPRINT_LEFT, "%s", "100%"), 0);
    auto* text = static_cast<PPrint_Text*>(job.BodyList().back());
    // The percent sign comes in through "%s" and must be stored as it is, not formatted a second
    // time.
    EXPECT_STREQ(text->Text, "100%");
    // With no direction given, PPRINT_HORIZONTAL is added to the recorded flags.
    EXPECT_EQ(text->Flags, PPRINT_LEFT | PPRINT_HORIZONTAL);

    EXPECT_EQ(job.DrawText(0, 0, PPRINT_LEFT, "%s", "x"), PPRINT_ERR_OUTSIDEDRAWING);
    EXPECT_EQ(job.DrawLine(0, 0, 1, 1), PPRINT_ERR_OUTSIDEDRAWING);
    EXPECT_EQ(job.StartDrawing(0, 100, 100), 0);
    // Drawings do not nest; the second start is refused and the first stays open, as the error of
    // PrintText below confirms.
    EXPECT_EQ(job.StartDrawing(0, 100, 100), PPRINT_ERR_DRAWINGOPEN);
    EXPECT_EQ(job.PrintText(0, 1, "%s", "no"), PPRINT_ERR_INDRAWING);
    EXPECT_EQ(job.DrawText(5, 6, PPRINT_VERTICAL, 0, "%s", "v"), 0);
    auto* xy = static_cast<PPrint_Text_XY*>(job.BodyList().back());
    // The vertical flag overrides the angle of 0 passed in: 900 is a right angle in tenths of a
    // degree.
    EXPECT_EQ(xy->Angle, 900);
    EXPECT_EQ(xy->Flags, PPRINT_VERTICAL);
    EXPECT_EQ(job.DrawText(5, 6, PPRINT_LEFT, "%s", "h"), 0);
    EXPECT_EQ(static_cast<PPrint_Text_XY*>(job.BodyList().back())->Angle, 0);
    EXPECT_EQ(job.StopDrawing(), 0);
    EXPECT_EQ(job.StopDrawing(), PPRINT_ERR_NODRAWING);
    EXPECT_EQ(job.NewLine(0), PPRINT_ERR_LINES);
}

TEST(PPrintRecording, CodePagesAndCharsets) {
    RecordingJob job;
    EXPECT_EQ(job.SetCodePage(1254), PPRINT_ERR_CODEPAGE);
    // An unsupported code page is refused and the initial 1252 stays in force.
    EXPECT_EQ(job.CodePage(), 1252);
    // The charsets are the Windows numbers, such as 238 for Eastern Europe. Code page 932 is
    // accepted but yields 0.
    const struct { int page, charset; } cases[] = {{1250, 238}, {1251, 204}, {1257, 186}, {932, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(job.SetCodePage(c.page), 0);
        EXPECT_EQ(job.GetCharset(), c.charset) << c.page;
    }
    job.SetCodePage(1250);
    // The same byte E8 is č under 1250 and è under 1252, so the names must follow the code page.
    EXPECT_STREQ(job.GetGlyphNames()[0xE8], "ccaron");
    EXPECT_STREQ(job.GetGlyphNames()[39], "quotesingle");
    job.SetCodePage(1252);
    EXPECT_STREQ(job.GetGlyphNames()[0xE8], "egrave");
    EXPECT_STREQ(job.GetGlyphNames()[0x81], "arrowvertex;");
}

TEST(PPrintRecording, PageFormatAndTabs) {
    RecordingJob job;
    job.SetPageFormat(4, 2);
    // The second argument 2 turns the page on its side: the 2970 tenths of a millimetre become the
    // width.
    EXPECT_EQ(job.PageFormat().Width, 2970);
    EXPECT_EQ(job.PageFormat().Height, 2100);
    job.SetPageFormat(99, 1);
    // An unknown format number leaves the page as it was, still turned on its side.
    EXPECT_EQ(job.PageFormat().Width, 2970);
    job.SetPageFormat(4, 1);
    job.SetMargins(150, 50, 70, 50);
    // 2100 less 150 and 50 leaves 1900; the height of 2970 less 70 and 50 leaves 2850.
    EXPECT_EQ(job.GetPrintableWidth(), 1900);
    EXPECT_EQ(job.GetPrintableHeight(), 2850);
    job.SetPageFormat(44, 1);
    EXPECT_EQ(job.PageFormat().Height, 3550);

    EXPECT_EQ(job.GetTabPos(0), 0);  // no table: tab 0 is the left margin
    EXPECT_EQ(job.GetTabPos(1), PPRINT_ERR_TAB);
    // Equal neighbours are allowed; only a position smaller than the one before is refused, as in
    // the next table.
    const int equal[] = {0, 35, 35, 70};
    EXPECT_EQ(job.SetTabTable(equal, 4), 0);
    const int reversed[] = {0, 70, 35};
    EXPECT_EQ(job.SetTabTable(reversed, 3), PPRINT_ERR_TABORDER);
    EXPECT_EQ(job.SetTabTable(nullptr, 3), PPRINT_ERR_TABTABLE);
    const int tabs[] = {0, 35, 70};
    ASSERT_EQ(job.SetTabTable(tabs, 3), 0);
    // The index is that of the first tab at or after the position: 40 lies past 35, so it gives
    // tab 2 at 70. A position beyond the last tab, such as 100, gives the last one.
    EXPECT_EQ(job.GetTabIndex(40), 2);
    EXPECT_EQ(job.GetTabIndex(0), 0);
    EXPECT_EQ(job.GetTabIndex(100), 2);
    EXPECT_EQ(job.GetTabPos(-1), PPRINT_ERR_TAB);
    EXPECT_EQ(job.GetTabPos(2), 70);
    EXPECT_EQ(job.GetTabPos(3), PPRINT_ERR_TAB);  // the count itself lies past the table
    job.SetFont(job.CreateFont("DejaVu Sans", 10, 0));
    EXPECT_EQ(job.PrintText(3, 1, "%s", "x"), PPRINT_ERR_TAB);
    EXPECT_EQ(job.StartDrawing(3, 10, 10), PPRINT_ERR_TAB);
}

TEST(PPrintRecording, ImageKindsByName) {
    // The extension decides and its case does not matter. A name that is nothing but an extension,
    // an unlisted extension and a null name all give PPRINT_OTHER.
    const struct { const char* name; int kind; } cases[] = {
        {"LOGO.BMP", PPRINT_BMP}, {"a.jpeg", PPRINT_JPEG}, {".png", PPRINT_OTHER},
        {"picture.tif", PPRINT_OTHER}, {"x.WMF", PPRINT_WMF}, {"p.gif", PPRINT_GIF}, {nullptr, PPRINT_OTHER}};
    for (const auto& c : cases) EXPECT_EQ(PPrintBase::GetImageKindByName(c.name), c.kind) << (c.name ? c.name : "null");
}

TEST(PPrintRecording, PicturesAreSizedAndRecordedOnce) {
    RecordingJob job;
    job.NewPage();
    std::unique_ptr<StorageIO> stream(StorageIO::Get(STORAGE_IO_MEMORY));
    // The kind comes from the stream's name; the contents need not be a real bitmap because the
    // converter is replaced here.
    ASSERT_EQ(stream->Open("logo.bmp", STORAGE_IO_WRITE), 0);
    stream->Write("BM..", 4);
    EXPECT_EQ(job.PrintImage(0, stream.get(), 0, 0, false), 0);
    auto* placed = static_cast<PPrint_Print_Image*>(job.BodyList().back());
    EXPECT_EQ(placed->Width, 508);
    EXPECT_EQ(placed->Height, 254);
    EXPECT_EQ(job.PrintImage(0, stream.get(), 0, 100, false), 0);
    // Only the height is given, so the width follows from the proportions: 100 * 144 / 72 = 200.
    EXPECT_EQ(static_cast<PPrint_Print_Image*>(job.BodyList().back())->Width, 200);
    // The second placement of the same stream finds the picture already recorded and converts
    // nothing.
    EXPECT_EQ(job.picturesConverted, 1);
    int images = 0;
    for (int t : job.Types()) images += t == PPRINT_IMAGE;
    EXPECT_EQ(images, 1);
    // The cast picks the overload that takes a file name; a bare null pointer would fit the one
    // for streams as well.
    EXPECT_EQ(job.PrintImage(0, (const char*)nullptr, 0, 0, false), PPRINT_ERR_IMAGE);
    std::unique_ptr<StorageIO> noExt(StorageIO::Get(STORAGE_IO_MEMORY));
    noExt->Open("picture", STORAGE_IO_WRITE);
    noExt->Write("x", 1);
    // A name without an extension is refused although the replaced converter would take any input.
    EXPECT_EQ(job.PrintImage(0, noExt.get(), 0, 0, false), PPRINT_ERR_IMAGE);
}

// A back end whose page-count text is longer than the placeholder, as a field of a word processor.
class LongTotalJob : public RecordingJob {
 public:
    char* GetTotalPagesText(char* buffer, int size) override {
        // Forty characters and the terminating zero need at least 41 bytes; in a smaller buffer
        // nothing is written and null is returned.
        return size > 40 ? strcpy(buffer, std::string(40, 'T').c_str()) : nullptr;
    }
};

// Fills a page with lines of the current font and returns the lines recorded.
int FillLines(RecordingJob& job, int lines) {
    for (int i = 0; i < lines; ++i) {
        job.PrintText(0, 1, "%s", "line");
        job.NewLine(1);
    }
    return lines;
}

TEST(PPrintRecording, AutomaticPageBreak) {
    RecordingJob pdf;
    pdf.SetFont(pdf.CreateFont("DejaVu Sans", 10, 0));
    int line = pdf.GetLineHeight();
    // The bottom margin takes up whatever ten lines leave: at a line height of 40 it is 2570 and
    // exactly 400 remain.
    pdf.SetMargins(0, 0, 0, 2970 - 10 * line);  // exactly ten lines fit
    pdf.NewPage();
    FillLines(pdf, 9);
    pdf.PrintText(0, 1, "%s", "tenth");
    EXPECT_EQ(pdf.GetPageCount(), 1);  // an exact fit makes no break
    pdf.NewLine(1);
    // The length is taken after the line feed, which is therefore the command at n - 1.
    size_t n = pdf.BodyList().size();
    pdf.PrintText(0, 1, "%s", "eleventh");
    EXPECT_EQ(pdf.GetPageCount(), 2);
    EXPECT_EQ(pdf.BodyList()[n - 1]->Type, PPRINT_NEW_PAGE);  // the line feed became a page feed
    // The position starts again at the top of the new page, and printing a text does not move it;
    // only a line feed does.
    EXPECT_EQ(pdf.YPosition(), 0);

    RecordingJob rtf(false);
    rtf.SetFont(rtf.CreateFont("DejaVu Sans", 10, 0));
    // The line height measured on the first job is valid here because both use the same font and
    // size.
    rtf.SetMargins(0, 0, 0, 2970 - 10 * line);
    rtf.NewPage();
    // Twelve lines exceed the ten that fit, yet a back end that does not allow breaks stays on one
    // page.
    FillLines(rtf, 12);
    EXPECT_EQ(rtf.GetPageCount(), 1);
}

TEST(PPrintRecording, AFinishedPageIsNeverTouched) {
    RecordingJob job;
    job.SetFont(job.CreateFont("DejaVu Sans", 10, 0));
    job.NewPage();
    FillLines(job, 3);
    job.NewPage();
    std::vector<int> before = job.Types();
    // Too tall for any page, on the first line of the second page.
    EXPECT_EQ(job.StartDrawing(0, 100, 5000), 0);
    job.StopDrawing();
    std::vector<int> after = job.Types();
    // Cutting the new list to the old length compares just the commands that were there before the
    // drawing.
    after.resize(before.size());
    EXPECT_EQ(after, before);
    EXPECT_EQ(job.GetPageCount(), 2);
}

int HeaderWithNumbers(PPrint* job) {
    job->PrintText(0, 1, "%s", "PP_CURRENT_PAGE_NUMBER/PP_TOTAL_PAGES");
    job->NewLine(1);
    return 80;
}

TEST(PPrintRecording, HeaderAndPlaceholders) {
    RecordingJob job;
    job.SetFont(job.CreateFont("DejaVu Sans", 10, 0));
    job.SetHeader(HeaderWithNumbers);
    // SetHeader has already run the callback by this point: its return value is the header's
    // height, and its text and line feed form a list of their own.
    EXPECT_EQ(job.HeaderHeight(), 80);
    ASSERT_EQ(job.HeaderList().size(), 2u);
    EXPECT_EQ(job.GetPrintableHeight(), 2970 - 80);
    char out[2048];
    RecordingJob numbers;
    for (int i = 0; i < 5; ++i) numbers.NewPage();
    // Five pages were begun, so current page and total are both 5. The tab character comes out as
    // a space.
    EXPECT_STREQ(numbers.ExpandPlaceholders("PP_CURRENT_PAGE_NUMBER/PP_TOTAL_PAGES\tend", out), "5/5 end");
    // An expansion past the buffer is cut at 2047 characters, not written beyond it.
    LongTotalJob longTotal;
    std::string many;
    // The input of 100 times 14 characters would itself fit the buffer; the 40 characters put in
    // for each placeholder bring it to 4000.
    for (int i = 0; i < 100; ++i) many += "PP_TOTAL_PAGES";
    longTotal.ExpandPlaceholders(many.c_str(), out);
    EXPECT_EQ(strlen(out), 2047u);
    EXPECT_EQ(std::string(out, 40), std::string(40, 'T'));
    // Two jobs keep their own page-number texts.
    const char* five = numbers.GetCurrentPageText();
    RecordingJob other;
    other.NewPage();
    other.GetCurrentPageText();
    EXPECT_STREQ(five, "5");
    // PlayList takes a list that is not const while HeaderList gives a const one, hence the cast;
    // playing the header leads to the same PlayCommand as the body.
    job.PlayList(const_cast<PPrintList&>(job.HeaderList()));
    EXPECT_EQ(job.played, (std::vector<int>{PPRINT_TEXT, PPRINT_NEW_LINE}));
}

TEST(PPrintRecording, UserDataAndSetters) {
    RecordingJob job;
    EXPECT_EQ(job.GetUserData(), nullptr);
    int marker = 0;
    // The job hands the pointer back as it got it. It points to a local variable here, so the job
    // must not free it.
    job.AddUserData(&marker);
    EXPECT_EQ(job.GetUserData(), &marker);
    // These setters return the value they replace, so the first call shows the initial one: a line
    // width of 1 and the colour 0.
    EXPECT_EQ(job.SetLineWidth(5), 1);
    EXPECT_EQ(job.SetLineWidth(7), 5);
    EXPECT_EQ(job.SetColor(RGB(1, 2, 3)), 0u);
    EXPECT_EQ(job.SetColor(0), RGB(1, 2, 3));
}

}  // namespace
