#include "Navigation.h"

#include "Form1.h"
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

Navigation::Navigation(Form1& form, SharedState& state, const platform::Services& services)
    : QObject(&form), form_(form), state_(state), services_(services)
{
    connect(form_.Command39, &QAbstractButton::clicked, this, &Navigation::Command39_Click);
    connect(form_.Command41, &QAbstractButton::clicked, this, &Navigation::Command41_Click);
    connect(form_.Command42, &QAbstractButton::clicked, this, &Navigation::Command42_Click);
    connect(form_.Command5, &QAbstractButton::clicked, this, &Navigation::Command5_Click);
    connect(form_.Command10, &QAbstractButton::clicked, this, &Navigation::Command10_Click);
    connect(form_.Command43, &QAbstractButton::clicked, this, &Navigation::Command43_Click);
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
    if (static_cast<QWidget*>(watched)->window() != &form_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() < Qt::Key_F1 || key->key() > Qt::Key_F12)
        return false;
    // A held key repeats its press; the command runs once.
    if (!key->isAutoRepeat())
        Form_KeyDown(KeyF1 + (key->key() - Qt::Key_F1), key->modifiers());
    return key->key() == Qt::Key_F1 || key->key() == Qt::Key_F5;
}

void Navigation::Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift)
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
    for (int i = 0; i < form_.List11->count(); ++i)
        siblings << platform::displayText(form_.List11->item(i)->text());
    platform::PrintRequest request;
    // The print queue shows which level's list it is, by the name of the folder that holds it.
    const QString level = page::ownName(openfile::folderOf(state_.CurrentFolder, page::ownName(state_.CurrentFolder)));
    request.jobTitle = level.isEmpty() || level == QLatin1String("/")
        ? texts::siblingListJobTitle()
        : platform::displayText(level) + QLatin1Char(' ') + texts::siblingListJobTitle();
    request.pdfFolder = state_.CurrentFolder;
    platform::printDocument(services_, &form_, request, [&siblings](platform::Printer& p) {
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
    const QString saved = state_.CurrentFolder;
    const QString target = albumindex::menuPathOf(saved);
    if (!platform::isDirectory(target)) {
        services_.dialogs->message(&form_, platform::errorMessage(
                                               browsetexts::noMenuText(platform::displayText(saved)),
                                               browsetexts::noMenuTitle()));
        return;  // the folder stays as it was
    }
    form_.setDir1Path(target);
}

void Navigation::Command39_Click()
{
    BrowseForFolder(state_, *services_.shell, &form_, texts::openFolderTitle());
    if (state_.PickedFolder.isEmpty())
        return;
    state_.CurrentFolder = state_.PickedFolder;
    // The folder list (and with it the drive list, on another drive) moves to the folder
    // without drawing; the one render follows below.
    form_.File1.setPath(state_.CurrentFolder);
    state_.SuppressDirChange = true;
    form_.setDir1Path(form_.File1.path());
    form_.File1.setPattern(AllPictures);
    form_.File1.refresh();
    state_.CurrentPage = 1;
    if (form_.Op[0]->isChecked()) {
        form_.RenderPage();
    } else {
        form_.Op[0]->setChecked(true);
        form_.Op_Click(0);
    }
}

void Navigation::openSibling(int index)
{
    if (index < 0 || index >= form_.List11->count())
        return;
    state_.SiblingIndex = index;
    form_.setDir1Path(form_.List11->item(index)->text());
}

void Navigation::Command41_Click()
{
    openSibling(state_.SiblingIndex - 1);
}

void Navigation::Command42_Click()
{
    openSibling(state_.SiblingIndex + 1);
}

void Navigation::markCaption(int slot)
{
    QLabel* label = form_.Label1[std::size_t(slot)];
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 0));
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
}

void Navigation::Command5_Click()
{
    // What the folder holds before the dialog, in which the user may rename or delete files.
    const QStringList snapshot = form_.File1.names();
    form_.List3->clear();
    form_.List3->addItems(snapshot);

    const platform::OpenResult chosen =
        services_.fileDialogs->open(openfile::request(&form_, state_.CurrentFolder));
    if (!chosen.accepted) {
        form_.File1.refresh();
        form_.refreshDir1();
        if (openfile::differs(snapshot, form_.File1.names()))
            form_.RenderPage();
        return;
    }

    openFileOnPage(openfile::folderOf(chosen.path, chosen.fileTitle), chosen.fileTitle);
}

void Navigation::openFileOnPage(const QString& folder, const QString& name)
{
    state_.CurrentFileName = name;
    state_.CurrentFolder = folder;
    form_.File1.setPath(state_.CurrentFolder);
    state_.SuppressDirChange = true;
    form_.setDir1Path(form_.File1.path());
    form_.File1.setPattern(AllPictures);
    form_.File1.refresh();
    const std::optional<int> position = openfile::positionOf(form_.File1.names(), name);
    if (position)
        foundPosition_ = *position;
    // A file that is not among the pictures (a hidden one, or another type typed into the
    // dialog) marks nothing: its folder opens on page 1.
    state_.CurrentPage = position ? openfile::pageOf(foundPosition_) : 1;
    if (!form_.Op[0]->isChecked())
        form_.Op[0]->setChecked(true);  // without its handler: the page above stays
    form_.RenderPage();
    if (albumindex::isIndexFolderName(state_.CurrentFolder)) {
        state_.MenuBlinkPhase = true;
        form_.Timer1->start();
    }
    if (position)
        markCaption(openfile::slotOf(foundPosition_));
}

void Navigation::Command10_Click()
{
    albumindex::BuildServices s;
    s.owner = &form_;
    s.dialogs = services_.dialogs;
    s.shell = services_.shell;
    s.progress = buildProgress;
    s.refreshFolders = [this] { form_.refreshDir1(); };
    const albumindex::Result result = albumindex::build(state_.CurrentFolder, s);
    if (result.outcome != albumindex::Outcome::Built)
        return;
    form_.setDir1Path(result.menuPath);
    form_.File1.refresh();
}

void Navigation::Command43_Click()
{
    QString target;
    if (form_.Timer1->isActive()) {
        // A picture of the index folder was pressed: to its album.
        form_.Timer1->stop();
        form_.Command43->setFaceImage(form_.Picture9[2]);
        target = albumindex::albumOfIndexPicture(state_.CurrentFolder, state_.CurrentFileName);
    } else if (state_.MenuFolderIndex >= 0 && state_.MenuFolderIndex < form_.List11->count()) {
        // From an album to the index folder beside it.
        target = form_.List11->item(state_.MenuFolderIndex)->text();
    }
    if (target.isEmpty() || !platform::isDirectory(target)) {
        services_.dialogs->message(&form_, platform::errorMessage(browsetexts::missingFolderText(),
                                                                 browsetexts::missingFolderTitle()));
        return;
    }
    form_.setDir1Path(target);
    form_.File1.refresh();
}
