/*
 * ifjpeg.spi: the album's JPEG decoder plug-in, built on libjpeg-turbo's libjpeg API.
 *
 * Limits:
 *   - IFJPEG_MAX_PIXELS: the largest picture decoded, by the pixel count of the file's header,
 *     checked right after the header is read and before any picture memory is allocated;
 *   - IFJPEG_MAX_SCANS: the most scans a multi-scan (progressive) file may have;
 *   - IFJPEG_MAX_MEMORY: libjpeg's max_memory_to_use, which bounds the coefficient buffers a
 *     multi-scan (progressive) file needs for the whole picture; the decode fails before they
 *     are allocated when they would be larger;
 *   - the data read from a file: at most IFJPEG_MAX_BEFORE_FRAME bytes until the header is
 *     read, then what the header's pixel count can need (IFJPEG_BYTES_PER_PIXEL a pixel and
 *     some slack), never more than IFJPEG_MAX_DATA. A file of endless zeros behind a header
 *     reads as if it ended there, instead of being scanned whole for the next marker. A
 *     progress callback, when given, is also asked between reads whether to stop.
 *
 * A progressive file asked for at 1/8 scale is first given to the DC-scan decoder (dcscan.c),
 * which makes the same picture from a small part of the file without libjpeg's coefficient
 * buffers, within the same limits; whatever it declines is decoded with libjpeg from the start.
 *
 * libjpeg reports fatal errors through error_exit, which here jumps back (longjmp) to the
 * setjmp in run_decode, with only this file's C frames and libjpeg's in between; nothing
 * leaves the plug-in except a result code. Warnings (corrupt or truncated data) are not
 * fatal: a truncated file gives what libjpeg recovers, the missing part filled in by libjpeg.
 */
#include "platform/SpiInterface.h"
#include "dcscan.h"

#include <errno.h>
#include <fcntl.h>
#include <setjmp.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>
#include <jerror.h>

#ifndef IFJPEG_MAX_PIXELS
#define IFJPEG_MAX_PIXELS ((uint64_t)1 << 27) /* 134,217,728 pixels, e.g. 16384 x 8192 */
#endif
#ifndef IFJPEG_MAX_SCANS
#define IFJPEG_MAX_SCANS 100
#endif
#ifndef IFJPEG_MAX_MEMORY
#define IFJPEG_MAX_MEMORY (512L * 1024L * 1024L) /* 512 MiB */
#endif
#ifndef IFJPEG_MAX_BEFORE_FRAME
#define IFJPEG_MAX_BEFORE_FRAME ((uint64_t)16 << 20) /* 16 MiB of markers before the picture */
#endif
#ifndef IFJPEG_BYTES_PER_PIXEL
#define IFJPEG_BYTES_PER_PIXEL 16
#endif
#ifndef IFJPEG_MAX_DATA
#define IFJPEG_MAX_DATA ((uint64_t)1 << 30) /* 1 GiB */
#endif
#define IFJPEG_READ_CHUNK 65536
#ifndef IFJPEG_DC_SCANS
#define IFJPEG_DC_SCANS 1 /* 0: progressive pictures at 1/8 through libjpeg too (for comparisons) */
#endif

#define SPI_EXPORT __attribute__((visibility("default")))
#define TEXT_OF2(x) #x
#define TEXT_OF(x) TEXT_OF2(x)

/* Set by SetPreviewMinLongSide, per calling thread. */
static _Thread_local int preview_min_long_side = 0;

/* A file source whose reads stop at a limit, as if the file ended there. */
typedef struct BoundedSource {
    struct jpeg_source_mgr pub;
    FILE* file;
    uint64_t consumed;  /* bytes handed to libjpeg so far */
    uint64_t limit;
    SpiProgressCallback progress;
    long lData;
    unsigned char buffer[IFJPEG_READ_CHUNK];
} BoundedSource;

typedef struct Decoder {
    struct jpeg_decompress_struct cinfo;
    struct jpeg_error_mgr err;
    struct jpeg_progress_mgr progress;
    jmp_buf jump;
    int created;
    int result;       /* the result an error exit gives */
    FILE* file;
    BoundedSource* source;
    unsigned char* info;
    unsigned char* bits;
    unsigned char* row; /* CMYK rows before conversion */
} Decoder;

