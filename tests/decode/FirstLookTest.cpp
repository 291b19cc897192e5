// What the viewer and the slideshow show of a picture before its full decode: a progressive
// JPEG's DC picture, a baseline JPEG's cached or embedded thumbnail, nothing else.

#include "Fixtures.h"
#include "ExifWriter.h"
#include "browse/FirstLook.h"
#include "browse/ThumbnailStore.h"
#include "platform/SpiDecoderPlugin.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Red on the left half, blue on the right: where the halves land tells the picture upright.
QImage halves(QSize size)
{
    // The 32-bit format lets the loop below write each row as QRgb values; only the first width /
    // 2 pixels of a row are overwritten, the rest stay blue.
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(img.scanLine(y)), size.width() / 2, qRgb(255, 0, 0));
    return img;
}

QByteArray jpeg(const QImage& img, bool progressive)
{
    // The writer encodes straight into this array through the buffer, without a file.
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, "jpeg");
    w.setQuality(90);
    w.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(w.write(img));
    return out;
}

// The same data with its frame header marked arithmetic-coded (SOF10), which the DC-scan
// decoder declines.
QByteArray arithmeticFrame(QByteArray data)
{
    // The first FF C2 pair is taken as the progressive frame header. Only its second byte changes,
    // so all lengths and offsets in the data stay as they were.
    const qsizetype sof = data.indexOf(QByteArray("\xFF\xC2", 2));
    EXPECT_GT(sof, 0);
    data[sof + 1] = char(0xCA);
    return data;
}

// Gives each test its own temporary folder, with the plug-in under test and a thumbnail store
// whose cache lies inside that folder. Nothing cached by one test can reach another.
class FirstLookTest : public ::testing::Test {
protected:
    QString save(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    platform::SpiDecoderPlugin plugin{decodetest::pluginPath()};
    // This initialiser uses dir, which must therefore stay declared above it.
    thumbs::ThumbnailStore store{dir.filePath(QStringLiteral("cache"))};
};

} // namespace

TEST_F(FirstLookTest, ProgressivePicturesShowTheirDcPictureAndBaselineOnesTheirThumbnails)
{
    ASSERT_TRUE(plugin.available());
    // At 1/8 this gives the 300 x 200 expected of the progressive cases.
    const QImage shot = halves({2400, 1600});
    // This file carries a 160 x 107 EXIF thumbnail and also gets a 512 x 341 one in the store. The
    // differing sizes reveal which of the two was shown; the cached one is expected.
    const QString cached = save(QStringLiteral("cached.jpg"), exiftest::withExif(jpeg(shot, false), 1, jpeg(halves({160, 107}), false)));
    // The file has to be saved before this, because the stamp is taken from its path and the
    // lookup later has to match it.
    ASSERT_TRUE(store.store(thumbs::ThumbnailStore::stampOf(cached), shot.scaled(512, 341), shot.size(), 600));
    struct Case {
        const char* name;
        QString path;
        const platform::DecoderPlugin* plugin;
        QSize image;       // invalid: no first look
        // The size of the full picture as seen upright, not that of the first look: 1600 x 2400
        // for the turned picture.
        QSize natural;
        bool redOnTheLeft = true;  // else on top
    } cases[] = {
        {"progressive: 1/8 from the DC scans", save(QStringLiteral("p.jpg"), jpeg(shot, true)), &plugin, {300, 200}, {2400, 1600}},
        {"progressive, turned by the camera", save(QStringLiteral("p6.jpg"), exiftest::withExif(jpeg(shot, true), 6)), &plugin, {200, 300}, {1600, 2400}, false},
        {"progressive without the plug-in", save(QStringLiteral("p-none.jpg"), jpeg(shot, true)), nullptr, {}, {}},
        {"progressive, arithmetic-coded frame", save(QStringLiteral("p-arith.jpg"), arithmeticFrame(jpeg(shot, true))), &plugin, {}, {}},
        {"baseline with an EXIF thumbnail", save(QStringLiteral("exif.jpg"), exiftest::cameraJpeg(shot, 160)), &plugin, {160, 106}, {2400, 1600}},
        {"baseline with a cached thumbnail beside its EXIF one", cached, &plugin, {512, 341}, {2400, 1600}},
        {"baseline with neither", save(QStringLiteral("plain.jpg"), jpeg(shot, false)), &plugin, {}, {}},
        {"progressive but small", save(QStringLiteral("small.jpg"), jpeg(halves({1200, 800}), true)), &plugin, {}, {}},
        {"not a JPEG", [&] { const QString p = dir.filePath(QStringLiteral("b.bmp")); shot.save(p, "BMP"); return p; }(), &plugin, {}, {}},
    };
    for (const Case& c : cases) {
        const picture::Decoded d = picture::firstLook(c.path, c.plugin, &store);
        // A case written with {} holds a default QSize, which is invalid, and so expects no
        // picture at all.
        EXPECT_EQ(d.ok(), c.image.isValid()) << c.name;
        // Without a picture on both sides there is nothing to compare, and the pixel reads below
        // would have no image to read.
        if (!d.ok() || !c.image.isValid())
            continue;
        EXPECT_EQ(d.image.size(), c.image) << c.name;
        EXPECT_EQ(d.naturalSize, c.natural) << c.name;
        // Samples the middle of the red half, away from the blurred border between the colours:
        // (75, 100) in the 300 x 200 picture. Orientation 6 turns the left side to the top, so
        // there it is (100, 75) in 200 x 300.
        const QPoint red = c.redOnTheLeft ? QPoint(d.image.width() / 4, d.image.height() / 2)
                                          : QPoint(d.image.width() / 2, d.image.height() / 4);
        // The limits leave room for the colour shifts of JPEG compression and scaling, yet blue
        // could not pass them.
        EXPECT_GT(qRed(d.image.pixel(red)), 200) << c.name;
        EXPECT_LT(qBlue(d.image.pixel(red)), 60) << c.name;
    }
}
