/*
 * Runs the album window over pictures written to a temporary directory, with fake drives, display
 * and dialogs behind it. A test writes its files, starts the window, which draws the first page,
 * and then checks the widgets and the shared state. To act in mid-render, some tests install a
 * decoder that blocks on a semaphore, while a 1 ms timer, fired during reload(), does the
 * pressing, resizing or closing. Those tests end by waiting for the pipeline, because their
 * decoder uses local variables. Expected dialogs are queued before the call that raises them.
 */
#include "app/Application.h"
#include "app/MainWindow.h"
#include "browse/PageModel.h"
#include "browse/ThumbnailPipeline.h"
#include "platform/PathText.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/ScriptedDialogs.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <atomic>

namespace {

// A failed save ends just this helper, since ASSERT_TRUE returns from the function it stands in;
// the calling test is marked failed but goes on.
void writePicture(const QString& path, QSize size, QColor color, const char* format)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(color);
    // A light gradient, so that a screenshot shows one picture from the next.
    QPainter p(&img);
    QLinearGradient g(0, 0, size.width(), size.height());
    // The hue comes from the path, so files in one folder tend to differ in colour. The second
    // colour lies 120 degrees on and wraps round: 300 becomes 60.
    const int hue = int(qHash(path) % 360);
    g.setColorAt(0, QColor::fromHsv(hue, 90, 255));
    g.setColorAt(1, QColor::fromHsv((hue + 120) % 360, 140, 235));
    p.fillRect(img.rect(), g);
    // Painting has to be finished before the image is read for saving.
    p.end();
    ASSERT_TRUE(img.save(path, format)) << path.toStdString();
}

