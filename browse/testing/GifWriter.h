#pragma once
// GIF files made in code, for the tests, the fuzzing seeds and the benchmark: one frame of colour
// indices, LZW-compressed as GIF encoders write it, with the tables, placement, transparency and
// interlacing asked for.

#include <QByteArray>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <utility>
#include <vector>

namespace giftest {

struct GifSpec {
    QSize screen;                      // the logical screen as declared
    std::vector<QRgb> globalTable;     // none when empty; otherwise 2, 4, ... 256 entries
    int backgroundIndex = 0;
    int transparentIndex = -1;         // a graphic control extension with this index when >= 0
    QRect frame;                       // the frame's descriptor
    std::vector<QRgb> localTable;      // none when empty
    bool interlaced = false;
    std::vector<unsigned char> indices;  // the frame's pixels, row after row in display order
    int minimumCodeBits = 0;           // 0: from the table's size (at least 2)
};

// The indices LZW-compressed with codes starting at minimumCodeBits + 1 bits, in sub-blocks,
// ending with the end code and the empty block.
QByteArray lzwSubBlocks(const std::vector<unsigned char>& indices, int minimumCodeBits);

QByteArray writeGif(const GifSpec& spec);

// A table of n grey-to-colour entries, different from each other.
std::vector<QRgb> palette(int n, int seed = 0);

// Colour indices of a frame: runs of a colour broken now and then, so that the codes grow and
// repeat.
std::vector<unsigned char> runs(int width, int height, int colours, unsigned seed = 1);

// Named files that reach every part of a GIF decoder (for fuzzing seeds): tables global and
// local, transparency, frame offsets, interlacing, every code width and the table's resets,
// screens larger and smaller than the frame or missing, a zero-sized frame, truncated data.
std::vector<std::pair<const char*, QByteArray>> sampleGifs();

} // namespace giftest
