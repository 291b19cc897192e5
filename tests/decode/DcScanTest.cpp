// Progressive pictures at 1/8 from their DC scans: against libjpeg-turbo's own 1/8 decode
// of the same files, the files the DC-scan decoder leaves to libjpeg, and the plug-in's answer
// for both.

#include "Fixtures.h"
#include "dcscan.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace decodetest;

namespace {

// One decode of bytes in memory, the picture top row first with its rows packed.
struct DcDecode {
    int result = -1;
    DcScanFrame frame{};
    std::vector<uint8_t> pixels;
};

struct MemoryIo {
    const QByteArray* bytes = nullptr;
    qsizetype pos = 0;
    std::vector<uint8_t> bitmap;
    size_t stride = 0;
    DcScanFrame frame{};
};

DcDecode decodeDc(const QByteArray& jpeg, int maxScans = 100)
{
    MemoryIo m;
    m.bytes = &jpeg;
    DcScanIo io{};
    io.context = &m;
    io.read = [](void* c, unsigned char* buf, size_t cap) -> long {
        auto* m = static_cast<MemoryIo*>(c);
        const size_t n = std::min<size_t>(cap, size_t(m->bytes->size() - m->pos));
        std::memcpy(buf, m->bytes->constData() + m->pos, n);
        m->pos += qsizetype(n);
        return long(n);
    };
    io.frame = [](void*, const DcScanFrame*) { return 1; };
    io.bitmap = [](void* c, const DcScanFrame* f, size_t* stride) -> unsigned char* {
        auto* m = static_cast<MemoryIo*>(c);
        m->frame = *f;
        m->stride = (size_t(f->width) * f->components + 3) / 4 * 4;
        m->bitmap.assign(m->stride * f->height, 0xAA);
        *stride = m->stride;
        return m->bitmap.data();
    };
    DcDecode out;
    out.result = dcscan_decode(&io, uint64_t(1) << 27, maxScans);
    out.frame = m.frame;
    if (out.result == DCSCAN_DONE) {
        const size_t used = size_t(m.frame.width) * m.frame.components;
        for (uint32_t y = 0; y < m.frame.height; ++y) {
            const uint8_t* row = m.bitmap.data() + (m.frame.height - 1 - y) * m.stride;
            out.pixels.insert(out.pixels.end(), row, row + used);
            for (size_t pad = used; pad < m.stride; ++pad)
                EXPECT_EQ(row[pad], 0) << "padding of row " << y;
        }
    }
    return out;
}

double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size() || a.empty())
        return -1;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
    }
    if (sum == 0)
        return std::numeric_limits<double>::infinity();
    return 10 * std::log10(255.0 * 255.0 / (sum / double(a.size())));
}

int eighth(int side)
{
    return turboScaled(side, 1, 8);
}

// libjpeg-turbo's own 1/8 decode, BGR or grey as the plug-in gives it.
std::vector<uint8_t> turboEighth(const QByteArray& jpeg, int width, int height, bool grey)
{
    return turboDecode(jpeg, eighth(width), eighth(height), grey ? TJPF_GRAY : TJPF_BGR);
}

// The plug-in's rows, top first and packed.
std::vector<uint8_t> rowsOf(const Dib& dib)
{
    std::vector<uint8_t> out;
    const SpiBitmapInfoHeader h = dib.header();
    const size_t used = size_t(h.biWidth) * (h.biBitCount / 8);
    for (int y = 0; y < h.biHeight; ++y) {
        const uint8_t* row = dib.row(h.biHeight - 1 - y);
        out.insert(out.end(), row, row + used);
    }
    return out;
}

// Where each scan's header starts and where its entropy-coded data ends, in a file of our own
// encoder (whose tables hold no 0xFF 0xDA).
struct ScanSpan {
    qsizetype header = 0, dataStart = 0, dataEnd = 0;
    int ss = 0, components = 0;
};

