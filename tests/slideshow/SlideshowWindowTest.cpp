// The slideshow window on real picture files in a temporary folder.

#include "browse/FileList.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "resources/Faces.h"
#include "resources/FrameBox.h"
#include "resources/FrameFit.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "slideshow/Slideshow.h"
#include "slideshow/WrappingCheckBox.h"
#include "state/SharedState.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWaitCondition>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// Accepts a difference of up to 11 in each channel, because saving as JPEG can shift a flat colour
// a little. Against red (255, 0, 0) a pixel of (250, 4, 3) passes and (243, 0, 0) does not.
bool near(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) < 12 && std::abs(qGreen(pixel) - colour.green()) < 12
        && std::abs(qBlue(pixel) - colour.blue()) < 12;
}

// Encodes into memory instead of a file, so that a test can cut or extend the bytes before writing
// them with writeBytes().
QByteArray jpegBytes(const QImage& image, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter w(&buffer, "jpeg");
    w.setProgressiveScanWrite(progressive);
    w.write(image);
    return bytes;
}

// A progressive JPEG whose last scan repeats until it has thousands of scans.
QByteArray progressiveBomb()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QByteArray p = jpegBytes(image, true);
    // Searching from the end finds the start of the last scan and then the end-of-image marker.
    // JPEG writes a 0xFF inside scan data as FF 00, so neither pair can turn up in the middle of
    // the scan, and the bytes from sos to eoi are one whole scan that can be repeated.
    const qsizetype sos = p.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype eoi = p.lastIndexOf(QByteArray("\xFF\xD9", 2));
    const QByteArray scan = p.mid(sos, eoi - sos);
    // Cut just before the end marker, so the original last scan is still in place and 5000 copies
    // follow it. The marker goes back on at the end, which keeps the stream formally complete.
    QByteArray out = p.left(eoi);
    for (int i = 0; i < 5000; ++i)
        out += scan;
    return out + QByteArray("\xFF\xD9", 2);
}

// Holds the decodes of one file until it is opened.
struct Gate {
    // Guards open and waiting: the loader's threads come through pass() while the test thread
    // calls the other methods.
    QMutex mutex;
    QWaitCondition opened;
    bool open = false;
    // Counts arrivals and is not lowered when a decode gets through. After one held read, a
    // release and a close, the next held read therefore brings it to 2.
    int waiting = 0;
    void pass()
    {
        QMutexLocker lock(&mutex);
        ++waiting;
        // The condition is tested again after each wake. That covers spurious wakes, and also a
        // close() that gets the mutex before a woken thread does: that thread goes back to
        // waiting.
        while (!open)
            opened.wait(&mutex);
    }
    int waitingCount()
    {
        QMutexLocker lock(&mutex);
        return waiting;
    }
    void release()
    {
        QMutexLocker lock(&mutex);
        open = true;
        opened.wakeAll();
    }
    // Holds the decodes that arrive from now on; one that has already returned from pass() is not
    // affected.
    void close()
    {
        QMutexLocker lock(&mutex);
        open = false;
    }
};

class SlideshowWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The window takes its size from this mode, so the positions and sizes expected in the
        // tests follow from 1024 x 768. Changing it means working them all out again.
        display.currentMode = {24, 1024, 768, 60};
        services.display = &display;
        fileList.setPath(dir.path());
        fileList.setPattern(QStringLiteral("*.jpg;*.bmp;*.gif"));
    }
    void TearDown() override
    {
        // A test that ends early on a failed ASSERT can leave a decode blocked in pass(). The gate
        // opens before the window is deleted, so no thread is left waiting on a fixture member
        // that is about to be destroyed. If the window has already closed itself, the pointer is
        // null and the delete does nothing.
        gate.release();
        delete slideshowWindow.data();
    }
    // The format argument decides the encoding, not the suffix in the name, so a .bmp file needs
    // "BMP" passed as well. A failed ASSERT in here ends this helper but not the test that called
    // it.
    void write(const QString& name, QSize size, const QColor& colour, const char* format = "JPG")
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(dir.filePath(name), format));
    }
    void writeBytes(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Opens the slideshow on the folder; decode replaces the album's decoder when given, and
    // firstLook is what it shows of a picture still being read.
    Slideshow& open(slideshow::Decoder decode = {}, picture::FirstLook firstLook = {})
    {
        // The folder is listed at this point, so a test has to write its files before it calls
        // open().
        fileList.refresh();
        Slideshow::MainWindowLink link{&fileList, faces::storedPicture(1), QCursor(QPixmap::fromImage(faces::cursorImage(1))),
                                       std::move(firstLook)};
        // The order matters: the decoder is replaced after construction but before load(), so that
        // the first picture is already read through the test's decoder.
        slideshowWindow = new Slideshow(state, services, link);
        if (decode)
            slideshowWindow->loader().setDecoder(std::move(decode));
        slideshowWindow->load();
        slideshowWindow->show();
        return *slideshowWindow;
    }
    // Waits until the entry's picture is on display and nothing is being read for it.
    bool drawn(int index)
    {
        // The index alone is not enough, because it can already match while a read for the display
        // is still under way, for instance when the show steps away from an entry and straight
        // back.
        return testsupport::waitUntil(
            [&] { return slideshowWindow->drawnIndex() == index && !slideshowWindow->loader().waitingForShown(); });
    }
    bool readAheadDone()
    {
        return testsupport::waitUntil([&] { return slideshowWindow->loader().prefetchReady(); });
    }
    QRgb centreOfPicture() const
    {
        // Looks at the image the surface holds, not at the screen. The test pictures are one flat
        // colour, so a single pixel away from the edges identifies the picture.
        const QImage& img = slideshowWindow->pictureSurface->image();
        return img.pixel(img.width() / 2, img.height() / 2);
    }

    QTemporaryDir dir;
    SharedState state;
    FileList fileList;
    platform::fake::FakeDisplaySettings display;
    platform::Services services;
    QPointer<Slideshow> slideshowWindow;
    Gate gate;
};

TEST_F(SlideshowWindowTest, OpensOnTheFirstPictureWithTheColumnLaidOut)
{
    write(QStringLiteral("a.jpg"), {300, 200}, Qt::red);
    write(QStringLiteral("b.bmp"), {80, 60}, Qt::blue, "BMP");
    write(QStringLiteral("c.jpg"), {50, 100}, Qt::yellow);
    Slideshow& s = open();
    ASSERT_TRUE(drawn(0));
    EXPECT_EQ(state.currentFolder, dir.path());
    EXPECT_EQ(s.pos(), QPoint(0, 0));
    EXPECT_EQ(s.size(), QSize(1024, 768));
    // The column takes 100 of the 1024 pixels, which leaves 924. At that width a 3:2 picture is
    // 924 * 2 / 3 = 616 high, and (768 - 616) / 2 = 76 centres it vertically.
    EXPECT_EQ(s.displayArea->geometry(), QRect(0, 0, 924, 768));
    // 300 x 200 enlarged to the area's width.
    EXPECT_EQ(s.pictureSurface->geometry(), QRect(0, 76, 924, 616));
    EXPECT_TRUE(near(centreOfPicture(), Qt::red));
    EXPECT_EQ(s.windowTitle(), QStringLiteral("スライドショー   a.jpg"));
    EXPECT_EQ(s.positionLabel->text(), QStringLiteral("1 / 3"));
    EXPECT_EQ(s.intervalLabel->text(), QStringLiteral("+1000ms"));
    EXPECT_EQ(s.intervalFrame->caption(), QStringLiteral("インターバル"));
    EXPECT_EQ(s.naturalSizeCheck->text(), QStringLiteral("画像サイズが画面より小さい時は原寸表示"));
    EXPECT_FALSE(s.naturalSizeCheck->isChecked());
    EXPECT_EQ(s.clockEdit->text(), slideshow::clockText(QTime::currentTime()));
    ASSERT_EQ(s.fileNameList->count(), 3);
    EXPECT_EQ(s.fileNameList->item(1)->text(), QStringLiteral("b.bmp"));
    // indexToShow runs one entry ahead of indexShown and wraps: with three files it is 1 while
    // entry 0 is shown, and 0 while entry 2 is shown.
    EXPECT_EQ(s.indexShown, 0);
    EXPECT_EQ(s.indexToShow, 1);
    // The column: 90 pixels from the right edge, next 41 pixels right of previous, the clock
    // 30 pixels above the bottom.
    for (QWidget* w : std::initializer_list<QWidget*>{s.stopButton, s.startButton, s.previousButton, s.fileNameList, s.intervalFrame,
                                                      s.positionLabel, s.clockEdit, s.naturalSizeCheck})
        EXPECT_EQ(w->x(), 934) << w->objectName().toStdString();
    EXPECT_EQ(s.nextButton->x(), 975);
    EXPECT_EQ(s.clockEdit->y(), 738);
    EXPECT_EQ(s.startButton->faceImage().size(), QSize(80, 20));
    EXPECT_EQ(s.previousButton->faceImage().size(), QSize(40, 20));
    EXPECT_FALSE(s.stopButton->isEnabled());
    EXPECT_TRUE(s.startButton->isEnabled() && s.previousButton->isEnabled() && s.nextButton->isEnabled());
    // The show opens stopped, with its interval already set to the value on the label, while the
    // clock runs from the start.
    EXPECT_FALSE(s.advanceTimer->isActive());
    EXPECT_EQ(s.advanceTimer->interval(), 1000);
    EXPECT_TRUE(s.clockTimer->isActive());
    EXPECT_EQ(s.pictureSurface->cursor().shape(), Qt::BitmapCursor);
    testsupport::saveScreenshot(&s, QStringLiteral("slideshow"));
}

