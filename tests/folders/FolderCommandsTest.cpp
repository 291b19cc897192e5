// The folder manager's commands on real folders: the survey's warning, the refusals, the
// step up to the parent, rename, copy, new folder, and a move across file systems with a
// failure injected at every step.

#include "FoldersFixture.h"

#include "folders/FolderRules.h"
#include "folders/FolderTexts.h"
#include "platform/ShellTexts.h"
#include "platform/fake/FaultyFileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace folderstest;
using platform::Answer;
using platform::FsPath;
using platformtest::makeTree;
using Tree = std::map<std::string, std::string>;
namespace t = folders::texts;

namespace {

// ---------------------------------------------------------------------------------------
// The path rules.

TEST(FolderPaths, TrimSplitAndNewFolderKeepOneSeparator)
{
    // One separator at the end is dropped, except for the root, which would otherwise become an
    // empty path.
    EXPECT_EQ(folders::trimFolder(QStringLiteral("/a/b/")), QStringLiteral("/a/b"));
    EXPECT_EQ(folders::trimFolder(QStringLiteral("/a/b")), QStringLiteral("/a/b"));
    EXPECT_EQ(folders::trimFolder(QStringLiteral("/")), QStringLiteral("/"));

    // The parent keeps its separator and the name has none, so joining the two gives the folder
    // back: "/Photos/" and "Trip" make "/Photos/Trip". For a folder at the top the parent is the
    // root itself.
    const struct {
        const char* folder;
        const char* parent;
        const char* name;
    } splits[] = {{"/Photos/Trip", "/Photos/", "Trip"}, {"/Trip", "/", "Trip"}, {"/a/b/c", "/a/b/", "c"}};
    for (const auto& s : splits) {
        const folders::SplitFolder got = folders::splitFolder(QString::fromUtf8(s.folder));
        EXPECT_EQ(got.parent, QString::fromUtf8(s.parent)) << s.folder;
        EXPECT_EQ(got.name, QString::fromUtf8(s.name)) << s.folder;
    }

    // A separator is added only where the parent lacks one. The root already ends in one, so its
    // new folder is "/新規" and not "//新規".
    EXPECT_EQ(folders::newFolderPath(QStringLiteral("/"), QStringLiteral("新規")), QStringLiteral("/新規"));
    EXPECT_EQ(folders::newFolderPath(QStringLiteral("/a/"), QStringLiteral("x")), QStringLiteral("/a/x"));
    EXPECT_EQ(folders::newFolderPath(QStringLiteral("/a"), QStringLiteral("x")), QStringLiteral("/a/x"));

    // These would name no entry, the folder itself, its parent, or something in another folder. A
    // name that is joined to a parent path must stay directly inside that parent.
    for (const char* bad : {"", ".", "..", "a/b", "../x", "/"})
        EXPECT_FALSE(folders::isSingleName(QString::fromUtf8(bad))) << bad;
    // Three dots and a leading dot are ordinary names on a POSIX file system, so they must not be
    // caught by the rule against "." and "..".
    for (const char* good : {"x", "旅行 2026", "...", ".hidden"})
        EXPECT_TRUE(folders::isSingleName(QString::fromUtf8(good))) << good;
}

// ---------------------------------------------------------------------------------------
// The survey, as a table of folders.

struct SurveyCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Relative path to content. A key that ends in a separator makes a folder and has an empty
    // value.
    Tree entries;
    std::vector<std::pair<std::string, std::string>> links;  // name → link target
    // True as soon as the folder holds more than pictures, that is, when it has a sub-folder or
    // when the files outnumber the pictures. An empty folder has neither and draws no warning.
    bool warning;
    // Counts of direct entries. Links are counted among the files even when they lead to a folder,
    // so a picture beside a looping link gives 0 sub-folders, 2 files and 1 picture.
    int subFolders, allFiles, pictures;
};

// The upper-case and mixed-case rows show that the extension is matched without regard to case,
// while "jpeg" is not among the picture extensions.
const SurveyCase surveyCases[] = {
    {"PicturesOnly", {{"a.jpg", "A"}, {"B.BMP", "B"}, {"c.Gif", "C"}}, {}, false, 0, 3, 3},
    {"Empty", {}, {}, false, 0, 0, 0},
    {"ShiftJisPicture", {{platformtest::sjisName, "S"}}, {}, false, 0, 1, 1},
    {"OneTextFile", {{"a.jpg", "A"}, {"notes.txt", "T"}}, {}, true, 0, 2, 1},
    {"OneSubFolder", {{"a.jpg", "A"}, {"sub/", ""}}, {}, true, 1, 1, 1},
    {"HiddenFile", {{"a.jpg", "A"}, {".picasa.ini", "H"}}, {}, true, 0, 2, 1},
    {"JpegExtensionIsNoPicture", {{"a.jpeg", "A"}}, {}, true, 0, 1, 0},
    // A link is an entry of its own and is never entered: a loop costs one entry.
    {"LinkLoop", {{"a.jpg", "A"}}, {{"loop", "."}}, true, 0, 2, 1},
    {"LinkToAFolder", {{"a.jpg", "A"}}, {{"elsewhere", "/"}}, true, 0, 2, 1},
};

