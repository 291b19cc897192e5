// Pages that draw from caches: the cells drawn lately, the desktop's thumbnail cache, the
// thumbnails cameras embed, and the next page decoded ahead; never a stale picture.

#include "browse/CacheInvalidation.h"
#include "browse/CellCache.h"
#include "browse/PageModel.h"
#include "browse/ThumbnailPipeline.h"
#include "browse/ThumbnailStore.h"
#include "ExifWriter.h"
#include "HostileThumbnails.h"
#include "platform/PathText.h"
#include "platform/ShellFileOperation.h"
#include "platform/Trash.h"
#include "platform/fake/ScriptedDialogs.h"
#include "rename/Plan.h"
#include "rename/Runner.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

using thumbs::Pipeline;

// A camera file drawn into a cell of side cell: whether the picture had to be decoded (its
// thumbnail would not do) and the size of the cell's picture.
struct CameraCase {
    const char* name;
    QByteArray file;
    int cell;
    bool decoded;
    QSize cellSize;
    // Whether the thumbnail is judged on its frame header alone; one of another shape is judged
    // on its bars, once decoded.
    bool judgedOnHeader = true;
};

class PageCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        store_ = std::make_shared<thumbs::ThumbnailStore>(dir_.filePath(QStringLiteral("cache/thumbnails")));
        placeholder_ = QImage(100, 100, QImage::Format_RGB32);
        placeholder_.fill(Qt::yellow);
    }
    // A pipeline as the program sets it up, counting the pictures it decodes.
    std::unique_ptr<Pipeline> pipeline(std::shared_ptr<thumbs::ThumbnailStore> store = {}, bool withMemory = true)
    {
        auto p = std::make_unique<Pipeline>(4);
        thumbs::Caches c;
        if (withMemory)
            c.cells = std::make_shared<thumbs::CellCache>(400);
        c.store = store ? store : store_;
        c.embeddedThumbnails = true;
        p->setCaches(c);
        p->setDecoder([this](const QString& path, bool, int side) {
            ++decodes_;
            return thumbs::decodeWithImageReader(path, side);
        });
        return p;
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QImage picture(QSize size, QColor colour)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        return img;
    }
    // Draws a page of the files and returns its cells.
    std::vector<thumbs::Thumb> page(Pipeline& p, const QStringList& paths, int cell = 100)
    {
        std::vector<thumbs::Job> jobs;
        for (int i = 0; i < paths.size(); ++i)
            jobs.push_back({i, paths[i], true});
        auto batch = p.start(jobs, cell, placeholder_);
        std::vector<thumbs::Thumb> out;
        for (int i = 0; i < paths.size(); ++i) {
            EXPECT_TRUE(batch->waitFor(i, {}));
            out.push_back(batch->take(i));
        }
        return out;
    }

    // One file drawn into a cell by a new pipeline with a cache of its own, counting in decoded
    // whether the picture itself had to be decoded.
    thumbs::Thumb drawnAlone(const QByteArray& file, int cell, int& decoded, QString* written = nullptr)
    {
        const int n = alone_++;
        const QString path = write(QStringLiteral("alone%1.jpg").arg(n), file);
        if (written)
            *written = path;
        const int before = decodes_;
        auto store = std::make_shared<thumbs::ThumbnailStore>(dir_.filePath(QStringLiteral("alone-cache%1").arg(n)));
        const thumbs::Thumb t = page(*pipeline(store, false), {path}, cell)[0];
        decoded = decodes_ - before;
        return t;
    }

    QTemporaryDir dir_;
    int alone_ = 0;
    std::shared_ptr<thumbs::ThumbnailStore> store_;
    QImage placeholder_;
    std::atomic<int> decodes_{0};
};

