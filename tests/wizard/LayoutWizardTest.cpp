// The wizard window with real pictures: loading the strip, the paper, dragging and resizing
// with the mouse, typing a placement, the help pages and the BMP export.

#include "wizard/LayoutWizard.h"
#include "wizard/SlotLoader.h"
#include "wizard/WizardList.h"
#include "wizard/WizardTexts.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/CupsPrintSystem.h"
#include "platform/fake/FaultyFileSystem.h"
#include "platform/fake/RecordingPrinter.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "resources/FrameBox.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "state/SharedState.h"
#include "tests/support/PrintTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <cerrno>
#include <gtest/gtest.h>

using platform::Answer;

namespace {

// Fixture for the wizard window without a main window behind it: tests write pictures into a
// temporary folder, append their paths to the list, then call open(). Positions are in sheet
// coordinates, where the paper's corner lies at (10, 10); the fields and the printed output count
// from that corner, so they are smaller by 10 each way.
class WizardWindow : public LayoutWizardFixture {
protected:
    // The extension picks the format. BMP keeps the colour exactly, while JPEG may shift it a
    // little, so tests on JPEGs compare colours with a threshold.
    QString picture(const QString& name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, name.endsWith(QLatin1String(".bmp")) ? "BMP" : "JPG", 95));
        return path;
    }
    // The file is closed and flushed when f goes out of scope, before the caller can put the
    // returned path into the list.
    QString broken(const QString& name)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        return f.fileName();
    }
    // Pictures that a test wants in the strip from the start must be in the list before this call.
    // No main window is linked; a request to redraw it only raises renders. On return the strip
    // has finished loading, unless the wait timed out, which fails the test.
    LayoutWizard& open()
    {
        wizardWindow = new LayoutWizard(state, services, list, LayoutWizard::MainWindowLink{nullptr, [this] { ++renders; }});
        wizardWindow->load();
        wizardWindow->show();
        EXPECT_TRUE(settled());
        return *wizardWindow;
    }
    // False means the wait timed out. A resize starts another decode, so a test that looks at the
    // resized image has to call this again.
    bool settled()
    {
        return testsupport::waitUntil([&] { return !wizardWindow->loading(); });
    }
    // This reads where the box is now, so it gives the slot's home only as long as the box has not
    // been moved.
    QPoint homeOf(int slot) { return wizardWindow->slotBoxes[std::size_t(slot)]->pos(); }
    // Resizes by the horizontal distance alone: the width changes by toX - fromX, so 10 to 40 adds
    // 30. Both points are relative to the box and toX may lie far outside it, even negative.
    void rightDrag(int slot, int fromX, int toX)
    {
        PictureBox* box = wizardWindow->slotBoxes[std::size_t(slot)];
        QTest::mousePress(box, Qt::RightButton, {}, QPoint(fromX, 5));
        QTest::mouseRelease(box, Qt::RightButton, {}, QPoint(toX, 5));
    }
    // Left, top and width can be typed; the height is a label because it follows from the width
    // and the picture's proportions.
    QStringList fields() const
    {
        return {wizardWindow->fieldEdits[0]->text(), wizardWindow->fieldEdits[1]->text(), wizardWindow->fieldEdits[2]->text(), wizardWindow->slotHeightLabel->text()};
    }

    int renders = 0;
};

TEST_F(WizardWindow, LoadsTheStripAtThumbnailSize)
{
    list.append(picture(QStringLiteral("wide.jpg"), {300, 200}, Qt::red));
    list.append(picture(QStringLiteral("tall.bmp"), {20, 40}, Qt::green));
    list.append(broken(QStringLiteral("broken.jpg")));
    LayoutWizard& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("設定印刷ウイザード"));
    EXPECT_EQ(w.size(), QSize(627, 401));
    EXPECT_EQ(w.sheetArea->geometry(), QRect(0, 0, 627, 401));
    // The longer side becomes 55 and the other is cut to a whole number: 200 * 55 / 300 = 36.67
    // gives 36, and for the next picture 20 * 55 / 40 = 27.5 gives 27.
    EXPECT_EQ(w.slotBoxes[0]->geometry(), QRect(320, 15, 55, 36));
    EXPECT_EQ(w.slotBoxes[1]->geometry(), QRect(380, 15, 27, 55));  // enlarged to the fit size
    EXPECT_GT(w.slotBoxes[0]->image().pixelColor(27, 18).red(), 240);
    EXPECT_GT(w.slotBoxes[1]->image().pixelColor(13, 27).green(), 240);
    // The unreadable picture keeps its empty box and takes no mouse.
    EXPECT_TRUE(w.sheet().SlotLoadFailed(2));
    EXPECT_EQ(w.slotBoxes[2]->geometry(), QRect(440, 15, 55, 55));
    EXPECT_FALSE(w.sheet().usable(2));
    // Slots without pictures wait empty at their homes.
    EXPECT_EQ(w.slotBoxes[19]->geometry(), QRect(560, 210, 55, 55));
    // The count covers slots that were tried, so the unreadable picture is included.
    EXPECT_EQ(w.sheet().LoadedCount, 3);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(w.printOrderLabels[std::size_t(i)]->text(), QString::number(i));
    EXPECT_TRUE(w.portraitCheck->isChecked());
    EXPECT_TRUE(w.paperOptions[0]->isChecked());
    EXPECT_EQ(w.helpPageLabel->text(), QStringLiteral("1/8"));
}

