// Metafiles: a picture recorded into an enhanced or Windows metafile and played back gives the
// same pixels as drawing it directly; bytes survive a round trip; damaged bytes are refused.
#include <windows.h>

#include <gtest/gtest.h>
#include <zeftest/files.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <functional>
#include <vector>

#include "fuzz_seeds.h"
#include "gdi_fixture.h"

namespace {

// A picture with lines, shapes, objects made and deleted, text and a bitmap copy.
void Picture(HDC dc) {
    RECT band{0, 112, 40, 120};
    HBRUSH yellow = CreateSolidBrush(RGB(250, 240, 0));
    FillRect(dc, &band, yellow);
    DeleteObject(yellow);
    RECT edge{80, 100, 96, 116};
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 200));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, hatch);
    Rectangle(dc, 10, 10, 60, 50);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Ellipse(dc, 70, 10, 110, 60);
    MoveToEx(dc, 5, 70, nullptr);
    LineTo(dc, 115, 75);
    POINT tri[3] = {{20, 80}, {50, 110}, {5, 110}};
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    Polygon(dc, tri, 3);
    HFONT font = CreateFontA(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 128, 0));
    TextOutA(dc, 60, 85, "Tarsel", 6);
    SetPixel(dc, 115, 115, RGB(255, 0, 255));
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(font);
    DeleteObject(pen);
    DeleteObject(hatch);
    // A small bitmap copied in.
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bm = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(mem, bm);
    SetPixel(mem, 1, 1, RGB(255, 255, 0));
    BitBlt(dc, 100, 100, 4, 4, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
}

TEST(GdiMetafile, EnhancedReplayEqualsDirectDrawing) {
    Canvas direct(120, 120);
    Picture(direct.dc);
    HDC rec = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(rec);
    Picture(rec);
    HENHMETAFILE emf = CloseEnhMetaFile(rec);
    ASSERT_TRUE(emf);
    ENHMETAHEADER head;
    ASSERT_EQ(GetEnhMetaFileHeader(emf, sizeof head, &head), sizeof head);
    EXPECT_EQ(head.dSignature, (DWORD)ENHMETA_SIGNATURE);
    RECT to{head.rclBounds.left, head.rclBounds.top, head.rclBounds.right + 1, head.rclBounds.bottom + 1};
    // Bytes out and in again.
    UINT n = GetEnhMetaFileBits(emf, 0, nullptr);
    std::vector<BYTE> bytes(n);
    ASSERT_EQ(GetEnhMetaFileBits(emf, n, bytes.data()), n);
    WriteFuzzSeed("emf", "picture.emf", bytes);
    HENHMETAFILE copy = SetEnhMetaFileBits(n, bytes.data());
    ASSERT_TRUE(copy);
    Canvas played(120, 120);
    ASSERT_TRUE(PlayEnhMetaFile(played.dc, copy, &to));
    EXPECT_EQ(played.Pixels(), direct.Pixels());
    DeleteEnhMetaFile(copy);
    // Through a file.
    zeftest::TempDir dir;
    std::string path = dir.file("gdi_test.emf");
    HENHMETAFILE saved = CopyEnhMetaFileA(emf, path.c_str());
    ASSERT_TRUE(saved);
    HENHMETAFILE loaded = GetEnhMetaFileA(path.c_str());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(GetEnhMetaFileBits(loaded, 0, nullptr), n);
    DeleteEnhMetaFile(saved);
    DeleteEnhMetaFile(loaded);
    remove(path.c_str());
    DeleteEnhMetaFile(emf);
    // Damaged bytes: a record running past the end, a wrong signature, a cut file.
    std::vector<BYTE> bad = bytes;
    bad[bytes.size() - 16] = 0xFF;
    bad[bytes.size() - 15] = 0xFF;
    EXPECT_EQ(SetEnhMetaFileBits((UINT)bad.size(), bad.data()), nullptr);
    bad = bytes;
    bad[40] ^= 1;
    EXPECT_EQ(SetEnhMetaFileBits((UINT)bad.size(), bad.data()), nullptr);
    EXPECT_EQ(SetEnhMetaFileBits(n / 2, bytes.data()), nullptr);
}

TEST(GdiMetafile, PlayedIntoARectangleScales) {
    HDC rec = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    SelectObject(rec, GetStockObject(BLACK_BRUSH));
    SelectObject(rec, GetStockObject(NULL_PEN));
    Rectangle(rec, 0, 0, 11, 11);  // pixels 0..9
    HENHMETAFILE emf = CloseEnhMetaFile(rec);
    Canvas c(40, 40);
    RECT to{10, 10, 30, 30};
    PlayEnhMetaFile(c.dc, emf, &to);
    EXPECT_EQ(GetPixel(c.dc, 11, 11), 0u);
    EXPECT_EQ(GetPixel(c.dc, 28, 28), 0u);
    EXPECT_EQ(GetPixel(c.dc, 31, 31), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(c.dc, 9, 9), RGB(255, 255, 255));
    DeleteEnhMetaFile(emf);
}

