#pragma once
// The commands of the two pop-up menus on one picture: save a copy, rename, move, delete,
// properties, send to the layout print wizard and, in the viewer, open in Paint. The main
// window's menu and the viewer's menu each own one of these; the context says which window
// it serves, and the two differ where the context's window says so:
//  - the viewer compares names and folders exactly, the main window without regard to case;
//  - the viewer's save dialog starts at the picture itself, the others at the folder;
//  - the main window owns the viewer's save; the viewer owns its other operations;
//  - after a change the viewer closes first, then the main page is redrawn.

#include "FileCommandRules.h"
#include "platform/Services.h"
#include "platform/ShellFileOperation.h"

#include <QString>
#include <functional>

class FileList;
class QWidget;
class WizardList;
struct SharedState;

class SingleFileCommands {
public:
    enum class Window { Main, Viewer };

    struct Context {
        Window window = Window::Main;
        // The window of the menu, and the main window (the same one for the main menu).
        QWidget* ownerWindow = nullptr;
        QWidget* mainWindow = nullptr;
        SharedState* state = nullptr;
        platform::Services services;
        WizardList* wizard = nullptr;
        // The main window's file list, counted before and after a delete.
        FileList* fileList = nullptr;
        // Re-reads the current folder and redraws the main page.
        std::function<void()> renderPage;
        // Closes the viewer (viewer only).
        std::function<void()> closeViewer;
        // The picture acted on: the main window's currentFolder and currentFileName, or the
        // folder and name the viewer shows.
        const QString* folder = nullptr;
        const QString* fileName = nullptr;
    };

    explicit SingleFileCommands(Context context);

    // The context of the main window's menu: it acts on currentFolder and currentFileName.
    static Context mainWindowContext(QWidget* mainWindow, SharedState& state, const platform::Services& services,
                                     WizardList& wizard, FileList& fileList, std::function<void()> renderPage);

    void saveCopy();
    void rename();
    void move();
    void remove();
    void properties();
    void sendToWizard();
    void openInPaint();

    // The window's own shell operation record, as the last command filled it, and the shell's
    // answer to it.
    platform::FileOperation FileOp;
    platform::FileOperationResult FileOpResult;

private:
    enum class Family { Save, Rename, Move };
    void saveDialogCommand(Family family);
    // Builds the picture's full path and stores it as currentFilePath.
    QString targetPath();
    Qt::CaseSensitivity comparison() const;
    bool inViewer() const { return context_.window == Window::Viewer; }
    // The follow-up of a change: the viewer closes first, then the main page is redrawn.
    void closeAndRedraw();

    Context context_;
};
