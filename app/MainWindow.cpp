/*
 * Creates the main window and keeps its thumbnail page, side column and mode panels in step with
 * the window size. createControls builds the widgets once under fixed object names; load takes the
 * geometry from layout::compute, finds the side controls by the names in layout::sideColumn and
 * places them. Size changes arrive through resizeEvent, minimising and restoring through
 * changeEvent, and both go on through relayout to load. load ends by drawing the page for the mode
 * set in the shared state. Leaving goes through queryUnload, which asks the user before the
 * application stops.
 */
#include "MainWindow.h"

#include "ScreenRatio.h"
#include "Texts.h"
#include "platform/Dialogs.h"
#include "platform/DisplaySettings.h"
#include "platform/Drives.h"
#include "platform/PathText.h"
#include "resources/Faces.h"
#include "resources/FittingLabel.h"
#include "resources/FrameBox.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "wizard/WizardList.h"
#include "browse/PageDrawing.h"
#include "browse/ThumbnailPipeline.h"
#include "viewer/ViewerTexts.h"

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

// At this size the cells come out at 100 pixels: 728 - 20 - 210 = 498, and 498 / 5 = 99.6 rounds
// to 100. The page area is then 500 high and fits into 503, so no scroll bar shows.
constexpr int DesignedClientWidth = 728;
constexpr int DesignedClientHeight = 503;

PictureButton* makeButton(const char* name, QWidget* parent)
{
    auto* b = new PictureButton(faces::forControl(QString::fromLatin1(name)), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// The steps depend on one another: the pipeline is ready before PageDrawing is given it, and
// createControls fills the cell and caption arrays before they are passed on. Until then drawing_
// is null, so the calls at the end of createControls must not use it.
MainWindow::MainWindow(SharedState& state, const platform::Services& services, QWidget* parent)
    : QWidget(parent), state_(state), services_(services)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(texts::mainCaption());
    setMinimumSize(layout::MinimumClientWidth, layout::MinimumClientHeight);
    resize(DesignedClientWidth, DesignedClientHeight);
    pipeline_ = std::make_unique<thumbs::Pipeline>();
    // JPEG thumbnails through the plug-in's reduced-scale decode, everything else (and a JPEG
    // the plug-in cannot read) through the platform loader, scaled on reading where it can.
    pipeline_->setPlugin(services_.decoder);
    createControls();
    drawing_ = std::make_unique<browse::PageDrawing>(state_, *pipeline_, thumbnailCells, thumbnailCaptions);
    endProgram = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        QCoreApplication::exit(0);
    };
}

// The drive service holds a callback with this window's pointer in it, which must not be called
// once the window is gone.
MainWindow::~MainWindow()
{
    if (services_.drives)
        services_.drives->changed = nullptr;
}

