#pragma once
// The album started in a folder of real files, with scripted dialogs and folder picks, for the
// tests of the file-manager mode and its batch operations.

#include "app/Application.h"
#include "app/Form1.h"
#include "filemanager/FileManagerPanel.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedShell.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

class FileManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(dataHome.isValid());
        previousFolder = QDir::currentPath();
        auto failure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        dialogs.onFailure = failure;
        shell.onFailure = failure;
        display.currentMode = {24, 1280, 1024, 60};
        drives.list = {{QStringLiteral("/"), QStringLiteral("/"), platform::DriveKind::Fixed}};
        services.dialogs = &dialogs;
        services.display = &display;
        services.drives = &drives;
        services.shell = &shell;
        album = root.path() + QStringLiteral("/album");
        QDir().mkpath(album);
    }
    void TearDown() override
    {
        dialogs.verifyAllUsed();
        shell.verifyAllUsed();
        app.reset();
        QDir::setCurrent(previousFolder);
    }

    static void writePicture(const QString& path, QSize size = {64, 48})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(int(qHash(path) % 360), 160, 230));
        const QString ext = path.right(3).toLower();
        ASSERT_TRUE(image.save(path, ext == QLatin1String("bmp") ? "BMP" : "JPG")) << path.toStdString();
    }
    // Pictures p00.jpg, p01.jpg, ... in the album.
    void writePictures(int count)
    {
        for (int i = 0; i < count; ++i)
            writePicture(album + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    }
    static void writeText(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    Form1& start(const QString& folder = {})
    {
        QDir::setCurrent(folder.isEmpty() ? album : folder);
        app = std::make_unique<Application>(services);
        app->StartUp();
        Form1& f = app->form1();
        f.endProgram = [] {};
        EXPECT_TRUE(idle());
        return f;
    }
    // Starts in the album and enters the mode.
    FileManagerPanel& enter()
    {
        if (!app)
            start();
        FileManagerPanel& p = app->fileManager();
        QTest::mouseClick(app->form1().Command16, Qt::LeftButton);
        EXPECT_TRUE(state().FileManagerModeActive);
        return p;
    }
    bool idle()
    {
        return testsupport::waitUntil([&] { return !app->form1().rendering(); });
    }
    void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        EXPECT_TRUE(idle());
    }
    void clickSlot(int slot) { click(app->form1().Pic[std::size_t(slot)]); }
    SharedState& state() { return app->state(); }
    FileManagerPanel& fm() { return app->fileManager(); }
    QStringList selection() { return fm().List5().names(); }
    // Whether a slot's caption shows its file as selected.
    bool marked(int slot)
    {
        return app->form1().Label1[std::size_t(slot)]->palette().color(QPalette::Window) == QColor(255, 255, 0);
    }
    QStringList markedSlots()
    {
        QStringList out;
        for (int i = 0; i < 20; ++i)
            if (marked(i))
                out << state().PageFileNames[std::size_t(i)];
        return out;
    }

    platformtest::TempDir root;
    platformtest::TempDir dataHome;
    platformtest::ScopedEnv xdg{"XDG_DATA_HOME", dataHome.path().toLocal8Bit()};
    QString album;
    QString previousFolder;
    platform::fake::ScriptedDialogs dialogs;
    platform::fake::FakeDisplaySettings display;
    platform::fake::FakeDrives drives;
    platform::fake::ScriptedShell shell;
    platform::Services services;
    std::unique_ptr<Application> app;
};
