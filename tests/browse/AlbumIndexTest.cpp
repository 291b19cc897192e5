// The album index on real folder trees: building it, replacing it through the trash, failures
// of single copies, names that are not UTF-8, and the jumps between the index and the albums.

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/Navigation.h"
#include "browse/AlbumIndex.h"
#include "browse/CommandTexts.h"
#include "platform/PathText.h"
#include "platform/ShellFileOperation.h"
#include "platform/ShellTexts.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedShell.h"
#include "resources/PictureButton.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowFixture.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>

using platform::Answer;
using platform::FsPath;
using namespace platformtest;

namespace {

// The picture is encoded in memory from one flat colour, so the same format and colour give the
// same bytes on each call. The tests rely on that: they write a picture with one call and compare
// the copy against the result of a later one.
std::string pictureBytes(const char* format, QColor color = Qt::darkCyan)
{
    QImage img(32, 24, QImage::Format_RGB32);
    img.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return data.toStdString();
}

// A 1 x 1 white GIF (Qt reads GIF but does not write it).
std::string gifBytes()
{
    // Unsigned because several values exceed 127 and would be a narrowing error in a plain char
    // array. The string is built with sizeof because the data holds zero bytes, at which a C
    // string would end.
    static const unsigned char gif[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0xff, 0xff, 0, 0, 0,
        '!', 0xf9, 4, 0, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
    return std::string(reinterpret_cast<const char*>(gif), sizeof gif);
}

// The real file system, with steps failing for chosen paths: reading a source whose path holds
// a text, or the second write into a copy whose name holds a text (the first has gone to disk,
// so an abandoned copy would leave a truncated file behind).
class SelectiveFaults final : public platform::FileSystem {
public:
    // Both maps match their text anywhere in the whole native path, so a key has to be specific
    // enough not to hit the source and the target of the same copy.
    std::map<std::string, int> unreadable;   // path text -> errno of opening it
    std::map<std::string, int> fullOnWrite;  // target name text -> errno of its second write

protected:
    // Returns the errno with which the step is to fail, or 0 to let it go ahead.
    int before(Step step, const FsPath& path) override
    {
        if (step == Step::OpenRead)
            for (const auto& [text, error] : unreadable)
                if (path.native().find(text) != std::string::npos)
                    return error;
        // Each newly created file starts unarmed, so a fault meant for one copy does not carry
        // over into the next. If several texts match, the last one in map order decides, since the
        // loop does not stop at a match.
        if (step == Step::CreateExclusive) {
            armed_ = 0;
            for (const auto& [text, error] : fullOnWrite)
                if (path.native().find(text) != std::string::npos)
                    armed_ = error, writes_ = 0;
        }
        // The counter moves only while a fault is armed, and only the write that brings it to 2
        // fails. With "Beta.jpg" armed, creating menu/Beta.jpg sets writes_ to 0, the first write
        // makes it 1 and passes, the second makes it 2 and returns the errno.
        if (step == Step::Write && armed_ && ++writes_ == 2)
            return armed_;
        return 0;
    }

private:
    int armed_ = 0;
    int writes_ = 0;
};

// Stands in for the progress window and keeps what it was told, so a test can check the calls
// after the build has finished.
class RecordingProgress final : public platform::OperationProgress {
public:
    QStringList labels;
    // Starts at -1 so that a begin() with a total of 0 can be told from no begin() at all. The
    // unit is the caller's: the index build passes the number of pictures, although the parameter
    // speaks of bytes.
    qint64 total = -1;
    bool ended = false;
    void begin(QWidget*, const QString&, qint64 totalBytes) override { total = totalBytes; }
    bool update(const QString& label, qint64) override
    {
        labels << label;
        return true;
    }
    void end() override { ended = true; }
};

class AlbumIndex : public AlbumWindowTest {
protected:
    // Gives the scripted shell a real file operation engine, so copies and trashing happen on disk
    // inside the sandbox, while questions go to the scripted dialogs and faults can be injected
    // through the file system object.
    void SetUp() override
    {
        AlbumWindowTest::SetUp();
        ASSERT_TRUE(sandbox.isValid());
        // The home trash lies in the sandbox beside the album tree, which keeps the user's own
        // trash out of the tests and lets them look into it by path. The clock is fixed so that
        // deletion times do not depend on when the test runs.
        platform::TrashSettings trash;
        trash.homeTrash = root() / "home-trash";
        trash.uid = ::getuid();
        trash.now = [] { return QDateTime(QDate(2024, 5, 1), QTime(9, 0, 0)); };
        engine = std::make_unique<platform::FileOperationEngine>(dialogs, faults, nullptr, trash);
        shell.attachEngine(engine.get());
    }
    // The fake display's own screen.
    platform::DisplayMode screenMode() const override { return platform::fake::FakeDisplaySettings().currentMode; }
    FsPath root() const { return sandboxPath(sandbox); }
    // Goes through the platform's conversion from raw path bytes, because one album name here is
    // not valid UTF-8 and a plain UTF-8 conversion would lose its bytes.
    QString text(const FsPath& p) const { return platform::textFromPathBytes(QByteArray::fromStdString(p.native())); }

    MainWindow& startIn(const FsPath& folder)
    {
        MainWindow& f = start(text(folder));
        // The navigation keeps a pointer to the fixture's recorder, so progress has to outlive
        // every build started through this window.
        app->navigation().buildProgress = &progress;
        return f;
    }
    // Builds the index of the current folder, answering the build question with OK.
    void build(MainWindow& f)
    {
        EXPECT_TRUE(f.albumIndexButton->isEnabled());
        // The answer has to be queued before the click: the build runs to its end inside click(),
        // and the tests look at the disk and the state right after it.
        dialogs.expectMessage(Answer::Ok, browsetexts::buildQuestion(f.folderPath()));
        f.albumIndexButton->click();
    }
    // Members are destroyed in reverse order, so the sandbox folder outlasts the engine and the
    // recorders that are declared after it.
    TempDir sandbox;
    SelectiveFaults faults;
    RecordingProgress progress;
    // Declared after faults so that it is destroyed first; SetUp hands it that file system. The
    // shell gets only a plain pointer, ownership stays here.
    std::unique_ptr<platform::FileOperationEngine> engine;
};

TEST_F(AlbumIndex, TakesEachAlbumsFirstPictureUnderTheAlbumsNameAndOpensTheIndex)
{
    const FsPath p = root() / "albums";
    // 0x8E cannot begin a UTF-8 character, so this name survives only if the code carries paths as
    // bytes and does not rebuild them from displayed text.
    const std::string sjisAlbum = "\x8E\xCA\x90\x5E";  // 写真 in Shift-JIS
    const std::string trip = pictureBytes("JPG"), gif = gifBytes(), bmp = pictureBytes("BMP");
    // Trip's second picture is red so that its bytes differ from the first; taking the wrong one
    // would show in the comparison of contents. Notes and Empty hold no picture and must leave no
    // entry.
    makeTree(p, {{"Trip/a01.jpg", trip},
                 {"Trip/b02.jpg", pictureBytes("JPG", Qt::red)},
                 {"Zoo/b.jpg", pictureBytes("JPG")},
                 {"Zoo/A.gif", gif},  // sorts first without regard to case
                 {"Notes/readme.txt", "no pictures here"},
                 {"Empty/", ""},
                 {sjisAlbum + "/x.bmp", bmp}});
    MainWindow& f = startIn(p);

    // No text is given here; the request is compared in full below, which pins the exact wording
    // that the other tests take from browsetexts.
    dialogs.expectMessage(Answer::Ok);
    f.albumIndexButton->click();
    const platform::MessageRequest& q = dialogs.messages().at(0).request;
    EXPECT_EQ(q.text, text(p) + "\nの下層にあるフォルダから画像を1枚づつ抜き出しmenuフォルダの作成を行ないます。"
                                "\nmenuフォルダを作成してよろしいですか？");
    EXPECT_EQ(q.title, QStringLiteral("確認：menuフォルダの作成"));
    EXPECT_EQ(q.buttons, platform::Buttons::OkCancel);
    EXPECT_EQ(q.icon, platform::Icon::None);

    // Exactly the three pictures, byte for byte, under their album's own bytes; nothing half
    // written or hidden beside them.
    EXPECT_EQ(tree(p / "menu"),
              (std::map<std::string, std::string>{
                  {"Trip.jpg", trip}, {"Zoo.gif", gif}, {sjisAlbum + ".bmp", bmp}}));
    // The index is open and drawn, with the Japanese name shown.
    EXPECT_EQ(state().currentFolder, text(p / "menu"));
    // The captions are checked separately from the tree: on disk the name must keep its Shift-JIS
    // bytes, while on screen it must appear decoded.
    EXPECT_EQ(f.fileList.listCount(), 3);
    EXPECT_EQ(f.thumbnailCaptions[0]->text(), QStringLiteral("Trip.jpg"));
    EXPECT_EQ(f.thumbnailCaptions[2]->text(), QStringLiteral("写真.bmp"));
    // The copies ran silently, one progress window over the whole build.
    EXPECT_EQ(progress.total, 3);
    // One label per picture, so the progress moves once for each copy.
    EXPECT_EQ(progress.labels.size(), 3);
    EXPECT_TRUE(progress.ended);
    // These flags keep the engine from asking, from showing its own progress and from putting up
    // an error box, which leaves all reporting to the index build.
    for (const platform::FileOperation& op : shell.operations()) {
        EXPECT_EQ(op.function, platform::FO_COPY);
        EXPECT_EQ(op.flags, platform::FOF_NOCONFIRMATION | platform::FOF_SILENT | platform::FOF_NOERRORUI);
    }
    testsupport::saveScreenshot(&f, QStringLiteral("album-index-built"));
}

TEST_F(AlbumIndex, BuildingAgainSendsTheOldIndexToTheTrashAndReplacesItWhole)
{
    const FsPath p = root() / "albums";
    makeTree(p, {{"Trip/a.jpg", pictureBytes("JPG")}, {"Zoo/z.jpg", pictureBytes("JPG")}});
    MainWindow& f = startIn(p);
    build(f);
    // An assertion, because the rest of the test is about this entry disappearing.
    ASSERT_TRUE(platformtest::exists(p / "menu" / "Zoo.jpg"));
    // Zoo goes away after the first build, so its picture in the old index is stale, and the note
    // is a file that no build would create. Together they tell a full replacement from a merge
    // into the existing folder.
    std::filesystem::remove_all(p / "Zoo");
    writeFile(p / "menu" / "my-own-note.txt", "kept in the trash");

    // Cancel at the replacement question changes nothing.
    f.setFolderPath(text(p));
    // The trash lies outside this tree, so an unchanged snapshot also shows that the old index has
    // not been moved there.
    const auto before = tree(p);
    dialogs.expectMessage(Answer::Ok, browsetexts::buildQuestion(text(p)));
    // The replacement question comes second, after the build question has been answered with OK.
    // Its wording is spelled out here once; the later round takes it from browsetexts.
    dialogs.expectMessage(Answer::Cancel, QStringLiteral("既存のmenuフォルダを消去し、新しいmenuフォルダを作成します。"));
    f.albumIndexButton->click();
    EXPECT_EQ(dialogs.messages().back().request.title, QStringLiteral("すでにmenuフォルダが存在します"));
    EXPECT_EQ(tree(p), before);
    EXPECT_EQ(state().currentFolder, text(p));

    // OK replaces it: the album that is gone has no entry any more, and the whole old index can
    // be restored from the trash.
    dialogs.expectMessage(Answer::Ok, browsetexts::buildQuestion(text(p)));
    dialogs.expectMessage(Answer::Ok, browsetexts::replaceQuestion());
    f.albumIndexButton->click();
    EXPECT_EQ(tree(p / "menu"), (std::map<std::string, std::string>{{"Trip.jpg", pictureBytes("JPG")}}));
    // The layout is that of the freedesktop.org trash: the item itself under files, and under info
    // a record of the same name with the suffix .trashinfo.
    const FsPath trashed = root() / "home-trash" / "files" / "menu";
    EXPECT_EQ(readFile(trashed / "Zoo.jpg"), pictureBytes("JPG"));
    EXPECT_EQ(readFile(trashed / "my-own-note.txt"), "kept in the trash");
    const auto info = platform::readTrashInfo(root() / "home-trash" / "info" / "menu.trashinfo");
    ASSERT_TRUE(info.has_value());
    // The record must name the original place, since that is where a restore puts the item back.
    EXPECT_EQ(info->path, p / "menu");
    EXPECT_EQ(state().currentFolder, text(p / "menu"));
}

TEST_F(AlbumIndex, APlainFileNamedMenuIsCalledAFileBeforeItGoesToTheTrash)
{
    const FsPath p = root() / "albums";
    makeTree(p, {{"Trip/a.jpg", pictureBytes("JPG")}, {"menu", "a note of the user's"}});
    MainWindow& f = startIn(p);
    dialogs.expectMessage(Answer::Ok, browsetexts::buildQuestion(text(p)));
    // The same name taken by a plain file gets its own question and title, so the user is not told
    // that a folder is about to be replaced.
    dialogs.expectMessage(Answer::Ok, QStringLiteral("フォルダではない「menu」という名前のファイルがあります。\n"
                                                     "このファイルをごみ箱に移し、新しいmenuフォルダを作成します。"));
    f.albumIndexButton->click();
    EXPECT_EQ(dialogs.messages().back().request.title, QStringLiteral("すでにmenuという名前のファイルが存在します"));
    EXPECT_EQ(tree(p / "menu"), (std::map<std::string, std::string>{{"Trip.jpg", pictureBytes("JPG")}}));
    EXPECT_EQ(readFile(root() / "home-trash" / "files" / "menu"), "a note of the user's");
}

TEST_F(AlbumIndex, WithoutPicturesTheIndexFolderIsRemovedAgain)
{
    const FsPath p = root() / "albums";
    makeTree(p, {{"Notes/readme.txt", "x"}, {"Empty/", ""}});
    MainWindow& f = startIn(p);
    dialogs.expectMessage(Answer::Ok, browsetexts::buildQuestion(text(p)));
    // The second box reports that nothing was found; its text, title and icon are compared below.
    dialogs.expectMessage(Answer::Ok);
    f.albumIndexButton->click();
    // Stops the test if the report did not come, since the next line reads the second message.
    ASSERT_EQ(dialogs.messages().size(), 2u);
    const platform::MessageRequest& m = dialogs.messages()[1].request;
    EXPECT_EQ(m.text, QStringLiteral("画像ファイルの検出が出来ませんでしたので、menuフォルダの作成を中止します。"));
    EXPECT_EQ(m.title, QStringLiteral("画像ファイル未検出！"));
    EXPECT_EQ(m.icon, platform::Icon::Exclamation);
    EXPECT_FALSE(platformtest::exists(p / "menu"));
    EXPECT_EQ(state().currentFolder, text(p));
}

TEST_F(AlbumIndex, AFailedCopyIsReportedByAlbumAndLeavesNoFileWhileTheOthersAreCopied)
{
    const FsPath p = root() / "albums";
    // One and a half chunks, so the copy needs a second write, the one that the armed fault lets
    // fail. The content is no real JPEG; the album's picture is picked without its having to
    // decode.
    const std::string big(3 * platform::FileOperationEngine::chunkSize / 2, 'x');
    makeTree(p, {{"Alpha/a.jpg", pictureBytes("JPG")},
                 {"Beta/b.jpg", big},
                 {"Gamma/g.bmp", pictureBytes("BMP")},
                 {"Delta/d.gif", gifBytes()}});
    // The two keys hit different ends of a copy. "Beta.jpg" occurs only in the target
    // menu/Beta.jpg, as the source is Beta/b.jpg; "Gamma/g.bmp" occurs only in the source, as the
    // target is menu/Gamma.bmp. So one copy breaks off half written and the other cannot open its
    // picture.
    faults.fullOnWrite["Beta.jpg"] = ENOSPC;
    faults.unreadable["Gamma/g.bmp"] = EACCES;
    MainWindow& f = startIn(p);
    dialogs.expectMessage(Answer::Ok, browsetexts::buildQuestion(text(p)));
    dialogs.expectMessage(Answer::Ok);  // one report at the end, no box per copy
    f.albumIndexButton->click();

    ASSERT_EQ(dialogs.messages().size(), 2u);
    const platform::MessageRequest& m = dialogs.messages()[1].request;
    EXPECT_EQ(m.title, QStringLiteral("エラー：menuフォルダの作成"));
    EXPECT_EQ(m.icon, platform::Icon::Exclamation);
    EXPECT_EQ(m.text, QStringLiteral("次のフォルダの画像をmenuフォルダにコピーできませんでした。\n\n")
                          + "「Beta」のb.jpg：" + platform::shelltexts::reasonOf(ENOSPC) + "\n"
                          + "「Gamma」のg.bmp：" + platform::shelltexts::reasonOf(EACCES)
                          + "\n\nほかのフォルダの画像はコピーしました。");
    // Beta.jpg must be missing altogether, not present with its first chunk only.
    EXPECT_EQ(tree(p / "menu"), (std::map<std::string, std::string>{{"Alpha.jpg", pictureBytes("JPG")},
                                                                   {"Delta.gif", gifBytes()}}));
    EXPECT_EQ(readFile(p / "Beta" / "b.jpg"), big);
    EXPECT_EQ(state().currentFolder, text(p / "menu"));
}

TEST_F(AlbumIndex, WhenEveryCopyFailsTheEmptyIndexFolderGoes)
{
    const FsPath p = root() / "albums";
    makeTree(p, {{"Alpha/a.jpg", pictureBytes("JPG")}});
    // The only album fails, so the index would be empty. Unlike in the test above, the report then
    // ends with the build being given up, the folder is removed and the current folder stays where
    // it was.
    faults.unreadable["Alpha/a.jpg"] = EIO;
    MainWindow& f = startIn(p);
    dialogs.expectMessage(Answer::Ok, browsetexts::buildQuestion(text(p)));
    dialogs.expectMessage(Answer::Ok, QStringLiteral("次のフォルダの画像をmenuフォルダにコピーできませんでした。\n\n")
                                          + "「Alpha」のa.jpg：" + platform::shelltexts::reasonOf(EIO)
                                          + "\n\nコピーできた画像がないため、menuフォルダの作成を中止します。");
    f.albumIndexButton->click();
    EXPECT_FALSE(platformtest::exists(p / "menu"));
    EXPECT_EQ(state().currentFolder, text(p));
}

TEST_F(AlbumIndex, AFullVolumeStopsOnlyThePictureThatDoesNotFit)
{
    // Here the disk really runs out of space, without an injected fault. The source of 600 KiB
    // already lies on the 1024 KiB volume, so its copy would need 1200 KiB in all and cannot fit,
    // while the small pictures can.
    Tmpfs volume("size=1m");
    if (!volume.mounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    const FsPath p = volume.path() / "albums";
    const std::string big(600 * 1024, 'b');
    makeTree(p, {{"Alpha/a.jpg", pictureBytes("JPG")}, {"Beta/b.jpg", big}, {"Gamma/g.jpg", pictureBytes("JPG")}});
    MainWindow& f = startIn(p);
    dialogs.expectMessage(Answer::Ok, browsetexts::buildQuestion(text(p)));
    dialogs.expectMessage(Answer::Ok);
    f.albumIndexButton->click();
    ASSERT_EQ(dialogs.messages().size(), 2u);
    // Only the album and file name are looked for, not the whole report.
    EXPECT_NE(dialogs.messages()[1].request.text.indexOf(QStringLiteral("「Beta」のb.jpg：")), -1);
    EXPECT_EQ(tree(p / "menu"), (std::map<std::string, std::string>{{"Alpha.jpg", pictureBytes("JPG")},
                                                                   {"Gamma.jpg", pictureBytes("JPG")}}));
    // The order matters: the application goes first, then the process leaves the volume, because a
    // file system that holds the current folder of a process counts as busy and cannot be
    // unmounted. The volume is a local object and is released at the end of this body.
    app.reset();
    QDir::setCurrent(previousFolder);  // the volume is unmounted before TearDown
}

// The jumps: from a pressed picture of the index to its album, from an album back to the index.
TEST_F(AlbumIndex, JumpsBetweenTheIndexAndItsAlbums)
{
    const FsPath p = root() / "albums";
    makeTree(p, {{"Trip/a.jpg", pictureBytes("JPG")}, {"Zoo/z.jpg", pictureBytes("JPG")}});
    MainWindow& f = startIn(p);
    build(f);
    // The jumps below press cells by position, so 0 has to be Trip and 1 has to be Zoo.
    ASSERT_EQ(f.fileList.names(), QStringList({"Trip.jpg", "Zoo.jpg"}));

    // A press in the index makes the button blink between its two GO! faces.
    f.cellMouseDown(0, Qt::LeftButton);
    // The blink step is called by hand below, so the test does not wait for the timer.
    ASSERT_TRUE(f.menuBlinkTimer->isActive());
    f.blinkMenuButton();
    EXPECT_EQ(f.menuFolderButton->faceImage(), f.menuButtonFaces[0]);
    f.blinkMenuButton();
    EXPECT_EQ(f.menuFolderButton->faceImage(), f.menuButtonFaces[1]);
    f.menuFolderButton->click();
    // The entry Trip.jpg in albums/menu leads to the folder albums/Trip: the album is found by the
    // entry's name without its suffix, beside the index.
    EXPECT_EQ(state().currentFolder, text(p / "Trip"));
    EXPECT_FALSE(f.menuBlinkTimer->isActive());
    // The jump also ends the blinking and gives the button its third face, which is not one of the
    // two blinking ones.
    EXPECT_EQ(f.menuFolderButton->faceImage(), f.menuButtonFaces[2]);

    // From the album back to the index beside it.
    ASSERT_TRUE(f.menuFolderButton->isEnabled());
    f.menuFolderButton->click();
    EXPECT_EQ(state().currentFolder, text(p / "menu"));

    // An album renamed since the index was built: the message, and the index stays open.
    std::filesystem::rename(p / "Zoo", p / "Zoo 2024");
    // Cell 1 is still Zoo.jpg, but the folder of that name is gone.
    f.cellMouseDown(1, Qt::LeftButton);
    dialogs.expectMessage(Answer::Ok, QStringLiteral("フォルダが存在しません。menuフォルダを再作成する必要があります。"));
    f.menuFolderButton->click();
    // The space at the end belongs to the expected title.
    EXPECT_EQ(dialogs.messages().back().request.title, QStringLiteral("エラー "));
    EXPECT_EQ(dialogs.messages().back().request.icon, platform::Icon::Exclamation);
    EXPECT_EQ(state().currentFolder, text(p / "menu"));
}

TEST_F(AlbumIndex, AFolderWhoseNameOnlyEndsInMenuIsNoIndex)
{
    const FsPath p = root() / "albums";
    // Both possible targets exist. If oldmenu were taken for an index, the jump would open Trip
    // without any error, so only the folder reached at the end tells the two cases apart.
    makeTree(p, {{"oldmenu/Trip.jpg", pictureBytes("JPG")}, {"Trip/a.jpg", pictureBytes("JPG")},
                 {"menu/Trip.jpg", pictureBytes("JPG")}});
    MainWindow& f = startIn(p / "oldmenu");
    f.cellMouseDown(0, Qt::LeftButton);
    // The press still selects the picture as in an ordinary folder; only the blinking is left out.
    EXPECT_EQ(state().currentFileName, QStringLiteral("Trip.jpg"));
    EXPECT_FALSE(f.menuBlinkTimer->isActive());
    // The jump goes to the index beside it, not to the album Trip.
    f.menuFolderButton->click();
    EXPECT_EQ(state().currentFolder, text(p / "menu"));
}

TEST_F(AlbumIndex, F5OpensTheIndexBelowOrSaysThereIsNone)
{
    const FsPath p = root() / "albums";
    makeTree(p, {{"Trip/a.jpg", pictureBytes("JPG")}, {"menu/Trip.jpg", pictureBytes("JPG")}});
    // The index lies beside Trip, not below it. The menu button would find it from here, but F5
    // looks only inside the current folder and so has to report that there is none.
    MainWindow& f = startIn(p / "Trip");
    dialogs.expectMessage(Answer::Ok, text(p / "Trip") + QStringLiteral("　の下層に「menu」フォルダは存在しません。"));
    // 116 is the key code of F5.
    app->navigation().keyDown(116, Qt::NoModifier);
    EXPECT_EQ(dialogs.messages().back().request.title, QStringLiteral("menuは存在しません"));
    EXPECT_EQ(dialogs.messages().back().request.icon, platform::Icon::Exclamation);
    EXPECT_EQ(state().currentFolder, text(p / "Trip"));
    EXPECT_EQ(f.folderPath(), text(p / "Trip"));

    f.setFolderPath(text(p));
    // No message is queued for this press and the folder stays the same, although an index does
    // exist below it. The following press without Shift opens that index.
    app->navigation().keyDown(116, Qt::ShiftModifier);  // not F5 alone
    EXPECT_EQ(state().currentFolder, text(p));
    app->navigation().keyDown(116, Qt::NoModifier);
    EXPECT_EQ(state().currentFolder, text(p / "menu"));
}

} // namespace
