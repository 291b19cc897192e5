// The slideshow's rules without a window: the fit, the stepping, the interval and the texts.

#include "slideshow/SlideshowRules.h"

#include <gtest/gtest.h>

using namespace slideshow;

namespace {

struct FitCase {
    const char* name;
    QSize picture;
    QSize area;
    bool naturalSizeWhenSmaller;
    QSize size;
    QPoint offset;
    bool natural;
};

TEST(SlideshowFit, Table)
{
    const FitCase cases[] = {
        // Enlarged until the height meets the edge; single precision makes 699 of 700.
        {"small, enlarged to the height", {100, 100}, {924, 668}, false, {668, 668}, {128, 0}, false},
        {"small, one pixel short", {100, 100}, {924, 700}, false, {699, 699}, {112, 0}, false},
        {"24 MP on a 1920 x 1080 screen", {6000, 4000}, {1820, 1080}, false, {1620, 1080}, {100, 0}, false},
        {"portrait, reduced to the height", {2000, 3000}, {1820, 1080}, false, {720, 1080}, {550, 0}, false},
        {"wide, reduced to the width", {3000, 2000}, {924, 768}, false, {924, 616}, {0, 76}, false},
        {"small, at its own size when asked", {100, 100}, {924, 668}, true, {100, 100}, {412, 284}, true},
        // The natural-size test is strict on both sides: exactly the area's width or height is scaled.
        {"exactly the area's width", {924, 300}, {924, 668}, true, {924, 300}, {0, 184}, false},
        {"exactly the area's height", {100, 668}, {924, 668}, true, {100, 668}, {412, 0}, false},
        {"larger than the area, asked for its own size", {3000, 2000}, {924, 768}, true, {924, 616}, {0, 76}, false},
        {"no area", {100, 100}, {0, 668}, false, {0, 0}, {0, 0}, false},
    };
    for (const FitCase& c : cases) {
        const Fit f = fitPicture(c.picture, c.area, c.naturalSizeWhenSmaller);
        EXPECT_EQ(f.size, c.size) << c.name;
        EXPECT_EQ(f.offset, c.offset) << c.name;
        EXPECT_EQ(f.naturalSize, c.natural) << c.name;
    }
    const Fit f = fitPicture({100, 100}, {924, 668}, false);
    EXPECT_FLOAT_EQ(f.shrinkFactor, 100.0f / 668.0f);
    EXPECT_FLOAT_EQ(f.widthRatio, 100.0f / 924.0f);
}

TEST(SlideshowFit, DecodeCoversWhatIsDrawnAndNoMore)
{
    const QSize big(6000, 4000), area(1820, 1080);
    EXPECT_EQ(decodeLongSide(big, fitPicture(big, area, false)), 1620);
    // A picture that is enlarged or drawn at its own size needs all of it.
    EXPECT_EQ(decodeLongSide({100, 100}, fitPicture({100, 100}, area, false)), 0);
    EXPECT_EQ(decodeLongSide({100, 100}, fitPicture({100, 100}, area, true)), 0);
}

TEST(SlideshowSteps, WrapAtBothEnds)
{
    struct {
        int index, count, next, previous;
    } cases[] = {
        {0, 5, 1, 4}, {2, 5, 3, 1}, {4, 5, 0, 3}, {0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nextIndex(c.index, c.count), c.next) << c.index << " of " << c.count;
        EXPECT_EQ(previousIndex(c.index, c.count), c.previous) << c.index << " of " << c.count;
    }
}

TEST(SlideshowInterval, StaysBetween500And10000InStepsOf500)
{
    EXPECT_EQ(shorterInterval(1000), 500);
    EXPECT_EQ(shorterInterval(500), 500);
    EXPECT_EQ(longerInterval(9500), 10000);
    EXPECT_EQ(longerInterval(10000), 10000);
    int ms = InitialIntervalMs;
    for (int i = 0; i < 30; ++i)
        ms = longerInterval(ms);
    EXPECT_EQ(ms, 10000);
}

TEST(SlideshowTexts, PositionTitleIntervalClock)
{
    EXPECT_EQ(positionText(2, 25), QStringLiteral("3 / 25"));
    EXPECT_EQ(positionText(0, 0), QStringLiteral("0 / 0"));
    EXPECT_EQ(windowTitle(QStringLiteral("a.jpg")), QStringLiteral("スライドショー   a.jpg"));
    EXPECT_EQ(intervalText(1000), QStringLiteral("+1000ms"));
    EXPECT_EQ(clockText(QTime(9, 5, 59)), QStringLiteral("09時05分"));
    EXPECT_EQ(clockText(QTime(23, 0)), QStringLiteral("23時00分"));
}

} // namespace

