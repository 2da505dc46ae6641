// The DXF tests' helpers (dxf_test_support.h) and the real reader's check of every file they wrote.
#include "dxf_test_support.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// Turns a written DXF text into code and value groups that tests can compare, and has an external
// reader check the written files after the tests. Groups does the parsing; the other readers scan
// its result for groups of code 0. DxfTest::Write names a file in the folder held by the one
// ClientCheck object, which creates it in SetUp, before the first test, and runs Python on it in
// TearDown. So Write must run inside a test, where both the folder and the current test's name
// exist.
extern char** environ;

namespace dxftest {

std::ostream& operator<<(std::ostream& out, const Group& g) { return out << "{" << g.code << ", " << g.value << "}"; }

std::vector<Group> Groups(const std::string& file) {
    std::vector<std::string> lines = plibtest::Lines(file);
    // One file can mix CR LF and LF line ends; a CR left in place would make equal values compare
    // as different.
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<Group> groups;
    // An unpaired last line is dropped, so lines[i + 1] stays in range.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        std::string code = lines[i];
        // "  0" becomes "0"; a code of blanks alone becomes empty, since npos erases the whole
        // string.
        code.erase(0, code.find_first_not_of(' '));
        groups.push_back({code, lines[i + 1]});
    }
    return groups;
}

std::vector<Group> EntityGroups(const std::vector<Group>& groups, const std::string& type, size_t from) {
    for (size_t i = from; i < groups.size(); ++i) {
        if (!(groups[i] == Group{"0", type})) continue;
        size_t end = i + 1;
        while (end < groups.size() && groups[end].code != "0") ++end;
        return std::vector<Group>(groups.begin() + i, groups.begin() + end);
    }
    return {};
}

std::vector<std::vector<Group>> AllEntities(const std::vector<Group>& groups, const std::string& type) {
    std::vector<std::vector<Group>> found;
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i] == Group{"0", type}) found.push_back(EntityGroups(groups, type, i));
    return found;
}

std::vector<Group> SectionGroups(const std::vector<Group>& groups, const std::string& section) {
    for (size_t i = 0; i + 1 < groups.size(); ++i) {
        if (!(groups[i] == Group{"0", "SECTION"} && groups[i + 1] == Group{"2", section})) continue;
        size_t end = i + 2;
        while (end < groups.size() && !(groups[end] == Group{"0", "ENDSEC"})) ++end;
        return std::vector<Group>(groups.begin() + i + 2, groups.begin() + end);
    }
    return {};
}

std::vector<std::string> Values(const std::vector<Group>& groups, const std::string& code) {
    std::vector<std::string> values;
    for (const Group& g : groups)
        if (g.code == code) values.push_back(g.value);
    return values;
}

std::vector<std::string> TableEntries(const std::vector<Group>& groups, const std::string& table) {
    std::vector<std::string> names;
    bool inTable = false, entry = false;
    for (size_t i = 0; i < groups.size(); ++i) {
        const Group& g = groups[i];
        if (g == Group{"0", "TABLE"}) {
            inTable = i + 1 < groups.size() && groups[i + 1] == Group{"2", table};
            ++i;  // the table's own name
            continue;
        }
        // ENDTAB has code 0 too, so the table must be left before the next check takes it for an
        // entry.
        if (g == Group{"0", "ENDTAB"}) inTable = false;
        if (!inTable) continue;
        // The flag lets one name through per entry: "0 LAYER" sets it, "2 ROOM" is stored and
        // clears it, and a further group 2 of that entry is skipped.
        if (g.code == "0") entry = true;
        if (entry && g.code == "2") {
            names.push_back(g.value);
            entry = false;
        }
    }
    return names;
}

namespace {

// After the last test: the real reader opens every file in the folder, audits it and compares what
// it read with the file's own groups (dxf_client_check.py); a failure names the file.
class ClientCheck : public testing::Environment {
public:
    void SetUp() override { folder_ = plibtest::MakeTempFolder("dxfclient"); }

    void TearDown() override {
        namespace fs = std::filesystem;
        if (folder_.empty()) return;
        // Without a .dxf file, as when a filter picked other tests, the folder goes and Python is
        // not started.
        bool any = false;
        for (const fs::directory_entry& e : fs::directory_iterator(folder_)) any |= e.path().extension() == ".dxf";
        std::error_code ignored;
        if (!any) {
            fs::remove_all(folder_, ignored);
            return;
        }
        // The report lies beside the folder, not among the files to be checked.
        std::string report = folder_ + ".txt";
        int status = Run(report);
        std::string output = plibtest::ReadAll(report);
        fs::remove(report, ignored);
        if (status == 0) {
            std::cout << "DXF reader check: " << output;  // its count of files and problems
            fs::remove_all(folder_, ignored);
            return;
        }
        // The folder is kept here so that the refused files can be examined.
        ADD_FAILURE() << "the DXF reader refused files of " << folder_ << " (exit " << status << "):\n" << output;
    }

    const std::string& folder() const { return folder_; }

private:
    // The checker's exit status with its output in the report file; -1 when it could not be run.
    int Run(const std::string& report) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Output is redirected first and errors are then joined to it; in the other order errors
        // would go to the test program's own output.
        posix_spawn_file_actions_addopen(&actions, 1, report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::string python = "/usr/bin/python3", script = ZEF_DXF_CLIENT_CHECK;
        char* argv[] = {&python[0], &script[0], &folder_[0], nullptr};
        pid_t pid;
        int status = -1;
        // waitpid stores a raw status, which is decoded here; a checker ended by a signal gives
        // -1.
        if (posix_spawn(&pid, python.c_str(), &actions, nullptr, argv, environ) == 0 &&
            waitpid(pid, &status, 0) == pid)
            status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        posix_spawn_file_actions_destroy(&actions);
        return status;
    }

    std::string folder_;
};

// GoogleTest owns the environment and deletes it, so this pointer must not be deleted.
ClientCheck* const client = static_cast<ClientCheck*>(testing::AddGlobalTestEnvironment(new ClientCheck));

}  // namespace

std::string ClientFolder() { return client->folder(); }

std::string DxfTest::Write() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    // The first file has no suffix and the second gets "-2", so a test that writes twice keeps
    // both.
    if (files_++) name += "-" + std::to_string(files_);
    std::string path = ClientFolder() + "/" + name + ".dxf";
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    EXPECT_EQ(out->Open(path.c_str(), STORAGE_IO_WRITE), 0);
    EXPECT_EQ(dxf->Write(out.get()), 0);
    // The text is copied out while the stream is still open.
    std::string text(static_cast<size_t>(out->Size()), '\0');
    out->GetData(&text[0], static_cast<DWORD>(text.size()));
    EXPECT_EQ(out->Flush(), 0);
    out->Close();
    return text;
}

}  // namespace dxftest
