// The plug-in's call contract on generated pictures: the two blocks, their layout, and pixels
// equal to libjpeg-turbo's own decode, at every scale.

#include "Fixtures.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstring>
#include <thread>

using namespace decodetest;

namespace {

// These tests call the plug-in's exported functions directly, through PluginApi, and look at the
// raw blocks it hands back. SetUp checks the functions first: a fatal failure there keeps the test
// body from running and calling through a null pointer. Most picture checks end in
// expectMatchesTurbo, which holds the whole block layout in one place.
class PluginContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api.loaded()) << pluginPath().toStdString();
        ASSERT_NE(api.setPreviewMinLongSide, nullptr);
        ASSERT_TRUE(dir.isValid());
    }
    QString save(const QString& name, const QByteArray& bytes)
    {
        // Tests reuse one name inside a loop, so a picture has to be decoded before the next one
        // is saved over it.
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }

    // The header, the padding and every pixel against TurboJPEG at the same size.
    static void expectMatchesTurbo(const Dib& dib, const QByteArray& jpeg, int width, int height, bool grey)
    {
        // The result and both blocks are checked fatally because everything below reads through
        // these pointers.
        ASSERT_EQ(dib.result, SPI_OK);
        ASSERT_NE(dib.info, nullptr);
        ASSERT_NE(dib.bits, nullptr);
        const SpiBitmapInfoHeader h = dib.header();
        EXPECT_EQ(h.biSize, 40u);
        ASSERT_EQ(h.biWidth, width);
        ASSERT_EQ(h.biHeight, height);   // positive: bottom row first
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, grey ? 8 : 24);
        EXPECT_EQ(h.biCompression, 0u);
        const int bytesPerPixel = grey ? 1 : 3;
        // Rows are rounded up to a multiple of 4 bytes: 17 colour pixels take 51 bytes and a
        // stride of 52, 9 grey ones take 9 and a stride of 12. The image size includes this
        // padding, so 17 x 9 in colour is 52 * 9 = 468 bytes.
        const int stride = (width * bytesPerPixel + 3) / 4 * 4;
        EXPECT_EQ(h.biSizeImage, uint32_t(stride * height));
        if (grey) {
            EXPECT_EQ(h.biClrUsed, 256u);
            // The colour table follows the 40-byte header directly, four bytes an entry. Entry i
            // must be the grey level i, so that a pixel's index is also its brightness; this is
            // what lets the grey pixels below be compared with TurboJPEG's samples without a
            // lookup.
            const auto* table = static_cast<const uint8_t*>(dib.info) + 40;
            for (int i = 0; i < 256; ++i) {
                const uint8_t expected[4] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
                ASSERT_EQ(std::memcmp(table + 4 * i, expected, 4), 0) << "palette entry " << i;
            }
        } else {
            EXPECT_EQ(h.biClrUsed, 0u);
        }
        // A 24-bit DIB stores blue, green, red, so the reference is asked for in that order and
        // the rows can be compared byte for byte.
        const std::vector<uint8_t> ref = turboDecode(jpeg, width, height, grey ? TJPF_GRAY : TJPF_BGR);
        ASSERT_FALSE(ref.empty());
        // Reference rows are packed, DIB rows are padded: only the picture's own bytes are
        // compared, and the rest of the stride is checked for zeros apart.
        const std::size_t used = std::size_t(width) * bytesPerPixel;
        for (int y = 0; y < height; ++y) {
            // DIB row 0 is the picture's bottom row.
            const uint8_t* row = dib.row(height - 1 - y);
            ASSERT_EQ(std::memcmp(row, ref.data() + used * std::size_t(y), used), 0) << "row " << y;
            for (std::size_t pad = used; pad < std::size_t(stride); ++pad)
                ASSERT_EQ(row[pad], 0) << "padding of row " << y;
        }
    }

    PluginApi api;
    QTemporaryDir dir;
};

struct PictureCase {
    const char* name;
    JpegSpec spec;
};

