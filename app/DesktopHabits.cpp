/*
 * Adds keyboard, wheel and drag-and-drop handling to the main window from outside, through one
 * event filter on the application. eventFilter sorts the events: keys become commands carried out
 * by run, the wheel scrolls or turns pages, drops open a folder or picture, and presses and moves
 * on cells set the mark or start a drag. The mark is a page and a slot, shown as a frame over one
 * of 20 cells. refreshMark brings it in line with the shared state and placeMark draws it.
 * pendingSlot_ carries the wanted slot across a page change until refreshMark uses it.
 */
#include "DesktopHabits.h"

#include "MainWindow.h"
#include "browse/FileTransfer.h"
#include "browse/OpenFile.h"
#include "browse/PageModel.h"
#include "filemanager/FileManagerPanel.h"
#include "platform/PathText.h"
#include "rename/RenamePanel.h"
#include "resources/PictureBox.h"
#include "resources/TabOrder.h"
#include "resources/PictureButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

using browse::keys::Command;

namespace {

// A frame around the marked cell, above the cells and transparent to the mouse.
class MarkFrame : public QWidget {
public:
    // Pixels by which the frame reaches beyond the cell on each side: a 100 by 80 cell gets a 108
    // by 88 frame.
    static constexpr int Margin = 4;
    explicit MarkFrame(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("keyboardMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QPen pen(QColor(0, 90, 200), 2);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on its line, so insetting by 1 keeps the whole stroke
        // inside the widget.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        // Only the frame paints: the cell below shows through.
    }
    void resizeEvent(QResizeEvent*) override
    {
        const QRect outer = rect();
        // Cuts the widget down to a ring 3 pixels wide, enough for the 2-pixel stroke. The mask
        // depends on the size and so is rebuilt at each resize.
        setMask(QRegion(outer).subtracted(QRegion(outer.adjusted(3, 3, -3, -3))));
    }
};

// Gives "/a" for "/a/b/" and "/" for "/a". For "/" and for an empty text it returns a null string,
// which run takes as "no parent".
QString parentFolderOf(const QString& folder)
{
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    if (f.isEmpty() || f == QLatin1String("/"))
        return QString();
    const int i = f.lastIndexOf(QLatin1Char('/'));
    return i <= 0 ? QStringLiteral("/") : f.left(i);
}

// Whether the focused control has its own meaning for the key: lists, drop-down lists and text
// boxes keep every key, buttons keep Space, Enter and the arrows.
bool controlKeepsKey(QWidget* focus, Command command, int key)
{
    if (!focus)
        return false;
    // StopDrawing is the exception, so a drawing can be stopped even while a list or text box has
    // the focus.
    if (qobject_cast<QAbstractItemView*>(focus) || qobject_cast<QComboBox*>(focus)
        || qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus))
        return command != Command::StopDrawing;
    if (qobject_cast<QAbstractButton*>(focus))
        return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter
            || browse::keys::movesMark(command);
    return false;
}

// Tells commandForKey whether the key was meant for the page. No focus at all, or focus on the
// window itself, counts as the page; a button, list, drop-down or line edit inside the page area
// does not.
bool focusOnPage(QWidget* focus, const MainWindow& window)
{
    if (!focus || focus == &window || focus == window.pageArea)
        return true;
    return window.pageArea->isAncestorOf(focus) && !qobject_cast<QAbstractButton*>(focus)
        && !qobject_cast<QAbstractItemView*>(focus) && !qobject_cast<QComboBox*>(focus)
        && !qobject_cast<QLineEdit*>(focus);
}

} // namespace

DesktopHabits::DesktopHabits(MainWindow& window, SharedState& state, Links links)
    : QObject(&window), window_(window), state_(state), links_(std::move(links))
{
    // placeMark gives the frame a cell's geometry unconverted, so frame and cells must share the
    // same parent coordinates.
    markFrame_ = new MarkFrame(window_.pageArea);
    window_.pageArea->setFocusPolicy(Qt::StrongFocus);
    window_.setAcceptDrops(true);
    // One filter for the whole program: it sees the keys of every control, and also the page
    // area's wheel, the window's drags and the cells' presses and moves (each event once).
    qApp->installEventFilter(this);
    // The page first, then the side column in reading order.
    setReadingTabOrder(window_.pageArea, window_.pageArea);
    refreshMark();
}

