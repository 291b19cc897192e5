/*
 * Runs the mode in which the user puts a folder's pictures in order and renames them to a numbered
 * series, and also undoes such a rename or takes up a stopped one. Clicks and buttons change
 * orderList_, and the Effect each change returns tells apply what to do to the page. runRename
 * makes names from that order, has buildPlan check them and hands the plan to execute, which
 * undoLastRename uses as well. running_ keeps runs from overlapping, lastDone_ holds the plan that
 * can be undone, and checkedFolder_ remembers the folder whose journal has been looked at.
 */
#include "RenamePanel.h"

#include "resources/Controls.h"

#include "Journal.h"
#include "Recovery.h"
#include "RenameTexts.h"
#include "Runner.h"
#include "browse/PageDrawing.h"
#include "browse/PageModel.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/Shell.h"
#include "platform/ShellTexts.h"
#include "resources/Faces.h"
#include "resources/FrameBox.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "wizard/WizardList.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>

#include <cerrno>

using faces::Face;
using faces::Glyph;
using seqrename::OrderList;

namespace {

const QColor PickedBack(255, 255, 0);
const QColor PlainBack(255, 255, 255);

// The faces of the reorder buttons: triangles pointing down or up, with a bar where the
// entry stops (the end or the start of the order).
enum class Arrows { Down, Up, DownToBar, BarToUp, DownAndUp };

QImage arrowFace(Arrows kind)
{
    QImage img(33, 13, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is painted on
    // it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0, 60, 160);
    // The base is one and a half times the height: with h = 9 around cx = 16.5, the middle of the
    // 33 pixels, it runs from 9.75 to 23.25. A downward triangle has its base at top, an upward
    // one at top + h.
    auto triangle = [&](qreal cx, qreal top, qreal h, bool down) {
        QPainterPath path;
        if (down) {
            path.moveTo(cx - h * 0.75, top);
            path.lineTo(cx + h * 0.75, top);
            path.lineTo(cx, top + h);
        } else {
            path.moveTo(cx - h * 0.75, top + h);
            path.lineTo(cx + h * 0.75, top + h);
            path.lineTo(cx, top);
        }
        path.closeSubpath();
        p.fillPath(path, ink);
    };
    switch (kind) {
    case Arrows::Down:
        triangle(16.5, 2, 9, true);
        break;
    case Arrows::Up:
        triangle(16.5, 2, 9, false);
        break;
    case Arrows::DownToBar:
        // The triangle is shortened to 7 to make room for the bar: it ends at 8 and the bar covers
        // 10 to 12. The upward face mirrors this, with the bar from 1 to 3 and the triangle from 5
        // to 12.
        triangle(16.5, 1, 7, true);
        p.fillRect(QRectF(9, 10, 15, 2), ink);
        break;
    case Arrows::BarToUp:
        p.fillRect(QRectF(9, 1, 15, 2), ink);
        triangle(16.5, 5, 7, false);
        break;
    case Arrows::DownAndUp:
        // The two overlap in width, from 15.25 to 17.75, but their facing sides slant in parallel
        // and stay 4.25 pixels apart in each row.
        triangle(11, 2, 9, true);
        triangle(22, 2, 9, false);
        break;
    }
    return img;
}

QString shown(const platform::FsPath& name)
{
    return platform::displayName(name);
}

} // namespace

RenamePanel::RenamePanel(SharedState& state, const platform::Services& services, MainWindowLink link, QObject* parent)
    : ModePanel(state, services, std::move(link), 102, renametexts::closeFace(), parent)
{
    createControls();
    connectControls();
}

// A file system set in fs_ takes the place of the real one for checks, runs and recovery alike,
// since all of them reach it through this method.
platform::FileSystem& RenamePanel::fs() const
{
    return fs_ ? *fs_ : platform::posixFileSystem();
}

void RenamePanel::createControls()
{
    FrameBox* f = link_.panelFrame;
    f->setCaption(renametexts::panelCaption());
    const QFont small = smallFont();

    instructionsLabel = makeInstructions(renametexts::instructions(), {8, 24, 113, 65});

    reorderFrame = makeGroup("reorderFrame", renametexts::reorderCaption(), {8, 192, 113, 89});
    // The button is made with an empty face first and gets its drawn picture afterwards, as the
    // arrows are images and not glyphs.
    auto reorder = [this](const char* name, Arrows kind, QRect r) {
        PictureButton* b = makeButton(name, Face(), reorderFrame, r);
        b->setFaceImage(arrowFace(kind));
        return b;
    };
    oneLaterButton = reorder("oneLaterButton", Arrows::Down, {16, 16, 41, 17});
    oneEarlierButton = reorder("oneEarlierButton", Arrows::Up, {56, 16, 41, 17});
    toEndButton = reorder("toEndButton", Arrows::DownToBar, {16, 40, 41, 17});
    toStartButton = reorder("toStartButton", Arrows::BarToUp, {56, 40, 41, 17});
    reverseButton = reorder("reverseButton", Arrows::DownAndUp, {16, 64, 41, 17});
    removeButton = makeButton("removeButton", Face(Glyph::None, renametexts::deleteFace(), QColor(170, 0, 0)), reorderFrame,
                           {56, 64, 41, 17});
    oneLaterButton->setToolTip(renametexts::moveLaterTip());
    oneEarlierButton->setToolTip(renametexts::moveEarlierTip());
    toEndButton->setToolTip(renametexts::moveLastTip());
    toStartButton->setToolTip(renametexts::moveFirstTip());
    reverseButton->setToolTip(renametexts::reverseTip());

    fileNameLabel = makeLabel("fileNameLabel", renametexts::fileNameLabel(), f, {8, 288, 113, 17});
    fileNameLabel->setFont(small);
    baseNameEdit = new QLineEdit(renametexts::defaultBaseName(), f);
    baseNameEdit->setObjectName(QStringLiteral("baseNameEdit"));
    baseNameEdit->setGeometry(8, 304, 81, 18);
    startNumberEdit = new QLineEdit(seqrename::startTextFor(4), f);
    startNumberEdit->setObjectName(QStringLiteral("startNumberEdit"));
    startNumberEdit->setGeometry(88, 304, 33, 18);
    for (QLineEdit* t : {baseNameEdit, startNumberEdit}) {
        t->setFont(small);
        t->setTextMargins(0, 0, 0, 0);
    }
    sequenceLabel = makeLabel("sequenceLabel", renametexts::sequenceLabel(), f, {8, 326, 113, 17});
    sequenceLabel->setFont(small);

    digitsFrame = makeGroup("digitsFrame", renametexts::digitsCaption(), {8, 344, 113, 32});
    const char* digitCaptions[3] = {"2", "3", "4"};
    // Option i stands for i + 2 digits; digits and chooseDigits both count on this order.
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(digitCaptions[i]), digitsFrame);
        o->setObjectName(QStringLiteral("digitOptions(%1)").arg(i));
        o->setGeometry(8 + 32 * i, 12, 33, 17);
        o->setFont(small);
        digitOptions[std::size_t(i)] = o;
    }
    digitOptions[2]->setChecked(true);
    lowerCaseExtensionCheck = new QCheckBox(renametexts::lowerCaseExtension(), f);
    lowerCaseExtensionCheck->setObjectName(QStringLiteral("lowerCaseExtensionCheck"));
    lowerCaseExtensionCheck->setGeometry(8, 384, 113, 17);
    lowerCaseExtensionCheck->setFont(small);
    lowerCaseExtensionCheck->setChecked(true);
    renameProgress = new PictureBox(f);
    renameProgress->setObjectName(QStringLiteral("renameProgress"));
    renameProgress->setBackColor(Qt::black);
    renameProgress->setGeometry(8, 408, 113, 9);
    runRenameButton = makeButton("runRenameButton", Face(Glyph::None, renametexts::renameFace()), f, {8, 424, 113, 18});

    // Its parent is the page area and not the panel, so it can be seen while the panel is hidden.
    // The position given here is provisional; updateUndoButton moves it each time it is to be
    // shown.
    undoButton = makeButton("undoButton", Face(Glyph::ReturnArrow, renametexts::undoButton()), link_.pageArea,
                            {0, 0, 96, 17});
    undoButton->setToolTip(renametexts::undoTitle());
    undoButton->hide();
}

