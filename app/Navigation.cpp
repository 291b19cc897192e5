#include "Navigation.h"

#include "MainWindow.h"
#include "state/FolderPicker.h"
#include "Texts.h"
#include "browse/AlbumIndex.h"
#include "browse/CommandTexts.h"
#include "browse/OpenFile.h"
#include "browse/PageModel.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/PathText.h"
#include "platform/Printer.h"
#include "platform/Shell.h"
#include "resources/PictureButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>

namespace {

constexpr int KeyF1 = 112;
constexpr int KeyF5 = 116;
const QString AllPictures = QStringLiteral("*.jpg;*.bmp;*.gif");

} // namespace

Navigation::Navigation(MainWindow& window, SharedState& state, const platform::Services& services)
    : QObject(&window), window_(window), state_(state), services_(services)
{
    connect(window_.openFolderButton, &QAbstractButton::clicked, this, &Navigation::openFolder);
    connect(window_.previousSiblingButton, &QAbstractButton::clicked, this, &Navigation::openPreviousSibling);
    connect(window_.nextSiblingButton, &QAbstractButton::clicked, this, &Navigation::openNextSibling);
    connect(window_.openFileButton, &QAbstractButton::clicked, this, &Navigation::openFile);
    connect(window_.albumIndexButton, &QAbstractButton::clicked, this, &Navigation::buildAlbumIndex);
    connect(window_.menuFolderButton, &QAbstractButton::clicked, this, &Navigation::followMenuButton);
    qApp->installEventFilter(this);
}

Navigation::~Navigation()
{
    qApp->removeEventFilter(this);
}

bool Navigation::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // Keys of the main window only, whichever of its controls has the focus; a message box or
    // another window is a window of its own.
    if (static_cast<QWidget*>(watched)->window() != &window_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() < Qt::Key_F1 || key->key() > Qt::Key_F12)
        return false;
    // A held key repeats its press; the command runs once.
    if (!key->isAutoRepeat())
        keyDown(KeyF1 + (key->key() - Qt::Key_F1), key->modifiers());
    return key->key() == Qt::Key_F1 || key->key() == Qt::Key_F5;
}

void Navigation::keyDown(int keyCode, Qt::KeyboardModifiers shift)
{
    if (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return;
    if (keyCode == KeyF1)
        printSiblingList();
    else if (keyCode == KeyF5)
        openMenuFolder();
}

void Navigation::printSiblingList()
{
    QStringList siblings;
    for (int i = 0; i < window_.siblingList->count(); ++i)
        siblings << platform::displayText(window_.siblingList->item(i)->text());
    platform::PrintRequest request;
    // The print queue shows which level's list it is, by the name of the folder that holds it.
    const QString level = page::ownName(openfile::folderOf(state_.currentFolder, page::ownName(state_.currentFolder)));
    request.jobTitle = level.isEmpty() || level == QLatin1String("/")
        ? texts::siblingListJobTitle()
        : platform::displayText(level) + QLatin1Char(' ') + texts::siblingListJobTitle();
    request.pdfFolder = state_.currentFolder;
    platform::printDocument(services_, &window_, request, [&siblings](platform::Printer& p) {
        // A blank line in small dark blue, then the list from the top of the page over it.
        p.setFont(QStringLiteral("ＭＳ 明朝"), 10);
        p.setForeColor(platform::paletteColor(1));
        p.printLine(QStringLiteral(" "));
        p.setCurrentXY(0, 0);
        p.setFont(QStringLiteral("ＭＳ ゴシック"), 12);
        p.setForeColor(platform::paletteColor(0));
        const double bottom = p.printableSizeMm().height();
        for (const QString& folder : siblings) {
            // A list longer than the page goes on over further pages.
            if (p.currentY() > 0 && p.currentY() + p.textHeight() > bottom) {
                p.newPage();
                p.setCurrentXY(0, 0);
            }
            p.printLine(folder);
        }
    });
}

void Navigation::openMenuFolder()
{
    const QString saved = state_.currentFolder;
    const QString target = albumindex::menuPathOf(saved);
    if (!platform::isDirectory(target)) {
        services_.dialogs->message(&window_, platform::errorMessage(
                                               browsetexts::noMenuText(platform::displayText(saved)),
                                               browsetexts::noMenuTitle()));
        return;  // the folder stays as it was
    }
    window_.setFolderPath(target);
}

void Navigation::openFolder()
{
    BrowseForFolder(state_, *services_.shell, &window_, texts::openFolderTitle());
    if (state_.pickedFolder.isEmpty())
        return;
    state_.currentFolder = state_.pickedFolder;
    // The folder list (and with it the drive list, on another drive) moves to the folder
    // without drawing; the one render follows below.
    window_.fileList.setPath(state_.currentFolder);
    state_.suppressFolderChange = true;
    window_.setFolderPath(window_.fileList.path());
    window_.fileList.setPattern(AllPictures);
    window_.fileList.refresh();
    state_.currentPage = 1;
    if (window_.fileTypeOptions[0]->isChecked()) {
        window_.renderPage();
    } else {
        window_.fileTypeOptions[0]->setChecked(true);
        window_.chooseFileType(0);
    }
}

void Navigation::openSibling(int index)
{
    if (index < 0 || index >= window_.siblingList->count())
        return;
    state_.siblingIndex = index;
    window_.setFolderPath(window_.siblingList->item(index)->text());
}

void Navigation::openPreviousSibling()
{
    openSibling(state_.siblingIndex - 1);
}

void Navigation::openNextSibling()
{
    openSibling(state_.siblingIndex + 1);
}

void Navigation::markCaption(int slot)
{
    QLabel* label = window_.thumbnailCaptions[std::size_t(slot)];
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 0));
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
}

