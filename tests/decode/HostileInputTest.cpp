// Bad input, for the plug-in and for the whole load with its fallback: each case ends
// promptly with a picture or a clean failure, never a crash, a hang or a huge allocation
// (the sanitizer build of these tests runs them under AddressSanitizer and UBSan).

#include "Fixtures.h"
#include "tests/support/TestSupport.h"

#include "browse/PictureLoading.h"
#include "platform/SpiDecoderPlugin.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>
#include <turbojpeg.h>

#include <cstring>
#include <functional>
#include <sys/stat.h>

using namespace decodetest;

namespace {

// What GetPreview, called directly, must do with the file.
enum class Plugin { Decodes, Fails };
// What the load with its fallback must do, including which decoder has to supply the picture.
enum class Load { ByPlugin, ByPlatformLoader, Fails };

struct HostileCase {
    const char* name;
    // Makes the file at path (or something else under that name).
    std::function<void(const QString& path)> make;
    Plugin plugin;
    Load load;
    // SPI_OK stands for "any failure will do" here; runCases compares the code only for cases
    // where the plug-in fails.
    int pluginCode = SPI_OK;   // the plug-in's result where it matters which failure it is
};

QByteArray baseline() { return encode(spec(96, 64, 3, 420)); }
QByteArray progressive() { return encode(spec(96, 64, 3, 420, true)); }

// A 20 x 10 GIF of one blue colour. Qt reads GIF but cannot write it, so it is made here:
// 2-bit LZW codes, a clear code after every two pixels so that the code size never grows.
QByteArray blueGif()
{
    QByteArray g("GIF89a");
    g += QByteArray("\x14\x00\x0A\x00\x81\x00\x00", 7);              // 20 x 10, 4-entry table
    // Entry 0 is the blue (00 00 FF), and all pixels below use index 0. The explicit lengths are
    // needed because the literals contain zero bytes.
    g += QByteArray("\x00\x00\xFF\xFF\xFF\xFF\x00\x00\x00\x00\x00\x00", 12);
    g += QByteArray("\x2C\x00\x00\x00\x00\x14\x00\x0A\x00\x00\x02", 11); // image, min code size 2
    QByteArray data;
    unsigned acc = 0;
    int bits = 0;
    // GIF packs codes from the lowest bit up. Codes 4, 0, 0 make 9 bits: the byte 0x04 goes out
    // and one bit waits in acc for the next code.
    auto writeCode = [&](unsigned code) {
        acc |= code << bits;
        bits += 3;
        while (bits >= 8) {
            data += char(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    };
    for (int pixel = 0; pixel < 200; pixel += 2) {
        // After a clear, the second pixel code adds table entry 6. A third would add entry 7, fill
        // the 3-bit range and make the decoder read 4-bit codes.
        writeCode(4);   // clear
        writeCode(0);
        writeCode(0);
    }
    writeCode(5);       // end of information
    // 100 groups of three codes and the end code are 301 * 3 = 903 bits, so 112 full bytes leave 7
    // bits to flush here.
    if (bits > 0)
        data += char(acc & 0xFF);
    // Each sub-block begins with a one-byte length, hence the limit of 255. The 113 bytes made
    // here fit into one block.
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        g += char(block.size());
        g += block;
    }
    // The zero-length block ends the picture data, and 3B ends the file.
    g += QByteArray("\x00\x3B", 2);
    return g;
}

QByteArray platformPicture(const char* format)
{
    if (qstrcmp(format, "GIF") == 0)
        return blueGif();
    // Same size and colour as blueGif(), because runCases checks for 20 x 10 and a blue pixel
    // whichever format the platform loader read.
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A void function because ASSERT_TRUE returns from the function it stands in. A failed write is
// recorded, but the caller carries on.
void put(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(writeFile(path, bytes));
}

// The offset just past the first start-of-scan header.
qsizetype afterFirstScanHeader(const QByteArray& jpeg)
{
    const qsizetype sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    // The big-endian length counts its own two bytes but not the marker, so 2 is added to it. With
    // three components it is 12, and the entropy data starts at sos + 14. The input must contain a
    // scan marker.
    const int length = (static_cast<unsigned char>(jpeg[sos + 2]) << 8) | static_cast<unsigned char>(jpeg[sos + 3]);
    return sos + 2 + length;
}

// A linear congruential generator on wrapping unsigned arithmetic: the same seed gives the same
// bytes on each run, so a failing case can be repeated.
QByteArray noise(qsizetype size, unsigned seed)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = char(seed >> 16);
    }
    return bytes;
}

// Files are made when a case runs, not when this table is built. Rows that give no code accept any
// plug-in failure. The claimed-size rows keep the data of a tiny picture, so only the header asks
// for memory: 10000 x 10000 in progressive 4:4:4 needs 3 * 1250 * 1250 blocks of 128 bytes,
// 600,000,000 bytes of coefficients. The FIFO has no writer, so a plain blocking open for reading
// would wait forever.
const std::vector<HostileCase> kCases = {
    {"empty file", [](const QString& p) { put(p, {}); }, Plugin::Fails, Load::Fails},
    {"only the start marker", [](const QString& p) { put(p, QByteArray("\xFF\xD8", 2)); }, Plugin::Fails, Load::Fails},
    {"cut inside the header", [](const QString& p) { put(p, baseline().left(120)); }, Plugin::Fails, Load::Fails},
    {"cut inside the picture data",
     [](const QString& p) { const QByteArray b = baseline(); put(p, b.left(b.size() * 6 / 10)); },
     Plugin::Decodes, Load::ByPlugin},
    {"progressive, cut after a few scans",
     [](const QString& p) { const QByteArray b = progressive(); put(p, b.left(b.size() / 2)); },
     Plugin::Decodes, Load::ByPlugin},
    {"garbage after a valid header",
     [](const QString& p) { const QByteArray b = baseline(); put(p, b.left(afterFirstScanHeader(b)) + noise(5000, 7)); },
     Plugin::Decodes, Load::ByPlugin},
    {"garbage after the end marker",
     [](const QString& p) { put(p, progressive() + noise(100000, 9)); }, Plugin::Decodes, Load::ByPlugin},
    {"noise behind a start marker",
     [](const QString& p) { put(p, QByteArray("\xFF\xD8\xFF", 3) + noise(4000, 3)); }, Plugin::Fails, Load::Fails},
    {"a GIF named .jpg", [](const QString& p) { put(p, platformPicture("GIF")); }, Plugin::Fails, Load::ByPlatformLoader,
     SPI_UNKNOWN_FORMAT},
    {"a BMP named .jpg", [](const QString& p) { put(p, platformPicture("BMP")); }, Plugin::Fails, Load::ByPlatformLoader,
     SPI_UNKNOWN_FORMAT},
    {"header claims 65500 x 65500",
     [](const QString& p) { put(p, withClaimedSize(baseline(), 65500, 65500)); }, Plugin::Fails, Load::Fails,
     SPI_NO_MEMORY},
    {"progressive header claims 65500 x 65500",
     [](const QString& p) { put(p, withClaimedSize(progressive(), 65500, 65500)); }, Plugin::Fails, Load::Fails,
     SPI_NO_MEMORY},
    {"progressive 4:4:4 claims 10000 x 10000 (over the decoder memory)",
     [](const QString& p) { put(p, withClaimedSize(encode(spec(64, 64, 3, 444, true)), 10000, 10000)); },
     Plugin::Fails, Load::Fails, SPI_NO_MEMORY},
    {"progressive with 5000 scans",
     [](const QString& p) { put(p, withRepeatedLastScan(progressive(), 5000)); }, Plugin::Fails, Load::Fails},
    {"progressive with 90 scans (under the limit)",
     [](const QString& p) { put(p, withRepeatedLastScan(progressive(), 90)); }, Plugin::Decodes, Load::ByPlugin},
    {"missing file", [](const QString&) {}, Plugin::Fails, Load::Fails, SPI_READ_ERROR},
    {"a folder", [](const QString& p) { QDir().mkpath(p); }, Plugin::Fails, Load::Fails, SPI_READ_ERROR},
    {"a FIFO", [](const QString& p) { ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
     Plugin::Fails, Load::Fails, SPI_READ_ERROR},
    {"a link to nothing",
     [](const QString& p) { QFile::link(p + QStringLiteral(".gone"), p); }, Plugin::Fails, Load::Fails},
};

// GoogleTest builds a new fixture for each test, so each has its own folder, removed with the
// fixture. api calls the entry points directly, while plugin is what the loading functions are
// given; both start from the same library path.
class HostileInput : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
    PluginApi api;
    platform::SpiDecoderPlugin plugin{pluginPath()};
};

} // namespace

