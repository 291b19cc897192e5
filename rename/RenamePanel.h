#pragma once
// The rename panel Frame4 of the main window: entering and leaving sequential-rename mode, the
// mode's page renderer, the order list's commands, the naming settings, running the rename,
// undoing the last one, and finishing or undoing a rename that was stopped, when its folder
// is opened again.

#include "Naming.h"
#include "OrderList.h"
#include "Plan.h"
#include "browse/FileList.h"
#include "platform/Services.h"
#include "state/SharedState.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class FrameBox;
class PictureBox;
class PictureButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTimer;
class QWidget;
class WizardList;
namespace browse {
class PageDrawing;
}
namespace platform {
class FileSystem;
}

class RenamePanel : public QObject {
    Q_OBJECT
public:
    // What the panel uses of the main window.
    struct MainWindowLink {
        QWidget* window = nullptr;           // owner of the questions; its caption blinks
        FrameBox* Frame4 = nullptr;          // the panel's frame, placed by the main window
        QWidget* Picture4 = nullptr;         // the page area
        std::array<PictureBox*, 20> Pic{};
        std::array<QLabel*, 20> Label1{};
        QLabel* Label6 = nullptr;            // the folder title
        FileList* File1 = nullptr;
        PictureButton* Command11 = nullptr;  // the side column's entry button
        QTimer* Timer2 = nullptr;
        browse::PageDrawing* drawing = nullptr;
        QImage errorPicture;                 // Picture2(1)
        const WizardList* wizard = nullptr;
        std::function<void()> HideBrowseControls;
        std::function<void()> ShowBrowseControls;
        std::function<void()> RenderPage;
        std::function<QString()> mainCaption;
        // Left edge of the panel: the page area's width - 140.
        std::function<int()> panelLeft;
    };

    RenamePanel(SharedState& state, const platform::Services& services, MainWindowLink link,
                QObject* parent = nullptr);
    ~RenamePanel() override;

    void Command11_Click();
    void Command38_Click();
    void RenderRenamePage();
    void Command35_Click();
    void Command36_Click();
    void Command37_Click();
    void List10_DblClick(int row);
    void Pic_Click(int index);
    void Command29_Click();
    void Command30_Click();
    void Command32_Click();
    void Command33_Click();
    void Command31_Click();
    void Command34_Click();
    void Option1_Click(int index);
    void Command28_Click();

    // Puts back the names of the last completed rename (after a question).
    void Undo_Click();
    bool undoAvailable() const { return lastDone_.has_value(); }
    // The main window opens a folder: a rename that was stopped there is finished or undone.
    void folderOpening(const QString& folder);

    // The main window's page list changed: List10 gets the same items.
    void setPageList(const QStringList& items);
    // Where the renames are done (tests inject failures); the real file system by default.
    void setFileSystem(platform::FileSystem* fs) { fs_ = fs; }

    const seqrename::OrderList& List7() const { return List7_; }
    int RenamePage() const { return List7_.page(); }
    int RenamePageCount() const { return List7_.pageCount(); }
    int RenameNumberLimit = 10000;

    // Controls, under their own names.
    QLabel* Label11 = nullptr;
    PictureBox* Picture12 = nullptr;     // drawing progress
    QLabel* Label10 = nullptr;           // page info
    PictureButton* Command35 = nullptr;
    PictureButton* Command36 = nullptr;
    PictureButton* Command37 = nullptr;
    QListWidget* List10 = nullptr;
    FrameBox* Frame8 = nullptr;          // reorder
    PictureButton* Command29 = nullptr;
    PictureButton* Command30 = nullptr;
    PictureButton* Command32 = nullptr;
    PictureButton* Command33 = nullptr;
    PictureButton* Command31 = nullptr;
    PictureButton* Command34 = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label13 = nullptr;
    FrameBox* Frame6 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    QCheckBox* Check1 = nullptr;
    PictureBox* Picture7 = nullptr;      // rename progress
    PictureButton* Command28 = nullptr;
    PictureButton* Command38 = nullptr;
    // The undo command, shown on the page area after a completed rename of the folder shown.
    PictureButton* UndoButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void connectControls();
    void setControlsDuringDrawing(bool drawing);
    void setPagingAvailability();
    void markPicked();
    void apply(const seqrename::OrderList::Effect& effect);
    void exchangeSlots(int a, int b);
    int digits() const;
    platform::FileSystem& fs() const;
    // Runs a checked plan with the progress strip and the window kept live; shows what went
    // wrong. Returns whether every file got its new name.
    bool execute(const seqrename::Plan& plan, PictureBox* strip);
    void leaveAfterRun();
    void updateUndoButton();
    QString refusalLine(const seqrename::CheckResult& check) const;

    SharedState& state_;
    platform::Services services_;
    MainWindowLink link_;
    seqrename::OrderList List7_;
    platform::FileSystem* fs_ = nullptr;
    std::optional<seqrename::Plan> lastDone_;
    QString checkedFolder_;
    bool running_ = false;
    int pressedSlot_ = -1;
    int doubleClickedSlot_ = -1;
};