void Navigation::openFile()
{
    // What the folder holds before the dialog, in which the user may rename or delete files.
    const QStringList snapshot = window_.fileList.names();
    window_.folderSnapshotList->clear();
    window_.folderSnapshotList->addItems(snapshot);

    const platform::OpenResult chosen =
        services_.fileDialogs->open(openfile::request(&window_, state_.currentFolder));
    if (!chosen.accepted) {
        window_.fileList.refresh();
        window_.refreshFolderList();
        if (openfile::differs(snapshot, window_.fileList.names()))
            window_.renderPage();
        return;
    }

    openFileOnPage(openfile::folderOf(chosen.path, chosen.fileTitle), chosen.fileTitle);
}

void Navigation::openFileOnPage(const QString& folder, const QString& name)
{
    state_.currentFileName = name;
    state_.currentFolder = folder;
    window_.fileList.setPath(state_.currentFolder);
    state_.suppressFolderChange = true;
    window_.setFolderPath(window_.fileList.path());
    window_.fileList.setPattern(AllPictures);
    window_.fileList.refresh();
    const std::optional<int> position = openfile::positionOf(window_.fileList.names(), name);
    if (position)
        foundPosition_ = *position;
    // A file that is not among the pictures (a hidden one, or another type typed into the
    // dialog) marks nothing: its folder opens on page 1.
    state_.currentPage = position ? openfile::pageOf(foundPosition_) : 1;
    if (!window_.fileTypeOptions[0]->isChecked())
        window_.fileTypeOptions[0]->setChecked(true);  // without its handler: the page above stays
    window_.renderPage();
    if (albumindex::isIndexFolderName(state_.currentFolder)) {
        state_.menuBlinkPhase = true;
        window_.menuBlinkTimer->start();
    }
    if (position)
        markCaption(openfile::slotOf(foundPosition_));
}

void Navigation::buildAlbumIndex()
{
    albumindex::BuildServices s;
    s.owner = &window_;
    s.dialogs = services_.dialogs;
    s.shell = services_.shell;
    s.progress = buildProgress;
    s.refreshFolders = [this] { window_.refreshFolderList(); };
    const albumindex::Result result = albumindex::build(state_.currentFolder, s);
    if (result.outcome != albumindex::Outcome::Built)
        return;
    window_.setFolderPath(result.menuPath);
    window_.fileList.refresh();
}

void Navigation::followMenuButton()
{
    QString target;
    if (window_.menuBlinkTimer->isActive()) {
        // A picture of the index folder was pressed: to its album.
        window_.menuBlinkTimer->stop();
        window_.menuFolderButton->setFaceImage(window_.menuButtonFaces[2]);
        target = albumindex::albumOfIndexPicture(state_.currentFolder, state_.currentFileName);
    } else if (state_.menuFolderIndex >= 0 && state_.menuFolderIndex < window_.siblingList->count()) {
        // From an album to the index folder beside it.
        target = window_.siblingList->item(state_.menuFolderIndex)->text();
    }
    if (target.isEmpty() || !platform::isDirectory(target)) {
        services_.dialogs->message(&window_, platform::errorMessage(browsetexts::missingFolderText(),
                                                                 browsetexts::missingFolderTitle()));
        return;
    }
    window_.setFolderPath(target);
    window_.fileList.refresh();
}
