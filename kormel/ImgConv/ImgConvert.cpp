// The picture converter over the image library: the current picture as the library's bitmap
// record, the drawing surface as a memory device context over a screen-compatible bitmap, and the
// stream functions through which the library reads and writes the caller's StorageIO.
#include "ImgConv.h"

#include "PLib/MemoryTrack.h"
#include "PLib/PDebug.h"
#include "PLib/StorageIO.h"

#include <libgfl.h>

#include <cstring>
#include <new>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// The source file named in reports and memory records.
const char kSource[] = ".\\ImgConv\\ImgConvert";

// The PNG compression level of pictures only placed into a document (ImgConvDocumentPictures):
// the printout's drawings come out about a third larger than at the library's default and are
// written in far less time; the levels below are no faster on such drawings.
constexpr GFL_UINT16 kDocumentPngLevel = 3;
// How many document scopes are open on this thread.
thread_local int documentScopes = 0;

void* GflAlloc(GFL_UINT32 size, void*) { return MT_Alloc(size, kSource, __LINE__); }
void* GflRealloc(void* p, GFL_UINT32 size, void*) { return MT_Realloc(p, size, kSource, __LINE__); }
void GflFree(void* p, void*) { MT_Free(p, kSource, __LINE__); }

// The library's stream functions; the handle is the caller's StorageIO. Results pass as they are.
GFL_UINT32 StreamRead(GFL_HANDLE h, void* buf, GFL_UINT32 size) {
    return (GFL_UINT32) static_cast<StorageIO*>(h)->Read(static_cast<char*>(buf), size);
}
GFL_UINT32 StreamTell(GFL_HANDLE h) { return (GFL_UINT32) static_cast<StorageIO*>(h)->Tell(); }
GFL_UINT32 StreamSeek(GFL_HANDLE h, GFL_INT32 offset, GFL_INT32 origin) {
    return (GFL_UINT32) static_cast<StorageIO*>(h)->Seek(offset, origin);
}
GFL_UINT32 StreamWrite(GFL_HANDLE h, const void* buf, GFL_UINT32 size) {
    return (GFL_UINT32) static_cast<StorageIO*>(h)->Write(static_cast<const char*>(buf), size);
}

// The extension of a stream's name without its dot ("" when the last part has none).
std::string Extension(const char* name) {
    if (!name) return "";
    const char* dot = strrchr(name, '.');
    if (!dot || strpbrk(dot, "/\\")) return "";
    return dot + 1;
}

