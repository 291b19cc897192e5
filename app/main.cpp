#include "Application.h"

#include "platform/LinuxDrives.h"
#include "platform/QtDialogs.h"
#include "platform/ScreenDisplaySettings.h"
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
    platform::Services services;
    services.dialogs = &dialogs;
    services.display = &display;
    services.drives = &drives;

    Application app(services);
    app.StartUp();
    return QApplication::exec();
}