TEST_F(SlideshowWindowTest, ShrinksToFitTheFrameTheWindowManagerAdds)
{
    write(QStringLiteral("a.jpg"), {300, 200}, Qt::red);
    Slideshow& s = open();
    ASSERT_TRUE(drawn(0));
    // The window has no accessor in use here for its FrameFit, so it is found by type among the
    // window's children.
    FrameFit* fit = s.findChild<FrameFit*>();
    ASSERT_NE(fit, nullptr);
    // The window manager frames the window and moves it into its frame.
    fit->setFrameMarginsSource([] { return QMargins(3, 24, 3, 3); });
    // Sending the move event by hand, with the fixed margins set above, gives the same result
    // whether or not a window manager is running.
    QMoveEvent moved(QPoint(3, 24), QPoint(0, 0));
    QApplication::sendEvent(&s, &moved);

    // The frame takes 3 + 3 from the width and 24 + 3 from the height: 1024 - 6 = 1018 and 768 -
    // 27 = 741. The contents follow: the area is 1018 - 100 = 918 wide, and the clock stands at
    // 1018 - 90 = 928 and 741 - 30 = 711.
    EXPECT_EQ(s.geometry(), QRect(3, 24, 1018, 741));
    EXPECT_EQ(s.displayArea->geometry(), QRect(0, 0, 918, 741));
    EXPECT_EQ(s.clockEdit->geometry(), QRect(928, 711, 81, 22));
    // The picture is fitted again to the smaller area: 300 x 200 to its width, centred.
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.pictureSurface->size() == QSize(918, 612); }));
    // (741 - 612) / 2 is 64.5, so both 64 and 65 count as centred. Doubling y keeps the check in
    // whole numbers: 128 + 612 - 741 = -1 and 130 + 612 - 741 = 1.
    EXPECT_LE(std::abs(2 * s.pictureSurface->y() + 612 - 741), 1);
    EXPECT_EQ(s.drawnIndex(), 0);
}

TEST_F(SlideshowWindowTest, StepsWrapAtBothEndsAndTheSizeOptionRedrawsInPlace)
{
    write(QStringLiteral("a.jpg"), {300, 200}, Qt::red);
    write(QStringLiteral("b.jpg"), {200, 100}, Qt::green);
    write(QStringLiteral("c.jpg"), {120, 160}, Qt::blue);
    Slideshow& s = open();
    ASSERT_TRUE(drawn(0));
    s.showPrevious();   // previous from the first: the last
    ASSERT_TRUE(drawn(2));
    EXPECT_EQ(s.positionLabel->text(), QStringLiteral("3 / 3"));
    EXPECT_EQ(s.fileNameList->currentRow(), 2);
    EXPECT_TRUE(near(centreOfPicture(), Qt::blue));
    // A tall picture is limited by the height: 768 * 120 / 160 = 576.
    EXPECT_EQ(s.pictureSurface->size(), QSize(576, 768));
    s.showNext();   // next from the last: the first
    ASSERT_TRUE(drawn(0));
    s.showNext();
    ASSERT_TRUE(drawn(1));
    s.advance();
    ASSERT_TRUE(drawn(2));
    s.advance();     // the timer, too, goes from the last to the first
    ASSERT_TRUE(drawn(0));
    s.showPrevious();
    ASSERT_TRUE(drawn(2));

    // The size option draws the same picture again under the other rule.
    s.naturalSizeCheck->click();
    // Waits for the size and not for drawn(2), because entry 2 is on display before the click too
    // and the index cannot tell the old drawing from the new one.
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.pictureSurface->size() == QSize(120, 160); }));
    // Centred at its own size: (924 - 120) / 2 = 402 and (768 - 160) / 2 = 304.
    EXPECT_EQ(s.pictureSurface->pos(), QPoint(402, 304));
    EXPECT_EQ(s.indexShown, 2);
    EXPECT_EQ(s.indexToShow, 0);
    s.naturalSizeCheck->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.pictureSurface->size() == QSize(576, 768); }));
    EXPECT_EQ(s.drawnIndex(), 2);
}