TEST_F(PageCache, APageSeenBeforeDrawsWithoutDecodingAndAsADecodeWould)
{
    QStringList paths;
    for (int i = 0; i < 3; ++i)
        paths << write(QStringLiteral("p%1.jpg").arg(i), exiftest::encodeJpeg(picture({600, 400}, QColor::fromHsv(i * 100, 200, 200))));
    auto first = pipeline();
    const std::vector<thumbs::Thumb> decoded = page(*first, paths);
    EXPECT_EQ(decodes_, 3);
    // Going back to the page: from memory.
    page(*first, paths);
    EXPECT_EQ(decodes_, 3);
    // Another run of the program: from the desktop's cache, the same cells.
    auto second = pipeline();
    const std::vector<thumbs::Thumb> cached = page(*second, paths);
    EXPECT_EQ(decodes_, 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(cached[std::size_t(i)].ok);
        EXPECT_EQ(cached[std::size_t(i)].image.size(), decoded[std::size_t(i)].image.size());
        const QRgb a = cached[std::size_t(i)].image.pixel(40, 30), b = decoded[std::size_t(i)].image.pixel(40, 30);
        EXPECT_NEAR(qRed(a), qRed(b), 6);
        EXPECT_NEAR(qGreen(a), qGreen(b), 6);
        EXPECT_NEAR(qBlue(a), qBlue(b), 6);
    }
    // Another cell size is fitted anew from the desktop's cache, not taken from memory...
    EXPECT_EQ(page(*second, paths, 120)[0].image.size(), page::fit(600, 400, 120));
    EXPECT_EQ(decodes_, 3);
    // ...as long as a thumbnail covers it.
    EXPECT_EQ(page(*second, paths, 200)[0].image.size(), page::fit(600, 400, 200));
    EXPECT_EQ(decodes_, 6);
}

TEST_F(PageCache, AReplacedFileIsDecodedAgainAndTheCacheUpdated)
{
    const QString path = write(QStringLiteral("a.jpg"), exiftest::encodeJpeg(picture({600, 400}, Qt::blue)));
    auto p = pipeline();
    page(*p, {path});
    write(QStringLiteral("a.jpg"), exiftest::encodeJpeg(picture({400, 600}, Qt::red)));
    const qint64 later = ::time(nullptr) + 10;
    struct utimbuf t{later, later};
    ASSERT_EQ(::utime(platform::pathBytesFromText(path).constData(), &t), 0);
    const thumbs::Thumb after = page(*p, {path})[0];
    EXPECT_EQ(decodes_, 2);
    EXPECT_EQ(after.image.size(), page::fit(400, 600, 100));
    EXPECT_GT(qRed(after.image.pixel(30, 50)), 200);
    // A new run finds the new picture in the desktop's cache.
    auto again = pipeline();
    EXPECT_EQ(page(*again, {path})[0].image.size(), page::fit(400, 600, 100));
    EXPECT_EQ(decodes_, 2);
}

// A GIF whose logical screen is larger than its one frame: the picture is the whole screen, so
// its cell and its cached thumbnails are of the screen's shape, and the next visit needs no decode.
TEST_F(PageCache, AGifIsCachedAsItsWholeScreen)
{
    QByteArray gif("GIF89a");
    // 4000 x 3000, 2 colours: a screen this large is not what Qt's reader tells as the size.
    gif.append(QByteArray("\xA0\x0F\xB8\x0B\x80\x00\x00", 7));
    gif.append(QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6));
    gif.append(QByteArray("\x21\xF9\x04\x01\x00\x00\x00\x00", 8));   // colour 0 transparent
    gif.append(QByteArray("\x2C\x00\x00\x00\x00\x0A\x00\x0A\x00\x00", 10));   // a 10 x 10 frame
    gif.append(QByteArray("\x02\x02\x84\x51\x00\x3B", 6));
    const QString path = write(QStringLiteral("screen.gif"), gif);
    auto first = pipeline();
    const thumbs::Thumb decoded = page(*first, {path})[0];
    EXPECT_EQ(decodes_, 1);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.image.size(), page::fit(4000, 3000, 100));
    auto again = pipeline();
    const thumbs::Thumb cached = page(*again, {path})[0];
    EXPECT_EQ(decodes_, 1);
    EXPECT_EQ(cached.image.size(), decoded.image.size());
}

