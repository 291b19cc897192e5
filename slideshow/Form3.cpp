/*
 * Drives the slideshow window: it copies the main window's list once, then shows one entry at a
 * time. A step by button, key or timer only changes the current row of List1; that signal leads
 * through List1_Click and DisplayPicture to the loader, whose slideReady brings the finished
 * picture to draw, which then asks for the next one to be read ahead. A resize or the check box
 * calls DisplayPicture directly to fit the same entry again. IndexShown is the entry last asked
 * for and IndexToShow the one that follows it. Form_Load has to run after construction, before
 * anything can be shown.
 */
#include "Form3.h"

#include "SlideshowFaces.h"
#include "SlideshowRules.h"
#include "SlideshowTexts.h"
#include "WrappingCheckBox.h"
#include "browse/FileList.h"
#include "browse/PageModel.h"
#include "platform/DisplaySettings.h"
#include "platform/PathText.h"
#include "resources/FrameBox.h"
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
constexpr int ColumnControlWidth = 81;
// Both the width of the Previous and Next buttons and the distance between them, so that they
// touch.
constexpr int NextButtonShift = 41;
constexpr int ClockFromBottom = 30;
// The pointer hides after this long without moving over the picture.
constexpr int PointerHideMs = 2000;
constexpr int ClockRefreshMs = 500;

using slideshow::ButtonFace;

// Buttons are told apart by pointer, and whatever is not one of the first three counts as Next; a
// further button needs its own case here.
ButtonFace faceOf(const PictureButton* b, const Form3& f)
{
    if (b == f.Command2)
        return ButtonFace::Play;
    if (b == f.Command1)
        return ButtonFace::Stop;
    return b == f.Command3 ? ButtonFace::Previous : ButtonFace::Next;
}

} // namespace

Form3::Form3(SharedState& state, const platform::Services& services, MainWindowLink main, QWidget* parent)
    : QWidget(parent), state_(state), services_(services), main_(std::move(main))
{
    setObjectName(QStringLiteral("Form3"));
    // Closing deletes the window, so it has to be created with new, and pointers to it must not be
    // kept past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Takes the picture from main_, since the parameter main has already been moved from.
    loader_ = std::make_unique<slideshow::SlideLoader>(main_.Picture2);
    connect(loader_.get(), &slideshow::SlideLoader::slideReady, this, &Form3::draw);
    createControls();
}

// loader_ is destroyed before the QWidget base deletes the controls, and its destructor waits for
// decodes in progress, so destruction can take as long as they do.
Form3::~Form3() = default;

