#pragma once
// The full-size viewer: one picture of the current folder at its natural size over the whole
// screen, centred where it is smaller than the viewport, scrolled by two bars or by dragging
// where it is larger. A double-click closes it; a right-click opens its pop-up menu of file
// commands.

#include "ViewerGeometry.h"
#include "SingleFileCommands.h"
#include "browse/FirstLook.h"
#include "platform/Services.h"

#include <QCursor>
#include <QImage>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

class FileList;
class PictureBox;
class QAction;
class QMenu;
class QScrollBar;
class WizardList;
struct SharedState;

namespace thumbs {
class DecodeBudget;
}


class Viewer : public QWidget {
    Q_OBJECT
public:
    // What the viewer uses of the main window.
    struct MainWindowLink {
        QWidget* window = nullptr;
        // The main window's file list, re-counted after a delete.
        FileList* fileList = nullptr;
        // Re-reads the current folder and redraws the main page.
        std::function<void()> renderPage;
        // The main window's stored read-failure picture for the screen, and its two cursors.
        QImage readFailedPicture;
        QCursor pictureCursor;
        QCursor dragCursor;
        // What can be shown of a picture before its full decode ends; without it (or when it
        // has nothing) the window stays empty until the picture is decoded.
        picture::FirstLook firstLook;
        // The full decode; viewer::loadPicture when not set.
        std::function<picture::PlacedPicture(const QString& path)> decode;
        // The memory budget the first look and the full decode reserve from (the page
        // pipeline's); a budget of the viewer's own when not set.
        std::shared_ptr<thumbs::DecodeBudget> budget;
    };

    Viewer(SharedState& state, const platform::Services& services, WizardList& wizard,
          MainWindowLink main, QWidget* parent = nullptr);
    ~Viewer() override;

    // Loads the picture currentFileName of currentFolder and lays the window out for it.
    void load();
    // Closes the viewer; it is destroyed at the next turn of the event loop.
    void unload();
    bool isUnloaded() const { return unloaded_; }

    // The picture shown, as it was when the viewer opened.
    const QString& shownFolder() const { return shownFolder_; }
    const QString& shownFileName() const { return shownFileName_; }
    const viewer::ViewerLayout& layout() const { return layout_; }
    // Whether the picture itself is still being read on its worker: its first look is on
    // display once it has come, when it has one.
    bool showsFirstLook() const { return decoding_ != nullptr; }
    // Whether nothing of the picture asked for is on display yet (neither its first look nor
    // the picture itself).
    bool showsNothingYet() const { return decoding_ != nullptr && !firstLookShown_; }
    // Whether the picture itself, or the read-failure picture, is on display.
    bool showsPicture() const { return loaded_ && !unloaded_ && decoding_ == nullptr; }

    // Controls.
    PictureBox* viewport = nullptr;           // the client area without the bars
    PictureBox* pictureSurface = nullptr;     // the picture, sized to it
    QScrollBar* horizontalBar = nullptr;
    QScrollBar* verticalBar = nullptr;
    QMenu* fileMenu = nullptr;                // ファイル
    QAction* saveCopyAction = nullptr;        // 保存(&S)
    QAction* renameAction = nullptr;          // 名前の変更(&N）
    QAction* moveAction = nullptr;            // 移動（&T)
    QAction* deleteAction = nullptr;          // 削除(&D)
    QAction* openInPaintAction = nullptr;     // ペイントで開く
    QAction* propertiesAction = nullptr;      // プロパティ(&R)
    QAction* sendToWizardAction = nullptr;    // 画像を設定印刷ウイザードへ送る

    // Viewer state.
    int centreOffsetX = 0;
    int centreOffsetY = 0;
    bool dragActive = false;
    float lastPointerX = 0, lastPointerY = 0;
    float stepX = 0, stepY = 0;
    // The scroll maxima; negative in a direction where the picture fits.
    int hMaximum = 0;
    int vMaximum = 0;

    // Event handlers.
    void viewportMouseUp(Qt::MouseButton button, QPoint pos);
    void startDrag(Qt::MouseButton button, QPoint pos);
    void drag(QPoint pos);
    void endDrag(Qt::MouseButton button, QPoint pos);
    void scrollHorizontally(int value);
    void scrollVertically(int value);
    void saveCopy();
    void renameFile();
    void moveFile();
    void deleteFile();
    void openInPaint();
    void showProperties();
    void sendToWizard();

signals:
    // The picture itself is on display (after its first look, when it had one).
    void pictureShown();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void arrange();
    // Shows the decoded picture (the read-failure picture for one that could not be read), lays
    // the window out for it and names it in the caption.
    void showPicture(const picture::PlacedPicture& shown);
    void showCaption();
    // Shows the first look at the picture's own size, stretched, until the picture comes.
    void showFirstLook(const picture::Decoded& look);
    // Reads the first look and then the picture of path on a worker, each within the memory
    // budget; what they give is shown unless a newer load or the closing has stopped them.
    void decodeAside(const QString& path);
    void stopDecoding();
    void popupMenu(QWidget* over, QPoint pos);
    SingleFileCommands& commands();

    SharedState& state_;
    platform::Services services_;
    WizardList& wizard_;
    MainWindowLink main_;
    QString shownFolder_;
    QString shownFileName_;
    QSize shownPixelSize_;  // the picture's own size in pixels, as the title tells it
    viewer::ViewerLayout layout_;
    QSize laidOutFor_;
    bool loaded_ = false;
    bool unloaded_ = false;
    // The stop flag of the reads running for the picture asked for; null when none runs.
    std::shared_ptr<std::atomic<bool>> decoding_;
    bool firstLookShown_ = false;
    std::shared_ptr<thumbs::DecodeBudget> budget_;
    std::unique_ptr<SingleFileCommands> commands_;
};
