// The picture converter: painting on its surface and saving it, converting between formats,
// metafiles, grey and resolution changes, refusals with their reports, the file fallback's folders
// and several converters alive at once.
#include "ImgConv.h"
#include "PLib/PDebug.h"
#include "PLib/StorageIO.h"
#include "plib_test_support.h"

#include <gtest/gtest.h>
#include <libgfl.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

using plibtest::ReadAll;
using plibtest::TempDir;
using plibtest::WriteAll;

namespace {

const COLORREF kRed = RGB(220, 30, 40);
const COLORREF kBlue = RGB(20, 60, 200);

struct Silent : plibtest::ReportModes {
    Silent() : plibtest::ReportModes(LOGMODE_SILENT) {}
};

std::unique_ptr<IImgConvert> Converter() { return std::unique_ptr<IImgConvert>(IImgConvert::get()); }

// A white 40 x 30 surface, its left half red, a blue disc on the right.
void Paint(HDC dc) {
    RECT all{0, 0, 40, 30}, left{0, 0, 20, 30};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255)), red = CreateSolidBrush(kRed);
    FillRect(dc, &all, white);
    FillRect(dc, &left, red);
    HBRUSH blue = CreateSolidBrush(kBlue);
    HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
    HGDIOBJ oldBrush = SelectObject(dc, blue), oldPen = SelectObject(dc, pen);
    Ellipse(dc, 24, 7, 38, 21);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(white);
    DeleteObject(red);
    DeleteObject(blue);
    DeleteObject(pen);
}

// An empty memory stream bearing a name (nothing reaches the disk).
std::unique_ptr<StorageIO> Named(const char* name) {
    std::unique_ptr<StorageIO> s(StorageIO::Get(STORAGE_IO_MEMORY));
    EXPECT_EQ(s->Open(name, STORAGE_IO_WRITE), 0);
    return s;
}

std::string Bytes(StorageIO* s) {
    std::string b((size_t)s->Size(), '\0');
    s->GetData(&b[0], (DWORD)b.size());
    return b;
}

// The pixel (x, y) of a library picture as a COLORREF.
COLORREF PixelOf(const GFL_BITMAP* b, int x, int y) {
    const GFL_UINT8* p = b->Data + (size_t)y * b->BytesPerLine + (size_t)x * b->BytesPerPixel;
    return b->ComponentsPerPixel == 1 ? RGB(p[0], p[0], p[0]) : RGB(p[0], p[1], p[2]);
}

bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Checks that the picture file shows the painting: red left, white above the disc, blue centre.
void ExpectPainting(const std::string& file, int tolerance) {
    GFL_LOAD_PARAMS params;
    gflGetDefaultLoadParams(&params);
    GFL_BITMAP* b = nullptr;
    ASSERT_EQ(gflLoadBitmap(file.c_str(), &b, &params, nullptr), GFL_NO_ERROR) << file;
    EXPECT_EQ(b->Width, 40);
    EXPECT_EQ(b->Height, 30);
    EXPECT_TRUE(Near(PixelOf(b, 5, 15), kRed, tolerance)) << file;
    EXPECT_TRUE(Near(PixelOf(b, 31, 2), RGB(255, 255, 255), tolerance)) << file;
    EXPECT_TRUE(Near(PixelOf(b, 31, 14), kBlue, tolerance)) << file;
    gflFreeBitmap(b);
}

}  // namespace

TEST(ImgConv, EveryGetIsANewEmptyConverter) {
    auto a = Converter(), b = Converter();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->GetWidth(), 0);
    EXPECT_EQ(a->GetHeight(), 0);
    EXPECT_EQ(a->GetXDpi(), 0);
    EXPECT_EQ(a->GetComponentsPerPixel(), 0);
    EXPECT_FALSE(a->SetDpi(72, -1));
    EXPECT_EQ(a->GetBitmap(), nullptr);
    auto out = Named("nothing.png");
    EXPECT_FALSE(a->Save(out.get()));
    EXPECT_EQ(out->Size(), 0);
}