TEST_F(PageCache, ABrokenFileIsNotDecodedOnEveryVisitUntilItChanges)
{
    const QString path = write(QStringLiteral("broken.jpg"), QByteArray("\xFF\xD8\xFF\xE0 cut short", 16));
    auto p = pipeline();
    EXPECT_FALSE(page(*p, {path})[0].ok);
    auto again = pipeline();
    const thumbs::Thumb second = page(*again, {path})[0];
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.image.pixel(10, 10), QColor(Qt::yellow).rgb());   // the placeholder
    EXPECT_EQ(decodes_, 1);
    // Mended: tried again.
    write(QStringLiteral("broken.jpg"), exiftest::encodeJpeg(picture({300, 200}, Qt::green)));
    const qint64 later = ::time(nullptr) + 10;
    struct utimbuf t{later, later};
    ASSERT_EQ(::utime(platform::pathBytesFromText(path).constData(), &t), 0);
    EXPECT_TRUE(page(*again, {path})[0].ok);
    EXPECT_EQ(decodes_, 2);
}

TEST_F(PageCache, CameraThumbnailsStandInForThePictureOnlyWhenTheyFit)
{
    const QImage shot = picture({600, 400}, QColor(40, 160, 60));
    const QImage letterBoxed = [] {
        QImage t(160, 120, QImage::Format_RGB32);   // 4:3 around a 3:2 picture
        t.fill(Qt::black);
        return t;
    }();
    const CameraCase cases[] = {
        {"covers the cell, same shape", exiftest::cameraJpeg(shot, 160), 100, false, page::fit(600, 400, 100)},
        {"turned by the camera", exiftest::cameraJpeg(shot, 160, 6), 100, false, page::fit(400, 600, 100)},
        {"smaller than the cell", exiftest::cameraJpeg(shot, 160), 200, true, page::fit(600, 400, 200)},
        {"letter-boxed", exiftest::withExif(exiftest::encodeJpeg(shot), 1, exiftest::encodeJpeg(letterBoxed)), 100, true, page::fit(600, 400, 100), false},
        // A few bytes whose frame claims more than a thumbnail is: the picture is decoded instead
        // of a flat grey field of that size.
        {"claims more than the picture", exiftest::withExif(exiftest::encodeJpeg(shot), 1, hostile::jpegDeclaring({3000, 2000})), 100, true, page::fit(600, 400, 100)},
        {"claims more than a thumbnail", exiftest::withExif(exiftest::encodeJpeg(picture({1500, 1000}, QColor(40, 160, 60))), 1, hostile::jpegDeclaring({1200, 800})), 100, true, page::fit(1500, 1000, 100)},
    };
    for (const CameraCase& c : cases) {
        int decoded = 0;
        QString path;
        const thumbs::Thumb t = drawnAlone(c.file, c.cell, decoded, &path);
        EXPECT_EQ(decoded, c.decoded ? 1 : 0) << c.name;
        ASSERT_TRUE(t.ok) << c.name;
        EXPECT_EQ(t.image.size(), c.cellSize) << c.name;
        EXPECT_NEAR(qGreen(t.image.pixel(t.image.width() / 2, t.image.height() / 2)), 160, 12) << c.name;
        // A thumbnail that stands in is reserved for before it is decoded; one that cannot is
        // turned away on its frame header, before anything is reserved or decoded, unless only
        // its decoded bars can tell.
        qint64 reserved = 0;
        const bool used = thumbs::embeddedThumbnail(path, c.cell - 4, [&reserved](qint64 bytes) { reserved += bytes; }).has_value();
        EXPECT_EQ(used, !c.decoded) << c.name;
        if (used)
            EXPECT_GE(reserved, qint64(160) * 107 * 4) << c.name;
        else if (c.judgedOnHeader)
            EXPECT_EQ(reserved, 0) << c.name;
    }
}

