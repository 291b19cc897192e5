#include "FileManagerPanel.h"

#include "resources/Controls.h"

#include "FileManagerTexts.h"
#include "ModeRules.h"
#include "browse/PageDrawing.h"
#include "browse/PageModel.h"
#include "platform/Dialogs.h"
#include "platform/Drives.h"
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
#include <QListWidget>
#include <QPainter>
#include <QTimer>

using faces::Face;
using faces::Glyph;

namespace {

const QColor SelectedBack(255, 255, 0);
const QColor UnselectedBack(255, 255, 255);

void fillBar(PictureBox* strip, int rightEnd)
{
    QPainter p(&strip->image());
    // The bar from (-5, 5) to (rightEnd, 10).
    p.fillRect(QRect(QPoint(-5, 5), QPoint(rightEnd, 10)), QColor(255, 255, 0));
    p.end();
    strip->refresh();
}

} // namespace

FileManagerPanel::FileManagerPanel(SharedState& state, const platform::Services& services, MainWindowLink link,
                                   QObject* parent)
    : QObject(parent), state_(state), services_(services), link_(std::move(link))
{
    createControls();
    connectControls();
}

FileManagerPanel::~FileManagerPanel()
{
    // A batch never outlives the panel: the files not yet begun are left alone.
    stopBatch_ = true;
    if (batch_.isValid())
        batch_.waitForFinished();
}

void FileManagerPanel::createControls()
{
    FrameBox* f = link_.Frame2;
    f->setCaption(fmtexts::panelCaption());
    // The panel covers the folder lists that stay in the side column beneath it.
    f->setAutoFillBackground(true);
    QFont small = f->font();
    small.setPixelSize(11);

    Label14 = makeLabel("Label14", fmtexts::heading(), f, {8, 16, 113, 17});
    Label8 = makeLabel("Label8", fmtexts::instructions(), f, {8, 40, 113, 65});
    Label8->setWordWrap(true);
    Label8->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label8->setFont(small);
    Picture11 = new PictureBox(f);
    Picture11->setObjectName(QStringLiteral("Picture11"));
    Picture11->setBackColor(Qt::black);
    Picture11->setGeometry(2, 110, 125, 9);
    Label7 = makeLabel("Label7", QString(), f, {2, 120, 125, 17});
    Label7->setAlignment(Qt::AlignCenter);
    Label7->setFont(small);
    Command17 = makeButton("Command17", Face(Glyph::None, QStringLiteral("◀◀")), f, {8, 136, 41, 17});
    Command18 = makeButton("Command18", Face(Glyph::None, QStringLiteral("▶▶")), f, {48, 136, 41, 17});
    Command19 = makeButton("Command19", Face(Glyph::Stop, QString()), f, {88, 136, 33, 17});
    List9 = new QListWidget(f);
    List9->setObjectName(QStringLiteral("List9"));
    List9->setGeometry(8, 152, 113, 40);
    List9->setFont(small);

    // The group boxes hold their buttons; positions inside a box are relative to it.
    Frame = new FrameBox(fmtexts::bulkSelectionCaption(), f);
    Frame->setObjectName(QStringLiteral("Frame"));
    Frame->setGeometry(8, 200, 113, 65);
    Command21 = makeButton("Command21", Face(Glyph::None, QStringLiteral("ページ内")), Frame, {8, 16, 97, 17});
    Command22 = makeButton("Command22", Face(Glyph::None, QStringLiteral("フォルダ内")), Frame, {8, 40, 97, 17});

    Frame7 = new FrameBox(fmtexts::selectedFilesCaption(), f);
    Frame7->setObjectName(QStringLiteral("Frame7"));
    Frame7->setGeometry(8, 272, 113, 57);
    Label5 = makeLabel("Label5", fmtexts::selectedCount(0), Frame7, {8, 16, 97, 17});
    Label5->setAlignment(Qt::AlignCenter);
    Command20 = makeButton("Command20", Face(Glyph::None, QStringLiteral("選択クリア")), Frame7, {16, 32, 80, 17});

    Check2 = new QCheckBox(fmtexts::showAllFiles(), f);
    Check2->setObjectName(QStringLiteral("Check2"));
    // A little wider than designed, so that the whole text shows in the album's font.
    Check2->setGeometry(22, 333, 105, 25);
    QFont tiny = small;
    tiny.setPixelSize(9);
    Check2->setFont(tiny);

    Frame5 = new FrameBox(fmtexts::operationsCaption(), f);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    Frame5->setGeometry(3, 360, 123, 58);
    Picture6 = new PictureBox(Frame5);
    Picture6->setObjectName(QStringLiteral("Picture6"));
    Picture6->setBackColor(Qt::black);
    Picture6->setGeometry(5, 16, 113, 9);
    Command23 = makeButton("Command23", Face(Glyph::None, QStringLiteral("保存")), Frame5, {5, 32, 33, 17});
    Command24 = makeButton("Command24", Face(Glyph::None, QStringLiteral("移動")), Frame5, {45, 32, 33, 17});
    Command25 = makeButton("Command25", Face(Glyph::None, QStringLiteral("削除"), QColor(170, 0, 0)), Frame5,
                           {85, 32, 33, 17});

    Command26 = makeButton("Command26", Face(Glyph::None, QStringLiteral("新規フォルダの作成")), f, {4, 424, 121, 16});
    Command27 = makeButton("Command27", Face(Glyph::None, QStringLiteral("閉じる")), f, {8, 448, 113, 25});

    File3.setPattern(QStringLiteral("*.*"));
}

