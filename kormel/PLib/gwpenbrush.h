// Cached GDI pens and brushes of system colours for painting code. Each cache holds up to 20 objects, made on first request from the colour that
// the system colour index has then, and kept until gwrelease. Callers select cached objects but
// never delete them.
#pragma once

#include <windows.h>

// The cached solid one-pixel pen of that system colour index; when all 20 places hold other
// indexes, the pen in the 20th place.
extern "C" ZEF_EXPORT HPEN gwpen(int colourIndex);
// The same for solid brushes.
extern "C" ZEF_EXPORT HBRUSH gwbrush(int colourIndex);
// Deletes every cached pen and brush and empties both caches.
extern "C" ZEF_EXPORT void gwrelease();
