/*
 * Runs the real main window against scripted dialogs and a fake display, in a temporary folder
 * made the process's current one. The fixture enters the fakes in a Services record and start()
 * builds an Application from it, so a test sets up display modes and files before that call. Tests
 * then resize, close or grab the window and read the outcome from the widgets, the shared state
 * and what the fakes recorded. One test runs the program's own exec() instead of start(), and the
 * folder picker is tested with a scripted shell and no window.
 */
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/Texts.h"
#include "browse/ThumbnailPipeline.h"
#include "platform/fake/FakeDecoderPlugin.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedShell.h"
#include "resources/Faces.h"
#include "resources/PictureButton.h"
#include "state/FolderPicker.h"
#include "tests/support/TestSupport.h"

#include "resources/FittingLabel.h"
#include "resources/FrameBox.h"
#include "resources/PictureBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSemaphore>
#include <QRadioButton>
#include <QTimer>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>

using platform::Answer;
using platform::DisplayMode;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Kept for TearDown, because the current folder belongs to the whole process and would
        // otherwise carry over into the next test.
        previousFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        dialogs.onFailure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        // Already 24 bits deep, so start-up leaves the display alone unless a test sets another
        // mode before start().
        display.currentMode = {24, 1280, 1024, 60};
        services.dialogs = &dialogs;
        services.display = &display;
    }
    void TearDown() override
    {
        dialogs.verifyAllUsed();
        // The application goes first, while the fakes it works with still exist. The process then
        // leaves the temporary folder before QTemporaryDir deletes it.
        app.reset();
        QDir::setCurrent(previousFolder);
    }
    MainWindow& start()
    {
        app = std::make_unique<Application>(services);
        app->startUp();
        MainWindow& f = app->mainWindow();
        // Replaced once startUp() has returned: from here on, ending the program only raises a
        // counter and the test process lives on.
        f.endProgram = [this] { ++programEnds; };
        testsupport::waitUntil([&] { return f.isVisible(); });
        QCoreApplication::processEvents();
        return f;
    }

    QTemporaryDir folder;
    QString previousFolder;
    platform::fake::ScriptedDialogs dialogs;
    platform::fake::FakeDisplaySettings display;
    platform::Services services;
    std::unique_ptr<Application> app;
    int programEnds = 0;
};

