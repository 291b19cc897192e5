// Sequential-rename mode as the user meets it: entering, picking and moving pictures, running
// the rename, undoing it, a failure on the way, and a stopped rename met again when its folder
// is opened.

#include "RenameFixtures.h"
#include "app/Application.h"
#include "app/Form1.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedShell.h"
#include "platform/ShellFileOperation.h"
#include "rename/Journal.h"
#include "rename/RenamePanel.h"
#include "rename/Runner.h"
#include "resources/FrameBox.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/TestSupport.h"
#include "wizard/WizardList.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

using platform::Answer;

namespace {

class RenameMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        previousFolder = QDir::currentPath();
        auto failure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        dialogs.onFailure = failure;
        shell.onFailure = failure;
        display.currentMode = {24, 1280, 1024, 60};
        drives.list = {{QStringLiteral("/"), QStringLiteral("/"), platform::DriveKind::Fixed}};
        services.dialogs = &dialogs;
        services.display = &display;
        services.drives = &drives;
        services.shell = &shell;
        album = root.path() + QStringLiteral("/album");
        QDir().mkpath(album);
    }
    void TearDown() override
    {
        dialogs.verifyAllUsed();
        shell.verifyAllUsed();
        app.reset();
        QDir::setCurrent(previousFolder);
    }

    void writePicture(const QString& name)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(int(qHash(name) % 360), 160, 230));
        const QString ext = name.right(3).toLower();
        ASSERT_TRUE(image.save(album + QLatin1Char('/') + name, ext == QLatin1String("bmp") ? "BMP" : "JPG"));
    }
    void writePictures(int count)
    {
        for (int i = 0; i < count; ++i)
            writePicture(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    }
    Form1& start()
    {
        QDir::setCurrent(album);
        app = std::make_unique<Application>(services);
        app->StartUp();
        Form1& f = app->form1();
        f.endProgram = [] {};
        EXPECT_TRUE(idle());
        return f;
    }
    RenamePanel& enter()
    {
        if (!app)
            start();
        QTest::mouseClick(app->form1().Command11, Qt::LeftButton);
        EXPECT_TRUE(state().RenameModeActive);
        return panel();
    }
    bool idle()
    {
        return testsupport::waitUntil([&] { return !app->form1().rendering(); });
    }
    void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        EXPECT_TRUE(idle());
    }
    void clickSlot(int slot) { click(app->form1().Pic[std::size_t(slot)]); }
    SharedState& state() { return app->state(); }
    RenamePanel& panel() { return app->renamePanel(); }
    int markedSlot()
    {
        int found = -1;
        for (int i = 0; i < 20; ++i)
            if (app->form1().Label1[std::size_t(i)]->palette().color(QPalette::Window) == QColor(255, 255, 0)) {
                EXPECT_EQ(found, -1) << "two marks";
                found = i;
            }
        return found;
    }
    QStringList pictures() { return QDir(album).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QByteArray contents(const QString& name)
    {
        QFile f(album + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    platformtest::TempDir root;
    QString album;
    QString previousFolder;
    platform::fake::ScriptedDialogs dialogs;
    platform::fake::FakeDisplaySettings display;
    platform::fake::FakeDrives drives;
    platform::fake::ScriptedShell shell;
    platform::Services services;
    std::unique_ptr<Application> app;
};

TEST_F(RenameMode, EnteringKeepsThePageAndShowsThePanel)
{
    writePictures(25);
    Form1& f = start();
    f.List1_DblClick(1);
    ASSERT_TRUE(idle());
    RenamePanel& p = enter();
    EXPECT_EQ(p.RenamePage(), 2);
    EXPECT_EQ(p.RenamePageCount(), 2);
    EXPECT_EQ(p.List7().entries(), f.File1.names());
    EXPECT_EQ(p.List7().picked(), -1);
    EXPECT_EQ(p.Label10->text(), QStringLiteral("25枚　Page　2 / 2"));
    EXPECT_TRUE(p.Command35->isEnabled());
    EXPECT_FALSE(p.Command36->isEnabled());
    EXPECT_FALSE(p.Command37->isEnabled());
    EXPECT_EQ(p.Text2->text(), QStringLiteral("0001"));
    EXPECT_TRUE(p.Option1[2]->isChecked());
    EXPECT_TRUE(p.Check1->isChecked());
    EXPECT_TRUE(f.Frame4->isVisible());
    EXPECT_FALSE(f.Command11->isVisible());
    EXPECT_EQ(f.Frame4->geometry(), QRect(f.Picture4->width() - 140, 8, 129, 481));
    EXPECT_EQ(p.Command28->geometry(), QRect(8, 424, 113, 18));
    EXPECT_EQ(p.Command29->mapTo(f.Frame4, QPoint(0, 0)), QPoint(24, 208));
    EXPECT_EQ(p.Command34->mapTo(f.Frame4, QPoint(0, 0)), QPoint(64, 256));
    // The digits option rewrites the start number and the limit.
    click(p.Option1[0]);
    EXPECT_EQ(p.Text2->text(), QStringLiteral("01"));
    EXPECT_EQ(p.RenameNumberLimit, 100);
    testsupport::saveScreenshot(&f, QStringLiteral("rename"));

    click(p.Command38);
    EXPECT_FALSE(state().RenameModeActive);
    EXPECT_FALSE(f.Frame4->isVisible());
    EXPECT_TRUE(f.Command11->isVisible());
    EXPECT_EQ(state().CurrentPage, 1);
}

TEST_F(RenameMode, TheWizardHoldingAPictureKeepsTheModeFromStarting)
{
    writePictures(2);
    start();
    app->wizardList().append(album + QStringLiteral("/p01.jpg"));
    dialogs.expectMessage(Answer::Ok, QStringLiteral("このフォルダには、設定印刷ウイザードにて使用中のファイルが存在します。\n"
                                                     "設定印刷ウイザード上のファイルをクリアした後、実行できます。"));
    QTest::mouseClick(app->form1().Command11, Qt::LeftButton);
    EXPECT_FALSE(state().RenameModeActive);
    EXPECT_EQ(dialogs.messages().back().request.title, QStringLiteral("連番リネームを実行出来ません"));
}

TEST_F(RenameMode, PickingAndMovingShowTheNewOrder)
{
    writePictures(25);
    RenamePanel& p = enter();
    click(p.Command35);  // to page 1
    // Within the page: the two slots change places, the moved picture keeps its mark.
    clickSlot(3);
    EXPECT_EQ(markedSlot(), 3);
    click(p.Command29);
    EXPECT_EQ(state().PageFileNames[4], QStringLiteral("p03.jpg"));
    EXPECT_EQ(state().PageFileNames[3], QStringLiteral("p04.jpg"));
    EXPECT_EQ(app->form1().Label1[4]->text(), QStringLiteral("p03.jpg"));
    EXPECT_EQ(markedSlot(), 4);
    // Across the page: the last slot of page 1 one place later shows page 2 with it first.
    clickSlot(19);
    click(p.Command29);
    EXPECT_EQ(p.RenamePage(), 2);
    EXPECT_EQ(state().PageFileNames[0], QStringLiteral("p19.jpg"));
    EXPECT_EQ(p.List7().entries()[19], QStringLiteral("p20.jpg"));
    EXPECT_EQ(markedSlot(), 0);
    // To the start, reverse.
    click(p.Command33);
    EXPECT_EQ(p.List7().entries()[0], QStringLiteral("p19.jpg"));
    click(p.Command31);
    EXPECT_EQ(p.List7().entries()[24], QStringLiteral("p19.jpg"));
    EXPECT_EQ(p.RenamePage(), 2);
    // A new layout of the window keeps the mode, its panel and its order.
    const QStringList order = p.List7().entries();
    Form1& f = app->form1();
    f.resize(f.width() + 120, f.height() + 60);
    ASSERT_TRUE(testsupport::waitUntil([&] { return f.Frame4->x() == f.Picture4->width() - 140; }));
    ASSERT_TRUE(idle());
    EXPECT_TRUE(f.Frame4->isVisible());
    EXPECT_EQ(p.List7().entries(), order);
    EXPECT_EQ(state().PageFileNames[4], order[24]);
}

TEST_F(RenameMode, DeletingThePickedPictureSendsItToTheTrashAndRecounts)
{
    writePictures(3);
    platformtest::TempDir home;
    platform::TrashSettings trash;
    trash.homeTrash = home.path().toStdString() + "/Trash";
    trash.uid = ::getuid();
    trash.now = [] { return QDateTime::currentDateTime(); };
    platform::FileOperationEngine engine(dialogs, platform::posixFileSystem(), nullptr, trash);
    shell.attachEngine(&engine);
    RenamePanel& p = enter();
    clickSlot(1);
    // Declined in the shell's question: the order stays.
    dialogs.expectMessage(Answer::Cancel);
    click(p.Command34);
    EXPECT_EQ(p.List7().count(), 3);
    EXPECT_EQ(p.List7().picked(), 1);
    // Accepted: the file goes to the trash, the rest keep their order, nothing is picked.
    dialogs.expectMessage(Answer::Ok);
    click(p.Command34);
    ASSERT_EQ(shell.operations().back().function, platform::FO_DELETE);
    EXPECT_EQ(shell.operations().back().flags, platform::FOF_ALLOWUNDO);
    EXPECT_EQ(p.List7().entries(), (QStringList{"p00.jpg", "p02.jpg"}));
    EXPECT_EQ(p.List7().picked(), -1);
    EXPECT_EQ(pictures(), (QStringList{"p00.jpg", "p02.jpg"}));
    EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/Trash/files/p01.jpg")));
    EXPECT_EQ(state().PageFileNames[1], QStringLiteral("p02.jpg"));
    EXPECT_EQ(markedSlot(), -1);
}

TEST_F(RenameMode, RenamesInTheChosenOrderAndUndoPutsTheNamesBack)
{
    for (const char* n : {"b.jpg", "a.jpg", "c.JPG"})
        writePicture(QString::fromLatin1(n));
    const QByteArray a = contents(QStringLiteral("a.jpg")), b = contents(QStringLiteral("b.jpg"));
    RenamePanel& p = enter();
    // The order b, a, c: a one place later.
    clickSlot(0);
    click(p.Command29);
    ASSERT_EQ(p.List7().entries(), (QStringList{"b.jpg", "a.jpg", "c.JPG"}));

    // Cancel leaves everything as it was, in the mode.
    dialogs.expectMessage(Answer::Cancel);
    click(p.Command28);
    EXPECT_TRUE(state().RenameModeActive);
    EXPECT_EQ(pictures(), (QStringList{"a.jpg", "b.jpg", "c.JPG"}));
    const platform::MessageRequest& q = dialogs.messages().back().request;
    EXPECT_EQ(q.text, QStringLiteral("ファイルのリネームを実行します。元のファイル名は残りませんので注意してください。\n\n"
                                     "新しいファイル名は 'PIC0001.jpg' から連番にてリネームされます。"));
    EXPECT_EQ(q.title, QStringLiteral("確認（リネームの実行）"));
    EXPECT_EQ(q.buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(q.icon, platform::Icon::None);

    dialogs.expectMessage(Answer::Ok);
    click(p.Command28);
    EXPECT_FALSE(state().RenameModeActive);
    EXPECT_EQ(pictures(), (QStringList{"PIC0001.jpg", "PIC0002.jpg", "PIC0003.jpg"}));
    EXPECT_EQ(contents(QStringLiteral("PIC0001.jpg")), b);
    EXPECT_EQ(contents(QStringLiteral("PIC0002.jpg")), a);
    EXPECT_EQ(state().PageFileNames[0], QStringLiteral("PIC0001.jpg"));
    EXPECT_TRUE(app->form1().Command11->isVisible());
    ASSERT_TRUE(p.UndoButton->isVisible());

    dialogs.expectMessage(Answer::Ok, QStringLiteral("直前の連番リネームを取り消して、3個のファイルを元の名前に戻します。"));
    click(p.UndoButton);
    EXPECT_EQ(pictures(), (QStringList{"a.jpg", "b.jpg", "c.JPG"}));
    EXPECT_EQ(contents(QStringLiteral("a.jpg")), a);
    EXPECT_FALSE(p.UndoButton->isVisible());
    EXPECT_EQ(state().PageFileNames[0], QStringLiteral("a.jpg"));
}

TEST_F(RenameMode, ANameInTheWayRefusesTheRenameAndChangesNothing)
{
    writePictures(3);
    {
        QFile stray(album + QStringLiteral("/1.tmp"));
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    }
    RenamePanel& p = enter();
    dialogs.expectMessage(Answer::Ok);
    dialogs.expectMessage(Answer::Ok, QStringLiteral("リネームできません\n「1.tmp」という名前のものがすでにあります。"));
    click(p.Command28);
    EXPECT_TRUE(state().RenameModeActive);
    EXPECT_EQ(pictures(), (QStringList{"1.tmp", "p00.jpg", "p01.jpg", "p02.jpg"}));
}

TEST_F(RenameMode, AFailureOnTheWayPutsEveryNameBackAndReturnsToBrowsing)
{
    writePictures(4);
    RenamePanel& p = enter();
    // The third picture's move to its temporary name fails.
    struct FailingThirdRename final : platform::FileSystem {
        int pictures = 0;
        int beforeRename(const platform::FsPath& from, const platform::FsPath&) override
        {
            return from.extension() == ".jpg" && ++pictures == 3 ? EIO : 0;
        }
    } failing;
    p.setFileSystem(&failing);
    dialogs.expectMessage(Answer::Ok);
    dialogs.expectMessage(Answer::Ok);
    click(p.Command28);
    ASSERT_GE(failing.pictures, 3);
    EXPECT_TRUE(dialogs.messages().back().request.text.startsWith(QStringLiteral("リネームできません\n")));
    EXPECT_TRUE(dialogs.messages().back().request.text.endsWith(QStringLiteral("ファイル名は元のままです。")));
    EXPECT_FALSE(state().RenameModeActive);
    EXPECT_EQ(pictures(), (QStringList{"p00.jpg", "p01.jpg", "p02.jpg", "p03.jpg"}));
    EXPECT_EQ(state().PageFileNames[0], QStringLiteral("p00.jpg"));
}

TEST_F(RenameMode, AStoppedRenameIsFinishedWhenItsFolderIsOpened)
{
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg"})
        writePicture(QString::fromLatin1(n));
    const QByteArray a = contents(QStringLiteral("a.jpg"));
    // A rename of a → c → b → a, stopped half-way.
    renametest::StoppingFileSystem stopping;
    seqrename::Plan plan;
    ASSERT_TRUE(seqrename::buildPlan(stopping, album.toStdString(), {"a.jpg", "b.jpg", "c.jpg"},
                                     {"c.jpg", "a.jpg", "b.jpg"}, plan)
                    .ok());
    stopping.stopAt = 12;
    seqrename::Runner(stopping).run(plan);
    ASSERT_TRUE(seqrename::hasJournal(platform::posixFileSystem(), album.toStdString()));

    dialogs.expectMessage(Answer::Yes);
    start();
    EXPECT_EQ(dialogs.messages().back().request.title, QStringLiteral("連番リネームの復旧"));
    EXPECT_EQ(dialogs.messages().back().request.buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(pictures(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(contents(QStringLiteral("c.jpg")), a);
    // The page shows the finished names, and the rename can be undone.
    EXPECT_EQ(state().PageFileNames[2], QStringLiteral("c.jpg"));
    EXPECT_TRUE(panel().UndoButton->isVisible());
}

} // namespace
