// libFuzzer target over the whole way from a file to a page cell. The first byte of an input
// chooses what the rest is (ThumbnailFuzz.h):
//   0  a .jpg through the page pipeline: the decoder plug-in, the platform loader, the EXIF
//      thumbnail, the fit into the cell and the writing of the desktop's cache;
//   1  a .bmp, 2  a .gif, the same way (the platform loader; a GIF also as the viewer reads it);
//   3  a file of the desktop's thumbnail cache: the failure mark and the lookup of a picture's
//      thumbnail, then the fit into the cell.
// The next bits choose the cell's size and, for a cache file, its folder. Each cell must come
// out no larger than its cell. The plug-in is the build's own ifjpeg.spi, in the folder above.

#include "ThumbnailFuzz.h"
#include "browse/FirstLook.h"
#include "browse/PictureLoading.h"
#include "browse/ThumbnailPipeline.h"
#include "browse/ThumbnailStore.h"
#include "platform/PathText.h"
#include "platform/SpiDecoderPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct World {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/kestrov-thumbnail-fuzz-XXXXXX")};
    QString cacheRoot;
    std::shared_ptr<thumbs::ThumbnailStore> store;
    std::unique_ptr<platform::SpiDecoderPlugin> plugin;
    std::unique_ptr<thumbs::Pipeline> pipeline;
    thumbs::DecodeBudget budget{qint64(512) << 20};
    QImage placeholder{100, 100, QImage::Format_RGB32};
    // The picture a cache file stands for, as a stamp of its own (the cache file's keys are
    // the fuzzer's to match).
    thumbs::FileStamp cachedPicture;
};

World* world = nullptr;
constexpr int CellSizes[3] = {100, 160, 250};

void writeFile(const QString& path, const uint8_t* data, size_t size)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), qint64(size));
}