TEST_F(WizardWindow, TwentyPicturesFillTheWholeStrip)
{
    // One path is listed twenty times: duplicates are kept, and each entry gets a slot of its own.
    const QString path = picture(QStringLiteral("a.jpg"), {200, 300}, Qt::red);
    for (int i = 0; i < 20; ++i)
        list.append(path);
    LayoutWizard& w = open();
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(w.sheet().usable(i)) << i;
        // Five slots to a row, 60 apart across and 65 down: slot 7 is column 2 of row 1, at (440,
        // 80). Slot 19 is at (560, 210), which the fields below give as 550 and 200.
        EXPECT_EQ(w.slotBoxes[std::size_t(i)]->geometry(),
                  QRect(320 + 60 * (i % 5), 15 + 65 * (i / 5), 36, 55)) << i;
    }
    // The fields show the last slot loaded.
    EXPECT_EQ(fields(), (QStringList{"550", "200", "36", "55"}));
}

TEST_F(WizardWindow, PaperChoiceRedrawsTheOutlineAndThePostcardGuide)
{
    list.append(picture(QStringLiteral("a.jpg"), {300, 200}, Qt::red));
    LayoutWizard& w = open();
    // Looks for pure black in the drawn sheet at sheet coordinates. A4 portrait, 210 x 297,
    // therefore has its right edge at x = 10 + 210 = 220 and its lower edge at y = 10 + 297 = 307.
    auto ink = [&](int x, int y) { return w.sheetArea->image().pixelColor(x, y) == QColor(Qt::black); };
    EXPECT_TRUE(ink(220, 100));  // A4 portrait's right edge
    EXPECT_TRUE(ink(100, 307));
    EXPECT_FALSE(w.postcardWarningLabel->isVisible());

    // Postcard with the orientation box unchecked: still 97 x 145, guide line and warning.
    QTest::mouseClick(w.portraitCheck, Qt::LeftButton);
    EXPECT_FALSE(w.portraitCheck->isChecked());
    w.paperOptions[2]->click();
    // The postcard ignores the orientation box: unchecked, it would otherwise have turned to 145 x
    // 97. Its outline now ends at (107, 155).
    EXPECT_EQ(QSize(w.sheet().PaperWidth(), w.sheet().PaperHeight()), QSize(97, 145));
    EXPECT_TRUE(w.postcardWarningLabel->isVisible());
    EXPECT_EQ(w.postcardWarningLabel->text(), wizard::texts::postcardWarning());
    // The guide line lies 20 above the card's lower edge, 155 - 20 = 135, and runs from x = 30 to
    // x = 87, 20 in from either side. The pixels just past both ends must stay clear.
    EXPECT_TRUE(ink(30, 135));
    EXPECT_TRUE(ink(87, 135));
    EXPECT_FALSE(ink(88, 135));
    EXPECT_FALSE(ink(29, 135));
    EXPECT_TRUE(ink(107, 155));
    // The A4 edge has to be gone: a new paper choice redraws the sheet rather than drawing over
    // the old outline.
    EXPECT_FALSE(ink(220, 100));

    // A4 landscape, a picture at x = 280, then B5: the picture stays, the outline ends at 267.
    w.paperOptions[0]->click();
    EXPECT_FALSE(w.postcardWarningLabel->isVisible());
    EXPECT_FALSE(ink(50, 135));
    // A4 landscape reaches x = 10 + 297 = 307, so 280 is a valid drop here, though it lies beyond
    // the B5 edge at 10 + 257 = 267.
    drag(0, {5, 5}, {280, 100});
    EXPECT_EQ(w.slotBoxes[0]->pos(), QPoint(280, 100));
    w.paperOptions[1]->click();
    // Changing the paper does not move boxes or send them home, even those that end up outside the
    // new outline.
    EXPECT_EQ(w.slotBoxes[0]->pos(), QPoint(280, 100));
    EXPECT_TRUE(ink(267, 100));
    EXPECT_FALSE(ink(268, 100));
}

