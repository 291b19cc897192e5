/*
 * Builds the file-manager panel, enters and leaves its mode, draws its pages and keeps the
 * selection of files. Entering borrows the main window's file list and copies its page numbers;
 * leaving puts the list's pattern back and restores the main page. The selection holds file names,
 * not slots, so it lasts across page turns, and the caption colours of the twenty slots are worked
 * out from it again on each drawing. Drawing goes through the base class's drawPage, which
 * receives a function that describes the page. The copy, move and delete buttons start batches on
 * a worker that the destructor waits for.
 */
#include "FileManagerPanel.h"

#include "resources/Controls.h"

#include "FileManagerTexts.h"
#include "ModeRules.h"
#include "browse/PageDrawing.h"
#include "browse/PageModel.h"
#include "platform/Dialogs.h"
#include "platform/Drives.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/Shell.h"
#include "resources/Faces.h"
#include "resources/FrameBox.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "wizard/WizardList.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>

using faces::Face;
using faces::Glyph;

namespace {

// The caption's background colour is how a slot shows whether its file is selected.
const QColor SelectedBack(255, 255, 0);
const QColor UnselectedBack(255, 255, 255);

} // namespace

platform::FileSystem& FileManagerPanel::fileSystem() const
{
    // runBatch hands this reference to its worker, so a file system set in fs_ has to outlive a
    // running batch.
    return fs_ ? *fs_ : platform::posixFileSystem();
}

FileManagerPanel::FileManagerPanel(SharedState& state, const platform::Services& services, MainWindowLink link,
                                   QObject* parent)
    : ModePanel(state, services, link, 110, fmtexts::closeFace(), parent), documentIcon_(link.documentIcon),
      driveRoot_(std::move(link.driveRoot))
{
    createControls();
}

FileManagerPanel::~FileManagerPanel()
{
    // A batch never outlives the panel: the files not yet begun are left alone.
    stopBatch_ = true;
    // The worker holds a pointer to stopBatch_ and posts its progress to this object, so it must
    // end before the members go. runBatch resets the future after each batch, and such an empty
    // future is not valid and needs no wait.
    if (batch_.isValid())
        batch_.waitForFinished();
}

void FileManagerPanel::createControls()
{
    FrameBox* f = link_.panelFrame;
    f->setCaption(fmtexts::panelCaption());
    const QFont small = smallFont();
    // A command button with its face's text, connected to its handler.
    auto command = [this](const char* name, const Face& face, QWidget* parent, QRect geometry,
                          void (FileManagerPanel::*handler)()) {
        PictureButton* b = makeButton(name, face, parent, geometry);
        connect(b, &QAbstractButton::clicked, this, handler);
        return b;
    };
    auto text = [](const QString& caption) { return Face(Glyph::None, caption); };

    headingLabel = makeLabel("headingLabel", fmtexts::heading(), f, {8, 16, 113, 17});
    instructionsLabel = makeInstructions(fmtexts::instructions(), {8, 40, 113, 65});

    bulkSelectionFrame = makeGroup("bulkSelectionFrame", fmtexts::bulkSelectionCaption(), {8, 200, 113, 65});
    selectPageButton = command("selectPageButton", text(fmtexts::selectPageFace()), bulkSelectionFrame, {8, 16, 97, 17},
                               &FileManagerPanel::selectPage);
    selectFolderButton = command("selectFolderButton", text(fmtexts::selectFolderFace()), bulkSelectionFrame, {8, 40, 97, 17},
                                 &FileManagerPanel::selectFolder);

    selectedFilesFrame = makeGroup("selectedFilesFrame", fmtexts::selectedFilesCaption(), {8, 272, 113, 57});
    selectedCountLabel = makeLabel("selectedCountLabel", fmtexts::selectedCount(0), selectedFilesFrame, {8, 16, 97, 17});
    selectedCountLabel->setAlignment(Qt::AlignCenter);
    clearSelectionButton = command("clearSelectionButton", text(fmtexts::clearSelectionFace()), selectedFilesFrame, {16, 32, 80, 17},
                                   &FileManagerPanel::clearSelection);

    showAllFilesCheck = new QCheckBox(fmtexts::showAllFiles(), f);
    showAllFilesCheck->setObjectName(QStringLiteral("showAllFilesCheck"));
    // A little wider than designed, so that the whole text shows in the album's font.
    showAllFilesCheck->setGeometry(22, 333, 105, 25);
    QFont tiny = small;
    tiny.setPixelSize(9);
    showAllFilesCheck->setFont(tiny);
    connect(showAllFilesCheck, &QCheckBox::clicked, this, &FileManagerPanel::showAllFilesToggled);

    operationsFrame = makeGroup("operationsFrame", fmtexts::operationsCaption(), {3, 360, 123, 58});
    batchProgress = new PictureBox(operationsFrame);
    batchProgress->setObjectName(QStringLiteral("batchProgress"));
    batchProgress->setBackColor(Qt::black);
    batchProgress->setGeometry(5, 16, 113, 9);
    copyButton = command("copyButton", text(fmtexts::copyFace()), operationsFrame, {5, 32, 33, 17}, &FileManagerPanel::copySelection);
    moveButton = command("moveButton", text(fmtexts::moveFace()), operationsFrame, {45, 32, 33, 17}, &FileManagerPanel::moveSelection);
    deleteButton = command("deleteButton", Face(Glyph::None, fmtexts::deleteFace(), QColor(170, 0, 0)), operationsFrame,
                           {85, 32, 33, 17}, &FileManagerPanel::deleteSelection);

    newFolderButton = makeButton("newFolderButton", text(fmtexts::newFolderFace()), f, {4, 424, 121, 16});

    // This list has its own pattern, independent of what the folder list shows, because copyOrMove
    // compares the selection with its names to find clashes.
    destinationFiles.setPattern(QStringLiteral("*.*"));
}