void FileManagerPanel::connectControls()
{
    connect(link_.Command16, &QAbstractButton::clicked, this, &FileManagerPanel::Command16_Click);
    connect(Command27, &QAbstractButton::clicked, this, &FileManagerPanel::Command27_Click);
    connect(Command17, &QAbstractButton::clicked, this, &FileManagerPanel::Command17_Click);
    connect(Command18, &QAbstractButton::clicked, this, &FileManagerPanel::Command18_Click);
    connect(Command19, &QAbstractButton::clicked, this, &FileManagerPanel::Command19_Click);
    connect(List9, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { List9_DblClick(List9->row(item)); });
    connect(Command20, &QAbstractButton::clicked, this, &FileManagerPanel::Command20_Click);
    connect(Command21, &QAbstractButton::clicked, this, &FileManagerPanel::Command21_Click);
    connect(Command22, &QAbstractButton::clicked, this, &FileManagerPanel::Command22_Click);
    connect(Check2, &QCheckBox::clicked, this, &FileManagerPanel::Check2_Click);
    connect(Command23, &QAbstractButton::clicked, this, &FileManagerPanel::Command23_Click);
    connect(Command24, &QAbstractButton::clicked, this, &FileManagerPanel::Command24_Click);
    connect(Command25, &QAbstractButton::clicked, this, &FileManagerPanel::Command25_Click);
    connect(link_.Timer2, &QTimer::timeout, this, &FileManagerPanel::Timer2_Timer);
    // A click is a press and a release of the left button on the same thumbnail; the release
    // that ends a double click (which opens the viewer) is no second click.
    for (int i = 0; i < 20; ++i) {
        PictureBox* cell = link_.Pic[std::size_t(i)];
        connect(cell, &PictureBox::mouseDown, this, [this, i](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
            if (b == Qt::LeftButton)
                pressedSlot_ = i;
        });
        connect(cell, &PictureBox::dblClick, this, [this, i] { doubleClickedSlot_ = i; });
        connect(cell, &PictureBox::mouseUp, this,
                [this, i, cell](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint pos) {
                    if (b != Qt::LeftButton)
                        return;
                    const bool pressedHere = pressedSlot_ == i;
                    const bool endsDoubleClick = doubleClickedSlot_ == i;
                    pressedSlot_ = doubleClickedSlot_ = -1;
                    if (state_.FileManagerModeActive && pressedHere && !endsDoubleClick && cell->rect().contains(pos))
                        Pic_Click(i);
                });
    }
}

// ---------------------------------------------------------------------------------------
// Entering and leaving the mode

