/*
 * Runs a full-screen picture show from its own copy of the main window's file list. A step by
 * button, key or timer changes the current row of the name list, and the signal of that change
 * leads to displayPicture. That asks the loader for the picture; draw puts it on screen once the
 * loader delivers it and then has the following one read ahead. Two indices carry the state
 * between these calls: indexShown is the picture last asked for, indexToShow the one due next.
 * load has to be called after construction before anything appears.
 */
#include "Slideshow.h"
#include "resources/TabOrder.h"

#include "SlideshowFaces.h"
#include "SlideshowRules.h"
#include "SlideshowTexts.h"
#include "WrappingCheckBox.h"
#include "browse/FileList.h"
#include "browse/PageModel.h"
#include "platform/DisplaySettings.h"
#include "platform/PathText.h"
#include "resources/FrameBox.h"
#include "resources/FrameFit.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "state/SharedState.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

namespace {

// The column of controls on the right of the display area, in pixels.
constexpr int ColumnWidth = 100;
constexpr int ColumnInset = 90;       // the controls' left edge from the window's right edge
// Leaves 9 pixels free at the window's right edge (90 - 81).
constexpr int ColumnControlWidth = 81;
// The width of each of the two step buttons as well as the distance between their left edges, so
// they touch.
constexpr int NextButtonShift = 41;
constexpr int ClockFromBottom = 30;
// The pointer hides after this long without moving over the picture.
constexpr int PointerHideMs = 2000;
// The clock shows only hours and minutes, so a new minute appears about half a second late at
// worst.
constexpr int ClockRefreshMs = 500;

using slideshow::ButtonFace;

// Tells the buttons apart by pointer, so the button fields must be set already; a button that
// matches none of the first three counts as Next.
ButtonFace faceOf(const PictureButton* b, const Slideshow& f)
{
    if (b == f.startButton)
        return ButtonFace::Play;
    if (b == f.stopButton)
        return ButtonFace::Stop;
    return b == f.previousButton ? ButtonFace::Previous : ButtonFace::Next;
}

} // namespace

Slideshow::Slideshow(SharedState& state, const platform::Services& services, MainWindowLink main, QWidget* parent)
    : QWidget(parent), state_(state), services_(services), main_(std::move(main))
{
    setObjectName(QStringLiteral("Slideshow"));
    // Closing destroys the object, so it must live on the heap, and a plain pointer kept elsewhere
    // is invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    loader_ = std::make_unique<slideshow::SlideLoader>(main_.readFailedPicture);
    loader_->setFirstLook(main_.firstLook);
    connect(loader_.get(), &slideshow::SlideLoader::slideReady, this, &Slideshow::draw);
    connect(loader_.get(), &slideshow::SlideLoader::firstLookReady, this, &Slideshow::drawFirstLook);
    createControls();
    setReadingTabOrder(this);
}

Slideshow::~Slideshow() = default;

