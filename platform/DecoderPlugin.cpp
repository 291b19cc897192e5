#include "DecoderPlugin.h"

#include "SpiInterface.h"

#include <cstdint>
#include <cstring>

namespace platform {

QImage imageFromDib(const void* info, std::size_t infoSize, const void* bits, std::size_t bitsSize)
{
    SpiBitmapInfoHeader h;
    if (!info || !bits || infoSize < sizeof h)
        return {};
    std::memcpy(&h, info, sizeof h);
    if (h.biSize < sizeof h || h.biSize > infoSize || h.biWidth <= 0 || h.biHeight == 0
        || h.biHeight == INT32_MIN || h.biPlanes != 1 || h.biCompression != 0)
        return {};
    const int depth = h.biBitCount;
    if (depth != 8 && depth != 24 && depth != 32)
        return {};
    const std::uint64_t width = std::uint64_t(h.biWidth);
    const std::uint64_t height = std::uint64_t(h.biHeight < 0 ? -std::int64_t(h.biHeight) : h.biHeight);
    const std::uint64_t stride = (width * std::uint64_t(depth) + 31) / 32 * 4;
    if (stride * height > bitsSize)
        return {};

    QRgb palette[256] = {};
    if (depth == 8) {
        const std::uint64_t entries = h.biClrUsed == 0 ? 256 : h.biClrUsed;
        if (entries > 256 || h.biSize + entries * 4 > infoSize)
            return {};
        const auto* table = static_cast<const unsigned char*>(info) + h.biSize;
        for (std::uint64_t i = 0; i < entries; ++i)
            palette[i] = qRgb(table[i * 4 + 2], table[i * 4 + 1], table[i * 4]);
    }

    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const auto* base = static_cast<const unsigned char*>(bits);
    const bool bottomUp = h.biHeight > 0;
    for (std::uint64_t y = 0; y < height; ++y) {
        const unsigned char* in = base + (bottomUp ? height - 1 - y : y) * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        switch (depth) {
        case 8:
            for (std::uint64_t x = 0; x < width; ++x)
                out[x] = palette[in[x]];
            break;
        case 24:
            for (std::uint64_t x = 0; x < width; ++x, in += 3)
                out[x] = qRgb(in[2], in[1], in[0]);
            break;
        default:
            for (std::uint64_t x = 0; x < width; ++x, in += 4)
                out[x] = qRgb(in[2], in[1], in[0]);
            break;
        }
    }
    return image;
}

} // namespace platform