// Takes the spec by value and returns the changed copy, so the options that the spec(...) calls
// here do not set can be given inside the table below.
JpegSpec with(JpegSpec s, int arithmetic, int restartRows)
{
    s.arithmetic = arithmetic;
    s.restart_rows = restartRows;
    return s;
}

// The widths cover every amount of row padding: 640 colour pixels need none, 17 need one byte, 30
// grey ones need two and 9 grey ones three. The one-pixel pictures are the smallest block of each
// kind.
const PictureCase kPictures[] = {
    {"colour 4:2:0", spec(640, 480, 3, 420)},
    {"colour 4:4:4 odd width", spec(17, 9, 3, 444)},
    {"colour 4:2:2 odd width", spec(33, 5, 3, 422)},
    {"colour one pixel", spec(1, 1, 3, 420)},
    {"grey odd width", spec(9, 7, 1)},
    {"grey one pixel", spec(1, 1, 1)},
    {"grey width 4k+2", spec(30, 3, 1)},
    {"progressive colour", spec(45, 31, 3, 420, true)},
    {"progressive grey", spec(21, 40, 1, 0, true)},
    {"arithmetic coding", with(spec(30, 20, 3, 420), 1, 0)},
    {"restart markers", with(spec(64, 48, 3, 422), 0, 1)},
};

} // namespace

TEST_F(PluginContract, BlocksHoldTheFullPictureAsLibjpegDecodesIt)
{
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = encode(c.spec);
        ASSERT_FALSE(jpeg.isEmpty());
        const QString path = save(QStringLiteral("picture.jpg"), jpeg);
        const bool grey = c.spec.components == 1;

        Dib fromFile;
        // A minimum long side of 0 asks for no reduction, so the preview must equal the full
        // picture.
        previewFile(api, path, 0, fromFile);
        expectMatchesTurbo(fromFile, jpeg, c.spec.width, c.spec.height, grey);

        // The same picture from memory and through the full-decode entry point.
        Dib fromMemory;
        previewMemory(api, jpeg, 0, fromMemory);
        expectMatchesTurbo(fromMemory, jpeg, c.spec.width, c.spec.height, grey);
        Dib full;
        // The encoded name is a temporary that lives to the end of this statement, long enough for
        // the call.
        full.result = api.getPicture(QFile::encodeName(path).constData(), 0, SPI_INPUT_FILE, &full.info,
                                     &full.bits, nullptr, 0);
        expectMatchesTurbo(full, jpeg, c.spec.width, c.spec.height, grey);
    }
}

TEST_F(PluginContract, EachDctScaleGivesTheSizeLibjpegDefines)
{
    struct ScaleCase {
        const char* name;
        JpegSpec spec;
    } cases[] = {
        {"colour, odd size", spec(1001, 667, 3, 420)},
        {"portrait grey", spec(203, 998, 1)},
        {"progressive", spec(250, 130, 3, 444, true)},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = encode(c.spec);
        const QString path = save(QStringLiteral("scaled.jpg"), jpeg);
        const int longSide = std::max(c.spec.width, c.spec.height);
        for (int n = 1; n <= 8; ++n) {
            SCOPED_TRACE(n);
            // Scaled sides are rounded up: 1001 x 667 at 1/8 is 126 x 84, not 125 x 83.
            const int w = turboScaled(c.spec.width, n, 8);
            const int h = turboScaled(c.spec.height, n, 8);
            const int reached = turboScaled(longSide, n, 8);
            // Exactly the long side of scale n/8: that scale.
            Dib exact;
            // For the picture 1001 wide, asking for 126 must give scale 1/8, while asking for 127
            // must give 2/8, which is 251 wide. Comparing pixels as well as sizes shows that the
            // reduction happened in the decoder's own scaling and not by shrinking afterwards.
            previewFile(api, path, reached, exact);
            expectMatchesTurbo(exact, jpeg, w, h, c.spec.components == 1);
            // One pixel more: the next larger scale.
            if (n < 8) {
                Dib larger;
                previewFile(api, path, reached + 1, larger);
                ASSERT_EQ(larger.result, SPI_OK);
                EXPECT_EQ(larger.header().biWidth, turboScaled(c.spec.width, n + 1, 8));
            }
        }
        // More than the picture has: the full picture.
        Dib beyond;
        // The request is a minimum that cannot be met here; the picture is not enlarged to meet
        // it.
        previewFile(api, path, longSide * 3, beyond);
        ASSERT_EQ(beyond.result, SPI_OK);
        EXPECT_EQ(beyond.header().biWidth, c.spec.width);
    }
}