void Slideshow::createControls()
{
    namespace t = slideshow::texts;
    displayArea = new PictureBox(this);
    displayArea->setObjectName(QStringLiteral("displayArea"));
    displayArea->setBackColor(Qt::black);
    // Without tracking, moves are reported only while a mouse button is held, and a hidden pointer
    // would not come back on a plain move.
    displayArea->setMouseTracking(true);
    pictureSurface = new PictureBox(displayArea);
    pictureSurface->setObjectName(QStringLiteral("pictureSurface"));
    pictureSurface->setMouseTracking(true);
    // Pictures are fitted into the screen's device pixels and shown 1:1 on them.
    pictureSurface->setDevicePixelDrawing(true);

    auto button = [this](const char* name, ButtonFace face) {
        auto* b = new PictureButton(faces::Face(), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFaceImage(slideshow::buttonFace(face, true));
        return b;
    };
    startButton = button("startButton", ButtonFace::Play);
    stopButton = button("stopButton", ButtonFace::Stop);
    previousButton = button("previousButton", ButtonFace::Previous);
    nextButton = button("nextButton", ButtonFace::Next);
    positionLabel = new QLabel(this);
    positionLabel->setObjectName(QStringLiteral("positionLabel"));
    fileNameList = new QListWidget(this);
    fileNameList->setObjectName(QStringLiteral("fileNameList"));
    fileNameList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    intervalFrame = new FrameBox(t::intervalCaption(), this);
    intervalFrame->setObjectName(QStringLiteral("intervalFrame"));
    intervalLabel = new QLabel(slideshow::intervalText(slideshow::InitialIntervalMs), intervalFrame);
    intervalLabel->setObjectName(QStringLiteral("intervalLabel"));
    shorterButton = new QPushButton(t::shorterCaption(), intervalFrame);
    shorterButton->setObjectName(QStringLiteral("shorterButton"));
    longerButton = new QPushButton(t::longerCaption(), intervalFrame);
    longerButton->setObjectName(QStringLiteral("longerButton"));
    naturalSizeCheck = new WrappingCheckBox(t::naturalSizeCaption(), this);
    naturalSizeCheck->setObjectName(QStringLiteral("naturalSizeCheck"));
    clockEdit = new QLineEdit(this);
    clockEdit->setObjectName(QStringLiteral("clockEdit"));
    clockEdit->setReadOnly(true);
    clockEdit->setFocusPolicy(Qt::NoFocus);
    advanceTimer = new QTimer(this);
    // From here on the timer itself holds the current interval; the label is only derived from it.
    advanceTimer->setInterval(slideshow::InitialIntervalMs);
    clockTimer = new QTimer(this);
    clockTimer->setInterval(ClockRefreshMs);
    pointerHideTimer = new QTimer(this);
    // Each move over the picture restarts this timer, so it fires once, after the pointer has
    // rested for the whole time.
    pointerHideTimer->setSingleShot(true);
    pointerHideTimer->setInterval(PointerHideMs);

    connect(startButton, &QAbstractButton::clicked, this, &Slideshow::start);
    connect(stopButton, &QAbstractButton::clicked, this, &Slideshow::stop);
    connect(previousButton, &QAbstractButton::clicked, this, &Slideshow::showPrevious);
    connect(nextButton, &QAbstractButton::clicked, this, &Slideshow::showNext);
    connect(shorterButton, &QAbstractButton::clicked, this, &Slideshow::shortenInterval);
    connect(longerButton, &QAbstractButton::clicked, this, &Slideshow::lengthenInterval);
    // The common entry for steps and for clicks on a name. The signal comes only when the row
    // really changes, so stepping through a list of one picture does not read it again. Row -1
    // means no current row and is ignored.
    connect(fileNameList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            showChosenPicture();
    });
    connect(naturalSizeCheck, &QCheckBox::toggled, this, &Slideshow::redrawForSizeOption);
    connect(advanceTimer, &QTimer::timeout, this, &Slideshow::advance);
    connect(clockTimer, &QTimer::timeout, this, &Slideshow::refreshClock);
    connect(pointerHideTimer, &QTimer::timeout, this, &Slideshow::hidePointer);
    connect(displayArea, &PictureBox::dblClick, this, &Slideshow::unload);
    connect(pictureSurface, &PictureBox::dblClick, this, &Slideshow::unload);
    connect(displayArea, &PictureBox::mouseMove, this, [this](Qt::MouseButtons, QPoint) { pointerMoved(); });
    connect(pictureSurface, &PictureBox::mouseMove, this, [this](Qt::MouseButtons, QPoint) { pointerMoved(); });

    // The keys of any slideshow: Esc closes; the arrows and Space step while it is stopped.
    auto key = [this](QKeySequence seq, auto handler) {
        // The shortcut is a child of the window and goes with it.
        auto* s = new QShortcut(seq, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, handler);
    };
    key(QKeySequence(Qt::Key_Escape), [this] { unload(); });
    // A shortcut calls the handler without passing through the button, so the button's state is
    // tested here. It is disabled while the show runs and when the list is empty.
    const auto forward = [this] {
        if (nextButton->isEnabled())
            showNext();
    };
    key(QKeySequence(Qt::Key_Right), forward);
    key(QKeySequence(Qt::Key_Space), forward);
    key(QKeySequence(Qt::Key_Left), [this] {
        if (previousButton->isEnabled())
            showPrevious();
    });
}

