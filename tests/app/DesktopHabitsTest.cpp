// The main window's keyboard, wheel, drops and clipboard through real events on the window
// (offscreen): the keys against the commands they run, the mark across a page edge, keys held
// back while a page is drawn and Esc stopping it, the wheel's page turns, drops of a folder, a
// picture and something else, and Ctrl+C in the file-manager mode.

#include "app/Application.h"
#include "app/DesktopHabits.h"
#include "app/MainWindow.h"
#include "filemanager/FileManagerPanel.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "tests/support/StopWatchingDecoder.h"
#include "tests/support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

using browse::keys::Mark;

namespace {

class DesktopHabitsTest : public AlbumWindowTest {
protected:
    void SetUp() override
    {
        AlbumWindowTest::SetUp();
        ASSERT_TRUE(sandbox.isValid());
        album = sandbox.path() + QStringLiteral("/album");
        QDir().mkpath(album + QStringLiteral("/sub"));
        // 45 pictures: two full pages and five on the third.
        for (int i = 0; i < 45; ++i)
            writePicture(album + QStringLiteral("/p%1.bmp").arg(i, 2, 10, QLatin1Char('0')), {16, 12});
    }
    MainWindow& startAlbum()
    {
        MainWindow& f = start(album);
        EXPECT_TRUE(idle());
        f.pageArea->setFocus();
        return f;
    }
    DesktopHabits& habits() { return app->desktopHabits(); }
    // Where the keyboard's keys go: the focused control, or the window when none has the focus.
    QWidget* keyTarget() { return QApplication::focusWidget() ? QApplication::focusWidget() : &app->mainWindow(); }
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(keyTarget(), Qt::Key(key), mods);
        EXPECT_TRUE(idle());
    }
    void wheel(int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* area = app->mainWindow().pageArea;
        const QPointF at(20, 40);
        QWheelEvent e(at, area->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &e);
        EXPECT_TRUE(idle());
    }
    // A drop of the URLs on the main window from another program; whether it was taken.
    bool drop(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        MainWindow& f = app->mainWindow();
        const QPointF at(100, 100);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f, &dropped);
        EXPECT_TRUE(idle());
        return enter.isAccepted() && dropped.isAccepted();
    }
    QString path(int i) const { return album + QStringLiteral("/p%1.bmp").arg(i, 2, 10, QLatin1Char('0')); }

    QTemporaryDir sandbox;
    QString album;
};

TEST_F(DesktopHabitsTest, KeysPageAndMoveTheMarkAcrossPageEdges)
{
    MainWindow& f = startAlbum();
    EXPECT_EQ(habits().mark(), (Mark{1, 0}));
    EXPECT_TRUE(habits().markFrame()->isVisible());
    struct Step {
        int key;
        Qt::KeyboardModifiers mods;
        Mark after;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, {1, 1}},
        {Qt::Key_Down, Qt::NoModifier, {1, 6}},
        {Qt::Key_Left, Qt::NoModifier, {1, 5}},
        {Qt::Key_Up, Qt::NoModifier, {1, 0}},
        {Qt::Key_Left, Qt::NoModifier, {1, 0}},     // the folder's first picture: stays
        {Qt::Key_PageDown, Qt::NoModifier, {2, 0}}, // a new page starts on its first cell
        {Qt::Key_Up, Qt::NoModifier, {1, 15}},      // over the top edge onto the bottom row before
        {Qt::Key_Down, Qt::NoModifier, {2, 0}},
        {Qt::Key_Left, Qt::NoModifier, {1, 19}},
        {Qt::Key_Right, Qt::NoModifier, {2, 0}},
        {Qt::Key_End, Qt::NoModifier, {3, 0}},
        {Qt::Key_PageDown, Qt::NoModifier, {3, 0}}, // the last page: nothing further
        {Qt::Key_Home, Qt::NoModifier, {1, 0}},
        {Qt::Key_Space, Qt::NoModifier, {2, 0}},
        {Qt::Key_Space, Qt::ShiftModifier, {1, 0}},
        {Qt::Key_PageUp, Qt::NoModifier, {1, 0}},
    };
    for (const Step& s : steps) {
        press(s.key, s.mods);
        EXPECT_EQ(state().currentPage, s.after.page) << std::hex << s.key;
        EXPECT_EQ(habits().mark(), s.after) << std::hex << s.key << " " << habits().mark().page << "/" << habits().mark().slot;
    }
    // The mark is drawn around its cell.
    press(Qt::Key_Right);
    EXPECT_TRUE(habits().markFrame()->geometry().contains(f.thumbnailCells[1]->geometry()));
}

