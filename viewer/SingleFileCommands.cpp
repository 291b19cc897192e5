/*
 * Carries out the menu commands on one picture, for the main window or the viewer. Each command
 * first calls targetPath(), then turns to the shell, the wizard or the launcher. Save, rename and
 * move share saveDialogCommand(), which runs the dialog, the extension rule and the shell
 * operation in turn. A command that may have changed the shown folder ends in closeAndRedraw(),
 * and nothing of this object may be used after that. The context only points to the state, folder,
 * name and lists, so these must outlive it.
 */
#include "SingleFileCommands.h"

#include "ViewerTexts.h"
#include "state/SharedState.h"
#include "browse/FileList.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/ProgramLauncher.h"
#include "platform/Shell.h"
#include "platform/ShellTexts.h"
#include "wizard/WizardList.h"

#include <QDir>

namespace {

// Hide read-only, the folder must exist, the name may be new.
constexpr unsigned SaveDialogFlags =
    platform::OFN_HIDEREADONLY | platform::OFN_PATHMUSTEXIST | platform::OFN_FILEMUSTEXIST;

} // namespace

SingleFileCommands::SingleFileCommands(Context context) : context_(std::move(context)) {}

// closeViewer stays empty, so openInPaint() closes nothing here. folder and fileName point at the
// shared state's own strings, so a later selection is picked up without a new context.
SingleFileCommands::Context SingleFileCommands::mainWindowContext(QWidget* mainWindow, SharedState& state,
                                                                  const platform::Services& services,
                                                                  WizardList& wizard, FileList& fileList,
                                                                  std::function<void()> renderPage)
{
    Context c;
    c.window = Window::Main;
    c.ownerWindow = mainWindow;
    c.mainWindow = mainWindow;
    c.state = &state;
    c.services = services;
    c.wizard = &wizard;
    c.fileList = &fileList;
    c.renderPage = std::move(renderPage);
    c.folder = &state.currentFolder;
    c.fileName = &state.currentFileName;
    return c;
}

