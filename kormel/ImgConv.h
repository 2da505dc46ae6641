// IImgConvert: the picture converter. It loads a picture from a stream or a file in any format the
// image library reads, offers a drawing surface (a memory device context over a bitmap) to paint
// on, and saves the current picture in the format named by the stream's or file's extension,
// Windows metafiles ("wmf") among them. It also resamples, turns grey and reports sizes, colour
// depth and resolution. Failures answer false, null or 0; library errors are reported through
// PDebug with texts beginning "GflError".
#pragma once

#include <windows.h>

#include <cstdint>

class StorageIO;

class ZEF_EXPORT IImgConvert {
 public:
    // A new converter on every call (null without memory); the caller deletes it.
    static IImgConvert* get();
    virtual ~IImgConvert() = default;

    // A drawing surface of width x height pixels, compatible with the screen; its device context,
    // owned by the converter, or null (then the converter has no surface). A picture already held
    // stays the current picture.
    virtual HDC CreateDC(int width, int height) = 0;
    // Replaces the picture by the one read from the stream's beginning, in the format of the
    // stream name's extension (a name without a known extension fails with error 6). When the
    // stream's data cannot be read, the file of the stream's name is read instead, but only when
    // that name lies inside the current folder or the program's own folder.
    virtual bool Load(StorageIO* stream) = 0;
    // Opens the file as a memory image for reading and loads from it.
    virtual bool Load(const char* file) = 0;
    // Writes the picture (from the surface when none was loaded) to the stream in the format of the
    // stream name's extension; "wmf" writes a Windows metafile holding the surface as a bitmap.
    virtual bool Save(StorageIO* stream) = 0;
    // Creates the file, saves into it, flushes and closes it.
    virtual bool Save(const char* file) = 0;
    // A device-dependent bitmap of the picture, owned by the caller; null without a picture.
    virtual HBITMAP GetBitmap() = 0;
    virtual int GetWidth() = 0;   // pixels, 0 without a picture
    virtual int GetHeight() = 0;  // pixels, 0 without a picture
    // Resamples the picture to width x height; on failure the picture stays.
    virtual bool Resize(int width, int height) = 0;
    virtual bool IsGray() = 0;
    // Acts only when gray differs from the state last set (colour for a new converter): the
    // picture becomes 256 grey levels (true) or RGB (false).
    virtual void SetGrayscale(bool gray) = 0;
    virtual int GetBitsPerComponent() = 0;    // 0 without a picture
    virtual int GetComponentsPerPixel() = 0;  // 0 without a picture
    virtual uint16_t GetXDpi() = 0;           // 0 without a picture
    virtual uint16_t GetYDpi() = 0;           // 0 without a picture
    // Sets both resolutions (y = -1 means y = x); false without a picture.
    virtual bool SetDpi(int x, int y) = 0;
};

// While one lives on a thread, the PNG pictures that converters on that thread save are only placed
// into a document being made (a printout): they are written quickly rather than small (a fast
// compression level). Scopes may nest; other threads are not affected.
class ZEF_EXPORT ImgConvDocumentPictures {
 public:
    ImgConvDocumentPictures();
    ~ImgConvDocumentPictures();
    ImgConvDocumentPictures(const ImgConvDocumentPictures&) = delete;
    ImgConvDocumentPictures& operator=(const ImgConvDocumentPictures&) = delete;
};