class Survey : public ::testing::TestWithParam<SurveyCase> {};

TEST_P(Survey, CountsWhatTheFolderHoldsDirectly)
{
    const SurveyCase& c = GetParam();
    platformtest::TempDir dir;
    const FsPath folder = platformtest::sandboxPath(dir);
    makeTree(folder, c.entries);
    // Links come after the tree because the folder must exist first. The target is stored as
    // written and resolved from where the link lies, so "." leads back to the surveyed folder.
    for (const auto& [name, target] : c.links)
        std::filesystem::create_symlink(target, folder / name);
    const folders::FolderSurvey s = folders::surveyFolder(platform::posixFileSystem(), folder);
    EXPECT_EQ(folders::needsWarning(s), c.warning);
    EXPECT_EQ(s.subFolders, c.subFolders);
    EXPECT_EQ(s.allFiles, c.allFiles);
    EXPECT_EQ(s.pictures, c.pictures);
}

INSTANTIATE_TEST_SUITE_P(Table, Survey, ::testing::ValuesIn(surveyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts alone could not tell an unreadable folder from an empty one, which needs no warning. The
// error therefore has to travel with the counts and must itself force the question.
TEST(Survey, AFolderThatCannotBeReadDrawsTheWarning)
{
    const folders::FolderSurvey s = folders::surveyFolder(platform::posixFileSystem(), "/nonexistent/kestrov");
    EXPECT_NE(s.readError, 0);
    EXPECT_TRUE(folders::needsWarning(s));
}

// ---------------------------------------------------------------------------------------
// The warning and the refusals of delete, move and rename.

// Each command with its own texts, written out here so that the catalogue is checked.
struct CommandCase {
    const char* name;
    // Used to fetch the text that protects the root and the home folder. The other texts of a row
    // are spelled out in the table.
    t::Command command;
    // A pointer to the member function, so that one test body can drive delete, move and rename
    // alike.
    void (folders::FolderCommands::*handler)();
    const char* warningTitle;
    const char* cautionLine;
    const char* refusalTitle;
    const char* inUseText;
};

const CommandCase changingCommands[] = {
    {"Delete", t::Command::Delete, &folders::FolderCommands::deleteFolder, "確認：フォルダの削除",
     "フォルダの削除は慎重に行なってください。最悪の場合、ＯＳの再インストールが必要になります。", "削除できません",
     "このフォルダ内のファイルは、設定印刷ウイザードにて使用中のため、現在削除することはできません。"},
    {"Move", t::Command::Move, &folders::FolderCommands::moveFolder, "確認：フォルダの移動",
     "フォルダの移動は慎重に行なってください。最悪の場合、ＯＳの再インストールが必要になります。", "移動できません",
     "このフォルダ内のファイルは、設定印刷ウイザードにて使用中のため、現在移動することはできません。"},
    {"Rename", t::Command::Rename, &folders::FolderCommands::renameFolder, "確認：フォルダ名の変更",
     "フォルダ名の変更は慎重に行なってください。最悪の場合、ＯＳの再インストールが必要になります。",
     "フォルダ名の変更はできません",
     "このフォルダ内のファイルは、設定印刷ウイザードにて使用中のため、現在フォルダ名を変更することはできません。"},
};

class ChangingCommand : public FolderSandbox, public ::testing::WithParamInterface<CommandCase> {
protected:
    // The parentheses are needed because a call binds more tightly than the member-pointer
    // operator. The handler is read from the row of the running test.
    void run() { (commands().*GetParam().handler)(); }
};

TEST_P(ChangingCommand, WarnsAboutMoreThanPicturesWithCancelAsDefaultAndCancelStops)
{
    const CommandCase& c = GetParam();
    makeTree(root, {{"Photos/Trip/a.jpg", "A"}, {"Photos/Trip/notes.txt", "T"}});
    // The whole sandbox is recorded and not just the folder, so a stray file left anywhere in it
    // would be noticed too.
    const Tree before = snapshot(root);
    browse(root / "Photos" / "Trip" / "");  // a trailing separator is trimmed first

    dialogs.expectMessage(Answer::Cancel);
    run();

    const QString folder = text(root / "Photos" / "Trip");
    // The trimmed path is written back to the shared state, even though the command goes no
    // further.
    EXPECT_EQ(state.currentFolder, folder);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const platform::MessageRequest& m = dialogs.messages()[0].request;
    EXPECT_EQ(m.text, folder + QStringLiteral("\nには画像ファイル（JPEG,BMP,GIF）以外のファイル,もしくはサブフォルダが含まれています。\n")
                          + QString::fromUtf8(c.cautionLine) + QStringLiteral("\n推奨：「キャンセル」"));
    EXPECT_EQ(m.title, QString::fromUtf8(c.warningTitle));
    EXPECT_EQ(m.buttons, platform::Buttons::OkCancel);
    // Counted from 0, so 1 is Cancel: pressing Enter without reading the box leaves the folder
    // alone.
    EXPECT_EQ(m.defaultButton, 1);
    EXPECT_EQ(m.icon, platform::Icon::None);
    // The three checks cover the next step of each command: delete would hand an operation to the
    // shell, move would open the folder picker and rename would ask for a name.
    EXPECT_TRUE(shell.operations().empty());
    EXPECT_TRUE(shell.folderPicks().empty());
    EXPECT_TRUE(dialogs.inputs().empty());
    EXPECT_EQ(snapshot(root), before);
    EXPECT_TRUE(shown.empty());
}

TEST_P(ChangingCommand, IsRefusedWhileTheWizardHoldsAPictureDirectlyInTheFolder)
{
    const CommandCase& c = GetParam();
    // Pictures alone draw no warning from the survey, so the one message counted below has to be
    // the refusal.
    makeTree(root, {{"Trip/a.jpg", "A"}, {"Trip/b.jpg", "B"}});
    const Tree before = snapshot(root);
    browse(root / "Trip");
    wizard.append(text(root / "Trip" / "b.jpg"));

    dialogs.expectMessage(Answer::Ok, QString::fromUtf8(c.inUseText));
    run();

    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].request.title, QString::fromUtf8(c.refusalTitle));
    EXPECT_EQ(dialogs.messages()[0].request.icon, platform::Icon::Exclamation);
    EXPECT_TRUE(shell.operations().empty());
    EXPECT_EQ(snapshot(root), before);
}

