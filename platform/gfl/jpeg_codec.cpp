// JPEG pictures through libjpeg-turbo: read as grey or RGB, written with the save quality.
// Damaged data end the read through the error manager's jump with the library's read error.
#include "gfl/gfl_internal.h"

#include <cstdio>
#include <csetjmp>
#include <cstdlib>
#include <jpeglib.h>

namespace winport {
namespace gfl {

namespace {

// Decodes and encodes JPEG data in memory, one row at a time. The library reports fatal errors
// through its error manager, which is extended here with a jump target: OnError leaps back to the
// setjmp of the running function, whose branch releases what was made so far and returns an error.
// The decoder sends its own failed checks down the same path. The jump target must therefore be
// set before the first library call that can fail.
struct Error {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// The library only knows the manager, and the cast back to Error works because mgr is its first
// member. An error_exit must not return, hence the jump.
void OnError(j_common_ptr c) { longjmp(reinterpret_cast<Error*>(c->err)->jump, 1); }
void OnMessage(j_common_ptr) {}

}  // namespace

GFL_ERROR DecodeJpeg(const Bytes& in, GFL_BITMAP** out) {
    jpeg_decompress_struct d;
    Error err;
    d.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnError;
    err.mgr.output_message = OnMessage;
    // Assigned after setjmp and read after the jump; without volatile its value would be
    // indeterminate there and the picture could leak.
    GFL_BITMAP* volatile bm = nullptr;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&d);
        if (bm) gflFreeBitmap(bm);
        return GFL_ERROR_FILE_READ;
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, in.data(), (unsigned long)in.size());
    if (jpeg_read_header(&d, TRUE) != JPEG_HEADER_OK) longjmp(err.jump, 1);
    // Colour spaces the library cannot turn into RGB, such as CMYK, end in OnError when
    // decompression starts.
    d.out_color_space = d.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    const GFL_UINT16 type = d.out_color_space == JCS_GRAYSCALE ? GFL_GREY : GFL_RGB;
    // The decoder's own buffers follow the declared size (a progressive picture keeps every
    // coefficient), so a size the picture could never have is refused before they exist.
    if (!AllocFits(type, d.image_width, d.image_height)) longjmp(err.jump, 1);
    jpeg_start_decompress(&d);
    bm = Alloc(type, (GFL_INT32)d.output_width, (GFL_INT32)d.output_height);
    // Rows are decoded straight into the picture, so its pixel size must match the decoder's
    // exactly.
    if (!bm || bm->ComponentsPerPixel != d.output_components) longjmp(err.jump, 1);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = bm->Data + (size_t)d.output_scanline * bm->BytesPerLine;
        if (jpeg_read_scanlines(&d, &row, 1) != 1) longjmp(err.jump, 1);
    }
    // Unit 1 means dots per inch. With any other unit, or a zero density, the picture keeps the
    // resolution set by Alloc.
    if (d.saw_JFIF_marker && d.density_unit == 1 && d.X_density && d.Y_density) {
        bm->Xdpi = d.X_density;
        bm->Ydpi = d.Y_density;
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    *out = bm;
    return GFL_NO_ERROR;
}

GFL_ERROR EncodeJpeg(const GFL_BITMAP* bm, const GFL_SAVE_PARAMS* p, Bytes* out) {
    if (bm->BitsPerComponent != 8 || (bm->Type != GFL_GREY && bm->Type != GFL_RGB && bm->Type != GFL_RGBA))
        return GFL_ERROR_BAD_BITMAP;
    jpeg_compress_struct c;
    Error err;
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnError;
    err.mgr.output_message = OnMessage;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Declared before setjmp so that the jump does not skip its destructor.
    std::vector<unsigned char> row;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&c);
        free(buffer);
        return GFL_ERROR_FILE_WRITE;
    }
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = (JDIMENSION)bm->Width;
    c.image_height = (JDIMENSION)bm->Height;
    c.input_components = bm->Type == GFL_GREY ? 1 : 3;
    c.in_color_space = bm->Type == GFL_GREY ? JCS_GRAYSCALE : JCS_RGB;
    // Needs in_color_space to be set already, and resets quality and density, so those are set
    // afterwards.
    jpeg_set_defaults(&c);
    // A quality outside 1 to 100, such as the 0 of zeroed parameters, becomes 90.
    jpeg_set_quality(&c, p->Quality >= 1 && p->Quality <= 100 ? p->Quality : 90, TRUE);
    if (p->Progressive) jpeg_simple_progression(&c);
    c.density_unit = 1;
    c.X_density = bm->Xdpi;
    c.Y_density = bm->Ydpi;
    jpeg_start_compress(&c, TRUE);
    row.resize((size_t)bm->Width * c.input_components);
    while (c.next_scanline < c.image_height) {
        // Source and output step differently: for RGBA, pixel 2 is read from bytes 8 to 10 and
        // written to bytes 6 to 8.
        const GFL_UINT8* src = bm->Data + (size_t)c.next_scanline * bm->BytesPerLine;
        // Alpha is dropped: JPEG has none.
        for (GFL_INT32 x = 0; x < bm->Width; ++x)
            for (int k = 0; k < c.input_components; ++k) row[(size_t)x * c.input_components + k] = src[(size_t)x * bm->ComponentsPerPixel + k];
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    // Buffer and size are final only after jpeg_finish_compress has flushed the last bytes.
    out->assign(buffer, buffer + size);
    jpeg_destroy_compress(&c);
    free(buffer);
    return GFL_NO_ERROR;
}

}  // namespace gfl
}  // namespace winport
