/*
 * Exercises cmdline::parse on a temporary folder tree, and the built program on wrong arguments.
 * The fixture builds the tree for each test and keeps its root twice: as the toolkit's path in
 * dir_, and in root_ as the text form parse returns, from which the expected folders are built.
 * Arguments go in as raw bytes, so a folder name that is not UTF-8 can be followed through parse
 * and back. One test starts the binary as a separate process and compares exit status and error
 * text in two languages.
 */
#include "app/CommandLine.h"
#include "platform/PathText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QRegularExpression>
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
        // A fatal failure in SetUp keeps gtest from running the test body, so no test works on a
        // tree that was not made.
        ASSERT_TRUE(dir_.isValid());
        root_ = platform::textFromPathBytes(QFile::encodeName(dir_.path()));
        // mkpath makes missing parents too, so pictures itself comes from this call; the files
        // below need it.
        QDir(dir_.path()).mkpath(QStringLiteral("pictures/sub"));
        QDir(dir_.path()).mkpath(QStringLiteral("-dash"));
        touch(QStringLiteral("pictures/a.jpg"));
        touch(QStringLiteral("pictures/B.GIF"));
        touch(QStringLiteral("pictures/notes.txt"));
        touch(QStringLiteral("pictures/c.jpeg"));
        // Made with mkdir because QDir takes a QString, which is encoded on its way to the file
        // system; these bytes are not valid UTF-8 and must arrive unchanged.
        const QByteArray sjis = QFile::encodeName(dir_.path()) + "/\x8e\xca\x90\x5e";   // 写真
        ASSERT_EQ(::mkdir(sjis.constData(), 0755), 0);
    }
    // Returns void because ASSERT_TRUE needs it; a failure leaves only this function, and SetUp
    // goes on to its next line.
    void touch(const QString& relative)
    {
        QFile f(dir_.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // An empty cwd stands for root_, so relative arguments resolve inside the tree without
    // changing the process's own folder.
    StartRequest parse(std::initializer_list<QByteArray> args, const QString& cwd = {}) const
    {
        return cmdline::parse(QList<QByteArray>(args), cwd.isEmpty() ? root_ : cwd);
    }
    // Joined as bytes, not as text, so a Shift-JIS name passes through untouched.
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
    // "pictures/sub/.." must come back as root_/pictures: dots are resolved and a trailing slash
    // is dropped. NotAPicture still carries folder and name, while the refused command lines leave
    // both empty.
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
        {"a second path", {"pictures", "/does/not/exist"}, StartRequest::ExtraArgument, {}, {}},
        {"missing path", {abs("nothing-here")}, StartRequest::Unusable, {}, {}},
        {"file used as a folder", {abs("pictures/a.jpg/x")}, StartRequest::Unusable, {}, {}},
        {"unknown option", {"pictures", "--bogus"}, StartRequest::UnknownOption, {}, {}},
        {"a name that starts with a dash, after --", {"--", "-dash"}, StartRequest::Folder, "-dash", {}},
        {"help wins", {"pictures", "--help"}, StartRequest::Help, {}, {}},
        {"version", {"-V"}, StartRequest::Version, {}, {}},
    };
    for (const Case& c : cases) {
        const StartRequest r = cmdline::parse(c.args, root_);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        // An empty expectation stays empty; otherwise the cases without a folder would be compared
        // with root_ and a slash.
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
    // The steps up must outnumber the levels of the temporary folder's path; those left over at
    // the root stay there.
    const StartRequest up = parse({"../../../../../../../../.."});
    EXPECT_EQ(up.folder, QStringLiteral("/"));
}

TEST_F(CommandLine, AFolderNameThatIsNotUtf8KeepsItsBytes)
{
    const StartRequest r = parse({abs("\x8e\xca\x90\x5e")});
    ASSERT_EQ(r.kind, StartRequest::Folder);
    // Compared as bytes: a replacement character put in for an unreadable byte would show here.
    EXPECT_EQ(platform::pathBytesFromText(r.folder), abs("\x8e\xca\x90\x5e"));
    // And it can be entered, as the program does before the main window opens.
    char previous[4096];
    // The working folder belongs to the whole process, so it is saved here and restored below for
    // the tests that follow.
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(platform::pathBytesFromText(r.folder).constData()), 0);
    EXPECT_EQ(platform::currentFolder(), r.folder);
    ASSERT_EQ(::chdir(previous), 0);
}

TEST_F(CommandLine, AnUnreadableFolderIsNotUsed)
{
    // Root passes over permission bits, so mode 0 would not lock the folder.
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: every folder can be read, so none is unreadable";
    ASSERT_EQ(::chmod(abs("pictures/sub").constData(), 0), 0);
    // An EXPECT, so that a mismatch still reaches the line that gives the rights back.
    EXPECT_EQ(parse({abs("pictures/sub")}).kind, StartRequest::Unusable);
    ::chmod(abs("pictures/sub").constData(), 0755);
}

// From a terminal: a wrong usage is said on standard error with the usual status, and no window
// opens.
TEST_F(CommandLine, AWrongUsageIsSaidOnStandardErrorWithStatusTwo)
{
    struct Case {
        QStringList args;
        QString japanese;
        QString english;
    };
    const Case cases[] = {
        {{QStringLiteral("--bogus")}, QStringLiteral("kestrov-album: 不明なオプションです: --bogus\n使い方は「kestrov-album --help」で表示できます。\n"),
         QStringLiteral("kestrov-album: unknown option: --bogus\nTry 'kestrov-album --help' for more information.\n")},
        {{root_ + QStringLiteral("/pictures"), QStringLiteral("second")},
         QStringLiteral("kestrov-album: 指定できるフォルダまたは画像ファイルは一つだけです: second\n使い方は「kestrov-album --help」で表示できます。\n"),
         QStringLiteral("kestrov-album: only one folder or picture can be given: second\nTry 'kestrov-album --help' for more information.\n")},
    };
    for (const Case& c : cases) {
        for (const char* locale : {"ja_JP.UTF-8", "en_US.UTF-8"}) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // LANGUAGE would take precedence over the locale in choosing the language of messages,
            // so an inherited one must go.
            env.remove(QStringLiteral("LANGUAGE"));
            env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.path());   // no language setting of the user
            p.setProcessEnvironment(env);
            // The toolkit's own options are no unknown ones.
            p.start(QStringLiteral(KESTROV_ALBUM_BINARY), QStringList{QStringLiteral("-style"), QStringLiteral("fusion")} + c.args);
            // A program that opened its window instead of exiting would run on and fail here after
            // 20 seconds.
            ASSERT_TRUE(p.waitForFinished(20000)) << c.args.join(u' ').toStdString();
            // The exit code means something only after a normal exit, not after a crash.
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p.exitCode(), 2) << locale;
            // Qt may write a QStandardPaths notice first. Without the multiline option ^ matches
            // only at the very start, so at most that one line is removed and the rest must match
            // whole.
            EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()).remove(QRegularExpression(QStringLiteral("^QStandardPaths:[^\n]*\n"))),
                      QByteArray(locale).startsWith("ja") ? c.japanese : c.english);
            EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
        }
    }
}

// Without the English catalogue (the tests run under no locale or C) the texts are the Japanese
// ones; the English ones come from the catalogue (TranslationTest).
TEST_F(CommandLine, TextsAreJapaneseWithoutTheEnglishCatalogue)
{
    EXPECT_TRUE(cmdline::helpText().startsWith(QStringLiteral("使い方: kestrov-album")));
    EXPECT_EQ(cmdline::versionText(), QStringLiteral("Kestrovフォトアルバム Ver.2.26\n"));
}

} // namespace
