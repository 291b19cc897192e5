// The wizard as the main window reaches it: its button, pictures sent from the thumbnail
// menu, clearing, and an export saved into the folder on show.

#include "app/Application.h"
#include "app/MainWindow.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowFixture.h"
#include "wizard/LayoutWizard.h"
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

// The fixture runs the application on a folder of two generated JPEGs and reaches the wizard
// through the main window: the send command in a thumbnail's menu adds a picture to the wizard's
// list, and the wizard button refuses, opens or restores the window. The list exists apart from
// the window, so pictures can be sent before the wizard is open as well as during. Loading goes on
// after the click returns, so the tests wait on the sheet before they use a box.
class WizardFromMainWindow : public AlbumWindowTest {
protected:
    void SetUp() override
    {
        AlbumWindowTest::SetUp();
        ASSERT_TRUE(root.isValid());
        for (const char* name : {"a.jpg", "b.jpg"})
            writePicture(root.filePath(QString::fromLatin1(name)), {120, 80},
                         QColor::fromHsv(int(qHash(QString::fromLatin1(name)) % 360), 160, 230));
        // The pictures must be on disk before the start, so that the first page already shows them
        // in slots 0 and 1.
        start(root.path());
        ASSERT_TRUE(pageDrawn());
    }
    bool pageDrawn() { return idle(); }
    // Right-click on a thumbnail and choose the send command of its menu.
    void send(int slot)
    {
        MainWindow& f = app->mainWindow();
        f.cellMouseUp(slot, Qt::RightButton, f.thumbnailCells[std::size_t(slot)]->mapToGlobal(QPoint(5, 5)));
        // The command is triggered directly below, so the popup is not needed for the choice and
        // must not stay open over the next click.
        f.thumbnailMenu->hide();
        f.sendToWizardAction->trigger();
    }
    void clickWizardButton() { QTest::mouseClick(app->mainWindow().wizardButton, Qt::LeftButton); }

    QTemporaryDir root;
};

TEST_F(WizardFromMainWindow, TheButtonRefusesAnEmptyListAndOpensOrRestoresTheWizard)
{
    dialogs.expectMessage(Answer::Ok, wizard::texts::emptyListMessage());
    clickWizardButton();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].request.title, QStringLiteral("設定印刷ウイザード上に画像がありません！"));
    EXPECT_EQ(dialogs.messages()[0].request.icon, platform::Icon::Exclamation);
    EXPECT_FALSE(app->layoutWizardExists());

    // Thumbnail 1 is sent first and so lands in wizard slot 0: slots follow the order of sending,
    // not that of the thumbnails.
    send(1);
    clickWizardButton();
    ASSERT_TRUE(app->layoutWizardExists());
    LayoutWizard& w = app->layoutWizard();
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(testsupport::waitUntil([&] { return w.sheet().usable(0); }));
    EXPECT_EQ(w.slotBoxes[0]->geometry(), QRect(320, 15, 55, 36));

    // Sent while open: in the strip within a poll.
    send(0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return w.sheet().usable(1); }));

    w.showMinimized();
    clickWizardButton();
    EXPECT_EQ(&app->layoutWizard(), &w);
    EXPECT_FALSE(w.isMinimized());
}

TEST_F(WizardFromMainWindow, ClearAsksThenEmptiesTheListAndCloses)
{
    send(0);
    send(1);
    clickWizardButton();
    LayoutWizard& w = app->layoutWizard();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !w.loading(); }));
    QTest::mousePress(w.slotBoxes[1], Qt::LeftButton, {}, {1, 1});
    // The release point is relative to the box: target plus grab offset minus the box's place.
    // From its home at (380, 15) that is (1 - 380 + 40, 1 - 15 + 40) = (-339, 26).
    QTest::mouseRelease(w.slotBoxes[1], Qt::LeftButton, {}, QPoint(1, 1) - w.slotBoxes[1]->pos() + QPoint(40, 40));
    ASSERT_EQ(w.slotBoxes[1]->pos(), QPoint(40, 40));

    dialogs.expectMessage(Answer::Cancel, QStringLiteral("設定印刷ウイザード上の画像をクリアーして、このウイザードを閉じます。"));
    QTest::mouseClick(w.clearButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages().back().request.title, QStringLiteral("確認"));
    EXPECT_EQ(dialogs.messages().back().request.buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(dialogs.messages().back().request.icon, platform::Icon::None);
    EXPECT_TRUE(app->layoutWizardExists());
    EXPECT_EQ(w.slotBoxes[1]->pos(), QPoint(40, 40));
    EXPECT_EQ(app->wizardList().count(), 2);

    dialogs.expectMessage(Answer::Ok);
    // This click ends the wizard, so the reference w must not be used from here on.
    QTest::mouseClick(w.clearButton, Qt::LeftButton);
    EXPECT_FALSE(app->layoutWizardExists());
    EXPECT_EQ(app->wizardList().count(), 0);
    EXPECT_EQ(app->mainWindow().wizardEntryList->count(), 0);
    EXPECT_EQ(app->mainWindow().wizardCountLabel->text(), QStringLiteral("↑選択済画像数 0/20"));
    dialogs.expectMessage(Answer::Ok, wizard::texts::emptyListMessage());
    clickWizardButton();
}

TEST_F(WizardFromMainWindow, ASheetSavedIntoTheFolderShowsAmongTheThumbnails)
{
    send(0);
    clickWizardButton();
    LayoutWizard& w = app->layoutWizard();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !w.loading(); }));
    fileDialogs.expectSavePath(root.filePath(QStringLiteral("sheet")));
    QTest::mouseClick(w.bmpButton, Qt::LeftButton);
    EXPECT_TRUE(w.isMinimized());
    ASSERT_TRUE(pageDrawn());
    // The two JPEGs hold indexes 0 and 1, so the new sheet is third. The path was given without an
    // extension; the export added it.
    EXPECT_EQ(app->state().pageFileNames[2], QStringLiteral("sheet.bmp"));
}

} // namespace
