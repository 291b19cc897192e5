#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QThread>
#include <QWidget>

namespace testsupport {

QString saveScreenshot(QWidget* widget, const QString& name)
{
    QDir().mkpath(QStringLiteral(KESTROV_SCREENSHOT_DIR));
    const QString path = QStringLiteral(KESTROV_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    widget->grab().save(path);
    return path;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

QString corpusDir()
{
    const QString chosen = qEnvironmentVariable("KESTROV_CORPUS_DIR");
    return chosen.isEmpty() ? QStringLiteral(KESTROV_SHARED_DIR "/corpus") : chosen;
}

QString corpusPath(const QString& relative)
{
    return corpusDir() + QLatin1Char('/') + relative;
}

bool corpusHas(const QString& relative)
{
    return QFileInfo::exists(corpusPath(relative));
}

} // namespace testsupport