TEST_F(MainWindowTest, StartsLaidOutAtItsDesignedSize)
{
    MainWindow& f = start();
    const SharedState& s = app->state();
    EXPECT_EQ(f.windowTitle(), texts::mainCaption());
    EXPECT_EQ(f.width(), 728);
    EXPECT_EQ(f.height(), 503);
    EXPECT_EQ(s.thumbCellSize, 100);
    EXPECT_EQ(s.currentPage, 1);
    EXPECT_FALSE(s.fileManagerModeActive);
    EXPECT_FALSE(s.renameModeActive);
    EXPECT_EQ(s.currentFolder, QDir::currentPath());
    EXPECT_EQ(f.pageArea->height(), 500);
    EXPECT_FALSE(f.pageScrollBar->isVisible());
    EXPECT_TRUE(f.fileTypeOptions[0]->isChecked());
    EXPECT_FALSE(f.fileManagerFrame->isVisible());
    EXPECT_FALSE(f.renameFrame->isVisible());
    EXPECT_TRUE(f.folderManagerFrame->isVisible());
    EXPECT_TRUE(f.fileTypeFrame->isVisible());
    EXPECT_EQ(f.wizardEntryList->count(), 0);
    EXPECT_FALSE(f.menuBlinkTimer->isActive());
    EXPECT_FALSE(f.captionBlinkTimer->isActive());
    EXPECT_EQ(f.wizardCountLabel->text(), QStringLiteral("↑選択済画像数 0/20"));
    EXPECT_EQ(f.thumbnailCells[7]->geometry(), QRect(240, 140, 100, 100));
    EXPECT_EQ(f.thumbnailCaptions[7]->geometry(), QRect(240, 242, 100, 12));
    EXPECT_EQ(f.nextSiblingButton->geometry(), QRect(667, 95, 33, 16));
    // Centred on the 1280 x 1024 screen: a third of the free height above.
    EXPECT_EQ(f.pos(), QPoint((1280 - 728) / 2, (1024 - 503) / 3));

    // Every control of the side column lies inside the page area; neighbours touch by at most
    // the two pixels their designed rows share (page list under the paging buttons, counter
    // over the printer button).
    std::vector<QRect> rects;
    // Each control is compared with all those placed before it, so every pair is checked once.
    // Rectangles that do not meet intersect in an empty one of height 0 and pass.
    for (const layout::SideControl& c : layout::sideColumn()) {
        QWidget* w = f.sideControl(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_TRUE(f.pageArea->rect().contains(w->geometry())) << c.name;
        for (const QRect& other : rects)
            EXPECT_LE(other.intersected(w->geometry()).height(), 2) << c.name;
        rects.push_back(w->geometry());
    }
    testsupport::saveScreenshot(&f, QStringLiteral("main-window"));
}

TEST_F(MainWindowTest, FirstResizeIsIgnoredAndLaterOnesLayOut)
{
    MainWindow& f = start();
    SharedState& s = app->state();
    // Showing the window has already delivered one resize event; it is counted, but the layout on
    // screen comes from the load.
    EXPECT_EQ(s.resizeCount, 1.0f);
    EXPECT_EQ(s.thumbCellSize, 100);

    f.resize(1000, 700);
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.thumbCellSize == 154; }));
    // The step between columns is the cell size plus 10: 154 + 10 = 164.
    EXPECT_EQ(f.thumbnailCells[1]->geometry(), QRect(20 + 164, 20, 154, 154));
    EXPECT_TRUE(f.pageScrollBar->isVisible());
    EXPECT_EQ(f.pageScrollBar->maximum(), 16);
    EXPECT_EQ(f.pageList->x(), 1000 - 17 - 140);

    // A minimisation counts but does not lay out; the restore does.
    const float before = s.resizeCount;
    // No layout yields -1, so the value survives exactly as long as nothing is laid out, and its
    // replacement by 154 proves that the restore did the work.
    s.thumbCellSize = -1;
    f.setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.resizeCount, before + 1);
    EXPECT_EQ(s.thumbCellSize, -1);
    f.setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.thumbCellSize, 154);
}

TEST_F(MainWindowTest, MaximisedWindowIsNotRecentredButFollowsItsSize)
{
    MainWindow& f = start();
    f.move(5, 7);
    f.setWindowState(Qt::WindowMaximized);
    // The load is run a second time by hand, now on a maximised window; a normal one would be
    // centred again and lose the position (5, 7).
    f.load();
    EXPECT_EQ(f.pos(), QPoint(5, 7));
    // The size of a maximised window depends on the platform, so the expected values are computed
    // from the size it really got.
    EXPECT_EQ(app->state().thumbCellSize, layout::compute(f.width(), f.height()).S);
    EXPECT_EQ(f.pageList->x(), f.width() - 17 - 140);
}

TEST_F(MainWindowTest, WindowWiderThanTheScreenIsClampedAndEndsAtLeftZero)
{
    // Narrower than the designed 728 pixels, and set before start() because the screen size is
    // used during start-up.
    display.currentMode = {24, 640, 900, 60};
    MainWindow& f = start();
    // The window's outer width, frame included, is what must fit.
    ASSERT_TRUE(testsupport::waitUntil([&] { return f.frameGeometry().width() == 640; }));
    EXPECT_EQ(f.frameGeometry().x(), 0);
    EXPECT_EQ(app->state().thumbCellSize, layout::compute(f.width(), f.height()).S);
    // The first resize is the ignored one of start-up, the second comes from the clamping and lays
    // the window out at its new width.
    EXPECT_EQ(app->state().resizeCount, 2.0f);
}

