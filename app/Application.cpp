#include "Application.h"

#include "MainWindow.h"
#include "folders/FolderButtons.h"
#include "Texts.h"
#include "browse/PageDrawing.h"
#include "filemanager/FileManagerPanel.h"
#include "rename/RenamePanel.h"
#include "nameconversion/NameConversionCommand.h"
#include "Navigation.h"
#include "DesktopHabits.h"
#include "ScreenRatio.h"
#include "browse/CacheInvalidation.h"
#include "browse/CellCache.h"
#include "browse/FileList.h"
#include "browse/OpenFile.h"
#include "browse/ThumbnailPipeline.h"
#include "browse/ThumbnailStore.h"
#include "platform/DisplaySettings.h"
#include "resources/PictureButton.h"
#include "viewer/Viewer.h"
#include "viewer/MainWindowMenu.h"
#include "viewer/PrinterButtons.h"
#include "slideshow/Slideshow.h"
#include "wizard/LayoutWizard.h"
#include "catalogue/AlbumPrint.h"
#include "catalogue/CatalogueWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

Application::Application(const platform::Services& services) : services_(services) {}

Application::~Application()
{
    if (thumbnailCaching_ && mainWindow_)
        platform::posixFileSystem().setChangeListener(nullptr);
    delete viewer_.data();
    delete layoutWizard_.data();
    fileManager_.reset();
    nameConversion_.reset();
    rename_.reset();
    delete slideshow_.data();
}

MainWindow& Application::mainWindow()
{
    if (!mainWindow_) {
        mainWindow_ = std::make_unique<MainWindow>(state_, services_);
        MainWindow& f = *mainWindow_;
        if (thumbnailCaching_) {
            thumbs::Caches caches;
            caches.cells = std::make_shared<thumbs::CellCache>(400);
            caches.store = std::make_shared<thumbs::ThumbnailStore>();
            caches.embeddedThumbnails = true;
            // What the album's own file commands change is dropped from both caches at once.
            platform::posixFileSystem().setChangeListener(
                std::make_shared<thumbs::CacheInvalidation>(caches.cells, caches.store));
            f.pipeline().setCaches(std::move(caches));
        }
        wizard_.changed = [this, &f] {
            f.wizardEntryList->clear();
            f.wizardEntryList->addItems(wizard_.entries());
            f.wizardCountLabel->setText(wizard_.currentCounterText());
        };
        mainMenu_ = std::make_unique<MainWindowMenu>(
            MainWindowMenu::Items{f.thumbnailMenu, f.saveCopyAction, f.renameAction, f.moveAction, f.deleteAction, f.propertiesAction, f.sendToWizardAction},
            SingleFileCommands::mainWindowContext(&f, state_, services_, wizard_, f.fileList, [&f] { f.renderPage(); }));
        f.showViewer = [this] { showViewer(); };
        QObject::connect(f.wizardButton, &QAbstractButton::clicked, &f, [this, &f] {
            LayoutWizard::showFromMainWindow(wizard_, services_, &f, [this]() -> LayoutWizard& { return layoutWizard(); });
        });
        f.endProgram = [this] { endProgram(); };
        folders::FolderCommands::Context folderContext;
        folderContext.owner = &f;
        folderContext.state = &state_;
        folderContext.services = services_;
        folderContext.wizard = &wizard_;
        folderContext.fileList = &f.fileList;
        folderContext.showFolder = [&f](const QString& path) { f.setFolderPath(path); };
        folderCommands_ = std::make_unique<folders::FolderCommands>(std::move(folderContext));
        installFileManager(f);
        installRename(f);
        installNameConversion(f);
        // The new-folder button sits on the file-manager panel.
        folders::connectFolderButtons(*folderCommands_, {.deleteFolderButton = f.deleteFolderButton, .moveFolderButton = f.moveFolderButton,
                                                         .copyFolderButton = f.copyFolderButton, .renameFolderButton = f.renameFolderButton,
                                                         .newFolderButton = fileManager_->newFolderButton});
        new PrinterButtons(&f, f.printerSettingsButton, f.webButton, services_);
        navigation_ = new Navigation(f, state_, services_);
        desktopHabits_ = new DesktopHabits(f, state_, {fileManager_.get(), rename_.get(), [this](const QString& folder, const QString& name) {
                                               navigation_->openFileOnPage(folder, name);
                                           }});
        screenRatio_ = new ScreenRatio(f, state_, fileManager_.get(), rename_.get());
        f.showSlideshow = [this] { showSlideshow(); };
        QObject::connect(f.catalogueButton, &QAbstractButton::clicked, &f, [this, &f] {
            CatalogueWindow::openModal(state_, services_, CatalogueWindow::MainWindowLink{&f, &f.fileList, f.storedPictures[0]});
        });
        f.load();
    }
    return *mainWindow_;
}

