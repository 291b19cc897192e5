/*
 * Lets the user arrange the wizard's pictures on a drawn sheet of paper and print it or save it as
 * a PDF or BMP. sheet_ holds the geometry and its rules; the widgets copy it, so a handler changes
 * sheet_ first and then calls showBox, showFields or showPrintOrder. Loads are aimed by setting
 * CurrentSlot and TargetSize in sheet_, and the pictures come back from loader_ through signals. A
 * timer watches the list for entries added while the window is open. The three outputs take their
 * placements from printOrder, so they agree on slots and paths.
 */
#include "Form4.h"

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

constexpr int ClientWidth = 627;
constexpr int ClientHeight = 401;
// The postcard's guide line, 125 mm below the card's top edge.
constexpr int GuideLineY = 135;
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
    // The black window colour with auto-fill paints the frame, so no paint handler is needed.
    // Mouse input passes through to the widgets beneath.
    explicit DragOutline(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::black);
        setPalette(p);
        hide();
    }
    // The mask is the rectangle minus itself shrunk by one pixel on each side: at 100 x 80 the
    // hole is 98 x 78. It is rebuilt only when the size changes, so a plain move costs just the
    // new geometry.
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

MouseButton toButton(Qt::MouseButton b)
{
    if (b == Qt::LeftButton)
        return MouseButton::Left;
    if (b == Qt::RightButton)
        return MouseButton::Right;
    return MouseButton::Other;
}

} // namespace