void FileManagerPanel::Command16_Click()
{
    FileList& File1 = *link_.File1;
    File1.refresh();
    if (state_.CurrentFolder.size() > 1 && state_.CurrentFolder.endsWith(QLatin1Char('/')))
        state_.CurrentFolder.chop(1);
    // Files of this folder in the layout print wizard keep the mode from starting.
    if (link_.wizard && link_.wizard->count() > 0) {
        for (const QString& name : File1.names()) {
            if (link_.wizard->WizardHoldsFile(page::joinPath(state_.CurrentFolder, name))) {
                services_.dialogs->message(link_.window, platform::errorMessage(fmtexts::wizardHoldsFiles(),
                                                                                fmtexts::cannotStartTitle()));
                return;
            }
        }
    }
    link_.HideBrowseControls();
    state_.FileManagerModeActive = true;
    link_.Timer2->start();
    link_.Frame2->move(link_.panelLeft(), link_.Frame2->y());
    link_.Frame2->show();
    link_.Frame2->raise();

    List5_.clear();
    for (int i = 0; i < 20; ++i)
        link_.drawing->setCaptionBackground(i, UnselectedBack);
    FileManagerPage = state_.CurrentPage;
    FileManagerPageCount = state_.PageCount;
    Label7->setText(fmtexts::pageInfo(File1.listCount(), FileManagerPage, FileManagerPageCount));
    writeLabel5();

    SavedFilePattern = File1.pattern();
    if (Check2->isChecked()) {
        // Left ticked by an earlier use of the mode: unticking shows the pictures only again.
        Check2->setChecked(false);
        Check2_Click();
    }
    Command19->setEnabled(false);
    setPagingAvailability();
    // The thumbnails on the page stay as the main renderer drew them.
}

void FileManagerPanel::Command27_Click()
{
    link_.Timer2->stop();
    link_.Frame2->hide();
    link_.ShowBrowseControls();
    state_.FileManagerModeActive = false;
    link_.window->setWindowTitle(link_.mainCaption());
    link_.File1->setPattern(SavedFilePattern);
    state_.CurrentPage = 1;
    link_.RenderPage();
}

void FileManagerPanel::Timer2_Timer()
{
    const std::optional<filemanager::BlinkTick> tick =
        filemanager::blinkTick(state_.RenameModeActive, state_.FileManagerModeActive, *link_.CaptionBlinkPhase);
    if (!tick)
        return;
    link_.window->setWindowTitle(tick->caption);
    *link_.CaptionBlinkPhase = tick->phase;
}

// ---------------------------------------------------------------------------------------
// The mode's page

bool FileManagerPanel::onOpticalDrive() const
{
    if (!services_.drives || !link_.driveRoot)
        return false;
    return !filemanager::moveAndDeleteAllowed(services_.drives->kindOf(link_.driveRoot()));
}

void FileManagerPanel::setPagingAvailability()
{
    Command17->setEnabled(FileManagerPage != 1);
    Command18->setEnabled(FileManagerPage != FileManagerPageCount);
    Command22->setEnabled(FileManagerPageCount != 1);
    const bool writable = !onOpticalDrive();
    Command24->setEnabled(writable);
    Command25->setEnabled(writable);
}

void FileManagerPanel::setControlsDuringDrawing(bool drawing)
{
    for (PictureBox* cell : link_.Pic)
        cell->setEnabled(!drawing);
    for (QWidget* w : std::initializer_list<QWidget*>{Command20, Command21, Command22, Command23, Command24,
                                                       Command25, Command26, Command27, Check2, Command17,
                                                       Command18, List9})
        w->setEnabled(!drawing);
    Command19->setEnabled(drawing);
}

void FileManagerPanel::RenderFileManagerPage()
{
    const browse::PageDrawing::Render render(*link_.drawing);
    OverridePointer busy(Qt::BusyCursor);
    setControlsDuringDrawing(true);
    FileList& File1 = *link_.File1;
    File1.refresh();
    link_.drawing->clearSlots();

    const int n = File1.listCount();
    const page::Model model = page::compute(n, FileManagerPage);
    FileManagerPageCount = model.pageCount;
    FileManagerPage = model.currentPage;
    setPageList(page::pageListItems(model.pageCount));
    LastSlot = model.lastSlot;
    Label7->setText(fmtexts::pageInfo(n, FileManagerPage, FileManagerPageCount));
    link_.Label6->setText(platform::displayText(state_.CurrentFolder));

    browse::PageDrawing::Request request;
    request.folder = state_.CurrentFolder;
    for (int slot = 0; slot <= LastSlot; ++slot)
        request.names << File1.list(page::fileIndex(FileManagerPage, slot));
    request.rule = browse::DecoderRule::ByExtensionWithIcon;
    request.placeholder = link_.errorPicture;
    request.documentIcon = link_.documentIcon;
    const int lastSlot = LastSlot;
    request.slotDrawn = [this, lastSlot](int slot) {
        if (List5_.contains(state_.PageFileNames[std::size_t(slot)]))
            link_.drawing->setCaptionBackground(slot, SelectedBack);
        fillBar(Picture11, filemanager::renderProgressEnd(Picture11->image().width(), slot, lastSlot));
    };
    if (link_.drawing->drawSlots(render, request) == browse::PageDrawing::End::Superseded)
        return;  // a newer render has finished the page

    busy.restore();
    Picture11->cls();
    setControlsDuringDrawing(false);
    setPagingAvailability();
}