// Call it once for each window: names are added to the list widget without clearing it first.
// Without a file list the show is simply empty.
void Slideshow::load()
{
    // The main window's folder becomes the current one. Its list is taken as it stands now, with
    // its folder, so that the show keeps to these pictures whatever the main window does meanwhile.
    folder_ = main_.fileList ? main_.fileList->path() : QString();
    names_ = main_.fileList ? main_.fileList->names() : QStringList();
    state_.currentFolder = folder_;

    // The whole screen, with the title bar the window manager adds once it frames the window;
    // each new client size lays the window out and fits the picture again (resizeEvent).
    fitFrameInto(this, platform::desktopAreaOf(services_.display));
    // Needed explicitly, because resizeEvent ignores size changes until loaded_ is set.
    arrange();

    pictureCount = int(names_.size());
    indexToShow = 0;
    setAvailable(stopButton, false);
    // Filling the list must not start a picture; the first one is chosen on purpose below.
    fileNameList->blockSignals(true);
    // Rows are added in the order of names_, so a row number is also an index into names_.
    for (const QString& name : names_)
        fileNameList->addItem(platform::displayText(name));
    fileNameList->blockSignals(false);
    advanceTimer->stop();
    // Fills the clock now, as the timer's first tick comes only after a full period.
    refreshClock();
    clockTimer->start();
    pictureSurface->setCursor(main_.pictureCursor);
    // Set before the first picture is asked for, so that later size changes fit it again.
    loaded_ = true;
    if (pictureCount == 0) {
        // Nothing to show: an empty display, and nothing to start or step.
        positionLabel->setText(slideshow::positionText(0, 0));
        setWindowTitle(slideshow::windowTitle(QString()));
        setAvailable(startButton, false);
        setAvailable(previousButton, false);
        setAvailable(nextButton, false);
        return;
    }
    // No row is current yet, so this change raises currentRowChanged and shows the first picture.
    // Afterwards indexShown is 0 and indexToShow is 1, or 0 again if there is only one picture.
    fileNameList->setCurrentRow(0);
    pointerHideTimer->start();
}

// Places the controls at fixed positions measured from the right edge; only the display area and
// the clock follow the height. In a window 1920 wide the display area gets 1820 pixels and the
// controls run from 1830 to 1911.
void Slideshow::arrange()
{
    // Remembered so that a resize event for this same size does not fit the picture a second time.
    laidOutFor_ = size();
    const int w = width();
    const int h = height();
    displayArea->setGeometry(0, 0, std::max(0, w - ColumnWidth), h);
    const int left = w - ColumnInset;
    startButton->setGeometry(left, 8, ColumnControlWidth, 25);
    stopButton->setGeometry(left, 40, ColumnControlWidth, 25);
    previousButton->setGeometry(left, 72, NextButtonShift, 25);
    nextButton->setGeometry(left + NextButtonShift, 72, NextButtonShift, 25);
    positionLabel->setGeometry(left, 104, ColumnControlWidth, 17);
    fileNameList->setGeometry(left, 120, ColumnControlWidth, 88);
    intervalFrame->setGeometry(left, 216, ColumnControlWidth, 73);
    // These three lie inside intervalFrame, so their positions count from its corner, not the
    // window's.
    intervalLabel->setGeometry(8, 16, 65, 17);
    shorterButton->setGeometry(8, 40, 33, 25);
    longerButton->setGeometry(40, 40, 33, 25);
    naturalSizeCheck->setGeometry(left, 296, ColumnControlWidth, 57);
    clockEdit->setGeometry(left, h - ClockFromBottom, ColumnControlWidth, 22);
}

void Slideshow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The window manager may fit the window to the desktop; the picture is fitted again to the
    // area that is left.
    if (!loaded_ || size() == laidOutFor_)
        return;
    arrange();
    if (pictureCount > 0) {
        // displayPicture has already moved indexToShow on, so it is set back; otherwise every
        // resize would step to the next picture.
        indexToShow = indexShown;
        displayPicture();
    }
}

