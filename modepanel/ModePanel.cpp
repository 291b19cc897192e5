/*
 * Builds the paging row of a side panel, shows and hides that panel over the browse controls, and
 * draws pages into the main window's thumbnails. Paging input becomes a page number for the
 * derived class's turnToPage, while drawPage does the drawing itself, with the stop button as the
 * one paging control left enabled. The blink timer, its phase, the thumbnails and the drawing
 * object belong to the main window's side, so a tick changes the caption only while this panel's
 * mode is on.
 */
#include "ModePanel.h"

#include "ModeRules.h"
#include "browse/PageModel.h"
#include "platform/Dialogs.h"
#include "platform/PathText.h"
#include "resources/Controls.h"
#include "resources/Faces.h"
#include "resources/FrameBox.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "resources/TabOrder.h"
#include "wizard/WizardList.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTimer>

using faces::Face;
using faces::Glyph;

void fillProgressBar(PictureBox* strip, int from, int to)
{
    // QRect built from two points includes both corners, so the bar covers rows 5 through 10; a
    // negative from is clipped at the left edge.
    QPainter p(&strip->image());
    p.fillRect(QRect(QPoint(from, 5), QPoint(to, 10)), QColor(255, 255, 0));
    // The painter has to let go of the image before the strip is refreshed from it.
    p.end();
    strip->refresh();
}

ModePanel::ModePanel(SharedState& state, const platform::Services& services, MainWindowLink link, int top,
                     const QString& closeFace, QObject* parent)
    : QObject(parent), state_(state), services_(services), link_(std::move(link))
{
    // link was moved into link_ by the initialiser list, so everything from here on reads link_.
    FrameBox* f = link_.panelFrame;
    // The panel covers the folder lists that stay in the side column beneath it.
    f->setAutoFillBackground(true);
    keepCoveredOutOfTabOrder(f);
    const QFont small = smallFont();

    drawingProgress = new PictureBox(f);
    drawingProgress->setObjectName(QStringLiteral("drawingProgress"));
    drawingProgress->setBackColor(Qt::black);
    drawingProgress->setGeometry(2, top, 125, 9);
    pageInfoLabel = makeFittingLabel("pageInfoLabel", f, {2, top + 10, 125, 17});
    pageInfoLabel->setAlignment(Qt::AlignCenter);
    pageInfoLabel->setFont(small);
    previousPageButton = makeButton("previousPageButton", Face(Glyph::None, QStringLiteral("◀◀")), f,
                                    {8, top + 26, 41, 17});
    nextPageButton = makeButton("nextPageButton", Face(Glyph::None, QStringLiteral("▶▶")), f, {48, top + 26, 41, 17});
    stopDrawingButton = makeButton("stopDrawingButton", Face(Glyph::Stop, QString()), f, {88, top + 26, 33, 17});
    pageList = new QListWidget(f);
    pageList->setObjectName(QStringLiteral("pageList"));
    pageList->setGeometry(8, top + 42, 113, 40);
    pageList->setFont(small);
    closeButton = makeButton("closeButton", Face(Glyph::None, closeFace), f, {8, 448, 113, 25});

    // The connection dispatches virtually, so a click runs the derived panel's enter even though
    // it is still pure virtual here.
    connect(link_.entryButton, &QAbstractButton::clicked, this, &ModePanel::enter);
    connect(closeButton, &QAbstractButton::clicked, this, &ModePanel::leave);
    connect(previousPageButton, &QAbstractButton::clicked, this, &ModePanel::showPreviousPage);
    connect(nextPageButton, &QAbstractButton::clicked, this, &ModePanel::showNextPage);
    connect(stopDrawingButton, &QAbstractButton::clicked, this, &ModePanel::stopDrawing);
    connect(pageList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { showChosenPage(pageList->row(item)); });
    // Both panels hear the one timer; only the one whose mode is on blinks.
    connect(link_.blinkTimer, &QTimer::timeout, this, &ModePanel::blinkCaption);
    connectThumbnailClicks();
}

ModePanel::~ModePanel() = default;

QFont ModePanel::smallFont() const
{
    QFont small = link_.panelFrame->font();
    small.setPixelSize(11);
    return small;
}

QLabel* ModePanel::makeInstructions(const QString& text, QRect geometry)
{
    QLabel* label = makeLabel("instructionsLabel", text, link_.panelFrame, geometry);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(smallFont());
    return label;
}

FrameBox* ModePanel::makeGroup(const char* name, const QString& caption, QRect geometry)
{
    auto* group = new FrameBox(caption, link_.panelFrame);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(geometry);
    return group;
}

void ModePanel::connectThumbnailClicks()
{
    // A click is a press and a release of the left button on the same thumbnail; the release
    // that ends a double click (which opens the viewer) is no second click.
    for (int i = 0; i < 20; ++i) {
        PictureBox* cell = link_.thumbnailCells[std::size_t(i)];
        connect(cell, &PictureBox::mouseDown, this, [this, i](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
            // Only the left button records a press, so another button pressed meanwhile does not
            // disturb a click in progress.
            if (b == Qt::LeftButton)
                pressedSlot_ = i;
        });
        connect(cell, &PictureBox::dblClick, this, [this, i] { doubleClickedSlot_ = i; });
        connect(cell, &PictureBox::mouseUp, this,
                [this, i, cell](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint pos) {
                    if (b != Qt::LeftButton)
                        return;
                    const bool pressedHere = pressedSlot_ == i;
                    const bool endsDoubleClick = doubleClickedSlot_ == i;
                    // Both marks are cleared even when the click is then turned down, so an old
                    // press cannot pair with a later release.
                    pressedSlot_ = doubleClickedSlot_ = -1;
                    // Qt sends the release to the cell that took the press, even with the pointer
                    // outside it, hence the test of the position.
                    if (acceptsSlotClick() && pressedHere && !endsDoubleClick && cell->rect().contains(pos))
                        slotClicked(i);
                });
    }
}

