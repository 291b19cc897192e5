#include "Application.h"

#include "Form1.h"
#include "folders/FolderButtons.h"
#include "Texts.h"
#include "browse/PageDrawing.h"
#include "filemanager/FileManagerPanel.h"
#include "rename/RenamePanel.h"
#include "Navigation.h"
#include "browse/CellCache.h"
#include "browse/FileList.h"
#include "browse/OpenFile.h"
#include "browse/ThumbnailPipeline.h"
#include "browse/ThumbnailStore.h"
#include "platform/DisplaySettings.h"
#include "resources/PictureButton.h"
#include "viewer/Form2.h"
#include "viewer/MainWindowMenu.h"
#include "viewer/PrinterButtons.h"
#include "slideshow/Form3.h"
#include "wizard/Form4.h"
#include "catalogue/AlbumPrint.h"
#include "catalogue/Form7.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

Application::Application(const platform::Services& services) : services_(services) {}

Application::~Application()
{
    delete form2_.data();
    delete form4_.data();
    fileManager_.reset();
    rename_.reset();
    delete form3_.data();
}

Form1& Application::form1()
{
    if (!form1_) {
        form1_ = std::make_unique<Form1>(state_, services_);
        Form1& f = *form1_;
        if (thumbnailCaching_) {
            thumbs::Caches caches;
            caches.cells = std::make_shared<thumbs::CellCache>(400);
            caches.store = std::make_shared<thumbs::ThumbnailStore>();
            caches.embeddedThumbnails = true;
            f.pipeline().setCaches(std::move(caches));
        }
        wizard_.changed = [this, &f] {
            f.List2->clear();
            f.List2->addItems(wizard_.entries());
            f.Label3->setText(wizard_.label3Text());
        };
        mainMenu_ = std::make_unique<MainWindowMenu>(
            MainWindowMenu::Items{f.m1, f.m11, f.m16, f.m21, f.m12, f.m13, f.m14},
            SingleFileCommands::mainWindowContext(&f, state_, services_, wizard_, f.File1, [&f] { f.RenderPage(); }));
        f.showViewer = [this] { showForm2(); };
        QObject::connect(f.Command9, &QAbstractButton::clicked, &f, [this, &f] {
            Form4::Command9_Click(wizard_, services_, &f, [this]() -> Form4& { return form4(); });
        });
        f.endProgram = [this] { endProgram(); };
        folders::FolderCommands::Context folderContext;
        folderContext.owner = &f;
        folderContext.state = &state_;
        folderContext.services = services_;
        folderContext.wizard = &wizard_;
        folderContext.File1 = &f.File1;
        folderContext.setDir1Path = [&f](const QString& path) { f.setDir1Path(path); };
        folderCommands_ = std::make_unique<folders::FolderCommands>(std::move(folderContext));
        installFileManager(f);
        installRename(f);
        // The new-folder button sits on the file-manager panel.
        folders::connectFolderButtons(*folderCommands_, {.Command12 = f.Command12, .Command13 = f.Command13,
                                                         .Command14 = f.Command14, .Command15 = f.Command15,
                                                         .Command26 = fileManager_->Command26});
        new PrinterButtons(&f, f.Command6, f.Command7, services_);
        navigation_ = new Navigation(f, state_, services_);
        f.showSlideshow = [this] { showForm3(); };
        QObject::connect(f.Command8, &QAbstractButton::clicked, &f, [this, &f] {
            Form7::Command8_Click(state_, services_, Form7::MainWindowLink{&f, &f.File1, f.Picture2[0]});
        });
        f.Form_Load();
    }
    return *form1_;
}

void Application::installFileManager(Form1& f)
{
    FileManagerPanel::MainWindowLink link;
    link.window = &f;
    link.Frame2 = f.Frame2;
    link.Picture4 = f.Picture4;
    link.Pic = f.Pic;
    link.Label1 = f.Label1;
    link.Label6 = f.Label6;
    link.File1 = &f.File1;
    link.Command16 = f.Command16;
    link.Timer2 = f.Timer2;
    link.CaptionBlinkPhase = &f.CaptionBlinkPhase;
    link.drawing = &f.pageDrawing();
    link.errorPicture = f.Picture2[1];
    link.documentIcon = f.Picture2[2];
    link.wizard = &wizard_;
    link.HideBrowseControls = [&f] { f.HideBrowseControls(); };
    link.ShowBrowseControls = [&f] { f.ShowBrowseControls(); };
    link.RenderPage = [&f] { f.RenderPage(); };
    link.mainCaption = [] { return texts::mainCaption(); };
    link.driveRoot = [&f] { return f.driveOf(f.Dir1Path()); };
    link.panelLeft = [&f] { return f.lastLayout().panelLeft; };
    fileManager_ = std::make_unique<FileManagerPanel>(state_, services_, std::move(link));
    FileManagerPanel* fm = fileManager_.get();
    f.renderFileManagerPage = [fm] { fm->RenderFileManagerPage(); };
    f.pageListsChanged = [fm](const QStringList& items) { fm->setPageList(items); };
}