// Changes state and face together, because the face is an image chosen here for the state; calling
// setEnabled alone would leave the old face showing.
void Slideshow::setAvailable(PictureButton* button, bool enabled)
{
    button->setEnabled(enabled);
    button->setFaceImage(slideshow::buttonFace(faceOf(button, *this), enabled));
}

// Switches between running and stopped. Stepping by hand, choosing a name and the size option are
// open only while stopped, whereas the interval buttons stay usable in both states.
void Slideshow::setRunning(bool running)
{
    const bool any = pictureCount > 0;
    setAvailable(stopButton, running);
    setAvailable(startButton, !running && any);
    setAvailable(previousButton, !running && any);
    setAvailable(nextButton, !running && any);
    fileNameList->setEnabled(!running);
    naturalSizeCheck->setEnabled(!running);
    // Starting begins a full interval, so the picture on display stays that long before the first
    // step.
    if (running)
        advanceTimer->start();
    else
        advanceTimer->stop();
}

void Slideshow::start()
{
    if (pictureCount > 0)
        setRunning(true);
}

void Slideshow::stop()
{
    setRunning(false);
}

void Slideshow::showPrevious()
{
    if (pictureCount <= 0)
        return;
    // Counts from indexShown, since indexToShow already points past it. From the first of 5
    // pictures this gives index 4.
    indexToShow = slideshow::previousIndex(indexShown, pictureCount);
    fileNameList->setCurrentRow(indexToShow);
}

void Slideshow::showNext()
{
    if (pictureCount <= 0)
        return;
    indexToShow = slideshow::nextIndex(indexShown, pictureCount);
    fileNameList->setCurrentRow(indexToShow);
}

void Slideshow::showChosenPicture()
{
    // A click on a name can choose any row, so the index planned before is replaced by the row.
    indexToShow = fileNameList->currentRow();
    displayPicture();
}

void Slideshow::redrawForSizeOption()
{
    // The same picture is wanted in a new size. The row does not change and would raise no signal,
    // hence the direct call to displayPicture.
    indexToShow = indexShown;
    displayPicture();
}

void Slideshow::advance()
{
    // A picture that is still being read when its time is up keeps the show waiting for it,
    // so that a slow file is not replaced before it was ever seen.
    if (pictureCount <= 0 || loader_->waitingForShown())
        return;
    // The timer keeps ticking while a picture is awaited. At 1000 ms, one that takes 2300 ms to
    // read is passed over at the first two ticks and replaced at the third.
    fileNameList->setCurrentRow(indexToShow);
}

void Slideshow::shortenInterval()
{
    // Setting the interval of a running timer also starts its wait afresh. The label is read back
    // from the timer and so shows the limited value: 1000 becomes 500, and a further press leaves
    // 500.
    advanceTimer->setInterval(slideshow::shorterInterval(advanceTimer->interval()));
    intervalLabel->setText(slideshow::intervalText(advanceTimer->interval()));
}

void Slideshow::lengthenInterval()
{
    advanceTimer->setInterval(slideshow::longerInterval(advanceTimer->interval()));
    intervalLabel->setText(slideshow::intervalText(advanceTimer->interval()));
}

void Slideshow::refreshClock()
{
    clockEdit->setText(slideshow::clockText(QTime::currentTime()));
}

// Goes through close so that Esc, a double click and the window manager's close button share the
// clean-up in closeEvent.
void Slideshow::unload()
{
    close();
}

void Slideshow::closeEvent(QCloseEvent* event)
{
    // Destruction is deferred to the event loop, so stepping and reading ahead are ended here
    // rather than left to the destructor.
    advanceTimer->stop();
    loader_->cancelPrefetch();
    unloaded_ = true;
    QWidget::closeEvent(event);
}

