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

TrashSettings settingsFor(const FsPath& homeTrash)
{
    TrashSettings s;
    s.homeTrash = homeTrash;
    s.uid = ::getuid();
    s.now = [] { return QDateTime(QDate(2024, 3, 9), QTime(8, 5, 7)); };
    return s;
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
    EXPECT_NE(readFile(third.infoFile).value_or("").find("/sp%20ace%25.jpg"), std::string::npos);
    EXPECT_EQ(readTrashInfo(third.infoFile)->path, root / "b" / "sp ace%.jpg");
    struct stat st {};
    ASSERT_EQ(::stat(trashDir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Trash, PassesOverAnEntryWhoseInfoFileIsMissing)
{
    TempDir work, data;
    const FsPath root = sandboxPath(work);
    const FsPath trashDir = sandboxPath(data);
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
    EXPECT_NE(readFile(own.infoFile).value_or("").find("\nPath=album/photo.jpg\n"), std::string::npos);
    EXPECT_EQ(readTrashInfo(own.infoFile, volume.path())->path, volume.path() / "album" / "photo.jpg");

    // A shared .Trash with the sticky bit is preferred; one without it is not used.
    std::filesystem::create_directory(volume.path() / ".Trash");
    ::chmod((volume.path() / ".Trash").c_str(), 01777);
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
    if (platformtest::exists(file)) {
        EXPECT_EQ(readFile(file), content);
        EXPECT_EQ(r.outcome, OperationOutcome::Failed);
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(trashDir / "info", ec))
            ADD_FAILURE() << "left behind: " << e.path();
        for (const auto& e : std::filesystem::directory_iterator(trashDir / "files", ec))
            ADD_FAILURE() << "left behind: " << e.path();
    } else {
        EXPECT_TRUE(r.done());
        EXPECT_EQ(readFile(trashDir / "files" / file.filename()), content);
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
    ScopedEnv xdg("XDG_DATA_HOME", data.path().toLocal8Bit());
    const std::string content(64 * 1024, 'x');
    writeFile(volume.path() / "photo.jpg", content);
    fillUp(volume.path(), 0);

    ScriptedDialogs dialogs;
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
    writeFile(volume.path() / sjisName, "SJIS");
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
    expectFileOrRestorableEntry(volume.path(), volume.path() / sjisName, "SJIS", r);
}

} // namespace
