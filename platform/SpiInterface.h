/*
 * The call contract of a picture decoder plug-in (an ".spi" shared library), as the album and
 * its own JPEG plug-in both see it. Plain C so that a plug-in can be written in C.
 *
 * A plug-in exports these functions with C linkage:
 *
 *   GetPluginInfo(infono, buf, buflen)
 *       Copies text number infono into buf (at most buflen bytes, NUL-terminated when it fits)
 *       and returns its length, or 0 when there is no such text. 0: interface version "00IN";
 *       1: the plug-in's name; 2: the file patterns of the first format ("*.jpg;*.jpeg");
 *       3: that format's name. Further formats continue with 4/5, 6/7, ...
 *
 *   IsSupported(filename, head)
 *       Non-zero when the plug-in can read the file. head is NULL (the plug-in reads filename
 *       itself) or points to the first SPI_HEAD_BYTES bytes of the file, zero-filled past its end.
 *
 *   GetPictureInfo(buf, len, flag, info)
 *       Reads only the header and fills *info.
 *
 *   GetPicture(buf, len, flag, pHBInfo, pHBm, progress, lData)
 *   GetPreview(buf, len, flag, pHBInfo, pHBm, progress, lData)
 *       Decode the picture. GetPicture always gives the full picture; GetPreview may give a
 *       smaller one where the plug-in offers that (see SetPreviewMinLongSide).
 *
 * For all three: (flag & SPI_INPUT_MASK) == SPI_INPUT_FILE means buf is a NUL-terminated path
 * and len the offset in the file at which the picture starts (normally 0);
 * SPI_INPUT_MEMORY means buf points to the file's bytes in memory and len is their count.
 * progress may be NULL; when given it is called now and then with (done, total, lData) and a
 * non-zero return stops the decode (result SPI_ABORTED).
 *
 * On success (result SPI_OK) *pHBInfo receives a block holding a 40-byte bitmap information
 * header (SpiBitmapInfoHeader) followed by the colour table the bit depth needs, and *pHBm a
 * block holding the pixel rows, each padded to a multiple of 4 bytes, bottom row first when the
 * header's height is positive. Both blocks come from malloc; the caller owns them and releases
 * them with free. On any other result neither pointer is set.
 *
 * Optional entry point of this project's plug-ins:
 *
 *   SetPreviewMinLongSide(pixels)
 *       For the following GetPreview calls made on the calling thread: the long side the
 *       caller needs at least. The plug-in may then decode at a reduced scale as long as the
 *       result's long side still reaches pixels (or is the full picture). 0 (the initial
 *       value) asks for the full picture. A caller that finds no such entry point gets full
 *       pictures from GetPreview and needs nothing else.
 */
#ifndef KESTROV_SPI_INTERFACE_H
#define KESTROV_SPI_INTERFACE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results of the decoding entry points. */
enum {
    SPI_NOT_IMPLEMENTED = -1,
    SPI_OK = 0,
    SPI_ABORTED = 1,        /* the progress callback asked to stop */
    SPI_UNKNOWN_FORMAT = 2,
    SPI_BROKEN_DATA = 3,
    SPI_NO_MEMORY = 4,      /* also: the picture is larger than the plug-in will decode */
    SPI_MEMORY_ERROR = 5,
    SPI_READ_ERROR = 6,     /* the file is missing, unreadable or not a regular file */
    SPI_RESERVED = 7,
    SPI_INTERNAL_ERROR = 8
};

#define SPI_INPUT_MASK 7u
#define SPI_INPUT_FILE 0u
#define SPI_INPUT_MEMORY 1u
#define SPI_HEAD_BYTES 2048

/* The bitmap information header at the start of the information block (little-endian). */
#pragma pack(push, 1)
typedef struct SpiBitmapInfoHeader {
    uint32_t biSize;          /* 40 */
    int32_t biWidth;
    int32_t biHeight;         /* positive: bottom row first */
    uint16_t biPlanes;        /* 1 */
    uint16_t biBitCount;      /* 8 (with a colour table) or 24 (blue, green, red) */
    uint32_t biCompression;   /* 0: uncompressed */
    uint32_t biSizeImage;     /* bytes of the pixel block */
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;       /* entries of the colour table (0: all 2^biBitCount) */
    uint32_t biClrImportant;
} SpiBitmapInfoHeader;

/* One colour table entry. */
typedef struct SpiRgbQuad {
    uint8_t blue, green, red, reserved;
} SpiRgbQuad;

typedef struct SpiPictureInfo {
    int32_t left, top;        /* where the picture is placed; 0, 0 */
    int32_t width, height;    /* the picture's full size in pixels */
    uint16_t x_density, y_density;
    int16_t colorDepth;       /* bits per pixel of the decoded picture */
    void* hInfo;              /* text information; NULL */
} SpiPictureInfo;
#pragma pack(pop)

typedef int (*SpiProgressCallback)(int nNum, int nDenom, long lData);

typedef int (*SpiGetPluginInfoFn)(int infono, char* buf, int buflen);
typedef int (*SpiIsSupportedFn)(const char* filename, const void* head);
typedef int (*SpiGetPictureInfoFn)(const char* buf, long len, unsigned int flag, SpiPictureInfo* lpInfo);
typedef int (*SpiGetPictureFn)(const char* buf, long len, unsigned int flag, void** pHBInfo,
                               void** pHBm, SpiProgressCallback lpPrgressCallback, long lData);
typedef SpiGetPictureFn SpiGetPreviewFn;
typedef void (*SpiSetPreviewMinLongSideFn)(int pixels);

#ifdef __cplusplus
}
#endif

#endif
