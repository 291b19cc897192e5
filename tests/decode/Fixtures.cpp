/*
 * Makes JPEG bytes with the test encoder, alters them at their markers, and decodes them two ways:
 * through the plug-in's entry points and through TurboJPEG as the reference. A test fills a spec,
 * encodes it, perhaps edits the result, and hands it to a preview call that leaves its two blocks
 * in a Dib. The minimum long side is set by a separate call before the preview, so both preview
 * helpers set it first and return it to 0 afterwards.
 */
#include "Fixtures.h"

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <turbojpeg.h>

namespace decodetest {

QString pluginPath()
{
    return QStringLiteral(IFJPEG_PLUGIN_PATH);
}

JpegSpec spec(int width, int height, int components, int subsampling, bool progressive)
{
    JpegSpec s{};
    s.width = width;
    s.height = height;
    s.components = components;
    s.quality = 90;
    s.subsampling = subsampling;
    s.progressive = progressive ? 1 : 0;
    // The seed depends on the size alone, so baseline and progressive specs of 96 x 64 both get 96
    // * 31 + 64 = 3040.
    s.seed = unsigned(width * 31 + height);
    return s;
}

QByteArray encode(const JpegSpec& spec)
{
    unsigned char* data = nullptr;
    unsigned long size = 0;
    if (jpeg_writer_encode(&spec, nullptr, &data, &size) != 0)
        return {};
    // QByteArray copies the bytes here, which is why the encoder's buffer can be freed on the next
    // line.
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::free(data);
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

PluginApi::PluginApi()
{
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test. On failure
    // every pointer stays null, which loaded() reports.
    handle = dlopen(QFile::encodeName(pluginPath()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return;
    getPluginInfo = reinterpret_cast<SpiGetPluginInfoFn>(dlsym(handle, "GetPluginInfo"));
    isSupported = reinterpret_cast<SpiIsSupportedFn>(dlsym(handle, "IsSupported"));
    getPictureInfo = reinterpret_cast<SpiGetPictureInfoFn>(dlsym(handle, "GetPictureInfo"));
    getPicture = reinterpret_cast<SpiGetPictureFn>(dlsym(handle, "GetPicture"));
    getPreview = reinterpret_cast<SpiGetPreviewFn>(dlsym(handle, "GetPreview"));
    setPreviewMinLongSide = reinterpret_cast<SpiSetPreviewMinLongSideFn>(dlsym(handle, "SetPreviewMinLongSide"));
}

PluginApi::~PluginApi()
{
    if (handle)
        dlclose(handle);
}

Dib::~Dib()
{
    std::free(info);
    std::free(bits);
}

SpiBitmapInfoHeader Dib::header() const
{
    // Stays all zero when the call gave no info block, so stride() is then 0 as well.
    SpiBitmapInfoHeader h{};
    if (info)
        std::memcpy(&h, info, sizeof h);
    return h;
}

int Dib::stride() const
{
    const SpiBitmapInfoHeader h = header();
    // DIB rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) /
    // 32 * 4 = 16 bytes for 15 bytes of pixels.
    return (h.biWidth * h.biBitCount + 31) / 32 * 4;
}

const uint8_t* Dib::row(int fromBottom) const
{
    return static_cast<const uint8_t*>(bits) + std::size_t(fromBottom) * std::size_t(stride());
}

void previewFile(const PluginApi& api, const QString& path, int minLongSide, Dib& out)
{
    // Kept in a named variable because the plug-in is given a bare pointer into it. Pass a fresh
    // Dib: blocks already held by out would be overwritten without being freed.
    const QByteArray name = QFile::encodeName(path);
    api.setPreviewMinLongSide(minLongSide);
    out.result = api.getPreview(name.constData(), 0, SPI_INPUT_FILE, &out.info, &out.bits, nullptr, 0);
    api.setPreviewMinLongSide(0);
}

void previewMemory(const PluginApi& api, const QByteArray& bytes, int minLongSide, Dib& out)
{
    api.setPreviewMinLongSide(minLongSide);
    out.result = api.getPreview(bytes.constData(), long(bytes.size()), SPI_INPUT_MEMORY, &out.info,
                                &out.bits, nullptr, 0);
    api.setPreviewMinLongSide(0);
}

std::vector<uint8_t> turboDecode(const QByteArray& jpeg, int width, int height, int pixelFormat)
{
    tjhandle tj = tjInitDecompress();
    if (!tj)
        return {};
    std::vector<uint8_t> out(std::size_t(width) * height * tjPixelSize[pixelFormat]);
    const int rc = tjDecompress2(tj, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                 static_cast<unsigned long>(jpeg.size()), out.data(), width, 0, height,
                                 pixelFormat, 0);
    // A warning (corrupt or truncated data) still gives the recovered picture.
    const bool ok = rc == 0 || tjGetErrorCode(tj) == TJERR_WARNING;
    // The error code belongs to the handle, so it has to be read before this call.
    tjDestroy(tj);
    return ok ? out : std::vector<uint8_t>{};
}

int turboScaled(int dimension, int num, int denom)
{
    const tjscalingfactor f{num, denom};
    // TJSCALED rounds up: 97 at 1/8 gives (97 + 7) / 8 = 13.
    return TJSCALED(dimension, f);
}

QByteArray withClaimedSize(QByteArray jpeg, int width, int height)
{
    // Starts behind the two-byte start marker and looks for FF C0, C1 or C2. From there, two bytes
    // of marker, two of length and one of precision put the height at i + 5 and the width at i +
    // 7, high byte first; 65500 is stored as FF DC. The compressed data stays that of the small
    // picture.
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
        const auto m = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (m == 0xC0 || m == 0xC1 || m == 0xC2)) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xFF);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xFF);
            return jpeg;
        }
    }
    return {};
}

int scanCount(const QByteArray& jpeg)
{
    // Written by our own encoder: no 0xFF 0xDA can occur inside entropy data or tables.
    int n = 0;
    for (qsizetype i = 0; i + 1 < jpeg.size(); ++i)
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && static_cast<unsigned char>(jpeg[i + 1]) == 0xDA)
            ++n;
    return n;
}

// Copies everything from the last scan marker up to the end marker, so each copy is a complete
// scan. A file that already has totalScans scans or more gains none.
QByteArray withRepeatedLastScan(const QByteArray& progressive, int totalScans)
{
    const qsizetype lastScan = progressive.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype end = progressive.lastIndexOf(QByteArray("\xFF\xD9", 2));
    if (lastScan < 0 || end < lastScan)
        return {};
    const QByteArray scan = progressive.mid(lastScan, end - lastScan);
    QByteArray out = progressive.left(end);
    for (int n = scanCount(progressive); n < totalScans; ++n)
        out += scan;
    out += QByteArray("\xFF\xD9", 2);
    return out;
}

} // namespace decodetest
