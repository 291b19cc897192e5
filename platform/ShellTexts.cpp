#include "ShellTexts.h"

#include <QLocale>

#include <cerrno>

namespace platform::shelltexts {

namespace {

QString quoted(const QString& name)
{
    return QStringLiteral("「") + name + QStringLiteral("」");
}

} // namespace

QString deleteConfirmTitle() { return QStringLiteral("ファイルの削除の確認"); }
QString overwriteConfirmTitle() { return QStringLiteral("ファイルの上書きの確認"); }
QString mergeConfirmTitle() { return QStringLiteral("フォルダの上書きの確認"); }

QString deleteQuestion(const QString& name, bool isFolder, bool toTrash)
{
    const QString item = isFolder ? QStringLiteral("フォルダ") + quoted(name)
                                      + QStringLiteral("とその中のすべての項目")
                                  : quoted(name);
    if (toTrash)
        return item + QStringLiteral("をごみ箱に移動しますか？");
    return item + QStringLiteral("を完全に削除しますか？\n削除すると元に戻すことはできません。");
}

QString overwriteQuestion(const QString& name, bool copy)
{
    return (copy ? QStringLiteral("コピー先") : QStringLiteral("移動先"))
        + QStringLiteral("には既に") + quoted(name)
        + QStringLiteral("という名前のファイルがあります。\n"
                         "このファイルを置き換えますか？\n\n"
                         "「はい」：置き換える　「いいえ」：このファイルは飛ばす　"
                         "「キャンセル」：中止");
}

QString mergeQuestion(const QString& name, bool copy)
{
    return (copy ? QStringLiteral("コピー先") : QStringLiteral("移動先"))
        + QStringLiteral("には既に") + quoted(name)
        + QStringLiteral("という名前のフォルダがあります。\n"
                         "二つのフォルダの中身を一つにまとめ、同じ名前のファイルは置き換えますか？\n\n"
                         "「はい」：まとめる　「いいえ」：このフォルダは飛ばす　"
                         "「キャンセル」：中止");
}

QString errorTitle(Verb verb)
{
    return progressTitle(verb) + QStringLiteral("エラー");
}

QString errorText(Verb verb, const QString& name, const QString& reason, const QString& failedEntry,
                  const QString& afterGiven)
{
    QString what;
    QString after;
    switch (verb) {
    case Verb::Move:
        what = QStringLiteral("を移動できませんでした。");
        after = QStringLiteral("移動元のファイルはそのまま残っています。");
        break;
    case Verb::Copy:
        what = QStringLiteral("をコピーできませんでした。");
        after = QStringLiteral("コピー元のファイルはそのまま残っています。");
        break;
    case Verb::Rename:
        what = QStringLiteral("の名前を変更できませんでした。");
        after = QStringLiteral("ファイルは元の名前のまま残っています。");
        break;
    case Verb::Trash:
        what = QStringLiteral("をごみ箱に移動できませんでした。");
        after = QStringLiteral("ファイルは元の場所に残っています。");
        break;
    case Verb::Delete:
        what = QStringLiteral("を削除できませんでした。");
        after = QString();
        break;
    }
    if (!afterGiven.isEmpty())
        after = afterGiven;
    QString text = quoted(name) + what + QLatin1Char('\n') + reason;
    if (!failedEntry.isEmpty())
        text += QLatin1Char('\n') + QStringLiteral("問題のあった項目：") + quoted(failedEntry);
    if (!after.isEmpty())
        text += QLatin1Char('\n') + after;
    return text;
}

QString reasonOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("ディスクの空き領域が足りません。");
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスが拒否されました。このファイルまたはフォルダを変更する権限がありません。");
    case EROFS:
        return QStringLiteral("ディスクが書き込み禁止になっています。");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("ファイルまたはフォルダが見つかりません。移動されたか、削除された可能性があります。");
    case EIO:
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ESTALE:
        return QStringLiteral("ディスクを読み書きできません。メディアが取り出されたか、壊れている可能性があります。");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名またはパスが長すぎます。");
    case EEXIST:
    case ENOTEMPTY:
        return reasonTargetExists();
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("ファイルまたはフォルダが使用中です。");
    case EILSEQ:
        return QStringLiteral("このディスクでは使えない文字がファイル名に含まれています。");
    case EMLINK:
    case ELOOP:
        return QStringLiteral("フォルダの階層が深すぎます。");
    default:
        return QStringLiteral("予期しないエラーが発生しました（エラー番号 %1）。").arg(error);
    }
}

QString reasonSourceCannotBeRemoved(const QString& why)
{
    return QStringLiteral("移動元から削除できないため、移動できません。") + why;
}

QString reasonSourceRemovedInPart(const QString& why)
{
    return QStringLiteral("移動元からすべての項目を削除することはできませんでした。") + why;
}

