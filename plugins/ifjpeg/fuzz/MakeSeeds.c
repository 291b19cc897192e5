/* Writes the fuzzing seed corpus: small JPEG files of every kind the decoder meets. */
#include "../testing/JpegWriter.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Encodes spec from the writer's generated pattern (NULL pixels) and writes the file into dir. A
   keep of 0 writes the whole stream; otherwise keep is the most bytes written. Failure to encode,
   open, write or close gives -1. */
static int save(const char* dir, const char* name, const JpegSpec* spec, unsigned long keep)
{
    unsigned char* data = NULL;
    unsigned long size = 0;
    if (jpeg_writer_encode(spec, NULL, &data, &size) != 0)
        return -1;
    /* Only the count to write is lowered; the buffer stays whole until it is freed. With keep 700,
       a 1500-byte stream loses its last 800 bytes, while one of 600 bytes is written complete. */
    if (keep > 0 && keep < size)
        size = keep;
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", dir, name);
    FILE* f = fopen(path, "wb");
    int ok = f && fwrite(data, 1, size, f) == size;
    /* fclose flushes what stdio still buffers, so a full disk may show up only here, after fwrite
       has reported success. */
    if (f && fclose(f) != 0)
        ok = 0;
    free(data);
    return ok ? 0 : -1;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const char* dir = argv[1];
    /* The spec values are positional, so reordering JpegSpec's fields or inserting one shifts the
       meaning of every row. */
    struct {
        const char* name;
        JpegSpec spec;
        unsigned long keep;
    } seeds[] = {
        {"colour-420.jpg", {33, 17, 3, 85, 420, 0, 0, 0, 0, 1, 0}, 0},
        {"colour-444.jpg", {16, 16, 3, 95, 444, 0, 0, 0, 0, 2, 0}, 0},
        {"colour-422-restart.jpg", {40, 24, 3, 75, 422, 0, 0, 1, 0, 3, 0}, 0},
        {"grey-odd.jpg", {9, 7, 1, 90, 0, 0, 0, 0, 0, 4, 0}, 0},
        {"one-pixel.jpg", {1, 1, 3, 90, 420, 0, 0, 0, 0, 5, 0}, 0},
        {"cmyk.jpg", {8, 8, 4, 90, 0, 0, 0, 0, 0, 6, 0}, 0},
        {"ycck.jpg", {16, 9, 4, 90, 0, 0, 0, 0, 1, 7, 0}, 0},
        {"progressive-colour.jpg", {40, 30, 3, 80, 420, 1, 0, 0, 0, 8, 0}, 0},
        {"progressive-grey.jpg", {24, 24, 1, 80, 0, 1, 0, 0, 0, 9, 0}, 0},
        {"arithmetic.jpg", {32, 16, 3, 80, 420, 0, 1, 0, 0, 10, 0}, 0},
        {"arithmetic-progressive.jpg", {24, 16, 3, 80, 444, 1, 1, 0, 0, 11, 0}, 0},
        {"truncated.jpg", {48, 48, 3, 90, 420, 0, 0, 0, 0, 12, 0}, 700},
        /* Progressive layouts for the DC-scan decoder (its 1/8 previews): */
        {"progressive-444.jpg", {48, 40, 3, 85, 444, 1, 0, 0, 0, 13, 0}, 0},
        {"progressive-422-restart.jpg", {56, 24, 3, 75, 422, 1, 0, 1, 0, 14, 0}, 0},
        {"progressive-420-restart.jpg", {64, 48, 3, 90, 420, 1, 0, 2, 0, 15, 0}, 0},
        {"progressive-dc-per-component.jpg", {40, 40, 3, 80, 420, 1, 0, 0, 0, 16, 1}, 0},
        {"progressive-grey-dc-refined.jpg", {33, 20, 1, 80, 0, 1, 0, 1, 0, 17, 1}, 0},
        {"progressive-440.jpg", {40, 48, 3, 85, 440, 1, 0, 0, 0, 19, 0}, 0},
        {"progressive-411-restart.jpg", {72, 24, 3, 85, 411, 1, 0, 1, 0, 20, 0}, 0},
        {"progressive-truncated.jpg", {64, 64, 3, 90, 420, 1, 0, 0, 0, 18, 0}, 900},
    };
    /* The first failure ends the run with status 1 and leaves the seeds already written in the
       folder. */
    for (size_t i = 0; i < sizeof seeds / sizeof seeds[0]; ++i) {
        if (save(dir, seeds[i].name, &seeds[i].spec, seeds[i].keep) != 0) {
            fprintf(stderr, "could not write %s/%s\n", dir, seeds[i].name);
            return 1;
        }
    }
    return 0;
}