static int result_for_libjpeg_error(int code)
{
    switch (code) {
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE:
    case JERR_TFILE_CREATE:
    case JERR_WIDTH_OVERFLOW:
        return SPI_NO_MEMORY;
    case JERR_NO_SOI:
    case JERR_INPUT_EMPTY:
    case JERR_BAD_PRECISION:
    case JERR_SOF_UNSUPPORTED:
    case JERR_NOT_COMPILED:
    case JERR_CONVERSION_NOTIMPL:
        return SPI_UNKNOWN_FORMAT;
    case JERR_FILE_READ:
        return SPI_READ_ERROR;
    default:
        return SPI_BROKEN_DATA;
    }
}

static void on_error_exit(j_common_ptr cinfo)
{
    Decoder* d = (Decoder*)cinfo->client_data;
    d->result = result_for_libjpeg_error(cinfo->err->msg_code);
    longjmp(d->jump, 1);
}

static void on_output_message(j_common_ptr cinfo)
{
    (void)cinfo; /* warnings are not shown */
}

static void on_progress(j_common_ptr cinfo)
{
    Decoder* d = (Decoder*)cinfo->client_data;
    if (d->cinfo.input_scan_number > IFJPEG_MAX_SCANS) {
        d->result = SPI_BROKEN_DATA;
        longjmp(d->jump, 1);
    }
}

static void release(Decoder* d)
{
    if (d->created)
        jpeg_destroy_decompress(&d->cinfo);
    if (d->file)
        fclose(d->file);
    free(d->source);
    free(d->info);
    free(d->bits);
    free(d->row);
    free(d);
}

/* Opens a regular file without blocking on FIFOs or devices. */
static FILE* open_regular_file(const char* path, long offset, int* result)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *result = SPI_READ_ERROR;
        return NULL;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        *result = SPI_READ_ERROR;
        return NULL;
    }
    int fl = fcntl(fd, F_GETFL);
    if (fl != -1)
        fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "rb");
    if (!f) {
        close(fd);
        *result = SPI_NO_MEMORY;
        return NULL;
    }
    if (offset > 0 && fseeko(f, (off_t)offset, SEEK_SET) != 0) {
        fclose(f);
        *result = SPI_READ_ERROR;
        return NULL;
    }
    return f;
}

/* Prepares the decoder and its source. Returns SPI_OK or a failure. */
static int open_source(Decoder* d, const char* buf, long len, unsigned int flag)
{
    if (!buf)
        return SPI_READ_ERROR;
    switch (flag & SPI_INPUT_MASK) {
    case SPI_INPUT_FILE: {
        int result = SPI_READ_ERROR;
        if (len < 0)
            return SPI_READ_ERROR;
        d->file = open_regular_file(buf, len, &result);
        return d->file ? SPI_OK : result;
    }
    case SPI_INPUT_MEMORY:
        return len > 0 ? SPI_OK : SPI_UNKNOWN_FORMAT;
    default:
        return SPI_NOT_IMPLEMENTED;
    }
}

static void source_init(j_decompress_ptr cinfo)
{
    (void)cinfo;
}

static boolean source_fill(j_decompress_ptr cinfo)
{
    static const JOCTET end_of_image[2] = {0xFF, JPEG_EOI};
    BoundedSource* src = (BoundedSource*)cinfo->src;
    Decoder* d = (Decoder*)cinfo->client_data;
    /* A stop asked for between two reads ends the decode. */
    if (src->progress && src->progress(0, 1, src->lData) != 0) {
        d->result = SPI_ABORTED;
        longjmp(d->jump, 1);
    }
    size_t want = IFJPEG_READ_CHUNK;
    if (src->consumed >= src->limit)
        want = 0;
    else if (src->limit - src->consumed < want)
        want = (size_t)(src->limit - src->consumed);
    size_t got = want ? fread(src->buffer, 1, want, src->file) : 0;
    if (got == 0) {
        /* The end of the file, or of what its header can need: an end marker, as libjpeg's own
           source does at the end of a file. */
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->pub.next_input_byte = end_of_image;
        src->pub.bytes_in_buffer = 2;
        return TRUE;
    }
    src->consumed += got;
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = got;
    return TRUE;
}

static void source_skip(j_decompress_ptr cinfo, long count)
{
    struct jpeg_source_mgr* src = cinfo->src;
    while (count > 0) {
        if ((long)src->bytes_in_buffer >= count) {
            src->next_input_byte += count;
            src->bytes_in_buffer -= (size_t)count;
            return;
        }
        count -= (long)src->bytes_in_buffer;
        src->bytes_in_buffer = 0;
        source_fill(cinfo);
    }
}