TEST_F(MainWindowTest, CancelInTheExitQuestionKeepsEverything)
{
    MainWindow& f = start();
    // A page other than the initial 1, so that a reset of the state during the cancelled close
    // would show.
    app->state().currentPage = 3;
    dialogs.expectMessage(Answer::Cancel, texts::exitQuestion());
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(app->state().currentPage, 3);
    EXPECT_EQ(programEnds, 0);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const platform::MessageRequest& q = dialogs.messages()[0].request;
    EXPECT_EQ(q.title, QStringLiteral("終了確認"));
    EXPECT_EQ(q.text, QStringLiteral("Kestrovフォトアルバムを終了します。"));
    EXPECT_EQ(q.buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(q.icon, platform::Icon::None);
    EXPECT_EQ(q.defaultButton, 0);
}

// One display and what start-up and exit should do with it. The changes list holds only the
// requests made at start; the test itself appends the restore expected at exit.
struct DisplayCase {
    const char* name;
    DisplayMode current;
    std::vector<DisplayMode> modes;
    bool changesSucceed;
    bool expectChanged;
    int expectedModeQueries;  // -1: not checked
    std::vector<DisplayMode> expectedChangesAtStart;
};

// MainWindowTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class DisplayModeAtStartAndExit : public MainWindowTest,
                                  public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayModeAtStartAndExit, SwitchesTo24BitsAndRestoresOnlyWhatItChanged)
{
    const DisplayCase& c = GetParam();
    display.currentMode = c.current;
    display.modes = c.modes;
    display.changesSucceed = c.changesSucceed;
    MainWindow& f = start();
    EXPECT_EQ(app->state().displayModeChanged, c.expectChanged);
    // The mode found at start is saved in every case, also when nothing is changed.
    EXPECT_EQ(app->state().savedDisplayMode, c.current);
    if (c.expectedModeQueries >= 0)
        EXPECT_EQ(display.modeQueries, c.expectedModeQueries);
    EXPECT_EQ(display.changes, c.expectedChangesAtStart);

    dialogs.expectMessage(Answer::Ok, texts::exitQuestion());
    f.close();
    EXPECT_EQ(programEnds, 1);
    // At exit exactly one request may follow, back to the original mode, and only if start-up
    // asked for a change. SwitchesFrom16 thus ends with m24, m16, while Already24 ends with an
    // empty list.
    std::vector<DisplayMode> expected = c.expectedChangesAtStart;
    if (c.expectChanged)
        expected.push_back(c.current);
    EXPECT_EQ(display.changes, expected);
}

const DisplayMode m16{16, 1280, 1024, 60};
const DisplayMode m24{24, 1280, 1024, 60};
// Has the right depth but the wrong size. It stands first in two of the lists, so a search that
// looked at the depth alone would pick it and fail.
const DisplayMode m24small{24, 800, 600, 60};
const DisplayMode m32{32, 1280, 1024, 60};

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayModeAtStartAndExit,
    ::testing::Values(
        DisplayCase{"Already24", m24, {m16, m24}, true, false, 0, {}},
        DisplayCase{"SwitchesFrom16", m16, {m24small, m16, m32, m24, m24}, true, true, -1, {m24}},
        // The request counts as a change even when the display refuses it.
        DisplayCase{"FailedSwitchStillRestores", m32, {m24}, false, true, -1, {m24}},
        DisplayCase{"No24BitModeOfThatSize", m16, {m24small, m16, m32}, true, false, 4, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// OK in the exit question while the first page is still being drawn (inside start-up, before
// any event loop runs) ends the program; it used to leave a process without windows.
TEST_F(MainWindowTest, OkDuringTheFirstPageEndsTheProgram)
{
    // Six pictures fit on one page of 20, so the fourth is held in the middle of the first page.
    for (int i = 0; i < 6; ++i) {
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Qt::gray);
        ASSERT_TRUE(img.save(folder.filePath(QStringLiteral("p%1.jpg").arg(i)), "JPG"));
    }
    // The plug-in holds the fourth picture until the user has answered.
    platform::fake::FakeDecoderPlugin plugin;
    // Starts without permits, so acquire() blocks the decoding until the timer below releases it.
    // The flag is atomic because the decoding side sets it while the timer reads it.
    QSemaphore release;
    std::atomic<bool> held{false};
    plugin.answer = [&](const QString& path, int) {
        if (path.endsWith(QLatin1String("p3.jpg"))) {
            // Set before blocking; the other way round the timer would never learn that the
            // picture is being held.
            held = true;
            release.acquire();
        }
        platform::PluginPicture p;
        // Each picture is answered as failed, since the test is about the ending and not about
        // what is drawn.
        p.status = platform::PluginPicture::Status::Failed;
        return p;
    };
    services.decoder = &plugin;
    // Built without start(), which would run startUp() outside exec() and replace endProgram; here
    // the program's own ending has to make exec() return.
    app = std::make_unique<Application>(services);
    QTimer closer;
    closer.setInterval(1);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!held)
            return;
        // Stopped before close(), so that a further tick cannot ask to close again. The answer is
        // scripted before the question can appear, and the held picture is released only after the
        // question has been answered.
        closer.stop();
        dialogs.expectMessage(Answer::Ok, texts::exitQuestion());
        app->mainWindow().close();
        release.release();
    });
    closer.start();
    // A guard against a run that would never end; the program must end well before it.
    QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
    // 0 means that the program ended by itself; 99 would come from the guard above.
    const int code = app->exec();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(app->ended());
    EXPECT_FALSE(app->mainWindow().isVisible());
    EXPECT_FALSE(app->mainWindow().rendering());
    // The plug-in, the semaphore and the flag are locals of this test, but the application lives
    // until TearDown. Waiting here keeps a late decode from using them after they are gone.
    app->mainWindow().pipeline().waitForDone();
}

