/*
 * Exercises the commands that act on one picture, a.jpg, both through the main window's command
 * object and through the actions of the viewer's menu. A test first scripts the answers of the
 * dialogs it expects, then starts the command, then checks real files in a temporary folder, the
 * operations the scripted shell recorded and the number of main page redraws. Most differences
 * between the two menus lie in how they compare names, which window owns an operation, and whether
 * a viewer has to close before the redraw. Expectations must be set before the command starts,
 * because the fixture's TearDown verifies that the scripted ones were used.
 */
#include "ViewerFixture.h"

#include "platform/ShellTexts.h"
#include "viewer/ViewerTexts.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>

using platform::Answer;
using Window = SingleFileCommands::Window;

namespace {

// Adds a.jpg, an empty sub-folder and a common way to start a command to the fixture, so the
// parameterized suites below can run the same body for both windows.
class SingleFileCommandsTest : public ViewerFixture {
protected:
    void SetUp() override
    {
        // The base comes first: it checks the temporary folder and points fileList at it, and both
        // are needed by the lines below.
        ViewerFixture::SetUp();
        writePicture(QStringLiteral("a.jpg"), {64, 48});
        // The copies to another folder and the moves end here, so the folder has to exist before a
        // command starts.
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
        fileList.refresh();  // as the last render left it
    }
    // Runs one command from the menu of either window on a.jpg.
    void run(Window window, void (SingleFileCommands::*command)(), QAction* Viewer::*item)
    {
        // The main branch calls the command through its member pointer and ignores item; the
        // viewer branch triggers the action and ignores command. Callers pass both, and they must
        // name the same operation for the two cases to be comparable.
        if (window == Window::Main) {
            // The viewer branch gets the same assignment from open(); here nothing else would
            // select the picture.
            state.currentFileName = QStringLiteral("a.jpg");
            (mainCommands().*command)();
        } else {
            // Each call in this branch opens a new viewer, so a test that needs several commands
            // in one viewer triggers the actions itself.
            Viewer& v = open(QStringLiteral("a.jpg"));
            viewerPointer = &v;
            (v.*item)->trigger();
            // The viewer's commands redraw the main page once the menu's handler has returned.
            QCoreApplication::processEvents();
        }
    }
    // The viewer may already be destroyed when a test asks for its owner, so the result is good
    // for comparing addresses and must not be dereferenced. The cast drops the const that
    // mainWindow has in a const method and gives both branches one type.
    QWidget* ownerOf(Window window) const { return window == Window::Main ? (QWidget*)&mainWindow : viewerPointer; }
    // Closing hides the viewer at once and destroys it at the next event-loop turn.
    bool viewerOpen()
    {
        // Carries out a pending destruction now. The QPointer then turns null and the test below
        // yields false without touching a dead widget; a viewer that is only hidden counts as
        // closed too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return viewer && viewer->isVisible();
    }
    // Call this before the delete command. The text names a.jpg, so it fits only deletes of that
    // picture.
    void expectDeleteQuestion(Answer answer)
    {
        dialogs.expectMessage(answer, platform::shelltexts::deleteQuestion(QStringLiteral("a.jpg"), false, true));
    }

    // Set only by the viewer branch of run(); it stays null in tests that call open() directly.
    QWidget* viewerPointer = nullptr;
};

// ---------------------------------------------------------------------------------------
// Save a copy

struct SaveCase {
    const char* name;
    Window window;
    const char* chosenFolder;  // "" the picture's folder, or a sub-folder
    // Returned by the scripted dialog both as the title and as the last part of the path.
    const char* typed;
    // The name expected on disk after the extension rule: typing b gives b.jpg.
    const char* created;
    // True where the copy lands in the folder the main page shows, so that its listing changes.
    bool redraw;
};

class SaveCopy : public SingleFileCommandsTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveCopy, CopiesUnderTheChosenNameAndRedrawsOnlyForTheSameFolder)
{
    const SaveCase& c = GetParam();
    const QString chosenDir = QDir(folder.path()).filePath(QString::fromUtf8(c.chosenFolder));
    // The dialog hands back the typed name unchanged; any extension that appears on disk was added
    // by the command.
    fileDialogs.expectSave({true, QDir(chosenDir).filePath(QString::fromUtf8(c.typed)), QString::fromUtf8(c.typed)});
    run(c.window, &SingleFileCommands::saveCopy, &Viewer::saveCopyAction);