#include "slideshow/SlideLoader.h"
#include "ExifWriter.h"
#include "GifWriter.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// A picture stored portrait that the camera marked as turned is shown landscape: its read must
// cover the landscape fit, or the slide would be enlarged from too small a read.
TEST(SlideshowRead, CoversTheFitOfTheUprightPicture)
{
    QTemporaryDir dir;
    QImage stored(400, 600, QImage::Format_RGB32);
    stored.fill(Qt::darkGreen);
    const QString path = dir.filePath(QStringLiteral("turned.jpg"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(exiftest::withExif(exiftest::encodeJpeg(stored), 6));
    f.close();
    int asked = -1;
    const slideshow::Decoder decode = [&](const QString& p, int longSide) {
        asked = longSide;
        return slideshow::platformLoaderDecoder()(p, longSide);
    };
    const slideshow::Slide slide =
        slideshow::prepareSlide({0, path, QSize(300, 200), false}, decode, QImage());
    EXPECT_EQ(slide.pictureSize, QSize(600, 400));
    EXPECT_EQ(slide.fit.size, QSize(300, 200));
    EXPECT_GE(asked, 300);
    EXPECT_EQ(slide.image.size(), QSize(300, 200));
}

// A GIF is its logical screen: a small frame on a 16000 x 12000 screen is fitted as the screen,
// read for the fit's size only, and shows where the frame lies.
TEST(SlideshowRead, FitsAGifsWholeScreenFromItsFrame)
{
    QTemporaryDir dir;
    giftest::GifSpec spec;
    spec.screen = QSize(16000, 12000);
    spec.globalTable = {qRgb(0, 0, 255), qRgb(255, 0, 0)};
    spec.frame = QRect(8000, 6000, 400, 300);  // red, from the middle, on the blue background
    spec.indices.assign(std::size_t(400) * 300, 1);
    const QString path = dir.filePath(QStringLiteral("half.gif"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(giftest::writeGif(spec));
    f.close();
    int asked = -1;
    const slideshow::Decoder decode = [&](const QString& p, int longSide) {
        asked = longSide;
        return slideshow::platformLoaderDecoder()(p, longSide);
    };
    slideshow::Slide slide;
    const qint64 growth = testsupport::peakMemoryGrowth(
        [&] { slide = slideshow::prepareSlide({0, path, QSize(400, 300), false}, decode, QImage()); });
    ASSERT_FALSE(slide.readFailed);
    EXPECT_EQ(slide.pictureSize, QSize(16000, 12000));
    EXPECT_EQ(slide.fit.size, QSize(400, 300));
    EXPECT_GE(asked, 400);
    EXPECT_LT(asked, 16000);
    EXPECT_EQ(slide.image.pixel(100, 100), qRgb(0, 0, 255));
    EXPECT_EQ(slide.image.pixel(205, 153), qRgb(255, 0, 0));
    // The frame and a drawing of about the fit's size, not the screen's 732 MB.
    if (growth >= 0) {
        EXPECT_LT(growth, qint64(64) << 20);
    }
}

} // namespace
