#pragma once
// One run of the album: the shared state, the outside services and the windows.

#include "state/SharedState.h"
#include "platform/Services.h"
#include "wizard/WizardList.h"

#include <QPointer>
#include <memory>

class MainWindow;
class Viewer;
class FileManagerPanel;
class RenamePanel;
class NameConversionCommand;
class Slideshow;
class ScreenRatio;
class LayoutWizard;
class MainWindowMenu;
namespace catalogue {
class AlbumPrint;
}
namespace folders {
class FolderCommands;
}
class Navigation;
class DesktopHabits;

class Application {
public:
    explicit Application(const platform::Services& services);
    ~Application();

    // The program's entry procedure.
    void startUp();
    // Pages draw from the cells drawn lately, the desktop's shared thumbnail cache and the
    // cameras' embedded thumbnails, and the next page is decoded ahead. Set before the main
    // window is first used; the program turns it on, tests that count decodes leave it off.
    void setThumbnailCaching(bool on) { thumbnailCaching_ = on; }
    // A picture to show once started (named on the command line): its folder is the process's
    // current folder, and startUp ends on the page that holds it, its caption marked.
    void setStartPicture(const QString& folder, const QString& fileName)
    {
        startFolder_ = folder;
        startFileName_ = fileName;
    }
    // Starts up and runs the event loop until the program ends. Returns at once when the user
    // ended the program while the first page was still being drawn, before any loop ran.
    int exec();
    // Ends the program: hides every window and leaves every running event loop.
    void endProgram();
    bool ended() const { return ended_; }

    // The main window; created, laid out and shown on first use.
    MainWindow& mainWindow();
    bool mainWindowExists() const { return mainWindow_ != nullptr; }
    // The viewer on currentFileName; created and loaded on first use, destroyed when it closes.
    Viewer& viewer();
    bool viewerExists() const;
    // A show request: opens the viewer, or brings the open one to the front without loading again.
    void showViewer();
    // The slideshow of the main window's file list; created and loaded on first use, destroyed
    // when it closes. A show request brings an open one to the front without loading again.
    Slideshow& slideshow();
    bool slideshowExists() const;
    void showSlideshow();

    // The file-manager panel of the main window.
    FileManagerPanel& fileManager();
    // The sequential-rename panel of the main window.
    RenamePanel& renamePanel();
    // The conversion of names that are not UTF-8 (the folder caption's line, the folder list's menu).
    NameConversionCommand& nameConversion();
    // The layout print wizard; created and loaded on first use, destroyed when it closes.
    LayoutWizard& layoutWizard();
    bool layoutWizardExists() const;

    // The pictures sent to the layout print wizard, shown in the main window's wizardEntryList and wizardCountLabel.
    WizardList& wizardList() { return wizard_; }
    // Keyboard and folder navigation of the main window (created with it).
    Navigation& navigation() { mainWindow(); return *navigation_; }
    // The keyboard, wheel, drag-and-drop and clipboard habits of the main window (created with it).
    DesktopHabits& desktopHabits() { mainWindow(); return *desktopHabits_; }
    // Follows the main window to screens of other device-pixel ratios.
    ScreenRatio& screenRatio() { mainWindow(); return *screenRatio_; }

    SharedState& state() { return state_; }
    const platform::Services& services() const { return services_; }

private:
    void installFileManager(MainWindow& f);
    void installRename(MainWindow& f);
    void installNameConversion(MainWindow& f);

    SharedState state_;
    platform::Services services_;
    std::unique_ptr<MainWindow> mainWindow_;
    QPointer<LayoutWizard> layoutWizard_;
    WizardList wizard_;
    std::unique_ptr<MainWindowMenu> mainMenu_;
    std::unique_ptr<folders::FolderCommands> folderCommands_;
    std::unique_ptr<FileManagerPanel> fileManager_;
    std::unique_ptr<RenamePanel> rename_;
    std::unique_ptr<NameConversionCommand> nameConversion_;
    QPointer<Viewer> viewer_;
    bool ended_ = false;
    Navigation* navigation_ = nullptr;
    DesktopHabits* desktopHabits_ = nullptr;  // owned by the main window
    ScreenRatio* screenRatio_ = nullptr;      // owned by the main window
    QString startFolder_, startFileName_;
    bool thumbnailCaching_ = false;  // owned by the main window
    QPointer<Slideshow> slideshow_;
    std::unique_ptr<catalogue::AlbumPrint> albumPrint_;
};
