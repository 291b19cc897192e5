/*
 * Looks up the shell's captions and messages at the moment they are asked for, so a text fetched
 * before the translator is installed stays Japanese. The Japanese source is both the lookup key
 * and the result when no translator knows it.
 */
#pragma once
// Texts of the application shell.

#include <QCoreApplication>
#include <QString>

namespace texts {

inline QString mainCaption()
{
    // The catalogue's entry must match this text exactly, wide spaces and version number included,
    // or the caption appears in Japanese.
    return QCoreApplication::translate("MainWindow", "Kestrovフォトアルバム　Ver.2.26   　画像ダブルクリック：原寸表示");
}
inline QString exitQuestion() { return QCoreApplication::translate("MainWindow", "Kestrovフォトアルバムを終了します。"); }
inline QString exitTitle() { return QCoreApplication::translate("MainWindow", "終了確認"); }
inline QString folderManagerCaption() { return QCoreApplication::translate("MainWindow", "フォルダマネージャ"); }
inline QString fileTypeCaption() { return QCoreApplication::translate("MainWindow", "【画像ファイル】"); }
inline QString fileManagerCaption() { return QCoreApplication::translate("MainWindow", "ファイルマネージャ"); }
inline QString renameCaption() { return QCoreApplication::translate("MainWindow", "連番リネーム"); }
inline QString siblingListJobTitle() { return QCoreApplication::translate("MainWindow", "フォルダ一覧"); }
inline QString openFolderTitle()
{
    return QCoreApplication::translate("MainWindow", "フォルダ名から開きます。フォルダを選択してください。");
}
inline QString deviceNotReadyText() { return QCoreApplication::translate("MainWindow", "デバイスの用意が出来ていません！"); }
inline QString errorTitle() { return QCoreApplication::translate("MainWindow", "エラー"); }

} // namespace texts
