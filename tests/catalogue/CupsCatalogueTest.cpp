// The catalogue sheets and the album sheet through the project's own CUPS server and its
// cups-pdf queue, read back from the PDFs it wrote: headings and names with pdftotext, the
// frames and pictures at their millimetres in pdftoppm renderings.

#include "browse/FileList.h"
#include "catalogue/AlbumPrint.h"
#include "catalogue/CatalogueSheet.h"
#include "catalogue/CatalogueWindow.h"
#include "platform/CupsPrintSystem.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "resources/Faces.h"
#include "resources/PictureButton.h"
#include "state/SharedState.h"
#include "tests/support/PrintTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/catalogue/CatalogueFixture.h"
#include "tests/support/WindowFixture.h"

#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

using catalogue::SheetFurniture;
using testsupport::darkBoxMm;
using testsupport::TestPrintQueue;

namespace {

class CupsCatalogue : public CatalogueFixture {
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        ASSERT_TRUE(settings.isValid());
        services.printing = &system;
        mark = uniqueMark();
    }
    QString picture(const QString& name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }
    // Prints the folder's sheets through CatalogueWindow and returns the PDFs the queue wrote, by page.
    std::vector<QString> printCatalogue(bool allPages)
    {
        showPage(1);
        const std::unique_ptr<CatalogueWindow> w = open();
        w->printJobTitle = mark;
        if (allPages)
            w->pageOptions[1]->click();
        TestPrintQueue queue;
        QTest::mouseClick(w->printButton, Qt::LeftButton);
        std::vector<QString> pdfs(std::size_t(allPages ? state.pageCount : 1));
        for (std::size_t n = 0; n < pdfs.size(); ++n) {
            const QString pdf = queue.takePdf(mark);
            if (pdf.isEmpty()) {
                ADD_FAILURE() << "a sheet did not come out of the queue";
                break;
            }
            // The jobs may finish in any order: each sheet is known by its heading.
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("(\\d+)/%1").arg(state.pageCount)).match(testsupport::pdfText(pdf));
            const int page = m.hasMatch() ? m.captured(1).toInt() : 0;
            if (page < 1 || page > int(pdfs.size()) || !pdfs[std::size_t(page - 1)].isEmpty())
                ADD_FAILURE() << "no single heading in " << pdf.toStdString();
            else
                pdfs[std::size_t(page - 1)] = pdf;
        }
        return pdfs;
    }
    // A landscape sheet rendered the way it lies on the table.
    static QImage sheet(const QString& pdf)
    {
        const QSizeF media = testsupport::pdfPageSizeMm(pdf);
        const QImage page = testsupport::renderPdfPage(pdf);
        return media.width() < media.height() ? testsupport::turned(page, true) : page;
    }
    static QRectF grown(const QRectF& r, double mm) { return r.adjusted(-mm, -mm, mm, mm); }

    QTemporaryDir settings;
    platform::CupsPrintSystem system{settings.filePath(QStringLiteral("settings.ini"))};
    QString mark;
};

TEST_F(CupsCatalogue, FortySevenPicturesGiveThreeSheetsWithTwentyFramesEach)
{
    KESTROV_REQUIRE_CUPS();
    for (int i = 0; i < 47; ++i)
        picture(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), {120, 60}, QColor(200, 200, 200));
    const std::vector<QString> pdfs = printCatalogue(true);
    ASSERT_EQ(pdfs.size(), 3u);
    const int names[] = {20, 20, 7};
    for (int p = 0; p < 3; ++p) {
        const QString& pdf = pdfs[std::size_t(p)];
        ASSERT_FALSE(pdf.isEmpty()) << p;
        const QSizeF media = testsupport::pdfPageSizeMm(pdf);
        EXPECT_NEAR(std::max(media.width(), media.height()), 210, 1.0);
        EXPECT_NEAR(std::min(media.width(), media.height()), 148, 1.0);
        const QString text = testsupport::pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("%1/3").arg(p + 1))) << p;
        EXPECT_TRUE(text.contains(dir.path())) << p;
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("p\\d\\d\\.jpg"))), names[p]) << p;
        const QImage page = sheet(pdf);
        for (int k = 0; k < SheetFurniture::CellCount; ++k) {
            const QRectF cell = SheetFurniture::cell(k);
            SCOPED_TRACE(testing::Message() << "page " << p + 1 << " cell " << k);
            // The frame: a 0.2 mm line centred on the cell's edge.
            testsupport::expectBoxNear(darkBoxMm(page, 254, grown(cell, 0.6)), grown(cell, 0.05), 0.15);
            // The light-grey picture is not dark; what is dark inside the frame is nothing.
            EXPECT_FALSE(darkBoxMm(page, 254, grown(cell, -0.4)));
        }
        // The centre mark and a memo line.
        testsupport::expectBoxNear(darkBoxMm(page, 254, QRectF(2, 66, 12, 6)), QRectF(3, 67, 10, 4), 0.2);
        testsupport::expectBoxNear(darkBoxMm(page, 254, QRectF(167, 21, 34, 2)), QRectF(168, 22, 32, 0), 0.2);
    }
}

