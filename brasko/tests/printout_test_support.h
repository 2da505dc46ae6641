// Printout tests: a print job that records what the builder asks of it as lines of text
// ("text 12 1 63", "newline", "font 5", "line 0 2 1900 2", "drawimage 0 0 1512 1080 <stream>
// <bytes>" ...), measuring every character as 20 units wide, for checking texts, tabs, fonts and
// drawings without writing a document; and a fixture that hands it to the builder of a real
// interface object.
#pragma once

#include "bl_test_support.h"

#include "PLib/StorageIO.h"
#include "PPrint.h"
#include "Printout/BLPrintout.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace printouttest {

// Stands in for a print job by turning most calls into one line of text in a log, in call order,
// while measurements return fixed figures. The builder therefore lays out its pages against known
// sizes, and a test reads the result with string searches. The fixture below lends one such job to
// the builder of a real interface object for the length of a test. Logged lines are a format that
// the readers in the tests parse, so a changed word, field or space has to be changed there too.
class RecordingJob : public PPrint {
public:
  static constexpr int kCharWidth = 20;

  std::vector<std::string> log;
  int pages = 0;
  // Set by the test and never counted down: NewLine and NewPage leave it alone, so a page-break
  // decision depends on this figure only.
  int linesLeft = 60;
  std::string failingFace;  // CreateFont fails for this face

  // The lines logged that begin with prefix, e.g. "text ".
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : log)
      if (line.compare(0, prefix.size(), prefix) == 0)
        out.push_back(line);
    return out;
  }
  // The texts printed, in order (the last field of each "text" line).
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const std::string& line : Lines("text ")) {
      // Skips the tab and flags fields and keeps the rest, spaces included. In "text 12 1 63" the
      // blanks are found at 7 and 9, and the text starts at 10.
      size_t at = line.find(' ', 5);
      at = line.find(' ', at + 1);
      out.push_back(line.substr(at + 1));
    }
    return out;
  }

  int SetCodePage(int codePage) override { return Log("codepage %d", codePage); }
  void SetHeader(int (*)(PPrint*)) override { Log("header"); }
  void SetFooter(int (*)(PPrint*)) override { Log("footer"); }
  int SetTabTable(const int*, int count) override { return Log("tabs %d", count); }
  int GetTabPos(int tab) override { return 35 * tab; }
  int GetCurrentTab() override { return 0; }
  // Inverse of GetTabPos, rounding down: position 69 belongs to tab 1. Both ignore the table
  // passed to SetTabTable.
  int GetTabIndex(int position) override { return position / 35; }
  int GetNumTabs() override { return 60; }
  int PushSettings() override { return Log("push"); }
  int PopSettings() override { return Log("pop"); }
  int CreateFont(const char* face, int size, int style) override {
    Log("createfont %s %d %d", face, size, style);
    // The failing face is logged too but uses up no handle; successful calls return 1, 2, 3 and so
    // on.
    return !failingFace.empty() && failingFace == face ? PPRINT_ERR_FONT : ++fonts_;
  }
  int NewPage() override { return ++pages, Log("newpage"); }
  // A single line break is logged without its count. Readers that look for exactly "newline"
  // therefore do not see NewLine(2), which is logged as "newline 2".
  int NewLine(int lines) override { return Log(lines == 1 ? "newline" : "newline %d", lines); }
  int SetFont(int font) override {
    Log("font %d", font);
    // Returns the font selected before, 0 at first, so that a caller can put it back.
    const int previous = font_;
    font_ = font;
    return previous;
  }
  COLORREF SetTextColor(COLORREF color) override { return Log("textcolor %u", static_cast<unsigned>(color)), 0; }
  int PrintText(int tab, int flags, const char* format, ...) override {
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    // The finished text is passed as an argument and not as a format, so a percent sign in it is
    // logged unchanged.
    return Log("text %d %d %s", tab, flags, text.c_str());
  }
  int DrawText(int x, int y, int flags, int, const char* format, ...) override {
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    return Log("drawtext %d %d %d %s", x, y, flags, text.c_str());
  }
  int DrawText(int x, int y, int flags, const char* format, ...) override {
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    return Log("drawtext %d %d %d %s", x, y, flags, text.c_str());
  }
  int PrintImage(int tab, StorageIO* image, int width, int height, bool) override {
    // Name and size are read during the call, so the log stays valid after the caller releases the
    // stream. The overload for files logs no byte count.
    return Log("image %d %d %d %s %ld", tab, width, height, Name(image), Bytes(image));
  }
  int PrintImage(int tab, const char* file, int width, int height, bool) override {
    return Log("image %d %d %d %s", tab, width, height, file);
  }
  int DrawImage(int x, int y, StorageIO* image, int width, int height, bool) override {
    return Log("drawimage %d %d %d %d %s %ld", x, y, width, height, Name(image), Bytes(image));
  }
  int DrawImage(int x, int y, const char* file, int width, int height, bool) override {
    return Log("drawimage %d %d %d %d %s", x, y, width, height, file);
  }
  int StartDrawing(int tab, int width, int height) override { return Log("start %d %d %d", tab, width, height); }
  int StopDrawing() override { return Log("stop"); }
  COLORREF SetColor(COLORREF color) override { return Log("color %u", static_cast<unsigned>(color)), 0; }
  COLORREF SetFillColor(COLORREF color) override { return Log("fill %u", static_cast<unsigned>(color)), 0; }
  int SetLineWidth(int width) override { return Log("linewidth %d", width); }
  int SetLineStyle(int style) override { return Log("linestyle %d", style); }
  int DrawLine(int x1, int y1, int x2, int y2) override { return Log("line %d %d %d %d", x1, y1, x2, y2); }
  // Only the number of points is logged; a wrong coordinate in a polyline or polygon does not show
  // in the log.
  int DrawPolyline(const int*, int points) override { return Log("polyline %d", points); }
  int DrawPolygon(const int*, int points) override { return Log("polygon %d", points); }
  int DrawCircle(int x, int y, int radius) override { return Log("circle %d %d %d", x, y, radius); }
  // Counts bytes and ignores the font: 95 characters of one byte fill the printable width of 1900.
  int GetTextWidth(const char* text) override { return kCharWidth * static_cast<int>(strlen(text)); }
  int GetTextHeight(const char*) override { return 40; }
  int GetLineHeight() override { return 40; }
  int GetLinesLeft() override { return linesLeft; }
  int GetPrintableWidth() override { return 1900; }
  int GetPrintableHeight() override { return 2500; }
  int GetPageCount() override { return pages; }
  void SetPageFormat(int paper, int orientation) override { Log("paper %d %d", paper, orientation); }
  void SetMargins(int left, int right, int top, int bottom) override { Log("margins %d %d %d %d", left, right, top, bottom); }
  void SetUserParam(void* param) override { param_ = param; }
  void* GetUserParam() override { return param_; }
  void AddUserData(void*) override {}
  void* GetUserData() override { return nullptr; }
  int Print() override { return Log("print"); }

