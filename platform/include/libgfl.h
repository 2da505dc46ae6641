// The image library's interface as the system's picture converter calls it: pictures loaded
// from files or streams (PNG, JPEG, GIF, BMP), saved to streams, resized, turned grey or back to
// colour, and converted to and from device-dependent bitmaps. Implemented in platform/gfl/ over
// libpng, libjpeg-turbo and giflib; BMP is read and written by the layer itself.
#pragma once

#include "windef.h"

typedef int32_t GFL_INT32;
typedef uint32_t GFL_UINT32;
typedef int16_t GFL_INT16;
typedef uint16_t GFL_UINT16;
typedef uint8_t GFL_UINT8;
typedef uint8_t GFL_BOOL;
typedef int16_t GFL_ERROR;
typedef void* GFL_HANDLE;

#define GFL_FALSE 0
#define GFL_TRUE 1

// Error codes.
#define GFL_NO_ERROR 0
#define GFL_ERROR_FILE_OPEN 1
#define GFL_ERROR_FILE_READ 2
#define GFL_ERROR_FILE_CREATE 3
#define GFL_ERROR_FILE_WRITE 4
#define GFL_ERROR_NO_MEMORY 5
#define GFL_ERROR_UNKNOWN_FORMAT 6
#define GFL_ERROR_BAD_BITMAP 7
#define GFL_ERROR_BAD_FORMAT_INDEX 10
#define GFL_ERROR_BAD_PARAMETERS 50
#define GFL_UNKNOWN_ERROR 255

// Picture types.
#define GFL_BINARY 0x0001
#define GFL_GREY 0x0002
#define GFL_COLORS 0x0004
#define GFL_RGB 0x0010
#define GFL_RGBA 0x0020

// Colour-depth changes (gflChangeColorDepth).
#define GFL_MODE_TO_256GREY 9
#define GFL_MODE_TO_RGB 19
#define GFL_MODE_TO_RGBA 20

// Resampling methods (gflResize).
#define GFL_RESIZE_QUICK 0
#define GFL_RESIZE_BILINEAR 1

// Save flags.
#define GFL_SAVE_REPLACE_EXTENSION 0x0001
#define GFL_SAVE_ANYWAY 0x0004

typedef struct GFL_COLORMAP {
    GFL_UINT8 Red[256];
    GFL_UINT8 Green[256];
    GFL_UINT8 Blue[256];
} GFL_COLORMAP;

// A picture: rows from the top, components in the order red, green, blue (alpha).
typedef struct GFL_BITMAP {
    GFL_UINT16 Type;               // GFL_GREY, GFL_RGB or GFL_RGBA
    GFL_INT32 Width;
    GFL_INT32 Height;
    GFL_UINT32 BytesPerLine;
    GFL_UINT16 LinePadding;
    GFL_UINT16 BitsPerComponent;
    GFL_UINT16 ComponentsPerPixel;
    GFL_UINT16 BytesPerPixel;
    GFL_UINT16 Xdpi;
    GFL_UINT16 Ydpi;
    GFL_INT16 TransparentIndex;
    GFL_INT32 ColorUsed;
    GFL_COLORMAP* ColorMap;
    GFL_UINT8* Data;
    // How the library gives the picture's memory back (set by the library).
    void (*FreeFunction)(void* ptr, void* user);
    void* FreeUser;
} GFL_BITMAP;

// Stream callbacks: the handle is the caller's.
typedef GFL_UINT32 (*GFL_READ_CALLBACK)(GFL_HANDLE handle, void* buffer, GFL_UINT32 size);
typedef GFL_UINT32 (*GFL_TELL_CALLBACK)(GFL_HANDLE handle);
typedef GFL_UINT32 (*GFL_SEEK_CALLBACK)(GFL_HANDLE handle, GFL_INT32 offset, GFL_INT32 origin);
typedef GFL_UINT32 (*GFL_WRITE_CALLBACK)(GFL_HANDLE handle, const void* buffer, GFL_UINT32 size);

typedef struct GFL_LOAD_PARAMS {
    GFL_UINT32 Flags;
    GFL_INT32 FormatIndex;  // -1: found from the data
    GFL_INT32 ImageWanted;
    struct {
        GFL_READ_CALLBACK Read;
        GFL_TELL_CALLBACK Tell;
        GFL_SEEK_CALLBACK Seek;
    } Callbacks;
} GFL_LOAD_PARAMS;

