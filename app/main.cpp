/*
 * Starts the album: answers help and version on the console, or else sets up the toolkit, the
 * language and the platform services and runs the application. The command line is parsed twice,
 * before and after the toolkit removes its own options. Services holds pointers to objects that
 * live on main's stack, so their order of declaration matters.
 */
#include "Application.h"
#include "CommandLine.h"
#include "QtTranslation.h"

#include "platform/CupsPrintSystem.h"
#include "platform/DesktopShell.h"
#include "platform/LinuxDrives.h"
#include "platform/PathText.h"
#include "platform/ProgramLauncher.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtDialogs.h"
#include "platform/ScreenDisplaySettings.h"
#include "platform/SpiDecoderPlugin.h"
#include "browse/PictureLoading.h"
#include "resources/Fonts.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // argc is captured by reference because QApplication lowers it and closes the gaps in argv;
    // the second call then sees only the options left. Counting from 1 skips the program's name.
    const auto arguments = [&argc, argv] {
        QList<QByteArray> args;
        for (int i = 1; i < argc; ++i)
            args.append(QByteArray(argv[i]));
        return args;
    };
    // Help and version are answered without a display.
    cmdline::StartRequest start = cmdline::parse(arguments(), platform::currentFolder());
    // Only these two kinds are acted on here. An unknown option may still be one of the toolkit's,
    // so errors wait for the second parse.
    if (start.kind == cmdline::StartRequest::Help || start.kind == cmdline::StartRequest::Version) {
        // No window: the catalogue needs only the core application.
        QCoreApplication core(argc, argv);
        translation::install(core, translation::chosenLanguage());
        const QString text = start.kind == cmdline::StartRequest::Help ? cmdline::helpText() : cmdline::versionText();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    // A process may hold only one application object at a time; the core one above is gone by now,
    // as its branch returns.
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestrov-album"));
    fonts::installJapaneseFonts();
    translation::install(qapp, translation::chosenLanguage());
    // What is left once the toolkit has taken its own options (-platform, -style, …).
    start = cmdline::parse(arguments(), platform::currentFolder());
    if (start.kind == cmdline::StartRequest::UnknownOption || start.kind == cmdline::StartRequest::ExtraArgument) {
        std::fputs(cmdline::usageErrorText(start).toLocal8Bit().constData(), stderr);
        return cmdline::UsageErrorStatus;
    }

    // These objects must outlive the Application that uses them. Being declared before it, they
    // are destroyed after it.
    platform::QtDialogs dialogs;
    platform::ScreenDisplaySettings display;
    platform::LinuxDrives drives;
    platform::SpiDecoderPlugin decoder;   // ifjpeg.spi beside the program or installed
    picture::configurePlatformLoader();
    platform::Services services;
    services.decoder = &decoder;
    services.dialogs = &dialogs;
    services.display = &display;
    services.drives = &drives;
    platform::DesktopShell shell(dialogs);
    platform::QtFileDialogs fileDialogs(&dialogs);
    platform::DesktopLauncher launcher;
    services.shell = &shell;
    services.fileDialogs = &fileDialogs;
    services.launcher = &launcher;
    platform::CupsPrintSystem printing;
    services.printing = &printing;

    // The album starts in the process's current folder, so a folder asked for becomes it.
    cmdline::enterStartFolder(start, dialogs);

    // Made after the start folder has been entered, since the current folder is where the album
    // begins.
    Application app(services);
    app.setThumbnailCaching(true);
    // The picture has to be set before exec, which doesn't return until the event loop ends.
    if (start.kind == cmdline::StartRequest::Picture)
        app.setStartPicture(start.folder, start.fileName);
    return app.exec();
}
