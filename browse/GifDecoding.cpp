#include "GifDecoding.h"

#include "PictureScaling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace picture {

namespace {

// What the platform loader gives a colour index beyond the colour table.
constexpr QRgb OutsideTheTable = 0x00FFFFFF;
// Code widths of GIF data never exceed 12 bits.
constexpr int MaxCodeBits = 12;
constexpr int MaxCodes = 1 << MaxCodeBits;

// Reads a device in chunks, never past its end.
class Bytes {
public:
    explicit Bytes(QIODevice& device) : device_(device) {}

    // The next byte, or -1 at the end of the data (or a failed read).
    int get()
    {
        if (pos_ == buffer_.size()) {
            buffer_ = device_.read(64 * 1024);
            pos_ = 0;
            if (buffer_.isEmpty())
                return -1;
        }
        return static_cast<unsigned char>(buffer_[pos_++]);
    }

    // Fills out with count bytes; false when the data ends first.
    bool read(unsigned char* out, int count)
    {
        for (int i = 0; i < count; ++i) {
            const int c = get();
            if (c < 0)
                return false;
            out[i] = static_cast<unsigned char>(c);
        }
        return true;
    }

    // Skips a chain of sub-blocks up to its empty block; false when the data ends first.
    bool skipSubBlocks()
    {
        for (;;) {
            const int size = get();
            if (size < 0)
                return false;
            if (size == 0)
                return true;
            for (int i = 0; i < size; ++i)
                if (get() < 0)
                    return false;
        }
    }

private:
    QIODevice& device_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
};

int le16(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}

// A colour table as the platform loader keeps it: the declared entries and one more, outside
// the table, for an index just past it.
struct ColourTable {
    bool present = false;
    int entries = 0;
    std::array<QRgb, 257> colours{};
};

bool readTable(Bytes& in, int sizeBits, ColourTable& table)
{
    table.present = true;
    table.entries = 2 << (sizeBits & 7);
    for (int i = 0; i < table.entries; ++i) {
        unsigned char rgb[3];
        if (!in.read(rgb, 3))
            return false;
        table.colours[std::size_t(i)] = qRgb(rgb[0], rgb[1], rgb[2]);
    }
    table.colours[std::size_t(table.entries)] = OutsideTheTable;
    return true;
}

// Everything read up to the first frame's pixel data.
struct Header {
    GifLayout layout;
    QRect declared;            // the frame as its descriptor places it, before clipping
    bool interlaced = false;
    int transparentIndex = -1;
    int backgroundIndex = -1;  // only with a global colour table
    ColourTable global, local;
    int minimumCodeBits = 0;

    const ColourTable& table() const { return local.present ? local : global; }

    // The colour of an index as the platform loader gives it.
    QRgb colour(int index) const
    {
        const ColourTable& t = table();
        if (index > t.entries)
            return OutsideTheTable;
        const QRgb c = t.present ? t.colours[std::size_t(index)] : 0;
        return index == transparentIndex ? (c & 0x00FFFFFF) : c;
    }

