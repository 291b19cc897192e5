#pragma once
// The main window on a screen of another device-pixel ratio (moved to another screen, or the
// screen's scale changed): the pictures and button faces drawn in device pixels are drawn again
// at the new ratio, and the page shown is drawn again, its cells then taking the new ratio too.

#include <QObject>
#include <functional>

class MainWindow;
class ModePanel;
struct SharedState;

// The main window's stored pictures and the album-index button's faces, drawn for a screen of
// this ratio; the notice printed on paper stays at its 100 x 100 pixels.
void drawScreenPictures(MainWindow& window, qreal ratio);

class ScreenRatio : public QObject {
    Q_OBJECT
public:
    ScreenRatio(MainWindow& window, const SharedState& state, ModePanel* fileManager, ModePanel* rename);

    // The ratio the pictures were last drawn at.
    qreal drawnAt() const { return drawnAt_; }
    // Where the screen's ratio is read: the window's own; a test may supply another.
    std::function<qreal()> screenRatio;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    MainWindow& window_;
    const SharedState& state_;
    ModePanel* fileManager_;
    ModePanel* rename_;
    qreal drawnAt_;
};