    EXPECT_TRUE(exists(QStringLiteral("a.jpg")));
    EXPECT_TRUE(QFileInfo::exists(QDir(chosenDir).filePath(QString::fromUtf8(c.created)))) << c.created;
    // Exactly one redraw or none, so a second redraw for the same copy fails as well.
    EXPECT_EQ(renders, c.redraw ? 1 : 0);
    if (c.window == Window::Viewer) {
        // The viewer closes before the redraw, and only then.
        EXPECT_EQ(viewerOpen(), !c.redraw);
        // The flag is written by the viewer's redraw callback, so it tells something about the
        // order only where a redraw took place; otherwise it keeps its initial false.
        EXPECT_FALSE(viewerOpenAtRender);
    }

    // An ASSERT rather than an EXPECT, since the next line indexes the list and must not run when
    // it is empty.
    ASSERT_EQ(fileDialogs.requests().size(), 1u);
    const platform::SaveRequest& r = fileDialogs.requests()[0];
    EXPECT_EQ(r.title, QStringLiteral("a.jpg　を保存します。"));
    EXPECT_EQ(r.filterName, QStringLiteral("画像ファイル(BMP,JPG,GIF)"));
    EXPECT_EQ(r.filterPatterns, QStringLiteral("*.jpg;*.bmp;*.gif"));
    EXPECT_EQ(r.flags, 0x1804u);
    EXPECT_EQ(r.initialPath, pathOf(QStringLiteral("a.jpg")));
    // The two menus differ here: the main window passes the folder, the viewer the full path of
    // the picture. Rename and move pass the folder from both.
    EXPECT_EQ(r.initialFolder, c.window == Window::Main ? folder.path() : pathOf(QStringLiteral("a.jpg")));
    EXPECT_EQ(r.owner, ownerOf(c.window));

    ASSERT_EQ(shell.operations().size(), 1u);
    const platform::FileOperation& op = shell.operations()[0];
    EXPECT_EQ(op.function, platform::FO_COPY);
    EXPECT_EQ(op.flags, 0u);
    EXPECT_EQ(op.owner, &mainWindow) << "the main window owns the copy of both menus";
    EXPECT_EQ(op.from, platform::toFsPath(pathOf(QStringLiteral("a.jpg"))));
    // After the copy the state still points at the source, not at the new file.
    EXPECT_EQ(state.currentFilePath, pathOf(QStringLiteral("a.jpg")));
}

