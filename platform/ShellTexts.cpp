/*
 * Turns the state of a shell operation into finished Japanese text. The functions hold no state
 * and can be called in any order; each looks its sentence up under the context "Shell" at the
 * moment of the call and then fills in the name, number or reason. An error message is built in
 * layers: reasonOf or one of the reason functions gives the cause, an after function may give the
 * final state of the files, and errorText joins these into the lines of the box.
 */
#include "ShellTexts.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace platform::shelltexts {

// The Japanese literal is also the lookup key: translate returns it unchanged when no installed
// translator has an entry. Editing a literal, even its punctuation, therefore drops its
// translation until the translation files are updated too. The source must stay in UTF-8, since
// translate reads the bytes as such.
QString deleteConfirmTitle() { return QCoreApplication::translate("Shell", "ファイルの削除の確認"); }
QString overwriteConfirmTitle() { return QCoreApplication::translate("Shell", "ファイルの上書きの確認"); }
QString mergeConfirmTitle() { return QCoreApplication::translate("Shell", "フォルダの上書きの確認"); }

QString deleteQuestion(const QString& name, bool isFolder, bool toTrash)
{
    if (isFolder && toTrash)
        return QCoreApplication::translate("Shell", "フォルダ「%1」とその中のすべての項目をごみ箱に移動しますか？").arg(name);
    // The trash case has already returned above, so only a permanent delete gets here, and the
    // text can warn that it cannot be undone.
    if (isFolder)
        return QCoreApplication::translate("Shell",
                                           "フォルダ「%1」とその中のすべての項目を完全に削除しますか？\n"
                                           "削除すると元に戻すことはできません。")
            .arg(name);
    if (toTrash)
        return QCoreApplication::translate("Shell", "「%1」をごみ箱に移動しますか？").arg(name);
    return QCoreApplication::translate("Shell", "「%1」を完全に削除しますか？\n削除すると元に戻すことはできません。").arg(name);
}

QString overwriteQuestion(const QString& name, bool copy)
{
    // The two texts differ only in naming the copy or the move destination. Both spell out the
    // three answers: yes replaces, no skips this one file, cancel stops the operation. A caller
    // has to act on the answers in just that way.
    if (copy)
        return QCoreApplication::translate("Shell",
                                           "コピー先には既に「%1」という名前のファイルがあります。\n"
                                           "このファイルを置き換えますか？\n\n"
                                           "「はい」：置き換える　「いいえ」：このファイルは飛ばす　「キャンセル」：中止")
            .arg(name);
    return QCoreApplication::translate("Shell",
                                       "移動先には既に「%1」という名前のファイルがあります。\n"
                                       "このファイルを置き換えますか？\n\n"
                                       "「はい」：置き換える　「いいえ」：このファイルは飛ばす　「キャンセル」：中止")
        .arg(name);
}

// One yes covers the whole folder, same-named files inside included. The text promises that
// replaced files go to the trash and can be restored, so whoever shows it must keep that promise,
// and the wording has to change along with the behaviour.
QString mergeQuestion(const QString& name, bool copy)
{
    if (copy)
        return QCoreApplication::translate("Shell",
                                           "コピー先には既に「%1」という名前のフォルダがあります。\n"
                                           "二つのフォルダの中身を一つにまとめ、同じ名前のファイルは置き換えますか？\n"
                                       "置き換えられるファイルはごみ箱に移すので、後から元に戻せます。\n\n"
                                           "「はい」：まとめる　「いいえ」：このフォルダは飛ばす　「キャンセル」：中止")
            .arg(name);
    return QCoreApplication::translate("Shell",
                                       "移動先には既に「%1」という名前のフォルダがあります。\n"
                                       "二つのフォルダの中身を一つにまとめ、同じ名前のファイルは置き換えますか？\n"
                                       "置き換えられるファイルはごみ箱に移すので、後から元に戻せます。\n\n"
                                       "「はい」：まとめる　「いいえ」：このフォルダは飛ばす　「キャンセル」：中止")
        .arg(name);
}

