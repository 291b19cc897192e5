/*
 * libFuzzer target: feeds arbitrary bytes to the plug-in's GetPreview (from memory), at a
 * preview size chosen from the input's length, and reads every byte of what it returns so
 * that the sanitizers see any block that is smaller than its header says.
 */
#include "platform/SpiInterface.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

int GetPreview(const char* buf, long len, unsigned int flag, void** pHBInfo, void** pHBm,
               SpiProgressCallback lpPrgressCallback, long lData);
int GetPictureInfo(const char* buf, long len, unsigned int flag, SpiPictureInfo* lpInfo);
int IsSupported(const char* filename, const void* head);
void SetPreviewMinLongSide(int pixels);

static int stop_after_half(int done, int total, long lData)
{
    (void)lData;
    return total > 0 && done > total / 2;
}

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    /* The full picture, sizes that 1/8 of most inputs covers (so that progressive inputs reach
       the DC-scan decoder), and larger ones. */
    static const int long_sides[6] = {0, 1, 4, 16, 64, 160};
    if (size == 0 || size > (1u << 24))
        return 0;

    unsigned char head[SPI_HEAD_BYTES];
    memset(head, 0, sizeof head);
    memcpy(head, data, size < sizeof head ? size : sizeof head);
    (void)IsSupported("fuzz.jpg", head);

    SpiPictureInfo info;
    (void)GetPictureInfo((const char*)data, (long)size, SPI_INPUT_MEMORY, &info);

    SetPreviewMinLongSide(long_sides[size % 6]);
    void* hInfo = NULL;
    void* hBits = NULL;
    /* Now and then a caller that stops half way. */
    SpiProgressCallback progress = (size % 7 == 3) ? stop_after_half : NULL;
    int result = GetPreview((const char*)data, (long)size, SPI_INPUT_MEMORY, &hInfo, &hBits, progress, 0);
    if (result == SPI_OK) {
        SpiBitmapInfoHeader h;
        memcpy(&h, hInfo, sizeof h);
        if (h.biSize != 40 || h.biWidth <= 0 || h.biHeight <= 0 || h.biPlanes != 1
            || (h.biBitCount != 8 && h.biBitCount != 24))
            abort();
        const size_t stride = (((size_t)h.biWidth * h.biBitCount + 31) / 32) * 4;
        const size_t bytes = stride * (size_t)h.biHeight;
        if (h.biSizeImage != bytes)
            abort();
        volatile unsigned sum = 0;
        const unsigned char* p = (const unsigned char*)hInfo;
        for (size_t i = 0; i < sizeof h + h.biClrUsed * 4u; ++i)
            sum += p[i];
        p = (const unsigned char*)hBits;
        for (size_t i = 0; i < bytes; ++i)
            sum += p[i];
        (void)sum;
    } else if (hInfo || hBits) {
        abort(); /* a failure must not hand out blocks */
    }
    free(hInfo);
    free(hBits);
    SetPreviewMinLongSide(0);
    return 0;
}
