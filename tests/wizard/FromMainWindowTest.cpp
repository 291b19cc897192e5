// The wizard as the main window reaches it: its button, pictures sent from the thumbnail
// menu, clearing, and an export saved into the folder on show.

#include "app/Application.h"
#include "app/Form1.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "tests/support/TestSupport.h"
#include "wizard/Form4.h"
#include "wizard/WizardTexts.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using platform::Answer;

namespace {

class WizardFromMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        previousFolder = QDir::currentPath();
        auto failure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        dialogs.onFailure = failure;
        fileDialogs.onFailure = failure;
        display.currentMode = {24, 1280, 1024, 60};
        drives.list = {{QStringLiteral("/"), QStringLiteral("/"), platform::DriveKind::Fixed}};
        services.dialogs = &dialogs;
        services.display = &display;
        services.drives = &drives;
        services.fileDialogs = &fileDialogs;
        for (const char* name : {"a.jpg", "b.jpg"}) {
            QImage image(120, 80, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(int(qHash(QString::fromLatin1(name)) % 360), 160, 230));
            ASSERT_TRUE(image.save(root.filePath(QString::fromLatin1(name)), "JPG"));
        }
        QDir::setCurrent(root.path());
        app = std::make_unique<Application>(services);
        app->StartUp();
        app->form1().endProgram = [] {};
        ASSERT_TRUE(pageDrawn());
    }
    void TearDown() override
    {
        dialogs.verifyAllUsed();
        fileDialogs.verifyAllUsed();
        app.reset();
        QDir::setCurrent(previousFolder);
    }
    bool pageDrawn()
    {
        return testsupport::waitUntil([&] { return !app->form1().rendering(); });
    }
    // Right-click on a thumbnail and choose the send command of its menu.
    void send(int slot)
    {
        Form1& f = app->form1();
        f.Pic_MouseUp(slot, Qt::RightButton, f.Pic[std::size_t(slot)]->mapToGlobal(QPoint(5, 5)));
        f.m1->hide();
        f.m14->trigger();
    }
    void clickWizardButton() { QTest::mouseClick(app->form1().Command9, Qt::LeftButton); }

    QTemporaryDir root;
    QString previousFolder;
    platform::fake::ScriptedDialogs dialogs;
    platform::fake::ScriptedFileDialogs fileDialogs;
    platform::fake::FakeDisplaySettings display;
    platform::fake::FakeDrives drives;
    platform::Services services;
    std::unique_ptr<Application> app;
};

TEST_F(WizardFromMainWindow, TheButtonRefusesAnEmptyListAndOpensOrRestoresTheWizard)
{
    dialogs.expectMessage(Answer::Ok, wizard::texts::emptyListMessage());
    clickWizardButton();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].request.title, QStringLiteral("設定印刷ウイザード上に画像がありません！"));
    EXPECT_EQ(dialogs.messages()[0].request.icon, platform::Icon::Exclamation);
    EXPECT_FALSE(app->form4Exists());

    send(1);
    clickWizardButton();
    ASSERT_TRUE(app->form4Exists());
    Form4& w = app->form4();
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(testsupport::waitUntil([&] { return w.sheet().usable(0); }));
    EXPECT_EQ(w.prnpic[0]->geometry(), QRect(320, 15, 55, 36));

    // Sent while open: in the strip within a poll.
    send(0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return w.sheet().usable(1); }));

    w.showMinimized();
    clickWizardButton();
    EXPECT_EQ(&app->form4(), &w);
    EXPECT_FALSE(w.isMinimized());
}

TEST_F(WizardFromMainWindow, ClearAsksThenEmptiesTheListAndCloses)
{
    send(0);
    send(1);
    clickWizardButton();
    Form4& w = app->form4();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !w.loading(); }));
    QTest::mousePress(w.prnpic[1], Qt::LeftButton, {}, {1, 1});
    QTest::mouseRelease(w.prnpic[1], Qt::LeftButton, {}, QPoint(1, 1) - w.prnpic[1]->pos() + QPoint(40, 40));
    ASSERT_EQ(w.prnpic[1]->pos(), QPoint(40, 40));

    dialogs.expectMessage(Answer::Cancel, QStringLiteral("設定印刷ウイザード上の画像をクリアーして、このウイザードを閉じます。"));
    QTest::mouseClick(w.Command6, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages().back().request.title, QStringLiteral("確認"));
    EXPECT_EQ(dialogs.messages().back().request.buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(dialogs.messages().back().request.icon, platform::Icon::None);
    EXPECT_TRUE(app->form4Exists());
    EXPECT_EQ(w.prnpic[1]->pos(), QPoint(40, 40));
    EXPECT_EQ(app->wizardList().count(), 2);

    dialogs.expectMessage(Answer::Ok);
    QTest::mouseClick(w.Command6, Qt::LeftButton);
    EXPECT_FALSE(app->form4Exists());
    EXPECT_EQ(app->wizardList().count(), 0);
    EXPECT_EQ(app->form1().List2->count(), 0);
    EXPECT_EQ(app->form1().Label3->text(), QStringLiteral("↑選択済画像数 0/20"));
    dialogs.expectMessage(Answer::Ok, wizard::texts::emptyListMessage());
    clickWizardButton();
}

TEST_F(WizardFromMainWindow, ASheetSavedIntoTheFolderShowsAmongTheThumbnails)
{
    send(0);
    clickWizardButton();
    Form4& w = app->form4();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !w.loading(); }));
    fileDialogs.expectSavePath(root.filePath(QStringLiteral("sheet")));
    QTest::mouseClick(w.Command5, Qt::LeftButton);
    EXPECT_TRUE(w.isMinimized());
    ASSERT_TRUE(pageDrawn());
    EXPECT_EQ(app->state().PageFileNames[2], QStringLiteral("sheet.bmp"));
}

} // namespace