static void source_term(j_decompress_ptr cinfo)
{
    (void)cinfo;
}

/* After the header: what may be read, the data the picture's pixel count can need beyond what
   is read already, and some slack. */
static uint64_t data_limit(uint64_t consumed, uint64_t pixels)
{
    const uint64_t limit = consumed + pixels * IFJPEG_BYTES_PER_PIXEL + ((uint64_t)1 << 20);
    return limit < IFJPEG_MAX_DATA ? limit : IFJPEG_MAX_DATA;
}

static void bound_by_header(Decoder* d)
{
    BoundedSource* src = d->source;
    if (!src)
        return;
    src->limit = data_limit(src->consumed, (uint64_t)d->cinfo.image_width * d->cinfo.image_height);
}

static int attach_source(Decoder* d, const char* buf, long len, SpiProgressCallback progress, long lData)
{
    if (!d->file) {
        jpeg_mem_src(&d->cinfo, (const unsigned char*)buf, (unsigned long)len);
        return SPI_OK;
    }
    BoundedSource* src = (BoundedSource*)calloc(1, sizeof(BoundedSource));
    if (!src)
        return SPI_NO_MEMORY;
    src->pub.init_source = source_init;
    src->pub.fill_input_buffer = source_fill;
    src->pub.skip_input_data = source_skip;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = source_term;
    src->file = d->file;
    src->limit = IFJPEG_MAX_BEFORE_FRAME;
    src->progress = progress;
    src->lData = lData;
    d->source = src;
    d->cinfo.src = &src->pub;
    return SPI_OK;
}

static Decoder* new_decoder(void)
{
    Decoder* d = (Decoder*)calloc(1, sizeof(Decoder));
    return d;
}

/* The smallest scale n/8 (n = 1..8) whose output still has a long side of at least want. */
static unsigned int scale_for(JDIMENSION width, JDIMENSION height, int want)
{
    if (want <= 0)
        return 8;
    for (unsigned int n = 1; n < 8; ++n) {
        uint64_t w = ((uint64_t)width * n + 7) / 8;
        uint64_t h = ((uint64_t)height * n + 7) / 8;
        if ((w > h ? w : h) >= (uint64_t)want)
            return n;
    }
    return 8;
}

static void cmyk_row_to_bgr(const unsigned char* in, unsigned char* out, JDIMENSION width, int inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
        unsigned int c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        /* Stored the Adobe way, 255 is no ink: red = (255 - cyan ink) * (255 - black ink). */
        out[0] = (unsigned char)((y * k + 127) / 255);
        out[1] = (unsigned char)((m * k + 127) / 255);
        out[2] = (unsigned char)((c * k + 127) / 255);
    }
}

/* The two blocks of the result: the bitmap header (with a grey palette for 1 byte a pixel) in
   d->info, and room for the bottom-up rows, padded to 4 bytes (*row_bytes apart), in d->bits. */
static int make_bitmap(Decoder* d, uint64_t width, uint64_t height, int grey, int density_unit,
                       unsigned int x_density, unsigned int y_density, size_t* row_bytes)
{
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return SPI_BROKEN_DATA;
    const uint64_t pixel_bytes = grey ? 1 : 3;
    const uint64_t stride = (width * pixel_bytes + 3) & ~(uint64_t)3;
    const uint64_t image_bytes = stride * height;
    const uint64_t palette_entries = grey ? 256 : 0;
    const uint64_t info_bytes = sizeof(SpiBitmapInfoHeader) + palette_entries * sizeof(SpiRgbQuad);
    if (image_bytes > SIZE_MAX || image_bytes > UINT32_MAX)
        return SPI_NO_MEMORY;
    *row_bytes = (size_t)stride;

    d->info = (unsigned char*)malloc((size_t)info_bytes);
    d->bits = (unsigned char*)malloc((size_t)image_bytes);
    if (!d->info || !d->bits)
        return SPI_NO_MEMORY;

    SpiBitmapInfoHeader h;
    memset(&h, 0, sizeof h);
    h.biSize = sizeof(SpiBitmapInfoHeader);
    h.biWidth = (int32_t)width;
    h.biHeight = (int32_t)height;
    h.biPlanes = 1;
    h.biBitCount = (uint16_t)(pixel_bytes * 8);
    h.biCompression = 0;
    h.biSizeImage = (uint32_t)image_bytes;
    if (density_unit == 1) { /* dots per inch */
        h.biXPelsPerMeter = (int32_t)(x_density * 10000 / 254);
        h.biYPelsPerMeter = (int32_t)(y_density * 10000 / 254);
    } else if (density_unit == 2) { /* dots per centimetre */
        h.biXPelsPerMeter = (int32_t)x_density * 100;
        h.biYPelsPerMeter = (int32_t)y_density * 100;
    }
    h.biClrUsed = (uint32_t)palette_entries;
    memcpy(d->info, &h, sizeof h);
    SpiRgbQuad* palette = (SpiRgbQuad*)(d->info + sizeof h);
    for (uint64_t i = 0; i < palette_entries; ++i) {
        palette[i].blue = palette[i].green = palette[i].red = (uint8_t)i;
        palette[i].reserved = 0;
    }
    return SPI_OK;
}

