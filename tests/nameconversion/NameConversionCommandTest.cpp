// The conversion of names to UTF-8 as the user meets it in the main window: the caption's line,
// the one question, the page, the folder list and the current file following the new names, the
// undo with Ctrl+Z, the folder list's pop-up menu from the keyboard, the refusals, and a stopped
// conversion taken up when its folder is opened again.

#include "../rename/RenameFixtures.h"
#include "nameconversion/Conversion.h"
#include "nameconversion/NameConversionCommand.h"
#include "nameconversion/NameConversionDialog.h"
#include "platform/PathText.h"
#include "rename/RenamePanel.h"
#include "tests/support/EnglishInterface.h"
#include "resources/PictureButton.h"
#include "tests/support/WindowFixture.h"
#include "wizard/WizardList.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

using platform::Answer;
using renametest::Folder;
using renametest::readTree;

namespace {

// Written as bytes because none of these three names is valid UTF-8: their first bytes 0x83, 0x8e
// and 0x97 cannot begin a UTF-8 sequence. The second bytes of this one are the ASCII codes of e, X
// and g, so its escaped form reads \x83e\x83X\x83g.
const std::string SjisTest = "\x83\x65\x83\x58\x83\x67";   // テスト
const std::string SjisPhoto = "\x8e\xca\x90\x5e";          // 写真
const std::string SjisTrip = "\x97\xb7\x8d\x73";           // 旅行

// Gives a path the text form in which the window's state is compared below. A plain UTF-8
// conversion would lose the bytes of a Shift-JIS name.
QString pathText(const std::string& bytes)
{
    return platform::textFromPathBytes(QByteArray::fromStdString(bytes));
}

class NameConversionInWindow : public AlbumWindowTest {
protected:
    // The base fixture is set up first. A failed ASSERT here keeps the test body from running, so
    // the tests can rely on an existing, empty album folder.
    void SetUp() override
    {
        AlbumWindowTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        album = tmp.path() + "/album";
        ASSERT_EQ(::mkdir(album.c_str(), 0755), 0);
    }

    // A small picture under a name given as bytes (relative to the album).
    void writePicture(const std::string& name)
    {
        // The picture is saved under an ASCII name and then renamed by its bytes, so that the
        // saving never has to encode a name that is not UTF-8.
        const QString scratch = QString::fromStdString(album) + QStringLiteral("/scratch.jpg");
        // The hue comes from the length of the name in bytes: SjisTest with ".jpg" has 10, and 10
        // * 37 % 360 is 10; "plain.jpg" has 9, which gives 333. Names of equal length share a
        // colour.
        AlbumWindowTest::writePicture(scratch, {32, 24}, QColor::fromHsv(int(name.size() * 37 % 360), 160, 230));
        // The folder part of the name must exist by now, so makeFolder comes before a picture
        // inside it. An existing file of that name is replaced. A failure ends this helper, not
        // the calling test.
        ASSERT_EQ(std::rename(scratch.toStdString().c_str(), (album + "/" + name).c_str()), 0);
    }
    void makeFolder(const std::string& name) { ASSERT_EQ(::mkdir((album + "/" + name).c_str(), 0755), 0); }

    // Opens the folder that album names at the time of the call, so a test writes its files, and
    // may point album deeper, beforehand. EXPECT is used because ASSERT needs a function returning
    // void.
    MainWindow& start()
    {
        MainWindow& f = AlbumWindowTest::start(QString::fromStdString(album));
        EXPECT_TRUE(idle());
        return f;
    }
    NameConversionCommand& command() { return app->nameConversion(); }
    // A hidden line gives an empty string, so isEmpty() is the check that no line is offered.
    QString line() { return command().captionLine->isVisible() ? command().captionLine->text() : QString(); }
    // Answers the question with the sub-folders' box as given, keeping what it showed.
    void answer(std::optional<bool> subFolders)
    {
        // Takes the place of the question until ask is set again. It requests one summary with the
        // given setting and returns that setting: true or false is an OK with or without
        // sub-folders, nullopt a cancel, whose summary is made without sub-folders.
        command().ask = [this, subFolders](QWidget*, const NameConversionDialog::Summarize& summarize) {
            ++asked;
            shown = summarize(subFolders.value_or(false));
            return subFolders;
        };
    }
    QStringList folderListPaths()
    {
        QStringList out;
        QListWidget* list = app->mainWindow().folderList;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->data(Qt::UserRole).toString();
        return out;
    }

