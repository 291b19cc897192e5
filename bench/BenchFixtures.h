#pragma once
// What the benchmarks share: generated photo-like JPEG fixtures, kept between runs, and the
// process's resident memory.

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace bench {

// A photo-like, high-entropy picture: smooth colour fields with grain.
QImage photoLike(int w, int h, quint32 seed);
// A camera's thumbnail of another shape than its picture: the picture scaled to fit frame,
// centred between black bars (above and below for a wider picture), as cameras write a 160 x 120
// thumbnail of a 3:2 picture.
QImage letterBoxed(const QImage& picture, QSize frame);
void writeJpeg(const QImage& img, const QString& path, bool progressive);
// Makes count pictures of w x h in dir unless it already holds as many.
void makeSet(const QString& dir, int count, int w, int h, bool progressive, quint32 seedBase);
// The first twenty JPEG files of dir by name, as full paths.
QStringList firstTwenty(const QString& dir);

double median(std::vector<double> v);
double mean(const std::vector<double>& v);

// The peak resident memory of this process in kB, and a reset of that peak.
long peakRssKb();
// The resident memory of this process now, in kB.
long currentRssKb();
void resetPeakRss();

} // namespace bench
