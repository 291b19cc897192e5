#include "Viewer.h"
#include "resources/TabOrder.h"

#include "platform/PathText.h"

#include "FileCommandRules.h"
#include "PictureLoader.h"
#include "ViewerTexts.h"
#include "state/SharedState.h"
#include "browse/ThumbnailPipeline.h"
#include "platform/DecoderPlugin.h"
#include "platform/DisplaySettings.h"
#include "resources/FrameFit.h"
#include "resources/PictureBox.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int ScrollSmallChange = 10;
constexpr int ScrollLargeChange = 100;

QAction* addItem(QMenu* menu, const char* name, const QString& caption, const char* shortcut)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (shortcut)
        a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    return a;
}

// Memory held in the decode budget while a picture read for the window exists, given back when
// its last holder (the worker, or the shown picture's hand-over to the interface thread) lets
// it go: the reservation lasts until the picture has been drawn, or dropped.
class Reservation {
public:
    Reservation(std::shared_ptr<thumbs::DecodeBudget> budget, qint64 bytes) : budget_(std::move(budget)), bytes_(bytes) {}
    ~Reservation() { budget_->release(bytes_); }
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;

    // Waits until bytes fit in budget; null once stop is set first.
    static std::shared_ptr<Reservation> take(const std::shared_ptr<thumbs::DecodeBudget>& budget, qint64 bytes,
                                             const std::atomic<bool>& stop)
    {
        const std::optional<qint64> reserved = budget->acquireUnless(bytes, stop);
        if (!reserved)
            return nullptr;
        return std::make_shared<Reservation>(budget, *reserved);
    }

private:
    std::shared_ptr<thumbs::DecodeBudget> budget_;
    qint64 bytes_;
};

} // namespace

Viewer::Viewer(SharedState& state, const platform::Services& services, WizardList& wizard,
             MainWindowLink main, QWidget* parent)
    : QWidget(parent), state_(state), services_(services), wizard_(wizard), main_(std::move(main)),
      budget_(main_.budget ? main_.budget : std::make_shared<thumbs::DecodeBudget>(thumbs::defaultMemoryBudget()))
{
    setObjectName(QStringLiteral("Viewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    createControls();
    setReadingTabOrder(this);
}

Viewer::~Viewer()
{
    stopDecoding();
}

void Viewer::createControls()
{
    viewport = new PictureBox(this);
    viewport->setObjectName(QStringLiteral("viewport"));
    viewport->setBackColor(Qt::black);
    pictureSurface = new PictureBox(viewport);
    pictureSurface->setObjectName(QStringLiteral("pictureSurface"));
    horizontalBar = new QScrollBar(Qt::Horizontal, this);
    horizontalBar->setObjectName(QStringLiteral("horizontalBar"));
    verticalBar = new QScrollBar(Qt::Vertical, this);
    verticalBar->setObjectName(QStringLiteral("verticalBar"));

    connect(viewport, &PictureBox::mouseUp, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint pos) { viewportMouseUp(b, pos); });
    connect(viewport, &PictureBox::dblClick, this, &Viewer::unload);
    connect(pictureSurface, &PictureBox::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint pos) { startDrag(b, pos); });
    connect(pictureSurface, &PictureBox::mouseMove, this,
            [this](Qt::MouseButtons, QPoint pos) { drag(pos); });
    connect(pictureSurface, &PictureBox::mouseUp, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint pos) { endDrag(b, pos); });
    connect(pictureSurface, &PictureBox::dblClick, this, &Viewer::unload);
    connect(horizontalBar, &QScrollBar::valueChanged, this, &Viewer::scrollHorizontally);
    connect(verticalBar, &QScrollBar::valueChanged, this, &Viewer::scrollVertically);

    namespace t = viewer::texts;
    fileMenu = new QMenu(t::viewerMenuCaption(), this);
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    saveCopyAction = addItem(fileMenu, "saveCopyAction", t::viewerSaveCaption(), "Ctrl+S");
    renameAction = addItem(fileMenu, "renameAction", t::renameCaption(), "Ctrl+N");
    moveAction = addItem(fileMenu, "moveAction", t::viewerMoveCaption(), "Ctrl+T");
    deleteAction = addItem(fileMenu, "deleteAction", t::deleteCaption(), "Ctrl+D");
    openInPaintAction = addItem(fileMenu, "openInPaintAction", t::paintCaption(), nullptr);
    propertiesAction = addItem(fileMenu, "propertiesAction", t::propertiesCaption(), "Ctrl+R");
    sendToWizardAction = addItem(fileMenu, "sendToWizardAction", t::sendToWizardCaption(), nullptr);
    connect(saveCopyAction, &QAction::triggered, this, &Viewer::saveCopy);
    connect(renameAction, &QAction::triggered, this, &Viewer::renameFile);
    connect(moveAction, &QAction::triggered, this, &Viewer::moveFile);
    connect(deleteAction, &QAction::triggered, this, &Viewer::deleteFile);
    connect(openInPaintAction, &QAction::triggered, this, &Viewer::openInPaint);
    connect(propertiesAction, &QAction::triggered, this, &Viewer::showProperties);
    connect(sendToWizardAction, &QAction::triggered, this, &Viewer::sendToWizard);
}

