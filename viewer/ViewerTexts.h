#pragma once
// Texts of the viewer and of the single-file commands of both pop-up menus.

#include <QString>

namespace viewer::texts {

// Appended to the viewer's title while the main window is browsing.
inline QString popupHint() { return QStringLiteral("　　右クリック:ポップアップメニュー"); }

// Captions of the hidden menus that hold the pop-up items.
inline QString mainMenuCaption() { return QStringLiteral("file"); }
inline QString viewerMenuCaption() { return QStringLiteral("ファイル"); }

// Pop-up items. The two menus differ in some of their parentheses, which are full-width.
inline QString mainSaveCaption() { return QStringLiteral("保存(&S）"); }
inline QString viewerSaveCaption() { return QStringLiteral("保存(&S)"); }
inline QString renameCaption() { return QStringLiteral("名前の変更(&N）"); }
inline QString mainMoveCaption() { return QStringLiteral("移動(&T)"); }
inline QString viewerMoveCaption() { return QStringLiteral("移動（&T)"); }
inline QString deleteCaption() { return QStringLiteral("削除(&D)"); }
inline QString paintCaption() { return QStringLiteral("ペイントで開く"); }
inline QString propertiesCaption() { return QStringLiteral("プロパティ(&R)"); }
inline QString sendToWizardCaption() { return QStringLiteral("画像を設定印刷ウイザードへ送る"); }

// The save dialog: its one filter and the title text after the file name.
inline QString saveFilterName() { return QStringLiteral("画像ファイル(BMP,JPG,GIF)"); }
inline QString saveFilterPatterns() { return QStringLiteral("*.jpg;*.bmp;*.gif"); }
inline QString saveTitle() { return QStringLiteral("　を保存します。"); }
inline QString renameTitle() { return QStringLiteral("　をリネームします。"); }
inline QString moveTitle() { return QStringLiteral("　を移動します。"); }

inline QString deleteRefusedText()
{
    return QStringLiteral("このファイルは、設定印刷ウイザードにて使用中のため、現在削除することはできません。");
}
inline QString deleteRefusedTitle() { return QStringLiteral("削除できません"); }

inline QString propertiesFailedText() { return QStringLiteral("プロパティが表示できませんでした"); }
// Title of a message box that names none of its own.
inline QString applicationTitle() { return QStringLiteral("Kestrovフォトアルバム"); }

inline QString wizardFullText() { return QStringLiteral("画像数が20枚に達しています。"); }
inline QString wizardFullTitle() { return QStringLiteral("FULL!"); }

} // namespace viewer::texts
