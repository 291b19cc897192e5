// The catalogue print as the main window reaches it: its button opens the modal window, and
// the wizard's album button prints the album sheet.

#include "app/Application.h"
#include "app/Form1.h"
#include "catalogue/Form7.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/RecordingPrinter.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "resources/PictureButton.h"
#include "tests/support/TestSupport.h"
#include "wizard/Form4.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using platform::fake::PrintCall;

namespace {

class CatalogueFromMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        previousFolder = QDir::currentPath();
        auto failure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        dialogs.onFailure = failure;
        fileDialogs.onFailure = failure;
        display.currentMode = {24, 1280, 1024, 60};
        drives.list = {{QStringLiteral("/"), QStringLiteral("/"), platform::DriveKind::Fixed}};
        services.dialogs = &dialogs;
        services.display = &display;
        services.drives = &drives;
        services.fileDialogs = &fileDialogs;
        services.printing = &printing;
        for (int i = 0; i < 23; ++i) {
            QImage image(90, 60, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 15, 160, 230));
            ASSERT_TRUE(image.save(root.filePath(QStringLiteral("m%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), "JPG"));
        }
        QDir::setCurrent(root.path());
        app = std::make_unique<Application>(services);
        app->StartUp();
        app->form1().endProgram = [] {};
        ASSERT_TRUE(testsupport::waitUntil([&] { return !app->form1().rendering(); }));
    }
    void TearDown() override
    {
        dialogs.verifyAllUsed();
        fileDialogs.verifyAllUsed();
        app.reset();
        QDir::setCurrent(previousFolder);
    }

    QTemporaryDir root;
    QString previousFolder;
    platform::fake::ScriptedDialogs dialogs;
    platform::fake::ScriptedFileDialogs fileDialogs;
    platform::fake::FakeDisplaySettings display;
    platform::fake::FakeDrives drives;
    platform::fake::FakePrintSystem printing;
    platform::Services services;
    std::unique_ptr<Application> app;
};

TEST_F(CatalogueFromMainWindow, CatalogueButtonOpensTheModalWindowAndPrintsEveryPage)
{
    Form1& f = app->form1();
    bool sawWindow = false;
    // The window is modal: act in it once it is up.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(testsupport::waitUntil([&] { return qobject_cast<Form7*>(QApplication::activeModalWidget()); }));
        auto* w = qobject_cast<Form7*>(QApplication::activeModalWidget());
        sawWindow = true;
        testsupport::saveScreenshot(w, QStringLiteral("catalogue-from-main-window"));
        EXPECT_TRUE(w->Option1[1]->isEnabled());
        w->Option1[1]->click();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    });
    QTest::mouseClick(f.Command8, Qt::LeftButton);
    EXPECT_TRUE(sawWindow);
    ASSERT_EQ(printing.documents.size(), 2u);
    EXPECT_TRUE(printing.documents[0]->texts().contains(QStringLiteral("1/2")));
    EXPECT_EQ(printing.documents[1]->callsOf(PrintCall::Kind::Picture).size(), 3u);
    EXPECT_EQ(app->state().CurrentPage, 1);
    EXPECT_TRUE(f.isEnabled());
}

TEST_F(CatalogueFromMainWindow, WizardAlbumButtonPrintsTheAlbumSheet)
{
    for (int i = 0; i < 3; ++i)
        app->wizardList().append(root.filePath(QStringLiteral("m%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
    Form4& w = app->form4();
    w.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !w.loading(); }));
    QTest::mouseClick(w.Command7, Qt::LeftButton);
    ASSERT_EQ(printing.documents.size(), 1u);
    EXPECT_EQ(printing.last().callsOf(PrintCall::Kind::Picture).size(), 3u);
    EXPECT_EQ(printing.last().callsOf(PrintCall::Kind::Rectangle).size(), 20u);
}

} // namespace
