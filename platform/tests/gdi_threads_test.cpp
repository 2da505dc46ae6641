// Drawing on several threads at once: each thread's pictures come out byte for byte as when drawn
// alone, and a handle deleted by one thread while another still uses it is refused or finished
// with, never a crash.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 160, kHeight = 120;

// The 24-bit pixels of a bitmap, top row first.
std::vector<BYTE> Pixels(HDC dc, HBITMAP bitmap) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = kWidth;
    bi.bmiHeader.biHeight = -kHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    std::vector<BYTE> bytes((size_t)((kWidth * 3 + 3) / 4 * 4) * kHeight);
    EXPECT_EQ(GetDIBits(dc, bitmap, 0, kHeight, bytes.data(), &bi, DIB_RGB_COLORS), kHeight);
    return bytes;
}

// Picture `k`: lines, shapes, text in fonts of its own size, a clip region, a block copied from
// a second memory DC and a recorded metafile played back, all varying with k.
std::vector<BYTE> Draw(int k) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));

    HPEN pen = CreatePen(k % 2 ? PS_DASH : PS_SOLID, 1 + k % 3, RGB(40 * k % 256, 0, 200));
    HBRUSH brush = CreateHatchBrush(k % 6, RGB(0, 150, 20 * k % 256));
    HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
    HRGN clip = CreateEllipticRgn(5, 5, kWidth - 5 - k, kHeight - 5);
    SelectClipRgn(dc, clip);
    Ellipse(dc, 10 + k, 10, 90, 70 + k);
    Rectangle(dc, 60, 40 + k, 150 - k, 110);
    MoveToEx(dc, 0, k * 7, nullptr);
    LineTo(dc, kWidth, kHeight - k * 5);
    POINT star[5] = {{80, 5}, {100 + k, 60}, {50, 25}, {110, 25 + k}, {60, 60}};
    SetPolyFillMode(dc, k % 2 ? WINDING : ALTERNATE);
    Polygon(dc, star, 5);

    HFONT font = CreateFontA(-(10 + 2 * k), 0, k * 150, 0, k % 2 ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                             0, 0, k % 3 ? "Arial" : "Times New Roman");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(200, 30 * k % 256, 0));
    std::string text = "Room " + std::to_string(k) + " \xe4\xf6\xfc qv";
    TextOutA(dc, 8, 70, text.c_str(), (int)text.size());
    SIZE extent;
    GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &extent);
    MoveToEx(dc, 8, 72 + extent.cy, nullptr);
    LineTo(dc, 8 + extent.cx, 72 + extent.cy);
    SelectClipRgn(dc, nullptr);

    HDC source = CreateCompatibleDC(dc);
    HBITMAP sourceBitmap = CreateCompatibleBitmap(dc, 30, 20);
    HGDIOBJ oldSource = SelectObject(source, sourceBitmap);
    RECT block{0, 0, 30, 20};
    HBRUSH solid = CreateSolidBrush(RGB(k * 30 % 256, 90, 90));
    FillRect(source, &block, solid);
    BitBlt(dc, 120 - k * 3, 5, 30, 20, source, 0, 0, SRCINVERT);
    SelectObject(source, oldSource);

    HDC record = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    SelectObject(record, GetStockObject(BLACK_PEN));
    Arc(record, 0, 0, 40, 30 + k, 40, 15, 0, 15);
    HENHMETAFILE picture = CloseEnhMetaFile(record);
    RECT place{100, 70, 150, 110 - k};
    PlayEnhMetaFile(dc, picture, &place);

    std::vector<BYTE> pixels = Pixels(dc, bitmap);

    DeleteEnhMetaFile(picture);
    DeleteObject(solid);
    DeleteObject(sourceBitmap);
    DeleteDC(source);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(clip);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

