/*
 * Writes single-frame GIF files from a GifSpec. writeGif lays out the header, tables, optional
 * transparency extension and frame descriptor, puts the rows into interlaced order if asked, and
 * hands the indices to lzwSubBlocks for compression. palette and runs produce repeatable colours
 * and pixels, which sampleGifs combines into a named set of ordinary and awkward files.
 */
#include "GifWriter.h"

#include <map>

namespace giftest {

namespace {

void le16(QByteArray& out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// The table size as GIF stores it: the smallest b for which 2 << b holds all entries. 4 entries
// give 1, 5 give 2 and 256 give 7; none or one gives 0, a table of two.
int tableBits(std::size_t entries)
{
    int bits = 0;
    while ((std::size_t(2) << bits) < entries)
        ++bits;
    return bits;
}

void appendTable(QByteArray& out, const std::vector<QRgb>& table)
{
    const std::size_t size = std::size_t(2) << tableBits(table.size());
    for (std::size_t i = 0; i < size; ++i) {
        // The declared size is a power of two, so a shorter table is filled up with black;
        // otherwise the decoder would take the bytes that follow for colours.
        const QRgb c = i < table.size() ? table[i] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
}

} // namespace

QByteArray lzwSubBlocks(const std::vector<unsigned char>& indices, int minimumCodeBits)
{
    const int clear = 1 << minimumCodeBits, end = clear + 1;
    QByteArray packed;
    quint32 bits = 0;
    int bitCount = 0;
    int codeBits = minimumCodeBits + 1;
    // Packs codes with the lowest bit first. Fewer than 8 bits are left over between calls, so
    // adding a code of at most 12 bits stays well within the 32-bit buffer.
    const auto put = [&](int code) {
        bits |= quint32(code) << bitCount;
        bitCount += codeBits;
        while (bitCount >= 8) {
            packed.append(char(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    std::map<std::pair<int, int>, int> table;
    int next = clear + 2;
    put(clear);
    // current is the code of the longest known run not yet written; -1 means that there is none,
    // as at the start. Empty input therefore gives just the clear and end codes.
    int current = -1;
    for (unsigned char index : indices) {
        // Masked so that an index too large for the code size cannot pass for the clear code, the
        // end code or a table entry.
        const int i = index & (clear - 1);
        if (current < 0) {
            current = i;
            continue;
        }
        const auto found = table.find({current, i});
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        put(current);
        // With minimumCodeBits 2 the first new code is 6 and codes are 3 bits wide. Assigning 6
        // and 7 leaves the width alone; assigning 8 makes next 9, above 1 << 3, and the following
        // code takes 4 bits.
        table[{current, i}] = next++;
        // The decoder learns each code one step later, and widens its codes when its table
        // reaches the next power of two.
        if (next > (1 << codeBits) && codeBits < 12)
            ++codeBits;
        if (next == 4096) {
            // The clear code still goes out at the old width, since the decoder narrows its codes
            // only after reading it. The pending index is kept and starts the first run of the new
            // table.
            put(clear);
            table.clear();
            next = clear + 2;
            codeBits = minimumCodeBits + 1;
        }
        current = i;
    }
    if (current >= 0)
        put(current);
    put(end);
    if (bitCount > 0)
        packed.append(char(bits & 0xFF));
    QByteArray out;
    out.append(char(minimumCodeBits));
    // Each block is preceded by its length in one byte, hence at most 255: 600 packed bytes become
    // blocks of 255, 255 and 90.
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, packed.size() - at);
        out.append(char(n));
        out.append(packed.mid(at, n));
    }
    out.append('\0');
    return out;
}

QByteArray writeGif(const GifSpec& spec)
{
    QByteArray out("GIF89a");
    le16(out, spec.screen.width());
    le16(out, spec.screen.height());
    const bool global = !spec.globalTable.empty();
    out.append(char(global ? 0x80 | 0x70 | tableBits(spec.globalTable.size()) : 0));
    out.append(char(spec.backgroundIndex));
    out.append('\0');
    if (global)
        appendTable(out, spec.globalTable);
    if (spec.transparentIndex >= 0) {
        out.append("\x21\xF9\x04\x01\x00\x00", 6);
        out.append(char(spec.transparentIndex));
        out.append('\0');
    }
    out.append(',');
    le16(out, spec.frame.x());
    le16(out, spec.frame.y());
    le16(out, spec.frame.width());
    le16(out, spec.frame.height());
    const bool local = !spec.localTable.empty();
    out.append(char((local ? 0x80 | tableBits(spec.localTable.size()) : 0) | (spec.interlaced ? 0x40 : 0)));
    if (local)
        appendTable(out, spec.localTable);
    const std::vector<QRgb>& table = local ? spec.localTable : spec.globalTable;
    // One bit more than the stored table size: 256 colours give 8. Two colours would give 1 and
    // are raised to 2, unless the spec sets its own value.
    const int bits = spec.minimumCodeBits > 0 ? spec.minimumCodeBits : std::max(2, tableBits(table.size()) + 1);
    std::vector<unsigned char> stored = spec.indices;
    const int w = spec.frame.width(), h = spec.frame.height();
    // Reordering needs exactly one index for each pixel; with any other count the row ranges could
    // run past the end, so the indices are then stored as given.
    if (spec.interlaced && std::size_t(w) * h == spec.indices.size()) {
        stored.clear();
        // Four passes by start row and step. For 21 rows: 0, 8, 16, then 4, 12, 20, then 2, 6, 10,
        // 14, 18, then the odd rows.
        for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = start; y < h; y += step)
                stored.insert(stored.end(), spec.indices.begin() + std::ptrdiff_t(y) * w,
                              spec.indices.begin() + std::ptrdiff_t(y + 1) * w);
    }
    out.append(lzwSubBlocks(stored, bits));
    out.append(';');
    return out;
}

std::vector<QRgb> palette(int n, int seed)
{
    std::vector<QRgb> p;
    // Since 37 is odd, the red values alone differ for up to 256 entries.
    for (int i = 0; i < n; ++i)
        p.push_back(qRgb((i * 37 + seed * 11) & 0xFF, (i * 91 + 40 + seed * 7) & 0xFF, (255 - i * 13 + seed) & 0xFF));
    return p;
}

std::vector<unsigned char> runs(int width, int height, int colours, unsigned seed)
{
    // A negative side counts as zero; the vector is then empty and the loop below never divides by
    // a zero width.
    std::vector<unsigned char> v(std::size_t(std::max(0, width)) * std::size_t(std::max(0, height)));
    for (std::size_t i = 0; i < v.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t x = i % std::size_t(width), y = i / std::size_t(width);
        // When the generator's value divides by 5 the pixel takes a scattered colour; otherwise
        // colours run three pixels wide and shift by one each row. With 4 colours an undisturbed
        // row 0 reads 0 0 0 1 1 1 2 2 2 3 3 3. colours must not be 0.
        v[i] = (seed >> 16) % 5 == 0 ? (seed >> 8) % unsigned(colours) : (x / 3 + y) % unsigned(colours);
    }
    return v;
}

std::vector<std::pair<const char*, QByteArray>> sampleGifs()
{
    const auto spec = [](QSize screen, QRect frame, int colours) {
        GifSpec s;
        s.screen = screen;
        s.globalTable = palette(colours);
        s.frame = frame;
        s.indices = runs(frame.width(), frame.height(), colours);
        return s;
    };
    std::vector<std::pair<const char*, QByteArray>> out;
    out.emplace_back("plain", writeGif(spec({24, 16}, {0, 0, 24, 16}, 4)));
    GifSpec s = spec({24, 21}, {0, 0, 24, 21}, 4);
    s.interlaced = true;
    out.emplace_back("interlaced", writeGif(s));
    // Assigning a fresh spec drops the settings of the sample before it, here the interlacing.
    s = spec({40, 30}, {6, 4, 20, 12}, 4);
    s.transparentIndex = 1;
    s.backgroundIndex = 2;
    out.emplace_back("transparent-offset", writeGif(s));
    s = spec({40, 30}, {6, 4, 20, 12}, 8);
    s.localTable = palette(8, 3);
    s.interlaced = true;
    out.emplace_back("local-table-interlaced", writeGif(s));
    out.emplace_back("large-screen", writeGif(spec({16000, 16000}, {300, 200, 10, 10}, 2)));
    out.emplace_back("screen-smaller", writeGif(spec({8, 6}, {0, 0, 24, 16}, 4)));
    out.emplace_back("no-screen", writeGif(spec({0, 0}, {2, 2, 12, 12}, 4)));
    out.emplace_back("codes-to-12-bits", writeGif(spec({200, 120}, {0, 0, 200, 120}, 256)));
    s = spec({16, 16}, {0, 0, 16, 16}, 2);
    s.minimumCodeBits = 1;
    out.emplace_back("one-bit-codes", writeGif(s));
    s = spec({8, 8}, {2, 0, 0, 8}, 4);
    // The spec's own indices are empty for a frame of width 0, so 64 are supplied to give the
    // decoder pixel data that has no place in the frame.
    s.indices = runs(8, 8, 4);
    out.emplace_back("zero-wide-frame", writeGif(s));
    const QByteArray whole = writeGif(spec({40, 30}, {0, 0, 40, 30}, 16));
    out.emplace_back("truncated", whole.left(whole.size() / 2));
    return out;
}

} // namespace giftest
