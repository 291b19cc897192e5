// Pictures taken with the camera turned come out upright from every reader: the plug-in at full
// and reduced scale, the platform loader, and the decode buffer, with the upright natural size.

#include "Fixtures.h"
#include "ExifWriter.h"
#include "browse/PictureLoading.h"
#include "platform/SpiDecoderPlugin.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Where the stored top-left corner ends up in the upright picture, by what each value means.
QPoint uprightCornerOf(int orientation, QSize upright)
{
    const int r = upright.width() - 1, b = upright.height() - 1;
    switch (orientation) {
    case 2: return {r, 0};
    case 3: return {r, b};
    case 4: return {0, b};
    case 5: return {0, 0};
    case 6: return {r, 0};
    case 7: return {r, b};
    case 8: return {0, b};
    default: return {0, 0};
    }
}

bool reddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; }

TEST(Orientation, EveryReaderGivesTheUprightPictureAndSize)
{
    // 64 x 32 as stored, white with a red block at the stored top left.
    QImage stored(64, 32, QImage::Format_RGB32);
    stored.fill(Qt::white);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            stored.setPixel(x, y, qRgb(220, 20, 20));
    const QByteArray jpeg = exiftest::encodeJpeg(stored, 95);
    QTemporaryDir dir;
    platform::SpiDecoderPlugin plugin(decodetest::pluginPath());
    ASSERT_TRUE(plugin.available());

    for (int o = 1; o <= 8; ++o) {
        const QString path = dir.filePath(QStringLiteral("o%1.jpg").arg(o));
        ASSERT_TRUE(decodetest::writeFile(path, exiftest::withExif(jpeg, o)));
        const QSize upright = o >= 5 ? QSize(32, 64) : QSize(64, 32);
        struct Reader {
            const char* name;
            picture::Decoded d;
        };
        QImage buffer;
        ASSERT_TRUE(picture::LoadPictureToBuffer(path, &plugin, buffer).ok);
        const Reader readers[] = {
            {"plug-in, full", picture::decodePicture(path, &plugin, 0)},
            {"plug-in, reduced", picture::decodePicture(path, &plugin, 16)},
            {"platform loader", picture::readWithPlatformLoader(path)},
            {"platform loader, reduced", picture::readWithPlatformLoader(path, 16)},
            {"decode buffer", picture::Decoded{buffer, buffer.size(), picture::Source::Plugin, {}}},
        };
        for (const Reader& r : readers) {
            ASSERT_TRUE(r.d.ok()) << r.name << " orientation " << o;
            EXPECT_EQ(r.d.naturalSize, upright) << r.name << " orientation " << o;
            const QImage& img = r.d.image;
            EXPECT_EQ(img.width() > img.height(), upright.width() > upright.height()) << r.name << " orientation " << o;
            const QPoint corner = uprightCornerOf(o, img.size());
            // A point well inside the red block, seen from its corner.
            const QPoint inside(corner.x() == 0 ? img.width() / 16 : img.width() - 1 - img.width() / 16,
                                corner.y() == 0 ? img.height() / 16 : img.height() - 1 - img.height() / 16);
            EXPECT_TRUE(reddish(img.pixel(inside))) << r.name << " orientation " << o;
            // And the corner across from it is white.
            const QPoint across(img.width() - 1 - inside.x(), img.height() - 1 - inside.y());
            EXPECT_FALSE(reddish(img.pixel(across))) << r.name << " orientation " << o;
        }
    }
}

} // namespace
