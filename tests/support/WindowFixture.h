#pragma once
// The scripted platform fakes as the album's services, and the album started on real folders
// with them, for the tests that work its windows as the user does: questions, pickers, file
// operations and print jobs are answered by the fakes, and whatever a test did not expect fails it.

#include "app/Application.h"
#include "app/MainWindow.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/RecordingPrinter.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "platform/fake/ScriptedShell.h"
#include "resources/PictureBox.h"
#include "tests/support/TestSupport.h"
#include "wizard/LayoutWizard.h"
#include "wizard/WizardList.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The scripted fakes as the album's services, for the tests of a window on its own.
class ScriptedServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto failure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        dialogs.onFailure = failure;
        shell.onFailure = failure;
        fileDialogs.onFailure = failure;
        display.currentMode = screenMode();
        drives.list = {{QStringLiteral("/"), QStringLiteral("/"), platform::DriveKind::Fixed}};
        services.dialogs = &dialogs;
        services.display = &display;
        services.drives = &drives;
        services.shell = &shell;
        services.fileDialogs = &fileDialogs;
        services.printing = &printing;
    }
    void TearDown() override
    {
        dialogs.verifyAllUsed();
        shell.verifyAllUsed();
        fileDialogs.verifyAllUsed();
    }

    // The screen the windows open on.
    virtual platform::DisplayMode screenMode() const { return {24, 1280, 1024, 60}; }

    // A picture of one colour (by default one of the path's own), as BMP for a .bmp name, else JPEG.
    static void writePicture(const QString& path, QSize size = {64, 48}, std::optional<QColor> colour = {})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour.value_or(QColor::fromHsv(int(qHash(path) % 360), 160, 230)));
        const QString ext = path.right(3).toLower();
        ASSERT_TRUE(image.save(path, ext == QLatin1String("bmp") ? "BMP" : "JPG")) << path.toStdString();
    }
    // The extent of what is drawn in a thumbnail cell (in its own pixels): the bounding box of
    // the pixels lighter than near-black.
    static QRect drawnRect(const PictureBox* cell)
    {
        const QImage& img = cell->image();
        QRect r;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) > 40)
                    r |= QRect(x, y, 1, 1);
        return r;
    }

    platform::fake::ScriptedDialogs dialogs;
    platform::fake::ScriptedShell shell;
    platform::fake::ScriptedFileDialogs fileDialogs;
    platform::fake::FakeDisplaySettings display;
    platform::fake::FakeDrives drives;
    platform::fake::FakePrintSystem printing;
    platform::Services services;
};

// The whole album started in a folder with those fakes, for the tests that work it from the
// main window.
class AlbumWindowTest : public ScriptedServicesTest {
protected:
    void SetUp() override
    {
        ScriptedServicesTest::SetUp();
        previousFolder = QDir::currentPath();
    }
    void TearDown() override
    {
        ScriptedServicesTest::TearDown();
        app.reset();
        QDir::setCurrent(previousFolder);
    }

    // Starts the album in the folder, as from a terminal there; the first page may still be
    // drawing when it returns.
    MainWindow& start(const QString& folder)
    {
        QDir::setCurrent(folder);
        app = std::make_unique<Application>(services);
        app->startUp();
        MainWindow& f = app->mainWindow();
        f.endProgram = [] {};
        return f;
    }
    // Whether the main window finished drawing its page.
    bool idle()
    {
        return testsupport::waitUntil([&] { return !app->mainWindow().rendering(); });
    }
    void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        EXPECT_TRUE(idle());
    }
    SharedState& state() { return app->state(); }
    // Makes the main window's folder-list entry whose path ends with pathEnd the current one and
    // gives the list the focus; false when the list has no such entry.
    bool chooseInFolderList(const QString& pathEnd)
    {
        QListWidget* list = app->mainWindow().folderList;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole).toString().endsWith(pathEnd)) {
                list->setCurrentItem(list->item(i));
                list->setFocus();
                return true;
            }
        }
        return false;
    }

    QString previousFolder;
    std::unique_ptr<Application> app;
};

// The layout wizard on its own, opened on a folder of its pictures.
class LayoutWizardFixture : public ScriptedServicesTest {
protected:
    void SetUp() override
    {
        ScriptedServicesTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        state.currentFolder = dir.path();
    }
    void TearDown() override
    {
        ScriptedServicesTest::TearDown();
        delete wizardWindow.data();
    }
    // Drags the box of slot, held by the left button at its point grab, so that its corner
    // comes to the sheet point corner.
    void drag(int slot, QPoint grab, QPoint corner)
    {
        PictureBox* box = wizardWindow->slotBoxes[std::size_t(slot)];
        QTest::mousePress(box, Qt::LeftButton, {}, grab);
        const QPoint local = corner + grab - box->pos();
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(box->mapToGlobal(local)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
        QTest::mouseRelease(box, Qt::LeftButton, {}, local);
    }

    QTemporaryDir dir;
    SharedState state;
    WizardList list;
    QPointer<LayoutWizard> wizardWindow;
};
