/*
 * Runs the window in which slot pictures are arranged on a sheet and sent to the printer, a PDF or
 * a BMP. The widgets only show and forward: positions, sizes and the paper live in sheet_,
 * decoding in loader_, and the handlers copy the result back into boxes and fields. A decode
 * request is described by sheet_.CurrentSlot and sheet_.TargetSize, which have to be set before
 * the loading methods are called, and its picture returns through pictureArrived. Construction
 * builds the controls; load() must follow to fill the sheet and start the timer that follows the
 * list. The three outputs each start from a fresh printOrder().
 */
#include "LayoutWizard.h"
#include "resources/TabOrder.h"

#include "SheetExport.h"
#include "SheetPrint.h"
#include "SlotLoader.h"
#include "WizardList.h"
#include "WizardTexts.h"
#include "browse/PictureLoading.h"
#include "platform/Dialogs.h"
#include "platform/DisplaySettings.h"
#include "platform/FileDialogs.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/Printer.h"
#include "resources/Faces.h"
#include "resources/FrameBox.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "state/SharedState.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QRegion>
#include <QScreen>
#include <QTimer>

using namespace wizard;

namespace {

// The client size is fixed because createControls places its controls at absolute coordinates laid
// out for it; the rightmost buttons, for example, end at 576 + 41 = 617.
constexpr int ClientWidth = 627;
constexpr int ClientHeight = 401;
// The postcard's guide line, 125 mm below the card's top edge.
constexpr int GuideLineY = 135;
// With the paper's left edge at x = 10 the line starts 20 pixels inside it. Its right end,
// PaperWidth - 10, is likewise 20 pixels inside the edge at PaperWidth + 10.
constexpr int GuideLineStartX = 30;

PictureButton* makeButton(const char* name, const faces::Face& face, QWidget* parent, const QRect& geometry)
{
    auto* b = new PictureButton(face, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    return b;
}

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent, const QRect& geometry)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

// A hollow frame that follows a drag: only its one-pixel edge is part of the widget, so moving
// it repaints four thin strips of the sheet, not the area it encloses.
class DragOutline : public QWidget {
public:
    // The frame takes no mouse input, so it never comes between the pointer and a slot box. The
    // black window colour together with auto fill paints it, so no paint handler is needed.
    explicit DragOutline(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::black);
        setPalette(p);
        hide();
    }
    // Takes a rectangle in the parent's coordinates. The mask is rebuilt only when the size
    // changes, so a plain move reuses it: a 40 x 30 frame is masked to that area less the inner 38
    // x 28. It is raised each time because a box under drag has itself been raised.
    void place(const QRect& r)
    {
        const QRect g = r.normalized().adjusted(0, 0, 0, 0);
        if (g.size() != size()) {
            const QRect outer(QPoint(0, 0), g.size());
            setMask(QRegion(outer).subtracted(QRegion(outer.adjusted(1, 1, -1, -1))));
        }
        setGeometry(g);
        show();
        raise();
    }
};

// Middle and side buttons all become Other, so the sheet model needs no Qt button types.
MouseButton toButton(Qt::MouseButton b)
{
    if (b == Qt::LeftButton)
        return MouseButton::Left;
    if (b == Qt::RightButton)
        return MouseButton::Right;
    return MouseButton::Other;
}

} // namespace

// Leaves the window built but empty and unplaced; load() does the rest.
LayoutWizard::LayoutWizard(SharedState& state, const platform::Services& services, WizardList& list, MainWindowLink main,
             QWidget* parent)
    : QWidget(parent), state_(state), services_(services), list_(list), main_(std::move(main)),
      loader_(std::make_unique<SlotLoader>())
{
    setObjectName(QStringLiteral("LayoutWizard"));
    // Closing the window also destroys it, by a deferred delete once control is back in the event
    // loop. Until then isUnloaded() can still be asked; after that a kept pointer is dangling.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(texts::caption());
    setFixedSize(ClientWidth, ClientHeight);
    fs_ = &platform::posixFileSystem();
    printJobTitle = texts::caption();
    createControls();
    // Has to come after createControls, since the tab order can only be set among controls that
    // exist.
    setReadingTabOrder(this);
    connect(loader_.get(), &SlotLoader::loaded, this, &LayoutWizard::pictureArrived);
    connect(loader_.get(), &SlotLoader::failed, this, &LayoutWizard::pictureFailed);
    // Each request turns the busy cursor on, and this one signal turns it off when the loader has
    // nothing left to do.
    connect(loader_.get(), &SlotLoader::idle, this, [this] {
        setBusy(false);
        emit loadsDone();
    });
}

