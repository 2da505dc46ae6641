// The shared parts of the web link's tests: the library through our host, the sample project and
// the log.
#include "felkarn_test_support.h"

#include "felkarn_api.h"

#include <zeftest/files.h>

#include <filesystem>

namespace felkarntest {

namespace {

felkarnhost::Library& TheLibrary() {
  static felkarnhost::Library library(FELKARN_LIBRARY);
  return library;
}

size_t LogLength() {
  std::error_code error;
  const auto size = std::filesystem::file_size(LogFile(), error);
  return error ? 0 : static_cast<size_t>(size);
}

}  // namespace

bool LoadLibraryOnce() { return TheLibrary().ok(); }

const felkarnhost::Api& TheApi() { return TheLibrary().api(); }

void* LibrarySymbol(const char* name) { return TheLibrary().Symbol(name); }

Request::Request(const std::string& settings, const char* prefix, const char* suffix)
    : id_(LoadLibraryOnce() ? TheApi().lnkAllocateRequest(settings.c_str(), prefix, suffix) : -1) {}

Request::~Request() { Release(); }

int Request::Release() {
  if (id_ < 0)
    return -1;
  const int result = TheApi().lnkReleaseRequest(id_);
  id_ = -1;
  return result;
}

std::string SampleProject() { return zeftest::TestData("samples/SampleProject.zwp"); }

std::string LogFile() { return std::filesystem::path(FELKARN_LIBRARY).parent_path().string() + "/pdbg_log.txt"; }

LogReader::LogReader() : start_(LogLength()) { TheLibrary().SetReportsLogged(true); }

LogReader::~LogReader() { TheLibrary().SetReportsLogged(false); }

std::string LogReader::Added() const {
  const std::string all = zeftest::ReadWholeFile(LogFile());
  // The log starts anew when it grew too long: then all of it is new.
  return all.size() >= start_ ? all.substr(start_) : all;
}

}  // namespace felkarntest
