#include "ViewerFixture.h"

#include "resources/Faces.h"
#include "resources/PictureBox.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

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

TEST_F(ViewerWindow, CentresASmallPictureAtItsNaturalSize)
{
    writePicture(QStringLiteral("small.jpg"), {300, 200});
    Form2& v = open(QStringLiteral("small.jpg"));
    testsupport::saveScreenshot(&v, QStringLiteral("viewer-small-picture"));

    EXPECT_EQ(v.pos(), QPoint(0, 0));
    EXPECT_EQ(v.size(), QSize(1280, 1024));
    EXPECT_EQ(v.Picture2->size(), QSize(300, 200));
    const QRect viewport = v.Picture1->geometry();
    EXPECT_EQ(viewport.topLeft(), QPoint(0, 0));
    EXPECT_EQ(viewport.width(), 1280 - v.VScroll1->width());
    EXPECT_EQ(viewport.height(), 1024 - v.HScroll1->height());
    EXPECT_EQ(v.Picture2->pos(), QPoint((viewport.width() - 300) / 2, (viewport.height() - 200) / 2));
    EXPECT_FALSE(v.HScroll1->isVisible());
    EXPECT_FALSE(v.VScroll1->isVisible());
    EXPECT_EQ(v.Picture2->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("small.jpg   300×200　　右クリック:ポップアップメニュー"));
    EXPECT_EQ(state.CurrentFilePath, folder.path() + QStringLiteral("/small.jpg"));
    // The picture itself is shown, not the read-failure notice.
    EXPECT_GT(v.Picture2->image().pixelColor(250, 100).red(), v.Picture2->image().pixelColor(50, 100).red() + 100);

    // Dragging a picture that fits does nothing.
    const QPoint before = v.Picture2->pos();
    press(v.Picture2, {100, 100});
    moveTo(v.Picture2, {160, 140});
    release(v.Picture2, {160, 140});
    EXPECT_EQ(v.Picture2->pos(), before);
}

TEST_F(ViewerWindow, ScrollsAPictureFortyThousandPixelsWide)
{
    writePicture(QStringLiteral("wide.jpg"), {40000, 120});
    Form2& v = open(QStringLiteral("wide.jpg"));
    testsupport::saveScreenshot(&v, QStringLiteral("viewer-wide-picture"));

    const int viewW = v.Picture1->width();
    EXPECT_EQ(v.Picture2->size(), QSize(40000, 120));
    EXPECT_TRUE(v.HScroll1->isVisible());
    EXPECT_FALSE(v.VScroll1->isVisible());
    EXPECT_EQ(v.HScroll1->maximum(), 40000 - viewW);
    EXPECT_EQ(v.HScroll1->geometry(), QRect(0, v.Picture1->height(), viewW, v.HScroll1->height()));
    EXPECT_EQ(v.Picture2->pos(), QPoint(0, (v.Picture1->height() - 120) / 2));
    EXPECT_EQ(v.Picture2->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("wide.jpg   40000×120　　右クリック:ポップアップメニュー"));

    // The bar moves the picture, far beyond 32,767.
    v.HScroll1->setValue(35000);
    EXPECT_EQ(v.Picture2->x(), -35000);
    v.HScroll1->setValue(0);

    // Dragging to the right raises the value at half the pointer's speed; a step below 0 is
    // ignored; vertical movement does nothing.
    press(v.Picture2, {500, 60});
    moveTo(v.Picture2, {540, 60});
    EXPECT_EQ(v.HScroll1->value(), 20);
    EXPECT_EQ(v.Picture2->x(), -20);
    moveTo(v.Picture2, {440, 90});
    EXPECT_EQ(v.HScroll1->value(), 20) << "a step to -30 is ignored, not clamped to 0";
    EXPECT_EQ(v.Picture2->y(), (v.Picture1->height() - 120) / 2);
    moveTo(v.Picture2, {420, 90});
    EXPECT_EQ(v.HScroll1->value(), 10);
    release(v.Picture2, {420, 90});
    EXPECT_FALSE(v.DragActive);
    moveTo(v.Picture2, {600, 90});
    EXPECT_EQ(v.HScroll1->value(), 10) << "no drag after the release";
}

TEST_F(ViewerWindow, BarsFollowWhenTheWindowManagerFitsTheWindow)
{
    writePicture(QStringLiteral("wide.jpg"), {3000, 120});
    Form2& v = open(QStringLiteral("wide.jpg"));
    v.HScroll1->setValue(500);
    v.resize(1000, 700);
    EXPECT_EQ(v.Picture1->size(), QSize(1000 - v.VScroll1->width(), 700 - v.HScroll1->height()));
    EXPECT_EQ(v.HScroll1->geometry().top(), v.Picture1->height());
    EXPECT_EQ(v.HScroll1->maximum(), 3000 - v.Picture1->width());
    EXPECT_EQ(v.Picture2->pos(), QPoint(-500, (v.Picture1->height() - 120) / 2));
}

TEST_F(ViewerWindow, TallPictureGetsTheVerticalBarOnly)
{
    writePicture(QStringLiteral("tall.bmp"), {200, 2000}, "BMP");
    Form2& v = open(QStringLiteral("tall.bmp"));
    EXPECT_TRUE(v.VScroll1->isVisible());
    EXPECT_FALSE(v.HScroll1->isVisible());
    EXPECT_EQ(v.VScroll1->maximum(), 2000 - v.Picture1->height());
    EXPECT_EQ(v.VScroll1->geometry(), QRect(v.Picture1->width(), 0, v.VScroll1->width(), v.Picture1->height()));
    EXPECT_EQ(v.Picture2->pos(), QPoint((v.Picture1->width() - 200) / 2, 0));
    press(v.Picture2, {100, 500});
    moveTo(v.Picture2, {100, 600});
    EXPECT_EQ(v.VScroll1->value(), 50);
    EXPECT_EQ(v.Picture2->y(), -50);
    release(v.Picture2, {100, 600});
}