namespace {

// What a mode panel uses of the main window; its frame and the side column's button that enters it.
ModePanel::MainWindowLink modePanelLink(MainWindow& f, const WizardList& wizard, FrameBox* panelFrame,
                                        PictureButton* entryButton)
{
    ModePanel::MainWindowLink link;
    link.window = &f;
    link.panelFrame = panelFrame;
    link.pageArea = f.pageArea;
    link.thumbnailCells = f.thumbnailCells;
    link.thumbnailCaptions = f.thumbnailCaptions;
    link.folderTitle = f.folderTitle;
    link.fileList = &f.fileList;
    link.entryButton = entryButton;
    link.blinkTimer = f.captionBlinkTimer;
    link.captionBlinkPhase = &f.captionBlinkPhase;
    link.drawing = &f.pageDrawing();
    link.errorPicture = f.storedPictures[1];
    link.wizard = &wizard;
    link.hideBrowseControls = [&f] { f.hideBrowseControls(); };
    link.showBrowseControls = [&f] { f.showBrowseControls(); };
    link.renderPage = [&f] { f.renderPage(); };
    link.mainCaption = [] { return texts::mainCaption(); };
    link.panelLeft = [&f] { return f.lastLayout().panelLeft; };
    return link;
}

} // namespace

void Application::installFileManager(MainWindow& f)
{
    FileManagerPanel::MainWindowLink link;
    static_cast<ModePanel::MainWindowLink&>(link) = modePanelLink(f, wizard_, f.fileManagerFrame, f.fileManagerButton);
    link.documentIcon = f.storedPictures[2];
    link.driveRoot = [&f] { return f.driveOf(f.folderPath()); };
    fileManager_ = std::make_unique<FileManagerPanel>(state_, services_, std::move(link));
    FileManagerPanel* fm = fileManager_.get();
    f.renderFileManagerPage = [fm] { fm->renderFileManagerPage(); };
    f.pageListsChanged = [fm](const QStringList& items) { fm->setPageList(items); };
}

void Application::installRename(MainWindow& f)
{
    rename_ = std::make_unique<RenamePanel>(state_, services_, modePanelLink(f, wizard_, f.renameFrame, f.renameModeButton));
    RenamePanel* rp = rename_.get();
    f.renderRenamePage = [rp] { rp->renderRenamePage(); };
    f.folderOpening = [rp](const QString& folder) { rp->folderOpening(folder); };
    // The page list goes to both panels.
    f.pageListsChanged = [previous = f.pageListsChanged, rp](const QStringList& items) {
        if (previous)
            previous(items);
        rp->setPageList(items);
    };
}

void Application::installNameConversion(MainWindow& f)
{
    NameConversionCommand::MainWindowLink link;
    link.window = &f;
    link.pageArea = f.pageArea;
    link.folderTitle = f.folderTitle;
    link.folderList = f.folderList;
    link.wizard = &wizard_;
    link.shownFolder = [&f] { return f.fileList.path(); };
    link.showFolder = [&f](const QString& path) { f.setFolderPath(path); };
    link.renderPage = [&f] { f.renderPage(); };
    link.panelLeft = [&f] { return f.lastLayout().panelLeft; };
    link.browsingControl = f.renameModeButton;
    nameConversion_ = std::make_unique<NameConversionCommand>(state_, services_, std::move(link));
    NameConversionCommand* nc = nameConversion_.get();
    RenamePanel* rp = rename_.get();
    // Before each drawing: a stopped conversion there is taken up too, and the caption's line follows.
    f.folderOpening = [previous = f.folderOpening, nc](const QString& folder) {
        if (previous)
            previous(folder);
        nc->folderOpening(folder);
    };
    // One undo is offered at a time: the last command's.
    nc->converted = [rp] { rp->forgetUndo(); };
    rp->undoOffered = [nc] { nc->forgetUndo(); };
    rp->otherUndo = [nc] { nc->undoLastConversion(); };
}

NameConversionCommand& Application::nameConversion()
{
    mainWindow();
    return *nameConversion_;
}

RenamePanel& Application::renamePanel()
{
    mainWindow();
    return *rename_;
}

FileManagerPanel& Application::fileManager()
{
    mainWindow();
    return *fileManager_;
}

Viewer& Application::viewer()
{
    if (!viewerExists()) {
        MainWindow& f = mainWindow();
        Viewer::MainWindowLink link{&f, &f.fileList, [&f] { f.renderPage(); }, f.storedPictures[1], f.pictureCursor,
                                   f.dragCursor, picture::firstLookFrom(services_.decoder, f.pipeline().caches().store)};
        // The viewer's decodes share the pages' memory budget.
        link.budget = f.pipeline().memoryBudget();
        viewer_ = new Viewer(state_, services_, wizard_, std::move(link));
        viewer_->load();
    }
    return *viewer_;
}

