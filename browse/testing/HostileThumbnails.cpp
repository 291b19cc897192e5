/*
 * Assembles image files byte by byte whose declared sizes and contents can disagree. The PNG
 * functions all build on pngChunk, which adds length and checksum; textChunk and keyChunks produce
 * text chunks that pngWithText inserts into a real picture and largePng places before its picture
 * data. The JPEG, GIF and BMP functions pair a freely chosen size in the header with a tiny amount
 * of picture data.
 */
#include "HostileThumbnails.h"

#include <QBuffer>
#include <QImageWriter>

#include <zlib.h>

namespace hostile {

namespace {

quint32 crc32(const QByteArray& data)
{
    return quint32(::crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
}

void appendU32(QByteArray& out, quint32 v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// A zlib stream (qCompress puts the length in front of it).
QByteArray deflate(const QByteArray& data, int level = 9)
{
    return qCompress(data, level).mid(4);
}

const QByteArray Signature("\x89PNG\r\n\x1a\n", 8);

QByteArray header(QSize size, int colourType)
{
    QByteArray body;
    appendU32(body, quint32(size.width()));
    appendU32(body, quint32(size.height()));
    body.append(char(8)).append(char(colourType)).append('\0').append('\0').append('\0');
    return pngChunk("IHDR", body);
}

} // namespace

QByteArray pngChunk(const QByteArray& type, const QByteArray& body)
{
    QByteArray chunk;
    appendU32(chunk, quint32(body.size()));
    chunk.append(type).append(body);
    // The checksum covers type and body but not the length.
    appendU32(chunk, crc32(type + body));
    return chunk;
}

QByteArray textChunk(TextKind kind, const QByteArray& key, const QByteArray& value, bool compressed)
{
    switch (kind) {
    case TextKind::Plain:
        return pngChunk("tEXt", key + '\0' + value);
    case TextKind::Compressed:
        return pngChunk("zTXt", key + '\0' + '\0' + deflate(value));
    case TextKind::International:
        // The fields in order: key, compression flag, compression method 0, language, an empty
        // translated key, then the value. The zero bytes end the key, the language and the
        // translated key, so a key must not contain one.
        return pngChunk("iTXt", key + '\0' + char(compressed ? 1 : 0) + '\0' + QByteArray("ja") + '\0' + '\0'
                                    + (compressed ? deflate(value) : value));
    }
    return {};
}

QByteArray pngWithText(const QImage& image, const QByteArray& textBefore, const QByteArray& textAfter)
{
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(image);
    }
    // Right after the header chunk (8 bytes of signature, 25 of IHDR), and before IEND.
    png.insert(33, textBefore);
    // An empty IEND chunk is 12 bytes: length, type and checksum of 4 each. The size is read after
    // the first insertion, so it already includes textBefore.
    png.insert(png.size() - 12, textAfter);
    return png;
}

QByteArray keyChunks(const Keys& keys, TextKind kind)
{
    QByteArray out;
    for (const auto& [key, value] : keys)
        out += textChunk(kind, key, value);
    return out;
}

QByteArray pngWithHugeTextChunk(const char* type)
{
    QByteArray png = Signature + header({128, 96}, 2);
    // Claims 2147483632 bytes, 16 short of 2 GiB, while just 11 follow the type. The value stays
    // below 2^31, the limit for a PNG chunk length, so a reader cannot reject it on that ground
    // alone.
    appendU32(png, 0x7FFFFFF0u);
    png.append(type);
    png.append("Thumb::URI", 10);
    png.append('\0');
    return png;   // 8 + 25 + 8 + 11
}

QByteArray largePng(QSize size, const Keys& keys)
{
    // 8-bit RGB: each row a filter byte and its pixels, all zero. The picture data of the last
    // size asked for is kept, so that many files of one size cost one compression.
    static QSize lastSize;
    static QByteArray lastData;
    if (size != lastSize) {
        // For 16000 x 12000 this is 12000 * 48001 = 576012000 bytes before compression. The
        // factors are widened first so that the product is not computed in int.
        const QByteArray rows(qsizetype(size.height()) * (1 + 3 * qsizetype(size.width())), '\0');
        lastData = pngChunk("IDAT", deflate(rows));
        lastSize = size;
    }
    return Signature + header(size, 2) + keyChunks(keys) + lastData + pngChunk("IEND", {});
}

QByteArray jpegDeclaring(QSize size)
{
    QImage tiny(8, 8, QImage::Format_RGB32);
    tiny.fill(Qt::gray);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(10);
        writer.write(tiny);
    }
    // The frame header: FF C0, length, precision, height, width.
    for (qsizetype i = 2; i + 8 < jpeg.size(); ++i) {
        if (uchar(jpeg[i]) == 0xFF && uchar(jpeg[i + 1]) == 0xC0) {
            // Sizes are 16-bit and big-endian: a width of 16000 (0x3E80) is stored as 3E 80.
            // Higher bits are lost, so neither side may exceed 65535.
            jpeg[i + 5] = char(size.height() >> 8);
            jpeg[i + 6] = char(size.height());
            jpeg[i + 7] = char(size.width() >> 8);
            jpeg[i + 8] = char(size.width());
            break;
        }
    }
    return jpeg;
}

namespace {

void appendLittle(QByteArray& out, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

} // namespace

QByteArray gifOnScreen(QSize screen)
{
    QByteArray g("GIF89a", 6);
    appendLittle(g, quint32(screen.width()), 2);
    appendLittle(g, quint32(screen.height()), 2);
    // The explicit lengths here and below keep the zero bytes, at which a plain string literal
    // would end.
    g.append(QByteArray("\x80\x00\x00" "\x00\x00\x00\xFF\xFF\xFF", 9));   // two colours
    g.append(QByteArray("\x2C\x00\x00\x00\x00\x0A\x00\x0A\x00\x00", 10));  // the 10 x 10 frame
    g.append(QByteArray("\x02\x02\x84\x51\x00\x3B", 6));
    return g;
}

QByteArray runLengthBmp(QSize size)
{
    // The picture data begins after the file header (14), the info header (40) and 256 palette
    // entries of 4 bytes, at 1078.
    const quint32 palette = 256 * 4, offset = 14 + 40 + palette;
    QByteArray b("BM", 2);
    // The whole file is 1080 bytes, as the run-length data is just the two-byte end mark.
    appendLittle(b, offset + 2, 4);
    appendLittle(b, 0, 4);
    appendLittle(b, offset, 4);
    for (quint32 v : {40u, quint32(size.width()), quint32(size.height())})
        appendLittle(b, v, 4);
    appendLittle(b, 1, 2);   // planes
    appendLittle(b, 8, 2);   // bits a pixel
    for (quint32 v : {1u, 2u, 2835u, 2835u, 256u, 0u})   // run-length of 8 bits, its size, resolution, colours
        appendLittle(b, v, 4);
    for (quint32 i = 0; i < 256; ++i)
        appendLittle(b, i * 0x010101u, 4);
    b.append(QByteArray("\x00\x01", 2));   // the end of the picture
    return b;
}

} // namespace hostile