void Application::installRename(Form1& f)
{
    RenamePanel::MainWindowLink link;
    link.window = &f;
    link.Frame4 = f.Frame4;
    link.Picture4 = f.Picture4;
    link.Pic = f.Pic;
    link.Label1 = f.Label1;
    link.Label6 = f.Label6;
    link.File1 = &f.File1;
    link.Command11 = f.Command11;
    link.Timer2 = f.Timer2;
    link.drawing = &f.pageDrawing();
    link.errorPicture = f.Picture2[1];
    link.wizard = &wizard_;
    link.HideBrowseControls = [&f] { f.HideBrowseControls(); };
    link.ShowBrowseControls = [&f] { f.ShowBrowseControls(); };
    link.RenderPage = [&f] { f.RenderPage(); };
    link.mainCaption = [] { return texts::mainCaption(); };
    link.panelLeft = [&f] { return f.lastLayout().panelLeft; };
    rename_ = std::make_unique<RenamePanel>(state_, services_, std::move(link));
    RenamePanel* rp = rename_.get();
    f.renderRenamePage = [rp] { rp->RenderRenamePage(); };
    f.folderOpening = [rp](const QString& folder) { rp->folderOpening(folder); };
    // The page list goes to both panels.
    f.pageListsChanged = [previous = f.pageListsChanged, rp](const QStringList& items) {
        if (previous)
            previous(items);
        rp->setPageList(items);
    };
}

RenamePanel& Application::renamePanel()
{
    form1();
    return *rename_;
}

FileManagerPanel& Application::fileManager()
{
    form1();
    return *fileManager_;
}

Form2& Application::form2()
{
    if (!form2Exists()) {
        Form1& f = form1();
        Form2::MainWindowLink link{&f, &f.File1, [&f] { f.RenderPage(); }, f.Picture2[1], f.Image1Cursor,
                                   f.Image2Cursor};
        form2_ = new Form2(state_, services_, wizard_, std::move(link));
        form2_->Form_Load();
    }
    return *form2_;
}

bool Application::form2Exists() const
{
    // A viewer that has been closed is destroyed at the next turn of the event loop.
    return form2_ && !form2_->isUnloaded();
}

Form4& Application::form4()
{
    if (!form4Exists()) {
        Form1& f = form1();
        form4_ = new Form4(state_, services_, wizard_, Form4::MainWindowLink{&f, [&f] { f.RenderPage(); }});
        if (!albumPrint_)
            albumPrint_ = std::make_unique<catalogue::AlbumPrint>(services_, f.Picture2[0]);
        form4_->albumPrint = [this] {
            albumPrint_->Command7_Click(form4_, wizard_.entries(), state_.CurrentFolder);
        };
        form4_->Form_Load();
    }
    return *form4_;
}

bool Application::form4Exists() const
{
    // A wizard that has been closed is destroyed at the next turn of the event loop.
    return form4_ && !form4_->isUnloaded();
}

void Application::showForm2()
{
    Form2& v = form2();
    v.show();
    v.raise();
    v.activateWindow();
}

Form3& Application::form3()
{
    if (!form3Exists()) {
        Form1& f = form1();
        form3_ = new Form3(state_, services_, Form3::MainWindowLink{&f.File1, f.Picture2[1], f.Image1Cursor});
        form3_->Form_Load();
    }
    return *form3_;
}

bool Application::form3Exists() const
{
    return form3_ && !form3_->isUnloaded();
}

void Application::showForm3()
{
    Form3& s = form3();
    s.show();
    s.raise();
    s.activateWindow();
}

void Application::StartUp()
{
    // Switch the display to 24 bits per pixel at the same resolution when it runs at
    // another depth; remember what to restore.
    state_.DisplayModeChanged = false;
    if (services_.display) {
        state_.SavedDisplayMode = services_.display->current();
        if (state_.SavedDisplayMode.bitsPerPixel != 24) {
            for (int n = 0;; ++n) {
                const std::optional<platform::DisplayMode> mode = services_.display->mode(n);
                if (!mode)
                    break;
                if (mode->width == state_.SavedDisplayMode.width
                    && mode->height == state_.SavedDisplayMode.height && mode->bitsPerPixel == 24) {
                    const std::optional<platform::DisplayMode> again = services_.display->mode(n);
                    state_.DisplayModeChanged = true;
                    services_.display->changeDynamic(again.value_or(*mode));
                    break;
                }
            }
        }
    }
    // Every run starts on page 1, but for a picture named on the command line: its page is the
    // first one drawn, so that no other page is decoded for nothing (its own steps below then
    // mark it, drawing the page again from the cells just made).
    state_.CurrentPage = 1;
    if (!startFileName_.isEmpty()) {
        FileList pictures;
        pictures.setPath(startFolder_);
        pictures.setPattern(QStringLiteral("*.jpg;*.bmp;*.gif"));
        pictures.refresh();
        if (const std::optional<int> position = openfile::positionOf(pictures.names(), startFileName_))
            state_.CurrentPage = openfile::pageOf(*position);
    }
    state_.ResizeCount = 0;
    // The first use of the main window creates, lays out and shows it.
    form1();
    wizard_.clear();
    // Browsing mode, neither file manager nor rename.
    state_.FileManagerModeActive = false;
    state_.RenameModeActive = false;
    // Keep the window within the screen.
    Form1& f = form1();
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
    StartUp();
    // Ended during start-up: no loop has run yet, so the exit above could not reach one.
    if (ended_)
        return 0;
    return QApplication::exec();
}
