// The catalogue print window and the album print: which sheets go out for the options, what
// each holds, the PDF of the catalogue, and the sheets as a real CUPS queue prints them.

#include "browse/FileList.h"
#include "catalogue/AlbumPrint.h"
#include "catalogue/CatalogueSheet.h"
#include "catalogue/CatalogueTexts.h"
#include "catalogue/Form7.h"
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

// Builds a name unlikely to repeat between runs: Id128 writes a UUID as 32 hex digits without
// braces or dashes, so the first 12 are plain hex and the result is 13 characters long.
QString uniqueMark()
{
    return QStringLiteral("c") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// Runs Form7 against fakes for dialogs, display and printing, with a real temporary folder as its
// picture source. A test makes its files first, then calls showPage so that File1 and the page
// numbers in state agree with the folder, then open. Clicks on the window do the work, and the
// test reads the outcome from printing.documents, state and mainWindow.
class CatalogueWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        auto failure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        // A fake's complaint becomes a non-fatal test failure, so the test runs on and its later
        // checks still report.
        dialogs.onFailure = failure;
        fileDialogs.onFailure = failure;
        // The 1280 x 1024 screen is what the window position expected in the first test is worked
        // out from.
        display.currentMode = {24, 1280, 1024, 60};
        services.dialogs = &dialogs;
        services.fileDialogs = &fileDialogs;
        services.display = &display;
        services.printing = &printing;
        // The pattern leaves out PDF files, so a catalogue saved into the same folder is not
        // counted as a picture.
        File1.setPattern(QStringLiteral("*.jpg;*.bmp;*.gif"));
        File1.setPath(dir.path());
    }
    void TearDown() override
    {
        // Scripted answers still waiting here mean that an expected message or save dialog never
        // came up, which fails the test even when its other checks passed.
        dialogs.verifyAllUsed();
        fileDialogs.verifyAllUsed();
    }
    // count small pictures named p00.jpg ... in the folder; every third is wide, the others tall.
    void makePictures(int count, const QString& prefix = QStringLiteral("p"))
    {
        for (int i = 0; i < count; ++i) {
            // i % 3 is 0 for p00, p03, p06 and so on, which gives those the wide 80 x 40 size; the
            // rest are 40 x 60.
            QImage image(i % 3 ? QSize(40, 60) : QSize(80, 40), QImage::Format_RGB32);
            image.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
            // The number is padded to two digits so that names sort in the order they were made,
            // which holds up to p99. A failed save ends this helper but not the test that called
            // it.
            ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("%1%2.jpg").arg(prefix).arg(i, 2, 10, QLatin1Char('0'))),
                                   "JPG"));
        }
    }
    // The main window's page model after a render of the folder.
    void showPage(int page)
    {
        // The list is dropped and read again because the pictures are usually made after SetUp has
        // set the path.
        File1.forget();
        File1.refresh();
        // Rounds up to whole sheets of 20: 47 files give 66 / 20 = 3 and 25 give 2. An empty
        // folder gives 19 / 20 = 0, which max lifts to 1 so that there is still a page to show.
        state.PageCount = std::max(1, (File1.listCount() + 19) / 20);
        state.CurrentPage = page;
        state.CurrentFolder = File1.path();
    }
    std::unique_ptr<Form7> open()
    {
        // The link holds plain pointers to mainWindow and File1. Both belong to the fixture and so
        // outlive the window, which the test body owns.
        auto w = std::make_unique<Form7>(state, services, Form7::MainWindowLink{&mainWindow, &File1, faces::storedPicture(0)});
        w->Form_Load();
        w->show();
        return w;
    }
    // Collects the page numbers that pageStarted reports while act runs. The connection lasts as
    // long as w, but the vector it fills is local, so act must finish the whole run before it
    // returns, and w must start no more pages afterwards.
    std::vector<int> pageNumbersStarted(Form7& w, const std::function<void()>& act)
    {
        std::vector<int> pages;
        QObject::connect(&w, &Form7::pageStarted, &w, [&](int p, int) {
            pages.push_back(p);
            // The main window waits while a sheet goes out.
            EXPECT_FALSE(mainWindow.isEnabled());
        });
        act();
        return pages;
    }

    QTemporaryDir dir;
    SharedState state;
    FileList File1;
    QWidget mainWindow;
    platform::fake::ScriptedDialogs dialogs;
    platform::fake::ScriptedFileDialogs fileDialogs;
    platform::fake::FakeDisplaySettings display;
    platform::fake::FakePrintSystem printing;
    platform::Services services;
};

