// The catalogue sheets and the album sheet through the project's own CUPS server and its
// cups-pdf queue, read back from the PDFs it wrote: headings and names with pdftotext, the
// frames and pictures at their millimetres in pdftoppm renderings.

#include "browse/FileList.h"
#include "catalogue/AlbumPrint.h"
#include "catalogue/CatalogueSheet.h"
#include "catalogue/Form7.h"
#include "platform/CupsPrintSystem.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "resources/Faces.h"
#include "resources/PictureButton.h"
#include "state/SharedState.h"
#include "tests/support/PrintTestSupport.h"
#include "tests/support/TestSupport.h"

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

class CupsCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(settings.isValid());
        auto failure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        dialogs.onFailure = failure;
        fileDialogs.onFailure = failure;
        display.currentMode = {24, 1280, 1024, 60};
        services.dialogs = &dialogs;
        services.fileDialogs = &fileDialogs;
        services.display = &display;
        services.printing = &system;
        File1.setPattern(QStringLiteral("*.jpg;*.bmp;*.gif"));
        File1.setPath(dir.path());
        mark = QStringLiteral("c") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    }
    void TearDown() override
    {
        dialogs.verifyAllUsed();
        fileDialogs.verifyAllUsed();
    }
    QString picture(const QString& name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }
    // Prints the folder's sheets through Form7 and returns the PDFs the queue wrote, by page.
    std::vector<QString> printCatalogue(bool allPages)
    {
        File1.forget();
        File1.refresh();
        state.PageCount = std::max(1, (File1.listCount() + 19) / 20);
        state.CurrentPage = 1;
        Form7 w(state, services, Form7::MainWindowLink{&mainWindow, &File1, faces::storedPicture(0)});
        w.printJobTitle = mark;
        w.Form_Load();
        w.show();
        if (allPages)
            w.Option1[1]->click();
        TestPrintQueue queue;
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        std::vector<QString> pdfs(std::size_t(allPages ? state.PageCount : 1));
        for (std::size_t n = 0; n < pdfs.size(); ++n) {
            const QString pdf = queue.takePdf(mark);
            if (pdf.isEmpty()) {
                ADD_FAILURE() << "a sheet did not come out of the queue";
                break;
            }
            // The jobs may finish in any order: each sheet is known by its heading.
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("(\\d+)/%1").arg(state.PageCount)).match(testsupport::pdfText(pdf));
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

    QTemporaryDir dir, settings;
    platform::CupsPrintSystem system{settings.filePath(QStringLiteral("settings.ini"))};
    SharedState state;
    FileList File1;
    QWidget mainWindow;
    platform::fake::ScriptedDialogs dialogs;
    platform::fake::ScriptedFileDialogs fileDialogs;
    platform::fake::FakeDisplaySettings display;
    platform::Services services;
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
    album.Command7_Click(&wizardWindow, paths, dir.path());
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

} // namespace