// A 1 x 1 white GIF (Qt reads GIF but does not write it).
void writeGif(const QString& path)
{
    static const unsigned char gif[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0xff, 0xff, 0, 0, 0,
        '!', 0xf9, 4, 0, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // sizeof takes the whole array with its zero bytes, where a string length would stop at the
    // first of them.
    f.write(reinterpret_cast<const char*>(gif), sizeof gif);
}

// Fixture for the tests below: adds a temporary directory tree to the window fixture, and short
// ways to fill it and to start the window in it.
class Browsing : public AlbumWindowTest {
protected:
    void SetUp() override
    {
        AlbumWindowTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // invalid root path.
        ASSERT_TRUE(root.isValid());
    }
    // The fake display's own screen.
    platform::DisplayMode screenMode() const override { return platform::fake::FakeDisplaySettings().currentMode; }
    // Makes missing parents too and accepts a folder that already exists, so nested paths can be
    // asked for in one call. Returns the full path.
    QString folder(const QString& relative)
    {
        const QString path = root.path() + QLatin1Char('/') + relative;
        QDir().mkpath(path);
        return path;
    }
    MainWindow& startIn(const QString& path) { return start(path); }
    // These tests draw gradients of their own, not the fixture's plain pictures.
    static void writePicture(const QString& path, QSize size, QColor color, const char* format)
    {
        ::writePicture(path, size, color, format);
    }

    // Deletes the whole tree when the fixture object goes, including what a test or the window put
    // there.
    QTemporaryDir root;
};

// The names are chosen so that sorting fixes the slots: a_ to e_ take slots 0 to 4 and p00 to p14
// fill the page up to slot 19, which leaves p15 to p17 for page 2.
TEST_F(Browsing, DrawsAFolderPageByPage)
{
    const QString dir = folder(QStringLiteral("album"));
    writePicture(dir + "/a_wide.jpg", {1600, 1200}, Qt::white, "JPG");
    writePicture(dir + "/b_tall.bmp", {50, 80}, Qt::white, "BMP");
    writeGif(dir + "/c.gif");
    // Has a picture's suffix and a size above 0 but no picture data, unlike e_zero.jpg below,
    // which has no bytes at all. The window treats the two differently under the mouse.
    QFile bad(dir + "/d_bad.jpg");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("this is no picture");
    bad.close();
    // Opening for writing creates the file, and the temporary QFile closes it again at the end of
    // the statement, which leaves 0 bytes.
    QFile(dir + "/e_zero.jpg").open(QIODevice::WriteOnly);
    for (int i = 0; i < 18; ++i)
        writePicture(dir + QStringLiteral("/p%1.JPG").arg(i, 2, 10, QLatin1Char('0')), {64, 48},
                     Qt::white, "JPG");
    // Neither this file nor the dot file after it may be counted: 5 lettered pictures and 18
    // numbered ones make the 23 expected below.
    QFile(dir + "/notes.txt").open(QIODevice::WriteOnly);
    QFile(dir + "/.hidden.jpg").open(QIODevice::WriteOnly);

    MainWindow& f = startIn(dir);
    SharedState& s = state();
    // 23 pictures: two pages.
    EXPECT_EQ(s.pageCount, 2);
    EXPECT_EQ(f.pageInfoLabel->text(), QStringLiteral("23枚　　Page　1 / 2"));
    EXPECT_EQ(f.pageList->count(), 2);
    EXPECT_EQ(s.currentFolder, dir);
    EXPECT_EQ(f.folderTitle->text(), dir);
    EXPECT_FALSE(f.previousPageButton->isEnabled());
    EXPECT_TRUE(f.nextPageButton->isEnabled());
    EXPECT_FALSE(f.stopDrawingButton->isEnabled());

    EXPECT_EQ(s.pageFileNames[0], QStringLiteral("a_wide.jpg"));
    // The cell side is 100 here, so the inner cell is 96: 1600 x 1200 becomes 96 x 72, and 50 x 80
    // becomes 60 x 96.
    EXPECT_EQ(drawnRect(f.thumbnailCells[0]), QRect(0, 0, 96, 72));
    EXPECT_EQ(drawnRect(f.thumbnailCells[1]), QRect(0, 0, 60, 96));
    EXPECT_EQ(drawnRect(f.thumbnailCells[2]), QRect(0, 0, 96, 96));  // enlarged
    // The unreadable file shows the placeholder, keeps its name and size.
    EXPECT_EQ(s.pageFileNames[3], QStringLiteral("d_bad.jpg"));
    EXPECT_GT(s.pageFileSizes[3], 0.0f);
    EXPECT_FALSE(drawnRect(f.thumbnailCells[3]).isEmpty());
    EXPECT_EQ(f.thumbnailCaptions[3]->text(), QStringLiteral("d_bad.jpg"));
    // A 0-byte picture is drawn (as the placeholder) but its slot is empty for the mouse.
    EXPECT_EQ(s.pageFileNames[4], QStringLiteral("e_zero.jpg"));
    EXPECT_EQ(s.pageFileSizes[4], 0.0f);
    EXPECT_FALSE(f.slotIsValid(4));
    EXPECT_TRUE(f.slotIsValid(3));
    // The menu must stay closed although slot 4 has a name and a drawn placeholder: a size of 0
    // makes the slot invalid.
    f.cellMouseUp(4, Qt::RightButton, QPoint(10, 10));
    EXPECT_FALSE(f.thumbnailMenu->isVisible());
    testsupport::saveScreenshot(&f, QStringLiteral("thumbnails"));

    // Page 2 holds three pictures; the other cells are black and empty.
    f.showNextPage();
    EXPECT_EQ(s.currentPage, 2);
    EXPECT_EQ(f.pageInfoLabel->text(), QStringLiteral("23枚　　Page　2 / 2"));
    EXPECT_FALSE(f.nextPageButton->isEnabled());
    EXPECT_TRUE(f.previousPageButton->isEnabled());
    // Slot 2 of page 2 is file 20 + 2 = 22 counted from 0: five lettered files come first, so it
    // is p17.
    EXPECT_EQ(s.pageFileNames[2], QStringLiteral("p17.JPG"));
    EXPECT_TRUE(s.pageFileNames[3].isEmpty());
    EXPECT_TRUE(drawnRect(f.thumbnailCells[3]).isEmpty());
    // An empty slot's caption is a single space, not an empty string.
    EXPECT_EQ(f.thumbnailCaptions[3]->text(), QStringLiteral(" "));
    // Right-click beyond the last picture opens nothing.
    f.cellMouseUp(5, Qt::RightButton, QPoint(10, 10));
    EXPECT_FALSE(f.thumbnailMenu->isVisible());
    // Next on the last page stays there.
    f.showNextPage();
    EXPECT_EQ(s.currentPage, 2);

    // The filter goes to page 1; "JPG" also takes .JPG; a folder change goes back to "ALL".
    f.fileTypeOptions[1]->click();
    EXPECT_EQ(s.currentPage, 1);
    // 18 numbered files plus a_wide, d_bad and e_zero make 21; the count covers the whole filtered
    // folder, not one page, and includes files that cannot be decoded.
    EXPECT_EQ(f.fileList.listCount(), 21);
    f.fileTypeOptions[3]->click();
    EXPECT_EQ(f.fileList.listCount(), 1);
    const QString sub = folder(QStringLiteral("album/sub"));
    writeGif(sub + "/x.gif");
    writePicture(sub + "/y.jpg", {10, 10}, Qt::white, "JPG");
    // The narrow filter is still on at this point. Both files of the new folder, a GIF and a JPEG,
    // are listed only if the change of folder resets it.
    f.setFolderPath(sub);
    EXPECT_TRUE(f.fileTypeOptions[0]->isChecked());
    EXPECT_EQ(f.fileList.listCount(), 2);
    EXPECT_EQ(f.pageInfoLabel->text(), QStringLiteral("2枚　　Page　1 / 1"));
}

TEST_F(Browsing, EmptyFolderAndCdRomAvailability)
{
    const QString dir = folder(QStringLiteral("empty"));
    // Covers everything below the temporary root. It is set before the window starts, so that the
    // first page already sees a CD-ROM drive.
    drives.kindByPrefix[root.path()] = platform::DriveKind::CdRom;
    // With one subfolder present, the disabled album index button cannot be put down to a lack of
    // subfolders.
    folder(QStringLiteral("empty/child"));
    MainWindow& f = startIn(dir);
    EXPECT_EQ(f.pageInfoLabel->text(), QStringLiteral("0枚　　Page　1 / 1"));
    for (PictureButton* b : {f.nextPageButton, f.previousPageButton, f.slideshowButton, f.printerSettingsButton, f.catalogueButton, f.wizardButton,
                             f.albumIndexButton, f.renameModeButton, f.deleteFolderButton, f.moveFolderButton, f.renameFolderButton})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Copying a folder and opening the file manager stay possible, while the commands that would
    // change the folder itself are off above.
    EXPECT_TRUE(f.copyFolderButton->isEnabled());
    EXPECT_TRUE(f.fileManagerButton->isEnabled());
    for (PictureBox* cell : f.thumbnailCells)
        EXPECT_TRUE(drawnRect(cell).isEmpty());
    EXPECT_EQ(state().subfolderCount, 1);
}

// Needs a file system that tells "Menu" from "menu", since both come to exist side by side.
TEST_F(Browsing, SiblingsAndTheAlbumIndexFolder)
{
    folder(QStringLiteral("p/afoo"));
    const QString foo = folder(QStringLiteral("p/foo"));
    folder(QStringLiteral("p/Menu"));
    folder(QStringLiteral("p/summermenu"));
    MainWindow& f = startIn(foo);
    // The order ignores case: afoo, foo, Menu, summermenu. By plain character codes "Menu" would
    // come first and foo would be at 2.
    EXPECT_EQ(state().siblingIndex, 1);
    EXPECT_EQ(state().menuFolderIndex, -1);
    EXPECT_FALSE(f.menuFolderButton->isEnabled());
    EXPECT_TRUE(f.previousSiblingButton->isEnabled());
    EXPECT_TRUE(f.nextSiblingButton->isEnabled());
    folder(QStringLiteral("p/menu"));
    // The folder made a line earlier is picked up because reload() reads the siblings again.
    f.reload();
    EXPECT_TRUE(f.menuFolderButton->isEnabled());
    // Five siblings give 5 - 1 - 1 = 3, the place just before summermenu and after "Menu". The
    // next check makes sure that the entry there is the lower-case one.
    EXPECT_EQ(state().menuFolderIndex, f.siblingList->count() - 1 - 1);  // menu sorts before summermenu
    EXPECT_EQ(f.siblingList->item(state().menuFolderIndex)->text(), root.path() + "/p/menu");
}

TEST_F(Browsing, MarkingSizeCaptionAndBlinkingInAMenuFolder)
{
    const QString dir = folder(QStringLiteral("Menu"));
    writePicture(dir + "/one.bmp", {40, 40}, Qt::white, "BMP");
    writePicture(dir + "/two.bmp", {40, 40}, Qt::white, "BMP");
    MainWindow& f = startIn(dir);
    SharedState& s = state();
    // Pressing a cell makes its file the current one and turns its caption yellow; the other
    // captions stay white.
    f.cellMouseDown(1, Qt::LeftButton);
    EXPECT_EQ(s.currentFileName, QStringLiteral("two.bmp"));
    EXPECT_EQ(f.thumbnailCaptions[1]->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_EQ(f.thumbnailCaptions[0]->palette().color(QPalette::Window), QColor(255, 255, 255));
    // "Menu" in any case starts the blinking of the album-index button.
    EXPECT_TRUE(f.menuBlinkTimer->isActive());
    // Steps the blinking by hand. No events are processed between these calls, so the timer cannot
    // slip in a step of its own and swap the two faces.
    f.blinkMenuButton();
    EXPECT_EQ(f.menuFolderButton->faceImage(), f.menuButtonFaces[0]);
    f.blinkMenuButton();
    EXPECT_EQ(f.menuFolderButton->faceImage(), f.menuButtonFaces[1]);
    // Holding the left button on a caption shows the size; releasing shows the name.
    const float size = s.pageFileSizes[1];
    f.captionMouseDown(1, Qt::LeftButton);
    EXPECT_EQ(f.thumbnailCaptions[1]->text(), QString::number(qint64(size)) + QStringLiteral("バイト"));
    f.captionMouseUp(1);
    EXPECT_EQ(f.thumbnailCaptions[1]->text(), QStringLiteral("two.bmp"));
    // A render stops the blinking and clears the mark.
    f.reload();
    EXPECT_FALSE(f.menuBlinkTimer->isActive());
    EXPECT_EQ(f.menuFolderButton->faceImage(), f.menuButtonFaces[2]);
    EXPECT_EQ(f.thumbnailCaptions[1]->palette().color(QPalette::Window), QColor(255, 255, 255));
    // The right button opens the six commands.
    f.cellMouseUp(0, Qt::RightButton, f.mapToGlobal(QPoint(50, 50)));
    // The menu is already visible when cellMouseUp returns, so it must be opened without blocking;
    // a call that waited for a choice would never get here.
    ASSERT_TRUE(f.thumbnailMenu->isVisible());
    // Joining object name and text checks the order, the names and the labels of the actions in
    // one comparison.
    QStringList captions;
    for (QAction* a : f.thumbnailMenu->actions())
        captions << a->objectName() + QLatin1Char('=') + a->text();
    EXPECT_EQ(captions, QStringList({"saveCopyAction=保存(&S）", "renameAction=名前の変更(&N）", "moveAction=移動(&T)",
                                     "deleteAction=削除(&D)", "propertiesAction=プロパティ(&R)",
                                     "sendToWizardAction=画像を設定印刷ウイザードへ送る"}));
    // Closes the popup so that it does not stay open over what follows.
    f.thumbnailMenu->hide();
}

// A stop lets the picture being decoded finish and be drawn, then leaves the later slots empty:
// with the stop in slot 5, slots 0 to 5 are filled and 6 to 19 are not.
TEST_F(Browsing, StopDuringSlotFiveLeavesTheRestEmpty)
{
    const QString dir = folder(QStringLiteral("many"));
    for (int i = 0; i < 20; ++i)
        writePicture(dir + QStringLiteral("/p%1.bmp").arg(i, 2, 10, QLatin1Char('0')), {20, 20},
                     Qt::white, "BMP");
    MainWindow& f = startIn(dir);
    SharedState& s = state();
    // The sixth picture's decode holds until the stop has been pressed.
    QSemaphore release;
    std::atomic<bool> sixthStarted{false};
    f.pipeline().setDecoder([&](const QString& path, bool, int side) {
        if (path.endsWith(QLatin1String("p05.bmp"))) {
            sixthStarted = true;
            release.acquire();
        }
        return thumbs::decodeWithImageReader(path, side);
    });
    QTimer press;
    press.setInterval(1);
    QObject::connect(&press, &QTimer::timeout, [&] {
        // Stop while the sixth slot is being drawn: the fifth is on screen, the page waits for the
        // sixth, whose decode runs. (Pressed between two slots, the page would end after the fifth.)
        if (!sixthStarted || s.renderSlot != 5 || f.thumbnailCaptions[4]->text() != QLatin1String("p04.bmp"))
            return;
        // Stopped first, so that the click and the release happen once.
        press.stop();
        EXPECT_TRUE(f.stopDrawingButton->isEnabled());
        EXPECT_FALSE(f.nextPageButton->isEnabled());
        // The arrow with hourglass: the user can still stop the page.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        // The order matters: the click comes while the sixth decode is still held. Released first,
        // the page could move on to the seventh picture before the stop arrived.
        f.stopDrawingButton->click();
        release.release();
    });
    press.start();
    // Returns when the page has ended; the timer fires inside this call, so the render must keep
    // processing events.
    f.reload();
    for (int i = 0; i <= 5; ++i)
        EXPECT_FALSE(drawnRect(f.thumbnailCells[std::size_t(i)]).isEmpty()) << i;
    // Name and size are checked as well as the picture, since the slots held files from the first
    // render and must not keep them.
    for (int i = 6; i < 20; ++i) {
        EXPECT_TRUE(drawnRect(f.thumbnailCells[std::size_t(i)]).isEmpty()) << i;
        EXPECT_TRUE(s.pageFileNames[std::size_t(i)].isEmpty()) << i;
        EXPECT_EQ(s.pageFileSizes[std::size_t(i)], 0.0f) << i;
    }
    // The commands come back.
    EXPECT_FALSE(f.stopDrawingButton->isEnabled());
    EXPECT_TRUE(f.reloadButton->isEnabled());
    EXPECT_TRUE(f.slideshowButton->isEnabled());
    EXPECT_TRUE(f.thumbnailCells[0]->isEnabled());
    // Workers may still be inside the decoder, which refers to the semaphore and the flag above;
    // both have to outlive them.
    f.pipeline().waitForDone();
}

// A resize in mid-render has to end with all twenty pictures drawn for the new cell size, none
// left over from the render it interrupted.
TEST_F(Browsing, AResizeDuringARenderNeverLeavesAStalePicture)
{
    const QString dir = folder(QStringLiteral("resize"));
    for (int i = 0; i < 20; ++i)
        writePicture(dir + QStringLiteral("/p%1.bmp").arg(i, 2, 10, QLatin1Char('0')), {40, 40},
                     Qt::white, "BMP");
    MainWindow& f = startIn(dir);
    QSemaphore release;
    std::atomic<bool> held{false};
    std::atomic<int> holds{0};
    f.pipeline().setDecoder([&](const QString& path, bool, int side) {
        // Only the first decode of this file blocks. The render after the resize decodes it again,
        // and with a single release a second hold would never end.
        if (path.endsWith(QLatin1String("p08.bmp")) && holds.fetch_add(1) == 0) {
            held = true;
            release.acquire();
        }
        return thumbs::decodeWithImageReader(path, side);
    });
    QTimer resize;
    resize.setInterval(1);
    QObject::connect(&resize, &QTimer::timeout, [&] {
        if (!held || f.thumbnailCaptions[7]->text() != QLatin1String("p07.bmp"))
            return;
        resize.stop();
        // Released before the resize, so that nothing the resize sets off can wait for a decode
        // that only this callback can free.
        release.release();
        // The window grows while the old render waits for its ninth picture.
        f.resize(1000, 700);
    });
    resize.start();
    f.reload();
    // The render for the new size may still be running when reload() returns, so the checks wait
    // until none is.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !f.rendering(); }));
    const int S = state().thumbCellSize;
    ASSERT_EQ(S, 154);
    for (int i = 0; i < 20; ++i) {
        // The expected square is 154 - 4 = 150 pixels wide; a picture left from a 100-pixel cell
        // would measure 96.
        EXPECT_EQ(drawnRect(f.thumbnailCells[std::size_t(i)]), QRect(QPoint(0, 0), page::fit(40, 40, S))) << i;
        EXPECT_EQ(f.thumbnailCaptions[std::size_t(i)]->text(), QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0')));
    }
    EXPECT_FALSE(f.stopDrawingButton->isEnabled());
    EXPECT_TRUE(f.reloadButton->isEnabled());
    f.pipeline().waitForDone();
}

TEST_F(Browsing, DraggingThePageAreaScrollsAtHalfThePointersSpeed)
{
    MainWindow& f = startIn(folder(QStringLiteral("drag")));
    // A height of 400 is too little for the page, which gives the scroll bar a range of 0 to 100.
    // The layout may need events to settle, hence the wait.
    f.resize(728, 400);
    ASSERT_TRUE(testsupport::waitUntil([&] { return f.pageScrollBar->isVisible(); }));
    ASSERT_EQ(f.pageScrollBar->maximum(), 100);
    // The page area's background, left of the first cell.
    const QPoint at(5, 300);
    QTest::mousePress(f.pageArea, Qt::LeftButton, {}, at);
    // A move has no button of its own, so NoButton comes first and the held left button second.
    // The page area moves as it scrolls, so each event maps its global position just before it is
    // sent.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 360), f.pageArea->mapToGlobal(QPointF(5, 360)),
                     Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.pageArea, &move);
    // The pointer went from 300 to 360, and half of 60 is 30. The page area shifts up by the same
    // amount.
    EXPECT_EQ(f.pageScrollBar->value(), 30);
    EXPECT_EQ(f.pageArea->y(), -30);
    // A step beyond the end is ignored, not clamped; the next one counts from where the
    // pointer now is.
    QMouseEvent far(QEvent::MouseMove, QPointF(5, 600), f.pageArea->mapToGlobal(QPointF(5, 600)),
                    Qt::NoButton, Qt::LeftButton, {});
    // Half of this step would take the value past 100, so it stays at 30.
    QCoreApplication::sendEvent(f.pageArea, &far);
    EXPECT_EQ(f.pageScrollBar->value(), 30);
    QMouseEvent back(QEvent::MouseMove, QPointF(5, 560), f.pageArea->mapToGlobal(QPointF(5, 560)),
                     Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.pageArea, &back);
    // The pointer moved back by 40, so 30 - 20 = 10. A clamped step before it would have led to
    // 80, and counting from the old position would have gone beyond the end again.
    EXPECT_EQ(f.pageScrollBar->value(), 10);
    QTest::mouseRelease(f.pageArea, Qt::LeftButton, {}, at);
    EXPECT_FALSE(f.dragScrollActive);
    QMouseEvent after(QEvent::MouseMove, QPointF(5, 100), f.pageArea->mapToGlobal(QPointF(5, 100)),
                      Qt::NoButton, Qt::NoButton, {});
    // With the button up, a move leaves the value where it was.
    QCoreApplication::sendEvent(f.pageArea, &after);
    EXPECT_EQ(f.pageScrollBar->value(), 10);
}

// Two levels are removed, so the search has to pass "deeper" and "gone" before it finds "kept".
TEST_F(Browsing, AFolderThatHasGoneOpensItsNearestParent)
{
    const QString parent = folder(QStringLiteral("kept"));
    const QString gone = folder(QStringLiteral("kept/gone/deeper"));
    MainWindow& f = startIn(gone);
    // Takes the process's working directory out of the tree that is about to be deleted.
    QDir::setCurrent(root.path());
    ASSERT_TRUE(QDir(parent + "/gone").removeRecursively());
    f.reload();
    EXPECT_EQ(state().currentFolder, parent);
    EXPECT_EQ(f.folderPath(), parent);
    // The parent holds no pictures, so it shows the page of an empty folder.
    EXPECT_EQ(f.pageInfoLabel->text(), QStringLiteral("0枚　　Page　1 / 1"));
}

TEST_F(Browsing, AShiftJisNamedPictureIsDrawnAndShownInJapanese)
{
    const QString dir = folder(QStringLiteral("archive"));
    // The name is put together as bytes because it is not valid UTF-8: 0x93 cannot begin a
    // character there. The last escape ends at the dot, which is not a hex digit.
    const QByteArray bytes = QFile::encodeName(dir) + "/\x93\xfa\x96\x7b.jpg";
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    QByteArray jpeg;
    {
        // A buffer has no file name to take the format from, so it is given by name. The block
        // closes the buffer before the bytes are used.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(img.save(&buffer, "JPG"));
    }
    // fopen takes the bytes as they are, while a path passed as a QString would first be encoded.
    FILE* f = std::fopen(bytes.constData(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(jpeg.constData(), 1, size_t(jpeg.size()), f);
    std::fclose(f);

    MainWindow& window = startIn(dir);
    ASSERT_EQ(window.fileList.listCount(), 1);
    EXPECT_EQ(window.thumbnailCaptions[0]->text(), QStringLiteral("日本.jpg"));
    EXPECT_EQ(drawnRect(window.thumbnailCells[0]), QRect(0, 0, 96, 72));  // the picture, not the placeholder
    EXPECT_EQ(state().pageFileSizes[0], float(jpeg.size()));
    // The name the commands act on still holds the file's own bytes.
    window.cellMouseDown(0, Qt::LeftButton);
    // Shown text and stored name differ on purpose: converting the stored path back must give the
    // exact bytes on disk, or a command would look for a file that does not exist.
    EXPECT_EQ(platform::pathBytesFromText(page::joinPath(state().currentFolder, state().currentFileName)),
              bytes);
}

// Unlike a stop, closing drops even the picture being decoded: the held slot 3 stays without a
// name.
TEST_F(Browsing, ClosingDuringARenderEndsItWithoutDrawingFurther)
{
    const QString dir = folder(QStringLiteral("closing"));
    for (int i = 0; i < 20; ++i)
        writePicture(dir + QStringLiteral("/p%1.bmp").arg(i, 2, 10, QLatin1Char('0')), {20, 20},
                     Qt::white, "BMP");
    MainWindow& f = startIn(dir);
    int ends = 0;
    // Replaces the real end of the program with a counter, so the test process lives on and a
    // second call would show.
    f.endProgram = [&] { ++ends; };
    QSemaphore release;
    std::atomic<bool> held{false};
    f.pipeline().setDecoder([&](const QString& path, bool, int side) {
        if (path.endsWith(QLatin1String("p03.bmp"))) {
            held = true;
            release.acquire();
        }
        return thumbs::decodeWithImageReader(path, side);
    });
    QTimer closer;
    closer.setInterval(1);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!held)
            return;
        closer.stop();
        // Queued before close(), which raises this message.
        dialogs.expectMessage(platform::Answer::Ok, QStringLiteral("Kestrovフォトアルバムを終了します。"));
        f.close();
        // Released after the close, so the render finds the window closing when its fourth picture
        // arrives.
        release.release();
    });
    closer.start();
    f.reload();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(f.rendering());
    EXPECT_TRUE(state().pageFileNames[3].isEmpty());
    f.pipeline().waitForDone();
}

TEST_F(Browsing, DriveNotReadyReturnsToTheSavedDrive)
{
    const QString dir = folder(QStringLiteral("here"));
    // Drive and state are set up before the start, so the window's first drive list already has
    // the CD drive and it is not ready when chosen.
    drives.list.push_back({QStringLiteral("/media/cd"), QStringLiteral("CD"), platform::DriveKind::CdRom});
    drives.notReady << QStringLiteral("/media/cd");
    MainWindow& f = startIn(dir);
    dialogs.expectMessage(platform::Answer::Ok, QStringLiteral("デバイスの用意が出来ていません！"));
    // The list stores root paths as item data, so a drive is found by path and not by its shown
    // name.
    f.driveList->setCurrentIndex(f.driveList->findData(QStringLiteral("/media/cd")));
    f.driveChanged();
    // Exactly one message may appear for one failed change. The list then goes back to the former
    // drive and the folder stays as it was.
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].request.title, QStringLiteral("エラー"));
    EXPECT_EQ(dialogs.messages()[0].request.icon, platform::Icon::Exclamation);
    EXPECT_EQ(f.driveList->currentData().toString(), QStringLiteral("/"));
    EXPECT_EQ(state().currentFolder, dir);
}