void Viewer::load()
{
    // The whole screen, with the title bar the window manager adds once it frames the window;
    // each new client size lays the window out again (resizeEvent).
    fitFrameInto(this, platform::desktopAreaOf(services_.display));

    // The picture at its natural size; the stored read-failure picture where it cannot be read.
    shownFolder_ = state_.currentFolder;
    shownFileName_ = state_.currentFileName;
    const QString path = viewer::fullPath(shownFolder_, shownFileName_);
    // The commands act on the picture shown.
    state_.currentFilePath = path;
    loaded_ = true;
    // A picture asked for before is of no use now, and nothing of it stays on display under
    // this one's name.
    stopDecoding();
    pictureSurface->hide();
    // The first look and the picture are read on a worker: the window paints and closes
    // meanwhile.
    decodeAside(path);
}

void Viewer::showFirstLook(const picture::Decoded& look)
{
    firstLookShown_ = true;
    pictureSurface->setDevicePixelDrawing(true);
    pictureSurface->setStretchedPicture(look.image, look.naturalSize);
    shownPixelSize_ = look.naturalSize;
    arrange();
    showCaption();
    pictureSurface->show();
}

void Viewer::showPicture(const picture::PlacedPicture& shown)
{
    decoding_.reset();
    firstLookShown_ = false;
    // At its natural size; the stored read-failure picture where it cannot be read.
    // A picture shows one of its pixels per device pixel of the screen; the stored picture
    // keeps its size in the window.
    pictureSurface->setDevicePixelDrawing(shown.ok());
    shownPixelSize_ = shown.ok() ? shown.size : main_.readFailedPicture.deviceIndependentSize().toSize();
    if (!shown.ok())
        pictureSurface->setPicture(main_.readFailedPicture);
    else if (shown.part.size() == shown.size)
        pictureSurface->setPicture(shown.part);
    else  // the background as the whole picture made opaque would show it
        pictureSurface->setPlacedPicture(shown.size, shown.part, shown.at, QColor(shown.background).toRgb());
    // Scroll bars, position of the picture and the bars' ranges for this window.
    arrange();
    showCaption();
    pictureSurface->show();
    emit pictureShown();
}

void Viewer::showCaption()
{
    // The file's name and size.
    setWindowTitle(viewer::viewerTitle(platform::displayText(shownFileName_), shownPixelSize_,
                                       state_.fileManagerModeActive || state_.renameModeActive));
}

void Viewer::decodeAside(const QString& path)
{
    auto stop = std::make_shared<std::atomic<bool>>(false);
    decoding_ = stop;
    firstLookShown_ = false;
    std::function<picture::PlacedPicture(const QString&)> decode = main_.decode;
    if (!decode)
        decode = viewer::loadPicture;
    QThreadPool::globalInstance()->start([self = QPointer<Viewer>(this), stop, path, look = main_.firstLook,
                                          decode = std::move(decode), budget = budget_] {
        // Shown on the interface thread, unless the viewer has gone or moved on meanwhile; the
        // reservation goes with it and ends once it has been drawn or dropped.
        const auto hand = [&self, &stop](auto show, std::shared_ptr<Reservation> held) {
            QMetaObject::invokeMethod(
                qApp,
                [self, stop, show = std::move(show), held = std::move(held)] {
                    if (self && self->decoding_ == stop && !stop->load())
                        show(*self);
                },
                Qt::QueuedConnection);
        };
        // Stopped, a long read of the file ends and a wait for memory gives up.
        const platform::DecodeCancelScope scope(stop.get());
        try {
            if (look) {
                if (std::shared_ptr<Reservation> held = Reservation::take(budget, picture::firstLookMemory(path), *stop)) {
                    picture::Decoded d;
                    try {
                        d = look(path);
                    } catch (...) {
                        d = {};
                    }
                    if (d.ok() && !stop->load())
                        hand([d = std::move(d)](Viewer& v) { v.showFirstLook(d); }, std::move(held));
                }
            }
            std::shared_ptr<Reservation> held;
            if (!stop->load())
                held = Reservation::take(budget, thumbs::estimateDecodeMemory(path, false, 0), *stop);
            if (!held)
                return;
            // A read that fails, or memory that cannot be had, shows as an unreadable picture.
            picture::PlacedPicture picture;
            try {
                picture = decode(path);
            } catch (...) {
                picture = {};
            }
            if (stop->load())
                return;
            hand([picture = std::move(picture)](Viewer& v) { v.showPicture(picture); }, std::move(held));
        } catch (...) {
            // No exception may leave a worker; the window shows the picture as unreadable.
            try {
                hand([](Viewer& v) { v.showPicture({}); }, nullptr);
            } catch (...) {
            }
        }
    });
}

void Viewer::stopDecoding()
{
    if (decoding_)
        decoding_->store(true);
    decoding_.reset();
}