// Captures the path, area and size option as they are at the moment of the call; a later change of
// size or option needs a new request.
slideshow::Request Slideshow::requestFor(int index) const
{
    slideshow::Request r;
    r.index = index;
    r.path = page::joinPath(folder_, names_.value(index));
    // The display area in device pixels: a picture fits a high-resolution screen in its own pixels.
    const qreal ratio = pictureSurface->drawingRatio();
    // The column is taken off in logical pixels before scaling. A 1920 x 1080 window at ratio 1.5
    // gives 1820 x 1080 logical and 2730 x 1620 device pixels.
    r.area = QSize(qRound((width() - ColumnWidth) * ratio), qRound(height() * ratio));
    r.naturalSizeWhenSmaller = naturalSizeCheck->isChecked();
    return r;
}

QRect Slideshow::logicalRect(const slideshow::Fit& fit) const
{
    const qreal r = pictureSurface->drawingRatio();
    if (r == 1.0)
        return QRect(fit.offset, fit.size);
    // At ratio 1.5 a device offset of 455 becomes 303. The size is converted by the surface
    // itself, which also does the device-pixel drawing.
    return QRect(QPoint(qRound(fit.offset.x() / r), qRound(fit.offset.y() / r)), pictureSurface->logicalSizeOf(fit.size));
}

void Slideshow::displayPicture()
{
    if (pictureCount <= 0)
        return;
    // Keeps the index inside names_, which is read directly below.
    const int index = std::clamp(indexToShow, 0, pictureCount - 1);
    positionLabel->setText(slideshow::positionText(index, pictureCount));
    setWindowTitle(slideshow::windowTitle(platform::displayText(names_[index])));
    // Both indices must be settled before show: a picture read ahead is drawn at once, and draw
    // uses indexToShow to choose what to read next. indexShown therefore runs ahead of drawnIndex
    // while a picture is being read.
    indexShown = index;
    indexToShow = slideshow::nextIndex(index, pictureCount);
    // Drawn at once when it was read ahead, else as soon as it has been read.
    loader_->show(requestFor(index));
}

void Slideshow::draw(const slideshow::Slide& slide)
{
    widthRatio = slide.fit.widthRatio;
    heightRatio = slide.fit.heightRatio;
    shrinkFactor = slide.fit.shrinkFactor;
    offsetX = slide.fit.offset.x();
    offsetY = slide.fit.offset.y();
    pictureSurface->setGeometry(logicalRect(slide.fit));
    if (slide.image.isNull())
        pictureSurface->cls();
    else
        pictureSurface->setPicture(slide.image);
    drawn_ = slide.request;
    drawnReadFailed_ = slide.readFailed;
    // The finished picture has replaced any first look.
    firstLookIndex_ = -1;
    emit pictureDrawn(slide.request.index);
    // The next picture is read while this one is on display.
    if (readAhead_ && pictureCount > 1)
        loader_->prefetch(requestFor(indexToShow));
}

void Slideshow::drawFirstLook(const slideshow::Slide& slide)
{
    // Drawn where the picture will be; the state of the picture on display stays until it comes.
    pictureSurface->setGeometry(logicalRect(slide.fit));
    pictureSurface->setPicture(slide.image);
    firstLookIndex_ = slide.request.index;
    emit firstLookDrawn(slide.request.index);
}

// Turning it on starts no reading by itself; that begins with the next picture drawn.
void Slideshow::setReadAhead(bool on)
{
    readAhead_ = on;
    if (!on)
        loader_->cancelPrefetch();
}

void Slideshow::pointerMoved()
{
    if (pointerHidden_) {
        pointerHidden_ = false;
        // The display area goes back to the cursor it inherits, while the surface has one of its
        // own that must be set again.
        displayArea->unsetCursor();
        pictureSurface->setCursor(main_.pictureCursor);
    }
    pointerHideTimer->start();
}

void Slideshow::hidePointer()
{
    pointerHidden_ = true;
    // Both need the blank cursor, since the surface's own cursor would win over its parent's. The
    // column of controls keeps its pointer.
    displayArea->setCursor(Qt::BlankCursor);
    pictureSurface->setCursor(Qt::BlankCursor);
}
