/*
 * Picks the web address to open, falling back silently to the built-in one when the stored text is
 * empty, malformed, without a host or of another scheme.
 */
#include "WebPage.h"

#include "platform/Settings.h"

#include <QSettings>

namespace webpage {

QUrl address(const QString& settingsPath)
{
    const QUrl builtIn(QString::fromUtf16(kDefaultAddress));
    // An empty path selects the program's own settings file.
    QSettings settings(settingsPath.isEmpty() ? platform::settingsFilePath() : settingsPath, QSettings::IniFormat);
    const QString stored = settings.value(QStringLiteral("WebPage/address")).toString().trimmed();
    if (stored.isEmpty())
        return builtIn;
    const QUrl url(stored, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return builtIn;
    return url;
}

} // namespace webpage