DesktopHabits::~DesktopHabits()
{
    qApp->removeEventFilter(this);
}

// The file manager keeps its own page number, so the mark has to follow that one while its mode is
// active. Page numbers start at 1, list rows at 0.
int DesktopHabits::shownPage() const
{
    if (state_.fileManagerModeActive && links_.fileManager)
        return links_.fileManager->fileManagerPage;
    return state_.currentPage;
}

bool DesktopHabits::markedSlotHoldsPicture() const
{
    const std::size_t s = std::size_t(mark_.slot);
    // The range test must come before the array access, since a negative slot turns into a huge
    // index. A hidden frame counts as no mark, so commands do not act on a cell that is not
    // visibly marked.
    return mark_.slot >= 0 && mark_.slot < 20 && !state_.pageFileNames[s].isEmpty() && !markFrame_->isHidden();
}

// Full paths of the files a copy or drag takes. With b and c selected in the file manager, slot a
// gives a, b, c, while slot b gives just b, c. Outside that mode only the slot's own file is
// taken, and slot -1 adds none.
QStringList DesktopHabits::filesOf(int slot) const
{
    QStringList names;
    if (state_.fileManagerModeActive && links_.fileManager)
        names = links_.fileManager->selection().names();
    if (slot >= 0 && slot < 20) {
        const QString own = state_.pageFileNames[std::size_t(slot)];
        if (!own.isEmpty() && !names.contains(own))
            names.prepend(own);
    }
    QStringList paths;
    for (const QString& n : names)
        paths << page::joinPath(state_.currentFolder, n);
    return paths;
}

void DesktopHabits::refreshMark()
{
    // The first cell stands for all of them; eventFilter calls this again when its enabled state
    // changes. Returning here leaves pendingSlot_ and lastFileName_ untouched, so a slot chosen
    // for a page still being prepared is not lost.
    if (state_.renameModeActive || !window_.thumbnailCells[0]->isEnabled()) {
        markFrame_->hide();
        return;
    }
    const int page = shownPage();
    // The folder is compared too, because page 1 of another folder has the same number but is a
    // new page.
    const bool newPage = page != mark_.page || state_.currentFolder != markFolder_;
    int found = -1;
    // The current file is looked up only when it or the page has changed. Otherwise each refresh
    // would pull the mark back to it after the arrow keys had moved on.
    if (state_.currentFileName != lastFileName_ || newPage)
        for (int i = 0; i < 20; ++i)
            if (!state_.currentFileName.isEmpty() && state_.pageFileNames[std::size_t(i)] == state_.currentFileName)
                found = i;
    lastFileName_ = state_.currentFileName;
    if (newPage) {
        // A page newly shown: its first cell, the cell a page edge led to, or the picture the
        // open-file command (or the command line) marked.
        mark_ = {page, pendingSlot_ >= 0 ? pendingSlot_ : std::max(found, 0)};
        markFolder_ = state_.currentFolder;
    } else if (found >= 0 && pendingSlot_ < 0) {
        mark_.slot = found;
    }
    // A pending slot serves one refresh only.
    pendingSlot_ = -1;
    placeMark();
}

void DesktopHabits::placeMark()
{
    const int filled = browse::keys::filledSlots(mark_.page, window_.fileList.listCount());
    // Must come before the clamp, whose upper bound would otherwise be -1, below its lower bound.
    if (filled <= 0) {
        markFrame_->hide();
        return;
    }
    // With 7 filled cells, slot 15 becomes 6, so the mark stays off the empty cells of a short
    // page.
    mark_.slot = std::clamp(mark_.slot, 0, filled - 1);
    const QRect cell = window_.thumbnailCells[std::size_t(mark_.slot)]->geometry();
    markFrame_->setGeometry(cell.adjusted(-MarkFrame::Margin, -MarkFrame::Margin, MarkFrame::Margin, MarkFrame::Margin));
    markFrame_->show();
    markFrame_->raise();
}

