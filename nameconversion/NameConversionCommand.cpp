/*
 * Carries a conversion of names from the caption's link or the folder list's menu to the finished
 * renames and back. convert() counts, asks, prepares the plans again and hands them to execute();
 * after success lastDone_ holds the conversion for undoLastConversion(), and followNames() moves
 * the shown folder and current file to their new paths. folderOpening() has to run before a folder
 * is drawn: it takes up a stopped run through recover(), which can also fill lastDone_, and
 * refreshes the line. running_ keeps a second operation from starting during a run.
 */
#include "NameConversionCommand.h"

#include "ConversionTexts.h"
#include "rename/Journal.h"
#include "rename/Recovery.h"
#include "rename/RenameTexts.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/ShellTexts.h"
#include "resources/Controls.h"
#include "wizard/WizardList.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

#include <cerrno>

using platform::FsPath;

namespace {

// How many renamings and left-alone names the question lists by name.
constexpr int ListedNames = 200;
// The room between the caption's path and the line after it.
constexpr int LineGap = 16;

// Goes through the path's native bytes, so that a name that is not UTF-8 reaches
// textFromPathBytes() unaltered.
QString pathText(const FsPath& path)
{
    return platform::textFromPathBytes(QByteArray::fromStdString(path.native()));
}

// Used for the question's lists, where a name that cannot be read as UTF-8 shows its raw bytes: a
// byte 0x83 in such a name appears as \x83.
QString escaped(const FsPath& path)
{
    return QString::fromStdString(nameconv::escapedName(path.native()));
}

} // namespace

// The title, the list and the browsing control may be null and are then left out.
// link_.shownFolder is called unchecked when the convert link is activated, so it has to be set by
// then.
NameConversionCommand::NameConversionCommand(SharedState& state, const platform::Services& services,
                                             MainWindowLink link, QObject* parent)
    : QObject(parent), state_(state), services_(services), link_(std::move(link))
{
    captionLine = new QLabel(link_.pageArea);
    captionLine->setObjectName(QStringLiteral("foreignNamesLine"));
    // Rich text makes the anchors work as links, which is why updateLine() escapes every text it
    // puts in.
    captionLine->setTextFormat(Qt::RichText);
    captionLine->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    captionLine->setFocusPolicy(Qt::TabFocus);
    // The line can be moved left over the caption when room is short; a filled background keeps
    // the path from showing through it.
    captionLine->setAutoFillBackground(true);
    if (link_.folderTitle)
        captionLine->setFont(link_.folderTitle->font());
    captionLine->hide();
    // The link targets are the href values written by updateLine(), "undo" and "convert"; the two
    // places have to agree.
    connect(captionLine, &QLabel::linkActivated, this, [this](const QString& which) {
        if (which == QLatin1String("undo"))
            undoLastConversion();
        else
            convert(link_.shownFolder());
    });

    folderMenu = new QMenu(link_.window);
    folderMenu->setObjectName(QStringLiteral("folderMenu"));
    openFolderAction = folderMenu->addAction(conversiontexts::openFolderItem());
    folderMenu->addSeparator();
    convertAction = folderMenu->addAction(conversiontexts::convertItem());
    connect(openFolderAction, &QAction::triggered, this, [this] {
        // One menu serves all items of the list: showFolderMenu() stores the chosen folder in this
        // property before the menu opens, and both actions read it when triggered.
        const QString folder = folderMenu->property("folder").toString();
        if (!folder.isEmpty())
            link_.showFolder(folder);
    });
    connect(convertAction, &QAction::triggered, this, [this] {
        const QString folder = folderMenu->property("folder").toString();
        if (!folder.isEmpty())
            convert(folder);
    });
    if (link_.browsingControl)
        link_.browsingControl->installEventFilter(this);
    if (link_.folderTitle)
        link_.folderTitle->installEventFilter(this);
    if (link_.folderList) {
        // Mouse events arrive at the viewport and key events at the list itself, so both are
        // watched.
        link_.folderList->installEventFilter(this);
        link_.folderList->viewport()->installEventFilter(this);
    }
}

// An injected file system is only borrowed: it has to outlive its use here.
platform::FileSystem& NameConversionCommand::fs() const
{
    return fs_ ? *fs_ : platform::posixFileSystem();
}

