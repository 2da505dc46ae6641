// The room pages' tests: the builder of a real interface object recording into a RecordingJob,
// with the 9-point font selected as a printout starts, and the job's log read back as entries
// (what was recorded, where, in which font, on which page) and as lines of texts.
#pragma once

#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Printout/BLPrintout.h"
#include "printout_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace printouttest {

// One call of the log, read back.
struct Entry {
  enum Kind { Text, DrawText, NewLine, NewPage, Image, DrawImage, StartDrawing, StopDrawing, Line, Other };
  Kind kind = Other;
  int tab = 0;        // Text, Image, StartDrawing: the tab; DrawText, DrawImage, Line: x
  int y = 0;          // DrawText, DrawImage, Line: y
  int flags = 0;      // Text, DrawText: the text flags
  int font = 0;       // Text, DrawText: the selected font's size in points (0 none)
  bool bold = false;  // Text, DrawText: the selected font is bold
  int width = 0;      // Image, DrawImage, StartDrawing: width; Line: x2
  int height = 0;     // Image, DrawImage, StartDrawing: height; Line: y2
  int page = 0;       // pages started before the entry
  std::string text;   // Text, DrawText: the text; Image, DrawImage: the file or stream name
  long bytes = 0;     // Image, DrawImage from a stream: its bytes
};

// A line of texts: (tab, text) in order.
using Line = std::vector<std::pair<int, std::string>>;
// A text or picture placed in a drawing area: x, y and the text or picture name.
using Placed = std::tuple<int, int, std::string>;

class RoomPages : public PrintoutFixture {
protected:
  void SetUp() override {
    PrintoutFixture::SetUp();
    job_.SetFont(printout_->Fonts[PRINTOUT_FONT_9]);
    printout_->PictureCounter = 1;
    printout_->TempFolder = 1;
  }

  DB_Room* Room() const { return bl_->Project->GetCurrentRoom(); }
  // The language text of a text number, copied.
  std::string Text(int textId) const { return printout_->TextOf(textId); }
  static DLG_PRINTOUT_OPTIONS ProjectOptions(int deviceOnly = 0) {
    DLG_PRINTOUT_OPTIONS options{};
    options.deviceOnly = deviceOnly;
    return options;
  }
  static DLG_PRINTOUT_OPTIONS DeviceOptions(const char* code, int exhaust, int deviceOnly) {
    DLG_PRINTOUT_OPTIONS options{};
    snprintf(options.productCode, sizeof(options.productCode), "%s", code);
    options.exhaust = exhaust;
    options.deviceOnly = deviceOnly;
    return options;
  }

  // Forgets what the job recorded so far.
  void Clear() { job_.log.clear(); }
  // The log read back as entries.
  std::vector<Entry> Entries() const {
    std::vector<Entry> out;
    int handle = 0, page = 0;
    for (const std::string& line : job_.log) {
      std::istringstream in(line);
      std::string op;
      in >> op;
      Entry e;
      e.page = page;
      // The rest of the line after the one blank that separates it.
      const auto rest = [&in] {
        std::string text;
        in.get();
        std::getline(in, text);
        return text;
      };
      // A file's name, or a stream's name and its bytes.
      const auto picture = [&in, &e] {
        in >> e.text >> e.bytes;
      };
      if (op == "font") {
        in >> handle;
        continue;
      }
      if (op == "text") {
        e.kind = Entry::Text;
        in >> e.tab >> e.flags;
        e.text = rest();
      } else if (op == "drawtext") {
        e.kind = Entry::DrawText;
        in >> e.tab >> e.y >> e.flags;
        e.text = rest();
      } else if (op == "newline") {
        e.kind = Entry::NewLine;
      } else if (op == "newpage") {
        e.kind = Entry::NewPage;
        page++;
      } else if (op == "image") {
        e.kind = Entry::Image;
        in >> e.tab >> e.width >> e.height;
        picture();
      } else if (op == "drawimage") {
        e.kind = Entry::DrawImage;
        in >> e.tab >> e.y >> e.width >> e.height;
        picture();
      } else if (op == "start") {
        e.kind = Entry::StartDrawing;
        in >> e.tab >> e.width >> e.height;
      } else if (op == "stop") {
        e.kind = Entry::StopDrawing;
      } else if (op == "line") {
        e.kind = Entry::Line;
        in >> e.tab >> e.y >> e.width >> e.height;
      } else {
        continue;
      }
      // Handles 1..6 are the fonts in the order of C_BLPrintout::Fonts.
      static const int kSizes[6] = {13, 9, 7, 13, 9, 7};
      if (handle >= 1 && handle <= 6) {
        e.font = kSizes[handle - 1];
        e.bold = handle >= 4;
      }
      out.push_back(e);
    }
    return out;
  }
  std::vector<Entry> Of(Entry::Kind kind) const {
    std::vector<Entry> out;
    for (const Entry& e : Entries())
      if (e.kind == kind)
        out.push_back(e);
    return out;
  }
  int Count(Entry::Kind kind) const { return static_cast<int>(Of(kind).size()); }
  // The texts recorded at tabs, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const Entry& e : Of(Entry::Text))
      out.push_back(e.text);
    return out;
  }
  // The index (among Entries) of the first text equal to text, or -1.
  int IndexOf(const std::string& text) const {
    const std::vector<Entry> entries = Entries();
    for (size_t i = 0; i < entries.size(); i++)
      if (entries[i].kind == Entry::Text && entries[i].text == text)
        return static_cast<int>(i);
    return -1;
  }
  // The texts of the line that holds the text, with their tabs (a line ends at a new line).
  Line LineOf(const std::string& text) const { return LineAfter(text, 0); }
  // The texts of the line `lines` lines after the one that holds the text.
  Line LineAfter(const std::string& text, int lines) const {
    const std::vector<Entry> entries = Entries();
    const int at = IndexOf(text);
    Line line;
    if (at < 0)
      return line;
    size_t i = static_cast<size_t>(at);
    while (i > 0 && entries[i - 1].kind != Entry::NewLine)
      i--;
    for (int n = 0; n < lines; n++) {
      while (i < entries.size() && entries[i].kind != Entry::NewLine)
        i++;
      i++;
    }
    for (; i < entries.size() && entries[i].kind != Entry::NewLine; i++)
      if (entries[i].kind == Entry::Text)
        line.emplace_back(entries[i].tab, entries[i].text);
    return line;
  }
  // Texts and pictures placed inside drawing areas, in order.
  std::vector<Placed> Drawn() const {
    std::vector<Placed> out;
    for (const Entry& e : Entries())
      if (e.kind == Entry::DrawText || e.kind == Entry::DrawImage)
        out.emplace_back(e.tab, e.y, e.text);
    return out;
  }
};

}  // namespace printouttest
