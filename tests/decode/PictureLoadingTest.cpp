// Loading a picture into the decode buffer: the plug-in first, the platform loader when the
// plug-in is missing or fails, the error to the caller when neither reads the file; and the
// reduced decodes of the thumbnails, which keep the natural size.

#include "Fixtures.h"
#include "tests/support/TestSupport.h"

#include "browse/PictureLoading.h"
#include "platform/SpiDecoderPlugin.h"
#include "platform/fake/FakeDecoderPlugin.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <atomic>
#include <thread>

using namespace decodetest;
using picture::Source;

namespace {

// Each test gets a fresh directory and two plug-in objects of the same class, one on the real
// library and one on a path that does not exist. A test picks the road a load takes by passing one
// or the other, so the same expectations can run over both.
class PictureLoading : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // A failed write is recorded with EXPECT because ASSERT needs a function that returns void;
    // the path is returned even then, and the load that follows fails as well.
    QString save(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    QTemporaryDir dir;
    platform::SpiDecoderPlugin plugin{pluginPath()};
    platform::SpiDecoderPlugin absent{QStringLiteral("/nonexistent/ifjpeg.spi")};

    // Each file loads through the platform loader at its own size, the plug-in being absent.
    void expectLoadedByThePlatformLoader(const QStringList& paths)
    {
        // Were this plug-in available, the loads below could succeed without the platform loader
        // ever running.
        EXPECT_FALSE(absent.available());
        for (const QString& path : paths) {
            SCOPED_TRACE(path.toStdString());
            QImage buffer;
            const picture::LoadResult r = picture::LoadPictureToBuffer(path, &absent, buffer);
            // ASSERT leaves only this helper: the remaining paths are skipped, but the calling
            // test goes on after the call.
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            EXPECT_EQ(r.source, Source::PlatformLoader);
            // The expected size comes straight from the file's header. QImageReader::size() gives
            // the stored size, before any EXIF turn, so pictures passed here must not be ones
            // stored on their side.
            EXPECT_EQ(buffer.size(), QImageReader(path).size());
        }
    }
};

// Whether the picture equals TurboJPEG's RGB decode of the file.
::testing::AssertionResult equalsTurbo(const QImage& image, const QByteArray& jpeg)
{
    // The reference is decoded at the image's own size, so this cannot notice a wrong size;
    // callers compare the size first.
    const std::vector<uint8_t> ref = turboDecode(jpeg, image.width(), image.height(), TJPF_RGB);
    if (ref.empty())
        return ::testing::AssertionFailure() << "reference decode failed";
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The reference rows are packed without padding, three bytes a pixel, top row first:
            // in a picture 37 wide, pixel (2, 1) starts at byte (37 + 2) * 3 = 117.
            const uint8_t* p = &ref[(std::size_t(y) * image.width() + x) * 3];
            if (image.pixel(x, y) != qRgb(p[0], p[1], p[2]))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y;
        }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(PictureLoading, JpegGoesThroughThePluginIntoTheBuffer)
{
    // Neither width fills whole 4-byte rows in the plug-in's block: 37 colour pixels take 111
    // bytes padded to 112, 15 grey ones take 15 padded to 16. A transfer that ignored the padding
    // would shear the picture. The grey one must come out with red, green and blue equal.
    for (const JpegSpec& s : {spec(37, 21, 3, 420), spec(15, 8, 1)}) {
        const QByteArray jpeg = encode(s);
        const QString path = save(QStringLiteral("p.jpg"), jpeg);
        QImage buffer;
        const picture::LoadResult r = picture::LoadPictureToBuffer(path, &plugin, buffer);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.source, Source::Plugin);
        EXPECT_EQ(buffer.size(), QSize(s.width, s.height));
        // Top row first and red, green, blue in place after the transfer.
        EXPECT_TRUE(equalsTurbo(buffer, jpeg));
    }
}

TEST_F(PictureLoading, WithoutThePluginEveryJpegStillLoads)
{
    // One colour, one single-component and one progressive file; the upper-case suffix must not
    // matter either.
    const QStringList paths = {
        save(QStringLiteral("colour.jpg"), encode(spec(64, 40, 3, 420))),
        save(QStringLiteral("grey.JPG"), encode(spec(9, 7, 1))),
        save(QStringLiteral("progressive.jpg"), encode(spec(50, 30, 3, 444, true))),
    };
    expectLoadedByThePlatformLoader(paths);
}

TEST_F(PictureLoading, WithoutThePluginTheReferencePicturesStillLoad)
{
    REQUIRE_CORPUS(QStringLiteral("jpeg/testorig.jpg"));
    expectLoadedByThePlatformLoader({
        testsupport::corpusPath(QStringLiteral("jpeg/testorig.jpg")),
        testsupport::corpusPath(QStringLiteral("jpeg/testimgint.jpg")),
        testsupport::corpusPath(QStringLiteral("jpeg/testimgari.jpg")),
    });
}

TEST_F(PictureLoading, WhenNeitherReadsTheFileTheErrorReachesTheCaller)
{
    // The file opens like a JPEG, but the two bytes after the marker, a space and an n, declare a
    // segment of 0x206E = 8302 bytes in a file of 15.
    const QString path = save(QStringLiteral("broken.jpg"), QByteArray("\xFF\xD8\xFF\xE0 not really", 15));
    // The buffer starts as a red 4 x 4 picture so that the checks below can tell a buffer left
    // alone from one that was cleared or partly written.
    QImage buffer(4, 4, QImage::Format_RGB32);
    buffer.fill(Qt::red);
    // The first round has a plug-in that tries and fails, the second has none at all; the caller
    // must see the same outcome.
    for (const platform::DecoderPlugin* p : {static_cast<const platform::DecoderPlugin*>(&plugin),
                                             static_cast<const platform::DecoderPlugin*>(&absent)}) {
        const picture::LoadResult r = picture::LoadPictureToBuffer(path, p, buffer);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.source, Source::None);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(buffer.size(), QSize(4, 4));
        EXPECT_EQ(buffer.pixel(0, 0), qRgb(255, 0, 0));
    }
}

