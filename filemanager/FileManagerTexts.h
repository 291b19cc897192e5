/*
 * Supplies the wording of the file-manager mode: captions, button faces, dialog questions and
 * titles, and the pieces of the batch summary. Each function looks up its Japanese source text
 * through QCoreApplication::translate in the context "FileManager" when it is called, so a
 * translator installed later takes effect at the next call. The source text is the lookup key, so
 * changing it loses the translation entered for the old wording. Numbers and names are filled in
 * after the lookup.
 */
#pragma once
// Texts of the file-manager mode and its batch operations, quoted as the user sees them.

#include <QCoreApplication>
#include <QString>

namespace fmtexts {

inline QString panelCaption() { return QCoreApplication::translate("FileManager", "ファイルマネージャ"); }
inline QString heading() { return QCoreApplication::translate("FileManager", "複数ファイルの操作"); }
inline QString instructions()
{
    return QCoreApplication::translate(
        "FileManager", "画像をクリックして、画像を選択してください。選択された画像をもう一度クリックすると選択が解除されます。");
}
inline QString bulkSelectionCaption() { return QCoreApplication::translate("FileManager", "一括選択"); }
inline QString selectedFilesCaption() { return QCoreApplication::translate("FileManager", "選択済みファイル"); }
inline QString operationsCaption() { return QCoreApplication::translate("FileManager", "選択ファイル"); }
inline QString showAllFiles() { return QCoreApplication::translate("FileManager", "画像以外もすべて表示"); }

// Faces of the panel's buttons.
inline QString selectPageFace() { return QCoreApplication::translate("FileManager", "ページ内"); }
inline QString selectFolderFace() { return QCoreApplication::translate("FileManager", "フォルダ内"); }
inline QString clearSelectionFace() { return QCoreApplication::translate("FileManager", "選択クリア"); }
inline QString copyFace() { return QCoreApplication::translate("FileManager", "保存"); }
inline QString moveFace() { return QCoreApplication::translate("FileManager", "移動"); }
inline QString deleteFace() { return QCoreApplication::translate("FileManager", "削除"); }
inline QString newFolderFace() { return QCoreApplication::translate("FileManager", "新規フォルダの作成"); }
inline QString closeFace() { return QCoreApplication::translate("FileManager", "閉じる"); }

// "選択済　3枚"
inline QString selectedCount(int count)
{
    return QCoreApplication::translate("FileManager", "選択済　%1枚").arg(count);
}
// "35枚　Page　2 / 2"
inline QString pageInfo(int fileCount, int page, int pageCount)
{
    return QCoreApplication::translate("FileManager", "%n枚　Page　%1 / %2", nullptr, fileCount).arg(page).arg(pageCount);
}

inline QString wizardHoldsFiles()
{
    return QCoreApplication::translate("FileManager",
                                       "このフォルダには、設定印刷ウイザードにて使用中のファイルが存在します。\n"
                                       "設定印刷ウイザード上のファイルをクリアした後、実行できます。");
}
inline QString cannotStartTitle() { return QCoreApplication::translate("FileManager", "ファイルマネージャを実行出来ません"); }

inline QString showAllQuestion()
{
    return QCoreApplication::translate("FileManager",
                                       "システムファイルなどを移動・削除してしまうとOSの再インストールが必要になります。\n"
                                       "初心者は「キャンセル」推奨。");
}
inline QString showAllTitle() { return QCoreApplication::translate("FileManager", "確認：画像以外のファイルも表示します"); }

// The window's caption blinking while the mode is on.
inline QString activeCaption() { return QCoreApplication::translate("FileManager", "ファイルマネージャ　作動中"); }
// Same source text and context as panelCaption, so one translation serves both.
inline QString idleCaption() { return QCoreApplication::translate("FileManager", "ファイルマネージャ"); }

// Batch operations.
inline QString copyPickerTitle(int n)
{
    // The nullptr fills the disambiguation parameter so that n reaches the count parameter, which
    // replaces %n; a negative n would leave the marker in the title.
    return QCoreApplication::translate("FileManager",
                                       "選択された　%n個のファイルを保存します。 保存先のフォルダを選択してください。",
                                       nullptr, n);
}
inline QString movePickerTitle(int n)
{
    return QCoreApplication::translate("FileManager",
                                       "選択された　%n個のファイルを移動します。 移動先のフォルダを選択してください。",
                                       nullptr, n);
}
inline QString copyNameClash()
{
    return QCoreApplication::translate(
        "FileManager", "保存先フォルダに同名のファイルが存在します。どちらかのファイル名を変更後、実行してください。");
}
inline QString moveNameClash()
{
    return QCoreApplication::translate(
        "FileManager", "移動先フォルダに同名のファイルが存在します。どちらかのファイル名を変更後、実行してください。\n"
                       "ファイル名の変更には「連番リネーム」をご使用されると便利です。");
}
inline QString nameClashTitle() { return QCoreApplication::translate("FileManager", "同名ファイルが存在します"); }
inline QString deleteQuestion(int n)
{
    // The three answers have different outcomes: Yes deletes for good, No sends to the trash and
    // Cancel does nothing. The caller's handling of the buttons has to match this wording.
    return QCoreApplication::translate("FileManager",
                                       "選択された　%n個のファイルを完全に削除（ゴミ箱には保存されません）します。\n \n"
                                       "「はい」：完全に削除　「いいえ」：ゴミ箱行き　「キャンセル」：実行せずに中止",
                                       nullptr, n);
}
inline QString deleteTitle() { return QCoreApplication::translate("FileManager", "要注意：ファイルの完全削除"); }

// The summary after a batch in which some files could not be handled.
inline QString failuresTitle() { return QCoreApplication::translate("FileManager", "処理できなかったファイルがあります"); }
inline QString failuresHeading(const QString& verb, int failed, int total)
{
    return QCoreApplication::translate("FileManager",
                                       "%1個のうち　%n個のファイルを%2できませんでした。\n"
                                       "これらのファイルは元の場所に残り、選択されたままです。",
                                       nullptr, failed)
        .arg(QString::number(total), verb);
}
// What could not be done, inside the summary's first sentence.
inline QString copyVerb() { return QCoreApplication::translate("FileManager", "保存", "could not be …"); }
// The third argument is a disambiguation: it gives 移動 an entry of its own here, apart from the
// button face in moveFace, so a translation can word the two differently.
inline QString moveVerb() { return QCoreApplication::translate("FileManager", "移動", "could not be …"); }
inline QString deleteVerb() { return QCoreApplication::translate("FileManager", "削除", "could not be …"); }
inline QString trashVerb() { return QCoreApplication::translate("FileManager", "ゴミ箱へ移動", "could not be …"); }
// One line of the summary: "photo.jpg：ディスクの空き容量が足りません。"
inline QString failureLine(const QString& name, const QString& reason)
{
    // Both values go in with one arg call, because a file name may itself contain a marker: with
    // chained calls a name such as "a%2.jpg" would have the reason put inside it.
    return QCoreApplication::translate("FileManager", "%1：%2").arg(name, reason);
}
inline QString moreFailures(int n) { return QCoreApplication::translate("FileManager", "ほか　%1個").arg(n); }
inline QString reasonDestinationGone(bool move)
{
    return move ? QCoreApplication::translate("FileManager", "移動先のフォルダが見つかりません。")
                : QCoreApplication::translate("FileManager", "保存先のフォルダが見つかりません。");
}
inline QString reasonStopped() { return QCoreApplication::translate("FileManager", "プログラムの終了により中断しました。"); }

} // namespace fmtexts
