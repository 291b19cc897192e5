/*
 * Checks the thumbnail cache against real files in a temporary directory, from the escaping of a
 * path to the PNG files, their keys and their permissions. Most tests take the same path: write a
 * picture, take its stamp with stampOf, hand the stamp and a decoded image to store, then ask find
 * for a size. The stamp ties these steps together: its URI gives the cached file its name, and its
 * times and size tell whether that file still belongs to the picture. Other tests put files into
 * the cache by hand, to see what find accepts from other programs.
 */
#include "browse/ThumbnailStore.h"
#include "HostileThumbnails.h"
#include "platform/PathText.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace {

using thumbs::FileStamp;
using thumbs::ThumbnailStore;

// The system calls and forget take a path as raw bytes, while the Qt side of the tests holds it as
// text.
QByteArray bytesOf(const QString& path) { return platform::pathBytesFromText(path); }

// A sandbox with a pictures folder and a cache root of its own.
class Thumbnails : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a missing
        // directory.
        ASSERT_TRUE(dir_.isValid());
        pictures_ = dir_.path() + QStringLiteral("/pictures");
        QDir().mkpath(pictures_);
        // Only the pictures folder exists at this point. The cache root and the folder above it do
        // not, so the first store has to create them.
        store_ = std::make_unique<ThumbnailStore>(dir_.path() + QStringLiteral("/cache/thumbnails"));
    }
    // Writing the same name twice replaces the file. The check is an EXPECT because the ASSERT
    // macros return without a value and cannot be used in a function that returns one.
    QString writePicture(const QString& name, QSize size, QColor colour = QColor(30, 120, 200))
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = pictures_ + QLatin1Char('/') + name;
        EXPECT_TRUE(img.save(path, "JPEG"));
        return path;
    }
    // Stands in for what a decoder would deliver, a flat image of the given size. The picture's
    // file is not read for it, so each test chooses the decoded size freely.
    static QImage reduced(QSize size)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(QColor(30, 120, 200));
        return img;
    }
    // Builds the path only and does not look whether the file exists. The name depends on the URI
    // alone, so a changed picture keeps its cached name, and a nested folder such as
    // "fail/kestrov-album" works as well.
    QString cached(const char* folder, const FileStamp& s) const
    {
        return store_->root() + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/') + ThumbnailStore::fileNameFor(s.uri);
    }

    // Declared first and therefore destroyed last: the store is gone before the directory is
    // removed from under it.
    QTemporaryDir dir_;
    QString pictures_;
    std::unique_ptr<ThumbnailStore> store_;
};

// Paths are bytes here and not text, since a file name need not be valid UTF-8: the Shift-JIS
// bytes 8E CA become %8E%CA one by one. The slash stays as it is, and so does the comma, while the
// semicolon is escaped.
TEST(ThumbnailUri, EscapesAsTheDesktopDoes)
{
    struct Case {
        QByteArray path;
        QByteArray uri;
    };
    const Case cases[] = {
        {"/home/u/a.jpg", "file:///home/u/a.jpg"},
        {"/tmp/a b#c;d[e]%f/x.jpg", "file:///tmp/a%20b%23c%3Bd%5Be%5D%25f/x.jpg"},
        {"/p/~!$&'()*+,=:@.jpg", "file:///p/~!$&'()*+,=:@.jpg"},
        {"/p/\"<>?\\^`{|}.jpg", "file:///p/%22%3C%3E%3F%5C%5E%60%7B%7C%7D.jpg"},
        {"/\xe5\x86\x99\xe7\x9c\x9f/\x8e\xca.jpg", "file:///%E5%86%99%E7%9C%9F/%8E%CA.jpg"},   // UTF-8 and Shift-JIS
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbnailStore::uriOf(c.path), c.uri) << c.path.constData();
    // The name is the MD5 of the URI in lower-case hex.
    EXPECT_EQ(ThumbnailStore::fileNameFor("file:///home/jens/photos/me.png"),
              QStringLiteral("c6ee772d9e49320e97ec29a7eb5b1697.png"));
}