TEST_F(WizardWindow, DragAndDropWithTheMouse)
{
    for (int i = 0; i < 3; ++i)
        list.append(picture(QStringLiteral("p%1.jpg").arg(i), {300, 200}, QColor::fromHsv(i * 100, 200, 200)));
    LayoutWizard& w = open();

    // Left of the paper: clamped to its edge; the fields show the place on the paper.
    drag(0, {7, 9}, {5, 40});
    EXPECT_EQ(w.slotBoxes[0]->pos(), QPoint(10, 40));
    EXPECT_EQ(fields(), (QStringList{"0", "30", "55", "36"}));
    // Pressing a box moves it to the end of the print order. With twenty slots counted from 0, the
    // last place is 19.
    EXPECT_EQ(w.printOrderLabels[0]->text(), QStringLiteral("19"));

    // On the right edge it stays; one pixel further it goes home at thumbnail size.
    drag(1, {1, 1}, {220, 60});
    EXPECT_EQ(w.slotBoxes[1]->pos(), QPoint(220, 60));
    // The box is widened first, from 55 to 105, so that the return home below shows that the size
    // is reset as well as the place.
    rightDrag(1, 10, 60);
    EXPECT_EQ(w.slotBoxes[1]->width(), 105);
    drag(1, {1, 1}, {221, 60});
    EXPECT_EQ(w.slotBoxes[1]->geometry(), QRect(380, 15, 55, 36));
    EXPECT_EQ(fields(), (QStringList{"370", "5", "55", "36"}));

    // A drop onto a frame or a button leaves the box where it was.
    drag(2, {5, 5}, w.helpFrame->geometry().center());
    EXPECT_EQ(w.slotBoxes[2]->pos(), homeOf(2));
    EXPECT_EQ(w.slotBoxes[2]->pos(), QPoint(440, 15));
    drag(2, {5, 5}, w.printButton->geometry().center());
    EXPECT_EQ(w.slotBoxes[2]->pos(), QPoint(440, 15));

    // A drop onto another picture counts as a drop on the sheet; the one pressed last lies on
    // top and prints last.
    drag(2, {1, 1}, {30, 60});
    EXPECT_EQ(w.slotBoxes[2]->pos(), QPoint(30, 60));
    // The point (35, 65) is inside both box 0, which covers 55 x 36 from (10, 40), and box 2 at
    // (30, 60), so childAt tells which one is on top.
    EXPECT_EQ(w.sheetArea->childAt(QPoint(35, 65)), w.slotBoxes[2]);
    // Press and release at the same point leave the box in place but still raise it and make it
    // last in the print order.
    QTest::mousePress(w.slotBoxes[0], Qt::LeftButton, {}, {3, 3});
    QTest::mouseRelease(w.slotBoxes[0], Qt::LeftButton, {}, {3, 3});
    EXPECT_EQ(w.slotBoxes[0]->pos(), QPoint(10, 40));
    EXPECT_EQ(w.sheetArea->childAt(QPoint(35, 65)), w.slotBoxes[0]);
    EXPECT_EQ(w.printOrderLabels[0]->text(), QStringLiteral("19"));
    EXPECT_EQ(w.printOrderLabels[2]->text(), QStringLiteral("18"));
    // Slot 1 went back to the strip and still keeps its rank: the order records when a box was
    // last pressed, not whether it lies on the paper.
    EXPECT_EQ(w.printOrderLabels[1]->text(), QStringLiteral("17"));
}

TEST_F(WizardWindow, RightDragResizesAndTheDecodeFollows)
{
    list.append(picture(QStringLiteral("a.jpg"), {600, 400}, Qt::blue));
    LayoutWizard& w = open();
    rightDrag(0, 10, 40);
    // The height is worked out from the picture itself, 85 * 400 / 600 = 56.67, cut to 56. Taken
    // from the thumbnail's 55 x 36 it would be 55, and the error would grow with every resize.
    EXPECT_EQ(w.slotBoxes[0]->size(), QSize(85, 56));
    EXPECT_EQ(fields(), (QStringList{"310", "5", "85", "56"}));
    // The box has its new size at once, but the image decoded for that size arrives later, so it
    // can be checked only after this wait.
    ASSERT_TRUE(settled());
    EXPECT_EQ(w.slotBoxes[0]->image().size(), QSize(85, 56));
    EXPECT_GT(w.slotBoxes[0]->image().pixelColor(84, 55).blue(), 240);
    rightDrag(0, 80, -400);
    // The drag asks for 85 - 480, far below zero. The width stops at 10, and the height follows as
    // 10 * 400 / 600 = 6.67, cut to 6.
    EXPECT_EQ(w.slotBoxes[0]->size(), QSize(10, 6));
    // A resize never touches the print order.
    EXPECT_EQ(w.printOrderLabels[0]->text(), QStringLiteral("0"));
}

TEST_F(WizardWindow, TypedPlacement)
{
    list.append(picture(QStringLiteral("a.jpg"), {300, 200}, Qt::red));
    LayoutWizard& w = open();
    // Pressing a box makes it the one the fields act on; released at the same point, it does not
    // move.
    QTest::mousePress(w.slotBoxes[0], Qt::LeftButton, {}, {1, 1});
    QTest::mouseRelease(w.slotBoxes[0], Qt::LeftButton, {}, {1, 1});
    auto type = [&](const QString& l, const QString& t, const QString& wd) {
        w.fieldEdits[0]->setText(l);
        w.fieldEdits[1]->setText(t);
        w.fieldEdits[2]->setText(wd);
        QTest::mouseClick(w.applyFieldsButton, Qt::LeftButton);
    };
    type(QStringLiteral("50"), QStringLiteral("20"), QStringLiteral("100"));
    // Typed places count from the paper's corner, so 50 and 20 become (60, 30) on the sheet. The
    // height is 100 * 200 / 300 = 66.67, cut to 66.
    EXPECT_EQ(w.slotBoxes[0]->geometry(), QRect(60, 30, 100, 66));
    EXPECT_EQ(fields(), (QStringList{"50", "20", "100", "66"}));
    type(QStringLiteral("300"), QStringLiteral("20"), QStringLiteral("30"));
    // A left of 300 is past the A4 width of 210, and the whole entry is refused: the valid width
    // of 30 is not applied either.
    EXPECT_EQ(w.slotBoxes[0]->geometry(), QRect(60, 30, 100, 66));
    type(QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("wide"));
    // Text that is no number in the width field keeps the old width, while the valid left and top
    // are still applied.
    EXPECT_EQ(w.slotBoxes[0]->geometry(), QRect(15, 16, 100, 66));
    // Return in a field works like the button.
    w.fieldEdits[2]->setText(QStringLiteral("40"));
    QTest::keyClick(w.fieldEdits[2], Qt::Key_Return);
    EXPECT_EQ(w.slotBoxes[0]->geometry(), QRect(15, 16, 40, 26));
    EXPECT_TRUE(settled());
}