// The menus part ways on B.JPG: the main window ignores case, sees the extension as present and
// keeps the name, while the viewer compares exactly and appends, giving B.JPG.jpg. A different
// extension is kept and extended, so b.bmp becomes b.bmp.jpg.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveCopy,
    ::testing::Values(
        SaveCase{"MainSameFolder", Window::Main, "", "b", "b.jpg", true},
        SaveCase{"MainOtherFolder", Window::Main, "sub", "b", "b.jpg", false},
        SaveCase{"MainOtherExtension", Window::Main, "", "b.bmp", "b.bmp.jpg", true},
        SaveCase{"MainExtensionInOtherCase", Window::Main, "", "B.JPG", "B.JPG", true},
        SaveCase{"ViewerSameFolder", Window::Viewer, "", "b", "b.jpg", true},
        SaveCase{"ViewerOtherFolder", Window::Viewer, "sub", "b", "b.jpg", false},
        SaveCase{"ViewerExtensionInOtherCase", Window::Viewer, "", "B.JPG", "B.JPG.jpg", true}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_F(SingleFileCommandsTest, CancelledSaveDialogDoesNothing)
{
    for (Window w : {Window::Main, Window::Viewer}) {
        fileDialogs.expectSave({});
        run(w, &SingleFileCommands::saveCopy, &Viewer::saveCopyAction);
        // The shell's record is not cleared between the rounds, so in the second round this covers
        // both windows.
        EXPECT_TRUE(shell.operations().empty());
        EXPECT_EQ(renders, 0);
        if (w == Window::Viewer)
            EXPECT_TRUE(viewerOpen());
    }
    // Lists files only, so the sub-folder does not show up, while a stray copy under any name
    // would.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.jpg")});
}

TEST_F(SingleFileCommandsTest, SaveOntoAnExistingNameAsksBeforeReplacing)
{
    // Much smaller than a.jpg's 64 x 48, so a replaced file shows up as a changed file size below.
    writePicture(QStringLiteral("b.jpg"), {10, 10});
    const qint64 oldSize = QFileInfo(pathOf(QStringLiteral("b.jpg"))).size();
    fileDialogs.expectSavePath(pathOf(QStringLiteral("b.jpg")));
    // Asked after the file dialog has returned a path that already exists; answering No must leave
    // the old b.jpg in place.
    dialogs.expectMessage(Answer::No, platform::shelltexts::overwriteQuestion(QStringLiteral("b.jpg"), true));
    run(Window::Main, &SingleFileCommands::saveCopy, &Viewer::saveCopyAction);
    EXPECT_EQ(QFileInfo(pathOf(QStringLiteral("b.jpg"))).size(), oldSize);
}

// ---------------------------------------------------------------------------------------
// Rename and move

struct ChangeCase {
    const char* name;
    Window window;
    // True for rename, false for move; the test derives target, title and operation code from it.
    bool rename;
};

class RenameAndMove : public SingleFileCommandsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(RenameAndMove, ChangeTheFileAndRedrawEvenWhenTheWizardHoldsIt)
{
    const ChangeCase& c = GetParam();
    // A wizard entry makes delete refuse the file, but not these two commands. No refusal message
    // is scripted, so the command has to go through without one.
    wizard.append(pathOf(QStringLiteral("a.jpg")));
    // The rename target has no extension and ends as c.jpg, which shows that the extension rule
    // applies here too. The move target already ends in .jpg and is kept as it is.
    const QString target = c.rename ? pathOf(QStringLiteral("c")) : pathOf(QStringLiteral("sub/a.jpg"));
    fileDialogs.expectSavePath(target);
    if (c.rename)
        run(c.window, &SingleFileCommands::rename, &Viewer::renameAction);
    else
        run(c.window, &SingleFileCommands::move, &Viewer::moveAction);

    EXPECT_FALSE(exists(QStringLiteral("a.jpg")));
    EXPECT_TRUE(exists(c.rename ? QStringLiteral("c.jpg") : QStringLiteral("sub/a.jpg")));
    // Moving into sub redraws as well, unlike a copy into sub, because the picture leaves the
    // folder on show.
    EXPECT_EQ(renders, 1);
    ASSERT_EQ(fileDialogs.requests().size(), 1u);
    EXPECT_EQ(fileDialogs.requests()[0].title,
              c.rename ? QStringLiteral("a.jpg　をリネームします。") : QStringLiteral("a.jpg　を移動します。"));
    EXPECT_EQ(fileDialogs.requests()[0].initialFolder, folder.path());
    ASSERT_EQ(shell.operations().size(), 1u);
    EXPECT_EQ(shell.operations()[0].function, c.rename ? platform::FO_RENAME : platform::FO_MOVE);
    EXPECT_EQ(shell.operations()[0].flags, 0u);
    // Unlike a copy, which the main window owns for both menus, these belong to the window whose
    // menu was used.
    EXPECT_EQ(shell.operations()[0].owner, ownerOf(c.window));
    if (c.window == Window::Viewer) {
        EXPECT_FALSE(viewerOpen());
        EXPECT_FALSE(viewerOpenAtRender);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RenameAndMove,
                         ::testing::Values(ChangeCase{"MainRename", Window::Main, true},
                                           ChangeCase{"MainMove", Window::Main, false},
                                           ChangeCase{"ViewerRename", Window::Viewer, true},
                                           ChangeCase{"ViewerMove", Window::Viewer, false}),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Delete

class Delete : public SingleFileCommandsTest, public ::testing::WithParamInterface<Window> {};

TEST_P(Delete, ConfirmedGoesToTheTrashAndRedraws)
{
    expectDeleteQuestion(Answer::Ok);
    run(GetParam(), &SingleFileCommands::remove, &Viewer::deleteAction);
    EXPECT_FALSE(exists(QStringLiteral("a.jpg")));
    // Looks in the fixture's own data folder, so the desktop's real trash is not involved.
    EXPECT_TRUE(inTrash(QStringLiteral("a.jpg")));
    EXPECT_EQ(renders, 1);
    ASSERT_EQ(shell.operations().size(), 1u);
    EXPECT_EQ(shell.operations()[0].function, platform::FO_DELETE);
    // The undo flag asks the shell for a delete that can be taken back, hence the trash instead of
    // a permanent removal.
    EXPECT_EQ(shell.operations()[0].flags, platform::FOF_ALLOWUNDO);
    EXPECT_EQ(shell.operations()[0].owner, ownerOf(GetParam()));
    // SetUp filled the list while a.jpg existed, so zero shows that the command read the folder
    // again; the remaining sub-folder is not counted.
    EXPECT_EQ(fileList.listCount(), 0);
    // The command leaves the process's working directory on the picture's folder; TearDown puts
    // the earlier one back.
    EXPECT_EQ(QDir::currentPath(), folder.path());
    if (GetParam() == Window::Viewer) {
        EXPECT_FALSE(viewerOpen());
        EXPECT_FALSE(viewerOpenAtRender);
    }
}

TEST_P(Delete, DeclinedChangesNothing)
{
    expectDeleteQuestion(Answer::Cancel);
    run(GetParam(), &SingleFileCommands::remove, &Viewer::deleteAction);
    EXPECT_TRUE(exists(QStringLiteral("a.jpg")));
    EXPECT_FALSE(inTrash(QStringLiteral("a.jpg")));
    EXPECT_EQ(renders, 0);
    if (GetParam() == Window::Viewer)
        EXPECT_TRUE(viewerOpen());
}

TEST_P(Delete, RefusedWhileTheWizardHoldsTheFile)
{
    wizard.append(pathOf(QStringLiteral("a.jpg")));
    // Only the refusal is scripted, not the delete question: the command has to stop before the
    // shell is asked at all.
    dialogs.expectMessage(Answer::Ok, viewer::texts::deleteRefusedText());
    run(GetParam(), &SingleFileCommands::remove, &Viewer::deleteAction);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].request.title, QStringLiteral("削除できません"));
    EXPECT_EQ(dialogs.messages()[0].request.icon, platform::Icon::Exclamation);
    EXPECT_EQ(dialogs.messages()[0].request.buttons, platform::Buttons::Ok);
    EXPECT_TRUE(shell.operations().empty());
    EXPECT_TRUE(exists(QStringLiteral("a.jpg")));
    EXPECT_EQ(renders, 0);
    if (GetParam() == Window::Viewer)
        EXPECT_TRUE(viewerOpen());
}

INSTANTIATE_TEST_SUITE_P(BothMenus, Delete, ::testing::Values(Window::Main, Window::Viewer),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return std::string(info.param == Window::Main ? "Main" : "Viewer");
                         });

