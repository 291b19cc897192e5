// The viewer and the pop-up commands as the main window reaches them: a double-click on a
// thumbnail, the thumbnail's pop-up menu, and the main page redrawn after a change.

#include "app/Application.h"
#include "app/Form1.h"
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
#include "viewer/Form2.h"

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

void doubleClick(QWidget* w)
{
    const QPoint pos(5, 5);
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class FromMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(dataHome.isValid());
        previousFolder = QDir::currentPath();
        previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
        auto failure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        dialogs.onFailure = failure;
        shell.onFailure = failure;
        fileDialogs.onFailure = failure;
        display.currentMode = {24, 1280, 1024, 60};
        drives.list = {{QStringLiteral("/"), QStringLiteral("/"), platform::DriveKind::Fixed}};
        engine = std::make_unique<platform::FileOperationEngine>(dialogs);
        shell.attachEngine(engine.get());
        services.dialogs = &dialogs;
        services.display = &display;
        services.drives = &drives;
        services.shell = &shell;
        services.fileDialogs = &fileDialogs;
        services.launcher = &launcher;

        album = root.path() + QStringLiteral("/album");
        QDir().mkpath(album);
        writePicture(QStringLiteral("a.jpg"), {300, 200});
        writePicture(QStringLiteral("b.jpg"), {80, 60});
    }
    void TearDown() override
    {
        dialogs.verifyAllUsed();
        fileDialogs.verifyAllUsed();
        shell.verifyAllUsed();
        app.reset();
        QDir::setCurrent(previousFolder);
        if (previousDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", previousDataHome);
    }
    void writePicture(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(int(qHash(name) % 360), 160, 230));
        ASSERT_TRUE(image.save(album + QLatin1Char('/') + name, "JPG"));
    }
    bool pageDrawn()
    {
        return testsupport::waitUntil([&] { return !app->form1().rendering(); });
    }
    Form1& start()
    {
        QDir::setCurrent(album);
        app = std::make_unique<Application>(services);
        app->StartUp();
        Form1& f = app->form1();
        f.endProgram = [] {};
        EXPECT_TRUE(pageDrawn());
        EXPECT_EQ(app->state().PageFileNames[0], QStringLiteral("a.jpg"));
        return f;
    }
    bool viewerClosed()
    {
        return testsupport::waitUntil([&] { return !app->form2Exists(); });
    }
    bool inTrash(const QString& name) const
    {
        return QFileInfo::exists(dataHome.path() + QStringLiteral("/Trash/files/") + name);
    }

    QTemporaryDir root;
    QTemporaryDir dataHome;
    QString album;
    QString previousFolder;
    QByteArray previousDataHome;
    platform::fake::ScriptedDialogs dialogs;
    platform::fake::FakeDisplaySettings display;
    platform::fake::FakeDrives drives;
    platform::fake::ScriptedShell shell;
    platform::fake::ScriptedFileDialogs fileDialogs;
    platform::fake::RecordingLauncher launcher;
    std::unique_ptr<platform::FileOperationEngine> engine;
    platform::Services services;
    std::unique_ptr<Application> app;
};

TEST_F(FromMainWindow, DoubleClickOpensTheViewerAndASecondOneOnlyRaisesIt)
{
    Form1& f = start();
    doubleClick(f.Pic[0]);
    ASSERT_TRUE(app->form2Exists());
    Form2& v = app->form2();
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.Picture2->size(), QSize(300, 200));
    EXPECT_EQ(v.windowTitle(), QStringLiteral("a.jpg   300×200　　右クリック:ポップアップメニュー"));
    EXPECT_EQ(app->state().CurrentFilePath, album + QStringLiteral("/a.jpg"));
    testsupport::saveScreenshot(&v, QStringLiteral("viewer-opened-from-main-window"));

    // A second show request does not load again; the viewer keeps acting on its own picture.
    doubleClick(f.Pic[1]);
    EXPECT_EQ(&app->form2(), &v);
    EXPECT_EQ(app->state().CurrentFileName, QStringLiteral("b.jpg"));
    EXPECT_EQ(v.shownFileName(), QStringLiteral("a.jpg"));
    EXPECT_EQ(v.Picture2->size(), QSize(300, 200));
    v.m12->trigger();
    ASSERT_EQ(f.List2->count(), 1);
    EXPECT_EQ(f.List2->item(0)->text(), album + QStringLiteral("/a.jpg"));
    EXPECT_EQ(f.Label3->text(), QStringLiteral("↑選択済画像数 1/20"));

    // Closed, the next double-click opens a new viewer on the other picture.
    doubleClick(v.Picture2);
    ASSERT_TRUE(viewerClosed());
    doubleClick(f.Pic[1]);
    ASSERT_TRUE(app->form2Exists());
    EXPECT_EQ(app->form2().Picture2->size(), QSize(80, 60));
}

