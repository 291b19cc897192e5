#include "browse/Exif.h"
#include "ExifWriter.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A stored picture whose every pixel is told apart by its colour: red counts x, green y.
QImage numbered(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 40, y * 40, 0));
    return img;
}

// Where the stored pixel (sx, sy) of a w x h picture stands in the upright picture, by what the
// orientation values mean: where the stored first row and first column go.
QPoint uprightPosition(int o, int sx, int sy, int w, int h)
{
    switch (o) {
    case 2: return {w - 1 - sx, sy};          // first column on the right
    case 3: return {w - 1 - sx, h - 1 - sy};  // first row at the bottom, first column on the right
    case 4: return {sx, h - 1 - sy};          // first row at the bottom
    case 5: return {sy, sx};                  // first row on the left, first column at the top
    case 6: return {h - 1 - sy, sx};          // first row on the right, first column at the top
    case 7: return {h - 1 - sy, w - 1 - sx};  // first row on the right, first column at the bottom
    case 8: return {sy, w - 1 - sx};          // first row on the left, first column at the bottom
    default: return {sx, sy};
    }
}

TEST(ExifOrientation, EachValueTurnsThePictureUpright)
{
    const int w = 5, h = 3;
    const QImage stored = numbered(w, h);
    for (int o = 1; o <= 8; ++o) {
        const QImage up = picture::toUpright(stored, o);
        ASSERT_EQ(up.size(), picture::uprightSize(stored.size(), o)) << "orientation " << o;
        for (int sy = 0; sy < h; ++sy)
            for (int sx = 0; sx < w; ++sx) {
                const QPoint u = uprightPosition(o, sx, sy, w, h);
                EXPECT_EQ(up.pixel(u), stored.pixel(sx, sy)) << "orientation " << o << " pixel " << sx << "," << sy;
            }
    }
}

TEST(ExifOrientation, AgreesWithThePlatformReadersOwnTurn)
{
    QImage stored(24, 16, QImage::Format_RGB32);
    stored.fill(Qt::white);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            stored.setPixel(x, y, qRgb(220, 30, 30));   // a red corner at the stored top left
    const QByteArray jpeg = exiftest::encodeJpeg(stored, 95);
    for (int o = 1; o <= 8; ++o) {
        QByteArray data = exiftest::withExif(jpeg, o);
        QBuffer b(&data);
        b.open(QIODevice::ReadOnly);
        QImageReader turned(&b, "jpeg");
        turned.setAutoTransform(true);
        QBuffer plainBuffer(&data);
        plainBuffer.open(QIODevice::ReadOnly);
        QImageReader plain(&plainBuffer, "jpeg");
        plain.setAutoTransform(false);
        EXPECT_EQ(picture::toUpright(plain.read(), o).convertToFormat(QImage::Format_RGB32),
                  turned.read().convertToFormat(QImage::Format_RGB32))
            << "orientation " << o;
    }
}

TEST(ExifOrientation, IsReadFromTheFilesBlockInBothByteOrders)
{
    const QByteArray jpeg = exiftest::encodeJpeg(numbered(16, 8));
    for (bool big : {false, true})
        for (int o = 0; o <= 9; ++o) {
            QByteArray data = exiftest::withExif(jpeg, o, {}, big);
            QBuffer b(&data);
            b.open(QIODevice::ReadOnly);
            // 0 (no tag) and 9 (not a valid value) read as the picture as stored.
            EXPECT_EQ(picture::readExif(b).orientation, o >= 1 && o <= 8 ? o : 1) << o << (big ? " MM" : " II");
        }
}

TEST(ExifThumbnail, TheEmbeddedPictureIsFoundAndDecodes)
{
    const QByteArray file = exiftest::cameraJpeg(numbered(200, 100), 160, 6);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("camera.jpg"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();
    const picture::ExifInfo info = picture::readExif(path);
    EXPECT_EQ(info.orientation, 6);
    QImage thumb;
    ASSERT_TRUE(thumb.loadFromData(info.thumbnail, "JPEG"));
    EXPECT_EQ(thumb.size(), QSize(160, 80));
}

TEST(ExifThumbnail, BrokenBlocksGiveNothingAndNeverReadOutside)
{
    const QByteArray jpeg = exiftest::encodeJpeg(numbered(16, 8));
    const QByteArray good = exiftest::withExif(jpeg, 3, exiftest::encodeJpeg(numbered(8, 4)));
    // The APP1 segment starts after the start marker: its TIFF data at byte 2 + 4 + 6.
    const int tiff = 12;
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> spoil;
        int orientation;
        bool thumbnail;
    };
    auto setU32 = [](QByteArray& d, int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            d[at + i] = char(v >> (8 * i));
    };
    const Case cases[] = {
        {"intact", [](QByteArray&) {}, 3, true},
        {"IFD0 offset past the end", [&](QByteArray& d) { setU32(d, tiff + 4, 0x7FFFFFF0); }, 1, false},
        {"IFD1 pointing at itself", [&](QByteArray& d) { setU32(d, tiff + 8 + 2 + 12, 8); }, 3, false},
        {"thumbnail longer than the block", [&](QByteArray& d) { setU32(d, tiff + 26 + 2 + 12 + 8, 0x00FFFFFF); }, 3, false},
        {"thumbnail offset beyond the block", [&](QByteArray& d) { setU32(d, tiff + 26 + 2 + 8, 0x7FFFFFFF); }, 3, false},
        {"not TIFF", [&](QByteArray& d) { d[tiff] = 'X'; }, 1, false},
        {"cut short", [&](QByteArray& d) { d.truncate(tiff + 20); }, 1, false},
    };
    for (const Case& c : cases) {
        QByteArray data = good;
        c.spoil(data);
        QBuffer b(&data);
        b.open(QIODevice::ReadOnly);
        const picture::ExifInfo info = picture::readExif(b);
        EXPECT_EQ(info.orientation, c.orientation) << c.name;
        EXPECT_EQ(!info.thumbnail.isEmpty(), c.thumbnail) << c.name;
    }
    // Not a JPEG at all.
    QByteArray gif("GIF89a......");
    QBuffer b(&gif);
    b.open(QIODevice::ReadOnly);
    EXPECT_EQ(picture::readExif(b).orientation, 1);
}

} // namespace
