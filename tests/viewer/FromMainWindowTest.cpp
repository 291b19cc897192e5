// The viewer and the pop-up commands as the main window reaches them: a double-click on a
// thumbnail, the thumbnail's pop-up menu, and the main page redrawn after a change.

#include "app/Application.h"
#include "app/MainWindow.h"
#include "platform/ShellFileOperation.h"
#include "platform/ShellTexts.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/RecordingLauncher.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "platform/fake/ScriptedShell.h"
#include "resources/PictureBox.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowFixture.h"
#include "viewer/Viewer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::Answer;

namespace {

// Sends just the double-click event, without the presses and releases around it. sendEvent returns
// after the handler has run, so its direct effects can be checked at once.
void doubleClick(QWidget* w)
{
    const QPoint pos(5, 5);
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The album on a temporary folder with two pictures, with a real file operation engine behind the
// scripted shell, so that deletes and copies happen on disk. The trash lands in a second temporary
// folder instead of the user's own.
class FromMainWindow : public AlbumWindowTest {
protected:
    void SetUp() override
    {
        AlbumWindowTest::SetUp();
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(dataHome.isValid());
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing; TearDown tells them apart by that.
        previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
        engine = std::make_unique<platform::FileOperationEngine>(dialogs);
        shell.attachEngine(engine.get());
        // The services have to be complete before start(), where the Application is built from
        // them.
        services.launcher = &launcher;

        album = root.path() + QStringLiteral("/album");
        QDir().mkpath(album);
        // The two sizes differ so that a test can tell from the viewer's surface which picture is
        // shown.
        writePicture(QStringLiteral("a.jpg"), {300, 200});
        writePicture(QStringLiteral("b.jpg"), {80, 60});
    }
    void TearDown() override
    {
        // The base class destroys the album first, while XDG_DATA_HOME still names the temporary
        // folder.
        AlbumWindowTest::TearDown();
        if (previousDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", previousDataHome);
    }
    // The colour comes from the bare name. The base class's default would hash the whole path, and
    // so change with the random name of the temporary folder.
    void writePicture(const QString& name, QSize size)
    {
        AlbumWindowTest::writePicture(album + QLatin1Char('/') + name, size,
                                      QColor::fromHsv(int(qHash(name) % 360), 160, 230));
    }
    bool pageDrawn() { return idle(); }
    // Unlike the base class's start, returns once the first page is drawn, so the cells can be
    // used straight away.
    MainWindow& start()
    {
        MainWindow& f = AlbumWindowTest::start(album);
        EXPECT_TRUE(pageDrawn());
        EXPECT_EQ(app->state().pageFileNames[0], QStringLiteral("a.jpg"));
        return f;
    }
    bool viewerClosed()
    {
        return testsupport::waitUntil([&] { return !app->viewerExists(); });
    }
    // Deleted files are looked for where the freedesktop trash keeps them, in Trash/files under
    // XDG_DATA_HOME.
    bool inTrash(const QString& name) const
    {
        return QFileInfo::exists(dataHome.path() + QStringLiteral("/Trash/files/") + name);
    }

    QTemporaryDir root;
    QTemporaryDir dataHome;
    QString album;
    QByteArray previousDataHome;
    platform::fake::RecordingLauncher launcher;
    std::unique_ptr<platform::FileOperationEngine> engine;
};

// Follows one viewer through a second double-click, a send to the wizard and its closing, and then
// checks that a new one takes the other picture.
TEST_F(FromMainWindow, DoubleClickOpensTheViewerAndASecondOneOnlyRaisesIt)
{
    MainWindow& f = start();
    doubleClick(f.thumbnailCells[0]);
    ASSERT_TRUE(app->viewerExists());
    Viewer& v = app->viewer();
    EXPECT_TRUE(v.isVisible());
    // The viewer exists as soon as the double-click is handled, but its picture may come later, so
    // the size is read only after this wait.
    ASSERT_TRUE(testsupport::waitUntil([&] { return v.showsPicture(); }));
    EXPECT_EQ(v.pictureSurface->size(), QSize(300, 200));
    EXPECT_EQ(v.windowTitle(), QStringLiteral("a.jpg   300×200　　右クリック:ポップアップメニュー"));
    EXPECT_EQ(app->state().currentFilePath, album + QStringLiteral("/a.jpg"));
    testsupport::saveScreenshot(&v, QStringLiteral("viewer-opened-from-main-window"));

    // A second show request does not load again; the viewer keeps acting on its own picture.
    doubleClick(f.thumbnailCells[1]);
    // The same address means the viewer was not replaced. The album's current file has moved on to
    // b.jpg while the viewer keeps a.jpg.
    EXPECT_EQ(&app->viewer(), &v);
    EXPECT_EQ(app->state().currentFileName, QStringLiteral("b.jpg"));
    EXPECT_EQ(v.shownFileName(), QStringLiteral("a.jpg"));
    EXPECT_EQ(v.pictureSurface->size(), QSize(300, 200));
    // With the two now different, the entry in the wizard list shows whose file is sent: it must
    // be the viewer's a.jpg, not the current b.jpg.
    v.sendToWizardAction->trigger();
    ASSERT_EQ(f.wizardEntryList->count(), 1);
    EXPECT_EQ(f.wizardEntryList->item(0)->text(), album + QStringLiteral("/a.jpg"));
    EXPECT_EQ(f.wizardCountLabel->text(), QStringLiteral("↑選択済画像数 1/20"));

    // Closed, the next double-click opens a new viewer on the other picture.
    doubleClick(v.pictureSurface);
    // From here v refers to a destroyed viewer, so the lines below ask app->viewer() again.
    ASSERT_TRUE(viewerClosed());
    doubleClick(f.thumbnailCells[1]);
    ASSERT_TRUE(app->viewerExists());
    ASSERT_TRUE(testsupport::waitUntil([&] { return app->viewer().showsPicture(); }));
    EXPECT_EQ(app->viewer().pictureSurface->size(), QSize(80, 60));
}

TEST_F(FromMainWindow, ThumbnailMenuCarriesTheCommands)
{
    MainWindow& f = start();
    QStringList items;
    // Each entry becomes name=text=shortcut, so one comparison covers the order, the wording and
    // the keys. An entry without a shortcut ends in "=".
    for (QAction* a : f.thumbnailMenu->actions())
        items << a->objectName() + QLatin1Char('=') + a->text() + QLatin1Char('=') + a->shortcut().toString();
    EXPECT_EQ(f.thumbnailMenu->title(), QStringLiteral("file"));
    EXPECT_EQ(items, (QStringList{
                         QStringLiteral("saveCopyAction=保存(&S）=Ctrl+S"),
                         QStringLiteral("renameAction=名前の変更(&N）=Ctrl+N"),
                         QStringLiteral("moveAction=移動(&T)=Ctrl+T"),
                         QStringLiteral("deleteAction=削除(&D)=Ctrl+D"),
                         QStringLiteral("propertiesAction=プロパティ(&R)=Ctrl+R"),
                         QStringLiteral("sendToWizardAction=画像を設定印刷ウイザードへ送る="),
                     }));

    // The right-click picks b.jpg; send it, then delete it: refused while the wizard holds it.
    f.cellMouseUp(1, Qt::RightButton, f.thumbnailCells[1]->mapToGlobal(QPoint(5, 5)));
    // The menu may open only after further events, hence the wait before its picture is taken.
    EXPECT_TRUE(testsupport::waitUntil([&] { return f.thumbnailMenu->isVisible(); }));
    testsupport::saveScreenshot(f.thumbnailMenu, QStringLiteral("main-window-popup-menu"));
    f.thumbnailMenu->hide();
    f.sendToWizardAction->trigger();
    EXPECT_EQ(f.wizardCountLabel->text(), QStringLiteral("↑選択済画像数 1/20"));
    // Questions have to be scripted before the action that asks them: an unexpected one fails the
    // test, and so does one left unused at TearDown.
    dialogs.expectMessage(Answer::Ok, QStringLiteral("このファイルは、設定印刷ウイザードにて使用中のため、現在削除することはできません。"));
    f.deleteAction->trigger();
    EXPECT_TRUE(QFileInfo::exists(album + QStringLiteral("/b.jpg")));

    // Save a copy into the folder: the page is drawn again and shows it.
    fileDialogs.expectSavePath(album + QStringLiteral("/c"));
    // The scripted path ends in "c" without an extension; the page then lists c.jpg, so the copy
    // has taken the extension of its source.
    f.saveCopyAction->trigger();
    ASSERT_TRUE(pageDrawn());
    // Slot 2 follows a.jpg and b.jpg, which is still there because its deletion was refused.
    EXPECT_EQ(app->state().pageFileNames[2], QStringLiteral("c.jpg"));

    // Delete the copy: it goes to the trash and the page loses it.
    app->state().currentFileName = QStringLiteral("c.jpg");
    // The current file was set directly in the state, without a click on the cell, and the
    // question must name that file.
    dialogs.expectMessage(Answer::Ok, platform::shelltexts::deleteQuestion(QStringLiteral("c.jpg"), false, true));
    f.deleteAction->trigger();
    ASSERT_TRUE(pageDrawn());
    EXPECT_TRUE(inTrash(QStringLiteral("c.jpg")));
    EXPECT_TRUE(app->state().pageFileNames[2].isEmpty());
}

// Deletes from the viewer's own menu action, where the viewer has to close and the main page has
// to be drawn again without a.jpg.
TEST_F(FromMainWindow, ViewerDeleteClosesTheViewerAndRedrawsTheMainPage)
{
    MainWindow& f = start();
    doubleClick(f.thumbnailCells[0]);
    ASSERT_TRUE(app->viewerExists());
    dialogs.expectMessage(Answer::Ok, platform::shelltexts::deleteQuestion(QStringLiteral("a.jpg"), false, true));
    app->viewer().deleteAction->trigger();
    EXPECT_TRUE(viewerClosed());
    // The redraw follows once the menu's handler has returned.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        // Both parts are needed: "not rendering" alone already holds before the redraw begins, and
        // the name alone could be seen while the page is still being drawn.
        return app->state().pageFileNames[0] == QLatin1String("b.jpg") && !app->mainWindow().rendering();
    }));
    EXPECT_TRUE(inTrash(QStringLiteral("a.jpg")));
    testsupport::saveScreenshot(&f, QStringLiteral("main-window-after-viewer-delete"));
}

} // namespace