// IMG.JPG and img.jpg are the same file to the main window and two different ones to the viewer.
Qt::CaseSensitivity SingleFileCommands::comparison() const
{
    return inViewer() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// Runs before any check or dialog, so currentFilePath names this picture even when the command is
// then cancelled or refused.
QString SingleFileCommands::targetPath()
{
    const QString path = viewer::fullPath(*context_.folder, *context_.fileName);
    context_.state->currentFilePath = path;
    return path;
}

void SingleFileCommands::closeAndRedraw()
{
    // Closing the viewer destroys the window that owns these commands once control returns
    // to the event loop, so nothing of this object is used after the redraw.
    const std::function<void()> render = context_.renderPage;
    if (inViewer() && context_.closeViewer)
        context_.closeViewer();
    if (render)
        render();
}

void SingleFileCommands::saveCopy()
{
    saveDialogCommand(Family::Save);
}

void SingleFileCommands::rename()
{
    saveDialogCommand(Family::Rename);
}

void SingleFileCommands::move()
{
    saveDialogCommand(Family::Move);
}

void SingleFileCommands::saveDialogCommand(Family family)
{
    namespace t = viewer::texts;
    const QString target = targetPath();
    const QString& name = *context_.fileName;

    platform::SaveRequest request;
    request.owner = context_.ownerWindow;
    request.filterName = t::saveFilterName();
    request.filterPatterns = t::saveFilterPatterns();
    request.title = family == Family::Save ? t::saveTitle(name) : family == Family::Rename ? t::renameTitle(name)
                                                                                     : t::moveTitle(name);
    request.initialFolder = inViewer() && family == Family::Save ? target : *context_.folder;
    request.initialPath = target;
    request.flags = SaveDialogFlags;
    const platform::SaveResult answer = context_.services.fileDialogs->save(request);
    // After a cancel, FileOp and FileOpResult still hold what the previous command left.
    if (!answer.accepted)
        return;

    const viewer::ChosenName chosen =
        viewer::applyExtensionRule(name, {answer.path, answer.fileTitle}, comparison());

    // Starts from a blank record so that no field of the previous command carries over.
    FileOp = platform::FileOperation{};
    FileOp.owner = inViewer() && family == Family::Save ? context_.mainWindow : context_.ownerWindow;
    FileOp.function = family == Family::Save ? platform::FO_COPY
        : family == Family::Rename           ? platform::FO_RENAME
                                             : platform::FO_MOVE;
    FileOp.from = platform::toFsPath(target);
    FileOp.to = platform::toFsPath(chosen.path);
    FileOp.flags = 0;
    FileOpResult = context_.services.shell->fileOperation(FileOp);

    // A copy changes the page only if it landed in the picture's own folder: saving from folder a
    // into folder b ends here, with the viewer still open. Rename and move go on to the redraw
    // without consulting FileOpResult.
    if (family == Family::Save && !viewer::sameFolder(target, name, chosen, comparison()))
        return;
    closeAndRedraw();
}

void SingleFileCommands::remove()
{
    namespace t = viewer::texts;
    const QString target = targetPath();
    // Checked before the shell is asked, because a delete would leave the wizard's list naming a
    // file that is gone.
    if (context_.wizard->WizardHoldsFile(target, comparison())) {
        context_.services.dialogs->message(context_.ownerWindow,
                                           platform::errorMessage(t::deleteRefusedText(), t::deleteRefusedTitle()));
        return;
    }

    FileOp = platform::FileOperation{};
    FileOp.owner = context_.ownerWindow;
    FileOp.function = platform::FO_DELETE;
    FileOp.from = platform::toFsPath(target);
    // On Windows this flag sends the file to the Recycle Bin where possible.
    FileOp.flags = platform::FOF_ALLOWUNDO;
    FileOpResult = context_.services.shell->fileOperation(FileOp);

    // Whether the file went is seen from the main window's file list.
    FileList& list = *context_.fileList;
    // Must be read before the refresh. With 12 entries before and 11 after, the file went and the
    // follow-up runs; with 12 both times, as when the user declines the delete, the viewer stays
    // open.
    const int before = list.listCount();
    const QString folder = context_.state->currentFolder;
    QDir::setCurrent(folder);
    list.setPath(folder);
    list.refresh();
    if (list.listCount() != before)
        closeAndRedraw();
}

void SingleFileCommands::properties()
{
    const QString target = targetPath();
    const long shown = context_.services.shell->showFileProperties(context_.ownerWindow, platform::toFsPath(target));
    // Follows the ShellExecute convention: 33 and above is success, 32 and below is failure.
    if (shown <= 32)
        context_.services.dialogs->message(
            context_.ownerWindow,
            platform::MessageRequest{viewer::texts::propertiesFailedText(), viewer::texts::applicationTitle(),
                                     platform::Buttons::Ok, platform::Icon::None, 0});
}

void SingleFileCommands::sendToWizard()
{
    namespace t = viewer::texts;
    const QString target = targetPath();
    if (context_.wizard->isFull()) {
        context_.services.dialogs->message(context_.ownerWindow,
                                           platform::errorMessage(t::wizardFullText(), t::wizardFullTitle()));
        return;
    }
    context_.wizard->append(target);
}

void SingleFileCommands::openInPaint()
{
    const QString target = targetPath();
    // Taken out of the context before the viewer closes, so nothing of this object is needed
    // afterwards. The failure message belongs to the main window because the viewer is closed by
    // then.
    platform::ProgramLauncher* launcher = context_.services.launcher;
    platform::Dialogs* dialogs = context_.services.dialogs;
    QWidget* mainWindow = context_.mainWindow;
    if (context_.closeViewer)
        context_.closeViewer();
    if (!launcher->openInPaint(platform::toFsPath(target)))
        dialogs->message(mainWindow, platform::errorMessage(platform::shelltexts::paintNotStartedText(),
                                                            platform::shelltexts::paintNotStartedTitle()));
}
