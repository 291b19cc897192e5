// The catalogue print window and the album print: which sheets go out for the options, what
// each holds, the PDF of the catalogue, and the sheets as a real CUPS queue prints them.

#include "browse/FileList.h"
#include "catalogue/AlbumPrint.h"
#include "catalogue/CatalogueSheet.h"
#include "catalogue/CatalogueTexts.h"
#include "catalogue/CatalogueWindow.h"
#include "platform/CupsPrintSystem.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/RecordingPrinter.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "resources/Faces.h"
#include "resources/PictureButton.h"
#include "state/SharedState.h"
#include "tests/support/PrintTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/catalogue/CatalogueFixture.h"
#include "tests/support/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

using catalogue::SheetFurniture;
using platform::fake::PrintCall;

namespace {

class CatalogueWindowTest : public CatalogueFixture {
protected:
    // count small pictures named p00.jpg ... in the folder; every third is wide, the others tall.
    void makePictures(int count, const QString& prefix = QStringLiteral("p"))
    {
        for (int i = 0; i < count; ++i) {
            QImage image(i % 3 ? QSize(40, 60) : QSize(80, 40), QImage::Format_RGB32);
            image.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
            ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("%1%2.jpg").arg(prefix).arg(i, 2, 10, QLatin1Char('0'))),
                                   "JPG"));
        }
    }
    std::vector<int> pageNumbersStarted(CatalogueWindow& w, const std::function<void()>& act)
    {
        std::vector<int> pages;
        QObject::connect(&w, &CatalogueWindow::pageStarted, &w, [&](int p, int) {
            pages.push_back(p);
            // The main window waits while a sheet goes out.
            EXPECT_FALSE(mainWindow.isEnabled());
        });
        act();
        return pages;
    }
};

TEST_F(CatalogueWindowTest, OpensOnTheShownPageAndWarnsForAllPages)
{
    makePictures(25);
    showPage(2);
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("カタログ印刷 (A5サイズ）"));
    EXPECT_EQ(w->size(), QSize(288, 97));
    EXPECT_EQ(w->pos(), QPoint((1280 - 288) / 2, (1024 - 97) / 3));
    EXPECT_TRUE(w->pageOptions[0]->isChecked());
    EXPECT_TRUE(w->pageOptions[1]->isEnabled());
    EXPECT_EQ(w->messageLabel->text(), QString());
    w->pageOptions[1]->click();
    EXPECT_EQ(w->messageLabel->text(), QStringLiteral("途中でのキャンセルはできません。\n時間に余裕のある時使用可。"));
    testsupport::saveScreenshot(w.get(), QStringLiteral("catalogue-window"));
    w->pageOptions[0]->click();
    EXPECT_EQ(w->messageLabel->text(), QString());

    // With a single page the choice of all pages is not offered.
    showPage(1);
    state.pageCount = 1;
    auto single = open();
    EXPECT_FALSE(single->pageOptions[1]->isEnabled());
}

TEST_F(CatalogueWindowTest, ShownPageOnlyPrintsOneSheetOfThatPage)
{
    makePictures(47);
    showPage(2);
    auto w = open();
    const auto pages = pageNumbersStarted(*w, [&] { QTest::mouseClick(w->printButton, Qt::LeftButton); });
    EXPECT_EQ(pages, std::vector<int>{2});
    ASSERT_EQ(printing.documents.size(), 1u);
    const auto& doc = printing.last();
    EXPECT_TRUE(doc.texts().contains(QStringLiteral("2/3")));
    EXPECT_TRUE(doc.texts().contains(QStringLiteral("p20.jpg")));
    EXPECT_EQ(doc.callsOf(PrintCall::Kind::Picture).size(), 20u);
    // The sheet is laid out for A5 landscape.
    EXPECT_EQ(doc.request.paper, platform::PaperSize::A5);
    EXPECT_EQ(doc.request.orientation, platform::Orientation::Landscape);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(w->isVisible());  // closed after printing
}