TEST_F(Thumbnails, ARoundTripWritesWhatTheStandardSaysAndFindsIt)
{
    const QString path = writePicture(QStringLiteral("big.jpg"), {600, 400});
    const FileStamp stamp = ThumbnailStore::stampOf(path);
    ASSERT_TRUE(stamp.ok);
    // A reduced decode of 300 x 200 covers the 128 and 256 sizes.
    ASSERT_TRUE(store_->store(stamp, reduced({300, 200}), {600, 400}, 100));

    for (const char* folder : {"normal", "large"}) {
        const QString file = cached(folder, stamp);
        struct stat st {};
        ASSERT_EQ(::stat(bytesOf(file).constData(), &st), 0) << folder;
        // The mask drops the file type bits and leaves the permissions: the owner may read and
        // write, nobody else anything.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << folder;
        const QImage r(file);
        EXPECT_EQ(r.text(QStringLiteral("Thumb::URI")).toUtf8(), stamp.uri);
        EXPECT_EQ(r.text(QStringLiteral("Thumb::MTime")).toLongLong(), stamp.mtime);
        EXPECT_EQ(r.text(QStringLiteral("Thumb::Size")).toLongLong(), stamp.size);
        // The longer side fills the folder's size and the shorter one is rounded: 400 * 128 / 600
        // = 85.3 gives 85, and 400 * 256 / 600 = 170.7 gives 171.
        EXPECT_EQ(r.size(), QString::fromLatin1(folder) == QLatin1String("normal") ? QSize(128, 85) : QSize(256, 171));
        // Compressed: a flat thumbnail is a few hundred bytes, not its rows stored as they are.
        EXPECT_LT(QFileInfo(file).size(), 2000) << folder;
    }
    // The empty name checks the root itself, which the store created along with the two folders.
    for (const char* folder : {"", "/normal", "/large"}) {
        struct stat st {};
        ASSERT_EQ(::stat(bytesOf(store_->root() + QLatin1String(folder)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
    // The next size up, 512, would need 512 x 341 pixels, more than the 300 x 200 decode has, so
    // not even its folder is made.
    EXPECT_FALSE(QFileInfo::exists(store_->root() + QStringLiteral("/x-large")));
    // Nothing is left under a temporary name.
    EXPECT_EQ(QDir(store_->root() + QStringLiteral("/normal")).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // The smallest size that covers what is asked for.
    const auto small = store_->find(stamp, 100);
    // An ASSERT, because the lines below dereference the result.
    ASSERT_TRUE(small);
    EXPECT_EQ(small->image.size(), QSize(128, 85));
    EXPECT_EQ(small->naturalSize, QSize(600, 400));
    const auto larger = store_->find(stamp, 200);
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->image.size(), QSize(256, 171));
    // The largest thumbnail stored is 256 wide. A request for 300 finds nothing and does not get a
    // picture that would have to be enlarged.
    EXPECT_FALSE(store_->find(stamp, 300));
}

TEST_F(Thumbnails, TheDesktopsOwnReaderAcceptsThem)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        GTEST_SKIP() << "gio (Debian's libglib2.0-bin) is not installed";
    // A name that needs escaping, so that the URI is the desktop's to the letter.
    const QString path = writePicture(QStringLiteral("写真 #1 [夏].jpg"), {600, 400});
    const FileStamp stamp = ThumbnailStore::stampOf(path);
    ASSERT_TRUE(store_->store(stamp, reduced({300, 200}), {600, 400}, 100));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The store's root is the "thumbnails" folder inside this directory, which is where the
    // desktop looks under XDG_CACHE_HOME. Without this line gio would search the user's own cache.
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir_.path() + QStringLiteral("/cache"));
    p.setProcessEnvironment(env);
    p.start(gio, {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("thumbnail::path,thumbnail::is-valid,standard::name"), path});
    // Also false when the program could not be started or is still running after 20 seconds.
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Latin-1 is enough for the URI, because each byte outside ASCII has been escaped.
    EXPECT_TRUE(out.contains(QStringLiteral("uri: ") + QString::fromLatin1(stamp.uri))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("thumbnail::is-valid: TRUE"))) << out.toStdString();
    EXPECT_TRUE(out.contains(ThumbnailStore::fileNameFor(stamp.uri))) << out.toStdString();
}

TEST_F(Thumbnails, AChangedFileIsNeverServedItsOldThumbnail)
{
    const QString path = writePicture(QStringLiteral("a.jpg"), {600, 400});
    const FileStamp before = ThumbnailStore::stampOf(path);
    ASSERT_TRUE(store_->store(before, reduced({300, 200}), {600, 400}, 100));
    ASSERT_TRUE(store_->find(before, 100));
    // Replaced under the same name, a little later.
    writePicture(QStringLiteral("a.jpg"), {400, 600}, Qt::red);
    // Both writes can fall into the same second, so the time is moved on by five seconds to make
    // the stamps differ for certain.
    struct utimbuf later{before.mtime + 5, before.mtime + 5};
    ASSERT_EQ(::utime(bytesOf(path).constData(), &later), 0);
    const FileStamp after = ThumbnailStore::stampOf(path);
    // The URI is unchanged, so the old thumbnail still lies under the very name that is looked up.
    // Only the keys inside it can rule it out.
    EXPECT_FALSE(store_->find(after, 100));
    // Written again, the new one is found.
    ASSERT_TRUE(store_->store(after, reduced({200, 300}), {400, 600}, 100));
    const auto hit = store_->find(after, 100);
    ASSERT_TRUE(hit);
    // The sides are swapped against the first picture, which shows that the hit is the new
    // thumbnail and not the old one.
    EXPECT_EQ(hit->naturalSize, QSize(400, 600));
}

TEST_F(Thumbnails, AFailureIsRememberedUntilTheFileChanges)
{
    const QString path = pictures_ + QStringLiteral("/broken.jpg");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Starts like a JPEG and goes on as plain text. The test does not decode it: the failure is
    // recorded by the explicit call to storeFailure.
    f.write("\xFF\xD8 not really");
    f.close();
    const FileStamp stamp = ThumbnailStore::stampOf(path);
    EXPECT_FALSE(store_->failedBefore(stamp));
    ASSERT_TRUE(store_->storeFailure(stamp));
    EXPECT_TRUE(store_->failedBefore(stamp));
    // The mark has the same file name as a thumbnail would have, but lies in a folder of its own,
    // so that the two cannot be confused.
    EXPECT_TRUE(QFileInfo::exists(store_->root() + QStringLiteral("/fail/kestrov-album/") + ThumbnailStore::fileNameFor(stamp.uri)));
    struct utimbuf later{stamp.mtime + 5, stamp.mtime + 5};
    ASSERT_EQ(::utime(bytesOf(path).constData(), &later), 0);
    // The mark is still on disk here. It stops counting because the new stamp carries a later
    // time.
    EXPECT_FALSE(store_->failedBefore(ThumbnailStore::stampOf(path)));
}

// The standard's time has whole seconds; the album's own key holds the rest. Another program's
// thumbnail has no such key and still counts by the standard's keys.
TEST_F(Thumbnails, TheNanosecondsAreCheckedWhereTheyWereWritten)
{
    const QString path = writePicture(QStringLiteral("a.jpg"), {600, 400});
    FileStamp stamp = ThumbnailStore::stampOf(path);
    // Set by hand, so that the test does not depend on how finely the file system keeps its times.
    stamp.mtimeNsec = 250;
    ASSERT_TRUE(store_->store(stamp, reduced({300, 200}), {600, 400}, 100));
    EXPECT_EQ(QImage(cached("normal", stamp)).text(QStringLiteral("X-Kestrov::MTimeNSec")), QStringLiteral("250"));
    EXPECT_TRUE(store_->find(stamp, 100));
    // Differs from the stored stamp in the nanoseconds alone, 750 against 250, so a miss can have
    // no other cause.
    FileStamp sameSecond = stamp;
    sameSecond.mtimeNsec = 750;
    EXPECT_FALSE(store_->find(sameSecond, 100));
    ASSERT_TRUE(store_->storeFailure(stamp));
    EXPECT_FALSE(store_->failedBefore(sameSecond));

    // Built with the standard's keys and without the album's nanosecond key, then saved over the
    // store's own file in "normal".
    QImage foreign = reduced({128, 85});
    foreign.setText(QStringLiteral("Thumb::URI"), QString::fromLatin1(stamp.uri));
    foreign.setText(QStringLiteral("Thumb::MTime"), QString::number(stamp.mtime));
    foreign.setText(QStringLiteral("Thumb::Size"), QString::number(stamp.size));
    foreign.setText(QStringLiteral("Thumb::Image::Width"), QStringLiteral("600"));
    foreign.setText(QStringLiteral("Thumb::Image::Height"), QStringLiteral("400"));
    ASSERT_TRUE(foreign.save(cached("normal", stamp), "PNG"));
    // The hit has to come from the foreign file: the one in "large" still holds 250 and does not
    // match 750.
    EXPECT_TRUE(store_->find(sameSecond, 100));

    // Forgetting the path takes every size and the failure mark.
    ASSERT_TRUE(QFileInfo::exists(cached("large", stamp)));
    // Takes the path and no stamp. The URI that names the files follows from the path, so entries
    // can be dropped whatever time they were stored for.
    store_->forget(bytesOf(path));
    for (const char* folder : {"normal", "large", "fail/kestrov-album"})
        EXPECT_FALSE(QFileInfo::exists(cached(folder, stamp))) << folder;
}

TEST_F(Thumbnails, SmallPicturesAreKeptWholeAndNeverEnlarged)
{
    const QString path = writePicture(QStringLiteral("small.jpg"), {90, 60});
    const FileStamp stamp = ThumbnailStore::stampOf(path);
    // The picture fits into 128 as it is, so it goes into "normal" at its own 90 x 60. A "large"
    // copy could only repeat it, even though 300 is asked for here.
    ASSERT_TRUE(store_->store(stamp, reduced({90, 60}), {90, 60}, 300));
    EXPECT_TRUE(QFileInfo::exists(cached("normal", stamp)));
    EXPECT_FALSE(QFileInfo::exists(cached("large", stamp)));
    const auto hit = store_->find(stamp, 300);   // the whole picture covers any cell
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->image.size(), QSize(90, 60));
    // A reduced decode of a picture that would fit is not written as if it were the picture.
    const QString other = writePicture(QStringLiteral("other.jpg"), {120, 80});
    // At 120 x 80 the picture fits into 128 whole, so its thumbnail would have to be 120 x 80. The
    // 60 x 40 decode has too few pixels and is refused.
    EXPECT_FALSE(store_->store(ThumbnailStore::stampOf(other), reduced({60, 40}), {120, 80}, 50));
}

