// Files that hold far more data, or make the decoder hold far more memory, than their header
// declares: a header followed by gigabytes of zeros, a GIF whose logical screen dwarfs its only
// frame, a large indexed picture. The work is bounded by what the header declares, and a stop
// ends a read that is still going.

#include "Fixtures.h"
#include "tests/support/TestSupport.h"

#include "browse/PictureLoading.h"
#include "browse/ThumbnailPipeline.h"
#include "platform/DecoderPlugin.h"
#include "platform/SpiDecoderPlugin.h"

#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace decodetest;

namespace {

// Bytes this process has read through read(2) and its kin so far, or -1 where the kernel does
// not tell.
qint64 bytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    qint64 value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

// The bytes, then zeros up to size (a sparse file: no disk is used for the zeros).
void writeWithZeros(const QString& path, const QByteArray& head, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(head), head.size());
    ASSERT_TRUE(f.resize(size));
}

// A JPEG cut right after the header of its first scan.
QByteArray jpegHeaderOnly(const QByteArray& jpeg)
{
    for (qsizetype i = 2; i + 3 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && uchar(jpeg[i + 1]) == 0xDA)
            return jpeg.left(i + 2 + ((uchar(jpeg[i + 2]) << 8) | uchar(jpeg[i + 3])));
    return {};
}

QByteArray bmpHeader(int width, int height)
{
    QByteArray b("BM", 2);
    auto le = [&b](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    le(0, 4);              // file size: not trusted
    le(0, 4);
    le(54, 4);             // pixels start here
    le(40, 4);             // information header
    le(quint32(width), 4);
    le(quint32(height), 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);              // uncompressed
    le(0, 4);
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    return b;
}

// A GIF whose logical screen is screen x screen and whose one frame is 10 x 10.
QByteArray gifWithScreen(int screen)
{
    QByteArray g("GIF89a", 6);
    g.append(char(screen & 0xFF)).append(char(screen >> 8)).append(char(screen & 0xFF)).append(char(screen >> 8));
    g.append(char(0x80)).append(char(0)).append(char(0));          // 2-entry colour table
    g.append(QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6));
    g.append(QByteArray("\x2C\x00\x00\x00\x00\x0A\x00\x0A\x00\x00", 10));  // a 10 x 10 frame
    g.append(QByteArray("\x02\x02\x84\x51\x00\x3B", 6));
    return g;
}

class HugeData : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        if (bytesRead() < 0)
            GTEST_SKIP() << "the kernel does not count this process's reads (/proc/self/io)";
    }
    QTemporaryDir dir;
    platform::SpiDecoderPlugin plugin{pluginPath()};
};

