// The slideshow as the main window opens it with its button.

#include "app/Application.h"
#include "app/MainWindow.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/ScriptedDialogs.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "slideshow/Slideshow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowFixture.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SlideshowFromMainWindow : public AlbumWindowTest {
protected:
    QTemporaryDir root;
};

TEST_F(SlideshowFromMainWindow, SlideshowButtonOpensTheShowOfTheFolderOrRaisesTheOpenOne)
{
    ASSERT_TRUE(root.isValid());
    QDir().mkpath(root.filePath(QStringLiteral("other")));
    for (const char* name : {"a.jpg", "b.jpg", "notes.txt", "other/c.jpg"})
        writePicture(root.filePath(QString::fromLatin1(name)), {64, 48}, QColor(Qt::darkCyan));
    MainWindow& f = start(root.path());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !f.rendering(); }));
    ASSERT_TRUE(f.slideshowButton->isEnabled());

    f.slideshowButton->click();
    ASSERT_TRUE(app->slideshowExists());
    Slideshow& s = app->slideshow();
    EXPECT_TRUE(s.isVisible());
    ASSERT_EQ(s.fileNameList->count(), 2);
    EXPECT_EQ(s.fileNameList->item(1)->text(), QStringLiteral("b.jpg"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return s.drawnIndex() == 0; }));
    EXPECT_EQ(s.pictureSurface->size(), QSize(1180, 885));
    // The show keeps to its folder's pictures when the main window moves to another folder.
    f.setFolderPath(root.filePath(QStringLiteral("other")));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !f.rendering(); }));
    EXPECT_EQ(app->state().pageFileNames[0], QStringLiteral("c.jpg"));
    s.showNext();
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.drawnIndex() == 1; }));
    EXPECT_FALSE(s.drawnReadFailed());
    EXPECT_EQ(s.windowTitle(), QStringLiteral("スライドショー   b.jpg"));

    // A second request brings the same show to the front, where it was.
    f.slideshowButton->click();
    EXPECT_EQ(&app->slideshow(), &s);
    EXPECT_EQ(s.positionLabel->text(), QStringLiteral("2 / 2"));

    // Closed, the main window is as it was and the button opens a new show from the start.
    s.unload();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !app->slideshowExists(); }));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(app->state().pageFileNames[0], QStringLiteral("c.jpg"));
    f.slideshowButton->click();
    ASSERT_TRUE(app->slideshowExists());
    EXPECT_EQ(app->slideshow().positionLabel->text(), QStringLiteral("1 / 1"));
    dialogs.verifyAllUsed();
}

} // namespace
