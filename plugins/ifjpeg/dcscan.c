/*
 * The 1/8-scale picture of a progressive JPEG from its DC scans (and, for 4:2:0, its chroma AC
 * scans); see dcscan.h.
 *
 * Every check below declines rather than guesses: where libjpeg would stop with an error, warn
 * and patch the data, or resynchronise, this decoder gives the file back to it, so that what it
 * does deliver is what libjpeg's own 1/8 decode delivers.
 */
#include "dcscan.h"

#include <stdlib.h>
#include <string.h>

#define READ_CHUNK 65536
#define MAX_FRAME_COMPONENTS 4
#define MAX_BLOCKS_IN_MCU 10  /* libjpeg's limit for an interleaved scan */
#define MAX_DIMENSION 65500   /* libjpeg's largest side */
#define LOOKAHEAD_BITS 9
#define KEPT_AC 24            /* AC coefficients of the 2 x 2 inverse DCT */

/* Natural (row-major) position of each zigzag index. */
static const uint8_t natural_order[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

/* Marker codes. */
enum {
    M_SOF0 = 0xC0, M_SOF2 = 0xC2, M_DHT = 0xC4, M_SOF15 = 0xCF, M_RST0 = 0xD0, M_RST7 = 0xD7,
    M_SOI = 0xD8, M_EOI = 0xD9, M_SOS = 0xDA, M_DQT = 0xDB, M_DRI = 0xDD, M_APP0 = 0xE0,
    M_APP14 = 0xEE, M_APP15 = 0xEF, M_COM = 0xFE
};

typedef struct HuffTable {
    int defined;
    int valid;                  /* libjpeg would build its decoding table from it */
    int count;                  /* symbols */
    uint8_t values[256];
    int32_t maxcode[18];        /* the largest code of each length, -1 where there is none */
    int32_t valoffset[17];      /* symbol index of a code of that length: code + valoffset */
    uint16_t look[1 << LOOKAHEAD_BITS]; /* (length << 8) | symbol for codes of up to 9 bits, 0 otherwise */
} HuffTable;

typedef struct Component {
    int id, h, v, quant_table;
    int latched;                /* the quantisers are taken from the table at the component's first scan */
    int quant[64];              /* in natural order */
    int quant25[25];            /* those of rows and columns 0, 1, 3, 5, 7, row-major */
    /* Per coefficient (zigzag order): -1 before its first scan, else the point transform of its
       last scan; 0 everywhere once the picture is complete. */
    int8_t coef_bits[64];
    /* libjpeg's inverse DCT size for the component at 1/8: 1 (the DC value), or 2 where the
       component is subsampled by 2 both ways, so that its 2 x 2 transform needs the AC
       coefficients of rows and columns 0, 1, 3, 5 and 7 as well. */
    int dct_size;
    uint32_t width_in_blocks, height_in_blocks;
    uint32_t stride;            /* blocks in a row of the DC store, padded to whole MCUs */
    uint32_t rows;
    int16_t* dc;                /* one DC coefficient per block */
    /* Where dct_size is 2, per block (width_in_blocks x height_in_blocks): which of the 63 AC
       coefficients are non-zero (bit k for zigzag position k), and the values of the 24 the
       transform uses. */
    uint64_t* nonzero;
    int16_t* ac;
    uint8_t* samples;           /* the component's samples at 1/8, dct_size per block each way */
    int dc_table, ac_table, last_dc;  /* during a scan */
} Component;

typedef struct Decoder {
    const DcScanIo* io;
    size_t pos, end;
    int at_end;                 /* nothing more can be read */
    int stopped;                /* the caller asked to stop */
    int pending_marker;         /* a marker already read, not yet handled (0: none) */

    uint64_t bits;              /* entropy-coded data, the next bit at the top */
    int bit_count;              /* real bits in bits; below them zeros */
    int data_ended;             /* a marker or the end of the file stopped the bit reader */

    int frame_seen, scans, restart_interval;
    uint32_t width, height;
    int components, hmax, vmax;
    Component comp[MAX_FRAME_COMPONENTS];
    int quant_defined[4];
    int quant[4][64];           /* natural order */
    int end_of_image;           /* an end-of-image marker was read */
    HuffTable dc_tables[4], ac_tables[4];
    int jfif, adobe, adobe_transform;
    DcScanFrame frame;

    unsigned char segment[65536];
    unsigned char buffer[READ_CHUNK];
} Decoder;

/* ---- Reading ---------------------------------------------------------------------------- */

static int refill(Decoder* d)
{
    if (d->at_end)
        return 0;
    const long got = d->io->read(d->io->context, d->buffer, sizeof d->buffer);
    if (got <= 0) {
        d->at_end = 1;
        d->stopped = got < 0;
        return 0;
    }
    d->pos = 0;
    d->end = (size_t)got < sizeof d->buffer ? (size_t)got : sizeof d->buffer;
    return 1;
}

static inline int next_byte(Decoder* d)
{
    if (d->pos == d->end && !refill(d))
        return -1;
    return d->buffer[d->pos++];
}

static int read_u16(Decoder* d)
{
    const int hi = next_byte(d);
    const int lo = next_byte(d);
    return hi < 0 || lo < 0 ? -1 : (hi << 8) | lo;
}

/* A marker segment's length and its contents (without the length) into d->segment. */
static int read_segment(Decoder* d, size_t* length)
{
    const int total = read_u16(d);
    if (total < 2)
        return 0;
    size_t want = (size_t)total - 2, have = 0;
    while (have < want) {
        if (d->pos == d->end && !refill(d))
            return 0;
        size_t n = d->end - d->pos;
        if (n > want - have)
            n = want - have;
        memcpy(d->segment + have, d->buffer + d->pos, n);
        d->pos += n;
        have += n;
    }
    *length = want;
    return 1;
}

/* The next marker between segments: 0xFF (fill bytes allowed) and a code. -1 when the data
   ends there (libjpeg then sees an end of image), 0 on anything else. */
static int read_marker(Decoder* d)
{
    if (d->pending_marker) {
        const int m = d->pending_marker;
        d->pending_marker = 0;
        return m;
    }
    int c = next_byte(d);
    if (c < 0)
        return -1;
    if (c != 0xFF)
        return 0;
    do
        c = next_byte(d);
    while (c == 0xFF);
    return c < 0 ? 0 : c;
}

/* Passes over entropy-coded data up to the marker behind it: 0xFF followed by a byte that is
   neither a stuffed zero, a fill byte nor a restart marker. 0 when the file ends first. */
static int skip_entropy_data(Decoder* d)
{
    if (d->pending_marker)
        return 1;
    for (;;) {
        if (d->pos == d->end && !refill(d))
            return 0;
        const unsigned char* ff = memchr(d->buffer + d->pos, 0xFF, d->end - d->pos);
        if (!ff) {
            d->pos = d->end;
            continue;
        }
        d->pos = (size_t)(ff - d->buffer) + 1;
        int c;
        do
            c = next_byte(d);
        while (c == 0xFF);
        if (c < 0)
            return 0;
        if (c != 0 && (c < M_RST0 || c > M_RST7)) {
            d->pending_marker = c;
            return 1;
        }
    }
}

/* ---- Entropy-coded data ------------------------------------------------------------------ */

static void fill_bits(Decoder* d)
{
    while (d->bit_count <= 56 && !d->data_ended) {
        int c = next_byte(d);
        if (c == 0xFF) {
            do
                c = next_byte(d);
            while (c == 0xFF);
            if (c > 0) {
                d->pending_marker = c;
                c = -1;
            } else if (c == 0) {
                c = 0xFF;
            }
        }
        if (c < 0) {
            d->data_ended = 1;
            break;
        }
        d->bits |= (uint64_t)c << (56 - d->bit_count);
        d->bit_count += 8;
    }
}

static inline void reset_bits(Decoder* d)
{
    d->bits = 0;
    d->bit_count = 0;
    d->data_ended = 0;
}

/* n (1..16) bits, or -1 when the data has fewer. */
static inline int get_bits(Decoder* d, int n)
{
    if (d->bit_count < n) {
        fill_bits(d);
        if (d->bit_count < n)
            return -1;
    }
    const int value = (int)(d->bits >> (64 - n));
    d->bits <<= n;
    d->bit_count -= n;
    return value;
}

/* One Huffman-coded symbol, or -1 when the code is not in the table or the data ends. */
static inline int decode_symbol(Decoder* d, const HuffTable* t)
{
    if (d->bit_count < 16)
        fill_bits(d);
    int length, symbol;
    const int entry = t->look[d->bits >> (64 - LOOKAHEAD_BITS)];
    if (entry) {
        length = entry >> 8;
        symbol = entry & 0xFF;
    } else {
        const int32_t code16 = (int32_t)(d->bits >> 48);
        int32_t code = 0;
        for (length = LOOKAHEAD_BITS + 1; length <= 16; ++length) {
            code = code16 >> (16 - length);
            if (code <= t->maxcode[length])
                break;
        }
        if (length > 16)
            return -1;
        const int32_t index = code + t->valoffset[length];
        if (index < 0 || index >= t->count)
            return -1;
        symbol = t->values[index];
    }
    if (length > d->bit_count)
        return -1;
    d->bits <<= length;
    d->bit_count -= length;
    return symbol;
}

/* ---- Marker segments --------------------------------------------------------------------- */

/* The decoding table of one DHT table, and whether libjpeg would accept it for a scan. */
static void build_table(HuffTable* t, const uint8_t counts[17], int dc)
{
    uint8_t sizes[257];
    int p = 0;
    t->valid = 1;
    for (int l = 1; l <= 16; ++l)
        for (int i = 0; i < counts[l]; ++i)
            sizes[p++] = (uint8_t)l;
    sizes[p] = 0;
    uint16_t codes[256];
    int32_t code = 0;
    int si = sizes[0];
    p = 0;
    while (sizes[p]) {
        while (sizes[p] == si)
            codes[p++] = (uint16_t)code++;
        if (code >= ((int32_t)1 << si)) {   /* a code of all ones, or too many codes */
            t->valid = 0;
            return;
        }
        code <<= 1;
        ++si;
    }
    p = 0;
    for (int l = 1; l <= 16; ++l) {
        if (counts[l]) {
            t->valoffset[l] = p - (int32_t)codes[p];
            p += counts[l];
            t->maxcode[l] = codes[p - 1];
        } else {
            t->maxcode[l] = -1;
        }
    }
    t->maxcode[17] = 0xFFFFF;
    memset(t->look, 0, sizeof t->look);
    p = 0;
    for (int l = 1; l <= LOOKAHEAD_BITS; ++l) {
        for (int i = 0; i < counts[l]; ++i, ++p) {
            const int first = codes[p] << (LOOKAHEAD_BITS - l);
            for (int k = 0; k < (1 << (LOOKAHEAD_BITS - l)); ++k)
                t->look[first + k] = (uint16_t)((l << 8) | t->values[p]);
        }
    }
    if (dc) {
        for (int i = 0; i < t->count; ++i)
            if (t->values[i] > 15)
                t->valid = 0;
    }
}

static int parse_dht(Decoder* d, const unsigned char* s, size_t length)
{
    while (length > 16) {
        const int index = s[0];
        uint8_t counts[17];
        int count = 0;
        counts[0] = 0;
        for (int i = 1; i <= 16; ++i) {
            counts[i] = s[i];
            count += s[i];
        }
        s += 17;
        length -= 17;
        if (count > 256 || (size_t)count > length)
            return 0;
        if ((index & ~0x13) != 0)   /* class 0 (DC) or 1 (AC), tables 0 to 3 */
            return 0;
        HuffTable* t = (index & 0x10) ? &d->ac_tables[index & 3] : &d->dc_tables[index & 3];
        t->defined = 1;
        t->count = count;
        memset(t->values, 0, sizeof t->values);
        memcpy(t->values, s, (size_t)count);
        build_table(t, counts, !(index & 0x10));
        s += count;
        length -= (size_t)count;
    }
    return length == 0;
}

static int parse_dqt(Decoder* d, const unsigned char* s, size_t length)
{
    while (length > 0) {
        const int precision = s[0] >> 4, index = s[0] & 0x0F;
        const size_t bytes = precision ? 128 : 64;
        if (index >= 4 || precision > 1 || length < 1 + bytes)
            return 0;
        for (int i = 0; i < 64; ++i) {
            const int q = precision ? (s[1 + 2 * i] << 8) | s[2 + 2 * i] : s[1 + i];
            /* libjpeg keeps the multipliers of its integer transforms in 16 bits. */
            if (q > 32767)
                return 0;
            d->quant[index][natural_order[i]] = q;
        }
        d->quant_defined[index] = 1;
        s += 1 + bytes;
        length -= 1 + bytes;
    }
    return 1;
}

static uint32_t round_up_div(uint64_t a, uint64_t b)
{
    return (uint32_t)((a + b - 1) / b);
}

static int parse_sof(Decoder* d, const unsigned char* s, size_t length, uint64_t max_pixels)
{
    if (d->frame_seen || length < 6)
        return 0;
    d->frame_seen = 1;
    const int precision = s[0];
    d->height = (uint32_t)((s[1] << 8) | s[2]);
    d->width = (uint32_t)((s[3] << 8) | s[4]);
    d->components = s[5];
    if (precision != 8 || d->width == 0 || d->height == 0 || d->width > MAX_DIMENSION
        || d->height > MAX_DIMENSION || length != 6 + 3 * (size_t)d->components)
        return 0;
    if ((uint64_t)d->width * d->height > max_pixels)
        return 0;
    /* Greyscale or YCbCr: one or three components. */
    if (d->components != 1 && d->components != 3)
        return 0;
    d->hmax = d->vmax = 1;
    for (int i = 0; i < d->components; ++i) {
        Component* c = &d->comp[i];
        c->id = s[6 + 3 * i];
        c->h = s[7 + 3 * i] >> 4;
        c->v = s[7 + 3 * i] & 15;
        c->quant_table = s[8 + 3 * i];
        memset(c->coef_bits, -1, sizeof c->coef_bits);
        if (c->h < 1 || c->h > 4 || c->v < 1 || c->v > 4 || c->quant_table > 3)
            return 0;
        for (int j = 0; j < i; ++j)
            if (d->comp[j].id == c->id)
                return 0;
        if (c->h > d->hmax)
            d->hmax = c->h;
        if (c->v > d->vmax)
            d->vmax = c->v;
    }
    const uint32_t mcus_across = round_up_div(d->width, 8u * (uint32_t)d->hmax);
    const uint32_t mcus_down = round_up_div(d->height, 8u * (uint32_t)d->vmax);
    for (int i = 0; i < d->components; ++i) {
        Component* c = &d->comp[i];
        /* libjpeg upsamples by whole factors only. */
        if (d->hmax % c->h != 0 || d->vmax % c->v != 0)
            return 0;
        c->width_in_blocks = round_up_div((uint64_t)d->width * (uint32_t)c->h, 8u * (uint32_t)d->hmax);
        c->height_in_blocks = round_up_div((uint64_t)d->height * (uint32_t)c->v, 8u * (uint32_t)d->vmax);
        c->stride = mcus_across * (uint32_t)c->h;
        c->rows = mcus_down * (uint32_t)c->v;
        /* As libjpeg chooses it: chroma scaled up by its inverse DCT rather than upsampled,
           where the factors allow. Larger transforms than 2 x 2 are left to libjpeg. */
        c->dct_size = 1;
        while (c->dct_size < 8 && d->hmax % (c->h * c->dct_size * 2) == 0
               && d->vmax % (c->v * c->dct_size * 2) == 0)
            c->dct_size *= 2;
        if (c->dct_size > 2)
            return 0;
    }
    /* The colour space libjpeg takes for three components: YCbCr when a JFIF header says so,
       when an Adobe header says so, or when the component numbers are 1, 2, 3 or anything
       other than 'R', 'G', 'B'. RGB and the other Adobe transforms are left to libjpeg. */
    if (d->components == 3 && !d->jfif) {
        if (d->adobe && d->adobe_transform != 1)
            return 0;
        if (!d->adobe && d->comp[0].id == 'R' && d->comp[1].id == 'G' && d->comp[2].id == 'B')
            return 0;
    }
    d->frame.image_width = d->width;
    d->frame.image_height = d->height;
    d->frame.width = round_up_div(d->width, 8);
    d->frame.height = round_up_div(d->height, 8);
    d->frame.components = d->components;
    return 1;
}

static int allocate_blocks(Decoder* d)
{
    for (int i = 0; i < d->components; ++i) {
        Component* c = &d->comp[i];
        const uint64_t blocks = (uint64_t)c->stride * c->rows;
        if (blocks == 0 || blocks > SIZE_MAX / sizeof(int16_t))
            return 0;
        if (!c->dc && !(c->dc = (int16_t*)calloc((size_t)blocks, sizeof(int16_t))))
            return 0;
        if (c->dct_size == 2) {
            const size_t n = (size_t)c->width_in_blocks * c->height_in_blocks;
            c->nonzero = (uint64_t*)calloc(n, sizeof(uint64_t));
            c->ac = (int16_t*)calloc(n, KEPT_AC * sizeof(int16_t));
            if (!c->nonzero || !c->ac)
                return 0;
        }
    }
    return 1;
}

static void parse_app(Decoder* d, int marker, const unsigned char* s, size_t length)
{
    /* Only what comes before the first scan counts, as for libjpeg's header. */
    if (d->scans > 0)
        return;
    if (marker == M_APP0 && length >= 14 && memcmp(s, "JFIF", 5) == 0) {
        d->jfif = 1;
        d->frame.density_unit = s[7];
        d->frame.x_density = (uint16_t)((s[8] << 8) | s[9]);
        d->frame.y_density = (uint16_t)((s[10] << 8) | s[11]);
    } else if (marker == M_APP14 && length >= 12 && memcmp(s, "Adobe", 5) == 0) {
        d->adobe = 1;
        d->adobe_transform = s[11];
    }
}

/* ---- Scans ------------------------------------------------------------------------------- */

typedef struct Scan {
    int count;
    Component* comp[4];
    int ss, se, ah, al;
} Scan;

static int parse_sos(Decoder* d, const unsigned char* s, size_t length, Scan* scan)
{
    if (!d->frame_seen || length < 1)
        return 0;
    const int n = s[0];
    if (n < 1 || n > 4 || length != 4 + 2 * (size_t)n)
        return 0;
    scan->count = n;
    for (int i = 0; i < n; ++i) {
        const int id = s[1 + 2 * i], tables = s[2 + 2 * i];
        Component* found = NULL;
        for (int k = 0; k < d->components; ++k)
            if (d->comp[k].id == id)
                found = &d->comp[k];
        for (int j = 0; j < i; ++j)
            if (scan->comp[j] == found)
                found = NULL;
        if (!found)
            return 0;
        scan->comp[i] = found;
        found->dc_table = tables >> 4;
        found->ac_table = tables & 15;
        /* The AC table is needed, and must be usable, for a scan of AC coefficients. */
        if (s[1 + 2 * n] != 0) {
            const int ac = tables & 15;
            if (ac > 3 || !d->ac_tables[ac].defined || !d->ac_tables[ac].valid)
                return 0;
        }
    }
    scan->ss = s[1 + 2 * n];
    scan->se = s[2 + 2 * n];
    scan->ah = s[3 + 2 * n] >> 4;
    scan->al = s[3 + 2 * n] & 15;
    /* The progression libjpeg accepts without complaint. */
    if (scan->ss == 0) {
        if (scan->se != 0)
            return 0;
    } else if (scan->se < scan->ss || scan->se > 63 || n != 1) {
        return 0;
    }
    if ((scan->ah != 0 && scan->al != scan->ah - 1) || scan->al > 13)
        return 0;
    int blocks = 0;
    for (int i = 0; i < n; ++i) {
        Component* c = scan->comp[i];
        blocks += c->h * c->v;
        if (!c->latched) {
            if (!d->quant_defined[c->quant_table])
                return 0;
            memcpy(c->quant, d->quant[c->quant_table], sizeof c->quant);
            static const int used[5] = {0, 1, 3, 5, 7};
            for (int j = 0; j < 25; ++j)
                c->quant25[j] = c->quant[used[j / 5] * 8 + used[j % 5]];
            c->latched = 1;
        }
        if (scan->ss == 0 && scan->ah == 0) {
            const int t = c->dc_table;
            if (t > 3 || !d->dc_tables[t].defined || !d->dc_tables[t].valid)
                return 0;
        }
        /* Each coefficient sent once, then refined bit by bit, and AC only after DC. */
        if (scan->ss > 0 && c->coef_bits[0] < 0)
            return 0;
        for (int k = scan->ss; k <= scan->se; ++k) {
            if (scan->ah == 0 ? c->coef_bits[k] >= 0 : c->coef_bits[k] != scan->ah)
                return 0;
            c->coef_bits[k] = (int8_t)scan->al;
        }
    }
    if (n > 1 && blocks > MAX_BLOCKS_IN_MCU)
        return 0;
    return 1;
}

/* At a restart boundary: the expected restart marker, the predictors back to zero. */
static int restart(Decoder* d, int* next_restart)
{
    reset_bits(d);
    const int m = read_marker(d);
    if (m != M_RST0 + *next_restart)
        return 0;
    *next_restart = (*next_restart + 1) & 7;
    return 1;
}

static inline int dc_block(Decoder* d, const Scan* scan, Component* c, int16_t* block)
{
    if (scan->ah == 0) {
        const int s = decode_symbol(d, &d->dc_tables[c->dc_table]);
        if (s < 0)
            return 0;
        int diff = 0;
        if (s) {
            const int r = get_bits(d, s);
            if (r < 0)
                return 0;
            diff = r < (1 << (s - 1)) ? r - (1 << s) + 1 : r;
        }
        const int64_t value = (int64_t)c->last_dc + diff;
        const int64_t shifted = value * ((int64_t)1 << scan->al);
        if (shifted < INT16_MIN || shifted > INT16_MAX)
            return 0;
        c->last_dc = (int)value;
        *block = (int16_t)shifted;
    } else {
        const int bit = get_bits(d, 1);
        if (bit < 0)
            return 0;
        if (bit)
            *block = (int16_t)(*block | (1 << scan->al));
    }
    return 1;
}

/* The DC coefficients of one DC scan, first or refinement. */
static int decode_dc_scan(Decoder* d, const Scan* scan)
{
    reset_bits(d);
    for (int i = 0; i < scan->count; ++i)
        scan->comp[i]->last_dc = 0;
    const int interval = d->restart_interval;
    int to_go = interval, next_restart = 0;
    if (scan->count == 1) {
        Component* c = scan->comp[0];
        for (uint32_t by = 0; by < c->height_in_blocks; ++by) {
            int16_t* row = c->dc + (size_t)by * c->stride;
            for (uint32_t bx = 0; bx < c->width_in_blocks; ++bx) {
                if (interval) {
                    if (to_go == 0) {
                        if (!restart(d, &next_restart))
                            return 0;
                        c->last_dc = 0;
                        to_go = interval;
                    }
                    --to_go;
                }
                if (!dc_block(d, scan, c, row + bx))
                    return 0;
            }
        }
    } else {
        const uint32_t across = round_up_div(d->width, 8u * (uint32_t)d->hmax);
        const uint32_t down = round_up_div(d->height, 8u * (uint32_t)d->vmax);
        for (uint32_t my = 0; my < down; ++my) {
            for (uint32_t mx = 0; mx < across; ++mx) {
                if (interval) {
                    if (to_go == 0) {
                        if (!restart(d, &next_restart))
                            return 0;
                        for (int i = 0; i < scan->count; ++i)
                            scan->comp[i]->last_dc = 0;
                        to_go = interval;
                    }
                    --to_go;
                }
                for (int i = 0; i < scan->count; ++i) {
                    Component* c = scan->comp[i];
                    for (int yy = 0; yy < c->v; ++yy) {
                        int16_t* row = c->dc + ((size_t)my * (uint32_t)c->v + (uint32_t)yy) * c->stride
                                       + (size_t)mx * (uint32_t)c->h;
                        for (int xx = 0; xx < c->h; ++xx)
                            if (!dc_block(d, scan, c, row + xx))
                                return 0;
                    }
                }
            }
        }
    }
    return 1;
}

/* The slot of each natural position among the AC coefficients kept for the 2 x 2 transform
   (rows and columns 0, 1, 3, 5, 7), -1 for the others. */
static const int8_t kept_slot[64] = {
    -1,  0, -1,  1, -1,  2, -1,  3,  4,  5, -1,  6, -1,  7, -1,  8,
    -1, -1, -1, -1, -1, -1, -1, -1,  9, 10, -1, 11, -1, 12, -1, 13,
    -1, -1, -1, -1, -1, -1, -1, -1, 14, 15, -1, 16, -1, 17, -1, 18,
    -1, -1, -1, -1, -1, -1, -1, -1, 19, 20, -1, 21, -1, 22, -1, 23,
};

/* The zigzag positions of those 24, as bits. */
static const uint64_t kept_zigzag_mask = 0x942a05581550aa56ull;

/* Successive-approximation correction of a non-zero coefficient by the next bit. */
static inline int refine_coefficient(Decoder* d, int16_t* value, int p1)
{
    const int bit = get_bits(d, 1);
    if (bit < 0)
        return 0;
    if (bit && value && (*value & p1) == 0) {
        const int v = *value >= 0 ? *value + p1 : *value - p1;
        if (v < INT16_MIN || v > INT16_MAX)
            return 0;
        *value = (int16_t)v;
    }
    return 1;
}

/* One block of an AC scan, as libjpeg's progressive decoder reads it; eobrun carries the
   blocks left in an end-of-band run. Declines every stream libjpeg would warn about. */
static int ac_block(Decoder* d, const Scan* scan, const HuffTable* t, uint64_t* nonzero, int16_t* kept,
                    unsigned* eobrun)
{
    const int ss = scan->ss, se = scan->se, al = scan->al;
    if (scan->ah == 0) {
        if (*eobrun > 0) {
            --*eobrun;
            return 1;
        }
        for (int k = ss; k <= se; ++k) {
            const int symbol = decode_symbol(d, t);
            if (symbol < 0)
                return 0;
            const int r = symbol >> 4, size = symbol & 15;
            if (size) {
                k += r;
                const int bits = get_bits(d, size);
                if (k > se || bits < 0)
                    return 0;
                const int v = (bits < (1 << (size - 1)) ? bits - (1 << size) + 1 : bits) * (1 << al);
                if (v < INT16_MIN || v > INT16_MAX)
                    return 0;
                *nonzero |= (uint64_t)1 << k;
                const int slot = kept_slot[natural_order[k]];
                if (slot >= 0)
                    kept[slot] = (int16_t)v;
            } else if (r == 15) {
                k += 15;
            } else {
                unsigned run = 1u << r;
                if (r) {
                    const int extra = get_bits(d, r);
                    if (extra < 0)
                        return 0;
                    run += (unsigned)extra;
                }
                *eobrun = run - 1;
                break;
            }
        }
        return 1;
    }
    const int p1 = 1 << al;
    int k = ss;
    if (*eobrun == 0) {
        for (; k <= se; ++k) {
            const int symbol = decode_symbol(d, t);
            if (symbol < 0)
                return 0;
            int r = symbol >> 4, size = symbol & 15, value = 0;
            if (size) {
                const int sign = get_bits(d, 1);
                if (size != 1 || sign < 0)
                    return 0;
                value = sign ? p1 : -p1;
            } else if (r != 15) {
                *eobrun = 1u << r;
                if (r) {
                    const int extra = get_bits(d, r);
                    if (extra < 0)
                        return 0;
                    *eobrun += (unsigned)extra;
                }
                break;
            }
            /* Past the non-zero coefficients (each with its correction bit) and r zero ones. */
            for (; k <= se; ++k) {
                const int slot = kept_slot[natural_order[k]];
                if (*nonzero >> k & 1) {
                    if (!refine_coefficient(d, slot >= 0 ? &kept[slot] : NULL, p1))
                        return 0;
                } else if (--r < 0) {
                    break;
                }
            }
            if (value) {
                if (k > se)
                    return 0;
                *nonzero |= (uint64_t)1 << k;
                const int slot = kept_slot[natural_order[k]];
                if (slot >= 0)
                    kept[slot] = (int16_t)value;
            }
        }
    }
    if (*eobrun > 0) {
        /* A correction bit for each non-zero coefficient left in the band, in order. */
        if (k <= se) {
            uint64_t left = *nonzero & (~(uint64_t)0 << k) & (~(uint64_t)0 >> (63 - se));
            while (left) {
                const int at = __builtin_ctzll(left);
                left &= left - 1;
                const int slot = kept_slot[natural_order[at]];
                if (!refine_coefficient(d, slot >= 0 ? &kept[slot] : NULL, p1))
                    return 0;
            }
        }
        --*eobrun;
    }
    return 1;
}

/* An AC scan of a component whose 2 x 2 transform needs it. */
static int decode_ac_scan(Decoder* d, const Scan* scan)
{
    Component* c = scan->comp[0];
    const HuffTable* t = &d->ac_tables[c->ac_table];
    reset_bits(d);
    const int interval = d->restart_interval;
    int to_go = interval, next_restart = 0;
    unsigned eobrun = 0;
    size_t block = 0;
    for (uint32_t by = 0; by < c->height_in_blocks; ++by) {
        for (uint32_t bx = 0; bx < c->width_in_blocks; ++bx, ++block) {
            if (interval) {
                if (to_go == 0) {
                    if (!restart(d, &next_restart))
                        return 0;
                    eobrun = 0;
                    to_go = interval;
                }
                --to_go;
            }
            if (!ac_block(d, scan, t, &c->nonzero[block], &c->ac[block * KEPT_AC], &eobrun))
                return 0;
        }
    }
    return 1;
}

/* ---- The picture ------------------------------------------------------------------------- */

/* libjpeg's range limit for inverse DCT outputs (centred on 128), which wraps values far out
   of range as libjpeg's table does. */
static inline uint8_t idct_limit(int64_t x)
{
    const unsigned i = (unsigned)x & 1023u;
    if (i < 128)
        return (uint8_t)(i + 128);
    if (i < 512)
        return 255;
    if (i < 896)
        return 0;
    return (uint8_t)(i - 896);
}

static inline int64_t descale(int64_t x, int n)
{
    return (x + ((int64_t)1 << (n - 1))) >> n;
}

/* libjpeg's single-coefficient inverse DCT: the dequantised DC / 8. */
static inline uint8_t dc_sample(int dc, int quant)
{
    return idct_limit(descale((int64_t)dc * quant, 3));
}

/* The odd part of libjpeg's 2-point reduced transform, its constants with 13 fractional bits. */
static inline int64_t odd_part(int64_t z1, int64_t z3, int64_t z5, int64_t z7)
{
    return z7 * -5906 + z5 * 6967 + z3 * -10426 + z1 * 29692;
}

/* libjpeg's 2 x 2 inverse DCT (the reduced transform of its jidctred.c, 13 fractional bits
   and 2 extra in the first pass) of one block, into out[0..1] and out[stride..stride + 1]. */
static void idct_2x2(const Component* c, int dc, uint64_t nonzero, const int16_t* kept, uint8_t* out,
                     size_t stride)
{
    enum { CONST_BITS = 13, PASS1_BITS = 2 };
    if ((nonzero & kept_zigzag_mask) == 0) {
        /* Only the DC term: both passes reduce to the single-coefficient transform. */
        out[0] = out[1] = out[stride] = out[stride + 1] = dc_sample(dc, c->quant[0]);
        return;
    }
    /* The 25 coefficients in rows and columns 0, 1, 3, 5, 7 (row-major, the DC first, then the
       kept AC values in their slot order), dequantised. */
    int32_t z[25] = {0};   /* 16-bit values times 15-bit quantisers */
    z[0] = dc * c->quant25[0];
    for (uint64_t left = nonzero & kept_zigzag_mask; left; left &= left - 1) {
        const int slot = kept_slot[natural_order[__builtin_ctzll(left)]];
        z[slot + 1] = kept[slot] * c->quant25[slot + 1];
    }
    /* The first pass over those columns, the second over the two rows it leaves. */
    int64_t ws[2][5];
    for (int i = 0; i < 5; ++i) {
        const int64_t z0 = z[i], z1 = z[5 + i], z3 = z[10 + i], z5 = z[15 + i], z7 = z[20 + i];
        if (z1 == 0 && z3 == 0 && z5 == 0 && z7 == 0) {
            ws[0][i] = ws[1][i] = z0 * (1 << PASS1_BITS);
            continue;
        }
        const int64_t even = z0 * ((int64_t)1 << (CONST_BITS + 2));
        const int64_t odd = odd_part(z1, z3, z5, z7);
        ws[0][i] = (int)descale(even + odd, CONST_BITS - PASS1_BITS + 2);
        ws[1][i] = (int)descale(even - odd, CONST_BITS - PASS1_BITS + 2);
    }
    for (int r = 0; r < 2; ++r) {
        const int64_t* w = ws[r];
        uint8_t* o = out + (size_t)r * stride;
        if (w[1] == 0 && w[2] == 0 && w[3] == 0 && w[4] == 0) {
            o[0] = o[1] = idct_limit(descale(w[0], PASS1_BITS + 3));
            continue;
        }
        const int64_t even = w[0] * ((int64_t)1 << (CONST_BITS + 2));
        const int64_t odd = odd_part(w[1], w[2], w[3], w[4]);
        o[0] = idct_limit(descale(even + odd, CONST_BITS + PASS1_BITS + 3 + 2));
        o[1] = idct_limit(descale(even - odd, CONST_BITS + PASS1_BITS + 3 + 2));
    }
}

/* A component's samples at 1/8 scale, as libjpeg's inverse DCT makes them. Its AC
   coefficients are let go once they exist. */
static int make_samples(Component* c)
{
    const size_t n = (size_t)c->dct_size;
    const size_t width = c->width_in_blocks * n, height = c->height_in_blocks * n;
    if (n == 2 && !c->ac)
        return 0;
    c->samples = (uint8_t*)malloc(width * height);
    if (!c->samples)
        return 0;
    for (uint32_t by = 0; by < c->height_in_blocks; ++by) {
        const int16_t* dc = c->dc + (size_t)by * c->stride;
        uint8_t* out = c->samples + (size_t)by * n * width;
        for (uint32_t bx = 0; bx < c->width_in_blocks; ++bx) {
            if (n == 1) {
                out[bx] = dc_sample(dc[bx], c->quant[0]);
            } else {
                const size_t block = (size_t)by * c->width_in_blocks + bx;
                idct_2x2(c, dc[bx], c->nonzero[block], c->ac + block * KEPT_AC, out + 2 * (size_t)bx, width);
            }
        }
    }
    free(c->ac);
    free(c->nonzero);
    c->ac = NULL;
    c->nonzero = NULL;
    return 1;
}

static inline uint8_t clamp_sample(int v)
{
    return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v);
}

