#pragma once
// The file-manager panel of the main window: entering and leaving the mode, the mode's page
// renderer, the selection commands, the show-all box, and the batch copy, move and delete of the
// selection.

#include "BatchOperation.h"
#include "Selection.h"
#include "modepanel/ModePanel.h"

#include <QFuture>
#include <QImage>
#include <QString>
#include <atomic>
#include <functional>

class QCheckBox;
namespace platform {
class FileSystem;
}

class FileManagerPanel : public ModePanel {
    Q_OBJECT
public:
    // What the panel uses of the main window besides what every mode panel does.
    struct MainWindowLink : ModePanel::MainWindowLink {
        QImage documentIcon;                 // drawn for a file that is no picture
        // The root of the drive list's drive.
        std::function<QString()> driveRoot;
    };

    FileManagerPanel(SharedState& state, const platform::Services& services, MainWindowLink link,
                     QObject* parent = nullptr);
    ~FileManagerPanel() override;

    void enter() override;
    void leave() override;
    // Draws page fileManagerPage of the folder in the mode's style.
    void renderFileManagerPage();
    // A click on a thumbnail while the mode is on.
    void toggleSlot(int index);
    // Clear, select the page, select the folder.
    void clearSelection();
    void selectPage();
    void selectFolder();
    void showAllFilesToggled();
    // Copy, move and delete the selection.
    void copySelection();
    void moveSelection();
    void deleteSelection();

    // Where batches do their file work (tests inject failures); the real file system by default.
    void setFileSystem(platform::FileSystem* fs) { fs_ = fs; }
    // Whether a batch is running.
    bool batchRunning() const { return batchRunning_; }

    const filemanager::Selection& selection() const { return selection_; }
    int fileManagerPage = 1;
    int fileManagerPageCount = 1;
    int lastPageSlot = -1;
    QString savedFilePattern;

    // Controls besides the paging row.
    QLabel* headingLabel = nullptr;
    QLabel* instructionsLabel = nullptr;
    FrameBox* bulkSelectionFrame = nullptr;        // 一括選択
    PictureButton* selectPageButton = nullptr;     // ページ内
    PictureButton* selectFolderButton = nullptr;   // フォルダ内
    FrameBox* selectedFilesFrame = nullptr;        // 選択済みファイル
    QLabel* selectedCountLabel = nullptr;
    PictureButton* clearSelectionButton = nullptr; // 選択クリア
    QCheckBox* showAllFilesCheck = nullptr;
    FrameBox* operationsFrame = nullptr;           // 選択ファイル
    PictureBox* batchProgress = nullptr;
    PictureButton* copyButton = nullptr;           // 保存
    PictureButton* moveButton = nullptr;           // 移動
    PictureButton* deleteButton = nullptr;         // 削除
    // The new-folder button. Its face is drawn here; its click belongs to the folder manager,
    // which connects to the button's clicked signal.
    PictureButton* newFolderButton = nullptr;      // 新規フォルダの作成
    FileList destinationFiles;                     // the destination's files for the same-name test

protected:
    int currentPage() const override { return fileManagerPage; }
    int currentPageCount() const override { return fileManagerPageCount; }
    void turnToPage(int page) override;
    bool acceptsSlotClick() const override { return state_.fileManagerModeActive; }
    void slotClicked(int index) override { toggleSlot(index); }
    std::vector<QWidget*> controlsHeldWhileDrawing() const override;
    bool modeActive() const override { return state_.fileManagerModeActive; }
    QString activeCaption() const override;
    QString idleCaption() const override;
    void setPagingAvailability() override;

private:
    void createControls();
    void writeSelectedCount();
    void markSlots(bool fromSelection, int lastSlot);
    bool onOpticalDrive() const;
    // Runs a batch off the interface thread and brings the selection and page up to date.
    void runBatch(const filemanager::BatchJob& job, bool redraw);
    void copyOrMove(bool move);
    void drawBatchProgress(int i, int n);

    // What the panel keeps of its own part of the link; the shared part is the base's link_.
    QImage documentIcon_;
    std::function<QString()> driveRoot_;
    filemanager::Selection selection_;
    platform::FileSystem* fs_ = nullptr;
    platform::FileSystem& fileSystem() const;
    bool batchRunning_ = false;
    std::atomic<bool> stopBatch_{false};
    QFuture<filemanager::BatchOutcome> batch_;
};