TEST(ImgConv, PaintedSurfaceSavesAsPng) {
    TempDir dir;
    auto c = Converter();
    HDC dc = c->CreateDC(40, 30);
    ASSERT_NE(dc, nullptr);
    Paint(dc);
    auto out = Named("painting.png");
    ASSERT_TRUE(c->Save(out.get()));
    std::string png = Bytes(out.get());
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    WriteAll(dir.file("painting.png"), png);
    ExpectPainting(dir.file("painting.png"), 0);
    // Once the picture exists, painting on the surface no longer changes it.
    RECT all{0, 0, 40, 30};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ASSERT_TRUE(c->Save(dir.file("again.png").c_str()));
    ExpectPainting(dir.file("again.png"), 0);
}

TEST(ImgConv, GifConvertsToJpeg) {
    TempDir dir;
    {
        auto painter = Converter();
        Paint(painter->CreateDC(40, 30));
        ASSERT_TRUE(painter->Save(dir.file("source.gif").c_str()));
    }
    EXPECT_EQ(ReadAll(dir.file("source.gif")).compare(0, 3, "GIF"), 0);
    auto c = Converter();
    ASSERT_TRUE(c->Load(dir.file("source.gif").c_str()));
    EXPECT_EQ(c->GetWidth(), 40);
    EXPECT_EQ(c->GetHeight(), 30);
    ASSERT_TRUE(c->Save(dir.file("converted.jpeg").c_str()));
    EXPECT_EQ(ReadAll(dir.file("converted.jpeg")).compare(0, 2, "\xFF\xD8"), 0);
    ExpectPainting(dir.file("converted.jpeg"), 40);
    // A stream handed over positioned at its end is read from its beginning.
    auto s = Named("copy.jpg");
    std::string jpeg = ReadAll(dir.file("converted.jpeg"));
    s->Write(jpeg.data(), (unsigned)jpeg.size());
    auto d = Converter();
    ASSERT_TRUE(d->Load(s.get()));
    EXPECT_EQ(d->GetWidth(), 40);
    EXPECT_EQ(d->GetBitsPerComponent(), 8);
    EXPECT_EQ(d->GetComponentsPerPixel(), 3);
}

TEST(ImgConv, WmfHoldsTheSurfaceAsABitmap) {
    for (bool fromPicture : {false, true}) {
        auto c = Converter();
        if (fromPicture) {
            auto painter = Converter();
            Paint(painter->CreateDC(40, 30));
            auto png = Named("p.png");
            ASSERT_TRUE(painter->Save(png.get()));
            ASSERT_TRUE(c->Load(png.get()));
        } else {
            Paint(c->CreateDC(40, 30));
        }
        auto out = Named("drawing.WMF");
        ASSERT_TRUE(c->Save(out.get())) << fromPicture;
        std::string wmf = Bytes(out.get());
        ASSERT_GT(wmf.size(), 18u);
        // Played back on a fresh surface, the metafile shows the painting.
        HMETAFILE mf = SetMetaFileBitsEx((UINT)wmf.size(), reinterpret_cast<const BYTE*>(wmf.data()));
        ASSERT_NE(mf, nullptr);
        auto view = Converter();
        HDC dc = view->CreateDC(40, 30);
        RECT all{0, 0, 40, 30};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EXPECT_TRUE(PlayMetaFile(dc, mf));
        DeleteMetaFile(mf);
        EXPECT_EQ(GetPixel(dc, 5, 15), kRed) << fromPicture;
        EXPECT_EQ(GetPixel(dc, 31, 2), RGB(255, 255, 255)) << fromPicture;
        EXPECT_EQ(GetPixel(dc, 31, 14), kBlue) << fromPicture;
        EXPECT_EQ(GetPixel(dc, 39, 29), RGB(255, 255, 255)) << "the whole surface" << fromPicture;
    }
    auto empty = Converter();
    auto out = Named("none.wmf");
    EXPECT_FALSE(empty->Save(out.get()));
}

