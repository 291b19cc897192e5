// Writes the seeds of the thumbnail path's fuzz target into a folder: small pictures of each
// kind the page meets, camera files with embedded thumbnails, cache files as the desktop's
// programs write them, and the hostile files the album has to survive, each behind the byte
// that tells the target what it is.

#include "ExifWriter.h"
#include "GifWriter.h"
#include "HostileThumbnails.h"
#include "JpegWriter.h"
#include "ThumbnailFuzz.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QString folder;
int written = 0;

bool save(const char* name, uint8_t choice, const QByteArray& bytes)
{
    QFile f(folder + QLatin1Char('/') + QLatin1String(name));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QByteArray(1, char(choice)) + bytes);
    ++written;
    return true;
}

QImage gradient(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 128));
    return img;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return out;
}

QByteArray libjpeg(int width, int height, int components, bool progressive)
{
    JpegSpec spec{};
    spec.width = width;
    spec.height = height;
    spec.components = components;
    spec.quality = 50;
    spec.progressive = progressive ? 1 : 0;
    spec.seed = 7;
    unsigned char* data = nullptr;
    unsigned long size = 0;
    if (jpeg_writer_encode(&spec, nullptr, &data, &size) != 0)
        return {};
    QByteArray out(reinterpret_cast<const char*>(data), qsizetype(size));
    std::free(data);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    using namespace thumbfuzz;
    const QImage small = gradient({48, 32});
    bool ok = true;

    // JPEG files: baseline and progressive, grey, camera files with their thumbnails (upright
    // and turned), a thumbnail whose frame declares 16000 x 16000, zeros behind a header.
    ok &= save("baseline.jpg", Jpeg, libjpeg(48, 32, 3, false));
    ok &= save("progressive.jpg", Jpeg | cellChoice(1), libjpeg(40, 56, 3, true));
    ok &= save("grey.jpg", Jpeg, libjpeg(33, 17, 1, false));
    ok &= save("camera.jpg", Jpeg, exiftest::cameraJpeg(gradient({240, 160}), 160));
    ok &= save("camera-turned.jpg", Jpeg | cellChoice(2), exiftest::cameraJpeg(gradient({240, 160}), 160, 6));
    ok &= save("lying-thumbnail.jpg", Jpeg,
               exiftest::withExif(exiftest::encodeJpeg(gradient({200, 200}), 50), 1, hostile::jpegDeclaring({16000, 16000})));
    ok &= save("huge-frame.jpg", Jpeg, hostile::jpegDeclaring({16000, 16000}));
    ok &= save("zeros-behind-header.jpg", Jpeg, libjpeg(16, 16, 3, false).left(300) + QByteArray(4096, '\0'));

    // BMP and GIF files, small and declaring 16000 x 16000.
    ok &= save("small.bmp", Bmp, encoded(small, "bmp"));
    ok &= save("indexed.bmp", Bmp, encoded(small.convertToFormat(QImage::Format_Indexed8), "bmp"));
    ok &= save("run-length-huge.bmp", Bmp, hostile::runLengthBmp({16000, 16000}));
    ok &= save("small.gif", Gif, hostile::gifOnScreen({10, 10}));
    {
        giftest::GifSpec spec;
        spec.screen = {24, 16};
        spec.globalTable = giftest::palette(4);
        spec.frame = QRect(0, 0, 24, 16);
        for (int i = 0; i < 24 * 16; ++i)
            spec.indices.push_back(static_cast<unsigned char>((i / 5) % 4));
        ok &= save("colours.gif", Gif, giftest::writeGif(spec));
        spec.transparentIndex = 0;
        spec.interlaced = true;
        spec.screen = {40, 30};
        spec.frame = QRect(8, 6, 24, 16);
        ok &= save("transparent-interlaced.gif", Gif | cellChoice(2), giftest::writeGif(spec));
    }
    ok &= save("huge-screen.gif", Gif | cellChoice(1), hostile::gifOnScreen({16000, 16000}));
    // Other formats under the album's names: a PNG whose text chunk declares 2 GiB, as a .jpg
    // (the large-folder bit set, as the fuzzer first found it), a .bmp and a .gif.
    ok &= save("png-huge-ztxt-as.jpg", Jpeg | LargeFolder | cellChoice(1), hostile::pngWithHugeTextChunk("zTXt"));
    ok &= save("png-huge-text-as.bmp", Bmp, hostile::pngWithHugeTextChunk());
    ok &= save("png-huge-ztxt-as.gif", Gif, hostile::pngWithHugeTextChunk("zTXt"));
    // GIFs made by code for every part of the GIF decoder, in cells of each size.
    int nth = 0;
    for (const auto& [name, bytes] : giftest::sampleGifs())
        ok &= save((std::string("gif-") + name + ".gif").c_str(), Gif | cellChoice(nth++ % 3), bytes);

    // Cache files for the target's picture: the keys in each kind of text chunk, before and after
    // the picture data, with and without the picture's size; a failure mark; and the hostile ones.
    const hostile::Keys keys{{"Thumb::URI", CachedUri},
                             {"Thumb::MTime", QByteArray::number(CachedMTime)},
                             {"Thumb::Size", QByteArray::number(CachedSize)}};
    hostile::Keys sized = keys;
    sized.append(qMakePair(QByteArray("Thumb::Image::Width"), QByteArray("600")));
    sized.append(qMakePair(QByteArray("Thumb::Image::Height"), QByteArray("400")));
    const QImage thumb = gradient({128, 85});
    using hostile::TextKind;
    ok &= save("cache-text.png", CacheFile, hostile::pngWithText(thumb, hostile::keyChunks(sized)));
    ok &= save("cache-no-size.png", CacheFile, hostile::pngWithText(thumb, hostile::keyChunks(keys)));
    ok &= save("cache-ztxt.png", CacheFile, hostile::pngWithText(thumb, hostile::keyChunks(sized, TextKind::Compressed)));
    ok &= save("cache-itxt.png", CacheFile | LargeFolder,
               hostile::pngWithText(gradient({256, 171}), hostile::keyChunks(sized, TextKind::International)));
    ok &= save("cache-keys-after.png", CacheFile, hostile::pngWithText(thumb, {}, hostile::keyChunks(sized)));
    ok &= save("cache-alpha.png", CacheFile | cellChoice(1),
               hostile::pngWithText(thumb.convertToFormat(QImage::Format_ARGB32), hostile::keyChunks(sized)));
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    ok &= save("cache-failure.png", CacheFile, hostile::pngWithText(mark, hostile::keyChunks(keys)));
    ok &= save("cache-huge-text.png", CacheFile, hostile::pngWithHugeTextChunk());
    ok &= save("cache-huge-ztxt.png", CacheFile, hostile::pngWithHugeTextChunk("zTXt"));
    ok &= save("cache-oversize.png", CacheFile, hostile::largePng({1000, 800}, keys));
    if (!ok) {
        std::fprintf(stderr, "could not write the seeds into %s\n", argv[1]);
        return 1;
    }
    std::printf("%d seeds in %s\n", written, argv[1]);
    return 0;
}