// The drive list returns to the drive of the last layout pass by its root path, also when the
// list shows that drive under a name.
TEST_F(Browsing, ANotReadyDriveReturnsToANamedSavedDrive)
{
    const QString home = folder(QStringLiteral("home"));
    const QString here = folder(QStringLiteral("home/album"));
    const QString stick = folder(QStringLiteral("stick"));
    drives.list = {{QStringLiteral("/"), QStringLiteral("/"), platform::DriveKind::Fixed},
                   {home, QStringLiteral("ホーム"), platform::DriveKind::Fixed},
                   {stick, QStringLiteral("USB"), platform::DriveKind::Removable},
                   {QStringLiteral("/media/cd"), QStringLiteral("CD"), platform::DriveKind::CdRom}};
    drives.notReady << QStringLiteral("/media/cd");
    MainWindow& f = startIn(here);
    // The folder lies under both "/" and the home drive; the deeper root is the one that counts.
    EXPECT_EQ(f.savedDrive, home);
    // Over to the stick (no layout pass), then the empty CD drive: back to the home drive and
    // its own folder, not to the stick.
    f.driveList->setCurrentIndex(f.driveList->findData(stick));
    f.driveChanged();
    // The stick has not been shown before, so it opens at its own root.
    ASSERT_EQ(state().currentFolder, stick);
    dialogs.expectMessage(platform::Answer::Ok, QStringLiteral("デバイスの用意が出来ていません！"));
    f.driveList->setCurrentIndex(f.driveList->findData(QStringLiteral("/media/cd")));
    f.driveChanged();
    EXPECT_EQ(f.driveList->currentData().toString(), home);
    EXPECT_EQ(f.driveList->currentText(), QStringLiteral("ホーム"));
    EXPECT_EQ(state().currentFolder, here);
}

