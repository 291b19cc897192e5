#pragma once
// A viewer opened on real picture files in a temporary folder, with scripted services.

#include "state/SharedState.h"
#include "browse/FileList.h"
#include "browse/ThumbnailPipeline.h"
#include "platform/Services.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/ShellFileOperation.h"
#include "platform/fake/RecordingLauncher.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "platform/fake/ScriptedShell.h"
#include "viewer/SingleFileCommands.h"
#include "viewer/Viewer.h"
#include "wizard/WizardList.h"

#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

class ViewerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a picture of this size (a gradient with a frame, so a screenshot shows its edges).
    QString writePicture(const QString& name, QSize size, const char* format = "JPG");
    // Opens the viewer on currentFolder / currentFileName, with firstLook, decode and budget when
    // set, and waits until it shows the first look or the picture.
    Viewer& open(const QString& fileName);
    // The same without waiting for what its worker reads.
    Viewer& openWithoutWaiting(const QString& fileName);
    // Processes events until the viewer has been destroyed.
    bool viewerGone();
    // The commands of the main window's menu, acting on currentFolder and currentFileName.
    SingleFileCommands& mainCommands();
    QString pathOf(const QString& name) const;
    bool exists(const QString& name) const;
    // Whether the desktop trash of the test holds this name, with its info file.
    bool inTrash(const QString& name) const;

    QTemporaryDir folder;
    QString previousFolder;
    SharedState state;
    WizardList wizard;
    FileList fileList;
    QWidget mainWindow;
    int renders = 0;
    // Whether the viewer was still open when the main page was redrawn.
    bool viewerOpenAtRender = false;
    QTemporaryDir dataHome;
    QByteArray previousDataHome;
    platform::fake::ScriptedFileDialogs fileDialogs;
    platform::fake::ScriptedShell shell;
    std::unique_ptr<platform::FileOperationEngine> engine;
    platform::fake::RecordingLauncher launcher;
    std::unique_ptr<SingleFileCommands> mainCommands_;
    platform::fake::ScriptedDialogs dialogs;
    platform::fake::FakeDisplaySettings display;
    platform::Services services;
    QPointer<Viewer> viewer;
    picture::FirstLook firstLook;
    std::function<picture::PlacedPicture(const QString& path)> decode;
    std::shared_ptr<thumbs::DecodeBudget> budget;
};