// Cameras that store a 4:3 thumbnail for a 3:2 picture fill the rest with black bars: the bars
// are cut off when they are what the shapes' difference makes, and the thumbnail is passed over
// otherwise.
TEST_F(PageCache, BoxedCameraThumbnailsAreCutToThePictureWhenTheBarsAreBlackAndOfTheRightWidth)
{
    // A bright picture, so that the compression's ringing at the bars' edges is at its worst.
    const QColor green(60, 230, 90);
    // The thumbnail of frame: the picture's colour between bars of before and after lines
    // (rows when across is true, else columns), each of barColour, every spotEvery-th pixel white.
    const auto boxed = [&](QSize frame, bool across, int before, int after, QColor barColour, int spotEvery = 0) {
        QImage t(frame, QImage::Format_RGB32);
        t.fill(green);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const int line = across ? y : x, length = across ? frame.height() : frame.width();
                if (line < before || line >= length - after)
                    t.setPixel(x, y, spotEvery && (x + y) % spotEvery == 0 ? qRgb(255, 255, 255) : barColour.rgb());
            }
        return exiftest::encodeJpeg(t, 85);
    };
    const auto camera = [&](QSize pictureSize, const QByteArray& thumb, int orientation = 1) {
        return exiftest::withExif(exiftest::encodeJpeg(picture(pictureSize, green)), orientation, thumb);
    };
    const CameraCase cases[] = {
        {"letter-boxed 3:2 in 4:3", camera({600, 400}, boxed({160, 120}, true, 7, 6, Qt::black)), 100, false, page::fit(600, 400, 100)},
        {"letter-boxed, turned by the camera", camera({600, 400}, boxed({160, 120}, true, 7, 6, Qt::black), 6), 100, false, page::fit(400, 600, 100)},
        {"pillar-boxed 1:1 in 4:3", camera({600, 600}, boxed({160, 120}, false, 20, 20, Qt::black)), 100, false, page::fit(600, 600, 100)},
        {"bars dark grey", camera({600, 400}, boxed({160, 120}, true, 7, 6, QColor(90, 90, 90))), 100, true, page::fit(600, 400, 100)},
        {"bars with white spots", camera({600, 400}, boxed({160, 120}, true, 7, 6, Qt::black, 23)), 100, true, page::fit(600, 400, 100)},
        {"bars too narrow", camera({600, 400}, boxed({160, 120}, true, 3, 3, Qt::black)), 100, true, page::fit(600, 400, 100)},
        {"bars too wide", camera({600, 400}, boxed({160, 120}, true, 12, 12, Qt::black)), 100, true, page::fit(600, 400, 100)},
        {"too small for the cell once cut", camera({600, 600}, boxed({160, 120}, false, 20, 20, Qt::black)), 130, true, page::fit(600, 600, 130)},
    };
    for (const CameraCase& c : cases) {
        int decoded = 0;
        const thumbs::Thumb t = drawnAlone(c.file, c.cell, decoded);
        EXPECT_EQ(decoded, c.decoded ? 1 : 0) << c.name;
        ASSERT_TRUE(t.ok) << c.name;
        ASSERT_EQ(t.image.size(), c.cellSize) << c.name;
        // No bar is left at any edge of the cell.
        for (const QPoint at : {QPoint(t.image.width() / 2, 0), QPoint(t.image.width() / 2, t.image.height() - 1),
                                QPoint(0, t.image.height() / 2), QPoint(t.image.width() - 1, t.image.height() / 2)})
            EXPECT_NEAR(qGreen(t.image.pixel(at)), 230, 40) << c.name << " at " << at.x() << "," << at.y();
    }
}

