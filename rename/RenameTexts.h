/*
 * Gives the sequential rename its wording, one inline function for each caption, question, tip or
 * message. Most of them look their text up in the "Rename" translation context when they are
 * called, so they follow the translator installed at that moment. Where a text has a count,
 * translate() fills in %n; names and page numbers go into %1 and %2 afterwards through arg().
 * refusalLine() joins the messages to the plan's check by choosing one of them from a CheckResult.
 * Nothing here keeps state, so the functions can be called in any order.
 */
#pragma once
// Every text of the sequential rename, as the user reads it.

#include "Journal.h"
#include "Plan.h"

#include <QCoreApplication>
#include <QString>

namespace renametexts {

// panelCaption(), idleCaption() and renameFace() have the same source text in the same context, so
// they share one translation and cannot be translated differently as they stand.
inline QString panelCaption() { return QCoreApplication::translate("Rename", "連番リネーム"); }
// The window's caption blinking while the mode is on.
inline QString activeCaption() { return QCoreApplication::translate("Rename", "連番リネーム　作動中"); }
inline QString idleCaption() { return QCoreApplication::translate("Rename", "連番リネーム"); }
inline QString instructions()
{
    return QCoreApplication::translate("Rename", "画像をクリックして、画像を選択してください。ファイルの順番を変更後リネームすることができます。");
}
inline QString reorderCaption() { return QCoreApplication::translate("Rename", "並び替え"); }
inline QString fileNameLabel() { return QCoreApplication::translate("Rename", "ファイル名"); }
inline QString sequenceLabel() { return QCoreApplication::translate("Rename", "から連番にてリネーム"); }
inline QString digitsCaption() { return QCoreApplication::translate("Rename", "番号の桁数"); }
inline QString lowerCaseExtension() { return QCoreApplication::translate("Rename", "拡張子は小文字"); }
// Not passed through translate(): this becomes part of file names, and so it is the same in every
// interface language.
inline QString defaultBaseName() { return QStringLiteral("PIC"); }
inline QString deleteFace() { return QCoreApplication::translate("Rename", "削除"); }
inline QString renameFace() { return QCoreApplication::translate("Rename", "連番リネーム"); }
inline QString closeFace() { return QCoreApplication::translate("Rename", "閉じる"); }
// Tips of the reordering buttons.
inline QString moveLaterTip() { return QCoreApplication::translate("Rename", "一つ後ろへ"); }
inline QString moveEarlierTip() { return QCoreApplication::translate("Rename", "一つ前へ"); }
inline QString moveLastTip() { return QCoreApplication::translate("Rename", "最後へ"); }
inline QString moveFirstTip() { return QCoreApplication::translate("Rename", "最初へ"); }
inline QString reverseTip() { return QCoreApplication::translate("Rename", "順番を逆に"); }
// "35枚　Page　2 / 2"
inline QString pageInfo(int count, int page, int pageCount)
{
    // translate() puts count in place of %n first and leaves %1 and %2 alone; the two arg() calls
    // then fill the lowest marker left, page before pageCount. The order of the calls therefore
    // matters: swapped, page 1 of 2 would read "2 / 1".
    return QCoreApplication::translate("Rename", "%n枚　Page　%1 / %2", nullptr, count).arg(page).arg(pageCount);
}

inline QString wizardHoldsFiles()
{
    return QCoreApplication::translate("Rename", "このフォルダには、設定印刷ウイザードにて使用中のファイルが存在します。\n"
                                                 "設定印刷ウイザード上のファイルをクリアした後、実行できます。");
}
inline QString cannotStartTitle() { return QCoreApplication::translate("Rename", "連番リネームを実行出来ません"); }

inline QString errorTitle() { return QCoreApplication::translate("Rename", "エラー"); }
inline QString overLimit() { return QCoreApplication::translate("Rename", "ファイルの番号が規定値を越えています。"); }
inline QString cannotRename() { return QCoreApplication::translate("Rename", "リネームできません"); }
inline QString confirmTitle() { return QCoreApplication::translate("Rename", "確認（リネームの実行）"); }
inline QString confirmQuestion(const QString& exampleName)
{
    // The name goes in after the translation, so a translator can move '%1' anywhere in the
    // sentence. The text warns that the old names are not kept, so the question belongs before the
    // run.
    return QCoreApplication::translate("Rename",
                                       "ファイルのリネームを実行します。元のファイル名は残りませんので注意してください。\n\n"
                                       "新しいファイル名は '%1' から連番にてリネームされます。")
        .arg(exampleName);
}

// The second line of a refusal: which name is in the way, and why.
inline QString nameInUse(const QString& name) { return QCoreApplication::translate("Rename", "「%1」という名前のものがすでにあります。").arg(name); }
inline QString nameMissing(const QString& name) { return QCoreApplication::translate("Rename", "「%1」が見つかりません。").arg(name); }
inline QString namesCollide(const QString& name) { return QCoreApplication::translate("Rename", "新しい名前「%1」が重なります。").arg(name); }
inline QString badName(const QString& name) { return QCoreApplication::translate("Rename", "「%1」はファイル名に使えません。").arg(name); }
// Takes no name, unlike its neighbours: the slash separates folders in a path, so the fault lies
// in what was typed as the base name and not in one file's name.
inline QString separatorInBaseName() { return QCoreApplication::translate("Rename", "ファイル名に「/」は使えません。"); }
inline QString duplicateEntry(const QString& name) { return QCoreApplication::translate("Rename", "「%1」が二度並んでいます。").arg(name); }
inline QString folderNotWritable() { return QCoreApplication::translate("Rename", "このフォルダには書き込めません。"); }
inline QString folderUnreadable() { return QCoreApplication::translate("Rename", "フォルダを読めません。"); }
inline QString unfinishedHere() { return QCoreApplication::translate("Rename", "このフォルダには、終わっていない連番リネームの記録があります。"); }
// What became of the files after a failure.
inline QString failedAt(const QString& name, const QString& reason)
{
    // Both values go in with one arg() call, which replaces the markers in a single pass. With two
    // chained calls, a file called "a%2.jpg" would have the reason written into its name.
    return QCoreApplication::translate("Rename", "「%1」の名前を変えられませんでした（%2）。").arg(name, reason);
}
// Fits a run that ended as NotStarted or PutBack, after which the files are under their old names.
inline QString namesKept() { return QCoreApplication::translate("Rename", "ファイル名は元のままです。"); }
inline QString namesStranded()
{
    // Fits RunResult::Kind::Stranded. The promise about opening the folder again depends on the
    // journal, which Runner leaves in place in that case.
    return QCoreApplication::translate("Rename", "一部のファイルが一時的な名前のまま残っています。\n"
                                                 "次にこのフォルダを開くと、最後までリネームするか元の名前に戻すかを選べます。");
}

// Finishing or undoing a rename that was stopped.
inline QString recoveryTitle() { return QCoreApplication::translate("Rename", "連番リネームの復旧"); }
inline QString recoveryQuestion(int count, int done)
{
    // count is the number of files in the plan and fills %n; done is how many have their new names
    // already and fills %1. The lines for yes, no and cancel describe what the caller has to do
    // for each answer, so text and caller must change together.
    return QCoreApplication::translate("Rename", "このフォルダの連番リネーム（%n個のファイル）が途中で止まっています。（%1個は新しい名前です）\n\n"
                                                 "「はい」：最後までリネームします。\n"
                                                 "「いいえ」：すべて元のファイル名に戻します。\n"
                                                 "「キャンセル」：今は何もしません。",
                                       nullptr, count)
        .arg(done);
}
// The same for an undo that was stopped: the names it gives back are the files' names from before
// the rename.
inline QString undoRecoveryTitle() { return QCoreApplication::translate("Rename", "連番リネームの取り消しの復旧"); }
inline QString undoRecoveryQuestion(int count, int done)
{
    // Here yes leads to the names from before the rename and no to the numbered ones, the reverse
    // of recoveryQuestion(). done counts the files that are back at their old names.
    return QCoreApplication::translate("Rename", "このフォルダで、連番リネームの取り消し（%n個のファイル）が途中で止まっています。（%1個は元の名前に戻っています）\n\n"
                                                 "「はい」：取り消しを最後まで行い、すべて元の名前に戻します。\n"
                                                 "「いいえ」：取り消しをやめ、すべて連番の名前のままにします。\n"
                                                 "「キャンセル」：今は何もしません。",
                                       nullptr, count)
        .arg(done);
}
inline QString cannotRecover() { return QCoreApplication::translate("Rename", "連番リネームを復旧できません"); }
inline QString unreadableJournal()
{
    // The journal's name is written out in the text and not taken from journalName(), so a change
    // of that name has to be made here too, and in the translations.
    return QCoreApplication::translate("Rename", "このフォルダの連番リネームの記録（.kestrov-rename-journal）を読めません。\nファイルには何もしていません。");
}

// Undo.
inline QString undoButton() { return QCoreApplication::translate("Rename", "元に戻す"); }
inline QString undoTitle() { return QCoreApplication::translate("Rename", "確認（リネームを元に戻す）"); }
inline QString undoQuestion(int count)
{
    // The count is the only value, so %n is filled by translate() and no arg() follows.
    return QCoreApplication::translate("Rename", "直前の連番リネームを取り消して、%n個のファイルを元の名前に戻します。", nullptr, count);
}
inline QString cannotUndo() { return QCoreApplication::translate("Rename", "元に戻せません"); }
inline QString undoChanged(const QString& name)
{
    return QCoreApplication::translate("Rename", "「%1」がリネームの後に変わったか、なくなっています。").arg(name);
}

// Why a checked plan is refused, in one line: name is the entry in the way as the user reads it,
// unfinished what is said when that entry is a stopped run's journal.
inline QString refusalLine(const seqrename::CheckResult& check, const QString& name, const QString& unfinished)
{
    using seqrename::CheckProblem;
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when CheckProblem grows. None gives an empty string, which means there is nothing to
    // refuse.
    switch (check.problem) {
    case CheckProblem::None:
        return {};
    case CheckProblem::NotWritable:
        return folderNotWritable();
    case CheckProblem::Unreadable:
        return folderUnreadable();
    case CheckProblem::Missing:
        return nameMissing(name);
    case CheckProblem::NameInUse:
        // The comparison uses check.name, the name as it is in the folder, because name is already
        // in the form shown to the user. A journal in the way means a stopped run and not an
        // ordinary clash, so the caller's own sentence is used for it.
        return check.name == seqrename::journalName() ? unfinished : nameInUse(name);
    case CheckProblem::NamesCollide:
        return namesCollide(name);
    case CheckProblem::BadName:
        return badName(name);
    case CheckProblem::Duplicate:
        return duplicateEntry(name);
    }
    // Reached only with a value outside the enumerators; it also gives every path a return.
    return {};
}

} // namespace renametexts
