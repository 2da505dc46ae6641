// The exports of the library loaded through our host, for the tests that call them, and a
// request that is released when the test ends.
#pragma once

#include "felkarn_host.h"
#include "felkarn_test_support.h"

#include <string>

namespace felkarntest {

// The exports of the library loaded once (LoadLibraryOnce).
const felkarnhost::Api& TheApi();
// A symbol of the library by name, null when it has none.
void* LibrarySymbol(const char* name);

// A request of the test, released at its end unless the test released it.
class Request {
public:
  explicit Request(const std::string& settings = std::string(), const char* prefix = "test", const char* suffix = "");
  ~Request();
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;
  int id() const { return id_; }
  int Release();

private:
  int id_;
};

}  // namespace felkarntest
