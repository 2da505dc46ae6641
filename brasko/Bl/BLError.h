// The one exception the interface object raises: a construction or Init step that fails
// raises it with its message text; both front ends catch it.
#pragma once

#include <stdexcept>

class C_BLError : public std::runtime_error {
public:
  explicit C_BLError(const char* text) : std::runtime_error(text) {}
};