bool Application::viewerExists() const
{
    // A viewer that has been closed is destroyed at the next turn of the event loop.
    return viewer_ && !viewer_->isUnloaded();
}

LayoutWizard& Application::layoutWizard()
{
    if (!layoutWizardExists()) {
        MainWindow& f = mainWindow();
        layoutWizard_ = new LayoutWizard(state_, services_, wizard_, LayoutWizard::MainWindowLink{&f, [&f] { f.renderPage(); }});
        if (!albumPrint_)
            albumPrint_ = std::make_unique<catalogue::AlbumPrint>(services_, f.storedPictures[0]);
        layoutWizard_->albumPrint = [this] {
            albumPrint_->printAlbum(layoutWizard_, wizard_.entries(), state_.currentFolder);
        };
        layoutWizard_->load();
    }
    return *layoutWizard_;
}

bool Application::layoutWizardExists() const
{
    // A wizard that has been closed is destroyed at the next turn of the event loop.
    return layoutWizard_ && !layoutWizard_->isUnloaded();
}

void Application::showViewer()
{
    Viewer& v = viewer();
    v.show();
    v.raise();
    v.activateWindow();
}

Slideshow& Application::slideshow()
{
    if (!slideshowExists()) {
        MainWindow& f = mainWindow();
        slideshow_ = new Slideshow(state_, services_, Slideshow::MainWindowLink{&f.fileList, f.storedPictures[1], f.pictureCursor,
                                                                            picture::firstLookFrom(services_.decoder, f.pipeline().caches().store)});
        slideshow_->load();
    }
    return *slideshow_;
}

bool Application::slideshowExists() const
{
    return slideshow_ && !slideshow_->isUnloaded();
}

void Application::showSlideshow()
{
    Slideshow& s = slideshow();
    s.show();
    s.raise();
    s.activateWindow();
}

void Application::startUp()
{
    // Switch the display to 24 bits per pixel at the same resolution when it runs at
    // another depth; remember what to restore.
    state_.displayModeChanged = false;
    if (services_.display) {
        state_.savedDisplayMode = services_.display->current();
        if (state_.savedDisplayMode.bitsPerPixel != 24) {
            for (int n = 0;; ++n) {
                const std::optional<platform::DisplayMode> mode = services_.display->mode(n);
                if (!mode)
                    break;
                if (mode->width == state_.savedDisplayMode.width
                    && mode->height == state_.savedDisplayMode.height && mode->bitsPerPixel == 24) {
                    const std::optional<platform::DisplayMode> again = services_.display->mode(n);
                    state_.displayModeChanged = true;
                    services_.display->changeDynamic(again.value_or(*mode));
                    break;
                }
            }
        }
    }
    // Every run starts on page 1, but for a picture named on the command line: its page is the
    // first one drawn, so that no other page is decoded for nothing (its own steps below then
    // mark it, drawing the page again from the cells just made).
    state_.currentPage = 1;
    if (!startFileName_.isEmpty()) {
        FileList pictures;
        pictures.setPath(startFolder_);
        pictures.setPattern(QStringLiteral("*.jpg;*.bmp;*.gif"));
        pictures.refresh();
        if (const std::optional<int> position = openfile::positionOf(pictures.names(), startFileName_))
            state_.currentPage = openfile::pageOf(*position);
    }
    state_.resizeCount = 0;
    // The first use of the main window creates, lays out and shows it.
    mainWindow();
    wizard_.clear();
    // Browsing mode, neither file manager nor rename.
    state_.fileManagerModeActive = false;
    state_.renameModeActive = false;
    // Keep the window within the screen.
    MainWindow& f = mainWindow();
    const QSize screen = f.screenSize();
    const QRect frame = f.frameGeometry();
    const int frameExtraW = frame.width() - f.width();
    const int frameExtraH = frame.height() - f.height();
    if (frame.width() > screen.width())
        f.resize(screen.width() - frameExtraW, f.height());
    if (f.frameGeometry().height() > screen.height())
        f.resize(f.width(), screen.height() - frameExtraH);
    if (!startFileName_.isEmpty() && !ended_)
        navigation().openFileOnPage(startFolder_, startFileName_);
}

void Application::endProgram()
{
    ended_ = true;
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    // Leaves every loop that runs now (a render's wait, a dialog) and the main loop; a loop
    // started after this returns at once.
    QCoreApplication::exit(0);
}

int Application::exec()
{
    startUp();
    // Ended during start-up: no loop has run yet, so the exit above could not reach one.
    if (ended_)
        return 0;
    return QApplication::exec();
}
