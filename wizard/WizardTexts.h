/*
 * Supplies the wizard's wording through small functions that look up the translation at each call,
 * so a text follows the translator installed at that moment. The Japanese literal is both the
 * lookup key and the text shown when no translation is found, so changing one letter of it cuts it
 * off from its existing translations. The help functions share a page number counted from 0, and
 * only the indicator adds 1 for display.
 */
#pragma once
// Every text the layout print wizard shows, and its help pages.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace wizard::texts {

inline QString caption() { return QCoreApplication::translate("Wizard", "設定印刷ウイザード"); }
// sheetDocument puts this into the print request as the name of the job.
inline QString jobTitle() { return QCoreApplication::translate("Wizard", "設定印刷ウイザード"); }
// Under the main window's list of the pictures sent: "↑選択済画像数 3/20".
inline QString counterText(int count) { return QCoreApplication::translate("Wizard", "↑選択済画像数 %1/20").arg(count); }

// The main window's wizard button with an empty wizard list.
inline QString emptyListMessage()
{
    // The adjacent literals join into one key. The 20 is written out in the text, so it has to be
    // changed by hand along with WizardList::Capacity and SlotCount.
    return QCoreApplication::translate("Wizard", "画像を右クリックして、ポュプアップメニューの「画像を設定印刷ウイザードに送る」にて"
                                                 "画像を設定印刷ウイザードに送ってください。最大20枚まで送れます。");
}
inline QString emptyListTitle() { return QCoreApplication::translate("Wizard", "設定印刷ウイザード上に画像がありません！"); }

inline QString fieldsCaption() { return QCoreApplication::translate("Wizard", "配置・画像サイズ(単位mm）"); }
inline QString leftLabel() { return QCoreApplication::translate("Wizard", "左端"); }
inline QString topLabel() { return QCoreApplication::translate("Wizard", "上端"); }
inline QString widthLabel() { return QCoreApplication::translate("Wizard", "幅"); }
// The height is for display: numericEntry takes no height, as it follows from the width and the
// picture's proportions.
inline QString heightLabel() { return QCoreApplication::translate("Wizard", "高さ"); }
inline QString paperCaption() { return QCoreApplication::translate("Wizard", "用紙サイズ"); }
inline QString a4() { return QCoreApplication::translate("Wizard", "Ａ４"); }
inline QString b5() { return QCoreApplication::translate("Wizard", "Ｂ５"); }
inline QString postcard() { return QCoreApplication::translate("Wizard", "はがき"); }
inline QString orientationCaption() { return QCoreApplication::translate("Wizard", "方向"); }
inline QString portrait() { return QCoreApplication::translate("Wizard", "縦"); }
inline QString helpCaption() { return QCoreApplication::translate("Wizard", "設定印刷ウイザードの使い方"); }

inline QString postcardWarning()
{
    // The closing sentence, that the card cannot be laid sideways, agrees with sheetDocument,
    // which prints a postcard in portrait whatever the flag says.
    return QCoreApplication::translate("Wizard", "　***　はがき印刷時の注意　***　　はがきはサイズが小さいためプリンターの性能による"
                                                 "画像の配置ずれが目立ちます。画像は心持ち左側に寄せボトム寄りに引いた線より上に"
                                                 "画像を配置することをお勧め致します。はがきの横置きはできません。");
}

// Faces of the picture buttons.
inline QString printFace() { return QCoreApplication::translate("Wizard", "印刷"); }
inline QString bmpFace() { return QCoreApplication::translate("Wizard", "BMP 保存"); }
inline QString pdfFace() { return QCoreApplication::translate("Wizard", "PDFで保存"); }
inline QString clearFace() { return QCoreApplication::translate("Wizard", "クリア"); }
inline QString albumPrintFace() { return QCoreApplication::translate("Wizard", "設定印刷ウイザードのカタログ印刷（A5）"); }

// The BMP export.
inline QString bmpFilterName() { return QCoreApplication::translate("Wizard", "画像ファイル(BMP)"); }
// A file pattern and not wording, so it is left untranslated.
inline QString bmpFilterPattern() { return QStringLiteral("*.bmp"); }
inline QString bmpDialogTitle() { return QCoreApplication::translate("Wizard", "画像プレビューをBMP保存します。"); }
inline QString bmpOnlyMessage() { return QCoreApplication::translate("Wizard", "BMPにて保存してください"); }
inline QString errorTitle() { return QCoreApplication::translate("Wizard", "エラー"); }
inline QString writeFailedMessage(const QString& path, const QString& reason)
{
    // Both values go in with one arg call, so a "%2" inside the path stays as it is; two chained
    // calls would put the reason there.
    return QCoreApplication::translate("Wizard", "「%1」を保存できませんでした。\n%2").arg(path, reason);
}

// The PDF export and the pictures that cannot be read for printing.
inline QString pdfDialogTitle() { return QCoreApplication::translate("Wizard", "画像プレビューをPDF保存します。"); }
inline QString pdfOnlyMessage() { return QCoreApplication::translate("Wizard", "PDFにて保存してください"); }
inline QString unreadableMessage(const QStringList& paths)
{
    // The paths are appended and not filled in through arg, so percent signs in file names are
    // harmless. The line break that ends the literal belongs to the key and puts the first path on
    // its own line.
    return QCoreApplication::translate("Wizard", "次の画像を読み込めません。ファイルが移動・削除されていないか確認してください。\n")
           + paths.join(QLatin1Char('\n'));
}

// Clearing.
inline QString clearQuestion() { return QCoreApplication::translate("Wizard", "設定印刷ウイザード上の画像をクリアーして、このウイザードを閉じます。"); }
inline QString confirmTitle() { return QCoreApplication::translate("Wizard", "確認"); }

// The help pages, shown one at a time; they wrap around in both directions.
inline constexpr int HelpPageCount = 8;
QString helpText(int page);
// "1/8" … "8/8".
inline QString helpIndicator(int page) { return QStringLiteral("%1/%2").arg(page + 1).arg(HelpPageCount); }
// Only the last page wraps: 7 leads to 0. The page must already be in 0 to 7, as a larger number
// would just keep counting up.
inline int nextHelpPage(int page) { return page + 1 == HelpPageCount ? 0 : page + 1; }
// The reverse step: 0 leads to 7, and 7 back to 6.
inline int previousHelpPage(int page) { return page == 0 ? HelpPageCount - 1 : page - 1; }

} // namespace wizard::texts
