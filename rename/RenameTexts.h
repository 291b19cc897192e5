#pragma once
// Every text of the sequential rename, as the user reads it.

#include <QString>

namespace renametexts {

inline QString panelCaption() { return QStringLiteral("連番リネーム"); }
inline QString instructions()
{
    return QStringLiteral("画像をクリックして、画像を選択してください。ファイルの順番を変更後リネームすることができます。");
}
inline QString reorderCaption() { return QStringLiteral("並び替え"); }
inline QString fileNameLabel() { return QStringLiteral("ファイル名"); }
inline QString sequenceLabel() { return QStringLiteral("から連番にてリネーム"); }
inline QString digitsCaption() { return QStringLiteral("番号の桁数"); }
inline QString lowerCaseExtension() { return QStringLiteral("拡張子は小文字"); }
inline QString defaultBaseName() { return QStringLiteral("PIC"); }

inline QString wizardHoldsFiles()
{
    return QStringLiteral("このフォルダには、設定印刷ウイザードにて使用中のファイルが存在します。\n"
                          "設定印刷ウイザード上のファイルをクリアした後、実行できます。");
}
inline QString cannotStartTitle() { return QStringLiteral("連番リネームを実行出来ません"); }

inline QString errorTitle() { return QStringLiteral("エラー"); }
inline QString overLimit() { return QStringLiteral("ファイルの番号が規定値を越えています。"); }
inline QString cannotRename() { return QStringLiteral("リネームできません"); }
inline QString confirmTitle() { return QStringLiteral("確認（リネームの実行）"); }
inline QString confirmQuestion(const QString& exampleName)
{
    return QStringLiteral("ファイルのリネームを実行します。元のファイル名は残りませんので注意してください。\n\n"
                          "新しいファイル名は '")
        + exampleName + QStringLiteral("' から連番にてリネームされます。");
}

// The second line of a refusal: which name is in the way, and why.
inline QString nameInUse(const QString& name) { return QStringLiteral("「%1」という名前のものがすでにあります。").arg(name); }
inline QString nameMissing(const QString& name) { return QStringLiteral("「%1」が見つかりません。").arg(name); }
inline QString namesCollide(const QString& name) { return QStringLiteral("新しい名前「%1」が重なります。").arg(name); }
inline QString badName(const QString& name) { return QStringLiteral("「%1」はファイル名に使えません。").arg(name); }
inline QString separatorInBaseName() { return QStringLiteral("ファイル名に「/」は使えません。"); }
inline QString duplicateEntry(const QString& name) { return QStringLiteral("「%1」が二度並んでいます。").arg(name); }
inline QString folderNotWritable() { return QStringLiteral("このフォルダには書き込めません。"); }
inline QString folderUnreadable() { return QStringLiteral("フォルダを読めません。"); }
inline QString unfinishedHere() { return QStringLiteral("このフォルダには、終わっていない連番リネームの記録があります。"); }
// What became of the files after a failure.
inline QString failedAt(const QString& name, const QString& reason)
{
    return QStringLiteral("「%1」の名前を変えられませんでした（%2）。").arg(name, reason);
}
inline QString namesKept() { return QStringLiteral("ファイル名は元のままです。"); }
inline QString namesStranded()
{
    return QStringLiteral("一部のファイルが一時的な名前のまま残っています。\n"
                          "次にこのフォルダを開くと、最後までリネームするか元の名前に戻すかを選べます。");
}

// Finishing or undoing a rename that was stopped.
inline QString recoveryTitle() { return QStringLiteral("連番リネームの復旧"); }
inline QString recoveryQuestion(int count, int done)
{
    return QStringLiteral("このフォルダの連番リネーム（%1個のファイル）が途中で止まっています。（%2個は新しい名前です）\n\n"
                          "「はい」：最後までリネームします。\n"
                          "「いいえ」：すべて元のファイル名に戻します。\n"
                          "「キャンセル」：今は何もしません。")
        .arg(count)
        .arg(done);
}
inline QString cannotRecover() { return QStringLiteral("連番リネームを復旧できません"); }
inline QString unreadableJournal()
{
    return QStringLiteral("このフォルダの連番リネームの記録（.kestrov-rename-journal）を読めません。\nファイルには何もしていません。");
}

// Undo.
inline QString undoButton() { return QStringLiteral("元に戻す"); }
inline QString undoTitle() { return QStringLiteral("確認（リネームを元に戻す）"); }
inline QString undoQuestion(int count)
{
    return QStringLiteral("直前の連番リネームを取り消して、%1個のファイルを元の名前に戻します。").arg(count);
}
inline QString cannotUndo() { return QStringLiteral("元に戻せません"); }
inline QString undoChanged(const QString& name)
{
    return QStringLiteral("「%1」がリネームの後に変わったか、なくなっています。").arg(name);
}

} // namespace renametexts
