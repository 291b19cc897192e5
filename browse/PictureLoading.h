#pragma once
// Reading one picture file: JPEG files through the decoder plug-in first, the platform's
// picture loader (QImageReader) when the plug-in is missing or cannot deliver the picture; GIF
// files from their first frame's own rectangle (GifDecoding.h), drawn on their logical screen
// at the size asked for.
// Every function here is free of widgets and safe to call from worker threads.

#include <QIODevice>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>


namespace platform {
class DecoderPlugin;
}

namespace picture {

enum class Source { None, Plugin, PlatformLoader };

struct Decoded {
    QImage image;        // null when the file could not be read
    QSize naturalSize;   // the file's own size; a fit is computed from this, never from image
    Source source = Source::None;
    QString error;       // why the file could not be read (for diagnostics, not for the user)
    bool ok() const { return !image.isNull(); }
};

// Qt's readers refuse a picture that needs more memory than this. Above Qt's default of 128 MB,
// so that panoramas of up to about 268 million pixels still open, but bounded.
constexpr int PlatformLoaderAllocationLimitMB = 1024;
// The platform loader is not given JPEG data with more scans than this (a progressive file
// with thousands of scans costs a pass over the whole picture for each one), nor a multi-scan
// file whose decoder would hold more than MaxJpegBufferBytes of coefficients for the whole
// picture. The same limits as the decoder plug-in's.
constexpr int MaxJpegScans = 100;
constexpr qint64 MaxJpegBufferBytes = qint64(512) * 1024 * 1024;
// No picture the album reads needs more data than this, nor more than a small multiple of the
// pixel count its header declares; a file that goes on beyond (a header followed by gigabytes of
// zeros) is read as if it ended there. Before a JPEG's frame header at most MaxBytesBeforeFrame
// are read.
constexpr qint64 MaxPictureDataBytes = qint64(1) << 30;
constexpr qint64 MaxBytesBeforeFrame = qint64(16) << 20;

// The most bytes from the start of the data in device that a decoder may read, from what the
// header declares (JPEG, BMP, GIF); MaxPictureDataBytes for anything else. Reads from the start.
qint64 pictureDataLimit(QIODevice& device);

// The logical screen that the header of GIF data declares, or an invalid size for other data.
// Reads from the start.
QSize gifScreenSize(QIODevice& device);

// Sets the platform loader's limits. Called by every reader below; the program calls it once
// at start-up as well so that its other readers get the same limit.
void configurePlatformLoader();

// Every reader below gives the picture upright: a JPEG's EXIF orientation (a picture taken with
// the camera turned) is applied after decoding, and naturalSize is the upright picture's size.

// The platform loader alone. The format is decided from the content, not the name, and is one
// of the album's (JPEG, BMP, GIF; platform/PictureFormats.h): any other content fails. With
// minLongSide > 0 the picture may be read smaller, its long side still at least minLongSide.
// Only regular files are read (a FIFO or device named like a picture is refused at once).
Decoded readWithPlatformLoader(const QString& path, int minLongSide = 0);

// A picture at its natural size as what was read of it, placed on a plain background of the
// picture's size: the whole picture for most files; for a GIF its first frame on its logical
// screen, which is never made whole (a 16000 x 16000 screen around a small frame costs the
// frame). The picture is part at `at`, the background everywhere else.
struct PlacedPicture {
    QSize size;          // the picture's natural size; empty when the file could not be read
    QImage part;         // may be null for a GIF whose frame has no pixels on the screen
    QPoint at;
    QRgb background = 0;
    QString error;       // why the file could not be read (for diagnostics, not for the user)
    bool ok() const { return !size.isEmpty(); }
};

// The platform loader's read of the whole picture (as readWithPlatformLoader), placed.
PlacedPicture readPlaced(const QString& path);

// The plug-in alone, upright as above: a null image when there is no plug-in or it cannot
// deliver the picture (no platform loader is tried after it).
Decoded decodeWithPluginOnly(const QString& path, const platform::DecoderPlugin* plugin, int minLongSide = 0);

// Decodes a file for drawing: through plugin when one is given (the caller passes it for the
// paths its rule sends to the plug-in), then the platform loader. minLongSide as above; the
// result's naturalSize is the file's own size either way.
Decoded decodePicture(const QString& path, const platform::DecoderPlugin* plugin, int minLongSide = 0);

struct LoadResult {
    bool ok = false;
    Source source = Source::None;
    QString error;
};

// Fills the decode buffer with the file's full picture: the plug-in first; on its failure,
// its absence or a bitmap that cannot be transferred, the platform loader. When that cannot
// read the file either the result says so and the buffer is left as it was.
LoadResult LoadPictureToBuffer(const QString& path, const platform::DecoderPlugin* plugin, QImage& buffer);

// What the markers of JPEG data say about the cost of decoding it.
struct JpegProbe {
    bool isJpeg = false;
    int scans = 0;                   // counting stops once more than the limit are seen
    bool progressive = false;
    qint64 wholePictureBufferBytes = 0;  // coefficients a multi-scan decode keeps, per the frame header
    QSize frameSize;                 // the picture's size from the frame header
    qint64 frameEnd = 0;             // where the frame header ends, from the start of the walk
    int components = 0;              // the colour components, from the frame header
    int frameMarker = 0;             // the frame header's marker (0xC0 baseline, 0xC2 progressive Huffman, ...)
    int precision = 0;               // bits per sample, from the frame header
    // Whether a decoder would have to keep the coefficients of the whole picture.
    bool multiScan() const { return progressive || scans > 1; }
};

// Walks the markers of the data in device from its current position, as a decoder finds them,
// but no further than pictureDataLimit allows when the device is a bounded one.
JpegProbe probeJpeg(QIODevice& device, int scanLimit);

// A file read no further than a limit, as if it ended there; a read fails at once when the
// decode running on this thread is asked to stop (platform::DecodeCancelScope).
class BoundedFile final : public QIODevice {
public:
    BoundedFile(QIODevice& file, qint64 limit);
    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& file_;
    qint64 limit_;
};


} // namespace picture