/* One component's samples along output row y, each repeated over the pixels it covers. */
static void component_row(const Decoder* d, const Component* c, uint32_t y, const uint32_t* column,
                          uint8_t* out)
{
    const size_t n = (size_t)c->dct_size, width = c->width_in_blocks * n;
    const uint64_t sy = (uint64_t)y * (uint32_t)c->v * n / (uint32_t)d->vmax;
    const uint8_t* row = c->samples + (size_t)sy * width;
    for (uint32_t x = 0; x < d->frame.width; ++x)
        out[x] = row[column[x]];
}

static int write_picture(Decoder* d)
{
    size_t stride = 0;
    const DcScanFrame* f = &d->frame;
    unsigned char* rows = d->io->bitmap(d->io->context, f, &stride);
    if (!rows)
        return DCSCAN_DECLINED;
    const uint32_t w = f->width, h = f->height;
    const int colour = d->components == 3;
    uint32_t* columns = (uint32_t*)malloc((size_t)w * (size_t)d->components * sizeof(uint32_t));
    uint8_t* samples = (uint8_t*)malloc((size_t)w * (size_t)d->components);
    if (!columns || !samples) {
        free(columns);
        free(samples);
        return DCSCAN_DECLINED;
    }
    for (int i = 0; i < d->components; ++i) {
        const Component* c = &d->comp[i];
        for (uint32_t x = 0; x < w; ++x)
            columns[(size_t)i * w + x] = (uint32_t)((uint64_t)x * (uint32_t)(c->h * c->dct_size) / (uint32_t)d->hmax);
    }
    /* libjpeg's YCbCr to RGB tables (16 fractional bits). */
    int cr_r[256], cb_b[256];
    int32_t cr_g[256], cb_g[256];
    if (colour) {
        const int32_t one_half = (int32_t)1 << 15;
#define FIX16(x) ((int32_t)((x) * 65536.0 + 0.5))
        for (int i = 0; i < 256; ++i) {
            const int32_t x = i - 128;
            cr_r[i] = (int)((FIX16(1.40200) * x + one_half) >> 16);
            cb_b[i] = (int)((FIX16(1.77200) * x + one_half) >> 16);
            cr_g[i] = -FIX16(0.71414) * x;
            cb_g[i] = -FIX16(0.34414) * x + one_half;
        }
#undef FIX16
    }
    const size_t used = (size_t)w * (colour ? 3 : 1);
    const uint32_t report_every = h / 16 + 1;
    int result = DCSCAN_DONE;
    for (uint32_t y = 0; y < h; ++y) {
        unsigned char* out = rows + (size_t)(h - 1 - y) * stride;
        for (int i = 0; i < d->components; ++i)
            component_row(d, &d->comp[i], y, columns + (size_t)i * w, samples + (size_t)i * w);
        if (colour) {
            const uint8_t *ys = samples, *cbs = samples + w, *crs = samples + 2 * (size_t)w;
            for (uint32_t x = 0; x < w; ++x) {
                const int luma = ys[x], cb = cbs[x], cr = crs[x];
                out[3 * x + 0] = clamp_sample(luma + cb_b[cb]);
                out[3 * x + 1] = clamp_sample(luma + (int)((cb_g[cb] + cr_g[cr]) >> 16));
                out[3 * x + 2] = clamp_sample(luma + cr_r[cr]);
            }
        } else {
            memcpy(out, samples, w);
        }
        memset(out + used, 0, stride - used);
        if (d->io->progress && y % report_every == 0 && d->io->progress(d->io->context, y, h) != 0) {
            result = DCSCAN_STOPPED;
            break;
        }
    }
    if (result == DCSCAN_DONE && d->io->progress && d->io->progress(d->io->context, h, h) != 0)
        result = DCSCAN_STOPPED;
    free(columns);
    free(samples);
    return result;
}

