// GIFs decoded from their first frame's own rectangle: the picture drawn at the screen's size is
// the platform loader's, pixel for pixel, on a table of generated files; drawn smaller it looks
// like the platform loader's picture scaled; and hostile headers cost nothing.

#include "GifWriter.h"
#include "browse/GifDecoding.h"
#include "browse/PictureLoading.h"
#include "browse/PictureScaling.h"
#include "browse/ThumbnailPipeline.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

using giftest::GifSpec;

namespace {

std::vector<unsigned char> pattern(int w, int h, int colours, int seed = 1)
{
    std::vector<unsigned char> v(std::size_t(std::max(0, w * h)));
    std::mt19937 random{unsigned(seed)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            // Runs of a colour, broken now and then, so that the codes grow and repeat.
            v[std::size_t(y * w + x)] = (random() % 5 == 0) ? random() % colours : ((x / 3 + y) % colours);
    return v;
}

GifSpec plain(QSize screen, QRect frame, int colours = 4)
{
    GifSpec s;
    s.screen = screen;
    s.globalTable = giftest::palette(colours);
    s.frame = frame;
    s.indices = pattern(frame.width(), frame.height(), colours);
    return s;
}

giftest::GifSpec with(GifSpec s, const std::function<void(GifSpec&)>& change)
{
    change(s);
    return s;
}

picture::GifFrame decodeBytes(const QByteArray& bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return picture::decodeGifFrame(buffer);
}

QImage qtDecode(const QByteArray& bytes)
{
    picture::configurePlatformLoader();
    return QImage::fromData(bytes, "GIF");
}

struct Case {
    const char* name;
    QByteArray bytes;
    bool uncertainTransparentColour = false;
};

std::vector<Case> ordinaryGifs()
{
    const GifSpec base = plain({40, 30}, {0, 0, 40, 30});
    return {
        {"frame covering the screen", giftest::writeGif(base)},
        {"interlaced", giftest::writeGif(with(base, [](GifSpec& s) { s.interlaced = true; }))},
        {"interlaced, 13 rows", giftest::writeGif(with(plain({9, 13}, {0, 0, 9, 13}), [](GifSpec& s) { s.interlaced = true; }))},
        {"transparent", giftest::writeGif(with(base, [](GifSpec& s) { s.transparentIndex = 1; }))},
        {"transparent, interlaced, offset", giftest::writeGif(with(plain({50, 40}, {5, 7, 30, 20}), [](GifSpec& s) {
             s.transparentIndex = 2;
             s.interlaced = true;
         }))},
        {"local colour table", giftest::writeGif(with(base, [](GifSpec& s) { s.localTable = giftest::palette(4, 3); }))},
        {"local table only", giftest::writeGif(with(base, [](GifSpec& s) {
             s.localTable = giftest::palette(8, 5);
             s.globalTable.clear();
         }))},
        {"offset frame on the background colour", giftest::writeGif(with(plain({60, 50}, {12, 9, 20, 15}), [](GifSpec& s) { s.backgroundIndex = 3; }))},
        {"offset frame, local table, transparent", giftest::writeGif(with(plain({60, 50}, {12, 9, 20, 15}), [](GifSpec& s) {
             s.localTable = giftest::palette(4, 9);
             s.transparentIndex = 0;
         })), true},
        {"offset frame without any table", giftest::writeGif(with(plain({30, 30}, {4, 4, 10, 10}), [](GifSpec& s) { s.globalTable.clear(); s.minimumCodeBits = 2; }))},
        {"screen smaller than the frame", giftest::writeGif(plain({25, 12}, {0, 0, 40, 30}))},
        {"frame running off the screen", giftest::writeGif(plain({30, 20}, {20, 10, 25, 25}))},
        {"no screen declared", giftest::writeGif(plain({0, 0}, {3, 2, 20, 10}))},
        {"indices beyond the table", giftest::writeGif(with(base, [](GifSpec& s) {
             s.minimumCodeBits = 3;
             s.indices = pattern(40, 30, 8);
         }))},
        {"256 colours, 12-bit codes and table resets", giftest::writeGif(with(plain({300, 200}, {0, 0, 300, 200}, 256), [](GifSpec& s) {
             s.indices = pattern(300, 200, 256, 7);
         }))},
        {"one-bit codes", giftest::writeGif(with(plain({16, 16}, {0, 0, 16, 16}, 2), [](GifSpec& s) { s.minimumCodeBits = 1; }))},
        {"truncated in the pixel data", giftest::writeGif(plain({40, 30}, {0, 0, 40, 30}, 16)).left(120)},
        {"truncated, interlaced", giftest::writeGif(with(plain({40, 30}, {0, 0, 40, 30}, 16), [](GifSpec& s) { s.interlaced = true; })).left(140)},
        {"truncated, offset frame", giftest::writeGif(with(plain({60, 50}, {12, 9, 20, 15}, 16), [](GifSpec& s) { s.backgroundIndex = 5; })).left(100)},
    };
}

TEST(GifDecoding, DrawsTheScreenAsThePlatformLoaderDoes)
{
    for (const Case& c : ordinaryGifs()) {
        SCOPED_TRACE(c.name);
        const QImage expected = qtDecode(c.bytes);
        ASSERT_FALSE(expected.isNull());
        const picture::GifFrame frame = decodeBytes(c.bytes);
        ASSERT_TRUE(frame.ok()) << frame.layout.error.toStdString();
        EXPECT_EQ(frame.layout.screen, expected.size());
        const QImage drawn = picture::drawGif(frame, frame.layout.screen);
        ASSERT_EQ(drawn.format(), expected.format());
        ASSERT_EQ(drawn.size(), expected.size());
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                // The platform loader gives a frame with a table of its own, placed off the
                // screen's corner, a background of a table not yet read: only transparent
                // there is certain.
                differing += drawn.pixel(x, y) != expected.pixel(x, y)
                    && !(c.uncertainTransparentColour && qAlpha(drawn.pixel(x, y)) == 0 && qAlpha(expected.pixel(x, y)) == 0);
        EXPECT_EQ(differing, 0);
    }
}

// Where the platform loader goes beyond the frame's rectangle or mis-orders rows, the picture is
// what the file says: zero-sized frames leave the background, extra pixel data is dropped, and a
// short interlaced frame has its rows where the passes put them.
TEST(GifDecoding, KeepsToTheFrameWhereThePlatformLoaderDoesNot)
{
    const std::vector<unsigned char> ramp = {0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1};
    struct Sound {
        const char* name;
        GifSpec spec;
        std::vector<int> rows;  // the expected indices, row after row of the screen (-1: background)
    };
    GifSpec zeroWide = plain({4, 3}, {1, 0, 0, 3});
    zeroWide.indices = ramp;
    zeroWide.backgroundIndex = 2;
    GifSpec zeroHigh = plain({4, 3}, {0, 1, 4, 0});
    zeroHigh.indices = ramp;
    zeroHigh.backgroundIndex = 2;
    GifSpec extraData = plain({4, 3}, {0, 0, 4, 1});
    extraData.indices = ramp;
    extraData.backgroundIndex = 2;
    GifSpec shortInterlaced = plain({3, 4}, {0, 0, 3, 4});
    shortInterlaced.interlaced = true;
    shortInterlaced.indices = ramp;
    const Sound cases[] = {
        {"zero-wide frame", zeroWide, std::vector<int>(12, -1)},
        {"zero-high frame", zeroHigh, std::vector<int>(12, -1)},
        {"more data than the frame holds", extraData, {0, 1, 2, 3, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"interlaced frame of four rows", shortInterlaced, {0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1}},
    };
    for (const Sound& c : cases) {
        SCOPED_TRACE(c.name);
        const picture::GifFrame frame = decodeBytes(giftest::writeGif(c.spec));
        ASSERT_TRUE(frame.ok()) << frame.layout.error.toStdString();
        const QImage drawn = picture::drawGif(frame, frame.layout.screen);
        ASSERT_EQ(drawn.size(), c.spec.screen);
        // Drawn smaller too, as on a large screen.
        const QImage smaller = picture::drawGif(frame, {2, 2});
        ASSERT_EQ(smaller.size(), QSize(2, 2));
        for (int i = 0; i < int(c.rows.size()); ++i) {
            const int index = c.rows[std::size_t(i)];
            const QRgb want = c.spec.globalTable[std::size_t(index < 0 ? c.spec.backgroundIndex : index)];
            EXPECT_EQ(drawn.pixel(i % drawn.width(), i / drawn.width()), want) << "pixel " << i;
        }
    }
}

// A frame much smaller than its screen is drawn at the size asked for: the cell the platform
// loader's picture is fitted into looks the same, and nothing of the screen's size is made.
TEST(GifDecoding, DrawsALargeScreenAtTheSizeItIsShown)
{
    const std::vector<QSize> screens = {{3000, 2000}, {2000, 3000}};
    for (const QSize screen : screens) {
        for (const int transparent : {-1, 1}) {
            SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height() << " transparent " << transparent);
            GifSpec s = plain(screen, {900, 700, 400, 300});
            s.indices.assign(400 * 300, 0);
            for (int y = 0; y < 300; ++y)
                for (int x = 0; x < 400; ++x)
                    s.indices[std::size_t(y * 400 + x)] = (x < 200) ? 1 : (y < 150 ? 2 : 3);
            s.backgroundIndex = 0;
            s.transparentIndex = transparent;
            const QByteArray bytes = giftest::writeGif(s);
            const picture::GifFrame frame = decodeBytes(bytes);
            ASSERT_TRUE(frame.ok());
            const QSize drawing = picture::gifDrawingSize(frame.layout, 150);
            EXPECT_GE(std::max(drawing.width(), drawing.height()), 150);
            EXPECT_LE(std::max(drawing.width(), drawing.height()), 600);
            const QSize cell = screen.scaled(146, 146, Qt::KeepAspectRatio);
            for (const picture::Alpha alpha : {picture::Alpha::Drop, picture::Alpha::Keep}) {
                const QImage today = picture::scaledSmoothly(qtDecode(bytes), cell, alpha);
                const QImage now = picture::scaledSmoothly(picture::drawGif(frame, drawing), cell, alpha);
                ASSERT_EQ(now.size(), today.size());
                ASSERT_EQ(now.format(), today.format());
                double sum = 0;
                int far = 0;
                for (int y = 0; y < now.height(); ++y)
                    for (int x = 0; x < now.width(); ++x) {
                        const QRgb a = now.pixel(x, y), b = today.pixel(x, y);
                        const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                        sum += d;
                        far += d > 64;
                    }
                // Edges of the frame may fall a pixel apart; nothing else differs.
                EXPECT_LT(sum / (now.width() * now.height()), 2.0);
                EXPECT_LT(far, now.width() + now.height());
            }
        }
    }
}

// Headers that declare more than their data holds: refused before anything is allocated, or
// read without allocating what they declare.
TEST(GifDecoding, HostileHeadersCostNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto save = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    // A 16000 x 16000 screen around a 10 x 10 frame.
    GifSpec huge = plain({16000, 16000}, {0, 0, 10, 10}, 2);
    huge.transparentIndex = 0;
    const QString hugePath = save("huge.gif", giftest::writeGif(huge));
    EXPECT_LT(thumbs::estimateDecodeMemory(hugePath, false, 96), qint64(1) << 20);
    picture::Decoded thumb;
    const qint64 growth = testsupport::peakMemoryGrowth([&] { thumb = picture::readWithPlatformLoader(hugePath, 96); });
    ASSERT_TRUE(thumb.ok()) << thumb.error.toStdString();
    EXPECT_EQ(thumb.naturalSize, QSize(16000, 16000));
    EXPECT_GE(thumb.image.width(), 96);
    EXPECT_LE(thumb.image.width(), 384);
    if (growth >= 0) {
        EXPECT_LT(growth, qint64(32) << 20);
    }

    // A frame of 65535 x 65535 declared in a few bytes: refused from its header.
    GifSpec giant = plain({2, 2}, {0, 0, 2, 2}, 2);
    giant.screen = QSize(65535, 65535);
    giant.frame = QRect(0, 0, 65535, 65535);
    const QByteArray giantBytes = giftest::writeGif(giant);
    EXPECT_FALSE(decodeBytes(giantBytes).ok());
    EXPECT_FALSE(picture::readWithPlatformLoader(save("giant.gif", giantBytes), 96).ok());

    // Data that ends before the frame's pixels, or holds codes no encoder writes.
    const QByteArray whole = giftest::writeGif(plain({20, 20}, {0, 0, 20, 20}));
    for (int cut : {6, 13, 20, 25, 31, 33, 35})
        EXPECT_FALSE(decodeBytes(whole.left(cut)).ok()) << "cut at " << cut;
    QByteArray damaged = whole;
    for (qsizetype i = 36; i < damaged.size() - 2; i += 3)
        damaged[i] = char(0xFF);
    const picture::GifFrame d = decodeBytes(damaged);
    EXPECT_EQ(d.layout.screen, QSize(20, 20));
}

} // namespace