// What other programs (or an attacker) leave in the cache folders under a picture's cache name
// is read as the pictures are: a FIFO is not waited on, a device is not read, a file that is no
// sound thumbnail is passed over, and the cell shows the picture itself.
TEST_F(PageCache, WhatIsPlantedUnderAPicturesCacheNameNeverHoldsUpThePage)
{
    const QImage shot = picture({600, 400}, Qt::blue);
    const auto keysOf = [](const thumbs::FileStamp& s) {
        return hostile::Keys{{"Thumb::URI", s.uri}, {"Thumb::MTime", QByteArray::number(s.mtime)}};
    };
    struct Case {
        const char* name;
        const char* folder;
        std::function<void(const QByteArray& at, const thumbs::FileStamp&)> plant;
    };
    const auto fifo = [](const QByteArray& at, const thumbs::FileStamp&) { ASSERT_EQ(::mkfifo(at.constData(), 0600), 0); };
    const auto zeros = [](const QByteArray& at, const thumbs::FileStamp&) { ASSERT_EQ(::symlink("/dev/zero", at.constData()), 0); };
    const auto file = [](QByteArray bytes) {
        return [bytes](const QByteArray& at, const thumbs::FileStamp&) {
            QFile f(QString::fromLocal8Bit(at));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
    };
    const Case cases[] = {
        {"FIFO", "normal", fifo},
        {"FIFO", "large", fifo},
        {"FIFO", "fail/kestrov-album", fifo},
        {"link to /dev/zero", "normal", zeros},
        {"link to /dev/zero", "large", zeros},
        {"link to /dev/zero", "fail/kestrov-album", zeros},
        {"text chunk declaring 2 GiB", "normal", file(hostile::pngWithHugeTextChunk())},
        {"right keys, larger than its folder", "normal",
         [&](const QByteArray& at, const thumbs::FileStamp& s) { file(hostile::largePng({129, 86}, keysOf(s)))(at, s); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString what = QStringLiteral("%1 in %2").arg(QLatin1String(c.name), QLatin1String(c.folder));
        const QString root = dir_.filePath(QStringLiteral("planted%1/thumbnails").arg(n));
        const QString path = write(QStringLiteral("planted%1.jpg").arg(n++), exiftest::encodeJpeg(shot));
        const thumbs::FileStamp stamp = thumbs::ThumbnailStore::stampOf(path);
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(c.folder));
        const QByteArray at = platform::pathBytesFromText(root + QLatin1Char('/') + QLatin1String(c.folder) + QLatin1Char('/')
                                                          + thumbs::ThumbnailStore::fileNameFor(stamp.uri));
        c.plant(at, stamp);
        auto p = pipeline(std::make_shared<thumbs::ThumbnailStore>(root), false);
        auto batch = p->start({{0, path, true}}, 100, placeholder_);
        QElapsedTimer clock;
        clock.start();
        const bool arrived = batch->waitFor(0, [&] { return clock.elapsed() > 10000; });
        if (!arrived) {
            // A worker held in open(): opening the other end lets it go, so that the test ends.
            const int fd = ::open(at.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        ASSERT_TRUE(arrived) << what.toStdString() << ": the page did not finish";
        const thumbs::Thumb t = batch->take(0);
        ASSERT_TRUE(t.ok) << what.toStdString();
        EXPECT_EQ(t.image.size(), page::fit(600, 400, 100)) << what.toStdString();
        EXPECT_GT(qBlue(t.image.pixel(40, 30)), 200) << what.toStdString();
    }
}

TEST_F(PageCache, AnUnwritableCacheLeavesPagesDrawingQuietly)
{
    write(QStringLiteral("file"), "x");
    auto blocked = std::make_shared<thumbs::ThumbnailStore>(dir_.filePath(QStringLiteral("file/thumbnails")));
    const QString path = write(QStringLiteral("a.jpg"), exiftest::encodeJpeg(picture({600, 400}, Qt::blue)));
    auto p = pipeline(blocked, false);
    EXPECT_TRUE(page(*p, {path})[0].ok);
    EXPECT_TRUE(page(*p, {path})[0].ok);
    EXPECT_EQ(decodes_, 2);
}

TEST_F(PageCache, TheNextPageDecodedAheadDrawsFromMemory)
{
    QStringList next;
    for (int i = 0; i < 4; ++i)
        next << write(QStringLiteral("n%1.jpg").arg(i), exiftest::encodeJpeg(picture({600, 400}, Qt::darkCyan)));
    auto p = pipeline(std::make_shared<thumbs::ThumbnailStore>(dir_.filePath(QStringLiteral("none"))));
    std::vector<thumbs::Job> jobs;
    for (int i = 0; i < next.size(); ++i)
        jobs.push_back({i, next[i], true});
    p->prefetch(jobs, 100, placeholder_);
    p->waitForPrefetch();
    EXPECT_EQ(decodes_, 4);
    for (const thumbs::Thumb& t : page(*p, next))
        EXPECT_EQ(t.image.size(), page::fit(600, 400, 100));
    EXPECT_EQ(decodes_, 4);
}

TEST_F(PageCache, WorkAheadNeverHoldsUpThePageAskedForAndIsCancelledByIt)
{
    QStringList ahead, asked;
    for (int i = 0; i < 12; ++i)
        ahead << write(QStringLiteral("ahead%1.jpg").arg(i), exiftest::encodeJpeg(picture({60, 40}, Qt::red)));
    for (int i = 0; i < 3; ++i)
        asked << write(QStringLiteral("asked%1.jpg").arg(i), exiftest::encodeJpeg(picture({60, 40}, Qt::blue)));
    auto p = std::make_unique<Pipeline>(4);
    thumbs::Caches c;
    c.cells = std::make_shared<thumbs::CellCache>(400);
    p->setCaches(c);
    // Decodes of the work ahead block until released; the page's own run at once.
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    std::atomic<int> aheadStarted{0};
    p->setDecoder([&](const QString& path, bool, int side) {
        if (path.contains(QLatin1String("ahead"))) {
            ++aheadStarted;
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return released; });
        }
        return thumbs::decodeWithImageReader(path, side);
    });
    std::vector<thumbs::Job> jobs;
    for (int i = 0; i < ahead.size(); ++i)
        jobs.push_back({i, ahead[i], true});
    p->prefetch(jobs, 50, placeholder_);
    ASSERT_TRUE(testsupport::waitUntil([&] { return aheadStarted.load() == 2; }));   // two workers ahead, both held
    // The page asked for now is drawn while the work ahead is still held, each cell its own picture.
    const std::vector<thumbs::Thumb> cells = page(*p, asked, 50);
    for (const thumbs::Thumb& t : cells) {
        ASSERT_TRUE(t.ok);
        EXPECT_GT(qBlue(t.image.pixel(10, 10)), 200);
    }
    {
        std::lock_guard<std::mutex> lock(m);
        released = true;
    }
    cv.notify_all();
    p->waitForPrefetch();
    // The work ahead that had not begun was dropped.
    EXPECT_EQ(aheadStarted.load(), 2);
}

TEST(CellCacheLimit, KeepsTheMostRecentlyUsed)
{
    thumbs::CellCache cache(2);
    QImage img(1, 1, QImage::Format_RGB32);
    const thumbs::CellKey a{QStringLiteral("/a"), 1, 1, 100}, b{QStringLiteral("/b"), 1, 1, 100}, c{QStringLiteral("/c"), 1, 1, 100};
    cache.put(a, img);
    cache.put(b, img);
    EXPECT_TRUE(cache.find(a));   // a is now the most recent
    cache.put(c, img);
    EXPECT_TRUE(cache.find(a));
    EXPECT_FALSE(cache.find(b));
    EXPECT_TRUE(cache.find(c));
    EXPECT_EQ(cache.size(), 2);
    // Another modification time is another entry.
    EXPECT_FALSE(cache.find({QStringLiteral("/a"), 2, 1, 100}));
}

} // namespace

// Pictures of one size whose times fall in the same second: what the desktop's cache alone
// cannot tell apart.
class SameSecond : public PageCache {
protected:
    // A BMP of fixed size in one colour, with its modification time set to the nanosecond.
    QString bmp(const QString& relative, QColor colour, long nsec)
    {
        const QString path = dir_.filePath(relative);
        EXPECT_TRUE(picture({300, 200}, colour).save(path, "BMP"));
        const struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, nsec}};
        EXPECT_EQ(::utimensat(AT_FDCWD, platform::pathBytesFromText(path).constData(), times, 0), 0);
        return path;
    }
    static bool reddish(const thumbs::Thumb& t) { return t.ok && qRed(t.image.pixel(40, 30)) > 200 && qBlue(t.image.pixel(40, 30)) < 60; }
    static bool bluish(const thumbs::Thumb& t) { return t.ok && qBlue(t.image.pixel(40, 30)) > 200 && qRed(t.image.pixel(40, 30)) < 60; }
};

