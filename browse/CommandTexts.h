#pragma once
// Texts of the album index and the open-file command of the browsing window.

#include <QCoreApplication>
#include <QString>

namespace browsetexts {

// The build question: the folder, then what the command does.
inline QString buildQuestion(const QString& folder)
{
    return QCoreApplication::translate("AlbumIndex",
                                       "%1\nの下層にあるフォルダから画像を1枚づつ抜き出しmenuフォルダの作成を行ないます。\n"
                                       "menuフォルダを作成してよろしいですか？")
        .arg(folder);
}
inline QString buildTitle() { return QCoreApplication::translate("AlbumIndex", "確認：menuフォルダの作成"); }
inline QString replaceQuestion()
{
    return QCoreApplication::translate("AlbumIndex", "既存のmenuフォルダを消去し、新しいmenuフォルダを作成します。");
}
inline QString replaceTitle() { return QCoreApplication::translate("AlbumIndex", "すでにmenuフォルダが存在します"); }
// A plain file (not a folder) stands where the index folder goes.
inline QString replaceFileQuestion()
{
    return QCoreApplication::translate("AlbumIndex", "フォルダではない「menu」という名前のファイルがあります。\n"
                                                     "このファイルをごみ箱に移し、新しいmenuフォルダを作成します。");
}
inline QString replaceFileTitle()
{
    return QCoreApplication::translate("AlbumIndex", "すでにmenuという名前のファイルが存在します");
}
inline QString nothingFoundText()
{
    return QCoreApplication::translate("AlbumIndex",
                                       "画像ファイルの検出が出来ませんでしたので、menuフォルダの作成を中止します。");
}
inline QString nothingFoundTitle() { return QCoreApplication::translate("AlbumIndex", "画像ファイル未検出！"); }

// The index folder itself could not be made.
inline QString notCreatedText(const QString& reason)
{
    return QCoreApplication::translate("AlbumIndex", "menuフォルダを作成できませんでした。\n%1").arg(reason);
}
inline QString notCreatedTitle() { return QCoreApplication::translate("AlbumIndex", "エラー"); }

// Albums whose picture could not be copied: one line each, at most this many.
inline constexpr int listedFailures = 15;
inline QString copyFailedTitle() { return QCoreApplication::translate("AlbumIndex", "エラー：menuフォルダの作成"); }
inline QString copyFailedHead()
{
    return QCoreApplication::translate("AlbumIndex", "次のフォルダの画像をmenuフォルダにコピーできませんでした。");
}
inline QString copyFailedLine(const QString& album, const QString& file, const QString& reason)
{
    return QCoreApplication::translate("AlbumIndex", "「%1」の%2：%3").arg(album, file, reason);
}
inline QString copyFailedMore(int count)
{
    return QCoreApplication::translate("AlbumIndex", "ほか%nフォルダ", nullptr, count);
}
inline QString copyFailedOthersCopied()
{
    return QCoreApplication::translate("AlbumIndex", "ほかのフォルダの画像はコピーしました。");
}
inline QString copyFailedNoneCopied()
{
    return QCoreApplication::translate("AlbumIndex", "コピーできた画像がないため、menuフォルダの作成を中止します。");
}
// Progress of the build.
inline QString progressTitle() { return QCoreApplication::translate("AlbumIndex", "menuフォルダの作成"); }
inline QString progressLabel(const QString& album)
{
    return QCoreApplication::translate("AlbumIndex", "「%1」").arg(album);
}

// A jump whose folder is not there.
inline QString missingFolderText()
{
    return QCoreApplication::translate("AlbumIndex", "フォルダが存在しません。menuフォルダを再作成する必要があります。");
}
inline QString missingFolderTitle() { return QCoreApplication::translate("AlbumIndex", "エラー "); }

// F5 in a folder without an index folder.
inline QString noMenuText(const QString& folder)
{
    return QCoreApplication::translate("AlbumIndex", "%1　の下層に「menu」フォルダは存在しません。").arg(folder);
}
inline QString noMenuTitle() { return QCoreApplication::translate("AlbumIndex", "menuは存在しません"); }

// The open-file dialog.
inline QString openFilterName() { return QCoreApplication::translate("AlbumIndex", "画像ファイル(BMP,JPG,GIF)"); }
inline QString openFilterPatterns() { return QStringLiteral("*.jpg;*.bmp;*.gif"); }
inline QString openTitle() { return QCoreApplication::translate("AlbumIndex", "ファイルを開く"); }

} // namespace browsetexts