    // A frame smaller than the screen, or placed off its corner, lies on the transparent
    // colour, else on the background colour; a frame covering the screen on nothing.
    QRgb background() const
    {
        const QSize s = layout.screen;
        const bool covers = declared.x() == 0 && declared.y() == 0 && declared.width() >= s.width()
            && declared.height() >= s.height();
        if (covers)
            return 0;
        if (transparentIndex >= 0)
            return colour(transparentIndex);
        return backgroundIndex >= 0 ? colour(backgroundIndex) : 0;
    }
};

GifLayout failed(GifLayout layout, const char* why)
{
    layout.error = QString::fromLatin1(why);
    return layout;
}

Header readHeader(Bytes& in)
{
    Header h;
    unsigned char head[13];
    if (!in.read(head, 13) || (std::memcmp(head, "GIF87a", 6) != 0 && std::memcmp(head, "GIF89a", 6) != 0)) {
        h.layout = failed(h.layout, "not GIF data");
        return h;
    }
    h.layout.isGif = true;
    int screenWidth = le16(head + 6), screenHeight = le16(head + 8);
    if (head[10] & 0x80) {
        h.backgroundIndex = head[11];
        if (!readTable(in, head[10], h.global)) {
            h.layout = failed(h.layout, "the colour table ends early");
            return h;
        }
    } else {
        h.global.entries = 2 << (head[10] & 7);
    }
    for (;;) {
        const int introducer = in.get();
        if (introducer == ',')
            break;
        if (introducer != '!') {
            h.layout = failed(h.layout, "no frame");
            return h;
        }
        const int label = in.get();
        if (label < 0) {
            h.layout = failed(h.layout, "no frame");
            return h;
        }
        // The graphic control and application extensions begin with a block of their own,
        // taken whatever its size, before their chain of sub-blocks.
        if (label == 0xF9 || label == 0xFF) {
            const int size = in.get();
            unsigned char block[255] = {};
            if (size < 0 || !in.read(block, size)) {
                h.layout = failed(h.layout, "no frame");
                return h;
            }
            if (label == 0xF9)
                h.transparentIndex = (block[0] & 1) ? block[3] : -1;
        }
        if (!in.skipSubBlocks()) {
            h.layout = failed(h.layout, "no frame");
            return h;
        }
    }
    unsigned char d[9];
    if (!in.read(d, 9)) {
        h.layout = failed(h.layout, "the frame's descriptor ends early");
        return h;
    }
    const int left = le16(d), top = le16(d + 2), width = le16(d + 4), height = le16(d + 6);
    // As the platform loader does: a screen more than ten times a small frame is not believed,
    // and a missing one is the frame's extent.
    if (screenWidth / 10 > std::max(width, 16384))
        screenWidth = -1;
    if (screenHeight / 10 > std::max(height, 16384))
        screenHeight = -1;
    if (screenWidth <= 0)
        screenWidth = left + width;
    if (screenHeight <= 0)
        screenHeight = top + height;
    h.layout.screen = QSize(screenWidth, screenHeight);
    h.declared = QRect(left, top, width, height);
    h.layout.frame = h.declared.intersected(QRect(QPoint(0, 0), h.layout.screen));
    h.layout.transparent = h.transparentIndex >= 0;
    h.interlaced = d[8] & 0x40;
    if (h.layout.screen.isEmpty()) {
        h.layout = failed(h.layout, "an empty picture");
        return h;
    }
    if (qint64(h.layout.frame.width()) * h.layout.frame.height() > MaxGifFramePixels) {
        h.layout = failed(h.layout, "a frame larger than allowed");
        return h;
    }
    if ((d[8] & 0x80) && !readTable(in, d[8], h.local)) {
        h.layout = failed(h.layout, "the colour table ends early");
        return h;
    }
    h.minimumCodeBits = in.get();
    if (h.minimumCodeBits < 0 || h.minimumCodeBits > MaxCodeBits) {
        h.layout = failed(h.layout, "no pixel data");
        return h;
    }
    return h;
}

// Where the decoded pixels go: row after row of the frame, in the interlaced order when the
// frame is interlaced, only within the frame's rectangle on the screen.
class PixelPlacer {
public:
    PixelPlacer(const Header& h, QImage& pixels)
        : h_(h), pixels_(pixels), width_(h.declared.width()), rows_(h.declared.height()),
          visibleWidth_(pixels.width()), visibleRows_(pixels.height())
    {
        pass_ = h.interlaced ? 1 : 0;
        startRow();
    }

    bool full() const { return row_ < 0; }

    void put(int index)
    {
        if (row_ < 0)
            return;
        if (line_ && x_ < visibleWidth_)
            line_[x_] = h_.colour(index);
        if (++x_ >= width_)
            nextRow();
    }

private:
    void startRow()
    {
        x_ = 0;
        if (width_ <= 0 || rows_ <= 0) {
            row_ = -1;
            line_ = nullptr;
            return;
        }
        line_ = row_ < visibleRows_ ? reinterpret_cast<QRgb*>(pixels_.scanLine(row_)) : nullptr;
    }

    void nextRow()
    {
        if (pass_ == 0) {
            row_ = row_ + 1 < rows_ ? row_ + 1 : -1;
        } else {
            // The first three passes are shown spread over the rows below until those arrive,
            // as the platform loader shows them, unless the frame is transparent.
            static constexpr int Step[] = {0, 8, 8, 4, 2};
            static constexpr int Spread[] = {0, 7, 3, 1, 0};
            static constexpr int Start[] = {0, 0, 4, 2, 1};
            if (h_.transparentIndex < 0 && line_) {
                const int last = std::min(row_ + Spread[pass_], visibleRows_ - 1);
                for (int r = row_ + 1; r <= last; ++r)
                    std::memcpy(pixels_.scanLine(r), line_, std::size_t(visibleWidth_) * sizeof(QRgb));
            }
            row_ += Step[pass_];
            while (row_ >= rows_ && pass_ < 4) {
                ++pass_;
                row_ = Start[pass_];
            }
            if (row_ >= rows_)
                row_ = -1;
        }
        startRow();
    }

