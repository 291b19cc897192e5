// Every window of the album started under LANG=en_US.UTF-8: a few of its texts in English, none
// left in Japanese, and no face, label or caption cut at the fixed geometry the Japanese texts
// were laid out for.

#include "app/Application.h"
#include "app/MainWindow.h"
#include "folders/FolderTexts.h"
#include "nameconversion/NameConversionCommand.h"
#include "platform/FilePropertiesDialog.h"
#include "platform/QtDialogs.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/RecordingPrinter.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "resources/PictureButton.h"
#include "tests/support/EnglishInterface.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowFixture.h"
#include "viewer/PrintCorrectionWindow.h"
#include "wizard/WizardTexts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QListWidget>
#include <functional>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace {

// The control of the window that shows the text (a face's word, a label's or a button's text).
template <class T>
T* shown(QWidget* window, const QString& text)
{
    // Searches all descendants, hidden ones included, for an exact match and takes the first. A
    // PictureButton keeps its word in its face; the constexpr branch lets T have either face() or
    // text() without needing both.
    for (T* w : window->findChildren<T*>()) {
        if constexpr (std::is_same_v<T, PictureButton>) {
            if (w->face().text == text)
                return w;
        } else if (w->text() == text)
            return w;
    }
    // A text that is missing or translated differently ends here, so the tests compare the result
    // with nullptr.
    return nullptr;
}

// The shown top-level window whose title passes the test.
QWidget* topLevel(const std::function<bool(const QString&)>& title)
{
    // Hidden windows are passed over, since a window can exist before it is shown. With none found
    // the result is nullptr, which lets a caller poll until the window appears.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && title(w->windowTitle()))
            return w;
    return nullptr;
}

// Nothing cut and nothing left in Japanese; a picture of it for the eye.
void expectAllEnglishAndWhole(QWidget* window, const QString& screenshot)
{
    // The helper returns a list of the cut texts, so a failure names each of them at once. These
    // are EXPECTs, so the Japanese check and the screenshot still follow a failure.
    const QStringList cut = testsupport::cutTexts(window);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    const QStringList japanese = testsupport::japaneseTexts(window);
    EXPECT_TRUE(japanese.isEmpty()) << japanese.join(QLatin1Char('\n')).toStdString();
    testsupport::saveScreenshot(window, screenshot);
}

// Each test starts on the first page of a folder of 23 pictures, with the main window already
// found. Texts are looked up by their English wording, so finding a control also proves its
// translation.
class EnglishWindows : public AlbumWindowTest {
protected:
    void SetUp() override
    {
        AlbumWindowTest::SetUp();
        // Without the catalogue the texts would stay Japanese and every lookup would fail;
        // stopping here gives the cause instead.
        ASSERT_EQ(english.language(), platform::Language::English) << "the English catalogue was not built";
        ASSERT_TRUE(root.isValid());
        // 23 pictures fill one page of 20 and leave 3, hence "Page 1 / 2" below. The names run
        // from m00.jpg to m22.jpg, and the hue reaches 22 * 15 = 330, within the 0 to 359 that
        // fromHsv accepts.
        for (int i = 0; i < 23; ++i)
            writePicture(root.filePath(QStringLiteral("m%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), {90, 60},
                         QColor::fromHsv(i * 15, 160, 230));
        start(root.path());
        main = topLevel([](const QString& t) { return t.startsWith(QStringLiteral("Kestrov Photo Album")); });
        ASSERT_NE(main, nullptr) << "no main window with an English title";
        // Waits for the count, so no test looks at the window before the folder has been read.
        ASSERT_TRUE(testsupport::waitUntil([&] { return shown<QLabel>(main, QStringLiteral("23 pictures  Page 1 / 2")); }));
    }
    QWidget* mainWindow() { return main; }
    PictureButton* mainButton(const char* face)
    {
        // Reports a missing button without ending the test, so a loop over several faces names
        // each one that is absent.
        PictureButton* b = shown<PictureButton>(mainWindow(), QString::fromUtf8(face));
        EXPECT_NE(b, nullptr) << "no button " << face << " in the main window";
        return b;
    }

    // Constructed with the fixture, thus before SetUp opens the main window and its texts are
    // made.
    testsupport::EnglishInterface english;
    QTemporaryDir root;
    // Found by title in SetUp; the fixture does not own it.
    QWidget* main = nullptr;
};

TEST_F(EnglishWindows, MainWindow)
{
    QWidget* w = mainWindow();
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Kestrov Photo Album"))) << w->windowTitle().toStdString();
    // Called only for the check inside mainButton; the returned button is not needed.
    for (const char* face : {"Slideshow", "Catalogue print", "Layout print wizard", "File manager", "Sequential rename",
                             "Printer setup", "Reload", "Make menu", "Name"})
        mainButton(face);
    EXPECT_NE(shown<QLabel>(w, QStringLiteral("23 pictures  Page 1 / 2")), nullptr);
    EXPECT_NE(shown<QLabel>(w, QStringLiteral("↑ Pictures sent 0/20")), nullptr);
    expectAllEnglishAndWhole(w, QStringLiteral("english-main-window"));
}

TEST_F(EnglishWindows, FileManager)
{
    QTest::mouseClick(mainButton("File manager"), Qt::LeftButton);
    QWidget* w = mainWindow();
    // The panel's controls are descendants of the main window, so the same window is searched; the
    // first face found tells that the mode is up.
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown<PictureButton>(w, QStringLiteral("New folder")); }));
    for (const char* face : {"On this page", "In the folder", "Deselect", "Save", "Move", "Delete", "Close"})
        EXPECT_NE(shown<PictureButton>(w, QString::fromUtf8(face)), nullptr) << face;
    EXPECT_NE(shown<QLabel>(w, QStringLiteral("0 selected")), nullptr);
    expectAllEnglishAndWhole(w, QStringLiteral("english-file-manager"));
}

