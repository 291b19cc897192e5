/*
 * Registers IPA families as substitutes for Japanese font names, then sets the application's
 * default font.
 */
#include "Fonts.h"

#include <QFont>
#include <QGuiApplication>

namespace fonts {

void installJapaneseFonts()
{
    const QString gothic = QStringLiteral("IPAGothic");
    const QString pgothic = QStringLiteral("IPAPGothic");
    const QString mincho = QStringLiteral("IPAMincho");
    const QString pmincho = QStringLiteral("IPAPMincho");
    // Qt tries the substitutes in list order when the named family is missing, so the matching
    // pitch comes first and the other is the fallback.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), {gothic, pgothic});
    QFont::insertSubstitutions(QStringLiteral("MS Gothic"), {gothic, pgothic});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), {pgothic, gothic});
    QFont::insertSubstitutions(QStringLiteral("MS PGothic"), {pgothic, gothic});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"), {mincho, pmincho});
    QFont::insertSubstitutions(QStringLiteral("MS Mincho"), {mincho, pmincho});
    QFont ui(pgothic);
    // Pixels, unlike points, do not vary with the screen's logical DPI.
    ui.setPixelSize(12);
    ui.setStyleStrategy(QFont::PreferAntialias);
    QGuiApplication::setFont(ui);
}

} // namespace fonts