TEST_F(CatalogueWindow, OpensOnTheShownPageAndWarnsForAllPages)
{
    makePictures(25);
    showPage(2);
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("カタログ印刷 (A5サイズ）"));
    EXPECT_EQ(w->size(), QSize(288, 97));
    // Centred across and a third of the way down the free height: x = 992 / 2 = 496, y = 927 / 3 =
    // 309.
    EXPECT_EQ(w->pos(), QPoint((1280 - 288) / 2, (1024 - 97) / 3));
    EXPECT_TRUE(w->Option1[0]->isChecked());
    EXPECT_TRUE(w->Option1[1]->isEnabled());
    EXPECT_EQ(w->Label1->text(), QString());
    w->Option1[1]->click();
    EXPECT_EQ(w->Label1->text(), QStringLiteral("途中でのキャンセルはできません。\n時間に余裕のある時使用可。"));
    testsupport::saveScreenshot(w.get(), QStringLiteral("catalogue-form7"));
    w->Option1[0]->click();
    EXPECT_EQ(w->Label1->text(), QString());

    // With a single page the choice of all pages is not offered.
    showPage(1);
    // showPage has just worked out 2 from the 25 files, so the count is set by hand to get the
    // single-page case.
    state.PageCount = 1;
    auto single = open();
    EXPECT_FALSE(single->Option1[1]->isEnabled());
}

TEST_F(CatalogueWindow, ShownPageOnlyPrintsOneSheetOfThatPage)
{
    makePictures(47);
    showPage(2);
    auto w = open();
    const auto pages = pageNumbersStarted(*w, [&] { QTest::mouseClick(w->Command1, Qt::LeftButton); });
    EXPECT_EQ(pages, std::vector<int>{2});
    ASSERT_EQ(printing.documents.size(), 1u);
    const auto& doc = printing.last();
    EXPECT_TRUE(doc.texts().contains(QStringLiteral("2/3")));
    // Page 2 starts after the first 20 files, so p20.jpg is its first name.
    EXPECT_TRUE(doc.texts().contains(QStringLiteral("p20.jpg")));
    EXPECT_EQ(doc.callsOf(PrintCall::Kind::Picture).size(), 20u);
    // The sheet is laid out for A5 landscape.
    EXPECT_EQ(doc.request.paper, platform::PaperSize::A5);
    EXPECT_EQ(doc.request.orientation, platform::Orientation::Landscape);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(w->isVisible());  // closed after printing
}

TEST_F(CatalogueWindow, AllPagesPrintAsSeparateJobsAndTheShownPageComesBack)
{
    makePictures(47);
    showPage(2);
    // A folder that differs from File1's path shows that the sheets take their folder from File1,
    // and that state is brought back in line with it by the end.
    state.CurrentFolder = QStringLiteral("/elsewhere");
    auto w = open();
    w->Option1[1]->click();
    const auto pages = pageNumbersStarted(*w, [&] { QTest::mouseClick(w->Command1, Qt::LeftButton); });
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(printing.documents.size(), 3u);
    const std::size_t pictures[] = {20, 20, 7};
    for (int p = 0; p < 3; ++p) {
        const auto& doc = *printing.documents[std::size_t(p)];
        const QStringList texts = doc.texts();
        // Texts are recorded in drawing order: a single space comes first, then the folder, then
        // the page heading.
        EXPECT_EQ(texts.value(1), dir.path()) << p;
        EXPECT_EQ(texts.value(2), QStringLiteral("%1/3").arg(p + 1));
        EXPECT_EQ(doc.callsOf(PrintCall::Kind::Picture).size(), pictures[p]) << p;
        // The frames do not depend on the pictures: the last sheet has 7 pictures and still 20
        // frames.
        EXPECT_EQ(doc.callsOf(PrintCall::Kind::Rectangle).size(), 20u) << p;
        EXPECT_EQ(doc.pageCount(), 1);
        // The first name of the sheet under its first cell.
        EXPECT_TRUE(texts.contains(QStringLiteral("p%1.jpg").arg(20 * p, 2, 10, QLatin1Char('0')))) << p;
    }
    EXPECT_EQ(state.CurrentPage, 2);
    EXPECT_EQ(state.CurrentFolder, dir.path());
}

