/*
 * Builds JPEG streams in memory with libjpeg, either from a spec with given or generated pixels,
 * or by rewriting an existing JPEG as a progressive one. The public entry points check their
 * arguments, allocate a zeroed state block on the heap and pass it to a static worker that owns
 * the setjmp. A fatal libjpeg error jumps back into that worker, which destroys its libjpeg
 * objects and returns -1. On success the output buffer belongs to the caller, who releases it with
 * free.
 */
#include "JpegWriter.h"

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

/* pub must stay the first member: libjpeg hands back a pointer to it, and the error exit casts
   that to the whole record. */
typedef struct WriterError {
    struct jpeg_error_mgr pub;
    jmp_buf jump;
} WriterError;

/* libjpeg requires that error_exit does not return. The jump buffer must therefore be set before
   the first libjpeg call that can fail. */
static void writer_error_exit(j_common_ptr cinfo)
{
    longjmp(((WriterError*)cinfo->err)->jump, 1);
}

static void writer_silent(j_common_ptr cinfo)
{
    (void)cinfo;
}

/* Fills width * height * components bytes, top row first, components interleaved and rows
   unpadded. Only the spec feeds it, so equal specs give equal pixels. */
void jpeg_writer_pattern(const JpegSpec* spec, unsigned char* pixels)
{
    const int w = spec->width, h = spec->height, n = spec->components;
    unsigned state = spec->seed * 2654435761u + 12345u;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            state = state * 1103515245u + 12345u;
            /* Four bits of the generator give noise from -8 to 7, shared by all components of the
               pixel. */
            const int noise = (int)((state >> 16) & 15) - 8;
            /* Tiles of 37 by 23 pixels give hard edges. The tile at (0, 0) has index sum 0 and
               gets 60, the one at (37, 0) has sum 1 and gets 0, and the one at (74, 23) has sum 3
               and gets 60 again. Component 0 is raised by 60 there and the others lowered by 30. */
            const int edge = ((x / 37) + (y / 23)) % 3 == 0 ? 60 : 0;
            for (int c = 0; c < n; ++c) {
                int v;
                switch (c) {
                /* The ramp runs from 0 to 255 across the row; a width of 1 would divide by zero,
                   hence the constant. */
                case 0: v = w > 1 ? x * 255 / (w - 1) : 128; break;
                case 1: v = h > 1 ? y * 255 / (h - 1) : 64; break;
                case 2: v = 255 - ((x + y) * 255) / (w + h); break;
                default: v = 255 - ((x * 3 + y) & 63); break;
                }
                v += noise + (c == 0 ? edge : -edge / 2);
                pixels[((size_t)y * w + x) * n + c] = (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    }
}

/* DC scans one component at a time, Al = 1, refined after all AC scans. */
static const jpeg_scan_info colour_dc_per_component[] = {
    {1, {0}, 0, 0, 0, 1}, {1, {1}, 0, 0, 0, 1}, {1, {2}, 0, 0, 0, 1},
    {1, {0}, 1, 63, 0, 0}, {1, {1}, 1, 63, 0, 0}, {1, {2}, 1, 63, 0, 0},
    {1, {0}, 0, 0, 1, 0}, {1, {1}, 0, 0, 1, 0}, {1, {2}, 0, 0, 1, 0},
};
/* The first scan sends the DC values without their lowest bit, and the last one supplies it: 13
   goes out as 6, then as the bit 1. */
static const jpeg_scan_info grey_dc_refined[] = {
    {1, {0}, 0, 0, 0, 1}, {1, {0}, 1, 63, 0, 0}, {1, {0}, 0, 0, 1, 0},
};

/* The compressor and its error record belong to the caller, so that they keep their contents
 * after an error exit's jump. */
typedef struct Writer {
    struct jpeg_compress_struct cinfo;
    WriterError err;
} Writer;

static int encode(Writer* const wr, const JpegSpec* spec, const unsigned char* pixels,
                  unsigned char** out, unsigned long* size)
{
    struct jpeg_compress_struct* const c = &wr->cinfo;
    WriterError* const e = &wr->err;
    c->err = jpeg_std_error(&e->pub);
    e->pub.error_exit = writer_error_exit;
    e->pub.output_message = writer_silent;
    /* The caller's zeroed block makes the destroy harmless even if the error comes before the
       compressor is set up. */
    if (setjmp(e->jump)) {
        jpeg_destroy_compress(c);
        return -1;
    }
    jpeg_create_compress(c);
    jpeg_mem_dest(c, out, size);
    c->image_width = (JDIMENSION)spec->width;
    c->image_height = (JDIMENSION)spec->height;
    c->input_components = spec->components;
    c->in_color_space = spec->components == 1 ? JCS_GRAYSCALE : spec->components == 4 ? JCS_CMYK : JCS_RGB;
    /* Reads the input colour space and component count, so both must be set first. It also resets
       the coding parameters, so every choice below has to follow it. */
    jpeg_set_defaults(c);
    if (spec->components == 4)
        jpeg_set_colorspace(c, spec->ycck ? JCS_YCCK : JCS_CMYK);
    jpeg_set_quality(c, spec->quality > 0 ? spec->quality : 90, TRUE);
    if (spec->components == 3) {
        /* A subsampling of 0 means 420. The luma factors become 2x2 for 420, 1x1 for 444, 1x2 for
           440 and 4x1 for 411; 422 falls through to 2x1. */
        const int sub = spec->subsampling ? spec->subsampling : 420;
        /* 4:4:0 halves the chroma's rows only, 4:1:1 quarters its columns. */
        c->comp_info[0].h_samp_factor = sub == 444 || sub == 440 ? 1 : sub == 411 ? 4 : 2;
        c->comp_info[0].v_samp_factor = sub == 420 || sub == 440 ? 2 : 1;
        c->comp_info[1].h_samp_factor = c->comp_info[1].v_samp_factor = 1;
        c->comp_info[2].h_samp_factor = c->comp_info[2].v_samp_factor = 1;
    }
    if (spec->arithmetic)
        c->arith_code = TRUE;
    if (spec->restart_rows > 0)
        c->restart_in_rows = spec->restart_rows;
    /* The fixed scripts name components 0 to 2 at most, so four-component pictures take the
       standard progression instead. num_scans must match the array lengths, 3 and 9. */
    if (spec->progressive && spec->dc_per_component && (spec->components == 1 || spec->components == 3)) {
        c->scan_info = spec->components == 1 ? grey_dc_refined : colour_dc_per_component;
        c->num_scans = spec->components == 1 ? 3 : 9;
    } else if (spec->progressive) {
        jpeg_simple_progression(c);
    }
    jpeg_start_compress(c, TRUE);
    const size_t stride = (size_t)spec->width * spec->components;
    while (c->next_scanline < c->image_height) {
        JSAMPROW row = (JSAMPROW)(pixels + c->next_scanline * stride);
        jpeg_write_scanlines(c, &row, 1);
    }
    /* Writes out what is still buffered and stores the final address and length in out and size,
       so neither may be used earlier. */
    jpeg_finish_compress(c);
    jpeg_destroy_compress(c);
    return 0;
}

int jpeg_writer_encode(const JpegSpec* spec, const unsigned char* pixels, unsigned char** out,
                       unsigned long* size)
{
    if (!spec || !out || !size || spec->width <= 0 || spec->height <= 0)
        return -1;
    *out = NULL;
    *size = 0;
    unsigned char* own = NULL;
    if (!pixels) {
        own = (unsigned char*)malloc((size_t)spec->width * spec->height * spec->components);
        if (!own)
            return -1;
        jpeg_writer_pattern(spec, own);
        pixels = own;
    }
    Writer* wr = (Writer*)calloc(1, sizeof(Writer));
    int result = wr ? encode(wr, spec, pixels, out, size) : -1;
    free(wr);
    free(own);
    if (result != 0) {
        free(*out);
        *out = NULL;
        *size = 0;
    }
    return result;
}

typedef struct Transcoder {
    struct jpeg_decompress_struct in;
    struct jpeg_compress_struct out;
    WriterError err;   /* shared by both: an error in either jumps back the same way */
    /* Set right after each create, these tell the error path which objects it may destroy. */
    int in_created, out_created;
} Transcoder;

/* Carries the quantized coefficients over without decoding to pixels, so the change to progressive
   adds no loss. */
static int transcode(Transcoder* const t, const unsigned char* jpeg, unsigned long jpeg_size, int arithmetic,
                     unsigned char** out, unsigned long* size)
{
    t->in.err = t->out.err = jpeg_std_error(&t->err.pub);
    t->err.pub.error_exit = writer_error_exit;
    t->err.pub.output_message = writer_silent;
    if (setjmp(t->err.jump)) {
        if (t->out_created)
            jpeg_destroy_compress(&t->out);
        if (t->in_created)
            jpeg_destroy_decompress(&t->in);
        return -1;
    }
    jpeg_create_decompress(&t->in);
    t->in_created = 1;
    jpeg_mem_src(&t->in, jpeg, jpeg_size);
    jpeg_read_header(&t->in, TRUE);
    /* These arrays live in the input object's memory, so that object must outlast the writing of
       the output. */
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&t->in);
    jpeg_create_compress(&t->out);
    t->out_created = 1;
    jpeg_mem_dest(&t->out, out, size);
    /* This also applies libjpeg's defaults to the output, so the arithmetic flag and the scan
       script must be set after it. */
    jpeg_copy_critical_parameters(&t->in, &t->out);
    t->out.arith_code = arithmetic ? TRUE : FALSE;
    jpeg_simple_progression(&t->out);
    /* Only registers the arrays and starts the stream; the coefficients are encoded in
       jpeg_finish_compress. */
    jpeg_write_coefficients(&t->out, coefficients);
    jpeg_finish_compress(&t->out);
    jpeg_destroy_compress(&t->out);
    jpeg_finish_decompress(&t->in);
    jpeg_destroy_decompress(&t->in);
    return 0;
}

