// The shape picture window: the mapping of picture units, dimension texts and value labels, the
// choice of the drawing by shape code, loading a product's shape data and connection, the size
// list of its family, and the window that paints the picture centred in proportion.
#include "shapepic_support.h"
#include "zrd_test_support.h"

#include <zeftest/windows.h>

#include <algorithm>

namespace {

using shapetest::kBlack;
using zrd114::ShapePic;

// The bounding box of the black pixels of the canvas within r; empty (left > right) without any.
RECT InkBox(const zeftest::Canvas& c, RECT r) {
    // The box starts inside out, so the first black pixel sets all four sides and a search without
    // one leaves it empty: for (120, 380)-(280, 440) that is left 280 and right 119. Unlike the
    // usual RECT, right and bottom are the last black column and row, not one past them.
    RECT box{r.right, r.bottom, r.left - 1, r.top - 1};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (c.At(x, y) == kBlack) {
                box.left = std::min<LONG>(box.left, x);
                box.right = std::max<LONG>(box.right, x);
                box.top = std::min<LONG>(box.top, y);
                box.bottom = std::max<LONG>(box.bottom, y);
            }
    return box;
}

TEST(ShapePicture, PictureUnitsFollowTheRectangle) {
    shapetest::Load(150, {300});
    EXPECT_EQ(zrd114::zrdshapepic_X(220), 220);
    EXPECT_EQ(zrd114::zrdshapepic_Y(600), 640);
    // Twice the 500 by 840 units of the picture, so both scales become 2 and y 600 lands at 84 + 2
    // x 600 = 1284.
    zrdshapepic_resize(0, 0, 1000, 1680);
    EXPECT_EQ(ShapePic().drawtop, 84);
    EXPECT_DOUBLE_EQ(ShapePic().xscale, 2.0);
    EXPECT_DOUBLE_EQ(ShapePic().yscale, 2.0);
    EXPECT_EQ(zrd114::zrdshapepic_X(220), 440);
    EXPECT_EQ(zrd114::zrdshapepic_Y(600), 1284);
    // The default size has its drawing top at 40, not at the 42 that a height of 840 gives, hence
    // 640 again.
    zrdshapepic_resize_default();
    EXPECT_EQ(zrd114::zrdshapepic_Y(600), 640);
}

TEST(ShapePicture, ValueLabelsShowHashesPastTheValueCount) {
    char label[16];
    shapetest::Load(120, {1, 2, 3, 4});  // values 0 to 4
    // With five values the last index is 4, so index 5 is the first one past the end.
    EXPECT_STREQ(zrd114::zrdshapepic_valuelabel(label, 5), "##");
    EXPECT_STREQ(zrd114::zrdshapepic_valuelabel(label, 4), "4");
    shapetest::Load(120, {1, 2, 3, 4, -20});
    EXPECT_STREQ(zrd114::zrdshapepic_valuelabel(label, 5), "-20");
    // A negative index is answered with hashes too instead of reading before the array.
    EXPECT_STREQ(zrd114::zrdshapepic_valuelabel(label, -1), "##");
}

TEST(ShapePicture, DimensionTextsStandAboveOrBesideTheLine) {
    shapetest::Load(150, {});
    zeftest::Canvas canvas(500, 840);
    // The tools have to exist before the label object can be selected from the state two lines
    // below.
    zrdshapepic_create_drawing_tools();
    SetBkMode(canvas.dc, TRANSPARENT);
    // The dimension is drawn directly here, not through zrdshapepic_draw, so the test selects the
    // label object itself.
    HGDIOBJ old = SelectObject(canvas.dc, ShapePic().label);
    // Horizontal: centred over (200, 400), which is (200, 440) on the canvas, above the line.
    zrd114::zrdshapepic_dim(canvas.dc, 100, 400, 300, 400, "88");
    // The search ends before row 440, where the dimension line runs, so that just the text is
    // measured.
    RECT text = InkBox(canvas, RECT{120, 380, 280, 440});
    EXPECT_NEAR((text.left + text.right) / 2.0, 200, 2);
    EXPECT_LE(text.bottom, 439);
    // This lower limit also proves that there is text: an empty box would have its bottom at 379,
    // while its middle of 199.5 would still pass the check on the centre.
    EXPECT_GE(text.bottom, 432);
    EXPECT_EQ(canvas.At(100, 440), kBlack) << "the line";
    EXPECT_EQ(canvas.At(300, 440), kBlack);
    // Vertical: left-aligned at (420, 283), which is (420, 323), with its bottom there.
    zrd114::zrdshapepic_dim(canvas.dc, 415, 240, 415, 290, "88");
    // The search starts at x 419, right of the vertical line at 415, to keep the line and its
    // arrowheads out of the box.
    text = InkBox(canvas, RECT{419, 292, 500, 340});
    EXPECT_GE(text.left, 418);
    EXPECT_LE(text.left, 424);
    EXPECT_LE(text.bottom, 323);
    EXPECT_GE(text.bottom, 312);
    // The arrowheads point outward: up at the first end, down at the second.
    EXPECT_EQ(canvas.At(409, 292), kBlack);
    // The line runs from y 280 to 330 on the canvas, so both arrowhead points checked lie 12
    // inside its ends and 6 to its left.
    EXPECT_EQ(canvas.At(409, 318), kBlack);
    // The old object goes back first, because GDI can't properly delete a tool that is still
    // selected into a device context.
    SelectObject(canvas.dc, old);
    zrdshapepic_destroy_drawing_tools();
}

TEST(ShapePicture, CodesWithoutADrawingShowTheTitleAlone) {
    // Ten measures are given so that an empty picture comes from the code and not from a lack of
    // values.
    for (int code : {108, 200, 0, 134, 190}) {
        shapetest::Load(code, {300, 300, 300, 300, 300, 300, 300, 300, 300, 300});
        zeftest::Canvas canvas(shapetest::kWidth, shapetest::kHeight);
        shapetest::Draw(canvas);
        EXPECT_GT(shapetest::DarkPixels(canvas, RECT{0, 0, shapetest::kWidth, 60}), 0) << code << ": the title";
        EXPECT_EQ(shapetest::DarkPixels(canvas, RECT{0, 60, shapetest::kWidth, shapetest::kHeight}), 0) << code;
    }
}

class ShapeRecords : public ::testing::Test {
protected:
    // The records are built in temporaries that are released after Save, so the tests fetch them
    // again from the file with Find.
    void SetUp() override {
        ASSERT_GE(file_.handle(), 0);
        const vdfilehandle fh = file_.handle();
        zrtest::ProductRecord(fh, "ASD", "BOX-*").Set<int16_t>(1150, int16_t{1}).Save();
        zrtest::ProductRecord(fh, "ASD", "BOX-1").Text(1505, "BOX-1 plenum")
            .Set<int16_t>(1110, std::vector<int16_t>{120, 250, 300, 600, 400, 50})
            .Set(1650, zrconntype{20, 250, 0, 10, 100, 5, 80}).Save();
        // Fewer values than BOX-1, with neither text 1505 nor a connection, so anything left over
        // from BOX-1 would show after loading this one.
        zrtest::ProductRecord(fh, "ASD", "BOX-2").Set<int16_t>(1110, std::vector<int16_t>{150, 400}).Save();
        zrtest::ProductRecord(fh, "ASD", "BOX-3").Set<int16_t>(1110, std::vector<int16_t>(40, 7)).Save();
    }
    // Runs before the file_ member is destroyed, so the picture state is released while the
    // database is still open.
    void TearDown() override { zrdshapepic_release(); }
    // The caller owns the record returned and has to release it with vdreleaserec.
    vdrecord Find(const char* id) {
        char member[VD_MAXIDLEN + 8] = {};
        vdobjIDfromsz(file_.handle(), member, id);
        return vdfindrec(file_.handle(), "ASD", member, 0);
    }
    zrtest::ScratchProductFile file_;
};

TEST_F(ShapeRecords, LoadingReplacesEveryValueOfTheProductBefore) {
    vdrecord one = Find("BOX-1"), two = Find("BOX-2"), many = Find("BOX-3");
    // A list box ID of 0 makes init load the record at once.
    zrdshapepic_init(nullptr, file_.handle(), one, 0);
    // A reference to the shared state, so the checks below see what the latest load left there.
    const zrd114::zrdshapepicstate& s = ShapePic();
    EXPECT_STREQ(s.caption, "BOX-1 plenum");
    EXPECT_EQ(std::string(s.classid), "ASD");
    EXPECT_EQ(+s.nvalues, 6);
    EXPECT_EQ(+s.values[5], 50);
    EXPECT_EQ(+s.nconn, 1);
    EXPECT_EQ(+s.conn.b, 250);

    zrdshapepic_initdata(two);
    EXPECT_STREQ(s.caption, "BOX-2") << "the object ID without a code";
    EXPECT_EQ(+s.nvalues, 2);
    for (int k = 2; k < zrd114::kShapeValues; ++k) EXPECT_EQ(+s.values[k], 0) << "value " << k << " of BOX-1 left";
    EXPECT_EQ(+s.nconn, 0);
    EXPECT_EQ(+s.conn.b, 0);

    // A title set here takes the place of the caption from the record in later loads, until an
    // empty title lifts it again.
    zrdshapepic_set_title("Plenum box");
    zrdshapepic_initdata(many);
    EXPECT_STREQ(s.caption, "Plenum box");
    EXPECT_EQ(+s.nvalues, 30) << "40 stored values: the 30 kept";
    zrdshapepic_set_title("");
    zrdshapepic_initdata(one);
    EXPECT_STREQ(s.caption, "BOX-1 plenum");

    // A record without shape data draws the title alone.
    zrtest::ProductRecord bare(file_.handle(), "ASD", "BARE");
    // This record was never saved; loading works on the record in memory. It is released by its
    // own destructor and so is absent from the loop below.
    zrdshapepic_initdata(bare.get());
    EXPECT_EQ(+s.nvalues, 0);
    EXPECT_EQ(+s.values[0], 0);
    for (vdrecord r : {one, two, many}) vdreleaserec(r);
}

TEST_F(ShapeRecords, TheSizeListLoadsTheSelectedMember) {
    zeftest::RegisterWindowClass("ShapeDialogTest", DefWindowProcA);
    HWND dialog = CreateWindowExA(0, "ShapeDialogTest", "sizes", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_TRUE(dialog);
    // For a child window the menu argument is the control ID; 100 is also what init gets below,
    // which is how the list is found in the dialog.
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, dialog,
                                reinterpret_cast<HMENU>(100), nullptr, nullptr);
    ASSERT_TRUE(list);
    vdrecord family = Find("BOX-*");
    zrdshapepic_init(nullptr, file_.handle(), family, 100);
    EXPECT_EQ(+ShapePic().nvalues, 0) << "with a list box nothing is loaded at init";
    zrdshapepic_fillsizeLB(dialog);
    // The three saved sizes are listed, but not the BOX-* record itself.
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
    char text[64] = {};
    SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "BOX-1 plenum");