TEST_F(PictureLoading, APluginFailureOrUnusableBlocksFallBackToThePlatformLoader)
{
    // The file itself is sound, so whatever goes wrong below comes from the fake plug-in's answer
    // alone.
    const QString path = save(QStringLiteral("x.jpg"), encode(spec(40, 30, 3, 420)));
    using Status = platform::PluginPicture::Status;
    for (Status status : {Status::Failed, Status::BadBlocks, Status::Missing}) {
        platform::fake::FakeDecoderPlugin fake;
        // The answer carries no image, only a status, and a non-zero code for Failed alone. The
        // status is captured by value, so the stored function does not depend on the loop
        // variable.
        fake.answer = [status](const QString&, int) {
            platform::PluginPicture p;
            p.status = status;
            p.code = status == Status::Failed ? 3 : 0;
            return p;
        };
        QImage buffer;
        const picture::LoadResult r = picture::LoadPictureToBuffer(path, &fake, buffer);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.source, Source::PlatformLoader);
        EXPECT_EQ(buffer.size(), QSize(40, 30));
        // Exactly one call: the plug-in was asked first, and was not asked again after its
        // failure.
        EXPECT_EQ(fake.calls(), QStringList{path});
    }
}

TEST_F(PictureLoading, ReducedDecodesKeepTheNaturalSize)
{
    const QString path = save(QStringLiteral("big.jpg"), encode(spec(1600, 1200, 3, 420)));
    struct {
        const char* name;
        const platform::DecoderPlugin* plugin;
        Source source;
    } roads[] = {
        {"plug-in", &plugin, Source::Plugin},
        {"platform loader", &absent, Source::PlatformLoader},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        // The plug-in's smallest scale, 1/8, already gives 1600 / 8 = 200 on the long side, which
        // reaches the 150 asked for, so no larger scale is needed.
        const picture::Decoded d = picture::decodePicture(path, road.plugin, 150);
        ASSERT_TRUE(d.ok()) << d.error.toStdString();
        EXPECT_EQ(d.source, road.source);
        EXPECT_EQ(d.naturalSize, QSize(1600, 1200));
        // The size asked for is a lower bound: the decode may give more, but never less. The next
        // check makes sure that the picture was reduced at all.
        EXPECT_GE(std::max(d.image.width(), d.image.height()), 150);
        EXPECT_LT(d.image.width(), 1600);
        // The same proportions as the full picture, within the rounding of the scale.
        EXPECT_NEAR(double(d.image.width()) / d.image.height(), 1600.0 / 1200.0, 0.02);
    }
    // The plug-in's 1/8 scale: 200 x 150.
    EXPECT_EQ(picture::decodePicture(path, &plugin, 150).image.size(), QSize(200, 150));
    // A plug-in without reduced previews gives the full picture, whose size is the natural one.
    platform::fake::FakeDecoderPlugin fullOnly;
    // The fake ignores the requested size. Its pixels stay unset because only the sizes are looked
    // at.
    fullOnly.answer = [](const QString&, int) {
        platform::PluginPicture p;
        p.status = platform::PluginPicture::Status::Ok;
        p.image = QImage(1600, 1200, QImage::Format_RGB32);
        p.naturalSize = p.image.size();
        return p;
    };
    const picture::Decoded full = picture::decodePicture(path, &fullOnly, 150);
    // The oversized answer is passed on as it is; decodePicture does not shrink it to the 150
    // asked for.
    EXPECT_EQ(full.image.size(), QSize(1600, 1200));
    EXPECT_EQ(full.naturalSize, QSize(1600, 1200));
}

TEST_F(PictureLoading, DecodesRunSideBySideOnWorkerThreads)
{
    const QString path = save(QStringLiteral("t.jpg"), encode(spec(800, 400, 3, 420)));
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    // Even threads ask for 100 and odd ones for the full picture, all through one plug-in object.
    // A request leaking between threads would turn 100 x 50 into 800 x 400 or the reverse. The
    // thread number is captured by value since the loop goes on changing it.
    for (int t = 0; t < 6; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                // Each thread asks for its own size; none may see another's request.
                const int want = (t % 2 == 0) ? 100 : 0;
                const picture::Decoded d = picture::decodePicture(path, &plugin, want);
                const QSize expected = want ? QSize(100, 50) : QSize(800, 400);
                if (!d.ok() || d.image.size() != expected || d.naturalSize != QSize(800, 400))
                    ++wrong;
            }
        });
    // The workers use the path, the counter and the plug-in by reference, so they must end before
    // the test does; the counter is final only after the last join.
    for (std::thread& w : workers)
        w.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(PictureLoading, ThePlatformLoaderReadsByContentWithItsLimitSet)
{
    picture::configurePlatformLoader();
    // The limit is a static setting of QImageReader, in megabytes, and so holds for every reader
    // in the process.
    EXPECT_EQ(QImageReader::allocationLimit(), picture::PlatformLoaderAllocationLimitMB);
    // A JPEG named .gif is still read.
    const QString path = save(QStringLiteral("photo.gif"), encode(spec(30, 20, 3, 420)));
    const picture::Decoded d = picture::readWithPlatformLoader(path);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.image.size(), QSize(30, 20));
}
