/*
 * Writes JPEG files for the decoder's tests, its fuzzing seeds and its benchmark, with
 * libjpeg's compressor: colour, greyscale and CMYK, any chroma subsampling, baseline or
 * progressive, Huffman or arithmetic coding, with or without restart markers.
 */
#ifndef KESTROV_JPEG_WRITER_H
#define KESTROV_JPEG_WRITER_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct JpegSpec {
    int width, height;
    int components;    /* 1 greyscale, 3 colour (RGB samples), 4 CMYK stored the Adobe way (255 = no ink) */
    int quality;       /* 1..100; 0 means 90 */
    int subsampling;   /* 444, 422, 420, 440 or 411 (colour only); 0 means 420 */
    int progressive;
    int arithmetic;
    int restart_rows;  /* restart marker every this many MCU rows; 0 none */
    int ycck;          /* 4 components: stored as YCCK instead of plain CMYK */
    unsigned seed;     /* varies the generated pattern */
    int dc_per_component; /* progressive: the DC coefficients in a scan per component, their last
                             bit sent in refinement scans after the AC scans, instead of
                             libjpeg's standard progression */
} JpegSpec;

/* Fills pixels (width * height * components bytes, top row first) with a photo-like pattern:
 * smooth gradients, hard edges and a little noise. */
void jpeg_writer_pattern(const JpegSpec* spec, unsigned char* pixels);

/* Compresses pixels (or, when NULL, the pattern) into a malloc'ed buffer (*out, *size; free
 * with free). Returns 0 on success. */
int jpeg_writer_encode(const JpegSpec* spec, const unsigned char* pixels, unsigned char** out,
                       unsigned long* size);

/* The same pictures, coefficients untouched, as a progressive file (libjpeg's standard
 * progression), with arithmetic coding when asked. Returns 0 on success. */
int jpeg_writer_make_progressive(const unsigned char* jpeg, unsigned long jpeg_size, int arithmetic,
                                 unsigned char** out, unsigned long* size);

/* Convenience: encodes the pattern into a file. Returns 0 on success. */
int jpeg_writer_save(const JpegSpec* spec, const char* path);

#ifdef __cplusplus
}
#endif

#endif
