// The A5 sheet: the fit rule, which files a sheet holds, the fixed items and cells at their
// millimetres as a recording printer receives them, and the pictures decoded for the cells.

#include "browse/ThumbnailPipeline.h"
#include "catalogue/CataloguePrint.h"
#include "catalogue/CatalogueSheet.h"
#include "platform/fake/RecordingPrinter.h"
#include "tests/support/PrintTestSupport.h"
#include "tests/support/StopWatchingDecoder.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace catalogue;
using platform::fake::PrintCall;
using platform::fake::RecordingPrinter;

namespace {

struct FitCase {
    const char* name;
    double w, h;
    int fitW, fitH;
};

TEST(FitIntoCell, LongerSideBecomesTheCellInWholeMillimetres)
{
    const FitCase cases[] = {
        {"twice as wide", 200, 100, 26, 13},
        {"twice as high", 50, 100, 13, 26},
        {"square", 80, 80, 26, 26},
        {"small square enlarged", 3, 3, 26, 26},
        {"small and wide enlarged", 10, 5, 26, 13},
        {"4:3", 160, 120, 26, 19},
        // A short side that cuts off to 25 fills the cell as well.
        {"nearly square", 26, 25.2, 26, 26},
        {"nothing", 0, 0, 0, 0},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(FitIntoCell(c.w, c.h), QSize(c.fitW, c.fitH)) << c.name;
}

TEST(FitIntoCell, SquareIs26EvenWhenTheQuotientCutsOffTo25)
{
    // Natural sizes from pixels at screen resolutions: w / (w / 26) is 25.999... for many.
    int cutToTwentyFive = 0;
    for (double dpi : {96.0, 72.0, 120.0, 144.0})
        for (int px = 1; px <= 4000; px += 7) {
            const QSizeF mm = naturalSizeMm(QSize(px, px), dpi);
            const double r = mm.width() / 26.0;
            if (int(mm.width() / r) == 25)
                ++cutToTwentyFive;
            ASSERT_EQ(FitIntoCell(mm.width(), mm.height()), QSize(26, 26)) << px << " px at " << dpi;
        }
    // The cases the rule is there for did occur.
    EXPECT_GT(cutToTwentyFive, 0);
}

TEST(FitIntoCell, ExactProportionsDoNotLoseAMillimetreToRounding)
{
    // 120 x 60 pixels at 96 dpi: the short side's quotient is 12.99999... in floating point.
    for (double dpi : {96.0, 72.0, 120.0})
        for (int px = 2; px <= 4000; px += 2) {
            const QSizeF wide = naturalSizeMm(QSize(px, px / 2), dpi);
            ASSERT_EQ(FitIntoCell(wide.width(), wide.height()), QSize(26, 13)) << px << " px at " << dpi;
            const QSizeF tall = naturalSizeMm(QSize(px / 2, px), dpi);
            ASSERT_EQ(FitIntoCell(tall.width(), tall.height()), QSize(13, 26)) << px << " px at " << dpi;
        }
}

TEST(CataloguePageModel, PagesHoldTwentyAndTheLastTheRest)
{
    QStringList files;
    for (int i = 0; i < 47; ++i)
        files << QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    const int counts[] = {20, 20, 7};
    for (int p = 1; p <= 3; ++p) {
        const CataloguePage page = cataloguePage(QStringLiteral("/photos"), files, p, 3);
        ASSERT_EQ(page.names.size(), counts[p - 1]) << p;
        EXPECT_EQ(page.names.first(), files.at(20 * (p - 1)));
        EXPECT_EQ(page.pathOf(0), QStringLiteral("/photos/") + files.at(20 * (p - 1)));
    }
    EXPECT_TRUE(cataloguePage(QStringLiteral("/empty"), {}, 1, 1).names.isEmpty());
    // A folder at the root builds its paths without a doubled separator.
    const CataloguePage root = cataloguePage(QStringLiteral("/"), {QStringLiteral("a.jpg")}, 1, 1);
    EXPECT_EQ(root.pathOf(0), QStringLiteral("/a.jpg"));
}

// A recorded sheet of the last page of three, seven pictures of different shapes.
class RecordedSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        page.folder = QStringLiteral("/home/user/写真/旅行");
        page.page = 3;
        page.pageCount = 3;
        for (int i = 0; i < 7; ++i)
            page.names << QStringLiteral("写真%1.jpg").arg(i);
        for (int i = 0; i < 7; ++i) {
            CellPicture c;
            c.ok = true;
            c.fitMm = i % 2 ? QSize(26, 13) : QSize(19, 26);
            c.image = QImage(c.fitMm * 12, QImage::Format_RGB32);
            pictures.push_back(c);
        }
    }
    CataloguePage page;
    std::vector<CellPicture> pictures;
};

