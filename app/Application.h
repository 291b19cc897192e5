#pragma once
// One run of the album: the shared state, the outside services and the windows.

#include "state/SharedState.h"
#include "platform/Services.h"
#include "wizard/WizardList.h"

#include <QPointer>
#include <memory>

class Form1;
class Form2;
class FileManagerPanel;
class RenamePanel;
class Form3;
class Form4;
class MainWindowMenu;
namespace catalogue {
class AlbumPrint;
}
namespace folders {
class FolderCommands;
}
class Navigation;

class Application {
public:
    explicit Application(const platform::Services& services);
    ~Application();

    // The program's entry procedure.
    void StartUp();
    // Pages draw from the cells drawn lately, the desktop's shared thumbnail cache and the
    // cameras' embedded thumbnails, and the next page is decoded ahead. Set before the main
    // window is first used; the program turns it on, tests that count decodes leave it off.
    void setThumbnailCaching(bool on) { thumbnailCaching_ = on; }
    // A picture to show once started (named on the command line): its folder is the process's
    // current folder, and StartUp ends on the page that holds it, its caption marked.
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
    Form1& form1();
    bool form1Exists() const { return form1_ != nullptr; }
    // The viewer on CurrentFileName; created and loaded on first use, destroyed when it closes.
    Form2& form2();
    bool form2Exists() const;
    // A show request: opens the viewer, or brings the open one to the front without loading again.
    void showForm2();
    // The slideshow of the main window's file list; created and loaded on first use, destroyed
    // when it closes. A show request brings an open one to the front without loading again.
    Form3& form3();
    bool form3Exists() const;
    void showForm3();

    // The file-manager panel of the main window.
    FileManagerPanel& fileManager();
    // The sequential-rename panel of the main window.
    RenamePanel& renamePanel();
    // The layout print wizard; created and loaded on first use, destroyed when it closes.
    Form4& form4();
    bool form4Exists() const;

    // The pictures sent to the layout print wizard, shown in the main window's List2 and Label3.
    WizardList& wizardList() { return wizard_; }
    // Keyboard and folder navigation of the main window (created with it).
    Navigation& navigation() { form1(); return *navigation_; }

    SharedState& state() { return state_; }
    const platform::Services& services() const { return services_; }

private:
    void installFileManager(Form1& f);
    void installRename(Form1& f);

    SharedState state_;
    platform::Services services_;
    std::unique_ptr<Form1> form1_;
    QPointer<Form4> form4_;
    WizardList wizard_;
    std::unique_ptr<MainWindowMenu> mainMenu_;
    std::unique_ptr<folders::FolderCommands> folderCommands_;
    std::unique_ptr<FileManagerPanel> fileManager_;
    std::unique_ptr<RenamePanel> rename_;
    QPointer<Form2> form2_;
    bool ended_ = false;
    Navigation* navigation_ = nullptr;
    QString startFolder_, startFileName_;
    bool thumbnailCaching_ = false;  // owned by the main window
    QPointer<Form3> form3_;
    std::unique_ptr<catalogue::AlbumPrint> albumPrint_;
};
