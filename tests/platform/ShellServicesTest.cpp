// The shell's windows and launchers: the folder picker, the save dialog, the properties window
// (the desktop file manager over D-Bus, else the program's own) and Paint.

#include "PlatformTestSupport.h"

#include "platform/DesktopShell.h"
#include "platform/FilePropertiesDialog.h"
#include "platform/ProgramLauncher.h"
#include "platform/LinuxDrives.h"
#include "platform/PathText.h"
#include "platform/QtFileDialogs.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QDBusConnection>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace platform;
using namespace platformtest;

// Drives the platform layer's real Qt dialogs, D-Bus call, process start and drive list from
// inside the test process and compares what they did with what a user or the desktop would see.
// The dialog calls block in a modal loop, so a test first arms whenDialogOpens, whose timer then
// acts on the dialog from within that loop. Captured titles, folders and options are checked after
// the call returns. Outside programs are replaced by a private message bus and by small scripts on
// PATH. Names in Shift-JIS bytes run through several tests to show that paths survive the trip
// through text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE
using platform::fake::ScriptedDialogs;

namespace {

// Acts on the file dialog once it is open and has pre-selected its preset name (which it
// does only after listing the folder, over whatever was typed before), as the user would.
void whenDialogOpens(std::function<void(QFileDialog*)> act)
{
    // Lives on the heap because this function returns before the dialog exists; the timer fires
    // later, inside the modal loop of the call under test. The counter is shared for the same
    // reason.
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, tries] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Ticks before a dialog is up do not count towards the limit below.
        if (!dialog)
            return;
        // These are object names inside Qt's own widget-based file dialog, so the helpers depend
        // on that dialog being shown rather than a native one.
        auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Only a preset name is pre-selected late; without one the dialog is ready at once.
        const bool preset = name && !name->text().isEmpty();
        const bool preselected = list && list->selectionModel() && list->selectionModel()->hasSelection();
        // The counter moves only while a preset name still waits for its selection. At 10 ms a
        // tick, the 301st such tick, after about three seconds, acts anyway instead of hanging the
        // test.
        if (!preset || preselected || ++*tries > 300) {
            // Stopped before acting, so a nested event loop started by the action cannot fire it a
            // second time. Deletion is deferred because the running lambda belongs to this timer's
            // connection.
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start(10);
}

// Typing a name: the typed text replaces the pre-selected entry (a dialog without focus, as
// under the offscreen platform, keeps its list selection otherwise).
void typeName(QFileDialog* d, const QString& name)
{
    if (auto* list = d->findChild<QAbstractItemView*>(QStringLiteral("listView")))
        list->clearSelection();
    d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
}

TEST(FolderPicker, ReturnsTheChosenFolderOrNothing)
{
    TempDir work;
    QDir(work.path()).mkdir(QStringLiteral("Trip"));
    const QString trip = work.path() + QStringLiteral("/Trip");
    ScriptedDialogs dialogs;
    DesktopShell shell(dialogs);

    QString shownTitle, startedIn;
    // Armed before browseForFolder, which does not return until the dialog closes. That is also
    // why the lambda may capture locals by reference.
    whenDialogOpens([&](QFileDialog* d) {
        shownTitle = d->windowTitle();
        startedIn = d->directory().absolutePath();
        d->setDirectory(trip);  // the user opens Trip and confirms it
        // With the name field empty, the dialog answers with the folder it is showing, here Trip,
        // instead of an entry inside it.
        d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->clear();
        // QFileDialog makes accept() protected. Calling it through QDialog compiles, and virtual
        // dispatch still runs the file dialog's own version.
        static_cast<QDialog*>(d)->accept();
    });
    const QString picked = shell.browseForFolder(nullptr, QStringLiteral("フォルダを選択してください。"),
                                                 QStringLiteral("0"), BIF_RETURNONLYFSDIRS);
    EXPECT_EQ(picked, trip);
    EXPECT_EQ(shownTitle, QStringLiteral("フォルダを選択してください。"));
    EXPECT_EQ(startedIn, QDir::homePath()) << "\"0\" pre-selects nothing";

    whenDialogOpens([&](QFileDialog* d) {
        startedIn = d->directory().absolutePath();
        d->reject();
    });
    // The second run starts from a real path and is cancelled: the picker must open in Trip, yet
    // return an empty string rather than the starting folder.
    EXPECT_EQ(shell.browseForFolder(nullptr, QStringLiteral("t"), trip, BIF_RETURNONLYFSDIRS), QString());
    EXPECT_EQ(startedIn, trip);
}

TEST(ShellProgress, ALongCopyKeepsServingTheWindows)
{
    TempDir work;
    const FsPath from = sandboxPath(work) / "big.jpg";
    // Three chunks long, so the copy cannot finish in one step and has gaps between chunks where
    // events can be served.
    writeFile(from, std::string(3 * FileOperationEngine::chunkSize, 'b'));
    ScriptedDialogs dialogs;
    DesktopShell shell(dialogs);
    bool servedDuringCopy = false;
    // A zero timer needs an event loop to fire, and this test runs none itself. The flag can
    // therefore turn true only if fileOperation serves events while it works.
    QTimer::singleShot(0, [&] { servedDuringCopy = true; });

    EXPECT_TRUE(shell.fileOperation(FileOperation{nullptr, FO_COPY, from, sandboxPath(work) / "copy.jpg", 0}).done());
    EXPECT_TRUE(servedDuringCopy);
    EXPECT_EQ(readFile(sandboxPath(work) / "copy.jpg"), readFile(from));
}

TEST(SaveDialog, ShowsTheRecordAndReturnsThePathAndItsName)
{
    TempDir work;
    const QString folder = work.path();
    writeFile(toFsPath(folder + QStringLiteral("/a.jpg")), "A");
    writeFile(toFsPath(folder + QStringLiteral("/taken.jpg")), "T");
    QtFileDialogs files;
    SaveRequest request{nullptr,
                        QStringLiteral("画像ファイル(BMP,JPG,GIF)"),
                        QStringLiteral("*.jpg;*.bmp;*.gif"),
                        QStringLiteral("a.jpg　を保存します。"),
                        folder,
                        folder + QStringLiteral("/a.jpg"),
                        OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST};

    QString title, dir;
    QStringList filters;
    bool noOverwriteQuestion = false;
    whenDialogOpens([&](QFileDialog* d) {
        title = d->windowTitle();
        filters = d->nameFilters();
        dir = d->directory().absolutePath();
        noOverwriteQuestion = d->testOption(QFileDialog::DontConfirmOverwrite);
        // The typed name has no suffix and no such file exists. The dialog must still accept it,
        // despite OFN_FILEMUSTEXIST, and hand back plain "b" with no extension added from the
        // filter.
        typeName(d, QStringLiteral("b"));
        static_cast<QDialog*>(d)->accept();
    });
    const SaveResult chosen = files.save(request);
    EXPECT_TRUE(chosen.accepted);
    EXPECT_EQ(chosen.path, folder + QStringLiteral("/b"));
    EXPECT_EQ(chosen.fileTitle, QStringLiteral("b"));
    EXPECT_EQ(title, QStringLiteral("a.jpg　を保存します。"));
    // The semicolon-separated patterns must reach Qt separated by spaces, in parentheses after the
    // filter's name, since that is the form from which QFileDialog reads its patterns.
    EXPECT_EQ(filters, QStringList{QStringLiteral("画像ファイル(BMP,JPG,GIF) (*.jpg *.bmp *.gif)")});
    EXPECT_EQ(dir, folder);
    EXPECT_TRUE(noOverwriteQuestion);

    // An existing name is taken as it is: the shell asks about replacing it later.
    whenDialogOpens([&](QFileDialog* d) {
        typeName(d, QStringLiteral("taken.jpg"));
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_EQ(files.save(request).fileTitle, QStringLiteral("taken.jpg"));

    whenDialogOpens([](QFileDialog* d) { d->reject(); });
    EXPECT_FALSE(files.save(request).accepted);
}

TEST(Properties, WithoutAFileManagerTheProgramsOwnWindowShowsTheFile)
{
    TempDir work;
    const FsPath picture = sandboxPath(work) / sjisName;
    {
        // A real bitmap is encoded in memory because the window reports pixel dimensions, which
        // arbitrary bytes would not give. The 3 by 2 size makes swapped width and height visible.
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        writeFile(picture, bmp.toStdString());
    }
    ::chmod(picture.c_str(), 0444);
    ScriptedDialogs dialogs;
    DesktopShell shell(dialogs);
    // Without a bus there is no file manager to ask, which forces the program's own window
    // whatever desktop the tests run on.
    shell.setFileManagerBus(std::nullopt);

    // The result follows the ShellExecute convention: above 32 means success, 32 or less means
    // failure.
    EXPECT_GT(shell.showFileProperties(nullptr, picture), 32);
    FilePropertiesDialog* window = nullptr;
    // The call returns while the window stays open, so the test looks for it among the top-level
    // widgets until it is visible.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<FilePropertiesDialog*>(w); p && p->isVisible())
                window = p;
        return window != nullptr;
    }));
    auto text = [&](const char* name) { return window->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(text("name"), displayName(picture));
    EXPECT_EQ(text("folder"), work.path());
    EXPECT_EQ(text("size"), QStringLiteral("%1 バイト").arg(std::filesystem::file_size(picture)));
    EXPECT_EQ(text("pixels"), QStringLiteral("3 × 2 ピクセル"));
    EXPECT_EQ(text("readOnly"), QStringLiteral("はい"));
    testsupport::saveScreenshot(window, QStringLiteral("platform-properties"));
    window->close();

    // A missing file must be reported through the return value, in the failure range.
    EXPECT_LE(shell.showFileProperties(nullptr, sandboxPath(work) / "gone.jpg"), 32);
}

// A stand-in desktop file manager on a private session bus.
class FileManagerStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // Calls append here instead of replacing the list, so a request sent twice would show up as
    // two entries and fail the comparison.
    QStringList shown;
public Q_SLOTS:
    // D-Bus finds this slot by its name and argument types, a string list followed by a string, on
    // the interface named above. Changing any of these leaves the client's call without a
    // receiver.
    void ShowItemProperties(const QStringList& uris, const QString& startupId)
    {
        (void)startupId;
        shown += uris;
    }
};