TEST_F(WizardWindow, PicturesSentWhileOpenAppearInTheStrip)
{
    list.append(picture(QStringLiteral("a.jpg"), {300, 200}, Qt::red));
    LayoutWizard& w = open();
    // The fields belong to slot 0 before the next picture is sent, so the check below shows that
    // an arriving picture takes them over.
    QTest::mousePress(w.slotBoxes[0], Qt::LeftButton, {}, {1, 1});
    QTest::mouseRelease(w.slotBoxes[0], Qt::LeftButton, {}, {1, 1});
    list.append(picture(QStringLiteral("b.jpg"), {200, 300}, Qt::green));
    ASSERT_TRUE(testsupport::waitUntil([&] { return w.sheet().usable(1); }));
    EXPECT_EQ(w.slotBoxes[1]->geometry(), QRect(380, 15, 36, 55));
    EXPECT_EQ(fields(), (QStringList{"370", "5", "36", "55"}));
    // Two sent between two looks both arrive.
    list.append(picture(QStringLiteral("c.jpg"), {100, 100}, Qt::blue));
    list.append(picture(QStringLiteral("d.jpg"), {100, 100}, Qt::yellow));
    // Both are awaited together. If the wizard took just one new entry each time it looked at the
    // list, or only the newest, a slot could be missed.
    ASSERT_TRUE(testsupport::waitUntil([&] { return w.sheet().usable(2) && w.sheet().usable(3); }));
    EXPECT_EQ(w.slotBoxes[3]->geometry(), QRect(500, 15, 55, 55));
    EXPECT_EQ(fields(), (QStringList{"490", "5", "55", "55"}));
    EXPECT_EQ(w.sheet().LoadedCount, 4);
}

TEST_F(WizardWindow, HelpPagesWrapBothWays)
{
    list.append(picture(QStringLiteral("a.jpg"), {30, 20}, Qt::red));
    LayoutWizard& w = open();
    EXPECT_EQ(w.helpLabel->text(), wizard::texts::helpText(0));
    // Going back from the first page wraps to the eighth, and going forward from there returns to
    // the first.
    QTest::mouseClick(w.previousHelpButton, Qt::LeftButton);
    EXPECT_EQ(w.helpPageLabel->text(), QStringLiteral("8/8"));
    EXPECT_TRUE(w.helpLabel->text().endsWith(QStringLiteral("　　　　　ちゃお！")));
    QTest::mouseClick(w.nextHelpButton, Qt::LeftButton);
    EXPECT_EQ(w.helpPageLabel->text(), QStringLiteral("1/8"));
    QTest::mouseClick(w.nextHelpButton, Qt::LeftButton);
    EXPECT_EQ(w.helpPageLabel->text(), QStringLiteral("2/8"));
    EXPECT_EQ(w.helpLabel->text(), wizard::texts::helpText(1));
    // Reopened, the wizard starts on the first page again.
    w.load();
    EXPECT_EQ(w.helpPageLabel->text(), QStringLiteral("1/8"));
    // helpPage() counts from 0, while the label counts from 1.
    EXPECT_EQ(w.helpPage(), 0);
}

// Adds two overlapping pictures placed on A4 portrait. They are BMPs, so the exported pixels can
// be compared with the exact colours.
class WizardExport : public WizardWindow {
protected:
    // The order of the drags matters: the second box is pressed last and therefore covers the
    // first where they overlap. Pressing a box again in a test changes that.
    LayoutWizard& placed()
    {
        list.append(picture(QStringLiteral("red.bmp"), {300, 200}, Qt::red));
        list.append(picture(QStringLiteral("blue.bmp"), {300, 200}, Qt::blue));
        LayoutWizard& w = open();
        drag(0, {1, 1}, {15, 20});    // 5 mm and 10 mm into the paper
        drag(1, {1, 1}, {40, 30});    // overlapping, pressed last: on top
        return w;
    }
    // Only names the subfolder; a test that saves there has to create it first.
    QString target() const { return dir.filePath(QStringLiteral("out")); }
};

