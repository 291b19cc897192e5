/*
 * Shows one picture in a scrolling viewport and hands the menu's commands to a SingleFileCommands
 * object. The constructor only builds the controls. Form_Load() must follow: it copies the folder
 * and name from the shared state, loads the picture and calls arrange(), which sets geometry, bar
 * ranges and position. Dragging changes the scroll bars, and their change handlers move the
 * picture, so bars and picture stay in step. Closing sets unloaded_ at once, while Qt destroys the
 * window later.
 */
#include "Form2.h"

#include "platform/PathText.h"

#include "FileCommandRules.h"
#include "PictureLoader.h"
#include "ViewerTexts.h"
#include "state/SharedState.h"
#include "platform/DisplaySettings.h"
#include "resources/PictureBox.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int ScrollSmallChange = 10;
constexpr int ScrollLargeChange = 100;

// The object name lets the action be found by name. A null shortcut leaves the item without a key.
QAction* addItem(QMenu* menu, const char* name, const QString& caption, const char* shortcut)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (shortcut)
        a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    return a;
}

} // namespace

Form2::Form2(SharedState& state, const platform::Services& services, WizardList& wizard,
             MainWindowLink main, QWidget* parent)
    : QWidget(parent), state_(state), services_(services), wizard_(wizard), main_(std::move(main))
{
    setObjectName(QStringLiteral("Form2"));
    // Qt deletes the window itself once it has closed, so it must be created with new and not be
    // deleted again through a kept pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    createControls();
}

Form2::~Form2() = default;

void Form2::createControls()
{
    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setBackColor(Qt::black);
    // As a child of Picture1, the picture is clipped to the viewport and its position is relative
    // to the viewport's corner.
    Picture2 = new PictureBox(Picture1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));

    connect(Picture1, &PictureBox::mouseUp, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint pos) { Picture1_MouseUp(b, pos); });
    connect(Picture1, &PictureBox::dblClick, this, &Form2::Picture1_DblClick);
    connect(Picture2, &PictureBox::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint pos) { Picture2_MouseDown(b, pos); });
    connect(Picture2, &PictureBox::mouseMove, this,
            [this](Qt::MouseButtons, QPoint pos) { Picture2_MouseMove(pos); });
    connect(Picture2, &PictureBox::mouseUp, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint pos) { Picture2_MouseUp(b, pos); });
    connect(Picture2, &PictureBox::dblClick, this, &Form2::Picture2_DblClick);
    connect(HScroll1, &QScrollBar::valueChanged, this, &Form2::HScroll1_Change);
    connect(VScroll1, &QScrollBar::valueChanged, this, &Form2::VScroll1_Change);

    namespace t = viewer::texts;
    m1 = new QMenu(t::viewerMenuCaption(), this);
    m1->setObjectName(QStringLiteral("m1"));
    m11 = addItem(m1, "m11", t::viewerSaveCaption(), "Ctrl+S");
    m16 = addItem(m1, "m16", t::renameCaption(), "Ctrl+N");
    m18 = addItem(m1, "m18", t::viewerMoveCaption(), "Ctrl+T");
    m14 = addItem(m1, "m14", t::deleteCaption(), "Ctrl+D");
    m19 = addItem(m1, "m19", t::paintCaption(), nullptr);
    m17 = addItem(m1, "m17", t::propertiesCaption(), "Ctrl+R");
    m12 = addItem(m1, "m12", t::sendToWizardCaption(), nullptr);
    connect(m11, &QAction::triggered, this, &Form2::m11_Click);
    connect(m16, &QAction::triggered, this, &Form2::m16_Click);
    connect(m18, &QAction::triggered, this, &Form2::m18_Click);
    connect(m14, &QAction::triggered, this, &Form2::m14_Click);
    connect(m19, &QAction::triggered, this, &Form2::m19_Click);
    connect(m17, &QAction::triggered, this, &Form2::m17_Click);
    connect(m12, &QAction::triggered, this, &Form2::m12_Click);
}