// The reset stands in the body because the child widgets are destroyed later, by the QWidget
// destructor; a signal sent while the loader finishes still finds them.
LayoutWizard::~LayoutWizard()
{
    // Decodes still running finish before the window goes.
    loader_.reset();
}

// Every control gets a parent here, so Qt frees them with the window and nothing is deleted by
// hand. The sheet and the slot boxes get no geometry yet; load() gives it to them.
void LayoutWizard::createControls()
{
    // The window, its frames and the sheet share the paper's white.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);

    sheetArea = new PictureBox(this);
    sheetArea->setObjectName(QStringLiteral("sheetArea"));
    sheetArea->setBackColor(Qt::white);

    // The boxes are created before the frames and buttons and therefore lie beneath them until a
    // drag raises one. Each lambda captures i by value, so a handler knows its own slot after the
    // loop has ended.
    for (int i = 0; i < SlotCount; ++i) {
        auto* box = new PictureBox(sheetArea);
        box->setObjectName(QStringLiteral("slotBoxes(%1)").arg(i));
        box->setBackColor(QColor(224, 224, 224));
        connect(box, &PictureBox::mouseDown, this,
                [this, i](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) { slotMouseDown(i, b, p); });
        connect(box, &PictureBox::mouseMove, this,
                [this, i](Qt::MouseButtons b, QPoint p) { slotMouseMove(i, b, p); });
        connect(box, &PictureBox::mouseUp, this,
                [this, i](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) { slotMouseUp(i, b, p); });
        slotBoxes[std::size_t(i)] = box;
        auto* order = new QLabel(QString::number(i), sheetArea);
        order->setObjectName(QStringLiteral("printOrderLabels(%1)").arg(i));
        order->hide();
        printOrderLabels[std::size_t(i)] = order;
    }
    printOrderList = new QListWidget(this);
    printOrderList->setObjectName(QStringLiteral("printOrderList"));
    printOrderList->hide();

    fieldsFrame = new FrameBox(texts::fieldsCaption(), sheetArea);
    fieldsFrame->setObjectName(QStringLiteral("fieldsFrame"));
    fieldsFrame->setGeometry(320, 296, 297, 33);
    const QString labels[4] = {texts::leftLabel(), texts::topLabel(), texts::widthLabel(), texts::heightLabel()};
    const int labelX[4] = {6, 74, 142, 196};
    const int labelW[4] = {26, 26, 14, 26};
    for (int i = 0; i < 4; ++i)
        fieldLabels[std::size_t(i)] = makeLabel(QStringLiteral("fieldLabels(%1)").arg(i), labels[i], fieldsFrame,
                                           QRect(labelX[i], 14, labelW[i], 16));
    for (int i = 0; i < 3; ++i) {
        auto* t = new QLineEdit(QStringLiteral("0"), fieldsFrame);
        t->setObjectName(QStringLiteral("fieldEdits(%1)").arg(i));
        // An edit starts where its label ends: 6 + 26 = 32 for the left field, 142 + 14 = 156 for
        // the width.
        t->setGeometry(labelX[i] + labelW[i], 13, 36, 17);
        t->setAlignment(Qt::AlignRight);
        // Enter in one of the three edits does the same as applyFieldsButton.
        connect(t, &QLineEdit::returnPressed, this, &LayoutWizard::applyFields);
        fieldEdits[std::size_t(i)] = t;
    }
    // The height is a label, not an edit, because applyFields passes on only left, top and width.
    slotHeightLabel = makeLabel(QStringLiteral("slotHeightLabel"), QStringLiteral("0"), fieldsFrame, QRect(222, 13, 30, 17));
    slotHeightLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    applyFieldsButton = makeButton("applyFieldsButton", faces::Face(faces::Glyph::ReturnArrow, QString()), fieldsFrame,
                          QRect(258, 11, 33, 19));

    paperFrame = new FrameBox(texts::paperCaption(), sheetArea);
    paperFrame->setObjectName(QStringLiteral("paperFrame"));
    paperFrame->setGeometry(320, 336, 153, 33);
    const QString papers[3] = {texts::a4(), texts::b5(), texts::postcard()};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(papers[i], paperFrame);
        o->setObjectName(QStringLiteral("paperOptions(%1)").arg(i));
        // The options start at 4, 48 and 92; the last is wider and ends at 152, just within the
        // 153 pixels of the frame.
        o->setGeometry(4 + 44 * i, 13, i == 2 ? 60 : 44, 17);
        // The clicked signal comes from the user and not from setChecked, so code that checks an
        // option has to call choosePaper itself, as load() does.
        connect(o, &QRadioButton::clicked, this, [this, i] { choosePaper(i); });
        paperOptions[std::size_t(i)] = o;
    }
    orientationFrame = new FrameBox(texts::orientationCaption(), sheetArea);
    orientationFrame->setObjectName(QStringLiteral("orientationFrame"));
    orientationFrame->setGeometry(464, 336, 49, 33);
    portraitCheck = new QCheckBox(texts::portrait(), orientationFrame);
    portraitCheck->setObjectName(QStringLiteral("portraitCheck"));
    portraitCheck->setGeometry(6, 13, 40, 17);
    connect(portraitCheck, &QCheckBox::clicked, this, &LayoutWizard::applyOrientation);

    QFont faceFont = small;
    faceFont.setPixelSize(10);
    printButton = makeButton("printButton", faces::Face(faces::Glyph::None, texts::printFace()), sheetArea,
                          QRect(528, 336, 41, 33));
    bmpButton = makeButton("bmpButton", faces::Face(faces::Glyph::None, texts::bmpFace()), sheetArea,
                          QRect(576, 336, 41, 33));
    // The album print button is narrowed to make room for the PDF export beside it.
    albumPrintButton = makeButton("albumPrintButton", faces::Face(faces::Glyph::None, texts::albumPrintFace()), sheetArea,
                          QRect(320, 376, 201, 17));
    pdfButton = makeButton("pdfButton", faces::Face(faces::Glyph::None, texts::pdfFace()), sheetArea,
                          QRect(526, 376, 45, 17));
    clearButton = makeButton("clearButton", faces::Face(faces::Glyph::None, texts::clearFace()), sheetArea,
                          QRect(576, 376, 41, 17));
    for (PictureButton* b : {printButton, bmpButton, albumPrintButton, pdfButton, clearButton})
        b->setFont(faceFont);
    connect(applyFieldsButton, &QAbstractButton::clicked, this, &LayoutWizard::applyFields);
    connect(printButton, &QAbstractButton::clicked, this, &LayoutWizard::print);
    connect(bmpButton, &QAbstractButton::clicked, this, &LayoutWizard::saveAsBmp);
    connect(pdfButton, &QAbstractButton::clicked, this, &LayoutWizard::saveAsPdf);
    // albumPrint is looked up at the click, so it may be installed after construction. Calling an
    // empty std::function would throw, hence the test.
    connect(albumPrintButton, &QAbstractButton::clicked, this, [this] {
        if (albumPrint)
            albumPrint();
    });
    connect(clearButton, &QAbstractButton::clicked, this, &LayoutWizard::clearWizard);

    postcardWarningLabel = makeLabel(QStringLiteral("postcardWarningLabel"), texts::postcardWarning(), sheetArea, QRect(56, 184, 185, 105));
    postcardWarningLabel->setWordWrap(true);
    postcardWarningLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    postcardWarningLabel->hide();

    helpFrame = new FrameBox(texts::helpCaption(), sheetArea);
    helpFrame->setObjectName(QStringLiteral("helpFrame"));
    helpFrame->setGeometry(8, 312, 305, 81);
    helpLabel = makeLabel(QStringLiteral("helpLabel"), texts::helpText(0), helpFrame, QRect(8, 16, 250, 60));
    helpLabel->setWordWrap(true);
    helpLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont helpFont = small;
    helpFont.setPixelSize(11);
    helpLabel->setFont(helpFont);
    helpPageLabel = makeLabel(QStringLiteral("helpPageLabel"), texts::helpIndicator(0), helpFrame, QRect(264, 18, 34, 16));
    helpPageLabel->setAlignment(Qt::AlignCenter);
    previousHelpButton = makeButton("previousHelpButton", faces::Face(faces::Glyph::TriangleLeft, QString()), helpFrame,
                          QRect(264, 44, 16, 16));
    nextHelpButton = makeButton("nextHelpButton", faces::Face(faces::Glyph::TriangleRight, QString()), helpFrame,
                          QRect(282, 44, 16, 16));
    connect(previousHelpButton, &QAbstractButton::clicked, this, &LayoutWizard::showPreviousHelp);
    connect(nextHelpButton, &QAbstractButton::clicked, this, &LayoutWizard::showNextHelp);

    // As a child of the sheet the outline shares its coordinates with sheet_.box(), so those
    // rectangles can be passed to it unchanged.
    outline_ = new DragOutline(sheetArea);

    // The timer is only prepared here; load() starts it and closeEvent stops it.
    listWatchTimer = new QTimer(this);
    listWatchTimer->setInterval(500);
    connect(listWatchTimer, &QTimer::timeout, this, &LayoutWizard::takeNewEntries);
}

