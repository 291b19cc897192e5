/*
 * Gives the tests a screenshot writer, an event-driven wait, a memory measurement and paths into
 * the picture corpus. The wait runs the event loop of the calling thread, so timers and queued
 * calls go on meanwhile. The measurement relies on Linux's /proc.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QThread>
#include <QWidget>

#include <cstring>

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
        // One last look after the deadline, so a condition that came true during the final round
        // of events still counts.
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

namespace {

// A line of /proc/self/status in bytes ("VmHWM:    12345 kB").
qint64 statusBytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // "VmHWM:    12345 kB" loses its key and blanks, and 12345 * 1024 gives 12641280 bytes.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

} // namespace

qint64 peakMemoryGrowth(const std::function<void()>& fn)
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 resets the peak to what is resident now.
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    // QFile buffers the write, so closing is what hands the 5 to the kernel; it must come before
    // the first reading.
    clear.close();
    const qint64 before = statusBytes("VmHWM:");
    fn();
    const qint64 after = statusBytes("VmHWM:");
    return before < 0 || after < 0 ? -1 : after - before;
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
