// The installed program as a user gets it: `cmake --install` into a fresh prefix, the desktop
// files the desktop's own validators accept, the plug-in found from the installed program's
// folder and decoding through it, and the Debian package with its computed dependencies.

#include "platform/SpiDecoderPlugin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A code of -1 means that the program gave no exit code of its own: it did not start, ran out of
// time or crashed.
struct Outcome {
    int code = -1;
    QString out;
};

// Runs a program to its end and returns its exit code and output. An empty working folder leaves
// the process in the test's own.
Outcome run(const QString& program, const QStringList& args, const QString& workingFolder = {},
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    // Errors and normal output arrive in one text, so a failed check can print what the program
    // complained about, and a check for exact output also fails on a stray warning.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    p.start(program, args);
    Outcome r;
    // Waits two minutes at most. A program that could not be started ends here too, with code -1
    // and no output; one still running is killed when p is destroyed.
    if (!p.waitForFinished(120000))
        return r;
    // After a crash exitCode() has no meaning, so the outcome is -1, which no check for 0 can
    // mistake for success.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAll());
    return r;
}

// One install of the build into a temporary prefix, shared by the tests of this file.
class InstallTree : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The result is kept rather than asserted here,
    // so that SetUp can fail each test with the install log.
    static void SetUpTestSuite()
    {
        // Held by pointer so that the folder is removed in TearDownTestSuite, not at the end of
        // the process.
        dest_ = new QTemporaryDir;
        const Outcome r = run(QStringLiteral(KESTROV_CMAKE),
                          {QStringLiteral("--install"), QStringLiteral(KESTROV_BINARY_DIR), QStringLiteral("--prefix"),
                           dest_->path() + QStringLiteral("/usr")});
        installed_ = r.code == 0;
        installLog_ = new QString(r.out);
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the installed tree, so prefix() must not be
        // called after this.
        delete dest_;
        delete installLog_;
    }
    void SetUp() override { ASSERT_TRUE(installed_) << installLog_->toStdString(); }
    // The same folder that was passed to --prefix. It needs dest_, so it can be used from
    // SetUpTestSuite until the suite is torn down.
    static QString prefix() { return dest_->path() + QStringLiteral("/usr"); }

    static QTemporaryDir* dest_;
    static QString* installLog_;
    static bool installed_;
};
QTemporaryDir* InstallTree::dest_ = nullptr;
QString* InstallTree::installLog_ = nullptr;
bool InstallTree::installed_ = false;

TEST_F(InstallTree, PutsEveryFileWhereTheDesktopLooks)
{
    QStringList expected = {
        QStringLiteral("bin/kestrov-album"),
        QStringLiteral("lib/kestrov-album/ifjpeg.spi"),
        QStringLiteral("share/applications/jp.kestrov.album.desktop"),
        QStringLiteral("share/metainfo/jp.kestrov.album.metainfo.xml"),
        QStringLiteral("share/icons/hicolor/scalable/apps/kestrov-album.svg"),
        QStringLiteral("share/kestrov-album/translations/kestrov-album_en.qm"),
    };
    // arg() fills both places of %1: 48 gives hicolor/48x48/apps/kestrov-album.png.
    for (int size : {16, 32, 48, 64, 128, 256})
        expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/kestrov-album.png").arg(size);
    for (const QString& file : expected)
        EXPECT_TRUE(QFileInfo(prefix() + QLatin1Char('/') + file).isFile()) << file.toStdString();
    // The picture inside has to match the folder it lies in. An icon that cannot be read gives a
    // null image of size 0 x 0 and fails here as well.
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QImage icon(prefix() + QStringLiteral("/share/icons/hicolor/%1x%1/apps/kestrov-album.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
    }
    // Nothing of the tests or benchmarks is installed.
    EXPECT_EQ(QDir(prefix() + QStringLiteral("/bin")).entryList(QDir::Files), QStringList{QStringLiteral("kestrov-album")});
}

TEST_F(InstallTree, TheInstalledProgramFindsItsPlugInAndDecodesThroughIt)
{
    const QString bin = prefix() + QStringLiteral("/bin");
    // The search starts from the installed bin folder. The expected path is canonical, so links in
    // the temporary folder's path are resolved in it.
    const QString plugin = platform::SpiDecoderPlugin::locate(bin);
    EXPECT_EQ(plugin, QFileInfo(prefix() + QStringLiteral("/lib/kestrov-album/ifjpeg.spi")).canonicalFilePath());

    QTemporaryDir pictures;
    // One colour throughout, so that a pixel of the reduced picture can be checked without working
    // out where it came from.
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    const QString jpeg = pictures.filePath(QStringLiteral("red.jpg"));
    ASSERT_TRUE(picture.save(jpeg, "JPEG", 90));
    platform::SpiDecoderPlugin decoder(plugin);
    ASSERT_TRUE(decoder.available());
    const platform::PluginPicture thumb = decoder.preview(jpeg, 100);
    ASSERT_TRUE(thumb.ok());
    // The natural size stays that of the file, although the decoded image is smaller.
    EXPECT_EQ(thumb.naturalSize, QSize(640, 480));
    EXPECT_LT(thumb.image.width(), 640);   // a reduced decode, as the thumbnails use
    // JPEG is lossy, so red may lie between 192 and 208.
    EXPECT_NEAR(qRed(thumb.image.pixel(10, 10)), 200, 8);

    // The installed program runs from any folder, with no build folder beside it.
    const Outcome version = run(bin + QStringLiteral("/kestrov-album"), {QStringLiteral("--version")}, pictures.path());
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.contains(QStringLiteral("2.26"))) << version.out.toStdString();
}

