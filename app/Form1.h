#pragma once
// The main window: the browsing page with its 20 thumbnail cells and the side column of
// commands.

#include "Layout.h"
#include "state/SharedState.h"
#include "browse/FileList.h"
#include "browse/FolderList.h"
#include "platform/Services.h"

#include <QCursor>
#include <QHash>
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class FrameBox;
class PictureBox;
class PictureButton;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QScrollBar;
class QTimer;
class QMenu;
class QAction;
namespace thumbs {
class Pipeline;
}
namespace browse {
class PageDrawing;
}

class Form1 : public QWidget {
    Q_OBJECT
public:
    Form1(SharedState& state, const platform::Services& services, QWidget* parent = nullptr);
    ~Form1() override;

    // The layout pass; runs when the window is first created and again on every resize that
    // is not a minimisation.
    void Form_Load();
    void Form_Resize();
    // The exit question. Returns true when the program ends.
    void Form_QueryUnload(bool& cancel, int unloadMode);

    // Draws the page of the current folder.
    void RenderPage();
    // Folder, filter and paging commands.
    void Dir1_Change();
    void Drive1_Change();
    void Op_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command40_Click();
    void List1_DblClick(int row);
    // The folder list's folder; setting it opens the folder (Dir1_Change).
    QString Dir1Path() const { return dir1Path_; }
    void setDir1Path(const QString& path);
    // Reads the folder list again from disk.
    void refreshDir1();
    // The drive list's drive (its root path) and selecting one (Drive1_Change).
    QString driveOf(const QString& path) const;
    void setDrive1(const QString& rootPath);
    // Thumbnail interaction.
    void Pic_MouseDown(int index, Qt::MouseButton button);
    void Pic_MouseUp(int index, Qt::MouseButton button, QPoint globalPos);
    void Pic_DblClick(int index);
    void Label1_MouseDown(int index, Qt::MouseButton button);
    void Label1_MouseUp(int index);
    void Timer1_Timer();
    bool slotIsValid(int index) const;
    // Decoding of thumbnails; tests and the benchmark replace the decoder.
    thumbs::Pipeline& pipeline() { return *pipeline_; }
    // Whether a render is running.
    bool rendering() const;
    // The drawing of the page's slots, shared with the renderers of the modes.
    browse::PageDrawing& pageDrawing() { return *drawing_; }
    // Opens the viewer on CurrentFileName; installed by the viewer.
    std::function<void()> showViewer;
    // Opens the slideshow or brings it to the front (Command3); installed by the slideshow.
    std::function<void()> showSlideshow;
    // The page lists of the file-manager and rename panels get the same items as List1.
    std::function<void(const QStringList&)> pageListsChanged;
    // Hides the browsing side column while a mode shows its own panel.
    void HideBrowseControls();
    void ShowBrowseControls();

    // Ends the program at once, without the other windows' close handlers. Replaced in tests.
    std::function<void()> endProgram;
    // Renderers of the file-manager and rename modes, installed by those modes.
    std::function<void()> renderFileManagerPage;
    std::function<void()> renderRenamePage;
    // Called with the folder before each drawing of the page: a sequential rename stopped in
    // that folder is finished or undone there.
    std::function<void(const QString&)> folderOpening;

    const layout::Result& lastLayout() const { return layout_; }
    // Every control of the side column, by name.
    QWidget* sideControl(const QString& name) const;
    // The screen's size in pixels, as the display reports it.
    QSize screenSize() const;

    // Controls, under their own names.
    QWidget* Picture4 = nullptr;          // the page area
    QScrollBar* VScroll1 = nullptr;
    std::array<PictureBox*, 20> Pic{};
    std::array<QLabel*, 20> Label1{};
    QLabel* Label6 = nullptr;

    PictureButton* Command1 = nullptr;
    PictureButton* Command2 = nullptr;
    PictureButton* Command3 = nullptr;
    PictureButton* Command4 = nullptr;
    PictureButton* Command5 = nullptr;
    PictureButton* Command6 = nullptr;
    PictureButton* Command7 = nullptr;
    PictureButton* Command8 = nullptr;
    PictureButton* Command9 = nullptr;
    PictureButton* Command10 = nullptr;
    PictureButton* Command11 = nullptr;
    PictureButton* Command12 = nullptr;
    PictureButton* Command13 = nullptr;
    PictureButton* Command14 = nullptr;
    PictureButton* Command15 = nullptr;
    PictureButton* Command16 = nullptr;
    PictureButton* Command39 = nullptr;
    PictureButton* Command40 = nullptr;
    PictureButton* Command41 = nullptr;
    PictureButton* Command42 = nullptr;
    PictureButton* Command43 = nullptr;
    PictureButton* Command44 = nullptr;
    QComboBox* Drive1 = nullptr;
    QListWidget* Dir1 = nullptr;
    FrameBox* Frame1 = nullptr;
    PictureBox* Picture5 = nullptr;       // progress strip
    QLabel* Label2 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label3 = nullptr;
    FrameBox* Frame3 = nullptr;
    std::array<QRadioButton*, 4> Op{};
    FrameBox* Frame2 = nullptr;           // file-manager panel
    FrameBox* Frame4 = nullptr;           // rename panel

    // Hidden auxiliaries.
    FileList File1;
    FileList File2;
    FolderList Dir2;
    QListWidget* List11 = nullptr;
    QListWidget* List2 = nullptr;
    QListWidget* List3 = nullptr;
    PictureBox* Picture1 = nullptr;       // decode buffer
    PictureBox* Picture3 = nullptr;
    std::array<QImage, 3> Picture2;
    std::array<QImage, 3> Picture9;
    QImage Image1;
    QImage Image2;
    QCursor Image1Cursor;
    QCursor Image2Cursor;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    // The pop-up menu of a thumbnail.
    QMenu* m1 = nullptr;
    QAction* m11 = nullptr;
    QAction* m16 = nullptr;
    QAction* m21 = nullptr;
    QAction* m12 = nullptr;
    QAction* m13 = nullptr;
    QAction* m14 = nullptr;

    // Form-level state.
    QString SavedDrive;   // root path of the drive list's drive at the last layout pass
    bool CaptionBlinkPhase = false;
    bool DragScrollActive = false;
    float DragLastY = 0, DragCurrentY = 0, DragStep = 0, DragScrollValue = 0;
    int GridX = 0, GridY = 0, GridIndex = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void connectBrowsing();
    void VScroll1_Change(int value);
    void refreshDrives();
    // The volumes changed: the list follows, and a drive that went while shown is not ready.
    void drivesChanged();
    QWidget* controlByName(const QString& name) const;
    void drawProgress(int slot, int lastSlot);
    void picture4_MouseDown(int y);
    void picture4_MouseMove(int y);
    void picture4_MouseUp();

    SharedState& state_;
    platform::Services services_;
    layout::Result layout_;
    bool ending_ = false;
    bool wasMinimized_ = false;
    QHash<QString, QWidget*> controls_;   // the page area's named controls
    QString dir1Path_;
    QHash<QString, QString> driveFolders_;   // each drive's own current folder
    std::unique_ptr<thumbs::Pipeline> pipeline_;
    std::unique_ptr<browse::PageDrawing> drawing_;
    int subfolderCount_ = 0;
};
