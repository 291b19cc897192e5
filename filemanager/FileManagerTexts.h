#pragma once
// Texts of the file-manager mode and its batch operations, quoted as the user sees them.

#include <QString>

namespace fmtexts {

inline QString panelCaption() { return QStringLiteral("ファイルマネージャ"); }
inline QString heading() { return QStringLiteral("複数ファイルの操作"); }
inline QString instructions()
{
    return QStringLiteral("画像をクリックして、画像を選択してください。選択された画像をもう一度クリックすると選択が解除されます。");
}
inline QString bulkSelectionCaption() { return QStringLiteral("一括選択"); }
inline QString selectedFilesCaption() { return QStringLiteral("選択済みファイル"); }
inline QString operationsCaption() { return QStringLiteral("選択ファイル"); }
inline QString showAllFiles() { return QStringLiteral("画像以外もすべて表示"); }

// "選択済　3枚"
inline QString selectedCount(int count)
{
    return QStringLiteral("選択済　") + QString::number(count) + QStringLiteral("枚");
}
// "35枚　Page　2 / 2"
inline QString pageInfo(int fileCount, int page, int pageCount)
{
    return QString::number(fileCount) + QStringLiteral("枚　") + QStringLiteral("Page　") + QString::number(page)
        + QStringLiteral(" / ") + QString::number(pageCount);
}

inline QString wizardHoldsFiles()
{
    return QStringLiteral("このフォルダには、設定印刷ウイザードにて使用中のファイルが存在します。") + QLatin1Char('\n')
        + QStringLiteral("設定印刷ウイザード上のファイルをクリアした後、実行できます。");
}
inline QString cannotStartTitle() { return QStringLiteral("ファイルマネージャを実行出来ません"); }

inline QString showAllQuestion()
{
    return QStringLiteral("システムファイルなどを移動・削除してしまうとOSの再インストールが必要になります。") + QLatin1Char('\n')
        + QStringLiteral("初心者は「キャンセル」推奨。");
}
inline QString showAllTitle() { return QStringLiteral("確認：画像以外のファイルも表示します"); }

inline QString fileManagerActive() { return QStringLiteral("ファイルマネージャ　作動中"); }
inline QString fileManagerIdle() { return QStringLiteral("ファイルマネージャ"); }
inline QString renameActive() { return QStringLiteral("連番リネーム　作動中"); }
inline QString renameIdle() { return QStringLiteral("連番リネーム"); }

// Batch operations.
inline QString copyPickerTitle(int n)
{
    return QStringLiteral("選択された　") + QString::number(n)
        + QStringLiteral("個のファイルを保存します。 保存先のフォルダを選択してください。");
}
inline QString movePickerTitle(int n)
{
    return QStringLiteral("選択された　") + QString::number(n)
        + QStringLiteral("個のファイルを移動します。 移動先のフォルダを選択してください。");
}
inline QString copyNameClash()
{
    return QStringLiteral("保存先フォルダに同名のファイルが存在します。どちらかのファイル名を変更後、実行してください。");
}
inline QString moveNameClash()
{
    return QStringLiteral("移動先フォルダに同名のファイルが存在します。どちらかのファイル名を変更後、実行してください。")
        + QLatin1Char('\n') + QStringLiteral("ファイル名の変更には「連番リネーム」をご使用されると便利です。");
}
inline QString nameClashTitle() { return QStringLiteral("同名ファイルが存在します"); }
inline QString deleteQuestion(int n)
{
    return QStringLiteral("選択された　") + QString::number(n)
        + QStringLiteral("個のファイルを完全に削除（ゴミ箱には保存されません）します。") + QLatin1Char('\n')
        + QLatin1Char(' ') + QLatin1Char('\n')
        + QStringLiteral("「はい」：完全に削除　「いいえ」：ゴミ箱行き　「キャンセル」：実行せずに中止");
}
inline QString deleteTitle() { return QStringLiteral("要注意：ファイルの完全削除"); }

// The summary after a batch in which some files could not be handled.
inline QString failuresTitle() { return QStringLiteral("処理できなかったファイルがあります"); }
inline QString failuresHeading(const QString& verb, int failed, int total)
{
    return QString::number(total) + QStringLiteral("個のうち　") + QString::number(failed) + QStringLiteral("個のファイルを")
        + verb + QStringLiteral("できませんでした。") + QLatin1Char('\n')
        + QStringLiteral("これらのファイルは元の場所に残り、選択されたままです。");
}
inline QString copyVerb() { return QStringLiteral("保存"); }
inline QString moveVerb() { return QStringLiteral("移動"); }
inline QString deleteVerb() { return QStringLiteral("削除"); }
inline QString trashVerb() { return QStringLiteral("ゴミ箱へ移動"); }
// One line of the summary: "photo.jpg：ディスクの空き容量が足りません。"
inline QString failureLine(const QString& name, const QString& reason) { return name + QStringLiteral("：") + reason; }
inline QString moreFailures(int n) { return QStringLiteral("ほか　") + QString::number(n) + QStringLiteral("個"); }
inline QString reasonDestinationGone(bool move)
{
    return move ? QStringLiteral("移動先のフォルダが見つかりません。") : QStringLiteral("保存先のフォルダが見つかりません。");
}
inline QString reasonStopped() { return QStringLiteral("プログラムの終了により中断しました。"); }

} // namespace fmtexts