/* ---- The file ---------------------------------------------------------------------------- */

/* Reads the file up to its end of image; DCSCAN_DONE once all DC data is in. */
static int read_file(Decoder* d, uint64_t max_pixels, int max_scans)
{
    if (next_byte(d) != 0xFF || next_byte(d) != M_SOI)
        return DCSCAN_DECLINED;
    for (;;) {
        const int m = read_marker(d);
        if (d->stopped)
            return DCSCAN_STOPPED;
        if (m == M_EOI) {
            d->end_of_image = 1;
            break;
        }
        if (m < 0)
            break;
        if (m == 0 || m == M_SOI || (m >= M_RST0 && m <= M_RST7) || m < M_SOF0)
            return DCSCAN_DECLINED;
        if ((m >= M_APP0 && m <= M_APP15) || m == M_COM) {
            size_t length;
            if (!read_segment(d, &length))
                return d->stopped ? DCSCAN_STOPPED : DCSCAN_DECLINED;
            parse_app(d, m, d->segment, length);
            continue;
        }
        size_t length;
        if (m != M_SOF2 && m != M_DHT && m != M_DQT && m != M_DRI && m != M_SOS)
            return DCSCAN_DECLINED;   /* other frame types, arithmetic coding, DNL, ... */
        if (!read_segment(d, &length))
            return d->stopped ? DCSCAN_STOPPED : DCSCAN_DECLINED;
        switch (m) {
        case M_SOF2:
            if (!parse_sof(d, d->segment, length, max_pixels) || !d->io->frame(d->io->context, &d->frame))
                return DCSCAN_DECLINED;
            if (!allocate_blocks(d))
                return DCSCAN_DECLINED;
            break;
        case M_DHT:
            if (!parse_dht(d, d->segment, length))
                return DCSCAN_DECLINED;
            break;
        case M_DQT:
            if (!parse_dqt(d, d->segment, length))
                return DCSCAN_DECLINED;
            break;
        case M_DRI:
            if (length != 2)
                return DCSCAN_DECLINED;
            d->restart_interval = (d->segment[0] << 8) | d->segment[1];
            break;
        case M_SOS: {
            Scan scan;
            if (++d->scans > max_scans || !parse_sos(d, d->segment, length, &scan))
                return DCSCAN_DECLINED;
            /* AC scans only of a component whose 2 x 2 transform needs them. */
            const int decoded = scan.ss == 0 ? decode_dc_scan(d, &scan)
                                : scan.comp[0]->dct_size == 2 ? decode_ac_scan(d, &scan)
                                                              : 1;
            if (!decoded)
                return d->stopped ? DCSCAN_STOPPED : DCSCAN_DECLINED;
            /* Behind the scan's data: the next marker. */
            if (!skip_entropy_data(d))
                return d->stopped ? DCSCAN_STOPPED : DCSCAN_DECLINED;
            break;
        }
        }
    }
    if (d->stopped)
        return DCSCAN_STOPPED;
    /* A file that ends early, or whose progression stops short, is left to libjpeg: it then
       estimates the missing coefficients from the neighbouring blocks (its block smoothing). */
    if (!d->end_of_image || !d->frame_seen)
        return DCSCAN_DECLINED;
    for (int i = 0; i < d->components; ++i)
        for (int k = 0; k < 64; ++k)
            if (d->comp[i].coef_bits[k] != 0)
                return DCSCAN_DECLINED;
    return DCSCAN_DONE;
}

int dcscan_decode(const DcScanIo* io, uint64_t max_pixels, int max_scans)
{
    if (!io || !io->read || !io->frame || !io->bitmap)
        return DCSCAN_DECLINED;
    Decoder* d = (Decoder*)calloc(1, sizeof(Decoder));
    if (!d)
        return DCSCAN_DECLINED;
    d->io = io;
    int result = read_file(d, max_pixels, max_scans);
    for (int i = 0; result == DCSCAN_DONE && i < d->components; ++i)
        if (!make_samples(&d->comp[i]))
            result = DCSCAN_DECLINED;
    if (result == DCSCAN_DONE)
        result = write_picture(d);
    for (int i = 0; i < MAX_FRAME_COMPONENTS; ++i) {
        free(d->comp[i].dc);
        free(d->comp[i].nonzero);
        free(d->comp[i].ac);
        free(d->comp[i].samples);
    }
    free(d);
    return result;
}