std::vector<ScanSpan> scanSpans(const QByteArray& jpeg)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(jpeg[i]); };
    std::vector<ScanSpan> spans;
    for (qsizetype i = 0; i + 4 < jpeg.size(); ++i) {
        if (byte(i) != 0xFF || byte(i + 1) != 0xDA)
            continue;
        ScanSpan s;
        s.header = i;
        s.components = byte(i + 4);
        s.dataStart = i + 2 + ((byte(i + 2) << 8) | byte(i + 3));
        s.ss = byte(s.dataStart - 3);
        qsizetype j = s.dataStart;
        while (j + 1 < jpeg.size()
               && !(byte(j) == 0xFF && byte(j + 1) != 0 && (byte(j + 1) < 0xD0 || byte(j + 1) > 0xD7)))
            ++j;
        s.dataEnd = j;
        spans.push_back(s);
        i = j - 1;
    }
    return spans;
}

// The file with its JFIF header replaced by an Adobe one of the given colour transform (0: the
// components are R, G, B; 1: YCbCr), as Adobe's programs write them.
QByteArray withAdobeHeader(const QByteArray& jpeg, int transform)
{
    if (jpeg.mid(2, 2) != QByteArray("\xFF\xE0", 2) || jpeg.mid(6, 5) != QByteArray("JFIF\0", 5))
        return {};
    const int length = (static_cast<unsigned char>(jpeg[4]) << 8) | static_cast<unsigned char>(jpeg[5]);
    QByteArray adobe("\xFF\xEE\x00\x0E" "Adobe\x00\x64\x00\x00\x00\x00", 15);
    adobe += char(transform);
    return jpeg.left(2) + adobe + jpeg.mid(4 + length);
}

JpegSpec progressiveSpec(int w, int h, int components, int subsampling, int restartRows = 0,
                         bool dcPerComponent = false)
{
    JpegSpec s = spec(w, h, components, subsampling, true);
    s.restart_rows = restartRows;
    s.dc_per_component = dcPerComponent ? 1 : 0;
    return s;
}

struct GeneratedCase {
    const char* name;
    JpegSpec spec;
};

// 4:2:0 chroma is the layout libjpeg reconstructs at 1/8 with a 2 x 2 inverse DCT, from AC
// coefficients as well; the others are made of the DC values alone.
const GeneratedCase kGenerated[] = {
    {"4:4:4", progressiveSpec(203, 117, 3, 444)},
    {"4:2:2", progressiveSpec(250, 161, 3, 422)},
    {"4:2:0", progressiveSpec(321, 243, 3, 420)},
    {"4:4:0", progressiveSpec(150, 133, 3, 440)},
    {"4:1:1", progressiveSpec(277, 90, 3, 411)},
    {"grey", progressiveSpec(97, 61, 1, 0)},
    {"one pixel", progressiveSpec(1, 1, 3, 420)},
    {"4:2:0, a restart every MCU row", progressiveSpec(300, 200, 3, 420, 1)},
    {"4:4:4, a restart every 3 MCU rows", progressiveSpec(190, 150, 3, 444, 3)},
    {"grey, a restart every MCU row", progressiveSpec(77, 90, 1, 0, 1)},
    {"4:2:0, a DC scan per component, refined after the AC scans", progressiveSpec(257, 129, 3, 420, 0, true)},
    {"4:2:2, a DC scan per component with restarts", progressiveSpec(160, 96, 3, 422, 2, true)},
    {"grey, DC refined after the AC scans", progressiveSpec(64, 40, 1, 0, 0, true)},
};