TEST_F(CupsCatalogue, JapaneseNamesAndTheUnreadablePlaceholderComeOut)
{
    KESTROV_REQUIRE_CUPS();
    picture(QStringLiteral("a_桜の花.jpg"), {120, 60}, Qt::black);
    QFile broken(dir.filePath(QStringLiteral("b_壊れた写真.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    const std::vector<QString> pdfs = printCatalogue(false);
    ASSERT_EQ(pdfs.size(), 1u);
    ASSERT_FALSE(pdfs[0].isEmpty());
    const QString text = testsupport::pdfText(pdfs[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("a_桜の花.jpg"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("b_壊れた写真.jpg"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("撮影日時")));
    EXPECT_TRUE(text.contains(QStringLiteral("1/1")));
    const QImage page = sheet(pdfs[0]);
    // The black picture fills the cell's width and half its height, from its top-left corner.
    const QRectF first = SheetFurniture::cell(0);
    testsupport::expectBoxNear(darkBoxMm(page, 254, grown(first, -0.4)),
                               QRectF(first.x() + 0.45, first.y() + 0.45, 25.1, 12.5), 0.15);
    // The placeholder's writing and icon in the second cell, nothing in the third.
    EXPECT_TRUE(darkBoxMm(page, 254, grown(SheetFurniture::cell(1), -0.4)));
    EXPECT_FALSE(darkBoxMm(page, 254, grown(SheetFurniture::cell(2), -0.4)));
}

TEST_F(CupsCatalogue, AlbumSheetHasTheWizardPicturesInCellsZeroToSix)
{
    KESTROV_REQUIRE_CUPS();
    QStringList paths;
    for (int i = 0; i < 7; ++i)
        paths << picture(QStringLiteral("w%1.jpg").arg(i), {120, 60}, Qt::black);
    catalogue::AlbumPrint album(services, faces::storedPicture(0));
    album.printJobTitle = mark;
    QWidget wizardWindow;
    TestPrintQueue queue;
    album.printAlbum(&wizardWindow, paths, dir.path());
    const QString pdf = queue.takePdf(mark);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(wizardWindow.isEnabled());
    const QImage page = sheet(pdf);
    for (int k = 0; k < SheetFurniture::CellCount; ++k) {
        SCOPED_TRACE(testing::Message() << "cell " << k);
        const QRectF cell = SheetFurniture::cell(k);
        testsupport::expectBoxNear(darkBoxMm(page, 254, grown(cell, 0.6)), grown(cell, 0.05), 0.15);
        const std::optional<QRectF> inside = darkBoxMm(page, 254, grown(cell, -0.4));
        if (k < 7)
            testsupport::expectBoxNear(inside, QRectF(cell.x() + 0.45, cell.y() + 0.45, 25.1, 12.5), 0.15);
        else
            EXPECT_FALSE(inside);
    }
    // No names under the pictures and no heading.
    const QString text = testsupport::pdfText(pdf);
    EXPECT_FALSE(text.contains(QStringLiteral("w0.jpg")));
    EXPECT_FALSE(text.contains(QStringLiteral("1/1")));
}

// The correction is measured on the portrait calibration sheet in the paper's own axes; the
// landscape catalogue and album sheets, which lie turned on the paper, move and scale along
// those axes.
TEST_F(CupsCatalogue, TheCorrectionMovesTheSheetsAlongThePapersAxes)
{
    KESTROV_REQUIRE_CUPS();
    const platform::PrintCorrection correction{-4.0, 1.0, 1.02, 0.97};
    system.setCorrection(TestPrintQueue::queueName(), correction);
    const QString path = picture(QStringLiteral("a.jpg"), {120, 60}, QColor(200, 200, 200));
    // Where a rectangle of the sheet lies on the paper: the sheet's top along the paper's left
    // edge, its x running up from the bottom of the paper.
    const auto onPaper = [](const QString& pdf, const QRectF& r) {
        const double length = testsupport::pdfPageSizeMm(pdf).height();
        return QRectF(r.y(), length - r.x() - r.width(), r.height(), r.width());
    };
    const auto expectFrames = [&](const QString& pdf) {
        ASSERT_FALSE(pdf.isEmpty());
        const QImage page = testsupport::renderPdfPage(pdf);
        for (int k : {0, SheetFurniture::CellCount - 1}) {
            SCOPED_TRACE(testing::Message() << "cell " << k);
            const QRectF cell = SheetFurniture::cell(k);
            testsupport::expectBoxNear(darkBoxMm(page, 254, correction.map(onPaper(pdf, grown(cell, 0.6)))),
                                       correction.map(onPaper(pdf, grown(cell, 0.05))), 0.15);
        }
    };
    const std::vector<QString> pdfs = printCatalogue(false);
    ASSERT_EQ(pdfs.size(), 1u);
    expectFrames(pdfs[0]);

    catalogue::AlbumPrint album(services, faces::storedPicture(0));
    album.printJobTitle = mark;
    TestPrintQueue queue;
    album.printAlbum(nullptr, {path}, dir.path());
    expectFrames(queue.takePdf(mark));
}

} // namespace