TEST_F(RecordedSheet, CatalogueSheetPlacesEveryItemAtItsMillimetres)
{
    RecordingPrinter p;
    int paused = 0;
    drawCataloguePage(p, page, [&](int i) -> const CellPicture& { return pictures[std::size_t(i)]; },
                      [&] { ++paused; });
    const auto& doc = p.document();
    // Thin solid lines are chosen before anything is drawn.
    ASSERT_FALSE(doc.calls.empty());
    const auto widths = doc.callsOf(PrintCall::Kind::LineWidth);
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_DOUBLE_EQ(widths[0].size, 0.2);

    std::vector<PrintCall> texts = doc.callsOf(PrintCall::Kind::Text);
    const QColor darkBlue(0, 0, 128);
    struct Expected {
        QString text;
        QPointF at;
        double pt;
    };
    std::vector<Expected> expected = {
        {QStringLiteral(" "), {0, 0}, 10},
        {page.folder, {22, 2}, 9},
        {QStringLiteral("3/3"), {190, 2}, 12},
        {QStringLiteral("撮影日時"), {166, 8}, 9},
        {QStringLiteral("年"), {180, 12}, 9},
        {QStringLiteral("月"), {188, 12}, 9},
        {QStringLiteral("日"), {196, 12}, 9},
    };
    for (int i = 0; i < 7; ++i)
        expected.push_back({page.names.at(i), QPointF(22 + 29 * (i % 5), 8 + 31 * (i / 5) + 27), 8});
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, expected[i].text) << i;
        EXPECT_EQ(texts[i].at, expected[i].at) << texts[i].text.toStdString();
        EXPECT_EQ(texts[i].fontSize, expected[i].pt) << texts[i].text.toStdString();
        EXPECT_EQ(texts[i].colour, darkBlue) << texts[i].text.toStdString();
    }
    EXPECT_EQ(texts[0].fontFamily, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(texts[1].fontFamily, QStringLiteral("ＭＳ ゴシック"));

    // The centre mark and the 14 memo lines, black.
    const auto lines = doc.callsOf(PrintCall::Kind::Line);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0].at, QPointF(3, 69));
    EXPECT_EQ(lines[0].to, QPointF(13, 69));
    EXPECT_EQ(lines[1].at, QPointF(11, 67));
    EXPECT_EQ(lines[1].to, QPointF(11, 71));
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(lines[std::size_t(2 + i)].at, QPointF(168, 22 + 8 * i));
        EXPECT_EQ(lines[std::size_t(2 + i)].to, QPointF(200, 22 + 8 * i));
    }
    for (const PrintCall& l : lines)
        EXPECT_EQ(l.colour, QColor(Qt::black));

    // Pictures at the top-left corners of cells 0..6 at their fitted sizes.
    const auto drawn = doc.callsOf(PrintCall::Kind::Picture);
    ASSERT_EQ(drawn.size(), 7u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(drawn[std::size_t(i)].rect, QRectF(QPointF(22 + 29 * (i % 5), 8 + 31 * (i / 5)),
                                                    QSizeF(pictures[std::size_t(i)].fitMm)))
            << i;

    // All 20 frames in cell order, after the pictures, also around the empty cells.
    const auto frames = doc.callsOf(PrintCall::Kind::Rectangle);
    ASSERT_EQ(frames.size(), 20u);
    const double xs[] = {22, 51, 80, 109, 138};
    const double ys[] = {8, 39, 70, 101};
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(frames[std::size_t(k)].rect, QRectF(xs[k % 5], ys[k / 5], 26, 26)) << k;
        EXPECT_EQ(frames[std::size_t(k)].colour, QColor(Qt::black));
    }
    std::size_t lastPicture = 0, firstFrame = doc.calls.size();
    for (std::size_t i = 0; i < doc.calls.size(); ++i) {
        if (doc.calls[i].kind == PrintCall::Kind::Picture)
            lastPicture = i;
        if (doc.calls[i].kind == PrintCall::Kind::Rectangle)
            firstFrame = std::min(firstFrame, i);
    }
    EXPECT_LT(lastPicture, firstFrame);
    // Events run after each picture and each frame.
    EXPECT_EQ(paused, 7 + 20);
}