TEST_F(WizardExport, WritesA24BitBmpOfThePaperAtScreenResolution)
{
    // A folder beside the pictures' own, so that the first save is one that must not disturb the
    // main window.
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    LayoutWizard& w = placed();
    fileDialogs.expectSavePath(target() + QStringLiteral("/sheet"));
    QTest::mouseClick(w.bmpButton, Qt::LeftButton);

    ASSERT_EQ(fileDialogs.requests().size(), 1u);
    const platform::SaveRequest& r = fileDialogs.requests()[0];
    EXPECT_EQ(r.title, QStringLiteral("画像プレビューをBMP保存します。"));
    EXPECT_EQ(r.filterName, QStringLiteral("画像ファイル(BMP)"));
    EXPECT_EQ(r.filterPatterns, QStringLiteral("*.bmp"));
    EXPECT_EQ(r.defaultExtension, QStringLiteral("bmp"));
    EXPECT_EQ(r.initialFolder, dir.path());
    EXPECT_TRUE(r.flags & platform::OFN_OVERWRITEPROMPT);

    const QString path = target() + QStringLiteral("/sheet.bmp");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The BMP file header takes 14 bytes and the info header 40. The bit depth starts at byte 28,
    // low byte first, and 24 fits into that one byte.
    const QByteArray header = file.read(54);
    EXPECT_EQ(header.left(2), QByteArray("BM"));
    EXPECT_EQ(quint8(header[28]), 24);  // bits per pixel
    file.close();
    const QImage bmp(path);
    const double dpi = w.screenDpi();
    // Millimetres become pixels by mm * dpi / 25.4, cut to whole pixels. At 96 dpi, A4 would give
    // 793.7 and 1122.5, so 793 x 1122.
    EXPECT_EQ(bmp.size(), QSize(int(210 * dpi / 25.4), int(297 * dpi / 25.4)));
    auto px = [&](double mm) { return int(mm * dpi / 25.4); };
    // The red picture starts 5 mm and 10 mm into the paper, so this point is 1 mm inside its
    // corner, clear of the blue one that starts at 30 and 20.
    EXPECT_EQ(bmp.pixelColor(px(6), px(11)), QColor(Qt::red));
    EXPECT_EQ(bmp.pixelColor(px(40), px(30)), QColor(Qt::blue));  // the later one over the earlier
    EXPECT_EQ(bmp.pixelColor(px(2), px(2)), QColor(Qt::white));
    EXPECT_EQ(w.printOrderList->count(), 20);
    // The list keeps all twenty slots in print order, the last printed at the end: here the blue
    // picture, pressed last.
    EXPECT_EQ(w.printOrderList->item(19)->text(), list.entries()[1]);
    // Saved elsewhere than the album's folder: both windows stay as they are.
    EXPECT_FALSE(w.isMinimized());
    EXPECT_EQ(renders, 0);

    // Saved into the album's folder: the wizard gets out of the way and the page is redrawn.
    fileDialogs.expectSavePath(dir.filePath(QStringLiteral("here.bmp")));
    QTest::mouseClick(w.bmpButton, Qt::LeftButton);
    EXPECT_TRUE(QImageReader(dir.filePath(QStringLiteral("here.bmp"))).canRead());
    // Only this second save lands in the album's folder, so exactly one redraw has been asked for
    // in the whole test.
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(w.isMinimized());
}

TEST_F(WizardExport, RefusesANameThatIsNotBmpAndWritesNothing)
{
    LayoutWizard& w = placed();
    fileDialogs.expectSavePath(dir.filePath(QStringLiteral("sheet.png")));
    dialogs.expectMessage(Answer::Ok, QStringLiteral("BMPにて保存してください"));
    QTest::mouseClick(w.bmpButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].request.title, QStringLiteral("エラー"));
    EXPECT_EQ(dialogs.messages()[0].request.icon, platform::Icon::Exclamation);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("sheet.png"))));
    // A name that already has another extension is refused as it stands; .bmp is not added to it
    // to make it acceptable.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("sheet.png.bmp"))));
    // A cancelled dialog writes nothing either.
    fileDialogs.expectSave(platform::SaveResult{});
    QTest::mouseClick(w.bmpButton, Qt::LeftButton);
    // Just the two source pictures remain. Hidden files are counted too, so a temporary file left
    // behind would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A sheet whose placed picture was deleted is refused as the print and the PDF refuse it,
// naming the picture, before the save dialog; no blank sheet is written.
TEST_F(WizardExport, APlacedPictureGoneFromDiskIsToldAndNothingIsWritten)
{
    list.append(picture(QStringLiteral("only.bmp"), {300, 200}, Qt::red));
    LayoutWizard& w = open();
    // The picture has to be on the paper for this check, since pictures in the strip are not part
    // of the sheet.
    drag(0, {1, 1}, {15, 20});
    // The box still holds the decoded image, so the refusal has to come from looking at the file
    // on disk.
    ASSERT_TRUE(QFile::remove(list.entries()[0]));
    dialogs.expectMessage(Answer::Ok);
    QTest::mouseClick(w.bmpButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].request.text.contains(list.entries()[0]));
    EXPECT_TRUE(fileDialogs.requests().empty());
    // The deleted picture was the only BMP in the folder, so an empty listing means that no sheet
    // was written.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.bmp")}, QDir::Files), QStringList());
}

// The real file system with every step of one kind failing as on a full disk.
class FullDisk final : public platform::FileSystem {
public:
    explicit FullDisk(Step failing) : failing_(failing) {}

protected:
    // Called ahead of each step: 0 lets the real operation go on, an errno value makes the step
    // fail with that error.
    int before(Step step, const platform::FsPath&) override { return step == failing_ ? ENOSPC : 0; }

private:
    Step failing_;
};

TEST_F(WizardExport, AFailedWriteLeavesTheEarlierSheetIntact)
{
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    const QString path = target() + QStringLiteral("/sheet.bmp");
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier sheet");
    }
    LayoutWizard& w = placed();
    using Step = platform::FileSystem::Step;
    // Each round breaks the save at a different step, from creating the new file to renaming it
    // over the old one. The earlier sheet must survive all four, so it may be replaced only by the
    // final rename.
    for (Step step : {Step::CreateExclusive, Step::Write, Step::Sync, Step::Rename}) {
        FullDisk full(step);
        // The wizard is given the address only, so the object must outlive the click below; each
        // round sets its own before saving.
        w.setFileSystem(&full);
        fileDialogs.expectSavePath(path);
        dialogs.expectMessage(Answer::Ok);
        QTest::mouseClick(w.bmpButton, Qt::LeftButton);
        ASSERT_FALSE(dialogs.messages().empty());
        EXPECT_TRUE(dialogs.messages().back().request.text.startsWith(QStringLiteral("「") + path))
            << int(step);
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), QByteArray("earlier sheet")) << int(step);
        // Nothing of the failed attempt is left beside it.
        EXPECT_EQ(QDir(target()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("sheet.bmp")})
            << int(step);
    }
}