// Holding the button on a caption or any other label of the page area does not scroll it: only
// the background starts drag scrolling.
TEST_F(Browsing, HoldingALabelDoesNotStartDragScrolling)
{
    const QString dir = folder(QStringLiteral("labels"));
    writePicture(dir + "/one.bmp", {40, 40}, Qt::white, "BMP");
    MainWindow& f = startIn(dir);
    f.resize(728, 400);
    ASSERT_TRUE(testsupport::waitUntil([&] { return f.pageScrollBar->isVisible(); }));
    // Covers a caption with a picture, one of an empty slot, and the three other labels.
    for (QLabel* label : {f.thumbnailCaptions[0], f.thumbnailCaptions[7], f.folderTitle, f.pageInfoLabel, f.wizardCountLabel}) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QPoint at(2, 2);
        QTest::mousePress(label, Qt::LeftButton, {}, at);
        EXPECT_FALSE(f.dragScrollActive);
        // 78 pixels down would scroll by 39 if a drag had begun, so the value of 0 checked below
        // is a real test.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 80), label->mapToGlobal(QPointF(2, 80)), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(label, &move);
        QTest::mouseRelease(label, Qt::LeftButton, {}, at);
        EXPECT_EQ(f.pageScrollBar->value(), 0);
    }
    // The caption still shows the size while held.
    QTest::mousePress(f.thumbnailCaptions[0], Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(f.thumbnailCaptions[0]->text().endsWith(QStringLiteral("バイト")));
    QTest::mouseRelease(f.thumbnailCaptions[0], Qt::LeftButton, {}, QPoint(2, 2));
}

