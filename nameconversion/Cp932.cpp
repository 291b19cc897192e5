#include "Cp932.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace nameconv {

std::optional<std::string> cp932ToUtf8(std::string_view bytes)
{
    // Qt's (ICU's) Shift_JIS, also reached as windows-31j, is the Windows table; it reports an
    // invalid or unassigned sequence instead of hiding it behind its replacement.
    QStringDecoder decoder("windows-31j", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError() || text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0xE000 && u <= 0xF8FF) || u == 0xFFFD || u == 0 || u == '/')
            return std::nullopt;
    }
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}

} // namespace nameconv
