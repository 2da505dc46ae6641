// The word and number reading shared by the data tools (vddtool and dbbuilder): their text
// sources are lines of blank-separated words, "#" starting a comment.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace datasource {

// Splits a line into words; "#" starts a comment; double quotes keep blanks inside a word.
inline std::vector<std::string> Words(const std::string& line) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) end = line.size();
            word = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && !blank(line[i])) word += line[i++];
        }
        words.push_back(word);
    }
    return words;
}

// A whole word as a number (decimal, also with leading zeros, or "0x" hexadecimal); false, with
// *value untouched, when the word is empty, has anything after the number or lies outside the
// range of long.
inline bool ToLong(const std::string& word, long* value) {
    if (word.empty()) return false;
    const char* digits = word.c_str() + (word[0] == '-' || word[0] == '+' ? 1 : 0);
    const int base = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') ? 16 : 10;
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(word.c_str(), &end, base);
    if (*end != '\0' || errno != 0) return false;
    *value = parsed;
    return true;
}

}  // namespace datasource
