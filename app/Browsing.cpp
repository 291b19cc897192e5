// Browsing in the main window: the drive and folder lists, the file-type filter, paging,
// drawing a page of thumbnails, and the mouse on the thumbnails.

#include "MainWindow.h"
#include "Texts.h"

#include "browse/Availability.h"
#include "browse/PageDrawing.h"
#include "browse/PageModel.h"
#include "browse/ThumbnailPipeline.h"
#include "platform/Dialogs.h"
#include "platform/Drives.h"
#include "platform/PathText.h"
#include "resources/FrameBox.h"
#include "resources/PictureBox.h"
#include "resources/Controls.h"
#include "resources/PictureButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <cmath>

namespace {

const char* const OpPatterns[4] = {"*.jpg;*.bmp;*.gif", "*.jpg", "*.bmp", "*.gif"};

QString parentOf(const QString& folder)
{
    if (folder == QLatin1String("/") || folder.isEmpty())
        return QString();
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    const int i = f.lastIndexOf(QLatin1Char('/'));
    if (i <= 0)
        return QStringLiteral("/");
    return f.left(i);
}

// The nearest folder at or above path that can still be read.
QString nearestReadable(QString path)
{
    while (!path.isEmpty()) {
        if (platform::isReadableDirectory(path))
            return path;
        const QString up = parentOf(path);
        if (up == path)
            break;
        path = up;
    }
    return QStringLiteral("/");
}


} // namespace