TEST_F(ViewerWindow, PictureOfExactlyTheViewportsSize)
{
    // Lay the viewer out once to learn the viewport, then open a picture of that size.
    writePicture(QStringLiteral("probe.jpg"), {10, 10});
    const QSize viewport = open(QStringLiteral("probe.jpg")).Picture1->size();
    delete viewer.data();
    writePicture(QStringLiteral("exact.jpg"), viewport);
    Form2& v = open(QStringLiteral("exact.jpg"));
    EXPECT_EQ(v.Picture2->pos(), QPoint(0, 0));
    EXPECT_FALSE(v.HScroll1->isVisible());
    EXPECT_FALSE(v.VScroll1->isVisible());
    EXPECT_EQ(v.Picture2->cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(ViewerWindow, UnreadablePictureShowsTheStoredNoticeCentred)
{
    QFile broken(QDir(folder.path()).filePath(QStringLiteral("broken.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture at all");
    broken.close();
    Form2& v = open(QStringLiteral("broken.jpg"));
    testsupport::saveScreenshot(&v, QStringLiteral("viewer-unreadable-picture"));
    EXPECT_EQ(v.Picture2->size(), QSize(100, 100));
    EXPECT_EQ(v.Picture2->image(), faces::storedPicture(1).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(v.Picture2->pos(), QPoint((v.Picture1->width() - 100) / 2, (v.Picture1->height() - 100) / 2));
    EXPECT_EQ(v.windowTitle(), QStringLiteral("broken.jpg   100×100　　右クリック:ポップアップメニュー"));
    EXPECT_EQ(state.CurrentFilePath, folder.path() + QStringLiteral("/broken.jpg"));
}

TEST_F(ViewerWindow, FolderEndingInASeparatorGivesNoDoubledSeparator)
{
    writePicture(QStringLiteral("a.jpg"), {50, 40});
    state.CurrentFolder = folder.path() + QStringLiteral("/");
    Form2& v = open(QStringLiteral("a.jpg"));
    EXPECT_EQ(state.CurrentFilePath, folder.path() + QStringLiteral("/a.jpg"));
    EXPECT_EQ(v.Picture2->size(), QSize(50, 40));
}

TEST_F(ViewerWindow, RightClickOpensTheMenuWhileBrowsing)
{
    writePicture(QStringLiteral("a.jpg"), {50, 40});
    Form2& v = open(QStringLiteral("a.jpg"));
    QStringList captions;
    for (QAction* a : v.m1->actions())
        captions << a->objectName() + QLatin1Char('=') + a->text() + QLatin1Char('=') + a->shortcut().toString();
    EXPECT_EQ(v.m1->title(), QStringLiteral("ファイル"));
    EXPECT_EQ(captions, (QStringList{
                            QStringLiteral("m11=保存(&S)=Ctrl+S"),
                            QStringLiteral("m16=名前の変更(&N）=Ctrl+N"),
                            QStringLiteral("m18=移動（&T)=Ctrl+T"),
                            QStringLiteral("m14=削除(&D)=Ctrl+D"),
                            QStringLiteral("m19=ペイントで開く="),
                            QStringLiteral("m17=プロパティ(&R)=Ctrl+R"),
                            QStringLiteral("m12=画像を設定印刷ウイザードへ送る="),
                        }));

    press(v.Picture2, {10, 10}, Qt::RightButton);
    release(v.Picture2, {10, 10}, Qt::RightButton);
    EXPECT_TRUE(testsupport::waitUntil([&] { return v.m1->isVisible(); }));
    testsupport::saveScreenshot(v.m1, QStringLiteral("viewer-popup-menu"));
    v.m1->hide();
    // Over the background as well.
    release(v.Picture1, {5, 5}, Qt::RightButton);
    EXPECT_TRUE(testsupport::waitUntil([&] { return v.m1->isVisible(); }));
    v.m1->hide();
    // A left release opens nothing.
    release(v.Picture1, {5, 5}, Qt::LeftButton);
    EXPECT_FALSE(v.m1->isVisible());
}

TEST_F(ViewerWindow, InAModeNoHintNoMenuButDoubleClickStillCloses)
{
    writePicture(QStringLiteral("a.jpg"), {50, 40});
    for (bool fileManager : {true, false}) {
        state.FileManagerModeActive = fileManager;
        state.RenameModeActive = !fileManager;
        Form2& v = open(QStringLiteral("a.jpg"));
        EXPECT_EQ(v.windowTitle(), QStringLiteral("a.jpg   50×40"));
        press(v.Picture2, {10, 10}, Qt::RightButton);
        release(v.Picture2, {10, 10}, Qt::RightButton);
        release(v.Picture1, {5, 5}, Qt::RightButton);
        QCoreApplication::processEvents();
        EXPECT_FALSE(v.m1->isVisible());
        doubleClick(v.Picture2, {10, 10});
        EXPECT_TRUE(viewerGone());
    }
}

TEST_F(ViewerWindow, DoubleClickOnTheBackgroundCloses)
{
    writePicture(QStringLiteral("a.jpg"), {50, 40});
    Form2& v = open(QStringLiteral("a.jpg"));
    doubleClick(v.Picture1, {3, 3});
    EXPECT_TRUE(viewerGone());
    EXPECT_EQ(renders, 0) << "closing does not redraw the main window";
}

} // namespace
