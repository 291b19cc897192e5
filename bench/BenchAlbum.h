#pragma once
// One run of the album in a folder, as the benchmarks start it: scripted dialogs, a display of
// the given mode, one drive, and the JPEG plug-in built beside the benchmark's folder (or
// another plug-in file, such as the one that decodes every JPEG with libjpeg).

#include "app/Application.h"
#include "app/MainWindow.h"
#include "platform/SpiDecoderPlugin.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <memory>

namespace bench {

struct Album {
    platform::fake::ScriptedDialogs dialogs;
    platform::fake::FakeDisplaySettings display;
    platform::fake::FakeDrives drives;
    platform::SpiDecoderPlugin plugin;   // ifjpeg.spi beside the program's build folder
    platform::Services services;
    std::unique_ptr<Application> app;

    // thumbnailCaching: the caches the program turns on (the desktop's thumbnail cache under
    // $XDG_CACHE_HOME, the cells drawn lately, embedded thumbnails, the next page ahead).
    explicit Album(const QString& folder, platform::DisplayMode mode = {24, 4000, 3000, 60},
                   bool thumbnailCaching = false, const QString& pluginFile = QString())
        : plugin(pluginFile.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../ifjpeg.spi")
                                      : pluginFile)
    {
        services.decoder = &plugin;
        display.currentMode = mode;
        drives.list = {{"/", "/", platform::DriveKind::Fixed}};
        services.dialogs = &dialogs;
        services.display = &display;
        services.drives = &drives;
        QDir::setCurrent(folder);
        app = std::make_unique<Application>(services);
        app->setThumbnailCaching(thumbnailCaching);
        app->startUp();
    }
    MainWindow& mainWindow() { return app->mainWindow(); }
};

} // namespace bench
