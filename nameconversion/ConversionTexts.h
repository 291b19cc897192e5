/*
 * Each function looks its string up through QCoreApplication::translate() in the context
 * "NameConversion" when it is called, so the wording follows the translators installed at that
 * moment. Counts go into the text either as %n, filled in by translate() itself, or as %1, filled
 * in afterwards by arg(). The results are plain text; the command that builds the caption's line
 * escapes them before putting them into HTML. The failure texts are fragments that the command
 * joins with line breaks into one message.
 */
#pragma once
// Every text of the conversion of names to UTF-8, as the user reads it.

#include <QCoreApplication>
#include <QString>

namespace conversiontexts {

// The line beside the folder's caption, and its command.
inline QString foreignNamesLine(int count)
{
    return QCoreApplication::translate("NameConversion", "文字コードの異なる名前が %n 件あります", nullptr, count);
}
inline QString convertLink() { return QCoreApplication::translate("NameConversion", "UTF-8に変換…"); }
inline QString convertedLine(int count)
{
    return QCoreApplication::translate("NameConversion", "%n 件の名前をUTF-8に変換しました", nullptr, count);
}
inline QString undoLink() { return QCoreApplication::translate("NameConversion", "元に戻す"); }

// The folder list's pop-up menu.
inline QString openFolderItem() { return QCoreApplication::translate("NameConversion", "開く"); }
inline QString convertItem() { return QCoreApplication::translate("NameConversion", "名前をUTF-8に変換…"); }

// The question.
inline QString title() { return QCoreApplication::translate("NameConversion", "名前をUTF-8に変換"); }
inline QString question(int count)
{
    return QCoreApplication::translate("NameConversion",
                                       "次の %n 件の名前を、Shift-JIS（CP932）として読んでUTF-8の名前に変えます。\n"
                                       "変換の後も「元に戻す」で元の名前に戻せます。",
                                       nullptr, count);
}
// The count goes in through arg(), so a translation gets no plural form chosen by the count, as it
// does for the %n texts. A count of 50 reads "…ほか 50 件".
inline QString moreEntries(int count) { return QCoreApplication::translate("NameConversion", "…ほか %1 件").arg(count); }
inline QString undecodableHeader(int count)
{
    return QCoreApplication::translate("NameConversion", "Shift-JISとしても読めない名前（そのままにします）：%1 件").arg(count);
}
inline QString subFoldersCheck() { return QCoreApplication::translate("NameConversion", "サブフォルダの中も変換する"); }
inline QString nothingToConvert()
{
    return QCoreApplication::translate("NameConversion", "このフォルダには、UTF-8に変換できる名前がありません。");
}

// Refusals and failures.
inline QString cannotConvert() { return QCoreApplication::translate("NameConversion", "名前をUTF-8に変換できません"); }
// Ends in a colon because refusalText() puts it directly before the reason. There is a single
// arg() call, so a folder name that itself contains %1 is shown as it is.
inline QString inFolder(const QString& folder)
{
    return QCoreApplication::translate("NameConversion", "フォルダ「%1」：").arg(folder);
}
inline QString unfinishedHere()
{
    return QCoreApplication::translate("NameConversion", "このフォルダには、終わっていない名前の変更の記録があります。");
}
// execute() appends one of this text, partlyConverted() and namesStranded(), for the outcomes
// PutBack, Partly and Stranded.
inline QString namesKept() { return QCoreApplication::translate("NameConversion", "名前は元のままです。"); }
inline QString partlyConverted()
{
    return QCoreApplication::translate("NameConversion", "一部のフォルダでは、名前がUTF-8に変換されたままです。");
}
inline QString namesStranded()
{
    return QCoreApplication::translate("NameConversion", "一部の名前が一時的な名前のまま残っています。\n"
                                                         "次にそのフォルダを開くと、最後まで変換するか元の名前に戻すかを選べます。");
}

// Undo.
inline QString undoTitle() { return QCoreApplication::translate("NameConversion", "確認（名前の変換を元に戻す）"); }
inline QString undoQuestion(int count)
{
    return QCoreApplication::translate("NameConversion", "直前の変換を取り消して、%n 件の名前を元の名前に戻します。", nullptr, count);
}
inline QString undoChanged(const QString& name)
{
    return QCoreApplication::translate("NameConversion", "「%1」が変換の後に変わったか、なくなっています。").arg(name);
}

// Finishing or undoing a conversion that was stopped.
inline QString recoveryTitle() { return QCoreApplication::translate("NameConversion", "名前の変換の復旧"); }
// translate() fills in %n first, then arg() puts done in place of %1: with count 5 and done 2 the
// text speaks of 5 names, 2 of them already new. recover() passes this function's address on, so
// its parameters have to keep suiting RecoveryTexts.
inline QString recoveryQuestion(int count, int done)
{
    return QCoreApplication::translate("NameConversion", "このフォルダの名前のUTF-8への変換（%n 件）が途中で止まっています。（%1 件は新しい名前です）\n\n"
                                                         "「はい」：最後まで変換します。\n"
                                                         "「いいえ」：すべて元の名前に戻します。\n"
                                                         "「キャンセル」：今は何もしません。",
                                       nullptr, count)
        .arg(done);
}
inline QString undoRecoveryTitle() { return QCoreApplication::translate("NameConversion", "名前の変換の取り消しの復旧"); }
// The answers end the other way round from recoveryQuestion(): here Yes leads to the original
// names and No keeps the UTF-8 ones. done stands for the names already given back.
inline QString undoRecoveryQuestion(int count, int done)
{
    return QCoreApplication::translate("NameConversion", "このフォルダで、名前の変換の取り消し（%n 件）が途中で止まっています。（%1 件は元の名前に戻っています）\n\n"
                                                         "「はい」：取り消しを最後まで行い、すべて元の名前に戻します。\n"
                                                         "「いいえ」：取り消しをやめ、すべてUTF-8の名前のままにします。\n"
                                                         "「キャンセル」：今は何もしません。",
                                       nullptr, count)
        .arg(done);
}
inline QString cannotRecover() { return QCoreApplication::translate("NameConversion", "名前の変換を復旧できません"); }

} // namespace conversiontexts
