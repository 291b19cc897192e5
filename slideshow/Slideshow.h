#pragma once
// The slideshow: the pictures of the main window's file list one at a time over the whole
// screen, fitted to the display area, stepped by hand or advanced by a timer; a column of
// controls on the right.

#include "SlideLoader.h"
#include "platform/Services.h"

#include <QCursor>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <memory>

class FileList;
class FrameBox;
class PictureBox;
class PictureButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class WrappingCheckBox;
struct SharedState;

class Slideshow : public QWidget {
    Q_OBJECT
public:
    // What the slideshow uses of the main window.
    struct MainWindowLink {
        // The main window's file list: its folder and pictures are shown.
        const FileList* fileList = nullptr;
        // The stored read-failure picture for the screen, and the cursor over a picture.
        QImage readFailedPicture;
        QCursor pictureCursor;
        // What can be shown of a picture not read ahead until it has been read.
        picture::FirstLook firstLook;
    };

    Slideshow(SharedState& state, const platform::Services& services, MainWindowLink main, QWidget* parent = nullptr);
    ~Slideshow() override;

    // Takes the main window's list, lays the window out over the screen and shows the first picture.
    void load();
    // Closes the slideshow; it is destroyed at the next turn of the event loop.
    void unload();
    bool isUnloaded() const { return unloaded_; }

    // The entry whose picture is on display (-1 before the first arrives), and whether it is
    // the placeholder of a file that could not be read.
    int drawnIndex() const { return drawn_.index; }
    // The entry whose first look is on display while its picture is read; -1 when none is.
    int firstLookIndex() const { return firstLookIndex_; }
    bool drawnReadFailed() const { return drawnReadFailed_; }
    slideshow::SlideLoader& loader() { return *loader_; }
    // Reading ahead is on; the benchmark turns it off to measure a step without it.
    void setReadAhead(bool on);

    // Controls.
    PictureBox* displayArea = nullptr;          // the black area left of the column
    PictureBox* pictureSurface = nullptr;       // the drawing surface, sized to the fitted picture
    PictureButton* startButton = nullptr;       // PLAY
    PictureButton* stopButton = nullptr;        // STOP
    PictureButton* previousButton = nullptr;
    PictureButton* nextButton = nullptr;
    QLabel* positionLabel = nullptr;            // "2 / 5"
    QListWidget* fileNameList = nullptr;
    FrameBox* intervalFrame = nullptr;          // インターバル
    QLabel* intervalLabel = nullptr;            // "+1000ms"
    QPushButton* shorterButton = nullptr;       // -
    QPushButton* longerButton = nullptr;        // +
    WrappingCheckBox* naturalSizeCheck = nullptr;  // 画像サイズが画面より小さい時は原寸表示
    QLineEdit* clockEdit = nullptr;
    QTimer* advanceTimer = nullptr;             // steps the running show
    QTimer* clockTimer = nullptr;               // refreshes the clock
    QTimer* pointerHideTimer = nullptr;         // hides the pointer over a still picture

    // Slideshow state.
    int pictureCount = 0;
    int indexToShow = 0;
    int indexShown = 0;
    float widthRatio = 0, heightRatio = 0, shrinkFactor = 0;
    int offsetX = 0, offsetY = 0;

    // Event handlers.
    void start();
    void stop();
    void showPrevious();
    void showNext();
    void showChosenPicture();
    void redrawForSizeOption();
    void advance();
    void shortenInterval();
    void lengthenInterval();
    void refreshClock();

    // Shows the entry at indexToShow and moves indexToShow on to the one after it.
    void displayPicture();

signals:
    void pictureDrawn(int index);
    void firstLookDrawn(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void arrange();
    void setRunning(bool running);
    void setAvailable(PictureButton* button, bool enabled);
    slideshow::Request requestFor(int index) const;
    // Where a fit made in device pixels lies in the display area's logical pixels.
    QRect logicalRect(const slideshow::Fit& fit) const;
    void draw(const slideshow::Slide& slide);
    void drawFirstLook(const slideshow::Slide& slide);
    void pointerMoved();
    void hidePointer();

    SharedState& state_;
    platform::Services services_;
    MainWindowLink main_;
    std::unique_ptr<slideshow::SlideLoader> loader_;
    QString folder_;
    QStringList names_;
    slideshow::Request drawn_;
    bool drawnReadFailed_ = false;
    int firstLookIndex_ = -1;
    bool readAhead_ = true;
    bool pointerHidden_ = false;
    QSize laidOutFor_;
    bool loaded_ = false;
    bool unloaded_ = false;
};
