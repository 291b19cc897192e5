// The slideshow as the main window opens it with its button.

#include "app/Application.h"
#include "app/Form1.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/ScriptedDialogs.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "slideshow/Form3.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SlideshowFromMainWindow, Command3OpensTheShowOfTheFolderOrRaisesTheOpenOne)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString previous = QDir::currentPath();
    for (const char* name : {"a.jpg", "b.jpg", "notes.txt", "other/c.jpg"}) {
        QDir().mkpath(root.filePath(QStringLiteral("other")));
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(root.filePath(QString::fromLatin1(name)), "JPG");
    }
    platform::fake::ScriptedDialogs dialogs;
    dialogs.onFailure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
    platform::fake::FakeDisplaySettings display;
    display.currentMode = {24, 1280, 1024, 60};
    platform::fake::FakeDrives drives;
    drives.list = {{QStringLiteral("/"), QStringLiteral("/"), platform::DriveKind::Fixed}};
    platform::Services services;
    services.dialogs = &dialogs;
    services.display = &display;
    services.drives = &drives;
    QDir::setCurrent(root.path());
    {
        Application app(services);
        app.StartUp();
        Form1& f = app.form1();
        f.endProgram = [] {};
        ASSERT_TRUE(testsupport::waitUntil([&] { return !f.rendering(); }));
        ASSERT_TRUE(f.Command3->isEnabled());

        f.Command3->click();
        ASSERT_TRUE(app.form3Exists());
        Form3& s = app.form3();
        EXPECT_TRUE(s.isVisible());
        ASSERT_EQ(s.List1->count(), 2);
        EXPECT_EQ(s.List1->item(1)->text(), QStringLiteral("b.jpg"));
        EXPECT_TRUE(testsupport::waitUntil([&] { return s.drawnIndex() == 0; }));
        EXPECT_EQ(s.Picture2->size(), QSize(1180, 885));
        // The show keeps to its folder's pictures when the main window moves to another folder.
        f.setDir1Path(root.filePath(QStringLiteral("other")));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !f.rendering(); }));
        EXPECT_EQ(app.state().PageFileNames[0], QStringLiteral("c.jpg"));
        s.Command4_Click();
        ASSERT_TRUE(testsupport::waitUntil([&] { return s.drawnIndex() == 1; }));
        EXPECT_FALSE(s.drawnReadFailed());
        EXPECT_EQ(s.windowTitle(), QStringLiteral("スライドショー   b.jpg"));

        // A second request brings the same show to the front, where it was.
        f.Command3->click();
        EXPECT_EQ(&app.form3(), &s);
        EXPECT_EQ(s.Label2->text(), QStringLiteral("2 / 2"));

        // Closed, the main window is as it was and the button opens a new show from the start.
        s.Unload();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !app.form3Exists(); }));
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(app.state().PageFileNames[0], QStringLiteral("c.jpg"));
        f.Command3->click();
        ASSERT_TRUE(app.form3Exists());
        EXPECT_EQ(app.form3().Label2->text(), QStringLiteral("1 / 1"));
        dialogs.verifyAllUsed();
    }
    QDir::setCurrent(previous);
}

} // namespace
