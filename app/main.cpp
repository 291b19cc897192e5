#include "Application.h"

#include "platform/DesktopShell.h"
#include "platform/LinuxDrives.h"
#include "platform/ProgramLauncher.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtDialogs.h"
#include "platform/ScreenDisplaySettings.h"
#include "platform/SpiDecoderPlugin.h"
#include "browse/PictureLoading.h"
#include "resources/Fonts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestrov-album"));
    fonts::installJapaneseFonts();

    platform::QtDialogs dialogs;
    platform::ScreenDisplaySettings display;
    platform::LinuxDrives drives;
    platform::SpiDecoderPlugin decoder;   // ifjpeg.spi beside the program
    picture::configurePlatformLoader();
    platform::Services services;
    services.decoder = &decoder;
    services.dialogs = &dialogs;
    services.display = &display;
    services.drives = &drives;
    platform::DesktopShell shell(dialogs);
    platform::QtFileDialogs fileDialogs;
    platform::DesktopLauncher launcher;
    services.shell = &shell;
    services.fileDialogs = &fileDialogs;
    services.launcher = &launcher;

    Application app(services);
    app.StartUp();
    return QApplication::exec();
}