TEST(ImgConv, UnknownOrMissingExtensionReportsError6) {
    auto c = Converter();
    Paint(c->CreateDC(40, 30));
    std::string six = std::string(" => ") + gflGetErrorString(GFL_ERROR_UNKNOWN_FORMAT);
    const char* names[] = {"noextension", "picture.xyz", "folder.png/noext"};
    std::string reports;
    {
        plibtest::ReportModes console(LOGMODE_CONSOLE);
        plibtest::Console out;
        for (const char* name : names) {
            auto s = Named(name);
            EXPECT_FALSE(c->Save(s.get())) << name;
            EXPECT_EQ(s->Size(), 0) << name;
            EXPECT_FALSE(c->Load(s.get())) << name;
        }
        // A damaged picture is reported with the stream's name.
        auto bad = Named("damaged.png");
        bad->Write("\x89PNG\r\n\x1a\nbroken", 14);
        EXPECT_FALSE(c->Load(bad.get()));
        reports = out.Take();
    }
    for (const char* name : names) {
        std::string line = std::string("GflError:(") + name + ")" + six;
        size_t first = reports.find(line);
        ASSERT_NE(first, std::string::npos) << reports;
        EXPECT_NE(reports.find(line, first + 1), std::string::npos) << "Save and Load report " << name;
    }
    EXPECT_NE(reports.find("GflError:(damaged.png) => "), std::string::npos) << reports;
    EXPECT_EQ(c->GetWidth(), 40) << "the surface remains and becomes the picture again";
    Silent quiet;
    EXPECT_FALSE(Converter()->Load("missing-file.png"));
}

TEST(ImgConv, ResolutionGreyAndResize) {
    auto c = Converter();
    Paint(c->CreateDC(40, 30));
    EXPECT_TRUE(c->SetDpi(72, -1));
    EXPECT_EQ(c->GetXDpi(), 72);
    EXPECT_EQ(c->GetYDpi(), 72);
    EXPECT_TRUE(c->SetDpi(300, 150));
    EXPECT_EQ(c->GetXDpi(), 300);
    EXPECT_EQ(c->GetYDpi(), 150);

    EXPECT_FALSE(c->IsGray());
    c->SetGrayscale(true);
    EXPECT_TRUE(c->IsGray());
    EXPECT_EQ(c->GetComponentsPerPixel(), 1);
    c->SetGrayscale(false);
    EXPECT_FALSE(c->IsGray());
    EXPECT_EQ(c->GetComponentsPerPixel(), 3);

    ASSERT_TRUE(c->Resize(80, 15));
    EXPECT_EQ(c->GetWidth(), 80);
    EXPECT_EQ(c->GetHeight(), 15);
    {
        Silent quiet;
        EXPECT_FALSE(c->Resize(0, 10));
    }
    EXPECT_EQ(c->GetWidth(), 80) << "a failed resize keeps the picture";

    // A fresh converter is in the colour state: turning a grey picture to colour changes nothing.
    auto grey = Named("grey.png");
    c->SetGrayscale(true);
    ASSERT_TRUE(c->Save(grey.get()));
    auto d = Converter();
    ASSERT_TRUE(d->Load(grey.get()));
    ASSERT_TRUE(d->IsGray());
    d->SetGrayscale(false);
    EXPECT_TRUE(d->IsGray());
}

TEST(ImgConv, BitmapOfThePicture) {
    auto c = Converter();
    Paint(c->CreateDC(40, 30));
    HBITMAP b = c->GetBitmap();
    ASSERT_NE(b, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    EXPECT_EQ(GetPixel(dc, 5, 15), kRed);
    EXPECT_EQ(GetPixel(dc, 31, 14), kBlue);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b);
}