// Picks the buttons and page list of the active mode and works them as the mouse would, so the
// page change runs through their own handlers.
void DesktopHabits::turnPage(Command command)
{
    const bool inMode = state_.fileManagerModeActive || state_.renameModeActive;
    ModePanel* panel = state_.fileManagerModeActive ? static_cast<ModePanel*>(links_.fileManager)
                                                    : static_cast<ModePanel*>(links_.rename);
    if (inMode && !panel)
        return;
    QAbstractButton* previous = inMode ? static_cast<QAbstractButton*>(panel->previousPageButton) : window_.previousPageButton;
    QAbstractButton* next = inMode ? static_cast<QAbstractButton*>(panel->nextPageButton) : window_.nextPageButton;
    QListWidget* pages = inMode ? panel->pageList : window_.pageList;
    const int pageCount = inMode ? pages->count() : state_.pageCount;
    // The rename page is not known here; -1 matches no row, so the chosen page is then always
    // shown anew.
    const int current = inMode ? (state_.fileManagerModeActive ? links_.fileManager->fileManagerPage : -1) : state_.currentPage;
    switch (command) {
    case Command::NextPage:
        // A disabled or hidden button blocks the key as well, which holds for the previous page
        // too.
        if (next->isEnabled() && next->isVisible())
            next->click();
        break;
    case Command::PreviousPage:
        if (previous->isEnabled() && previous->isVisible())
            previous->click();
        break;
    case Command::FirstPage:
    case Command::LastPage: {
        // With 5 pages, LastPage gives row 4 and does nothing if page 5 is already shown. An empty
        // list gives row -1, which is refused below.
        const int row = command == Command::FirstPage ? 0 : pageCount - 1;
        if (row < 0 || row + 1 == current || !next->isVisible())
            break;
        if (inMode)
            panel->showChosenPage(row);
        else
            window_.showChosenPage(row);
        break;
    }
    default:
        break;
    }
}

void DesktopHabits::moveMarkTo(browse::keys::Mark to)
{
    if (to.page == mark_.page) {
        mark_ = to;
        placeMark();
        return;
    }
    // Across a page edge: that page is shown with the mark on the cell the edge leads to.
    pendingSlot_ = to.slot;
    turnPage(to.page > mark_.page ? Command::NextPage : Command::PreviousPage);
    // The page did not turn, for instance because the button was disabled. A slot left pending
    // would misplace the mark at the next page change.
    if (shownPage() != to.page)
        pendingSlot_ = -1;
    refreshMark();
}

void DesktopHabits::run(Command command)
{
    const bool browsing = !state_.fileManagerModeActive && !state_.renameModeActive;
    // Each case that uses `slot` as an index tests `marked` first, which guarantees 0 to 19.
    const bool marked = markedSlotHoldsPicture();
    const std::size_t slot = std::size_t(mark_.slot);
    switch (command) {
    case Command::StopDrawing:
        if (state_.fileManagerModeActive && links_.fileManager)
            links_.fileManager->stopDrawing();
        else if (state_.renameModeActive && links_.rename)
            links_.rename->stopDrawing();
        else
            window_.stopDrawing();
        break;
    case Command::NextPage:
    case Command::PreviousPage:
    case Command::FirstPage:
    case Command::LastPage:
        turnPage(command);
        refreshMark();
        break;
    case Command::MarkLeft:
    case Command::MarkRight:
    case Command::MarkUp:
    case Command::MarkDown:
        if (!markFrame_->isHidden())
            moveMarkTo(browse::keys::moveMark(mark_, command, window_.fileList.listCount()));
        break;
    case Command::Open:
        if (marked && !state_.renameModeActive)
            window_.cellDoubleClick(mark_.slot);
        break;
    case Command::ContextMenu:
        if (marked && browsing && window_.slotIsValid(mark_.slot)) {
            // The marked picture becomes the current file before the menu opens. lastFileName_
            // follows, so the next refreshMark does not take this for a change made elsewhere.
            state_.currentFileName = state_.pageFileNames[slot];
            lastFileName_ = state_.currentFileName;
            PictureBox* cell = window_.thumbnailCells[slot];
            window_.thumbnailMenu->popup(cell->mapToGlobal(cell->rect().center()));
        }
        break;
    case Command::Delete:
        if (marked && browsing && window_.slotIsValid(mark_.slot)) {
            // The name has to be in place before the trigger, so that the action's handlers find
            // the marked picture as the current file.
            state_.currentFileName = state_.pageFileNames[slot];
            lastFileName_ = state_.currentFileName;
            window_.deleteAction->trigger();
        }
        break;
    case Command::ToggleSelection:
        if (marked && state_.fileManagerModeActive && links_.fileManager)
            links_.fileManager->toggleSlot(mark_.slot);
        break;
    case Command::ParentFolder: {
        const QString parent = parentFolderOf(state_.currentFolder);
        if (!parent.isEmpty())
            window_.setFolderPath(parent);
        break;
    }
    case Command::Copy: {
        // Without a marked picture, -1 leaves just the file manager's selection. If that is empty
        // too, the clipboard keeps its content.
        const QStringList files = filesOf(marked ? mark_.slot : -1);
        if (!files.isEmpty())
            QApplication::clipboard()->setMimeData(browse::transfer::mimeDataFor(files).release());
        break;
    }
    case Command::None:
        break;
    }
}