TEST_F(CatalogueWindowTest, AllPagesPrintAsSeparateJobsAndTheShownPageComesBack)
{
    makePictures(47);
    showPage(2);
    state.currentFolder = QStringLiteral("/elsewhere");
    auto w = open();
    w->pageOptions[1]->click();
    const auto pages = pageNumbersStarted(*w, [&] { QTest::mouseClick(w->printButton, Qt::LeftButton); });
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(printing.documents.size(), 3u);
    const std::size_t pictures[] = {20, 20, 7};
    for (int p = 0; p < 3; ++p) {
        const auto& doc = *printing.documents[std::size_t(p)];
        const QStringList texts = doc.texts();
        EXPECT_EQ(texts.value(1), dir.path()) << p;
        EXPECT_EQ(texts.value(2), QStringLiteral("%1/3").arg(p + 1));
        EXPECT_EQ(doc.callsOf(PrintCall::Kind::Picture).size(), pictures[p]) << p;
        EXPECT_EQ(doc.callsOf(PrintCall::Kind::Rectangle).size(), 20u) << p;
        EXPECT_EQ(doc.pageCount(), 1);
        // The first name of the sheet under its first cell.
        EXPECT_TRUE(texts.contains(QStringLiteral("p%1.jpg").arg(20 * p, 2, 10, QLatin1Char('0')))) << p;
    }
    EXPECT_EQ(state.currentPage, 2);
    EXPECT_EQ(state.currentFolder, dir.path());
}

TEST_F(CatalogueWindowTest, EmptyFolderAndRootFolderSheets)
{
    showPage(1);
    auto w = open();
    QTest::mouseClick(w->printButton, Qt::LeftButton);
    ASSERT_EQ(printing.documents.size(), 1u);
    const auto& doc = printing.last();
    EXPECT_EQ(doc.texts(), (QStringList{QStringLiteral(" "), dir.path(), QStringLiteral("1/1"),
                                        QStringLiteral("撮影日時"), QStringLiteral("年"), QStringLiteral("月"),
                                        QStringLiteral("日")}));
    EXPECT_EQ(doc.callsOf(PrintCall::Kind::Picture).size(), 0u);
    EXPECT_EQ(doc.callsOf(PrintCall::Kind::Rectangle).size(), 20u);
    EXPECT_EQ(doc.callsOf(PrintCall::Kind::Line).size(), 16u);

    // The root folder is written as it is, its path not doubled.
    fileList.setPath(QStringLiteral("/"));
    state.pageCount = 1;
    state.currentPage = 1;
    auto root = open();
    QTest::mouseClick(root->printButton, Qt::LeftButton);
    ASSERT_EQ(printing.documents.size(), 2u);
    EXPECT_EQ(printing.last().texts().value(1), QStringLiteral("/"));
    EXPECT_EQ(state.currentFolder, QStringLiteral("/"));
}