// Thumbnails written by the desktop's other programs: their keys in any kind of text chunk, before
// or after the picture data; a file that breaks the format or its folder's size is passed over.
TEST_F(Thumbnails, OtherProgramsThumbnailsAreReadWithinTheirBounds)
{
    using hostile::TextKind;
    const QString path = writePicture(QStringLiteral("a.jpg"), {600, 400});
    const FileStamp stamp = ThumbnailStore::stampOf(path);
    // Only the URI and the time are given. The size, the picture's width and height and the
    // nanoseconds are left out, and the thumbnail still has to be accepted.
    const hostile::Keys keys{{"Thumb::URI", stamp.uri}, {"Thumb::MTime", QByteArray::number(stamp.mtime)}};
    const QByteArray international = hostile::textChunk(TextKind::International, "Thumb::URI", stamp.uri, false)
        + hostile::textChunk(TextKind::International, "Thumb::MTime", QByteArray::number(stamp.mtime));
    QByteArray truncated = hostile::pngWithText(reduced({128, 85}), hostile::keyChunks(keys));
    // The closing chunk of a PNG takes 12 bytes, so cutting off 20 also damages the chunk before
    // it. The keys stand ahead of the picture data and remain readable.
    truncated.chop(20);
    struct Case {
        const char* name;
        const char* folder;
        QByteArray file;
        QSize found;   // empty: passed over
    };
    // The same 129 x 86 picture appears twice: it is over the limit of 128 in "normal" but within
    // the 256 of "large". In the last case the time is right and only the URI is wrong, so a file
    // under the right name is still refused for its URI.
    const Case cases[] = {
        {"tEXt", "normal", hostile::pngWithText(reduced({128, 85}), hostile::keyChunks(keys)), {128, 85}},
        {"zTXt", "normal", hostile::pngWithText(reduced({128, 85}), hostile::keyChunks(keys, TextKind::Compressed)), {128, 85}},
        {"iTXt, plain and compressed", "normal", hostile::pngWithText(reduced({128, 85}), international), {128, 85}},
        {"behind the picture data", "normal", hostile::pngWithText(reduced({128, 85}), {}, hostile::keyChunks(keys)), {128, 85}},
        {"larger than its folder", "normal", hostile::pngWithText(reduced({129, 86}), hostile::keyChunks(keys)), {}},
        {"within the next folder", "large", hostile::pngWithText(reduced({129, 86}), hostile::keyChunks(keys)), {129, 86}},
        {"cut short", "normal", truncated, {}},
        {"a text chunk declaring 2 GiB", "normal", hostile::pngWithHugeTextChunk(), {}},
        {"another picture's keys", "normal",
         hostile::pngWithText(reduced({128, 85}), hostile::keyChunks({{"Thumb::URI", "file:///other.jpg"}, keys[1]})), {}},
    };
    for (const Case& c : cases) {
        // Without a fresh cache, a file left by the case before could answer in place of this one.
        QDir(store_->root()).removeRecursively();
        QDir().mkpath(store_->root() + QLatin1Char('/') + QLatin1String(c.folder));
        QFile f(cached(c.folder, stamp));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.file);
        f.close();
        qint64 reserved = 0;
        // Adds up what find announces, which may come in several calls. For 128 x 85 at four bytes
        // a pixel the sum has to reach 43,520.
        const auto hit = store_->find(stamp, 100, [&reserved](qint64 bytes) { reserved += bytes; });
        EXPECT_EQ(hit.has_value(), !c.found.isEmpty()) << c.name;
        if (!hit)
            continue;
        EXPECT_EQ(hit->image.size(), c.found) << c.name;
        // The keys given hold no width or height, yet the picture's full size is expected and not
        // that of the thumbnail.
        EXPECT_EQ(hit->naturalSize, QSize(600, 400)) << c.name;
        // Its decode was reserved before it was made.
        EXPECT_GE(reserved, qint64(c.found.width()) * c.found.height() * 4) << c.name;
    }
}

