// The folder manager as the main window reaches it: the side column's buttons and the
// file-manager panel's new-folder button, clicked, on real folders.

#include "app/Application.h"
#include "app/MainWindow.h"
#include "filemanager/FileManagerPanel.h"
#include "platform/ShellTexts.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedShell.h"
#include "resources/PictureButton.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using platform::Answer;

namespace {

// Only the prompts are scripted here: the clicks act on real folders below a temporary root, so
// the tests can check the disk as well as the window.
class FolderButtons : public AlbumWindowTest {
protected:
    void SetUp() override
    {
        AlbumWindowTest::SetUp();
        ASSERT_TRUE(root.isValid());
        shell.attachEngine(&engine);
        photos = root.path() + QStringLiteral("/Photos");
        // Makes Photos as well as Trip. Photos has to be there because the window falls back to it
        // once Trip is deleted or moved away.
        QDir().mkpath(photos + QStringLiteral("/Trip"));
        for (const char* name : {"a.jpg", "b.jpg"})
            writePicture(photos + QStringLiteral("/Trip/") + QLatin1String(name), {64, 48}, QColor(Qt::darkCyan));
    }
    // Starts in the folder once its first page is drawn.
    MainWindow& start(const QString& folder)
    {
        MainWindow& f = AlbumWindowTest::start(folder);
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value.
        EXPECT_TRUE(idle());
        return f;
    }

    platformtest::TempDir root;
    // Has to stay above xdg, whose initialiser reads this path. XDG_DATA_HOME is where the
    // desktop's trash lives, so a deleted folder lands here and not in the user's own trash.
    platformtest::TempDir dataHome;
    platformtest::ScopedEnv xdg{"XDG_DATA_HOME", dataHome.path().toLocal8Bit()};
    QString photos;
    platform::FileOperationEngine engine{dialogs};
};

TEST_F(FolderButtons, RenameThenDeleteTheFolderBeingBrowsed)
{
    MainWindow& f = start(photos + QStringLiteral("/Trip"));
    testsupport::saveScreenshot(&f, QStringLiteral("folders-before-rename"));

    // Queued before the click, because the command asks for the name while the click is being
    // handled.
    dialogs.expectInput({true, QStringLiteral("旅行")});
    click(f.renameFolderButton);
    const QString renamed = photos + QStringLiteral("/旅行");
    EXPECT_EQ(app->state().currentFolder, renamed);
    EXPECT_EQ(f.folderPath(), renamed);
    EXPECT_EQ(f.folderTitle->text(), renamed);
    EXPECT_EQ(app->state().pageFileNames[0], QStringLiteral("a.jpg"));
    EXPECT_TRUE(QFileInfo(renamed + QStringLiteral("/b.jpg")).isFile());

    // The question is built with the new name, so it also checks that the delete works on the
    // renamed folder.
    dialogs.expectMessage(Answer::Ok, platform::shelltexts::deleteQuestion(QStringLiteral("旅行"), true, true));
    click(f.deleteFolderButton);
    EXPECT_FALSE(QFileInfo::exists(renamed));
    // The browsed folder is gone, so the window moves to its parent: from Photos/旅行 to Photos.
    EXPECT_EQ(f.folderPath(), photos);
    EXPECT_EQ(app->state().currentFolder, photos);
    testsupport::saveScreenshot(&f, QStringLiteral("folders-after-delete"));
}

TEST_F(FolderButtons, SaveACopyAndMoveAskForTheDestination)
{
    QDir().mkpath(root.path() + QStringLiteral("/Backup"));
    MainWindow& f = start(photos + QStringLiteral("/Trip"));
    // The pick names the parent of the copy: choosing Backup gives Backup/Trip, and the window
    // stays on the source.
    shell.expectFolderPick(root.path() + QStringLiteral("/Backup"));
    click(f.copyFolderButton);
    EXPECT_TRUE(QFileInfo(root.path() + QStringLiteral("/Backup/Trip/a.jpg")).isFile());
    EXPECT_EQ(f.folderPath(), photos + QStringLiteral("/Trip"));

    // Picking the root turns Photos/Trip into Trip beside Photos. The window doesn't follow the
    // folder but shows the parent it left.
    shell.expectFolderPick(root.path());
    click(f.moveFolderButton);
    EXPECT_TRUE(QFileInfo(root.path() + QStringLiteral("/Trip/a.jpg")).isFile());
    EXPECT_EQ(f.folderPath(), photos);
}

TEST_F(FolderButtons, NewFolderFromTheFileManagerPanel)
{
    MainWindow& f = start(photos + QStringLiteral("/Trip"));
    click(f.fileManagerButton);
    ASSERT_TRUE(app->state().fileManagerModeActive);
    PictureButton* button = app->fileManager().newFolderButton;
    // Fatal, because a null button would be clicked below.
    ASSERT_TRUE(button && button->isVisible());
    testsupport::saveScreenshot(&f, QStringLiteral("folders-file-manager-panel"));

    // This command takes two answers: the folder to create in, then the new name.
    shell.expectFolderPick(photos);
    dialogs.expectInput({true, QStringLiteral("新しいフォルダ")});
    click(button);
    EXPECT_TRUE(QFileInfo(photos + QStringLiteral("/新しいフォルダ")).isDir());
    EXPECT_TRUE(app->state().fileManagerModeActive);
}

} // namespace