void Viewer::arrange()
{
    const int barW = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalBar);
    const int barH = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, horizontalBar);
    laidOutFor_ = size();
    layout_ = viewer::layoutViewer(size(), barW, barH, pictureSurface->size());

    viewport->setGeometry(layout_.viewport);
    centreOffsetX = layout_.centreOffset.x();
    centreOffsetY = layout_.centreOffset.y();
    hMaximum = layout_.hMaximum;
    vMaximum = layout_.vMaximum;

    for (QScrollBar* bar : {horizontalBar, verticalBar}) {
        const bool horizontal = bar == horizontalBar;
        bar->blockSignals(true);
        bar->setGeometry(horizontal ? layout_.hScroll : layout_.vScroll);
        bar->setSingleStep(ScrollSmallChange);
        bar->setPageStep(ScrollLargeChange);
        bar->setRange(0, std::max(0, horizontal ? hMaximum : vMaximum));
        bar->blockSignals(false);
        bar->setVisible(horizontal ? layout_.hVisible : layout_.vVisible);
    }
    // A bar that exists places the picture by its value; otherwise the centre offset does.
    pictureSurface->move(layout_.hVisible ? -horizontalBar->value() : centreOffsetX,
                   layout_.vVisible ? -verticalBar->value() : centreOffsetY);

    pictureSurface->setCursor(layout_.wholePictureVisible ? main_.pictureCursor : main_.dragCursor);
    viewport->setCursor(main_.pictureCursor);
}

void Viewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The window manager may fit the full-screen window to the desktop's panels and its own
    // title bar; the viewport and the bars follow, so no bar ends up off the screen.
    if (loaded_ && size() != laidOutFor_)
        arrange();
}

void Viewer::unload()
{
    close();
}

void Viewer::closeEvent(QCloseEvent* event)
{
    unloaded_ = true;
    stopDecoding();
    QWidget::closeEvent(event);
}

void Viewer::scrollHorizontally(int value)
{
    pictureSurface->move(-value, pictureSurface->y());
}

void Viewer::scrollVertically(int value)
{
    pictureSurface->move(pictureSurface->x(), -value);
}

void Viewer::startDrag(Qt::MouseButton, QPoint pos)
{
    dragActive = true;
    lastPointerX = float(pos.x());
    lastPointerY = float(pos.y());
}

void Viewer::drag(QPoint pos)
{
    if (!dragActive)
        return;
    const float dy = float(pos.y()) - lastPointerY;
    stepY = dy / 2.0f;
    if (const std::optional<int> v = viewer::dragScrollValue(verticalBar->value(), vMaximum, dy))
        verticalBar->setValue(*v);
    const float dx = float(pos.x()) - lastPointerX;
    stepX = dx / 2.0f;
    if (const std::optional<int> v = viewer::dragScrollValue(horizontalBar->value(), hMaximum, dx))
        horizontalBar->setValue(*v);
    pictureSurface->refresh();
    lastPointerX = float(pos.x());
    lastPointerY = float(pos.y());
}

void Viewer::endDrag(Qt::MouseButton button, QPoint pos)
{
    dragActive = false;
    if (button == Qt::RightButton)
        popupMenu(pictureSurface, pos);
}

void Viewer::viewportMouseUp(Qt::MouseButton button, QPoint pos)
{
    if (button == Qt::RightButton)
        popupMenu(viewport, pos);
}

void Viewer::popupMenu(QWidget* over, QPoint pos)
{
    if (state_.fileManagerModeActive || state_.renameModeActive)
        return;
    fileMenu->popup(over->mapToGlobal(pos));
}

SingleFileCommands& Viewer::commands()
{
    if (!commands_) {
        SingleFileCommands::Context c;
        c.window = SingleFileCommands::Window::Viewer;
        c.ownerWindow = this;
        c.mainWindow = main_.window;
        c.state = &state_;
        c.services = services_;
        c.wizard = &wizard_;
        c.fileList = main_.fileList;
        // The commands close the viewer, which destroys it and its pop-up menu at the next turn of
        // the event loop, and then redraw the main page. The redraw lets events run while it
        // draws, so it waits until the menu's own handler has returned: run inside it, it would
        // delete the menu under that handler.
        if (main_.renderPage && main_.window)
            c.renderPage = [render = main_.renderPage, window = QPointer<QWidget>(main_.window)] {
                if (window)
                    QTimer::singleShot(0, window.data(), render);
            };
        c.closeViewer = [this] { unload(); };
        c.folder = &shownFolder_;
        c.fileName = &shownFileName_;
        commands_ = std::make_unique<SingleFileCommands>(std::move(c));
    }
    return *commands_;
}

void Viewer::saveCopy()
{
    commands().saveCopy();
}

void Viewer::renameFile()
{
    commands().rename();
}

void Viewer::moveFile()
{
    commands().move();
}

void Viewer::deleteFile()
{
    commands().remove();
}

void Viewer::openInPaint()
{
    commands().openInPaint();
}

void Viewer::showProperties()
{
    commands().properties();
}

void Viewer::sendToWizard()
{
    commands().sendToWizard();
}