typedef struct Request {
    const char* buf;
    long len;
    unsigned int flag;
    int min_long_side;       /* 0: full picture */
    SpiProgressCallback progress;
    long lData;
} Request;

/*
 * Decodes into d->info and d->bits. Everything that libjpeg may leave through error_exit runs
 * between the setjmp and the end of this function; d lives on the heap and is not modified as
 * a local, so its contents are valid after the jump.
 */
static int run_decode(Decoder* const d, const Request* const rq)
{
    struct jpeg_decompress_struct* const ci = &d->cinfo;
    ci->err = jpeg_std_error(&d->err);
    d->err.error_exit = on_error_exit;
    d->err.output_message = on_output_message;
    d->result = SPI_INTERNAL_ERROR;
    if (setjmp(d->jump))
        return d->result;

    ci->client_data = d;   /* kept by jpeg_create_decompress; error exits need it */
    jpeg_create_decompress(ci);
    d->created = 1;
    ci->mem->max_memory_to_use = IFJPEG_MAX_MEMORY;
    d->progress.progress_monitor = on_progress;
    ci->progress = &d->progress;
    if (attach_source(d, rq->buf, rq->len, rq->progress, rq->lData) != SPI_OK)
        return SPI_NO_MEMORY;

    if (jpeg_read_header(ci, TRUE) != JPEG_HEADER_OK)
        return SPI_BROKEN_DATA;
    if ((uint64_t)ci->image_width * ci->image_height > IFJPEG_MAX_PIXELS)
        return SPI_NO_MEMORY;
    bound_by_header(d);

    int grey = 0, cmyk = 0;
    switch (ci->jpeg_color_space) {
    case JCS_GRAYSCALE:
        ci->out_color_space = JCS_GRAYSCALE;
        grey = 1;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        ci->out_color_space = JCS_CMYK;
        cmyk = 1;
        break;
    default:
        ci->out_color_space = JCS_EXT_BGR;
        break;
    }
    ci->scale_num = scale_for(ci->image_width, ci->image_height, rq->min_long_side);
    ci->scale_denom = 8;
    jpeg_calc_output_dimensions(ci);

    const uint64_t width = ci->output_width, height = ci->output_height;
    size_t stride = 0;
    const int result = make_bitmap(d, width, height, grey, ci->density_unit, ci->X_density, ci->Y_density, &stride);
    if (result != SPI_OK)
        return result;
    if (cmyk && !(d->row = (unsigned char*)malloc((size_t)width * 4)))
        return SPI_NO_MEMORY;
    const uint64_t pixel_bytes = grey ? 1 : 3;

    jpeg_start_decompress(ci);
    if ((uint64_t)ci->output_width != width || (uint64_t)ci->output_height != height)
        return SPI_INTERNAL_ERROR;

    const size_t used = (size_t)(width * pixel_bytes);
    const int inverted = ci->saw_Adobe_marker;
    const uint64_t report_every = height / 16 + 1;
    while (ci->output_scanline < ci->output_height) {
        const JDIMENSION y = ci->output_scanline;
        unsigned char* out = d->bits + (size_t)((height - 1 - y) * stride);
        JSAMPROW target = cmyk ? d->row : out;
        if (jpeg_read_scanlines(ci, &target, 1) != 1)
            return SPI_BROKEN_DATA;
        if (cmyk)
            cmyk_row_to_bgr(d->row, out, (JDIMENSION)width, inverted);
        memset(out + used, 0, (size_t)(stride - used));
        if (rq->progress && (y % report_every) == 0
            && rq->progress((int)y, (int)height, rq->lData) != 0)
            return SPI_ABORTED;
    }
    if (rq->progress && rq->progress((int)height, (int)height, rq->lData) != 0)
        return SPI_ABORTED;
    /* The rest of the file (trailing data, a missing end marker) is not read. */
    return SPI_OK;
}

