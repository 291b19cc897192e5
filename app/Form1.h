#pragma once
// The main window: the browsing page with its 20 thumbnail cells and the side column of
// commands.

#include "Layout.h"
#include "SharedState.h"
#include "browse/FileList.h"
#include "browse/FolderList.h"
#include "platform/Services.h"

#include <QCursor>
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

class FrameBox;
class PictureBox;
class PictureButton;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QScrollBar;
class QTimer;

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
    // Hides the browsing side column while a mode shows its own panel.
    void HideBrowseControls();
    void ShowBrowseControls();

    // Ends the program at once, without the other windows' close handlers. Replaced in tests.
    std::function<void()> endProgram;
    // Renderers of the file-manager and rename modes, installed by those modes.
    std::function<void()> renderFileManagerPage;
    std::function<void()> renderRenamePage;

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

    // Form-level state.
    QString SavedDrive;
    bool CaptionBlinkPhase = false;
    bool DragScrollActive = false;
    float DragLastY = 0, DragCurrentY = 0, DragStep = 0, DragScrollValue = 0;
    int GridX = 0, GridY = 0, GridIndex = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void VScroll1_Change(int value);

    SharedState& state_;
    platform::Services services_;
    layout::Result layout_;
    bool ending_ = false;
    bool wasMinimized_ = false;
};

// The window caption of browsing mode.
QString mainWindowCaption();
