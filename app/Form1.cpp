/*
 * Builds the browsing window and fits its page of 20 thumbnail cells to the client size. The
 * constructor creates the controls once; Form_Load then computes the layout, places page, scroll
 * bar and cells, shows the window and hands over to the renderer of the active mode. Resizes,
 * minimising and restoring go through Form_Resize, while the scroll bar only shifts the page. Mode
 * flags, cell size and current folder live in the SharedState passed in. Closing asks a question
 * first and then ends the whole program.
 */
#include "Form1.h"

#include "Texts.h"
#include "platform/Dialogs.h"
#include "platform/DisplaySettings.h"
#include "platform/Drives.h"
#include "platform/PathText.h"
#include "resources/Faces.h"
#include "resources/FrameBox.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "wizard/WizardList.h"
#include "browse/PageDrawing.h"
#include "browse/ThumbnailPipeline.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTimer>

namespace {

constexpr int DesignedClientWidth = 728;
constexpr int DesignedClientHeight = 503;

// One name serves twice: it selects the button's face and becomes the object name, which
// createControls later uses as the key in controls_. The parent owns the button.
PictureButton* makeButton(const char* name, QWidget* parent)
{
    auto* b = new PictureButton(faces::forControl(QString::fromLatin1(name)), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// The pipeline is made first because PageDrawing is given it, and createControls runs before
// PageDrawing because Pic and Label1 hold null pointers until then. drawing_ is therefore still
// null during createControls, and nothing called from there may draw.
Form1::Form1(SharedState& state, const platform::Services& services, QWidget* parent)
    : QWidget(parent), state_(state), services_(services)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(texts::mainCaption());
    setMinimumSize(layout::MinimumClientWidth, layout::MinimumClientHeight);
    resize(DesignedClientWidth, DesignedClientHeight);
    pipeline_ = std::make_unique<thumbs::Pipeline>();
    // JPEG thumbnails through the plug-in's reduced-scale decode, everything else (and a JPEG
    // the plug-in cannot read) through the platform loader, scaled on reading where it can.
    pipeline_->setPlugin(services_.decoder);
    createControls();
    drawing_ = std::make_unique<browse::PageDrawing>(state_, *pipeline_, Pic, Label1);
    // Hiding the windows sends them no close events. exit(0) only tells the event loop to stop, so
    // the caller of endProgram still runs to its end before the loop is left.
    endProgram = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        QCoreApplication::exit(0);
    };
}

// The callback captures this. Left in place, it would let a later change of volumes call into a
// destroyed window.
Form1::~Form1()
{
    if (services_.drives)
        services_.drives->changed = nullptr;
}

// Runs once, from the constructor. Whatever has to scroll is a child of Picture4; the scroll bar
// and the hidden helpers belong to the window itself. The name index is built when the controls it
// covers exist, and connectBrowsing comes last, after the folder path and the lists are filled.
void Form1::createControls()
{
    Picture4 = new QWidget(this);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    Picture4->setAutoFillBackground(true);

    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setSingleStep(layout::ScrollSmallStep);
    VScroll1->hide();
    connect(VScroll1, &QScrollBar::valueChanged, this, &Form1::VScroll1_Change);

    Label6 = new QLabel(QStringLiteral(" "), Picture4);
    Label6->setObjectName(QStringLiteral("Label6"));

    QFont captionFont = font();
    captionFont.setPixelSize(11);
    for (int i = 0; i < 20; ++i) {
        Pic[std::size_t(i)] = new PictureBox(Picture4);
        Pic[std::size_t(i)]->setObjectName(QStringLiteral("Pic(%1)").arg(i));
        Pic[std::size_t(i)]->setBorderWidth(2);
        Label1[std::size_t(i)] = new QLabel(Picture4);
        Label1[std::size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[std::size_t(i)]->setFont(captionFont);
        Label1[std::size_t(i)]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        Label1[std::size_t(i)]->setAutoFillBackground(true);
        Label1[std::size_t(i)]->installEventFilter(this);
    }

    Command39 = makeButton("Command39", Picture4);
    Command5 = makeButton("Command5", Picture4);
    Drive1 = new QComboBox(Picture4);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Command10 = makeButton("Command10", Picture4);
    Dir1 = new QListWidget(Picture4);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    // At its designed 129 x 48 a sideways scroll bar would take most of a row: long names are
    // cut with an ellipsis instead.
    Dir1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Dir1->setTextElideMode(Qt::ElideRight);
    // Lets the list measure one row and reuse its height, which holds only while all rows are
    // equally high.
    Dir1->setUniformItemSizes(true);
    // Small rows, so that two folders and a half show in its 48 pixels.
    QFont listFont = font();
    listFont.setPixelSize(12);
    Dir1->setFont(listFont);
    Dir1->setIconSize(QSize(14, 14));
    Command41 = makeButton("Command41", Picture4);
    Command43 = makeButton("Command43", Picture4);
    Command42 = makeButton("Command42", Picture4);

    Frame1 = new FrameBox(texts::folderManagerCaption(), Picture4);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Save a copy, rename, move and delete the folder, left to right.
    Command14 = makeButton("Command14", Frame1);
    Command15 = makeButton("Command15", Frame1);
    Command13 = makeButton("Command13", Frame1);
    Command12 = makeButton("Command12", Frame1);
    {
        int x = 3;
        for (PictureButton* b : {Command14, Command15, Command13, Command12}) {
            b->setGeometry(x, 15, 30, 18);
            x += 31;
        }
    }

    Picture5 = new PictureBox(Picture4);
    Picture5->setObjectName(QStringLiteral("Picture5"));
    Picture5->setBackColor(Qt::black);
    Label2 = new QLabel(Picture4);
    Label2->setObjectName(QStringLiteral("Label2"));
    Command2 = makeButton("Command2", Picture4);
    Command1 = makeButton("Command1", Picture4);
    Command40 = makeButton("Command40", Picture4);
    Command40->setEnabled(false);
    List1 = new QListWidget(Picture4);
    List1->setObjectName(QStringLiteral("List1"));
    Command3 = makeButton("Command3", Picture4);
    Command8 = makeButton("Command8", Picture4);
    Command9 = makeButton("Command9", Picture4);
    Label3 = new QLabel(WizardList::counterText(0), Picture4);
    Label3->setObjectName(QStringLiteral("Label3"));
    Command6 = makeButton("Command6", Picture4);

    Frame3 = new FrameBox(texts::fileTypeCaption(), Picture4);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    const char* opCaptions[4] = {"ALL", "JPG", "BMP", "GIF"};
    for (int i = 0; i < 4; ++i) {
        auto* op = new QRadioButton(QString::fromLatin1(opCaptions[i]), Frame3);
        op->setObjectName(QStringLiteral("Op(%1)").arg(i));
        // Two columns, filled row by row: index 1 lands at x 68, y 14 and index 2 at x 8, y 30.
        // The shared parent Frame3 makes the four options exclude each other.
        op->setGeometry(8 + (i % 2) * 60, 14 + (i / 2) * 16, 56, 16);
        Op[std::size_t(i)] = op;
    }
    Op[0]->setChecked(true);

    Command16 = makeButton("Command16", Picture4);
    Command11 = makeButton("Command11", Picture4);
    Command4 = makeButton("Command4", Picture4);
    Command7 = makeButton("Command7", Picture4);
    Command44 = makeButton("Command44", Picture4);

    // Indexes named descendants at any depth, so the buttons inside Frame1 get in as well, and so
    // do named inner parts of Qt's own widgets. Of two widgets with one name, the later replaces
    // the earlier. Widgets made after this loop are missing unless inserted by hand, as Frame2 and
    // Frame4 are below.
    for (QWidget* w : Picture4->findChildren<QWidget*>())
        if (!w->objectName().isEmpty())
            controls_.insert(w->objectName(), w);
    for (const layout::SideControl& c : layout::sideColumn()) {
        QWidget* w = sideControl(QString::fromLatin1(c.name));
        w->setGeometry(0, c.top, c.width, c.height);
    }

    Frame2 = new FrameBox(texts::fileManagerCaption(), Picture4);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(0, 8, 129, 481);
    Frame2->hide();
    Frame4 = new FrameBox(texts::renameCaption(), Picture4);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setGeometry(0, 8, 129, 481);
    Frame4->hide();
    controls_.insert(Frame2->objectName(), Frame2);
    controls_.insert(Frame4->objectName(), Frame4);

    // Hidden auxiliaries.
    File1.setPath(platform::currentFolder());
    File1.setPattern(QStringLiteral("*.jpg;*.bmp;*.gif"));
    File2.setPath(platform::currentFolder());
    File2.setPattern(QStringLiteral("*.bmp;*.jpg;*.gif"));
    Dir2.setPath(platform::currentFolder());
    List11 = new QListWidget(this);
    List2 = new QListWidget(this);
    List3 = new QListWidget(this);
    for (QListWidget* l : {List11, List2, List3})
        l->hide();
    List11->setObjectName(QStringLiteral("List11"));
    List2->setObjectName(QStringLiteral("List2"));
    List3->setObjectName(QStringLiteral("List3"));
    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->hide();
    Picture3 = new PictureBox(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->hide();
    for (int i = 0; i < 3; ++i) {
        Picture2[std::size_t(i)] = faces::storedPicture(i);
        Picture9[std::size_t(i)] = faces::menuButtonFace(i);
    }
    Image1 = faces::cursorImage(1);
    Image2 = faces::cursorImage(2);
    Image1Cursor = QCursor(QPixmap::fromImage(Image1), 12, 12);
    Image2Cursor = QCursor(QPixmap::fromImage(Image2), 16, 16);
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    Timer2 = new QTimer(this);
    Timer2->setInterval(500);

    m1 = new QMenu(this);
    m1->setObjectName(QStringLiteral("m1"));
    auto item = [this](const char* name, const QString& caption) {
        QAction* a = m1->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    m11 = item("m11", QStringLiteral("保存(&S）"));
    m16 = item("m16", QStringLiteral("名前の変更(&N）"));
    m21 = item("m21", QStringLiteral("移動(&T)"));
    m12 = item("m12", QStringLiteral("削除(&D)"));
    m13 = item("m13", QStringLiteral("プロパティ(&R)"));
    m14 = item("m14", QStringLiteral("画像を設定印刷ウイザードへ送る"));

    // The member is set directly, since setDir1Path would also open the folder while drawing_ is
    // still null. The drive's entry in driveFolders_ starts out as this same folder.
    dir1Path_ = platform::currentFolder();
    refreshDrives();
    driveFolders_[driveOf(dir1Path_)] = dir1Path_;
    // Media that come and go appear in and leave the drive list.
    if (services_.drives)
        services_.drives->changed = [this] { drivesChanged(); };
    refreshDir1();
    connectBrowsing();
}

// Returns null for an unknown name, and also for a control that sits deeper, such as Command14,
// whose parent is Frame1.
QWidget* Form1::sideControl(const QString& name) const
{
    QWidget* w = controls_.value(name);
    return w && w->parentWidget() == Picture4 ? w : nullptr;
}

QSize Form1::screenSize() const
{
    return platform::screenSizeOf(services_.display);
}

// The pass is repeated for new sizes, so it keeps nothing from the one before: the geometry is
// computed anew and the scroll position returns to 0. The page is drawn last, once the shared cell
// size and folder are set.
void Form1::Form_Load()
{
    // Re-centre a window in its normal state.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const QSize screen = screenSize();
        const QRect frame = frameGeometry();
        const int top = (screen.height() - frame.height()) / 3;
        const int left = (screen.width() - frame.width()) / 2;
        move(left, top);
    }
    // The modes' caption blinking starts over; the file-manager panel waits hidden.
    CaptionBlinkPhase = false;
    Frame2->hide();
    // Cell size, page area, scroll bar, side column, cells and captions for this client size.
    layout_ = layout::compute(width(), height());
    state_.ThumbCellSize = layout_.S;
    Picture4->setGeometry(layout_.pageArea);
    VScroll1->setGeometry(layout_.scrollBar);
    // Picture4 was just placed at 0, 0, which matches the value 0 set below, so the bar has
    // nothing to report. Without the block, a change of value would call VScroll1_Change in the
    // middle of the pass.
    VScroll1->blockSignals(true);
    VScroll1->setRange(0, std::max(0, layout_.scrollMaximum));
    VScroll1->setPageStep(std::max(1, height()));
    VScroll1->setValue(0);
    VScroll1->blockSignals(false);
    VScroll1->setVisible(layout_.scrollBarVisible);
    for (const layout::SideControl& c : layout::sideColumn()) {
        QWidget* w = sideControl(QString::fromLatin1(c.name));
        w->move(layout::sideLeft(QString::fromLatin1(c.name), layout_.L), c.top);
    }
    Label6->setGeometry(layout_.label6);
    for (GridIndex = 0; GridIndex < 20; ++GridIndex) {
        Pic[std::size_t(GridIndex)]->setGeometry(layout_.cells[std::size_t(GridIndex)]);
        Label1[std::size_t(GridIndex)]->setGeometry(layout_.captions[std::size_t(GridIndex)]);
    }
    // These values lie one step past the grid: the x after the fifth column and the y of a caption
    // row below the fourth. With S = 100 they are 570 and 602.
    GridX = 20 + 5 * (layout_.S + 10);
    GridY = layout_.S + 22 + 4 * (layout_.S + 20);
    // The folder shown, and the drive to return to when a chosen one is not ready (kept as its
    // root path: the label the list shows, such as "ホーム", names no folder).
    state_.CurrentFolder = File1.path();
    SavedDrive = Drive1->currentData().toString();
    // The first show delivers the resize event that Qt held back while the window was hidden.
    // Form_Resize does no layout at a count of 1, which keeps that event from starting a second
    // pass inside this one.
    show();
    // Draw the page by the mode the window is in.
    if (state_.FileManagerModeActive) {
        HideBrowseControls();
        Frame2->move(layout_.panelLeft, Frame2->y());
        Frame2->show();
        if (renderFileManagerPage)
            renderFileManagerPage();
    } else if (state_.RenameModeActive) {
        HideBrowseControls();
        Frame4->move(layout_.panelLeft, Frame4->y());
        Frame4->show();
        if (renderRenamePage)
            renderRenamePage();
    } else {
        RenderPage();
    }
}

void Form1::HideBrowseControls()
{
    for (const layout::SideControl& c : layout::sideColumn()) {
        const QString name = QString::fromLatin1(c.name);
        if (name == QLatin1String("Drive1") || name == QLatin1String("Dir1")
            || name == QLatin1String("Picture5"))
            continue;
        sideControl(name)->hide();
    }
    Frame2->hide();
    Frame4->hide();
}

void Form1::ShowBrowseControls()
{
    setWindowTitle(texts::mainCaption());
    for (const layout::SideControl& c : layout::sideColumn())
        sideControl(QString::fromLatin1(c.name))->show();
}

// Counts every call, also those made while minimised, but lays out only when the count is not 1
// and the window is not minimised.
void Form1::Form_Resize()
{
    state_.ResizeCount += 1;
    if (state_.ResizeCount != 1 && !isMinimized())
        Form_Load();
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Acts only on a crossing between minimised and not minimised. Minimising raises the count without
// a layout; restoring raises it again and runs Form_Load. Maximising a normal window leaves
// wasMinimized_ as it is and reaches Form_Resize through the resize event.
void Form1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Minimising and restoring change no size, but count as resizes of the window.
    const bool minimized = isMinimized();
    if (minimized != wasMinimized_) {
        wasMinimized_ = minimized;
        Form_Resize();
    }
}

// ending_ is set once the user has agreed to leave, so a further close event is accepted without
// asking again.
void Form1::closeEvent(QCloseEvent* event)
{
    if (ending_) {
        event->accept();
        return;
    }
    bool cancel = false;
    Form_QueryUnload(cancel, 0);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

// cancel is only ever set to true here, so the caller must start it at false. Every answer but Ok
// keeps the window open, with the display mode untouched.
void Form1::Form_QueryUnload(bool& cancel, int /*unloadMode*/)
{
    platform::MessageRequest question;
    question.text = texts::exitQuestion();
    question.title = texts::exitTitle();
    question.buttons = platform::Buttons::OkCancel;
    question.icon = platform::Icon::None;
    const platform::Answer answer = services_.dialogs->message(this, question);
    if (answer != platform::Answer::Ok) {
        cancel = true;
        return;
    }
    if (state_.DisplayModeChanged && services_.display)
        services_.display->changeDynamic(state_.SavedDisplayMode);
    // Set before endAll and endProgram, so that a close event arriving during either is let
    // through.
    ending_ = true;
    drawing_->endAll();
    if (endProgram)
        endProgram();
}

// The value is the number of pixels hidden above the window's top edge: 60 puts the page at y =
// -60, and its child controls move along.
void Form1::VScroll1_Change(int value)
{
    Picture4->move(0, -value);
}