// ---------------------------------------------------------------------------------------
// Entering and leaving the mode

void FileManagerPanel::enter()
{
    // The mode is marked active and the panel shown only after the wizard test below, so the
    // return there has no mode to undo.
    FileList& folderFiles = *link_.fileList;
    folderFiles.refresh();
    trimCurrentFolder();
    // Files of this folder in the layout print wizard keep the mode from starting.
    if (wizardHoldsOneOf(folderFiles.names(), fmtexts::wizardHoldsFiles(), fmtexts::cannotStartTitle()))
        return;
    link_.hideBrowseControls();
    state_.fileManagerModeActive = true;
    showPanel();

    // Emptied before the comparison rule is set, so no names gathered under another folder's rule
    // remain.
    selection_.clear();
    // Names are told apart as this folder's volume tells them apart; the names come from its
    // own listing, so where that cannot be found out they are compared exactly.
    selection_.setIgnoresCase(
        platform::namesIgnoreCase(fileSystem(), platform::toFsPath(folderFiles.path())).value_or(false));
    for (int i = 0; i < 20; ++i)
        link_.drawing->setCaptionBackground(i, UnselectedBack);
    // The mode turns pages on its own copies, starting at the page the main view shows.
    fileManagerPage = state_.currentPage;
    fileManagerPageCount = state_.pageCount;
    pageInfoLabel->setText(fmtexts::pageInfo(folderFiles.listCount(), fileManagerPage, fileManagerPageCount));
    writeSelectedCount();

    // Has to be saved before showAllFilesToggled can run, since unticking sets the list to this
    // pattern, as leave does later.
    savedFilePattern = folderFiles.pattern();
    if (showAllFilesCheck->isChecked()) {
        // Left ticked by an earlier use of the mode: unticking shows the pictures only again.
        showAllFilesCheck->setChecked(false);
        // setChecked does not emit clicked, so the handler is called by hand. It also goes to page
        // 1 and draws the page.
        showAllFilesToggled();
    }
    stopDrawingButton->setEnabled(false);
    // Comes after the page count was copied, which decides whether the whole-folder button is
    // enabled.
    setPagingAvailability();
    // The thumbnails on the page stay as the main renderer drew them.
}

void FileManagerPanel::leave()
{
    hidePanel();
    state_.fileManagerModeActive = false;
    // The pattern goes back before the main page is restored, so that page is not built from a
    // list still showing all files.
    link_.fileList->setPattern(savedFilePattern);
    restoreMainPage();
}

QString FileManagerPanel::activeCaption() const
{
    return fmtexts::activeCaption();
}

QString FileManagerPanel::idleCaption() const
{
    return fmtexts::idleCaption();
}

// ---------------------------------------------------------------------------------------
// The mode's page

bool FileManagerPanel::onOpticalDrive() const
{
    // Without a drive service or a way to find the root the folder counts as writable, and move
    // and delete stay enabled.
    if (!services_.drives || !driveRoot_)
        return false;
    return !filemanager::moveAndDeleteAllowed(services_.drives->kindOf(driveRoot_()));
}

void FileManagerPanel::setPagingAvailability()
{
    ModePanel::setPagingAvailability();
    // With a single page, selecting the page already covers the whole folder.
    selectFolderButton->setEnabled(fileManagerPageCount != 1);
    // Copying only reads from this folder, so its button does not depend on the drive.
    const bool writable = !onOpticalDrive();
    moveButton->setEnabled(writable);
    deleteButton->setEnabled(writable);
}

// These controls can change the page, the selection, the files or the mode itself, which a page
// still being drawn depends on.
std::vector<QWidget*> FileManagerPanel::controlsHeldWhileDrawing() const
{
    return {clearSelectionButton, selectPageButton, selectFolderButton, copyButton, moveButton,
            deleteButton, newFolderButton, closeButton, showAllFilesCheck};
}

