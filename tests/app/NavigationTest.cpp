// Keyboard and folder navigation of the main window, and the open-file command, on real
// folders: the function keys whichever control has the focus, the folder picker (one render,
// also onto another drive), the sibling buttons, and opening one file onto its page.

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/Navigation.h"
#include "browse/ThumbnailPipeline.h"
#include "platform/CupsPrintSystem.h"
#include "platform/PathText.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/RecordingPrinter.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "platform/fake/ScriptedShell.h"
#include "resources/PictureButton.h"
#include "tests/support/PrintTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>

using platform::Answer;

namespace {

// The hue comes from a hash of the path, so different files usually differ in colour; the
// remainder keeps it within 0 to 359. A failed ASSERT leaves only this helper, and the calling
// test runs on with the failure recorded.
void writeBmp(const QString& path)
{
    QImage img(16, 12, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(int(qHash(path) % 360), 120, 230));
    ASSERT_TRUE(img.save(path, "BMP")) << path.toStdString();
}

// Puts the window on real folders below a temporary one and counts the decodes. The tests compare
// the counter before and after a command, which tells how often a page was rendered.
class Navigating : public AlbumWindowTest {
protected:
    void SetUp() override
    {
        AlbumWindowTest::SetUp();
        ASSERT_TRUE(sandbox.isValid());
    }
    // The fake display's own screen.
    platform::DisplayMode screenMode() const override { return platform::fake::FakeDisplaySettings().currentMode; }
    // Creates missing parents as well and accepts a folder that already exists, so calls may
    // overlap: folder("p") and then folder("p/menu"). The returned path is the one the state is
    // compared with.
    QString folder(const QString& relative)
    {
        const QString path = sandbox.path() + QLatin1Char('/') + relative;
        QDir().mkpath(path);
        return path;
    }
    MainWindow& startIn(const QString& path)
    {
        // The window is started first and its decoder replaced afterwards, so the count is meant
        // for what a test does later. Tests therefore take differences and do not rely on the
        // total.
        MainWindow& f = start(path);
        // Every decode counts: with one picture in a folder, one decode is one render.
        f.pipeline().setDecoder([this](const QString& p, bool, int side) {
            // Counted before the decoding, so a file that cannot be read counts as well.
            ++decodes;
            return thumbs::decodeWithImageReader(p, side);
        });
        return f;
    }
    Navigation& nav() { return app->navigation(); }

