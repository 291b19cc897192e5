// Pages that draw from caches: the cells drawn lately, the desktop's thumbnail cache, the
// thumbnails cameras embed, and the next page decoded ahead; never a stale picture.

#include "browse/CellCache.h"
#include "browse/PageModel.h"
#include "browse/ThumbnailPipeline.h"
#include "browse/ThumbnailStore.h"
#include "ExifWriter.h"
#include "platform/PathText.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utime.h>

namespace {

using thumbs::Pipeline;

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

    QTemporaryDir dir_;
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
    struct Case {
        const char* name;
        QByteArray file;
        int cell;
        bool decoded;
        QSize cellSize;
    };
    const QImage letterBoxed = [] {
        QImage t(160, 120, QImage::Format_RGB32);   // 4:3 around a 3:2 picture
        t.fill(Qt::black);
        return t;
    }();
    const Case cases[] = {
        {"covers the cell, same shape", exiftest::cameraJpeg(shot, 160), 100, false, page::fit(600, 400, 100)},
        {"turned by the camera", exiftest::cameraJpeg(shot, 160, 6), 100, false, page::fit(400, 600, 100)},
        {"smaller than the cell", exiftest::cameraJpeg(shot, 160), 200, true, page::fit(600, 400, 200)},
        {"letter-boxed", exiftest::withExif(exiftest::encodeJpeg(shot), 1, exiftest::encodeJpeg(letterBoxed)), 100, true, page::fit(600, 400, 100)},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = write(QStringLiteral("c%1.jpg").arg(n++), c.file);
        const int before = decodes_;
        const thumbs::Thumb t = page(*pipeline(std::make_shared<thumbs::ThumbnailStore>(dir_.filePath(QStringLiteral("none%1").arg(n))), false), {path}, c.cell)[0];
        EXPECT_EQ(decodes_ - before, c.decoded ? 1 : 0) << c.name;
        ASSERT_TRUE(t.ok) << c.name;
        EXPECT_EQ(t.image.size(), c.cellSize) << c.name;
        EXPECT_NEAR(qGreen(t.image.pixel(t.image.width() / 2, t.image.height() / 2)), 160, 12) << c.name;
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