void RenamePanel::connectControls()
{
    connectClicks<RenamePanel>(this, {
        {oneLaterButton, &RenamePanel::moveOneLater},
        {oneEarlierButton, &RenamePanel::moveOneEarlier},
        {toEndButton, &RenamePanel::moveToEnd},
        {toStartButton, &RenamePanel::moveToStart},
        {reverseButton, &RenamePanel::reverseOrder},
        {removeButton, &RenamePanel::removePicked},
        {runRenameButton, &RenamePanel::runRename},
        {undoButton, &RenamePanel::undoLastRename},
    });
    // clicked comes from the user alone and not from setChecked, so code that selects an option
    // has to call chooseDigits itself, as enter does.
    for (int i = 0; i < 3; ++i)
        connect(digitOptions[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { chooseDigits(i); });
    auto* undoKey = new QShortcut(QKeySequence::Undo, link_.window);
    // One undo key serves the whole window. With the rename's button hidden the key goes to
    // otherUndo, if one is set. A button that is merely disabled still counts as visible, which is
    // why undoLastRename tests running_ again.
    connect(undoKey, &QShortcut::activated, this, [this] {
        if (undoButton->isVisible())
            undoLastRename();
        else if (otherUndo)
            otherUndo();
    });
    // The undo command belongs to the browsing side: it goes with the side column's buttons
    // when a mode hides them.
    link_.entryButton->installEventFilter(this);
}

bool RenamePanel::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed and still goes on to the base class, so the entry button shows
    // and hides as usual.
    if (watched == link_.entryButton && (event->type() == QEvent::Hide || event->type() == QEvent::Show))
        updateUndoButton();
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Entering and leaving the mode

void RenamePanel::enter()
{
    FileList& folderFiles = *link_.fileList;
    folderFiles.refresh();
    trimCurrentFolder();
    // This return and the next come before any state is changed, so a refused start leaves the
    // browsing page as it was.
    if (folderFiles.listCount() == 0)
        return;
    if (wizardHoldsOneOf(folderFiles.names(), renametexts::wizardHoldsFiles(), renametexts::cannotStartTitle()))
        return;
    // The flag is set before the browse controls are hidden, because updateUndoButton reads it and
    // the event filter can call that during the hiding.
    state_.renameModeActive = true;
    link_.hideBrowseControls();
    showPanel();
    renameProgress->cls();

    digitOptions[2]->setChecked(true);
    // Needed besides setChecked, which does not emit clicked: it brings the start number and the
    // limit in line with four digits.
    chooseDigits(2);
    startNumberEdit->setText(seqrename::startTextFor(4));
    renameNumberLimit = seqrename::numberLimitFor(4);
    lowerCaseExtensionCheck->setChecked(true);
    // The order begins as the folder's own order, on the page the user was looking at, which is
    // why the thumbnails need no new drawing.
    orderList_.reset(folderFiles.names(), state_.currentPage);
    for (int i = 0; i < 20; ++i)
        link_.drawing->setCaptionBackground(i, PlainBack);
    pageInfoLabel->setText(orderList_.pageInfo());
    setPagingAvailability();
    stopDrawingButton->setEnabled(false);
    // The thumbnails on the page stay as the main renderer drew them: the order starts there.
}

void RenamePanel::leave()
{
    hidePanel();
    // Cleared before the main page comes back, so that an update of the undo button on the way
    // already finds the mode ended.
    state_.renameModeActive = false;
    restoreMainPage();
}

// ---------------------------------------------------------------------------------------
// The mode's page

QString RenamePanel::activeCaption() const
{
    return renametexts::activeCaption();
}

QString RenamePanel::idleCaption() const
{
    return renametexts::idleCaption();
}

std::vector<QWidget*> RenamePanel::controlsHeldWhileDrawing() const
{
    return {runRenameButton, oneLaterButton, oneEarlierButton, reverseButton, toEndButton, toStartButton,
            removeButton, closeButton, digitsFrame, lowerCaseExtensionCheck, baseNameEdit, startNumberEdit};
}

void RenamePanel::renderRenamePage()
{
    drawPage([this] {
        orderList_.setPage(orderList_.page());
        PageToDraw toDraw;
        toDraw.names = orderList_.pageNames();
        toDraw.lastSlot = orderList_.lastSlot();
        toDraw.pageInfo = orderList_.pageInfo();
        // Pages count from 1 and the order from 0: with 20 slots to a page, page 3 begins at entry
        // 40, and its slot 5 shows entry 45.
        const int first = (orderList_.page() - 1) * OrderList::SlotsPerPage;
        // first is captured by value because the callback is returned with the page and is called
        // after this local has gone.
        toDraw.slotDrawn = [this, first](int slot) {
            if (first + slot == orderList_.picked())
                link_.drawing->setCaptionBackground(slot, PickedBack);
        };
        return toDraw;
    });
}

void RenamePanel::turnToPage(int number)
{
    orderList_.setPage(number);
    renderRenamePage();
}

// ---------------------------------------------------------------------------------------
// The order list

void RenamePanel::markPicked()
{
    // A marked slot outside 0 to 19 matches no caption, so the loop then clears every mark.
    const int marked = orderList_.markedSlot();
    for (int i = 0; i < 20; ++i)
        link_.drawing->setCaptionBackground(i, i == marked ? PickedBack : PlainBack);
}

// Exchanges all that the page holds for two slots, picture, caption, name and size, so a move
// within the page needs no file to be read again. All four have to go together: clickSlot, for
// one, reads pageFileNames to tell whether a slot is filled. Both indexes must be valid slots.
void RenamePanel::exchangeSlots(int a, int b)
{
    PictureBox* pa = link_.thumbnailCells[std::size_t(a)];
    PictureBox* pb = link_.thumbnailCells[std::size_t(b)];
    std::swap(pa->image(), pb->image());
    pa->refresh();
    pb->refresh();
    QLabel* la = link_.thumbnailCaptions[std::size_t(a)];
    QLabel* lb = link_.thumbnailCaptions[std::size_t(b)];
    const QString caption = la->text();
    la->setText(lb->text());
    lb->setText(caption);
    std::swap(state_.pageFileNames[std::size_t(a)], state_.pageFileNames[std::size_t(b)]);
    std::swap(state_.pageFileSizes[std::size_t(a)], state_.pageFileSizes[std::size_t(b)]);
}

// Carries out what a change of the order asks of the page, in a fixed sequence: draw, mark,
// exchange. A redraw always brings a new marking with it, and an effect that asks for nothing
// leaves the page alone.
void RenamePanel::apply(const OrderList::Effect& effect)
{
    if (effect.redraw)
        renderRenamePage();
    if (effect.remark || effect.redraw)
        markPicked();
    // The captions keep their colours: the moved entry keeps its mark in its new slot.
    if (effect.exchanges())
        exchangeSlots(effect.exchangeA, effect.exchangeB);
}

void RenamePanel::clickSlot(int index)
{
    // The range is tested before the index reaches the array. Slots without a name, as after the
    // last entry of a part-filled page, do not react.
    if (index < 0 || index >= 20 || state_.pageFileNames[std::size_t(index)].isEmpty())
        return;
    apply(orderList_.clickSlot(index));
}

void RenamePanel::moveOneLater() { apply(orderList_.oneLater()); }
void RenamePanel::moveOneEarlier() { apply(orderList_.oneEarlier()); }
void RenamePanel::moveToEnd() { apply(orderList_.toEnd()); }
void RenamePanel::moveToStart() { apply(orderList_.toStart()); }
void RenamePanel::reverseOrder() { apply(orderList_.reverse()); }

void RenamePanel::removePicked()
{
    const QString name = orderList_.pickedName();
    if (name.isEmpty())
        return;
    // The length test keeps the root folder "/" whole, while "/photos/" becomes "/photos".
    if (state_.currentFolder.size() > 1 && state_.currentFolder.endsWith(QLatin1Char('/')))
        state_.currentFolder.chop(1);
    FileList& folderFiles = *link_.fileList;
    // The two counts tell whether the file has gone: 12 before and 12 after leaves the order
    // alone, 12 and then 11 takes the entry out of it. The list must therefore be refreshed
    // between them.
    const int before = folderFiles.listCount();
    // To the trash; the shell asks its own question.
    platform::FileOperation op;
    op.owner = link_.window;
    op.function = platform::FO_DELETE;
    op.from = platform::toFsPath(page::joinPath(state_.currentFolder, name));
    op.flags = platform::FOF_ALLOWUNDO;
    services_.shell->fileOperation(op);
    folderFiles.refresh();
    if (folderFiles.listCount() == before)
        return;  // declined or failed: the order stays as it was
    apply(orderList_.removePicked());
}

void RenamePanel::chooseDigits(int index)
{
    // Options 0, 1 and 2 mean 2, 3 and 4 digits. A start number the user has typed is replaced,
    // since its text and the limit both depend on the number of digits.
    const int d = index + 2;
    startNumberEdit->setText(seqrename::startTextFor(d));
    renameNumberLimit = seqrename::numberLimitFor(d);
}

int RenamePanel::digits() const
{
    for (int i = 0; i < 3; ++i)
        if (digitOptions[std::size_t(i)]->isChecked())
            return i + 2;
    // Reached only with no option checked; it gives the same four digits that the mode starts
    // with.
    return 4;
}

// ---------------------------------------------------------------------------------------
// Running the rename

QString RenamePanel::refusalLine(const seqrename::CheckResult& check) const
{
    // Used for renames and undos alike, so a failed check reads the same in both; undoLastRename
    // words a missing file differently before it gets here.
    return renametexts::refusalLine(check, shown(check.name), renametexts::unfinishedHere());
}

void RenamePanel::runRename()
{
    if (running_)
        return;
    seqrename::NamingSettings settings;
    settings.baseName = baseNameEdit->text();
    settings.startText = startNumberEdit->text();
    settings.digits = digits();
    settings.lowerCaseExtension = lowerCaseExtensionCheck->isChecked();
    // The limit comes from the last chooseDigits or enter and not from the field, so it has to be
    // kept in step with the checked option.
    settings.numberLimit = renameNumberLimit;
    if (state_.currentFolder.size() > 1 && state_.currentFolder.endsWith(QLatin1Char('/')))
        state_.currentFolder.chop(1);
    const seqrename::Naming naming = seqrename::nameEntries(orderList_.entries(), settings);
    using seqrename::NamingRefusal;
    // Each refusal returns with the mode still active and the order untouched, so the user can
    // correct the settings and try again.
    switch (naming.refusal) {
    case NamingRefusal::None:
        break;
    case NamingRefusal::OverLimit:
        services_.dialogs->message(link_.window,
                                   platform::errorMessage(renametexts::overLimit(), renametexts::errorTitle()));
        return;
    case NamingRefusal::Overflow:
        services_.dialogs->message(link_.window,
                                   platform::errorMessage(renametexts::cannotRename(), renametexts::errorTitle()));
        return;
    case NamingRefusal::UnsafeName:
        services_.dialogs->message(
            link_.window, platform::errorMessage(renametexts::cannotRename() + QLatin1Char('\n')
                                                     + renametexts::separatorInBaseName(),
                                                 renametexts::errorTitle()));
        return;
    }
    // An empty order, for instance after its last entry was removed, ends here without a question.
    if (naming.newNames.isEmpty())
        return;
    platform::MessageRequest question{renametexts::confirmQuestion(naming.exampleName), renametexts::confirmTitle(),
                                      platform::Buttons::OkCancel, platform::Icon::None, 0};
    if (services_.dialogs->message(link_.window, question) != platform::Answer::Ok)
        return;

    // The whole plan first, checked against the folder; nothing moves before it passes.
    std::vector<platform::FsPath> oldNames, newNames;
    // buildPlan pairs the two lists by index, so both must follow the order list: the third entry
    // gets the third new name.
    for (const QString& n : orderList_.entries())
        oldNames.push_back(platform::toFsPath(n));
    for (const QString& n : naming.newNames)
        newNames.push_back(platform::toFsPath(n));
    seqrename::Plan plan;
    const seqrename::CheckResult check =
        seqrename::buildPlan(fs(), platform::toFsPath(state_.currentFolder), oldNames, newNames, plan);
    if (!check.ok()) {
        // The plan was refused because of a journal in the folder. Forgetting the checked folder
        // makes folderOpening look there again, although the folder is the same.
        if (check.name == seqrename::journalName())
            checkedFolder_.clear();  // leaving the mode offers to finish the other rename
        services_.dialogs->message(link_.window,
                                   platform::errorMessage(renametexts::cannotRename() + QLatin1Char('\n')
                                                              + refusalLine(check),
                                                          renametexts::errorTitle()));
        return;
    }
    // lastDone_ has to be set before leaveAfterRun, which decides from it whether the undo button
    // appears. After a failed run it keeps its earlier value, and the mode is left all the same.
    if (execute(plan, renameProgress)) {
        lastDone_ = plan;
        if (undoOffered)
            undoOffered();
    }
    leaveAfterRun();
}

// Runs a checked plan with the controls locked and returns whether it was completed. Failures are
// told here, so callers only choose what to do with lastDone_. strip may be null, as for an undo,
// and then no progress is drawn.
bool RenamePanel::execute(const seqrename::Plan& plan, PictureBox* strip)
{
    running_ = true;
    OverridePointer wait(Qt::WaitCursor);
    link_.panelFrame->setEnabled(false);
    // The undo button and the thumbnails lie outside the panel frame, so disabling the frame does
    // not reach them.
    undoButton->setEnabled(false);
    for (PictureBox* cell : link_.thumbnailCells)
        cell->setEnabled(false);

    seqrename::Runner runner(fs());
    PaintWhileBusy paint;
    // Matches the offset of 5 below: at 0 done x is -5, which is not greater, so nothing is drawn
    // until there is progress.
    int drawnTo = -5;
    // Capturing by reference works because the runner calls this only during run, while strip,
    // drawnTo and paint are still alive.
    runner.progress = [&](int done, int total) {
        if (strip && total > 0) {
            // The strip fills over both phases: the left half while the files get their
            // temporary names, the right half while they get their new ones.
            const int x = int(qint64(strip->image().width()) * done / total) - 5;
            if (x > drawnTo) {
                fillProgressBar(strip, drawnTo, x);
                drawnTo = x;
            }
        }
        paint();  // the window stays painted and its caption blinks
    };
    const seqrename::RunResult result = runner.run(plan);
    // The pointer, the controls and running_ are all put back before a failure is told, since the
    // message waits for the user and would otherwise stand over a locked window with an hourglass.
    wait.restore();
    link_.panelFrame->setEnabled(true);
    undoButton->setEnabled(true);
    for (PictureBox* cell : link_.thumbnailCells)
        cell->setEnabled(true);
    running_ = false;
    if (result.done())
        return true;

    using Kind = seqrename::RunResult::Kind;
    QString text = renametexts::cannotRename() + QLatin1Char('\n')
        + renametexts::failedAt(shown(result.name), platform::shelltexts::reasonOf(result.error)) + QLatin1Char('\n');
    // Stranded is the one failure that needs a later step. The other kinds need no recovery, so
    // checkedFolder_ is left as it is.
    if (result.kind == Kind::Stranded) {
        text += renametexts::namesStranded();
        checkedFolder_.clear();  // the next drawing of the folder offers to finish or undo it
    } else {
        text += renametexts::namesKept();
    }
    services_.dialogs->message(link_.window, platform::errorMessage(text, renametexts::errorTitle()));
    return false;
}

// Follows every executed rename, completed or not, since names may have changed either way. The
// folder is drawn anew from page 1, and the flag is cleared first because updateUndoButton reads
// it.
void RenamePanel::leaveAfterRun()
{
    state_.renameModeActive = false;
    hidePanel();
    state_.currentPage = 1;
    link_.renderPage();
    updateUndoButton();
}

// ---------------------------------------------------------------------------------------
// Undo and recovery

void RenamePanel::updateUndoButton()
{
    // Shows the button only in the folder that the last rename was made in. lastDone_ is tested
    // first because the final comparison reads through it. isVisibleTo asks about the entry button
    // relative to the page area, so it also holds while the window itself is not on screen.
    const bool show = lastDone_ && !state_.renameModeActive && !state_.fileManagerModeActive
        && link_.entryButton->isVisibleTo(link_.pageArea)
        && platform::toFsPath(link_.fileList->path()) == lastDone_->folder;
    // With the panel at 600 and a button 96 wide the left edge is 600 - 96 - 10 = 494, which
    // leaves a gap of 10 pixels.
    if (show) {
        // At the right end of the folder title's row, left of the side column.
        undoButton->move(link_.panelLeft() - undoButton->width() - 10, 0);
        // Brings it in front of the page area's other children, which could otherwise cover it.
        undoButton->raise();
    }
    undoButton->setVisible(show);
}

void RenamePanel::undoLastRename()
{
    // Repeats the conditions of the button because this can be called in other ways than by a
    // click, and lastDone_ is read right below.
    if (!lastDone_ || running_ || state_.renameModeActive || state_.fileManagerModeActive)
        return;
    platform::MessageRequest question{renametexts::undoQuestion(int(lastDone_->entries.size())),
                                      renametexts::undoTitle(), platform::Buttons::OkCancel, platform::Icon::None, 0};
    if (services_.dialogs->message(link_.window, question) != platform::Answer::Ok)
        return;
    seqrename::Plan undo;
    const seqrename::CheckResult check = seqrename::buildUndoPlan(fs(), *lastDone_, undo);
    if (!check.ok()) {
        // Missing covers a renamed file that has gone or changed its size since, so the user is
        // told that this file changed.
        const QString line = check.problem == seqrename::CheckProblem::Missing
            ? renametexts::undoChanged(shown(check.name))
            : refusalLine(check);
        services_.dialogs->message(link_.window, platform::errorMessage(renametexts::cannotUndo() + QLatin1Char('\n') + line,
                                                                        renametexts::errorTitle()));
        return;
    }
    // The plan is dropped only after a complete undo; a refused or failed one leaves it in place
    // for another try. No strip is passed, as the panel is not in use outside the mode.
    if (execute(undo, nullptr))
        lastDone_.reset();
    link_.renderPage();
    updateUndoButton();
}

void RenamePanel::folderOpening(const QString& folder)
{
    // While a run is on, a journal in the folder could be that run's own and must not be taken for
    // a stopped one. A folder already looked at is not asked about again until checkedFolder_ is
    // cleared or another folder has been opened.
    if (running_ || folder == checkedFolder_) {
        updateUndoButton();
        return;
    }
    // Set before any message appears, so drawing the same folder again while a question is open
    // does not raise a second one. Answering with Cancel also leaves it set, which keeps the
    // question from returning at each redraw.
    checkedFolder_ = folder;
    updateUndoButton();
    const platform::FsPath dir = platform::toFsPath(folder);
    seqrename::Plan found;
    seqrename::Stage stage {};
    const int e = seqrename::findUnfinished(fs(), dir, found, stage);
    // No journal, or no such folder, is the ordinary case and stays silent; other errors mean that
    // something is there but cannot be read.
    if (e == ENOENT || e == ENOTDIR)
        return;
    if (e != 0) {
        services_.dialogs->message(link_.window, platform::errorMessage(renametexts::unreadableJournal(),
                                                                        renametexts::recoveryTitle()));
        return;
    }
    // A stopped name conversion is taken up by that command, with its own question.
    if (found.purpose != seqrename::Purpose::SequentialRename)
        return;
    seqrename::RecoveryTexts texts{&renametexts::recoveryQuestion, renametexts::recoveryTitle(),
                                   &renametexts::undoRecoveryQuestion, renametexts::undoRecoveryTitle(),
                                   renametexts::cannotRecover()};
    const seqrename::RecoveryContext context{fs(), *services_.dialogs, link_.window, hourglassWhileBusy(running_)};
    // A finished rename can be undone; a finished undo is not offered for undoing.
    if (seqrename::takeUpStoppedRun(context, found, stage, texts)) {
        // From here on the stopped run is treated like one made in this session: undoLastRename
        // builds its undo from the plan found in the journal.
        lastDone_ = found;
        if (undoOffered)
            undoOffered();
    }
    updateUndoButton();
}

void RenamePanel::forgetUndo()
{
    // Only the plan is given up; the files keep the names they have. The button has to be updated
    // at once, as it is shown on the strength of this plan.
    lastDone_.reset();
    updateUndoButton();
}
