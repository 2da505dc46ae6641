// The builder of a real interface object recording into the test job, with the tab table a
// printout gives it, and readers of what the technical, CO2 and summary pages recorded: each
// text with its tab, flags, font and page.
#pragma once

#include "printout_test_support.h"

#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace printouttest {

// One recorded text: "text <tab> <flags> <text>" with the font selected and the page it is on.
struct PrintedText {
  size_t index;  // its line in the job's log
  int tab;
  int flags;
  std::string text;
  int font;  // the handle, 1..6 in the order of C_BLPrintout::Fonts
  int page;  // 0 before the first new page
};

class PrintoutPages : public PrintoutFixture {
protected:
  void SetUp() override {
    PrintoutFixture::SetUp();
    for (int i = 0; i < kPrintoutTabs; ++i)
      printout_->TabTable[i] = kPrintoutTabWidth * i;
  }

  DB_Room* room() const { return bl_->Project->GetCurrentRoom(); }
  // The text of a text number as the text database gives it.
  std::string T(int id) { return bl_->GetStrParam(id, nullptr); }
  // Handles of the fonts (C_BLPrintout::Fonts order, as the fixture sets them).
  static int Font(int index) { return index + 1; }

  std::vector<PrintedText> Printed() const {
    std::vector<PrintedText> out;
    int font = 0, page = 0;
    for (size_t i = 0; i < job_.log.size(); ++i) {
      const std::string& line = job_.log[i];
      if (line.rfind("font ", 0) == 0) {
        font = atoi(line.c_str() + 5);
      } else if (line == "newpage") {
        ++page;
      } else if (line.rfind("text ", 0) == 0) {
        const size_t flagsAt = line.find(' ', 5) + 1;
        const size_t textAt = line.find(' ', flagsAt) + 1;
        out.push_back({i, atoi(line.c_str() + 5), atoi(line.c_str() + flagsAt), line.substr(textAt), font, page});
      }
    }
    return out;
  }
  // The first recorded text equal to text; its index is npos when there is none.
  PrintedText Find(const std::string& text) const {
    for (const PrintedText& p : Printed())
      if (p.text == text) return p;
    return {std::string::npos, -1, 0, "", 0, 0};
  }
  bool Has(const std::string& text) const { return Find(text).index != std::string::npos; }
  // The texts printed from log line `from` on, joined: wrapped lines give back their text.
  std::string JoinedFrom(size_t from = 0) const {
    std::string all;
    for (const PrintedText& p : Printed())
      if (p.index >= from) all += p.text;
    return all;
  }
  // The texts printed at the tab, in order.
  std::vector<std::string> AtTab(int tab) const {
    std::vector<std::string> out;
    for (const PrintedText& p : Printed())
      if (p.tab == tab) out.push_back(p.text);
    return out;
  }
  // The pictures placed from streams: "image <tab> <width> <height> <name>" and their bytes.
  std::vector<std::pair<std::string, long>> StreamImages() const {
    std::vector<std::pair<std::string, long>> out;
    for (const std::string& line : job_.Lines("image ")) {
      const size_t bytes = line.rfind(' ');
      out.emplace_back(line.substr(0, bytes), atol(line.c_str() + bytes + 1));
    }
    return out;
  }
  // The log lines between two log indices that are new lines or new pages.
  std::vector<std::string> BreaksBetween(size_t from, size_t to) const {
    std::vector<std::string> out;
    for (size_t i = from; i < to && i < job_.log.size(); ++i)
      if (job_.log[i] == "newline" || job_.log[i] == "newpage") out.push_back(job_.log[i]);
    return out;
  }
};

}  // namespace printouttest