void Form2::Form_Load()
{
    // The whole screen.
    const QSize screen = platform::screenSizeOf(services_.display);
    move(0, 0);
    resize(screen);

    // The picture at its natural size; the stored read-failure picture where it cannot be read.
    shownFolder_ = state_.CurrentFolder;
    // Folder and name are kept as copies, so the viewer's commands go on meaning this picture when
    // the shared state moves to another.
    shownFileName_ = state_.CurrentFileName;
    const QString path = viewer::fullPath(shownFolder_, shownFileName_);
    QImage picture = viewer::loadPicture(path);
    if (picture.isNull())
        picture = main_.Picture2;
    Picture2->setPicture(picture);

    // Scroll bars, position of the picture and the bars' ranges for this window.
    arrange();

    // The caption: the file's name and size.
    setWindowTitle(viewer::viewerTitle(platform::displayText(shownFileName_), Picture2->size(),
                                       state_.FileManagerModeActive || state_.RenameModeActive));
    // The commands act on the picture shown.
    state_.CurrentFilePath = path;
    // Set last, because resizeEvent() lays out only when this is true. The resize above may
    // deliver its event before there is a picture to arrange.
    loaded_ = true;
}

// Works only from the present window size, the picture size and the bars' values, so it can be run
// again after every resize.
void Form2::arrange()
{
    const int barW = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, VScroll1);
    const int barH = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, HScroll1);
    // Remembering the size lets resizeEvent() skip events that would give the same layout.
    laidOutFor_ = size();
    layout_ = viewer::layoutViewer(size(), barW, barH, Picture2->size());

    Picture1->setGeometry(layout_.viewport);
    CentreOffsetX = layout_.centreOffset.x();
    CentreOffsetY = layout_.centreOffset.y();
    HMaximum = layout_.hMaximum;
    VMaximum = layout_.vMaximum;

    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        const bool horizontal = bar == HScroll1;
        // setRange() may pull the value into the new range and emit valueChanged, which would move
        // the picture in the middle of the layout. The signals stay blocked, and the move after
        // the loop uses the final values.
        bar->blockSignals(true);
        bar->setGeometry(horizontal ? layout_.hScroll : layout_.vScroll);
        bar->setSingleStep(ScrollSmallChange);
        bar->setPageStep(ScrollLargeChange);
        // The maximum is negative where the picture fits, and a bar needs a range that starts at 0
        // and does not end below it.
        bar->setRange(0, std::max(0, horizontal ? HMaximum : VMaximum));
        bar->blockSignals(false);
        bar->setVisible(horizontal ? layout_.hVisible : layout_.vVisible);
    }
    // A bar that exists places the picture by its value; otherwise the centre offset does.
    Picture2->move(layout_.hVisible ? -HScroll1->value() : CentreOffsetX,
                   layout_.vVisible ? -VScroll1->value() : CentreOffsetY);

    // The cursor over the picture tells whether there is anything to scroll. The viewport around
    // it keeps the first cursor in both cases.
    Picture2->setCursor(layout_.wholePictureVisible ? main_.Image1Cursor : main_.Image2Cursor);
    Picture1->setCursor(main_.Image1Cursor);
}

void Form2::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The window manager may fit the full-screen window to the desktop's panels and its own
    // title bar; the viewport and the bars follow, so no bar ends up off the screen.
    if (loaded_ && size() != laidOutFor_)
        arrange();
}

void Form2::Unload()
{
    close();
}

void Form2::closeEvent(QCloseEvent* event)
{
    // Lets isUnloaded() answer true in the time between closing and destruction.
    unloaded_ = true;
    QWidget::closeEvent(event);
}

void Form2::HScroll1_Change(int value)
{
    // A bar value of 120 puts the picture's left edge at -120. The vertical position is left as it
    // is.
    Picture2->move(-value, Picture2->y());
}

void Form2::VScroll1_Change(int value)
{
    Picture2->move(Picture2->x(), -value);
}

void Form2::Picture2_MouseDown(Qt::MouseButton, QPoint pos)
{
    DragActive = true;
    LastPointerX = float(pos.x());
    LastPointerY = float(pos.y());
}

