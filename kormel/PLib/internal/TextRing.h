// Inside the library: the ring of texts that the attribute readers hand back. Each text goes
// behind the previous one until less than the reserve is left, then the ring starts over, so a
// text stays valid for some later reads. The users keep one ring per thread (thread_local).
#pragma once

#include <algorithm>

namespace kormel::plib {

class TextRing {
public:
    static constexpr int kSize = 10240;
    static constexpr int kReserve = 1024;  // below this much room the ring starts over

    // The place of the next text; *room is what it may hold, terminator included.
    char* Next(int* room) {
        if (kSize - offset_ < kReserve) offset_ = 0;
        *room = kSize - offset_;
        return bytes_ + offset_;
    }
    // Ends the text of length bytes written at the place Next gave: terminated (cut to its room)
    // and the next text placed behind it.
    void Commit(int length) {
        const int room = kSize - offset_;
        length = std::clamp(length, 0, room - 1);
        bytes_[offset_ + length] = '\0';
        offset_ += length + 1;
    }

private:
    char bytes_[kSize];
    int offset_ = 0;
};

}  // namespace kormel::plib
