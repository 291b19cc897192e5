// Sequential-rename mode as the user meets it: entering, picking and moving pictures, running
// the rename, undoing it, a failure on the way, and a stopped rename met again when its folder
// is opened.

#include "RenameFixtures.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "filemanager/FileManagerPanel.h"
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
#include "tests/support/WindowFixture.h"
#include "wizard/WizardList.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

using platform::Answer;

namespace {

// Runs the real window on an album folder inside a temporary root. Tests first write their
// pictures and queue the answers to dialogs, then call enter(), or start() when opening the album
// is itself under test.
class RenameMode : public AlbumWindowTest {
protected:
    void SetUp() override
    {
        AlbumWindowTest::SetUp();
        // A fatal failure here keeps the test body from running without its folder.
        ASSERT_TRUE(root.isValid());
        album = root.path() + QStringLiteral("/album");
        QDir().mkpath(album);
    }

    void writePicture(const QString& name)
    {
        // The hue is derived from the name, so differently named pictures normally differ in their
        // bytes. That lets a test follow one picture through a rename by comparing contents.
        AlbumWindowTest::writePicture(album + QLatin1Char('/') + name, {64, 48},
                                      QColor::fromHsv(int(qHash(name) % 360), 160, 230));
    }
    void writePictures(int count)
    {
        // Padding to two digits makes name order equal number order, so p09.jpg comes before
        // p10.jpg and entry i is picture i.
        for (int i = 0; i < count; ++i)
            writePicture(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    }
    MainWindow& start()
    {
        MainWindow& f = AlbumWindowTest::start(album);
        EXPECT_TRUE(idle());
        return f;
    }
    RenamePanel& enter()
    {
        // Starts the program only when the test has not done so, which keeps a page chosen
        // beforehand.
        if (!app)
            start();
        // Clicks the real button and expects the mode to be on, so a test in which entering is
        // refused has to click the button itself.
        QTest::mouseClick(app->mainWindow().renameModeButton, Qt::LeftButton);
        EXPECT_TRUE(state().renameModeActive);
        return panel();
    }
    void clickSlot(int slot) { click(app->mainWindow().thumbnailCells[std::size_t(slot)]); }
    RenamePanel& panel() { return app->renamePanel(); }
    // Finds the mark by the yellow background of the captions, so it checks what the window shows
    // rather than what the order list believes. Gives -1 when no caption is yellow and fails when
    // two are.
    int markedSlot()
    {
        int found = -1;
        for (int i = 0; i < 20; ++i)
            if (app->mainWindow().thumbnailCaptions[std::size_t(i)]->palette().color(QPalette::Window) == QColor(255, 255, 0)) {
                EXPECT_EQ(found, -1) << "two marks";
                found = i;
            }
        return found;
    }
    // Hidden files are included, so a leftover file in the album breaks the exact comparisons in
    // the tests.
    QStringList pictures() { return QDir(album).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QByteArray contents(const QString& name)
    {
        // A file that cannot be opened gives empty bytes, which do not match the contents saved
        // from a real picture.
        QFile f(album + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    platformtest::TempDir root;
    QString album;
};

TEST_F(RenameMode, EnteringKeepsThePageAndShowsThePanel)
{
    writePictures(25);
    MainWindow& f = start();
    // The window counts pages from 0 and the rename panel from 1, so this 1 is the panel's page 2.
    // With 25 pictures that is the last page, hence the disabled next button below.
    f.showChosenPage(1);
    ASSERT_TRUE(idle());
    RenamePanel& p = enter();
    EXPECT_EQ(p.renamePage(), 2);
    EXPECT_EQ(p.renamePageCount(), 2);
    EXPECT_EQ(p.orderList().entries(), f.fileList.names());
    EXPECT_EQ(p.orderList().picked(), -1);
    EXPECT_EQ(p.pageInfoLabel->text(), QStringLiteral("25枚　Page　2 / 2"));
    EXPECT_TRUE(p.previousPageButton->isEnabled());
    EXPECT_FALSE(p.nextPageButton->isEnabled());
    EXPECT_FALSE(p.stopDrawingButton->isEnabled());
    EXPECT_EQ(p.startNumberEdit->text(), QStringLiteral("0001"));
    // The third option stands for four digits, matching the start number 0001; the first, clicked
    // further down, stands for two.
    EXPECT_TRUE(p.digitOptions[2]->isChecked());
    EXPECT_TRUE(p.lowerCaseExtensionCheck->isChecked());
    EXPECT_TRUE(f.renameFrame->isVisible());
    EXPECT_FALSE(f.renameModeButton->isVisible());
    EXPECT_EQ(f.renameFrame->geometry(), QRect(f.pageArea->width() - 140, 8, 129, 481));
    EXPECT_EQ(p.runRenameButton->geometry(), QRect(8, 424, 113, 18));
    // mapTo gives the position inside the frame even if the button sits in a nested box, so these
    // numbers are comparable with each other.
    EXPECT_EQ(p.oneLaterButton->mapTo(f.renameFrame, QPoint(0, 0)), QPoint(24, 208));
    EXPECT_EQ(p.removeButton->mapTo(f.renameFrame, QPoint(0, 0)), QPoint(64, 256));
    // The digits option rewrites the start number and the limit.
    click(p.digitOptions[0]);
    EXPECT_EQ(p.startNumberEdit->text(), QStringLiteral("01"));
    EXPECT_EQ(p.renameNumberLimit, 100);
    testsupport::saveScreenshot(&f, QStringLiteral("rename"));

    click(p.closeButton);
    EXPECT_FALSE(state().renameModeActive);
    EXPECT_FALSE(f.renameFrame->isVisible());
    EXPECT_TRUE(f.renameModeButton->isVisible());
    // Leaving the mode keeps the page: 1 counted from 0 is the page the test entered on.
    EXPECT_EQ(state().currentPage, 1);
}

// The rename panel blinks its own caption, whatever the file-manager panel does.
TEST_F(RenameMode, TheCaptionBlinksWhileTheModeIsOn)
{
    writePictures(2);
    MainWindow& f = start();
    RenamePanel& p = enter();
    EXPECT_TRUE(f.captionBlinkTimer->isActive());
    // Calling the blink by hand steps the caption without waiting for the timer: the first call
    // adds the running note, the second takes it off.
    p.blinkCaption();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("連番リネーム　作動中"));
    p.blinkCaption();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("連番リネーム"));
    // The file-manager panel has a blink of its own; while the rename mode is on it must leave the
    // caption as it is.
    app->fileManager().blinkCaption();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("連番リネーム"));
    // Now the timer has to do it. The caption is at its plain form, so seeing the longer one again
    // proves a tick reached the rename panel.
    EXPECT_TRUE(testsupport::waitUntil([&] { return f.windowTitle() == QStringLiteral("連番リネーム　作動中"); }, 3000));

    click(p.closeButton);
    EXPECT_FALSE(f.captionBlinkTimer->isActive());
    const QString mainCaption = f.windowTitle();
    // With the mode off, even a direct call must not overwrite the main caption.
    p.blinkCaption();
    EXPECT_EQ(f.windowTitle(), mainCaption);
}

TEST_F(RenameMode, TheWizardHoldingAPictureKeepsTheModeFromStarting)
{
    writePictures(2);
    start();
    // One album picture in the wizard list is enough to block the mode, since the rename would
    // take away a name the wizard is using.
    app->wizardList().append(album + QStringLiteral("/p01.jpg"));
    dialogs.expectMessage(Answer::Ok, QStringLiteral("このフォルダには、設定印刷ウイザードにて使用中のファイルが存在します。\n"
                                                     "設定印刷ウイザード上のファイルをクリアした後、実行できます。"));
    // Clicked directly because enter() expects the mode to come on, and here it must stay off.
    QTest::mouseClick(app->mainWindow().renameModeButton, Qt::LeftButton);
    EXPECT_FALSE(state().renameModeActive);
    EXPECT_EQ(dialogs.messages().back().request.title, QStringLiteral("連番リネームを実行出来ません"));
}

TEST_F(RenameMode, PickingAndMovingShowTheNewOrder)
{
    writePictures(25);
    RenamePanel& p = enter();
    click(p.previousPageButton);  // to page 1
    // Within the page: the two slots change places, the moved picture keeps its mark.
    clickSlot(3);
    EXPECT_EQ(markedSlot(), 3);
    click(p.oneLaterButton);
    // The page's file names, the caption text and the mark are separate things to update, so a
    // move is checked in each of them.
    EXPECT_EQ(state().pageFileNames[4], QStringLiteral("p03.jpg"));
    EXPECT_EQ(state().pageFileNames[3], QStringLiteral("p04.jpg"));
    EXPECT_EQ(app->mainWindow().thumbnailCaptions[4]->text(), QStringLiteral("p03.jpg"));
    EXPECT_EQ(markedSlot(), 4);
    // Across the page: the last slot of page 1 one place later shows page 2 with it first.
    clickSlot(19);
    // Entry 19 moves to 20, the first slot of page 2, and p20.jpg takes its former place at the
    // end of page 1.
    click(p.oneLaterButton);
    EXPECT_EQ(p.renamePage(), 2);
    EXPECT_EQ(state().pageFileNames[0], QStringLiteral("p19.jpg"));
    EXPECT_EQ(p.orderList().entries()[19], QStringLiteral("p20.jpg"));
    EXPECT_EQ(markedSlot(), 0);
    // To the start, reverse.
    click(p.toStartButton);
    EXPECT_EQ(p.orderList().entries()[0], QStringLiteral("p19.jpg"));
    // Reversing 25 entries sends index 0 to index 24, so the picture just moved to the start ends
    // up last. The page stays at 2.
    click(p.reverseButton);
    EXPECT_EQ(p.orderList().entries()[24], QStringLiteral("p19.jpg"));
    EXPECT_EQ(p.renamePage(), 2);
    // A new layout of the window keeps the mode, its panel and its order.
    const QStringList order = p.orderList().entries();
    MainWindow& f = app->mainWindow();
    f.resize(f.width() + 120, f.height() + 60);
    // The frame keeps 140 pixels from the right edge of the page area. Waiting for that position
    // tells when the new layout is in place, so the checks below do not run on the old one.
    ASSERT_TRUE(testsupport::waitUntil([&] { return f.renameFrame->x() == f.pageArea->width() - 140; }));
    ASSERT_TRUE(idle());
    EXPECT_TRUE(f.renameFrame->isVisible());
    EXPECT_EQ(p.orderList().entries(), order);
    // Index 24 is slot 4 of page 2 (24 - 20), so this shows that the page was filled from the
    // changed order and not from the folder's order.
    EXPECT_EQ(state().pageFileNames[4], order[24]);
}

TEST_F(RenameMode, DeletingThePickedPictureSendsItToTheTrashAndRecounts)
{
    writePictures(3);
    platformtest::TempDir home;
    platform::TrashSettings trash;
    // Points the trash into a temporary folder, so the test leaves the user's own trash alone and
    // can look for the deleted file there.
    trash.homeTrash = home.path().toStdString() + "/Trash";
    trash.uid = ::getuid();
    trash.now = [] { return QDateTime::currentDateTime(); };
    // The engine asks its questions through the scripted dialogs, so the answers queued below
    // decide whether the deletion goes ahead.
    platform::FileOperationEngine engine(dialogs, platform::posixFileSystem(), nullptr, trash);
    // With an engine attached, the scripted shell carries the operation out on disk as well as
    // recording it, which the checks on the album and the trash depend on.
    shell.attachEngine(&engine);
    RenamePanel& p = enter();
    clickSlot(1);
    // Declined in the shell's question: the order stays.
    dialogs.expectMessage(Answer::Cancel);
    click(p.removeButton);
    // Declining must leave both the count and the pick alone; the second click on the button then
    // acts on the same picture.
    EXPECT_EQ(p.orderList().count(), 3);
    EXPECT_EQ(p.orderList().picked(), 1);
    // Accepted: the file goes to the trash, the rest keep their order, nothing is picked.
    dialogs.expectMessage(Answer::Ok);
    click(p.removeButton);
    ASSERT_EQ(shell.operations().back().function, platform::FO_DELETE);
    // Compared exactly: this flag is what makes a delete recoverable, and any further flag, such
    // as one that suppresses the question, would fail here.
    EXPECT_EQ(shell.operations().back().flags, platform::FOF_ALLOWUNDO);
    EXPECT_EQ(p.orderList().entries(), (QStringList{"p00.jpg", "p02.jpg"}));
    EXPECT_EQ(p.orderList().picked(), -1);
    EXPECT_EQ(pictures(), (QStringList{"p00.jpg", "p02.jpg"}));
    EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/Trash/files/p01.jpg")));
    // The page closes the gap: p02.jpg moves up from slot 2 to slot 1.
    EXPECT_EQ(state().pageFileNames[1], QStringLiteral("p02.jpg"));
    EXPECT_EQ(markedSlot(), -1);
}

TEST_F(RenameMode, RenamesInTheChosenOrderAndUndoPutsTheNamesBack)
{
    // Two lower-case extensions and one in upper case, so the run also covers the lower-casing of
    // extensions, which is on by default.
    for (const char* n : {"b.jpg", "a.jpg", "c.JPG"})
        writePicture(QString::fromLatin1(n));
    // Taken before the rename: afterwards the names alone cannot tell which picture went where.
    const QByteArray a = contents(QStringLiteral("a.jpg")), b = contents(QStringLiteral("b.jpg"));
    RenamePanel& p = enter();
    // The order b, a, c: a one place later.
    clickSlot(0);
    // The list starts as a, b, c; moving entry 0 one place later gives b, a, c, which differs from
    // name order. A rename that ignored the chosen order would be caught by the contents checks.
    click(p.oneLaterButton);
    ASSERT_EQ(p.orderList().entries(), (QStringList{"b.jpg", "a.jpg", "c.JPG"}));

    // Cancel leaves everything as it was, in the mode.
    dialogs.expectMessage(Answer::Cancel);
    click(p.runRenameButton);
    // Cancelling leaves the mode on, so the same button can be clicked again below without
    // entering and ordering afresh.
    EXPECT_TRUE(state().renameModeActive);
    EXPECT_EQ(pictures(), (QStringList{"a.jpg", "b.jpg", "c.JPG"}));
    const platform::MessageRequest& q = dialogs.messages().back().request;
    EXPECT_EQ(q.text, QStringLiteral("ファイルのリネームを実行します。元のファイル名は残りませんので注意してください。\n\n"
                                     "新しいファイル名は 'PIC0001.jpg' から連番にてリネームされます。"));
    EXPECT_EQ(q.title, QStringLiteral("確認（リネームの実行）"));
    EXPECT_EQ(q.buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(q.icon, platform::Icon::None);

    dialogs.expectMessage(Answer::Ok);
    click(p.runRenameButton);
    // A finished rename leaves the mode, whereas a cancelled one stays in it.
    EXPECT_FALSE(state().renameModeActive);
    EXPECT_EQ(pictures(), (QStringList{"PIC0001.jpg", "PIC0002.jpg", "PIC0003.jpg"}));
    // The first number went to b, the first in the chosen order, and not to a, the first by name.
    EXPECT_EQ(contents(QStringLiteral("PIC0001.jpg")), b);
    EXPECT_EQ(contents(QStringLiteral("PIC0002.jpg")), a);
    EXPECT_EQ(state().pageFileNames[0], QStringLiteral("PIC0001.jpg"));
    EXPECT_TRUE(app->mainWindow().renameModeButton->isVisible());
    ASSERT_TRUE(p.undoButton->isVisible());

    // The count is part of the expected text: three files were renamed, so three go back.
    dialogs.expectMessage(Answer::Ok, QStringLiteral("直前の連番リネームを取り消して、3個のファイルを元の名前に戻します。"));
    click(p.undoButton);
    // The original spelling returns, including the upper-case extension of c.JPG that the rename
    // had lower-cased.
    EXPECT_EQ(pictures(), (QStringList{"a.jpg", "b.jpg", "c.JPG"}));
    EXPECT_EQ(contents(QStringLiteral("a.jpg")), a);
    // Once undone there is nothing left to take back, so the button goes away.
    EXPECT_FALSE(p.undoButton->isVisible());
    EXPECT_EQ(state().pageFileNames[0], QStringLiteral("a.jpg"));
}

TEST_F(RenameMode, ANameInTheWayRefusesTheRenameAndChangesNothing)
{
    writePictures(3);
    {
        // The rename passes through temporary names, 1.tmp among them, so a file already called
        // that would be in its way although it is no picture of the list.
        QFile stray(album + QStringLiteral("/1.tmp"));
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    }
    RenamePanel& p = enter();
    dialogs.expectMessage(Answer::Ok);
    // Answers are queued in the order the messages appear: first the confirmation of the rename,
    // then the refusal naming the file in the way.
    dialogs.expectMessage(Answer::Ok, QStringLiteral("リネームできません\n「1.tmp」という名前のものがすでにあります。"));
    click(p.runRenameButton);
    // Nothing was moved yet, so the mode stays on, unlike after a failure on the way, which
    // returns to browsing.
    EXPECT_TRUE(state().renameModeActive);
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
            // Counts only renames away from a .jpg name and fails just the third with an I/O
            // error. Moves back from temporary names do not count, so the first two pictures can
            // be restored. The test for .jpg comes first because && then skips the increment for
            // other names.
            return from.extension() == ".jpg" && ++pictures == 3 ? EIO : 0;
        }
    } failing;
    // Has to be set before the run button is clicked, so that the rename's steps go through the
    // failing file system.
    p.setFileSystem(&failing);
    dialogs.expectMessage(Answer::Ok);
    dialogs.expectMessage(Answer::Ok);
    click(p.runRenameButton);
    // Makes sure the failure really took place; otherwise a rename that stopped earlier for
    // another reason could pass the checks below.
    ASSERT_GE(failing.pictures, 3);
    // Only the beginning and the closing sentence, which says that the names are unchanged, are
    // fixed here; the detail between them is left open.
    EXPECT_TRUE(dialogs.messages().back().request.text.startsWith(QStringLiteral("リネームできません\n")));
    EXPECT_TRUE(dialogs.messages().back().request.text.endsWith(QStringLiteral("ファイル名は元のままです。")));
    EXPECT_FALSE(state().renameModeActive);
    EXPECT_EQ(pictures(), (QStringList{"p00.jpg", "p01.jpg", "p02.jpg", "p03.jpg"}));
    EXPECT_EQ(state().pageFileNames[0], QStringLiteral("p00.jpg"));
}

TEST_F(RenameMode, AStoppedRenameIsFinishedWhenItsFolderIsOpened)
{
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg"})
        writePicture(QString::fromLatin1(n));
    const QByteArray a = contents(QStringLiteral("a.jpg"));
    // A rename of a → c → b → a, stopped half-way.
    renametest::StoppingFileSystem stopping;
    seqrename::Plan plan;
    // Built while stopAt is still 0. In that state steps neither fail nor count, so planning does
    // not use up any of the steps allowed below.
    ASSERT_TRUE(seqrename::buildPlan(stopping, album.toStdString(), {"a.jpg", "b.jpg", "c.jpg"},
                                     {"c.jpg", "a.jpg", "b.jpg"}, plan)
                    .ok());
    // The count starts with the run: steps 1 to 11 succeed, the twelfth fails, and so does
    // everything after it, including any attempt to put names back.
    stopping.stopAt = 12;
    seqrename::Runner(stopping).run(plan);
    // Asked of the real file system, since the stopped one would fail. A journal left in the album
    // shows that the rename was interrupted and not completed.
    ASSERT_TRUE(seqrename::hasJournal(platform::posixFileSystem(), album.toStdString()));

    // Queued before start(), because the question comes up while the album is being opened.
    dialogs.expectMessage(Answer::Yes);
    start();
    EXPECT_EQ(dialogs.messages().back().request.title, QStringLiteral("連番リネームの復旧"));
    EXPECT_EQ(dialogs.messages().back().request.buttons, platform::Buttons::YesNoCancel);
    // The new names are the old ones in another order, so this list would look the same without
    // any rename. The contents of c.jpg, checked next, prove that the rename was finished.
    EXPECT_EQ(pictures(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(contents(QStringLiteral("c.jpg")), a);
    // The page shows the finished names, and the rename can be undone.
    EXPECT_EQ(state().pageFileNames[2], QStringLiteral("c.jpg"));
    // The plan was run outside the panel, so offering the undo means the recovery has handed the
    // finished rename over to it.
    EXPECT_TRUE(panel().undoButton->isVisible());
}

} // namespace

namespace {

// An undo stopped by a crash is offered as an undo, not as a rename, on the next visit.
TEST_F(RenameMode, AStoppedUndoIsOfferedAsAnUndo)
{
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg"})
        writePicture(QString::fromLatin1(n));
    const QByteArray a = contents(QStringLiteral("a.jpg"));
    seqrename::Plan done;
    ASSERT_TRUE(seqrename::buildPlan(platform::posixFileSystem(), album.toStdString(), {"a.jpg", "b.jpg", "c.jpg"},
                                     {"PIC0001.jpg", "PIC0002.jpg", "PIC0003.jpg"}, done)
                    .ok());
    // Runs to the end on the real file system, since the undo plan is derived from a rename that
    // has been carried out.
    ASSERT_TRUE(seqrename::Runner(platform::posixFileSystem()).run(done).done());
    // Its undo, stopped half-way.
    renametest::StoppingFileSystem stopping;
    seqrename::Plan undo;
    // Built from the finished plan with stopAt still 0, so the steps are counted from the run of
    // the undo alone.
    ASSERT_TRUE(seqrename::buildUndoPlan(stopping, done, undo).ok());
    // The twelfth step of the undo and those after it fail, leaving a journal of an undo for the
    // next visit.
    stopping.stopAt = 12;
    seqrename::Runner(stopping).run(undo);
    ASSERT_TRUE(seqrename::hasJournal(platform::posixFileSystem(), album.toStdString()));

    dialogs.expectMessage(Answer::Yes);
    start();
    const platform::MessageRequest& asked = dialogs.messages().back().request;
    // The title names the undo, which sets this question apart from the one for a stopped rename.
    EXPECT_EQ(asked.title, QStringLiteral("連番リネームの取り消しの復旧"));
    // Compared only up to the opening bracket; what follows it is not fixed by this test.
    EXPECT_TRUE(asked.text.startsWith(QStringLiteral("このフォルダで、連番リネームの取り消し（3個のファイル）が途中で止まっています。（")))
        << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(QStringLiteral("「はい」：取り消しを最後まで行い、すべて元の名前に戻します。")));
    // Yes completes the undo, so the original names return. Finishing the earlier rename instead
    // would have left the PIC names here.
    EXPECT_EQ(pictures(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(contents(QStringLiteral("a.jpg")), a);
    // The finished undo is not offered for undoing again.
    EXPECT_FALSE(panel().undoButton->isVisible());
}

} // namespace
