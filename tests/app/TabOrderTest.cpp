// The Tab key through every window of the album, with real key events on the focused control
// (offscreen): the controls it stops at, in order, once round from the window's first control.

#include "app/Application.h"
#include "app/MainWindow.h"
#include "nameconversion/NameConversionDialog.h"
#include "resources/PictureButton.h"
#include "slideshow/Slideshow.h"
#include "tests/support/WindowFixture.h"
#include "viewer/PrintCorrectionWindow.h"
#include "viewer/Viewer.h"
#include "wizard/LayoutWizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <functional>

namespace {

// The controls Tab visits from start until the focus comes back to it (start first).
QStringList tabRound(QWidget* start)
{
    // Tab moves within one top-level window, so the walk first brings the start control's own
    // window to the front, whichever control it was handed.
    QWidget* window = start->window();
    window->raise();
    window->activateWindow();
    // Activation reaches the application through the event loop. Until it has, focusWidget() need
    // not be a control of this window, so the focus is set only after the wait.
    EXPECT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == window; }))
        << window->objectName().toStdString() << " is not the active window";
    start->setFocus(Qt::TabFocusReason);
    QStringList visited;
    // The cap ends a walk that never comes back to start, such as one caught between two later
    // controls. The longest round expected below has 23 stops, so 60 leaves ample room.
    for (int step = 0; step < 60; ++step) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return visited << QStringLiteral("(no focus)");
        // At step 0 the focus is on start itself, which has to be recorded first. On the return it
        // is not added again, so a window with a single stop yields one name.
        if (step > 0 && focus == start)
            return visited;
        visited << focus->objectName();
        // The key goes to whichever control has the focus now. One that keeps Tab for itself is
        // therefore listed again and again until the cap.
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return visited << QStringLiteral("(no way back)");
}

// One row of the table. The window text also becomes the last part of the test's name, so it must
// be unique and made of letters, digits or underscores.
struct TabCase {
    const char* window;
    // Opens the window and walks it; returns what Tab visited.
    std::function<QStringList(class TabOrder&)> walk;
    // The controls' names in the order Tab reaches them.
    const char* expected;
};

// The using declarations make inherited members public here, because the walks in the table are
// free functions and lambdas, not members of the fixture.
class TabOrder : public AlbumWindowTest, public ::testing::WithParamInterface<TabCase> {
public:
    using AlbumWindowTest::app;
    using AlbumWindowTest::idle;
    using AlbumWindowTest::state;
    using ScriptedServicesTest::printing;
    using ScriptedServicesTest::services;