TEST_F(SlideshowWindowTest, OnePictureStaysOnDisplay)
{
    write(QStringLiteral("only.jpg"), {100, 100}, Qt::red);
    Slideshow& s = open();
    ASSERT_TRUE(drawn(0));
    // A square is limited by the height of 768, and (924 - 768) / 2 = 78 is left on either side.
    EXPECT_EQ(s.pictureSurface->geometry(), QRect(78, 0, 768, 768));
    const int reads = s.loader().readsAsked();
    s.start();
    s.advance();
    s.stop();
    s.showNext();
    s.showPrevious();
    // Events are handled on both sides of the wait: first whatever the calls above queued, then
    // whatever a finished read posted. A needless read would show up in the counter or in the
    // drawing by then.
    QCoreApplication::processEvents();
    s.loader().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(s.drawnIndex(), 0);
    EXPECT_EQ(s.positionLabel->text(), QStringLiteral("1 / 1"));
    EXPECT_EQ(s.loader().readsAsked(), reads);   // nothing read again, nothing read ahead
}

TEST_F(SlideshowWindowTest, RunningLocksTheStepsAndTheIntervalStaysWithinItsLimits)
{
    write(QStringLiteral("a.jpg"), {30, 20}, Qt::red);
    write(QStringLiteral("b.jpg"), {30, 20}, Qt::green);
    Slideshow& s = open();
    ASSERT_TRUE(drawn(0));
    s.startButton->click();
    EXPECT_TRUE(s.advanceTimer->isActive());
    EXPECT_TRUE(s.stopButton->isEnabled());
    // The same five controls are checked again after the stop, so a control added to this lock
    // belongs in both lists.
    for (QWidget* w : std::initializer_list<QWidget*>{s.startButton, s.previousButton, s.nextButton, s.fileNameList, s.naturalSizeCheck})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The interval can still be changed while running.
    s.shorterButton->click();
    EXPECT_EQ(s.advanceTimer->interval(), 500);
    s.shorterButton->click();
    EXPECT_EQ(s.advanceTimer->interval(), 500);
    EXPECT_EQ(s.intervalLabel->text(), QStringLiteral("+500ms"));
    // Starts from 500. Twenty steps of 500, the amount the first click on shorterButton took off,
    // would come to 10500, so the upper limit has to hold the value at 10000.
    for (int i = 0; i < 20; ++i)
        s.longerButton->click();
    EXPECT_EQ(s.advanceTimer->interval(), 10000);
    EXPECT_EQ(s.intervalLabel->text(), QStringLiteral("+10000ms"));
    EXPECT_TRUE(s.advanceTimer->isActive());
    testsupport::saveScreenshot(&s, QStringLiteral("slideshow-running"));

    s.stopButton->click();
    EXPECT_FALSE(s.advanceTimer->isActive());
    EXPECT_FALSE(s.stopButton->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{s.startButton, s.previousButton, s.nextButton, s.fileNameList, s.naturalSizeCheck})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Stopping leaves the chosen interval alone; it does not go back to 1000.
    EXPECT_EQ(s.advanceTimer->interval(), 10000);
}