void FileManagerPanel::setPageList(const QStringList& items)
{
    List9->clear();
    List9->addItems(items);
}

void FileManagerPanel::Command17_Click()
{
    Command17->setEnabled(true);
    Command18->setEnabled(true);
    FileManagerPage = std::max(FileManagerPage - 1, 1);
    RenderFileManagerPage();
}

void FileManagerPanel::Command18_Click()
{
    FileManagerPage = std::min(FileManagerPage + 1, FileManagerPageCount);
    RenderFileManagerPage();
}

void FileManagerPanel::Command19_Click()
{
    link_.drawing->stop();
}

void FileManagerPanel::List9_DblClick(int row)
{
    if (row < 0)
        return;
    FileManagerPage = row + 1;
    RenderFileManagerPage();
}

// ---------------------------------------------------------------------------------------
// The selection

void FileManagerPanel::writeLabel5()
{
    Label5->setText(fmtexts::selectedCount(List5_.count()));
}

void FileManagerPanel::markSlots(bool fromSelection, int lastSlot)
{
    for (int i = 0; i < 20; ++i) {
        bool selected = false;
        if (fromSelection)
            selected = !state_.PageFileNames[std::size_t(i)].isEmpty()
                && List5_.contains(state_.PageFileNames[std::size_t(i)]);
        else
            selected = i <= lastSlot;
        link_.drawing->setCaptionBackground(i, selected ? SelectedBack : UnselectedBack);
    }
}

void FileManagerPanel::Pic_Click(int index)
{
    if (index < 0 || index >= 20)
        return;
    // The slot's own name: its caption shows a name that is not UTF-8 decoded for reading.
    const QString name = state_.PageFileNames[std::size_t(index)];
    if (!filemanager::clickToggles(index, name, link_.File1->listCount(), FileManagerPage))
        return;
    const bool selected = List5_.toggle(name);
    link_.drawing->setCaptionBackground(index, selected ? SelectedBack : UnselectedBack);
    writeLabel5();
}

void FileManagerPanel::Command20_Click()
{
    List5_.clear();
    writeLabel5();
    markSlots(false, -1);
}

void FileManagerPanel::Command21_Click()
{
    const FileList& File1 = *link_.File1;
    List5_.addMissing(filemanager::pageNames(File1.names(), FileManagerPage));
    writeLabel5();
    LastSlot = page::compute(File1.listCount(), FileManagerPage).lastSlot;
    markSlots(false, LastSlot);
}

void FileManagerPanel::Command22_Click()
{
    const FileList& File1 = *link_.File1;
    List5_.replace(File1.names());
    writeLabel5();
    LastSlot = page::compute(File1.listCount(), FileManagerPage).lastSlot;
    markSlots(false, LastSlot);
}

void FileManagerPanel::Check2_Click()
{
    FileList& File1 = *link_.File1;
    if (Check2->isChecked()) {
        platform::MessageRequest question{fmtexts::showAllQuestion(), fmtexts::showAllTitle(),
                                          platform::Buttons::OkCancel, platform::Icon::None, 1};
        if (services_.dialogs->message(link_.window, question) != platform::Answer::Ok) {
            Check2->setChecked(false);
            Check2_Click();
            return;
        }
        File1.setPattern(QStringLiteral("*.*"));
    } else {
        File1.setPattern(SavedFilePattern);
    }
    FileManagerPage = 1;
    RenderFileManagerPage();
}
