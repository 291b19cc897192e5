// The catalogue print as the main window reaches it: its button opens the modal window, and
// the wizard's album button prints the album sheet.

#include "app/Application.h"
#include "app/MainWindow.h"
#include "catalogue/CatalogueWindow.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/RecordingPrinter.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "resources/PictureButton.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowFixture.h"
#include "wizard/LayoutWizard.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using platform::fake::PrintCall;

namespace {

// Tests here click the real buttons of a running application and then examine what the recording
// printer received. Before each test the fixture fills a temporary folder with 23 small pictures,
// starts the application on it and waits until it is idle, so a click never races the initial
// loading. The count is chosen to spill over one catalogue page.
class CatalogueFromMainWindow : public AlbumWindowTest {
protected:
    void SetUp() override
    {
        AlbumWindowTest::SetUp();
        ASSERT_TRUE(root.isValid());
        // The two-digit names m00 to m22 keep name order equal to number order. The hue reaches 22
        // * 15 = 330 at most, inside the 0 to 359 that fromHsv accepts.
        for (int i = 0; i < 23; ++i)
            writePicture(root.filePath(QStringLiteral("m%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), {90, 60},
                         QColor::fromHsv(i * 15, 160, 230));
        start(root.path());
        ASSERT_TRUE(idle());
    }

    QTemporaryDir root;
};

TEST_F(CatalogueFromMainWindow, CatalogueButtonOpensTheModalWindowAndPrintsEveryPage)
{
    MainWindow& f = app->mainWindow();
    bool sawWindow = false;
    // The window is modal: act in it once it is up.
    QTimer::singleShot(0, [&] {
        // A failed ASSERT leaves only this lambda, not the test, which is why sawWindow is checked
        // again after the click.
        ASSERT_TRUE(testsupport::waitUntil([&] { return qobject_cast<CatalogueWindow*>(QApplication::activeModalWidget()); }));
        auto* w = qobject_cast<CatalogueWindow*>(QApplication::activeModalWidget());
        sawWindow = true;
        testsupport::saveScreenshot(w, QStringLiteral("catalogue-from-main-window"));
        EXPECT_TRUE(w->pageOptions[1]->isEnabled());
        // The page option has to be chosen before the print button is pressed, as the print uses
        // the choice in force at that moment.
        w->pageOptions[1]->click();
        QTest::mouseClick(w->printButton, Qt::LeftButton);
    });
    // The timer must be queued before this click: the lambda runs in the event loop that spins
    // inside it, and the checks below need it finished.
    QTest::mouseClick(f.catalogueButton, Qt::LeftButton);
    EXPECT_TRUE(sawWindow);
    ASSERT_EQ(printing.documents.size(), 2u);
    EXPECT_TRUE(printing.documents[0]->texts().contains(QStringLiteral("1/2")));
    // The second document gets the remainder: 23 pictures less 20 on the first page leave 3.
    EXPECT_EQ(printing.documents[1]->callsOf(PrintCall::Kind::Picture).size(), 3u);
    EXPECT_EQ(app->state().currentPage, 1);
    EXPECT_TRUE(f.isEnabled());
}

TEST_F(CatalogueFromMainWindow, WizardAlbumButtonPrintsTheAlbumSheet)
{
    for (int i = 0; i < 3; ++i)
        app->wizardList().append(root.filePath(QStringLiteral("m%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
    LayoutWizard& w = app->layoutWizard();
    w.show();
    // The wizard must have finished loading the three listed pictures before the button is
    // clicked.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !w.loading(); }));
    QTest::mouseClick(w.albumPrintButton, Qt::LeftButton);
    ASSERT_EQ(printing.documents.size(), 1u);
    EXPECT_EQ(printing.last().callsOf(PrintCall::Kind::Picture).size(), 3u);
    // The 20 rectangles do not follow the number of pictures, which is only 3 here.
    EXPECT_EQ(printing.last().callsOf(PrintCall::Kind::Rectangle).size(), 20u);
}

} // namespace