QString errorTitle(Verb verb)
{
    // There is no default label, so a compiler that checks enum switches can warn when a new Verb
    // is not handled. The empty return after the switch is reached only by a value outside the
    // enumerators.
    switch (verb) {
    case Verb::Move:
        return QCoreApplication::translate("Shell", "ファイルの移動エラー");
    case Verb::Copy:
        return QCoreApplication::translate("Shell", "ファイルのコピーエラー");
    case Verb::Delete:
    case Verb::Trash:
        return QCoreApplication::translate("Shell", "ファイルの削除エラー");
    case Verb::Rename:
        return QCoreApplication::translate("Shell", "名前の変更エラー");
    }
    return {};
}

// For Move, "a.jpg" and reasonOf(EROFS) the result has three lines: 「a.jpg」を移動できませんでした。, then
// ディスクが書き込み禁止になっています。, then 移動元のファイルはそのまま残っています。 A failedEntry adds its line before the closing
// one. The default closing sentences state that the source is still in place, so a caller must
// pass afterGiven whenever that does not hold.
QString errorText(Verb verb, const QString& name, const QString& reason, const QString& failedEntry,
                  const QString& afterGiven)
{
    QString what;
    QString after;
    switch (verb) {
    case Verb::Move:
        what = QCoreApplication::translate("Shell", "「%1」を移動できませんでした。");
        after = QCoreApplication::translate("Shell", "移動元のファイルはそのまま残っています。");
        break;
    case Verb::Copy:
        what = QCoreApplication::translate("Shell", "「%1」をコピーできませんでした。");
        after = QCoreApplication::translate("Shell", "コピー元のファイルはそのまま残っています。");
        break;
    case Verb::Rename:
        what = QCoreApplication::translate("Shell", "「%1」の名前を変更できませんでした。");
        after = QCoreApplication::translate("Shell", "ファイルは元の名前のまま残っています。");
        break;
    case Verb::Trash:
        what = QCoreApplication::translate("Shell", "「%1」をごみ箱に移動できませんでした。");
        after = QCoreApplication::translate("Shell", "ファイルは元の場所に残っています。");
        break;
    case Verb::Delete:
        what = QCoreApplication::translate("Shell", "「%1」を削除できませんでした。");
        // A permanent delete makes no statement about what is left, so its box ends with the
        // reason or the failed entry unless afterGiven is passed.
        after = QString();
        break;
    }
    // An empty afterGiven means "use the default"; it cannot be used to suppress the closing
    // sentence.
    if (!afterGiven.isEmpty())
        after = afterGiven;
    // The name is filled in before the reason is appended, so a "%1" that happens to stand in the
    // reason is not taken for a placeholder.
    QString text = what.arg(name) + QLatin1Char('\n') + reason;
    if (!failedEntry.isEmpty())
        text += QLatin1Char('\n') + QCoreApplication::translate("Shell", "問題のあった項目：「%1」").arg(failedEntry);
    if (!after.isEmpty())
        text += QLatin1Char('\n') + after;
    return text;
}

// Several errno values share one sentence where the user would be told the same thing: ENOSPC,
// EDQUOT and EFBIG all give the text about disk space. An unlisted value keeps its number in the
// text, and so does 0, so call this only when a step really set an error.
QString reasonOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QCoreApplication::translate("Shell", "ディスクの空き領域が足りません。");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("Shell", "アクセスが拒否されました。このファイルまたはフォルダを変更する権限がありません。");
    case EROFS:
        return QCoreApplication::translate("Shell", "ディスクが書き込み禁止になっています。");
    case ENOENT:
    case ENOTDIR:
        return QCoreApplication::translate("Shell", "ファイルまたはフォルダが見つかりません。移動されたか、削除された可能性があります。");
    case EIO:
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ESTALE:
        return QCoreApplication::translate("Shell", "ディスクを読み書きできません。メディアが取り出されたか、壊れている可能性があります。");
    case ENAMETOOLONG:
        return QCoreApplication::translate("Shell", "ファイル名またはパスが長すぎます。");
    case EEXIST:
    case ENOTEMPTY:
        return reasonTargetExists();
    case EBUSY:
    case ETXTBSY:
        return QCoreApplication::translate("Shell", "ファイルまたはフォルダが使用中です。");
    case EILSEQ:
        return QCoreApplication::translate("Shell", "このディスクでは使えない文字がファイル名に含まれています。");
    case EMLINK:
    case ELOOP:
        return QCoreApplication::translate("Shell", "フォルダの階層が深すぎます。");
    default:
        return QCoreApplication::translate("Shell", "予期しないエラーが発生しました（エラー番号 %1）。").arg(error);
    }
}

