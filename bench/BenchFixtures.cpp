/*
 * Makes repeatable test pictures, and supplies the averages and memory figures that benchmarks
 * report. In makeSet, each index gives a seed for photoLike, whose picture writeJpeg stores under
 * a numbered name; firstTwenty later lists those names in order. The memory functions read and
 * write Linux's /proc files for the running process.
 */
#include "BenchFixtures.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QtConcurrent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace bench {

QImage photoLike(int w, int h, quint32 seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    QRandomGenerator rng(seed);
    // Each field gets 2 to 6 waves across the picture, and a phase from 0 to 6.27, about one full
    // turn.
    const double fx = 2 + rng.bounded(5), fy = 2 + rng.bounded(5), ph = rng.bounded(628) / 100.0;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const double v = double(y) / h;
        for (int x = 0; x < w; ++x) {
            const double u = double(x) / w;
            // The low six bits give -32 to 31. The three channels share the value, so the grain is
            // grey. A sum can run from -5 to 258, hence the clamping below.
            const int noise = int(rng.generate() & 63) - 32;
            const int r = int(127 + 100 * std::sin(fx * u * 6.28 + ph) + noise);
            const int g = int(127 + 100 * std::sin(fy * v * 6.28 + u * 3) + noise);
            const int b = int(127 + 100 * std::cos((u + v) * 9 + ph) + noise);
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return img;
}

QImage letterBoxed(const QImage& picture, QSize frame)
{
    QImage box(frame, QImage::Format_RGB32);
    box.fill(Qt::black);
    const QImage inner = picture.scaled(frame, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&box);
    // A 320 x 180 picture in a 160 x 120 frame becomes 160 x 90 and starts at y = 15, leaving
    // equal bars.
    p.drawImage((frame.width() - inner.width()) / 2, (frame.height() - inner.height()) / 2, inner);
    return box;
}

void writeJpeg(const QImage& img, const QString& path, bool progressive)
{
    QImageWriter w(path, "jpeg");
    w.setQuality(92);
    w.setProgressiveScanWrite(progressive);
    if (!w.write(img))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void makeSet(const QString& dir, int count, int w, int h, bool progressive, quint32 seedBase)
{
    QDir().mkpath(dir);
    // Only the number of files is checked, so a set of another size or encoding needs its own
    // folder. With too few, the whole set is written again.
    if (QDir(dir).entryList({"*.jpg"}, QDir::Files).size() >= count)
        return;
    std::fprintf(stderr, "generating %d pictures of %d x %d in %s\n", count, w, h, qPrintable(dir));
    QList<int> idx;
    for (int i = 0; i < count; ++i)
        idx << i;
    // Blocks until every picture is written, which keeps the captured references valid. Each
    // picture has its own generator, so the order of the threads doesn't change the result.
    QtConcurrent::blockingMap(idx, [&](int i) {
        writeJpeg(photoLike(w, h, seedBase + quint32(i)),
                  QStringLiteral("%1/photo%2.jpg").arg(dir).arg(i, 5, 10, QLatin1Char('0')), progressive);
    });
}

QStringList firstTwenty(const QString& dir)
{
    // The zero-padded numbers make name order the same as number order.
    QStringList names = QDir(dir).entryList({"*.jpg"}, QDir::Files, QDir::Name);
    QStringList paths;
    for (int i = 0; i < 20 && i < names.size(); ++i)
        paths << dir + "/" + names[i];
    return paths;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // An even count gives the upper of the two middle values: 1, 2, 3, 4 gives 3.
    return v.empty() ? 0 : v[v.size() / 2];
}

double mean(const std::vector<double>& v)
{
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

namespace {

long statusKb(const char* field)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key(field);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

long peakRssKb()
{
    return statusKb("VmHWM:");
}

long currentRssKb()
{
    return statusKb("VmRSS:");
}

void resetPeakRss()
{
    QFile f("/proc/self/clear_refs");
    // Writing 5 sets the kernel's peak back to the present size. If the file can't be opened, the
    // old peak stays.
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace bench