// True means the key is used up and the focused widget does not get it; false passes it on.
// controlKeepsKey is asked before the drawing test, so text boxes and lists keep their keys even
// while a page is drawn.
bool DesktopHabits::keyPressed(QWidget* focus, int key, Qt::KeyboardModifiers modifiers)
{
    browse::keys::Context context;
    context.fileManagerMode = state_.fileManagerModeActive;
    context.focusOnPage = focusOnPage(focus, window_);
    const Command command = browse::keys::commandForKey(key, modifiers, context);
    if (command == Command::None || controlKeepsKey(focus, command, key))
        return false;
    if (window_.rendering()) {
        if (browse::keys::runsWhileDrawing(command))
            run(command);
        return true;  // nothing else runs while a page is drawn
    }
    // With nothing being drawn there is nothing to stop, so the key goes to the focused widget.
    if (command == Command::StopDrawing)
        return false;
    run(command);
    return true;
}

bool DesktopHabits::wheelTurned(QEvent* event)
{
    auto* wheel = static_cast<QWheelEvent*>(event);
    // Ctrl+wheel zooms in other programs; here it does nothing.
    if (wheel->modifiers() & Qt::ControlModifier)
        return true;
    const int delta = wheel->angleDelta().y();
    // A purely horizontal turn is left to the normal handling.
    if (delta == 0)
        return false;
    QScrollBar* bar = window_.pageScrollBar;
    if (bar->isVisible() && !window_.rendering()) {
        const bool canScroll = delta > 0 ? bar->value() > bar->minimum() : bar->value() < bar->maximum();
        if (canScroll) {
            // A positive delta scrolls up, hence the minus. One NotchDelta moves three single
            // steps: with a step of 20, that is 60. setValue limits the result to the bar's range.
            bar->setValue(bar->value() - delta * bar->singleStep() * 3 / browse::keys::WheelNotches::NotchDelta);
            return true;
        }
    }
    // Reached only when the page cannot scroll further that way, the bar is hidden or a page is
    // being drawn. A result of 0 turns no page, yet the event is still used up.
    const int direction = wheel_.turn(delta, QDateTime::currentMSecsSinceEpoch(), window_.rendering());
    if (direction != 0)
        run(direction > 0 ? Command::NextPage : Command::PreviousPage);
    return true;
}

// Enter, move and drop all pass the same test, so what the pointer promises during the drag
// matches what the drop does. Returning true keeps the window's own handling out, for refused
// drags as well.
bool DesktopHabits::dragEvent(QEvent* event)
{
    auto* drop = static_cast<QDropEvent*>(event);
    // Only what comes from other programs, in the browsing mode, between renders.
    const bool browsing = !state_.fileManagerModeActive && !state_.renameModeActive;
    std::optional<QString> path;
    browse::transfer::DropKind kind = browse::transfer::DropKind::Ignored;
    // source() is set for drags begun inside this program, so a cell dragged back onto the window
    // is refused. Of several URLs only the first is considered.
    if (browsing && !window_.rendering() && !drop->source() && drop->mimeData()->hasUrls()
        && !drop->mimeData()->urls().isEmpty()) {
        path = browse::transfer::localPathOf(drop->mimeData()->urls().constFirst());
        if (path)
            kind = browse::transfer::dropKindOf(*path, platform::isDirectory(*path));
        // kind becomes Picture only when path holds a value, so it can be dereferenced here.
        if (kind == browse::transfer::DropKind::Picture && platform::regularFileSize(*path) < 0)
            kind = browse::transfer::DropKind::Ignored;
    }
    if (kind == browse::transfer::DropKind::Ignored) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Enter and move only need the answer; the folder or picture is opened on the drop itself.
    if (event->type() != QEvent::Drop)
        return true;
    if (kind == browse::transfer::DropKind::Folder) {
        window_.setFolderPath(*path);
    } else if (links_.openFileOnPage) {
        const QString name = page::ownName(*path);
        links_.openFileOnPage(openfile::folderOf(*path, name), name);
    }
    refreshMark();
    return true;
}

