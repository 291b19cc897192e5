// Only the album's picture formats (JPEG, BMP, GIF) are read from a picture file, whatever Qt's
// image plug-ins could read: a file named .jpg, .bmp or .gif that holds a PNG (one whose text
// chunk declares 2 GiB among them), a TIFF, a WebP or a PPM is a read failure that costs
// nothing, through the platform loader, the page's decode and its memory estimate, the page
// pipeline and the properties window; the three formats still read whatever their name.

#include "Fixtures.h"
#include "tests/support/TestSupport.h"

#include "browse/PictureLoading.h"
#include "browse/ThumbnailPipeline.h"
#include "browse/testing/HostileThumbnails.h"
#include "platform/FileProperties.h"
#include "platform/PathText.h"
#include "platform/SpiDecoderPlugin.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace decodetest;

namespace {

QByteArray encoded(const char* format)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A little-endian TIFF header whose first directory declares 60000 x 60000.
QByteArray tiffHeader()
{
    QByteArray t("II\x2A\x00\x08\x00\x00\x00", 8);
    t += QByteArray("\x02\x00", 2);
    t += QByteArray("\x00\x01\x04\x00\x01\x00\x00\x00\x60\xEA\x00\x00", 12);   // width
    t += QByteArray("\x01\x01\x04\x00\x01\x00\x00\x00\x60\xEA\x00\x00", 12);   // height
    t += QByteArray(4, '\0');
    return t;
}

// A lossless WebP header of 16384 x 16384 and nothing behind it.
QByteArray webpHeader()
{
    return QByteArray("RIFF\x1A\x00\x00\x00WEBPVP8L\x0D\x00\x00\x00\x2F\xFF\xFF\xFF\x0F\x00\x00\x00\x00\x00\x00\x00\x00", 33);
}

// What a reader says when no handler takes the data: the file was never handed to a format's
// library. (A declared 2 GiB that the library allocates but never fills does not show in the
// peak of the resident memory; this does.)
QString noHandlerError()
{
    QByteArray bytes("data");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "kestrov-no-such-format");
    reader.setAutoDetectImageFormat(false);
    (void)reader.read();
    return reader.errorString();
}

platform::FsPath fsPath(const QString& path)
{
    return platform::FsPath(platform::pathBytesFromText(path).toStdString());
}

class PictureFormats : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        picture::configurePlatformLoader();
    }
    QString save(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    // The page's thumbnails of the files, through the pipeline with the plug-in.
    std::vector<thumbs::Thumb> page(const QStringList& paths)
    {
        thumbs::Pipeline pipeline(2);
        pipeline.setPlugin(&plugin);
        std::vector<thumbs::Job> jobs;
        for (int i = 0; i < paths.size(); ++i)
            jobs.push_back({i, paths[i], paths[i].endsWith(QLatin1String(".jpg"))});
        const std::shared_ptr<thumbs::Batch> batch = pipeline.start(jobs, 100, placeholder);
        pipeline.waitForDone();
        std::vector<thumbs::Thumb> thumbs;
        for (int i = 0; i < paths.size(); ++i) {
            EXPECT_TRUE(batch->isReady(i));
            thumbs.push_back(batch->take(i));
        }
        return thumbs;
    }
    QTemporaryDir dir;
    platform::SpiDecoderPlugin plugin{pluginPath()};
    QImage placeholder{100, 100, QImage::Format_RGB32};
};

TEST_F(PictureFormats, OtherFormatsUnderAPictureNameAreReadFailuresThatCostNothing)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } contents[] = {
        {"PNG whose text chunk declares 2 GiB", hostile::pngWithHugeTextChunk()},
        {"PNG whose compressed text chunk declares 2 GiB", hostile::pngWithHugeTextChunk("zTXt")},
        {"PNG", encoded("PNG")},
        {"PPM", encoded("PPM")},
        {"TIFF header", tiffHeader()},
        {"WebP header", webpHeader()},
    };
    QStringList paths;
    int n = 0;
    for (const auto& c : contents)
        for (const char* extension : {"jpg", "bmp", "gif"})
            paths << save(QStringLiteral("other%1.%2").arg(n++).arg(QLatin1String(extension)), c.bytes);

    std::vector<thumbs::Thumb> thumbs;
    const qint64 growth = testsupport::peakMemoryGrowth([&] {
        for (const QString& path : paths) {
            SCOPED_TRACE(path.toStdString());
            const picture::Decoded loaded = picture::readWithPlatformLoader(path, 96);
            EXPECT_FALSE(loaded.ok());
            EXPECT_EQ(loaded.error, noHandlerError());
            const picture::Decoded decoded = picture::decodePicture(path, &plugin, 96);
            EXPECT_FALSE(decoded.ok());
            EXPECT_EQ(decoded.error, noHandlerError());
            EXPECT_EQ(thumbs::estimateDecodeMemory(path, path.endsWith(QLatin1String(".jpg")), 96), 0);
            const std::optional<platform::FileProperties> properties = platform::readFileProperties(fsPath(path));
            ASSERT_TRUE(properties.has_value());
            EXPECT_FALSE(properties->pixelSize.has_value());
        }
        thumbs = page(paths);
    });
    for (std::size_t i = 0; i < thumbs.size(); ++i)
        EXPECT_FALSE(thumbs[i].ok) << paths[int(i)].toStdString();
    if (growth >= 0) {
        EXPECT_LT(growth, qint64(32) << 20);
    }
}

TEST_F(PictureFormats, TheAlbumsFormatsReadWhateverTheirName)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QSize size;
    } cases[] = {
        {"jpeg-named.bmp", encode(spec(30, 20, 3, 420)), {30, 20}},
        {"jpeg-named.gif", encode(spec(30, 20, 3, 420)), {30, 20}},
        {"bmp-named.jpg", encoded("BMP"), {20, 10}},
        {"bmp-named.gif", encoded("BMP"), {20, 10}},
        {"gif-named.jpg", hostile::gifOnScreen({10, 10}), {10, 10}},
        {"gif-named.bmp", hostile::gifOnScreen({10, 10}), {10, 10}},
    };
    QStringList paths;
    for (const auto& c : cases) {
        const QString path = save(QLatin1String(c.name), c.bytes);
        paths << path;
        SCOPED_TRACE(c.name);
        const picture::Decoded loaded = picture::readWithPlatformLoader(path);
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        EXPECT_EQ(loaded.image.size(), c.size);
        EXPECT_EQ(platform::readFileProperties(fsPath(path))->pixelSize, std::optional<QSize>(c.size));
    }
    for (const thumbs::Thumb& t : page(paths))
        EXPECT_TRUE(t.ok);
}

} // namespace
