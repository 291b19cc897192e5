#include "FirstLook.h"

#include "ThumbnailPipeline.h"
#include "ThumbnailStore.h"
#include "platform/DecoderPlugin.h"
#include "platform/PathText.h"

#include <QFile>
#include <algorithm>

namespace picture {

Decoded firstLook(const QString& path, const platform::DecoderPlugin* plugin, const thumbs::ThumbnailStore* store)
{
    QFile file;
    if (!platform::openRegularFile(path, file))
        return {};
    JpegProbe jpeg;
    {
        BoundedFile start(file, MaxBytesBeforeFrame);
        jpeg = probeJpeg(start, 0);
    }
    if (!jpeg.isJpeg || jpeg.frameSize.isEmpty()
        || qint64(jpeg.frameSize.width()) * jpeg.frameSize.height() < MinFirstLookPixels)
        return {};
    // A progressive picture at 1/8 is its DC scans alone, which the plug-in reads without the
    // rest of the file's data. Only a frame its DC-scan decoder takes (Huffman-coded, 8 bits,
    // grey or YCbCr): for another it would decode the whole file's coefficients, which is no
    // quicker than the full decode.
    const bool dcScansDecodable = jpeg.frameMarker == 0xC2 && jpeg.precision == 8
        && (jpeg.components == 1 || jpeg.components == 3);
    if (dcScansDecodable && plugin) {
        Decoded d = decodeWithPluginOnly(path, plugin, 1);
        if (d.ok())
            return d;
    }
    // A baseline picture has nothing quick of its own: the largest thumbnail cached for it, else
    // the camera's.
    if (store) {
        const thumbs::FileStamp stamp = thumbs::ThumbnailStore::stampOf(path);
        if (std::optional<thumbs::ThumbnailStore::Hit> hit = store->findLargest(stamp)) {
            Decoded d;
            d.image = hit->image;
            d.naturalSize = hit->naturalSize;
            return d;
        }
    }
    if (std::optional<thumbs::Decoded> e = thumbs::embeddedThumbnail(file, 0)) {
        Decoded d;
        d.image = e->image;
        d.naturalSize = e->naturalSize;
        return d;
    }
    return {};
}

qint64 firstLookMemory(const QString& path)
{
    QFile file;
    if (!platform::openRegularFile(path, file))
        return 0;
    BoundedFile start(file, MaxBytesBeforeFrame);
    const JpegProbe jpeg = probeJpeg(start, 0);
    if (!jpeg.isJpeg || jpeg.frameSize.isEmpty()
        || qint64(jpeg.frameSize.width()) * jpeg.frameSize.height() < MinFirstLookPixels)
        return 0;
    // The DC picture: one 16-bit value a block and component, the 1/8 bitmap and its 32-bit copy.
    const qint64 blocks = ((qint64(jpeg.frameSize.width()) + 7) / 8) * ((qint64(jpeg.frameSize.height()) + 7) / 8);
    const qint64 dcPicture = blocks * (2 * std::max(1, jpeg.components) + 3 + 4);
    // A cached or embedded thumbnail is at most the cache's largest size, decoded and copied.
    constexpr qint64 thumbnail = qint64(1024) * 1024 * 4 * 2;
    constexpr qint64 working = qint64(1) << 20;
    return std::max(dcPicture, thumbnail) + working;
}

FirstLook firstLookFrom(const platform::DecoderPlugin* plugin, std::shared_ptr<const thumbs::ThumbnailStore> store)
{
    return [plugin, store = std::move(store)](const QString& path) { return firstLook(path, plugin, store.get()); };
}

} // namespace picture