TEST(GdiMetafile, WindowsMetafileReplayAndConversion) {
    Canvas direct(120, 120);
    Picture(direct.dc);
    HDC rec = CreateMetaFileA(nullptr);
    ASSERT_TRUE(rec);
    Picture(rec);
    HMETAFILE wmf = CloseMetaFile(rec);
    ASSERT_TRUE(wmf);
    UINT n = GetMetaFileBitsEx(wmf, 0, nullptr);
    std::vector<BYTE> bytes(n);
    ASSERT_EQ(GetMetaFileBitsEx(wmf, n, bytes.data()), n);
    WriteFuzzSeed("wmf", "picture.wmf", bytes);
    METAHEADER head;
    memcpy(&head, bytes.data(), sizeof head);
    EXPECT_EQ(head.mtHeaderSize, 9);
    EXPECT_EQ(head.mtSize * 2, n);
    Canvas played(120, 120);
    ASSERT_TRUE(PlayMetaFile(played.dc, wmf));
    EXPECT_EQ(played.Pixels(), direct.Pixels());
    // Into an enhanced metafile without scaling, and played 1:1.
    HENHMETAFILE emf = SetWinMetaFileBits(n, bytes.data(), nullptr, nullptr);
    ASSERT_TRUE(emf);
    ENHMETAHEADER eh;
    GetEnhMetaFileHeader(emf, sizeof eh, &eh);
    RECT to{eh.rclBounds.left, eh.rclBounds.top, eh.rclBounds.right + 1, eh.rclBounds.bottom + 1};
    Canvas converted(120, 120);
    PlayEnhMetaFile(converted.dc, emf, &to);
    EXPECT_EQ(converted.Pixels(), direct.Pixels());
    // And back to a Windows metafile.
    UINT back = GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, nullptr);
    EXPECT_GT(back, 18u);
    DeleteEnhMetaFile(emf);
    DeleteMetaFile(wmf);
    std::vector<BYTE> cut(bytes.begin(), bytes.begin() + 30);
    EXPECT_EQ(SetMetaFileBitsEx((UINT)cut.size(), cut.data()), nullptr);
    EXPECT_EQ(SetWinMetaFileBits((UINT)cut.size(), cut.data(), nullptr, nullptr), nullptr);
}

// A bitmap copied into a metafile plays back pixel for pixel, and one of few colours (a diagram's
// white ground and lines) is kept run-length compressed: far smaller than its 24-bit pixels. One of
// more colours than a colour table holds is kept whole, in both kinds of metafile.
TEST(GdiMetafile, CopiedBitmapsKeepTheirPixelsAndFewColoursStaySmall) {
    const int w = 300, h = 200;
    for (bool manyColours : {false, true}) {
        Canvas source(w, h);
        if (manyColours) {
            for (int x = 0; x < w; ++x) {
                RECT strip{x, 0, x + 1, h};
                HBRUSH b = CreateSolidBrush(RGB(x % 256, x / 256 * 100, 40));
                FillRect(source.dc, &strip, b);
                DeleteObject(b);
            }
        } else {
            RECT band{20, 30, 280, 60};
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(source.dc, &band, red);
            DeleteObject(red);
            MoveToEx(source.dc, 0, 199, nullptr);
            LineTo(source.dc, 299, 0);
        }
        Canvas direct(w, h);
        BitBlt(direct.dc, 0, 0, w, h, source.dc, 0, 0, SRCCOPY);

        HDC wrec = CreateMetaFileA(nullptr);
        BitBlt(wrec, 0, 0, w, h, source.dc, 0, 0, SRCCOPY);
        HMETAFILE wmf = CloseMetaFile(wrec);
        ASSERT_TRUE(wmf);
        UINT wmfBytes = GetMetaFileBitsEx(wmf, 0, nullptr);
        Canvas wplayed(w, h);
        ASSERT_TRUE(PlayMetaFile(wplayed.dc, wmf));
        EXPECT_EQ(wplayed.Pixels(), direct.Pixels()) << manyColours;
        DeleteMetaFile(wmf);

        HDC erec = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        BitBlt(erec, 0, 0, w, h, source.dc, 0, 0, SRCCOPY);
        HENHMETAFILE emf = CloseEnhMetaFile(erec);
        ASSERT_TRUE(emf);
        UINT emfBytes = GetEnhMetaFileBits(emf, 0, nullptr);
        RECT to{0, 0, w, h};
        Canvas eplayed(w, h);
        ASSERT_TRUE(PlayEnhMetaFile(eplayed.dc, emf, &to));
        EXPECT_EQ(eplayed.Pixels(), direct.Pixels()) << manyColours;
        DeleteEnhMetaFile(emf);

        const UINT pixels24 = w * h * 3;
        if (manyColours) {
            EXPECT_GT(wmfBytes, pixels24);
            EXPECT_GT(emfBytes, pixels24);
        } else {
            EXPECT_LT(wmfBytes, pixels24 / 20);
            EXPECT_LT(emfBytes, pixels24 / 20);
        }
    }
}

TEST(GdiMetafile, PlaceableExtentScalesTheConversion) {
    HDC rec = CreateMetaFileA(nullptr);
    SetMapMode(rec, MM_ANISOTROPIC);
    SetWindowExtEx(rec, 1000, 500, nullptr);
    SelectObject(rec, GetStockObject(BLACK_BRUSH));
    Rectangle(rec, 0, 0, 1000, 500);
    HMETAFILE wmf = CloseMetaFile(rec);
    std::vector<BYTE> bytes(GetMetaFileBitsEx(wmf, 0, nullptr));
    GetMetaFileBitsEx(wmf, (UINT)bytes.size(), bytes.data());
    DeleteMetaFile(wmf);
    METAFILEPICT pict{MM_ANISOTROPIC, 2540, 1270, nullptr};  // one inch by half an inch
    HENHMETAFILE emf = SetWinMetaFileBits((UINT)bytes.size(), bytes.data(), nullptr, &pict);
    ASSERT_TRUE(emf);
    ENHMETAHEADER eh;
    GetEnhMetaFileHeader(emf, sizeof eh, &eh);
    EXPECT_EQ(eh.rclFrame.right, 2540);
    EXPECT_NEAR(eh.rclBounds.right - eh.rclBounds.left, 96, 2);
    EXPECT_NEAR(eh.rclBounds.bottom - eh.rclBounds.top, 48, 2);
    DeleteEnhMetaFile(emf);
}

}  // namespace
