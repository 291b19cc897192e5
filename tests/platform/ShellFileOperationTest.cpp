// The shell file operation on real files: the flags and questions as a table, the safe move
// across file systems, failures injected at every step, and names that are not UTF-8.

#include "PlatformTestSupport.h"

#include "platform/ShellFileOperation.h"
#include "platform/ShellTexts.h"
#include "platform/Trash.h"
#include "platform/fake/FaultyFileSystem.h"
#include "platform/fake/ScriptedShell.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

using namespace platform;
using namespace platformtest;
using platform::fake::FaultyFileSystem;
using platform::fake::ScriptedDialogs;
using Tree = std::map<std::string, std::string>;

namespace {

// A work folder and a data folder whose Trash receives the deleted items.
struct Sandbox {
    // The order of these members matters: they are initialised from top to bottom, and xdg, root
    // and trash are all computed from the two folders above them. Being destroyed in reverse
    // order, the folders outlive the environment setting that points at one of them.
    TempDir work;
    TempDir data;
    // The desktop trash rules place the home trash in $XDG_DATA_HOME/Trash, so this variable keeps
    // the tests away from the user's own trash. A separate data folder also keeps the trash out of
    // tree(root), where it would upset the comparisons.
    ScopedEnv xdg{"XDG_DATA_HOME", data.path().toLocal8Bit()};
    FsPath root = sandboxPath(work);
    FsPath trash = sandboxPath(data) / "Trash";