void ModePanel::trimCurrentFolder()
{
    // One slash goes at most: "/a/" becomes "/a", while "/" has size 1 and stays.
    if (state_.currentFolder.size() > 1 && state_.currentFolder.endsWith(QLatin1Char('/')))
        state_.currentFolder.chop(1);
}

bool ModePanel::wizardHoldsOneOf(const QStringList& names, const QString& message, const QString& title)
{
    if (!link_.wizard || link_.wizard->count() == 0)
        return false;
    // The first file found ends the search, so the user sees one message however many names match.
    for (const QString& name : names) {
        if (link_.wizard->WizardHoldsFile(page::joinPath(state_.currentFolder, name))) {
            services_.dialogs->message(link_.window, platform::errorMessage(message, title));
            return true;
        }
    }
    return false;
}

void ModePanel::showPanel()
{
    link_.blinkTimer->start();
    // The left edge is asked for at each showing, since it depends on the page area's current
    // width; the height on the window stays as placed.
    link_.panelFrame->move(link_.panelLeft(), link_.panelFrame->y());
    link_.panelFrame->show();
    link_.panelFrame->raise();
}

void ModePanel::blinkCaption()
{
    if (!modeActive())
        return;
    bool& phase = *link_.captionBlinkPhase;
    // The phase is read before it is flipped: false shows the active caption and leaves true, so
    // the next tick shows the idle one.
    link_.window->setWindowTitle(phase ? idleCaption() : activeCaption());
    phase = !phase;
}

void ModePanel::hidePanel()
{
    link_.blinkTimer->stop();
    link_.panelFrame->hide();
    link_.showBrowseControls();
}

void ModePanel::restoreMainPage()
{
    // Blinking may have stopped on either of the mode's captions, so the main one is set outright.
    link_.window->setWindowTitle(link_.mainCaption());
    state_.currentPage = 1;
    link_.renderPage();
}

void ModePanel::setPagingAvailability()
{
    // On page 1 of 1 both buttons are off; on page 2 of 3 both are on.
    previousPageButton->setEnabled(currentPage() != 1);
    nextPageButton->setEnabled(currentPage() != currentPageCount());
}

void ModePanel::setControlsDuringDrawing(bool drawing)
{
    for (PictureBox* cell : link_.thumbnailCells)
        cell->setEnabled(!drawing);
    for (QWidget* w : controlsHeldWhileDrawing())
        w->setEnabled(!drawing);
    for (QWidget* w : std::initializer_list<QWidget*>{previousPageButton, nextPageButton, pageList})
        w->setEnabled(!drawing);
    stopDrawingButton->setEnabled(drawing);
}

bool ModePanel::drawPage(const std::function<PageToDraw()>& prepare)
{
    const browse::PageDrawing::Render render(*link_.drawing);
    OverridePointer busy(Qt::BusyCursor);
    // Input is held before prepare runs, so the controls disabled here stay still while the page's
    // contents are being worked out.
    setControlsDuringDrawing(true);
    link_.drawing->clearSlots();

    // prepare comes before the page count and folder are read below, so it may change either and
    // the list and title still agree with the page.
    const PageToDraw page = prepare();
    setPageList(page::pageListItems(currentPageCount()));
    pageInfoLabel->setText(page.pageInfo);
    link_.folderTitle->setText(platform::displayText(state_.currentFolder));

    browse::PageDrawing::Request request;
    request.folder = state_.currentFolder;
    request.names = page.names;
    // The mode's pages hold every file the file list shows: a JPEG (in any letter case) goes to
    // the plug-in first, BMP and GIF to the platform loader, any other file gets its icon.
    request.rule = browse::DecoderRule::ByExtensionWithIcon;
    request.placeholder = link_.errorPicture;
    request.documentIcon = page.documentIcon;
    const int lastSlot = page.lastSlot;
    // The callback and lastSlot are captured by value; the mode's own work on a slot runs first,
    // then the bar grows to that slot's end.
    request.slotDrawn = [this, lastSlot, slotDrawn = page.slotDrawn](int slot) {
        if (slotDrawn)
            slotDrawn(slot);
        fillProgressBar(drawingProgress, -5,
                        modepanel::renderProgressEnd(drawingProgress->image().width(), slot, lastSlot));
    };
    // A superseded drawing leaves the strip and controls alone, because they now follow the newer
    // one; any other end falls through and frees them.
    if (link_.drawing->drawSlots(render, request) == browse::PageDrawing::End::Superseded)
        return false;  // a newer render has finished the page

    busy.restore();
    drawingProgress->cls();
    setControlsDuringDrawing(false);
    // This must follow the release of the controls, which enables both paging buttons whatever the
    // page.
    setPagingAvailability();
    return true;
}

void ModePanel::setPageList(const QStringList& items)
{
    pageList->clear();
    pageList->addItems(items);
}

void ModePanel::showPreviousPage()
{
    previousPageButton->setEnabled(true);
    nextPageButton->setEnabled(true);
    // Clamped at the first page, so a call on page 1 draws page 1 again.
    turnToPage(std::max(currentPage() - 1, 1));
}

void ModePanel::showNextPage()
{
    turnToPage(std::min(currentPage() + 1, currentPageCount()));
}

void ModePanel::stopDrawing()
{
    link_.drawing->stop();
}

void ModePanel::showChosenPage(int row)
{
    // QListWidget::row gives -1 for an item it does not hold; valid rows count from 0 and pages
    // from 1.
    if (row < 0)
        return;
    turnToPage(row + 1);
}
