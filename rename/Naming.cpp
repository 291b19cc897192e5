/*
 * Works out the new names of a sequential rename, or the reason for refusing it. nameEntries()
 * drives the rest: leadingNumber() parses the start text, startNumber() rounds it and checks its
 * range, and the limits and the base name are checked before a name is built. Each name then joins
 * the base name, the padded number and the old name's ending. Nothing here touches the disk or
 * keeps state between calls.
 */
#include "Naming.h"

#include <cfenv>
#include <cmath>

namespace seqrename {

namespace {

bool ignoredBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// Gives -1 for a character that is no digit in this radix, which ends the literal: 8 counts in
// hexadecimal but not in octal.
int digitValue(QChar c, int radix)
{
    int v = -1;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        v = c.unicode() - '0';
    else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        v = c.unicode() - 'a' + 10;
    else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        v = c.unicode() - 'A' + 10;
    return v >= 0 && v < radix ? v : -1;
}

// A hexadecimal or octal literal is a 16-bit value while it fits 16 bits, else a 32-bit one,
// read as signed in its width (&HFFFF is -1).
double radixValue(const QString& s, int radix)
{
    quint64 value = 0;
    int count = 0;
    for (QChar c : s) {
        const int d = digitValue(c, radix);
        if (d < 0)
            break;
        value = value * quint64(radix) + quint64(d);
        // Keeps the low 32 bits. As value is below 2^32 before each step, multiplying by 16 cannot
        // overflow 64 bits.
        if (value > 0xFFFFFFFFull)
            value &= 0xFFFFFFFFull;
        ++count;
    }
    if (count == 0)
        return 0;
    // &H8000 gives -32768, while &H10000 needs the wider type and gives 65536.
    if (value <= 0xFFFF)
        return double(qint16(quint16(value)));
    return double(qint32(quint32(value)));
}

} // namespace

double leadingNumber(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!ignoredBlank(c))
            s.append(c);
    if (s.size() >= 2 && s[0] == QLatin1Char('&')) {
        const QChar r = s[1].toUpper();
        if (r == QLatin1Char('H'))
            return radixValue(s.mid(2), 16);
        if (r == QLatin1Char('O'))
            return radixValue(s.mid(2), 8);
    }
    // The longest prefix of the form [sign] digits [. digits] [exponent].
    int i = 0;
    QString number;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        number.append(s[i++]);
    int mantissaDigits = 0;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        number.append(s[i++]);
        ++mantissaDigits;
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        number.append(s[i++]);
        while (i < s.size() && s[i].unicode() < 128 && s[i].isDigit()) {
            number.append(s[i++]);
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return 0;
    if (i < s.size()) {
        const QChar e = s[i].toLower();
        if (e == QLatin1Char('e') || e == QLatin1Char('d')) {
            int j = i + 1;
            QString exponent = QStringLiteral("e");
            if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
                exponent.append(s[j++]);
            int expDigits = 0;
            while (j < s.size() && s[j].unicode() < 128 && s[j].isDigit()) {
                exponent.append(s[j++]);
                ++expDigits;
            }
            if (expDigits > 0)
                number.append(exponent);
        }
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok ? v : 0;
}

std::optional<int> startNumber(const QString& text)
{
    const double v = leadingNumber(text);
    if (!std::isfinite(v))
        return std::nullopt;
    // nearbyint() follows the current rounding mode, so the mode is set for this call and then put
    // back: 2.5 gives 2, 3.5 gives 4. The range is tested after rounding, so 32767.5 becomes 32768
    // and is refused.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(saved);
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return int(r);
}

QString formatNumber(int number, int digits)
{
    // Widened before abs(), because the smallest int has no positive counterpart. -5 with 3 digits
    // gives -005; 12345 with 4 digits is not cut.
    const QString magnitude = QString::number(std::abs(qint64(number))).rightJustified(digits, QLatin1Char('0'));
    return number < 0 ? QLatin1Char('-') + magnitude : magnitude;
}

QString extensionOf(const QString& name, bool lowerCase)
{
    QString ext = name.right(4);
    if (lowerCase)
        for (QChar& c : ext)
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() - 'A' + 'a');
    return ext;
}

int numberLimitFor(int digits)
{
    return digits == 2 ? 100 : digits == 3 ? 1000 : 10000;
}

QString startTextFor(int digits)
{
    return digits == 2 ? QStringLiteral("01") : digits == 3 ? QStringLiteral("001") : QStringLiteral("0001");
}

Naming nameEntries(const QStringList& entries, const NamingSettings& settings)
{
    Naming result;
    const std::optional<int> start = startNumber(settings.startText);
    if (!start) {
        result.refusal = NamingRefusal::Overflow;
        return result;
    }
    result.start = *start;
    const int count = int(entries.size());
    // The check adds in 16 bits, as the rest of the numbering does.
    if (*start + count > 32767) {
        result.refusal = NamingRefusal::Overflow;
        return result;
    }
    // The sum is one past the last number: with a limit of 100, a start of 1 allows 99 entries, 1
    // to 99. The limit is a setting of its own, so the caller must keep it in step with digits.
    if (*start + count > settings.numberLimit) {
        result.refusal = NamingRefusal::OverLimit;
        return result;
    }
    if (settings.baseName.contains(QLatin1Char('/')) || settings.baseName.contains(QChar(0))) {
        result.refusal = NamingRefusal::UnsafeName;
        return result;
    }
    if (count > 0)
        result.exampleName = settings.baseName + formatNumber(*start, settings.digits)
            + extensionOf(entries.front(), settings.lowerCaseExtension);
    result.newNames.reserve(count);
    for (int i = 0; i < count; ++i)
        result.newNames << settings.baseName + formatNumber(*start + i, settings.digits)
                + extensionOf(entries[i], settings.lowerCaseExtension);
    return result;
}

} // namespace seqrename
