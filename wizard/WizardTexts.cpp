/*
 * Returns one help page by its number, counted from 0, translated at the moment of the call.
 */
#include "WizardTexts.h"

#include <QCoreApplication>

namespace wizard::texts {

QString helpText(int page)
{
    // The macro only marks the texts for the translation tools; the lookup happens below and must
    // use the same "WizardHelp" context. Keep the number of texts equal to HelpPageCount, since a
    // shorter list would leave null pointers at the end.
    static const char* const pages[HelpPageCount] = {
        QT_TRANSLATE_NOOP("WizardHelp", "画像を枠内にドラッグドロップして画像の配置をして下さい。画像サイズの変更をしたいときは画像上で右クリックしながら右にドラックすると拡大、左で縮小します。"),
        QT_TRANSLATE_NOOP("WizardHelp", "設定印刷ウイザードに画像を追加したい時は、いつでも設定印刷ウイザードに画像を追加することができます。"),
        QT_TRANSLATE_NOOP("WizardHelp", "設定印刷ウイザードに送った画像のアルバム印刷もできます。画像の配置後でも、最初の配置にてアルバム印刷（A5）します。"),
        QT_TRANSLATE_NOOP("WizardHelp", "正確な配置・サイズにて印刷したいときは、右のテキストボックスに直接入力し、右側にあるリターンボタンをクリックしてください。注意：高さには入力できません。"),
        QT_TRANSLATE_NOOP("WizardHelp", "プリンターの性能により、多少のずれが生じます。ずれを考慮して配置しましょう。注意：画像が用紙サイズを超えると機種によってエラーが出るようです。"),
        QT_TRANSLATE_NOOP("WizardHelp", "用紙上に配置した画像をBMP形式にて保存できます。きれいに配置できた時の記念に保存してみてはいかがでしょうか？"),
        QT_TRANSLATE_NOOP("WizardHelp", "ヒント：画像選択の際、印刷しようか迷った時は設定印刷ウイザードにとりあえず送ってしまいましょう。レイアウト時に使用するかどうか決めればいいことですので・・・。"),
        QT_TRANSLATE_NOOP("WizardHelp", "最後に、このソフトはフリーウェアです。自由にコピー・配布してください。Kestrovフォトアルバムをご利用いただき、ありがとうございました。　　　　　ちゃお！"),
    };
    // A page out of range gives an empty string.
    if (page < 0 || page >= HelpPageCount)
        return QString();
    return QCoreApplication::translate("WizardHelp", pages[page]);
}

} // namespace wizard::texts
