// Growable arrays: element arrays, 32-bit integer arrays, text arrays, their refusals, and the
// fixed-table record helpers.
#include "PLib/gwarray.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Two fields of four bytes make records of eight. The number identifies a record after moves, and
// the tag shows whether the bytes behind the number were handled too.
struct Rec {
    int32_t a;
    char tag[4];
};

// Copies the elements out through gwlongarray_get, so a whole array can be compared in one
// expectation.
std::vector<LONG> Values(const GWARRAY& array) {
    std::vector<LONG> out;
    for (int i = 0; i < array.count; ++i) {
        LONG v;
        gwlongarray_get(&array, i, &v);
        out.push_back(v);
    }
    return out;
}

}  // namespace

TEST(GwArray, InsertUpdateDeleteGet) {
    GWARRAY array;
    ASSERT_EQ(gwarray_init(&array, sizeof(Rec)), 0);
    // Initialising only notes the element size; there is no block yet.
    EXPECT_EQ(array.data, nullptr);
    EXPECT_EQ(array.size, static_cast<int32_t>(sizeof(Rec)));
    Rec r1 = {1, "a"}, r2 = {2, "b"}, r3 = {3, "c"}, r9 = {9, "z"};
    EXPECT_EQ(gwarray_append(&array, &r1), 0);
    EXPECT_EQ(gwarray_insert(&array, 0, &r2), 0);   // 2 1
    EXPECT_EQ(gwarray_insert(&array, 99, &r3), 0);  // beyond the count: appended, 2 1 3
    EXPECT_EQ(gwarray_insert(&array, -1, &r9), -1);
    EXPECT_EQ(array.count, 3);
    Rec out;
    const int expected[] = {2, 1, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(gwarray_get(&array, i, &out), 0);
        EXPECT_EQ(out.a, expected[i]);
    }
    // Index 1 is replaced, giving 2 9 3. Unlike insert, update does not turn an index at or past
    // the count into an append: 3 is refused while the count is 3.
    EXPECT_EQ(gwarray_update(&array, 1, &r9), 0);
    EXPECT_EQ(gwarray_update(&array, 3, &r9), -1);
    EXPECT_EQ(gwarray_delete(&array, 0), 0);  // 9 3
    // The first delete brought the count down to 2, so index 2 is now one past the end.
    EXPECT_EQ(gwarray_delete(&array, 2), -1);
    EXPECT_EQ(array.count, 2);
    gwarray_get(&array, 0, &out);
    EXPECT_EQ(out.a, 9);

    // The 0x55 fill makes sure that the zeros seen below were written by the refused get. Checking
    // the first field and the last tag byte covers both ends of the record.
    std::memset(&out, 0x55, sizeof out);
    EXPECT_EQ(gwarray_get(&array, -1, &out), -1);
    EXPECT_EQ(out.a, 0);
    EXPECT_EQ(out.tag[3], 0);

    // Reset keeps the element size, which is why the append below works without another
    // gwarray_init. Release clears the size as well.
    EXPECT_EQ(gwarray_reset(&array), 0);  // empty, still usable
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(array.size, static_cast<int32_t>(sizeof(Rec)));
    EXPECT_EQ(gwarray_append(&array, &r1), 0);
    EXPECT_EQ(gwarray_release(&array), 0);  // the size goes too
    EXPECT_EQ(array.size, 0);
    EXPECT_EQ(array.data, nullptr);
}