// Every picture button shows when it is disabled, whether its face is drawn or a stored picture
// (the album-index button shows one).
TEST_F(MainWindowTest, DisabledPictureButtonsLookDisabled)
{
    MainWindow& f = start();
    for (PictureButton* b : f.findChildren<PictureButton*>()) {
        if (b->size().isEmpty())
            continue;
        // Enabled explicitly, as a button may be disabled in the state the window starts in, and
        // two disabled pictures would then be compared.
        b->setEnabled(true);
        const QImage enabled = b->grab().toImage();
        b->setEnabled(false);
        const QImage disabled = b->grab().toImage();
        EXPECT_NE(enabled, disabled) << b->objectName().toStdString();
        // Nothing keeps its colour: a disabled face is grey.
        int coloured = 0;
        // Saturation runs from 0 for grey to 255 for a pure colour; the limit of 80 lets a faint
        // tint pass but counts a clearly coloured pixel.
        for (int y = 0; y < disabled.height(); ++y)
            for (int x = 0; x < disabled.width(); ++x)
                if (QColor(disabled.pixel(x, y)).hsvSaturation() > 80)
                    ++coloured;
        EXPECT_EQ(coloured, 0) << b->objectName().toStdString();
    }
    f.menuFolderButton->setEnabled(false);
    testsupport::saveScreenshot(f.menuFolderButton, QStringLiteral("disabled-menu-button"));
}

// Each face drawn at its button's size stays inside the button's inner area.
TEST_F(MainWindowTest, ButtonFacesFitTheirButtons)
{
    MainWindow& f = start();
    for (PictureButton* b : f.findChildren<PictureButton*>()) {
        // Skipped are buttons without a size and those with neither a glyph nor a text, for which
        // there is no drawn face to measure.
        if (b->size().isEmpty() || (b->face().glyph == faces::Glyph::None && b->face().text.isEmpty()))
            continue;
        // Two pixels are left out on each side: a button of 100 x 24 has an inner area of 96 x 20
        // starting at (2, 2).
        const QRect inner = QRect(QPoint(0, 0), b->size()).adjusted(2, 2, -2, -2);
        // Drawn with room around it, on white, so that anything beyond the inner area shows.
        QImage img(b->width() + 40, b->height() + 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            // The inner braces end the painter before the pixels are read. The shift by 20 puts
            // the button in the middle of the 40 extra pixels, with equal room on all sides.
            QPainter p(&img);
            faces::paint(p, inner.translated(20, 20), b->face(), true);
        }
        int outside = 0;
        // White has a grey value of 255, so whatever is darker than 200 beyond the inner area
        // counts as drawn outside it; fainter traces are let through.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (!inner.translated(20, 20).contains(x, y) && qGray(img.pixel(x, y)) < 200)
                    ++outside;
        EXPECT_EQ(outside, 0) << b->objectName().toStdString();
    }
    testsupport::saveScreenshot(f.previousSiblingButton->parentWidget(), QStringLiteral("side-column"));
}