    // Lists the names in the trash's files folder. The folder may not exist before the first
    // deletion; with the error_code overload the loop then simply runs zero times and the list is
    // empty, which is what a case without trash expects. The names are sorted because a directory
    // is read in no particular order.
    std::vector<std::string> trashed() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(trash / "files", ec))
            names.push_back(e.path().filename().native());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Builds the request from complete paths. An empty target path stands for an operation that has
// none, as with a deletion.
FileOperation op(int function, const FsPath& from, const FsPath& to, unsigned flags)
{
    return FileOperation{nullptr, function, from, to, flags};
}

// ---------------------------------------------------------------------------------------
// The flags and the questions, as a table of named cases.

struct FlagCase {
    const char* name;
    // A tree maps paths relative to the root to contents, and a key ending in '/' is a folder with
    // empty content. Here a parent may be left out, since "t/x.jpg" implies "t/", but the tree
    // read back afterwards lists the folders too, so the expected tree must name them.
    Tree before;
    int function;
    const char* from;
    const char* to;  // "" for none
    unsigned flags;
    // The list is exact: an unexpected message fails the test and so does an unused answer. An
    // empty list therefore states that nothing may be asked. A failing case needs an Ok at the end
    // for its error box.
    std::vector<Answer> answers;  // the questions asked, answered in order
    OperationOutcome outcome;
    Tree after;
    // The expected names in the trash, sorted. Besides deletions with FOF_ALLOWUNDO, merges of
    // folders fill it too: in CopyFolderMergeYes the old "Y2" goes there when "Y1" takes its
    // place. Overwriting a single file, as in CopyOverwriteYes, leaves the trash empty.
    std::vector<std::string> trashed;
};

const auto Done = OperationOutcome::Done;
const auto Cancelled = OperationOutcome::Cancelled;
const auto Failed = OperationOutcome::Failed;

// Each case name becomes part of a test name, so it must be unique and hold only letters, digits
// and underscores. On a collision the number goes before the extension: with "b.jpg" taken the
// copy becomes "b (2).jpg", while the folder "t" becomes "t (2)".
const FlagCase flagCases[] = {
    {"CopyToNewName", {{"a.jpg", "A"}}, FO_COPY, "a.jpg", "b.jpg", 0, {}, Done,
     {{"a.jpg", "A"}, {"b.jpg", "A"}}, {}},
    {"CopyIntoFolder", {{"a.jpg", "A"}, {"d/", ""}}, FO_COPY, "a.jpg", "d", 0, {}, Done,
     {{"a.jpg", "A"}, {"d/", ""}, {"d/a.jpg", "A"}}, {}},
    {"CopyOverwriteYes", {{"a.jpg", "A"}, {"b.jpg", "BB"}}, FO_COPY, "a.jpg", "b.jpg", 0, {Answer::Yes}, Done,
     {{"a.jpg", "A"}, {"b.jpg", "A"}}, {}},
    {"CopyOverwriteNo", {{"a.jpg", "A"}, {"b.jpg", "BB"}}, FO_COPY, "a.jpg", "b.jpg", 0, {Answer::No}, Cancelled,
     {{"a.jpg", "A"}, {"b.jpg", "BB"}}, {}},
    {"CopyOverwriteCancel", {{"a.jpg", "A"}, {"b.jpg", "BB"}}, FO_COPY, "a.jpg", "b.jpg", 0, {Answer::Cancel},
     Cancelled, {{"a.jpg", "A"}, {"b.jpg", "BB"}}, {}},
    {"CopyNoConfirmationReplaces", {{"a.jpg", "A"}, {"b.jpg", "BB"}}, FO_COPY, "a.jpg", "b.jpg",
     FOF_NOCONFIRMATION, {}, Done, {{"a.jpg", "A"}, {"b.jpg", "A"}}, {}},
    {"CopyRenameOnCollision", {{"a.jpg", "A"}, {"b.jpg", "BB"}}, FO_COPY, "a.jpg", "b.jpg",
     FOF_RENAMEONCOLLISION, {}, Done, {{"a.jpg", "A"}, {"b.jpg", "BB"}, {"b (2).jpg", "A"}}, {}},
    {"CopyOntoItselfFails", {{"a.jpg", "A"}}, FO_COPY, "a.jpg", "a.jpg", 0, {Answer::Ok}, Failed,
     {{"a.jpg", "A"}}, {}},
    {"CopyFolderRenameOnCollision", {{"t/x.jpg", "X"}, {"d/t/y.jpg", "Y"}}, FO_COPY, "t", "d",
     FOF_RENAMEONCOLLISION, {}, Done,
     {{"t/", ""}, {"t/x.jpg", "X"}, {"d/", ""}, {"d/t/", ""}, {"d/t/y.jpg", "Y"}, {"d/t (2)/", ""},
      {"d/t (2)/x.jpg", "X"}}, {}},
    {"CopyFolderIntoItsOwnParentMakesANumberedCopy", {{"t/x.jpg", "X"}}, FO_COPY, "t", ".", FOF_RENAMEONCOLLISION, {},
     Done, {{"t/", ""}, {"t/x.jpg", "X"}, {"t (2)/", ""}, {"t (2)/x.jpg", "X"}}, {}},
    {"CopyFolderMergeYes", {{"t/x.jpg", "X"}, {"t/y.jpg", "Y1"}, {"d/t/y.jpg", "Y2"}, {"d/t/z.jpg", "Z"}},
     FO_COPY, "t", "d", 0, {Answer::Yes}, Done,
     {{"t/", ""}, {"t/x.jpg", "X"}, {"t/y.jpg", "Y1"}, {"d/", ""}, {"d/t/", ""}, {"d/t/x.jpg", "X"},
      {"d/t/y.jpg", "Y1"}, {"d/t/z.jpg", "Z"}}, {"y.jpg"}},
    {"CopyFolderMergeNo", {{"t/x.jpg", "X"}, {"d/t/z.jpg", "Z"}}, FO_COPY, "t", "d", 0, {Answer::No}, Cancelled,
     {{"t/", ""}, {"t/x.jpg", "X"}, {"d/", ""}, {"d/t/", ""}, {"d/t/z.jpg", "Z"}}, {}},
    {"CopyFolderTree", {{"t/x.jpg", "X"}, {"t/s/y.jpg", "Y"}, {"t/s/deep/", ""}}, FO_COPY, "t", "u", 0, {}, Done,
     {{"t/", ""}, {"t/x.jpg", "X"}, {"t/s/", ""}, {"t/s/y.jpg", "Y"}, {"t/s/deep/", ""}, {"u/", ""},
      {"u/x.jpg", "X"}, {"u/s/", ""}, {"u/s/y.jpg", "Y"}, {"u/s/deep/", ""}}, {}},
    {"MoveToNewName", {{"a.jpg", "A"}}, FO_MOVE, "a.jpg", "b.jpg", 0, {}, Done, {{"b.jpg", "A"}}, {}},
    {"MoveIntoFolder", {{"a.jpg", "A"}, {"d/", ""}}, FO_MOVE, "a.jpg", "d", 0, {}, Done,
     {{"d/", ""}, {"d/a.jpg", "A"}}, {}},
    {"MoveOverwriteYes", {{"a.jpg", "A"}, {"d/a.jpg", "old"}}, FO_MOVE, "a.jpg", "d", 0, {Answer::Yes}, Done,
     {{"d/", ""}, {"d/a.jpg", "A"}}, {}},
    {"MoveOverwriteNo", {{"a.jpg", "A"}, {"d/a.jpg", "old"}}, FO_MOVE, "a.jpg", "d", 0, {Answer::No}, Cancelled,
     {{"a.jpg", "A"}, {"d/", ""}, {"d/a.jpg", "old"}}, {}},
    {"MoveFileOntoFolderOfThatName", {{"a.jpg", "A"}, {"d/a.jpg/", ""}}, FO_MOVE, "a.jpg", "d", 0, {Answer::Ok},
     Failed, {{"a.jpg", "A"}, {"d/", ""}, {"d/a.jpg/", ""}}, {}},
    {"MoveFolderIntoItselfFails", {{"t/x.jpg", "X"}, {"t/sub/", ""}}, FO_MOVE, "t", "t/sub", 0, {Answer::Ok},
     Failed, {{"t/", ""}, {"t/x.jpg", "X"}, {"t/sub/", ""}}, {}},
    {"MoveFolderMergeYes", {{"t/x.jpg", "X"}, {"t/s/y.jpg", "Y1"}, {"d/t/s/y.jpg", "Y2"}}, FO_MOVE, "t", "d", 0,
     {Answer::Yes}, Done, {{"d/", ""}, {"d/t/", ""}, {"d/t/x.jpg", "X"}, {"d/t/s/", ""}, {"d/t/s/y.jpg", "Y1"}}, {"y.jpg"}},
    {"Rename", {{"a.jpg", "A"}}, FO_RENAME, "a.jpg", "c.jpg", 0, {}, Done, {{"c.jpg", "A"}}, {}},
    {"RenameCaseOnly", {{"a.jpg", "A"}}, FO_RENAME, "a.jpg", "A.JPG", 0, {}, Done, {{"A.JPG", "A"}}, {}},
    {"RenameOntoExistingFailsWithoutAsking", {{"a.jpg", "A"}, {"b.jpg", "B"}}, FO_RENAME, "a.jpg", "b.jpg", 0,
     {Answer::Ok}, Failed, {{"a.jpg", "A"}, {"b.jpg", "B"}}, {}},
    {"RenameRenameOnCollision", {{"a.jpg", "A"}, {"b.jpg", "B"}}, FO_RENAME, "a.jpg", "b.jpg",
     FOF_RENAMEONCOLLISION, {}, Done, {{"b.jpg", "B"}, {"b (2).jpg", "A"}}, {}},
    {"RenameFolder", {{"t/x.jpg", "X"}}, FO_RENAME, "t", "v", 0, {}, Done, {{"v/", ""}, {"v/x.jpg", "X"}}, {}},
    {"RenameMissingSourceFails", {{"a.jpg", "A"}}, FO_RENAME, "gone.jpg", "c.jpg", 0, {Answer::Ok}, Failed,
     {{"a.jpg", "A"}}, {}},
    {"DeletePermanentAsks", {{"a.jpg", "A"}, {"b.jpg", "B"}}, FO_DELETE, "a.jpg", "", 0, {Answer::Ok}, Done,
     {{"b.jpg", "B"}}, {}},
    {"DeletePermanentDeclined", {{"a.jpg", "A"}}, FO_DELETE, "a.jpg", "", 0, {Answer::Cancel}, Cancelled,
     {{"a.jpg", "A"}}, {}},
    {"DeleteToTrashAsks", {{"a.jpg", "A"}}, FO_DELETE, "a.jpg", "", FOF_ALLOWUNDO, {Answer::Ok}, Done, {},
     {"a.jpg"}},
    {"DeleteToTrashDeclined", {{"a.jpg", "A"}}, FO_DELETE, "a.jpg", "", FOF_ALLOWUNDO, {Answer::Cancel}, Cancelled,
     {{"a.jpg", "A"}}, {}},
    {"DeleteToTrashNoConfirmation", {{"a.jpg", "A"}}, FO_DELETE, "a.jpg", "", FOF_ALLOWUNDO | FOF_NOCONFIRMATION,
     {}, Done, {}, {"a.jpg"}},
    {"DeleteFolderToTrash", {{"t/x.jpg", "X"}, {"t/s/y.jpg", "Y"}}, FO_DELETE, "t", "", FOF_ALLOWUNDO,
     {Answer::Ok}, Done, {}, {"t"}},
    {"ShellDeleteOfFolderTree", {{"t/x.jpg", "X"}, {"t/s/y.jpg", "Y"}, {"t/s/.hidden", "H"}, {"t/e/", ""},
                                 {"keep.jpg", "K"}},
     FO_DELETE, "t", "", FOF_NOCONFIRMATION, {}, Done, {{"keep.jpg", "K"}}, {}},
    {"DeleteMissingFails", {{"a.jpg", "A"}}, FO_DELETE, "gone.jpg", "", FOF_ALLOWUNDO | FOF_NOCONFIRMATION,
     {Answer::Ok}, Failed, {{"a.jpg", "A"}}, {}},
};

// The fixture is empty on purpose: every case builds its own sandbox, dialogs and engine, so no
// case can see what another one left behind.
class ShellFlags : public ::testing::TestWithParam<FlagCase> {};

// A merge replaces same-named files only through the trash, each with its info file, so that
// the user can take them back; the question says so.
TEST(ShellMerge, EachReplacedFileGoesToTheTrashAndTheQuestionSaysSo)
{
    Sandbox box;
    // The two replaced files lie at different depths, which shows that the merge goes down into
    // subfolders present on both sides. The file keep.jpg has no counterpart in the source and has
    // to stay.
    makeTree(box.root, {{"t/a.jpg", "new A"}, {"t/s/b.jpg", "new B"}, {"d/t/a.jpg", "old A"}, {"d/t/s/b.jpg", "old B"},
                        {"d/t/keep.jpg", "K"}});
    ScriptedDialogs dialogs;
    failOnUnexpected(dialogs);
    // One answer covers the whole merge. The subfolder t/s exists on both sides as well, yet a
    // second question would be unexpected and fail the test.
    dialogs.expectMessage(Answer::Yes,
                          QStringLiteral("移動先には既に「t」という名前のフォルダがあります。\n"
                                         "二つのフォルダの中身を一つにまとめ、同じ名前のファイルは置き換えますか？\n"
                                         "置き換えられるファイルはごみ箱に移すので、後から元に戻せます。\n\n"
                                         "「はい」：まとめる　「いいえ」：このフォルダは飛ばす　「キャンセル」：中止"));
    FileOperationEngine engine(dialogs);
    ASSERT_TRUE(engine.run(op(FO_MOVE, box.root / "t", box.root / "d", 0)).done());
    EXPECT_EQ(tree(box.root), (Tree{{"d/", ""}, {"d/t/", ""}, {"d/t/a.jpg", "new A"}, {"d/t/keep.jpg", "K"},
                                    {"d/t/s/", ""}, {"d/t/s/b.jpg", "new B"}}));
    EXPECT_EQ(box.trashed(), (std::vector<std::string>{"a.jpg", "b.jpg"}));
    // The trash must hold the old contents, not the new ones, and each entry needs its info file,
    // because that is where the original place is recorded. Both entries lie flat in the files
    // folder, so only the info path tells that b.jpg came from d/t/s.
    for (const auto& [name, was] : {std::pair{"a.jpg", "old A"}, std::pair{"b.jpg", "old B"}}) {
        EXPECT_EQ(readFile(box.trash / "files" / name), was);
        const auto info = platform::readTrashInfo(box.trash / "info" / (std::string(name) + ".trashinfo"));
        ASSERT_TRUE(info.has_value()) << name;
        // The recorded path is the place on the target side where the old file was replaced, not
        // the path of the file that was moved in.
        EXPECT_EQ(info->path, std::string(name) == "a.jpg" ? box.root / "d/t/a.jpg" : box.root / "d/t/s/b.jpg");
    }
    dialogs.verifyAllUsed();
}

TEST_P(ShellFlags, DoesWhatTheFlagsAndAnswersSay)
{
    const FlagCase& c = GetParam();
    Sandbox box;
    makeTree(box.root, c.before);
    ScriptedDialogs dialogs;
    failOnUnexpected(dialogs);
    // The answers are queued before the run because the engine asks while it works. Only the
    // answers are scripted here; the exact texts are compared in the tests that pass a second
    // argument.
    for (Answer a : c.answers)
        dialogs.expectMessage(a);
    FileOperationEngine engine(dialogs);

    // An empty target must become an empty path. Joining the root with an empty string would give
    // the root folder itself, with a trailing slash, and a deletion would then seem to have a
    // target.
    const FileOperationResult r =
        engine.run(op(c.function, box.root / c.from, *c.to ? box.root / c.to : FsPath(), c.flags));

    EXPECT_EQ(r.outcome, c.outcome) << r.reason.toStdString();
    EXPECT_EQ(tree(box.root), c.after);
    EXPECT_EQ(box.trashed(), c.trashed);
    dialogs.verifyAllUsed();
    // Questions have no icon; the one error box of a failure has the exclamation icon.
    for (std::size_t i = 0; i < dialogs.messages().size(); ++i) {
        const MessageRequest& m = dialogs.messages()[i].request;
        // The error box comes last, after any questions. With one scripted Ok and the outcome
        // Failed, i is 0 and the size is 1, so message 0 is the error. In the other outcomes no
        // message counts as an error and all must be without an icon.
        const bool isError = c.outcome == Failed && i + 1 == dialogs.messages().size();
        EXPECT_EQ(m.icon, isError ? Icon::Exclamation : Icon::None) << m.text.toStdString();
        EXPECT_EQ(m.defaultButton, 0);
    }
    if (c.outcome == Failed) {
        // The caller gets a reason as well as the box, so that it can report the failure itself.
        EXPECT_FALSE(r.reason.isEmpty());
    }
}

// The generator names each test after its case, so a failure shows for example CopyOverwriteNo
// instead of an index into the table.
INSTANTIATE_TEST_SUITE_P(Table, ShellFlags, ::testing::ValuesIn(flagCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShellQuestions, AreTheShellsOwnJapaneseTexts)
{
    Sandbox box;
    // All three questions are answered with No or Cancel, so these files stay as they are and can
    // serve the three operations one after the other. The check of the tree at the end relies on
    // this.
    makeTree(box.root, {{"a.jpg", "A"}, {"d/a.jpg", "old"}});
    ScriptedDialogs dialogs;
    failOnUnexpected(dialogs);
    dialogs.expectMessage(Answer::No,
                          QStringLiteral("移動先には既に「a.jpg」という名前のファイルがあります。\n"
                                         "このファイルを置き換えますか？\n\n"
                                         "「はい」：置き換える　「いいえ」：このファイルは飛ばす　"
                                         "「キャンセル」：中止"));
    dialogs.expectMessage(Answer::Cancel, QStringLiteral("「a.jpg」をごみ箱に移動しますか？"));
    // This deletion runs without FOF_ALLOWUNDO, hence the text about complete deletion instead of
    // the trash, and since d is a folder the text also speaks of everything inside it.
    dialogs.expectMessage(Answer::Cancel,
                          QStringLiteral("フォルダ「d」とその中のすべての項目を完全に削除しますか？\n"
                                         "削除すると元に戻すことはできません。"));
    FileOperationEngine engine(dialogs);
    engine.run(op(FO_MOVE, box.root / "a.jpg", box.root / "d", 0));
    engine.run(op(FO_DELETE, box.root / "a.jpg", {}, FOF_ALLOWUNDO));
    engine.run(op(FO_DELETE, box.root / "d", {}, 0));
    dialogs.verifyAllUsed();
    // The size is asserted, not merely expected, because the lines below index into the messages
    // and would read past the end if one were missing.
    ASSERT_EQ(dialogs.messages().size(), 3u);
    EXPECT_EQ(dialogs.messages()[0].request.title, QStringLiteral("ファイルの上書きの確認"));
    EXPECT_EQ(dialogs.messages()[0].request.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(dialogs.messages()[1].request.title, QStringLiteral("ファイルの削除の確認"));
    EXPECT_EQ(dialogs.messages()[1].request.buttons, Buttons::OkCancel);
    EXPECT_EQ(tree(box.root), (Tree{{"a.jpg", "A"}, {"d/", ""}, {"d/a.jpg", "old"}}));
}

TEST(ShellCopy, KeepsPermissionsAndModificationTimes)
{
    Sandbox box;
    // The folder, its subfolder and the file each get a different mode, so that a mode taken from
    // the wrong entry or from the process's defaults shows up in at least one of the comparisons.
    makeTree(box.root, {{"t/x.jpg", "X"}, {"t/s/", ""}});
    ::chmod((box.root / "t").c_str(), 0755);
    ::chmod((box.root / "t" / "s").c_str(), 0750);
    ::chmod((box.root / "t" / "x.jpg").c_str(), 0444);
    // The first entry is the access time, which UTIME_OMIT leaves alone; the second sets the
    // modification time to a fixed second far in the past, so a fresh copy cannot match it by
    // chance. Setting an explicit time needs ownership, not write permission, so it works after
    // the file was made read-only.
    const struct timespec old[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
    ::utimensat(AT_FDCWD, (box.root / "t" / "x.jpg").c_str(), old, 0);
    ScriptedDialogs dialogs;
    failOnUnexpected(dialogs);
    FileOperationEngine engine(dialogs);
    ASSERT_TRUE(engine.run(op(FO_COPY, box.root / "t", box.root / "u", 0)).done());
    // The structures start zeroed, so if a copied entry is missing and stat fails, its mode stays
    // 0 and the comparison fails instead of reading random memory.
    struct stat dir {}, sub {}, file {};
    ::stat((box.root / "u").c_str(), &dir);
    ::stat((box.root / "u" / "s").c_str(), &sub);
    ::stat((box.root / "u" / "x.jpg").c_str(), &file);
    // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type,
    // which st_mode also carries.
    EXPECT_EQ(dir.st_mode & 07777, 0755u);
    EXPECT_EQ(sub.st_mode & 07777, 0750u);
    EXPECT_EQ(file.st_mode & 07777, 0444u);
    EXPECT_EQ(file.st_mtim.tv_sec, 1'000'000'000);
}

TEST(ShellErrors, NameTheFileTheReasonAndThatTheSourceStays)
{
    Sandbox box;
    makeTree(box.root, {{"a.jpg", "A"}, {"b.jpg", "B"}});
    ScriptedDialogs dialogs;
    failOnUnexpected(dialogs);
    // The only message is the error box. Renaming onto a taken name offers no replacement, unlike
    // a move or a copy, where the same situation leads to a question.
    dialogs.expectMessage(Answer::Ok,
                          QStringLiteral("「a.jpg」の名前を変更できませんでした。\n"
                                         "同じ名前のファイルまたはフォルダが既にあります。別の名前を指定してください。\n"
                                         "ファイルは元の名前のまま残っています。"));
    FileOperationEngine engine(dialogs);
    const FileOperationResult r = engine.run(op(FO_RENAME, box.root / "a.jpg", box.root / "b.jpg", 0));
    // The result carries the plain errno value, so a caller can tell the cause without reading the
    // translated text.
    EXPECT_EQ(r.error, EEXIST);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].request.title, QStringLiteral("名前の変更エラー"));
    dialogs.verifyAllUsed();
}

// ---------------------------------------------------------------------------------------
// Progress of a long copy, and stopping it.

class StoppingProgress final : public OperationProgress {
public:
    // The number of the update call that asks for a stop. With 2, the first call counts to 1 and
    // returns true since 1 < 2, and the second counts to 2 and returns false. With 1, the very
    // first call stops the operation.
    int stopAfter = 1;
    // Stays at -1 unless begin() is called, which keeps "no progress was shown" apart from a total
    // of zero bytes.
    qint64 total = -1;
    int updates = 0;
    bool ended = false;
    QString title;
    void begin(QWidget*, const QString& t, qint64 totalBytes) override
    {
        title = t;
        total = totalBytes;
    }
    bool update(const QString&, qint64) override { return ++updates < stopAfter; }
    void end() override { ended = true; }
};

TEST(ShellProgress, StoppingACopyLeavesNoTargetAndNoPartFile)
{
    Sandbox box;
    // Three full chunks and 17 bytes: large enough that the copy is far from finished at the
    // second update, and not a multiple of the chunk size, so the total must come from the real
    // size of the file.
    const std::string big(3 * FileOperationEngine::chunkSize + 17, 'p');
    makeTree(box.root, {{"big.jpg", big}, {"d/", ""}});
    ScriptedDialogs dialogs;
    failOnUnexpected(dialogs);
    StoppingProgress progress;
    progress.stopAfter = 2;
    FileOperationEngine engine(dialogs, posixFileSystem(), &progress);

    const FileOperationResult r = engine.run(op(FO_COPY, box.root / "big.jpg", box.root / "d", 0));

    EXPECT_EQ(r.outcome, Cancelled);
    EXPECT_EQ(progress.total, qint64(big.size()));
    EXPECT_EQ(progress.title, QStringLiteral("ファイルのコピー"));
    // After update() has returned false it must not be called again. A third call would show that
    // the copy went on past the stop.
    EXPECT_EQ(progress.updates, 2);
    // A stopped copy has to close its progress as well, or a real progress window would stay open.
    EXPECT_TRUE(progress.ended);
    // The comparison covers hidden names too, so a temporary file left in d would make the trees
    // differ, just as a shortened big.jpg would. Stopping was the user's own wish, so no message
    // follows either.
    EXPECT_EQ(tree(box.root), (Tree{{"big.jpg", big}, {"d/", ""}}));
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST(ShellProgress, ACallerWithItsOwnProgressAndReportGetsNeitherBox)
{
    // FOF_SILENT: no progress window; FOF_NOERRORUI: the failure comes back without a box.
    Sandbox box;
    const std::string big(2 * FileOperationEngine::chunkSize, 'q');
    makeTree(box.root, {{"big.jpg", big}, {"d/", ""}});
    ScriptedDialogs dialogs;
    failOnUnexpected(dialogs);
    StoppingProgress progress;
    // High enough that an update would not stop the copy. If the engine did report progress in
    // spite of FOF_SILENT, the copy would still finish and the two checks on total and updates
    // would reveal it.
    progress.stopAfter = 1000;
    FileOperationEngine engine(dialogs, posixFileSystem(), &progress);

    const FileOperationResult copied =
        engine.run(op(FO_COPY, box.root / "big.jpg", box.root / "d", FOF_SILENT | FOF_NOERRORUI));
    EXPECT_TRUE(copied.done());
    EXPECT_EQ(progress.total, -1);
    EXPECT_EQ(progress.updates, 0);
    // Here the source does not exist. The flag suppresses only the box; the outcome, the errno
    // value and the reason still have to reach the caller.
    const FileOperationResult failed =
        engine.run(op(FO_COPY, box.root / "gone.jpg", box.root / "d", FOF_SILENT | FOF_NOERRORUI));
    EXPECT_EQ(failed.outcome, Failed);
    EXPECT_EQ(failed.error, ENOENT);
    EXPECT_FALSE(failed.reason.isEmpty());
    EXPECT_TRUE(dialogs.messages().empty());
}

// ---------------------------------------------------------------------------------------
// A move onto a nearly full file system of its own.

TEST(ShellFullDisk, MoveOntoANearlyFullFileSystemKeepsTheSourceAndTheOldTarget)
{
    // Mounting a file system may not be possible where the tests run, so the macro after this line
    // guards the rest of the test, which depends on the small size.
    Tmpfs small("size=1m,mode=0755");
    REQUIRE_TMPFS(small);
    Sandbox box;
    // The 1 MiB volume could hold the 200 KiB old file and the 600 KiB photo side by side, 800 KiB
    // in all. It is the filler added below that makes the space run out.
    const std::string photo(600 * 1024, 'j');
    const std::string oldTarget(200 * 1024, 'o');
    makeTree(box.root, {{"photo.jpg", photo}});
    writeFile(small.path() / "photo.jpg", oldTarget);
    fillUp(small.path(), 300 * 1024);

    ScriptedDialogs dialogs;
    failOnUnexpected(dialogs);
    // The order of the two answers is the order of events: the user first agrees to the
    // replacement, and only then does the copy meet the full disk.
    dialogs.expectMessage(Answer::Yes);  // replace the old one
    dialogs.expectMessage(Answer::Ok);   // the error
    FileOperationEngine engine(dialogs);
    const FileOperationResult r = engine.run(op(FO_MOVE, box.root / "photo.jpg", small.path(), 0));

    EXPECT_EQ(r.outcome, Failed);
    EXPECT_EQ(r.error, ENOSPC);
    EXPECT_EQ(readFile(box.root / "photo.jpg"), photo);
    // Agreeing to the replacement does not give up the old file early. It has to be intact after
    // the failure, so the engine may not delete or truncate it to make room before the new content
    // is complete.
    EXPECT_EQ(readFile(small.path() / "photo.jpg"), oldTarget);
    // The filler belongs to the test setup, so it is taken out before the comparison. What remains
    // must be the old photo alone.
    Tree left = tree(small.path());
    left.erase("filler.bin");
    EXPECT_EQ(left, (Tree{{"photo.jpg", oldTarget}})) << "no part file stays behind";
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[1].request.text,
              QStringLiteral("「photo.jpg」を移動できませんでした。\nディスクの空き領域が足りません。\n"
                             "移動元のファイルはそのまま残っています。"));
    EXPECT_EQ(dialogs.messages()[1].request.title, QStringLiteral("ファイルの移動エラー"));
}

TEST(ShellFullDisk, MoveAcrossFileSystemsThatFitsRemovesTheSourceOnlyAfterTheCopy)
{
    Tmpfs other("size=4m,mode=0755");
    REQUIRE_TMPFS(other);
    Sandbox box;
    // The photo fits on the 4 MiB volume with room to spare, and the nested folder makes the
    // engine copy and then remove a whole tree. The target has no folder t yet, so no question is
    // expected.
    const std::string photo(1500 * 1024, 'k');
    makeTree(box.root, {{"t/photo.jpg", photo}, {"t/s/x.jpg", "X"}});
    ScriptedDialogs dialogs;
    failOnUnexpected(dialogs);
    FileOperationEngine engine(dialogs);

    EXPECT_TRUE(engine.run(op(FO_MOVE, box.root / "t", other.path(), 0)).done());
    EXPECT_EQ(tree(box.root), Tree{});
    EXPECT_EQ(tree(other.path()),
              (Tree{{"t/", ""}, {"t/photo.jpg", photo}, {"t/s/", ""}, {"t/s/x.jpg", "X"}}));
}

// Folders put together across file systems: the source goes only once the whole of it is
// on the target, so a failure at any step leaves the source complete.
TEST(ShellFullDisk, MergingFoldersAcrossFileSystemsKeepsTheSourceCompleteUntilAllIsCopied)
{
    Tmpfs other("size=1m,mode=0755");
    REQUIRE_TMPFS(other);
    const Tree source{{"t/", ""}, {"t/x.jpg", "X"}, {"t/y.jpg", "new"}, {"t/s/", ""}, {"t/s/z.jpg", "Z"}};
    const Tree target{{"t/", ""}, {"t/old.jpg", "O"}, {"t/y.jpg", "old"}};
    const Tree merged{{"t/", ""}, {"t/old.jpg", "O"}, {"t/x.jpg", "X"}, {"t/y.jpg", "new"}, {"t/s/", ""},
                      {"t/s/z.jpg", "Z"}};
    // The replaced file goes to the trash of the target's volume; the rest of that volume is compared.
    const auto targetTree = [&other] {
        Tree t = tree(other.path());
        std::erase_if(t, [](const auto& entry) { return entry.first.starts_with(".Trash-"); });
        return t;
    };
    FaultyFileSystem fs;
    int total = 0;
    // Round 0 injects no failure and counts the steps; each later round lets one step fail. The
    // limit is unknown until round 0 has run, and as total starts at 0, the k == 0 part states
    // that this round always takes place.
    for (int k = 0; k == 0 || k <= total; ++k) {
        SCOPED_TRACE("failing step " + std::to_string(k));
        Sandbox box;
        // The volume is mounted once for all rounds, while the sandbox is new in each. Whatever
        // the last round left on the volume, its trash folder included, must go before the trees
        // are set up again.
        for (const auto& e : std::filesystem::directory_iterator(other.path()))
            std::filesystem::remove_all(e.path());
        makeTree(box.root, source);
        makeTree(other.path(), target);
        // Unexpected messages are allowed here, unlike in most tests, because an injected failure
        // may bring up an error box and the test cares about the files alone.
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Yes);  // put the two folders together
        FileOperationEngine engine(dialogs, fs);
        fs.reset(k, EIO);
        const FileOperationResult r = engine.run(op(FO_MOVE, box.root / "t", other.path(), 0));
        if (k == 0) {
            // Asserted because the rest of the loop depends on this round: had it stopped early,
            // total would be too small and later steps would go untested.
            ASSERT_TRUE(r.done());
            EXPECT_EQ(targetTree(), merged);
            // The home trash lies on another file system, so the replaced file goes to the trash
            // folder at the top of the target volume, named after the user's number. It must hold
            // the old content.
            EXPECT_EQ(readFile(other.path() / (".Trash-" + std::to_string(::getuid())) / "files" / "y.jpg"), "old");
            EXPECT_EQ(tree(box.root), Tree{});
            total = fs.steps;
            continue;
        }
        // The engine may get over some failing steps and still report success. Such a round says
        // nothing about a broken-off move.
        if (r.done())
            continue;
        // Once everything is on the target the engine may have begun to remove the source, so a
        // source with gaps is acceptable then. As long as anything is missing on the target, the
        // source must be whole.
        if (targetTree() != merged) {
            EXPECT_EQ(tree(box.root), source) << "the source is complete while the target is not";
        }
    }
    // Guards the loop itself. If the steps were not counted, it would end after round 0 and the
    // test would pass without having injected a single failure.
    EXPECT_GT(total, 10);
}

// ---------------------------------------------------------------------------------------
// A failure injected at each step in turn never loses or truncates anything.

struct StepScenario {
    const char* name;
    Tree before;
    int function;
    const char* from;
    const char* to;
    unsigned flags;
    // Handed to the file system fake, so that a move inside one sandbox takes the path of a move
    // between two file systems, without a second mount.
    bool crossDevice;
    Tree after;  // when it succeeds
};

// The dialogs of these runs have no scripted answers, so a scenario must be able to succeed
// without a question. Those that replace a file therefore carry FOF_NOCONFIRMATION.
const StepScenario stepScenarios[] = {
    {"CopyReplacingAFile", {{"a.jpg", "new content"}, {"b.jpg", "old content"}}, FO_COPY, "a.jpg", "b.jpg",
     FOF_NOCONFIRMATION, false, {{"a.jpg", "new content"}, {"b.jpg", "new content"}}},
    {"MoveFileAcrossFileSystems", {{"a.jpg", "AAAA"}, {"d/", ""}}, FO_MOVE, "a.jpg", "d", 0, true,
     {{"d/", ""}, {"d/a.jpg", "AAAA"}}},
    {"MoveReplacingAcrossFileSystems", {{"a.jpg", "AAAA"}, {"d/a.jpg", "old"}}, FO_MOVE, "a.jpg", "d",
     FOF_NOCONFIRMATION, true, {{"d/", ""}, {"d/a.jpg", "AAAA"}}},
    {"MoveFolderAcrossFileSystems", {{"t/x.jpg", "X"}, {"t/s/y.jpg", "Y"}, {"d/", ""}}, FO_MOVE, "t", "d", 0,
     true, {{"d/", ""}, {"d/t/", ""}, {"d/t/x.jpg", "X"}, {"d/t/s/", ""}, {"d/t/s/y.jpg", "Y"}}},
    {"CopyFolder", {{"t/x.jpg", "X"}, {"t/s/y.jpg", "Y"}}, FO_COPY, "t", "u", 0, false,
     {{"t/", ""}, {"t/x.jpg", "X"}, {"t/s/", ""}, {"t/s/y.jpg", "Y"}, {"u/", ""}, {"u/x.jpg", "X"},
      {"u/s/", ""}, {"u/s/y.jpg", "Y"}}},
    {"RenameFile", {{"a.jpg", "A"}}, FO_RENAME, "a.jpg", "b.jpg", 0, false, {{"b.jpg", "A"}}},
};

bool isPartFile(const std::string& rel)
{
    // Only the last part of the path counts. The leading dot alone is not enough: an ordinary
    // hidden file must not be excused as a leftover, so the marker has to be in the name as well.
    const std::string name = FsPath(rel).filename().native();
    return name.size() > 1 && name[0] == '.' && name.find(".kestrov-") != std::string::npos;
}

class ShellSteps : public ::testing::TestWithParam<StepScenario> {};

TEST_P(ShellSteps, AFailureAtAnyStepLosesNothing)
{
    const StepScenario& s = GetParam();
    FaultyFileSystem fs;
    fs.crossDevice = s.crossDevice;
    int total = 0;
    {
        Sandbox box;
        makeTree(box.root, s.before);
        ScriptedDialogs dialogs;
        FileOperationEngine engine(dialogs, fs);
        // Step 0 means that nothing fails. This first run proves that the scenario works at all
        // and yields the number of steps for the loops below.
        fs.reset(0, 0);
        ASSERT_TRUE(engine.run(op(s.function, box.root / s.from, box.root / s.to, s.flags)).done());
        ASSERT_EQ(tree(box.root), s.after);
        total = fs.steps;
    }
    // With too few steps the loops would hardly test anything, so a count this low is treated as a
    // broken setup.
    ASSERT_GT(total, 3);
    // Every step is tried with a general input/output error and with a full disk, in case the
    // engine treats the two differently.
    for (int errorValue : {EIO, ENOSPC}) {
        for (int k = 1; k <= total; ++k) {
            SCOPED_TRACE("failing step " + std::to_string(k) + " of " + std::to_string(total) + ", errno "
                         + std::to_string(errorValue));
            Sandbox box;
            // Each failure starts from a fresh tree, because the run before may have moved or
            // replaced the files.
            makeTree(box.root, s.before);
            ScriptedDialogs dialogs;
            FileOperationEngine engine(dialogs, fs);
            fs.reset(k, errorValue);
            const FileOperationResult r = engine.run(op(s.function, box.root / s.from, box.root / s.to, s.flags));
            const Tree now = tree(box.root);
            // A failing step may be harmless to the operation. If the engine then reports success,
            // the result must be the complete one, with no exceptions.
            if (r.done()) {
                EXPECT_EQ(now, s.after);
                continue;
            }
            EXPECT_EQ(r.outcome, Failed);
            // Asserted first, because back() on an empty list is undefined. A failure without any
            // message would leave the user uninformed.
            ASSERT_FALSE(dialogs.messages().empty());
            EXPECT_EQ(dialogs.messages().back().request.icon, Icon::Exclamation);
            // Every file of before is whole, where it was or where it was going; every file
            // seen is whole, an old one or a new one.
            for (const auto& [rel, content] : s.before) {
                if (rel.back() == '/')
                    continue;
                // (A file the user agreed to replace may already hold the new content.)
                bool whole = now.count(rel)
                    && (now.at(rel) == content || (s.after.count(rel) && now.at(rel) == s.after.at(rel)));
                // Second possibility: the file has already arrived. In MoveFileAcrossFileSystems,
                // "AAAA" may be found at d/a.jpg instead of a.jpg. The file names must agree, so
                // in RenameFile a reported failure is accepted only with a.jpg still in its place,
                // not with b.jpg.
                for (const auto& [arel, acontent] : s.after)
                    whole = whole || (acontent == content && now.count(arel) && now.at(arel) == content
                                      && FsPath(arel).filename() == FsPath(rel).filename());
                EXPECT_TRUE(whole) << rel << " was lost or truncated";
            }
            const FileSystem::Step failed = fs.failedStep();
            for (const auto& [rel, content] : now) {
                if (rel.back() == '/')
                    continue;
                if (isPartFile(rel)) {
                    // Tidying up needs these steps itself: looking at an entry, listing a folder
                    // and removing. If one of them was the failing step, a leftover can be
                    // excused; after a failed write, for example, the engine was able to clean up
                    // and must have done so.
                    EXPECT_TRUE(failed == FileSystem::Step::RemoveFile || failed == FileSystem::Step::RemoveDir
                                || failed == FileSystem::Step::Status || failed == FileSystem::Step::List)
                        << "a part file stays although cleaning up did not fail: " << rel;
                    continue;
                }
                // The loop above asks whether anything was lost; this one asks whether anything
                // wrong has appeared. In MoveReplacingAcrossFileSystems, d/a.jpg may hold "old" or
                // "AAAA", and a shortened "AA" would match neither tree.
                const bool known = (s.before.count(rel) && s.before.at(rel) == content)
                    || (s.after.count(rel) && s.after.at(rel) == content);
                EXPECT_TRUE(known) << rel << " holds \"" << content << "\"";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ShellSteps, ::testing::ValuesIn(stepScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShellSteps, ATrashFailingAtAnyStepLeavesTheFileOrARestorableEntry)
{
    FaultyFileSystem fs;
    int total = 0;
    {
        Sandbox box;
        makeTree(box.root, {{"a.jpg", "A"}});
        ScriptedDialogs dialogs;
        FileOperationEngine engine(dialogs, fs);
        // The dry run again supplies the number of steps for the loop. The confirmation is
        // switched off so that no answers have to be scripted.
        fs.reset(0, 0);
        ASSERT_TRUE(engine.run(op(FO_DELETE, box.root / "a.jpg", {}, FOF_ALLOWUNDO | FOF_NOCONFIRMATION)).done());
        total = fs.steps;
    }
    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE("failing step " + std::to_string(k));
        Sandbox box;
        makeTree(box.root, {{"a.jpg", "A"}});
        ScriptedDialogs dialogs;
        FileOperationEngine engine(dialogs, fs);
        fs.reset(k, ENOSPC);
        const FileOperationResult r =
            engine.run(op(FO_DELETE, box.root / "a.jpg", {}, FOF_ALLOWUNDO | FOF_NOCONFIRMATION));
        const std::vector<std::string> inTrash = box.trashed();
        // Only two end states are allowed. Either the file is still in its place, the deletion is
        // reported as failed and the trash is empty, or the file is in the trash together with a
        // readable info file.
        if (platformtest::exists(box.root / "a.jpg")) {
            EXPECT_EQ(readFile(box.root / "a.jpg"), "A");
            EXPECT_EQ(r.outcome, Failed);
            EXPECT_TRUE(inTrash.empty());
            std::error_code ec;
            // Looks for an info file without its file. The trash would then list an entry that
            // cannot be restored. If the info folder was never made, the error_code overload lets
            // the loop run zero times.
            for (const auto& e : std::filesystem::directory_iterator(box.trash / "info", ec))
                ADD_FAILURE() << "info file left for a file not in the trash: " << e.path();
        } else {
            // The file has left its place, so it must be in the trash whatever the operation
            // reported; otherwise it would be lost. The reported outcome is left unchecked here,
            // since a step may fail after the file has already arrived.
            ASSERT_EQ(inTrash, std::vector<std::string>{"a.jpg"});
            EXPECT_EQ(readFile(box.trash / "files" / "a.jpg"), "A");
            const auto info = readTrashInfo(box.trash / "info" / "a.jpg.trashinfo");
            ASSERT_TRUE(info.has_value()) << "the entry cannot be restored";
            EXPECT_EQ(info->path, box.root / "a.jpg");
        }
    }
}

// ---------------------------------------------------------------------------------------
// Names that are not UTF-8 keep their bytes.

TEST(ShellNames, AShiftJisNameSurvivesCopyMoveRenameAndTrash)
{
    Sandbox box;
    const FsPath dir = box.root / "d";
    std::filesystem::create_directory(dir);
    // The name is joined as raw bytes to a native path. Passing it through a QString could replace
    // the bytes that are not valid UTF-8, and the file would no longer be found.
    writeFile(box.root / sjisName, "SJIS");
    ScriptedDialogs dialogs;
    failOnUnexpected(dialogs);
    FileOperationEngine engine(dialogs);

    // The steps build on one another: the copy in d is renamed there and then moved back beside
    // the original. At the end the root holds both names and d is empty, so a single tree
    // comparison covers all three operations.
    ASSERT_TRUE(engine.run(op(FO_COPY, box.root / sjisName, dir, 0)).done());
    EXPECT_EQ(readFile(dir / sjisName), "SJIS");
    ASSERT_TRUE(engine.run(op(FO_RENAME, dir / sjisName, dir / sjisName2, 0)).done());
    EXPECT_EQ(readFile(dir / sjisName2), "SJIS");
    ASSERT_TRUE(engine.run(op(FO_MOVE, dir / sjisName2, box.root, 0)).done());
    EXPECT_EQ(readFile(box.root / sjisName2), "SJIS");
    EXPECT_EQ(tree(box.root), (Tree{{sjisName, "SJIS"}, {sjisName2, "SJIS"}, {"d/", ""}}));

    const FileOperationResult trashed =
        engine.run(op(FO_DELETE, box.root / sjisName, {}, FOF_ALLOWUNDO | FOF_NOCONFIRMATION));
    ASSERT_TRUE(trashed.done());
    EXPECT_EQ(box.trashed(), std::vector<std::string>{sjisName});
    EXPECT_EQ(readFile(box.trash / "files" / sjisName), "SJIS");
    const auto info = readTrashInfo(box.trash / "info" / (sjisName + ".trashinfo"));
    ASSERT_TRUE(info.has_value());
    // The paths are compared byte by byte, because two different broken names could look alike
    // once they are converted to text.
    EXPECT_EQ(bytes(info->path.native()), bytes((box.root / sjisName).native()));
    // A missing info file becomes an empty string here, so the search below fails as an ordinary
    // expectation instead of reading an empty optional.
    const std::string raw = readFile(box.trash / "info" / (sjisName + ".trashinfo")).value_or("");
    // The info file has to percent-escape the original bytes one by one. Had the name been
    // converted to UTF-8 first, other byte values would stand here and the path could not be
    // restored.
    EXPECT_NE(raw.find("%93%FA%96%7B.jpg"), std::string::npos) << raw;
}

TEST(ShellNames, AShiftJisNameSurvivesAMoveAcrossFileSystems)
{
    Tmpfs other("size=1m,mode=0755");
    REQUIRE_TMPFS(other);
    Sandbox box;
    writeFile(box.root / sjisName, "SJIS");
    ScriptedDialogs dialogs;
    failOnUnexpected(dialogs);
    FileOperationEngine engine(dialogs);
    // Across file systems the name is created anew on the target instead of being carried over by
    // a rename, so it takes a different way through the engine than in the test above.
    ASSERT_TRUE(engine.run(op(FO_MOVE, box.root / sjisName, other.path(), 0)).done());
    EXPECT_EQ(tree(other.path()), (Tree{{sjisName, "SJIS"}}));
    EXPECT_EQ(tree(box.root), Tree{});
}

// On a volume that ignores letter case, a name that differs only in case is the same name:
// it is never replaced without a question, and a case-only rename still works.
TEST(ShellCaseInsensitiveVolume, NeverReplacesANameThatDiffersOnlyInCase)
{
    FatVolume stick;
    REQUIRE_FAT(stick);
    const FsPath v = stick.path();
    // B.JPG in d1 and b.jpg in d2 are one name on this volume although the bytes differ. A
    // comparison of bytes alone would miss the collision, so the contents "new" and "old" show
    // which file survived.
    makeTree(v, {{"a.jpg", "A"}, {"x.jpg", "X"}, {"d1/B.JPG", "new"}, {"d2/b.jpg", "old"}});
    Sandbox box;  // the home trash is elsewhere: the volume's own trash is used
    ScriptedDialogs dialogs;
    failOnUnexpected(dialogs);
    FileOperationEngine engine(dialogs);

    // On this volume A.JPG already seems to exist, as it is a.jpg itself. The engine must see that
    // source and target are the same file and neither ask nor refuse.
    EXPECT_TRUE(engine.run(op(FO_RENAME, v / "a.jpg", v / "A.JPG", 0)).done());
    dialogs.expectMessage(Answer::No);  // "replace b.jpg?" – no
    EXPECT_EQ(engine.run(op(FO_MOVE, v / "d1" / "B.JPG", v / "d2", 0)).outcome, Cancelled);
    dialogs.expectMessage(Answer::Ok);  // the error: the name is taken
    EXPECT_EQ(engine.run(op(FO_RENAME, v / "x.jpg", v / "d2" / "B.JPG", 0)).outcome, Failed);
    dialogs.verifyAllUsed();
    // The contents show that neither attempt touched b.jpg, and the first key shows that the new
    // spelling A.JPG was really stored.
    EXPECT_EQ(tree(v), (Tree{{"A.JPG", "A"}, {"x.jpg", "X"}, {"d1/", ""}, {"d1/B.JPG", "new"}, {"d2/", ""},
                             {"d2/b.jpg", "old"}}));

    const FileOperationResult trashed =
        engine.run(op(FO_DELETE, v / "x.jpg", {}, FOF_ALLOWUNDO | FOF_NOCONFIRMATION));
    ASSERT_TRUE(trashed.done()) << trashed.reason.toStdString();
    // The target of a deletion is the file's place in the trash, <trash>/files/x.jpg. Two steps up
    // is the trash folder itself, which must lie on the volume.
    EXPECT_EQ(trashed.target.parent_path().parent_path(), v / (".Trash-" + std::to_string(::getuid())));
}

// A volume's rule for letter case, from the probe file or, where none can be made (a read-only
// medium), from one of the folder's own names.
TEST(CaseRule, TheProbeOrTheFolderOwnNamesTell)
{
    // Returns true or false where the rule could be found out and an empty optional where it could
    // not. Each call gets its own file system object, so that the step count starts afresh.
    const auto rule = [](const FsPath& folder, bool writable) {
        FaultyFileSystem fs;
        if (!writable)
            fs.reset(2, EROFS);   // the probe file cannot be made
        return platform::namesIgnoreCase(fs, folder);
    };
    TempDir work;
    const FsPath root = sandboxPath(work);
    makeTree(root, {{"named/Photo.jpg", "P"}, {"unnamed/123", "1"}});
    // Set to true in advance so that a probe which reports success without writing its answer
    // cannot pass for a case-sensitive volume. On a volume that does ignore case, the expectations
    // of false below would not hold, so the test is skipped.
    bool ignores = true;
    ASSERT_EQ(platform::probeCaseInsensitive(platform::posixFileSystem(), root, ignores), 0);
    if (ignores)
        GTEST_SKIP() << "the temporary folder's volume ignores letter case";
    EXPECT_EQ(rule(root / "named", true), false);
    EXPECT_EQ(rule(root / "named", false), false);
    // The name "123" has no letters, so it cannot be spelled in another case and tells nothing.
    // Without a probe file the rule stays unknown, and the caller has to deal with that instead of
    // receiving a guess.
    EXPECT_EQ(rule(root / "unnamed", false), std::nullopt);
    // Finding out the rule must leave no trace: the probe file has to be gone again, in the
    // folders and in the root.
    EXPECT_EQ(tree(root), (Tree{{"named/", ""}, {"named/Photo.jpg", "P"}, {"unnamed/", ""}, {"unnamed/123", "1"}}));

    FatVolume stick;
    REQUIRE_FAT(stick);
    makeTree(stick.path(), {{"Photo.jpg", "P"}});
    EXPECT_EQ(rule(stick.path(), true), true);
    EXPECT_EQ(rule(stick.path(), false), true);
}

TEST(ShellDelete, RemovesTheWholeTreeWithoutAskingAndNeverFollowsLinks)
{
    Sandbox box;
    makeTree(box.root, {{"menu/a.jpg", "A"}, {"menu/s/b.jpg", "B"}, {"menu/s/t/", ""}, {"outside/keep.jpg", "K"}});
    writeFile(box.root / "menu" / "s" / sjisName, "SJIS");
    // The link lies inside the folder to be deleted and points outside it. If the engine went
    // through the link, keep.jpg would be deleted; it has to remove the link itself and leave its
    // target alone.
    std::filesystem::create_directory_symlink(box.root / "outside", box.root / "menu" / "link");

    ScriptedDialogs dialogs;
    failOnUnexpected(dialogs);
    FileOperationEngine engine(dialogs);
    platform::fake::ScriptedShell shell;
    // Lets the scripted shell carry out its operations with the real engine on the real files,
    // besides recording them for the checks at the end.
    shell.attachEngine(&engine);

    shell.shellDelete(nullptr, box.root / "menu", 0);

    EXPECT_EQ(tree(box.root), (Tree{{"outside/", ""}, {"outside/keep.jpg", "K"}}));
    EXPECT_TRUE(box.trashed().empty());
    EXPECT_TRUE(dialogs.messages().empty());
    ASSERT_EQ(shell.operations().size(), 1u);
    EXPECT_EQ(shell.operations()[0].function, FO_DELETE);
    // This one flag explains the checks above: FOF_NOCONFIRMATION means that no question is asked,
    // and the absence of FOF_ALLOWUNDO means that nothing goes to the trash.
    EXPECT_EQ(shell.operations()[0].flags, FOF_NOCONFIRMATION);
}

} // namespace

namespace {

// A move off a read-only medium copies nothing: the files stay where they are, once, and the
// user hears that the source cannot be removed.
TEST(ShellReadOnlySource, AMoveOffAReadOnlyMediumLeavesOneCopyAndSaysWhy)
{
    Tmpfs medium("size=1m,mode=0755");
    REQUIRE_TMPFS(medium);
    makeTree(medium.path(), {{"photo.jpg", "P"}, {"album/a.jpg", "A"}, {"album/s/b.jpg", "B"}});
    // The volume is filled first and made read-only afterwards, since the files could not be
    // created the other way round. The remount changes the mounted volume in place and keeps its
    // contents.
    ASSERT_EQ(::mount("tmpfs", medium.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    const Tree before = tree(medium.path());
    Sandbox box;
    // One sandbox serves both rounds because each must leave it empty. The file and the folder
    // lead to the same message, so for the folder too the obstacle must be noticed before anything
    // is copied.
    for (const char* name : {"photo.jpg", "album"}) {
        SCOPED_TRACE(name);
        ScriptedDialogs dialogs;
        failOnUnexpected(dialogs);
        dialogs.expectMessage(Answer::Ok,
                              QStringLiteral("「%1」を移動できませんでした。\n"
                                             "移動元から削除できないため、移動できません。ディスクが書き込み禁止になっています。\n"
                                             "移動元のファイルはそのまま残っています。")
                                  .arg(QString::fromLatin1(name)));
        FileOperationEngine engine(dialogs);
        const FileOperationResult r = engine.run(op(FO_MOVE, medium.path() / name, box.root, 0));
        EXPECT_EQ(r.outcome, OperationOutcome::Failed);
        EXPECT_EQ(r.error, EROFS);
        EXPECT_EQ(tree(box.root), Tree{});
        EXPECT_EQ(tree(medium.path()), before);
        dialogs.verifyAllUsed();
    }
}

// The step numbers at which the engine removes files, in a dry run of the operation.
std::vector<int> removeSteps(const FaultyFileSystem& fs)
{
    std::vector<int> at;
    // Steps are counted from 1, as 0 stands for no failure, while the record starts at index 0. A
    // removal at taken[4] is therefore step 5, the number that reset() expects.
    for (std::size_t i = 0; i < fs.taken.size(); ++i)
        if (fs.taken[i] == FileSystem::Step::RemoveFile)
            at.push_back(int(i) + 1);
    return at;
}

// When the source of a moved file cannot be removed after all, the verified copy is taken back:
// one file remains, at the source, and the message says so.
TEST(ShellReadOnlySource, AFileWhoseSourceCannotGoKeepsOnlyTheSource)
{
    FaultyFileSystem fs;
    fs.crossDevice = true;
    const Tree before{{"a.jpg", "AAAA"}, {"d/", ""}};
    {
        Sandbox box;
        makeTree(box.root, before);
        ScriptedDialogs dialogs;
        FileOperationEngine engine(dialogs, fs);
        fs.reset(0, 0);
        ASSERT_TRUE(engine.run(op(FO_MOVE, box.root / "a.jpg", box.root / "d", 0)).done());
    }
    const std::vector<int> removals = removeSteps(fs);
    // A successful move of one file removes exactly one file, the source, so this step number is
    // certain to mean the source. A second removal would make it unclear which one to let fail.
    ASSERT_EQ(removals.size(), 1u);
    Sandbox box;
    makeTree(box.root, before);
    ScriptedDialogs dialogs;
    failOnUnexpected(dialogs);
    dialogs.expectMessage(Answer::Ok, QStringLiteral("「a.jpg」を移動できませんでした。\n"
                                                     "移動元から削除できないため、移動できません。ディスクが書き込み禁止になっています。\n"
                                                     "移動先に作ったコピーは取り除きました。ファイルは移動元にだけ残っています。"));
    FileOperationEngine engine(dialogs, fs);
    // Only this one step fails. Taking back the copy is a further removal, which comes later and
    // succeeds, and the tree comparison below confirms it.
    fs.reset(removals[0], EROFS);
    const FileOperationResult r = engine.run(op(FO_MOVE, box.root / "a.jpg", box.root / "d", 0));
    EXPECT_EQ(r.outcome, OperationOutcome::Failed);
    EXPECT_EQ(tree(box.root), before);
    dialogs.verifyAllUsed();
}

// A folder whose source goes only in part keeps its complete copy, and the message tells what
// is where instead of saying that the source files are still there.
TEST(ShellReadOnlySource, AFolderRemovedInPartSaysWhatIsWhere)
{
    FaultyFileSystem fs;
    fs.crossDevice = true;
    const Tree before{{"t/a.jpg", "A"}, {"t/b.jpg", "B"}, {"t/s/c.jpg", "C"}, {"d/", ""}};
    const Tree copied{{"d/", ""}, {"d/t/", ""}, {"d/t/a.jpg", "A"}, {"d/t/b.jpg", "B"}, {"d/t/s/", ""},
                      {"d/t/s/c.jpg", "C"}};
    {
        Sandbox box;
        makeTree(box.root, before);
        ScriptedDialogs dialogs;
        FileOperationEngine engine(dialogs, fs);
        fs.reset(0, 0);
        ASSERT_TRUE(engine.run(op(FO_MOVE, box.root / "t", box.root / "d", 0)).done());
    }
    const std::vector<int> removals = removeSteps(fs);
    // One removal for each of the three source files. The test relies on this count to let the
    // failure fall in the middle, with one file already gone.
    ASSERT_EQ(removals.size(), 3u);
    Sandbox box;
    makeTree(box.root, before);
    ScriptedDialogs dialogs;
    failOnUnexpected(dialogs);
    dialogs.expectMessage(Answer::Ok);
    FileOperationEngine engine(dialogs, fs);
    fs.reset(removals[1], EACCES);  // the first file goes, the second cannot
    const FileOperationResult r = engine.run(op(FO_MOVE, box.root / "t", box.root / "d", 0));
    EXPECT_EQ(r.outcome, OperationOutcome::Failed);
    // The copy is not const because operator[] is used on it below. That can add only keys from
    // the copied tree, which all begin with "d/", so the later search for entries under "t/" is
    // not affected.
    Tree now = tree(box.root);
    for (const auto& [rel, content] : copied)
        EXPECT_EQ(now[rel], content) << rel;
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const QString text = dialogs.messages()[0].request.text;
    EXPECT_FALSE(text.contains(QStringLiteral("移動元のファイルはそのまま残っています"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("すべての項目は移動先「") + displayPath(box.root / "d" / "t")
                              + QStringLiteral("」にコピーされています。")))
        << text.toStdString();
    // Exactly the entries still at the source are named.
    QStringList named;
    // The prefix is tested at position 0 only, so "t/b.jpg" counts as still at the source while
    // "d/t/b.jpg" does not. Folders are left out, since only the files are looked for in the
    // message.
    for (const auto& [rel, content] : now)
        if (rel.rfind("t/", 0) == 0 && rel.back() != '/')
            named << QString::fromStdString(rel);
    ASSERT_FALSE(named.isEmpty());
    // At least one of the three files must really have gone, or the case would not be a partial
    // removal. Which ones remain is taken from the disk, because the order of removal is not
    // fixed.
    EXPECT_LT(named.size(), 3);
    for (const QString& entry : named)
        EXPECT_TRUE(text.contains(QStringLiteral("「") + entry + QStringLiteral("」"))) << entry.toStdString();
    // The opposite direction: a.jpg may be named only if it is still at the source. Naming a file
    // that has already gone would send the user looking for it in vain.
    EXPECT_FALSE(text.contains(QStringLiteral("「t/a.jpg」")) && !named.contains(QStringLiteral("t/a.jpg")));
}

} // namespace