TEST_F(PluginContract, ReducedPreviewsAreAskedPerThreadAndNeverChangeGetPicture)
{
    const JpegSpec s = spec(800, 600, 3, 420);
    const QString path = save(QStringLiteral("thread.jpg"), encode(s));
    const QByteArray name = QFile::encodeName(path);

    // The request is made once on this thread and stays in force for the calls below: getPicture
    // must ignore it without using it up, and the getPreview at the end must still honour it.
    api.setPreviewMinLongSide(100);
    Dib full;
    full.result = api.getPicture(name.constData(), 0, SPI_INPUT_FILE, &full.info, &full.bits, nullptr, 0);
    EXPECT_EQ(full.header().biWidth, 800);

    // Another thread that asked for nothing gets the full picture.
    int otherWidth = 0;
    std::thread other([&] {
        Dib d;
        d.result = api.getPreview(name.constData(), 0, SPI_INPUT_FILE, &d.info, &d.bits, nullptr, 0);
        otherWidth = d.header().biWidth;
    });
    // The join comes before the width is read, since the other thread writes it without a lock.
    other.join();
    EXPECT_EQ(otherWidth, 800);

    Dib reduced;
    reduced.result = api.getPreview(name.constData(), 0, SPI_INPUT_FILE, &reduced.info, &reduced.bits, nullptr, 0);
    EXPECT_EQ(reduced.header().biWidth, 100);   // 1/8 of 800 reaches 100
    // The setting belongs to the thread, which goes on to run other tests, so it is put back to no
    // reduction.
    api.setPreviewMinLongSide(0);
}

TEST_F(PluginContract, CmykAndYcckPicturesComeOutInColour)
{
    // Adobe-style CMYK (255 = no ink): top half red (no cyan), bottom half blue (no yellow).
    const int w = 32, h = 32;
    // The samples are CMYK in both rounds; the flag only changes how the writer stores them, so
    // both files must decode to the same colours.
    for (int ycck = 0; ycck <= 1; ++ycck) {
        SCOPED_TRACE(ycck ? "YCCK" : "CMYK");
        std::vector<unsigned char> cmyk(std::size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char* p = &cmyk[(std::size_t(y) * w + x) * 4];
                const bool red = y < h / 2;
                // With 255 meaning no ink, each colour is the sample times black over 255: the red
                // half gives 255 * 255 / 255 = 255 for red and 0 for green and blue.
                p[0] = red ? 255 : 0;   // cyan ink only for blue
                p[1] = 0;               // magenta ink in both
                p[2] = red ? 0 : 255;   // yellow ink only for red
                p[3] = 255;             // no black
            }
        JpegSpec s = spec(w, h, 4);
        s.ycck = ycck;
        // The highest quality keeps the compression error small enough for the tolerance of 12
        // below.
        s.quality = 100;
        unsigned char* data = nullptr;
        unsigned long size = 0;
        ASSERT_EQ(jpeg_writer_encode(&s, cmyk.data(), &data, &size), 0);
        // The byte array makes its own copy, so the writer's buffer can be freed right after.
        const QByteArray jpeg(reinterpret_cast<const char*>(data), qsizetype(size));
        std::free(data);

        Dib dib;
        previewMemory(api, jpeg, 0, dib);
        ASSERT_EQ(dib.result, SPI_OK);
        ASSERT_EQ(dib.header().biBitCount, 24);
        // Rows count from the bottom: DIB row 2 is picture row 29, and DIB row 29 is picture row
        // 2. Both lie well away from the colour edge at row 16, where compression could blend the
        // halves. Pixel 5 starts at byte 15, blue first.
        const uint8_t* bottom = dib.row(2) + 3 * 5;        // in the blue half
        const uint8_t* top = dib.row(h - 3) + 3 * 5;       // in the red half
        EXPECT_NEAR(bottom[0], 255, 12);   // blue
        EXPECT_NEAR(bottom[1], 0, 12);
        EXPECT_NEAR(bottom[2], 0, 12);
        EXPECT_NEAR(top[0], 0, 12);
        EXPECT_NEAR(top[1], 0, 12);
        EXPECT_NEAR(top[2], 255, 12);      // red
    }
}