// The list is tested before open() is called, so an empty list leads to a message and no window is
// created or loaded for it.
void LayoutWizard::showFromMainWindow(const WizardList& list, const platform::Services& services, QWidget* owner,
                           const std::function<LayoutWizard&()>& open)
{
    if (list.count() == 0) {
        services.dialogs->message(owner, platform::errorMessage(texts::emptyListMessage(), texts::emptyListTitle()));
        return;
    }
    LayoutWizard& w = open();
    // saveAsBmp can leave the wizard minimized, and show() alone would keep it so; showNormal()
    // brings it back.
    if (w.isMinimized())
        w.showNormal();
    else
        w.show();
    w.raise();
    w.activateWindow();
}

// The order matters: the model is reset before the boxes are placed from it, and the paper is set
// before pictures are requested. The timer comes last, when LoadedCount already matches the list.
void LayoutWizard::load()
{
    // Centred across the screen, a third of the free height above.
    QSize screen(1024, 768);
    // The 1024 x 768 default stays when there is no display service or it reports a zero or
    // negative size.
    if (services_.display) {
        const platform::DisplayMode m = services_.display->current();
        if (m.width > 0 && m.height > 0)
            screen = QSize(m.width, m.height);
    }
    const QRect frame = frameGeometry();
    // For a 627 x 401 frame on a 1024 x 768 screen this gives x = 397 / 2 = 198 and y = 367 / 3 =
    // 122.
    move((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 3);

    // The sheet fills the window; every box starts empty at its home.
    sheetArea->setGeometry(0, 0, ClientWidth, ClientHeight);
    sheet_.reset(list_.count());
    for (int i = 0; i < SlotCount; ++i) {
        slotBoxes[std::size_t(i)]->cls();
        showBox(i);
    }
    showPrintOrder();

    // A4 portrait; both changes redraw the paper.
    portraitCheck->setChecked(true);
    // On the first load no paper option is checked yet, so this pass leaves the paper size alone;
    // choosePaper(0) below sets A4 with the portrait flag.
    applyOrientation();
    paperOptions[0]->setChecked(true);
    choosePaper(0);
    helpPage_ = 0;
    helpLabel->setText(texts::helpText(0));
    helpPageLabel->setText(texts::helpIndicator(0));

    // LoadedCount is the mark from which takeNewEntries goes on, so entries added from now on are
    // requested there and these are not requested twice.
    sheet_.LoadedCount = list_.count();
    for (int i = 0; i < sheet_.LoadedCount; ++i) {
        sheet_.CurrentSlot = i;
        sheet_.TargetSize = ThumbnailSize;
        loadSlotPicture();
    }
    listWatchTimer->start();
}

// The object outlives this call until its deferred delete, so the timer is stopped here to keep
// takeNewEntries from running on a closed window. unloaded_ tells a holder of the window that it
// needs a new one.
void LayoutWizard::closeEvent(QCloseEvent* event)
{
    unloaded_ = true;
    listWatchTimer->stop();
    QWidget::closeEvent(event);
}

// Passes no state on, because drawPaper reads the check box itself.
void LayoutWizard::applyOrientation()
{
    drawPaper();
}

// The index is ignored: drawPaper looks at which radio button is checked, so the option must be
// checked before this call.
void LayoutWizard::choosePaper(int)
{
    drawPaper();
}

// Redraws the sheet's background from nothing: clear it, take paper and orientation from the
// controls into sheet_, then draw from sheet_. The warning is hidden first and shown again only
// along with the guide line, so the two cannot disagree.
void LayoutWizard::drawPaper()
{
    sheetArea->cls();
    postcardWarningLabel->hide();
    std::optional<Paper> chosen;
    if (paperOptions[0]->isChecked())
        chosen = Paper::A4;
    else if (paperOptions[1]->isChecked())
        chosen = Paper::B5;
    else if (paperOptions[2]->isChecked())
        chosen = Paper::Postcard;
    // With no option chosen the paper keeps its size (the orientation still counts next time).
    if (chosen)
        sheet_.setPaper(*chosen, portraitCheck->isChecked());
    QPainter p(&sheetArea->image());
    p.setPen(Qt::black);
    if (sheet_.showsPostcardGuide()) {
        p.drawLine(GuideLineStartX, GuideLineY, sheet_.PaperWidth() - 10, GuideLineY);
        postcardWarningLabel->show();
    }
    // QPainter strokes a rectangle of width w over w + 1 pixel columns, so one that starts at 10
    // and is 100 wide ends on column 110.
    const QRect paper = sheet_.paperOutline();
    // The outline runs from (10, 10) to (PaperWidth + 10, PaperHeight + 10) inclusive.
    p.drawRect(QRect(paper.topLeft(), QSize(paper.width(), paper.height())));
    // The painter works directly on the box's image and has to let go of it before refresh() puts
    // that image on screen.
    p.end();
    sheetArea->refresh();
}

QStringList LayoutWizard::entries() const
{
    return list_.entries();
}

// This is a switch and not a counter: a single false ends the busy cursor however many times true
// was set before.
void LayoutWizard::setBusy(bool busy)
{
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

bool LayoutWizard::loading() const
{
    return loader_->busy();
}

// Requests the thumbnail or picture for CurrentSlot at TargetSize and returns; the box is filled
// later by pictureArrived. An index beyond the slots or the list is ignored, so with 20 slots
// index 20 requests nothing.
void LayoutWizard::loadSlotPicture()
{
    const int i = sheet_.CurrentSlot;
    if (i < 0 || i >= SlotCount || i >= list_.count())
        return;
    setBusy(true);
    loader_->request(i, list_.entries()[i], sheet_.TargetSize, false);
}

// Gives CurrentSlot's box the width in TargetSize. A slot without a loaded picture is left alone,
// since its natural size is needed to work out the box.
void LayoutWizard::resizeSlotPicture()
{
    const int i = sheet_.CurrentSlot;
    const int n = sheet_.TargetSize;
    if (!sheet_.isLoaded(i) || i >= list_.count())
        return;
    // The box takes its new size at once, showing the picture it has stretched until the
    // decode at the new size arrives.
    const QSize natural = sheet_.naturalSize(i);
    // The model is told of the new size before the decode exists, so box and fields can follow at
    // once; pictureArrived repeats the call with the real result.
    sheet_.pictureLoaded(i, natural, n, true);
    showBox(i);
    showFields(i);
    setBusy(true);
    loader_->request(i, list_.entries()[i], n, true, natural);
}

// Puts CurrentSlot's box back in the strip and requests its thumbnail anew, as the box may hold a
// picture decoded for a larger size. If the list no longer has the entry, the box still moves but
// no decode is requested.
void LayoutWizard::returnSlotToStrip()
{
    const int i = sheet_.CurrentSlot;
    sheet_.returnToStrip(i);
    showBox(i);
    showFields(i);
    if (i < list_.count()) {
        setBusy(true);
        loader_->request(i, list_.entries()[i], ThumbnailSize, false, sheet_.naturalSize(i));
    }
}

// Brings a box to the place sheet_ has for it. A mere move keeps the image; only a changed size on
// a loaded slot needs the stretched copy, which is taken from the old image before the box is
// resized. The minimum of 1 x 1 is there because scaling to an empty size gives a null image.
void LayoutWizard::showBox(int slot)
{
    PictureBox* b = slotBoxes[std::size_t(slot)];
    const QRect& r = sheet_.box(slot);
    if (b->size() != r.size() && !b->image().isNull() && sheet_.isLoaded(slot)) {
        // A stretched copy of what the box shows stands in until the new decode arrives.
        const QImage stretched = b->image().scaled(r.size().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                                                   Qt::FastTransformation);
        b->setGeometry(r);
        b->image() = stretched;
        b->refresh();
        return;
    }
    b->setGeometry(r);
}

// Setting the text from code does not emit returnPressed, so filling the fields cannot start
// applyFields.
void LayoutWizard::showFields(int slot)
{
    const Fields f = sheet_.fieldsOf(slot);
    fieldEdits[0]->setText(f.left);
    fieldEdits[1]->setText(f.top);
    fieldEdits[2]->setText(f.width);
    slotHeightLabel->setText(f.height);
}

void LayoutWizard::showPrintOrder()
{
    for (int i = 0; i < SlotCount; ++i)
        printOrderLabels[std::size_t(i)]->setText(QString::number(sheet_.printPosition(i)));
}

// Ends a request: the model takes the natural and decoded sizes first, because the box's geometry
// is then read from it.
void LayoutWizard::pictureArrived(const SlotPicture& picture)
{
    const int i = picture.slot;
    sheet_.pictureLoaded(i, picture.natural, picture.size, picture.byWidth);
    PictureBox* b = slotBoxes[std::size_t(i)];
    b->setGeometry(sheet_.box(i));
    // Only an image of exactly the box's size is taken over; otherwise the box keeps what it
    // showed.
    if (!picture.image.isNull() && picture.image.size() == b->size()) {
        b->image() = picture.image;
        b->refresh();
    }
    // The fields belong to the current slot, so a picture arriving for another one must not
    // overwrite them.
    if (i == sheet_.CurrentSlot)
        showFields(i);
}

void LayoutWizard::pictureFailed(int slot)
{
    // The box keeps what it showed; the slot no longer takes the mouse.
    sheet_.pictureFailed(slot);
}

// Runs on each timer tick and compares the list with LoadedCount. If 3 entries were known and the
// list now has 5, slots 3 and 4 are requested.
void LayoutWizard::takeNewEntries()
{
    const int c = list_.count();
    sheet_.setListCount(c);
    if (c > sheet_.LoadedCount) {
        // Every entry sent since the last look, not just the newest one.
        for (int i = sheet_.LoadedCount; i < c; ++i) {
            sheet_.CurrentSlot = i;
            sheet_.TargetSize = ThumbnailSize;
            loadSlotPicture();
        }
    }
    // Set outside the test so that a shorter list lowers the mark too, and entries added after
    // that are requested again.
    sheet_.LoadedCount = c;
}

// The model sees the press first and answers whether it starts a drag. Both flags are cleared
// before that, so a press on an unusable slot leaves no earlier gesture running.
void LayoutWizard::slotMouseDown(int index, Qt::MouseButton button, QPoint p)
{
    dragging_ = resizing_ = false;
    const bool drag = sheet_.mouseDown(index, toButton(button), float(p.x()), float(p.y()));
    if (!sheet_.usable(index))
        return;
    // A right press only arms the resize; the width is worked out from the pointer in
    // slotMouseMove and slotMouseUp.
    if (button == Qt::RightButton) {
        resizing_ = true;
        return;
    }
    if (!drag)
        return;
    dragging_ = true;
    slotBoxes[std::size_t(index)]->raise();
    showPrintOrder();
    showFields(index);
    showOutline(sheet_.box(index));
}

// Only the outline follows the pointer; the box itself stays put until the release. The position
// arrives relative to the box and is mapped to the sheet. With GrabX 10 and GrabY 5, a pointer at
// (130, 90) puts the outline's corner at (120, 85).
void LayoutWizard::slotMouseMove(int index, Qt::MouseButtons buttons, QPoint p)
{
    const QPoint sheetPoint = slotBoxes[std::size_t(index)]->mapTo(sheetArea, p);
    if (dragging_ && (buttons & Qt::LeftButton)) {
        const QRect& b = sheet_.box(index);
        showOutline(QRect(QPoint(int(sheetPoint.x() - sheet_.GrabX), int(sheetPoint.y() - sheet_.GrabY)),
                              b.size()));
    } else if (resizing_ && (buttons & Qt::RightButton)) {
        // Without a value from resizeWidth the outline stays as it was last drawn.
        if (const std::optional<int> n = sheet_.resizeWidth(index, MouseButton::Right, float(p.x())))
            showOutline(sheet_.resizedBox(index, *n));
    }
}

// Finishes the gesture that slotMouseDown began: a left release drops the box, a right release
// resizes it.
void LayoutWizard::slotMouseUp(int index, Qt::MouseButton button, QPoint p)
{
    if (button == Qt::LeftButton && dragging_) {
        dragging_ = false;
        outline_->hide();
        dropAt(slotBoxes[std::size_t(index)]->mapTo(sheetArea, p));
        return;
    }
    if (button == Qt::RightButton) {
        resizing_ = false;
        outline_->hide();
        // The width is computed again from the release point, so it does not depend on a last move
        // event having arrived.
        const std::optional<int> n = sheet_.resizeWidth(index, MouseButton::Right, float(p.x()));
        if (!n)
            return;
        // resizeSlotPicture takes no arguments and reads these two, so they are set just before
        // it.
        sheet_.TargetSize = *n;
        sheet_.CurrentSlot = index;
        resizeSlotPicture();
    }
}

// The cast holds because createControls assigns a DragOutline to outline_; the member is a plain
// QWidget pointer since that class is local to this source.
void LayoutWizard::showOutline(const QRect& r)
{
    static_cast<DragOutline*>(outline_)->place(r);
}

void LayoutWizard::dropAt(QPoint sheetPoint)
{
    // A drop counts on the sheet itself and on a slot box; on a frame, button or label, or
    // outside the sheet, the box stays where it was.
    if (!sheetArea->rect().contains(sheetPoint))
        return;
    // childAt gives the topmost visible child, or null over bare paper. The dragged box has not
    // moved, so a short drag may find that same box, which counts as a valid target. A button
    // inside a frame is found as the button and refused.
    QWidget* target = sheetArea->childAt(sheetPoint);
    if (target && !std::count(slotBoxes.begin(), slotBoxes.end(), target))
        return;
    const int i = sheet_.CurrentSlot;
    // True from drop() means the box belongs back in the strip; otherwise the model has already
    // taken the new position.
    if (sheet_.drop(QPointF(sheetPoint))) {
        returnSlotToStrip();
        return;
    }
    showBox(i);
    // A move leaves the size as it was, so only left and top are written.
    const Fields f = sheet_.fieldsOf(i);
    fieldEdits[0]->setText(f.left);
    fieldEdits[1]->setText(f.top);
}

// The model parses the three texts and reports what it accepted; if nothing moved, the sheet is
// left untouched. The width is not passed on: resizeSlotPicture reads it from sheet_.TargetSize,
// so numericEntry has to leave it there.
void LayoutWizard::applyFields()
{
    const WizardSheet::Entry e = sheet_.numericEntry(fieldEdits[0]->text(), fieldEdits[1]->text(), fieldEdits[2]->text());
    if (!e.moved)
        return;
    showBox(sheet_.CurrentSlot);
    if (e.width)
        resizeSlotPicture();
}

// Which page follows, also after the last one, is decided in texts; the text and the page
// indicator are changed together.
void LayoutWizard::showNextHelp()
{
    helpPage_ = texts::nextHelpPage(helpPage_);
    helpLabel->setText(texts::helpText(helpPage_));
    helpPageLabel->setText(texts::helpIndicator(helpPage_));
}

void LayoutWizard::showPreviousHelp()
{
    helpPage_ = texts::previousHelpPage(helpPage_);
    helpLabel->setText(texts::helpText(helpPage_));
    helpPageLabel->setText(texts::helpIndicator(helpPage_));
}

double LayoutWizard::screenDpi() const
{
    // 96 dots per inch stands in if the widget reports no usable resolution.
    return logicalDpiX() > 0 ? double(logicalDpiX()) : 96.0;
}

// Renders the placed pictures into exportedSheet_, which saveAsBmp then writes. Positions are
// painted in ascending print order, so where pictures overlap the later one lies on top.
void LayoutWizard::drawExportCanvas(const PrintOrder& order, QStringList* skipped)
{
    const double dpi = screenDpi();
    // The minimum of 1 x 1 keeps the image from being null, as a QPainter cannot paint on a null
    // image.
    exportedSheet_ = QImage(exportCanvasSize(sheet_.PaperWidth(), sheet_.PaperHeight(), dpi).expandedTo(QSize(1, 1)),
                       QImage::Format_RGB32);
    exportedSheet_.fill(Qt::white);
    QPainter p(&exportedSheet_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int n = 0; n < SlotCount; ++n) {
        // The table and the paths run in parallel by print position. value(n) gives an empty
        // string past the end of a shorter path list, and the test below skips it.
        const Placement& place = order.table[std::size_t(n)];
        const QString& path = order.paths.value(n);
        if (!sheet_.isPlaced(place) || path.isEmpty())
            continue;
        const QRect target = toScreenPixels(place, dpi);
        if (target.isEmpty())
            continue;
        // Read no more pixels than the canvas shows; a picture that cannot be read is left out
        // and named in skipped.
        const picture::Decoded d =
            picture::readWithPlatformLoader(path, std::max(target.width(), target.height()));
        if (!d.ok()) {
            // A file that fills several slots is named once.
            if (!skipped->contains(path))
                *skipped << path;
            continue;
        }
        p.drawImage(target, d.image);
    }
}

PrintOrder LayoutWizard::printOrder()
{
    const PrintOrder order = sheet_.BuildPrintOrder(entries());
    printOrderList->clear();
    printOrderList->addItems(order.paths);
    return order;
}

// Returns true if there was something to report, so callers can use it as their condition to stop.
// An empty list shows no dialog.
bool LayoutWizard::refuseUnreadable(const QStringList& paths)
{
    if (paths.isEmpty())
        return false;
    QStringList names;
    for (const QString& p : paths)
        names << platform::displayText(p);
    services_.dialogs->message(this, platform::errorMessage(texts::unreadableMessage(names), texts::errorTitle()));
    return true;
}

void LayoutWizard::print()
{
    // The document is built once and used for both the check and the drawing, so both work from
    // the same layout.
    SheetDocument doc = sheetDocument(sheet_, printOrder());
    doc.request.pdfFolder = state_.currentFolder;
    doc.request.jobTitle = printJobTitle;
    // Told before any paper is used, rather than a sheet with a gap.
    if (refuseUnreadable(unreadablePictures(doc)))
        return;
    // Catches pictures that became unreadable after the check above. The callback holds doc and
    // skipped by reference, so it must not be run after this method has returned.
    QStringList skipped;
    platform::printDocument(services_, this, doc.request,
                            [&](platform::Printer& p) { drawSheet(p, doc, &skipped); });
    refuseUnreadable(skipped);
}

// Unreadable pictures are reported before a path is asked for, and a cancelled dialog ends the
// command silently. Pictures skipped during the export are reported after the file has been
// written.
void LayoutWizard::saveAsPdf()
{
    SheetDocument doc = sheetDocument(sheet_, printOrder());
    if (refuseUnreadable(unreadablePictures(doc)))
        return;
    const std::optional<QString> path = askPdfPath(services_, this, texts::pdfDialogTitle(), state_.currentFolder);
    if (!path)
        return;
    setBusy(true);
    QStringList skipped;
    const SaveOutcome saved = exportSheetPdf(*fs_, *path, doc, &skipped);
    setBusy(false);
    if (!saved.ok) {
        services_.dialogs->message(
            this, platform::errorMessage(texts::writeFailedMessage(*path, saved.reason), texts::errorTitle()));
        return;
    }
    refuseUnreadable(skipped);
}

void LayoutWizard::saveAsBmp()
{
    const PrintOrder order = printOrder();
    // As for the print and the PDF: a placed picture that cannot be read is told, and no sheet
    // with a gap is written.
    if (refuseUnreadable(unreadablePictures(sheetDocument(sheet_, order))))
        return;
    setBusy(true);
    QStringList skipped;
    // Unlike the PDF, the sheet is drawn before the dialog opens, so a picture that fails only now
    // still stops the command before a file is chosen or written.
    drawExportCanvas(order, &skipped);
    setBusy(false);
    if (refuseUnreadable(skipped))
        return;

    platform::SaveRequest request;
    request.owner = this;
    request.filterName = texts::bmpFilterName();
    request.filterPatterns = texts::bmpFilterPattern();
    request.title = texts::bmpDialogTitle();
    request.initialFolder = state_.currentFolder;
    request.defaultExtension = QStringLiteral("bmp");
    request.flags = platform::OFN_OVERWRITEPROMPT | platform::OFN_HIDEREADONLY | platform::OFN_PATHMUSTEXIST
                    | platform::OFN_FILEMUSTEXIST;
    const platform::SaveResult chosen = services_.fileDialogs->save(request);
    if (!chosen.accepted || chosen.path.isEmpty())
        return;
    // The dialog may return a name with another extension; it is refused here, before anything is
    // written.
    if (!hasBmpTitle(chosen.fileTitle)) {
        services_.dialogs->message(this, platform::errorMessage(texts::bmpOnlyMessage(), texts::errorTitle()));
        return;
    }
    const SaveOutcome saved = saveSheetAsBmp(*fs_, chosen.path, exportedSheet_);
    if (!saved.ok) {
        services_.dialogs->message(
            this, platform::errorMessage(texts::writeFailedMessage(chosen.path, saved.reason), texts::errorTitle()));
        return;
    }
    // A file saved in the folder on display makes the main page out of date, so the wizard gets
    // out of the way and the page is drawn again. The callback is optional.
    if (savedIntoFolder(chosen.path, chosen.fileTitle, state_.currentFolder)) {
        showMinimized();
        if (main_.renderPage)
            main_.renderPage();
    }
}

// Any answer but Ok keeps the list and the window.
void LayoutWizard::clearWizard()
{
    platform::MessageRequest question;
    question.text = texts::clearQuestion();
    question.title = texts::confirmTitle();
    question.buttons = platform::Buttons::OkCancel;
    question.icon = platform::Icon::None;
    if (services_.dialogs->message(this, question) != platform::Answer::Ok)
        return;
    // With the list emptied, showFromMainWindow refuses to open the wizard until pictures are sent
    // to it again. close() comes last because it also schedules this object's deletion.
    list_.clear();
    close();
}