// Runs every case of the table through the plug-in, the buffer load and a reduced decode.
void runCases(const std::vector<HostileCase>& cases, const QTemporaryDir& dir, PluginApi& api,
              const platform::SpiDecoderPlugin& plugin)
{
    // previewFile calls through the resolved pointers without checking them, so the test must stop
    // here if the library did not load.
    ASSERT_TRUE(api.loaded());
    int n = 0;
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The number keeps cases from meeting each other's files, and the .jpg ending stays
        // whatever the content, so the name tells a decoder nothing true about a GIF or a folder.
        const QString path = dir.filePath(QStringLiteral("case%1.jpg").arg(n++));
        c.make(path);

        // Declared inside the loop so that each case starts with null blocks and frees its own at
        // the end of the pass. The null checks below rely on that.
        Dib dib;
        previewFile(api, path, 0, dib);
        if (c.plugin == Plugin::Decodes) {
            EXPECT_EQ(dib.result, SPI_OK);
        } else {
            EXPECT_NE(dib.result, SPI_OK);
            EXPECT_EQ(dib.info, nullptr);
            EXPECT_EQ(dib.bits, nullptr);
            if (c.pluginCode != SPI_OK) {
                EXPECT_EQ(dib.result, c.pluginCode);
            }
        }

        // A size that no case produces: 3 x 3 afterwards shows that a failed load did not replace
        // the buffer, and 20 x 10 that the fallback did.
        QImage buffer(3, 3, QImage::Format_RGB32);
        buffer.fill(Qt::green);
        const picture::LoadResult r = picture::LoadPictureToBuffer(path, &plugin, buffer);
        switch (c.load) {
        case Load::ByPlugin:
            EXPECT_TRUE(r.ok);
            EXPECT_EQ(r.source, picture::Source::Plugin);
            break;
        case Load::ByPlatformLoader:
            EXPECT_TRUE(r.ok);
            EXPECT_EQ(r.source, picture::Source::PlatformLoader);
            EXPECT_EQ(buffer.size(), QSize(20, 10));
            EXPECT_EQ(buffer.pixel(5, 5), qRgb(0, 0, 255));
            break;
        case Load::Fails:
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(buffer.size(), QSize(3, 3));   // the buffer is left as it was
            break;
        }
        // Reduced decodes take the same road.
        const picture::Decoded small = picture::decodePicture(path, &plugin, 16);
        // Only success is compared, not which decoder supplied the picture: a reduced decode must
        // succeed for exactly the cases where the full load does.
        EXPECT_EQ(small.ok(), c.load != Load::Fails);
    }
}