// The count of a large folder is shown whole in the 129 pixels of the side column, in a smaller
// font where the usual one would cut off the page count.
TEST_F(MainWindowTest, ThePageLabelShowsTheWholePageCount)
{
    // The files stay empty, since only their number matters: 9000 names at 20 to a page make 450
    // pages.
    for (int i = 0; i < 9000; ++i) {
        QFile file(folder.filePath(QStringLiteral("p%1.gif").arg(i, 4, 10, QLatin1Char('0'))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    MainWindow& f = start();
    // The result of the wait is not used; the assertion after it reports the text that was really
    // shown if the time runs out.
    testsupport::waitUntil([&] { return f.pageInfoLabel->text() == QStringLiteral("9000枚　　Page　1 / 450"); });
    ASSERT_EQ(f.pageInfoLabel->text(), QStringLiteral("9000枚　　Page　1 / 450"));
    auto* label = dynamic_cast<FittingLabel*>(f.pageInfoLabel);
    ASSERT_NE(label, nullptr);
    // Proves that the usual font is too wide here. Without this the checks below could pass on a
    // label that never had to shrink.
    EXPECT_GT(QFontMetricsF(label->font()).horizontalAdvance(label->text()), label->contentsRect().width());
    const QFont fitted = label->fittedFont();
    EXPECT_LE(QFontMetricsF(fitted).horizontalAdvance(label->text()), label->contentsRect().width());
    // pixelSize() returns -1 for a font sized in points, so this also requires the fitted font to
    // be sized in pixels.
    EXPECT_GE(fitted.pixelSize(), 8);
    testsupport::saveScreenshot(f.pageInfoLabel, QStringLiteral("page-label-9000"));
}

// At its designed 129 x 48 the folder list shows two whole rows and cuts long names instead of
// scrolling sideways.
TEST_F(MainWindowTest, TheFolderListElidesLongNamesAndShowsTwoRows)
{
    QDir(folder.path()).mkdir(QStringLiteral("a folder name far too long for the narrow folder list"));
    QDir(folder.path()).mkdir(QStringLiteral("short"));
    MainWindow& f = start();
    ASSERT_EQ(f.folderList->size(), QSize(129, 48));
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.folderList->horizontalScrollBar()->isVisible());
    const int viewport = f.folderList->viewport()->width();
    for (int i = 0; i < f.folderList->count(); ++i)
        EXPECT_LE(f.folderList->visualItemRect(f.folderList->item(i)).right(), viewport) << i;
    const int row = f.folderList->visualItemRect(f.folderList->item(0)).height();
    // Guards the division below. The whole-number quotient counts only full rows, so a second row
    // that is cut off would give 1 and fail.
    ASSERT_GT(row, 0);
    EXPECT_GE(f.folderList->viewport()->height() / row, 2);
    testsupport::saveScreenshot(f.folderList, QStringLiteral("folder-list"));
}

TEST(FolderPicker, OpensWithoutPreselectionAndKeepsTheResult)
{
    SharedState state;
    platform::fake::ScriptedShell shell;
    shell.onFailure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
    // Two picks are scripted ahead and used up in this order, the first for the chosen folder and
    // the second for the cancel.
    shell.expectFolderPick(QStringLiteral("/tmp/album"));
    shell.expectFolderPick(QString());
    EXPECT_EQ(BrowseForFolder(state, shell, nullptr, QStringLiteral("フォルダを選択してください。")),
              QStringLiteral("/tmp/album"));
    EXPECT_EQ(state.browseInitialFolder, QStringLiteral("0"));
    EXPECT_EQ(state.pickedFolder, QStringLiteral("/tmp/album"));
    ASSERT_EQ(shell.folderPicks().size(), 1u);
    EXPECT_EQ(shell.folderPicks()[0].initialFolder, QStringLiteral("0"));
    EXPECT_EQ(shell.folderPicks()[0].flags, platform::BIF_RETURNONLYFSDIRS);
    // A cancel empties the last result.
    EXPECT_EQ(BrowseForFolder(state, shell, nullptr, QStringLiteral("t")), QString());
    EXPECT_TRUE(state.pickedFolder.isEmpty());
    shell.verifyAllUsed();
}

} // namespace