TEST_F(SingleFileCommandsTest, WizardEntryInOtherCaseBlocksOnlyTheMainWindowsDelete)
{
    // The file on disk is a.jpg, so this entry matches it only when case is ignored, as the main
    // window does.
    wizard.append(pathOf(QStringLiteral("A.JPG")));
    dialogs.expectMessage(Answer::Ok, viewer::texts::deleteRefusedText());
    run(Window::Main, &SingleFileCommands::remove, &Viewer::deleteAction);
    EXPECT_TRUE(shell.operations().empty());
    // The viewer compares exactly, so the shell asks.
    expectDeleteQuestion(Answer::Cancel);
    run(Window::Viewer, &SingleFileCommands::remove, &Viewer::deleteAction);
    // The cancelled delete is recorded too. The one entry is the viewer's, since the main window's
    // attempt never reached the shell.
    EXPECT_EQ(shell.operations().size(), 1u);
    EXPECT_TRUE(exists(QStringLiteral("a.jpg")));
}

// ---------------------------------------------------------------------------------------
// Properties, the wizard list and Paint

TEST_F(SingleFileCommandsTest, PropertiesThatCannotBeShownAreReported)
{
    for (Window w : {Window::Main, Window::Viewer}) {
        // The two results sit on either side of the limit: 33 counts as shown and stays silent, 32
        // counts as failed and brings the message.
        shell.setPropertiesResult(33);
        run(w, &SingleFileCommands::properties, &Viewer::propertiesAction);
        EXPECT_TRUE(dialogs.messages().empty());

        shell.setPropertiesResult(32);
        dialogs.expectMessage(Answer::Ok, QStringLiteral("プロパティが表示できませんでした"));
        run(w, &SingleFileCommands::properties, &Viewer::propertiesAction);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].request.icon, platform::Icon::None);
        EXPECT_EQ(dialogs.messages()[0].request.title, viewer::texts::applicationTitle());
        // Without this the second round would start with the first round's message and its checks
        // for none and for one would fail.
        dialogs.clear();
    }
    // Two calls for each of two windows; the failed ones are recorded like the others.
    ASSERT_EQ(shell.propertiesShown().size(), 4u);
    EXPECT_EQ(shell.propertiesShown()[3], platform::toFsPath(pathOf(QStringLiteral("a.jpg"))));
}