TEST_P(ChangingCommand, RefusesTheRootTheHomeFolderAndWhatHoldsIt)
{
    const CommandCase& c = GetParam();
    shell.attachEngine(nullptr);  // nothing may reach the file system, whatever happens
    makeTree(root, {{"home/a.jpg", "A"}});
    // Through this link the home folder has a second spelling. A comparison of path texts would
    // miss it, so the protection has to resolve the links on the way to the folder.
    std::filesystem::create_directory_symlink(root, root / "via");
    // In turn: the root of the file system, the home folder, the folder that contains it, and the
    // home folder reached by way of the link.
    const FsPath protectedFolders[] = {"/", root / "home", root, root / "via" / "home"};
    for (const FsPath& folder : protectedFolders) {
        SCOPED_TRACE(folder.native());
        // Forgets the previous folder's box, so that the count of one below holds for each folder
        // by itself.
        dialogs.clear();
        browse(folder);
        dialogs.expectMessage(Answer::Ok, t::protectedText(c.command));
        run();
        // Makes sure that the scripted refusal was really shown for this folder and is not left
        // over for the next one.
        dialogs.verifyAllUsed();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].request.title, QString::fromUtf8(c.refusalTitle));
        EXPECT_EQ(dialogs.messages()[0].request.icon, platform::Icon::Exclamation);
    }
    EXPECT_TRUE(shell.operations().empty());
    EXPECT_TRUE(shell.folderPicks().empty());
    // A link to the home folder acts on the link alone, so it is not refused.
    EXPECT_FALSE(folders::isProtectedFolder(root / "via", root / "home"));
}