TEST_F(SlideshowWindowTest, UnreadableFilesShowThePlaceholderAndTheShowGoesOn)
{
    QImage good(300, 200, QImage::Format_RGB32);
    good.fill(Qt::red);
    // The leading letters fix the order in the list: four unreadable files at 0 to 3, each broken
    // in another way, then a good one at 4.
    writeBytes(QStringLiteral("a-bomb.jpg"), progressiveBomb());
    writeBytes(QStringLiteral("b-cut.jpg"), jpegBytes(good, false).left(100));
    writeBytes(QStringLiteral("c-text.gif"), "not a picture");
    writeBytes(QStringLiteral("d-empty.bmp"), QByteArray());
    write(QStringLiteral("e.jpg"), {300, 200}, Qt::red);
    Slideshow& s = open();
    // This is the picture that open() hands to the window. The comparison below is exact, and
    // QImage treats images of different formats as unequal, so the scaling mode and the final
    // format must both match what the window produces.
    const QImage placeholder = faces::storedPicture(1)
                                   .scaled(768, 768, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(drawn(i)) << i;
        EXPECT_TRUE(s.drawnReadFailed()) << i;
        // The placeholder is scaled by the same rule as a picture: enlarged to fill the area.
        EXPECT_EQ(s.pictureSurface->geometry(), QRect(78, 0, 768, 768)) << i;
        EXPECT_EQ(s.pictureSurface->image(), placeholder) << i;
        EXPECT_EQ(s.positionLabel->text(), QStringLiteral("%1 / 5").arg(i + 1));
        EXPECT_EQ(s.windowTitle(), slideshow::windowTitle(fileList.list(i)));
        // The last pass steps from entry 3 to entry 4, which is the good picture awaited after the
        // loop.
        s.showNext();
    }
    ASSERT_TRUE(drawn(4));
    EXPECT_FALSE(s.drawnReadFailed());
    EXPECT_TRUE(near(centreOfPicture(), Qt::red));
    // At its own size it stays 100 x 100.
    s.showPrevious();
    s.naturalSizeCheck->click();
    // One wait covers both the step back and the size option. The good picture would be 300 x 200
    // at its own size, so 100 x 100 can only be the placeholder, centred at (924 - 100) / 2 = 412
    // and (768 - 100) / 2 = 334.
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.pictureSurface->size() == QSize(100, 100); }));
    EXPECT_EQ(s.pictureSurface->pos(), QPoint(412, 334));
}

TEST_F(SlideshowWindowTest, AnEmptyFolderOpensWithNothingToStartOrStep)
{
    Slideshow& s = open();
    EXPECT_EQ(s.positionLabel->text(), QStringLiteral("0 / 0"));
    EXPECT_EQ(s.windowTitle(), QStringLiteral("スライドショー   "));
    EXPECT_EQ(s.fileNameList->count(), 0);
    for (QWidget* w : std::initializer_list<QWidget*>{s.stopButton, s.startButton, s.previousButton, s.nextButton})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Nothing that could still be reached shows anything or fails.
    s.naturalSizeCheck->click();
    // These direct calls bypass the disabled buttons, so advance() and start() have to cope with
    // an empty list themselves.
    s.advance();
    s.start();
    EXPECT_FALSE(s.advanceTimer->isActive());
    QTest::keyClick(&s, Qt::Key_Right);
    QCoreApplication::processEvents();
    // An index of -1 means that no entry's picture is on display.
    EXPECT_EQ(s.drawnIndex(), -1);
    EXPECT_EQ(s.positionLabel->text(), QStringLiteral("0 / 0"));
    testsupport::saveScreenshot(&s, QStringLiteral("slideshow-empty"));
}

TEST_F(SlideshowWindowTest, AReadAheadStepDrawsBeforeTheStepReturns)
{
    write(QStringLiteral("a.jpg"), {300, 200}, Qt::red);
    write(QStringLiteral("b.jpg"), {300, 200}, Qt::green);
    write(QStringLiteral("c.jpg"), {300, 200}, Qt::blue);
    Slideshow& s = open();
    ASSERT_TRUE(drawn(0));
    // Without this wait the step below could find b still being read and would have to draw it
    // later. The counter is taken after it, so that b's own read is not charged to the step.
    ASSERT_TRUE(readAheadDone());
    ASSERT_EQ(s.loader().prefetchRequest()->index, 1);
    const int reads = s.loader().readsAsked();
    s.showNext();
    // Drawn without a turn of the event loop and without a read of its own.
    EXPECT_EQ(s.drawnIndex(), 1);
    EXPECT_TRUE(near(centreOfPicture(), Qt::green));
    EXPECT_EQ(s.loader().readsAsked(), reads + 1);   // only the next one, read ahead
    EXPECT_EQ(s.loader().prefetchRequest()->index, 2);
    ASSERT_TRUE(readAheadDone());
    s.advance();
    // Reads the index directly because drawn() may turn the event loop, which would hide a picture
    // that arrives after advance() has returned.
    EXPECT_EQ(s.drawnIndex(), 2);
    EXPECT_TRUE(near(centreOfPicture(), Qt::blue));
}