/* Reads the header only; the same rules for error exits as run_decode. */
static int run_info(Decoder* const d, const char* buf, long len, SpiPictureInfo* const out)
{
    d->cinfo.err = jpeg_std_error(&d->err);
    d->err.error_exit = on_error_exit;
    d->err.output_message = on_output_message;
    d->result = SPI_INTERNAL_ERROR;
    if (setjmp(d->jump))
        return d->result;
    d->cinfo.client_data = d;
    jpeg_create_decompress(&d->cinfo);
    d->created = 1;
    if (attach_source(d, buf, len, NULL, 0) != SPI_OK)
        return SPI_NO_MEMORY;
    if (jpeg_read_header(&d->cinfo, TRUE) != JPEG_HEADER_OK)
        return SPI_BROKEN_DATA;
    SpiPictureInfo info;
    memset(&info, 0, sizeof info);
    info.width = (int32_t)d->cinfo.image_width;
    info.height = (int32_t)d->cinfo.image_height;
    info.x_density = d->cinfo.X_density;
    info.y_density = d->cinfo.Y_density;
    info.colorDepth = d->cinfo.jpeg_color_space == JCS_GRAYSCALE ? 8 : 24;
    *out = info;
    return SPI_OK;
}

/* ---- Progressive pictures at 1/8 from their DC scans (dcscan.c) ---- */

enum { DC_SCANS_DECLINED = -100 }; /* apart from every SPI_ result */

typedef struct DcScanContext {
    Decoder* d;
    const Request* rq;
    uint64_t consumed;   /* bytes read so far */
    uint64_t limit;      /* what may be read, as for libjpeg's reads */
    off_t start;         /* where the picture starts in the file */
} DcScanContext;

/* The file's bytes in chunks, within the same limits and with the same stops between reads as
   libjpeg's source above. */
static long dc_scan_read(void* context, unsigned char* buf, size_t cap)
{
    DcScanContext* c = (DcScanContext*)context;
    const Request* rq = c->rq;
    if (c->d->file && rq->progress && rq->progress(0, 1, rq->lData) != 0)
        return -1;
    if (c->consumed >= c->limit)
        return 0;
    size_t want = cap;
    if (c->limit - c->consumed < want)
        want = (size_t)(c->limit - c->consumed);
    size_t got;
    if (c->d->file) {
        got = fread(buf, 1, want, c->d->file);
    } else {
        const uint64_t left = (uint64_t)rq->len - c->consumed;
        got = left < want ? (size_t)left : want;
        memcpy(buf, rq->buf + c->consumed, got);
    }
    c->consumed += got;
    return (long)got;
}

/* Taken only where the reduced decode would be at 1/8 (dcscan_decode has already declined
   pictures over IFJPEG_MAX_PIXELS). */
static int dc_scan_frame(void* context, const DcScanFrame* frame)
{
    DcScanContext* c = (DcScanContext*)context;
    if (scale_for(frame->image_width, frame->image_height, c->rq->min_long_side) != 1)
        return 0;
    if (c->d->file)
        c->limit = data_limit(c->consumed, (uint64_t)frame->image_width * frame->image_height);
    return 1;
}

static unsigned char* dc_scan_bitmap(void* context, const DcScanFrame* frame, size_t* stride)
{
    DcScanContext* c = (DcScanContext*)context;
    if (make_bitmap(c->d, frame->width, frame->height, frame->components == 1, frame->density_unit,
                    frame->x_density, frame->y_density, stride) != SPI_OK)
        return NULL;
    return c->d->bits;
}

static int dc_scan_progress(void* context, uint32_t done, uint32_t total)
{
    const Request* rq = ((DcScanContext*)context)->rq;
    return rq->progress ? rq->progress((int)done, (int)total, rq->lData) : 0;
}

/* Back to the picture's first byte, for libjpeg's decode after a decline. */
static int dc_scan_rewind(DcScanContext* c)
{
    if (c->d->file) {
        clearerr(c->d->file);
        if (fseeko(c->d->file, c->start, SEEK_SET) != 0)
            return 0;
        c->limit = IFJPEG_MAX_BEFORE_FRAME;
    }
    c->consumed = 0;
    return 1;
}

/* SPI_OK or SPI_ABORTED; DC_SCANS_DECLINED with the file back at the picture's start when
   libjpeg is to decode it. */
