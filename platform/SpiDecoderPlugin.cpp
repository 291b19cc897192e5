#include "SpiDecoderPlugin.h"

#include "PathText.h"

#include "SpiInterface.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <dlfcn.h>
#include <malloc.h>

namespace platform {

namespace {

// Frees a block handed over by the plug-in on every path.
struct Block {
    void* p = nullptr;
    ~Block() { std::free(p); }
    // The block's size as the allocator knows it: never less than what was asked for.
    std::size_t size() const { return p ? malloc_usable_size(p) : 0; }
};

// Asks the decode's stop request between the plug-in's reads.
int stopRequested(int, int, long)
{
    return DecodeCancelScope::requested() ? 1 : 0;
}

} // namespace

QString SpiDecoderPlugin::besideProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ifjpeg.spi");
}

QString SpiDecoderPlugin::locate(const QString& programFolder)
{
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    const QString beside = folder + QStringLiteral("/ifjpeg.spi");
    if (QFileInfo(beside).isFile())
        return beside;
    const QString installed = folder + QStringLiteral("/../lib/kestrov-album/ifjpeg.spi");
    if (QFileInfo(installed).isFile())
        return QFileInfo(installed).canonicalFilePath();
    return beside;
}

SpiDecoderPlugin::SpiDecoderPlugin(QString libraryPath) : path_(std::move(libraryPath)) {}

SpiDecoderPlugin::~SpiDecoderPlugin()
{
    if (handle_)
        dlclose(handle_);
}

void SpiDecoderPlugin::load() const
{
    std::call_once(loaded_, [this] {
        const QByteArray file = QFile::encodeName(path_);
        if (file.isEmpty())
            return;
        handle_ = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_)
            return;
        getPreview_ = dlsym(handle_, "GetPreview");
        getPictureInfo_ = dlsym(handle_, "GetPictureInfo");
        setMinLongSide_ = dlsym(handle_, "SetPreviewMinLongSide");
    });
}

bool SpiDecoderPlugin::available() const
{
    load();
    return getPreview_ != nullptr;
}

bool SpiDecoderPlugin::offersReducedPreviews() const
{
    load();
    return setMinLongSide_ != nullptr && getPictureInfo_ != nullptr;
}

PluginPicture SpiDecoderPlugin::preview(const QString& path, int minLongSide) const
{
    PluginPicture result;
    if (!available())
        return result;
    const QByteArray file = pathBytesFromText(path);
    const auto getPreview = reinterpret_cast<SpiGetPreviewFn>(getPreview_);

    // A reduced preview needs the full size from the header to fit the picture as a full
    // decode would.
    const bool reduced = minLongSide > 0 && offersReducedPreviews();
    QSize natural;
    if (reduced) {
        SpiPictureInfo info{};
        const auto getInfo = reinterpret_cast<SpiGetPictureInfoFn>(getPictureInfo_);
        if (getInfo(file.constData(), 0, SPI_INPUT_FILE, &info) == SPI_OK)
            natural = QSize(info.width, info.height);
    }
    const auto setMinLongSide = reinterpret_cast<SpiSetPreviewMinLongSideFn>(setMinLongSide_);
    if (reduced && natural.isValid())
        setMinLongSide(minLongSide);
    Block info, bits;
    // No progress callback, unless the caller can stop this decode: then the plug-in asks it.
    const SpiProgressCallback progress = DecodeCancelScope::active() ? stopRequested : nullptr;
    result.code = getPreview(file.constData(), 0, SPI_INPUT_FILE, &info.p, &bits.p, progress, 0);
    if (reduced && natural.isValid())
        setMinLongSide(0);
    if (result.code != SPI_OK) {
        // A failing plug-in must not hand out blocks; if it does, they are still freed.
        result.status = PluginPicture::Status::Failed;
        return result;
    }
    result.image = imageFromDib(info.p, info.size(), bits.p, bits.size());
    if (result.image.isNull()) {
        result.status = PluginPicture::Status::BadBlocks;
        return result;
    }
    result.status = PluginPicture::Status::Ok;
    result.naturalSize = natural.isValid() ? natural : result.image.size();
    return result;
}

} // namespace platform
