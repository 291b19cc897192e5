#pragma once
// The command that gives a folder's entries whose names are not UTF-8 their CP932 reading: the
// line beside the folder's caption that counts them and runs the command, the folder list's
// pop-up menu (right button, the context-menu key, Shift+F10), the one question, the run with the
// window kept painted, its undo while the folder is shown (元に戻す, Ctrl+Z), and a conversion
// stopped by a crash taken up when its folder is opened again.

#include "Conversion.h"
#include "NameConversionDialog.h"
#include "state/SharedState.h"
#include "platform/Services.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QAction;
class WizardList;

class NameConversionCommand : public QObject {
    Q_OBJECT
public:
    // What the command uses of the main window.
    struct MainWindowLink {
        QWidget* window = nullptr;          // owner of the questions
        QWidget* pageArea = nullptr;        // holds the caption's line
        QLabel* folderTitle = nullptr;      // the line sits after its text, which is cut from the left to leave it room
        QListWidget* folderList = nullptr;  // items hold their folder's path (Qt::UserRole)
        const WizardList* wizard = nullptr;
        std::function<QString()> shownFolder;
        std::function<void(const QString&)> showFolder;
        std::function<void()> renderPage;
        std::function<int()> panelLeft;     // the line ends left of it
        QWidget* browsingControl = nullptr; // a side-column control that a mode hides: the line goes with it
    };

    NameConversionCommand(SharedState& state, const platform::Services& services, MainWindowLink link,
                          QObject* parent = nullptr);

    // The command on a folder: asks once, then converts.
    void convert(const QString& folder);
    // Gives the names of the last conversion back (after a question).
    void undoLastConversion();
    bool undoOffered() const;
    void forgetUndo();
    // Before each drawing of a folder: a stopped conversion there is taken up, and the caption's
    // line says what it can.
    void folderOpening(const QString& folder);

    // Where the renames are done (tests inject failures); the real file system by default.
    void setFileSystem(platform::FileSystem* fs) { fs_ = fs; }
    // The question; tests answer it. Returns whether to include sub-folders, or nothing.
    std::function<std::optional<bool>(QWidget* owner, NameConversionDialog::Summarize)> ask = &NameConversionDialog::ask;
    // Told when a conversion has been done (another command's undo is then no longer offered).
    std::function<void()> converted;

    QLabel* captionLine = nullptr;
    QMenu* folderMenu = nullptr;
    QAction* openFolderAction = nullptr;
    QAction* convertAction = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Done {
        nameconv::Conversion conversion;   // its plans, as they ran
        platform::FsPath shownFolder;      // the folder shown afterwards, where the undo is offered
    };

    platform::FileSystem& fs() const;
    void showFolderMenu(QListWidgetItem* item, QPoint globalPos);
    // The question's view of a plan; wizardHolds tells whether the wizard list holds a file it touches.
    ConversionSummary summarize(const platform::FsPath& root, bool subFolders, bool* wizardHolds = nullptr);
    bool wizardHoldsPartOf(const nameconv::Conversion& conversion) const;
    void refuseForTheWizard();
    QString refusalText(const nameconv::Refusal& refusal, const platform::FsPath& root) const;
    // Runs plans with the window painted; shows what went wrong. Returns whether all ran.
    bool execute(const std::vector<seqrename::Plan>& plans);
    // The shown folder and the current file after the names changed.
    void followNames(const nameconv::Conversion& conversion, bool backwards);
    void updateLine();
    // The caption's path as it fits before the line: its end after "…" when the whole would run
    // under the line, else whole.
    void fitTitle();
    void recover(const platform::FsPath& dir);

    SharedState& state_;
    platform::Services services_;
    MainWindowLink link_;
    platform::FileSystem* fs_ = nullptr;
    std::optional<Done> lastDone_;
    QString checkedFolder_;
    QString fittedTitle_;   // what fitTitle() last gave the caption
    bool running_ = false;
};
