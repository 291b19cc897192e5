#pragma once
// The album started in a folder of real files, with scripted dialogs and folder picks, for the
// tests of the file-manager mode and its batch operations.

#include "filemanager/FileManagerPanel.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/WindowFixture.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

class FileManagerTest : public AlbumWindowTest {
protected:
    void SetUp() override
    {
        AlbumWindowTest::SetUp();
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(dataHome.isValid());
        album = root.path() + QStringLiteral("/album");
        QDir().mkpath(album);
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

    // Starts in the folder (the album by default) once its first page is drawn.
    MainWindow& start(const QString& folder = {})
    {
        MainWindow& f = AlbumWindowTest::start(folder.isEmpty() ? album : folder);
        EXPECT_TRUE(idle());
        return f;
    }
    // Starts in the album and enters the mode.
    FileManagerPanel& enter()
    {
        if (!app)
            start();
        FileManagerPanel& p = app->fileManager();
        QTest::mouseClick(app->mainWindow().fileManagerButton, Qt::LeftButton);
        EXPECT_TRUE(state().fileManagerModeActive);
        return p;
    }
    void clickSlot(int slot) { click(app->mainWindow().thumbnailCells[std::size_t(slot)]); }
    FileManagerPanel& fm() { return app->fileManager(); }
    QStringList selection() { return fm().selection().names(); }
    // Whether a slot's caption shows its file as selected.
    bool marked(int slot)
    {
        return app->mainWindow().thumbnailCaptions[std::size_t(slot)]->palette().color(QPalette::Window) == QColor(255, 255, 0);
    }
    QStringList markedSlots()
    {
        QStringList out;
        for (int i = 0; i < 20; ++i)
            if (marked(i))
                out << state().pageFileNames[std::size_t(i)];
        return out;
    }

    platformtest::TempDir root;
    platformtest::TempDir dataHome;
    platformtest::ScopedEnv xdg{"XDG_DATA_HOME", dataHome.path().toLocal8Bit()};
    QString album;
};