TEST_F(SlideshowWindowTest, AStepWhileAnotherEntryIsReadAheadShowsTheEntryPicked)
{
    write(QStringLiteral("a.jpg"), {300, 200}, Qt::red);
    write(QStringLiteral("b.jpg"), {300, 200}, Qt::green);
    write(QStringLiteral("c.jpg"), {300, 200}, Qt::blue);
    write(QStringLiteral("d.jpg"), {300, 200}, Qt::white);
    const slideshow::Decoder platform = slideshow::platformLoaderDecoder();
    // Runs on the loader's threads. The file is picked out by its name, so a read of b blocks
    // while the other entries decode as usual.
    Slideshow& s = open([this, platform](const QString& path, int minLongSide) {
        if (path.endsWith(QStringLiteral("b.jpg")))
            gate.pass();
        return platform(path, minLongSide);
    });
    ASSERT_TRUE(drawn(0));
    // The read-ahead of b is held; the user picks d instead.
    ASSERT_TRUE(testsupport::waitUntil([&] { return gate.waitingCount() == 1; }));
    s.fileNameList->setCurrentRow(3);
    ASSERT_TRUE(drawn(3));
    EXPECT_TRUE(near(centreOfPicture(), Qt::white));
    EXPECT_EQ(s.positionLabel->text(), QStringLiteral("4 / 4"));
    // b's picture arrives late and is dropped; what is read ahead now follows d.
    gate.release();
    // The wait lets b's decode finish and the events then deliver its result, so the checks below
    // run after the late picture has had its chance to be drawn.
    s.loader().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(s.drawnIndex(), 3);
    EXPECT_TRUE(near(centreOfPicture(), Qt::white));
    ASSERT_TRUE(s.loader().prefetchRequest());
    // d is the last of four entries, so the one after it wraps to 0.
    EXPECT_EQ(s.loader().prefetchRequest()->index, 0);
    // The timer waits for a picture that is still being read instead of skipping it.
    gate.close();
    s.showPrevious();
    s.showPrevious();   // c, then b, whose read is held
    // The count still holds the first arrival, so 2 means that b is being read a second time. The
    // step to c adds nothing, as the entry after c is d.
    ASSERT_TRUE(testsupport::waitUntil([&] { return gate.waitingCount() == 2; }));
    // With b's read held, the advance must leave indexShown at 1 instead of moving on to c.
    s.advance();
    EXPECT_EQ(s.indexShown, 1);
    gate.release();
    ASSERT_TRUE(drawn(1));
    EXPECT_TRUE(near(centreOfPicture(), Qt::green));
}

TEST_F(SlideshowWindowTest, KeysStepWhileStoppedAndEscCloses)
{
    write(QStringLiteral("a.jpg"), {30, 20}, Qt::red);
    write(QStringLiteral("b.jpg"), {30, 20}, Qt::green);
    write(QStringLiteral("c.jpg"), {30, 20}, Qt::blue);
    Slideshow& s = open();
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    ASSERT_TRUE(drawn(0));
    s.fileNameList->setFocus();
    struct {
        Qt::Key key;
        // The index expected after the key. The steps build on each other from entry 0, so
        // reordering them changes the expected values: 1, 2, wrap to 0, back to 2, back to 1.
        int shows;
    } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Space, 2}, {Qt::Key_Right, 0}, {Qt::Key_Left, 2}, {Qt::Key_Left, 1}};
    for (const auto& step : steps) {
        // The keys go to the focused list, which has uses of its own for the arrows and the space
        // bar. The show must step all the same.
        QTest::keyClick(s.fileNameList, step.key);
        ASSERT_TRUE(drawn(step.shows)) << QKeySequence(step.key).toString().toStdString();
    }
    // While running the keys do not step.
    s.start();
    QTest::keyClick(&s, Qt::Key_Right);
    QTest::keyClick(&s, Qt::Key_Left);
    EXPECT_EQ(s.indexShown, 1);
    QTest::keyClick(&s, Qt::Key_Escape);
    // The window is marked unloaded at once but destroyed later, so s may still be read here.
    // After the wait on the QPointer below it refers to a deleted object.
    EXPECT_TRUE(s.isUnloaded());
    EXPECT_FALSE(s.advanceTimer->isActive());
    EXPECT_TRUE(testsupport::waitUntil([&] { return slideshowWindow.isNull(); }));
}

