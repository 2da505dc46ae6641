// The growable arrays of the gw library over gw global memory blocks (gwGrealloc), the count of
// live arrays with its monitor window, and the fixed-table record helpers. A resize that fails
// leaves the array as it was.
#include "PLib/gwarray.h"

#include "PLib/gwmemory.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Goes up in gwarray_init and down in gwarray_release, while a reset leaves it alone. An array
// itself is one block of equally sized elements with no spare capacity recorded, so each insertion
// resizes the block. The long and string arrays are thin layers over the same functions, and the
// string kind stores pointers to texts it owns.
std::atomic<LONG> liveArrays{0};

// The monitor window: one window-extra slot holds the count it shows.
const char kMonitorClass[] = "GWADEBWND";
// Only the window created last receives new counts.
std::atomic<HWND> monitor{nullptr};
bool monitorRegistered = false;

LRESULT CALLBACK MonitorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        SetWindowLongA(window, 0, 0);
        return 0;
    case WM_DESTROY:
        // The comparison keeps the closing of an older monitor from disconnecting a newer one.
        if (monitor == window) monitor = nullptr;
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HGDIOBJ font = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
        SetBkMode(dc, TRANSPARENT);
        char text[64];
        int n = std::snprintf(text, sizeof text, "Initialized arrays: %ld", static_cast<long>(GetWindowLongA(window, 0)));
        int margin = HIWORD(GetDialogBaseUnits()) / 4;
        TextOutA(dc, margin, margin, text, n);
        // The original font has to be back in the device context before EndPaint gives it up.
        SelectObject(dc, font);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_NCACTIVATE:
        return DefWindowProcA(window, message, TRUE, lParam);  // always drawn as active
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Counts an array in or out and shows the new count in the monitor.
void CountArray(int change) {
    // The atomic addition yields the new total in one step, so two threads cannot both compute it
    // from the same old value.
    LONG count = liveArrays += change;
    HWND window = monitor;
    if (window) {
        SetWindowLongA(window, 0, count);
        InvalidateRect(window, nullptr, TRUE);
    }
}

char* At(const GWARRAY* array, int index) {
    // Both factors are widened before the multiplication, so a large array does not overflow int.
    // An index equal to count gives the address just behind the last element, which insertion
    // relies on.
    return static_cast<char*>(array->data) + static_cast<size_t>(index) * static_cast<size_t>(array->size);
}

bool Inside(const GWARRAY* array, int index) { return index >= 0 && index < array->count; }

// Resizes the block to count elements; false (array unchanged) when it cannot.
bool Resize(GWARRAY* array, long long count) {
    long long bytes = count * array->size;
    // A byte count of 0 is refused along with those too large. This also stops an append to a
    // released array, whose element size is 0.
    if (count > INT32_MAX || bytes > UINT32_MAX || bytes <= 0) return false;
    void* grown = gwGrealloc(array->data, static_cast<unsigned>(bytes), 0);
    // data is replaced only on success, because the old block still holds the elements when the
    // resize fails.
    if (!grown) return false;
    array->data = grown;
    return true;
}

char* Copy(const char* text) {
    size_t n = std::strlen(text) + 1;
    // Texts come from malloc and must be released with free or resized with realloc, unlike the
    // element block, which belongs to gwGrealloc and gwGfree.
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

char* TextAt(const GWARRAY* array, int index) {
    char* text;
    std::memcpy(&text, At(array, index), sizeof text);
    return text;
}

}  // namespace

// The old field values are ignored, so calling this on an array in use would lose its block and
// count it twice. Each call needs one matching gwarray_release.
int gwarray_init(GWARRAY* array, int elementSize) {
    assert(array && elementSize > 0);
    array->data = nullptr;
    array->count = 0;
    array->size = elementSize;
    CountArray(1);
    return 0;
}

// Frees only the element block. Arrays of texts have to go through gwszarray_release, or their
// strings leak.
int gwarray_release(GWARRAY* array) {
    gwGfree(array->data);
    array->data = nullptr;
    array->count = 0;
    array->size = 0;
    CountArray(-1);
    return 0;
}

// The element size stays, so the array can be filled again without another init.
int gwarray_reset(GWARRAY* array) {
    gwGfree(array->data);
    array->data = nullptr;
    array->count = 0;
    return 0;
}

