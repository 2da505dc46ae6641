// The pointer vector: stable element addresses across blocks and insertions, index order kept
// by the pointer array, byte-wise Find, emptying, class elements built and destroyed by block,
// and insertions at a bad index that insert nothing.
#include "PProj/PVector.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ProjVector, EmptyVectorFindsNothingAndEmptiesHarmlessly) {
    Pvector<int, 32> v;
    EXPECT_EQ(0, v.Count());
    EXPECT_EQ(-1, v.Find(5));
    v.RemoveAll();
    EXPECT_EQ(0, v.Count());
    EXPECT_EQ(nullptr, v.GetArray());
}

TEST(ProjVector, ElementsNeverMoveAcrossBlocksAndFrontInsertions) {
    Pvector<int, 32> v;
    std::vector<int*> addresses;
    for (int i = 0; i < 33; ++i) {
        v.Append(i);
        addresses.push_back(&v[i]);
    }
    for (int i = 0; i < 33; ++i) EXPECT_EQ(addresses[i], &v[i]);
    v.Insert(0, 100);
    EXPECT_EQ(34, v.Count());
    EXPECT_EQ(100, v[0]);
    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(addresses[i], &v[i + 1]);
        EXPECT_EQ(i, v[i + 1]);
    }
    v.Insert(5, 200);
    EXPECT_EQ(200, v[5]);
    EXPECT_EQ(4, v[6]);
}

TEST(ProjVector, FindGivesTheLowerIndexAndRemoveAllStartsAfresh) {
    Pvector<int, 32> v;
    for (int x : {7, 3, 9, 3}) v.Append(x);
    EXPECT_EQ(1, v.Find(3));
    EXPECT_EQ(-1, v.Find(4));
    v.RemoveAll();
    EXPECT_EQ(0, v.Count());
    v.Append(42);
    EXPECT_EQ(1, v.Count());
    EXPECT_EQ(42, v[0]);
    EXPECT_EQ(0, v.Find(42));
}

TEST(ProjVector, InsertAtABadIndexInsertsNothing) {
    Pvector<int, 32> v;
    for (int x : {1, 2, 3}) v.Append(x);
    for (int bad : {-1, 4, 1 << 30}) {
        v.Insert(bad, 99);
        ASSERT_EQ(3, v.Count()) << bad;
        EXPECT_EQ(-1, v.Find(99)) << bad;
    }
    // The vector goes on as before: the next insertion takes the next slot.
    v.Insert(3, 4);
    EXPECT_EQ(4, v.Count());
    EXPECT_EQ(&v[2] + 1, &v[3]);
}

struct Counted {
    static int alive;
    Counted() { ++alive; }
    Counted(const Counted&) { ++alive; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --alive; }
    int value = 0;
};
int Counted::alive = 0;

TEST(ProjVector, ClassElementsAreBuiltAndDestroyedABlockAtATime) {
    {
        Pvector<Counted, 32> v;
        Counted c;
        c.value = 5;
        EXPECT_EQ(1, Counted::alive);
        v.Append(c);
        EXPECT_EQ(1 + 32, Counted::alive);
        EXPECT_EQ(5, v[0].value);
        for (int i = 0; i < 32; ++i) v.Append(c);
        EXPECT_EQ(1 + 64, Counted::alive);
        v.RemoveAll();
        EXPECT_EQ(1, Counted::alive);
        v.Append(c);
        EXPECT_EQ(1 + 32, Counted::alive);
    }
    EXPECT_EQ(0, Counted::alive);
}

}  // namespace