bool NameConversionCommand::eventFilter(QObject* watched, QEvent* event)
{
    // The page's drawing sets the caption's path anew after the line is placed: it is fitted
    // before it is painted.
    if (watched == link_.folderTitle && event->type() == QEvent::Paint)
        fitTitle();
    // A mode can hide the control without the folder being drawn again, so the line is brought up
    // to date here too.
    if (watched == link_.browsingControl && (event->type() == QEvent::Hide || event->type() == QEvent::Show))
        updateLine();
    QListWidget* list = link_.folderList;
    if (!list || (watched != list && watched != list->viewport()))
        return QObject::eventFilter(watched, event);
    bool fromKeyboard = false;
    QPoint at;
    if (event->type() == QEvent::ContextMenu) {
        auto* e = static_cast<QContextMenuEvent*>(event);
        fromKeyboard = e->reason() == QContextMenuEvent::Keyboard;
        at = e->globalPos();
        // itemAt() expects viewport coordinates. The event is consumed even when no item lies
        // under the pointer.
        if (!fromKeyboard) {
            showFolderMenu(list->itemAt(list->viewport()->mapFromGlobal(at)), at);
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Shift; Ctrl+Shift+F10, for one, passes on to the list.
        fromKeyboard = e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier;
    }
    if (!fromKeyboard)
        return QObject::eventFilter(watched, event);
    // From the keyboard the menu acts on the current folder of the list, and opens beside it.
    QListWidgetItem* item = list->currentItem();
    // Without a current item the rectangle is invalid and the position falls back to the corner,
    // but showFolderMenu() then opens nothing, and the key is still consumed.
    const QRect r = item ? list->visualItemRect(item) : QRect();
    showFolderMenu(item, list->viewport()->mapToGlobal(r.isValid() ? r.center() : QPoint(0, 0)));
    return true;
}

void NameConversionCommand::showFolderMenu(QListWidgetItem* item, QPoint globalPos)
{
    if (!item || running_)
        return;
    const QString folder = item->data(Qt::UserRole).toString();
    if (folder.isEmpty())
        return;
    folderMenu->setProperty("folder", folder);
    // Outside browsing only the conversion is disabled; opening the folder stays possible.
    const bool browsing = !state_.renameModeActive && !state_.fileManagerModeActive;
    convertAction->setEnabled(browsing);
    folderMenu->popup(globalPos);
}

// An empty result means that nothing was refused, and summarize() relies on this. The folder is
// named only when it is not the root, since the user already knows the one they chose.
QString NameConversionCommand::refusalText(const nameconv::Refusal& refusal, const FsPath& root) const
{
    const seqrename::CheckResult& check = refusal.check;
    if (check.ok())
        return {};
    QString line = renametexts::refusalLine(check, platform::displayName(check.name), conversiontexts::unfinishedHere());
    if (refusal.folder != root)
        line = conversiontexts::inFolder(platform::displayPath(refusal.folder)) + line;
    return line;
}

// An entry counts as held when it is renamed itself or lies in a folder that is renamed, because
// its stored path would stop being valid in both cases.
bool NameConversionCommand::wizardHoldsPartOf(const nameconv::Conversion& conversion) const
{
    if (link_.wizard)
        for (const QString& entry : link_.wizard->entries())
            if (nameconv::touches(conversion, platform::toFsPath(entry)))
                return true;
    return false;
}

void NameConversionCommand::refuseForTheWizard()
{
    services_.dialogs->message(link_.window,
                               platform::errorMessage(renametexts::wizardHoldsFiles(), conversiontexts::cannotConvert()));
}

// Runs a full prepare() each time, which lists and checks but renames nothing. After a refusal the
// counts and the wizard's answer cover what was found up to that point.
ConversionSummary NameConversionCommand::summarize(const FsPath& root, bool subFolders, bool* wizardHolds)
{
    nameconv::Conversion c;
    const nameconv::Refusal refusal = nameconv::prepare(fs(), root, subFolders, c);
    const bool held = wizardHoldsPartOf(c);
    if (wizardHolds)
        *wizardHolds = held;
    ConversionSummary s;
    // The count is the full number, while the list stops at ListedNames: 250 renamings give a
    // count of 250 and 200 lines.
    s.count = int(c.renamings.size());
    for (const nameconv::Renaming& r : c.renamings) {
        if (s.renamings.size() >= ListedNames)
            break;
        s.renamings << escaped(r.oldPath) + QStringLiteral(" → ") + escaped(r.newPath);
    }
    s.undecodableCount = int(c.undecodable.size());
    for (const FsPath& p : c.undecodable) {
        if (s.undecodable.size() >= ListedNames)
            break;
        s.undecodable << escaped(p);
    }
    s.refusal = refusalText(refusal, root);
    // The wizard's in-use rule, as the question shows it with the sub-folders included.
    if (s.refusal.isEmpty() && held)
        s.refusal = renametexts::wizardHoldsFiles();
    return s;
}

void NameConversionCommand::convert(const QString& folder)
{
    if (running_ || state_.renameModeActive || state_.fileManagerModeActive || folder.isEmpty())
        return;
    const FsPath root = platform::toFsPath(folder);
    platform::Dialogs& dialogs = *services_.dialogs;
    bool heldAlone = false;
    bool heldWithSubFolders = false;
    // The sub-folders are walked only when the folder has no names of its own, because && stops
    // early. heldWithSubFolders therefore means something only when countAlone is 0, and the
    // choice between the two flags below depends on that.
    const int countAlone = summarize(root, false, &heldAlone).count;
    if (countAlone == 0 && summarize(root, true, &heldWithSubFolders).count == 0) {
        dialogs.message(link_.window, platform::errorMessage(conversiontexts::nothingToConvert(), conversiontexts::title()));
        return;
    }
    // A picture the wizard holds would lose its place there: refused before the question when
    // the folder's own names (or, with none of its own, its sub-folders') touch one.
    if (countAlone > 0 ? heldAlone : heldWithSubFolders) {
        refuseForTheWizard();
        return;
    }
    // The question can ask for a new summary for either setting of the sub-folder choice; no value
    // back means it was cancelled.
    const std::optional<bool> subFolders =
        ask(link_.window, [this, root](bool sub) { return summarize(root, sub); });
    if (!subFolders)
        return;

    // The plan once more, as the folders are now; nothing moves unless all of it passes.
    nameconv::Conversion conversion;
    const nameconv::Refusal refusal = nameconv::prepare(fs(), root, *subFolders, conversion);
    if (!refusal.ok()) {
        dialogs.message(link_.window, platform::errorMessage(conversiontexts::cannotConvert() + QLatin1Char('\n')
                                                                 + refusalText(refusal, root),
                                                             renametexts::errorTitle()));
        return;
    }
    // Reached, for example, when only sub-folders hold such names and the user leaves them out.
    if (conversion.empty())
        return;
    // Once more: the wizard list can have changed while the question was open.
    if (wizardHoldsPartOf(conversion)) {
        refuseForTheWizard();
        return;
    }
    // After a failure some names may differ from what the page shows, so it is drawn again.
    // execute() has already told the user.
    if (!execute(conversion.plans)) {
        link_.renderPage();
        return;
    }
    // Worked out before followNames() changes the shown folder. If /p is converted while its
    // sub-folder /p/X is shown and X becomes Y, the undo belongs to /p/Y.
    const FsPath shownAfter = nameconv::follow(conversion, platform::toFsPath(link_.shownFolder()));
    // Set before followNames(), whose redraw may come back through folderOpening() to
    // updateLine(), which asks undoOffered().
    lastDone_ = Done{conversion, shownAfter};
    if (converted)
        converted();
    followNames(conversion, false);
    updateLine();
}

// Leaving the folder only withdraws the offer; lastDone_ stays, so coming back offers the undo
// again unless it was cleared or replaced meanwhile.
bool NameConversionCommand::undoOffered() const
{
    return lastDone_ && link_.shownFolder && platform::toFsPath(link_.shownFolder()) == lastDone_->shownFolder;
}

void NameConversionCommand::forgetUndo()
{
    lastDone_.reset();
    updateLine();
}

void NameConversionCommand::undoLastConversion()
{
    if (!undoOffered() || running_ || state_.renameModeActive || state_.fileManagerModeActive)
        return;
    platform::Dialogs& dialogs = *services_.dialogs;
    // A reference into lastDone_, valid only until that is reset.
    const nameconv::Conversion& done = lastDone_->conversion;
    const platform::MessageRequest question{conversiontexts::undoQuestion(int(done.renamings.size())),
                                            conversiontexts::undoTitle(), platform::Buttons::OkCancel,
                                            platform::Icon::None, 0};
    if (dialogs.message(link_.window, question) != platform::Answer::Ok)
        return;
    std::vector<seqrename::Plan> undo;
    const nameconv::Refusal refusal = nameconv::prepareUndo(fs(), done.plans, undo);
    if (!refusal.ok()) {
        // A missing entry gets its own wording, that the name changed or disappeared since the
        // conversion; other refusals use the general text.
        const QString line = refusal.check.problem == seqrename::CheckProblem::Missing
            ? conversiontexts::undoChanged(platform::displayName(refusal.check.name))
            : refusalText(refusal, done.root);
        dialogs.message(link_.window, platform::errorMessage(renametexts::cannotUndo() + QLatin1Char('\n') + line,
                                                             renametexts::errorTitle()));
        return;
    }
    if (link_.wizard)
        for (const QString& entry : link_.wizard->entries()) {
            const FsPath p = platform::toFsPath(entry);
            // The wizard's entries carry the present names, so each is followed backwards; a path
            // that comes out different would be broken by the undo.
            if (nameconv::follow(done, p, true) != p) {
                dialogs.message(link_.window,
                                platform::errorMessage(renametexts::wizardHoldsFiles(), renametexts::cannotUndo()));
                return;
            }
        }
    if (!execute(undo)) {
        link_.renderPage();
        return;
    }
    // Copied because the reset destroys what done refers to, while followNames() still needs it.
    // The reset comes before the redraw so that the finished undo is not offered again.
    const nameconv::Conversion conversion = done;
    lastDone_.reset();
    followNames(conversion, true);
    updateLine();
}

bool NameConversionCommand::execute(const std::vector<seqrename::Plan>& plans)
{
    // While this is set, convert(), undoLastConversion(), showFolderMenu() and the recovery in
    // folderOpening() turn back at once.
    running_ = true;
    OverridePointer wait(Qt::WaitCursor);
    PaintWhileBusy paint;
    const nameconv::Outcome outcome = nameconv::runPlans(fs(), plans, [&](int, int) { paint(); });
    // The pointer and the flag are restored before the failure message opens, so the user does not
    // answer it under a wait cursor.
    wait.restore();
    running_ = false;
    if (outcome.done())
        return true;
    using Kind = nameconv::Outcome::Kind;
    QString text = conversiontexts::cannotConvert() + QLatin1Char('\n')
        + renametexts::failedAt(platform::displayName(outcome.path.filename()),
                                platform::shelltexts::reasonOf(outcome.error))
        + QLatin1Char('\n');
    if (outcome.kind == Kind::PutBack) {
        text += conversiontexts::namesKept();
    } else if (outcome.kind == Kind::Partly) {
        text += conversiontexts::partlyConverted();
    } else {
        text += conversiontexts::namesStranded();
        checkedFolder_.clear();  // the next drawing of the folder offers to finish or undo it
    }
    services_.dialogs->message(link_.window, platform::errorMessage(text, renametexts::errorTitle()));
    return false;
}

void NameConversionCommand::followNames(const nameconv::Conversion& conversion, bool backwards)
{
    const QString shown = link_.shownFolder();
    const FsPath shownPath = platform::toFsPath(shown);
    const FsPath shownAfter = nameconv::follow(conversion, shownPath, backwards);
    // The current file is updated before the page is opened or drawn again, so that the drawing
    // finds its new path.
    if (!state_.currentFilePath.isEmpty()) {
        const FsPath file = platform::toFsPath(state_.currentFilePath);
        const FsPath after = nameconv::follow(conversion, file, backwards);
        if (after != file) {
            // The name is replaced only if it was the old path's last part; a differing value is
            // left alone.
            if (state_.currentFileName == pathText(file.filename()))
                state_.currentFileName = pathText(after.filename());
            state_.currentFilePath = pathText(after);
        }
    }
    if (shownAfter != shownPath)
        link_.showFolder(pathText(shownAfter));
    else
        link_.renderPage();
}

// Only the last folder is remembered: redrawing it does not search for a journal again, but going
// to another folder and back does. It is noted before recover(), so a redraw during the recovery's
// questions does not start a second one.
void NameConversionCommand::folderOpening(const QString& folder)
{
    if (!running_ && folder != checkedFolder_) {
        checkedFolder_ = folder;
        recover(platform::toFsPath(folder));
    }
    updateLine();
}

void NameConversionCommand::recover(const FsPath& dir)
{
    seqrename::Plan found;
    seqrename::Stage stage {};
    if (seqrename::findUnfinished(fs(), dir, found, stage) != 0 || found.purpose != seqrename::Purpose::NameConversion)
        return;  // none, or the sequential rename's (it takes up its own and says when it cannot read one)
    const seqrename::RecoveryTexts texts{&conversiontexts::recoveryQuestion, conversiontexts::recoveryTitle(),
                                         &conversiontexts::undoRecoveryQuestion, conversiontexts::undoRecoveryTitle(),
                                         conversiontexts::cannotRecover()};
    const seqrename::RecoveryContext context{fs(), *services_.dialogs, link_.window, hourglassWhileBusy(running_)};
    // A finished conversion can be undone; a finished undo is not offered for undoing.
    if (seqrename::takeUpStoppedRun(context, found, stage, texts)) {
        // Rebuilds from the journal's plan what convert() would have kept, so the normal undo
        // works on it. The plan's names serve as paths relative to dir, and the undo covers this
        // folder's plan only.
        nameconv::Conversion c;
        c.root = dir;
        c.plans = {found};
        for (const seqrename::PlanEntry& e : found.entries)
            c.renamings.push_back({e.oldName, e.newName, e.folder});
        lastDone_ = Done{std::move(c), dir};
        if (converted)
            converted();
    }
}

void NameConversionCommand::updateLine()
{
    if (!captionLine || !link_.shownFolder)
        return;
    const QString shown = link_.shownFolder();
    // isVisibleTo() asks whether the control would show if the page area did, so the answer also
    // holds before the window appears.
    const bool browsing = !state_.renameModeActive && !state_.fileManagerModeActive
        && (!link_.browsingControl || link_.browsingControl->isVisibleTo(link_.pageArea));
    QString html;
    // The undo comes before the count, so names left unconverted are not mentioned while it is
    // offered, and the folder is not listed for them.
    if (browsing && undoOffered()) {
        html = conversiontexts::convertedLine(int(lastDone_->conversion.renamings.size())).toHtmlEscaped()
            + QStringLiteral("&nbsp;&nbsp;<a href=\"undo\">%1</a>").arg(conversiontexts::undoLink().toHtmlEscaped());
    } else if (browsing) {
        // A folder that cannot be listed gives -1 and, like a count of 0, no line.
        const int n = nameconv::countForeignNames(fs(), platform::toFsPath(shown));
        if (n > 0)
            html = conversiontexts::foreignNamesLine(n).toHtmlEscaped()
                + QStringLiteral("&nbsp;&nbsp;<a href=\"convert\">%1</a>").arg(conversiontexts::convertLink().toHtmlEscaped());
    }
    if (html.isEmpty()) {
        captionLine->hide();
        // With the line hidden, this gives the caption its whole path back.
        fitTitle();
        return;
    }
    captionLine->setText(html);
    captionLine->adjustSize();
    // After the folder's caption (the path as the page shows it), within the page's width.
    QLabel* title = link_.folderTitle;
    const int titleX = title ? title->x() : 0;
    int x = titleX + (title ? title->fontMetrics().horizontalAdvance(platform::displayText(shown)) : 0) + LineGap;
    const int right = link_.panelLeft ? link_.panelLeft() - 10 : link_.pageArea->width();
    if (x + captionLine->width() > right)
        x = std::max(titleX, right - captionLine->width());
    const int h = std::max(captionLine->height(), title ? title->height() : 0);
    captionLine->setGeometry(x, title ? title->y() : 0, captionLine->width(), h);
    captionLine->show();
    captionLine->raise();
    // Has to follow setGeometry() and show(), since it reads the line's position and whether it is
    // hidden.
    fitTitle();
}

void NameConversionCommand::fitTitle()
{
    QLabel* title = link_.folderTitle;
    if (!title || !captionLine || !link_.shownFolder)
        return;
    const QString path = platform::displayText(link_.shownFolder());
    const QString text = title->text();
    // Only the whole path or the text set here last time may be replaced.
    if (text != path && text != fittedTitle_)
        return;  // the caption shows something else: a page being drawn, another folder
    QString fitted = path;
    if (!captionLine->isHidden()) {
        const QFontMetrics fm = title->fontMetrics();
        const int room = captionLine->x() - LineGap - title->x();
        // Cutting on the left keeps the deepest folder readable. When not even the "…" fits, the
        // caption is left blank.
        if (fm.horizontalAdvance(path) > room)
            fitted = room >= fm.horizontalAdvance(QStringLiteral("…"))
                ? fm.elidedText(path, Qt::ElideLeft, room) : QString();
    }
    fittedTitle_ = fitted;
    // Setting the text asks for a repaint, and eventFilter() calls this on each paint; skipping an
    // equal text lets that come to rest.
    if (text != fitted)
        title->setText(fitted);
    title->setToolTip(fitted != path ? path : QString());
}
