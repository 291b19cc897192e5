// The main window moved to a screen of another device-pixel ratio (offscreen, the ratio supplied
// to what the window reads, the screen change sent as Qt sends it): the pictures and button faces
// drawn in device pixels are drawn again at the new ratio, the paper's notice is not, and the page
// shown, in its mode, is drawn again; the same ratio again redraws nothing.

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/ScreenRatio.h"
#include "filemanager/FileManagerPanel.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "tests/support/WindowFixture.h"

#include <QApplication>
#include <QEvent>

namespace {

class ScreenRatioTest : public AlbumWindowTest {
protected:
    void SetUp() override
    {
        AlbumWindowTest::SetUp();
        ASSERT_TRUE(root.isValid());
        // Two pages of pictures of one colour each.
        for (int i = 0; i < 25; ++i)
            writePicture(root.filePath(QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0'))), {40, 30});
    }
    MainWindow& startAlbum()
    {
        MainWindow& f = start(root.path());
        EXPECT_TRUE(idle());
        return f;
    }
    // The window comes to a screen of this ratio.
    void moveToScreenOf(qreal ratio)
    {
        app->screenRatio().screenRatio = [ratio] { return ratio; };
        QEvent changed(QEvent::ScreenChangeInternal);
        QApplication::sendEvent(&app->mainWindow(), &changed);
        EXPECT_TRUE(idle());
    }
    qint64 firstCellKey() { return app->mainWindow().thumbnailCells[0]->image().cacheKey(); }

    QTemporaryDir root;
};

TEST_F(ScreenRatioTest, PicturesAndFacesAreDrawnAgainAtTheNewRatioAndThePageWithThem)
{
    MainWindow& f = startAlbum();
    const qreal start = f.devicePixelRatioF();
    const QSize face = f.menuButtonFaces[2].deviceIndependentSize().toSize();
    const qint64 drawn = firstCellKey();
    const qint64 picture = f.storedPictures[1].cacheKey();

    // Another screen at the same ratio: nothing to draw again.
    moveToScreenOf(start);
    EXPECT_EQ(f.storedPictures[1].cacheKey(), picture);
    EXPECT_EQ(firstCellKey(), drawn);

    for (const qreal ratio : {2.0, 1.5, start}) {
        SCOPED_TRACE(ratio);
        const qint64 before = firstCellKey();
        moveToScreenOf(ratio);
        EXPECT_EQ(app->screenRatio().drawnAt(), ratio);
        EXPECT_EQ(f.storedPictures[1].devicePixelRatio(), ratio);
        EXPECT_EQ(f.storedPictures[1].size(), QSize(100, 100) * ratio);
        EXPECT_EQ(f.storedPictures[2].devicePixelRatio(), ratio);
        // The paper's notice prints as before.
        EXPECT_EQ(f.storedPictures[0].size(), QSize(100, 100));
        EXPECT_EQ(f.storedPictures[0].devicePixelRatio(), 1.0);
        for (const QImage& image : f.menuButtonFaces) {
            EXPECT_EQ(image.devicePixelRatio(), ratio);
            EXPECT_EQ(image.deviceIndependentSize().toSize(), face);
        }
        // The album-index button shows the new face, and the page is drawn again.
        EXPECT_EQ(f.menuFolderButton->faceImage().cacheKey(), f.menuButtonFaces[2].cacheKey());
        EXPECT_NE(firstCellKey(), before);
    }
}

TEST_F(ScreenRatioTest, TheFileManagerPageShownIsDrawnAgainInItsMode)
{
    MainWindow& f = startAlbum();
    click(f.fileManagerButton);
    FileManagerPanel& panel = app->fileManager();
    click(panel.nextPageButton);
    ASSERT_EQ(panel.fileManagerPage, 2);
    const QImage shown = f.thumbnailCells[0]->image().copy();
    const qint64 before = firstCellKey();

    moveToScreenOf(2.0);
    EXPECT_TRUE(state().fileManagerModeActive);
    EXPECT_EQ(panel.fileManagerPage, 2);
    EXPECT_NE(firstCellKey(), before);
    // The same picture as before: page 2's first, not the browsing page's.
    EXPECT_EQ(f.thumbnailCells[0]->image(), shown);
}

} // namespace
