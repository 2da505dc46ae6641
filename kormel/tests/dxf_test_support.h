// Shared helpers of the DXF writer's tests: a fresh drawing per test, its file written through a
// memory stream and read back as groups, refusals with their report texts, and a real DXF reader
// (ezdxf, run by the system's Python) that opens every file the tests wrote once they have all run.
#pragma once

#include "PDxf.h"
#include "PLib/PDebug.h"
#include "PLib/StorageIO.h"

#include "plib_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dxftest {

// One group of a file: code (as written, blanks trimmed) and value.
struct Group {
    std::string code, value;
    bool operator==(const Group& other) const { return code == other.code && value == other.value; }
};
std::ostream& operator<<(std::ostream& out, const Group& g);

// The file's lines taken two at a time (line ends, CR LF or LF, removed).
std::vector<Group> Groups(const std::string& file);
// The groups of the first entity or table entry of that type at or after from, from its 0 group
// up to the next 0 group; empty when there is none.
std::vector<Group> EntityGroups(const std::vector<Group>& groups, const std::string& type, size_t from = 0);
// The groups of every entity or table entry of that type, in order.
std::vector<std::vector<Group>> AllEntities(const std::vector<Group>& groups, const std::string& type);
// The groups between "2 <section>" and its ENDSEC.
std::vector<Group> SectionGroups(const std::vector<Group>& groups, const std::string& section);
// The values of every group of that code, in order.
std::vector<std::string> Values(const std::vector<Group>& groups, const std::string& code);
// Names (group 2) of the entries of one table.
std::vector<std::string> TableEntries(const std::vector<Group>& groups, const std::string& table);

// The folder the tests write their files into; the real reader checks each one at the end of the
// test program (see dxf_client_check.py).
std::string ClientFolder();

// A fresh drawing per test, with reports kept off the screen.
class DxfTest : public testing::Test {
protected:
    DxfTest() : dxf(PDxf::Get()) {}

    // Writes the drawing as a file of the client folder (named after the test) through a memory
    // stream and returns its text; the write must succeed.
    std::string Write();
    std::vector<Group> WrittenGroups() { return Groups(Write()); }

    // Runs call with reports on the console and returns what it reported.
    template <class Call>
    std::string Reported(Call call, int* result) {
        plibtest::ReportModes console(LOGMODE_CONSOLE);
        plibtest::Console out;
        *result = call();
        return out.Take();
    }

    void AddLine(const char* layer, const char* lineType, int16_t colour = 0, int* result = nullptr) {
        int r = dxf->Add_Line(layer, 0, 0, 0, 10, 0, 0, 0, 0, 1, lineType, colour, 0);
        if (result) *result = r;
    }

    std::unique_ptr<PDxf> dxf;
    plibtest::ReportModes quiet_{LOGMODE_SILENT};

private:
    int files_ = 0;
};

}  // namespace dxftest
