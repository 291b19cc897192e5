/*
 * Carries out the folder commands as dialogues with the user: each trims the current folder first,
 * and delete, move and rename then have to pass mayChange before anything is altered. Creating a
 * folder calls makeDir directly; the other commands go to the shell's file operation through
 * runShell, which keeps the request and the answer in FileOp and FileOpResult. Delete and move end
 * in stepUp, rename points the window at the new name, and copy leaves the view alone. All of them
 * work on currentFolder in the SharedState and write it back.
 */
#include "FolderCommands.h"

#include "FolderRules.h"
#include "state/FolderPicker.h"
#include "browse/FileList.h"
#include "platform/Dialogs.h"
#include "platform/PathText.h"
#include "platform/Shell.h"
#include "platform/ShellTexts.h"
#include "state/SharedState.h"
#include "wizard/WizardList.h"

#include <QDir>

#include <unistd.h>

namespace folders {

using platform::toFsPath;
using texts::Command;

FolderCommands::FolderCommands(Context context) : context_(std::move(context))
{
    // An empty home would make isProtectedFolder skip its home check, so the process's home folder
    // is filled in.
    if (context_.home.isEmpty())
        context_.home = QDir::homePath();
    if (!context_.fs)
        context_.fs = &platform::posixFileSystem();
}

QString FolderCommands::trimCurrentFolder()
{
    // A reference, so the trimmed path is stored in the shared state itself: "/a/pics/" becomes
    // "/a/pics", the form splitFolder needs to find the last name.
    QString& current = context_.state->currentFolder;
    current = trimFolder(current);
    return current;
}

// A protected folder is refused before its contents are read. The wizard test comes last, so a
// user who accepts the warning can still be refused.
FolderCommands::Check FolderCommands::mayChange(Command command, const QString& folder)
{
    platform::Dialogs& dialogs = *context_.services.dialogs;
    const platform::FsPath path = toFsPath(folder);
    if (isProtectedFolder(path, toFsPath(context_.home))) {
        dialogs.message(context_.owner, platform::errorMessage(texts::protectedText(command),
                                                               texts::refusalTitle(command)));
        return Check::Stop;
    }

    // The survey works in the folder itself, as the main window's file commands do. A folder
    // that cannot be entered is surveyed all the same and then draws the warning.
    (void)::chdir(path.c_str());
    const FolderSurvey survey = surveyFolder(*context_.fs, path);
    if (needsWarning(survey)) {
        const platform::MessageRequest warning{texts::warningText(command, platform::displayText(folder)),
                                               texts::warningTitle(command), platform::Buttons::OkCancel,
                                               platform::Icon::None, 1};
        if (dialogs.message(context_.owner, warning) != platform::Answer::Ok)
            return Check::Stop;
    }

    // Without a wizard in the context this test is skipped.
    if (context_.wizard && context_.wizard->WizardHoldsFolder(folder)) {
        dialogs.message(context_.owner, platform::errorMessage(texts::inUseText(command),
                                                               texts::refusalTitle(command)));
        return Check::Stop;
    }
    return Check::Go;
}

platform::FileOperationResult FolderCommands::runShell(int function, const QString& from, const QString& to,
                                                       unsigned flags)
{
    // Starting from a fresh record keeps a field of the previous command, such as its destination
    // or flags, from reaching this one.
    FileOp = platform::FileOperation{};
    FileOp.owner = context_.owner;
    FileOp.function = function;
    FileOp.from = toFsPath(from);
    FileOp.to = to.isEmpty() ? platform::FsPath() : toFsPath(to);
    FileOp.flags = flags;
    FileOpResult = context_.services.shell->fileOperation(FileOp);
    return FileOpResult;
}

QString FolderCommands::pickFolder(const QString& title)
{
    SharedState& state = *context_.state;
    return BrowseForFolder(state, *context_.services.shell, context_.owner, title);
}

void FolderCommands::stepUp()
{
    FileList& list = *context_.fileList;
    // The list must be re-read first, since its count from before the operation would say nothing
    // about whether the folder is still there.
    list.refresh();
    if (list.listCount() != 0)
        return;  // the folder is still there: declined, or the shell failed and said why
    SharedState& state = *context_.state;
    QString folder = trimFolder(state.currentFolder);
    // For "/home/u/pics" splitFolder gives the parent "/home/u/", with its slash, and that form
    // goes into the state and the list; the next command trims it again.
    folder = splitFolder(folder).parent;
    state.currentFolder = folder;
    list.setPath(folder);
    if (context_.showFolder)
        context_.showFolder(list.path());
}

void FolderCommands::deleteFolder()
{
    const QString folder = trimCurrentFolder();
    if (mayChange(Command::Delete, folder) == Check::Stop)
        return;
    // The shell asks its own question and moves the folder to the trash.
    runShell(platform::FO_DELETE, folder, {}, platform::FOF_ALLOWUNDO);
    // The shell's answer is not tested here; stepUp judges by the re-read list.
    stepUp();
}

void FolderCommands::moveFolder()
{
    const QString folder = trimCurrentFolder();
    if (mayChange(Command::Move, folder) == Check::Stop)
        return;
    const QString picked = pickFolder(texts::moveBrowseTitle(platform::displayText(folder)));
    if (picked.isEmpty())
        return;
    runShell(platform::FO_MOVE, folder, picked, 0);
    stepUp();
}

// The original stays in place, so copying calls neither mayChange nor stepUp.
void FolderCommands::copyFolder()
{
    const QString folder = trimCurrentFolder();
    const QString picked = pickFolder(texts::copyBrowseTitle(platform::displayText(folder)));
    if (picked.isEmpty())
        return;
    // A folder of the same name at the destination gets a numbered copy beside it, unasked.
    runShell(platform::FO_COPY, folder, picked, platform::FOF_RENAMEONCOLLISION);
}

void FolderCommands::renameFolder()
{
    const QString before = trimCurrentFolder();
    if (mayChange(Command::Rename, before) == Check::Stop)
        return;
    const SplitFolder split = splitFolder(before);
    const platform::InputResult answer = context_.services.dialogs->input(
        context_.owner,
        platform::InputRequest{texts::renamePrompt(platform::displayText(split.name)), texts::renameTitle(), {}});
    if (!answer.accepted || answer.text.isEmpty())
        return;
    const QString newName = answer.text;
    if (!isSingleName(newName)) {
        // Such a name would send the folder elsewhere; the shell's rename refuses it.
        context_.services.dialogs->message(
            context_.owner,
            platform::errorMessage(platform::shelltexts::errorText(platform::shelltexts::Verb::Rename,
                                                                   platform::displayText(split.name),
                                                                   texts::badNameReason()),
                                   platform::shelltexts::errorTitle(platform::shelltexts::Verb::Rename)));
        return;
    }
    // The parent ends in a slash, so the name is simply appended: "/home/u/" and "trip" give
    // "/home/u/trip".
    const QString renamed = split.parent + newName;
    const platform::FileOperationResult r = runShell(platform::FO_RENAME, before, renamed, 0);

    // Whatever went wrong, the main window stays on the folder as it was; the shell has
    // already said why.
    SharedState& state = *context_.state;
    state.currentFolder = renamed;
    // Success needs both the shell's done and a folder under the new name; otherwise currentFolder
    // goes back to the old path before returning.
    if (!r.done() || !platform::isDirectory(renamed)) {
        state.currentFolder = before;
        return;
    }
    if (context_.showFolder)
        context_.showFolder(renamed);
}

void FolderCommands::refuseNewFolder()
{
    context_.services.dialogs->message(
        context_.owner, platform::errorMessage(texts::newFolderRefusedText(), texts::newFolderRefusedTitle()));
}

void FolderCommands::createFolder()
{
    trimCurrentFolder();
    const QString picked = pickFolder(texts::newFolderBrowseTitle());
    if (picked.isEmpty())
        return;
    const platform::InputResult answer = context_.services.dialogs->input(
        context_.owner, platform::InputRequest{texts::newFolderPrompt(), texts::newFolderTitle(), {}});
    if (!answer.accepted || answer.text.isEmpty())
        return;
    // The name is checked before the path is built, as "../x" would otherwise place the folder
    // outside the picked one.
    if (!isSingleName(answer.text)) {
        refuseNewFolder();
        return;
    }
    const QString path = newFolderPath(picked, answer.text);
    // A nonzero result shows the same refusal as a bad name; on success the view is not moved to
    // the new folder.
    if (context_.fs->makeDir(toFsPath(path), 0777) != 0)
        refuseNewFolder();
}

} // namespace folders