// The argument is a whole sentence, placed after this one: with reasonOf(EROFS) the text ends in
// 移動できません。ディスクが書き込み禁止になっています。
QString reasonSourceCannotBeRemoved(const QString& why)
{
    return QCoreApplication::translate("Shell", "移動元から削除できないため、移動できません。%1").arg(why);
}

QString reasonSourceRemovedInPart(const QString& why)
{
    return QCoreApplication::translate("Shell", "移動元からすべての項目を削除することはできませんでした。%1").arg(why);
}

// This and the next two functions describe different end states of a failed move, in a form that
// fits errorText's afterGiven: the item is only at the source, it is at both places, or it is at
// both places and the file formerly at the target has been replaced. Choosing the wrong one would
// mislead the user about where the files are.
QString afterMoveCopyTakenBack()
{
    return QCoreApplication::translate("Shell", "移動先に作ったコピーは取り除きました。ファイルは移動元にだけ残っています。");
}

QString afterMoveCopyKept()
{
    return QCoreApplication::translate(
        "Shell", "移動先に作ったコピーも取り除けなかったため、ファイルは移動元と移動先の両方にあります。");
}

QString afterMoveReplacedAndSourceKept()
{
    return QCoreApplication::translate("Shell", "移動先のファイルは置き換えられ、移動元のファイルもそのまま残っています。");
}

QString afterFolderMovedInPart(const QString& target, const QStringList& left, int more)
{
    QString text = QCoreApplication::translate("Shell", "すべての項目は移動先「%1」にコピーされています。").arg(target);
    // Both conditions are needed. An empty list with more at 0 means that only empty folders
    // remain, while an empty list with more at 4 still has to report ほか 4 項目.
    if (left.isEmpty() && more == 0)
        return text + QLatin1Char('\n') + QCoreApplication::translate("Shell", "移動元には中身のないフォルダが残っています。");
    text += QLatin1Char('\n') + QCoreApplication::translate("Shell", "次の項目は移動元にも残っています：");
    // Each entry is filled into its own small text and then appended. Calling arg on the text
    // built so far would also replace a "%1" inside a file name that is already in it.
    for (const QString& entry : left)
        text += QLatin1Char('\n') + QCoreApplication::translate("Shell", "「%1」").arg(entry);
    if (more > 0)
        text += QLatin1Char('\n') + QCoreApplication::translate("Shell", "ほか %1 項目").arg(more);
    return text;
}

QString reasonSameFile() { return QCoreApplication::translate("Shell", "元のファイルと同じ場所に同じ名前が指定されています。"); }
QString reasonIntoItself() { return QCoreApplication::translate("Shell", "指定された先のフォルダが、元のフォルダの中にあります。"); }
QString reasonTargetExists()
{
    return QCoreApplication::translate("Shell", "同じ名前のファイルまたはフォルダが既にあります。別の名前を指定してください。");
}
QString reasonFolderOntoFile()
{
    return QCoreApplication::translate("Shell", "移動先に同じ名前のファイルがあるため、フォルダを置くことができません。");
}
QString reasonFileOntoFolder()
{
    return QCoreApplication::translate("Shell", "移動先に同じ名前のフォルダがあるため、ファイルを置くことができません。");
}
QString reasonSizeMismatch() { return QCoreApplication::translate("Shell", "書き込んだファイルの大きさが元のファイルと一致しません。"); }
QString reasonNoTrash() { return QCoreApplication::translate("Shell", "このディスクにはごみ箱を作成できません。"); }
QString reasonUnsupportedEntry() { return QCoreApplication::translate("Shell", "通常のファイルでもフォルダでもない項目は扱えません。"); }
QString reasonBadOperation() { return QCoreApplication::translate("Shell", "操作の指定が正しくありません。"); }