TEST_F(SameSecond, AReplacedPictureIsToldApartByItsNanoseconds)
{
    const QString path = bmp(QStringLiteral("a.bmp"), Qt::blue, 100);
    auto p = pipeline();
    ASSERT_TRUE(bluish(page(*p, {path})[0]));
    bmp(QStringLiteral("a.bmp"), Qt::red, 900);
    EXPECT_TRUE(reddish(page(*p, {path})[0]));   // from memory
    auto restarted = pipeline();
    EXPECT_TRUE(reddish(page(*restarted, {path})[0]));   // from the desktop's cache
    EXPECT_EQ(decodes_, 2);
}

// The album's own file commands drop what both caches hold of the pictures they change, even
// when the picture that takes a name has the same size and the very same time.
TEST_F(SameSecond, TheAlbumsFileCommandsDropTheCellsAndThumbnailsOfWhatTheyChange)
{
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("other")));
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("album")));
    platform::fake::ScriptedDialogs dialogs;
    dialogs.onFailure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
    platform::FileSystem fs;
    platform::TrashSettings trash = platform::TrashSettings::fromEnvironment();
    trash.homeTrash = platform::toFsPath(dir_.filePath(QStringLiteral("Trash")));
    auto fsPath = [this](const char* relative) { return platform::toFsPath(dir_.filePath(QString::fromUtf8(relative))); };
    auto shell = [&](int function, const char* from, const char* to, unsigned flags) {
        platform::FileOperationEngine engine(dialogs, fs, nullptr, trash);
        return engine.run({nullptr, function, fsPath(from), to ? fsPath(to) : platform::FsPath{}, flags}).done();
    };
    struct Case {
        const char* name;
        const char* shown;   // the picture on the page, blue before the command, red after it
        std::function<bool()> command;
    };
    const Case cases[] = {
        {"names swapped by the sequential rename", "album/a.bmp",
         [&] {
             seqrename::Plan plan;
             return seqrename::buildPlan(fs, fsPath("album"), {"a.bmp", "b.bmp"}, {"b.bmp", "a.bmp"}, plan).ok()
                 && seqrename::Runner(fs).run(plan).done();
         }},
        {"replaced by a move", "album/a.bmp",
         [&] { return shell(platform::FO_MOVE, "other/a.bmp", "album", platform::FOF_NOCONFIRMATION); }},
        {"replaced by a copy", "album/a.bmp",
         [&] { return shell(platform::FO_COPY, "other/a.bmp", "album", platform::FOF_NOCONFIRMATION); }},
        {"renamed away, another renamed in", "album/a.bmp",
         [&] {
             return shell(platform::FO_RENAME, "album/a.bmp", "album/c.bmp", 0)
                 && shell(platform::FO_RENAME, "album/b.bmp", "album/a.bmp", 0);
         }},
        {"sent to the trash, another moved in", "album/a.bmp",
         [&] {
             return shell(platform::FO_DELETE, "album/a.bmp", nullptr, platform::FOF_ALLOWUNDO | platform::FOF_NOCONFIRMATION)
                 && shell(platform::FO_MOVE, "other/a.bmp", "album", 0);
         }},
        {"its folder renamed, another folder renamed in", "album/a.bmp",
         [&] {
             return shell(platform::FO_RENAME, "album", "old", 0) && shell(platform::FO_RENAME, "other", "album", 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* folder : {"album", "other", "old", "Trash", "cache"})
            QDir(dir_.filePath(QString::fromUtf8(folder))).removeRecursively();
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("album")) && QDir(dir_.path()).mkpath(QStringLiteral("other")));
        bmp(QStringLiteral("album/a.bmp"), Qt::blue, 500);
        bmp(QStringLiteral("album/b.bmp"), Qt::red, 500);
        bmp(QStringLiteral("other/a.bmp"), Qt::red, 500);
        const QString shown = dir_.filePath(QString::fromUtf8(c.shown));
        auto p = pipeline();
        fs.setChangeListener(std::make_shared<thumbs::CacheInvalidation>(p->caches().cells, store_));
        ASSERT_TRUE(bluish(page(*p, {shown})[0]));
        ASSERT_TRUE(c.command());
        fs.setChangeListener(nullptr);
        EXPECT_TRUE(reddish(page(*p, {shown})[0])) << "from memory";
        auto restarted = pipeline();
        EXPECT_TRUE(reddish(page(*restarted, {shown})[0])) << "from the desktop's cache";
        dialogs.verifyAllUsed();
    }
}