TEST_F(FromMainWindow, ThumbnailMenuCarriesTheCommands)
{
    Form1& f = start();
    QStringList items;
    for (QAction* a : f.m1->actions())
        items << a->objectName() + QLatin1Char('=') + a->text() + QLatin1Char('=') + a->shortcut().toString();
    EXPECT_EQ(f.m1->title(), QStringLiteral("file"));
    EXPECT_EQ(items, (QStringList{
                         QStringLiteral("m11=保存(&S）=Ctrl+S"),
                         QStringLiteral("m16=名前の変更(&N）=Ctrl+N"),
                         QStringLiteral("m21=移動(&T)=Ctrl+T"),
                         QStringLiteral("m12=削除(&D)=Ctrl+D"),
                         QStringLiteral("m13=プロパティ(&R)=Ctrl+R"),
                         QStringLiteral("m14=画像を設定印刷ウイザードへ送る="),
                     }));

    // The right-click picks b.jpg; send it, then delete it: refused while the wizard holds it.
    f.Pic_MouseUp(1, Qt::RightButton, f.Pic[1]->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(testsupport::waitUntil([&] { return f.m1->isVisible(); }));
    testsupport::saveScreenshot(f.m1, QStringLiteral("main-window-popup-menu"));
    f.m1->hide();
    f.m14->trigger();
    EXPECT_EQ(f.Label3->text(), QStringLiteral("↑選択済画像数 1/20"));
    dialogs.expectMessage(Answer::Ok, QStringLiteral("このファイルは、設定印刷ウイザードにて使用中のため、現在削除することはできません。"));
    f.m12->trigger();
    EXPECT_TRUE(QFileInfo::exists(album + QStringLiteral("/b.jpg")));

    // Save a copy into the folder: the page is drawn again and shows it.
    fileDialogs.expectSavePath(album + QStringLiteral("/c"));
    f.m11->trigger();
    ASSERT_TRUE(pageDrawn());
    EXPECT_EQ(app->state().PageFileNames[2], QStringLiteral("c.jpg"));

    // Delete the copy: it goes to the trash and the page loses it.
    app->state().CurrentFileName = QStringLiteral("c.jpg");
    dialogs.expectMessage(Answer::Ok, platform::shelltexts::deleteQuestion(QStringLiteral("c.jpg"), false, true));
    f.m12->trigger();
    ASSERT_TRUE(pageDrawn());
    EXPECT_TRUE(inTrash(QStringLiteral("c.jpg")));
    EXPECT_TRUE(app->state().PageFileNames[2].isEmpty());
}

TEST_F(FromMainWindow, ViewerDeleteClosesTheViewerAndRedrawsTheMainPage)
{
    Form1& f = start();
    doubleClick(f.Pic[0]);
    ASSERT_TRUE(app->form2Exists());
    dialogs.expectMessage(Answer::Ok, platform::shelltexts::deleteQuestion(QStringLiteral("a.jpg"), false, true));
    app->form2().m14->trigger();
    EXPECT_TRUE(viewerClosed());
    // The redraw follows once the menu's handler has returned.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return app->state().PageFileNames[0] == QLatin1String("b.jpg") && !app->form1().rendering();
    }));
    EXPECT_TRUE(inTrash(QStringLiteral("a.jpg")));
    testsupport::saveScreenshot(&f, QStringLiteral("main-window-after-viewer-delete"));
}

} // namespace

namespace {

TEST_F(FromMainWindow, AShiftJisNamedPictureOpensAndGoesToTheTrashByItsBytes)
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QByteArray name = "\x93\xfa\x96\x7b.jpg";  // 日本.jpg in Shift-JIS
    const QByteArray path = QFile::encodeName(album) + "/" + name;
    QFile out;
    {
        FILE* f = std::fopen(path.constData(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(out.open(f, QIODevice::WriteOnly));
        ASSERT_TRUE(image.save(&out, "JPG"));
        out.close();
        std::fclose(f);
    }
    Form1& f = start();
    ASSERT_EQ(f.File1.listCount(), 3);
    EXPECT_EQ(f.Label1[2]->text(), QStringLiteral("日本.jpg"));

    doubleClick(f.Pic[2]);
    ASSERT_TRUE(app->form2Exists());
    EXPECT_EQ(app->form2().Picture2->size(), QSize(120, 90));
    EXPECT_TRUE(app->form2().windowTitle().startsWith(QStringLiteral("日本.jpg")));
    doubleClick(app->form2().Picture2);
    ASSERT_TRUE(viewerClosed());

    f.Pic_MouseDown(2, Qt::LeftButton);
    dialogs.expectMessage(Answer::Ok, platform::shelltexts::deleteQuestion(QStringLiteral("日本.jpg"), false, true));
    f.m12->trigger();
    ASSERT_TRUE(pageDrawn());
    struct stat st {};
    EXPECT_NE(::stat(path.constData(), &st), 0);
    const QByteArray trashed = QFile::encodeName(dataHome.path()) + "/Trash/files/" + name;
    EXPECT_EQ(::stat(trashed.constData(), &st), 0);
    EXPECT_EQ(f.File1.listCount(), 2);
}

} // namespace