// A folder path too long for the heading is cut from the left with "…" so that it ends before
// the page number; one that fits stays whole.
TEST_F(RecordedSheet, ALongFolderEndsBeforeThePageNumber)
{
    const QString deep = QStringLiteral("/home/user/写真") + QStringLiteral("/フォルダ𠮷ab").repeated(30);
    ASSERT_GE(deep.size(), 274);
    struct Case {
        QString folder;
        bool whole;
    } cases[] = {{page.folder, true}, {QStringLiteral("/") + QString(100, QLatin1Char('a')), true}, {deep, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        page.folder = c.folder;
        RecordingPrinter p;
        drawCataloguePage(p, page, [&](int i) -> const CellPicture& { return pictures[std::size_t(i)]; });
        const std::vector<PrintCall> texts = p.document().callsOf(PrintCall::Kind::Text);
        ASSERT_GE(texts.size(), 2u);
        const QString heading = texts[1].text;
        if (c.whole) {
            EXPECT_EQ(heading, c.folder);
            continue;
        }
        ASSERT_TRUE(heading.startsWith(QStringLiteral("…")));
        EXPECT_TRUE(c.folder.endsWith(heading.mid(1)));
        EXPECT_FALSE(heading.at(1).isLowSurrogate());
        p.setFont(texts[1].fontFamily, texts[1].fontSize);
        EXPECT_LE(texts[1].at.x() + p.textWidth(heading), SheetFurniture::pageNumberAt().x());
        EXPECT_GT(texts[1].at.x() + p.textWidth(heading), SheetFurniture::pageNumberAt().x() - 5);
    }

    // On paper, in the real fonts: nothing of the heading reaches the page number.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("heading.pdf"));
    page.folder = deep;
    {
        std::unique_ptr<platform::Printer> p = platform::makePdfPrinter(pdf, sheetRequest(QString(), QString()));
        drawCataloguePage(*p, page, [&](int i) -> const CellPicture& { return pictures[std::size_t(i)]; });
    }
    const std::optional<QRectF> heading =
        testsupport::darkBoxMm(testsupport::renderPdfPage(pdf), 254, QRectF(20, 1, 170, 5));
    ASSERT_TRUE(heading);
    EXPECT_LT(heading->right(), SheetFurniture::pageNumberAt().x() - 0.5);
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("…"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ab/フォルダ")));
    EXPECT_TRUE(text.contains(QStringLiteral("3/3")));
}

TEST_F(RecordedSheet, AlbumSheetHasPicturesInTheirCellsWithoutHeadingOrNames)
{
    RecordingPrinter p;
    drawAlbumSheet(p, pictures);
    const auto& doc = p.document();
    EXPECT_EQ(doc.texts(), (QStringList{QStringLiteral(" "), QStringLiteral("撮影日時"), QStringLiteral("年"),
                                        QStringLiteral("月"), QStringLiteral("日")}));
    const auto drawn = doc.callsOf(PrintCall::Kind::Picture);
    ASSERT_EQ(drawn.size(), 7u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(drawn[std::size_t(i)].rect.topLeft(), SheetFurniture::cell(i).topLeft()) << i;
    EXPECT_EQ(doc.callsOf(PrintCall::Kind::Rectangle).size(), 20u);
    EXPECT_EQ(doc.callsOf(PrintCall::Kind::Line).size(), 16u);
}

TEST(SheetPicturesTest, PicturesArriveFittedAtPrintDotsAndUnreadableOnesAsThePlaceholder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage wide(1200, 600, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    ASSERT_TRUE(wide.save(dir.filePath(QStringLiteral("wide.jpg")), "JPG"));
    QImage tiny(12, 12, QImage::Format_RGB32);
    tiny.fill(Qt::red);
    ASSERT_TRUE(tiny.save(dir.filePath(QStringLiteral("tiny.bmp")), "BMP"));
    QFile broken(dir.filePath(QStringLiteral("broken.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture at all");
    broken.close();

    QImage placeholder(100, 100, QImage::Format_RGB32);
    placeholder.fill(Qt::white);
    thumbs::Pipeline pipeline(2);
    SheetPictures pictures(pipeline,
                           {dir.filePath(QStringLiteral("wide.jpg")), dir.filePath(QStringLiteral("tiny.bmp")),
                            dir.filePath(QStringLiteral("broken.jpg")), dir.filePath(QStringLiteral("gone.jpg"))},
                           96.0, placeholder);
    const CellPicture& w = pictures.waitFor(0);
    EXPECT_TRUE(w.ok);
    EXPECT_EQ(w.fitMm, QSize(26, 13));
    // 26 x 13 mm at 300 dots per inch.
    EXPECT_EQ(w.image.size(), QSize(307, 154));
    const CellPicture& t = pictures.waitBlocking(1);
    EXPECT_TRUE(t.ok);
    EXPECT_EQ(t.fitMm, QSize(26, 26));
    EXPECT_EQ(t.image.size(), QSize(12, 12));  // enlarged by the printer, not here
    for (int i : {2, 3}) {
        const CellPicture& bad = pictures.waitFor(i);
        EXPECT_FALSE(bad.ok) << i;
        EXPECT_EQ(bad.fitMm, QSize(26, 26)) << i;
        EXPECT_EQ(bad.image, placeholder) << i;
    }
}

// A large picture is brought down to its cell at print dots without a copy of its whole size in
// 32-bit pixels, and a transparent one keeps its transparency for the paper's white.
TEST(SheetPicturesTest, ALargePictureIsFittedWithoutAFullSizeCopy)
{
    constexpr int Side = 4096;
    const QImage::Format formats[] = {QImage::Format_Indexed8, QImage::Format_ARGB32};
    for (QImage::Format format : formats) {
        SCOPED_TRACE(int(format));
        QImage large(Side, Side, format);
        if (format == QImage::Format_Indexed8) {
            large.setColorCount(2);
            large.setColor(0, qRgb(0, 0, 0));
            large.setColor(1, qRgb(0, 90, 200));
            large.fill(1);
        } else {
            large.fill(Qt::transparent);
        }
        CellPicture picture;
        const qint64 growth = testsupport::peakMemoryGrowth(
            [&] { picture = cellPicture(large, large.size(), 96.0, QImage()); });
        if (growth < 0)
            GTEST_SKIP() << "the peak memory of this process cannot be read (/proc/self/clear_refs)";
        EXPECT_LT(growth, qint64(Side) * Side);
        EXPECT_TRUE(picture.ok);
        EXPECT_EQ(picture.image.size(), QSize(307, 307));
        EXPECT_EQ(picture.image.hasAlphaChannel(), format == QImage::Format_ARGB32);
    }
}

// Pictures no longer wanted (the window closed, a sheet decoded ahead for nothing) stop their
// decodes: the one reading ends and the others never start.
TEST(SheetPicturesTest, DestroyingThePicturesStopsTheirDecodes)
{
    thumbs::Pipeline pipeline(1);
    testsupport::StopWatchingDecoder reader;
    pipeline.setDecoder(reader.function());
    {
        SheetPictures pictures(pipeline, {QStringLiteral("/a.bmp"), QStringLiteral("/b.bmp"), QStringLiteral("/c.bmp")},
                               96.0, QImage());
        ASSERT_TRUE(testsupport::waitUntil([&] { return reader.decodes.load() == 1; }));
    }
    pipeline.waitForDone();
    EXPECT_EQ(reader.stopsSeen.load(), 1);
    EXPECT_EQ(reader.decodes.load(), 1);
}

} // namespace