TEST_F(WizardWindow, ScreenshotWithThreePlacedPictures)
{
    list.append(picture(QStringLiteral("a.jpg"), {400, 300}, QColor(200, 60, 60)));
    list.append(picture(QStringLiteral("b.jpg"), {300, 400}, QColor(60, 160, 60)));
    list.append(picture(QStringLiteral("c.jpg"), {500, 250}, QColor(60, 80, 200)));
    list.append(picture(QStringLiteral("d.jpg"), {300, 300}, QColor(220, 200, 60)));
    LayoutWizard& w = open();
    drag(0, {1, 1}, {20, 20});
    // Widens the box from 55 to 115. The fourth picture is left in the strip so that the
    // screenshot shows both kinds.
    rightDrag(0, 0, 60);
    drag(1, {1, 1}, {140, 40});
    drag(2, {1, 1}, {40, 150});
    rightDrag(2, 0, 80);
    ASSERT_TRUE(settled());
    testsupport::saveScreenshot(&w, QStringLiteral("wizard"));
}

// Printing and the PDF export: a black picture of 550 x 400 pixels (a 55 x 40 box) at sheet
// (15, 20), a light grey one over it at (40, 30) pressed last, a third left in the strip and a
// fourth with its corner on the paper's right edge.
class WizardPrint : public WizardWindow {
protected:
    // The grey picture is dragged last so that it lies over the black one. Tests find the black
    // picture at index 0 of the list and the grey one at index 1.
    LayoutWizard& laidOut()
    {
        list.append(picture(QStringLiteral("black.bmp"), {550, 400}, Qt::black));
        list.append(picture(QStringLiteral("grey.bmp"), {300, 200}, QColor(170, 170, 170)));
        list.append(picture(QStringLiteral("strip.bmp"), {30, 20}, Qt::red));
        list.append(picture(QStringLiteral("edge.bmp"), {30, 20}, Qt::blue));
        LayoutWizard& w = open();
        drag(0, {1, 1}, {15, 20});
        // x = 220 still counts as a drop on the sheet, but it is 210 from the paper's corner, just
        // where A4 portrait ends, so nothing of this picture is on the paper.
        drag(3, {1, 1}, {220, 200});
        drag(1, {1, 1}, {40, 30});
        return w;
    }
    // Keeps the order of the print calls, so comparing the result also checks which picture is
    // printed over which.
    static std::vector<QRectF> pictureRects(const platform::fake::RecordedDocument& doc)
    {
        std::vector<QRectF> rects;
        for (const auto& call : doc.callsOf(platform::fake::PrintCall::Kind::Picture))
            rects.push_back(call.rect);
        return rects;
    }
};