// Builds the controls and connects the loader, but places and loads nothing; Form_Load does that.
// Because of WA_DeleteOnClose the object goes away after closing, so a pointer to it must not be
// kept beyond that.
Form4::Form4(SharedState& state, const platform::Services& services, WizardList& list, MainWindowLink main,
             QWidget* parent)
    : QWidget(parent), state_(state), services_(services), list_(list), main_(std::move(main)),
      loader_(std::make_unique<SlotLoader>())
{
    setObjectName(QStringLiteral("Form4"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(texts::caption());
    setFixedSize(ClientWidth, ClientHeight);
    fs_ = &platform::posixFileSystem();
    printJobTitle = texts::caption();
    createControls();
    connect(loader_.get(), &SlotLoader::loaded, this, &Form4::pictureArrived);
    connect(loader_.get(), &SlotLoader::failed, this, &Form4::pictureFailed);
    // Several requests can be outstanding at once, so the busy cursor is reset when the loader
    // falls idle, not at each picture.
    connect(loader_.get(), &SlotLoader::idle, this, [this] {
        setBusy(false);
        emit loadsDone();
    });
}

Form4::~Form4()
{
    // Decodes still running finish before the window goes.
    loader_.reset();
}

// Siblings stack in the order they are created: the slot boxes come first, so the frames and
// buttons made after them lie on top until a drag raises a box. All the controls are owned through
// their Qt parents.
void Form4::createControls()
{
    // The window, its frames and the sheet share the paper's white.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);

    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setBackColor(Qt::white);

    for (int i = 0; i < SlotCount; ++i) {
        auto* box = new PictureBox(Picture1);
        box->setObjectName(QStringLiteral("prnpic(%1)").arg(i));
        box->setBackColor(QColor(224, 224, 224));
        // The boxes share one set of handlers, so each connection captures its slot number.
        connect(box, &PictureBox::mouseDown, this,
                [this, i](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) { prnpic_MouseDown(i, b, p); });
        connect(box, &PictureBox::mouseMove, this,
                [this, i](Qt::MouseButtons b, QPoint p) { prnpic_MouseMove(i, b, p); });
        connect(box, &PictureBox::mouseUp, this,
                [this, i](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) { prnpic_MouseUp(i, b, p); });
        prnpic[std::size_t(i)] = box;
        auto* order = new QLabel(QString::number(i), Picture1);
        order->setObjectName(QStringLiteral("pn(%1)").arg(i));
        order->hide();
        pn[std::size_t(i)] = order;
    }
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->hide();

    Frame3 = new FrameBox(texts::fieldsCaption(), Picture1);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(320, 296, 297, 33);
    const QString labels[4] = {texts::leftLabel(), texts::topLabel(), texts::widthLabel(), texts::heightLabel()};
    const int labelX[4] = {6, 74, 142, 196};
    const int labelW[4] = {26, 26, 14, 26};
    for (int i = 0; i < 4; ++i)
        Label2[std::size_t(i)] = makeLabel(QStringLiteral("Label2(%1)").arg(i), labels[i], Frame3,
                                           QRect(labelX[i], 14, labelW[i], 16));
    for (int i = 0; i < 3; ++i) {
        auto* t = new QLineEdit(QStringLiteral("0"), Frame3);
        t->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        // Each field starts where its label ends: 6 + 26 = 32, 74 + 26 = 100 and 142 + 14 = 156.
        // The fourth label belongs to the height, which is shown in pos and cannot be typed.
        t->setGeometry(labelX[i] + labelW[i], 13, 36, 17);
        t->setAlignment(Qt::AlignRight);
        connect(t, &QLineEdit::returnPressed, this, &Form4::Command3_Click);
        Text1[std::size_t(i)] = t;
    }
    pos = makeLabel(QStringLiteral("pos"), QStringLiteral("0"), Frame3, QRect(222, 13, 30, 17));
    pos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Command3 = makeButton("Command3", faces::Face(faces::Glyph::ReturnArrow, QString()), Frame3,
                          QRect(258, 11, 33, 19));

    Frame2 = new FrameBox(texts::paperCaption(), Picture1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(320, 336, 153, 33);
    const QString papers[3] = {texts::a4(), texts::b5(), texts::postcard()};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(papers[i], Frame2);
        o->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        // The options start at 4, 48 and 92; the last is 60 wide and so ends at 152, just inside
        // the frame's 153.
        o->setGeometry(4 + 44 * i, 13, i == 2 ? 60 : 44, 17);
        // clicked is not emitted by setChecked, which is why Form_Load calls the handlers itself
        // after setting the paper and the orientation.
        connect(o, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Option1[std::size_t(i)] = o;
    }
    Frame4 = new FrameBox(texts::orientationCaption(), Picture1);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setGeometry(464, 336, 49, 33);
    Check1 = new QCheckBox(texts::portrait(), Frame4);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(6, 13, 40, 17);
    connect(Check1, &QCheckBox::clicked, this, &Form4::Check1_Click);

    QFont faceFont = small;
    faceFont.setPixelSize(10);
    Command1 = makeButton("Command1", faces::Face(faces::Glyph::None, texts::printFace()), Picture1,
                          QRect(528, 336, 41, 33));
    Command5 = makeButton("Command5", faces::Face(faces::Glyph::None, texts::bmpFace()), Picture1,
                          QRect(576, 336, 41, 33));
    // The album print button is narrowed to make room for the PDF export beside it.
    Command7 = makeButton("Command7", faces::Face(faces::Glyph::None, texts::albumPrintFace()), Picture1,
                          QRect(320, 376, 201, 17));
    Command8 = makeButton("Command8", faces::Face(faces::Glyph::None, texts::pdfFace()), Picture1,
                          QRect(526, 376, 45, 17));
    Command6 = makeButton("Command6", faces::Face(faces::Glyph::None, texts::clearFace()), Picture1,
                          QRect(576, 376, 41, 17));
    for (PictureButton* b : {Command1, Command5, Command7, Command8, Command6})
        b->setFont(faceFont);
    connect(Command3, &QAbstractButton::clicked, this, &Form4::Command3_Click);
    connect(Command1, &QAbstractButton::clicked, this, &Form4::Command1_Click);
    connect(Command5, &QAbstractButton::clicked, this, &Form4::Command5_Click);
    connect(Command8, &QAbstractButton::clicked, this, &Form4::Command8_Click);
    // albumPrint is a callback set from outside; while it is empty the button does nothing.
    connect(Command7, &QAbstractButton::clicked, this, [this] {
        if (albumPrint)
            albumPrint();
    });
    connect(Command6, &QAbstractButton::clicked, this, &Form4::Command6_Click);

    Label3 = makeLabel(QStringLiteral("Label3"), texts::postcardWarning(), Picture1, QRect(56, 184, 185, 105));
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->hide();

    Frame1 = new FrameBox(texts::helpCaption(), Picture1);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(8, 312, 305, 81);
    Label1 = makeLabel(QStringLiteral("Label1"), texts::helpText(0), Frame1, QRect(8, 16, 250, 60));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont helpFont = small;
    helpFont.setPixelSize(11);
    Label1->setFont(helpFont);
    Label4 = makeLabel(QStringLiteral("Label4"), texts::helpIndicator(0), Frame1, QRect(264, 18, 34, 16));
    Label4->setAlignment(Qt::AlignCenter);
    Command4 = makeButton("Command4", faces::Face(faces::Glyph::TriangleLeft, QString()), Frame1,
                          QRect(264, 44, 16, 16));
    Command2 = makeButton("Command2", faces::Face(faces::Glyph::TriangleRight, QString()), Frame1,
                          QRect(282, 44, 16, 16));
    connect(Command4, &QAbstractButton::clicked, this, &Form4::Command4_Click);
    connect(Command2, &QAbstractButton::clicked, this, &Form4::Command2_Click);

    outline_ = new DragOutline(Picture1);

    // Only prepared here. Form_Load starts it last, once LoadedCount is set, so that the first
    // tick does not take the entries already requested for new ones.
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &Form4::Timer1_Timer);
}

// Works from its arguments alone, so no window has to exist yet: open is called only when the list
// has something in it. A window already open but minimised is restored, and in both cases it comes
// to the front.
void Form4::Command9_Click(const WizardList& list, const platform::Services& services, QWidget* owner,
                           const std::function<Form4&()>& open)
{
    if (list.count() == 0) {
        services.dialogs->message(owner, platform::errorMessage(texts::emptyListMessage(), texts::emptyListTitle()));
        return;
    }
    Form4& w = open();
    if (w.isMinimized())
        w.showNormal();
    else
        w.show();
    w.raise();
    w.activateWindow();
}

// Brings the window to its starting state. On the fallback screen of 1024 x 768, a frame of 627 x
// 401 would go to (198, 122). The sheet is reset before the boxes are shown because showBox reads
// its geometry, and the loads come last because they need the slots in place.
void Form4::Form_Load()
{
    // Centred across the screen, a third of the free height above.
    QSize screen(1024, 768);
    if (services_.display) {
        const platform::DisplayMode m = services_.display->current();
        if (m.width > 0 && m.height > 0)
            screen = QSize(m.width, m.height);
    }
    const QRect frame = frameGeometry();
    move((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 3);

    // The sheet fills the window; every box starts empty at its home.
    Picture1->setGeometry(0, 0, ClientWidth, ClientHeight);
    sheet_.reset(list_.count());
    for (int i = 0; i < SlotCount; ++i) {
        prnpic[std::size_t(i)]->cls();
        showBox(i);
    }
    showPrintOrder();

    // A4 portrait; both changes redraw the paper.
    Check1->setChecked(true);
    Check1_Click();
    Option1[0]->setChecked(true);
    Option1_Click(0);
    helpPage_ = 0;
    Label1->setText(texts::helpText(0));
    Label4->setText(texts::helpIndicator(0));

    // LoadSlotPicture takes its slot and size from sheet_, not from arguments, so both are set on
    // each round. Afterwards CurrentSlot rests on the last entry, and that is the one whose
    // numbers pictureArrived puts into the fields.
    sheet_.LoadedCount = list_.count();
    for (int i = 0; i < sheet_.LoadedCount; ++i) {
        sheet_.CurrentSlot = i;
        sheet_.TargetSize = ThumbnailSize;
        LoadSlotPicture();
    }
    Timer1->start();
}

// Deletion follows only later, so the timer is stopped here to keep a tick from starting new loads
// in a window that is already closed.
void Form4::closeEvent(QCloseEvent* event)
{
    unloaded_ = true;
    Timer1->stop();
    QWidget::closeEvent(event);
}

void Form4::Check1_Click()
{
    DrawPaper();
}

// The index is not needed, as DrawPaper reads the option buttons themselves.
void Form4::Option1_Click(int)
{
    DrawPaper();
}

// Redraws the sheet's background from the state of the options and the check box. The slot boxes
// are child widgets, not part of this image, so clearing it leaves them alone. The postcard
// warning is hidden first and comes back only together with the guide line, so changing to another
// paper removes both.
void Form4::DrawPaper()
{
    Picture1->cls();
    Label3->hide();
    std::optional<Paper> chosen;
    if (Option1[0]->isChecked())
        chosen = Paper::A4;
    else if (Option1[1]->isChecked())
        chosen = Paper::B5;
    else if (Option1[2]->isChecked())
        chosen = Paper::Postcard;
    // With no option chosen the paper keeps its size (the orientation still counts next time).
    if (chosen)
        sheet_.setPaper(*chosen, Check1->isChecked());
    QPainter p(&Picture1->image());
    p.setPen(Qt::black);
    if (sheet_.showsPostcardGuide()) {
        p.drawLine(GuideLineStartX, GuideLineY, sheet_.PaperWidth() - 10, GuideLineY);
        Label3->show();
    }
    // drawRect with this pen covers one pixel more than the rectangle's width and height, which
    // makes the far edges inclusive.
    const QRect paper = sheet_.paperOutline();
    // The outline runs from (10, 10) to (PaperWidth + 10, PaperHeight + 10) inclusive.
    p.drawRect(QRect(paper.topLeft(), QSize(paper.width(), paper.height())));
    p.end();
    Picture1->refresh();
}

QStringList Form4::entries() const
{
    return list_.entries();
}

// This is a switch and not a counter: one call with false ends the busy cursor however many calls
// turned it on.
void Form4::setBusy(bool busy)
{
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

bool Form4::loading() const
{
    return loader_->busy();
}

// Requests the entry of sheet_.CurrentSlot at sheet_.TargetSize; the caller sets both beforehand.
// Entries beyond the last slot are passed over silently, so callers may loop over the whole list.
void Form4::LoadSlotPicture()
{
    const int i = sheet_.CurrentSlot;
    if (i < 0 || i >= SlotCount || i >= list_.count())
        return;
    setBusy(true);
    loader_->request(i, list_.entries()[i], sheet_.TargetSize, false);
}

// Gives the slot CurrentSlot the width TargetSize. It needs a loaded slot, because the natural
// size the sheet already knows lets the box and the fields change before any decoding. The
// arriving picture then goes through sheet_.pictureLoaded once more in pictureArrived.
void Form4::ResizeSlotPicture()
{
    const int i = sheet_.CurrentSlot;
    const int n = sheet_.TargetSize;
    if (!sheet_.isLoaded(i) || i >= list_.count())
        return;
    // The box takes its new size at once, showing the picture it has stretched until the
    // decode at the new size arrives.
    const QSize natural = sheet_.naturalSize(i);
    sheet_.pictureLoaded(i, natural, n, true);
    showBox(i);
    showFields(i);
    setBusy(true);
    loader_->request(i, list_.entries()[i], n, true, natural);
}

// Puts the box of CurrentSlot back home and asks for its picture at thumbnail size again, since a
// resize may have left a decode of another size. A slot whose entry has gone from the list still
// moves, but loads nothing.
void Form4::ReturnSlotToStrip()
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

// Copies the slot's rectangle from sheet_ to its widget. Only a loaded box that changes size needs
// its image stretched; a mere move, or an empty box, just takes the new geometry. The target is
// held to at least 1 x 1 because scaling to an empty size would give a null image.
void Form4::showBox(int slot)
{
    PictureBox* b = prnpic[std::size_t(slot)];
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

// Replaces whatever stands in the fields, including text typed but not yet entered.
void Form4::showFields(int slot)
{
    const Fields f = sheet_.fieldsOf(slot);
    Text1[0]->setText(f.left);
    Text1[1]->setText(f.top);
    Text1[2]->setText(f.width);
    pos->setText(f.height);
}

void Form4::showPrintOrder()
{
    for (int i = 0; i < SlotCount; ++i)
        pn[std::size_t(i)]->setText(QString::number(sheet_.pn(i)));
}

// The sheet takes the sizes first, because the box read from it next depends on them. An image
// that does not match the box exactly is not copied in, and the box keeps the one it had. The
// fields change only for the current slot, so pictures arriving for others do not disturb them.
void Form4::pictureArrived(const SlotPicture& picture)
{
    const int i = picture.slot;
    sheet_.pictureLoaded(i, picture.natural, picture.size, picture.byWidth);
    PictureBox* b = prnpic[std::size_t(i)];
    b->setGeometry(sheet_.box(i));
    if (!picture.image.isNull() && picture.image.size() == b->size()) {
        b->image() = picture.image;
        b->refresh();
    }
    if (i == sheet_.CurrentSlot)
        showFields(i);
}

void Form4::pictureFailed(int slot)
{
    // The box keeps what it showed; the slot no longer takes the mouse.
    sheet_.pictureFailed(slot);
}

// Polls the list, as nothing here is notified of additions. With LoadedCount 3 and a count of 5,
// slots 3 and 4 are requested and CurrentSlot ends at 4. When the list has shrunk, nothing is
// loaded, but the lower count is stored so that later additions are measured from it.
void Form4::Timer1_Timer()
{
    const int c = list_.count();
    sheet_.setListCount(c);
    if (c > sheet_.LoadedCount) {
        // Every entry sent since the last look, not just the newest one.
        for (int i = sheet_.LoadedCount; i < c; ++i) {
            sheet_.CurrentSlot = i;
            sheet_.TargetSize = ThumbnailSize;
            LoadSlotPicture();
        }
    }
    sheet_.LoadedCount = c;
}

// Clears both drag states first, so one whose release did not arrive cannot carry over into this
// press. A right press only arms resizing, and the outline appears with the first move that yields
// a width. A left press that the sheet accepts raises the box and shows the outline around it at
// once.
void Form4::prnpic_MouseDown(int index, Qt::MouseButton button, QPoint p)
{
    dragging_ = resizing_ = false;
    const bool drag = sheet_.mouseDown(index, toButton(button), float(p.x()), float(p.y()));
    if (!sheet_.usable(index))
        return;
    if (button == Qt::RightButton) {
        resizing_ = true;
        return;
    }
    if (!drag)
        return;
    dragging_ = true;
    prnpic[std::size_t(index)]->raise();
    showPrintOrder();
    showFields(index);
    showOutline(sheet_.box(index));
}

// Moves only the outline; the box itself waits for the release. With the box grabbed at (12, 8)
// and the pointer at (150, 90) on the sheet, the outline's corner goes to (138, 82). While
// resizing, a position that gives no width leaves the outline as it was.
void Form4::prnpic_MouseMove(int index, Qt::MouseButtons buttons, QPoint p)
{
    const QPoint sheetPoint = prnpic[std::size_t(index)]->mapTo(Picture1, p);
    if (dragging_ && (buttons & Qt::LeftButton)) {
        const QRect& b = sheet_.box(index);
        showOutline(QRect(QPoint(int(sheetPoint.x() - sheet_.GrabX), int(sheetPoint.y() - sheet_.GrabY)),
                              b.size()));
    } else if (resizing_ && (buttons & Qt::RightButton)) {
        if (const std::optional<int> n = sheet_.resizeWidth(index, MouseButton::Right, float(p.x())))
            showOutline(sheet_.resizedBox(index, *n));
    }
}

// A left release is mapped to sheet coordinates and handed to dropAt. A right release works the
// width out again from the release point instead of using the last outline, and when there is none
// the box keeps its size. CurrentSlot and TargetSize must be set before ResizeSlotPicture, which
// reads them.
void Form4::prnpic_MouseUp(int index, Qt::MouseButton button, QPoint p)
{
    if (button == Qt::LeftButton && dragging_) {
        dragging_ = false;
        outline_->hide();
        dropAt(prnpic[std::size_t(index)]->mapTo(Picture1, p));
        return;
    }
    if (button == Qt::RightButton) {
        resizing_ = false;
        outline_->hide();
        const std::optional<int> n = sheet_.resizeWidth(index, MouseButton::Right, float(p.x()));
        if (!n)
            return;
        sheet_.TargetSize = *n;
        sheet_.CurrentSlot = index;
        ResizeSlotPicture();
    }
}

void Form4::showOutline(const QRect& r)
{
    // The cast holds because createControls stores a DragOutline in outline_, and nothing else is
    // stored there.
    static_cast<DragOutline*>(outline_)->place(r);
}

// Drops the box of sheet_.CurrentSlot. No child under the point means bare paper, which counts.
// The dragged box still stands at its old place, so a short move that ends over the box itself
// counts too.
void Form4::dropAt(QPoint sheetPoint)
{
    // A drop counts on the sheet itself and on a slot box; on a frame, button or label, or
    // outside the sheet, the box stays where it was.
    if (!Picture1->rect().contains(sheetPoint))
        return;
    QWidget* target = Picture1->childAt(sheetPoint);
    if (target && !std::count(prnpic.begin(), prnpic.end(), target))
        return;
    const int i = sheet_.CurrentSlot;
    // True means that the box goes back to the strip, where it also needs its thumbnail size.
    // Otherwise it has only moved, so the left and top fields are enough.
    if (sheet_.drop(QPointF(sheetPoint))) {
        ReturnSlotToStrip();
        return;
    }
    showBox(i);
    const Fields f = sheet_.fieldsOf(i);
    Text1[0]->setText(f.left);
    Text1[1]->setText(f.top);
}

// Applies the three typed values to the current slot. If the sheet reports no move, nothing
// changes and the typed text stays. The new position is shown first; a changed width then goes
// through ResizeSlotPicture, which takes it from sheet_.TargetSize.
void Form4::Command3_Click()
{
    const WizardSheet::Entry e = sheet_.numericEntry(Text1[0]->text(), Text1[1]->text(), Text1[2]->text());
    if (!e.moved)
        return;
    showBox(sheet_.CurrentSlot);
    if (e.width)
        ResizeSlotPicture();
}

void Form4::Command2_Click()
{
    helpPage_ = texts::nextHelpPage(helpPage_);
    Label1->setText(texts::helpText(helpPage_));
    Label4->setText(texts::helpIndicator(helpPage_));
}

void Form4::Command4_Click()
{
    helpPage_ = texts::previousHelpPage(helpPage_);
    Label1->setText(texts::helpText(helpPage_));
    Label4->setText(texts::helpIndicator(helpPage_));
}

// Sets the scale of the BMP canvas, so the saved picture's pixel size follows the screen's logical
// resolution; 96 stands in when none is reported.
double Form4::screenDpi() const
{
    return logicalDpiX() > 0 ? double(logicalDpiX()) : 96.0;
}

// Paints the placed pictures into picture3_, which Command5_Click saves. They are drawn in print
// order, so where two overlap the later one covers the earlier. Table and paths share one index,
// and value(n) gives an empty path past the end, which is skipped like a picture not placed on the
// paper.
void Form4::drawExportCanvas(const PrintOrder& order)
{
    const double dpi = screenDpi();
    picture3_ = QImage(exportCanvasSize(sheet_.PaperWidth(), sheet_.PaperHeight(), dpi).expandedTo(QSize(1, 1)),
                       QImage::Format_RGB32);
    picture3_.fill(Qt::white);
    QPainter p(&picture3_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int n = 0; n < SlotCount; ++n) {
        const Placement& place = order.table[std::size_t(n)];
        const QString& path = order.paths.value(n);
        if (!sheet_.isPlaced(place) || path.isEmpty())
            continue;
        const QRect target = toScreenPixels(place, dpi);
        if (target.isEmpty())
            continue;
        // Read no more pixels than the canvas shows; a picture that cannot be read is left out.
        const picture::Decoded d =
            picture::readWithPlatformLoader(path, std::max(target.width(), target.height()));
        if (!d.ok())
            continue;
        p.drawImage(target, d.image);
    }
}

// Every output starts here, so the hidden List2 holds the paths of the latest one.
PrintOrder Form4::printOrder()
{
    const PrintOrder order = sheet_.BuildPrintOrder(entries());
    List2->clear();
    List2->addItems(order.paths);
    return order;
}

// Returns true when it has shown a message. Callers use it as a gate before the output, and again
// afterwards just to report pictures that were skipped while drawing; there the result is ignored.
bool Form4::refuseUnreadable(const QStringList& paths)
{
    if (paths.isEmpty())
        return false;
    QStringList names;
    for (const QString& p : paths)
        names << platform::displayText(p);
    services_.dialogs->message(this, platform::errorMessage(texts::unreadableMessage(names), texts::errorTitle()));
    return true;
}

// Prints the sheet through the platform's print path. The pictures are tested before the job
// starts, but one can still become unreadable before it is drawn; drawSheet collects those in
// skipped, and they are named afterwards.
void Form4::Command1_Click()
{
    SheetDocument doc = sheetDocument(sheet_, printOrder());
    doc.request.pdfFolder = state_.CurrentFolder;
    doc.request.jobTitle = printJobTitle;
    // Told before any paper is used, rather than a sheet with a gap.
    if (refuseUnreadable(unreadablePictures(doc)))
        return;
    QStringList skipped;
    platform::printDocument(services_, this, doc.request,
                            [&](platform::Printer& p) { drawSheet(p, doc, &skipped); });
    refuseUnreadable(skipped);
}

// Tests the pictures before asking for a file name, so the user does not choose one in vain. No
// path means the dialog gave none and ends it quietly. When writing fails only that is reported,
// and the skipped pictures are named only after a successful save.
void Form4::Command8_Click()
{
    SheetDocument doc = sheetDocument(sheet_, printOrder());
    if (refuseUnreadable(unreadablePictures(doc)))
        return;
    const std::optional<QString> path = askPdfPath(services_, this, texts::pdfDialogTitle(), state_.CurrentFolder);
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

// Draws the canvas before the dialog opens, so the file holds the sheet as it was at the click. A
// name that is not a BMP title ends the command with a message, without asking again. Only a file
// saved into the current folder minimises the window and calls RenderPage, since only then does
// the folder's content change.
void Form4::Command5_Click()
{
    setBusy(true);
    const PrintOrder order = printOrder();
    drawExportCanvas(order);
    setBusy(false);

    platform::SaveRequest request;
    request.owner = this;
    request.filterName = texts::bmpFilterName();
    request.filterPatterns = texts::bmpFilterPattern();
    request.title = texts::bmpDialogTitle();
    request.initialFolder = state_.CurrentFolder;
    request.defaultExtension = QStringLiteral("bmp");
    request.flags = platform::OFN_OVERWRITEPROMPT | platform::OFN_HIDEREADONLY | platform::OFN_PATHMUSTEXIST
                    | platform::OFN_FILEMUSTEXIST;
    const platform::SaveResult chosen = services_.fileDialogs->save(request);
    if (!chosen.accepted || chosen.path.isEmpty())
        return;
    if (!hasBmpTitle(chosen.fileTitle)) {
        services_.dialogs->message(this, platform::errorMessage(texts::bmpOnlyMessage(), texts::errorTitle()));
        return;
    }
    const SaveOutcome saved = saveSheetAsBmp(*fs_, chosen.path, picture3_);
    if (!saved.ok) {
        services_.dialogs->message(
            this, platform::errorMessage(texts::writeFailedMessage(chosen.path, saved.reason), texts::errorTitle()));
        return;
    }
    if (savedIntoFolder(chosen.path, chosen.fileTitle, state_.CurrentFolder)) {
        showMinimized();
        if (main_.RenderPage)
            main_.RenderPage();
    }
}

// Any answer but OK leaves the list and the window untouched. list_ is a reference to a list owned
// elsewhere, so clearing it empties it for its other users as well. close then runs closeEvent,
// which stops the timer.
void Form4::Command6_Click()
{
    platform::MessageRequest question;
    question.text = texts::clearQuestion();
    question.title = texts::confirmTitle();
    question.buttons = platform::Buttons::OkCancel;
    question.icon = platform::Icon::None;
    if (services_.dialogs->message(this, question) != platform::Answer::Ok)
        return;
    list_.clear();
    close();
}
