#pragma once
// Keyboard and folder navigation of the main window: the function keys (F1 prints the folders
// at the current level, F5 opens the album index below), opening a folder through the folder
// picker, stepping to the previous and next folder at the same level, and the commands that
// build and jump to the album index and open a single file.

#include "state/SharedState.h"
#include "platform/QtOperationProgress.h"
#include "platform/Services.h"

#include <QObject>

class MainWindow;

class Navigation : public QObject {
    Q_OBJECT
public:
    Navigation(MainWindow& window, SharedState& state, const platform::Services& services);
    ~Navigation() override;

    // Key preview: every key pressed in the main window comes here before the focused control.
    // keyCode counts the function keys from 112 (F1).
    void keyDown(int keyCode, Qt::KeyboardModifiers shift);

    void openFolder();
    void openPreviousSibling();
    void openNextSibling();
    void openFile();
    // What the open-file command does with a chosen file, also for a picture named on the
    // command line: its folder is opened on the page that holds it, with its caption marked.
    void openFileOnPage(const QString& folder, const QString& name);
    void buildAlbumIndex();
    void followMenuButton();

    // F1: prints the folders at the current level, one full path a line, on the default
    // printer (a failure is told with the offer of a PDF file).
    void printSiblingList();

    // The progress window of the album-index build; tests and the benchmark replace it.
    platform::OperationProgress* buildProgress = &buildProgress_;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openMenuFolder();
    void openSibling(int index);
    void markCaption(int slot);

    MainWindow& window_;
    SharedState& state_;
    platform::Services services_;
    platform::QtOperationProgress buildProgress_;
    // Position of the last file opened with openFileButton in the folder's list.
    int foundPosition_ = 0;
};
