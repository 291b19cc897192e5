/*
 * Brings a picture to a target size in up to three steps: a fast reduction, a conversion to 32-bit
 * pixels, then smooth scaling.
 */
#include "PictureScaling.h"

namespace picture {

QImage scaledSmoothly(const QImage& source, QSize target, Alpha alpha)
{
    if (source.isNull() || target.isEmpty())
        return QImage();
    const bool keepAlpha = alpha == Alpha::Keep && source.hasAlphaChannel();
    const QImage::Format format = keepAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const bool readInPlace = source.format() == QImage::Format_RGB32
        || (keepAlpha && source.format() == QImage::Format_ARGB32_Premultiplied);
    QImage reduced = source;
    // Each side at most four times the target's: enough for the smooth scaling to look at.
    const QSize roomy = source.size().boundedTo(QSize(target.width() * 4, target.height() * 4));
    // An indexed 8000 x 6000 picture bound for 200 x 150 first becomes 800 x 600; widening to
    // qint64 keeps the pixel count from overflowing int.
    if (!readInPlace && qint64(source.width()) * source.height() > LargePicturePixels && roomy != source.size())
        reduced = source.scaled(roomy, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage converted = reduced.convertToFormat(format);
    // The result is stretched to exactly target, so a caller must pass the picture's own
    // proportions.
    return converted.size() == target ? converted
                                      : converted.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace picture