TEST_F(WizardPrint, PlacedPicturesGoToThePrinterInPrintOrderAtFullResolution)
{
    LayoutWizard& w = laidOut();
    QTest::mouseClick(w.printButton, Qt::LeftButton);
    ASSERT_EQ(printing.documents.size(), 1u);
    const platform::fake::RecordedDocument& doc = printing.last();
    EXPECT_EQ(doc.request.paper, platform::PaperSize::A4);
    EXPECT_EQ(doc.request.orientation, platform::Orientation::Portrait);
    EXPECT_TRUE(doc.ended);

    // The preamble: the mincho font in dark blue opens the page with a space, then the text
    // position goes to the corner and the gothic font is set.
    using Kind = platform::fake::PrintCall::Kind;
    // The calls are indexed below, so a shorter recording has to stop the test here.
    ASSERT_GE(doc.calls.size(), 4u);
    EXPECT_EQ(doc.calls[0].kind, Kind::Font);
    EXPECT_EQ(doc.calls[0].text, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(doc.calls[0].size, 10);
    EXPECT_EQ(doc.calls[1].kind, Kind::ForeColor);
    EXPECT_EQ(doc.calls[1].colour, QColor(0, 0, 128));
    EXPECT_EQ(doc.calls[2].kind, Kind::Text);
    EXPECT_EQ(doc.calls[2].text, QStringLiteral(" "));
    EXPECT_EQ(doc.calls[3].kind, Kind::Font);
    EXPECT_EQ(doc.calls[3].text, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(doc.calls[3].size, 9);

    const auto pictures = doc.callsOf(Kind::Picture);
    ASSERT_EQ(pictures.size(), 2u);  // neither the strip nor the paper's edge is printed
    // Sheet (15, 20) less the paper's corner (10, 10) gives (5, 10), and the box is 55 x 40
    // because 400 * 55 / 550 = 40. The picture itself is handed over with all its 550 x 400
    // pixels, not at box size.
    EXPECT_EQ(pictures[0].rect, QRectF(5, 10, 55, 40));
    EXPECT_EQ(pictures[0].pictureSize, QSize(550, 400));
    EXPECT_EQ(pictures[1].rect, QRectF(30, 20, 55, 36));
    EXPECT_EQ(pictures[1].pictureSize, QSize(300, 200));

    // Pressing the black one brings it on top: it prints last.
    QTest::mousePress(w.slotBoxes[0], Qt::LeftButton, {}, {2, 2});
    QTest::mouseRelease(w.slotBoxes[0], Qt::LeftButton, {}, {2, 2});
    QTest::mouseClick(w.printButton, Qt::LeftButton);
    // The places are unchanged; only the order of the two calls is reversed.
    EXPECT_EQ(pictureRects(printing.last()), (std::vector<QRectF>{{30, 20, 55, 36}, {5, 10, 55, 40}}));
}

TEST_F(WizardPrint, PaperAndOrientationOfTheJob)
{
    struct Case {
        int option;
        bool portrait;
        platform::PaperSize paper;
        platform::Orientation orientation;
    } cases[] = {
        {0, false, platform::PaperSize::A4, platform::Orientation::Landscape},
        {1, true, platform::PaperSize::B5, platform::Orientation::Portrait},
        {1, false, platform::PaperSize::B5, platform::Orientation::Landscape},
        {2, false, platform::PaperSize::Postcard, platform::Orientation::Portrait},  // never landscape
        {2, true, platform::PaperSize::Postcard, platform::Orientation::Portrait},
    };
    LayoutWizard& w = laidOut();
    // The pictures are not laid out again for each paper, so only the paper and orientation of the
    // request are compared here.
    for (const Case& c : cases) {
        w.portraitCheck->setChecked(c.portrait);
        w.paperOptions[std::size_t(c.option)]->click();
        QTest::mouseClick(w.printButton, Qt::LeftButton);
        EXPECT_EQ(printing.last().request.paper, c.paper) << c.option << c.portrait;
        EXPECT_EQ(printing.last().request.orientation, c.orientation) << c.option << c.portrait;
    }
}

TEST_F(WizardPrint, APictureGoneFromDiskIsToldBeforeAnyPaperIsUsed)
{
    LayoutWizard& w = laidOut();
    // The grey picture is deleted while the black one is still there: one missing picture stops
    // the whole job, and no document is begun.
    ASSERT_TRUE(QFile::remove(list.entries()[1]));
    dialogs.expectMessage(Answer::Ok);
    QTest::mouseClick(w.printButton, Qt::LeftButton);
    EXPECT_TRUE(printing.documents.empty());
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].request.text.contains(list.entries()[1]));
}

TEST_F(WizardPrint, PdfExportPlacesThePicturesOnTheTruePaper)
{
    LayoutWizard& w = laidOut();
    fileDialogs.expectSavePath(dir.filePath(QStringLiteral("sheet")));
    QTest::mouseClick(w.pdfButton, Qt::LeftButton);
    ASSERT_EQ(fileDialogs.requests().size(), 1u);
    EXPECT_EQ(fileDialogs.requests()[0].title, QStringLiteral("画像プレビューをPDF保存します。"));
    EXPECT_EQ(fileDialogs.requests()[0].defaultExtension, QStringLiteral("pdf"));
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    // The PDF export writes its file without starting a job on the print system.
    EXPECT_TRUE(printing.documents.empty());
    const QSizeF media = testsupport::pdfPageSizeMm(pdf);
    EXPECT_NEAR(media.width(), 210, 0.5);
    EXPECT_NEAR(media.height(), 297, 0.5);
    const QImage page = testsupport::renderPdfPage(pdf);
    const std::optional<QRectF> black = testsupport::darkBoxMm(page);
    ASSERT_TRUE(black);
    // The grey picture hides part of the black one, yet the dark area keeps its full extent: the
    // strip above y = 20 shows the whole width, and the strip left of x = 30 the whole height.
    EXPECT_NEAR(black->left(), 5, 0.1);
    EXPECT_NEAR(black->top(), 10, 0.1);
    EXPECT_NEAR(black->width(), 55, 0.1);
    EXPECT_NEAR(black->height(), 40, 0.1);
    // The grey one, pressed last, lies over the black one.
    EXPECT_GT(qGray(page.pixel(450, 350)), 128);
    // Nothing of the temporary file is left.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden), QStringList());

    // A failed write leaves the earlier PDF as it was and nothing beside it.
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    // The same QFile is opened again in every round below, and opening a QFile that is already
    // open fails, so each read ends with a close.
    earlier.close();
    using Step = platform::FileSystem::Step;
    for (Step step : {Step::CreateExclusive, Step::Sync, Step::Rename}) {
        FullDisk full(step);
        w.setFileSystem(&full);
        fileDialogs.expectSavePath(pdf);
        dialogs.expectMessage(Answer::Ok);
        QTest::mouseClick(w.pdfButton, Qt::LeftButton);
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), before) << int(step);
        earlier.close();
        // The temporary names begin with a dot, so they are listed only with the Hidden filter.
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden), QStringList())
            << int(step);
    }

    // A name that is not a PDF is refused.
    fileDialogs.expectSavePath(dir.filePath(QStringLiteral("sheet.png")));
    dialogs.expectMessage(Answer::Ok, QStringLiteral("PDFにて保存してください"));
    QTest::mouseClick(w.pdfButton, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("sheet.png"))));
}