static int decode_dc_scans(Decoder* d, const Request* rq)
{
    const off_t start = d->file ? ftello(d->file) : 0;
    if (start < 0)
        return DC_SCANS_DECLINED;
    DcScanContext c = {d, rq, 0, d->file ? IFJPEG_MAX_BEFORE_FRAME : (uint64_t)rq->len, start};
    const DcScanIo io = {&c, dc_scan_read, dc_scan_frame, dc_scan_bitmap, dc_scan_progress};
    const int result = dcscan_decode(&io, IFJPEG_MAX_PIXELS, IFJPEG_MAX_SCANS);
    if (result == DCSCAN_DONE)
        return SPI_OK;
    if (result == DCSCAN_STOPPED)
        return SPI_ABORTED;
    free(d->info);
    free(d->bits);
    d->info = d->bits = NULL;
    if (!dc_scan_rewind(&c))
        return SPI_READ_ERROR;
    return DC_SCANS_DECLINED;
}

static int decode(const Request* rq, void** pHBInfo, void** pHBm)
{
    if (!pHBInfo || !pHBm)
        return SPI_INTERNAL_ERROR;
    Decoder* d = new_decoder();
    if (!d)
        return SPI_NO_MEMORY;
    int result = open_source(d, rq->buf, rq->len, rq->flag);
    if (result == SPI_OK && IFJPEG_DC_SCANS && rq->min_long_side > 0)
        result = decode_dc_scans(d, rq);
    else if (result == SPI_OK)
        result = DC_SCANS_DECLINED;
    if (result == DC_SCANS_DECLINED)
        result = run_decode(d, rq);
    if (result == SPI_OK) {
        *pHBInfo = d->info;
        *pHBm = d->bits;
        d->info = NULL;
        d->bits = NULL;
    }
    release(d);
    return result;
}

static int copy_text(const char* text, char* buf, int buflen)
{
    int n = (int)strlen(text);
    if (!buf || buflen <= 0)
        return 0;
    int copied = n < buflen ? n : buflen - 1;
    memcpy(buf, text, (size_t)copied);
    buf[copied] = '\0';
    return copied;
}

SPI_EXPORT int GetPluginInfo(int infono, char* buf, int buflen)
{
    switch (infono) {
    case 0:
        return copy_text("00IN", buf, buflen);
    case 1:
        return copy_text("ifjpeg for Kestrov (libjpeg-turbo " TEXT_OF(LIBJPEG_TURBO_VERSION) ")", buf, buflen);
    case 2:
        return copy_text("*.jpg;*.jpeg;*.jpe;*.jfif", buf, buflen);
    case 3:
        return copy_text("JPEG", buf, buflen);
    default:
        return 0;
    }
}

SPI_EXPORT int IsSupported(const char* filename, const void* head)
{
    unsigned char bytes[3] = {0, 0, 0};
    if (head) {
        memcpy(bytes, head, sizeof bytes);
    } else {
        int result;
        FILE* f = filename ? open_regular_file(filename, 0, &result) : NULL;
        if (!f)
            return 0;
        size_t got = fread(bytes, 1, sizeof bytes, f);
        fclose(f);
        if (got != sizeof bytes)
            return 0;
    }
    return bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

SPI_EXPORT int GetPictureInfo(const char* buf, long len, unsigned int flag, SpiPictureInfo* lpInfo)
{
    if (!lpInfo)
        return SPI_INTERNAL_ERROR;
    Decoder* const d = new_decoder();
    if (!d)
        return SPI_NO_MEMORY;
    int result = open_source(d, buf, len, flag);
    if (result == SPI_OK)
        result = run_info(d, buf, len, lpInfo);
    release(d);
    return result;
}

SPI_EXPORT int GetPicture(const char* buf, long len, unsigned int flag, void** pHBInfo, void** pHBm,
                          SpiProgressCallback lpPrgressCallback, long lData)
{
    Request rq = {buf, len, flag, 0, lpPrgressCallback, lData};
    return decode(&rq, pHBInfo, pHBm);
}

SPI_EXPORT int GetPreview(const char* buf, long len, unsigned int flag, void** pHBInfo, void** pHBm,
                          SpiProgressCallback lpPrgressCallback, long lData)
{
    Request rq = {buf, len, flag, preview_min_long_side, lpPrgressCallback, lData};
    return decode(&rq, pHBInfo, pHBm);
}

SPI_EXPORT void SetPreviewMinLongSide(int pixels)
{
    preview_min_long_side = pixels > 0 ? pixels : 0;
}
