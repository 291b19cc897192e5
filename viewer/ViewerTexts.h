#pragma once
// Texts of the viewer and of the single-file commands of both pop-up menus.

#include <QCoreApplication>
#include <QString>

namespace viewer::texts {

// Appended to the viewer's title while the main window is browsing.
inline QString popupHint() { return QCoreApplication::translate("Viewer", "　　右クリック:ポップアップメニュー"); }

// Captions of the hidden menus that hold the pop-up items.
inline QString mainMenuCaption() { return QStringLiteral("file"); }
inline QString viewerMenuCaption() { return QCoreApplication::translate("Viewer", "ファイル"); }

// Pop-up items. The two menus differ in some of their parentheses, which are full-width.
inline QString mainSaveCaption() { return QCoreApplication::translate("Viewer", "保存(&S）"); }
inline QString viewerSaveCaption() { return QCoreApplication::translate("Viewer", "保存(&S)"); }
inline QString renameCaption() { return QCoreApplication::translate("Viewer", "名前の変更(&N）"); }
inline QString mainMoveCaption() { return QCoreApplication::translate("Viewer", "移動(&T)"); }
inline QString viewerMoveCaption() { return QCoreApplication::translate("Viewer", "移動（&T)"); }
inline QString deleteCaption() { return QCoreApplication::translate("Viewer", "削除(&D)"); }
inline QString paintCaption() { return QCoreApplication::translate("Viewer", "ペイントで開く"); }
inline QString propertiesCaption() { return QCoreApplication::translate("Viewer", "プロパティ(&R)"); }
inline QString sendToWizardCaption() { return QCoreApplication::translate("Viewer", "画像を設定印刷ウイザードへ送る"); }

// The save dialog: its one filter and the titles that name the file.
inline QString saveFilterName() { return QCoreApplication::translate("Viewer", "画像ファイル(BMP,JPG,GIF)"); }
inline QString saveFilterPatterns() { return QStringLiteral("*.jpg;*.bmp;*.gif"); }
inline QString saveTitle(const QString& name)
{
    return QCoreApplication::translate("Viewer", "%1　を保存します。").arg(name);
}
inline QString renameTitle(const QString& name)
{
    return QCoreApplication::translate("Viewer", "%1　をリネームします。").arg(name);
}
inline QString moveTitle(const QString& name)
{
    return QCoreApplication::translate("Viewer", "%1　を移動します。").arg(name);
}

inline QString deleteRefusedText()
{
    return QCoreApplication::translate("Viewer", "このファイルは、設定印刷ウイザードにて使用中のため、現在削除することはできません。");
}
inline QString deleteRefusedTitle() { return QCoreApplication::translate("Viewer", "削除できません"); }

inline QString propertiesFailedText() { return QCoreApplication::translate("Viewer", "プロパティが表示できませんでした"); }
// Title of a message box that names none of its own.
inline QString applicationTitle() { return QCoreApplication::translate("Viewer", "Kestrovフォトアルバム"); }

inline QString wizardFullText() { return QCoreApplication::translate("Viewer", "画像数が20枚に達しています。"); }
inline QString wizardFullTitle() { return QStringLiteral("FULL!"); }

} // namespace viewer::texts