void MainWindow::connectBrowsing()
{
    connect(nextPageButton, &QAbstractButton::clicked, this, &MainWindow::showNextPage);
    connect(previousPageButton, &QAbstractButton::clicked, this, &MainWindow::showPreviousPage);
    connect(reloadButton, &QAbstractButton::clicked, this, &MainWindow::reload);
    connect(stopDrawingButton, &QAbstractButton::clicked, this, &MainWindow::stopDrawing);
    connect(slideshowButton, &QAbstractButton::clicked, this, [this] { if (showSlideshow) showSlideshow(); });
    connect(pageList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { showChosenPage(pageList->row(item)); });
    connect(folderList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        setFolderPath(item->data(Qt::UserRole).toString());
    });
    connect(driveList, &QComboBox::activated, this, [this](int) { driveChanged(); });
    for (int i = 0; i < 4; ++i)
        connect(fileTypeOptions[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { chooseFileType(i); });
    for (int i = 0; i < 20; ++i) {
        PictureBox* cell = thumbnailCells[std::size_t(i)];
        connect(cell, &PictureBox::mouseDown, this,
                [this, i](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { cellMouseDown(i, b); });
        connect(cell, &PictureBox::mouseUp, this,
                [this, i, cell](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint pos) {
                    cellMouseUp(i, b, cell->mapToGlobal(pos));
                });
        connect(cell, &PictureBox::dblClick, this, [this, i] { cellDoubleClick(i); });
    }
    connect(menuBlinkTimer, &QTimer::timeout, this, &MainWindow::blinkMenuButton);
    pageArea->installEventFilter(this);
}

// ---------------------------------------------------------------------------------------
// Drives and folders

void MainWindow::refreshDrives()
{
    const QString current = driveList->currentData().toString();
    driveList->blockSignals(true);
    driveList->clear();
    std::vector<platform::Drive> list;
    if (services_.drives)
        list = services_.drives->drives();
    if (list.empty())
        list.push_back({QStringLiteral("/"), QStringLiteral("/"), platform::DriveKind::Fixed});
    for (const platform::Drive& d : list)
        driveList->addItem(d.label, d.rootPath);
    const int keep = driveList->findData(current.isEmpty() ? driveOf(folderPath_) : current);
    driveList->setCurrentIndex(keep >= 0 ? keep : 0);
    driveList->blockSignals(false);
}

void MainWindow::drivesChanged()
{
    const QString shown = driveList->currentData().toString();
    refreshDrives();
    if (shown.isEmpty() || driveList->findData(shown) >= 0)
        return;
    // The drive being browsed has gone: as when a chosen drive is not ready, the message and
    // the drive of the last layout pass (or the first one left).
    services_.dialogs->message(this, platform::errorMessage(texts::deviceNotReadyText(), texts::errorTitle()));
    const QString back = driveList->findData(savedDrive) >= 0 && savedDrive != shown ? savedDrive
                                                                                 : driveList->itemData(0).toString();
    driveList->blockSignals(true);
    driveList->setCurrentIndex(driveList->findData(back));
    driveList->blockSignals(false);
    driveChanged();
}

QString MainWindow::driveOf(const QString& path) const
{
    QString best = QStringLiteral("/");
    for (int i = 0; i < driveList->count(); ++i) {
        const QString root = driveList->itemData(i).toString();
        const bool inside = path == root
            || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
        if (inside && root.size() > best.size())
            best = root;
    }
    return best;
}

void MainWindow::setDrive(const QString& rootPath)
{
    const int index = driveList->findData(rootPath);
    if (index < 0)
        return;
    driveList->setCurrentIndex(index);
    driveChanged();
}

void MainWindow::refreshFolderList()
{
    folderList->clear();
    const QStyle* style = folderList->style();
    const QIcon open = style->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style->standardIcon(QStyle::SP_DirIcon);
    // The chain from the root to the current folder, then its sub-folders.
    QStringList chain;
    for (QString f = folderPath_; !f.isEmpty(); f = parentOf(f))
        chain.prepend(f);
    int depth = 0;
    for (const QString& f : chain) {
        auto* item = new QListWidgetItem(
            open, QString(depth, QLatin1Char(' '))
                      + (f == QLatin1String("/") ? f : platform::displayText(page::ownName(f))));
        item->setData(Qt::UserRole, f);
        folderList->addItem(item);
        ++depth;
    }
    folderList->setCurrentRow(folderList->count() - 1);
    FolderList subs;
    subs.setPath(folderPath_);
    subs.refresh();
    for (int i = 0; i < subs.listCount(); ++i) {
        auto* item = new QListWidgetItem(closed, QString(depth, QLatin1Char(' '))
                                                     + platform::displayText(subs.names()[i]));
        item->setData(Qt::UserRole, subs.list(i));
        folderList->addItem(item);
    }
    subfolderCount_ = subs.listCount();
}

void MainWindow::setFolderPath(const QString& path)
{
    QString p = QDir::cleanPath(path);
    if (p.isEmpty() || p == folderPath_)
        return;
    folderPath_ = p;
    driveFolders_[driveOf(p)] = p;
    const int d = driveList->findData(driveOf(p));
    if (d >= 0 && d != driveList->currentIndex()) {
        driveList->blockSignals(true);
        driveList->setCurrentIndex(d);
        driveList->blockSignals(false);
    }
    // A render reads the folder list again itself; without one the list is brought up to date here.
    if (state_.suppressFolderChange)
        refreshFolderList();
    folderChanged();
}

void MainWindow::folderChanged()
{
    if (state_.suppressFolderChange)
        return;
    fileList.setPath(folderPath_);
    state_.currentPage = 1;
    fileList.setPattern(QString::fromLatin1(OpPatterns[0]));
    if (fileTypeOptions[0]->isChecked()) {
        renderPage();
    } else {
        fileTypeOptions[0]->setChecked(true);
        chooseFileType(0);
    }
}

void MainWindow::driveChanged()
{
    const QString root = driveList->currentData().toString();
    const bool ready = !services_.drives || services_.drives->isReady(root);
    if (!ready) {
        services_.dialogs->message(this, platform::errorMessage(texts::deviceNotReadyText(), texts::errorTitle()));
        // Back to the drive of the last layout pass, unless that is the one that failed.
        if (savedDrive != root && driveList->findData(savedDrive) >= 0)
            setDrive(savedDrive);
        else {
            driveList->blockSignals(true);
            driveList->setCurrentIndex(std::max(0, driveList->findData(driveOf(folderPath_))));
            driveList->blockSignals(false);
        }
        return;
    }
    const QString folder = driveFolders_.value(root, root);
    setFolderPath(nearestReadable(folder));
    fileList.setPath(folderPath_);
}

void MainWindow::chooseFileType(int index)
{
    if (index < 0 || index > 3)
        return;
    fileList.setPattern(QString::fromLatin1(OpPatterns[index]));
    state_.currentPage = 1;
    renderPage();
}

void MainWindow::showNextPage()
{
    state_.currentPage = std::min(state_.currentPage + 1, state_.pageCount);
    renderPage();
}

void MainWindow::showPreviousPage()
{
    state_.currentPage = std::max(state_.currentPage - 1, 1);
    renderPage();
}

void MainWindow::reload()
{
    // Reload reads the folder from the disk, whatever its times say (a network share's clock
    // may disagree with this machine's).
    fileList.forget();
    renderPage();
}

void MainWindow::stopDrawing()
{
    drawing_->stop();
}

void MainWindow::showChosenPage(int row)
{
    if (row < 0)
        return;
    state_.currentPage = row + 1;
    renderPage();
}

// ---------------------------------------------------------------------------------------
// The page

QWidget* MainWindow::controlByName(const QString& name) const
{
    return controls_.value(name);
}

bool MainWindow::rendering() const
{
    return drawing_->rendering();
}

void MainWindow::drawProgress(int slot, int lastSlot)
{
    const int percent = int(std::trunc((slot + 1) * (100.0 / (lastSlot + 1))));
    QImage& strip = drawingProgress->image();
    const int x = int(std::trunc(strip.width() * percent * 0.01)) - 5;
    QPainter p(&strip);
    // The box from (-5, 5) to (x, 10).
    p.fillRect(QRect(QPoint(-5, 5), QPoint(x, 10)), QColor(255, 255, 0));
    p.end();
    drawingProgress->refresh();
}

void MainWindow::renderPage()
{
    if (folderOpening)
        folderOpening(fileList.path());
    const browse::PageDrawing::Render render(*drawing_);

    // Stop the album-index button's blinking.
    menuBlinkTimer->stop();
    menuFolderButton->setFaceImage(menuButtonFaces[2]);
    // An empty progress strip.
    drawingProgress->cls();
    // Read the folder again; a folder that has gone opens its nearest remaining parent.
    if (!platform::isDirectory(fileList.path())) {
        const QString up = nearestReadable(fileList.path());
        fileList.setPath(up);
        folderPath_ = up;
    }
    fileList.refresh();
    refreshFolderList();
    // The arrow with hourglass: the user can still stop the render, scroll and resize.
    OverridePointer busy(Qt::BusyCursor);
    // Nothing but the stop button starts other work while the page is drawn.
    for (PictureBox* cell : thumbnailCells)
        cell->setEnabled(false);
    for (const QString& name : availability::decidedControls())
        if (QWidget* w = controlByName(name))
            w->setEnabled(false);
    stopDrawingButton->setEnabled(true);
    folderTitle->setText(QStringLiteral(" "));
    // The page model and the page lists.
    const int n = fileList.listCount();
    const page::Model model = page::compute(n, state_.currentPage);
    state_.pageCount = model.pageCount;
    state_.currentPage = model.currentPage;
    const QStringList items = page::pageListItems(model.pageCount);
    pageList->clear();
    pageList->addItems(items);
    if (pageListsChanged)
        pageListsChanged(items);
    drawing_->clearSlots();
    // The count and page caption.
    pageInfoLabel->setText(page::countCaption(n, state_.currentPage, state_.pageCount));
    // A folder reads with a trailing separator only at the root while drawing.
    state_.currentFolder = fileList.path();
    folderTitle->setText(platform::displayText(state_.currentFolder));
    // Decode ahead on the workers; draw each slot as its picture arrives.
    browse::PageDrawing::Request request;
    request.folder = state_.currentFolder;
    for (int slot = 0; slot <= model.lastSlot; ++slot)
        request.names << fileList.list(page::fileIndex(state_.currentPage, slot));
    // The next page is decoded ahead once this one is drawn.
    if (state_.currentPage < model.pageCount)
        for (int slot = 0; slot < 20 && page::fileIndex(state_.currentPage + 1, slot) < n; ++slot)
            request.nextNames << fileList.list(page::fileIndex(state_.currentPage + 1, slot));
    request.rule = browse::DecoderRule::Browsing;
    request.placeholder = storedPictures[1];
    request.slotDrawn = [this, &model](int slot) {
        drawProgress(slot, model.lastSlot);
        thumbnailCells[std::size_t(slot)]->setCursor(pictureCursor);
    };
    if (drawing_->drawSlots(render, request) == browse::PageDrawing::End::Superseded)
        return;  // a newer render has finished the page
    // The strip empties and the cells take the mouse again.
    drawingProgress->cls();
    for (PictureBox* cell : thumbnailCells)
        cell->setEnabled(true);
    // Which commands this folder allows: paging, pictures, the drive's kind, sub-folders.
    availability::Inputs in;
    in.fileCount = n;
    in.currentPage = state_.currentPage;
    in.pageCount = state_.pageCount;
    in.wizardCount = wizardEntryList->count();
    in.driveKind = services_.drives ? services_.drives->kindOf(state_.currentFolder)
                                    : platform::DriveKind::Fixed;
    in.subfolderCount = subfolderCount_;
    state_.subfolderCount = subfolderCount_;
    // The parent's sub-folders, for the sibling buttons and the album-index folder.
    const QString parent = parentOf(state_.currentFolder);
    siblingList->clear();
    if (!parent.isEmpty()) {
        siblingFolders.setPath(parent);
        siblingFolders.refresh();
        for (int i = 0; i < siblingFolders.listCount(); ++i)
            siblingList->addItem(siblingFolders.list(i));
    }
    for (int i = 0; i < siblingList->count(); ++i)
        in.siblings << siblingList->item(i)->text();
    // Between renders the folder has no trailing separator, the root aside.
    if (state_.currentFolder.size() > 1 && state_.currentFolder.endsWith(QLatin1Char('/')))
        state_.currentFolder.chop(1);
    in.currentFolder = state_.currentFolder;
    // The sibling buttons, the album-index button and what the other commands may do.
    const availability::Result result = availability::compute(in);
    for (const QString& name : availability::decidedControls())
        if (QWidget* w = controlByName(name))
            w->setEnabled(result.enabled.contains(name));
    if (result.siblingIndexSet)
        state_.siblingIndex = result.siblingIndex;
    if (result.menuFolderIndexSet)
        state_.menuFolderIndex = result.menuFolderIndex;
    busy.restore();
    state_.suppressFolderChange = false;
}

// ---------------------------------------------------------------------------------------
// The mouse on the thumbnails

bool MainWindow::slotIsValid(int index) const
{
    if (index < 0 || index >= 20)
        return false;
    return state_.pageFileSizes[std::size_t(index)] != 0.0f
        && index < fileList.listCount() - 20 * (state_.currentPage - 1);
}

void MainWindow::cellMouseDown(int index, Qt::MouseButton)
{
    if (state_.fileManagerModeActive || state_.renameModeActive)
        return;
    if (!slotIsValid(index))
        return;
    state_.currentFileName = state_.pageFileNames[std::size_t(index)];
    const page::Model model = page::compute(fileList.listCount(), state_.currentPage);
    for (int k = 0; k <= model.lastSlot && k < 20; ++k)
        drawing_->setCaptionBackground(k, k == index ? QColor(255, 255, 0) : QColor(255, 255, 255));
    if (page::ownName(state_.currentFolder).compare(QLatin1String("menu"), Qt::CaseInsensitive) == 0) {
        state_.menuBlinkPhase = true;
        menuBlinkTimer->start();
    }
}

void MainWindow::cellMouseUp(int index, Qt::MouseButton button, QPoint globalPos)
{
    if (state_.fileManagerModeActive || state_.renameModeActive)
        return;
    if (!slotIsValid(index) || button != Qt::RightButton)
        return;
    state_.currentFileName = state_.pageFileNames[std::size_t(index)];
    thumbnailMenu->popup(globalPos);
}

void MainWindow::cellDoubleClick(int index)
{
    OverridePointer busy(Qt::WaitCursor);
    if (index < 0 || index >= 20 || state_.pageFileSizes[std::size_t(index)] == 0.0f)
        return;
    state_.currentFileName = state_.pageFileNames[std::size_t(index)];
    if (showViewer)
        showViewer();
}

void MainWindow::captionMouseDown(int index, Qt::MouseButton button)
{
    if (state_.pageFileNames[std::size_t(index)].isEmpty() || button != Qt::LeftButton)
        return;
    thumbnailCaptions[std::size_t(index)]->setText(page::sizeCaption(state_.pageFileSizes[std::size_t(index)]));
}

void MainWindow::captionMouseUp(int index)
{
    thumbnailCaptions[std::size_t(index)]->setText(platform::displayText(state_.pageFileNames[std::size_t(index)]));
}

void MainWindow::blinkMenuButton()
{
    if (state_.menuBlinkPhase) {
        menuFolderButton->setFaceImage(menuButtonFaces[0]);
        state_.menuBlinkPhase = false;
    } else {
        menuFolderButton->setFaceImage(menuButtonFaces[1]);
        state_.menuBlinkPhase = true;
    }
}

// ---------------------------------------------------------------------------------------
// Scrolling the page area by dragging its background

void MainWindow::pageAreaMouseDown(int y)
{
    dragScrollActive = true;
    dragLastY = float(y);
}

void MainWindow::pageAreaMouseMove(int y)
{
    if (!dragScrollActive)
        return;
    dragCurrentY = float(y);
    dragStep = (float(y) - dragLastY) / 2.0f;
    dragScrollValue = float(pageScrollBar->value());
    const float next = dragStep + dragScrollValue;
    if (next >= 0.0f && next <= float(pageScrollBar->maximum()))
        pageScrollBar->setValue(int(std::nearbyint(next)));
    dragLastY = float(y);
}

void MainWindow::pageAreaMouseUp()
{
    dragScrollActive = false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (watched == pageArea) {
        // Page-area coordinates: the y within the page area, which itself moves as it scrolls.
        // A press that a caption or another control let through to the page area does not
        // start drag scrolling: only the background itself does.
        if (t == QEvent::MouseButtonPress) {
            const QPointF at = static_cast<QMouseEvent*>(event)->position();
            if (!pageArea->childAt(at.toPoint()))
                pageAreaMouseDown(int(at.y()));
        }
        else if (t == QEvent::MouseMove)
            pageAreaMouseMove(int(static_cast<QMouseEvent*>(event)->position().y()));
        else if (t == QEvent::MouseButtonRelease)
            pageAreaMouseUp();
        return false;
    }
    for (int i = 0; i < 20; ++i) {
        if (watched != thumbnailCaptions[std::size_t(i)])
            continue;
        if (t == QEvent::MouseButtonPress)
            captionMouseDown(i, static_cast<QMouseEvent*>(event)->button());
        else if (t == QEvent::MouseButtonRelease)
            captionMouseUp(i);
        return false;
    }
    return QWidget::eventFilter(watched, event);
}