TEST_F(CatalogueWindowTest, UnreadableFilePrintsThePlaceholderWithItsName)
{
    makePictures(3);
    QFile broken(dir.filePath(QStringLiteral("p01.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("broken");
    broken.close();
    showPage(1);
    auto w = open();
    QTest::mouseClick(w->printButton, Qt::LeftButton);
    ASSERT_EQ(printing.documents.size(), 1u);
    const auto drawn = printing.last().callsOf(PrintCall::Kind::Picture);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[1].pictureSize, QSize(100, 100));
    EXPECT_EQ(drawn[1].rect, QRectF(51, 8, 26, 26));
    // The others print normally: the wide first one 26 x 13, the tall third one 17 x 26.
    EXPECT_EQ(drawn[0].rect, QRectF(22, 8, 26, 13));
    EXPECT_EQ(drawn[2].rect, QRectF(80, 8, 17, 26));
    EXPECT_TRUE(printing.last().texts().contains(QStringLiteral("p01.jpg")));
}

TEST_F(CatalogueWindowTest, FailedPrintIsToldOnceAndTheRemainingSheetsAreNotSent)
{
    makePictures(47);
    showPage(2);
    printing.failOnEnd = platform::PrintFailure::QueueStopped;
    auto w = open();
    w->pageOptions[1]->click();
    // One message for the first sheet, declined; no question for the other two.
    dialogs.expectMessage(platform::Answer::Cancel,
                          platform::printtexts::failureMessage(platform::PrintFailure::QueueStopped,
                                                               printing.defaultPrinter,
                                                               catalogue::texts::unprintedSheetsQuestion(1, 3, 3)));
    QTest::mouseClick(w->printButton, Qt::LeftButton);
    EXPECT_EQ(printing.documents.size(), 1u);
    EXPECT_EQ(state.currentPage, 2);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(w->printing());
}

// A sheet of all pages that fails stops the sheets after it, and the PDF offered holds that
// sheet and every one after it, as the question says; the printed ones are not in it.
TEST_F(CatalogueWindowTest, ThePdfAfterAFailedSheetHoldsEverySheetNotPrinted)
{
    makePictures(47);
    showPage(1);
    printing.failOnEnd = platform::PrintFailure::Cancelled;
    printing.failFrom = 2;
    auto w = open();
    w->pageOptions[1]->click();
    dialogs.expectMessage(platform::Answer::Ok,
                          platform::printtexts::failureMessage(platform::PrintFailure::Cancelled,
                                                               printing.defaultPrinter,
                                                               catalogue::texts::unprintedSheetsQuestion(2, 3, 3)));
    const QString pdf = dir.filePath(QStringLiteral("残り.pdf"));
    fileDialogs.expectSavePath(pdf);
    QTest::mouseClick(w->printButton, Qt::LeftButton);
    EXPECT_EQ(printing.documents.size(), 2u);
    EXPECT_TRUE(printing.documents[0]->texts().contains(QStringLiteral("1/3")));
    ASSERT_EQ(testsupport::pdfPageCount(pdf), 2);
    const QString text = testsupport::pdfText(pdf);
    EXPECT_FALSE(text.contains(QStringLiteral("1/3")));
    EXPECT_TRUE(text.contains(QStringLiteral("2/3")));
    EXPECT_TRUE(text.contains(QStringLiteral("3/3")));
    EXPECT_TRUE(text.contains(QStringLiteral("p46.jpg")));
    EXPECT_FALSE(text.contains(QStringLiteral("p19.jpg")));
    EXPECT_NEAR(testsupport::pdfPageSizeMm(pdf, 2).width(), 210, 0.5);

    // The last sheet failing alone is offered alone, with the usual question.
    printing.documents.clear();
    printing.failFrom = 3;
    w = open();
    w->pageOptions[1]->click();
    dialogs.expectMessage(platform::Answer::Cancel,
                          platform::printtexts::failureMessage(platform::PrintFailure::Cancelled,
                                                               printing.defaultPrinter));
    QTest::mouseClick(w->printButton, Qt::LeftButton);
    EXPECT_EQ(printing.documents.size(), 3u);
}

TEST_F(CatalogueWindowTest, AllPagesAsOnePdfAtPrintResolution)
{
    makePictures(46);
    // A large picture on the last page: it goes into the PDF at the cell's 300 dpi.
    QImage big(2400, 1600, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    ASSERT_TRUE(big.save(dir.filePath(QStringLiteral("z_大きい写真.jpg")), "JPG"));
    showPage(1);
    auto w = open();
    w->pageOptions[1]->click();
    const QString pdf = dir.filePath(QStringLiteral("カタログ.pdf"));
    fileDialogs.expectSavePath(pdf);
    const auto pages = pageNumbersStarted(*w, [&] { QTest::mouseClick(w->pdfButton, Qt::LeftButton); });
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(printing.documents.empty());
    ASSERT_EQ(testsupport::pdfPageCount(pdf), 3);
    for (int p = 1; p <= 3; ++p) {
        const QSizeF size = testsupport::pdfPageSizeMm(pdf, p);
        EXPECT_NEAR(size.width(), 210, 0.5);
        EXPECT_NEAR(size.height(), 148, 0.5);
    }
    const QString text = testsupport::pdfText(pdf);
    for (const char* heading : {"1/3", "2/3", "3/3"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(heading))) << heading;
    EXPECT_TRUE(text.contains(QStringLiteral("z_大きい写真.jpg")));
    // The images in the file: the large one is 26 x 17 mm at 300 dpi.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(images.waitForFinished(20000));
    const QString list = QString::fromLocal8Bit(images.readAllStandardOutput());
    EXPECT_TRUE(list.contains(QRegularExpression(QStringLiteral("\\b3\\s+\\d+\\s+image\\s+307\\s+201\\b"))))
        << list.toStdString();
    EXPECT_FALSE(w->isVisible());
    // A name that is not a PDF is refused.
    auto again = open();
    fileDialogs.expectSavePath(dir.filePath(QStringLiteral("catalogue.png")));
    dialogs.expectMessage(platform::Answer::Ok, QStringLiteral("PDFにて保存してください"));
    QTest::mouseClick(again->pdfButton, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("catalogue.png"))));
}

} // namespace
