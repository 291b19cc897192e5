#pragma once
// Bringing a decoded picture down to the size it is shown or printed at, smoothly, without ever
// making a copy of the whole picture in another pixel format. Safe to call from worker threads.

#include <QImage>
#include <QSize>

namespace picture {

enum class Alpha {
    Drop,  // the result is opaque 32-bit pixels (RGB32)
    Keep,  // a picture with transparency keeps it (premultiplied 32-bit pixels), others are RGB32
};

// The picture smoothly scaled to target. Smooth scaling reads only 32-bit opaque and
// premultiplied pixels in place; a large picture of any other format (indexed BMPs and GIFs,
// 1-bit pictures, a GIF's non-premultiplied transparent screen) is first reduced in its own
// format to a few times the target, so that the only copies made are of about the target's size.
// Pictures with more pixels than this are reduced in their own format first (a fast reduction
// that leaves transparent pixels without colour).
constexpr qint64 LargePicturePixels = qint64(4) << 20;

QImage scaledSmoothly(const QImage& source, QSize target, Alpha alpha = Alpha::Drop);

} // namespace picture
