// Requests of the web link through a host: their numbers, their settings files and the registry,
// and what the library writes and refuses at a request's start and end.
#include "felkarn_api.h"

#include <zeftest/child.h>
#include <zeftest/files.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using felkarntest::Request;
using felkarntest::TheApi;

class FelkarnRequests : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(felkarntest::LoadLibraryOnce()); }
};

// The settings block of 632 bytes: its marker 0.4 in front, the language after it.
std::string SettingsBlock(int language) {
  std::string block(632, '\0');
  const double marker = 0.4;
  memcpy(&block[0], &marker, sizeof marker);
  memcpy(&block[8], &language, sizeof language);
  return block;
}

TEST_F(FelkarnRequests, NumbersFromTwoNeverReused) {
  // The first request after loading: in a program of its own, which loads the library afresh.
  if (!zeftest::InTestChild()) {
    ASSERT_EQ(zeftest::RunThisTestInChild(), 0);
    return;
  }
  const auto& api = TheApi();
  EXPECT_EQ(api.lnkAllocateRequest(nullptr, "", ""), 2);
  EXPECT_EQ(api.lnkAllocateRequest("", nullptr, nullptr), 3);
  EXPECT_EQ(api.lnkReleaseRequest(2), 0);
  EXPECT_EQ(api.lnkReleaseRequest(2), -1);
  EXPECT_EQ(api.lnkReleaseRequest(77), -1);
  // A released number is not handed out again.
  EXPECT_EQ(api.lnkAllocateRequest(nullptr, "", ""), 4);
  EXPECT_EQ(api.HasDevices(3), 0);
  EXPECT_EQ(api.HasDevices(2), -1);
  EXPECT_EQ(api.lnkReleaseRequest(3), 0);
  EXPECT_EQ(api.lnkReleaseRequest(4), 0);
}

TEST_F(FelkarnRequests, EmptySettingsPathIsTheRegistry) {
  // The registry is the run's own in a child, so no other test sees the language written here.
  if (!zeftest::InTestChild()) {
    ASSERT_EQ(zeftest::RunThisTestInChild(), 0);
    return;
  }
  const auto& api = TheApi();
  const int languages[] = {1513, 1512};
  for (int language : languages) {
    {
      Request empty("");
      ASSERT_GT(empty.id(), 0);
      DLG_PROGRAM_SETTINGS settings{};
      ASSERT_EQ(api.Settings_ReadVar(empty.id(), &settings), 0);
      settings.language = language;
      ASSERT_EQ(api.Settings_WriteVar(empty.id(), &settings), 0);
      api.Settings_FreeVar(empty.id(), &settings);
    }
    // A request without a settings path reads what the one with an empty path wrote at release.
    const int none = api.lnkAllocateRequest(nullptr, "", "");
    ASSERT_GT(none, 0);
    DLG_PROGRAM_SETTINGS settings{};
    ASSERT_EQ(api.Settings_ReadVar(none, &settings), 0);
    EXPECT_EQ(+settings.language, language);
    api.Settings_FreeVar(none, &settings);
    EXPECT_EQ(api.lnkReleaseRequest(none), 0);
  }
}

TEST_F(FelkarnRequests, SettingsPathOnlyWhereNothingElseIsLost) {
  zeftest::TempDir dir("settings");
  const std::string block = SettingsBlock(1513);
  const std::string empty;
  const std::string notSettings(6756, 'x');
  std::string wrongMarker = SettingsBlock(1513);
  wrongMarker[0] ^= 1;
  struct Case {
    const char* name;
    const std::string* content;  // null: nothing at the path
    bool folder;                 // a folder at the path
    bool taken;
  } cases[] = {
      {"absent", nullptr, false, true},
      {"empty", &empty, false, true},
      {"a settings block", &block, false, true},
      {"another file", &notSettings, false, false},
      {"a block of another kind", &wrongMarker, false, false},
      {"a folder", nullptr, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(std::string(c.name) + ".dat");
    if (c.content)
      zeftest::WriteWholeFile(path, *c.content);
    if (c.folder)
      std::filesystem::create_directory(path);
    Request request(path);
    if (!c.taken) {
      EXPECT_EQ(request.id(), -1);
      if (c.content) {
        EXPECT_EQ(zeftest::ReadWholeFile(path), *c.content);
      }
      EXPECT_EQ(std::filesystem::is_directory(path), c.folder);
      continue;
    }
    ASSERT_GT(request.id(), 0);
    EXPECT_EQ(request.Release(), 0);
    const std::string written = zeftest::ReadWholeFile(path);
    ASSERT_EQ(written.size(), 632u);
    EXPECT_EQ(written.compare(0, 8, block, 0, 8), 0) << "the marker";
    if (c.content == &block) {
      EXPECT_EQ(written.compare(8, 4, block, 8, 4), 0) << "the language kept";
    }
  }
}

TEST_F(FelkarnRequests, SettingsPathTakenOverMeanwhileIsLeftAlone) {
  zeftest::TempDir dir("settings");
  const std::string path = dir.file("user.dat");
  Request request(path);
  ASSERT_GT(request.id(), 0);
  ASSERT_EQ(zeftest::ReadWholeFile(path).size(), 632u);
  const std::string other = "a document that took the settings file's place";
  zeftest::WriteWholeFile(path, other);
  EXPECT_EQ(request.Release(), 0);
  EXPECT_EQ(zeftest::ReadWholeFile(path), other);
}

}  // namespace
