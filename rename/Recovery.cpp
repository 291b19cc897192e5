/*
 * Brings a stopped rename to one consistent set of names. Runner::locate counts how many entries
 * stand at their new and old names; those counts, or the user's answer when they are mixed, choose
 * the goal that Runner::resume then works toward.
 */
#include "Recovery.h"

#include "RenameTexts.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/ShellTexts.h"

namespace seqrename {

bool takeUpStoppedRun(const RecoveryContext& context, const Plan& found, Stage stage, const RecoveryTexts& texts)
{
    Runner runner(context.fs);
    const Whereabouts where = runner.locate(found, stage);
    const int n = int(found.entries.size());
    Goal goal = Goal::NewNames;
    // This test comes first, so a plan without entries, where both counts equal 0, also ends here
    // and raises no question.
    if (where.atNew == n) {
        goal = Goal::NewNames;  // only the journal was left; nothing to ask
    } else if (where.atOld == n) {
        goal = Goal::OldNames;
    } else {
        const platform::MessageRequest question{
            found.undo ? texts.undoQuestion(n, where.atNew) : texts.question(n, where.atNew),
            found.undo ? texts.undoTitle : texts.title, platform::Buttons::YesNoCancel, platform::Icon::None, 0};
        const platform::Answer answer = context.dialogs.message(context.owner, question);
        // Leaving here comes before resume, so neither the names nor the journal have been touched
        // and the run can be taken up later.
        if (answer == platform::Answer::Cancel)
            return false;
        goal = answer == platform::Answer::Yes ? Goal::NewNames : Goal::OldNames;
    }
    if (context.busy)
        context.busy(true);
    const RunResult result = runner.resume(found, stage, goal);
    if (context.busy)
        context.busy(false);
    if (!result.done()) {
        context.dialogs.message(
            context.owner,
            platform::errorMessage(texts.cannotRecover + QLatin1Char('\n')
                                       + renametexts::failedAt(platform::displayName(result.name),
                                                               platform::shelltexts::reasonOf(result.error)),
                                   renametexts::errorTitle()));
        return false;
    }
    // False does not mean failure alone: a run taken back to its old names, a finished undo and a
    // run that only had its journal left all return it too.
    return goal == Goal::NewNames && where.atNew != n && !found.undo;
}

} // namespace seqrename
