// The printer object drawn onto a PDF, read back with poppler: paper, placement in
// millimetres, the position correction, Japanese text and pictures.

#include "platform/Printer.h"
#include "tests/support/PrintTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::darkBoxMm;
using testsupport::renderPdfPage;

namespace {

// The PDF tests that expect a usable file go through here. The draw function runs to its end
// between opening the file and endDoc, so a lambda may fill the caller's locals by reference. The
// checks are EXPECTs, so the path comes back even after a failure. QTemporaryDir removes its
// folder when destroyed, so dir must outlive every use of the path.
QString writePdf(const QTemporaryDir& dir, const PrintRequest& request, const std::function<void(Printer&)>& draw,
                 const PrintCorrection& correction = {})
{
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    std::unique_ptr<Printer> printer = makePdfPrinter(path, request, correction);
    EXPECT_TRUE(printer->isActive());
    draw(*printer);
    EXPECT_EQ(printer->endDoc(), PrintFailure::None);
    return path;
}

// mediaMm is the page as turned: A5 in landscape is 210 wide and 148 high.
struct PaperCase {
    const char* name;
    PaperSize paper;
    Orientation orientation;
    QSizeF mediaMm;
};

class PdfPaper : public ::testing::TestWithParam<PaperCase> {};

} // namespace

// Each paper gives its true media box, and a 50 × 30 mm rectangle at (10, 20) lands there,
// measured from the paper's corner.
TEST_P(PdfPaper, MediaBoxAndRectanglePlacement)
{
    const PaperCase& c = GetParam();
    QTemporaryDir dir;
    PrintRequest request{c.paper, c.orientation, QStringLiteral("paper"), {}};
    const QString pdf = writePdf(dir, request, [](Printer& p) { p.rectangle(QRectF(10, 20, 50, 30), Qt::black); });
    const QSizeF media = testsupport::pdfPageSizeMm(pdf);
    // Half a millimetre leaves room for a page size rounded to whole points: 595 points are 209.9
    // mm, not 210.
    EXPECT_NEAR(media.width(), c.mediaMm.width(), 0.5);
    EXPECT_NEAR(media.height(), c.mediaMm.height(), 0.5);
    testsupport::expectBoxNear(darkBoxMm(renderPdfPage(pdf)), QRectF(10, 20, 50, 30));
}