TEST_F(Thumbnails, WhatCannotBeWrittenIsLeftOutQuietly)
{
    const QString path = writePicture(QStringLiteral("a.jpg"), {600, 400});
    const FileStamp stamp = ThumbnailStore::stampOf(path);
    // A cache root below a file cannot be made, even by root.
    QFile blocker(dir_.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ThumbnailStore blocked(dir_.path() + QStringLiteral("/file/thumbnails"));
    // Each of the three calls reports the unusable root through its result, so a caller can carry
    // on without a cache.
    EXPECT_FALSE(blocked.store(stamp, reduced({300, 200}), {600, 400}, 100));
    EXPECT_FALSE(blocked.storeFailure(stamp));
    EXPECT_FALSE(blocked.find(stamp, 100));

    // The cache's own files are not thumbnailed.
    ASSERT_TRUE(store_->store(stamp, reduced({300, 200}), {600, 400}, 100));
    const FileStamp own = ThumbnailStore::stampOf(cached("large", stamp));
    ASSERT_TRUE(own.ok);
    // The stamp is valid and the image is the whole 256 x 171 picture, so the refusal can only be
    // due to where the file lies.
    EXPECT_FALSE(store_->store(own, reduced({256, 171}), {256, 171}, 100));
    EXPECT_FALSE(ThumbnailStore::stampOf(QStringLiteral("relative/a.jpg")).ok);
}

} // namespace