    // Filling the list selects its first row but the test loads the shape by this separate call,
    // which reads the current selection.
    zrdshapepic_update_from_list(dialog);
    EXPECT_EQ(+ShapePic().values[0], 120);
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    zrdshapepic_update_from_list(dialog);
    EXPECT_EQ(+ShapePic().values[0], 150);
    EXPECT_EQ(ShapePic().record, family) << "the record given at init stays";
    // Index -1 clears the selection, after which the update has to leave the values of BOX-2 in
    // place.
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    zrdshapepic_update_from_list(dialog);
    EXPECT_EQ(+ShapePic().values[0], 150) << "nothing without a selection";
    vdreleaserec(family);
    zeftest::DestroyAndSettle(dialog);
}

TEST(ShapePicture, TheWindowShowsThePictureCentredInProportion) {
    shapetest::Load(150, {300});
    // A popup without a border has a client area as large as the window. At 1000 by 840 it is
    // twice as wide as the picture needs, leaving 250 free on either side.
    HWND window = CreateWindowExA(0, "ZRDSHAPE", "shape", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 840, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_TRUE(window);
    RECT client;
    GetClientRect(window, &client);
    ASSERT_EQ(client.right, 1000);
    ASSERT_EQ(client.bottom, 840);
    // Forces the pending paint to happen now, so that the pixels can be read straight afterwards.
    UpdateWindow(window);
    HDC dc = GetDC(window);
    // The square (95, 275)-(385, 565) of the 500 units wide picture from x 250 to 750.
    EXPECT_EQ(GetPixel(dc, 250 + 95, 40 + 420), kBlack);
    EXPECT_EQ(GetPixel(dc, 250 + 385, 40 + 420), kBlack);
    EXPECT_EQ(GetPixel(dc, 250 + 240, 40 + 275), kBlack);
    int outside = 0;
    // Every second pixel in both directions is enough to find stray ink and keeps the number of
    // slow GetPixel calls down.
    for (int y = 0; y < 840; y += 2)
        for (int x = 0; x < 1000; x += 2)
            if ((x < 250 || x >= 750) && GetPixel(dc, x, y) == kBlack) ++outside;
    EXPECT_EQ(outside, 0);
    ReleaseDC(window, dc);
    zeftest::DestroyAndSettle(window);
}

}  // namespace
