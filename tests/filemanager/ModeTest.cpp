// File-manager mode as the user meets it: entering and leaving, the mode's pages, the
// selection by clicks and bulk commands, the show-all box and the blinking caption.

#include "FileManagerFixture.h"
#include "rename/RenamePanel.h"

#include "app/Texts.h"
#include "browse/PageDrawing.h"
#include "browse/ThumbnailPipeline.h"
#include "resources/FrameBox.h"
#include "resources/PictureButton.h"
#include "wizard/WizardList.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTimer>

using platform::Answer;

namespace {

// One row of the paging table. The page number counts from 1, the three flags are the expected
// enabled states of the previous, next and whole-folder buttons, and the last slot counts from 0:
// 65 files leave five for page 4, so its last slot is 4.
struct PagingCase {
    const char* name;
    int files;
    int page;
    bool previous, next, folder;
    int lastSlotAfterRender;
};

// Builds the expected label text from plain numbers, so a change to the wording or to its
// full-width spaces in the panel shows up as a failure.
QString pageInfo(int files, int page, int pages)
{
    return QStringLiteral("%1枚　Page　%2 / %3").arg(files).arg(page).arg(pages);
}

class EnteringOnAPage : public FileManagerTest, public ::testing::WithParamInterface<PagingCase> {};

// Puts the browser on a page first and enters the mode from there, so that the panel has to take
// over the browser's page instead of starting at page 1.
TEST_P(EnteringOnAPage, KeepsThePageAndItsPagingButtons)
{
    const PagingCase& c = GetParam();
    writePictures(c.files);
    MainWindow& f = start();
    // The browser takes a page index from 0 while the table counts from 1, so page 3 is asked for
    // as 2.
    f.showChosenPage(c.page - 1);
    ASSERT_TRUE(idle());
    const QString firstShown = state().pageFileNames[0];
    FileManagerPanel& p = enter();
    EXPECT_EQ(p.fileManagerPage, c.page);
    // Rounds up to whole pages of 20: 65 files give 84 / 20 = 4, and 20 files give 39 / 20 = 1,
    // not an empty second page.
    EXPECT_EQ(p.fileManagerPageCount, (c.files + 19) / 20);
    EXPECT_EQ(p.pageInfoLabel->text(), pageInfo(c.files, c.page, (c.files + 19) / 20));
    EXPECT_EQ(p.selectedCountLabel->text(), QStringLiteral("選択済　0枚"));
    EXPECT_EQ(p.previousPageButton->isEnabled(), c.previous);
    EXPECT_EQ(p.nextPageButton->isEnabled(), c.next);
    EXPECT_EQ(p.selectFolderButton->isEnabled(), c.folder);
    EXPECT_FALSE(p.stopDrawingButton->isEnabled());
    EXPECT_EQ(p.pageList->count(), (c.files + 19) / 20);
    // The page is not drawn again on entry; the side column gives way to the panel.
    EXPECT_EQ(state().pageFileNames[0], firstShown);
    EXPECT_TRUE(f.fileManagerFrame->isVisible());
    EXPECT_FALSE(f.fileManagerButton->isVisible());
    EXPECT_EQ(f.fileManagerFrame->x(), f.pageArea->width() - 140);
    // Drawing is asked for here because entry leaves the shown page as it is. The last slot is
    // checked after this call, and the paging buttons a second time, since a drawing pass must
    // leave them in the same state.
    p.renderFileManagerPage();
    EXPECT_EQ(p.lastPageSlot, c.lastSlotAfterRender);
    EXPECT_EQ(state().pageFileNames[0], firstShown);
    EXPECT_EQ(p.previousPageButton->isEnabled(), c.previous);
    EXPECT_EQ(p.nextPageButton->isEnabled(), c.next);
}

// In these rows the whole-folder button is on exactly when there is more than one page. The row
// with 20 files sits on the boundary where one page is just full.
INSTANTIATE_TEST_SUITE_P(Table, EnteringOnAPage,
                         ::testing::Values(PagingCase{"ThirdOfFour", 65, 3, true, true, true, 19},
                                           PagingCase{"LastOfFour", 65, 4, true, false, true, 4},
                                           PagingCase{"ExactlyTwentyFiles", 20, 1, false, false, false, 19},
                                           PagingCase{"FirstOfTwo", 35, 1, false, true, true, 19}),
                         [](const auto& info) { return std::string(info.param.name); });

// The wizard's entry differs from the file on disk in case alone, so the refusal also shows that
// the two paths are compared without regard to case.
TEST_F(FileManagerTest, FilesInTheWizardKeepTheModeFromStarting)
{
    writePictures(3);
    MainWindow& f = start();
    app->wizardList().append(album + QStringLiteral("/P01.JPG"));  // the same file, other case
    // The answer is scripted before the click because the box opens and closes while the click is
    // being handled.
    dialogs.expectMessage(Answer::Ok);
    QTest::mouseClick(f.fileManagerButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const platform::MessageRequest& m = dialogs.messages()[0].request;
    EXPECT_EQ(m.text, QStringLiteral("このフォルダには、設定印刷ウイザードにて使用中のファイルが存在します。\n"
                                     "設定印刷ウイザード上のファイルをクリアした後、実行できます。"));
    EXPECT_EQ(m.title, QStringLiteral("ファイルマネージャを実行出来ません"));
    EXPECT_EQ(m.icon, platform::Icon::Exclamation);
    EXPECT_EQ(m.buttons, platform::Buttons::Ok);
    EXPECT_FALSE(state().fileManagerModeActive);
    EXPECT_FALSE(f.fileManagerFrame->isVisible());
    EXPECT_TRUE(f.fileManagerButton->isVisible());
    EXPECT_FALSE(f.captionBlinkTimer->isActive());
}

// With 23 files page 1 holds p00 to p19, and page 2 holds p20 to p22 in slots 0 to 2. The slot
// numbers below depend on that.
TEST_F(FileManagerTest, ClicksToggleFilesInTheOrderTheyWereSelected)
{
    writePictures(23);
    MainWindow& f = start();
    FileManagerPanel& p = enter();
    clickSlot(1);
    clickSlot(0);
    clickSlot(2);
    // The selection keeps the order of the clicks, so p01 stands before p00. The marked slots
    // further down are read in page order instead.
    EXPECT_EQ(selection(), (QStringList{"p01.jpg", "p00.jpg", "p02.jpg"}));
    EXPECT_EQ(p.selectedCountLabel->text(), QStringLiteral("選択済　3枚"));
    clickSlot(0);
    EXPECT_EQ(selection(), (QStringList{"p01.jpg", "p02.jpg"}));
    EXPECT_EQ(markedSlots(), (QStringList{"p01.jpg", "p02.jpg"}));
    EXPECT_EQ(p.selectedCountLabel->text(), QStringLiteral("選択済　2枚"));
    // A double click opens the viewer; it toggles once, not twice.
    bool viewerShown = false;
    f.showViewer = [&] { viewerShown = true; };
    QWidget* cell = f.thumbnailCells[5];
    // The event goes to the window and not to the cell, so the centre of the cell has to be mapped
    // into window coordinates.
    QTest::mouseDClick(f.windowHandle(), Qt::LeftButton, {}, cell->mapTo(&f, cell->rect().center()));
    ASSERT_TRUE(idle());
    EXPECT_TRUE(viewerShown);
    // A second toggle would have taken p05 out again, so its presence shows that the double click
    // counted once.
    EXPECT_TRUE(selection().contains(QStringLiteral("p05.jpg")));
    // Takes p05 out again, so that the lists below hold just p01 and p02.
    clickSlot(5);

    // On the last page an empty slot does nothing; marks survive paging.
    click(p.nextPageButton);
    EXPECT_EQ(p.fileManagerPage, 2);
    EXPECT_EQ(p.lastPageSlot, 2);
    EXPECT_TRUE(markedSlots().isEmpty());
    clickSlot(7);
    EXPECT_EQ(selection(), (QStringList{"p01.jpg", "p02.jpg"}));
    // Slot 1 of page 2 is file 20 + 1, which is p21.
    clickSlot(1);
    click(p.previousPageButton);
    EXPECT_EQ(markedSlots(), (QStringList{"p01.jpg", "p02.jpg"}));
    EXPECT_EQ(selection(), (QStringList{"p01.jpg", "p02.jpg", "p21.jpg"}));

    // Selecting the page adds only the missing ones, at the end, in list order.
    click(p.selectPageButton);
    // The 20 files of page 1 plus p21 from page 2. The two files of page 1 that were already
    // selected are not added twice.
    ASSERT_EQ(selection().size(), 21);
    EXPECT_EQ(selection().mid(0, 5), (QStringList{"p01.jpg", "p02.jpg", "p21.jpg", "p00.jpg", "p03.jpg"}));
    EXPECT_EQ(selection().last(), QStringLiteral("p19.jpg"));
    EXPECT_EQ(markedSlots().size(), 20);

    click(p.clearSelectionButton);
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_TRUE(markedSlots().isEmpty());
    EXPECT_EQ(p.selectedCountLabel->text(), QStringLiteral("選択済　0枚"));
}

TEST_F(FileManagerTest, SelectingTheFolderMarksOnlyTheShownPageButCountsAll)
{
    writePictures(45);
    start();
    FileManagerPanel& p = enter();
    // Moves to page 2 first, so that the start of the list and the start of the shown page differ:
    // the selection must begin with p00 and the marks with p20.
    click(p.nextPageButton);
    click(p.selectFolderButton);
    EXPECT_EQ(selection().size(), 45);
    EXPECT_EQ(selection().first(), QStringLiteral("p00.jpg"));
    EXPECT_EQ(p.selectedCountLabel->text(), QStringLiteral("選択済　45枚"));
    EXPECT_EQ(markedSlots().size(), 20);
    EXPECT_EQ(markedSlots().first(), QStringLiteral("p20.jpg"));
    // The panel's index counts from 0 as well, so 2 means page 3, where 45 - 40 = 5 files fill
    // slots 0 to 4.
    p.showChosenPage(2);
    ASSERT_TRUE(idle());
    EXPECT_EQ(p.lastPageSlot, 4);
    EXPECT_EQ(markedSlots(), (QStringList{"p40.jpg", "p41.jpg", "p42.jpg", "p43.jpg", "p44.jpg"}));
}

// There are 22 pictures, counting Photo.JPG, and notes.txt becomes the 23rd entry once the pattern
// lets it in. Both counts need two pages.
TEST_F(FileManagerTest, ShowAllAsksFirstAndDrawsOtherFilesAsDocuments)
{
    writePictures(21);
    writePicture(album + QStringLiteral("/Photo.JPG"), {300, 200});
    writeText(album + QStringLiteral("/notes.txt"), "text");
    MainWindow& f = start();
    FileManagerPanel& p = enter();
    click(p.nextPageButton);
    ASSERT_EQ(p.fileManagerPage, 2);
    // Digits sort before letters, so Photo.JPG follows p20.jpg and stands in slot 1 of page 2.
    clickSlot(1);

    // Cancel (the default) unticks the box, keeps the pattern and shows page 1 again.
    dialogs.expectMessage(Answer::Cancel);
    click(p.showAllFilesCheck);
    // A single box also shows that the box being unticked by the program, and not by the user,
    // does not ask the question again.
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const platform::MessageRequest& q = dialogs.messages()[0].request;
    EXPECT_EQ(q.text, QStringLiteral("システムファイルなどを移動・削除してしまうとOSの再インストールが必要になります。\n"
                                     "初心者は「キャンセル」推奨。"));
    EXPECT_EQ(q.title, QStringLiteral("確認：画像以外のファイルも表示します"));
    EXPECT_EQ(q.buttons, platform::Buttons::OkCancel);
    // Buttons are counted from 0, so 1 is Cancel, the second of the pair.
    EXPECT_EQ(q.defaultButton, 1);
    EXPECT_EQ(q.icon, platform::Icon::None);
    EXPECT_FALSE(p.showAllFilesCheck->isChecked());
    EXPECT_EQ(f.fileList.pattern(), QStringLiteral("*.jpg;*.bmp;*.gif"));
    EXPECT_EQ(p.fileManagerPage, 1);
    EXPECT_EQ(p.pageInfoLabel->text(), QStringLiteral("22枚　Page　1 / 2"));

    dialogs.expectMessage(Answer::Ok);
    click(p.showAllFilesCheck);
    EXPECT_EQ(f.fileList.pattern(), QStringLiteral("*.*"));
    EXPECT_EQ(p.pageInfoLabel->text(), QStringLiteral("23枚　Page　1 / 2"));
    // notes.txt sorts first and shows the document icon. The selection was kept.
    EXPECT_EQ(selection(), QStringList{QStringLiteral("Photo.JPG")});
    ASSERT_EQ(state().pageFileNames[0], QStringLiteral("notes.txt"));
    // The expected icon is computed for the current cell size, so the comparison does not depend
    // on how large the window happens to be.
    const thumbs::Thumb icon = thumbs::Pipeline::fitIntoCell(
        thumbs::Decoded{f.storedPictures[2], f.storedPictures[2].size(), true}, state().thumbCellSize, f.storedPictures[1]);
    // The icon may be smaller than the cell, so just the part of the cell that it covers, from the
    // top left corner, is compared.
    EXPECT_EQ(f.thumbnailCells[0]->image().copy(QRect(QPoint(0, 0), icon.image.size())), icon.image);
    // The size is in bytes: the file holds the four letters of "text".
    EXPECT_EQ(state().pageFileSizes[0], 4.0f);
    click(p.nextPageButton);
    EXPECT_EQ(markedSlots(), QStringList{QStringLiteral("Photo.JPG")});
    testsupport::saveScreenshot(&f, QStringLiteral("file-manager-show-all"));

    // Leaving restores the pattern of the mode's start, the caption and page 1 of the browser.
    click(p.closeButton);
    EXPECT_FALSE(state().fileManagerModeActive);
    EXPECT_FALSE(f.fileManagerFrame->isVisible());
    EXPECT_TRUE(f.fileManagerButton->isVisible());
    EXPECT_FALSE(f.captionBlinkTimer->isActive());
    EXPECT_EQ(f.windowTitle(), texts::mainCaption());
    EXPECT_EQ(f.fileList.pattern(), QStringLiteral("*.jpg;*.bmp;*.gif"));
    EXPECT_EQ(state().currentPage, 1);
    EXPECT_EQ(state().pageFileNames[0], QStringLiteral("p00.jpg"));
    // Leaving keeps the selection. It is emptied at the next entry, which is checked below.
    EXPECT_EQ(selection(), QStringList{QStringLiteral("Photo.JPG")});
    // The box keeps its tick until the next entry unticks it (and shows pictures only).
    EXPECT_TRUE(p.showAllFilesCheck->isChecked());
    enter();
    EXPECT_FALSE(p.showAllFilesCheck->isChecked());
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_EQ(p.pageInfoLabel->text(), QStringLiteral("22枚　Page　1 / 2"));
}

// Under the mode's rule jpg in any case goes to the plug-in, bmp and gif go neither there nor to
// the icon, and the rest, even jpeg, gets the document icon. The browsing rule gives none of these
// paths an icon.
TEST(FileManagerDecoderRule, PicturesByExtensionIgnoringCaseOthersAsDocuments)
{
    using browse::DecoderRule;
    struct Case {
        const char* path;
        bool plugin;
        bool icon;
    } cases[] = {{"/a/Photo.JPG", true, false}, {"/a/photo.Jpg", true, false}, {"/a/b.BMP", false, false},
                 {"/a/c.gif", false, false},    {"/a/notes.txt", false, true},  {"/a/d.jpeg", false, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(browse::takesPluginDecoder(QString::fromLatin1(c.path), DecoderRule::ByExtensionWithIcon), c.plugin)
            << c.path;
        EXPECT_EQ(browse::showsDocumentIcon(QString::fromLatin1(c.path), DecoderRule::ByExtensionWithIcon), c.icon)
            << c.path;
        EXPECT_FALSE(browse::showsDocumentIcon(QString::fromLatin1(c.path), DecoderRule::Browsing));
    }
    // The browsing page sends "jpg" and "JPG" only to the plug-in.
    EXPECT_FALSE(browse::takesPluginDecoder(QStringLiteral("/a/photo.Jpg"), DecoderRule::Browsing));
}

TEST_F(FileManagerTest, OnAnOpticalDriveMoveAndDeleteStayOff)
{
    writePictures(25);
    // The drive is registered under the path of the root, so the album below it is matched by
    // prefix and counts as lying on an optical disc.
    drives.list.push_back({root.path(), QStringLiteral("CD"), platform::DriveKind::CdRom});
    drives.kindByPrefix[root.path()] = platform::DriveKind::CdRom;
    start();
    FileManagerPanel& p = enter();
    EXPECT_TRUE(p.copyButton->isEnabled());
    EXPECT_FALSE(p.moveButton->isEnabled());
    EXPECT_FALSE(p.deleteButton->isEnabled());
    // Paging draws a page, and the end of that drawing must not switch move and delete back on
    // along with the other buttons.
    click(p.nextPageButton);
    EXPECT_FALSE(p.moveButton->isEnabled());
    EXPECT_FALSE(p.deleteButton->isEnabled());
    EXPECT_TRUE(p.clearSelectionButton->isEnabled());
}

TEST_F(FileManagerTest, TheCaptionBlinksWhileTheModeIsOn)
{
    writePictures(2);
    MainWindow& f = start();
    FileManagerPanel& p = enter();
    EXPECT_TRUE(f.captionBlinkTimer->isActive());
    EXPECT_EQ(f.captionBlinkTimer->interval(), 500);
    // The handler is called directly because Qt timers fire only while events are processed, so
    // the two captions alternate predictably here.
    p.blinkCaption();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ファイルマネージャ　作動中"));
    p.blinkCaption();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ファイルマネージャ"));
    // The rename panel hears the same timer and leaves this mode's caption alone.
    app->renamePanel().blinkCaption();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ファイルマネージャ"));
    // With the mode off nothing blinks.
    state().fileManagerModeActive = false;
    p.blinkCaption();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ファイルマネージャ"));
    state().fileManagerModeActive = true;
    // The real timer drives it too.
    EXPECT_TRUE(testsupport::waitUntil([&] { return f.windowTitle() == QStringLiteral("ファイルマネージャ　作動中"); }, 3000));
}

// The text file is there to be left out: a layout pass that listed the folder with another pattern
// would report 31 files instead of 30.
TEST_F(FileManagerTest, ALayoutPassInTheModeDrawsTheModesPage)
{
    writePictures(30);
    writeText(album + QStringLiteral("/readme.txt"), "x");
    MainWindow& f = start();
    FileManagerPanel& p = enter();
    clickSlot(3);
    // A new size makes the window lay out its page again, and the check for idle then waits for
    // that drawing before anything is compared.
    f.resize(f.width() + 60, f.height() + 40);
    ASSERT_TRUE(idle());
    EXPECT_TRUE(f.fileManagerFrame->isVisible());
    EXPECT_FALSE(f.fileManagerButton->isVisible());
    EXPECT_EQ(f.fileManagerFrame->x(), f.pageArea->width() - 140);
    EXPECT_EQ(p.pageInfoLabel->text(), QStringLiteral("30枚　Page　1 / 2"));
    // The cells are drawn anew, so the mark has to be put back from the selection.
    EXPECT_EQ(markedSlots(), QStringList{QStringLiteral("p03.jpg")});
    EXPECT_TRUE(p.closeButton->isEnabled());
    // The screenshot of the panel, with a selection on the page.
    clickSlot(5);
    clickSlot(6);
    testsupport::saveScreenshot(&f, QStringLiteral("file-manager"));
}

} // namespace
