#include "app/CommandLine.h"
#include "platform/PathText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using cmdline::StartRequest;

// A folder tree to start in: pictures/ with a.jpg, a Shift-JIS-named folder, a locked folder.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = platform::textFromPathBytes(QFile::encodeName(dir_.path()));
        QDir(dir_.path()).mkpath(QStringLiteral("pictures/sub"));
        touch(QStringLiteral("pictures/a.jpg"));
        touch(QStringLiteral("pictures/B.GIF"));
        touch(QStringLiteral("pictures/notes.txt"));
        touch(QStringLiteral("pictures/c.jpeg"));
        const QByteArray sjis = QFile::encodeName(dir_.path()) + "/\x8e\xca\x90\x5e";   // 写真
        ASSERT_EQ(::mkdir(sjis.constData(), 0755), 0);
    }
    void touch(const QString& relative)
    {
        QFile f(dir_.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    StartRequest parse(std::initializer_list<QByteArray> args, const QString& cwd = {}) const
    {
        return cmdline::parse(QList<QByteArray>(args), cwd.isEmpty() ? root_ : cwd);
    }
    QByteArray abs(const char* relative) const { return QFile::encodeName(dir_.path()) + "/" + relative; }

    QTemporaryDir dir_;
    QString root_;
};

TEST_F(CommandLine, PathsAsTheyAreGiven)
{
    struct Case {
        const char* name;
        QList<QByteArray> args;
        StartRequest::Kind kind;
        QString folder;    // relative to the sandbox
        QString fileName;
    };
    const Case cases[] = {
        {"nothing", {}, StartRequest::CurrentFolder, {}, {}},
        {"absolute folder", {abs("pictures")}, StartRequest::Folder, "pictures", {}},
        {"folder with a trailing slash", {abs("pictures/")}, StartRequest::Folder, "pictures", {}},
        {"relative folder", {"pictures/sub/.."}, StartRequest::Folder, "pictures", {}},
        {"picture", {abs("pictures/a.jpg")}, StartRequest::Picture, "pictures", "a.jpg"},
        {"relative picture", {"./pictures/a.jpg"}, StartRequest::Picture, "pictures", "a.jpg"},
        {"extension in capitals", {abs("pictures/B.GIF")}, StartRequest::Picture, "pictures", "B.GIF"},
        {"not a picture", {abs("pictures/notes.txt")}, StartRequest::NotAPicture, "pictures", "notes.txt"},
        {"a JPEG the folder does not list", {abs("pictures/c.jpeg")}, StartRequest::NotAPicture, "pictures",
         "c.jpeg"},
        {"second argument ignored", {"pictures", "/does/not/exist"}, StartRequest::Folder, "pictures", {}},
        {"missing path", {abs("nothing-here")}, StartRequest::Unusable, {}, {}},
        {"file used as a folder", {abs("pictures/a.jpg/x")}, StartRequest::Unusable, {}, {}},
        {"unknown option skipped", {"--geometry-like", "pictures"}, StartRequest::Folder, "pictures", {}},
        {"help wins", {"pictures", "--help"}, StartRequest::Help, {}, {}},
        {"version", {"-V"}, StartRequest::Version, {}, {}},
    };
    for (const Case& c : cases) {
        const StartRequest r = cmdline::parse(c.args, root_);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        const QString folder = c.folder.isEmpty() ? QString() : root_ + QLatin1Char('/') + c.folder;
        EXPECT_EQ(r.folder, folder) << c.name;
        EXPECT_EQ(r.fileName, c.fileName) << c.name;
    }
}

TEST_F(CommandLine, RootAndItsFiles)
{
    const StartRequest root = parse({"/"});
    EXPECT_EQ(root.kind, StartRequest::Folder);
    EXPECT_EQ(root.folder, QStringLiteral("/"));
    const StartRequest up = parse({"../../../../../../../../.."});
    EXPECT_EQ(up.folder, QStringLiteral("/"));
}

TEST_F(CommandLine, AFolderNameThatIsNotUtf8KeepsItsBytes)
{
    const StartRequest r = parse({abs("\x8e\xca\x90\x5e")});
    ASSERT_EQ(r.kind, StartRequest::Folder);
    EXPECT_EQ(platform::pathBytesFromText(r.folder), abs("\x8e\xca\x90\x5e"));
    // And it can be entered, as the program does before the main window opens.
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(platform::pathBytesFromText(r.folder).constData()), 0);
    EXPECT_EQ(platform::currentFolder(), r.folder);
    ASSERT_EQ(::chdir(previous), 0);
}

TEST_F(CommandLine, AnUnreadableFolderIsNotUsed)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: every folder can be read, so none is unreadable";
    ASSERT_EQ(::chmod(abs("pictures/sub").constData(), 0), 0);
    EXPECT_EQ(parse({abs("pictures/sub")}).kind, StartRequest::Unusable);
    ::chmod(abs("pictures/sub").constData(), 0755);
}

TEST_F(CommandLine, TextsFollowTheLocale)
{
    EXPECT_TRUE(cmdline::helpText(true).startsWith(QStringLiteral("使い方: kestrov-album")));
    EXPECT_TRUE(cmdline::helpText(false).startsWith(QStringLiteral("Usage: kestrov-album")));
    EXPECT_TRUE(cmdline::versionText(false).contains(QStringLiteral("2.26")));
    const QByteArray saved = qgetenv("LC_ALL");
    qputenv("LC_ALL", "ja_JP.UTF-8");
    EXPECT_TRUE(cmdline::japaneseLocale());
    qputenv("LC_ALL", "C.UTF-8");
    EXPECT_FALSE(cmdline::japaneseLocale());
    if (saved.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", saved);
}

} // namespace
