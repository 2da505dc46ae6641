// The readable text form of a data dictionary and its two directions: a source text built into
// a ".vdd" file through the engine, and a ".vdd" file loaded by the engine and written as text.
#pragma once

#include <iosfwd>
#include <string>

namespace vddtool {

// Builds the dictionary described by `source` into `output`. False with `error` filled
// ("file:line: what") when the text is wrong or the engine refuses.
bool BuildDictionary(const std::string& source, const std::string& output, std::string* error);

// Writes the dictionary file `input` (opened in edit mode with `password`) as source text.
bool DumpDictionary(const std::string& input, const char* password, std::ostream& out, std::string* error);

}  // namespace vddtool