TEST_F(EnglishWindows, SequentialRename)
{
    QTest::mouseClick(mainButton("Sequential rename"), Qt::LeftButton);
    QWidget* w = mainWindow();
    // This label marks the rename controls as present before the others are looked up.
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown<QLabel>(w, QStringLiteral("numbered in order")); }));
    EXPECT_NE(shown<QLabel>(w, QStringLiteral("File name")), nullptr);
    EXPECT_NE(shown<PictureButton>(w, QStringLiteral("Close")), nullptr);
    expectAllEnglishAndWhole(w, QStringLiteral("english-sequential-rename"));
}

// The line beside the folder's caption for a name in another encoding, and the folder list's
// pop-up menu.
TEST_F(EnglishWindows, NameConversionLineAndFolderMenu)
{
    // A folder holding a picture whose name is Shift-JIS bytes (テスト.jpg) and a sub-folder.
    const QString folder = root.filePath(QStringLiteral("sjis"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    const QString scratch = folder + QStringLiteral("/scratch.jpg");
    // Written under a plain name and then renamed by its bytes: a QString path is encoded on its
    // way to the file system and would not arrive as these Shift-JIS bytes.
    writePicture(scratch, {32, 24}, Qt::red);
    // Removed by its bytes at the end: the temporary folder cannot remove a name it cannot read.
    struct RemovedAtEnd {
        QByteArray path;
        // Runs on every way out of the test, a failed ASSERT included, and before the fixture
        // destroys the temporary folder.
        ~RemovedAtEnd() { std::remove(path.constData()); }
    } sjisPicture{QFile::encodeName(folder) + "/\x83\x65\x83\x58\x83\x67.jpg"};
    ASSERT_EQ(std::rename(QFile::encodeName(scratch).constData(), sjisPicture.path.constData()), 0);
    MainWindow& f = app->mainWindow();
    f.setFolderPath(folder);
    NameConversionCommand& conversion = app->nameConversion();
    ASSERT_TRUE(testsupport::waitUntil([&] { return conversion.captionLine->isVisible(); }));
    const QString line = conversion.captionLine->text();
    // Only the picture counts: the sub-folder's name is plain ASCII, so the line speaks of one
    // name.
    EXPECT_TRUE(line.contains(QStringLiteral("1 name is in another encoding"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("Convert to UTF-8…"))) << line.toStdString();
    // The picture's own name reads テスト.jpg under its thumbnail; everything else is English.
    QStringList japanese = testsupport::japaneseTexts(&f);
    // removeAll returns how many entries it took out. Exactly one caption may be Japanese, and the
    // list must then be empty, so a second such text elsewhere still fails.
    EXPECT_EQ(japanese.removeAll(QStringLiteral("QLabel thumbnailCaptions(0): テスト.jpg")), 1)
        << japanese.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(japanese.isEmpty()) << japanese.join(QLatin1Char('\n')).toStdString();
    testsupport::saveScreenshot(&f, QStringLiteral("english-name-conversion"));

    // The menu of the sub-folder, from the keyboard's menu key.
    QListWidget* list = f.folderList;
    // The sub-folder is made the current row first, as a menu opened from the keyboard has no
    // click to choose one.
    ASSERT_TRUE(chooseInFolderList(QStringLiteral("/sub")));
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(1, 1), list->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(list, &key);
    QMenu* menu = conversion.folderMenu;
    ASSERT_TRUE(testsupport::waitUntil([&] { return menu->isVisible(); }));
    QStringList items;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            items << a->text();
    // The whole list is compared, so an added, missing or reordered entry fails; separators were
    // left out above because they carry no text.
    EXPECT_EQ(items, (QStringList{QStringLiteral("Open"), QStringLiteral("Convert names to UTF-8…")}))
        << items.join(QLatin1Char('|')).toStdString();
    menu->hide();
}

TEST_F(EnglishWindows, Viewer)
{
    // As a double click on the first picture opens it.
    app->state().currentFileName = app->state().pageFileNames[0];
    // The viewer takes its picture from currentFileName, so the name has to be set before this
    // call.
    app->showViewer();
    // Named in its caption once its picture has been read.
    QWidget* viewer = nullptr;
    // The result of the wait is not used: on a timeout viewer is still null, and the ASSERT below
    // reports it.
    testsupport::waitUntil([&] {
        viewer = topLevel([](const QString& t) { return t.startsWith(QStringLiteral("m00.jpg")); });
        return viewer != nullptr;
    });
    ASSERT_NE(viewer, nullptr);
    QWidget& v = *viewer;
    EXPECT_TRUE(v.windowTitle().endsWith(QStringLiteral("Right-click: pop-up menu"))) << v.windowTitle().toStdString();
    QStringList items;
    // Gathers the entries of all menus below the viewer, sub-menus too. The & of a shortcut letter
    // is part of text(), so the expected words carry it.
    for (const QMenu* menu : v.findChildren<QMenu*>())
        for (const QAction* a : menu->actions())
            items << a->text();
    for (const char* item : {"&Save", "Re&name", "&Move", "&Delete", "Open in Paint", "P&roperties",
                             "Send to the layout print wizard"})
        EXPECT_TRUE(items.contains(QString::fromUtf8(item))) << item << " in " << items.join(QLatin1Char('|')).toStdString();
    expectAllEnglishAndWhole(&v, QStringLiteral("english-viewer"));
}

TEST_F(EnglishWindows, Slideshow)
{
    QTest::mouseClick(mainButton("Slideshow"), Qt::LeftButton);
    // Looked up without waiting: the window must be visible when the click returns. Only the start
    // is compared, since the title goes on after the blanks.
    QWidget* slideshow = topLevel([](const QString& t) { return t.startsWith(QStringLiteral("Slideshow   ")); });
    ASSERT_NE(slideshow, nullptr);
    QWidget& s = *slideshow;
    // Searched as QAbstractButton, the base class that has text(), so the control's own class does
    // not matter.
    EXPECT_NE(shown<QAbstractButton>(&s, QStringLiteral("Small pictures at natural size")), nullptr);
    expectAllEnglishAndWhole(&s, QStringLiteral("english-slideshow"));
}

// Its help pages and the postcard warning fit their label too.
TEST_F(EnglishWindows, LayoutPrintWizard)
{
    // Filled before the wizard opens, so its window is checked with three pictures in it.
    for (int i = 0; i < 3; ++i)
        app->wizardList().append(root.filePath(QStringLiteral("m%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
    QTest::mouseClick(mainButton("Layout print wizard"), Qt::LeftButton);
    QWidget* w = topLevel([](const QString& t) { return t == QStringLiteral("Layout print wizard"); });
    ASSERT_NE(w, nullptr);
    for (const char* face : {"Print", "Save\nBMP", "PDF", "Clear", "Catalogue print of the wizard (A5)"})
        EXPECT_NE(shown<PictureButton>(w, QString::fromUtf8(face)), nullptr) << face;
    expectAllEnglishAndWhole(w, QStringLiteral("english-layout-print-wizard"));

    // Found by the text of page 0, which the wizard must show on opening. The pointer is kept
    // because the label can no longer be found by that text once it changes.
    QLabel* help = shown<QLabel>(w, wizard::texts::helpText(0));
    ASSERT_NE(help, nullptr);
    // Begins at 1, as page 0 was checked with the whole window above. The message counts from one,
    // so index 1 is reported as help page 2.
    for (int page = 1; page < wizard::texts::HelpPageCount; ++page) {
        help->setText(wizard::texts::helpText(page));
        const QStringList cut = testsupport::cutTexts(w);
        EXPECT_TRUE(cut.isEmpty()) << "help page " << page + 1 << ": " << cut.join(QLatin1Char('\n')).toStdString();
    }
    QRadioButton* postcard = shown<QRadioButton>(w, QStringLiteral("Card"));
    ASSERT_NE(postcard, nullptr);
    // click() acts as the user does and emits clicked; setChecked would emit only toggled.
    postcard->click();
    ASSERT_NE(shown<QLabel>(w, wizard::texts::postcardWarning()), nullptr);
    expectAllEnglishAndWhole(w, QStringLiteral("english-layout-print-wizard-postcard"));
}

TEST_F(EnglishWindows, CataloguePrint)
{
    // Without this flag the test would pass even if the timer's checks had never run.
    bool seen = false;
    // The window is modal: looked at once it is up, then closed.
    QTimer::singleShot(0, [&] {
        // Runs inside the modal window's own event loop. The wait covers a timer that fires before
        // the window is up; a failed ASSERT leaves only this lambda.
        ASSERT_TRUE(testsupport::waitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
        QWidget* w = QApplication::activeModalWidget();
        seen = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Catalogue print (A5)"));
        for (const char* option : {"Only the page shown", "Every page of the folder"})
            EXPECT_NE(shown<QRadioButton>(w, QString::fromUtf8(option)), nullptr) << option;
        // Two faces side by side, drawn at one size.
        for (const char* face : {"Print", "Save as\nPDF"})
            EXPECT_NE(shown<PictureButton>(w, QString::fromUtf8(face)), nullptr) << face;
        // The warning below belongs to this choice, so it is selected before the label is looked
        // up.
        shown<QRadioButton>(w, QStringLiteral("Every page of the folder"))->click();
        EXPECT_NE(shown<QLabel>(w, QStringLiteral("Cannot be cancelled once started.\nUse it when you have time.")),
                  nullptr);
        expectAllEnglishAndWhole(w, QStringLiteral("english-catalogue-print"));
        // Ends the modal loop and must come last: the click below returns only after the window
        // has closed.
        w->close();
    });
    QTest::mouseClick(mainButton("Catalogue print"), Qt::LeftButton);
    EXPECT_TRUE(seen);
}

// The folder's rename box is as wide as its title in a window manager's bar (bold, beside an
// icon and three buttons), in English and in Japanese.
TEST_F(EnglishWindows, FolderRenameBoxShowsItsWholeTitle)
{
    // Measured in bold, the wider case, so a window manager with a bold title font is covered.
    QFont bold = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (const QString& title : {folders::texts::renameTitle(), QStringLiteral("フォルダ名の変更")}) {
        // Stays 0 if the box is never seen, which fails the width check below. The lambda may hold
        // width and title by reference because input() does not return before the box is closed.
        int width = 0;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(testsupport::waitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
            QWidget* box = QApplication::activeModalWidget();
            EXPECT_EQ(box->windowTitle(), title);
            width = box->width();
            testsupport::saveScreenshot(box, title.startsWith(QLatin1Char('R')) ? QStringLiteral("english-folder-rename")
                                                                        : QStringLiteral("japanese-folder-rename"));
            box->close();
        });
        // Hides the fixture's scripted dialogs of the same name, so a real box opens and has a
        // width to measure.
        platform::QtDialogs dialogs;
        dialogs.input(mainWindow(), platform::InputRequest{folders::texts::renamePrompt(QStringLiteral("sub")), title, {}});
        // The 100 pixels leave room for the icon and buttons: a title 110 pixels wide needs a box
        // of at least 210.
        EXPECT_GE(width, metrics.horizontalAdvance(title) + 100) << title.toStdString();
    }
    // The loop compares the box with whatever renameTitle() returns, so this line is what proves
    // the first round was in English.
    EXPECT_EQ(folders::texts::renameTitle(), QStringLiteral("Rename folder"));
}

TEST_F(EnglishWindows, PrintPosition)
{
    // Set before the window is built, so the window finds the printer it is given as the default
    // one.
    printing.defaultPrinter = QStringLiteral("Living room");
    // Built directly with the fixture's services, so no other window has to be opened on the way
    // to it.
    PrintCorrectionWindow w(services, QStringLiteral("Living room"));
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Print position"));
    EXPECT_NE(shown<QLabel>(&w, QStringLiteral("Printer: Living room")), nullptr);
    EXPECT_NE(shown<QPushButton>(&w, QStringLiteral("Print calibration sheet")), nullptr);
    expectAllEnglishAndWhole(&w, QStringLiteral("english-print-position"));
}

TEST_F(EnglishWindows, Properties)
{
    // Filled by hand, so the expected texts do not depend on the file on disk: 1234567 must read
    // "1,234,567 bytes", which also checks the English grouping of digits.
    platform::FileProperties p;
    p.name = QStringLiteral("m00.jpg");
    p.folder = root.path();
    p.size = 1234567;
    p.pixelSize = QSize(90, 60);
    p.modified = QDateTime(QDate(2026, 4, 1), QTime(9, 30));
    // Although it has a parent, the dialog lives on the stack: it is destroyed at the end of the
    // test, before the main window, and leaves the parent's list of children then.
    platform::FilePropertiesDialog w(mainWindow(), p);
    // show() returns at once, unlike exec(), so the checks need no timer.
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Properties of m00.jpg"));
    for (const char* text : {"Name:", "Size:", "1,234,567 bytes", "90 × 60 pixels", "Read-only:", "No"})
        EXPECT_NE(shown<QLabel>(&w, QString::fromUtf8(text)), nullptr) << text;
    expectAllEnglishAndWhole(&w, QStringLiteral("english-properties"));
}

} // namespace