// A stream whose data cannot be read falls back to the file of its name only inside the current
// folder; a name reaching out of it is refused even when such a file exists.
TEST(ImgConv, FileFallbackStaysInsideItsFolders) {
    Silent quiet;
    TempDir dir;
    ASSERT_TRUE(CreateDirectoryA(dir.file("job").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(dir.file("outside").c_str(), nullptr));
    {
        auto painter = Converter();
        Paint(painter->CreateDC(40, 30));
        ASSERT_TRUE(painter->Save(dir.file("job/inside.png").c_str()));
        ASSERT_TRUE(painter->Save(dir.file("outside/secret.png").c_str()));
    }
    char previous[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, previous), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(dir.file("job").c_str()));
    struct Back {
        const char* to;
        ~Back() { SetCurrentDirectoryA(to); }
    } back{previous};

    auto c = Converter();
    auto inside = Named("inside.png");
    EXPECT_TRUE(c->Load(inside.get()));
    EXPECT_EQ(c->GetWidth(), 40);
    std::string absolute = dir.file("outside/secret.png");
    for (const char* name : {"../outside/secret.png", absolute.c_str(), "sub/../../outside/secret.png"}) {
        auto s = Named(name);
        EXPECT_FALSE(c->Load(s.get())) << name;
        EXPECT_EQ(c->GetWidth(), 0) << name;
    }
}

// Converters alive at once share the library: one ending leaves it to the others.
TEST(ImgConv, OneConverterEndingLeavesTheOthersWorking) {
    auto a = Converter();
    auto b = Converter();
    Paint(a->CreateDC(40, 30));
    auto png = Named("shared.png");
    ASSERT_TRUE(a->Save(png.get()));
    a.reset();
    ASSERT_TRUE(b->Load(png.get()));
    auto again = Named("again.gif");
    EXPECT_TRUE(b->Save(again.get()));
    EXPECT_EQ(Bytes(again.get()).compare(0, 3, "GIF"), 0);
    b.reset();
    auto c = Converter();
    EXPECT_TRUE(c->Load(png.get()));
}

namespace {

// A 320 x 200 surface of 640 colours (more than a palette holds) in 10 x 10 cells.
void PaintCells(HDC dc) {
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 32; ++x) {
            RECT cell{x * 10, y * 10, x * 10 + 10, y * 10 + 10};
            HBRUSH brush = CreateSolidBrush(RGB(x * 8, y * 12, (x * y) % 256));
            FillRect(dc, &cell, brush);
            DeleteObject(brush);
        }
}

std::string SavedAs(IImgConvert* c, const char* name) {
    auto out = Named(name);
    EXPECT_TRUE(c->Save(out.get())) << name;
    return Bytes(out.get());
}

// The pixels of PNG bytes, as an uncompressed BMP.
std::string PixelsOf(const std::string& png) {
    auto in = Named("pixels.png");
    in->Write(png.data(), (unsigned)png.size());
    auto c = Converter();
    EXPECT_TRUE(c->Load(in.get()));
    return SavedAs(c.get(), "pixels.bmp");
}

}  // namespace

// Inside a document scope PNGs are written another way (faster, larger) with the same pixels; the
// scope holds only on its own thread and only while it lives.
TEST(ImgConv, PicturesForADocumentAreWrittenFastOnlyOnTheScopesThread) {
    auto c = Converter();
    HDC dc = c->CreateDC(320, 200);
    ASSERT_NE(dc, nullptr);
    PaintCells(dc);
    const std::string plain = SavedAs(c.get(), "cells.png");
    std::string inDocument, onOtherThread;
    {
        const ImgConvDocumentPictures scope;
        inDocument = SavedAs(c.get(), "cells.png");
        std::thread other([&] {
            auto d = Converter();
            auto in = Named("cells.png");
            in->Write(plain.data(), (unsigned)plain.size());
            if (d && d->Load(in.get())) onOtherThread = SavedAs(d.get(), "cells.png");
        });
        other.join();
    }
    EXPECT_NE(inDocument, plain);
    EXPECT_EQ(PixelsOf(inDocument), PixelsOf(plain));
    EXPECT_EQ(onOtherThread, plain);
    EXPECT_EQ(SavedAs(c.get(), "cells.png"), plain);
}