TEST(Properties, AskTheDesktopFileManagerOverDBus)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "needs dbus-daemon (Debian package dbus-daemon)";
    QProcess bus;
    // With --nofork the daemon stays this process's child, so the kill at the end reaches it. The
    // address is printed to descriptor 1, its standard output, where QProcess can read it.
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted());
    // Waits for a complete line, in slices of 50 ms for up to ten seconds, so a partly written
    // address is not used.
    ASSERT_TRUE(testsupport::waitUntil([&] { return bus.canReadLine() || bus.waitForReadyRead(50); }, 10000));
    const QString address = QString::fromLatin1(bus.readLine().trimmed());

    QDBusConnection serviceSide = QDBusConnection::connectToBus(address, QStringLiteral("kestrov-fm"));
    ASSERT_TRUE(serviceSide.isConnected());
    FileManagerStandIn fileManager;
    // The object is exported before the service name is claimed, so a caller that can see the name
    // also finds the object.
    ASSERT_TRUE(serviceSide.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                           QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serviceSide.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    // A second connection from the same process plays the client. The two need different names,
    // because connectToBus returns the existing connection when a name is already in use.
    QDBusConnection client = QDBusConnection::connectToBus(address, QStringLiteral("kestrov-client"));

    TempDir work;
    const FsPath picture = sandboxPath(work) / sjisName;
    writeFile(picture, "P");
    ScriptedDialogs dialogs;
    DesktopShell shell(dialogs);
    shell.setFileManagerBus(client);

    EXPECT_GT(shell.showFileProperties(nullptr, picture), 32);
    // Checked without waiting, so the request must have reached the slot by the time
    // showFileProperties returned. The URI escapes the file name's raw bytes, 93 FA 96 7B, and
    // does not convert them to UTF-8 first; slashes stay as separators.
    EXPECT_EQ(fileManager.shown,
              QStringList{QStringLiteral("file://") + QString::fromLatin1(QFile::encodeName(work.path()).toPercentEncoding("/"))
                          + QStringLiteral("/%93%FA%96%7B.jpg")});
    // Tests visibility rather than existence, because a window closed by another test may still be
    // among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<FilePropertiesDialog*>(w)) {
            EXPECT_FALSE(w->isVisible()) << "the program's own window opened too";
        }
    }

    // Qt keeps connections by name for the whole process, so both names are dropped before their
    // bus goes away. Waiting after the kill lets QProcess see the daemon end before it is
    // destroyed.
    QDBusConnection::disconnectFromBus(QStringLiteral("kestrov-client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("kestrov-fm"));
    bus.kill();
    bus.waitForFinished();
}

// A paint program that writes down the arguments it was given.
struct FakePaint {
    TempDir bin;
    // Initialized from bin, so it has to stay declared after it.
    FsPath record = sandboxPath(bin) / "args";
    void install(const char* name)
    {
        const FsPath script = sandboxPath(bin) / name;
        // Writes the argument count and then the arguments, each followed by a bar: one argument
        // "x" gives "1|x|". The text goes to a temporary file that is renamed, so a waiting test
        // cannot read half a record. mv needs its full path because PATH holds just the fake
        // programs.
        writeFile(script, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + record.native() + ".tmp'\n/bin/mv '"
                              + record.native() + ".tmp' '" + record.native() + "'\n");
        ::chmod(script.c_str(), 0755);
    }
};

TEST(Paint, StartsTheFirstPaintProgramWithThePathAsOneArgumentNeverThroughAShell)
{
    FakePaint paint;
    paint.install("pinta");
    paint.install("gimp");
    ScopedEnv path("PATH", paint.bin.path().toLocal8Bit());
    TempDir work;
    // The quote, semicolons and command substitution would split or run the name if it passed
    // through a shell. The Shift-JIS bytes check that the path is not re-encoded on the way.
    const FsPath picture = sandboxPath(work) / ("a\"; touch pwned; $(touch pwned2) " + sjisName);
    writeFile(picture, "P");

    DesktopLauncher launcher;
    // Both programs are installed, so the result shows that pinta is preferred to gimp.
    EXPECT_EQ(launcher.chooseProgram(), paint.bin.path() + QStringLiteral("/pinta"));
    ASSERT_TRUE(launcher.openInPaint(picture));
    // openInPaint does not wait for the program to finish, so the record may appear some time
    // after it returns.
    ASSERT_TRUE(testsupport::waitUntil([&] { return platformtest::exists(paint.record); }, 10000));
    EXPECT_EQ(bytes(readFile(paint.record).value_or("")), bytes("1|" + picture.native() + "|"));
    EXPECT_FALSE(platformtest::exists(sandboxPath(work) / "pwned"));
    EXPECT_FALSE(platformtest::exists("pwned2"));
}

TEST(Paint, FallsBackToTheDesktopsProgramAndSaysWhenThereIsNone)
{
    FakePaint paint;
    paint.install("xdg-open");
    ScopedEnv path("PATH", paint.bin.path().toLocal8Bit());
    DesktopLauncher withFallback;
    EXPECT_EQ(withFallback.chooseProgram(), paint.bin.path() + QStringLiteral("/xdg-open"));

    TempDir empty;
    ScopedEnv nothing("PATH", empty.path().toLocal8Bit());
    // Built after PATH points to an empty folder, so not even xdg-open can be found. The answer is
    // then an empty program name, and openInPaint reports false.
    DesktopLauncher none;
    EXPECT_EQ(none.chooseProgram(), QString());
    EXPECT_FALSE(none.openInPaint("/tmp/a.jpg"));
}

} // namespace

