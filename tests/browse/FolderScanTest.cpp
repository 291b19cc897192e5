/*
 * Checks when a folder's listing may be answered from memory and when the disk has to be read
 * again. The tests change real temporary folders, refresh, and look at both the names and whether
 * they came from memory. A listing is reused only if the folder's stamp had settled when it was
 * read, so the order is change, wait, refresh. The last test uses the cache beneath the file list
 * directly.
 */
#include "browse/FileList.h"
#include "browse/FolderScan.h"
#include "platform/PathText.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

// Creates an empty file, or empties an existing one. The file is closed on return, when f goes out
// of scope.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Waits until the folder's last change lies more than its file system's time step in the past,
// so that a listing read now is trusted.
void waitUntilSettled(const QString& folder)
{
    // A timeout marks the test as failed but returns only from this helper; the caller goes on.
    ASSERT_TRUE(testsupport::waitUntil([&] { return folderscan::stampOf(folder).settled(); }, 5000));
}

// The reference to compare with: a new FileList holds no earlier listing, so its names come from
// the folder as it is now.
QStringList freshRead(const QString& folder, const QString& pattern)
{
    FileList fresh;
    fresh.setPath(folder);
    fresh.setPattern(pattern);
    fresh.refresh();
    return fresh.names();
}

TEST(FolderListing, AnUnchangedFolderIsNotReadAgainAndAChangedOneIs)
{
    QTemporaryDir dir;
    for (const char* name : {"b.jpg", "A.JPG", "c.gif", "notes.txt"})
        touch(dir.filePath(QString::fromLatin1(name)));
    FileList list;
    list.setPath(dir.path());
    list.setPattern(QStringLiteral("*.jpg;*.gif"));
    // Without this wait the first listing would be too recent to be trusted, and the "nothing
    // changed" step would read the disk.
    waitUntilSettled(dir.path());
    list.refresh();
    // The pattern ignores case, so *.jpg takes A.JPG, while notes.txt matches neither part.
    EXPECT_EQ(list.names(), (QStringList{QStringLiteral("A.JPG"), QStringLiteral("b.jpg"), QStringLiteral("c.gif")}));

    struct Step {
        const char* name;
        std::function<void()> change;
        bool changesTheListing;
    };
    // The steps build on each other and must keep their order: d.jpg is added first and later
    // replaced by a folder.
    const Step steps[] = {
        {"nothing changed", [] {}, false},
        {"a file added", [&] { touch(dir.filePath(QStringLiteral("d.jpg"))); }, true},
        {"a file removed", [&] { QFile::remove(dir.filePath(QStringLiteral("b.jpg"))); }, true},
        {"a file renamed", [&] { QFile::rename(dir.filePath(QStringLiteral("c.gif")), dir.filePath(QStringLiteral("e.gif"))); }, true},
        {"a file replaced by a folder", [&] {
             QFile::remove(dir.filePath(QStringLiteral("d.jpg")));
             QDir().mkdir(dir.filePath(QStringLiteral("d.jpg")));
         }, true},
        {"a file's content changed", [&] {
             // Appending changes the file's own time, not the folder's, and the names stay the
             // same, so memory may answer.
             QFile f(dir.filePath(QStringLiteral("A.JPG")));
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("more");
         }, false},
        {"the folder's time set back after a change, as copying tools do", [&] {
             touch(dir.filePath(QStringLiteral("f.jpg")));
             // One hour back makes the folder look older than the remembered listing; a test for a
             // newer modification time alone would miss f.jpg.
             struct utimbuf old{::time(nullptr) - 3600, ::time(nullptr) - 3600};
             ASSERT_EQ(::utime(platform::pathBytesFromText(dir.path()).constData(), &old), 0);
         }, true},
    };
    for (const Step& s : steps) {
        s.change();
        waitUntilSettled(dir.path());
        list.refresh();
        EXPECT_EQ(list.lastReadFromMemory(), !s.changesTheListing) << s.name;
        EXPECT_EQ(list.names(), freshRead(dir.path(), list.pattern())) << s.name;
        // Nothing has changed since the refresh above, so this one must come from memory,
        // whichever way the first was answered.
        list.refresh();
        EXPECT_TRUE(list.lastReadFromMemory()) << s.name;
    }
    // Reload always reads the disk.
    list.forget();
    list.refresh();
    EXPECT_FALSE(list.lastReadFromMemory());
}

TEST(FolderListing, ARecentChangeOrAnotherPatternOrAForgetReadsTheDisk)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("a.jpg")));
    FileList list;
    list.setPath(dir.path());
    list.setPattern(QStringLiteral("*.jpg"));
    list.refresh();
    // The folder changed just now: a change within the same time step could not be told apart,
    // so the next refresh reads the disk.
    touch(dir.filePath(QStringLiteral("b.jpg")));
    list.refresh();
    // On a slow run the time step may already have passed and memory could rightly answer, so the
    // check is made only while the stamp is unsettled.
    if (!folderscan::stampOf(dir.path()).settled()) {
        list.refresh();
        EXPECT_FALSE(list.lastReadFromMemory());
    }

    list.setPattern(QStringLiteral("*.gif"));
    list.refresh();
    EXPECT_FALSE(list.lastReadFromMemory());
    EXPECT_TRUE(list.names().isEmpty());
}

TEST(FolderListing, FoldersWithLinksAreAlwaysRead)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("target.jpg")));
    QDir().mkpath(dir.filePath(QStringLiteral("album")));
    ASSERT_EQ(::symlink(platform::pathBytesFromText(dir.filePath(QStringLiteral("target.jpg"))).constData(),
                        platform::pathBytesFromText(dir.filePath(QStringLiteral("album/link.jpg"))).constData()),
              0);
    folderscan::CachedNames cache;
    const QString album = dir.filePath(QStringLiteral("album"));
    // Accepts every name, so only the state of the link decides what is listed.
    auto all = [](const QString&) { return true; };
    EXPECT_EQ(cache.read(album, folderscan::Kind::Files, {}, all).size(), 1);
    // The link's target goes; the folder itself does not change.
    QFile::remove(dir.filePath(QStringLiteral("target.jpg")));
    // The link is still in the album but leads nowhere, so it no longer counts as a file. Removing
    // its target left the album's own times alone, which is why a stamp cannot vouch for a folder
    // with links.
    EXPECT_TRUE(cache.read(album, folderscan::Kind::Files, {}, all).isEmpty());
    EXPECT_FALSE(cache.lastFromMemory());
}

} // namespace
