/*
 * Checks that file names in whatever encoding survive being held as text. Bytes become text
 * through textFromPathBytes, and that text is then turned back into bytes, made readable by
 * displayText, or handed to the functions that look at files. The path text has to keep the exact
 * bytes, or the file would not be found again; the display text is for reading.
 */
#include "platform/PathText.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PathText, EveryByteSurvivesTheRoundTrip)
{
    const QByteArray cases[] = {
        "plain.jpg",
        "\xe6\x97\xa5\xe6\x9c\xac.jpg",            // UTF-8 日本
        "\x93\xfa\x96\x7b.jpg",                    // Shift-JIS 日本
        "mixed-\xe6\x97\xa5-\x93\xfa.jpg",
        "\x80\xff",
        "cut-\xe6\x97",                            // a sequence cut short
        "\xc0\xaf",                                // overlong
        "\xed\xa0\x80",                            // an encoded surrogate
        "\xf0\x9f\x93\xb7 camera",                 // outside the basic plane
        "\xf4\x90\x80\x80",                        // beyond U+10FFFF
    };
    // An ordinary UTF-8 decode would put replacement characters for the broken sequences, and the
    // way back would then give other bytes. A failure prints the bytes in hex.
    for (const QByteArray& bytes : cases) {
        const QString text = platform::textFromPathBytes(bytes);
        EXPECT_EQ(platform::pathBytesFromText(text), bytes) << bytes.toHex().toStdString();
    }
    EXPECT_EQ(platform::textFromPathBytes("\xe6\x97\xa5.jpg"), QStringLiteral("日.jpg"));
    EXPECT_EQ(platform::pathBytesFromText(QStringLiteral("日本.jpg")), QByteArray("\xe6\x97\xa5\xe6\x9c\xac.jpg"));
}

TEST(PathText, ShiftJisNamesShowAsJapanese)
{
    EXPECT_EQ(platform::displayText(platform::textFromPathBytes("\x93\xfa\x96\x7b.jpg")),
              QStringLiteral("日本.jpg"));
    EXPECT_EQ(platform::displayText(QStringLiteral("photo.jpg")), QStringLiteral("photo.jpg"));
    // Neither UTF-8 nor Shift-JIS: the bytes show as replacement characters.
    EXPECT_EQ(platform::displayText(platform::textFromPathBytes("a\x80\x80")).left(1), QStringLiteral("a"));
}

TEST(PathText, FilesWithSuchNamesCanBeFoundAndRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray name = folder + "/\x93\xfa\x96\x7b.jpg";
    {
        // Created through the C library with the raw bytes, so the file's name does not depend on
        // the conversion under test.
        FILE* f = std::fopen(name.constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("12345", f);
        std::fclose(f);
    }
    const QString text = platform::textFromPathBytes(name);
    EXPECT_EQ(platform::regularFileSize(text), 5);
    QFile file;
    ASSERT_TRUE(platform::openRegularFile(text, file));
    EXPECT_EQ(file.readAll(), QByteArray("12345"));
    EXPECT_TRUE(platform::isDirectory(dir.path()));
    EXPECT_FALSE(platform::isDirectory(text));
    // A folder has no regular file size and gives -1, which an empty file's 0 cannot be confused
    // with.
    EXPECT_EQ(platform::regularFileSize(dir.path()), -1);
    EXPECT_FALSE(platform::openRegularFile(dir.path(), file));
}

} // namespace