class DcScan : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api.loaded()) << pluginPath().toStdString();
        ASSERT_TRUE(dir.isValid());
    }

    // The DC-scan decoder takes the file, its picture is libjpeg's own 1/8 decode (PSNR 40 dB at
    // the least, equal in fact), and the plug-in, asked for a 1/8 preview from the file, delivers
    // exactly that picture.
    void expectDecodedAtOneEighth(const QByteArray& jpeg, int width, int height, bool grey)
    {
        const DcDecode dc = decodeDc(jpeg);
        ASSERT_EQ(dc.result, DCSCAN_DONE);
        ASSERT_EQ(int(dc.frame.width), eighth(width));
        ASSERT_EQ(int(dc.frame.height), eighth(height));
        ASSERT_EQ(dc.frame.components, grey ? 1 : 3);
        const std::vector<uint8_t> ref = turboEighth(jpeg, width, height, grey);
        ASSERT_FALSE(ref.empty());
        const double db = psnr(dc.pixels, ref);
        EXPECT_GE(db, 40.0);
        EXPECT_TRUE(dc.pixels == ref) << "PSNR " << db << " dB";

        const QString path = dir.filePath(QStringLiteral("progressive.jpg"));
        ASSERT_TRUE(writeFile(path, jpeg));
        Dib dib;
        previewFile(api, path, std::max(eighth(width), eighth(height)), dib);
        ASSERT_EQ(dib.result, SPI_OK);
        EXPECT_EQ(dib.header().biWidth, eighth(width));
        EXPECT_EQ(dib.header().biHeight, eighth(height));
        EXPECT_EQ(dib.header().biBitCount, grey ? 8 : 24);
        EXPECT_EQ(rowsOf(dib), dc.pixels);
    }

    // The DC-scan decoder leaves the file to libjpeg, and the plug-in's 1/8 preview is what
    // libjpeg makes of it, or a failure where libjpeg fails or the plug-in's limits refuse it.
    void expectLeftToLibjpeg(const QByteArray& jpeg, int width, int height, bool refused)
    {
        EXPECT_EQ(decodeDc(jpeg).result, DCSCAN_DECLINED);
        Dib dib;
        previewMemory(api, jpeg, std::max(eighth(width), eighth(height)), dib);
        const std::vector<uint8_t> ref = refused ? std::vector<uint8_t>{} : turboEighth(jpeg, width, height, false);
        if (ref.empty()) {
            EXPECT_NE(dib.result, SPI_OK);
            EXPECT_EQ(dib.bits, nullptr);
            return;
        }
        ASSERT_EQ(dib.result, SPI_OK);
        EXPECT_EQ(rowsOf(dib), ref);
    }

    PluginApi api;
    QTemporaryDir dir;
};

} // namespace

TEST_F(DcScan, GeneratedProgressionsMatchLibjpegsEighthScale)
{
    for (const GeneratedCase& c : kGenerated) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = encode(c.spec);
        ASSERT_FALSE(jpeg.isEmpty());
        expectDecodedAtOneEighth(jpeg, c.spec.width, c.spec.height, c.spec.components == 1);
    }
}

TEST_F(DcScan, AnAdobeHeaderThatSaysYCbCrIsDecodedAsLibjpegDecodesIt)
{
    const JpegSpec s = progressiveSpec(120, 80, 3, 420);
    const QByteArray jpeg = withAdobeHeader(encode(s), 1);
    ASSERT_FALSE(jpeg.isEmpty());
    expectDecodedAtOneEighth(jpeg, s.width, s.height, false);
}