void DesktopHabits::cellPressed(int slot, QPoint pos)
{
    pressedSlot_ = slot;
    pressedAt_ = pos;
    // A press beyond the filled cells leaves the mark alone: with 7 files on the page, slots 0 to
    // 6 take it. The press is remembered either way, for cellMoved.
    if (!state_.renameModeActive && slot < browse::keys::filledSlots(shownPage(), window_.fileList.listCount())) {
        mark_.slot = slot;
        // The click overrides a slot still pending from a page turn.
        pendingSlot_ = -1;
        placeMark();
    }
}

void DesktopHabits::cellMoved(int slot, QPoint pos, Qt::MouseButtons buttons)
{
    if (!(buttons & Qt::LeftButton) || slot != pressedSlot_ || state_.renameModeActive || window_.rendering())
        return;
    // With a start distance of 10, moving 6 across and 3 down makes 9 and is still a click.
    if ((pos - pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before exec, which handles events while the drag lasts; further moves must not start
    // a second drag. A new press is needed for the next one.
    pressedSlot_ = -1;
    const QStringList files = filesOf(slot);
    // A size of 0 for the pressed cell stops the drag, even if other files are selected.
    if (files.isEmpty() || state_.pageFileSizes[std::size_t(slot)] == 0.0f)
        return;
    auto* drag = new QDrag(window_.thumbnailCells[std::size_t(slot)]);
    // The drag takes ownership of the data, hence release(); Qt disposes of the drag object
    // itself.
    drag->setMimeData(browse::transfer::mimeDataFor(files).release());
    const QImage& face = window_.thumbnailCells[std::size_t(slot)]->image();
    // Fits the picture into 96 by 96 without distorting it: 320 by 240 becomes 96 by 72.
    if (!face.isNull())
        drag->setPixmap(QPixmap::fromImage(face.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // Other programs copy; nothing here moves or deletes the file whatever they answer.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

bool DesktopHabits::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    // Qt also sends key presses to the native window object, which is no widget; the type test
    // skips that one.
    if (t == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Keys of the main window only; each key once, for the widget that receives it first.
        QWidget* focus = QApplication::focusWidget();
        // An unused key travels on to the parent widgets and would pass here again. Comparing with
        // the focus widget, or the window if there is none, lets just the first delivery run a
        // command.
        if (widget->window() != &window_ || widget != (focus ? focus : &window_))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        return keyPressed(focus, key->key(), key->modifiers());
    }
    if (watched == window_.pageArea && t == QEvent::Wheel)
        return wheelTurned(event);
    if (watched == &window_ && (t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop))
        return dragEvent(event);
    // Every event of the program passes here; the cells answer only these three.
    if (t != QEvent::EnabledChange && t != QEvent::MouseButtonPress && t != QEvent::MouseMove)
        return false;
    for (int i = 0; i < 20; ++i) {
        if (watched != window_.thumbnailCells[std::size_t(i)])
            continue;
        // refreshMark reads the first cell only, so reacting to the other 19 would repeat the same
        // work.
        if (t == QEvent::EnabledChange && i == 0)
            refreshMark();
        else if (t == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            cellPressed(i, static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (t == QEvent::MouseMove)
            cellMoved(i, static_cast<QMouseEvent*>(event)->position().toPoint(), static_cast<QMouseEvent*>(event)->buttons());
        break;
    }
    // Cell events are only observed; false lets the cell handle its own presses and moves as
    // usual.
    return false;
}
