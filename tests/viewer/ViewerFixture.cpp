/*
 * Sets up a temporary picture folder, scripted dialogs, file dialogs, shell and launcher, and a
 * private trash, then opens viewers or builds the main window's commands on them. SetUp has to run
 * first, since both take the services it fills in. Redraw requests from either window are counted
 * in renders instead of drawing a page. TearDown verifies the scripts and undoes the two changes
 * that outlive a test, the working directory and XDG_DATA_HOME.
 */
#include "ViewerFixture.h"

#include "resources/Faces.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

void ViewerFixture::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    previousFolder = QDir::currentPath();
    // Set before the shell and the file dialogs below copy this handler; it turns a complaint from
    // any of the three fakes into a test failure.
    dialogs.onFailure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
    display.currentMode = {24, 1280, 1024, 60};
    services.dialogs = &dialogs;
    services.display = &display;
    // Deleted files go to a trash of the test's own.
    ASSERT_TRUE(dataHome.isValid());
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing; TearDown relies on that to unset or restore it.
    previousDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    // The engine asks through the scripted dialogs, so its questions need scripted answers as
    // well.
    engine = std::make_unique<platform::FileOperationEngine>(dialogs);
    shell.attachEngine(engine.get());
    shell.onFailure = dialogs.onFailure;
    fileDialogs.onFailure = dialogs.onFailure;
    services.shell = &shell;
    services.fileDialogs = &fileDialogs;
    services.launcher = &launcher;
    state.currentFolder = folder.path();
    fileList.setPath(folder.path());
    fileList.setPattern(QStringLiteral("*.jpg;*.bmp;*.gif"));
}

void ViewerFixture::TearDown()
{
    dialogs.verifyAllUsed();
    fileDialogs.verifyAllUsed();
    shell.verifyAllUsed();
    // Null when the viewer has already destroyed itself, and deleting null does nothing.
    delete viewer.data();
    QDir::setCurrent(previousFolder);
    if (previousDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previousDataHome);
}

QString ViewerFixture::writePicture(const QString& name, QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // In Format_RGB32 a pixel is one 32-bit QRgb, which makes the cast valid.
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Red rises from left to right and green from top to bottom: at width 64 the last column
        // gives 63 * 255 / 63 = 255. The max keeps a picture one pixel wide or high from dividing
        // by zero.
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 255) / std::max(1, size.width() - 1), (y * 255) / std::max(1, size.height() - 1), 160);
    }
    QPainter p(&image);
    p.setPen(QPen(Qt::white, 4));
    // A pen 4 wide reaches 2 pixels to each side of its line, so the inset of 2 keeps the frame
    // inside the picture.
    p.drawRect(image.rect().adjusted(2, 2, -2, -2));
    p.end();
    const QString path = QDir(folder.path()).filePath(name);
    EXPECT_TRUE(image.save(path, format)) << path.toStdString();
    return path;
}

Viewer& ViewerFixture::open(const QString& fileName)
{
    Viewer& v = openWithoutWaiting(fileName);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !v.showsNothingYet(); }));
    return v;
}

Viewer& ViewerFixture::openWithoutWaiting(const QString& fileName)
{
    state.currentFileName = fileName;
    Viewer::MainWindowLink link;
    link.window = &mainWindow;
    link.fileList = &fileList;
    link.renderPage = [this] {
        ++renders;
        // The pointer is tested first because the redraw may come after the viewer has been
        // destroyed.
        viewerOpenAtRender = viewer && viewer->isVisible();
    };
    link.readFailedPicture = faces::storedPicture(1);
    link.pictureCursor = QCursor(Qt::PointingHandCursor);
    link.dragCursor = QCursor(Qt::OpenHandCursor);
    // These three are handed over when the viewer is created, so a test sets them before opening
    // it.
    link.firstLook = firstLook;
    link.decode = decode;
    link.budget = budget;
    viewer = new Viewer(state, services, wizard, link);
    viewer->load();
    viewer->show();
    testsupport::waitUntil([&] { return viewer->isVisible(); });
    return *viewer;
}

bool ViewerFixture::viewerGone()
{
    return testsupport::waitUntil([&] {
        // Each try sends the pending deletions itself, and the QPointer turns null once the
        // destructor has run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return viewer.isNull();
    });
}

SingleFileCommands& ViewerFixture::mainCommands()
{
    // Built on first use and kept for the rest of the test. Its redraw callback only counts and
    // leaves viewerOpenAtRender alone.
    if (!mainCommands_)
        mainCommands_ = std::make_unique<SingleFileCommands>(SingleFileCommands::mainWindowContext(
            &mainWindow, state, services, wizard, fileList, [this] { ++renders; }));
    return *mainCommands_;
}

QString ViewerFixture::pathOf(const QString& name) const
{
    return QDir(folder.path()).filePath(name);
}

bool ViewerFixture::exists(const QString& name) const
{
    return QFileInfo::exists(pathOf(name));
}

bool ViewerFixture::inTrash(const QString& name) const
{
    const QDir trash(dataHome.path() + QStringLiteral("/Trash"));
    // A trashed file has two parts, the file under files and its record under info; finding only
    // one of them is not enough.
    return QFileInfo::exists(trash.filePath(QStringLiteral("files/") + name))
        && QFileInfo::exists(trash.filePath(QStringLiteral("info/") + name + QStringLiteral(".trashinfo")));
}