void FileManagerPanel::renderFileManagerPage()
{
    drawPage([this] {
        FileList& folderFiles = *link_.fileList;
        // Read again on every drawing, so files that a batch moved, deleted or added are taken
        // into account.
        folderFiles.refresh();
        const int n = folderFiles.listCount();
        const page::Model model = page::compute(n, fileManagerPage);
        fileManagerPageCount = model.pageCount;
        // The model's page number replaces the one asked for, so that the file indexes and the
        // page text below agree with the model.
        fileManagerPage = model.currentPage;
        lastPageSlot = model.lastSlot;

        PageToDraw toDraw;
        // The last slot is included: a lastPageSlot of 5 gives six names, for slots 0 to 5.
        for (int slot = 0; slot <= lastPageSlot; ++slot)
            toDraw.names << folderFiles.list(page::fileIndex(fileManagerPage, slot));
        toDraw.lastSlot = lastPageSlot;
        toDraw.pageInfo = fmtexts::pageInfo(n, fileManagerPage, fileManagerPageCount);
        toDraw.documentIcon = documentIcon_;
        // Looks the slot up by its file name, so a selected file is marked again on whatever page
        // it appears. Only the selected colour is set here.
        toDraw.slotDrawn = [this](int slot) {
            if (selection_.contains(state_.pageFileNames[std::size_t(slot)]))
                link_.drawing->setCaptionBackground(slot, SelectedBack);
        };
        return toDraw;
    });
}

void FileManagerPanel::turnToPage(int number)
{
    // The number is not checked here; renderFileManagerPage passes it to the page model and keeps
    // the number that comes back.
    fileManagerPage = number;
    renderFileManagerPage();
}

// ---------------------------------------------------------------------------------------
// The selection

void FileManagerPanel::writeSelectedCount()
{
    selectedCountLabel->setText(fmtexts::selectedCount(selection_.count()));
}

// Works in two ways. With fromSelection each slot is marked by whether its name is selected, and
// lastSlot is ignored. Otherwise slots 0 to lastSlot are marked without asking the selection, so 7
// marks the first eight and -1 clears all twenty.
void FileManagerPanel::markSlots(bool fromSelection, int lastSlot)
{
    for (int i = 0; i < 20; ++i) {
        bool selected = false;
        if (fromSelection)
            selected = !state_.pageFileNames[std::size_t(i)].isEmpty()
                && selection_.contains(state_.pageFileNames[std::size_t(i)]);
        else
            selected = i <= lastSlot;
        link_.drawing->setCaptionBackground(i, selected ? SelectedBack : UnselectedBack);
    }
}

void FileManagerPanel::toggleSlot(int index)
{
    // Keeps the index within the twenty slots before it is used to read pageFileNames.
    if (index < 0 || index >= 20)
        return;
    // The slot's own name: its caption shows a name that is not UTF-8 decoded for reading.
    const QString name = state_.pageFileNames[std::size_t(index)];
    if (!filemanager::clickToggles(index, name, link_.fileList->listCount(), fileManagerPage))
        return;
    // toggle returns the new state, so the colour follows the selection without a second lookup.
    const bool selected = selection_.toggle(name);
    link_.drawing->setCaptionBackground(index, selected ? SelectedBack : UnselectedBack);
    writeSelectedCount();
}

void FileManagerPanel::clearSelection()
{
    selection_.clear();
    writeSelectedCount();
    markSlots(false, -1);
}

void FileManagerPanel::selectPage()
{
    const FileList& folderFiles = *link_.fileList;
    // Adds to the selection, so names chosen on other pages stay; selectFolder replaces it
    // instead.
    selection_.addMissing(filemanager::pageNames(folderFiles.names(), fileManagerPage));
    writeSelectedCount();
    // Worked out from the list's present count, so the marks cover the same page that the names
    // were taken from.
    lastPageSlot = page::compute(folderFiles.listCount(), fileManagerPage).lastSlot;
    markSlots(false, lastPageSlot);
}

void FileManagerPanel::selectFolder()
{
    const FileList& folderFiles = *link_.fileList;
    // Takes the names the list holds under its present pattern, so files that the pattern hides
    // are not selected.
    selection_.replace(folderFiles.names());
    writeSelectedCount();
    lastPageSlot = page::compute(folderFiles.listCount(), fileManagerPage).lastSlot;
    // Only the page on display is coloured now; the other pages get their marks from slotDrawn
    // when they are drawn.
    markSlots(false, lastPageSlot);
}

// Relies on savedFilePattern, which enter stores. The selection is not cleared here, so names
// chosen while all files were listed stay selected after the pattern goes back.
void FileManagerPanel::showAllFilesToggled()
{
    FileList& folderFiles = *link_.fileList;
    if (showAllFilesCheck->isChecked()) {
        platform::MessageRequest question{fmtexts::showAllQuestion(), fmtexts::showAllTitle(),
                                          platform::Buttons::OkCancel, platform::Icon::None, 1};
        if (services_.dialogs->message(link_.window, question) != platform::Answer::Ok) {
            showAllFilesCheck->setChecked(false);
            // The box is now unticked, so this second call takes the other branch and goes no
            // deeper. It puts the saved pattern back and draws the page again.
            showAllFilesToggled();
            return;
        }
        folderFiles.setPattern(QStringLiteral("*.*"));
    } else {
        folderFiles.setPattern(savedFilePattern);
    }
    // Another pattern changes which files fall on which page, so the old page number no longer
    // means the same files.
    fileManagerPage = 1;
    renderFileManagerPage();
}
