#pragma once
// The rename panel of the main window: entering and leaving sequential-rename mode, the mode's
// page renderer, the order list's commands, the naming settings, running the rename, undoing
// the last one, and finishing or undoing a rename that was stopped, when its folder is opened
// again.

#include "Naming.h"
#include "OrderList.h"
#include "Plan.h"
#include "modepanel/ModePanel.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QRadioButton;
namespace platform {
class FileSystem;
}

class RenamePanel : public ModePanel {
    Q_OBJECT
public:
    using MainWindowLink = ModePanel::MainWindowLink;

    RenamePanel(SharedState& state, const platform::Services& services, MainWindowLink link,
                QObject* parent = nullptr);

    void enter() override;
    void leave() override;
    // Draws the order's page in the mode's style.
    void renderRenamePage();
    // A click on a thumbnail picks its entry, or moves the picked one there.
    void clickSlot(int index);
    // The order list's commands.
    void moveOneLater();
    void moveOneEarlier();
    void moveToEnd();
    void moveToStart();
    void reverseOrder();
    void removePicked();
    void chooseDigits(int index);
    void runRename();

    // Puts back the names of the last completed rename (after a question).
    void undoLastRename();
    bool undoAvailable() const { return lastDone_.has_value(); }
    // Another command changed names since: its undo is the one offered now.
    void forgetUndo();
    // Told when a rename can be undone (another command's undo is then no longer offered).
    std::function<void()> undoOffered;
    // Ctrl+Z without an undo of the rename to offer: another command's undo, if it has one.
    std::function<void()> otherUndo;
    // The main window opens a folder: a rename that was stopped there is finished or undone.
    void folderOpening(const QString& folder);

    // Where the renames are done (tests inject failures); the real file system by default.
    void setFileSystem(platform::FileSystem* fs) { fs_ = fs; }

    const seqrename::OrderList& orderList() const { return orderList_; }
    int renamePage() const { return orderList_.page(); }
    int renamePageCount() const { return orderList_.pageCount(); }
    int renameNumberLimit = 10000;

    // Controls besides the paging row.
    QLabel* instructionsLabel = nullptr;
    FrameBox* reorderFrame = nullptr;           // 並び替え
    PictureButton* oneLaterButton = nullptr;    // 一つ後ろへ
    PictureButton* oneEarlierButton = nullptr;  // 一つ前へ
    PictureButton* toEndButton = nullptr;       // 最後へ
    PictureButton* toStartButton = nullptr;     // 最初へ
    PictureButton* reverseButton = nullptr;     // 順番を逆に
    PictureButton* removeButton = nullptr;      // 削除
    QLabel* fileNameLabel = nullptr;
    QLineEdit* baseNameEdit = nullptr;
    QLineEdit* startNumberEdit = nullptr;
    QLabel* sequenceLabel = nullptr;
    FrameBox* digitsFrame = nullptr;            // 番号の桁数
    std::array<QRadioButton*, 3> digitOptions{};  // 2, 3, 4 digits
    QCheckBox* lowerCaseExtensionCheck = nullptr;
    PictureBox* renameProgress = nullptr;
    PictureButton* runRenameButton = nullptr;   // 連番リネーム
    // The undo command, shown on the page area after a completed rename of the folder shown.
    PictureButton* undoButton = nullptr;        // 元に戻す

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    int currentPage() const override { return orderList_.page(); }
    int currentPageCount() const override { return orderList_.pageCount(); }
    void turnToPage(int page) override;
    bool acceptsSlotClick() const override { return state_.renameModeActive && !running_; }
    void slotClicked(int index) override { clickSlot(index); }
    std::vector<QWidget*> controlsHeldWhileDrawing() const override;
    bool modeActive() const override { return state_.renameModeActive; }
    QString activeCaption() const override;
    QString idleCaption() const override;

private:
    void createControls();
    void connectControls();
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

    seqrename::OrderList orderList_;
    platform::FileSystem* fs_ = nullptr;
    std::optional<seqrename::Plan> lastDone_;
    QString checkedFolder_;
    bool running_ = false;
};