TEST(GwArray, AppendArray) {
    GWARRAY a, b, c;
    gwlongarray_init(&a);
    gwlongarray_init(&b);
    // Elements of 8 bytes make this array an unfit source for the 4-byte integers in a.
    gwarray_init(&c, 8);
    for (LONG v : {1, 2}) gwlongarray_append(&a, v);
    for (LONG v : {3, 4, 5}) gwlongarray_append(&b, v);
    EXPECT_EQ(gwlongarray_append_array(&a, &b), 0);
    EXPECT_EQ(Values(a), (std::vector<LONG>{1, 2, 3, 4, 5}));
    // Source and target share one count and one block here. Exactly the five original elements are
    // added, so neither the growing count nor a moved block may disturb the copy.
    EXPECT_EQ(gwarray_append_array(&a, &a), 0);  // onto itself
    EXPECT_EQ(Values(a), (std::vector<LONG>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
    int64_t wide = 7;
    gwarray_append(&c, &wide);
    // The sizes 8 and 4 differ, so the append is refused with -3 before anything changes, and the
    // count stays 10.
    EXPECT_EQ(gwarray_append_array(&a, &c), -3);
    EXPECT_EQ(a.count, 10);
    GWARRAY empty;
    gwarray_init(&empty, 8);
    EXPECT_EQ(gwarray_append_array(&a, &empty), 0);  // an empty source, even of another size
    gwarray_release(&a);
    gwarray_release(&b);
    gwarray_release(&c);
    gwarray_release(&empty);
}

// A block that cannot be resized leaves the array as it was, the block still its own.
TEST(GwArray, FailedResizeKeepsTheArray) {
    LONG foreign[2] = {10, 20};
    GWARRAY array = {foreign, 2, sizeof(LONG)};  // not a block of gw global memory
    EXPECT_EQ(gwlongarray_append(&array, 30), -2);
    // The pointer and the count are written only after a successful resize, so the old elements
    // can still be read.
    EXPECT_EQ(array.data, foreign);
    EXPECT_EQ(array.count, 2);
    EXPECT_EQ(Values(array), (std::vector<LONG>{10, 20}));
    GWARRAY source;
    gwlongarray_init(&source);
    gwlongarray_append(&source, 1);
    // Appending a whole array fails the same way, with -2 and the old count, and not with some
    // elements added.
    EXPECT_EQ(gwarray_append_array(&array, &source), -2);
    EXPECT_EQ(array.count, 2);
    // Only source is released. The other array points at a local variable, which is not the
    // library's to free.
    gwlongarray_release(&source);
}

TEST(GwLongArray, FindIndex) {
    GWARRAY array;
    gwlongarray_init(&array);
    for (LONG v : {5, 7, 5, 0x7FFFFFFF}) gwlongarray_append(&array, v);
    // The last argument is the index at which the search starts. In 5 7 5 0x7FFFFFFF a start at 1
    // passes over the first 5 and finds index 2, a negative start counts as 0, and a start at 4,
    // the count, finds nothing.
    EXPECT_EQ(gwlongarray_find_index(&array, 5, 0), 0);
    EXPECT_EQ(gwlongarray_find_index(&array, 5, 1), 2);
    EXPECT_EQ(gwlongarray_find_index(&array, 5, -4), 0);
    EXPECT_EQ(gwlongarray_find_index(&array, 0x7FFFFFFF, 0), 3);
    EXPECT_EQ(gwlongarray_find_index(&array, 5, 4), -1);
    EXPECT_EQ(gwlongarray_find_index(&array, 6, 0), -1);
    // The update gives 5 -1 5 0x7FFFFFFF, and deleting index 0 then leaves the three values
    // compared below.
    EXPECT_EQ(gwlongarray_update(&array, 1, -1), 0);
    EXPECT_EQ(gwlongarray_delete(&array, 0), 0);
    EXPECT_EQ(Values(array), (std::vector<LONG>{-1, 5, 0x7FFFFFFF}));
    gwlongarray_release(&array);
}

TEST(GwSzArray, OwnedTexts) {
    GWARRAY array;
    gwszarray_init(&array);
    char source[16] = "second";
    EXPECT_EQ(gwszarray_append(&array, "first"), 0);
    EXPECT_EQ(gwszarray_append(&array, source), 0);
    // The order is now zeroth, first, second, so the text taken from source sits at index 2.
    EXPECT_EQ(gwszarray_insert(&array, 0, "zeroth"), 0);
    // A null text is refused and takes up no place, as the indexes read below show.
    EXPECT_EQ(gwszarray_insert(&array, 1, nullptr), -1);
    std::strcpy(source, "changed");  // the array keeps its own copy
    char buf[32];
    EXPECT_EQ(gwszarray_get(&array, 2, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "second");
    // A size of 5 leaves room for four characters and the zero. Cutting is not an error, so the
    // result does not reveal it.
    EXPECT_EQ(gwszarray_get(&array, 0, buf, 5), 0);
    EXPECT_STREQ(buf, "zero");  // cut to the buffer
    EXPECT_EQ(gwszarray_get(&array, 3, buf, sizeof buf), -1);
    // A refused get empties the buffer, so no text from an earlier call is left to be mistaken for
    // a result.
    EXPECT_STREQ(buf, "");

    // The new text is longer than the old one, so it cannot simply be written over it.
    EXPECT_EQ(gwszarray_update(&array, 1, "a much longer first text"), 0);
    EXPECT_EQ(gwszarray_update(&array, 5, "x"), -1);
    gwszarray_get(&array, 1, buf, sizeof buf);
    EXPECT_STREQ(buf, "a much longer first text");

    GWARRAY copy;
    gwszarray_init(&copy);
    // The texts are duplicated and not shared: after "zeroth" is deleted from the source below,
    // the copy still gives it.
    EXPECT_EQ(gwszarray_append_array(&copy, &array), 0);
    EXPECT_EQ(gwszarray_delete(&array, 0), 0);
    EXPECT_EQ(gwszarray_delete(&array, 7), -1);
    EXPECT_EQ(array.count, 2);
    EXPECT_EQ(copy.count, 3);
    gwszarray_get(&copy, 0, buf, sizeof buf);
    EXPECT_STREQ(buf, "zeroth");
    EXPECT_EQ(gwszarray_reset(&copy), 0);
    EXPECT_EQ(copy.count, 0);
    gwszarray_release(&copy);
    gwszarray_release(&array);
}

TEST(GwTable, InsertAndDeleteRecords) {
    // Three records are in use and the fourth is a spare slot, which the insert needs because the
    // table cannot grow.
    Rec table[4] = {{1, "a"}, {2, "b"}, {3, "c"}, {0, ""}};
    Rec extra = {9, "z"};
    // The last argument is the number of records in use before the insert. Records 2 and 3 move up
    // one place to make room at index 1, so 3 ends in the spare slot.
    EXPECT_EQ(gwinserttablerec(table, 1, &extra, sizeof(Rec), 3), 0);
    const int afterInsert[] = {1, 9, 2, 3};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(table[i].a, afterInsert[i]);
    // Here the count is 4, the records in use before the delete. The rest move down and the freed
    // last slot is zeroed, giving 9 2 3 0.
    EXPECT_EQ(gwdeletetablerec(table, 0, sizeof(Rec), 4), 0);
    const int afterDelete[] = {9, 2, 3, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(table[i].a, afterDelete[i]);
    // Deleting the last record only zeroes it.
    EXPECT_EQ(gwdeletetablerec(table, 2, sizeof(Rec), 3), 0);
    EXPECT_EQ(table[1].a, 2);
    EXPECT_EQ(table[2].a, 0);
    EXPECT_EQ(table[2].tag[0], 0);
}

TEST(GwArrayMonitor, ShowsTheLiveCount) {
    HWND window = gwarray_debugwnd_create(GetModuleHandleA(nullptr), 10, 20);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindow(window));
    char caption[64] = "";
    GetWindowTextA(window, caption, sizeof caption);
    EXPECT_STREQ(caption, "Gwarray - Debug monitor");
    // The monitor keeps the number it shows in the window's extra bytes at offset 0, so it can be
    // read without looking at what is painted.
    EXPECT_EQ(GetWindowLongA(window, 0), 0);  // shows 0 until the count changes
    GWARRAY a, b;
    gwarray_init(&a, 4);
    // Taken as the base while one array is alive, so the checks below compare differences and do
    // not rely on an absolute count.
    LONG one = GetWindowLongA(window, 0);
    gwarray_init(&b, 4);
    EXPECT_EQ(GetWindowLongA(window, 0), one + 1);
    gwarray_release(&b);
    gwarray_release(&a);
    // Both arrays are released, which is one fewer than when the base was read.
    EXPECT_EQ(GetWindowLongA(window, 0), one - 1);
    EXPECT_TRUE(DestroyWindow(window));
    gwarray_init(&a, 4);  // no monitor any more: nothing to update
    gwarray_release(&a);
}
