#pragma once
// Texts of the application shell.

#include <QString>

namespace texts {

inline QString mainCaption()
{
    return QStringLiteral("Kestrovフォトアルバム　Ver.2.26   　画像ダブルクリック：原寸表示");
}
inline QString exitQuestion() { return QStringLiteral("Kestrovフォトアルバムを終了します。"); }
inline QString exitTitle() { return QStringLiteral("終了確認"); }
inline QString folderManagerCaption() { return QStringLiteral("フォルダマネージャ"); }
inline QString fileTypeCaption() { return QStringLiteral("【画像ファイル】"); }
inline QString fileManagerCaption() { return QStringLiteral("ファイルマネージャ"); }
inline QString renameCaption() { return QStringLiteral("連番リネーム"); }
inline QString siblingListJobTitle() { return QStringLiteral("フォルダ一覧"); }
inline QString openFolderTitle() { return QStringLiteral("フォルダ名から開きます。フォルダを選択してください。"); }

} // namespace texts