INSTANTIATE_TEST_SUITE_P(Papers, PdfPaper,
                         ::testing::Values(PaperCase{"A4", PaperSize::A4, Orientation::Portrait, {210, 297}},
                                           PaperCase{"B5", PaperSize::B5, Orientation::Portrait, {182, 257}},
                                           PaperCase{"A5Landscape", PaperSize::A5, Orientation::Landscape, {210, 148}},
                                           PaperCase{"Postcard", PaperSize::Postcard, Orientation::Portrait, {100, 148}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PdfPrinter, CorrectionMovesAndScalesEveryPlacement)
{
    QTemporaryDir dir;
    // Offset across, offset down, scale across, scale down. A coordinate c comes out at offset +
    // scale · c, while a length is only scaled.
    const PrintCorrection correction{2.0, -1.0, 1.02, 1.0};
    const QString pdf = writePdf(
        dir, PrintRequest{PaperSize::A4, Orientation::Portrait, {}, {}},
        [](Printer& p) {
            p.rectangle(QRectF(10, 20, 50, 30), Qt::black);
            p.line(QPointF(100, 100), QPointF(150, 100), Qt::black);
        },
        correction);
    const QImage page = renderPdfPage(pdf);
    // Left edge 2 + 1.02 · 10 = 12.2, top -1 + 20 = 19, width 1.02 · 50 = 51. The searched area
    // ends at 90 mm, short of the line that starts at x = 104.
    testsupport::expectBoxNear(darkBoxMm(page, 254, QRectF(0, 0, 90, 90)), QRectF(12.2, 19, 51, 30));
    // The start is 2 + 1.02 · 100 = 104 across and -1 + 100 = 99 down. A thin line has next to no
    // height, hence 0.
    testsupport::expectBoxNear(darkBoxMm(page, 254, QRectF(90, 90, 100, 20)), QRectF(104, 99, 51, 0));
}

TEST(PdfPrinter, PictureIsStretchedIntoItsRectangle)
{
    QTemporaryDir dir;
    QImage picture(40, 10, QImage::Format_RGB32);
    picture.fill(Qt::black);
    // Only the left half is drawn: the source rectangle picks it out.
    picture.setPixelColor(39, 9, Qt::white);
    const QString pdf = writePdf(dir, PrintRequest{PaperSize::A4, Orientation::Portrait, {}, {}}, [&](Printer& p) {
        // 40 × 10 pixels go into 20 × 10 mm, so the two directions scale differently; keeping the
        // picture's proportions would give a box only 5 mm high.
        p.drawPicture(picture, QRectF(30, 40, 20, 10));
        p.drawPicture(picture, QRectF(30, 80, 60, 20), QRect(0, 0, 20, 10));
    });
    const QImage page = renderPdfPage(pdf);
    // Splitting the page at y = 60 measures each picture by itself: the first ends at 50, the
    // second begins at 80.
    testsupport::expectBoxNear(darkBoxMm(page, 254, QRectF(0, 0, 200, 60)), QRectF(30, 40, 20, 10));
    testsupport::expectBoxNear(darkBoxMm(page, 254, QRectF(0, 60, 200, 60)), QRectF(30, 80, 60, 20));
}

TEST(PdfPrinter, JapaneseLinesComeOutIntactAndAdvanceTheTextPosition)
{
    QTemporaryDir dir;
    double firstTop = -1, secondTop = -1, lineHeight = 0;
    const QString pdf = writePdf(dir, PrintRequest{PaperSize::A5, Orientation::Landscape, {}, {}}, [&](Printer& p) {
        p.setFont(QStringLiteral("ＭＳ ゴシック"), 12);
        p.setForeColor(paletteColor(1));
        p.setCurrentXY(22, 2);
        firstTop = p.currentY();
        p.printLine(QStringLiteral("撮影日時・写真アルバム"));
        // Read before the font changes below, so that it is the height of the 12-point line.
        lineHeight = p.textHeight();
        secondTop = p.currentY();
        // printLine returns to x = 0, not to the 22 set above.
        EXPECT_EQ(p.currentX(), 0.0);
        p.setFont(QStringLiteral("ＭＳ 明朝"), 10);
        p.printLine(QStringLiteral("/home/ユーザー/写真/２０２４年"));
    });
    EXPECT_NEAR(secondTop - firstTop, lineHeight, 1e-9);
    // A 12-point line is a little more than 12 points (4.23 mm) high.
    EXPECT_GT(lineHeight, 4.0);
    EXPECT_LT(lineHeight, 6.5);
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("撮影日時・写真アルバム"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("/home/ユーザー/写真/２０２４年"))) << text.toStdString();
    // The text's top is at the text position: the first glyphs start below y = 2 mm, right of x = 22 mm.
    const std::optional<QRectF> ink = darkBoxMm(renderPdfPage(pdf), 254, QRectF(0, 0, 210, 2 + lineHeight), 200);
    ASSERT_TRUE(ink.has_value());
    // The searched band ends at 2 + lineHeight, where the second line begins. That line starts at
    // x = 0, and its ink would otherwise set the left edge.
    EXPECT_GE(ink->left(), 22.0);
    EXPECT_LT(ink->left(), 23.5);
    EXPECT_GE(ink->top(), 2.0);
    EXPECT_LT(ink->top(), 3.5);
}

TEST(PdfPrinter, NewPageStartsAPageAtTheTopCorner)
{
    QTemporaryDir dir;
    const QString pdf = writePdf(dir, PrintRequest{PaperSize::A4, Orientation::Portrait, {}, {}}, [](Printer& p) {
        p.printLine(QStringLiteral("一"));
        p.newPage();
        // The line printed before has moved the text position down, so 0 here shows that newPage
        // resets it.
        EXPECT_EQ(p.currentY(), 0.0);
        p.rectangle(QRectF(5, 5, 10, 10));
    });
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 2);
    testsupport::expectBoxNear(darkBoxMm(renderPdfPage(pdf, 2)), QRectF(5, 5, 10, 10));
}

TEST(PdfPrinter, UnwritableFileIsReportedNotIgnored)
{
    // Built without writePdf, which expects an active printer. A file that cannot be opened still
    // yields a printer object; drawing on it has to be harmless, and the failure comes out at
    // endDoc.
    std::unique_ptr<Printer> printer =
        makePdfPrinter(QStringLiteral("/nonexistent-folder/out.pdf"), PrintRequest{});
    EXPECT_FALSE(printer->isActive());
    printer->printLine(QStringLiteral("lost"));
    EXPECT_EQ(printer->endDoc(), PrintFailure::WriteFailed);
}

TEST(PrinterValues, PaletteAndCorrectionLimits)
{
    EXPECT_EQ(paletteColor(0), QColor(0, 0, 0));
    EXPECT_EQ(paletteColor(1), QColor(0, 0, 128));
    EXPECT_EQ(paletteColor(14), QColor(255, 255, 0));
    EXPECT_EQ(paletteColor(15), QColor(255, 255, 255));
    EXPECT_EQ(paletteColor(17), paletteColor(1));

    // The limits themselves are allowed: 10 mm of offset either way and a scale from 0.9 to 1.1.
    // Each refused case breaks one limit and leaves the other three values neutral.
    struct Case {
        PrintCorrection c;
        bool valid;
    } cases[] = {
        {{}, true},
        {{10, -10, 0.9, 1.1}, true},
        {{10.01, 0, 1, 1}, false},
        {{0, -10.5, 1, 1}, false},
        {{0, 0, 0.89, 1}, false},
        {{0, 0, 1, 1.11}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidCorrection(c.c), c.valid) << c.c.offsetXMm << " " << c.c.offsetYMm << " " << c.c.scaleX
                                                   << " " << c.c.scaleY;
}
