// The main window and the viewer on a screen of two device pixels per logical pixel (this
// program runs with QT_SCALE_FACTOR=2): the thumbnails are drawn in device pixels, twice those of
// a screen at 100 % over the same logical cells, and the viewer's natural size is one picture
// pixel per device pixel, the title telling the picture's own size.
// The scale is set before main() creates the program's QApplication.

#include "app/Layout.h"
#include "browse/PageModel.h"
#include "resources/PictureBox.h"
#include "tests/support/WindowFixture.h"
#include "slideshow/Slideshow.h"
#include "viewer/Viewer.h"

#include <QTemporaryDir>

namespace {

const bool scaledScreen = qputenv("QT_SCALE_FACTOR", "2");

class HighResolution : public AlbumWindowTest {
protected:
    void SetUp() override
    {
        AlbumWindowTest::SetUp();
        ASSERT_TRUE(sandbox.isValid());
        writePicture(sandbox.path() + QStringLiteral("/a.jpg"), {400, 300}, Qt::white);
        writePicture(sandbox.path() + QStringLiteral("/b.bmp"), {30, 60}, Qt::white);
    }
    QTemporaryDir sandbox;
};

TEST_F(HighResolution, ThumbnailsHaveTwiceTheDevicePixelsOverTheSameLogicalCells)
{
    MainWindow& f = start(sandbox.path());
    ASSERT_TRUE(idle());
    if (f.devicePixelRatioF() != 2.0)
        GTEST_SKIP() << "the screen's device-pixel ratio is " << f.devicePixelRatioF() << ", not 2 (QT_SCALE_FACTOR=2)";
    // The logical layout is that of any screen.
    EXPECT_EQ(f.size(), QSize(728, 503));
    const layout::Result expected = layout::compute(f.width(), f.height());
    const int S = expected.S;
    EXPECT_EQ(state().thumbCellSize, S);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(f.thumbnailCells[std::size_t(i)]->geometry(), expected.cells[std::size_t(i)]) << i;

    PictureBox* cell = f.thumbnailCells[0];
    EXPECT_EQ(cell->image().size(), cell->innerSize() * 2);
    EXPECT_EQ(cell->image().devicePixelRatio(), 2.0);
    // 400 x 300 into the cell: twice the pixels a screen at 100 % gets (page::fit(400, 300, S)).
    EXPECT_EQ(drawnRect(cell), QRect(QPoint(0, 0), page::fit(400, 300, S) * 2));
    // A small picture is enlarged to the device cell as it is to the logical one.
    EXPECT_EQ(drawnRect(f.thumbnailCells[1]), QRect(QPoint(0, 0), page::fit(30, 60, S) * 2));
    // The pictures drawn in code for the screen are drawn in its pixels; the paper's is not.
    EXPECT_EQ(f.storedPictures[1].size(), QSize(200, 200));
    EXPECT_EQ(f.storedPictures[1].devicePixelRatio(), 2.0);
    EXPECT_EQ(f.storedPictures[0].size(), QSize(100, 100));
    EXPECT_EQ(f.menuButtonFaces[2].size(), QSize(100, 24));
    testsupport::saveScreenshot(&f, QStringLiteral("main-window-device-pixel-ratio-2"));
}

TEST_F(HighResolution, TheSlideshowFitsPicturesInDevicePixels)
{
    MainWindow& f = start(sandbox.path());
    ASSERT_TRUE(idle());
    if (f.devicePixelRatioF() != 2.0)
        GTEST_SKIP() << "the screen's device-pixel ratio is " << f.devicePixelRatioF() << ", not 2 (QT_SCALE_FACTOR=2)";
    Slideshow& s = app->slideshow();
    s.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.pictureSurface->image().width() > 100; }));
    const QSize logical = s.pictureSurface->size();
    EXPECT_EQ(s.pictureSurface->image().devicePixelRatio(), 2.0);
    EXPECT_NEAR(s.pictureSurface->image().width(), 2 * logical.width(), 1);
    EXPECT_NEAR(s.pictureSurface->image().height(), 2 * logical.height(), 1);
    s.close();
}

TEST_F(HighResolution, TheViewerShowsOnePicturePixelPerDevicePixel)
{
    MainWindow& f = start(sandbox.path());
    ASSERT_TRUE(idle());
    if (f.devicePixelRatioF() != 2.0)
        GTEST_SKIP() << "the screen's device-pixel ratio is " << f.devicePixelRatioF() << ", not 2 (QT_SCALE_FACTOR=2)";
    state().currentFileName = QStringLiteral("a.jpg");
    Viewer& v = app->viewer();
    ASSERT_TRUE(testsupport::waitUntil([&] { return v.showsPicture(); }));
    EXPECT_TRUE(v.pictureSurface->stretchedPicture().isNull());
    EXPECT_EQ(v.pictureSurface->size(), QSize(200, 150));
    EXPECT_EQ(v.pictureSurface->image().size(), QSize(400, 300));
    EXPECT_TRUE(v.windowTitle().startsWith(QStringLiteral("a.jpg   400×300"))) << v.windowTitle().toStdString();
}

} // namespace
