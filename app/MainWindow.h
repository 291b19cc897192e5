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

class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(SharedState& state, const platform::Services& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The layout pass; runs when the window is first created and again on every resize that
    // is not a minimisation.
    void load();
    void relayout();
    // The exit question. Returns true when the program ends.
    void queryUnload(bool& cancel, int unloadMode);

    // Draws the page of the current folder.
    void renderPage();
    // Folder, filter and paging commands.
    void folderChanged();
    void driveChanged();
    void chooseFileType(int index);
    void showNextPage();
    void showPreviousPage();
    void reload();
    void stopDrawing();
    void showChosenPage(int row);
    // The folder list's folder; setting it opens the folder (folderChanged).
    QString folderPath() const { return folderPath_; }
    void setFolderPath(const QString& path);
    // Reads the folder list again from disk.
    void refreshFolderList();
    // The drive list's drive (its root path) and selecting one (driveChanged).
    QString driveOf(const QString& path) const;
    void setDrive(const QString& rootPath);
    // Thumbnail interaction.
    void cellMouseDown(int index, Qt::MouseButton button);
    void cellMouseUp(int index, Qt::MouseButton button, QPoint globalPos);
    void cellDoubleClick(int index);
    void captionMouseDown(int index, Qt::MouseButton button);
    void captionMouseUp(int index);
    void blinkMenuButton();
    bool slotIsValid(int index) const;
    // Decoding of thumbnails; tests and the benchmark replace the decoder.
    thumbs::Pipeline& pipeline() { return *pipeline_; }
    // Whether a render is running.
    bool rendering() const;
    // The drawing of the page's slots, shared with the renderers of the modes.
    browse::PageDrawing& pageDrawing() { return *drawing_; }
    // Opens the viewer on currentFileName; installed by the viewer.
    std::function<void()> showViewer;
    // Opens the slideshow or brings it to the front (slideshowButton); installed by the slideshow.
    std::function<void()> showSlideshow;
    // The page lists of the file-manager and rename panels get the same items as pageList.
    std::function<void(const QStringList&)> pageListsChanged;
    // Hides the browsing side column while a mode shows its own panel.
    void hideBrowseControls();
    void showBrowseControls();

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

    // Controls.
    QWidget* pageArea = nullptr;                     // the page of thumbnails and the side column
    QScrollBar* pageScrollBar = nullptr;
    std::array<PictureBox*, 20> thumbnailCells{};
    std::array<QLabel*, 20> thumbnailCaptions{};
    QLabel* folderTitle = nullptr;

    PictureButton* nextPageButton = nullptr;         // ▶|
    PictureButton* previousPageButton = nullptr;     // |◀
    PictureButton* slideshowButton = nullptr;        // スライドショー
    PictureButton* reloadButton = nullptr;           // 再読込
    PictureButton* openFileButton = nullptr;         // 開く (file)
    PictureButton* printerSettingsButton = nullptr;  // プリンター設定
    PictureButton* webButton = nullptr;              // WEB
    PictureButton* catalogueButton = nullptr;        // カタログ印刷
    PictureButton* wizardButton = nullptr;           // 設定印刷ウイザード
    PictureButton* albumIndexButton = nullptr;       // menu作成
    PictureButton* renameModeButton = nullptr;       // 連番リネーム
    PictureButton* deleteFolderButton = nullptr;     // 削除
    PictureButton* moveFolderButton = nullptr;       // 移動
    PictureButton* copyFolderButton = nullptr;       // 保存
    PictureButton* renameFolderButton = nullptr;     // 名前
    PictureButton* fileManagerButton = nullptr;      // ファイルマネージャ
    PictureButton* openFolderButton = nullptr;       // 開く (folder)
    PictureButton* stopDrawingButton = nullptr;
    PictureButton* previousSiblingButton = nullptr;  // BW
    PictureButton* nextSiblingButton = nullptr;      // FW
    PictureButton* menuFolderButton = nullptr;       // menu: between an album and its index folder
    PictureButton* supportButton = nullptr;          // the heart
    QComboBox* driveList = nullptr;
    QListWidget* folderList = nullptr;
    FrameBox* folderManagerFrame = nullptr;
    PictureBox* drawingProgress = nullptr;
    QLabel* pageInfoLabel = nullptr;
    QListWidget* pageList = nullptr;
    QLabel* wizardCountLabel = nullptr;              // ↑選択済画像数 n/20
    FrameBox* fileTypeFrame = nullptr;
    std::array<QRadioButton*, 4> fileTypeOptions{};  // ALL, JPG, BMP, GIF
    FrameBox* fileManagerFrame = nullptr;            // the file-manager panel's frame
    FrameBox* renameFrame = nullptr;                 // the rename panel's frame

    // Hidden auxiliaries.
    FileList fileList;
    FolderList siblingFolders;
    QListWidget* siblingList = nullptr;
    QListWidget* wizardEntryList = nullptr;
    QListWidget* folderSnapshotList = nullptr;
    PictureBox* decodeBuffer = nullptr;
    std::array<QImage, 3> storedPictures;
    std::array<QImage, 3> menuButtonFaces;
    QImage pictureCursorImage;
    QImage dragCursorImage;
    QCursor pictureCursor;
    QCursor dragCursor;
    QTimer* menuBlinkTimer = nullptr;
    QTimer* captionBlinkTimer = nullptr;
    // The pop-up menu of a thumbnail.
    QMenu* thumbnailMenu = nullptr;
    QAction* saveCopyAction = nullptr;
    QAction* renameAction = nullptr;
    QAction* moveAction = nullptr;
    QAction* deleteAction = nullptr;
    QAction* propertiesAction = nullptr;
    QAction* sendToWizardAction = nullptr;

    // Window state.
    QString savedDrive;   // root path of the drive list's drive at the last layout pass
    bool captionBlinkPhase = false;
    bool dragScrollActive = false;
    float dragLastY = 0, dragCurrentY = 0, dragStep = 0, dragScrollValue = 0;
    int gridX = 0, gridY = 0, gridIndex = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void connectBrowsing();
    void scrollPage(int value);
    void refreshDrives();
    // The volumes changed: the list follows, and a drive that went while shown is not ready.
    void drivesChanged();
    QWidget* controlByName(const QString& name) const;
    void drawProgress(int slot, int lastSlot);
    void pageAreaMouseDown(int y);
    void pageAreaMouseMove(int y);
    void pageAreaMouseUp();

    SharedState& state_;
    platform::Services services_;
    layout::Result layout_;
    bool ending_ = false;
    bool wasMinimized_ = false;
    QHash<QString, QWidget*> controls_;   // the page area's named controls
    QString folderPath_;
    QHash<QString, QString> driveFolders_;   // each drive's own current folder
    std::unique_ptr<thumbs::Pipeline> pipeline_;
    std::unique_ptr<browse::PageDrawing> drawing_;
    int subfolderCount_ = 0;
};
