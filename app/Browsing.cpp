// Browsing in the main window: the drive and folder lists, the file-type filter, paging,
// drawing a page of thumbnails, and the mouse on the thumbnails.

#include "Form1.h"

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

void Form1::connectBrowsing()
{
    connect(Command1, &QAbstractButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QAbstractButton::clicked, this, &Form1::Command2_Click);
    connect(Command4, &QAbstractButton::clicked, this, &Form1::Command4_Click);
    connect(Command40, &QAbstractButton::clicked, this, &Form1::Command40_Click);
    connect(Command3, &QAbstractButton::clicked, this, [this] { if (showSlideshow) showSlideshow(); });
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { List1_DblClick(List1->row(item)); });
    connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        setDir1Path(item->data(Qt::UserRole).toString());
    });
    connect(Drive1, &QComboBox::activated, this, [this](int) { Drive1_Change(); });
    for (int i = 0; i < 4; ++i)
        connect(Op[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { Op_Click(i); });
    for (int i = 0; i < 20; ++i) {
        PictureBox* cell = Pic[std::size_t(i)];
        connect(cell, &PictureBox::mouseDown, this,
                [this, i](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { Pic_MouseDown(i, b); });
        connect(cell, &PictureBox::mouseUp, this,
                [this, i, cell](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint pos) {
                    Pic_MouseUp(i, b, cell->mapToGlobal(pos));
                });
        connect(cell, &PictureBox::dblClick, this, [this, i] { Pic_DblClick(i); });
    }
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    Picture4->installEventFilter(this);
}

// ---------------------------------------------------------------------------------------
// Drives and folders

void Form1::refreshDrives()
{
    const QString current = Drive1->currentData().toString();
    Drive1->blockSignals(true);
    Drive1->clear();
    std::vector<platform::Drive> list;
    if (services_.drives)
        list = services_.drives->drives();
    if (list.empty())
        list.push_back({QStringLiteral("/"), QStringLiteral("/"), platform::DriveKind::Fixed});
    for (const platform::Drive& d : list)
        Drive1->addItem(d.label, d.rootPath);
    const int keep = Drive1->findData(current.isEmpty() ? driveOf(dir1Path_) : current);
    Drive1->setCurrentIndex(keep >= 0 ? keep : 0);
    Drive1->blockSignals(false);
}

void Form1::drivesChanged()
{
    const QString shown = Drive1->currentData().toString();
    refreshDrives();
    if (shown.isEmpty() || Drive1->findData(shown) >= 0)
        return;
    // The drive being browsed has gone: as when a chosen drive is not ready, the message and
    // the drive of the last layout pass (or the first one left).
    services_.dialogs->message(this, platform::errorMessage(QStringLiteral("デバイスの用意が出来ていません！"),
                                                            QStringLiteral("エラー")));
    const QString back = Drive1->findData(SavedDrive) >= 0 && SavedDrive != shown ? SavedDrive
                                                                                 : Drive1->itemData(0).toString();
    Drive1->blockSignals(true);
    Drive1->setCurrentIndex(Drive1->findData(back));
    Drive1->blockSignals(false);
    Drive1_Change();
}

QString Form1::driveOf(const QString& path) const
{
    QString best = QStringLiteral("/");
    for (int i = 0; i < Drive1->count(); ++i) {
        const QString root = Drive1->itemData(i).toString();
        const bool inside = path == root
            || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
        if (inside && root.size() > best.size())
            best = root;
    }
    return best;
}

void Form1::setDrive1(const QString& rootPath)
{
    const int index = Drive1->findData(rootPath);
    if (index < 0)
        return;
    Drive1->setCurrentIndex(index);
    Drive1_Change();
}

void Form1::refreshDir1()
{
    Dir1->clear();
    const QStyle* style = Dir1->style();
    const QIcon open = style->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style->standardIcon(QStyle::SP_DirIcon);
    // The chain from the root to the current folder, then its sub-folders.
    QStringList chain;
    for (QString f = dir1Path_; !f.isEmpty(); f = parentOf(f))
        chain.prepend(f);
    int depth = 0;
    for (const QString& f : chain) {
        auto* item = new QListWidgetItem(
            open, QString(depth, QLatin1Char(' '))
                      + (f == QLatin1String("/") ? f : platform::displayText(page::ownName(f))));
        item->setData(Qt::UserRole, f);
        Dir1->addItem(item);
        ++depth;
    }
    Dir1->setCurrentRow(Dir1->count() - 1);
    FolderList subs;
    subs.setPath(dir1Path_);
    subs.refresh();
    for (int i = 0; i < subs.listCount(); ++i) {
        auto* item = new QListWidgetItem(closed, QString(depth, QLatin1Char(' '))
                                                     + platform::displayText(subs.names()[i]));
        item->setData(Qt::UserRole, subs.list(i));
        Dir1->addItem(item);
    }
    subfolderCount_ = subs.listCount();
}

void Form1::setDir1Path(const QString& path)
{
    QString p = QDir::cleanPath(path);
    if (p.isEmpty() || p == dir1Path_)
        return;
    dir1Path_ = p;
    driveFolders_[driveOf(p)] = p;
    const int d = Drive1->findData(driveOf(p));
    if (d >= 0 && d != Drive1->currentIndex()) {
        Drive1->blockSignals(true);
        Drive1->setCurrentIndex(d);
        Drive1->blockSignals(false);
    }
    // A render reads the folder list again itself; without one the list is brought up to date here.
    if (state_.SuppressDirChange)
        refreshDir1();
    Dir1_Change();
}

void Form1::Dir1_Change()
{
    if (state_.SuppressDirChange)
        return;
    File1.setPath(dir1Path_);
    state_.CurrentPage = 1;
    File1.setPattern(QString::fromLatin1(OpPatterns[0]));
    if (Op[0]->isChecked()) {
        RenderPage();
    } else {
        Op[0]->setChecked(true);
        Op_Click(0);
    }
}

void Form1::Drive1_Change()
{
    const QString root = Drive1->currentData().toString();
    const bool ready = !services_.drives || services_.drives->isReady(root);
    if (!ready) {
        services_.dialogs->message(this, platform::errorMessage(
                                             QStringLiteral("デバイスの用意が出来ていません！"),
                                             QStringLiteral("エラー")));
        // Back to the drive of the last layout pass, unless that is the one that failed.
        if (SavedDrive != root && Drive1->findData(SavedDrive) >= 0)
            setDrive1(SavedDrive);
        else {
            Drive1->blockSignals(true);
            Drive1->setCurrentIndex(std::max(0, Drive1->findData(driveOf(dir1Path_))));
            Drive1->blockSignals(false);
        }
        return;
    }
    const QString folder = driveFolders_.value(root, root);
    setDir1Path(nearestReadable(folder));
    File1.setPath(dir1Path_);
}

void Form1::Op_Click(int index)
{
    if (index < 0 || index > 3)
        return;
    File1.setPattern(QString::fromLatin1(OpPatterns[index]));
    state_.CurrentPage = 1;
    RenderPage();
}

void Form1::Command1_Click()
{
    state_.CurrentPage = std::min(state_.CurrentPage + 1, state_.PageCount);
    RenderPage();
}

void Form1::Command2_Click()
{
    state_.CurrentPage = std::max(state_.CurrentPage - 1, 1);
    RenderPage();
}

void Form1::Command4_Click()
{
    // Reload reads the folder from the disk, whatever its times say (a network share's clock
    // may disagree with this machine's).
    File1.forget();
    RenderPage();
}

void Form1::Command40_Click()
{
    drawing_->stop();
}

void Form1::List1_DblClick(int row)
{
    if (row < 0)
        return;
    state_.CurrentPage = row + 1;
    RenderPage();
}

// ---------------------------------------------------------------------------------------
// The page

QWidget* Form1::controlByName(const QString& name) const
{
    return controls_.value(name);
}

bool Form1::rendering() const
{
    return drawing_->rendering();
}

void Form1::drawProgress(int slot, int lastSlot)
{
    const int percent = int(std::trunc((slot + 1) * (100.0 / (lastSlot + 1))));
    QImage& strip = Picture5->image();
    const int x = int(std::trunc(strip.width() * percent * 0.01)) - 5;
    QPainter p(&strip);
    // The box from (-5, 5) to (x, 10).
    p.fillRect(QRect(QPoint(-5, 5), QPoint(x, 10)), QColor(255, 255, 0));
    p.end();
    Picture5->refresh();
}

void Form1::RenderPage()
{
    if (folderOpening)
        folderOpening(File1.path());
    const browse::PageDrawing::Render render(*drawing_);

    // Stop the album-index button's blinking.
    Timer1->stop();
    Command43->setFaceImage(Picture9[2]);
    // An empty progress strip.
    Picture5->cls();
    // Read the folder again; a folder that has gone opens its nearest remaining parent.
    if (!platform::isDirectory(File1.path())) {
        const QString up = nearestReadable(File1.path());
        File1.setPath(up);
        dir1Path_ = up;
    }
    File1.refresh();
    refreshDir1();
    // The arrow with hourglass: the user can still stop the render, scroll and resize.
    OverridePointer busy(Qt::BusyCursor);
    // Nothing but the stop button starts other work while the page is drawn.
    for (PictureBox* cell : Pic)
        cell->setEnabled(false);
    for (const QString& name : availability::decidedControls())
        if (QWidget* w = controlByName(name))
            w->setEnabled(false);
    Command40->setEnabled(true);
    Label6->setText(QStringLiteral(" "));
    // The page model and the page lists.
    const int n = File1.listCount();
    const page::Model model = page::compute(n, state_.CurrentPage);
    state_.PageCount = model.pageCount;
    state_.CurrentPage = model.currentPage;
    const QStringList items = page::pageListItems(model.pageCount);
    List1->clear();
    List1->addItems(items);
    if (pageListsChanged)
        pageListsChanged(items);
    drawing_->clearSlots();
    // The count and page caption.
    Label2->setText(page::countCaption(n, state_.CurrentPage, state_.PageCount));
    // A folder reads with a trailing separator only at the root while drawing.
    state_.CurrentFolder = File1.path();
    Label6->setText(platform::displayText(state_.CurrentFolder));
    // Decode ahead on the workers; draw each slot as its picture arrives.
    browse::PageDrawing::Request request;
    request.folder = state_.CurrentFolder;
    for (int slot = 0; slot <= model.lastSlot; ++slot)
        request.names << File1.list(page::fileIndex(state_.CurrentPage, slot));
    // The next page is decoded ahead once this one is drawn.
    if (state_.CurrentPage < model.pageCount)
        for (int slot = 0; slot < 20 && page::fileIndex(state_.CurrentPage + 1, slot) < n; ++slot)
            request.nextNames << File1.list(page::fileIndex(state_.CurrentPage + 1, slot));
    request.rule = browse::DecoderRule::Browsing;
    request.placeholder = Picture2[1];
    request.slotDrawn = [this, &model](int slot) {
        drawProgress(slot, model.lastSlot);
        Pic[std::size_t(slot)]->setCursor(Image1Cursor);
    };
    if (drawing_->drawSlots(render, request) == browse::PageDrawing::End::Superseded)
        return;  // a newer render has finished the page
    // The strip empties and the cells take the mouse again.
    Picture5->cls();
    for (PictureBox* cell : Pic)
        cell->setEnabled(true);
    // Which commands this folder allows: paging, pictures, the drive's kind, sub-folders.
    availability::Inputs in;
    in.fileCount = n;
    in.currentPage = state_.CurrentPage;
    in.pageCount = state_.PageCount;
    in.wizardCount = List2->count();
    in.driveKind = services_.drives ? services_.drives->kindOf(state_.CurrentFolder)
                                    : platform::DriveKind::Fixed;
    in.subfolderCount = subfolderCount_;
    state_.SubfolderCount = subfolderCount_;
    // The parent's sub-folders, for the sibling buttons and the album-index folder.
    const QString parent = parentOf(state_.CurrentFolder);
    List11->clear();
    if (!parent.isEmpty()) {
        Dir2.setPath(parent);
        Dir2.refresh();
        for (int i = 0; i < Dir2.listCount(); ++i)
            List11->addItem(Dir2.list(i));
    }
    for (int i = 0; i < List11->count(); ++i)
        in.siblings << List11->item(i)->text();
    // Between renders the folder has no trailing separator, the root aside.
    if (state_.CurrentFolder.size() > 1 && state_.CurrentFolder.endsWith(QLatin1Char('/')))
        state_.CurrentFolder.chop(1);
    in.currentFolder = state_.CurrentFolder;
    // The sibling buttons, the album-index button and what the other commands may do.
    const availability::Result result = availability::compute(in);
    for (const QString& name : availability::decidedControls())
        if (QWidget* w = controlByName(name))
            w->setEnabled(result.enabled.contains(name));
    if (result.siblingIndexSet)
        state_.SiblingIndex = result.siblingIndex;
    if (result.menuFolderIndexSet)
        state_.MenuFolderIndex = result.menuFolderIndex;
    busy.restore();
    state_.SuppressDirChange = false;
}

// ---------------------------------------------------------------------------------------
// The mouse on the thumbnails

bool Form1::slotIsValid(int index) const
{
    if (index < 0 || index >= 20)
        return false;
    return state_.PageFileSizes[std::size_t(index)] != 0.0f
        && index < File1.listCount() - 20 * (state_.CurrentPage - 1);
}

void Form1::Pic_MouseDown(int index, Qt::MouseButton)
{
    if (state_.FileManagerModeActive || state_.RenameModeActive)
        return;
    if (!slotIsValid(index))
        return;
    state_.CurrentFileName = state_.PageFileNames[std::size_t(index)];
    const page::Model model = page::compute(File1.listCount(), state_.CurrentPage);
    for (int k = 0; k <= model.lastSlot && k < 20; ++k)
        drawing_->setCaptionBackground(k, k == index ? QColor(255, 255, 0) : QColor(255, 255, 255));
    if (page::ownName(state_.CurrentFolder).compare(QLatin1String("menu"), Qt::CaseInsensitive) == 0) {
        state_.MenuBlinkPhase = true;
        Timer1->start();
    }
}

void Form1::Pic_MouseUp(int index, Qt::MouseButton button, QPoint globalPos)
{
    if (state_.FileManagerModeActive || state_.RenameModeActive)
        return;
    if (!slotIsValid(index) || button != Qt::RightButton)
        return;
    state_.CurrentFileName = state_.PageFileNames[std::size_t(index)];
    m1->popup(globalPos);
}

void Form1::Pic_DblClick(int index)
{
    OverridePointer busy(Qt::WaitCursor);
    if (index < 0 || index >= 20 || state_.PageFileSizes[std::size_t(index)] == 0.0f)
        return;
    state_.CurrentFileName = state_.PageFileNames[std::size_t(index)];
    if (showViewer)
        showViewer();
}

void Form1::Label1_MouseDown(int index, Qt::MouseButton button)
{
    if (state_.PageFileNames[std::size_t(index)].isEmpty() || button != Qt::LeftButton)
        return;
    Label1[std::size_t(index)]->setText(page::sizeCaption(state_.PageFileSizes[std::size_t(index)]));
}

void Form1::Label1_MouseUp(int index)
{
    Label1[std::size_t(index)]->setText(platform::displayText(state_.PageFileNames[std::size_t(index)]));
}

void Form1::Timer1_Timer()
{
    if (state_.MenuBlinkPhase) {
        Command43->setFaceImage(Picture9[0]);
        state_.MenuBlinkPhase = false;
    } else {
        Command43->setFaceImage(Picture9[1]);
        state_.MenuBlinkPhase = true;
    }
}

// ---------------------------------------------------------------------------------------
// Scrolling the page area by dragging its background

void Form1::picture4_MouseDown(int y)
{
    DragScrollActive = true;
    DragLastY = float(y);
}

void Form1::picture4_MouseMove(int y)
{
    if (!DragScrollActive)
        return;
    DragCurrentY = float(y);
    DragStep = (float(y) - DragLastY) / 2.0f;
    DragScrollValue = float(VScroll1->value());
    const float next = DragStep + DragScrollValue;
    if (next >= 0.0f && next <= float(VScroll1->maximum()))
        VScroll1->setValue(int(std::nearbyint(next)));
    DragLastY = float(y);
}

void Form1::picture4_MouseUp()
{
    DragScrollActive = false;
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (watched == Picture4) {
        // Page-area coordinates: the y within the page area, which itself moves as it scrolls.
        // A press that a caption or another control let through to the page area does not
        // start drag scrolling: only the background itself does.
        if (t == QEvent::MouseButtonPress) {
            const QPointF at = static_cast<QMouseEvent*>(event)->position();
            if (!Picture4->childAt(at.toPoint()))
                picture4_MouseDown(int(at.y()));
        }
        else if (t == QEvent::MouseMove)
            picture4_MouseMove(int(static_cast<QMouseEvent*>(event)->position().y()));
        else if (t == QEvent::MouseButtonRelease)
            picture4_MouseUp();
        return false;
    }
    for (int i = 0; i < 20; ++i) {
        if (watched != Label1[std::size_t(i)])
            continue;
        if (t == QEvent::MouseButtonPress)
            Label1_MouseDown(i, static_cast<QMouseEvent*>(event)->button());
        else if (t == QEvent::MouseButtonRelease)
            Label1_MouseUp(i);
        return false;
    }
    return QWidget::eventFilter(watched, event);
}
