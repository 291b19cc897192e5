#pragma once
// The full-size viewer: one picture of the current folder at its natural size over the whole
// screen, centred where it is smaller than the viewport, scrolled by two bars or by dragging
// where it is larger. A double-click closes it; a right-click opens its pop-up menu of file
// commands.

#include "ViewerGeometry.h"
#include "SingleFileCommands.h"
#include "platform/Services.h"

#include <QCursor>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

class FileList;
class PictureBox;
class QAction;
class QMenu;
class QScrollBar;
class WizardList;
struct SharedState;


class Form2 : public QWidget {
    Q_OBJECT
public:
    // What the viewer uses of the main window.
    struct MainWindowLink {
        QWidget* window = nullptr;
        // The main window's file list, re-counted after a delete.
        FileList* File1 = nullptr;
        // Re-reads the current folder and redraws the main page.
        std::function<void()> RenderPage;
        // The main window's stored read-failure picture for the screen, and its two cursors.
        QImage Picture2;
        QCursor Image1Cursor;
        QCursor Image2Cursor;
    };

    Form2(SharedState& state, const platform::Services& services, WizardList& wizard,
          MainWindowLink main, QWidget* parent = nullptr);
    ~Form2() override;

    // Loads the picture CurrentFileName of CurrentFolder and lays the window out for it.
    void Form_Load();
    // Closes the viewer; it is destroyed at the next turn of the event loop.
    void Unload();
    bool isUnloaded() const { return unloaded_; }

    // The picture shown, as it was when the viewer opened.
    const QString& shownFolder() const { return shownFolder_; }
    const QString& shownFileName() const { return shownFileName_; }
    const viewer::ViewerLayout& layout() const { return layout_; }

    // Controls, under their own names.
    PictureBox* Picture1 = nullptr;   // the viewport
    PictureBox* Picture2 = nullptr;   // the picture, sized to it
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QMenu* m1 = nullptr;
    QAction* m11 = nullptr;   // save a copy
    QAction* m16 = nullptr;   // rename
    QAction* m18 = nullptr;   // move
    QAction* m14 = nullptr;   // delete
    QAction* m19 = nullptr;   // open in Paint
    QAction* m17 = nullptr;   // properties
    QAction* m12 = nullptr;   // send to the layout print wizard

    // Viewer state.
    int CentreOffsetX = 0;
    int CentreOffsetY = 0;
    bool DragActive = false;
    float LastPointerX = 0, LastPointerY = 0;
    float StepX = 0, StepY = 0;
    // The scroll maxima; negative in a direction where the picture fits.
    int HMaximum = 0;
    int VMaximum = 0;

    // Event handlers.
    void Picture1_MouseUp(Qt::MouseButton button, QPoint pos);
    void Picture2_MouseDown(Qt::MouseButton button, QPoint pos);
    void Picture2_MouseMove(QPoint pos);
    void Picture2_MouseUp(Qt::MouseButton button, QPoint pos);
    void Picture1_DblClick();
    void Picture2_DblClick();
    void HScroll1_Change(int value);
    void VScroll1_Change(int value);
    void m11_Click();
    void m16_Click();
    void m18_Click();
    void m14_Click();
    void m19_Click();
    void m17_Click();
    void m12_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void arrange();
    void popupMenu(QWidget* over, QPoint pos);
    SingleFileCommands& commands();

    SharedState& state_;
    platform::Services services_;
    WizardList& wizard_;
    MainWindowLink main_;
    QString shownFolder_;
    QString shownFileName_;
    viewer::ViewerLayout layout_;
    QSize laidOutFor_;
    bool loaded_ = false;
    bool unloaded_ = false;
    std::unique_ptr<SingleFileCommands> commands_;
};
