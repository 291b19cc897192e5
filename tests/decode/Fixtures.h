#pragma once
// Helpers of the decoder tests: JPEG files made in code, the plug-in's entry points called
// directly, and libjpeg-turbo's own decode (TurboJPEG) as the reference.

#include "platform/SpiInterface.h"
#include "JpegWriter.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace decodetest {

// The plug-in built with the program.
QString pluginPath();

JpegSpec spec(int width, int height, int components, int subsampling = 420, bool progressive = false);
QByteArray encode(const JpegSpec& spec);
bool writeFile(const QString& path, const QByteArray& bytes);

// The plug-in's entry points, resolved from the library file.
struct PluginApi {
    PluginApi();
    ~PluginApi();
    bool loaded() const { return getPreview != nullptr; }
    void* handle = nullptr;
    SpiGetPluginInfoFn getPluginInfo = nullptr;
    SpiIsSupportedFn isSupported = nullptr;
    SpiGetPictureInfoFn getPictureInfo = nullptr;
    SpiGetPictureFn getPicture = nullptr;
    SpiGetPreviewFn getPreview = nullptr;
    SpiSetPreviewMinLongSideFn setPreviewMinLongSide = nullptr;
};

// The two blocks of one call, freed when it ends.
struct Dib {
    int result = -1;
    void* info = nullptr;
    void* bits = nullptr;
    Dib() = default;
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;
    ~Dib();
    SpiBitmapInfoHeader header() const;
    const uint8_t* row(int fromBottom) const;   // a pixel row, counted from the bottom
    int stride() const;
};

// GetPreview on a file (minLongSide 0: the full picture) or on bytes in memory.
void previewFile(const PluginApi& api, const QString& path, int minLongSide, Dib& out);
void previewMemory(const PluginApi& api, const QByteArray& bytes, int minLongSide, Dib& out);

// libjpeg-turbo's decode at the given output size (a scaling factor it offers), top row first,
// rows packed; pixelFormat is a TurboJPEG pixel format. Empty on failure.
std::vector<uint8_t> turboDecode(const QByteArray& jpeg, int width, int height, int pixelFormat);
// The output size TurboJPEG defines for scaling factor num/denom.
int turboScaled(int dimension, int num, int denom);

// Replaces the picture size in the first frame header of a JPEG file.
QByteArray withClaimedSize(QByteArray jpeg, int width, int height);
// A progressive file whose last scan is repeated until it has totalScans scans.
QByteArray withRepeatedLastScan(const QByteArray& progressive, int totalScans);
int scanCount(const QByteArray& jpeg);

} // namespace decodetest
