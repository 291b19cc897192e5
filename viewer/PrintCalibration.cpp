/*
 * Supports correcting the print position. drawCalibrationSheet() prints two rulers and a cross
 * under the correction in force, the user measures them, parseMillimetres() reads numbers from
 * typed text, and correctionFrom() turns the measurements into a new correction. The texts at the
 * end are looked up on each call, so they follow the translator installed at that time.
 */
#include "PrintCalibration.h"

#include <QCoreApplication>

#include <QRegularExpression>
#include <cmath>

namespace calibration {

void drawCalibrationSheet(platform::Printer& p, const QString& printerName)
{
    const QColor black = platform::paletteColor(0);
    p.setLineWidth(0.1);
    // The top ruler along y = 0 and the left ruler along x = 0, both from the printable
    // corner; ticks every millimetre, longer every 5 and 10.
    p.line(QPointF(0, 0), QPointF(kRulerLengthMm, 0), black);
    p.line(QPointF(0, 0), QPointF(0, kRulerLengthMm), black);
    for (int mm = 0; mm <= int(kRulerLengthMm); ++mm) {
        // The test for 10 comes first because multiples of 10 are also multiples of 5: 20 gets 6
        // mm, 15 gets 4 mm and 13 gets 2 mm.
        const double tick = mm % 10 == 0 ? 6.0 : mm % 5 == 0 ? 4.0 : 2.0;
        p.line(QPointF(mm, 0), QPointF(mm, tick), black);
        p.line(QPointF(0, mm), QPointF(tick, mm), black);
    }
    p.setFont(QStringLiteral("ＭＳ ゴシック"), 7);
    p.setForeColor(black);
    for (int mm = 10; mm <= int(kRulerLengthMm); mm += 10) {
        const QString number = QString::number(mm);
        // Half the text's width is taken off to centre the number on its tick. Starting at 6.5
        // keeps it clear of the longest ticks, which end at 6.
        p.setCurrentXY(mm - p.textWidth(number) / 2, 6.5);
        p.printLine(number);
        p.setCurrentXY(7, mm - p.textHeight() / 2);
        p.printLine(number);
    }
    // The cross at (100, 100) with a small square around its centre.
    p.line(QPointF(kCrossAtMm - kCrossArmMm, kCrossAtMm), QPointF(kCrossAtMm + kCrossArmMm, kCrossAtMm), black);
    p.line(QPointF(kCrossAtMm, kCrossAtMm - kCrossArmMm), QPointF(kCrossAtMm, kCrossAtMm + kCrossArmMm), black);
    // The square runs from 98 to 102 in both directions, with the point to be measured in its
    // middle.
    p.rectangle(QRectF(kCrossAtMm - 2, kCrossAtMm - 2, 4, 4), black);

    // How to measure, with the distances from the paper's edges the cross should have.
    const QPointF origin = p.printableOriginMm();
    p.setFont(QStringLiteral("ＭＳ ゴシック"), 10);
    p.setForeColor(platform::paletteColor(1));
    p.setCurrentXY(20, 30);
    const QStringList lines = {
        QCoreApplication::translate("PrintCorrection", "印刷位置の補正用紙　プリンター：%1").arg(printerName),
        QString(),
        QCoreApplication::translate("PrintCorrection", "１．上の定規と左の定規の 0 から 150 までの長さを、定規で測ってください。"),
        QCoreApplication::translate("PrintCorrection", "２．十字の中心が、本来の位置から横と縦に何 mm ずれているかを測ってください。"),
        QCoreApplication::translate("PrintCorrection", "　　本来の位置：用紙の左端から %1 mm、上端から %2 mm")
            .arg(origin.x() + kCrossAtMm, 0, 'f', 1)
            .arg(origin.y() + kCrossAtMm, 0, 'f', 1),
        QCoreApplication::translate("PrintCorrection", "　　（右と下へのずれはプラス、左と上へのずれはマイナス）"),
        QCoreApplication::translate("PrintCorrection", "３．測った値を「印刷位置の補正」の窓に入力して、保存してください。"),
    };
    for (const QString& line : lines) {
        // Only x is set again for each line. The height is set once before the loop and then left
        // to printLine().
        p.setCurrentX(20);
        p.printLine(line);
    }
}

// The result replaces the current correction and is not added to it, since the current one is
// already part of the calculation. With an offset of -2, a scale of 1 and a sheet that measures
// exactly right, s is 1, e is 2 and the new offset is again -2.
std::optional<platform::PrintCorrection> correctionFrom(const Measurement& m, const platform::PrintCorrection& cur)
{
    // Written as "not greater than zero" so that NaN is refused along with zero and negative
    // values. All four numbers are used in divisions, directly or through s.
    if (!(m.rulerXMm > 0) || !(m.rulerYMm > 0) || !(cur.scaleX > 0) || !(cur.scaleY > 0))
        return std::nullopt;
    // The sheet was printed at commanded c = cur.offset + cur.scale · x; the paper shows
    // e + s · c. The ruler's 150 mm gives s, the cross's place at 100 mm gives e.
    const auto solve = [](double ruler, double off, double offset, double scale, double* newOffset,
                          double* newScale) {
        // With no correction in force, a ruler measuring 148.5 mm gives s = 148.5 / 150 = 0.99. If
        // the cross is in place, e = 100 - 99 = 1, so the new scale is 1.0101 and the new offset
        // -1.01. The cross is then sent to 100 again.
        const double s = ruler / (kRulerLengthMm * scale);
        const double e = kCrossAtMm + off - s * (offset + kCrossAtMm * scale);
        *newScale = 1.0 / s;
        *newOffset = -e / s;
    };
    platform::PrintCorrection out;
    solve(m.rulerXMm, m.crossOffXMm, cur.offsetXMm, cur.scaleX, &out.offsetXMm, &out.scaleX);
    // The two directions are solved independently, each from its own ruler and its own shift of
    // the cross.
    solve(m.rulerYMm, m.crossOffYMm, cur.offsetYMm, cur.scaleY, &out.offsetYMm, &out.scaleY);
    // Keep what a person can read back: hundredths of a millimetre, ten-thousandths of scale.
    out.offsetXMm = std::round(out.offsetXMm * 100) / 100;
    out.offsetYMm = std::round(out.offsetYMm * 100) / 100;
    out.scaleX = std::round(out.scaleX * 10000) / 10000;
    out.scaleY = std::round(out.scaleY * 10000) / 10000;
    return out;
}

std::optional<double> parseMillimetres(const QString& text)
{
    // Full-width digits, signs and points as typed by a Japanese input method become ASCII.
    QString t = text.normalized(QString::NormalizationForm_KC).trimmed();
    // The normalization above does not change U+2212, so it needs its own replacement.
    t.replace(QChar(0x2212), QLatin1Char('-'));  // minus sign
    // Accepts "5", "5.", ".5" and "+2", and refuses empty text, exponents, decimal commas and
    // trailing units.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    // The pattern sets no limit on length, so a very long row of digits can still be too large for
    // a double.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace texts {

QString windowTitle()
{
    return QCoreApplication::translate("PrintCorrection", "印刷位置の補正");
}

QString printerLabel(const QString& printer)
{
    return QCoreApplication::translate("PrintCorrection", "プリンター：%1").arg(printer);
}

QString noPrinter()
{
    // Said whenever the print system names no default printer: none may be installed, none
    // chosen as the default, or the print system may not be running or answering.
    return QCoreApplication::translate("PrintCorrection", "プリンターが見つかりません。\n"
                                                          "プリンターが設定されているか、印刷システムが動いているかを確かめてください。");
}

QString notANumber(const QString& field)
{
    return QCoreApplication::translate("PrintCorrection", "「%1」には数値を入力してください。").arg(field);
}

QString outOfRange()
{
    // The limits are written out in the message, so a change to the accepted range has to be made
    // here as well.
    return QCoreApplication::translate("PrintCorrection", "補正値が範囲を超えています。\n"
                                                          "ずれは±10 mm 以内、倍率は 0.9 から 1.1 までにしてください。\n"
                                                          "測った値をもう一度確かめてください。");
}

QString currentCorrection(const platform::PrintCorrection& c)
{
    // The decimals match the rounding in correctionFrom(), two for offsets and four for scales, so
    // what is shown is the whole computed value.
    return QCoreApplication::translate("PrintCorrection", "現在の補正：横 %1 mm × %2、縦 %3 mm × %4")
        .arg(c.offsetXMm, 0, 'f', 2)
        .arg(c.scaleX, 0, 'f', 4)
        .arg(c.offsetYMm, 0, 'f', 2)
        .arg(c.scaleY, 0, 'f', 4);
}

QString sheetJobTitle()
{
    return QCoreApplication::translate("PrintCorrection", "印刷位置の補正用紙");
}


// The sign rule is the one printed on the sheet and the one correctionFrom() expects: right and
// down are positive.
QString introduction() { return QCoreApplication::translate("PrintCorrection", "補正用紙を印刷し、定規と十字を測って入力してください。\n（右と下へのずれはプラス、左と上へのずれはマイナス）"); }
QString printSheetButton() { return QCoreApplication::translate("PrintCorrection", "補正用紙を印刷"); }
// The 150 here and in the next caption is plain text and has to agree with kRulerLengthMm.
QString rulerXField() { return QCoreApplication::translate("PrintCorrection", "上の定規（150 mm）の長さ（mm）"); }
QString rulerYField() { return QCoreApplication::translate("PrintCorrection", "左の定規（150 mm）の長さ（mm）"); }
QString crossXField() { return QCoreApplication::translate("PrintCorrection", "十字の横のずれ（mm）"); }
QString crossYField() { return QCoreApplication::translate("PrintCorrection", "十字の縦のずれ（mm）"); }
QString saveButton() { return QCoreApplication::translate("PrintCorrection", "補正を保存"); }
QString resetButton() { return QCoreApplication::translate("PrintCorrection", "補正なしに戻す"); }
QString closeButton() { return QCoreApplication::translate("PrintCorrection", "閉じる"); }
QString rulerXName() { return QCoreApplication::translate("PrintCorrection", "上の定規の長さ"); }
QString rulerYName() { return QCoreApplication::translate("PrintCorrection", "左の定規の長さ"); }
QString crossXName() { return QCoreApplication::translate("PrintCorrection", "十字の横のずれ"); }
QString crossYName() { return QCoreApplication::translate("PrintCorrection", "十字の縦のずれ"); }
QString saved() { return QCoreApplication::translate("PrintCorrection", "補正を保存しました。次の印刷から使われます。"); }
QString removed() { return QCoreApplication::translate("PrintCorrection", "補正をなくしました。"); }
QString printerSetupItem() { return QCoreApplication::translate("PrintCorrection", "プリンターの設定..."); }
QString correctionItem() { return QCoreApplication::translate("PrintCorrection", "印刷位置の補正..."); }
QString printerButtonTip() { return QCoreApplication::translate("PrintCorrection", "プリンターの設定（右クリック：印刷位置の補正）"); }
QString printerSetupTitle() { return QCoreApplication::translate("PrintCorrection", "プリンター設定"); }

} // namespace texts

} // namespace calibration