namespace {

// The name is not valid UTF-8, so the album must show it decoded and yet open and move the file by
// its original bytes.
TEST_F(FromMainWindow, AShiftJisNamedPictureOpensAndGoesToTheTrashByItsBytes)
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QByteArray name = "\x93\xfa\x96\x7b.jpg";  // 日本.jpg in Shift-JIS
    // Kept as bytes throughout, since a QString made from this name as UTF-8 would not give the
    // same bytes back.
    const QByteArray path = QFile::encodeName(album) + "/" + name;
    QFile out;
    {
        // fopen takes the bytes as they are, whereas a QFile opened by name would encode a QString
        // first.
        FILE* f = std::fopen(path.constData(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(out.open(f, QIODevice::WriteOnly));
        ASSERT_TRUE(image.save(&out, "JPG"));
        // Closing the QFile flushes its data but leaves the handle open, as it was opened from
        // outside; fclose then ends it. The other order would flush into a closed handle.
        out.close();
        std::fclose(f);
    }
    MainWindow& f = start();
    // The picture was written before start(), so the first listing already holds it beside a.jpg
    // and b.jpg. It takes the last cell, index 2.
    ASSERT_EQ(f.fileList.listCount(), 3);
    EXPECT_EQ(f.thumbnailCaptions[2]->text(), QStringLiteral("日本.jpg"));

    doubleClick(f.thumbnailCells[2]);
    ASSERT_TRUE(app->viewerExists());
    ASSERT_TRUE(testsupport::waitUntil([&] { return app->viewer().showsPicture(); }));
    EXPECT_EQ(app->viewer().pictureSurface->size(), QSize(120, 90));
    EXPECT_TRUE(app->viewer().windowTitle().startsWith(QStringLiteral("日本.jpg")));
    doubleClick(app->viewer().pictureSurface);
    ASSERT_TRUE(viewerClosed());

    f.cellMouseDown(2, Qt::LeftButton);
    dialogs.expectMessage(Answer::Ok, platform::shelltexts::deleteQuestion(QStringLiteral("日本.jpg"), false, true));
    f.deleteAction->trigger();
    ASSERT_TRUE(pageDrawn());
    // Asks the system with the raw bytes, so a file renamed to some other encoding would not pass
    // for the original.
    struct stat st {};
    EXPECT_NE(::stat(path.constData(), &st), 0);
    // The name in the trash must be byte for byte the old one, not the decoded 日本.jpg written as
    // UTF-8.
    const QByteArray trashed = QFile::encodeName(dataHome.path()) + "/Trash/files/" + name;
    EXPECT_EQ(::stat(trashed.constData(), &st), 0);
    EXPECT_EQ(f.fileList.listCount(), 2);
}

} // namespace