TEST(GdiThreads, PicturesDrawnAtOnceMatchThoseDrawnAlone) {
    constexpr int kPictures = 8, kRounds = 3;
    std::vector<std::vector<BYTE>> alone;
    for (int k = 0; k < kPictures; ++k) alone.push_back(Draw(k));
    for (int k = 1; k < kPictures; ++k) ASSERT_NE(alone[k], alone[0]) << "the pictures differ from each other";

    std::vector<int> wrong(kPictures, 0);
    std::vector<std::thread> threads;
    for (int k = 0; k < kPictures; ++k)
        threads.emplace_back([&, k] {
            for (int round = 0; round < kRounds; ++round)
                if (Draw(k) != alone[k]) ++wrong[k];
        });
    for (auto& t : threads) t.join();
    for (int k = 0; k < kPictures; ++k) EXPECT_EQ(wrong[k], 0) << "picture " << k;
}

// One thread makes and deletes DCs, bitmaps, pens and regions while others use whatever handle
// they last saw: a call on a deleted handle fails, one on a live handle works, and nothing is
// touched after it is gone.
TEST(GdiThreads, HandlesDeletedWhileOtherThreadsUseThem) {
    std::atomic<HDC> sharedDc{nullptr};
    std::atomic<HPEN> sharedPen{nullptr};
    std::atomic<HRGN> sharedRegion{nullptr};
    std::atomic<bool> done{false};
    std::atomic<int> calls{0};
    std::thread maker([&] {
        for (int i = 0; i < 100; ++i) {
            HDC dc = CreateCompatibleDC(nullptr);
            HBITMAP bitmap = CreateBitmap(40, 40, 1, 32, nullptr);
            SelectObject(dc, bitmap);
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(i % 256, 0, 0));
            HRGN region = CreateRectRgn(0, 0, 10 + i % 20, 10);
            sharedDc = dc;
            sharedPen = pen;
            sharedRegion = region;
            std::this_thread::yield();
            // Deleted in the order a careless caller might: the pen and bitmap while still selected.
            DeleteObject(pen);
            DeleteObject(region);
            DeleteDC(dc);
            DeleteObject(bitmap);
        }
        done = true;
    });
    std::vector<std::thread> users;
    for (int u = 0; u < 3; ++u)
        users.emplace_back([&] {
            while (!done) {
                HDC dc = sharedDc;
                HPEN pen = sharedPen;
                HRGN region = sharedRegion;
                if (!dc) continue;
                SelectObject(dc, pen);
                SelectClipRgn(dc, region);
                MoveToEx(dc, 0, 0, nullptr);
                LineTo(dc, 39, 39);
                Rectangle(dc, 2, 2, 30, 30);
                OffsetRgn(region, 1, 0);
                RECT box;
                GetRgnBox(region, &box);
                GetPixel(dc, 5, 5);
                ++calls;
            }
        });
    maker.join();
    for (auto& t : users) t.join();
    EXPECT_GT(calls.load(), 0);
    // Everything the maker made is gone: its last handles are refused.
    EXPECT_EQ(GetObjectType(sharedDc.load()), 0u);
    EXPECT_EQ(GetObjectType(sharedPen.load()), 0u);
    EXPECT_FALSE(LineTo(sharedDc.load(), 1, 1));
    RECT box;
    EXPECT_EQ(GetRgnBox(sharedRegion.load(), &box), ERROR);
}

// A bitmap lives in one memory DC at a time, also when two threads select it at once.
TEST(GdiThreads, OneBitmapTakenByOneDcOfTwoThreads) {
    for (int round = 0; round < 50; ++round) {
        HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
        HDC dcs[2] = {CreateCompatibleDC(nullptr), CreateCompatibleDC(nullptr)};
        HGDIOBJ old[2] = {};
        std::thread a([&] { old[0] = SelectObject(dcs[0], bitmap); });
        std::thread b([&] { old[1] = SelectObject(dcs[1], bitmap); });
        a.join();
        b.join();
        ASSERT_EQ((old[0] != nullptr) + (old[1] != nullptr), 1) << "round " << round;
        for (int i = 0; i < 2; ++i) {
            if (old[i]) SelectObject(dcs[i], old[i]);
            DeleteDC(dcs[i]);
        }
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

}  // namespace