TEST_F(CatalogueWindow, EmptyFolderAndRootFolderSheets)
{
    showPage(1);
    auto w = open();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_EQ(printing.documents.size(), 1u);
    const auto& doc = printing.last();
    // The whole list is compared, so a stray file name on the empty sheet would fail here.
    EXPECT_EQ(doc.texts(), (QStringList{QStringLiteral(" "), dir.path(), QStringLiteral("1/1"),
                                        QStringLiteral("撮影日時"), QStringLiteral("年"), QStringLiteral("月"),
                                        QStringLiteral("日")}));
    EXPECT_EQ(doc.callsOf(PrintCall::Kind::Picture).size(), 0u);
    EXPECT_EQ(doc.callsOf(PrintCall::Kind::Rectangle).size(), 20u);
    EXPECT_EQ(doc.callsOf(PrintCall::Kind::Line).size(), 16u);

    // The root folder is written as it is, its path not doubled.
    File1.setPath(QStringLiteral("/"));
    // The page numbers are set directly instead of through showPage, which would also have set
    // CurrentFolder. It still holds the temporary folder here, so the last check shows that the
    // window changed it.
    state.PageCount = 1;
    state.CurrentPage = 1;
    auto root = open();
    QTest::mouseClick(root->Command1, Qt::LeftButton);
    ASSERT_EQ(printing.documents.size(), 2u);
    EXPECT_EQ(printing.last().texts().value(1), QStringLiteral("/"));
    EXPECT_EQ(state.CurrentFolder, QStringLiteral("/"));
}

TEST_F(CatalogueWindow, UnreadableFilePrintsThePlaceholderWithItsName)
{
    makePictures(3);
    QFile broken(dir.filePath(QStringLiteral("p01.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("broken");
    broken.close();
    showPage(1);
    auto w = open();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_EQ(printing.documents.size(), 1u);
    const auto drawn = printing.last().callsOf(PrintCall::Kind::Picture);
    ASSERT_EQ(drawn.size(), 3u);
    // The 100 x 100 placeholder is square and so fills the whole 26 x 26 cell. Cells in a row
    // start 29 mm apart: 22, 51, 80.
    EXPECT_EQ(drawn[1].pictureSize, QSize(100, 100));
    EXPECT_EQ(drawn[1].rect, QRectF(51, 8, 26, 26));
    // The others print normally: the wide first one 26 x 13, the tall third one 17 x 26.
    EXPECT_EQ(drawn[0].rect, QRectF(22, 8, 26, 13));
    // The 40 x 60 picture is limited by its height: 26 * 40 / 60 = 17.33, expected as a whole 17.
    EXPECT_EQ(drawn[2].rect, QRectF(80, 8, 17, 26));
    EXPECT_TRUE(printing.last().texts().contains(QStringLiteral("p01.jpg")));
}

TEST_F(CatalogueWindow, FailedPrintIsToldOnceAndTheRemainingSheetsAreNotSent)
{
    makePictures(47);
    showPage(2);
    printing.failOnEnd = platform::PrintFailure::QueueStopped;
    auto w = open();
    w->Option1[1]->click();
    // One message for the first sheet, declined; no question for the other two.
    dialogs.expectMessage(platform::Answer::Cancel,
                          platform::printtexts::failureMessage(platform::PrintFailure::QueueStopped,
                                                               printing.defaultPrinter));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(printing.documents.size(), 1u);
    // The run stopped while on sheet 1, yet the page shown before it must be back.
    EXPECT_EQ(state.CurrentPage, 2);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(w->printing());
}

TEST_F(CatalogueWindow, AllPagesAsOnePdfAtPrintResolution)
{
    // 46 small pictures and the large one make 47 files, so three pages. The z in the large one's
    // name sorts it after the p names, onto page 3.
    makePictures(46);
    // A large picture on the last page: it goes into the PDF at the cell's 300 dpi.
    QImage big(2400, 1600, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    ASSERT_TRUE(big.save(dir.filePath(QStringLiteral("z_大きい写真.jpg")), "JPG"));
    showPage(1);
    auto w = open();
    w->Option1[1]->click();
    const QString pdf = dir.filePath(QStringLiteral("カタログ.pdf"));
    fileDialogs.expectSavePath(pdf);
    const auto pages = pageNumbersStarted(*w, [&] { QTest::mouseClick(w->Command2, Qt::LeftButton); });
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3}));
    // The PDF is written without going through the print system, so no job is recorded.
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
    // The pattern follows the columns of pdfimages -list: page, number, type, width, height. 26 mm
    // at 300 dpi is 26 / 25.4 * 300 = 307 pixels and 17 mm is 201, well below the 2400 x 1600 of
    // the source.
    EXPECT_TRUE(list.contains(QRegularExpression(QStringLiteral("\\b3\\s+\\d+\\s+image\\s+307\\s+201\\b"))))
        << list.toStdString();
    EXPECT_FALSE(w->isVisible());
    // A name that is not a PDF is refused.
    auto again = open();
    // The path and the answer are both queued before the click, because the window asks for them
    // while the click is being handled.
    fileDialogs.expectSavePath(dir.filePath(QStringLiteral("catalogue.png")));
    dialogs.expectMessage(platform::Answer::Ok, QStringLiteral("PDFにて保存してください"));
    QTest::mouseClick(again->Command2, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("catalogue.png"))));
}

} // namespace