int gwarray_append(GWARRAY* array, const void* element) { return gwarray_insert(array, array->count, element); }

int gwarray_append_array(GWARRAY* target, const GWARRAY* source) {
    if (source->count == 0) return 0;
    if (source->size != target->size) return -3;
    // Both counts are read before anything changes. Appending an array of 3 to itself makes room
    // for 6 and copies elements 0 to 2 to places 3 to 5.
    int had = target->count, adding = source->count;
    if (!Resize(target, static_cast<long long>(had) + adding)) return -2;
    // The source's block may be the target's own, just resized.
    const void* from = source == target ? target->data : source->data;
    std::memcpy(At(target, had), from, static_cast<size_t>(adding) * static_cast<size_t>(target->size));
    target->count = had + adding;
    return 0;
}

int gwarray_insert(GWARRAY* array, int index, const void* element) {
    if (index < 0) return -1;
    // An index past the end appends: with 3 elements, index 10 becomes 3.
    if (index > array->count) index = array->count;
    // The resize may move the block, so addresses are computed after it, and element must not
    // point into this array. The tail then moves up by one before the gap is filled.
    if (!Resize(array, static_cast<long long>(array->count) + 1)) return -2;
    std::memmove(At(array, index + 1), At(array, index),
                 static_cast<size_t>(array->count - index) * static_cast<size_t>(array->size));
    std::memcpy(At(array, index), element, static_cast<size_t>(array->size));
    ++array->count;
    return 0;
}

int gwarray_update(GWARRAY* array, int index, const void* element) {
    if (!Inside(array, index)) return -1;
    std::memcpy(At(array, index), element, static_cast<size_t>(array->size));
    return 0;
}

int gwarray_delete(GWARRAY* array, int index) {
    if (!Inside(array, index)) return -1;
    // Deleting index 1 of 4 moves two elements down, and deleting the last moves none. The block
    // keeps its size until the next resize.
    std::memmove(At(array, index), At(array, index + 1),
                 static_cast<size_t>(array->count - index - 1) * static_cast<size_t>(array->size));
    --array->count;
    return 0;
}

int gwarray_get(const GWARRAY* array, int index, void* out) {
    if (!Inside(array, index)) {
        // The caller gets zeros instead of stale data for a bad index, but out must still have
        // room for a whole element.
        std::memset(out, 0, static_cast<size_t>(array->size));
        return -1;
    }
    std::memcpy(out, At(array, index), static_cast<size_t>(array->size));
    return 0;
}

HWND gwarray_debugwnd_create(HINSTANCE instance, int x, int y) {
    if (!monitorRegistered) {
        WNDCLASSA wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = MonitorProc;
        wc.cbWndExtra = sizeof(LONG);
        wc.hInstance = instance;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        wc.lpszClassName = kMonitorClass;
        // The flag is set only when registration succeeds, so a failed attempt is repeated at the
        // next call.
        monitorRegistered = RegisterClassA(&wc) != 0;
    }
    LONG units = GetDialogBaseUnits();
    int width = 25 * LOWORD(units) + 2 * GetSystemMetrics(SM_CXBORDER);
    int height = GetSystemMetrics(SM_CYSMCAPTION) + 2 * HIWORD(units) + 2 * GetSystemMetrics(SM_CYBORDER);
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, kMonitorClass, "Gwarray - Debug monitor",
                                  WS_CAPTION | WS_CLIPCHILDREN | WS_VISIBLE, x, y, width, height, nullptr, nullptr,
                                  instance, nullptr);
    // If creation fails, an earlier monitor stays connected.
    if (window) monitor = window;
    return window;
}

int gwlongarray_init(GWARRAY* array) { return gwarray_init(array, sizeof(LONG)); }
int gwlongarray_reset(GWARRAY* array) { return gwarray_reset(array); }
int gwlongarray_release(GWARRAY* array) { return gwarray_release(array); }
int gwlongarray_get(const GWARRAY* array, int index, LONG* out) { return gwarray_get(array, index, out); }
int gwlongarray_append(GWARRAY* array, LONG value) { return gwarray_append(array, &value); }
int gwlongarray_append_array(GWARRAY* target, const GWARRAY* source) { return gwarray_append_array(target, source); }
int gwlongarray_update(GWARRAY* array, int index, LONG value) { return gwarray_update(array, index, &value); }
int gwlongarray_delete(GWARRAY* array, int index) { return gwarray_delete(array, index); }

