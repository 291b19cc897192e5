// The folder manager as the main window reaches it: the side column's buttons and the
// file-manager panel's new-folder button, clicked, on real folders.

#include "app/Application.h"
#include "app/Form1.h"
#include "filemanager/FileManagerPanel.h"
#include "platform/ShellTexts.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedShell.h"
#include "resources/PictureButton.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using platform::Answer;

namespace {

class FolderButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        previousFolder = QDir::currentPath();
        auto failure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        dialogs.onFailure = failure;
        shell.onFailure = failure;
        shell.attachEngine(&engine);
        display.currentMode = {24, 1280, 1024, 60};
        drives.list = {{QStringLiteral("/"), QStringLiteral("/"), platform::DriveKind::Fixed}};
        services.dialogs = &dialogs;
        services.display = &display;
        services.drives = &drives;
        services.shell = &shell;
        photos = root.path() + QStringLiteral("/Photos");
        QDir().mkpath(photos + QStringLiteral("/Trip"));
        for (const char* name : {"a.jpg", "b.jpg"}) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save(photos + QStringLiteral("/Trip/") + QLatin1String(name), "JPG"));
        }
    }
    void TearDown() override
    {
        dialogs.verifyAllUsed();
        shell.verifyAllUsed();
        app.reset();
        QDir::setCurrent(previousFolder);
    }
    Form1& start(const QString& folder)
    {
        QDir::setCurrent(folder);
        app = std::make_unique<Application>(services);
        app->StartUp();
        Form1& f = app->form1();
        f.endProgram = [] {};
        EXPECT_TRUE(idle());
        return f;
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

    platformtest::TempDir root;
    platformtest::TempDir dataHome;
    platformtest::ScopedEnv xdg{"XDG_DATA_HOME", dataHome.path().toLocal8Bit()};
    QString photos;
    QString previousFolder;
    platform::fake::ScriptedDialogs dialogs;
    platform::FileOperationEngine engine{dialogs};
    platform::fake::FakeDisplaySettings display;
    platform::fake::FakeDrives drives;
    platform::fake::ScriptedShell shell;
    platform::Services services;
    std::unique_ptr<Application> app;
};

TEST_F(FolderButtons, RenameThenDeleteTheFolderBeingBrowsed)
{
    Form1& f = start(photos + QStringLiteral("/Trip"));
    testsupport::saveScreenshot(&f, QStringLiteral("folders-before-rename"));

    dialogs.expectInput({true, QStringLiteral("旅行")});
    click(f.Command15);
    const QString renamed = photos + QStringLiteral("/旅行");
    EXPECT_EQ(app->state().CurrentFolder, renamed);
    EXPECT_EQ(f.Dir1Path(), renamed);
    EXPECT_EQ(f.Label6->text(), renamed);
    EXPECT_EQ(app->state().PageFileNames[0], QStringLiteral("a.jpg"));
    EXPECT_TRUE(QFileInfo(renamed + QStringLiteral("/b.jpg")).isFile());

    dialogs.expectMessage(Answer::Ok, platform::shelltexts::deleteQuestion(QStringLiteral("旅行"), true, true));
    click(f.Command12);
    EXPECT_FALSE(QFileInfo::exists(renamed));
    EXPECT_EQ(f.Dir1Path(), photos);
    EXPECT_EQ(app->state().CurrentFolder, photos);
    testsupport::saveScreenshot(&f, QStringLiteral("folders-after-delete"));
}

TEST_F(FolderButtons, SaveACopyAndMoveAskForTheDestination)
{
    QDir().mkpath(root.path() + QStringLiteral("/Backup"));
    Form1& f = start(photos + QStringLiteral("/Trip"));
    shell.expectFolderPick(root.path() + QStringLiteral("/Backup"));
    click(f.Command14);
    EXPECT_TRUE(QFileInfo(root.path() + QStringLiteral("/Backup/Trip/a.jpg")).isFile());
    EXPECT_EQ(f.Dir1Path(), photos + QStringLiteral("/Trip"));

    shell.expectFolderPick(root.path());
    click(f.Command13);
    EXPECT_TRUE(QFileInfo(root.path() + QStringLiteral("/Trip/a.jpg")).isFile());
    EXPECT_EQ(f.Dir1Path(), photos);
}

TEST_F(FolderButtons, NewFolderFromTheFileManagerPanel)
{
    Form1& f = start(photos + QStringLiteral("/Trip"));
    click(f.Command16);
    ASSERT_TRUE(app->state().FileManagerModeActive);
    PictureButton* button = app->fileManager().Command26;
    ASSERT_TRUE(button && button->isVisible());
    testsupport::saveScreenshot(&f, QStringLiteral("folders-file-manager-panel"));

    shell.expectFolderPick(photos);
    dialogs.expectInput({true, QStringLiteral("新しいフォルダ")});
    click(button);
    EXPECT_TRUE(QFileInfo(photos + QStringLiteral("/新しいフォルダ")).isDir());
    EXPECT_TRUE(app->state().FileManagerModeActive);
}

} // namespace