TEST_F(SlideshowWindowTest, ADoubleClickClosesAndThePointerHidesOverAStillPicture)
{
    write(QStringLiteral("a.jpg"), {300, 200}, Qt::red);
    Slideshow& s = open();
    ASSERT_TRUE(drawn(0));
    // One millisecond lets the pointer hide almost at once. It is raised to a minute before the
    // next move, so that the timer cannot hide the pointer again before the checks.
    s.pointerHideTimer->setInterval(1);
    auto move = [](QWidget* w) {
        QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    move(s.pictureSurface);
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.pictureSurface->cursor().shape() == Qt::BlankCursor; }));
    EXPECT_EQ(s.displayArea->cursor().shape(), Qt::BlankCursor);
    s.pointerHideTimer->setInterval(60000);
    // Moving over the area around the picture has to bring back the pointer on both widgets, not
    // just on the one that got the event.
    move(s.displayArea);
    EXPECT_EQ(s.pictureSurface->cursor().shape(), Qt::BitmapCursor);
    EXPECT_NE(s.displayArea->cursor().shape(), Qt::BlankCursor);

    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), s.pictureSurface->mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s.pictureSurface, &dbl);
    EXPECT_TRUE(s.isUnloaded());
    EXPECT_TRUE(testsupport::waitUntil([&] { return slideshowWindow.isNull(); }));
}

TEST_F(SlideshowWindowTest, JpegsAreReadAtTheSmallestScaleThatCoversWhatIsDrawn)
{
    write(QStringLiteral("big.jpg"), {3000, 2000}, Qt::red);
    write(QStringLiteral("small.jpg"), {200, 100}, Qt::green);
    struct Read {
        QString name;
        int minLongSide;
        QSize size;
    };
    // The decoder appends to reads on the loader's threads while the test looks at it from its
    // own.
    QMutex mutex;
    std::vector<Read> reads;
    const slideshow::Decoder album = slideshow::platformLoaderDecoder();
    Slideshow& s = open([&](const QString& path, int minLongSide) {
        // Decoded before the lock is taken, so that recording does not force the reads to run one
        // after the other.
        picture::Decoded d = album(path, minLongSide);
        QMutexLocker lock(&mutex);
        reads.push_back({path.section(QLatin1Char('/'), -1), minLongSide, d.image.size()});
        return d;
    });
    ASSERT_TRUE(drawn(0));
    ASSERT_TRUE(readAheadDone());
    // The decoder refers to local variables of this test, which are gone before TearDown() deletes
    // the window. No decode may still be running when the test ends.
    s.loader().waitForDone();
    QMutexLocker lock(&mutex);
    ASSERT_EQ(reads.size(), 2u);
    // 3000 x 2000 is drawn 924 x 616, and read at that size.
    EXPECT_EQ(reads[0].name, QStringLiteral("big.jpg"));
    EXPECT_EQ(reads[0].minLongSide, 924);
    EXPECT_EQ(reads[0].size, QSize(924, 616));
    EXPECT_EQ(s.pictureSurface->geometry(), QRect(0, 76, 924, 616));
    EXPECT_TRUE(near(centreOfPicture(), Qt::red));
    // A picture that is enlarged is read whole.
    EXPECT_EQ(reads[1].name, QStringLiteral("small.jpg"));
    // 200 x 100 is drawn 924 x 462, larger than the file, so a reduced read would lose detail. A
    // minimum of 0 asks for the full size.
    EXPECT_EQ(reads[1].minLongSide, 0);
    EXPECT_EQ(reads[1].size, QSize(200, 100));
}

} // namespace

namespace {

// A first look plain red, of the picture's size; it waits for gate when given.
picture::FirstLook redFirstLook(QSize natural, Gate* gate = nullptr, std::atomic<int>* ended = nullptr)
{
    // Copies the two pointers and not what they point to, so the gate and the counter must outlive
    // every call of the returned function.
    return [=](const QString&) {
        if (gate)
            gate->pass();
        picture::Decoded d;
        // The image has an eighth of the size, 200 x 150 for 1600 x 1200, while naturalSize
        // carries the full one. The window needs the latter to place the look where the picture
        // will go.
        d.image = QImage(natural / 8, QImage::Format_RGB32);
        d.image.fill(Qt::red);
        d.naturalSize = natural;
        if (ended)
            ++*ended;
        return d;
    };
}

} // namespace