TEST_F(DcScan, ReferencePicturesMadeProgressiveMatchLibjpegsEighthScale)
{
    REQUIRE_CORPUS(QStringLiteral("jpeg/testorig.jpg"));
    for (const char* name : {"jpeg/testorig.jpg", "jpeg/testimgint.jpg"}) {
        SCOPED_TRACE(name);
        QFile f(testsupport::corpusPath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray baseline = f.readAll();
        unsigned char* data = nullptr;
        unsigned long size = 0;
        ASSERT_EQ(jpeg_writer_make_progressive(reinterpret_cast<const unsigned char*>(baseline.constData()),
                                               static_cast<unsigned long>(baseline.size()), 0, &data, &size),
                  0);
        const QByteArray jpeg(reinterpret_cast<const char*>(data), qsizetype(size));
        std::free(data);
        int w = 0, h = 0, sub = 0, cs = 0;   // 4:2:0, both
        tjhandle tj = tjInitDecompress();
        ASSERT_EQ(tjDecompressHeader3(tj, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                      static_cast<unsigned long>(jpeg.size()), &w, &h, &sub, &cs),
                  0);
        tjDestroy(tj);
        expectDecodedAtOneEighth(jpeg, w, h, false);
        // The baseline original itself keeps libjpeg's reduced decode.
        EXPECT_EQ(decodeDc(baseline).result, DCSCAN_DECLINED);
    }
}

TEST_F(DcScan, WhatItDoesNotTakeIsDecodedAsBefore)
{
    const QByteArray perComponent = encode(progressiveSpec(96, 64, 3, 420, 0, true));
    const std::vector<ScanSpan> spans = scanSpans(perComponent);
    ASSERT_EQ(spans.size(), 9u);
    const ScanSpan& firstCbDc = spans[1];
    ASSERT_EQ(firstCbDc.ss, 0);

    const QByteArray simple = encode(progressiveSpec(96, 64, 3, 420));
    const ScanSpan firstDc = scanSpans(simple)[0];
    QByteArray damaged = simple;
    const qsizetype middle = (firstDc.dataStart + firstDc.dataEnd) / 2;
    damaged[middle] = char(0xFF);
    damaged[middle + 1] = char(0xD5);   // a restart marker where none can be

    JpegSpec arithmetic = progressiveSpec(96, 64, 3, 420);
    arithmetic.arithmetic = 1;
    const struct {
        const char* name;
        QByteArray jpeg;
        bool refused = false;
    } cases[] = {
        {"baseline", encode(spec(96, 64, 3, 420))},
        {"arithmetic coding", encode(arithmetic)},
        {"cut inside the first DC scan", simple.left((firstDc.dataStart + firstDc.dataEnd) / 2)},
        // libjpeg estimates the missing AC coefficients from the neighbouring blocks here.
        {"cut after the DC scan", simple.left(scanSpans(simple)[1].dataEnd - 10)},
        {"only the DC scan, then the end", simple.left(scanSpans(simple)[1].header) + QByteArray("\xFF\xD9", 2)},
        {"a component's DC scan missing", perComponent.left(firstCbDc.header) + perComponent.mid(firstCbDc.dataEnd)},
        {"a marker inside the DC data", damaged},
        {"an Adobe header: RGB components", withAdobeHeader(simple, 0)},
        {"more scans than allowed", withRepeatedLastScan(simple, 101), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.jpeg.isEmpty());
        expectLeftToLibjpeg(c.jpeg, 96, 64, c.refused);
    }
    // Four components (their colours through the plug-in are checked with its contract).
    for (int ycck = 0; ycck <= 1; ++ycck) {
        JpegSpec s = spec(64, 48, 4, 0, true);
        s.ycck = ycck;
        EXPECT_EQ(decodeDc(encode(s)).result, DCSCAN_DECLINED) << (ycck ? "YCCK" : "CMYK");
    }
}

TEST_F(DcScan, AStopAskedForEndsTheDecodeWithoutBlocks)
{
    const JpegSpec s = progressiveSpec(640, 480, 3, 420);
    const QString path = dir.filePath(QStringLiteral("stop.jpg"));
    ASSERT_TRUE(writeFile(path, encode(s)));
    const QByteArray name = QFile::encodeName(path);
    // Between two reads of the file, and while the rows are written.
    for (const bool onRows : {false, true}) {
        SCOPED_TRACE(onRows ? "while the rows are written" : "between reads");
        static thread_local bool stopOnRows;
        stopOnRows = onRows;
        const SpiProgressCallback stop = [](int done, int total, long) { return stopOnRows ? int(total > 1 && done > 0) : 1; };
        api.setPreviewMinLongSide(eighth(640));
        Dib dib;
        dib.result = api.getPreview(name.constData(), 0, SPI_INPUT_FILE, &dib.info, &dib.bits, stop, 0);
        api.setPreviewMinLongSide(0);
        EXPECT_EQ(dib.result, SPI_ABORTED);
        EXPECT_EQ(dib.info, nullptr);
        EXPECT_EQ(dib.bits, nullptr);
    }
}
