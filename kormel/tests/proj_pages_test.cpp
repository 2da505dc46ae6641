// Pages and parts: automatic numbering and its limits, the current page, deleting and copying
// pages and parts with their part-handle attributes moved, and collecting accessories.
#include "proj_test_support.h"

namespace {

using projtest::Project;
using projtest::ProjTest;

// A handle is the page number times M plus the part number: 3 * M + 9 is part 9 of page 3, and a
// multiple of M is the page itself. Part numbers therefore run from 1 to 999999, and moving a
// handle to another page changes only the multiple of M. The copy tests below rely on this.
constexpr int M = 1000000;

TEST_F(ProjTest, PageNumbering) {
    Project p;
    EXPECT_EQ(1 * M, Proj_CreatePage(p, true, 0));
    EXPECT_EQ(1 * M, Proj_GetCurrentPage(p));
    EXPECT_EQ(2 * M, Proj_CreatePage(p, false, 0));
    EXPECT_EQ(1 * M, Proj_GetCurrentPage(p));
    ASSERT_EQ(0, Proj_DeletePage(p, 2 * M));
    EXPECT_EQ(5 * M, Proj_CreatePage(p, false, 5 * M));
    // An automatic page takes the highest number plus one: with pages 1 and 5 present it becomes
    // 6, although 2 to 4 are free.
    EXPECT_EQ(6 * M, Proj_CreatePage(p, false, 0));  // gaps are not filled

    // In turn: not a multiple of M, already present, above the highest page 998, and negative.
    for (int bad : {1500000, 5 * M, 999 * M, -M}) EXPECT_EQ(PROJ_ERR_WRONGPAGE, Proj_CreatePage(p, false, bad)) << bad;
    EXPECT_EQ(998 * M, Proj_CreatePage(p, false, 998 * M));
    EXPECT_EQ(PROJ_ERR_WRONGPAGE, Proj_CreatePage(p, false, 0));  // after page 998 no automatic page

    PROJ_HLIST pages;
    ASSERT_EQ(4, Proj_GetPages(p, &pages));
    EXPECT_EQ(6 * M, pages[2]);
    EXPECT_EQ(4, Proj_NPage(p));
    int out[4] = {};
    // An array too short for all four pages gets nothing at all, and the answer is 0 instead of a
    // partial count.
    EXPECT_EQ(0, Proj_GetPagesInt(p, out, 2));
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(4, Proj_GetPagesInt(p, out, 4));
    EXPECT_EQ(998 * M, out[3]);
    EXPECT_EQ(5 * M, Proj_IthPage(p, 1));
    EXPECT_EQ(0, Proj_IthPage(p, -1));
    EXPECT_EQ(0, Proj_IthPage(p, 4));
    EXPECT_EQ(2, Proj_GetPageIndex(p, 6 * M));
    EXPECT_EQ(-1, Proj_GetPageIndex(p, 7 * M));
    // Here -1 stands for the current page, which is still page 1 at index 0.
    EXPECT_EQ(0, Proj_GetPageIndex(p, -1));
    EXPECT_EQ(PROJ_ERR_NULLLIST, Proj_GetPages(p, nullptr));
}

TEST_F(ProjTest, CurrentPageAndDeleting) {
    Project p;
    EXPECT_EQ(PROJ_ERR_NOCURRENTPAGE, Proj_DeletePage(p, -1));
    EXPECT_EQ(PROJ_ERR_NOCURRENTPAGE, Proj_GetPageIndex(p, -1));
    const int page = Proj_CreatePage(p, true, 3 * M);
    const int a = Proj_CreatePart(p, "POB", -1, 0), b = Proj_CreatePart(p, "PDS", -1, 0);
    // 1500 is no multiple of M and so is malformed, while 4 * M is well formed but names a page
    // that does not exist. The two get different codes.
    EXPECT_EQ(PROJ_ERR_WRONGPAGE, Proj_SetCurrentPage(p, 1500));
    EXPECT_EQ(PROJ_ERR_PAGENOTFOUND, Proj_SetCurrentPage(p, 4 * M));
    EXPECT_EQ(0, Proj_SetCurrentPage(p, -1));
    EXPECT_EQ(-1, Proj_GetCurrentPage(p));
    ASSERT_EQ(0, Proj_SetCurrentPage(p, page));

    // A part handle deletes that one record.
    EXPECT_EQ(0, Proj_DeletePage(p, a));
    EXPECT_EQ(1, Proj_NPart(p, page));
    EXPECT_EQ(PROJ_ERR_DELETEREC, Proj_DeletePage(p, a));
    // The current page goes with all its records.
    EXPECT_EQ(0, Proj_DeletePage(p, -1));
    EXPECT_EQ(-1, Proj_GetCurrentPage(p));
    char cls[4];
    EXPECT_EQ(PROJ_ERR_PARTNOTFOUND, Proj_GetClass(p, b, cls));
    EXPECT_EQ(0, Proj_NPage(p));
}

// Page 1 with parts +1 and +3, where +3 names +1 as its owner; the highest page is page 3.
class ProjCopyTest : public ProjTest {
protected:
    // Number 2 is left free so that a copy which renumbered the parts would show. Attribute 1203
    // holds a part handle and 1201 a plain 0, which gives the copy one value to move and one to
    // leave.
    ProjCopyTest() {
        Proj_CreatePage(p, false, 1 * M);
        Proj_CreatePage(p, false, 3 * M);
        Proj_CreatePart(p, "PDS", 1 * M, 1 * M + 1);
        Proj_CreatePart(p, "POB", 1 * M, 1 * M + 3);
        Proj_SetIntAtt(p, 1 * M + 3, 1203, 1 * M + 1);
        Proj_SetIntAtt(p, 1 * M + 3, 1201, 0);
        Proj_SetStringAtt(p, 1 * M, 1501, "source");
    }
    Project p;
};

TEST_F(ProjCopyTest, CopyToANewPageKeepsPartNumbersAndMovesHandles) {
    // Destination 0 asks for a new page, numbered after the highest: page 3 exists, so the copy
    // becomes page 4.
    ASSERT_EQ(0, Proj_CopyPage(p, 0, 1 * M));
    PROJ_HLIST parts;
    ASSERT_EQ(2, Proj_GetParts(p, &parts, 4 * M));
    EXPECT_EQ(4 * M + 1, parts[0]);
    EXPECT_EQ(4 * M + 3, parts[1]);
    // The stored handle moves with the page, from 1000001 to 4000001.
    EXPECT_EQ(4 * M + 1, Proj_GetIntAtt(p, 4 * M + 3, 1203, 0));
    EXPECT_EQ(0, Proj_GetIntAtt(p, 4 * M + 3, 1201, -1));  // no part number: unchanged
    EXPECT_STREQ("source", Proj_GetStringAtt(p, 4 * M, 1501, ""));
    EXPECT_EQ(1 * M + 1, Proj_GetIntAtt(p, 1 * M + 3, 1203, 0));  // the source is unchanged
}

TEST_F(ProjCopyTest, CopyOntoAPageReplacesItAndOntoItselfIsRefused) {
    // Part 9 exists only on the destination. The count of 2 after the copy shows that the old
    // records are removed and not merged.
    Proj_CreatePart(p, "PDE", 3 * M, 3 * M + 9);
    ASSERT_EQ(0, Proj_SetCurrentPage(p, 3 * M));
    ASSERT_EQ(0, Proj_CopyPage(p, 3 * M, 1 * M));
    PROJ_HLIST parts;
    ASSERT_EQ(2, Proj_GetParts(p, &parts, 3 * M));
    EXPECT_EQ(3 * M + 3, parts[1]);
    // Replacing the current page leaves no current page, as deleting it does.
    EXPECT_EQ(-1, Proj_GetCurrentPage(p));

    EXPECT_EQ(PROJ_ERR_WRONGPAGE, Proj_CopyPage(p, 1 * M, 1 * M));
    ASSERT_EQ(2, Proj_GetParts(p, &parts, 1 * M));
    EXPECT_STREQ("source", Proj_GetStringAtt(p, 1 * M, 1501, ""));
    // A missing source leaves the destination alone.
    EXPECT_EQ(PROJ_ERR_PAGENOTFOUND, Proj_CopyPage(p, 3 * M, 7 * M));
    EXPECT_EQ(2, Proj_NPart(p, 3 * M));

    // Between projects.
    Project other;
    // The destination project and page come first, then the source. The empty project gives the
    // copy page 1, so the moved handle has the same value as in the source.
    ASSERT_EQ(0, Proj_CopyPage(other, 0, p, 1 * M));
    EXPECT_EQ(1 * M + 1, Proj_GetIntAtt(other, 1 * M + 3, 1203, 0));
}

TEST_F(ProjTest, PartNumbering) {
    Project p;
    const int P = Proj_CreatePage(p, true, 3 * M);
    EXPECT_EQ(P + 1, Proj_CreatePart(p, "POB", P, 0));
    EXPECT_EQ(P + 7, Proj_CreatePart(p, "POB", P, P + 7));
    EXPECT_EQ(P + 8, Proj_CreatePart(p, "POB", P, 0));
    ASSERT_EQ(0, Proj_DeletePart(p, P + 8, false));
    ASSERT_EQ(0, Proj_DeletePart(p, P + 7, false));
    // With 7 and 8 deleted the highest part is 1, so the next number is 2: numbering follows the
    // parts present, not the highest number ever given.
    EXPECT_EQ(P + 2, Proj_CreatePart(p, "POB", -1, 0));
    EXPECT_EQ(P + 999999, Proj_CreatePart(p, "POB", P, P + 999999));
    // Only three parts exist, but the number after 999999 would give P + 1000000, which is the
    // handle of page 4.
    EXPECT_EQ(PROJ_ERR_CREATEREC, Proj_CreatePart(p, "POB", P, 0));  // the page is full
    EXPECT_EQ(PROJ_ERR_CREATEREC, Proj_CreatePart(p, "POB", P, 3 * M));
    EXPECT_EQ(PROJ_ERR_CREATEREC, Proj_CreatePart(p, "POB", P, P + 1));
    EXPECT_EQ(PROJ_ERR_CREATEREC, Proj_CreatePart(p, "POB", 5 * M, 0));  // no record on that page
    ASSERT_EQ(0, Proj_SetCurrentPage(p, -1));
    EXPECT_EQ(PROJ_ERR_CREATEREC, Proj_CreatePart(p, "POB", -1, 0));
    EXPECT_EQ(PROJ_ERR_WRONGPART, Proj_DeletePart(p, P, false));
    EXPECT_NE(0, Proj_DeletePart(p, P + 500, false));  // nothing there to delete
}

TEST_F(ProjTest, CopyPartMovesItsHandlesOntoTheDestinationPage) {
    Project p;
    const int P = Proj_CreatePage(p, false, 3 * M);
    Proj_CreatePart(p, "PDS", P, P + 1);
    Proj_CreatePart(p, "POB", P, P + 2);
    Proj_SetIntAtt(p, P + 2, 1203, P + 1);
    Proj_SetFloatAtt(p, P + 2, 1415, 12.5);
    const int Q = Proj_CreatePage(p, true, 5 * M);
    for (int n = 1; n <= 4; ++n) Proj_CreatePart(p, "PDE", Q, Q + n);
    // Destination -1 means a new part on the current page. Parts 1 to 4 are taken there, so the
    // copy gets 5.
    EXPECT_EQ(Q + 5, Proj_CopyPart(p, -1, P + 2));
    char cls[4] = {};
    Proj_GetClass(p, Q + 5, cls);
    EXPECT_STREQ("POB", cls);
    // The owner handle is moved by part number alone: P + 1 becomes Q + 1, although that record is
    // a PDE and the original owner a PDS.
    EXPECT_EQ(Q + 1, Proj_GetIntAtt(p, Q + 5, 1203, 0));
    EXPECT_EQ(12.5, Proj_GetFloatAtt(p, Q + 5, 1415, 0));
    EXPECT_EQ(P + 1, Proj_GetIntAtt(p, P + 2, 1203, 0));

    // A destination part given by handle must already exist, as must the source, and a page handle
    // is refused as the source.
    EXPECT_EQ(PROJ_ERR_PARTNOTFOUND, Proj_CopyPart(p, Q + 50, P + 2));
    EXPECT_EQ(PROJ_ERR_PARTNOTFOUND, Proj_CopyPart(p, Q + 1, P + 60));
    EXPECT_EQ(PROJ_ERR_WRONGPART, Proj_CopyPart(p, Q + 1, P));
    EXPECT_EQ(Q + 1, Proj_CopyPart(p, Q + 1, P + 2));  // replaces the existing record
    Proj_GetClass(p, Q + 1, cls);
    EXPECT_STREQ("POB", cls);
}

TEST_F(ProjTest, AccessoriesDirectRecursiveAndDeletedWithTheirOwner) {
    Project p;
    const int P = Proj_CreatePage(p, true, 2 * M);
    for (int n = 1; n <= 5; ++n) Proj_CreatePart(p, "PDS", P, P + n);
    // Attribute 1203 names the owner: part 1 owns 2 and 4, and part 2 owns 3. Part 5 stays outside
    // the tree.
    Proj_SetIntAtt(p, P + 2, 1203, P + 1);
    Proj_SetIntAtt(p, P + 3, 1203, P + 2);
    Proj_SetIntAtt(p, P + 4, 1203, P + 1);
    PROJ_HLIST list;
    ASSERT_EQ(2, Proj_GetAccessories(p, P + 1, &list, false));
    EXPECT_EQ(P + 2, list[0]);
    EXPECT_EQ(P + 4, list[1]);
    // The recursive list goes depth first: part 3 follows its owner 2 and comes before 4.
    ASSERT_EQ(3, Proj_GetAccessories(p, P + 1, &list, true));
    EXPECT_EQ(P + 2, list[0]);
    EXPECT_EQ(P + 3, list[1]);
    EXPECT_EQ(P + 4, list[2]);
    // Neither the page record nor a part carries attribute 1200 after the recursive walk.
    for (int n = 0; n <= 5; ++n) EXPECT_EQ(nullptr, Proj_GetAtt(p, P + n, 1200, nullptr, nullptr, 0)) << n;
    EXPECT_EQ(PROJ_ERR_NULLLIST, Proj_GetAccessories(p, P + 1, nullptr, true));

    // An ownership cycle ends the walk.
    Proj_SetIntAtt(p, P + 1, 1203, P + 3);
    // Now 1 owns 2, 2 owns 3 and 3 owns 1. The starting part is listed once, behind 3, and is not
    // expanded again, giving 2, 3, 1, 4.
    ASSERT_EQ(4, Proj_GetAccessories(p, P + 1, &list, true));
    EXPECT_EQ(P + 1, list[2]);

    // The cycle is broken first, so the deletion starts from a plain tree and takes parts 1 to 4.
    Proj_DeleteAtt(p, P + 1, 1203);
    ASSERT_EQ(0, Proj_DeletePart(p, P + 1, true));
    ASSERT_EQ(1, Proj_GetParts(p, &list, P));
    EXPECT_EQ(P + 5, list[0]);
}

}  // namespace