INSTANTIATE_TEST_SUITE_P(Commands, ChangingCommand, ::testing::ValuesIn(changingCommands),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Delete and the step up.

TEST_F(FolderSandbox, DeletingAFolderOfPicturesTrashesItAndShowsTheParent)
{
    // The second picture lies beside the folder to be deleted and must still be there afterwards.
    makeTree(root, {{"Photos/Trip/a.jpg", "A"}, {"Photos/keep.jpg", "K"}});
    browse(root / "Photos" / "Trip");
    // A folder of pictures passes the survey silently, so the shell's own question is the first
    // and only box.
    dialogs.expectMessage(Answer::Ok, platform::shelltexts::deleteQuestion(QStringLiteral("Trip"), true, true));

    commands().deleteFolder();

    ASSERT_EQ(shell.operations().size(), 1u);
    EXPECT_EQ(commands().FileOp.function, platform::FO_DELETE);
    // This flag is what sends the folder to the trash instead of removing it for good, as the
    // snapshot of the trash confirms.
    EXPECT_EQ(commands().FileOp.flags, platform::FOF_ALLOWUNDO);
    EXPECT_EQ(commands().FileOp.from, root / "Photos" / "Trip");
    EXPECT_EQ(snapshot(root), (Tree{{"Photos/", ""}, {"home/", ""}, {"Photos/keep.jpg", "K"}}));
    EXPECT_EQ(snapshot(trash), (Tree{{"Trip/", ""}, {"Trip/a.jpg", "A"}}));
    // The window is given the parent as it was split off, with its separator at the end, while the
    // shared state ends up with the trimmed form.
    EXPECT_EQ(shown, std::vector<QString>{text(root / "Photos") + QLatin1Char('/')});
    EXPECT_EQ(state.currentFolder, text(root / "Photos"));
}

TEST_F(FolderSandbox, DecliningTheTrashQuestionStepsUpOnlyWhenTheFileListIsEmpty)
{
    // The list shows pictures only: a folder of other files looks empty either way.
    makeTree(root, {{"Docs/notes.txt", "T"}, {"Trip/a.jpg", "A"}});
    browse(root / "Docs");
    dialogs.expectMessage(Answer::Ok);      // the warning
    dialogs.expectMessage(Answer::Cancel);  // the shell's question
    commands().deleteFolder();
    // The folder is still on disk, yet the parent is shown, because an empty file list is what
    // decides the step up.
    EXPECT_EQ(shown, std::vector<QString>{text(root) + QLatin1Char('/')});
    EXPECT_TRUE(platformtest::exists(root / "Docs" / "notes.txt"));

    // Empties the record of shown folders, so that the check below speaks of the second folder
    // alone.
    shown.clear();
    browse(root / "Trip");
    // One answer is enough here: this folder holds just a picture, so no warning comes before the
    // shell's question.
    dialogs.expectMessage(Answer::Cancel);
    commands().deleteFolder();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(state.currentFolder, text(root / "Trip"));
    EXPECT_TRUE(platformtest::exists(root / "Trip" / "a.jpg"));
}

TEST_F(FolderSandbox, AWizardPictureInASubFolderDoesNotBlock)
{
    // The held picture's direct parent is day1 and not Trip. The check for files in use looks at
    // direct contents, so it does not find the picture.
    makeTree(root, {{"Trip/a.jpg", "A"}, {"Trip/day1/b.jpg", "B"}});
    browse(root / "Trip");
    wizard.append(text(root / "Trip" / "day1" / "b.jpg"));
    dialogs.expectMessage(Answer::Ok);  // the warning: a sub-folder
    dialogs.expectMessage(Answer::Ok);  // the shell's question
    commands().deleteFolder();
    EXPECT_FALSE(platformtest::exists(root / "Trip"));
    EXPECT_TRUE(platformtest::exists(trash / "Trip" / "day1" / "b.jpg"));
}

// ---------------------------------------------------------------------------------------
// Move and copy.

TEST_F(FolderSandbox, MoveAsksForTheDestinationAndStepsUp)
{
    makeTree(root, {{"Photos/Trip/a.jpg", "A"}, {"Album/", ""}});
    browse(root / "Photos" / "Trip");
    shell.expectFolderPick(QString());  // cancelled: nothing happens
    commands().moveFolder();
    EXPECT_TRUE(shell.operations().empty());

    shell.expectFolderPick(text(root / "Album"));
    commands().moveFolder();

    // The cancelled pick is recorded as well, so entry 0 belongs to the first call and entry 1 to
    // the one that moved the folder.
    ASSERT_EQ(shell.folderPicks().size(), 2u);
    EXPECT_EQ(shell.folderPicks()[0].title, text(root / "Photos" / "Trip")
                                                + QStringLiteral("　をフォルダごと移動します。 移動先を選択してください。"));
    EXPECT_EQ(shell.folderPicks()[0].initialFolder, QStringLiteral("0"));
    EXPECT_EQ(shell.folderPicks()[0].flags, 1);
    EXPECT_EQ(state.pickedFolder, text(root / "Album"));
    // Two calls but a single operation: the cancelled pick never reached the shell.
    ASSERT_EQ(shell.operations().size(), 1u);
    EXPECT_EQ(commands().FileOp.function, platform::FO_MOVE);
    // No flags at all, so a move does not rename on a collision the way a copy does.
    EXPECT_EQ(commands().FileOp.flags, 0u);
    // The folder arrives under its own name inside the picked one, and its old parent stays behind
    // empty.
    EXPECT_EQ(snapshot(root), (Tree{{"Photos/", ""}, {"Album/", ""}, {"Album/Trip/", ""},
                                    {"Album/Trip/a.jpg", "A"}, {"home/", ""}}));
    EXPECT_EQ(shown, std::vector<QString>{text(root / "Photos") + QLatin1Char('/')});
}

TEST_F(FolderSandbox, CopyNeedsNoSurveyAndRenamesOnCollisionWithoutAsking)
{
    // The text file would draw the warning in a command that changes the folder, and the target
    // already has a Trip of its own. Neither may lead to a question here.
    makeTree(root, {{"Trip/a.jpg", "A"}, {"Trip/notes.txt", "T"}, {"Backup/Trip/old.jpg", "O"}});
    browse(root / "Trip");
    wizard.append(text(root / "Trip" / "a.jpg"));  // a held picture does not stop a copy
    shell.expectFolderPick(text(root / "Backup"));

    commands().copyFolder();

    ASSERT_EQ(shell.folderPicks().size(), 1u);
    EXPECT_EQ(shell.folderPicks()[0].title,
              text(root / "Trip") + QStringLiteral("　をフォルダごと保存します。 保存先を選択してください。"));
    EXPECT_EQ(commands().FileOp.function, platform::FO_COPY);
    // The flag makes the copy take a free name instead of merging into the existing folder or
    // asking about it.
    EXPECT_EQ(commands().FileOp.flags, platform::FOF_RENAMEONCOLLISION);
    EXPECT_TRUE(dialogs.messages().empty());
    const Tree now = snapshot(root / "Backup");
    // The new files are all in "Trip (2)", and the older Trip still holds its one file and nothing
    // else.
    EXPECT_EQ(now, (Tree{{"Trip/", ""}, {"Trip/old.jpg", "O"}, {"Trip (2)/", ""}, {"Trip (2)/a.jpg", "A"},
                         {"Trip (2)/notes.txt", "T"}}));
    EXPECT_TRUE(shown.empty()) << "nothing is redrawn after a copy";
    EXPECT_EQ(state.currentFolder, text(root / "Trip"));
}

// ---------------------------------------------------------------------------------------
// Rename.

TEST_F(FolderSandbox, RenameOpensTheRenamedFolder)
{
    makeTree(root, {{"Photos/Trip/a.jpg", "A"}});
    browse(root / "Photos" / "Trip");
    // The first value says that the user confirmed the input box, the second is what was typed.
    dialogs.expectInput({true, QStringLiteral("旅行")});
    commands().renameFolder();

    ASSERT_EQ(dialogs.inputs().size(), 1u);
    EXPECT_EQ(dialogs.inputs()[0].prompt,
              QStringLiteral("フォルダ名 'Trip' を変更します\n新しいフォルダ名を入力してください"));
    EXPECT_EQ(dialogs.inputs()[0].title, QStringLiteral("フォルダ名の変更"));
    // Nothing is filled in beforehand, so confirming at once gives an empty name, which counts as
    // a wish to change nothing.
    EXPECT_TRUE(dialogs.inputs()[0].defaultText.isEmpty());
    EXPECT_EQ(commands().FileOp.function, platform::FO_RENAME);
    EXPECT_EQ(commands().FileOp.flags, 0u);
    const QString renamed = text(root / "Photos") + QStringLiteral("/旅行");
    // Unlike delete and move, which step up to the parent, a rename stays with the folder, and its
    // new path has no separator at the end.
    EXPECT_EQ(shown, std::vector<QString>{renamed});
    EXPECT_EQ(state.currentFolder, renamed);
    EXPECT_TRUE(platformtest::exists(platform::toFsPath(renamed) / "a.jpg"));
}

// What the user types, and what must then be true.
struct TypedName {
    const char* name;
    // Whether the box was confirmed, then the text. A cancelled box and a confirmed empty one are
    // different input but must have the same effect.
    platform::InputResult typed;
    int messages;  // error boxes shown
};

// The first two rows end quietly because nothing was asked for. The other three are real requests
// that cannot be met, so each of them shows one error box.
const TypedName unchangedRenames[] = {
    {"Cancelled", {false, {}}, 0},
    {"Empty", {true, {}}, 0},
    {"TakenName", {true, QStringLiteral("Taken")}, 1},
    {"NameWithASeparator", {true, QStringLiteral("../Elsewhere")}, 1},
    {"DotDot", {true, QStringLiteral("..")}, 1},
};

class UnchangedRename : public FolderSandbox, public ::testing::WithParamInterface<TypedName> {};

TEST_P(UnchangedRename, LeavesTheFolderAndTheMainWindowWhereTheyWere)
{
    const TypedName& c = GetParam();
    makeTree(root, {{"Photos/Trip/a.jpg", "A"}, {"Photos/Taken/b.jpg", "B"}});
    // Covers the whole sandbox, since "../Elsewhere" would land beside Photos and would go
    // unnoticed in a snapshot of Photos alone.
    const Tree before = snapshot(root);
    browse(root / "Photos" / "Trip");
    dialogs.expectInput(c.typed);
    // The scripted boxes are as many as the row expects, which is none for the quiet rows.
    for (int i = 0; i < c.messages; ++i)
        dialogs.expectMessage(Answer::Ok);

    commands().renameFolder();

    EXPECT_EQ(snapshot(root), before);
    EXPECT_EQ(state.currentFolder, text(root / "Photos" / "Trip"));
    EXPECT_TRUE(shown.empty());
    // Checks each error box that came up; for the quiet rows there is nothing to go through.
    for (const auto& m : dialogs.messages()) {
        EXPECT_EQ(m.request.icon, platform::Icon::Exclamation);
        EXPECT_EQ(m.request.title, QStringLiteral("名前の変更エラー"));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UnchangedRename, ::testing::ValuesIn(unchangedRenames),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// New folder.

// The real file system, except that a folder is made only inside the sandbox: a new folder
// elsewhere (the root) is recorded and refused as a read-only place would refuse it.
class SandboxedFileSystem final : public platform::FileSystem {
public:
    // Must be set before the object is used. While it is empty the prefix below is just "/", and
    // every absolute path would count as inside.
    FsPath sandbox;
    // Every folder that was asked for, in order, including those that were refused.
    std::vector<FsPath> madeDirs;

protected:
    // Returns 0 to let a step go ahead, or an error number with which it is made to fail.
    int before(Step step, const FsPath& path) override
    {
        // Steps of other kinds pass through untouched, so reading and the rest behave as on the
        // real file system.
        if (step != Step::MakeDir)
            return 0;
        // Recorded before the path is judged, so that the test can also see the attempt at the
        // root, which is turned down.
        madeDirs.push_back(path);
        // The separator at the end keeps a neighbour out: with the sandbox "/tmp/a", the path
        // "/tmp/ab/x" must not pass as inside.
        const std::string s = sandbox.native() + "/";
        return path.native().compare(0, s.size(), s) == 0 ? 0 : EROFS;
    }
};

TEST_F(FolderSandbox, NewFolderIsMadeInThePickedFolderAndEveryFailureIsRefused)
{
    SandboxedFileSystem sandboxed;
    sandboxed.sandbox = root;
    // Commands in this test now make their folders through the guarded file system. It is put in
    // place before the first command is asked for.
    fs = &sandboxed;
    makeTree(root, {{"Photos/Old/", ""}});
    browse(root / "Photos" / "");

    // The picked folder ends in a separator on purpose; the path that is made must still have
    // exactly one.
    shell.expectFolderPick(text(root / "Photos") + QLatin1Char('/'));
    dialogs.expectInput({true, QStringLiteral("新しい旅行")});
    commands().createFolder();
    EXPECT_TRUE(std::filesystem::is_directory(root / "Photos" / "新しい旅行"));
    EXPECT_EQ(sandboxed.madeDirs, std::vector<FsPath>{root / "Photos" / "新しい旅行"});
    EXPECT_EQ(state.currentFolder, text(root / "Photos")) << "trimmed";
    ASSERT_EQ(shell.folderPicks().size(), 1u);
    EXPECT_EQ(shell.folderPicks()[0].title,
              QStringLiteral("新しいフォルダを作成します。 フォルダの作成先を選択してください。"));
    ASSERT_EQ(dialogs.inputs().size(), 1u);
    EXPECT_EQ(dialogs.inputs()[0].prompt, QStringLiteral("新しいフォルダ名を入力してください"));
    EXPECT_EQ(dialogs.inputs()[0].title, QStringLiteral("フォルダの作成"));
    EXPECT_TRUE(dialogs.messages().empty());

    // Cancelling the picker or the name does nothing.
    shell.expectFolderPick(QString());
    commands().createFolder();
    // The pick is a valid folder this time, so it is the empty name alone that stops the command.
    shell.expectFolderPick(text(root));
    dialogs.expectInput({true, QString()});
    commands().createFolder();
    // Still the one folder from the first part: neither of the two cancelled runs even tried to
    // make another.
    EXPECT_EQ(sandboxed.madeDirs.size(), 1u);

    // A taken name, a name with a separator and a folder at the root that cannot be made:
    // one refusal each. The root's new folder has one separator.
    const std::pair<QString, QString> refused[] = {{text(root / "Photos"), QStringLiteral("Old")},
                                                   {text(root), QStringLiteral("a/b")},
                                                   {QStringLiteral("/"), QStringLiteral("kestrov-new")}};
    // The three names fail for different reasons, and the user is told the same thing each time.
    for (const auto& [picked, name] : refused) {
        shell.expectFolderPick(picked);
        dialogs.expectInput({true, name});
        dialogs.expectMessage(Answer::Ok, QStringLiteral("この位置に新規フォルダを作成することはできません!"));
        commands().createFolder();
        EXPECT_EQ(dialogs.messages().back().request.title, QStringLiteral("新規フォルダの作成拒否"));
        EXPECT_EQ(dialogs.messages().back().request.icon, platform::Icon::Exclamation);
    }
    // The last attempt is the one at the root. It got as far as the file system, which refused it
    // as a read-only place.
    EXPECT_EQ(sandboxed.madeDirs.back(), FsPath("/kestrov-new"));
    // The name "a/b" must not leave its first part behind as a folder.
    EXPECT_FALSE(platformtest::exists(root / "a"));
    EXPECT_TRUE(shown.empty());
}

} // namespace

namespace {

// ---------------------------------------------------------------------------------------
// A move across file systems onto a small tmpfs: a Shift-JIS name, a link loop and a link
// out of the folder, with a failure injected at every step in turn.

class MoveAcrossFileSystems : public FolderSandbox {
protected:
    void makeTrip()
    {
        // The first file has 100 KiB, which fits the volume of 1 MiB in the first test but not the
        // one of 64 KiB in the second.
        makeTree(root, {{"Trip/a.jpg", std::string(100 * 1024, 'a')},
                        {"Trip/" + platformtest::sjisName, "SJIS"},
                        {"Trip/day1/b.jpg", "B"},
                        {"Outside/keep.jpg", "K"}});
        // A link to its own folder. Code that followed it would go round in circles.
        std::filesystem::create_symlink(".", root / "Trip" / "loop");
        // Resolved from day1, two steps up lead to the sandbox and from there back into Trip, so
        // this is a second loop, one level deeper.
        std::filesystem::create_symlink("../../Trip", root / "Trip" / "day1" / "up");
        // An absolute link that leaves the folder. Following it would copy files of Outside or,
        // worse, delete them together with the source.
        std::filesystem::create_symlink(root / "Outside", root / "Trip" / "out");
    }
    // The folder as it must arrive: the links as links, nothing of Outside.
    Tree arrived() const
    {
        // Written in the notation of the snapshots: the large file appears as a digest, small
        // files as their content, and links as an arrow with the stored target, which must arrive
        // unchanged.
        return Tree{{"Trip/", ""},
                    {"Trip/a.jpg", digest(std::string(100 * 1024, 'a'))},
                    {"Trip/" + platformtest::sjisName, "SJIS"},
                    {"Trip/day1/", ""},
                    {"Trip/day1/b.jpg", "B"},
                    {"Trip/day1/up", "-> ../../Trip"},
                    {"Trip/loop", "-> ."},
                    {"Trip/out", "-> " + (root / "Outside").native()}};
    }
    // Runs the move; the dialogs answer the warning, the picker gives the tmpfs.
    void move(const FsPath& to)
    {
        // The answers are queued in the order in which they are needed: first the survey's
        // warning, then the picker.
        browse(root / "Trip");
        dialogs.expectMessage(Answer::Ok);  // the warning: sub-folder, links
        shell.expectFolderPick(text(to));
        commands().moveFolder();
    }
};

TEST_F(MoveAcrossFileSystems, AFailureAtAnyStepLosesNothingAndFollowsNoLink)
{
    platformtest::Tmpfs small("size=1m,mode=0755");
    REQUIRE_TMPFS(small);
    platform::fake::FaultyFileSystem faulty;
    // The engine shares the scripted dialogs, so its error boxes are recorded in the same list as
    // the survey's warning.
    platform::FileOperationEngine faultyEngine(dialogs, faulty);
    shell.attachEngine(&faultyEngine);
    dialogs.onFailure = nullptr;  // the error box comes at whichever step fails

    makeTrip();
    const Tree source = snapshot(root / "Trip");
    const Tree outside = snapshot(root / "Outside");
    // A first run without a failure: the steps are numbered from 1, so 0 matches none of them. It
    // proves that the move works and counts the steps for the loop.
    faulty.reset(0, 0);
    move(small.path());
    ASSERT_EQ(snapshot(small.path()), arrived());
    ASSERT_FALSE(platformtest::exists(root / "Trip"));
    ASSERT_EQ(shown, std::vector<QString>{text(root) + QLatin1Char('/')});
    const int total = faulty.steps;
    // Guards the loop below. If the steps were not counted it would run zero times, and the test
    // would pass without having tried a single failure.
    ASSERT_GT(total, 20);

    // Runs the whole move once for each step, with just that step failing: the first round stops
    // at step 1, the last at the final step of the clean run.
    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE("failing step " + std::to_string(k) + " of " + std::to_string(total));
        // Both sides are rebuilt for each round, since the one before may have left a complete
        // copy, a partly removed source or both.
        std::filesystem::remove_all(root / "Trip");
        // The contents are removed one by one because the folder itself is the mount point and has
        // to stay.
        for (const auto& e : std::filesystem::directory_iterator(small.path()))
            std::filesystem::remove_all(e.path());
        makeTrip();
        // Each round starts with an empty record, so that message 1 further down is the error of
        // this round and not of an earlier one.
        dialogs.clear();
        shown.clear();
        faulty.reset(k, EIO);

        move(small.path());

        // Holds for every outcome. A link followed while copying or while deleting would show up
        // here as a change.
        EXPECT_EQ(snapshot(root / "Outside"), outside);
        const Tree there = snapshot(small.path());
        // Some failures may not prevent the move from being completed. A result reported as done
        // must then mean just that: everything has arrived and the source is gone.
        if (commands().FileOpResult.done()) {
            EXPECT_EQ(there, arrived());
            EXPECT_FALSE(platformtest::exists(root / "Trip"));
            continue;
        }
        // Either the copy never completed, and then the source is complete and the target
        // clean; or the copy is complete and only the removal of the source stopped, and what
        // is left of the source is whole.
        const Tree left = platformtest::exists(root / "Trip") ? snapshot(root / "Trip") : Tree{};
        if (there.empty()) {
            EXPECT_EQ(left, source) << "the source is complete after a failure";
            EXPECT_TRUE(shown.empty()) << "the main window stays on the folder";
        } else {
            EXPECT_EQ(there, arrived()) << "no half-made folder stays on the target";
            // What is left may be less than the source but must not differ from it. An entry that
            // was not there before is compared with a placeholder text, so it fails the check
            // instead of throwing from the lookup.
            for (const auto& [rel, content] : left)
                EXPECT_EQ(source.count(rel) ? source.at(rel) : "<not in the source>", content) << rel;
        }
        // Message 0 is the survey's warning and message 1 the error, so a failure is reported once
        // and not at each level of the folder.
        ASSERT_EQ(dialogs.messages().size(), 2u);
        const platform::MessageRequest& error = dialogs.messages()[1].request;
        EXPECT_EQ(error.icon, platform::Icon::Exclamation);
        EXPECT_EQ(error.title, QStringLiteral("ファイルの移動エラー"));
        EXPECT_TRUE(error.text.startsWith(QStringLiteral("「Trip」を移動できませんでした。"))) << error.text.toStdString();
    }
}

TEST_F(MoveAcrossFileSystems, OntoAFullVolumeKeepsTheSourceAndNamesTheFileThatDidNotFit)
{
    platformtest::Tmpfs tiny("size=64k,mode=0755");
    REQUIRE_TMPFS(tiny);
    makeTrip();
    const Tree source = snapshot(root / "Trip");
    // The error box comes without having been scripted, and here that is not to count as a failure
    // of the test.
    dialogs.onFailure = nullptr;

    move(tiny.path());

    EXPECT_FALSE(commands().FileOpResult.done());
    EXPECT_EQ(commands().FileOpResult.error, ENOSPC);
    EXPECT_EQ(snapshot(root / "Trip"), source);
    // The volume is empty again: what had been written before the space ran out was cleaned up.
    EXPECT_EQ(snapshot(tiny.path()), Tree{});
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(dialogs.messages().size(), 2u);
    // The message gives the cause, the path of the file from the moved folder down, and the
    // assurance that the source is still there, which the snapshots above confirm.
    EXPECT_EQ(dialogs.messages()[1].request.text,
              QStringLiteral("「Trip」を移動できませんでした。\nディスクの空き領域が足りません。\n"
                             "問題のあった項目：「Trip/a.jpg」\n移動元のファイルはそのまま残っています。"));
}

} // namespace