int gwlongarray_find_index(const GWARRAY* array, LONG value, int start) {
    // A negative start searches from the beginning, and one past the end finds nothing. To find
    // the next match, pass the last result plus one.
    for (int i = start < 0 ? 0 : start; i < array->count; ++i) {
        LONG v;
        std::memcpy(&v, At(array, i), sizeof v);
        if (v == value) return i;
    }
    return -1;
}

int gwszarray_init(GWARRAY* array) { return gwarray_init(array, sizeof(char*)); }

int gwszarray_reset(GWARRAY* array) {
    // The texts have to be freed while the block with their pointers still exists.
    for (int i = 0; i < array->count; ++i) std::free(TextAt(array, i));
    return gwarray_reset(array);
}

int gwszarray_release(GWARRAY* array) {
    gwszarray_reset(array);
    return gwarray_release(array);
}

int gwszarray_get(const GWARRAY* array, int index, char* buffer, int size) {
    if (!buffer || size <= 0) return -1;
    buffer[0] = '\0';
    if (!Inside(array, index)) return -1;
    const char* text = TextAt(array, index);
    if (!text) return -1;
    // A longer text is cut to fit and still counts as success: "hello" into a buffer of 4 becomes
    // "hel".
    size_t n = std::min(std::strlen(text), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return 0;
}

int gwszarray_insert(GWARRAY* array, int index, const char* text) {
    if (!text || index < 0) return -1;
    char* copy = Copy(text);
    if (!copy) return -2;
    // The element is the pointer itself, hence the address of copy. On success the array owns the
    // text, and on failure nobody else does, so it is freed here.
    int result = gwarray_insert(array, index, &copy);
    if (result) std::free(copy);
    return result;
}

int gwszarray_append(GWARRAY* array, const char* text) { return gwszarray_insert(array, array->count, text); }

int gwszarray_append_array(GWARRAY* target, const GWARRAY* source) {
    int count = source->count;  // fixed before, in case source is target
    for (int i = 0; i < count; ++i) {
        // The pointer is fetched anew on each pass because appending to the same array can move
        // its block. Null entries are skipped.
        const char* text = TextAt(source, i);
        if (text) gwszarray_append(target, text);
    }
    return 0;
}

int gwszarray_update(GWARRAY* array, int index, const char* text) {
    if (!Inside(array, index) || !text) return -1;
    size_t n = std::strlen(text) + 1;
    // If realloc fails, the old text stays valid and in the array. text must not be the stored
    // string itself, since realloc may release it before the copy.
    char* resized = static_cast<char*>(std::realloc(TextAt(array, index), n));
    if (!resized) return -2;
    std::memcpy(resized, text, n);
    std::memcpy(At(array, index), &resized, sizeof resized);
    return 0;
}

int gwszarray_delete(GWARRAY* array, int index) {
    if (!Inside(array, index)) return -1;
    // The pointer is overwritten by the deletion that follows, so the text has to be freed first.
    std::free(TextAt(array, index));
    return gwarray_delete(array, index);
}

int gwinserttablerec(void* table, int index, const void* record, int recordSize, int count) {
    assert(table && record && recordSize > 0 && index >= 0);
    char* base = static_cast<char*>(table);
    size_t size = static_cast<size_t>(recordSize);
    // count is the number of records before the insertion, and the table needs room for one more.
    // With 5 records and index 2, records 2 to 4 move to 3 to 5. The caller keeps the count.
    if (index < count) std::memmove(base + (index + 1) * size, base + index * size, (count - index) * size);
    std::memcpy(base + index * size, record, size);
    return 0;
}

int gwdeletetablerec(void* table, int index, int recordSize, int count) {
    assert(table && recordSize > 0 && index >= 0);
    if (count <= 0) return 0;
    char* base = static_cast<char*>(table);
    size_t size = static_cast<size_t>(recordSize);
    // With 5 records and index 2, records 3 and 4 move down to 2 and 3, and the freed last place,
    // record 4, is then cleared.
    if (index < count - 1) std::memmove(base + index * size, base + (index + 1) * size, (count - index - 1) * size);
    std::memset(base + (count - 1) * size, 0, size);
    return 0;
}