TEST_F(PluginContract, InformationEntryPoints)
{
    char text[64] = {};
    // The return value is the length of the text without its terminator; an index the plug-in does
    // not know gives 0, as the call with 99 shows.
    EXPECT_EQ(api.getPluginInfo(0, text, sizeof text), 4);
    EXPECT_STREQ(text, "00IN");
    EXPECT_GT(api.getPluginInfo(2, text, sizeof text), 0);
    EXPECT_NE(std::strstr(text, "*.jpg"), nullptr);
    EXPECT_EQ(api.getPluginInfo(99, text, sizeof text), 0);
    // Filled with x beforehand, so the zero found at the end must have been written by the
    // plug-in: three bytes hold two characters and the terminator.
    char tiny[3] = {'x', 'x', 'x'};
    api.getPluginInfo(0, tiny, sizeof tiny);
    EXPECT_EQ(tiny[2], '\0');   // cut to the buffer, still terminated

    const QByteArray jpeg = encode(spec(123, 45, 1));
    const QString path = save(QStringLiteral("info.jpg"), jpeg);
    SpiPictureInfo info{};
    ASSERT_EQ(api.getPictureInfo(QFile::encodeName(path).constData(), 0, SPI_INPUT_FILE, &info), SPI_OK);
    EXPECT_EQ(info.width, 123);
    EXPECT_EQ(info.height, 45);
    EXPECT_EQ(info.colorDepth, 8);

    // The buffer is always SPI_HEAD_BYTES long: a shorter JPEG is filled up with zeros, so the
    // plug-in cannot read past its end.
    QByteArray head = jpeg.left(SPI_HEAD_BYTES);
    head.resize(SPI_HEAD_BYTES, '\0');
    EXPECT_NE(api.isSupported("info.jpg", head.constData()), 0);
    // Without a head the plug-in has to open the file, so this call needs the real path; the call
    // above gets by with a bare name.
    EXPECT_NE(api.isSupported(QFile::encodeName(path).constData(), nullptr), 0);
    QByteArray gif("GIF89a");
    gif.resize(SPI_HEAD_BYTES, '\0');
    // The content decides, not the name: a GIF head under a .jpg name is refused.
    EXPECT_EQ(api.isSupported("x.jpg", gif.constData()), 0);
}

TEST_F(PluginContract, ReferencePicturesDecodeAsLibjpegDecodesThem)
{
    REQUIRE_CORPUS(QStringLiteral("jpeg/testorig.jpg"));
    for (const char* name : {"jpeg/testorig.jpg", "jpeg/testimgint.jpg", "jpeg/testimgari.jpg"}) {
        SCOPED_TRACE(name);
        QFile f(testsupport::corpusPath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray jpeg = f.readAll();
        Dib dib;
        previewFile(api, f.fileName(), 0, dib);
        // This must hold before the next line, which takes the expected width and height from the
        // returned header. The comparison therefore tests the layout and the pixels here, not the
        // size.
        ASSERT_EQ(dib.result, SPI_OK);
        expectMatchesTurbo(dib, jpeg, dib.header().biWidth, dib.header().biHeight, false);
    }
    // 12 bits per sample: refused, no blocks.
    Dib twelve;
    // A refusal must leave both handles null, so that a caller has nothing to read or release.
    previewFile(api, testsupport::corpusPath(QStringLiteral("jpeg/monkey12.jpg")), 0, twelve);
    EXPECT_NE(twelve.result, SPI_OK);
    EXPECT_EQ(twelve.info, nullptr);
    EXPECT_EQ(twelve.bits, nullptr);
}