private:
  // A picture stream by its name and byte count.
  static const char* Name(StorageIO* image) {
    const char* name = image ? image->GetName() : nullptr;
    return name ? name : "-";
  }
  static long Bytes(StorageIO* image) { return image ? static_cast<long>(image->Size()) : 0L; }
  static std::string Format(const char* format, va_list args) {
    // vsnprintf cuts longer texts at 16383 characters and still ends them with a null.
    char text[16384];
    vsnprintf(text, sizeof(text), format, args);
    return text;
  }
  // The format is argument 2 because the hidden this pointer counts as the first, which lets the
  // compiler check the calls.
  int Log(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    log.push_back(Format(format, args));
    va_end(args);
    return 0;
  }
  int fonts_ = 0;
  int font_ = 0;
  void* param_ = nullptr;
};

// The builder of a real interface object recording into a RecordingJob, with the font handles
// 1..6 in the order of C_BLPrintout::Fonts.
class PrintoutFixture : public ::testing::Test {
protected:
  void SetUp() override {
    printout_ = bl_->Printout;
    ASSERT_NE(printout_, nullptr);
    // The builder only borrows the job, and the handles are set directly, so no document has to be
    // begun first.
    printout_->Job = &job_;
    for (int i = 0; i < 6; i++)
      printout_->Fonts[i] = i + 1;
  }
  // Members are destroyed in reverse order, job_ before bl_. Taking the job away here keeps the
  // builder from holding a pointer to a destroyed job while the interface object is torn down.
  void TearDown() override { printout_->Job = nullptr; }

  bltest::Instance bl_;
  RecordingJob job_;
  C_BLPrintout* printout_ = nullptr;
};

}  // namespace printouttest
