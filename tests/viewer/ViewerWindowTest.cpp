#include "ViewerFixture.h"

#include "resources/Faces.h"
#include "resources/FrameFit.h"
#include "resources/PictureBox.h"
#include "viewer/PictureLoader.h"
#include "tests/support/StopWatchingDecoder.h"
#include "tests/support/TestSupport.h"
#include "GifWriter.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QScrollBar>
#include <QSemaphore>
#include <QTest>
#include <atomic>

namespace {

void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void press(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton)
{
    send(w, QEvent::MouseButtonPress, pos, b, b);
}
void moveTo(QWidget* w, QPoint pos)
{
    send(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}
void release(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton)
{
    send(w, QEvent::MouseButtonRelease, pos, b, Qt::NoButton);
}
void doubleClick(QWidget* w, QPoint pos)
{
    send(w, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
}

using ViewerWindow = ViewerFixture;

// A GIF whose frame lies on a larger logical screen is shown as the whole screen, as Qt's reader
// makes it, without the screen ever being held: only the frame is kept, the background painted.
TEST_F(ViewerWindow, ShowsAGifsFrameOnItsLogicalScreenWithoutHoldingTheScreen)
{
    struct Shown {
        const char* name;
        QSize screen;
        QRect frame;
        int transparent;
    };
    const Shown cases[] = {
        {"small.gif", {200, 150}, {30, 20, 50, 40}, -1},
        {"small-transparent.gif", {200, 150}, {30, 20, 50, 40}, 1},
        {"huge.gif", {16000, 16000}, {100, 50, 10, 10}, -1},
    };
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.name);
        giftest::GifSpec spec;
        spec.screen = c.screen;
        spec.globalTable = giftest::palette(4);
        spec.backgroundIndex = 2;
        spec.transparentIndex = c.transparent;
        spec.frame = c.frame;
        for (int i = 0; i < c.frame.width() * c.frame.height(); ++i)
            spec.indices.push_back((i / 7) % 4);
        const QByteArray bytes = giftest::writeGif(spec);
        {
            QFile f(folder.filePath(QString::fromLatin1(c.name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        Viewer* shown = nullptr;
        const qint64 growth = testsupport::peakMemoryGrowth([&] { shown = &open(QString::fromLatin1(c.name)); });
        Viewer& v = *shown;
        EXPECT_EQ(v.pictureSurface->size(), c.screen);
        if (growth >= 0) {
            EXPECT_LT(growth, qint64(64) << 20);
        }
        // What the screen shows around the frame's corner, against Qt's whole screen made opaque.
        const QRect around = QRect(c.frame.topLeft() - QPoint(8, 8), QSize(40, 40)).intersected(QRect(QPoint(), c.screen));
        // (Qt reads the same frame on a small screen: the corner looks the same.)
        giftest::GifSpec small = spec;
        small.screen = c.screen.boundedTo(QSize(200, 150));
        const QImage expected =
            QImage::fromData(giftest::writeGif(small), "GIF").copy(around).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(expected.isNull());
        const QImage painted = v.pictureSurface->grab(around).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(painted.size(), expected.size());
        int differing = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                differing += painted.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0);
        v.close();
        ASSERT_TRUE(viewerGone());
    }
}

TEST_F(ViewerWindow, CentresASmallPictureAtItsNaturalSize)
{
    writePicture(QStringLiteral("small.jpg"), {300, 200});
    Viewer& v = open(QStringLiteral("small.jpg"));
    testsupport::saveScreenshot(&v, QStringLiteral("viewer-small-picture"));

    EXPECT_EQ(v.pos(), QPoint(0, 0));
    EXPECT_EQ(v.size(), QSize(1280, 1024));
    EXPECT_EQ(v.pictureSurface->size(), QSize(300, 200));
    const QRect viewport = v.viewport->geometry();
    EXPECT_EQ(viewport.topLeft(), QPoint(0, 0));
    EXPECT_EQ(viewport.width(), 1280 - v.verticalBar->width());
    EXPECT_EQ(viewport.height(), 1024 - v.horizontalBar->height());
    EXPECT_EQ(v.pictureSurface->pos(), QPoint((viewport.width() - 300) / 2, (viewport.height() - 200) / 2));
    EXPECT_FALSE(v.horizontalBar->isVisible());
    EXPECT_FALSE(v.verticalBar->isVisible());
    EXPECT_EQ(v.pictureSurface->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("small.jpg   300×200　　右クリック:ポップアップメニュー"));
    EXPECT_EQ(state.currentFilePath, folder.path() + QStringLiteral("/small.jpg"));
    // The picture itself is shown, not the read-failure notice.
    EXPECT_GT(v.pictureSurface->image().pixelColor(250, 100).red(), v.pictureSurface->image().pixelColor(50, 100).red() + 100);

    // Dragging a picture that fits does nothing.
    const QPoint before = v.pictureSurface->pos();
    press(v.pictureSurface, {100, 100});
    moveTo(v.pictureSurface, {160, 140});
    release(v.pictureSurface, {160, 140});
    EXPECT_EQ(v.pictureSurface->pos(), before);
}

TEST_F(ViewerWindow, ScrollsAPictureFortyThousandPixelsWide)
{
    writePicture(QStringLiteral("wide.jpg"), {40000, 120});
    Viewer& v = open(QStringLiteral("wide.jpg"));
    testsupport::saveScreenshot(&v, QStringLiteral("viewer-wide-picture"));

    const int viewW = v.viewport->width();
    EXPECT_EQ(v.pictureSurface->size(), QSize(40000, 120));
    EXPECT_TRUE(v.horizontalBar->isVisible());
    EXPECT_FALSE(v.verticalBar->isVisible());
    EXPECT_EQ(v.horizontalBar->maximum(), 40000 - viewW);
    EXPECT_EQ(v.horizontalBar->geometry(), QRect(0, v.viewport->height(), viewW, v.horizontalBar->height()));
    EXPECT_EQ(v.pictureSurface->pos(), QPoint(0, (v.viewport->height() - 120) / 2));
    EXPECT_EQ(v.pictureSurface->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("wide.jpg   40000×120　　右クリック:ポップアップメニュー"));

    // The bar moves the picture, far beyond 32,767.
    v.horizontalBar->setValue(35000);
    EXPECT_EQ(v.pictureSurface->x(), -35000);
    v.horizontalBar->setValue(0);

    // Dragging to the right raises the value at half the pointer's speed; a step below 0 is
    // ignored; vertical movement does nothing.
    press(v.pictureSurface, {500, 60});
    moveTo(v.pictureSurface, {540, 60});
    EXPECT_EQ(v.horizontalBar->value(), 20);
    EXPECT_EQ(v.pictureSurface->x(), -20);
    moveTo(v.pictureSurface, {440, 90});
    EXPECT_EQ(v.horizontalBar->value(), 20) << "a step to -30 is ignored, not clamped to 0";
    EXPECT_EQ(v.pictureSurface->y(), (v.viewport->height() - 120) / 2);
    moveTo(v.pictureSurface, {420, 90});
    EXPECT_EQ(v.horizontalBar->value(), 10);
    release(v.pictureSurface, {420, 90});
    EXPECT_FALSE(v.dragActive);
    moveTo(v.pictureSurface, {600, 90});
    EXPECT_EQ(v.horizontalBar->value(), 10) << "no drag after the release";
}

TEST_F(ViewerWindow, BarsFollowWhenTheWindowManagerFitsTheWindow)
{
    writePicture(QStringLiteral("wide.jpg"), {3000, 120});
    Viewer& v = open(QStringLiteral("wide.jpg"));
    v.horizontalBar->setValue(500);
    v.resize(1000, 700);
    EXPECT_EQ(v.viewport->size(), QSize(1000 - v.verticalBar->width(), 700 - v.horizontalBar->height()));
    EXPECT_EQ(v.horizontalBar->geometry().top(), v.viewport->height());
    EXPECT_EQ(v.horizontalBar->maximum(), 3000 - v.viewport->width());
    EXPECT_EQ(v.pictureSurface->pos(), QPoint(-500, (v.viewport->height() - 120) / 2));
}

TEST_F(ViewerWindow, ShrinksToFitTheFrameTheWindowManagerAdds)
{
    writePicture(QStringLiteral("small.jpg"), {300, 200});
    Viewer& v = open(QStringLiteral("small.jpg"));
    FrameFit* fit = v.findChild<FrameFit*>();
    ASSERT_NE(fit, nullptr);
    // The window manager frames the window and moves it into its frame.
    const QMargins frame(4, 20, 4, 4);
    fit->setFrameMarginsSource([frame] { return frame; });
    QMoveEvent moved(QPoint(4, 20), QPoint(0, 0));
    QApplication::sendEvent(&v, &moved);

    EXPECT_EQ(v.geometry(), QRect(4, 20, 1272, 1000));
    const QRect viewport = v.viewport->geometry();
    EXPECT_EQ(viewport.size(), QSize(1272 - v.verticalBar->width(), 1000 - v.horizontalBar->height()));
    EXPECT_EQ(v.pictureSurface->pos(), QPoint((viewport.width() - 300) / 2, (viewport.height() - 200) / 2));

    // Fitted for this frame, the window is left alone while the frame stays the same.
    v.resize(900, 700);
    QApplication::sendEvent(&v, &moved);
    EXPECT_EQ(v.size(), QSize(900, 700));
    EXPECT_EQ(v.viewport->width(), 900 - v.verticalBar->width());
}

TEST_F(ViewerWindow, TallPictureGetsTheVerticalBarOnly)
{
    writePicture(QStringLiteral("tall.bmp"), {200, 2000}, "BMP");
    Viewer& v = open(QStringLiteral("tall.bmp"));
    EXPECT_TRUE(v.verticalBar->isVisible());
    EXPECT_FALSE(v.horizontalBar->isVisible());
    EXPECT_EQ(v.verticalBar->maximum(), 2000 - v.viewport->height());
    EXPECT_EQ(v.verticalBar->geometry(), QRect(v.viewport->width(), 0, v.verticalBar->width(), v.viewport->height()));
    EXPECT_EQ(v.pictureSurface->pos(), QPoint((v.viewport->width() - 200) / 2, 0));
    press(v.pictureSurface, {100, 500});
    moveTo(v.pictureSurface, {100, 600});
    EXPECT_EQ(v.verticalBar->value(), 50);
    EXPECT_EQ(v.pictureSurface->y(), -50);
    release(v.pictureSurface, {100, 600});
}

TEST_F(ViewerWindow, PictureOfExactlyTheViewportsSize)
{
    // Lay the viewer out once to learn the viewport, then open a picture of that size.
    writePicture(QStringLiteral("probe.jpg"), {10, 10});
    const QSize viewport = open(QStringLiteral("probe.jpg")).viewport->size();
    delete viewer.data();
    writePicture(QStringLiteral("exact.jpg"), viewport);
    Viewer& v = open(QStringLiteral("exact.jpg"));
    EXPECT_EQ(v.pictureSurface->pos(), QPoint(0, 0));
    EXPECT_FALSE(v.horizontalBar->isVisible());
    EXPECT_FALSE(v.verticalBar->isVisible());
    EXPECT_EQ(v.pictureSurface->cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(ViewerWindow, UnreadablePictureShowsTheStoredNoticeCentred)
{
    QFile broken(QDir(folder.path()).filePath(QStringLiteral("broken.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture at all");
    broken.close();
    Viewer& v = open(QStringLiteral("broken.jpg"));
    testsupport::saveScreenshot(&v, QStringLiteral("viewer-unreadable-picture"));
    EXPECT_EQ(v.pictureSurface->size(), QSize(100, 100));
    EXPECT_EQ(v.pictureSurface->image(), faces::storedPicture(1).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(v.pictureSurface->pos(), QPoint((v.viewport->width() - 100) / 2, (v.viewport->height() - 100) / 2));
    EXPECT_EQ(v.windowTitle(), QStringLiteral("broken.jpg   100×100　　右クリック:ポップアップメニュー"));
    EXPECT_EQ(state.currentFilePath, folder.path() + QStringLiteral("/broken.jpg"));
}

TEST_F(ViewerWindow, FolderEndingInASeparatorGivesNoDoubledSeparator)
{
    writePicture(QStringLiteral("a.jpg"), {50, 40});
    state.currentFolder = folder.path() + QStringLiteral("/");
    Viewer& v = open(QStringLiteral("a.jpg"));
    EXPECT_EQ(state.currentFilePath, folder.path() + QStringLiteral("/a.jpg"));
    EXPECT_EQ(v.pictureSurface->size(), QSize(50, 40));
}

TEST_F(ViewerWindow, RightClickOpensTheMenuWhileBrowsing)
{
    writePicture(QStringLiteral("a.jpg"), {50, 40});
    Viewer& v = open(QStringLiteral("a.jpg"));
    QStringList captions;
    for (QAction* a : v.fileMenu->actions())
        captions << a->objectName() + QLatin1Char('=') + a->text() + QLatin1Char('=') + a->shortcut().toString();
    EXPECT_EQ(v.fileMenu->title(), QStringLiteral("ファイル"));
    EXPECT_EQ(captions, (QStringList{
                            QStringLiteral("saveCopyAction=保存(&S)=Ctrl+S"),
                            QStringLiteral("renameAction=名前の変更(&N）=Ctrl+N"),
                            QStringLiteral("moveAction=移動（&T)=Ctrl+T"),
                            QStringLiteral("deleteAction=削除(&D)=Ctrl+D"),
                            QStringLiteral("openInPaintAction=ペイントで開く="),
                            QStringLiteral("propertiesAction=プロパティ(&R)=Ctrl+R"),
                            QStringLiteral("sendToWizardAction=画像を設定印刷ウイザードへ送る="),
                        }));

    press(v.pictureSurface, {10, 10}, Qt::RightButton);
    release(v.pictureSurface, {10, 10}, Qt::RightButton);
    EXPECT_TRUE(testsupport::waitUntil([&] { return v.fileMenu->isVisible(); }));
    testsupport::saveScreenshot(v.fileMenu, QStringLiteral("viewer-popup-menu"));
    v.fileMenu->hide();
    // Over the background as well.
    release(v.viewport, {5, 5}, Qt::RightButton);
    EXPECT_TRUE(testsupport::waitUntil([&] { return v.fileMenu->isVisible(); }));
    v.fileMenu->hide();
    // A left release opens nothing.
    release(v.viewport, {5, 5}, Qt::LeftButton);
    EXPECT_FALSE(v.fileMenu->isVisible());
}

TEST_F(ViewerWindow, InAModeNoHintNoMenuButDoubleClickStillCloses)
{
    writePicture(QStringLiteral("a.jpg"), {50, 40});
    for (bool fileManager : {true, false}) {
        state.fileManagerModeActive = fileManager;
        state.renameModeActive = !fileManager;
        Viewer& v = open(QStringLiteral("a.jpg"));
        EXPECT_EQ(v.windowTitle(), QStringLiteral("a.jpg   50×40"));
        press(v.pictureSurface, {10, 10}, Qt::RightButton);
        release(v.pictureSurface, {10, 10}, Qt::RightButton);
        release(v.viewport, {5, 5}, Qt::RightButton);
        QCoreApplication::processEvents();
        EXPECT_FALSE(v.fileMenu->isVisible());
        doubleClick(v.pictureSurface, {10, 10});
        EXPECT_TRUE(viewerGone());
    }
}

TEST_F(ViewerWindow, DoubleClickOnTheBackgroundCloses)
{
    writePicture(QStringLiteral("a.jpg"), {50, 40});
    Viewer& v = open(QStringLiteral("a.jpg"));
    doubleClick(v.viewport, {3, 3});
    EXPECT_TRUE(viewerGone());
    EXPECT_EQ(renders, 0) << "closing does not redraw the main window";
}

} // namespace

namespace {

// A first look of the picture's size, plain red: told apart at once from the picture itself.
picture::FirstLook redFirstLook(QSize natural)
{
    return [natural](const QString&) {
        picture::Decoded d;
        d.image = QImage(natural / 10, QImage::Format_RGB32);
        d.image.fill(Qt::red);
        d.naturalSize = natural;
        return d;
    };
}

} // namespace

// A picture with a first look shows it at once, where and as large as the picture will be, and
// the picture replaces it once decoded: the very picture a viewer without a first look shows.
TEST_F(ViewerWindow, ShowsTheFirstLookUntilThePictureIsDecodedAndThenThePictureAsBefore)
{
    writePicture(QStringLiteral("big.jpg"), {1800, 1200});
    Viewer& before = open(QStringLiteral("big.jpg"));
    const QImage today = before.pictureSurface->image();
    const QString title = before.windowTitle();
    const QPoint at = before.pictureSurface->pos();
    delete viewer.data();

    QSemaphore decodeMayEnd;
    firstLook = redFirstLook({1800, 1200});
    decode = [&decodeMayEnd](const QString& path) {
        decodeMayEnd.acquire();
        return ::viewer::loadPicture(path);
    };
    Viewer& v = open(QStringLiteral("big.jpg"));
    ASSERT_TRUE(v.showsFirstLook());
    EXPECT_EQ(v.pictureSurface->size(), QSize(1800, 1200));
    EXPECT_EQ(v.pictureSurface->pos(), at);
    EXPECT_EQ(v.windowTitle(), title);
    const QImage look = v.pictureSurface->grab(QRect(0, 0, 400, 400)).toImage();
    EXPECT_EQ(look.pixelColor(200, 200), QColor(Qt::red));
    testsupport::saveScreenshot(&v, QStringLiteral("viewer-first-look"));

    decodeMayEnd.release();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !v.showsFirstLook(); }));
    EXPECT_TRUE(v.pictureSurface->stretchedPicture().isNull());
    EXPECT_EQ(v.pictureSurface->image(), today);
    EXPECT_EQ(v.windowTitle(), title);
    testsupport::saveScreenshot(&v, QStringLiteral("viewer-after-first-look"));
}

// A decode that ends after the viewer has moved on to another picture, or has closed, is dropped.
TEST_F(ViewerWindow, APictureDecodedTooLateNeverReplacesANewerOne)
{
    writePicture(QStringLiteral("first.jpg"), {1800, 1200});
    writePicture(QStringLiteral("second.jpg"), {1200, 1800});
    QSemaphore firstMayEnd;
    std::atomic<int> firstStarted{0};
    std::atomic<int> firstEnded{0};
    firstLook = redFirstLook({1800, 1200});
    decode = [&](const QString& path) {
        if (path.endsWith(QStringLiteral("first.jpg"))) {
            ++firstStarted;
            firstMayEnd.acquire();
            picture::PlacedPicture p = ::viewer::loadPicture(path);
            ++firstEnded;
            return p;
        }
        return ::viewer::loadPicture(path);
    };
    Viewer& v = open(QStringLiteral("first.jpg"));
    ASSERT_TRUE(v.showsFirstLook());
    ASSERT_TRUE(testsupport::waitUntil([&] { return firstStarted == 1; }));
    state.currentFileName = QStringLiteral("second.jpg");
    v.load();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !v.showsFirstLook(); }));
    const QImage second = v.pictureSurface->image();
    EXPECT_EQ(second, ::viewer::loadPicture(pathOf(QStringLiteral("second.jpg"))).part);

    firstMayEnd.release();
    ASSERT_TRUE(testsupport::waitUntil([&] { return firstEnded == 1; }));
    QTest::qWait(50);
    EXPECT_EQ(v.pictureSurface->image(), second);
    EXPECT_EQ(v.pictureSurface->size(), QSize(1200, 1800));

    // Closed while its picture is decoded: nothing arrives at a viewer that has gone.
    state.currentFileName = QStringLiteral("first.jpg");
    v.load();
    ASSERT_TRUE(v.showsFirstLook());
    // (A close before the decode starts would keep it from starting at all.)
    ASSERT_TRUE(testsupport::waitUntil([&] { return firstStarted == 2; }));
    v.unload();
    firstMayEnd.release();
    EXPECT_TRUE(viewerGone());
    ASSERT_TRUE(testsupport::waitUntil([&] { return firstEnded == 2; }));
    QTest::qWait(50);
}

// The picture is read on a worker: the viewer is up at once and paints and closes while a slow
// read runs; the close stops the read, and what the read gives at last is never drawn.
TEST_F(ViewerWindow, PaintsAndClosesWhileASlowReadRuns)
{
    writePicture(QStringLiteral("slow.jpg"), {300, 200});
    testsupport::StopWatchingDecoder slow;
    decode = [read = slow.function()](const QString& path) {
        const thumbs::Decoded d = read(path, false, 0);
        picture::PlacedPicture p;
        p.size = d.image.size();
        p.part = d.image;
        return p;
    };
    QElapsedTimer opening;
    opening.start();
    Viewer& v = openWithoutWaiting(QStringLiteral("slow.jpg"));
    EXPECT_LT(opening.elapsed(), 2000) << "the read takes five seconds unless stopped";
    int drawn = 0;
    QObject::connect(&v, &Viewer::pictureShown, &v, [&drawn] { ++drawn; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return slow.decodes == 1; }));
    QTest::qWait(100);
    EXPECT_TRUE(v.showsNothingYet());
    EXPECT_EQ(slow.stopsSeen, 0);
    // Meanwhile the window paints its black background, with nothing of another picture.
    EXPECT_EQ(v.grab().toImage().pixelColor(640, 500), QColor(Qt::black));

    v.close();
    EXPECT_FALSE(v.isVisible());
    ASSERT_TRUE(testsupport::waitUntil([&] { return slow.stopsSeen == 1; }, 1000));
    QTest::qWait(50);
    EXPECT_EQ(drawn, 0);
    EXPECT_FALSE(v.pictureSurface->isVisible());
    EXPECT_TRUE(viewerGone());
}

// The first look and the picture reserve their memory in the decode budget they are given: a
// read waits while the budget is full (and a close ends the wait without reading), and the
// picture's reservation lasts until the picture has been drawn.
TEST_F(ViewerWindow, ReadsWithinTheDecodeBudgetAndHoldsItUntilThePictureIsDrawn)
{
    const QString path = writePicture(QStringLiteral("big.jpg"), {1800, 1200});
    const qint64 estimate = thumbs::estimateDecodeMemory(path, false, 0);
    ASSERT_GT(estimate, 0);
    budget = std::make_shared<thumbs::DecodeBudget>(qint64(64) << 20);
    std::atomic<int> reads{0};
    QSemaphore readMayEnd;
    decode = [&](const QString& p) {
        ++reads;
        readMayEnd.acquire();
        return ::viewer::loadPicture(p);
    };

    // The budget full: nothing is read, and the close gives the wait up.
    const qint64 others = budget->acquire(budget->capacity());
    Viewer& waiting = openWithoutWaiting(QStringLiteral("big.jpg"));
    QTest::qWait(100);
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(waiting.showsNothingYet());
    waiting.close();
    ASSERT_TRUE(viewerGone());
    budget->release(others);
    QTest::qWait(100);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(budget->inUse(), 0);

    // With room: the picture's estimate is held while it is read and when it is drawn.
    Viewer& v = openWithoutWaiting(QStringLiteral("big.jpg"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return reads == 1; }));
    EXPECT_EQ(budget->inUse(), estimate);
    qint64 heldWhenDrawn = -1;
    QObject::connect(&v, &Viewer::pictureShown, &v, [&] { heldWhenDrawn = budget->inUse(); });
    readMayEnd.release();
    ASSERT_TRUE(testsupport::waitUntil([&] { return v.showsPicture(); }));
    EXPECT_EQ(heldWhenDrawn, estimate);
    EXPECT_EQ(budget->inUse(), 0);
    EXPECT_EQ(v.pictureSurface->size(), QSize(1800, 1200));
    delete viewer.data();