    MainWindow& album()
    {
        // The pictures m00.jpg to m22.jpg are written before the window starts on their folder, so
        // its first listing already has them.
        EXPECT_TRUE(root.isValid());
        for (int i = 0; i < 23; ++i)
            writePicture(root.filePath(QStringLiteral("m%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), {90, 60});
        MainWindow& f = start(root.path());
        EXPECT_TRUE(idle());
        f.show();
        return f;
    }
    // The window that a click on the main window's button opens as a modal dialog, walked while up.
    QStringList modalRound(QAbstractButton* button, const char* first)
    {
        // A modal dialog holds the click in its own event loop until it closes. The walk therefore
        // has to be scheduled before the click, and it fills this list from inside that loop.
        QStringList visited;
        // A timer of this call's own: when the window does not open, it goes with the call.
        QTimer once;
        // The walk runs the event loop itself, so a repeating timer could start a second walk
        // inside the first.
        once.setSingleShot(true);
        QObject::connect(&once, &QTimer::timeout, [&] {
            EXPECT_TRUE(testsupport::waitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                return;
            // A missing first control is reported by named() and leaves the list empty, but the
            // dialog must still be closed below or the click would not return.
            if (QWidget* from = named(w, first))
                visited = tabRound(from);
            w->close();
        });
        once.start(0);
        QTest::mouseClick(button, Qt::LeftButton);
        return visited;
    }
    // The main window in the mode that its button enters, walked from the page.
    QStringList modeRound(PictureButton* MainWindow::*entry)
    {
        // The button is passed as a pointer to member because the window it belongs to exists only
        // once album() has started it.
        MainWindow& f = album();
        QTest::mouseClick(f.*entry, Qt::LeftButton);
        EXPECT_TRUE(idle());
        return tabRound(f.pageArea);
    }
    static QWidget* named(QWidget* window, const char* name)
    {
        // The search goes through all descendants and matches the whole object name, index
        // included, as in "fieldEdits(0)". EXPECT is used since ASSERT cannot leave a function
        // that returns a value.
        QWidget* w = window->findChild<QWidget*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QTemporaryDir root;
};

QStringList mainWindowRound(TabOrder& t)
{
    MainWindow& f = t.album();
    return tabRound(f.pageArea);
}

TEST_P(TabOrder, FollowsTheReadingOrderOfTheControls)
{
    const TabCase& c = GetParam();
    const QStringList visited = c.walk(*this);
    // Joined into one string, a mismatch prints the whole order at once. The markers "(no focus)"
    // and "(no way back)" make the comparison fail as well.
    EXPECT_EQ(visited.join(QLatin1Char(' ')).toStdString(), c.expected);
}

// Each row becomes a test of its own, named by the last argument, for instance one ending in
// "/Viewer".
INSTANTIATE_TEST_SUITE_P(
    EveryWindow, TabOrder,
    ::testing::Values(
        TabCase{"MainWindow", mainWindowRound,
                "pageArea openFolderButton openFileButton driveList folderList previousSiblingButton "
                "nextSiblingButton copyFolderButton renameFolderButton moveFolderButton "
                "deleteFolderButton nextPageButton pageList slideshowButton catalogueButton "
                "wizardButton printerSettingsButton fileTypeOptions(0) fileManagerButton "
                "renameModeButton reloadButton webButton supportButton"},
        TabCase{"FileManager",
                [](TabOrder& t) { return t.modeRound(&MainWindow::fileManagerButton); },
                "pageArea nextPageButton pageList selectPageButton selectFolderButton "
                "clearSelectionButton showAllFilesCheck copyButton moveButton deleteButton "
                "newFolderButton closeButton"},
        TabCase{"Rename",
                [](TabOrder& t) { return t.modeRound(&MainWindow::renameModeButton); },
                "pageArea nextPageButton pageList oneLaterButton oneEarlierButton toEndButton "
                "toStartButton reverseButton removeButton baseNameEdit startNumberEdit "
                "digitOptions(0) lowerCaseExtensionCheck runRenameButton closeButton"},
        TabCase{"Viewer",
                [](TabOrder& t) {
                    t.album();
                    // The viewer is opened on the page's first file. It takes the focus as a whole
                    // window, so the first Tab is already back at the start and the round is one
                    // name.
                    t.state().currentFileName = t.state().pageFileNames[0];
                    t.app->showViewer();
                    return tabRound(&t.app->viewer());
                },
                "Viewer"},
        TabCase{"Slideshow",
                [](TabOrder& t) {
                    MainWindow& f = t.album();
                    QTest::mouseClick(f.slideshowButton, Qt::LeftButton);
                    return tabRound(TabOrder::named(&t.app->slideshow(), "startButton"));
                },
                "startButton previousButton nextButton fileNameList shorterButton longerButton "
                "naturalSizeCheck"},
        TabCase{"LayoutWizard",
                [](TabOrder& t) {
                    MainWindow& f = t.album();
                    // The list gets a picture before the click, so the wizard opens with something
                    // to lay out.
                    t.app->wizardList().append(t.root.filePath(QStringLiteral("m00.jpg")));
                    QTest::mouseClick(f.wizardButton, Qt::LeftButton);
                    return tabRound(TabOrder::named(&t.app->layoutWizard(), "fieldEdits(0)"));
                },
                "fieldEdits(0) fieldEdits(1) fieldEdits(2) applyFieldsButton previousHelpButton "
                "nextHelpButton paperOptions(0) portraitCheck printButton bmpButton albumPrintButton "
                "pdfButton clearButton"},
        TabCase{"Catalogue",
                [](TabOrder& t) {
                    MainWindow& f = t.album();
                    // This window runs modally from its button, so it is walked by the timer in
                    // modalRound() and not after the click.
                    return t.modalRound(f.catalogueButton, "pageOptions(0)");
                },
                "pageOptions(0) printButton pdfButton"},
        TabCase{"PrintPosition",
                [](TabOrder& t) {
                    t.printing.defaultPrinter = QStringLiteral("Living room");
                    // The window is built directly on the scripted services, without an album; the
                    // printer it is given is also the default one.
                    PrintCorrectionWindow w(t.services, QStringLiteral("Living room"));
                    w.show();
                    return tabRound(TabOrder::named(&w, "printSheet"));
                },
                "printSheet rulerX rulerY crossX crossY save reset closeButton"},
        TabCase{"NameConversion",
                [](TabOrder&) {
                    // This callback takes the place of a real conversion: it reports one renaming
                    // whatever its argument, with the count matching the list.
                    NameConversionDialog w(nullptr, [](bool) {
                        ConversionSummary s;
                        s.count = 1;
                        s.renamings = {QStringLiteral("a → b")};
                        return s;
                    });
                    w.show();
                    return tabRound(TabOrder::named(&w, "conversionList"));
                },
                "conversionList subFoldersCheck okButton cancelButton"}),
    [](const auto& info) { return std::string(info.param.window); });

} // namespace