#include "ShellServicesTest.moc"

namespace {

// A folder and a picture with Shift-JIS names (not UTF-8), through the real save dialog: it opens
// in that folder, shows both names in Japanese, and returns paths in the folder the bytes name;
// a folder that does not exist is said, not silently opened again.
TEST(SaveDialog, AShiftJisFolderOpensAsItselfAndItsPathsComeBackAsItsBytes)
{
    TempDir work;
    // The last byte, 7B, is also an ASCII brace. The name thus mixes bytes that are not valid
    // UTF-8 with one that is.
    const std::string folderBytes = sandboxPath(work).native() + "/\x93\xFA\x96\x7B";  // 日本
    std::filesystem::create_directory(folderBytes);
    writeFile(FsPath(folderBytes) / sjisName2, "P");                                    // 写真.jpg
    // The dialog works with text, so the raw bytes are turned into a QString here, and
    // pathBytesFromText turns the results back for the comparisons below.
    const QString folder = textFromPathBytes(QByteArray::fromStdString(folderBytes));
    const QString picture = folder + QLatin1Char('/') + textFromPathBytes(QByteArray::fromStdString(sjisName2));
    ScriptedDialogs dialogs;
    failOnUnexpected(dialogs);
    QtFileDialogs files(&dialogs);
    SaveRequest request;
    request.filterName = QStringLiteral("画像ファイル(BMP,JPG,GIF)");
    request.filterPatterns = QStringLiteral("*.jpg;*.bmp;*.gif");
    request.title = textFromPathBytes(QByteArray::fromStdString(sjisName2)) + QStringLiteral("の名前の変更");
    request.initialFolder = folder;
    request.initialPath = picture;
    request.flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;

    // The preset name, unchanged.
    QString shownTitle, shownName, shownFolder;
    whenDialogOpens([&](QFileDialog* d) {
        shownTitle = d->windowTitle();
        shownName = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        shownFolder = d->directory().dirName();
        static_cast<QDialog*>(d)->accept();
    });
    const SaveResult same = files.save(request);
    ASSERT_TRUE(same.accepted);
    EXPECT_EQ(shownTitle, QStringLiteral("写真.jpgの名前の変更"));
    EXPECT_EQ(shownName, QStringLiteral("写真.jpg"));
    EXPECT_EQ(shownFolder, QStringLiteral("日本"));
    EXPECT_EQ(bytes(pathBytesFromText(same.path).toStdString()), bytes(folderBytes + "/" + sjisName2));

    // A new name typed in.
    whenDialogOpens([&](QFileDialog* d) {
        typeName(d, QStringLiteral("新しい名前.jpg"));
        static_cast<QDialog*>(d)->accept();
    });
    const SaveResult renamed = files.save(request);
    ASSERT_TRUE(renamed.accepted);
    // The folder keeps its Shift-JIS bytes while the newly typed name is encoded as UTF-8, so one
    // path may hold both encodings.
    EXPECT_EQ(bytes(pathBytesFromText(renamed.path).toStdString()), bytes(folderBytes + "/新しい名前.jpg"));
    EXPECT_EQ(renamed.fileTitle, QStringLiteral("新しい名前.jpg"));

    // A folder that does not exist: a message, then the dialog again (cancelled here).
    dialogs.expectMessage(Answer::Ok);
    whenDialogOpens([&](QFileDialog* d) {
        typeName(d, work.path() + QStringLiteral("/nowhere/x.jpg"));
        static_cast<QDialog*>(d)->accept();
        // Armed after accept(), so it meets the reopened dialog and not the one just confirmed.
        // Without it the second dialog would wait for an answer and save would not return.
        whenDialogOpens([](QFileDialog* again) { again->reject(); });
    });
    EXPECT_FALSE(files.save(request).accepted);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].request.text.contains(QStringLiteral("nowhere")));
    dialogs.verifyAllUsed();
}

} // namespace