    renametest::ScratchDir tmp;
    // Kept as bytes, so that names which are not UTF-8 can be appended to it unchanged.
    std::string album;
    // Tells whether the question was put at all: shown keeps its earlier value when it was not.
    int asked = 0;
    ConversionSummary shown;
};

TEST_F(NameConversionInWindow, ConvertsInOneQuestionTheWindowFollowsAndCtrlZGivesTheBytesBack)
{
    writePicture(SjisTest + ".jpg");
    makeFolder(SjisPhoto);
    writePicture(SjisPhoto + "/" + SjisTrip + ".jpg");
    writePicture("plain.jpg");
    const Folder before = readTree(album);
    MainWindow& f = start();
    // Two, not three: SjisTest.jpg and the folder SjisPhoto lie directly in the album, while the
    // picture inside that folder is left out. The question, answered with sub-folders, counts 3.
    EXPECT_TRUE(line().contains(QStringLiteral("文字コードの異なる名前が 2 件あります"))) << line().toStdString();
    EXPECT_TRUE(line().contains(QStringLiteral("UTF-8に変換…")));
    // A mode's panel takes the side column's place: the line goes with the browsing commands.
    click(f.renameModeButton);
    EXPECT_TRUE(line().isEmpty());
    click(app->renamePanel().closeButton);
    EXPECT_FALSE(state().renameModeActive);
    EXPECT_FALSE(line().isEmpty());
    // The current file is set under its old name, so that the checks after the conversion and
    // after the undo can see it carried to the new name and back.
    state().currentFilePath = pathText(album + "/" + SjisTest + ".jpg");
    state().currentFileName = pathText(SjisTest + ".jpg");

    answer(true);
    emit command().captionLine->linkActivated(QStringLiteral("convert"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(shown.count, 3);
    EXPECT_TRUE(shown.renamings.contains(QStringLiteral("\\x83e\\x83X\\x83g.jpg → テスト.jpg")))
        << shown.renamings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown.refusal.isEmpty());

    Folder converted;
    // The expected tree is the old one with the byte sequences in its names replaced: the picture
    // in the folder becomes 写真/旅行.jpg, and plain.jpg stays. Contents are carried over as they
    // were, so a changed picture fails the comparison too. The inner loop ends because the UTF-8
    // names do not contain the sequences searched for.
    for (const auto& [name, contents] : before) {
        std::string n = name;
        for (const auto& [from, to] : {std::pair{SjisTest, std::string("テスト")}, {SjisPhoto, "写真"}, {SjisTrip, "旅行"}})
            for (std::size_t at; (at = n.find(from)) != std::string::npos;)
                n.replace(at, from.size(), to);
        converted[n] = contents;
    }
    EXPECT_EQ(readTree(album), converted);
    EXPECT_TRUE(f.fileList.names().contains(QStringLiteral("テスト.jpg")));
    EXPECT_TRUE(folderListPaths().contains(QString::fromStdString(album) + QStringLiteral("/写真")));
    EXPECT_EQ(state().currentFilePath, QString::fromStdString(album) + QStringLiteral("/テスト.jpg"));
    EXPECT_EQ(state().currentFileName, QStringLiteral("テスト.jpg"));
    EXPECT_TRUE(line().contains(QStringLiteral("3 件の名前をUTF-8に変換しました"))) << line().toStdString();
    EXPECT_TRUE(line().contains(QStringLiteral("元に戻す")));
    testsupport::saveScreenshot(&f, QStringLiteral("name-conversion-done"));

    // The answer is scripted before the key press, since the confirmation comes up while the undo
    // is being handled.
    dialogs.expectMessage(Answer::Ok, QStringLiteral("直前の変換を取り消して、3 件の名前を元の名前に戻します。"));
    // Qt matches a shortcut against the active window, so the window is activated before the key
    // is sent.
    f.activateWindow();
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(idle());
    ASSERT_FALSE(dialogs.messages().empty());
    EXPECT_EQ(dialogs.messages().back().request.title, QStringLiteral("確認（名前の変換を元に戻す）"));
    EXPECT_EQ(readTree(album), before) << "byte-exact";
    EXPECT_EQ(state().currentFilePath, pathText(album + "/" + SjisTest + ".jpg"));
    EXPECT_TRUE(line().contains(QStringLiteral("文字コードの異なる名前が 2 件あります")));
}

TEST_F(NameConversionInWindow, TheFolderListMenuFromTheKeyboardActsOnThatFolder)
{
    makeFolder("sub");
    writePicture("sub/" + SjisTest + ".jpg");
    writePicture(SjisPhoto + ".jpg");
    MainWindow& f = start();
    QListWidget* list = f.folderList;
    ASSERT_TRUE(chooseInFolderList(QStringLiteral("/sub")));

    for (const bool shiftF10 : {false, true}) {
        if (shiftF10) {
            QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        } else {
            // The event's point is fixed at (1, 1), whichever row was chosen; its reason,
            // Keyboard, marks it as not coming from the mouse.
            QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(1, 1), list->mapToGlobal(QPoint(1, 1)));
            QApplication::sendEvent(list, &key);
        }
        QMenu* menu = command().folderMenu;
        ASSERT_TRUE(testsupport::waitUntil([&] { return menu->isVisible(); })) << (shiftF10 ? "Shift+F10" : "menu key");
        ASSERT_FALSE(menu->actions().isEmpty());
        EXPECT_EQ(menu->actions().back()->text(), QStringLiteral("名前をUTF-8に変換…"));
        // Hidden again, or the second pass would find the menu of the first still visible and pass
        // without Shift+F10 having done anything.
        menu->hide();
    }
    answer(false);
    command().convertAction->trigger();
    ASSERT_TRUE(idle());
    EXPECT_EQ(asked, 1);
    // The contents are read from the tree being checked, so this compares the names: the picture
    // in sub has its new name, while the one directly in the album keeps its Shift-JIS name.
    EXPECT_EQ(readTree(album), (Folder{{"sub", "<dir>"},
                                       {"sub/テスト.jpg", readTree(album)["sub/テスト.jpg"]},
                                       {SjisPhoto + ".jpg", readTree(album)[SjisPhoto + ".jpg"]}}))
        << "the folder acted on, not the one shown";
    EXPECT_EQ(readTree(album).count("sub/テスト.jpg"), 1u);
}

// The caption's line beside a path too long for both: the path gives way from its left ("…" and
// its end, the whole in its tool tip), so that the line never covers it; a short path shows whole
// with the line after it. In Japanese and in English (the longer line).
class CaptionLineBesideThePath : public NameConversionInWindow, public ::testing::WithParamInterface<bool> {
protected:
    // Empty for the Japanese run. As a member it outlasts the test body, and it is destroyed
    // before the base fixture's members.
    std::optional<testsupport::EnglishInterface> english;
};

TEST_P(CaptionLineBesideThePath, NeverCoversThePathWhichIsCutFromTheLeftWhenLong)
{
    // The language is set before start(), so that the window is built with it.
    if (GetParam()) {
        english.emplace();
        ASSERT_EQ(english->language(), platform::Language::English) << "the English catalogue was not built";
    }
    writePicture(SjisTest + ".jpg");
    const QString shortPath = pathText(album);
    makeFolder("holiday-pictures-from-the-old-laptop");
    makeFolder("holiday-pictures-from-the-old-laptop/summer-2003-camera");
    // From here on the helpers and start() work in the deep folder. Both folders hold a name to
    // convert, so the line shows in either.
    album += "/holiday-pictures-from-the-old-laptop/summer-2003-camera";
    writePicture("\x83J\x83\x81\x83\x89.jpg");
    writePicture(SjisPhoto + ".jpg");
    const QString longPath = pathText(album);
    MainWindow& f = start();
    QLabel* title = f.folderTitle;
    QLabel* lineLabel = command().captionLine;
    ASSERT_FALSE(line().isEmpty());
    // The right end of the drawn text, which can differ from the label's own right edge. It is
    // worked out anew at each call, because the title's text changes during the test.
    const auto drawnEnd = [&] { return title->x() + title->fontMetrics().horizontalAdvance(title->text()); };

    ASSERT_TRUE(testsupport::waitUntil([&] { return title->text() != longPath; })) << "the long path is shown whole";
    const QString shownPath = title->text();
    EXPECT_TRUE(shownPath.startsWith(QStringLiteral("…"))) << shownPath.toStdString();
    // mid(1) drops the "…", and the rest has to be the unbroken end of the path: "…2003-camera"
    // would pass, a path cut in its middle would not.
    EXPECT_TRUE(longPath.endsWith(shownPath.mid(1))) << shownPath.toStdString();
    EXPECT_LT(drawnEnd(), lineLabel->x());
    EXPECT_EQ(title->toolTip(), longPath);
    testsupport::saveScreenshot(f.pageArea, QStringLiteral("caption-line-beside-a-long-path-%1")
                                                .arg(GetParam() ? QStringLiteral("en") : QStringLiteral("ja")));

    f.setFolderPath(shortPath);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(testsupport::waitUntil([&] { return title->text() == shortPath; }));
    ASSERT_FALSE(line().isEmpty());
    // The gap is exactly 16 pixels: with the title at x 10 and a text 200 wide, the line begins at
    // 226.
    EXPECT_EQ(lineLabel->x(), drawnEnd() + 16) << "the line right after a short path";
    EXPECT_TRUE(title->toolTip().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, CaptionLineBesideThePath, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "Japanese"; });

// A read-only place, as a read-only medium refuses it (tests run as root, whom permissions do
// not stop).
class ReadOnlyPlace final : public platform::FileSystem {
protected:
    // The MayChange step alone gets EROFS, and the other steps get 0. The refusal in the test
    // therefore comes from asking whether the folder may be changed, not from a rename that failed
    // midway.
    int before(Step step, const platform::FsPath&) override { return step == Step::MayChange ? EROFS : 0; }
};

TEST_F(NameConversionInWindow, RefusalsComeBeforeAnythingMovesWithALineNamingTheCause)
{
    writePicture(SjisTest + ".jpg");
    writePicture("テスト.jpg");
    writePicture(SjisPhoto + ".jpg");
    writePicture("\x80\xfd.jpg");
    makeFolder("旅");
    writePicture("旅/" + SjisTrip + ".jpg");
    const Folder before = readTree(album);
    start();
    const QString folder = pathText(album);

    // A new name that exists already as UTF-8: the question says so, and OK stays refused.
    answer(true);
    dialogs.expectMessage(Answer::Ok, QStringLiteral("名前をUTF-8に変換できません\n「テスト.jpg」という名前のものがすでにあります。"));
    command().convert(folder);
    EXPECT_EQ(shown.refusal, QStringLiteral("「テスト.jpg」という名前のものがすでにあります。"));
    EXPECT_EQ(shown.undecodableCount, 1) << "the name that is not Shift-JIS either is listed";
    EXPECT_EQ(shown.undecodable, QStringList{QStringLiteral("\\x80\\xFD.jpg")});
    EXPECT_EQ(readTree(album), before);

    // With the existing テスト.jpg gone, the refusals below cannot come from the name collision.
    ASSERT_EQ(std::remove((album + "/テスト.jpg").c_str()), 0);
    const Folder withoutCollision = readTree(album);
    // A picture the wizard holds: refused before the question is shown.
    const QString wizardHolds = QStringLiteral("このフォルダには、設定印刷ウイザードにて使用中のファイルが存在します。\n"
                                               "設定印刷ウイザード上のファイルをクリアした後、実行できます。");
    // Called after a refused conversion, since it reads the last message. It empties the wizard's
    // list, so that the next case starts with nothing held, and checks that no file has changed.
    const auto expectWizardRefusal = [&] {
        EXPECT_EQ(dialogs.messages().back().request.title, QStringLiteral("名前をUTF-8に変換できません"));
        app->wizardList().clear();
        EXPECT_EQ(readTree(album), withoutCollision);
    };
    const QString heldPhoto = pathText(album + "/" + SjisPhoto + ".jpg");
    app->wizardList().append(heldPhoto);
    // The count is 1 here, from the collision case. It stays 1 for a picture held in the folder
    // itself and becomes 2 for one held in a sub-folder.
    const int askedBefore = asked;
    dialogs.expectMessage(Answer::Ok, wizardHolds);
    command().convert(folder);
    EXPECT_EQ(asked, askedBefore) << "the question came before the refusal";
    expectWizardRefusal();
    // Held in a sub-folder only: the question says so with the sub-folders included, and OK is refused.
    app->wizardList().append(pathText(album + "/旅/" + SjisTrip + ".jpg"));
    dialogs.expectMessage(Answer::Ok, wizardHolds);
    command().convert(folder);
    EXPECT_EQ(asked, askedBefore + 1);
    EXPECT_EQ(shown.refusal, wizardHolds);
    expectWizardRefusal();
    // Taken into the wizard while the question is open: refused after OK all the same.
    command().ask = [&](QWidget*, const NameConversionDialog::Summarize&) {
        // The picture enters the list after the check that precedes the question, so a second
        // check after the answer has to find it. The answer leaves sub-folders out, but this
        // picture lies in the folder itself.
        app->wizardList().append(heldPhoto);
        return std::optional<bool>(false);
    };
    dialogs.expectMessage(Answer::Ok, wizardHolds);
    command().convert(folder);
    expectWizardRefusal();
    answer(true);

    // A read-only folder.
    ReadOnlyPlace readOnly;
    command().setFileSystem(&readOnly);
    dialogs.expectMessage(Answer::Ok, QStringLiteral("名前をUTF-8に変換できません\nこのフォルダには書き込めません。"));
    command().convert(folder);
    // Reset before readOnly goes out of scope, so that the command is not left with a pointer to a
    // destroyed object; the last conversion below also has to be able to write.
    command().setFileSystem(nullptr);
    EXPECT_EQ(readTree(album), withoutCollision);

    // Cancelled: nothing.
    answer(std::nullopt);
    command().convert(folder);
    EXPECT_EQ(readTree(album), withoutCollision);
    // Left alone by a conversion too.
    answer(false);
    command().convert(folder);
    ASSERT_TRUE(idle());
    EXPECT_EQ(readTree(album).count("\x80\xfd.jpg"), 1u);
    EXPECT_EQ(readTree(album).count("写真.jpg"), 1u);
}

TEST_F(NameConversionInWindow, AConversionStoppedByACrashIsFinishedWhenItsFolderIsOpened)
{
    writePicture(SjisTest + ".jpg");
    writePicture(SjisPhoto + ".jpg");
    writePicture("x" + SjisTrip + ".jpg");
    nameconv::Conversion c;
    // The conversion is prepared without the window and on the real file system; just its run goes
    // through the one that stops.
    ASSERT_TRUE(nameconv::prepare(platform::posixFileSystem(), album, false, c).ok());
    renametest::StoppingFileSystem stopping;
    stopping.stopAt = 12;   // within the renames, after the journal
    nameconv::runPlans(stopping, c.plans);
    // The journal left behind shows that the run was cut off midway. Without it the start below
    // would have nothing to recover.
    ASSERT_EQ(readTree(album).count(".kestrov-rename-journal"), 1u);

    // Scripted before start(), because the recovery question comes up while the folder is being
    // opened.
    dialogs.expectMessage(Answer::Yes);
    start();
    ASSERT_FALSE(dialogs.messages().empty());
    EXPECT_EQ(dialogs.messages().front().request.title, QStringLiteral("名前の変換の復旧"));
    const Folder now = readTree(album);
    // Three pictures went in, so a fourth entry would be a leftover of the stopped run.
    EXPECT_EQ(now.size(), 3u) << "no journal, no temporary name";
    for (const char* name : {"テスト.jpg", "写真.jpg", "x旅行.jpg"})
        EXPECT_EQ(now.count(name), 1u) << name;
    EXPECT_TRUE(line().contains(QStringLiteral("元に戻す"))) << "the finished conversion can be undone";
}

TEST(NameConversionQuestion, ShowsThePlanMakesItAgainForTheSubFoldersAndDefaultsToOk)
{
    // Records the setting of each summary the dialog requests, in order.
    std::vector<bool> asked;
    NameConversionDialog dialog(nullptr, [&](bool subFolders) {
        asked.push_back(subFolders);
        ConversionSummary s;
        // With sub-folders the summary counts 250 names but lists 200 of them, so the dialog's
        // text has to end by saying that 250 - 200 = 50 more follow.
        s.count = subFolders ? 250 : 1;
        for (int i = 0; i < (subFolders ? 200 : 1); ++i)
            s.renamings << QStringLiteral("\\x83e\\x83X\\x83g%1.jpg → テスト%1.jpg").arg(i);
        if (subFolders)
            s.refusal = QStringLiteral("「テスト.jpg」という名前のものがすでにあります。");
        return s;
    });
    dialog.show();
    QPushButton* ok = dialog.buttons->button(QDialogButtonBox::Ok);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("名前をUTF-8に変換"));
    testsupport::saveScreenshot(&dialog, QStringLiteral("name-conversion-question"));
    dialog.subFoldersCheck->setChecked(true);
    // One request when the dialog is made, one when the box is ticked, and no others.
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));
    EXPECT_FALSE(ok->isEnabled()) << "a refused plan cannot be run";
    const QString text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("conversionList"))->toPlainText();
    EXPECT_TRUE(text.endsWith(QStringLiteral("…ほか 50 件")));
    testsupport::saveScreenshot(&dialog, QStringLiteral("name-conversion-question-refused"));
}

} // namespace