// The installed program finds its English catalogue and speaks the locale's language; a C locale
// keeps the Japanese texts.
TEST_F(InstallTree, TheInstalledProgramSpeaksTheLocalesLanguage)
{
    QTemporaryDir config;   // no settings file of the user's to override the locale
    const auto versionUnder = [&](const char* lang) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // These variables can outrank LANG. If the tester's own environment set one of them, the
        // value inserted below would have no effect.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            e.remove(QString::fromLatin1(name));
        e.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        return run(prefix() + QStringLiteral("/bin/kestrov-album"), {QStringLiteral("--version")}, config.path(), e);
    };
    const Outcome english = versionUnder("en_US.UTF-8");
    EXPECT_EQ(english.code, 0);
    // Compared whole, line end included, so an extra line or a warning on the error channel fails
    // too.
    EXPECT_EQ(english.out, QStringLiteral("Kestrov Photo Album 2.26\n"));
    const Outcome japanese = versionUnder("C");
    EXPECT_EQ(japanese.code, 0);
    EXPECT_EQ(japanese.out, QStringLiteral("Kestrovフォトアルバム Ver.2.26\n"));
}

TEST_F(InstallTree, TheDesktopValidatorsAcceptItsFiles)
{
    // findExecutable returns an empty string for a program that is not on the search path; if
    // either validator is missing, the whole test is skipped.
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (validate.isEmpty() || appstream.isEmpty())
        GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed (scripts/install-deps.sh installs them)";
    const Outcome desktop = run(validate, {prefix() + QStringLiteral("/share/applications/jp.kestrov.album.desktop")});
    EXPECT_EQ(desktop.code, 0) << desktop.out.toStdString();
    // The validator can print warnings and still exit with 0, so its output has to be empty as
    // well.
    EXPECT_TRUE(desktop.out.trimmed().isEmpty()) << desktop.out.toStdString();
    // --no-net keeps appstreamcli from checking web addresses, so the result does not depend on a
    // connection. Here the exit code decides alone, and its output is just shown on failure.
    const Outcome meta = run(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                     prefix() + QStringLiteral("/share/metainfo/jp.kestrov.album.metainfo.xml")});
    EXPECT_EQ(meta.code, 0) << meta.out.toStdString();

    QFile entry(prefix() + QStringLiteral("/share/applications/jp.kestrov.album.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The line end is part of the search, so a value with something added to it does not pass:
    // "Icon=kestrov-album-2" would not match "Icon=kestrov-album".
    for (const char* line : {"Name=Kestrov Photo Album", "Name[ja]=Kestrovフォトアルバム",
                             "Categories=Graphics;Photography;Viewer;",
                             "MimeType=inode/directory;image/jpeg;image/bmp;image/gif;", "Exec=kestrov-album %f",
                             "Icon=kestrov-album"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line) + QLatin1Char('\n'))) << line;
}

// Not a test of the InstallTree fixture: CPack makes the package from the build folder, so it does
// not depend on the install into the temporary prefix.
TEST(DebianPackage, HoldsTheInstallTreeAndComputedDependencies)
{
    const QString dpkgDeb = QStandardPaths::findExecutable(QStringLiteral("dpkg-deb"));
    if (dpkgDeb.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("dpkg-shlibdeps")).isEmpty())
        GTEST_SKIP() << "dpkg-deb or dpkg-shlibdeps is not installed (Debian's dpkg-dev)";
    QTemporaryDir out;
    // -B sends the package to a fresh folder, so that one left in the build folder by an earlier
    // run cannot be picked up below.
    const Outcome pack = run(QStringLiteral(KESTROV_CPACK),
                         {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out.path(),
                          QStringLiteral("--config"), QStringLiteral(KESTROV_BINARY_DIR "/CPackConfig.cmake")},
                         QStringLiteral(KESTROV_BINARY_DIR));
    ASSERT_EQ(pack.code, 0) << pack.out.toStdString();
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("kestrov-album_*.deb")});
    // Has to stop the test when it fails, because front() needs an entry. The output of CPack is
    // shown to tell why there is none, or more than one.
    ASSERT_EQ(debs.size(), 1) << pack.out.toStdString();
    const QString deb = out.filePath(debs.front());

    // dpkg-deb -f prints one control field, here Depends, as a single list. The loop below looks
    // for package names in it and leaves the versions open.
    const Outcome depends = run(dpkgDeb, {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    ASSERT_EQ(depends.code, 0);
    // Computed from the program's libraries, plus the fonts and Qt's Japanese catalogue that no
    // library names.
    for (const char* package : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libjpeg62-turbo", "libc6",
                                "fonts-ipafont-gothic", "fonts-ipafont-mincho", "qt6-translations-l10n"})
        EXPECT_TRUE(depends.out.contains(QLatin1String(package))) << package << " in " << depends.out.toStdString();

    // dpkg-deb -c lists the archive with paths that begin with "./", which is why the names below
    // do too.
    const Outcome contents = run(dpkgDeb, {QStringLiteral("-c"), deb});
    ASSERT_EQ(contents.code, 0);
    for (const char* file : {"./usr/bin/kestrov-album", "./usr/lib/kestrov-album/ifjpeg.spi",
                             "./usr/share/applications/jp.kestrov.album.desktop",
                             "./usr/share/metainfo/jp.kestrov.album.metainfo.xml",
                             "./usr/share/icons/hicolor/256x256/apps/kestrov-album.png",
                             "./usr/share/icons/hicolor/scalable/apps/kestrov-album.svg",
                             "./usr/share/kestrov-album/translations/kestrov-album_en.qm"})
        EXPECT_TRUE(contents.out.contains(QLatin1String(file))) << file;
}

} // namespace