void MainWindow::createControls()
{
    pageArea = new QWidget(this);
    pageArea->setObjectName(QStringLiteral("pageArea"));
    pageArea->setAutoFillBackground(true);

    pageScrollBar = new QScrollBar(Qt::Vertical, this);
    pageScrollBar->setObjectName(QStringLiteral("pageScrollBar"));
    pageScrollBar->setSingleStep(layout::ScrollSmallStep);
    pageScrollBar->hide();
    connect(pageScrollBar, &QScrollBar::valueChanged, this, &MainWindow::scrollPage);

    folderTitle = new QLabel(QStringLiteral(" "), pageArea);
    folderTitle->setObjectName(QStringLiteral("folderTitle"));

    QFont captionFont = font();
    captionFont.setPixelSize(11);
    for (int i = 0; i < 20; ++i) {
        thumbnailCells[std::size_t(i)] = new PictureBox(pageArea);
        thumbnailCells[std::size_t(i)]->setObjectName(QStringLiteral("thumbnailCells(%1)").arg(i));
        thumbnailCells[std::size_t(i)]->setBorderWidth(2);
        thumbnailCaptions[std::size_t(i)] = new QLabel(pageArea);
        thumbnailCaptions[std::size_t(i)]->setObjectName(QStringLiteral("thumbnailCaptions(%1)").arg(i));
        thumbnailCaptions[std::size_t(i)]->setFont(captionFont);
        thumbnailCaptions[std::size_t(i)]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        thumbnailCaptions[std::size_t(i)]->setAutoFillBackground(true);
        // A QLabel has no signal for a mouse press, so the captions' events are caught in this
        // window's eventFilter.
        thumbnailCaptions[std::size_t(i)]->installEventFilter(this);
    }

    openFolderButton = makeButton("openFolderButton", pageArea);
    openFileButton = makeButton("openFileButton", pageArea);
    driveList = new QComboBox(pageArea);
    driveList->setObjectName(QStringLiteral("driveList"));
    albumIndexButton = makeButton("albumIndexButton", pageArea);
    folderList = new QListWidget(pageArea);
    folderList->setObjectName(QStringLiteral("folderList"));
    // At its designed 129 x 48 a sideways scroll bar would take most of a row: long names are
    // cut with an ellipsis instead.
    folderList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    folderList->setTextElideMode(Qt::ElideRight);
    folderList->setUniformItemSizes(true);
    // Small rows, so that two folders and a half show in its 48 pixels.
    QFont listFont = font();
    listFont.setPixelSize(12);
    folderList->setFont(listFont);
    folderList->setIconSize(QSize(14, 14));
    previousSiblingButton = makeButton("previousSiblingButton", pageArea);
    menuFolderButton = makeButton("menuFolderButton", pageArea);
    nextSiblingButton = makeButton("nextSiblingButton", pageArea);

    folderManagerFrame = new FrameBox(texts::folderManagerCaption(), pageArea);
    folderManagerFrame->setObjectName(QStringLiteral("folderManagerFrame"));
    // Save a copy, rename, move and delete the folder, left to right.
    copyFolderButton = makeButton("copyFolderButton", folderManagerFrame);
    renameFolderButton = makeButton("renameFolderButton", folderManagerFrame);
    moveFolderButton = makeButton("moveFolderButton", folderManagerFrame);
    deleteFolderButton = makeButton("deleteFolderButton", folderManagerFrame);
    {
        int x = 3;
        for (PictureButton* b : {copyFolderButton, renameFolderButton, moveFolderButton, deleteFolderButton}) {
            // The step of 31 leaves one pixel between buttons 30 wide: they start at 3, 34, 65 and
            // 96, and the last ends at 126, inside the frame's 129.
            b->setGeometry(x, 15, 30, 18);
            x += 31;
        }
    }

    drawingProgress = new PictureBox(pageArea);
    drawingProgress->setObjectName(QStringLiteral("drawingProgress"));
    drawingProgress->setBackColor(Qt::black);
    pageInfoLabel = new FittingLabel(pageArea);
    pageInfoLabel->setObjectName(QStringLiteral("pageInfoLabel"));
    previousPageButton = makeButton("previousPageButton", pageArea);
    nextPageButton = makeButton("nextPageButton", pageArea);
    stopDrawingButton = makeButton("stopDrawingButton", pageArea);
    stopDrawingButton->setEnabled(false);
    pageList = new QListWidget(pageArea);
    pageList->setObjectName(QStringLiteral("pageList"));
    slideshowButton = makeButton("slideshowButton", pageArea);
    catalogueButton = makeButton("catalogueButton", pageArea);
    wizardButton = makeButton("wizardButton", pageArea);
    wizardCountLabel = new QLabel(WizardList::counterText(0), pageArea);
    wizardCountLabel->setObjectName(QStringLiteral("wizardCountLabel"));
    printerSettingsButton = makeButton("printerSettingsButton", pageArea);

    fileTypeFrame = new FrameBox(texts::fileTypeCaption(), pageArea);
    fileTypeFrame->setObjectName(QStringLiteral("fileTypeFrame"));
    const char* opCaptions[4] = {"ALL", "JPG", "BMP", "GIF"};
    for (int i = 0; i < 4; ++i) {
        auto* op = new QRadioButton(QString::fromLatin1(opCaptions[i]), fileTypeFrame);
        op->setObjectName(QStringLiteral("fileTypeOptions(%1)").arg(i));
        // The remainder picks the column and the quotient the row, so index 3 lands at x 68, y 30.
        // Radio buttons with one parent exclude each other, which is why all four sit in
        // fileTypeFrame.
        op->setGeometry(8 + (i % 2) * 60, 14 + (i / 2) * 16, 56, 16);
        fileTypeOptions[std::size_t(i)] = op;
    }
    fileTypeOptions[0]->setChecked(true);

    fileManagerButton = makeButton("fileManagerButton", pageArea);
    renameModeButton = makeButton("renameModeButton", pageArea);
    reloadButton = makeButton("reloadButton", pageArea);
    webButton = makeButton("webButton", pageArea);
    supportButton = makeButton("supportButton", pageArea);

    // Lets side controls be found by name, so it has to run after they are created and before the
    // sideControl calls below. The two mode frames come later and are added one by one.
    for (QWidget* w : pageArea->findChildren<QWidget*>())
        if (!w->objectName().isEmpty())
            controls_.insert(w->objectName(), w);
    for (const layout::SideControl& c : layout::sideColumn()) {
        // Each name in the layout table must belong to a direct child of pageArea, because the
        // next line needs a widget. The left edge of 0 is provisional: load moves the controls to
        // their place with sideLeft.
        QWidget* w = sideControl(QString::fromLatin1(c.name));
        w->setGeometry(0, c.top, c.width, c.height);
    }

    fileManagerFrame = new FrameBox(texts::fileManagerCaption(), pageArea);
    fileManagerFrame->setObjectName(QStringLiteral("fileManagerFrame"));
    // As wide as the folder list, and ending at 8 + 481 = 489, inside the page area's least height
    // of 500. load changes only the left edge afterwards.
    fileManagerFrame->setGeometry(0, 8, 129, 481);
    fileManagerFrame->hide();
    renameFrame = new FrameBox(texts::renameCaption(), pageArea);
    renameFrame->setObjectName(QStringLiteral("renameFrame"));
    renameFrame->setGeometry(0, 8, 129, 481);
    renameFrame->hide();
    controls_.insert(fileManagerFrame->objectName(), fileManagerFrame);
    controls_.insert(renameFrame->objectName(), renameFrame);

    // Hidden auxiliaries.
    fileList.setPath(platform::currentFolder());
    fileList.setPattern(QStringLiteral("*.jpg;*.bmp;*.gif"));
    siblingFolders.setPath(platform::currentFolder());
    siblingList = new QListWidget(this);
    wizardEntryList = new QListWidget(this);
    folderSnapshotList = new QListWidget(this);
    // Qt shows a child along with its window unless the child was hidden explicitly, so these
    // helper lists would otherwise appear on top of the page.
    for (QListWidget* l : {siblingList, wizardEntryList, folderSnapshotList})
        l->hide();
    siblingList->setObjectName(QStringLiteral("siblingList"));
    wizardEntryList->setObjectName(QStringLiteral("wizardEntryList"));
    folderSnapshotList->setObjectName(QStringLiteral("folderSnapshotList"));
    decodeBuffer = new PictureBox(this);
    decodeBuffer->setObjectName(QStringLiteral("decodeBuffer"));
    decodeBuffer->hide();
    drawScreenPictures(*this, devicePixelRatioF());
    pictureCursorImage = faces::cursorImage(1);
    dragCursorImage = faces::cursorImage(2);
    // The two numbers are the hot spot, the pixel of the image that counts as the pointer's
    // position.
    pictureCursor = QCursor(QPixmap::fromImage(pictureCursorImage), 12, 12);
    dragCursor = QCursor(QPixmap::fromImage(dragCursorImage), 16, 16);
    menuBlinkTimer = new QTimer(this);
    menuBlinkTimer->setInterval(500);
    captionBlinkTimer = new QTimer(this);
    captionBlinkTimer->setInterval(500);

    thumbnailMenu = new QMenu(this);
    thumbnailMenu->setObjectName(QStringLiteral("thumbnailMenu"));
    auto item = [this](const char* name, const QString& caption) {
        QAction* a = thumbnailMenu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    saveCopyAction = item("saveCopyAction", viewer::texts::mainSaveCaption());
    renameAction = item("renameAction", viewer::texts::renameCaption());
    moveAction = item("moveAction", viewer::texts::mainMoveCaption());
    deleteAction = item("deleteAction", viewer::texts::deleteCaption());
    propertiesAction = item("propertiesAction", viewer::texts::propertiesCaption());
    sendToWizardAction = item("sendToWizardAction", viewer::texts::sendToWizardCaption());

    folderPath_ = platform::currentFolder();
    refreshDrives();
    driveFolders_[driveOf(folderPath_)] = folderPath_;
    // Media that come and go appear in and leave the drive list.
    if (services_.drives)
        services_.drives->changed = [this] { drivesChanged(); };
    refreshFolderList();
    connectBrowsing();
}

// The lookup gives null for an unknown name. The parent test also rejects indexed widgets that sit
// deeper, such as copyFolderButton inside folderManagerFrame, so the caller can place the result
// in page coordinates.
QWidget* MainWindow::sideControl(const QString& name) const
{
    QWidget* w = controls_.value(name);
    return w && w->parentWidget() == pageArea ? w : nullptr;
}

QSize MainWindow::screenSize() const
{
    return platform::screenSizeOf(services_.display);
}

// Works from the current client size alone, so it can be run again at any size. The shared cell
// size and folder are set before the drawing at the end.
void MainWindow::load()
{
    // Re-centre a window in its normal state.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const QSize screen = screenSize();
        const QRect frame = frameGeometry();
        // A third of the free height goes above the window and half of the free width to its left.
        // On a 1920 x 1080 screen a frame of 740 x 540 lands at left 590, top 180. Since this is
        // part of every pass, resizing a window in its normal state also moves it.
        const int top = (screen.height() - frame.height()) / 3;
        const int left = (screen.width() - frame.width()) / 2;
        move(left, top);
    }
    // The modes' caption blinking starts over; the file-manager panel waits hidden.
    captionBlinkPhase = false;
    fileManagerFrame->hide();
    // Cell size, page area, scroll bar, side column, cells and captions for this client size.
    layout_ = layout::compute(width(), height());
    state_.thumbCellSize = layout_.S;
    pageArea->setGeometry(layout_.pageArea);
    pageScrollBar->setGeometry(layout_.scrollBar);
    // pageArea is already back at 0, 0, in line with the value 0 set below. With signals on,
    // resetting a scrolled bar would call scrollPage during the pass.
    pageScrollBar->blockSignals(true);
    // scrollMaximum is negative when the page is shorter than the window, as with 500 - 503 = -3;
    // the range then collapses to 0.
    pageScrollBar->setRange(0, std::max(0, layout_.scrollMaximum));
    pageScrollBar->setPageStep(std::max(1, height()));
    pageScrollBar->setValue(0);
    pageScrollBar->blockSignals(false);
    pageScrollBar->setVisible(layout_.scrollBarVisible);
    for (const layout::SideControl& c : layout::sideColumn()) {
        QWidget* w = sideControl(QString::fromLatin1(c.name));
        w->move(layout::sideLeft(QString::fromLatin1(c.name), layout_.L), c.top);
    }
    folderTitle->setGeometry(layout_.folderTitle);
    for (gridIndex = 0; gridIndex < 20; ++gridIndex) {
        thumbnailCells[std::size_t(gridIndex)]->setGeometry(layout_.cells[std::size_t(gridIndex)]);
        thumbnailCaptions[std::size_t(gridIndex)]->setGeometry(layout_.captions[std::size_t(gridIndex)]);
    }
    // Where a walk over the grid would stand after its last cell: past the fifth column, and one
    // row step below the fourth row of captions. S = 50 gives 320 and 352.
    gridX = 20 + 5 * (layout_.S + 10);
    gridY = layout_.S + 22 + 4 * (layout_.S + 20);
    // The folder shown, and the drive to return to when a chosen one is not ready (kept as its
    // root path: the label the list shows, such as "ホーム", names no folder).
    state_.currentFolder = fileList.path();
    savedDrive = driveList->currentData().toString();
    // On the first show Qt delivers the resize event it held back while the window was hidden.
    // relayout passes over a count of 1, so that event does not start load again from within load.
    show();
    // Draw the page by the mode the window is in.
    if (state_.fileManagerModeActive) {
        hideBrowseControls();
        fileManagerFrame->move(layout_.panelLeft, fileManagerFrame->y());
        fileManagerFrame->show();
        // The renderer is installed from outside and may be empty, and calling an empty
        // std::function throws.
        if (renderFileManagerPage)
            renderFileManagerPage();
    } else if (state_.renameModeActive) {
        hideBrowseControls();
        renameFrame->move(layout_.panelLeft, renameFrame->y());
        renameFrame->show();
        if (renderRenamePage)
            renderRenamePage();
    } else {
        renderPage();
    }
}