TEST_F(DesktopHabitsTest, KeysOpenShowTheMenuDeleteAndGoToTheParent)
{
    MainWindow& f = startAlbum();
    QStringList opened;
    f.showViewer = [&] { opened << state().currentFileName; };
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{QStringLiteral("p01.bmp")});

    press(Qt::Key_Right);
    press(Qt::Key_Menu);
    EXPECT_TRUE(f.thumbnailMenu->isVisible());
    EXPECT_EQ(state().currentFileName, QStringLiteral("p02.bmp"));
    f.thumbnailMenu->hide();
    f.pageArea->setFocus();
    press(Qt::Key_Right);
    press(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(f.thumbnailMenu->isVisible());
    EXPECT_EQ(state().currentFileName, QStringLiteral("p03.bmp"));
    f.thumbnailMenu->hide();
    f.pageArea->setFocus();

    // Delete runs the pop-up menu's command on the marked picture: the shell's delete to the trash.
    int deletes = 0;
    QObject::connect(f.deleteAction, &QAction::triggered, [&] { ++deletes; });
    shell.expectFileOperationResult({});
    press(Qt::Key_Delete);
    EXPECT_EQ(deletes, 1);
    ASSERT_FALSE(shell.operations().empty());
    EXPECT_EQ(shell.operations().back().function, platform::FO_DELETE);
    EXPECT_TRUE(shell.operations().back().flags & platform::FOF_ALLOWUNDO);
    dialogs.clear();

    // Backspace and Alt+Up: the parent folder.
    f.setFolderPath(album + QStringLiteral("/sub"));
    EXPECT_TRUE(idle());
    f.pageArea->setFocus();
    press(Qt::Key_Backspace);
    EXPECT_EQ(f.folderPath(), album);
    press(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(f.folderPath(), sandbox.path());
}

TEST_F(DesktopHabitsTest, KeysWaitWhileAPageIsDrawnButEscStopsIt)
{
    MainWindow& f = startAlbum();
    testsupport::StopWatchingDecoder slow;
    f.pipeline().setDecoder(slow.function());
    bool pressed = false;
    QTimer keys;
    keys.setInterval(5);
    QObject::connect(&keys, &QTimer::timeout, [&] {
        if (!f.rendering() || slow.decodes == 0)
            return;
        keys.stop();
        pressed = true;
        for (int key : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_Right, Qt::Key_Space})
            QTest::keyClick(keyTarget(), Qt::Key(key));
        EXPECT_EQ(state().currentPage, 1);
        EXPECT_TRUE(f.rendering());
        QTest::keyClick(keyTarget(), Qt::Key_Escape);
    });
    keys.start();
    f.reload();
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(f.rendering());
    EXPECT_GE(slow.stopsSeen, 1);
    EXPECT_EQ(state().currentPage, 1);
    EXPECT_FALSE(f.stopDrawingButton->isEnabled());
    f.pipeline().waitForDone();
}

TEST_F(DesktopHabitsTest, TheWheelTurnsOnePagePerTurnAndCtrlWheelNothing)
{
    MainWindow& f = startAlbum();
    ASSERT_FALSE(f.pageScrollBar->isVisible());
    wheel(-120);
    EXPECT_EQ(state().currentPage, 2);
    // The rest of the same turn of the wheel.
    for (int i = 0; i < 5; ++i)
        wheel(-120);
    EXPECT_EQ(state().currentPage, 2);
    QTest::qWait(browse::keys::WheelNotches::PauseMs + 50);
    wheel(120);
    EXPECT_EQ(state().currentPage, 1);
    QTest::qWait(browse::keys::WheelNotches::PauseMs + 50);
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(state().currentPage, 1);
}

TEST_F(DesktopHabitsTest, ADroppedFolderOpensAndAPictureOpensOnItsPageMarked)
{
    const QString other = sandbox.path() + QStringLiteral("/other");
    QDir().mkpath(other);
    for (int i = 0; i < 25; ++i)
        writePicture(other + QStringLiteral("/q%1.bmp").arg(i, 2, 10, QLatin1Char('0')), {16, 12});
    QFile note(other + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    MainWindow& f = startAlbum();

    EXPECT_TRUE(drop({QUrl::fromLocalFile(album + QStringLiteral("/sub"))}));
    EXPECT_EQ(f.folderPath(), album + QStringLiteral("/sub"));

    EXPECT_TRUE(drop({QUrl::fromLocalFile(other + QStringLiteral("/q22.bmp"))}));
    EXPECT_EQ(state().currentFolder, other);
    EXPECT_EQ(state().currentPage, 2);
    EXPECT_EQ(state().currentFileName, QStringLiteral("q22.bmp"));
    EXPECT_EQ(f.thumbnailCaptions[2]->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_EQ(habits().mark(), (Mark{2, 2}));

    // Anything else: no message (the scripted dialogs fail on any), nothing changes.
    EXPECT_FALSE(drop({QUrl::fromLocalFile(other + QStringLiteral("/notes.txt"))}));
    EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.org/a.jpg"))}));
    EXPECT_FALSE(drop({QUrl::fromLocalFile(other + QStringLiteral("/gone.jpg"))}));
    EXPECT_EQ(state().currentFolder, other);
    EXPECT_EQ(state().currentPage, 2);
}

TEST_F(DesktopHabitsTest, InTheFileManagerModeSpaceSelectsAndDragsAndCopiesCarryTheSelection)
{
    MainWindow& f = startAlbum();
    FileManagerPanel& fm = app->fileManager();
    QTest::mouseClick(f.fileManagerButton, Qt::LeftButton);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(state().fileManagerModeActive);
    f.pageArea->setFocus();
    press(Qt::Key_Space);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    EXPECT_EQ(fm.selection().names(), (QStringList{QStringLiteral("p00.bmp"), QStringLiteral("p02.bmp")}));
    EXPECT_EQ(state().currentPage, 1);
    // A drag from another cell carries it with the selection.
    EXPECT_EQ(habits().filesOf(4), (QStringList{path(4), path(0), path(2)}));

    press(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->data(QStringLiteral("text/uri-list")),
              QUrl::fromLocalFile(path(0)).toEncoded() + "\r\n" + QUrl::fromLocalFile(path(2)).toEncoded() + "\r\n");
}

} // namespace
