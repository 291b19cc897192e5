// The desktop trash: the info file, names that clash, the volume's own trash folders, and a
// file system that is full.

#include "PlatformTestSupport.h"

#include "platform/ShellFileOperation.h"
#include "platform/Trash.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using namespace platformtest;
using platform::fake::ScriptedDialogs;

namespace {

// Checks where a deleted file ends up and what is recorded for restoring it, on real temporary
// folders, bind mounts and small tmpfs volumes. Some tests call Trash directly with the settings
// built here, which fix the clock and choose the home trash; others go through
// FileOperationEngine, which is led to a test folder by XDG_DATA_HOME. The trash is chosen by
// mount: the home trash for files on its own mount, otherwise a folder at the top of the file's
// mount. A file and its info entry must appear together or not at all, even when the disk is full.
TrashSettings settingsFor(const FsPath& homeTrash)
{
    TrashSettings s;
    s.homeTrash = homeTrash;
    s.uid = ::getuid();
    // A fixed time makes the info file's text predictable, with single digits to show the zero
    // padding: 2024-03-09T08:05:07.
    s.now = [] { return QDateTime(QDate(2024, 3, 9), QTime(8, 5, 7)); };
    s.mountTopOf = [](const FsPath& p) { return processMountTop(p); };
    return s;
}

// A bind mount shows the same device as its source, but nothing renames across it: a file
// there goes to the trash of that mount, and the same file system outside it keeps the home
// trash.
TEST(Trash, ABindMountedFolderUsesTheTrashOfItsMount)
{
    TempDir work;
    const FsPath root = sandboxPath(work);
    makeTree(root, {{"src/album/photo.jpg", "P"}, {"src/album/other.jpg", "O"}, {"bind/", ""},
                    {"data/", ""}});
    BindMount bind(root / "src", root / "bind");
    REQUIRE_MOUNTED(bind);
    const FsPath home = root / "data" / "Trash";
    const std::string uid = std::to_string(::getuid());
    Trash trash(posixFileSystem(), settingsFor(home));

    // Both paths lead to the same files on the same device, so comparing device numbers could not
    // tell them apart; the mount the path goes through decides.
    const TrashResult there = trash.moveToTrash(root / "bind" / "album" / "photo.jpg");
    ASSERT_TRUE(there.ok()) << "errno " << there.error;
    EXPECT_EQ(there.trashedFile, root / "bind" / (".Trash-" + uid) / "files" / "photo.jpg");
    // The mount's top is passed along because a volume's info file holds a path relative to it.
    EXPECT_EQ(readTrashInfo(there.infoFile, root / "bind")->path, root / "bind" / "album" / "photo.jpg");
    EXPECT_FALSE(platformtest::exists(root / "src" / "album" / "photo.jpg"));

    const TrashResult here = trash.moveToTrash(root / "src" / "album" / "other.jpg");
    ASSERT_TRUE(here.ok()) << "errno " << here.error;
    EXPECT_EQ(here.trashedFile, home / "files" / "other.jpg");

    // Through the shell's delete, as the commands call it: no error 18.
    writeFile(root / "src" / "album" / "third.jpg", "T");
    ScriptedDialogs dialogs;
    failOnUnexpected(dialogs);
    // The engine is given no trash settings here, so the home trash is steered through the
    // environment, set before the engine is built.
    ScopedEnv xdg("XDG_DATA_HOME", QByteArray::fromStdString((root / "data").native()));
    FileOperationEngine engine(dialogs);
    // FOF_ALLOWUNDO asks for the trash instead of a permanent delete, and FOF_NOCONFIRMATION
    // leaves out the question, which the scripted dialogs would report as unexpected.
    const FileOperationResult r = engine.run(FileOperation{
        nullptr, FO_DELETE, root / "bind" / "album" / "third.jpg", {}, FOF_ALLOWUNDO | FOF_NOCONFIRMATION});
    EXPECT_TRUE(r.done()) << "errno " << r.error;
    EXPECT_EQ(readFile(root / "bind" / (".Trash-" + uid) / "files" / "third.jpg"), "T");
}

// When the home trash was chosen but the move reports another mount (EXDEV), the item goes
// to its own mount's trash.
TEST(Trash, AMoveAcrossMountsFallsBackToTheTrashOfTheItemsMount)
{
    TempDir work;
    const FsPath root = sandboxPath(work);
    makeTree(root, {{"src/photo.jpg", "P"}, {"bind/", ""}, {"data/", ""}});
    BindMount bind(root / "src", root / "bind");
    REQUIRE_MOUNTED(bind);
    TrashSettings settings = settingsFor(root / "data" / "Trash");
    // A mount table that wrongly puts the home trash on the bind mount.
    settings.mountTopOf = [&](const FsPath& p) {
        // rfind with position 0 is a "starts with" test. Paths under data are reported as lying on
        // the bind mount, so the home trash looks suitable and the failure shows up at the move
        // itself.
        return p.native().rfind((root / "data").native(), 0) == 0 ? root / "bind" : processMountTop(p);
    };
    Trash trash(posixFileSystem(), settings);
    const TrashResult r = trash.moveToTrash(root / "bind" / "photo.jpg");
    ASSERT_TRUE(r.ok()) << "errno " << r.error;
    EXPECT_EQ(r.trashedFile, root / "bind" / (".Trash-" + std::to_string(::getuid())) / "files" / "photo.jpg");
    EXPECT_EQ(readFile(r.trashedFile), "P");
    // Nothing is left in the home trash.
    EXPECT_TRUE(tree(root / "data" / "Trash" / "info").empty());
}

TEST(Trash, TheMountTableNamesTheLongestMountPointHoldingThePath)
{
    // Lines in the layout of Linux's mountinfo: the fourth field is the root within the file
    // system, the fifth the mount point, where a space is written as \040.
    const QByteArray table = "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                             "30 22 8:1 /home/u/pics /mnt/my\\040pics rw - ext4 /dev/sda1 rw\n"
                             "31 22 8:17 / /media/u/USB rw - vfat /dev/sdb1 rw\n";
    // Both "/" and "/mnt/my pics" hold this path, and the longer one wins once its escape is
    // decoded.
    EXPECT_EQ(mountTopIn(table, "/mnt/my pics/a.jpg"), FsPath("/mnt/my pics"));
    EXPECT_EQ(mountTopIn(table, "/media/u/USB"), FsPath("/media/u/USB"));
    // "/media/u/USB" is a prefix of this text but not a parent folder of the path, so matching has
    // to stop at a slash.
    EXPECT_EQ(mountTopIn(table, "/media/u/USBX/a.jpg"), FsPath("/"));
    // This folder is the source of the bind mount, not a mount point, so it belongs to "/".
    EXPECT_EQ(mountTopIn(table, "/home/u/pics/a.jpg"), FsPath("/"));
    // With no table there is no answer, given as an empty path rather than a guess at the root.
    EXPECT_EQ(mountTopIn("", "/a"), FsPath());
}

TEST(Trash, WritesTheInfoFileAndKeepsClashingNamesApart)
{
    TempDir work, data;
    const FsPath root = sandboxPath(work);
    const FsPath trashDir = sandboxPath(data) / "share" / "Trash";  // made on demand
    std::filesystem::create_directories(root / "a" );
    std::filesystem::create_directories(root / "b");
    writeFile(root / "a" / "photo.jpg", "first");
    writeFile(root / "b" / "photo.jpg", "second");
    writeFile(root / "b" / "sp ace%.jpg", "third");
    Trash trash(posixFileSystem(), settingsFor(trashDir));

    const TrashResult first = trash.moveToTrash(root / "a" / "photo.jpg");
    // The second photo.jpg comes from another folder but meets the first one's name in the trash,
    // so it takes " (2)" before its extension. The order of these calls decides which file keeps
    // the plain name.
    const TrashResult second = trash.moveToTrash(root / "b" / "photo.jpg");
    const TrashResult third = trash.moveToTrash(root / "b" / "sp ace%.jpg");

    ASSERT_TRUE(first.ok() && second.ok() && third.ok());
    EXPECT_EQ(first.trashedFile, trashDir / "files" / "photo.jpg");
    EXPECT_EQ(second.trashedFile, trashDir / "files" / "photo (2).jpg");
    EXPECT_EQ(readFile(trashDir / "files" / "photo (2).jpg"), "second");
    EXPECT_EQ(readFile(trashDir / "info" / "photo.jpg.trashinfo"),
              "[Trash Info]\nPath=" + root.native() + "/a/photo.jpg\nDeletionDate=2024-03-09T08:05:07\n");
    const auto info = readTrashInfo(trashDir / "info" / "photo (2).jpg.trashinfo");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->path, root / "b" / "photo.jpg");
    // The space becomes %20 and the percent sign %25. If the percent sign were left alone,
    // decoding could turn the name into a different one.
    EXPECT_NE(readFile(third.infoFile).value_or("").find("/sp%20ace%25.jpg"), std::string::npos);
    EXPECT_EQ(readTrashInfo(third.infoFile)->path, root / "b" / "sp ace%.jpg");
    struct stat st {};
    ASSERT_EQ(::stat(trashDir.c_str(), &st), 0);
    // The folder and its missing parent are made on demand, and the trash itself must be open to
    // its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Trash, PassesOverAnEntryWhoseInfoFileIsMissing)
{
    TempDir work, data;
    const FsPath root = sandboxPath(work);
    const FsPath trashDir = sandboxPath(data);
    // The name is free in info but taken in files. Looking at info alone would choose photo.jpg,
    // and the move would then replace the orphan.
    makeTree(trashDir, {{"files/photo.jpg", "orphan"}, {"info/", ""}});
    writeFile(root / "photo.jpg", "mine");
    Trash trash(posixFileSystem(), settingsFor(trashDir));

    const TrashResult r = trash.moveToTrash(root / "photo.jpg");

    ASSERT_TRUE(r.ok());
    EXPECT_EQ(readFile(trashDir / "files" / "photo.jpg"), "orphan");
    EXPECT_EQ(readFile(trashDir / "files" / "photo (2).jpg"), "mine");
    EXPECT_FALSE(platformtest::exists(trashDir / "info" / "photo.jpg.trashinfo"));
    EXPECT_TRUE(readTrashInfo(trashDir / "info" / "photo (2).jpg.trashinfo").has_value());
}

// Files on another file system than the home trash go to that volume's own trash.
TEST(Trash, UsesTheVolumesOwnTrashFolderWithPathsRelativeToItsTop)
{
    Tmpfs volume("size=1m,mode=0755");
    REQUIRE_TMPFS(volume);
    TempDir data;
    makeTree(volume.path(), {{"album/photo.jpg", "P"}, {"album/other.jpg", "O"}});
    Trash trash(posixFileSystem(), settingsFor(sandboxPath(data) / "Trash"));
    const std::string uid = std::to_string(::getuid());

    const TrashResult own = trash.moveToTrash(volume.path() / "album" / "photo.jpg");
    ASSERT_TRUE(own.ok());
    EXPECT_EQ(own.trashedFile, volume.path() / (".Trash-" + uid) / "files" / "photo.jpg");
    // The line breaks around the text pin the whole line, so an absolute path ending in
    // album/photo.jpg would not match.
    EXPECT_NE(readFile(own.infoFile).value_or("").find("\nPath=album/photo.jpg\n"), std::string::npos);
    EXPECT_EQ(readTrashInfo(own.infoFile, volume.path())->path, volume.path() / "album" / "photo.jpg");

    // A shared .Trash with the sticky bit is preferred; one without it is not used.
    std::filesystem::create_directory(volume.path() / ".Trash");
    ::chmod((volume.path() / ".Trash").c_str(), 01777);
    // The first delete already made a .Trash-uid folder on this volume, yet the shared one now
    // takes precedence, with a subfolder named after the user id.
    const TrashResult shared = trash.moveToTrash(volume.path() / "album" / "other.jpg");
    ASSERT_TRUE(shared.ok());
    EXPECT_EQ(shared.trashedFile, volume.path() / ".Trash" / uid / "files" / "other.jpg");
}

// On a full disk either the entry is complete (the file can be restored) or the file stays
// where it was with no entry left behind, never an empty info file beside a moved file.
void expectFileOrRestorableEntry(const FsPath& volume, const FsPath& file, const std::string& content,
                                 const FileOperationResult& r)
{
    const FsPath trashDir = volume / (".Trash-" + std::to_string(::getuid()));
    // Whether the file is still in place decides which of the two allowed outcomes has to hold.
    if (platformtest::exists(file)) {
        EXPECT_EQ(readFile(file), content);
        EXPECT_EQ(r.outcome, OperationOutcome::Failed);
        // With an error code, a trash folder that was never made gives an empty loop instead of an
        // exception, which is fine here because nothing was left behind.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(trashDir / "info", ec))
            ADD_FAILURE() << "left behind: " << e.path();
        for (const auto& e : std::filesystem::directory_iterator(trashDir / "files", ec))
            ADD_FAILURE() << "left behind: " << e.path();
    } else {
        EXPECT_TRUE(r.done());
        EXPECT_EQ(readFile(trashDir / "files" / file.filename()), content);
        // The info name is the full file name plus the suffix, so photo.jpg pairs with
        // photo.jpg.trashinfo.
        const auto info = readTrashInfo(trashDir / "info" / (file.filename().native() + ".trashinfo"), volume);
        ASSERT_TRUE(info.has_value()) << "the trashed file cannot be restored";
        EXPECT_EQ(info->path, file);
    }
}

TEST(TrashFullDisk, NoRoomForTheInfoFile)
{
    Tmpfs volume("size=256k,mode=0755");
    REQUIRE_TMPFS(volume);
    TempDir data;
    // Puts the home trash on another file system, so the delete has to use the full volume's own
    // trash.
    ScopedEnv xdg("XDG_DATA_HOME", data.path().toLocal8Bit());
    const std::string content(64 * 1024, 'x');
    writeFile(volume.path() / "photo.jpg", content);
    fillUp(volume.path(), 0);

    ScriptedDialogs dialogs;
    // The user is told that space ran out and that the file is still in its old place; the check
    // after the run confirms both.
    dialogs.expectMessage(Answer::Ok,
                          QStringLiteral("「photo.jpg」をごみ箱に移動できませんでした。\n"
                                         "ディスクの空き領域が足りません。\nファイルは元の場所に残っています。"));
    FileOperationEngine engine(dialogs);
    const FileOperationResult r = engine.run(
        FileOperation{nullptr, FO_DELETE, volume.path() / "photo.jpg", {}, FOF_ALLOWUNDO | FOF_NOCONFIRMATION});

    expectFileOrRestorableEntry(volume.path(), volume.path() / "photo.jpg", content, r);
    EXPECT_EQ(r.error, ENOSPC) << "a full tmpfs has no page for the info file";
    failOnUnexpected(dialogs);
    dialogs.verifyAllUsed();
}

TEST(TrashFullDisk, NoInodeLeft)
{
    Tmpfs volume("size=1m,nr_inodes=16,mode=0755");
    REQUIRE_TMPFS(volume);
    TempDir data;
    ScopedEnv xdg("XDG_DATA_HOME", data.path().toLocal8Bit());
    // Written before the inodes run out, so that the file to delete surely exists.
    writeFile(volume.path() / sjisName, "SJIS");
    // 64 is just an upper bound: with 16 inodes on the volume, opening a file fails well before
    // that and ends the loop.
    for (int i = 0; i < 64; ++i) {
        std::string name = "f";
        name += std::to_string(i);
        std::ofstream f(volume.path() / name);
        if (!f.good())
            break;
    }
    ScriptedDialogs dialogs;
    FileOperationEngine engine(dialogs);
    const FileOperationResult r = engine.run(
        FileOperation{nullptr, FO_DELETE, volume.path() / sjisName, {}, FOF_ALLOWUNDO | FOF_NOCONFIRMATION});
    // Making the trash folders and the info file takes new inodes, while renaming the file takes
    // none. Either outcome is accepted here, as long as no half-made entry remains.
    expectFileOrRestorableEntry(volume.path(), volume.path() / sjisName, "SJIS", r);
}

} // namespace