// The cache's files of a path, so that no input is drawn from what an earlier one left.
void forget(const QByteArray& uri)
{
    const QString name = thumbs::ThumbnailStore::fileNameFor(uri);
    for (const char* folder : {"normal", "large", "x-large", "xx-large", "fail/kestrov-album"})
        QFile::remove(world->cacheRoot + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/') + name);
}

void checkCell(const thumbs::Thumb& t, int cell)
{
    if (!t.image.isNull() && (t.image.width() > cell || t.image.height() > cell))
        std::abort();
}

void throughThePage(const char* extension, const uint8_t* data, size_t size, int cell)
{
    const QString path = world->dir.filePath(QStringLiteral("picture.") + QLatin1String(extension));
    writeFile(path, data, size);
    const thumbs::FileStamp stamp = thumbs::ThumbnailStore::stampOf(path);
    forget(stamp.uri);
    std::shared_ptr<thumbs::Batch> batch =
        world->pipeline->start({{0, path, QLatin1String(extension) == QLatin1String("jpg")}}, cell, world->placeholder);
    world->pipeline->waitForDone();
    if (!batch->isReady(0))
        std::abort();   // every slot delivers
    checkCell(batch->take(0), cell);
    batch.reset();
    QCoreApplication::sendPostedEvents();
}

// The file the page has just read, as the viewer and the slideshow take a first look at it: a
// picture no larger than the one it stands for.
void asAFirstLook(const char* extension)
{
    const picture::Decoded d = picture::firstLook(world->dir.filePath(QStringLiteral("picture.") + QLatin1String(extension)),
                                                  world->plugin.get(), world->store.get());
    if (!d.ok())
        return;
    if (d.naturalSize.isEmpty() || d.image.width() > std::max(d.naturalSize.width(), d.naturalSize.height())
        || d.image.height() > std::max(d.naturalSize.width(), d.naturalSize.height()))
        std::abort();
}

// The file the page has just read, as the viewer reads it: the part read lies on the picture.
void asTheViewerReadsIt(const char* extension)
{
    const picture::PlacedPicture p = picture::readPlaced(world->dir.filePath(QStringLiteral("picture.") + QLatin1String(extension)));
    if (!p.ok())
        return;
    if (!p.part.isNull() && !QRect(QPoint(), p.size).contains(QRect(p.at, p.part.size())))
        std::abort();
}

void throughTheCache(const uint8_t* data, size_t size, const char* folder, int cell)
{
    const QString name = thumbs::ThumbnailStore::fileNameFor(world->cachedPicture.uri);
    writeFile(world->cacheRoot + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/') + name, data, size);
    writeFile(world->cacheRoot + QStringLiteral("/fail/kestrov-album/") + name, data, size);
    (void)world->store->failedBefore(world->cachedPicture);
    qint64 reserved = 0;
    const auto reserve = [&reserved](qint64 bytes) {
        if (reserved)
            world->budget.release(reserved);
        reserved = world->budget.acquire(bytes);
    };
    if (auto hit = world->store->find(world->cachedPicture, cell - 4, reserve)) {
        if (hit->image.isNull() || hit->naturalSize.isEmpty())
            std::abort();
        checkCell(thumbs::Pipeline::fitIntoCell({hit->image, hit->naturalSize, true}, cell, world->placeholder), cell);
    }
    world->budget.release(reserved);
    QFile::remove(world->cacheRoot + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/') + name);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    // The decoders' complaints about every broken input would drown the fuzzer's own report.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    picture::configurePlatformLoader();
    world = new World;
    if (!world->dir.isValid())
        std::abort();
    world->cacheRoot = world->dir.filePath(QStringLiteral("cache/thumbnails"));
    for (const char* folder : {"normal", "large", "fail/kestrov-album"})
        QDir().mkpath(world->cacheRoot + QLatin1Char('/') + QLatin1String(folder));
    world->store = std::make_shared<thumbs::ThumbnailStore>(world->cacheRoot);
    world->plugin = std::make_unique<platform::SpiDecoderPlugin>(QCoreApplication::applicationDirPath()
                                                                  + QStringLiteral("/../ifjpeg.spi"));
    if (!world->plugin->available())
        std::abort();   // the target is built beside its plug-in
    world->pipeline = std::make_unique<thumbs::Pipeline>(1);
    world->pipeline->setPlugin(world->plugin.get());
    world->pipeline->setMemoryBudget(qint64(512) << 20);
    thumbs::Caches caches;
    caches.store = world->store;
    caches.embeddedThumbnails = true;
    world->pipeline->setCaches(caches);
    world->placeholder.fill(Qt::gray);

    // A picture for the cache files: a real one, so that a thumbnail without the size keys
    // can read its size from it.
    const QString picture = world->dir.filePath(QStringLiteral("cached.jpg"));
    QImage(60, 40, QImage::Format_RGB32).save(picture, "JPEG");
    world->cachedPicture = thumbs::ThumbnailStore::stampOf(picture);
    world->cachedPicture.uri = thumbfuzz::CachedUri;
    world->cachedPicture.mtime = thumbfuzz::CachedMTime;
    world->cachedPicture.mtimeNsec = 0;
    world->cachedPicture.size = thumbfuzz::CachedSize;
    // The whole folder goes when the run ends, however it ends short of a crash.
    std::atexit([] { delete world; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const int choice = data[0];
    const int cell = CellSizes[(choice >> 3) % 3];
    switch (choice & 3) {
    case thumbfuzz::Jpeg:
        throughThePage("jpg", data + 1, size - 1, cell);
        asAFirstLook("jpg");
        break;
    case thumbfuzz::Bmp:
        throughThePage("bmp", data + 1, size - 1, cell);
        break;
    case thumbfuzz::Gif:
        throughThePage("gif", data + 1, size - 1, cell);
        asTheViewerReadsIt("gif");
        break;
    default:
        throughTheCache(data + 1, size - 1, (choice & thumbfuzz::LargeFolder) ? "large" : "normal", cell);
        break;
    }
    return 0;
}
