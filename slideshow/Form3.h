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

class Form3 : public QWidget {
    Q_OBJECT
public:
    // What the slideshow uses of the main window.
    struct MainWindowLink {
        // The main window's file list: its folder and pictures are shown.
        const FileList* File1 = nullptr;
        // The stored read-failure picture for the screen, and the cursor over a picture.
        QImage Picture2;
        QCursor Image1Cursor;
    };

    Form3(SharedState& state, const platform::Services& services, MainWindowLink main, QWidget* parent = nullptr);
    ~Form3() override;

    // Takes the main window's list, lays the window out over the screen and shows the first picture.
    void Form_Load();
    // Closes the slideshow; it is destroyed at the next turn of the event loop.
    void Unload();
    bool isUnloaded() const { return unloaded_; }

    // The entry whose picture is on display (-1 before the first arrives), and whether it is
    // the placeholder of a file that could not be read.
    int drawnIndex() const { return drawn_.index; }
    bool drawnReadFailed() const { return drawnReadFailed_; }
    slideshow::SlideLoader& loader() { return *loader_; }
    // Reading ahead is on; the benchmark turns it off to measure a step without it.
    void setReadAhead(bool on);

    // Controls, under their own names.
    PictureBox* Picture1 = nullptr;   // the display area
    PictureBox* Picture2 = nullptr;   // the drawing surface, sized to the fitted picture
    PictureButton* Command2 = nullptr;   // start
    PictureButton* Command1 = nullptr;   // stop
    PictureButton* Command3 = nullptr;   // previous
    PictureButton* Command4 = nullptr;   // next
    QLabel* Label2 = nullptr;            // position
    QListWidget* List1 = nullptr;        // file names
    FrameBox* Frame1 = nullptr;          // interval
    QLabel* Label1 = nullptr;
    QPushButton* Command5 = nullptr;     // shorter
    QPushButton* Command6 = nullptr;     // longer
    WrappingCheckBox* Check1 = nullptr;  // natural size when smaller
    QLineEdit* Text1 = nullptr;          // clock
    QTimer* Timer1 = nullptr;            // advance
    QTimer* Timer2 = nullptr;            // clock refresh
    QTimer* PointerTimer = nullptr;      // hides the pointer over a still picture

    // Slideshow state.
    int FileCount = 0;
    int IndexToShow = 0;
    int IndexShown = 0;
    float WidthRatio = 0, HeightRatio = 0, ShrinkFactor = 0;
    int OffsetX = 0, OffsetY = 0;

    // Event handlers.
    void Command2_Click();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void List1_Click();
    void Check1_Click();
    void Timer1_Timer();
    void Command5_Click();
    void Command6_Click();
    void Timer2_Timer();
    void Picture1_DblClick();
    void Picture2_DblClick();

    // Shows the entry at IndexToShow and moves IndexToShow on to the one after it.
    void DisplayPicture();

signals:
    void pictureDrawn(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void arrange();
    void setRunning(bool running);
    void setAvailable(PictureButton* button, bool enabled);
    slideshow::Request requestFor(int index) const;
    void draw(const slideshow::Slide& slide);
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
    bool readAhead_ = true;
    bool pointerHidden_ = false;
    QSize laidOutFor_;
    bool loaded_ = false;
    bool unloaded_ = false;
};