// Media mounted after the start appear in the drive list and removed ones leave it; each drive
// keeps its own folder; a drive that goes while shown is treated as one that is not ready.
TEST_F(Browsing, TheDriveListFollowsMediaThatComeAndGo)
{
    const QString home = folder(QStringLiteral("home"));
    const QString here = folder(QStringLiteral("home/album"));
    const QString stick = folder(QStringLiteral("stick"));
    const QString photos = folder(QStringLiteral("stick/photos"));
    // The stick's folders exist on disk, but the drive is not listed yet.
    drives.list = {{QStringLiteral("/"), QStringLiteral("/"), platform::DriveKind::Fixed},
                   {home, QStringLiteral("ホーム"), platform::DriveKind::Fixed}};
    MainWindow& f = startIn(here);
    ASSERT_EQ(f.driveList->count(), 2);

    drives.list.push_back({stick, QStringLiteral("USB"), platform::DriveKind::Removable});
    // Something must have subscribed to drive changes; an unset callback could not be called on
    // the next line.
    ASSERT_TRUE(drives.changed);
    drives.changed();
    ASSERT_GE(f.driveList->findData(stick), 0);
    // A refresh rebuilds the choices but must leave the shown drive and folder alone.
    EXPECT_EQ(f.driveList->currentData().toString(), home);
    EXPECT_EQ(state().currentFolder, here);

    // Leaves the stick in its photos folder, so that the return to it below shows whether that
    // folder was remembered.
    f.setDrive(stick);
    f.setFolderPath(photos);
    f.setDrive(home);
    EXPECT_EQ(state().currentFolder, here);
    drives.changed();  // a refresh forgets no drive's folder
    f.setDrive(stick);
    EXPECT_EQ(state().currentFolder, photos);

    // The stick is pulled while shown.
    drives.list.pop_back();
    dialogs.expectMessage(platform::Answer::Ok, QStringLiteral("デバイスの用意が出来ていません！"));
    drives.changed();
    // findData gives -1 for an entry that is not in the list.
    EXPECT_LT(f.driveList->findData(stick), 0);
    EXPECT_EQ(f.driveList->currentData().toString(), home);
    EXPECT_EQ(state().currentFolder, here);
}

} // namespace
