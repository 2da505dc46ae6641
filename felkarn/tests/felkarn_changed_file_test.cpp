// A project file that another program copies over itself, and cuts, while requests load it (one
// user's upload over the file another user opens): every load answers and the host lives, and
// once the file is whole again a load reads the whole project.
#include "felkarn_api.h"

#include <zeftest/files.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using felkarntest::Request;
using felkarntest::TheApi;

// The rooms of the request's project.
int Rooms(int id) {
  DLG_MENU_AND_TAB menu{};
  if (TheApi().MenuAndTab_UpdateCurrentRoomList(id, &menu) != 0) return -1;
  int n = 0;
  while (menu.rooms && menu.rooms[n].text[0] != '\0') n++;
  return n;
}

// The other program's writes: the file cut to nothing and written again in pieces, or cut at
// some length and completed again.
void Rewrite(const std::string& path, const std::string& bytes, int round) {
  const int fd = open(path.c_str(), O_WRONLY | (round % 2 ? 0 : O_TRUNC));
  ASSERT_GE(fd, 0);
  size_t at = 0;
  if (round % 2) {
    at = bytes.size() * ((round / 2) % 8) / 8;
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(at)), 0);
  }
  for (; at < bytes.size(); at += 4096) {
    const size_t n = std::min<size_t>(4096, bytes.size() - at);
    ASSERT_EQ(pwrite(fd, bytes.data() + at, n, static_cast<off_t>(at)), static_cast<ssize_t>(n));
  }
  close(fd);
}

TEST(FelkarnChangedFile, ThreadLoadsBesideAProgramRewritingTheProject) {
  ASSERT_TRUE(felkarntest::LoadLibraryOnce());
  zeftest::TempDir dir{"changed"};
  const std::string project = dir.file("shared.zwp");
  const std::string bytes = zeftest::ReadWholeFile(felkarntest::SampleProject());
  zeftest::WriteWholeFile(project, bytes);
  Request first;
  ASSERT_EQ(TheApi().LoadProject(first.id(), project.c_str()), 0);
  const int rooms = Rooms(first.id());
  ASSERT_GT(rooms, 1);

  // The file is written again once for each load that ended, so that the other users' loads
  // meet it whole as well as being written.
  std::atomic<bool> done{false};
  std::atomic<int> loads{0}, whole{0};
  std::thread writer([&] {
    for (int round = 0; !done; ++round) {
      while (!done && loads <= round) std::this_thread::yield();
      Rewrite(project, bytes, round);
    }
  });
  std::vector<std::thread> users;
  for (int t = 0; t < 3; ++t)
    users.emplace_back([&] {
      Request request;
      for (int i = 0; i < 50; ++i) {
        TheApi().LoadProject(request.id(), project.c_str());
        const int n = Rooms(request.id());
        EXPECT_GE(n, 1) << "a load leaves a project to work on";
        if (n == rooms) ++whole;
        ++loads;
      }
    });
  for (std::thread& user : users) user.join();
  done = true;
  writer.join();
  RecordProperty("whole", whole);

  ASSERT_EQ(TheApi().LoadProject(first.id(), project.c_str()), 0);
  EXPECT_EQ(Rooms(first.id()), rooms);
}

}  // namespace
