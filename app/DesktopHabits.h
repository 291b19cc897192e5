#pragma once
// What users expect of a desktop program in the main window, on top of its own commands: the
// keyboard (paging, a keyboard mark over the cells, opening, the pop-up menu, deleting,
// selecting, the parent folder, copying to the clipboard), the mouse wheel over the page, and
// dragging pictures out to other programs and folders or pictures in. Only the event plumbing
// lives here; the rules are in browse/KeyboardBrowsing.h and browse/FileTransfer.h.

#include "browse/KeyboardBrowsing.h"
#include "state/SharedState.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <functional>

class MainWindow;
class FileManagerPanel;
class RenamePanel;
class QWidget;

class DesktopHabits : public QObject {
    Q_OBJECT
public:
    struct Links {
        FileManagerPanel* fileManager = nullptr;
        RenamePanel* rename = nullptr;
        // The open-file command's steps for a chosen picture.
        std::function<void(const QString& folder, const QString& name)> openFileOnPage;
    };
    DesktopHabits(MainWindow& window, SharedState& state, Links links);
    ~DesktopHabits() override;

    // The keyboard mark: its page and cell; the widget that shows it.
    browse::keys::Mark mark() const { return mark_; }
    QWidget* markFrame() const { return markFrame_; }
    // The files a drag from the cell carries, or Ctrl+C copies with the mark there: the cell's
    // picture, or in the file-manager mode the selection (with the cell's picture).
    QStringList filesOf(int slot) const;
    // Runs a command as its key does.
    void run(browse::keys::Command command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(QWidget* focus, int key, Qt::KeyboardModifiers modifiers);
    bool wheelTurned(QEvent* event);
    bool dragEvent(QEvent* event);
    void cellPressed(int slot, QPoint pos);
    void cellMoved(int slot, QPoint pos, Qt::MouseButtons buttons);
    void refreshMark();
    void placeMark();
    void turnPage(browse::keys::Command command);
    void moveMarkTo(browse::keys::Mark to);
    int shownPage() const;
    bool markedSlotHoldsPicture() const;

    MainWindow& window_;
    SharedState& state_;
    Links links_;
    QWidget* markFrame_ = nullptr;
    browse::keys::Mark mark_;
    QString markFolder_;
    QString lastFileName_;
    int pendingSlot_ = -1;
    browse::keys::WheelNotches wheel_;
    int pressedSlot_ = -1;
    QPoint pressedAt_;
};
