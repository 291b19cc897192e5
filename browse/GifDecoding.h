#pragma once
// The first frame of GIF data, decoded at the frame's own size, and the picture it makes on the
// logical screen drawn at the size it is shown. The picture is what the platform loader makes of
// an ordinary GIF (its whole logical screen, the frame's pixels at their place and the rest the
// background the loader fills it with), but only the frame and the drawn picture are ever held:
// a 16000 x 16000 screen around a 10 x 10 frame costs a few hundred bytes, not a gigabyte.
//
// The data is hostile input: every read is bounded, the frame's pixel count is checked before
// anything is allocated, and a damaged or truncated stream gives what was decoded up to the
// damage. Safe on any thread.

#include <QIODevice>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace picture {

// The largest frame decoded: the platform loader's allocation limit at 4 bytes a pixel.
constexpr qint64 MaxGifFramePixels = qint64(1024) * 1024 * 1024 / 4;

// What the blocks before the first frame's pixel data say.
struct GifLayout {
    bool isGif = false;     // the data starts with a GIF signature
    QSize screen;           // the picture's size, as the platform loader takes it
    QRect frame;            // the first frame's pixels on the screen, clipped to it (may be empty)
    bool transparent = false;  // the frame has a transparent colour: the picture has an alpha channel
    QString error;          // why no picture can come from the data
    bool ok() const { return isGif && error.isEmpty(); }
};

// The first frame and its place.
struct GifFrame {
    GifLayout layout;
    QImage pixels;            // layout.frame's size; ARGB32 when transparent, RGB32 otherwise
    QRgb background = 0;      // what the screen holds where the frame does not cover it
    bool ok() const { return layout.ok() && (layout.frame.isEmpty() || !pixels.isNull()); }
};

// Reads the blocks of the GIF data in device (from its start) up to the first frame's pixel data.
GifLayout readGifLayout(QIODevice& device);

// Decodes the first frame of the GIF data in device (from its start). Pixels the data does not
// reach (a truncated or damaged stream) keep the background; at least one byte of the frame's
// pixel data must be there.
GifFrame decodeGifFrame(QIODevice& device);

// The size to draw the picture at for a long side of at least minLongSide: the screen itself
// when asked for whole (0), when the frame covers it, and when it is no larger than a fit reads
// whole (so that an ordinary GIF is drawn exactly as the platform loader gives it); otherwise the
// screen's shape at about four times minLongSide, within 2048 pixels.
QSize gifDrawingSize(const GifLayout& layout, int minLongSide);

// The whole screen drawn at size: ARGB32 (transparent) or RGB32 at the screen's own size, exactly
// as the platform loader gives it (the frame itself when it covers the screen); a smaller size
// samples the screen's pixels, in the same format.
QImage drawGif(const GifFrame& frame, QSize size);

// The memory a decode drawn for minLongSide holds at its peak: the frame and the drawing.
qint64 gifDecodeBytes(const GifLayout& layout, int minLongSide);

} // namespace picture