QString progressTitle(Verb verb)
{
    // Delete and Trash share a title here; progressLabel is what tells the two apart.
    switch (verb) {
    case Verb::Move:
        return QCoreApplication::translate("Shell", "ファイルの移動");
    case Verb::Copy:
        return QCoreApplication::translate("Shell", "ファイルのコピー");
    case Verb::Delete:
    case Verb::Trash:
        return QCoreApplication::translate("Shell", "ファイルの削除");
    case Verb::Rename:
        return QCoreApplication::translate("Shell", "名前の変更");
    }
    return {};
}

QString progressLabel(Verb verb, const QString& name)
{
    switch (verb) {
    case Verb::Move:
        return QCoreApplication::translate("Shell", "「%1」を移動しています…").arg(name);
    case Verb::Copy:
        return QCoreApplication::translate("Shell", "「%1」をコピーしています…").arg(name);
    case Verb::Delete:
        return QCoreApplication::translate("Shell", "「%1」を削除しています…").arg(name);
    case Verb::Trash:
        return QCoreApplication::translate("Shell", "「%1」をごみ箱に移動しています…").arg(name);
    case Verb::Rename:
        return QCoreApplication::translate("Shell", "「%1」の名前を変更しています…").arg(name);
    }
    return {};
}

QString cancelButton() { return QCoreApplication::translate("Shell", "キャンセル"); }

QString propertiesTitle(const QString& name) { return QCoreApplication::translate("Shell", "%1のプロパティ").arg(name); }
QString propertiesName() { return QCoreApplication::translate("Shell", "名前："); }
QString propertiesFolder() { return QCoreApplication::translate("Shell", "場所："); }
QString propertiesSize() { return QCoreApplication::translate("Shell", "サイズ："); }

QString propertiesBytes(qint64 bytes)
{
    // The count only picks the English form; the number is written with its thousands separators.
    const int count = int(std::min<qint64>(bytes, std::numeric_limits<int>::max()));
    // The number goes in through %1 and not %n, which would print the capped count: 3000000000
    // bytes gives a count of 2147483647 but still reads 3,000,000,000 バイト. The locale is fixed, so
    // the separators do not follow the system settings.
    return QCoreApplication::translate("Shell", "%1 バイト", nullptr, count)
        .arg(QLocale(QLocale::Japanese, QLocale::Japan).toString(bytes));
}

QString propertiesPixelSize() { return QCoreApplication::translate("Shell", "画像の大きさ："); }

QString propertiesPixels(int width, int height)
{
    // Each arg call fills the lowest-numbered placeholder left, so width must come first: 1920 and
    // 1080 give 1920 × 1080 ピクセル.
    return QCoreApplication::translate("Shell", "%1 × %2 ピクセル").arg(width).arg(height);
}

QString propertiesUnreadablePicture() { return QCoreApplication::translate("Shell", "（読み込めません）"); }
QString propertiesModified() { return QCoreApplication::translate("Shell", "更新日時："); }
QString propertiesReadOnly() { return QCoreApplication::translate("Shell", "読み取り専用："); }
QString propertiesYes() { return QCoreApplication::translate("Shell", "はい"); }
QString propertiesNo() { return QCoreApplication::translate("Shell", "いいえ"); }
QString propertiesClose() { return QCoreApplication::translate("Shell", "閉じる"); }

// In a Qt button text the ampersand makes the next letter the Alt shortcut and is not itself
// shown. The letters of the two buttons must stay different.
QString yesButton() { return QCoreApplication::translate("Shell", "はい(&Y)"); }
QString noButton() { return QCoreApplication::translate("Shell", "いいえ(&N)"); }

QString folderNotFound(const QString& folder)
{
    return QCoreApplication::translate("Shell", "フォルダ「%1」が見つかりません。\nフォルダ名を確認してください。").arg(folder);
}

QString homeDrive() { return QCoreApplication::translate("Shell", "ホーム"); }

QString paintNotStartedTitle() { return QCoreApplication::translate("Shell", "ペイントで開く"); }

QString paintNotStartedText()
{
    return QCoreApplication::translate("Shell",
                                       "画像を編集するプログラムが見つからないため、ペイントで開くことができません。\n"
                                       "kolourpaint などの画像編集ソフトをインストールしてください。");
}

} // namespace platform::shelltexts