    const Header& h_;
    QImage& pixels_;
    const int width_, rows_, visibleWidth_, visibleRows_;
    int pass_ = 0;
    int row_ = 0;
    int x_ = 0;
    QRgb* line_ = nullptr;
};

// The frame's codes: variable-width LZW codes packed into sub-blocks. Returns whether any byte of
// pixel data was read. Decoding ends at the end code, a damaged code or the end of the data.
bool decodeCodes(Bytes& in, const Header& h, PixelPlacer& out)
{
    const int clearCode = 1 << h.minimumCodeBits;
    const int endCode = clearCode + 1;
    // Per code, the code it extends and its last index; and the indices of one code, last first.
    std::array<quint16, MaxCodes> prefix{};
    std::array<quint8, MaxCodes> suffix{};
    std::array<quint8, 2 * MaxCodes> stack{};
    for (int i = 0; i < std::min(clearCode, MaxCodes); ++i)
        suffix[std::size_t(i)] = quint8(i);

    int codeBits = h.minimumCodeBits + 1;
    int nextCode = clearCode + 2;
    int widerAt = 2 * clearCode;
    bool first = true;
    int previous = 0, firstIndex = 0;
    quint32 bits = 0;
    int bitCount = 0;
    bool ended = false;
    bool anyData = false;

    for (;;) {
        const int size = in.get();
        if (size <= 0)
            return anyData;
        for (int b = 0; b < size; ++b) {
            const int byte = in.get();
            if (byte < 0)
                return anyData;
            anyData = true;
            if (ended)
                continue;
            bits |= quint32(byte) << bitCount;
            bitCount += 8;
            while (bitCount >= codeBits && !ended) {
                int code = int(bits & ((1u << codeBits) - 1));
                bits >>= codeBits;
                bitCount -= codeBits;
                if (code == clearCode) {
                    codeBits = h.minimumCodeBits + 1;
                    nextCode = clearCode + 2;
                    widerAt = 2 * clearCode;
                    first = true;
                    continue;
                }
                if (code == endCode) {
                    ended = true;
                    break;
                }
                if (first) {
                    previous = firstIndex = code;
                    out.put(code & 0xFF);
                    first = false;
                    continue;
                }
                const int read = code;
                std::size_t depth = 0;
                if (code >= nextCode) {
                    // A code not yet in the table is the previous string and its own first index.
                    stack[depth++] = quint8(firstIndex);
                    code = previous;
                }
                while (code >= clearCode + 2) {
                    if (code >= nextCode || code == prefix[std::size_t(code)] || depth >= stack.size() - 1) {
                        ended = true;  // a damaged stream
                        break;
                    }
                    stack[depth++] = suffix[std::size_t(code)];
                    code = prefix[std::size_t(code)];
                }
                if (ended)
                    break;
                firstIndex = suffix[std::size_t(code)];
                stack[depth++] = quint8(firstIndex);
                if (nextCode < MaxCodes) {
                    prefix[std::size_t(nextCode)] = quint16(previous);
                    suffix[std::size_t(nextCode)] = quint8(firstIndex);
                    ++nextCode;
                    if (nextCode >= widerAt && widerAt < MaxCodes) {
                        widerAt *= 2;
                        ++codeBits;
                    }
                }
                previous = read;
                while (depth > 0)
                    out.put(stack[--depth]);
            }
        }
    }
}

} // namespace

GifLayout readGifLayout(QIODevice& device)
{
    if (!device.seek(0))
        return failed({}, "cannot read the data");
    Bytes in(device);
    return readHeader(in).layout;
}