void Form3::createControls()
{
    namespace t = slideshow::texts;
    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setBackColor(Qt::black);
    // Without tracking, moves arrive only while a button is held, and a hidden pointer would not
    // come back on a plain move. Picture2 lies on top and needs it as well.
    Picture1->setMouseTracking(true);
    // As a child of Picture1 it takes the fit's offset directly as its position and is clipped to
    // the display area.
    Picture2 = new PictureBox(Picture1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setMouseTracking(true);

    auto button = [this](const char* name, ButtonFace face) {
        auto* b = new PictureButton(faces::Face(), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFaceImage(slideshow::buttonFace(face, true));
        return b;
    };
    Command2 = button("Command2", ButtonFace::Play);
    Command1 = button("Command1", ButtonFace::Stop);
    Command3 = button("Command3", ButtonFace::Previous);
    Command4 = button("Command4", ButtonFace::Next);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Frame1 = new FrameBox(t::intervalCaption(), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1 = new QLabel(slideshow::intervalText(slideshow::InitialIntervalMs), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Command5 = new QPushButton(t::shorterCaption(), Frame1);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command6 = new QPushButton(t::longerCaption(), Frame1);
    Command6->setObjectName(QStringLiteral("Command6"));
    Check1 = new WrappingCheckBox(t::naturalSizeCaption(), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);
    Timer1 = new QTimer(this);
    Timer1->setInterval(slideshow::InitialIntervalMs);
    Timer2 = new QTimer(this);
    Timer2->setInterval(ClockRefreshMs);
    PointerTimer = new QTimer(this);
    // Runs out once, counted from the last start; pointerMoved starts it again on each move.
    PointerTimer->setSingleShot(true);
    PointerTimer->setInterval(PointerHideMs);

    connect(Command2, &QAbstractButton::clicked, this, &Form3::Command2_Click);
    connect(Command1, &QAbstractButton::clicked, this, &Form3::Command1_Click);
    connect(Command3, &QAbstractButton::clicked, this, &Form3::Command3_Click);
    connect(Command4, &QAbstractButton::clicked, this, &Form3::Command4_Click);
    connect(Command5, &QAbstractButton::clicked, this, &Form3::Command5_Click);
    connect(Command6, &QAbstractButton::clicked, this, &Form3::Command6_Click);
    // Comes for the user's choice and for setCurrentRow alike, but only when the row really
    // changes; -1 means no current row.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            List1_Click();
    });
    connect(Check1, &QCheckBox::toggled, this, &Form3::Check1_Click);
    connect(Timer1, &QTimer::timeout, this, &Form3::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &Form3::Timer2_Timer);
    connect(PointerTimer, &QTimer::timeout, this, &Form3::hidePointer);
    connect(Picture1, &PictureBox::dblClick, this, &Form3::Picture1_DblClick);
    connect(Picture2, &PictureBox::dblClick, this, &Form3::Picture2_DblClick);
    connect(Picture1, &PictureBox::mouseMove, this, [this](Qt::MouseButtons, QPoint) { pointerMoved(); });
    connect(Picture2, &PictureBox::mouseMove, this, [this](Qt::MouseButtons, QPoint) { pointerMoved(); });

    // The keys of any slideshow: Esc closes; the arrows and Space step while it is stopped.
    auto key = [this](QKeySequence seq, auto handler) {
        auto* s = new QShortcut(seq, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, handler);
    };
    key(QKeySequence(Qt::Key_Escape), [this] { Unload(); });
    // The handler is called directly and not through a click, so the button's state has to be
    // tested here; this is what holds the keys back while the show runs.
    const auto forward = [this] {
        if (Command4->isEnabled())
            Command4_Click();
    };
    key(QKeySequence(Qt::Key_Right), forward);
    key(QKeySequence(Qt::Key_Space), forward);
    key(QKeySequence(Qt::Key_Left), [this] {
        if (Command3->isEnabled())
            Command3_Click();
    });
}

void Form3::Form_Load()
{
    // The main window's folder becomes the current one. Its list is taken as it stands now, with
    // its folder, so that the show keeps to these pictures whatever the main window does meanwhile.
    folder_ = main_.File1 ? main_.File1->path() : QString();
    // Without a file list the show is simply empty and takes the FileCount == 0 path below.
    names_ = main_.File1 ? main_.File1->names() : QStringList();
    state_.CurrentFolder = folder_;

    const QSize screen = platform::screenSizeOf(services_.display);
    move(0, 0);
    resize(screen);
    arrange();

    FileCount = int(names_.size());
    IndexToShow = 0;
    setAvailable(Command1, false);
    // Filling the list must not ask for a picture yet. Row n has to stay entry n of names_,
    // because List1_Click uses the row as the index.
    List1->blockSignals(true);
    for (const QString& name : names_)
        List1->addItem(platform::displayText(name));
    List1->blockSignals(false);
    Timer1->stop();
    // Called once by hand so that the clock is not blank until the first tick.
    Timer2_Timer();
    Timer2->start();
    Picture2->setCursor(main_.Image1Cursor);
    // From here on resizeEvent may lay out and draw again; the resize above was followed by its
    // own arrange.
    loaded_ = true;
    if (FileCount == 0) {
        // Nothing to show: an empty display, and nothing to start or step.
        Label2->setText(slideshow::positionText(0, 0));
        setWindowTitle(slideshow::windowTitle(QString()));
        setAvailable(Command2, false);
        setAvailable(Command3, false);
        setAvailable(Command4, false);
        return;
    }
    // The row goes from -1 to 0, so List1_Click and DisplayPicture run before this call returns.
    List1->setCurrentRow(0);
    PointerTimer->start();
}

// Places everything from the window's size. At 1920 x 1080 the display area is 1820 wide, the
// column runs from 1830 to 1911 and the clock starts at 1050. The children of Frame1 are placed
// relative to the frame.
void Form3::arrange()
{
    // Lets resizeEvent ignore an event for a size that is already laid out.
    laidOutFor_ = size();
    const int w = width();
    const int h = height();
    Picture1->setGeometry(0, 0, std::max(0, w - ColumnWidth), h);
    const int left = w - ColumnInset;
    Command2->setGeometry(left, 8, ColumnControlWidth, 25);
    Command1->setGeometry(left, 40, ColumnControlWidth, 25);
    Command3->setGeometry(left, 72, NextButtonShift, 25);
    Command4->setGeometry(left + NextButtonShift, 72, NextButtonShift, 25);
    Label2->setGeometry(left, 104, ColumnControlWidth, 17);
    List1->setGeometry(left, 120, ColumnControlWidth, 88);
    Frame1->setGeometry(left, 216, ColumnControlWidth, 73);
    Label1->setGeometry(8, 16, 65, 17);
    Command5->setGeometry(8, 40, 33, 25);
    Command6->setGeometry(40, 40, 33, 25);
    Check1->setGeometry(left, 296, ColumnControlWidth, 57);
    Text1->setGeometry(left, h - ClockFromBottom, ColumnControlWidth, 22);
}

void Form3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The window manager may fit the window to the desktop; the picture is fitted again to the
    // area that is left.
    if (!loaded_ || size() == laidOutFor_)
        return;
    arrange();
    if (FileCount > 0) {
        // IndexToShow already names the following entry, so it is set back to fit the current one
        // again; DisplayPicture then moves it on.
        IndexToShow = IndexShown;
        DisplayPicture();
    }
}

// The face is a stored picture, so it has to be exchanged together with the enabled state; change
// the state of these buttons only through here.
void Form3::setAvailable(PictureButton* button, bool enabled)
{
    button->setEnabled(enabled);
    button->setFaceImage(slideshow::buttonFace(faceOf(button, *this), enabled));
}

// Stop is available only while running; start, stepping, the list and the check box only while
// stopped. Disabling List1 keeps the user out but not setCurrentRow, by which Timer1 advances. The
// first advance comes a full interval after the start.
void Form3::setRunning(bool running)
{
    const bool any = FileCount > 0;
    setAvailable(Command1, running);
    setAvailable(Command2, !running && any);
    setAvailable(Command3, !running && any);
    setAvailable(Command4, !running && any);
    List1->setEnabled(!running);
    Check1->setEnabled(!running);
    if (running)
        Timer1->start();
    else
        Timer1->stop();
}

void Form3::Command2_Click()
{
    if (FileCount > 0)
        setRunning(true);
}

void Form3::Command1_Click()
{
    setRunning(false);
}

void Form3::Command3_Click()
{
    if (FileCount <= 0)
        return;
    // Counted from IndexShown, because IndexToShow is already one step on: with entry 4 shown it
    // holds 5. Going through List1 keeps the selection and the picture together.
    IndexToShow = slideshow::previousIndex(IndexShown, FileCount);
    List1->setCurrentRow(IndexToShow);
}

void Form3::Command4_Click()
{
    if (FileCount <= 0)
        return;
    IndexToShow = slideshow::nextIndex(IndexShown, FileCount);
    List1->setCurrentRow(IndexToShow);
}

void Form3::List1_Click()
{
    IndexToShow = List1->currentRow();
    DisplayPicture();
}

void Form3::Check1_Click()
{
    IndexToShow = IndexShown;
    DisplayPicture();
}

void Form3::Timer1_Timer()
{
    // A picture that is still being read when its time is up keeps the show waiting for it,
    // so that a slow file is not replaced before it was ever seen.
    if (FileCount <= 0 || loader_->waitingForShown())
        return;
    // IndexToShow was moved on by the last DisplayPicture. After a skipped tick the next attempt
    // comes one interval later.
    List1->setCurrentRow(IndexToShow);
}

void Form3::Command5_Click()
{
    // Also works during the show: setting the interval of a running timer starts its countdown
    // afresh.
    Timer1->setInterval(slideshow::shorterInterval(Timer1->interval()));
    Label1->setText(slideshow::intervalText(Timer1->interval()));
}

void Form3::Command6_Click()
{
    Timer1->setInterval(slideshow::longerInterval(Timer1->interval()));
    Label1->setText(slideshow::intervalText(Timer1->interval()));
}

void Form3::Timer2_Timer()
{
    Text1->setText(slideshow::clockText(QTime::currentTime()));
}

void Form3::Picture1_DblClick()
{
    Unload();
}

void Form3::Picture2_DblClick()
{
    Unload();
}

void Form3::Unload()
{
    close();
}

void Form3::closeEvent(QCloseEvent* event)
{
    // The window lives on until the event loop deletes it, so the timer is stopped to keep it from
    // stepping in between.
    Timer1->stop();
    loader_->cancelPrefetch();
    unloaded_ = true;
    QWidget::closeEvent(event);
}

// The loader recognises a picture read ahead by comparing whole requests, so showing and reading
// ahead both build theirs here. A changed area or check box makes the request differ, and the
// picture is read anew.
slideshow::Request Form3::requestFor(int index) const
{
    slideshow::Request r;
    r.index = index;
    r.path = page::joinPath(folder_, names_.value(index));
    r.area = QSize(width() - ColumnWidth, height());
    r.naturalSizeWhenSmaller = Check1->isChecked();
    return r;
}

void Form3::DisplayPicture()
{
    if (FileCount <= 0)
        return;
    // Needs FileCount above zero, which the test before ensures. With 5 files an IndexToShow of 7
    // becomes 4.
    const int index = std::clamp(IndexToShow, 0, FileCount - 1);
    Label2->setText(slideshow::positionText(index, FileCount));
    setWindowTitle(slideshow::windowTitle(platform::displayText(names_[index])));
    // Both indexes must be set before show: for a picture already read ahead, it calls draw before
    // returning, and draw reads ahead whatever IndexToShow names. IndexShown changes on asking,
    // not on drawing, so two quick steps move two entries.
    IndexShown = index;
    IndexToShow = slideshow::nextIndex(index, FileCount);
    // Drawn at once when it was read ahead, else as soon as it has been read.
    loader_->show(requestFor(index));
}

void Form3::draw(const slideshow::Slide& slide)
{
    WidthRatio = slide.fit.widthRatio;
    HeightRatio = slide.fit.heightRatio;
    ShrinkFactor = slide.fit.shrinkFactor;
    OffsetX = slide.fit.offset.x();
    OffsetY = slide.fit.offset.y();
    Picture2->setGeometry(QRect(slide.fit.offset, slide.fit.size));
    // The image is null when the fit has no area; clearing keeps the previous picture from staying
    // on display.
    if (slide.image.isNull())
        Picture2->cls();
    else
        Picture2->setPicture(slide.image);
    // Records what is really on display, which can lag behind IndexShown while a picture is being
    // read. It is set before the signal so that receivers see the new state.
    drawn_ = slide.request;
    drawnReadFailed_ = slide.readFailed;
    emit pictureDrawn(slide.request.index);
    // The next picture is read while this one is on display.
    if (readAhead_ && FileCount > 1)
        loader_->prefetch(requestFor(IndexToShow));
}

// Turning it off drops the current read-ahead at once; turning it on takes effect with the next
// picture drawn.
void Form3::setReadAhead(bool on)
{
    readAhead_ = on;
    if (!on)
        loader_->cancelPrefetch();
}

void Form3::pointerMoved()
{
    if (pointerHidden_) {
        pointerHidden_ = false;
        Picture1->unsetCursor();
        Picture2->setCursor(main_.Image1Cursor);
    }
    PointerTimer->start();
}

void Form3::hidePointer()
{
    pointerHidden_ = true;
    Picture1->setCursor(Qt::BlankCursor);
    // Picture2 has a cursor of its own, which hides the one of Picture1, so both have to be
    // blanked.
    Picture2->setCursor(Qt::BlankCursor);
}