    // The first look reserves its own estimate while it is read.
    std::atomic<qint64> heldForLook{-1};
    const picture::FirstLook red = redFirstLook({1800, 1200});
    firstLook = [&](const QString& p) {
        heldForLook = budget->inUse();
        return red(p);
    };
    Viewer& looked = open(QStringLiteral("big.jpg"));
    EXPECT_EQ(heldForLook, picture::firstLookMemory(path));
    EXPECT_GT(heldForLook, 0);
    readMayEnd.release();
    ASSERT_TRUE(testsupport::waitUntil([&] { return looked.showsPicture(); }));
    EXPECT_EQ(budget->inUse(), 0);
}

// A read that throws (memory that could not be had) shows what an unreadable picture shows.
TEST_F(ViewerWindow, AReadThatThrowsShowsTheReadFailurePicture)
{
    writePicture(QStringLiteral("a.jpg"), {300, 200});
    decode = [](const QString&) -> picture::PlacedPicture { throw std::bad_alloc(); };
    Viewer& v = open(QStringLiteral("a.jpg"));
    ASSERT_TRUE(v.showsPicture());
    EXPECT_EQ(v.pictureSurface->size(), QSize(100, 100));
    EXPECT_EQ(v.pictureSurface->image(), faces::storedPicture(1).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(v.windowTitle(), QStringLiteral("a.jpg   100×100　　右クリック:ポップアップメニュー"));
}