QString afterMoveCopyTakenBack()
{
    return QStringLiteral("移動先に作ったコピーは取り除きました。ファイルは移動元にだけ残っています。");
}

QString afterMoveCopyKept()
{
    return QStringLiteral("移動先に作ったコピーも取り除けなかったため、ファイルは移動元と移動先の両方にあります。");
}

QString afterMoveReplacedAndSourceKept()
{
    return QStringLiteral("移動先のファイルは置き換えられ、移動元のファイルもそのまま残っています。");
}

QString afterFolderMovedInPart(const QString& target, const QStringList& left, int more)
{
    QString text = QStringLiteral("すべての項目は移動先") + quoted(target) + QStringLiteral("にコピーされています。");
    if (left.isEmpty() && more == 0)
        return text + QStringLiteral("\n移動元には中身のないフォルダが残っています。");
    text += QStringLiteral("\n次の項目は移動元にも残っています：");
    for (const QString& entry : left)
        text += QLatin1Char('\n') + quoted(entry);
    if (more > 0)
        text += QStringLiteral("\nほか %1 項目").arg(more);
    return text;
}

QString reasonSameFile() { return QStringLiteral("元のファイルと同じ場所に同じ名前が指定されています。"); }
QString reasonIntoItself() { return QStringLiteral("指定された先のフォルダが、元のフォルダの中にあります。"); }
QString reasonTargetExists() { return QStringLiteral("同じ名前のファイルまたはフォルダが既にあります。別の名前を指定してください。"); }
QString reasonFolderOntoFile() { return QStringLiteral("移動先に同じ名前のファイルがあるため、フォルダを置くことができません。"); }
QString reasonFileOntoFolder() { return QStringLiteral("移動先に同じ名前のフォルダがあるため、ファイルを置くことができません。"); }
QString reasonSizeMismatch() { return QStringLiteral("書き込んだファイルの大きさが元のファイルと一致しません。"); }
QString reasonNoTrash() { return QStringLiteral("このディスクにはごみ箱を作成できません。"); }
QString reasonUnsupportedEntry() { return QStringLiteral("通常のファイルでもフォルダでもない項目は扱えません。"); }
QString reasonBadOperation() { return QStringLiteral("操作の指定が正しくありません。"); }

QString progressTitle(Verb verb)
{
    switch (verb) {
    case Verb::Move:
        return QStringLiteral("ファイルの移動");
    case Verb::Copy:
        return QStringLiteral("ファイルのコピー");
    case Verb::Delete:
    case Verb::Trash:
        return QStringLiteral("ファイルの削除");
    case Verb::Rename:
        return QStringLiteral("名前の変更");
    }
    return {};
}

QString progressLabel(Verb verb, const QString& name)
{
    switch (verb) {
    case Verb::Move:
        return quoted(name) + QStringLiteral("を移動しています…");
    case Verb::Copy:
        return quoted(name) + QStringLiteral("をコピーしています…");
    case Verb::Delete:
        return quoted(name) + QStringLiteral("を削除しています…");
    case Verb::Trash:
        return quoted(name) + QStringLiteral("をごみ箱に移動しています…");
    case Verb::Rename:
        return quoted(name) + QStringLiteral("の名前を変更しています…");
    }
    return {};
}

QString cancelButton() { return QStringLiteral("キャンセル"); }

QString propertiesTitle(const QString& name) { return name + QStringLiteral("のプロパティ"); }
QString propertiesName() { return QStringLiteral("名前："); }
QString propertiesFolder() { return QStringLiteral("場所："); }
QString propertiesSize() { return QStringLiteral("サイズ："); }

QString propertiesBytes(qint64 bytes)
{
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(bytes) + QStringLiteral(" バイト");
}

QString propertiesPixelSize() { return QStringLiteral("画像の大きさ："); }

QString propertiesPixels(int width, int height)
{
    return QStringLiteral("%1 × %2 ピクセル").arg(width).arg(height);
}

QString propertiesUnreadablePicture() { return QStringLiteral("（読み込めません）"); }
QString propertiesModified() { return QStringLiteral("更新日時："); }
QString propertiesReadOnly() { return QStringLiteral("読み取り専用："); }
QString propertiesYes() { return QStringLiteral("はい"); }
QString propertiesNo() { return QStringLiteral("いいえ"); }
QString propertiesClose() { return QStringLiteral("閉じる"); }

QString paintNotStartedTitle() { return QStringLiteral("ペイントで開く"); }

QString paintNotStartedText()
{
    return QStringLiteral("画像を編集するプログラムが見つからないため、ペイントで開くことができません。\n"
                          "kolourpaint などの画像編集ソフトをインストールしてください。");
}

} // namespace platform::shelltexts
