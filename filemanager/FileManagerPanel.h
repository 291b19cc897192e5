#pragma once
// The file-manager panel Frame2 of the main window: entering and leaving the mode, the mode's
// page renderer, the selection commands, the show-all box, the caption blinking of both modes
// (Timer2), and the batch copy, move and delete of the selection.

#include "BatchOperation.h"
#include "Selection.h"
#include "browse/FileList.h"
#include "platform/Services.h"
#include "state/SharedState.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QString>
#include <array>
#include <atomic>
#include <functional>

class FrameBox;
class PictureBox;
class PictureButton;
class QCheckBox;
class QLabel;
class QListWidget;
class QTimer;
class QWidget;
class WizardList;
namespace browse {
class PageDrawing;
}
namespace platform {
class FileSystem;
}

class FileManagerPanel : public QObject {
    Q_OBJECT
public:
    // What the panel uses of the main window.
    struct MainWindowLink {
        QWidget* window = nullptr;           // owner of the questions; its caption blinks
        FrameBox* Frame2 = nullptr;          // the panel's frame, placed by the main window
        QWidget* Picture4 = nullptr;         // the page area, held still while a batch runs
        std::array<PictureBox*, 20> Pic{};
        std::array<QLabel*, 20> Label1{};
        QLabel* Label6 = nullptr;            // the folder title
        FileList* File1 = nullptr;
        PictureButton* Command16 = nullptr;  // the side column's entry button
        QTimer* Timer2 = nullptr;
        bool* CaptionBlinkPhase = nullptr;
        browse::PageDrawing* drawing = nullptr;
        QImage errorPicture;                 // Picture2(1)
        QImage documentIcon;                 // Picture2(2)
        const WizardList* wizard = nullptr;
        std::function<void()> HideBrowseControls;
        std::function<void()> ShowBrowseControls;
        std::function<void()> RenderPage;
        std::function<QString()> mainCaption;
        // The root of the drive list's drive.
        std::function<QString()> driveRoot;
        // Left edge of the panel: the page area's width - 140.
        std::function<int()> panelLeft;
    };

    FileManagerPanel(SharedState& state, const platform::Services& services, MainWindowLink link,
                     QObject* parent = nullptr);
    ~FileManagerPanel() override;

    // Mode entry and exit.
    void Command16_Click();
    void Command27_Click();
    // Draws page FileManagerPage of the folder in the mode's style.
    void RenderFileManagerPage();
    // Paging and the stop button.
    void Command17_Click();
    void Command18_Click();
    void Command19_Click();
    void List9_DblClick(int row);
    // A click on a thumbnail while the mode is on.
    void Pic_Click(int index);
    // Clear, select the page, select the folder.
    void Command20_Click();
    void Command21_Click();
    void Command22_Click();
    void Check2_Click();
    void Timer2_Timer();
    // Copy, move and delete the selection.
    void Command23_Click();
    void Command24_Click();
    void Command25_Click();

    // The main window's page list changed: List9 gets the same items.
    void setPageList(const QStringList& items);

    // Where batches do their file work (tests inject failures); the real file system by default.
    void setFileSystem(platform::FileSystem* fs) { fs_ = fs; }
    // Whether a batch is running.
    bool batchRunning() const { return batchRunning_; }

    const filemanager::Selection& List5() const { return List5_; }
    int FileManagerPage = 1;
    int FileManagerPageCount = 1;
    int LastSlot = -1;
    QString SavedFilePattern;

    // Controls, under their own names.
    QLabel* Label14 = nullptr;
    QLabel* Label8 = nullptr;
    PictureBox* Picture11 = nullptr;     // drawing progress
    QLabel* Label7 = nullptr;            // page info
    PictureButton* Command17 = nullptr;
    PictureButton* Command18 = nullptr;
    PictureButton* Command19 = nullptr;
    QListWidget* List9 = nullptr;
    FrameBox* Frame = nullptr;           // bulk selection
    PictureButton* Command21 = nullptr;
    PictureButton* Command22 = nullptr;
    FrameBox* Frame7 = nullptr;          // selected files
    QLabel* Label5 = nullptr;
    PictureButton* Command20 = nullptr;
    QCheckBox* Check2 = nullptr;
    FrameBox* Frame5 = nullptr;          // operations on the selected files
    PictureBox* Picture6 = nullptr;      // batch progress
    PictureButton* Command23 = nullptr;
    PictureButton* Command24 = nullptr;
    PictureButton* Command25 = nullptr;
    // The new-folder button. Its face is drawn here; its click belongs to the folder manager,
    // which connects to the button's clicked signal.
    PictureButton* Command26 = nullptr;
    PictureButton* Command27 = nullptr;
    FileList File3;                      // the destination's files for the same-name test

private:
    void createControls();
    void connectControls();
    void writeLabel5();
    void markSlots(bool fromSelection, int lastSlot);
    void setPagingAvailability();
    void setControlsDuringDrawing(bool drawing);
    bool onOpticalDrive() const;
    // Runs a batch off the interface thread and brings the selection and page up to date.
    void runBatch(const filemanager::BatchJob& job, bool redraw);
    void copyOrMove(bool move);
    void drawBatchProgress(int i, int n);

    SharedState& state_;
    platform::Services services_;
    MainWindowLink link_;
    filemanager::Selection List5_;
    platform::FileSystem* fs_ = nullptr;
    bool batchRunning_ = false;
    std::atomic<bool> stopBatch_{false};
    QFuture<filemanager::BatchOutcome> batch_;
    int pressedSlot_ = -1;
    int doubleClickedSlot_ = -1;
};
