#pragma once
// Texts of the album index and the open-file command of the browsing window.

#include <QString>

namespace browsetexts {

// The build question: the folder, then what the command does.
inline QString buildQuestion(const QString& folder)
{
    return folder + QStringLiteral("\n")
        + QStringLiteral("の下層にあるフォルダから画像を1枚づつ抜き出しmenuフォルダの作成を行ないます。")
        + QStringLiteral("\n") + QStringLiteral("menuフォルダを作成してよろしいですか？");
}
inline QString buildTitle() { return QStringLiteral("確認：menuフォルダの作成"); }
inline QString replaceQuestion()
{
    return QStringLiteral("既存のmenuフォルダを消去し、新しいmenuフォルダを作成します。");
}
inline QString replaceTitle() { return QStringLiteral("すでにmenuフォルダが存在します"); }
inline QString nothingFoundText()
{
    return QStringLiteral("画像ファイルの検出が出来ませんでしたので、menuフォルダの作成を中止します。");
}
inline QString nothingFoundTitle() { return QStringLiteral("画像ファイル未検出！"); }

// The index folder itself could not be made.
inline QString notCreatedText(const QString& reason)
{
    return QStringLiteral("menuフォルダを作成できませんでした。") + QStringLiteral("\n") + reason;
}
inline QString notCreatedTitle() { return QStringLiteral("エラー"); }

// Albums whose picture could not be copied: one line each, at most this many.
inline constexpr int listedFailures = 15;
inline QString copyFailedTitle() { return QStringLiteral("エラー：menuフォルダの作成"); }
inline QString copyFailedHead()
{
    return QStringLiteral("次のフォルダの画像をmenuフォルダにコピーできませんでした。");
}
inline QString copyFailedLine(const QString& album, const QString& file, const QString& reason)
{
    return QStringLiteral("「") + album + QStringLiteral("」の") + file + QStringLiteral("：") + reason;
}
inline QString copyFailedMore(int count)
{
    return QStringLiteral("ほか%1フォルダ").arg(count);
}
inline QString copyFailedOthersCopied()
{
    return QStringLiteral("ほかのフォルダの画像はコピーしました。");
}
inline QString copyFailedNoneCopied()
{
    return QStringLiteral("コピーできた画像がないため、menuフォルダの作成を中止します。");
}
// Progress of the build.
inline QString progressTitle() { return QStringLiteral("menuフォルダの作成"); }
inline QString progressLabel(const QString& album) { return QStringLiteral("「") + album + QStringLiteral("」"); }

// A jump whose folder is not there.
inline QString missingFolderText()
{
    return QStringLiteral("フォルダが存在しません。menuフォルダを再作成する必要があります。");
}
inline QString missingFolderTitle() { return QStringLiteral("エラー "); }

// F5 in a folder without an index folder.
inline QString noMenuText(const QString& folder)
{
    return folder + QStringLiteral("　の下層に「menu」フォルダは存在しません。");
}
inline QString noMenuTitle() { return QStringLiteral("menuは存在しません"); }

// The open-file dialog.
inline QString openFilterName() { return QStringLiteral("画像ファイル(BMP,JPG,GIF)"); }
inline QString openFilterPatterns() { return QStringLiteral("*.jpg;*.bmp;*.gif"); }
inline QString openTitle() { return QStringLiteral("ファイルを開く"); }

} // namespace browsetexts