std::string FullPath(const char* name) {
    char buf[MAX_PATH * 4];
    DWORD n = GetFullPathNameA(name, sizeof buf, buf, nullptr);
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

bool Below(const std::string& path, std::string folder) {
    if (path.empty() || folder.empty()) return false;
    if (folder.back() != '/' && folder.back() != '\\') folder += folder.find('\\') != std::string::npos ? '\\' : '/';
    return path.compare(0, folder.size(), folder) == 0;
}

// Whether a stream's name may be read as a file: only inside the current folder (where the print
// job's and the callers' relative picture names lie) or the program's own folder, so a name from
// outside never reaches elsewhere on the disk.
bool MayReadAsFile(const char* name) {
    if (!name || !*name) return false;
    std::string full = FullPath(name);
    if (Below(full, FullPath("."))) return true;
    char program[MAX_PATH * 4];
    DWORD n = GetModuleFileNameA(nullptr, program, sizeof program);
    if (n == 0 || n >= sizeof program) return false;
    std::string folder(program, n);
    size_t slash = folder.find_last_of("/\\");
    return slash != std::string::npos && Below(full, FullPath(folder.substr(0, slash + 1).c_str()));
}

class CImgConvert : public IImgConvert {
 public:
    CImgConvert();
    ~CImgConvert() override;
    HDC CreateDC(int width, int height) override;
    bool Load(StorageIO* stream) override;
    bool Load(const char* file) override;
    bool Save(StorageIO* stream) override;
    bool Save(const char* file) override;
    HBITMAP GetBitmap() override;
    int GetWidth() override { return Picture() ? picture_->Width : 0; }
    int GetHeight() override { return Picture() ? picture_->Height : 0; }
    bool Resize(int width, int height) override;
    bool IsGray() override { return Picture() && picture_->Type == GFL_GREY; }
    void SetGrayscale(bool gray) override;
    int GetBitsPerComponent() override { return Picture() ? picture_->BitsPerComponent : 0; }
    int GetComponentsPerPixel() override { return Picture() ? picture_->ComponentsPerPixel : 0; }
    uint16_t GetXDpi() override { return Picture() ? picture_->Xdpi : 0; }
    uint16_t GetYDpi() override { return Picture() ? picture_->Ydpi : 0; }
    bool SetDpi(int x, int y) override;

 private:
    // The current picture, made from the surface when there is none yet; null without either.
    GFL_BITMAP* Picture();
    bool MakePictureFromSurface();
    void FreePicture();
    void ReleaseSurface();
    // Replaces the picture by a new one the library made, or reports the error and keeps it.
    bool Replace(GFL_ERROR e, GFL_BITMAP* made);
    bool SaveMetafile(StorageIO* stream);
    // Reports "GflError:(name) => text", or "GflError: text" without a name; keeps the code.
    void Report(GFL_ERROR e, const char* name);

    bool ready_ = false;
    GFL_BITMAP* picture_ = nullptr;
    int lastError_ = 0;
    HGDIOBJ previousBitmap_ = nullptr;
    HBITMAP surfaceBitmap_ = nullptr;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    HDC surface_ = nullptr;
    bool grey_ = false;
};

// The library counts its users: each converter's start and end pair up, so one converter ending
// leaves the library to the others still alive.
CImgConvert::CImgConvert() {
    GFL_ERROR e = gflLibraryInitEx(GflAlloc, GflRealloc, GflFree, nullptr);
    if (e != GFL_NO_ERROR) {
        Report(e, nullptr);
        return;
    }
    gflEnableLZW(GFL_TRUE);
    ready_ = true;
}

CImgConvert::~CImgConvert() {
    ReleaseSurface();
    FreePicture();
    if (ready_) gflLibraryExit();
}

void CImgConvert::Report(GFL_ERROR e, const char* name) {
    lastError_ = e;
    PDebug::SetFileLine(kSource, __LINE__);
    if (name)
        PDebug::Error(PDebug::FormatOutputString("GflError:(%s) => %s", name, gflGetErrorString(e)));
    else
        PDebug::Error(PDebug::FormatOutputString("GflError: %s", gflGetErrorString(e)));
}

void CImgConvert::FreePicture() {
    if (picture_) gflFreeBitmap(picture_);
    picture_ = nullptr;
}

void CImgConvert::ReleaseSurface() {
    if (surface_) {
        SelectObject(surface_, previousBitmap_);
        DeleteDC(surface_);
    }
    if (surfaceBitmap_) DeleteObject(surfaceBitmap_);
    surface_ = nullptr;
    surfaceBitmap_ = nullptr;
    previousBitmap_ = nullptr;
    surfaceWidth_ = surfaceHeight_ = 0;
}

HDC CImgConvert::CreateDC(int width, int height) {
    ReleaseSurface();
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    if (!bitmap) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        DeleteObject(bitmap);
        return nullptr;
    }
    surfaceBitmap_ = bitmap;
    surfaceWidth_ = width;
    surfaceHeight_ = height;
    surface_ = dc;
    previousBitmap_ = SelectObject(dc, bitmap);
    return dc;
}

bool CImgConvert::MakePictureFromSurface() {
    if (!surface_) return false;
    FreePicture();
    GFL_ERROR e = gflConvertDDBIntoBitmap(surfaceBitmap_, &picture_);
    if (e != GFL_NO_ERROR) {
        picture_ = nullptr;
        Report(e, nullptr);
        return false;
    }
    return true;
}

GFL_BITMAP* CImgConvert::Picture() {
    if (!picture_) MakePictureFromSurface();
    return picture_;
}

bool CImgConvert::Load(StorageIO* stream) {
    FreePicture();
    if (!stream) return false;
    const char* name = stream->GetName();
    std::string ext = Extension(name);
    if (!gflFormatIsReadableByName(ext.c_str())) {
        Report(GFL_ERROR_UNKNOWN_FORMAT, name ? name : "");
        return false;
    }
    GFL_LOAD_PARAMS params;
    gflGetDefaultLoadParams(&params);
    params.FormatIndex = gflGetFormatIndexByName(ext.c_str());
    params.Callbacks.Read = StreamRead;
    params.Callbacks.Tell = StreamTell;
    params.Callbacks.Seek = StreamSeek;
    GFL_ERROR e = gflLoadBitmapFromHandle(stream, &picture_, &params, nullptr);
    if (e != GFL_NO_ERROR && MayReadAsFile(name)) {
        gflGetDefaultLoadParams(&params);
        params.FormatIndex = gflGetFormatIndexByName(ext.c_str());
        e = gflLoadBitmap(name, &picture_, &params, nullptr);
    }
    if (e != GFL_NO_ERROR) {
        picture_ = nullptr;
        Report(e, name);
    }
    return picture_ != nullptr;
}

bool CImgConvert::Load(const char* file) {
    StorageIO* stream = StorageIO::Get(STORAGE_IO_MEMORY);
    if (!stream) return false;
    stream->Open(file, STORAGE_IO_READ);  // a missing file leaves the stream empty; Load fails then
    bool loaded = Load(stream);
    stream->Close();
    delete stream;
    return loaded;
}