TEST_F(SingleFileCommandsTest, TheTwentyFirstSendIsRefused)
{
    // Ten sends from the main window and ten from the viewer fill the list to 20. All carry the
    // same path, so duplicates are accepted and count separately.
    for (int i = 0; i < 10; ++i)
        run(Window::Main, &SingleFileCommands::sendToWizard, &Viewer::sendToWizardAction);
    // One viewer serves all the sends below, including the refused one, because sending leaves it
    // open.
    Viewer& v = open(QStringLiteral("a.jpg"));
    for (int i = 0; i < 10; ++i)
        v.sendToWizardAction->trigger();
    EXPECT_EQ(wizard.count(), 20);
    EXPECT_EQ(wizard.entries().back(), pathOf(QStringLiteral("a.jpg")));
    EXPECT_EQ(wizard.currentCounterText(), QStringLiteral("↑選択済画像数 20/20"));

    // Each refused send shows its own message, so one is scripted before each of the two attempts.
    dialogs.expectMessage(Answer::Ok, QStringLiteral("画像数が20枚に達しています。"));
    v.sendToWizardAction->trigger();
    dialogs.expectMessage(Answer::Ok, QStringLiteral("画像数が20枚に達しています。"));
    run(Window::Main, &SingleFileCommands::sendToWizard, &Viewer::sendToWizardAction);
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0].request.title, QStringLiteral("FULL!"));
    EXPECT_EQ(dialogs.messages()[0].request.icon, platform::Icon::Exclamation);
    // A refused send changes neither the list nor the counter text.
    EXPECT_EQ(wizard.count(), 20);
    EXPECT_EQ(wizard.currentCounterText(), QStringLiteral("↑選択済画像数 20/20"));
    EXPECT_TRUE(viewerOpen());
}

TEST_F(SingleFileCommandsTest, OpenInPaintClosesTheViewerFirst)
{
    Viewer& v = open(QStringLiteral("a.jpg"));
    v.openInPaintAction->trigger();
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0], platform::toFsPath(pathOf(QStringLiteral("a.jpg"))));
    EXPECT_FALSE(viewerOpen());

    // Even when Paint does not start the viewer ends up closed: the closing does not depend on the
    // launch.
    launcher.starts = false;
    dialogs.expectMessage(Answer::Ok, platform::shelltexts::paintNotStartedText());
    // The first viewer has closed, so the failing launch needs a new one.
    open(QStringLiteral("a.jpg")).openInPaintAction->trigger();
    EXPECT_FALSE(viewerOpen());
    EXPECT_EQ(renders, 0);
}

} // namespace

namespace {

// The viewer's menu item runs inside the menu's own mouse handler, and the viewer with its menu
// is destroyed at the next turn of the event loop: the main page, whose drawing lets events run,
// is redrawn only after that handler has returned, never inside it.
TEST_F(SingleFileCommandsTest, TheViewersMenuHandlerReturnsBeforeTheMainPageIsRedrawn)
{
    expectDeleteQuestion(Answer::Ok);
    Viewer& v = open(QStringLiteral("a.jpg"));
    // A QPointer turns null when the menu is destroyed, so the check below can ask whether it
    // still exists without touching freed memory.
    QPointer<QMenu> menu = v.fileMenu;
    // Triggered directly because run() processes events afterwards, which would let the redraw
    // happen before the next check.
    v.deleteAction->trigger();
    EXPECT_EQ(renders, 0);
    EXPECT_FALSE(menu.isNull());   // still there for the handler to return into
    // Waiting lets the event loop turn, and the postponed redraw arrives there.
    ASSERT_TRUE(testsupport::waitUntil([&] { return renders == 1; }));
    EXPECT_FALSE(viewerOpenAtRender);
    EXPECT_TRUE(inTrash(QStringLiteral("a.jpg")));
}

} // namespace
