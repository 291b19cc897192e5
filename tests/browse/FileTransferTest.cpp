// Files handed to other programs and taken from them: the formats a drag or the clipboard
// carries, names that are not UTF-8 as their own bytes, and what a drop opens.

#include "browse/FileTransfer.h"
#include "platform/PathText.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

using namespace browse::transfer;

TEST(FileTransfer, CarriesUriListCopiedFilesAndPlainPaths)
{
    // 写真.jpg in UTF-8, and a Shift-JIS name (写真 as 0x8E 0xCA 0x90 0x5E) that is not UTF-8.
    const QString utf8 = QStringLiteral("/home/u/旅行 1/写真.jpg");
    const QString sjis = platform::textFromPathBytes(QByteArray("/home/u/old/\x8e\xca\x90\x5e.jpg"));
    const std::unique_ptr<QMimeData> data = mimeDataFor({utf8, sjis});
    EXPECT_EQ(data->data(QStringLiteral("text/uri-list")),
              QByteArray("file:///home/u/%E6%97%85%E8%A1%8C%201/%E5%86%99%E7%9C%9F.jpg\r\n"
                         "file:///home/u/old/%8E%CA%90%5E.jpg\r\n"));
    EXPECT_EQ(data->data(QStringLiteral("x-special/gnome-copied-files")),
              QByteArray("copy\nfile:///home/u/%E6%97%85%E8%A1%8C%201/%E5%86%99%E7%9C%9F.jpg\n"
                         "file:///home/u/old/%8E%CA%90%5E.jpg"));
    // The text reads as the user sees the names.
    EXPECT_EQ(data->text(), utf8 + QStringLiteral("\n/home/u/old/写真.jpg"));
    ASSERT_EQ(data->urls().size(), 2);
    // Each URL comes back as the same path text, its bytes kept.
    EXPECT_EQ(localPathOf(data->urls()[0]), utf8);
    EXPECT_EQ(localPathOf(data->urls()[1]), sjis);
}

TEST(FileTransfer, DropsOpenLocalFoldersAndPicturesOnly)
{
    EXPECT_EQ(localPathOf(QUrl(QStringLiteral("https://example.org/a.jpg"))), std::nullopt);
    EXPECT_EQ(localPathOf(QUrl(QStringLiteral("file://otherhost/a.jpg"))), std::nullopt);
    EXPECT_EQ(localPathOf(QUrl::fromEncoded("file:///a%00b.jpg")), std::nullopt);
    EXPECT_EQ(localPathOf(QUrl::fromEncoded("file://localhost/tmp/a.jpg")), QStringLiteral("/tmp/a.jpg"));
    struct Case {
        const char* path;
        bool directory;
        DropKind kind;
    } cases[] = {
        {"/tmp/album", true, DropKind::Folder},
        {"/tmp/album.jpg", true, DropKind::Folder},
        {"/tmp/a.JPG", false, DropKind::Picture},
        {"/tmp/a.bmp", false, DropKind::Picture},
        {"/tmp/a.gif", false, DropKind::Picture},
        {"/tmp/a.png", false, DropKind::Ignored},
        {"/tmp/notes.txt", false, DropKind::Ignored},
        {"/tmp/jpg", false, DropKind::Ignored},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dropKindOf(QString::fromLatin1(c.path), c.directory), c.kind) << c.path;
}