GifFrame decodeGifFrame(QIODevice& device)
{
    GifFrame f;
    if (!device.seek(0)) {
        f.layout = failed({}, "cannot read the data");
        return f;
    }
    Bytes in(device);
    const Header h = readHeader(in);
    f.layout = h.layout;
    if (!h.layout.ok())
        return f;
    f.background = h.background();
    if (!f.layout.frame.isEmpty()) {
        f.pixels = QImage(f.layout.frame.size(), h.layout.transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (f.pixels.isNull()) {
            f.layout = failed(f.layout, "out of memory");
            return f;
        }
        f.pixels.fill(f.background);
    }
    PixelPlacer out(h, f.pixels);
    if (!decodeCodes(in, h, out))
        f.layout = failed(f.layout, "no pixel data");
    if (!f.layout.ok())
        f.pixels = QImage();
    return f;
}

QSize gifDrawingSize(const GifLayout& layout, int minLongSide)
{
    const QSize screen = layout.screen;
    // The frame covering the screen is the picture itself; a screen of no more pixels than a fit
    // reads whole is drawn whole, so that the fit is the same as of the platform loader's picture.
    const bool whole = layout.frame == QRect(QPoint(0, 0), screen);
    if (minLongSide <= 0 || whole || qint64(screen.width()) * screen.height() <= LargePicturePixels)
        return screen;
    // Four times the long side asked for, as much as a smooth fit looks at, within 2048 pixels.
    const int wanted = std::max(minLongSide, std::min(4 * minLongSide, 2048));
    const int longSide = std::max(screen.width(), screen.height());
    if (longSide <= wanted)
        return screen;
    const double k = double(wanted) / longSide;
    return QSize(std::clamp(int(std::ceil(screen.width() * k)), 1, screen.width()),
                 std::clamp(int(std::ceil(screen.height() * k)), 1, screen.height()));
}

QImage drawGif(const GifFrame& frame, QSize size)
{
    const GifLayout& l = frame.layout;
    if (!frame.ok() || size.isEmpty())
        return {};
    const QRect whole(QPoint(0, 0), l.screen);
    if (size == l.screen && l.frame == whole)
        return frame.pixels;
    QImage drawing(size, l.transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (drawing.isNull())
        return {};
    if (size == l.screen) {
        drawing.fill(frame.background);
        for (int y = 0; y < (l.frame.isEmpty() ? 0 : l.frame.height()); ++y)
            std::memcpy(reinterpret_cast<QRgb*>(drawing.scanLine(l.frame.y() + y)) + l.frame.x(),
                        frame.pixels.constScanLine(y), std::size_t(l.frame.width()) * sizeof(QRgb));
        return drawing;
    }
    // Smaller (a screen larger than a fit reads whole): each pixel of the drawing is the screen's
    // pixel at its centre, as the fit's fast reduction of the whole screen would take it, so that
    // the colours are the file's own, a transparent pixel's without its colour as there.
    const bool transparent = l.transparent;
    const auto seen = [transparent](QRgb p) { return transparent && qAlpha(p) == 0 ? 0 : p; };
    const QRgb background = seen(frame.background);
    std::vector<int> column(std::size_t(size.width()));
    for (int x = 0; x < size.width(); ++x)
        column[std::size_t(x)] = int((qint64(2 * x + 1) * l.screen.width()) / (2 * qint64(size.width()))) - l.frame.x();
    for (int y = 0; y < size.height(); ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(drawing.scanLine(y));
        const int row = int((qint64(2 * y + 1) * l.screen.height()) / (2 * qint64(size.height()))) - l.frame.y();
        if (l.frame.isEmpty() || row < 0 || row >= l.frame.height()) {
            std::fill(out, out + size.width(), background);
            continue;
        }
        const QRgb* in = reinterpret_cast<const QRgb*>(frame.pixels.constScanLine(row));
        for (int x = 0; x < size.width(); ++x) {
            const int c = column[std::size_t(x)];
            out[x] = c >= 0 && c < l.frame.width() ? seen(in[c]) : background;
        }
    }
    return drawing;
}

qint64 gifDecodeBytes(const GifLayout& layout, int minLongSide)
{
    if (!layout.ok())
        return 0;
    const QSize drawn = gifDrawingSize(layout, minLongSide);
    const qint64 frame = qint64(layout.frame.width()) * layout.frame.height() * 4;
    // A frame covering the screen, drawn whole, is the drawing itself.
    const bool itself = drawn == layout.screen && layout.frame == QRect(QPoint(0, 0), layout.screen);
    const qint64 drawing = itself ? 0 : qint64(drawn.width()) * drawn.height() * 4;
    return frame + drawing + (qint64(64) << 10);
}

} // namespace picture
