/*
 * Lets a decode be cancelled through a flag bound to the current thread, and turns a
 * device-independent bitmap in memory into a QImage. A scope object installs the flag for its
 * lifetime, and code running on that thread polls it through the static methods without being
 * passed anything. The bitmap conversion checks the header, the colour table and the pixel size
 * against the given buffer lengths before it reads them, and answers a null image when they do not
 * fit.
 */
#include "DecoderPlugin.h"

#include "SpiInterface.h"

#include <cstdint>
#include <cstring>

#include <QList>

namespace platform {

namespace {
thread_local const std::atomic<bool>* currentStop = nullptr;
}

// Scopes may nest: each remembers the flag it replaces and puts it back at its end, so they must
// end in reverse order on the thread that made them. The flag is not owned and must outlive the
// scope.
DecodeCancelScope::DecodeCancelScope(const std::atomic<bool>* stop) : previous_(currentStop)
{
    currentStop = stop;
}

DecodeCancelScope::~DecodeCancelScope()
{
    currentStop = previous_;
}

bool DecodeCancelScope::requested()
{
    return currentStop && currentStop->load(std::memory_order_relaxed);
}

bool DecodeCancelScope::active()
{
    return currentStop != nullptr;
}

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
    // A negative height marks rows stored top down. It is widened before the sign is turned.
    const std::uint64_t height = std::uint64_t(h.biHeight < 0 ? -std::int64_t(h.biHeight) : h.biHeight);
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which gives a stride of 16
    // for 15 bytes used.
    const std::uint64_t stride = (width * std::uint64_t(depth) + 31) / 32 * 4;
    if (stride * height > bitsSize)
        return {};

    QList<QRgb> palette;
    if (depth == 8) {
        const std::uint64_t entries = h.biClrUsed == 0 ? 256 : h.biClrUsed;
        if (entries > 256 || h.biSize + entries * 4 > infoSize)
            return {};
        const auto* table = static_cast<const unsigned char*>(info) + h.biSize;
        palette.resize(256, qRgb(0, 0, 0));   // indices past the table show black
        for (std::uint64_t i = 0; i < entries; ++i)
            palette[qsizetype(i)] = qRgb(table[i * 4 + 2], table[i * 4 + 1], table[i * 4]);
    }

    // Rows are copied as they are (8 and 24 bits); Qt's own converters take it from there.
    const QImage::Format format = depth == 8    ? QImage::Format_Indexed8
                                  : depth == 24 ? QImage::Format_BGR888
                                                : QImage::Format_RGB32;
    QImage image(int(width), int(height), format);
    if (image.isNull())
        return {};
    if (depth == 8)
        image.setColorTable(palette);
    const auto* base = static_cast<const unsigned char*>(bits);
    const bool bottomUp = h.biHeight > 0;
    const std::size_t used = std::size_t(width * std::uint64_t(depth) / 8);
    for (std::uint64_t y = 0; y < height; ++y) {
        // In a bottom-up bitmap of 3 rows, output row 0 comes from stored row 2.
        const unsigned char* in = base + (bottomUp ? height - 1 - y : y) * stride;
        uchar* out = image.scanLine(int(y));
        if (depth != 32) {
            std::memcpy(out, in, used);
            continue;
        }
        auto* px = reinterpret_cast<QRgb*>(out);
        for (std::uint64_t x = 0; x < width; ++x, in += 4)
            px[x] = qRgb(in[2], in[1], in[0]);   // the fourth byte is unused
    }
    return image;
}

} // namespace platform