    QTemporaryDir sandbox;
    // Atomic, so that the count stays exact when decodes run on threads of the pipeline.
    std::atomic<int> decodes{0};
};

TEST_F(Navigating, FunctionKeysWorkWhicheverControlHasTheFocus)
{
    const QString p = folder("p");
    folder("p/menu");
    MainWindow& f = startIn(p);
    f.activateWindow();
    // One plain F1 from each of the two lists gives the two documents expected below. The casts
    // give the braced list a single element type.
    for (QWidget* focus : {static_cast<QWidget*>(f.folderList), static_cast<QWidget*>(f.pageList)}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_F1);
    }
    EXPECT_EQ(printing.documents.size(), 2u);
    // With Ctrl, Alt or Shift the keys must do nothing: the count stays at 2 and the folder stays
    // p. The plain F5 further down then enters the menu folder, which shows that the key itself
    // works from there.
    QTest::keyClick(f.folderList, Qt::Key_F1, Qt::ControlModifier);
    QTest::keyClick(f.folderList, Qt::Key_F1, Qt::AltModifier);
    QTest::keyClick(f.folderList, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(printing.documents.size(), 2u);
    EXPECT_EQ(state().currentFolder, p);
    QTest::keyClick(f.pageList, Qt::Key_F5);
    EXPECT_EQ(state().currentFolder, p + "/menu");
}

TEST_F(Navigating, F1PrintsTheSiblingPathsBelowABlankLine)
{
    const QString p = folder("p");
    // The capital B separates the two possible orders: ignoring case it stands between a and c,
    // while by character code it would come first.
    for (const char* name : {"a", "B", "c"})
        folder(QStringLiteral("p/") + name);
    MainWindow& f = startIn(p + "/B");
    nav().keyDown(112, Qt::NoModifier);
    ASSERT_EQ(printing.documents.size(), 1u);
    const platform::fake::RecordedDocument& doc = printing.last();
    EXPECT_EQ(doc.printer, QStringLiteral("Fake Printer"));
    EXPECT_FALSE(doc.request.paper.has_value());
    EXPECT_TRUE(doc.ended);
    const auto lines = doc.callsOf(platform::fake::PrintCall::Kind::Text);
    // One blank line and one line for each of the three siblings, the current folder B among them.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, QStringLiteral(" "));
    EXPECT_EQ(lines[0].fontFamily, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(lines[0].fontSize, 10.0);
    EXPECT_EQ(lines[0].colour, QColor(0, 0, 128));
    // The height of a 12 point line in millimetres: 12 * 25.4 / 72 is about 4.233.
    const double h = 12 * 25.4 / 72;
    const QStringList names{"a", "B", "c"};
    // Index 0 is the blank line, so path i is names[i - 1] and stands at (i - 1) * h: 0, about
    // 4.23 and about 8.47. The blank line takes up no row of its own.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(lines[std::size_t(i)].text, p + "/" + names[i - 1]);
        EXPECT_EQ(lines[std::size_t(i)].fontFamily, QStringLiteral("ＭＳ ゴシック"));
        EXPECT_EQ(lines[std::size_t(i)].fontSize, 12.0);
        EXPECT_EQ(lines[std::size_t(i)].colour, QColor(Qt::black));
        EXPECT_NEAR(lines[std::size_t(i)].at.y(), (i - 1) * h, 1e-9);  // from the top, over the blank line
        EXPECT_EQ(lines[std::size_t(i)].at.x(), 0.0);
    }

    // At the root there are no siblings: only the blank line.
    f.setFolderPath(QStringLiteral("/"));
    nav().keyDown(112, Qt::NoModifier);
    EXPECT_EQ(printing.last().texts(), QStringList{" "});
    EXPECT_EQ(printing.last().pageCount(), 1);

    // No printer: the printing failure's message and its PDF offer, declined here.
    printing.defaultPrinter.clear();
    // The answer has to be scripted before the key is sent, because the message appears while the
    // key is being handled.
    dialogs.expectMessage(Answer::Cancel, platform::printtexts::failureMessage(platform::PrintFailure::NoPrinter, {}));
    nav().keyDown(112, Qt::NoModifier);
}

TEST_F(Navigating, F1ThroughARealPrintQueue)
{
    KESTROV_REQUIRE_CUPS();
    // The print system gets a settings file of its own in a temporary folder, so the test neither
    // depends on the user's settings nor alters them.
    QTemporaryDir settings;
    platform::CupsPrintSystem cups{settings.filePath(QStringLiteral("settings.ini"))};
    // Set before startIn(), so that the application is built with the real print system in place
    // of the recording one.
    services.printing = &cups;
    // The level's folder carries a mark, which the job's title and so the queue's file name show.
    const QString mark = QStringLiteral("f") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString level = folder(mark);
    for (const char* name : {"2024 summer", "Beach", "trip"})
        folder(mark + "/" + name);
    startIn(level + "/Beach");
    testsupport::TestPrintQueue queue;
    nav().keyDown(112, Qt::NoModifier);
    const QString pdf = queue.takePdf(mark);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";
    // The paths in order, and nothing else readable: the first line is blank.
    QStringList lines;
    // Empty lines and surrounding blanks are dropped because text extracted from a PDF carries
    // spacing of its own; the order of the remaining lines is kept and compared.
    for (const QString& line : testsupport::pdfText(pdf).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    EXPECT_EQ(lines, QStringList({level + "/2024 summer", level + "/Beach", level + "/trip"}));
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 1);
}

TEST_F(Navigating, F1CarriesALongListOverToFurtherPages)
{
    const QString p = folder("p");
    // Numbers padded to three digits make the order by name the same as the numeric one, so f099
    // must be the last line.
    for (int i = 0; i < 100; ++i)
        folder(QStringLiteral("p/f%1").arg(i, 3, 10, QLatin1Char('0')));
    startIn(p + "/f000");
    printing.printable = QSizeF(190, 277);
    nav().keyDown(112, Qt::NoModifier);
    const platform::fake::RecordedDocument& doc = printing.last();
    const auto lines = doc.callsOf(platform::fake::PrintCall::Kind::Text);
    // The 100 paths and the blank line.
    ASSERT_EQ(lines.size(), 101u);
    // 277 / 4.233 is about 65.4, so 65 whole lines fit. The rounded-up division below gives (100 +
    // 64) / 65 = 2 pages.
    const int perPage = int(277 / (12 * 25.4 / 72));
    EXPECT_EQ(doc.pageCount(), (100 + perPage - 1) / perPage);
    // The bottom of each line, not just its top, must lie within the printable height; the tiny
    // allowance is for floating-point rounding.
    for (const auto& line : lines)
        EXPECT_LE(line.at.y() + 12 * 25.4 / 72, 277.0 + 1e-9) << line.text.toStdString();
    // Paths 1 to 65 fill the first page, so index 66 is the first line of the second page and
    // starts at the top again.
    EXPECT_EQ(lines[std::size_t(perPage + 1)].at.y(), 0.0);
    EXPECT_EQ(lines.back().text, p + "/f099");
}

TEST_F(Navigating, TheFolderPickerOpensAFolderOnAnotherDriveWithOneRender)
{
    const QString home = folder("home");
    const QString stick = folder("stick");
    const QString chosen = folder("stick/DCIM");
    writeBmp(chosen + "/one.bmp");
    // Makes the folder the root of a second drive. It is added before the window starts, so that
    // the drive list can offer it.
    drives.list.push_back({stick, QStringLiteral("stick"), platform::DriveKind::Removable});
    MainWindow& f = startIn(home);
    f.fileTypeOptions[3]->click();  // GIF only

    // A cancelled pick changes nothing.
    shell.expectFolderPick(QString());
    // Taken before the cancelled pick, so the single decode expected below covers both picks: none
    // for the cancel and one for the chosen folder.
    const int before = decodes;
    f.openFolderButton->click();
    EXPECT_EQ(state().currentFolder, home);
    EXPECT_EQ(state().pickedFolder, QString());

    // Opening this folder changes the drive, the folder and the file type together. Each of them
    // could start a render of its own, and the single picture would then be decoded more than
    // once.
    shell.expectFolderPick(chosen);
    f.openFolderButton->click();
    ASSERT_EQ(shell.folderPicks().size(), 2u);
    const platform::fake::FolderPickRequest& r = shell.folderPicks()[1];
    EXPECT_EQ(r.title, QStringLiteral("フォルダ名から開きます。フォルダを選択してください。"));
    EXPECT_EQ(r.initialFolder, QStringLiteral("0"));
    EXPECT_EQ(state().browseInitialFolder, QStringLiteral("0"));
    EXPECT_EQ(r.flags, 1);
    EXPECT_EQ(decodes - before, 1);  // exactly one render
    EXPECT_EQ(state().pickedFolder, chosen);
    EXPECT_EQ(state().currentFolder, chosen);
    EXPECT_EQ(f.folderPath(), chosen);
    // The drive list moves to the root that contains the folder, not to the folder itself.
    EXPECT_EQ(f.driveList->currentData().toString(), stick);
    EXPECT_TRUE(f.fileTypeOptions[0]->isChecked());
    EXPECT_EQ(f.fileList.names(), QStringList{"one.bmp"});
    EXPECT_EQ(state().currentPage, 1);
    // The flag must not stay set once the pick is complete.
    EXPECT_FALSE(state().suppressFolderChange);
}

TEST_F(Navigating, TheSiblingButtonsStepThroughTheFoldersAtTheSameLevel)
{
    folder("p/a");
    const QString b = folder("p/b");
    folder("p/c");
    MainWindow& f = startIn(b);
    f.previousSiblingButton->click();
    EXPECT_EQ(state().currentFolder, sandbox.path() + "/p/a");
    // Folder a is the first of its level, so there is no way back; the button at the other end is
    // checked in the same way at c.
    EXPECT_FALSE(f.previousSiblingButton->isEnabled());
    EXPECT_TRUE(f.nextSiblingButton->isEnabled());
    // Two steps, from a over b to c. The sibling index counts from 0, which makes c number 2.
    f.nextSiblingButton->click();
    f.nextSiblingButton->click();
    EXPECT_EQ(state().currentFolder, sandbox.path() + "/p/c");
    EXPECT_EQ(state().siblingIndex, 2);
    EXPECT_FALSE(f.nextSiblingButton->isEnabled());
    EXPECT_TRUE(f.previousSiblingButton->isEnabled());
}

TEST_F(Navigating, OpeningTheFortyFifthFileShowsPageThreeWithItsCaptionMarked)
{
    const QString dir = folder("many");
    // With 20 pictures to a page, p44 has index 44: 44 / 20 = 2 is the third page, and the
    // remainder 4 is its slot.
    for (int i = 0; i < 50; ++i)
        writeBmp(dir + QStringLiteral("/p%1.bmp").arg(i, 2, 10, QLatin1Char('0')));
    const QString start = folder("elsewhere");
    MainWindow& f = startIn(start);
    f.fileTypeOptions[2]->click();  // BMP only: the command returns to ALL without a render of its own

    fileDialogs.expectOpen({true, dir + "/P44.BMP", "P44.BMP"});  // the name in another case
    const int before = decodes;
    f.openFileButton->click();
    ASSERT_EQ(fileDialogs.openRequests().size(), 1u);
    const platform::OpenRequest& r = fileDialogs.openRequests()[0];
    EXPECT_EQ(r.title, QStringLiteral("ファイルを開く"));
    EXPECT_EQ(r.filterName, QStringLiteral("画像ファイル(BMP,JPG,GIF)"));
    EXPECT_EQ(r.filterPatterns, QStringLiteral("*.jpg;*.bmp;*.gif"));
    EXPECT_EQ(r.initialFolder, start);
    EXPECT_EQ(r.flags, 0x1804u);

    EXPECT_EQ(decodes - before, 10);  // one render of page 3 (p40 to p49)
    EXPECT_EQ(state().currentFolder, dir);
    EXPECT_EQ(f.folderPath(), dir);
    EXPECT_TRUE(f.fileTypeOptions[0]->isChecked());
    EXPECT_EQ(state().currentPage, 3);
    // The state keeps the spelling that came from the dialog, while the caption checked below
    // shows the name as it is on disk.
    EXPECT_EQ(state().currentFileName, QStringLiteral("P44.BMP"));
    // Page 3 holds only ten pictures, so only their slots are checked: yellow for the opened one,
    // white for the others.
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_EQ(f.thumbnailCaptions[slot]->palette().color(QPalette::Window),
                  slot == 4 ? QColor(255, 255, 0) : QColor(255, 255, 255))
            << slot;
    EXPECT_EQ(f.thumbnailCaptions[4]->text(), QStringLiteral("p44.bmp"));
    // This folder is not called menu; the blinking for a picture in such a folder is checked in a
    // later test.
    EXPECT_FALSE(f.menuBlinkTimer->isActive());
    testsupport::saveScreenshot(&f, QStringLiteral("open-file-page3"));
}

TEST_F(Navigating, CancellingRendersOnlyWhenTheFolderChangedInTheDialog)
{
    const QString dir = folder("album");
    writeBmp(dir + "/a.bmp");
    writeBmp(dir + "/b.bmp");
    MainWindow& f = startIn(dir);

    fileDialogs.expectOpen({});
    int before = decodes;
    f.openFileButton->click();
    EXPECT_EQ(decodes, before);  // nothing changed: no render
    // The snapshot holds the two names the folder had, against which a change made inside the
    // dialog can be noticed.
    EXPECT_EQ(f.folderSnapshotList->count(), 2);

    // A file deleted inside the dialog: the page is drawn again without it.
    fileDialogs.expectOpen({}, [&] { QFile::remove(dir + "/a.bmp"); });
    // Taken afresh for each step, so that every comparison covers one dialog only.
    before = decodes;
    f.openFileButton->click();
    // One picture is left, so one decode is one render of the page.
    EXPECT_EQ(decodes - before, 1);
    EXPECT_EQ(f.thumbnailCaptions[0]->text(), QStringLiteral("b.bmp"));
    EXPECT_EQ(f.pageInfoLabel->text(), QStringLiteral("1枚　　Page　1 / 1"));

    // A rename that only changes the letter case is no change.
    fileDialogs.expectOpen({}, [&] { QFile::rename(dir + "/b.bmp", dir + "/B.bmp"); });
    // The names are compared without regard to case: b.bmp and B.bmp count as the same file, and
    // the page is not drawn again.
    before = decodes;
    f.openFileButton->click();
    EXPECT_EQ(decodes, before);
}

TEST_F(Navigating, OpeningAPictureOfAnIndexFolderStartsTheBlinking)
{
    const QString menu = folder("p/menu");
    writeBmp(menu + "/Trip.bmp");
    MainWindow& f = startIn(sandbox.path());
    fileDialogs.expectOpen({true, menu + "/Trip.bmp", "Trip.bmp"});
    f.openFileButton->click();
    EXPECT_TRUE(f.menuBlinkTimer->isActive());
    // The blinking begins in its lit phase, so the caption is yellow at once and not only after
    // the first tick.
    EXPECT_TRUE(state().menuBlinkPhase);
    EXPECT_EQ(f.thumbnailCaptions[0]->palette().color(QPalette::Window), QColor(255, 255, 0));
    // A file the picture list does not hold (a hidden one) opens its folder on page 1, unmarked.
    writeBmp(menu + "/.hidden.bmp");
    fileDialogs.expectOpen({true, menu + "/.hidden.bmp", ".hidden.bmp"});
    f.openFileButton->click();
    // Being unknown to the list is no error: the folder is shown from its start, and the yellow
    // mark of the picture opened before is gone.
    EXPECT_EQ(state().currentPage, 1);
    EXPECT_EQ(f.thumbnailCaptions[0]->palette().color(QPalette::Window), QColor(255, 255, 255));
}

} // namespace