namespace {

// The drive list hears of every change of the mount table.
TEST(LinuxDrivesWatch, AMountAnnouncesAChange)
{
    platform::LinuxDrives drives;
    int changes = 0;
    drives.changed = [&] { ++changes; };
    Tmpfs medium("size=64k,mode=0755");
    REQUIRE_TMPFS(medium);
    // Waits because the notice arrives through the event loop. It asks for at least one change,
    // not exactly one, since other mounts may happen meanwhile.
    EXPECT_TRUE(testsupport::waitUntil([&] { return changes > 0; }));
}

} // namespace

namespace {

// A folder whose name is not UTF-8 lies on its volume like any other: its kind and readiness are
// those of the folder above it, so the commands that depend on them stay available there.
TEST(LinuxDrivesNames, AFolderWhoseNameIsNotUtf8HasItsVolumesKind)
{
    QTemporaryDir dir;
    const QByteArray sjis = QFile::encodeName(dir.path()) + "/\x97\xb7\x8d\x73";   // 旅行 in Shift-JIS
    // Made with the system call so that the bytes reach the disk as they are, with no text
    // conversion in between.
    ASSERT_EQ(::mkdir(sjis.constData(), 0755), 0);
    const QString folder = platform::textFromPathBytes(sjis);
    platform::LinuxDrives drives;
    // Checked first, because the comparison below would also hold if both kinds were Unknown.
    EXPECT_NE(drives.kindOf(folder), platform::DriveKind::Unknown);
    EXPECT_EQ(drives.kindOf(folder), drives.kindOf(dir.path()));
    EXPECT_TRUE(drives.isReady(folder));
    // A missing subfolder is not ready, so readiness cannot simply be copied from the nearest
    // existing folder above.
    EXPECT_FALSE(drives.isReady(platform::textFromPathBytes(sjis + "/\x8e\xca")));   // not there
}

} // namespace