// The drive list, the folder list and the progress strip keep their state while the rest of the
// column is hidden. Both mode frames are hidden too, so a mode's own frame has to be shown after
// this call, as load does.
void MainWindow::hideBrowseControls()
{
    for (const layout::SideControl& c : layout::sideColumn()) {
        const QString name = QString::fromLatin1(c.name);
        if (name == QLatin1String("driveList") || name == QLatin1String("folderList")
            || name == QLatin1String("drawingProgress"))
            continue;
        sideControl(name)->hide();
    }
    fileManagerFrame->hide();
    renameFrame->hide();
}

// Brings back the title and the side column only; a mode frame that is still showing stays.
void MainWindow::showBrowseControls()
{
    setWindowTitle(texts::mainCaption());
    for (const layout::SideControl& c : layout::sideColumn())
        sideControl(QString::fromLatin1(c.name))->show();
}

// The count rises even when no layout follows, so minimising and restoring add two to it but lead
// to a single load, on restoring.
void MainWindow::relayout()
{
    state_.resizeCount += 1;
    if (state_.resizeCount != 1 && !isMinimized())
        load();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Minimising and restoring change no size, but count as resizes of the window.
    const bool minimized = isMinimized();
    // A state change also reports maximising and full screen. Those change the size and reach
    // relayout through resizeEvent, so only a change of the minimised state is passed on here.
    if (minimized != wasMinimized_) {
        wasMinimized_ = minimized;
        relayout();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (ending_) {
        event->accept();
        return;
    }
    bool cancel = false;
    queryUnload(cancel, 0);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

// The caller must start cancel at false, since it is written only to refuse. The dialog service is
// required, while the display service may be null.
void MainWindow::queryUnload(bool& cancel, int /*unloadMode*/)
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
    // The display mode goes back only after Ok, so a cancelled exit leaves it as it is.
    if (state_.displayModeChanged && services_.display)
        services_.display->changeDynamic(state_.savedDisplayMode);
    // From here on closeEvent lets the window go without asking a second time, also while the two
    // calls below are still running.
    ending_ = true;
    drawing_->endAll();
    if (endProgram)
        endProgram();
}

// The cells and the side column are children of pageArea, so moving it scrolls them together. A
// value of 60 puts its top 60 pixels above the window's.
void MainWindow::scrollPage(int value)
{
    pageArea->move(0, -value);
}