namespace {

// The command line as the program takes it: the path parsed, its folder entered as the process's
// current folder, and a picture opened on its page once the window is up.
TEST_F(Navigating, TheCommandLineStartsInAFolderOrOnThePageOfAPicture)
{
    const QString dir = folder("many");
    for (int i = 0; i < 50; ++i)
        writeBmp(dir + QStringLiteral("/p%1.bmp").arg(i, 2, 10, QLatin1Char('0')));
    const QByteArray sjis = QFile::encodeName(sandbox.path()) + "/\x8e\xca\x90\x5e";   // 写真 in Shift-JIS
    // Made with the system call, which takes the bytes as they are; QDir would need the name as
    // text first.
    ASSERT_EQ(::mkdir(sjis.constData(), 0755), 0);
    const QString elsewhere = folder("elsewhere");

    // The argument is kept as raw bytes, the form in which a command line arrives, so that a name
    // that is not UTF-8 can be tried too.
    struct Case {
        const char* name;
        QByteArray arg;
        QString folder;   // where the album starts
        int page;
        int marked;       // slot with the yellow caption, or -1
    };
    const Case cases[] = {
        {"a folder", QFile::encodeName(dir), dir, 1, -1},
        {"a picture on page 3", QFile::encodeName(dir) + "/p44.bmp", dir, 3, 4},
        {"a folder whose name is not UTF-8", sjis, platform::textFromPathBytes(sjis), 1, -1},
        {"a path that does not exist", QFile::encodeName(dir) + "/gone", elsewhere, 1, -1},
        {"a file the album does not list", QFile::encodeName(dir) + "/notes.txt", dir, 1, -1},
    };
    // The file must exist, or its case would test a missing path instead. Its folder is still
    // opened, on page 1 and with no caption marked.
    QFile notes(dir + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    for (const Case& c : cases) {
        // Each case begins in the same folder, since the one before has moved the process
        // elsewhere. The path that does not exist is expected to leave the album here.
        QDir::setCurrent(elsewhere);
        cmdline::StartRequest start = cmdline::parse({c.arg}, platform::currentFolder());
        // Paths that cannot be used and files that are no pictures each bring a message. It is
        // scripted before enterStartFolder(), which is given the dialogs to show it.
        if (start.kind == cmdline::StartRequest::Unusable)
            dialogs.expectMessage(Answer::Ok, cmdline::unusablePathMessage(start.given));
        if (start.kind == cmdline::StartRequest::NotAPicture)
            dialogs.expectMessage(Answer::Ok, cmdline::notAPictureMessage(start.given));
        // Comes before the application is built, because the album starts in the process's current
        // folder.
        cmdline::enterStartFolder(start, dialogs);
        app = std::make_unique<Application>(services);
        // Handed over before startUp(), so that the page of the picture is known when the window
        // comes up.
        if (start.kind == cmdline::StartRequest::Picture)
            app->setStartPicture(start.folder, start.fileName);
        app->startUp();
        MainWindow& f = app->mainWindow();
        f.endProgram = [] {};
        EXPECT_EQ(state().currentFolder, c.folder) << c.name;
        EXPECT_EQ(state().currentPage, c.page) << c.name;
        // Only visible captions are checked, as page 3 leaves ten slots empty. With marked at -1
        // no slot matches, so none may be yellow.
        for (int slot = 0; slot < 20; ++slot)
            if (f.thumbnailCaptions[slot]->isVisible())
                EXPECT_EQ(f.thumbnailCaptions[slot]->palette().color(QPalette::Window) == QColor(255, 255, 0), slot == c.marked)
                    << c.name << " slot " << slot;
        if (c.marked >= 0)
            EXPECT_EQ(state().currentFileName, QStringLiteral("p44.bmp"));
        // The window is destroyed before the next case builds its own. Checking the script here
        // ties an unused message to the case that failed to show it.
        app.reset();
        dialogs.verifyAllUsed();
    }
}

} // namespace

namespace {

// A picture named on the command line: its page is the first one drawn, no other page is
// decoded for nothing. Seen through the desktop's thumbnail cache, which holds what was decoded.
TEST_F(Navigating, AStartOnAPictureDecodesOnlyItsPage)
{
    const QString dir = folder("many");
    for (int i = 0; i < 50; ++i)
        writeBmp(dir + QStringLiteral("/p%1.bmp").arg(i, 2, 10, QLatin1Char('0')));
    // A variable that is not set gives a null array, which the end of the test uses to tell it
    // from one that is set but empty.
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    // Points the thumbnail cache into the temporary folder before the application exists, so that
    // the files counted below come from this run alone and the user's cache is left as it is.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(sandbox.path() + QStringLiteral("/cache")));
    QDir::setCurrent(dir);
    app = std::make_unique<Application>(services);
    // Caching and the start picture are both set before startUp(), which already draws the first
    // page.
    app->setThumbnailCaching(true);
    app->setStartPicture(dir, QStringLiteral("p44.bmp"));
    app->startUp();
    app->mainWindow().endProgram = [] {};
    // Decodes may still be running after start-up; counting the cache files before they end could
    // miss some of page 3 or overlook a page decoded needlessly.
    app->mainWindow().pipeline().waitForDone();
    EXPECT_EQ(state().currentPage, 3);
    // Page 3 holds p40 to p49; the last page has no next one to decode ahead.
    EXPECT_EQ(QDir(sandbox.path() + QStringLiteral("/cache/thumbnails/normal")).entryList(QDir::Files).size(), 10);
    // The application goes before the variable is restored, so that none of its work can reach the
    // user's cache.
    app.reset();
    if (savedCache.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", savedCache);
}

} // namespace
