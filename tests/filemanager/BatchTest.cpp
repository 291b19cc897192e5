// Batch copy, move and delete of the selection on real folders: the refusals, both deletes,
// the access-error rule, a failure injected for one file, a destination that fills up, and
// names that are not UTF-8.

#include "FileManagerFixture.h"

#include "platform/PathText.h"
#include "platform/ShellTexts.h"
#include "platform/Trash.h"
#include "resources/FrameBox.h"

#include <QCheckBox>
#include <QSemaphore>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <random>
#include <sys/stat.h>

using platform::Answer;
using platform::FsPath;
bool there(const FsPath& path) { return platformtest::exists(path); }
using platformtest::readFile;

namespace {

// The generator is seeded, so a given size and seed yield the same bytes on each run, and a
// failure can be repeated. Files made with different seeds differ in content, so a mix-up between
// two of them shows in a comparison.
std::string randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 gen(seed);
    std::string s(size, '\0');
    for (char& c : s)
        c = char(gen() & 0xff);
    return s;
}

// Uses lstat, so a symbolic link is described itself and not its target. The mask 07777 drops the
// file type and keeps the permission, set-id and sticky bits, which lets a test compare with a
// plain value such as 0444.
mode_t modeOf(const FsPath& path)
{
    // Zeroed first because the result of lstat is not checked: for a path that cannot be read the
    // method returns mode 0.
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Shared helpers for the batch tests. A test writes pictures, opens the panel with enter(),
// selects by clicking slots, queues the answers the panel will ask for, and only then clicks a
// button. Results are read from the disk as well as from the panel, so a display that disagrees
// with the folder is noticed.
class Batch : public FileManagerTest {
protected:
    FsPath albumPath() const { return platform::toFsPath(album); }
    // Makes a folder directly under the test's root and returns its path. mkpath also succeeds
    // when the folder exists already, so a repeated name yields the same folder.
    QString folder(const QString& name)
    {
        const QString path = root.path() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }
    std::string bytesOf(const QString& name) { return readFile(albumPath() / name.toStdString()).value_or("<none>"); }
    // Selects the files by clicking their slots on the page shown.
    void select(std::initializer_list<int> cells)
    {
        // Clicks in the order given, and each click toggles: a slot selected before the call is
        // unselected by it. The selection keeps the click order.
        for (int slot : cells)
            clickSlot(slot);
    }
    // Returns the request of the newest message box. When none was shown it records a test failure
    // and hands out an empty request, so the caller's further checks fail normally instead of
    // reading the back of an empty list.
    const platform::MessageRequest& lastMessage()
    {
        static const platform::MessageRequest none;
        EXPECT_FALSE(dialogs.messages().empty());
        return dialogs.messages().empty() ? none : dialogs.messages().back().request;
    }
};

// No answer is queued here: with an empty selection neither a folder dialog nor a question may
// appear, and the panel must not be left disabled.
TEST_F(Batch, WithNothingSelectedTheButtonsDoNothing)
{
    writePictures(3);
    FileManagerPanel& p = enter();
    click(p.copyButton);
    click(p.moveButton);
    click(p.deleteButton);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(shell.folderPicks().empty());
    EXPECT_TRUE(app->mainWindow().fileManagerFrame->isEnabled());
}

// One row of the same-name table: which button is pressed, what lies in the destination, and the
// full message expected.
struct RefusalCase {
    const char* name;
    bool move;
    const char* clash;  // a file put into the destination; empty: the destination is the album
    const char* text;
};

class NameClash : public Batch, public ::testing::WithParamInterface<RefusalCase> {};

// One clash anywhere in the selection refuses the whole batch. In the copy row the clash is
// p01.jpg, the second selected file, so p00.jpg would already have been copied if names were
// tested file by file during the work.
TEST_P(NameClash, RefusesBeforeAnythingIsCopied)
{
    const RefusalCase& c = GetParam();
    writePictures(3);
    QString dest = album;
    // With an empty clash the destination stays the album, where each selected file meets its own
    // name.
    if (*c.clash) {
        dest = folder(QStringLiteral("dest"));
        writeText(dest + QLatin1Char('/') + QString::fromLatin1(c.clash), "there");
        // A file whose name is not selected, so the destination holds more than the clash alone.
        // It must survive like the rest.
        writeText(dest + QStringLiteral("/other.jpg"), "other");
    }
    // Taken after the destination is filled and before the panel opens. Comparing the whole tree
    // under the root afterwards catches stray files in either folder, not just changes to the
    // selected ones.
    const auto before = platformtest::tree(platform::toFsPath(root.path()));
    FileManagerPanel& p = enter();
    select({0, 1});
    // Both answers are queued before the click, because the dialogs are opened and answered while
    // click() runs. The folder is asked for first, as the clash can be judged only once the
    // destination is known.
    shell.expectFolderPick(dest);
    dialogs.expectMessage(Answer::Ok);
    click(c.move ? p.moveButton : p.copyButton);

    ASSERT_EQ(shell.folderPicks().size(), 1u);
    EXPECT_EQ(shell.folderPicks()[0].title,
              c.move ? QStringLiteral("選択された　2個のファイルを移動します。 移動先のフォルダを選択してください。")
                     : QStringLiteral("選択された　2個のファイルを保存します。 保存先のフォルダを選択してください。"));
    EXPECT_EQ(shell.folderPicks()[0].initialFolder, QStringLiteral("0"));
    EXPECT_EQ(shell.folderPicks()[0].flags, 1);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(lastMessage().text, QString::fromUtf8(c.text));
    EXPECT_EQ(lastMessage().title, QStringLiteral("同名ファイルが存在します"));
    EXPECT_EQ(lastMessage().icon, platform::Icon::None);
    EXPECT_EQ(lastMessage().buttons, platform::Buttons::Ok);
    EXPECT_EQ(platformtest::tree(platform::toFsPath(root.path())), before);
    // A refused batch keeps the selection, so the user can rename a file or choose another folder
    // without selecting again.
    EXPECT_EQ(selection(), (QStringList{"p00.jpg", "p01.jpg"}));
    EXPECT_TRUE(app->mainWindow().fileManagerFrame->isEnabled());
    // The wait cursor must not remain after the early return either.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The lambda names each test after its row. Google Test requires these names to be unique within
// the table and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, NameClash,
    ::testing::Values(
        RefusalCase{"CopyOntoTheSameName", false, "p01.jpg",
                    "保存先フォルダに同名のファイルが存在します。どちらかのファイル名を変更後、実行してください。"},
        RefusalCase{"MoveOntoTheSameName", true, "p00.jpg",
                    "移動先フォルダに同名のファイルが存在します。どちらかのファイル名を変更後、実行してください。\n"
                    "ファイル名の変更には「連番リネーム」をご使用されると便利です。"},
        RefusalCase{"CopyIntoTheFolderItself", false, "",
                    "保存先フォルダに同名のファイルが存在します。どちらかのファイル名を変更後、実行してください。"}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy followed by a move in one session: the second selection starts from an empty one, so a
// name left over from the copy would show up in the move.
TEST_F(Batch, CopyAndMoveTakeTheSelectionAndEmptyIt)
{
    writePictures(5);
    const QString copies = folder(QStringLiteral("copies"));
    const QString moved = folder(QStringLiteral("moved"));
    // Read before the batches and compared three times: with the copy, with the source after
    // copying, and with the moved file.
    const std::string p1 = bytesOf(QStringLiteral("p01.jpg"));
    FileManagerPanel& p = enter();

    // Clicked against the list order, so the batch cannot depend on the names being selected from
    // top to bottom.
    select({3, 1});
    // The picked folder ends in a slash, unlike the one used for the move below; both forms have
    // to give the same targets.
    shell.expectFolderPick(copies + QLatin1Char('/'));
    click(p.copyButton);
    EXPECT_EQ(readFile(platform::toFsPath(copies) / "p01.jpg"), p1);
    EXPECT_TRUE(there(platform::toFsPath(copies) / "p03.jpg"));
    EXPECT_EQ(bytesOf(QStringLiteral("p01.jpg")), p1);
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_TRUE(markedSlots().isEmpty());
    EXPECT_EQ(p.selectedCountLabel->text(), QStringLiteral("選択済　0枚"));

    // A read-only file moves; the page is drawn again without it. Within one file system a
    // move is a rename: the file keeps its inode.
    ASSERT_EQ(::chmod((albumPath() / "p01.jpg").c_str(), 0444), 0);
    // The inode is recorded before the move. A copy followed by a delete would give the target
    // another inode, so the comparison below tells the two ways apart.
    struct stat before {}, after {};
    ASSERT_EQ(::lstat((albumPath() / "p04.jpg").c_str(), &before), 0);
    select({1, 4});
    shell.expectFolderPick(moved);
    click(p.moveButton);
    EXPECT_EQ(readFile(platform::toFsPath(moved) / "p01.jpg"), p1);
    ASSERT_EQ(::lstat((platform::toFsPath(moved) / "p04.jpg").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(there(albumPath() / "p01.jpg"));
    EXPECT_FALSE(there(albumPath() / "p04.jpg"));
    // Of five files p01 and p04 are gone, which leaves p00, p02 and p03: three on one page, with
    // p02 moved up into slot 1.
    EXPECT_EQ(p.pageInfoLabel->text(), QStringLiteral("3枚　Page　1 / 1"));
    EXPECT_EQ(state().pageFileNames[1], QStringLiteral("p02.jpg"));
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(app->mainWindow().fileManagerFrame->isEnabled());
    EXPECT_TRUE(app->mainWindow().pageArea->isEnabled());
}

// One question with three answers, taken in turn on the same six files: Cancel, then No for p00,
// p02 and p04, then Yes for p01, p03 and p05. Each stage relies on the state left by the one
// before.
TEST_F(Batch, DeletesPermanentlyOrIntoTheTrash)
{
    writePictures(6);
    const std::string p2 = bytesOf(QStringLiteral("p02.jpg"));
    FileManagerPanel& p = enter();

    // Cancel, the default, changes nothing.
    select({0, 2, 4});
    dialogs.expectMessage(Answer::Cancel);
    click(p.deleteButton);
    const platform::MessageRequest& q = lastMessage();
    EXPECT_EQ(q.text, QStringLiteral("選択された　3個のファイルを完全に削除（ゴミ箱には保存されません）します。\n \n"
                                     "「はい」：完全に削除　「いいえ」：ゴミ箱行き　「キャンセル」：実行せずに中止"));
    EXPECT_EQ(q.title, QStringLiteral("要注意：ファイルの完全削除"));
    EXPECT_EQ(q.buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(q.defaultButton, 2);
    EXPECT_EQ(q.icon, platform::Icon::None);
    EXPECT_EQ(selection().size(), 3);
    EXPECT_TRUE(there(albumPath() / "p00.jpg"));

    // No: into the trash, each with a valid entry from which it can be put back.
    dialogs.expectMessage(Answer::No);
    // Nothing is selected again here: Cancel left the three files selected, and this click works
    // on that selection.
    click(p.deleteButton);
    // The trash lies under the test's own data folder. It follows the freedesktop layout: the file
    // itself in "files", and in "info" an entry of the same name plus ".trashinfo" that records
    // the original path.
    const FsPath trash = platform::toFsPath(dataHome.path()) / "Trash";
    for (const char* name : {"p00.jpg", "p02.jpg", "p04.jpg"}) {
        EXPECT_FALSE(there(albumPath() / name)) << name;
        const auto info = platform::readTrashInfo(trash / "info" / (std::string(name) + ".trashinfo"));
        ASSERT_TRUE(info) << name;
        EXPECT_EQ(info->path, albumPath() / name);
        EXPECT_TRUE(there(trash / "files" / name));
    }
    // Puts p02.jpg back by a plain rename, outside the panel. Its bytes must be unchanged, and the
    // panel is not told, which the page count checked next depends on.
    ASSERT_EQ(::rename((trash / "files" / "p02.jpg").c_str(), (albumPath() / "p02.jpg").c_str()), 0);
    EXPECT_EQ(bytesOf(QStringLiteral("p02.jpg")), p2);
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_EQ(p.pageInfoLabel->text(), QStringLiteral("3枚　Page　1 / 1"));

    // Yes: gone for good, nothing in the trash. The page still shows the three that were
    // left; the one put back shows after the redraw.
    click(p.selectPageButton);
    dialogs.expectMessage(Answer::Yes);
    click(p.deleteButton);
    for (const char* name : {"p01.jpg", "p03.jpg", "p05.jpg"}) {
        EXPECT_FALSE(there(albumPath() / name)) << name;
        EXPECT_FALSE(there(trash / "files" / name)) << name;
    }
    // p01, p03 and p05 were deleted, and the redraw reads the folder afresh, so the one file
    // counted is p02.jpg, put back earlier.
    EXPECT_EQ(p.pageInfoLabel->text(), QStringLiteral("1枚　Page　1 / 1"));
    EXPECT_EQ(p.selectedCountLabel->text(), QStringLiteral("選択済　0枚"));
}

// One file of the folder cannot be handled at one step of its operation.
class OneFileFails final : public platform::FileSystem {
public:
    Step step = Step::OpenRead;
    std::string name = "p05.jpg";
    int error = EIO;

protected:
    // Called with the step and the path before the operation. A nonzero errno makes that step fail
    // without being carried out, and 0 lets it go ahead. Both step and file name must match, so
    // the other nine files and the other steps of the same file run for real.
    int before(Step s, const FsPath& path) override
    {
        return s == step && path.filename() == name ? error : 0;
    }
};

// One row of the failure table. The answer is used only by the delete rows (button 25), where it
// chooses between permanent deletion and the trash; copy and move queue a folder instead.
struct FailureCase {
    const char* name;
    int button;  // 23, 24 or 25
    Answer answer;
    platform::FileSystem::Step step;
    const char* verb;
};

class OneFailureOfTen : public Batch, public ::testing::WithParamInterface<FailureCase> {};

// The failing file is the sixth of ten, so files both before and after it have to be handled: a
// batch that stops at the first failure would leave p06 to p09 undone.
TEST_P(OneFailureOfTen, NineAreDoneAndTheOneStaysSelected)
{
    const FailureCase& c = GetParam();
    writePictures(10);
    const std::string p5 = bytesOf(QStringLiteral("p05.jpg"));
    const QString dest = folder(QStringLiteral("dest"));
    // The panel gets only a pointer to this object, so it has to live until the batch has ended.
    OneFileFails fs;
    fs.step = c.step;
    FileManagerPanel& p = enter();
    p.setFileSystem(&fs);
    click(p.selectPageButton);
    ASSERT_EQ(selection().size(), 10);
    // The first dialog depends on the button: the delete question, or the folder choice for copy
    // and move. The Ok queued after it answers the summary at the end.
    if (c.button == 25)
        dialogs.expectMessage(c.answer);
    else
        shell.expectFolderPick(dest);
    dialogs.expectMessage(Answer::Ok);
    click(c.button == 23 ? p.copyButton : c.button == 24 ? p.moveButton : p.deleteButton);

    // The failure is told once, at the end, with the file and the reason.
    const platform::MessageRequest& m = lastMessage();
    EXPECT_EQ(m.title, QStringLiteral("処理できなかったファイルがあります"));
    EXPECT_EQ(m.icon, platform::Icon::Exclamation);
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("10個のうち　1個のファイルを") + QString::fromUtf8(c.verb)))
        << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("p05.jpg：") + platform::shelltexts::reasonOf(EIO))) << m.text.toStdString();
    EXPECT_EQ(selection(), QStringList{QStringLiteral("p05.jpg")});
    EXPECT_EQ(p.selectedCountLabel->text(), QStringLiteral("選択済　1枚"));
    EXPECT_EQ(markedSlots(), QStringList{QStringLiteral("p05.jpg")});
    // Whatever step failed, the source must still be in the album with its content intact, also
    // for a move or a delete.
    EXPECT_EQ(bytesOf(QStringLiteral("p05.jpg")), p5);
    for (int i = 0; i < 10; ++i) {
        const std::string name = QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')).toStdString();
        const bool inDest = there(platform::toFsPath(dest) / name);
        const bool inAlbum = there(albumPath() / name);
        if (i == 5) {
            EXPECT_FALSE(inDest);
            continue;
        }
        // Copied and moved files are in the destination, deleted ones are not. Only a copy (button
        // 23) leaves the nine in the album as well.
        EXPECT_EQ(inDest, c.button != 25) << name;
        EXPECT_EQ(inAlbum, c.button == 23) << name;
    }
    // Nothing half-written is left beside the targets.
    for (const auto& [rel, content] : platformtest::tree(platform::toFsPath(dest)))
        EXPECT_EQ(rel.find(".part"), std::string::npos) << rel;
}

using Step = platform::FileSystem::Step;
// The table puts the failure at different depths. A copy failing at OpenRead has written nothing
// yet, while one failing at Rename has its content written already, so there the check for ".part"
// files matters. The two delete rows differ in the answer and so in the step: RemoveFile for good,
// Rename for the trash.
INSTANTIATE_TEST_SUITE_P(
    Table, OneFailureOfTen,
    ::testing::Values(FailureCase{"Copy", 23, Answer::Ok, Step::OpenRead, "保存"},
                      FailureCase{"CopyAtItsLastStep", 23, Answer::Ok, Step::Rename, "保存"},
                      FailureCase{"Move", 24, Answer::Ok, Step::Rename, "移動"},
                      FailureCase{"DeletePermanently", 25, Answer::Yes, Step::RemoveFile, "削除"},
                      FailureCase{"DeleteToTrash", 25, Answer::No, Step::Rename, "ゴミ箱へ移動"}),
    [](const auto& info) { return std::string(info.param.name); });

// A volume where a file without its owner's write permission can be neither renamed nor
// removed (as the read-only attribute does), and where one file stays refused even so.
class ReadOnlyGuarded final : public platform::FileSystem {
public:
    // Name of the file that is refused whatever its permissions are, so that a second try fails
    // too.
    std::string stubborn;

protected:
    // Covers removal only. Renames are judged in beforeRename, which receives both paths and looks
    // at the source, because it is the source's permission that counts here.
    int before(Step s, const FsPath& path) override
    {
        if (s == Step::RemoveFile && refused(path))
            return EACCES;
        return 0;
    }
    int beforeRename(const FsPath& from, const FsPath&) override { return refused(from) ? EACCES : 0; }

private:
    bool refused(const FsPath& path) const
    {
        // A path that cannot be examined is not refused, so the real operation runs and reports
        // its own error instead of an invented EACCES.
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            return false;
        // The mode is read afresh at each call. That is what makes a second try succeed once the
        // owner's write bit is set, while the stubborn file is refused by name both times.
        return (st.st_mode & S_IWUSR) == 0 || path.filename() == stubborn;
    }
};

// On a volume that tells letter case apart, A.jpg and a.jpg are two files: the marks, the count
// and the batch agree on which are selected.
TEST_F(Batch, NamesThatDifferOnlyInCaseAreTwoFilesWhereTheVolumeSaysSo)
{
    // The volume itself is probed, not the platform, since the same system can hold volumes of
    // both kinds. Where case is ignored, A.jpg and a.jpg could not exist side by side and the test
    // is skipped.
    bool ignores = true;
    ASSERT_EQ(platform::probeCaseInsensitive(platform::posixFileSystem(), albumPath(), ignores), 0);
    if (ignores)
        GTEST_SKIP() << "the temporary folder's volume ignores letter case";
    for (const char* name : {"A.jpg", "a.jpg", "b.jpg"})
        writePicture(album + QLatin1Char('/') + QString::fromLatin1(name));
    FileManagerPanel& p = enter();
    // Looks the slot up by name, so the test does not assume in which order the list puts names
    // that differ only in case.
    const auto slotOf = [&](const char* name) {
        const auto& names = state().pageFileNames;
        return int(std::find(names.begin(), names.end(), QString::fromLatin1(name)) - names.begin());
    };
    clickSlot(slotOf("A.jpg"));
    clickSlot(slotOf("a.jpg"));
    EXPECT_EQ(selection(), (QStringList{"A.jpg", "a.jpg"}));
    EXPECT_EQ(markedSlots().size(), 2);
    EXPECT_EQ(p.selectedCountLabel->text(), QStringLiteral("選択済　2枚"));
    clickSlot(slotOf("a.jpg"));
    EXPECT_EQ(selection(), QStringList{"A.jpg"});
    EXPECT_EQ(markedSlots(), QStringList{"A.jpg"});

    // A.jpg is still selected, so the page adds a.jpg and b.jpg. If membership ignored case here,
    // a.jpg would count as present and the total would be 2, not 3.
    click(p.selectPageButton);
    EXPECT_EQ(selection().size(), 3);
    EXPECT_EQ(markedSlots().size(), 3);
    EXPECT_EQ(p.selectedCountLabel->text(), QStringLiteral("選択済　3枚"));
    dialogs.expectMessage(Answer::No);   // into the trash
    click(p.deleteButton);
    for (const char* name : {"A.jpg", "a.jpg", "b.jpg"})
        EXPECT_FALSE(there(albumPath() / name)) << name;
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_TRUE(markedSlots().isEmpty());
}

// The three files are read-only, and the guarded volume refuses them at first. p00.jpg goes
// through when made writable, p01.jpg is refused even then, and p02.jpg waits for the delete at
// the end.
TEST_F(Batch, AnAccessErrorIsTriedOnceMoreAsAWritableFile)
{
    writePictures(3);
    const QString dest = folder(QStringLiteral("dest"));
    for (const char* name : {"p00.jpg", "p01.jpg", "p02.jpg"})
        ASSERT_EQ(::chmod((albumPath() / name).c_str(), 0444), 0);
    ReadOnlyGuarded fs;
    fs.stubborn = "p01.jpg";
    FileManagerPanel& p = enter();
    p.setFileSystem(&fs);
    select({0, 1});
    shell.expectFolderPick(dest);
    dialogs.expectMessage(Answer::Ok);
    click(p.moveButton);
    EXPECT_TRUE(there(platform::toFsPath(dest) / "p00.jpg"));
    // The owner's write bit shows that the file was made writable on the way, as it started with
    // 0444.
    EXPECT_EQ(modeOf(platform::toFsPath(dest) / "p00.jpg") & S_IWUSR, mode_t(S_IWUSR));
    // The file that still cannot be moved keeps its permissions and its place.
    EXPECT_TRUE(there(albumPath() / "p01.jpg"));
    // The second try needed the write bit set, so mode 0444 here means that it was taken back
    // after the failure.
    EXPECT_EQ(modeOf(albumPath() / "p01.jpg"), mode_t(0444));
    EXPECT_TRUE(lastMessage().text.contains(QStringLiteral("p01.jpg：") + platform::shelltexts::reasonOf(EACCES)));
    EXPECT_EQ(selection(), QStringList{QStringLiteral("p01.jpg")});

    // The same for a permanent delete.
    fs.stubborn.clear();
    // p01.jpg is selected already and the page adds p02.jpg. Both still have mode 0444, so each
    // removal is refused once before it succeeds.
    click(p.selectPageButton);
    dialogs.expectMessage(Answer::Yes);
    click(p.deleteButton);
    EXPECT_FALSE(there(albumPath() / "p01.jpg"));
    EXPECT_FALSE(there(albumPath() / "p02.jpg"));
    EXPECT_TRUE(selection().isEmpty());
}

// The destination is a separate file system, which rename cannot cross, so each file has to be
// copied and its source removed. The source may go only when the copy is complete.
TEST_F(Batch, AMoveOntoAVolumeThatFillsUpLosesNoFile)
{
    platformtest::Tmpfs small("size=1m");
    REQUIRE_TMPFS(small);
    // The map is ordered by name, so the loop below collects the files that stayed as f0, f1 and
    // so on, the order in which the selection is compared.
    std::map<std::string, std::string> files;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "f" + std::to_string(i) + ".jpg";
        // Six files of 300 KiB make 1800 KiB for a volume of 1024 KiB. At most three fit (900
        // KiB), so some must fail. Each file has its own seed, so content under the wrong name
        // would be noticed.
        files[name] = randomBytes(300 * 1024, unsigned(i + 1));
        platformtest::writeFile(albumPath() / name, files[name]);
    }
    FileManagerPanel& p = enter();
    click(p.selectPageButton);
    shell.expectFolderPick(platform::displayPath(small.path()));
    dialogs.expectMessage(Answer::Ok);
    click(p.moveButton);

    QStringList stayed;
    for (const auto& [name, content] : files) {
        const bool inAlbum = there(albumPath() / name);
        const bool moved = there(small.path() / name);
        // Each file is in exactly one of the two places: in neither it would be lost, in both the
        // move would be half done.
        EXPECT_NE(inAlbum, moved) << name;
        EXPECT_EQ(readFile((inAlbum ? albumPath() : small.path()) / name), content) << name;
        if (inAlbum)
            stayed << QString::fromStdString(name);
    }
    // At least one file must stay and at least one must move; otherwise the volume did not fill up
    // midway and the checks above proved little.
    ASSERT_FALSE(stayed.isEmpty());
    ASSERT_LT(stayed.size(), 6);
    EXPECT_EQ(selection(), stayed);
    for (const QString& name : stayed)
        EXPECT_TRUE(lastMessage().text.contains(name + QStringLiteral("：") + platform::shelltexts::reasonOf(ENOSPC)))
            << lastMessage().text.toStdString();
    for (const auto& [rel, content] : platformtest::tree(small.path()))
        EXPECT_EQ(rel.find(".part"), std::string::npos) << rel;
}

// The names are not valid UTF-8, yet the panel handles them as text. Each operation must lead from
// that text back to the very bytes on the disk, or the file would not be found or would arrive
// under another name.
TEST_F(Batch, NamesThatAreNotUtf8AreCopiedMovedAndTrashedUnderTheirOwnBytes)
{
    using platformtest::sjisName;
    using platformtest::sjisName2;
    platformtest::writeFile(albumPath() / sjisName, "nihon");
    platformtest::writeFile(albumPath() / sjisName2, "shashin");
    const QString copies = folder(QStringLiteral("copies"));
    const QString moved = folder(QStringLiteral("moved"));
    MainWindow& f = start();
    FileManagerPanel& p = enter();
    // The list order is not assumed: each listed name is turned back into bytes to learn its slot.
    // If either index stays -1, the assertions below end the test before it is used as a slot.
    int nihon = -1, shashin = -1;
    for (int i = 0; i < 2; ++i) {
        const QByteArray bytes = platform::pathBytesFromText(state().pageFileNames[std::size_t(i)]);
        (bytes.toStdString() == sjisName ? nihon : shashin) = i;
    }
    ASSERT_GE(nihon, 0);
    ASSERT_GE(shashin, 0);
    EXPECT_EQ(f.thumbnailCaptions[std::size_t(nihon)]->text(), QStringLiteral("日本.jpg"));

    select({nihon});
    shell.expectFolderPick(copies);
    click(p.copyButton);
    EXPECT_EQ(readFile(platform::toFsPath(copies) / sjisName), "nihon");

    // The copy emptied the selection, so this click selects the file again.
    select({nihon});
    shell.expectFolderPick(moved);
    click(p.moveButton);
    EXPECT_EQ(readFile(platform::toFsPath(moved) / sjisName), "nihon");
    EXPECT_FALSE(there(albumPath() / sjisName));

    // With the first file moved away the other one is the only one left and has shifted to slot 0.
    ASSERT_EQ(platform::pathBytesFromText(state().pageFileNames[0]).toStdString(), sjisName2);
    select({0});
    dialogs.expectMessage(Answer::No);
    click(p.deleteButton);
    const FsPath trash = platform::toFsPath(dataHome.path()) / "Trash";
    EXPECT_EQ(readFile(trash / "files" / sjisName2), "shashin");
    const auto info = platform::readTrashInfo(trash / "info" / (sjisName2 + ".trashinfo"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->path, albumPath() / sjisName2);
    EXPECT_FALSE(there(albumPath() / sjisName2));
}

} // namespace

namespace {

// Holds the worker before it renames the given file until the test lets it go.
class HeldBeforeRename final : public platform::FileSystem {
public:
    std::string name;
    // Starts without a permit, so the worker blocks until the test releases one.
    QSemaphore release;
    // Atomic because the thread running the batch sets it while the interface thread polls it.
    std::atomic<bool> held{false};

protected:
    int before(Step s, const FsPath& path) override
    {
        if (s == Step::Rename && path.filename() == name) {
            // Set before blocking; set afterwards, the test would wait for a signal that comes
            // only once it has let go. The wait is limited to ten seconds, after which the file
            // fails with ETIMEDOUT instead of hanging the test.
            held = true;
            // A batch on the interface thread would never get here while the test looks.
            if (!release.tryAcquire(1, 10000))
                return ETIMEDOUT;
        }
        return 0;
    }
};

TEST_F(Batch, TheWorkRunsOffTheInterfaceThreadWhileThePanelWaits)
{
    writePictures(4);
    const QString dest = folder(QStringLiteral("dest"));
    HeldBeforeRename fs;
    fs.name = "p02.jpg";
    MainWindow& f = start();
    FileManagerPanel& p = enter();
    p.setFileSystem(&fs);
    click(p.selectPageButton);
    shell.expectFolderPick(dest);
    bool looked = false;
    // Queued before the click because click() returns only when the batch has ended. The lambda
    // therefore runs from the event loop that keeps turning during the batch, and "looked" proves
    // afterwards that it did.
    QTimer::singleShot(0, &f, [&] {
        looked = true;
        EXPECT_TRUE(testsupport::waitUntil([&] { return fs.held.load(); }));
        EXPECT_TRUE(p.batchRunning());
        EXPECT_FALSE(f.fileManagerFrame->isEnabled());
        EXPECT_FALSE(f.pageArea->isEnabled());
        // A failed assertion leaves only this lambda, before the release below; the worker's time
        // limit then ends the hold.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_TRUE(f.captionBlinkTimer->isActive());
        // Two of four files are done: the strip shows half its width.
        EXPECT_TRUE(testsupport::waitUntil([&] { return p.batchProgress->image().pixelColor(40, 7) == QColor(255, 255, 0); }));
        // Pixel 40 lies in the filled half and pixel 70 beyond it, so the two together show that
        // the strip is neither empty nor full.
        EXPECT_NE(p.batchProgress->image().pixelColor(70, 7), QColor(255, 255, 0));
        fs.release.release();
    });
    click(p.moveButton);
    EXPECT_TRUE(looked);
    EXPECT_FALSE(p.batchRunning());
    EXPECT_TRUE(f.fileManagerFrame->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Four entries: all files arrived, the held one included, and nothing else was left in the
    // folder.
    EXPECT_EQ(platformtest::tree(platform::toFsPath(dest)).size(), 4u);
    EXPECT_TRUE(selection().isEmpty());
}

} // namespace

namespace {

// Moves the destination folder away just before the second file is renamed into it.
class DestinationMovesAway final : public platform::FileSystem {
public:
    // Both paths must be set before the batch starts and lie on one file system, as the folder is
    // moved by a rename.
    FsPath destination, elsewhere;
    bool moved = false;

protected:
    int before(Step s, const FsPath& path) override
    {
        // The flag makes this happen once, even if the step is tried again for the same file.
        // Returning 0 lets the batch's own rename go ahead and meet the changed folder by itself.
        if (s == Step::Rename && path.filename() == "p01.jpg" && !moved) {
            moved = true;
            ::rename(destination.c_str(), elsewhere.c_str());
        }
        return 0;
    }
};

// p00.jpg arrives before the folder goes and travels with it. The batch must not create the folder
// anew under the old path, nor drop p01.jpg or p02.jpg: both stay in the album and stay selected.
TEST_F(Batch, ADestinationThatGoesAwayTakesNoFileUnderItsName)
{
    writePictures(3);
    DestinationMovesAway fs;
    fs.destination = platform::toFsPath(folder(QStringLiteral("dest")));
    fs.elsewhere = platform::toFsPath(root.path()) / "elsewhere";
    FileManagerPanel& p = enter();
    p.setFileSystem(&fs);
    click(p.selectPageButton);
    shell.expectFolderPick(platform::displayPath(fs.destination));
    dialogs.expectMessage(Answer::Ok);
    click(p.moveButton);
    EXPECT_TRUE(there(fs.elsewhere / "p00.jpg"));
    EXPECT_FALSE(there(fs.destination));
    EXPECT_TRUE(there(albumPath() / "p01.jpg"));
    EXPECT_TRUE(there(albumPath() / "p02.jpg"));
    EXPECT_EQ(selection(), (QStringList{"p01.jpg", "p02.jpg"}));
    EXPECT_TRUE(lastMessage().text.contains(QStringLiteral("p02.jpg：移動先のフォルダが見つかりません。")));
}

} // namespace