// Each move event is measured against the previous one, not against the press. dragScrollValue()
// turns the distance into a new bar value, or into nothing, which leaves the bar alone. setValue()
// moves the picture through the change handler before it returns.
void Form2::Picture2_MouseMove(QPoint pos)
{
    if (!DragActive)
        return;
    const float dy = float(pos.y()) - LastPointerY;
    // StepY keeps half the distance: a pointer going from 30 to 50 gives 10. The scroll
    // calculation below gets the full distance.
    StepY = dy / 2.0f;
    if (const std::optional<int> v = viewer::dragScrollValue(VScroll1->value(), VMaximum, dy))
        VScroll1->setValue(*v);
    const float dx = float(pos.x()) - LastPointerX;
    StepX = dx / 2.0f;
    if (const std::optional<int> v = viewer::dragScrollValue(HScroll1->value(), HMaximum, dx))
        HScroll1->setValue(*v);
    Picture2->refresh();
    LastPointerX = float(pos.x());
    LastPointerY = float(pos.y());
}

void Form2::Picture2_MouseUp(Qt::MouseButton button, QPoint pos)
{
    // The drag ends before the menu opens, so moves made after the release do not scroll the
    // picture.
    DragActive = false;
    if (button == Qt::RightButton)
        popupMenu(Picture2, pos);
}

void Form2::Picture1_MouseUp(Qt::MouseButton button, QPoint pos)
{
    if (button == Qt::RightButton)
        popupMenu(Picture1, pos);
}

// No menu opens in file manager or rename mode. Otherwise pos, which is relative to the widget
// clicked, is turned into a screen position.
void Form2::popupMenu(QWidget* over, QPoint pos)
{
    if (state_.FileManagerModeActive || state_.RenameModeActive)
        return;
    // popup() returns at once; the chosen action runs later from the event loop.
    m1->popup(over->mapToGlobal(pos));
}

void Form2::Picture1_DblClick()
{
    Unload();
}

void Form2::Picture2_DblClick()
{
    Unload();
}

// The command object is built on first use and kept. Its context points at members of this window
// and captures this, which holds because the window owns the object and outlives it.
SingleFileCommands& Form2::commands()
{
    if (!commands_) {
        SingleFileCommands::Context c;
        c.window = SingleFileCommands::Window::Viewer;
        c.ownerWindow = this;
        c.mainWindow = main_.window;
        c.state = &state_;
        c.services = services_;
        c.wizard = &wizard_;
        c.File1 = main_.File1;
        // The commands close the viewer, which destroys it and its pop-up menu at the next turn of
        // the event loop, and then redraw the main page. The redraw lets events run while it
        // draws, so it waits until the menu's own handler has returned: run inside it, it would
        // delete the menu under that handler.
        if (main_.RenderPage && main_.window)
            c.RenderPage = [render = main_.RenderPage, window = QPointer<QWidget>(main_.window)] {
                // The check covers a main window that is already gone. Passing it as the timer's
                // context also cancels the call if it is destroyed before the timer fires. The
                // render function is a copy, so it does not depend on the viewer still existing.
                if (window)
                    QTimer::singleShot(0, window.data(), render);
            };
        c.closeViewer = [this] { Unload(); };
        // These point at the viewer's own copies, not at the shared state, so the commands act on
        // the picture shown.
        c.folder = &shownFolder_;
        c.fileName = &shownFileName_;
        commands_ = std::make_unique<SingleFileCommands>(std::move(c));
    }
    return *commands_;
}

// Each menu handler goes through commands(), so whichever runs first builds the object and the
// others share it.
void Form2::m11_Click()
{
    commands().saveCopy();
}

void Form2::m16_Click()
{
    commands().rename();
}

void Form2::m18_Click()
{
    commands().move();
}

void Form2::m14_Click()
{
    commands().remove();
}

void Form2::m19_Click()
{
    commands().openInPaint();
}

void Form2::m17_Click()
{
    commands().properties();
}

void Form2::m12_Click()
{
    commands().sendToWizard();
}