TEST_F(HostileInput, EveryCaseEndsInAPictureOrACleanFailure)
{
    runCases(kCases, dir, api, plugin);
}

TEST_F(HostileInput, TwelveBitsPerSampleFailCleanly)
{
    REQUIRE_CORPUS(QStringLiteral("jpeg/monkey12.jpg"));
    // spec() takes no sample depth, so this input is copied from the corpus. It goes through the
    // same checks as the table, and with no code given any plug-in failure passes.
    runCases({{"12 bits per sample",
               [](const QString& p) { QFile::copy(testsupport::corpusPath(QStringLiteral("jpeg/monkey12.jpg")), p); },
               Plugin::Fails, Load::Fails}},
             dir, api, plugin);
}

TEST_F(HostileInput, TruncatedPicturesGiveWhatLibjpegRecovers)
{
    const QByteArray full = encode(spec(96, 64, 3, 420));
    const QByteArray cut = full.left(full.size() * 6 / 10);
    const QString path = dir.filePath(QStringLiteral("cut.jpg"));
    // The same cut bytes go to the plug-in as a file and to TurboJPEG from memory, so both have to
    // fill in the missing part alike.
    put(path, cut);
    Dib dib;
    previewFile(api, path, 0, dib);
    ASSERT_EQ(dib.result, SPI_OK);
    ASSERT_EQ(dib.header().biWidth, 96);
    ASSERT_EQ(dib.header().biHeight, 64);
    // BGR is the byte order of a 24-bit DIB, which lets whole rows be compared with memcmp. The
    // reference has its top row first and the DIB its bottom row, so reference row 0 is compared
    // with dib.row(63).
    const std::vector<uint8_t> ref = turboDecode(cut, 96, 64, TJPF_BGR);
    ASSERT_FALSE(ref.empty());
    for (int y = 0; y < 64; ++y)
        ASSERT_EQ(std::memcmp(dib.row(63 - y), ref.data() + std::size_t(y) * 96 * 3, 96 * 3), 0) << y;
}

