// The pen and brush caches of the gw library (see gwpenbrush.h).
#include "PLib/gwpenbrush.h"

#include <wingdi.h>

namespace {

constexpr int kCacheSize = 20;

// Only the first used entries are valid. Pens and brushes have separate caches, so one colour
// index can stand in both.
struct Cache {
    struct Entry {
        int colourIndex;
        HGDIOBJ object;
    };
    Entry entries[kCacheSize];
    int used = 0;

    template <typename Make>
    HGDIOBJ Get(int colourIndex, Make make) {
        for (int i = 0; i < used; ++i)
            if (entries[i].colourIndex == colourIndex) return entries[i].object;
        if (used == kCacheSize) return entries[kCacheSize - 1].object;
        HGDIOBJ object = make(GetSysColor(colourIndex));
        // A failed creation is not stored, so the next request for that colour tries again.
        if (!object) return nullptr;
        entries[used++] = {colourIndex, object};
        return object;
    }

    // Handles given out earlier are invalid after this and must no longer be selected anywhere.
    // The next Get makes new objects from the system colours of that moment.
    void Release() {
        for (int i = 0; i < used; ++i) DeleteObject(entries[i].object);
        used = 0;
    }
};

Cache pens;
Cache brushes;

}  // namespace

HPEN gwpen(int colourIndex) {
    return static_cast<HPEN>(pens.Get(colourIndex, [](COLORREF c) -> HGDIOBJ { return CreatePen(PS_SOLID, 1, c); }));
}

HBRUSH gwbrush(int colourIndex) {
    return static_cast<HBRUSH>(brushes.Get(colourIndex, [](COLORREF c) -> HGDIOBJ { return CreateSolidBrush(c); }));
}

void gwrelease() {
    pens.Release();
    brushes.Release();
}