// Through the real print system: the project's own CUPS server and its cups-pdf queue.
class WizardCupsPrint : public WizardPrint {
protected:
    // The base class sets up the services first, then the recording printer is replaced by the
    // real print system. This has to happen before a test opens the wizard, which is given the
    // services at construction.
    void SetUp() override
    {
        WizardPrint::SetUp();
        ASSERT_TRUE(settings.isValid());
        // The settings file lies in a folder of this test's own, so a correction stored by one
        // test cannot reach another.
        system = std::make_unique<platform::CupsPrintSystem>(settings.filePath(QStringLiteral("settings.ini")));
        services.printing = system.get();
    }
    QString printAndFetch(LayoutWizard& w)
    {
        // A fresh random title for each job lets takePdf pick out this job's file, even when a
        // test prints twice or other jobs are in the queue.
        const QString mark = QStringLiteral("w") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        w.printJobTitle = mark;
        testsupport::TestPrintQueue queue;
        QTest::mouseClick(w.printButton, Qt::LeftButton);
        return queue.takePdf(mark);
    }
    static void expectBox(const QImage& page, const QRectF& expected)
    {
        const std::optional<QRectF> box = testsupport::darkBoxMm(page);
        // A failed ASSERT leaves only this helper, not the test that called it; here it keeps the
        // empty box from being read.
        ASSERT_TRUE(box) << "nothing dark on the page";
        EXPECT_NEAR(box->left(), expected.left(), 0.1);
        EXPECT_NEAR(box->top(), expected.top(), 0.1);
        EXPECT_NEAR(box->width(), expected.width(), 0.1);
        EXPECT_NEAR(box->height(), expected.height(), 0.1);
    }
    QTemporaryDir settings;
    // Owned here, while services.printing is only a raw pointer to it. Being declared after
    // settings, it is destroyed before the folder that holds its file.
    std::unique_ptr<platform::CupsPrintSystem> system;
};

TEST_F(WizardCupsPrint, TheSheetComesOutAtTheTypedMillimetres)
{
    KESTROV_REQUIRE_CUPS();
    LayoutWizard& w = laidOut();
    const QString pdf = printAndFetch(w);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";
    const QSizeF media = testsupport::pdfPageSizeMm(pdf);
    EXPECT_NEAR(media.width(), 210, 1.0);
    EXPECT_NEAR(media.height(), 297, 1.0);
    // The queue's printable area starts at the paper's corner.
    const QImage page = testsupport::renderPdfPage(pdf);
    expectBox(page, QRectF(5, 10, 55, 40));
    EXPECT_GT(qGray(page.pixel(450, 350)), 128);  // the grey one on top
    // A point that only the black picture covers, so that the overlap is told apart from a page
    // that is light all over.
    EXPECT_LT(qGray(page.pixel(100, 150)), 64);
}

TEST_F(WizardCupsPrint, ThePostcardPrintsPortraitOnTheCard)
{
    KESTROV_REQUIRE_CUPS();
    list.append(picture(QStringLiteral("black.bmp"), {550, 400}, Qt::black));
    LayoutWizard& w = open();
    // Landscape is asked for and must have no effect: the page measured below is upright.
    w.portraitCheck->setChecked(false);
    w.paperOptions[2]->click();
    drag(0, {1, 1}, {15, 20});
    const QString pdf = printAndFetch(w);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";
    const QSizeF media = testsupport::pdfPageSizeMm(pdf);
    // The card in the PDF is 100 x 148 mm, although the sheet on the screen draws it as 97 x 145.
    // The picture still comes out at its typed millimetres and is not stretched by that
    // difference.
    EXPECT_NEAR(media.width(), 100, 1.0);
    EXPECT_NEAR(media.height(), 148, 1.0);
    expectBox(testsupport::renderPdfPage(pdf), QRectF(5, 10, 55, 40));
}

// The correction measured on the portrait calibration sheet moves a landscape sheet along the
// paper's own axes, on which the sheet lies turned.
TEST_F(WizardCupsPrint, ALandscapeSheetIsCorrectedAlongThePapersAxes)
{
    KESTROV_REQUIRE_CUPS();
    list.append(picture(QStringLiteral("black.bmp"), {550, 400}, Qt::black));
    LayoutWizard& w = open();
    w.portraitCheck->setChecked(false);
    w.paperOptions[1]->click();  // B5 landscape
    drag(0, {1, 1}, {15, 20});
    // Printed without a correction first: the expected box is computed from this measured one, so
    // the test need not know how the landscape sheet is turned on the paper.
    const QString plain = printAndFetch(w);
    ASSERT_FALSE(plain.isEmpty()) << "no PDF from the queue";
    const std::optional<QRectF> before = testsupport::darkBoxMm(testsupport::renderPdfPage(plain));
    ASSERT_TRUE(before);

    const platform::PrintCorrection correction{-4.0, 1.0, 1.02, 0.97};
    // Set on the print system while the wizard stays open; the layout is untouched, so the
    // correction is the one thing that differs between the two prints.
    system->setCorrection(testsupport::TestPrintQueue::queueName(), correction);
    const QString corrected = printAndFetch(w);
    ASSERT_FALSE(corrected.isEmpty()) << "no PDF from the queue";
    // The renderer smooths a scaled picture's edge pixels: a quarter millimetre is allowed.
    testsupport::expectBoxNear(testsupport::darkBoxMm(testsupport::renderPdfPage(corrected)),
                               correction.map(*before), 0.25);
}

} // namespace