// A picture that was not read ahead shows its first look where the picture will be, until the
// picture itself has been read; that picture is the one drawn without a first look.
TEST_F(SlideshowWindowTest, APictureNotReadAheadShowsItsFirstLookUntilItHasBeenRead)
{
    write(QStringLiteral("a.jpg"), {1600, 1200}, Qt::blue);
    const auto held = [this](const QString& path, int side) {
        gate.pass();
        return slideshow::platformLoaderDecoder()(path, side);
    };
    Slideshow& s = open(held, redFirstLook({1600, 1200}));
    // The decoder is held at the gate, so the look stays on display until the test has examined
    // it. It does not count as drawn: drawnIndex() is still -1.
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.firstLookIndex() == 0; }));
    EXPECT_EQ(s.drawnIndex(), -1);
    EXPECT_TRUE(near(centreOfPicture(), Qt::red));
    const QRect lookAt = s.pictureSurface->geometry();
    testsupport::saveScreenshot(&s, QStringLiteral("slideshow-first-look"));

    gate.release();
    ASSERT_TRUE(drawn(0));
    EXPECT_EQ(s.firstLookIndex(), -1);
    EXPECT_EQ(s.pictureSurface->geometry(), lookAt);
    // Built from the window's own area and size option, so that preparing the slide directly must
    // give exactly the image the window shows, pixel for pixel.
    const slideshow::Request asked{0, dir.filePath(QStringLiteral("a.jpg")), s.displayArea->size(),
                                   s.naturalSizeCheck->isChecked()};
    const QImage today = slideshow::prepareSlide(asked, slideshow::platformLoaderDecoder(), {}).image;
    EXPECT_EQ(s.pictureSurface->image(), today);
    EXPECT_TRUE(near(centreOfPicture(), Qt::blue));
}

// A first look that comes after its picture, or after the show has stepped on, is never drawn.
TEST_F(SlideshowWindowTest, AFirstLookThatComesLateIsNeverDrawnOverAPicture)
{
    write(QStringLiteral("a.jpg"), {1600, 1200}, Qt::blue);
    write(QStringLiteral("b.jpg"), {1600, 1200}, Qt::green);
    Gate lookMayEnd;
    std::atomic<int> looksEnded{0};
    Slideshow& s = open({}, redFirstLook({1600, 1200}, &lookMayEnd, &looksEnded));
    // With reading ahead off, b is read when the step asks for it, and the one arrival awaited at
    // the gate below is that read.
    s.setReadAhead(false);
    // The picture is read before its first look.
    ASSERT_TRUE(drawn(0));
    lookMayEnd.release();
    ASSERT_TRUE(testsupport::waitUntil([&] { return looksEnded == 1; }));
    // That something is not drawn cannot be waited for, so a short turn of the event loop gives
    // the finished look time to be delivered.
    QTest::qWait(50);
    EXPECT_EQ(s.firstLookIndex(), -1);
    EXPECT_TRUE(near(centreOfPicture(), Qt::blue));

    // Stepped on while a picture and its first look are read: the step's picture stays.
    lookMayEnd.close();
    const auto held = [this](const QString& path, int side) {
        if (path.endsWith(QStringLiteral("b.jpg")))
            gate.pass();
        return slideshow::platformLoaderDecoder()(path, side);
    };
    s.loader().setDecoder(held);
    s.showNext();
    // Both conditions are needed: the decode has reached the gate, and the window is still waiting
    // for it when the next step comes.
    ASSERT_TRUE(testsupport::waitUntil([&] { return gate.waitingCount() == 1 && s.loader().waitingForShown(); }));
    // There are two entries, so next from b wraps to a, and what was being read for b is out of
    // date.
    s.showNext();
    ASSERT_TRUE(drawn(0));
    lookMayEnd.release();
    gate.release();
    // The look for a at the start makes one and b's makes two. Returning to a may start another,
    // so the count is not compared for equality.
    ASSERT_TRUE(testsupport::waitUntil([&] { return looksEnded >= 2; }));
    s.loader().waitForDone();
    QTest::qWait(50);
    EXPECT_EQ(s.drawnIndex(), 0);
    EXPECT_EQ(s.firstLookIndex(), -1);
    EXPECT_TRUE(near(centreOfPicture(), Qt::blue));
}