typedef struct GFL_SAVE_PARAMS {
    GFL_UINT32 Flags;
    GFL_INT32 FormatIndex;
    GFL_UINT16 Quality;           // JPEG, 0..100
    GFL_UINT16 CompressionLevel;  // PNG, 0..9
    GFL_BOOL Interlaced;
    GFL_BOOL Progressive;
    struct {
        GFL_READ_CALLBACK Read;
        GFL_TELL_CALLBACK Tell;
        GFL_SEEK_CALLBACK Seek;
        GFL_WRITE_CALLBACK Write;
    } Callbacks;
} GFL_SAVE_PARAMS;

typedef struct GFL_FILE_INFORMATION {
    GFL_INT32 FormatIndex;
    GFL_INT32 Width;
    GFL_INT32 Height;
    GFL_UINT16 Xdpi;
    GFL_UINT16 Ydpi;
    GFL_UINT16 ComponentsPerPixel;
    GFL_UINT16 BitsPerComponent;
} GFL_FILE_INFORMATION;

typedef void* (*GFL_ALLOC_CALLBACK)(GFL_UINT32 size, void* user);
typedef void* (*GFL_REALLOC_CALLBACK)(void* ptr, GFL_UINT32 size, void* user);
typedef void (*GFL_FREE_CALLBACK)(void* ptr, void* user);

// Starts the library; the memory functions (all three, or none) are used for every picture.
WINPORT_API GFL_ERROR gflLibraryInitEx(GFL_ALLOC_CALLBACK alloc, GFL_REALLOC_CALLBACK realloc,
                                       GFL_FREE_CALLBACK free, void* user);
WINPORT_API GFL_ERROR gflLibraryInit(void);
WINPORT_API void gflLibraryExit(void);
WINPORT_API void gflEnableLZW(GFL_BOOL enable);
WINPORT_API const char* gflGetErrorString(GFL_ERROR error);

// Formats by name (an extension without its dot: "png", "jpg", "gif", "bmp" ...).
WINPORT_API GFL_BOOL gflFormatIsReadableByName(const char* name);
WINPORT_API GFL_BOOL gflFormatIsWritableByName(const char* name);
WINPORT_API GFL_INT32 gflGetFormatIndexByName(const char* name);
WINPORT_API const char* gflGetFormatNameByIndex(GFL_INT32 index);

WINPORT_API void gflGetDefaultLoadParams(GFL_LOAD_PARAMS* params);
WINPORT_API void gflGetDefaultSaveParams(GFL_SAVE_PARAMS* params);

WINPORT_API GFL_ERROR gflLoadBitmap(const char* fileName, GFL_BITMAP** bitmap, const GFL_LOAD_PARAMS* params,
                                    GFL_FILE_INFORMATION* info);
WINPORT_API GFL_ERROR gflLoadBitmapFromHandle(GFL_HANDLE handle, GFL_BITMAP** bitmap, const GFL_LOAD_PARAMS* params,
                                              GFL_FILE_INFORMATION* info);
WINPORT_API GFL_ERROR gflSaveBitmap(const char* fileName, const GFL_BITMAP* bitmap, const GFL_SAVE_PARAMS* params);
WINPORT_API GFL_ERROR gflSaveBitmapIntoHandle(GFL_HANDLE handle, const GFL_BITMAP* bitmap,
                                              const GFL_SAVE_PARAMS* params);

WINPORT_API GFL_BITMAP* gflAllocBitmap(GFL_UINT16 type, GFL_INT32 width, GFL_INT32 height);
WINPORT_API GFL_BITMAP* gflCloneBitmap(const GFL_BITMAP* bitmap);
WINPORT_API void gflFreeBitmap(GFL_BITMAP* bitmap);

WINPORT_API GFL_ERROR gflResize(const GFL_BITMAP* src, GFL_BITMAP** dst, GFL_INT32 width, GFL_INT32 height,
                                GFL_UINT32 method, GFL_UINT32 flags);
WINPORT_API GFL_ERROR gflChangeColorDepth(const GFL_BITMAP* src, GFL_BITMAP** dst, GFL_UINT32 mode, GFL_UINT32 flags);
WINPORT_API GFL_ERROR gflConvertBitmapIntoDDB(const GFL_BITMAP* bitmap, HBITMAP* ddb);
WINPORT_API GFL_ERROR gflConvertDDBIntoBitmap(HBITMAP ddb, GFL_BITMAP** bitmap);