TEST_F(HostileInput, TheMarkerWalkCountsScansAndTheBufferOfAMultiScanDecode)
{
    const QByteArray p = progressive();   // 96 x 64, 4:2:0
    const QByteArray many = withRepeatedLastScan(p, 5000);
    // 4:2:0 at 96 x 64: 12 x 8 luma blocks and 6 x 4 for each chroma, 128 bytes a block.
    const qint64 small = (12 * 8 + 2 * 6 * 4) * 128;
    // 65500 x 65500: 8188 x 8188 luma blocks, 4094 x 4094 for each chroma.
    const qint64 huge = (8188LL * 8188 + 2 * 4094LL * 4094) * 128;
    // limit is the scan count after which the probe may stop: with 100 it reports 101 for the
    // 5000-scan file, enough to tell that the limit was passed, and with 10000 it counts all 5000.
    // The expected buffer follows from the frame header alone, so a baseline file has the same
    // figure as a progressive one. huge comes to 12,872,322,048 bytes, beyond 32 bits, hence the
    // LL factors. Three bytes of a JPEG still count as JPEG, with no scans and no buffer.
    struct {
        const char* name;
        QByteArray bytes;
        int limit;
        bool isJpeg;
        int scans;
        bool progressive;
        qint64 buffer;
    } cases[] = {
        {"baseline", baseline(), 100, true, 1, false, small},
        {"progressive", p, 100, true, scanCount(p), true, small},
        {"5000 scans, stops past the limit", many, 100, true, 101, true, small},
        {"5000 scans, counted in full", many, 10000, true, 5000, true, small},
        {"claims 65500 x 65500", withClaimedSize(p, 65500, 65500), 100, true, scanCount(p), true, huge},
        {"not a JPEG file", platformPicture("GIF"), 100, false, 0, false, 0},
        {"empty", QByteArray(), 100, false, 0, false, 0},
        {"cut inside a segment length", p.left(3), 100, true, 0, false, 0},
    };
    // Not const, because QBuffer takes a pointer to a modifiable QByteArray. It reads the bytes in
    // place, so they must outlive it.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer buffer(&c.bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const picture::JpegProbe probe = picture::probeJpeg(buffer, c.limit);
        EXPECT_EQ(probe.isJpeg, c.isJpeg);
        EXPECT_EQ(probe.scans, c.scans);
        EXPECT_EQ(probe.progressive, c.progressive);
        EXPECT_EQ(probe.wholePictureBufferBytes, c.buffer);
    }
}
