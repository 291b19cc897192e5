// The BMP Suite through the thumbnail path: good files are drawn, questionable and bad ones are
// either drawn or shown as the placeholder, and none of them takes the page down.

#include "app/Application.h"
#include "app/MainWindow.h"
#include "browse/ThumbnailPipeline.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/ScriptedDialogs.h"
#include "resources/PictureBox.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Gives the paths in name order. A missing or empty folder yields an empty list, over which a loop
// would pass without testing anything, so the callers check the count first.
QStringList bmps(const QString& folder)
{
    QDir dir(testsupport::corpusPath(QStringLiteral("bmpsuite/") + folder));
    QStringList paths;
    for (const QString& name : dir.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

TEST(BmpSuite, GoodFilesDecodeAndTheOthersDecodeOrFailCleanly)
{
    REQUIRE_CORPUS(QStringLiteral("bmpsuite"));
    const QStringList good = bmps(QStringLiteral("g"));
    // An exact count, so that an incomplete corpus fails here instead of quietly testing fewer
    // files.
    ASSERT_EQ(good.size(), 27);
    for (const QString& path : good) {
        const thumbs::Decoded d = thumbs::decodeWithImageReader(path, 96);
        EXPECT_TRUE(d.ok) << path.toStdString();
        EXPECT_FALSE(d.naturalSize.isEmpty()) << path.toStdString();
    }
    for (const QString& folder : {QStringLiteral("q"), QStringLiteral("b")}) {
        const QStringList paths = bmps(folder);
        ASSERT_FALSE(paths.isEmpty());
        for (const QString& path : paths) {
            const thumbs::Decoded d = thumbs::decodeWithImageReader(path, 96);
            if (d.ok) {
                EXPECT_FALSE(d.image.isNull()) << path.toStdString();
                // At most 2^28 = 268435456 pixels. The product is taken in 64 bits because 65536 x
                // 65536, for one, would overflow an int.
                EXPECT_LE(qint64(d.image.width()) * d.image.height(), qint64(1) << 28) << path.toStdString();
            }
            // A thumbnail is made of whatever came back, or of the placeholder.
            const thumbs::Thumb t = thumbs::Pipeline::fitIntoCell(d, 100, QImage(100, 100, QImage::Format_RGB32));
            // A cell filled with the placeholder must still say that its decode failed.
            EXPECT_EQ(t.ok, d.ok) << path.toStdString();
        }
    }
}

TEST(BmpSuite, AFolderOfGoodFilesIsDrawnWithoutPlaceholders)
{
    REQUIRE_CORPUS(QStringLiteral("bmpsuite"));
    platform::fake::ScriptedDialogs dialogs;
    dialogs.onFailure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
    platform::fake::FakeDisplaySettings display;
    platform::fake::FakeDrives drives;
    drives.list = {{QStringLiteral("/"), QStringLiteral("/"), platform::DriveKind::Fixed}};
    platform::Services services;
    services.dialogs = &dialogs;
    services.display = &display;
    services.drives = &drives;
    const QString previous = QDir::currentPath();
    // Set before the application is built, since its start page is expected to list the working
    // folder.
    QDir::setCurrent(testsupport::corpusPath(QStringLiteral("bmpsuite/g")));
    {
        Application app(services);
        app.startUp();
        MainWindow& f = app.mainWindow();
        // 27 files at 20 cells a page make two pages, so the loop below finds all its 20 cells
        // filled.
        EXPECT_EQ(f.pageInfoLabel->text(), QStringLiteral("27枚　　Page　1 / 2"));
        // A default Decoded is not ok, so this is the placeholder just as a failed cell would show
        // it.
        const QImage placeholder = thumbs::Pipeline::fitIntoCell({}, 100, f.storedPictures[1]).image;
        for (int i = 0; i < 20; ++i) {
            const QImage& cell = f.thumbnailCells[std::size_t(i)]->image();
            // QImages of different size or format compare unequal, so without the crop and the
            // conversion the check would pass even for a placeholder.
            const QImage drawn = cell.copy(QRect(QPoint(0, 0), placeholder.size()));
            EXPECT_NE(drawn, placeholder.convertToFormat(drawn.format()))
                << app.state().pageFileNames[std::size_t(i)].toStdString();
        }
        testsupport::saveScreenshot(&f, QStringLiteral("bmpsuite-good"));
    }
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(previous);
}

} // namespace