/* Application markers and comments of the input, such as Exif data, are not carried over, since
   nothing asks libjpeg to save them. */
int jpeg_writer_make_progressive(const unsigned char* jpeg, unsigned long jpeg_size, int arithmetic,
                                 unsigned char** out, unsigned long* size)
{
    if (!jpeg || !out || !size)
        return -1;
    *out = NULL;
    *size = 0;
    Transcoder* t = (Transcoder*)calloc(1, sizeof(Transcoder));
    int result = t ? transcode(t, jpeg, jpeg_size, arithmetic, out, size) : -1;
    free(t);
    if (result != 0) {
        free(*out);
        *out = NULL;
        *size = 0;
    }
    return result;
}

/* Writes the generated pattern's JPEG to path. A failed write returns -1 but leaves the partial
   file in place. */
int jpeg_writer_save(const JpegSpec* spec, const char* path)
{
    unsigned char* data = NULL;
    unsigned long size = 0;
    if (jpeg_writer_encode(spec, NULL, &data, &size) != 0)
        return -1;
    FILE* f = fopen(path, "wb");
    int result = -1;
    if (f) {
        result = fwrite(data, 1, size, f) == size ? 0 : -1;
        if (fclose(f) != 0)
            result = -1;
    }
    free(data);
    return result;
}
