// The transfer of a plug-in's bitmap into a picture, including blocks that do not hold what
// their header says.

#include "platform/DecoderPlugin.h"
#include "platform/SpiInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Holds a bitmap as two separate byte blocks, header with colour table and pixels, and hands both
// to imageFromDib with their actual sizes. make() builds a consistent pair, which a test may then
// spoil by editing the header or resizing a vector, so that the header's claims and the real sizes
// part. expectPicture() checks the image that comes out of an unspoilt pair.
struct Blocks {
    std::vector<uint8_t> info;
    std::vector<uint8_t> bits;
    // The reference points into info's own storage, so it must not be kept across a resize of that
    // vector.
    SpiBitmapInfoHeader& header() { return *reinterpret_cast<SpiBitmapInfoHeader*>(info.data()); }
    QImage transfer() const
    {
        return platform::imageFromDib(info.data(), info.size(), bits.data(), bits.size());
    }
};

// A 3 x 2 bitmap: bottom row red, green, blue; top row white, black, grey.
Blocks make(int depth, bool topDown = false)
{
    Blocks b;
    // Only the 8-bit form has a colour table: six entries of 4 bytes, one for each pixel, starting
    // at byte 40.
    const int entries = depth == 8 ? 6 : 0;
    b.info.assign(sizeof(SpiBitmapInfoHeader) + std::size_t(entries) * 4, 0);
    SpiBitmapInfoHeader& h = b.header();
    h.biSize = 40;
    h.biWidth = 3;
    // A negative height marks rows stored from the top down.
    h.biHeight = topDown ? -2 : 2;
    h.biPlanes = 1;
    h.biBitCount = uint16_t(depth);
    h.biClrUsed = uint32_t(entries);
    const uint8_t colours[6][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0},        // BGR, bottom row
                                   {255, 255, 255}, {0, 0, 0}, {128, 128, 128}}; // top row
    // Rows are rounded up to whole 4-byte units: at 24 bits, (72 + 31) / 32 * 4 = 12 bytes, of
    // which 9 hold pixels; at 8 bits, 4 bytes, of which 3 do.
    const int stride = (3 * depth + 31) / 32 * 4;
    b.bits.assign(std::size_t(stride) * 2, 0xEE);   // padding deliberately not zero
    for (int i = 0; i < 6; ++i) {
        // Colours 0 to 2 belong to the bottom row, which is stored first unless the bitmap is
        // top-down. Colour 4, the black one, thus goes to stored row 1, or to row 0 when top-down.
        const int row = topDown ? 1 - i / 3 : i / 3;
        uint8_t* p = b.bits.data() + row * stride + (i % 3) * (depth / 8);
        if (depth == 8) {
            *p = uint8_t(i);
            std::memcpy(b.info.data() + 40 + i * 4, colours[i], 3);
        } else {
            // At 32 bits the fourth byte of each pixel keeps the 0xEE fill. The comparisons with
            // qRgb, whose alpha is 255, would fail if it came through as alpha.
            std::memcpy(p, colours[i], 3);
        }
    }
    return b;
}

// QImage counts rows from the top, so y = 1 is the bottom row whichever way the bitmap was stored.
void expectPicture(const QImage& image)
{
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(2, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(128, 128, 128));
}

} // namespace

TEST(DibTransfer, GoodBitmapsOfEachDepthAndOrder)
{
    for (int depth : {8, 24, 32})
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(depth);
            SCOPED_TRACE(topDown);
            expectPicture(make(depth, topDown).transfer());
        }
}

TEST(DibTransfer, BlocksThatDisagreeWithTheirHeaderAreRefused)
{
    struct {
        const char* name;
        int depth;
        void (*spoil)(Blocks&);
    } cases[] = {
        {"header too short", 24, [](Blocks& b) { b.info.resize(39); }},
        {"header size below 40", 24, [](Blocks& b) { b.header().biSize = 12; }},
        {"header size beyond the block", 24, [](Blocks& b) { b.header().biSize = 400; }},
        {"zero width", 24, [](Blocks& b) { b.header().biWidth = 0; }},
        {"negative width", 24, [](Blocks& b) { b.header().biWidth = -3; }},
        {"zero height", 24, [](Blocks& b) { b.header().biHeight = 0; }},
        {"two planes", 24, [](Blocks& b) { b.header().biPlanes = 2; }},
        {"compressed", 24, [](Blocks& b) { b.header().biCompression = 1; }},
        {"16 bits", 24, [](Blocks& b) { b.header().biBitCount = 16; }},
        {"pixel block one byte short", 24, [](Blocks& b) { b.bits.pop_back(); }},
        {"height larger than the pixels", 24, [](Blocks& b) { b.header().biHeight = 3; }},
        {"huge width", 24, [](Blocks& b) { b.header().biWidth = 0x7FFFFFFF; }},
        {"colour table beyond the block", 8, [](Blocks& b) { b.header().biClrUsed = 7; }},
        {"colour table over 256 entries", 8, [](Blocks& b) { b.header().biClrUsed = 300; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh good bitmap, so its one change is the sole reason for a
        // refusal. A height of 3, for example, asks for 36 bytes where 24 exist, and 7 colours
        // need 28 bytes of table where 24 exist.
        Blocks b = make(c.depth);
        c.spoil(b);
        EXPECT_TRUE(b.transfer().isNull());
    }
    EXPECT_TRUE(platform::imageFromDib(nullptr, 0, nullptr, 0).isNull());
}