bool CImgConvert::SaveMetafile(StorageIO* stream) {
    if (picture_ && !surface_) {
        HBITMAP bitmap = GetBitmap();
        if (!bitmap) return false;
        int w = picture_->Width, h = picture_->Height;
        HDC dc = CreateDC(w, h);
        HDC source = dc ? CreateCompatibleDC(nullptr) : nullptr;
        if (source) {
            HGDIOBJ old = SelectObject(source, bitmap);
            BitBlt(dc, 0, 0, w, h, source, 0, 0, SRCCOPY);
            SelectObject(source, old);
            DeleteDC(source);
        }
        DeleteObject(bitmap);
        if (!dc) return false;
    }
    if (!surface_) return false;
    HDC meta = CreateMetaFileA(nullptr);
    if (!meta) return false;
    bool copied = BitBlt(meta, 0, 0, surfaceWidth_, surfaceHeight_, surface_, 0, 0, SRCCOPY) != FALSE;
    HMETAFILE mf = CloseMetaFile(meta);
    if (!mf) return false;
    bool written = false;
    UINT size = copied ? GetMetaFileBitsEx(mf, 0, nullptr) : 0;
    if (size > 0) {
        std::vector<char> bytes(size);
        if (GetMetaFileBitsEx(mf, size, bytes.data()) == size)
            written = stream->Write(bytes.data(), size) == (int)size;
    }
    DeleteMetaFile(mf);
    return written;
}

bool CImgConvert::Save(StorageIO* stream) {
    if (!stream) return false;
    const char* name = stream->GetName();
    std::string ext = Extension(name);
    if (strcasecmp(ext.c_str(), "wmf") == 0) return SaveMetafile(stream);
    if (!Picture()) return false;
    if (!gflFormatIsWritableByName(ext.c_str())) {
        Report(GFL_ERROR_UNKNOWN_FORMAT, name ? name : "");
        return false;
    }
    GFL_SAVE_PARAMS params;
    gflGetDefaultSaveParams(&params);
    params.Flags = GFL_SAVE_ANYWAY;
    params.FormatIndex = gflGetFormatIndexByName(ext.c_str());
    if (documentScopes > 0) params.CompressionLevel = kDocumentPngLevel;
    params.Callbacks.Read = StreamRead;
    params.Callbacks.Tell = StreamTell;
    params.Callbacks.Seek = StreamSeek;
    params.Callbacks.Write = StreamWrite;
    GFL_ERROR e = gflSaveBitmapIntoHandle(stream, picture_, &params);
    if (e != GFL_NO_ERROR) {
        Report(e, name);
        return false;
    }
    return true;
}

bool CImgConvert::Save(const char* file) {
    if (!Picture()) return false;
    StorageIO* stream = StorageIO::Get(STORAGE_IO_FILE);
    if (!stream) return false;
    bool saved = false;
    if (stream->Open(file, STORAGE_IO_WRITE) == 0) {
        saved = Save(stream);
        saved = stream->Flush() == 0 && saved;
        stream->Close();
    }
    delete stream;
    return saved;
}

HBITMAP CImgConvert::GetBitmap() {
    if (!Picture()) return nullptr;
    HBITMAP bitmap = nullptr;
    GFL_ERROR e = gflConvertBitmapIntoDDB(picture_, &bitmap);
    if (e != GFL_NO_ERROR) {
        Report(e, nullptr);
        return nullptr;
    }
    return bitmap;
}

bool CImgConvert::Replace(GFL_ERROR e, GFL_BITMAP* made) {
    if (e != GFL_NO_ERROR || !made) {
        Report(e != GFL_NO_ERROR ? e : (GFL_ERROR)GFL_UNKNOWN_ERROR, nullptr);
        return false;
    }
    FreePicture();
    picture_ = made;
    return true;
}

bool CImgConvert::Resize(int width, int height) {
    if (!Picture()) return false;
    GFL_BITMAP* made = nullptr;
    GFL_ERROR e = gflResize(picture_, &made, width, height, GFL_RESIZE_BILINEAR, 0);
    return Replace(e, made);
}

void CImgConvert::SetGrayscale(bool gray) {
    if (gray == grey_ || !Picture()) return;
    grey_ = gray;
    GFL_BITMAP* made = nullptr;
    GFL_ERROR e = gflChangeColorDepth(picture_, &made, gray ? GFL_MODE_TO_256GREY : GFL_MODE_TO_RGB, 0);
    Replace(e, made);
}

bool CImgConvert::SetDpi(int x, int y) {
    if (!Picture()) return false;
    if (y == -1) y = x;
    picture_->Xdpi = (GFL_UINT16)x;
    picture_->Ydpi = (GFL_UINT16)y;
    return true;
}

}  // namespace

IImgConvert* IImgConvert::get() { return new (std::nothrow) CImgConvert(); }

ImgConvDocumentPictures::ImgConvDocumentPictures() { ++documentScopes; }
ImgConvDocumentPictures::~ImgConvDocumentPictures() { --documentScopes; }