// 4 GiB of zeros behind a header: the thumbnail decode (plug-in, then the platform loader) and
// the memory estimate read no more than the header can need.
TEST_F(HugeData, AHeaderFollowedByGigabytesOfZerosIsReadOnlyAsFarAsItCanNeed)
{
    const qint64 size = qint64(4) << 30;
    const QByteArray jpegHead = jpegHeaderOnly(encode(spec(64, 48, 3, 420)));
    const QByteArray progressiveHead = jpegHeaderOnly(encode(spec(64, 48, 3, 420, true)));
    ASSERT_FALSE(jpegHead.isEmpty());
    const struct {
        const char* name;
        QByteArray head;
    } cases[] = {
        {"zeros.jpg", jpegHead},
        {"zeros-named.bmp", jpegHead},
        {"zeros-named.gif", jpegHead},
        {"progressive.jpg", progressiveHead},
        {"start-marker-only.jpg", QByteArray("\xFF\xD8", 2)},
        {"zeros.bmp", bmpHeader(64, 48)},
        {"zeros.gif", gifWithScreen(64).left(13 + 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeWithZeros(path, c.head, size);
        const qint64 before = bytesRead();
        const picture::Decoded d = picture::decodePicture(path, path.endsWith(QLatin1String(".jpg")) ? &plugin : nullptr, 96);
        thumbs::estimateDecodeMemory(path, path.endsWith(QLatin1String(".jpg")));
        const qint64 read = bytesRead() - before;
        EXPECT_LT(read, qint64(256) << 20) << "read " << read << " bytes";
        QFile::remove(path);
    }
}

// A stop ends a read that is still going: a header that can need hundreds of megabytes, behind
// which there is nothing but zeros, reads next to nothing once its page has been stopped.
TEST_F(HugeData, AStopEndsAReadThatIsStillGoing)
{
    const QString path = dir.filePath(QStringLiteral("claims.jpg"));
    writeWithZeros(path, withClaimedSize(jpegHeaderOnly(encode(spec(64, 48, 3, 420, true))), 8000, 6000),
                   qint64(2) << 30);
    std::atomic<bool> stop{true};
    const platform::DecodeCancelScope scope(&stop);
    const qint64 before = bytesRead();
    const picture::Decoded d = picture::decodePicture(path, &plugin, 96);
    const qint64 read = bytesRead() - before;
    EXPECT_FALSE(d.ok());
    EXPECT_LT(read, qint64(32) << 20) << "read " << read << " bytes";
}

// A 47-byte GIF whose logical screen is 16000 x 16000 makes Qt's reader allocate the whole
// screen: the estimate and the size check go by the screen, not by the 10 x 10 frame.
TEST_F(HugeData, AGifIsEstimatedAndCappedByItsLogicalScreen)
{
    const QString big = dir.filePath(QStringLiteral("screen.gif"));
    ASSERT_TRUE(writeFile(big, gifWithScreen(16000)));
    EXPECT_GE(thumbs::estimateDecodeMemory(big, false), qint64(16000) * 16000 * 4);
    // A screen beyond the allocation limit is refused before anything is allocated.
    const QString huge = dir.filePath(QStringLiteral("huge.gif"));
    ASSERT_TRUE(writeFile(huge, gifWithScreen(30000)));
    EXPECT_FALSE(picture::readWithPlatformLoader(huge, 96).ok());
    // An ordinary one still reads.
    const QString small = dir.filePath(QStringLiteral("small.gif"));
    ASSERT_TRUE(writeFile(small, gifWithScreen(10)));
    EXPECT_TRUE(picture::readWithPlatformLoader(small, 96).ok());
}

// The memory a decode reserved stays reserved until its thumbnail exists: the next decode that
// needs the whole budget starts only after the fit of the one before.
TEST(HugeDataPipeline, TheReservationLastsUntilTheThumbnailExists)
{
    thumbs::Pipeline pipeline(2);
    pipeline.setMemoryBudget(100);
    pipeline.setMemoryEstimate([](const QString&, bool, int) { return qint64(100); });
    std::shared_ptr<thumbs::Batch> batch;
    QSemaphore ready;
    std::atomic<int> started{0};
    std::atomic<bool> otherFittedFirst{true};
    pipeline.setDecoder([&](const QString& path, bool, int) {
        ready.acquire();  // until the batch is known to the decoders
        ready.release();
        if (started.fetch_add(1) == 1) {
            const int other = path == QLatin1String("a.bmp") ? 1 : 0;
            otherFittedFirst = batch->isReady(other);
        }
        // A large indexed picture, whose fit takes a while.
        QImage big(6000, 6000, QImage::Format_Indexed8);
        big.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        big.fill(1);
        return thumbs::Decoded{big, big.size(), true};
    });
    batch = pipeline.start({{0, QStringLiteral("a.bmp"), false}, {1, QStringLiteral("b.bmp"), false}}, 100, QImage());
    ready.release();
    pipeline.waitForDone();
    EXPECT_EQ(started.load(), 2);
    EXPECT_TRUE(otherFittedFirst.load());
    ASSERT_TRUE(batch->isReady(0));
    EXPECT_EQ(batch->take(0).image.size(), QSize(96, 96));
}

// A large indexed picture is reduced in its own format before it becomes 32-bit; the thumbnail
// looks as the direct conversion's does.
TEST(HugeDataPipeline, AReducedIndexedPictureLooksLikeTheDirectFit)
{
    QImage indexed(3000, 2000, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200), qRgb(240, 240, 240)});
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x)
            indexed.setPixel(x, y, uint((x / 250 + y / 250) % 4));
    const thumbs::Thumb t = thumbs::Pipeline::fitIntoCell({indexed, indexed.size(), true}, 100, QImage());
    const QImage direct = indexed.convertToFormat(QImage::Format_RGB32)
                              .scaled(t.image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ASSERT_EQ(t.image.size(), QSize(96, 64));
    qint64 difference = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x)
            difference += std::abs(qGray(direct.pixel(x, y)) - qGray(t.image.pixel(x, y)));
    EXPECT_LT(difference / (direct.width() * direct.height()), 6);
}

} // namespace
