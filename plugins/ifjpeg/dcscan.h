/*
 * The 1/8-scale picture of a progressive JPEG from its DC scans.
 *
 * At 1/8 scale every 8 x 8 block of a JPEG becomes one pixel, the block's mean, which is its
 * dequantised DC coefficient divided by 8. A progressive file sends those DC coefficients in
 * scans of their own, usually the first one (a small part of the file), so the picture needs
 * little else: this decoder reads the markers, decodes the DC scans (interleaved or one per
 * component, first scans and their successive-approximation refinements), passes over the
 * other scans by looking for the marker behind their data, keeps one 16-bit value per block
 * and turns them into pixels as libjpeg's 1/8 output does (its single-coefficient inverse DCT,
 * its range limit and its YCbCr tables). The whole picture's coefficients, which libjpeg
 * allocates and clears for every progressive decode, are never needed.
 *
 * One layout needs more: chroma subsampled by 2 both ways (4:2:0). libjpeg then scales the
 * chroma up with a 2 x 2 inverse DCT instead of upsampling it, and that transform also reads
 * the AC coefficients of rows and columns 1, 3, 5 and 7. For such a component the decoder also
 * decodes its AC scans (the chroma's, a small part of the file), keeping per block which of
 * its coefficients are non-zero and the 24 values the transform uses, all in the same single
 * reading of the file. The result is the same picture as libjpeg's, pixel for pixel.
 *
 * It only takes what it can give exactly as libjpeg would: a complete progressive
 * Huffman-coded 8-bit frame, greyscale or YCbCr, with every coefficient sent and refined to its
 * last bit, well-formed markers and entropy-coded data for what it decodes. For anything else
 * (arithmetic coding, other precisions or frame types, CMYK, YCCK, RGB or Adobe-transformed
 * colour, missing or damaged DC data, a file that ends early, more scans than allowed) it
 * declines before the caller's bitmap is written, and the caller decodes the file with
 * libjpeg as before.
 */
#ifndef KESTROV_IFJPEG_DCSCAN_H
#define KESTROV_IFJPEG_DCSCAN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    DCSCAN_DONE = 0,      /* the picture is in the bitmap the caller allocated */
    DCSCAN_DECLINED = 1,  /* not a file this decoder takes: decode it the usual way */
    DCSCAN_STOPPED = 2    /* the caller asked to stop (read or progress answered so) */
};

/* The frame as the file's header gives it, and the 1/8 picture made of it. */
typedef struct DcScanFrame {
    uint32_t image_width, image_height;  /* the file's picture */
    uint32_t width, height;              /* the 1/8 picture: the picture's sides / 8, rounded up */
    int components;                      /* 1 (grey, 1 byte a pixel) or 3 (colour, 3 bytes a pixel, BGR) */
    int density_unit;                    /* from the JFIF header: 0 none, 1 dots per inch, 2 per cm */
    uint16_t x_density, y_density;
} DcScanFrame;

typedef struct DcScanIo {
    void* context;
    /* Reads up to cap bytes of the file into buf: the count read, 0 at the end of what may be
       read, a negative count to stop the decode. */
    long (*read)(void* context, unsigned char* buf, size_t cap);
    /* The frame header has been read (image_width, image_height, components set): non-zero to
       go on, 0 to decline (not the scale wanted, too large). */
    int (*frame)(void* context, const DcScanFrame* frame);
    /* All DC data is in: allocates the bitmap and returns its rows, row y of the picture (top
       first) starting at rows + (height - 1 - y) * *stride; NULL declines. The caller owns it. */
    unsigned char* (*bitmap)(void* context, const DcScanFrame* frame, size_t* stride);
    /* Called as rows are written (done of total); non-zero stops. May be NULL. */
    int (*progress)(void* context, uint32_t done, uint32_t total);
} DcScanIo;

/* At most max_pixels pixels in the file's picture and max_scans scans, as the caller allows. */
int dcscan_decode(const DcScanIo* io, uint64_t max_pixels, int max_scans);

#ifdef __cplusplus
}
#endif

#endif
